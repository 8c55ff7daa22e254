#include "plausi/data/SheetCheckData.h"

#include "core/App.h"
#include "plausi/data/LoaderFrame.h"

namespace plausi::data {

QVector<ResidenceCheckRow> LoadSatz94GroupRows(core::App& app, const QString& groupKey)
{
    const bool vocational = app.school.IsVocationalCollege;
    const QString& school = app.school.CurrentSchoolNumber;
    QString statement;
    QVariantList params;
    if (vocational) {
        statement = QStringLiteral("SELECT * FROM Satz94 Where zSNR = ? AND X94XYKL = ?;");
        params = {school, groupKey};
    } else {
        statement = QStringLiteral(
            "SELECT * FROM Satz94 Where zSNR = ? AND X94KLAKX IN (SELECT K81JG & K81P & K81TK FROM Satz81 "
            "WHERE zSNR = ? AND (K81JG & K81P) = ?);");
        params = {school, school, groupKey};
    }
    QVector<ResidenceCheckRow> rows;
    (void)detail::ForEachStoredRow(app, statement, params, [&](const detail::StoredRow& r) {
        ResidenceCheckRow x;
        if (vocational)
            x.X94XYKL = r.text("X94XYKL");
        else
            x.X94KLAKX = r.text("X94KLAKX");
        x.X94TK = r.text("X94TK");
        x.X94GMKZ = r.text("X94GMKZ");
        x.X94WO = r.text("X94WO");
        x.X94S = r.integer("X94S");
        x.X94PLZ = r.text("X94PLZ");
        rows.append(x);
    });
    return rows;
}

QVector<AgeCheckRow> LoadSatz95Rows(core::App& app, const QString& key)
{
    const bool vocational = app.school.IsVocationalCollege;
    const QString columns = vocational ? QStringLiteral("X95XYKL, X95TK, X95JAHR, X95NAT, X95AS, X95S, X95SW")
                                       : QStringLiteral("X95KLAKX, X95TK, X95JAHR, X95NAT, X95AS, X95S, X95SW");
    QString statement = u"SELECT " + columns + u" FROM Satz95 ";
    QVariantList params{app.school.CurrentSchoolNumber};
    if (key == kAllClasses) {
        statement += vocational ? QStringLiteral("WHERE zSNR = ? Order By X95XYKL, X95TK;")
                                : QStringLiteral("WHERE zSNR = ? Order By X95KLAKX;");
    } else {
        statement += vocational ? QStringLiteral("Where zSNR = ? AND (X95XYKL & X95TK) = ?;")
                                : QStringLiteral("Where zSNR = ? AND (X95KLAKX) = ?;");
        params.append(key);
    }
    QVector<AgeCheckRow> rows;
    (void)detail::ForEachStoredRow(app, statement, params, [&](const detail::StoredRow& r) {
        AgeCheckRow x;
        if (vocational)
            x.X95XYKL = r.text("X95XYKL");
        else
            x.X95KLAKX = r.text("X95KLAKX");
        x.X95TK = r.text("X95TK");
        x.X95JAHR = r.text("X95JAHR");
        x.X95NAT = r.text("X95NAT");
        x.X95AS = r.truth("X95AS");
        x.X95S = r.integer("X95S");
        x.X95SW = r.integer("X95SW");
        rows.append(x);
    });
    return rows;
}

QVector<ClassChildCheckRow> LoadSatz83ClassRows(core::App& app, const QString& classKey)
{
    const bool vocational = app.school.IsVocationalCollege;
    const QString statement = vocational
                                  ? QStringLiteral("SELECT * FROM Satz83 Where zSNR = ? AND (K83XYKL & K83TK) = ?;")
                                  : QStringLiteral("SELECT * FROM Satz83 Where zSNR = ? AND K83KLAKX = ?;");
    QVector<ClassChildCheckRow> rows;
    (void)detail::ForEachStoredRow(app, statement, {app.school.CurrentSchoolNumber, classKey},
                                   [&](const detail::StoredRow& r) {
                                       ClassChildCheckRow x;
                                       x.classKey = r.text("K83KLAKX");
                                       if (vocational) {
                                           x.vocationalClassKey = r.text("K83XYKL");
                                           x.partClass = r.text("K83TK");
                                       }
                                       x.code = r.text("K83NAT");
                                       x.first = r.integer("K83AL");
                                       x.second = r.integer("K83ALW");
                                       rows.append(x);
                                   });
    return rows;
}

}  // namespace plausi::data

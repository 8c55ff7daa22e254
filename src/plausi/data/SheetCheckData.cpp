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

}  // namespace plausi::data

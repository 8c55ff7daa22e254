/*
 * Reads survey rows of the current school from the database and copies them into plain check
 * records. Each loader picks a statement, binds the school number first and then a class key where
 * one is needed, and appends one record per stored row in the callback of ForEachStoredRow. The
 * read status and the collected rows then leave together through Loaded. Where class keys are
 * stored differently at vocational colleges, one school flag steers both the statement and the key
 * fields that are filled.
 */
#include "plausi/data/SheetCheckData.h"

#include "core/App.h"
#include "plausi/data/LoaderFrame.h"

namespace plausi::data {

platform::Result<QVector<ResidenceCheckRow>> LoadSatz94GroupRows(core::App& app, const QString& groupKey)
{
    const bool vocational = app.school.IsVocationalCollege;
    const QString& school = app.school.CurrentSchoolNumber;
    QString statement;
    QVariantList params;
    if (vocational) {
        statement = QStringLiteral("SELECT * FROM Satz94 Where zSNR = ? AND X94XYKL = ?;");
        params = {school, groupKey};
    } else {
        // The subquery builds the full names of the group's classes, and the residence rows are
        // matched against that set. With stored classes 05/a/1 and 05/a/2 the group key "05a"
        // gives the names "05a1" and "05a2". A group without stored classes gives an empty set and
        // so no rows.
        statement = QStringLiteral(
            "SELECT * FROM Satz94 Where zSNR = ? AND X94KLAKX IN (SELECT K81JG & K81P & K81TK FROM Satz81 "
            "WHERE zSNR = ? AND (K81JG & K81P) = ?);");
        // Parameters are bound by position: the school number is needed once for Satz94 and once
        // for the subquery, which would otherwise take class names from other schools too.
        params = {school, school, groupKey};
    }
    QVector<ResidenceCheckRow> rows;
    const platform::Status read = detail::ForEachStoredRow(app, statement, params, [&](const detail::StoredRow& r) {
        ResidenceCheckRow x;
        // Only the key that belongs to the school type is copied; the other one keeps its default.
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
    return detail::Loaded(read, std::move(rows));
}

platform::Result<QVector<AgeCheckRow>> LoadSatz95Rows(core::App& app, const QString& key)
{
    const bool vocational = app.school.IsVocationalCollege;
    // The select list holds just one of the two key columns, so the callback below has to ask for
    // that same column. Both choices depend on the vocational flag and must stay in step.
    const QString columns = vocational ? QStringLiteral("X95XYKL, X95TK, X95JAHR, X95NAT, X95AS, X95S, X95SW")
                                       : QStringLiteral("X95KLAKX, X95TK, X95JAHR, X95NAT, X95AS, X95S, X95SW");
    QString statement = u"SELECT " + columns + u" FROM Satz95 ";
    QVariantList params{app.school.CurrentSchoolNumber};
    // Only the whole-school statements ask for an order. The key is bound only in the other
    // branch, whose statements have a second placeholder.
    if (key == kAllClasses) {
        statement += vocational ? QStringLiteral("WHERE zSNR = ? Order By X95XYKL, X95TK;")
                                : QStringLiteral("WHERE zSNR = ? Order By X95KLAKX;");
    } else {
        // At vocational colleges the key is compared with both columns joined: "AB1" finds a row
        // with X95XYKL "AB" and X95TK "1".
        statement += vocational ? QStringLiteral("Where zSNR = ? AND (X95XYKL & X95TK) = ?;")
                                : QStringLiteral("Where zSNR = ? AND (X95KLAKX) = ?;");
        params.append(key);
    }
    QVector<AgeCheckRow> rows;
    const platform::Status read = detail::ForEachStoredRow(app, statement, params, [&](const detail::StoredRow& r) {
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
    return detail::Loaded(read, std::move(rows));
}

platform::Result<QVector<ClassChildCheckRow>> LoadSatz83ClassRows(core::App& app, const QString& classKey)
{
    const bool vocational = app.school.IsVocationalCollege;
    const QString statement = vocational
                                  ? QStringLiteral("SELECT * FROM Satz83 Where zSNR = ? AND (K83XYKL & K83TK) = ?;")
                                  : QStringLiteral("SELECT * FROM Satz83 Where zSNR = ? AND K83KLAKX = ?;");
    QVector<ClassChildCheckRow> rows;
    const platform::Status read = detail::ForEachStoredRow(app, statement, {app.school.CurrentSchoolNumber, classKey},
                                                           [&](const detail::StoredRow& r) {
                                                               ClassChildCheckRow x;
                                                               // K83KLAKX is copied at vocational colleges as well,
                                                               // although the rows are selected there by K83XYKL
                                                               // and K83TK. The key passed in is therefore matched
                                                               // by the two fields below, not by this one.
                                                               x.classKey = r.text("K83KLAKX");
                                                               if (vocational) {
                                                                   x.vocationalClassKey = r.text("K83XYKL");
                                                                   x.partClass = r.text("K83TK");
                                                               }
                                                               // ClassChildCheckRow has neutral field names: here
                                                               // code takes the nationality, and first and second
                                                               // take K83AL and K83ALW.
                                                               x.code = r.text("K83NAT");
                                                               x.first = r.integer("K83AL");
                                                               x.second = r.integer("K83ALW");
                                                               rows.append(x);
                                                           });
    return detail::Loaded(read, std::move(rows));
}

// The key columns are the same for each school type here, so there is no vocational branch; a
// single class is matched by X96XYKL and X96TK joined.
platform::Result<QVector<TrainingPlaceCheckRow>> LoadSatz96Rows(core::App& app, const QString& key)
{
    QString statement;
    QVariantList params{app.school.CurrentSchoolNumber};
    if (key == kAllClasses) {
        statement = QStringLiteral(
            "SELECT X96XYKL, X96TK, X96GMKZ, X96AO, X96S FROM Satz96 WHERE zSNR = ? Order By X96XYKL, X96TK;");
    } else {
        statement = QStringLiteral(
            "SELECT X96XYKL, X96TK, X96GMKZ, X96AO, X96S FROM Satz96 Where zSNR = ? AND (X96XYKL & X96TK) = ?;");
        params.append(key);
    }
    QVector<TrainingPlaceCheckRow> rows;
    const platform::Status read = detail::ForEachStoredRow(app, statement, params, [&](const detail::StoredRow& r) {
        TrainingPlaceCheckRow x;
        x.X96XYKL = r.text("X96XYKL");
        x.X96TK = r.text("X96TK");
        x.X96GMKZ = r.text("X96GMKZ");
        x.X96AO = r.text("X96AO");
        x.X96S = r.integer("X96S");
        rows.append(x);
    });
    return detail::Loaded(read, std::move(rows));
}

platform::Result<QVector<TrainingCountCheckRow>> LoadSatz85Rows(core::App& app, const QString& shortClassName)
{
    // The statement is left open at its end because the class condition may still be appended.
    QString statement = QStringLiteral("SELECT K85XYKL, K85TK, K85BET, K85TR FROM Satz85 WHERE zSNR = ?");
    QVariantList params{app.school.CurrentSchoolNumber};
    // The part class is not compared, so one short class name can return several rows, told apart
    // by K85TK.
    if (shortClassName != kAllClasses) {
        statement += QStringLiteral(" AND K85XYKL = ?");
        params.append(shortClassName);
    }
    QVector<TrainingCountCheckRow> rows;
    const platform::Status read = detail::ForEachStoredRow(app, statement, params, [&](const detail::StoredRow& r) {
        TrainingCountCheckRow x;
        x.K85XYKL = r.text("K85XYKL");
        x.K85TK = r.text("K85TK");
        // A Null count and a stored empty text both read as "", so the Null flags are the only way
        // to tell them apart afterwards.
        x.betNull = r.isNull("K85BET");
        x.trNull = r.isNull("K85TR");
        x.K85BET = r.text("K85BET");
        x.K85TR = r.text("K85TR");
        rows.append(x);
    });
    return detail::Loaded(read, std::move(rows));
}

}  // namespace plausi::data

/*
 * Builds the statement that lists the classes under the filter row and computes the sums shown in
 * the grid footers. Both take the same filter clause, so list and footer cover the same classes.
 * Typed values and the school number travel as parameters, whose order has to follow the question
 * marks in the statement.
 */
#include "surveys/kld/ClassFilter.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

namespace surveys::kld {

namespace {

// Ends before the WHERE, so that ClassFilterQuery can append either of its two conditions.
const QString kFilteredColumns =
    QStringLiteral("Select K81SatzID, zSNR, K81ADKZ, K81KLAK, K81JG, K81P, K81TK, K81MK, K81SGL, K81FK, K81KART, "
                   "K81KK, K81OF, K81JGT, K81FSP, K81FSP2, K81SBH, K81RPG, K81LEHK, K81S, K81SW, K81AS, K81ASW, "
                   "K81AL, K81ALW, HFehler, MFehler, Hinweis, geprüft, geaendert, K81BB From Satz81");

}  // namespace

platform::grid::FilterResult ApplyClassFilter(const QVector<platform::grid::FilterColumn>& columns)
{
    return platform::grid::buildFilter(columns);
}

BoundQuery ClassFilterQuery(const core::App& app, const platform::grid::FilterClause& clause)
{
    BoundQuery q;
    if (clause.isEmpty()) {
        q.statement = kFilteredColumns + u" WHERE zSNR = ?";
        q.params = {app.school.CurrentSchoolNumber};
        return q;
    }
    // The parentheses keep an OR inside the filter from binding more weakly than the AND; without
    // them rows of other schools could match. The school number is appended last because its
    // question mark comes last.
    q.statement = kFilteredColumns + u" WHERE (" + clause.sql + u") AND zSNR = ?";
    q.params = clause.params;
    q.params.append(app.school.CurrentSchoolNumber);
    return q;
}

FooterSums GridFooterSums(core::App& app, int grid, const QVariant& classId, bool classListHasRows,
                          const platform::grid::FilterClause& clause)
{
    FooterSums f;
    QString table;
    QString idField;
    // idField names the child table's link to the class and stays empty for grid 1, which does not
    // use it. An unknown grid number returns empty columns and sums.
    switch (grid) {
    case 1:
        f.labelColumn = QStringLiteral("K81LEHK");
        f.columns = {QStringLiteral("K81S"), QStringLiteral("K81SW"), QStringLiteral("K81AL"), QStringLiteral("K81ALW")};
        table = QStringLiteral("Satz81");
        break;
    case 2:
        f.labelColumn = QStringLiteral("K82KART");
        f.columns = {QStringLiteral("K82S"), QStringLiteral("K82SW"), QStringLiteral("K82AL"), QStringLiteral("K82ALW")};
        table = QStringLiteral("Satz82");
        idField = QStringLiteral("K82Satz81ID");
        break;
    case 3:
        f.labelColumn = QStringLiteral("K83NAT");
        f.columns = {QStringLiteral("K83AL"), QStringLiteral("K83ALW")};
        table = QStringLiteral("Satz83");
        idField = QStringLiteral("K83Satz81ID");
        break;
    case 4:
        f.labelColumn = QStringLiteral("K87OF");
        f.columns = {QStringLiteral("K87BS")};
        table = QStringLiteral("Satz87");
        idField = QStringLiteral("K87Satz81ID");
        break;
    default:
        return f;
    }
    // For grid 3 this gives "SUM(K83AL), SUM(K83ALW)". The order of f.columns thus fixes the
    // result positions read at the end.
    QString select;
    for (const QString& c : std::as_const(f.columns))
        select += (select.isEmpty() ? QString() : QStringLiteral(", ")) + u"SUM(" + c + u')';
    QString statement = u"SELECT " + select + u" FROM " + table;
    QVariantList params;
    // Three scopes are possible: filtered classes, the child rows of one class, or all rows of the
    // school. The last applies to grid 1 without a filter and to child grids when the class list
    // is empty, where classId is ignored.
    if (grid == 1 && !clause.isEmpty()) {
        statement += u" WHERE (" + clause.sql + u") AND zSNR = ?";
        params = clause.params;
    } else if (grid != 1 && classListHasRows) {
        statement += u" WHERE (" + idField + u" = ?) AND zSNR = ?";
        params.append(classId.toLongLong());
    } else {
        statement += QStringLiteral(" WHERE zSNR = ?");
    }
    params.append(app.school.CurrentSchoolNumber);
    // Sized before the database is touched, so a closed database or a failed read still returns
    // one zero per column.
    f.sums = QVector<qint64>(f.columns.size(), 0);
    if (!app.db.SurveyDb)
        return f;
    auto rs = app.db.SurveyDb->openRecordset(statement, params);
    if (!rs.ok() || rs.value()->eof())
        return f;
    for (int i = 0; i < f.columns.size(); ++i)
        f.sums[i] = rs.value()->value(i).toLongLong();
    return f;
}

}  // namespace surveys::kld

/*
 * Rebuilds a school's rows in Satz71D from Satz71 and prepares them for sorted printing. The copy
 * comes first; then continuation lines take over the keys of their unit's line "2", which works on
 * the copied rows and so must follow. Both steps share one transaction. PrepareTeachingPrintTable
 * wraps the rebuild for a printout and turns failures into messages.
 */
#include "print/TeachingPrintTable.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "print/PrintoutBlocks.h"

#include <QStringList>

namespace print {

namespace {

QString columnList()
{
    QStringList names;
    for (const char16_t* name : kTeachingPrintColumns)
        names.append(QString::fromUtf16(name));
    return names.join(QStringLiteral(", "));
}

// The value of a column of the unit's line "2"; when a unit has several, the
// first one stored gives it, so a rebuild always gives the same table.
QString fromLineTwo(const char* column)
{
    return QStringLiteral("(SELECT h.%1 FROM Satz71D AS h WHERE h.rowid = (SELECT MIN(k.rowid) FROM Satz71D AS k "
                          "WHERE k.zSNR = Satz71D.zSNR AND k.U71UENR = Satz71D.U71UENR AND k.U71UEFZ = '2'))")
        .arg(QLatin1String(column));
}

}  // namespace

platform::Result<int> CopyTeachingRowsToPrintTable(platform::db::Database& db, const QString& schoolNumber)
{
    // Only this school's rows are removed; without this step a second rebuild would add the copy
    // to the old rows.
    if (auto deleted = db.execute(QStringLiteral("DELETE FROM Satz71D WHERE zSNR = ?"), {schoolNumber});
        !deleted.ok())
        return deleted.error();
    const QString columns = columnList();
    // The one list fills both places of %1, so target and source columns cannot drift apart.
    return db.execute(QStringLiteral("INSERT INTO Satz71D (%1) SELECT %1 FROM Satz71 WHERE zSNR = ?").arg(columns),
                      {schoolNumber});
}

platform::Result<int> CarryContinuationLineKeys(platform::db::Database& db, const QString& schoolNumber)
{
    // EXISTS protects units without a line "2": the subqueries would give Null there and wipe the
    // line's own keys. The update changes only lines "3" and reads only lines "2", so the order in
    // which rows are updated does not matter.
    const QString sql = QStringLiteral("UPDATE Satz71D SET U71P = %1, U71FACH = %2, U71LEHK = %3 "
                                       "WHERE zSNR = ? AND U71UEFZ = '3' AND EXISTS (SELECT 1 FROM Satz71D AS h "
                                       "WHERE h.zSNR = Satz71D.zSNR AND h.U71UENR = Satz71D.U71UENR "
                                       "AND h.U71UEFZ = '2')")
                            .arg(fromLineTwo("U71P"), fromLineTwo("U71FACH"), fromLineTwo("U71LEHK"));
    return db.execute(sql, {schoolNumber});
}

platform::Result<int> RebuildTeachingPrintTable(platform::db::Database& db, const QString& schoolNumber)
{
    platform::db::Transaction transaction(db);
    if (!transaction.started().ok())
        return transaction.started().error();
    // An error from here on returns before commit(), so the deletion is not kept without its copy.
    auto copied = CopyTeachingRowsToPrintTable(db, schoolNumber);
    if (!copied.ok())
        return copied.error();
    if (auto carried = CarryContinuationLineKeys(db, schoolNumber); !carried.ok())
        return carried.error();
    if (auto committed = transaction.commit(); !committed.ok())
        return committed.error();
    return copied.value();
}

bool PrepareTeachingPrintTable(errors::PrintContext& c)
{
    if (!c.app.db.SurveyDb) {
        ShowMissingTable(c);
        return false;
    }
    auto rebuilt = RebuildTeachingPrintTable(*c.app.db.SurveyDb, c.app.school.CurrentSchoolNumber);
    if (!rebuilt.ok()) {
        if (IsMissingTable(rebuilt.error()))
            ShowMissingTable(c);
        else
            ShowPrintMessage(c, QStringLiteral("Die Drucktabelle der Unterrichtsverteilung konnte nicht neu "
                                               "aufgebaut werden: %1 (%2). Die sortierte UVD223 wird nicht gedruckt.")
                                    .arg(rebuilt.error().description)
                                    .arg(rebuilt.error().number));
        return false;
    }
    // No rows is not a failure: the message is shown and true still lets the caller go on with the
    // empty table.
    if (rebuilt.value() == 0)
        ShowPrintMessage(c, QStringLiteral("Keine UVD223-Daten vorhanden!"));
    return true;
}

}  // namespace print

/*
 * Keeps the school's migration rows (Satz98) in step with its classes (Satz81) and moves detail
 * counts into their totals. SyncMigrationRows reads the classes, adds a row for each key that has
 * none and then deletes the rows whose key no class has; while a total check runs,
 * RelinkMigrationRows first drops the zero rows and renews the class ids. These steps run inside
 * one outer transaction, and the helpers open their own within it. FoldMigrationDetails stands
 * apart and changes counts, not rows or keys. Rows and classes are matched by key text, never by
 * id, since a stored id can be out of date.
 */
#include "surveys/kld/MigrationClassRows.h"

#include "core/App.h"
#include "core/housekeeping/HousekeepingSupport.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/StatementRow.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "plausi/PlausiState.h"
#include "surveys/kld/ClassToolsSupport.h"

#include <QHash>
#include <QSet>
#include <QVector>

namespace surveys::kld {

namespace {

using platform::Status;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::Transaction;
using platform::db::isNull;
using platform::db::toText;

// Walks the school's migration rows in one transaction (within the
// caller's, when it has one), committed when every row succeeded.
Status eachMigrationRow(core::App& app, const std::function<Status(Recordset&)>& work)
{
    if (!app.db.SurveyDb)
        return support::databaseNotOpen();
    Database& db = *app.db.SurveyDb;
    Transaction tx(db);
    if (!tx.started().ok())
        return tx.started();
    // A failing row ends the method before the commit, so the changes to the rows before it are
    // not committed on their own.
    if (Status s = support::forEachRow(db, QStringLiteral("SELECT * FROM Satz98 WHERE zSNR = ?"),
                                       {app.school.CurrentSchoolNumber}, work);
        !s.ok())
        return s;
    return tx.commit();
}

// A class key as the engine compares texts: without regard to case or
// trailing blanks, so that the look-ups and the list agree on what matches.
QString comparable(const QString& key)
{
    // Blanks are cut at the end only, so "05A  " and "05a" give the same key while " 05A" stays
    // different. The result is for comparing; the rows are written with the key as the class has
    // it.
    qsizetype n = key.size();
    while (n > 0 && key.at(n - 1) == u' ')
        --n;
    return key.left(n).toCaseFolded();
}

// A class that takes part in the migration survey, under its class key.
struct MigrationClass {
    QString key;  // K81KLAK & K81TK
    qint64 id = 0;
    // Which of these fields reaches a new row depends on the school: sort for general schools,
    // designation and letter for vocational colleges.
    int sort = 0;
    QString designation;
    QString letter;
};

// The school's classes outside track "Z01", each key once with the values of
// its first class.
platform::Result<QVector<MigrationClass>> readClasses(Database& db, const QString& school)
{
    QVector<MigrationClass> classes;
    QSet<QString> seen;
    // The IsNull test is needed because a Null track compared with 'Z01' yields Null, which would
    // drop the classes without a track. The order by K81SatzID makes the lowest id the first class
    // of a key.
    const Status read = support::forEachRow(
        db,
        QStringLiteral("SELECT K81SatzID, K81KLAK, K81TK, K81SORT, K81XYKL FROM Satz81 WHERE zSNR = ? "
                       "And (IsNull(K81SGL) Or K81SGL <> 'Z01') ORDER BY K81SatzID"),
        {school}, [&](Recordset& rs) {
            MigrationClass c;
            c.letter = toText(rs.value(QStringLiteral("K81TK")));
            c.key = toText(rs.value(QStringLiteral("K81KLAK"))) + c.letter;
            // An empty Status means success, so a repeated key is passed over and the walk goes
            // on. With ids 7 and 9 both under "05A", the list holds id 7.
            if (seen.contains(comparable(c.key)))
                return Status();
            seen.insert(comparable(c.key));
            c.id = platform::db::toLong(rs.value(QStringLiteral("K81SatzID")));
            c.sort = static_cast<int>(platform::db::toNumber(rs.value(QStringLiteral("K81SORT"))).value_or(0));
            c.designation = toText(rs.value(QStringLiteral("K81XYKL")));
            classes.append(c);
            return Status();
        });
    if (!read.ok())
        return read.error();
    return classes;
}

// The keys of the school's migration rows as "X98KLAKX = ?" matches them,
// read once: one look-up per class would read the school's rows once for
// every class.
platform::Result<QSet<QString>> storedKeys(Database& db, const QString& school)
{
    QSet<QString> keys;
    const Status read = db.forEachRow(QStringLiteral("SELECT X98KLAKX FROM Satz98 WHERE zSNR = ?"), {school},
                                      [&keys](const platform::db::StatementRow& row) {
                                          // A Null key equals no parameter in SQL, so it must not
                                          // count as present.
                                          if (!row.isNull(0))
                                              keys.insert(platform::db::jetTextKey(row.text(0)));
                                          return true;
                                      });
    if (!read.ok())
        return read.error();
    return keys;
}

// Compares keys in memory and hands the missing rows to the database as one batch. Keys go through
// jetTextKey on both sides here, the stored ones in storedKeys and the classes' below; mixing in
// comparable would make the two sides disagree.
Status insertMissingRows(core::App& app, Database& db, const QVector<MigrationClass>& classes)
{
    const QString& school = app.school.CurrentSchoolNumber;
    const QDate notYetChecked = core::housekeeping::notYetCheckedDate();
    auto stored = storedKeys(db, school);
    if (!stored.ok())
        return stored.error();
    QSet<QString>& present = stored.value();
    QList<QVariantList> missing;
    for (const MigrationClass& c : classes) {
        const QString key = platform::db::jetTextKey(c.key);
        if (present.contains(key))
            continue;
        // A row added here is there for the classes after it.
        present.insert(key);
        // The values must stand in the order of the column lists below: six for a vocational
        // college, five otherwise.
        missing.append(app.school.IsVocationalCollege
                           ? QVariantList{c.id, school, c.key, c.designation, c.letter, notYetChecked}
                           : QVariantList{c.id, school, c.key, c.sort, notYetChecked});
    }
    // When each class already has its row, no statement is run.
    if (missing.isEmpty())
        return {};
    const auto done =
        db.executeMany(app.school.IsVocationalCollege
                           ? QStringLiteral("Insert Into Satz98 (X98Satz81ID, zSNR, X98KLAKX, X98XYKL, X98TK, geprüft) "
                                            "Values (?, ?, ?, ?, ?, ?)")
                           : QStringLiteral("Insert Into Satz98 (X98Satz81ID, zSNR, X98KLAKX, X98SORT, geprüft) "
                                            "Values (?, ?, ?, ?, ?)"),
                       missing);
    return done.ok() ? Status() : Status(done.error());
}

// Deletes the rows whose key belongs to no class, each by itself: a vanished
// row may carry the id of a class that now has a row of its own.
Status deleteVanishedRows(core::App& app, const QVector<MigrationClass>& classes)
{
    // With an empty class list no key is known, and the school loses all its migration rows. Rows
    // just added by insertMissingRows survive, as their keys come from the same list.
    QSet<QString> keys;
    for (const MigrationClass& c : classes)
        keys.insert(comparable(c.key));
    return eachMigrationRow(app, [&keys](Recordset& rs) {
        if (keys.contains(comparable(toText(rs.value(QStringLiteral("X98KLAKX"))))))
            return Status();
        return rs.remove();
    });
}

// Adds a detail count to its total and sets it to 0; a Null count stays.
Status foldInto(Recordset& rs, const QString& total, const QString& count)
{
    // The row must be in edit mode, and the caller writes it with update. The total is read afresh
    // on each call, so counts of 2 and 3 on a total of 0 take it to 2 and then to 5.
    const QVariant v = rs.value(count);
    if (isNull(v))
        return {};
    const double sum = platform::db::toNumber(rs.value(total)).value_or(0) + platform::db::toNumber(v).value_or(0);
    if (Status s = rs.setValue(total, sum); !s.ok())
        return s;
    return rs.setValue(count, 0);
}

// The total is 0 (not Null) and one of its details is above 0.
bool foldDue(const Recordset& rs, const QString& total, const QStringList& counts)
{
    // The fallback of -1 makes a total that gives no number count as not zero, so it is left
    // alone.
    const QVariant t = rs.value(total);
    if (isNull(t) || platform::db::toNumber(t).value_or(-1) != 0)
        return false;
    // One positive detail is enough. After a fold the details that had a value are 0, so a second
    // run finds nothing due and adds nothing twice.
    for (const QString& c : counts)
        if (platform::db::toNumber(rs.value(c)).value_or(0) > 0)
            return true;
    return false;
}

}  // namespace

// Works in two passes: it deletes the rows without counts, then gives each remaining row the id of
// the class its key names. SyncMigrationRows calls it before looking for missing rows, so a class
// whose zero row was deleted here gets a fresh one there.
Status RelinkMigrationRows(core::App& app)
{
    if (!app.db.SurveyDb)
        return support::databaseNotOpen();
    Database& db = *app.db.SurveyDb;
    const QString& school = app.school.CurrentSchoolNumber;
    Transaction tx(db);
    if (!tx.started().ok())
        return tx.started();
    // All four counts must be 0; a row with a Null among them does not meet the condition and
    // stays.
    if (Status s = support::execute(db,
                                    QStringLiteral("Delete * From Satz98 Where zSNR = ? And X98PER = 0 And X98ZG = 0 "
                                                   "And X98SIE = 0 And X98NDVS = 0"),
                                    {school});
        !s.ok())
        return s;

    // The id of the first class of each key: vocational colleges name a class
    // by its class key and letter, other schools by grade, parallel and letter.
    QHash<QString, qint64> idOfKey;
    const bool vocational = app.school.IsVocationalCollege;
    if (Status s = support::forEachRow(
            db,
            QStringLiteral("SELECT K81SatzID, K81KLAK, K81JG, K81P, K81TK FROM Satz81 WHERE zSNR = ? ORDER BY K81SatzID"),
            {school},
            [&](Recordset& rs) {
                const QString letter = toText(rs.value(QStringLiteral("K81TK")));
                // For example, grade "05", parallel "A" and no letter give "05A".
                const QString key = vocational ? QString(toText(rs.value(QStringLiteral("K81KLAK"))) + letter)
                                               : QString(toText(rs.value(QStringLiteral("K81JG")))
                                                         + toText(rs.value(QStringLiteral("K81P"))) + letter);
                // QHash::insert would replace an earlier entry, so the test keeps the lowest id
                // for a key shared by several classes.
                if (!idOfKey.contains(comparable(key)))
                    idOfKey.insert(comparable(key), platform::db::toLong(rs.value(QStringLiteral("K81SatzID"))));
                return Status();
            });
        !s.ok())
        return s;

    if (Status s = eachMigrationRow(app,
                                    [&idOfKey](Recordset& rs) {
                                        const auto found =
                                            idOfKey.constFind(comparable(toText(rs.value(QStringLiteral("X98KLAKX")))));
                                        // A row whose key names no class keeps the id it has;
                                        // removing such rows is left to deleteVanishedRows.
                                        if (found == idOfKey.constEnd())
                                            return Status();
                                        return support::setField(rs, QStringLiteral("X98Satz81ID"), found.value());
                                    });
        !s.ok())
        return s;
    return tx.commit();
}

Status SyncMigrationRows(core::App& app)
{
    // Shows the failure and hands the same error back, so the user sees one message whichever step
    // failed. The helpers and RelinkMigrationRows show nothing themselves.
    const auto report = [&app](const platform::Error& e) {
        app.ui.show({u"Fehler beim Füllen der Klassen Zuwanderungsgeschichte, Fehler = " + e.description,
                     QStringLiteral("Fehler"), platform::ui::Icon::Critical, platform::ui::Buttons::Ok, 0, {}});
        return Status(e);
    };
    if (!app.db.SurveyDb)
        return report(support::databaseNotOpen().error());
    Database& db = *app.db.SurveyDb;
    Transaction tx(db);
    if (!tx.started().ok())
        return report(tx.started().error());
    // Relinking comes before the classes are compared with the stored keys, because it deletes
    // rows that insertMissingRows must then see as missing.
    if (!app.TotalCheckRunning.isEmpty())
        if (Status s = RelinkMigrationRows(app); !s.ok())
            return report(s.error());
    const auto classes = readClasses(db, app.school.CurrentSchoolNumber);
    if (!classes.ok())
        return report(classes.error());
    if (Status s = insertMissingRows(app, db, classes.value()); !s.ok())
        return report(s.error());
    if (Status s = deleteVanishedRows(app, classes.value()); !s.ok())
        return report(s.error());
    // Relinking, adding and deleting take effect together with this commit; each failure above
    // returns before it.
    if (Status s = tx.commit(); !s.ok())
        return report(s.error());
    return {};
}

Status FoldMigrationDetails(core::App& app)
{
    const QString migrationTotal = QStringLiteral("X98ZG");
    const QStringList migrationCounts = {QStringLiteral("X98ZVG"), QStringLiteral("X98ZWG"), QStringLiteral("X98ZNG")};
    const QString originTotal = QStringLiteral("X98SIE");
    const QStringList originCounts = {QStringLiteral("X98SI1E"), QStringLiteral("X98SI2E")};
    // The two groups are judged separately and before the row is edited, so a row with nothing due
    // is never opened for editing. With X98ZG 0, X98ZVG 2, X98ZWG 3 and X98ZNG Null, X98ZG becomes
    // 5, the first two details 0, and X98ZNG stays Null.
    return eachMigrationRow(app, [&](Recordset& rs) {
        const bool foldMigration = foldDue(rs, migrationTotal, migrationCounts);
        const bool foldOrigin = foldDue(rs, originTotal, originCounts);
        if (!foldMigration && !foldOrigin)
            return Status();
        // Values can be set only between edit and update. When a fold fails, the return skips
        // update and the half-changed row is not written.
        if (Status s = rs.edit(); !s.ok())
            return s;
        if (foldMigration)
            for (const QString& c : migrationCounts)
                if (Status s = foldInto(rs, migrationTotal, c); !s.ok())
                    return s;
        if (foldOrigin)
            for (const QString& c : originCounts)
                if (Status s = foldInto(rs, originTotal, c); !s.ok())
                    return s;
        return rs.update();
    });
}

}  // namespace surveys::kld

/*
 * Restores a school's data from a backup file into the survey database, all or nothing. RunRestore
 * has a Restorer copy the chosen file and check it, then point the program's survey connection at
 * a working copy of KVQPC.MDB. RestoreRun brings the tables over in a fixed order and runs the
 * housekeeping passes on them through the same app object. At the end commit puts the working copy
 * in the place of KVQPC.MDB, or abandon throws it away and gives the old connection back. The
 * other functions choose the backup, judge its age and handle the boxes of the restore window.
 */
#include "maintenance/Restore.h"

#include "core/App.h"
#include "core/CompanionPrograms.h"
#include "core/StatusLine.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/SchemaOperations.h"
#include "core/forms/FormWindows.h"
#include "core/housekeeping/ClassKeys.h"
#include "core/housekeeping/Merges.h"
#include "core/housekeeping/Relinking.h"
#include "core/setup/DatabaseLocks.h"
#include "core/setup/FileDialogKinds.h"
#include "core/setup/SetupState.h"
#include "maintenance/Backup.h"
#include "platform/db/Database.h"
#include "platform/db/Integrity.h"
#include "platform/db/ReaderCache.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/files/Files.h"
#include "platform/ui/MessageService.h"
#include "plausi/SchoolFormContext.h"
#include "platform/base/Text.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <filesystem>

namespace maintenance {

namespace {

using platform::Error;
using platform::Status;
using platform::db::Database;

const QString kWindowTitle = QStringLiteral("Sicherung einlesen");
const QString kOverview = QStringLiteral("frmGesamtDaten");

// The tables whose rows carry an import log of their form, and those whose
// rows have an id of their own.
struct TableKind {
    const char16_t* table;
    const char16_t* formCode;  // I20BELEG of Satz20; null for none
    const char16_t* idColumn;  // null for none
};

// A table belongs here when its restore must replace a log in Satz20 or guard against ids already
// in use. Satz54 and Satz82 have ids but no log of their own.
constexpr TableKind kTableKinds[] = {
    {u"Satz42", u"SCD011", u"S42SatzID"}, {u"Satz51", u"SCD012", u"V51SatzID"}, {u"Satz54", nullptr, u"V54SatzID"},
    {u"Satz61", u"LID", u"L61SatzID"},    {u"Satz71", u"UVD", u"U71SatzID"},    {u"Satz81", u"KLD", u"K81SatzID"},
    {u"Satz82", nullptr, u"K82SatzID"},
};

// Null means the table needs neither treatment: its rows are then copied as they are and Satz20 is
// left alone. The pointer goes into the constant table, so it stays valid.
const TableKind* kindOf(const QString& table)
{
    for (const TableKind& k : kTableKinds)
        if (table.compare(QString::fromUtf16(k.table), Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

// The usual options of the program's databases, with the configured password added only when there
// is one. Read-only, so that no statement of the restore can change the backup copy it was checked
// on.
platform::db::OpenOptions backupOptions(const core::App& app)
{
    const QString password = app.settings.DatabasePassword;
    platform::db::OpenOptions options = core::DatabaseOptions(app, password.isEmpty() ? QString() : u"; pwd=" + password);
    options.readOnly = true;
    return options;
}

// SQLite keeps companion files beside a database. They must go with it, since a journal left
// behind could be taken for that of a new file under the same name. Files that do not exist are
// passed over silently.
void removeDatabaseFile(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// The tables a restore reads of a backup.
constexpr const char* kTablesRead[] = {
    "Satz01", "Satz02", "Satz03", "Satz05", "Satz20", "Satz42", "Satz43", "Satz51", "Satz54",
    "Satz61", "Satz62", "Satz63", "Satz64", "Satz65", "Satz66", "Satz67", "Satz68", "Satz71",
    "Satz71D", "Satz81", "Satz82", "Satz83", "Satz85", "Satz86", "Satz87", "Satz88", "Satz89",
    "Satz90", "Satz93", "Satz94", "Satz95", "Satz96", "Satz97", "Satz98",
};

Error damagedBackup(const QString& finding)
{
    return Error{3049, u"Die Sicherungsdatei ist beschädigt oder unvollständig (" + finding + u")."};
}

// The work of one restore: the backup opened once, and the copy of
// KVQPC.MDB on which the program's survey connection points meanwhile.
class Restorer {
public:
    // Only remembers its arguments; begin does the work and can fail. The app and the services are
    // held by reference and must outlive the object.
    Restorer(core::App& app, RestoreServices& services, QString backupPath)
        : m_app(app), m_services(services), m_chosenPath(std::move(backupPath))
    {
    }
    // Covers every way out on which commit did not finish, so the program is not left on the
    // working copy. After a successful commit there is no old connection left to give back.
    ~Restorer() { abandon(); }
    Restorer(const Restorer&) = delete;
    Restorer& operator=(const Restorer&) = delete;

    Status begin();
    Status importiereSicherungSatz(const QString& table);
    // The default-data gate; true when the tables of the kind are restored.
    bool gate(const QString& kind);
    Status commit();
    void abandon();

    // Looks the connection up on each call, because begin exchanges it: before begin this is
    // KVQPC.MDB, afterwards the working copy.
    Database& db() { return *m_app.db.SurveyDb; }
    const QString& school() const { return m_app.school.CurrentSchoolNumber; }
    qint64 schoolRows(const QString& table, const QString& condition = {});

private:
    Status takeBackup();
    Status checkBackup();
    Status copyRows(const QString& table, const TableKind* kind);
    Status copyRowsOneByOne(const QString& table, const QString& idColumn, const QSet<qint64>& taken, qint64 largest);
    Status resetCheckResults(const QString& table);
    // A damaged backup, named as the user knows it: the chosen file, not
    // the copy the restore reads.
    Error damaged(const QString& finding) const;

    core::App& m_app;
    RestoreServices& m_services;
    // The file the user chose, and the copy of it that the restore reads:
    // what happens to the chosen file meanwhile does not reach the restore.
    QString m_chosenPath;
    // Empty until takeBackup sets it, which tells abandon whether there is a copy to remove.
    QString m_backupPath;
    std::unique_ptr<Database> m_backup;
    // The connection to KVQPC.MDB, kept open but unused while the program works on the copy. Being
    // set is the sign that the exchange has taken place and must be undone or completed.
    std::unique_ptr<Database> m_original;
    QString m_originalPath;
    QString m_workPath;
    // Without a value until the first table with an import log asks; the backup is then tested
    // once for the whole restore.
    std::optional<bool> m_backupHasLog;
};

Error Restorer::damaged(const QString& finding) const
{
    // Relies on m_backupPath being set, which takeBackup does before anything can call this.
    QString named = finding;
    named.replace(m_backupPath, m_chosenPath);
    return damagedBackup(named);
}

// The chosen backup is copied beside KVQPC.MDB and read only from there, so
// the file checked is the file restored, whoever changes the chosen one
// after it was chosen. The copy keeps the chosen file's time, by which the
// default-data gate judges a backup that did not record its own.
Status Restorer::takeBackup()
{
    // Set before anything is written, so that abandon removes the copy even when a later step
    // fails. A copy left by an earlier run is cleared first.
    m_backupPath = RestoreBackupCopyPath(m_app.paths.SurveyDbPath);
    removeDatabaseFile(m_backupPath);
    const QString chosen = platform::files::resolve(m_chosenPath);
    // Read before copying, as the copy would otherwise carry the time of the restore and pass for
    // newer than any default data.
    const QDateTime madeAt = QFileInfo(chosen).lastModified();
    if (!QFileInfo(chosen).isFile())
        return Error{3024, u"Die Sicherungsdatei " + m_chosenPath + u" ist nicht mehr vorhanden."};
    if (Status s = platform::db::compactDatabase(chosen, m_backupPath); !s.ok()) {
        removeDatabaseFile(m_backupPath);
        return damaged(s.error().description);
    }
    // Qt sets a file's time only through an open file. A failure ends the restore here, because
    // the age of the backup could no longer be judged.
    QFile copy(m_backupPath);
    if (!copy.open(QIODevice::ReadWrite) || !copy.setFileTime(madeAt, QFileDevice::FileModificationTime))
        return Error{75, copy.errorString()};
    return {};
}

// What the restore relies on, checked on the copy it reads before anything
// of KVQPC.MDB is changed: the file is whole, it holds the school's master
// record, and each table the restore reads has the school number and its id
// column.
Status Restorer::checkBackup()
{
    // The whole file is checked before it is opened for reading, so damage shows up now and not in
    // the middle of the copying.
    if (Status s = platform::db::checkIntegrity(m_backupPath); !s.ok())
        return damaged(s.error().description);
    auto backup = Database::open(m_backupPath, backupOptions(m_app));
    if (!backup.ok())
        return damaged(backup.error().description);
    m_backup = std::move(backup).value();
    const auto own = m_backup->countRows(QStringLiteral("SELECT * FROM Satz01 WHERE zSNR = ?"), {school()});
    // A failed count has two meanings: with Satz01 present the file is damaged, without it the
    // file is simply no backup of this school and falls into the next case together with a count
    // of 0.
    if (!own.ok() && m_backup->tableExists(QStringLiteral("Satz01")))
        return damaged(own.error().description);
    if (!own.ok() || own.value() == 0)
        return Error{3078, u"Die Sicherungsdatei enthält keine Daten der Schule " + school()
                               + u"; sie ist keine Sicherung dieser Schule."};
    // A table missing from the backup is no defect, since importiereSicherungSatz then keeps the
    // school's present rows. A table that is there but lacks a needed column would fail halfway
    // through, so it is refused now.
    for (const char* name : kTablesRead) {
        const QString table = QString::fromLatin1(name);
        if (!m_backup->tableExists(table))
            continue;
        const auto fields = m_backup->fields(table);
        if (!fields.ok())
            return damaged(fields.error().description);
        // Satz42, for example, needs zSNR and S42SatzID, while Satz62 needs zSNR alone.
        QStringList needed{QStringLiteral("zSNR")};
        if (const TableKind* kind = kindOf(table); kind && kind->idColumn)
            needed.append(QString::fromUtf16(kind->idColumn));
        for (const QString& column : needed) {
            const bool present = std::any_of(fields.value().cbegin(), fields.value().cend(), [&](const auto& f) {
                return f.name.compare(column, Qt::CaseInsensitive) == 0;
            });
            if (!present)
                return Error{3265, u"Der Tabelle " + table + u" der Sicherungsdatei fehlt das Feld " + column + u'.'};
        }
    }
    return {};
}

// Prepares the restore in an order that leaves KVQPC.MDB untouched: the backup is copied and
// checked, the working copy is made and opened, and only when all of that has succeeded are
// connection and path exchanged. A failure before the exchange leaves the program on its old
// connection, and the destructor removes the backup copy.
Status Restorer::begin()
{
    if (!m_app.db.SurveyDb || !m_app.db.SurveyDb->isOpen())
        return Error{3420, QStringLiteral("Die Datenbank KVQPC.MDB ist nicht geöffnet.")};
    if (Status s = takeBackup(); !s.ok())
        return s;
    if (Status s = checkBackup(); !s.ok())
        return s;

    m_originalPath = m_app.paths.SurveyDbPath;
    const QFileInfo info(platform::files::resolve(m_originalPath));
    m_workPath = RestoreWorkingCopyPath(m_originalPath);
    // Clears what an interrupted restore may have left under the same name.
    removeDatabaseFile(m_workPath);
    if (Status s = platform::db::compactDatabase(info.absoluteFilePath(), m_workPath); !s.ok())
        return s;
    auto work = Database::open(m_workPath, core::DatabaseOptions(m_app));
    if (!work.ok()) {
        removeDatabaseFile(m_workPath);
        return work.error();
    }
    // From here the program reads and writes the copy, the domain functions
    // included.
    m_original = std::move(m_app.db.SurveyDb);
    // Connection and path change together, as code that opens the survey database by its path must
    // reach the same file as code that uses the connection.
    m_app.db.SurveyDb = std::move(work).value();
    m_app.paths.SurveyDbPath = m_workPath;
    // The read connections still hold KVQPC.MDB; kept, they would go on reading the old rows and
    // miss what the restore writes.
    m_app.db.readers.reset();
    return {};
}

// Undoes begin as far as it got, and may be called more than once: RunRestore calls it after a
// failed step and the destructor calls it again. The backup connection is closed before its file
// is removed, since an open file cannot be deleted on Windows.
void Restorer::abandon()
{
    m_backup.reset();
    if (!m_backupPath.isEmpty())
        removeDatabaseFile(m_backupPath);
    // Without an old connection there was no exchange, or it has already been undone or committed.
    if (!m_original)
        return;
    m_app.db.SurveyDb->close();
    m_app.db.SurveyDb = std::move(m_original);
    m_app.paths.SurveyDbPath = m_originalPath;
    m_app.db.readers.reset();
    removeDatabaseFile(m_workPath);
}

// Makes the restored copy the program's database. Until the original is closed a failure can still
// be undone by abandon; after that the function itself brings a connection back and clears
// m_original, so that abandon has nothing more to do.
Status Restorer::commit()
{
    m_backup.reset();
    removeDatabaseFile(m_backupPath);
    m_app.db.SurveyDb->close();
    m_app.db.readers.reset();
    // Checked after the copy is closed and while KVQPC.MDB is still in place: a damaged result is
    // refused before it can replace anything.
    if (Status s = platform::db::checkIntegrity(m_workPath); !s.ok())
        return s;

    // KVQPC.MDB is let go by everything that holds it: the program's
    // connection, the read connections and the links of KVQVW.MDB.
    m_original->close();
    for (Database* other : {m_app.db.AdminDb.get()}) {
        if (other && other->isOpen())
            other->detachLinks();
    }
    const QString target = platform::files::resolve(m_originalPath);
    // The working copy lies in the folder of KVQPC.MDB, so the rename need not cross file systems
    // and takes the place of the old file in one step. The error code form is used so that a
    // failure does not throw past the reopening below.
    std::error_code failed;
    std::filesystem::rename(std::filesystem::path(m_workPath.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), failed);
    // The program opens KVQPC.MDB again, replaced or not.
    m_app.paths.SurveyDbPath = m_originalPath;
    auto reopened = Database::open(m_originalPath, core::DatabaseOptions(m_app));
    if (reopened.ok()) {
        m_app.db.SurveyDb = std::move(reopened).value();
        core::SetNullBehaviourProperty(m_app);
    } else {
        // The old connection object is closed by now, but keeping it means SurveyDb is not null
        // and code that asks isOpen() still works.
        m_app.db.SurveyDb = std::move(m_original);
    }
    m_original.reset();
    for (auto* open : {&m_app.db.SurveyDb, &m_app.db.AdminDb}) {
        if (*open && (*open)->isOpen())
            (void)(*open)->reattachLinks();
    }
    // Reported only now, after the program has its connection and its links again. KVQPC.MDB was
    // not replaced, and the working copy is of no more use.
    if (failed) {
        removeDatabaseFile(m_workPath);
        return Error{75, QString::fromLocal8Bit(failed.message().c_str())};
    }
    if (!reopened.ok())
        return reopened.error();
    return {};
}

// A count that fails gives -1, which is neither 0 nor at least 1. Callers that ask for an empty
// table and callers that ask for rows therefore both leave their step out. The condition is put in
// brackets, so an OR inside it stays within the school's rows.
qint64 Restorer::schoolRows(const QString& table, const QString& condition)
{
    const auto n = db().countRows(u"SELECT * FROM " + table + u" WHERE zSNR = ?"
                                      + (condition.isEmpty() ? QString() : u" AND (" + condition + u')'),
                                  {school()});
    return n.ok() ? n.value() : -1;
}

// Replaces the school's rows of one table by those of the backup: delete, exchange the import log
// where the table has one, copy, and mark the rows as unchecked. Rows of other schools stay. It
// runs on the working copy, so a failure halfway is harmless as long as the caller then abandons
// the restore.
Status Restorer::importiereSicherungSatz(const QString& table)
{
    Database& survey = db();
    // A table the survey database does not have is passed over as success, whatever the backup
    // holds.
    if (!survey.tableExists(table))
        return {};
    const bool totals = table.compare(u"Satz84", Qt::CaseInsensitive) == 0;
    // A table the backup does not have keeps the school's rows.
    if (!totals && !m_backup->tableExists(table))
        return {};
    const TableKind* kind = kindOf(table);

    // Deleting comes before copyRows looks for ids in use: the ids of the school's own old rows
    // are free again, and only rows that remain can clash with the backup.
    if (auto r = survey.execute(u"DELETE * FROM " + table + u" WHERE zSNR = ?", {school()}); !r.ok())
        return r.error();
    // The school's totals are derived from its classes again; the backup's
    // are not taken.
    if (totals)
        return {};

    const auto counted = m_backup->countRows(u"SELECT * FROM " + table + u" WHERE zSNR = ?", {school()});
    if (!counted.ok())
        return Error{counted.error().number, table + u": " + counted.error().description};
    const qint64 backupRows = counted.value();
    // The log entries of the form go in any case, as they describe rows that were just deleted.
    // The backup's entries replace them only when it brings rows for the table, so an empty table
    // has no log of an import.
    if (kind && kind->formCode) {
        const QString code = QString::fromUtf16(kind->formCode);
        if (auto r = survey.execute(QStringLiteral("DELETE * FROM Satz20 WHERE zSNR = ? AND I20BELEG = ?"), {school(), code});
            !r.ok())
            return r.error();
        // Asked once and remembered, because the test opens the backup anew.
        if (!m_backupHasLog)
            m_backupHasLog = BackupHasImportLog(m_app, m_backupPath);
        if (backupRows > 0 && *m_backupHasLog) {
            auto log = m_backup->openRecordset(
                QStringLiteral("SELECT zSNR, I20BELEG, I20SVS, I20SVSVR, I20IDAT, I20IUHR FROM Satz20 WHERE zSNR = ? AND "
                               "I20BELEG = ?"),
                {school(), code});
            if (!log.ok())
                return log.error();
            // The loop has no step of its own: moveNext is called at the end of the body, where
            // its failure can be returned. The six values are taken by position, so the columns of
            // the SELECT and the INSERT must keep the same order.
            for (platform::db::Recordset& rs = *log.value(); !rs.eof();) {
                QVariantList values;
                for (int i = 0; i < 6; ++i)
                    values.append(rs.value(i));
                if (auto r = survey.execute(QStringLiteral("INSERT INTO Satz20 (zSNR, I20BELEG, I20SVS, I20SVSVR, "
                                                           "I20IDAT, I20IUHR) VALUES (?, ?, ?, ?, ?, ?)"),
                                            values);
                    !r.ok())
                    return r.error();
                if (Status s = rs.moveNext(); !s.ok())
                    return s;
            }
        }
    }
    if (backupRows > 0) {
        if (Status s = copyRows(table, kind); !s.ok())
            return s;
    }
    // Restored rows that kept the marks of their last check would pass for
    // checked: a reset that fails ends the restore.
    return resetCheckResults(table);
}

// Copies the school's rows in one go when it can, and row by row when an id has to change. Tables
// without an id column go straight to the plain copy.
Status Restorer::copyRows(const QString& table, const TableKind* kind)
{
    if (kind && kind->idColumn) {
        const QString id = QString::fromUtf16(kind->idColumn);
        // Ids are unique over the whole table and not per school, so all rows are read here
        // without a school filter.
        const auto inUse = db().firstColumn(u"SELECT " + id + u" FROM " + table);
        if (!inUse.ok())
            return inUse.error();
        QSet<qint64> taken;
        qint64 largest = 0;
        for (const QVariant& v : inUse.value()) {
            if (platform::db::isNull(v))
                continue;
            const qint64 n = v.toLongLong();
            taken.insert(n);
            largest = std::max(largest, n);
        }
        const auto wanted = m_backup->firstColumn(u"SELECT " + id + u" FROM " + table + u" WHERE zSNR = ?", {school()});
        if (!wanted.ok())
            return wanted.error();
        // An id that occurs twice within the backup counts as a clash too. One clash is enough, as
        // the slow way then sorts out the rest.
        QSet<qint64> seen;
        bool clash = false;
        for (const QVariant& v : wanted.value()) {
            if (platform::db::isNull(v))
                continue;
            const qint64 n = v.toLongLong();
            if (taken.contains(n) || seen.contains(n)) {
                clash = true;
                break;
            }
            seen.insert(n);
        }
        if (clash)
            return copyRowsOneByOne(table, id, taken, largest);
    }
    // Every id is free: the rows are copied as the backup holds them.
    const auto copied = db().copyRowsFrom(m_backupPath, {table}, QStringLiteral("zSNR"), school());
    if (!copied.ok())
        return copied.error();
    return {};
}

// Rows whose ids other rows have taken get the table's largest id + 1, in
// the order of the backup; the others keep theirs.
Status Restorer::copyRowsOneByOne(const QString& table, const QString& idColumn, const QSet<qint64>& inUse,
                                  qint64 largest)
{
    // Only columns that both sides have are copied, so a backup with fewer or additional columns
    // can still be read. A column the backup lacks is left out of the INSERT.
    auto fields = db().fields(table);
    if (!fields.ok())
        return fields.error();
    auto rows = m_backup->openRecordset(u"SELECT * FROM " + table + u" WHERE zSNR = ?", {school()});
    if (!rows.ok())
        return rows.error();
    platform::db::Recordset& rs = *rows.value();
    QStringList columns;
    QList<int> sourceIndex;
    int idIndex = -1;
    for (const platform::db::FieldInfo& f : fields.value()) {
        const int i = rs.fieldIndex(f.name);
        if (i < 0)
            continue;
        // The position within the copied columns, not within the recordset, because it is used on
        // the list of values below. It stays -1 when the id column is not among them.
        if (f.name.compare(idColumn, Qt::CaseInsensitive) == 0)
            idIndex = static_cast<int>(columns.size());
        columns.append(f.name);
        sourceIndex.append(i);
    }
    // Three columns, for instance, give VALUES (?, ?, ?), filled in the order of the column list.
    const QString insert = u"INSERT INTO " + table + u" (" + columns.join(u", ") + u") VALUES ("
                           + QStringList(columns.size(), QStringLiteral("?")).join(u", ") + u')';
    QSet<qint64> taken = inUse;
    while (!rs.eof()) {
        QVariantList values;
        values.reserve(columns.size());
        for (const int i : sourceIndex)
            values.append(rs.value(i));
        // With 3 and 7 in use and backup ids 3, 5, 7 and 8, the rows get 8, 5, 9 and 10: 3 becomes
        // 7 + 1, 5 is free, 7 becomes 8 + 1, and 8 has been given away by then. Largest must grow
        // with each row, or two rows could get the same new id. A Null id stays Null.
        if (idIndex >= 0 && !platform::db::isNull(values.at(idIndex))) {
            qint64 id = values.at(idIndex).toLongLong();
            if (taken.contains(id))
                id = largest + 1;
            taken.insert(id);
            largest = std::max(largest, id);
            values[idIndex] = id;
        }
        if (auto r = db().execute(insert, values); !r.ok())
            return Error{r.error().number, table + u": " + r.error().description};
        if (Status s = rs.moveNext(); !s.ok())
            return s;
    }
    return {};
}

// The school's rows of a restored table are unchecked again, and with the
// class sheets the checks of their classes.
Status Restorer::resetCheckResults(const QString& table)
{
    // Restored rows must not pass for checked, so their check date goes back to the "unchecked"
    // date and their error and hint counts to 0. The check marks of a class sheet stand in Satz81
    // and not in the sheet's own table, which is why some tables reset two targets.
    Database& survey = db();
    const QString unchecked = m_app.startup.MinBirthDateSql;
    // Keeps the first failure; later resets see it and do nothing, so the error returned is the
    // one that came first.
    Status first;
    const auto reset = [&](const QString& target, const QStringList& dateColumns, const QStringList& countColumns) {
        QStringList assignments;
        // Columns that the target does not have are left out, which lets the same lists serve
        // tables of different shape. When none is left, no statement is run.
        for (const QString& c : dateColumns)
            if (survey.fieldExists(target, c))
                assignments.append(c + u" = " + unchecked);
        for (const QString& c : countColumns)
            if (survey.fieldExists(target, c))
                assignments.append(c + u" = 0");
        if (assignments.isEmpty() || !first.ok())
            return;
        const auto done =
            survey.execute(u"UPDATE " + target + u" SET " + assignments.join(u", ") + u" WHERE zSNR = ?", {school()});
        if (!done.ok())
            first = Error{done.error().number, target + u": " + done.error().description};
    };
    // The comparison is by upper case, as table names may come in either spelling. For Satz95 the
    // suffix 2 applies: geprüftS2, HFehlerS2, MFehlerS2 and HinweisS2 of Satz81 are reset, and
    // after that the marks of Satz95 itself.
    const QString upper = table.toUpper();
    const auto sheet = [](const QString& suffix) {
        return QStringList{u"HFehlerS" + suffix, u"MFehlerS" + suffix, u"HinweisS" + suffix};
    };
    if (upper == u"SATZ94")
        reset(QStringLiteral("Satz81"), {QStringLiteral("geprüftS")}, sheet(QString()));
    else if (upper == u"SATZ95")
        reset(QStringLiteral("Satz81"), {QStringLiteral("geprüftS2")}, sheet(QStringLiteral("2")));
    else if (upper == u"SATZ96")
        reset(QStringLiteral("Satz81"), {QStringLiteral("geprüftS3")}, sheet(QStringLiteral("3")));
    else if (upper == u"SATZ81")
        reset(QStringLiteral("Satz81"),
              {QStringLiteral("geprüftS"), QStringLiteral("geprüftS2"), QStringLiteral("geprüftS3"),
               QStringLiteral("geprüftS4")},
              {});
    reset(table, {QStringLiteral("geprüft")},
          {QStringLiteral("HFehler"), QStringLiteral("MFehler"), QStringLiteral("Hinweis")});
    return first;
}

// Opens when the services offer no check or the check answers false for the kind. Only when it
// answers true does the age count: the backup must then be newer than the default data, otherwise
// the user is told and the tables are left out.
bool Restorer::gate(const QString& kind)
{
    if (!m_services.defaultDataOk || !m_services.defaultDataOk(kind))
        return true;
    // The copy can stand in for the chosen file here because takeBackup gave it that file's time.
    if (BackupIsNewerThanDefaultData(m_app, m_backupPath))
        return true;
    // Shortened so that the message reads "Adress-Daten"; any other kind is named as it is.
    const QString what = kind == u"Adressen" ? QStringLiteral("Adress") : kind;
    m_app.ui.show({u"Die Sicherung wurde vor dem Einlesen der Vorgabedaten erstellt!" + m_app.LineBreak
                       + u"Es werden keine " + what + u"-Daten eingelesen!",
                   QStringLiteral("Hinweis"), platform::ui::Icon::Warning, platform::ui::Buttons::Ok, 0, {}});
    return false;
}

using platform::text::IsOneOf;

// The restore's steps; a table that fails ends it (the copy is then thrown
// away), a pass that fails is passed over as the passes leave their rows
// whole.
class RestoreRun {
public:
    RestoreRun(core::App& app, RestoreServices& services, Restorer& r) : m_app(app), m_services(services), m_r(r) {}

    // Goes through the tables in the order given and stops at the first failure, leaving the
    // following ones unread. The caller must pass that failure on, because the working copy then
    // holds a mixture.
    Status restore(std::initializer_list<const char*> tables)
    {
        for (const char* t : tables)
            if (Status s = m_r.importiereSicherungSatz(QString::fromLatin1(t)); !s.ok())
                return s;
        return {};
    }

    // Satz86 of a vocational college: its origin details go into the origin
    // rows; then the durations of A06 and B03 are reset.
    Status vocationalOrigins()
    {
        if (m_r.db().tableExists(QStringLiteral("Satz86")) && m_r.schoolRows(QStringLiteral("Satz86")) >= 1) {
            if (Status s = restore({"Satz86"}); !s.ok())
                return s;
            // Reads the Satz86 rows just restored, so it cannot come before them.
            if (Status s = core::MoveSatz86CountsToSatz82(m_app); !s.ok())
                return s;
        }
        // Runs whether or not there were Satz86 rows; without the service the step counts as done.
        if (m_services.resetOriginDurations)
            return m_services.resetOriginDurations();
        return {};
    }

    // Origin rows without an origin school number get the school's own
    // number, when none of the school's rows has one.
    Status ownSchoolNumberInOrigins()
    {
        if (plausi::IsHospitalSchool(m_app) || m_app.school.IsAdultEducationCollege)
            return {};
        // A count that failed is -1 and also ends here: without knowing that no number is entered,
        // none is filled in.
        if (m_r.schoolRows(QStringLiteral("Satz82"), QStringLiteral("Not K82SNR = '' AND NOT Isnull(K82SNR)")) != 0)
            return {};
        return status(m_r.db().execute(
            QStringLiteral("UPDATE Satz82 SET K82SNR = ? WHERE zSNR = ? AND (K82KART = 'V ' OR K82KART = 'W ')"),
            {m_r.school(), m_r.school()}));
    }

    // The restore is one unit: a step after the copies that fails ends it,
    // and the data stay as they were.
    template <typename T>
    static Status status(const platform::Result<T>& done)
    {
        return done.ok() ? Status() : Status(done.error());
    }

    Status supportGroups()
    {
        if (Status s = restore({"Satz90"}); !s.ok())
            return s;
        // Asked after the restore, so it covers a backup without support-group rows as well as one
        // without the table. A failed count is not 0 and adds nothing.
        if (m_r.schoolRows(QStringLiteral("Satz90")) == 0) {
            if (m_full) {
                if (Status s =
                        status(m_r.db().execute(QStringLiteral("Delete * from Satz03 where zsnr = ?"), {m_r.school()}));
                    !s.ok())
                    return s;
            }
            // A row that cannot be made is shown by AddSatz90Row; the restore
            // goes on without it.
            (void)AddSatz90Row(m_app);
        }
        return {};
    }

    // The restore of everything. Each block depends on those before it: the merges and resets at
    // the end work on rows that must all be there. Tables that depend on the school kind or on an
    // option are restored only where these apply, and elsewhere the school's present rows stay.
    Status full()
    {
        // Must be set before supportGroups runs, which clears the school's Satz03 rows only in a
        // full restore.
        m_full = true;
        const core::SchoolContext& school = m_app.school;
        const QString form = school.SchoolForm.trimmed();
        if (m_r.gate(QStringLiteral("Adressen")))
            if (Status s = restore({"Satz02"}); !s.ok())
                return s;
        if (Status s = restore({"Satz03"}); !s.ok())
            return s;
        {
            // Comments of former surveys go.
            const auto any = m_r.db().countRows(QStringLiteral("SELECT * FROM Satz03"));
            if (!any.ok())
                return any.error();
            // The limit is 1 January of the year in the first four characters of the school year
            // text: with 2023, a row changed on 31 December 2022 goes and one of 1 January 2023
            // stays.
            if (any.value() >= 1) {
                if (Status s = status(m_r.db().execute(u"Delete * From Satz03 WHERE zSNR = ? And geändert < #01/01/"
                                                           + m_app.SchoolYearText.left(4) + u'#',
                                                       {m_r.school()}));
                    !s.ok())
                    return s;
            }
        }
        if (Status s = restore({"Satz05", "Satz81", "Satz82"}); !s.ok())
            return s;
        // Follows the copying of Satz82 directly, so the origin rows have their final ids before
        // later steps work on them.
        core::RenumberSatz82Ids(m_app);
        if (Status s = restore({"Satz83", "Satz84", "Satz88", "Satz89"}); !s.ok())
            return s;
        if (!school.IsVocationalCollege && !school.IsAdultEducationCollege)
            if (Status s = restore({"Satz87"}); !s.ok())
                return s;
        if (school.IsVocationalCollege) {
            if (Status s = restore({"Satz85"}); !s.ok())
                return s;
            if (Status s = vocationalOrigins(); !s.ok())
                return s;
        }
        if (Status s = ownSchoolNumberInOrigins(); !s.ok())
            return s;
        if (school.IsVocationalCollege)
            if (Status s = restore({"Satz96"}); !s.ok())
                return s;
        if (m_app.options.ResidenceSheetOption)
            if (Status s = restore({"Satz94"}); !s.ok())
                return s;
        if (m_app.options.AgeStructureOption)
            if (Status s = restore({"Satz95"}); !s.ok())
                return s;
        if (Status s = restore({"Satz61", "Satz62", "Satz63", "Satz64", "Satz65", "Satz66", "Satz67", "Satz68",
                                "Satz71", "Satz71D", "Satz42", "Satz43"});
            !s.ok())
            return s;
        // A refusal leaves out only these two tables, and the rest of the full restore goes on;
        // with single boxes the same refusal ends the run.
        if (m_r.gate(QStringLiteral("SCD012")))
            if (Status s = restore({"Satz51", "Satz54"}); !s.ok())
                return s;
        if (Status s = supportGroups(); !s.ok())
            return s;
        if (Status s = restore({"Satz93", "Satz98", "Satz97"}); !s.ok())
            return s;
        if (IsOneOf(form, {u"GY", u"GE", u"SG", u"PS"}))
            if (Status s = core::NormaliseUpperSchoolClasses(m_app, 0); !s.ok())
                return s;
        // The merges run only when a row is marked, that is, has a value other than 0 in its AS
        // column. The second argument picks the table: 0 after looking at Satz95, 1 after looking
        // at Satz54.
        if (m_r.schoolRows(QStringLiteral("Satz95"), QStringLiteral("Not X95AS = 0")) >= 1)
            if (Status s = core::MergeAsMarkedRows(m_app, 0); !s.ok())
                return s;
        if (m_r.schoolRows(QStringLiteral("Satz54"), QStringLiteral("Not V54AS = 0")) >= 1)
            if (Status s = core::MergeAsMarkedRows(m_app, 1); !s.ok())
                return s;
        // Comes after the merges, which need the marks. The empty table name is used here, while
        // single boxes name the one table they restored.
        return core::ResetAsCountFields(m_app, QString());
    }

    // The class tables alone, for a single box. Unlike the full restore it applies no normalising
    // of upper-school classes and no merge, and it resets the AS fields of Satz81 only.
    Status classes()
    {
        const core::SchoolContext& school = m_app.school;
        if (Status s = restore({"Satz81", "Satz82"}); !s.ok())
            return s;
        core::RenumberSatz82Ids(m_app);
        if (Status s = restore({"Satz83", "Satz84", "Satz88", "Satz89"}); !s.ok())
            return s;
        if (m_app.options.ResidenceSheetOption)
            if (Status s = restore({"Satz94"}); !s.ok())
                return s;
        if (m_app.options.AgeStructureOption)
            if (Status s = restore({"Satz95"}); !s.ok())
                return s;
        if (!school.IsAdultEducationCollege && !school.IsWaldorfSchool)
            if (Status s = restore({"Satz98"}); !s.ok())
                return s;
        if (!school.IsVocationalCollege && !school.IsAdultEducationCollege)
            if (Status s = restore({"Satz87"}); !s.ok())
                return s;
        if (school.IsVocationalCollege)
            if (Status s = vocationalOrigins(); !s.ok())
                return s;
        if (Status s = ownSchoolNumberInOrigins(); !s.ok())
            return s;
        if (school.IsVocationalCollege)
            if (Status s = restore({"Satz85", "Satz96"}); !s.ok())
                return s;
        return core::ResetAsCountFields(m_app, QStringLiteral("Satz81"));
    }

    // The ticked boxes in the order of their indexes; false in ended when
    // the leavers were refused by the gate and the restore ends there.
    Status byBoxes(const RestoreBoxes& boxes, bool* endedEarly)
    {
        *endedEarly = false;
        // Starts at 1 because this way is taken only when the box for everything is not ticked.
        for (int box = 1; box < kRestoreBoxes; ++box) {
            if (!boxes[box])
                continue;
            // Starts as success, so a box without a case and a refused address restore simply lead
            // on to the next box.
            Status s;
            switch (box) {
            case kRestoreClasses:
                s = classes();
                break;
            case kRestoreTeachers:
                s = restore({"Satz61", "Satz62", "Satz63", "Satz64", "Satz65", "Satz66", "Satz67", "Satz68"});
                break;
            case kRestoreTeaching:
                s = restore({"Satz71", "Satz71D"});
                break;
            case kRestoreSchoolData:
                s = restore({"Satz42", "Satz43"});
                break;
            case kRestoreLeavers:
                // Returns success on purpose: what the boxes before it restored is kept and
                // committed, while later boxes are not looked at.
                if (!m_r.gate(QStringLiteral("SCD012"))) {
                    *endedEarly = true;
                    return {};
                }
                s = restore({"Satz51", "Satz54"});
                if (s.ok() && m_r.schoolRows(QStringLiteral("Satz54"), QStringLiteral("Not V54AS = 0")) >= 1)
                    s = core::MergeAsMarkedRows(m_app, 1);
                if (s.ok())
                    s = core::ResetAsCountFields(m_app, QStringLiteral("Satz51"));
                break;
            case kRestoreAbitur:
                s = restore({"Satz93"});
                if (s.ok())
                    s = core::ResetAsCountFields(m_app, QStringLiteral("Satz93"));
                break;
            case kRestoreBoarding:
                s = restore({"Satz97"});
                break;
            case kRestoreAddresses:
                // A refusal skips the addresses and nothing else.
                if (m_r.gate(QStringLiteral("Adressen")))
                    s = restore({"Satz02"});
                break;
            case kRestoreSupportGroups:
                s = supportGroups();
                break;
            default:
                break;
            }
            if (!s.ok())
                return s;
        }
        return {};
    }

private:
    core::App& m_app;
    RestoreServices& m_services;
    Restorer& m_r;
    bool m_full = false;
};

void showOverviewAgain(RestoreServices& services, bool wasOpen)
{
    // The window is put back only where it was open before; on its own it would come as a surprise
    // to the user.
    if (wasOpen)
        services.windows.ShowForm(kOverview);
}

}  // namespace

// The caption names what comes along with the class data: training places only at a vocational
// college, residences only when that sheet is in use.
QString ClassDataRestoreCaption(bool vocational, bool residenceSheet)
{
    if (vocational)
        return residenceSheet
                   ? QStringLiteral("KLD323-Daten einlesen (einschl. Aubildungsorte, Wohnorte, Altersstruktur, "
                                    "Zuwanderungsgeschichte)")
                   : QStringLiteral("KLD323-Daten einlesen (einschl. Aubildungsorte, Altersstruktur, Zuwanderungsgeschichte)");
    return residenceSheet
               ? QStringLiteral("KLD323-Daten einlesen (einschl. Wohnorte, Altersstruktur, Zuwanderungsgeschichte)")
               : QStringLiteral("KLD323-Daten einlesen (einschl. Altersstruktur, Zuwanderungsgeschichte)");
}

// Decides by box and school kind. Indexes outside the range are not visible, so a caller may ask
// for any number.
bool RestoreBoxVisible(int index, const core::SchoolContext& school)
{
    switch (index) {
    case kRestoreSchoolData:
    case kRestoreSupportGroups:
        return !school.IsAdultEducationCollege;
    case kRestoreLeavers:
        // Trimmed, because the code may carry a trailing blank: "G " and "G" both hide the box.
        return school.SchoolForm.trimmed() != u"G";
    case kRestoreMigration:
    case kRestoreElectives:
    case 10:
    case 11:
    case 13:
        return false;
    default:
        return index >= 0 && index < kRestoreBoxes;
    }
}

// Stores the click and then restores the rule that the box for everything stands alone. A single
// box ticked while it is set is therefore cleared again at once. Indexes out of range are ignored.
void ClickRestoreBox(RestoreBoxes& boxes, int index, bool checked)
{
    if (index < 0 || index >= kRestoreBoxes)
        return;
    boxes[index] = checked;
    if (!boxes[kRestoreAll])
        return;
    // Everything is restored: the single forms are not ticked beside it.
    for (int i = 1; i <= 8; ++i)
        boxes[i] = false;
    boxes[kRestoreAddresses] = false;
    boxes[kRestoreSupportGroups] = false;
}

bool AnyRestoreBoxTicked(const RestoreBoxes& boxes)
{
    // Only these boxes count as a choice. A tick at 7, 9, 10, 11 or 13 alone is treated as nothing
    // chosen, and RunRestore then ends before it opens a file.
    for (const int i : {0, 1, 2, 3, 4, 5, 6, 8, 12, 14})
        if (boxes[i])
            return true;
    return false;
}

// For KVQPC.MDB this is .KVQPC.MDB.einlesen in the same folder. The folder matters, since commit
// renames the file into place. The name is always the same, so a copy left behind can be found and
// removed later.
QString RestoreWorkingCopyPath(const QString& surveyDbPath)
{
    const QFileInfo survey(platform::files::resolve(surveyDbPath));
    return platform::files::joinPath(survey.absolutePath(), u'.' + survey.fileName() + u".einlesen");
}

// Differs from the working copy only in its ending, .sicherung, as both files exist side by side
// during a restore.
QString RestoreBackupCopyPath(const QString& surveyDbPath)
{
    const QFileInfo survey(platform::files::resolve(surveyDbPath));
    return platform::files::joinPath(survey.absolutePath(), u'.' + survey.fileName() + u".sicherung");
}

void RemoveLeftRestoreCopies(core::App& app)
{
    const QString survey = app.paths.SurveyDbPath;
    // Copies are removed only while this program holds the lock on the survey database. Without it
    // they might belong to a restore running elsewhere.
    if (survey.isEmpty() || !app.setup.Locks || !app.setup.Locks->Holds(survey))
        return;
    removeDatabaseFile(RestoreWorkingCopyPath(survey));
    removeDatabaseFile(RestoreBackupCopyPath(survey));
}

// Gives a path only for an existing file that passed the check for this school. Cancelling, a
// missing file and a refused file all give no value, and only the last one shows a message.
std::optional<QString> ChooseBackupToRestore(core::App& app)
{
    core::FileDialogState& dialog = app.setup.FileDialog;
    dialog.FileName.clear();
    dialog.InitDir = BackupFolder(app);
    dialog.DialogTitle = QStringLiteral("Bitte wählen Sie die gewünschte Sicherungsdatenbank aus");
    dialog.Filter = QStringLiteral("ACCESS Datenbanken|*.mdb");
    dialog.FilterIndex = 1;
    dialog.CancelError = true;
    dialog.DefaultExt = QStringLiteral("mdb");
    const auto chosen = core::ShowOpen(app);
    // The next use of the dialog starts without it.
    dialog.DefaultExt.clear();
    // Cancelling can arrive as a failure or as an empty name; both mean that nothing was chosen.
    if (!chosen.ok() || chosen.value().isEmpty())
        return std::nullopt;
    const QString path = platform::files::toNativeSeparators(chosen.value());
    if (!platform::files::fileExists(path))
        return std::nullopt;
    if (const QString defect = WhyNoBackupOfTheSchool(app, path); !defect.isEmpty()) {
        // The user is told which file it is and what is wrong with it:
        // another school's backup is whole, and is only the wrong one.
        const QStringList others = OtherSchoolsOfBackup(app, path);
        // With no other school found the file is called possibly defective and the reason is
        // added; otherwise the schools it belongs to are named.
        const QString finding =
            others.isEmpty()
                ? QString(u"Die Sicherungsdatei ist möglicherweise defekt." + app.LineBreak + u"Datei: " + path
                          + app.LineBreak + u"Sie enthält keine erkennbaren Daten. " + defect)
                : QString(u"Die Sicherungsdatei enthält die Daten der Schule " + others.join(u", ")
                          + u", nicht die der aktuellen Schule " + app.school.CurrentSchoolNumber + u'.');
        app.ui.show({finding + app.LineBreak + u"Bitte wählen Sie eine andere Sicherung.",
                     QStringLiteral("Datensicherung einlesen"), platform::ui::Icon::Critical,
                     platform::ui::Buttons::Ok, 0, {}});
        return std::nullopt;
    }
    return path;
}

void RestoreBackupDatabase(core::App& app, const std::function<void(const QString& backupPath)>& showRestoreWindow)
{
    // Without a chosen backup, or without a window to show it in, nothing happens.
    if (const std::optional<QString> backup = ChooseBackupToRestore(app); backup && showRestoreWindow)
        showRestoreWindow(*backup);
}

// The test is whether the query on Satz20 can be opened, not whether it finds rows: an empty log
// counts as a log. A backup that cannot be opened counts as having none.
bool BackupHasImportLog(core::App& app, const QString& backupPath)
{
    auto backup = Database::open(backupPath, backupOptions(app));
    if (!backup.ok())
        return false;
    return backup.value()
        ->openRecordset(QStringLiteral("SELECT * FROM Satz20 WHERE zSNR = ?"), {app.school.CurrentSchoolNumber})
        .ok();
}

// Tells the user about a failure itself, so the caller can ignore the returned error without the
// failure going unnoticed.
Status AddSatz90Row(core::App& app)
{
    const auto added =
        app.db.SurveyDb->execute(QStringLiteral("INSERT INTO Satz90 (zSNR) VALUES (?)"), {app.school.CurrentSchoolNumber});
    if (added.ok())
        return {};
    app.ui.show({QStringLiteral("Fehler beim Anlegen des Datensatzes für die Teilnehmer/ -innen an Deutschfördergruppen"),
                 QStringLiteral("Achtung"), platform::ui::Icon::Warning, platform::ui::Buttons::Ok, 0, {}});
    return added.error();
}

// Links child rows to their parents again, which is needed after rows got new ids on copying. The
// first failure ends it; the class step reports no status.
Status RelinkRestoredRecords(core::App& app)
{
    if (Status s = core::RelinkScd012ChildRecords(app); !s.ok())
        return s;
    if (Status s = core::RelinkTeacherChildRecords(app); !s.ok())
        return s;
    core::RelinkClassChildRecords(app);
    return {};
}

// True whenever there is nothing to compare with: no administration database, no date for the
// school, or one that cannot be read. A missing date thus never keeps data out.
bool BackupIsNewerThanDefaultData(core::App& app, const QString& backupPath)
{
    if (!app.db.AdminDb)
        return true;
    const auto read =
        app.db.AdminDb->scalar(QStringLiteral("SELECT vDatum FROM Vorgabe WHERE zSNR = ?"), {app.school.CurrentSchoolNumber});
    if (!read.ok() || platform::db::isNull(read.value()))
        return true;
    const std::optional<QDateTime> readAt = platform::db::toDateTime(read.value());
    if (!readAt || !readAt->isValid())
        return true;
    // A copied backup keeps the time it recorded; only a backup without it
    // is judged by its file.
    const std::optional<QDateTime> made = BackupCreationTime(app, backupPath);
    const QDateTime madeAt = made ? *made : QFileInfo(backupPath).lastModified();
    // Strictly newer: a backup made at the very moment the default data were read counts as older.
    return madeAt > *readAt;
}

// Runs one restore from the ticked boxes to the final message. Each outcome has its own way out,
// and the status line and the busy display are reset on all of them.
RestoreOutcome RunRestore(core::App& app, RestoreServices& services, const QString& backupPath, const RestoreBoxes& boxes)
{
    core::SetStatusText(app.ui, QStringLiteral("Sicherung wird eingelesen..."), true);
    core::BeginBusy(app.ui);
    const auto ready = [&] {
        core::SetStatusText(app.ui, QStringLiteral("Bereit"));
        core::EndBusy(app.ui);
    };
    if (!AnyRestoreBoxTicked(boxes)) {
        app.ui.show({QStringLiteral("Bitte wählen Sie die Daten, die Sie einlesen möchten oder 'Abbrechen'"), kWindowTitle,
                     platform::ui::Icon::None, platform::ui::Buttons::Ok, 0, {}});
        ready();
        return RestoreOutcome::NothingChosen;
    }
    const bool OverallDataWasOpen = services.windows.IsFormLoaded(kOverview);
    // Closed before the connection is exchanged, so the window does not hold on to rows that are
    // about to be replaced.
    if (OverallDataWasOpen)
        services.windows.UnloadForm(kOverview);

    // Declared outside the success branch, so its destructor also cleans up when begin fails
    // partway.
    Restorer restorer(app, services, backupPath);
    bool endedEarly = false;
    Status done = restorer.begin();
    if (done.ok()) {
        RestoreRun run(app, services, restorer);
        done = boxes[kRestoreAll] ? run.full() : run.byBoxes(boxes, &endedEarly);
        // Satz01 is taken last, and not at all when the run ended early at the leavers; the
        // school's master record then stays as it is.
        if (done.ok() && !endedEarly)
            done = restorer.importiereSicherungSatz(QStringLiteral("Satz01"));
        // Children follow their renumbered parents also when the restore
        // ends early after the leavers.
        if (done.ok())
            done = RelinkRestoredRecords(app);
        // A failed step is undone at once and not left to the destructor, so that the message and
        // the overview below already find the program on KVQPC.MDB.
        if (done.ok())
            done = restorer.commit();
        else
            restorer.abandon();
    }
    if (!done.ok()) {
        ready();
        app.ui.show({u"Die Sicherung konnte nicht eingelesen werden: " + done.error().description + app.LineBreak
                         + u"Die Daten in KVQPC.MDB sind unverändert.",
                     kWindowTitle, platform::ui::Icon::Critical, platform::ui::Buttons::Ok, 0, {}});
        showOverviewAgain(services, OverallDataWasOpen);
        return RestoreOutcome::Failed;
    }
    // What was restored before the refusal is already committed. The gate has told the user why,
    // so no further message follows, and the master data need no reloading because Satz01 was not
    // replaced.
    if (endedEarly) {
        ready();
        showOverviewAgain(services, OverallDataWasOpen);
        return RestoreOutcome::EndedEarly;
    }

    // The school's context from the restored row; a failure is shown by it.
    if (services.loadSchoolMasterData)
        services.loadSchoolMasterData();
    core::SetMainCaption(app);
    ready();
    app.ui.show({QStringLiteral("Sicherungsdaten eingelesen."), kWindowTitle, platform::ui::Icon::Information,
                 platform::ui::Buttons::Ok, 0, {}});
    // The option follows the restored row and not the setting from before: "01" in B01Model
    // switches the minute model on, while any other value or a failed read switches it off. The
    // tick in the menu is kept in step where there is one.
    const auto model = app.db.SurveyDb->scalar(QStringLiteral("SELECT B01Model FROM Satz01 WHERE zSNR = ?"),
                                               {app.school.CurrentSchoolNumber});
    const bool minutes = model.ok() && platform::db::toText(model.value()) == u"01";
    app.options.MinuteModel = minutes;
    if (app.setMinuteModelTick)
        app.setMinuteModelTick(minutes);
    // Shown after the options are set, so the window opens on the restored state.
    showOverviewAgain(services, OverallDataWasOpen);
    ready();
    return RestoreOutcome::Restored;
}

}  // namespace maintenance

#include "maintenance/Backup.h"

#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/setup/DatabaseLocks.h"
#include "core/setup/SetupState.h"
#include "platform/db/Database.h"
#include "platform/db/Faults.h"
#include "support/InstalledSchool.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::InstalledSchool;

namespace {

TEST(BackupNameTest, TheDaysBackupsAreNumberedPerKind)
{
    EXPECT_EQ(maintenance::BackupFileName(QDate(2023, 10, 5), 1, u"auto"_s), u"20231005_1_AUTOSICHERUNG.MDB"_s);
    EXPECT_EQ(maintenance::BackupFileName(QDate(2023, 10, 5), 12, QString()), u"20231005_12_SICHERUNG.MDB"_s);
}

class BackupTest : public ::testing::Test {
protected:
    QStringList backups() const
    {
        return QDir(maintenance::BackupFolder(s.app)).entryList(QDir::Files, QDir::Name);
    }

    InstalledSchool s;
};

TEST_F(BackupTest, AnAutomaticBackupHoldsTheSchoolsSurveyTablesAndSaysNothing)
{
    s.survey(u"INSERT INTO Satz61 (zSNR, L61LEHK, L61PS) VALUES ('100001', 'ABC', 2)"_s);
    s.survey(u"INSERT INTO Satz61 (zSNR, L61LEHK, L61PS) VALUES ('100002', 'XYZ', 3)"_s);

    const auto first = maintenance::BackupDatabase(s.app, u"auto"_s);
    ASSERT_TRUE(first.ok()) << first.error().description.toStdString();
    const auto second = maintenance::BackupDatabase(s.app, u"auto"_s);
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(backups(), (QStringList{u"20230502_1_AUTOSICHERUNG.MDB"_s, u"20230502_2_AUTOSICHERUNG.MDB"_s}));
    EXPECT_TRUE(s.ui.messages.isEmpty());

    const QString password = s.app.settings.DatabasePassword;
    auto copy = platform::db::Database::open(first.value(), {false, password.isEmpty() ? QString() : u"; pwd=" + password});
    ASSERT_TRUE(copy.ok()) << copy.error().description.toStdString();
    EXPECT_EQ(copy.value()->countRows(u"SELECT * FROM Satz61 WHERE L61LEHK = 'ABC'"_s).value(), 1);
    EXPECT_EQ(copy.value()->countRows(u"SELECT * FROM Satz61 WHERE zSNR <> '100001'"_s).value(), 0);
    // Only the survey tables: no links, no administration tables.
    for (const QString& table : copy.value()->tableNames())
        EXPECT_TRUE(table.startsWith(u"Satz", Qt::CaseInsensitive)) << table.toStdString();
}

TEST_F(BackupTest, AFolderThatCannotBeMadeStopsTheBackupWithTheReason)
{
    // A file where the backup folder belongs.
    s.writeFile(u"blocked/sicherungen"_s, "no folder");
    s.app.paths.DefaultDataDir = s.path(u"blocked/"_s);
    const auto result = maintenance::BackupDatabase(s.app, u"auto"_s);
    EXPECT_FALSE(result.ok());
    ASSERT_EQ(s.ui.messages.size(), 1);
    EXPECT_TRUE(s.ui.lastMessage().text.startsWith(u"Verzeichnis '" + maintenance::BackupFolder(s.app)
                                                   + u"' konnte nicht angelegt werden. Fehler: 75; "))
        << s.ui.lastMessage().text.toStdString();
    EXPECT_EQ(s.ui.lastMessage().title, u"Achtung"_s);
}

TEST_F(BackupTest, TooLittleSpaceStopsTheBackupExceptOnATerminalServer)
{
    // A survey database larger than the space left (a sparse file: it
    // takes no room itself).
    const double free = core::FreeDiskSpace(s.app.paths.DefaultDataDir, false);
    ASSERT_GE(free, 0);
    QFile big(s.path(u"gross/KVQPC.MDB"_s));
    QDir().mkpath(s.path(u"gross"_s));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    if (!big.resize(static_cast<qint64>((free + 1024.0) * 1048576.0)))
        GTEST_SKIP() << "this file system keeps no sparse file of that size";
    big.close();
    s.app.paths.SurveyDbPath = big.fileName();

    EXPECT_FALSE(maintenance::BackupDatabase(s.app, u"auto"_s).ok());
    ASSERT_EQ(s.ui.messages.size(), 1);
    EXPECT_TRUE(s.ui.lastMessage().text.startsWith(u"Nicht genügend Speicherplatz auf dem Laufwerk "));
    EXPECT_TRUE(s.ui.lastMessage().text.endsWith(u"Sicherung wird abgebrochen."));
    EXPECT_TRUE(backups().isEmpty());

    s.app.TerminalServerMode = true;
    EXPECT_TRUE(maintenance::BackupDatabase(s.app, u"auto"_s).ok());
    EXPECT_EQ(backups().size(), 1);
}

// The disk of the backup folder fills up after a number of writes there
// (0: at the first); other files are written as ever.
class FullBackupDisk {
public:
    explicit FullBackupDisk(int writesLeft)
    {
        platform::db::faults::setHook([writesLeft](platform::db::faults::Operation op, const QString& path) mutable {
            if (op != platform::db::faults::Operation::Write || !path.contains(u"/sicherungen/"))
                return SQLITE_OK;
            return writesLeft-- > 0 ? SQLITE_OK : SQLITE_FULL;
        });
    }
    ~FullBackupDisk() { platform::db::faults::setHook({}); }
    FullBackupDisk(const FullBackupDisk&) = delete;
    FullBackupDisk& operator=(const FullBackupDisk&) = delete;
};

TEST_F(BackupTest, ABackupOnAFullDiskFailsLoudlyAndLeavesNoFile)
{
    for (int i = 0; i < 40; ++i)
        s.survey(u"INSERT INTO Satz61 (zSNR, L61LEHK, L61LNAM) VALUES ('100001', ?, ?)"_s,
                 {QString::number(i), QString(25, u'n')});
    // The disk is full at once, after the file's first pages (the tables
    // are made), or only for the rows.
    for (const int writesLeft : {0, 2, 8}) {
        SCOPED_TRACE(writesLeft);
        s.ui.messages.clear();
        {
            FullBackupDisk full(writesLeft);
            const auto result = maintenance::BackupDatabase(s.app, u"auto"_s);
            ASSERT_FALSE(result.ok());
            EXPECT_EQ(result.error().number, 3026);
        }
        ASSERT_EQ(s.ui.messages.size(), 1);
        // The table that could not be made is named where it was one.
        const QString text = s.ui.lastMessage().text;
        EXPECT_TRUE(text.startsWith(u"Fehler beim Sichern der Datenbank: "_s)) << text.toStdString();
        EXPECT_TRUE(text.endsWith(u"Nicht genügend Speicherplatz auf dem Datenträger."_s)) << text.toStdString();
        EXPECT_EQ(s.ui.lastMessage().title, u"Datensicherung"_s);
        EXPECT_TRUE(backups().isEmpty()) << backups().join(u' ').toStdString();
        // Nor is its unfinished hidden file left, whichever step failed.
        const QStringList hidden = QDir(maintenance::BackupFolder(s.app)).entryList(QDir::Files | QDir::Hidden);
        EXPECT_TRUE(hidden.isEmpty()) << hidden.join(u' ').toStdString();
    }
    // With room again the next backup is whole and takes the first name.
    const auto result = maintenance::BackupDatabase(s.app, u"auto"_s);
    ASSERT_TRUE(result.ok()) << result.error().description.toStdString();
    EXPECT_EQ(backups(), QStringList{u"20230502_1_AUTOSICHERUNG.MDB"_s});
}

TEST_F(BackupTest, ABackupThatMissesRowsTheSurveyDatabaseHoldsFailsAndLeavesNoFile)
{
    s.survey(u"INSERT INTO Satz61 (zSNR, L61LEHK) VALUES ('100001', 'ABC')"_s);
    // A row the program's connection holds but has not committed is counted
    // there and missing from the file the copy reads: the copy is short by
    // one row, and only the comparison of the counts can tell.
    platform::db::Database& survey = *s.app.db.SurveyDb;
    ASSERT_TRUE(survey.beginTransaction().ok());
    ASSERT_TRUE(survey.execute(u"INSERT INTO Satz61 (zSNR, L61LEHK) VALUES ('100001', 'XYZ')"_s).ok());

    const auto result = maintenance::BackupDatabase(s.app, u"auto"_s);
    ASSERT_TRUE(survey.rollback().ok());
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().number, 3021);
    ASSERT_EQ(s.ui.messages.size(), 1);
    EXPECT_EQ(s.ui.lastMessage().text,
              u"Fehler beim Sichern der Datenbank: In der Tabelle Satz61 wurden 1 von 2 Zeilen gesichert."_s);
    EXPECT_TRUE(backups().isEmpty()) << backups().join(u' ').toStdString();
}

TEST_F(BackupTest, EveryValueTheSurveyDatabaseHoldsIsCopiedAsItIs)
{
    // An over-long class key and a text in a number field, as an older
    // program or a damaged import may have left them.
    s.survey(u"INSERT INTO Satz82 (zSNR, K82KLAKX) VALUES ('100001', '05a')"_s);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(s.app.paths.SurveyDbPath.toUtf8().constData(), &raw), SQLITE_OK);
    const QByteArray longKey(300, 'k');
    const QByteArray update = QByteArray("UPDATE Satz82 SET K82KLAKX = '") + longKey + "', K82S = 'viele'";
    ASSERT_EQ(sqlite3_exec(raw, update.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);

    const auto result = maintenance::BackupDatabase(s.app, u"auto"_s);
    ASSERT_TRUE(result.ok()) << result.error().description.toStdString();
    EXPECT_TRUE(s.ui.messages.isEmpty());
    const QString password = s.app.settings.DatabasePassword;
    auto copy = platform::db::Database::open(result.value(), {false, password.isEmpty() ? QString() : u"; pwd=" + password});
    ASSERT_TRUE(copy.ok());
    EXPECT_EQ(copy.value()->scalar(u"SELECT K82KLAKX FROM Satz82"_s).value().toString(), QString::fromLatin1(longKey));
    EXPECT_EQ(copy.value()->scalar(u"SELECT K82S FROM Satz82"_s).value().toString(), u"viele"_s);
}

TEST_F(BackupTest, ABackupHasTheRightsOfTheSurveyDatabase)
{
    using P = QFileDevice;
    const auto rwOwner = P::ReadOwner | P::WriteOwner;
    const mode_t previous = ::umask(022);
    for (const QFileDevice::Permissions source : {QFileDevice::Permissions(rwOwner), rwOwner | P::ReadGroup | P::WriteGroup}) {
        ASSERT_TRUE(QFile::setPermissions(s.app.paths.SurveyDbPath, source));
        const auto result = maintenance::BackupDatabase(s.app, u"auto"_s);
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(QFile::permissions(result.value()) & ~(P::ReadUser | P::WriteUser | P::ExeUser), source);
        EXPECT_EQ(QFile::permissions(maintenance::BackupFolder(s.app)) & (P::ReadOther | P::ExeOther | P::WriteOther),
                  QFileDevice::Permissions());
    }
    ::umask(previous);
}

// A manual backup into a folder the user chooses; the user's folder keeps
// its case.
class ManualBackupTest : public BackupTest {
protected:
    void SetUp() override { s.survey(u"INSERT INTO Satz01 (zSNR) VALUES ('100001')"_s); }

    QString target(const QString& name) const
    {
        QDir().mkpath(s.path(u"Ablage/Mein Ordner"_s));
        return s.path(u"Ablage/Mein Ordner/"_s + name);
    }
};

TEST_F(ManualBackupTest, TheSaveDialogProposesTheDaysFirstFreeNameAndTheBackupIsReported)
{
    ASSERT_TRUE(maintenance::BackupDatabase(s.app, u"auto"_s).ok());
    const QString chosen = target(u"Kopie.mdb"_s);
    s.ui.queueFile(chosen);
    const auto result = maintenance::BackupDatabase(s.app, QString());
    ASSERT_TRUE(result.ok()) << result.error().description.toStdString();
    EXPECT_EQ(result.value(), chosen);

    ASSERT_EQ(s.ui.fileDialogs.size(), 1);
    const auto& dialog = s.ui.fileDialogs.first();
    EXPECT_EQ(dialog.mode, platform::ui::FileDialogMode::Save);
    EXPECT_EQ(dialog.title, u"Sichern nach..."_s);
    EXPECT_EQ(dialog.filter, u"Alle Dateien|*.*"_s);
    // Automatic and manual backups are numbered apart.
    EXPECT_EQ(dialog.fileName, u"20230502_1_SICHERUNG.MDB"_s);
    EXPECT_EQ(QDir(dialog.initDir).canonicalPath(), QDir(maintenance::BackupFolder(s.app)).canonicalPath());

    ASSERT_EQ(s.ui.messages.size(), 1);
    EXPECT_EQ(s.ui.lastMessage().text, u"Daten nach "_s + chosen + u" gesichert."_s);
    EXPECT_EQ(s.ui.lastMessage().title, u"Daten sichern"_s);
    EXPECT_TRUE(maintenance::IsRecognisableBackup(s.app, chosen));
    // Nothing is left beside it.
    EXPECT_EQ(QDir(s.path(u"Ablage/Mein Ordner"_s)).entryList(QDir::Files | QDir::Hidden), QStringList{u"Kopie.mdb"_s});
    // It knows when it was made.
    EXPECT_EQ(maintenance::BackupCreationTime(s.app, chosen), s.app.now());
}

TEST_F(ManualBackupTest, ACancelOrAnEmptyNameEndsSilently)
{
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel);
        s.ui.messages.clear();
        if (cancel)
            s.ui.queueCancel();
        else
            s.ui.queueFile(QString());
        const auto result = maintenance::BackupDatabase(s.app, QString());
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(s.ui.messages.isEmpty());
        EXPECT_TRUE(backups().isEmpty());
    }
}

TEST_F(ManualBackupTest, AnExistingFileIsReplacedOnlyAfterYes)
{
    s.survey(u"INSERT INTO Satz61 (zSNR, L61LEHK) VALUES ('100001', 'ABC')"_s);
    const QString chosen = target(u"Alt.MDB"_s);
    {
        QFile old(chosen);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    s.ui.queueFile(chosen);
    s.ui.queueAnswer(platform::ui::Answer::No);
    EXPECT_FALSE(maintenance::BackupDatabase(s.app, QString()).ok());
    ASSERT_EQ(s.ui.messages.size(), 1);
    EXPECT_EQ(s.ui.lastMessage().text,
              u"Es existiert bereits eine Sicherung mit dem Namen Alt.MDB. Soll die Sicherung überschrieben werden?"_s);
    EXPECT_EQ(s.ui.lastMessage().buttons, platform::ui::Buttons::YesNo);
    {
        QFile old(chosen);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("old contents"));
    }

    s.ui.queueFile(chosen);
    s.ui.queueAnswer(platform::ui::Answer::Yes);
    ASSERT_TRUE(maintenance::BackupDatabase(s.app, QString()).ok());
    EXPECT_TRUE(maintenance::IsRecognisableBackup(s.app, chosen));
    EXPECT_EQ(s.ui.lastMessage().text, u"Daten nach "_s + chosen + u" gesichert."_s);
}

TEST_F(ManualBackupTest, AFailedManualBackupKeepsTheFileItWasToReplace)
{
    const QString chosen = target(u"Alt.MDB"_s);
    {
        QFile old(chosen);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    s.ui.queueFile(chosen);
    s.ui.queueAnswer(platform::ui::Answer::Yes);
    {
        platform::db::faults::setHook([](platform::db::faults::Operation op, const QString& path) {
            return op == platform::db::faults::Operation::Write && path.contains(u"Mein Ordner") ? SQLITE_FULL : SQLITE_OK;
        });
        EXPECT_FALSE(maintenance::BackupDatabase(s.app, QString()).ok());
        platform::db::faults::setHook({});
    }
    EXPECT_TRUE(s.ui.lastMessage().text.startsWith(u"Fehler beim Sichern der Datenbank: "_s));
    QFile old(chosen);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old contents"));
    EXPECT_EQ(QDir(s.path(u"Ablage/Mein Ordner"_s)).entryList(QDir::Files | QDir::Hidden), QStringList{u"Alt.MDB"_s});
}

TEST_F(ManualBackupTest, ASchoolWithoutItsMainRecordGetsTheDefectMessage)
{
    s.survey(u"DELETE FROM Satz01 WHERE zSNR = '100001'"_s);
    const QString chosen = target(u"Leer.mdb"_s);
    s.ui.queueFile(chosen);
    ASSERT_TRUE(maintenance::BackupDatabase(s.app, QString()).ok());
    ASSERT_EQ(s.ui.messages.size(), 1);
    EXPECT_EQ(s.ui.lastMessage().text, u"Die Sicherungsdatei ist möglicherweise defekt. Sie enthält keine erkennbaren "
                                       u"Daten. Bitte starten Sie die Sicherung erneut."_s);
    EXPECT_EQ(s.ui.lastMessage().title, u"Datensicherung einlesen"_s);
    EXPECT_EQ(s.ui.lastMessage().icon, platform::ui::Icon::Critical);
}

// No file of the installation is ever a backup's target, however it is
// named: by its own path, in another case, through a link to it or to its
// folder, as a hard link, as a journal of a database not yet there, or as
// the lock a running program holds on a database. The refusal names the
// file and comes before the question whether it is to be overwritten; the
// file keeps every byte.
TEST_F(ManualBackupTest, NoFileOfTheInstallationIsABackupsTarget)
{
    // Another program runs on the survey database and the key tables.
    const QString surveyLock = core::DatabaseLockPath(s.app.paths.SurveyDbPath);
    const QString tablesLock = core::DatabaseLockPath(s.app.paths.KeyTablesDbPath);
    QLockFile runningSurvey(surveyLock);
    QLockFile runningTables(tablesLock);
    ASSERT_TRUE(runningSurvey.tryLock(0));
    ASSERT_TRUE(runningTables.tryLock(0));
    const QString work = s.app.paths.WorkDir;
    const QString prqpl = s.app.paths.ProgramDir + u"PRQPL32.INI"_s;
    if (!QFileInfo::exists(prqpl))
        s.writeFile(u"PRQPL32.INI"_s, "[Erhebung]\r\n");
    if (!QFileInfo::exists(s.app.paths.MainIniPath))
        s.writeFile(u"KVQPC32/KVQ/KVQPC32.INI"_s, "[KVQPC]\r\n");
    QDir().mkpath(s.path(u"Ablage"_s));
    ASSERT_TRUE(QFile::link(s.app.paths.SurveyDbPath, s.path(u"Ablage/verweis.mdb"_s)));
    ASSERT_TRUE(QFile::link(QDir::cleanPath(work), s.path(u"Ablage/daten"_s)));
    ASSERT_EQ(::link(QFile::encodeName(s.app.paths.AdminDbPath).constData(),
                     QFile::encodeName(s.path(u"Ablage/zweiter_name.mdb"_s)).constData()),
              0);
    struct Case {
        QString chosen;
        QString named;  // the installation file the refusal names
        bool journal;   // changes with every read: not compared by its bytes
    };
    const QList<Case> cases{
        {s.app.paths.SurveyDbPath, s.app.paths.SurveyDbPath, false},
        {s.app.paths.AdminDbPath, s.app.paths.AdminDbPath, false},
        {s.app.paths.KeyTablesDbPath, s.app.paths.KeyTablesDbPath, false},
        {s.app.paths.SchoolDirectoryDbPath, s.app.paths.SchoolDirectoryDbPath, false},
        {s.app.paths.MainIniPath, s.app.paths.MainIniPath, false},
        {prqpl, prqpl, false},
        {work + u"kvqpc.mdb"_s, s.app.paths.SurveyDbPath, false},
        {work + u"KVQPC.MDB-wal"_s, s.app.paths.SurveyDbPath + u"-wal"_s, true},
        {work + u"kvqvw.mdb-SHM"_s, s.app.paths.AdminDbPath + u"-shm"_s, true},
        {s.app.paths.KeyTablesDbPath + u"-journal"_s, s.app.paths.KeyTablesDbPath + u"-journal"_s, true},
        {s.path(u"Ablage/verweis.mdb"_s), s.app.paths.SurveyDbPath, false},
        {s.path(u"Ablage/daten/../daten/KvqPc.Mdb"_s), s.app.paths.SurveyDbPath, false},
        {s.path(u"Ablage/zweiter_name.mdb"_s), s.app.paths.AdminDbPath, false},
        {surveyLock, surveyLock, false},
        {tablesLock, tablesLock, false},
        {work + u"kvqvw.mdb.LOCK"_s, core::DatabaseLockPath(s.app.paths.AdminDbPath), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        s.ui.messages.clear();
        QByteArray before;
        if (!c.journal && QFileInfo::exists(c.named)) {
            QFile f(c.named);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            before = f.readAll();
        }
        s.ui.queueFile(c.chosen);
        const auto result = maintenance::BackupDatabase(s.app, QString());
        EXPECT_FALSE(result.ok());
        ASSERT_EQ(s.ui.messages.size(), 1) << "asked whether to overwrite it, or said nothing";
        EXPECT_EQ(s.ui.lastMessage().text,
                  u"Die Datei "_s + c.named
                      + u" gehört zur Installation des Programms und kann nicht überschrieben werden. Bitte wählen Sie "
                        u"einen anderen Namen oder ein anderes Verzeichnis."_s);
        EXPECT_EQ(s.ui.lastMessage().buttons, platform::ui::Buttons::Ok);
        if (!before.isEmpty()) {
            QFile f(c.named);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), before);
        }
    }
    // The survey database is the school's still, and a file beside the
    // installation's, named like a backup, is written.
    EXPECT_EQ(s.surveyCount(u"Satz01"_s, u"100001"_s), 1);
    s.ui.messages.clear();
    s.ui.queueFile(work + u"KVQPC_Kopie.MDB"_s);
    EXPECT_TRUE(maintenance::BackupDatabase(s.app, QString()).ok());
    EXPECT_EQ(s.ui.lastMessage().text, u"Daten nach "_s + work + u"KVQPC_Kopie.MDB gesichert."_s);
}

// No working file of the program is a backup's target either: the program
// writes and removes those files by itself (the next start, the next
// reading, the next backup into the folder), which would delete the backup
// without a word. The refusal names the file; a file of a like name where
// the program keeps no working file is written.
TEST_F(ManualBackupTest, NoWorkingFileOfTheProgramIsABackupsTarget)
{
    ASSERT_TRUE(core::MakeWorkingCopiesFolder(s.app));
    const QString working = QDir::cleanPath(core::WorkingCopiesFolder(s.app));
    const QString data = QDir::cleanPath(s.app.paths.DefaultDataDir);
    const QString work = QDir::cleanPath(s.app.paths.WorkDir);
    QDir().mkpath(s.path(u"Ablage"_s));
    struct Case {
        QString chosen;
        QString named;  // the file the refusal names; empty: written
    };
    const QList<Case> cases{
        {working + u"/Sicherungen-in-Arbeit.txt"_s, working + u"/Sicherungen-in-Arbeit.txt"_s},
        {working + u"/Sicherung.mdb"_s, working + u"/Sicherung.mdb"_s},
        {working + u"/abteilung.AB$"_s, working + u"/abteilung.AB$"_s},
        {data + u"/schueler.$$$"_s, data + u"/schueler.$$$"_s},
        {work + u"/abteilungsdaten-kopien.TXT"_s, work + u"/Abteilungsdaten-Kopien.txt"_s},
        {s.path(u"Ablage/.Sicherung.mdb.teil"_s), s.path(u"Ablage/.Sicherung.mdb.teil"_s)},
        // Like names elsewhere are the user's own.
        {s.path(u"Ablage/abteilung.AB$"_s), {}},
        {s.path(u"Ablage/schueler.$$$"_s), {}},
        {s.path(u"Ablage/Abteilungsdaten-Kopien.txt"_s), {}},
        {s.path(u"Ablage/Sicherung.teil"_s), {}},
        {data + u"/Sicherung.mdb"_s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        s.ui.messages.clear();
        s.ui.queueFile(c.chosen);
        const auto result = maintenance::BackupDatabase(s.app, QString());
        ASSERT_EQ(s.ui.messages.size(), 1);
        if (c.named.isEmpty()) {
            ASSERT_TRUE(result.ok()) << result.error().description.toStdString();
            EXPECT_EQ(s.ui.lastMessage().text, u"Daten nach "_s + c.chosen + u" gesichert."_s);
            EXPECT_TRUE(maintenance::IsRecognisableBackup(s.app, c.chosen));
            continue;
        }
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(s.ui.lastMessage().text,
                  u"Die Datei "_s + c.named
                      + u" gehört zur Installation des Programms und kann nicht überschrieben werden. Bitte wählen Sie "
                        u"einen anderen Namen oder ein anderes Verzeichnis."_s);
        EXPECT_FALSE(QFileInfo::exists(c.chosen));
    }
}

// A manual backup killed midway in a folder of the user's choice (a stick,
// a share) leaves its unfinished hidden file with its journals there; the
// next start takes them away, and only them, once this program holds the
// survey database. A stick taken away meanwhile is cleared at a later start.
// A backup that ends leaves nothing but itself.
TEST_F(ManualBackupTest, AManualBackupKilledMidwayLeavesNothingOnceTheNextStartHasRun)
{
    const QString stick = s.path(u"Stick"_s);
    const QString working = core::WorkingCopiesFolder(s.app);
    ASSERT_TRUE(QDir().mkpath(stick));
    s.writeFile(u"Stick/notiz.teil"_s, "Notiz");
    // The files of both folders, each time one more is there: the disk as
    // a kill at that moment leaves it.
    using Files = QMap<QString, QByteArray>;
    const auto filesIn = [](const QString& folder) {
        Files files;
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                files.insert(dir.filePath(name), f.readAll());
        }
        return files;
    };
    Files left;
    platform::db::faults::setHook([&](platform::db::faults::Operation, const QString& path) {
        if (path.startsWith(stick)) {
            Files now = filesIn(stick);
            now.insert(filesIn(working));
            if (now.size() > left.size())
                left = now;
        }
        return 0;
    });
    s.ui.queueFile(stick + u"/Sicherung.mdb"_s);
    const auto made = maintenance::BackupDatabase(s.app, QString());
    platform::db::faults::setHook({});
    ASSERT_TRUE(made.ok()) << made.error().description.toStdString();
    EXPECT_EQ(QDir(stick).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{u"Sicherung.mdb"_s, u"notiz.teil"_s}));
    EXPECT_TRUE(filesIn(working).isEmpty()) << "the backup left its note";

    // What the kill left: the hidden file and its journals in the stick.
    QStringList hidden;
    for (auto it = left.cbegin(); it != left.cend(); ++it)
        if (it.key().startsWith(stick + u"/.Sicherung.mdb.teil"_s))
            hidden.append(QFileInfo(it.key()).fileName());
    ASSERT_TRUE(hidden.contains(u".Sicherung.mdb.teil"_s)) << hidden.join(u' ').toStdString();
    ASSERT_TRUE(hidden.contains(u".Sicherung.mdb.teil-wal"_s)) << hidden.join(u' ').toStdString();
    const auto killed = [&] {
        QFile::remove(stick + u"/Sicherung.mdb"_s);
        for (auto it = left.cbegin(); it != left.cend(); ++it) {
            QDir().mkpath(QFileInfo(it.key()).absolutePath());
            QFile f(it.key());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << it.key().toStdString();
            f.write(it.value());
        }
    };
    const auto holdTheSurveyDatabase = [&] {
        s.app.setup.Locks = std::make_unique<core::DatabaseFileLocks>();
        ASSERT_EQ(s.app.setup.Locks->Lock({s.app.paths.SurveyDbPath}), QStringList{s.app.paths.SurveyDbPath});
    };

    killed();
    // Another program holds the survey database: the file may be its backup's.
    maintenance::RemoveLeftBackupParts(s.app);
    EXPECT_EQ(QDir(stick).entryList(QDir::Files | QDir::Hidden).size(), hidden.size() + 1);

    // The stick is away at the next start, back at the one after.
    holdTheSurveyDatabase();
    ASSERT_TRUE(QDir().rename(stick, stick + u"-weg"_s));
    maintenance::RemoveLeftBackupParts(s.app);
    ASSERT_TRUE(QDir().rename(stick + u"-weg"_s, stick));
    EXPECT_EQ(QDir(stick).entryList(QDir::Files | QDir::Hidden).size(), hidden.size() + 1);
    maintenance::RemoveLeftBackupParts(s.app);
    s.app.setup.Locks.reset();
    EXPECT_EQ(QDir(stick).entryList(QDir::Files | QDir::Hidden), QStringList{u"notiz.teil"_s});
    EXPECT_TRUE(filesIn(working).isEmpty());
}

// A backup killed midway leaves its unfinished file with its journals; the
// next backup in that folder takes them away, and only them.
TEST_F(BackupTest, ABackupClearsWhatAKilledBackupLeftInItsFolder)
{
    const QString folder = maintenance::BackupFolder(s.app);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& name : {u".20230501_1_AUTOSICHERUNG.MDB.teil"_s, u".20230501_1_AUTOSICHERUNG.MDB.teil-wal"_s,
                                u".20230501_1_AUTOSICHERUNG.MDB.teil-shm"_s, u"notiz.teil"_s})
    {
        QFile file(folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("left");
    }
    const auto made = maintenance::BackupDatabase(s.app, u"auto"_s);
    ASSERT_TRUE(made.ok()) << made.error().description.toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{u"20230502_1_AUTOSICHERUNG.MDB"_s, u"notiz.teil"_s}));
}

TEST_F(BackupTest, OnlyABackupOfTheSchoolIsRecognised)
{
    s.survey(u"INSERT INTO Satz01 (zSNR) VALUES ('100001')"_s);
    const auto made = maintenance::BackupDatabase(s.app, u"auto"_s);
    ASSERT_TRUE(made.ok());
    EXPECT_TRUE(maintenance::IsRecognisableBackup(s.app, made.value()));
    // Another school, a file that is no database, no file.
    const QString school = s.app.school.CurrentSchoolNumber;
    s.app.school.CurrentSchoolNumber = u"999999"_s;
    EXPECT_FALSE(maintenance::IsRecognisableBackup(s.app, made.value()));
    s.app.school.CurrentSchoolNumber = school;
    s.writeFile(u"kein.mdb"_s, "just text");
    EXPECT_FALSE(maintenance::IsRecognisableBackup(s.app, s.path(u"kein.mdb"_s)));
    EXPECT_FALSE(maintenance::IsRecognisableBackup(s.app, s.path(u"fehlt.mdb"_s)));
}

}  // namespace

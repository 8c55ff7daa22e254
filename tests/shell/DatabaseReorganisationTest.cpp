/*
 * Tests the compaction of database files on two levels. The first group calls
 * core::CompactDatabaseFile directly on files built by makeGrownDatabase and judges it by row
 * counts, file sizes, contents and the names left in the folder. The second group runs the
 * reorganise command against the program's own open databases: a test queues the answers to the
 * file dialogs, source first and target second, runs the command, and then reads the recorded
 * messages, status texts, window calls and database handles. The answers must be queued before the
 * command runs, because it asks for them while running.
 */
#include "ShellFixture.h"

#include "core/database/Links.h"
#include "maintenance/DatabaseReorganisation.h"
#include "platform/db/Database.h"
#include "shell/ExtrasOptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::db::Database;
using shell_testing::ShellFixture;

namespace {

// A database file of rows 1 to 2000 of which all but the last hundred were
// deleted again: compaction gives the space back.
void makeGrownDatabase(const QString& path, int kept = 100)
{
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // and will report further failures of its own.
    auto db = Database::create(path);
    ASSERT_TRUE(db.ok());
    using namespace platform::db;
    ASSERT_TRUE(db.value()
                    ->createTable(TableDef{u"Zahlen"_s,
                                           {FieldDef{u"Nr"_s, FieldType::Long}, FieldDef{u"Text"_s, FieldType::Text, 200}},
                                           {}})
                    .ok());
    {
        // All 2000 inserts share one transaction. The inner block ends the transaction object's
        // life before the DELETE and the close below.
        platform::db::Transaction transaction(*db.value());
        for (int i = 1; i <= 2000; ++i)
            ASSERT_TRUE(db.value()->execute(u"INSERT INTO Zahlen (Nr, Text) VALUES (?, ?)"_s,
                                            {i, QString(150, u'x')}).ok());
        ASSERT_TRUE(transaction.commit().ok());
    }
    // With kept = 100 the limit is 1900, so rows 1901 to 2000 stay; with kept = 7 it is 1993, so
    // rows 1994 to 2000 stay.
    ASSERT_TRUE(db.value()->execute(u"DELETE * FROM Zahlen WHERE Nr <= ?"_s, {2000 - kept}).ok());
    // Closed before the caller measures or compacts the file: a handle still open on it makes a
    // compaction onto the same name fail.
    db.value()->close();
}

// Gives -1 both when the file cannot be opened and when the query fails, for example because the
// table Zahlen is missing. An empty table gives 0, so the cases stay apart.
qint64 rowCount(const QString& path)
{
    auto db = Database::open(path);
    if (!db.ok())
        return -1;
    const auto n = db.value()->countRows(u"SELECT * FROM Zahlen"_s);
    return n.ok() ? n.value() : -1;
}

// Files of the folder besides the given ones: no leftovers of a compaction.
QStringList filesIn(const QString& folder)
{
    // Sorted by name, so callers compare with a complete list in that order. Subfolders are not
    // listed.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

TEST(CompactDatabaseFileTest, AFileCompactedOntoItselfKeepsItsRowsAndItsName)
{
    testing_support::TestApp t;
    const QString file = t.path(u"db/KVQPC.MDB"_s);
    QDir().mkpath(t.path(u"db"_s));
    makeGrownDatabase(file);
    // Taken before the call, because the compacted file appears under the same path.
    const qint64 grown = QFileInfo(file).size();

    ASSERT_TRUE(core::CompactDatabaseFile(file, file).ok());
    // Only 100 of 2000 rows are left, about 5 percent of the data. Half the old size is therefore
    // a loose bound that leaves room for the fixed overhead of a database file.
    EXPECT_LT(QFileInfo(file).size(), grown / 2);
    EXPECT_EQ(rowCount(file), 100);
    EXPECT_EQ(filesIn(t.path(u"db"_s)), QStringList{u"KVQPC.MDB"_s});
}

TEST(CompactDatabaseFileTest, IntoAnotherFileTheSourceStaysAsItWas)
{
    testing_support::TestApp t;
    QDir().mkpath(t.path(u"db"_s));
    const QString source = t.path(u"db/quelle.mdb"_s);
    const QString target = t.path(u"db/ziel.mdb"_s);
    makeGrownDatabase(source);
    // Seven rows tell the outcomes apart: 7 afterwards would mean the old target was kept, 107
    // that rows were added to it, and 100 that it was replaced.
    makeGrownDatabase(target, 7);  // an old target is replaced
    const qint64 grown = QFileInfo(source).size();

    ASSERT_TRUE(core::CompactDatabaseFile(source, target).ok());
    EXPECT_EQ(QFileInfo(source).size(), grown);
    EXPECT_EQ(rowCount(source), 100);
    EXPECT_EQ(rowCount(target), 100);
    EXPECT_EQ(filesIn(t.path(u"db"_s)), (QStringList{u"quelle.mdb"_s, u"ziel.mdb"_s}));
}

TEST(CompactDatabaseFileTest, AFailedCompactionLosesNoFile)
{
    testing_support::TestApp t;
    QDir().mkpath(t.path(u"db"_s));
    // 4096 letters x do not form a database, so the compaction fails on its source.
    const QString broken = t.writeFile(u"db/kaputt.mdb"_s, QByteArray(4096, 'x'));
    const QString target = t.path(u"db/ziel.mdb"_s);
    makeGrownDatabase(target, 7);

    // The same source fails twice, first with a good target, whose 7 rows must survive, and then
    // onto itself, where its bytes must stay as they were.
    EXPECT_FALSE(core::CompactDatabaseFile(broken, target).ok());
    EXPECT_EQ(rowCount(target), 7);
    EXPECT_FALSE(core::CompactDatabaseFile(broken, broken).ok());
    EXPECT_EQ(t.readFile(broken), QByteArray(4096, 'x'));
    // A source that does not exist must not be created by the attempt either; the list of files
    // below would show it.
    EXPECT_FALSE(core::CompactDatabaseFile(t.path(u"db/fehlt.mdb"_s), target).ok());
    EXPECT_EQ(filesIn(t.path(u"db"_s)), (QStringList{u"kaputt.mdb"_s, u"ziel.mdb"_s}));
}

TEST(CompactDatabaseFileTest, ATargetThatCannotTakeTheCopyKeepsWhatItHolds)
{
    testing_support::TestApp t;
    QDir().mkpath(t.path(u"db"_s));
    const QString source = t.path(u"db/quelle.mdb"_s);
    makeGrownDatabase(source);
    // The whole content is kept, not just the size, so that a single changed byte in the source
    // would be noticed.
    const QByteArray before = t.readFile(source);
    // A folder where the target file should be: the copy is made, but cannot
    // take the target's name.
    const QString target = t.path(u"db/ziel.mdb"_s);
    t.writeFile(u"db/ziel.mdb/inhalt.txt"_s, "bleibt");

    EXPECT_FALSE(core::CompactDatabaseFile(source, target).ok());
    EXPECT_EQ(t.readFile(t.path(u"db/ziel.mdb/inhalt.txt"_s)), QByteArray("bleibt"));
    EXPECT_EQ(t.readFile(source), before);
    // The folder ziel.mdb does not appear here because only files are listed. A copy left behind
    // under another name would.
    EXPECT_EQ(filesIn(t.path(u"db"_s)), QStringList{u"quelle.mdb"_s});
}

TEST(CompactDatabaseFileTest, AReplacedFileKeepsItsAccessRights)
{
    testing_support::TestApp t;
    QDir().mkpath(t.path(u"db"_s));
    const QString file = t.path(u"db/KVQPC.MDB"_s);
    makeGrownDatabase(file);
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(file, ownerOnly));

    ASSERT_TRUE(core::CompactDatabaseFile(file, file).ok());
    // Qt can also report the rights of the current user as separate flags, so only the read and
    // write bits of owner, group and others are compared.
    EXPECT_EQ(QFile::permissions(file) & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                          | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              ownerOnly);
    EXPECT_EQ(rowCount(file), 100);
}

// The command on the program's own files, with the record-count overview
// and the school data window open.
class ReorganiseDatabasesTest : public ::testing::Test, public ShellFixture {
protected:
    // Puts the single row 42 into the survey database as a mark to find again. The list of shown
    // windows is emptied last, so that it afterwards holds only what the command itself shows.
    void SetUp() override
    {
        using namespace platform::db;
        ASSERT_TRUE(
            t.app.db.SurveyDb->createTable(TableDef{u"Zahlen"_s, {FieldDef{u"Nr"_s, FieldType::Long}}, {}}).ok());
        ASSERT_TRUE(t.app.db.SurveyDb->execute(u"INSERT INTO Zahlen (Nr) VALUES (42)"_s).ok());
        windows.ShowForm(u"frmGesamtDaten"_s);
        windows.ShowForm(u"frmSchuldaten"_s);
        windows.shown.clear();
    }

    // Compares whole lists, so the order counts and a window unloaded or shown twice would fail.
    // It fits tests that run the command once, whether that run succeeds, fails or is cancelled.
    void expectWindowsBack()
    {
        EXPECT_EQ(windows.unloaded, (QStringList{u"frmGesamtDaten"_s, u"frmSchuldaten"_s}));
        EXPECT_EQ(windows.shown, (QStringList{u"frmGesamtDaten"_s, u"frmSchuldaten"_s}));
        EXPECT_EQ(t.ui.statusLine, u"Bereit"_s);
        EXPECT_FALSE(t.ui.busyCursor);
    }

    // Call this before adding further rows to Zahlen: the query has no order and expects to meet
    // 42. The path check catches a handle that was reopened on a different file.
    void expectSurveyDbWorks()
    {
        ASSERT_TRUE(t.app.db.SurveyDb && t.app.db.SurveyDb->isOpen());
        const auto value = t.app.db.SurveyDb->scalar(u"SELECT Nr FROM Zahlen"_s);
        ASSERT_TRUE(value.ok());
        EXPECT_EQ(value.value().toInt(), 42);
        EXPECT_EQ(t.app.db.SurveyDb->path(), t.app.paths.SurveyDbPath);
    }
};

TEST_F(ReorganiseDatabasesTest, KvqpcCompactedOntoItselfIsTheProgramsFileAgain)
{
    // The first answer is the source, the second the target. The same path twice asks for
    // compaction in place.
    t.ui.queueFile(t.app.paths.SurveyDbPath);
    t.ui.queueFile(t.app.paths.SurveyDbPath);
    shell::ReorganiseDatabasesCommand(ctx);

    ASSERT_EQ(t.ui.fileDialogs.size(), 2);
    const platform::ui::FileDialogRequest& open = t.ui.fileDialogs.at(0);
    EXPECT_EQ(open.mode, platform::ui::FileDialogMode::Open);
    EXPECT_EQ(open.title, u"Zu komprimierende Access-Datenbank auswählen"_s);
    EXPECT_EQ(open.filter, u"ACCESS-Datenbank (*.mdb)|*.mdb"_s);
    EXPECT_EQ(open.initDir, t.app.paths.SurveyDbDir);
    const platform::ui::FileDialogRequest& save = t.ui.fileDialogs.at(1);
    EXPECT_EQ(save.mode, platform::ui::FileDialogMode::Save);
    EXPECT_EQ(save.title, u"Bitte wählen Sie, wohin komprimiert werden soll..."_s);
    EXPECT_TRUE(save.confirmOverwrite);
    EXPECT_TRUE(save.fileName.isEmpty());

    // The history is searched because the status line itself reads "Bereit" again by the time the
    // command returns.
    EXPECT_TRUE(t.ui.statusHistory.contains(u"Komprimieren von " + t.app.paths.SurveyDbPath + u" zu "
                                            + t.app.paths.SurveyDbPath + u", bitte warten..."));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, u"Die Datenbank " + t.app.paths.SurveyDbPath + u" wurde komprimiert.");
    EXPECT_EQ(t.ui.lastMessage().icon, platform::ui::Icon::None);
    expectSurveyDbWorks();
    // The null behaviour of the survey database is set again.
    EXPECT_TRUE(t.app.db.SurveyDb->property(u"V1xNullBehavior"_s).has_value());
    expectWindowsBack();
    for (const QString& name : filesIn(t.app.paths.SurveyDbDir))
        EXPECT_FALSE(name.contains(u".kvq")) << name.toStdString();
}

TEST_F(ReorganiseDatabasesTest, KvqpcCompactedIntoACopyKeepsTheProgramOnTheOriginal)
{
    const QString copy = t.path(u"kopie.mdb"_s);
    t.ui.queueFile(t.app.paths.SurveyDbPath);
    t.ui.queueFile(copy);
    maintenance::ReorganiseDatabases(ctx.app, ctx.windows);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, u"Die Datenbank " + t.app.paths.SurveyDbPath + u" wurde komprimiert.");
    expectSurveyDbWorks();
    auto compacted = Database::open(copy);
    ASSERT_TRUE(compacted.ok());
    EXPECT_EQ(compacted.value()->scalar(u"SELECT Nr FROM Zahlen"_s).value().toInt(), 42);
    // Writing to the program's file leaves the copy alone.
    ASSERT_TRUE(t.app.db.SurveyDb->execute(u"INSERT INTO Zahlen (Nr) VALUES (43)"_s).ok());
    // Still one row: the 43 went into the original, while the copy holds only the 42 it was made
    // with.
    EXPECT_EQ(compacted.value()->countRows(u"SELECT * FROM Zahlen"_s).value(), 1);
    expectWindowsBack();
}

// The windows are unloaded and shown again even when the user cancels, which is why
// expectWindowsBack holds here too.
TEST_F(ReorganiseDatabasesTest, CancellingTheTargetChangesNothing)
{
    // Kept only to compare addresses: the same address afterwards stands for a database object
    // that was not closed and replaced.
    Database* survey = t.app.db.SurveyDb.get();
    t.ui.queueFile(t.app.paths.SurveyDbPath);
    t.ui.queueCancel();
    maintenance::ReorganiseDatabases(ctx.app, ctx.windows);
    EXPECT_TRUE(t.ui.messages.isEmpty());
    EXPECT_EQ(t.app.db.SurveyDb.get(), survey);
    expectSurveyDbWorks();
    expectWindowsBack();
}

TEST_F(ReorganiseDatabasesTest, OtherFilesLeaveTheProgramsDatabasesOpen)
{
    Database* survey = t.app.db.SurveyDb.get();
    Database* admin = t.app.db.AdminDb.get();
    const QString other = t.path(u"fremd.mdb"_s);
    makeGrownDatabase(other);
    t.ui.queueFile(other);
    t.ui.queueFile(other);
    maintenance::ReorganiseDatabases(ctx.app, ctx.windows);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, u"Die Datenbank " + other + u" wurde komprimiert.");
    EXPECT_EQ(rowCount(other), 100);
    EXPECT_EQ(t.app.db.SurveyDb.get(), survey);
    EXPECT_EQ(t.app.db.AdminDb.get(), admin);
    EXPECT_TRUE(survey->isOpen() && admin->isOpen());

    // Another file never takes the place of one of the program's: it is
    // refused by its name.
    t.ui.queueFile(other);
    t.ui.queueFile(t.app.paths.AdminDbPath);
    maintenance::ReorganiseDatabases(ctx.app, ctx.windows);
    // Messages add up over the runs in this test: one from the successful compaction, one from
    // this refusal.
    ASSERT_EQ(t.ui.messages.size(), 2);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Die Datei " + t.app.paths.AdminDbPath + u" gehört zur Installation"))
        << t.ui.lastMessage().text.toStdString();
    EXPECT_EQ(t.app.db.AdminDb.get(), admin);
    EXPECT_TRUE(admin->tableNames().isEmpty());
    EXPECT_EQ(rowCount(t.app.paths.AdminDbPath), -1);  // no table Zahlen there

    // The key tables stay open all the time: they are refused quietly.
    t.ui.queueFile(t.app.paths.KeyTablesDbPath);
    t.ui.queueFile(t.app.paths.KeyTablesDbPath);
    maintenance::ReorganiseDatabases(ctx.app, ctx.windows);
    // Still two messages, so the third run added none.
    EXPECT_EQ(t.ui.messages.size(), 2);
    EXPECT_TRUE(t.app.db.KeyTablesDb->isOpen());
}

TEST_F(ReorganiseDatabasesTest, AFailedCompactionIsReportedWithItsReason)
{
    // Another program holds the chosen file open: it cannot take a new one
    // under its name, and the user is told so rather than left guessing.
    const QString other = t.path(u"fremd.mdb"_s);
    makeGrownDatabase(other);
    const qint64 sizeBefore = QFileInfo(other).size();
    // This second handle stays open across the whole command and is closed only before the file is
    // examined.
    auto holder = Database::open(other);
    ASSERT_TRUE(holder.ok());
    ASSERT_EQ(holder.value()->countRows(u"SELECT * FROM Zahlen"_s).value(), 100);

    t.ui.queueFile(other);
    t.ui.queueFile(other);
    maintenance::ReorganiseDatabases(ctx.app, ctx.windows);
    ASSERT_EQ(t.ui.messages.size(), 1);
    const platform::ui::Message& shown = t.ui.lastMessage();
    // Only the fixed beginning is compared here; the reason that follows is checked separately by
    // a part of its text.
    EXPECT_TRUE(shown.text.startsWith(u"Die Datenbank " + other + u" konnte nicht komprimiert werden.\r\nFehler = "))
        << shown.text.toStdString();
    EXPECT_TRUE(shown.text.contains(u"von einem anderen Prozess verwendet"_s)) << shown.text.toStdString();
    EXPECT_EQ(shown.icon, platform::ui::Icon::Critical);
    holder.value()->close();
    EXPECT_EQ(rowCount(other), 100);
    // The row count alone would not show that nothing happened, since a compacted file also has
    // 100 rows. The unchanged size does.
    EXPECT_EQ(QFileInfo(other).size(), sizeBefore);
    expectSurveyDbWorks();
    expectWindowsBack();
}

// No dialog answers are queued, because the refusal has to come before the first file dialog and
// before any window is unloaded.
TEST_F(ReorganiseDatabasesTest, RefusedWhileTheEvaluationProgramRuns)
{
    evaluation.running = true;
    shell::ReorganiseDatabasesCommand(ctx);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().title, u"Wiltrava Auswertung läuft!"_s);
    EXPECT_TRUE(t.ui.fileDialogs.isEmpty());
    EXPECT_TRUE(windows.unloaded.isEmpty());
}

}  // namespace

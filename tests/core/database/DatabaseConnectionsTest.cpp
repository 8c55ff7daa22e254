/*
 * Opens, repairs and closes the four database files of a test installation and checks what the
 * calls leave in the app's state: handles, connection texts, the open flag and the kind text. The
 * fixture creates the files but opens none of them, so each test picks its own way in:
 * OpenDatabases, which returns a status, or OpenDatabasesWithRepair, whose outcome shows in the
 * flag, the status line and the questions asked. Both work on the same handles, which
 * CloseDatabases empties.
 */
#include "core/database/DatabaseConnections.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "support/TestApp.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace core;
using testing_support::TestApp;

namespace {

class DatabaseConnectionsTest : public ::testing::Test {
protected:
    void SetUp() override { t.createDatabaseFiles(); }
    TestApp t;
    Databases& db() { return t.app.db; }
    // Truncating first leaves 4096 times 'x' and nothing of the old content, so no file header
    // survives. The file is closed, and so written out, when f goes out of scope.
    void damage(const QString& path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
    }
};

TEST_F(DatabaseConnectionsTest, OpenDatabasesAddsTheSeparatorAndBuildsTheConnectionTexts)
{
    t.app.paths.SurveyDbDir.chop(1);  // "<dir>/KVQ" without separator
    t.app.paths.WorkgroupFile = QStringLiteral("/x/SystemKVQ.mdw");
    t.app.settings.DatabasePassword = QStringLiteral("pw");
    ASSERT_TRUE(OpenDatabases(t.app).ok());
    EXPECT_TRUE(t.app.paths.SurveyDbDir.endsWith(u'/'));
    EXPECT_TRUE(db().SurveyDb && db().AdminDb && db().KeyTablesDb && db().SchoolDirectoryDb);
    // The expected text is built after the call, when SurveyDbDir has its separator again; taken
    // earlier, the path would end in "KVQkvqpc.mdb".
    EXPECT_EQ(db().SurveyDbConnect, u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + t.app.paths.SurveyDbDir
                                        + u"kvqpc.mdb;Jet OLEDB:System Database=/x/SystemKVQ.mdw;"
                                          u"User ID=schule;Password=pw;");
    EXPECT_TRUE(db().KeyTablesDbConnect.contains(u"kvqtabs.mdb;"));
    EXPECT_FALSE(db().DatabasesOpen);  // only the reopen with repair sets it
}

TEST_F(DatabaseConnectionsTest, OpenDatabasesLeavesWhatItOpenedWhenAFileIsMissing)
{
    // The survey file comes before the administration file in the opening order, so the failure
    // leaves the first handle set and the second empty.
    QFile::remove(t.app.paths.AdminDbPath);
    const auto s = OpenDatabases(t.app);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().number, 3024);
    EXPECT_TRUE(db().SurveyDb);
    EXPECT_FALSE(db().AdminDb);
}

TEST_F(DatabaseConnectionsTest, OpenWithRepairOpensClosesAndReopens)
{
    OpenDatabasesWithRepair(t.app);
    EXPECT_TRUE(db().DatabasesOpen);
    EXPECT_EQ(db().DatabaseKind, QStringLiteral("Jet Engine MDB"));
    // The whole history is compared: opening, closing and reopening together may announce
    // themselves only once.
    EXPECT_EQ(t.ui.statusHistory, (QStringList{QStringLiteral("Datenbank öffnen, bitte warten..."),
                                               QStringLiteral("Bereit")}));
    EXPECT_FALSE(t.ui.busyCursor);
    // A write through the first connection; the connection opened again
    // has written nothing (its address may well be the old one's).
    ASSERT_TRUE(db().SurveyDb->createTable(platform::db::TableDef{
        QStringLiteral("Marke"), {platform::db::FieldDef{QStringLiteral("Nr"), platform::db::FieldType::Long}}, {}}).ok());
    ASSERT_TRUE(db().SurveyDb->execute(QStringLiteral("INSERT INTO Marke (Nr) VALUES (1)")).ok());
    // Without a count above zero here, the zero expected after the reopening would prove nothing.
    ASSERT_GT(db().SurveyDb->writeCount(), 0u);
    OpenDatabasesWithRepair(t.app);  // closes first
    EXPECT_TRUE(db().DatabasesOpen);
    EXPECT_EQ(db().SurveyDb->writeCount(), 0u);
    CloseDatabases(t.app);
    EXPECT_FALSE(db().DatabasesOpen);
    EXPECT_FALSE(db().SurveyDb);
    EXPECT_FALSE(db().SchoolDirectoryDb);
}

TEST_F(DatabaseConnectionsTest, APasswordProtectedSurveyFileIsOpenedWithThePassword)
{
    {
        // The block drops this handle before the program opens the file itself.
        auto survey = platform::db::Database::open(t.app.paths.SurveyDbPath).value();
        ASSERT_TRUE(survey->setPassword({}, QStringLiteral("tafel")).ok());
    }
    t.app.settings.DatabasePassword = QStringLiteral("tafel");
    OpenDatabasesWithRepair(t.app);
    EXPECT_TRUE(db().DatabasesOpen);

    // The same password does not open another protected file: one retry only.
    CloseDatabases(t.app);
    {
        auto admin = platform::db::Database::open(t.app.paths.AdminDbPath).value();
        ASSERT_TRUE(admin->setPassword({}, QStringLiteral("anders")).ok());
    }
    // The survey file still takes "tafel", the administration file wants "anders". A refused
    // password ends without a message, unlike a damaged file, which leads to a question.
    OpenDatabasesWithRepair(t.app);
    EXPECT_FALSE(db().DatabasesOpen);
    EXPECT_TRUE(db().DatabaseKind.isEmpty());
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(DatabaseConnectionsTest, ADamagedFileLeadsToTheRepairQuestion)
{
    damage(t.app.paths.AdminDbPath);
    // The question is asked inside the next call, so its answer has to wait in the queue already.
    t.ui.queueAnswer(platform::ui::Answer::No);
    OpenDatabasesWithRepair(t.app);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.lastMessage().text.endsWith(u"\r\nReparieren?"));
    EXPECT_EQ(t.ui.lastMessage().buttons, platform::ui::Buttons::YesNo);
    EXPECT_EQ(t.ui.lastMessage().icon, platform::ui::Icon::Warning);
    EXPECT_FALSE(db().DatabasesOpen);
    EXPECT_TRUE(db().DatabaseKind.isEmpty());

    // Yes repairs KVQPC.MDB, whichever file was damaged, and opens nothing.
    t.ui.queueAnswer(platform::ui::Answer::Yes);
    OpenDatabasesWithRepair(t.app);
    EXPECT_FALSE(db().DatabasesOpen);
    // The history still holds the texts of the first call, hence the search for one entry.
    EXPECT_TRUE(t.ui.statusHistory.contains(u"Reparieren von " + t.app.paths.SurveyDbPath + u", bitte warten..."));
}

TEST_F(DatabaseConnectionsTest, CloseStopsAtADatabaseThatWasNeverOpened)
{
    ASSERT_TRUE(OpenDatabases(t.app).ok());
    // An empty first handle makes CloseDatabases stop there, so the administration database behind
    // it stays open.
    db().SurveyDb.reset();
    CloseDatabases(t.app);
    EXPECT_TRUE(db().AdminDb && db().AdminDb->isOpen());
}

TEST_F(DatabaseConnectionsTest, FreeTableOrQueryNameClearsTablesAndAsksForQueries)
{
    ASSERT_TRUE(OpenDatabases(t.app).ok());
    platform::db::Database& survey = *db().SurveyDb;
    ASSERT_TRUE(survey.createTable({QStringLiteral("IMPUVD"), {{QStringLiteral("a")}}, {}}).ok());
    ASSERT_TRUE(survey.execute(QStringLiteral("CREATE VIEW Abfrage AS SELECT 1 AS x")).ok());

    t.app.import.KeepExistingTables = true;
    // False comes back whether the table was kept or dropped, so only a look into the file tells
    // the two apart. The name matches without regard to case.
    EXPECT_FALSE(FreeTableOrQueryName(t.app, QStringLiteral("impuvd")));
    EXPECT_TRUE(survey.tableExists(QStringLiteral("IMPUVD")));  // kept while the import runs
    t.app.import.KeepExistingTables = false;
    EXPECT_FALSE(FreeTableOrQueryName(t.app, QStringLiteral("impuvd")));
    EXPECT_FALSE(survey.tableExists(QStringLiteral("IMPUVD")));

    // Queries are looked at only once the databases were opened with the
    // folders: after the login DatabaseKind is empty.
    EXPECT_FALSE(FreeTableOrQueryName(t.app, QStringLiteral("ABFRAGE")));
    EXPECT_TRUE(t.ui.messages.isEmpty());
    t.app.db.DatabaseKind = QStringLiteral("Jet Engine MDB");
    // True means the name is still taken: with no answer queued, the default button decides and
    // the query stays.
    EXPECT_TRUE(FreeTableOrQueryName(t.app, QStringLiteral("ABFRAGE")));  // No is the default
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Abfrage 'ABFRAGE' existiert bereits, löschen?"));
    EXPECT_EQ(t.ui.lastMessage().defaultButton, 1);
    EXPECT_EQ(survey.queryNames(), QStringList{QStringLiteral("Abfrage")});
    t.ui.queueAnswer(platform::ui::Answer::Yes);
    EXPECT_FALSE(FreeTableOrQueryName(t.app, QStringLiteral("ABFRAGE")));
    EXPECT_TRUE(survey.queryNames().isEmpty());
}

}  // namespace

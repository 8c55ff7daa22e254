/*
 * Plays through the login dialog's OK and Cancel without the dialog, on real files of a temporary
 * installation. One OK checks the length of the number, works out the folders, opens and locks the
 * databases and looks the number up in the school directory; its result says whether the user is
 * in, refused or the program has ended. State is left behind by each attempt, so several tests
 * look at what a refused number has already set and at how a second OK replaces it. The last test
 * does the same on a terminal server, where the number also chooses the folder.
 */
#include "core/setup/Login.h"

#include "core/App.h"
#include "core/setup/DatabaseLocks.h"
#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"
#include "support/SetupFixtures.h"
#include "support/TestApp.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace core;
using testing_support::FakeMainWindow;
using testing_support::TerminalServerShare;
using testing_support::TestApp;

namespace {

// Starts from a working local installation with a main window that records what is done to it, so
// a refusal in a test comes from the number typed.
class LoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::installLocally(t, t.path(QStringLiteral("prog")));
        t.app.endProcess = [this](int) { ++exits; };
        t.app.setup.MainWindow = &window;
    }
    // Writes straight into the key tables on disk, so it belongs before the login that is to see
    // the entry. It follows the current path and must therefore come after the installation.
    void addRequiredPresets(const QString& number)
    {
        auto db = platform::db::Database::open(t.app.paths.KeyTablesDbPath).value();
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Vorgabedaten_Pflicht (Schulnummer) VALUES (?)"), {number}).ok());
    }
    QStringList texts() const
    {
        QStringList out;
        for (const auto& m : t.ui.messages)
            out.append(m.text);
        return out;
    }

    TestApp t;
    FakeMainWindow window;
    int exits = 0;
};

// The samples have 0, 5 and 7 characters around the required 6. The length is checked first,
// before any path, file or database is looked at.
TEST_F(LoginTest, ANumberOfTheWrongLengthIsRefusedWithoutTouchingAnyFile)
{
    const QByteArray settings = t.readFile(t.app.paths.MainIniPath);
    for (const char* typed : {"", "10000", "1000011"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(LoginOk(t.app, QLatin1String(typed)), LoginResult::Rejected);
        const auto& m = t.ui.lastMessage();
        EXPECT_EQ(m.text, QStringLiteral("Bitte geben Sie Ihre Schulnummer ein!"));
        EXPECT_EQ(m.title, QStringLiteral("Achtung"));
        EXPECT_EQ(m.icon, platform::ui::Icon::Critical);
    }
    EXPECT_EQ(t.ui.messages.size(), 3);
    EXPECT_TRUE(t.app.school.CurrentSchoolNumber.isEmpty());
    // Set-up writes into the settings file, so unchanged bytes show that it was not reached.
    EXPECT_EQ(t.readFile(t.app.paths.MainIniPath), settings);
    EXPECT_FALSE(t.app.db.SurveyDb);
}

TEST_F(LoginTest, ASchoolOfTheDirectoryLogsIn)
{
    EXPECT_EQ(LoginOk(t.app, QStringLiteral("100002")), LoginResult::LoggedIn);
    EXPECT_TRUE(t.ui.messages.isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_TRUE(t.app.setup.LoginSucceeded);
    EXPECT_EQ(t.app.setup.LoginSchoolNumber, QStringLiteral("100002"));
    EXPECT_EQ(t.app.school.CurrentSchoolNumber, QStringLiteral("100002"));
    ASSERT_TRUE(t.app.db.SurveyDb && t.app.db.SchoolDirectoryDb && t.app.db.KeyTablesDb && t.app.db.AdminDb);
    // The four databases are there, yet this flag remains false after a login.
    EXPECT_FALSE(t.app.db.DatabasesOpen);
    const QString work = t.path(QStringLiteral("prog/KVQPC32/KVQ/"));
    EXPECT_EQ(t.app.paths.SurveyDbPath, work + u"KVQPC.MDB");
    EXPECT_EQ(t.app.paths.SchoolDirectoryDbPath, t.path(QStringLiteral("prog/KVQPC32/KEYTABS/SCHULVER.MDB")));
    EXPECT_FALSE(t.app.setup.PresetDataRequired);
    EXPECT_FALSE(t.app.DepartmentMode);
    EXPECT_EQ(window.departmentMenu, false);
    // The program now holds its database files.
    EXPECT_TRUE(t.app.setup.Locks->Holds(t.app.paths.SurveyDbPath));
}

TEST_F(LoginTest, ANumberTheDirectoryDoesNotKnowIsRefusedButStillSetsTheOfficesDemands)
{
    // Six letters pass the length check, so the number gets as far as the directory and is refused
    // only there.
    addRequiredPresets(QStringLiteral("ABCDEF"));
    ASSERT_TRUE(platform::ini::writePrivateProfile(t.app.paths.MainIniPath, QStringLiteral("KVQPC"),
                                                   QStringLiteral("FachAbt"), QStringLiteral("1"))
                    .ok());
    EXPECT_EQ(LoginOk(t.app, QStringLiteral("ABCDEF")), LoginResult::Rejected);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Ihre Schulnummer ist nicht gültig!")});
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Achtung"));
    EXPECT_FALSE(t.app.setup.LoginSucceeded);
    EXPECT_TRUE(t.app.setup.LoginSchoolNumber.isEmpty());
    // The number is taken over before the lookup, and the refusal does not take it back; only
    // LoginSchoolNumber waits for success.
    EXPECT_EQ(t.app.school.CurrentSchoolNumber, QStringLiteral("ABCDEF"));
    EXPECT_TRUE(t.app.setup.PresetDataRequired);
    EXPECT_TRUE(t.app.DepartmentMode);
    EXPECT_EQ(window.departmentMenu, true);
}

TEST_F(LoginTest, AQuoteInTheNumberIsJustPartOfTheNumber)
{
    // The text has exactly six characters and so reaches the lookup. A quote placed directly into
    // the query would break it and show a database error; the plain refusal proves it was treated
    // as data.
    EXPECT_EQ(LoginOk(t.app, QStringLiteral("1' OR ")), LoginResult::Rejected);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Ihre Schulnummer ist nicht gültig!")});
}

TEST_F(LoginTest, ARepeatedOkRunsTheWholeSetUpAgain)
{
    addRequiredPresets(QStringLiteral("100001"));
    // The refused attempt has already opened and locked the files under prog, which the next OK
    // has to give up.
    EXPECT_EQ(LoginOk(t.app, QStringLiteral("999998")), LoginResult::Rejected);
    // The folders were put right in the meantime (another survey folder).
    testing_support::installLocally(t, t.path(QStringLiteral("other")));
    // The second installation moved the program folder as well. It is put back, so the other
    // survey folder is found only through Pfad1 in the settings of prog.
    t.app.paths.ProgramDir = t.path(QStringLiteral("prog/"));
    const QString other = t.path(QStringLiteral("other/KVQPC32/KVQ/"));
    ASSERT_TRUE(platform::ini::writePrivateProfile(t.path(QStringLiteral("prog/KVQPC32/KVQ/KVQPC32.INI")),
                                                   QStringLiteral("KVQPC"), QStringLiteral("Pfad1"), other)
                    .ok());

    EXPECT_EQ(LoginOk(t.app, QStringLiteral("100001")), LoginResult::LoggedIn);
    // This is still the message of the first attempt; the successful login added none.
    EXPECT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.app.setup.PresetDataRequired);
    EXPECT_EQ(t.app.paths.SurveyDbPath, other + u"KVQPC.MDB");
    EXPECT_EQ(t.app.db.SurveyDb->path(), other + u"KVQPC.MDB");
    EXPECT_TRUE(t.app.setup.Locks->Holds(other + u"KVQPC.MDB"));
    // The lock on the first survey file must be gone, or other users would be kept out of a file
    // this program no longer uses.
    EXPECT_FALSE(t.app.setup.Locks->Holds(t.path(QStringLiteral("prog/KVQPC32/KVQ/KVQPC.MDB"))));

    // And a third time, with everything open.
    EXPECT_EQ(LoginOk(t.app, QStringLiteral("100003")), LoginResult::LoggedIn);
    EXPECT_EQ(t.app.setup.LoginSchoolNumber, QStringLiteral("100003"));
    // The entry for 100001 set this flag one login earlier. 100003 has none, so the flag has to be
    // cleared again and not merely left.
    EXPECT_FALSE(t.app.setup.PresetDataRequired);
}

TEST_F(LoginTest, CancelEndsTheLogin)
{
    LoginCancel(t.app);
    EXPECT_TRUE(t.app.UserCancelled);
    EXPECT_FALSE(t.app.setup.LoginSucceeded);
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(LoginTest, OnATerminalServerTheNumberChoosesTheSchoolsFolder)
{
    // A separate application is used because the fixture has already set up its own as a local
    // installation.
    TestApp ts;
    TerminalServerShare share(ts);
    int ended = 0;
    ts.app.endProcess = [&](int) { ++ended; };
    share.addSchool(QStringLiteral("100001"), QStringLiteral("\\schule1"));
    share.addSchool(QStringLiteral("100004"), QStringLiteral("\\schule4"));
    // The folder of a school has to exist beforehand; the program fills it but refuses an entry
    // whose folder is missing.
    QDir().mkpath(share.file(QStringLiteral("schule1")));
    QDir().mkpath(share.file(QStringLiteral("schule4")));
    share.startProgram();

    EXPECT_EQ(LoginOk(ts.app, QStringLiteral("100004")), LoginResult::LoggedIn);
    EXPECT_EQ(ts.app.paths.WorkDir, share.file(QStringLiteral("schule4/KVQPC32/KVQ/")));
    EXPECT_EQ(ts.app.paths.SurveyDbPath, share.file(QStringLiteral("schule4/KVQPC32/KVQ/kvqpc.mdb")));
    EXPECT_TRUE(ts.ui.messages.isEmpty());
    EXPECT_EQ(ended, 0);

    // The databases of the other school are still open here, so this login has to close them and
    // open those of schule1.
    EXPECT_EQ(LoginOk(ts.app, QStringLiteral("100001")), LoginResult::LoggedIn);
    EXPECT_EQ(ts.app.paths.WorkDir, share.file(QStringLiteral("schule1/KVQPC32/KVQ/")));
    EXPECT_EQ(ts.app.db.SurveyDb->path(), share.file(QStringLiteral("schule1/KVQPC32/KVQ/kvqpc.mdb")));

    // A number without an entry never goes on with the folder of the one
    // typed before.
    EXPECT_EQ(LoginOk(ts.app, QStringLiteral("100002")), LoginResult::ProgramEnded);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(ts.ui.lastMessage().title, QStringLiteral("Eintrag nicht vorhanden"));
    // Had the failed login gone on from the previous work folder, a second KVQPC32 would now lie
    // inside it.
    EXPECT_FALSE(QFileInfo::exists(share.file(QStringLiteral("schule1/KVQPC32/KVQ/KVQPC32"))));
}

}  // namespace

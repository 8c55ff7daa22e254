#include "core/setup/DatabaseLocks.h"

#include "core/App.h"
#include "core/setup/ProgramPaths.h"
#include "support/SetupFixtures.h"
#include "support/TestApp.h"

#include <QFile>
#include <QLockFile>
#include <QSysInfo>

#include <gtest/gtest.h>

using namespace core;
using testing_support::TestApp;

namespace {

class DatabaseLocksTest : public ::testing::Test {
protected:
    void SetUp() override { testing_support::installLocally(t, t.path(QStringLiteral("prog"))); }
    TestApp t;
};

TEST_F(DatabaseLocksTest, TwoProgramsOnTheSameSchoolDataAreTold)
{
    const Paths& p = t.app.paths;
    EXPECT_TRUE(DatabaseFileNotLocked(t.app, p.SurveyDbPath));

    LockDatabaseFiles(t.app);
    // The program's own locks are no obstacle to itself.
    for (const QString& file : {p.SurveyDbPath, p.AdminDbPath, p.KeyTablesDbPath}) {
        EXPECT_TRUE(QFile::exists(DatabaseLockPath(file)));
        EXPECT_TRUE(DatabaseFileNotLocked(t.app, file));
    }

    // A second program on the same data cannot take them and is told.
    platform::ui::ScriptedMessageService otherUi;
    App other(otherUi);
    other.paths = p;
    LockDatabaseFiles(other);
    for (const QString& file : {p.SurveyDbPath, p.AdminDbPath, p.KeyTablesDbPath}) {
        EXPECT_FALSE(other.setup.Locks->Holds(file));
        EXPECT_FALSE(DatabaseFileNotLocked(other, file));
    }
    // The file exists all the same.
    EXPECT_TRUE(DatabaseFileExists(p.SurveyDbPath));

    // Once the first program has ended, the second one may go on.
    t.app.setup.Locks->Release();
    EXPECT_TRUE(DatabaseFileNotLocked(other, p.SurveyDbPath));
    LockDatabaseFiles(other);
    EXPECT_TRUE(other.setup.Locks->Holds(p.SurveyDbPath));
    EXPECT_FALSE(DatabaseFileNotLocked(t.app, p.SurveyDbPath));
}

TEST_F(DatabaseLocksTest, ALockOfAnotherProcessCountsAndOneLeftByADeadProgramDoesNot)
{
    const QString survey = t.app.paths.SurveyDbPath;
    {
        // What another program holds, seen from this one.
        QLockFile held(DatabaseLockPath(survey));
        held.setStaleLockTime(0);
        ASSERT_TRUE(held.tryLock(0));
        EXPECT_FALSE(DatabaseFileNotLocked(t.app, survey));
    }
    // A lock file whose program is gone: its process id is not running.
    QFile stale(DatabaseLockPath(survey));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray("2147480000\nkvqpc32\n") + QSysInfo::machineHostName().toUtf8() + '\n');
    stale.close();
    EXPECT_TRUE(DatabaseFileNotLocked(t.app, survey));
    EXPECT_FALSE(QFile::exists(DatabaseLockPath(survey)));  // nothing left behind by asking
    LockDatabaseFiles(t.app);
    EXPECT_TRUE(t.app.setup.Locks->Holds(survey));
}

TEST_F(DatabaseLocksTest, AMissingFilePassesTheLockTest)
{
    EXPECT_TRUE(DatabaseFileNotLocked(t.app, t.path(QStringLiteral("nowhere/KVQPC.MDB"))));
    EXPECT_TRUE(DatabaseFileNotLocked(t.app, t.path(QStringLiteral("prog/KVQPC32/KVQ/FEHLT.MDB"))));
}

TEST_F(DatabaseLocksTest, TheLockFollowsTheFileWhateverTheCaseOfItsName)
{
    ASSERT_TRUE(QFile::rename(t.app.paths.SurveyDbPath, t.path(QStringLiteral("prog/KVQPC32/KVQ/kvqpc.mdb"))));
    const QString asStored = t.path(QStringLiteral("prog/KVQPC32/KVQ/kvqpc.mdb"));
    EXPECT_EQ(DatabaseLockPath(t.path(QStringLiteral("prog/KVQPC32/KVQ/KVQPC.MDB"))), asStored + u".lock");
    QLockFile held(asStored + u".lock");
    ASSERT_TRUE(held.tryLock(0));
    EXPECT_FALSE(DatabaseFileNotLocked(t.app, t.path(QStringLiteral("prog/KVQPC32/KVQ/KVQPC.MDB"))));
}

}  // namespace

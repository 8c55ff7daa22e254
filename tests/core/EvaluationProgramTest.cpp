#include "core/EvaluationProgram.h"

#include "support/TestApp.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>

#include <gtest/gtest.h>

using core::EvaluationLockCheck;
using testing_support::TestApp;

namespace {

class EvaluationProgramTest : public ::testing::Test {
protected:
    void SetUp() override { QDir().mkpath(t.app.paths.WindowsDir); }

    TestApp t;
};

TEST_F(EvaluationProgramTest, TheTestContextKeepsTheLockInItsOwnFolder)
{
    EXPECT_TRUE(t.app.paths.EvaluationLockFile.startsWith(t.dir.path()));
}

TEST_F(EvaluationProgramTest, RunsExactlyWhileTheLockIsHeld)
{
    EvaluationLockCheck check(t.app);
    EXPECT_FALSE(check.IsEvaluationProgramRunning());
    // Asking leaves no lock behind that would keep the evaluation program out.
    EXPECT_FALSE(QFile::exists(t.app.paths.EvaluationLockFile));
    {
        QLockFile held(t.app.paths.EvaluationLockFile);
        ASSERT_TRUE(held.tryLock(0));
        EXPECT_TRUE(check.IsEvaluationProgramRunning());
        EXPECT_TRUE(check.IsEvaluationProgramRunning());  // asking twice changes nothing
    }
    EXPECT_FALSE(check.IsEvaluationProgramRunning());
}

TEST_F(EvaluationProgramTest, ALockLeftByADeadProgramIsNoLock)
{
    // What a lock file of an evaluation program that died holds: its process
    // id, name and host. No process has this id.
    const QString content = u"2147480000\ntelvan32\n" + QSysInfo::machineHostName() + u'\n';
    QFile file(t.app.paths.EvaluationLockFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content.toUtf8());
    file.close();

    EvaluationLockCheck check(t.app);
    EXPECT_FALSE(check.IsEvaluationProgramRunning());
}

TEST_F(EvaluationProgramTest, TheCheckFollowsTheLockFileOfTheContext)
{
    EvaluationLockCheck check(t.app);
    QLockFile held(t.app.paths.EvaluationLockFile);
    ASSERT_TRUE(held.tryLock(0));
    EXPECT_TRUE(check.IsEvaluationProgramRunning());
    // The start-up moved the settings folder: the lock is looked for there.
    t.app.paths.EvaluationLockFile = t.path(QStringLiteral("elsewhere.lock"));
    EXPECT_FALSE(check.IsEvaluationProgramRunning());
}

TEST_F(EvaluationProgramTest, AFolderThatCannotHoldTheLockMeansNotRunning)
{
    EvaluationLockCheck check(t.app);
    t.app.paths.EvaluationLockFile = t.path(QStringLiteral("missing/folder/telvan32.lock"));
    EXPECT_FALSE(check.IsEvaluationProgramRunning());
    t.app.paths.EvaluationLockFile.clear();
    EXPECT_FALSE(check.IsEvaluationProgramRunning());
}

}  // namespace

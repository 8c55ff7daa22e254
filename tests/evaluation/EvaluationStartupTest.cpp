/*
 * Exercises the program's start from its command line to the moment the window would show, with
 * the program exit and the window replaced by counters. The fixture installs the program in a test
 * folder, stores one school and blanks the paths, so that a start has to find its folders again.
 * Each fixture test then calls start() and reads the outcome from the result, the message boxes,
 * the counters and the lock. The parser's test stands apart and needs no installation.
 */
#include "core/EvaluationProgram.h"
#include "evaluation/Evaluation.h"
#include "evaluation/EvaluationStartup.h"
#include "platform/db/Database.h"
#include "support/SetupFixtures.h"
#include "support/TestApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <gtest/gtest.h>

using namespace testing_support;
using evaluation::StartResult;

namespace {

TEST(EvaluationCommandLineTest, TheCommandLineIsReadByPosition)
{
    struct Case {
        const char* line;
        bool marker;
        const char* share;
        const char* number;
        bool malformed;
    };
    // The marker is matched in either case, and backslashes in the share become slashes. Blanks
    // decide: with two after "-TS:" the share is read as empty, with one the line is malformed.
    // The last row shows that parsing does not judge the number, as six blanks come through
    // unchanged.
    const Case cases[] = {
        {"/123456", false, "", "123456", false},
        {" /123456", false, "", "123456", false},
        {"-TS: /srv/share /123456", true, "/srv/share", "123456", false},
        {"-ts: C:\\Share /123456", true, "C:/Share", "123456", false},
        {"-TS:  /123456", true, "", "123456", false},
        {"-TS: /123456", true, "", "", true},  // no room for a share
        {"", false, "", "", false},
        {"     ", false, "", "", false},
        {"X /      ", false, "", "      ", false},
    };
    for (const Case& c : cases) {
        const auto parsed = evaluation::ParseCommandLine(QString::fromUtf8(c.line));
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parsed.malformed, c.malformed);
        // For a malformed line only the flag is checked; the other columns of that row are not
        // compared.
        if (c.malformed)
            continue;
        EXPECT_EQ(parsed.terminalServerMarker, c.marker);
        EXPECT_EQ(parsed.shareDir, QString::fromUtf8(c.share));
        EXPECT_EQ(parsed.schoolNumber, QString::fromUtf8(c.number));
    }
    for (const char* number : {"123456", "000001"})
        EXPECT_TRUE(evaluation::IsSchoolNumber(QLatin1String(number)));
    // Only six digits pass. Six blanks and "12345 " have the right length too, so length alone
    // does not decide and nothing is trimmed first.
    for (const char* number : {"12345", "1234567", "12a456", "'; --", "      ", "12345 "})
        EXPECT_FALSE(evaluation::IsSchoolNumber(QLatin1String(number)));
}

class EvaluationStartupTest : public ::testing::Test {
protected:
    EvaluationStartupTest()
    {
        installLocally(t, t.path(QStringLiteral("prog")));
        // Counts the exit instead of ending the process, which would take the whole test run with
        // it.
        evaluation::InstallProgramExit(ev, [this](int) { ++exits; });
        auto survey = platform::db::Database::open(t.app.paths.SurveyDbPath);
        EXPECT_TRUE(survey.ok());
        // B01RS stays unset here, so a value found there later was written by the start.
        EXPECT_TRUE(survey.value()
                        ->execute(QStringLiteral("INSERT INTO Satz01 (zSNR, B01SFKZ, B01MODEL) VALUES ('100001', 'G', '45')"))
                        .ok());
        // What the start is to find itself.
        core::Paths& p = t.app.paths;
        // The lock file's path is not in this list, because two tests use it before they call
        // start().
        for (QString* path : {&p.WorkDir, &p.MainIniPath, &p.SurveyDbDir, &p.AdminDbDir, &p.KeyTablesDir,
                              &p.SurveyDbPath, &p.AdminDbPath, &p.KeyTablesDbPath, &p.SchoolDirectoryDbPath})
            path->clear();
    }

    StartResult start(const QString& commandLine)
    {
        t.app.setup.CommandLine = commandLine;
        return evaluation::StartEvaluations(ev, [this] {
            ++shown;
            // Taken inside the callback, because this is where a test can see that the lock is
            // held when the window shows and not just after the start has returned.
            lockSeenWhileShown = core::EvaluationLockCheck(t.app).IsEvaluationProgramRunning();
        });
    }

    TestApp t;
    // Has to stay below t, whose app it refers to: members are built in the order of declaration
    // and destroyed in reverse.
    evaluation::Evaluation ev{t.app};
    int exits = 0;
    int shown = 0;
    bool lockSeenWhileShown = false;
};

TEST_F(EvaluationStartupTest, ADemoSchoolStartsWithItsRecordRefreshedAndTheLockHeld)
{
    ASSERT_EQ(start(QStringLiteral(" /100001")), StartResult::Ready);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(t.ui.messages.isEmpty());
    EXPECT_TRUE(lockSeenWhileShown);
    const core::Paths& p = t.app.paths;
    // The fixture blanked this path, so the value can only come from the start's own search.
    EXPECT_EQ(p.WorkDir, t.path(QStringLiteral("prog/KVQPC32/KVQ/")));
    EXPECT_EQ(p.SurveyDbPath, t.path(QStringLiteral("prog/KVQPC32/KVQ/KVQPC.MDB")));
    EXPECT_EQ(p.SchoolDirectoryDbPath, t.path(QStringLiteral("prog/KVQPC32/KEYTABS/SCHULVER.MDB")));
    EXPECT_EQ(p.DocumentsDir, t.path(QStringLiteral("prog/KVQPC32/DOKUMENTE/")));
    EXPECT_TRUE(t.app.db.DatabasesOpen);
    // The stored 'G' comes back padded to two characters.
    EXPECT_EQ(ev.SchoolFormCode, u"G ");
    EXPECT_TRUE(t.app.school.IsGeneralSchool);
    EXPECT_EQ(t.app.db.SurveyDb->scalar(QStringLiteral("SELECT B01RS FROM Satz01 WHERE zSNR = '100001'")).value().toString(),
              u"051110");
    EXPECT_EQ(t.app.LineBreak, u"\r\n");
    EXPECT_EQ(t.app.setup.DirectoryDialogFromMenu, 0);

    // Every exit gives the lock back.
    t.app.endProcess(0);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(core::EvaluationLockCheck(t.app).IsEvaluationProgramRunning());
}

TEST_F(EvaluationStartupTest, AStartThatCannotWorkEndsAfterItsMessage)
{
    struct Case {
        const char* commandLine;
        const char* removedFile;
        const char* title;
        const char* firstLine;
    };
    // The rows share one installation, so a removed file stays removed. In the last row KVQVW.MDB
    // is still gone, yet the message is about the INI file, which is therefore noticed first. The
    // text after the slash in the third row has six characters and is refused for its content.
    // School 100002 is well formed but has no row in Satz01.
    const Case cases[] = {
        {"", nullptr, "Achtung", "Die Anwendung 'Wiltrava Auswertungen' wurde in KVQPC integriert!"},
        {" /12a456", nullptr, "Achtung", "Die Anwendung 'Wiltrava Auswertungen' wurde in KVQPC integriert!"},
        {" /' OR 1", nullptr, "Achtung", "Die Anwendung 'Wiltrava Auswertungen' wurde in KVQPC integriert!"},
        {"-TS:/100001", nullptr, "Achtung", "Fehler beim Starten von KVQAuswertungen"},
        {" /100002", nullptr, "", "Keine Daten für diese Schule vorhanden!"},
        {" /100001", "prog/KVQPC32/KVQ/KVQVW.MDB", "Achtung", "Fehler beim Starten von KVQAuswertungen"},
        {" /100001", "prog/KVQPC32/KVQ/KVQPC32.INI", "Datei nicht vorhanden", "KVQPC32.INI ist weder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        if (c.removedFile) {
            ASSERT_TRUE(QFile::remove(t.path(QLatin1String(c.removedFile))));
        }
        // The counter runs on over the rows, so each row is measured against its own starting
        // value.
        const int before = exits;
        t.ui.messages.clear();
        EXPECT_EQ(start(QString::fromUtf8(c.commandLine)), StartResult::Ended);
        EXPECT_EQ(exits, before + 1);
        // No row may ever show the window, so this total stays at zero throughout.
        EXPECT_EQ(shown, 0);
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_EQ(t.ui.lastMessage().title, QString::fromUtf8(c.title));
        EXPECT_TRUE(t.ui.lastMessage().text.startsWith(QString::fromUtf8(c.firstLine)))
            << t.ui.lastMessage().text.toStdString();
        EXPECT_FALSE(core::EvaluationLockCheck(t.app).IsEvaluationProgramRunning());
    }
}

TEST_F(EvaluationStartupTest, TheNoticeAndTheFailureBoxSayWhatHappened)
{
    start(QString());
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text,
              u"Die Anwendung 'Wiltrava Auswertungen' wurde in KVQPC integriert!\r\n\r\nBitte melden Sie sich in KVQPC "
              u"an.\r\nUnter dem Menüpunkt 'Anwendung starten' können Sie\r\ndie dovizezaz Auswertungen aufrufen!");
    EXPECT_EQ(t.ui.lastMessage().icon, platform::ui::Icon::Warning);

    ASSERT_TRUE(QFile::remove(t.path(QStringLiteral("prog/KVQPC32/KEYTABS/KVQTABS.MDB"))));
    start(QStringLiteral(" /100001"));
    // Three parts mean a heading, the error text and the error code, with no line break inside the
    // error text.
    const QStringList lines = t.ui.lastMessage().text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], u"Fehler beim Starten von KVQAuswertungen");
    EXPECT_TRUE(lines[1].startsWith(u"Fehler = "));
    EXPECT_TRUE(lines[2].startsWith(u"Fehlercode = "));
    EXPECT_EQ(t.ui.lastMessage().icon, platform::ui::Icon::Critical);
    // A failed start may leave the pointer null or the database closed; both are accepted.
    EXPECT_FALSE(t.app.db.SurveyDb && t.app.db.SurveyDb->isOpen());
}

TEST_F(EvaluationStartupTest, ASecondEvaluationProgramRunsWithoutTheLock)
{
    evaluation::EvaluationLock other(t.app.paths.EvaluationLockFile);
    ASSERT_TRUE(other.Acquire());
    ASSERT_EQ(start(QStringLiteral(" /100001")), StartResult::Ready);
    // The start is Ready all the same: a lock held elsewhere does not stop it, it just goes
    // without.
    EXPECT_FALSE(ev.lock.Held());
    t.app.endProcess(0);
    // The first one's lock stays.
    EXPECT_TRUE(core::EvaluationLockCheck(t.app).IsEvaluationProgramRunning());
}

TEST_F(EvaluationStartupTest, TheLockOfAProgramThatDiedIsTakenOver)
{
    // A lock file whose program is gone: no process has this number.
    QDir().mkpath(QFileInfo(t.app.paths.EvaluationLockFile).absolutePath());
    // The folder is made first because QFile::open does not create missing directories.
    QFile stale(t.app.paths.EvaluationLockFile);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    // A process number can be tested only on the machine it belongs to, so the last line names
    // this one.
    stale.write("2147483646\ntelvan32\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    // Closing flushes the buffered text, so the start below finds the complete file.
    stale.close();
    ASSERT_EQ(start(QStringLiteral(" /100001")), StartResult::Ready);
    EXPECT_TRUE(ev.lock.Held());
    EXPECT_TRUE(lockSeenWhileShown);
}

}  // namespace

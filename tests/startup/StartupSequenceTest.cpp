/*
 * Runs whole program starts against a local installation and checks how each one ends, what it
 * tells the user and what it leaves on disk. A test prepares files, databases or locks through the
 * shared TestApp, sets the hooks of a ProgramRun, calls start() and then reads the run's counters,
 * messages and app state. Hooks and switches have to be set before start(), because they act while
 * it runs. The installation outlives the runs of a test, so a later ProgramRun meets what an
 * earlier one wrote. Blocks around a run end it in time, since a run still alive makes the next
 * start end at once.
 */
#include "StartupFixture.h"
#include "transfer/crypto/KeyTable.h"

#include "core/CompanionPrograms.h"
#include "core/FileHelpers.h"
#include "core/setup/DatabaseLocks.h"
#include "imports/PupilImportMark.h"
#include "maintenance/Backup.h"
#include "maintenance/Restore.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/files/Files.h"
#include "platform/ini/IniFile.h"
#include "plausi/BelegCheckedFlag.h"
#include "plausi/RunStamps.h"
#include "startup/SingleInstance.h"
#include "core/database/DatabaseConnections.h"
#include "transfer/reader/DepartmentDataReading.h"
#include "transfer/reader/RecordFileText.h"
#include "transfer/reader/SchoolPartsReaders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QScopeGuard>

#include <memory>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace testing_support;
using startup::StartupResult;

namespace {

// Line feed first, then carriage return: the order the program's LineBreak has once the main
// window is up. Expected texts are joined and split with it; a text built earlier in the start has
// to be split at "\r\n" instead.
const QString kLf = QStringLiteral("\n\r");

// GoogleTest builds a new fixture object per test, so tests don't see each other's installation.
// Cases looped over inside one test do share it and have to put back what they change.
class StartupSequenceTest : public ::testing::Test {
protected:
    // Runs before the test body, so the paths in t.app.paths already point below "prog" when a
    // test reads them. Tests that spell out "prog/KVQPC32/" depend on this folder name.
    void SetUp() override { installLocally(t, t.path(QStringLiteral("prog"))); }

    // Both dumps go by the file's path and not through a run's connection, so they can be taken
    // before, during or after a run.
    QString surveyDump() const { return DatabaseDump(t.app.paths.SurveyDbPath); }
    QString adminDump() const { return DatabaseDump(t.app.paths.AdminDbPath); }
    // The program's settings file: the exits of the start leave it as it
    // was (the installation already names its database files, which is all
    // the start itself writes there).
    QByteArray settings() const { return t.readFile(t.app.paths.MainIniPath); }

    // The settings file of the office beside the program.
    void writeSurveyYear(const QString& year)
    {
        // A failing ASSERT returns from this helper alone; the calling test goes on and fails
        // through the recorded failure.
        ASSERT_TRUE(platform::ini::writePrivateProfile(t.app.paths.ProgramDir + u"PRQPL32.INI",
                                                       QStringLiteral("Erhebung"), QStringLiteral("Erhebungsjahr"), year)
                        .ok());
    }

    // The runs are locals of the test bodies, so they are destroyed before this installation is.
    TestApp t;
};

// Two starts on one installation: the first has to create the keys, the second has to find those
// same keys.
TEST_F(StartupSequenceTest, ASchoolWithoutKeysIsAskedToCreateThemAndKeepsThem)
{
    {
        // The block ends this run, and with it its instance lock, before the second one starts.
        ProgramRun run(t);
        // Keeps the test support from supplying keys, so the start meets a school that has none.
        run.schoolHasKeys = false;
        ASSERT_EQ(run.start(), StartupResult::Ready) << run.messageTexts().join(u'|').toStdString();
        const QStringList texts = run.messageTexts();
        ASSERT_EQ(texts.size(), 2) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.at(0).startsWith(u"Es existieren noch keine Schlüssel zur Datenverschlüsselung."));
        EXPECT_TRUE(texts.at(1).startsWith(u"Die Schlüssel wurden erfolgreich erstellt."));
        // Looks for the secret key itself, since the success message alone would not prove that it
        // was stored.
        EXPECT_TRUE(transfer::keyExists(run.app, QStringLiteral("schule_sec")));
    }
    // The next start finds them and asks nothing.
    ProgramRun run(t);
    // Switched off here too: a key the second start finds can then come from the first start
    // alone.
    run.schoolHasKeys = false;
    ASSERT_EQ(run.start(), StartupResult::Ready);
    EXPECT_TRUE(run.messageTexts().isEmpty()) << run.messageTexts().join(u'|').toStdString();
}

TEST_F(StartupSequenceTest, AFreshInstallationStartsToTheStartPageAndAgainWithoutChanges)
{
    // Declared outside the blocks to carry the state after the first start over to the comparison
    // at the end.
    QString survey, admin;
    {
        ProgramRun run(t);
        ASSERT_EQ(run.start(), StartupResult::Ready) << run.messageTexts().join(u'|').toStdString();
        EXPECT_EQ(run.exits, 0);
        EXPECT_TRUE(run.messageTexts().isEmpty()) << run.messageTexts().join(u'|').toStdString();
        EXPECT_EQ(run.loginShown, 1);
        EXPECT_EQ(run.mainWindowShown, 1);
        EXPECT_EQ(run.mainWindowUnloaded, 0);
        EXPECT_EQ(run.noticesShown, 0);  // the fresh installation needs no upgrade
        EXPECT_EQ(run.startPageShown, 1);
        // These two values are captured at the moment the start page appears, so they show that
        // the start had already finished its work by then and not merely by its return.
        EXPECT_EQ(run.statusAtStartPage, QStringLiteral("Bereit"));
        EXPECT_FALSE(run.busyAtStartPage);
        // The waiting texts have been replaced by "Bereit" by now, so they are looked for in the
        // history of the status line.
        EXPECT_TRUE(run.ui.statusHistory.contains(QStringLiteral("Programminitialisierung, bitte warten...")));
        EXPECT_TRUE(run.ui.statusHistory.contains(QStringLiteral("Initialisierung, bitte warten...")));

        // What the start leaves for the rest of the program.
        core::App& app = run.app;
        // The lock outlasts start(): a second program has to meet it for as long as this one runs.
        EXPECT_TRUE(run.startup->instance().Held());
        EXPECT_EQ(app.LineBreak, kLf);
        // Month before day, as the database's date literals want it: 2 May 2023 becomes
        // #05/02/2023#, while texts for the user have 02.05.2023.
        EXPECT_EQ(app.startup.TodaySqlDate, QStringLiteral("#05/02/2023#"));
        EXPECT_EQ(app.MinBirthDateText, QStringLiteral("31.03.1953"));
        EXPECT_EQ(app.startup.HelpFilePath, app.paths.ProgramDir + u"KVQPC10.chm");
        EXPECT_FALSE(app.startup.MasterDataLoadPending);
        EXPECT_EQ(app.startup.PresetFileSetting, QStringLiteral("23"));
        EXPECT_FALSE(app.startup.ShowDiagnosticErrors);
        // The school had no stored version to match. This start stores 8.21.1, so the second start
        // below finds it unchanged and reports false.
        EXPECT_TRUE(app.startup.ProgramVersionChanged);  // the school's first start
        EXPECT_EQ(run.window.caption,
                  QStringLiteral("KVQPC Test V8.21.1 vom 02.05.2023 - Schule 100001 - ") + app.school.SchoolFormName);
        // The caption check above would also hold with an empty form name on both sides; this
        // rules that out.
        EXPECT_FALSE(app.school.SchoolFormName.isEmpty());

        // The folders and the settings written at start.
        for (const char* folder : {"EINGANG", "AUSGANG", "DOKUMENTE", "UPDATE"})
            EXPECT_TRUE(QFileInfo::exists(t.path(QStringLiteral("prog/KVQPC32/")) + QLatin1String(folder))) << folder;
        // The default is empty, so a missing entry yields no path and fails the comparison.
        EXPECT_EQ(platform::ini::readPrivateProfile(app.paths.MainIniPath, QStringLiteral("KVQPC"),
                                                    QStringLiteral("DatabaseName"), {}, 255),
                  app.paths.SurveyDbPath);

        // Every link now names the files of this installation.
        for (const QString& path : {app.paths.AdminDbPath, app.paths.SurveyDbPath}) {
            auto db = platform::db::Database::open(path).value();
            const auto links = db->links();
            // The exact count matters: without it, a file that had lost its links would pass the
            // loop below with nothing to check.
            EXPECT_EQ(links.size(), path == app.paths.AdminDbPath ? 21 : 4);
            for (const platform::db::LinkInfo& l : links)
                EXPECT_TRUE(l.databasePath().startsWith(t.path(QStringLiteral("prog/KVQPC32/"))))
                    << l.name.toStdString() << " " << l.databasePath().toStdString();
        }
        // The version bookkeeping and the rows every school has.
        auto adminDb = platform::db::Database::open(app.paths.AdminDbPath).value();
        // The & operator joins the three numbers as text, so one comparison covers the whole
        // version: 8, 21 and 1 give "8.21.1".
        EXPECT_EQ(adminDb->scalar(QStringLiteral("SELECT Major & '.' & Minor & '.' & Revision FROM Programmversion "
                                                 "WHERE zSNR = '100001'"))
                      .value()
                      .toString(),
                  QStringLiteral("8.21.1"));
        // Exactly one row: zero would mean the repair left the school out, two that it added the
        // row again.
        EXPECT_EQ(adminDb->countRows(QStringLiteral("SELECT * FROM GenehmigteFSP WHERE zSNR = '100001'")).value(), 1);
        auto surveyDb = platform::db::Database::open(app.paths.SurveyDbPath).value();
        EXPECT_EQ(surveyDb->countRows(QStringLiteral("SELECT * FROM Satz90 WHERE zSNR = '100001' AND aktiv")).value(), 1);

        // Dumped while the first run is still alive. The comparison at the end therefore covers
        // what the first program writes when it ends, as well as the whole second run.
        survey = surveyDump();
        admin = adminDump();
    }

    {
        // In a block of its own, so that the second program has ended too before the files are
        // compared.
        ProgramRun second(t);
        ASSERT_EQ(second.start(), StartupResult::Ready) << second.messageTexts().join(u'|').toStdString();
        EXPECT_TRUE(second.messageTexts().isEmpty()) << second.messageTexts().join(u'|').toStdString();
        EXPECT_FALSE(second.app.startup.ProgramVersionChanged);
    }
    // The second start changes nothing; the Satz90 row the first start
    // added is active from the start.
    EXPECT_EQ(DifferingLines(survey, surveyDump()), QStringList());
    // Compares line by line and names the lines that differ, so a failure shows which rows a start
    // without work to do has touched.
    EXPECT_EQ(DifferingLines(admin, adminDump()), QStringList());
}

TEST_F(StartupSequenceTest, ASecondProgramEndsAtOnceAndLeavesTheFirstAlone)
{
    // Stays in scope to the end of the test; its held lock is what stops the second run.
    ProgramRun first(t);
    ASSERT_EQ(first.start(), StartupResult::Ready);
    // Read after the first start, because that start may write settings itself. A later difference
    // can then come from the second program alone.
    const QByteArray settingsBefore = settings();

    ProgramRun second(t);
    // Ends before the login: the counter of login windows below stays at 0, and the one message is
    // the refusal.
    EXPECT_EQ(second.start(), StartupResult::Ended);
    EXPECT_EQ(second.exits, 1);
    EXPECT_EQ(settings(), settingsBefore);
    ASSERT_EQ(second.ui.messages.size(), 1);
    EXPECT_EQ(second.ui.lastMessage().text, QStringLiteral("Die Anwendung läuft bereits..."));
    EXPECT_EQ(second.ui.lastMessage().title, QStringLiteral("Achtung"));
    EXPECT_EQ(second.ui.lastMessage().icon, platform::ui::Icon::Warning);
    EXPECT_EQ(second.loginShown, 0);
    // The refused program must not release a lock it does not own, or a third start could run
    // beside the first.
    EXPECT_TRUE(first.startup->instance().Held());
}

TEST_F(StartupSequenceTest, OnceTheFirstProgramHasEndedTheNextOneStarts)
{
    // Held by pointer so that the program can be ended in the middle of the test. With a plain
    // local it would still hold its lock when the next one starts.
    auto first = std::make_unique<ProgramRun>(t);
    ASSERT_EQ(first->start(), StartupResult::Ready);
    // The program's end lets go of its locks (the process takes them along).
    first.reset();
    ProgramRun next(t);
    EXPECT_EQ(next.start(), StartupResult::Ready) << next.messageTexts().join(u'|').toStdString();
}

TEST_F(StartupSequenceTest, ACancelledLoginEndsWithoutAMessage)
{
    const QByteArray settingsBefore = settings();
    ProgramRun run(t);
    // The cancel comes before the main window, so there is neither a window to unload nor anything
    // to tell the user.
    run.cancelLogin = true;
    EXPECT_EQ(run.start(), StartupResult::Ended);
    EXPECT_EQ(run.exits, 1);
    EXPECT_TRUE(run.ui.messages.isEmpty());
    EXPECT_EQ(run.mainWindowShown, 0);
    EXPECT_EQ(settings(), settingsBefore);
}

TEST_F(StartupSequenceTest, DatabasesInUseByAnotherProgramAreNamedAndNothingIsTouched)
{
    // Data and settings are both recorded before the locks are taken, as the state the refused
    // start has to leave untouched.
    const QString survey = surveyDump();
    const QByteArray settings = t.readFile(t.app.paths.MainIniPath);
    // Takes the lock files at the paths the program itself uses for these databases. QLockFile
    // refuses a second holder even within one process, so the test can stand in for another
    // program.
    QLockFile surveyLock(core::DatabaseLockPath(t.app.paths.SurveyDbPath));
    QLockFile keyTablesLock(core::DatabaseLockPath(t.app.paths.KeyTablesDbPath));
    // Timeout 0 means one try without waiting. Both locks are needed, since the message has to
    // name both databases at once.
    ASSERT_TRUE(surveyLock.tryLock(0) && keyTablesLock.tryLock(0));

    ProgramRun run(t);
    run.schoolHasKeys = false;  // the start ends before the key step; the test writes nothing either
    EXPECT_EQ(run.start(), StartupResult::Ended);
    EXPECT_EQ(run.exits, 1);
    EXPECT_EQ(run.mainWindowShown, 1);
    // Shown once and unloaded once: the locks are looked at after the main window appears, so the
    // start has to take the window away again.
    EXPECT_EQ(run.mainWindowUnloaded, 1);
    ASSERT_FALSE(run.ui.messages.isEmpty());
    const auto& m = run.ui.lastMessage();
    EXPECT_EQ(m.title, QStringLiteral("Zugriffsproblem"));
    EXPECT_EQ(m.icon, platform::ui::Icon::Critical);
    // Five parts joined by the program's line break: the opening, one line per locked database in
    // the order survey then key tables, and two closing lines.
    EXPECT_EQ(m.text, QStringList({QStringLiteral("Die Datenbank "), run.app.paths.SurveyDbDir + u"KVQPC.MDB",
                                   run.app.paths.KeyTablesDir + u"KVQTABS.MDB", QStringLiteral("ist schon im Zugriff."),
                                   QStringLiteral("Bitte die Datenbank schließen und Programm neu starten.")})
                          .join(kLf));
    EXPECT_EQ(run.startPageShown, 0);
    // No data and no settings were written.
    EXPECT_EQ(FirstDifference(survey, surveyDump()), QString());
    EXPECT_EQ(t.readFile(t.app.paths.MainIniPath), settings);
}

// A run killed midway leaves what it worked on: a restore its two hidden
// copies beside the survey database, a backup its unfinished file with its
// journals in the backup folder, a department reading its working copies in
// the working folder, a pupil import or a support package its work folder. The next start clears them, and only them: not while another
// program holds the survey database (its restore may be running), and never
// the work folder of a process that still runs.
TEST_F(StartupSequenceTest, WhatAKilledRunLeftIsClearedByTheNextStart)
{
    // A temporary folder of the test's own, so that the clearing neither meets nor removes work
    // folders in the real one.
    const QString temp = t.path(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(temp));
    const QByteArray tempBefore = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.toLocal8Bit());
    // A guard, because a failing ASSERT leaves the test early and later tests in this process
    // would otherwise keep the changed TMPDIR.
    const auto restoreTemp = qScopeGuard([&] { qputenv("TMPDIR", tempBefore); });

    // A process that has ended: its id names no running process any more.
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0)
        ::_exit(0);
    // Collects the ended child. Until then it would stay a zombie whose id still counts as
    // existing, and its folders would look like those of a running process.
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    // The file is closed, and so written out, when the lambda returns. A failing ASSERT leaves the
    // lambda only.
    const auto place = [](const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
        f.write(bytes);
    };
    // Builds names of the form prefix, process id, suffix, such as "kvqimport-4711-Ab12Cd" for
    // process 4711. It uses EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    const auto workFolder = [&](const char* prefix, qint64 pid) {
        const QString folder = temp + u'/' + QLatin1String(prefix) + u'-' + QString::number(pid) + u"-Ab12Cd";
        EXPECT_TRUE(QDir().mkpath(folder));
        place(folder + u"/xyz.txt", "Schueler");
        return folder;
    };
    const QString killedImport = workFolder("kvqimport", gone);
    const QString killedPackage = workFolder("kvq-beratung", gone);
    // Carries the id of the test process itself, which is surely running, so the same prefix as
    // above must survive here.
    const QString runningImport = workFolder("kvqimport", ::getpid());
    // Pairs an ended process with a foreign prefix: an id that no longer runs is not reason enough
    // to delete a folder.
    const QString othersFolder = temp + u"/anderes-" + QString::number(gone) + u"-Ab12Cd";
    ASSERT_TRUE(QDir().mkpath(othersFolder));

    // Gathers what has to survive the refused start and be gone after the successful one: four
    // restore files, three of the backup, five working copies and one converted copy, 13 in total.
    QStringList copies;
    for (const QString& copy : {maintenance::RestoreWorkingCopyPath(t.app.paths.SurveyDbPath),
                                maintenance::RestoreBackupCopyPath(t.app.paths.SurveyDbPath)})
        copies << copy << copy + u"-journal";
    // A backup killed while it was written: its hidden file in the backup
    // folder with the journals of its write-ahead log. A finished backup and
    // a file of the user's beside them stay.
    const QString backups = maintenance::BackupFolder(t.app);
    ASSERT_TRUE(QDir().mkpath(backups));
    // An unfinished backup differs from a finished one by the leading dot and the added ".teil";
    // its two journals append their endings to that full name.
    const QString part = backups + u"/.20231005_1_AUTOSICHERUNG.MDB.teil";
    for (const char* suffix : {"", "-wal", "-shm"})
        copies << part + QLatin1String(suffix);
    const QString finished = backups + u"/20231004_1_AUTOSICHERUNG.MDB";
    // Shares the ending ".teil" with the unfinished backup but not the rest of the name, so
    // clearing by ending alone would fail the test.
    const QString usersFile = backups + u"/notizen.teil";
    // A reading killed midway: its copies in the working folder.
    const QString working = core::WorkingCopiesFolder(t.app);
    ASSERT_TRUE(QDir().mkpath(working));
    // The endings appear in upper and lower case, and the stems differ, so the clearing cannot
    // depend on one spelling or on one name.
    for (const char* name : {"/abteilung.AB$", "/abteilung.AB1", "/abteilung.$$$", "/ALT.ab$", "/ALT.ab1"})
        copies << working + QLatin1String(name);
    // An earlier version's converted copy in the data folder itself.
    copies << platform::files::joinPath(t.app.paths.DefaultDataDir, QStringLiteral("V1100001.$$$"));
    // Has the same stem as three of the working copies and differs in its ending, so clearing by
    // stem alone would remove it.
    const QString usersWorkingFile = working + u"/abteilung.txt";
    // The files are created here, once the list is complete, so that each path checked later did
    // exist at first.
    for (const QString& copy : copies)
        place(copy, QByteArray(4096, 'x'));
    place(finished, QByteArray(4096, 'y'));
    place(usersFile, "Notiz");
    place(usersWorkingFile, "Notiz");

    {
        // Another program holds the survey database: its copies may be a
        // running restore's.
        QLockFile surveyLock(core::DatabaseLockPath(t.app.paths.SurveyDbPath));
        // Held to the end of this block only; the run after it needs the database free.
        ASSERT_TRUE(surveyLock.tryLock(0));
        ProgramRun refused(t);
        refused.schoolHasKeys = false;
        // This start is refused, and the loop below requires that it leaves each of the 13 files
        // where it was.
        EXPECT_EQ(refused.start(), StartupResult::Ended);
        for (const QString& copy : copies)
            EXPECT_TRUE(QFileInfo::exists(copy)) << copy.toStdString();
    }

    ProgramRun run(t);
    ASSERT_EQ(run.start(), StartupResult::Ready) << run.messageTexts().join(u'|').toStdString();
    for (const QString& copy : copies)
        EXPECT_FALSE(QFileInfo::exists(copy)) << copy.toStdString();
    EXPECT_TRUE(QFileInfo::exists(finished)) << "a finished backup went";
    EXPECT_TRUE(QFileInfo::exists(usersFile)) << "a file that is no backup's went";
    EXPECT_TRUE(QFileInfo::exists(usersWorkingFile)) << "a file that is no working copy went";
    EXPECT_FALSE(QFileInfo::exists(killedImport));
    EXPECT_FALSE(QFileInfo::exists(killedPackage));
    EXPECT_TRUE(QFileInfo::exists(runningImport + u"/xyz.txt")) << "a running import's folder went";
    EXPECT_TRUE(QFileInfo::exists(othersFolder)) << "a folder of another program went";
    // The restore copies lie beside the survey database, which itself has to survive their
    // clearing.
    EXPECT_TRUE(QFileInfo::exists(t.app.paths.SurveyDbPath));
}

// What a run killed midway in a pupil import or in a check run left marked
// is told by the next start, once: the pupil import is offered to be run
// again (from a survey window, where to run it again is said), the form of
// the check run is no longer checked.
TEST_F(StartupSequenceTest, ACutOffPupilImportOrCheckRunIsToldByTheNextStart)
{
    // This kind of import can be repeated from the start itself, so its text ends in a question.
    // The text for an import from a window, further down, ends in a request instead.
    const QString importText =
        QStringLiteral("Der Import der Schülerdaten (SIM.TXT über die Belegübersicht), begonnen am 02.05.2023 10:30, "
                       "wurde nicht beendet. Die Daten der Schule sind möglicherweise nur zum Teil übernommen.\r\n\r\n"
                       "Soll der Import jetzt wiederholt werden?");
    const QString checkText = QStringLiteral(
        "Die Prüfung von KLD323 wurde beim letzten Mal nicht beendet. Die Prüfergebnisse sind unvollständig; bitte "
        "prüfen Sie diese Daten erneut.");
    {
        ProgramRun cutOff(t);
        // The hook runs inside start(), after the login and before the start looks for cut-off
        // work. Marks set here are therefore treated like those of an earlier, killed run, and one
        // start both plants and finds them.
        cutOff.afterLogin = [](core::App& app) {
            ASSERT_TRUE(imports::MarkPupilImportBegun(app, imports::PupilImportKind::SurveyLevel).ok());
            // Counters of a run stored, its findings not.
            ASSERT_TRUE(plausi::StoreRunStamp(*app.db.SurveyDb, QStringLiteral("100001"), {8, 3, 5}).ok());
            // Set beforehand, so that the unchecked form found below is the work of the start and
            // not its initial state.
            ASSERT_TRUE(plausi::SetBelegCheckedFlag(app, 1, 3).ok());
        };
        ASSERT_EQ(cutOff.start(), StartupResult::Ready) << cutOff.messageTexts().join(u'|').toStdString();
        EXPECT_TRUE(cutOff.messageTexts().contains(importText)) << cutOff.messageTexts().join(u'|').toStdString();
        EXPECT_TRUE(cutOff.messageTexts().contains(checkText)) << cutOff.messageTexts().join(u'|').toStdString();
        // The question was followed by one repeat of the import, not just by the message.
        EXPECT_EQ(cutOff.pupilImportsRepeated, 1);
        const auto flag = cutOff.app.db.AdminDb->scalar(QStringLiteral("SELECT KLD323 FROM PLTabelle"));
        // Stops if the query failed, since the flag's value may be read only from a result that is
        // ok.
        ASSERT_TRUE(flag.ok());
        EXPECT_FALSE(flag.value().toBool()) << "the form of the cut-off run is still checked";
    }
    {
        // Told once.
        ProgramRun again(t);
        // Nothing is planted in this run. Silence here shows that the previous start removed its
        // marks after telling of them.
        ASSERT_EQ(again.start(), StartupResult::Ready);
        EXPECT_FALSE(again.messageTexts().contains(importText));
        EXPECT_FALSE(again.messageTexts().contains(checkText));
        EXPECT_EQ(again.pupilImportsRepeated, 0);
    }
    ProgramRun window(t);
    window.afterLogin = [](core::App& app) {
        // This kind also records the form the import was started from, because the message has to
        // name the window to go back to.
        ASSERT_TRUE(imports::MarkPupilImportBegun(app, imports::PupilImportKind::SurveyWindow,
                                                  QStringLiteral("frmSCD012")).ok());
    };
    ASSERT_EQ(window.start(), StartupResult::Ready);
    EXPECT_TRUE(window.messageTexts().contains(
        QStringLiteral("Der Import der Schülerdaten (SIM.TXT im Fenster frmSCD012), begonnen am 02.05.2023 10:30, "
                       "wurde nicht beendet. Die Daten der Schule sind möglicherweise nur zum Teil übernommen.\r\n\r\n"
                       "Bitte wiederholen Sie den Import dort.")))
        << window.messageTexts().join(u'|').toStdString();
    // An import from a survey window is only told of; the start must not run it on its own.
    EXPECT_EQ(window.pupilImportsRepeated, 0);
}

// A department reading whose passes over the rows it stored were cut off
// (a kill after its last Ja) is told by the next start and its passes run,
// once.
TEST_F(StartupSequenceTest, ADepartmentReadingCutOffBeforeItsPassesIsCompletedByTheNextStart)
{
    // The text announces the completion instead of asking for it, so no answer of the user decides
    // whether the passes run.
    const QString text = QStringLiteral(
        "Die Einlesung der Abteilungsdaten vom 02.05.2023 10:30 wurde nach dem Speichern der Daten abgebrochen, bevor "
        "die Daten der Schule abgeglichen waren (Lehrerwochenstunden, Summen der Abgänger, Umschlüsselungen). Der "
        "Abgleich wird jetzt nachgeholt.");
    {
        ProgramRun cutOff(t);
        // Sets the note a finished storing leaves while its passes are still to come. The same
        // start finds it, as the hook runs before that check.
        cutOff.afterLogin = [](core::App& app) { ASSERT_TRUE(transfer::reader::MarkDepartmentFollowUpsOpen(
                                            app, {transfer::reader::FollowUpsOf::SurveyLevel, {}, {}})
                                            .ok()); };
        ASSERT_EQ(cutOff.start(), StartupResult::Ready) << cutOff.messageTexts().join(u'|').toStdString();
        EXPECT_TRUE(cutOff.messageTexts().contains(text)) << cutOff.messageTexts().join(u'|').toStdString();
        // Two levels to check: ok() says that the note could be read, and the empty optional that
        // none is left. A failed read must not pass for a finished job.
        const auto open = transfer::reader::DepartmentFollowUpsOpen(cutOff.app);
        ASSERT_TRUE(open.ok());
        EXPECT_FALSE(open.value().has_value());
    }
    ProgramRun again(t);
    ASSERT_EQ(again.start(), StartupResult::Ready);
    EXPECT_FALSE(again.messageTexts().contains(text));
}

// The school sections of record 04 a reading noted with the school's tables
// but had not yet written to the school directory when it was cut off are
// written by the next start, each once, and the note goes with them; the
// start after finds nothing left to write.
TEST_F(StartupSequenceTest, SchoolSectionsACutOffReadingNotedAreWrittenByTheNextStart)
{
    // Reads the school's sections through the app's own directory connection, one "SGL|FSP" text
    // per row in sorted order. Null becomes empty text. On a failure it records it and returns the
    // rows so far, since a lambda with a return value cannot use ASSERT.
    const auto sections = [](core::App& app) {
        QStringList rows;
        platform::db::Database* directory = core::SchoolSectionsDb(app);
        EXPECT_TRUE(directory);
        if (!directory)
            return rows;
        auto rs = directory->openRecordset(
            QStringLiteral("SELECT IIf(IsNull(SGL), '', SGL), IIf(IsNull(FSP), '', FSP) FROM WeitereSF WHERE SNR = ? "
                           "ORDER BY SGL, FSP"),
            {QStringLiteral("100001")});
        EXPECT_TRUE(rs.ok());
        if (!rs.ok())
            return rows;
        platform::db::Recordset& r = *rs.value();
        while (!r.eof()) {
            rows.append(r.value(0).toString() + u'|' + r.value(1).toString());
            // Without this break a failing step would leave eof() false and the loop would not
            // end.
            if (!r.moveNext().ok())
                break;
        }
        return rows;
    };
    // Sorted as the query sorts. D|LE is in the directory beforehand and also in the record, so it
    // has to appear once; as this is a list and not a set, a doubled row would fail the
    // comparison.
    const QStringList written{QStringLiteral("B1|ES"), QStringLiteral("C|GG"), QStringLiteral("D|LE")};
    {
        ProgramRun cutOff(t);
        // Both outlive the hook, which fills them by reference; they are examined after start()
        // has returned.
        QStringList whileNoted;
        QStringList rejected;
        cutOff.afterLogin = [&](core::App& app) {
            platform::db::Database* directory = core::SchoolSectionsDb(app);
            ASSERT_TRUE(directory);
            // Replaces whatever sections the sample school has by one known row, so that the
            // expected lists can be exact.
            ASSERT_TRUE(directory->execute(QStringLiteral("DELETE FROM WeitereSF WHERE SNR = '100001'")).ok());
            ASSERT_TRUE(directory->execute(QStringLiteral("INSERT INTO WeitereSF (SNR, SGL, FSP) VALUES ('100001', 'D', 'LE')")).ok());
            // The reading's unit noted two sections, then the process died.
            app.school.SchoolForm = QStringLiteral("GE");
            transfer::reader::RecordFileValues values;
            values.FileVersionCode = QStringLiteral("V730");
            // Collects lines the reader turns down together with its reason. Without it a rejected
            // section would show later merely as a missing row.
            values.Protokoll = [&rejected](const QString& line, const QString& reason) {
                rejected.append(line + u": " + reason);
            };
            // After the record number 04 and the school number 100001 come three places for the
            // section and then the focus: "04100001C  GG" has "C" with two blanks and "GG", and
            // ends up as C|GG.
            const transfer::reader::RecordFileText text(
                {QStringLiteral("04100001B1 ES"), QStringLiteral("04100001C  GG"), QStringLiteral("04100001D  LE")});
            transfer::reader::ReaderCall call{app, text, values};
            transfer::reader::ReadSatz04(call);
            // Taken right after the reader returns and before the start goes on, to see the
            // directory while the sections are noted but not yet written.
            whileNoted = sections(app);
        };
        ASSERT_EQ(cutOff.start(), StartupResult::Ready) << cutOff.messageTexts().join(u'|').toStdString();
        EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
        // At this point the row put in by the test has to be the only one: the reader leaves the
        // directory to the later step, which a cut-off run does not reach.
        EXPECT_EQ(whileNoted, QStringList{QStringLiteral("D|LE")}) << "the reader wrote the directory itself";
        EXPECT_EQ(sections(cutOff.app), written);
        // The note must go once its sections are written, or the next start would do the work
        // again.
        const auto pending = transfer::reader::PendingSchoolSections(cutOff.app);
        ASSERT_TRUE(pending.ok());
        EXPECT_TRUE(pending.value().isEmpty());
        // The sections are written without a word to the user; a message naming them would fail
        // here.
        EXPECT_FALSE(cutOff.messageTexts().join(u'|').contains(QStringLiteral("Schulformen")))
            << cutOff.messageTexts().join(u'|').toStdString();
    }
    ProgramRun again(t);
    ASSERT_EQ(again.start(), StartupResult::Ready);
    // The same three rows after another start, so nothing was added twice.
    EXPECT_EQ(sections(again.app), written);
}

TEST_F(StartupSequenceTest, AMissingDatabaseOpensTheFoldersDialogAndItsCancelEndsTheProgram)
{
    const QByteArray settingsBefore = settings();
    // No handler for the folders dialog is set in this run, so its showing counts as cancelled.
    ProgramRun run(t);
    // After the login the administration database's folder holds no database.
    run.afterLogin = [this](core::App& app) { app.paths.AdminDbDir = t.path(QStringLiteral("empty/")); };
    EXPECT_EQ(run.start(), StartupResult::Ended);
    EXPECT_EQ(run.foldersDialogShown, 1);
    EXPECT_EQ(run.exits, 1);
    ASSERT_FALSE(run.ui.messages.isEmpty());
    EXPECT_EQ(run.ui.lastMessage().text, QStringLiteral("Programm wird beendet"));
    EXPECT_EQ(run.ui.lastMessage().title, QStringLiteral("Achtung"));
    EXPECT_EQ(run.ui.lastMessage().icon, platform::ui::Icon::Critical);
    // The values that steered the dialog have to be reset even though the program ends, so that
    // they don't reach a later showing.
    EXPECT_EQ(run.app.setup.DirectoryDialogFromMenu, 0);
    EXPECT_TRUE(run.app.setup.MissingDatabaseMessage.isEmpty());
    EXPECT_EQ(run.startPageShown, 0);
    EXPECT_EQ(settings(), settingsBefore);
}

TEST_F(StartupSequenceTest, TheFoldersDialogIsShownAgainUntilTheDatabasesAreThere)
{
    ProgramRun run(t);
    // The right folder, taken before the run starts, so that the dialog's handler can put it back
    // after the login hook has led the run astray.
    const QString folder = t.app.paths.AdminDbDir;
    run.afterLogin = [this](core::App& app) { app.paths.AdminDbDir = t.path(QStringLiteral("empty/")); };
    // The counter is raised before the handler is called: at the first showing it is 1 and nothing
    // changes, at the second it is 2 and the folder is corrected. The start then finds the
    // databases, which gives the total of 2 below.
    run.foldersDialog = [&](core::App& app) {
        // The first showing changes nothing; at the second the user names
        // the right folder.
        if (run.foldersDialogShown == 2)
            app.paths.AdminDbDir = folder;
    };
    EXPECT_EQ(run.start(), StartupResult::Ready) << run.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(run.foldersDialogShown, 2);
    EXPECT_EQ(run.exits, 0);
}

TEST_F(StartupSequenceTest, TheOfficesSettingsFileMissingOrOutdatedIsReportedAndTheStartGoesOn)
{
    struct Case {
        const char* name;
        // Called in the loop and not while the table is built, so that each case changes the file
        // just before its own run.
        std::function<void()> prepare;
        QString title;
        platform::ui::Icon icon;
        QString firstLine;
    };
    const QString folder = t.app.paths.ProgramDir;
    const QString file = folder + u"PRQPL32.INI";
    // Kept so that each case begins with the full file; the first case deletes it and the others
    // overwrite its year.
    const QByteArray original = t.readFile(file);
    const Case cases[] = {
        {"missing", [&] { QFile::remove(file); }, QStringLiteral("Datei nicht vorhanden"), platform::ui::Icon::Critical,
         u"prqpl32.INI ist nicht im Programm-Verzeichnis " + folder + u" vorhanden."},
        {"last year", [&] { writeSurveyYear(QStringLiteral("22")); }, QStringLiteral("Datei nicht aktuell"),
         platform::ui::Icon::Information,
         QStringLiteral("In der Datei PRQPL32.INI ist nicht das aktuelle Schuljahr eingetragen!")},
        {"no year", [&] { writeSurveyYear(QString()); }, QStringLiteral("Datei nicht aktuell"),
         platform::ui::Icon::Information,
         QStringLiteral("In der Datei PRQPL32.INI ist nicht das aktuelle Schuljahr eingetragen!")},
        {"next year", [&] { writeSurveyYear(QStringLiteral("24")); }, QString(), platform::ui::Icon::None, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.writeFile(QStringLiteral("prog/PRQPL32.INI"), original);
        c.prepare();
        ProgramRun run(t);
        EXPECT_EQ(run.start(), StartupResult::Ready) << run.messageTexts().join(u'|').toStdString();
        // An empty first line marks the case without a report. The year 24 passes silently,
        // whereas 22 and a blank year are reported.
        if (c.firstLine.isEmpty()) {
            EXPECT_TRUE(run.ui.messages.isEmpty()) << run.messageTexts().join(u'|').toStdString();
            continue;
        }
        ASSERT_EQ(run.ui.messages.size(), 1) << run.messageTexts().join(u'|').toStdString();
        const auto& m = run.ui.messages.first();
        EXPECT_EQ(m.title, c.title);
        EXPECT_EQ(m.icon, c.icon);
        // Built before the main window is shown: lines end in CR LF.
        EXPECT_EQ(m.text.split(QStringLiteral("\r\n")).first(), c.firstLine);
        // The icon tells the two texts apart: the report of a missing file has 2 lines, that of an
        // outdated one 6.
        EXPECT_EQ(m.text.split(QStringLiteral("\r\n")).size(), c.icon == platform::ui::Icon::Critical ? 2 : 6);
    }
}

TEST_F(StartupSequenceTest, AFailingStepEndsTheStartWithItsErrorAndTheStatusLineReady)
{
    // The school has no Satz90 row yet; adding it fails.
    FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz90"), QStringLiteral("INSERT"));
    const QByteArray settingsBefore = settings();
    ProgramRun run(t);
    // The error comes from a step after the main window appeared, and ends the program before the
    // start page.
    EXPECT_EQ(run.start(), StartupResult::Ended);
    EXPECT_EQ(run.exits, 1);
    EXPECT_EQ(run.startPageShown, 0);
    ASSERT_FALSE(run.ui.messages.isEmpty());
    const auto& m = run.ui.lastMessage();
    EXPECT_EQ(m.title, QStringLiteral("Achtung"));
    EXPECT_EQ(m.icon, platform::ui::Icon::Critical);
    // By now the program's own line break is in use, so the text is split with kLf: a heading, the
    // error's description and its code.
    const QStringList lines = m.text.split(kLf);
    ASSERT_EQ(lines.size(), 3) << m.text.toStdString();
    EXPECT_EQ(lines.at(0), QStringLiteral("Fehler beim Starten von KVQPC"));
    // The engine refused the row as it refuses a duplicate key.
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral(" Fehler = "))) << lines.at(1).toStdString();
    // The prefix " Fehler = " is 10 characters long, so a longer line proves that a description
    // follows it.
    EXPECT_GT(lines.at(1).size(), 10);
    EXPECT_EQ(lines.at(2), QStringLiteral(" Fehlercode = 3022"));
    // The failure handler has to reset the status line as well; otherwise the waiting text of the
    // interrupted step would stay.
    EXPECT_EQ(run.ui.statusLine, QStringLiteral("Bereit"));
    EXPECT_EQ(settings(), settingsBefore);
}

TEST_F(StartupSequenceTest, TheDepartmentModeShowsItsNoticeAndItsCaption)
{
    // Written once before the loop, so both cases run in the department mode; they differ in the
    // login number alone.
    ASSERT_TRUE(platform::ini::writePrivateProfile(t.app.paths.MainIniPath, QStringLiteral("KVQPC"),
                                                   QStringLiteral("FachAbt"), QStringLiteral("1"))
                    .ok());
    struct Case {
        const char* loginNumber;  // null: the number typed at the login
        QString notice;
    };
    const Case cases[] = {
        {nullptr, QStringLiteral("Testversion für Fachabteilung Orvando und andere Tester...")},
        {"999999", QStringLiteral("Plausibitäts-Version für Fachabteilung Orvando")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loginNumber ? c.loginNumber : "typed number");
        ProgramRun run(t);
        // Replaces the number noted at the login after the login is over, because the notice shown
        // later is chosen by it. With null the number stays as the login left it.
        if (c.loginNumber)
            run.afterLogin = [&c](core::App& app) { app.setup.LoginSchoolNumber = QString::fromUtf8(c.loginNumber); };
        ASSERT_EQ(run.start(), StartupResult::Ready) << run.messageTexts().join(u'|').toStdString();
        // A start without this setting leaves the flag false, so it is the mode that turns it on.
        EXPECT_TRUE(run.app.startup.ShowDiagnosticErrors);
        EXPECT_TRUE(run.window.caption.endsWith(QStringLiteral(" - [Orvando-Fachabteilung]")));
        ASSERT_EQ(run.ui.messages.size(), 1) << run.messageTexts().join(u'|').toStdString();
        EXPECT_EQ(run.ui.lastMessage().text, c.notice);
        EXPECT_EQ(run.ui.lastMessage().title, QStringLiteral("Hinweis"));
        EXPECT_EQ(run.ui.lastMessage().icon, platform::ui::Icon::None);
    }
}

TEST_F(StartupSequenceTest, TheCommandLineSwitches)
{
    struct Case {
        const char* commandLine;
        bool terminalServer;
        bool presetSwitch;
    };
    // "x" counts in either case and between blanks, but must stand alone: "Xy" is no switch.
    // "-TS:" must come first apart from blanks, in either case, and may be followed by more; plain
    // "TS" lacks the dash and the colon.
    const Case cases[] = {
        {"", false, false},          {"X", false, true},           {"x", false, true},
        {"  x  ", false, true},      {"Xy", false, false},         {"-TS: /share", true, false},
        {"-ts: /share /S", true, false}, {" -TS:", true, false},   {"TS", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        EXPECT_EQ(startup::IsTerminalServerCommandLine(QString::fromUtf8(c.commandLine)), c.terminalServer);
        EXPECT_EQ(startup::IsPresetSwitch(QString::fromUtf8(c.commandLine)), c.presetSwitch);
    }

    // "X" lifts the demand for the office's default data for this run.
    ProgramRun run(t);
    run.app.setup.CommandLine = QStringLiteral("x");
    // The hook raises the demand after the login. False at the end can then come only from the
    // switch, not from a school that expects no default data.
    run.afterLogin = [](core::App& app) { app.school.PresetDataExpected = true; };
    ASSERT_EQ(run.start(), StartupResult::Ready);
    EXPECT_FALSE(run.app.school.PresetDataExpected);
}

TEST_F(StartupSequenceTest, AnOlderInstallationIsUpgradedAndRelinkedAndTheNextStartChangesNothing)
{
    const core::Paths& p = t.app.paths;
    {
        // The state an older version left: no places of residence, fields
        // the upgrade adds are missing; the school's Satz90 row is there.
        auto survey = platform::db::Database::open(p.SurveyDbPath).value();
        // These connections are closed at the end of the block, before the run opens the same
        // files.
        ASSERT_TRUE(survey->dropTable(QStringLiteral("Satz94")).ok());
        ASSERT_TRUE(survey->dropField(QStringLiteral("Satz84"), QStringLiteral("K84ZUW")).ok());
        ASSERT_TRUE(survey->dropField(QStringLiteral("Satz01"), QStringLiteral("B01Betreuung")).ok());
        ASSERT_TRUE(survey->execute(QStringLiteral("INSERT INTO Satz90 (zSNR) VALUES ('100001')")).ok());
        auto admin = platform::db::Database::open(p.AdminDbPath).value();
        ASSERT_TRUE(admin->dropField(QStringLiteral("PLTabelle"), QStringLiteral("Standorte")).ok());
        ASSERT_TRUE(admin->dropField(QStringLiteral("SIM"), QStringLiteral("Einschulungsart")).ok());
    }
    // An update also asked for the upgrade, in both folders.
    t.writeFile(QStringLiteral("prog/VNEU.TXT"), {});
    t.writeFile(QStringLiteral("prog/KVQPC32/KVQ/VNEU.TXT"), {});

    QString survey, admin;
    {
        ProgramRun run(t);
        ASSERT_EQ(run.start(), StartupResult::Ready) << run.messageTexts().join(u'|').toStdString();
        EXPECT_EQ(run.startPageShown, 1);
        EXPECT_EQ(run.statusAtStartPage, QStringLiteral("Bereit"));
        // One notice, although two markers and several missing fields each call for the upgrade.
        EXPECT_EQ(run.noticesShown, 1);
        // The note about school administration software, and nothing else.
        ASSERT_EQ(run.ui.messages.size(), 1) << run.messageTexts().join(u'|').toStdString();
        EXPECT_EQ(run.ui.lastMessage().title, QStringLiteral("Achtung"));
        EXPECT_TRUE(run.ui.lastMessage().text.startsWith(QStringLiteral("  Bitte beachten Sie!") + kLf));
        EXPECT_FALSE(QFile::exists(p.ProgramDir + u"VNEU.TXT"));
        EXPECT_FALSE(QFile::exists(p.DefaultDataDir + u"VNEU.TXT"));

        auto surveyDb = platform::db::Database::open(p.SurveyDbPath).value();
        auto adminDb = platform::db::Database::open(p.AdminDbPath).value();
        // The dropped table and the four dropped fields, checked one by one across both databases,
        // since each is restored on its own.
        EXPECT_TRUE(surveyDb->tableExists(QStringLiteral("Satz94")));
        EXPECT_TRUE(surveyDb->fieldExists(QStringLiteral("Satz84"), QStringLiteral("K84ZUW")));
        EXPECT_TRUE(surveyDb->fieldExists(QStringLiteral("Satz01"), QStringLiteral("B01Betreuung")));
        EXPECT_TRUE(adminDb->fieldExists(QStringLiteral("PLTabelle"), QStringLiteral("Standorte")));
        EXPECT_TRUE(adminDb->fieldExists(QStringLiteral("SIM"), QStringLiteral("Einschulungsart")));
        // The links of both files name this installation's files.
        for (platform::db::Database* db : {adminDb.get(), surveyDb.get()}) {
            const auto links = db->links();
            // The same numbers of links as in a fresh installation, so the upgrade neither lost
            // one nor added one.
            EXPECT_EQ(links.size(), db == adminDb.get() ? 21 : 4);
            for (const platform::db::LinkInfo& l : links)
                EXPECT_TRUE(l.databasePath().startsWith(t.path(QStringLiteral("prog/KVQPC32/"))))
                    << l.name.toStdString() << " " << l.databasePath().toStdString();
        }
        // The upgraded school is an ordinary school from here on.
        EXPECT_EQ(adminDb->countRows(QStringLiteral("SELECT * FROM Programmversion WHERE zSNR = '100001'")).value(), 1);
        survey = surveyDump();
        admin = adminDump();
    }

    ProgramRun next(t);
    ASSERT_EQ(next.start(), StartupResult::Ready) << next.messageTexts().join(u'|').toStdString();
    // With the markers deleted and the fields in place, nothing asks for the upgrade any more.
    EXPECT_EQ(next.noticesShown, 0);
    EXPECT_TRUE(next.ui.messages.isEmpty()) << next.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(DifferingLines(survey, surveyDump()), QStringList());
    EXPECT_EQ(DifferingLines(admin, adminDump()), QStringList());
}

TEST_F(StartupSequenceTest, AFailedMasterDataLoadEndsTheStartOnlyAfterACancel)
{
    // The school's master record cannot be written: the master-data load
    // fails with its own message.
    FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz01"), QStringLiteral("UPDATE"));
    const QByteArray settingsBefore = settings();

    struct Case {
        const char* name;
        bool cancelled;
    };
    // Both runs fail to load the master data; whether a cancel was noted beforehand decides if the
    // start ends there or goes on.
    for (const Case& c : {Case{"cancelled", true}, Case{"not cancelled", false}}) {
        SCOPED_TRACE(c.name);
        // A marker asks for the upgrade, whose notice lets a window event
        // through.
        t.writeFile(QStringLiteral("prog/KVQPC32/KVQ/VNEU.TXT"), {});
        ProgramRun run(t);
        // Sets the cancel while the notice is up, which is before the master data are loaded, so
        // the failing load finds it.
        run.whileNoticeShown = [&c](core::App& app) { app.UserCancelled = c.cancelled; };
        EXPECT_EQ(run.start(), StartupResult::Ended);
        EXPECT_EQ(run.exits, 1);
        EXPECT_EQ(run.startPageShown, 0);
        // A fatal check, as the message at index 1 is read next and must exist.
        ASSERT_GE(run.ui.messages.size(), 2) << run.messageTexts().join(u'|').toStdString();
        const auto& masterData = run.ui.messages.at(1);  // after the upgrade's note
        EXPECT_TRUE(masterData.text.startsWith(QStringLiteral("Fehler beim Ermitteln der Schuldaten")))
            << masterData.text.toStdString();
        if (c.cancelled) {
            // Ended right there: main window unloaded, no further message.
            EXPECT_EQ(run.ui.messages.size(), 2) << run.messageTexts().join(u'|').toStdString();
            EXPECT_EQ(run.mainWindowUnloaded, 1);
            // The caption is set after the master data are loaded, so an empty one shows that the
            // start went no further.
            EXPECT_TRUE(run.window.caption.isEmpty());
        } else {
            // The start goes on (the caption is set) and ends later, when a
            // repair writes the master record, through the failure handler.
            EXPECT_FALSE(run.window.caption.isEmpty());
            EXPECT_TRUE(run.ui.lastMessage().text.startsWith(QStringLiteral("Fehler beim Starten von KVQPC")))
                << run.ui.lastMessage().text.toStdString();
        }
        EXPECT_EQ(settings(), settingsBefore);
    }
}

TEST_F(StartupSequenceTest, WithoutASchoolNumberTheMasterDataArePending)
{
    ProgramRun run(t);
    // The login normally refuses an empty number.
    run.afterLogin = [](core::App& app) { app.school.CurrentSchoolNumber.clear(); };
    ASSERT_EQ(run.start(), StartupResult::Ready) << run.messageTexts().join(u'|').toStdString();
    EXPECT_TRUE(run.app.startup.MasterDataLoadPending);
    // Number and form name are both empty, which leaves two blanks after "Schule" and nothing
    // behind the last dash.
    EXPECT_TRUE(run.window.caption.endsWith(QStringLiteral(" - Schule  - ")))
        << run.window.caption.toStdString();
}

TEST_F(StartupSequenceTest, TheBackupAtStartRunsWhenItIsSwitchedOn)
{
    // Off comes first on purpose: both runs would use the same file name, so a backup made earlier
    // would spoil the check that none exists.
    for (const bool switchedOn : {false, true}) {
        SCOPED_TRACE(switchedOn ? "switched on" : "switched off");
        // The setting is stored as a number in text form, -1 for on and 0 for off.
        ASSERT_TRUE(platform::ini::writePrivateProfile(t.app.paths.MainIniPath, QStringLiteral("KVQPC"),
                                                       QStringLiteral("AutoSave"),
                                                       switchedOn ? QStringLiteral("-1") : QStringLiteral("0"))
                        .ok());
        ProgramRun run(t);
        ASSERT_EQ(run.start(), StartupResult::Ready) << run.messageTexts().join(u'|').toStdString();
        EXPECT_TRUE(run.ui.messages.isEmpty()) << run.messageTexts().join(u'|').toStdString();
        const QString backup = maintenance::BackupFolder(run.app) + u"/20230502_1_AUTOSICHERUNG.MDB";
        // A fatal check in both directions: no file when switched off, and when switched on a file
        // that can be opened below.
        ASSERT_EQ(QFile::exists(backup), switchedOn);
        if (switchedOn) {
            // Opening the backup as a database and finding the school's row shows a usable copy
            // and not just a file of that name.
            auto db = platform::db::Database::open(backup).value();
            EXPECT_EQ(db->countRows(QStringLiteral("SELECT * FROM Satz01 WHERE zSNR = '100001'")).value(), 1);
        }
    }
}

}  // namespace

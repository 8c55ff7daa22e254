/*
 * Checks how the evaluation program finds its settings file, reads its data folders and options
 * from it, and builds and verifies the database paths. Resolving goes one of two ways, through a
 * local installation or through a share file with an entry per school, and ends the process when
 * neither leads on. The functions pass their results through the shared application object, so the
 * tests prepare its paths, write real files into a temporary tree and read the same fields back.
 * Window centring, file dialog setup and menu hiding are tested at the end.
 */
#include "core/setup/IniSettings.h"
#include "evaluation/Evaluation.h"
#include "evaluation/EvaluationPaths.h"
#include "evaluation/EvaluationServices.h"
#include "support/TestApp.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace testing_support;
using evaluation::IniBranch;

namespace {

// Ending the process is replaced by a counter, so a call that gives up returns to the test and can
// be checked by its result and by exits. The work folder and main settings path start empty, so
// later values must come from the call under test. The application is declared before the
// evaluation object, which is constructed from it.
class EvaluationPathsTest : public ::testing::Test {
protected:
    EvaluationPathsTest()
    {
        t.app.endProcess = [this](int) { ++exits; };
        t.app.school.CurrentSchoolNumber = QStringLiteral("123456");
        t.app.paths.WorkDir.clear();
        t.app.paths.MainIniPath.clear();
    }

    // Sets the program folder with the trailing slash and creates it on disk.
    void programIn(const QString& relative)
    {
        t.app.paths.ProgramDir = t.path(relative) + u'/';
        QDir().mkpath(t.path(relative));
    }
    // Writes a settings file and returns its path; writing to the same name again replaces the
    // content. By default the file has only its section heading, so every key in it counts as
    // missing.
    QString ini(const QString& relative, const QByteArray& content = "[KVQPC]\r\n")
    {
        return t.writeFile(relative, content);
    }

    TestApp t;
    evaluation::Evaluation ev{t.app};
    int exits = 0;
};

TEST_F(EvaluationPathsTest, TheLocalInstallationFindsItsSettingsFile)
{
    struct Case {
        const char* program;
        std::vector<const char*> files;
        const char* workDir;
        const char* mainIni;  // "" when the program ends
    };
    // The second case offers both files and expects the one in the data folder, so the Windows
    // folder comes second. Names are found in either case, and the path keeps the spelling on
    // disk.
    const Case cases[] = {
        // The program in the data folder itself.
        {"c/KVQPC32/KVQ", {"c/KVQPC32/KVQ/KVQPC32.INI"}, "c/KVQPC32/KVQ/", "c/KVQPC32/KVQ/KVQPC32.INI"},
        // The program elsewhere: its data folder lies below it.
        {"c/Auswertung", {"c/Auswertung/KVQPC32/KVQ/kvqpc32.ini", "windows/kvqpc32.ini"},
         "c/Auswertung/KVQPC32/KVQ/", "c/Auswertung/KVQPC32/KVQ/kvqpc32.ini"},
        // Without a file there, the Windows folder's.
        {"c/Auswertung", {"windows/KVQPC32.INI"}, "c/Auswertung/KVQPC32/KVQ/", "windows/KVQPC32.INI"},
        {"c/Auswertung", {}, "c/Auswertung/KVQPC32/KVQ/", ""},
    };
    for (const Case& c : cases) {
        // A new application for each case keeps the files of one from being found in the next. It
        // needs its own replacement for ending the process.
        TestApp fresh;
        fresh.app.endProcess = [this](int) { ++exits; };
        evaluation::Evaluation e(fresh.app);
        fresh.app.paths.ProgramDir = fresh.path(QLatin1String(c.program)) + u'/';
        QDir().mkpath(fresh.path(QLatin1String(c.program)));
        for (const char* f : c.files)
            fresh.writeFile(QLatin1String(f), "[KVQPC]\r\n");
        // The counter belongs to the fixture and would otherwise carry over from the case before.
        exits = 0;
        const bool ok = evaluation::ResolveIniAndPaths(e);
        SCOPED_TRACE(c.program);
        EXPECT_EQ(fresh.app.paths.WorkDir, fresh.path(QLatin1String(c.workDir)));
        if (*c.mainIni) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(exits, 0);
            EXPECT_EQ(fresh.app.paths.MainIniPath, fresh.path(QLatin1String(c.mainIni)));
            EXPECT_EQ(e.Branch, IniBranch::Local);
            // On the local way the program folder also serves as share folder, stored without the
            // trailing slash.
            EXPECT_EQ(fresh.app.paths.ShareDir + u'/', fresh.app.paths.ProgramDir);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(exits, 1);
            ASSERT_EQ(fresh.ui.messages.size(), 1);
            EXPECT_EQ(fresh.ui.lastMessage().title, u"Datei nicht vorhanden");
            // The work folder is put into the message in capitals, the Windows folder as it
            // stands.
            EXPECT_EQ(fresh.ui.lastMessage().text,
                      u"KVQPC32.INI ist weder im Windows-Verzeichnis\r\n" + fresh.app.paths.WindowsDir
                          + u" noch im Applikationsverzeichnis\r\n" + fresh.app.paths.WorkDir.toUpper() + u" vorhanden.");
        }
    }
}

TEST_F(EvaluationPathsTest, TheShareEntryNamesTheSchoolsFolder)
{
    const QString share = t.path(QStringLiteral("share"));
    struct Case {
        QString entry;
        QString workDir;
    };
    const Case cases[] = {
        {t.path(QStringLiteral("abs/123456")), t.path(QStringLiteral("abs/123456/KVQPC32/KVQ/"))},
        // Relative to the share, joined with one separator as the main
        // program joins it.
        {QStringLiteral("\\schulen\\123456"), share + u"/schulen/123456/KVQPC32/KVQ/"},
        {QStringLiteral("schulen\\123456"), share + u"/schulen/123456/KVQPC32/KVQ/"},
        // A data folder itself.
        {QStringLiteral("\\schulen\\123456\\KVQ\\"), share + u"/schulen/123456/KVQ/"},
    };
    programIn(QStringLiteral("prog"));
    for (const Case& c : cases) {
        // The section is the school number and the key pfad names its folder. The file is
        // rewritten for each case, so one entry is valid at a time.
        ini(QStringLiteral("share/kvqpc.ini"), "[123456]\r\npfad=" + c.entry.toUtf8() + "\r\n");
        t.app.TerminalServerMode = true;
        t.app.paths.ShareDir = share;
        ASSERT_TRUE(evaluation::ResolveIniAndPaths(ev)) << c.entry.toStdString();
        EXPECT_EQ(t.app.paths.WorkDir, c.workDir);
        // No such file was written, yet the call succeeds: on the share way the path is put
        // together in lower case without requiring the file.
        EXPECT_EQ(t.app.paths.MainIniPath, c.workDir + u"kvqpc32.ini");
        EXPECT_EQ(ev.Branch, IniBranch::Share);
    }
    EXPECT_EQ(exits, 0);

    // A school without an entry ends the program.
    ini(QStringLiteral("share/kvqpc.ini"), "[654321]\r\npfad=x\r\n");
    // The file exists but has only a section for another school, and the same application that
    // resolved before now fails.
    EXPECT_FALSE(evaluation::ResolveIniAndPaths(ev));
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(t.ui.lastMessage().title, u"Eintrag nicht vorhanden");
    EXPECT_EQ(t.ui.lastMessage().text, u"Es wurde kein Eintrag für Ihre Schule gefunden!\r\nBitte prüfen Sie die "
                                       u"Schulnummer oder \r\nsetzen Sie sich mit Ihrem System-Administrator in "
                                       u"Verbindung!");
}

TEST_F(EvaluationPathsTest, AShareFileInTheProgramFolderTakesEvenALocalStartToTheShareWay)
{
    programIn(QStringLiteral("prog"));
    ini(QStringLiteral("prog/kvqpc.ini"), "[123456]\r\npfad=schule\r\n");
    // Terminal server mode is not switched on here; the share file beside the program is enough.
    // Its relative entry is then joined to the program folder.
    ASSERT_TRUE(evaluation::ResolveIniAndPaths(ev));
    EXPECT_EQ(ev.Branch, IniBranch::Share);
    EXPECT_EQ(t.app.paths.WorkDir, t.path(QStringLiteral("prog/schule/KVQPC32/KVQ/")));
}

TEST_F(EvaluationPathsTest, ATerminalServerStartWithoutShareAsksFirst)
{
    programIn(QStringLiteral("prog"));
    ini(QStringLiteral("prog/KVQPC32/KVQ/KVQPC32.INI"));
    t.app.TerminalServerMode = true;
    // The answer has to be queued before the call, which asks its question while it runs.
    t.ui.queueAnswer(platform::ui::Answer::Cancel);
    EXPECT_FALSE(evaluation::ResolveIniAndPaths(ev));
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(t.ui.lastMessage().title, u"Bitte beachten!");
    EXPECT_EQ(t.ui.lastMessage().buttons, platform::ui::Buttons::OkCancel);

    t.ui.queueAnswer(platform::ui::Answer::Ok);
    EXPECT_TRUE(evaluation::ResolveIniAndPaths(ev));
    // After OK the start goes on as a local one with the program folder as share. The exit count
    // of 1 below is still the one from the cancelled run.
    EXPECT_EQ(t.app.paths.ShareDir, t.path(QStringLiteral("prog")));
    EXPECT_EQ(ev.Branch, IniBranch::Local);
    EXPECT_EQ(exits, 1);
}

TEST_F(EvaluationPathsTest, AKeyTableFolderOfZeroEndsTheProgram)
{
    programIn(QStringLiteral("prog"));
    ini(QStringLiteral("prog/KVQPC32/KVQ/KVQPC32.INI"), "[KVQPC]\r\nPfad3=0\r\n");
    // The settings file itself is found here; it is the value 0 for Pfad3 that stops the start.
    EXPECT_FALSE(evaluation::ResolveIniAndPaths(ev));
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(t.ui.lastMessage().title, u"Kein Eintrag in kvqpc32.ini");
    EXPECT_EQ(t.ui.lastMessage().text, u"Bitte geben Sie zuerst Ihre Daten in KVQPC ein!");

    // A folder that does not exist lets the start go on.
    ini(QStringLiteral("prog/KVQPC32/KVQ/KVQPC32.INI"), "[KVQPC]\r\nPfad3=/nirgends\r\n");
    EXPECT_TRUE(evaluation::ResolveIniAndPaths(ev));
    EXPECT_EQ(exits, 1);
}

TEST_F(EvaluationPathsTest, TheDataFoldersAndSheetOptionsComeFromTheSettingsFile)
{
    programIn(QStringLiteral("prog"));
    // ReadDataPaths reads the file named by MainIniPath, so the path is set directly and the
    // search for it is left out.
    t.app.paths.MainIniPath = ini(QStringLiteral("prog/KVQPC32/KVQ/KVQPC32.INI"),
                                  "[KVQPC]\r\nPfad1=C:\\Daten\\KVQPC32\\KVQ\r\nPfad2=/daten/vw/\r\nWohnorte=0\r\n"
                                  "Altersstruktur=abc\r\n");
    ASSERT_TRUE(evaluation::ReadDataPaths(ev).ok());
    // A reference, so the checks after the later reads see the new values too.
    const core::Paths& p = t.app.paths;
    EXPECT_EQ(p.SurveyDbDir, u"C:/Daten/KVQPC32/KVQ/");
    // Derived from Pfad1 by putting DOKUMENTE in place of its last folder: C:/Daten/KVQPC32/KVQ/
    // gives C:/Daten/KVQPC32/DOKUMENTE/. Backslashes have become slashes and the missing one at
    // the end was added.
    EXPECT_EQ(p.DocumentsDir, u"C:/Daten/KVQPC32/DOKUMENTE/");
    EXPECT_EQ(p.AdminDbDir, u"/daten/vw/");
    EXPECT_EQ(p.KeyTablesDir, t.path(QStringLiteral("prog/")));  // missing: the program folder
    EXPECT_FALSE(t.app.options.ResidenceSheetOption);
    EXPECT_FALSE(t.app.options.AgeStructureOption);  // not a number counts as 0

    ini(QStringLiteral("prog/KVQPC32/KVQ/KVQPC32.INI"), "[KVQPC]\r\nPfad1=/a/\r\nAltersstruktur=-1\r\n");
    // A Pfad1 as short as /a/ fails. The failure comes back as a status with number 5, so a caller
    // has to check it before using the folders.
    const platform::Status tooShort = evaluation::ReadDataPaths(ev);
    ASSERT_FALSE(tooShort.ok());
    EXPECT_EQ(tooShort.error().number, 5);

    ini(QStringLiteral("prog/KVQPC32/KVQ/KVQPC32.INI"), "[KVQPC]\r\n");
    ASSERT_TRUE(evaluation::ReadDataPaths(ev).ok());
    // An option missing from the file counts as switched on, unlike one that is 0 or unreadable.
    EXPECT_TRUE(t.app.options.ResidenceSheetOption);
    EXPECT_TRUE(t.app.options.AgeStructureOption);
    EXPECT_EQ(p.SurveyDbDir, t.path(QStringLiteral("prog/")));
}

TEST_F(EvaluationPathsTest, TheDatabasePathsTakeTheSpellingOnDisk)
{
    t.app.paths.SurveyDbDir = t.path(QStringLiteral("d/"));
    t.app.paths.AdminDbDir = t.path(QStringLiteral("d/"));
    t.app.paths.KeyTablesDir = t.path(QStringLiteral("k/"));
    // Only this file exists, in lower case, so its path takes that spelling. The other three have
    // nothing on disk to match and keep their names in capitals.
    t.writeFile(QStringLiteral("d/kvqpc.mdb"), "x");
    evaluation::BuildDatabasePaths(ev);
    EXPECT_EQ(t.app.paths.SurveyDbPath, t.path(QStringLiteral("d/kvqpc.mdb")));
    EXPECT_EQ(t.app.paths.AdminDbPath, t.path(QStringLiteral("d/KVQVW.MDB")));
    EXPECT_EQ(t.app.paths.KeyTablesDbPath, t.path(QStringLiteral("k/KVQTABS.MDB")));
    EXPECT_EQ(t.app.paths.SchoolDirectoryDbPath, t.path(QStringLiteral("k/SCHULVER.MDB")));
}

TEST_F(EvaluationPathsTest, TheExistenceCheckListsEachMissingFileInItsOrder)
{
    const QString d = t.path(QStringLiteral("d/"));
    const QString k = t.path(QStringLiteral("k/"));
    struct Case {
        bool terminalServer;
        std::vector<const char*> present;
        QString message;
    };
    const Case cases[] = {
        {false, {"d/KVQPC.MDB", "d/KVQVW.MDB", "k/KVQTABS.MDB"}, {}},
        {false, {"d/kvqpc.mdb", "d/kvqvw.mdb", "k/kvqtabs.mdb"}, {}},  // any case
        {false, {},
         u"Datenbank " + d + u"KVQPC.MDB nicht vorhanden\r\nDatenbank " + k + u"KVQTABS.MDB nicht vorhanden\r\n"
             u"Datenbank " + d + u"KVQVW.MDB nicht vorhanden\r\n"},
        // On a terminal server the survey database is not asked for.
        {true, {"d/KVQVW.MDB", "k/KVQTABS.MDB"}, {}},
        {true, {"d/KVQPC.MDB"},
         u"Datenbank " + k + u"KVQTABS.MDB nicht vorhanden\r\nDatenbank " + d + u"KVQVW.MDB nicht vorhanden\r\n"},
    };
    for (const Case& c : cases) {
        // Files left by the case before would hide missing ones. In the case without files the
        // folders do not exist either, and that counts as missing files, not as another error.
        QDir(d).removeRecursively();
        QDir(k).removeRecursively();
        for (const char* f : c.present)
            t.writeFile(QLatin1String(f), "x");
        t.app.TerminalServerMode = c.terminalServer;
        // The survey and administration databases share folder d, the key tables lie in k. The
        // message lists them in the order survey, key tables, administration, and the result is
        // true exactly when it is empty.
        EXPECT_EQ(evaluation::CheckDatabaseFilesExist(ev, d, d, k), c.message.isEmpty());
        // The fourth case expects an empty text right after the third left three entries, so each
        // check has to start its message afresh.
        EXPECT_EQ(t.app.setup.MissingDatabaseMessage, c.message);
    }
}

TEST_F(EvaluationPathsTest, TheFileDialogIsSetUpForEachKind)
{
    t.app.paths.SurveyDbDir = QStringLiteral("/daten/KVQPC32/KVQ/");
    struct Case {
        int kind;
        const char* title;
        const char* filter;
        int flags;
    };
    // The three database kinds share one setup; kind 36 exports text and differs in title, filter
    // and flags. A filter alternates label and pattern, separated by bars.
    const Case cases[] = {
        {30, "Microsoft Access-Datenbank auswählen", "Microsoft Access (*.mdb)|*.mdb|Alle Dateien (*.*)|*.*", 4},
        {31, "Microsoft Access-Datenbank auswählen", "Microsoft Access (*.mdb)|*.mdb|Alle Dateien (*.*)|*.*", 4},
        {32, "Microsoft Access-Datenbank auswählen", "Microsoft Access (*.mdb)|*.mdb|Alle Dateien (*.*)|*.*", 4},
        {36, "Daten exportieren nach...", "Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*", 6},
    };
    for (const Case& c : cases) {
        // Leftovers of an earlier dialog, put in so that the checks for an empty name and filter
        // index 1 prove a reset.
        t.app.setup.FileDialog.FileName = QStringLiteral("alt.mdb");
        t.app.setup.FileDialog.FilterIndex = 2;
        t.app.import.FileKindCode = c.kind;
        evaluation::PrepareFileDialog(ev);
        const core::FileDialogState& d = t.app.setup.FileDialog;
        // The dialog opens one level above the survey folder: /daten/KVQPC32/KVQ/ gives
        // /daten/KVQPC32/.
        EXPECT_EQ(d.InitDir, u"/daten/KVQPC32/");
        EXPECT_EQ(d.DialogTitle, QString::fromUtf8(c.title));
        EXPECT_EQ(d.Filter, QString::fromUtf8(c.filter));
        EXPECT_EQ(d.Flags, c.flags);
        EXPECT_EQ(d.FilterIndex, 1);
        EXPECT_TRUE(d.FileName.isEmpty());
        EXPECT_TRUE(d.CancelError);
    }
}

TEST(EvaluationServicesTest, AWindowIsCentredOnTheMainWindowOrTheScreen)
{
    const QRect screen(0, 0, 15360, 11520);
    // The odd sizes show that halves are cut off: (12001 - 4000) / 2 is 4000.5 and must give 4000.
    const QRect main(600, 300, 12001, 9001);
    const QRect form(0, 0, 4000, 3000);
    struct Case {
        bool over;
        bool child;
        int left;
        int top;
    };
    // A child is placed relative to the main window, so its origin of 600, 300 is left out; other
    // windows add it. Without a main window to lie over, the screen decides and the child flag has
    // no effect: (15360 - 4000) / 2 = 5680 and (11520 - 3000) / 2 = 4260.
    const Case cases[] = {
        {true, true, 4000, 2200},           // (12001-4000)\2, (9001-3000)\2 - 800
        {true, false, 600 + 4000, 300 + 3000},
        {false, true, 5680, 4260},
        {false, false, 5680, 4260},
    };
    for (const Case& c : cases) {
        const auto at = evaluation::CentreFormOnMainWindow(form, main, screen, c.over, c.child);
        EXPECT_EQ(at.left, c.left);
        EXPECT_EQ(at.top, c.top);
    }
    // A window larger than the screen may lie partly off it.
    const auto large = evaluation::CentreFormOnMainWindow(QRect(0, 0, 20000, 12000), main, screen, false, false);
    // (15360 - 20000) / 2 = -2320 and (11520 - 12000) / 2 = -240; negative positions are not
    // raised to zero.
    EXPECT_EQ(large.left, -2320);
    EXPECT_EQ(large.top, -240);
}

// Records the calls in order, so a test can compare the whole sequence. Showing the overview also
// marks it as loaded, as a real window would, and that decides whether a later call opens it
// again.
struct FakeWindow : evaluation::EvaluationWindowPort {
    void SetTopMenusVisible(bool visible) override { calls << (visible ? QStringLiteral("show") : QStringLiteral("hide")); }
    bool IsOverviewLoaded() const override { return overviewLoaded; }
    void ShowOverview() override
    {
        calls << QStringLiteral("overview");
        overviewLoaded = true;
    }
    QStringList calls;
    bool overviewLoaded = true;
};

TEST_F(EvaluationPathsTest, MenusHideForAReportAndTheOverviewComesBack)
{
    evaluation::SetMenusHidden(ev, 1);  // no window yet: nothing happens
    FakeWindow window;
    ev.MainWindow = &window;
    evaluation::SetMenusHidden(ev, 1);
    // With the overview gone, the next call that shows the menus has to bring it back.
    window.overviewLoaded = false;
    evaluation::SetMenusHidden(ev, 0);
    evaluation::SetMenusHidden(ev, 2);
    // Hiding gives the first entry, and the call with 0 gives show and overview. By the call with
    // 2 the overview is loaded again, so only show follows. The very first call left no trace
    // because no window was set.
    EXPECT_EQ(window.calls, QStringList({QStringLiteral("hide"), QStringLiteral("show"), QStringLiteral("overview"), QStringLiteral("show")}));
}

}  // namespace

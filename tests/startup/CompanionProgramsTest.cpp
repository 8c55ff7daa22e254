/*
 * Tests how the program hands over to its companion programs: the evaluation, the updater and the
 * initialisation, together with the main caption and the choice of help pages. Nothing is really
 * started, opened or ended, because the fixture replaces those desktop functions by recorders and
 * counters. The tests create files step by step and call the same function again, so that each
 * call gets one stage further than the last. The counters keep adding up within a test, and the
 * order of the steps matters.
 */
#include "StartupFixture.h"

#include "core/CompanionPrograms.h"
#include "core/setup/ProgramPaths.h"
#include "platform/db/Database.h"
#include "support/InstalledSchool.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Replaces the outside world of an installed school. Starts and opened documents are kept as text,
// waits and exits are counted, and programs are represented by empty files that only need to
// exist.
class CompanionProgramsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s.app.desktop.startProgram = [this](const QString& program, const QStringList& arguments) {
            // Each argument ends up in brackets of its own, so one argument with blanks can be
            // told from several. A start without arguments reads "program []".
            started << program + u" [" + arguments.join(u"][") + u']';
            // A default Status means success; the updater test swaps in a function that returns an
            // error.
            return platform::Status();
        };
        s.app.desktop.openDocument = [this](const QString& document) {
            opened << document;
            return true;
        };
        s.app.desktop.waitForContinue = [this] { ++waits; };
        // The call returns here, unlike a real end of the process, so the code after it still runs
        // and the test can count the requests.
        s.app.endProcess = [this](int) { ++exits; };
        s.app.paths.LocalWorkDir = s.app.paths.WorkDir;
    }

    // Creates an empty file with all its parent folders and hands the path back for later
    // comparison. It also serves for the update archive where the content is of no interest.
    QString makeProgram(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }

    InstalledSchool s;
    QStringList started;
    QStringList opened;
    int waits = 0;
    int exits = 0;
};

TEST_F(CompanionProgramsTest, TheEvaluationProgramGetsTheCommandLineAndTheSchoolNumber)
{
    struct Case {
        const char* commandLine;
        const char* parameters;
    };
    // The parameters are the command line cut at its last "s" of either case, plus a blank, a
    // slash and the school number. The cut removes the "s" and the two characters before it:
    // "/srv/share /S" loses " /S", and "Tools" loses "ols" and leaves "To". Without an "s" the
    // line stays whole, and an empty line gives just " /100001".
    const Case cases[] = {
        {"", " /100001"},
        {"-TS: /srv/share /S", "-TS: /srv/share /100001"},
        {"-TS: /srv/share /s", "-TS: /srv/share /100001"},
        {"Tools", "To /100001"},  // a last "s" always takes three characters
        {"X", "X /100001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::EvaluationProgramParameters(QString::fromUtf8(c.commandLine), QStringLiteral("100001")),
                  QString::fromUtf8(c.parameters))
            << c.commandLine;
}

TEST_F(CompanionProgramsTest, TheEvaluationProgramIsStartedWithTheDatabasesClosed)
{
    // Missing: a message naming the program folder; the databases stay open.
    core::StartEvaluationProgram(s.app);
    ASSERT_EQ(s.ui.messages.size(), 1);
    EXPECT_EQ(s.ui.lastMessage().title, QStringLiteral("Wiltrava Auswertungen nicht vorhanden"));
    // Only the last line of the message is compared, as it holds the folder that was searched.
    EXPECT_EQ(s.ui.lastMessage().text.split(s.app.LineBreak).last(),
              u" im Verzeichnis " + s.app.paths.ProgramDir + u" befindet");
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(s.app.db.SurveyDb && s.app.db.SurveyDb->isOpen());

    const QString beside = makeProgram(s.app.paths.ProgramDir + core::EvaluationProgramFile());
    // The command line ends in " /S", which is replaced by the school number in the parameters
    // expected below.
    s.app.setup.CommandLine = QStringLiteral("-TS: ") + s.path(QStringLiteral("share")) + u" /S";
    s.app.TerminalServerMode = true;
    s.app.paths.ShareDir = s.path(QStringLiteral("share"));
    // On a terminal server without one on the share: the one beside the program.
    core::StartEvaluationProgram(s.app);
    const QString parameters = u"-TS: " + s.path(QStringLiteral("share")) + u" /100001";
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.last(), beside + u" [" + parameters + u']');
    // A missing database object and a closed one both count as closed.
    EXPECT_FALSE(s.app.db.SurveyDb && s.app.db.SurveyDb->isOpen());

    const QString onShare = makeProgram(s.path(QStringLiteral("share/kvq/")) + core::EvaluationProgramFile());
    // Now that both copies exist, the one on the share is preferred. This second start also shows
    // that databases which are already closed do not get in the way.
    core::StartEvaluationProgram(s.app);
    EXPECT_EQ(started.last(), onShare + u" [" + parameters + u']');
    // Starting the evaluation leaves this program running, in contrast to the updater and the
    // initialisation.
    EXPECT_EQ(exits, 0);
}

TEST_F(CompanionProgramsTest, TheUpdaterEndsTheProgramOnlyWhenItCanRun)
{
    const QString base = core::DataFolderBase(s.app.paths.LocalWorkDir);
    // Date and version follow each other without a separator: 02.05.2023, then 8.21.1, then a
    // closing dot.
    EXPECT_EQ(core::UpdaterParameters(s.app), QStringLiteral("02.05.20238.21.1."));

    // First stage: no updater file. The message names the folder below the default data directory.
    core::RunUpdate(s.app);
    ASSERT_EQ(s.ui.messages.size(), 1);
    EXPECT_EQ(s.ui.lastMessage().title, QStringLiteral("Updateprogramm nicht vorhanden"));
    EXPECT_EQ(s.ui.lastMessage().text.split(s.app.LineBreak).last(),
              u" im Verzeichnis " + core::DataFolderBase(s.app.paths.DefaultDataDir) + u"update befindet");

    const QString updater = makeProgram(base + u"update/" + core::UpdaterFile());
    // Second stage: the updater is there but its archive is not. It must neither be started nor
    // end the program.
    core::RunUpdate(s.app);
    ASSERT_EQ(s.ui.messages.size(), 2);
    EXPECT_EQ(s.ui.lastMessage().title, QStringLiteral("Datei nicht vorhanden"));
    EXPECT_EQ(s.ui.lastMessage().text, u"Die Update-Datei " + base + u"update/kvqupd.zip" + s.app.LineBreak
                                           + u"ist nicht vorhanden." + s.app.LineBreak);
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(exits, 0);

    makeProgram(base + u"update/kvqupd.zip");
    // Third stage: both files exist, so the updater is started with the parameters above and the
    // program ends once.
    core::RunUpdate(s.app);
    EXPECT_EQ(started, QStringList{updater + u" [02.05.20238.21.1.]"});
    EXPECT_EQ(exits, 1);

    // An updater the system cannot start: said, and the program goes on.
    s.app.desktop.startProgram = [](const QString&, const QStringList&) {
        return platform::Status(platform::Error{13, QStringLiteral("Zugriff verweigert")});
    };
    core::RunUpdate(s.app);
    // Still 1 from the successful run before: a failed start reports its code and text and must
    // not end the program.
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(s.ui.lastMessage().title, QStringLiteral("Fehler"));
    EXPECT_EQ(s.ui.lastMessage().text, u"Fehler Ausführen des Updates" + s.app.LineBreak + u"Fehlercode = 13"
                                           + s.app.LineBreak + u"Fehler = Zugriff verweigert");
}

TEST_F(CompanionProgramsTest, TheDepartmentUpdateTakesTheArchiveAndTheChangeNotesFromItsNetworkFolder)
{
    const QString base = core::DataFolderBase(s.app.paths.LocalWorkDir);
    // Only the updater is put in the local folder. The archive is left out on purpose, so it has
    // to come from the network folder.
    makeProgram(base + u"update/" + core::UpdaterFile());
    s.app.DepartmentUpdateMode = true;
    s.app.setup.DepartmentNetworkDir = s.path(QStringLiteral("network"));
    s.app.paths.DocumentsDir = s.path(QStringLiteral("documents/"));
    QDir().mkpath(s.app.paths.DocumentsDir);
    s.writeFile(QStringLiteral("network/update/kvqupd.zip"), QByteArray("archive"));
    s.writeFile(QStringLiteral("network/update/Aenderungen.doc"), QByteArray("notes"));

    core::RunUpdate(s.app);
    EXPECT_EQ(s.ui.messages.size(), 0) << s.ui.lastMessage().text.toStdString();
    // Seven bytes are the length of the word "archive" written to the network copy, which proves
    // that its content arrived.
    EXPECT_EQ(QFile(base + u"update/kvqupd.zip").size(), 7);
    // The notes are opened from the user's documents folder, not from the network, and the program
    // waits once for the user to continue.
    EXPECT_EQ(opened, QStringList{s.app.paths.DocumentsDir + u"Aenderungen.doc"});
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(started.size(), 1);
    EXPECT_EQ(exits, 1);
}

TEST_F(CompanionProgramsTest, TheInitialisationRunsOnlyInTheDepartmentsUpdateMode)
{
    // The program file is looked for before the mode is checked, so even outside the update mode a
    // missing file is reported.
    core::StartInitialisation(s.app);
    ASSERT_EQ(s.ui.messages.size(), 1);
    EXPECT_EQ(s.ui.lastMessage().text.split(s.app.LineBreak).first(),
              QStringLiteral("Das Initialisierungsprogramm ist nicht vorhanden."));

    const QString program = makeProgram(s.app.paths.DefaultDataDir + core::InitialisationProgramFile());
    // The file exists but the mode is off: nothing starts, and the program goes on.
    core::StartInitialisation(s.app);
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(exits, 0);

    s.app.DepartmentUpdateMode = true;
    core::StartInitialisation(s.app);
    EXPECT_EQ(started, QStringList{program + u" []"});
    EXPECT_EQ(exits, 1);
}

TEST_F(CompanionProgramsTest, TheMainCaption)
{
    core::App& app = s.app;
    app.school.SchoolFormName = QStringLiteral("Grundschule");
    core::SetMainCaption(app);
    EXPECT_EQ(core::MainCaption(app),
              QStringLiteral("KVQPC Test V8.21.1 vom 02.05.2023 - Schule 100001 - Grundschule"));
    EXPECT_FALSE(app.startup.ShowDiagnosticErrors);

    FakeMainWindow window;
    app.setup.MainWindow = &window;
    app.TerminalServerMode = true;
    app.DepartmentMode = true;
    // With both modes set, the caption gains "TS" after the program name and the department's
    // suffix at the end, goes to the window, and diagnostic errors are switched on.
    core::SetMainCaption(app);
    EXPECT_EQ(window.caption, QStringLiteral("KVQPC TS Test V8.21.1 vom 02.05.2023 - Schule 100001 - Grundschule - "
                                             "[Orvando-Fachabteilung]"));
    EXPECT_TRUE(app.startup.ShowDiagnosticErrors);
    // The window is a local variable and dies before the application state, so the pointer to it
    // is taken back here.
    app.setup.MainWindow = nullptr;
}

TEST_F(CompanionProgramsTest, EntryHelpsAndKeyTablesByTheSchoolsKind)
{
    struct Case {
        const char* form;
        // A pointer to the flag that marks the school's kind, so that one loop can set a different
        // flag for each row; null sets none.
        bool core::SchoolContext::*kind;
        const char* entryHelp;
        const char* keyTables;
    };
    const Case cases[] = {
        {"G ", &core::SchoolContext::IsGeneralSchool, "/download/Eintraghilfe_Primarstufe.pdf", "/download/Grundschule.pdf"},
        {"PS", &core::SchoolContext::IsGeneralSchool, "/schulen/download.htm#D90", "/download/Schulversuch_PRIMUS.pdf"},
        {"V ", &core::SchoolContext::IsGeneralSchool, "/schulen/download.htm#D90", "/schulen/download.htm#D89"},
        {"XX", &core::SchoolContext::IsGeneralSchool, "/download/Eintraghilfe_Sekundarstufe.pdf",
         "/download/download.htm#D89"},
        {"BK", &core::SchoolContext::IsVocationalCollege, "/download/Eintraghilfe_Berufskolleg.pdf",
         "/download/Berufskolleg.pdf"},
        {"FW", &core::SchoolContext::IsWaldorfSchool, "/download/Eintraghilfe_Freie Waldorfschule.pdf",
         "/download/Waldorfschule_Morvaniaschule.pdf"},
        {"SG", &core::SchoolContext::IsSpecialNeedsSchool, "/schulen/download.htm#D90", "/schulen/download.htm#D89"},
        {"S ", &core::SchoolContext::IsSpecialNeedsSchool, "/download/Eintraghilfe_Foerderschule.pdf",
         "/download/Foerderschule.pdf"},
        {"WB", &core::SchoolContext::IsAdultEducationCollege, "/download/Eintraghilfe_Weiterbildungskolleg.pdf",
         "/download/Weiterbildungskolleg.pdf"},
        {"??", nullptr, "/schulen/download.htm#D90", "/schulen/download.htm#D89"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        // A new context for every row, so no kind flag from an earlier row remains set.
        core::SchoolContext school;
        school.SchoolForm = QString::fromUtf8(c.form);
        if (c.kind)
            school.*c.kind = true;
        EXPECT_EQ(core::EntryHelpPath(school), QString::fromUtf8(c.entryHelp));
        EXPECT_EQ(core::KeyTablePath(school), QString::fromUtf8(c.keyTables));
    }

    // The question: Yes the entry helps, No the key tables, Cancel nothing.
    s.app.school.SchoolForm = QStringLiteral("SG");
    s.app.school.IsSpecialNeedsSchool = true;
    s.app.settings.EntryHelpServer = QStringLiteral("https://hilfe.example");
    // The answers are used up in this order, one for each of the three calls below.
    s.ui.queueAnswer(platform::ui::Answer::Yes);
    s.ui.queueAnswer(platform::ui::Answer::No);
    s.ui.queueAnswer(platform::ui::Answer::Cancel);
    // The address is the configured server followed directly by the path for the school, here the
    // one from the "SG" row.
    EXPECT_EQ(core::ChooseEntryHelpUrl(s.app), QStringLiteral("https://hilfe.example/schulen/download.htm#D90"));
    EXPECT_EQ(core::ChooseEntryHelpUrl(s.app), QStringLiteral("https://hilfe.example/schulen/download.htm#D89"));
    EXPECT_EQ(core::ChooseEntryHelpUrl(s.app), QString());
    const auto& question = s.ui.lastMessage();
    EXPECT_EQ(question.title, QStringLiteral("Hilfen zu KVQPC"));
    EXPECT_EQ(question.buttons, platform::ui::Buttons::YesNoCancel);
    // Two captions for three buttons: they rename Yes and No, and Cancel gets none.
    EXPECT_EQ(question.customCaptions, (QStringList{QStringLiteral("Eintrag.-hilfen"), QStringLiteral("Schlüsseltab.")}));
    EXPECT_EQ(question.text, QStringLiteral("Möchten Sie zu den Eintragungshilfen\r\n oder zu den Schlüsseltabellen?"));
}

}  // namespace

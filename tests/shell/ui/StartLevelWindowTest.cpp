/*
 * Drives the main window from its start level by menu commands and checks what a user would
 * notice: the captions of the menu bar, the messages, the dialogs and the windows registered as
 * open. The fixture opens the databases and sets up a school with one answer missing; the tests
 * then build the main window, a dialog or a bare form host on the shared program context t.app.
 * Answers go into t.ui before the command that asks, because the question is answered while the
 * command runs. Messages pile up in t.ui.messages over a whole test, so a count includes earlier
 * steps unless the list was cleared.
 */
#include "shell/ui/frmHMenue.h"

#include "MenuBarCaptions.h"

#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "core/EvaluationProgram.h"
#include "core/forms/OpenForms.h"
#include "core/CompanionPrograms.h"
#include "core/ui/WindowHelpers.h"
#include "platform/db/Database.h"
#include "shell/MenuLevels.h"
#include "shell/ui/FormHost.h"
#include "shell/ui/frmAbbruch.h"
#include "shell/ui/frmInfo.h"
#include "support/QtPrinters.h"
#include "support/TestApp.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLockFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::ui::Answer;
using shell::ui::frmHMenue;
using shell_testing::menuBarCaptions;

namespace {

// The main window on four empty databases (but for the tables its windows
// read), with the school's Satz01 row
// lacking the answer on international contacts.
class StartLevelWindowTest : public ::testing::Test {
protected:
    // The order matters: the files have to exist before they are opened, and the tables before a
    // window reads them. A failed ASSERT ends the setup, and the test body is then not run.
    void SetUp() override
    {
        t.createDatabaseFiles();
        ASSERT_TRUE(core::OpenDatabases(t.app).ok());
        using namespace platform::db;
        ASSERT_TRUE(t.app.db.SchoolDirectoryDb
                        ->createTable(TableDef{u"DBS"_s,
                                               {FieldDef{u"Schulnr"_s, FieldType::Text, 6},
                                                FieldDef{u"SF"_s, FieldType::Text, 2},
                                                FieldDef{u"Schulart"_s, FieldType::Text, 2}},
                                               {}})
                        .ok());
        // The school data window lists the school's attached forms from here.
        ASSERT_TRUE(t.app.db.SchoolDirectoryDb
                        ->createTable(TableDef{u"WeitereSF"_s,
                                               {FieldDef{u"SNR"_s, FieldType::Text, 6},
                                                FieldDef{u"SGL"_s, FieldType::Text, 3},
                                                FieldDef{u"FSP"_s, FieldType::Text, 2}},
                                               {}})
                        .ok());
        ASSERT_TRUE(t.app.db.SurveyDb
                        ->createTable(TableDef{u"Satz01"_s,
                                               {FieldDef{u"zSNR"_s, FieldType::Text, 6},
                                                FieldDef{u"B01INTKON"_s, FieldType::Text, 1},
                                                FieldDef{u"B01Bilingual"_s, FieldType::Text, 1},
                                                FieldDef{u"B01KONKOP"_s, FieldType::Text, 1}},
                                               {}})
                        .ok());
        // B01INTKON is left out of the column list and so stays Null, while the other two answers
        // hold '1' and '0'. That makes it the one gap the question on missing answers can be
        // about.
        ASSERT_TRUE(t.app.db.SurveyDb
                        ->execute(u"INSERT INTO Satz01 (zSNR, B01Bilingual, B01KONKOP) VALUES ('123456', '1', '0')"_s)
                        .ok());
        // Must be the number of the Satz01 row above, or the gap would belong to another school.
        t.app.school.CurrentSchoolNumber = u"123456"_s;
        t.app.school.SchoolForm = u"GY"_s;
        t.app.school.IsGeneralSchool = true;
    }

    // Declared before the lock check, which is built from t.app. Members are destroyed in reverse
    // order, so the check is gone before the context it refers to.
    testing_support::TestApp t;
    core::EvaluationLockCheck evaluation{t.app};
};

TEST_F(StartLevelWindowTest, TheMenusLeadFromTheStartLevelToTheSurveyAndBack)
{
    frmHMenue w(t.app, evaluation);
    w.Load();
    w.show();
    const QStringList startLevel{u"Datei"_s, u"Anwendung starten"_s, u"Hilfe"_s};
    const QStringList schoolDataLevel{u"Datei"_s, u"Erhebung"_s, u"Extras"_s, u"Optionen"_s, u"Hilfe"_s};
    ASSERT_EQ(menuBarCaptions(w), startLevel);

    w.action(u"mnuKVQPC"_s)->trigger();
    EXPECT_EQ(menuBarCaptions(w), schoolDataLevel);

    // The missing answer is asked for; "Schuldaten" stays.
    t.ui.queueAnswer(Answer::No);
    w.action(u"mnuErhHaupterhebung"_s)->trigger();
    // A count of one also shows that the change from the start level to the school data raised no
    // message.
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().title, u"Fehlende Angaben im Schuldatenbildschirm"_s);
    EXPECT_EQ(t.ui.lastMessage().customCaptions, (QStringList{u"Fortfahren"_s, u"Schuldaten"_s}));
    EXPECT_EQ(menuBarCaptions(w), schoolDataLevel);

    // "Fortfahren" enters the survey.
    t.ui.queueAnswer(Answer::Yes);
    w.action(u"mnuErhHaupterhebung"_s)->trigger();
    EXPECT_EQ(menuBarCaptions(w), (QStringList{u"Datei"_s, u"Belege"_s, u"Extras"_s, u"Prüfen"_s, u"Hilfe"_s}));

    // Goes back one level only, to the school data; no answer is queued for it, and the total at
    // the end leaves no room for a question here.
    w.action(u"mnuDateiGDSchließen"_s)->trigger();
    EXPECT_EQ(menuBarCaptions(w), (QStringList{u"Datei"_s, u"Erhebung"_s, u"Extras"_s, u"Optionen"_s, u"Hilfe"_s}));

    t.ui.queueAnswer(Answer::Yes);
    w.action(u"mnuDateiADSchließen"_s)->trigger();
    EXPECT_EQ(menuBarCaptions(w), startLevel);
    // Entering the survey loads the record-count overview, which on this
    // program context without databases reports each count it cannot make.
    qsizetype menuMessages = 0;
    // The reports of failed counts are told apart by the start of their text, so the test does not
    // depend on how many there are.
    for (const auto& m : t.ui.messages)
        if (!m.text.startsWith(u"Fehler bei D"))
            ++menuMessages;
    // Two questions come from mnuErhHaupterhebung, answered No and then Yes, and one from leaving
    // the school data level.
    EXPECT_EQ(menuMessages, 3);
}

// While the evaluation program runs, the marked commands of the start
// level, of Extras, Optionen and Hilfe refuse and do nothing else; the
// others keep working.
TEST_F(StartLevelWindowTest, TheGuardStandsBeforeExactlyTheMarkedCommands)
{
    frmHMenue w(t.app, evaluation);
    w.Load();
    // QLockFile does not create missing folders, so the folder has to be there before the lock is
    // tried.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(t.app.paths.EvaluationLockFile).absolutePath()));
    // Holding this lock is what makes the evaluation program count as running. It is released when
    // the object is destroyed, so the guard stands until the end of the test.
    QLockFile evaluationProgram(t.app.paths.EvaluationLockFile);
    ASSERT_TRUE(evaluationProgram.tryLock(0));
    const QStringList startLevel = menuBarCaptions(w);
    const QString refusal =
        u"Sie haben die 'Dovizezaz Auswertungen' gestartet. Bitte beenden Sie dieses Programm zuerst!"_s;

    // The commands are run by name, so items of Erhebung, Extras and Optionen are reached although
    // the start level's menu bar does not show those menus.
    const char16_t* guarded[] = {
        u"mnuKVQPC", u"mnuErhHaupterhebung",
        u"mnuExtrasDBReorg", u"mnuPDFDateiEntschluessel", u"mnuExtrasSchlüsselErz", u"mnuExtrasSchlüsselsicher",
        u"mnuExtrasSchlüsseEinlesen", u"mnuExtrasExpSchl", u"mnuExtrasSchlüsselInfo",
        u"mnuOptVerzeichnisse", u"mnuOptDatenSichern", u"mnuOptUnterrichtInMin", u"mnuOptFarbe",
        u"mnuHilfeInhalt", u"mnuHilfeSuchen", u"mnuHilfeUpdate", u"mnuHilfeSchulverzeichnis", u"mnuHilfeInfo",
    };
    // The comparison values are taken after Load, so a change made by loading the window is not
    // blamed on a command.
    const QByteArray settingsBefore = t.readFile(t.app.paths.MainIniPath);
    const int directoryDialogFromMenu = t.app.setup.DirectoryDialogFromMenu;
    // A dialog that opened in spite of the guard is closed again at once.
    QStringList dialogs;
    QTimer closer;
    // A modal dialog runs its own event loop and would hold up the test inside RunMenuCommand. The
    // timer still fires in that loop, notes the title for the check below and closes the dialog.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            dialogs << modal->windowTitle();
            modal->close();
        }
    });
    closer.start(10);
    for (const char16_t* item : guarded) {
        const QString name = QString::fromUtf16(item);
        SCOPED_TRACE(name.toStdString());
        // Cleared for each command, so the count of one means one refusal per command and not a
        // running total.
        t.ui.messages.clear();
        w.RunMenuCommand(name);
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_EQ(t.ui.lastMessage().text, refusal);
        EXPECT_EQ(t.ui.lastMessage().title, u"Wiltrava Auswertung läuft!"_s);
        EXPECT_EQ(t.ui.lastMessage().icon, platform::ui::Icon::Critical);
    }
    closer.stop();
    // Nothing else happened: no dialog, no switch, no setting, no program
    // or document started, the menus of the start level.
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(u", ").toStdString();
    EXPECT_TRUE(t.ui.fileDialogs.isEmpty());
    // These options carry a check mark that a command could switch on before it refuses, so the
    // marks are checked as well as the settings file.
    for (const QString& option : {u"mnuOptDatenSichern"_s, u"mnuOptUnterrichtInMin"_s, u"mnuOptFarbe"_s})
        EXPECT_FALSE(w.menu().IsChecked(option)) << option.toStdString();
    EXPECT_EQ(t.readFile(t.app.paths.MainIniPath), settingsBefore);
    EXPECT_EQ(t.app.setup.DirectoryDialogFromMenu, directoryDialogFromMenu);
    EXPECT_TRUE(t.startedPrograms.isEmpty());
    EXPECT_TRUE(t.openedDocuments.isEmpty());
    EXPECT_EQ(menuBarCaptions(w), startLevel);

    // Not guarded: the evaluation program's own item, the entry helps and the
    // school data's "Schließen", which asks for the missing answer.
    t.ui.messages.clear();
    // The same lock leads to a different text here: the item that starts the evaluation program
    // says it is already running instead of giving the general refusal.
    w.RunMenuCommand(u"telvan"_s);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, u"Die 'Dovizezaz Auswertungen' sind bereits gestartet!"_s);

    t.ui.queueAnswer(Answer::Cancel);
    w.RunMenuCommand(u"mnuHilfeEintragunsghilfen"_s);
    // The messages were last cleared before "telvan", so from here the counts go 1, 2, 3, with one
    // message per command.
    ASSERT_EQ(t.ui.messages.size(), 2);
    EXPECT_EQ(t.ui.lastMessage().title, u"Hilfen zu KVQPC"_s);

    t.ui.queueAnswer(Answer::No);
    w.RunMenuCommand(u"mnuDateiADSchließen"_s);
    ASSERT_EQ(t.ui.messages.size(), 3);
    EXPECT_EQ(t.ui.lastMessage().title, u"Fehlende Angaben im Schuldatenbildschirm"_s);

    // The help items of the class window and the residence sheet open their
    // dialogs, which close only through their own buttons.
    QStringList opened;
    QTimer leave;
    // Each dialog blocks RunMenuCommand until it is closed, so the loop below moves to its next
    // item only after this click. The title is noted before the click, while the dialog is still
    // the active one.
    QObject::connect(&leave, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // The dialogs name their closing button differently, so both names are tried. Returning
        // after the first hit notes a dialog once per tick.
        for (const char* button : {"cmdSchliessen", "roCommand2"})
            if (auto* b = modal->findChild<QPushButton*>(QString::fromLatin1(button))) {
                opened << modal->windowTitle();
                b->click();
                return;
            }
    });
    leave.start(10);
    for (const QString& item :
         {u"mnuSortGrundschulen"_s, u"mnuHSNRSelektieren"_s, u"mnuSortGemeinden"_s, u"mnuOrtSelektieren"_s})
        w.RunMenuCommand(item);
    leave.stop();
    // The list follows the order of the items in the loop. A dialog that failed to open or was
    // noted twice would change its length.
    EXPECT_EQ(opened, (QStringList{u"Häufig verwendete Herkunftsschulnummern festlegen"_s,
                                   u"Herkunftsschulen in der Auswahlbox (Sp. 609) selektieren"_s,
                                   u"Häufig verwendete Wohnorte festlegen"_s,
                                   u"Wohnorte in der Auswahlbox selektieren"_s}));
    // The messages since the last clear cover the unguarded commands alone, so a single refusal
    // among them means the guard reaches too far.
    for (const platform::ui::Message& m : t.ui.messages)
        EXPECT_NE(m.text, refusal);
}

TEST_F(StartLevelWindowTest, TheInfoWindowShowsTheProgramsLabels)
{
    shell::ui::frmInfo info(t.app);
    EXPECT_EQ(info.windowTitle(), u"Info"_s);
    EXPECT_FALSE(info.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(info.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(info.Label1(0)->text(), u"Ferlunko per PC"_s);
    // The caption depends on the kind of build, so the test follows the same constant and passes
    // in both.
    EXPECT_EQ(info.Label1(1)->text(), shell::TestBuild ? u"KVQPC Testversion"_s : u"KVQPC"_s);
    EXPECT_EQ(info.Label1(2)->text(), u"Version "_s + core::ProgramVersionText(t.app.version));
    EXPECT_EQ(info.Label1(3)->text(), u"Stand 02.05.2023"_s);
    // Only the beginning is compared, so what follows it in the label may differ without failing
    // the test.
    EXPECT_TRUE(info.Label1(5)->text().startsWith(u"Stand der Schlüsseltabellen "));
    EXPECT_EQ(info.roCommand1()->text(), u"&OK"_s);
    info.show();
    info.roCommand1()->click();
    EXPECT_FALSE(info.isVisible());
}

TEST_F(StartLevelWindowTest, InfoOpensModallyFromTheHelpMenu)
{
    frmHMenue w(t.app, evaluation);
    w.Load();
    w.show();
    QString shownTitle;
    QWidget* owner = nullptr;
    // Has to be set up before the command, which returns only when the dialog is closed. The timer
    // fires in the dialog's own event loop; if another window is modal then, shownTitle stays
    // empty and the check below fails.
    QTimer::singleShot(0, [&] {
        auto* info = qobject_cast<shell::ui::frmInfo*>(QApplication::activeModalWidget());
        if (!info)
            return;
        shownTitle = info->windowTitle();
        // Kept only to compare its address with the main window afterwards.
        owner = info->parentWidget();
        info->roCommand1()->click();
    });
    w.RunMenuCommand(u"mnuHilfeInfo"_s);
    EXPECT_EQ(shownTitle, u"Info"_s);
    EXPECT_EQ(owner, &w);
    // The dialog has to be gone from both places that know windows by name: the lookup among the
    // widgets and the program's open windows.
    EXPECT_FALSE(core::ui::IsFormLoaded(u"frmInfo"_s));
    EXPECT_FALSE(t.app.forms.isLoaded(u"frmInfo"_s));
}

TEST_F(StartLevelWindowTest, LoadedWindowsAreTheProgramsOpenWindows)
{
    // Belongs to t.app and so outlives the main window of the inner block, which is what allows
    // the checks after it.
    core::OpenForms& forms = t.app.forms;
    {
        frmHMenue w(t.app, evaluation);
        w.Load();
        shell::ShellWindows& windows = w.forms();
        windows.ShowForm(u"frmAbbruch"_s);
        ASSERT_TRUE(forms.isLoaded(u"frmAbbruch"_s));
        // The lookup ignores case, while the window still reports its name as it is spelled in the
        // program.
        EXPECT_EQ(forms.find(u"FRMABBRUCH"_s)->formName(), u"frmAbbruch"_s);
        windows.UnloadForm(u"frmAbbruch"_s);
        EXPECT_FALSE(forms.isLoaded(u"frmAbbruch"_s));

        // The rules of the core load a window by name through the main window,
        // and unload it through the open windows.
        ASSERT_TRUE(forms.showForm);
        forms.showForm(u"frmAbbruch"_s);
        ASSERT_TRUE(windows.IsFormLoaded(u"frmAbbruch"_s));
        forms.find(u"frmAbbruch"_s)->unload();
        EXPECT_FALSE(windows.IsFormLoaded(u"frmAbbruch"_s));
        EXPECT_FALSE(forms.isLoaded(u"frmAbbruch"_s));

        // A window that is destroyed leaves the open windows as well.
        windows.ShowForm(u"frmAbbruch"_s);
        // Deletes the widget directly, past UnloadForm and unload(), so the entry has to be
        // removed by the destruction itself.
        delete core::ui::FindForm(u"frmAbbruch"_s);
        EXPECT_FALSE(forms.isLoaded(u"frmAbbruch"_s));
        windows.ShowForm(u"frmAbbruch"_s);
        // Had the deleted window left its entry behind, there would be two here.
        EXPECT_EQ(forms.inLoadOrder().size(), 1);
    }
    // The main window is gone with its host: nothing of it stays registered.
    EXPECT_TRUE(forms.inLoadOrder().isEmpty());
    EXPECT_FALSE(forms.showForm);
}

TEST_F(StartLevelWindowTest, AWindowThatIsAFormWindowIsRegisteredAsItself)
{
    // A survey window that knows its own placement.
    class Survey : public QWidget, public core::FormWindow {
    public:
        // The class sets no object name itself, so it reports the name given to the widget from
        // outside.
        QString formName() const override { return objectName(); }
        core::WindowPlacement placement() const override { return {0, 1, 2, 3, 4}; }
        void unload() override { close(); }
    };
    // The factory ignores both arguments and returns a window without a parent; placing it in the
    // MDI area is left to the host. The array is declared before the host and so outlives it.
    const shell::ui::FormRow rows[] = {
        {u"frmKLD323", shell::ui::FormPlacement::MdiChild, [](core::App&, QWidget*) -> QWidget* { return new Survey; }},
    };
    // Declared before the host, so the host is destroyed first and never outlives the window and
    // area it was given.
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    shell::ui::FormHost host(t.app, &main, area, rows);
    host.ShowForm(u"frmKLD323"_s);
    core::FormWindow* registered = t.app.forms.find(u"frmKLD323"_s);
    ASSERT_NE(registered, nullptr);
    // FormWindow is no QWidget, so the cast goes sideways through the Survey object. Equal
    // pointers prove that the window itself was registered and not an adapter around it.
    EXPECT_EQ(dynamic_cast<QWidget*>(registered), core::ui::FindForm(u"frmKLD323"_s));
    // The host's own report of the active name is fed back in, so this works only if showing the
    // window has already made it the active one.
    host.SelectActiveSurveyForm(host.ActiveSurveyFormName());
    EXPECT_EQ(t.app.forms.ActiveSurveyForm, registered);
    EXPECT_EQ(host.ActiveSurveyForm(), u"frmKLD323"_s);
    host.ClearActiveSurveyForm();
    EXPECT_EQ(host.ActiveSurveyForm(), QString());
    host.UnloadForm(u"frmKLD323"_s);
    EXPECT_TRUE(t.app.forms.inLoadOrder().isEmpty());
}

}  // namespace

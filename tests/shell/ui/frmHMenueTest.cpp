/*
 * Drives the main window of the shell through its menus, its status bar, its close rule and its
 * child windows. The fixture prepares database files and a school in the application state, and
 * most tests build a window from that state, call Load() and then change it through shell
 * functions, triggered actions or named forms. Results are read back from the Qt widgets, the
 * recorded messages, the option flags and the INI file. State that a window reads while it is
 * built or loaded is therefore set before the window is constructed. The last test bypasses the
 * main window and runs a form host on a small table of its own.
 */
#include "shell/ui/frmHMenue.h"

#include "MenuBarCaptions.h"

#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "core/EvaluationProgram.h"
#include "core/StatusLine.h"
#include "core/ui/WindowHelpers.h"
#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Measures.h"
#include "platform/ui/qt/QtMessageService.h"
#include "print/ui/LID123Auswahl.h"
#include "shell/MenuLevels.h"
#include "shell/modMenue.h"
#include "shell/ui/FormHost.h"
#include "shell/ui/MenuCommands.h"
#include "shell/ui/frmAbbruch.h"
#include "support/QtPrinters.h"
#include "support/TestApp.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QPushButton>
#include <QStatusBar>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using shell::ui::frmHMenue;
using shell_testing::menuBarCaptions;

namespace {

// The captions of the visible entries of a menu ("-" for a separator).
QStringList menuCaptions(const frmHMenue& w, const QString& menu)
{
    // The name must belong to an entry that opens a submenu, because the action and its menu are
    // both dereferenced directly.
    QStringList result;
    const QAction* action = w.action(menu);
    for (const QAction* a : action->menu()->actions()) {
        // Visibility is tested before the kind of entry, so a hidden separator drops out just like
        // a hidden command and the result matches what a user would see.
        if (a->isVisible())
            result.append(a->isSeparator() ? u"-"_s : shell_testing::readText(a->text()));
    }
    return result;
}

// Supplies each test with its own application state: opened databases and a general school of form
// GY. googletest builds a new fixture object per test, so options or school flags changed in one
// test do not leak into the next.
class frmHMenueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.createDatabaseFiles();
        // A fatal assertion in SetUp keeps the test body from running, so no window is built on
        // databases that failed to open.
        ASSERT_TRUE(core::OpenDatabases(t.app).ok());
        using namespace platform::db;
        // The school directory gets its DBS table here, with three text fields and no rows.
        ASSERT_TRUE(t.app.db.SchoolDirectoryDb
                        ->createTable(TableDef{u"DBS"_s,
                                               {FieldDef{u"Schulnr"_s, FieldType::Text, 6},
                                                FieldDef{u"SF"_s, FieldType::Text, 2},
                                                FieldDef{u"Schulart"_s, FieldType::Text, 2}},
                                               {}})
                        .ok());
        // The form code and the kind flag describe the same school and must be changed together.
        // The adult education test shows this: it sets WB, clears this flag and sets another.
        t.app.school.CurrentSchoolNumber = u"123456"_s;
        t.app.school.SchoolForm = u"GY"_s;
        t.app.school.IsGeneralSchool = true;
        QDir().mkpath(t.app.paths.WindowsDir);
    }

    testing_support::TestApp t;
    // Holds on to t.app and so has to be declared after t: members are built in order and
    // destroyed in reverse.
    core::EvaluationLockCheck evaluation{t.app};
};

TEST_F(frmHMenueTest, TheWindowOpensAtTheStartLevel)
{
    frmHMenue w(t.app, evaluation);
    w.Load();
    EXPECT_EQ(w.windowTitle(), u"Ferlunko"_s);
    // The window state is a set of flags, so the maximised bit is masked out and not compared as a
    // whole. Load() alone sets it; the window has not been shown.
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(core::ui::IsFormLoaded(u"frmHMenue"_s));
    EXPECT_EQ(w.mdiArea()->background().color(), QColor(0xFF, 0xFF, 0xC0));
    EXPECT_EQ(menuBarCaptions(w), (QStringList{u"Datei"_s, u"Anwendung starten"_s, u"Hilfe"_s}));
    EXPECT_EQ(menuCaptions(w, u"mnoDateiSD"_s), QStringList{u"Programm beenden"_s});
    // The same menu name, mnoErhebung, lists two programs to start at this level and the single
    // survey entry once the school data level is shown.
    EXPECT_EQ(menuCaptions(w, u"mnoErhebung"_s),
              (QStringList{u"Erhebung Ferlunko (KVQPC)"_s, u"Wiltrava Auswertungen"_s}));
    EXPECT_EQ(menuCaptions(w, u"mnoHilfe"_s),
              (QStringList{u"Inhalt..."_s, u"Suchen in Hilfe"_s, u"-"_s, u"Update ausführen"_s, u"-"_s,
                           u"Schulverzeichnis"_s, u"-"_s, u"Beratungspaket für Orvando"_s, u"-"_s, u"Info..."_s}));
    EXPECT_EQ(w.action(u"mnuDateiSDProgrammBeenden"_s)->shortcut(), QKeySequence(u"Ctrl+E"_s));
}

TEST_F(frmHMenueTest, ALevelChangeShowsItsMenus)
{
    frmHMenue w(t.app, evaluation);
    w.Load();
    // The level functions work on the window's context, and their effect can be read from the menu
    // bar straight away, without showing the window or processing events.
    shell::ShowSchoolDataLevelMenus(w.context());
    EXPECT_EQ(menuBarCaptions(w),
              (QStringList{u"Datei"_s, u"Erhebung"_s, u"Extras"_s, u"Optionen"_s, u"Hilfe"_s}));
    EXPECT_EQ(menuCaptions(w, u"mnoErhebung"_s), QStringList{u"Haupterhebung 2023"_s});
    // "Extras" after "Erhebung" takes its next free letter.
    EXPECT_EQ(shell_testing::accessKeys(w.menuBar()->actions()), u"dexoh"_s);

    shell::ShowSurveyEntryMenus(w.context(), false);
    shell::MenueSteuerung(w.context(), 0);
    EXPECT_EQ(menuBarCaptions(w), (QStringList{u"Datei"_s, u"Belege"_s, u"Extras"_s, u"Prüfen"_s, u"Hilfe"_s}));
    // Every shown menu and item has an access key of its own among its
    // neighbours, the first letter of a word where it is free.
    EXPECT_EQ(shell_testing::accessKeys(w.menuBar()->actions()), u"dbeph"_s);
    // Three entries are visible in this menu, but the separator between them contributes no
    // letter: g for "Gesamtprüfung" and p for "Prüfbericht" remain.
    EXPECT_EQ(shell_testing::accessKeys(w.action(u"mnoPruefen"_s)->menu()->actions()), u"gp"_s);
    // findChildren searches recursively, so submenus owned further down are checked along with the
    // top menus.
    for (QMenu* menu : w.menuBar()->findChildren<QMenu*>()) {
        const QString keys = shell_testing::accessKeys(menu->actions());
        EXPECT_FALSE(keys.contains(u' ')) << menu->objectName().toStdString();
    }
    // Several menus carry the caption "Datei", one per level, so the captions of the bar cannot
    // tell which one is shown. Only the visibility by name proves that the level changed.
    EXPECT_TRUE(w.action(u"mnoDateiGD"_s)->isVisible());
    EXPECT_FALSE(w.action(u"mnoDateiSD"_s)->isVisible());
    EXPECT_EQ(menuCaptions(w, u"mnoPruefen"_s),
              (QStringList{u"Gesamtprüfung"_s, u"-"_s, u"Prüfbericht (Harte-Fehler, Muss-Fehler und Hinweise)"_s}));
    EXPECT_EQ(menuCaptions(w, u"mnuBelegSCD011"_s), QStringList{u"Religionszugehörigkeiten"_s});
    // A shortcut works only while its item can be seen.
    EXPECT_EQ(w.action(u"mnuPruefungGesamt"_s)->shortcut(), QKeySequence(u"Ctrl+G"_s));
    EXPECT_EQ(w.action(u"mnuPruefungSatz"_s)->shortcut(), QKeySequence());

    // Datei > Schließen of the survey level is dispatched to its rule.
    w.action(u"mnuDateiGDSchließen"_s)->trigger();
    EXPECT_EQ(menuBarCaptions(w), (QStringList{u"Datei"_s, u"Erhebung"_s, u"Extras"_s, u"Optionen"_s, u"Hilfe"_s}));
    EXPECT_TRUE(w.action(u"mnoDateiAD"_s)->isVisible());
    // Ctrl+G was bound to this command while the survey level was shown. Going back hides the
    // item, and its key has to be released with it.
    EXPECT_EQ(w.action(u"mnuPruefungGesamt"_s)->shortcut(), QKeySequence());
}

TEST_F(frmHMenueTest, AnAdultEducationCollegeHasNoSCD011Submenu)
{
    // All three values are replaced before the window exists. Leaving the general school flag from
    // SetUp in place would describe a school of two kinds at once.
    t.app.school.SchoolForm = u"WB"_s;
    t.app.school.IsGeneralSchool = false;
    t.app.school.IsAdultEducationCollege = true;
    frmHMenue w(t.app, evaluation);
    w.Load();
    shell::MenueSteuerung(w.context(), 0);
    // Only visible entries are collected, so a submenu that exists but is hidden counts as absent
    // here.
    QStringList belege = menuCaptions(w, u"mnoBelege"_s);
    EXPECT_FALSE(belege.contains(u"SCD011"_s));
    EXPECT_TRUE(belege.contains(u"SCD012 - Abgänge"_s));
}

TEST_F(frmHMenueTest, TheStatusLineIsTheWindowsStatusBar)
{
    // The fixture's recording message service is not used here. A second App is built on the Qt
    // service so that status texts end in a real status bar; the window is declared last and is
    // thus destroyed before the App and the service it uses.
    platform::ui::QtMessageService qtUi(u"KVQPC32"_s);
    core::App app(qtUi);
    frmHMenue w(app, evaluation);
    // Attaching has to come before the first status text, since this call connects the service to
    // this window.
    w.AttachMessageService(qtUi);
    // An empty text is shown as the idle word "Bereit", not as a blank bar. With the extra flag
    // set, ", bitte warten..." is appended to the given text.
    core::SetStatusText(qtUi, QString());
    EXPECT_EQ(w.statusBar()->currentMessage(), u"Bereit"_s);
    core::SetStatusText(qtUi, u"Datenprüfung"_s, true);
    EXPECT_EQ(w.statusBar()->currentMessage(), u"Datenprüfung, bitte warten..."_s);
}

TEST_F(frmHMenueTest, ClosingIsRefusedWhileTheEvaluationProgramRuns)
{
    int exits = 0;
    shell::ShellServices services;
    // Replaces the real program end with a counter, so the test can go on after the exit and see
    // how often it was requested.
    services.ExitProgram = [&] { ++exits; };
    frmHMenue w(t.app, evaluation, services);
    w.Load();
    w.show();
    {
        // Holding the lock file plays the part of the running evaluation program. A second attempt
        // to lock the same file fails even within one process, and the lock is released when this
        // object leaves the inner block.
        QLockFile evaluationProgram(t.app.paths.EvaluationLockFile);
        ASSERT_TRUE(evaluationProgram.tryLock(0));
        // QWidget::close() returns false when the close event is ignored, which is how the refusal
        // becomes visible to the caller.
        EXPECT_FALSE(w.close());
        EXPECT_TRUE(w.isVisible());
        // "Programm beenden" behaves the same.
        w.action(u"mnuDateiSDProgrammBeenden"_s)->trigger();
        EXPECT_TRUE(w.isVisible());
        // One message for each refused attempt: the direct close and the menu command.
        ASSERT_EQ(t.ui.messages.size(), 2);
        for (const platform::ui::Message& m : t.ui.messages) {
            EXPECT_EQ(m.text,
                      u"Sie haben die 'Dovizezaz Auswertungen' gestartet. Bitte beenden Sie dieses Programm zuerst!"_s);
            EXPECT_EQ(m.title, u"Wiltrava Auswertung läuft!"_s);
            EXPECT_EQ(m.icon, platform::ui::Icon::Critical);
        }
        EXPECT_EQ(exits, 0);
    }
    // The lock is gone with the block above, so the very same command now closes the window and
    // requests the exit exactly once.
    w.action(u"mnuDateiSDProgrammBeenden"_s)->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(exits, 1);
}

TEST_F(frmHMenueTest, ActivationTicksTheOptionsAndAClickTurnsTheSwitch)
{
    // Set before the window is activated, because the tick is expected to be taken over from the
    // option at that moment.
    t.app.options.RedWeaknessColours = true;
    frmHMenue w(t.app, evaluation);
    w.Load();
    w.show();
    // Activation reaches the window as an event, so the queue is run before the ticks are read. If
    // the window did not become active, the checks below would say nothing, hence the fatal
    // assertion.
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
    ASSERT_TRUE(w.isActiveWindow());
    EXPECT_TRUE(w.action(u"mnuOptFarbe"_s)->isChecked());
    EXPECT_FALSE(w.action(u"mnuOptDatenSichern"_s)->isChecked());
    // The switch turns over once per click and is written at once.
    w.action(u"mnuOptFarbe"_s)->trigger();
    // A checkable QAction flips its own tick when triggered, so a command that flipped it once
    // more would bring it back to true. After one click the action, the menu model and the option
    // must all read false.
    EXPECT_FALSE(w.action(u"mnuOptFarbe"_s)->isChecked());
    EXPECT_FALSE(w.menu().IsChecked(u"mnuOptFarbe"_s));
    EXPECT_FALSE(t.app.options.RedWeaknessColours);
    // Switches are stored as text: "0" for off and "-1" for on, as the second click shows.
    EXPECT_EQ(platform::ini::readPrivateProfile(t.app.paths.MainIniPath, u"KVQPC"_s, u"AutoFarbe"_s), u"0"_s);
    w.action(u"mnuOptFarbe"_s)->trigger();
    EXPECT_TRUE(w.action(u"mnuOptFarbe"_s)->isChecked());
    EXPECT_EQ(platform::ini::readPrivateProfile(t.app.paths.MainIniPath, u"KVQPC"_s, u"AutoFarbe"_s), u"-1"_s);
}

TEST_F(frmHMenueTest, EveryCommandBelongsToAMenuItem)
{
    frmHMenue w(t.app, evaluation);
    // Guards the command table against typing errors: each name in it must exist in the menu model
    // and must be a command, not a submenu or separator. Load() is not needed, as the model is
    // already filled by the constructor.
    for (const shell::ui::MenuCommand& c : shell::ui::MenuCommands()) {
        const QString item = QString::fromUtf16(c.item);
        EXPECT_TRUE(w.menu().contains(item)) << item.toStdString();
        EXPECT_EQ(w.menu().kind(item), shell::MenuNodeKind::Command) << item.toStdString();
    }
}

TEST_F(frmHMenueTest, WindowsAreLoadedShownAndUnloadedByName)
{
    frmHMenue w(t.app, evaluation);
    w.Load();
    shell::ShellWindows& windows = w.forms();
    EXPECT_EQ(windows.LoadedFormCount(), 1);  // the main window
    windows.ShowForm(u"frmAbbruch"_s);
    ASSERT_TRUE(windows.IsFormLoaded(u"frmAbbruch"_s));
    EXPECT_EQ(windows.LoadedFormCount(), 2);
    // The cast yields null both when no such form is found and when it has another class, so the
    // next assertion covers both cases.
    auto* abort = qobject_cast<shell::ui::frmAbbruch*>(core::ui::FindForm(u"frmAbbruch"_s));
    ASSERT_NE(abort, nullptr);
    // Inside the main window, without border or title bar.
    auto* sub = qobject_cast<QMdiSubWindow*>(abort->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->mdiArea(), w.mdiArea());
    EXPECT_TRUE(sub->windowFlags() & Qt::FramelessWindowHint);
    windows.ShowForm(u"frmAbbruch"_s);  // shown again, not loaded twice
    EXPECT_EQ(w.mdiArea()->subWindowList().size(), 1);

    windows.UnloadForm(u"frmAbbruch"_s);
    EXPECT_FALSE(windows.IsFormLoaded(u"frmAbbruch"_s));
    EXPECT_EQ(windows.LoadedFormCount(), 1);

    // A window without a row in the forms table is never loaded.
    windows.ShowForm(u"frmOhneZeile"_s);
    // The modal call has to return by itself for an unknown name; if it waited for a dialog to
    // end, the test would hang here.
    windows.ShowFormModal(u"frmOhneZeile"_s);
    EXPECT_FALSE(windows.IsFormLoaded(u"frmOhneZeile"_s));
    EXPECT_EQ(windows.LoadedFormCount(), 1);
}

TEST_F(frmHMenueTest, TheDepartmentsErrorOverviewHidesTheMainMenusWhileItIsOpen)
{
    t.app.DepartmentMode = true;
    frmHMenue w(t.app, evaluation);
    w.Load();
    w.show();
    // Kept for the comparison at the end. The assertion that "Fachabteilung" is present gives the
    // later check of its absence a meaning.
    const QStringList before = menuBarCaptions(w);
    ASSERT_TRUE(before.contains(u"Fachabteilung"_s));
    w.RunMenuCommand(u"mnuÜbersichtPL"_s);
    ASSERT_TRUE(w.forms().IsFormLoaded(u"frmFachabteilung"_s));
    QWidget* overview = core::ui::FindForm(u"frmFachabteilung"_s);
    EXPECT_EQ(overview->windowTitle(), u"Gesamtübersicht der PL-Fehler"_s);
    // Owned directly by the main window, whereas frmAbbruch sits in a subwindow of the MDI area.
    EXPECT_EQ(overview->parentWidget(), &w);
    for (const QString& hidden : {u"Datei"_s, u"Anwendung starten"_s, u"Fachabteilung"_s, u"Hilfe"_s})
        EXPECT_FALSE(menuBarCaptions(w).contains(hidden)) << hidden.toStdString();
    // These empty database files hold no findings table: the list says so.
    ASSERT_FALSE(t.ui.messages.isEmpty());
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Die Liste der Fehler konnte nicht gelesen werden."_s));

    // Unloading the overview must restore the menu bar completely, including the order of the
    // captions, since the two lists are compared as a whole.
    w.forms().UnloadForm(u"frmFachabteilung"_s);
    EXPECT_FALSE(w.forms().IsFormLoaded(u"frmFachabteilung"_s));
    EXPECT_EQ(menuBarCaptions(w), before);
}

// The teacher printout's dialog comes from the forms table; its OK opens the
// print preview beside the main window.
TEST_F(frmHMenueTest, TheTeacherPrintDialogOpensThePreview)
{
    frmHMenue w(t.app, evaluation);
    w.Load();
    w.show();
    // The dialog and the preview work from this shared print state, so it is filled before the
    // dialog is shown.
    t.app.print.PrintFormCode = 403;
    t.app.print.PrintFileSuffix = u"LID123"_s;
    w.forms().ShowForm(u"LID123Auswahl"_s);
    // A QPointer becomes null when its object is destroyed. It lets the test find out after OK
    // that the dialog has been deleted without touching a dangling pointer.
    QPointer<print::ui::LID123Auswahl> dialog =
        qobject_cast<print::ui::LID123Auswahl*>(core::ui::FindForm(u"LID123Auswahl"_s));
    ASSERT_FALSE(dialog.isNull());
    EXPECT_EQ(dialog->windowTitle(), u"Auswahl LID123"_s);
    // Checked before the click, so the preview found afterwards can only come from OK.
    EXPECT_FALSE(w.forms().IsFormLoaded(u"frmDrucken"_s));
    dialog->optdaten(1)->click();
    dialog->cmdOK()->click();
    QApplication::processEvents();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_TRUE(w.forms().IsFormLoaded(u"frmDrucken"_s));
    EXPECT_EQ(t.app.print.TeacherPrintExtent, 1);
    EXPECT_EQ(t.app.print.TeacherPrintSortOrder, 1);
    // The preview is a window of its own and is unloaded here, before the main window and the
    // application state go away.
    w.forms().UnloadForm(u"frmDrucken"_s);
}

TEST_F(frmHMenueTest, TheActiveSurveyWindowKeepsItsPlacement)
{
    // Two plain widgets stand behind the names, so the test depends only on the names and the
    // host, not on the survey windows' contents or data. The table is declared before the host and
    // outlives it.
    const shell::ui::FormRow rows[] = {
        {u"frmLID123", shell::ui::FormPlacement::MdiChild,
         [](core::App&, QWidget*) -> QWidget* { return new QWidget; }},
        {u"frmDependancen", shell::ui::FormPlacement::MdiChild,
         [](core::App&, QWidget*) -> QWidget* { return new QWidget; }},
    };
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(1000, 800);
    main.show();
    shell::ui::FormHost host(t.app, &main, area, rows);

    host.ShowForm(u"frmLID123"_s);
    QWidget* teacher = core::ui::FindForm(u"frmLID123"_s);
    ASSERT_NE(teacher, nullptr);
    QWidget* frame = teacher->parentWidget();
    // The placement belongs to the MDI frame, not to the widget inside it. Four different numbers
    // make sure that swapped coordinates or sizes would be noticed.
    frame->setGeometry(30, 40, 500, 300);
    EXPECT_EQ(host.ActiveSurveyFormName(), u"frmLID123"_s);
    // ActiveSurveyFormName() finds the name of the window in front; selecting it makes
    // ActiveSurveyForm() return it and writes the placement to the INI file.
    host.SelectActiveSurveyForm(host.ActiveSurveyFormName());
    EXPECT_EQ(host.ActiveSurveyForm(), u"frmLID123"_s);

    const QString ini = t.app.paths.MainIniPath;
    // The file stores twips, 1440 to the inch, so the expected values depend on the screen. At 96
    // dpi one pixel is 15 twips, and a left edge of 30 becomes 450.
    const double dpi = frame->logicalDpiX();
    const auto read = [&](const char16_t* key) {
        return platform::ini::readPrivateProfile(ini, u"KVQPC"_s, QString::fromUtf16(key));
    };
    // The keys use the form name without its "frm" prefix: frmLID123 gives LID123WindowState. The
    // value 0 belongs to a window in its normal state.
    EXPECT_EQ(read(u"LID123WindowState"), u"0"_s);
    EXPECT_EQ(read(u"LID123WindowLeft"), QString::number(platform::ui::pixelsToTwips(30, dpi)));
    EXPECT_EQ(read(u"LID123WindowTop"), QString::number(platform::ui::pixelsToTwips(40, dpi)));
    EXPECT_EQ(read(u"LID123WindowWidth"), QString::number(platform::ui::pixelsToTwips(500, dpi)));
    EXPECT_EQ(read(u"LID123WindowHeight"), QString::number(platform::ui::pixelsToTwips(300, dpi)));

    // The address window keeps no placement.
    host.UnloadForm(u"frmLID123"_s);
    // Unloading the selected form also clears the selection, so the name of a closed window does
    // not linger.
    EXPECT_EQ(host.ActiveSurveyForm(), QString());
    host.ShowForm(u"frmDependancen"_s);
    host.SelectActiveSurveyForm(host.ActiveSurveyFormName());
    EXPECT_EQ(host.ActiveSurveyForm(), u"frmDependancen"_s);
    // The window is selected like the first one, yet no key appears for it: selecting and saving
    // the placement are separate decisions.
    EXPECT_TRUE(read(u"DependancenWindowState").isEmpty());
}

}  // namespace

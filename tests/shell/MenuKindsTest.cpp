/*
 * Drives the rules that decide which menu items a survey window shows, and which windows close
 * with it, against a fixture that holds the menus and records window calls. A test sets the school
 * form, moves to a menu level or loads windows by name, calls one of the shell::modMenue functions
 * and then reads the menu flags and window lists back. The school form has to be set before that
 * call, because it selects window variants and edit menus. The tests build their own fixture, and
 * those that loop over cases build one per case, so no menu flag carries over.
 */
#include "ShellFixture.h"

#include "shell/MainWindowRules.h"
#include "shell/MenuLevels.h"
#include "shell/modMenue.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using shell::modMenue::SurveyWindow;
using shell_testing::ShellFixture;

namespace {

// The menus a survey window gets when it opens from the survey level: the
// visible items of Prüfen, of Datei > Import and of the Bearbeiten menu,
// Summen and Folgezeilen.
struct WindowCase {
    const char* name;
    // Two-character school form code. One-letter forms are padded with a blank, as in "G " of the
    // deferrals row.
    const char16_t* form;
    SurveyWindow window;
    // This list and the other QStringLists here are compared with ==, so order counts and
    // separators have to be listed like any other item.
    QStringList check;
    QStringList import;
    // Either mnoBearbeiten or mnoBearbeitenBK. The test expects the one named here to be visible
    // and works out the other, which must be hidden.
    const char16_t* editMenu;
    QStringList edit;
    QStringList sums;  // empty: Summen hidden
    // True just for the GY and BK teaching rows. The FW teaching row matches the GY one in every
    // other expectation and differs only here.
    bool followLines;
};

// The lists from here on are copied into kWindows when the program starts. Objects in one source
// file are initialised from top to bottom, so they have to stay above that table; below it, the
// rows would copy lists that are not yet constructed.
const QStringList kEditKind3{u"mnuDatensätze"_s, u"mnuStrKommentar"_s, u"mnuKommentar"_s};
const QStringList kEditKind4{u"mnuKommentar"_s};
const QStringList kPupilSums{u"mnuSchüler"_s};
// Also expected when the teaching window is opened over the teacher window, so a change here
// affects two tests.
const QStringList kTeachingSums{u"mnoKlassen"_s, u"mnuStr21"_s, u"mnoFächerStd"_s, u"mnoLehrerStd"_s,
                                u"mnoKlassenStd"_s};
const QStringList kOnlyDepartmentData{u"mnuDateiBImportAbteilung"_s};
// The check lists build on one another. Kind 5 is this list without mnuPruefungFehleraktuell, kind
// 7 also drops mnuPruefungSatz, and kind 3 is this list with mnuAbglKLD, mnuAbglUVD and mnuStr20
// inserted after the separator.
const QStringList kCheckKinds2And8{u"mnuPruefungSatz"_s, u"mnuPruefungBeleg"_s, u"sepPruefenAbgleich"_s,
                                   u"mnuPruefungBericht"_s, u"mnuPruefungFehleraktuell"_s};
const QStringList kCheckKind5{u"mnuPruefungSatz"_s, u"mnuPruefungBeleg"_s, u"sepPruefenAbgleich"_s,
                              u"mnuPruefungBericht"_s};
const QStringList kCheckKind7{u"mnuPruefungBeleg"_s, u"sepPruefenAbgleich"_s, u"mnuPruefungBericht"_s};
const QStringList kCheckKind3{u"mnuPruefungSatz"_s, u"mnuPruefungBeleg"_s, u"sepPruefenAbgleich"_s,
                              u"mnuAbglKLD"_s, u"mnuAbglUVD"_s, u"mnuStr20"_s, u"mnuPruefungBericht"_s,
                              u"mnuPruefungFehleraktuell"_s};
const QStringList kImportKind3{u"mnuDateiBImportSim"_s, u"mnuStr17"_s, u"mnuDateiBImportIntern"_s, u"mnuStr19"_s,
                               u"mnuDateiBImportAbteilung"_s};

// A window has extra rows where the school form changes its menus. Teaching has three: GY offers
// mnuDateiBImportExternkurz, BK offers mnuDateiBImportExternlang and uses mnoBearbeitenBK, and FW
// is like GY but without Folgezeilen. A new row needs no further code, since the test below walks
// the whole table.
const WindowCase kWindows[] = {
    {"addresses", u"GY", SurveyWindow::Addresses, kCheckKinds2And8,
     {u"mnuDateiBImportVorgabe"_s, u"mnuStr19"_s, u"mnuDateiBImportAbteilung"_s}, u"mnoBearbeiten", kEditKind3,
     kPupilSums, false},
    {"teachers", u"GY", SurveyWindow::Teachers,
     {u"mnuPruefungSatz"_s, u"mnuPruefungBeleg"_s, u"sepPruefenAbgleich"_s, u"mnuPruefungBericht"_s,
      u"mnuPruefungFehleraktuell"_s, u"mnustr55"_s, u"mnuStichtag"_s},
     {u"mnuDateiBImportLehrer"_s, u"mnuStr18"_s, u"mnuDateiBImportVorgabe"_s, u"mnuStr19"_s,
      u"mnuDateiBImportAbteilung"_s},
     u"mnoBearbeiten", kEditKind3, {}, false},
    {"classes", u"GY", SurveyWindow::Classes,
     {u"mnuPruefungSatz"_s, u"mnuPruefungBeleg"_s, u"sepPruefenAbgleich"_s, u"mnuAbglKLD"_s, u"mnuStr20"_s,
      u"mnuPruefungBericht"_s, u"mnuPruefungFehleraktuell"_s},
     kImportKind3, u"mnoBearbeiten",
     {u"mnuDatensätze"_s, u"mnuStrSTNR"_s, u"mnuSTNReinfügen"_s, u"mnuSTNReinfügen2"_s, u"mnuStrKommentar"_s,
      u"mnuJGKlasse"_s, u"mnuJGKlasseStr"_s, u"mnuKommentar"_s},
     kPupilSums, false},
    {"classes of a vocational college", u"BK", SurveyWindow::Classes,
     {u"mnuPruefungSatz"_s, u"mnuPruefungBeleg"_s, u"sepPruefenAbgleich"_s, u"mnuAbglKLD"_s, u"mnuStr20"_s,
      u"mnuPruefungBericht"_s, u"mnuPruefungFehleraktuell"_s},
     kImportKind3, u"mnoBearbeitenBK",
     {u"nmuDatensätze2"_s, u"mnuStrSTNRBK"_s, u"mnuSTNReinfügenBK"_s, u"mnuSTNReinfügenBK2"_s, u"mnuStr31"_s,
      u"mnuKommentarBK"_s},
     kPupilSums, false},
    {"teaching", u"GY", SurveyWindow::Teaching, kCheckKind3,
     {u"mnuDateiBImportUVD"_s, u"mnuStr15"_s, u"mnuDateiBImportExternkurz"_s, u"mnuStr17"_s,
      u"mnuDateiBImportIntern"_s, u"mnuStr19"_s, u"mnuDateiBImportAbteilung"_s},
     u"mnoBearbeiten", kEditKind3, kTeachingSums, true},
    {"teaching of a vocational college", u"BK", SurveyWindow::Teaching, kCheckKind3,
     {u"mnuDateiBImportUVD"_s, u"mnuStr15"_s, u"mnuDateiBImportExternlang"_s, u"mnuStr17"_s,
      u"mnuDateiBImportIntern"_s, u"mnuStr19"_s, u"mnuDateiBImportAbteilung"_s},
     u"mnoBearbeitenBK", {u"nmuDatensätze2"_s, u"mnuStr31"_s, u"mnuKommentarBK"_s}, kTeachingSums, true},
    {"teaching of a Waldorf school", u"FW", SurveyWindow::Teaching, kCheckKind3,
     {u"mnuDateiBImportUVD"_s, u"mnuStr15"_s, u"mnuDateiBImportExternkurz"_s, u"mnuStr17"_s,
      u"mnuDateiBImportIntern"_s, u"mnuStr19"_s, u"mnuDateiBImportAbteilung"_s},
     u"mnoBearbeiten", kEditKind3, kTeachingSums, false},
    {"leavers", u"GY", SurveyWindow::Leavers, kCheckKinds2And8,
     {u"mnuDateiBImportSim"_s, u"mnuStr17"_s, u"mnuDateiBImportIntern"_s, u"mnuStr18"_s, u"mnuDateiBImportVorgabe"_s,
      u"mnuStr19"_s, u"mnuDateiBImportAbteilung"_s},
     u"mnoBearbeiten", {u"mnuDatensätze"_s}, {}, false},
    {"leavers of a vocational college", u"BK", SurveyWindow::Leavers, kCheckKinds2And8,
     {u"mnuDateiBImportSim"_s, u"mnuStr17"_s, u"mnuDateiBImportIntern"_s, u"mnuStr18"_s, u"mnuDateiBImportVorgabe"_s,
      u"mnuStr19"_s, u"mnuDateiBImportAbteilung"_s},
     u"mnoBearbeitenBK", {u"nmuDatensätze2"_s}, {}, false},
    {"religion", u"GY", SurveyWindow::Religion, kCheckKind5, kImportKind3, u"mnoBearbeiten", kEditKind3, {}, false},
    {"deferrals", u"G ", SurveyWindow::Deferrals, kCheckKind7, kOnlyDepartmentData, u"mnoBearbeiten", kEditKind4, {},
     false},
    {"examination results", u"GY", SurveyWindow::Examination, kCheckKinds2And8,
     {u"mnuDateiBImportAbi"_s, u"mnuStr17"_s, u"mnuDateiBImportIntern"_s, u"mnuStr19"_s,
      u"mnuDateiBImportAbteilung"_s},
     u"mnoBearbeiten", kEditKind3, {}, false},
    {"migration", u"GY", SurveyWindow::Migration, kCheckKind5, kOnlyDepartmentData, u"mnoBearbeiten", kEditKind3, {},
     false},
    {"boarding places", u"GY", SurveyWindow::Boarding, kCheckKind7, kOnlyDepartmentData, u"mnoBearbeiten", kEditKind4,
     {}, false},
    {"boarding places of a vocational college", u"BK", SurveyWindow::Boarding, kCheckKind7, kOnlyDepartmentData,
     u"mnoBearbeitenBK", {u"mnuKommentarBK"_s}, {}, false},
    {"sheets", u"GY", SurveyWindow::Sheets, kCheckKinds2And8, kOnlyDepartmentData, u"mnoBearbeiten", kEditKind3,
     kPupilSums, false},
    {"German-support groups", u"GY", SurveyWindow::SupportGroups, kCheckKind7, kOnlyDepartmentData, u"mnoBearbeiten",
     kEditKind4, {}, false},
    {"electives", u"GY", SurveyWindow::Electives, kCheckKinds2And8, kOnlyDepartmentData, u"mnoBearbeiten",
     kEditKind3, {}, false},
};

TEST(SurveyWindowMenusTest, EachWindowGetsTheMenusOfItsKinds)
{
    for (const WindowCase& c : kWindows) {
        SCOPED_TRACE(c.name);
        // A new fixture per row keeps items switched on for one window from being counted for the
        // next.
        ShellFixture f;
        f.setSchool(QString::fromUtf16(c.form));
        // The main window's load rules and both levels run first, so the window's menus are
        // applied on top of the survey level's state. That is what gives the checks for hidden
        // survey-level menus at the end of the loop their meaning.
        shell::OnMainWindowLoad(f.ctx);
        f.enterSchoolDataLevel();
        f.enterSurveyLevel();
        // Only the menu rules run here; the test itself loads no survey window by name.
        shell::modMenue::ShowSurveyWindowMenus(f.ctx, c.window);
        const shell::MenuModel& m = f.menu;

        EXPECT_EQ(m.visibleChildren(u"mnoPruefen"_s), c.check);
        EXPECT_TRUE(m.IsShown(u"mnuDateiBImport"_s));
        EXPECT_EQ(m.visibleChildren(u"mnuDateiBImport"_s), c.import);
        const QString editMenu = QString::fromUtf16(c.editMenu);
        const QString otherEditMenu = editMenu == u"mnoBearbeiten" ? u"mnoBearbeitenBK"_s : u"mnoBearbeiten"_s;
        EXPECT_TRUE(m.IsVisible(editMenu));
        EXPECT_FALSE(m.IsVisible(otherEditMenu));
        EXPECT_EQ(m.visibleChildren(editMenu), c.edit);
        EXPECT_EQ(m.IsVisible(u"mnoSummen"_s), !c.sums.isEmpty());
        // With an empty list only the hidden Summen menu is checked. The flags of its children are
        // left open, because a hidden menu can still have children marked visible.
        if (!c.sums.isEmpty()) {
            EXPECT_EQ(m.visibleChildren(u"mnoSummen"_s), c.sums);
        }
        EXPECT_EQ(m.IsVisible(u"mnoFolgezeilen"_s), c.followLines);

        // The window's own Datei menu takes over from the survey level's.
        EXPECT_EQ(m.visibleChildren(u"mnoDateiB"_s),
                  (QStringList{u"mnuDateiBImport"_s, u"sepDateiBImport"_s, u"mnoDruckenBeleg"_s,
                               u"sepDateiBSchliessen"_s, u"mnuDateiBSchließen"_s}));
        for (const char16_t* gone : {u"mnoBelege", u"mnoDateiGD", u"mnoExtras", u"mnoDrucken"})
            EXPECT_FALSE(m.IsVisible(QString::fromUtf16(gone))) << QString::fromUtf16(gone).toStdString();
    }
}

TEST(SurveyWindowMenusTest, ClosingAWindowBringsBackTheSurveyLevel)
{
    ShellFixture f;
    f.setSchool(u"GY"_s);
    f.enterSurveyLevel();
    shell::modMenue::ShowSurveyWindowMenus(f.ctx, SurveyWindow::Classes);
    // Takes the overview away so that the class window is the only survey window left. The error
    // window is expected to close only along with the last one.
    f.windows.UnloadForm(u"frmGesamtDaten"_s);
    f.windows.ShowForm(u"frmKLD323"_s);
    f.windows.ShowForm(u"frmImportTabelle"_s);
    f.windows.ShowForm(u"frmFehler"_s);

    shell::modMenue::CloseSurveyForm(f.ctx);
    // The import table, the class window and, with it the last survey
    // window, the error window are gone.
    EXPECT_EQ(f.windows.loaded, QStringList{u"frmHMenue"_s});
    // mid(1) skips the first unload, which the test made itself. The remaining order is neither
    // the load order nor its reverse: the import table goes first, then the class window, and the
    // error window last, once no survey window is left.
    EXPECT_EQ(f.windows.unloaded.mid(1),
              (QStringList{u"frmImportTabelle"_s, u"frmKLD323"_s, u"frmFehler"_s}));
    EXPECT_EQ(f.visibleMenus(), (QStringList{u"mnoDateiGD"_s, u"mnoBelege"_s, u"mnoPruefen"_s, u"mnoHilfe"_s}));
    EXPECT_EQ(f.menu.visibleChildren(u"mnoPruefen"_s),
              (QStringList{u"mnuPruefungGesamt"_s, u"sepPruefenAbgleich"_s, u"mnuPruefungBericht"_s}));
    // The two print items swap: a survey window shows mnoDruckenBeleg, the survey level
    // mnoDrucken.
    EXPECT_TRUE(f.menu.IsVisible(u"mnoDrucken"_s));
    EXPECT_FALSE(f.menu.IsVisible(u"mnoDruckenBeleg"_s));
    // QString() compares equal to any empty string, so this asks for no active survey window.
    EXPECT_EQ(f.windows.ActiveSurveyForm(), QString());
}

TEST(SurveyWindowMenusTest, TheErrorWindowStaysWhileOtherWindowsAreOpen)
{
    struct Case {
        int survey;
        bool otherWindow;
        bool errorsStay;
    };
    // The error window closes only if the survey number is not 0 and no other window is open. The
    // first case fails the second condition, the second case the first, and the third meets both,
    // so there the error window goes.
    for (const Case c : {Case{4, true, true}, Case{0, false, true}, Case{4, false, false}}) {
        ShellFixture f;
        f.setSchool(u"GY"_s);
        f.t.app.SurveyNumber = c.survey;
        // The survey window is loaded before the error window, so the release has to pick it out
        // by kind and cannot simply take the window loaded last.
        f.windows.ShowForm(u"frmLID123"_s);
        f.windows.ShowForm(u"frmFehler"_s);
        if (c.otherWindow)
            f.windows.ShowForm(u"frmKommentar"_s);
        shell::modMenue::ReleaseActiveSurveyForm(f.ctx);
        EXPECT_FALSE(f.windows.IsFormLoaded(u"frmLID123"_s));
        EXPECT_EQ(f.windows.IsFormLoaded(u"frmFehler"_s), c.errorsStay) << c.survey << c.otherWindow;
    }
}

TEST(SurveyWindowMenusTest, ReleasingWithoutASurveyWindowDoesNothing)
{
    ShellFixture f;
    f.windows.ShowForm(u"frmFehler"_s);
    // Survey number 4 with no other window is the combination that closes the error window in the
    // test above. Here it must stay, because there is no survey window to release.
    f.t.app.SurveyNumber = 4;
    shell::modMenue::ReleaseActiveSurveyForm(f.ctx);
    EXPECT_TRUE(f.windows.unloaded.isEmpty());
}

// The teacher window opens the teaching distribution of a teacher; closing
// it returns to the teacher window, closing that to the survey level.
TEST(SurveyWindowMenusTest, TheTeachingWindowOverTheTeacherWindowAndBack)
{
    // GY uses the plain window name; BK, WB and FW append their form code to it.
    struct Case {
        const char16_t* form;
        const char16_t* teachingWindow;
    };
    for (const Case c : {Case{u"GY", u"frmUVD223"}, Case{u"BK", u"frmUVD223BK"}, Case{u"WB", u"frmUVD223WB"},
                         Case{u"FW", u"frmUVD223FW"}}) {
        const QString teaching = QString::fromUtf16(c.teachingWindow);
        SCOPED_TRACE(teaching.toStdString());
        ShellFixture f;
        f.setSchool(QString::fromUtf16(c.form));
        // What the teaching windows do as they load and unload.
        f.windows.onUnload = [&](const QString& form) {
            // The prefix matches all four variants, so one callback serves every case. It captures
            // the fixture by reference, which is sound because the fixture itself holds the
            // callback.
            if (form.startsWith(u"frmUVD223")) {
                f.t.app.UVD223FilteredByTeacher = false;
                // Opening the teaching window hides the Import submenu, so its unloading has to
                // bring back the teacher window's items, kind 1. Without a loaded teacher window
                // there is nothing to restore.
                if (f.windows.IsFormLoaded(u"frmLID123"_s))
                    shell::modMenue::ShowImportMenuItems(f.ctx, 1);
            }
        };
        f.enterSurveyLevel();
        shell::modMenue::ShowSurveyWindowMenus(f.ctx, SurveyWindow::Teachers);
        f.windows.ShowForm(u"frmLID123"_s);

        shell::modMenue::OpenTeachingForm(f.ctx);
        // The test sets this flag itself after the window opens, and the callback above clears it
        // on unload. It marks a teaching window that was opened from the teacher window.
        f.t.app.UVD223FilteredByTeacher = true;
        EXPECT_EQ(f.windows.shown.last(), teaching);
        // No Import submenu at all, the teaching window's Prüfen and Summen,
        // and Folgezeilen for every school kind.
        EXPECT_FALSE(f.menu.IsVisible(u"mnuDateiBImport"_s));
        EXPECT_FALSE(f.menu.IsVisible(u"sepDateiBImport"_s));
        EXPECT_FALSE(f.menu.IsVisible(u"mnuDateiBImportAbteilung"_s));
        EXPECT_EQ(f.menu.visibleChildren(u"mnoPruefen"_s), kCheckKind3);
        EXPECT_EQ(f.menu.visibleChildren(u"mnoSummen"_s), kTeachingSums);
        // For FW this differs from the table, where its teaching window opened from the survey
        // level has no Folgezeilen.
        EXPECT_TRUE(f.menu.IsVisible(u"mnoFolgezeilen"_s));
        EXPECT_FALSE(f.menu.IsVisible(u"mnoDruckenBeleg"_s));

        // Both windows are loaded now. The close takes the teaching window, the later of the two,
        // and leaves the teacher window loaded.
        shell::modMenue::CloseSurveyForm(f.ctx);
        EXPECT_FALSE(f.windows.IsFormLoaded(teaching));
        EXPECT_TRUE(f.windows.IsFormLoaded(u"frmLID123"_s));
        // Back at the teacher window: its Prüfen with "Stichtag", its imports.
        EXPECT_EQ(f.menu.visibleChildren(u"mnoPruefen"_s),
                  (QStringList{u"mnuPruefungSatz"_s, u"mnuPruefungBeleg"_s, u"sepPruefenAbgleich"_s,
                               u"mnuPruefungBericht"_s, u"mnuPruefungFehleraktuell"_s, u"mnustr55"_s,
                               u"mnuStichtag"_s}));
        EXPECT_TRUE(f.menu.IsShown(u"mnuDateiBImport"_s));
        EXPECT_EQ(f.menu.visibleChildren(u"mnuDateiBImport"_s),
                  (QStringList{u"mnuDateiBImportLehrer"_s, u"mnuStr18"_s, u"mnuDateiBImportVorgabe"_s,
                               u"mnuStr19"_s, u"mnuDateiBImportAbteilung"_s}));
        // Only BK has its own edit menu here. WB and FW have their own teaching windows but share
        // mnoBearbeiten with GY.
        const QString editMenu = QString::fromUtf16(c.form) == u"BK" ? u"mnoBearbeitenBK"_s : u"mnoBearbeiten"_s;
        EXPECT_EQ(f.visibleMenus(), (QStringList{u"mnoDateiB"_s, editMenu, u"mnoPruefen"_s, u"mnoHilfe"_s}));
        EXPECT_TRUE(f.menu.IsVisible(u"mnoDruckenBeleg"_s));

        // The same call now closes the teacher window, so the menus go back to the survey level's
        // four instead of to another window's.
        shell::modMenue::CloseSurveyForm(f.ctx);
        EXPECT_FALSE(f.windows.IsFormLoaded(u"frmLID123"_s));
        EXPECT_EQ(f.visibleMenus(), (QStringList{u"mnoDateiGD"_s, u"mnoBelege"_s, u"mnoPruefen"_s, u"mnoHilfe"_s}));
    }
}

TEST(SurveyWindowMenusTest, AKindTheImportTableDoesNotListOnlyOffersDepartmentData)
{
    ShellFixture f;
    f.setSchool(u"GY"_s);
    f.windows.ShowForm(u"frmLID123"_s);
    shell::modMenue::ShowImportMenuItems(f.ctx, 2);  // over the teacher window: all gone
    EXPECT_FALSE(f.menu.IsVisible(u"mnuDateiBImportAbteilung"_s));
    shell::modMenue::ShowImportMenuItems(f.ctx, 8);
    // visibleChildren goes by the children's own flags: it lists both items although the next line
    // finds their parent hidden.
    EXPECT_EQ(f.menu.visibleChildren(u"mnuDateiBImport"_s), (QStringList{u"mnuStr19"_s, u"mnuDateiBImportAbteilung"_s}));
    EXPECT_FALSE(f.menu.IsVisible(u"mnuDateiBImport"_s));  // the submenu itself stays as it was
    // Kind 1 switches the submenu itself back on, which kind 8 did not do.
    shell::modMenue::ShowImportMenuItems(f.ctx, 1);
    EXPECT_TRUE(f.menu.IsVisible(u"mnuDateiBImport"_s));
}

TEST(SurveyWindowMenusTest, KindsOutsideTheTablesChangeNothing)
{
    ShellFixture f;
    f.setSchool(u"GY"_s);
    // Entering the survey level first leaves some items visible and some hidden, so a call that
    // wrongly showed or hid items would alter the snapshot.
    f.enterSurveyLevel();
    QList<bool> before;
    // Stores one flag per menu name in the order of names(). The second pass uses the same order,
    // so the two lists can be compared position by position.
    for (const QString& n : f.menu.names())
        before.append(f.menu.IsVisible(n));
    shell::modMenue::ShowCheckMenuItems(f.ctx, 0);
    shell::modMenue::ShowCheckMenuItems(f.ctx, 10);
    shell::modMenue::ShowEditMenuItems(f.ctx, 5);
    shell::modMenue::ShowSumsMenuItems(f.ctx, 4);
    QList<bool> after;
    for (const QString& n : f.menu.names())
        after.append(f.menu.IsVisible(n));
    EXPECT_EQ(before, after);
}

TEST(SurveyWindowMenusTest, TheClassWindowsHelpItems)
{
    struct Case {
        const char* name;
        const char16_t* form;
        bool hospital;
        // True expects the three origin-school items and hides the two Beratung items; false
        // expects the exact reverse. The WB case shows that the school form alone can cause this,
        // with no hospital school involved.
        bool originItems;
    };
    for (const Case c : {Case{"ordinary school", u"GY", false, true}, Case{"hospital school", u"S ", true, false},
                         Case{"adult education", u"WB", false, false}}) {
        SCOPED_TRACE(c.name);
        ShellFixture f;
        f.setSchool(QString::fromUtf16(c.form));
        // The answer comes from the case and not from the form code. Capturing by reference works
        // because the case and the fixture live until the end of the same loop round.
        f.ctx.services.IsHospitalSchool = [&] { return c.hospital; };
        shell::modMenue::ShowOriginSchoolMenuItems(f.ctx);
        EXPECT_EQ(f.menu.IsVisible(u"mnuSortGrundschulen"_s), c.originItems);
        EXPECT_EQ(f.menu.IsVisible(u"mnuHSNRSelektieren"_s), c.originItems);
        EXPECT_EQ(f.menu.IsVisible(u"mnuStr51"_s), c.originItems);
        EXPECT_EQ(f.menu.IsVisible(u"mnuDateiGDExportBeratung"_s), !c.originItems);
        EXPECT_EQ(f.menu.IsVisible(u"mnuStrichBeratung"_s), !c.originItems);
    }
}

TEST(SurveyWindowMenusTest, TheHelpCommandsShowTheirDialogAndReturnToTheGrid)
{
    using Command = void (*)(shell::ShellContext&);
    struct Case {
        Command command;
        const char16_t* form;
        const char16_t* dialog;
        // The window whose grid must get the focus back once the dialog has been shown.
        const char16_t* window;
    };
    // BK and SB both lead to the BK windows. The dialog changes with the form only for the
    // origin-school filter, HerkSuch or HerkSuchBK; the residence commands return to the windows
    // ending in _Sond.
    const Case cases[] = {
        {shell::modMenue::OpenOriginSchoolFavourites, u"GY", u"frmFavoriten", u"frmKLD323"},
        {shell::modMenue::OpenOriginSchoolFavourites, u"BK", u"frmFavoriten", u"frmKLD323BK"},
        {shell::modMenue::OpenOriginSchoolFilter, u"GY", u"HerkSuch", u"frmKLD323"},
        {shell::modMenue::OpenOriginSchoolFilter, u"SB", u"HerkSuchBK", u"frmKLD323BK"},
        {shell::modMenue::OpenResidenceFavourites, u"GY", u"frmFavoriten2", u"frmKLD323_Sond"},
        {shell::modMenue::OpenResidenceFavourites, u"BK", u"frmFavoriten2", u"frmKLD323BK_Sond"},
        {shell::modMenue::OpenResidenceFilter, u"GY", u"WohnortSuch", u"frmKLD323_Sond"},
        {shell::modMenue::OpenResidenceFilter, u"BK", u"WohnortSuch", u"frmKLD323BK_Sond"},
    };
    for (const Case& c : cases) {
        ShellFixture f;
        f.setSchool(QString::fromUtf16(c.form));
        c.command(f.ctx);
        EXPECT_EQ(f.windows.modal, QStringList{QString::fromUtf16(c.dialog)});
        // ASSERT instead of EXPECT, because first() must not be called on an empty list. A failure
        // here ends the whole test, so later cases do not run.
        ASSERT_EQ(f.windows.focusedGrids.size(), 1);
        EXPECT_EQ(f.windows.focusedGrids.first(), std::make_tuple(QString::fromUtf16(c.window), u"Grid2"_s, 1));
    }
}

// The rules find the open survey window through the program's registry of
// loaded windows: the survey window loaded last.
TEST(SurveyFormsTest, TheOpenSurveyWindowIsTheOneLoadedLast)
{
    ShellFixture f;
    f.setSchool(u"GY"_s);
    // The error window is loaded but is no survey window, so the name stays empty.
    f.windows.ShowForm(u"frmFehler"_s);
    EXPECT_EQ(f.windows.ActiveSurveyFormName(), QString());

    f.windows.ShowForm(u"frmLID123"_s);
    f.windows.ShowForm(u"frmUVD223"_s);
    EXPECT_EQ(f.windows.ActiveSurveyFormName(), u"frmUVD223"_s);
    // Naming and selecting are separate steps: ActiveSurveyFormName works the name out from the
    // loaded windows, while ActiveSurveyForm returns what was last selected.
    f.windows.SelectActiveSurveyForm(f.windows.ActiveSurveyFormName());
    EXPECT_EQ(f.windows.ActiveSurveyForm(), u"frmUVD223"_s);

    // The overview is named but never becomes the active survey window.
    f.windows.ShowForm(u"frmGesamtDaten"_s);
    EXPECT_EQ(f.windows.ActiveSurveyFormName(), u"frmGesamtDaten"_s);
    // Selecting the overview is ignored and the earlier selection kept, so the name and the
    // selection differ from here on.
    f.windows.SelectActiveSurveyForm(f.windows.ActiveSurveyFormName());
    EXPECT_EQ(f.windows.ActiveSurveyForm(), u"frmUVD223"_s);

    // Unloading the selected window clears the selection. It does not fall back to the teacher
    // window, which is still loaded.
    f.windows.UnloadForm(u"frmUVD223"_s);
    EXPECT_EQ(f.windows.ActiveSurveyForm(), QString());

    // A Waldorf school's teaching window over the teacher window is its own variant.
    shell_testing::SetSchoolForm(f.t.app.school, u"FW"_s);
    f.windows.ShowForm(u"frmUVD223FW"_s);
    // With the teacher filter set, the name must still carry the FW suffix and not fall back to
    // the plain frmUVD223.
    f.t.app.UVD223FilteredByTeacher = true;
    EXPECT_EQ(f.windows.ActiveSurveyFormName(), u"frmUVD223FW"_s);
}

}  // namespace

/*
 * Walks the main window through its levels, from the start level to the school data, the survey
 * and a survey window and back, and checks after a step which menus and items are on offer. A
 * ShellFixture supplies the context handed to the shell functions, and their effects are read back
 * from its menu model, window list and recorded messages. The inputs are the school's form and
 * directory row, the options and the mode flags; they have to be in place before the step that
 * reads them. The order of the steps counts as well, because what an earlier level showed or hid
 * can carry over into the next.
 */
#include "ShellFixture.h"

#include "platform/db/Database.h"
#include "shell/MainWindowRules.h"
#include "shell/MenuLevels.h"
#include "shell/modMenue.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using shell_testing::ShellFixture;

namespace {

// Joins the test base with ShellFixture, so that TEST_F bodies reach ctx, menu, windows and t
// directly. Tests that loop over schools or flags use plain TEST and build a ShellFixture in each
// pass instead.
class MenuLevelsTest : public ::testing::Test, public ShellFixture {};

// The top-level menus of each level, step by step through the levels, for
// every kind of school: the state table of the main window.
TEST(MenuLevelsTableTest, TheLevelsShowTheirTopLevelMenusForEverySchoolKind)
{
    // Forms are two characters wide, so G and S carry a trailing blank. The table kSchools below
    // spells them the same way.
    for (const QString& form : {u"G "_s, u"GY"_s, u"GE"_s, u"S "_s, u"BK"_s, u"WB"_s, u"FW"_s}) {
        SCOPED_TRACE(form.toStdString());
        // A new fixture for each form: the walk leaves traces in the menus, such as the hidden
        // Extras, which would spoil the next pass.
        ShellFixture f;
        f.setSchool(form);
        // BK has an edit menu of its own; the other six forms share mnoBearbeiten.
        const QString bearbeiten = form == u"BK" ? u"mnoBearbeitenBK"_s : u"mnoBearbeiten"_s;

        shell::OnMainWindowLoad(f.ctx);
        EXPECT_EQ(f.visibleMenus(), (QStringList{u"mnoDateiSD"_s, u"mnoErhebung"_s, u"mnoHilfe"_s}));
        EXPECT_EQ(f.menu.Caption(u"mnoErhebung"_s), u"Anwendung starten"_s);
        // One menu, mnoErhebung, serves two levels with different captions and items. Caption and
        // children are therefore checked together with the top-level list, which would look right
        // even if the old items were still in the menu.
        EXPECT_EQ(f.menu.visibleChildren(u"mnoErhebung"_s), (QStringList{u"mnuKVQPC"_s, u"telvan"_s}));

        f.enterSchoolDataLevel();
        EXPECT_EQ(f.visibleMenus(), (QStringList{u"mnoDateiAD"_s, u"mnoErhebung"_s, u"mnoExtras"_s,
                                                 u"mnoOptionen"_s, u"mnoHilfe"_s}));
        EXPECT_EQ(f.menu.Caption(u"mnoErhebung"_s), u"Erhebung"_s);
        EXPECT_EQ(f.menu.visibleChildren(u"mnoErhebung"_s), QStringList{u"mnuErhHaupterhebung"_s});

        f.enterSurveyLevel();
        // Extras stays from the school-data level.
        EXPECT_EQ(f.visibleMenus(), (QStringList{u"mnoDateiGD"_s, u"mnoBelege"_s, u"mnoExtras"_s,
                                                 u"mnoPruefen"_s, u"mnoHilfe"_s}));

        // Opening a survey window takes two steps here: the menus are told the kind of window, and
        // the window list is told which form is open. Only the form's name depends on BK; the kind
        // is Classes for both.
        shell::modMenue::ShowSurveyWindowMenus(f.ctx, shell::modMenue::SurveyWindow::Classes);
        f.windows.ShowForm(form == u"BK" ? u"frmKLD323BK"_s : u"frmKLD323"_s);
        EXPECT_EQ(f.visibleMenus(), (QStringList{u"mnoDateiB"_s, bearbeiten, u"mnoPruefen"_s, u"mnoSummen"_s,
                                                 u"mnoHilfe"_s}));

        shell::modMenue::CloseSurveyForm(f.ctx);
        EXPECT_EQ(f.visibleMenus(), (QStringList{u"mnoDateiGD"_s, u"mnoBelege"_s, u"mnoPruefen"_s, u"mnoHilfe"_s}));

        shell::CloseSurveyLevel(f.ctx);
        // Extras went when the survey window opened and does not come back.
        EXPECT_EQ(f.visibleMenus(),
                  (QStringList{u"mnoDateiAD"_s, u"mnoErhebung"_s, u"mnoOptionen"_s, u"mnoHilfe"_s}));
        EXPECT_EQ(f.menu.Caption(u"mnoErhebung"_s), u"Erhebung"_s);

        // The way back must also undo the caption and the items of mnoErhebung, so the three
        // expectations repeat those made right after loading.
        shell::ReturnToStartLevelMenus(f.ctx);
        EXPECT_EQ(f.visibleMenus(), (QStringList{u"mnoDateiSD"_s, u"mnoErhebung"_s, u"mnoHilfe"_s}));
        EXPECT_EQ(f.menu.Caption(u"mnoErhebung"_s), u"Anwendung starten"_s);
        EXPECT_EQ(f.menu.visibleChildren(u"mnoErhebung"_s), (QStringList{u"mnuKVQPC"_s, u"telvan"_s}));
    }
}

// Counterpart to the walk above: without a survey window nothing hides Extras, so it is still
// there after the survey level has closed.
TEST_F(MenuLevelsTest, ExtrasStaysWhenNoSurveyWindowWasOpened)
{
    setSchool(u"GY"_s);
    shell::OnMainWindowLoad(ctx);
    enterSchoolDataLevel();
    enterSurveyLevel();
    shell::CloseSurveyLevel(ctx);
    EXPECT_TRUE(menu.IsVisible(u"mnoExtras"_s));
    // The windows of the levels: the overview goes, the school data come back.
    EXPECT_TRUE(windows.unloaded.contains(u"frmGesamtDaten"_s));
    // The list keeps the order in which forms were shown, so last() proves that the school data
    // were brought up after the overview, not just at some earlier time.
    EXPECT_EQ(windows.shown.last(), u"frmSchuldaten"_s);
}

TEST_F(MenuLevelsTest, TheDepartmentMenuBelongsToTheStartLevelInDepartmentMode)
{
    setSchool(u"GY"_s);
    // Set before loading, because loading builds the start level and decides there on
    // mnoFachabteilung. The return to the start level must decide the same way again, after the
    // school-data level has hidden the menu.
    t.app.DepartmentMode = true;
    shell::OnMainWindowLoad(ctx);
    EXPECT_TRUE(menu.IsVisible(u"mnoFachabteilung"_s));
    enterSchoolDataLevel();
    EXPECT_FALSE(menu.IsVisible(u"mnoFachabteilung"_s));
    shell::ReturnToStartLevelMenus(ctx);
    EXPECT_TRUE(menu.IsVisible(u"mnoFachabteilung"_s));

    // The counter-check needs a second fixture, since the first one has its department mode
    // switched on.
    ShellFixture plain;
    shell::OnMainWindowLoad(plain.ctx);
    EXPECT_FALSE(plain.menu.IsVisible(u"mnoFachabteilung"_s));
}

TEST(MenuLevelsTableTest, TheStartLevelFollowsTerminalServerAndInternet)
{
    struct Case {
        bool terminalServer;
        int internet;
    };
    // Both flags change together, yet a mix-up would show. With {false, 0} mnuHilfeUpdate is
    // visible and mnuHilfeEintragunsghilfen hidden, with {true, 1} it is the other way round, so
    // an item that followed the wrong flag would fail in both passes.
    for (const Case c : {Case{false, 0}, Case{true, 1}}) {
        ShellFixture f;
        f.t.app.TerminalServerMode = c.terminalServer;
        f.t.app.InternetAvailable = c.internet;
        shell::OnMainWindowLoad(f.ctx);
        EXPECT_EQ(f.menu.IsVisible(u"mnuHilfeUpdate"_s), !c.terminalServer);
        EXPECT_EQ(f.menu.IsVisible(u"mnuStr521"_s), !c.terminalServer);
        EXPECT_EQ(f.menu.IsVisible(u"mnuHilfeEintragunsghilfen"_s), c.internet > 0);
        EXPECT_TRUE(f.menu.IsVisible(u"mnuHilfeSchulverzeichnis"_s));
        // Hidden at the start level whatever the flags say. Some of them come back later:
        // mnuErhHaupterhebung with the school data, mnuHilfeSchluesselDruck with the survey.
        for (const char16_t* item : {u"mnuStrGy8GY9", u"mnuGY8füllen", u"mnuGY9füllen", u"mnuErhHaupterhebung",
                                     u"mnoDrucken", u"mnoDruckenBeleg", u"mnuHilfeSchluesselDruck", u"mnustr50"})
            EXPECT_FALSE(f.menu.IsVisible(QString::fromUtf16(item))) << QString::fromUtf16(item).toStdString();

        f.setSchool(u"GY"_s);
        f.enterSchoolDataLevel();
        EXPECT_EQ(f.menu.IsVisible(u"mnuHilfeUpdate"_s), !c.terminalServer);
        f.enterSurveyLevel();
        // The survey level hides both help items even where the flags would allow them.
        EXPECT_FALSE(f.menu.IsVisible(u"mnuHilfeUpdate"_s));
        EXPECT_FALSE(f.menu.IsVisible(u"mnuHilfeSchulverzeichnis"_s));
        // IsShown asks more than IsVisible: mnoDrucken and mnoDateiGD above the item must be
        // visible too, and both were hidden at the start level.
        EXPECT_TRUE(f.menu.IsShown(u"mnuHilfeSchluesselDruck"_s));
        shell::CloseSurveyLevel(f.ctx);
        // The item returns by the flag and not unconditionally; on a terminal server it stays
        // hidden after the survey level closes.
        EXPECT_EQ(f.menu.IsVisible(u"mnuHilfeUpdate"_s), !c.terminalServer);
    }
}

// What the survey level offers a school, decided by its form, its
// directory row and the options.
struct SchoolCase {
    // Names the row in a failure message; no rule reads it.
    const char* name;
    const char16_t* form;
    // Matters in a single row: number 163910 loses the examination that the same WB school of type
    // K has under 123456.
    const char16_t* number;
    const char16_t* sf;        // the directory's school-form number
    const char16_t* schulart;  // the directory's school type
    bool scd011;               // the SCD011 submenu
    bool religion;
    // True for the primary school alone, which in turn is the one row without leavers.
    bool deferrals;
    bool leavers;              // SCD012 in Belege and everywhere else
    bool examination;          // Belege > Weitere Belege > Abitur...
    // Kept apart from examination because the two differ: BK, and SB with SF 87, have the
    // examination sheet but not these code tables.
    bool examinationCodes;     // code tables "Abiturfachkombinationen"
    bool boarding;
    // Holds while MigrationSheetOption is on; with the option off the item is hidden even for a
    // GY.
    bool migration;
    bool supportGroups;
    bool trainingPlaces;
    bool primaryRecommendation;  // code table "Grundschulempfehlung"
    // Equal to migration in each row, but checked on other items: mnuhauptzuw must be visible and
    // mnuhauptzuwleer enabled.
    bool printMigration;         // printouts of the migration sheet
};

// Several rows form pairs that differ in one input, to pin down one rule. SG with SF 85 against
// 86, and SR with 87 against 88, change only boarding; SB with SF 31 against 87 changes only
// examination. WB with type K against R, and FW with F against S, lose both examination columns. A
// new rule is best added as such a pair.
const SchoolCase kSchools[] = {
    // name  form  number  SF  Schulart  scd011 rel  def  leav  exam  codes board migr supp train gsemp printMigr
    {"primary", u"G ", u"123456", u"02", u"G", true, true, true, false, false, false, true, true, true, false, false, true},
    {"Hauptschule", u"H ", u"123456", u"04", u"H", true, true, false, true, false, false, true, true, true, false, true, true},
    {"Gymnasium", u"GY", u"123456", u"20", u"GY", true, true, false, true, true, true, true, true, true, false, true, true},
    {"Gesamtschule", u"GE", u"123456", u"15", u"GE", true, true, false, true, true, true, true, true, true, false, true, true},
    {"special needs", u"S ", u"123456", u"80", u"S", true, true, false, true, false, false, true, true, true, false, false, true},
    {"special needs SF 85", u"SG", u"123456", u"85", u"S", true, true, false, true, false, false, true, true, true, false, false, true},
    {"special needs SF 86", u"SG", u"123456", u"86", u"S", true, true, false, true, false, false, false, true, true, false, false, true},
    {"special needs SF 87", u"SR", u"123456", u"87", u"S", true, true, false, true, true, true, true, true, true, false, false, true},
    {"special needs SF 88", u"SR", u"123456", u"88", u"S", true, true, false, true, true, true, false, true, true, false, false, true},
    {"vocational BK", u"BK", u"123456", u"31", u"B", true, true, false, true, true, false, true, true, true, true, false, true},
    {"vocational SB", u"SB", u"123456", u"31", u"B", true, true, false, true, false, false, true, true, true, true, false, true},
    {"vocational SB SF 87", u"SB", u"123456", u"87", u"B", true, true, false, true, true, false, true, true, true, true, false, true},
    {"adult education", u"WB", u"123456", u"40", u"K", false, false, false, true, true, true, true, false, false, false, false, false},
    {"adult education R", u"WB", u"123456", u"40", u"R", false, false, false, true, false, false, true, false, false, false, false, false},
    {"adult education 163910", u"WB", u"163910", u"40", u"K", false, false, false, true, false, false, true, false, false, false, false, false},
    {"Waldorf", u"FW", u"123456", u"17", u"F", true, true, false, true, true, true, true, false, true, false, true, false},
    {"Waldorf S", u"FW", u"123456", u"17", u"S", true, true, false, true, false, false, true, false, true, false, true, false},
};

TEST(MenuLevelsTableTest, TheSurveyLevelOffersTheFormsOfTheSchool)
{
    for (const SchoolCase& c : kSchools) {
        SCOPED_TRACE(c.name);
        ShellFixture f;
        // Switched on for each row, so that a false in the migration columns comes from the school
        // and not from the option.
        f.t.app.options.MigrationSheetOption = true;
        f.setSchool(QString::fromUtf16(c.form), QString::fromUtf16(c.number), QString::fromUtf16(c.sf),
                    QString::fromUtf16(c.schulart));
        shell::OnMainWindowLoad(f.ctx);
        f.enterSchoolDataLevel();
        f.enterSurveyLevel();
        // Asks for the item's own setting and says nothing about the menus above it.
        const auto visible = [&](const char16_t* item) { return f.menu.IsVisible(QString::fromUtf16(item)); };
        // Some printouts are judged by being enabled and not by being visible, hence the second
        // helper.
        const auto enabled = [&](const char16_t* item) { return f.menu.IsEnabled(QString::fromUtf16(item)); };

        EXPECT_EQ(visible(u"mnuBelegSCD011"), c.scd011);
        EXPECT_EQ(visible(u"mnuBelegSCD011Religion"), c.religion);
        EXPECT_EQ(visible(u"mnuBelegSCD011Zurückstellungen"), c.deferrals);
        for (const char16_t* item : {u"mnuBelegSCD012", u"mnuHauptSCD012", u"mnuHauptSCD012STBelege",
                                     u"mnuHauptSCD012Leer", u"mnuscd012"})
            EXPECT_EQ(visible(item), c.leavers) << QString::fromUtf16(item).toStdString();
        // One column drives three checks, and the code tables have their own. For BK the first
        // three expect true and mnuabifachkombi expects false.
        EXPECT_EQ(visible(u"mnuBelegWeitereAbi"), c.examination);
        EXPECT_EQ(visible(u"mnuHauptAbi"), c.examination);
        EXPECT_EQ(enabled(u"mnuHauptAbiLeer"), c.examination);
        EXPECT_EQ(visible(u"mnuabifachkombi"), c.examinationCodes);
        EXPECT_EQ(visible(u"mnuBelegWeitereInternat"), c.boarding);
        EXPECT_EQ(visible(u"mnuBelegWeitereMigration"), c.migration);
        EXPECT_EQ(visible(u"mnuBelegWeitereFördergruppe"), c.supportGroups);
        EXPECT_EQ(enabled(u"mnuHauptFördergruppen"), c.supportGroups);
        EXPECT_EQ(enabled(u"mnuHauptFördergruppenLeer"), c.supportGroups);
        EXPECT_EQ(visible(u"mnuBelegWeitereAusbildungsort"), c.trainingPlaces);
        EXPECT_EQ(visible(u"mnugschulempf"), c.primaryRecommendation);
        EXPECT_EQ(visible(u"mnuhauptzuw"), c.printMigration);
        EXPECT_EQ(enabled(u"mnuhauptzuwleer"), c.printMigration);
        // Never offered.
        EXPECT_FALSE(visible(u"mnuBelegWeitereWahlpflicht"));
        EXPECT_FALSE(visible(u"mnuHauptWahlpflicht"));
        EXPECT_FALSE(enabled(u"mnuHauptWahlpflichtLeer"));
        EXPECT_FALSE(visible(u"mnuwpu"));
        // Adult-education colleges print no SCD011.
        const bool adult = QString::fromUtf16(c.form) == u"WB";
        EXPECT_EQ(visible(u"mnuHauptSCD011"), !adult);
        EXPECT_EQ(visible(u"mnuHauptSCD011Leer"), !adult);
        // A failed directory lookup would leave a message here, so an empty list shows that the
        // results above rest on the directory values of the row.
        EXPECT_TRUE(f.t.ui.messages.isEmpty());
    }
}

// The survey level is entered without the earlier levels, which these items do not need. GY is
// chosen because its form permits the migration sheet; a WB school would keep that item hidden
// with the option on.
TEST(MenuLevelsTableTest, TheSheetOptionsDecideTheirItems)
{
    for (const bool on : {false, true}) {
        ShellFixture f;
        f.t.app.options.ResidenceSheetOption = on;
        f.t.app.options.AgeStructureOption = on;
        f.t.app.options.MigrationSheetOption = on;
        f.setSchool(u"GY"_s);
        f.enterSurveyLevel();
        EXPECT_EQ(f.menu.IsVisible(u"mnuBelegWeitereSonderKLD"_s), on);
        EXPECT_EQ(f.menu.IsVisible(u"mnuBelegWeitereAlter"_s), on);
        EXPECT_EQ(f.menu.IsVisible(u"mnuBelegWeitereMigration"_s), on);
    }
}

TEST_F(MenuLevelsTest, ASchoolBeingDissolvedKeepsLeaversExaminationAndComments)
{
    setSchool(u"GY"_s);
    // Has to be set before the survey level is entered, because that step decides which items are
    // enabled. The items are greyed out, so the checks use IsEnabled and not IsVisible.
    t.app.school.SchoolIsClosing = true;
    enterSurveyLevel();
    for (const char16_t* item :
         {u"mnuBelegAdressen", u"mnuBelegKLD", u"mnuBelegLID", u"mnuBelegUVD", u"mnuBelegSCD011Religion",
          u"mnuBelegWeitereInternat", u"mnuBelegWeitereMigration", u"mnuBelegWeitereFördergruppe",
          u"mnuHauptSCD011STBelege", u"mnuHauptUVD223STBelege", u"mnuHauptKLD323STBelege", u"mnuDateiGDImportLehrer",
          u"mnuDateiGDImportUVD", u"mnuHauptAdressen", u"mnuHauptKLD323Leer", u"mnuhauptzuw", u"mnuHauptintleer",
          u"mnuHauptFördergruppen", u"mnuKommentar", u"mnuKommentarBK"})
        EXPECT_FALSE(menu.IsEnabled(QString::fromUtf16(item))) << QString::fromUtf16(item).toStdString();
    // The names are easily confused: mnuBelegKommentar stays usable, while mnuKommentar and
    // mnuKommentarBK above do not.
    for (const char16_t* item : {u"mnuBelegSCD012", u"mnuBelegWeitereAbi", u"mnuBelegKommentar", u"mnuHauptSCD012",
                                 u"mnuHauptSCD012Leer", u"mnuHauptSCD012STBelege", u"mnuHauptAbi",
                                 u"mnuDateiGDImportVorgabe", u"mnuHauptAlle"})
        EXPECT_TRUE(menu.IsEnabled(QString::fromUtf16(item))) << QString::fromUtf16(item).toStdString();

    // The same school without the closing flag has mnuBelegKLD enabled, so the flag is what
    // disables it above.
    ShellFixture open;
    open.setSchool(u"GY"_s);
    open.enterSurveyLevel();
    EXPECT_TRUE(open.menu.IsEnabled(u"mnuBelegKLD"_s));
}

TEST_F(MenuLevelsTest, MenueSteuerungSetsTheSurveyAndItsWindows)
{
    setSchool(u"GY"_s);
    enterSchoolDataLevel();
    // Modus 0 does more than set menus: it also sets the survey number, unloads the school data
    // form and leaves the overview open.
    shell::MenueSteuerung(ctx, 0);
    EXPECT_EQ(t.app.SurveyNumber, 4);
    EXPECT_FALSE(windows.IsFormLoaded(u"frmSchuldaten"_s));
    EXPECT_TRUE(windows.IsFormLoaded(u"frmGesamtDaten"_s));
    // The Prüfen menu of the survey level, no Bearbeiten menu.
    EXPECT_EQ(menu.visibleChildren(u"mnoPruefen"_s),
              (QStringList{u"mnuPruefungGesamt"_s, u"sepPruefenAbgleich"_s, u"mnuPruefungBericht"_s}));
    EXPECT_FALSE(menu.IsVisible(u"mnoBearbeiten"_s));
    EXPECT_FALSE(menu.IsVisible(u"mnoBearbeitenBK"_s));
}

// The school changes from WB to G while the master data are read. If the menus were set first,
// they would still follow WB and the SCD011 items would stay hidden.
TEST_F(MenuLevelsTest, MenueSteuerungOneReadsTheMasterDataBeforeItSetsTheMenus)
{
    setSchool(u"WB"_s);
    enterSchoolDataLevel();
    enterSurveyLevel();
    EXPECT_FALSE(menu.IsVisible(u"mnuBelegSCD011"_s));

    // Department data made the school a primary school.
    int loads = 0;
    // Replaces the service with one that counts its calls and changes the school's form as a side
    // effect, which makes the order of reading and menu setting visible.
    ctx.services.LoadSchoolMasterData = [&] {
        ++loads;
        shell_testing::SetSchoolForm(t.app.school, u"G "_s);
        return true;
    };
    // Opened by hand so that the check after the call means something: modus 0 would unload this
    // form.
    windows.ShowForm(u"frmSchuldaten"_s);
    shell::MenueSteuerung(ctx, 1);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(windows.IsFormLoaded(u"frmSchuldaten"_s));  // modus 1 leaves it
    EXPECT_TRUE(menu.IsShown(u"mnuBelegSCD011Religion"_s));
    EXPECT_TRUE(menu.IsShown(u"mnuBelegSCD011Zurückstellungen"_s));
    // A primary school has no leavers, so the item that WB was offered must go; the menus are set
    // anew in both directions.
    EXPECT_FALSE(menu.IsVisible(u"mnuBelegSCD012"_s));

    // Another modus neither unloads nor reads.
    shell::MenueSteuerung(ctx, 2);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(windows.IsFormLoaded(u"frmSchuldaten"_s));
}

TEST_F(MenuLevelsTest, AFailedDirectoryLookupMatchesNoSchoolFormNumber)
{
    // No directory table: DLookup reports and gives "", so SF 85 is unknown
    // and a special-needs school of form SG gets no boarding places.
    ASSERT_TRUE(t.app.db.SchoolDirectoryDb->dropTable(u"DBS"_s).ok());
    // Form and number are set directly, since setSchool also deals with the directory's values and
    // the table is gone by now.
    shell_testing::SetSchoolForm(t.app.school, u"SG"_s);
    t.app.school.CurrentSchoolNumber = u"123456"_s;
    enterSurveyLevel();
    // With SF 85 this school would have the item, as the SG rows of kSchools show. An empty result
    // equals neither 85 nor 86, so the item stays hidden.
    EXPECT_FALSE(menu.IsVisible(u"mnuBelegWeitereInternat"_s));
    // An assertion and not an expectation, because first() must not be called on an empty list.
    ASSERT_FALSE(t.ui.messages.isEmpty());
    // Just the start of the text is compared; what follows is left open.
    EXPECT_TRUE(t.ui.messages.first().text.startsWith(u"Fehler bei DLookup: "));
    // The menus are set all the same.
    EXPECT_TRUE(menu.IsVisible(u"mnoBelege"_s));
    EXPECT_TRUE(menu.IsVisible(u"mnuBelegSCD012"_s));
}

TEST_F(MenuLevelsTest, TheExportOfDeliveryDataWaitsForAReleaseBuild)
{
    setSchool(u"GY"_s);
    shell::ShowSurveyEntryMenus(ctx, /*testBuild=*/true);
    EXPECT_FALSE(menu.IsEnabled(u"mnuDateiGDExportPRQ"_s));
    EXPECT_FALSE(menu.IsEnabled(u"mnuDateiGDExportSchulträger"_s));
    // The second call works on the same menus, so it has to enable the items again and not merely
    // leave them alone.
    shell::ShowSurveyEntryMenus(ctx, /*testBuild=*/false);
    EXPECT_TRUE(menu.IsEnabled(u"mnuDateiGDExportPRQ"_s));
    EXPECT_TRUE(menu.IsEnabled(u"mnuDateiGDExportSchulträger"_s));
}

TEST_F(MenuLevelsTest, ActivationTicksTheOptions)
{
    // The pass with false comes second and finds the ticks of the first, which proves that ticks
    // are also removed. The colour option runs against the other two, so a swapped option would be
    // noticed.
    for (const bool on : {true, false}) {
        t.app.options.AutoSaveOption = on;
        t.app.options.RedWeaknessColours = !on;
        t.app.options.MinuteModel = on;
        shell::OnMainWindowActivate(ctx);
        EXPECT_EQ(menu.IsChecked(u"mnuOptDatenSichern"_s), on);
        EXPECT_EQ(menu.IsChecked(u"mnuOptFarbe"_s), !on);
        EXPECT_EQ(menu.IsChecked(u"mnuOptUnterrichtInMin"_s), on);
    }
}

TEST_F(MenuLevelsTest, TheProgramEndsOnlyWhileTheEvaluationProgramDoesNotRun)
{
    int exits = 0;
    // Counts instead of ending the process, which would take the test run with it.
    ctx.services.ExitProgram = [&] { ++exits; };
    evaluation.running = true;
    EXPECT_FALSE(shell::ProgramBeenden(ctx));
    EXPECT_EQ(exits, 0);
    ASSERT_EQ(t.ui.messages.size(), 1);
    const platform::ui::Message& m = t.ui.messages.first();
    EXPECT_EQ(m.text, u"Sie haben die 'Dovizezaz Auswertungen' gestartet. Bitte beenden Sie dieses Programm zuerst!"_s);
    EXPECT_EQ(m.title, u"Wiltrava Auswertung läuft!"_s);
    EXPECT_EQ(m.icon, platform::ui::Icon::Critical);

    // The state is asked again at each attempt: the refusal is not remembered, and the second try
    // exits without adding a message.
    evaluation.running = false;
    EXPECT_TRUE(shell::ProgramBeenden(ctx));
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(t.ui.messages.size(), 1);
}

}  // namespace

/*
 * Checks how a survey menu item turns into a window, in two layers. A table asks
 * SurveyWindowOfItem for the window name alone, which follows from the school's form and the item.
 * The fixture tests then run OpenSurveyWindowItem and read the outcome from shared fixture state:
 * windows shown and unloaded, visible menus and messages. These lists keep growing during a test,
 * so a step is judged on its own only after earlier entries are cleared.
 */
#include "shell/SurveyWindowsMenu.h"

#include "ShellFixture.h"

#include "platform/db/Database.h"
#include "plausi/PlausiState.h"
#include "shell/modMenue.h"

#include <gtest/gtest.h>

namespace {

using shell_testing::SetSchoolForm;
using shell_testing::ShellFixture;

// The window each item opens, per kind of school.
TEST(SurveyWindowsMenu, WindowVariantsBySchoolKind)
{
    struct Case {
        const char* form;
        const char* item;
        const char* window;
    };
    // The split differs from item to item. For mnuBelegWeitereAbi, SB gets the BK window, FW and
    // GM share frmABIERGA, and R gets an empty name instead of a window. One-letter forms carry a
    // trailing blank.
    const Case cases[] = {
        {"GY", "mnuBelegKLD", "frmKLD323"},
        {"BK", "mnuBelegKLD", "frmKLD323BK"},
        {"SB", "mnuBelegSCD012", "frmSCD012BK"},
        {"WB", "mnuBelegSCD012", "frmSCD012WB"},
        {"G ", "mnuBelegSCD012", "frmSCD012A"},
        {"BK", "mnuBelegUVD", "frmUVD223BK"},
        {"WB", "mnuBelegUVD", "frmUVD223WB"},
        {"FW", "mnuBelegUVD", "frmUVD223FW"},
        {"SG", "mnuBelegUVD", "frmUVD223"},
        {"BK", "mnuBelegWeitereSonderKLD", "frmKLD323BK_Sond"},
        {"R ", "mnuBelegWeitereSonderKLD", "frmKLD323_Sond"},
        {"SB", "mnuBelegWeitereAlter", "frmKLD323BK_Alter"},
        {"BK", "mnuBelegWeitereAusbildungsort", "frmKLD323BK_AUSB"},
        {"SB", "mnuBelegWeitereAbi", "frmABIERBK"},
        {"FW", "mnuBelegWeitereAbi", "frmABIERGA"},
        {"GM", "mnuBelegWeitereAbi", "frmABIERGA"},
        {"R ", "mnuBelegWeitereAbi", ""},
        {"BK", "mnuBelegWeitereFördergruppe", "frmFördgrBK"},
        {"FW", "mnuBelegWeitereFördergruppe", "frmFördgrFW"},
        {"H ", "mnuBelegWeitereFördergruppe", "frmFördergruppen"},
        {"GY", "mnuBelegAdressen", "frmDependancen"},
        {"GY", "mnuBelegSCD011Religion", "frmSCD011_1"},
    };
    for (const Case& c : cases) {
        // Names the row in a failure report, since the check in the loop is the same line for
        // every row.
        SCOPED_TRACE(std::string(c.form) + " " + c.item);
        core::SchoolContext school;
        SetSchoolForm(school, QString::fromLatin1(c.form));
        // Names such as mnuBelegWeitereFördergruppe hold an ö, which takes two bytes in UTF-8;
        // read as Latin-1 it would become two characters and the name would not match.
        EXPECT_EQ(shell::SurveyWindowOfItem(school, QString::fromUtf8(c.item)), QString::fromUtf8(c.window));
    }
}

class BelegeMenuTest : public ::testing::Test, public ShellFixture {
protected:
    void SetUp() override
    {
        setSchool(QStringLiteral("GY"));
        enterSurveyLevel();
        // Tests expect this window to be unloaded or to stay loaded, so it must be in the list
        // before an item runs; the check avoids a second entry.
        if (!windows.IsFormLoaded(QStringLiteral("frmGesamtDaten")))
            windows.loaded.append(QStringLiteral("frmGesamtDaten"));
        // Drops what entering the level showed and reported, so that tests can compare whole
        // lists.
        windows.shown.clear();
        t.ui.messages.clear();
    }
    QStringList texts() const
    {
        QStringList out;
        for (const platform::ui::Message& m : t.ui.messages)
            out.append(m.text);
        return out;
    }
    // Without this table the count of classes fails; with the table but no row there are no
    // classes. SheetsNeedClasses tells the two cases apart.
    void makeClassTable()
    {
        using namespace platform::db;
        ASSERT_TRUE(t.app.db.SurveyDb
                        ->createTable(TableDef{QStringLiteral("Satz81"),
                                               {FieldDef{QStringLiteral("zSNR"), FieldType::Text, 6}}, {}})
                        .ok());
    }
    // Needs makeClassTable first. One row with the current school's number is enough for the
    // sheets to open.
    void addClass()
    {
        ASSERT_TRUE(t.app.db.SurveyDb
                        ->execute(QStringLiteral("INSERT INTO Satz81 (zSNR) VALUES (?)"),
                                  {t.app.school.CurrentSchoolNumber})
                        .ok());
    }
};

TEST_F(BelegeMenuTest, OpensTheClassWindowWithItsMenus)
{
    ASSERT_TRUE(shell::OpenSurveyWindowItem(ctx, QStringLiteral("mnuBelegKLD")));
    EXPECT_EQ(windows.shown, QStringList{QStringLiteral("frmKLD323")});
    EXPECT_TRUE(windows.unloaded.contains(QStringLiteral("frmGesamtDaten")));
    EXPECT_FALSE(menu.IsVisible(QStringLiteral("mnoBelege")));
    EXPECT_TRUE(menu.IsVisible(QStringLiteral("mnoDateiB")));
    EXPECT_TRUE(menu.IsVisible(QStringLiteral("mnoDruckenBeleg")));
}

TEST_F(BelegeMenuTest, AWindowTheProgramDoesNotHaveLeavesTheSurveyLevel)
{
    windows.missing.append(QStringLiteral("frmMigration"));
    // The result is true although nothing opens, so it does not tell whether a window came up.
    ASSERT_TRUE(shell::OpenSurveyWindowItem(ctx, QStringLiteral("mnuBelegWeitereMigration")));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Dieses Fenster gibt es in dieser Programmversion noch nicht.")});
    EXPECT_TRUE(windows.shown.isEmpty());
    EXPECT_TRUE(menu.IsVisible(QStringLiteral("mnoBelege")));
    EXPECT_TRUE(windows.IsFormLoaded(QStringLiteral("frmGesamtDaten")));
}

// Takes the class table through three states: missing, so the sheet opens; empty, so it is refused
// with a message; one row, so it opens.
TEST_F(BelegeMenuTest, SheetsNeedClasses)
{
    // A count that fails (no class table) does not refuse.
    shell::OpenSurveyWindowItem(ctx, QStringLiteral("mnuBelegWeitereAlter"));
    EXPECT_EQ(windows.shown, QStringList{QStringLiteral("frmKLD323_Alter")});
    windows.shown.clear();
    // Leaves the sheet before the next item is tried; the clear after it drops any window that
    // closing showed.
    shell::modMenue::CloseSurveyForm(ctx);
    windows.shown.clear();

    makeClassTable();
    t.ui.messages.clear();
    shell::OpenSurveyWindowItem(ctx, QStringLiteral("mnuBelegWeitereSonderKLD"));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Bitte geben Sie zuerst KLD-Daten ein!")});
    EXPECT_TRUE(windows.shown.isEmpty());
    EXPECT_TRUE(menu.IsVisible(QStringLiteral("mnoBelege")));

    addClass();
    shell::OpenSurveyWindowItem(ctx, QStringLiteral("mnuBelegWeitereSonderKLD"));
    EXPECT_EQ(windows.shown, QStringList{QStringLiteral("frmKLD323_Sond")});
}

TEST_F(BelegeMenuTest, AdultEducationCollegesHaveNoReligionForm)
{
    // SetUp entered the level as GY, so the refusal follows from the form at the time of the call.
    SetSchoolForm(t.app.school, QStringLiteral("WB"));
    shell::OpenSurveyWindowItem(ctx, QStringLiteral("mnuBelegSCD011Religion"));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Keine Eingabe für Weiterbildungskollegs")});
    EXPECT_TRUE(windows.shown.isEmpty());
}

TEST_F(BelegeMenuTest, AddressDefaultDataWarningStopsOrOnlyWarnsInDepartmentMode)
{
    t.app.school.PresetDataExpected = true;
    const QString warning = QStringLiteral(
        "Sie haben noch keine Vorgaben für Adressen eingelesen - Wenn Sie die Vorgabedaten für die Adressen nicht "
        "einlesen, können Sie die Daten nicht für den Versand bereitstellen! Bitte lesen Sie die Vorgabedaten für die "
        "Adressen (über Menü Datei, Import) ein.");
    shell::OpenSurveyWindowItem(ctx, QStringLiteral("mnuBelegAdressen"));
    EXPECT_EQ(texts(), QStringList{warning});
    // This refusal shows frmGesamtDaten again, whereas a window the program does not have leaves
    // the shown list empty.
    EXPECT_EQ(windows.shown, QStringList{QStringLiteral("frmGesamtDaten")});
    EXPECT_TRUE(menu.IsVisible(QStringLiteral("mnoBelege")));

    windows.shown.clear();
    // With this flag the same warning is followed by a hint and the window opens after all, so two
    // messages are expected, in this order.
    t.app.startup.ShowDiagnosticErrors = true;
    t.ui.messages.clear();
    shell::OpenSurveyWindowItem(ctx, QStringLiteral("mnuBelegAdressen"));
    EXPECT_EQ(texts(), (QStringList{warning, QStringLiteral("Hinweis: In der Finalversion wird hier abgebrochen. "
                                                            "Formular erscheint nur zu Testzwecken!")}));
    EXPECT_EQ(windows.shown, QStringList{QStringLiteral("frmDependancen")});

    // A closing school is not warned.
    shell::modMenue::CloseSurveyForm(ctx);
    windows.shown.clear();
    t.ui.messages.clear();
    // Switched back so that only the closing school can explain the absent warning;
    // PresetDataExpected is still true.
    t.app.startup.ShowDiagnosticErrors = false;
    t.app.school.SchoolIsClosing = true;
    shell::OpenSurveyWindowItem(ctx, QStringLiteral("mnuBelegAdressen"));
    EXPECT_EQ(windows.shown, QStringList{QStringLiteral("frmDependancen")});
    EXPECT_TRUE(texts().isEmpty());
}

TEST_F(BelegeMenuTest, CommentItemSetsItsContextAndKeepsTheMenus)
{
    shell::OpenSurveyWindowItem(ctx, QStringLiteral("mnuBelegKommentar"));
    EXPECT_EQ(plausi::State(t.app).CommentBelegCode, QStringLiteral("N03"));
    EXPECT_EQ(plausi::State(t.app).CommentBelegName, QStringLiteral("Gesamtdaten"));
    EXPECT_EQ(windows.shown, QStringList{QStringLiteral("frmKommentar")});
    // Unlike a sheet such as frmKLD323, the comment window leaves the level's menu visible.
    EXPECT_TRUE(menu.IsVisible(QStringLiteral("mnoBelege")));
}

}  // namespace

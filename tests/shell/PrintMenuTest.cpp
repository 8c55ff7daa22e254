/*
 * Runs the shell's print commands, and a few commands on survey grids, against an installed demo
 * school and checks what they leave behind: the application's print request, the windows opened
 * modally or not, and the message boxes. The steps of a fixture test share one shell context, so
 * request, window lists, messages and survey tables carry over from step to step and are reset
 * where an old value could pass for a new one. Answers to boxes have to be queued before the
 * command that asks. The tests without the fixture only map a window name or a school form to
 * other names.
 */
#include "shell/EditMenus.h"
#include "shell/PrintMenu.h"

#include "ShellFixture.h"

#include "core/App.h"
#include "plausi/PlausiState.h"
#include "support/FakeSurveyForm.h"
#include "support/InstalledSchool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using shell_testing::SetSchoolForm;
using testing_support::FakeSurveyForm;
using testing_support::InstalledSchool;

// Starts each test as a GY school with three survey tables emptied, so that refusals for missing
// data can be provoked and a test that needs rows inserts its own.
class PrintMenuTest : public shell_testing::InstalledShellTest {
protected:
    void SetUp() override
    {
        // Sets the form together with the flags derived from it. Assigning SchoolForm alone would
        // leave the flags as they were.
        SetSchoolForm(t.app.school, QStringLiteral("GY"));
        t.app.school.CurrentSchoolNumber = QStringLiteral("100001");
        // Emptied whatever the demo data hold: the address item decides by rows in Satz02, the
        // comment item by the contact person in Satz05.
        t.survey(QStringLiteral("DELETE FROM Satz02"));
        t.survey(QStringLiteral("DELETE FROM Satz03"));
        t.survey(QStringLiteral("DELETE FROM Satz05"));
    }

    // Keeps the order of the boxes, so one comparison with a list checks their number, order and
    // wording.
    QStringList texts() const
    {
        QStringList out;
        for (const platform::ui::Message& m : t.ui.messages)
            out.append(m.text);
        return out;
    }
    // Hides open() of the base class: the window is made but not added to windows.loaded, which
    // the test of PrintOpenSurveyForm fills itself.
    FakeSurveyForm& open(const QString& name) { return makeForm(name); }

};

// One row per menu item, run from a request whose flags were set wrongly on purpose, so a flag the
// item does not write shows up as a failure.
TEST_F(PrintMenuTest, EachItemSetsItsRequestAndOpensItsWindow)
{
    struct Case {
        const char* item;
        const char* suffix;
        int form;
        bool blank;
        bool authority;
        const char* opens;
        // Selects the list to compare, since modal windows and the others are recorded separately.
        bool modal;
    };
    const Case cases[] = {
        {"mnuHauptSCD011", "SCD011", 401, false, false, "frmDrucken", false},
        {"mnuHauptSCD012", "SCD012", 402, false, false, "frmDrucken", false},
        {"mnuHauptLID123", "LID123", 403, false, false, "LID123Auswahl", true},
        {"mnuHauptUVD223", "UVD223", 404, false, false, "UVD223Auswahl", true},
        {"mnuHauptKLD323", "KLD323", 405, false, false, "KLD323Auswahl", true},
        {"mnuHauptint", "Internatsplätze", 410, false, true, "frmDrucken", false},
        {"mnuhauptzuw", "Zuwanderungsgeschichte", 412, false, false, "frmDrucken", false},
        {"mnuHauptFördergruppen", "Deutschfördergruppen", 417, false, false, "frmDrucken", false},
        {"mnuHauptWahlpflicht", "Wahlpflichtunterricht", 418, false, false, "frmDrucken", false},
        {"mnuHauptSCD011STBelege", "SCD011_ST", 401, false, true, "frmDrucken", false},
        {"mnuHauptSCD012STBelege", "SCD012_ST", 402, false, true, "frmDrucken", false},
        {"mnuHauptUVD223STBelege", "UVD223_ST", 404, false, true, "frmDrucken", false},
        {"mnuHauptKLD323STBelege", "KLD323_ST", 405, false, true, "frmDrucken", false},
        {"mnuHauptAdressenLeer", "Adressen", 415, true, false, "frmDrucken", false},
        {"mnuHauptSCD011Leer", "SCD011Leer", 401, true, false, "frmDrucken", false},
        {"mnuHauptLID123Leer", "LID123Leer", 403, true, false, "LID123Auswahl", true},
        {"mnuHauptKLD323Leer", "KLD323Leer", 405, true, false, "KLD323Auswahl", true},
        {"mnuHauptintleer", "InternatsplätzeLeer", 410, true, true, "frmDrucken", false},
        {"mnuhauptzuwleer", "ZuwanderungsgeschichteLeer", 412, true, false, "frmDrucken", false},
        {"mnuHauptWahlpflichtLeer", "WahlpflichtLeer", 418, true, false, "frmDrucken", false},
        {"KinderberuflichReisender", "KinderberuflichReisender", 413, false, true, "frmDrucken", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        t.app.print = core::PrintRequest();
        // Both flags start as the opposite of the expected value. mnuHauptint expects the
        // authority flag true, so it starts as false and only the item can turn it.
        t.app.print.PrintForSchoolAuthority = !c.authority;
        t.app.print.PrintBlankForm = !c.blank;
        // The comparison below is with a list of one name, so a window left from the row before
        // would break it.
        windows.shown.clear();
        windows.modal.clear();
        ASSERT_TRUE(shell::RunPrintItem(ctx, QString::fromUtf8(c.item)));
        EXPECT_EQ(t.app.print.PrintFileSuffix, QString::fromUtf8(c.suffix));
        EXPECT_EQ(t.app.print.PrintFormCode, c.form);
        EXPECT_EQ(t.app.print.PrintBlankForm, c.blank);
        EXPECT_EQ(t.app.print.PrintForSchoolAuthority, c.authority);
        EXPECT_EQ(c.modal ? windows.modal : windows.shown, QStringList{QString::fromUtf8(c.opens)});
        EXPECT_FALSE(t.ui.busyCursor);
    }
    // The return value tells whether the name was handled as a print item. mnuBelegKLD is not one.
    EXPECT_FALSE(shell::RunPrintItem(ctx, QStringLiteral("mnuBelegKLD")));
}

// Checks fields that the table above leaves out. The items run one after the other on the same
// request, so each check has to follow its own item directly.
TEST_F(PrintMenuTest, OtherFieldsOfTheRequest)
{
    shell::RunPrintItem(ctx, QStringLiteral("mnuHauptKLD323STBelege"));
    EXPECT_EQ(t.app.print.PrintSurveyCode, QStringLiteral("V10"));
    EXPECT_EQ(t.app.print.ClassPrintExtent, 0);
    EXPECT_EQ(t.app.print.ClassPrintSortOrder, 0);

    // Set to 0 first, so that the 1 below has to come from the item.
    t.app.print.TeacherPrintExtent = 0;
    shell::RunPrintItem(ctx, QStringLiteral("mnuHauptLID123"));
    EXPECT_EQ(t.app.print.TeacherPrintExtent, 1);

    // 35 lines per blank leavers page at adult-education colleges, else 50.
    shell::RunPrintItem(ctx, QStringLiteral("mnuHauptSCD012Leer"));
    EXPECT_EQ(t.app.print.BlankFormLines, 50);
    // The item reads the school form anew at each run: the same command on the same context goes
    // from 50 lines to 35.
    SetSchoolForm(t.app.school, QStringLiteral("WB"));
    shell::RunPrintItem(ctx, QStringLiteral("mnuHauptSCD012Leer"));
    EXPECT_EQ(t.app.print.BlankFormLines, 35);
    EXPECT_EQ(t.app.print.BlankFormCopies, 1);
}

// mnufachkl sets list code 11 and first asks for the order in a modal dialog, while
// mnufehlerbeschreibung sets 91 and goes straight to frmDrucken.
TEST_F(PrintMenuTest, CodeTablesOpenTheSortDialogOrThePreviewAtOnce)
{
    shell::RunPrintItem(ctx, QStringLiteral("mnufachkl"));
    EXPECT_EQ(t.app.print.PrintListCode, 11);
    EXPECT_EQ(windows.modal, QStringList{QStringLiteral("Sortierauswahl")});
    shell::RunPrintItem(ctx, QStringLiteral("mnufehlerbeschreibung"));
    EXPECT_EQ(t.app.print.PrintListCode, 91);
    EXPECT_EQ(windows.shown, QStringList{QStringLiteral("frmDrucken")});
}

// A refusal has to come before the item writes to the request, otherwise fields of a form that is
// not printed would stay behind in it.
TEST_F(PrintMenuTest, RefusedItemsOpenNothingAndLeaveTheRequestAsItWas)
{
    struct Case {
        const char* item;
        const char* message;
    };
    const Case cases[] = {
        {"mnuHauptAdressen", "Keine Daten im Adressenbeleg vorhanden!"},
        {"mnuHauptAbi", "Keine Daten über Abiturfachkombinationen vorhanden!"},
        {"mnuKommentare", "Keine Kommentare und keine Kontaktperson eingetragen!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // A fresh request, so that the code 0 and the empty suffix below mean that nothing was
        // written.
        t.app.print = core::PrintRequest();
        t.ui.messages.clear();
        shell::RunPrintItem(ctx, QString::fromUtf8(c.item));
        EXPECT_EQ(texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(t.app.print.PrintFormCode, 0);
        EXPECT_TRUE(t.app.print.PrintFileSuffix.isEmpty());
        EXPECT_TRUE(windows.shown.isEmpty());
    }

    // "Alle Belege" answered No.
    t.ui.messages.clear();
    t.ui.queueAnswer(platform::ui::Answer::No);
    shell::RunPrintItem(ctx, QStringLiteral("mnuHauptAlle"));
    // The request is still the one from the last refused row, and a No must not have put a code
    // into it.
    EXPECT_EQ(t.app.print.PrintFormCode, 0);
    EXPECT_TRUE(windows.modal.isEmpty());
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.first().title, QStringLiteral("KVQPC-Druck"));
    // Yes sets code 999 and opens frmDrucken modally, whereas the single forms open the same
    // window without blocking.
    t.ui.queueAnswer(platform::ui::Answer::Yes);
    shell::RunPrintItem(ctx, QStringLiteral("mnuHauptAlle"));
    EXPECT_EQ(t.app.print.PrintFormCode, 999);
    EXPECT_EQ(windows.modal, QStringList{QStringLiteral("frmDrucken")});
}

// The counterpart of the refusals: one row for the current school is enough to let the item
// through without a box.
TEST_F(PrintMenuTest, ThePreconditionsPassWithRows)
{
    const QString snr = t.app.school.CurrentSchoolNumber;
    t.survey(QStringLiteral("INSERT INTO Satz02 (zSNR, B02Merkmal) VALUES (?, 'A')"), {snr});
    shell::RunPrintItem(ctx, QStringLiteral("mnuHauptAdressen"));
    EXPECT_EQ(t.app.print.PrintFormCode, 415);

    // A contact person with only an e-mail address is enough.
    t.survey(QStringLiteral("INSERT INTO Satz05 (zSNR, N05ANAME, N05ATNR, N05AEMAIL) VALUES (?, '', '', 'a@b.de')"),
             {snr});
    shell::RunPrintItem(ctx, QStringLiteral("mnuKommentare"));
    EXPECT_EQ(t.app.print.PrintFormCode, 416);
    EXPECT_TRUE(texts().isEmpty());
}

// The two boxes differ in weight. Missing school starters only bring a warning and the item goes
// on, while missing entry ages end it.
TEST_F(PrintMenuTest, SchoolEntryAgeWarnsOfMissingStartersAndGoesOn)
{
    const QString snr = t.app.school.CurrentSchoolNumber;
    t.survey(QStringLiteral("DELETE FROM Satz82"));
    t.survey(QStringLiteral("DELETE FROM Satz91A"));
    shell::RunPrintItem(ctx, QString::fromUtf16(shell::kSchoolEntryAgePrint));
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("In der KLD sind derzeit Einschulungen nicht gemeldet.Bitte ggf. "
                                                   "nachtragen."),
                                    QStringLiteral("Keine Daten über Einschulungsalter vorhanden!")}));
    EXPECT_TRUE(windows.shown.isEmpty());

    t.ui.messages.clear();
    // Only Satz91A gets a row. Satz82 stays empty, so the warning comes once more, but as the only
    // box, and form 414 opens.
    t.survey(QStringLiteral("INSERT INTO Satz91A (zSNR) VALUES (?)"), {snr});
    shell::RunPrintItem(ctx, QString::fromUtf16(shell::kSchoolEntryAgePrint));
    EXPECT_EQ(texts().size(), 1);
    EXPECT_EQ(t.app.print.PrintFormCode, 414);
    EXPECT_EQ(windows.shown, QStringList{QStringLiteral("frmDrucken")});
}

// Several survey windows can be open at once and one has to win. A row with two windows fixes the
// order of one pair: frmKLD323 with frmSCD012A gives mnuHauptSCD012, so SCD012 is tested before
// KLD323. The winner is made first in some rows and second in others, so the order of opening does
// not decide.
TEST_F(PrintMenuTest, BelegDruckenTakesTheFirstTestThatHolds)
{
    const QString snr = t.app.school.CurrentSchoolNumber;
    // SetUp emptied these tables, and the address item refuses to print without a row.
    t.survey(QStringLiteral("INSERT INTO Satz02 (zSNR, B02Merkmal) VALUES (?, 'A')"), {snr});
    t.survey(QStringLiteral("INSERT INTO Satz03 (zSNR, B03LfdNr) VALUES (?, 1)"), {snr});
    struct Case {
        std::vector<const char*> open;
        bool commentWindow;
        const char* item;
    };
    // frmKLD323BK_AUSB counts as a KLD323 window, but frmKLD323_Eingang leads to Einschulungsalter
    // and even loses to frmFakir, so a common beginning of the name does not settle the item. The
    // rows with the comment window place mnuKommentare behind the addresses and ahead of
    // mnuHauptWahlpflicht.
    const Case cases[] = {
        {{"frmUVD223", "frmLID123"}, false, "mnuHauptLID123"},
        {{"frmUVD223FW"}, false, "mnuHauptUVD223"},
        {{"frmKLD323", "frmSCD012A"}, false, "mnuHauptSCD012"},
        {{"frmKLD323", "frmSCD011_5"}, false, "mnuHauptSCD011"},
        {{"frmKLD323BK_AUSB", "frmABIERGA"}, false, "mnuHauptKLD323"},
        {{"frmABIERBK", "frmInternat"}, false, "mnuHauptAbi"},
        {{"frmInternat", "frmMigration"}, false, "mnuHauptint"},
        {{"frmMigration", "frmFakir"}, false, "mnuhauptzuw"},
        {{"frmFakir", "frmKLD323_Eingang"}, false, "KinderberuflichReisender"},
        {{"frmKLD323_Eingang", "frmDependancen"}, false, "Einschulungsalter"},
        {{"frmDependancen"}, true, "mnuHauptAdressen"},
        {{"frmWahlpflicht"}, true, "mnuKommentare"},
        {{"frmFördgrBK", "frmWahlpflicht"}, false, "mnuHauptFördergruppen"},
        {{"frmWahlpflicht"}, false, "mnuHauptWahlpflicht"},
        {{}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Windows of the previous row must be gone, or a test earlier in the order could still
        // find one of them.
        forms.clear();
        for (const char* name : c.open)
            open(QString::fromUtf8(name));
        windows.loaded = QStringList{QStringLiteral("frmHMenue")};
        // The comment window is present only as a name in the loaded list; no survey window is
        // made for it.
        if (c.commentWindow)
            windows.loaded.append(QStringLiteral("frmKommentar"));
        EXPECT_EQ(shell::PrintOpenSurveyForm(ctx), QString::fromUtf8(c.item));
    }
}

// Windows of one form can share the name and differ in the code: frmSCD011_1 gives S42 and
// frmSCD011_3 gives S43, both with the name SCD011.
TEST(CommentContext, ByOpenSurveyWindow)
{
    struct Case {
        const char* form;
        const char* code;
        const char* name;
    };
    // frmKLD323BK, frmKLD323BK_Alter and frmKLD323BK_AUSB begin alike but have the codes K81, X95
    // and K85, so a look-up by the beginning of the name would have to try the longer ones first.
    const Case cases[] = {
        {"frmLID123", "L61", "LID123"},        {"frmUVD223WB", "U71", "UVD223"},
        {"frmKLD323BK", "K81", "KLD323"},      {"frmSCD011_1", "S42", "SCD011"},
        {"frmSCD011_3", "S43", "SCD011"},      {"frmSCD011_7", "S49", "SCD011"},
        {"frmKLD323_Sond", "X94", "Wohnorte"}, {"frmKLD323BK_Alter", "X95", "Altersstruktur"},
        {"frmKLD323BK_AUSB", "K85", "Ausbildungsorte"},
        {"frmSCD012WB", "V51", "SCD012"},      {"frmABIERGA", "X93", "Abiturergebnisse"},
        {"frmInternat", "X97", "Internat"},    {"frmMigration", "X98", "Zuwanderungsgeschichte"},
        {"frmDependancen", "B02", "Adressen"}, {"frmFördgrFW", "X90", "Deutschfördergruppen"},
        {"frmWahlpflicht", "U72", "Wahlpflichtunterricht"},
        {"frmSCD011_5", "", ""},               {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        const shell::CommentContext got = shell::CommentContextOf(QString::fromUtf8(c.form));
        EXPECT_EQ(got.code, QString::fromUtf8(c.code));
        EXPECT_EQ(got.name, QString::fromUtf8(c.name));
    }
}

// The last argument marks sums of the teaching distribution. Only together with a Waldorf school
// does it lead to the refusal; with false the same school gets its window.
TEST_F(PrintMenuTest, SumsOfTheTeachingDistributionAndTheWaldorfRefusal)
{
    SetSchoolForm(t.app.school, QStringLiteral("FW"));
    shell::ShowSumsWindow(ctx, QStringLiteral("frmStundensummeFächer"), true);
    shell::ShowSumsWindow(ctx, QStringLiteral("frmStundensummeLehrer"), true);
    EXPECT_TRUE(windows.modal.isEmpty());
    ASSERT_EQ(t.ui.messages.size(), 2);
    EXPECT_EQ(t.ui.messages.first().text,
              u"Diese Funktion ist für Freie Waldorfschulen" + t.app.LineBreak + u"nicht verfügbar");
    EXPECT_EQ(t.ui.messages.first().title, QStringLiteral("Bitte beachten"));
    shell::ShowSumsWindow(ctx, QStringLiteral("frmKlassenSummen"), false);
    EXPECT_EQ(windows.modal, QStringList{QStringLiteral("frmKlassenSummen")});

    // A window refused above opens once the form is GY, so the refusal hangs on the school and not
    // on the window.
    SetSchoolForm(t.app.school, QStringLiteral("GY"));
    shell::ShowSumsWindow(ctx, QStringLiteral("frmStundensummeFächer"), true);
    EXPECT_EQ(windows.modal.last(), QStringLiteral("frmStundensummeFächer"));
}

// SR and S both set the special-needs flag yet have different sheets, so the flags alone cannot
// choose and the form itself counts too.
TEST(StudentTotals, SheetBySchoolKind)
{
    const std::pair<const char*, const char*> cases[] = {
        {"GY", "frmKLD323_SU"},   {"SR", "frmKLD323_85_SU"}, {"S ", "frmKLD323S_SU"},
        {"FW", "frmKLD323W_SU"},  {"WB", "frmKLD323WBK_SU"}, {"BK", "frmKLD323B_SU"},
    };
    for (const auto& [form, sheet] : cases) {
        core::SchoolContext school;
        SetSchoolForm(school, QString::fromLatin1(form));
        EXPECT_EQ(shell::StudentTotalsForm(school), QString::fromLatin1(sheet)) << form;
    }
}

TEST_F(PrintMenuTest, FollowLinesOnAnEmptyGridDoNothing)
{
    FakeSurveyForm& teaching = open(QStringLiteral("frmUVD223"));
    // A row in editing is not enough: without rows in the grid the command does not even try to
    // store it.
    teaching.grid1().editing = true;
    shell::AddFollowLineCommand(ctx, QStringLiteral("F"));
    EXPECT_TRUE(teaching.log.isEmpty());

    // With rows, a row being added is stored first.
    teaching.grid1().rows = {{{QStringLiteral("U71UENR"), QStringLiteral("1")}}};
    shell::AddFollowLineCommand(ctx, QStringLiteral("F"));
    EXPECT_EQ(teaching.log, QStringList{QStringLiteral("commit Grid1")});
}

// Three ways out, taken in turn on one window: no rows, a pending row that cannot be stored, and a
// cancelled question. Only the last may reach the text box.
TEST_F(PrintMenuTest, RenameAsksNothingOnAnEmptyGridOrWhenThePendingRowIsRefused)
{
    FakeSurveyForm& classes = open(QStringLiteral("frmKLD323"));
    classes.grid1().editing = true;
    shell::RenameClassCommand(ctx);
    EXPECT_TRUE(classes.log.isEmpty());
    EXPECT_TRUE(t.ui.textQuestions.isEmpty());

    classes.grid1().rows = {{{QStringLiteral("K81JG"), QStringLiteral("05")}, {QStringLiteral("K81P"), QStringLiteral("A")}}};
    // The attempt to store is logged, and the command has to stop there without asking for a new
    // key.
    classes.grid1().refusesCommit = true;
    shell::RenameClassCommand(ctx);
    EXPECT_EQ(classes.log, QStringList{QStringLiteral("commit Grid1")});
    EXPECT_TRUE(t.ui.textQuestions.isEmpty());

    // A stored row: the new key is asked for (here the box is cancelled).
    classes.grid1().refusesCommit = false;
    t.ui.queueTextCancel();
    shell::RenameClassCommand(ctx);
    EXPECT_EQ(t.ui.textQuestions.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Umbenennen abgebrochen"));
}

}  // namespace

/*
 * Runs the menu commands of the survey level against an installed demo school and checks their
 * effect in the grid of the open sheet, in the database rows and in the messages. Most tests open
 * a sheet by its menu command, fetch its grid through surveyWindow, prepare a state such as a
 * pending edit, run the command and compare. The grid counts rows from 1 and its model from 0, so
 * grid row 3 is model row 2. Files, answers and the closing of modal dialogs must be arranged
 * before the command, which does not return while a dialog is open.
 */
#include "shell/ui/frmHMenue.h"

#include "core/App.h"
#include "core/EvaluationProgram.h"
#include "core/ui/WindowHelpers.h"
#include "imports/ImportContext.h"
#include "imports/ui/frmImportTabelle.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "plausi/PlausiState.h"
#include "shell/MenuLevels.h"
#include "shell/MenuModel.h"
#include "shell/modMenue.h"
#include "support/InstalledSchool.h"
#include "support/SampleSurveyRows.h"
#include "surveys/common/ui/SurveyWindow.h"
#include "surveys/kld/ui/frmKLD323_SU.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QPalette>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::grid::GridModel;
using platform::grid::qt::DataGrid;
using shell::ui::frmHMenue;

namespace {

// The demo school at the survey level of the main window, its classes and
// addresses in the survey database.
class SurveyMenusWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sample rows go in before the main window is created, so the sheets opened later find
        // their classes and addresses.
        testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb);
        core::SchoolContext& s = t.app.school;
        // Resets the whole school context first, so nothing is left from the installed school but
        // the fields set here.
        s = core::SchoolContext();
        s.CurrentSchoolNumber = u"100001"_s;
        // The code is two characters wide, as in "GY", so the blank belongs to it.
        s.SchoolForm = u"G "_s;
        s.IsGeneralSchool = true;
        s.SchoolKindCode = u"A"_s;
        w = std::make_unique<frmHMenue>(t.app, evaluation);
        w->Load();
        // Brings up the survey's menus directly, without the way through the start level and its
        // question about missing answers.
        shell::ShowSurveyEntryMenus(w->context(), false);
        shell::MenueSteuerung(w->context(), 0);
    }
    void TearDown() override
    {
        // Destroyed here rather than with the fixture, so that events still waiting afterwards are
        // handled while the databases and the program context exist.
        w.reset();
        QApplication::processEvents();
    }

    surveys::common::ui::SurveyWindow* surveyWindow(const QString& name)
    {
        // Null both when no window of that name is open and when the window is not a survey
        // window, so callers check it before they use a grid.
        return dynamic_cast<surveys::common::ui::SurveyWindow*>(core::ui::FindForm(name));
    }

    // A pupil file of two pupils in classes 3a (class kind "BP") and 4b.
    QString writePupilFile()
    {
        // A side effect to know about: the helper also sets the path of schema.ini in the program
        // context, not only the pupil file.
        t.app.paths.SchemaIniPath = t.path(u"KVQPC32/schema.ini"_s);
        // The values are chosen for the checks that follow: only the first pupil has the class
        // kind "BP", the second has "**", and the product name holds an apostrophe that would
        // break an SQL text put together without escaping. The path returned is what the tests
        // queue as the chosen file.
        return t.writeFile(
            u"export/SIM.TXT"_s,
            "LfdNr;Produktname;Produktversion;Status;Klasse;AktJahrgang;Gliederung;Klassenart;Geschlecht;GebDat;"
            "Staatsang;Religion\r\n"
            "1;\"O'Schul (Beispiel)\";\"4.2\";2;\"3a\";\"03\";\"***\";\"BP\";\"3\";\"12.03.2015\";\"000\";\"KR\"\r\n"
            "2;\"O'Schul (Beispiel)\";\"4.2\";2;\"4b\";\"04\";\"***\";\"**\";\"5\";\"01.07.2014\";\"160\";\"ER\"\r\n");
    }

    // Closes the next modal window (the error window) once it is shown and
    // notes its name.
    void closeNextModal()
    {
        // Call this before the command that opens the dialog. The timer fires in the first event
        // loop that runs, normally the dialog's own, and it fires once, so it handles one dialog.
        // If none is modal then, modalShown stays empty and the caller's comparison fails.
        QTimer::singleShot(0, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modalShown = modal->objectName();
                modal->close();
            }
        });
    }

    // The lock check and the main window both use t.app, so t comes first and is destroyed last.
    testing_support::InstalledSchool t;
    core::EvaluationLockCheck evaluation{t.app};
    std::unique_ptr<frmHMenue> w;
    QString modalShown;
};

TEST_F(SurveyMenusWindowTest, BelegeOpensTheClassAndTheAddressWindow)
{
    w->RunMenuCommand(u"mnuBelegKLD"_s);
    ASSERT_NE(surveyWindow(u"frmKLD323"_s), nullptr);
    // While a sheet is open the menu for choosing one is hidden and the sheet's own file and check
    // items take its place. Closing the sheet brings the menu back, as checked below.
    EXPECT_FALSE(w->menu().IsVisible(u"mnoBelege"_s));
    EXPECT_TRUE(w->menu().IsVisible(u"mnoDateiB"_s));
    EXPECT_TRUE(w->menu().IsVisible(u"mnuPruefungBeleg"_s));

    shell::modMenue::CloseSurveyForm(w->context());
    QApplication::processEvents();
    EXPECT_TRUE(w->menu().IsVisible(u"mnoBelege"_s));

    // Set before the address window is opened here and in the print test.
    t.app.school.PresetDataExpected = false;
    w->RunMenuCommand(u"mnuBelegAdressen"_s);
    EXPECT_NE(surveyWindow(u"frmDependancen"_s), nullptr);
    EXPECT_FALSE(w->menu().IsVisible(u"mnoBelege"_s));
}

TEST_F(SurveyMenusWindowTest, BelegCheckWithAPendingClassEditKeepsTheRow)
{
    w->RunMenuCommand(u"mnuBelegKLD"_s);
    auto* classes = surveyWindow(u"frmKLD323"_s);
    ASSERT_NE(classes, nullptr);
    DataGrid* g1 = classes->grid(u"Grid1"_s);
    // Row 3 is edited below, so fewer rows would make the test meaningless.
    ASSERT_GE(g1->rowCount(), 3);
    g1->setCurrentRow(3);
    GridModel& m = g1->model();
    // The row is remembered by its database id, because its place in the grid may change when the
    // data is read again.
    const QString id = g1->cellText(3, u"K81SatzID"_s);
    // Model row 2 is the grid's current row 3. The value is only typed at this point and not yet
    // stored.
    ASSERT_TRUE(m.setCellValue(2, m.columnIndex(u"K81TK"_s), u"7"_s));
    // Without a pending edit here, the later check for "no edit" would prove nothing about the
    // command.
    ASSERT_NE(g1->editState(), GridModel::EditState::None);

    w->RunMenuCommand(u"mnuPruefungBeleg"_s);

    EXPECT_EQ(g1->editState(), GridModel::EditState::None);
    EXPECT_EQ(g1->currentRow(), 3);
    // The command stored the pending edit before it checked, and the typed "7" arrives as the
    // two-digit "07".
    EXPECT_EQ(t.surveyValue(u"SELECT K81TK FROM Satz81 WHERE K81SatzID = ?"_s, {id}).toString(), u"07"_s);
}

TEST_F(SurveyMenusWindowTest, ErrorsOfTheCurrentClass)
{
    w->RunMenuCommand(u"mnuBelegKLD"_s);
    auto* classes = surveyWindow(u"frmKLD323"_s);
    ASSERT_NE(classes, nullptr);
    DataGrid* g1 = classes->grid(u"Grid1"_s);
    g1->setCurrentRow(2);
    // The check identifies a class by year, letter and partial class run together without a
    // separator: "03", "A" and "07" would give "03A07". It is read before the command, while row 2
    // is known to be current.
    const QString key = g1->cellText(2, u"K81JG"_s) + g1->cellText(2, u"K81P"_s) + g1->cellText(2, u"K81TK"_s);

    closeNextModal();
    w->RunMenuCommand(u"mnuPruefungFehleraktuell"_s);

    EXPECT_EQ(modalShown, u"frmFehler"_s);
    EXPECT_EQ(plausi::State(t.app).CurrentCheckId, key);
    EXPECT_EQ(plausi::State(t.app).CurrentBeleg, 8);
}

TEST_F(SurveyMenusWindowTest, SelectAllMarksEveryClassInLightOrange)
{
    w->RunMenuCommand(u"mnuBelegKLD"_s);
    auto* classes = surveyWindow(u"frmKLD323"_s);
    ASSERT_NE(classes, nullptr);
    DataGrid* g1 = classes->grid(u"Grid1"_s);
    w->show();
    QApplication::processEvents();

    QAction* item = w->action(u"mnuDatensätze"_s);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence(u"Ctrl+A"_s));
    item->trigger();

    // The selection has to cover the whole grid, so its size is compared with the row count and
    // not with a fixed number.
    EXPECT_EQ(g1->selectedRows().size(), g1->rowCount());
    const QPalette p = g1->view()->palette();
    // The number is a Windows colour with blue in the highest byte: 12640511 is hexadecimal
    // C0E0FF, which is red 255, green 224 and blue 192.
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Highlight), platform::ui::colorFromWindows(12640511));
    EXPECT_EQ(p.color(QPalette::Active, QPalette::HighlightedText), QColor(Qt::black));
}

TEST_F(SurveyMenusWindowTest, BelegDruckenOfTheAddressWindowOpensThePreviewOnTheAddressForm)
{
    t.app.school.PresetDataExpected = false;
    w->RunMenuCommand(u"mnuBelegAdressen"_s);
    ASSERT_NE(surveyWindow(u"frmDependancen"_s), nullptr);
    w->RunMenuCommand(u"mnuHauptBelegDrucken"_s);
    // The preview is not modal, so the command has already returned and the window is still open.
    // The test has to close it itself.
    EXPECT_TRUE(core::ui::IsFormLoaded(u"frmDrucken"_s));
    EXPECT_EQ(t.app.print.PrintFormCode, 415);
    EXPECT_EQ(t.app.print.PrintFileSuffix, u"Adressen"_s);
    core::ui::FindForm(u"frmDrucken"_s)->close();
    QApplication::processEvents();
}

TEST_F(SurveyMenusWindowTest, TeachingPrintoutAsksForTheOrderThenOpensThePreviewBesideTheMainWindow)
{
    // The dialog is answered from within its own event loop. Choosing optsort3 and confirming is
    // what yields the sort order 3 checked below. An ASSERT in here leaves only this function, not
    // the test.
    QTimer::singleShot(0, [this] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        modalShown = dialog->objectName();
        dialog->findChild<QAbstractButton*>(u"optsort3"_s)->click();
        dialog->findChild<QAbstractButton*>(u"cmdOK"_s)->click();
    });
    w->RunMenuCommand(u"mnuHauptUVD223"_s);
    EXPECT_EQ(modalShown, u"UVD223Auswahl"_s);
    EXPECT_FALSE(core::ui::IsFormLoaded(u"UVD223Auswahl"_s));
    EXPECT_EQ(t.app.print.PrintFormCode, 404);
    EXPECT_EQ(t.app.print.TeachingPrintSortOrder, 3);
    // The order dialog was modal and is gone by now; the preview stays beside the main window
    // until it is closed here.
    QWidget* preview = core::ui::FindForm(u"frmDrucken"_s);
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->isModal());
    preview->close();
    QApplication::processEvents();
}

TEST_F(SurveyMenusWindowTest, AddressKeyForMarkedClassesDropsThePendingRowAndStartsAtRowOne)
{
    w->RunMenuCommand(u"mnuBelegKLD"_s);
    auto* classes = surveyWindow(u"frmKLD323"_s);
    ASSERT_NE(classes, nullptr);
    DataGrid* g1 = classes->grid(u"Grid1"_s);
    // Counted before the new row is begun, so that the same count afterwards means the unfinished
    // row was dropped and not stored.
    const int rows = g1->rowCount();
    ASSERT_GE(rows, 3);
    g1->view()->selectAll();
    // Row 3 is made current on purpose, so that the final current row 1 must come from the
    // command.
    g1->setCurrentRow(3);
    ASSERT_TRUE(g1->beginNewRow().ok());

    closeNextModal();
    w->RunMenuCommand(u"mnuSTNReinfügen2"_s);

    EXPECT_EQ(modalShown, u"frmAdrvergeben"_s);
    EXPECT_EQ(g1->editState(), GridModel::EditState::None);
    EXPECT_EQ(g1->rowCount(), rows);
    EXPECT_EQ(g1->currentRow(), 1);
}

TEST_F(SurveyMenusWindowTest, TheImportKeyBuildsTheClassesFromTheImportedPupilsAndShowsThem)
{
    w->RunMenuCommand(u"mnuBelegKLD"_s);
    auto* classes = surveyWindow(u"frmKLD323"_s);
    ASSERT_NE(classes, nullptr);
    // The pupils are written straight into the import table, past the reading of a file, so this
    // test covers only the building of the classes.
    t.admin(u"INSERT INTO SIM (Status, Klasse, AktJahrgang) VALUES (2, '3a', '03')"_s);
    t.admin(u"INSERT INTO SIM (Status, Klasse, AktJahrgang) VALUES (2, '4b', '04')"_s);

    classes->pressKey(u"Import"_s);
    QApplication::processEvents();

    // The text of the last message is printed on failure, since it usually names the step that
    // went wrong.
    EXPECT_TRUE(t.ui.messages.isEmpty()) << t.ui.lastMessage().text.toStdString();
    DataGrid* g1 = classes->grid(u"Grid1"_s);
    // The sheet was opened on the sample classes; two rows now mean that the classes built from
    // the two pupils replaced them.
    ASSERT_EQ(g1->rowCount(), 2);
    // The class name is brought to a fixed form: "3a" becomes "03A", with a two-digit year and a
    // capital letter.
    EXPECT_EQ(g1->cellValue(1, u"K81KLAK"_s).toString(), u"03A");
    EXPECT_EQ(g1->cellValue(2, u"K81KLAK"_s).toString(), u"04B");
    EXPECT_EQ(g1->currentRow(), 1);
    EXPECT_EQ(t.ui.statusLine, u"Bereit");
}

// Datei > Import > "SIM.TXT" of the open class window: the notice, the
// pupil file chosen, the classes built while the window is open and shown
// with its first row current.
TEST_F(SurveyMenusWindowTest, ThePupilFileItemOfTheClassWindowBuildsAndShowsTheClasses)
{
    w->RunMenuCommand(u"mnuBelegKLD"_s);
    auto* classes = surveyWindow(u"frmKLD323"_s);
    ASSERT_NE(classes, nullptr);
    t.ui.queueFile(writePupilFile());
    // A failed build step would be answered Abort, not retried for ever.
    t.ui.queueAnswer(platform::ui::Answer::Ok);
    t.ui.queueAnswer(platform::ui::Answer::Ok);  // the notice that closes the reading
    t.ui.queueAnswer(platform::ui::Answer::Abort);

    w->RunMenuCommand(u"mnuDateiBImportSim"_s);
    QApplication::processEvents();

    ASSERT_FALSE(t.ui.messages.isEmpty());
    EXPECT_EQ(t.ui.messages.first().title, u"Hinweis");
    EXPECT_TRUE(t.ui.messages.first().text.startsWith(u"An dieser Stelle werden aus der SIM.txt nur die Daten"));
    // Exactly two messages means that the spare Abort was not needed, so no build step failed.
    ASSERT_EQ(t.ui.messages.size(), 2) << t.ui.lastMessage().text.toStdString();
    EXPECT_TRUE(t.ui.lastMessage().text.contains(u"2 Zeilen gelesen: 2 übernommen, 0 abgelehnt"))
        << t.ui.lastMessage().text.toStdString();
    // The file's "BP" is stored as 'RK'. The other pupil's "**" is not, hence one row and not two.
    EXPECT_EQ(t.adminCount(u"SELECT * FROM SIM WHERE Klassenart = 'RK'"_s), 1);
    DataGrid* g1 = classes->grid(u"Grid1"_s);
    ASSERT_EQ(g1->rowCount(), 2);
    EXPECT_EQ(g1->cellValue(1, u"K81KLAK"_s).toString(), u"03A");
    EXPECT_EQ(g1->cellValue(2, u"K81KLAK"_s).toString(), u"04B");
    EXPECT_EQ(g1->currentRow(), 1);
    EXPECT_FALSE(t.ui.busyCursor);
    // The name of the program that wrote the file is recorded for this sheet, with its apostrophe
    // intact.
    EXPECT_EQ(t.surveyValue(u"SELECT I20SVS FROM Satz20 WHERE zSNR = '100001' AND I20BELEG = 'KLD'"_s).toString(),
              u"O'Schul (Beispiel)");
}

// The same item of the religion sheet: the sheet lets go of its rows while
// the religion rows are counted from the pupils, and shows them after.
TEST_F(SurveyMenusWindowTest, ThePupilFileItemOfTheReligionSheetShowsTheCountedRows)
{
    // Removes the sample rows, so whatever the sheet shows afterwards was counted from the pupil
    // file.
    t.survey(u"DELETE FROM Satz42 WHERE zSNR = '100001'"_s);
    w->RunMenuCommand(u"mnuBelegSCD011Religion"_s);
    auto* sheet = surveyWindow(u"frmSCD011_1"_s);
    ASSERT_NE(sheet, nullptr);
    t.ui.queueFile(writePupilFile());
    t.ui.queueAnswer(platform::ui::Answer::Ok);  // the notice that closes the reading
    t.ui.queueAnswer(platform::ui::Answer::Abort);

    w->RunMenuCommand(u"mnuDateiBImportSim"_s);
    QApplication::processEvents();

    // Unlike the class window, this sheet shows no notice before the reading, which is why only
    // one Ok is queued.
    ASSERT_EQ(t.ui.messages.size(), 1) << t.ui.lastMessage().text.toStdString();
    EXPECT_TRUE(t.ui.lastMessage().text.contains(u"Zeilen gelesen")) << t.ui.lastMessage().text.toStdString();
    const qint64 rows = t.surveyCount(u"Satz42"_s, u"100001"_s);
    EXPECT_GT(rows, 0);
    // Comparing the grid with the table proves that the sheet read its rows again after the count.
    EXPECT_EQ(sheet->grid(u"Grid1"_s)->rowCount(), rows);
    EXPECT_FALSE(t.ui.busyCursor);
}

// The import table window opened by its name from the class window, maximised
// beside it; "Übernehmen" unloads it, builds the classes and shows them in
// the class window.
TEST_F(SurveyMenusWindowTest, TheImportTableTakesThePupilsOverIntoTheOpenClassWindow)
{
    w->RunMenuCommand(u"mnuBelegKLD"_s);
    auto* classes = surveyWindow(u"frmKLD323"_s);
    ASSERT_NE(classes, nullptr);
    t.admin(u"INSERT INTO SIM (Status, Klasse, AktJahrgang) VALUES (2, '3a', '03')"_s);
    t.admin(u"INSERT INTO SIM (Status, Klasse, AktJahrgang) VALUES (2, '4b', '04')"_s);
    // Both values are set beforehand because the window is opened by name alone and takes them
    // from the import context.
    imports::ImportContextOf(t.app).ImportTableKind = 0;
    imports::ImportContextOf(t.app).ImportSource = 2;

    w->context().windows.ShowForm(u"frmImportTabelle"_s);
    QApplication::processEvents();
    auto* table = qobject_cast<imports::ui::frmImportTabelle*>(core::ui::FindForm(u"frmImportTabelle"_s));
    ASSERT_NE(table, nullptr);
    // The parent is a subwindow, so the import table sits in the main window's MDI area like the
    // sheets do.
    auto* sub = qobject_cast<QMdiSubWindow*>(table->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(table->grdImport()->rowCount(), 2);
    // The import table has become the active survey window, although the class window is still
    // open behind it.
    EXPECT_EQ(w->context().windows.ActiveSurveyFormName(), u"frmImportTabelle"_s);

    // Should the build find a file held, it ends on Abort instead of asking again.
    t.ui.queueAnswer(platform::ui::Answer::Abort);
    table->Command2()->click();
    QApplication::processEvents();

    // The click has destroyed the window, so the pointer table must not be used from here on.
    EXPECT_EQ(core::ui::FindForm(u"frmImportTabelle"_s), nullptr);
    // The one word after it: what the take-over replaced.
    ASSERT_EQ(t.ui.messages.size(), 1);
    // The sample data has four classes for this school, the two imported pupils yield two. Being
    // the only message, it also shows that the queued Abort was not used.
    EXPECT_EQ(t.ui.messages[0].text, u"Die Übernahme hat die Daten der Schule ersetzt:\r\nKlassen: 4 bisherige durch 2 übernommene"_s);
    DataGrid* g1 = classes->grid(u"Grid1"_s);
    ASSERT_EQ(g1->rowCount(), 2);
    EXPECT_EQ(g1->cellValue(1, u"K81KLAK"_s).toString(), u"03A");
    EXPECT_EQ(g1->cellValue(2, u"K81KLAK"_s).toString(), u"04B");
    EXPECT_EQ(g1->currentRow(), 1);
    EXPECT_FALSE(t.ui.busyCursor);
}

TEST_F(SurveyMenusWindowTest, TheTrackItemsFillTheSchoolsExaminationRows)
{
    t.survey(u"INSERT INTO Satz93 (zSNR, X93SLN, X93SGL) VALUES ('100001', '00001', Null)"_s);
    // A row of another school with a different value, to show that the command keeps to the
    // current school.
    t.survey(u"INSERT INTO Satz93 (zSNR, X93SLN, X93SGL) VALUES ('654321', '00001', 'G9')"_s);
    w->RunMenuCommand(u"mnuGY8füllen"_s);
    EXPECT_EQ(t.surveyValue(u"SELECT X93SGL FROM Satz93 WHERE zSNR = '100001'"_s).toString(), u"G8"_s);
    EXPECT_EQ(t.surveyValue(u"SELECT X93SGL FROM Satz93 WHERE zSNR = '654321'"_s).toString(), u"G9"_s);
    w->RunMenuCommand(u"mnuGY9füllen"_s);
    // The row already holds G8 here, so the command overwrites a value and does not merely fill
    // empty ones.
    EXPECT_EQ(t.surveyValue(u"SELECT X93SGL FROM Satz93 WHERE zSNR = '100001'"_s).toString(), u"G9"_s);
}

TEST_F(SurveyMenusWindowTest, RenameStoresThePendingEditAndRekeysTheCurrentClass)
{
    w->RunMenuCommand(u"mnuBelegKLD"_s);
    auto* classes = surveyWindow(u"frmKLD323"_s);
    ASSERT_NE(classes, nullptr);
    DataGrid* g1 = classes->grid(u"Grid1"_s);
    int row = 0;
    // The search stops at the first match, and row stays 0 when class 03A is missing.
    for (int r = 1; r <= g1->rowCount() && row == 0; ++r)
        if (g1->cellText(r, u"K81JG"_s) == u"03"_s && g1->cellText(r, u"K81P"_s) == u"A"_s)
            row = r;
    // Rules out both "not found" and row 1. The class must not be in row 1, because the command is
    // expected to end there and the check would otherwise pass by itself.
    ASSERT_GT(row, 1);
    g1->setCurrentRow(row);
    const QString id = g1->cellText(row, u"K81SatzID"_s);
    GridModel& m = g1->model();
    ASSERT_TRUE(m.setCellValue(row - 1, m.columnIndex(u"K81TK"_s), u"7"_s));
    ASSERT_NE(g1->editState(), GridModel::EditState::None);

    // First the new class name typed into the question, then the Yes that confirms it.
    t.ui.queueText(u"4b"_s);
    t.ui.queueAnswer(platform::ui::Answer::Yes);
    w->RunMenuCommand(u"mnuJGKlasse"_s);

    EXPECT_EQ(g1->editState(), GridModel::EditState::None);
    // Both lookups go by the row's id: the edit to "07" was stored and the rename to 04B reached
    // the same row, so neither was lost to the other.
    EXPECT_EQ(t.surveyValue(u"SELECT K81TK FROM Satz81 WHERE K81SatzID = ?"_s, {id}).toString(), u"07"_s);
    EXPECT_EQ(t.surveyValue(u"SELECT K81KLAK FROM Satz81 WHERE K81SatzID = ?"_s, {id}).toString(), u"04B"_s);
    EXPECT_EQ(g1->currentRow(), 1);
    bool shown = false;
    // The renamed class may stand in any row after the sort, so the whole grid is searched for it.
    for (int r = 1; r <= g1->rowCount(); ++r)
        shown = shown || (g1->cellText(r, u"K81JG"_s) == u"04"_s && g1->cellText(r, u"K81P"_s) == u"B"_s);
    EXPECT_TRUE(shown);
}

}  // namespace

namespace {

TEST_F(SurveyMenusWindowTest, DefaultDataImportShowsItsDialogModally)
{
    // Remembered rather than assumed to be zero, as loading the main window may already have
    // produced messages.
    const auto messagesBefore = t.ui.messages.size();
    closeNextModal();
    w->RunMenuCommand(u"mnuDateiGDImportVorgabe"_s);
    EXPECT_EQ(modalShown, u"frmVorgabedaten"_s);
    EXPECT_FALSE(core::ui::IsFormLoaded(u"frmVorgabedaten"_s));
    // Closed without a choice: nothing was asked.
    EXPECT_EQ(t.ui.messages.size(), messagesBefore);
}

TEST_F(SurveyMenusWindowTest, PupilTotalsOpenTheSheetWithThePendingClassEditCounted)
{
    w->RunMenuCommand(u"mnuBelegKLD"_s);
    auto* classes = surveyWindow(u"frmKLD323"_s);
    ASSERT_NE(classes, nullptr);
    DataGrid* g1 = classes->grid(u"Grid1"_s);
    ASSERT_GT(g1->rowCount(), 0);
    int before = 0;
    // Adds up the pupils of all classes before the edit. With a total of 80, for instance, the
    // sheet has to show 86 afterwards.
    for (int r = 1; r <= g1->rowCount(); ++r)
        before += g1->cellText(r, u"K81S"_s).toInt();
    g1->setCurrentRow(1);
    GridModel& m = g1->model();
    const int pupils = g1->cellText(1, u"K81S"_s).toInt();
    // Model row 0 is grid row 1. The new number is still a pending edit when the command runs, so
    // a sum made from stored rows alone would be 6 too low.
    ASSERT_TRUE(m.setCellValue(0, m.columnIndex(u"K81S"_s), QString::number(pupils + 6)));

    QString shown;
    QString sum;
    // The label has to be read while the sheet is open, since the command returns only after it is
    // closed.
    QTimer::singleShot(0, [&] {
        if (auto* sheet = qobject_cast<surveys::kld::ui::frmKLD323_SU*>(QApplication::activeModalWidget())) {
            shown = sheet->objectName();
            sum = sheet->sumLabel(u"K84S"_s)->text();
            sheet->close();
        }
    });
    w->RunMenuCommand(u"mnuSchüler"_s);
    EXPECT_EQ(shown, u"frmKLD323_SU"_s);
    EXPECT_EQ(sum, QString::number(before + 6));
    // The totals are also stored, as a single row for the school.
    EXPECT_EQ(t.surveyCount(u"Satz84"_s, u"100001"_s), 1);
}

}  // namespace

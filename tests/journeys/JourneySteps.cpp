/*
 * Drives the survey program through its menus, grids and dialogs as a user would, then compares
 * what the windows show with what the databases and the outbox hold. A box or dialog has to be
 * announced to the Journey before the menu or click that brings it up, and takeBoxes empties the
 * list of boxes seen, so a step calls it first to count just its own. The start steps lead to the
 * survey level, the form steps work there, and the delivery step may restart the program in
 * between. Whether the school data lacks answers is kept as a property of the Journey, so a
 * restart can expect the same question. A gtest ASSERT leaves just the function it stands in,
 * which is why callers ask HasFatalFailure before they go on.
 */
#include "JourneySteps.h"

#include "core/App.h"
#include "core/database/DomainFunctions.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/grid/qt/FilterHeader.h"
#include "platform/ini/IniFile.h"
#include "plausi/BelegCheckedFlag.h"
#include "surveys/common/ErrorColumn.h"
#include "support/FitCheck.h"
#include "support/OfficeSide.h"
#include "transfer/ExportGate.h"
#include "transfer/reader/RecordFileText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QHeaderView>
#include <QLabel>
#include <QAbstractButton>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTreeView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

namespace journeys {

using platform::grid::qt::DataGrid;

namespace {

const QString kAppStart = QStringLiteral("Anwendung starten");
// Name of the property on the Journey that EnterSurvey and StartAnsweringSchoolData write and
// StartOnceMore reads. As long as nobody has set it, the property is an invalid variant and reads
// as false.
const char* const kMissingAnswers = "journeyMissingAnswers";

const QStringList& deliveryItem()
{
    // Both attempts in WriteDeliveryFile, the one the gate refuses and the one that writes, choose
    // this same path.
    static const QStringList item{QStringLiteral("Datei"), QStringLiteral("Export"), QStringLiteral("Daten für Orvando")};
    return item;
}

// The files of a folder that are not among `before`.
QStringList newFiles(const QString& folder, const QStringList& before)
{
    // The comparison goes by name alone: with a.X before and a.X, b.X now, the result is b.X. A
    // file written again under its old name therefore does not count as new.
    QStringList now = QDir(folder).entryList(QDir::Files);
    for (const QString& name : before)
        now.removeAll(name);
    return now;
}

bool onlyOwnerMayRead(const QString& path)
{
    // The mask covers writing as well as reading by group and others; execute rights are not
    // looked at. Mode 0600 leaves nothing under the mask and passes, 0640 leaves ReadGroup and
    // fails.
    const auto others = QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return (QFileInfo(path).permissions() & others) == QFileDevice::Permissions();
}

// Reaches the survey level from the start level through the school data
// window.
void EnterSurvey(Journey& j, bool missingAnswers)
{
    // A start of the program later in the journey asks the same.
    j.setProperty(kMissingAnswers, missingAnswers);
    j.menu({kAppStart, QStringLiteral("Erhebung Ferlunko (KVQPC)")});
    // A failed ASSERT returns from EnterSurvey alone, so a caller with further steps has to test
    // HasFatalFailure itself.
    ASSERT_TRUE(j.window(QStringLiteral("frmSchuldaten"))) << "the school data window is not shown";
    // The question comes when the user leaves the school data for the survey level, so its answer
    // has to be queued before the next menu choice. Without missing answers nothing is queued, and
    // a question would then count as unexpected.
    if (missingAnswers)
        j.expectBox(QStringLiteral("Fortfahren"), QStringLiteral("keine Angaben"));
    j.menu({QStringLiteral("Erhebung"), QStringLiteral("Haupterhebung 2023")});
    ASSERT_TRUE(j.menuOffers({QStringLiteral("Belege")})) << "the survey level offers no Belege menu";
}

// The row of the grid whose id column holds the id; 0 when there is none.
int rowOf(DataGrid& grid, const QString& idColumn, const QVariant& id)
{
    // Grid rows count from 1, which leaves 0 free to mean "not found". The comparison is between
    // variants, not between shown texts as in RowWithText, and the first match wins.
    for (int r = 1; r <= grid.rowCount(); ++r)
        if (grid.cellValue(r, idColumn) == id)
            return r;
    return 0;
}

}  // namespace

// Looks for a row by what the cell shows. Just the cell's text is trimmed, so the text passed in
// must come without blanks at its ends. On duplicates the topmost row is returned, and 0 means
// there is none.
int RowWithText(DataGrid& grid, const QString& column, const QString& text)
{
    for (int r = 1; r <= grid.rowCount(); ++r)
        if (grid.cellText(r, column).trimmed() == text)
            return r;
    return 0;
}

namespace {

// The boxes seen, for a failure's message.
std::string describe(const QList<testing_support::SeenBox>& boxes)
{
    // Two boxes come out as "Title: text | Title: text"; an empty list gives an empty string.
    QStringList out;
    for (const testing_support::SeenBox& box : boxes)
        out.append(box.title + u": " + box.text);
    return out.join(QStringLiteral(" | ")).toStdString();
}

// Whether the row's error cell shows the picture of findings (its colour
// goes with it).
bool showsFindings(DataGrid& grid, int row)
{
    // The error column is found by its name. A grid without that column has index -1 and counts as
    // showing no findings.
    const int column = grid.model().columnIndex(QString::fromUtf16(surveys::common::kErrorColumn));
    if (column < 0)
        return false;
    // Callers pass the grid's row number, which starts at 1, while the model counts from 0: grid
    // row 1 is model row 0.
    const QVariant picture = grid.model().data(grid.model().index(row - 1, column), Qt::DecorationRole);
    // A cell without decoration and a cell with an empty icon both count as "no picture".
    return picture.isValid() && !picture.value<QIcon>().isNull();
}

}  // namespace

// First start of a school whose keys do not exist yet: answers the two key boxes, logs in and goes
// on to the survey level. For a school that already has its keys StartAgain is the step to use, as
// it expects neither box.
void StartSurveyYear(Journey& j, const QString& school, bool missingAnswers)
{
    // Both boxes appear during the login, so they are queued before logIn, in the order in which
    // they come: first the question, then the notice of success.
    j.expectBox(QStringLiteral("Ja"), QStringLiteral("Möchten Sie die Schlüssel jetzt erstellen?"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Die Schlüssel wurden erfolgreich erstellt."));
    j.logIn(school);
    // Without this stop a failed login would be followed by menu choices in a program that never
    // reached its start level, and the first error would drown in later ones.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EnterSurvey(j, missingAnswers);
}

// Takes the same way as StartSurveyYear but checks each stage: the boxes of the login, the small
// menu of the start level, the question about missing answers and the larger menu of the survey
// level.
void StartSurveyYearAsANewUser(Journey& j, const QString& school, bool missingAnswers)
{
    // Boxes from earlier steps are dropped here, as the count of two below is meant for this login
    // alone.
    j.takeBoxes();
    j.expectBox(QStringLiteral("Ja"), QStringLiteral("Möchten Sie die Schlüssel jetzt erstellen?"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Die Schlüssel wurden erfolgreich erstellt."));
    j.logIn(school);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // Taking the boxes now separates those of the login from those of EnterSurvey, which are
    // counted on their own further down.
    const QList<testing_support::SeenBox> keys = j.takeBoxes();
    ASSERT_EQ(keys.size(), 2) << describe(keys);
    EXPECT_EQ(keys.first().title, QStringLiteral("Schlüsselerstellung"));
    // The start level imports nothing yet.
    EXPECT_EQ(j.menuItems({QStringLiteral("Datei")}), QStringList{QStringLiteral("Programm beenden")});
    // The counterpart to the last check of this function: the import is absent here and offered
    // once the survey level is reached, so its later presence shows that the menu really changed.
    EXPECT_FALSE(j.menuOffers({QStringLiteral("Datei"), QStringLiteral("Import")}));
    EnterSurvey(j, missingAnswers);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // With missing answers exactly one box is due, the question answered with "Fortfahren";
    // otherwise none may have come.
    const QList<testing_support::SeenBox> asked = j.takeBoxes();
    if (missingAnswers) {
        ASSERT_EQ(asked.size(), 1) << describe(asked);
        EXPECT_EQ(asked.first().title, QStringLiteral("Fehlende Angaben im Schuldatenbildschirm"));
        EXPECT_EQ(asked.first().pressed, QStringLiteral("Fortfahren"));
    } else {
        EXPECT_TRUE(asked.isEmpty()) << describe(asked);
    }
    EXPECT_TRUE(j.menuOffers({QStringLiteral("Datei"), QStringLiteral("Import"), QStringLiteral("Vorgabedaten")}));
}

// Start for a school whose keys exist already. No key box is queued, so one that appeared would be
// unexpected.
void StartAgain(Journey& j, const QString& school, bool missingAnswers)
{
    j.logIn(school);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EnterSurvey(j, missingAnswers);
}

// Reads a field straight from the survey database, past the grid, so a test can tell a stored
// value from one that is merely shown. No open database, a failed query and a missing row all give
// an invalid variant, whose text is empty and whose number is 0. Table and field names are joined
// into the SQL as they stand and must be plain identifiers; the values are bound as parameters.
QVariant StoredValue(Journey& j, const QString& table, const QString& field, const QString& idField,
                     const QVariant& id)
{
    platform::db::Database* survey = j.app().db.SurveyDb.get();
    if (!survey)
        return {};
    // Ids count per school in some tables: the row is the school's.
    const bool perSchool = survey->fieldExists(table, QStringLiteral("zSNR"));
    // For K88S in Satz88 the text ends in "WHERE K88ADKZ = ? AND zSNR = ?", bound to the mark and
    // the current school number, provided the table has a zSNR field. Without the second condition
    // a row of another school with the same id could be read. The number of bound values has to
    // follow the number of question marks, hence the same condition on both arguments.
    auto rs = survey->openRecordset(u"SELECT " + field + u" FROM " + table + u" WHERE " + idField + u" = ?"
                                        + (perSchool ? QStringLiteral(" AND zSNR = ?") : QString()),
                                    perSchool ? QVariantList{id, j.app().school.CurrentSchoolNumber} : QVariantList{id});
    if (!rs.ok() || rs.value()->eof())
        return {};
    return rs.value()->value(0);
}

// Tells whether "Beleg prüfen" has marked a form as checked, by reading that form's column of
// PLTabelle in the administration database.
bool FormChecked(Journey& j, int checkedFlag)
{
    // The flag number is translated into a column name first. A number without a column reads as
    // "not checked".
    const std::optional<QString> column = plausi::BelegFlagColumn(checkedFlag);
    if (!column)
        return false;
    // Compared with 0 rather than 1, so 1 and -1 both count as checked.
    return core::DLookup(j.app(), *column, QStringLiteral("PLTabelle"), {}, j.app().paths.AdminDbPath).toInt() != 0;
}

// Closes through the menu as a user does, so notices shown on closing do appear. A caller that
// knows of one has to queue it before this call.
void CloseSurveyWindow(Journey& j)
{
    j.menu({QStringLiteral("Datei"), QStringLiteral("Schließen")});
}

// Opens the error window for each row in turn and compares its number of findings with the picture
// in the row's error cell. The two have to agree both ways: findings without a picture fail, and
// so does a picture without findings.
void ExpectColoursAgreeWithFindings(Journey& j, DataGrid& grid)
{
    // The rows of a grid without an error column (a class's origin rows)
    // carry no findings of their own: the error window lists those of the
    // record they belong to.
    if (grid.model().columnIndex(QString::fromUtf16(surveys::common::kErrorColumn)) < 0)
        return;
    const QStringList errorWindow{QStringLiteral("Prüfen"), QStringLiteral("Fehler des aktuellen Satzes")};
    // Decided once for all rows: where the menu offers the error window it is opened from there,
    // elsewhere by a click into the row's error cell.
    const bool fromMenu = j.menuOffers(errorWindow);
    // The cursor goes back where it was: the class list of a sheet chooses
    // the rows its detail grid shows.
    const int current = grid.currentRow();
    // The guard also runs when an ASSERT in the loop returns early, so the cursor is put back in
    // that case too.
    const auto back = qScopeGuard([&] { grid.setCurrentRow(current); });
    for (int r = 1; r <= grid.rowCount(); ++r) {
        grid.setCurrentRow(r);
        // -1 stands for "no list seen". It is set afresh for each row, otherwise the count of the
        // row before could pass for this one.
        int findings = -1;
        j.expectDialog(QStringLiteral("frmFehler"), [&](QWidget* errors) {
            const QList<DataGrid*> lists = j.grids(errors);
            // The count has to be taken before the click that closes the window. A window without
            // a list stays at -1, which the ASSERT below reports.
            findings = lists.isEmpty() ? -1 : lists.first()->rowCount();
            j.click(errors, QStringLiteral("Schließen"));
        });
        if (fromMenu) {
            j.menu(errorWindow);
        } else {
            j.clickCell(grid, r, QString::fromUtf16(surveys::common::kErrorColumn));
            // On a click, a row without findings may open no window at all. The expectation is
            // then still waiting and is withdrawn here, which counts as 0 findings; left in place
            // it would be there for the next row's window. If the window did open but held no
            // list, nothing is left to withdraw, the value stays -1 and the ASSERT below fails.
            if (findings < 0 && j.forgetExpectedDialog(QStringLiteral("frmFehler")))
                findings = 0;
        }
        ASSERT_GE(findings, 0) << "the error window does not open";
        // With 3 findings the picture must be there, with 0 it must not.
        EXPECT_EQ(showsFindings(grid, r), findings > 0)
            << "row " << r << " of " << grid.objectName().toStdString() << ": "
            << (findings > 0 ? "findings listed but the row is not coloured"
                             : "the row is coloured but the error window lists no finding");
    }
}

// Takes one cell of a form through three rounds: a valid value that is stored, a wrong value
// withdrawn with Esc, and a wrong value mended in place. After each round the grid or the database
// is compared with what the case says. The rounds build on each other, since the second expects to
// find the valid value of the first again.
void WorkGridForm(Journey& j, const GridFormCase& f)
{
    SCOPED_TRACE(f.menu.join(QStringLiteral(" > ")).toStdString());
    j.takeBoxes();
    // "Satz prüfen" shows the record's findings when it has any.
    j.whenDialog(QStringLiteral("frmFehler"), [&j](QWidget* errors) { j.click(errors, QStringLiteral("Schließen")); });
    j.menu(f.menu);
    QWidget* window = j.window(f.form);
    ASSERT_TRUE(window) << f.form.toStdString() << " is not shown";
    // A notice the window shows as it opens was expected by the journey (an
    // unexpected one fails it); what follows counts the boxes of the entries.
    j.takeBoxes();
    // The hook runs before the grids are gathered, so it may still change what the window shows.
    if (f.before)
        f.before(j, window);
    const QList<DataGrid*> grids = j.grids(window);
    ASSERT_GT(grids.size(), f.grid);
    DataGrid& grid = *grids.at(f.grid);
    // A findingsGrid below 0 passes this test as well and means that the grid typed into is also
    // the one that shows the findings.
    ASSERT_GT(grids.size(), f.findingsGrid);
    DataGrid& findingsGrid = f.findingsGrid < 0 ? grid : *grids.at(f.findingsGrid);
    ASSERT_GE(grid.rowCount(), f.row);
    // The row is remembered by its id, not by its number, because checking or storing may fill or
    // order the grid anew.
    const QVariant id = grid.cellValue(f.row, f.idColumn);
    // Before any check, as the window opens, the colours show the findings
    // stored by the last check.
    ExpectColoursAgreeWithFindings(j, findingsGrid);
    // Finds the row again each time it is needed. EXPECT stands here because a gtest ASSERT cannot
    // be used in a function that returns a value; a row that is gone gives 0 after the failure is
    // recorded.
    const auto cell = [&] {
        const int row = rowOf(grid, f.idColumn, id);
        EXPECT_GT(row, 0) << "the row is gone from the grid";
        return row;
    };

    // A valid value is taken and stored once the row is left or checked.
    j.clickCell(grid, cell(), f.column);
    j.type(f.valid);
    j.key(Qt::Key_Return);
    // Enter may have moved on into the next cell's editor, which Esc leaves;
    // without an editor open Esc would give up the row's pending change.
    if (grid.isEditorOpen())
        j.key(Qt::Key_Escape);
    const QList<testing_support::SeenBox> afterValid = j.takeBoxes();
    EXPECT_TRUE(afterValid.isEmpty()) << "the valid value was refused: " << describe(afterValid);
    // Checking the record is what gets the row's pending change stored, so it has to come before
    // the database is read.
    j.menu({QStringLiteral("Prüfen"), QStringLiteral("Satz prüfen")});
    j.takeBoxes();
    EXPECT_EQ(StoredValue(j, f.table, f.column, f.tableId, id).toString().trimmed(), f.valid);

    // A wrong value: one message, the editor stays, nothing is stored; Esc
    // gives the cell its value back and leaves the editor.
    j.clickCell(grid, cell(), f.column);
    // Queued before typing, as the message may come as soon as the entry is finished.
    j.expectBox(QStringLiteral("OK"), f.message);
    j.type(f.wrong);
    j.key(Qt::Key_Return);
    // One box is the whole rule: none would mean that the wrong value was taken, two that the same
    // entry was refused twice.
    EXPECT_EQ(j.takeBoxes().size(), 1) << "the refusal is not shown exactly once";
    EXPECT_TRUE(grid.isEditorOpen()) << "the refused entry left its editor";
    j.key(Qt::Key_Escape);
    EXPECT_FALSE(grid.isEditorOpen()) << "Esc does not leave the refused cell";
    // After Esc the grid shows the valid value of the first round, not the value the row had when
    // the window opened, and the database still holds that same value.
    EXPECT_EQ(grid.cellText(cell(), f.column).trimmed(), f.valid);
    EXPECT_EQ(StoredValue(j, f.table, f.column, f.tableId, id).toString().trimmed(), f.valid);

    // The checks run after the refused entry was withdrawn.
    j.menu({QStringLiteral("Prüfen"), QStringLiteral("Satz prüfen")});
    j.takeBoxes();
    if (f.checkRuns) {
        j.menu({QStringLiteral("Prüfen"), QStringLiteral("Beleg prüfen")});
        j.takeBoxes();
        // A checkedFlag of 0 or less means that the case names no mark, and the mark is then not
        // looked at.
        if (f.checkedFlag > 0) {
            EXPECT_TRUE(FormChecked(j, f.checkedFlag)) << "\"Beleg prüfen\" did not check the form";
        }
        ExpectColoursAgreeWithFindings(j, findingsGrid);
    }

    // The wrong value again, this time mended in its cell: stored, and the
    // checks run on the mended value.
    j.clickCell(grid, cell(), f.column);
    j.expectBox(QStringLiteral("OK"), f.message);
    j.type(f.wrong);
    j.key(Qt::Key_Return);
    EXPECT_EQ(j.takeBoxes().size(), 1) << "the refusal is not shown exactly once";
    // End and then Shift+Home select the whole refused text in the open editor, so that typing
    // replaces it. With "4" refused and "1" as the mended value the cell ends up as "1"; without
    // the selection the two would run together.
    j.key(Qt::Key_End);
    j.key(Qt::Key_Home, Qt::ShiftModifier);
    j.type(f.mended);
    j.key(Qt::Key_Return);
    if (grid.isEditorOpen())
        j.key(Qt::Key_Escape);
    const QList<testing_support::SeenBox> afterMended = j.takeBoxes();
    EXPECT_TRUE(afterMended.isEmpty()) << "the mended value was refused: " << describe(afterMended);
    j.menu({QStringLiteral("Prüfen"), QStringLiteral("Satz prüfen")});
    j.takeBoxes();
    EXPECT_EQ(StoredValue(j, f.table, f.column, f.tableId, id).toString().trimmed(), f.mended);
    if (f.checkRuns) {
        if (f.checkedFlag > 0) {
            // The form was marked as checked in the second round. Storing the mended value has to
            // remove that mark, and the check must be made here, before "Beleg prüfen" sets it
            // again.
            EXPECT_FALSE(FormChecked(j, f.checkedFlag)) << "a changed record leaves the form marked checked";
        }
        j.menu({QStringLiteral("Prüfen"), QStringLiteral("Beleg prüfen")});
        j.takeBoxes();
        if (f.checkedFlag > 0) {
            EXPECT_TRUE(FormChecked(j, f.checkedFlag))
                << "\"Beleg prüfen\" after the mended entry did not check the form";
        }
    }
    // The notice appears on closing, so it is queued just before the window is closed.
    if (!f.closingNotice.isEmpty())
        j.expectBox(QStringLiteral("OK"), f.closingNotice);
    CloseSurveyWindow(j);
    j.takeBoxes();
    // The standing answer to the error window is taken away again, so that it does not close the
    // window under a later step that wants to look at it.
    j.forgetDialog(QStringLiteral("frmFehler"));
}

// Starts the check of all forms and confirms the notice at its end. That notice is awaited as a
// dialog called "Information", not as a box, so the flag set in its handler is the proof that it
// came.
void RunTotalCheck(Journey& j)
{
    bool noticeShown = false;
    j.expectDialog(QStringLiteral("Information"), [&](QWidget* notice) {
        noticeShown = true;
        j.click(notice, QStringLiteral("OK"));
    });
    j.menu({QStringLiteral("Prüfen"), QStringLiteral("Gesamtprüfung")});
    EXPECT_TRUE(noticeShown) << "the total check ended without its notice";
}

// Puts one right value into a cell of the form's first grid and checks that it is stored. Unlike
// WorkGridForm it tries no wrong value and touches just the one row, which suits clearing findings
// before a delivery.
void MendCell(Journey& j, const CellMend& m)
{
    SCOPED_TRACE(m.menu.join(QStringLiteral(" > ")).toStdString() + " " + m.column.toStdString());
    j.takeBoxes();
    j.whenDialog(QStringLiteral("frmFehler"), [&j](QWidget* errors) { j.click(errors, QStringLiteral("Schließen")); });
    // As a guard this also takes effect when one of the ASSERTs below leaves the function early.
    const auto forget = qScopeGuard([&j] { j.forgetDialog(QStringLiteral("frmFehler")); });
    j.menu(m.menu);
    QWidget* window = j.window(m.form);
    ASSERT_TRUE(window) << m.form.toStdString() << " is not shown";
    j.takeBoxes();
    const QList<DataGrid*> grids = j.grids(window);
    ASSERT_FALSE(grids.isEmpty());
    DataGrid& grid = *grids.first();
    const int row = rowOf(grid, m.idColumn, m.id);
    ASSERT_GT(row, 0) << "the window does not show the row " << m.id.toStdString();
    j.clickCell(grid, row, m.column);
    j.type(m.value);
    j.key(Qt::Key_Return);
    if (grid.isEditorOpen())
        j.key(Qt::Key_Escape);
    const QList<testing_support::SeenBox> typed = j.takeBoxes();
    EXPECT_TRUE(typed.isEmpty()) << "the mend was refused: " << describe(typed);
    j.menu({QStringLiteral("Prüfen"), QStringLiteral("Satz prüfen")});
    j.takeBoxes();
    // The same column name serves to find the row in the grid and in the table; a case for this
    // step therefore needs an id column that is called alike in both.
    EXPECT_EQ(StoredValue(j, m.table, m.column, m.idColumn, m.id).toString().trimmed(), m.value);
    CloseSurveyWindow(j);
    j.takeBoxes();
}

// Works through a list of mends in Satz93, opening and closing the window anew for each one, as
// MendCell does both itself.
void MendCandidates(Journey& j, const QString& form, const QList<CandidateMend>& mends)
{
    for (const CandidateMend& m : mends) {
        SCOPED_TRACE(QString(m.candidate + u' ' + m.column).toStdString());
        MendCell(j, {.menu = BelegePath({"Weitere Belege", "Abiturprüfungsergebnisse"}),
                     .form = form,
                     .idColumn = QStringLiteral("X93SLN"),
                     .id = m.candidate,
                     .column = m.column,
                     .value = m.value,
                     .table = QStringLiteral("Satz93")});
        // A fatal failure in MendCell ends that call alone. Without this test the next mend would
        // start with a window that may still be open.
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// Restarts the program and stops at the school data window, to compare the lists with what they
// should show and then choose the answers by keyboard. StartOnceMore cannot serve here, because it
// passes straight on to the survey level.
void StartAnsweringSchoolData(Journey& j, const QString& school, const QList<std::pair<QString, QString>>& answers,
                              const QList<std::pair<QString, QString>>& shown)
{
    j.quit();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    j.logIn(school);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    j.menu({kAppStart, QStringLiteral("Erhebung Ferlunko (KVQPC)")});
    QWidget* window = j.window(QStringLiteral("frmSchuldaten"));
    ASSERT_TRUE(window) << "the school data window is not shown";
    j.takeBoxes();
    // All expected texts are compared before the first answer is given, so that what is seen is
    // the state as the window opens.
    for (const auto& [name, text] : shown) {
        const auto* list = window->findChild<QComboBox*>(name);
        ASSERT_TRUE(list && list->isVisible()) << "the school data window shows no list " << name.toStdString();
        EXPECT_EQ(list->currentText(), text) << name.toStdString() << " as the window opens";
    }
    for (const auto& [name, text] : answers) {
        auto* list = window->findChild<QComboBox*>(name);
        ASSERT_TRUE(list && list->isVisible()) << "the school data window shows no list " << name.toStdString();
        j.activate(list);
        // The way to an entry is first up to the top, then down until the text fits. In a list of
        // 5 standing on index 3, three steps up reach index 0, and at most five steps down follow.
        // Both loops are bounded by the number of entries, so a text the list does not hold ends
        // in the failure below and not in an endless loop.
        for (int step = 0; step < list->count() && list->currentIndex() > 0; ++step)
            j.key(Qt::Key_Up);
        for (int step = 0; step < list->count() && list->currentText() != text; ++step)
            j.key(Qt::Key_Down);
        EXPECT_EQ(list->currentText(), text) << name.toStdString();
    }
    const QList<testing_support::SeenBox> chosen = j.takeBoxes();
    EXPECT_TRUE(chosen.isEmpty()) << "the answers brought boxes: " << describe(chosen);
    // The answers are complete now, so a later StartOnceMore must not wait for the question about
    // missing answers.
    j.setProperty(kMissingAnswers, false);
    j.menu({QStringLiteral("Erhebung"), QStringLiteral("Haupterhebung 2023")});
    ASSERT_TRUE(j.menuOffers({QStringLiteral("Belege")})) << "the survey level offers no Belege menu";
    const QList<testing_support::SeenBox> entered = j.takeBoxes();
    EXPECT_TRUE(entered.isEmpty()) << "the survey level asked: " << describe(entered);
}

// Returns one line of text for each hard error of the school. Trouble with reading is returned as
// a line too, so that an empty list means "read, and none found" and a caller that tests for
// emptiness cannot mistake a failed query for success.
QStringList HardErrorsLeft(Journey& j)
{
    QStringList rows;
    platform::db::Database* admin = j.app().db.AdminDb.get();
    if (!admin)
        return {QStringLiteral("no administration database")};
    // As the gate finds them: the school's findings whose catalogue row for
    // its school form is a hard error.
    auto rs = admin->openRecordset(
        QStringLiteral("SELECT DISTINCT PlausiTabelle.Beleg, PlausiTabelle.Symbol, PlausiTabelle.Id, "
                       "PlausiTabelle.Info FROM PlausiTabelle INNER JOIN (Satz01 INNER JOIN Fehlertabelle_2014 "
                       "ON Satz01.B01SFKZ = Fehlertabelle_2014.SF) ON (PlausiTabelle.Symbol = Fehlertabelle_2014.FC "
                       "AND PlausiTabelle.Beleg = Fehlertabelle_2014.BC AND PlausiTabelle.zSNR = ?) "
                       "WHERE PlausiTabelle.Art = '1' ORDER BY PlausiTabelle.Beleg, PlausiTabelle.Symbol"),
        {j.app().school.CurrentSchoolNumber});
    if (!rs.ok())
        return {QStringLiteral("the findings cannot be read")};
    for (platform::db::Recordset& r = *rs.value(); !r.eof();) {
        // A line reads "form symbol id: info", in the order of the fields selected above.
        rows.append(r.value(0).toString() + u' ' + r.value(1).toString().trimmed() + u' '
                    + r.value(2).toString().trimmed() + u": " + r.value(3).toString().trimmed());
        // When the reading breaks off, the lines found so far are returned with a remark at their
        // end, so the list does not pass for a complete one.
        if (!r.moveNext().ok())
            return rows << QStringLiteral("the findings cannot be read to their end");
    }
    return rows;
}

// Writes the school's delivery and returns the lines of the decrypted file, or an empty list when
// a stage fails. On the way it may first meet the gate: then it checks the refusal, sets the
// office's switch, restarts the program and tries again. A question is given when the program is
// expected to ask before it writes.
QStringList WriteDeliveryFile(Journey& j, const QString& school, OfficeSwitch officeSwitch, const QString& question)
{
    const QString outbox = j.app().paths.OutboxDir;
    j.takeBoxes();
    // A journey that claims to need no switch must have mended its hard errors. Any that are left
    // are listed in the failure, and the step ends before the gate could be passed with the
    // switch.
    if (officeSwitch == OfficeSwitch::NotNeeded) {
        const QStringList left = HardErrorsLeft(j);
        EXPECT_TRUE(left.isEmpty()) << "hard errors remain after the journey's mends:\n"
                                    << left.join(u'\n').toStdString();
        if (!left.isEmpty())
            return {};
    }
    // Taken just when the switch is not yet in effect and hard errors remain. A second delivery in
    // the same journey, with the switch already read, goes straight to the writing below.
    if (!j.app().HardErrorGateBypass && transfer::HardErrorsRemain(j.app())) {
        // The gate lists the hard errors, and nothing goes out.
        const QStringList before = QDir(outbox).entryList(QDir::Files);
        bool listed = false;
        j.expectDialog(QStringLiteral("Daten bereitstellen"), [&](QWidget* list) {
            listed = true;
            j.click(list, QStringLiteral("OK"));
        });
        j.menu(deliveryItem());
        EXPECT_TRUE(listed) << "the hard errors were not listed";
        EXPECT_TRUE(newFiles(outbox, before).isEmpty()) << "a delivery went out despite hard errors";
        EXPECT_TRUE(j.takeBoxes().isEmpty()) << "the refused delivery said more than its list";
        // The office lets the school's delivery pass its hard errors, with
        // its switch in its settings file, which the program reads at the
        // login. The installation has one such file, beside the program.
        QStringList settingsFiles;
        // Searches the subfolders too, so that a second copy of the settings file would be
        // noticed. The comparison then also fixes the place: the program folder itself, whose path
        // is joined to the name without a separator and so must end in one.
        for (QDirIterator it(j.programDir(), {QStringLiteral("PRQPL32.INI")}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            settingsFiles.append(it.next());
        EXPECT_EQ(settingsFiles, QStringList{j.programDir() + u"PRQPL32.INI"}) << "the office's settings file is not one";
        const platform::Status set = platform::ini::writePrivateProfile(
            j.programDir() + u"PRQPL32.INI", QStringLiteral("WEP4810"), QStringLiteral("TLanghofu"), QStringLiteral("1"));
        EXPECT_TRUE(set.ok());
        // The switch was written while the program was running and takes effect at a login, hence
        // the restart before the next attempt.
        StartOnceMore(j, school);
        if (::testing::Test::HasFatalFailure())
            return {};
        EXPECT_TRUE(j.app().HardErrorGateBypass) << "the office's switch is not read at the login";
        j.takeBoxes();
    }

    // The outbox is listed again at this point, so that just the files of the coming attempt count
    // as new.
    const QStringList before = QDir(outbox).entryList(QDir::Files);
    if (!question.isEmpty())
        j.expectBox(QStringLiteral("Ja"), question);
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Die Statistikdaten wurden verschlüsselt und gespeichert."));
    j.menu(deliveryItem());
    // The boxes are turned into texts in a list that can be changed, because the question is taken
    // off the front below and the notice must then be the one that remains.
    QStringList boxes = [&] {
        QStringList texts;
        for (const testing_support::SeenBox& box : j.takeBoxes())
            texts.append(box.title + u": " + box.text);
        return texts;
    }();
    if (!question.isEmpty()) {
        EXPECT_TRUE(!boxes.isEmpty() && boxes.first().contains(question)) << "the delivery did not ask first";
        if (!boxes.isEmpty())
            boxes.removeFirst();
    }
    EXPECT_EQ(boxes.size(), 1) << "the delivery said: " << boxes.join(u'\n').toStdString();
    // For school 123456 and a setting of "abc" the name is V4123456.abcX.
    const QString encryptedName = u"V4" + school + u'.' + j.app().startup.PresetFileSetting + u'X';
    const QStringList written = newFiles(outbox, before);
    EXPECT_TRUE(written.contains(encryptedName)) << "the outbox holds no " << encryptedName.toStdString()
                                                 << "; new: " << written.join(u' ').toStdString();
    // Each new file is looked at, not just the delivery, so a by-product with wider rights would
    // be found as well.
    for (const QString& name : written)
        EXPECT_TRUE(onlyOwnerMayRead(QDir(outbox).filePath(name))) << name.toStdString() << " is readable by others";
    if (!written.contains(encryptedName))
        return {};
    const QString path = QDir(outbox).filePath(encryptedName);
    // The notice names the file and its folder.
    EXPECT_TRUE(!boxes.isEmpty() && boxes.first().contains(encryptedName)) << "the notice does not name the file";

    // The check goes on with the decrypted content, which shows that the office can read the file
    // and not merely that a file of the right name exists.
    const platform::Result<QByteArray> plain = testing_support::DecryptAsOffice(path);
    EXPECT_TRUE(plain.ok()) << "the delivery file does not decrypt with the office key";
    if (!plain.ok())
        return {};
    const transfer::reader::RecordFileText text = transfer::reader::RecordFileText::decode(plain.value());
    EXPECT_GT(text.firstRun(QStringLiteral("00")).count, 0) << "the delivery file has no header record";
    // Characters 3 to 8 of a line hold the school number: in "00123456..." the first two are the
    // kind of record and mid(2, 6) gives "123456".
    for (const QString& line : text.lines())
        EXPECT_EQ(line.mid(2, 6), school) << "a record of another school: " << line.toStdString();
    return text.lines();
}

// Prints a form through the preview into a PDF and looks for the heading in its text. The
// selection names a dialog that comes before the preview; an empty one means that none is
// expected.
void PrintToPdf(Journey& j, const QStringList& menu, const QString& heading, const QString& selection)
{
    const QString pdf = j.path(QStringLiteral("printout.pdf"));
    // A PDF left by an earlier printout would satisfy the test for existence below, so it has to
    // go first.
    QFile::remove(pdf);
    if (!selection.isEmpty())
        j.expectDialog(selection, [&j](QWidget* dialog) { j.click(dialog, QStringLiteral("OK")); });
    j.menu(menu);
    QWidget* preview = j.window(QStringLiteral("frmDrucken"));
    ASSERT_TRUE(preview) << "the print preview does not open";
    // The file dialog and the question after it both follow from the one click further down, so
    // both answers are prepared before it.
    j.expectFileDialog(pdf);
    // The saved file is named, and not opened for printing.
    j.expectBox(QStringLiteral("Nein"), QStringLiteral("Möchten Sie die Datei zum Drucken öffnen?"));
    j.click(preview, QStringLiteral("PDF erstellen / Drucken"));
    const QList<testing_support::SeenBox> boxes = j.takeBoxes();
    EXPECT_TRUE(!boxes.isEmpty() && boxes.last().text.contains(QFileInfo(pdf).fileName()))
        << "the notice does not name the PDF";
    ASSERT_TRUE(QFileInfo::exists(pdf)) << "no PDF was written";
    const QString text = testing_support::PdfText(pdf);
    EXPECT_TRUE(text.contains(heading)) << "the PDF does not hold \"" << heading.toStdString() << "\" but:\n"
                                        << text.left(2000).toStdString();
    preview->close();
    // Lets the events of the closing be handled before the next step looks for windows.
    QApplication::processEvents();
}

// Types a number into a single box of a form, has the form checked, and then opens the window a
// second time to see that the number comes from storage and not from the box it was typed into.
void WorkBoxForm(Journey& j, const BoxFormCase& f)
{
    SCOPED_TRACE(f.menu.join(QStringLiteral(" > ")).toStdString());
    j.takeBoxes();
    int listed = 0;
    j.whenDialog(QStringLiteral("frmFehler"), [&j, &listed](QWidget* errors) {
        ++listed;
        j.click(errors, QStringLiteral("Schließen"));
    });
    // Declared after the counter and therefore destroyed before it: the handler, which refers to
    // the counter, is gone by the time the counter is.
    const auto forget = qScopeGuard([&j] { j.forgetDialog(QStringLiteral("frmFehler")); });
    const QString school = j.app().school.CurrentSchoolNumber;
    // A function and not a pointer, since the box belongs to the window and has to be looked up
    // again after the window is reopened.
    const auto boxOf = [&](QWidget* window) { return window->findChild<QLineEdit*>(f.box); };

    j.menu(f.menu);
    QWidget* window = j.window(f.form);
    ASSERT_TRUE(window) << f.form.toStdString() << " is not shown";
    if (f.prepare)
        f.prepare(window);
    QLineEdit* box = boxOf(window);
    ASSERT_TRUE(box) << "no box " << f.box.toStdString();
    ASSERT_TRUE(box->isEnabled() && !box->isReadOnly()) << "the box " << f.box.toStdString() << " takes no entry";
    j.activate(box);
    // Selects what the box already holds, so that the typed number replaces it.
    j.key(Qt::Key_End);
    j.key(Qt::Key_Home, Qt::ShiftModifier);
    j.type(f.value);
    j.key(Qt::Key_Tab);
    EXPECT_EQ(box->text(), f.value) << "the box does not show what was typed";
    EXPECT_TRUE(j.takeBoxes().isEmpty()) << "typing the number gave a message";

    // The error window may have been counted before this point; the difference gives just the
    // openings caused by "Beleg prüfen".
    const int listedBefore = listed;
    j.menu({QStringLiteral("Prüfen"), QStringLiteral("Beleg prüfen")});
    j.takeBoxes();
    if (f.listsFindings) {
        EXPECT_EQ(listed - listedBefore, 1) << "\"Beleg prüfen\" does not list the findings";
    }
    // The row is found by the school number itself, which suits a table with one row for each
    // school.
    EXPECT_EQ(StoredValue(j, f.table, f.field, QStringLiteral("zSNR"), school).toString().trimmed(), f.value)
        << "\"Beleg prüfen\" did not store the number";
    if (f.checkedFlag > 0) {
        EXPECT_TRUE(FormChecked(j, f.checkedFlag)) << "\"Beleg prüfen\" did not check the form";
    }
    CloseSurveyWindow(j);
    j.takeBoxes();

    j.menu(f.menu);
    // The old window was closed, so both the window and the box pointer are renewed before use.
    window = j.window(f.form);
    ASSERT_TRUE(window) << f.form.toStdString() << " does not open again";
    box = boxOf(window);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), f.value) << "the window opened again does not show the number";
    CloseSurveyWindow(j);
    j.takeBoxes();
}

// Adds a row with the toolbar's "Einfügen", fills its cells with Tab from one to the next, and
// checks that the table holds exactly one more row of this school.
void EnterNewRow(Journey& j, const NewRowCase& r)
{
    SCOPED_TRACE(r.menu.join(QStringLiteral(" > ")).toStdString() + " (new row)");
    j.takeBoxes();
    j.whenDialog(QStringLiteral("frmFehler"), [&j](QWidget* errors) { j.click(errors, QStringLiteral("Schließen")); });
    const auto forget = qScopeGuard([&j] { j.forgetDialog(QStringLiteral("frmFehler")); });
    const QString school = j.app().school.CurrentSchoolNumber;
    // A failed count gives -1. If both counts fail, the comparison below is -1 with 0 and still
    // fails, so a broken query cannot pass for a stored row.
    const auto rows = [&] {
        const auto n = j.app().db.SurveyDb->scalar(u"SELECT Count(*) FROM " + r.table + u" WHERE zSNR = ?", {school});
        return n.ok() ? n.value().toLongLong() : -1;
    };
    const qint64 before = rows();

    j.menu(r.menu);
    QWidget* window = j.window(r.form);
    ASSERT_TRUE(window) << r.form.toStdString() << " is not shown";
    const QList<DataGrid*> grids = j.grids(window);
    ASSERT_GT(grids.size(), r.grid);
    DataGrid& grid = *grids.at(r.grid);
    auto* toolbar = window->findChild<QWidget*>(r.toolbar);
    ASSERT_TRUE(toolbar) << "no toolbar " << r.toolbar.toStdString();
    j.click(toolbar, QStringLiteral("Einfügen"));
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    for (const auto& [field, text] : r.cells) {
        SCOPED_TRACE(field.toStdString());
        const int column = grid.model().columnIndex(field);
        ASSERT_GE(column, 0) << "no column " << field.toStdString();
        // The new row is the grid's last.
        if (grid.currentColumn() != column || grid.currentRow() != grid.model().rowCount())
            j.clickCell(grid, grid.model().rowCount(), field);
        j.type(text);
        j.key(Qt::Key_Tab);
        EXPECT_TRUE(j.takeBoxes().isEmpty()) << "the entry was refused";
        // The last cell is recognised by its address in the list, not by its name, so a column
        // named twice would cause no mix-up. After the last cell it is left open where Tab leads,
        // hence no check there.
        if (&field != &r.cells.back().first) {
            EXPECT_NE(grid.currentColumn(), column) << "Tab does not leave the cell";
        }
    }
    j.menu({QStringLiteral("Prüfen"), QStringLiteral("Satz prüfen")});
    j.takeBoxes();
    // With 4 rows before, 5 are expected: fewer means the row was lost, more that it was stored
    // twice.
    EXPECT_EQ(rows(), before + 1) << "the new row is not stored";
    CloseSurveyWindow(j);
    j.takeBoxes();
}

// Adds a comment together with its contact person, checks both in the database and opens the
// window again to see them. In between it makes sure that a line break is refused without spoiling
// the text.
void WriteComment(Journey& j, const CommentCase& c)
{
    SCOPED_TRACE(c.menu.join(QStringLiteral(" > ")).toStdString());
    j.takeBoxes();
    j.menu(c.menu);
    QWidget* window = j.window(QStringLiteral("frmKommentar"));
    ASSERT_TRUE(window) << "the comment window is not shown";
    const QList<DataGrid*> grids = j.grids(window);
    ASSERT_FALSE(grids.isEmpty());
    DataGrid& comments = *grids.first();
    auto* text = window->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    ASSERT_TRUE(text);
    const int before = comments.rowCount();
    // The survey level's record-count overview, if it was there, stays.
    const bool overview = j.window(QStringLiteral("frmGesamtDaten")) != nullptr;

    j.click(window, QStringLiteral("Einfügen"));
    ASSERT_EQ(comments.rowCount(), before + 1) << "\"Einfügen\" added no comment";
    j.activate(text);
    j.type(c.comment);
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Bitte keinen Zeilenumbruch eingeben"));
    j.key(Qt::Key_Return);
    EXPECT_EQ(j.takeBoxes().size(), 1) << "Enter in a comment is not refused with one message";
    // The refused Enter must leave the text exactly as typed, with neither a line break added nor
    // anything lost.
    EXPECT_EQ(text->toPlainText(), c.comment);
    // Read while the window is still open, because the number is the key with which the stored
    // comment is looked up later.
    const QString number = comments.cellText(comments.currentRow(), QStringLiteral("B03LfdNr"));

    // The order is shared by three places: this list, the boxes Text2_0 to Text2_2, and the field
    // names in the list further down. Moving an entry in one of them means moving it in the
    // others.
    const QStringList contact{c.name, c.phone, c.email};
    for (int i = 0; i < contact.size(); ++i) {
        auto* box = window->findChild<QLineEdit*>(u"Text2_" + QString::number(i));
        ASSERT_TRUE(box);
        j.activate(box);
        box->selectAll();
        j.type(contact.at(i));
    }
    j.click(window, QStringLiteral("Exit"));
    // Closing may take a few events, so the step waits for the window to disappear before it looks
    // at the overview and the database.
    ASSERT_TRUE(j.waitFor([&j] { return !j.window(QStringLiteral("frmKommentar")); })) << "\"Exit\" leaves the window open";
    EXPECT_EQ(j.window(QStringLiteral("frmGesamtDaten")) != nullptr, overview)
        << "the record-count overview did not outlive the comment window";

    EXPECT_EQ(StoredValue(j, QStringLiteral("Satz03"), QStringLiteral("B03KOMMENTAR"), QStringLiteral("B03LfdNr"), number)
                  .toString(),
              c.comment);
    const QString school = j.app().school.CurrentSchoolNumber;
    const QStringList fields{QStringLiteral("N05ANAME"), QStringLiteral("N05ATNR"), QStringLiteral("N05AEMAIL")};
    for (int i = 0; i < fields.size(); ++i)
        EXPECT_EQ(StoredValue(j, QStringLiteral("Satz05"), fields.at(i), QStringLiteral("zSNR"), school).toString().trimmed(),
                  contact.at(i))
            << fields.at(i).toStdString() << " is not stored";

    // Opened again, the window shows them.
    j.menu(c.menu);
    window = j.window(QStringLiteral("frmKommentar"));
    ASSERT_TRUE(window);
    EXPECT_EQ(j.grids(window).first()->rowCount(), before + 1);
    EXPECT_EQ(window->findChild<QLineEdit*>(QStringLiteral("Text2_0"))->text(), c.name);
    j.click(window, QStringLiteral("Exit"));
    const QList<testing_support::SeenBox> seen = j.takeBoxes();
    EXPECT_TRUE(seen.isEmpty()) << describe(seen);
}

namespace {

// Presses the toolbar button of the key as a click does (its caption
// differs between windows).
void pressKey(QWidget* toolbar, const QString& key)
{
    // The cast gives null for a widget that is no toolbar, and the ASSERT turns that into a
    // message instead of a crash.
    auto* bar = qobject_cast<QToolBar*>(toolbar);
    ASSERT_TRUE(bar);
    QAction* action = bar->findChild<QAction*>(key);
    ASSERT_TRUE(action) << "no toolbar key " << key.toStdString();
    QWidget* button = bar->widgetForAction(action);
    // Tested before pressing, because triggering a disabled action does nothing and the failure
    // would show up later, in another place.
    ASSERT_TRUE(action->isVisible() && action->isEnabled()) << "toolbar key " << key.toStdString() << " is not offered";
    // A button the toolbar has no room for is chosen from its extension
    // menu, which triggers the action.
    if (button && button->isVisible())
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    else
        action->trigger();
}

}  // namespace

// Checks the filter row from its first appearance through typing and the drop-down lists to its
// removal. At the end the grid has to show as many rows as at the start.
void FilterRowTakesTyping(Journey& j, const FilterRowCase& f)
{
    SCOPED_TRACE(f.menu.join(QStringLiteral(" > ")).toStdString() + " (filter row)");
    j.takeBoxes();
    j.menu(f.menu);
    QWidget* window = j.window(f.form);
    ASSERT_TRUE(window) << f.form.toStdString() << " is not shown";
    const QList<DataGrid*> grids = j.grids(window);
    ASSERT_GT(grids.size(), f.grid);
    DataGrid& grid = *grids.at(f.grid);
    auto* toolbar = window->findChild<QWidget*>(f.toolbar);
    ASSERT_TRUE(toolbar) << "no toolbar " << f.toolbar.toStdString();
    // Counted before any filter is on; the last check compares with it.
    const int all = grid.rowCount();
    const int column = grid.model().columnIndex(f.column);
    ASSERT_GE(column, 0) << "no column " << f.column.toStdString();
    platform::grid::qt::FilterHeader* header = grid.header();

    // The row shows at once, below the captions and above the rows.
    pressKey(toolbar, QStringLiteral("Filter"));
    QLineEdit* cell = header->filterEdit(column);
    ASSERT_TRUE(cell);
    // Three things make the row count as shown: the cell is visible, it lies wholly within the
    // header, and the rows start at or below its lower edge. The last one is measured in the
    // grid's coordinates: with the cell's edge at 47 a viewport starting at 48 passes, while one
    // at 30 would cover the cell.
    const auto rowShown = [&] {
        const QRect inHeader(cell->mapTo(header, QPoint(0, 0)), cell->size());
        return cell->isVisible() && header->rect().contains(inHeader)
               && grid.view()->viewport()->mapTo(&grid, QPoint(0, 0)).y()
                      >= header->mapTo(&grid, QPoint(0, inHeader.bottom())).y();
    };
    // The layout gets two seconds to settle by itself. No resize is made here, as that could bring
    // up a row that a user would not see.
    EXPECT_TRUE(j.waitFor(rowShown, 2000)) << "the filter row does not show until the window is resized";

    // Typed into, it filters.
    j.activate(cell);
    QTest::mouseClick(cell, Qt::LeftButton, Qt::NoModifier, cell->rect().center());
    j.type(f.typed);
    EXPECT_EQ(cell->text(), f.typed) << "the filter cell takes no typing";
    j.key(Qt::Key_Return);
    EXPECT_TRUE(j.takeBoxes().isEmpty()) << "the filter was refused";
    EXPECT_EQ(grid.rowCount(), f.rows) << "the filter does not leave the rows it should";
    // The right number of rows is not enough, since it could be reached with the wrong rows; so
    // each remaining one is compared as well.
    for (int r = 1; r <= grid.rowCount(); ++r)
        EXPECT_EQ(grid.cellText(r, f.column), f.expected) << "row " << r;

    // With the lists on, a click into a filter cell shows its list.
    if (!f.listColumn.isEmpty()) {
        const int listColumn = grid.model().columnIndex(f.listColumn);
        ASSERT_GE(listColumn, 0) << "no column " << f.listColumn.toStdString();
        pressKey(toolbar, QStringLiteral("FilterMitCombo"));
        QStringList shown;
        QTimer watch;
        // The list is read and closed from a timer because a menu that runs its own event loop
        // would hold up the click until it is closed. The texts are kept, so the wait below
        // succeeds even though the list is gone again.
        QObject::connect(&watch, &QTimer::timeout, [&shown] {
            auto* list = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!list)
                return;
            for (QAction* a : list->actions())
                shown.append(a->text());
            list->close();
        });
        watch.start(20);
        QLineEdit* listCell = header->filterEdit(listColumn);
        j.activate(listCell);
        QTest::mouseClick(listCell, Qt::LeftButton, Qt::NoModifier, listCell->rect().center());
        EXPECT_TRUE(j.waitFor([&shown] { return !shown.isEmpty(); }, 3000))
            << "a click into the filter cell of " << f.listColumn.toStdString() << " shows no list";
        watch.stop();
        // Pressed a second time to switch the lists off again before the filter itself is removed.
        pressKey(toolbar, QStringLiteral("FilterMitCombo"));
    }

    pressKey(toolbar, QStringLiteral("FilterAus"));
    EXPECT_EQ(grid.rowCount(), all) << "FilterAus does not show every row again";
    EXPECT_TRUE(j.takeBoxes().isEmpty());
    CloseSurveyWindow(j);
    j.takeBoxes();
}

// Gives the texts from top to bottom, so comparing two such lists compares the order of the rows
// as well as their content.
QStringList ColumnTexts(platform::grid::qt::DataGrid& grid, const QString& column)
{
    QStringList out;
    for (int r = 1; r <= grid.rowCount(); ++r)
        out << grid.cellText(r, column).trimmed();
    return out;
}

// Reads a file of default data through the import dialog and the file dialog that follows it. The
// handlers are nested in the order of the dialogs: the file dialog is announced from within the
// first one, because it is the first one's OK that opens it. Kinds is the caption of the button
// chosen in the first dialog, and the notices are confirmed in the order given.
void ImportDefaultData(Journey& j, const QString& fileName, const QString& kinds, const QStringList& notices)
{
    SCOPED_TRACE("Vorgabedaten " + fileName.toStdString());
    j.takeBoxes();
    bool fileShown = false;
    bool dialogShown = false;
    j.expectDialog(QStringLiteral("frmVorgabedaten"), [&](QWidget* dialog) {
        dialogShown = true;
        ExpectWindowFits(j, dialog);
        j.click(dialog, kinds);
        j.expectDialog(QStringLiteral("QFileDialog"), [&](QWidget* w) {
            auto* files = qobject_cast<QFileDialog*>(w);
            // An ASSERT inside a handler leaves just the handler; the checks after the menu choice
            // still run.
            ASSERT_TRUE(files);
            // The office's file is among those the dialog shows.
            const QString filter = files->selectedNameFilter();
            // Takes what stands between the last pair of brackets: "Daten (*.txt *.dat)" gives
            // "*.txt *.dat", which is then split into two patterns.
            const QString patterns = filter.section(u'(', -1).section(u')', 0, 0);
            // The file must lie in the folder the dialog opens in and also match one of the
            // patterns. Typing the name alone would work even for a file that the user could not
            // see in the list.
            fileShown = QDir(files->directory()).exists(fileName)
                        && QDir::match(patterns.split(u' ', Qt::SkipEmptyParts), fileName);
            EXPECT_TRUE(fileShown) << "the file dialog shows \"" << filter.toStdString() << "\" in "
                                   << files->directory().path().toStdString() << ", not " << fileName.toStdString();
            // The files listed, their sizes and dates whole.
            auto* list = files->findChild<QTreeView*>(QStringLiteral("treeView"));
            ASSERT_TRUE(list);
            // The dialog fills its list in the background, so it can still be empty at first.
            EXPECT_TRUE(j.waitFor([&] { return list->model()->rowCount(list->rootIndex()) > 0; }))
                << "the file dialog lists no file";
            // The result is left unused on purpose of the next line: this just gives the columns
            // time to reach their width, and ExpectWindowFits reports what still does not fit.
            j.waitFor([&] { return testing_support::FitProblems(files).isEmpty(); }, 2000);
            ExpectWindowFits(j, files);
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(name);
            name->setFocus();
            QTest::keyClicks(name, fileName);
            QTest::keyClick(name, Qt::Key_Return);
        });
        // No is preselected: the person who wants the data presses Yes.
        j.expectBox(QStringLiteral("Ja"), QStringLiteral("Möchten Sie diese Datei einlesen?"));
        for (const QString& notice : notices)
            j.expectBox(QStringLiteral("OK"), notice);
        j.click(dialog, QStringLiteral("OK"));
    });
    j.menu({QStringLiteral("Datei"), QStringLiteral("Import"), QStringLiteral("Vorgabedaten")});
    EXPECT_TRUE(dialogShown) << "the dialog \"Vorgabedaten importieren\" did not show";
    const QList<testing_support::SeenBox> seen = j.takeBoxes();
    ASSERT_FALSE(seen.isEmpty()) << "the file was not offered for reading";
    EXPECT_EQ(seen.first().pressed, QStringLiteral("Ja")) << "the default data were not offered for reading";
    // One question and the notices: with a single notice, two boxes are due.
    EXPECT_EQ(seen.size(), notices.size() + 1);
}

// Copies all rows of the school into text, table by table, so that two states can be compared
// without knowing the tables. Tables without a zSNR field are passed over. Without an open survey
// database the result is empty, which RestartKeepsEverything rejects.
SurveySnapshot TakeSurveySnapshot(Journey& j, const QString& school)
{
    SurveySnapshot snapshot;
    platform::db::Database* survey = j.app().db.SurveyDb.get();
    if (!survey)
        return snapshot;
    for (const QString& table : survey->tableNames()) {
        if (!survey->fieldExists(table, QStringLiteral("zSNR")))
            continue;
        auto rs = survey->openRecordset(u"SELECT * FROM " + table + u" WHERE zSNR = ?", {school});
        if (!rs.ok())
            continue;
        platform::db::Recordset& rows = *rs.value();
        QStringList lines;
        for (auto s = rows.moveFirst(); s.ok() && !rows.eof(); s = rows.moveNext()) {
            QStringList fields;
            for (int f = 0; f < rows.fieldCount(); ++f) {
                // The attached school forms are written anew from the school
                // directory at every login: their rows stay, their stamp not.
                if (table == u"Satz04" && rows.fieldName(f) == u"erstellt")
                    continue;
                // The field name is kept with each value, so a row reads like
                // "B02MERKMAL=1|B02ART=9" and a reported difference explains itself.
                fields.append(rows.fieldName(f) + u'=' + platform::db::toText(rows.value(f)));
            }
            lines.append(fields.join(u'|'));
        }
        // The query asks for no order, so the rows are sorted here; otherwise the same data could
        // give two different lists.
        lines.sort();
        snapshot.insert(table, lines);
    }
    return snapshot;
}

// Compares whole rows as text. A row whose B02ART went from 9 to 1 therefore appears twice, once
// as lost with the old value and once as gained with the new one. An empty result means no
// difference was found.
QString SnapshotDifferences(const SurveySnapshot& before, const SurveySnapshot& after)
{
    QStringList out;
    for (auto it = before.begin(); it != before.end(); ++it) {
        const QStringList now = after.value(it.key());
        for (const QString& row : it.value())
            if (!now.contains(row))
                out.append(it.key() + u" lost: " + row);
        for (const QString& row : now)
            if (!it.value().contains(row))
                out.append(it.key() + u" gained: " + row);
    }
    return out.join(u'\n');
}

void StartOnceMore(Journey& j, const QString& school)
{
    // Read before the program is left, then handed on to StartAgain, which expects the question
    // again just when it is still due.
    const bool missingAnswers = j.property(kMissingAnswers).toBool();
    j.quit();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    StartAgain(j, school, missingAnswers);
}

// Shows that leaving and starting the program changes nothing in the school's data, by comparing a
// snapshot from before the restart with one from after it.
void RestartKeepsEverything(Journey& j, const QString& school)
{
    const SurveySnapshot before = TakeSurveySnapshot(j, school);
    // Two empty snapshots would be equal, so without data to compare the test would say nothing.
    ASSERT_FALSE(before.isEmpty()) << "no survey data to compare";
    StartOnceMore(j, school);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const SurveySnapshot after = TakeSurveySnapshot(j, school);
    const QString changed = SnapshotDifferences(before, after);
    EXPECT_TRUE(changed.isEmpty()) << "the survey data changed with the restart:\n" << changed.toStdString();
}

}  // namespace journeys

namespace journeys {

namespace {

// The main window whose area shows the window, or null for a window of its own.
QMainWindow* hostOf(QWidget* window)
{
    QWidget* top = window->window();
    auto* main = qobject_cast<QMainWindow*>(top);
    // A main window without an MDI area counts as a window of its own and is treated like a dialog
    // by ExpectWindowFits.
    return main && main->findChild<QMdiArea*>() ? main : nullptr;
}

void settle()
{
    // Handling one round of layout requests can lead to new ones, for instance when a child's new
    // size changes its parent. Several rounds let such chains run out before anything is measured.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }
}

}  // namespace

// Looks for content that is cut off or does not fit. A window inside the main window is tested as
// it opened and then at each size in kScreenSizes; a dialog is tested once, at its own size.
void ExpectWindowFits(Journey& j, QWidget* window)
{
    (void)j;
    ASSERT_TRUE(window && window->isVisible()) << "the window to look at is not shown";
    QWidget* shown = window;
    // Inside an MDI area the window sits in a frame of its own, and it is the frame that has to
    // fit, so the frame is measured in its place.
    if (QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        shown = sub;
    const QString name = window->objectName();
    QMainWindow* host = hostOf(window);
    // The screen the window opened on: there it fits the main window's area.
    const QSize opened = host ? host->size() : QSize();
    if (host) {
        settle();
        const QList<testing_support::FitProblem> area = testing_support::AreaProblems(shown);
        EXPECT_TRUE(area.isEmpty()) << name.toStdString() << " as it opened (" << opened.width() << 'x'
                                    << opened.height() << "):\n"
                                    << testing_support::Describe(area).toStdString();
    }
    for (const QSize& screen : kScreenSizes) {
        if (host) {
            // Taken out of the maximised state first, so that the size set next is the one that
            // applies.
            host->showNormal();
            host->resize(screen);
        } else {
            // A dialog is as large as the screen it shows on allows (a
            // larger one scrolls); the walks run on both screen sizes.
            const QSize room = shown->screen() ? shown->screen()->size() : screen;
            EXPECT_LE(shown->frameGeometry().width(), room.width()) << name.toStdString() << " is wider than the screen";
            EXPECT_LE(shown->frameGeometry().height(), room.height())
                << name.toStdString() << " is higher than the screen";
        }
        settle();
        const QList<testing_support::FitProblem> problems = testing_support::FitProblems(shown);
        EXPECT_TRUE(problems.isEmpty()) << name.toStdString() << " at " << screen.width() << 'x' << screen.height()
                                        << ":\n"
                                        << testing_support::Describe(problems).toStdString();
        if (!host)
            break;  // a dialog keeps its size on every screen
    }
    if (host) {
        // Later steps find the main window maximised and not at the last size tested.
        host->showMaximized();
        settle();
    }
}

}  // namespace journeys

namespace journeys {

// Collects the texts a user can read in a dialog: labels, buttons, column captions and tool tips.
// Hidden widgets are left out, so a view has to be switched on before its texts are found. Access
// key marks stay in the texts.
QStringList StandardDialogTexts(QWidget* dialog)
{
    QStringList out;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        if (auto* label = qobject_cast<QLabel*>(w))
            out.append(label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            out.append(button->text());
        else if (auto* header = qobject_cast<QHeaderView*>(w); header && header->model())
            for (int s = 0; s < header->count(); ++s)
                out.append(header->model()->headerData(s, header->orientation()).toString());
        // Stands apart from the chain above, so a button gives both its caption and its tool tip.
        if (!w->toolTip().isEmpty())
            out.append(w->toolTip());
    }
    out.removeAll(QString());
    return out;
}

// Opens a file dialog from the menu, reads its texts and leaves it with "Abbrechen". The answers
// in before are for boxes that come ahead of the dialog and are queued in the order given.
void ExpectGermanFileDialog(Journey& j, const QStringList& menu, const QStringList& before)
{
    SCOPED_TRACE(menu.join(QStringLiteral(" > ")).toStdString());
    // Qt's English texts of its file dialog; none may be left.
    static const QStringList english{
        QStringLiteral("Look in:"),      QStringLiteral("File &name:"),  QStringLiteral("Files of type:"),
        QStringLiteral("&Open"),         QStringLiteral("&Save"),        QStringLiteral("Cancel"),
        QStringLiteral("Size"),          QStringLiteral("Type"),         QStringLiteral("Date Modified"),
        QStringLiteral("Back"),          QStringLiteral("Forward"),      QStringLiteral("Parent Directory"),
        QStringLiteral("Create New Folder"), QStringLiteral("List View"), QStringLiteral("Detail View")};
    j.takeBoxes();
    for (const QString& answer : before)
        j.expectBox(answer);
    QStringList texts;
    j.expectDialog(QStringLiteral("QFileDialog"), [&](QWidget* dialog) {
        // The column captions belong to the detail view and would be skipped as hidden in the list
        // view.
        if (auto* details = dialog->findChild<QAbstractButton*>(QStringLiteral("detailModeButton")))
            details->click();  // shows the column captions
        QApplication::processEvents();
        texts = StandardDialogTexts(dialog);
        j.click(dialog, QStringLiteral("Abbrechen"));
    });
    j.menu(menu);
    // Covers the boxes in before as well: any expectation still waiting shows that the way to the
    // dialog was not the expected one.
    ASSERT_EQ(j.pendingExpectations(), 0) << "the file dialog did not show";
    // Whole texts are compared, including the access key mark, so a German text that merely
    // contains one of the English words does not fail.
    for (const QString& text : texts)
        EXPECT_FALSE(english.contains(text)) << "English in the file dialog: " << text.toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Abbrechen"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Änderungsdatum"))) << texts.join(u'|').toStdString();
    for (const testing_support::SeenBox& box : j.takeBoxes())
        if (box.icon == u"Question" && box.buttons.size() == 2) {
            // Just questions with two buttons are looked at, as they are the ones that have to
            // offer Ja and Nein.
            EXPECT_EQ(box.buttons, (QStringList{QStringLiteral("Ja"), QStringLiteral("Nein")})) << box.text.toStdString();
        }
}

}  // namespace journeys

namespace journeys {

// Opens a menu of the menu bar with Alt and its letter and closes it again with Esc. The caption
// is given without the access key mark, so "&Datei" is found as "Datei".
void OpenMenuByAltKey(Journey& j, const QString& caption)
{
    QMenuBar* bar = j.mainWindow().menuBar();
    QAction* menu = nullptr;
    for (QAction* a : bar->actions())
        if (a->isVisible() && a->menu() && QString(a->text()).remove(u'&') == caption)
            menu = a;
    ASSERT_TRUE(menu) << "the menu bar shows no menu \"" << caption.toStdString() << '"';
    const qsizetype at = menu->text().indexOf(u'&');
    // The mark must have a letter after it; one at the very end of the text would make the next
    // line read past the end.
    ASSERT_TRUE(at >= 0 && at + 1 < menu->text().size()) << "\"" << caption.toStdString() << "\" has no access key";
    const QChar letter = menu->text().at(at + 1).toUpper();
    // The key is worked out as a distance from A, which holds for A to Z alone; an umlaut as
    // access key would give a wrong key.
    ASSERT_TRUE(letter >= u'A' && letter <= u'Z') << "access key " << QString(letter).toStdString();
    j.activate(j.activeChild() ? j.activeChild() : &j.mainWindow());
    // For P the distance is 15, and Qt::Key_A + 15 is Qt::Key_P.
    j.key(Qt::Key_A + (letter.unicode() - u'A'), Qt::AltModifier);
    ASSERT_TRUE(j.waitFor([&] { return menu->menu()->isVisible(); }))
        << "Alt+" << QString(letter).toStdString() << " does not open \"" << caption.toStdString() << '"';
    QTest::keyClick(menu->menu(), Qt::Key_Escape);
    EXPECT_TRUE(j.waitFor([&] { return !menu->menu()->isVisible(); }));
}

// Chooses by the Down key and goes no more than four steps. An entry above the current one, or
// further down than that, is not reached, and the comparison at the end then fails.
void ChooseBoardingKind(Journey& j, QWidget* window, const QString& kind)
{
    auto* list = window->findChild<QComboBox*>(QStringLiteral("Combo1"));
    ASSERT_TRUE(list) << "the boarding window has no list of kinds";
    j.activate(list);
    for (int step = 0; step < 4 && list->currentText() != kind; ++step)
        j.key(Qt::Key_Down);
    EXPECT_EQ(list->currentText(), kind);
}

// Puts "Belege" in front of the steps, so BelegePath({"Adressen/Standorte"}) is the path Belege >
// Adressen/Standorte. The steps are read as UTF-8, which keeps the umlauts in the menu texts
// whole.
QStringList BelegePath(std::initializer_list<const char*> steps)
{
    QStringList path{QStringLiteral("Belege")};
    for (const char* step : steps)
        path.append(QString::fromUtf8(step));
    return path;
}

}  // namespace journeys

namespace journeys {

// The case for WorkGridForm on the address window: 9 is typed and stored, 4 is refused with the
// message, and 1 is the mended value left in Satz02 at the end. It works on row 1, so the window
// must show at least one address. Members not named here keep the defaults of the struct.
GridFormCase AddressesForm()
{
    return {.menu = BelegePath({"Adressen/Standorte"}),
            .form = QStringLiteral("frmDependancen"),
            .grid = 0,
            .idColumn = QStringLiteral("B02MERKMAL"),
            .row = 1,
            .column = QStringLiteral("B02ART"),
            .valid = QStringLiteral("9"),
            .wrong = QStringLiteral("4"),
            .message = QStringLiteral("Unzulässige Art der Adresse."),
            .mended = QStringLiteral("1"),
            .table = QStringLiteral("Satz02"),
            .tableId = QStringLiteral("B02MERKMAL"),
            .checkedFlag = 22,
            .closingNotice = QStringLiteral("pflegen Sie bitte die Änderungen auch im Omnavist nach!")};
}

}  // namespace journeys

namespace journeys {

void ReadDefaultDataAndWorkAddresses(Journey& j, const QString& fileName, const QString& kinds, const QStringList& menu)
{
    ImportDefaultData(j, fileName, kinds, {QStringLiteral("Sie haben die Adressen-Vorgabedaten eingelesen.")});
    // Without the imported addresses the grid work below would fail for a reason that has nothing
    // to do with it.
    if (::testing::Test::HasFatalFailure())
        return;
    GridFormCase addresses = AddressesForm();
    // The menu is the one part of the case that the caller decides; the rest is the same for all
    // who use it.
    addresses.menu = menu;
    WorkGridForm(j, addresses);
}

// Opens the pupil totals from the address window, types the number for the address with the given
// mark, and checks that it arrives in Satz88. The totals must list the same addresses in the same
// order as the window behind them.
void TypeAddressPupils(Journey& j, const QString& mark, int pupils, const QStringList& menu)
{
    j.menu(menu);
    QWidget* addresses = j.window(QStringLiteral("frmDependancen"));
    ASSERT_TRUE(addresses);
    // An adult-education college counts students, in a sheet of its own.
    const bool college = j.app().school.IsAdultEducationCollege;
    // The totals list the addresses the window shows, and no other: an
    // address the user can neither see nor delete takes no pupils.
    ASSERT_FALSE(j.grids(addresses).isEmpty());
    // Taken before the totals open, while the address window is in front, and compared inside the
    // handler.
    const QStringList shown = ColumnTexts(*j.grids(addresses).first(), QStringLiteral("B02MERKMAL"));
    bool typed = false;
    // The college's sheet is awaited under its form name, the other one under its title.
    j.expectDialog(college ? QStringLiteral("frmKLD323WBK_SU") : QStringLiteral("Schülergesamtzahlen"), [&](QWidget* totals) {
        const QList<DataGrid*> grids = j.grids(totals);
        ASSERT_EQ(grids.size(), 1) << "the pupil totals show no addresses";
        DataGrid& perAddress = *grids.first();
        EXPECT_EQ(ColumnTexts(perAddress, QStringLiteral("K88ADKZ")), shown)
            << "the totals list other addresses than the address window";
        // The sheet and the cell typed into, by the names the README gives.
        EXPECT_EQ(totals->windowTitle(),
                  college ? QStringLiteral("Gesamtzahlen der Studierenden") : QStringLiteral("Schülergesamtzahlen"));
        const int count = perAddress.model().columnIndex(QStringLiteral("K88S"));
        ASSERT_GE(count, 0);
        // The model counts columns from 0 and ColumnCaption from 1, hence the + 1. A caption may
        // be broken into lines, which simplified turns into single blanks.
        EXPECT_EQ(perAddress.ColumnCaption(count + 1).simplified(), QStringLiteral("Schülersumme Kontrollzahlen"));
        const int row = rowOf(perAddress, QStringLiteral("K88ADKZ"), mark);
        ASSERT_GT(row, 0) << "address " << mark.toStdString() << " is not listed";
        j.clickCell(perAddress, row, QStringLiteral("K88S"));
        j.type(QString::number(pupils));
        j.key(Qt::Key_Return);
        if (perAddress.isEditorOpen())
            j.key(Qt::Key_Escape);
        // Reached just when every ASSERT above has held, since each of them would leave the
        // handler. The check after the click therefore also fails when the dialog opened but the
        // number could not be typed.
        typed = true;
        j.click(totals, QStringLiteral("OK"));
    });
    j.click(addresses, college ? QStringLiteral("Studier.-Summen") : QStringLiteral("Schülersummen"));
    EXPECT_TRUE(typed) << "the pupil totals did not open";
    EXPECT_EQ(StoredValue(j, QStringLiteral("Satz88"), QStringLiteral("K88S"), QStringLiteral("K88ADKZ"), mark).toInt(),
              pupils);
    j.expectBox(QStringLiteral("OK"), QStringLiteral("pflegen Sie bitte die Änderungen auch im Omnavist nach!"));
    CloseSurveyWindow(j);
    j.takeBoxes();
}

// Writes the delivery and, if that went without a fatal failure, prints the teachers' form to PDF,
// confirming the selection dialog on the way.
void DeliverAndPrintTeachers(Journey& j, const QString& school, OfficeSwitch officeSwitch)
{
    const QStringList delivered = WriteDeliveryFile(j, school, officeSwitch);
    if (::testing::Test::HasFatalFailure())
        return;
    EXPECT_FALSE(delivered.isEmpty()) << "no delivery file was read back";
    PrintToPdf(j, {QStringLiteral("Datei"), QStringLiteral("Drucken"), QStringLiteral("Belege"),
                   QStringLiteral("LID123 - Lehrerdaten")},
               QStringLiteral("LID123"), QStringLiteral("LID123Auswahl"));
}

void PressToolbarKey(QWidget* toolbar, const QString& key)
{
    pressKey(toolbar, key);
}

}  // namespace journeys

namespace journeys {

// Tries to type into a track that came with the default data and expects one refusal, with neither
// the cell nor the stored value changed.
void DefaultTrackRefusesTypingOnce(Journey& j, const QString& form, const QString& typed)
{
    SCOPED_TRACE("typing into a track of the default data");
    j.takeBoxes();
    j.menu(BelegePath({"SCD012 - Abgänge"}));
    QWidget* window = j.window(form);
    ASSERT_TRUE(window) << form.toStdString() << " is not shown";
    j.takeBoxes();
    const QList<DataGrid*> grids = j.grids(window);
    ASSERT_FALSE(grids.isEmpty());
    DataGrid& tracks = *grids.first();
    int row = 0;
    // Stops at the first row whose V51VORGABE is not 0; the condition on row ends the loop as soon
    // as one is found.
    for (int r = 1; r <= tracks.rowCount() && row == 0; ++r)
        if (tracks.cellValue(r, QStringLiteral("V51VORGABE")).toInt() != 0)
            row = r;
    ASSERT_GT(row, 0) << "no track of the default data is shown";
    const QVariant id = tracks.cellValue(row, QStringLiteral("V51SatzID"));
    // Read before the attempt, so that the cell and the database can both be compared with it
    // afterwards.
    const QString year = StoredValue(j, QStringLiteral("Satz51"), QStringLiteral("V51JG"), QStringLiteral("V51SatzID"), id)
                             .toString();

    j.clickCell(tracks, row, QStringLiteral("V51JG"));
    // One box for the attempt; a second would come unexpected and fail.
    j.expectBox(QStringLiteral("OK"), QStringLiteral("In den Bildungsgängen der Vorgabedaten sind keine Änderungen möglich!"));
    // No Enter follows: the refusal is due while typing, and a text of several characters must
    // still bring a single box.
    j.type(typed);
    const QList<testing_support::SeenBox> seen = j.takeBoxes();
    EXPECT_EQ(seen.size(), 1) << "the refusal is not shown exactly once: " << describe(seen);
    j.key(Qt::Key_Escape);
    EXPECT_FALSE(tracks.isEditorOpen()) << "Esc does not leave the track's cell";
    EXPECT_EQ(tracks.cellText(row, QStringLiteral("V51JG")).trimmed(), year.trimmed());
    EXPECT_EQ(StoredValue(j, QStringLiteral("Satz51"), QStringLiteral("V51JG"), QStringLiteral("V51SatzID"), id).toString(),
              year);
    EXPECT_TRUE(j.takeBoxes().isEmpty());
    CloseSurveyWindow(j);
}

}  // namespace journeys

/*
 * Drives the examination window frmABIERBK as a user would, against the test school of the
 * fixture, and checks what reaches table Satz93, the findings and the screen. The fixture logs a
 * school in and gives it a school form before a test opens the window, and hooks on the shell note
 * the forms that the window asks for. Tests type through the grid's model, commit or press toolbar
 * keys, and then compare the stored rows. Model and view rows count from 0, while the DataGrid's
 * own calls such as cellText and setCurrentRow count from 1.
 */
#include "surveys/abitur/ui/frmABIERBK.h"

#include "../ExaminationFixture.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "support/DatabaseFaults.h"
#include "support/SampleSurveyRows.h"
#include "surveys/abitur/checks/AbiturCheckRun.h"
#include "surveys/abitur/ExaminationResults.h"
#include "surveys/common/ui/SurveyToolbar.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QTableView>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace surveys::abitur;
using namespace surveys::abitur::ui;
using namespace abitur_testing;
using platform::grid::GridModel;
using platform::grid::qt::DataGrid;
using platform::ui::Answer;
using testing_support::InstalledSchool;

namespace {

class VocationalWindowTest : public ::testing::Test {
protected:
    // Logs the school in and sets its form, so a test can open the window at once. The hooks
    // capture this and write into the lists of the fixture, so a window must not use them once the
    // fixture is gone.
    VocationalWindowTest()
    {
        shell.showFormModal = [this](const QString& form) { modal.append(form); };
        // Each request is kept as one string, number first and id after the bar, so that a test
        // could compare it as a whole.
        shell.showErrorWindow = [this](int beleg, const QString& id) {
            errorLists.append(QString::number(beleg) + u'|' + id);
        };
        t.logIn(QStringLiteral("100005"));
        t.app.school.SchoolForm = QStringLiteral("BK");
        t.app.school.SchoolFormNumber = QStringLiteral("10");
    }

    // Called by the tests only after their rows are in place, so that the window finds them when
    // it opens. The caller owns the window, and as a local of the test it is destroyed before the
    // fixture's school and application.
    std::unique_ptr<frmABIERBK> open()
    {
        auto w = std::make_unique<frmABIERBK>(t.app, shell);
        w->resize(1400, 700);
        w->show();
        return w;
    }

    // Looks the column up by name in the live model, so the tests do not depend on the order of
    // the columns.
    static int column(DataGrid* g, const char* name) { return g->model().columnIndex(QLatin1String(name)); }

    // Reads the candidate numbers in the order the grid shows them, which lets one comparison
    // check both filter and sort order.
    static QStringList numbers(DataGrid* g)
    {
        QStringList out;
        for (int row = 1; row <= g->rowCount(); ++row)
            out << g->cellText(row, QStringLiteral("X93SLN"));
        return out;
    }

    InstalledSchool t;
    surveys::common::SurveyShell shell;
    QStringList modal;
    QStringList errorLists;
};

TEST_F(VocationalWindowTest, ARefusedStructureStaysForCorrectionAndAcceptedOnesAreStoredInCapitals)
{
    auto w = open();
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    // With no candidates stored, the window opens on a new row that is already being added, so the
    // test types into model row 0 without pressing a key first.
    ASSERT_EQ(g->editState(), GridModel::EditState::Adding);
    // Drops whatever the opening said, so that the count below covers the refusal alone.
    t.ui.messages.clear();
    EXPECT_FALSE(g->model().setCellValue(0, column(g, "X93SGL"), QStringLiteral("D03")));
    EXPECT_TRUE(t.app.forms.GridInputRejected);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.last().text,
              QStringLiteral("Falsche Schulgliederung.\r\nBitte wählen Sie den korrekten Schlüssel aus\r\nder Auswahlbox."));
    // The refusal neither ends the entry nor stores anything: the new row is still open and the
    // table is still empty.
    EXPECT_EQ(g->editState(), GridModel::EditState::Adding);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz93"), QStringLiteral("100005")), 0);
    // Small letters are typed on purpose: d05 and 8q must come back from the database as D05 and
    // 8Q.
    ASSERT_TRUE(g->model().setCellValue(0, column(g, "X93SGL"), QStringLiteral("d05")));
    ASSERT_TRUE(g->model().setCellValue(0, column(g, "X93ABGART"), QStringLiteral("8q")));
    ASSERT_TRUE(g->commitPendingRow().ok());
    // Joins three columns into one string for a single comparison. The test never typed the number
    // 00001; it was supplied for the first candidate.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT X93SGL & '|' & X93ABGART & '|' & X93SLN FROM Satz93 WHERE zSNR = "
                                           "'100005'"))
                  .toString(),
              QStringLiteral("D05|8Q|00001"));
    EXPECT_TRUE(t.surveyValue(QStringLiteral("SELECT aktiv FROM Satz93 WHERE zSNR = '100005'")).toBool());

    // The buttons of the vocational window.
    w->commandButton(1)->click();
    w->commandButton(2)->click();
    EXPECT_EQ(modal, QStringList({QStringLiteral("frmABIKOMBI_SU_B"), QStringLiteral("frmABI_SCD012_Abgleich_B")}));
    EXPECT_EQ(w->commandButton(1)->text(), QStringLiteral("Schülersummen"));
    EXPECT_EQ(w->toolbar()->action(QStringLiteral("LetzterSatz"))->toolTip(), QStringLiteral("Zum letzten KSatz"));
}

TEST_F(VocationalWindowTest, ANewRowAfterTheGridsDeleteKeyTakesAnUnusedNumber)
{
    // Gives each candidate a memo made from its number, such as m00002, so the list at the end
    // shows which rows survived.
    for (const char* n : {"00001", "00002", "00003"})
        AddCandidate(t, {QLatin1String(n), QStringLiteral("2005"), u"m" + QLatin1String(n)});
    // Both findings name candidate 00002 but carry different form numbers, 12 and 5. Deleting the
    // candidate must remove the first and leave the second.
    AddFinding(t, 12, QStringLiteral("00002"), QStringLiteral("F2"));
    AddFinding(t, 5, QStringLiteral("00002"), QStringLiteral("K1"));
    auto w = open();
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    g->setCurrentRow(2);
    // The answer has to be queued before the delete, which asks for confirmation while it runs.
    t.ui.queueAnswer(Answer::Yes);
    ASSERT_EQ(g->deleteSelectedRows().value(), 1);
    EXPECT_EQ(numbers(g), QStringList({QStringLiteral("00001"), QStringLiteral("00003")}));
    // Only the candidate's examination findings go, and the total check is marked.
    EXPECT_EQ(Findings(t), QStringList{QStringLiteral("5|00002|K1")});
    EXPECT_EQ(TotalCheckDate(t), QStringLiteral("11.11.1981"));
    w->pressKey(QStringLiteral("Einfügen"));
    ASSERT_EQ(g->editState(), GridModel::EditState::Adding);
    // Two rows are left after the delete, at model rows 0 and 1, so the new one is at model row 2.
    ASSERT_TRUE(g->model().setCellValue(2, column(g, "X93GEB"), QStringLiteral("2004")));
    ASSERT_TRUE(g->commitPendingRow().ok());
    // The new number is 00004. Counting the two remaining rows and adding one would give 00003,
    // which is still taken, and the freed 00002 is not used again. Nothing follows the colon
    // because no memo was typed.
    EXPECT_EQ(Candidates(t), QStringList({QStringLiteral("00001:m00001"), QStringLiteral("00003:m00003"),
                                          QStringLiteral("00004:")}));
}

TEST_F(VocationalWindowTest, AHeaderSortKeepsTheFilter)
{
    AddCandidate(t, {QStringLiteral("00001"), QStringLiteral("2006"), QStringLiteral("abc")});
    AddCandidate(t, {QStringLiteral("00002"), QStringLiteral("2004"), QStringLiteral("xyz")});
    AddCandidate(t, {QStringLiteral("00003"), QStringLiteral("2005"), QStringLiteral("abd")});
    auto w = open();
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    w->pressKey(QStringLiteral("Filter"));
    // The text ab fits the memos abc and abd but not xyz, which leaves candidates 00001 and 00003.
    g->setFilterText(QStringLiteral("X93MEMO"), QStringLiteral("ab"));
    ASSERT_TRUE(g->applyFilter().ok());
    ASSERT_EQ(g->rowCount(), 2);
    ASSERT_TRUE(g->sortByColumn(column(g, "X93GEB"), false).ok());
    // Sorted by X93GEB, 2005 comes before 2006, so 00003 leads. Had the sort dropped the filter,
    // 00002 with 2004 would stand first.
    EXPECT_EQ(numbers(g), QStringList({QStringLiteral("00003"), QStringLiteral("00001")}));
}

TEST_F(VocationalWindowTest, AFailedSaveIsShownAndTheRowStaysPending)
{
    auto w = open();
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    ASSERT_TRUE(g->model().setCellValue(0, column(g, "X93GEB"), QStringLiteral("2004")));
    // Set up only after the window is open and the value typed, so the insert of the new row is
    // the one write that the test sees fail.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz93"), QStringLiteral("INSERT"));
    t.ui.messages.clear();
    EXPECT_FALSE(g->commitPendingRow().ok());
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_FALSE(t.ui.messages.last().text.isEmpty());
    EXPECT_EQ(g->editState(), GridModel::EditState::Adding);
    // The typed value is still there for another try. This is the row that was model row 0 above,
    // as cellText counts from 1.
    EXPECT_EQ(g->cellText(1, QStringLiteral("X93GEB")), QStringLiteral("2004"));
}

// The demo college's candidates after a check run: each row in the colour
// of its worst finding, and the current row highlighted in it as the cursor
// moves, also while several rows are selected. With KVQ_SCREENSHOT_DIR set (a
// folder) the window is saved as a picture (docs/ keeps the one taken under
// Xvfb).
TEST_F(VocationalWindowTest, TheCurrentRowIsHighlightedInTheColourOfItsFindings)
{
    // The rows must be stored and checked before the window opens, since the colours come from the
    // counts that the check run writes.
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb, {QStringLiteral("Satz93")});
    surveys::abitur::checks::RunAbiturChecks(t.app, plausi::CheckRunMode::AllRecords);
    auto w = open();
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    ASSERT_EQ(g->rowCount(), 5);
    const QColor plain = platform::ui::colorFromWindows(kExaminationHighlight);
    // Windows colour numbers hold red in the lowest byte, so 255 is pure red.
    const QColor hard = platform::ui::colorFromWindows(255);
    struct Expected {
        int row;
        QColor highlight;
    };
    // 00001 and 00002 are sound; 00004 mixes leaving kind, subject class and
    // grade, 00005 was born too early.
    for (const Expected& e : {Expected{4, hard}, Expected{1, plain}, Expected{5, hard}, Expected{2, plain}}) {
        // The rows come in the order 4, 1, 5, 2, so the expected colour changes with every step. A
        // highlight left over from the row before would fail.
        g->setCurrentRow(e.row);
        EXPECT_EQ(w->highlightColour(), e.highlight) << e.row;
        // Ties the colour to the stored count: HFehler is other than zero exactly where the hard
        // colour is expected.
        EXPECT_EQ(g->cellValue(e.row, QStringLiteral("HFehler")).toInt() != 0, e.highlight == hard) << e.row;
    }
    // View rows 0 and 3 are grid rows 1 and 4, so one row without and one with a hard finding are
    // selected together.
    g->view()->selectRow(0);
    g->view()->selectionModel()->select(g->view()->model()->index(3, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_GT(g->selectedRows().size(), 1);
    // NoUpdate moves the current cell without touching the selection. View row 4 is grid row 5,
    // which is not selected itself, so the colour must follow the current row and not the selected
    // ones.
    g->view()->selectionModel()->setCurrentIndex(g->view()->model()->index(4, column(g, "X93SGL")),
                                                 QItemSelectionModel::NoUpdate);
    ASSERT_EQ(g->currentRow(), 5);
    ASSERT_GT(g->selectedRows().size(), 1);
    EXPECT_EQ(w->highlightColour(), hard);

    const QByteArray folder = qgetenv("KVQ_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        g->setCurrentRow(1);
        // Lets pending events such as layout and painting run before the picture is taken.
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("frmABIERBK.png"))));
    }
}

}  // namespace

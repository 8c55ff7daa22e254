/*
 * Tests the common base of the survey windows through a small window with a main and a child grid.
 * The fixture stores three records, sets the shell hooks and only then creates the window, which
 * takes its own copy of the shell and binds its grids while it is constructed. Tests press toolbar
 * keys by name and check how they act on the current grid, on a pending row, on the window's own
 * commands or on the shell. The last tests cover check runs, the reading of grids by name, and
 * values or rows that are refused.
 */
#include "surveys/common/ui/SurveyWindow.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "plausi/CheckRun.h"
#include "support/DatabaseFaults.h"
#include "support/InstalledSchool.h"
#include "surveys/common/ErrorColumn.h"
#include "surveys/common/ui/SurveyToolbar.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace surveys::common;
using namespace surveys::common::ui;
using platform::grid::GridModel;
using platform::grid::qt::DataGrid;
using testing_support::InstalledSchool;

namespace {

// A survey window of two grids over the class and origin rows.
class TestWindow : public SurveyWindow {
public:
    // Builds the window in the order the base needs: keys, grids, binding, then the column tables,
    // which refer to columns that binding brings in. The shell is taken by value and moved on, so
    // hooks that are set on the caller's shell afterwards do not reach this window.
    TestWindow(core::App& app, SurveyShell shell) : SurveyWindow(app, std::move(shell), QStringLiteral("frmTest"))
    {
        addSharedKeys();
        // Puts a key of this window's own beside the shared Sort key; it is the one that
        // windowCommand below claims.
        toolbar()->insertKey(QStringLiteral("Sort"), QStringLiteral("Eigen"));
        main = addGrid(QStringLiteral("Grid1"));
        child = addGrid(QStringLiteral("Grid2"));
        (void)main->bind(*app.db.SurveyDb,
                         QStringLiteral("SELECT K81SatzID, zSNR, K81JG, K81P, HFehler, MFehler, Hinweis FROM Satz81 "
                                        "WHERE zSNR = ? ORDER BY K81SatzID"),
                         {app.school.CurrentSchoolNumber});
        ColumnTable columnTable;
        columnTable.extraTwips = 480;
        columnTable.errorColumn = true;
        // These columns stay in the query although they are not shown: the key identifies the
        // record, and the three counts feed the error column.
        columnTable.hidden = {QStringLiteral("K81SatzID"), QStringLiteral("zSNR"), QStringLiteral("HFehler"),
                       QStringLiteral("MFehler"), QStringLiteral("Hinweis")};
        // The two flavours of column that the tests need: K81JG can be edited, while K81P is
        // centred and read-only.
        columnTable.columns = {{QStringLiteral("K81JG"), {QStringLiteral("Jg"), QString(), QString(), QStringLiteral("410")}, 660,
                         ColumnStyle::DropDown},
                        {QStringLiteral("K81P"), {QStringLiteral("P"), QString(), QString(), QStringLiteral("411")}, 450,
                         ColumnStyle::Text, Qt::AlignCenter, true}};
        setUpGrid(main, columnTable);
        (void)child->bind(*app.db.SurveyDb, QStringLiteral("SELECT K82Satz81ID, zSNR, K82SNR FROM Satz82 WHERE zSNR = ?"),
                          {app.school.CurrentSchoolNumber});
        ColumnTable childTable;
        childTable.columns = {{QStringLiteral("K82SNR"), {QStringLiteral("Schulnr."), QString(), QStringLiteral("609")}, 1100}};
        setUpGrid(child, childTable);
        // Starts on record 1, which is the starting point the tests on moving and on pending rows
        // count on.
        main->moveFirst();
    }
    using SurveyWindow::setCheckRun;
    using SurveyWindow::updateRecordStatus;

    // Notes each key that gets this far, handled or not, and returns true only for the window's
    // own. The list therefore shows which keys the base passed on and which it held back.
    bool windowCommand(const QString& key) override
    {
        reached.append(key);
        return key == u"Eigen";
    }

    // Kept as plain pointers to what addGrid returned, for direct use in the tests.
    DataGrid* main;
    DataGrid* child;
    QStringList reached;
};

class SurveyWindowTest : public ::testing::Test {
protected:
    // The records must exist before the window is created, as its constructor already reads them.
    // The hooks must be set before that too, because the window gets a copy of the shell.
    SurveyWindowTest()
    {
        // Record i gets the year i + 2 with a leading zero, so the three are 03, 04 and 05. Only
        // record 2 gets a hard finding.
        for (int i = 1; i <= 3; ++i)
            t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81JG, K81P, HFehler, MFehler, Hinweis) "
                                    "VALUES (?, '100001', ?, 'A', ?, 0, 0)"),
                     {i, QStringLiteral("0%1").arg(i + 2), i == 2 ? 1 : 0});
        // The lambda reads the member window when it is called, not when it is set, so it may be
        // assigned before the window exists.
        shell.closeSurveyForm = [this] {
            ++closed;
            window->unload();
        };
        shell.showForm = [this](const QString& form) { shown.append(form); };
        shell.printActiveForm = [this] { ++printed; };
        window = new TestWindow(t.app, shell);
    }
    // Runs before the members are destroyed, so the window goes while the application it refers to
    // is still there. If a test has already deleted it, the QPointer is null and the delete does
    // nothing.
    ~SurveyWindowTest() override { delete window.data(); }

    InstalledSchool t;
    SurveyShell shell;
    int closed = 0;
    int printed = 0;
    QStringList shown;
    QPointer<TestWindow> window;
};

TEST_F(SurveyWindowTest, TheGridFollowsItsColumnTableAndTheErrorColumnShowsTheFindings)
{
    DataGrid* g = window->main;
    const GridModel& m = g->model();
    EXPECT_EQ(m.column(m.columnIndex(QStringLiteral("K81JG"))).caption, QStringLiteral("Jg\n\n\n410"));
    EXPECT_FALSE(m.column(m.columnIndex(QStringLiteral("K81SatzID"))).visible);
    EXPECT_FALSE(m.column(m.columnIndex(QStringLiteral("HFehler"))).visible);
    EXPECT_TRUE(m.column(m.columnIndex(QStringLiteral("K81P"))).readOnly);
    // The query does not return this column; it is added to the model because the column table
    // asks for it.
    const int error = m.columnIndex(QString::fromUtf16(kErrorColumn));
    ASSERT_GE(error, 0);
    EXPECT_TRUE(m.column(error).visible);
    EXPECT_TRUE(m.column(error).readOnly);
    EXPECT_EQ(m.column(error).caption, QStringLiteral("Fehler"));
    // Row 2 has a hard finding: picture 3 and red; row 1 none.
    EXPECT_EQ(m.data(m.index(1, error), GridModel::PictureRole).toInt(), kPictureHard);
    // The index counts from 0, so model row 1 is record 2. Its red fills the error cell, while the
    // K81JG cell of the same row keeps the ordinary shade checked below.
    EXPECT_EQ(m.data(m.index(1, error), Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(m.data(m.index(0, error), GridModel::PictureRole).toInt(), 0);
    // Alternate rows.
    const int jg = m.columnIndex(QStringLiteral("K81JG"));
    EXPECT_EQ(m.data(m.index(1, jg), Qt::BackgroundRole).value<QColor>(), QColor(216, 228, 248));
    // Rows with an even index have no background of their own, so shading starts with the second
    // row.
    EXPECT_FALSE(m.data(m.index(0, jg), Qt::BackgroundRole).isValid());
    EXPECT_EQ(g->model().pictures.size(), 6);
}

TEST_F(SurveyWindowTest, MoveKeysAndTheNewRow)
{
    DataGrid* g = window->main;
    window->pressKey(QStringLiteral("LetzterSatz"));
    EXPECT_EQ(g->currentRow(), 3);
    EXPECT_EQ(window->statusLabel()->text(), QStringLiteral("Satz 3 von 3"));
    // At the last record the key stays put; it neither wraps round to the first nor opens a new
    // row.
    window->pressKey(QStringLiteral("Weiter"));
    EXPECT_EQ(g->currentRow(), 3);
    window->pressKey(QStringLiteral("Zurück"));
    EXPECT_EQ(g->currentRow(), 2);
    window->pressKey(QStringLiteral("ErsterSatz"));
    EXPECT_EQ(g->currentRow(), 1);

    window->pressKey(QStringLiteral("Abbrechen"));  // nothing pending: nothing happens
    EXPECT_EQ(g->currentRow(), 1);
    window->pressKey(QStringLiteral("Einfügen"));
    EXPECT_EQ(g->editState(), GridModel::EditState::Adding);
    // Cancelling drops the new row without storing it. The grid then stands on the last record, 3,
    // and not on record 1 where it was before the key.
    window->pressKey(QStringLiteral("Abbrechen"));
    EXPECT_EQ(g->editState(), GridModel::EditState::None);
    EXPECT_EQ(g->rowCount(), 3);
    EXPECT_EQ(g->currentRow(), 3);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz81"), QStringLiteral("100001")), 3);

    // A key the base does not know goes to windowCommand, while drucken ends in the shell's print
    // hook.
    window->pressKey(QStringLiteral("Eigen"));
    EXPECT_EQ(window->reached.last(), QStringLiteral("Eigen"));
    window->pressKey(QStringLiteral("drucken"));
    EXPECT_EQ(printed, 1);
}

TEST_F(SurveyWindowTest, APendingChildRowClaimsEveryKeyButExit)
{
    // Leaves the new row open in the second grid while the main grid has nothing pending, so the
    // keys must look at both.
    ASSERT_TRUE(window->child->beginNewRow().ok());
    // Empties the list so that it speaks only for the two keys that follow.
    window->reached.clear();
    window->pressKey(QStringLiteral("LetzterSatz"));
    window->pressKey(QStringLiteral("Eigen"));
    // Neither key got through: the main grid did not move, and the window's own command was not
    // even offered.
    EXPECT_EQ(window->main->currentRow(), 1);
    EXPECT_TRUE(window->reached.isEmpty());

    // Exit is still answered, but it asks first. With No the window stays open and the
    // half-entered row is kept.
    t.ui.queueAnswer(platform::ui::Answer::No);
    window->pressKey(QStringLiteral("Exit"));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Wollen Sie den Beleg verlassen, ohne den Datensatz zu speichern"));
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(window->child->editState(), GridModel::EditState::Adding);
}

TEST_F(SurveyWindowTest, ExitAsksOnlyForAnUnsavedRowAndLeavesThroughTheShell)
{
    // A new row that was not typed into is enough to bring up the question.
    window->pressKey(QStringLiteral("Einfügen"));
    t.ui.queueAnswer(platform::ui::Answer::Yes);
    window->pressKey(QStringLiteral("Exit"));
    EXPECT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(closed, 1);
    // Leaving leads back to this form, which the shell is asked to show besides closing the
    // window.
    EXPECT_EQ(shown, QStringList{QStringLiteral("frmGesamtDaten")});
    // Yes means leave without saving: the count is still 3, so the new row was given up.
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz81"), QStringLiteral("100001")), 3);
    EXPECT_EQ(t.app.forms.find(QStringLiteral("frmTest")), nullptr);
}

// A command shows or hides a window's toolbar key or button by its name;
// an unknown name changes nothing.
TEST_F(SurveyWindowTest, ControlsAreShownAndHiddenByName)
{
    auto* button = new QPushButton(QStringLiteral("Vorschau"), window);
    // The object name, not the caption, is what setControlVisible searches for, so it has to be
    // set even though both read the same here.
    button->setObjectName(QStringLiteral("Vorschau"));
    window->setControlVisible(QStringLiteral("Einfügen"), false);
    window->setControlVisible(QStringLiteral("Vorschau"), false);
    // Fits neither a key nor a button and must pass without effect; the checks below show that
    // another key is untouched.
    window->setControlVisible(QStringLiteral("Unbekannt"), false);
    EXPECT_FALSE(window->toolbar()->isKeyVisible(QStringLiteral("Einfügen")));
    EXPECT_TRUE(window->toolbar()->isKeyVisible(QStringLiteral("Abbrechen")));
    EXPECT_TRUE(button->isHidden());
    window->setControlVisible(QStringLiteral("Einfügen"), true);
    EXPECT_TRUE(window->toolbar()->isKeyVisible(QStringLiteral("Einfügen")));
}

// An import changes a grid through the window: a column hidden, captions,
// and the grid bound to other rows or its own read again, on row 1.
TEST_F(SurveyWindowTest, AnImportChangesAGridThroughTheWindow)
{
    DataGrid* g = window->grid(QStringLiteral("Grid1"));
    const int rows = g->rowCount();
    ASSERT_GE(rows, 2);
    // Changes only how the column is shown; it stays in the model, where the next line still finds
    // it by name.
    window->setGridColumnVisible(QStringLiteral("Grid1"), QStringLiteral("K81P"), false);
    EXPECT_FALSE(g->model().column(g->model().columnIndex(QStringLiteral("K81P"))).visible);
    window->setGridColumnCaption(QStringLiteral("Grid1"), QStringLiteral("K81JG"), QStringLiteral("Stufe"));
    EXPECT_EQ(g->model().column(g->model().columnIndex(QStringLiteral("K81JG"))).caption, QStringLiteral("Stufe"));
    window->setGridCaption(QStringLiteral("Grid1"), QStringLiteral("Klassen"));
    EXPECT_EQ(g->Caption(), QStringLiteral("Klassen"));

    // Leaves row 1 first, so that the check after binding shows a real change of position.
    g->setCurrentRow(2);
    window->bindGrid(QStringLiteral("Grid1"),
                     QStringLiteral("SELECT K81SatzID, zSNR, K81JG, K81P, HFehler, MFehler, Hinweis FROM Satz81 "
                                    "WHERE zSNR = ? AND K81JG = '05'"),
                     {t.app.school.CurrentSchoolNumber});
    // Only record 3 has the year 05. The old position, row 2, no longer exists in the new list, so
    // the grid has to go to row 1.
    EXPECT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->currentRow(), 1);
    window->setGridColumnVisible(QStringLiteral("GridX"), QStringLiteral("K81P"), true);  // no such grid: nothing
}

// A window of boxes without a grid still prints and leaves by its toolbar.
TEST_F(SurveyWindowTest, AWindowWithoutAGridPrintsAndLeavesByItsKeys)
{
    class BoxWindow : public SurveyWindow {
    public:
        BoxWindow(core::App& app, SurveyShell shell) : SurveyWindow(app, std::move(shell), QStringLiteral("frmBoxes"))
        {
            addSharedKeys();
        }
    };
    // A copy with its own close hook left empty. The other hooks still capture the fixture, so
    // printing here raises the same counter.
    SurveyShell own = shell;
    own.closeSurveyForm = {};  // the window unloads itself
    QPointer<BoxWindow> boxes = new BoxWindow(t.app, own);
    // The window is known to the application as soon as it is constructed, without being shown.
    ASSERT_NE(t.app.forms.find(QStringLiteral("frmBoxes")), nullptr);
    boxes->pressKey(QStringLiteral("ErsterSatz"));  // no grid to move: nothing happens
    boxes->pressKey(QStringLiteral("drucken"));
    EXPECT_EQ(printed, 1);
    boxes->pressKey(QStringLiteral("Exit"));
    // With no close hook to call, Exit still takes the window off the list of open forms and asks
    // for the next form as usual.
    EXPECT_EQ(t.app.forms.find(QStringLiteral("frmBoxes")), nullptr);
    EXPECT_EQ(shown, QStringList{QStringLiteral("frmGesamtDaten")});
    // Without a grid there can be no unsaved row, so no question was asked.
    EXPECT_TRUE(t.ui.messages.isEmpty());
    // The QPointer covers both cases: it is null if the window has gone already, and otherwise the
    // window is freed here.
    delete boxes.data();
}

TEST_F(SurveyWindowTest, FilterKeysSwitchTheRowAndItsLabel)
{
    DataGrid* g = window->main;
    EXPECT_EQ(window->filterLabel()->text(), QStringLiteral("Filterleiste aus"));
    window->pressKey(QStringLiteral("Filter"));
    EXPECT_TRUE(g->filterRowVisible());
    EXPECT_EQ(window->filterLabel()->text(), QStringLiteral("Filterleiste ein"));
    // Turns on selection lists in the filter row; the mode is held by the window and by the grid,
    // and both are checked.
    window->pressKey(QStringLiteral("FilterMitCombo"));
    EXPECT_TRUE(window->comboFilterMode());
    EXPECT_TRUE(g->filterListsOn());
    g->setFilterText(QStringLiteral("K81JG"), QStringLiteral("04"));
    ASSERT_TRUE(g->applyFilter().ok());
    // Only record 2 has the year 04.
    EXPECT_EQ(g->rowCount(), 1);
    window->pressKey(QStringLiteral("Filter"));
    EXPECT_FALSE(g->filterRowVisible());
    EXPECT_EQ(g->rowCount(), 1);  // hiding the row keeps the filter

    // Undoes everything at once: the row, the list mode, the filter text and the filter itself, so
    // that all three records are back and the position is record 1.
    window->pressKey(QStringLiteral("FilterAus"));
    EXPECT_FALSE(g->filterRowVisible());
    EXPECT_FALSE(window->comboFilterMode());
    EXPECT_EQ(window->filterLabel()->text(), QStringLiteral("Filterleiste aus"));
    EXPECT_EQ(g->filterText(QStringLiteral("K81JG")), QString());
    EXPECT_EQ(g->rowCount(), 3);
    EXPECT_EQ(window->statusLabel()->text(), QStringLiteral("Satz 1 von 3"));
}

TEST_F(SurveyWindowTest, EntryHelpsOpenTheChosenAddressThroughTheDesktop)
{
    // The queue answers the question that the key brings up. Cancel must open nothing; Yes below
    // opens exactly one address.
    t.ui.queueAnswer(platform::ui::Answer::Cancel);
    window->pressKey(QStringLiteral("Eintragungshilfen"));
    EXPECT_TRUE(t.openedDocuments.isEmpty());
    t.ui.queueAnswer(platform::ui::Answer::Yes);
    window->pressKey(QStringLiteral("Eintragungshilfen"));
    ASSERT_EQ(t.openedDocuments.size(), 1);
    // Compares only the start, as the rest of the address depends on the help that was chosen.
    EXPECT_TRUE(t.openedDocuments.first().startsWith(t.app.settings.EntryHelpServer));
}

TEST_F(SurveyWindowTest, TheWholeFormButtonFollowsTheStoredWholeFormFindings)
{
    // Nothing is stored under this id yet, so the button stays hidden.
    window->updateWholeFormButton(QStringLiteral("KLD-Gesamtfehler"));
    EXPECT_FALSE(window->wholeFormButtonShown());
    t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) "
                           "VALUES ('100001', 8, 'KLD-Gesamtfehler', 'BC1', '2')"));
    window->updateWholeFormButton(QStringLiteral("KLD-Gesamtfehler"));
    EXPECT_TRUE(window->wholeFormButtonShown());
    // A finding with ART 2 gives the same colour number that FindingsRowColour returns when the
    // worst finding is of the must class.
    EXPECT_EQ(window->wholeFormButtonColour(), 33023u);
    // Another school's findings do not count.
    t.admin(QStringLiteral("DELETE FROM PlausiTabelle"));
    // The old row is deleted first, so the only finding left belongs to school 100002 while 100001
    // is logged in. Had the school been ignored, the button would show again.
    t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) "
                           "VALUES ('100002', 8, 'KLD-Gesamtfehler', 'BC1', '1')"));
    window->updateWholeFormButton(QStringLiteral("KLD-Gesamtfehler"));
    EXPECT_FALSE(window->wholeFormButtonShown());
}

// The smallest record a check run can work on: just the key under which findings are filed.
struct ClassRow {
    QString key;
};

// Records its finding without looking at the record, so the run always has something to report.
bool XX1(plausi::CheckRun<ClassRow>& run, const ClassRow&)
{
    run.record(QStringLiteral("XX1"));
    return false;
}

// A check on the whole form gets no record, only the run.
bool XX9(plausi::CheckRun<ClassRow>& run)
{
    run.record(QStringLiteral("XX9"));
    return false;
}

TEST_F(SurveyWindowTest, TheCheckCommandsReachTheWindowsRunWhichWritesTheCurrentRecord)
{
    plausi::CheckRunDefinition<ClassRow> def;
    def.beleg = 8;
    // Findings of the whole-form checks are filed under this id; the button appears at the end of
    // the test because of one.
    def.wholeFormId = QStringLiteral("KLD-Gesamtfehler");
    // Builds the list from the row the grid stands on and ignores the mode. On row 3 the year 05
    // gives the key 05A.
    def.loadRecords = [this](core::App&, plausi::CheckRunMode) {
        const int row = window->main->currentRow();
        return QVector<ClassRow>{{window->main->cellText(row, QStringLiteral("K81JG")) + u'A'}};
    };
    def.recordKey = [](const ClassRow& r) { return r.key; };
    def.recordChecks = {{"XX1", XX1}};
    def.wholeFormChecks = {{"XX9", XX9}};
    // Captures def by reference, so the run may only be started while this test is still
    // executing. The window itself lives on until the fixture is destroyed.
    window->setCheckRun(
        [&def](core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView* view) {
            plausi::RunChecks(app, def, mode, view);
        },
        QStringLiteral("Satz81"), QStringLiteral("K81SatzID"));

    // Moves off the first record, so that writing to record 3 and not to record 1 shows that the
    // current row was used.
    window->main->setCurrentRow(3);
    // Goes through the list of open forms instead of using the window directly, which is how a
    // command from outside reaches it.
    SurveyForm* form = FindSurveyForm(t.app.forms, QStringLiteral("frmTest"));
    ASSERT_EQ(form, window.data());
    form->runFormCheck(plausi::CheckRunMode::CurrentRecord);
    // XX1 has no catalogue row: its finding counts as none of the three classes,
    // so the counts are written as zero, with the check date.
    EXPECT_FALSE(t.surveyValue(QStringLiteral("SELECT geprüft FROM Satz81 WHERE K81SatzID = 3")).isNull());
    EXPECT_TRUE(t.surveyValue(QStringLiteral("SELECT geprüft FROM Satz81 WHERE K81SatzID = 1")).isNull());
    // Writing the counts must not throw the user back to the first row.
    EXPECT_EQ(window->main->currentRow(), 3);

    // In this mode the whole-form check XX9 has recorded its finding, and the button follows
    // without a separate call.
    form->runFormCheck(plausi::CheckRunMode::AllRecords);
    EXPECT_TRUE(window->wholeFormButtonShown());
}

TEST_F(SurveyWindowTest, TheCheckDataReadTheWindowsGridsByName)
{
    FormsSurveyWindows windows(t.app.forms);
    const auto* reader = windows.window(QStringLiteral("frmTest"));
    ASSERT_NE(reader, nullptr);
    const auto* grid = reader->grid(QStringLiteral("Grid1"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->recordCount(), 3);
    // Rows count from 1 here, so row 2 is the record with the year 04.
    EXPECT_EQ(grid->cellText(2, QStringLiteral("K81JG")), QStringLiteral("04"));
    // Deleting the window takes it off the list of open forms. The reader and grid pointers from
    // above must not be used after this; the fixture's QPointer turns null, so its destructor is
    // still fine.
    delete window.data();
    EXPECT_FALSE(windows.isOpen(QStringLiteral("frmTest")));
}

TEST_F(SurveyWindowTest, ARefusedValueLeavesTheStoredRowAsItWas)
{
    // The validator gets the value by reference and returns whether to accept it. Passing on the
    // false of refuse rejects XX and marks the entry in one step.
    window->main->validateCell = [this](int, const QString& column, QVariant& value) {
        if (column == u"K81JG" && value.toString() == u"XX")
            return window->refusals().refuse(EntryMessage(QStringLiteral("Falscher Jahrgang.")));
        return true;
    };
    GridModel& m = window->main->model();
    EXPECT_FALSE(m.setCellValue(0, m.columnIndex(QStringLiteral("K81JG")), QStringLiteral("XX")));
    EXPECT_TRUE(t.app.forms.GridInputRejected);
    // The grid did not even start editing: a value refused at this point leaves no pending row
    // behind.
    EXPECT_EQ(window->main->editState(), GridModel::EditState::None);
    EXPECT_EQ(window->main->cellText(1, QStringLiteral("K81JG")), QStringLiteral("03"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K81JG FROM Satz81 WHERE K81SatzID = 1")).toString(),
              QStringLiteral("03"));
}

// "Sortieren" stores the pending row before it reads the list again; a row
// that cannot be stored stays pending with what was typed, not read away.
TEST_F(SurveyWindowTest, SortKeepsARowThatCannotBeStored)
{
    GridModel& m = window->main->model();
    // Model row 1 is record 2. The value goes from 04 to 09 and stays pending, since nothing
    // commits it here.
    ASSERT_TRUE(m.setCellValue(1, m.columnIndex(QStringLiteral("K81JG")), QStringLiteral("09")));
    // UPDATE is the statement to block, because the pending row already exists in the table.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz81"), QStringLiteral("UPDATE"));
    window->pressKey(QStringLiteral("Sort"));
    // Lifts the fault before the checks, so that a failing check cannot leave it in place for the
    // second press of the key.
    testing_support::LetWritesSucceed(t.app.paths.SurveyDbPath);

    EXPECT_EQ(window->main->editState(), GridModel::EditState::Editing);
    // The grid shows the typed 09 while the table still holds 04. Reading the list again at this
    // point would have replaced the entry with the old value.
    EXPECT_EQ(window->main->cellText(2, QStringLiteral("K81JG")), QStringLiteral("09"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K81JG FROM Satz81 WHERE K81SatzID = 2")).toString(),
              QStringLiteral("04"));

    // Once the row can be stored, the same key stores it and sorts.
    window->pressKey(QStringLiteral("Sort"));
    EXPECT_EQ(window->main->editState(), GridModel::EditState::None);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K81JG FROM Satz81 WHERE K81SatzID = 2")).toString(),
              QStringLiteral("09"));
}

}  // namespace

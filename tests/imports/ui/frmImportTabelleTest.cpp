/*
 * Runs the import table window against an installed demo school with faked message boxes and shell
 * windows, and checks what a user would see and what ends up in the database. The fixture stages
 * pupils in SIM, and open() puts the table kind and source into the shared import context before
 * it builds the window, because the window picks its table from there. The tests then drive the
 * grid through filter texts, sorts, deletions and edits and compare row order by key column.
 * Answers to questions have to be queued before the action that asks. Grid rows count from 1,
 * while model indexes count from 0, so both numberings appear side by side.
 */
#include "imports/ui/frmImportTabelle.h"

#include "../ImportTestFiles.h"

#include "core/App.h"
#include "core/EvaluationProgram.h"
#include "imports/ImportContext.h"
#include "imports/ImportTable.h"
#include "imports/StagingLoaders.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/grid/qt/FilterHeader.h"
#include "shell/DataImportMenus.h"
#include "shell/MainMenuTree.h"
#include "shell/MenuModel.h"
#include "support/FakeShellWindows.h"
#include "support/FakeSurveyForm.h"
#include "support/InstalledSchool.h"
#include "surveys/common/ui/SurveyToolbar.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Qt::StringLiterals;
using imports::ui::frmImportTabelle;
using platform::grid::qt::DataGrid;
using platform::ui::Answer;
using testing_support::FakeShellWindows;
using testing_support::FakeSurveyForm;
using testing_support::InstalledSchool;

// Reports that no evaluation program is running, so that the take-over through the shell context
// does not depend on what runs on the test machine.
class NoEvaluation : public core::EvaluationProgramCheck {
public:
    bool IsEvaluationProgramRunning() override { return false; }
};

QByteArray sample(const char* name)
{
    return imports_testing::SampleImportFile(QLatin1String(name));
}

// A demo primary school after the sample pupil import, with two further
// staged pupils added out of order (running numbers 10 and 4, the second
// without class).
class frmImportTabelleTest : public ::testing::Test {
protected:
    // Uses EXPECT rather than ASSERT because the fatal macros return from the function, which a
    // constructor does not allow. A failed import therefore does not stop the test by itself; the
    // row checks that follow would fail as well.
    frmImportTabelleTest()
    {
        t.app.school.SchoolForm = u"G "_s;
        t.app.school.IsGeneralSchool = true;
        t.app.paths.SchemaIniPath = t.path(u"KVQPC32/schema.ini"_s);
        // The file has to be queued before the import starts, since the fake UI hands it over in
        // place of a file dialog.
        t.ui.queueFile(t.writeFile(u"export/SIM.TXT"_s, sample("SIM.TXT")));
        EXPECT_EQ(imports::ImportPupilFile(t.app, false), imports::LoadOutcome::Loaded);
        // The staged pupils now read 1, 2, 3, 10, 4 in table order. The default sort compares
        // LfdNr as text and gives 1, 10, 2, 3, 4, so the two orders can be told apart in the
        // tests.
        t.admin(u"INSERT INTO SIM (SatzNr, LfdNr, Status, Klasse, AktJahrgang, Geschlecht, zugezogen) "
                u"VALUES (4, '10', 2, '6c', '06', '5', True)"_s);
        t.admin(u"INSERT INTO SIM (SatzNr, LfdNr, Status, AktJahrgang, Geschlecht) VALUES (5, '4', 2, '05', '3')"_s);
        // Pupil 3 gets an empty text as class while pupil 4 has Null there. The filter cases rely
        // on this difference: ='' finds 3 but not 4.
        t.admin(u"UPDATE SIM SET Klasse = '' WHERE LfdNr = '3'"_s);
        // open() constructs the window directly and not through the shell, so its name is entered
        // as loaded by hand. The take-over test later expects the same name among the unloaded
        // windows.
        windows.loaded.append(u"frmImportTabelle"_s);
    }

    // The caller owns the window. Its callbacks capture the fixture, so the window must not
    // outlive the test body; a local variable in each test ensures that.
    std::unique_ptr<frmImportTabelle> open(int kind, int source = 2)
    {
        // Set before the constructor runs, which decides on the table by this kind. The value
        // stays in the context afterwards, and a reload looks at it again, as the test with kind 9
        // shows.
        imports::ImportContextOf(t.app).ImportTableKind = kind;
        imports::ImportContextOf(t.app).ImportSource = source;
        imports::ui::ImportTableShell s;
        s.takeOver = [this] { (void)shell::TakeOverImportedRows(ctx); };
        s.close = [this] { shell::CloseImportTable(ctx); };
        return std::make_unique<frmImportTabelle>(t.app, s);
    }
    // Lists one column from top to bottom as the grid shows it, so a comparison checks both which
    // rows are left and their order. Null and empty text both compare equal to QString() here.
    static QStringList column(DataGrid* g, const QString& name)
    {
        QStringList out;
        // cellText counts rows from 1, so the last row is rowCount() itself.
        for (int r = 1; r <= g->rowCount(); ++r)
            out.append(g->cellText(r, name));
        return out;
    }
    static QStringList numbers(frmImportTabelle& w) { return column(w.grdImport(), u"LfdNr"_s); }
    // Filter texts by column, applied as the filter row applies them.
    static platform::Status filter(DataGrid* g, std::initializer_list<std::pair<const char16_t*, const char*>> texts)
    {
        // Without this, texts from an earlier call would stay in other columns and narrow the
        // result further. The new texts take effect together in the one applyFilter call.
        g->clearFilters();
        for (const auto& [name, text] : texts)
            g->setFilterText(QString::fromUtf16(name), QString::fromUtf8(text));
        return g->applyFilter();
    }

    // Members are built in the order of declaration: windows needs t.app, and ctx needs the app,
    // the menu, the windows and the evaluation check. ctx therefore has to stay last.
    InstalledSchool t;
    shell::MenuModel menu{shell::MainMenuTree()};
    FakeShellWindows windows{t.app};
    NoEvaluation evaluation;
    shell::ShellContext ctx{t.app, menu, windows, evaluation, {}};
};

TEST_F(frmImportTabelleTest, OpensOnTheStagingTableInTableOrderWithItsColumnLayout)
{
    auto w = open(0);
    DataGrid* g = w->grdImport();
    EXPECT_EQ(w->windowTitle(), u"Interne Importtabelle"_s);
    EXPECT_EQ(g->Caption(), u"SIM"_s);
    EXPECT_EQ(numbers(*w), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"10"_s, u"4"_s}));
    EXPECT_EQ(w->lblFilter()->text(), u"Filterleiste aus"_s);
    EXPECT_FALSE(g->filterRowVisible());
    EXPECT_FALSE(w->roCoolbar1()->isKeyVisible(u"Info"_s));
    EXPECT_EQ(w->roCoolbar1()->action(u"Sort"_s)->toolTip(), u"Standardsortierung"_s);
    EXPECT_EQ(w->Command2()->text(), u"Ü&bernehmen"_s);
    // Stops the test here if no callback is set, because the next lines call it.
    ASSERT_TRUE(g->filterTip);
    EXPECT_EQ(g->filterTip(3).title, u"Auto-Filter"_s);
    EXPECT_EQ(g->filterTip(3).text,
              u"Klicken Sie hier um einen Filter zu setzen.\r\n\r\nBeispiel:\r\na*\t\t (alle Einträge, die mit 'a' "
              u"beginnen)\r\n> 100\t\t (alle Einträge, mit dem Wert größer 100)\r\nNOT LIKE a*\t (alle Einträge, "
              u"die nicht mit 'a' beginnen)"_s);

    const platform::grid::GridModel& m = g->model();
    EXPECT_EQ(m.column(0).caption, u"Satz"_s);
    EXPECT_EQ(m.column(0).widthTwips, 650);
    // Fixed widths for a few pupil columns, hidden ones included: a hidden column still gets its
    // caption and width.
    const struct {
        const char16_t* field;
        int twips;
        bool visible;
    } columns[] = {{u"Klasse", 1000, true},
                   {u"Verkehrssprache", 1701, true},
                   {u"Grundschulempfehlung", 2268, true},
                   {u"KoopKlasse", 1134, false},
                   {u"Aussiedler", 1134, false}};
    // The table's first field is Adressmerkmal: captioned "Satz" and hidden.
    EXPECT_EQ(m.column(0).name, u"Adressmerkmal"_s);
    EXPECT_TRUE(g->view()->isColumnHidden(0));
    for (const auto& c : columns) {
        const int i = m.columnIndex(QString::fromUtf16(c.field));
        // Rules out both an unknown field, which would be a negative index, and column 0, whose
        // caption and width differ from those of the other columns.
        ASSERT_GE(i, 1) << QString::fromUtf16(c.field).toStdString();
        EXPECT_EQ(m.column(i).caption, QString::fromUtf16(c.field));
        EXPECT_EQ(m.column(i).widthTwips, c.twips) << QString::fromUtf16(c.field).toStdString();
        EXPECT_EQ(!g->view()->isColumnHidden(i), c.visible) << QString::fromUtf16(c.field).toStdString();
    }
}

// Every kind: its table, caption and first column; the examination rows too
// come in table order until a sort orders them.
TEST_F(frmImportTabelleTest, ColumnLayoutPerKind)
{
    // One row or more per table, because the loop insists on a filled grid. The two ABI rows go in
    // as 10 and then 9, so that table order and sorted order differ.
    t.admin(u"INSERT INTO UVD (SatzNr, Klasse, Fach, Lehrer, WoStd) VALUES (1, '05a', 'D', 'MUE', '4')"_s);
    t.admin(u"INSERT INTO ABI (IDNR, Abiturnote) VALUES ('10', '2,1')"_s);
    t.admin(u"INSERT INTO ABI (IDNR, Abiturnote) VALUES ('9', '1,8')"_s);
    t.admin(u"INSERT INTO ADRESSEN (Adressmerkmal, PLZ, Ort) VALUES ('B', '40210', 'Düsseldorf')"_s);
    const struct {
        int kind;
        const char16_t* caption;
        const char16_t* hidden;  // a hidden field of the table, or nullptr
        const char16_t* shown;
    } kinds[] = {{1, u"UVD", nullptr, u"Fach"},
                 {2, u"ABI", nullptr, u"Abiturnote"},
                 {4, u"ADRESSEN", u"Adressmerkmal", u"Strasse"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        auto w = open(k.kind);
        DataGrid* g = w->grdImport();
        EXPECT_EQ(g->Caption(), QString::fromUtf16(k.caption));
        EXPECT_EQ(std::as_const(g->model()).column(0).caption, u"Satz"_s);
        EXPECT_EQ(std::as_const(g->model()).column(0).widthTwips, 650);
        ASSERT_GT(g->rowCount(), 0);
        const int shown = g->model().columnIndex(QString::fromUtf16(k.shown));
        EXPECT_FALSE(g->view()->isColumnHidden(shown));
        // Compares with the width function itself, so this only checks that the grid applies it
        // for each kind. The actual numbers are pinned for pupil columns in the test above.
        EXPECT_EQ(g->model().column(shown).widthTwips, imports::ImportColumnWidthTwips(QString::fromUtf16(k.shown)));
        if (k.hidden) {
            EXPECT_TRUE(g->view()->isColumnHidden(g->model().columnIndex(QString::fromUtf16(k.hidden))));
        }
        if (k.kind == 2) {
            // The order of insertion. After the sort 9 comes before 10, which an ascending text
            // comparison of IDNR would not give, since "10" is less than "9" as text.
            EXPECT_EQ(column(g, u"IDNR"_s), (QStringList{u"10"_s, u"9"_s}));
            w->ButtonClick(u"Sort"_s);
            EXPECT_EQ(column(g, u"IDNR"_s), (QStringList{u"9"_s, u"10"_s}));
        }
    }
}

// Entries of the filter row over pupil, teaching and examination columns,
// and the rows they leave (in the default order of the kind).
TEST_F(frmImportTabelleTest, FilterEntriesAndTheRowsTheyLeave)
{
    t.admin(u"INSERT INTO UVD (SatzNr, Klasse, Fach, Lehrer, WoStd) VALUES (1, '05a', 'D', 'MUE', '4')"_s);
    t.admin(u"INSERT INTO UVD (SatzNr, Klasse, Fach, Lehrer, WoStd) VALUES (2, '05b', 'M', 'SCH', '5')"_s);
    // The missing teacher shows that Null fails a negated pattern too: NOT LIKE M* drops MUE and
    // this row and leaves only SCH.
    t.admin(u"INSERT INTO UVD (SatzNr, Klasse, Fach, Lehrer, WoStd) VALUES (3, '06a', 'MU', NULL, '2')"_s);
    t.admin(u"INSERT INTO ABI (IDNR, Abiturnote, Schwerstbeh) VALUES ('10', '2,1', True)"_s);
    t.admin(u"INSERT INTO ABI (IDNR, Abiturnote, Schwerstbeh) VALUES ('9', '1,8', False)"_s);
    struct Case {
        int kind;
        // The list only refers to its elements. They live as long as the cases array because Case
        // is a plain aggregate; with a constructor taking the list, they would be gone before the
        // loop reads them.
        std::initializer_list<std::pair<const char16_t*, const char*>> texts;
        const char16_t* key;  // the column whose values are listed
        QStringList rows;     // empty with refused: the rows before stay
        bool refused = false;
    };
    // A bare text matches the beginning of a text column: M finds M and MU, and 1 finds IDNR 10,
    // whereas =M finds M alone. Comparisons leave out Null, so <> 5a yields 10 and 3 but not pupil
    // 4. In yes/no columns only the lower-case "ja" stands for True; "Ja" and "JA" list the False
    // rows. A number column refuses text such as "zwei", and also the '' that a text column
    // accepts.
    const Case cases[] = {
        // The example: 5a in Klasse and >= 2 in SatzNr.
        {0, {{u"Klasse", "5a"}, {u"SatzNr", ">= 2"}}, u"LfdNr", {u"2"_s}},
        {0, {{u"Klasse", "5a"}}, u"LfdNr", {u"1"_s, u"2"_s}},
        {0, {{u"Klasse", "5a%"}}, u"LfdNr", {u"1"_s, u"2"_s}},
        {0, {{u"Klasse", "5*"}}, u"LfdNr", {u"1"_s, u"2"_s}},
        {0, {{u"Klasse", "=5a"}}, u"LfdNr", {u"1"_s, u"2"_s}},
        {0, {{u"Klasse", "=5"}}, u"LfdNr", {}},
        {0, {{u"Klasse", "<> 5a"}}, u"LfdNr", {u"10"_s, u"3"_s}},
        {0, {{u"Klasse", "''"}}, u"LfdNr", {u"1"_s, u"10"_s, u"2"_s, u"3"_s}},  // any value
        {0, {{u"Klasse", "=''"}}, u"LfdNr", {u"3"_s}},  // the empty text, not the Null of row 4
        {0, {{u"Klasse", "<>"}}, u"LfdNr", {u"3"_s}},   // an operator alone: the same
        {0, {{u"zugezogen", "ja"}}, u"LfdNr", {u"10"_s}},
        {0, {{u"zugezogen", "Ja"}}, u"LfdNr", {u"1"_s, u"2"_s, u"3"_s, u"4"_s}},
        {0, {{u"Status", "> 2"}}, u"LfdNr", {u"3"_s}},
        {0, {{u"Status", "zwei"}}, u"LfdNr", {}, true},
        {0, {{u"Status", "''"}}, u"LfdNr", {}, true},
        {1, {{u"Fach", "M"}}, u"Fach", {u"M"_s, u"MU"_s}},
        {1, {{u"Fach", "=M"}}, u"Fach", {u"M"_s}},
        {1, {{u"Lehrer", "NOT LIKE M*"}}, u"Lehrer", {u"SCH"_s}},
        {1, {{u"SatzNr", "NOT IN (1, 3)"}}, u"Klasse", {u"05b"_s}},
        {2, {{u"IDNR", "1"}}, u"IDNR", {u"10"_s}},
        {2, {{u"Schwerstbeh", "ja"}}, u"IDNR", {u"10"_s}},
        {2, {{u"Schwerstbeh", "JA"}}, u"IDNR", {u"9"_s}},
    };
    for (const Case& c : cases) {
        QString trace = QString::number(c.kind);
        for (const auto& [name, text] : c.texts)
            trace += u' ' + QString::fromUtf16(name) + u": " + QString::fromUtf8(text);
        SCOPED_TRACE(trace.toStdString());
        // A new window for each case, so no filter or sort carries over. The staged rows are
        // shared by all cases and are not changed by filtering.
        auto w = open(c.kind);
        DataGrid* g = w->grdImport();
        // Taken before the filter is set, as a refused filter must leave exactly these rows in
        // this order.
        const QStringList before = column(g, QString::fromUtf16(c.key));
        // Messages pile up in the fake UI across cases, and both branches below count them.
        t.ui.messages.clear();
        const platform::Status applied = filter(g, c.texts);
        if (c.refused) {
            EXPECT_FALSE(applied.ok());
            ASSERT_EQ(t.ui.messages.size(), 1);
            EXPECT_TRUE(t.ui.messages.first().text.startsWith(u"Fehler beim Setzen des Filters!\r\n3464 - "_s));
            EXPECT_EQ(t.ui.messages.first().title, u"Filterausdruck falsch"_s);
            EXPECT_EQ(column(g, QString::fromUtf16(c.key)), before);
            // A refused case has no expected rows of its own, so its empty list must not reach the
            // comparison at the end.
            continue;
        }
        EXPECT_TRUE(applied.ok());
        EXPECT_TRUE(t.ui.messages.isEmpty());
        EXPECT_EQ(column(g, QString::fromUtf16(c.key)), c.rows);
    }
}

// "Standardsortierung" drops the filter and keeps its texts; header clicks
// sort one column ascending, then descending, keeping the filter; "Filter
// ausschalten" empties the texts and shows the table order, the row kept.
TEST_F(frmImportTabelleTest, SortHeaderClicksAndFilterOff)
{
    auto w = open(0);
    DataGrid* g = w->grdImport();
    const int klasse = g->model().columnIndex(u"Klasse"_s);
    const int lfdNr = g->model().columnIndex(u"LfdNr"_s);

    w->ButtonClick(u"Filter"_s);
    EXPECT_TRUE(g->filterRowVisible());
    EXPECT_EQ(w->lblFilter()->text(), u"Filterleiste ein"_s);
    ASSERT_TRUE(filter(g, {{u"Geschlecht", "3"}}).ok());
    // Geschlecht 3 leaves pupils 1, 3 and 4. Their classes are 5a, empty and Null, which the next
    // sort puts in order.
    EXPECT_EQ(numbers(*w), (QStringList{u"1"_s, u"3"_s, u"4"_s}));

    ASSERT_TRUE(g->sortByColumn(klasse, true).ok());  // Ctrl adds nothing here
    // Pupil 3 with the empty class and pupil 4 with Null both read as empty here and come before
    // 5a.
    EXPECT_EQ(column(g, u"Klasse"_s), (QStringList{QString(), QString(), u"5a"_s}));
    // The mark is 1 for ascending, 2 for descending and 0 for a column that is not sorted by.
    EXPECT_EQ(g->header()->sortMark(klasse), 1);
    // The first click on another column starts ascending and takes the mark away from Klasse; the
    // second one reverses the order to 4, 3, 1.
    ASSERT_TRUE(g->sortByColumn(lfdNr, false).ok());
    EXPECT_EQ(g->header()->sortMark(klasse), 0);
    ASSERT_TRUE(g->sortByColumn(lfdNr, false).ok());
    EXPECT_EQ(numbers(*w), (QStringList{u"4"_s, u"3"_s, u"1"_s}));
    EXPECT_EQ(g->header()->sortMark(lfdNr), 2);
    EXPECT_EQ(w->searchColumn(), lfdNr);

    // Hiding the filter row keeps the rows filtered.
    w->ButtonClick(u"Filter"_s);
    EXPECT_FALSE(g->filterRowVisible());
    EXPECT_EQ(w->lblFilter()->text(), u"Filterleiste aus"_s);
    EXPECT_EQ(numbers(*w), (QStringList{u"4"_s, u"3"_s, u"1"_s}));

    w->ButtonClick(u"Sort"_s);
    // All five pupils are back although the filter text 3 is still in place: a text counts only
    // once it is applied. 10 stands before 2 because LfdNr sorts as text.
    EXPECT_EQ(numbers(*w), (QStringList{u"1"_s, u"10"_s, u"2"_s, u"3"_s, u"4"_s}));
    EXPECT_EQ(g->filterText(u"Geschlecht"_s), u"3"_s);
    EXPECT_EQ(g->header()->sortMark(lfdNr), 0);
    EXPECT_EQ(g->currentRow(), 1);

    // What is kept is the position, not the pupil. Row 3 is pupil 2 in the default order and pupil
    // 3 once the table order is back.
    g->setCurrentRow(3);
    w->ButtonClick(u"FilterAus"_s);
    EXPECT_EQ(numbers(*w), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"10"_s, u"4"_s}));
    EXPECT_EQ(g->filterText(u"Geschlecht"_s), QString());
    EXPECT_EQ(g->currentRow(), 3);
    EXPECT_EQ(w->lblFilter()->text(), u"Filterleiste aus"_s);
}

// Esc in the filter row before any filter was applied puts back empty
// texts; a record-file reading while the window is open (kind 9) makes its
// reloads show the rejected lines.
TEST_F(frmImportTabelleTest, EscBeforeAnyFilterAndTheRejectedLinesOfARecordFile)
{
    auto w = open(0);
    DataGrid* g = w->grdImport();
    w->ButtonClick(u"Filter"_s);
    // Only typed, not applied, so all five rows are still listed after the Esc.
    g->setFilterText(u"Klasse"_s, u"5a"_s);
    t.ui.queueAnswer(Answer::Yes);
    EXPECT_TRUE(g->cancelFilterEdit());
    EXPECT_EQ(g->filterText(u"Klasse"_s), QString());
    EXPECT_EQ(numbers(*w).size(), 5);

    // Entered in reverse, so that the sorted order of satz and the table order give different
    // lists below.
    t.admin(u"INSERT INTO Protokoll (satz, Grund) VALUES ('2 zweite Zeile', 'falsche Satzart')"_s);
    t.admin(u"INSERT INTO Protokoll (satz, Grund) VALUES ('1 erste Zeile', 'falsche Satzart')"_s);
    // Changed underneath the open window. The grid switches to the Protokoll rows only with the
    // next reload, which the Sort button triggers.
    imports::ImportContextOf(t.app).ImportTableKind = 9;
    w->ButtonClick(u"Sort"_s);
    EXPECT_EQ(column(g, u"satz"_s), (QStringList{u"1 erste Zeile"_s, u"2 zweite Zeile"_s}));
    w->ButtonClick(u"FilterAus"_s);
    EXPECT_EQ(column(g, u"satz"_s), (QStringList{u"2 zweite Zeile"_s, u"1 erste Zeile"_s}));
}

// Deleting asks first, for one row or for the selection; No deletes nothing.
// A value the staging column cannot hold is refused and the row keeps its own.
TEST_F(frmImportTabelleTest, DeletionAsksAndARefusedValueKeepsTheStoredOne)
{
    auto w = open(0);
    DataGrid* g = w->grdImport();
    // Row 2 in table order is pupil 2. With nothing further selected, the question is about this
    // one row.
    g->setCurrentRow(2);
    t.ui.queueAnswer(Answer::No);
    EXPECT_EQ(g->deleteSelectedRows().value(), 0);
    EXPECT_EQ(t.ui.lastMessage().text, u"Satz löschen?"_s);
    EXPECT_EQ(t.ui.lastMessage().title, u"Satz löschen"_s);
    EXPECT_EQ(t.adminCount(u"SELECT * FROM SIM"_s), 5);

    t.ui.queueAnswer(Answer::Yes);
    EXPECT_EQ(g->deleteSelectedRows().value(), 1);
    EXPECT_EQ(t.adminCount(u"SELECT * FROM SIM WHERE LfdNr = '2'"_s), 0);

    QItemSelectionModel* selection = g->view()->selectionModel();
    // Cleared first, so that exactly the two rows picked next are counted in the question.
    selection->clearSelection();
    // Model rows 0 and 2 of the remaining 1, 3, 10, 4 are pupils 1 and 10, which leaves 3 and 4.
    // One selected cell is enough to count its row.
    selection->select(g->model().index(0, 1), QItemSelectionModel::Select);
    selection->select(g->model().index(2, 1), QItemSelectionModel::Select);
    t.ui.queueAnswer(Answer::No);
    EXPECT_EQ(g->deleteSelectedRows().value(), 0);
    EXPECT_EQ(t.ui.lastMessage().text,
              u"Achtung!\r\nEs sind 2 Sätze selektiert.\r\n\r\nAlle selektierten Sätze löschen?"_s);
    EXPECT_EQ(t.ui.lastMessage().title, u"Sätze löschen"_s);
    t.ui.queueAnswer(Answer::Yes);
    EXPECT_EQ(g->deleteSelectedRows().value(), 2);
    EXPECT_EQ(numbers(*w), (QStringList{u"3"_s, u"4"_s}));

    // A letter in the number column Status.
    const int status = g->model().columnIndex(u"Status"_s);
    t.ui.messages.clear();
    // Model row 0 is now pupil 3, whose Status is 8. The value is refused at once with a message
    // naming the column, so the commit afterwards has nothing to store and still succeeds.
    EXPECT_FALSE(g->model().setData(g->model().index(0, status), u"x"_s, Qt::EditRole));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.lastMessage().text.contains(u"\"Status\""_s));
    EXPECT_TRUE(g->commitPendingRow().ok());
    EXPECT_EQ(t.adminCount(u"SELECT * FROM SIM WHERE LfdNr = '3' AND Status = 8"_s), 1);

    // A value that fits is stored straight into the staging table.
    EXPECT_TRUE(g->model().setData(g->model().index(0, status), u"2"_s, Qt::EditRole));
    EXPECT_TRUE(g->commitPendingRow().ok());
    EXPECT_EQ(t.adminCount(u"SELECT * FROM SIM WHERE LfdNr = '3' AND Status = 2"_s), 1);

    // The arrow down from the last row starts a new row, stored in the table.
    g->setCurrentRow(g->rowCount());
    platform::grid::qt::GridKey down{Qt::Key_Down, {}, Qt::NoModifier, false, 0};
    // Tests that a handler is set before calling it; its result says whether the key was handled.
    ASSERT_TRUE(g->keyDown && g->keyDown(down));
    EXPECT_EQ(g->editState(), platform::grid::GridModel::EditState::Adding);
    const int lfdNr = g->model().columnIndex(u"LfdNr"_s);
    // As a model row counted from 0, rowCount() lies one past the last stored row, which is where
    // the new row is edited.
    EXPECT_TRUE(g->model().setData(g->model().index(g->rowCount(), lfdNr), u"11"_s, Qt::EditRole));
    EXPECT_TRUE(g->commitPendingRow().ok());
    EXPECT_EQ(t.adminCount(u"SELECT * FROM SIM WHERE LfdNr = '11'"_s), 1);
}

// "Übernehmen" stores the pending edit, closes the window, builds the class
// records from the staged pupils and reads the open class window again.
TEST_F(frmImportTabelleTest, TakingOverClosesTheWindowBuildsTheClassesAndRefreshesTheClassWindow)
{
    // Stands in for the open class window and logs what is called on it. Its name must also be
    // listed as loaded, so that the shell finds it open.
    FakeSurveyForm classes(t.app.forms, u"frmKLD323"_s);
    windows.loaded.append(u"frmKLD323"_s);
    auto w = open(0, 2);
    w->show();
    DataGrid* g = w->grdImport();
    // A pending correction: pupil 4 goes into class 5a.
    ASSERT_TRUE(g->model().setData(g->model().index(4, g->model().columnIndex(u"Klasse"_s)), u"5a"_s, Qt::EditRole));
    t.ui.messages.clear();

    w->Command2()->click();

    EXPECT_EQ(t.adminCount(u"SELECT * FROM SIM WHERE LfdNr = '4' AND Klasse = '5a'"_s), 1);
    EXPECT_TRUE(w->isHidden());
    EXPECT_EQ(windows.unloaded, QStringList{u"frmImportTabelle"_s});
    // Records for the current school only, as Satz81 is keyed by the school number as well.
    EXPECT_GT(t.surveyCount(u"Satz81"_s, t.app.school.CurrentSchoolNumber), 0);
    // The staged 5a and 6c are looked up as 05A and 06C. Pupils 1, 2 and 4 share 5a but must give
    // a single record, so the count is 1 and not 3.
    for (const char16_t* klasse : {u"05A", u"06C"})
        EXPECT_EQ(t.surveyValue(u"SELECT Count(*) FROM Satz81 WHERE zSNR = ? AND K81KLAK = ?"_s,
                                {t.app.school.CurrentSchoolNumber, QString::fromUtf16(klasse)})
                      .toInt(),
                  1)
            << QString::fromUtf16(klasse).toStdString();
    EXPECT_TRUE(t.ui.messages.isEmpty()) << t.ui.lastMessage().text.toStdString();
    // The whole sequence is compared, so an additional, missing or reordered refresh fails: the
    // three grids first, then the window, then the row put back to 1.
    EXPECT_EQ(classes.log.join(u','), u"refresh Grid1,refresh Grid2,refresh Grid3,window refreshed,row Grid1 1"_s);
    EXPECT_FALSE(t.ui.busyCursor);
}

// The picture for the documentation, taken only when asked for (under a
// real display): KVQ_SCREENSHOT_DIR names the folder.
TEST_F(frmImportTabelleTest, Screenshot)
{
    const QString folder = qEnvironmentVariable("KVQ_SCREENSHOT_DIR");
    // An unset and an empty variable both skip the test, so a normal run writes no file.
    if (folder.isEmpty())
        GTEST_SKIP() << "KVQ_SCREENSHOT_DIR not set";
    auto w = open(0);
    w->ButtonClick(u"Filter"_s);
    DataGrid* g = w->grdImport();
    g->setFilterText(u"AktJahrgang"_s, u"05"_s);
    ASSERT_TRUE(g->applyFilter().ok());
    w->resize(1100, 420);
    w->show();
    // Brings the Wohnort column into view, which may lie beyond the width set above.
    g->view()->scrollTo(g->model().index(0, g->model().columnIndex(u"Wohnort"_s)));
    // Showing, resizing and scrolling post further events while they are handled, so several
    // rounds are run before the window is grabbed.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(w->grab().save(QDir(folder).filePath(u"frmImportTabelle.png"_s)));
}

}  // namespace

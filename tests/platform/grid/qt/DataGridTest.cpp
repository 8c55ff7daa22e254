#include "../GridDb.h"

#include "platform/db/Recordset.h"
#include "platform/files/Files.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/grid/qt/FilterHeader.h"
#include "platform/ui/ScriptedMessageService.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QSettings>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QTableView>

#include <QScrollBar>

#include <functional>

#include <gtest/gtest.h>

using namespace platform::grid;
using namespace platform::grid::qt;
using platform::ui::Answer;

namespace {

void sendKey(QWidget* to, int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(to, &release);
}

void clickHeader(FilterHeader* header, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2.0, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, header->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, modifiers);
    QApplication::sendEvent(header->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, header->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, modifiers);
    QApplication::sendEvent(header->viewport(), &release);
}

class DataGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // As a window sets it up: the school's rows, a findings column, the
        // filtered query keeps the school's condition.
        grid.resize(900, 400);
        grid.show();
        ASSERT_TRUE(grid.bind(*db.db, kBase + u" WHERE zSNR = ? ORDER BY ID", {kSchool}).ok());
        grid.addUnboundColumn(QStringLiteral("Fehler"));
        grid.setColumnFilter(QStringLiteral("Fehler"), FilterKind::Findings, {},
                             {QStringLiteral("HFehler"), QStringLiteral("MFehler"), QStringLiteral("Hinweis")});
        grid.setColumnSort(QStringLiteral("Fehler"), false);
        grid.filterSettings.compose = [this](const FilterClause& clause) {
            if (clause.isEmpty())
                return GridQuery{kBase + u" WHERE zSNR = ?", {kSchool}};
            return GridQuery{kBase + u" WHERE (" + clause.sql + u") AND zSNR = ?", clause.params + QVariantList{kSchool}};
        };
    }

    int col(const char* name) { return grid.model().columnIndex(QString::fromUtf8(name)); }
    QLineEdit* openEditor(int row, const char* column)
    {
        const QModelIndex index = grid.model().index(row - 1, col(column));
        grid.view()->setCurrentIndex(index);
        grid.view()->edit(index);
        for (QObject* child : grid.view()->viewport()->children())
            if (auto* e = qobject_cast<QLineEdit*>(child); e && !e->isHidden())
                return e;
        return nullptr;
    }
    QString shownIds()
    {
        QStringList ids;
        for (int r = 1; r <= grid.rowCount(); ++r)
            ids.append(grid.cellText(r, QStringLiteral("ID")));
        return ids.join(u',');
    }
    QString stored(const char* statement) { return db.db->scalar(QString::fromUtf8(statement)).value().toString(); }
    void typeFilter(const char* column, const char* text)
    {
        grid.setFilterText(QString::fromUtf8(column), QString::fromUtf8(text));
        sendKey(grid.header()->filterEdit(col(column)), Qt::Key_Return);
    }

    const QString kBase = QStringLiteral("SELECT * FROM Klassen");
    const QString kSchool = QStringLiteral("123456");
    testing_support::GridDb db;
    platform::ui::ScriptedMessageService ui;
    DataGrid grid{ui};
};

TEST_F(DataGridTest, EditsACellAndStoresItWhenTheRowIsLeft)
{
    QList<int> rowChanges;
    QObject::connect(&grid, &DataGrid::currentRowChanged, [&](int row) { rowChanges.append(row); });
    QLineEdit* editor = openEditor(1, "K81S");
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("26"));
    sendKey(editor, Qt::Key_Tab);
    EXPECT_FALSE(grid.isEditorOpen());
    EXPECT_EQ(grid.editState(), GridModel::EditState::Editing);
    EXPECT_EQ(grid.cellValue(1, QStringLiteral("K81S")).toString(), QStringLiteral("26"));
    EXPECT_EQ(stored("SELECT K81S FROM Klassen WHERE ID = 1"), QStringLiteral("25"));

    grid.setCurrentRow(3);
    EXPECT_EQ(grid.currentRow(), 3);
    EXPECT_EQ(grid.editState(), GridModel::EditState::None);
    EXPECT_EQ(stored("SELECT K81S FROM Klassen WHERE ID = 1"), QStringLiteral("26"));
    EXPECT_EQ(rowChanges, (QList<int>{3}));
}

// A window's key handler that takes or drops the open cell itself: the
// editor goes, and the focus stays with the grid for the next key.
TEST_F(DataGridTest, AnEditorClosedByTheWindowLeavesTheFocusWithTheGrid)
{
    grid.activateWindow();
    QApplication::processEvents();
    // The first takes the typed value, the second drops it.
    const struct {
        const char* how;
        std::function<void()> close;
        const char* typed;
        const char* storedValue;
    } cases[] = {
        {"commitPendingRow", [this] { ASSERT_TRUE(grid.commitPendingRow().ok()); }, "26", "26"},
        {"cancelCellEdit", [this] { grid.cancelCellEdit(); }, "27", "26"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        QPointer<QLineEdit> editor = openEditor(1, "K81S");
        ASSERT_TRUE(editor);
        editor->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), editor.data());
        editor->setText(QString::fromUtf8(c.typed));
        c.close();
        EXPECT_FALSE(grid.isEditorOpen());
        EXPECT_TRUE(!editor || !editor->isVisible()) << "the editor stays on screen";
        EXPECT_EQ(QApplication::focusWidget(), grid.view()) << "the focus went to the closed editor";
        EXPECT_EQ(stored("SELECT K81S FROM Klassen WHERE ID = 1"), QString::fromUtf8(c.storedValue));
    }
}

TEST_F(DataGridTest, ARefusedValueKeepsTheEditorOpenAndTheCellCurrent)
{
    grid.validateCell = [this](int, const QString& column, QVariant& value) {
        if (column != u"K81P")
            return true;
        const QString v = value.toString();
        if (v.size() == 1 && v.at(0) >= u'A' && v.at(0) <= u'Z')
            return true;
        ui.show({QStringLiteral("Falsche Parallelität, bitte nur Werte A bis Z eingeben"),
                 QStringLiteral("Falsche Parallelität"), platform::ui::Icon::Critical});
        return false;
    };
    // Typed characters become capitals, in the editor only.
    grid.keyDown = [](GridKey& key) {
        if (key.inEditor)
            key.text = key.text.toUpper();
        return false;
    };
    QLineEdit* editor = openEditor(2, "K81P");
    ASSERT_NE(editor, nullptr);
    editor->clear();
    sendKey(editor, Qt::Key_1, QStringLiteral("1"));
    sendKey(editor, Qt::Key_Tab);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(grid.isEditorOpen());
    EXPECT_EQ(grid.currentColumn(), col("K81P"));

    grid.setCurrentRow(4);  // refused again, without a second message
    EXPECT_EQ(grid.currentRow(), 2);
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(grid.editState(), GridModel::EditState::None);

    editor->clear();
    sendKey(editor, Qt::Key_D, QStringLiteral("d"));
    EXPECT_EQ(editor->text(), QStringLiteral("D"));
    sendKey(editor, Qt::Key_Tab);
    EXPECT_EQ(grid.currentColumn(), col("K81S"));
    ASSERT_TRUE(grid.commitPendingRow().ok());
    EXPECT_EQ(stored("SELECT K81P FROM Klassen WHERE ID = 2"), QStringLiteral("D"));
    EXPECT_EQ(ui.messages.size(), 1);
}

// Text in a number cell is no number of its column: the grid says so once,
// keeps the editor and stores nothing, and Esc gives the count back. A
// window that answers such an entry its own way takes the error, and the
// grid says nothing.
TEST_F(DataGridTest, TextInANumberCellIsRefusedWithOneMessageUnlessTheWindowTakesIt)
{
    QLineEdit* editor = openEditor(1, "K81S");
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("ABC"));
    sendKey(editor, Qt::Key_Tab);
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("Bitte nur numerische Werte eingeben."));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Eingabefehler"));
    EXPECT_TRUE(grid.isEditorOpen());
    sendKey(editor, Qt::Key_Tab);  // the same entry: no second message
    EXPECT_EQ(ui.messages.size(), 1);
    int withdrawn = 0;
    QObject::connect(&grid, &DataGrid::refusedEntryWithdrawn, [&] { ++withdrawn; });
    grid.cancelCellEdit();
    EXPECT_EQ(withdrawn, 1);
    EXPECT_EQ(grid.cellText(1, QStringLiteral("K81S")), QStringLiteral("25"));
    EXPECT_EQ(grid.editState(), GridModel::EditState::None);
    EXPECT_EQ(stored("SELECT K81S FROM Klassen WHERE ID = 1"), QStringLiteral("25"));

    QObject::connect(&grid, &DataGrid::dataError, &grid, [this](int, int, const platform::Error&) {
        grid.takeDataError();
        ui.show({QStringLiteral("Bitte eine Schülerzahl eingeben."), {}, platform::ui::Icon::Critical});
    });
    editor = openEditor(1, "K81S");
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("x"));
    sendKey(editor, Qt::Key_Tab);
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("Bitte eine Schülerzahl eingeben."));
    grid.cancelCellEdit();
}

TEST_F(DataGridTest, ANewRowIsAbandonedOrStoredAndACopyGetsItsOwnKey)
{
    QList<std::pair<int, bool>> stores;
    QObject::connect(&grid, &DataGrid::rowStored, [&](int row, bool wasNew) { stores.append({row, wasNew}); });
    ASSERT_TRUE(grid.beginNewRow().ok());
    EXPECT_EQ(grid.currentRow(), 6);
    EXPECT_EQ(grid.editState(), GridModel::EditState::Adding);
    ASSERT_TRUE(grid.model().setCellValue(5, col("K81JG"), QStringLiteral("07")));
    grid.abandonNewRow();
    EXPECT_EQ(grid.model().rowCount(), 5);
    EXPECT_EQ(stored("SELECT Count(*) FROM Klassen"), QStringLiteral("6"));
    EXPECT_TRUE(stores.isEmpty());

    grid.setCurrentRow(3);
    ASSERT_TRUE(grid.copyCurrentRowToNew().ok());
    ASSERT_TRUE(grid.commitPendingRow().ok());
    ASSERT_EQ(stores.size(), 1);
    EXPECT_EQ(stores.first(), std::make_pair(6, true));
    EXPECT_EQ(grid.cellValue(6, QStringLiteral("ID")).toInt(), 7);
    EXPECT_EQ(db.idsWhere(QStringLiteral("K81P = 'AA' AND zSNR = '123456'")), QStringLiteral("3,7"));
}

// The row header marks a row in edit ("\u270E") and a new row ("*"); the
// columns stay where they are while it does, also in a larger font.
TEST_F(DataGridTest, TheColumnsStayInPlaceWhileARowIsInEdit)
{
    const auto columnX = [&] {
        QApplication::processEvents();
        const QTableView* view = grid.view();
        return view->viewport()->mapTo(&grid, QPoint(view->columnViewportPosition(col("K81S")), 0)).x();
    };
    for (const int points : {0, 16}) {
        SCOPED_TRACE(points);
        if (points > 0) {
            QFont larger = grid.font();
            larger.setPointSize(points);
            grid.setFont(larger);
        }
        const int resting = columnX();
        ASSERT_TRUE(grid.model().setCellValue(1, col("K81S"), QStringLiteral("27")));
        ASSERT_EQ(grid.editState(), GridModel::EditState::Editing);
        EXPECT_EQ(columnX(), resting) << "a row in edit";
        grid.model().cancelPendingRow();
        ASSERT_TRUE(grid.beginNewRow().ok());
        ASSERT_EQ(grid.editState(), GridModel::EditState::Adding);
        EXPECT_EQ(columnX(), resting) << "a new row";
        grid.abandonNewRow();
        EXPECT_EQ(columnX(), resting) << "after the new row";
    }
}

TEST_F(DataGridTest, DeletesTheSelectedRowsAfterTheCallersQuestion)
{
    grid.beforeDelete = [this](int row, int count) {
        return ui.askYesNo(row == 0 ? u"Es sind " + QString::number(count) + u" Datensätze selektiert."
                                    : QStringLiteral("Datensatz löschen?"));
    };
    QList<int> deleted;
    QObject::connect(&grid, &DataGrid::afterDelete, [&](int n) { deleted.append(n); });
    grid.view()->selectRow(0);
    grid.view()->selectionModel()->select(grid.model().index(2, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(grid.selectedRows(), (QVector<int>{1, 3}));

    ui.queueAnswer(Answer::No);
    auto none = grid.deleteSelectedRows();
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(none.value(), 0);
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("Es sind 2 Datensätze selektiert."));
    EXPECT_EQ(grid.rowCount(), 5);

    ui.queueAnswer(Answer::Yes);
    auto two = grid.deleteSelectedRows();
    ASSERT_TRUE(two.ok());
    EXPECT_EQ(two.value(), 2);
    EXPECT_EQ(deleted, (QList<int>{2}));
    EXPECT_EQ(shownIds(), QStringLiteral("2,4,5"));
    EXPECT_EQ(db.idsWhere(QStringLiteral("True")), QStringLiteral("2,4,5,6"));
}

TEST_F(DataGridTest, FiltersThroughTheFilterRow)
{
    grid.setFilterRowVisible(true);
    typeFilter("K81JG", "05");
    EXPECT_EQ(shownIds(), QStringLiteral("1,2"));
    EXPECT_TRUE(grid.header()->isFiltered(col("K81JG")));
    EXPECT_TRUE(ui.messages.isEmpty());

    typeFilter("Fehler", "fehler");
    EXPECT_EQ(shownIds(), QStringLiteral("2"));

    // A wrong word in the findings column: message, rows unchanged.
    typeFilter("Fehler", "x");
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Falsche Operation"));
    EXPECT_EQ(shownIds(), QStringLiteral("2"));

    // A number column with a word: the hint, never the database's error.
    grid.setFilterText(QStringLiteral("Fehler"), {});
    typeFilter("K81S", "> zwanzig");
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Hinweis"));
    EXPECT_EQ(shownIds(), QStringLiteral("2"));

    // Esc asks; No keeps the typed text, Yes puts back the texts of the last application.
    grid.setFilterText(QStringLiteral("K81JG"), QStringLiteral("06"));
    ui.queueAnswer(Answer::No);
    sendKey(grid.header()->filterEdit(col("K81JG")), Qt::Key_Escape);
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("Filterbearbeitung wirklich abbrechen?"));
    EXPECT_EQ(grid.filterText(QStringLiteral("K81JG")), QStringLiteral("06"));
    ui.queueAnswer(Answer::Yes);
    sendKey(grid.header()->filterEdit(col("K81JG")), Qt::Key_Escape);
    EXPECT_EQ(grid.filterText(QStringLiteral("K81JG")), QStringLiteral("05"));
    EXPECT_EQ(grid.filterText(QStringLiteral("K81S")), QStringLiteral("> zwanzig"));
    EXPECT_EQ(shownIds(), QStringLiteral("2"));

    // A date cell refuses a text that is no date when it is left.
    grid.setFilterText(QStringLiteral("K81S"), {});
    typeFilter("geprüft", "gestern");
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("Ungültige Datumsangabe!"));
    EXPECT_EQ(shownIds(), QStringLiteral("2"));

    grid.clearFilters();
    ASSERT_TRUE(grid.applyFilter().ok());
    EXPECT_EQ(shownIds(), QStringLiteral("1,2,3,4,5"));
    EXPECT_FALSE(grid.header()->isFiltered(col("K81JG")));
    EXPECT_EQ(stored("SELECT Count(*) FROM Klassen"), QStringLiteral("6"));
}

// The filter row is the grid's own: a window's key handler that takes
// letters typed outside a cell editor leaves its typing alone; switched on,
// the row shows at once, with the rows placed below it.
TEST_F(DataGridTest, TheFilterRowShowsAtOnceAndTakesTypingWhateverTheWindowsKeyHandler)
{
    QApplication::processEvents();
    int lettersHandled = 0;
    grid.keyDown = [&lettersHandled](GridKey& key) {
        if (key.text.isEmpty() || !key.text.at(0).isPrint())
            return false;
        ++lettersHandled;
        return !key.inEditor;
    };
    grid.setFilterRowVisible(true);
    QApplication::processEvents();
    FilterHeader* header = grid.header();
    QLineEdit* edit = header->filterEdit(col("K81JG"));
    EXPECT_TRUE(edit->isVisible());
    EXPECT_GE(grid.view()->viewport()->y(), header->y() + edit->geometry().bottom());

    sendKey(edit, Qt::Key_0, QStringLiteral("0"));
    sendKey(edit, Qt::Key_5, QStringLiteral("5"));
    EXPECT_EQ(edit->text(), QStringLiteral("05"));
    sendKey(edit, Qt::Key_Return);
    EXPECT_EQ(shownIds(), QStringLiteral("1,2"));
    EXPECT_EQ(lettersHandled, 0);
}

// The cells of the filter row stay under their captions when the grid is
// scrolled sideways.
TEST_F(DataGridTest, FilterCellsFollowTheirColumnsWhenTheGridScrollsSideways)
{
    grid.setFilterRowVisible(true);
    for (int c = 0; c < grid.model().columnCount(); ++c)
        grid.view()->setColumnWidth(c, 300);
    QApplication::processEvents();
    FilterHeader* header = grid.header();
    const int column = col("Bemerkung");
    grid.view()->horizontalScrollBar()->setValue(grid.view()->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    ASSERT_GT(header->offset(), 0);
    QLineEdit* edit = header->filterEdit(column);
    const QPoint cell = edit->mapTo(header, QPoint(0, 0));
    const QPoint caption = header->viewport()->mapTo(header, QPoint(header->sectionViewportPosition(column), 0));
    EXPECT_EQ(cell.x(), caption.x());
}

// A released grid holds no recordset: meanwhile it shows its rows as they
// were, read-only, never an empty grid; its refresh opens the same
// statement again, an unbind forgets it.
TEST_F(DataGridTest, AReleasedGridKeepsShowingItsRowsAndReadsThemAgainOnRefresh)
{
    const QString statement = grid.model().statement();
    const QString before = shownIds();
    ASSERT_EQ(before, QStringLiteral("1,2,3,4,5"));
    grid.model().release();
    EXPECT_TRUE(grid.model().isReleased());
    EXPECT_EQ(grid.model().database(), nullptr);
    EXPECT_EQ(shownIds(), before);
    EXPECT_EQ(grid.cellText(5, QStringLiteral("K81P")), QStringLiteral("Ä"));
    EXPECT_EQ(grid.cellText(1, QStringLiteral("K81S")), QStringLiteral("25"));
    const int place = grid.model().columnIndex(QStringLiteral("K81P"));
    EXPECT_FALSE(grid.model().flags(grid.model().index(0, place)) & Qt::ItemIsEditable)
        << "a released row can be typed into";
    EXPECT_FALSE(grid.model().setData(grid.model().index(0, place), QStringLiteral("Z"), Qt::EditRole));
    EXPECT_EQ(grid.cellText(1, QStringLiteral("K81P")), QStringLiteral("A"));
    ASSERT_TRUE(db.db->execute(QStringLiteral("DELETE FROM Klassen WHERE ID = 5")).ok());

    ASSERT_TRUE(grid.refresh().ok());
    EXPECT_FALSE(grid.model().isReleased());
    EXPECT_EQ(grid.model().statement(), statement);
    EXPECT_EQ(shownIds(), QStringLiteral("1,2,3,4"));
    EXPECT_EQ(grid.currentRow(), 1);

    grid.model().release();
    grid.model().unbind();
    EXPECT_FALSE(grid.model().isReleased());
    ASSERT_TRUE(grid.refresh().ok());
    EXPECT_EQ(grid.rowCount(), 0);
}

TEST_F(DataGridTest, TheDefaultFilterKeepsTheWindowsConditionAndStartsFromItEachTime)
{
    // Without a composing window: the bound statement's own WHERE (with its
    // "?") and ORDER BY stand; the filter is added to it with AND.
    grid.filterSettings.compose = {};
    grid.setFilterRowVisible(true);
    typeFilter("K81JG", "05");
    EXPECT_EQ(shownIds(), QStringLiteral("1,2"));
    EXPECT_TRUE(ui.messages.isEmpty());
    // Another filter text replaces the first, it is not added to it.
    grid.setFilterText(QStringLiteral("K81JG"), {});
    typeFilter("K81S", ">= 25");
    EXPECT_EQ(shownIds(), QStringLiteral("1,4"));
    grid.clearFilters();
    ASSERT_TRUE(grid.applyFilter().ok());
    EXPECT_EQ(shownIds(), QStringLiteral("1,2,3,4,5"));
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(DataGridTest, SortsByHeaderClicksWithCtrlForSeveralColumns)
{
    clickHeader(grid.header(), col("K81S"));
    EXPECT_EQ(shownIds(), QStringLiteral("3,2,5,1,4"));
    clickHeader(grid.header(), col("K81JG"));
    EXPECT_EQ(grid.header()->sortMark(col("K81S")), 0);
    clickHeader(grid.header(), col("K81S"), Qt::ControlModifier);
    EXPECT_EQ(shownIds(), QStringLiteral("5,2,1,3,4"));
    clickHeader(grid.header(), col("K81S"), Qt::ControlModifier);
    EXPECT_EQ(shownIds(), QStringLiteral("5,1,2,3,4"));
    EXPECT_EQ(grid.header()->sortMark(col("K81JG")), 1);
    EXPECT_EQ(grid.header()->sortMark(col("K81S")), 2);
    EXPECT_EQ(grid.currentRow(), 1);

    // The findings column cannot be sorted: message, order unchanged.
    ASSERT_TRUE(grid.sortByColumn(col("Fehler"), true).ok());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("Nach dieser Spalte kann nicht sortiert werden"));
    EXPECT_EQ(shownIds(), QStringLiteral("5,1,2,3,4"));
    // A window may word the refusal its own way.
    grid.sortSettings.refusedMessage = platform::ui::Message{QStringLiteral("Nicht sortierbar."), {}, {}};
    ASSERT_TRUE(grid.sortByColumn(col("Fehler"), false).ok());
    EXPECT_EQ(ui.lastMessage().text, QStringLiteral("Nicht sortierbar."));
    EXPECT_EQ(shownIds(), QStringLiteral("5,1,2,3,4"));

    // A sort starts from the shown query: an active filter stays.
    grid.setFilterText(QStringLiteral("K81JG"), QStringLiteral("05"));
    ASSERT_TRUE(grid.applyFilter().ok());
    ASSERT_TRUE(grid.sortByColumn(col("K81S"), false).ok());
    EXPECT_EQ(shownIds(), QStringLiteral("2,1"));
}

// A window that loads its list anew in its own order (after copying a row,
// say) shows that order: no column keeps an arrow, and the next header
// click starts a sort of its own.
TEST_F(DataGridTest, ReloadInTheWindowsOrderTakesTheArrowsAway)
{
    clickHeader(grid.header(), col("K81S"));
    clickHeader(grid.header(), col("K81JG"), Qt::ControlModifier);
    ASSERT_EQ(grid.header()->sortMark(col("K81S")), 1);
    ASSERT_NE(shownIds(), QStringLiteral("1,2,3,4,5"));
    ASSERT_TRUE(grid.bind(*db.db, kBase + u" WHERE zSNR = ? ORDER BY ID", {kSchool}).ok());
    EXPECT_EQ(shownIds(), QStringLiteral("1,2,3,4,5"));
    for (const char* column : {"K81S", "K81JG"})
        EXPECT_EQ(grid.header()->sortMark(col(column)), 0) << column;
    clickHeader(grid.header(), col("K81S"));
    EXPECT_EQ(shownIds(), QStringLiteral("3,2,5,1,4"));
    EXPECT_EQ(grid.header()->sortMark(col("K81S")), 1);
    EXPECT_EQ(grid.header()->sortMark(col("K81JG")), 0);
}

TEST_F(DataGridTest, ExportsTheShownRowsAndColumns)
{
    for (const char* hidden : {"ID", "zSNR", "K81SBH", "geprüft", "HFehler", "MFehler", "Hinweis", "Fehler"})
        grid.setColumnVisible(QString::fromUtf8(hidden), false);
    grid.setFilterText(QStringLiteral("K81S"), QStringLiteral(">= 22"));
    ASSERT_TRUE(grid.applyFilter().ok());
    auto files = grid.exportShownRows(db.dir.path());
    ASSERT_TRUE(files.ok());
    const auto text = platform::files::readFile(files.value().text);
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(text.value(), QByteArray("05;A;25;abc;\r\n10;C;30;;\r\n;\xC4;22;O'Neill;\r\n"));
}

TEST_F(DataGridTest, ColumnsFooterCaptionTipsAndLayout)
{
    EXPECT_TRUE(grid.setColumnCaption(QStringLiteral("K81JG"), QStringLiteral("Jg")));
    EXPECT_FALSE(grid.setColumnCaption(QStringLiteral("Unbekannt"), QStringLiteral("x")));
    EXPECT_EQ(grid.model().headerData(col("K81JG"), Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Jg"));
    EXPECT_TRUE(grid.setColumnWidthTwips(QStringLiteral("K81JG"), 1440));
    EXPECT_EQ(grid.view()->columnWidth(col("K81JG")), grid.logicalDpiX());
    EXPECT_TRUE(grid.setColumnReadOnly(QStringLiteral("K81P"), true));
    EXPECT_FALSE(grid.model().flags(grid.model().index(0, col("K81P"))) & Qt::ItemIsEditable);
    grid.setColumnHelpId(QStringLiteral("K81S"), QStringLiteral("323000151"));
    grid.view()->setCurrentIndex(grid.model().index(0, col("K81S")));
    EXPECT_EQ(grid.helpId(), QStringLiteral("323000151"));

    grid.setFooterVisible(true);
    grid.setFooterText(QStringLiteral("K81S"), QStringLiteral("115"), QColor(0, 0, 255), Qt::AlignRight);
    EXPECT_EQ(grid.footerText(QStringLiteral("k81s")), QStringLiteral("115"));

    EXPECT_EQ(DataGrid::tipHtml({QStringLiteral("Info"), QStringLiteral("a<b\r\nc\td")}),
              QStringLiteral("<qt><b>Info</b><br>a&lt;b<br>c&nbsp;&nbsp;&nbsp;&nbsp;d</qt>"));

    // Widths and order survive in the settings.
    QSettings settings(db.dir.path() + QStringLiteral("/layout.ini"), QSettings::IniFormat);
    grid.header()->moveSection(grid.header()->visualIndex(col("K81S")), 0);
    grid.saveLayout(settings, QStringLiteral("Klassen"));
    DataGrid other{ui};
    ASSERT_TRUE(other.bind(*db.db, kBase).ok());
    other.restoreLayout(settings, QStringLiteral("Klassen"));
    EXPECT_EQ(other.view()->columnWidth(col("K81JG")), grid.view()->columnWidth(col("K81JG")));
    EXPECT_EQ(other.header()->logicalIndex(0), col("K81S"));
}

// The footer answers a tooltip per column under the mouse; a column
// without a tip shows none.
TEST_F(DataGridTest, TheFooterShowsTheTipOfTheColumnUnderTheMouse)
{
    grid.setFooterVisible(true);
    grid.footerTip = [this](int column) {
        if (column == col("K81S"))
            return TipText{QStringLiteral("Info"), QStringLiteral("Summe der Schüler insgesamt")};
        return TipText{};
    };
    auto* footer = grid.findChild<QWidget*>(QStringLiteral("footer"));
    ASSERT_NE(footer, nullptr);
    QApplication::processEvents();
    auto hover = [&](const char* column) {
        QHeaderView* h = grid.view()->horizontalHeader();
        const int offset = grid.view()->verticalHeader()->isVisible() ? grid.view()->verticalHeader()->width() : 0;
        const QPoint at(offset + h->sectionViewportPosition(col(column)) + h->sectionSize(col(column)) / 2,
                        footer->height() / 2);
        QHelpEvent e(QEvent::ToolTip, at, footer->mapToGlobal(at));
        QApplication::sendEvent(footer, &e);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // A shown tip fades out slowly: the column without one comes first.
    EXPECT_EQ(hover("K81JG"), QString());
    EXPECT_EQ(hover("K81S"), DataGrid::tipHtml({QStringLiteral("Info"), QStringLiteral("Summe der Schüler insgesamt")}));
}

// Every way into a cell editor asks first; a refusal leaves the cell as it is.
TEST_F(DataGridTest, ARefusedEditStartOpensNoEditor)
{
    QList<std::pair<int, int>> asked;
    bool refuse = true;
    grid.beforeEdit = [&](int row, int column) {
        asked.append({row, column});
        return !std::exchange(refuse, false);
    };
    EXPECT_EQ(openEditor(2, "K81S"), nullptr);
    EXPECT_FALSE(grid.isEditorOpen());
    EXPECT_EQ(grid.editState(), GridModel::EditState::None);
    QLineEdit* editor = openEditor(2, "K81S");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(asked, (QList<std::pair<int, int>>{{2, col("K81S")}, {2, col("K81S")}}));
}

// A window that refuses typing into a row (a row that takes no changes)
// says so once per attempt: further characters into the same cell are
// dropped silently; a key that types nothing, or another cell, starts a new
// attempt. Nothing typed reaches the row.
TEST_F(DataGridTest, RefusedTypingIsSaidOncePerAttempt)
{
    grid.keyDown = [this](GridKey& key) {
        if (key.text.isEmpty() || !key.text.at(0).isPrint() || grid.currentRow() != 2)
            return false;
        return grid.refuseTyping({QStringLiteral("Keine Änderungen möglich!"), QStringLiteral("Test"),
                                  platform::ui::Icon::Critical});
    };
    auto typeInto = [this](int row, const char* column, const QString& text) {
        grid.view()->setFocus();
        grid.view()->setCurrentIndex(grid.model().index(row - 1, col(column)));
        for (const QChar c : text)
            sendKey(grid.view(), static_cast<int>(c.toUpper().unicode()), QString(c));
    };
    struct Attempt {
        const char* what;
        std::function<void()> act;
        qsizetype messages;  // messages shown so far
    };
    const Attempt attempts[] = {
        {"two keys into one cell", [&] { typeInto(2, "K81S", QStringLiteral("13")); }, 1},
        {"more keys into the same cell", [&] { typeInto(2, "K81S", QStringLiteral("4")); }, 1},
        {"Esc ends the attempt", [&] { sendKey(grid.view(), Qt::Key_Escape); typeInto(2, "K81S", QStringLiteral("56")); }, 2},
        {"another cell of the row", [&] { typeInto(2, "K81P", QStringLiteral("AB")); }, 3},
        {"back in the first cell", [&] { typeInto(2, "K81S", QStringLiteral("7")); }, 4},
        {"a row that takes typing", [&] { typeInto(3, "K81S", QStringLiteral("8")); }, 4},
    };
    for (const Attempt& a : attempts) {
        a.act();
        EXPECT_EQ(ui.messages.size(), a.messages) << a.what;
    }
    for (const auto& m : ui.messages)
        EXPECT_EQ(m.text, QStringLiteral("Keine Änderungen möglich!"));
    EXPECT_EQ(grid.cellText(2, QStringLiteral("K81S")), stored("SELECT K81S FROM Klassen WHERE ID = 2"));
    EXPECT_EQ(grid.cellText(2, QStringLiteral("K81P")), stored("SELECT K81P FROM Klassen WHERE ID = 2"));
}

}  // namespace

namespace {

// A pick from a cell's list is taken into the row at once where the window
// asks for it, and waits for the cell to be left elsewhere; the shown text
// and the values stored may differ from what was typed.
TEST_F(DataGridTest, APickCommitsWhereAskedAndTheStoreHookCompletesTheRow)
{
    grid.cellList = [](int, int, DropDownList& list) { list.items = {QStringLiteral("X"), QStringLiteral("Y")}; };
    grid.pickCommits = [this](int, int column) { return column == col("K81P"); };
    grid.model().shownText = [this](int, int column, const QString& text) {
        return column == col("K81P") ? text.left(1) : text;
    };
    grid.model().beforeStore = [](int, bool, QHash<QString, QVariant>& values) -> platform::Status {
        if (values.contains(QStringLiteral("K81P")))
            values.insert(QStringLiteral("K81P"), QString(values.value(QStringLiteral("K81P")).toString() + u"0"));
        return {};
    };
    for (const char* column : {"K81JG", "K81P"}) {
        SCOPED_TRACE(column);
        const QModelIndex index = grid.model().index(0, col(column));
        grid.view()->setCurrentIndex(index);
        grid.view()->edit(index);
        QComboBox* combo = nullptr;
        for (QComboBox* c : grid.view()->viewport()->findChildren<QComboBox*>()) {
            if (!c->isHidden())
                combo = c;  // the editor of this cell; an earlier one may still await deletion
        }
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(1);
        emit combo->activated(1);
        // Only the pick in K81P reached the row before its cell was left.
        const bool commits = QByteArrayView(column) == "K81P";
        EXPECT_EQ(grid.model().editState() == GridModel::EditState::Editing, commits);
        EXPECT_EQ(grid.model().value(0, col(column)).toString() == u"Y", commits);
        if (!commits)
            grid.cancelCellEdit();
    }
    const platform::Status committed = grid.commitPendingRow();
    ASSERT_TRUE(committed.ok()) << committed.error().description.toStdString();
    EXPECT_EQ(stored("SELECT K81P FROM Klassen WHERE ID = 1"), QStringLiteral("Y0"));
    EXPECT_EQ(grid.cellText(1, QStringLiteral("K81P")), QStringLiteral("Y"));
}

// In a cell with a list whose list is closed, Down and Up move to the next
// and the previous row as in a plain cell, and the value stays: the editor
// may have opened by itself, after Tab or Enter in the cell before. Alt+Down
// opens the list and stays in the row; a pick from the open list changes
// the value.
TEST_F(DataGridTest, UpAndDownInAClosedListMoveAndKeepTheValue)
{
    grid.cellList = [](int, int, DropDownList& list) { list.items = {QStringLiteral("X"), QStringLiteral("Y")}; };
    grid.pickCommits = [](int, int) { return true; };
    ASSERT_GE(grid.rowCount(), 3);
    const auto openList = [this](int row) -> QComboBox* {
        const QModelIndex index = grid.model().index(row - 1, col("K81P"));
        grid.view()->setCurrentIndex(index);
        grid.view()->edit(index);
        for (QComboBox* c : grid.view()->viewport()->findChildren<QComboBox*>())
            if (!c->isHidden())
                return c;
        return nullptr;
    };
    const QString second = grid.cellText(2, QStringLiteral("K81P"));
    const struct {
        const char* key;
        int code;
        int to;
    } cases[] = {{"Down", Qt::Key_Down, 3}, {"Up", Qt::Key_Up, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        QComboBox* combo = openList(2);
        ASSERT_NE(combo, nullptr);
        combo->setFocus();
        sendKey(combo, c.code);
        EXPECT_EQ(grid.currentRow(), c.to) << "the key did not move to the other row";
        EXPECT_FALSE(grid.isEditorOpen());
        EXPECT_EQ(grid.cellText(2, QStringLiteral("K81P")), second) << "the key changed the value";
        EXPECT_EQ(grid.model().editState(), GridModel::EditState::None) << "the key changed the row";
    }

    QComboBox* combo = openList(2);
    ASSERT_NE(combo, nullptr);
    combo->setFocus();
    sendKey(combo, Qt::Key_Down, {}, Qt::AltModifier);
    EXPECT_TRUE(combo->view()->isVisible()) << "Alt+Down did not open the list";
    EXPECT_EQ(grid.currentRow(), 2);
    combo->hidePopup();
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    EXPECT_EQ(grid.model().value(1, col("K81P")).toString(), QStringLiteral("Y")) << "the pick was not taken";
    grid.cancelCellEdit();
    grid.abandonNewRow();
}

// A column moved beside another (by the window or by the user) stays there
// when the rows are read anew: a refresh, the filter, a header sort, and a
// reading whose statement has a field more or fewer (the header then lays
// out its columns afresh); the other columns keep their order.
TEST_F(DataGridTest, AMovedColumnKeepsItsPlaceWhenTheRowsAreReadAnew)
{
    QHeaderView* header = grid.view()->horizontalHeader();
    const auto order = [&] {
        QStringList names;
        for (int v = 0; v < header->count(); ++v)
            names.append(grid.model().column(header->logicalIndex(v)).name);
        names.removeAll(QStringLiteral("Extra"));
        return names;
    };
    header->moveSection(header->visualIndex(col("Fehler")), header->visualIndex(col("K81P")));
    const QStringList moved = order();
    ASSERT_EQ(moved.indexOf(QStringLiteral("Fehler")) + 1, moved.indexOf(QStringLiteral("K81P")));
    const std::pair<const char*, std::function<platform::Status()>> readings[] = {
        {"a field more", [&] { return grid.bind(*db.db, QStringLiteral("SELECT *, 1 AS Extra FROM Klassen WHERE zSNR = ?"), {kSchool}); }},
        {"the fields again", [&] { return grid.bind(*db.db, kBase + u" WHERE zSNR = ? ORDER BY ID", {kSchool}); }},
        {"refresh", [&] { return grid.refresh(); }},
        {"filter", [&] {
             grid.setFilterText(QStringLiteral("K81JG"), QStringLiteral("05"));
             return grid.applyFilter();
         }},
        {"filter off", [&] {
             grid.clearFilters();
             return grid.applyFilter();
         }},
        {"sort", [&] { return grid.sortByColumn(col("K81JG"), false); }},
    };
    for (const auto& [how, read] : readings) {
        SCOPED_TRACE(how);
        const platform::Status s = read();
        ASSERT_TRUE(s.ok()) << s.error().description.toStdString();
        EXPECT_EQ(order(), moved);
    }
}

// The first shown column is the first the person sees: a hidden column
// before it is passed over, a column moved to the front is taken.
TEST_F(DataGridTest, TheFirstColumnIsTheFirstShownInItsPlace)
{
    ASSERT_GE(grid.rowCount(), 2);
    QHeaderView* header = grid.view()->horizontalHeader();
    const QString front = grid.model().column(header->logicalIndex(0)).name;
    ASSERT_TRUE(grid.setColumnVisible(front, false));
    header->moveSection(header->visualIndex(col("Fehler")), 1);
    ASSERT_EQ(header->logicalIndex(1), col("Fehler"));
    grid.view()->setCurrentIndex(grid.model().index(1, col("K81JG")));

    grid.moveToFirstColumn();

    EXPECT_EQ(grid.view()->currentIndex().row(), 1);
    EXPECT_EQ(grid.view()->currentIndex().column(), col("Fehler")) << front.toStdString();
}

// Esc outside an editor drops the pending row and stays the grid's; with
// nothing pending it is the window's: a dialog around the grid closes.
TEST_F(DataGridTest, EscWithNothingPendingIsTheWindows)
{
    QDialog dialog;
    grid.setParent(&dialog);
    dialog.show();
    QLineEdit* editor = openEditor(1, "K81S");
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("26"));
    sendKey(editor, Qt::Key_Tab);
    grid.cancelCellEdit();  // the next cell's editor, which Tab opened
    ASSERT_FALSE(grid.isEditorOpen());
    ASSERT_EQ(grid.model().editState(), GridModel::EditState::Editing);
    grid.view()->setFocus();
    sendKey(grid.view(), Qt::Key_Escape);
    EXPECT_EQ(grid.model().editState(), GridModel::EditState::None) << "Esc left the pending row";
    EXPECT_TRUE(dialog.isVisible()) << "the Esc that dropped the row closed the dialog";
    sendKey(grid.view(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible()) << "Esc with nothing pending does not close the dialog";
    EXPECT_NE(stored("SELECT K81S FROM Klassen WHERE ID = 1"), QStringLiteral("26")) << "the dropped row was stored";
    grid.setParent(nullptr);
}

// Esc on a new row with the cursor in it takes the row back: the cursor
// leaving the row that goes does not store it on its way out.
TEST_F(DataGridTest, EscOnANewRowStoresNothing)
{
    const QString before = stored("SELECT Count(*) FROM Klassen");
    const int shown = grid.rowCount();
    ASSERT_TRUE(grid.beginNewRow().ok());
    ASSERT_EQ(grid.currentRow(), shown + 1) << "the cursor is not in the new row";
    grid.view()->setFocus();
    sendKey(grid.view(), Qt::Key_Escape);
    EXPECT_EQ(grid.model().editState(), GridModel::EditState::None) << "Esc left the new row";
    EXPECT_EQ(grid.rowCount(), shown);
    EXPECT_EQ(stored("SELECT Count(*) FROM Klassen"), before) << "the row taken back was stored";
}

// A window hands the rules' list to the grid whole: every field and the
// database it reads; a column the rules give no list keeps what it had.
TEST(DropDownListTest, TakesTheRulesListWholeAndLeavesItAloneWhenEmpty)
{
    platform::grid::PickList rules;
    rules.statement = QStringLiteral("SELECT Art, Beschreibung FROM Geschlecht WHERE SF = ?");
    rules.params = {QStringLiteral("BK")};
    rules.boundColumn = 1;
    rules.listWidthTwips = 4400;
    rules.columnWidthsTwips = {400, 4000};
    rules.visibleRows = 15;
    auto* source = reinterpret_cast<platform::db::Database*>(0x1);  // only compared, never read

    DropDownList list;
    list.take(rules, source);
    EXPECT_EQ(list.db, source);
    EXPECT_EQ(list.statement, rules.statement);
    EXPECT_EQ(list.params, rules.params);
    EXPECT_EQ(list.boundColumn, 1);
    EXPECT_EQ(list.listWidthTwips, 4400);
    EXPECT_EQ(list.columnWidthsTwips, rules.columnWidthsTwips);
    EXPECT_EQ(list.visibleRows, 15);

    DropDownList fixed;
    fixed.items = {QStringLiteral("ja"), QStringLiteral("nein")};
    fixed.take(platform::grid::PickList{}, source);
    EXPECT_EQ(fixed.db, nullptr);
    EXPECT_EQ(fixed.items, (QStringList{QStringLiteral("ja"), QStringLiteral("nein")}));
}

TEST(DataGridTextRowsTest, RowsGivenAsTextsReadBackThroughTheReadout)
{
    platform::ui::ScriptedMessageService ui;
    DataGrid grid(ui);
    grid.resize(600, 300);
    grid.show();
    grid.setCaption(QStringLiteral("Lehrerstunden"));
    grid.addTextColumn(QStringLiteral("sp1"), QString(), 900, Qt::AlignLeft | Qt::AlignVCenter);
    grid.addTextColumn(QStringLiteral("sp2"), QString(), 2500, Qt::AlignRight | Qt::AlignVCenter);
    grid.addTextColumn(QStringLiteral("sp3"), QString(), 700, Qt::AlignHCenter | Qt::AlignVCenter, false);
    grid.setColumnCaption(QStringLiteral("sp2"), QStringLiteral("Std.\r\n(Min.)"));
    grid.addTextRow(QStringLiteral("MÜL\t 25,5 \tx"));
    grid.addTextRow(QStringLiteral("SCH"));  // fewer cells: the others empty

    const platform::grid::GridReadout& r = grid;
    EXPECT_EQ(r.Caption(), u"Lehrerstunden");
    ASSERT_EQ(r.Cols(), 3);
    ASSERT_EQ(r.Rows(), 2);
    EXPECT_EQ(r.ColumnCaption(2), u"Std.\r\n(Min.)");
    EXPECT_EQ(r.ColumnAlign(1), 0);
    EXPECT_EQ(r.ColumnAlign(2), 1);
    EXPECT_EQ(r.ColumnAlign(3), 2);
    EXPECT_EQ(r.ColumnWidth(2), 2500);
    EXPECT_EQ(r.Text(1, 1), u"MÜL");
    EXPECT_EQ(r.Text(1, 2), u" 25,5 ");
    EXPECT_EQ(r.Text(2, 2), QString());
    EXPECT_TRUE(grid.view()->isColumnHidden(2));
    EXPECT_EQ(grid.view()->model()->data(grid.view()->model()->index(0, 0)).toString(), u"MÜL");
    // The header shows the captions as given: a column left without caption
    // shows none, never its key.
    EXPECT_EQ(grid.view()->model()->headerData(0, Qt::Horizontal).toString(), QString());
    EXPECT_EQ(grid.view()->model()->headerData(1, Qt::Horizontal).toString(), u"Std.\r\n(Min.)");

    grid.SetRow(2);
    EXPECT_EQ(grid.Row(), 2);
    grid.model().clearTextRows();
    EXPECT_EQ(grid.Rows(), 0);
}

}  // namespace

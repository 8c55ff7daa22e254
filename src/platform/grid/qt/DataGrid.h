#pragma once

#include "platform/base/Result.h"
#include "platform/db/BoundStatement.h"
#include "platform/grid/GridExport.h"
#include "platform/grid/GridFilter.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridReadout.h"
#include "platform/grid/GridSort.h"
#include "platform/grid/GridTexts.h"
#include "platform/grid/PickList.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QLabel;
class QSettings;
class QTableView;

namespace platform::ui {
class MessageService;
struct Message;
}

// The data grid of every survey window: bound rows, the row being edited or
// added, cell validation that keeps the editor open, drop-down lists, the
// filter row, the header sort, footer texts, row colours and pictures,
// selection and deletion, tooltips, help ids, the kept column layout and the
// export of the shown rows. Rows are counted from 1 here, as the windows
// count them; columns are given by name or by number from 0.
namespace platform::grid::qt {

class FilterHeader;
class FooterBar;
class GridDelegate;
class GridView;

// The list of a drop-down cell: what the rules describe, and the database
// its statement reads.
struct DropDownList : platform::grid::PickList {
    platform::db::Database* db = nullptr;
    // Takes the rules' list, read from db; an empty one leaves this unchanged.
    void take(const platform::grid::PickList& from, platform::db::Database* source)
    {
        if (from.isEmpty())
            return;
        static_cast<platform::grid::PickList&>(*this) = from;
        db = source;
    }
    // Rows of the list, each with its column texts; an error of the statement.
    Result<QList<QStringList>> rows() const;
};

// A key that reached the grid.
struct GridKey {
    int key = 0;
    QString text;                  // the typed character; the handler may change it
    Qt::KeyboardModifiers modifiers;
    bool inEditor = false;         // typed into a cell editor
    int column = -1;
};

// What went wrong when the grid wrote a row.
enum class GridAction { Add, Store, Delete, Copy };

// A query to bind: statement and values.
using GridQuery = platform::db::BoundStatement;

class DataGrid : public QWidget, public GridReadout {
    Q_OBJECT
public:
    explicit DataGrid(platform::ui::MessageService& ui, QWidget* parent = nullptr);
    ~DataGrid() override;

    GridModel& model() { return *m_model; }
    const GridModel& model() const { return *m_model; }
    QTableView* view() const;
    FilterHeader* header() const { return m_header; }

    // --- binding ---
    Status bind(platform::db::Database& db, const QString& statement, const QVariantList& params = {});
    Status refresh();

    // --- rows (from 1) ---
    int rowCount() const { return m_model->dataRowCount(); }
    int currentRow() const;   // 0 when there is none
    int currentColumn() const;
    void setCurrentRow(int row);
    void moveFirst() { setCurrentRow(1); }
    void movePrevious() { setCurrentRow(std::max(1, currentRow() - 1)); }
    void moveNext() { setCurrentRow(std::min(rowCount(), currentRow() + 1)); }
    void moveLast() { setCurrentRow(rowCount()); }
    // The current cell goes to the first shown column of its row.
    void moveToFirstColumn();
    // What the row header keeps beyond its plain width for the marker of a
    // pending row: a window that gives the grid the width of its columns
    // adds it.
    int markerRoom() const { return m_markerRoom; }
    QVariant cellValue(int row, const QString& column) const;
    QVariant cellValue(int row, int column) const;
    QString cellText(int row, const QString& column) const;

    // --- editing ---
    void setAllowEdit(bool on);
    void setAllowAddNew(bool on);
    void setAllowDelete(bool on);
    GridModel::EditState editState() const { return m_model->editState(); }
    bool isEditorOpen() const;
    // Stores the pending row; a failure is reported (rowError) and returned.
    Status commitPendingRow();
    // Closes the cell editor without taking its text.
    void cancelCellEdit();
    // A handler of dataError that answered the error with a message of its
    // own says so here; otherwise the grid tells the user that the cell
    // takes only a number (the typed text stays in the cell until mended or
    // withdrawn with Esc).
    void takeDataError() { m_dataErrorTaken = true; }
    Status beginNewRow();
    Status copyCurrentRowToNew();
    // Drops the new row (or the pending edit).
    void abandonNewRow();
    // Whether the window listens to rowError, and so tells the user itself
    // why a row could not be written.
    bool rowErrorsHandled() const;

    // --- columns by name ---
    bool setColumnVisible(const QString& name, bool visible);
    bool setColumnWidthTwips(const QString& name, int twips);
    bool setColumnCaption(const QString& name, const QString& caption);
    // The width in pixels a column of that many pixels gets: at least its
    // caption's.
    int fittedWidth(int column, int pixels) const;
    // Widens a column, never narrows it, to show the longest text of its
    // rows whole: for short lists whose texts a window cannot know before it
    // reads them (the school's forms and their names). Reads every row.
    void widenColumnToTexts(const QString& name);
    bool setColumnAlignment(const QString& name, Qt::Alignment alignment);
    bool setColumnNumberFormat(const QString& name, const QString& format);
    bool setColumnReadOnly(const QString& name, bool readOnly);
    bool setColumnHelpId(const QString& name, const QString& helpId);
    // Filter and sort rules of a column beyond its field type.
    bool setColumnFilter(const QString& name, FilterKind kind, const QString& expression = {},
                         const QStringList& findingsColumns = {});
    bool setColumnSort(const QString& name, bool sortable, bool lengthFirst = false);
    // A field that follows the column ascending when a plain click sorts by it.
    bool setColumnSortThen(const QString& name, const QString& field);
    void addUnboundColumn(const QString& name, const QString& caption = {});
    // The help id of the current column.
    QString helpId() const;

    // --- rows given as texts (GridModel::addTextRow) ---
    // A column of text rows by key, with its caption, width, alignment and
    // visibility; then each row as one text whose cells are separated by tabs.
    void addTextColumn(const QString& key, const QString& caption, int widthTwips, Qt::Alignment alignment,
                       bool visible = true);
    void addTextRow(const QString& cells) { m_model->addTextRow(cells); }

    // --- GridReadout: every column, shown or not; rows and columns from 1 ---
    QString Caption() const override;
    int Cols() const override { return m_model->columnCount(); }
    int Rows() const override { return m_model->dataRowCount(); }
    QString ColumnCaption(int col) const override;
    int ColumnAlign(int col) const override;
    double ColumnWidth(int col) const override;
    QString Text(int row, int col) const override { return m_model->text(row - 1, col - 1); }
    int Row() const override { return currentRow(); }
    void SetRow(int row) override { setCurrentRow(row); }

    // --- look ---
    // The grid asks its window for the room of all its shown columns beside
    // each other (with room for a vertical scroll bar), so that a window that
    // opens at the size its layout asks shows them without a horizontal
    // scroll bar where there is room. Off: the table's own size.
    void setWidthToColumns(bool on);
    QSize sizeHint() const override;
    void setCaption(const QString& text);
    void setCaptionVisible(bool visible);
    void setFooterVisible(bool visible);
    void setFooterText(const QString& column, const QString& text, const QColor& colour = {},
                       Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    QString footerText(const QString& column) const;
    void setHighlightColours(const QColor& back, const QColor& text);
    void setPictures(const QVector<QIcon>& pictures);
    // Draws a line again (from 1), asking rowDrawn anew.
    void redrawRow(int row);
    // Suspends and resumes drawing (nested calls count).
    void suspendDrawing();
    void resumeDrawing();

    // --- selection and deletion ---
    QVector<int> selectedRows() const;  // from 1; the current row when nothing is selected
    // Asks beforeDelete, deletes, reports afterDelete; the number deleted.
    Result<int> deleteSelectedRows();

    // --- filter row ---
    void setFilterRowVisible(bool visible);
    bool filterRowVisible() const;
    void setFilterListsOn(bool on) { m_filterListsOn = on; }
    bool filterListsOn() const { return m_filterListsOn; }
    // Switches every column's filter on or off; the texts stay.
    void setAllFiltersEnabled(bool enabled);
    QString filterText(const QString& column) const;
    void setFilterText(const QString& column, const QString& text);
    // Empties every filter text, switches the filters off and drops the header pictures.
    void clearFilters();
    // The texts in force at the last application.
    QStringList appliedFilterTexts() const { return m_appliedTexts; }
    // Builds the condition from the filter row and binds the filtered query.
    // A refused filter shows its message and the grid keeps its rows.
    Status applyFilter();
    // Esc in the filter row: asks, then puts the applied texts back.
    bool cancelFilterEdit();

    struct FilterSettings {
        FilterErrorStyle errorStyle = FilterErrorStyle::HintForKnownErrors;
        // A wrong word in the findings column stops the filter (else the
        // other columns still filter).
        bool findingsErrorStopsFilter = true;
        // Date cells refuse a text that is no date when the user leaves them.
        bool checkDateEntries = true;
        // Where this grid's filter language departs from the shared one.
        FilterOptions options;
        // The query of a condition; empty condition: the unfiltered query.
        // Default: the bound query without ORDER BY, " WHERE (" condition ")".
        std::function<GridQuery(const FilterClause& clause)> compose;
    };
    FilterSettings filterSettings;

    // --- header sort ---
    struct SortSettings {
        bool ctrlAddsColumn = true;
        // The query a sort starts from; default: the shown query without its ORDER BY.
        std::function<GridQuery()> start;
        // Make row 1 current after a sort.
        bool firstRowAfterSort = true;
        // What a click on a column that cannot be sorted shows; default
        // notSortableMessage().
        std::optional<platform::ui::Message> refusedMessage;
    };
    SortSettings sortSettings;
    // A click on the header of a column (what a real click calls).
    Status sortByColumn(int column, bool ctrl);
    GridSort& sortState() { return m_sort; }

    // --- tooltips ---
    std::function<TipText(int column)> headerTip;
    std::function<TipText(int column)> filterTip;
    std::function<TipText(int row, int column)> cellTip;  // row from 1
    // The tip of a column's footer cell; an empty text shows none.
    std::function<TipText(int column)> footerTip;
    static QString tipHtml(const TipText& tip);

    // --- layout and export ---
    void saveLayout(QSettings& settings, const QString& key) const;
    void restoreLayout(QSettings& settings, const QString& key);
    // export.txt, export.xml and export.xls of the shown rows and columns.
    Result<ExportFiles> exportShownRows(const QString& folder) const;

    // --- hooks ---
    // A cell editor is about to open (row from 1): false refuses it.
    std::function<bool(int row, int column)> beforeEdit;
    // A typed value: false refuses it and keeps the editor open (row from 1).
    std::function<bool(int row, const QString& column, QVariant& value)> validateCell;
    // The current cell is about to move: false keeps it (rows from 1).
    std::function<bool(int fromRow, int fromColumn, int toRow, int toColumn)> beforeCellMove;
    // Rows are about to be deleted: row (0 for a selection) and count; false cancels.
    std::function<bool(int row, int count)> beforeDelete;
    // A new row is about to start: false refuses it.
    std::function<bool()> beforeInsert;
    // A key pressed in the grid or a cell editor; true swallows it.
    std::function<bool(GridKey& key)> keyDown;
    // For a key handler that refuses typing into the current cell (a cell
    // that takes no changes): the message shows once per attempt. Further
    // characters typed into the same cell are dropped without it, until the
    // cell is left or a key that is no typing (Esc, Enter, Tab) ends the
    // attempt. Returns true, the handler's answer that swallows the key.
    bool refuseTyping(const platform::ui::Message& message);
    // The list of a drop-down cell (row from 1); left empty: a plain editor.
    std::function<void(int row, int column, DropDownList& list)> cellList;
    // Whether picking an entry of a cell's list takes it into the row at once
    // (row from 1); left empty, the pick waits for the cell to be left.
    std::function<bool(int row, int column)> pickCommits;
    // The list of a filter cell while the filter lists are on.
    std::function<void(int column, DropDownList& list)> filterList;
    // Colours and pictures of a row (row from 1).
    std::function<void(int row, RowStyle& style)> rowDrawn;
    // The value of an unbound column in a stored row (row from 1).
    std::function<QVariant(int row, const QString& column)> unboundValue;

signals:
    void currentRowChanged(int row);
    void currentColumnChanged(int column);
    void cellClicked(int row, int column);
    void cellDoubleClicked(int row, int column);
    void headerClicked(int column, bool ctrl);
    void rowStored(int row, bool wasNew);
    void rowError(platform::grid::qt::GridAction action, const platform::Error& error);
    // A refused entry is gone from its cell: Esc gave the cell its stored
    // value back, or a value the cell takes replaced it.
    void refusedEntryWithdrawn();
    void dataError(int row, int column, const platform::Error& error);
    void afterDelete(int count);
    void filterApplied();
    void filterListPicked(int column);
    // An entry was chosen from a cell's list (row from 1): the texts of its
    // columns in the list's order.
    void cellListPicked(int row, int column, const QStringList& entry);

protected:
    void changeEvent(QEvent* event) override;

private:
    // The row header keeps the room of the pending row's marker.
    void fitRowMarkers();
    // Forgets the header sort and takes its arrows away.
    void clearSortMarks();
    friend class GridView;
    friend class GridDelegate;
    void applyColumnSettings();
    void onCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    QVector<FilterColumn> filterColumns() const;
    QVector<SortColumn> sortColumns() const;
    void showFilterList(int column);
    void onFilterFinished(int column);
    bool handleKey(GridKey& key);
    // The columns by name in the order they are shown; empty while none
    // was moved.
    QStringList shownOrder() const;
    void showInOrder(const QStringList& names);
    double dpi() const;

    platform::ui::MessageService& m_ui;
    bool m_dataErrorTaken = false;
    bool m_widthToColumns = false;
    GridModel* m_model;
    GridView* m_view;
    FilterHeader* m_header;
    QLabel* m_caption;
    FooterBar* m_footer;
    GridSort m_sort;
    QStringList m_appliedTexts;
    QStringList m_shownOrder;  // held while the rows are read anew
    // The statement the window bound: the default filter always starts
    // from it, never from the statement of the filter before.
    QString m_filterBase;
    QVariantList m_filterBaseParams;
    bool m_filterListsOn = false;
    int m_suspended = 0;
    int m_markerRoom = 0;
    int m_quiet = 0;  // rows are being removed: a moving current cell stores nothing
    int m_lastRow = 0;
    int m_lastColumn = -1;
    // The cell (row from 1, column) whose typing was refused in this attempt.
    std::optional<std::pair<int, int>> m_typingRefusedAt;
};

}  // namespace platform::grid::qt

#pragma once

#include "platform/base/Result.h"
#include "platform/db/FieldType.h"
#include "platform/grid/GridFilter.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QIcon>
#include <QSet>
#include <QVariantList>
#include <QVector>

#include <functional>
#include <memory>

namespace platform::db {
class Database;
class Recordset;
}  // namespace platform::db

// The one table model of the data grids: the rows of a recordset, read when
// they are shown (a grid over 50,000 rows reads the few dozen on screen),
// with the edit buffer of the row being edited or added.
namespace platform::grid {

// A column of the grid: a field of the bound recordset, or an unbound column
// whose pictures and colours the row-drawn handler gives (the "Fehler"
// column). Settings are kept by name when the grid is bound anew.
struct GridColumn {
    QString name;
    bool bound = true;
    int field = -1;  // index in the recordset; -1 for an unbound column
    platform::db::FieldType type = platform::db::FieldType::Text;
    QString caption;  // empty: the name, unless the caption was given as it is
    bool captionAsGiven = false;  // a text column's caption, empty too, never its key
    int widthTwips = 1200;
    bool visible = true;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString numberFormat;  // VBA format ("##0", "0.00", "dd.mm.yyyy")
    bool readOnly = false;
    bool writable = false;  // a field of the table behind an updatable recordset
    bool counter = false;   // the table's counter: never copied, never typed
    QString helpId;
    // Filter and sort: set by the window when the field kind is not enough.
    FilterKind filterKind = FilterKind::Text;
    QString filterExpression;
    QStringList findingsColumns;
    bool sortable = true;
    bool sortLengthFirst = false;
    QString sortThenAscending;  // see SortColumn::thenAscending
};

// What the row-drawn handler may set for one row, per column.
struct RowStyle {
    QVector<QColor> background;
    QVector<QColor> foreground;
    QVector<int> picture;  // number in the grid's picture list, from 1; 0 none
    void fill(int columns)
    {
        background = QVector<QColor>(columns);
        foreground = QVector<QColor>(columns);
        picture = QVector<int>(columns, 0);
    }
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class EditState { None, Editing, Adding };
    // What the row header shows beside a new row and a row in edit.
    static inline const QString kNewRowMarker = QStringLiteral("*");
    static inline const QString kEditedRowMarker = QStringLiteral("\u270E");

    // The picture number a cell shows (RowStyle::picture).
    static constexpr int PictureRole = Qt::UserRole + 1;

    explicit GridModel(QObject* parent = nullptr);
    ~GridModel() override;

    // --- binding ---
    // Opens the statement and shows its rows. On failure the grid keeps the
    // rows it had and the error is returned.
    Status bind(platform::db::Database& db, const QString& statement, const QVariantList& params = {});
    // Reads the bound statement again (a pending edit is dropped).
    Status refresh();
    // Shows no rows.
    void unbind();
    // Lets go of the recordset while a unit of work needs the database file
    // alone; refresh() opens the same statement again. Meanwhile the grid
    // shows the rows as they were, read-only, so that a question or a
    // failure shown during the work does not stand over an empty grid.
    void release();
    bool isReleased() const { return m_released != nullptr; }
    platform::db::Database* database() const { return m_db; }
    const QString& statement() const { return m_statement; }
    const QVariantList& params() const { return m_params; }
    bool isUpdatable() const;

    // --- rows given as texts (no database) ---
    // A grid that is not bound may show rows given as texts, one text per
    // row with its cells separated by the tab character, in the columns
    // added with addUnboundColumn in their order; a row with fewer cells
    // leaves the others empty. Binding a statement drops them.
    void addTextRow(const QString& cells);
    void clearTextRows();

    // --- columns ---
    int columnIndex(const QString& name) const;  // any case; -1 when absent
    const GridColumn& column(int index) const { return m_columns.at(index); }
    GridColumn* column(const QString& name);
    QVector<GridColumn> columns() const { return m_columns; }
    // Adds an unbound column after the fields (kept over new bindings).
    void addUnboundColumn(const QString& name, const QString& caption = {});
    // Tells the model that column settings changed (captions, formats, ...).
    void columnsChanged();

    // --- rows (0-based) ---
    int dataRowCount() const;  // stored rows, without a pending new row
    bool isNewRow(int row) const { return m_state == EditState::Adding && row == dataRowCount(); }
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& name) const;
    // The text the grid shows in a cell (formats applied).
    QString text(int row, int column) const;

    // --- editing ---
    bool allowEdit = true;
    bool allowAddNew = true;
    bool allowDelete = true;
    EditState editState() const { return m_state; }
    int pendingRow() const { return m_pendingRow; }
    // Puts a value into the edit buffer of its row, starting the row's edit;
    // the validator may change the value or refuse it (false: nothing changes).
    bool setCellValue(int row, int column, const QVariant& value);
    // Shows a value in an unbound column of the pending row (a description
    // that follows a typed code); nothing of it is stored.
    void setPendingDisplayValue(int column, const QVariant& value);
    // Stores the pending row (edit or new). A failure keeps it pending.
    Status commitPendingRow();
    // Drops the pending edit, or the new row.
    void cancelPendingRow();
    // Starts a new row after the last one; its counter and defaults show at once.
    Status beginNewRow();
    // Starts a new row holding the values of a row (the counter excepted).
    Status copyRowToNew(int row);
    // Deletes stored rows; returns how many went. Stops at the first failure.
    Result<int> removeRows(QVector<int> rows);

    // Answers whether a typed value may be stored; may change it.
    std::function<bool(int row, int column, QVariant& value)> validateCell;
    // The text a cell shows and edits, from the text of its value: a column
    // may show less than it stores (a code without its suffix).
    std::function<QString(int row, int column, const QString& text)> shownText;
    // The values of the pending row by column name, before they are written;
    // the handler may change or add values. A failure keeps the row pending
    // and is the commit's failure.
    std::function<Status(int row, bool adding, QHash<QString, QVariant>& values)> beforeStore;
    // Work that belongs to the store of a row that existed before (the code
    // copies in the rows of a renamed teacher), run after the row was written
    // and in one transaction with it: a failure undoes the row's write too,
    // keeps the row pending and is the commit's failure.
    std::function<Status(int row, const QHash<QString, QVariant>& values)> storeWithRow;
    // Colours and pictures of a row, asked once per row until it changes.
    std::function<void(int row, RowStyle& style)> rowDrawn;
    // The value of an unbound column in a stored row, asked whenever the
    // cell is read; left empty, unbound columns hold no value.
    std::function<QVariant(int row, int column)> unboundValue;
    // The grid's picture list: picture n is pictures[n - 1].
    QVector<QIcon> pictures;

    // --- QAbstractTableModel ---
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Forgets the rows read so far (they are read again when shown).
    void invalidateRows();
    // Asks the row-drawn handler again for one row (from 0), whose colours
    // depend on more than its values: the current line's, for instance.
    void restyleRow(int row);

    // How many rows the model has read from the recordset so far (for tests
    // and the benchmark: a lazy grid reads only what it shows).
    int rowsRead() const { return m_rowsRead; }

signals:
    // A pending row was stored; wasNew for an inserted row.
    void rowCommitted(int row, bool wasNew);
    void editStateChanged(platform::grid::GridModel::EditState state);
    void rebound();
    // A typed text that the field's type cannot hold (a date that is none,
    // a number that is none); the cell keeps its value.
    void dataError(int row, int column, const platform::Error& error);

private:
    struct CachedRow {
        QVector<QVariant> values;
        bool styled = false;
        RowStyle style;
    };
    const CachedRow* cached(int row) const;
    void loadBlock(int row) const;
    void setupColumns();
    QString formattedText(int row, int column) const;
    void setState(EditState state, int row);

    platform::db::Database* m_db = nullptr;
    platform::db::Database* m_released = nullptr;  // the database of a released binding
    std::unique_ptr<platform::db::Recordset> m_rs;
    QList<QStringList> m_textRows;
    QString m_statement;
    QVariantList m_params;
    QVector<GridColumn> m_columns;
    QVector<GridColumn> m_unbound;
    QHash<QString, GridColumn> m_settings;  // by upper-case name, kept over bindings
    mutable QHash<int, CachedRow> m_cache;
    QVector<CachedRow> m_held;  // the rows shown while the binding is released
    mutable int m_rowsRead = 0;

    EditState m_state = EditState::None;
    int m_pendingRow = -1;
    bool m_discarding = false;  // a new row is being cancelled: nothing is stored meanwhile
    QHash<int, QVariant> m_buffer;  // column -> value of the pending row
};

}  // namespace platform::grid

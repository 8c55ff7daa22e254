/*
 * Presents an open recordset, or plain text rows when none is open, as a Qt table that views read
 * cell by cell. A read goes from data() through text() and formattedText() to value(), which looks
 * in the edit buffer first and then in a block cache filled from the recordset. Edits collect in
 * that buffer for one pending row at a time; commitPendingRow() writes them through the recordset
 * and cancelPendingRow() drops them. bind() must succeed before cells can be edited, and a rebind
 * discards an edit still pending. release() closes the recordset but keeps a copy of the rows on
 * show until refresh() opens the same statement again.
 */
#include "platform/grid/GridModel.h"

#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace platform::grid {

using platform::db::FieldType;
namespace errors = platform::db::errors;

namespace {

// Rows are read in blocks around the row asked for; the cache is dropped
// when it grows past a few screens of a very large table.
constexpr int kBlockRows = 64;
// The limit is tested before a block is read, so the cache can hold 8192 + 64 = 8256 rows before
// the next read empties it.
constexpr int kMaxCachedRows = 8192;

// The starting filter kind of a column that has no saved settings. Types not named here fall to
// Number, so a new field type would be compared as a number.
FilterKind filterKindOf(FieldType type)
{
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo: return FilterKind::Text;
    case FieldType::Boolean: return FilterKind::YesNo;
    case FieldType::Date: return FilterKind::Date;
    case FieldType::Binary: return FilterKind::None;
    default: return FilterKind::Number;
    }
}

// Whole numbers are written without decimals, others with up to 15 significant digits and a
// decimal comma: 3.0 gives "3", 2.5 gives "2,5". The bound of 1e15 keeps the cast within qint64;
// larger values take the general form, such as "1e+15".
QString numberText(double d)
{
    if (std::floor(d) == d && std::fabs(d) < 1e15)
        return QString::number(static_cast<qint64>(d));
    return QString::number(d, 'g', 15).replace(u'.', u',');
}

}  // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

GridModel::~GridModel() = default;

Status GridModel::bind(platform::db::Database& db, const QString& statement, const QVariantList& params)
{
    // Opened before anything is changed: when the statement fails, the rows, columns and pending
    // edit of the earlier binding stay as they were.
    auto rs = db.openRecordset(statement, params);
    if (!rs.ok())
        return rs.error();
    beginResetModel();
    // setupColumns() rebuilds m_columns from nothing, so what the window set on the columns is put
    // aside here by name and taken up again there.
    for (const GridColumn& c : std::as_const(m_columns))
        m_settings.insert(c.name.toUpper(), c);
    m_textRows.clear();
    m_held.clear();
    m_rs = std::move(rs).value();
    m_db = &db;
    m_released = nullptr;
    m_statement = statement;
    m_params = params;
    m_cache.clear();
    // A pending edit is dropped, not stored. Its buffer is keyed by column position, which means
    // nothing once the columns are rebuilt.
    m_state = EditState::None;
    m_pendingRow = -1;
    m_buffer.clear();
    // Needs m_rs, m_db and m_statement of the new binding, and must run inside the reset because
    // it replaces the columns.
    setupColumns();
    endResetModel();
    emit editStateChanged(m_state);
    emit rebound();
    return {};
}

// Runs the current statement again: on the released database after release(), on the bound one
// otherwise. Without either it does nothing and reports success. A pending edit is lost, as with
// any bind().
Status GridModel::refresh()
{
    if (m_released && !m_db) {
        // The statement of the released binding; kept until it opens again.
        const QString statement = m_statement;
        const QVariantList params = m_params;
        return bind(*m_released, statement, params);
    }
    if (!m_db)
        return {};
    return bind(*m_db, m_statement, m_params);
}

// Gives up the recordset while the grid goes on showing its rows from m_held. A pending edit is
// not stored, and a pending new row is not among the rows kept.
void GridModel::release()
{
    if (!m_db)
        return;
    // Every row as it stands, with the look it was drawn in; a row that
    // cannot be read is shown empty rather than lost from the count.
    QVector<CachedRow> held;
    const int rows = dataRowCount();
    held.reserve(rows);
    const int fields = m_rs->fieldCount();
    // Once positioning or a move fails, the rows that follow are still appended, but with empty
    // values, so the row count stays the same.
    bool readable = m_rs->setAbsolutePosition(0).ok();
    for (int r = 0; r < rows; ++r) {
        CachedRow row;
        // Only rows already drawn have a look to take over; rowDrawn is not called for the others,
        // which stay unstyled.
        if (const auto it = m_cache.constFind(r); it != m_cache.cend() && it->styled) {
            row.styled = true;
            row.style = it->style;
        }
        row.values.resize(fields);
        if (readable && !m_rs->eof()) {
            for (int f = 0; f < fields; ++f) {
                auto v = m_rs->field(f);
                row.values[f] = v.ok() ? v.value() : QVariant();
            }
            readable = m_rs->moveNext().ok();
        }
        held.append(std::move(row));
    }
    // unbind() clears these members, so they are copied first and put back afterwards; refresh()
    // needs them to open the statement again.
    platform::db::Database* db = m_db;
    const QString statement = m_statement;
    const QVariantList params = m_params;
    unbind();
    beginResetModel();
    m_held = std::move(held);
    m_released = db;
    m_statement = statement;
    m_params = params;
    endResetModel();
}

// Drops the binding, the held rows and any pending edit without storing it. The columns and the
// text rows stay, so the headers remain and text rows added before are still there.
void GridModel::unbind()
{
    beginResetModel();
    m_rs.reset();
    m_held.clear();
    m_db = nullptr;
    m_released = nullptr;
    m_statement.clear();
    m_params.clear();
    m_cache.clear();
    m_state = EditState::None;
    m_pendingRow = -1;
    m_buffer.clear();
    endResetModel();
}

bool GridModel::isUpdatable() const
{
    return m_rs && m_rs->isUpdatable();
}

// Builds the bound columns in field order and puts the unbound ones behind them. Requires an open
// recordset; bind() calls it within its model reset.
void GridModel::setupColumns()
{
    m_columns.clear();
    QHash<QString, platform::db::FieldInfo> tableFields;
    if (m_rs->isUpdatable()) {
        // Which fields the table behind the rows holds: those can be typed
        // into, except its counter.
        if (auto tr = m_db->translation(m_statement); tr.ok() && tr.value().updatable) {
            if (auto fields = m_db->fields(tr.value().baseTable.name); fields.ok())
                for (const auto& f : fields.value())
                    tableFields.insert(f.name.toUpper(), f);
        }
    }
    for (int i = 0; i < m_rs->fieldCount(); ++i) {
        const QString name = m_rs->fieldName(i);
        const FieldType type = m_rs->fieldType(i);
        GridColumn c;
        // Saved settings count only if they came from a bound column; those of an unbound column
        // with the same name are not applied to a field.
        if (const auto it = m_settings.constFind(name.toUpper()); it != m_settings.cend() && it->bound) {
            c = *it;
        } else {
            c.name = name;
            c.filterKind = filterKindOf(type);
            if (platform::db::isNumberType(type))
                c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        }
        // These come from the new recordset even when the settings were saved ones, because
        // position, type and writability of a field can differ between statements.
        c.bound = true;
        c.field = i;
        c.type = type;
        const auto f = tableFields.constFind(name.toUpper());
        c.writable = f != tableFields.cend();
        // The lookup result may be read only when the field was found, hence the test of
        // c.writable first.
        c.counter = c.writable && f->autoIncrement;
        m_columns.append(c);
    }
    for (const GridColumn& u : std::as_const(m_unbound)) {
        const auto it = m_settings.constFind(u.name.toUpper());
        m_columns.append(it != m_settings.cend() ? *it : u);
    }
}

// Compares names without regard to case, first match wins. The -1 for an unknown name can be
// handed on to value(), which answers it with an empty value.
int GridModel::columnIndex(const QString& name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The pointer reaches into m_columns and is lost when columns are rebuilt or added, so fetch it
// again after bind() or addUnboundColumn(). After changing a column through it, call
// columnsChanged() so that views redraw.
GridColumn* GridModel::column(const QString& name)
{
    const int i = columnIndex(name);
    return i < 0 ? nullptr : &m_columns[i];
}

// Kept in m_unbound as well as in m_columns: the first copy lets the column come back after each
// bind(), the second shows it at once.
void GridModel::addUnboundColumn(const QString& name, const QString& caption)
{
    GridColumn c;
    c.name = name;
    c.bound = false;
    c.caption = caption;
    c.readOnly = true;
    c.filterKind = FilterKind::None;
    m_unbound.append(c);
    beginInsertColumns({}, static_cast<int>(m_columns.size()), static_cast<int>(m_columns.size()));
    m_columns.append(c);
    endInsertColumns();
}

// Saves the settings for the next bind() and tells the views to redraw headers and cells. The
// guards keep it from sending a range ending at -1 when there are no columns or rows.
void GridModel::columnsChanged()
{
    for (const GridColumn& c : std::as_const(m_columns))
        m_settings.insert(c.name.toUpper(), c);
    if (!m_columns.isEmpty()) {
        emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(m_columns.size()) - 1);
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, static_cast<int>(m_columns.size()) - 1));
    }
}

// Rows of the recordset, else the held rows after release(), else the text rows. A new row still
// being typed is not counted here; rowCount() adds it.
int GridModel::dataRowCount() const
{
    if (m_rs)
        return m_rs->recordCount();
    return static_cast<int>(m_released ? m_held.size() : m_textRows.size());
}

// One call adds one row, its cells separated by tabs and assigned by column position: "a", tab,
// "b" fills columns 0 and 1. Ignored while a recordset is open.
void GridModel::addTextRow(const QString& cells)
{
    if (m_rs)
        return;
    const int row = static_cast<int>(m_textRows.size());
    beginInsertRows({}, row, row);
    m_textRows.append(cells.split(u'\t'));
    endInsertRows();
}

void GridModel::clearTextRows()
{
    beginResetModel();
    m_textRows.clear();
    m_cache.clear();
    endResetModel();
}

// Reads the whole block holding the row: row 130 starts at 130 - 2 = 128 and reads up to row 191.
// A failure leaves the row out of the cache, so callers must look it up again. This moves the
// recordset's current position; code that edits or deletes has to set the position itself.
void GridModel::loadBlock(int row) const
{
    if (m_cache.size() > kMaxCachedRows)
        m_cache.clear();
    const int start = row - row % kBlockRows;
    if (!m_rs->setAbsolutePosition(start).ok())
        return;
    const int fields = m_rs->fieldCount();
    for (int r = start; r < start + kBlockRows && !m_rs->eof(); ++r) {
        CachedRow cr;
        cr.values.resize(fields);
        for (int f = 0; f < fields; ++f) {
            auto v = m_rs->field(f);
            cr.values[f] = v.ok() ? v.value() : QVariant();
        }
        m_cache.insert(r, std::move(cr));
        ++m_rowsRead;
        if (!m_rs->moveNext().ok())
            break;
    }
}

// The row with its look, computed through rowDrawn on first need; null when the row does not exist
// or cannot be read. Use the pointer at once, since a later read can empty the cache.
const GridModel::CachedRow* GridModel::cached(int row) const
{
    if (!m_rs && m_released && row >= 0 && row < m_held.size())
        return &m_held.at(row);
    if (!m_rs || row < 0 || row >= dataRowCount())
        return nullptr;
    auto it = m_cache.find(row);
    if (it == m_cache.end()) {
        loadBlock(row);
        it = m_cache.find(row);
        if (it == m_cache.end())
            return nullptr;
    }
    if (!it->styled && rowDrawn) {
        // Marked before the handler runs: if the handler comes back to this row's look, it gets
        // the row as it stands instead of calling itself without end.
        it->styled = true;
        RowStyle style;
        style.fill(static_cast<int>(m_columns.size()));
        rowDrawn(row, style);  // may read other rows: look the row up again
        it = m_cache.find(row);
        if (it == m_cache.end())
            return nullptr;
        // The handler's reads may have dropped and reloaded the row, which clears the mark, so
        // both are set on the entry found now.
        it->style = std::move(style);
        it->styled = true;
    }
    return &*it;
}

// Values and looks are both read afresh on the next paint. restyleRow() is the cheaper way when
// only one row's look has changed.
void GridModel::invalidateRows()
{
    m_cache.clear();
    if (rowCount() > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, static_cast<int>(m_columns.size()) - 1));
}

// Keeps the cached values and only clears the mark, so the next request for a colour or picture
// calls rowDrawn again.
void GridModel::restyleRow(int row)
{
    if (row < 0 || row >= rowCount() || m_columns.isEmpty())
        return;
    if (auto it = m_cache.find(row); it != m_cache.end())
        it->styled = false;
    emit dataChanged(index(row, 0), index(row, static_cast<int>(m_columns.size()) - 1));
}

// The order of the tests matters: a value typed into the pending row wins over the stored one, and
// the new row has nothing stored to fall back on. An unknown row or column gives an empty value
// rather than an error.
QVariant GridModel::value(int row, int column) const
{
    if (column < 0 || column >= m_columns.size())
        return {};
    if (row == m_pendingRow && m_state != EditState::None && m_buffer.contains(column))
        return m_buffer.value(column);
    const GridColumn& c = m_columns.at(column);
    if (isNewRow(row))
        return {};
    if (!m_rs && m_released) {
        if (!c.bound || row < 0 || row >= m_held.size())
            return {};
        return m_held.at(row).values.value(c.field);
    }
    if (!c.bound && !m_rs) {
        if (row < 0 || row >= m_textRows.size())
            return {};
        return QVariant(m_textRows.at(row).value(column));
    }
    // An unbound column has no field, so its value is asked of the unboundValue handler each time
    // and not cached.
    if (!c.bound)
        return unboundValue && m_rs && row >= 0 && row < dataRowCount() ? unboundValue(row, column) : QVariant();
    if (!m_rs || row < 0 || row >= dataRowCount())
        return {};
    // The values without the row-drawn handler: it may read values itself.
    auto it = m_cache.constFind(row);
    if (it == m_cache.cend()) {
        loadBlock(row);
        it = m_cache.constFind(row);
        if (it == m_cache.cend())
            return {};
    }
    return it->values.value(c.field);
}

QVariant GridModel::value(int row, const QString& name) const
{
    return value(row, columnIndex(name));
}

QString GridModel::text(int row, int column) const
{
    const QString formatted = formattedText(row, column);
    return shownText ? shownText(row, column, formatted) : formatted;
}

// The text of a cell before the shownText handler may change it. A number format on the column
// takes precedence over the rules by type below. The column must exist: value() tolerates a wrong
// one, the access to m_columns does not.
QString GridModel::formattedText(int row, int column) const
{
    const QVariant v = value(row, column);
    const GridColumn& c = m_columns.at(column);
    // A yes/no field without a value shows an empty box: its text is the
    // "no" the box shows, as the stored rows read it, not an empty text
    // that a reader of the cell would take for yes.
    if (platform::db::isNull(v))
        return c.type == FieldType::Boolean && c.numberFormat.isEmpty() ? QStringLiteral("nein") : QString();
    if (!c.numberFormat.isEmpty())
        return platform::db::formatValue(v, c.numberFormat);
    if (c.type == FieldType::Boolean)
        return platform::db::toBool(v) ? QStringLiteral("ja") : QStringLiteral("nein");
    // A value in a date column that cannot be read as a date falls through and is shown as plain
    // text.
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime || c.type == FieldType::Date) {
        if (const auto dt = platform::db::toDateTime(v))
            return platform::db::germanText(*dt);
    }
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return numberText(v.toDouble());
    return platform::db::toText(v);
}

// Without an edit the pending row is held at -1. Signals go out only on a real change.
// beginNewRow() and cancelPendingRow() set the members directly when a row appears or goes,
// because that must happen between Qt's begin and end calls.
void GridModel::setState(EditState state, int row)
{
    const bool changed = state != m_state || row != m_pendingRow;
    m_state = state;
    m_pendingRow = state == EditState::None ? -1 : row;
    if (changed) {
        emit headerDataChanged(Qt::Vertical, 0, std::max(0, rowCount() - 1));
        emit editStateChanged(state);
    }
}

// Puts a typed value into the edit buffer; nothing reaches the recordset before
// commitPendingRow(). False means the value was refused and the buffer did not take it.
bool GridModel::setCellValue(int row, int column, const QVariant& typed)
{
    if (!m_rs || column < 0 || column >= m_columns.size() || row < 0 || row >= rowCount())
        return false;
    const GridColumn& c = m_columns.at(column);
    if (!(flags(index(row, column)) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    // Only one row can be pending, so typing into another stores the first. If that fails, the
    // first row stays pending and the new value is not accepted.
    if (m_state != EditState::None && row != m_pendingRow) {
        if (!commitPendingRow().ok())
            return false;
    }
    // A typed text as the field stores it: empty is Null except for texts.
    QVariant v = typed;
    // An emptied cell in a number column becomes Null, while in a text column the empty text is
    // kept as a value of its own.
    if (v.typeId() == QMetaType::QString && v.toString().isEmpty() && c.type != FieldType::Text
        && c.type != FieldType::Memo)
        v = QVariant();
    if (!platform::db::isNull(v) && v.typeId() == QMetaType::QString) {
        // This only tests whether the text can be converted: "abc" in a number column is refused.
        // The buffer then keeps the text itself, and the recordset's setValue() receives it on
        // commit.
        const bool fits = c.type == FieldType::Date      ? platform::db::toDateTime(v).has_value()
                          : platform::db::isNumberType(c.type)             ? platform::db::toNumber(v).has_value()
                                                          : true;
        if (!fits) {
            emit dataError(row, column, errors::make(c.type == FieldType::Date ? 1060 : errors::ConversionError));
            return false;
        }
    }
    if (validateCell && !validateCell(row, column, v))
        return false;
    // A new row is already in the state Adding and must stay there, or the commit would try to
    // edit an existing row.
    if (m_state == EditState::None)
        setState(EditState::Editing, row);
    m_buffer.insert(column, v);
    emit dataChanged(index(row, 0), index(row, static_cast<int>(m_columns.size()) - 1));
    return true;
}

// Shows a value in an unbound column of the pending row, past the checks of setCellValue(). It
// lives in the buffer, so it disappears when the row is committed or cancelled.
void GridModel::setPendingDisplayValue(int column, const QVariant& value)
{
    if (m_state == EditState::None || column < 0 || column >= m_columns.size() || m_columns.at(column).bound)
        return;
    m_buffer.insert(column, value);
    emit dataChanged(index(m_pendingRow, column), index(m_pendingRow, column));
}

// Writes the buffer to the recordset. On a failure the state and the buffer stay, so the user can
// correct the row and try again or cancel it. Without a pending edit it succeeds and does nothing.
Status GridModel::commitPendingRow()
{
    if (m_state == EditState::None || m_discarding)
        return {};
    const bool adding = m_state == EditState::Adding;
    const int row = m_pendingRow;
    QHash<QString, QVariant> values;
    for (auto it = m_buffer.cbegin(); it != m_buffer.cend(); ++it) {
        if (m_columns.at(it.key()).bound)
            values.insert(m_columns.at(it.key()).name, it.value());
    }
    // Asked before the recordset is touched; an error here needs nothing undone.
    if (beforeStore) {
        if (Status s = beforeStore(row, adding, values); !s.ok())
            return s;
    }
    // The row and the work that belongs to it as one unit.
    std::optional<platform::db::Transaction> unit;
    // Existing rows only: a new row is stored without this transaction and storeWithRow is not
    // called for it.
    if (storeWithRow && !adding && m_db) {
        unit.emplace(*m_db);
        if (!unit->started().ok())
            return unit->started();
    }
    if (adding) {
        if (Status s = m_rs->addNew(); !s.ok())
            return s;
    } else {
        // Reading cells for display moves the recordset, so its position cannot be relied on from
        // when the edit began.
        if (Status s = m_rs->setAbsolutePosition(row); !s.ok())
            return s;
        if (Status s = m_rs->edit(); !s.ok())
            return s;
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (Status s = m_rs->setValue(it.key(), it.value()); !s.ok()) {
            // Ends the edit begun on the recordset, so that a second attempt can start with
            // addNew() or edit() again.
            m_rs->cancelUpdate();
            return s;
        }
    }
    if (Status s = m_rs->update(); !s.ok()) {
        m_rs->cancelUpdate();
        return s;
    }
    if (unit) {
        // A failure leaves the transaction to roll the row back as well.
        if (Status s = storeWithRow(row, values); !s.ok())
            return s;
        if (Status s = unit->commit(); !s.ok())
            return s;
    }
    // The cached row holds the old values and goes first. Buffer and state are cleared before the
    // signals, so whoever reads the cell in answer to them gets what the recordset now holds.
    m_cache.remove(row);
    m_buffer.clear();
    setState(EditState::None, -1);
    emit dataChanged(index(row, 0), index(row, static_cast<int>(m_columns.size()) - 1));
    emit rowCommitted(row, adding);
    return {};
}

// Drops the typed values. An edited row shows its stored values again, while a new row is taken
// out of the model.
void GridModel::cancelPendingRow()
{
    if (m_state == EditState::None)
        return;
    const int row = m_pendingRow;
    if (m_state == EditState::Adding) {
        // Taking the row away moves a view's current cell off it, and a
        // view stores the pending row when its cell leaves it: the row the
        // user cancelled must not be stored on its way out.
        m_discarding = true;
        beginRemoveRows({}, row, row);
        m_buffer.clear();
        m_state = EditState::None;
        m_pendingRow = -1;
        endRemoveRows();
        m_discarding = false;
        emit editStateChanged(m_state);
        return;
    }
    m_buffer.clear();
    setState(EditState::None, -1);
    emit dataChanged(index(row, 0), index(row, static_cast<int>(m_columns.size()) - 1));
}

// Adds an empty row behind the stored ones: with 10 rows it gets index 10 and rowCount() becomes
// 11. It exists only in the model until commitPendingRow(). When a new row is already open, that
// one is kept.
Status GridModel::beginNewRow()
{
    if (!m_rs || !m_rs->isUpdatable() || !allowAddNew)
        return platform::db::errors::make(errors::ReadOnly);
    if (m_state == EditState::Adding)
        return {};
    // Another row's edit is stored first, since the buffer serves one row; if it cannot be stored,
    // no new row is opened.
    if (Status s = commitPendingRow(); !s.ok())
        return s;
    const int row = dataRowCount();
    beginInsertRows({}, row, row);
    m_buffer.clear();
    // State and row must change between the begin and end calls, so that rowCount() has grown by
    // the time views are told the insertion is done.
    m_state = EditState::Adding;
    m_pendingRow = row;
    endInsertRows();
    emit editStateChanged(m_state);
    return {};
}

// Opens a new row filled with the writable fields of another. The counter is left out because it
// cannot be typed into.
Status GridModel::copyRowToNew(int row)
{
    if (row < 0 || row >= dataRowCount())
        return platform::db::errors::make(errors::NoCurrentRecord);
    QHash<int, QVariant> values;
    for (int i = 0; i < m_columns.size(); ++i) {
        const GridColumn& c = m_columns.at(i);
        // Read before beginNewRow(), which clears the buffer. If the source row is being edited,
        // its typed values are copied, not the stored ones.
        if (c.bound && c.writable && !c.counter)
            values.insert(i, value(row, i));
    }
    if (Status s = beginNewRow(); !s.ok())
        return s;
    m_buffer = values;
    emit dataChanged(index(m_pendingRow, 0), index(m_pendingRow, static_cast<int>(m_columns.size()) - 1));
    return {};
}

// Returns how many stored rows were deleted. On an error it stops there; rows deleted before it
// remain deleted.
Result<int> GridModel::removeRows(QVector<int> rows)
{
    if (!m_rs || !m_rs->isUpdatable() || !allowDelete)
        return platform::db::errors::make(errors::ReadOnly);
    // From the bottom up, so that a deletion does not shift the rows still to come: 2, 5, 5
    // becomes 5, 2. Sorting also brings duplicates together, which std::unique needs.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    int removed = 0;
    for (const int row : std::as_const(rows)) {
        // The new row is not in the recordset, so it is cancelled and not counted.
        if (isNewRow(row)) {
            cancelPendingRow();
            continue;
        }
        if (row == m_pendingRow)
            cancelPendingRow();
        if (Status s = m_rs->setAbsolutePosition(row); !s.ok())
            return s.error();
        if (Status s = m_rs->remove(); !s.ok())
            return s.error();
        beginRemoveRows({}, row, row);
        // The cache is keyed by row number, and the rows behind the deleted one have all moved up.
        m_cache.clear();
        // A pending edit further down moves with its row: pending row 7 becomes 6 when row 3 is
        // deleted.
        if (m_state != EditState::None && m_pendingRow > row)
            --m_pendingRow;
        endRemoveRows();
        ++removed;
    }
    return removed;
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return dataRowCount() + (m_state == EditState::Adding ? 1 : 0);
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int col = index.column();
    const GridColumn& c = m_columns.at(col);
    switch (role) {
    case Qt::DisplayRole:
        // A yes/no column without a number format is drawn as a check box, so no text is given for
        // display; the edit role still returns "ja" or "nein".
        return c.type == FieldType::Boolean && c.bound && c.numberFormat.isEmpty() ? QVariant() : QVariant(text(row, col));
    case Qt::EditRole: {
        const QVariant v = value(row, col);
        // A Null starts the editor empty, even where text() would show something, such as "nein"
        // for a yes/no field.
        if (platform::db::isNull(v))
            return QString();
        return text(row, col);
    }
    case Qt::CheckStateRole:
        if (c.bound && c.type == FieldType::Boolean && c.numberFormat.isEmpty())
            return platform::db::toBool(value(row, col)) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c.alignment);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::DecorationRole:
    case PictureRole: {
        // The first request for a colour or picture has the row styled; the other roles then read
        // the same stored look.
        const CachedRow* r = cached(row);
        if (!r || !r->styled)
            return {};
        if (role == Qt::BackgroundRole)
            return r->style.background.value(col).isValid() ? QVariant(r->style.background.value(col)) : QVariant();
        if (role == Qt::ForegroundRole)
            return r->style.foreground.value(col).isValid() ? QVariant(r->style.foreground.value(col)) : QVariant();
        const int picture = r->style.picture.value(col);
        if (role == PictureRole)
            return picture;
        // Picture numbers count from 1, and 0 means none: picture 1 is pictures.at(0). A number
        // beyond the list shows nothing.
        return picture > 0 && picture <= pictures.size() ? QVariant(pictures.at(picture - 1)) : QVariant();
    }
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= m_columns.size())
            return {};
        const GridColumn& c = m_columns.at(section);
        // An empty caption is replaced by the field name unless captionAsGiven asks for it to stay
        // empty.
        return c.caption.isEmpty() && !c.captionAsGiven ? c.name : c.caption;
    }
    if (isNewRow(section))
        return kNewRowMarker;
    if (m_state == EditState::Editing && section == m_pendingRow)
        return kEditedRowMarker;
    return QString();
}

// Decides what the user may change; setCellValue() checks the same flags, so a call from code
// cannot get past a locked column either.
Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const GridColumn& c = m_columns.at(index.column());
    const bool newRow = isNewRow(index.row());
    // An unbound column is locked unless its window opens it: what is typed
    // there stays in the edit buffer for the window, and is never written.
    const bool typedInto = c.bound ? c.writable && !c.counter : m_rs != nullptr;
    // All conditions must hold together: an updatable recordset, an open column, and the
    // permission that fits the row, allowAddNew for the new row and allowEdit for stored ones.
    const bool editable = isUpdatable() && typedInto && !c.readOnly && (newRow ? allowAddNew : allowEdit);
    if (editable)
        f |= c.type == FieldType::Boolean && c.numberFormat.isEmpty() ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    // A ticked box is passed on as the number -1 and a cleared one as 0, the engine's values for
    // yes and no. Being numbers, they skip the text checks in setCellValue().
    if (role == Qt::CheckStateRole)
        return setCellValue(index.row(), index.column(),
                            QVariant(value.toInt() == Qt::Checked ? -1 : 0));
    if (role != Qt::EditRole)
        return false;
    return setCellValue(index.row(), index.column(), value);
}

}  // namespace platform::grid

#pragma once

// What every check-data loader shares: the status line and hourglass while
// it works, one query per table read row by row into records, and the
// reading of window cells and text boxes into the fields of a record. Used
// by the loaders of this folder only.

#include "platform/base/Result.h"
#include "platform/db/JetValues.h"
#include "plausi/data/CheckDataValues.h"
#include "plausi/data/SurveyWindowReader.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace core {
class App;
}

namespace platform::db {
class StatementRow;
}

namespace plausi::data::detail {

// The loader's status text with the busy suffix and the hourglass for the
// life of the scope; then the default pointer and the ready text.
class LoaderScope {
public:
    LoaderScope(core::App& app, const QString& status);
    ~LoaderScope();
    LoaderScope(const LoaderScope&) = delete;
    LoaderScope& operator=(const LoaderScope&) = delete;

private:
    core::App& m_app;
};

// The status text with the busy suffix and the hourglass, left for the
// caller to reset.
void ShowLoaderStatus(core::App& app, const QString& status);

template <typename Record>
struct RecordField;

// The row a loader's statement stands on, read by column name or by the
// position of a column. A walk keeps one for all its rows: the positions of
// the columns asked for are found at the first row and kept for the rest.
class StoredRow {
public:
    StoredRow() = default;
    StoredRow(const StoredRow&) = delete;
    StoredRow& operator=(const StoredRow&) = delete;
    // The walk's next row.
    void standOn(const platform::db::StatementRow& row) { m_row = &row; }

    // Null when the row has no such column.
    QVariant value(const char* column) const { return valueAt(indexOf(column)); }
    bool isNull(const char* column) const { return isNullAt(indexOf(column)); }
    // The value as text; "" for Null.
    QString text(const char* column) const { return textAt(indexOf(column)); }
    // The value as a whole number; 0 for Null and what is no number.
    int integer(const char* column) const { return integerAt(indexOf(column)); }
    // A yes/no column: -1 yes, 0 no or Null.
    int truth(const char* column) const { return truthAt(indexOf(column)); }
    float real(const char* column) const { return realAt(indexOf(column)); }

    // The position of a column in the statement; -1 when it has none.
    int indexOf(const char* column) const;
    // The positions of the columns of a list of fields, in the list's order.
    template <typename Record>
    const std::vector<int>& positionsOf(const QList<RecordField<Record>>& fields) const;

    // The same by position; a position of -1 reads as Null.
    QVariant valueAt(int index) const;
    bool isNullAt(int index) const;
    QString textAt(int index) const;
    int integerAt(int index) const;
    int truthAt(int index) const;
    float realAt(int index) const;

private:
    const platform::db::StatementRow* m_row = nullptr;
    // The columns asked for by name, by where the name lies (a loader's
    // literal), its text kept to make sure the place still holds that name.
    struct NamedColumn {
        const char* at = nullptr;
        QByteArray name;
        int index = -1;
    };
    static constexpr std::size_t kNamedSlots = 64;
    mutable std::array<NamedColumn, kNamedSlots> m_named{};
    // The positions of the lists of fields met in this walk, by where the
    // list and its columns' names lie.
    struct ListPositions {
        const void* list = nullptr;
        std::vector<const char*> columns;
        std::vector<int> positions;
    };
    static constexpr std::size_t kLists = 8;
    mutable std::vector<ListPositions> m_lists;
    mutable std::size_t m_nextList = 0;
};

// Opens a statement on KVQPC.MDB and hands each row to `each`, in the
// statement's order.
platform::Status ForEachStoredRow(core::App& app, const QString& statement, const QVariantList& params,
                                  const std::function<void(const StoredRow&)>& each);

// The same for the first row only, when there is one.
platform::Status ForFirstStoredRow(core::App& app, const QString& statement, const QVariantList& params,
                                   const std::function<void(const StoredRow&)>& first);

// What a loader read, or the failure of its reading: a loader never hands
// part of a table on as if it were the whole.
template <typename T>
platform::Result<T> Loaded(const platform::Status& read, T rows)
{
    if (!read.ok())
        return read.error();
    return platform::Result<T>(std::move(rows));
}

// The cells of one row of a window's grid. A cell that cannot be read (no
// window, no grid, no such column or row) leaves its field as it was,
// except a truth value, which becomes -1.
class CellReader {
public:
    CellReader(const SurveyGridReader* grid, int row) : m_grid(grid), m_row(row) {}
    std::optional<QString> text(const QString& column) const;

private:
    const SurveyGridReader* m_grid;
    int m_row;
};

// The grid of a loaded window; null when the window or its grid is not there.
const SurveyGridReader* GridOf(const OpenSurveyWindows& windows, const QString& form, const QString& grid);

// --- record fields by column name ------------------------------------------------

enum class FieldKind {
    Text,     // QString; a fixed width when width > 0
    Integer,  // int
    Truth,    // int: -1 yes, 0 no
    Real,     // float
};

template <typename Record>
struct RecordField {
    const char* column;
    FieldKind kind;
    QString Record::*text = nullptr;
    int Record::*integer = nullptr;
    float Record::*real = nullptr;
    int width = 0;
};

template <typename Record>
RecordField<Record> Text(const char* column, QString Record::*member, int width = 0)
{
    return {column, FieldKind::Text, member, nullptr, nullptr, width};
}

template <typename Record>
RecordField<Record> Integer(const char* column, int Record::*member)
{
    return {column, FieldKind::Integer, nullptr, member, nullptr, 0};
}

template <typename Record>
RecordField<Record> Truth(const char* column, int Record::*member)
{
    return {column, FieldKind::Truth, nullptr, member, nullptr, 0};
}

template <typename Record>
RecordField<Record> Real(const char* column, float Record::*member)
{
    return {column, FieldKind::Real, nullptr, nullptr, member, 0};
}

template <typename Record>
const std::vector<int>& StoredRow::positionsOf(const QList<RecordField<Record>>& fields) const
{
    // A list is known by where it and its columns' names lie: the loaders'
    // lists are tables of literals, the same for every row of a walk.
    const auto sameList = [&](const ListPositions& known) {
        if (known.list != fields.constData() || known.columns.size() != static_cast<std::size_t>(fields.size()))
            return false;
        for (std::size_t i = 0; i < known.columns.size(); ++i)
            if (known.columns[i] != fields.at(static_cast<qsizetype>(i)).column)
                return false;
        return true;
    };
    for (const ListPositions& known : m_lists)
        if (sameList(known))
            return known.positions;
    ListPositions found;
    found.list = fields.constData();
    for (const RecordField<Record>& f : fields) {
        found.columns.push_back(f.column);
        found.positions.push_back(indexOf(f.column));
    }
    if (m_lists.size() < kLists) {
        m_lists.push_back(std::move(found));
        return m_lists.back().positions;
    }
    ListPositions& slot = m_lists[m_nextList];
    m_nextList = (m_nextList + 1) % kLists;
    slot = std::move(found);
    return slot.positions;
}

template <typename Record>
const RecordField<Record>* FindField(const QList<RecordField<Record>>& fields, const QString& column)
{
    for (const RecordField<Record>& f : fields)
        if (column.compare(QLatin1StringView(f.column), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// A field from its stored column at a position: texts "" and numbers 0 for
// Null; a field of fixed width keeps what it held for Null.
template <typename Record>
void FillFromStoredAt(Record& record, const StoredRow& row, const RecordField<Record>& f, int at)
{
    switch (f.kind) {
    case FieldKind::Text:
        if (f.width > 0) {
            if (!row.isNullAt(at))
                record.*f.text = FixedWidth(row.textAt(at), f.width);
        } else {
            record.*f.text = row.textAt(at);
        }
        break;
    case FieldKind::Integer: record.*f.integer = row.integerAt(at); break;
    case FieldKind::Truth: record.*f.integer = row.truthAt(at); break;
    case FieldKind::Real: record.*f.real = row.realAt(at); break;
    }
}

template <typename Record>
void FillFromStored(Record& record, const StoredRow& row, const RecordField<Record>& f)
{
    FillFromStoredAt(record, row, f, row.indexOf(f.column));
}

template <typename Record>
void FillFromStored(Record& record, const StoredRow& row, const QList<RecordField<Record>>& fields)
{
    const std::vector<int>& at = row.positionsOf(fields);
    for (qsizetype i = 0; i < fields.size(); ++i)
        FillFromStoredAt(record, row, fields.at(i), at[static_cast<std::size_t>(i)]);
}

// A list of fields filled from every row of one walk: the positions of
// their columns found at the walk's first row and kept for the rest, with
// nothing looked up or compared again for each row. For a walk over
// thousands of rows (the school's teaching lines).
template <typename Record>
class StoredFields {
public:
    explicit StoredFields(const QList<RecordField<Record>>& fields) : m_fields(fields) {}

    void fill(Record& record, const StoredRow& row)
    {
        if (!m_resolved) {
            for (const RecordField<Record>& f : m_fields)
                m_at.push_back(row.indexOf(f.column));
            m_resolved = true;
        }
        for (qsizetype i = 0; i < m_fields.size(); ++i)
            FillFromStoredAt(record, row, m_fields.at(i), m_at[static_cast<std::size_t>(i)]);
    }

private:
    const QList<RecordField<Record>>& m_fields;
    std::vector<int> m_at;
    bool m_resolved = false;
};

// A field from a text read in a window (a cell or a text box); no value:
// the text could not be read.
template <typename Record>
void FillFromText(Record& record, const std::optional<QString>& text, const RecordField<Record>& f)
{
    switch (f.kind) {
    case FieldKind::Text:
        if (text)
            record.*f.text = f.width > 0 ? FixedWidth(*text, f.width) : *text;
        break;
    case FieldKind::Integer:
        if (text) {
            if (const auto n = WholeNumberOfText(*text))
                record.*f.integer = *n;
        }
        break;
    case FieldKind::Truth: record.*f.integer = text ? TruthOfText(*text) : -1; break;
    case FieldKind::Real:
        if (text) {
            if (const auto n = platform::db::toNumber(QVariant(*text)))
                record.*f.real = static_cast<float>(*n);
        }
        break;
    }
}

// The columns of a list of fields, in order.
template <typename Record>
QStringList ColumnsOf(const QList<RecordField<Record>>& fields)
{
    QStringList out;
    for (const RecordField<Record>& f : fields)
        out.append(QLatin1StringView(f.column));
    return out;
}

// Column names written as a list.
QStringList ColumnNames(std::initializer_list<const char*> names);

// The named columns of a grid row into the fields of the same names.
template <typename Record>
void FillFromCells(Record& record, const CellReader& cells, const QList<RecordField<Record>>& fields,
                   const QStringList& columns)
{
    for (const QString& column : columns) {
        const RecordField<Record>* f = FindField(fields, column);
        Q_ASSERT(f);
        if (f)
            FillFromText(record, cells.text(column), *f);
    }
}

}  // namespace plausi::data::detail

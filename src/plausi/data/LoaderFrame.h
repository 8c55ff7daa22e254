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

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

namespace core {
class App;
}

namespace platform::db {
class Recordset;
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

// The current row of a recordset, read by column name.
class StoredRow {
public:
    explicit StoredRow(const platform::db::Recordset& rs) : m_rs(rs) {}
    // Null when the row has no such column.
    QVariant value(const char* column) const;
    bool isNull(const char* column) const;
    // The value as text; "" for Null.
    QString text(const char* column) const;
    // The value as a whole number; 0 for Null and what is no number.
    int integer(const char* column) const;
    // A yes/no column: -1 yes, 0 no or Null.
    int truth(const char* column) const;
    float real(const char* column) const;

private:
    int indexOf(const char* column) const;
    const platform::db::Recordset& m_rs;
    // The fields of the columns asked for, found once for all rows: by
    // where a column's name lies (a loader's literal), its text kept to
    // make sure the place still holds that name.
    mutable QHash<const char*, std::pair<QByteArray, int>> m_indices;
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
const RecordField<Record>* FindField(const QList<RecordField<Record>>& fields, const QString& column)
{
    for (const RecordField<Record>& f : fields)
        if (column.compare(QLatin1StringView(f.column), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// A field from its stored column: texts "" and numbers 0 for Null; a field
// of fixed width keeps what it held for Null.
template <typename Record>
void FillFromStored(Record& record, const StoredRow& row, const RecordField<Record>& f)
{
    switch (f.kind) {
    case FieldKind::Text:
        if (f.width > 0) {
            if (!row.isNull(f.column))
                record.*f.text = FixedWidth(row.text(f.column), f.width);
        } else {
            record.*f.text = row.text(f.column);
        }
        break;
    case FieldKind::Integer: record.*f.integer = row.integer(f.column); break;
    case FieldKind::Truth: record.*f.integer = row.truth(f.column); break;
    case FieldKind::Real: record.*f.real = row.real(f.column); break;
    }
}

template <typename Record>
void FillFromStored(Record& record, const StoredRow& row, const QList<RecordField<Record>>& fields)
{
    for (const RecordField<Record>& f : fields)
        FillFromStored(record, row, f);
}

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

#pragma once

#include "platform/base/Result.h"
#include "platform/db/FieldType.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <optional>
#include <type_traits>

namespace platform::db {

class Connection;
struct Translation;

// Rows of a statement, moved through one at a time. Over one table the rows
// can be edited, added and deleted while moving (a dynaset): the set of rows
// is fixed when it opens, and each row is read fresh when the recordset moves
// to it after a write, so writes elsewhere are never overwritten with stale
// values. Other statements give a read-only snapshot.
class Recordset {
public:
    enum class EditMode { None, Edit, Add };

    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool eof() const;
    bool bof() const;
    // The number of rows (the whole set is known once the recordset is open).
    int recordCount() const;
    bool isUpdatable() const;

    Status moveFirst();
    Status moveLast();
    Status moveNext();
    Status movePrevious();
    // 0-based position of the current row; -1 at BOF or EOF.
    int absolutePosition() const;
    Status setAbsolutePosition(int position);

    int fieldCount() const;
    QString fieldName(int index) const;
    FieldType fieldType(int index) const;
    int fieldIndex(const QString& name) const;  // -1 when absent; any case
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }

    // The value of a field of the current row (of the edit buffer while
    // editing); 3265 for an unknown field, 3021 without a current row.
    Result<QVariant> field(const QString& name) const;
    Result<QVariant> field(int index) const;
    // The same where the caller knows the field exists: Null (and a logged
    // warning) for an unknown field or no current row. A row that could not
    // be read is kept as the recordset's read failure as well.
    QVariant value(const QString& name) const;
    QVariant value(int index) const;
    // The first failure of value() to read its row since the last call, and
    // forgets it; ForEachRow asks after every row.
    Status takeReadFailure();
    void clearReadFailure();

    Status edit();
    Status addNew();
    Status setValue(const QString& name, const QVariant& value);
    // The same for the field at an index (fieldIndex), for a caller that
    // writes the same fields row after row.
    Status setValue(int index, const QVariant& value);
    Status update();
    void cancelUpdate();
    Status remove();
    EditMode editMode() const;

    // The row key of the current row and of the row last added or changed.
    std::optional<qint64> bookmark() const;
    std::optional<qint64> lastModified() const;
    Status moveToBookmark(qint64 bookmark);

    // Reads the rows again.
    Status requery();

private:
    friend class Database;
    struct Impl;
    explicit Recordset(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

// Hands each row from the current one to the last to `each` (with the
// recordset, or with nothing), moving on after it. A step that fails, or a
// value() in `each` that could not read its row, ends the walk with that
// error: a failure is never taken for the end of the rows or for a row of
// Nulls. `each` returns nothing, a Status (a failure ends the walk with it)
// or a bool (false: the walk stops there, without an error).
template <typename Each>
Status ForEachRow(Recordset& rows, Each&& each)
{
    rows.clearReadFailure();
    const auto call = [&] {
        if constexpr (std::is_invocable_v<Each&, Recordset&>)
            return each(rows);
        else
            return each();
    };
    using Returned = decltype(call());
    while (!rows.eof()) {
        if constexpr (std::is_void_v<Returned>) {
            call();
        } else if constexpr (std::is_same_v<Returned, bool>) {
            if (!call())
                return rows.takeReadFailure();
        } else {
            if (Status s = call(); !s.ok())
                return s;
        }
        if (Status s = rows.takeReadFailure(); !s.ok())
            return s;
        if (Status s = rows.moveNext(); !s.ok())
            return s;
    }
    return {};
}

}  // namespace platform::db

#pragma once

#include "platform/base/Result.h"
#include "platform/db/FieldType.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace platform::db {

class Database;

// Writes rows of one table by their keys, one bound statement each, for a
// run that stores many rows (a record file's lines): a new row is added, a
// row it knows the key of is read and changed, without a recordset over the
// table's rows. The table's fields are found once; a value is checked and
// converted as a recordset's edit does (3163 too long, 3421 no number or
// date, 3349 out of range), so a row comes out the same either way. Fields
// not set in a new row take their defaults, the counter its next number, as
// a new row of a recordset does.
class RowWriter {
public:
    // 3078 when the table does not exist.
    static Result<std::unique_ptr<RowWriter>> open(Database& db, const QString& table);
    ~RowWriter();
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;

    int fieldCount() const;
    QString fieldName(int index) const;
    FieldType fieldType(int index) const;
    int fieldIndex(const QString& name) const;  // -1 when absent; any case

    // A field of the row being written; 3265 for an unknown field.
    Status setValue(int index, const QVariant& value);
    Status setValue(const QString& name, const QVariant& value);
    // A field of the row being written as a recordset shows it: the value
    // set, else the stored one of a row read by load(); Null for a new row's
    // field not set.
    QVariant value(int index) const;

    // Adds the row of the fields set and forgets them, whether it was added
    // or not. The new row's key.
    Result<qint64> insert();
    // Whether a stored row holds the value in the field, compared as the
    // field's collation compares (as "WHERE field = ?" finds rows).
    Result<bool> hasRowWith(int index, const QVariant& value);

    // Reads the stored row of a key, to change it (3021 when there is none).
    Status load(qint64 key);
    // Writes the fields set to the row load() read and forgets them.
    Status update();
    // Forgets the fields set and the row read: the next row is a new one.
    void clear();

private:
    struct Impl;
    explicit RowWriter(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

}  // namespace platform::db

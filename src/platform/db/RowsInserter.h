#pragma once

#include "platform/base/Result.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace platform::db {

class Database;

// Adds many new rows of the same fields to one table, for a run that writes
// thousands of them at once (a check run's findings): the rows go in a
// group at a time through one statement prepared once, each value bound in
// place as it is set, a text encoded into a buffer kept from row to row and
// not bound again while the next row gives the very same text. A text is
// measured against its Text field's size when it is set (3163 when longer),
// as a statement's write would measure it, but without the engine calling
// back for each value; a value given to a number or date field is stored
// and refused as a recordset's field stores and refuses it (3421, 3349).
// Rows are written when their group is full and by finish(); a write that
// fails may leave the rows of its group unwritten: the caller's transaction
// is to be rolled back then.
class RowsInserter {
public:
    // The fields of each row, in the order setText/setNumber number them;
    // 3078 when the table does not exist, 3265 for an unknown field.
    static Result<std::unique_ptr<RowsInserter>> open(Database& db, const QString& table, const QStringList& fields);
    ~RowsInserter();
    RowsInserter(const RowsInserter&) = delete;
    RowsInserter& operator=(const RowsInserter&) = delete;

    // A value of the row being put together, by the field's place in the
    // list given to open(). Every field is to be set for each row.
    Status setText(int field, const QString& text);
    Status setNumber(int field, qint64 number);
    // The row set is added; written with the rest of its group.
    Status addRow();
    // Writes the rows added and not yet written; the rows written in all.
    Result<int> finish();

private:
    Status setStored(int field, const QVariant& value);
    Status setTextAsIs(int field, const QString& text);
    Status setNumberAsIs(int field, qint64 number);
    struct Impl;
    explicit RowsInserter(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

}  // namespace platform::db

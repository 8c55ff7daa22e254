#pragma once

#include "platform/base/Result.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace platform::db {

class Database;

// Gives many rows of one table, each found by its key, new values of the
// same few fields, for a run that writes results of thousands of rows at
// once (a check run's counts and date per line): the rows that get the same
// values go in a group at a time through one statement prepared once, the
// values bound once for the group and each key bound as the number it is.
// The engine goes to each row by its key and compares no text made for the
// row, where a translated statement of the same meaning called back into
// the program for each row.
// Only rows whose scope field holds the scope value are written (a school's
// rows: a key of another school's row changes nothing), and of them only
// those that do not hold the values already: a run again over unchanged
// rows on the same day rewrites none of them. A value is stored
// as a recordset's field and a statement's write store it: a Date field
// takes the stored date form of a date or date text, a number field a
// number in its type's range, a text must fit its Text field; what does not
// fit is refused with the recordset's errors (3421, 3349, 3163). A group is
// written when it is full, when other values follow, and by finish(); a
// write that fails may leave rows of its group unwritten: the caller's
// transaction is to be rolled back then.
class RowsUpdater {
public:
    // The fields to write, in the order setValues takes their values; the
    // key field (the table's counter, whose index finds a row at once) and
    // the scope field with the value the rows must hold. 3078 when the table
    // does not exist, 3265 for an unknown field.
    static Result<std::unique_ptr<RowsUpdater>> open(Database& db, const QString& table, const QStringList& fields,
                                                     const QString& keyField, const QString& scopeField,
                                                     const QVariant& scope);
    ~RowsUpdater();
    RowsUpdater(const RowsUpdater&) = delete;
    RowsUpdater& operator=(const RowsUpdater&) = delete;

    // The values the rows named from now on get, one per field. Rows named
    // before are written first with theirs.
    Status setValues(const QVariantList& values);
    // The row of this key gets the values set last.
    Status addRow(qint64 key);
    // Writes the rows named and not yet written; the rows changed in all
    // (not those that held their values already).
    Result<int> finish();

private:
    struct Impl;
    explicit RowsUpdater(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

}  // namespace platform::db

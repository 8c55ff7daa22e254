#pragma once

#include <QString>

namespace testing_support {

// Makes every write of a kind ("INSERT", "UPDATE", "DELETE") to a table of a
// database file fail from now on, for the rows that meet the condition (an
// SQL expression over NEW/OLD; empty for every row). The failure comes from
// the engine itself, as a locked or damaged file would give one.
void FailWritesTo(const QString& databasePath, const QString& table, const QString& event,
                  const QString& condition = {});

// Lets every write to the file that FailWritesTo made fail succeed again.
void LetWritesSucceed(const QString& databasePath);

// Makes every statement that reads a table of a database file fail from now
// on, as a damaged file would: the table is renamed out of the way by a
// connection of its own, so the program's open connections see it vanish.
// Rows already read stay with whoever read them.
void FailReadsOf(const QString& databasePath, const QString& table);

// While it lives, every row read of a recordset on a database file whose
// name ends with `fileName` fails once the recordset has opened (a damaged
// page, a lost network file): a recordset with more rows than it reads at
// once fails on its way through them.
class FailingRowReads {
public:
    explicit FailingRowReads(const QString& fileName);
    ~FailingRowReads();
    FailingRowReads(const FailingRowReads&) = delete;
    FailingRowReads& operator=(const FailingRowReads&) = delete;
};

}  // namespace testing_support

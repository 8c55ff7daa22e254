#pragma once

#include <QString>

#include <functional>

// A hook into every file operation the database engine makes, through which
// tests and the crash test make a disk fill up or the process die at a
// chosen write. Without a hook the engine works on its files directly; the
// program itself never sets one.
namespace platform::db::faults {

enum class Operation {
    Write,     // bytes written to a database file or a journal
    Truncate,
    Sync,      // written bytes forced to the disk
    Delete,    // a journal deleted (the moment a rollback-journal commit takes effect)
    RowRead,   // a recordset reading rows after it opened: by their keys, or a forward
               // snapshot or a walk (Database::forEachRow) stepping on to its next row
};

// Returns 0 to let the operation run, or the engine's result code it shall
// fail with (13 is SQLITE_FULL, a full disk). The path is the file's.
using Hook = std::function<int(Operation operation, const QString& path)>;

// Sets the hook for every connection opened from now on; an empty hook
// lets every operation run again.
void setHook(Hook hook);

// What the hook answers for an operation on a file: 0 without a hook. For
// the database layer's own reads that the engine serves from its cache.
int check(Operation operation, const QString& path);

}  // namespace platform::db::faults

#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QLockFile;

// Two programs must not work on the same school's data at once. The
// database files are opened in shared mode (the evaluation program and the
// domain functions read them beside the main program), so a file in use
// cannot be told from the file itself: the main program holds an advisory
// lock beside each of its database files ("<file>.lock", QLockFile) from the
// login to its end, and the lock test asks whether another program holds it.
// A lock left by a program that died is taken over.
namespace core {

class App;

// The lock file of a database file: beside it, in the spelling the file has
// on disk, with ".lock" appended.
QString DatabaseLockPath(const QString& databasePath);

// The locks this program holds.
class DatabaseFileLocks {
public:
    DatabaseFileLocks();
    ~DatabaseFileLocks();
    DatabaseFileLocks(const DatabaseFileLocks&) = delete;
    DatabaseFileLocks& operator=(const DatabaseFileLocks&) = delete;

    // Lets go of the locks held so far and locks the given files. A file
    // that another program holds stays unlocked here (the lock test reports
    // it); the files this program now holds are returned.
    QStringList Lock(const QStringList& databasePaths);
    void Release();
    bool Holds(const QString& databasePath) const;

private:
    struct Held;
    std::vector<std::unique_ptr<Held>> m_held;
};

// Locks the three database files that the lock test looks at (KVQPC.MDB,
// KVQVW.MDB, KVQTABS.MDB) for this program.
void LockDatabaseFiles(App& app);

// The lock test: false only when another program holds the lock of the file;
// true for a file this program holds, a file without a lock and a file that
// does not exist.
bool DatabaseFileNotLocked(const App& app, const QString& path);

}  // namespace core

#include "core/setup/DatabaseLocks.h"

#include "core/App.h"
#include "platform/files/Files.h"
#include "platform/files/ProgramLock.h"

#include <QFileInfo>
#include <QLockFile>

namespace core {

namespace {

// A lock is held for as long as the program runs, however long that is: it
// never becomes stale by age, only when its program is gone.
void keepForever(QLockFile& lock)
{
    lock.setStaleLockTime(0);
}

}  // namespace

struct DatabaseFileLocks::Held {
    explicit Held(const QString& path) : lockPath(path), lock(path) {}
    QString lockPath;
    QLockFile lock;
};

QString DatabaseLockPath(const QString& databasePath)
{
    return platform::files::resolve(platform::files::toNativeSeparators(databasePath)) + u".lock";
}

DatabaseFileLocks::DatabaseFileLocks() = default;
DatabaseFileLocks::~DatabaseFileLocks() = default;

QStringList DatabaseFileLocks::Lock(const QStringList& databasePaths)
{
    Release();
    QStringList locked;
    for (const QString& path : databasePaths) {
        if (path.isEmpty() || Holds(path))
            continue;
        auto held = std::make_unique<Held>(DatabaseLockPath(path));
        keepForever(held->lock);
        if (!held->lock.tryLock(0))
            continue;
        platform::files::restrictLockFile(held->lockPath);
        m_held.push_back(std::move(held));
        locked.append(path);
    }
    return locked;
}

void DatabaseFileLocks::Release()
{
    m_held.clear();  // QLockFile lets go in its destructor
}

bool DatabaseFileLocks::Holds(const QString& databasePath) const
{
    const QString lockPath = DatabaseLockPath(databasePath);
    for (const auto& h : m_held)
        if (h->lockPath == lockPath)
            return true;
    return false;
}

void LockDatabaseFiles(App& app)
{
    if (!app.setup.Locks)
        app.setup.Locks = std::make_unique<DatabaseFileLocks>();
    const Paths& p = app.paths;
    (void)app.setup.Locks->Lock({p.SurveyDbPath, p.AdminDbPath, p.KeyTablesDbPath});
}

bool DatabaseFileNotLocked(const App& app, const QString& path)
{
    if (app.setup.Locks && app.setup.Locks->Holds(path))
        return true;
    const QString lockPath = DatabaseLockPath(path);
    if (!QFileInfo::exists(lockPath))
        return true;
    QLockFile probe(lockPath);
    keepForever(probe);
    if (probe.tryLock(0)) {
        // Free, or left by a program that is gone.
        probe.unlock();
        return true;
    }
    return probe.error() != QLockFile::LockFailedError;
}

}  // namespace core

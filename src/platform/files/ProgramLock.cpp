#include "platform/files/ProgramLock.h"

#include "platform/files/Files.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace platform::files {

void restrictLockFile(const QString& lockFile)
{
    // The lock file names the process, its host and program: the rights of
    // a data file of its folder, whatever the file-creation mask gave it.
    QFile::setPermissions(lockFile, dataFilePermissionsIn(QFileInfo(lockFile).absolutePath()));
}

ProgramLock::ProgramLock(QString lockFile) : m_lockFile(std::move(lockFile)) {}

ProgramLock::~ProgramLock() = default;

bool ProgramLock::Acquire()
{
    if (Held())
        return true;
    if (m_lockFile.isEmpty())
        return true;
    // The settings folder may not exist yet on a user's first start.
    (void)makeDataFolder(QFileInfo(m_lockFile).absolutePath());
    auto lock = std::make_unique<QLockFile>(m_lockFile);
    // The program runs for hours: only a dead holder makes the lock stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        restrictLockFile(m_lockFile);
        return true;
    }
    return lock->error() != QLockFile::LockFailedError;
}

bool ProgramLock::Held() const
{
    return m_lock && m_lock->isLocked();
}

void ProgramLock::Release()
{
    m_lock.reset();  // QLockFile lets go in its destructor
}

}  // namespace platform::files

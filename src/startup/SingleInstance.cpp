#include "startup/SingleInstance.h"

#include "platform/files/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace startup {

SingleInstance::SingleInstance(QString lockFile) : m_lockFile(std::move(lockFile)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::Acquire()
{
    if (Held())
        return true;
    (void)platform::files::makeDataFolder(QFileInfo(m_lockFile).absolutePath());
    auto lock = std::make_unique<QLockFile>(m_lockFile);
    // The program runs for hours: only a dead holder makes the lock stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        return true;
    }
    // A folder that cannot hold the lock file cannot tell a second program
    // either; the program is then let run.
    return lock->error() != QLockFile::LockFailedError;
}

bool SingleInstance::Held() const
{
    return m_lock && m_lock->isLocked();
}

void SingleInstance::Release()
{
    m_lock.reset();  // QLockFile lets go in its destructor
}

QString InstanceLockFile(const QString& settingsFolder)
{
    return platform::files::joinPath(settingsFolder, QStringLiteral("kvqpc32.lock"));
}

}  // namespace startup

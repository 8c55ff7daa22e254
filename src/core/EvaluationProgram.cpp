#include "core/EvaluationProgram.h"

#include <QLockFile>

#include <utility>

namespace core {

EvaluationLockCheck::EvaluationLockCheck(QString lockFile) : m_lockFile(std::move(lockFile)) {}

bool EvaluationLockCheck::IsEvaluationProgramRunning()
{
    if (m_lockFile.isEmpty())
        return false;
    QLockFile lock(m_lockFile);
    // Only a dead holder makes a lock stale, never its age: the evaluation
    // program holds its lock for hours.
    lock.setStaleLockTime(0);
    if (lock.tryLock(0)) {
        lock.unlock();
        return false;
    }
    // A folder that cannot hold the lock file means nobody holds a lock there.
    return lock.error() == QLockFile::LockFailedError;
}

}  // namespace core

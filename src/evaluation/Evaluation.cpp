#include "evaluation/Evaluation.h"

#include "core/App.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace evaluation {

EvaluationLock::EvaluationLock(QString lockFile) : m_lockFile(std::move(lockFile)) {}

EvaluationLock::~EvaluationLock()
{
    Release();
}

bool EvaluationLock::Acquire()
{
    if (m_lock)
        return true;
    if (m_lockFile.isEmpty())
        return false;
    // The settings folder may not exist yet on a user's first start.
    QDir().mkpath(QFileInfo(m_lockFile).absolutePath());
    auto lock = std::make_unique<QLockFile>(m_lockFile);
    // The program runs for hours: only a dead holder makes the lock stale.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    m_lock = std::move(lock);
    return true;
}

bool EvaluationLock::Held() const
{
    return m_lock != nullptr;
}

void EvaluationLock::Release()
{
    if (!m_lock)
        return;
    m_lock->unlock();
    m_lock.reset();
}

Evaluation::Evaluation(core::App& app) : app(app), lock(app.paths.EvaluationLockFile) {}

Evaluation::~Evaluation() = default;

}  // namespace evaluation

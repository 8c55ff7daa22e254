#include "core/EvaluationProgram.h"

#include "core/App.h"

#include "platform/ui/MessageService.h"

#include <QLockFile>

namespace core {

EvaluationLockCheck::EvaluationLockCheck(const App& app) : m_app(app) {}

bool EvaluationLockCheck::IsEvaluationProgramRunning()
{
    const QString& lockFile = m_app.paths.EvaluationLockFile;
    if (lockFile.isEmpty())
        return false;
    QLockFile lock(lockFile);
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

bool RefuseWhileEvaluationRuns(App& app, EvaluationProgramCheck& evaluation)
{
    if (!evaluation.IsEvaluationProgramRunning())
        return false;
    app.ui.show({QStringLiteral("Sie haben die 'Dovizezaz Auswertungen' gestartet. Bitte beenden Sie dieses "
                                "Programm zuerst!"),
                 QStringLiteral("Wiltrava Auswertung läuft!"), platform::ui::Icon::Critical,
                 platform::ui::Buttons::Ok, 0, {}});
    return true;
}

}  // namespace core

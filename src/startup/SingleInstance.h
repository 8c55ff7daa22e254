#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace startup {

// Only one main program runs per user: the first one holds a lock file in
// the user's settings folder for as long as it runs. A lock left behind by a
// program that died is taken over.
class SingleInstance {
public:
    explicit SingleInstance(QString lockFile);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock; false when another running program holds it.
    bool Acquire();
    bool Held() const;
    void Release();

private:
    QString m_lockFile;
    std::unique_ptr<QLockFile> m_lock;
};

// The lock file of the main program in a settings folder.
QString InstanceLockFile(const QString& settingsFolder);

}  // namespace startup

#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace platform::files {

// Gives a lock file just taken the rights of a data file of its folder (its
// user's alone), whatever the file-creation mask gave it.
void restrictLockFile(const QString& lockFile);

// A lock file a program holds for as long as it runs, so that a second
// program (or another program asking) sees it running. A lock left behind by
// a program that died is taken over.
class ProgramLock {
public:
    explicit ProgramLock(QString lockFile);
    ~ProgramLock();
    ProgramLock(const ProgramLock&) = delete;
    ProgramLock& operator=(const ProgramLock&) = delete;

    // Takes the lock; false only when another running program holds it. A
    // folder that cannot hold the lock file cannot tell a second program
    // either: the program then runs without the lock.
    bool Acquire();
    bool Held() const;
    void Release();

private:
    QString m_lockFile;
    std::unique_ptr<QLockFile> m_lock;
};

}  // namespace platform::files

#pragma once

#include <QFile>
#include <QFileDevice>
#include <QString>

#include <sys/stat.h>

// What a test of access rights needs: the process's file-creation mask set
// for a while, and a file's rights as the system gives them to its owner,
// group and others.
namespace testing_support {

// The file-creation mask while it lives; the one before afterwards.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_previous(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_previous); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_previous;
};

// The rights of a file for its owner, group and others (Qt's flags of the
// user who asks left out).
inline QFileDevice::Permissions OwnerGroupOtherRights(const QString& path)
{
    return QFile::permissions(path)
           & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

// Read and write for the owner alone (0600).
inline constexpr QFileDevice::Permissions kOwnerAlone = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

}  // namespace testing_support

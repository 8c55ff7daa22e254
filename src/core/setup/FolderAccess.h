#pragma once

#include "platform/base/Result.h"

#include <QFileDevice>
#include <QString>

// Folders and copies of the school's data. On a terminal server every
// school's folder is protected by the file system's access rights; the
// program works inside them and never widens them: a folder it makes gets
// the rights of the folder above it, a file it copies gets no more than the
// folder it lies in grants, and a file it replaces keeps its own rights.
namespace core {

// Whether the folder exists (whatever the case of its name) and the program
// may list and enter it.
bool CanOpenFolder(const QString& path);

// Makes the folder when it is missing, with the access rights of its parent
// folder; true when it exists afterwards.
bool CreateFolderLikeParent(const QString& path);

// The access rights of a new file in a folder with these rights: read and
// write for the owner; read for the group and for others only where the
// folder lets them read; write for the group only where the folder lets the
// group write and is not a shared sticky folder; never write for others.
QFileDevice::Permissions NewFilePermissions(QFileDevice::Permissions folder, bool stickyFolder);

// True when source was modified later than dest.
bool IsNewerFile(const QString& source, const QString& dest);

// Copies source to dest (names found whatever their case), keeping the
// modification time of the source as a copy of the system does. An existing
// dest keeps its access rights, a new one gets NewFilePermissions of its
// folder. The copy is written beside dest and takes its name only when
// complete. Error 53 when the source is missing, 75 when it cannot be read
// or dest cannot be written.
platform::Status CopyFileKeepingAccess(const QString& source, const QString& dest);

// Creates an empty file with NewFilePermissions of its folder.
platform::Status CreateEmptyFile(const QString& path);

}  // namespace core

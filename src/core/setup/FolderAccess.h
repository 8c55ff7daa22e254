#pragma once

#include "platform/base/Result.h"

#include <QFileDevice>
#include <QString>

#include <functional>

// Folders and copies of the school's data. School data are personal data:
// whatever the process's file-creation mask, a folder the program makes is
// its user's alone (0700) and so is a file it copies or creates (0600);
// where the folder above is shared by a group (it grants the group write
// access), the group shares them (0770, 0660). Others get no rights. A
// file it replaces keeps its own rights.
namespace core {

// Whether the folder exists (whatever the case of its name) and the program
// may list and enter it.
bool CanOpenFolder(const QString& path);

// A hook through which a test makes a folder one the program may not open,
// also when the test runs as the administrator, whom the system lets open
// every folder: CanOpenFolder() is false for a folder the hook answers true
// for. An empty hook asks the system alone again; the program never sets one.
void setFolderRefusalHook(std::function<bool(const QString& path)> hook);

// Makes the folder (and missing folders above it) when it is missing: 0700,
// or 0770 in a group share; true when it exists afterwards.
bool CreateFolderLikeParent(const QString& path);

// The access rights of a new file in a folder with these rights: read and
// write for the owner; read and write for the group only where the folder
// lets the group write and is not a shared sticky folder; nothing for
// others.
QFileDevice::Permissions NewFilePermissions(QFileDevice::Permissions folder, bool stickyFolder);

// True when source was modified later than dest.
bool IsNewerFile(const QString& source, const QString& dest);

// Copies source to dest (names found whatever their case), keeping the
// modification time of the source as a copy of the system does. An existing
// dest keeps its access rights, a new one gets NewFilePermissions of its
// folder. The copy is written beside dest and takes its name only when
// complete and on the disk. Error 53 when the source is missing, 75 when it cannot be read
// or dest cannot be written.
platform::Status CopyFileKeepingAccess(const QString& source, const QString& dest);

// The folder of the user's own in a folder that all users share (the
// system's temporary folder on a terminal server): "kvqpc32-<user number>"
// in it, with a trailing "/".
QString UserFolderIn(const QString& sharedFolder);

// Makes that folder 0700 when it is missing. True only when it is a folder
// (not a link) of this user's that no one else may list, enter or write:
// one that another user made, to have the program use what he put there,
// is refused.
bool EnsurePrivateFolder(const QString& folder);

// Creates an empty file with NewFilePermissions of its folder.
platform::Status CreateEmptyFile(const QString& path);

}  // namespace core

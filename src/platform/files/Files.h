#pragma once

#include "platform/base/Result.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>

// Files as the program sees them: names found whatever their case on disk,
// text files in code page 1252 with CR LF, and stand-ins for the Windows
// folder and the temporary folder.
namespace platform::files {

// The path as it exists on disk when every component matches, ignoring the
// case of the names ("kvqtabs.mdb" finds "KVQTABS.MDB"); empty when absent.
// An exact match is preferred to one of a different case.
QString findCaseInsensitive(const QString& path);

// The existing spelling of path, or path itself when nothing matches (so a
// file about to be created keeps the name the caller gave).
QString resolve(const QString& path);

bool fileExists(const QString& path);    // a file, any case
bool folderExists(const QString& path);  // a folder, any case

// dir joined with name by exactly one "/"; an empty dir gives name.
QString joinPath(const QString& dir, const QString& name);

// dir with one trailing "/" (an empty dir stays empty).
QString withTrailingSlash(const QString& dir);

// Windows separators ("\") as "/"; drive letters are left alone.
QString toNativeSeparators(const QString& path);

Result<QByteArray> readFile(const QString& path);

// Writes through a temporary file that replaces the target only when all
// bytes are on disk. An existing file keeps its rights; a new one gets the
// data-file rights of its folder.
Status writeFileAtomic(const QString& path, const QByteArray& bytes);

// Code page 1252 text lines (line ends CR LF, CR or LF) and back (CR LF after
// every line).
Result<QStringList> readTextLines(const QString& path);
Status writeTextLines(const QString& path, const QStringList& lines);

// Files and folders the process makes through any library (Qt's settings,
// the file dialogs' history, a printout saved as PDF) give no rights to the
// group or others unless the program grants them itself, as it does for a
// group share: the process's file mode mask (077). Called once at the start
// of each program.
void KeepNewFilesPrivate();

// Access rights of the school's data, whatever the process's file-creation
// mask. School data are personal data: a data file is its owner's alone
// (0600) and so is a folder (0700). Where the folder above is a group share
// (it grants its group write access and is no sticky folder such as the
// system's temporary folder), the group shares them: files 0660, folders
// 0770 (the group must be able to write in the folder, where the database
// engine keeps a file's journal). Never any rights for others.
bool isGroupShare(QFileDevice::Permissions folder, bool stickyFolder);
QFileDevice::Permissions dataFilePermissions(QFileDevice::Permissions folder, bool stickyFolder);
QFileDevice::Permissions dataFolderPermissions(QFileDevice::Permissions parent, bool stickyParent);
// The same for the folder on disk (its rights and its sticky bit).
QFileDevice::Permissions dataFilePermissionsIn(const QString& folder);
// The rights of a copy of a data file: its source's, never more than a data
// file may have (no rights for others), and always read and write for its
// owner.
QFileDevice::Permissions copyPermissions(QFileDevice::Permissions source);

// Makes the folder and any missing folder above it, each with the
// dataFolderPermissions of the folder it is made in; true when the folder
// exists afterwards. An existing folder keeps its rights. On failure the
// system's reason is given in reason, when asked for.
bool makeDataFolder(const QString& path, QString* reason = nullptr);

// Creates the file empty with the given rights (O_CREAT | O_EXCL, so the
// rights hold from the first moment, whatever the file-creation mask).
// Error 58 when it exists, 75 when it cannot be made.
Status createFileWithRights(const QString& path, QFileDevice::Permissions rights);
// The same, the file made with the bytes as its content in one go; a file
// that cannot be written whole is removed again (error 61).
Status writeNewFileWithRights(const QString& path, QFileDevice::Permissions rights, const QByteArray& bytes);
// A file about to be opened for writing: when it does not exist yet it is
// made empty with the data-file rights of its folder, so that the opening
// keeps them whatever the file-creation mask; an existing file keeps its own.
Status ensureDataFile(const QString& path);

// The folder that stands in for the Windows folder: the environment variable
// KVQ_WINDOWS_DIR when set, else the user's configuration folder of the
// program. With trailing "/".
QString settingsFolder();

// The temporary folder, with trailing "/".
QString tempFolder();

// The name pattern of a work folder of this process in the temporary folder,
// for QTemporaryDir: the prefix, this process's id and a unique part
// ("kvqimport-4711-XXXXXX"), so that a folder a killed process left can be
// told from one a running process works in.
QString workFolderTemplate(const QString& prefix);
// Removes the work folders of the prefix that this user's processes left
// when they ended without their clean-up (killed midway). A folder of a
// process that still runs, and another user's, stay. Returns how many went.
int removeLeftWorkFolders(const QString& prefix);

}  // namespace platform::files

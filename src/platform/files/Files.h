#pragma once

#include "platform/base/Result.h"

#include <QByteArray>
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
// bytes are on disk.
Status writeFileAtomic(const QString& path, const QByteArray& bytes);

// Code page 1252 text lines (line ends CR LF, CR or LF) and back (CR LF after
// every line).
Result<QStringList> readTextLines(const QString& path);
Status writeTextLines(const QString& path, const QStringList& lines);

// The folder that stands in for the Windows folder: the environment variable
// KVQ_WINDOWS_DIR when set, else the user's configuration folder of the
// program. With trailing "/".
QString settingsFolder();

// The temporary folder, with trailing "/".
QString tempFolder();

}  // namespace platform::files

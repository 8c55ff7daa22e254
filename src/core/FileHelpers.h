#pragma once

#include "platform/base/Result.h"

#include <QString>

namespace core {

class App;

// The part after the last "\" or "/"; the whole path when there is none; ""
// for a path that ends in a separator.
QString FileNameOfPath(const QString& path);

// The part before the last separator, without it ("C:\" gives "C:"); "" when
// there is none.
QString DirectoryOfPath(const QString& path);

// The file name of a path without its extension: the part after the last
// separator, cut before its last dot ("abteilung.txt" gives "abteilung");
// a name without a dot, or whose only dot is its first character, stays
// whole. A dot in a folder's name never counts ("Schule.2023/abt" gives
// "abt").
QString FileNameWithoutExtension(const QString& path);

// The path of a file beside path named by its file name without the
// extension and the suffix: "Schule.2023/abt.txt" and ".AB$" give
// "Schule.2023/abt.AB$", "Schule.2023/abt" gives "Schule.2023/abt.AB$".
QString BesideWithSuffix(const QString& path, const QString& suffix);

// True when path names an existing file (whatever the case of its name).
bool FileExists(const QString& path);

// Free space of the file system that holds path, in megabytes (in gigabytes
// when inGigabytes); -1 when path names no reachable file system (a Windows
// drive letter is not one on this system).
double FreeDiskSpace(const QString& path, bool inGigabytes);

// The result code the decompression step leaves in CompressionWorkDir
// "comp.rc"; 0 when the file is missing, empty or not a number.
int ReadDecompressResult(const App& app);

// Whether the first line of an import file holds DOS umlauts (code pages 437
// and 850); sets ImportFileIsDos and ImportFileHasAnsiUmlauts. A missing or
// empty file is an error for the caller.
platform::Result<bool> DetectDosCharset(App& app, const QString& path);
// The same test of the file's bytes, already read whole.
platform::Result<bool> DetectDosCharsetOf(App& app, const QByteArray& bytes);

// The folder of the working copies the program makes of a file the user
// chose (a department file's copies and its converted copy):
// "arbeitskopien" in the data folder (DefaultDataDir), never beside the
// chosen file, which may lie on a stick or a share. The copies hold school
// data: a run killed midway leaves them there, where the next start clears
// them (RemoveLeftWorkingCopies).
QString WorkingCopiesFolder(const App& app);
// The folder made when missing, with the rights of school data; false when
// it cannot be made (the write of a copy into it then fails and is told).
bool MakeWorkingCopiesFolder(const App& app);
// Whether a file name is one of a working copy: ".AB$", ".AB1" or ".$$$" at
// its end, in any case.
bool IsWorkingCopyFileName(const QString& name);
// Removes the working copies a run killed midway left in the working
// folder, and only them, the noted plain copies (NotePlainCopy), and the
// converted copies (".$$$") earlier versions left in the data folder
// itself: only while this program holds the survey database's lock, so that
// no other program is reading with them.
void RemoveLeftWorkingCopies(const App& app);

// A plain copy of school data the program makes outside the working folder
// (the decrypted default data in the data folder, where their reading looks
// for them) is noted in the working folder before it is made. The note goes
// once the copy is gone (ForgetPlainCopy); a run killed midway, or one that
// kept the copy to be read again, leaves it, and the next start removes the
// noted copies, their unfinished hidden writes (".<name>.<hex>.tmp") and the
// note (RemoveLeftWorkingCopies). A note that cannot be written is the
// error: the copy is then not to be made.
platform::Status NotePlainCopy(const App& app, const QString& path);
// The copy no longer exists: its note goes. One still there stays noted.
void ForgetPlainCopy(const App& app, const QString& path);

// Copies the file line by line into the working folder under its name with
// ".$$$" in place of its extension and returns that path; "" after a
// failure, which is shown to the user.
QString ConvertAsciiFileToAnsi(App& app, const QString& path);
// The file ConvertAsciiFileToAnsi writes for path.
QString AnsiCopyPath(const App& app, const QString& path);

// TempDir = the system's temporary folder.
void QueryTempDir(App& app);

// The folder standing in for the Windows folder; "" (after a message) when
// it cannot be made.
QString WindowsDirectory(App& app);

// Creates WorkDir "KVQPC32" (name exactly "KVQPC32") or WorkDir
// "KVQPC32/<NAME>" when missing; failures are ignored.
void EnsureSchoolFolder(const App& app, const QString& name);

}  // namespace core

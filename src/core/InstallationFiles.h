#pragma once

#include "platform/base/Result.h"

#include <QString>
#include <QStringList>

// The files the installation lives on: the four databases, the settings
// files and the journals beside the databases. A file the program writes at
// the user's choice (a backup, a record file, an export, a printout, a
// decrypted file) must never be one of them: a backup chosen as KVQPC.MDB
// would replace the survey database with one school's copy.
namespace core {

class App;

// The installation's files as their paths are set: KVQPC.MDB, KVQVW.MDB,
// KVQTABS.MDB and SCHULVER.MDB with their -wal, -shm and -journal and the
// lock beside each (DatabaseLockPath), KVQPC32.INI, PRQPL32.INI, schema.ini
// and the user's settings file. Paths that are not set are left out.
QStringList InstallationFiles(const App& app);

// The installation file that path is, as the disk sees it: links followed,
// a name of any case found as it is spelt on disk, a file not yet there by
// its folder's real path and its name in any case; a hard link of a file is
// that file. The program's working files count as its own: every file of
// the working folder, a ".$$$" copy in the data folder, the note of a
// reading's copies and a backup's hidden unfinished ".<name>.teil", which
// the program removes by itself. Empty when path is none of them.
QString InstallationFileAt(const App& app, const QString& path);

// Refuses path as the target of a write when it is a file of the
// installation: "Die Datei <file> gehört zur Installation des Programms und
// kann nicht überschrieben werden. ..." naming the installation file, and an
// error with that text. Success for any other path. Called wherever the user
// chooses a file to be written, before anything is asked or written.
platform::Status RefuseInstallationFileAsTarget(App& app, const QString& path);

}  // namespace core

#pragma once

#include <QString>

// Where the program's files are: the data folder (WorkDir) of the local
// installation or, on a terminal server, of the school, the settings file
// KVQPC32.INI, the three database folders and the four database files.
//
// Paths are native ("/"). Folder texts end in "/" once set here. Settings
// may hold Windows paths; their "\" are read as separators.
namespace core {

class App;

// A data folder "<base>/KVQPC32/KVQ/" less its last four characters:
// "<base>/KVQPC32/".
QString DataFolderBase(const QString& dataFolder);

// The share folder of a terminal-server command line: the text from
// character 6 on, up to a " /S" (any case). keepsBackupItems tells whether
// the " /S" was there.
QString ShareDirFromCommandLine(const QString& commandLine, bool* keepsBackupItems = nullptr);

// The school's folder for a "pfad" entry of the share's kvqpc.ini, without
// a trailing separator; "" for an empty entry. An entry that holds a drive
// colon or begins with "\\" (or is a native absolute path) is taken as it
// is; any other entry lies below the share folder, joined by exactly one
// separator ("\schule1" and "schule1" both give <share>/schule1).
QString SchoolFolderFromEntry(const QString& shareDir, const QString& entry);

// The directory set-up of the login: terminal-server or local folders,
// KVQPC32.INI, the three database folders, and the folders dialog until the
// database files exist. False when it ended the program (after its message).
bool LocateProgramPaths(App& app);

// Fills the school's data folder ("<school>/KVQPC32/KVQ/") and the folders
// beside it from the share (terminal server). False when it ended the
// program because a required file is missing on the share.
bool ProvisionSchoolDirectory(App& app, const QString& dataFolder);

// Department mode on a single PC: newer key tables and help files from the
// department network folder (SetupState::DepartmentNetworkDir).
void FetchDepartmentKeyTables(App& app);

// SurveyDbPath, AdminDbPath, KeyTablesDbPath and SchoolDirectoryDbPath from
// the three folders, in the spelling the files have on disk.
void SetDatabaseFileNames(App& app);

// Makes a database file writable for its owner again when the owner is this
// program's user (a copy from a read-only medium). On a terminal server the
// access rights of school data are the administrator's: nothing changes.
void ClearReadOnlyAttribute(const App& app, const QString& path);

// True when KVQPC.MDB lies in dir1, KVQVW.MDB in dir2 and KVQTABS.MDB in
// dir3; sets MissingDatabaseMessage to one line per missing file.
bool CheckDatabaseFilesExist(App& app, const QString& dir1, const QString& dir2, const QString& dir3);

// After a failed existence check: the folders dialog lets the user correct
// the folders. False when the user cancelled (or no dialog can be shown),
// after "Programm wird beendet"; the caller then ends the program.
bool AskForDatabaseFolders(App& app);

// The line of the existence check for a missing file.
QString MissingDatabaseLine(const QString& dir, const QString& file);

// True when the file exists, whatever the case of its name.
bool DatabaseFileExists(const QString& path);

// Makes <base>/KVQPC32/<NAME> beside the data folder when missing and records
// EINGANG, AUSGANG and DOKUMENTE as InboxDir, OutboxDir and DocumentsDir.
void EnsureDataFolder(App& app, const QString& name);

// True when KVQTABS.MDB has as many table definitions as local tables in its
// catalogue (a link makes it incomplete); false when anything fails.
bool KeyTablesComplete(App& app);

}  // namespace core

#pragma once

#include "platform/base/Result.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace core {
class App;
}
namespace platform::db {
class Database;
}

// The backup of the logged-in school's survey data into a backup database
// of its own, as the program takes it before it changes data in bulk.
namespace maintenance {

// The folder of the backups: "sicherungen" in the default data folder.
QString BackupFolder(const core::App& app);

// The name of the n-th backup of a day: "20231005_1_AUTOSICHERUNG.MDB" for
// the kind "auto", "20231005_1_SICHERUNG.MDB" for an empty kind.
QString BackupFileName(const QDate& day, int sequenceNumber, const QString& kind);

// Copies every table of KVQPC.MDB whose name begins with "Satz" (its fields
// with their names, types and sizes, nothing else) and the school's rows of
// it, every value as it is stored, into a new database in the backup folder,
// under the first name of the day that is still free; the database password
// of the settings protects it, and it has the access rights of KVQPC.MDB.
// Returns the backup's path only when it is whole: the rows of each table,
// counted in the file as written, are the school's rows of KVQPC.MDB.
// Every failure is shown and returned, and what relies on the backup must
// stop: a folder that cannot be made ("Verzeichnis '...' konnte nicht
// angelegt werden. Fehler: ..."), too little or unknown free space for a
// copy of KVQPC.MDB (not measured on a terminal server; "... Sicherung wird
// abgebrochen."), a file, table, row copy or commit that fails, or a count
// that differs ("Fehler beim Sichern der Datenbank: " with the system's
// reason, such as a full disk). A failed backup's file is removed, so that
// no file under a backup's name is less than a backup. An automatic backup
// (a kind such as "auto") shows nothing when it succeeds.
//
// The manual backup (an empty kind) goes where the user chooses in the save
// dialog "Sichern nach...", the day's first free name proposed; the path
// chosen keeps its case. A cancel or an empty name ends it silently (error
// 32755), as does No to the question whether an existing file is to be
// overwritten; that file stays until the new backup is whole. The manual
// backup says "Daten nach <path> gesichert." when the file is a recognisable
// backup, and otherwise that it may be defective.
//
// Every backup is written beside its name, checked for integrity and then
// takes its name; it records the time it was made inside itself. Outside
// the backup folder the unfinished file is noted in the working folder
// while it exists (a note that cannot be written fails the backup), so that
// the next start removes it after a kill (RemoveLeftBackupParts).
platform::Result<QString> BackupDatabase(core::App& app, const QString& kind);

// The backup before an import, the same for every import: when the option
// "Daten bei Programmstart sichern" (AutoSaveOption) is on, the question
// "Sollen Ihre Daten vor dem Import gesichert werden?" (title "Datenimport");
// Yes makes the automatic backup with `backup` (BackupDatabase "auto" when
// empty). A backup that fails stops the import: the backup has shown its
// reason, the user is told that nothing is imported, and the failure is
// returned for the caller to end on. Escape or the close button at the
// question end the import too: the user is told that nothing was changed,
// and kImportCancelled is returned. The option off, No, or a whole backup
// give success.
platform::Status BackupBeforeImport(core::App& app, const std::function<platform::Status()>& backup = {});
// The error number of an import the user ended at the backup question, and
// what the user is told.
inline constexpr int kImportCancelled = 32755;
QString ImportCancelledText();

// "Die Daten konnten nicht gesichert werden; der Import wird nicht
// ausgeführt." with the reason: the notice of a failed backup before an
// import.
QString ImportWithoutBackupText(const QString& reason);

// The backup folder exists or is made; a folder that cannot be made is
// shown with the system's reason and returned.
platform::Status EnsureBackupFolder(core::App& app);

// Removes what backups killed midway left: the hidden ".<name>.teil" files
// they were written to, with their -wal, -shm and -journal, in the backup
// folder and, for a backup written elsewhere (the manual backup's folder of
// the user's choice), where the backup noted its file in the working
// folder (core::WorkingCopiesFolder) before it made it; a noted file whose
// folder cannot be reached now stays noted for a later start. Only while
// this program holds the survey database's lock: no other program then
// makes a backup, so no such file is a running backup's. The backup itself
// clears them in the folder it writes to before it starts.
void RemoveLeftBackupParts(core::App& app);

// The tables of the survey database a backup holds: those whose names begin
// with "Satz", in the order the database lists them.
QStringList BackupTableNames(platform::db::Database& source);

// The backup tables made in an open backup database: the fields by name,
// type and size, nothing else.
platform::Status CopyBackupTableStructures(platform::db::Database& source, platform::db::Database& backup);

// The school's rows of the backup tables copied into them, all in one
// transaction of the backup.
platform::Status CopyBackupTableRows(platform::db::Database& source, platform::db::Database& backup,
                                     const QString& school);

// Whether the file is a backup of the current school: it opens with the
// database password and its table Satz01 has a row of the school.
bool IsRecognisableBackup(core::App& app, const QString& path);

// Why a file is no backup of the current school, in a sentence for the user:
// it does not open as a database, it is damaged, it has no table Satz01 or no
// row of the school there; empty when it is a backup of the school.
QString WhyNoBackupOfTheSchool(core::App& app, const QString& path);

// The schools whose master rows a backup that is not the current school's
// holds (a backup holds the one school it was made for); empty for a backup
// of the current school and for a file without recognisable data.
QStringList OtherSchoolsOfBackup(core::App& app, const QString& path);

// When the backup was made, as it recorded itself; nothing for a file that
// did not record it (or no backup).
std::optional<QDateTime> BackupCreationTime(core::App& app, const QString& path);

}  // namespace maintenance

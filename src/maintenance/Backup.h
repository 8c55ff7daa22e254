#pragma once

#include "platform/base/Result.h"

#include <QDate>
#include <QString>

namespace core {
class App;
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
// The backup chosen in a save dialog (an empty kind) belongs to the
// maintenance commands still to be built; it is refused here.
platform::Result<QString> BackupDatabase(core::App& app, const QString& kind);

}  // namespace maintenance

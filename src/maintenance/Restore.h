#pragma once

#include "platform/base/Result.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace core {
class App;
class FormWindows;
struct SchoolContext;
}

// The restore of the logged-in school's data from a backup database that
// BackupDatabase wrote: all of it or form by form.
//
// A restore never leaves KVQPC.MDB half done. It works on a copy of the file
// made beside it, to which the program's survey connection points while the
// tables are replaced and the housekeeping passes run; the copy is checked
// for integrity and takes KVQPC.MDB's name in one rename, with the
// connections of the program closed around it and opened again. A failure
// leaves KVQPC.MDB as it was and says so.
//
// The backup is read from a copy of the chosen file, taken when OK is
// pressed and checked before anything changes: a file that is damaged or
// cut, holds no master record of the school (another school's backup put in
// its place after the choice) or lacks the school number or id column of a
// table the restore reads is refused with that reason, and nothing changes.
namespace maintenance {

// The boxes of the restore window by index: 0 everything, 1 class data,
// 2 teachers, 3 teaching, 4 school data, 5 leavers, 6 examination results,
// 7 migration, 8 boarding places, 9 electives, 12 addresses, 14 German
// support groups (10, 11 and 13 are not used).
inline constexpr int kRestoreBoxes = 15;
using RestoreBoxes = std::array<bool, kRestoreBoxes>;

inline constexpr int kRestoreAll = 0;
inline constexpr int kRestoreClasses = 1;
inline constexpr int kRestoreTeachers = 2;
inline constexpr int kRestoreTeaching = 3;
inline constexpr int kRestoreSchoolData = 4;
inline constexpr int kRestoreLeavers = 5;
inline constexpr int kRestoreAbitur = 6;
inline constexpr int kRestoreMigration = 7;
inline constexpr int kRestoreBoarding = 8;
inline constexpr int kRestoreElectives = 9;
inline constexpr int kRestoreAddresses = 12;
inline constexpr int kRestoreSupportGroups = 14;

// The caption of box 1 by school kind and the residence-sheet option.
QString ClassDataRestoreCaption(bool vocational, bool residenceSheet);

// Whether a box is shown: 4 and 14 not at adult-education colleges, 5 not at
// primary schools ("G"), 7 and 9 never, 10, 11 and 13 do not exist.
bool RestoreBoxVisible(int index, const core::SchoolContext& school);

// A box clicked: while box 0 is ticked, boxes 1 to 8, 12 and 14 are not.
void ClickRestoreBox(RestoreBoxes& boxes, int index, bool checked);

// Whether a box that restores something is ticked (0 to 6, 8, 12, 14).
bool AnyRestoreBoxTicked(const RestoreBoxes& boxes);

// What the restore needs of the subsystems above maintenance; the main
// window wires them.
struct RestoreServices {
    explicit RestoreServices(core::FormWindows& w) : windows(w) {}
    core::FormWindows& windows;
    // Whether the school holds current default data of a kind ("Adressen",
    // "SCD012"); without it, none does.
    std::function<bool(const QString& kind)> defaultDataOk;
    // Vocational colleges: the duration columns of the origin rows of the
    // origin school forms A06 and B03 back to 0.
    std::function<platform::Status()> resetOriginDurations;
    // Reads the school's master record into the school context again.
    std::function<bool()> loadSchoolMasterData;
};

// "gesicherte Daten aus Datenbank einlesen": the open dialog for a backup
// in the backup folder. A cancel, an empty name or a file that does not
// exist end it silently; a file that is no backup of this school is refused
// with a three-line message. Otherwise the chosen path, for which the
// restore window opens.
std::optional<QString> ChooseBackupToRestore(core::App& app);

// Chooses the backup and hands its path to the restore window
// "frmMSicherung", which showRestoreWindow shows modally; nothing is shown
// when no backup is chosen. The path goes with this restore alone: a later
// restore chooses its own.
void RestoreBackupDatabase(core::App& app, const std::function<void(const QString& backupPath)>& showRestoreWindow);

// Whether the backup has an import log (Satz20) that can be read.
bool BackupHasImportLog(core::App& app, const QString& backupPath);

// A Satz90 row of the school with nothing but its number; a failure says
// "Fehler beim Anlegen des Datensatzes für die Teilnehmer/ -innen an
// Deutschfördergruppen".
platform::Status AddSatz90Row(core::App& app);

// The relinking passes of classes, leavers and teachers after their parents
// were written anew.
platform::Status RelinkRestoredRecords(core::App& app);

// How a click on OK ended.
enum class RestoreOutcome {
    NothingChosen,  // no box ticked: the message was shown, the window stays
    Restored,       // "Sicherungsdaten eingelesen."
    EndedEarly,     // the leavers box was refused by the default-data gate
    Failed,         // shown; KVQPC.MDB is as it was
};

// OK in the restore window: the full restore (box 0) or the ticked boxes in
// the order of their indexes, then the school's master record, the relinking
// passes, the master data read again, the main caption and the minute-model
// tick from the restored record. The record-count overview is closed for the
// restore and shown again afterwards when it was open.
//
// Each table restored replaces the school's rows by the backup's: the import
// log rows of its form go with it, ids taken by another school's rows
// become the table's largest id + 1, and the check results of the table are
// reset for the school. A table the backup lacks keeps the school's rows;
// Satz84 is emptied and not restored. The addresses and the leavers pass
// the default-data gate: when the school has current default data of the
// kind, a backup made before they were read is not restored, with a
// warning; a refused leavers box ends the restore by boxes there.
RestoreOutcome RunRestore(core::App& app, RestoreServices& services, const QString& backupPath,
                          const RestoreBoxes& boxes);

// Whether the backup was made after the default data of the school were
// read (the backup's recorded creation time, else its file time, later than
// vDatum of Vorgabe); true when vDatum is no date.
bool BackupIsNewerThanDefaultData(core::App& app, const QString& backupPath);

// The two copies a restore works on, hidden beside the survey database: its
// working copy of the database and its copy of the chosen backup.
QString RestoreWorkingCopyPath(const QString& surveyDbPath);
QString RestoreBackupCopyPath(const QString& surveyDbPath);

// Removes the copies that a restore killed midway left beside the survey
// database, with their journals. Only while this program holds the survey
// database's lock: no other program then works on these files, so the copies
// are no running restore's.
void RemoveLeftRestoreCopies(core::App& app);

}  // namespace maintenance

#pragma once

#include "core/reading/LineReading.h"
#include "platform/base/Result.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace core {
class App;
}

// The loaders of the pupil file and the address file.
namespace imports {

enum class LoadOutcome {
    Loaded,      // the staging table holds the file's rows
    Cancelled,   // the user cancelled the file dialog
    NotLoaded,   // no file, a header of another kind, mixed umlauts, or no line to take: nothing changed
    Failed,      // the file could not be loaded (shown); the staging table is empty
    Declined,    // the user ended the import at a question (told that nothing changed)
};

// The layout of a line of the pupil file: Status a number that must be
// there, the dates (GebDat, Aufnahmedatum, Entldatum) of the form TT.MM.JJJJ,
// the years numbers, a grade (AktJahrgang) that begins with a digit two
// digits ("0x" would make a class of its own), a sex that must be there
// and one of the codes 3 to 6 (PupilSexFault); the load adds each
// column's width. Beside it the rule across fields: a pupil of Status 2
// without a class is refused.
core::reading::LineLayout PupilLineLayout();
std::optional<core::reading::RefusedLine> CheckPupilClass(const QStringList& columns, const QStringList& fields);

// The layout of a line of the address file: the address marker must be
// there, the postcode and the mark of a site without teaching
// (keinSchulbetrieb) are digits.
core::reading::LineLayout AddressLineLayout();

// The pupil file (SIM.TXT or any name) into SIM, numbered. The import log
// is the caller's, once the records are built (LogPupilImport). A
// cancel and a failed load set UserCancelled, so the caller builds nothing.
// rememberFolder: the file's folder becomes the dialog's next start. A
// line that its layout or the reader refuses is not stored; the load ends
// with one notice of the lines read, taken and refused (each refused line
// by number, field and reason) and of the pupils and classes staged. A file
// of which no line is taken keeps the pupils staged before and says so
// (NotLoaded, UserCancelled set).
LoadOutcome ImportPupilFile(core::App& app, bool rememberFolder);
// Removes the work folders of pupil imports that were killed midway (a
// running import's folder stays).
void RemoveLeftImportFolders();

// "Unbekannte Software" and "" when the file names no software.
struct SendingSoftware {
    QString name;
    QString version;
};
SendingSoftware SendingSoftwareOfPupils(core::App& app);

// The forms the pupil import of an ImportSource feeds, in log order.
QStringList FormsServedByPupilImport(int importSource);

// Writes the import log rows of the pupil file (one transaction).
platform::Status WritePupilImportLog(core::App& app, const SendingSoftware& software);

// The sending software of the staged pupils into the import log Satz20 for
// the forms ImportSource serves: what a pupil import writes once its
// records are built, so that a cancelled import leaves the log as it was.
platform::Status LogPupilImport(core::App& app);

// The address file into ADRESSEN (each line checked by AddressLineLayout,
// a refused one not stored), then the school's Satz02 and Satz88 from it
// and the open address window read again; the closing notice counts the
// lines read, taken and refused. A file of which no line is taken changes
// nothing and says so (NotLoaded).
LoadOutcome ImportAddressFile(core::App& app, bool rememberFolder);

// The address import as a command: ImportSource 22; the backup before an
// import (maintenance::BackupBeforeImport), whose failure ends it; the
// file's folder is kept for the next dialog.
LoadOutcome RunAddressImportCommand(core::App& app);

// Replaces the school's Satz02 and Satz88 rows by those of ADRESSEN (one
// transaction); an empty ADRESSEN changes nothing.
platform::Status BuildAddressRecordsFromImport(core::App& app);

}  // namespace imports

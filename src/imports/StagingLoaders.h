#pragma once

#include "platform/base/Result.h"

#include <QString>

namespace core {
class App;
}

// The loaders of the pupil file and the address file.
namespace imports {

enum class LoadOutcome {
    Loaded,      // the staging table holds the file's rows
    Cancelled,   // the user cancelled the file dialog
    NotLoaded,   // no file, a header of another kind, or mixed umlauts: nothing changed
    Failed,      // the file could not be loaded (shown); the staging table is empty
};

// The pupil file (SIM.TXT or any name) into SIM, numbered, and its sending
// software into the import log Satz20 for the forms ImportSource serves. A
// cancel and a failed load set UserCancelled, so the caller builds nothing.
// rememberFolder: the file's folder becomes the dialog's next start.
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

// The address file into ADRESSEN, then the school's Satz02 and Satz88 from
// it and the open address window read again.
LoadOutcome ImportAddressFile(core::App& app, bool rememberFolder);

// The address import as a command: ImportSource 22; when AutoSaveOption is
// on, asks "Sollen Ihre Daten vor dem Import gesichert werden?" and makes the
// automatic backup on Yes; the file's folder is kept for the next dialog.
LoadOutcome RunAddressImportCommand(core::App& app);

// Replaces the school's Satz02 and Satz88 rows by those of ADRESSEN (one
// transaction); an empty ADRESSEN changes nothing.
platform::Status BuildAddressRecordsFromImport(core::App& app);

}  // namespace imports

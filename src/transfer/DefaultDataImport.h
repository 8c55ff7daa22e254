#pragma once

#include "platform/base/Result.h"

#include <QString>

#include <array>
#include <functional>

namespace core {
class App;
class FormWindows;
}  // namespace core
namespace transfer::reader {
struct ReadingServices;
}

// The import of the office's default data as the dialog "Vorgabedaten
// importieren" runs it: which boxes the school is offered, and the order of
// the questions, the backup, the decryption and reading, and the teacher
// values brought into the school's time model.
namespace transfer {

// The boxes: 0 all kinds, 1 addresses, 2 teachers, 3 leavers.
using DefaultDataBoxes = std::array<bool, 4>;

// What the dialog shows for the school.
struct DefaultDataDialogLayout {
    QString allCaption;       // the caption of box 0
    DefaultDataBoxes visible{true, true, true, true};
    DefaultDataBoxes enabled{true, true, true, true};
    QString note;             // the red note under the boxes
};
// Form "G" has no leavers, a Waldorf school no teachers; a closing school
// gets leavers alone; a school offered no box is told so.
DefaultDataDialogLayout DefaultDataDialogLayoutFor(const core::App& app);

// The ticks after a click on a box: while box 0 is ticked the single kinds
// are unticked.
DefaultDataBoxes AfterBoxClick(DefaultDataBoxes ticked);

// What the import needs of the layers above it.
struct DefaultDataImportServices {
    core::FormWindows& windows;
    const reader::ReadingServices* reading = nullptr;
    bool deliveryExportedThisRun = false;
    // The automatic backup of the databases (BackupDatabase "auto"); a
    // failure stops the import.
    std::function<platform::Status()> backupDatabase;
};

enum class DefaultDataImportResult {
    NothingChosen,  // no box ticked: the dialog stays open
    Declined,       // No to the minute-model question: the dialog stays open
    Done,           // the command ran; the dialog closes
    BackupFailed,   // the backup before the import failed: nothing read, the dialog stays open
};

// The dialog's OK. overviewClosed is the dialog's flag: set when the import
// closed the record-count overview, which the dialog shows again when it
// closes (CloseDefaultDataDialog). The teacher values are converted into
// minutes by the reading itself, in its unit, and only when the default
// data were actually read: converting values that were not read would
// multiply the school's minutes again; a reading declined or failed changes
// nothing.
DefaultDataImportResult ImportDefaultDataFromDialog(core::App& app, DefaultDataImportServices& services,
                                                    const DefaultDataBoxes& ticked, bool& overviewClosed);

// Closing the dialog (OK done or "&Abbrechen"): the overview back when the
// import closed it, the status line "Bereit", the normal pointer.
void CloseDefaultDataDialog(core::App& app, core::FormWindows& windows, bool& overviewClosed);

// The repair after a teacher import, telling its failure once ("Fehler"
// box with the error) and false then: the reduced-performance rows of the
// non-teaching reasons move from Satz67 to Satz65 when the school has any
// (rows that cannot be counted are a failure, told as a read failure).
bool MoveReductionRowsOrTell(core::App& app);

// The minute-model question, asked before teacher default data are read
// into a school whose Satz01 model is not "45". True: go on.
bool ConfirmTeacherDefaultsInMinutes(core::App& app);

}  // namespace transfer

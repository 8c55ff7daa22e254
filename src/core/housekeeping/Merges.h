#pragma once

#include "platform/base/Result.h"

#include <QString>

// Small passes that bring the logged-in school's rows in line with the
// current survey after start-up, a restore, an import or a takeover of saved
// data. Each one that can fail runs as one transaction: a failure leaves
// every row as it was and is returned to the caller (DeleteOldScd012Presets
// shows its own and returns it too, so that the caller only stops).
namespace core {

class App;

// Folds rows carrying the resettler mark into the unmarked row of the same
// class, birth year and nationality (mode 0, Satz95) or of the same track,
// kind, year and nationality (mode 1, Satz54): the counts are added to the
// partner and the marked row goes; a marked row without a partner loses
// only its mark. Any other mode does nothing. A Null count adds nothing.
platform::Status MergeAsMarkedRows(App& app, int mode);

// Sets the resettler counts of the school to 0: "" all of them, "Satz51"
// (with Satz54), "Satz93", "Satz95" or "Satz81" (with Satz84) one group;
// any other name does nothing.
platform::Status ResetAsCountFields(App& app, const QString& table);

// Moves the teachers' reduced-performance rows with the reasons 310, 315,
// 320, 330 and 340 from Satz67 into the non-teaching activities (Satz65).
platform::Status MoveSatz67RowsToSatz65(App& app);

// Splits teacher names written "last name, first name" into L61LNAM and
// L61VNAM; a name without exactly one comma keeps its last name and gets an
// empty first name. Teachers who have a first name already are left alone.
platform::Status FillTeacherFirstNames(App& app);

// Splits name at its comma: name keeps the part before it, firstName gets
// the part after it without leading blanks.
void SplitTeacherName(QString& name, QString& firstName);

// When the school has leavers tracks of a survey before the last one (or
// without a year), deletes its leavers data (Satz51, Satz54) and its leavers
// default data (VorgabeSCD, and the SCD entries of Vorgabe) and says so. A
// failure is shown ("Fehler beim Löschen des SCD012-Belegs", or the count's
// "Fehler bei DCount") and leaves both files as they were; it is returned,
// already shown, for the caller to stop.
platform::Status DeleteOldScd012Presets(App& app);

}  // namespace core

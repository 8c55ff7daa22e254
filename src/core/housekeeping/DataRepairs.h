#pragma once

#include "platform/base/Result.h"

// Repairs that put the logged-in school's survey rows into the shape the
// checks and the delivery expect, whatever older versions, imports or edits
// left behind. They run without asking and without messages.
namespace core {

class App;

// Marks the school's rows of Satz02 .. Satz99 active. A table that does not
// exist or has no column aktiv is passed over. A failed write does not stop
// the run: the other tables are still marked, and the first failure is
// returned.
platform::Status ActivateAllRecords(App& app);

// Recomputes the counted hours U71ZSTD of the school's teaching lines: a
// main line ("H") counts its own weekly hours, a team-teaching line ("T")
// those of the main line with its lesson number (0 when there is none);
// pupil follow lines are not touched. Only mode 1 is known; any other mode
// is refused. A failure (a lesson number outside 1 .. 10000, a row that
// cannot be saved) ends the repair, leaves every line as it was and is
// returned.
platform::Status RepairUvdHourFields(App& app, int mode);

// Completes candidate numbers of four characters with a leading "0",
// upper-cases the four examination subjects and fills their task field and
// subject type from Abiturfächer. The school with its own examination subjects
// (core::IsSchoolWithOwnExaminationSubjects) keeps its rows (it has a
// subject table of its own). A value the field cannot hold leaves that
// field as it was. A row that cannot be saved keeps its values, the next
// row follows, and the first such failure is returned. The subject table is
// read once; when it or the rows cannot be read no row is changed and the
// failure is returned. A row that holds its values already is not written.
platform::Status RepairAbiturSubjects(App& app);

// Nationality code "133" becomes "170" in the school's rows of Satz83,
// Satz54, Satz61 and Satz93 (and Satz95 withAgeSheet), but only while the
// code table holds "170". One transaction: a failure leaves every row as it
// was and is returned.
platform::Status RekeyOldNationalityCode(App& app, bool withAgeSheet = false);

}  // namespace core

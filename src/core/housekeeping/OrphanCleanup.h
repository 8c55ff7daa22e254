#pragma once

// Removes rows of the survey tables that have lost their parent row, so that
// the survey forms, the checks and the record file never meet a detail row
// without its parent.
namespace core {

class App;

// Deletes orphaned detail rows of KVQPC.MDB. scope 0: teachers, classes,
// leavers and the school's pupil totals per address; 1: teachers; 2:
// classes; 3: leavers; any other value: nothing. The parent tests cover the
// rows of every school in the file; the class-key test and the address test
// only the logged-in school's.
//
// The clean-up is one transaction: the first failing statement ends it,
// leaves every row as it was and is shown as "Fehler bei der Reorganisation
// der Tabelle(n)" with its description and number. The status line ends
// as "Bereit" in every case.
void ReorganiseData(App& app, int scope);

}  // namespace core

#pragma once

#include "platform/base/Result.h"

// Passes that rewrite the class codes of the logged-in school (Satz81) and
// carry the new class keys into the detail tables, the teaching lines and
// the religion rows. A class key of a detail row is the class code K81KLAK
// (grade K81JG followed by the parallel-class letter K81P) followed by the
// part-class mark K81TK.
namespace core {

class App;

// School-entry phase: classes "01x"/"02x" become "1Ex"/"2Ex" (part-class
// grade K81JGT "E1"/"E2", class type "JB"/"JU" becomes "RK"), their detail
// keys follow, the religion rows follow at "G ", "V " and "PS", classes of
// the second year get one origin row of kind "04" in place of their origin
// rows, and the grades of the teaching lines are rewritten (the Waldorf
// variant for Waldorf schools). Sets app.housekeeping.EntryPhaseRekeyed when
// a class was rewritten.
//
// One transaction: the first failure ends the pass, leaves every row as it
// was (EntryPhaseRekeyed false) and is returned; codes rewritten in part
// would be delivered as they stand.
platform::Status NormaliseClassCodes(App& app);

// Upper school: classes of grade "11", "12", "13" become "EF", "Q1", "Q2"
// (sort rank 1), their detail keys follow (Satz94 with the residence-sheet
// option, Satz95 with the age-structure option), a bare class of a phase
// that exists already becomes part class "02" of it and the incoming one
// part class "01"; the teaching lines and the religion rows follow, and the
// religion counts of the old grades are added to the rows of the new ones.
// Only mode 0 does anything. One transaction: the first failure ends the
// pass, leaves every row as it was and is returned.
platform::Status NormaliseUpperSchoolClasses(App& app, int mode);

// Two-character part-class marks ("1" becomes "01") in Satz81 and the
// detail tables, and class keys of the detail rows re-derived from their
// classes (05a1 becomes 05a01, a missing key becomes the class code, a
// five-character key gets the class code of its parent). One transaction:
// the first failure ends the pass, leaves every row as it was and is
// returned.
platform::Status PadPartClassKeys(App& app);

}  // namespace core

#pragma once

#include "platform/base/Result.h"
#include "surveys/scd011/ReligionRows.h"

namespace core {
class App;
}

// The religion rows as the class data give them: the rows a school's
// classes ask for, and the pupils and girls of the classes per religion-row
// key (ClassPupilSums in the checks' state), which the totals and the
// religion checks compare with.
namespace surveys::scd011 {

// Adds a religion row (active, with its creation time) for every key of
// the school's classes that has none yet: regular classes by their grade,
// part classes and the school-entry grades by their part grade (a compound
// primary school with its section; the focus at special-needs schools, the
// education area at Waldorf schools, level and focus at vocational colleges
// without "Z01"); then the order groups (SetReligionSortKeys). Nothing at
// adult-education colleges. A failure is shown and ends the step; the rows
// added before it stay.
platform::Status CheckSCD011AgainstClasses(core::App& app);

// Fills ClassPupilSums from the school's classes with two grouped queries
// (the regular classes, then the part classes and school-entry grades added
// to the entry of their part grade), and nothing else. Empty at
// adult-education colleges. A caller that has just counted the school's
// classes gives their number (-1: not known); when the first query summed
// every one of them, the second is left out, as it would find no class.
platform::Status FillClassPupilSums(core::App& app, qint64 classCount = -1);

// Fills ClassPupilSums, then recalculates every religion row
// (RecalculateReligionRows) in one transaction. A failure is shown and
// returned. Nothing at adult-education colleges. With SortKeys::Set the
// rows leave it with their order groups as SetReligionSortKeys sets them,
// also after a failure. The number of the school's classes, when the
// caller has counted them (else -1), goes to FillClassPupilSums.
platform::Status SumPupilsForSCD011(core::App& app, SortKeys sortKeys = SortKeys::Left, qint64 classCount = -1);

// The pupils of the primary level by the class data: at "G " the control
// number K84S of the totals row; at "V ", "S " and "FW" the classes below
// grade 05 (with the special schools' own grades), part classes by their
// part grade, and the school-entry classes; 0 for other school forms and
// after an error, which is shown.
int CountPupilsPrimaryLevel(core::App& app);

// The pupils of grades 05 to 10 (at "S " and "FW" also 83 to 86; at "FW"
// only of the education areas A and S) at "V ", "S " and "FW"; 0 for
// other school forms and after an error, which is shown.
int CountPupilsSecondaryLevel(core::App& app);

}  // namespace surveys::scd011

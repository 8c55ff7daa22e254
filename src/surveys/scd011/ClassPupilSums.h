#pragma once

#include "platform/base/Result.h"

namespace core {
class App;
}

// The religion rows as the class data give them: the rows a school's
// classes ask for, and the pupils and girls of the classes per religion-row
// key (ClassPupilSums in the checks' state), which the totals and the
// religion checks compare with.
namespace surveys::scd011 {

// Adds a religion row (active, with its creation time) for every key of
// the school's classes that has none yet, then sets the order groups. One
// transaction; a failure is shown and leaves the rows as they were.
platform::Status CheckSCD011AgainstClasses(core::App& app);

// Fills ClassPupilSums from the school's classes, and nothing else.
platform::Status FillClassPupilSums(core::App& app);

// Fills ClassPupilSums, then recalculates every religion row (sumSchueler).
platform::Status SumPupilsForSCD011(core::App& app);

}  // namespace surveys::scd011

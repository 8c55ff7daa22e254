#pragma once

#include "platform/base/Result.h"

#include <QString>

namespace core {
class App;
}

namespace transfer {

// Brings the stored grades of the school's examination candidates (Satz93,
// X93NOTE) into the one form the record file reads: a Null grade becomes
// "0,0", every other grade is rounded half up to one decimal and stored as
// German text with a decimal comma ("2" becomes "2,0", "1,75" "1,8"). A
// grade that is no number stays as it is. A row that cannot be read or
// changed ends the pass with its error: the rows before it are normalised,
// that row and those after it stay as they were.
[[nodiscard]] platform::Status NormaliseAbiturGrades(core::App& app);

// A grade as the examination rows store it: rounded half up to one decimal,
// German text with a decimal comma ("2,0", "1,8").
QString AbiturGradeText(double grade);

}  // namespace transfer

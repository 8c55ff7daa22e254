#pragma once

#include "platform/base/Result.h"

namespace core {
class App;
}

namespace surveys::lid {

// Numbers the logged-in school's teacher rows of a record type again, after
// a record file brought rows into the table: 61 numbers the master rows of
// Satz61 1, 2, 3 ... in the order of the teacher codes; 65 to 68 number the
// detail rows of Satz65 to Satz68 0, 1, 2 ... within each teacher, in the
// order of teacher code and the table's second key. Rows of other schools
// keep their numbers. Another record type, or a failure on the way, is
// returned; the rows numbered until then keep their new numbers.
platform::Status RenumberTeacherRows(core::App& app, int recordType);

}  // namespace surveys::lid

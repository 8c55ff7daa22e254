#pragma once

#include "platform/base/Result.h"

#include <QString>

namespace core {
class App;
}

namespace transfer::defaults {

// FillTeacherIdentityDefaults: the school's VorgabeLID rows replaced by the
// file's first run of record-61 lines, the teachers' identities as the
// teacher form offers them: texts exactly as they stand in the line (names
// with their trailing blanks), the three hour values in the school's model
// (delivered hours × 45 / MinutesPerUnit, rounded half up to two places),
// the year of the survey. All or nothing: a failure is returned and leaves
// the school's rows as they were; the caller goes on quietly.
platform::Status FillTeacherIdentityDefaults(core::App& app, const QString& path);

}  // namespace transfer::defaults

#pragma once

#include "platform/base/Result.h"
#include "transfer/reader/RecordFileText.h"

#include <QString>

namespace core {
class App;
}

namespace transfer::reader {
struct ReadingServices;
}

namespace transfer::defaults {

// FillTeacherIdentityDefaults: the school's VorgabeLID rows replaced by the
// file's first run of record-61 lines, the teachers' identities as the
// teacher form offers them: texts exactly as they stand in the line (names
// with their trailing blanks), the three hour values in the school's model
// (delivered hours × 45 / MinutesPerUnit, rounded half up to two places),
// the year of the survey. All or nothing: a failure is returned and leaves
// the school's rows as they were; the caller goes on quietly. The file's
// lines as the default data reading opened and checked them; the overload
// of a path opens the file the same way first.
platform::Status FillTeacherIdentityDefaults(core::App& app, const reader::RecordFileText& file);
platform::Status FillTeacherIdentityDefaults(core::App& app, const QString& path);

inline constexpr int kTeachersRead = 1;
inline constexpr int kTeacherReadersFailed = 99;
inline constexpr int kAddressesRead = 1;
inline constexpr int kAddressReaderFailed = 110;
inline constexpr int kAddressesOfAnotherYear = 111;

// ReadTeacherDefaults: the school's teacher tables Satz61 to Satz67 replaced
// by the file's teacher lines through the record readers in default-data
// mode (hour fields of 7 characters, the file taken to be in the school's
// own model from B01MODEL, so hours pass unconverted). The teachers are
// replaced whole or not at all: a rejected line (logged in Protokoll) or a
// failed step keeps the school's teachers as they were and gives 99, else 1.
int ReadTeacherDefaults(core::App& app, const reader::RecordFileText& file, const reader::ReadingServices* services);
int ReadTeacherDefaults(core::App& app, const QString& path, const reader::ReadingServices* services);

// ReadAddressDefaults: the record reader's default addresses
// (ReadDefaultAddresses) on the file; 1, 111 when the reader refused
// addresses of another year (told), or 110 when the file cannot be read or
// the reader failed.
int ReadAddressDefaults(core::App& app, const reader::RecordFileText& file);
int ReadAddressDefaults(core::App& app, const QString& path);

}  // namespace transfer::defaults

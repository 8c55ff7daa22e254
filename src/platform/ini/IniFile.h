#pragma once

#include "platform/base/Result.h"

#include <QString>

// Private-profile INI files: sections in square brackets and key=value lines,
// code page 1252, CR LF. Sections and keys are found without regard to case;
// where a section or key occurs twice, the first one counts.
namespace platform::ini {

// The value of [section] key, or defaultValue when the file, the section or
// the key is missing. Blanks around the value are dropped, as are one pair of
// enclosing quotes. At most bufferSize - 1 characters are returned, as a
// caller's buffer of that size would hold.
QString readPrivateProfile(const QString& path, const QString& section, const QString& key,
                           const QString& defaultValue = {}, int bufferSize = 32767);

// Writes [section] key = value. Every other line of the file stays as it was;
// a missing key is added at the end of its section, a missing section at the
// end of the file, a missing file is created. The file is replaced
// atomically, so a crash never leaves half a settings file. Nothing stays
// one line that holds a line break: a section, key or value with CR or LF
// (a key also with "=" or beginning with "[" or ";", a section with "]") is
// refused with error 5 and a text that says so; the file stays as it was.
platform::Status writePrivateProfile(const QString& path, const QString& section,
                                     const QString& key, const QString& value);

// Removes a key (deleting the whole section when key is empty).
platform::Status deletePrivateProfile(const QString& path, const QString& section,
                                      const QString& key = {});

}  // namespace platform::ini

#pragma once

#include <QString>

namespace core {
struct SchoolContext;
}

// The school-kind flags and the closing window, shared by the master-data
// load and the re-read of the school directory.
namespace school {

enum class SchoolKind { None, General, Vocational, AdultEducation, SpecialNeeds, Waldorf };

// The kind of a school-form key without padding ("G", "GE", "S", "SB", ...);
// None for any other text, a padded key ("G ") included.
SchoolKind SchoolKindOfKey(const QString& key);

// Sets exactly the flag of the key's kind and clears the other four; an
// unknown key leaves all five as an earlier load set them (false).
bool SetSchoolKindFlags(core::SchoolContext& school, const QString& key);

// A closing date (SchBetrSchlDatum, "yyyymmdd") inside the survey year's
// closing window: from 1 August of the year before to 31 July of the year,
// the year being the first four characters of the school-year text;
// compared as texts.
bool IsInClosingWindow(const QString& schoolYearText, const QString& date);

}  // namespace school

#pragma once

#include <QString>

namespace core {
class App;
}

namespace plausi {

// The school-form marker (Kennzeichen) of a course structure from the key
// table SF_Kennzeichen: the row of the structure without a school number, or
// for the college with rules of its own (under either of its numbers) its
// own row of the subject class (or without one). Empty for an empty structure or when there is no row, "?"
// when the table cannot be read.
QString SchoolFormMarkerForTrack(core::App& app, const QString& sgl, const QString& subjectClass);

}  // namespace plausi

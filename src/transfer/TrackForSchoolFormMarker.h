#pragma once

#include <QString>

namespace core {
class App;
}

namespace transfer {

// The track (SGL) of a school-form marker from the key table SF_Kennzeichen:
// the first row with that marker. Empty for an empty marker, when no row
// matches and when the table cannot be read.
QString TrackForSchoolFormMarker(core::App& app, const QString& marker);

}  // namespace transfer

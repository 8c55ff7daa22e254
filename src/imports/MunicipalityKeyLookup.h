#pragma once

#include <QString>

namespace core {
class App;
}

// The municipality key and the Gauss-Krüger location of a pupil's place of
// residence (or a training place), from the office's key tables. The place
// and the postcode go into the statements as values, so a place with an
// apostrophe is found like any other.
namespace imports {

// The municipality key REGSCHL of a place: from zlt_plz_ort by the place's
// name; else from zlt_plz_ort by a name that contains the place together
// with the postcode; else from Bundesländer by the place's name. The first
// key that is not empty wins; "" when none is found. The place's own "*",
// "?", "#" and "[" are taken as characters, never as wildcards. A table that
// cannot be read is reported as the domain lookup reports it ("Fehler bei
// DLookup: ...") and counts as giving nothing.
QString LookupMunicipalityKey(core::App& app, const QString& place, const QString& postcode);

// The Gauss-Krüger coordinates of a municipality key, as texts; "0" for a
// coordinate the table Gauss_Krüger does not hold (or cannot give).
struct MunicipalityCoordinates {
    QString northing = QStringLiteral("0");  // Hochwert
    QString easting = QStringLiteral("0");   // Rechtswert
};
MunicipalityCoordinates LookupMunicipalityCoordinates(core::App& app, const QString& municipalityKey);

// A text as a Jet LIKE pattern that matches exactly that text: its
// wildcard characters "*", "?", "#" and "[" each in brackets.
QString LiteralLikePattern(const QString& text);

}  // namespace imports

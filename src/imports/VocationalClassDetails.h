#pragma once

#include "imports/VocationalOrigins.h"

#include <QString>

// The counts and lists of a vocational class that become its class row and
// child rows, one pupil at a time.
namespace imports {

// What the tallies need to know of the school and the run.
struct VocationalTallySettings {
    QString schoolNumber;  // the origin school of own pupils
    bool promotionCodesNumeric = false;
};

// A pupil of a class of the tracks "A01" to "A04": the class's measure
// carrier counts become present; a true Massnahmentraeger counts a measure
// carrier, a false one a company, a Null one nothing.
void CountMeasureCarrier(VocationalClassAccumulator& cls, const VocationalPupil& pupil);

// A pupil of a class of the tracks "A01" to "A04" with a Betriebsort: one
// more pupil of the training place of that name (trimmed); a place new in
// the class gets its municipality key, Ausbildort (trimmed) serving as its
// postcode, looked up once.
void CountTrainingPlace(VocationalClassAccumulator& cls, const VocationalPupil& pupil, VocationalLookups& lookups);

// Adds one pupil to its class, after its class fields, in this order: the
// pupil counts and nationalities; for a class of "A01" to "A04" measure
// carriers and training place; unless the pupil's track is "Z01" place of
// residence and birth year; the origin with its training time; unless the
// track is "Z01" the migration counts.
void TallyVocationalPupil(VocationalClassAccumulator& cls, const VocationalPupil& pupil,
                          const VocationalTallySettings& settings, VocationalLookups& lookups);

}  // namespace imports

#pragma once

#include "imports/VocationalOrigins.h"

#include <QString>

// The counts and lists of a vocational class that become its class row and
// child rows, one pupil at a time.
namespace imports {

// A pupil of a class of the tracks "A01" to "A04": the class's measure
// carrier counts become present; a true Massnahmentraeger counts a measure
// carrier, a false one a company, a Null one nothing.
void CountMeasureCarrier(VocationalClassAccumulator& cls, const VocationalPupil& pupil);

// A pupil of a class of the tracks "A01" to "A04" with a Betriebsort: one
// more pupil of the training place of that name (trimmed); a place new in
// the class gets its municipality key, Ausbildort (trimmed) serving as its
// postcode, looked up once.
void CountTrainingPlace(VocationalClassAccumulator& cls, const VocationalPupil& pupil, VocationalLookups& lookups);

}  // namespace imports


#pragma once

#include "platform/base/Result.h"

namespace core {
class App;
}

// The class records built from imported pupils ("Bilden der Klassen").
namespace imports {

// How a class building run ended.
enum class ClassBuildOutcome {
    Built,            // the school's class records were replaced
    NoPupilRows,      // SIM is empty: "Keine Klassen aus SIM eingelesen"
    NothingToImport,  // no SIM row ready for building: "Keine Klassen zum Importieren vorhanden"
    Aborted,          // the user answered Abort: every table as before, UserCancelled set
    Skipped,          // the unit could not begin or commit and the user answered Ignore: nothing changed
    NotStarted,       // the databases are not open
    NotRecoded,       // the staging codes could not be recoded (shown): nothing built
};

// Replaces the logged-in school's class records of the class survey
// (Satz81 with Satz82, 83, 87, 94, 95, 98 and the totals row Satz84) by
// those built from the SIM rows ready for building (Status 2), for every
// school form but vocational colleges. The writing is one unit of work on
// both database files; the run shows its own messages and the status
// "Bilden der Klassen", then "Bereit".
ClassBuildOutcome BuildClassesFromPupils(core::App& app);

// The same for vocational colleges (IsVocationalCollege), whose classes are
// named by their own designation and part-class letter (K81XYKL, K81TK):
// Satz81 with Satz82, 83, 85, 94, 95, 96, 98 and the totals row Satz84. An
// open vocational class window lets go of its rows during the run and reads
// them again after it.
ClassBuildOutcome BuildClassesFromPupilsVocational(core::App& app);

// The three counts of promotion codes of the SIM rows ready for building:
// numeric codes, letter codes, and codes of one character (counted only
// when the first two show numeric codes alone, else 0).
struct PromotionCodeCounts {
    int numeric = 0;
    int letters = 0;
    int shortCodes = 0;
};

// Whether the pupil rows carry the one-digit numeric promotion codes of the
// older catalogue: numeric codes and no letter code, and (except at
// adult-education colleges) at least one code of one character. A failed
// count (-1) never gives True.
bool PromotionCodesAreNumeric(const PromotionCodeCounts& counts, bool adultEducationCollege);

// The counts of PromotionCodeCounts read from SIM, and the decision on them.
PromotionCodeCounts CountPromotionCodes(core::App& app);
bool DecidePromotionCodesNumeric(core::App& app);

// The counts as adult-education colleges take them whatever the school's
// form: an empty code counts as a letter code, and codes of one character
// are not counted. Vocational colleges decide on these, as
// PromotionCodesAreNumeric(counts, true).
PromotionCodeCounts CountPromotionCodesWithoutShortCodes(core::App& app);

// Whether the school has one unambiguous address, so that the classes
// carry its address marker: address default data of the previous year, one
// main address in Satz02, and one distinct Adressmerkmal over all of SIM.
struct AddressMarkerCounts {
    int previousYearAddresses = 0;
    int mainAddresses = 0;
    int distinctMarkers = 0;
};
bool IsSingleAddressMarker(const AddressMarkerCounts& counts);
bool DecideSingleAddressMarker(core::App& app);

}  // namespace imports

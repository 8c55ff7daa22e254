#pragma once

#include "platform/base/Result.h"

namespace core {
class App;
}

// The imported pupils (SIM) brought up to the current code catalogue before
// class or leaver records are built from them. SIM holds one school's
// import, so no statement is limited to a school.
namespace imports {

// Placeholder stars become Null (track "***", subject class "*****", class
// kind and support foci "**", reform pedagogy "*" or "-", the same in the
// previous-year and last-school columns, primary-school recommendation
// "****"), then family language "de" becomes "000". A failure (a column an
// older SIM lacks) ends it and is returned.
platform::Status ClearPupilPlaceholderCodes(core::App& app);

// A pupil whose place of residence is named like a federal state in
// Bundesländer gets that state's postcode. A list of states that cannot be
// read, or a failed write, is returned: the postcodes stay as delivered.
platform::Status SetOtherStatePostcodes(core::App& app);

// The whole preparation, run first by every builder of class or leaver
// records: placeholders and postcodes; then at a vocational college previous
// grades of one character get a leading "0" and the support foci it may not
// use are cleared; at every other school the adult-education college's
// classes and tracks are completed, care "4" becomes organisational form
// "4", the class prefix "EP" becomes "JU" (unless the import already has a
// "JU" class), class kinds, Gymnasium tracks of both years, support foci
// and religion "IS" follow the current catalogue. A failure is shown as
// "Fehler beim Umschlüsseln der Klassendaten, Fehler = <text>" and returned;
// the steps done before it stay (in the staging table only), and the
// builders build nothing from codes not recoded.
[[nodiscard]] platform::Status RecodePupilImportCodes(core::App& app);

// At schools of form "H ", "R ", "V ", "SK" and "GM": a previous grade "10"
// with previous class kind "1A" or "1B" becomes that class kind. A failed
// write is returned.
[[nodiscard]] platform::Status RecodePreviousGrade10AB(core::App& app);

}  // namespace imports

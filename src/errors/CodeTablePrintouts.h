#pragma once

#include "errors/PrintContext.h"

namespace errors {

// The code-table printouts: one member per list code (11 to 69) of the
// office's code tables in KVQTABS.MDB, sorted by the flags of the sort
// dialog; the list code of the request chooses the member.
platform::Status PrintCodeTable(PrintContext& context);

// The message that stands in place of a code table without rows.
inline constexpr const char16_t* kNoData = u"Keine Daten vorhanden!";
inline constexpr const char16_t* kNoDataForSchoolForm = u"Keine Daten für diese Schulform vorhanden!";

}  // namespace errors

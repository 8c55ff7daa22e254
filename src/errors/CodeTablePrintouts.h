#pragma once

#include "errors/PrintContext.h"

#include <QString>

namespace errors {

// The code-table printouts: one member per list code (11 to 69) of the
// office's code tables in KVQTABS.MDB, sorted by the flags of the sort
// dialog; the list code of the request chooses the member.
platform::Status PrintCodeTable(PrintContext& context);

// The message that stands in place of a code table without rows.
inline constexpr const char16_t* kNoData = u"Keine Daten vorhanden!";
inline constexpr const char16_t* kNoDataForSchoolForm = u"Keine Daten für diese Schulform vorhanden!";

// The sort dialog (Sortierauswahl): which options it offers for a list
// code at a school form, and the flags a click sets.
struct SortOptions {
    QString option1;  // "Schlüssel" or "1. Teilschlüssel"
    bool option2Visible = false;  // "2. Teilschlüssel"
    bool option3Visible = false;  // "3. Teilschlüssel"
};
SortOptions SortOptionsFor(int listCode, const QString& schoolForm);

// Every load of the dialog starts with the first option.
void ResetSortFlags(core::App& app);
// A click on option 1 to 4 (4: "Klartext") sets its flag and clears the others.
void ChooseSortOption(core::App& app, int option);

}  // namespace errors

#pragma once

#include "shell/ShellContext.h"

#include <QString>

// The print items of the survey level's "Drucken" menu (Belege, Leerbelege,
// Schlüsseltabellen drucken) and "Beleg drucken" of the survey windows. An
// item sets the print request (App::print) and opens the print preview, a
// selection dialog or the code-table sort dialog by form name. An item that
// is refused (no rows, or answered No) opens nothing and leaves the request
// as it was, so that no later preview prints what was refused.
namespace shell {

// The survey-form printout without a menu item: the children of travelling
// families (413) and the school-entry age (414).
inline constexpr const char16_t* kTravellingChildrenPrint = u"KinderberuflichReisender";
inline constexpr const char16_t* kSchoolEntryAgePrint = u"Einschulungsalter";

// Runs a print item by its control name, or one of the two printouts
// without an item by the names above; false when the name is none of them.
bool RunPrintItem(ShellContext& ctx, const QString& item);

// "Beleg drucken": the printout of the open survey window, by the first of
// its tests that holds; nothing when none does. Returns the item it ran.
QString PrintOpenSurveyForm(ShellContext& ctx);

}  // namespace shell

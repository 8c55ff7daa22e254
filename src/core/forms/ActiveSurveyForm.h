#pragma once

#include <QString>

// The survey window the user works in: closing, printing, checking and the
// follow-line commands act on it. Callers select it by the name that
// ActiveSurveyFormName gives.
namespace core {

class App;
struct SchoolContext;

// The teaching-distribution window of the school's kind: frmUVD223WB,
// frmUVD223BK, frmUVD223FW (Waldorf schools) or frmUVD223.
QString TeachingFormName(const SchoolContext& school);

// The name of the survey window loaded last (the overview, the import table
// and the school data window count as well); while the teaching window shows
// only the teacher window's teacher, the teaching window of the school's
// kind. Empty when none is loaded.
QString ActiveSurveyFormName(const App& app);

// Makes the loaded survey window of that name the active one and keeps the
// placement of the teacher, teaching and class windows in KVQPC32.INI. A
// name that is no survey window, or no loaded window, changes nothing.
void SelectActiveSurveyForm(App& app, const QString& name);

// Whether a survey window of that name can become the active one.
bool IsSurveyFormName(const QString& name);

}  // namespace core

#pragma once

#include "plausi/CheckRun.h"

namespace core {
class App;
}

// The check runs of the school-data survey (Beleg 9): the religion rows
// (Satz42) and the deferral row (Satz43). Both write their findings under
// Beleg 9 and each replaces only its own: the religion run the Ids that
// begin with "Religion" and "SCD011_1-Gesamtfehler", the deferral run
// "Zurückstellungen". Neither looks at the abort window.
namespace surveys::scd011::checks {

inline constexpr int kSchoolDataBeleg = 9;
// The form's checked flag: set by a completed religion run over every row,
// cleared by every change in the religion window.
inline constexpr int kSchoolDataCheckedFlag = 4;
inline const QString kReligionWholeFormId = QStringLiteral("SCD011_1-Gesamtfehler");
inline const QString kDeferralId = QStringLiteral("Zurückstellungen");

// The one way into the religion run. Mode 1 first adds the religion rows
// the classes ask for and recalculates every row; mode 0 fills the class
// sums only. Nothing at adult-education colleges.
bool RunSchoolDataChecks(core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView* view = nullptr);
bool RunReligionChecks(core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView* view = nullptr);

// The deferral checks at primary schools; at school form "V " only the old
// findings go and the row's counts become 0; nothing elsewhere.
bool RunDeferralChecks(core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView* view = nullptr);

// Makes both runs known to the total check.
void RegisterSchoolDataCheckRuns();

}  // namespace surveys::scd011::checks

#pragma once

#include "plausi/CheckRun.h"

#include <array>
#include <functional>

namespace core {
class App;
class FormWindows;
}

// The total check ("Gesamtprüfung"): every survey form's check run over all
// its records, one after the other, and the school's state of it in
// GesamtPrüfung (KVQVW.MDB): the day of the last completed run, or a marker
// that the data changed since.
namespace plausi {

// The markers of PlDatum.
inline constexpr const char* kTotalCheckOutdated = "01.01.1950";  // data changed
inline constexpr const char* kTotalCheckChanged = "11.11.1981";   // data deleted, or a run cancelled

// The check runs of the survey forms: those the total check calls, and
// those only the check commands of a survey window start.
enum class SurveyCheck {
    SchoolData,
    Deferral,
    Boarding,
    Address,
    GermanSupport,
    Leaver,
    Teacher,
    Teaching,
    Class,
    Residence,
    AgeStructure,
    TrainingPlace,
    Abitur,
    Migration,
    // Runs the check commands of the survey windows start, which the total
    // check does not call.
    Electives,
    CareGroup,
    PracticeCourse,
    SchoolEntryAge,
    LanguageAssessment,
    TravellingChildren,
};
inline constexpr int kSurveyCheckCount = static_cast<int>(SurveyCheck::TravellingChildren) + 1;

// A form's run over the given records; false when it failed (the user was
// told, and the form is not marked as checked).
using SurveyCheckRun = std::function<bool(core::App&, CheckRunMode)>;

// One run per survey form; a form whose run is not there is passed over.
class SurveyCheckRuns {
public:
    void set(SurveyCheck form, SurveyCheckRun run) { m_runs[static_cast<int>(form)] = std::move(run); }
    const SurveyCheckRun& operator[](SurveyCheck form) const { return m_runs[static_cast<int>(form)]; }

private:
    std::array<SurveyCheckRun, kSurveyCheckCount> m_runs;
};

// The check runs of the survey forms: the one place where a form's run is
// made known to the total check.
const SurveyCheckRuns& RegisteredSurveyCheckRuns();
// Adds a form's run to that registry; the program's wiring calls it once
// per form, before the first check.
void RegisterSurveyCheckRun(SurveyCheck form, SurveyCheckRun run);

// Survey data changed: the total check must be repeated.
void InvalidateTotalCheck(core::App& app);
// Survey records were deleted. Both show a mark that cannot be written.
void MarkTotalCheckChanged(core::App& app);

// An edit in a survey window: the total check is to be repeated and the
// form (its flag code) is no longer checked. A mark that cannot be written
// is shown, since the form would stay marked as checked with data nobody
// checked; false then.
bool MarkFormEdited(core::App& app, int flagCode);

// Runs the check runs of every survey form of the school over all records
// and writes the outcome: today's date, or the marker of a cancelled run.
// The abort window and the overview of record counts are shown and hidden
// through windows.
void RunTotalCheck(core::App& app, core::FormWindows& windows,
                   const SurveyCheckRuns& runs = RegisteredSurveyCheckRuns());

// Repairs what check runs of the logged-in school that were cut off between
// their counters in KVQPC.MDB and their findings in KVQVW.MDB left (their
// numbers differ, RunStamps.h): each such form counts as not checked, the
// total check as to be repeated, and the user is told which forms to check
// again ("Die Prüfung von ... wurde beim letzten Mal nicht beendet. ...");
// then KVQVW.MDB takes KVQPC.MDB's numbers. Run again after a failure or a
// kill, it ends the same. A write that fails is returned.
platform::Status RepairCutOffCheckRuns(core::App& app);

// Gives every address of the school its row of pupil totals in Satz88. An
// address row that cannot be read, or a totals row that cannot be written,
// ends it with its error; the rows made before it stay (each is whole).
[[nodiscard]] platform::Status EnsureAddressTotalRows(core::App& app);

}  // namespace plausi

#pragma once

// The check runs of every survey form, made known to the total check
// ("Gesamtprüfung") as the main program calls them: its wiring registers
// them once before the first check, and so does whatever else runs the
// total check as the program does.
namespace startup {

void RegisterSurveyCheckRuns();

}  // namespace startup

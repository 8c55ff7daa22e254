#pragma once

#include "support/Journey.h"

#include <QString>

namespace testing_support {

// The schools the real window is measured and counted on: a demo school as
// installed, or the large vocational college or comprehensive school
// (LargeVocationalCollege) at a scale of 1 to 4.
enum class WindowSchool { DemoCollege, DemoComprehensive, College, Comprehensive };

QString SchoolNumberOf(WindowSchool school);

// Starts the main program of the journey on the school, filled at the scale
// (none for a demo school), in its survey: the office's settings of a school
// in its normal state written (the teachers' reference date; a delivery
// with hard errors let through), the school one of which the office
// expects no default data, the notices of the survey and of the total check
// answered as a person answers them. False when a step failed.
bool StartInSurvey(Journey& j, WindowSchool school, int scale);

// Anwendung starten > the survey, and its main survey, as a person opens
// them after a start.
void EnterSurvey(Journey& j);

// Lets events run until the program is idle: no modal window, "Bereit" in
// the status line, the main window painted. False when that did not come.
bool WaitForReady(Journey& j);

}  // namespace testing_support

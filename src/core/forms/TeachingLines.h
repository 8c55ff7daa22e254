#pragma once

#include "platform/base/Result.h"

#include <QString>

// The lines of a lesson in the teaching distribution (Satz71): a main line
// ("H") and, where pupils of several groups or several teachers share it,
// pupil follow lines ("F") and team-teaching follow lines ("T").
namespace core {

class App;

// Adds a follow line of kind "F" (pupils) or "T" (team teaching) to the
// lesson of the current row of the open teaching window, sets the counted
// hours of the lesson's lines and shows the window's rows again on the same
// row. Nothing happens when no teaching window is the active survey window.
platform::Status AddFollowLine(App& app, const QString& kind);

// Numbers the lines of every lesson of the school before a delivery: a
// lesson without follow lines "1"/"000", one with follow lines "2"/"001" for
// its main line and "002", "003", ... for the follow lines in their order.
// A failure is shown; the lines numbered before it stay numbered.
void RenumberUvdFollowLines(App& app);

// The school's highest lesson number; 0 when it has no lines.
platform::Result<int> MaxLessonNumber(App& app);

}  // namespace core

#pragma once

#include "platform/base/Result.h"

namespace core {
class App;
}

namespace imports {

// The school's boarding-places row (Satz97) from the imported pupils and
// the school directory: the boarding kind (DBS.Internat, "" when the
// directory has none) and the boarders of the pupil file (every Status;
// Internat neither "0" nor Null) as the occupied places of that kind, the
// other two kinds' occupied places 0 ("1" boys: genders "3", "5", "6";
// "2" girls: "4", "5", "6"; "3" all boarders). Without a known kind the
// occupied places stay as they were. The possible places are the school's
// own entries: an existing row keeps them, a new row gets 0. Check state
// reset, active, created today, not yet checked, and X97Major the last two
// characters of the school year. A failing step ends it and is returned;
// a stored row stays stored.
platform::Status BuildBoardingFromPupils(core::App& app);

}  // namespace imports

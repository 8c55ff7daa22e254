#pragma once

#include "platform/base/Result.h"

namespace core {
class App;
}

// Steps of the delete command for the survey forms that keep one row per
// school: their row is emptied instead of deleted, list-like tables of the
// same forms are deleted. Each step goes on after a failed statement and
// returns the first failure, so that a caller running it inside a
// transaction can undo the whole deletion.
namespace transfer {

// Deletes the school's religion (Satz42) and practice-course (Satz49) rows,
// empties its deferral (Satz43) and care-group (Satz47) rows and sets
// B01KEINS49 of the master record to "0".
platform::Status ClearSCD011Data(core::App& app);

// Empties the school's boarding-places row (Satz97).
platform::Status ClearBoardingData(core::App& app);

// Sets the counts of the school's German-support-groups row (Satz90) to 0.
platform::Status ClearGermanSupportGroupData(core::App& app);

}  // namespace transfer

#pragma once

#include "platform/base/Result.h"
#include "surveys/lid/MinuteConversion.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace core {
class App;
}

// The switch between the hour and the minute model of lesson times.
namespace surveys::lid {

// The tick of the menu item that shows the model in use: read and set.
struct MinuteModelTick {
    std::function<bool()> isChecked;
    std::function<void(bool checked)> setChecked;
};

// Switches the school's data to the other model of lesson times: asks, backs the school's
// data up, converts every time value towards the other model and records
// the model in Satz01 (B01MODEL) as one unit of both files, ticks the item
// and tells where the backup went; writes the tick to KVQPC32.INI (Minuten)
// in every case. A declined question, a failed backup or a failed
// conversion (even a failed commit) leaves the values, the model and the
// tick as they were. Data whose master record holds the chosen model
// already are not converted again: the tick follows them and the user is
// told that nothing was converted.
void SwitchMinuteModel(core::App& app, const MinuteModelTick& tick);

}  // namespace surveys::lid

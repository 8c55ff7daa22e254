#pragma once

#include "platform/base/Result.h"

#include <QString>

namespace core {
class App;
}

// The date settings made early in the start-up and the repairs and version
// bookkeeping that every start runs over the logged-in school's data. Each
// step tests its own condition and does nothing when there is nothing to
// do, so the whole series runs at every start. A failing statement ends the
// series and is returned (the start-up ends on it); the passes called here
// report or pass over their own failures as they always do.
namespace startup {

// A warning when the program's short-date form has a two-digit year; then
// TodaySqlDate, MinBirthDateSql and MinBirthDateText.
void ApplyDateSettings(core::App& app);

// The notice of a short-date form with a two-digit year, its lines joined
// by lineBreak.
QString ShortDateWarning(const QString& lineBreak);

// A1: comprehensive schools record their examination candidates in the G9
// track.
platform::Status RunRepairsA1(core::App& app);

// A2 to A4: old import-log rows, the school's Satz90 row, outdated teacher
// default data. Reads PresetFileSetting.
platform::Status RunRepairsA2ToA4(core::App& app);

// B1 to B47, in their order.
platform::Status RunRepairsB(core::App& app);

// The number formed by the major number followed by the minor number
// (8 and 21 give 821), as the school's Satz84 records it.
int VersionNumber(int major, int minor);

}  // namespace startup

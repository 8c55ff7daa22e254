#pragma once

#include "platform/base/Result.h"

#include <QString>
#include <QVariant>

#include <array>

namespace core {
class App;
}

// The school's deferral row (Satz43): the children deferred from school
// attendance, in total and girls, for all and for foreign children, as the
// deferral window shows and stores them.
namespace surveys::scd011 {

// S4341, S4341W, S4341A, S4341AW: the boxes Text1(0) to Text1(3).
inline constexpr std::array<const char*, 4> kDeferralColumns = {"S4341", "S4341W", "S4341A", "S4341AW"};
inline constexpr int kDeferralDigits = 4;

using DeferralCounts = std::array<QVariant, 4>;

// Adds the school's row when it has none: four counts not entered, the
// year stamp of the survey. The row is active, so that a check of the whole
// form sees it before the next start of the program.
platform::Status EnsureDeferralRow(core::App& app);

// The four counts of the school's row (Null: not entered).
platform::Result<DeferralCounts> ReadDeferralCounts(core::App& app);

// The texts of the four boxes: digits only, at most four; an empty box
// stores Null. A text that is no count is refused and nothing is written.
platform::Status StoreDeferralCounts(core::App& app, const std::array<QString, 4>& texts);

// Whether a box may hold the text: at most four digits.
bool IsDeferralCountText(const QString& text);

// The boxes' back colour by the school's deferral findings (codes beginning
// with "F", Beleg 9): white without any, else the colour of the worst class;
// red (or pink with the colour option) when the findings cannot be counted.
quint32 DeferralBoxColour(core::App& app);

}  // namespace surveys::scd011

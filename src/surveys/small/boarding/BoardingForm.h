#pragma once

#include "platform/base/Result.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <optional>

namespace core {
class App;
}

// The boarding-places window without widgets: the school's Satz97 row
// (made when missing), the four kinds of the list and which boxes each
// enables, the choice of a kind, the stored edits and the boxes' colour.
namespace surveys::small::boarding {

// The six number boxes Text1(0) to Text1(5) and their columns.
inline constexpr std::array<const char*, 6> kBoardingColumns = {"X97INTM",  "X97INTW",  "X97INTN",
                                                                 "X97INTMB", "X97INTWB", "X97INTNB"};
inline constexpr int kBoardingDigits = 4;

// The list's texts; the position is the stored kind.
const QStringList& BoardingKindTexts();

// The school's row, added when missing with the school number, the survey
// year's marker (last two characters of the school year) and marked active,
// so that the next check sees it.
platform::Status EnsureBoardingRow(core::App& app);

// The row as the window binds it: kind and the six numbers (Null as stored).
struct BoardingRowValues {
    bool found = false;
    QVariant kind;
    std::array<QVariant, 6> numbers;
};
platform::Result<BoardingRowValues> ReadBoardingRow(core::App& app);

// Whether a box may hold the text: up to four digits.
bool IsBoardingNumberText(const QString& text);

// Stores the kind box and the six boxes into the row (an empty box stores
// 0). A text that is no number of places refuses the whole save.
platform::Status StoreBoardingRow(core::App& app, const QString& kind, const std::array<QString, 6>& numbers);

// What a kind does to the boxes: which are enabled; the others show "0"
// and are disabled. No value for a kind the list does not have: nothing
// changes.
std::optional<std::array<bool, 6>> EnabledBoxesOf(int kind);

// The list position of a stored kind; -1 for one the list does not have.
int KindPosition(const QString& storedKind);

// A kind chosen from the list: the school's boarding findings go and the
// row's check columns say "not checked".
platform::Status ResetBoardingChecks(core::App& app);

// The boarding places were changed: the total check is to be repeated and
// the form counts as unchecked.
void BoardingChanged(core::App& app);

// The back colour of the list and the boxes by the school's boarding
// findings (codes beginning with "M", Beleg 17): the worst class, black for
// findings without a class, white without findings.
quint32 BoardingBoxColour(core::App& app);

// The help topic of the window: 3001 for general and adult-education
// schools and directory school kinds 85 and 87, 323100002 for vocational
// colleges, else fallback.
int BoardingHelpTopic(core::App& app, int fallback);

}  // namespace surveys::small::boarding

#pragma once

#include "platform/base/Result.h"
#include "platform/grid/GridFilter.h"
#include "platform/ui/MessageService.h"

#include <QString>

// The texts and messages that every window with a filter row and header
// sort shows alike.
namespace platform::grid {

// How a window reports a filter the database refuses.
enum class FilterErrorStyle {
    // 3075, 3464 and 3061 give the hint to look at the tooltip's examples;
    // any other number "Fehler beim Setzen des Filters!" with number and text.
    HintForKnownErrors,
    // Always "Fehler beim Setzen des Filters!" with number and text.
    NumberAndText,
};

// The message of a filter that cannot be applied.
platform::ui::Message filterErrorMessage(const FilterError& error, FilterErrorStyle style);
// The message of a filter query that the database refused.
platform::ui::Message filterDatabaseErrorMessage(const platform::Error& error, FilterErrorStyle style);

// A click on the header of a column that cannot be sorted.
platform::ui::Message notSortableMessage();

// Esc in the filter row (Yes/No, question icon, No preselected, no title).
platform::ui::Message cancelFilterEditQuestion();

struct TipText {
    QString title;
    QString text;
};

// What the tooltip of a filter cell holds besides the examples.
enum class FilterTip {
    Examples,                   // the examples alone
    ExamplesAndNote,            // and the note that one condition per column is possible
    ExamplesCheckboxesAndNote,  // and the line on yes/no columns, then the note
};

TipText filterCellTip(FilterTip variant);
// The tooltip of the filter cell of the findings column ("Fehler").
TipText findingsFilterTip();

// "Filterleiste ein" / "Filterleiste aus".
QString filterBarLabel(bool shown);

// "Satz <row> von <count>", and "0 von 0" for an empty grid.
QString rowStatusText(int row, int count);

}  // namespace platform::grid

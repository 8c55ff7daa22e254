#pragma once

#include "platform/base/Result.h"
#include "platform/grid/PickList.h"
#include "platform/ui/MessageService.h"
#include "surveys/common/SurveyColumns.h"

#include <QHash>
#include <QString>
#include <QVariantList>

#include <optional>

namespace core {
class App;
struct SchoolContext;
}

// What the religion window (frmSCD011_1) decides without its widgets: the
// list of the school's rows, the column tables of its three grids, the
// check of a typed key, the key lists, what a row's level allows, and the
// steps when it opens and after rows were deleted.
namespace surveys::scd011 {

inline constexpr int kReligionWindowHelpId = 11000020;

// The school's rows in the standard order; the school number is bound.
QString ReligionListStatement();
// The same rows without an order, for a filter and a sort to extend.
QString ReligionBaseStatement();

// The column tables of Grid1 (denominations, totals, error column), Grid2
// (opt-outs) and Grid3 (vocational colleges: organisational absences).
common::ColumnTable ReligionGrid1Columns(const core::SchoolContext& school, bool aleviPair);
common::ColumnTable ReligionGrid2Columns(const core::SchoolContext& school);
common::ColumnTable ReligionGrid3Columns(const core::SchoolContext& school);

// A caption over a group of columns of a grid (a key column, a pair of
// pupils and girls), named as the window's labels are; a click on one points
// the user to the header row, where sorting is.
struct ReligionGroupCaption {
    QString label;
    QString text;
    QStringList columns;
};
// The group captions of grid 1, 2 or 3, left to right; a caption whose
// columns the school does not show is left out.
QVector<ReligionGroupCaption> ReligionGroupCaptions(const core::SchoolContext& school, bool aleviPair, int grid);
// What a click on a group caption says.
platform::ui::Message SortHintMessage();

// The levels of vocational colleges whose pupils may miss religious
// instruction for organisational reasons: only these rows take Grid3's
// counts.
bool IsOrganisationalLevel(const QString& level);

// The check of a key typed into Grid1: no value when it is accepted (also
// when the column and school kind need no check), else the first line of
// the refusal ("Falscher Jahrgang."). The typed text is looked up trimmed,
// as a bound value.
std::optional<QString> RefusedReligionKey(core::App& app, const QString& column, const QString& typed);

// The list of a key cell of Grid1: its statement on KVQTABS.MDB with the
// values to bind, list and column widths; no statement where the column
// has no list at the school.
platform::grid::PickList ReligionKeyListOf(const core::SchoolContext& school, const QString& column);
// The list of a key column's filter cell (grade at general schools, the
// entry lists elsewhere, the four education areas at Waldorf schools);
// empty where the column offers none.
platform::grid::PickList ReligionFilterListOf(const core::SchoolContext& school, const QString& column);

// The question before rows are deleted: one row, or several.
platform::ui::Message ReligionDeleteQuestion(int rows);

// Opening: Null keys of classes and rows made empty texts, the rows the
// classes ask for, the class sums; without any class data the warning.
// Each step goes on after a failure; the rows and the sums show their own,
// the keys theirs once at the end.
void PrepareReligionRows(core::App& app);

// Turns the Null keys (S42SL, S42SGL) of the school's religion rows into
// empty texts, so that the comparisons with the classes find them. Both
// columns are tried; the first failure is returned.
platform::Status SetEmptyReligionKeys(core::App& app);

// After rows were deleted: recalculation, the total check marked changed,
// and the import log of the form removed with the school's last row.
platform::Status AfterReligionRowsDeleted(core::App& app);

// A new row of the window: its school and its time, active.
void CompleteNewReligionRow(core::App& app, QHash<QString, QVariant>& values);

// The note on the Mennonite column, two lines.
QString MennoniteNoteTitle();
QString MennoniteNoteText();

}  // namespace surveys::scd011

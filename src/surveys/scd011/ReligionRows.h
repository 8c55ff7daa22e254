#pragma once

#include "platform/base/Result.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QStringList>

#include <optional>

namespace core {
class App;
struct SchoolContext;
}

// The religion rows of the school-data survey (Satz42): the key of a row by
// the school's kind, the order groups of general schools, and the
// recalculation of the derived columns (totals, pupils of the class data).
namespace surveys::scd011 {

// The key of a religion row within its school, from the trimmed key
// columns: level and section at compound primary schools, level at other
// general schools, focus at special-needs and Waldorf schools, level and
// focus at vocational colleges.
QString ReligionRowKey(const core::SchoolContext& school, const QString& level, const QString& focus,
                       const QString& section);

// The statements that set S42SORT of a general school's rows: school-entry
// grades first, at schools with an upper level its phases last. Empty for
// other schools. Each names the school once, as "?", for its number to be
// bound. The start-up's repair runs the same statements.
QStringList ReligionSortStatements(const core::SchoolContext& school);

// The order group that the statements of ReligionSortStatements give a row
// of the school with that stored level; none where they leave the row as
// it is (other schools, a Null level, a level no group takes).
std::optional<int> ReligionSortKey(const core::SchoolContext& school, const QVariant& level);

// Whether the recalculation of the religion rows also sets their order
// groups, as SetReligionSortKeys would afterwards.
enum class SortKeys { Left, Set };

// The count pairs of a row in the order of the total: the ten denominations.
const QStringList& DenominationColumns();

// The sum of the ten denominations as stored: Null when a count is Null,
// 9999 when it would not fit a 16-bit column.
QVariant DenominationTotal(const QList<QVariant>& counts);

// The order groups (S42SORT) of a general school's rows, when it has rows;
// nothing for other schools. The record-file reading and the imports of the
// menus reach them through it. A failure is returned.
platform::Status SetReligionSortKeys(core::App& app);

// Every religion row of the school: reset columns, focus or level the
// school kind does not keep, totals, and the pupils of the class data from
// ClassPupilSums (0 for a key without an entry). With SortKeys::Set the
// order groups of a general school's rows go with the same writes, except
// at a school that also empties the level (special-needs and Waldorf
// schools), where SetReligionSortKeys must follow. Only what changed is
// written; a failure ends it and is returned.
platform::Status RecalculateReligionRows(core::App& app, SortKeys sortKeys = SortKeys::Left);

// Brings the derived columns of every religion row of the school up to
// date (SetReligionSortKeys, then RecalculateReligionRows) in one
// transaction: a failure leaves the rows as they were. ClassPupilSums that
// a check of the whole form let go of are read from the class data first
// (FillClassPupilSums), so that the class data's pupils never read 0.
platform::Status sumSchueler(core::App& app);

}  // namespace surveys::scd011

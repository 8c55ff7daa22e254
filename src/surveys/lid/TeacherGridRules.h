#pragma once

#include "platform/base/Result.h"
#include "platform/grid/PickList.h"
#include "platform/ui/MessageService.h"
#include "surveys/common/SurveyTexts.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace core {
class App;
}

// What the teacher grid and its detail grids do with an entry: the checks
// of a new teacher row, the validation of every cell with its messages, the
// keys each column lets through, the code lists, the copy of a changed
// teacher code into the detail rows, the deletion questions and the marks
// every edit leaves on the total check.
namespace surveys::lid {

// --- the teacher grid ---

// Before a new teacher row is stored: its code must be given and not held by
// another teacher of the school. Shows the refusal; true when it may be stored.
bool AcceptNewTeacherRow(core::App& app, const QString& code);

// Validates a typed teacher cell; text may change (a one-digit day or month
// gets its leading 0). A refusal shows its message and sets
// GridInputRejected. Columns without a rule are accepted.
bool ValidateTeacherCell(core::App& app, common::EntryRefusals& refusals, const QString& column, QString& text);

// The hours a teacher's new code is taught: at Waldorf schools WstLtUVD
// (which also stores them), else the teaching distribution's lines of the
// code. A sum that cannot be read, or a write of WstLtUVD that fails, is
// the error.
[[nodiscard]] platform::Result<double> TaughtHoursForNewCode(core::App& app, const QString& code);

// A key typed into a grid cell: let through (perhaps changed), or swallowed
// (perhaps with a beep).
struct KeyVerdict {
    bool pass = true;
    QString text;
    bool beep = false;
};
KeyVerdict FilterTeacherKey(const QString& column, const QString& typed);
// table: 62 .. 68.
KeyVerdict FilterChildKey(int table, const QString& column, const QString& typed);

// A code list of a drop-down cell, read from the key tables.
using CodeList = platform::grid::PickList;
// The list of a teacher column, for a cell or (filterRow) for the filter row.
CodeList TeacherCodeList(const QString& column, bool filterRow);
// The list of a detail column.
CodeList ChildCodeList(const core::App& app, int table, const QString& column);
// The fixed list of the findings column's filter cell.
QStringList FindingsFilterItems();

// A changed teacher code goes into the code copies of the teacher's detail
// rows (Satz68 only at Waldorf schools), in one transaction.
platform::Status CopyTeacherCodeToChildRows(core::App& app, qint64 teacherId, const QString& code);

// Every edit of a teacher or detail row: the total check is to be repeated
// and the form is no longer checked.
void MarkTeacherFormEdited(core::App& app);

// The question before teachers are deleted (one row, or count selected rows).
platform::ui::Message DeleteTeachersQuestion(const core::App& app, int count);
// The findings of the deleted teachers leave PlausiTabelle, in one transaction.
platform::Status RemoveTeacherFindings(core::App& app, const QStringList& codes);

// --- the detail grids ---

// Validates a typed cell of a detail table (62 .. 68); hours: an empty or
// non-numeric text becomes "0" and must be above 0.
bool ValidateChildCell(core::App& app, common::EntryRefusals& refusals, int table, const QString& column,
                       QString& text);
// Before a detail row is stored: its teacher must be stored (an id).
bool AcceptNewChildRow(core::App& app, const QVariant& teacherId);
platform::ui::Message DeleteChildRowsQuestion(const core::App& app, int table, int count);

// The grids' own error reports.
// A row the grid could not copy (row from 1): OK only, no icon, no title.
platform::ui::Message RowCopyFailedMessage(const core::App& app, int row, const platform::Error& error);
// A typed text the grid cannot read as a date (data error 1060): OK and
// Cancel, error icon, no title; Cancel drops the cell's pending change.
platform::ui::Message InvalidDateMessage();
// Whether a data error of the grid is the invalid date that asks.
inline bool IsInvalidDateError(const platform::Error& error) { return error.number == 1060; }

}  // namespace surveys::lid

#pragma once

#include "platform/base/Result.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace core {
class App;
struct SchoolContext;
}  // namespace core

// The teacher tables: Satz61, one row per teacher, and the detail tables
// Satz62 to Satz68, each linked to its teacher by id and by a copy of the
// teacher code.
namespace surveys::lid {

inline constexpr const char16_t* kTeacherFormName = u"frmLID123";
inline constexpr const char16_t* kTeacherWholeFormId = u"LID-Gesamtfehler";
inline constexpr int kTeacherBeleg = 6;
// The teacher form's column of PLTabelle.
inline constexpr int kTeacherBelegFlagCode = 1;

// Who a detail table is for.
enum class ChildScope { NotWaldorf, All, WaldorfOnly };

// One detail table and its grid in the teacher window.
struct TeacherChildTable {
    int number = 0;          // 62 .. 68
    QString table;           // "Satz62"
    QString grid;            // "Grid2"
    QString toolbar;         // "roCoolbar2"
    QString link;            // "L62Satz61ID"
    QString code;            // "L62LEHK"
    QStringList values;      // the data columns, in the window's order
    QString order;           // the column the grid and the copy order by
    QString hours;           // the hour column, empty for the qualification tables
    ChildScope scope = ChildScope::All;
    QString deleteTitle;     // the title of the delete question of one row
    int helpId = 0;
};

// Satz62 to Satz68, in this order.
const QVector<TeacherChildTable>& TeacherChildTables();
const TeacherChildTable* TeacherChildTableOf(int number);
// Whether the school's window offers the table.
bool ChildTableOffered(const core::SchoolContext& school, const TeacherChildTable& table);

// The teacher list of the school in code order, the school number bound.
// withChangedDate: the list of the window's opening, which also reads
// "geaendert"; the reload of "Sort" does not.
QString TeacherListStatement(bool withChangedDate = true);
// The detail rows of one teacher (school and teacher id bound), or of the
// school when there is no teacher.
QString ChildListStatement(const TeacherChildTable& table, bool ofTeacher);

// The id of a new teacher: the largest id of the whole table, every school's
// rows, plus 1; 1 for an empty table.
platform::Result<qint64> NextTeacherId(core::App& app);

// Gives every teacher of the school whose id is 0 a fresh id above every
// school's ids, so that no id of another school is taken; in one
// transaction. The detail rows follow with RelinkTeacherChildRecords.
// Returns the number of teachers renumbered.
platform::Result<int> RenumberTeacherRecords(core::App& app);

}  // namespace surveys::lid

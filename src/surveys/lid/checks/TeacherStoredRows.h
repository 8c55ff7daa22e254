#pragma once

#include "surveys/lid/checks/TeacherCheck.h"

#include <QVariantList>

// What some teacher checks read beside the teacher's active detail rows:
// every stored row of the teacher, inactive ones too, and the answers of the
// office's tables. Each is read once per teacher or once per run; codes
// reach the statements as bound values, so a code with an apostrophe is
// checked like any other.
namespace surveys::lid::checks {

// The tables and the columns read of them, in this order:
//   Satz62: L62LA
//   Satz63: L63FR, L63FRQ
//   Satz64: L64LB, L64LBQ
//   Satz71: U71FACH, U71AG, U71UEFZ (the teaching lines)
//   Satz66: L66VSTD, L66VG (extra hours)
//   Satz67: L67WSTD (reduced hours)
//   Satz65: L65ES, L65EG (non-teaching activities)
enum class StoredTable { Satz62 = 0, Satz63 = 1, Satz64 = 2, Satz71 = 3, Satz66 = 4, Satz67 = 5, Satz65 = 6 };

// The teacher's rows of the school whose code is the given one as the
// database compares codes, in stored order; Null stays Null. A table that
// cannot be read ends the asking check through its error trap.
const QVector<QVector<QVariant>>& StoredTeacherRows(TeacherCheck& c, StoredTable table, const QString& teacherCode);

// The number of rows of a statement on KVQTABS.MDB; the values are bound.
// The answer is kept for the run under the statement and its values.
qint64 CountOfficeRows(TeacherCheck& c, const QString& statement, const QVariantList& values);

// Whether the office's reason catalogue Ermgrund_2014 lists the reason for
// the school form in the area (1 extra hours, 2 reduced hours, 3 non-teaching
// activities), compared as the database compares; kept for the run.
bool ReasonListed(TeacherCheck& c, int area, const QString& reason);

// The first value of a statement on KVQPC.MDB over tables that no teacher
// check changes (Satz01, Satz81); Null when there is no row. The values are
// bound; the answer is kept for the run. A failing statement ends the asking
// check through its error trap.
QVariant SchoolAnswer(TeacherCheck& c, const QString& statement, const QVariantList& values);

}  // namespace surveys::lid::checks

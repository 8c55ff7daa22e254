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
//   Satz66: L66VSTD (extra hours)
//   Satz67: L67WSTD (reduced hours)
enum class StoredTable { Satz62 = 0, Satz63 = 1, Satz64 = 2, Satz71 = 3, Satz66 = 4, Satz67 = 5 };

// The teacher's rows of the school whose code is the given one as the
// database compares codes, in stored order; Null stays Null. A table that
// cannot be read ends the asking check through its error trap.
const QVector<QVector<QVariant>>& StoredTeacherRows(TeacherCheck& c, StoredTable table, const QString& teacherCode);

// The number of rows of a statement on KVQTABS.MDB; the values are bound.
// The answer is kept for the run under the statement and its values.
qint64 CountOfficeRows(TeacherCheck& c, const QString& statement, const QVariantList& values);

}  // namespace surveys::lid::checks

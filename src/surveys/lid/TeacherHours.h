#pragma once

#include "platform/base/Result.h"

#include <QString>
#include <QVariant>

namespace core {
class App;
}

// The derived hours of the teachers: L61EUVD, the hours given according to
// the teaching distribution (at Waldorf schools the hours by educational
// stage), and L61EUNT, the hours due after reductions and additions. Sums
// are kept in currency precision, four decimals, as ten-thousandths.
namespace surveys::lid {

using Currency = qint64;
Currency ToCurrency(const QVariant& value);  // Null and text that is no number: 0
double FromCurrency(Currency value);

// Recomputes L61EUVD and L61EUNT of every teacher of the school (a Null
// L61PS becomes 0): L61EUNT = PS - ES + VSTD - WSTD over every detail row of
// the teacher, inactive ones too; a detail row or teaching line counts when
// its code equals the teacher's code as the database compares texts and has
// the same length. One query per table; the rows are written in one
// transaction: a sum that cannot be read, a row that cannot be saved or a
// failed commit leaves every row as it was and is returned. Shows
// "Aktualisiere Lehrerwochenstunden" while it works (only when the school
// has teachers) and leaves the status line at "Bereit".
platform::Status RecomputeTeacherWeeklyHours(core::App& app);

// The same, a failure shown as "Fehler beim Aktualisieren der
// Lehrerwochenstunden" with its number and description; false then. The
// callers go on with the hours as they were.
bool UpdateTeacherWeeklyHours(core::App& app);

// The hours a Waldorf school's teacher teaches: the sum of L68ESTD of the
// school's Satz68 rows of the code (same length), written to L61EUVD of the
// teacher. Returns the sum; a sum that cannot be read is returned as the
// error and nothing is written, as is a failed write.
[[nodiscard]] platform::Result<double> WstLtUVD(core::App& app, const QString& code);

// The hours of the teaching distribution's lines of a code (same length),
// for a teacher's new code at schools other than Waldorf schools; a sum
// that cannot be read is the error.
[[nodiscard]] platform::Result<double> TaughtHoursOfCode(core::App& app, const QString& code);

// The three sums of a teacher's detail rows that its due hours depend on.
struct TeacherHourSums {
    Currency nonTeaching = 0;  // L65ES
    Currency extra = 0;        // L66VSTD
    Currency reduced = 0;      // L67WSTD
};
// By the teacher's code within the school (the database's comparison). A
// sum that cannot be read is the error: the due hours are not derived from
// a 0 in its place.
[[nodiscard]] platform::Result<TeacherHourSums> HourSumsOfCode(core::App& app, const QString& code);
// One sum of a detail table (65, 66, 67 or 68) by the teacher's id; a sum
// that cannot be read is the error.
[[nodiscard]] platform::Result<Currency> ChildHoursOfTeacher(core::App& app, int table, qint64 teacherId);

// L61PS + extra - reduced - non-teaching.
Currency DueHours(const QVariant& ps, const TeacherHourSums& sums);

}  // namespace surveys::lid

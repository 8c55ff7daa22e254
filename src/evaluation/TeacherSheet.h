#pragma once

#include "evaluation/TeacherReports.h"
#include "platform/base/Result.h"

#include <QList>
#include <QString>
#include <QVariant>

// The teacher record sheet "Lehrerstammblatt" without widgets: the school's
// teachers in the order of their codes, and what the sheet shows of one of
// them (indicator, name, the texts of four codes, the hour figures). It only
// reads.
namespace evaluation {

struct Evaluation;

// One row of the sheet's teacher query.
struct SheetTeacher {
    QVariant code;             // L61LEHK
    QVariant lastName;         // L61LNAM
    QVariant firstName;        // L61VNAM
    QVariant sex;              // L61MW
    QVariant deployment;       // L61AND
    QVariant employment;       // L61BA
    QVariant legalRelation;    // L61RV
    QVariant obligatoryHours;  // L61PS
};

// The school's teachers: "SELECT * FROM Satz61 WHERE zSNR = ... order by
// L61LEHK;", read-only.
platform::Result<QList<SheetTeacher>> LoadSheetTeachers(Evaluation& ev);

// The navigation bar's indicator: "Satz 5 von 12"; "keine Sätze vorhanden"
// without rows. Positions count from 1.
QString SheetRecordIndicator(int position, int count);

// The name box: the teacher code at a Freie Waldorfschule, else the last
// name without trailing blanks, ", " and the first name as stored.
QString SheetTeacherName(const SheetTeacher& teacher, const QString& schoolForm);

// An hour figure as the sheet shows it, the format "0.00 " in German
// notation: "12,50 ".
QString SheetHoursText(FixedDecimal value);

// A value read as Currency: numbers and number texts with four places; an
// empty or Null value counts as 0 (the sheet never ends on it).
FixedDecimal SheetCurrency(const QVariant& value);

// The texts of the teacher's four codes, looked up in KVQTABS.MDB; a code
// missing from its table, or Null, leaves its text empty.
struct SheetCodeTexts {
    QString sex;            // "Geschlecht"
    QString deployment;     // "Einsatzstatus"
    QString employment;     // "Beschäftigungsart"
    QString legalRelation;  // "Rechtsverhältnis"
};

// The activation's look-up: the codes as the current row holds them.
SheetCodeTexts LookUpSheetCodeTexts(Evaluation& ev, const SheetTeacher& teacher);

// The teacher change's look-up: the four codes read again by the teacher
// code (the first row of the code), then their texts.
SheetCodeTexts LookUpSheetCodeTextsByCode(Evaluation& ev, const QString& teacherCode);

// The hour figures of the sheet, all with four places.
struct SheetHours {
    FixedDecimal obligatory;  // L61PS of the current row
    FixedDecimal ermstd;      // the teacher's non-teaching activities
    FixedDecimal zuviel;      // extra hours
    FixedDecimal zuwenig;     // missing hours
    FixedDecimal unt;         // counted hours of the teaching lines (U71ZSTD)
    FixedDecimal ertunt;      // obligatory - ermstd + zuviel - zuwenig
};

SheetHours TeacherSheetHours(Evaluation& ev, const SheetTeacher& teacher);

}  // namespace evaluation

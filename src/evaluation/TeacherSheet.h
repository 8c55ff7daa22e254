#pragma once

#include "core/database/DomainFunctions.h"
#include "evaluation/TeacherReports.h"
#include "platform/base/Result.h"
#include "platform/db/BoundStatement.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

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

// The rows of one teacher of the school: "<field> = ? And zSNR = ?" with the
// teacher code and the school's number.
core::BoundCriteria TeacherCriteria(const Evaluation& ev, const QString& field, const QString& code);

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

// The seven grids of the sheet, in the order a teacher change rebinds them.
enum class SheetGrid { Lehramt, Fachrichtung, Lehrbef, Erm, Unterricht, Zuviel, Zuwenig };

// A grid's query for one teacher of the school, its values bound.
using SheetGridQuery = platform::db::BoundStatement;

// The further-training subjects come ordered by L64LB only when `ordered`
// (the sheet's set-up); a teacher change reads them in the database's order.
// The teaching is grouped by U71XYKL at vocational colleges ("BK", "SB"),
// else by year and part; lines without a class are left out there (their
// hours still count in `Unt`).
SheetGridQuery SheetQueryOf(SheetGrid grid, const Evaluation& ev, const QString& teacherCode, bool ordered);

// The caption bar of a grid with totals; empty for the three qualification
// grids. The minute model names minutes.
QString SheetGridCaption(SheetGrid grid, const QString& timeModelCode);

// The tooltip of a grid's hour column, titled "Info".
QString SheetHoursTip(SheetGrid grid);

// The texts of the codes the grids show, read once for the sheet and
// matched as the database compares codes (case and trailing blanks do not
// count); a code missing from its table gives the empty text.
class SheetCodeTables {
public:
    // Reads Lehramt, Fachrichtung, Lehrbefähigungen and Ermgrund_2014 of
    // KVQTABS.MDB; a table that cannot be read is reported as a look-up
    // failure and gives no texts.
    static SheetCodeTables Load(Evaluation& ev);

    QString teachingQualification(const QVariant& code) const;  // Lehramt
    QString subjectDirection(const QVariant& code) const;       // Fachrichtung
    QString furtherTraining(const QVariant& code) const;        // Lehrbefähigungen
    // A reason of a non-teaching activity: only the rows of the school's form.
    QString activityReason(const QVariant& code) const;
    // A reason of extra or missing hours: any school form, the first row.
    QString hoursReason(const QVariant& code) const;

    struct Table;

private:
    std::shared_ptr<const Table> m_lehramt, m_fachrichtung, m_lehrbef, m_ermSchoolForm, m_ermAny;
};

// The printed sheet's footer labels under the grids with totals (index 0
// extra hours, 1 missing hours, 2 teaching, 3 non-teaching activities),
// from the grid's hours footer and its text footer.
QString SheetPrintLabel(int index, const QString& hoursFooter, const QString& textFooter);

// The screen copy's scale: the picture of w x h printer pixels fits the
// printable area less 30 pixels each way.
float ScreenCopyScale(double printableWidth, double printableHeight, double w, double h);

// The stem of the sheet's PDF where no printer is set up: "Lehrerstammblatt_",
// the teacher's code, "_" and the year of the program date; a character of
// the code that a file name cannot hold becomes "_".
QString SheetPdfStem(const Evaluation& ev, const QString& teacherCode);

}  // namespace evaluation

#pragma once

#include "platform/db/Recordset.h"
#include "print/ClassDataPrintout.h"
#include "print/PrintoutBlocks.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// The filled class-data form of general schools: per class its two rows
// and, in the full extent, the table of its origins, care and nationalities,
// its residences, its age structure and, for primary-type schools, its
// school-entry ages; then the sums, the count blocks and the signature or,
// for the school authority, the migration printout.
namespace core {
struct PrintRequest;
}

namespace print {

// The key of a class's detail rows: grade, parallel and part-class number,
// each trimmed; a part-class number that is empty, not a number or 0 is
// written "00".
QString ClassKeyOf(const QVariant& grade, const QVariant& parallel, const QVariant& partClass);
// The key of its school-entry-age rows: the three joined as stored.
QString EntryAgeKeyOf(const QVariant& grade, const QVariant& parallel, const QVariant& partClass);

// The texts of one origin, care and nationality row of a class.
struct OriginEntry {
    QString schoolNumber, schoolForm, kind, recommendation;
    QString pupils, foreign, femalePupils, femaleForeign;
};
struct CareEntry {
    QString kind, participants;
};
struct NationalityEntry {
    QString nationality, foreign, femaleForeign;
};

// The child lines of a class: the origins (two lines each, at most 50), the
// care entries (one line each) and the nationalities (two lines each) side
// by side, as many lines as the longest list (at most 100). The cells of a
// line: school number, school form, kind, (recommendation,) marker, pupils,
// foreign pupils, care kind, participants, nationality, marker, foreign
// pupils; "z" marks all pupils, "w" the female ones.
QList<QStringList> ClassDetailLines(const QList<OriginEntry>& origins, const QList<CareEntry>& care,
                                    const QList<NationalityEntry>& nationalities, bool withRecommendation);

// The class heading of a general school form: its format and its two rows.
struct ClassHeading {
    QString format;
    QString rows;
};
ClassHeading ClassHeadingOf(const QString& schoolForm);

// A stored key as the database compares keys: case and trailing blanks do
// not count.
QString ClassRowKey(const QString& key);

// Hands each row of the school that the statement reads to `take`. A
// statement that fails to open, or rows that fail to read once it opened,
// end the walk with that failure: a printout never shows no rows, or a part
// of them, as all of them.
template <typename Take>
[[nodiscard]] platform::Status ForEachSchoolRow(errors::PrintContext& c, const QString& statement, Take take)
{
    auto opened = OpenSchoolRows(c, statement);
    if (!opened.ok())
        return opened.error();
    return platform::db::ForEachRow(*opened.value(), [&take](platform::db::Recordset& r) {
        take(static_cast<const platform::db::Recordset&>(r));
    });
}

// The detail rows of every class of the school, read once and kept by class
// key, each list in the order its class prints it.
struct ClassChildren {
    QHash<QString, QList<OriginEntry>> origins;
    QHash<QString, QList<CareEntry>> care;
    QHash<QString, QList<NationalityEntry>> nationalities;
    QHash<QString, QList<QStringList>> residences;
    QHash<QString, QList<QStringList>> ages;
    QHash<QString, QList<QStringList>> entryAges;
};

// Hands each row of the statement to `take` with its class key (the first
// column, as ClassRowKey compares it).
template <typename Take>
[[nodiscard]] platform::Status ForEachClassRow(errors::PrintContext& c, const QString& statement, Take take)
{
    return ForEachSchoolRow(c, statement,
                     [&take](const platform::db::Recordset& r) { take(r, ClassRowKey(TextCell(r.value(0)))); });
}

// The detail lists that the general and the Waldorf forms read alike, each
// into its list of `into`: origins (Satz82, in the form's `order`, an
// "ORDER BY ..." clause), nationalities (Satz83), care (Satz87), age
// structure (Satz95) and school-entry ages (Satz91).
platform::Status ReadClassOrigins(errors::PrintContext& c, const QString& order, ClassChildren& into);
platform::Status ReadClassNationalities(errors::PrintContext& c, ClassChildren& into);
platform::Status ReadClassCare(errors::PrintContext& c, ClassChildren& into);
platform::Status ReadClassAges(errors::PrintContext& c, ClassChildren& into);
platform::Status ReadClassEntryAges(errors::PrintContext& c, ClassChildren& into);

// A titled table of a class: a blank line before it while the page has room
// (its count below `limit`), else a new page; its title and column heading
// in bold under `headingStyle`; the body in `section` so that a page it runs
// onto repeats its heading. The lines it counts beyond the page end are
// added once more, on top of what the new page's start set.
struct TitledTable {
    QString title;    // table string: format and rows
    QString heading;  // table string: format and rows
    QString bodyFormat;
    QList<QStringList> body;
    int count = 0;  // the lines it counts
    int section = 0;
    int headingStyle = 9;
    int headingSection = 0;
};
void PrintTitledTable(errors::PrintContext& c, const TitledTable& t, int limit);

// The school-entry ages of a class (the rows ReadClassEntryAges kept): a
// blank line, the bold title and heading, the rows in the section a new
// page repeats.
void PrintEntryAgeTable(errors::PrintContext& c, const QList<QStringList>& entryAges);

// The rows of the school's hospital focus ("KR") among its further school
// forms in the school directory; 0 when it cannot be read.
qint64 HospitalFocusRows(errors::PrintContext& c);

// The school authority's end of a filled class-data form: a little room or
// a new page, then the migration printout (code 412) in place of the
// signature block; its failure is the migration printout's.
platform::Status PrintAuthorityMigration(errors::PrintContext& c);

// The order of the class rows of the general and the Waldorf forms: by
// teacher, or by sort number, grade and parallel.
QString ClassRowsOrder(const core::PrintRequest& request);

// The school's class rows (Satz81) in the given order (" ORDER BY ...;");
// `rows` stays empty where the table is missing, which the user is told.
[[nodiscard]] platform::Status OpenClassRows(errors::PrintContext& c, const QString& order,
                                             std::unique_ptr<platform::db::Recordset>& rows);

// The end of a filled class printout before its signature block: the
// import counts and the pupil sums per address. Then, where
// `authorityMayEnd` and the printout is for the school authority, its
// migration page in place of the signature (false); else a new page when
// the page is nearly full (true: the signature block follows).
[[nodiscard]] platform::Result<bool> PrintClassClosingCounts(errors::PrintContext& c, bool authorityMayEnd);

platform::Status PrintClassDataGeneral(errors::PrintContext& c, const ClassDataRun& run);

}  // namespace print

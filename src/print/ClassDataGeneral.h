#pragma once

#include "print/ClassDataPrintout.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The filled class-data form of general schools: per class its two rows
// and, in the full extent, the table of its origins, care and nationalities,
// its residences, its age structure and, for primary-type schools, its
// school-entry ages; then the sums, the count blocks and the signature or,
// for the school authority, the migration printout.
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

platform::Status PrintClassDataGeneral(errors::PrintContext& c, const ClassDataRun& run);

}  // namespace print

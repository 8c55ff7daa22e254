#pragma once

#include "print/ClassDataPrintout.h"

#include <QList>
#include <QString>
#include <QStringList>

// The filled class-data form of vocational colleges ("BK", "SB"): classes
// known by short name and part-class number, a prison-school column for
// prison schools and a half-year column for "BK", the origins with their
// credited training periods, and the training places of each class.
namespace print {

// The texts of one origin and one training-place row of a vocational class.
struct VocationalOrigin {
    QString schoolNumber, schoolForm, kind;
    QString pupils, foreign, femalePupils, femaleForeign;
    QString withoutCredit, credit6, credit12, credit18;
};
struct VocationalNationality {
    QString nationality, foreign, femaleForeign;
};

// The child lines of a vocational class: origins (two lines each, at most
// 50) and nationalities (two lines each, at most 50) side by side. The
// cells: school number, school form, kind, marker, pupils, foreign pupils,
// the four credit counts, nationality, marker, foreign pupils.
QList<QStringList> VocationalDetailLines(const QList<VocationalOrigin>& origins,
                                         const QList<VocationalNationality>& nationalities);
// The training-place lines: the regional origins (place, pupils) and the
// class's places (in a company, at a provider) side by side, at most 100
// lines, the shorter list's cells empty beyond its end.
QList<QStringList> TrainingPlaceLines(const QList<QStringList>& regional, const QList<QStringList>& places);

// The class heading of the full extent: its format and its two rows.
struct VocationalHeading {
    QString format;
    QString rows;
};
VocationalHeading VocationalHeadingOf(const QString& schoolForm, bool prisonSchool);

platform::Status PrintClassDataVocational(errors::PrintContext& c, const ClassDataRun& run);

}  // namespace print

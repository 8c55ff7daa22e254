#pragma once

#include "print/ClassDataGeneral.h"
#include "print/ClassDataPrintout.h"

#include <QList>
#include <QString>
#include <QStringList>

// The filled class-data forms of Waldorf schools ("FW") and of
// adult-education colleges ("AR", "AG", "KL", "WB"): per class its two rows
// and, in the full extent, its origins beside its care entries (Waldorf)
// and nationalities, its residences, its age structure and, at Waldorf
// schools, its school-entry ages; then the sums, the count blocks and the
// signature.
namespace print {

// The child lines of an adult-education course: origins and nationalities
// (two lines each, at most 50 each) side by side; every line carries both
// markers, "z" on odd and "w" on even lines. The cells: school form, kind,
// marker, students, foreign students, an empty cell, nationality, marker,
// foreign students.
QList<QStringList> AdultEducationDetailLines(const QList<OriginEntry>& origins,
                                             const QList<NationalityEntry>& nationalities);

platform::Status PrintClassDataWaldorf(errors::PrintContext& c, const ClassDataRun& run);
platform::Status PrintClassDataAdultEducation(errors::PrintContext& c, const ClassDataRun& run);

}  // namespace print

#pragma once

#include "surveys/lid/checks/TeacherCheck.h"
#include "surveys/lid/checks/TeacherCheckRules.h"

#include <QString>
#include <QVariantList>

// Questions some teacher checks ask of the school's stored rows in KVQPC.MDB
// (every row, active or not), the values bound.
namespace surveys::lid::checks {

// The number of the school's rows of the table that meet the further
// criteria ("" for none); the school number is bound first, then the
// values. -1 when the count fails (reported once per run).
int SchoolRowCount(TeacherCheck& c, const QString& table, const QString& criteria = {},
                   const QVariantList& values = {});

// The sum of the numeric values of the column over the school's rows that
// meet the criteria; 0 without rows. A sum that cannot be taken whole ends
// the asking check through its error trap: what was summed so far decides
// nothing.
double SchoolRowSum(TeacherCheck& c, const QString& column, const QString& table, const QString& criteria,
                    const QVariantList& values);

// The reduced-hours reasons and activities that free a teacher from the
// age-related reduction (reduced hours 230, 240, 250, 260; activities 930,
// 932, 935).
bool HasReducedReason(const TeacherCheck& c, Codes reasons);
bool ExemptFromAgeReduction(const TeacherCheck& c);

// PFSTDMAX of the first loaded row of ZulPflichtstundenSoll; an empty table
// ends the asking check through its error trap.
double FirstAllowedMaximum(const TeacherCheck& c);

}  // namespace surveys::lid::checks

namespace surveys::lid::checks {

// As SchoolRowCount over a table that no teacher check changes (Satz81): a
// count that succeeded is kept for the run, so the same question for the
// next teacher is not asked again.
int KeptSchoolRowCount(TeacherCheck& c, const QString& table, const QString& criteria);

}  // namespace surveys::lid::checks

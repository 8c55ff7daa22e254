#pragma once

#include "surveys/lid/checks/TeacherCheck.h"

#include <QList>

#include <stdexcept>

// The families of teacher checks, one file each: each hands the run its
// table of {code, function} rows.
namespace surveys::lid::checks {

QList<TeacherCheckFunction> TeacherNameChecks();        // the written form of the names
QList<TeacherCheckFunction> TeacherMasterDataChecks();  // codes of the teacher's own row
QList<TeacherCheckFunction> TeacherRowChecks();         // the fields of the row, uniqueness
QList<TeacherCheckFunction> TeacherLicenceChecks();     // licences and training subjects
QList<TeacherCheckFunction> TeacherQualificationChecks();  // the Lehramt codes alone and together
QList<TeacherCheckFunction> TeacherLehramtChecks();     // Lehramt, Fachrichtung and Lehrbefähigung together
QList<TeacherCheckFunction> TeacherSubjectAreaChecks();  // Fachrichtung and training-subject rows, office pairs
QList<TeacherCheckFunction> TeacherCountedLessonChecks();  // Lehramt 56 to 65: lessons and exemptions
QList<TeacherCheckFunction> TeacherEmploymentByLehramtChecks();  // Lehramt 57, 60, 70: status, kind, hours
QList<TeacherCheckFunction> TeacherMandatoryHoursChecks();  // required hours by kind of employment
QList<TeacherCheckFunction> TeacherQualificationHoursChecks();  // required hours by special qualification
QList<TeacherCheckFunction> TeacherExtraReducedRowChecks();  // hours of the extra- and reduced-hours rows
QList<TeacherCheckFunction> TeacherActivityChecks();  // non-teaching activities, BM6 and BM7 of the whole form
QList<TeacherCheckFunction> TeacherHourChecks();  // required load, teaching due, hours of activity reasons
QList<TeacherCheckFunction> TeacherActivityBalanceChecks();  // activity hours against the load, classes for reasons
QList<TeacherCheckFunction> TeacherExtraReducedHourChecks();  // extra and reduced hours by person, BVH of the whole form
QList<TeacherCheckFunction> TeacherReasonChecks();  // the reasons of extra and reduced hours
QList<TeacherCheckFunction> TeacherAgeReductionChecks();  // reduced-hours reason 200 against age, BO1 to BO7
QList<TeacherCheckFunction> TeacherPartTimeAgeChecks();   // part-time teachers of 55 and 60 without it
QList<TeacherCheckFunction> TeacherAgeReasonChecks();     // hours of reason 200 by age, age limit of 275
QList<TeacherCheckFunction> TeacherReducedHourEmploymentChecks();  // reduced hours against master data, TS and TA
QList<TeacherCheckFunction> TeacherStatusChecks();  // legal relationship and kind, hours due and given, BVI
QList<TeacherCheckFunction> TeacherCrossChecks();   // licences, Lehramt and activities together
QList<TeacherCheckFunction> TeacherWholeFormHourChecks();   // the school's activity hours, BVM
QList<TeacherCheckFunction> TeacherWholeFormStaffChecks();  // the school's mix of staff and its activity rows
QList<TeacherCheckFunction> TeacherWaldorfLevelChecks();    // Waldorf teaching by level, CB
QList<TeacherCheckFunction> TeacherWaldorfClassChecks();    // Waldorf levels against classes

// The rows of every family, family after family. The run finds a check by
// its code (TeacherCheckFunctions), so a code may stand in one row only.
const QList<TeacherCheckFunction>& TeacherCheckRows();

}  // namespace surveys::lid::checks

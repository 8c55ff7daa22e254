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

}  // namespace surveys::lid::checks

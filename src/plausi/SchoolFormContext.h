#pragma once

#include "core/database/DomainFunctions.h"
#include "core/setup/IniSettings.h"

#include <QString>

namespace core {
class App;
}

// Which rows of the office's rule tables apply to a school: its attached
// school forms and support foci from the school directory, the hospital
// schools, the SQL condition built from them, and the office's survey-year
// settings file PRQPL32.INI.
namespace plausi {

// The number under which the school directory and the rule tables know the
// school: a number beginning with "8" is looked up as "1" followed by its
// last five characters.
QString LookupSchoolNumber(const core::App& app);

// Whether the school directory's WeitereSF holds a row of the school number
// (used as given, without the mapping above) that meets the condition, an
// SQL condition on the columns of WeitereSF written by the caller ("SGL =
// 'HA '"). False when the question cannot be answered.
bool HasFurtherSchoolForm(core::App& app, const QString& schoolNumber, const QString& condition);

// The straight-line distance between the school's own Gauss-Krüger location
// and another school's (by its number, looked up as "05" followed by its
// directory key) or a municipality's (by its key), rounded half up to two
// decimals. The school number wins when both are given. 0 when no
// coordinate is found, -99 when a value cannot be read or is no number.
double DistanceFromSchool(core::App& app, const QString& schoolNumber, const QString& municipalityKey);

// Reads the school's rows of WeitereSF into AttachedSchoolForms and
// AttachedSchoolFormCount. A compound school without rows keeps its own
// school form in the first element, with the count left at 0. A table that
// cannot be read, or fails partway, gives no rows (never a part of them),
// and its failure is returned: checks that read the forms would judge the
// school by forms it does not have. Without the directory open there are
// no rows.
platform::Status LoadAttachedSchoolForms(core::App& app);

// A hospital school: without WeitereSF rows, one with the directory's
// school-form number 83; with exactly one row, one whose support focus is
// "KR" (any case). Failures give false.
bool IsHospitalSchool(core::App& app);

// The condition on a rule-table column (or column expression) that selects
// the rows of the school's forms, to be joined with "And" into a statement;
// an empty criteria for school forms that need none. variant: "", "FSP" or
// "ZulMKTyp". The codes from the school directory and the key tables are
// bound: each "?" of the criteria takes its value in order, so a caller puts
// the values where the criteria stands among its own.
core::BoundCriteria BuildSchoolFormFilter(core::App& app, const QString& column, const QString& variant = {});

// A value of PRQPL32.INI; the settings loader reads it too, so it lives
// with the settings.
using core::ReadCheckIni;

}  // namespace plausi

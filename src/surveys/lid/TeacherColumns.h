#pragma once

#include "surveys/common/SurveyColumns.h"

#include <QVector>

namespace core {
class App;
struct SchoolContext;
}  // namespace core

// The column tables of the teacher window's grids, by the school's kind and
// the option "Unterrichtseinheiten in Minuten".
namespace surveys::lid {

// Whether the main window's option "Unterrichtseinheiten in Minuten" is
// ticked (the minute model without a main window).
bool MinuteCaptions(const core::App& app);

// Grid1 over Satz61. Waldorf schools see no names, day of birth and legal
// relation; "Ert. Unt." ends in "insg." there, else in "lt. UVD".
common::ColumnTable TeacherColumnTable(const core::SchoolContext& school, bool minutes);

// The columns the window adds to Grid1 besides "Fehler": "UVD" (not at
// Waldorf schools) and "Alter", which stands between gender and nationality.
QVector<common::ColumnDef> TeacherAddedColumns(const core::SchoolContext& school);
inline constexpr const char16_t* kTaughtColumn = u"UVD";
inline constexpr const char16_t* kAgeColumn = u"Alter";

// Grid2 to Grid8 (detail table 62 to 68).
common::ColumnTable TeacherChildColumnTable(int table, bool minutes);

// The caption of the band over the teacher grid.
QString TeacherBandCaption(bool minutes);

}  // namespace surveys::lid

#pragma once

#include "surveys/common/SurveyColumns.h"

namespace core {
struct SchoolContext;
}

// The column tables of the class-data window of schools other than
// vocational colleges, by the school's kind: the class grid, the origin
// grid, the nationality grid and the care grid.
namespace surveys::kld {

common::ColumnTable ClassColumnTable(const core::SchoolContext& school);
common::ColumnTable OriginColumnTable(const core::SchoolContext& school, bool hospitalSchool);
common::ColumnTable NationalityColumnTable(const core::SchoolContext& school);
// The care grid; WB colleges have none (the grid is not shown).
common::ColumnTable CareColumnTable();

// Help context numbers of the window and its grids.
inline constexpr int kClassWindowHelpId = 323000000;
int ClassGridHelpId(const QString& schoolForm);
inline constexpr int kOriginGridHelpId = 323016101;
inline constexpr int kNationalityGridHelpId = 323018101;
inline constexpr int kCareGridHelpId = 323043199;

// The note on pupils with two nationalities: its label and its text.
QString NationalityNoteLabel(const core::SchoolContext& school);
QString NationalityNoteText(const core::SchoolContext& school);

}  // namespace surveys::kld

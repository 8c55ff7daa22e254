#pragma once

#include "platform/base/Result.h"
#include "surveys/uvd/TeachingVariants.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

namespace core {
class App;
}

// The teaching units as the window edits them: a unit is the school's lines
// of one unit number, one main line ("H") with pupil follow lines ("F") and
// team-teaching follow lines ("T"). A row added in the grid gets its unit
// number, its line code and the empty fields of its kind; once stored, the
// unit's lines are credited with their hours (U71ZSTD).
namespace surveys::uvd {

// The unit number of a row added in the grid, formatted "0000". A main line
// opens the next unit; so does a row whose kind is empty or no kind at all,
// since it is stored as a main line and two main lines must not share a
// number. A follow line joins the unit numbered last. FW: every row opens a
// unit. lastLessonNumber is the number handed out last and moves on.
QString NewRowUnitNumber(TeachingVariant variant, const QString& typedKind, int& lastLessonNumber);

// The kind a new row is stored as: "F" and "T" as typed, anything else "H"
// (FW: always "H").
QString StoredKindOfNewRow(TeachingVariant variant, const QString& typedKind);

// The values a new row is stored with: school, unit number, kind and line
// code, the fields its kind leaves empty (Null, or False for a tick), and,
// with the teacher window open, that window's teacher (not FW).
QHash<QString, QVariant> NewRowValues(const core::App& app, TeachingVariant variant, const QString& typedKind,
                                      const QString& unit, const std::optional<QString>& teacherCode);

// The hours credit of the new row's unit, after it is stored: main and
// team-teaching lines their own hours; a pupil follow line the hours of the
// unit's main line (0 when the main line has none); FW every line of the
// unit 0, since the FW grid has no hours column.
platform::Status CreditNewRowHours(core::App& app, TeachingVariant variant, const QString& storedKind,
                                   const QString& unit);

// The teacher of the teacher window's current row while it is loaded.
std::optional<QString> TeacherWindowCode(const core::App& app);

}  // namespace surveys::uvd

#pragma once

#include "platform/base/Result.h"
#include "surveys/uvd/TeachingVariants.h"

#include <QString>

#include <optional>

namespace core {
class App;
}

// What the teaching window decides when it opens and closes, and the marks
// every accepted edit leaves: the record source and the teacher mode, the
// unit number handed out last, the keys the teacher mode disables, the
// hours credited when the window closes, the rule tables freed for the next
// check run, and the teacher's hour sum in the footer.
namespace surveys::uvd {

struct TeachingOpening {
    // The teacher window's teacher when the window opens in teacher mode.
    std::optional<QString> teacherCode;
    platform::db::BoundStatement recordSource;
    QString caption;
    // None when it could not be read: it is read again when a number is
    // handed out.
    std::optional<int> lastLessonNumber;
    // "drucken" only without the teacher window; the three filter keys and
    // the whole-form button not in teacher mode (FW has none).
    bool printEnabled = true;
    bool filterKeysEnabled = true;
    bool wholeFormButtonAllowed = true;
};

// Steps of the opening that decide: the teacher mode (App's
// UVD223FilteredByTeacher), the record source (also App::UvdGridSql, which
// every reload opens again), the caption, the highest unit number and the
// keys. GridInputRejected is cleared.
TeachingOpening OpenTeachingWindow(core::App& app, TeachingVariant variant);

// The closing steps: the main and team-teaching lines are credited with
// their own hours and the teachers' weekly hours recomputed (not FW); at a
// vocational college the grade, parallel class and part class of the
// school's lines of class "ANDERE" are blanked; the teacher mode ends; the
// teaching checks' rule tables, the attached school forms and the error
// catalogue are freed. The first failure is returned; the later steps run
// all the same.
platform::Status CloseTeachingWindow(core::App& app, TeachingVariant variant);

// Every accepted cell edit: the total check is to be repeated and UVD223
// is no longer checked.
void MarkTeachingEdited(core::App& app);

// The teacher's hours for the footer: every main and team-teaching line of
// the school is credited with its own hours first, then the teacher's
// lines (code of the same text) are summed; 0 without lines.
platform::Result<int> TeacherHoursSum(core::App& app, TeachingVariant variant, const QString& teacherCode);

}  // namespace surveys::uvd

#pragma once

#include "platform/base/Result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

namespace core {
class App;
struct SchoolContext;
}

// The steps the import, department-data and restore items share after the
// school's rows have changed, each on the logged-in school.
namespace maintenance {

// Whether any of the named windows is loaded.
bool AnyFormLoaded(core::App& app, const QStringList& forms);

// The teaching-distribution windows of every school kind.
const QStringList& TeachingWindows();

// The classes of the school-entry phase in their current codes, at the
// school forms that have one ("G ", "V ", "PS", "S ", "FW"). A failure
// leaves the classes as they were and is returned.
bool IsEntryPhaseForm(const QString& form);
platform::Status NormaliseEntryPhase(core::App& app);

// The upper-school classes in their current codes, at the school forms
// with an upper school ("GE", "GY", "SG", "PS"). A failure leaves the
// classes as they were and is returned.
bool IsUpperSchoolForm(const QString& form);
platform::Status NormaliseUpperSchool(core::App& app);

// The school's rows of a table (with a further criterion). Rows that
// cannot be counted are a failure, never "none".
platform::Result<qint64> SchoolRows(core::App& app, const QString& table, const QString& criterion = {});
// Runs the step only when the school has rows of the table (with a further
// criterion); rows that cannot be counted are the step's failure.
platform::Status WhenSchoolHasRows(core::App& app, const QString& table, const QString& criterion,
                                   const std::function<platform::Status()>& step);
// The teacher codes recoded when the school has activities (Satz64) or
// reductions (Satz65); a failed count or recode is returned.
platform::Status RecodeTeacherCodesWhenNeeded(core::App& app);

// A comprehensive school's examination rows get the track G9, except at the
// one school that runs both tracks. A failure is returned.
bool ExaminationTracksAreG9(const core::SchoolContext& school);
platform::Status ExaminationTracksToG9(core::App& app);

// The reduced-performance rows moved into the activities when the school
// has any, and the teacher codes recoded when it has activities or
// reductions. A failed move is returned, and the codes are then left alone.
platform::Status MoveAndRecodeTeacherRows(core::App& app);

}  // namespace maintenance

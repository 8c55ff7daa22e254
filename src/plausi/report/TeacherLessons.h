#pragma once

#include "plausi/data/LessonCheckData.h"

#include <QString>
#include <QVector>

namespace core {
class App;
}

// The teaching lines of one teacher, by which the teaching windows opened
// from the teacher window select that teacher's lessons. A code matches
// only a code of the same length: "AB" is not "AB " (the engine's text
// comparison ignores trailing blanks).
namespace plausi::report {

// The unit numbers of the teacher's lines of the logged-in school, one
// record per line with only U71UENR filled; their number is the count of
// the teacher's lines. No record when the teacher has none or the query
// fails.
QVector<data::LessonCheckRow> LoadTeacherLessonNumbers(core::App& app, const QString& teacherCode);

// The unit number of the teacher's first line; "" when there is none. The
// status text and the hourglass it shows are left for the caller to reset.
QString FirstTeacherLessonNumber(core::App& app, const QString& teacherCode);

}  // namespace plausi::report

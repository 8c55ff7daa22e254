/*
 * Reads the unit numbers of one teacher's lines from the survey database, for the logged-in
 * school. Both public functions show a status text and the busy cursor and then open the same
 * query. One walks the records to the end and restores the display, the other takes the first
 * record and leaves the display busy. Neither reports an error: a failed query gives the same
 * empty result as a teacher without lines.
 */
#include "plausi/report/TeacherLessons.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"

namespace plausi::report {

namespace {

QString StatusOf(const QString& teacherCode)
{
    return u"Lese Unterrichtsdaten für Lehrer " + teacherCode;
}

// The teacher's lines; the length condition keeps "AB " out of "AB".
platform::Result<std::unique_ptr<platform::db::Recordset>> OpenTeacherLines(core::App& app, const QString& teacherCode)
{
    platform::db::Database* survey = app.db.SurveyDb.get();
    if (!survey)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    // The code is bound twice, for the comparison and for its length, in the order of the question
    // marks.
    return survey->openRecordset(
        QStringLiteral("SELECT U71UENR FROM Satz71 Where zSNR = ? AND U71LEHK = ? AND Len(U71LEHK) = Len(?);"),
        {app.school.CurrentSchoolNumber, teacherCode, teacherCode});
}

}  // namespace

QVector<data::LessonCheckRow> LoadTeacherLessonNumbers(core::App& app, const QString& teacherCode)
{
    core::SetStatusText(app.ui, StatusOf(teacherCode), true);
    app.ui.setBusyCursor(true);
    QVector<data::LessonCheckRow> rows;
    if (auto rs = OpenTeacherLines(app, teacherCode); rs.ok()) {
        platform::db::Recordset& r = *rs.value();
        while (!r.eof()) {
            data::LessonCheckRow row;
            row.U71UENR = platform::db::toText(r.value(0));
            rows.append(row);
            // A failed step ends the loop; the lines read so far are still returned.
            if (!r.moveNext().ok())
                break;
        }
    }
    core::EndBusy(app.ui);
    core::SetStatusText(app.ui, QString());
    return rows;
}

QString FirstTeacherLessonNumber(core::App& app, const QString& teacherCode)
{
    core::SetStatusText(app.ui, StatusOf(teacherCode), true);
    core::BeginBusy(app.ui);
    auto rs = OpenTeacherLines(app, teacherCode);
    if (!rs.ok() || rs.value()->eof())
        return {};
    return platform::db::toText(rs.value()->value(0));
}

}  // namespace plausi::report

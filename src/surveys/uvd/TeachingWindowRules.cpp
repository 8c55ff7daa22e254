/*
 * Runs the opening, closing and edit steps of the teaching window and works out the hour sum for
 * its footer. Opening leaves its mode and record source both in the returned struct and in the
 * App, and closing takes the mode back and frees what the checks had loaded. Closing and the
 * footer sum share one UPDATE on Satz71, so asking for the sum also writes to the table.
 */
#include "surveys/uvd/TeachingWindowRules.h"

#include "core/App.h"
#include "core/forms/TeachingLines.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "plausi/BelegCheckedFlag.h"
#include "plausi/PlausiState.h"
#include "plausi/TotalCheck.h"
#include "plausi/rules/CheckRunRuleTables.h"
#include "surveys/lid/TeacherHours.h"
#include "surveys/uvd/TeachingUnits.h"

#include <cmath>

namespace surveys::uvd {

namespace {

// The one "?" is the school number, which keeps the lines of other schools in the file untouched.
const QString kCreditStatement =
    QStringLiteral("UPDATE Satz71 SET U71ZSTD = U71WST where zSNR = ? AND (U71ZM = 'T' Or U71ZM = 'H');");

}  // namespace

TeachingOpening OpenTeachingWindow(core::App& app, TeachingVariant variant)
{
    TeachingOpening o;
    const std::optional<QString> teacher = TeacherWindowCode(app);
    app.forms.GridInputRejected = false;
    // Printing depends on the teacher window alone, so a Waldorf window loses it too although it
    // never enters teacher mode.
    o.printEnabled = !teacher.has_value();
    if (HasTeacherMode(variant) && teacher) {
        o.teacherCode = teacher;
        o.filterKeysEnabled = false;
        o.wholeFormButtonAllowed = false;
        o.caption = TeacherModeCaption(*teacher);
    } else {
        o.caption = TeachingWindowCaption(variant);
    }
    // Taken from the opening's code and not from the teacher window's, so it stays false for a
    // variant without teacher mode.
    app.UVD223FilteredByTeacher = o.teacherCode.has_value();
    const auto last = core::MaxLessonNumber(app);
    if (last.ok())
        o.lastLessonNumber = last.value();
    o.recordSource = BuildTeachingRecordSource(app, variant, o.teacherCode);
    app.UvdGridSql = o.recordSource;
    return o;
}

platform::Status CloseTeachingWindow(core::App& app, TeachingVariant variant)
{
    platform::Status first;
    // Keeps the earliest error only: if the updates of U71P and U71TK both fail, the one for U71P
    // is returned and U71TK has still been tried.
    auto keep = [&first](const platform::Result<int>& done) {
        if (!done.ok() && first.ok())
            first = done.error();
    };
    const QString& school = app.school.CurrentSchoolNumber;
    if (variant != TeachingVariant::Waldorf) {
        if (app.db.SurveyDb) {
            keep(app.db.SurveyDb->execute(kCreditStatement, {school}));
            if (variant == TeachingVariant::Vocational) {
                // Only the logged-in school's lines: the file may hold other
                // schools, whose lines are not this window's to change.
                for (const char* column : {"U71JG", "U71P", "U71TK"})
                    keep(app.db.SurveyDb->execute(u"Update Satz71 Set " + QString::fromLatin1(column)
                                                      + u" = '' Where U71XYKL = 'ANDERE' And zSNR = ?",
                                                  {school}));
            }
        } else {
            first = platform::db::errors::make(platform::db::errors::ObjectInvalid);
        }
        // Hours that cannot be brought up to date are said with the rest.
        if (const platform::Status hours = lid::RecomputeTeacherWeeklyHours(app); !hours.ok() && first.ok())
            first = hours;
    }
    app.UVD223FilteredByTeacher = false;
    plausi::ReleaseRuleTablesOf(app, plausi::RuleTableRun::Teaching);
    if (app.school.AttachedSchoolFormCount > 0) {
        app.school.AttachedSchoolFormCount = 0;
        app.school.AttachedSchoolForms.clear();
    }
    plausi::PlausiState& state = plausi::State(app);
    if (state.catalogue.count() > 0)
        state.catalogue.clear();
    return first;
}

void MarkTeachingEdited(core::App& app)
{
    plausi::MarkFormEdited(app, kTeachingBelegFlagCode);
}

platform::Result<int> TeacherHoursSum(core::App& app, TeachingVariant variant, const QString& teacherCode)
{
    if (!app.db.SurveyDb)
        return platform::db::errors::make(platform::db::errors::ObjectInvalid);
    platform::db::Database& db = *app.db.SurveyDb;
    const QString& school = app.school.CurrentSchoolNumber;
    // Must come before the SUM, because the general variant adds up U71ZSTD, the very column this
    // fills. A failure here ends the call without a sum.
    if (auto done = db.execute(kCreditStatement, {school}); !done.ok())
        return done.error();
    const QString field = variant == TeachingVariant::General ? QStringLiteral("U71ZSTD") : QStringLiteral("U71WST");
    const auto sum = db.scalar(u"SELECT SUM(" + field
                                   + u") FROM SATZ71 WHERE (U71LEHK = ?) AND zSNR = ? AND (U71ZM = 'T' Or U71ZM = 'H')",
                               {teacherCode, school});
    if (!sum.ok())
        return sum.error();
    // SUM over no matching lines gives Null, which is a valid zero and not an error.
    if (sum.value().isNull())
        return 0;
    // Rounds to the nearest whole hour, halves away from zero: 12.5 becomes 13.
    return static_cast<int>(std::lround(sum.value().toDouble()));
}

}  // namespace surveys::uvd

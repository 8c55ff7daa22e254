/*
 * Shared follow-up steps that run on the logged-in school once its rows have changed. Small
 * predicates on the school form or on the school's row count decide whether a step applies, and
 * the housekeeping passes then do the work. A step that does not apply returns success, while a
 * failed count or pass is handed to the caller unchanged. The steps share no state beyond the app,
 * whose survey database must be open for the counts.
 */
#include "maintenance/DataFollowUpSteps.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "core/housekeeping/ClassKeys.h"
#include "core/housekeeping/Merges.h"
#include "maintenance/CatalogueMigrations.h"
#include "platform/db/Database.h"
#include "surveys/abitur/ExaminationTrack.h"
#include "platform/base/Text.h"

namespace maintenance {

using platform::text::IsOneOf;

bool AnyFormLoaded(core::App& app, const QStringList& forms)
{
    for (const QString& form : forms)
        if (app.forms.isLoaded(form))
            return true;
    return false;
}

const QStringList& TeachingWindows()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const QStringList windows{QStringLiteral("frmUVD223"), QStringLiteral("frmUVD223BK"),
                                     QStringLiteral("frmUVD223WB"), QStringLiteral("frmUVD223FW")};
    return windows;
}

bool IsEntryPhaseForm(const QString& form)
{
    // One-letter codes are written with their trailing blank, as "G ".
    return IsOneOf(form, {u"G ", u"V ", u"PS", u"S ", u"FW"});
}

platform::Status NormaliseEntryPhase(core::App& app)
{
    if (IsEntryPhaseForm(app.school.SchoolForm))
        return core::NormaliseClassCodes(app);
    return {};
}

bool IsUpperSchoolForm(const QString& form)
{
    return IsOneOf(form, {u"GE", u"GY", u"SG", u"PS"});
}

platform::Status NormaliseUpperSchool(core::App& app)
{
    if (IsUpperSchoolForm(app.school.SchoolForm))
        return core::NormaliseUpperSchoolClasses(app, 0);
    return {};
}

platform::Result<qint64> SchoolRows(core::App& app, const QString& table, const QString& criterion)
{
    QString statement = u"SELECT * FROM " + table + u" WHERE zSNR = ?";
    // The criterion is appended without brackets, so one that contains OR must bring its own or it
    // reaches other schools' rows.
    if (!criterion.isEmpty())
        statement += u" AND " + criterion;
    const auto rows = app.db.SurveyDb->countRows(statement, {app.school.CurrentSchoolNumber});
    if (!rows.ok())
        return rows.error();
    return qint64(rows.value());
}

platform::Status WhenSchoolHasRows(core::App& app, const QString& table, const QString& criterion,
                                   const std::function<platform::Status()>& step)
{
    const auto rows = SchoolRows(app, table, criterion);
    if (!rows.ok())
        return rows.error();
    return rows.value() > 0 ? step() : platform::Status();
}

platform::Status RecodeTeacherCodesWhenNeeded(core::App& app)
{
    const auto activities = SchoolRows(app, QStringLiteral("SATZ64"));
    if (!activities.ok())
        return activities.error();
    // Both tables are counted before deciding: a failed count here is returned even when Satz64
    // already has rows.
    const auto reductions = SchoolRows(app, QStringLiteral("SATZ65"));
    if (!reductions.ok())
        return reductions.error();
    if (activities.value() > 0 || reductions.value() > 0)
        return maintenance::RecodeTeacherCodes(app);
    return {};
}

bool ExaminationTracksAreG9(const core::SchoolContext& school)
{
    return school.SchoolForm == u"GE" && !core::IsSchoolWithExaminationTracks(school.CurrentSchoolNumber);
}

platform::Status ExaminationTracksToG9(core::App& app)
{
    if (ExaminationTracksAreG9(app.school))
        return surveys::abitur::GY8GY9setzen(app, QStringLiteral("G9"));
    return {};
}

platform::Status MoveAndRecodeTeacherRows(core::App& app)
{
    // The move comes first so that the counts and the recoding see the rows as it leaves them.
    if (platform::Status moved = WhenSchoolHasRows(app, QStringLiteral("SATZ67"), {},
                                                   [&app] { return core::MoveSatz67RowsToSatz65(app); });
        !moved.ok())
        return moved;
    return RecodeTeacherCodesWhenNeeded(app);
}

}  // namespace maintenance

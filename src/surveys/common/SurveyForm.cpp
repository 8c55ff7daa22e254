/*
 * Finds loaded survey windows by form name for the check data and writes a check's counts back to
 * the survey database. A missing database or a failed statement comes back as an error status
 * instead of a message.
 */
#include "surveys/common/SurveyForm.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/files/Files.h"

namespace surveys::common {

SurveyForm* FindSurveyForm(const core::OpenForms& forms, const QString& formName)
{
    // Null covers two cases: no window of that name is loaded, or the one found is not a survey
    // window.
    return dynamic_cast<SurveyForm*>(forms.find(formName));
}

const plausi::data::SurveyWindowReader* FormsSurveyWindows::window(const QString& formName) const
{
    const SurveyForm* form = FindSurveyForm(m_forms, formName);
    return form ? &form->windowReader() : nullptr;
}

platform::Status StoreCurrentRecordCounters(core::App& app, const QString& table, const QString& keyField,
                                            const QVariant& key, const plausi::RecordCounters& counters,
                                            const QString& dateColumn)
{
    if (!app.db.SurveyDb)
        return platform::Error{0, QStringLiteral("Die Erhebungsdatenbank ist nicht geöffnet.")};
    const QString statement = u"UPDATE " + table + u" SET HFehler = ?, MFehler = ?, Hinweis = ?, " + dateColumn + u" = ? WHERE "
                              + u"zSNR = ? AND " + keyField + u" = ?";
    // The values bind by position: four for the SET list, then school number and key for the WHERE
    // clause. A change to the statement must keep this order.
    const auto done = app.db.SurveyDb->execute(
        statement, {counters.hard, counters.must, counters.hints, app.today(), app.school.CurrentSchoolNumber, key});
    if (!done.ok())
        return done.error();
    return {};
}

void EnsureReportFolder(const core::App& app)
{
    if (!app.paths.DefaultDataDir.isEmpty())
        platform::files::makeDataFolder(platform::files::joinPath(app.paths.DefaultDataDir, QStringLiteral("report")));
}

}  // namespace surveys::common

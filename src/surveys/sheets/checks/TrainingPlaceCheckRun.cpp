/*
 * Builds and runs the training-place check run. The definition takes the shared sheet run and adds
 * this sheet's checks, a loader called for the run and a preparation step for the class under
 * check. Both steps fill the one TrainingPlaceRunData that the checks read, so a class must be
 * prepared before its checks run. With all records, the rows are read up front and picked per
 * class; with the current record, they are read during preparation.
 */
#include "surveys/sheets/checks/TrainingPlaceCheckRun.h"

#include "core/App.h"
#include "plausi/PlausiState.h"
#include "plausi/TotalCheck.h"
#include "surveys/common/SurveyForm.h"

namespace surveys::sheets::checks {

namespace {

platform::Result<TrainingPlaceRunData> loadTrainingPlaceExtra(core::App& app, plausi::CheckRunMode mode)
{
    TrainingPlaceRunData d;
    if (mode != plausi::CheckRunMode::AllRecords || app.SurveyNumber != 4)
        return d;
    platform::FirstFailure load;
    d.allRows = load.take(plausi::data::LoadSatz96Rows(app, plausi::data::kAllClasses));
    // Holds positions in allRows, not copies; short name "B1" with part class "a" is filed under
    // "B1a".
    for (int i = 0; i < d.allRows.size(); ++i)
        d.rowsByKey[d.allRows[i].X96XYKL + d.allRows[i].X96TK].append(i);
    // The counts of every class in one query; the checks pick a class's row
    // from them.
    d.countRows = load.take(plausi::data::LoadSatz85Rows(app, plausi::data::kAllClasses));
    d.countRowsLoaded = true;
    return load.result(std::move(d));
}

platform::Status prepareTrainingPlaceClass(TrainingPlaceRun& run, ClassCheckRow& cls)
{
    TrainingPlaceRunData& d = run.extra();
    // The data outlives the class, so an excluded class would otherwise be checked against the
    // rows of the one before.
    d.classRows.clear();
    if (IsExcludedClass(cls) || run.app.SurveyNumber != 4)
        return {};
    const QString key = cls.K81XYKL + cls.K81TK;
    if (run.mode == plausi::CheckRunMode::CurrentRecord) {
        platform::FirstFailure load;
        d.classRows = load.take(plausi::data::LoadSatz96Rows(run.app, key));
        // Read by short name alone, because XA2 takes its first row whatever the part class; XGB,
        // XH and XI narrow it to the full key.
        d.countRows = load.take(plausi::data::LoadSatz85Rows(run.app, cls.K81XYKL));
        d.countRowsLoaded = true;
        return load.status();
    }
    // A class without rows gets an empty list here, so its place sum is 0.
    for (int i : d.rowsByKey.value(key))
        d.classRows.append(d.allRows.at(i));
    return {};
}

}  // namespace

TrainingPlaceRunDefinition TrainingPlaceRunDefinitionFor(core::App& app,
                                                         const plausi::data::OpenSurveyWindows& windows)
{
    const SheetRunValues& values = TrainingPlaceRunValues();
    TrainingPlaceRunDefinition def = SheetRunDefinition<TrainingPlaceRunData>(app, values, windows);
    def.recordChecks += TrainingPlaceChecks();
    // Another run may have left the neighbouring municipalities loaded.
    def.releaseRuleTables = [](core::App& a) {
        plausi::State(a).rules.release(QStringLiteral("AngrenzendeGemeinden"));
    };
    def.loadExtra = loadTrainingPlaceExtra;
    def.prepareRecord = prepareTrainingPlaceClass;
    return def;
}

bool RunTrainingPlaceChecks(core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView* view)
{
    const SheetRunValues& values = TrainingPlaceRunValues();
    const common::FormsSurveyWindows windows(app.forms);
    if (!view)
        view = OpenSheetView(app, values);
    const TrainingPlaceRunDefinition def = TrainingPlaceRunDefinitionFor(app, windows);
    return RunSheetChecks(app, values, def, mode, view);
}

void RegisterTrainingPlaceCheckRun()
{
    // Passes no view, so RunTrainingPlaceChecks obtains one through OpenSheetView.
    plausi::RegisterSurveyCheckRun(plausi::SurveyCheck::TrainingPlace, [](core::App& app, plausi::CheckRunMode mode) {
        return RunTrainingPlaceChecks(app, mode);
    });
}

}  // namespace surveys::sheets::checks

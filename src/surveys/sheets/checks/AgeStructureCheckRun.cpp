/*
 * Assembles and starts the check run of the age-structure sheet. The registered entry calls
 * RunAgeStructureChecks, which makes sure there is a view, builds the definition and passes both
 * to RunSheetChecks. The definition carries the checks and the hooks for rule tables, school-wide
 * data and the single class. For a run over all records loadAgeExtra reads the school's rows once
 * and groups them by class key; prepareAgeClass then picks out the rows of one class, and must do
 * so before the checks of that class read them.
 */
#include "surveys/sheets/checks/AgeStructureCheckRun.h"

#include "core/App.h"
#include "plausi/PlausiState.h"
#include "plausi/TotalCheck.h"
#include "plausi/rules/FurtherRuleTables.h"
#include "plausi/rules/LeaverRuleTables.h"
#include "surveys/common/SurveyForm.h"

namespace surveys::sheets::checks {

namespace {

// Must give the same text as SheetClassKey gives for the class, because prepareAgeClass searches
// the groups with that key. For a vocational college "AB1" and "01" become "AB101".
QString ageKey(bool vocational, const AgeCheckRow& r)
{
    return vocational ? r.X95XYKL + r.X95TK : r.X95KLAKX;
}

platform::Result<AgeRunData> loadAgeExtra(core::App& app, plausi::CheckRunMode mode)
{
    AgeRunData d;
    // In a run for the current record the groups stay empty, since prepareAgeClass reads the rows
    // of that one class itself.
    if (mode != plausi::CheckRunMode::AllRecords)
        return d;
    platform::FirstFailure load;
    const bool vocational = app.school.IsVocationalCollege;
    d.allRows = load.take(plausi::data::LoadSatz95Rows(app, plausi::data::kAllClasses));
    // The groups hold positions in allRows, not copies, so allRows must not be reordered or
    // shortened afterwards.
    for (int i = 0; i < d.allRows.size(); ++i)
        d.rowsByKey[ageKey(vocational, d.allRows[i])].append(i);
    // The nationality rows of the school in one query, by full class key.
    for (const plausi::data::ClassChildCheckRow& n :
         load.take(plausi::data::LoadSatz83Rows(app, plausi::data::kAllClasses)))
        d.nationalitiesByKey[vocational ? n.vocationalClassKey + n.partClass : n.classKey].append(n);
    return load.result(std::move(d));
}

platform::Status prepareAgeClass(AgeRun& run, ClassCheckRow& cls)
{
    AgeRunData& d = run.extra();
    // Both lists are emptied before anything else, so that rows of the previous class cannot reach
    // the checks of this one. An excluded class leaves with both lists empty.
    d.classRows.clear();
    d.nationalityRows.clear();
    if (IsExcludedClass(cls))
        return {};
    const QString key = SheetClassKey(run.app, cls);
    if (run.mode == plausi::CheckRunMode::CurrentRecord) {
        platform::FirstFailure load;
        d.classRows = load.take(plausi::data::LoadSatz95Rows(run.app, key));
        d.nationalityRows = load.take(plausi::data::LoadSatz83ClassRows(run.app, key));
        return load.status();
    }
    // A key without a group gives an empty list, so a class without age rows is no failure here.
    // The rows keep their order from allRows.
    for (int i : d.rowsByKey.value(key))
        d.classRows.append(d.allRows.at(i));
    d.nationalityRows = d.nationalitiesByKey.value(key);
    return {};
}

}  // namespace

AgeRunDefinition AgeStructureRunDefinitionFor(core::App& app, const plausi::data::OpenSurveyWindows& windows)
{
    const SheetRunValues& values = AgeStructureRunValues();
    AgeRunDefinition def = SheetRunDefinition<AgeRunData>(app, values, windows);
    // Appended, so checks already set by SheetRunDefinition stay in front.
    def.recordChecks += AgeStructureChecks(app.school.IsVocationalCollege);
    def.wholeFormChecks = {{"AA", AA}};
    def.failureNames = {{QStringLiteral("AA"), QStringLiteral("AA Alter")},
                        {QStringLiteral("FC95"), QStringLiteral("EI1 FC95")},
                        {QStringLiteral("FD83"), QStringLiteral("EI2 FD83")}};
    def.loadRuleTables = [](core::App& a) {
        plausi::RuleTables& rules = plausi::State(a).rules;
        const std::pair<const char16_t*, platform::Status (*)(core::App&)> tables[] = {
            {u"Nationalitaeten", plausi::LoadRuleTableNationalitaeten},
            {u"CA35_Fehler", plausi::LoadRuleTableCA35_Fehler},
            {u"CA36_Fehler", plausi::LoadRuleTableCA36_Fehler},
        };
        // A table is loaded only while its count is 0, which spares a second read of one kept from
        // an earlier run. The first failed load ends the loop and is returned.
        for (const auto& [name, load] : tables)
            if (rules.count(QString::fromUtf16(name)) == 0)
                if (platform::Status loaded = load(a); !loaded.ok())
                    return loaded;
        return platform::Status();
    };
    // CA36_Fehler stays loaded for later runs.
    def.releaseRuleTables = [](core::App& a) {
        plausi::State(a).rules.release(QStringLiteral("Nationalitaeten"));
        plausi::State(a).rules.release(QStringLiteral("CA35_Fehler"));
    };
    def.loadExtra = loadAgeExtra;
    def.prepareRecord = prepareAgeClass;
    return def;
}

bool RunAgeStructureChecks(core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView* view)
{
    const SheetRunValues& values = AgeStructureRunValues();
    // Declared ahead of the definition, which is built on a reference to it, and alive until
    // RunSheetChecks has returned.
    const common::FormsSurveyWindows windows(app.forms);
    if (!view)
        view = OpenSheetView(app, values);
    const AgeRunDefinition def = AgeStructureRunDefinitionFor(app, windows);
    return RunSheetChecks(app, values, def, mode, view);
}

void RegisterAgeStructureCheckRun()
{
    // Passes no view, so RunAgeStructureChecks opens the sheet's view itself.
    plausi::RegisterSurveyCheckRun(plausi::SurveyCheck::AgeStructure, [](core::App& app, plausi::CheckRunMode mode) {
        return RunAgeStructureChecks(app, mode);
    });
}

}  // namespace surveys::sheets::checks

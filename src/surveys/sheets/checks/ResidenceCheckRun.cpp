/*
 * Sets up and starts the check run for the residence rows. The definition takes the frame shared
 * by the sheets and adds the checks for the type of school, the neighbour table and two callbacks
 * that supply the rows. In mode 1 loadResidenceExtra reads the rows of the school once and indexes
 * them, and prepareResidenceClass picks from them for each class; in mode 0 the first leaves the
 * data empty and the second queries the database. The checks then read the three row lists
 * prepared this way.
 */
#include "surveys/sheets/checks/ResidenceCheckRun.h"

#include "core/App.h"
#include "plausi/PlausiState.h"
#include "plausi/TotalCheck.h"
#include "plausi/data/SheetCheckData.h"
#include "surveys/common/SurveyForm.h"

namespace surveys::sheets::checks {

namespace {

// Has to be spelled the way SheetClassKey spells a class, or no row meets its class: K81XYKL "AB1"
// and K81TK "01" look for rows under "AB101".
QString residenceKey(bool vocational, const ResidenceCheckRow& r)
{
    return vocational ? r.X94XYKL + r.X94TK : r.X94KLAKX;
}

QVector<ResidenceCheckRow> pick(const QVector<ResidenceCheckRow>& rows, const QVector<int>& indexes)
{
    QVector<ResidenceCheckRow> out;
    out.reserve(indexes.size());
    for (int i : indexes)
        out.append(rows.at(i));
    return out;
}

platform::Result<ResidenceRunData> loadResidenceExtra(core::App& app, plausi::CheckRunMode mode)
{
    ResidenceRunData d;
    if (mode != plausi::CheckRunMode::AllRecords)
        return d;
    const bool vocational = app.school.IsVocationalCollege;
    auto rows = plausi::data::LoadSatz94Rows(app, plausi::data::kAllClasses);
    if (!rows.ok())
        return rows.error();
    d.allRows = std::move(rows).value();
    for (int i = 0; i < d.allRows.size(); ++i) {
        const QString key = residenceKey(vocational, d.allRows[i]);
        // Both indexes hold positions in allRows, so that list must not change once they are
        // built.
        d.rowsByKey[key].append(i);
        d.rowsByTrimmedKey[key.trimmed()].append(i);
    }
    return d;
}

// Chooses the rows the checks of a class read: in mode 1 from the school's
// rows loaded once, in mode 0 from the stored rows of the class.
platform::Status prepareResidenceClass(ResidenceRun& run, ClassCheckRow& cls)
{
    ResidenceRunData& d = run.extra();
    // The lists outlive the class, so they are emptied before the early return; otherwise an
    // excluded class would keep the rows of the class before it.
    d.classRows.clear();
    d.sumRows.clear();
    d.groupRows.clear();
    if (IsExcludedClass(cls))
        return {};
    core::App& app = run.app;
    const bool vocational = app.school.IsVocationalCollege;
    const QString key = SheetClassKey(app, cls);
    if (run.mode == plausi::CheckRunMode::CurrentRecord) {
        platform::FirstFailure load;
        d.classRows = load.take(plausi::data::LoadSatz94Rows(app, key));
        d.sumRows = d.classRows;
        if (!vocational)
            d.groupRows = load.take(plausi::data::LoadSatz94GroupRows(app, SheetGroupKey(app, cls)));
        return load.status();
    }
    d.classRows = pick(d.allRows, d.rowsByKey.value(key));
    // The pupil sum also takes rows whose key differs in outer blanks: class "05a" finds a row
    // keyed "05a " here, but not in classRows.
    d.sumRows = vocational ? d.classRows : pick(d.allRows, d.rowsByTrimmedKey.value(key.trimmed()));
    if (vocational)
        return {};
    // The group's stored classes by their full names, from the classes the
    // run loaded: one pass over them, then one look-up per class.
    if (d.groupClasses.isEmpty()) {
        for (const ClassCheckRow& c : run.records())
            d.groupClasses[c.K81JG + c.K81P].insert(c.K81JG + c.K81P + c.K81TK);
    }
    // The set holds a full name once, so classes sharing a name do not add their rows twice. Its
    // order is arbitrary, which is enough for WA110 and WA113: they ask whether some row fits.
    for (const QString& member : d.groupClasses.value(SheetGroupKey(app, cls)))
        for (int i : d.rowsByKey.value(member))
            d.groupRows.append(d.allRows.at(i));
    return {};
}

}  // namespace

ResidenceRunDefinition ResidenceRunDefinitionFor(core::App& app, const plausi::data::OpenSurveyWindows& windows)
{
    const SheetRunValues& values = ResidenceRunValues();
    ResidenceRunDefinition def = SheetRunDefinition<ResidenceRunData>(app, values, windows);
    const bool vocational = app.school.IsVocationalCollege;
    def.recordChecks += vocational ? VocationalResidenceChecks() : GeneralResidenceChecks();
    if (vocational)
        def.failureNames.insert(QStringLiteral("WE"), QStringLiteral("WE BK"));
    def.loadRuleTables = [vocational](core::App& a) {
        // The count is the table's own business; the checks read the rows.
        if (!vocational)
            if (auto neighbours = plausi::data::LoadNeighbourMunicipalities(a); !neighbours.ok())
                return platform::Status(neighbours.error());
        return platform::Status();
    };
    def.releaseRuleTables = [](core::App& a) {
        plausi::State(a).rules.release(QStringLiteral("AngrenzendeGemeinden"));
    };
    def.loadExtra = loadResidenceExtra;
    def.prepareRecord = prepareResidenceClass;
    return def;
}

bool RunResidenceChecks(core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView* view)
{
    const SheetRunValues& values = ResidenceRunValues();
    // The definition keeps a reference to windows, so this object has to live until the run has
    // ended.
    const common::FormsSurveyWindows windows(app.forms);
    if (!view)
        view = OpenSheetView(app, values);
    const ResidenceRunDefinition def = ResidenceRunDefinitionFor(app, windows);
    return RunSheetChecks(app, values, def, mode, view);
}

void RegisterResidenceCheckRun()
{
    plausi::RegisterSurveyCheckRun(plausi::SurveyCheck::Residence, [](core::App& app, plausi::CheckRunMode mode) {
        return RunResidenceChecks(app, mode);
    });
}

}  // namespace surveys::sheets::checks

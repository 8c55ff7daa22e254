/*
 * Runs the import commands: load a file, then derive the tables that depend on it. Loaders and
 * follow-up steps come in as functions held by ImportServices, whose constructor binds the
 * program's own; an empty one is not called. The import commands note their source in the shared
 * ImportContext and pass their steps to Run, which puts them through one ImportChain. The pupil
 * imports also set a mark before their first change and take it away on each later way out.
 * Windows showing affected rows are unloaded, released or refreshed around the work.
 */
#include "shell/ImportMenuCommands.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/StatusLine.h"
#include "core/database/DomainFunctions.h"
#include "core/housekeeping/ClassKeys.h"
#include "core/housekeeping/DataRepairs.h"
#include "imports/BoardingImport.h"
#include "imports/ClassBuilder.h"
#include "imports/AbiturImport.h"
#include "imports/DepartmentDataImport.h"
#include "imports/ImportChain.h"
#include "imports/ImportContext.h"
#include "imports/ImportWindows.h"
#include "imports/LeaverBuilders.h"
#include "imports/PupilClassCompletion.h"
#include "imports/PupilImportMark.h"
#include "imports/ReligionImport.h"
#include "imports/TeacherFileImport.h"
#include "imports/TeachingLineImports.h"
#include "imports/TeachingUnitBuilder.h"
#include "maintenance/Backup.h"
#include "maintenance/CatalogueMigrations.h"
#include "maintenance/CodeRemapping.h"
#include "maintenance/DataFollowUpSteps.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageService.h"
#include "shell/MenuModel.h"
#include "shell/SurveyWindowsMenu.h"
#include "surveys/abitur/ExaminationTrack.h"
#include "surveys/common/SurveyForm.h"
#include "surveys/common/SurveyFormRefresh.h"
#include "surveys/kld/ClassHousekeepingTools.h"
#include "surveys/kld/ClassNumbering.h"
#include "surveys/lid/TeacherHours.h"
#include "surveys/scd011/ReligionRows.h"
#include "surveys/scd012/LeaverTracks.h"
#include "platform/base/Text.h"

#include <optional>

namespace shell {

using platform::text::IsOneOf;
using imports::LoadOutcome;
using platform::Status;

namespace {

const QString kImportTitle = QStringLiteral("Datenimport");
const QString kNoticeTitle = QStringLiteral("Hinweis");

Status Done()
{
    return {};
}

// Turns a function of the App into a step that takes the ShellContext. The function is captured by
// value, so the step can be stored and run later; its result must convert to what a Step returns.
template <typename F>
ImportServices::Step Checked(F f)
{
    return [f](ShellContext& ctx) { return f(ctx.app); };
}

// What the imports change in the program's windows: the minute-model tick
// of the main window's menu and the grids of the open survey windows.
class ProgramImportWindows : public imports::ImportWindows {
public:
    // The context is held by reference. The services below create this object on the stack for one
    // loader call, so it does not outlast the context.
    explicit ProgramImportWindows(ShellContext& ctx) : m_ctx(ctx) {}

    void SetMinuteModelTick(bool ticked) override
    {
        m_ctx.menu.SetChecked(QStringLiteral("mnuOptUnterrichtInMin"), ticked);
    }
    // The window is looked up anew on every call. When find gives none, the change is dropped
    // without an error, so a loader can ask for changes without knowing which windows are open.
    // The other grid and button methods work the same way.
    void SetColumnVisible(const QString& form, const QString& grid, const QString& column, bool visible) override
    {
        if (auto* window = find(form))
            window->setGridColumnVisible(grid, column, visible);
    }
    void SetColumnCaption(const QString& form, const QString& grid, const QString& column,
                          const QString& caption) override
    {
        if (auto* window = find(form))
            window->setGridColumnCaption(grid, column, caption);
    }
    void SetGridCaption(const QString& form, const QString& grid, const QString& caption) override
    {
        if (auto* window = find(form))
            window->setGridCaption(grid, caption);
    }
    void BindGrid(const QString& form, const QString& grid, const QString& statement,
                  const QVariantList& params) override
    {
        if (auto* window = find(form))
            window->bindGrid(grid, statement, params);
    }
    void SetDeleteButtonVisible(const QString& form, bool visible) override
    {
        if (auto* window = find(form))
            window->setControlVisible(QStringLiteral("Löschen"), visible);
    }

private:
    surveys::common::SurveyForm* find(const QString& form)
    {
        return surveys::common::FindSurveyForm(m_ctx.app.forms, form);
    }
    ShellContext& m_ctx;
};

// The loaders' own ends as the items take them.
template <typename Result>
LoadOutcome LoadOutcomeOf(Result result)
{
    // There is no default branch, so a compiler that checks switches can point out an enumerator
    // that is not handled. Failed and any value not listed reach the return at the end.
    switch (result) {
    case Result::Imported: return LoadOutcome::Loaded;
    case Result::Cancelled: return LoadOutcome::Cancelled;
    case Result::EndedEarly: return LoadOutcome::NotLoaded;
    case Result::Failed: break;
    }
    return LoadOutcome::Failed;
}

// The teaching import may also end at its question.
LoadOutcome LoadOutcomeOf(imports::TeachingImportResult result)
{
    // Overload resolution prefers this plain function to the template for this type. The template
    // would turn Declined into Failed, and TeachingFileImportCommand could no longer tell Escape
    // at the question from a failed load.
    switch (result) {
    case imports::TeachingImportResult::Imported: return LoadOutcome::Loaded;
    case imports::TeachingImportResult::Cancelled: return LoadOutcome::Cancelled;
    case imports::TeachingImportResult::EndedEarly: return LoadOutcome::NotLoaded;
    case imports::TeachingImportResult::Declined: return LoadOutcome::Declined;
    case imports::TeachingImportResult::Failed: break;
    }
    return LoadOutcome::Failed;
}

imports::TeachingLineImportServices TeachingLineServices(ShellContext& ctx, imports::ImportWindows& windows)
{
    imports::TeachingLineImportServices services;
    // Only the address is stored: the caller must keep the object alive until the import has
    // returned, as the lambda in the constructor below does with its local variable.
    services.windows = &windows;
    services.formWindows = &ctx.windows;
    services.reading = imports::ProgramReadingServices();
    return services;
}

// Wraps a leaver builder and translates its outcome into the Status that the chain understands.
// The parameter is a plain function pointer, so the captured copy stays valid for as long as the
// step exists.
ImportServices::Step LeaverBuild(imports::LeaverBuildOutcome (*build)(core::App&))
{
    return [build](ShellContext& ctx) { return imports::LeaverBuildStatus(build(ctx.app)); };
}

Status ClassBuild(core::App& app)
{
    return imports::ClassBuildStatus(imports::BuildClassesFromPupils(app));
}

Status VocationalClassBuild(core::App& app)
{
    return imports::ClassBuildStatus(imports::BuildClassesFromPupilsVocational(app));
}

Status TeachingBuild(const imports::TeachingImportOutcome& outcome)
{
    return imports::TeachingBuildStatus(outcome);
}

using imports::ImportChain;

// Runs a step of the item's chain: once a step was cancelled or failed, no
// later one runs.
void Run(ImportChain& chain, const ImportServices::Step& step, ShellContext& ctx)
{
    // An empty step is passed over without touching the chain, so it neither stops the chain nor
    // counts as a failure.
    if (step)
        chain.run([&] { return step(ctx); });
}

// The backup before the import (maintenance::BackupBeforeImport) with the
// item's backup service; false when the backup failed and the item must
// end before it changes anything.
bool BackupBeforeImport(ShellContext& ctx, const ImportServices& services)
{
    // Without a backup service the backup counts as done, so that maintenance::BackupBeforeImport
    // gets a function it can call in either case.
    std::function<Status()> backup;
    if (services.backupDatabase)
        backup = [&] { return services.backupDatabase(ctx); };
    else
        backup = [] { return Done(); };
    return maintenance::BackupBeforeImport(ctx.app, backup).ok();
}

// The mark of a pupil import under way (imports/PupilImportMark.h), set
// before its first change: false when it could not be set, and the import
// must not begin (the user was told).
bool BeginPupilImport(ShellContext& ctx, imports::PupilImportKind kind, const QString& form = {})
{
    // The form name stays empty for the survey-level import, which is not tied to one window; the
    // survey-window import passes the name of the active one.
    return core::ShowFailureOf(ctx.app, QStringLiteral("Fehler beim Beginn des Imports"),
                               imports::MarkPupilImportBegun(ctx.app, kind, form));
}

// The import ended, whichever way: its mark goes. One that cannot go is
// shown; the next start then asks about an import that did end.
void EndPupilImport(ShellContext& ctx)
{
    core::ShowFailureOf(ctx.app, QStringLiteral("Fehler beim Abschluss des Imports"),
                        imports::MarkPupilImportEnded(ctx.app));
}

// The record-count overview is unloaded before a survey-level import and
// shown again after it, when it was loaded.
class OverviewAround {
public:
    explicit OverviewAround(ShellContext& ctx) : m_ctx(ctx)
    {
        const QString overview = QString::fromUtf16(kOverviewForm);
        m_wasLoaded = ctx.windows.IsFormLoaded(overview);
        if (m_wasLoaded)
            ctx.windows.UnloadForm(overview);
    }
    // No destructor does this: every way out after the construction must call it, or an overview
    // that was loaded stays closed. Clearing the flag makes a second call do nothing.
    void showAgain()
    {
        if (m_wasLoaded)
            m_ctx.windows.ShowForm(QString::fromUtf16(kOverviewForm));
        m_wasLoaded = false;
    }

private:
    ShellContext& m_ctx;
    bool m_wasLoaded = false;
};

// The school-entry classes in their current codes; with the notice of the
// pupil-file imports when it rewrote any.
void EntryPhaseNormalisation(ShellContext& ctx, const ImportServices& services, ImportChain& chain,
                             bool withNotice)
{
    if (!maintenance::IsEntryPhaseForm(ctx.app.school.SchoolForm))
        return;
    Run(chain, services.normaliseClassCodes, ctx);
    // A stopped chain may have skipped the step, and the flag would then say nothing about this
    // import. So the notice needs both a running chain and the flag.
    if (withNotice && !chain.stopped() && ctx.app.housekeeping.EntryPhaseRekeyed)
        ctx.app.ui.inform(QStringLiteral("Während des Imports wurden Jahrgänge der Schuleingangsphase umgeschlüsselt."),
                          kNoticeTitle, platform::ui::Icon::Information);
}

void UpperSchoolNormalisation(ShellContext& ctx, const ImportServices& services, ImportChain& chain)
{
    if (maintenance::IsUpperSchoolForm(ctx.app.school.SchoolForm))
        Run(chain, services.normaliseUpperSchoolClasses, ctx);
}

// The classes of the school's kind from the staged pupils.
void BuildClasses(ShellContext& ctx, const ImportServices& services, ImportChain& chain)
{
    if (ctx.app.school.IsVocationalCollege) {
        Run(chain, services.buildClassesFromPupilsVocational, ctx);
        // The numbering follows the class build in the same chain, so a build that fails is not
        // followed by new numbers.
        Run(chain, services.generateRunningNumbers, ctx);
    } else {
        Run(chain, services.buildClassesFromPupils, ctx);
    }
}

// The entry-age sheet "frmKLD323_Eingang" is not in this list although its name begins alike: it
// is refreshed on its own, with Grid1 alone, and gets no normalisation of the class codes.
const QStringList kClassWindows{QStringLiteral("frmKLD323"), QStringLiteral("frmKLD323BK")};
const QStringList kLeaverWindows{QStringLiteral("frmSCD012"), QStringLiteral("frmSCD012A"),
                                 QStringLiteral("frmSCD012BK"), QStringLiteral("frmSCD012WB")};
const QString kEntryAgeSheet = QStringLiteral("frmKLD323_Eingang");
const QString kReligionSheet = QStringLiteral("frmSCD011_1");

void RefreshLoaded(core::App& app, const QStringList& forms, const QStringList& grids)
{
    // A window that is not loaded is skipped. The result of a refresh is dropped, so one that
    // fails neither ends the loop nor stops the chain.
    for (const QString& form : forms)
        if (app.forms.isLoaded(form))
            (void)surveys::common::RefreshOpenSurveyForm(app, form, grids);
}

// After a pupil-file import from a survey window: the windows it touched
// get their derived columns and read their rows again.
void RefreshTouchedWindows(ShellContext& ctx, const ImportServices& services, ImportChain& chain)
{
    // In each block the steps that rewrite rows come before the refresh; the other way round the
    // grids would show the old values. The refreshes lie outside the chain, so loaded windows read
    // their rows again even when a step stopped it.
    core::App& app = ctx.app;
    const core::SchoolContext& school = app.school;
    if (maintenance::AnyFormLoaded(app, kClassWindows)) {
        if (!school.IsVocationalCollege)
            EntryPhaseNormalisation(ctx, services, chain, true);
        QStringList grids{QStringLiteral("Grid1"), QStringLiteral("Grid2"), QStringLiteral("Grid3")};
        // The fourth grid is named only for vocational colleges; the list then goes to whichever
        // of the two class windows is loaded.
        if (school.IsVocationalCollege)
            grids << QStringLiteral("Grid4");
        RefreshLoaded(app, kClassWindows, grids);
    }
    if (app.forms.isLoaded(kEntryAgeSheet))
        RefreshLoaded(app, {kEntryAgeSheet}, {QStringLiteral("Grid1")});
    if (maintenance::AnyFormLoaded(app, kLeaverWindows)) {
        // Only the general schools' order groups here; the rule of the
        // further-education colleges is left to the survey level.
        if (school.IsGeneralSchool || school.IsSpecialNeedsSchool || school.IsWaldorfSchool)
            Run(chain, services.setLeaverSortKeys, ctx);
        RefreshLoaded(app, kLeaverWindows, {QStringLiteral("Grid1"), QStringLiteral("Grid2")});
    }
    if (app.forms.isLoaded(kReligionSheet)) {
        // One-letter school forms are written with a trailing blank here, whereas the survey-level
        // import trims the form before it compares it with "G".
        if (IsOneOf(school.SchoolForm, {u"G ", u"V ", u"PS"}))
            Run(chain, services.normaliseClassCodes, ctx);
        Run(chain, services.setReligionSortKeys, ctx);
        // The sheet's three grids all show the religion rows.
        RefreshLoaded(app, {kReligionSheet}, {QStringLiteral("Grid1"), QStringLiteral("Grid2"), QStringLiteral("Grid3")});
    }
}

// The builders rewrite rows that open survey windows show (the class
// window under a class sheet, too) in one unit of work: every open survey
// window lets go of its tables meanwhile and reads them again after.
void WhileSurveyWindowsReleased(core::App& app, const std::function<void()>& work)
{
    // The list is complete before the first window is released, so the nesting below works on a
    // fixed set. The cast leaves out windows that are not survey forms.
    QList<surveys::common::SurveyForm*> windows;
    for (core::FormWindow* window : app.forms.inLoadOrder())
        if (auto* form = dynamic_cast<surveys::common::SurveyForm*>(window))
            windows.append(form);
    // Nests the releases so that the work runs inside all of them. With two windows, release(0)
    // lets go of the first, release(1) of the second, and release(2) equals the size and calls
    // work(); then the windows come back in reverse order. With no window open, release(0) calls
    // work() directly. The lambdas refer to local variables of this function, so
    // whileGridsReleased must run its callback before it returns.
    std::function<void(qsizetype)> release = [&](qsizetype next) {
        if (next == windows.size())
            work();
        else
            windows.at(next)->whileGridsReleased([&] { release(next + 1); });
    };
    release(0);
}

Status RecodeBPClassKind(core::App& app)
{
    // A null AdminDb becomes an error Status for the chain instead of being dereferenced.
    if (!app.db.AdminDb)
        return platform::Error{3420, QStringLiteral("Die Datenbanken sind nicht geöffnet.")};
    // The statement has no school condition and changes every "BP" row of SIM. It must run before
    // the classes are built, because BuildClasses works from these staged rows.
    const auto done = app.db.AdminDb->execute(QStringLiteral("Update SIM Set Klassenart = 'RK' Where Klassenart = 'BP'"));
    return done.ok() ? Done() : Status(done.error());
}

}  // namespace

imports::TeachingImportServices TeachingServices(ShellContext& ctx)
{
    imports::TeachingImportServices services;
    services.windows = &ctx.windows;
    services.recodeCourseOfEducation = maintenance::RecodeCourseOfEducation;
    return services;
}

// Binds the services to the program's own functions. As the commands take the object as a
// parameter, a caller can exchange or empty single services without changing a command.
ImportServices::ImportServices()
{
    // The backup's result carries more than a Status; on success the step passes on just the empty
    // Status, on failure the error.
    backupDatabase = [](ShellContext& ctx) -> Status {
        const auto backup = maintenance::BackupDatabase(ctx.app, QStringLiteral("auto"));
        return backup.ok() ? Done() : Status(backup.error());
    };

    logPupilImport = [](ShellContext& ctx) { return imports::LogPupilImport(ctx.app); };
    importPupilFile = [](ShellContext& ctx, bool rememberFolder) {
        return imports::ImportPupilFile(ctx.app, rememberFolder);
    };
    importTeacherFile = [](ShellContext& ctx) {
        // The local object must live until the import returns, since the loader receives its
        // address.
        ProgramImportWindows windows(ctx);
        return LoadOutcomeOf(imports::ImportTeacherFile(ctx.app, &windows, imports::ProgramReadingServices()));
    };
    importUVDFile = [](ShellContext& ctx) {
        ProgramImportWindows windows(ctx);
        return LoadOutcomeOf(imports::ImportUVDFile(ctx.app, TeachingLineServices(ctx, windows)));
    };
    importExternDat = [](ShellContext& ctx, int layout) {
        return LoadOutcomeOf(imports::ImportExternDat(ctx.app, layout));
    };
    importAbiturFile = [](ShellContext& ctx) {
        ProgramImportWindows windows(ctx);
        return LoadOutcomeOf(imports::ImportAbiturFile(ctx.app, &windows));
    };

    buildClassesFromPupils = Checked(ClassBuild);
    buildClassesFromPupilsVocational = Checked(VocationalClassBuild);
    generateRunningNumbers = Checked(surveys::kld::GenerateRunningNumbers);
    buildSCD012FromPupils = LeaverBuild(imports::BuildSCD012FromPupils);
    buildSCD012FromPupilsVocational = LeaverBuild(imports::BuildSCD012FromPupilsVocational);
    buildSCD012FromPupilsAdultEducation = LeaverBuild(imports::BuildSCD012FromPupilsAdultEducation);
    completePupilClassAndTrack = Checked(imports::CompletePupilClassAndTrack);
    importSCD011FromPupils = Checked(imports::ImportSCD011FromPupils);
    buildBoardingFromPupils = Checked(imports::BuildBoardingFromPupils);
    buildUVDFromExternDat = [](ShellContext& ctx) {
        return TeachingBuild(imports::BuildUVDFromExternDat(ctx.app, TeachingServices(ctx)));
    };
    buildUVDFromExternDatVocational = [](ShellContext& ctx) {
        return TeachingBuild(imports::BuildUVDFromExternDatVocational(ctx.app, TeachingServices(ctx)));
    };

    recodeSpecialNeedsOrigin = [](ShellContext& ctx) -> Status {
        // The change is limited to the current school by zSNR. Trim lets a padded 'SO ' match as
        // well. A row set to 'S' no longer meets the condition, so running the step again changes
        // nothing more.
        const auto done = ctx.app.db.SurveyDb->execute(
            QStringLiteral("UPDATE Satz82 SET K82SF = 'S' WHERE zSNR = ? AND Trim(K82SF) = 'SO'"),
            {ctx.app.school.CurrentSchoolNumber});
        return done.ok() ? Done() : Status(done.error());
    };
    updateMunicipalityKeys = Checked(maintenance::UpdateMunicipalityKeys);
    updateResidencePlaces = Checked(surveys::kld::UpdateResidencePlaces);
    normaliseClassCodes = Checked(core::NormaliseClassCodes);
    normaliseUpperSchoolClasses = [](ShellContext& ctx) { return core::NormaliseUpperSchoolClasses(ctx.app, 0); };
    applyVocationalClassMapping = Checked(maintenance::ApplyVocationalClassMapping);
    deriveGermanSupportGroups = Checked(maintenance::DeriveGermanSupportGroups);
    updateTeacherWeeklyHours = Checked(surveys::lid::RecomputeTeacherWeeklyHours);
    // The step sets G9 without looking at the school; AbiturFileImportCommand asks
    // ExaminationTracksAreG9 before it runs it.
    examinationTracksToG9 = [](ShellContext& ctx) {
        return surveys::abitur::GY8GY9setzen(ctx.app, QStringLiteral("G9"));
    };
    setReligionSortKeys = [](ShellContext& ctx) { return surveys::scd011::SetReligionSortKeys(ctx.app); };
    setLeaverSortKeys = Checked(surveys::scd012::SetLeaverSortGroups);
    rekeyOldNationalityCode = [](ShellContext& ctx) { return core::RekeyOldNationalityCode(ctx.app); };
}

ImportTableChoice ImportTableOfForm(const QString& form)
{
    struct Row {
        const char16_t* prefix;
        int source;
        int kind;
        const char16_t* table;
    };
    // The table is searched by prefix from the top, so the variants of a window share a row:
    // "frmSCD012BK" matches "frmSCD012" and gives source 4, kind 0 and table SIM. A new prefix
    // that begins like an existing one must stand above it to be found.
    static constexpr Row rows[] = {
        {u"frmKLD323", 2, 0, u"SIM"},  {u"frmUVD223", 3, 1, u"UVD"},        {u"frmSCD012", 4, 0, u"SIM"},
        {u"frmSCD011", 5, 0, u"SIM"},  {u"frmABIER", 7, 2, u"ABI"},         {u"frmDependancen", 22, 4, u"ADRESSEN"},
    };
    for (const Row& row : rows)
        if (form.startsWith(QStringView(row.prefix)))
            return {row.source, row.kind, QString::fromUtf16(row.table)};
    // An unknown or empty form name gives a choice with an empty table, which
    // InternalImportTableCommand takes as the sign to end.
    return {};
}

void TeacherFileImportCommand(ShellContext& ctx, bool surveyLevel, const ImportServices& services)
{
    core::App& app = ctx.app;
    app.DepartmentDataMode = false;
    imports::ImportContextOf(app).ImportSource = 1;
    if (!BackupBeforeImport(ctx, services))
        return;
    // The overview is unloaded only at the survey level and only after the backup, so a backup
    // that fails leaves it open.
    std::optional<OverviewAround> overview;
    if (surveyLevel)
        overview.emplace(ctx);
    core::BeginBusy(app.ui);
    // The outcome is dropped, as no later step of this command depends on it; the overview comes
    // back whichever way the load ended.
    if (services.importTeacherFile)
        (void)services.importTeacherFile(ctx);
    core::EndBusy(app.ui);
    if (overview)
        overview->showAgain();
}

void SurveyLevelPupilFileImportCommand(ShellContext& ctx, const ImportServices& services)
{
    core::App& app = ctx.app;
    const core::SchoolContext& school = app.school;
    imports::ImportContext& state = imports::ImportContextOf(app);
    app.DepartmentDataMode = false;
    if (!BackupBeforeImport(ctx, services))
        return;
    // The mark comes after the backup, so an import that ends at a failed backup leaves no mark
    // behind.
    if (!BeginPupilImport(ctx, imports::PupilImportKind::SurveyLevel))
        return;
    // From here on each way out has to end the mark, show the overview again and clear this flag.
    // The early return after the load and the end of the function both do so; a new return in
    // between must do the same.
    state.CombinedPupilImport = true;
    OverviewAround overview(ctx);

    state.ImportSource = 0;
    // A missing loader counts as NotLoaded and takes the same way out as a cancel. The value true
    // asks the loader to remember the folder.
    const LoadOutcome loaded =
        services.importPupilFile ? services.importPupilFile(ctx, true) : LoadOutcome::NotLoaded;
    // A cancel, a failed load or a file that was not a pupil file: nothing
    // is built on rows of an earlier import.
    if (loaded != LoadOutcome::Loaded) {
        EndPupilImport(ctx);
        overview.showAgain();
        state.CombinedPupilImport = false;
        return;
    }

    ImportChain chain;
    core::BeginBusy(app.ui);
    // All steps from here to the log share one chain, so their order matters: the classes come
    // first, the code corrections next and the leavers after those.
    BuildClasses(ctx, services, chain);
    Run(chain, services.recodeSpecialNeedsOrigin, ctx);
    core::BeginBusy(app.ui);
    Run(chain, services.updateMunicipalityKeys, ctx);
    Run(chain, services.updateResidencePlaces, ctx);
    Run(chain, services.importSCD011FromPupils, ctx);
    // Whether boarding rows are built hangs on the visibility of this menu item and not on the
    // school's data. Hiding the item therefore also switches off the build.
    if (ctx.menu.IsVisible(QStringLiteral("mnuBelegWeitereInternat"))) {
        core::BeginBusy(app.ui);
        Run(chain, services.buildBoardingFromPupils, ctx);
    }
    EntryPhaseNormalisation(ctx, services, chain, true);
    UpperSchoolNormalisation(ctx, services, chain);
    if (school.IsVocationalCollege)
        Run(chain, services.applyVocationalClassMapping, ctx);
    if (!school.IsWaldorfSchool)
        Run(chain, services.deriveGermanSupportGroups, ctx);

    // Leavers built on classes or codes that failed would be wrong: a
    // stopped chain builds none.
    core::BeginBusy(app.ui);
    // The first matching kind wins. A school of the form "G " is trimmed to "G" and, unless it is
    // one of the first two kinds, gets no leavers built at all.
    if (school.IsVocationalCollege)
        Run(chain, services.buildSCD012FromPupilsVocational, ctx);
    else if (school.IsAdultEducationCollege)
        Run(chain, services.buildSCD012FromPupilsAdultEducation, ctx);
    else if (school.SchoolForm.trimmed() != u"G")
        Run(chain, services.buildSCD012FromPupils, ctx);

    core::EndBusy(app.ui);
    // The sort keys follow the steps that bring in the religion rows and the leavers, so the new
    // rows are covered too.
    Run(chain, services.setReligionSortKeys, ctx);
    Run(chain, services.setLeaverSortKeys, ctx);
    Run(chain, services.rekeyOldNationalityCode, ctx);
    // As the last step of the chain the log entry is written only when no step before it stopped
    // the chain.
    Run(chain, services.logPupilImport, ctx);
    // The clearing up lies outside the chain and so happens after a stopped one as well. The
    // message about the stop comes last, when the overview is back on the screen.
    EndPupilImport(ctx);
    state.CombinedPupilImport = false;
    overview.showAgain();
    chain.showStopped(app);
}

void SurveyWindowPupilFileImportCommand(ShellContext& ctx, const ImportServices& services)
{
    core::App& app = ctx.app;
    const core::SchoolContext& school = app.school;
    imports::ImportContext& state = imports::ImportContextOf(app);
    app.DepartmentDataMode = false;
    if (!BackupBeforeImport(ctx, services))
        return;

    // The name is read once and used for the mark and for every branch below, so a change of the
    // active window during the import does not switch the branch.
    const QString form = ctx.windows.ActiveSurveyFormName();
    if (!BeginPupilImport(ctx, imports::PupilImportKind::SurveyWindow, form))
        return;
    ImportChain chain;
    // No value: the active window takes nothing from the pupil file.
    std::optional<LoadOutcome> loaded;
    // Stores the outcome in loaded as well as returning it: the branches decide by the return
    // value, the end of the command by the stored one. The folder is remembered only if
    // CombinedPupilImport is set, which a finished survey-level import has cleared.
    const auto load = [&] {
        loaded = services.importPupilFile ? services.importPupilFile(ctx, state.CombinedPupilImport)
                                          : LoadOutcome::NotLoaded;
        return *loaded;
    };
    const auto build = [&app](const std::function<void()>& work) { WhileSurveyWindowsReleased(app, work); };
    // "frmKLD323_Eingang" has the prefix but is kept out by its ending. It matches no other branch
    // either, so nothing is loaded for it and loaded stays without a value.
    if (form.startsWith(u"frmKLD323") && !form.endsWith(u"Eingang")) {
        state.ImportSource = 2;
        app.ui.inform(QStringLiteral("An dieser Stelle werden aus der SIM.txt nur die Daten für die KLD323 übernommen.")
                          + app.LineBreak
                          + QStringLiteral("Wenn aus der SIM.txt auch die Daten für andere Beleg übernommen werden "
                                           "sollen, verwenden Sie bitte die Importfunktion im zentralen "
                                           "Übersichtsbildschirm (Bildschirm, über den die einzelnen Belege "
                                           "aufgerufen werden können)."),
                      kNoticeTitle, platform::ui::Icon::Information);
        if (load() == LoadOutcome::Loaded) {
            core::BeginBusy(app.ui);
            build([&] {
                // Only this item builds classes of kind "BP" as "RK".
                chain.runOnStaging([&] { return RecodeBPClassKind(app); });
                BuildClasses(ctx, services, chain);
                Run(chain, services.recodeSpecialNeedsOrigin, ctx);
                Run(chain, services.updateMunicipalityKeys, ctx);
                Run(chain, services.updateResidencePlaces, ctx);
                // The entry-phase codes are not handled in this block: RefreshTouchedWindows
                // normalises them for a loaded class window, together with the notice to the user.
                UpperSchoolNormalisation(ctx, services, chain);
                if (school.IsVocationalCollege)
                    Run(chain, services.applyVocationalClassMapping, ctx);
            });
        }
    } else if (form.startsWith(u"frmSCD012")) {
        state.ImportSource = 4;
        if (load() == LoadOutcome::Loaded) {
            core::BeginBusy(app.ui);
            build([&] {
                if (school.IsVocationalCollege) {
                    Run(chain, services.buildSCD012FromPupilsVocational, ctx);
                } else if (school.IsAdultEducationCollege) {
                    // The class and track are completed before the leavers are built; when that
                    // fails, the chain skips the build.
                    Run(chain, services.completePupilClassAndTrack, ctx);
                    Run(chain, services.buildSCD012FromPupilsAdultEducation, ctx);
                } else {
                    Run(chain, services.buildSCD012FromPupils, ctx);
                }
            });
        }
    } else if (form.startsWith(u"frmSCD011")) {
        state.ImportSource = 5;
        if (load() == LoadOutcome::Loaded) {
            core::BeginBusy(app.ui);
            build([&] {
                Run(chain, services.importSCD011FromPupils, ctx);
                UpperSchoolNormalisation(ctx, services, chain);
            });
        }
    }

    // A cancelled or failed load, and a chain that stopped, end the item
    // here: the passes of the open windows would change rows of a school
    // whose import did not happen.
    if ((loaded && *loaded != LoadOutcome::Loaded) || chain.stopped()) {
        EndPupilImport(ctx);
        core::EndBusy(app.ui);
        chain.showStopped(app);
        return;
    }
    // An import is logged only when a pupil file was loaded. The nationality step below runs in
    // either case, also for a window that takes nothing from the file.
    if (loaded)
        Run(chain, services.logPupilImport, ctx);
    Run(chain, services.rekeyOldNationalityCode, ctx);
    core::EndBusy(app.ui);
    RefreshTouchedWindows(ctx, services, chain);
    // The mark stays until the refresh is done, because the passes for the open windows still
    // change rows.
    EndPupilImport(ctx);
    app.ui.processEvents();
    // The refresh used the same chain, so a step that failed there is reported here too.
    chain.showStopped(app);
}

void TeachingFileImportCommand(ShellContext& ctx, bool surveyLevel, const ImportServices& services)
{
    core::App& app = ctx.app;
    app.DepartmentDataMode = false;
    if (!BackupBeforeImport(ctx, services))
        return;
    std::optional<OverviewAround> overview;
    if (surveyLevel)
        overview.emplace(ctx);
    imports::ImportContextOf(app).ImportSource = 3;
    const LoadOutcome loaded = services.importUVDFile ? services.importUVDFile(ctx) : LoadOutcome::NotLoaded;
    // The class codes are brought up to date also after a cancelled file
    // dialog; not after Escape at the import's question, which has told the
    // user that nothing changed.
    if (loaded == LoadOutcome::Declined) {
        // The overview was unloaded before the question was asked, so this way out must bring it
        // back as well.
        if (overview)
            overview->showAgain();
        return;
    }
    // Every outcome other than Declined arrives here, a failed load included.
    ImportChain chain;
    // The value false keeps back the notice about rewritten classes, which is shown for the
    // pupil-file imports.
    EntryPhaseNormalisation(ctx, services, chain, false);
    UpperSchoolNormalisation(ctx, services, chain);
    chain.showStopped(app);
    if (overview)
        overview->showAgain();
}

void ExternDatImportCommand(ShellContext& ctx, int layout, const ImportServices& services)
{
    core::App& app = ctx.app;
    const bool longLines = layout == 1;
    // Layout 1 leaves the department mode and makes a backup before the load. Any other layout
    // loads without a backup and with the mode as the caller left it.
    if (longLines) {
        app.DepartmentDataMode = false;
        if (!BackupBeforeImport(ctx, services))
            return;
    }
    imports::ImportContextOf(app).ImportSource = 3;
    const LoadOutcome loaded =
        services.importExternDat ? services.importExternDat(ctx, layout) : LoadOutcome::NotLoaded;
    // For the other layouts the mode is cleared only now, because the loader ran under it. This
    // stands before the check of the outcome, so the mode is also cleared after a cancel or a
    // failure.
    if (!longLines)
        app.DepartmentDataMode = false;
    // A cancel or a load that failed ends the item: no teaching record is
    // built on the lines of an earlier file.
    if (loaded != LoadOutcome::Loaded)
        return;
    ImportChain chain;
    Run(chain, app.school.IsVocationalCollege ? services.buildUVDFromExternDatVocational
                                              : services.buildUVDFromExternDat,
               ctx);
    // The weekly hours follow the teaching records in the chain, so they are not recomputed when
    // the build of those records failed.
    Run(chain, services.updateTeacherWeeklyHours, ctx);
    EntryPhaseNormalisation(ctx, services, chain, false);
    UpperSchoolNormalisation(ctx, services, chain);
    chain.showStopped(app);
}

void AbiturFileImportCommand(ShellContext& ctx, const ImportServices& services)
{
    core::App& app = ctx.app;
    app.DepartmentDataMode = false;
    imports::ImportContextOf(app).ImportSource = 1;
    if (!BackupBeforeImport(ctx, services))
        return;
    core::BeginBusy(app.ui);
    if (services.importAbiturFile)
        (void)services.importAbiturFile(ctx);
    ImportChain chain;
    // The step depends on the school's rule alone and not on the outcome of the load, which is
    // dropped above.
    if (maintenance::ExaminationTracksAreG9(app.school))
        Run(chain, services.examinationTracksToG9, ctx);
    core::EndBusy(app.ui);
}

void InternalImportTableCommand(ShellContext& ctx, const ImportServices& services)
{
    core::App& app = ctx.app;
    app.DepartmentDataMode = false;
    if (!BackupBeforeImport(ctx, services))
        return;
    // The active survey window decides which table is shown: with "frmUVD223" it is UVD, with
    // source 3 and kind 1. A window without a row in the table ends the command without a message.
    const ImportTableChoice choice = ImportTableOfForm(ctx.windows.ActiveSurveyFormName());
    if (choice.table.isEmpty())
        return;
    // The staging tables live in KVQVW.MDB.
    const int rows = core::DCount(app, QStringLiteral("*"), choice.table, {}, app.paths.AdminDbPath);
    // A count below zero is treated like an empty table.
    if (rows <= 0) {
        app.ui.inform(QStringLiteral("Keine importierten Sätze gefunden."), kNoticeTitle, platform::ui::Icon::Warning);
        return;
    }
    imports::ImportContext& state = imports::ImportContextOf(app);
    // The context is filled only once rows were found, so an empty table leaves the source and
    // kind of the earlier import as they were. Both are set before the window is shown.
    state.ImportSource = choice.importSource;
    state.ImportTableKind = choice.tableKind;
    const QString window = QString::fromUtf16(kImportTableForm);
    if (!ctx.windows.HasForm(window)) {
        app.ui.show({.text = WindowNotAvailableText(), .title = QStringLiteral("Bitte beachten"),
                     .icon = platform::ui::Icon::Information});
        return;
    }
    ctx.windows.ShowForm(window);
}

}  // namespace shell

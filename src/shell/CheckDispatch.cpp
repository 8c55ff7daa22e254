/*
 * Routes three commands to whichever survey window is open: check all records, check the current
 * record, or just show the findings already stored. An if chain over the loaded windows picks the
 * branch, and the first match wins. The checking branches mostly store pending grid edits, start
 * the check registered for the survey, and read the grids again so that they show the result.
 * Findings reach the error window through the id and number kept in plausi::State, so both are set
 * before that window opens or rebinds.
 */
#include "shell/CheckDispatch.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/database/DomainFunctions.h"
#include "core/forms/ActiveSurveyForm.h"
#include "core/forms/FormWindows.h"
#include "errors/ErrorWindow.h"
#include "platform/db/JetTranslator.h"
#include "plausi/PlausiState.h"
#include "plausi/TotalCheck.h"
#include "surveys/scd012/LeaverTrackKey.h"
#include "surveys/small/migration/MigrationForm.h"
#include "surveys/common/SurveyForm.h"
#include "surveys/kld/ClassHousekeepingTools.h"
#include "surveys/kld/ClassKey.h"
#include "surveys/scd011/ClassPupilSums.h"
#include "surveys/scd011/ReligionRows.h"
#include "surveys/scd012/LeaverTracks.h"

#include <initializer_list>

namespace shell {

namespace {

using plausi::CheckRunMode;
using plausi::SurveyCheck;
using surveys::common::SurveyForm;

const QString kGrid1 = QStringLiteral("Grid1");
const QString kGrid2 = QStringLiteral("Grid2");
const QString kGrid3 = QStringLiteral("Grid3");
const QString kJahrgang = QStringLiteral("grdJahrgang");
const QString kErrorWindow = QStringLiteral("frmFehler");

// The comparison is exact, including blanks: one-letter school forms are written with a trailing
// blank, so "H " matches and "H" does not.
bool isAny(const QString& schoolForm, std::initializer_list<const char*> forms)
{
    for (const char* f : forms)
        if (schoolForm == QLatin1String(f))
            return true;
    return false;
}

// The window families as their form-open flags see them: open while any of
// their variants is loaded.
bool anyLoaded(core::App& app, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (app.forms.isLoaded(QString::fromUtf8(n)))  // the names hold umlauts (frmFördergruppen)
            return true;
    return false;
}

// While UVD223FilteredByTeacher is set, a loaded frmLID123 does not count as open. The chains test
// it before the teaching windows, so the flag lets the command go on to them.
bool teachersOpen(core::App& app)
{
    return app.forms.isLoaded(QStringLiteral("frmLID123")) && !app.UVD223FilteredByTeacher;
}
bool teachingOpen(core::App& app)
{
    return anyLoaded(app, {"frmUVD223", "frmUVD223BK", "frmUVD223WB", "frmUVD223FW"});
}
bool examinationOpen(core::App& app)
{
    return anyLoaded(app, {"frmABIERGA", "frmABIERBK"});
}
bool classesOpen(core::App& app)
{
    return anyLoaded(app, {"frmKLD323", "frmKLD323BK"});
}
bool residenceOpen(core::App& app)
{
    return anyLoaded(app, {"frmKLD323_Sond", "frmKLD323BK_Sond"});
}
bool ageOpen(core::App& app)
{
    return anyLoaded(app, {"frmKLD323_Alter", "frmKLD323BK_Alter"});
}
bool leaversOpen(core::App& app)
{
    return anyLoaded(app, {"frmSCD012A", "frmSCD012BK", "frmSCD012WB"});
}
bool supportGroupsOpen(core::App& app)
{
    return anyLoaded(app, {"frmFördergruppen", "frmFördgrBK", "frmFördgrFW"});
}
bool isOpen(core::App& app, const char* name)
{
    return app.forms.isLoaded(QString::fromUtf8(name));
}

QString residenceFormName(const core::SchoolContext& s)
{
    return s.IsVocationalCollege ? QStringLiteral("frmKLD323BK_Sond") : QStringLiteral("frmKLD323_Sond");
}
QString ageFormName(const core::SchoolContext& s)
{
    return s.IsVocationalCollege ? QStringLiteral("frmKLD323BK_Alter") : QStringLiteral("frmKLD323_Alter");
}

// The open tests accept any variant of a family, while the name passed here is derived from the
// school, so it can belong to a variant that is not loaded. The helpers below therefore accept a
// null window.
SurveyForm* window(core::App& app, const QString& name)
{
    return surveys::common::FindSurveyForm(app.forms, name);
}

// A field of the grid's current row; no value when the window, the grid, a
// current row or the column is missing.
std::optional<QString> currentField(SurveyForm* w, const QString& grid, const QString& field)
{
    if (!w)
        return std::nullopt;
    const plausi::data::SurveyGridReader* g = w->windowReader().grid(grid);
    if (!g)
        return std::nullopt;
    const int row = g->currentRow();
    // Rows count from 1, so 0 or less means that the grid stands on no row.
    if (row < 1)
        return std::nullopt;
    return g->cellText(row, field);
}

// Gives 0 for a missing window or grid, so a caller's single test for a row below 1 covers these
// cases too.
int currentRow(SurveyForm* w, const QString& grid)
{
    const plausi::data::SurveyGridReader* g = w ? w->windowReader().grid(grid) : nullptr;
    return g ? g->currentRow() : 0;
}

// A reader of the current row's fields that gives "" for what cannot be read
// and notes that something could not.
struct FieldReader {
    SurveyForm* w;
    QString grid;
    // Stays set once a field has failed, so one test after joining several fields tells whether
    // the whole key is complete. Use a new reader for each key. A field that is readable but empty
    // does not set it.
    bool failed = false;
    QString operator()(const QString& field)
    {
        const std::optional<QString> v = currentField(w, grid, field);
        if (!v)
            failed = true;
        return v.value_or(QString());
    }
};

// A survey without a registered run is passed over silently, and the caller still goes on to its
// refresh and error window.
void runCheck(core::App& app, SurveyCheck form, CheckRunMode mode)
{
    if (const plausi::SurveyCheckRun& run = plausi::RegisteredSurveyCheckRuns()[form])
        run(app, mode);
}

// The number of the school's rows of a survey table; -1 when it fails.
int schoolCount(core::App& app, const QString& table)
{
    // The criteria text and its bound values belong together and are handed on as a pair.
    const core::BoundCriteria school = core::CurrentSchoolCriteria(app, QStringLiteral("zSNR"));
    return core::DCount(app, QStringLiteral("*"), table, school.criteria, school.values, app.paths.SurveyDbPath);
}

// "count" of "Satz prüfen": at least one row while no entry is refused.
bool countHolds(core::App& app, const QString& table)
{
    // A failed count arrives as -1 and so stops the command just as an empty table does.
    return schoolCount(app, table) >= 1 && !app.forms.GridInputRejected;
}

// The cast gives null when the error window is not loaded or is of another type, and then nothing
// happens.
void rebindErrorWindow(core::App& app)
{
    if (auto* view = dynamic_cast<errors::ErrorWindowView*>(app.forms.find(kErrorWindow)))
        view->Rebind();
}

// Windows without a record grid: a loaded error window keeps the id it shows
// and reads its list again; otherwise it opens on the whole-form id.
void errorWindowStep(core::App& app, core::FormWindows& windows, const QString& id, int beleg)
{
    if (windows.IsFormLoaded(kErrorWindow)) {
        rebindErrorWindow(app);
        return;
    }
    // Set only when the window is about to open; the early return above leaves the state
    // untouched, so a loaded window keeps its id.
    plausi::State(app).CurrentCheckId = id;
    plausi::State(app).CurrentBeleg = beleg;
    windows.ShowFormModal(kErrorWindow);
}

// "show": the error window on the record's key, then the focus back on the grid.
void showFindings(core::App& app, core::FormWindows& windows, const QString& id, int beleg, SurveyForm* w,
                  const QString& grid)
{
    // Unlike errorWindowStep, this moves a loaded error window to the new record as well, which is
    // why the state is written before the rebind.
    plausi::State(app).CurrentCheckId = id;
    plausi::State(app).CurrentBeleg = beleg;
    if (windows.IsFormLoaded(kErrorWindow))
        rebindErrorWindow(app);
    else
        windows.ShowFormModal(kErrorWindow);
    // An empty grid name leaves the focus where it is; the electives and address checks use that.
    if (w && !grid.isEmpty())
        w->focusGrid(grid);
}

// Stores the pending rows of the grids: each one that is being edited, or
// every one when always is set. False when a grid refused its row: the grid
// has shown why, and the command stops there. Checking on would judge the
// stored row, and reading the grid again would throw the edit away.
bool commit(SurveyForm* w, const QStringList& grids, bool always)
{
    // A missing window counts as not stored, so callers that stop on false need no null test of
    // their own.
    if (!w)
        return false;
    bool stored = true;
    for (const QString& g : grids) {
        // commitGrid stands on the left of the && so that it is called even after an earlier
        // refusal. If Grid1 is refused and Grid2 is accepted, Grid2 is still stored and the result
        // is false; with the operands swapped Grid2 would be skipped.
        if (always || w->gridEditing(g))
            stored = w->commitGrid(g) && stored;
    }
    return stored;
}

void refreshKeepingRow(SurveyForm* w, const QString& grid)
{
    if (!w)
        return;
    // The row number is read before the refresh, which can move the current row. It is the
    // position that is kept, not the record.
    const int row = currentRow(w, grid);
    w->refreshGrid(grid);
    if (row > 0)
        w->setGridRow(grid, row);
}

// The common pattern: commit the grids; unless a grid refused its row or
// an entry is refused, run the check and bring the main grid back to its row.
void commitCheckRestore(core::App& app, SurveyForm* w, const QStringList& grids, bool always, SurveyCheck form,
                        const QString& mainGrid = kGrid1)
{
    const bool stored = commit(w, grids, always);
    // The two tests differ: stored tells about the grids committed just now, while
    // GridInputRejected is a flag shared through the app that can be set although no grid was
    // being edited here.
    if (!stored || app.forms.GridInputRejected)
        return;
    runCheck(app, form, CheckRunMode::AllRecords);
    refreshKeepingRow(w, mainGrid);
}

QStringList teacherGrids(const core::SchoolContext& s)
{
    QStringList grids;
    // A Waldorf school gets Grid1 to Grid8, the others Grid1 to Grid7.
    for (int i = 1; i <= (s.IsWaldorfSchool ? 8 : 7); ++i)
        grids.append(u"Grid" + QString::number(i));
    return grids;
}

QStringList classGrids(const core::SchoolContext& s)
{
    return s.IsVocationalCollege ? QStringList{kGrid1, kGrid2, kGrid3}
                                 : QStringList{kGrid1, kGrid2, kGrid3, QStringLiteral("Grid4")};
}

QStringList leaverGrids(const core::SchoolContext& s)
{
    // Grid1 stands alone only for school form "G " that is neither a vocational nor an adult
    // education college. The trailing blank is part of the code compared.
    if (s.IsVocationalCollege || s.IsAdultEducationCollege || s.SchoolForm != u"G ")
        return {kGrid1, kGrid2};
    return {kGrid1};
}

QStringList religionGrids(const core::SchoolContext& s)
{
    return s.IsVocationalCollege ? QStringList{kGrid1, kGrid2, kGrid3} : QStringList{kGrid1, kGrid2};
}

// The religion window's grid that had the focus last.
QString religionActiveGrid(SurveyForm* w)
{
    // A missing window and a window without an active grid both end at Grid1, so the result is
    // never empty.
    const QString active = w ? w->windowReader().activeGrid() : QString();
    return active.isEmpty() ? kGrid1 : active;
}

// Keeps three outcomes apart: no value for a field that could not be read, false for a blank or
// unknown text, true for the listed spellings. " Wahr " is trimmed and lowered to "wahr" and gives
// true; "0" gives false.
std::optional<bool> readFlag(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QString t = text->trimmed().toLower();
    if (t.isEmpty())
        return false;
    // Jet stores True as -1, hence the first spelling; the others cover numbers and words in
    // English and German.
    return t == u"-1" || t == u"1" || t == u"true" || t == u"wahr" || t == u"ja";
}

// The key fields of the leavers grid's current row; a flag that cannot be
// read counts as set.
surveys::scd012::LeaverTrackFields leaverFields(SurveyForm* w)
{
    // An unreadable text field becomes "" without any note of the failure, unlike with
    // FieldReader, so callers must test for a current row themselves.
    auto f = [w](const char* name) { return currentField(w, kGrid1, QString::fromLatin1(name)).value_or(QString()); };
    surveys::scd012::LeaverTrackFields k;
    k.JG = f("V51JG");
    k.SFZ = f("V51SFZ");
    k.FKNEU = f("V51FKNEU");
    k.SGL = f("V51SGL");
    k.FSP = f("V51FSP");
    k.FSP2 = f("V51FSP2");
    // The fallback applies only to a field without a value. An empty cell has already become false
    // in readFlag and stays false.
    k.SBH = readFlag(currentField(w, kGrid1, QStringLiteral("V51SBH"))).value_or(true);
    return k;
}

// A null window, or one that does not implement the hooks, is passed over, and the colour is then
// not worked out at all.
void colourMigrationButton(core::App& app, SurveyForm* w)
{
    // The control-sum button, not the whole-form one, tells whether the
    // control number agrees.
    if (auto* hooks = dynamic_cast<surveys::small::migration::MigrationWindowHooks*>(w))
        hooks->paintControlSumButton(MigrationButtonColour(app));
}

}  // namespace

// The callback is asked for three fields. Callers that need to know whether one could not be read
// pass their reader by reference and test it afterwards.
QString ReligionRowKey(const core::SchoolContext& s, const std::function<QString(const QString&)>& field)
{
    // The key the check run stores the row's findings under, whatever grid
    // of the three has the focus: a key built another way finds none.
    return surveys::scd011::ReligionRowKey(s, field(QStringLiteral("S42SL")), field(QStringLiteral("S42FSP")),
                                           field(QStringLiteral("S42SGL")));
}

quint32 MigrationButtonColour(core::App& app)
{
    return surveys::small::migration::ControlSumButtonColour(app);
}

QString ClassFormName(const core::SchoolContext& s)
{
    return s.IsVocationalCollege ? QStringLiteral("frmKLD323BK") : QStringLiteral("frmKLD323");
}

QString ExaminationFormName(const core::SchoolContext& s)
{
    // Decided by the school form's code and not by IsVocationalCollege, which ClassFormName uses.
    // The open check and the record check test the same two codes, so the three must change
    // together.
    return isAny(s.SchoolForm, {"BK", "SB"}) ? QStringLiteral("frmABIERBK") : QStringLiteral("frmABIERGA");
}

QString LeaverFormName(const core::SchoolContext& s)
{
    return surveys::scd012::LeaverFormName(surveys::scd012::LeaverVariantOf(s));
}

QString SupportGroupFormName(const core::SchoolContext& s)
{
    // The codes are tested before the Waldorf flag, so BK and SB win whatever the flag says.
    if (isAny(s.SchoolForm, {"BK", "SB"}))
        return QStringLiteral("frmFördgrBK");
    if (s.IsWaldorfSchool)
        return QStringLiteral("frmFördgrFW");
    return QStringLiteral("frmFördergruppen");
}

// Only the first open window in the chain is checked: with frmMigration and frmInternat both
// loaded, the command handles frmMigration alone. With none of the windows open it does no more
// than clear the cancel flag.
void CheckSelectedBeleg(core::App& app, core::FormWindows& windows)
{
    const core::SchoolContext& s = app.school;
    // Cleared before any check starts, as the runs test it before each record and a cancel left
    // from an earlier run would end this one at once.
    app.UserCancelled = false;

    if (examinationOpen(app)) {
        const bool vocational = isAny(s.SchoolForm, {"BK", "SB"});
        // Other school forms leave the whole command here: nothing is stored, and the branches
        // below are not tried.
        if (!vocational && !isAny(s.SchoolForm, {"GY", "GE", "SG", "WB", "FW"}))
            return;
        SurveyForm* w = window(app, ExaminationFormName(s));
        commitCheckRestore(app, w, {kGrid1}, false, SurveyCheck::Abitur);
    } else if (isOpen(app, "frmMigration")) {
        SurveyForm* w = window(app, QStringLiteral("frmMigration"));
        commitCheckRestore(app, w, {kGrid1}, false, SurveyCheck::Migration);
        // Painted after the check, so that the colour is worked out from the state the check left.
        // It is also painted when commitCheckRestore stopped early.
        colourMigrationButton(app, w);
    } else if (teachersOpen(app)) {
        SurveyForm* w = window(app, QStringLiteral("frmLID123"));
        commitCheckRestore(app, w, teacherGrids(s), false, SurveyCheck::Teacher);
    } else if (teachingOpen(app)) {
        SurveyForm* w = window(app, core::TeachingFormName(s));
        commitCheckRestore(app, w, {kGrid1}, false, SurveyCheck::Teaching);
    } else if (isOpen(app, "frmWahlpflicht")) {
        SurveyForm* w = window(app, QStringLiteral("frmWahlpflicht"));
        commitCheckRestore(app, w, {kGrid1}, false, SurveyCheck::Electives);
    } else if (classesOpen(app)) {
        SurveyForm* w = window(app, ClassFormName(s));
        // Passing true commits every class grid, even one that is not being edited; the teacher
        // and teaching branches commit edited grids only.
        commitCheckRestore(app, w, classGrids(s), true, SurveyCheck::Class);
        // The totals button follows the stored findings, checked or not; a
        // colour that cannot follow them is told.
        core::ShowReadFailureOf(app, surveys::kld::MarkTotalsButton(app));
    } else if (residenceOpen(app)) {
        commitCheckRestore(app, window(app, residenceFormName(s)), {kGrid1, kGrid2}, true,
                                 SurveyCheck::Residence);
    } else if (ageOpen(app)) {
        commitCheckRestore(app, window(app, ageFormName(s)), {kGrid1, kGrid2}, true, SurveyCheck::AgeStructure);
    } else if (isOpen(app, "frmKLD323BK_AUSB")) {
        commitCheckRestore(app, window(app, QStringLiteral("frmKLD323BK_AUSB")), {kGrid1, kGrid2, kGrid3}, true,
                                 SurveyCheck::TrainingPlace);
    } else if (isOpen(app, "frmKLD323_Eingang")) {
        commitCheckRestore(app, window(app, QStringLiteral("frmKLD323_Eingang")), {kGrid1}, true,
                                 SurveyCheck::SchoolEntryAge);
    } else if (isOpen(app, "frmSCD011_1")) {
        SurveyForm* w = window(app, QStringLiteral("frmSCD011_1"));
        const QStringList grids = religionGrids(s);
        // Both steps show their own failure; the check does not run on rows
        // that do not follow the classes, and a failure is shown once.
        bool summed = true;
        if (commit(w, grids, true) && !app.forms.GridInputRejected) {
            // The && keeps the pupil sums from being made when the comparison with the classes has
            // failed.
            summed = surveys::scd011::CheckSCD011AgainstClasses(app).ok()
                     && surveys::scd011::SumPupilsForSCD011(app).ok();
            if (summed)
                runCheck(app, SurveyCheck::SchoolData, CheckRunMode::AllRecords);
        }
        if (w) {
            for (const QString& g : grids)
                w->refreshGrid(g);
            // The focus leaves the active grid and comes back, so that it really changes. From
            // Grid1 it goes to Grid2 and back; from Grid3 it goes to Grid1 and then to Grid3. A
            // grid of another name ends at Grid1.
            const QString active = religionActiveGrid(w);
            w->focusGrid(active == kGrid1 ? kGrid2 : kGrid1);
            w->focusGrid(active == kGrid2 || active == kGrid3 ? active : kGrid1);
        }
        // After a successful check the sums are made once more. summed is also still true when the
        // commit was refused and no sum has run yet, so they are made in that case too; after a
        // failure above they are not tried again.
        if (summed && !surveys::scd011::SumPupilsForSCD011(app).ok())
            return;
    } else if (isOpen(app, "frmSCD011_3")) {
        SurveyForm* w = window(app, QStringLiteral("frmSCD011_3"));
        // The whole window is stored, not a named grid. A refusal ends the command, but a missing
        // window does not: the check then runs on the stored rows.
        if (w && !w->commitGrids())
            return;
        runCheck(app, SurveyCheck::Deferral, CheckRunMode::AllRecords);
        errorWindowStep(app, windows, QStringLiteral("Zurückstellungen"), 9);
        if (w)
            w->refreshWindow();
    } else if (isOpen(app, "frmSCD011_5")) {
        if (SurveyForm* w = window(app, QStringLiteral("frmSCD011_5")); w && !w->commitGrids())
            return;
        runCheck(app, SurveyCheck::CareGroup, CheckRunMode::AllRecords);
        // A whole-school finding of the care groups is shown elsewhere.
        const int whole = core::DCount(app, QStringLiteral("*"), QStringLiteral("PlausiTabelle"),
                                       QStringLiteral("zSNR = ? And Id = 'Schule8-1-Gesamtfehler'"),
                                       QVariantList{s.CurrentSchoolNumber}, app.paths.AdminDbPath);
        // Only an exact 0 opens the window: a failed count is -1 and keeps it closed, as a
        // whole-school finding does.
        if (whole == 0)
            errorWindowStep(app, windows, QStringLiteral("Betreuung"), 9);
    } else if (isOpen(app, "frmSCD011_7")) {
        SurveyForm* w = window(app, QStringLiteral("frmSCD011_7"));
        if (w) {
            w->focusGrid(kJahrgang);
            if (w->gridEditing(kJahrgang)) {
                if (!w->commitGrid(kJahrgang))
                    return;
                w->refreshGrid(kJahrgang);
            }
        }
        // For a school form outside this list the edit above has been stored and the grid is still
        // read again below, but no check runs.
        if (isAny(s.SchoolForm, {"H ", "V ", "R ", "S ", "SR", "SG", "SK", "GE", "GM", "FW", "GY"}))
            runCheck(app, SurveyCheck::PracticeCourse, CheckRunMode::AllRecords);
        refreshKeepingRow(w, kJahrgang);
    } else if (leaversOpen(app)) {
        commitCheckRestore(app, window(app, LeaverFormName(s)), leaverGrids(s), false, SurveyCheck::Leaver);
    } else if (isOpen(app, "frmInternat")) {
        SurveyForm* w = window(app, QStringLiteral("frmInternat"));
        if (w && !w->commitGrids())
            return;
        runCheck(app, SurveyCheck::Boarding, CheckRunMode::AllRecords);
        // Findings of this window have no row key: they are shown under a fixed word and number.
        // The window is read again only after the error window step.
        errorWindowStep(app, windows, QStringLiteral("Internat"), 17);
        if (w)
            w->refreshWindow();
    } else if (isOpen(app, "frmX99SPRACHE")) {
        SurveyForm* w = window(app, QStringLiteral("frmX99SPRACHE"));
        if (w && !w->commitGrids())
            return;
        runCheck(app, SurveyCheck::LanguageAssessment, CheckRunMode::AllRecords);
        errorWindowStep(app, windows, QStringLiteral("Sprache"), 18);
        if (w)
            w->refreshWindow();
    } else if (isOpen(app, "frmDependancen")) {
        SurveyForm* w = window(app, QStringLiteral("frmDependancen"));
        // Noted before the commit, which can end the edit; asked afterwards, the grid could
        // already say that nothing is being edited.
        const bool editing = w && w->gridEditing(kGrid1);
        const bool stored = commit(w, {kGrid1}, false);
        if (editing && w)
            w->refreshGrid(kGrid1);
        if (stored && !app.forms.GridInputRejected) {
            runCheck(app, SurveyCheck::Address, CheckRunMode::AllRecords);
            refreshKeepingRow(w, kGrid1);
        }
    } else if (supportGroupsOpen(app)) {
        SurveyForm* w = window(app, SupportGroupFormName(s));
        if (w && !w->commitGrids())
            return;
        runCheck(app, SurveyCheck::GermanSupport, CheckRunMode::AllRecords);
        errorWindowStep(app, windows, QStringLiteral("Fördergruppen"), 24);
        if (w)
            w->refreshWindow();
    }
}

// "Satz prüfen" of each kind of survey window: the pending row stored, the
// check run on it, and its findings shown.
namespace {

// Treats an unreadable field like an empty one. Blanks are not trimmed, so " " counts as filled.
bool empty(const std::optional<QString>& v)
{
    return !v || v->isEmpty();
}

void checkExaminationRecord(core::App& app, core::FormWindows& windows)
{
    const core::SchoolContext& s = app.school;
    const bool vocational = isAny(s.SchoolForm, {"BK", "SB"});
    SurveyForm* w = window(app, ExaminationFormName(s));
    // The field that must be filled before a row counts as a record depends on the school form: BK
    // and SB need X93SGL, WB needs X93BKZ, the rest X93GEB. GY, for instance, is neither of the
    // first two and so tests X93GEB.
    const QString must = vocational ? QStringLiteral("X93SGL")
                                    : (s.SchoolForm == u"WB" ? QStringLiteral("X93BKZ") : QStringLiteral("X93GEB"));
    // This also stops for a missing window, since currentField then has no value; the direct use
    // of w below relies on it.
    if (empty(currentField(w, kGrid1, must)))
        return;
    if (!commit(w, {kGrid1}, false))
        return;
    // Tested after the commit, so for another school form the pending row is stored although no
    // check runs on it.
    if (!isAny(s.SchoolForm, {"GY", "GE", "SG", "SB", "BK", "WB", "FW"}) ||
        !countHolds(app, QStringLiteral("Satz93")))
        return;
    runCheck(app, SurveyCheck::Abitur, CheckRunMode::CurrentRecord);
    w->refreshGrid(kGrid1);
    const std::optional<QString> key = currentField(w, kGrid1, QStringLiteral("X93SLN"));
    if (empty(key))
        return;
    showFindings(app, windows, *key, 12, w, kGrid1);
}

void checkMigrationRecord(core::App& app, core::FormWindows& windows)
{
    const core::SchoolContext& s = app.school;
    SurveyForm* w = window(app, QStringLiteral("frmMigration"));
    if (!w || !commit(w, {kGrid1}, false))
        return;
    // At these two kinds of school the pending row is stored, but it is neither checked nor shown
    // in the error window.
    if (s.IsWaldorfSchool || s.IsAdultEducationCollege)
        return;
    runCheck(app, SurveyCheck::Migration, CheckRunMode::CurrentRecord);
    w->refreshGrid(kGrid1);
    const std::optional<QString> key = currentField(w, kGrid1, QStringLiteral("X98KLAKX"));
    if (empty(key))
        return;
    showFindings(app, windows, *key, 19, w, kGrid1);
}

void checkTeacherRecord(core::App& app, core::FormWindows& windows)
{
    const core::SchoolContext& s = app.school;
    SurveyForm* w = window(app, QStringLiteral("frmLID123"));
    if (empty(currentField(w, kGrid1, QStringLiteral("L61LEHK"))))
        return;
    if (!commit(w, teacherGrids(s), false) || app.forms.GridInputRejected)
        return;
    runCheck(app, SurveyCheck::Teacher, CheckRunMode::CurrentRecord);
    w->refreshGrid(kGrid1);
    // Read a second time, because commit and refresh can have changed the current row; the
    // findings are looked up by the key the grid shows now.
    const std::optional<QString> key = currentField(w, kGrid1, QStringLiteral("L61LEHK"));
    if (empty(key))
        return;
    showFindings(app, windows, *key, 6, w, kGrid1);
}

void checkTeachingLine(core::App& app, core::FormWindows& windows)
{
    const core::SchoolContext& s = app.school;
    SurveyForm* w = window(app, core::TeachingFormName(s));
    if (!w)
        return;
    if (w->gridEditing(kGrid1)) {
        // The key field is tested only after a commit. A row that is not being edited skips this
        // block and goes straight to the count.
        if (!w->commitGrid(kGrid1) || empty(currentField(w, kGrid1, QStringLiteral("U71UENR"))))
            return;
    }
    if (!countHolds(app, QStringLiteral("Satz71")))
        return;
    runCheck(app, SurveyCheck::Teaching, CheckRunMode::CurrentRecord);
    w->refreshGrid(kGrid1);
    FieldReader f{w, kGrid1};
    // The two fields are joined without a separator: U71UENR "12" and U71SATZID "345" give
    // "12345". ShowErrorsOfCurrentRecord joins the same fields in the same order and must stay in
    // step.
    const QString key = f(QStringLiteral("U71UENR")) + f(QStringLiteral("U71SATZID"));
    if (f.failed)
        return;
    showFindings(app, windows, key, 7, w, kGrid1);
}

void checkElectivesRecord(core::App& app, core::FormWindows& windows)
{
    SurveyForm* w = window(app, QStringLiteral("frmWahlpflicht"));
    if (!w || !commit(w, {kGrid1}, false) || !countHolds(app, QStringLiteral("Satz72")))
        return;
    runCheck(app, SurveyCheck::Electives, CheckRunMode::CurrentRecord);
    w->refreshGrid(kGrid1);
    const std::optional<QString> key = currentField(w, kGrid1, QStringLiteral("U72WPUAB"));
    // Only an unreadable field stops here; an empty text is still taken as a key, unlike in the
    // checks that use empty().
    if (!key)
        return;
    showFindings(app, windows, *key, 25, w, QString());
}

void checkClassRecord(core::App& app, core::FormWindows& windows)
{
    const core::SchoolContext& s = app.school;
    // The class window and its two sheets share the class key.
    const bool classes = classesOpen(app);
    // The class window wins over its sheets when several are loaded, and the age sheet is what
    // remains. That relies on the caller having found at least one of the three open.
    const bool residence = !classes && residenceOpen(app);
    const QString form = classes ? ClassFormName(s) : residence ? residenceFormName(s) : ageFormName(s);
    SurveyForm* w = window(app, form);
    FieldReader before{w, kGrid1};
    // std::ref matters: a std::function would otherwise hold a copy of the reader, failed would be
    // set on that copy, and the test below would always see false.
    const QString keyBefore = surveys::kld::ClassRecordKey(s.IsVocationalCollege, std::ref(before));
    if (before.failed || keyBefore.isEmpty())
        return;
    if (classes) {
        // The class window stores its edited grids and needs a row in Satz81; the sheets store
        // Grid2 only and skip the count.
        if (!commit(w, classGrids(s), false) || !countHolds(app, QStringLiteral("Satz81")))
            return;
    } else if (!commit(w, {kGrid2}, false) || app.forms.GridInputRejected) {
        return;
    }
    runCheck(app, classes ? SurveyCheck::Class : residence ? SurveyCheck::Residence : SurveyCheck::AgeStructure,
             CheckRunMode::CurrentRecord);
    w->refreshGrid(kGrid1);
    // A new reader, as failed is never reset, and a new key, as the stored row can differ from the
    // one read before the commit.
    FieldReader after{w, kGrid1};
    const QString key = surveys::kld::ClassRecordKey(s.IsVocationalCollege, std::ref(after));
    if (after.failed)
        return;
    // The number goes with the window: 8 for classes, 16 for the residence sheet, 20 for the age
    // sheet. ShowErrorsOfCurrentRecord uses the same three.
    showFindings(app, windows, key, classes ? 8 : residence ? 16 : 20, w, kGrid1);
}

void checkTrainingPlaceRecord(core::App& app, core::FormWindows& windows)
{
    SurveyForm* w = window(app, QStringLiteral("frmKLD323BK_AUSB"));
    FieldReader before{w, kGrid1};
    // The key has to be built before failed is tested, since building it is what sets the flag;
    // the order of the two operands is therefore fixed.
    if (surveys::kld::ClassRecordKey(true, std::ref(before)).isEmpty() || before.failed)
        return;
    if (!commit(w, {kGrid2, kGrid3}, false) || app.forms.GridInputRejected)
        return;
    runCheck(app, SurveyCheck::TrainingPlace, CheckRunMode::CurrentRecord);
    w->refreshGrid(kGrid1);
    FieldReader after{w, kGrid1};
    const QString key = surveys::kld::ClassRecordKey(true, std::ref(after));
    if (!after.failed)
        showFindings(app, windows, key, 15, w, kGrid1);
}

void checkSchoolEntryRecord(core::App& app, core::FormWindows& windows)
{
    SurveyForm* w = window(app, QStringLiteral("frmKLD323_Eingang"));
    FieldReader before{w, kGrid1};
    // Month and year are joined as plain text, so "3" and "2015" give "32015". The key is empty
    // only when both fields are, and such a row is not checked.
    const QString keyBefore = before(QStringLiteral("X91Monat")) + before(QStringLiteral("X91Jahr"));
    if (before.failed || keyBefore.isEmpty())
        return;
    if (!commit(w, {kGrid1}, false) || app.forms.GridInputRejected)
        return;
    runCheck(app, SurveyCheck::SchoolEntryAge, CheckRunMode::CurrentRecord);
    w->refreshGrid(kGrid1);
    FieldReader after{w, kGrid1};
    const QString key = after(QStringLiteral("X91Monat")) + after(QStringLiteral("X91Jahr"));
    if (!after.failed)
        showFindings(app, windows, key, 21, w, kGrid1);
}

void checkReligionRecord(core::App& app, core::FormWindows& windows)
{
    const core::SchoolContext& s = app.school;
    SurveyForm* w = window(app, QStringLiteral("frmSCD011_1"));
    if (!w)
        return;
    const QStringList grids = religionGrids(s);
    // All the religion grids are committed, edited or not, before the count is taken.
    if (!commit(w, grids, true) || !countHolds(app, QStringLiteral("Satz42")))
        return;
    runCheck(app, SurveyCheck::SchoolData, CheckRunMode::CurrentRecord);
    for (const QString& g : grids)
        w->refreshGrid(g);
    const QString active = religionActiveGrid(w);
    // Each grid has a current row of its own, so the key is read from the grid that had the focus
    // and the focus returns to that grid afterwards.
    FieldReader f{w, active};
    const QString rowKey = ReligionRowKey(s, std::ref(f));
    if (f.failed)
        return;
    // Number 9 is shared with the deferrals, care groups and practice courses; the word in front
    // of the row key keeps these findings apart.
    showFindings(app, windows, u"Religion " + rowKey, 9, w, active);
}

void checkLeaverTrack(core::App& app, core::FormWindows& windows)
{
    const core::SchoolContext& s = app.school;
    SurveyForm* w = window(app, LeaverFormName(s));
    if (!w)
        return;
    // The result is only tested further down, so that the school form test and the reset of the
    // refusal flag come first.
    const bool stored = commit(w, leaverGrids(s), false);
    if (s.SchoolForm.trimmed() == u"G")
        return;
    if (schoolCount(app, QStringLiteral("Satz51")) < 1 || app.forms.GridInputRejected) {
        // The refusal is used up here: the flag is cleared so that it does not also stop the next
        // command.
        app.forms.GridInputRejected = false;
        return;
    }
    if (!stored)
        return;
    runCheck(app, SurveyCheck::Leaver, CheckRunMode::CurrentRecord);
    w->refreshGrid(kGrid1);
    // leaverFields does not report a failed read, so the missing row has to be caught here;
    // otherwise a key would be built from empty fields.
    if (currentRow(w, kGrid1) < 1)
        return;
    showFindings(app, windows, surveys::scd012::LeaverTrackKey(s, leaverFields(w)), 11, w, kGrid1);
}

void checkDeferrals(core::App& app, core::FormWindows& windows)
{
    runCheck(app, SurveyCheck::Deferral, CheckRunMode::CurrentRecord);
    errorWindowStep(app, windows, QStringLiteral("Zurückstellungen"), 9);
}

void checkPracticeCourse(core::App& app, core::FormWindows& windows)
{
    if (schoolCount(app, QStringLiteral("Satz49")) < 1)
        return;
    SurveyForm* w = window(app, QStringLiteral("frmSCD011_7"));
    if (w && w->gridEditing(kJahrgang)) {
        if (!w->commitGrid(kJahrgang))
            return;
        w->refreshGrid(kJahrgang);
    }
    runCheck(app, SurveyCheck::PracticeCourse, CheckRunMode::CurrentRecord);
    refreshKeepingRow(w, kJahrgang);
    // A loaded error window keeps the key it shows and only reads its list again; a new key is
    // built only when the window has to be opened.
    if (windows.IsFormLoaded(kErrorWindow)) {
        rebindErrorWindow(app);
        return;
    }
    FieldReader f{w, kJahrgang};
    // Each part is trimmed before joining: "7 ", "A" and "09" give "Praxiskurse KAoA 7A09".
    const QString key = u"Praxiskurse KAoA " + f(QStringLiteral("S49SatzID")).trimmed() +
                        f(QStringLiteral("S49ART")).trimmed() + f(QStringLiteral("S49JG")).trimmed();
    showFindings(app, windows, key, 9, nullptr, QString());
}

void checkBoardingRecord(core::App& app, core::FormWindows& windows)
{
    if (SurveyForm* w = window(app, QStringLiteral("frmInternat")))
        w->refreshWindow();
    runCheck(app, SurveyCheck::Boarding, CheckRunMode::CurrentRecord);
    // The same word and number as in CheckSelectedBeleg, so both commands open the error window on
    // the same findings.
    errorWindowStep(app, windows, QStringLiteral("Internat"), 17);
}

void checkLanguageRecord(core::App& app, core::FormWindows& windows)
{
    if (SurveyForm* w = window(app, QStringLiteral("frmX99SPRACHE")))
        w->refreshWindow();
    runCheck(app, SurveyCheck::LanguageAssessment, CheckRunMode::CurrentRecord);
    errorWindowStep(app, windows, QStringLiteral("Sprache"), 18);
}

void checkAddressRecord(core::App& app, core::FormWindows& windows)
{
    SurveyForm* w = window(app, QStringLiteral("frmDependancen"));
    if (!w)
        return;
    if (w->gridEditing(kGrid1)) {
        if (!w->commitGrid(kGrid1))
            return;
        w->refreshGrid(kGrid1);
    }
    if (!countHolds(app, QStringLiteral("Satz02")))
        return;
    runCheck(app, SurveyCheck::Address, CheckRunMode::CurrentRecord);
    refreshKeepingRow(w, kGrid1);
    // As with the practice courses, a loaded error window stays on its key, and the state is
    // written only when the window has to be opened.
    if (windows.IsFormLoaded(kErrorWindow)) {
        rebindErrorWindow(app);
        return;
    }
    const std::optional<QString> key = currentField(w, kGrid1, QStringLiteral("B02Merkmal"));
    if (!key)
        return;
    showFindings(app, windows, *key, 22, w, QString());
}

}  // namespace

// The first open window wins here too, but the leavers are tested before the frmSCD011_3 and
// frmSCD011_7 windows, while CheckSelectedBeleg tests them after. A window without a branch, such
// as frmSCD011_5, leaves the command without effect.
void CheckSelectedRecord(core::App& app, core::FormWindows& windows)
{
    if (examinationOpen(app)) {
        checkExaminationRecord(app, windows);
    } else if (isOpen(app, "frmMigration")) {
        checkMigrationRecord(app, windows);
    } else if (teachersOpen(app)) {
        checkTeacherRecord(app, windows);
    } else if (teachingOpen(app)) {
        checkTeachingLine(app, windows);
    } else if (isOpen(app, "frmWahlpflicht")) {
        checkElectivesRecord(app, windows);
    } else if (classesOpen(app) || residenceOpen(app) || ageOpen(app)) {
        checkClassRecord(app, windows);
    } else if (isOpen(app, "frmKLD323BK_AUSB")) {
        checkTrainingPlaceRecord(app, windows);
    } else if (isOpen(app, "frmKLD323_Eingang")) {
        checkSchoolEntryRecord(app, windows);
    } else if (isOpen(app, "frmSCD011_1")) {
        checkReligionRecord(app, windows);
    } else if (leaversOpen(app)) {
        checkLeaverTrack(app, windows);
    } else if (isOpen(app, "frmSCD011_3")) {
        checkDeferrals(app, windows);
    } else if (isOpen(app, "frmSCD011_7")) {
        checkPracticeCourse(app, windows);
    } else if (isOpen(app, "frmInternat")) {
        checkBoardingRecord(app, windows);
    } else if (isOpen(app, "frmX99SPRACHE")) {
        checkLanguageRecord(app, windows);
    } else if (isOpen(app, "frmDependancen")) {
        checkAddressRecord(app, windows);
    }
}

// Neither stores an edit nor runs a check: it only finds the id and number of the current record
// and opens the error window on them. The teachers are tested before the examinations here, the
// other way round than in the two check commands.
void ShowErrorsOfCurrentRecord(core::App& app, core::FormWindows& windows)
{
    const core::SchoolContext& s = app.school;
    QString id;
    int beleg = 0;
    // Joins the fields of Grid1's current row in the order listed, so that order is part of the
    // key. ok turns false as soon as one field cannot be read, which includes a missing window or
    // row.
    auto fromGrid = [&app](const QString& form, std::initializer_list<const char*> fields, bool& ok) {
        FieldReader f{window(app, form), kGrid1};
        QString key;
        for (const char* field : fields)
            key += f(QString::fromLatin1(field));
        ok = !f.failed;
        return key;
    };
    bool ok = true;
    if (teachersOpen(app)) {
        id = fromGrid(QStringLiteral("frmLID123"), {"L61LEHK"}, ok), beleg = 6;
    } else if (examinationOpen(app)) {
        id = fromGrid(ExaminationFormName(s), {"X93SLN"}, ok), beleg = 12;
    } else if (isOpen(app, "frmSCD011_2")) {
        id = QStringLiteral("Zu/Abgänge"), beleg = 9;
    } else if (isOpen(app, "frmSCD011_3")) {
        id = QStringLiteral("Zurückstellungen"), beleg = 9;
    } else if (isOpen(app, "frmSCD011_5")) {
        id = QStringLiteral("Betreuung"), beleg = 9;
    } else if (isOpen(app, "frmSCD011_6")) {
        id = QStringLiteral("offene GTS"), beleg = 9;
    } else if (isOpen(app, "frmSCD011_7")) {
        id = QStringLiteral("Praxiskurse KAoA"), beleg = 9;
    } else if (isOpen(app, "frmInternat")) {
        id = QStringLiteral("Internat"), beleg = 17;
    } else if (isOpen(app, "frmX99SPRACHE")) {
        id = QStringLiteral("Sprache"), beleg = 18;
    } else if (isOpen(app, "frmFakir")) {
        id = QStringLiteral("Fakir"), beleg = 13;
    } else if (leaversOpen(app)) {
        SurveyForm* w = window(app, LeaverFormName(s));
        // The row is tested on its own because leaverFields hides failed reads; the id built below
        // is dropped at the end when no row is current.
        ok = currentRow(w, kGrid1) >= 1;
        // The same key as "Satz prüfen" and the check run: a college numbered
        // 8xxxxx is looked up by its 1xxxxx number.
        id = surveys::scd012::LeaverTrackKey(s, leaverFields(w)), beleg = 11;
    } else if (teachingOpen(app)) {
        id = fromGrid(core::TeachingFormName(s), {"U71UENR", "U71SATZID"}, ok), beleg = 7;
    } else if (classesOpen(app) || residenceOpen(app) || ageOpen(app)) {
        const bool classes = classesOpen(app);
        const bool residence = !classes && residenceOpen(app);
        FieldReader f{window(app, classes ? ClassFormName(s) : residence ? residenceFormName(s) : ageFormName(s)),
                      kGrid1};
        id = surveys::kld::ClassRecordKey(s.IsVocationalCollege, std::ref(f));
        ok = !f.failed;
        beleg = classes ? 8 : residence ? 16 : 20;
    } else if (isOpen(app, "frmKLD323BK_AUSB")) {
        id = fromGrid(QStringLiteral("frmKLD323BK_AUSB"), {"K81XYKL", "K81TK"}, ok), beleg = 15;
    } else if (isOpen(app, "frmKLD323_Eingang")) {
        id = fromGrid(QStringLiteral("frmKLD323_Eingang"), {"X91Monat", "X91Jahr"}, ok), beleg = 21;
    } else if (isOpen(app, "frmMigration")) {
        id = fromGrid(QStringLiteral("frmMigration"), {"X98KLAKX"}, ok), beleg = 19;
    } else if (isOpen(app, "frmDependancen")) {
        id = fromGrid(QStringLiteral("frmDependancen"), {"B02Merkmal"}, ok), beleg = 22;
    } else if (isOpen(app, "frmWahlpflicht")) {
        id = fromGrid(QStringLiteral("frmWahlpflicht"), {"U72WPUAB"}, ok), beleg = 25;
    } else {
        return;
    }
    // The branches with a fixed word leave ok true. When a key could not be read, the command ends
    // before the shared state is touched, so the previous id and number remain.
    if (!ok)
        return;
    plausi::State(app).CurrentCheckId = id;
    plausi::State(app).CurrentBeleg = beleg;
    windows.ShowFormModal(kErrorWindow);
}

}  // namespace shell

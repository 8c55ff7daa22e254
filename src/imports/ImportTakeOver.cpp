/*
 * Turns the staged rows of an import into the school's records and brings the open windows up to
 * date afterwards. A route table, searched by import kind, source and school, gives an ordered
 * list of steps, and TakeOverImportedRows runs the service function of each step through one
 * ImportChain. Around that run it sets and removes a mark, counts the school's rows in the
 * replaced tables and works through a table of window refreshes. The order matters: staged pupils
 * are tested before the mark is set, and the old rows are counted before a builder runs.
 */
#include "imports/ImportTakeOver.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/forms/FormWindows.h"
#include "core/StatusLine.h"
#include "core/housekeeping/ClassKeys.h"
#include "core/SpecialSchools.h"
#include "core/housekeeping/DataRepairs.h"
#include "imports/AbiturImport.h"
#include "imports/PupilImportMark.h"
#include "imports/ClassBuilder.h"
#include "imports/ImportChain.h"
#include "imports/ImportContext.h"
#include "imports/ImportTable.h"
#include "imports/LeaverBuilders.h"
#include "imports/PupilValueRules.h"
#include "imports/ReligionImport.h"
#include "imports/StagingLoaders.h"
#include "imports/TeachingUnitBuilder.h"
#include "maintenance/CatalogueMigrations.h"
#include "maintenance/CodeRemapping.h"
#include "maintenance/DataFollowUpSteps.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "surveys/common/SurveyForm.h"
#include "surveys/common/SurveyFormRefresh.h"
#include "surveys/kld/ClassNumbering.h"
#include "surveys/lid/TeacherHours.h"
#include "surveys/scd011/ReligionRows.h"
#include "surveys/scd012/LeaverTracks.h"

#include <tuple>

namespace imports {

using platform::ui::Icon;

namespace {

// Builds a string list from UTF-16 literals. Besides window names it also serves for school form
// codes and grid names.
QStringList Forms(std::initializer_list<const char16_t*> names)
{
    QStringList out;
    for (const char16_t* n : names)
        out.append(QString::fromUtf16(n));
    return out;
}

// Any gives true for vocational and adult education schools as well, so it does not mean "none of
// the others". The order of the routes has to make that distinction.
bool Matches(TakeOverSchool kind, const core::SchoolContext& school)
{
    switch (kind) {
    case TakeOverSchool::Vocational:
        return school.IsVocationalCollege;
    case TakeOverSchool::AdultEducation:
        return school.IsAdultEducationCollege;
    case TakeOverSchool::Any:
        break;
    }
    return true;
}

}  // namespace

QString TakeOverStepName(TakeOverStep step)
{
    // The switch has no default, so a value outside the enumerators falls through to the empty
    // string at the end. A new step needs its name here and its function in the switch of
    // TakeOverImportedRows.
    switch (step) {
    case TakeOverStep::BuildClassesFromPupils: return QStringLiteral("BuildClassesFromPupils");
    case TakeOverStep::BuildClassesFromPupilsVocational: return QStringLiteral("BuildClassesFromPupilsVocational");
    case TakeOverStep::GenerateRunningNumbers: return QStringLiteral("GenerateRunningNumbers");
    case TakeOverStep::ApplyVocationalClassMapping: return QStringLiteral("ApplyVocationalClassMapping");
    case TakeOverStep::NormaliseClassCodes: return QStringLiteral("NormaliseClassCodes");
    case TakeOverStep::NormaliseUpperSchoolClasses: return QStringLiteral("NormaliseUpperSchoolClasses");
    case TakeOverStep::ImportSCD011FromPupils: return QStringLiteral("ImportSCD011FromPupils");
    case TakeOverStep::BuildSCD012FromPupils: return QStringLiteral("BuildSCD012FromPupils");
    case TakeOverStep::BuildSCD012FromPupilsVocational: return QStringLiteral("BuildSCD012FromPupilsVocational");
    case TakeOverStep::BuildSCD012FromPupilsAdultEducation:
        return QStringLiteral("BuildSCD012FromPupilsAdultEducation");
    case TakeOverStep::BuildUVDFromUVDFile: return QStringLiteral("BuildUVDFromUVDFile");
    case TakeOverStep::BuildUVDFromUVDFileVocational: return QStringLiteral("BuildUVDFromUVDFileVocational");
    case TakeOverStep::UpdateTeacherWeeklyHours: return QStringLiteral("UpdateTeacherWeeklyHours");
    case TakeOverStep::BuildAbiturRecordsFromImport: return QStringLiteral("BuildAbiturRecordsFromImport");
    case TakeOverStep::GY8GY9setzen: return QStringLiteral("GY8GY9setzen");
    case TakeOverStep::BuildAddressRecordsFromImport: return QStringLiteral("BuildAddressRecordsFromImport");
    case TakeOverStep::ShowRecordCheckByAddresses: return QStringLiteral("ShowRecordCheckByAddresses");
    }
    return {};
}

const std::vector<TakeOverRoute>& TakeOverRoutes()
{
    using S = TakeOverStep;
    using K = TakeOverSchool;
    // These are school form codes, compared in full with SchoolForm. The trailing blank in "G ",
    // "V " and "S " is part of the code: without it the step would be dropped for such a school.
    const QStringList entryPhase = Forms({u"G ", u"V ", u"PS", u"S ", u"FW"});
    const QStringList upperSchool = Forms({u"GE", u"GY", u"SG", u"PS"});
    // The first matching route wins, so the Vocational and AdultEducation rows must stand before
    // the Any row of the same kind and source. Put after it, they would never be reached. An empty
    // form list lets a step run at every school form, and a source of -1 accepts every source.
    static const std::vector<TakeOverRoute> routes{
        // Pupils, from the class window.
        {0, 2, K::Vocational,
         {{S::BuildClassesFromPupilsVocational, {}}, {S::GenerateRunningNumbers, {}},
          {S::ApplyVocationalClassMapping, {}}}},
        {0, 2, K::Any,
         {{S::BuildClassesFromPupils, {}}, {S::NormaliseClassCodes, entryPhase},
          {S::NormaliseUpperSchoolClasses, upperSchool}}},
        // Pupils, from a school-data window: no entry-phase pass for "S " and "FW".
        {0, 5, K::Any,
         {{S::ImportSCD011FromPupils, {}}, {S::NormaliseClassCodes, Forms({u"G ", u"V ", u"PS"})},
          {S::NormaliseUpperSchoolClasses, upperSchool}}},
        // Pupils, from a leavers window.
        {0, 4, K::Vocational, {{S::BuildSCD012FromPupilsVocational, {}}}},
        {0, 4, K::AdultEducation, {{S::BuildSCD012FromPupilsAdultEducation, {}}}},
        {0, 4, K::Any, {{S::BuildSCD012FromPupils, {}}}},
        // Teaching lines, from the teaching window.
        {1, 3, K::Vocational, {{S::BuildUVDFromUVDFileVocational, {}}, {S::UpdateTeacherWeeklyHours, {}}}},
        {1, 3, K::Any,
         {{S::BuildUVDFromUVDFile, {}}, {S::NormaliseClassCodes, entryPhase},
          {S::NormaliseUpperSchoolClasses, upperSchool}, {S::UpdateTeacherWeeklyHours, {}}}},
        // Examination results, from an examination window.
        {2, 7, K::Any, {{S::BuildAbiturRecordsFromImport, {}}, {S::GY8GY9setzen, Forms({u"GE"})}}},
        // Addresses, whatever the source.
        {4, -1, K::Any, {{S::BuildAddressRecordsFromImport, {}}, {S::ShowRecordCheckByAddresses, {}}}},
    };
    return routes;
}

QVector<TakeOverStep> TakeOverSteps(int kind, int source, const core::SchoolContext& school)
{
    // Example: kind 0, source 2 and form "GY" at a school that is not vocational give
    // BuildClassesFromPupils and NormaliseUpperSchoolClasses. With form "PS" NormaliseClassCodes
    // stands between the two, since "PS" is in both lists. Without a matching route the list is
    // empty.
    QVector<TakeOverStep> steps;
    for (const TakeOverRoute& route : TakeOverRoutes()) {
        // A negative route source is not compared. Kind and school must still match.
        if (route.kind != kind || (route.source >= 0 && route.source != source) || !Matches(route.school, school))
            continue;
        for (const TakeOverStepAt& s : route.steps) {
            // The form narrows the steps within a route, never the choice of the route. A route
            // that loses steps here is not replaced by a later one.
            if (!s.forms.isEmpty() && !s.forms.contains(school.SchoolForm))
                continue;
            // The one condition that hangs on the school number: where
            // IsSchoolWithExaminationTracks holds, the examination records are built but the track
            // step is left out, even with form "GE".
            if (s.step == TakeOverStep::GY8GY9setzen
                && core::IsSchoolWithExaminationTracks(school.CurrentSchoolNumber))
                continue;
            steps.append(s.step);
        }
        // Stops at the first match. Going on would append the steps of the general route to those
        // of the vocational one, and the classes would be built twice.
        break;
    }
    return steps;
}

// The members carry the names of the builders they call: inside the class
// the plain name is the member, so the builders are named with imports::.
ImportTakeOverServices::ImportTakeOverServices()
{
    // Fills the services with the real builders. A caller can replace single members before
    // handing the object to TakeOverImportedRows, which reaches the builders only through it.
    // ClassBuildStatus and LeaverBuildStatus turn the builders' own results into the plain status
    // that a step returns.
    BuildClassesFromPupils = [](core::App& app) { return ClassBuildStatus(imports::BuildClassesFromPupils(app)); };
    BuildClassesFromPupilsVocational = [](core::App& app) {
        return ClassBuildStatus(imports::BuildClassesFromPupilsVocational(app));
    };
    GenerateRunningNumbers = [](core::App& app) { return surveys::kld::GenerateRunningNumbers(app); };
    ApplyVocationalClassMapping = [](core::App& app) { return maintenance::ApplyVocationalClassMapping(app); };
    NormaliseClassCodes = [](core::App& app) { return core::NormaliseClassCodes(app); };
    // The second argument is fixed at 0 here, since a step takes nothing but the application.
    NormaliseUpperSchoolClasses = [](core::App& app) { return core::NormaliseUpperSchoolClasses(app, 0); };
    ImportSCD011FromPupils = [](core::App& app) { return imports::ImportSCD011FromPupils(app); };
    BuildSCD012FromPupils = [](core::App& app) { return LeaverBuildStatus(imports::BuildSCD012FromPupils(app)); };
    BuildSCD012FromPupilsVocational = [](core::App& app) {
        return LeaverBuildStatus(imports::BuildSCD012FromPupilsVocational(app));
    };
    BuildSCD012FromPupilsAdultEducation = [](core::App& app) {
        return LeaverBuildStatus(imports::BuildSCD012FromPupilsAdultEducation(app));
    };
    // The error keeps its number, and its text is rebuilt as a German sentence followed by number
    // and description, so that the message names the part that failed. The examination and address
    // steps below do the same.
    UpdateTeacherWeeklyHours = [](core::App& app) -> platform::Status {
        const platform::Status updated = surveys::lid::RecomputeTeacherWeeklyHours(app);
        if (updated.ok())
            return {};
        return platform::Error{updated.error().number, u"Die Lehrerwochenstunden konnten nicht aktualisiert werden: "
                                                           + QString::number(updated.error().number) + u" - "
                                                           + updated.error().description};
    };
    BuildAbiturRecordsFromImport = [](core::App& app) -> platform::Status {
        // The value of a successful build is dropped: the chain needs only success or error.
        const auto built = imports::BuildAbiturRecordsFromImport(app);
        if (built.ok())
            return {};
        return platform::Error{built.error().number, u"Die Abiturdaten konnten nicht übernommen werden: "
                                                         + QString::number(built.error().number) + u" - "
                                                         + built.error().description};
    };
    GY8GY9setzen = [](core::App& app) { return maintenance::ExaminationTracksToG9(app); };
    BuildAddressRecordsFromImport = [](core::App& app) -> platform::Status {
        const auto built = imports::BuildAddressRecordsFromImport(app);
        if (built.ok())
            return {};
        return platform::Error{built.error().number, u"Die Adressen konnten nicht übernommen werden: "
                                                         + QString::number(built.error().number) + u" - "
                                                         + built.error().description};
    };
    // The result tells whether the window was refreshed. False puts the window on the list of
    // those the user is asked to reopen.
    refresh = [](core::App& app, const QString& form, const QStringList& grids) {
        return surveys::common::RefreshOpenSurveyForm(app, form, grids);
    };
}

const std::vector<TakeOverRefresh>& TakeOverRefreshes()
{
    using App = core::App;
    using School = core::SchoolContext;
    // Shared by the rows whose windows have the single grid "Grid1". Each row keeps its own copy,
    // so the static table does not depend on this local.
    const auto grid1 = [](const School&) { return QStringList{QStringLiteral("Grid1")}; };
    // Each row holds a label, its windows, an optional condition, an optional preparation and the
    // grids to refresh. An empty condition means that the row applies whenever one of its windows
    // is loaded. The rows are worked through in this order.
    static const std::vector<TakeOverRefresh> rows{
        {QStringLiteral("teacher"),
         Forms({u"frmLID123"}),
         // The teaching window brings the teachers up to date itself.
         [](App& app) { return !maintenance::AnyFormLoaded(app, maintenance::TeachingWindows()); },
         {},
         [](const School& school) {
             QStringList grids;
             // Gives Grid1 to Grid7, and Grid8 as well at a Waldorf school.
             for (int i = 1; i <= (school.IsWaldorfSchool ? 8 : 7); ++i)
                 grids.append(u"Grid" + QString::number(i));
             return grids;
         }},
        {QStringLiteral("class"),
         Forms({u"frmKLD323", u"frmKLD323BK"}),
         {},
         {},
         [](const School&) { return Forms({u"Grid1", u"Grid2", u"Grid3"}); }},
        {QStringLiteral("teaching"), maintenance::TeachingWindows(), {}, {}, grid1},
        {QStringLiteral("examination"), Forms({u"frmABIERGA", u"frmABIERBK"}), {}, {}, grid1},
        {QStringLiteral("leavers"),
         Forms({u"frmSCD012A", u"frmSCD012BK", u"frmSCD012WB"}),
         {},
         [](App& app) {
             // Runs before the windows of this row are refreshed, so that they read the new sort
             // groups. A failure is shown, but the refresh still follows.
             return core::ShowFailureOf(app, QStringLiteral("Die Sortierung der Abgänger konnte nicht gesetzt werden."),
                                        surveys::scd012::SetLeaverSortGroups(app));
         },
         [](const School&) { return Forms({u"Grid1", u"Grid2"}); }},
        {QStringLiteral("religion sheet"),
         Forms({u"frmSCD011_1"}),
         {},
         [](App& app) {
             // As with the leavers, the sort keys must be set before the sheet is read again.
             return core::ShowFailureOf(app,
                                        QStringLiteral("Die Sortierung der Religionsdaten konnte nicht gesetzt werden."),
                                        surveys::scd011::SetReligionSortKeys(app));
         },
         grid1},
        {QStringLiteral("school-data sheets"),
         Forms({u"frmSCD011_2", u"frmSCD011_3", u"frmSCD011_5"}),
         {},
         {},
         [](const School&) { return QStringList(); }},
        {QStringLiteral("year sheets"),
         Forms({u"frmSCD011_6", u"frmSCD011_7"}),
         {},
         {},
         [](const School&) { return QStringList{QStringLiteral("grdJahrgang")}; }},
        {QStringLiteral("boarding and language"),
         Forms({u"frmInternat", u"frmX99SPRACHE"}),
         {},
         {},
         [](const School&) { return QStringList(); }},
        {QStringLiteral("migration"), Forms({u"frmMigration"}), {}, {}, grid1},
        {QStringLiteral("address"), Forms({u"frmDependancen"}), {}, {}, grid1},
    };
    return rows;
}

namespace {

// The take-over ended, whichever way: its mark goes; one that cannot go is
// shown, and the next start asks about a take-over that did end.
void endTakeOver(core::App& app)
{
    // Called on both ways out after the steps have run, stopped or complete. The early returns
    // before the mark is set do not need it.
    core::ShowFailureOf(app, QStringLiteral("Fehler beim Abschluss der Übernahme"), MarkPupilImportEnded(app));
}

// The records a builder replaces: the school's rows of its table.
struct ReplacedRecords {
    // The step whose presence in the route means that the table is replaced.
    TakeOverStep step;
    const char16_t* table;
    const char16_t* label;
};
// Variants of a builder share a table, but no route holds two of them, so a table is counted at
// most once in a take-over. ImportSCD011FromPupils has no row here, so its changes do not appear
// in the closing notice.
constexpr ReplacedRecords kReplaced[] = {
    {TakeOverStep::BuildClassesFromPupils, u"Satz81", u"Klassen"},
    {TakeOverStep::BuildClassesFromPupilsVocational, u"Satz81", u"Klassen"},
    {TakeOverStep::BuildSCD012FromPupils, u"Satz51", u"Abgänge (SCD012)"},
    {TakeOverStep::BuildSCD012FromPupilsVocational, u"Satz51", u"Abgänge (SCD012)"},
    {TakeOverStep::BuildSCD012FromPupilsAdultEducation, u"Satz51", u"Abgänge (SCD012)"},
    {TakeOverStep::BuildUVDFromUVDFile, u"Satz71", u"Unterrichtszeilen"},
    {TakeOverStep::BuildUVDFromUVDFileVocational, u"Satz71", u"Unterrichtszeilen"},
    {TakeOverStep::BuildAbiturRecordsFromImport, u"Satz93", u"Prüfungsergebnisse"},
    {TakeOverStep::BuildAddressRecordsFromImport, u"Satz02", u"Adressen"},
};

// The staged pupils the builders would count wrongly, each named by its row
// number, read before anything changes: a sex none of the four codes (the
// rule of the pupil file's lines), which the grid lets the user type.
platform::Result<QStringList> StagedPupilFaults(core::App& app)
{
    // Without the open administration database the test cannot be made, and the error stops the
    // take-over before any change.
    platform::db::Database* admin = app.db.AdminDb.get();
    if (!admin)
        return platform::Error{3420, QStringLiteral("Die Verwaltungsdatenbank ist nicht geöffnet.")};
    // Sorted by row number, so the faults come out in the order in which the user finds the rows
    // when correcting them.
    auto rs = admin->openRecordset(QStringLiteral("SELECT SatzNr, Geschlecht FROM SIM ORDER BY SatzNr"));
    if (!rs.ok())
        return rs.error();
    QStringList faults;
    if (platform::Status walked = platform::db::ForEachRow(*rs.value(), [&](platform::db::Recordset& r) {
            const QString sex = platform::db::toText(r.value(QStringLiteral("Geschlecht"))).trimmed();
            // An empty or blank sex is not counted as a fault here. Only a filled-in value is
            // tested.
            if (sex.isEmpty())
                return;
            // PupilSexFault gives the text of the fault, or nothing for a value it accepts. The
            // walk goes on after a fault, so that the user gets all of them at once.
            if (const auto fault = PupilSexFault(sex)) {
                const QString number = platform::db::toText(r.value(QStringLiteral("SatzNr")));
                // A row without a number is still reported, as "Satz ohne Nummer, Feld Geschlecht:
                // ...", and one with the number 12 as "Satz 12, Feld Geschlecht: ...".
                faults.append(u"Satz " + (number.isEmpty() ? QStringLiteral("ohne Nummer") : number)
                              + u", Feld Geschlecht: " + *fault + u'.');
            }
        });
        !walked.ok())
        return walked.error();
    return faults;
}

QString StagedPupilFaultsText(const QStringList& faults)
{
    // Keeps the message box to a readable height. With 31 faults the list shows 30 and closes with
    // "… und 1 weiterer Satz."; with 45 it closes with "… und 15 weitere Sätze.".
    constexpr qsizetype shown = 30;
    QStringList lines = faults.mid(0, shown);
    if (faults.size() > shown)
        lines.append(faults.size() - shown == 1 ? QStringLiteral("… und 1 weiterer Satz.")
                                                : QStringLiteral("… und %1 weitere Sätze.").arg(faults.size() - shown));
    // The sentence gives the full number of faults, not the number shown, with its own wording for
    // exactly one.
    return u"Die Schülerdaten wurden nicht übernommen: "
           + (faults.size() == 1 ? QStringLiteral("1 Satz der internen Importtabelle ist fehlerhaft.")
                                 : QStringLiteral("%1 Sätze der internen Importtabelle sind fehlerhaft.").arg(faults.size()))
           + u"\r\n\r\n" + lines.join(QStringLiteral("\r\n"))
           + u"\r\n\r\nBitte berichtigen Sie die Sätze in der internen Importtabelle. Es wurden keine Daten geändert.";
}

qint64 SchoolRowsOf(core::App& app, const char16_t* table)
{
    // The table name cannot be a bound parameter and is joined into the text, so it must come from
    // the fixed list kReplaced. The school number is bound. SurveyDb must be open: the caller
    // tests it before the first count.
    const auto n = app.db.SurveyDb->countRows(u"SELECT zSNR FROM " + QString::fromUtf16(table) + u" WHERE zSNR = ?",
                                              {app.school.CurrentSchoolNumber});
    // -1 marks a count that failed and keeps it apart from a school that has no rows.
    return n.ok() ? n.value() : -1;
}

}  // namespace

QString ReplacedRecordsText(const QList<std::tuple<QString, qint64, qint64>>& replaced)
{
    // One line for each entry, in the order given: ("Klassen", 12, 14) becomes "Klassen: 12
    // bisherige durch 14 übernommene". The caller leaves out an empty list, which would give the
    // heading alone.
    QStringList lines;
    for (const auto& [label, before, after] : replaced)
        lines.append(label + u": " + QString::number(before) + u" bisherige durch " + QString::number(after) + u" übernommene");
    return u"Die Übernahme hat die Daten der Schule ersetzt:\r\n" + lines.join(QStringLiteral("\r\n"));
}

platform::Status TakeOverImportedRows(core::App& app, core::FormWindows& windows,
                                      const ImportTakeOverServices& services)
{
    // Staged pupils that cannot be counted right are named, and nothing
    // begins: the rows stay in the table to be corrected.
    if (ImportContextOf(app).ImportTableKind == 0) {
        // Only kind 0 (SIM) is tested. The other kinds go straight on to the mark.
        const auto faults = StagedPupilFaults(app);
        // A failed reading and a found fault leave by the same way: the import table window is
        // closed and the busy state ended before the message, and no mark has been set that would
        // have to be removed.
        if (!faults.ok() || !faults.value().isEmpty()) {
            windows.UnloadForm(QString::fromUtf16(kImportTableForm));
            core::EndBusy(app.ui);
            if (!faults.ok()) {
                core::ShowFailure(app, QStringLiteral("Die interne Importtabelle konnte nicht gelesen werden"), faults.error());
                return faults.error();
            }
            const QString text = StagedPupilFaultsText(faults.value());
            app.ui.show({text, QStringLiteral("Interne Importtabelle"), Icon::Warning});
            // The error carries the text already shown, with number 0 as there is no database
            // error behind it. The other failures returned from this function have been shown as
            // well, so a caller need not show them again.
            return platform::Error{0, text};
        }
    }
    // Marked before its first change, so that a take-over cut off is told
    // at the next start (PupilImportMark.h); a mark that cannot be set
    // changes nothing.
    if (platform::Status marked = MarkPupilImportBegun(app, PupilImportKind::TakeOver); !marked.ok()) {
        // At this point the import table window has not been closed and no builder has run, so the
        // user can start the take-over again from there.
        core::ShowFailure(app, QStringLiteral("Fehler beim Beginn der Übernahme"), marked.error());
        return marked;
    }
    core::BeginBusy(app.ui);
    // The window works directly on the staging table, so it is closed before the builders start.
    // Processing the pending events then lets the screen follow before the long work.
    windows.UnloadForm(QString::fromUtf16(kImportTableForm));
    app.ui.processEvents();

    const ImportContext& import = ImportContextOf(app);
    // Worked out once, so that the counting below and the run use the same list. An empty list is
    // no error: nothing is built, and the refreshes and the closing steps still take place.
    const QVector<TakeOverStep> steps = TakeOverSteps(import.ImportTableKind, import.ImportSource, app.school);
    // What the builders replace, counted before: the notice at the end says
    // what took its place.
    QList<std::pair<const ReplacedRecords*, qint64>> replacing;
    // Only tables whose builder is in this route are counted. Without an open SurveyDb nothing is
    // noted, so the closing notice is left out and SchoolRowsOf is not called at the end either.
    // The stored pointers stay valid because kReplaced is a constant array of the file.
    for (const ReplacedRecords& r : kReplaced)
        if (steps.contains(r.step) && app.db.SurveyDb)
            replacing.append({&r, SchoolRowsOf(app, r.table)});
    // One chain for all steps: it holds the outcome that decides below between the stopped and the
    // complete ending.
    ImportChain chain;
    for (const TakeOverStep step : steps) {
        // Points to the member in services, so the function is not copied. It stays null for a
        // value that the switch does not know.
        const ImportTakeOverServices::Step* call = nullptr;
        // Must name every step that a route can hold. A step missing here would be passed over
        // without a message, although TakeOverSteps listed it.
        switch (step) {
        case TakeOverStep::BuildClassesFromPupils: call = &services.BuildClassesFromPupils; break;
        case TakeOverStep::BuildClassesFromPupilsVocational: call = &services.BuildClassesFromPupilsVocational; break;
        case TakeOverStep::GenerateRunningNumbers: call = &services.GenerateRunningNumbers; break;
        case TakeOverStep::ApplyVocationalClassMapping: call = &services.ApplyVocationalClassMapping; break;
        case TakeOverStep::NormaliseClassCodes: call = &services.NormaliseClassCodes; break;
        case TakeOverStep::NormaliseUpperSchoolClasses: call = &services.NormaliseUpperSchoolClasses; break;
        case TakeOverStep::ImportSCD011FromPupils: call = &services.ImportSCD011FromPupils; break;
        case TakeOverStep::BuildSCD012FromPupils: call = &services.BuildSCD012FromPupils; break;
        case TakeOverStep::BuildSCD012FromPupilsVocational: call = &services.BuildSCD012FromPupilsVocational; break;
        case TakeOverStep::BuildSCD012FromPupilsAdultEducation:
            call = &services.BuildSCD012FromPupilsAdultEducation;
            break;
        case TakeOverStep::BuildUVDFromUVDFile: call = &services.BuildUVDFromUVDFile; break;
        case TakeOverStep::BuildUVDFromUVDFileVocational: call = &services.BuildUVDFromUVDFileVocational; break;
        case TakeOverStep::UpdateTeacherWeeklyHours: call = &services.UpdateTeacherWeeklyHours; break;
        case TakeOverStep::BuildAbiturRecordsFromImport: call = &services.BuildAbiturRecordsFromImport; break;
        case TakeOverStep::GY8GY9setzen: call = &services.GY8GY9setzen; break;
        case TakeOverStep::BuildAddressRecordsFromImport: call = &services.BuildAddressRecordsFromImport; break;
        case TakeOverStep::ShowRecordCheckByAddresses: call = &services.ShowRecordCheckByAddresses; break;
        }
        // Two tests: the step is known, and its member holds a function. An empty member is passed
        // over without stopping the chain, so a caller can switch off a step by clearing its
        // member.
        if (call && *call)
            chain.run([&] { return (*call)(app); });
    }
    // The busy state ends before the refreshes, since from here on messages may wait for the user.
    core::EndBusy(app.ui);

    QStringList failed;
    // Done also after a stopped chain, because steps before the failure may already have changed
    // records that the open windows show.
    for (const TakeOverRefresh& row : TakeOverRefreshes()) {
        // Asks first whether any window of the row is loaded, so that the condition and the
        // preparation, which may write sort keys, are not run for closed windows.
        if (!maintenance::AnyFormLoaded(app, row.forms) || (row.applies && !row.applies(app)))
            continue;
        if (row.before)
            row.before(app);
        // An empty grid function gives an empty list, the same as the rows that name no grid.
        const QStringList grids = row.grids ? row.grids(app.school) : QStringList();
        // The row counts as loaded when one of its windows is, so each is asked again on its own.
        // A missing refresh function counts as a failure: the window would otherwise go on showing
        // old data unnoticed.
        for (const QString& form : row.forms)
            if (app.forms.isLoaded(form) && !(services.refresh && services.refresh(app, form, grids)))
                failed.append(form);
    }
    // All windows that failed are gathered into one message. This does not make the take-over
    // itself a failure.
    if (!failed.isEmpty())
        app.ui.show({u"Diese Fenster konnten nach der Übernahme nicht aktualisiert werden: " + failed.join(u", ")
                         + u".\r\nBitte schließen Sie sie und öffnen Sie sie neu.",
                     QStringLiteral("Hinweis"), Icon::Warning});

    // A take-over that stopped changes nothing more.
    if (chain.stopped()) {
        // The mark goes before the message is shown, so that a program ended while the message
        // stands does not ask about this take-over at the next start. The recoding and the notice
        // of replaced records are left out on this way.
        endTakeOver(app);
        chain.showStopped(app);
        app.ui.processEvents();
        // Hands the chain's failure to the caller, so a stopped take-over can be told from a
        // complete one.
        return chain.failure();
    }
    // Whatever was built, also when nothing was.
    if (const auto recoded = core::RekeyOldNationalityCode(app, true); !recoded.ok())
        app.ui.show({u"Der Staatsangehörigkeitsschlüssel 133 konnte nicht auf 170 umgestellt werden.\r\n"
                         + QString::number(recoded.error().number) + u" - " + recoded.error().description,
                     QStringLiteral("Fehler"), Icon::Critical});
    // Reached whether or not the recoding succeeded: its failure is shown, but the result of the
    // take-over stays a success.
    endTakeOver(app);
    // The school's records the take-over replaced are not replaced unseen.
    QList<std::tuple<QString, qint64, qint64>> replaced;
    // The second count is taken here, after all steps. Tables with 0 rows before are left out
    // because nothing was replaced, and a first count that failed (-1) falls out by the same test.
    // With 12 classes before and 14 now the entry is ("Klassen", 12, 14).
    for (const auto& [records, before] : std::as_const(replacing))
        if (before > 0)
            replaced.append({QString::fromUtf16(records->label), before, SchoolRowsOf(app, records->table)});
    // No message appears on a first take-over into empty tables.
    if (!replaced.isEmpty())
        app.ui.show({ReplacedRecordsText(replaced), QStringLiteral("Interne Importtabelle"), Icon::Information});
    app.ui.processEvents();
    return {};
}

}  // namespace imports

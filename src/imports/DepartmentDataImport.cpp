/*
 * Imports another department's record file into the survey tables and then runs the passes that
 * bring dependent data in line with the rows read. There are three ways in: the survey level, the
 * open survey windows, and the completion of a reading whose passes were cut off. Each collects
 * the failures of its passes in one FollowUpFailures, clears the mark of the open passes after the
 * last pass, and shows the failures once at the end. The window table drives both the live import
 * and the completion, so a change to a row's passes changes both.
 */
#include "imports/DepartmentDataImport.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/StatusLine.h"
#include "core/housekeeping/ClassKeys.h"
#include "core/housekeeping/DataRepairs.h"
#include "core/housekeeping/Merges.h"
#include "imports/ImportChain.h"
#include "core/setup/FileDialogKinds.h"
#include "maintenance/CatalogueMigrations.h"
#include "maintenance/CodeRemapping.h"
#include "maintenance/DataFollowUpSteps.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "school/AttachedSchoolForms.h"
#include "school/SchoolMasterData.h"
#include "surveys/common/SurveyForm.h"
#include "surveys/common/SurveyFormRefresh.h"
#include "surveys/kld/ClassHousekeepingTools.h"
#include "surveys/kld/MigrationClassRows.h"
#include "surveys/lid/TeacherHours.h"
#include "surveys/lid/TeacherRowNumbers.h"
#include "surveys/scd011/ReligionRows.h"
#include "surveys/scd012/LeaverTracks.h"
#include "transfer/AbiturGrades.h"

#include <initializer_list>

namespace imports {

using platform::text::IsOneOf;
using transfer::reader::ReadingServices;
using transfer::reader::RecordFileValues;

namespace {

// The kind of file the program's file dialog offers for department data.
constexpr int kDepartmentDataFileKind = 37;

// The table and the condition go to WhenSchoolHasRows together with the merge as a callback, so
// the merge is tied to rows whose X95AS is not 0. The 0 passed to MergeAsMarkedRows picks the age
// rows; the leaver merge below passes 1.
void MergeMarkedAgeRows(core::App& app, FollowUpFailures& failures)
{
    failures.note(QStringLiteral("Zusammenführen der markierten Altersangaben"),
                  maintenance::WhenSchoolHasRows(app, QStringLiteral("SATZ95"), QStringLiteral("Not X95AS = 0"),
                                                 [&app] { return core::MergeAsMarkedRows(app, 0); }));
}

// Same shape as the age merge, but for SATZ54 with V54AS as the mark. Table, condition and the
// number 1 belong together and must be changed together.
void MergeMarkedLeaverRows(core::App& app, FollowUpFailures& failures)
{
    failures.note(QStringLiteral("Zusammenführen der markierten Abgängerzeilen"),
                  maintenance::WhenSchoolHasRows(app, QStringLiteral("SATZ54"), QStringLiteral("Not V54AS = 0"),
                                                 [&app] { return core::MergeAsMarkedRows(app, 1); }));
}

// The names of the passes in the message of those that failed.
const QString kRekeyNationality = QStringLiteral("Umschlüsseln der Staatsangehörigkeit 133 auf 170");
const QString kVocationalMapping = QStringLiteral("Umschlüsseln der Klassen des Berufskollegs");
const QString kReligionOrder = QStringLiteral("Sortierung der Religionsdaten");
const QString kLeaverOrder = QStringLiteral("Sortierung der Abgänger");
const QString kResidencePlaces = QStringLiteral("Aktualisieren der Wohnorte");
const QString kMigrationDetails = QStringLiteral("Zusammenfassen der Migrationsangaben");
const QString kMigrationOrder = QStringLiteral("Sortierung der Migrationsdaten");
const QString kSupportGroups = QStringLiteral("Bilden der Deutschfördergruppen");
// Names two different passes: maintenance::NormaliseEntryPhase in most places, and
// core::NormaliseClassCodes in the religion sheet's row. A message with this text can therefore
// stand for either.
const QString kEntryPhase = QStringLiteral("Klassen der Schuleingangsphase");
const QString kUpperSchool = QStringLiteral("Klassen der Oberstufe");
const QString kTracksToG9 = QStringLiteral("Bildungsgang G9 der Abiturdaten");
const QString kTeacherHours = QStringLiteral("Aktualisieren der Lehrerwochenstunden");
const QString kTeacherRows = QStringLiteral("Übernahme der Ermäßigungen (Satz67) in die Tätigkeiten (Satz65)");
const QString kClassCodes = QStringLiteral("Umschlüsseln der Klassendaten");
const QString kCourseCodes = QStringLiteral("Umschlüsseln der Bildungsgänge der Unterrichtsdaten");
const QString kLeaverTotals = QStringLiteral("Summen der Abgänger");
const QString kLeaverCodes = QStringLiteral("Umschlüsseln der Abgängerdaten");
const QString kAuthorityShortName = QStringLiteral("Kurzbezeichnung des Schulträgers");
// A window title, not a pass name. It heads the failure warning of both imports and of a completed
// reading, unless that reading was the delivery file's.
const QString kFailuresTitle = QStringLiteral("Abteilungsdaten");

// The school authority's short name from the school directory, for a
// school whose master record has none yet. A read or write that fails is
// returned: the short name is then not filled, and that is said.
platform::Status FillAuthorityShortName(core::App& app)
{
    const QString& school = app.school.CurrentSchoolNumber;
    // Without an open school directory there is nowhere to look the name up; that counts as
    // success, so no failure is noted.
    if (!app.db.SchoolDirectoryDb)
        return {};
    // Only the count matters here: a school without a row in SATZ01 has nothing to fill and ends
    // as success, before the lookups are tried.
    const auto masters = maintenance::SchoolRows(app, QStringLiteral("SATZ01"));
    if (!masters.ok())
        return masters.error();
    if (masters.value() <= 0)
        return {};
    const auto current = app.db.SurveyDb->scalar(QStringLiteral("SELECT B01TKUR FROM Satz01 WHERE zSNR = ?"), {school});
    if (!current.ok())
        return current.error();
    // A short name already present is kept. Only text that is blank after trimming goes on to the
    // lookup, so repeated runs do not overwrite an entry.
    if (!platform::db::toText(current.value()).trimmed().isEmpty())
        return {};
    // The lookup takes two steps: the school's number leads to its authority's number in DBS, and
    // that number then selects the KurzBez.
    const auto authority =
        app.db.SchoolDirectoryDb->scalar(QStringLiteral("SELECT SchulträgerNr FROM DBS WHERE Schulnr = ?"), {school});
    if (!authority.ok())
        return authority.error();
    // In the table Schulträger the column Schulnr is compared with the authority's number, not
    // with the school's. The number is trimmed first, so padding in DBS does not spoil the match.
    const auto shortName =
        app.db.SchoolDirectoryDb->scalar(QStringLiteral("SELECT KurzBez FROM Schulträger WHERE Schulnr = ?"),
                                         {platform::db::toText(authority.value()).trimmed()});
    if (!shortName.ok())
        return shortName.error();
    // The text is written as found. If it is blank, the field stays blank and the next run looks
    // it up again.
    const auto written = app.db.SurveyDb->execute(QStringLiteral("UPDATE Satz01 SET B01TKUR = ? WHERE zSNR = ?"),
                                                  {platform::db::toText(shortName.value()), school});
    // The caller only notes success or failure, so the value of a successful execute is dropped
    // and only an error is passed on.
    return written.ok() ? platform::Status() : platform::Status(written.error());
}

// The program's file dialog for department data; empty when cancelled or
// no name was given.
QString ChooseDepartmentFile(core::App& app)
{
    // PrepareFileDialog receives no kind as an argument, only app, so the kind has to be in
    // app.import before it is called.
    app.import.FileKindCode = kDepartmentDataFileKind;
    core::PrepareFileDialog(app);
    const auto chosen = core::ShowOpen(app);
    // A dialog that returns an error and one that returns an empty name look the same to the
    // caller. The survey level can live with that because its passes run either way; the window
    // import needs the difference and calls ShowOpen itself.
    return chosen.ok() ? chosen.value() : QString();
}

}  // namespace

// The header uses this as the default of DepartmentImportServices::reading, so a caller who sets
// nothing gets these functions. A service added to ReadingServices has to be assigned here to
// reach the reader in the normal program.
ReadingServices ProgramReadingServices()
{
    ReadingServices services;
    services.LoadSchoolMasterData = school::LoadSchoolMasterData;
    services.LoadMinuteModel = school::LoadMinuteModel;
    services.AbgleichSatz04WeitereSF = school::CopyWeitereSFToSatz04;
    services.UpdateTeacherWeeklyHours = surveys::lid::RecomputeTeacherWeeklyHours;
    services.RenumberTeacherRows = surveys::lid::RenumberTeacherRows;
    services.NormaliseAbiturGrades = transfer::NormaliseAbiturGrades;
    services.IsFspOfSchool = school::IsFspOfSchool;
    return services;
}

// Exact rules must match the whole name, prefix rules only its start: "frmABIERGA" gives 7 and
// "frmKLD323BK_Alter" gives 2, while "frmLID123" with anything appended would match no rule and
// give 11. The numbers are also used in SourcePasses, where 2 and 7 start further passes.
int DepartmentImportSource(const QString& form)
{
    struct Rule {
        const char16_t* form;
        bool prefix;  // the form's name begins with it
        int source;
    };
    static constexpr Rule kRules[] = {
        {u"frmLID123", false, 1},        {u"frmKLD323", true, 2},     {u"frmUVD223", true, 3},
        {u"frmSCD012", true, 4},         {u"frmSCD011", true, 5},     {u"frmABIER", true, 7},
        {u"frmMigration", false, 8},     {u"frmInternat", false, 9},  {u"frmX99SPRACHE", false, 10},
        {u"frmX92Fakir", false, 11},     {u"frmKLD323_Eingang", false, 12},
        {u"frmDependancen", false, 22},  {u"frmFördergruppen", false, 24},
        {u"frmFördgrBK", false, 24},     {u"frmFördgrFW", false, 24}, {u"frmWahlpflicht", false, 25},
    };
    // Later rules override earlier ones ("frmKLD323_Eingang" is a
    // "frmKLD323..." first); a form no rule names reads as the
    // travelling-children window does.
    int source = 11;
    // The loop has no early exit on purpose of the override: stopping at the first match would
    // give "frmKLD323_Eingang" the source 2 instead of 12.
    for (const Rule& r : kRules)
        if (r.prefix ? form.startsWith(QStringView(r.form)) : form == QStringView(r.form))
            source = r.source;
    return source;
}

namespace {

// The passes of the survey-level item after its reading (or without one,
// when the dialog was cancelled).
void SurveyLevelPasses(core::App& app, FollowUpFailures& failures)
{
    const core::SchoolContext& school = app.school;
    // Each pass runs while the argument of note is evaluated, and note only records its result.
    // Nothing returns early, so a failure here does not keep the following passes from running.
    failures.note(kRekeyNationality, core::RekeyOldNationalityCode(app));
    failures.note(kEntryPhase, maintenance::NormaliseEntryPhase(app));
    failures.note(kUpperSchool, maintenance::NormaliseUpperSchool(app));
    // The mapping is limited to vocational colleges, whereas the two class passes above run for
    // every school at this level. The "class" row of the window table instead leaves those two out
    // for vocational colleges.
    if (school.IsVocationalCollege)
        failures.note(kVocationalMapping, maintenance::ApplyVocationalClassMapping(app));
    failures.note(kReligionOrder, surveys::scd011::SetReligionSortKeys(app));
    failures.note(kLeaverOrder, surveys::scd012::SetLeaverSortGroups(app));
    failures.note(kResidencePlaces, surveys::kld::UpdateResidencePlaces(app));
    failures.note(kTracksToG9, maintenance::ExaminationTracksToG9(app));
    failures.note(kTeacherRows, maintenance::MoveAndRecodeTeacherRows(app));
    MergeMarkedAgeRows(app, failures);
    MergeMarkedLeaverRows(app, failures);
    failures.note(kMigrationDetails, surveys::kld::FoldMigrationDetails(app));
    failures.note(kClassCodes, maintenance::RecodeClassCodes(app));
    failures.note(kCourseCodes, maintenance::RecodeCourseOfEducation(app, QStringLiteral("Abteilungsdaten")));
    failures.note(kLeaverTotals, maintenance::RecomputeLeaverTotals(app));
    failures.note(kLeaverCodes, maintenance::RecodeLeaverCodes(app));
    // Called without note, so unlike its neighbours it adds nothing to the list of failed passes.
    maintenance::ClearOldSupportFocusCodes(app);
    // Waldorf schools get no derived support groups; the window row for the support groups has the
    // same condition, and the two must stay alike.
    if (!school.IsWaldorfSchool)
        failures.note(kSupportGroups, maintenance::DeriveGermanSupportGroups(app));
    failures.note(kAuthorityShortName, FillAuthorityShortName(app));
}

// The passes are run: the mark of a reading whose passes are open goes. A
// mark that cannot go is told, and the passes run again at the next start.
void FollowUpsRun(core::App& app, FollowUpFailures& failures)
{
    // The mark goes even when passes have failed: it stands for passes that did not get to run,
    // not for passes that went wrong. Callers do this after the last pass, so a kill before it
    // makes all passes run again, and before the failures are shown, so that a mark that cannot be
    // cleared appears in the same warning.
    failures.note(QStringLiteral("Abschluss der Einlesung"), transfer::reader::MarkDepartmentFollowUpsDone(app));
}

}  // namespace

// The result says whether a file was read, not whether the passes ran: after a cancelled dialog
// they run and the result is still false, while after a failed reading they do not run and it is
// false as well.
bool ImportDepartmentData(core::App& app, const DepartmentImportServices& services)
{
    app.DepartmentDataMode = true;
    RecordFileValues values;
    // Zero means no window: DepartmentImportSource does not return 0 for any form name, so it
    // cannot be confused with a window's reading.
    values.ImportSource = 0;
    // Tells a later start which passes belong to this reading. CompleteCutOffDepartmentReading
    // chooses its passes by this value if the program ends before they are done.
    values.FollowUpsAfterReading.of = transfer::reader::FollowUpsOf::SurveyLevel;
    const QString file = ChooseDepartmentFile(app);
    // Each pass runs also when one before failed; those that failed are
    // named once at the end.
    FollowUpFailures failures;
    // False both for a cancelled dialog and when no reading function is set. In either case the
    // survey-level passes still run on the rows already stored.
    const bool read = !file.isEmpty() && services.read;
    if (read) {
        // A reading that did not read stored nothing and has said why: there
        // is nothing to bring in line.
        if (services.read(app, values, file, services.reading) != transfer::reader::ReadingResult::Read)
            return false;
        // Kept outside SurveyLevelPasses because it follows only a reading. The completion of a
        // cut-off reading calls the two in the same order.
        failures.note(kTeacherHours, surveys::lid::RecomputeTeacherWeeklyHours(app));
    }
    SurveyLevelPasses(app, failures);
    // Without a reading in this call the mark is left alone, since it would belong to an earlier
    // reading.
    if (read)
        FollowUpsRun(app, failures);
    failures.show(app, kFailuresTitle);
    return read;
}

namespace {

// Declared ahead because the completion below needs it, while its definition comes after the
// window table and its helpers.
void SurveyWindowPasses(core::App& app, const transfer::reader::FollowUps& followUps, FollowUpFailures& failures);

// The title of a reading's notices: the office's reading is the delivery
// file's.
QString FollowUpsTitle(const transfer::reader::FollowUps& followUps)
{
    return followUps.of == transfer::reader::FollowUpsOf::DeliveryFile ? QStringLiteral("Lieferdatei") : kFailuresTitle;
}

}  // namespace

bool CompleteCutOffDepartmentReading(core::App& app)
{
    const auto open = transfer::reader::DepartmentFollowUpsOpen(app);
    // A mark that cannot be read is told to the user and then answered like a missing one, with
    // false, so no passes run on a guess.
    if (!open.ok()) {
        core::ShowFailure(app, QStringLiteral("Fehler beim Lesen der Markierung einer Einlesung von Abteilungsdaten"),
                          open.error());
        return false;
    }
    // A successful lookup can still hold nothing, which means no reading was left with open
    // passes.
    if (!open.value())
        return false;
    // Refers into open, so open has to live until the last use of followUps at the end of the
    // function.
    const transfer::reader::FollowUps& followUps = open.value()->followUps;
    const QString title = FollowUpsTitle(followUps);
    app.ui.inform(transfer::reader::DepartmentFollowUpsOpenText(*open.value()), title, platform::ui::Icon::Warning);
    // The passes of the reading that was cut off, as its caller runs them.
    FollowUpFailures failures;
    switch (followUps.of) {
    // The delivery file's reading needs only the teachers' weekly hours, none of the survey-level
    // or window passes.
    case transfer::reader::FollowUpsOf::DeliveryFile:
        failures.note(kTeacherHours, surveys::lid::RecomputeTeacherWeeklyHours(app));
        break;
    // No window is open at this point, so the passes follow the list of windows recorded with the
    // reading instead of the forms loaded now.
    case transfer::reader::FollowUpsOf::SurveyWindow:
        SurveyWindowPasses(app, followUps, failures);
        break;
    // A reading that names no follow-ups is completed like the survey level's, with the hours
    // first and then the full set of passes.
    case transfer::reader::FollowUpsOf::None:
    case transfer::reader::FollowUpsOf::SurveyLevel:
        failures.note(kTeacherHours, surveys::lid::RecomputeTeacherWeeklyHours(app));
        SurveyLevelPasses(app, failures);
        break;
    }
    // If the program ends during the passes above, the mark is still there and the next start runs
    // them again, so each pass has to bear being repeated.
    FollowUpsRun(app, failures);
    failures.show(app, title);
    return true;
}

// The kind of a row is more than a label: WindowsWithPasses records it with the reading and
// SurveyWindowPasses looks it up again after a restart. Renaming a kind makes a reading recorded
// under the old name skip that row's passes, and two rows sharing a kind would both run.
const std::vector<DepartmentImportWindow>& DepartmentImportWindows()
{
    using App = core::App;
    const QStringList grid1{QStringLiteral("Grid1")};
    // Built once and kept for the life of the program, so the lambdas capture nothing and take app
    // as a parameter. The values follow the field order of DepartmentImportWindow: an empty third
    // one means the row applies whenever a window is open, an empty fourth one that nothing is
    // derived again.
    static const std::vector<DepartmentImportWindow> rows{
        {QStringLiteral("address"), {QStringLiteral("frmDependancen")}, {}, {}, grid1},
        {QStringLiteral("teacher"),
         {QStringLiteral("frmLID123")},
         [](App& app) { return !maintenance::AnyFormLoaded(app, maintenance::TeachingWindows()); },
         [](App& app, FollowUpFailures& failures) { failures.note(kTeacherRows, maintenance::MoveAndRecodeTeacherRows(app)); },
         {QStringLiteral("Grid1"), QStringLiteral("Grid2"), QStringLiteral("Grid3"), QStringLiteral("Grid4"),
          QStringLiteral("Grid5"), QStringLiteral("Grid6"), QStringLiteral("Grid7"), QStringLiteral("Grid8")},
         QStringLiteral("Grid1")},
        {QStringLiteral("class"),
         {QStringLiteral("frmKLD323"), QStringLiteral("frmKLD323BK")},
         {},
         [](App& app, FollowUpFailures& failures) {
             // A vocational college skips both class passes and only has its class codes recoded.
             if (!app.school.IsVocationalCollege) {
                 failures.note(kEntryPhase, maintenance::NormaliseEntryPhase(app));
                 failures.note(kUpperSchool, maintenance::NormaliseUpperSchool(app));
             }
             failures.note(kClassCodes, maintenance::RecodeClassCodes(app));
         },
         {QStringLiteral("Grid1"), QStringLiteral("Grid2"), QStringLiteral("Grid3"), QStringLiteral("Grid4")}},
        {QStringLiteral("residence sheet"),
         {QStringLiteral("frmKLD323_Sond"), QStringLiteral("frmKLD323BK_Sond")},
         {},
         [](App& app, FollowUpFailures& failures) { failures.note(kUpperSchool, maintenance::NormaliseUpperSchool(app)); },
         {QStringLiteral("Grid1"), QStringLiteral("Grid2")}},
        {QStringLiteral("age-structure sheet"),
         {QStringLiteral("frmKLD323_Alter"), QStringLiteral("frmKLD323BK_Alter")},
         {},
         [](App& app, FollowUpFailures& failures) {
             // Marked rows are merged first, so the pass after it works on the rows that remain.
             MergeMarkedAgeRows(app, failures);
             failures.note(kUpperSchool, maintenance::NormaliseUpperSchool(app));
         },
         {QStringLiteral("Grid1"), QStringLiteral("Grid2")}},
        {QStringLiteral("school-entry age sheet"), {QStringLiteral("frmKLD323_Eingang")}, {}, {}, grid1},
        {QStringLiteral("training-place sheet"),
         {QStringLiteral("frmKLD323BK_AUSB")},
         {},
         {},
         {QStringLiteral("Grid1"), QStringLiteral("Grid2"), QStringLiteral("Grid3")}},
        {QStringLiteral("teaching"),
         maintenance::TeachingWindows(),
         {},
         [](App& app, FollowUpFailures& failures) {
             failures.note(kEntryPhase, maintenance::NormaliseEntryPhase(app));
             failures.note(kUpperSchool, maintenance::NormaliseUpperSchool(app));
             failures.note(kCourseCodes, maintenance::RecodeCourseOfEducation(app, QStringLiteral("Abteilungsdaten")));
         },
         grid1,
         QStringLiteral("Grid1")},
        {QStringLiteral("leavers"),
         {QStringLiteral("frmSCD012"), QStringLiteral("frmSCD012A"), QStringLiteral("frmSCD012BK"),
          QStringLiteral("frmSCD012WB")},
         {},
         [](App& app, FollowUpFailures& failures) {
             // Merging comes first and the sort groups last, so the groups are set on rows that
             // are already merged and recoded.
             MergeMarkedLeaverRows(app, failures);
             failures.note(kLeaverCodes, maintenance::RecodeLeaverCodes(app));
             failures.note(kLeaverOrder, surveys::scd012::SetLeaverSortGroups(app));
         },
         {QStringLiteral("Grid1"), QStringLiteral("Grid2")}},
        {QStringLiteral("religion sheet"),
         {QStringLiteral("frmSCD011_1")},
         {},
         [](App& app, FollowUpFailures& failures) {
             // School forms are compared as two characters, so the single letters carry a trailing
             // blank. For these three forms the pass is core::NormaliseClassCodes, noted under the
             // entry-phase name.
             if (IsOneOf(app.school.SchoolForm, {u"G ", u"V ", u"PS"}))
                 failures.note(kEntryPhase, core::NormaliseClassCodes(app));
             failures.note(kUpperSchool, maintenance::NormaliseUpperSchool(app));
             maintenance::ClearOldSupportFocusCodes(app);
             failures.note(kReligionOrder, surveys::scd011::SetReligionSortKeys(app));
         },
         {QStringLiteral("Grid1"), QStringLiteral("Grid2"), QStringLiteral("Grid3")},
         QStringLiteral("Grid1")},
        {QStringLiteral("school-data sheets"),
         {QStringLiteral("frmSCD011_2"), QStringLiteral("frmSCD011_3"), QStringLiteral("frmSCD011_5")},
         {},
         {},
         {}},
        {QStringLiteral("year sheet"),
         {QStringLiteral("frmSCD011_7")},
         {},
         {},
         {QStringLiteral("grdJahrgang")},
         QStringLiteral("grdJahrgang")},
        {QStringLiteral("German support groups"),
         {QStringLiteral("frmFördergruppen"), QStringLiteral("frmFördgrBK"), QStringLiteral("frmFördgrFW")},
         {},
         [](App& app, FollowUpFailures& failures) {
             if (!app.school.IsWaldorfSchool)
                 failures.note(kSupportGroups, maintenance::DeriveGermanSupportGroups(app));
         },
         {}},
        {QStringLiteral("boarding"), {QStringLiteral("frmInternat")}, {}, {}, {}},
        {QStringLiteral("language"), {QStringLiteral("frmX99SPRACHE"), QStringLiteral("frmX92Fakir")}, {}, {}, {}},
        {QStringLiteral("migration"),
         {QStringLiteral("frmMigration")},
         {},
         [](App& app, FollowUpFailures& failures) {
             // Sort keys for the migration data are set only here and only for upper-school forms;
             // the survey-level run has no such pass. Folding the details below applies to every
             // school form.
             if (maintenance::IsUpperSchoolForm(app.school.SchoolForm)) {
                 failures.note(kUpperSchool, maintenance::NormaliseUpperSchool(app));
                 failures.note(kMigrationOrder, maintenance::SetMigrationSortKeys(app));
             }
             failures.note(kMigrationDetails, surveys::kld::FoldMigrationDetails(app));
         },
         grid1},
        {QStringLiteral("examination"),
         {QStringLiteral("frmABIERGA"), QStringLiteral("frmABIERBK")},
         {},
         {},
         grid1,
         QStringLiteral("Grid1")},
        {QStringLiteral("electives"), {QStringLiteral("frmWahlpflicht")}, {}, {}, grid1, QStringLiteral("Grid1")},
    };
    return rows;
}

namespace {

// Whether a row's windows are open and its passes apply now.
bool RowApplies(core::App& app, const DepartmentImportWindow& row)
{
    // One loaded form of the row is enough, and an empty applies counts as yes. With a teaching
    // window open, the teacher row therefore drops out entirely, both its passes and its refresh.
    return maintenance::AnyFormLoaded(app, row.forms) && (!row.applies || row.applies(app));
}

// The kinds of open windows whose passes follow a survey window's reading.
QStringList WindowsWithPasses(core::App& app)
{
    QStringList kinds;
    // Rows without passes, such as "address" or "boarding", are left out because a later
    // completion would have nothing to run for them.
    for (const DepartmentImportWindow& row : DepartmentImportWindows())
        if (row.rederive && RowApplies(app, row))
            kinds.append(row.kind);
    return kinds;
}

// The passes the window a reading was started from asks for after its rows.
void SourcePasses(core::App& app, int importSource, FollowUpFailures& failures)
{
    // Source 2 comes from every form whose name begins with "frmKLD323" except
    // "frmKLD323_Eingang", so the age-structure sheet also updates the residence places. Source 7
    // comes from the "frmABIER" forms.
    switch (importSource) {
    case 2:
        failures.note(kResidencePlaces, surveys::kld::UpdateResidencePlaces(app));
        break;
    case 7:
        failures.note(kTracksToG9, maintenance::ExaminationTracksToG9(app));
        break;
    default:
        break;
    }
}

// A survey window's reading completed: its passes, for the windows that
// were open when it read, without showing them again (none is open at the
// start).
void SurveyWindowPasses(core::App& app, const transfer::reader::FollowUps& followUps, FollowUpFailures& failures)
{
    // Keeps the order of the live import: nationality code, then the rows of the table, then the
    // passes of the source window.
    failures.note(kRekeyNationality, core::RekeyOldNationalityCode(app));
    // The condition applies is not asked again, since WindowsWithPasses already asked it before
    // the reading and left out rows that did not qualify.
    for (const DepartmentImportWindow& row : DepartmentImportWindows())
        if (row.rederive && followUps.windows.contains(row.kind))
            row.rederive(app, failures);
    // The recorded follow-ups hold the form's name, not its source number, so the number is worked
    // out again by the same rules.
    SourcePasses(app, DepartmentImportSource(followUps.form), failures);
}

}  // namespace

bool ImportDepartmentDataOfSurveyWindows(core::App& app, const QString& activeForm,
                                         const DepartmentImportServices& services)
{
    app.DepartmentDataMode = true;
    core::EndBusy(app.ui);
    RecordFileValues values;
    values.ImportSource = DepartmentImportSource(activeForm);
    // The open windows are listed before the reading starts, because after a kill there is no
    // other way to know which ones were open.
    values.FollowUpsAfterReading = {transfer::reader::FollowUpsOf::SurveyWindow, activeForm,
                                     WindowsWithPasses(app)};
    app.import.FileKindCode = kDepartmentDataFileKind;
    core::PrepareFileDialog(app);
    const auto chosen = core::ShowOpen(app);
    // Only a dialog that returns an error gives false. An empty name returned without an error
    // goes on: nothing is read, but the passes and the refresh below still run. A failed reading
    // returns true, so the caller cannot tell it from a finished import.
    if (!chosen.ok())
        return false;
    // A reading that did not read stored nothing and has said why: the
    // windows and what they show stay as they are.
    if (!chosen.value().isEmpty() && services.read
        && services.read(app, values, chosen.value(), services.reading) != transfer::reader::ReadingResult::Read)
        return true;

    FollowUpFailures failures;
    // Comes before the windows are refreshed, so the rows they read again already carry the new
    // code.
    failures.note(kRekeyNationality, core::RekeyOldNationalityCode(app));
    core::EndBusy(app.ui);
    app.ui.beep();
    core::SetStatusText(app.ui, QString());

    for (const DepartmentImportWindow& row : DepartmentImportWindows()) {
        if (!RowApplies(app, row))
            continue;
        // Has to precede the refresh below, which reads the grids again and would otherwise show
        // the rows as they were before the passes.
        if (row.rederive)
            row.rederive(app, failures);
        for (const QString& form : row.forms) {
            // The row applies as soon as one of its forms is open, so each name is checked on its
            // own before it is refreshed.
            if (!app.forms.isLoaded(form))
                continue;
            // A window that cannot be found again has nothing to refresh or show.
            (void)surveys::common::RefreshOpenSurveyForm(app, form, row.grids);
            if (row.deleteByRowsOf.isEmpty())
                continue;
            if (surveys::common::SurveyForm* window = surveys::common::FindSurveyForm(app.forms, form)) {
                const plausi::data::SurveyGridReader* grid = window->windowReader().grid(row.deleteByRowsOf);
                // The button is hidden both when the window has no grid of that name and when the
                // grid has no rows; one record is enough to show it.
                window->setControlVisible(QStringLiteral("Löschen"), grid && grid->recordCount() > 0);
            }
        }
    }

    app.ui.processEvents();
    SourcePasses(app, values.ImportSource, failures);
    // Same condition as for the reading above. A failed reading has already returned, so at this
    // point it means that the file was read and its passes have run.
    if (!chosen.value().isEmpty() && services.read)
        FollowUpsRun(app, failures);
    failures.show(app, kFailuresTitle);
    return true;
}

}  // namespace imports

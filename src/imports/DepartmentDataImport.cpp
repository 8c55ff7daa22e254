#include "imports/DepartmentDataImport.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/StatusLine.h"
#include "core/housekeeping/ClassKeys.h"
#include "core/housekeeping/DataRepairs.h"
#include "core/housekeeping/Merges.h"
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

// A follow-up step that cannot write is told once, naming the step; it
// leaves the rows it works on as they were, and the steps after it still
// bring what they can in line.
void TellFailedStep(core::App& app, const QString& step, const platform::Status& status)
{
    core::ShowFailureOf(app, u"Fehler beim Anpassen der Abteilungsdaten: " + step, status);
}

void NormaliseEntryPhaseOrTell(core::App& app)
{
    TellFailedStep(app, QStringLiteral("Klassen der Schuleingangsphase"), maintenance::NormaliseEntryPhase(app));
}

void NormaliseUpperSchoolOrTell(core::App& app)
{
    TellFailedStep(app, QStringLiteral("Klassen der Oberstufe"), maintenance::NormaliseUpperSchool(app));
}

void MoveAndRecodeTeacherRowsOrTell(core::App& app)
{
    TellFailedStep(app, QStringLiteral("Übernahme der Ermäßigungen (Satz67) in die Tätigkeiten (Satz65)"),
                   maintenance::MoveAndRecodeTeacherRows(app));
}

void ExaminationTracksToG9OrTell(core::App& app)
{
    TellFailedStep(app, QStringLiteral("Bildungsgang G9 der Abiturdaten"), maintenance::ExaminationTracksToG9(app));
}

void MergeMarkedAgeRows(core::App& app)
{
    if (maintenance::SchoolRows(app, QStringLiteral("SATZ95"), QStringLiteral("Not X95AS = 0")) > 0)
        (void)core::MergeAsMarkedRows(app, 0);
}

void MergeMarkedLeaverRows(core::App& app)
{
    if (maintenance::SchoolRows(app, QStringLiteral("SATZ54"), QStringLiteral("Not V54AS = 0")) > 0)
        (void)core::MergeAsMarkedRows(app, 1);
}

// The school authority's short name from the school directory, for a
// school whose master record has none yet.
void FillAuthorityShortName(core::App& app)
{
    const QString& school = app.school.CurrentSchoolNumber;
    if (maintenance::SchoolRows(app, QStringLiteral("SATZ01")) <= 0 || !app.db.SchoolDirectoryDb)
        return;
    const auto current = app.db.SurveyDb->scalar(QStringLiteral("SELECT B01TKUR FROM Satz01 WHERE zSNR = ?"), {school});
    if (!current.ok() || !platform::db::toText(current.value()).trimmed().isEmpty())
        return;
    const auto authority =
        app.db.SchoolDirectoryDb->scalar(QStringLiteral("SELECT SchulträgerNr FROM DBS WHERE Schulnr = ?"), {school});
    if (!authority.ok())
        return;
    const auto shortName =
        app.db.SchoolDirectoryDb->scalar(QStringLiteral("SELECT KurzBez FROM Schulträger WHERE Schulnr = ?"),
                                         {platform::db::toText(authority.value()).trimmed()});
    if (!shortName.ok())
        return;
    core::ShowFailureOf(app, QStringLiteral("Fehler beim Speichern der Kurzbezeichnung des Schulträgers"),
                        app.db.SurveyDb->execute(QStringLiteral("UPDATE Satz01 SET B01TKUR = ? WHERE zSNR = ?"),
                                                 {platform::db::toText(shortName.value()), school}));
}

// The program's file dialog for department data; empty when cancelled or
// no name was given.
QString ChooseDepartmentFile(core::App& app)
{
    app.import.FileKindCode = kDepartmentDataFileKind;
    core::PrepareFileDialog(app);
    const auto chosen = core::ShowOpen(app);
    return chosen.ok() ? chosen.value() : QString();
}

}  // namespace

ReadingServices ProgramReadingServices()
{
    ReadingServices services;
    services.LoadSchoolMasterData = school::LoadSchoolMasterData;
    services.LoadMinuteModel = school::LoadMinuteModel;
    services.AbgleichSatz04WeitereSF = school::AbgleichSatz04WeitereSF;
    services.UpdateTeacherWeeklyHours = surveys::lid::UpdateTeacherWeeklyHours;
    services.RenumberTeacherRows = surveys::lid::RenumberTeacherRows;
    services.NormaliseAbiturGrades = transfer::NormaliseAbiturGrades;
    services.IsFspOfSchool = school::IsFspOfSchool;
    return services;
}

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
    for (const Rule& r : kRules)
        if (r.prefix ? form.startsWith(QStringView(r.form)) : form == QStringView(r.form))
            source = r.source;
    return source;
}

void ImportDepartmentData(core::App& app, const DepartmentImportServices& services)
{
    const core::SchoolContext& school = app.school;
    app.DepartmentDataMode = true;
    RecordFileValues values;
    values.ImportSource = 0;
    const QString file = ChooseDepartmentFile(app);
    if (!file.isEmpty() && services.read) {
        // A reading that ended early has said why; the steps below still
        // bring what is stored in line.
        (void)services.read(app, values, file, services.reading);
        surveys::lid::UpdateTeacherWeeklyHours(app);
    }
    (void)core::RekeyOldNationalityCode(app);
    NormaliseEntryPhaseOrTell(app);
    NormaliseUpperSchoolOrTell(app);
    if (school.IsVocationalCollege)
        (void)maintenance::ApplyVocationalClassMapping(app);
    (void)surveys::scd011::SetReligionSortKeys(app);
    (void)surveys::scd012::SetLeaverSortGroups(app);
    (void)surveys::kld::UpdateResidencePlaces(app);
    ExaminationTracksToG9OrTell(app);
    MoveAndRecodeTeacherRowsOrTell(app);
    MergeMarkedAgeRows(app);
    MergeMarkedLeaverRows(app);
    (void)surveys::kld::FoldMigrationDetails(app);
    maintenance::RecodeClassCodes(app);
    maintenance::RecodeCourseOfEducation(app, QStringLiteral("Abteilungsdaten"));
    maintenance::RecomputeLeaverTotals(app);
    maintenance::RecodeLeaverCodes(app);
    maintenance::ClearOldSupportFocusCodes(app);
    if (!school.IsWaldorfSchool)
        (void)maintenance::DeriveGermanSupportGroups(app);
    FillAuthorityShortName(app);
}

const std::vector<DepartmentImportWindow>& DepartmentImportWindows()
{
    using App = core::App;
    const QStringList grid1{QStringLiteral("Grid1")};
    static const std::vector<DepartmentImportWindow> rows{
        {QStringLiteral("address"), {QStringLiteral("frmDependancen")}, {}, {}, grid1},
        {QStringLiteral("teacher"),
         {QStringLiteral("frmLID123")},
         [](App& app) { return !maintenance::AnyFormLoaded(app, maintenance::TeachingWindows()); },
         MoveAndRecodeTeacherRowsOrTell,
         {QStringLiteral("Grid1"), QStringLiteral("Grid2"), QStringLiteral("Grid3"), QStringLiteral("Grid4"),
          QStringLiteral("Grid5"), QStringLiteral("Grid6"), QStringLiteral("Grid7"), QStringLiteral("Grid8")},
         QStringLiteral("Grid1")},
        {QStringLiteral("class"),
         {QStringLiteral("frmKLD323"), QStringLiteral("frmKLD323BK")},
         {},
         [](App& app) {
             if (!app.school.IsVocationalCollege) {
                 NormaliseEntryPhaseOrTell(app);
                 NormaliseUpperSchoolOrTell(app);
             }
             maintenance::RecodeClassCodes(app);
         },
         {QStringLiteral("Grid1"), QStringLiteral("Grid2"), QStringLiteral("Grid3"), QStringLiteral("Grid4")}},
        {QStringLiteral("residence sheet"),
         {QStringLiteral("frmKLD323_Sond"), QStringLiteral("frmKLD323BK_Sond")},
         {},
         NormaliseUpperSchoolOrTell,
         {QStringLiteral("Grid1"), QStringLiteral("Grid2")}},
        {QStringLiteral("age-structure sheet"),
         {QStringLiteral("frmKLD323_Alter"), QStringLiteral("frmKLD323BK_Alter")},
         {},
         [](App& app) {
             MergeMarkedAgeRows(app);
             NormaliseUpperSchoolOrTell(app);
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
         [](App& app) {
             NormaliseEntryPhaseOrTell(app);
             NormaliseUpperSchoolOrTell(app);
             maintenance::RecodeCourseOfEducation(app, QStringLiteral("Abteilungsdaten"));
         },
         grid1,
         QStringLiteral("Grid1")},
        {QStringLiteral("leavers"),
         {QStringLiteral("frmSCD012"), QStringLiteral("frmSCD012A"), QStringLiteral("frmSCD012BK"),
          QStringLiteral("frmSCD012WB")},
         {},
         [](App& app) {
             MergeMarkedLeaverRows(app);
             maintenance::RecodeLeaverCodes(app);
             (void)surveys::scd012::SetLeaverSortGroups(app);
         },
         {QStringLiteral("Grid1"), QStringLiteral("Grid2")}},
        {QStringLiteral("religion sheet"),
         {QStringLiteral("frmSCD011_1")},
         {},
         [](App& app) {
             if (IsOneOf(app.school.SchoolForm, {u"G ", u"V ", u"PS"}))
                 TellFailedStep(app, QStringLiteral("Klassen der Schuleingangsphase"),
                                core::NormaliseClassCodes(app));
             NormaliseUpperSchoolOrTell(app);
             maintenance::ClearOldSupportFocusCodes(app);
             (void)surveys::scd011::SetReligionSortKeys(app);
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
         [](App& app) {
             if (!app.school.IsWaldorfSchool)
                 (void)maintenance::DeriveGermanSupportGroups(app);
         },
         {}},
        {QStringLiteral("boarding"), {QStringLiteral("frmInternat")}, {}, {}, {}},
        {QStringLiteral("language"), {QStringLiteral("frmX99SPRACHE"), QStringLiteral("frmX92Fakir")}, {}, {}, {}},
        {QStringLiteral("migration"),
         {QStringLiteral("frmMigration")},
         {},
         [](App& app) {
             if (maintenance::IsUpperSchoolForm(app.school.SchoolForm)) {
                 NormaliseUpperSchoolOrTell(app);
                 (void)maintenance::SetMigrationSortKeys(app);
             }
             (void)surveys::kld::FoldMigrationDetails(app);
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

bool ImportDepartmentDataOfSurveyWindows(core::App& app, const QString& activeForm,
                                         const DepartmentImportServices& services)
{
    app.DepartmentDataMode = true;
    core::EndBusy(app.ui);
    RecordFileValues values;
    values.ImportSource = DepartmentImportSource(activeForm);
    app.import.FileKindCode = kDepartmentDataFileKind;
    core::PrepareFileDialog(app);
    const auto chosen = core::ShowOpen(app);
    if (!chosen.ok())
        return false;
    if (!chosen.value().isEmpty() && services.read)
        (void)services.read(app, values, chosen.value(), services.reading);

    (void)core::RekeyOldNationalityCode(app);
    core::EndBusy(app.ui);
    app.ui.beep();
    core::SetStatusText(app.ui, QString());

    for (const DepartmentImportWindow& row : DepartmentImportWindows()) {
        if (!maintenance::AnyFormLoaded(app, row.forms) || (row.applies && !row.applies(app)))
            continue;
        if (row.rederive)
            row.rederive(app);
        for (const QString& form : row.forms) {
            if (!app.forms.isLoaded(form))
                continue;
            // A window that cannot be found again has nothing to refresh or show.
            (void)surveys::common::RefreshOpenSurveyForm(app, form, row.grids);
            if (row.deleteByRowsOf.isEmpty())
                continue;
            if (surveys::common::SurveyForm* window = surveys::common::FindSurveyForm(app.forms, form)) {
                const plausi::data::SurveyGridReader* grid = window->windowReader().grid(row.deleteByRowsOf);
                window->setControlVisible(QStringLiteral("Löschen"), grid && grid->recordCount() > 0);
            }
        }
    }

    app.ui.processEvents();
    switch (values.ImportSource) {
    case 2:
        (void)surveys::kld::UpdateResidencePlaces(app);
        break;
    case 7:
        ExaminationTracksToG9OrTell(app);
        break;
    default:
        break;
    }
    return true;
}

}  // namespace imports

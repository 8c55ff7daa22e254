/*
 * Runs the menu commands for checking survey data, printing the findings and opening the two
 * reconciliation forms. The total check prepares the data in a fixed order, starts the run and
 * then decides from row counts whether a notice form is shown. The checks of a single record or
 * Beleg first update the school's coordinates and then hand over to the dispatch functions. The
 * report commands leave their choices in shared application state before they open the print form,
 * so that state has to be written first.
 */
#include "shell/CheckMenu.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/database/DomainFunctions.h"
#include "core/database/SchemaOperations.h"
#include "maintenance/CodeRemapping.h"
#include "platform/db/Database.h"
#include "platform/db/JetTranslator.h"
#include "platform/ui/MessageService.h"
#include "plausi/PlausiState.h"
#include "plausi/TotalCheck.h"
#include "plausi/report/CheckReport.h"
#include "school/SchoolMasterData.h"
#include "shell/CheckDispatch.h"
#include "surveys/kld/MigrationClassRows.h"
#include "surveys/scd012/checks/LeaverCheckRun.h"
#include "transfer/KeysAndDefaultData.h"

#include <QCoreApplication>

namespace shell {

namespace {

// Counts only rows whose zSNR matches the current school, with the values bound separately from
// the criteria text. A failed count is -1, so callers must choose deliberately between <= 0 and ==
// 0.
int schoolCount(core::App& app, const QString& expression, const QString& table, const QString& databasePath)
{
    const core::BoundCriteria school = core::CurrentSchoolCriteria(app, QStringLiteral("zSNR"));
    return core::DCount(app, expression, table, school.criteria, school.values, databasePath);
}

// Rows of training places and of the further vocational table whose counts
// are all 0 say nothing and would only raise findings.
void DeleteEmptyTrainingRows(core::App& app)
{
    platform::db::Database* survey = app.db.SurveyDb.get();
    if (!survey)
        return;
    const QString school = app.school.CurrentSchoolNumber;
    (void)survey->execute(QStringLiteral("Delete * From Satz85 WHERE zSNR = ? and K85BET = 0 and K85TR = 0;"), {school});
    // Satz86 is deleted from only if the table exists. Both delete results are discarded, so a
    // failed delete does not stop the check. A row with a Null count stays, because Null = 0 is
    // not true in SQL.
    if (core::TableExists(app, QStringLiteral("Satz86"), QStringLiteral("1")))
        (void)survey->execute(QStringLiteral("Delete * From Satz86 WHERE zSNR = ? and K86OHNE = 0 and K866M = 0 and "
                                             "K8612M = 0 and K8618M = 0;"),
                              {school});
}

// The school's coordinates, which the checks read, brought up to date; a
// failure is shown and the check does not run.
bool SchoolCoordinatesUpdated(core::App& app)
{
    return core::ShowFailureOf(app, QStringLiteral("Fehler beim Eintragen der Koordinaten der Schule"),
                               school::UpdateSchoolCoordinates(app));
}

}  // namespace

void TotalCheckCommand(ShellContext& ctx)
{
    core::App& app = ctx.app;
    // The flag is text and must be cleared on each way out. The steps below short-circuit: the
    // first failure skips the rest. A Satz81 count of 0 or -1 skips the migration sync and goes
    // on, while a count of 12 requires the sync to succeed.
    app.TotalCheckRunning = QStringLiteral("Wahr");
    // The runs read what these steps write: after a failure the check ends
    // before any run, with the step's message, and nothing is marked checked.
    const bool prepared =
        (schoolCount(app, QStringLiteral("*"), QStringLiteral("Satz81"), app.paths.SurveyDbPath) <= 0
         || surveys::kld::SyncMigrationRows(app).ok())  // shows its own failure
        && (app.school.IsWaldorfSchool
            || core::ShowFailureOf(app, QStringLiteral("Fehler beim Ermitteln der Deutschfördergruppen"),
                                   maintenance::DeriveGermanSupportGroups(app)))
        && SchoolCoordinatesUpdated(app);
    if (!prepared) {
        app.TotalCheckRunning.clear();
        return;
    }
    // Defaults are synced before the run, and each set only if its own test passes; a set that is
    // skipped does not stop the check.
    if (transfer::VorgabeOk(app, QStringLiteral("SCD012")))
        transfer::SyncSCD012Defaults(app);
    if (transfer::VorgabeOk(app, QStringLiteral("Adressen")))
        transfer::SyncAddressDefaults(app);
    if (app.school.IsVocationalCollege)
        DeleteEmptyTrainingRows(app);
    plausi::RunTotalCheck(app, ctx.windows);
    // Cleared directly after the run, so the early returns below need not do it.
    app.TotalCheckRunning.clear();

    if (app.school.SchoolIsClosing)
        return;
    // A failed count (-1) ends the command as no findings do; of the comment
    // rows only a count of exactly 0 shows the notice.
    if (schoolCount(app, QStringLiteral("Art"), QStringLiteral("Plausitabelle"), app.paths.AdminDbPath) <= 0)
        return;
    if (schoolCount(app, QStringLiteral("B03LfdNr"), QStringLiteral("Satz03"), app.paths.SurveyDbPath) == 0)
        ctx.windows.ShowFormModal(QStringLiteral("frmKMInfo"));
}

void CheckRecordCommand(ShellContext& ctx)
{
    if (SchoolCoordinatesUpdated(ctx.app))
        CheckSelectedRecord(ctx.app, ctx.windows);
}

void CheckBelegCommand(ShellContext& ctx)
{
    if (SchoolCoordinatesUpdated(ctx.app))
        CheckSelectedBeleg(ctx.app, ctx.windows);
}

// Maps a form name to its print list code. Whole names are compared, so frmKLD323_Sond gives 116
// and not the 115 of frmKLD323.
int CheckReportListCode(const QString& form)
{
    struct Row {
        int code;
        std::initializer_list<const char*> forms;
    };
    static const Row kRows[] = {
        {113, {"frmLID123"}},
        {115, {"frmKLD323", "frmKLD323BK"}},
        {116, {"frmKLD323_Sond", "frmKLD323BK_Sond"}},
        {117, {"frmKLD323_Alter", "frmKLD323BK_Alter"}},
        {118, {"frmKLD323BK_AUSB"}},
        {119, {"frmKLD323_Eingang"}},
        {114, {"frmUVD223", "frmUVD223BK", "frmUVD223FW", "frmUVD223WB"}},
        {112, {"frmSCD012A", "frmSCD012BK", "frmSCD012WB"}},
        {111, {"frmSCD011_1", "frmSCD011_2", "frmSCD011_3", "frmSCD011_5", "frmSCD011_6", "frmSCD011_7"}},
        {121, {"frmABIERGA", "frmABIERBK"}},
        {124, {"frmX99SPRACHE"}},
        {125, {"frmMigration"}},
        {126, {"frmInternat"}},
        {127, {"frmFakir"}},
        {128, {"frmDependancen"}},
        {129, {"frmFördergruppen", "frmFördgrBK", "frmFördgrFW"}},
        {130, {"frmWahlpflicht"}},
    };
    // Case is ignored, so FRMLID123 also gives 113. The names are decoded as UTF-8 because some
    // contain umlauts.
    for (const Row& r : kRows)
        for (const char* f : r.forms)
            if (form.compare(QString::fromUtf8(f), Qt::CaseInsensitive) == 0)
                return r.code;
    // An empty or unlisted name ends here.
    return 100;
}

void CheckReportCommand(ShellContext& ctx, bool withDescription)
{
    core::App& app = ctx.app;
    QCoreApplication::processEvents();
    plausi::report::PrepareCheckReport(app, surveys::scd012::checks::LeaverFindingKeys());
    app.ui.setBusyCursor(true);
    plausi::State(app).ErrorListWithDescription = withDescription;
    // Read before the print form opens, while the survey form is still the one being asked for.
    app.print.PrintListCode = CheckReportListCode(ctx.windows.ActiveSurveyFormName());
    ctx.windows.ShowForm(QStringLiteral("frmDrucken"));
    app.ui.setBusyCursor(false);
}

void CheckReportFromNotice(ShellContext& ctx)
{
    core::App& app = ctx.app;
    plausi::report::PrepareCheckReport(app, surveys::scd012::checks::LeaverFindingKeys());
    app.ui.setBusyCursor(true);
    plausi::State(app).ErrorListWithDescription = true;
    app.print.PrintListCode = 100;
    // Reset before the modal form opens, so the user does not work in it under a busy cursor.
    app.ui.setBusyCursor(false);
    ctx.windows.ShowFormModal(QStringLiteral("frmDrucken"));
}

void ReconcileClassesWithTeaching(ShellContext& ctx)
{
    // Cleared first, so the form does not open with a code left from earlier use.
    plausi::State(ctx.app).ReconciliationErrorCode.clear();
    ctx.windows.ShowForm(QStringLiteral("frmAbgleichKLDUVD"));
}

void ReconcileTeachingWithClasses(ShellContext& ctx)
{
    ctx.windows.ShowForm(QStringLiteral("frmAbgleichUVDKLD"));
}

}  // namespace shell

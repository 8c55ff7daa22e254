/*
 * Runs the commands that export, restore and close. An export first sets the mode switches on the
 * App that the record writer reads, then hands the transfer code the menu states and the writer's
 * services. After a restore, the school's rows pass through a fixed chain of conversions in which
 * a reported failure is shown and ends the chain. Closing a survey window goes through the
 * question about a pending new row before the window is unloaded and the overview returns.
 */
#include "shell/FileMenuCommands.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/CompanionPrograms.h"
#include "core/StatusLine.h"
#include "core/housekeeping/ClassKeys.h"
#include "core/housekeeping/DataRepairs.h"
#include "core/housekeeping/Merges.h"
#include "maintenance/CatalogueMigrations.h"
#include "maintenance/CodeRemapping.h"
#include "maintenance/DataFollowUpSteps.h"
#include "platform/db/Database.h"
#include "school/SchoolMasterData.h"
#include "shell/MainWindowRules.h"
#include "shell/MenuModel.h"
#include "shell/RecordFileMenuStates.h"
#include "shell/modMenue.h"
#include "surveys/common/SurveyForm.h"
#include "surveys/common/SurveyTexts.h"
#include "surveys/kld/ClassHousekeepingTools.h"
#include "surveys/kld/ClassNumbering.h"
#include "surveys/kld/MigrationClassRows.h"
#include "surveys/scd011/ReligionRows.h"
#include "surveys/scd012/LeaverTracks.h"
#include "transfer/AbiturGrades.h"
#include "transfer/DeliveryReadiness.h"
#include "transfer/ExportGate.h"
#include "platform/base/Text.h"

#include <QStringList>

namespace shell {

using platform::text::IsOneOf;
using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Icon;

namespace {

// The mode switches the record writer reads, set by each export item before
// it writes.
struct ExportSwitches {
    // Each switch is off unless a caller turns it on; the export commands name all three so the
    // choice is visible at the call.
    bool departmentData = false;
    bool delivery = false;
    bool schoolAuthority = false;
};

// Writes all three switches together, so none is left over from the export before. They keep these
// values after the export has ended.
void Set(core::App& app, const ExportSwitches& s)
{
    app.DepartmentDataMode = s.departmentData;
    app.DeliveryExport = s.delivery;
    app.SchoolAuthorityExport = s.schoolAuthority;
}

// Hands the writer functions from the class and grade code as callbacks.
transfer::RecordSequenceServices WriterServices()
{
    transfer::RecordSequenceServices services;
    services.GenerateRunningNumbers = surveys::kld::GenerateRunningNumbers;
    services.NormaliseAbiturGrades = transfer::NormaliseAbiturGrades;
    return services;
}

// Deferral rows of another survey year go, all of the school's together.
// Rows that stay would be taken for this year's: a failure is shown.
void DeleteDeferralsOfAnotherYear(core::App& app)
{
    const QString failed = QStringLiteral("Fehler beim Löschen der Zurückstellungen eines anderen Erhebungsjahres");
    // Only the last two characters are compared: a school year text ending in 2025 gives "25".
    const QString year = app.SchoolYearText.right(2);
    // A row without a version counts as one of another year. The IsNull test is needed because in
    // SQL a comparison with Null is never true.
    const auto rows = app.db.SurveyDb->countRows(
        QStringLiteral("SELECT * FROM Satz43 WHERE zSNR = ? AND (IsNull(S43Version) Or S43Version <> ?)"),
        {app.school.CurrentSchoolNumber, year});
    // The count decides whether anything is deleted: with no row of another year, this year's rows
    // stay. A single old row is enough for the DELETE below, which filters by school number alone.
    if (!core::ShowFailureOf(app, failed, rows) || rows.value() == 0)
        return;
    core::ShowFailureOf(app, failed,
                        app.db.SurveyDb->execute(QStringLiteral("DELETE FROM Satz43 WHERE zSNR = ?"),
                                                 {app.school.CurrentSchoolNumber}));
}

// Closes the active survey window; the record-count overview comes back
// unless the teacher window is still open.
void CloseAndShowOverview(ShellContext& ctx)
{
    if (!modMenue::CloseSurveyForm(ctx)) {
        // The window kept itself open over an edit that could not be
        // stored: its own file menu stays the one shown.
        ctx.menu.Hide(QStringLiteral("mnoDateiAD"));
        return;
    }
    // Reached only after the window has really closed.
    if (!ctx.windows.IsFormLoaded(QStringLiteral("frmLID123")))
        ctx.windows.ShowForm(QStringLiteral("frmGesamtDaten"));
}

// A new row pending in the grid is dropped only after the question; false
// when the user keeps it.
bool MayLeavePendingRow(ShellContext& ctx, surveys::common::SurveyForm* form, const QString& grid)
{
    // No window or no row being added means nothing can be lost, so no question is asked.
    if (!form || !form->gridAdding(grid))
        return true;
    // Any answer other than Yes keeps the row and stops the caller.
    if (ctx.app.ui.show(surveys::common::LeaveWithoutSavingQuestion()) != Answer::Yes)
        return false;
    // The row is dropped here, before the caller goes on to close the window.
    form->abandonNewRow(grid);
    return true;
}

}  // namespace

void ExportDepartmentDataCommand(ShellContext& ctx)
{
    Set(ctx.app, {.departmentData = true, .delivery = false, .schoolAuthority = false});
    // Lives until the function returns, and so spans the whole export.
    RecordFileMenuStates menus(ctx.menu);
    // Nothing follows the file; the export has shown every failure itself.
    transfer::ExportDepartmentData(ctx.app, menus, WriterServices());
}

void ExportSchoolAuthorityDataCommand(ShellContext& ctx)
{
    Set(ctx.app, {.departmentData = false, .delivery = false, .schoolAuthority = true});
    RecordFileMenuStates menus(ctx.menu);
    transfer::ExportSchoolAuthorityData(ctx.app, menus, WriterServices());
}

void ExportDeliveryCommand(ShellContext& ctx, transfer::ExportGateWindows& gate)
{
    core::App& app = ctx.app;
    app.DepartmentDataMode = false;
    // The year is checked before the delivery switch is set and before Satz01 is touched, so a
    // refused export leaves both as they were.
    if (!transfer::IsPresetYearCurrent(app)) {
        const QString& br = app.LineBreak;
        app.ui.show({u"In der Datei PRQPL32.INI ist nicht das aktuelle Vorgabejahr eingetragen!" + br
                         + u"Bitte setzen Sie sich mit der Service-Stelle des Orvando" + br
                         + u"oder Ihrem Fachberater in Verbindung!" + br + br + u"Export abgebrochen!",
                     QStringLiteral("Export abgebrochen"), Icon::None, Buttons::Ok, 0, {}});
        return;
    }
    // The switches and the screen size in Satz01 are in place before PrepareDelivery runs, so what
    // it reads there is already current.
    Set(app, {.departmentData = false, .delivery = true, .schoolAuthority = false});
    (void)app.db.SurveyDb->execute(QStringLiteral("UPDATE Satz01 SET B01BAKVQPC = ? WHERE zSNR = ?"),
                                   {school::ScreenResolutionText(), app.school.CurrentSchoolNumber});
    RecordFileMenuStates menus(ctx.menu);
    // Encryption follows only when PrepareDelivery returns true and a key management service is
    // set; otherwise the command ends here.
    if (transfer::PrepareDelivery(app, menus, gate, WriterServices()) && ctx.services.KeyManagement)
        ctx.services.KeyManagement(QStringLiteral("verschlüsseln"));
}

void DeleteDataCommand(ShellContext& ctx)
{
    ctx.windows.UnloadForm(QStringLiteral("frmKommentar"));
    ctx.windows.ShowFormModal(QStringLiteral("frmLöschen"));
}

// The steps depend on their order: later ones work on codes and keys that earlier ones have
// converted. A new step belongs after those whose results it reads, and it should go through done
// so that its failure stops the chain.
bool AfterRestore(ShellContext& ctx)
{
    core::App& app = ctx.app;
    const core::SchoolContext& school = app.school;
    // Shows the step that failed and why; the steps after it are not taken.
    const auto done = [&app](const char16_t* step, const platform::Status& status) {
        // The step has already run by the time its status arrives here; done only judges the
        // result. Callers must return at once on false, or the following steps would still run.
        if (status.ok())
            return true;
        const QString& br = app.LineBreak;
        core::ShowFailure(app,
                          u"Die Daten der Schule konnten nicht vollständig an die aktuelle Erhebung angepasst werden."
                              + br + u"Nicht ausgeführt: " + QString::fromUtf16(step) + u" und die Schritte danach."
                              + br + u"Die Daten in KVQPC.MDB bleiben erhalten. Bitte lesen Sie die Sicherung "
                              + u"erneut ein, wenn die Ursache behoben ist.",
                          status.error(), QStringLiteral("Sicherung einlesen"));
        return false;
    };
    if (!done(u"Umschlüsselung der Staatsangehörigkeit 133", core::RekeyOldNationalityCode(app, true)))
        return false;
    // The || matters: NormaliseUpperSchool is called only if NormaliseEntryPhase succeeded, since
    // the right-hand side is not evaluated after a failure.
    if (!done(u"Klassen der Schuleingangsphase", maintenance::NormaliseEntryPhase(app))
        || !done(u"Klassen der Oberstufe", maintenance::NormaliseUpperSchool(app)))
        return false;
    // A school takes exactly one of the two paths: vocational colleges get the class mapping, and
    // the rest get their part-class keys padded.
    if (school.IsVocationalCollege) {
        if (!done(u"Zuordnung der Klassen nach APOBK_neu", maintenance::ApplyVocationalClassMapping(app)))
            return false;
    } else if (!done(u"Teilklassenkennungen der Klassen", core::PadPartClassKeys(app))) {
        return false;
    }
    if (!done(u"Wohnorte der Klassen", surveys::kld::UpdateResidencePlaces(app)))
        return false;
    if (!done(u"Umschlüsselung der Klassendaten", maintenance::RecodeClassCodes(app)))
        return false;
    if (!done(u"Bildungsgang G9 der Abiturdaten", maintenance::ExaminationTracksToG9(app)))
        return false;
    // A step whose rows cannot be counted is not passed over as if there
    // were none: it stops the adjustment as its own failure would.
    if (!done(u"Übernahme der Ermäßigungen (Satz67) in die Tätigkeiten (Satz65)",
              maintenance::WhenSchoolHasRows(app, QStringLiteral("SATZ67"), {},
                                             [&app] { return core::MoveSatz67RowsToSatz65(app); })))
        return false;
    // Two counts decide whether first names are filled in: all teacher rows of the school, and
    // those whose first name is Null or empty.
    const auto teachers = maintenance::SchoolRows(app, QStringLiteral("SATZ61"));
    const auto withoutFirstName =
        maintenance::SchoolRows(app, QStringLiteral("Satz61"), QStringLiteral("(IsNull(L61VNAM) Or L61VNAM = '')"));
    // A failed count becomes the status of the step. Names are filled only if the counts match,
    // that is, if no teacher has a first name: 40 of 40 runs the filling, 39 of 40 skips it and
    // counts as success, so first names already entered are left alone.
    if (!done(u"Vornamen der Lehrkräfte",
              !teachers.ok()           ? platform::Status(teachers.error())
              : !withoutFirstName.ok() ? platform::Status(withoutFirstName.error())
              : teachers.value() == withoutFirstName.value() ? core::FillTeacherFirstNames(app)
                                                             : platform::Status()))
        return false;
    if (!done(u"Umschlüsselung der Lehrerdaten", maintenance::RecodeTeacherCodesWhenNeeded(app)))
        return false;
    // The religion sort keys are set only after the migration details have been folded without a
    // failure.
    if (!done(u"Zuwanderungsgeschichte der Klassen", surveys::kld::FoldMigrationDetails(app))
        || !done(u"Sortierschlüssel der Religionszugehörigkeit", surveys::scd011::SetReligionSortKeys(app)))
        return false;
    DeleteDeferralsOfAnotherYear(app);
    // Runs after the leaver tracks and class codes have been converted above.
    if (!done(u"Sortiergruppen der Abgänger", surveys::scd012::SetLeaverSortGroups(app)))
        return false;
    if (!done(u"Umschlüsselung der Bildungsgänge der Unterrichtsdaten",
              maintenance::RecodeCourseOfEducation(app, QStringLiteral("Abteilungsdaten"))))
        return false;
    // The deletion of old leaver presets shows its own failure.
    if (!app.setup.PresetDataRequired && !core::DeleteOldScd012Presets(app))
        return false;
    return true;
}

void CloseSurveyWindowCommand(ShellContext& ctx)
{
    ctx.menu.Show(QStringLiteral("mnoDateiAD"));
    ctx.menu.Hide(QStringLiteral("mnoDateiSD"));
    if (ctx.windows.IsFormLoaded(QStringLiteral("frmImportTabelle")))
        ctx.windows.UnloadForm(QStringLiteral("frmImportTabelle"));
    // Read after the import table has been unloaded. The name may be empty, and the form pointer
    // may be null even for a known name; MayLeavePendingRow accepts null.
    const QString name = ctx.windows.ActiveSurveyFormName();
    surveys::common::SurveyForm* form =
        name.isEmpty() ? nullptr : surveys::common::FindSurveyForm(ctx.app.forms, name);
    // These two windows are asked about a pending row in grdJahrgang, not in Grid1.
    if (IsOneOf(name, {u"frmSCD011_6", u"frmSCD011_7"})) {
        if (!MayLeavePendingRow(ctx, form, QStringLiteral("grdJahrgang")))
            return;
    } else if (!name.isEmpty()
               && !IsOneOf(name, {u"frmFördergruppen", u"frmFördgrBK", u"frmFördgrFW", u"frmSCD011_2", u"frmSCD011_3",
                                  u"frmSCD011_5", u"frmInternat", u"frmX99SPRACHE", u"frmGesamtDaten", u"frmFakir"})) {
        // Reached by windows not named in the list above, which close without this question. A new
        // window whose main grid is not Grid1 needs an entry there or a branch of its own.
        if (!MayLeavePendingRow(ctx, form, QStringLiteral("Grid1")))
            return;
        // The reminder appears only once the pending row is settled, so a user who stays in the
        // window does not see it.
        if (name == u"frmDependancen") {
            const QString& br = ctx.app.LineBreak;
            ctx.app.ui.show({u"Hinweis:" + br + br
                                 + u"Sofern Sie Daten im Beleg Adressen hinzugefügt, gelöscht oder geändert haben," + br
                                 + u"pflegen Sie bitte die Änderungen auch im Omnavist nach!",
                             QStringLiteral("Hinweis!"), Icon::Information, Buttons::Ok, 0, {}});
        }
    }
    CloseAndShowOverview(ctx);
}

void InitialisationCommand(ShellContext& ctx)
{
    // Refused before the question is put, so the user is not asked about something that cannot
    // start.
    if (RefuseWhileEvaluationRuns(ctx))
        return;
    const QString& br = ctx.app.LineBreak;
    const Answer answer = ctx.app.ui.show({u"Um die Initialisierung auszuführen, muss KVQPC beendet werden." + br + br
                                               + u"Wollen Sie KVQPC jetzt neu initialisieren?",
                                           QStringLiteral("KVQPC-Initialisierung"), Icon::Warning, Buttons::YesNo, 0,
                                           {}});
    if (answer != Answer::No)
        core::StartInitialisation(ctx.app);
}

void DeliveryFileWindowCommand(ShellContext& ctx)
{
    const QString window = QStringLiteral("Lieferdatei");
    {
        // The inner block ends the busy state before processEvents runs below; without the braces
        // it would last until the function returns.
        core::BusyScope busy(ctx.app.ui);
        // Nothing opens while the program has no such window.
        if (ctx.windows.HasForm(window))
            ctx.windows.ShowForm(window);
    }
    // Runs whether or not a window was opened, and lets the user interface handle its waiting
    // events.
    ctx.app.ui.processEvents();
}

}  // namespace shell

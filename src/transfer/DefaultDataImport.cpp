/*
 * Carries the decisions of the default-data dialog: which boxes are offered, which questions are
 * asked and when the overview window goes and returns. ImportDefaultDataFromDialog runs its steps
 * in a fixed order and leaves early on no ticks, a No or a failed backup; after that it hands the
 * chosen kinds to KeyManagement as a command. The overviewClosed flag links it to
 * CloseDefaultDataDialog: the import sets it, the closing reads and clears it, so the dialog has
 * to keep it between several attempts.
 */
#include "transfer/DefaultDataImport.h"

#include "maintenance/Backup.h"
#include "maintenance/DataFollowUpSteps.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/StatusLine.h"
#include "core/forms/FormWindows.h"
#include "core/housekeeping/Merges.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "transfer/KeysAndDefaultData.h"
#include "transfer/defaults/DefaultDataReading.h"

namespace transfer {

namespace {

using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Icon;
using platform::ui::Message;

const QString kOverview = QStringLiteral("frmGesamtDaten");

// Empty when there is no survey database, the query fails or the school has no Satz01 row. The
// caller compares the result with "45", so an unknown model leads to the question and not past it.
QString schoolModel(core::App& app)
{
    if (!app.db.SurveyDb)
        return {};
    auto rs = app.db.SurveyDb->openRecordset(QStringLiteral("SELECT B01MODEL FROM Satz01 WHERE zSNR = ?"),
                                             {app.school.CurrentSchoolNumber});
    if (!rs.ok() || rs.value()->eof())
        return {};
    return rs.value()->value(0).toString();
}

}  // namespace

DefaultDataDialogLayout DefaultDataDialogLayoutFor(const core::App& app)
{
    DefaultDataDialogLayout layout;
    layout.allCaption = QStringLiteral("Adressen, Lehrer und Vorjahresschüler");
    layout.note = QStringLiteral("Bitte beachten Sie, dass die vorhandenen Daten durch den Import überschrieben werden!");
    if (app.school.SchoolForm.trimmed() == u"G") {
        layout.allCaption = QStringLiteral("Adressen und Lehrer");
        layout.visible[3] = layout.enabled[3] = false;
    }
    if (app.school.IsWaldorfSchool) {
        layout.allCaption = QStringLiteral("Adressen und Vorjahresschüler");
        layout.visible[2] = layout.enabled[2] = false;
    }
    // The restrictions add up: a closing school of form "G" has already lost box 3 above and loses
    // boxes 0 to 2 here, so no box is left and the note below is replaced.
    if (app.school.SchoolIsClosing)
        layout.enabled[0] = layout.enabled[1] = layout.enabled[2] = false;
    if (!layout.enabled[0] && !layout.enabled[1] && !layout.enabled[2] && !layout.enabled[3])
        layout.note = QStringLiteral("Für Ihre Schule stehen keine Vorgabedaten bereit!");
    return layout;
}

DefaultDataBoxes AfterBoxClick(DefaultDataBoxes ticked)
{
    // Ticks of 0 and 2 together become 0 alone; without box 0 the ticks come back unchanged.
    if (ticked[0])
        ticked[1] = ticked[2] = ticked[3] = false;
    return ticked;
}

bool MoveReductionRowsOrTell(core::App& app)
{
    // Rows that cannot be counted are said, never taken for none.
    const auto reductions = maintenance::SchoolRows(app, QStringLiteral("Satz67"));
    if (!core::ShowReadFailureOf(app, reductions))
        return false;
    // No rows is a success without calling the move.
    if (reductions.value() == 0)
        return true;
    return core::ShowFailureOf(app,
                               QStringLiteral("Die Ermäßigungen aus anderen Gründen (Satz67) konnten nicht zu den "
                                              "sonstigen Tätigkeiten (Satz65) verschoben werden."),
                               core::MoveSatz67RowsToSatz65(app));
}

bool ConfirmTeacherDefaultsInMinutes(core::App& app)
{
    // A Waldorf school passes before its model is looked up, since its import leaves the teachers
    // out.
    if (app.school.IsWaldorfSchool || schoolModel(app) == u"45")
        return true;
    const QString crlf2 = platform::text::CrLf + platform::text::CrLf;
    const Message question{
        u"Sie haben in KVQPC unter Optionen das Minutenmodell eingestellt. " + crlf2
            + u"Die Lehrervorgabedaten, die Sie einlesen möchten, enthalten jedoch Daten nach dem Stundenmodell. " + crlf2
            + u"In diesem Fall werden die Stunden der Lehrervorgabedaten in Minuten umgerechnet, und zwar jeweils 45 "
              u"Minuten je Stunde."
            + crlf2 + u"Möchten Sie fortfahren?",
        QStringLiteral("Lehrervorgabedaten"), Icon::Question, Buttons::YesNo, 0};
    return app.ui.show(question) == Answer::Yes;
}

DefaultDataImportResult ImportDefaultDataFromDialog(core::App& app, DefaultDataImportServices& services,
                                                    const DefaultDataBoxes& ticked, bool& overviewClosed)
{
    core::SetStatusText(app.ui, QStringLiteral("Vorgabedaten werden importiert ..."), true);
    if (!ticked[0] && !ticked[1] && !ticked[2] && !ticked[3]) {
        app.ui.inform(QStringLiteral("Bitte wählen Sie die Daten, die Sie einlesen möchten oder 'Abbrechen'"),
                      QStringLiteral("Vorgabedaten einlesen"));
        return DefaultDataImportResult::NothingChosen;
    }
    // The flag stays set when this attempt ends in Declined or BackupFailed. On the next OK the
    // window is no longer loaded, and the flag still tells the closing to show it again.
    if (services.windows.IsFormLoaded(kOverview)) {
        services.windows.UnloadForm(kOverview);
        overviewClosed = true;
    }
    const bool all = ticked[0];
    // Box 0 covers the teachers too, so the school type has to be tested here: for a Waldorf
    // school "all" means addresses and leavers.
    const bool teachers = (all || ticked[2]) && !app.school.IsWaldorfSchool;
    // With the full import the question comes first; with single kinds
    // after the backup question.
    if (all && teachers && !ConfirmTeacherDefaultsInMinutes(app))
        return DefaultDataImportResult::Declined;
    defaults::DefaultDataKinds kinds;
    kinds.addresses = all || ticked[1];
    kinds.teachers = teachers;
    kinds.leavers = all || ticked[3];
    if (!maintenance::BackupBeforeImport(app, services.backupDatabase).ok())
        return DefaultDataImportResult::BackupFailed;
    // A No at this point comes after the backup was made, but before anything is read.
    if (!all && teachers && !ConfirmTeacherDefaultsInMinutes(app))
        return DefaultDataImportResult::Declined;

    // The command is a local passed by address, so it is valid only until this function returns.
    defaults::DefaultDataCommand command{app, services.windows, services.reading, kinds,
                                         services.deliveryExportedThisRun};
    KeyManagement(app, QStringLiteral("entschlüsseln"), &command);
    // Teachers read were brought into the school's model in the reading's
    // unit; a reading declined or failed changes nothing.
    return DefaultDataImportResult::Done;
}

void CloseDefaultDataDialog(core::App& app, core::FormWindows& windows, bool& overviewClosed)
{
    // Clearing the flag afterwards keeps a second closing from showing the overview again.
    if (overviewClosed)
        windows.ShowForm(kOverview);
    overviewClosed = false;
    core::SetStatusText(app.ui, QString());
    app.ui.setBusyCursor(false);
}

}  // namespace transfer

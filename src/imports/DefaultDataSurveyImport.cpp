#include "imports/DefaultDataSurveyImport.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/housekeeping/Merges.h"
#include "imports/DepartmentDataImport.h"
#include "imports/ImportContext.h"
#include "maintenance/Backup.h"
#include "maintenance/DataFollowUpSteps.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/ui/MessageService.h"
#include "plausi/data/SurveyWindowReader.h"
#include "surveys/common/SurveyForm.h"
#include "surveys/common/SurveyFormRefresh.h"
#include "surveys/lid/MinuteConversion.h"
#include "surveys/scd012/LeaverTracks.h"
#include "transfer/DefaultDataImport.h"
#include "transfer/KeysAndDefaultData.h"
#include "transfer/defaults/DefaultDataReading.h"

namespace imports {

namespace {

constexpr char16_t kTeacherWindow[] = u"frmLID123";
constexpr char16_t kAddressWindow[] = u"frmDependancen";

bool IsLeaverWindow(const QString& form)
{
    return form == u"frmSCD012A" || form == u"frmSCD012BK" || form == u"frmSCD012WB";
}

// The kinds of default data and the kind of import the active window
// stands for; none for any other window.
struct WindowKinds {
    int importSource = 0;
    transfer::defaults::DefaultDataKinds kinds;
};

WindowKinds KindsOfWindow(const QString& form)
{
    WindowKinds w;
    if (form == kTeacherWindow) {
        w.importSource = 1;
        w.kinds.teachers = true;
    } else if (IsLeaverWindow(form)) {
        w.importSource = 4;
        w.kinds.leavers = true;
    } else if (form == kAddressWindow) {
        w.importSource = 22;
        w.kinds.addresses = true;
    }
    return w;
}

int Grid1Rows(const surveys::common::SurveyForm& form)
{
    const plausi::data::SurveyGridReader* grid = form.windowReader().grid(QStringLiteral("Grid1"));
    return grid ? grid->recordCount() : 0;
}

// Whether the office's teacher list of the school belongs to this school
// year: the preview of it is offered only then.
bool TeacherDefaultsOfThisYear(core::App& app)
{
    // A list that cannot be counted is said; its preview is then not offered.
    const auto defaults = maintenance::SchoolRows(app, QStringLiteral("VorgabeLID"));
    if (!core::ShowReadFailureOf(app, defaults) || defaults.value() <= 0 || !app.db.AdminDb)
        return false;
    const auto year = app.db.AdminDb->scalar(QStringLiteral("SELECT Schuljahr FROM Vorgabe WHERE zSNR = ?"),
                                             {app.school.CurrentSchoolNumber});
    return year.ok() && platform::db::toText(year.value()) == DefaultDataSchoolYear(app.SchoolYearText);
}

void ShowTeacherWindowAgain(core::App& app, surveys::common::SurveyForm& window)
{
    // Teachers read came into the school's model (the reductions moved, the
    // hours in minutes on the minute model) in the reading's unit; a reading
    // declined or failed changes nothing.
    QStringList grids;
    for (int g = 1; g <= (app.school.IsWaldorfSchool ? 8 : 7); ++g)
        grids << u"Grid" + QString::number(g);
    for (const QString& grid : grids)
        window.refreshGrid(grid);
    window.setControlVisible(QStringLiteral("Löschen"), Grid1Rows(window) > 0);
    window.setControlVisible(QStringLiteral("VorschauVorgabedaten"), TeacherDefaultsOfThisYear(app));
    window.refreshWindow();
    window.setGridRow(QStringLiteral("Grid1"), 1);
}

void ShowLeaverWindowAgain(core::App& app, const QString& form)
{
    // Vocational colleges keep no order groups; the others get theirs
    // before the tracks are shown in the window's order.
    if (!app.school.IsVocationalCollege)
        core::ShowFailureOf(app, QStringLiteral("Die Sortierung der Abgänger konnte nicht gesetzt werden."),
                            surveys::scd012::SetLeaverSortGroups(app));
    QStringList grids{QStringLiteral("Grid1")};
    if (app.school.SchoolForm != u"G ")
        grids << QStringLiteral("Grid2");
    (void)surveys::common::RefreshOpenSurveyForm(app, form, grids);
}

}  // namespace

QString DefaultDataSchoolYear(const QString& schoolYearText)
{
    return schoolYearText.left(4) + schoolYearText.right(4);
}

DefaultDataSurveyImportServices ProgramDefaultDataSurveyImportServices(core::App& app)
{
    DefaultDataSurveyImportServices services;
    services.decryptAndRead = [](transfer::defaults::DefaultDataCommand& command) {
        transfer::KeyManagement(command.app, QStringLiteral("entschlüsseln"), &command);
    };
    return services;
}

void ImportDefaultDataOfSurveyWindow(core::App& app, core::FormWindows& windows, const QString& active,
                                     const DefaultDataSurveyImportServices& services)
{
    const WindowKinds w = KindsOfWindow(active);

    // The Waldorf rule and the model test are the dialog's: one question.
    if (active == kTeacherWindow && !transfer::ConfirmTeacherDefaultsInMinutes(app))
        return;

    imports::ImportContext& import = imports::ImportContextOf(app);
    app.DepartmentDataMode = false;
    if (!maintenance::BackupBeforeImport(app, services.backupDatabase).ok())
        return;
    if (w.importSource != 0)
        import.ImportSource = w.importSource;

    const transfer::reader::ReadingServices reading = ProgramReadingServices();
    transfer::defaults::DefaultDataCommand command{app, windows, &reading, w.kinds};
    if (services.decryptAndRead)
        services.decryptAndRead(command);

    // Decryption and reading report their own failures; the window is
    // shown again whatever they gave.
    surveys::common::SurveyForm* window = surveys::common::FindSurveyForm(app.forms, active);
    if (!window)
        return;
    if (active == kTeacherWindow) {
        ShowTeacherWindowAgain(app, *window);
        return;
    }
    if (IsLeaverWindow(active))
        ShowLeaverWindowAgain(app, active);
    else if (active == kAddressWindow)
        (void)surveys::common::RefreshOpenSurveyForm(app, active);
    else
        return;
    window->setControlVisible(QStringLiteral("Löschen"), Grid1Rows(*window) > 0);
}

}  // namespace imports

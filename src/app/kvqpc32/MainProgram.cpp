#include "app/kvqpc32/MainProgram.h"

#include "core/App.h"
#include "core/EvaluationProgram.h"
#include "core/ProgramExit.h"
#include "core/setup/IniSettings.h"
#include "platform/files/Files.h"
#include "platform/ui/qt/FixedDialogs.h"
#include "platform/ui/qt/GermanTranslations.h"
#include "platform/ui/qt/QtMessageService.h"
#include "plausi/SchoolFormContext.h"
#include "print/SurveyFormPrintouts.h"
#include "school/AttachedSchoolForms.h"
#include "school/SchoolMasterData.h"
#include "school/ui/frmVerz.h"
#include "shell/ui/frmHMenue.h"
#include "shell/ui/frmWeiter.h"
#include "startup/StartupSequence.h"
#include "startup/SurveyCheckRuns.h"
#include "startup/ui/ProgramWindows.h"
#include "transfer/KeysAndDefaultData.h"

namespace app {

namespace {

// The check runs of the survey forms, as the total check calls them, and
// the survey-form printouts, as the print preview calls them by code. The
// registries are the process's; registering again replaces a row by itself.
void RegisterRunsAndPrintouts()
{
    startup::RegisterSurveyCheckRuns();
    print::RegisterSurveyFormPrintouts();
}

shell::ShellServices ServicesOf(core::App& app)
{
    shell::ShellServices services;
    services.LoadSchoolMasterData = [&app] { return school::LoadSchoolMasterData(app); };
    services.IsHospitalSchool = [&app] { return plausi::IsHospitalSchool(app); };
    services.ExitProgram = [&app] { core::ExitProgram(app); };
    // Works on the school's rows alone; the school data window need not be open.
    services.AbgleichSatz04WeitereSF = [&app] { (void)school::AbgleichSatz04WeitereSF(app); };
    services.KeyManagement = [&app](const QString& mode) { transfer::KeyManagement(app, mode); };
    return services;
}

}  // namespace

// Built in the order the program starts them; each goes before the ones
// it was made from.
struct MainProgram::Parts {
    platform::ui::QtMessageService ui{QStringLiteral("KVQPC32")};
    core::App app{ui};
    std::unique_ptr<core::EvaluationLockCheck> evaluation;
    std::unique_ptr<shell::ui::frmHMenue> window;
    std::unique_ptr<startup::ui::ProgramWindows> windows;
    std::unique_ptr<startup::Startup> startup;
};

MainProgram::MainProgram(const QString& programDir, const QString& commandLine, std::function<void(int)> endProcess)
    : m(std::make_unique<Parts>())
{
    // Whatever the program makes is its user's alone, Qt's own files too.
    platform::files::KeepNewFilesPrivate();
    // Qt's standard buttons and dialogs speak German, as the program does.
    platform::ui::InstallGermanQtTranslations();
    // Its dialogs keep the size they open with, without a resize handle.
    platform::ui::KeepDialogsAtTheirOpeningSize();
    core::App& app = m->app;
    (void)core::LoadSecrets(app);  // a refused file is shown by it
    transfer::StartEncryptionSelfTest(app);
    m->evaluation = std::make_unique<core::EvaluationLockCheck>(app);
    app.setup.CommandLine = commandLine;
    app.paths.ProgramDir = programDir;
    RegisterRunsAndPrintouts();

    // The main window is loaded before the login, which already switches
    // its menus and places it; the start-up shows it.
    m->window = std::make_unique<shell::ui::frmHMenue>(app, *m->evaluation, ServicesOf(app));
    shell::ui::frmHMenue& window = *m->window;
    window.Load();
    app.setup.MainWindow = &window;
    app.setMinuteModelTick = [&window](bool ticked) {
        window.menu().SetChecked(QStringLiteral("mnuOptUnterrichtInMin"), ticked);
    };
    // The program's exit unloads the other windows first, so that each can
    // finish what it holds; the main window is not one of them.
    app.unloadAllForms = [&app] {
        const QList<core::FormWindow*> loaded = app.forms.inLoadOrder();
        for (core::FormWindow* form : loaded) {
            if (app.forms.inLoadOrder().contains(form))  // one may have taken another with it
                form->unload();
        }
    };
    app.setup.ShowFoldersDialog = [&app] { school::ui::frmVerz::ShowModal(app); };
    app.desktop.waitForContinue = [&app, &window] { shell::ui::frmWeiter::WaitForContinue(app, &window); };

    m->windows = std::make_unique<startup::ui::ProgramWindows>(app, m->ui, window);
    m->startup = std::make_unique<startup::Startup>(app, *m->windows);
    // The program's exits end the process at once; the lock that keeps a
    // second program out goes with it.
    app.endProcess = [this, end = std::move(endProcess)](int code) {
        m->startup->ReleaseInstance();
        end(code);
    };
}

MainProgram::~MainProgram() = default;

bool MainProgram::Start()
{
    return m->startup->Main() == startup::StartupResult::Ready;
}

core::App& MainProgram::app()
{
    return m->app;
}

shell::ui::frmHMenue& MainProgram::mainWindow()
{
    return *m->window;
}

}  // namespace app

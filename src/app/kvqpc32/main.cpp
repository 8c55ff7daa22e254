// KVQPC32: the main program.
#include "core/App.h"
#include "core/EvaluationProgram.h"
#include "core/ProgramExit.h"
#include "core/setup/IniSettings.h"
#include "platform/ui/qt/QtMessageService.h"
#include "plausi/SchoolFormContext.h"
#include "print/SurveyFormPrintouts.h"
#include "school/AttachedSchoolForms.h"
#include "school/SchoolMasterData.h"
#include "school/checks/AddressCheckRun.h"
#include "school/ui/frmVerz.h"
#include "shell/ui/frmHMenue.h"
#include "shell/ui/frmWeiter.h"
#include "startup/StartupSequence.h"
#include "startup/ui/ProgramWindows.h"
#include "transfer/KeysAndDefaultData.h"
#include "surveys/kld/checks/ClassCheckRun.h"
#include "surveys/scd011/checks/SchoolDataCheckRuns.h"
#include "surveys/lid/checks/TeacherCheckRun.h"
#include "surveys/sheets/checks/AgeStructureCheckRun.h"
#include "surveys/sheets/checks/ResidenceCheckRun.h"
#include "surveys/sheets/checks/TrainingPlaceCheckRun.h"
#include "surveys/small/boarding/checks/BoardingCheckRun.h"
#include "surveys/small/migration/checks/MigrationCheckRun.h"
#include "surveys/small/support_groups/checks/GermanSupportCheckRun.h"
#include "surveys/abitur/checks/AbiturCheckRun.h"
#include "surveys/scd012/checks/LeaverCheckRun.h"
#include "surveys/uvd/checks/TeachingCheckRun.h"

#include <QApplication>

#include <cstdlib>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    platform::ui::QtMessageService ui(QStringLiteral("KVQPC32"));
    core::App app(ui);
    (void)core::LoadSecrets(app);  // a refused file is shown by it
    core::EvaluationLockCheck evaluation(app);

    // The command line as one text, and the program's folder.
    app.setup.CommandLine = QCoreApplication::arguments().mid(1).join(u' ');
    app.paths.ProgramDir = QCoreApplication::applicationDirPath() + u'/';

    // The check runs of the survey forms, as the total check calls them.
    school::checks::RegisterAddressCheckRun();

    surveys::scd011::checks::RegisterSchoolDataCheckRuns();
    surveys::kld::checks::RegisterClassCheckRun();
    surveys::lid::checks::RegisterTeacherCheckRun();
    surveys::small::support_groups::checks::RegisterGermanSupportCheckRun();
    surveys::small::boarding::checks::RegisterBoardingCheckRun();
    surveys::small::migration::checks::RegisterMigrationCheckRun();
    surveys::sheets::checks::RegisterResidenceCheckRun();
    surveys::sheets::checks::RegisterAgeStructureCheckRun();
    surveys::sheets::checks::RegisterTrainingPlaceCheckRun();
    surveys::scd012::checks::RegisterLeaverCheckRun();
    surveys::abitur::checks::RegisterAbiturCheckRun();
    surveys::uvd::checks::RegisterTeachingCheckRun();

    // The survey-form printouts, as the print preview calls them by code.
    print::RegisterSurveyFormPrintouts();

    shell::ShellServices services;
    services.LoadSchoolMasterData = [&app] { return school::LoadSchoolMasterData(app); };
    services.IsHospitalSchool = [&app] { return plausi::IsHospitalSchool(app); };
    services.ExitProgram = [&app] { core::ExitProgram(app); };
    // Works on the school's rows alone; the school data window need not be open.
    services.AbgleichSatz04WeitereSF = [&app] { (void)school::AbgleichSatz04WeitereSF(app); };
    services.KeyManagement = [&app](const QString& mode) { transfer::KeyManagement(app, mode); };

    // The main window is loaded before the login, which already switches
    // its menus and places it; the start-up shows it.
    shell::ui::frmHMenue window(app, evaluation, services);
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

    startup::ui::ProgramWindows windows(app, ui, window);
    startup::Startup startup(app, windows);
    // The program's exits end the process at once; the lock that keeps a
    // second program out goes with it.
    app.endProcess = [&startup](int code) {
        startup.ReleaseInstance();
        std::exit(code);
    };
    if (startup.Main() != startup::StartupResult::Ready)
        return 0;
    return QApplication::exec();
}

// Telvan32: the evaluation program, started by the main program with the
// school number at the end of its command line.
#include "core/App.h"
#include "core/setup/IniSettings.h"
#include "evaluation/Evaluation.h"
#include "evaluation/EvaluationStartup.h"
#include "evaluation/ui/frmMDI.h"
#include "platform/ui/qt/QtMessageService.h"

#include <QApplication>

#include <cstdlib>
#include <memory>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    platform::ui::QtMessageService ui(QStringLiteral("Telvan32"));
    core::App app(ui);
    (void)core::LoadSecrets(app);  // a refused file is shown by it
    // The command line as one text, as the main program passes it, and the
    // program's folder.
    app.setup.CommandLine = QCoreApplication::arguments().mid(1).join(u' ');
    app.paths.ProgramDir = QCoreApplication::applicationDirPath() + u'/';

    evaluation::Evaluation ev(app);
    // Every exit ends the process at once and gives the lock back.
    evaluation::InstallProgramExit(ev, [](int code) { std::exit(code); });

    std::unique_ptr<evaluation::ui::frmMDI> window;
    const auto result = evaluation::StartEvaluations(ev, [&] {
        window = std::make_unique<evaluation::ui::frmMDI>(ev);
        window->AttachMessageService(ui);
        window->show();
        window->Load();
    });
    if (result != evaluation::StartResult::Ready)
        return 0;
    const int code = QApplication::exec();
    app.endProcess(code);
    return code;
}

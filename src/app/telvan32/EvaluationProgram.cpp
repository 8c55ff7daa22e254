#include "app/telvan32/EvaluationProgram.h"

#include "core/App.h"
#include "core/setup/IniSettings.h"
#include "evaluation/Evaluation.h"
#include "evaluation/EvaluationStartup.h"
#include "evaluation/ui/frmMDI.h"
#include "platform/files/Files.h"
#include "platform/ui/qt/FixedDialogs.h"
#include "platform/ui/qt/GermanTranslations.h"
#include "platform/ui/qt/QtMessageService.h"

namespace app {

struct EvaluationProgram::Parts {
    platform::ui::QtMessageService ui{QStringLiteral("Telvan32")};
    core::App app{ui};
    std::unique_ptr<evaluation::Evaluation> ev;
    std::unique_ptr<evaluation::ui::frmMDI> window;
};

EvaluationProgram::EvaluationProgram(const QString& programDir, const QString& commandLine,
                                     std::function<void(int)> endProcess)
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
    app.setup.CommandLine = commandLine;
    app.paths.ProgramDir = programDir;
    m->ev = std::make_unique<evaluation::Evaluation>(app);
    // Every exit gives the lock back before it ends.
    evaluation::InstallProgramExit(*m->ev, std::move(endProcess));
}

EvaluationProgram::~EvaluationProgram() = default;

bool EvaluationProgram::Start()
{
    const auto result = evaluation::StartEvaluations(*m->ev, [this] {
        m->window = std::make_unique<evaluation::ui::frmMDI>(*m->ev);
        m->window->AttachMessageService(m->ui);
        m->window->show();
        m->window->Load();
    });
    return result == evaluation::StartResult::Ready;
}

core::App& EvaluationProgram::app()
{
    return m->app;
}

evaluation::ui::frmMDI* EvaluationProgram::mainWindow()
{
    return m->window.get();
}

}  // namespace app

// The start of the main program on a demo school: from the program context's
// creation to the ready main window with the start page, as every day after
// the first start (the first one relinks and compacts). The schools' key
// pairs are made with the installation, so that no start asks for them: a
// question nobody answers would hold the benchmark for ever.
#include "core/App.h"
#include "core/EvaluationProgram.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/FreshInstallation.h"
#include "core/setup/DatabaseLocks.h"
#include "core/setup/Login.h"
#include "platform/ui/qt/QtMessageService.h"
#include "shell/ui/frmHMenue.h"
#include "startup/StartupSequence.h"
#include "startup/ui/ProgramWindows.h"
#include "transfer/crypto/Encryption.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The primary school and the vocational college of the sample directory.
constexpr const char* kSchools[] = {"100001", "100005"};

// The real windows, with the school number typed in at once.
class TypedLogin : public startup::ui::ProgramWindows {
public:
    TypedLogin(core::App& app, platform::ui::QtMessageService& ui, shell::ui::frmHMenue& window, QString number)
        : ProgramWindows(app, ui, window), m_app(app), m_number(std::move(number))
    {
    }
    void ShowLogin() override { (void)core::LoginOk(m_app, m_number); }

private:
    core::App& m_app;
    QString m_number;
};

struct Installation {
    Installation()
    {
        platform::ui::QtMessageService ui(QStringLiteral("KVQPC32"));
        core::App app(ui);
        app.paths.WindowsDir = dir.path() + u"/windows/";
        if (!core::CreateInstallation(app, program()).ok() || !core::OpenDatabases(app).ok())
            std::abort();
        for (const char* school : kSchools) {
            app.school.CurrentSchoolNumber = QString::fromLatin1(school);
            if (!transfer::GenerateKeyPair(app))
                std::abort();
        }
        core::CloseDatabases(app);
    }
    QString program() const { return dir.path() + u"/prog"; }
    QTemporaryDir dir;
};

// One start: true when it reached the start page without a message.
bool startProgram(const Installation& installation, const QString& schoolNumber)
{
    platform::ui::QtMessageService ui(QStringLiteral("KVQPC32"));
    core::App app(ui);
    app.paths.ProgramDir = installation.program() + u'/';
    app.paths.WindowsDir = installation.dir.path() + u"/windows/";
    app.paths.EvaluationLockFile = app.paths.WindowsDir + u"telvan32.lock";
    bool ended = false;
    app.endProcess = [&ended](int) { ended = true; };
    core::EvaluationLockCheck evaluation(app);
    shell::ui::frmHMenue window(app, evaluation);
    window.Load();
    app.setup.MainWindow = &window;

    TypedLogin windows(app, ui, window, schoolNumber);
    startup::Startup start(app, windows);
    const bool ready = start.Main() == startup::StartupResult::Ready && !ended;
    QApplication::processEvents();  // the main window paints

    core::CloseDatabases(app);
    if (app.setup.Locks)
        app.setup.Locks->Release();
    return ready;
}

void BM_StartToReadyMainWindow(benchmark::State& state)
{
    static const Installation installation;
    const QString school = QString::number(state.range(0));
    if (!startProgram(installation, school))  // the school's first start
        state.SkipWithError("the start did not reach the main window");
    for (auto _ : state) {
        if (!startProgram(installation, school))
            state.SkipWithError("the start did not reach the main window");
    }
}
// The primary school and the vocational college of the sample directory.
BENCHMARK(BM_StartToReadyMainWindow)->Arg(100001)->Arg(100005)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

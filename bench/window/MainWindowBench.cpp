// What a person waits for in the real main window, from the key to "Bereit":
// the total check, each form's "Beleg prüfen" and "Satz prüfen", the
// delivery file, the first total check after the school is opened, and the
// start to the main window. The program runs as main() wires it, shown, on
// Qt's offscreen platform (on the display when DISPLAY is set and
// QT_QPA_PLATFORM is not), driven through its menus as the journeys drive it,
// on a demo school and on the large vocational college and comprehensive
// school at 1, 2 and 4 times their size, in the normal state: after a total
// check, every form's findings stored. Each run also counts the paints of
// the program's windows and the status line's changes, per run.
//
//   build/bench/bench_main_window --benchmark_filter='College/4'
//
// The benchmarks of one school share one installation and one program,
// made when the first of them starts; the order of registration keeps them
// together.
#include "core/App.h"
#include "support/Journey.h"
#include "support/LargeSchoolJourney.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QStatusBar>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_support::Journey;
using testing_support::EnterSurvey;
using testing_support::SchoolNumberOf;
using testing_support::StartInSurvey;
using testing_support::WaitForReady;
using testing_support::WindowSchool;

struct SchoolCase {
    WindowSchool kind;
    int scale;  // 0 for a demo school as it is installed
    QString number() const { return SchoolNumberOf(kind); }
    bool operator==(const SchoolCase&) const = default;
};

// Paints of every widget and changes of the status line while a run goes.
class Counted : public QObject {
public:
    Counted() { qApp->installEventFilter(this); }
    ~Counted() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            ++paints;
        return false;
    }
    long paints = 0;
};

// The forms whose checks are measured, by their short name and Belege path;
// a form the school's menu does not offer is skipped.
const std::vector<std::pair<std::string, QStringList>>& Forms()
{
    const auto belege = [](std::initializer_list<const char*> steps) {
        QStringList path{QStringLiteral("Belege")};
        for (const char* step : steps)
            path.append(QString::fromUtf8(step));
        return path;
    };
    static const std::vector<std::pair<std::string, QStringList>> forms{
        {"Addresses", belege({"Adressen/Standorte"})},
        {"LID123", belege({"LID123 - Lehrerdaten"})},
        {"KLD323", belege({"KLD323 - Klassendaten"})},
        {"UVD223", belege({"UVD223 - Unterrichtsverteilung"})},
        {"SCD012", belege({"SCD012 - Abgänge"})},
        {"SCD011", belege({"SCD011", "Religionszugehörigkeiten"})},
        {"Abitur", belege({"Weitere Belege", "Abiturprüfungsergebnisse"})},
        {"Migration", belege({"Weitere Belege", "Zuwanderungsgeschichte"})},
        {"Boarding", belege({"Weitere Belege", "Internatsplätze"})},
        {"Residence", belege({"Weitere Belege", "Wohnorte"})},
        {"AgeStructure", belege({"Weitere Belege", "Altersstrukur"})},
        {"TrainingPlace", belege({"Weitere Belege", "Ausbildungsort/Ausbild. der Berufsschüler"})},
        {"GermanSupport", belege({"Weitere Belege", "Deutschfördergruppen"})},
    };
    return forms;
}

// The program on the school, in its survey, after a total check.
struct Program {
    SchoolCase school;
    std::unique_ptr<Journey> journey;
    bool ready = false;
    long statusChanges = 0;
    QMetaObject::Connection statusWatch;
};

Program& Shared()
{
    static Program program;
    return program;
}

void WatchStatusLine(Program& p)
{
    QObject::disconnect(p.statusWatch);
    p.statusWatch = QObject::connect(p.journey->mainWindow().statusBar(), &QStatusBar::messageChanged,
                                     [&p](const QString&) { ++p.statusChanges; });
}

// A start of the program on the school, the survey entered, with the notices
// a school in its normal state meets answered.
void Start(Program& p)
{
    Journey& j = *p.journey;
    j.logIn(p.school.number());
    WatchStatusLine(p);
}

void TotalCheck(Journey& j)
{
    j.menu({QStringLiteral("Prüfen"), QStringLiteral("Gesamtprüfung")});
}

Program& Prepare(const SchoolCase& school)
{
    Program& p = Shared();
    if (p.journey && p.school == school)
        return p;
    QObject::disconnect(p.statusWatch);
    p.journey.reset();
    p = Program{};
    p.school = school;
    p.journey = std::make_unique<Journey>();
    Journey& j = *p.journey;
    if (!StartInSurvey(j, school.kind, school.scale))
        return p;
    TotalCheck(j);
    if (!WaitForReady(j))
        return p;
    j.takeBoxes();
    WatchStatusLine(p);
    p.ready = true;
    return p;
}

// The school prepared for a benchmark; null, the benchmark skipped with the
// reason, when it could not be.
Program* PreparedOrSkipped(benchmark::State& state, const SchoolCase& school)
{
    Program& p = Prepare(school);
    if (p.ready)
        return &p;
    state.SkipWithError("the school could not be prepared");
    return nullptr;
}

// The windows a run left open closed, so that the survey's menus show.
void CloseWindows(Journey& j)
{
    for (int n = 0; n < 10; ++n) {
        QWidget* window = j.activeChild();
        if (!window)
            break;
        // The window's frame in the main window's area, as its close button
        // closes it.
        QWidget* frame = window->parentWidget() ? window->parentWidget() : window;
        // The addresses window reminds of the office's register as it closes.
        if (window->objectName() == u"frmDependancen")
            j.expectBox(QStringLiteral("OK"), QStringLiteral("Omnavist"));
        frame->close();
        WaitForReady(j);
    }
}

// The run (or the start) and the wait for "Bereit", through one function of
// their own so that a profile counts them by its name, e.g.
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*MeasuredRun*'
//       build/bench/bench_main_window --benchmark_filter='College/4/TotalCheck' --benchmark_min_time=0.001
// With --dump-after='*MeasuredRun*' each run is a profile of its own: the
// first total check after a start beside a repeated one.
[[gnu::noinline]] bool MeasuredRun(Journey& j, const std::function<void()>& run)
{
    run();
    return WaitForReady(j);
}

// One run from the key to "Bereit", its paints and status-line changes
// counted; false when it did not end in "Bereit".
template <typename Run>
bool Timed(Program& p, Run run, long& paints, long& changes)
{
    Counted counted;
    const long before = p.statusChanges;
    const bool ready = MeasuredRun(*p.journey, run);
    paints += counted.paints;
    changes += p.statusChanges - before;
    return ready;
}

void Report(benchmark::State& state, long paints, long changes)
{
    const double runs = static_cast<double>(state.iterations());
    state.counters["paints"] = runs > 0 ? static_cast<double>(paints) / runs : 0.0;
    state.counters["status"] = runs > 0 ? static_cast<double>(changes) / runs : 0.0;
}

void BM_TotalCheck(benchmark::State& state, SchoolCase school)
{
    Program* prepared = PreparedOrSkipped(state, school);
    if (!prepared)
        return;
    Program& p = *prepared;
    long paints = 0;
    long changes = 0;
    for (auto _ : state)
        if (!Timed(p, [&] { TotalCheck(*p.journey); }, paints, changes)) {
            state.SkipWithError("the total check did not end in \"Bereit\"");
            return;
        }
    Report(state, paints, changes);
}

// The first total check after the school is opened: the program started
// and the survey entered (not timed), then the total check.
void BM_FirstTotalCheck(benchmark::State& state, SchoolCase school)
{
    Program* prepared = PreparedOrSkipped(state, school);
    if (!prepared)
        return;
    Program& p = *prepared;
    long paints = 0;
    long changes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.journey->quit();
        Start(p);
        EnterSurvey(*p.journey);
        WaitForReady(*p.journey);
        state.ResumeTiming();
        if (!Timed(p, [&] { TotalCheck(*p.journey); }, paints, changes)) {
            state.SkipWithError("the total check did not end in \"Bereit\"");
            return;
        }
    }
    Report(state, paints, changes);
}

// From the program's start, the school number typed into its login, to
// the ready main window.
void BM_Start(benchmark::State& state, SchoolCase school)
{
    Program* prepared = PreparedOrSkipped(state, school);
    if (!prepared)
        return;
    Program& p = *prepared;
    for (auto _ : state) {
        state.PauseTiming();
        p.journey->quit();
        state.ResumeTiming();
        if (!MeasuredRun(*p.journey, [&] { Start(p); })) {
            state.SkipWithError("the start did not end in \"Bereit\"");
            return;
        }
    }
    // The next benchmark of the school finds it in its survey.
    EnterSurvey(*p.journey);
    WaitForReady(*p.journey);
}

// "Beleg prüfen" or "Satz prüfen" in the form's window, opened (not timed)
// by its Belege path.
void BM_FormCheck(benchmark::State& state, SchoolCase school, QStringList form, QString command)
{
    Program* prepared = PreparedOrSkipped(state, school);
    if (!prepared)
        return;
    Program& p = *prepared;
    Journey& j = *p.journey;
    CloseWindows(j);
    if (!j.menuOffers(form)) {
        QStringList shown;
        for (QWidget* w : QApplication::allWidgets())
            if (w->isVisible() && w->property("kvqForm").isValid())
                shown.append(w->objectName());
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shown.append(u"top:" + w->objectName());
        const QString what = j.menuItems({}).join(u", ") + u" / " + shown.join(u",") + u" active "
                             + (j.activeChild() ? j.activeChild()->objectName() : QString());
        const std::string offered = what.toStdString();
        state.SkipWithError(("the school's menu offers no such form; offered: " + offered).c_str());
        return;
    }
    j.menu(form);
    WaitForReady(j);
    const QStringList item{QStringLiteral("Prüfen"), command};
    if (!j.menuOffers(item)) {
        state.SkipWithError("the form offers no such check");
    } else {
        long paints = 0;
        long changes = 0;
        for (auto _ : state)
            if (!Timed(p, [&] { j.menu(item); }, paints, changes)) {
                state.SkipWithError("the check did not end in \"Bereit\"");
                break;
            }
        Report(state, paints, changes);
    }
    CloseWindows(j);
    j.takeBoxes();
}

// Datei > Export > "Daten für Orvando": the delivery file written and its
// notice answered.
void BM_DeliveryFile(benchmark::State& state, SchoolCase school)
{
    Program* prepared = PreparedOrSkipped(state, school);
    if (!prepared)
        return;
    Program& p = *prepared;
    Journey& j = *p.journey;
    long paints = 0;
    long changes = 0;
    for (auto _ : state) {
        // The demo comprehensive school has no leavers: the delivery asks.
        if (school.kind == WindowSchool::DemoComprehensive)
            j.expectBox(QStringLiteral("Ja"), QStringLiteral("sind keine Daten vorhanden"));
        j.expectBox(QStringLiteral("OK"), QStringLiteral("Die Statistikdaten wurden verschlüsselt und gespeichert."));
        if (!Timed(p, [&] { j.menu({QStringLiteral("Datei"), QStringLiteral("Export"),
                                           QStringLiteral("Daten für Orvando")}); },
                   paints, changes)
            || j.pendingExpectations() > 0) {
            state.SkipWithError("the delivery file was not written");
            return;
        }
    }
    j.takeBoxes();
    Report(state, paints, changes);
}

std::string NameOf(const SchoolCase& school)
{
    switch (school.kind) {
    case WindowSchool::DemoCollege: return "DemoCollege";
    case WindowSchool::DemoComprehensive: return "DemoComprehensive";
    case WindowSchool::College: return "College/" + std::to_string(school.scale);
    case WindowSchool::Comprehensive: return "Comprehensive/" + std::to_string(school.scale);
    }
    return {};
}

void RegisterAll()
{
    const std::vector<SchoolCase> schools{
        {WindowSchool::DemoCollege, 0},   {WindowSchool::DemoComprehensive, 0}, {WindowSchool::College, 1},
        {WindowSchool::College, 2},       {WindowSchool::College, 4},           {WindowSchool::Comprehensive, 1},
        {WindowSchool::Comprehensive, 2}, {WindowSchool::Comprehensive, 4},
    };
    for (const SchoolCase& school : schools) {
        const std::string name = NameOf(school);
        benchmark::RegisterBenchmark(("Window/" + name + "/TotalCheck").c_str(), BM_TotalCheck, school)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("Window/" + name + "/DeliveryFile").c_str(), BM_DeliveryFile, school)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("Window/" + name + "/FirstTotalCheck").c_str(), BM_FirstTotalCheck, school)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
        benchmark::RegisterBenchmark(("Window/" + name + "/Start").c_str(), BM_Start, school)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(5);
        for (const char* command : {"Beleg prüfen", "Satz prüfen"})
            for (const auto& [formName, form] : Forms()) {
                benchmark::RegisterBenchmark(
                    ("Window/" + name + "/" + (std::string(command) == "Satz prüfen" ? "Record/" : "Form/")
                     + formName)
                        .c_str(),
                    BM_FormCheck, school, form, QString::fromUtf8(command))
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Offscreen unless a display is there and the caller chose no platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RegisterAll();
    benchmark::RunSpecifiedBenchmarks();
    Shared().journey.reset();
    benchmark::Shutdown();
    return 0;
}

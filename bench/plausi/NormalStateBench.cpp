// Every check run the total check calls, as a school meets it: in one
// installation after a total check, so that every form's findings are stored
// and each run first deletes its own (the normal state), and alone, with no
// finding of the school stored; and the total check itself in both states.
// At the large vocational college and at the comprehensive school of the
// same size, each at 1, 2 and 4 times that size.
//
// The runs of one school and size share one installation, made when the
// first of them starts. Each run is called through a function of its own
// (TimedRun<form>, TimedTotalCheck), so that a profile counts each run by
// that name, e.g.
//   valgrind --tool=callgrind --toggle-collect='*TimedRun*' build/bench/bench_normal_state
//       --benchmark_filter='Normal/Comprehensive/.*/4$' --benchmark_min_time=0.001
#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/files/Files.h"
#include "platform/ini/IniFile.h"
#include "plausi/TotalCheck.h"
#include "startup/SurveyCheckRuns.h"
#include "support/LargeVocationalCollege.h"
#include "support/NoFormWindows.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <utility>

namespace {

using plausi::SurveyCheck;
using testing_support::LargeSchoolKind;

// The forms the total check calls, by the names the benchmarks carry.
constexpr std::pair<SurveyCheck, const char*> kRuns[] = {
    {SurveyCheck::SchoolData, "SchoolData"},     {SurveyCheck::Deferral, "Deferral"},
    {SurveyCheck::Boarding, "Boarding"},         {SurveyCheck::Address, "Address"},
    {SurveyCheck::GermanSupport, "GermanSupport"}, {SurveyCheck::Leaver, "Leaver"},
    {SurveyCheck::Teacher, "Teacher"},           {SurveyCheck::Teaching, "Teaching"},
    {SurveyCheck::Class, "Class"},               {SurveyCheck::Residence, "Residence"},
    {SurveyCheck::AgeStructure, "AgeStructure"}, {SurveyCheck::TrainingPlace, "TrainingPlace"},
    {SurveyCheck::Abitur, "Abitur"},             {SurveyCheck::Migration, "Migration"},
};

enum class Findings { Stored, None };

// The installation the runs of one school, size and state share.
struct SharedSchool {
    LargeSchoolKind kind;
    int scale;
    Findings findings;
    std::unique_ptr<testing_support::LargeVocationalCollegeInstallation> installation;
    bool ready = false;
};

SharedSchool& School(LargeSchoolKind kind, int scale, Findings findings)
{
    static SharedSchool shared{LargeSchoolKind::VocationalCollege, 0, Findings::None, nullptr};
    if (shared.installation && shared.kind == kind && shared.scale == scale && shared.findings == findings)
        return shared;
    shared = SharedSchool{kind, scale, findings, nullptr};
    shared.installation = std::make_unique<testing_support::LargeVocationalCollegeInstallation>(kind, scale);
    core::App& app = shared.installation->app;
    if (!shared.installation->filled)
        return shared;
    app.SurveyNumber = 4;
    app.options.ResidenceSheetOption = true;
    app.options.AgeStructureOption = true;
    // The reference date of the teacher checks, as a school's settings give it.
    if (!platform::ini::writePrivateProfile(platform::files::joinPath(app.paths.ProgramDir, QStringLiteral("PRQPL32.INI")),
                                            QStringLiteral("LID123"), QStringLiteral("Vergleichsdatum1"),
                                            QStringLiteral("20230801"))
             .ok())
        return shared;
    startup::RegisterSurveyCheckRuns();
    if (findings == Findings::Stored) {
        testing_support::NoFormWindows windows;
        plausi::RunTotalCheck(app, windows);
    }
    shared.ready = true;
    return shared;
}

template <SurveyCheck Form>
[[gnu::noinline]] bool TimedRun(core::App& app)
{
    const plausi::SurveyCheckRun& run = plausi::RegisteredSurveyCheckRuns()[Form];
    return !run || run(app, plausi::CheckRunMode::AllRecords);
}

// The total check itself, after the runs of its school and size.
[[gnu::noinline]] bool TimedTotalCheck(core::App& app)
{
    testing_support::NoFormWindows windows;
    plausi::RunTotalCheck(app, windows);
    return true;
}

using Measured = bool (*)(core::App&);

void Timed(benchmark::State& state, Measured run, LargeSchoolKind kind, Findings findings)
{
    SharedSchool& school = School(kind, static_cast<int>(state.range(0)), findings);
    if (!school.ready) {
        state.SkipWithError("the large school could not be filled");
        return;
    }
    core::App& app = school.installation->app;
    platform::db::Database& admin = *app.db.AdminDb;
    for (auto _ : state) {
        if (findings == Findings::None) {
            state.PauseTiming();
            const auto cleared = admin.execute(QStringLiteral("DELETE FROM PlausiTabelle WHERE zSNR = ?"),
                                               {app.school.CurrentSchoolNumber});
            state.ResumeTiming();
            if (!cleared.ok()) {
                state.SkipWithError("the school's findings could not be deleted");
                return;
            }
        }
        benchmark::DoNotOptimize(run(app));
    }
}

template <std::size_t... I>
constexpr std::array<Measured, sizeof...(I)> MeasuredRuns(std::index_sequence<I...>)
{
    return {&TimedRun<kRuns[I].first>...};
}

void RegisterAll()
{
    constexpr auto runs = MeasuredRuns(std::make_index_sequence<std::size(kRuns)>());
    // The state outermost, then the school and its size: the runs of one
    // installation follow each other.
    for (const auto& [findings, stateName] : {std::pair{Findings::Stored, "Normal"}, std::pair{Findings::None, "Alone"}})
        for (const auto& [kind, schoolName] : {std::pair{LargeSchoolKind::VocationalCollege, "College"},
                                               std::pair{LargeSchoolKind::ComprehensiveSchool, "Comprehensive"}})
            for (int scale : {1, 2, 4}) {
                for (std::size_t r = 0; r < std::size(kRuns); ++r) {
                    const std::string name =
                        std::string(stateName) + '/' + schoolName + '/' + kRuns[r].second;
                    const Measured run = runs[r];
                    benchmark::RegisterBenchmark(name.c_str(),
                                                 [run, kind = kind, findings = findings](benchmark::State& s) {
                                                     Timed(s, run, kind, findings);
                                                 })
                        ->Arg(scale)
                        ->Unit(benchmark::kMillisecond);
                }
                const std::string name = std::string(stateName) + '/' + schoolName + "/TotalCheck";
                benchmark::RegisterBenchmark(name.c_str(),
                                             [kind = kind, findings = findings](benchmark::State& s) {
                                                 Timed(s, &TimedTotalCheck, kind, findings);
                                             })
                    ->Arg(scale)
                    ->Unit(benchmark::kMillisecond);
            }
}

}  // namespace

int main(int argc, char** argv)
{
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

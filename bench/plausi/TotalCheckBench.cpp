// The total check ("Gesamtprüfung") over the large vocational college, at 1,
// 2 and 4 times its size, and over a comprehensive school of the same size
// and sizes: every registered check run, called as the total
// check calls them, with the sheets of residence and age structure kept, in
// the main survey.
#include "core/App.h"
#include "plausi/TotalCheck.h"
#include "startup/SurveyCheckRuns.h"
#include "support/LargeVocationalCollege.h"
#include "support/NoFormWindows.h"

#include <benchmark/benchmark.h>

namespace {

using testing_support::LargeSchoolKind;

void RunTotalCheckOf(benchmark::State& state, LargeSchoolKind kind)
{
    const int scale = static_cast<int>(state.range(0));
    testing_support::LargeVocationalCollegeInstallation f(kind, scale);
    if (!f.filled) {
        state.SkipWithError("the large school could not be filled");
        return;
    }
    f.app.SurveyNumber = 4;
    f.app.options.ResidenceSheetOption = true;
    f.app.options.AgeStructureOption = true;
    startup::RegisterSurveyCheckRuns();
    testing_support::NoFormWindows windows;
    for (auto _ : state)
        plausi::RunTotalCheck(f.app, windows);
}

void BM_TotalCheckOfALargeVocationalCollege(benchmark::State& state)
{
    RunTotalCheckOf(state, LargeSchoolKind::VocationalCollege);
}
BENCHMARK(BM_TotalCheckOfALargeVocationalCollege)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_TotalCheckOfALargeComprehensiveSchool(benchmark::State& state)
{
    RunTotalCheckOf(state, LargeSchoolKind::ComprehensiveSchool);
}
BENCHMARK(BM_TotalCheckOfALargeComprehensiveSchool)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

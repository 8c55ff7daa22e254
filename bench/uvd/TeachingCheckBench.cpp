// The teaching check run in mode 1 over the 5,000 teaching lines of the
// large vocational college and of a comprehensive school ("GE") of the same
// size: its catalogue and rule tables loaded, its findings flushed.
#include "core/App.h"
#include "support/LargeVocationalCollege.h"
#include "surveys/uvd/checks/TeachingCheckRun.h"

#include <benchmark/benchmark.h>

namespace {

using testing_support::LargeSchoolKind;

void RunOver(benchmark::State& state, LargeSchoolKind kind)
{
    testing_support::LargeVocationalCollegeInstallation f(kind);
    const bool vocational = kind == LargeSchoolKind::VocationalCollege;
    if (!f.filled || !testing_support::FillLargeTeachingDistribution(f.app, vocational,
                                                                      f.app.school.CurrentSchoolNumber)) {
        state.SkipWithError("the large school could not be filled");
        return;
    }
    for (auto _ : state)
        surveys::uvd::checks::RunTeachingChecks(f.app, plausi::CheckRunMode::AllRecords);
}

void BM_TeachingRunOfALargeVocationalCollege(benchmark::State& state)
{
    RunOver(state, LargeSchoolKind::VocationalCollege);
}
BENCHMARK(BM_TeachingRunOfALargeVocationalCollege)->Unit(benchmark::kMillisecond);

void BM_TeachingRunOfALargeComprehensiveSchool(benchmark::State& state)
{
    RunOver(state, LargeSchoolKind::ComprehensiveSchool);
}
BENCHMARK(BM_TeachingRunOfALargeComprehensiveSchool)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

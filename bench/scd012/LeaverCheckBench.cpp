// The leaver check run in mode 1 over the large vocational college: 150
// tracks with 1,000 leaver rows, and 2 and 4 times as many at a college of
// that size; its catalogue and rule tables loaded, the counts of every track
// written and its findings flushed.
#include "core/App.h"
#include "support/LargeVocationalCollege.h"
#include "surveys/scd012/checks/LeaverCheckRun.h"

#include <benchmark/benchmark.h>

namespace {

void BM_LeaverChecksOfALargeVocationalCollege(benchmark::State& state)
{
    testing_support::LargeVocationalCollegeInstallation f(testing_support::LargeSchoolKind::VocationalCollege,
                                                          static_cast<int>(state.range(0)));
    if (!f.filled) {
        state.SkipWithError("the large vocational college could not be filled");
        return;
    }
    for (auto _ : state)
        surveys::scd012::checks::RunLeaverChecks(f.app, plausi::CheckRunMode::AllRecords);
}
BENCHMARK(BM_LeaverChecksOfALargeVocationalCollege)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

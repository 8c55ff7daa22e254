// The examination check run in mode 1 over the 300 candidates of the large
// vocational college and of a comprehensive school ("GE") of the same size:
// its catalogue and rule tables loaded, its findings flushed.
#include "core/App.h"
#include "support/LargeVocationalCollege.h"
#include "surveys/abitur/checks/AbiturCheckRun.h"

#include <benchmark/benchmark.h>

namespace {

using testing_support::LargeSchoolKind;

void RunOver(benchmark::State& state, LargeSchoolKind kind)
{
    testing_support::LargeVocationalCollegeInstallation f(kind);
    if (!f.filled) {
        state.SkipWithError("the large school could not be filled");
        return;
    }
    for (auto _ : state)
        surveys::abitur::checks::RunAbiturChecks(f.app, plausi::CheckRunMode::AllRecords);
}

void BM_ExaminationRunOfALargeVocationalCollege(benchmark::State& state)
{
    RunOver(state, LargeSchoolKind::VocationalCollege);
}
BENCHMARK(BM_ExaminationRunOfALargeVocationalCollege)->Unit(benchmark::kMillisecond);

void BM_ExaminationRunOfALargeComprehensiveSchool(benchmark::State& state)
{
    RunOver(state, LargeSchoolKind::ComprehensiveSchool);
}
BENCHMARK(BM_ExaminationRunOfALargeComprehensiveSchool)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

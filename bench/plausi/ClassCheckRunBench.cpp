// The class check run in mode 1 over 200 classes (part classes of 80 groups)
// with their origin and nationality rows, the school's totals and pupils per
// address: at the large vocational college (the vocational sequence) and at
// a comprehensive school of the same size (the general sequence). Each run
// loads the catalogue and the rule tables, checks every class, writes its
// counts and flushes the findings.
#include "core/App.h"
#include "support/LargeVocationalCollege.h"
#include "surveys/kld/checks/ClassCheckRun.h"

#include <benchmark/benchmark.h>

namespace {

using testing_support::LargeSchoolKind;

void RunClassChecksOf(benchmark::State& state, LargeSchoolKind kind)
{
    testing_support::LargeVocationalCollegeInstallation f(kind);
    if (!f.filled) {
        state.SkipWithError("the large school could not be filled");
        return;
    }
    f.app.SurveyNumber = 4;
    for (auto _ : state)
        surveys::kld::checks::RunClassChecks(f.app, plausi::CheckRunMode::AllRecords);
}

void BM_ClassChecksOfALargeVocationalCollege(benchmark::State& state)
{
    RunClassChecksOf(state, LargeSchoolKind::VocationalCollege);
}
BENCHMARK(BM_ClassChecksOfALargeVocationalCollege)->Unit(benchmark::kMillisecond);

void BM_ClassChecksOfALargeComprehensiveSchool(benchmark::State& state)
{
    RunClassChecksOf(state, LargeSchoolKind::ComprehensiveSchool);
}
BENCHMARK(BM_ClassChecksOfALargeComprehensiveSchool)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

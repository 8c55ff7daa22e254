// The residence check run (and the age-structure and training-place runs) in mode 1 over the 200 classes of the large
// vocational college and of a comprehensive school of the same size, each
// class with three places of residence: the catalogue, the school's rows in
// one query, every class checked, its counts written and the findings
// flushed.
#include "core/App.h"
#include "support/LargeVocationalCollege.h"
#include "surveys/sheets/checks/AgeStructureCheckRun.h"
#include "surveys/sheets/checks/ResidenceCheckRun.h"
#include "surveys/sheets/checks/TrainingPlaceCheckRun.h"

#include <benchmark/benchmark.h>

namespace {

using testing_support::LargeSchoolKind;

void RunResidenceChecksOf(benchmark::State& state, LargeSchoolKind kind)
{
    testing_support::LargeVocationalCollegeInstallation f(kind);
    if (!f.filled) {
        state.SkipWithError("the large school could not be filled");
        return;
    }
    for (auto _ : state)
        surveys::sheets::checks::RunResidenceChecks(f.app, plausi::CheckRunMode::AllRecords);
}

void BM_ResidenceChecksOfALargeVocationalCollege(benchmark::State& state)
{
    RunResidenceChecksOf(state, LargeSchoolKind::VocationalCollege);
}
BENCHMARK(BM_ResidenceChecksOfALargeVocationalCollege)->Unit(benchmark::kMillisecond);

void BM_ResidenceChecksOfALargeComprehensiveSchool(benchmark::State& state)
{
    RunResidenceChecksOf(state, LargeSchoolKind::ComprehensiveSchool);
}
BENCHMARK(BM_ResidenceChecksOfALargeComprehensiveSchool)->Unit(benchmark::kMillisecond);

void RunAgeStructureChecksOf(benchmark::State& state, LargeSchoolKind kind)
{
    testing_support::LargeVocationalCollegeInstallation f(kind);
    if (!f.filled) {
        state.SkipWithError("the large school could not be filled");
        return;
    }
    for (auto _ : state)
        surveys::sheets::checks::RunAgeStructureChecks(f.app, plausi::CheckRunMode::AllRecords);
}

void BM_AgeStructureChecksOfALargeVocationalCollege(benchmark::State& state)
{
    RunAgeStructureChecksOf(state, LargeSchoolKind::VocationalCollege);
}
BENCHMARK(BM_AgeStructureChecksOfALargeVocationalCollege)->Unit(benchmark::kMillisecond);

// The training places of the college, in the main survey.
void BM_TrainingPlaceChecksOfALargeVocationalCollege(benchmark::State& state)
{
    testing_support::LargeVocationalCollegeInstallation f(LargeSchoolKind::VocationalCollege);
    if (!f.filled) {
        state.SkipWithError("the large school could not be filled");
        return;
    }
    f.app.SurveyNumber = 4;
    for (auto _ : state)
        surveys::sheets::checks::RunTrainingPlaceChecks(f.app, plausi::CheckRunMode::AllRecords);
}
BENCHMARK(BM_TrainingPlaceChecksOfALargeVocationalCollege)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

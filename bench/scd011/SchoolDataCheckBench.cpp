// The religion check run in mode 1 over the large vocational college, its
// religion rows made from its classes.
#include "core/App.h"
#include "support/LargeVocationalCollege.h"
#include "surveys/scd011/ClassPupilSums.h"
#include "surveys/scd011/checks/SchoolDataCheckRuns.h"

#include <benchmark/benchmark.h>

namespace {

// The large vocational college in its main survey, with religion rows made
// from its classes.
struct Fixture : testing_support::LargeVocationalCollegeInstallation {
    Fixture()
    {
        app.SurveyNumber = 4;
        filled = filled && surveys::scd011::CheckSCD011AgainstClasses(app).ok();
    }
};

void BM_ReligionRunOfALargeVocationalCollege(benchmark::State& state)
{
    Fixture f;
    if (!f.filled) {
        state.SkipWithError("the large vocational college could not be filled");
        return;
    }
    for (auto _ : state)
        surveys::scd011::checks::RunSchoolDataChecks(f.app, plausi::CheckRunMode::AllRecords);
}
BENCHMARK(BM_ReligionRunOfALargeVocationalCollege)->Unit(benchmark::kMillisecond);

// What runs before every check of the religion rows: the missing rows from
// the classes (none are missing after the first), then the class sums and
// the recalculation of every row.
void BM_ReligionRowsFromTheClassesOfALargeVocationalCollege(benchmark::State& state)
{
    Fixture f;
    if (!f.filled) {
        state.SkipWithError("the large vocational college could not be filled");
        return;
    }
    for (auto _ : state) {
        if (!surveys::scd011::CheckSCD011AgainstClasses(f.app).ok() || !surveys::scd011::SumPupilsForSCD011(f.app).ok()) {
            state.SkipWithError("the religion rows could not be derived");
            return;
        }
    }
}
BENCHMARK(BM_ReligionRowsFromTheClassesOfALargeVocationalCollege)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

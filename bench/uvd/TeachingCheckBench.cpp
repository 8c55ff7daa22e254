// The teaching check run in mode 1 over the 5,000 teaching lines of the
// large vocational college and of a comprehensive school ("GE") of the same
// size, each at 1, 2 and 4 times that size: its catalogue and rule tables
// loaded, its findings flushed. Each run starts from lines last checked the
// day before, as the first run of a day does: a run again on the same day
// finds the lines' counts and date already stored and rewrites none of them.
#include "core/App.h"
#include "platform/db/Database.h"
#include "support/LargeVocationalCollege.h"
#include "surveys/uvd/checks/TeachingCheckRun.h"

#include <benchmark/benchmark.h>

namespace {

using testing_support::LargeSchoolKind;

void RunOver(benchmark::State& state, LargeSchoolKind kind)
{
    const int scale = static_cast<int>(state.range(0));
    testing_support::LargeVocationalCollegeInstallation f(kind, scale);
    const bool vocational = kind == LargeSchoolKind::VocationalCollege;
    if (!f.filled || !testing_support::FillLargeTeachingDistribution(f.app, vocational,
                                                                      f.app.school.CurrentSchoolNumber, scale)) {
        state.SkipWithError("the large school could not be filled");
        return;
    }
    const QVariantList checkedTheDayBefore{f.app.today().addDays(-1), f.app.school.CurrentSchoolNumber};
    for (auto _ : state) {
        state.PauseTiming();
        const auto reset =
            f.app.db.SurveyDb->execute(QStringLiteral("UPDATE Satz71 SET geprüft = ? WHERE zSNR = ?"), checkedTheDayBefore);
        state.ResumeTiming();
        if (!reset.ok()) {
            state.SkipWithError("the lines' check date could not be reset");
            return;
        }
        surveys::uvd::checks::RunTeachingChecks(f.app, plausi::CheckRunMode::AllRecords);
    }
}

void BM_TeachingRunOfALargeVocationalCollege(benchmark::State& state)
{
    RunOver(state, LargeSchoolKind::VocationalCollege);
}
BENCHMARK(BM_TeachingRunOfALargeVocationalCollege)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_TeachingRunOfALargeComprehensiveSchool(benchmark::State& state)
{
    RunOver(state, LargeSchoolKind::ComprehensiveSchool);
}
BENCHMARK(BM_TeachingRunOfALargeComprehensiveSchool)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

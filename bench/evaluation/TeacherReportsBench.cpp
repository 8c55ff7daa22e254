// The teacher-hour reports of a large vocational college (300 teachers with
// their non-teaching activities, extra and missing hours; 5,000 teaching
// lines): the rows of the hours in total and of the hours per subject, as
// the report windows build them when they load.
#include "core/App.h"
#include "evaluation/Evaluation.h"
#include "evaluation/TeacherReports.h"
#include "support/LargeVocationalCollege.h"

#include <benchmark/benchmark.h>

namespace {

using Build = evaluation::ReportResult (*)(evaluation::Evaluation&);

void runReport(benchmark::State& state, Build build, qsizetype expectedRows)
{
    testing_support::LargeVocationalCollegeInstallation f;
    if (!f.filled) {
        state.SkipWithError("the large vocational college could not be filled");
        return;
    }
    f.app.school.SchoolForm = QStringLiteral("BK");
    f.app.school.IsVocationalCollege = true;
    evaluation::Evaluation ev(f.app);
    ev.TimeModelCode = QStringLiteral("45");
    ev.SchoolFormCode = QStringLiteral("BK");
    qsizetype rows = 0;
    for (auto _ : state) {
        const evaluation::ReportResult r = build(ev);
        rows = r.rows.size();
        benchmark::DoNotOptimize(rows);
    }
    if (rows < expectedRows)
        state.SkipWithError("the report has fewer rows than the college has");
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_TeacherHoursInTotal(benchmark::State& state)
{
    runReport(state, evaluation::TeacherHoursInTotal, 300);
}
BENCHMARK(BM_TeacherHoursInTotal)->Unit(benchmark::kMillisecond);

void BM_TeacherHoursPerSubject(benchmark::State& state)
{
    runReport(state, evaluation::TeacherHoursPerSubject, 5000);
}
BENCHMARK(BM_TeacherHoursPerSubject)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

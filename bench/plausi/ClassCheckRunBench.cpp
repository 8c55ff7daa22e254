// The class check run in mode 1 over 200 classes (part classes of 80 groups)
// with their origin and nationality rows, the school's totals and pupils per
// address: at the large vocational college (the vocational sequence) and at
// a comprehensive school of the same size (the general sequence), each at
// 1, 2 and 4 times that size. Each run loads the catalogue and the rule
// tables, checks every class, writes its counts and flushes the findings.
//
// Beside them, the floor under any run: the rows the run reads, read by
// prepared SELECTs in SQLite alone, with nothing converted, kept or checked.
#include "core/App.h"
#include "floors/RawConnection.h"
#include "support/LargeVocationalCollege.h"
#include "surveys/kld/checks/ClassCheckRun.h"

#include <benchmark/benchmark.h>

namespace {

using testing_support::LargeSchoolKind;

void RunClassChecksOf(benchmark::State& state, LargeSchoolKind kind)
{
    testing_support::LargeVocationalCollegeInstallation f(kind, static_cast<int>(state.range(0)));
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
BENCHMARK(BM_ClassChecksOfALargeVocationalCollege)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_ClassChecksOfALargeComprehensiveSchool(benchmark::State& state)
{
    RunClassChecksOf(state, LargeSchoolKind::ComprehensiveSchool);
}
BENCHMARK(BM_ClassChecksOfALargeComprehensiveSchool)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// The rows a run of the main survey reads of the school, table by table.
void ReadTheSameRowsAlone(benchmark::State& state, LargeSchoolKind kind)
{
    testing_support::LargeVocationalCollegeInstallation f(kind, static_cast<int>(state.range(0)));
    if (!f.filled) {
        state.SkipWithError("the large school could not be filled");
        return;
    }
    QStringList statements = {
        QStringLiteral("SELECT L61LEHK, L61AND FROM Satz61 WHERE zSNR = ?1"),
        QStringLiteral("SELECT U71JG, U71P FROM Satz71 WHERE zSNR = ?1"),
        QStringLiteral("SELECT * FROM Satz02 WHERE zSNR = ?1"),
        QStringLiteral("SELECT * FROM Satz82 WHERE zSNR = ?1"),
        QStringLiteral("SELECT * FROM Satz83 WHERE zSNR = ?1"),
        QStringLiteral("SELECT * FROM Satz84 WHERE zSNR = ?1"),
        QStringLiteral("SELECT * FROM Satz88 WHERE zSNR = ?1"),
        QStringLiteral("SELECT * FROM Satz89 WHERE zSNR = ?1"),
        QStringLiteral("SELECT * FROM Satz81 WHERE zSNR = ?1"),
    };
    if (kind == LargeSchoolKind::ComprehensiveSchool)
        statements << QStringLiteral("SELECT * FROM Satz87 WHERE zSNR = ?1")
                   << QStringLiteral("SELECT * FROM Satz94 WHERE zSNR = ?1");
    bench_support::RawConnection raw(f.app.paths.SurveyDbPath);
    std::vector<sqlite3_stmt*> prepared;
    for (const QString& statement : std::as_const(statements)) {
        sqlite3_stmt* st = raw.prepare(statement);
        if (!st) {
            state.SkipWithError("a table could not be read");
            return;
        }
        prepared.push_back(st);
    }
    const QByteArray school = f.app.school.CurrentSchoolNumber.toUtf8();
    qint64 values = 0;
    for (auto _ : state) {
        values = 0;
        for (sqlite3_stmt* st : prepared) {
            sqlite3_bind_text(st, 1, school.constData(), static_cast<int>(school.size()), SQLITE_STATIC);
            const int columns = sqlite3_column_count(st);
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < columns; ++c) {
                    if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                        benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                    else
                        benchmark::DoNotOptimize(sqlite3_column_int64(st, c));
                    ++values;
                }
            }
            sqlite3_reset(st);
        }
    }
    state.counters["values"] = static_cast<double>(values);
}

void BM_ReadingTheRowsOfTheVocationalCollegeAlone(benchmark::State& state)
{
    ReadTheSameRowsAlone(state, LargeSchoolKind::VocationalCollege);
}
BENCHMARK(BM_ReadingTheRowsOfTheVocationalCollegeAlone)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_ReadingTheRowsOfTheComprehensiveSchoolAlone(benchmark::State& state)
{
    ReadTheSameRowsAlone(state, LargeSchoolKind::ComprehensiveSchool);
}
BENCHMARK(BM_ReadingTheRowsOfTheComprehensiveSchoolAlone)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

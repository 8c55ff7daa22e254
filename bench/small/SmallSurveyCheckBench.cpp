// The check runs of the German-language support groups, of the boarding
// places and of the migration history of a large vocational college (200 classes, their teaching lines
// and migration rows), each in mode 1 with its findings written. The
// college's Satz90 and Satz97 rows are added with counts that the
// comparisons read against the class data.
#include "core/App.h"
#include "platform/db/Database.h"
#include "support/LargeVocationalCollege.h"
#include "surveys/small/boarding/checks/BoardingCheckRun.h"
#include "surveys/small/migration/checks/MigrationCheckRun.h"
#include "surveys/small/support_groups/checks/GermanSupportCheckRun.h"

#include <benchmark/benchmark.h>

namespace {

// Gives the current school one row in each of the two tables, whatever they held before: the old
// rows go first, so a row the installation brought along cannot stand beside the new one. Both
// inserts are tried even when the first fails, and true means that both succeeded; the results of
// the deletions are not looked at.
bool AddRows(core::App& app)
{
    platform::db::Database& db = *app.db.SurveyDb;
    const QString school = app.school.CurrentSchoolNumber;
    (void)db.execute(QStringLiteral("DELETE FROM Satz90 WHERE zSNR = ?"), {school});
    (void)db.execute(QStringLiteral("DELETE FROM Satz97 WHERE zSNR = ?"), {school});
    // Columns not named here take the table's default.
    const bool groups = db.execute(QStringLiteral("INSERT INTO Satz90 (zSNR, X90ADSGR, X90ADSTI, X90ADSTNZ, X90BGR, "
                                                  "X90BTI, X90BTNZ, X90BF) VALUES (?, 2, 30, 20, 1, 12, 3, True)"),
                                   {school})
                            .ok();
    const bool boarding = db.execute(QStringLiteral("INSERT INTO Satz97 (zSNR, X97INT, X97INTM, X97INTMB, aktiv) "
                                                    "VALUES (?, '1', 40, 38, True)"),
                                     {school})
                              .ok();
    return groups && boarding;
}

void BM_SupportGroupChecksOfALargeVocationalCollege(benchmark::State& state)
{
    testing_support::LargeVocationalCollegeInstallation f;
    // The order matters: AddRows uses the open survey database, so it is called just for an
    // installation that reports itself filled.
    if (!f.filled || !AddRows(f.app)) {
        state.SkipWithError("the large vocational college could not be filled");
        return;
    }
    // The timer starts with this loop, so building the installation and adding the rows stay out
    // of the figure. All iterations work on the same installation.
    for (auto _ : state)
        surveys::small::support_groups::checks::RunGermanSupportChecks(f.app, plausi::CheckRunMode::AllRecords);
}
BENCHMARK(BM_SupportGroupChecksOfALargeVocationalCollege)->Unit(benchmark::kMillisecond);

void BM_BoardingChecksOfALargeVocationalCollege(benchmark::State& state)
{
    testing_support::LargeVocationalCollegeInstallation f;
    if (!f.filled || !AddRows(f.app)) {
        state.SkipWithError("the large vocational college could not be filled");
        return;
    }
    for (auto _ : state)
        surveys::small::boarding::checks::RunBoardingChecks(f.app, plausi::CheckRunMode::AllRecords);
}
BENCHMARK(BM_BoardingChecksOfALargeVocationalCollege)->Unit(benchmark::kMillisecond);

void BM_MigrationChecksOfALargeVocationalCollege(benchmark::State& state)
{
    // The library may call this function several times while it looks for a fitting iteration
    // count; each call builds an installation of its own, so nothing carries over between calls.
    testing_support::LargeVocationalCollegeInstallation f;
    if (!f.filled || !AddRows(f.app)) {
        state.SkipWithError("the large vocational college could not be filled");
        return;
    }
    for (auto _ : state)
        surveys::small::migration::checks::RunMigrationChecks(f.app, plausi::CheckRunMode::AllRecords);
}
BENCHMARK(BM_MigrationChecksOfALargeVocationalCollege)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

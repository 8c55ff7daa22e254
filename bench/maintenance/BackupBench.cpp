// The backup of the large vocational college: its Satz tables' structures
// and rows copied, counted again in the written file, checked and renamed
// into place; and the full restore of that backup.
#include "core/App.h"
#include "maintenance/Backup.h"
#include "maintenance/Restore.h"
#include "surveys/kld/ClassHousekeepingTools.h"
#include "support/LargeVocationalCollege.h"
#include "support/NoFormWindows.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

void BM_BackupOfALargeVocationalCollege(benchmark::State& state)
{
    testing_support::LargeVocationalCollegeInstallation f;
    if (!f.filled) {
        state.SkipWithError("the large vocational college could not be filled");
        return;
    }
    for (auto _ : state) {
        const auto made = maintenance::BackupDatabase(f.app, QStringLiteral("auto"));
        if (!made.ok()) {
            state.SkipWithError("the backup failed");
            return;
        }
        state.PauseTiming();
        QFile::remove(made.value());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BackupOfALargeVocationalCollege)->Unit(benchmark::kMillisecond);

// Everything restored: the working copy of KVQPC.MDB, every table of the
// school replaced, the housekeeping passes, the integrity check and the
// rename into place.
void BM_FullRestoreOfALargeVocationalCollege(benchmark::State& state)
{
    testing_support::LargeVocationalCollegeInstallation f;
    if (!f.filled) {
        state.SkipWithError("the large vocational college could not be filled");
        return;
    }
    f.app.school.SchoolForm = QStringLiteral("BK");
    f.app.school.IsVocationalCollege = true;
    const auto made = maintenance::BackupDatabase(f.app, QStringLiteral("auto"));
    if (!made.ok()) {
        state.SkipWithError("the backup failed");
        return;
    }
    testing_support::NoFormWindows windows;
    maintenance::RestoreServices services(windows);
    services.resetOriginDurations = [&f] { return surveys::kld::ResetOriginDurations(f.app); };
    maintenance::RestoreBoxes all{};
    all[maintenance::kRestoreAll] = true;
    for (auto _ : state) {
        if (maintenance::RunRestore(f.app, services, made.value(), all) != maintenance::RestoreOutcome::Restored) {
            state.SkipWithError("the restore failed");
            return;
        }
    }
}
BENCHMARK(BM_FullRestoreOfALargeVocationalCollege)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

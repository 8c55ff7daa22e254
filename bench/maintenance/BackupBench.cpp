// The backup of the large vocational college: its Satz tables' structures
// and rows copied, counted again in the written file, checked and renamed
// into place.
#include "core/App.h"
#include "maintenance/Backup.h"
#include "support/LargeVocationalCollege.h"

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

}  // namespace

BENCHMARK_MAIN();

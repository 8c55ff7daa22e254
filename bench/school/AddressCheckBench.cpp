// The address check run over all addresses of a large vocational college (26
// addresses, some of them predefined, 200 classes pointing to them), with the
// catalogue and the rule tables loaded and the findings written.
#include "core/App.h"
#include "school/checks/AddressCheckRun.h"
#include "support/LargeVocationalCollege.h"

#include <benchmark/benchmark.h>

namespace {

void BM_AddressChecksOfALargeVocationalCollege(benchmark::State& state)
{
    testing_support::LargeVocationalCollegeInstallation f;
    if (!f.filled) {
        state.SkipWithError("the large vocational college could not be filled");
        return;
    }
    for (auto _ : state)
        school::checks::RunAddressChecks(f.app, plausi::CheckRunMode::AllRecords);
}
BENCHMARK(BM_AddressChecksOfALargeVocationalCollege)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

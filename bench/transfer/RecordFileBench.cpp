// The delivery file of a large vocational college, from the header to the
// control file, with the record sequence's preparatory steps.
#include "core/App.h"
#include "support/LargeVocationalCollege.h"
#include "transfer/RecordFile.h"
#include "transfer/RecordFileMenus.h"

#include <benchmark/benchmark.h>

namespace {

// Every form offered, lesson hours.
class AllFormsOffered : public transfer::RecordFileMenus {
public:
    bool IsFormOffered(const QString&) override { return true; }
    std::optional<bool> IsMinuteOptionTicked() override { return false; }
};

// The large vocational college as a public school delivering its main
// survey, every form offered.
struct Fixture : testing_support::LargeVocationalCollegeInstallation {
    Fixture()
    {
        app.school.IsPublicSchool = true;
        app.SurveyNumber = 4;
        app.DeliveryExport = true;
    }
    AllFormsOffered menus;
};

void BM_DeliveryFileOfALargeVocationalCollege(benchmark::State& state)
{
    Fixture f;
    if (!f.filled) {
        state.SkipWithError("the large vocational college could not be filled");
        return;
    }
    for (auto _ : state) {
        if (!transfer::WriteRecordFile(f.app, f.menus, transfer::DeliveryFile)) {
            state.SkipWithError("the record file was not written completely");
            return;
        }
    }
}
BENCHMARK(BM_DeliveryFileOfALargeVocationalCollege)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

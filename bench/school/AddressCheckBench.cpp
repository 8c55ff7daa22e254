// The address check run over all addresses of a large vocational college (26
// addresses, some of them predefined, 200 classes pointing to them), with the
// catalogue and the rule tables loaded and the findings written.
#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/FreshInstallation.h"
#include "platform/ui/ScriptedMessageService.h"
#include "school/checks/AddressCheckRun.h"
#include "support/LargeVocationalCollege.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct Fixture {
    Fixture()
    {
        (void)core::CreateInstallation(app, dir.path() + u"/prog");
        (void)core::OpenDatabases(app);
        app.school.CurrentSchoolNumber = QStringLiteral("100005");
        app.school.SchoolForm = QStringLiteral("BK");
        app.school.IsVocationalCollege = true;
        filled = testing_support::FillLargeVocationalCollege(app);
    }
    QTemporaryDir dir;
    platform::ui::ScriptedMessageService ui;
    core::App app{ui};
    bool filled = false;
};

void BM_AddressChecksOfALargeVocationalCollege(benchmark::State& state)
{
    Fixture f;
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

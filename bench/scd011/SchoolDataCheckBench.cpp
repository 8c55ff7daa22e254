// The religion check run in mode 1 over the large vocational college, its
// religion rows made from its classes.
#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/FreshInstallation.h"
#include "platform/ui/ScriptedMessageService.h"
#include "support/LargeVocationalCollege.h"
#include "surveys/scd011/ClassPupilSums.h"
#include "surveys/scd011/checks/SchoolDataCheckRuns.h"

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
        app.SurveyNumber = 4;
        filled = testing_support::FillLargeVocationalCollege(app)
                 && surveys::scd011::CheckSCD011AgainstClasses(app).ok();
    }
    QTemporaryDir dir;
    platform::ui::ScriptedMessageService ui;
    core::App app{ui};
    bool filled = false;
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

}  // namespace

BENCHMARK_MAIN();

// The delivery file of a large vocational college, from the header to the
// control file, with the record sequence's preparatory steps.
#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/FreshInstallation.h"
#include "platform/ui/ScriptedMessageService.h"
#include "support/LargeVocationalCollege.h"
#include "transfer/RecordFile.h"
#include "transfer/RecordFileMenus.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Every form offered, lesson hours.
class AllFormsOffered : public transfer::RecordFileMenus {
public:
    bool IsFormOffered(const QString&) override { return true; }
    std::optional<bool> IsMinuteOptionTicked() override { return false; }
};

struct Fixture {
    Fixture()
    {
        (void)core::CreateInstallation(app, dir.path() + u"/prog");
        (void)core::OpenDatabases(app);
        app.school.CurrentSchoolNumber = QStringLiteral("100005");
        app.school.SchoolForm = QStringLiteral("BK");
        app.school.IsVocationalCollege = true;
        app.school.IsPublicSchool = true;
        app.SurveyNumber = 4;
        app.DeliveryExport = true;
        filled = testing_support::FillLargeVocationalCollege(app);
    }
    QTemporaryDir dir;
    platform::ui::ScriptedMessageService ui;
    core::App app{ui};
    AllFormsOffered menus;
    bool filled = false;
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

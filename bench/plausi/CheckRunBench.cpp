// The frame's own cost: a run of 500 trivial checks over 1,000 records in
// mode 1, against a fresh installation (catalogue read, findings stored);
// and a run whose every record has findings, where storing them is most of
// the work.
#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/FreshInstallation.h"
#include "platform/ui/ScriptedMessageService.h"
#include "plausi/CheckRun.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace plausi;

namespace {

struct Row {
    QString key;
    int value = 0;
};

bool TrivialCheck(CheckRun<Row>&, const Row& r)
{
    return r.value >= 0;
}

// One record in a thousand has a finding, so the recorder and the flush
// take part as they would in a real run.
bool RareFinding(CheckRun<Row>& run, const Row& r)
{
    if (r.value % 1000 != 999)
        return true;
    run.record(QStringLiteral("AB1"));
    return false;
}

// Every record has a finding with a detail text.
bool EveryRecordFails(CheckRun<Row>& run, const Row& r)
{
    run.setInfo(u"Zeile " + r.key);
    run.record(QStringLiteral("AB1"));
    return false;
}

struct Fixture {
    Fixture(int records, int checks)
    {
        (void)core::CreateInstallation(app, dir.path() + u"/prog");
        (void)core::OpenDatabases(app);
        app.school.CurrentSchoolNumber = QStringLiteral("100001");
        app.school.SchoolForm = QStringLiteral("G ");
        for (int i = 0; i < records; ++i)
            rows.append({QString::number(i), i});
        def.beleg = 8;
        def.wholeFormId = QStringLiteral("KLD-Gesamtfehler");
        def.loadRecords = [this](core::App&, CheckRunMode) { return rows; };
        def.recordKey = [](const Row& r) { return r.key; };
        def.recordChecks.append({"AB1", RareFinding});
        for (int i = 1; i < checks; ++i)
            def.recordChecks.append({"XY", TrivialCheck});
    }
    QTemporaryDir dir;
    platform::ui::ScriptedMessageService ui;
    core::App app{ui};
    QVector<Row> rows;
    CheckRunDefinition<Row> def;
};

void BM_CheckRunFrame(benchmark::State& state)
{
    Fixture f(1000, 500);
    for (auto _ : state)
        RunChecks(f.app, f.def, CheckRunMode::AllRecords);
    state.SetItemsProcessed(state.iterations() * 1000 * 500);
    // Seconds per check and record, the frame's cost included.
    state.counters["s/check"] = benchmark::Counter(1000.0 * 500, benchmark::Counter::kIsIterationInvariantRate
                                                                      | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CheckRunFrame)->Unit(benchmark::kMillisecond);

// 20,000 records with three findings each: 60,000 rows of PlausiTabelle
// written by the flush.
void BM_CheckRunStoringManyFindings(benchmark::State& state)
{
    Fixture f(20000, 0);
    f.def.recordChecks = {{"AB1", EveryRecordFails}, {"AB2", EveryRecordFails}, {"AB3", EveryRecordFails}};
    for (auto _ : state)
        RunChecks(f.app, f.def, CheckRunMode::AllRecords);
    state.counters["findings"] = benchmark::Counter(60000, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CheckRunStoringManyFindings)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

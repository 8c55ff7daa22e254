// The department data of 500 generated schools: each school's record file
// is written once, then every reading takes all 500 files in the office's
// department mode, database writes included.
#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/FreshInstallation.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/ui/ScriptedMessageService.h"
#include "support/GeneratedSchools.h"
#include "transfer/RecordFile.h"
#include "transfer/RecordFileMenus.h"
#include "transfer/reader/DepartmentDataReading.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

#include <benchmark/benchmark.h>

namespace {

constexpr int kSchools = 500;

// Every form offered, lesson hours.
class AllFormsOffered : public transfer::RecordFileMenus {
public:
    bool IsFormOffered(const QString&) override { return true; }
    std::optional<bool> IsMinuteOptionTicked() override { return false; }
};

// The tables a department reading writes into.
const char* const kReadTables[] = {"Satz01", "Satz02", "Satz03", "Satz04", "Satz05", "Satz20", "Satz42", "Satz43",
                                   "Satz45", "Satz46", "Satz47", "Satz48", "Satz51", "Satz54", "Satz61", "Satz62",
                                   "Satz63", "Satz64", "Satz65", "Satz66", "Satz67", "Satz68", "Satz71", "Satz72",
                                   "Satz81", "Satz82", "Satz83", "Satz84", "Satz85", "Satz87", "Satz88", "Satz89",
                                   "Satz90", "Satz91A", "Satz92", "Satz93", "Satz94", "Satz95", "Satz96", "Satz97",
                                   "Satz98", "Satz99"};

// An installation with the generated schools and their record files.
struct Population {
    Population()
    {
        if (!core::CreateInstallation(app, dir.path() + u"/prog").ok() || !core::OpenDatabases(app).ok())
            return;
        QDir().mkpath(dir.filePath(QStringLiteral("Abteilung")));
        app.DepartmentMode = true;
        app.DepartmentDataMode = true;
        AllFormsOffered menus;
        for (int i = 0; i < kSchools; ++i) {
            app.school = testing_support::GeneratedSchoolContext(i);
            if (!testing_support::FillGeneratedSchool(app, i))
                return;
            const QString file = dir.filePath(QStringLiteral("Abteilung/s%1.txt").arg(i, 3, 10, QLatin1Char('0')));
            ui.queueFile(file);
            if (!transfer::WriteRecordFile(app, menus, transfer::DepartmentDataFile))
                return;
            QFile written(file);
            if (!written.open(QIODevice::ReadOnly))
                return;
            lines += platform::text::splitLines(written.readAll()).size();
            files.push_back(file);
        }
        ready = true;
    }

    // The generated schools' rows, so that a reading starts from none.
    void emptyTables()
    {
        for (const char* table : kReadTables)
            (void)app.db.SurveyDb->execute(u"DELETE FROM " + QLatin1String(table) + u" WHERE zSNR >= '200000'");
    }

    QTemporaryDir dir;
    platform::ui::ScriptedMessageService ui;
    core::App app{ui};
    std::vector<QString> files;
    qint64 lines = 0;
    bool ready = false;
};

void BM_DepartmentDataOf500SchoolsRead(benchmark::State& state)
{
    Population p;
    if (!p.ready) {
        state.SkipWithError("the generated schools could not be written");
        return;
    }
    int read = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.emptyTables();
        p.ui.messages.clear();
        p.ui.statusHistory.clear();
        state.ResumeTiming();
        read = 0;
        for (int i = 0; i < kSchools; ++i) {
            p.app.school = testing_support::GeneratedSchoolContext(i);
            transfer::reader::RecordFileValues values;
            if (transfer::reader::ReadDepartmentData(p.app, values, p.files[i]) == transfer::reader::ReadingResult::Read)
                ++read;
        }
    }
    // Lines per second over the whole population; the schools read and the
    // rows stored show that the figure is one of stored lines.
    state.counters["lines"] = benchmark::Counter(static_cast<double>(p.lines), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["schools_read"] = read;
    for (const char* table : {"Satz42", "Satz51", "Satz54", "Satz61", "Satz71", "Satz81"})
        if (const auto n = p.app.db.SurveyDb->countRows(u"SELECT zSNR FROM " + QLatin1String(table) + u" WHERE zSNR >= '200000'");
            n.ok())
            state.counters[table] = static_cast<double>(n.value());
}
BENCHMARK(BM_DepartmentDataOf500SchoolsRead)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

// Domain functions in loops over classes, reading a large recordset, and a
// change of two files as one unit against two transactions of their own.
#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/DomainFunctions.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ScriptedMessageService.h"

#include <QTemporaryDir>

#include <vector>

#include <benchmark/benchmark.h>

using namespace platform::db;

namespace {

// A survey database with `rows` classes of one school (and as many of
// another), indexed as the schema indexes them.
struct Fixture {
    explicit Fixture(int rows)
    {
        const QString path = dir.path() + u"/KVQPC.MDB";
        auto db = Database::create(path).value();
        (void)db->createTable(TableDef{
            QStringLiteral("Satz81"),
            {FieldDef{QStringLiteral("K81SatzID"), FieldType::Long, 0, false, true},
             FieldDef{QStringLiteral("zSNR"), FieldType::Text, 6}, FieldDef{QStringLiteral("K81KLAK"), FieldType::Text, 5},
             FieldDef{QStringLiteral("K81S"), FieldType::Integer}, FieldDef{QStringLiteral("K81SW"), FieldType::Integer},
             FieldDef{QStringLiteral("geprüft"), FieldType::Date}},
            {IndexDef{QStringLiteral("SNR"), {QStringLiteral("zSNR"), QStringLiteral("K81KLAK")}}}});
        (void)db->beginTransaction();
        for (int i = 0; i < rows; ++i)
            for (const char* snr : {"123456", "654321"})
                (void)db->execute(QStringLiteral("INSERT INTO Satz81 (zSNR, K81KLAK, K81S, K81SW, geprüft) "
                                                 "VALUES (?, ?, ?, ?, #5/2/2023#)"),
                                  {QString::fromLatin1(snr), QString::number(i), i % 30, i % 15});
        (void)db->commit();
        app.db.CurrentDomainDbPath = path;
        app.paths.SurveyDbPath = path;
    }
    QTemporaryDir dir;
    platform::ui::ScriptedMessageService ui;
    core::App app{ui};
};

void BM_DCount(benchmark::State& state)
{
    Fixture f(5000);
    int i = 0;
    for (auto _ : state) {
        const QString criteria = u"zSNR = '123456' AND K81KLAK = '" + QString::number(i++ % 5000) + u'\'';
        benchmark::DoNotOptimize(core::DCount(f.app, QStringLiteral("*"), QStringLiteral("Satz81"), criteria));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DCount)->Iterations(10000)->Unit(benchmark::kMicrosecond);

void BM_DLookup(benchmark::State& state)
{
    Fixture f(5000);
    int i = 0;
    for (auto _ : state) {
        const QString criteria = u"K81SatzID = " + QString::number(1 + i++ % 10000);
        benchmark::DoNotOptimize(core::DLookup(f.app, QStringLiteral("K81S"), QStringLiteral("Satz81"), criteria));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DLookup)->Iterations(10000)->Unit(benchmark::kMicrosecond);

// Reading every field of 50,000 rows of an updatable recordset.
void BM_RecordsetRead(benchmark::State& state)
{
    Fixture f(50000);
    auto db = Database::open(f.app.paths.SurveyDbPath).value();
    for (auto _ : state) {
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM Satz81 WHERE zSNR = '123456' ORDER BY K81KLAK"))
                      .value();
        qint64 sum = 0;
        while (!rs->eof()) {
            sum += rs->value(QStringLiteral("K81S")).toInt() + rs->value(QStringLiteral("K81SW")).toInt();
            benchmark::DoNotOptimize(rs->value(QStringLiteral("K81KLAK")));
            benchmark::DoNotOptimize(rs->value(QStringLiteral("geprüft")));
            (void)rs->moveNext();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 50000);
}
BENCHMARK(BM_RecordsetRead)->Iterations(3)->Unit(benchmark::kMillisecond);

// Two files of `rows` classes each; every iteration changes one row of each,
// as one unit (one connection, rollback journals, one commit) or, for
// comparison, in one transaction per file (not atomic across the files).
void twoFiles(benchmark::State& state, bool asOneUnit)
{
    Fixture survey(static_cast<int>(state.range(0)));
    Fixture admin(static_cast<int>(state.range(0)));
    auto first = Database::open(survey.app.paths.SurveyDbPath).value();
    auto second = Database::open(admin.app.paths.SurveyDbPath).value();
    const QString update = QStringLiteral("UPDATE Satz81 SET K81S = K81S + 1 WHERE zSNR = '123456' AND K81KLAK = ?");
    int i = 0;
    for (auto _ : state) {
        const QString key = QString::number(i++ % state.range(0));
        const auto work = [&]() -> platform::Status {
            if (auto r = first->execute(update, {key}); !r.ok())
                return r.error();
            if (auto r = second->execute(update, {key}); !r.ok())
                return r.error();
            return {};
        };
        if (asOneUnit) {
            if (!runAsOneUnit(first, second, work).ok())
                state.SkipWithError("the unit failed");
        } else {
            Transaction a(*first);
            Transaction b(*second);
            if (!work().ok() || !a.commit().ok() || !b.commit().ok())
                state.SkipWithError("the transactions failed");
        }
    }
}

// The small statements of one school's reading, school after school, each
// school in one transaction: a hundred texts the callers hold (found again
// by where their characters lie) and fifty put together anew for each
// school, of every kind the steps use, each finding its row by the index.
// Measures what the layer adds to each statement the engine runs.
void BM_SmallStatementsSchoolAfterSchool(benchmark::State& state)
{
    Fixture f(200);
    auto db = Database::open(f.app.paths.SurveyDbPath).value();
    std::vector<QString> held;
    for (int n = 0; n < 25; ++n) {
        const QString klak = QString::number(n);
        held.push_back(u"UPDATE Satz81 SET K81SW = K81SW + 1 WHERE zSNR = ? AND K81KLAK = '" + klak + u'\'');
        held.push_back(u"SELECT K81S FROM Satz81 WHERE zSNR = ? AND K81KLAK = '" + klak + u'\'');
        held.push_back(u"SELECT K81SatzID FROM Satz81 WHERE zSNR = ? AND K81KLAK = '" + klak + u'\'');
        held.push_back(u"SELECT K81SW FROM Satz81 WHERE zSNR = ? AND K81KLAK = '" + klak + u'\'');
    }
    int school = 0;
    qint64 statements = 0;
    for (auto _ : state) {
        const QString snr = school++ % 2 == 0 ? QStringLiteral("123456") : QStringLiteral("654321");
        (void)db->beginTransaction();
        for (qsizetype i = 0; i < qsizetype(held.size()); i += 4) {
            benchmark::DoNotOptimize(db->execute(held[i], {snr}));
            benchmark::DoNotOptimize(db->scalar(held[i + 1], {snr}));
            benchmark::DoNotOptimize(db->countRows(held[i + 2], {snr}));
            benchmark::DoNotOptimize(db->firstColumn(held[i + 3], {snr}));
        }
        for (int n = 0; n < 50; ++n)
            benchmark::DoNotOptimize(
                db->execute(u"DELETE * FROM Satz81 WHERE zSNR = ? AND K81KLAK = 'x" + QString::number(n) + u'\'', {snr}));
        (void)db->commit();
        statements += qint64(held.size()) + 50;
    }
    state.SetItemsProcessed(statements);
}
BENCHMARK(BM_SmallStatementsSchoolAfterSchool)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_TwoFilesAsOneUnit(benchmark::State& state)
{
    twoFiles(state, true);
}
BENCHMARK(BM_TwoFilesAsOneUnit)->Arg(500)->Arg(50000)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_TwoFilesInTwoTransactions(benchmark::State& state)
{
    twoFiles(state, false);
}
BENCHMARK(BM_TwoFilesInTwoTransactions)->Arg(500)->Arg(50000)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

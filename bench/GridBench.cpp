// The data grid over a large table: open (bind and read one screen of rows),
// a two-column header sort and a filter, as the grid runs them, over 5,000
// and 50,000 rows. Run: build/bench/bench_grid
#include "platform/db/Database.h"
#include "platform/grid/GridFilter.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridSort.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace platform::db;
using namespace platform::grid;

namespace {

// Upper bound on the rows readScreen touches, so the reading cost stays the same for 5,000 and
// 50,000 rows.
constexpr int kScreenRows = 40;

// One database per row count, made once.
struct Table {
    // Declared before db on purpose: members are destroyed in reverse order, so the database is
    // released before its directory is deleted.
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
};

// Builds the database on the first call for a row count and returns the same one afterwards, so
// the benchmarks share it. The static map owns it, which keeps the reference valid. Callers fetch
// it before their timed loop, leaving the filling out of the measurement.
Database& tableWith(int rows)
{
    static std::map<int, std::unique_ptr<Table>> tables;
    // A count not seen before gets a null pointer here, and t refers to that slot, so the
    // assignment below stores the new table in the map.
    auto& t = tables[rows];
    if (t)
        return *t->db;
    t = std::make_unique<Table>();
    t->db = std::move(Database::create(t->dir.path() + QStringLiteral("/KVQPC.MDB")).value());
    TableDef def{QStringLiteral("Satz81"),
                 {FieldDef{QStringLiteral("K81SatzID"), FieldType::Long, 0, false, true},
                  FieldDef{QStringLiteral("zSNR"), FieldType::Text, 6}, FieldDef{QStringLiteral("K81JG"), FieldType::Text, 2},
                  FieldDef{QStringLiteral("K81P"), FieldType::Text, 2}, FieldDef{QStringLiteral("K81TK"), FieldType::Text, 2},
                  FieldDef{QStringLiteral("K81S"), FieldType::Integer}, FieldDef{QStringLiteral("K81SW"), FieldType::Integer},
                  FieldDef{QStringLiteral("K81SBH"), FieldType::Boolean}, FieldDef{QStringLiteral("geprüft"), FieldType::Date},
                  FieldDef{QStringLiteral("HFehler"), FieldType::Integer}, FieldDef{QStringLiteral("MFehler"), FieldType::Integer},
                  FieldDef{QStringLiteral("Hinweis"), FieldType::Integer}},
                 {IndexDef{QStringLiteral("SNR"), {QStringLiteral("zSNR")}}}};
    (void)t->db->createTable(def);
    (void)t->db->beginTransaction();
    const QString parts = QStringLiteral("ABCDEFGH");
    // Values cycle with i, so every build gives the same rows. Row i = 10 gets K81JG "06", K81P
    // "C", K81TK "01", K81S 10, K81SW 10, K81SBH -1, the date 11 January 2023, and 0 in HFehler
    // and Hinweis. One transaction around the loop avoids a commit per row.
    for (int i = 0; i < rows; ++i)
        (void)t->db->execute(QStringLiteral("INSERT INTO Satz81 (zSNR, K81JG, K81P, K81TK, K81S, K81SW, K81SBH, geprüft, HFehler, "
                                            "MFehler, Hinweis) VALUES ('123456', ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                             {QString::number(5 + i % 9).rightJustified(2, u'0'), QString(parts.at(i % 8)),
                              QString::number(i % 3).rightJustified(2, u'0'), i % 31, i % 17, i % 2 == 0 ? -1 : 0,
                              QDate(2023, 1, 1).addDays(i % 365), i % 7 == 0 ? 1 : 0, i % 11 == 0 ? 1 : 0});
    (void)t->db->commit();
    return *t->db;
}

// Ends at the table name, so whatever is appended must start with a space.
const QString kBase = QStringLiteral(
    "Select K81SatzID, zSNR, K81JG, K81P, K81TK, K81S, K81SW, K81SBH, geprüft, HFehler, MFehler, Hinweis From Satz81");

// Reads what a screen shows.
void readScreen(const GridModel& model)
{
    // A result shorter than a screen is read to its end, an empty one not at all.
    for (int r = 0; r < std::min(kScreenRows, model.rowCount()); ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            benchmark::DoNotOptimize(model.text(r, c));
}

void BM_Open(benchmark::State& state)
{
    Database& db = tableWith(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new model per pass, so nothing bound earlier is reused.
        GridModel model;
        if (!model.bind(db, kBase + u" WHERE zSNR = ? ORDER BY K81JG, len(K81P), K81P, K81TK", {QStringLiteral("123456")}).ok())
            state.SkipWithError("bind failed");
        readScreen(model);
    }
}

void BM_SortTwoColumns(benchmark::State& state)
{
    Database& db = tableWith(static_cast<int>(state.range(0)));
    // Lives across the passes because each one rebinds from the statement and parameters the model
    // already holds.
    GridModel model;
    (void)model.bind(db, kBase + u" WHERE zSNR = ?", {QStringLiteral("123456")});
    GridSort sort;
    sort.setColumns({{QStringLiteral("K81SatzID")}, {QStringLiteral("zSNR")}, {QStringLiteral("K81JG")},
                     {QStringLiteral("K81P"), {}, true}, {QStringLiteral("K81TK")}, {QStringLiteral("K81S")}});
    sort.click(5, false);
    sort.click(3, true);
    for (auto _ : state) {
        // The previous pass left its ORDER BY in the statement; without removing it, the second
        // pass would append another.
        if (!model.bind(db, withoutOrderBy(model.statement()) + sort.orderBy(), model.params()).ok())
            state.SkipWithError("sort failed");
        readScreen(model);
    }
}

void BM_Filter(benchmark::State& state)
{
    Database& db = tableWith(static_cast<int>(state.range(0)));
    GridModel model;
    // K81S runs from 0 to 30, so ">= 10" admits 21 of every 31 rows. MFehler is 0 throughout; only
    // HFehler and Hinweis vary.
    QVector<FilterColumn> columns{{QStringLiteral("K81JG"), {}, FilterKind::Text, {}, QStringLiteral("0"), true},
                                  {QStringLiteral("K81S"), {}, FilterKind::Number, {}, QStringLiteral(">= 10"), true},
                                  {QStringLiteral("Fehler"), {}, FilterKind::Findings,
                                   {QStringLiteral("HFehler"), QStringLiteral("MFehler"), QStringLiteral("Hinweis")},
                                   QStringLiteral("Ohne Fehler"), true}};
    for (auto _ : state) {
        // Inside the loop, so building the clause is timed too.
        const FilterResult f = buildFilter(columns);
        // The parentheses keep an OR within the clause from escaping the zSNR condition.
        // Placeholders are positional, so the clause's parameters must precede the school number.
        if (!model.bind(db, kBase + u" WHERE (" + f.clause.sql + u") AND zSNR = ?",
                        f.clause.params + QVariantList{QStringLiteral("123456")}).ok())
            state.SkipWithError("filter failed");
        readScreen(model);
        state.counters["rows"] = model.rowCount();
    }
}

}  // namespace

// Each Arg arrives as state.range(0) and selects the table.
BENCHMARK(BM_Open)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortTwoColumns)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Filter)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

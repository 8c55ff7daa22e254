// The department data of 500 generated schools: each school's record file
// is written once, then every reading takes all 500 files in the office's
// department mode, database writes included.
//
// Beside it, the floor under any reading: the rows one reading stored,
// written again by SQLite alone (a prepared INSERT per row, the school's
// rows deleted first, one transaction per school), with nothing read, cut,
// looked up or checked. No reading of the same files can be faster.
#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/FreshInstallation.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/ui/ScriptedMessageService.h"
#include "support/GeneratedSchools.h"
#include "floors/RawConnection.h"
#include "transfer/RecordFile.h"
#include "transfer/RecordFileMenus.h"
#include "transfer/reader/DepartmentDataReading.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Also the range of the school index: 0 to 499 selects the generated school and its entry in the
// list of files.
constexpr int kSchools = 500;

// Every form offered, lesson hours.
class AllFormsOffered : public transfer::RecordFileMenus {
public:
    bool IsFormOffered(const QString&) override { return true; }
    // An optional that holds false, which differs from an empty one: the question is answered,
    // with no.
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
    // Failure is not thrown: each failing step returns early and leaves ready false, so a caller
    // must test ready before it uses the files or the databases.
    Population()
    {
        if (!core::CreateInstallation(app, dir.path() + u"/prog").ok() || !core::OpenDatabases(app).ok())
            return;
        QDir().mkpath(dir.filePath(QStringLiteral("Abteilung")));
        // Set before the first file is written and left on, because the readings later run on this
        // same app.
        app.DepartmentMode = true;
        app.DepartmentDataMode = true;
        AllFormsOffered menus;
        for (int i = 0; i < kSchools; ++i) {
            app.school = testing_support::GeneratedSchoolContext(i);
            if (!testing_support::FillGeneratedSchool(app, i))
                return;
            // The index is padded to three digits, so school 7 gets s007.txt.
            const QString file = dir.filePath(QStringLiteral("Abteilung/s%1.txt").arg(i, 3, 10, QLatin1Char('0')));
            // WriteRecordFile is given no path; the name is queued at the message service
            // beforehand, one for each file written.
            ui.queueFile(file);
            if (!transfer::WriteRecordFile(app, menus, transfer::DepartmentDataFile))
                return;
            QFile written(file);
            if (!written.open(QIODevice::ReadOnly))
                return;
            // Reads the file back to count its lines; the sum over all schools is the base of the
            // lines-per-second figures.
            lines += platform::text::splitLines(written.readAll()).size();
            // Appended in index order, so files[i] belongs to school i, which both benchmarks rely
            // on.
            files.push_back(file);
        }
        ready = true;
    }

    // The generated schools' rows, so that a reading starts from none.
    void emptyTables()
    {
        // The bound is compared as text: a school number such as 100001 sorts below '200000' and
        // keeps its rows. The table name is joined into the statement because SQL parameters
        // cannot stand for names.
        for (const char* table : kReadTables)
            (void)app.db.SurveyDb->execute(u"DELETE FROM " + QLatin1String(table) + u" WHERE zSNR >= '200000'");
    }

    // Members are destroyed in reverse order: app goes before ui, to which it was given a
    // reference, and the directory is removed last.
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
        // Emptying the tables and the message lists is kept out of the timing; without it, later
        // iterations would meet the rows of the one before.
        state.PauseTiming();
        p.emptyTables();
        p.ui.messages.clear();
        p.ui.statusHistory.clear();
        state.ResumeTiming();
        // Starts again in each iteration, so the counter shows the schools of the last one, 500
        // when every file was read.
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
    // The rows of the last iteration are still there, since the tables are emptied before a
    // reading and not after it. A count that fails leaves its counter out.
    for (const char* table : {"Satz42", "Satz51", "Satz54", "Satz61", "Satz71", "Satz81"})
        if (const auto n = p.app.db.SurveyDb->countRows(u"SELECT zSNR FROM " + QLatin1String(table) + u" WHERE zSNR >= '200000'");
            n.ok())
            state.counters[table] = static_cast<double>(n.value());
}
// With a fixed iteration count the library makes no trial calls, which would each generate the 500
// schools again.
BENCHMARK(BM_DepartmentDataOf500SchoolsRead)->Unit(benchmark::kMillisecond)->Iterations(3);

using bench_support::RawConnection;

// A stored row's values, held apart from any statement.
using StoredRow = std::vector<std::unique_ptr<sqlite3_value, void (*)(sqlite3_value*)>>;

// Lets one untimed reading fill the tables, copies their rows into memory grouped by school, and
// then times deleting and inserting them through a second connection to the same database file.
void BM_StoringTheSameRowsAlone(benchmark::State& state)
{
    Population p;
    if (!p.ready) {
        state.SkipWithError("the generated schools could not be written");
        return;
    }
    for (int i = 0; i < kSchools; ++i) {
        p.app.school = testing_support::GeneratedSchoolContext(i);
        transfer::reader::RecordFileValues values;
        (void)transfer::reader::ReadDepartmentData(p.app, values, p.files[i]);
    }
    RawConnection raw(p.app.paths.SurveyDbPath);
    struct Table {
        sqlite3_stmt* remove = nullptr;
        sqlite3_stmt* insert = nullptr;
        std::map<QString, std::vector<StoredRow>> rowsBySchool;
    };
    std::vector<Table> tables;
    std::size_t rows = 0;
    for (const char* name : kReadTables) {
        Table t;
        const QString table = QLatin1String(name);
        sqlite3_stmt* read = raw.prepare(u"SELECT * FROM \"" + table + u"\" WHERE zSNR >= '200000'");
        if (!read) {
            state.SkipWithError("a table could not be read");
            return;
        }
        const int columns = sqlite3_column_count(read);
        // Always found below: the WHERE clause names the column, so a table without it has already
        // failed at prepare.
        int school = -1;
        for (int c = 0; c < columns; ++c)
            if (QString::fromUtf8(sqlite3_column_name(read, c)).compare(u"zSNR", Qt::CaseInsensitive) == 0)
                school = c;
        while (sqlite3_step(read) == SQLITE_ROW) {
            StoredRow row;
            // A column's value is valid only until the next step, so each is duplicated and freed
            // by its pointer's deleter.
            for (int c = 0; c < columns; ++c)
                row.emplace_back(sqlite3_value_dup(sqlite3_column_value(read, c)), sqlite3_value_free);
            t.rowsBySchool[QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read, school)))]
                .push_back(std::move(row));
            ++rows;
        }
        sqlite3_reset(read);
        // One mark per column: four columns give "?,?,?,?". The INSERT names no columns, so it
        // relies on the table order that SELECT * returned.
        QString marks = QStringLiteral("?");
        for (int c = 1; c < columns; ++c)
            marks += QStringLiteral(",?");
        t.remove = raw.prepare(u"DELETE FROM \"" + table + u"\" WHERE zSNR = ?1");
        t.insert = raw.prepare(u"INSERT INTO \"" + table + u"\" VALUES (" + marks + u')');
        if (!t.remove || !t.insert) {
            state.SkipWithError("a table could not be written");
            return;
        }
        tables.push_back(std::move(t));
    }
    // IMMEDIATE takes the write lock at once instead of at the first write.
    sqlite3_stmt* begin = raw.prepare(QStringLiteral("BEGIN IMMEDIATE"));
    sqlite3_stmt* commit = raw.prepare(QStringLiteral("COMMIT"));
    bool stored = true;
    for (auto _ : state) {
        state.PauseTiming();
        p.emptyTables();
        state.ResumeTiming();
        for (int i = 0; i < kSchools; ++i) {
            const QString school = testing_support::GeneratedSchoolContext(i).CurrentSchoolNumber;
            const QByteArray number = school.toUtf8();
            // The call stands left of &&, so every statement runs even after a failure, and one
            // failure keeps stored false.
            stored = raw.run(begin) && stored;
            for (Table& t : tables) {
                // SQLITE_STATIC makes SQLite keep the pointer without copying, so number must live
                // until the deletion has run.
                sqlite3_bind_text(t.remove, 1, number.constData(), static_cast<int>(number.size()), SQLITE_STATIC);
                stored = raw.run(t.remove) && stored;
                // A school without rows in this table still has its DELETE run; just the inserts
                // are skipped.
                const auto found = t.rowsBySchool.find(school);
                if (found == t.rowsBySchool.end())
                    continue;
                for (const StoredRow& row : found->second) {
                    // Parameters count from 1, columns from 0. Binding needs a statement that has
                    // been reset since its last run.
                    for (std::size_t c = 0; c < row.size(); ++c)
                        sqlite3_bind_value(t.insert, static_cast<int>(c) + 1, row[c].get());
                    stored = raw.run(t.insert) && stored;
                }
            }
            stored = raw.run(commit) && stored;
        }
    }
    if (!stored)
        state.SkipWithError("a row could not be stored again");
    // The library multiplies this value by the iterations and divides by the measured time: 50,000
    // lines, 3 iterations and 6 seconds would show 25,000 per second.
    state.counters["lines"] = benchmark::Counter(static_cast<double>(p.lines), benchmark::Counter::kIsIterationInvariantRate);
    // Counted once while loading, so it is the number of rows per iteration, not the sum over all
    // of them.
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_StoringTheSameRowsAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

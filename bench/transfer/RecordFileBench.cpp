// The delivery file of a large vocational college (and of colleges of 2 and
// 4 times its size), from the header to the control file, with the record
// sequence's preparatory steps.
#include "core/App.h"
#include "support/LargeVocationalCollege.h"
#include "transfer/RecordFile.h"
#include "transfer/RecordFileMenus.h"
#include "transfer/RecordOrder.h"
#include "transfer/RecordWriter.h"
#include "transfer/reader/ClassChildReaders.h"
#include "transfer/reader/ClassRecordReader.h"
#include "transfer/reader/LeaverRecordReaders.h"
#include "transfer/reader/RecordFileText.h"
#include "transfer/reader/SchoolDataReaders.h"
#include "transfer/reader/SchoolTotalsReader.h"
#include "transfer/reader/SheetRecordReaders.h"
#include "transfer/reader/TeacherRecordReaders.h"
#include "transfer/reader/TeachingRecordReader.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"

#include <QFile>

#include <vector>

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
    explicit Fixture(int scale = 1)
        : LargeVocationalCollegeInstallation(testing_support::LargeSchoolKind::VocationalCollege, scale)
    {
        app.school.IsPublicSchool = true;
        app.SurveyNumber = 4;
        app.DeliveryExport = true;
    }
    AllFormsOffered menus;
};

// The lines the writers of the record types give for the school, in the
// order given; empty when a writer failed.
QStringList WrittenLines(Fixture& f, const std::vector<const char*>& types)
{
    QStringList lines;
    for (const char* type : types) {
        transfer::RecordFileRun run(f.app, f.menus);
        run.RecordFilePath = f.dir.filePath(QStringLiteral("records.txt"));
        QFile::remove(run.RecordFilePath);
        const transfer::RecordWriterDef* writer = transfer::FindRecordWriter(QLatin1String(type));
        if (!writer || !transfer::WriteRecords(run, *writer))
            return {};
        QFile file(run.RecordFilePath);
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray& line : platform::text::splitLines(file.readAll()))
                lines.append(platform::text::fromCp1252(line));
    }
    return lines;
}

void BM_DeliveryFileOfALargeVocationalCollege(benchmark::State& state)
{
    Fixture f(static_cast<int>(state.range(0)));
    if (!f.filled) {
        state.SkipWithError("the large vocational college could not be filled");
        return;
    }
    // The school's first file numbers its classes and teaching lines; the
    // files timed are the ones after it, which find them numbered (a
    // profile of one timed file is then one of those).
    if (!transfer::WriteRecordFile(f.app, f.menus, transfer::DeliveryFile)) {
        state.SkipWithError("the record file was not written completely");
        return;
    }
    for (auto _ : state) {
        if (!transfer::WriteRecordFile(f.app, f.menus, transfer::DeliveryFile)) {
            state.SkipWithError("the record file was not written completely");
            return;
        }
    }
}
BENCHMARK(BM_DeliveryFileOfALargeVocationalCollege)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

using Reader = void (*)(transfer::reader::ReaderCall&, bool);

// How a benchmark reads the school's written records back.
struct ReadBack {
    std::vector<const char*> types;  // the record types written, in this order
    std::vector<Reader> readers;     // the readers, in the order they run
    bool deleteFirst = false;        // replace mode; else merge mode
    QStringList emptiedTables;       // merge mode: emptied (untimed) before every reading
    bool importActive = false;       // RecordFileImportActive
};

// Writes the record types of the school, then times reading them back; the
// counters give the lines read and the rows each read table holds after the
// last reading, so that a figure of rejected lines cannot pass for one of
// stored rows.
void RunReadBack(benchmark::State& state, Fixture& f, const ReadBack& r, const QStringList& storedTables)
{
    const QStringList lines = WrittenLines(f, r.types);
    if (lines.isEmpty()) {
        state.SkipWithError("the records were not written");
        return;
    }
    platform::db::Database& db = *f.app.db.SurveyDb;
    const QVariantList school{f.app.school.CurrentSchoolNumber};
    const transfer::reader::RecordFileText text(lines);
    transfer::reader::RecordFileValues values;
    values.FileVersionCode = QStringLiteral("V730");
    values.RecordFileImportActive = r.importActive;
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString& table : r.emptiedTables)
            (void)db.execute(u"DELETE FROM " + table + u" WHERE zSNR = ?", school);
        state.ResumeTiming();
        transfer::reader::ReaderCall call{f.app, text, values};
        for (Reader reader : r.readers)
            reader(call, r.deleteFirst);
    }
    state.counters["lines"] = lines.size();
    for (const QString& table : storedTables)
        if (const auto n = db.countRows(u"SELECT zSNR FROM " + table + u" WHERE zSNR = ?", school); n.ok())
            state.counters[table.toStdString()] = static_cast<double>(n.value());
}

// The class records 81 to 87 of the large college's 200 classes, as its
// delivery file carries them, read back into emptied class tables in merge
// mode, the order of the reading sequence.
void BM_ClassRecordsOfALargeVocationalCollegeReadBack(benchmark::State& state)
{
    Fixture f;
    if (!f.filled) {
        state.SkipWithError("the large vocational college could not be filled");
        return;
    }
    using namespace transfer::reader;
    RunReadBack(state, f,
                {.types = {"81", "82", "83", "84", "85", "86", "87"},
                 .readers = {ReadSatz81, ReadSatz82, ReadSatz83, ReadSatz86, ReadSatz87, ReadSatz84, ReadSatz85},
                 .emptiedTables = {QStringLiteral("Satz81"), QStringLiteral("Satz82"), QStringLiteral("Satz83"),
                                   QStringLiteral("Satz84"), QStringLiteral("Satz85"), QStringLiteral("Satz87")}},
                {});
}
BENCHMARK(BM_ClassRecordsOfALargeVocationalCollegeReadBack)->Unit(benchmark::kMillisecond);

// The large college's 5,000 teaching lines, as its delivery file carries
// them, read back into its emptied teaching table.
void BM_TeachingLinesOfALargeVocationalCollegeReadBack(benchmark::State& state)
{
    Fixture f;
    if (!f.filled) {
        state.SkipWithError("the large vocational college could not be filled");
        return;
    }
    RunReadBack(state, f,
                {.types = {"71"},
                 .readers = {transfer::reader::ReadSatz71},
                 .emptiedTables = {QStringLiteral("Satz71")},
                 .importActive = true},
                {});
}
BENCHMARK(BM_TeachingLinesOfALargeVocationalCollegeReadBack)->Unit(benchmark::kMillisecond);

// The large college's 300 teachers with their details (61 to 67), as its
// delivery file carries them, read back in replace mode.
void BM_TeachersOfALargeVocationalCollegeReadBack(benchmark::State& state)
{
    Fixture f;
    if (!f.filled) {
        state.SkipWithError("the large vocational college could not be filled");
        return;
    }
    using namespace transfer::reader;
    RunReadBack(state, f,
                {.types = {"61", "62", "63", "64", "65", "66", "67"},
                 .readers = {ReadSatz61, ReadSatz62, ReadSatz63, ReadSatz64, ReadSatz65, ReadSatz66, ReadSatz67},
                 .deleteFirst = true,
                 .importActive = true},
                {});
}
BENCHMARK(BM_TeachersOfALargeVocationalCollegeReadBack)->Unit(benchmark::kMillisecond);

// The class sheets 94 to 96 and 98 of the large college, one row of each per
// class (800 lines), as its delivery file carries them, read back in
// replace mode.
void BM_ClassSheetsOfALargeVocationalCollegeReadBack(benchmark::State& state)
{
    Fixture f;
    if (!f.filled) {
        state.SkipWithError("the large vocational college could not be filled");
        return;
    }
    const char* const sheets[] = {
        "INSERT INTO Satz94 (X94Satz81ID, zSNR, X94KLAKX, X94XYKL, X94TK, X94GMKZ, X94PLZ, X94WO, X94S, aktiv) "
        "SELECT K81SatzID, zSNR, K81KLAK, K81XYKL, K81TK, '05111000', '40212', 'Düsseldorf', 3, -1 FROM Satz81 WHERE zSNR = ?",
        "INSERT INTO Satz95 (X95Satz81ID, zSNR, X95KLAKX, X95XYKL, X95TK, X95JAHR, X95NAT, X95S, X95SW, aktiv) "
        "SELECT K81SatzID, zSNR, K81KLAK, K81XYKL, K81TK, '2006', '000', 2, 1, -1 FROM Satz81 WHERE zSNR = ?",
        "INSERT INTO Satz96 (X96Satz81ID, zSNR, X96KLAKX, X96XYKL, X96TK, X96GMKZ, X96AO, X96S) "
        "SELECT K81SatzID, zSNR, K81KLAK, K81XYKL, K81TK, '05111000', 'A', 2 FROM Satz81 WHERE zSNR = ?",
        "INSERT INTO Satz98 (X98Satz81ID, zSNR, X98KLAKX, X98XYKL, X98TK, X98SORT, X98PER, X98ZG, aktiv) "
        "SELECT K81SatzID, zSNR, K81KLAK & K81TK, K81XYKL, K81TK, K81SORT, 1, 2, -1 FROM Satz81 WHERE zSNR = ?",
    };
    for (const char* statement : sheets)
        if (!f.app.db.SurveyDb->execute(QString::fromUtf8(statement), {f.app.school.CurrentSchoolNumber}).ok()) {
            state.SkipWithError("the class sheets could not be filled");
            return;
        }
    using namespace transfer::reader;
    RunReadBack(state, f,
                {.types = {"94", "95", "96", "98"},
                 .readers = {ReadSatz94, ReadSatz95, ReadSatz96, ReadSatz98},
                 .deleteFirst = true},
                {QStringLiteral("Satz94"), QStringLiteral("Satz95"), QStringLiteral("Satz96"), QStringLiteral("Satz98")});
}
BENCHMARK(BM_ClassSheetsOfALargeVocationalCollegeReadBack)->Unit(benchmark::kMillisecond);

// The large college's 40 religion rows, 150 leaver tracks and 1,000 leaver
// rows, as its delivery file carries them, read back into its emptied
// tables in merge mode, the order of the reading sequence.
void BM_SchoolDataAndLeaversOfALargeVocationalCollegeReadBack(benchmark::State& state)
{
    Fixture f;
    if (!f.filled) {
        state.SkipWithError("the large vocational college could not be filled");
        return;
    }
    using namespace transfer::reader;
    RunReadBack(state, f,
                {.types = {"42", "51", "54"},
                 .readers = {ReadSatz42, ReadSatz51, ReadSatz54},
                 .emptiedTables = {QStringLiteral("Satz42"), QStringLiteral("Satz51"), QStringLiteral("Satz54")},
                 .importActive = true},
                {QStringLiteral("Satz42"), QStringLiteral("Satz51"), QStringLiteral("Satz54")});
}
BENCHMARK(BM_SchoolDataAndLeaversOfALargeVocationalCollegeReadBack)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

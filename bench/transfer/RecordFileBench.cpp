// The delivery file of a large vocational college, from the header to the
// control file, with the record sequence's preparatory steps.
#include "core/App.h"
#include "support/LargeVocationalCollege.h"
#include "transfer/RecordFile.h"
#include "transfer/RecordFileMenus.h"
#include "transfer/RecordOrder.h"
#include "transfer/RecordWriter.h"
#include "transfer/reader/ClassChildReaders.h"
#include "transfer/reader/ClassRecordReader.h"
#include "transfer/reader/RecordFileText.h"
#include "transfer/reader/SchoolTotalsReader.h"
#include "transfer/reader/SheetRecordReaders.h"
#include "transfer/reader/TeacherRecordReaders.h"
#include "transfer/reader/TeachingRecordReader.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"

#include <QFile>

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

// The lines the writers of the record types give for the school, in the
// order given; empty when a writer failed.
QStringList WrittenLines(Fixture& f, std::initializer_list<const char*> types)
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
    const QStringList lines = WrittenLines(f, {"81", "82", "83", "84", "85", "86", "87"});
    if (lines.isEmpty()) {
        state.SkipWithError("the class records were not written");
        return;
    }
    const transfer::reader::RecordFileText text(lines);
    transfer::reader::RecordFileValues values;
    values.FileVersionCode = QStringLiteral("V730");
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* table : {"Satz81", "Satz82", "Satz83", "Satz84", "Satz85", "Satz87"})
            (void)f.app.db.SurveyDb->execute(u"DELETE FROM " + QLatin1String(table) + u" WHERE zSNR = ?",
                                             {f.app.school.CurrentSchoolNumber});
        state.ResumeTiming();
        transfer::reader::ReaderCall call{f.app, text, values};
        using namespace transfer::reader;
        for (auto reader : {ReadSatz81, ReadSatz82, ReadSatz83, ReadSatz86, ReadSatz87, ReadSatz84, ReadSatz85})
            reader(call, false);
    }
    state.counters["lines"] = lines.size();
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
    const QStringList lines = WrittenLines(f, {"71"});
    if (lines.isEmpty()) {
        state.SkipWithError("the teaching lines were not written");
        return;
    }
    const transfer::reader::RecordFileText text(lines);
    transfer::reader::RecordFileValues values;
    values.FileVersionCode = QStringLiteral("V730");
    values.RecordFileImportActive = true;
    for (auto _ : state) {
        state.PauseTiming();
        (void)f.app.db.SurveyDb->execute(QStringLiteral("DELETE FROM Satz71 WHERE zSNR = ?"), {f.app.school.CurrentSchoolNumber});
        state.ResumeTiming();
        transfer::reader::ReaderCall call{f.app, text, values};
        transfer::reader::ReadSatz71(call, false);
    }
    state.counters["lines"] = lines.size();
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
    const QStringList lines = WrittenLines(f, {"61", "62", "63", "64", "65", "66", "67"});
    if (lines.isEmpty()) {
        state.SkipWithError("the teacher records were not written");
        return;
    }
    const transfer::reader::RecordFileText text(lines);
    transfer::reader::RecordFileValues values;
    values.FileVersionCode = QStringLiteral("V730");
    values.RecordFileImportActive = true;
    for (auto _ : state) {
        transfer::reader::ReaderCall call{f.app, text, values};
        using namespace transfer::reader;
        for (auto reader : {ReadSatz61, ReadSatz62, ReadSatz63, ReadSatz64, ReadSatz65, ReadSatz66, ReadSatz67})
            reader(call, true);
    }
    state.counters["lines"] = lines.size();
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
    platform::db::Database& db = *f.app.db.SurveyDb;
    const QVariantList school{f.app.school.CurrentSchoolNumber};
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
        if (!db.execute(QString::fromUtf8(statement), school).ok()) {
            state.SkipWithError("the class sheets could not be filled");
            return;
        }
    const QStringList lines = WrittenLines(f, {"94", "95", "96", "98"});
    if (lines.isEmpty()) {
        state.SkipWithError("the class sheets were not written");
        return;
    }
    const transfer::reader::RecordFileText text(lines);
    transfer::reader::RecordFileValues values;
    values.FileVersionCode = QStringLiteral("V730");
    for (auto _ : state) {
        transfer::reader::ReaderCall call{f.app, text, values};
        using namespace transfer::reader;
        for (auto reader : {ReadSatz94, ReadSatz95, ReadSatz96, ReadSatz98})
            reader(call, true);
    }
    state.counters["lines"] = lines.size();
    // The rows the last reading stored per table, so that a figure of
    // rejected lines cannot pass for one of stored rows.
    for (const char* table : {"Satz94", "Satz95", "Satz96", "Satz98"})
        if (const auto n = db.countRows(u"SELECT zSNR FROM " + QLatin1String(table) + u" WHERE zSNR = ?", school); n.ok())
            state.counters[table] = static_cast<double>(n.value());
}
BENCHMARK(BM_ClassSheetsOfALargeVocationalCollegeReadBack)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

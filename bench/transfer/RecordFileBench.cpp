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

}  // namespace

BENCHMARK_MAIN();

// The teacher check run in mode 1 over the large vocational college and
// colleges of 2 and 4 times its size: its catalogue and rule tables loaded,
// its findings flushed.
#include "core/App.h"
#include "platform/ini/IniFile.h"
#include "platform/files/Files.h"
#include "support/LargeVocationalCollege.h"
#include "surveys/lid/checks/TeacherCheckRun.h"
#include "surveys/lid/checks/TeacherCheckSequence.h"

#include <benchmark/benchmark.h>

namespace {

using namespace surveys::lid::checks;

struct Fixture : testing_support::LargeVocationalCollegeInstallation {
    explicit Fixture(int scale = 1)
        : LargeVocationalCollegeInstallation(testing_support::LargeSchoolKind::VocationalCollege, scale)
    {
        const QString ini = platform::files::joinPath(app.paths.ProgramDir, QStringLiteral("PRQPL32.INI"));
        (void)platform::ini::writePrivateProfile(ini, QStringLiteral("LID123"), QStringLiteral("Vergleichsdatum1"),
                                                 QStringLiteral("20230801"));
    }
};

void BM_TeacherRunOfALargeVocationalCollege(benchmark::State& state)
{
    Fixture f(static_cast<int>(state.range(0)));
    if (!f.filled) {
        state.SkipWithError("the large vocational college could not be filled");
        return;
    }
    for (auto _ : state)
        RunTeacherChecks(f.app, plausi::CheckRunMode::AllRecords);
}
BENCHMARK(BM_TeacherRunOfALargeVocationalCollege)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// The same with a check for every call of the order that reads its values
// and finds something in one call of 100 (about 800 findings): the cost of
// the frame's 269 calls per teacher and of the findings.
void Probe(TeacherCheck& c, const TeacherArgValues& a)
{
    int length = 0;
    for (const QString* t : a.text)
        if (t)
            length += static_cast<int>(t->size());
    if (!c.run.wholeFormPhase() && (length + c.record().teacher.L61SatzID) % 100 == 0)
        c.fail();
}

void BM_TeacherRunWithEveryCallOfTheOrder(benchmark::State& state)
{
    Fixture f;
    if (!f.filled) {
        state.SkipWithError("the large vocational college could not be filled");
        return;
    }
    static QList<QByteArray> codes;
    TeacherCheckTable table;
    QList<QString> all;
    for (const TeacherSequenceEntry& e : TeacherSequenceTable())
        all.append(e.code);
    for (const WholeFormSequenceEntry& e : WholeFormSequence(f.app.school))
        all.append(e.code);
    for (const QString& code : all) {
        codes.append(code.toLatin1());
        TeacherCheckFunction fn;
        fn.code = codes.last().constData();
        fn.call = &Probe;
        fn.arity = -1;
        table.insert(code, fn);
    }
    for (auto _ : state)
        RunTeacherChecks(f.app, plausi::CheckRunMode::AllRecords, nullptr, table);
}
BENCHMARK(BM_TeacherRunWithEveryCallOfTheOrder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

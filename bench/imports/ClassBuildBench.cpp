// The pupil import of a large school: the generated pupil file of 5,000
// pupils in 200 classes read into the staging table, then the school's
// class records built from it, at a comprehensive school of the demo files
// and, with the vocational variant of the file, at the large vocational
// college.
#include "core/App.h"
#include "imports/ClassBuilder.h"
#include "imports/StagingLoaders.h"
#include "support/LargePupilFile.h"
#include "support/LargeVocationalCollege.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

// The generated file written into the installation's folder; empty when
// that failed.
QString WritePupilFile(testing_support::LargeVocationalCollegeInstallation& f, bool vocational = false)
{
    f.app.paths.SchemaIniPath = f.dir.path() + QStringLiteral("/schema.ini");
    const QString file = f.dir.path() + QStringLiteral("/export/SIM.TXT");
    QDir().mkpath(f.dir.path() + QStringLiteral("/export"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(testing_support::LargePupilFileText(vocational)) < 0)
        return {};
    return file;
}

using testing_support::LargeSchoolKind;
using BuildClasses = imports::ClassBuildOutcome (*)(core::App&);

// The pupil file imported and the classes built, again and again.
void BM_ImportAndBuildClasses(benchmark::State& state, LargeSchoolKind kind, BuildClasses build)
{
    testing_support::LargeVocationalCollegeInstallation f(kind);
    const QString file = f.filled ? WritePupilFile(f, kind == LargeSchoolKind::VocationalCollege) : QString();
    if (file.isEmpty()) {
        state.SkipWithError("the large school or its pupil file could not be made");
        return;
    }
    for (auto _ : state) {
        f.ui.queueFile(file);
        if (imports::ImportPupilFile(f.app, false) != imports::LoadOutcome::Loaded) {
            state.SkipWithError("the pupil file was not loaded");
            return;
        }
        if (build(f.app) != imports::ClassBuildOutcome::Built) {
            state.SkipWithError("the classes were not built");
            return;
        }
    }
}
BENCHMARK_CAPTURE(BM_ImportAndBuildClasses, ComprehensiveSchool, LargeSchoolKind::ComprehensiveSchool,
                  &imports::BuildClassesFromPupils)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportAndBuildClasses, VocationalCollege, LargeSchoolKind::VocationalCollege,
                  &imports::BuildClassesFromPupilsVocational)
    ->Unit(benchmark::kMillisecond);

// The building alone, from the pupils imported once.
void BM_BuildClasses(benchmark::State& state, LargeSchoolKind kind, BuildClasses build)
{
    testing_support::LargeVocationalCollegeInstallation f(kind);
    const QString file = f.filled ? WritePupilFile(f, kind == LargeSchoolKind::VocationalCollege) : QString();
    f.ui.queueFile(file);
    if (file.isEmpty() || imports::ImportPupilFile(f.app, false) != imports::LoadOutcome::Loaded) {
        state.SkipWithError("the pupil file could not be imported");
        return;
    }
    for (auto _ : state)
        if (build(f.app) != imports::ClassBuildOutcome::Built) {
            state.SkipWithError("the classes were not built");
            return;
        }
}
BENCHMARK_CAPTURE(BM_BuildClasses, ComprehensiveSchool, LargeSchoolKind::ComprehensiveSchool,
                  &imports::BuildClassesFromPupils)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildClasses, VocationalCollege, LargeSchoolKind::VocationalCollege,
                  &imports::BuildClassesFromPupilsVocational)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

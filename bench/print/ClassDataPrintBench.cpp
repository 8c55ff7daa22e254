// The filled class-data printout of the large vocational college in the
// full extent, residence and age sheets on: building the document in the
// print preview (the classes, their origins, nationalities, training places,
// residences and ages, the sums and count blocks), and writing it as PDF.
#include "core/App.h"
#include "errors/DatabasePrintEnvironment.h"
#include "errors/PrintPreview.h"
#include "platform/report/Document.h"
#include "platform/report/PdfExport.h"
#include "print/SurveyFormPrintouts.h"
#include "support/LargeVocationalCollege.h"

#include <QDir>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

void prepare(core::App& app)
{
    print::RegisterSurveyFormPrintouts();
    app.school.SchoolForm = QStringLiteral("BK");
    app.print.PrintFormCode = 405;
    app.print.PrintSurveyCode = QStringLiteral("V10");
    app.print.PrintBlankForm = false;
    app.print.ClassPrintExtent = 0;
    app.print.ClassPrintSortOrder = 0;
    app.options.ResidenceSheetOption = true;
    app.options.AgeStructureOption = true;
}

void BM_ClassDataPrintoutOfALargeVocationalCollege(benchmark::State& state)
{
    testing_support::LargeVocationalCollegeInstallation f;
    if (!f.filled) {
        state.SkipWithError("the large college could not be filled");
        return;
    }
    prepare(f.app);
    errors::DatabasePrintEnvironment environment(f.app);
    int pages = 0;
    for (auto _ : state) {
        errors::PrintPreview preview(f.app, environment);
        preview.Load();
        pages = preview.document().CurrentPage();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
    if (!f.ui.messages.isEmpty())
        state.SetLabel(f.ui.messages.last().text.toStdString());
}
BENCHMARK(BM_ClassDataPrintoutOfALargeVocationalCollege)->Unit(benchmark::kMillisecond);

void BM_ClassDataPrintoutPdfOfALargeVocationalCollege(benchmark::State& state)
{
    testing_support::LargeVocationalCollegeInstallation f;
    if (!f.filled) {
        state.SkipWithError("the large college could not be filled");
        return;
    }
    prepare(f.app);
    errors::DatabasePrintEnvironment environment(f.app);
    errors::PrintPreview preview(f.app, environment);
    preview.Load();
    const QString pdf = QDir(f.dir.path()).filePath(QStringLiteral("kld323.pdf"));
    for (auto _ : state) {
        if (!platform::report::WritePdf(preview.document(), pdf).ok()) {
            state.SkipWithError("the PDF could not be written");
            return;
        }
    }
}
BENCHMARK(BM_ClassDataPrintoutPdfOfALargeVocationalCollege)->Unit(benchmark::kMillisecond);

}  // namespace

// The document measures its text with the fonts of a running application.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

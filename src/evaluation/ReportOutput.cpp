/*
 * Turns a report's result grid into a printable document, a PDF file or a text export. For
 * printing, the grid is first reduced to texts and a column format, which is scaled to the page if
 * necessary and then fed to the document table by table. The PDF path writes first and asks about
 * opening afterwards, and is open to other writers through a callback. The text export reads the
 * grid directly and shares only the wording of the write error with the rest.
 */
#include "evaluation/ReportOutput.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "core/setup/FileDialogKinds.h"
#include "evaluation/Evaluation.h"
#include "evaluation/EvaluationServices.h"
#include "platform/base/Text.h"
#include "platform/files/Files.h"
#include "platform/grid/GridExport.h"
#include "platform/grid/GridReadout.h"
#include "platform/report/Document.h"
#include "platform/report/Page.h"
#include "platform/report/PdfExport.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace evaluation {

namespace {

// The width as a plain number: the leading number of its text.
QString widthText(double width)
{
    // Up to 15 significant digits and no trailing zeros: 1200 gives "1200" and 1234.5 gives
    // "1234.5".
    return QString::number(width, 'g', 15);
}

// An empty result means that the column has no sign of its own; BuildReportTexts then keeps the
// previous one.
QString alignSign(int align)
{
    switch (align) {
    case 0: return QStringLiteral("<");
    case 1: return QStringLiteral(">");
    case 2: return QStringLiteral("^");
    default: return {};
    }
}

QString notWrittenMessage(const QString& path, const platform::Error& error)
{
    QString text = u"Die Datei " + path + u" konnte nicht geschrieben werden.";
    if (!error.description.isEmpty())
        text += platform::text::CrLf + platform::text::CrLf + error.description;
    return text;
}

}  // namespace

// Two columns, left 1000 and right 2000 wide, give the format "<+1000|>+2000". Grid rows and
// columns are counted from 1.
ReportTexts BuildReportTexts(const platform::grid::GridReadout& grid)
{
    ReportTexts t;
    t.title = grid.Caption() + u'\r';
    const int cols = grid.Cols();
    // Lives outside the loop so that a column with an unknown alignment inherits it: alignments 1
    // and 7 both end up as ">".
    QString sign;
    for (int i = 1; i <= cols; ++i) {
        t.headerRow += grid.ColumnCaption(i);
        const QString own = alignSign(grid.ColumnAlign(i));
        if (!own.isEmpty())
            sign = own;
        t.columnFormat += sign + u'+' + widthText(grid.ColumnWidth(i));
        // Heading and format have the bar between columns only, whereas body rows also end with
        // one.
        if (i != cols) {
            t.headerRow += u'|';
            t.columnFormat += u'|';
        }
    }
    const int rows = grid.Rows();
    for (int r = 1; r <= rows; ++r) {
        QString row;
        for (int c = 1; c <= grid.Cols(); ++c)
            row += grid.Text(r, c) + u'|';
        t.bodyRows.append(row);
    }
    return t;
}

// Widths of 6000 and 4000 in a room of 5000 give the factor 0.5 and the new widths 3000 and 2000;
// the signs stay as they are.
QString FitColumnFormat(const ReportTexts& texts, const platform::grid::GridReadout& grid, double room)
{
    double total = 0;
    // Negative widths count as 0, so they cannot make the table look narrower than it is.
    for (int i = 1; i <= grid.Cols(); ++i)
        total += std::max(0.0, grid.ColumnWidth(i));
    // The second test also keeps the division below from having a zero total.
    if (total <= room || total <= 0)
        return texts.columnFormat;
    const double factor = room / total;
    QStringList cells = texts.columnFormat.split(u'|');
    for (int i = 0; i < cells.size() && i < grid.Cols(); ++i) {
        // Everything up to and including the plus is kept. A cell without a sign begins with the
        // plus and keeps just that.
        const qsizetype plus = cells.at(i).indexOf(u'+');
        // Rounding down keeps the sum of the widths within the room. The format cells count from 0
        // and the grid columns from 1, hence i + 1.
        const double scaled = std::floor(std::max(0.0, grid.ColumnWidth(i + 1)) * factor);
        cells[i] = cells.at(i).left(plus + 1) + widthText(scaled);
    }
    return cells.join(u'|');
}

// BuildReportDocument chooses the orientation anew but sets no font size, so the size has to come
// from here.
void PrepareReportDocument(platform::report::Document& doc)
{
    doc.FontSize(8);
    doc.Orientation(0);
}

void BuildReportDocument(const Evaluation& ev, const platform::grid::GridReadout& grid,
                         platform::report::Document& doc)
{
    const ReportTexts t = BuildReportTexts(grid);
    // Portrait pages unless the columns need the width of a landscape page;
    // columns too wide even for that are scaled down to it.
    using G = platform::report::PageGeometry;
    using platform::report::PageOrientation;
    // The usable width is the paper width less both side margins, for the orientation asked about.
    const auto room = [](PageOrientation o) { return G::paperSize(o).width() - G::kMarginLeft - G::kMarginRight; };
    double total = 0;
    for (int i = 1; i <= grid.Cols(); ++i)
        total += std::max(0.0, grid.ColumnWidth(i));
    const PageOrientation orientation =
        total > room(PageOrientation::Portrait) ? PageOrientation::Landscape : PageOrientation::Portrait;
    doc.Orientation(static_cast<int>(orientation));
    // The format is fitted to the orientation just chosen; when portrait was enough, it comes back
    // unchanged.
    const QString format = FitColumnFormat(t, grid, room(orientation));
    // Each table holds one row: a ";" in a cell text is text, not the start
    // of a further row, so the rows are separated by a character no cell holds.
    doc.TableSeparators(QStringLiteral("|\x1e"));
    doc.TableStyle(7);
    doc.Preview(true);
    doc.StartDoc();
    doc.Paragraph(t.title.chopped(1));  // the closing CR is the paragraph's line break
    doc.PageHeader(u"Schulnummer: " + ev.StoredSchoolNumber);
    doc.AddTable(format, t.headerRow, t.headerRow, true);
    for (const QString& row : t.bodyRows)
        doc.AddTable(format, t.headerRow, row, true);
    if (t.bodyRows.isEmpty())
        doc.Paragraph(QString::fromUtf16(kNoReportRows));
    (void)doc.EndDoc();
}

QString ReportPdfPath(const Evaluation& ev)
{
    // The parts are joined without a separator, so DocumentsDir has to end with one.
    return ev.app.paths.DocumentsDir + ev.ReportFileStem + u".pdf";
}

// Runs in three steps that each need the one before: make the folder, let the callback write, ask
// the user. The first failure skips the rest, so `write` is not called without a folder.
platform::Status OfferPdf(Evaluation& ev, const QString& stem,
                          const std::function<platform::Status(const QString& path)>& write)
{
    core::App& app = ev.app;
    const QString folder = app.paths.DocumentsDir;
    const QString path = folder + stem + u".pdf";
    QString reason;
    platform::Status written = platform::Status::success();
    if (!QFileInfo(folder).isDir() && !platform::files::makeDataFolder(folder, &reason))
        written = platform::Error{75, reason};
    if (written.ok())
        written = write(path);
    // The error number is kept, while the description becomes the full message with the path,
    // ready for the caller to show.
    if (!written.ok())
        return platform::Error{written.error().number, notWrittenMessage(path, written.error())};
    const QString question = u"Die Datei " + stem + u".pdf befindet sich in " + folder + platform::text::CrLf
                             + platform::text::CrLf + u"Möchten Sie die Datei zum Drucken öffnen?";
    const platform::ui::Answer answer =
        app.ui.show({question, {}, platform::ui::Icon::Question, platform::ui::Buttons::YesNo});
    // The opener is optional; where none is set, Yes has no effect and the file remains written.
    if (answer == platform::ui::Answer::Yes && app.desktop.openDocument)
        app.desktop.openDocument(path);
    return written;
}

platform::Status SaveReportPdf(Evaluation& ev, const platform::report::Document& doc)
{
    // The document is captured by reference, which holds because OfferPdf calls the writer before
    // it returns.
    const platform::Status written = OfferPdf(ev, ev.ReportFileStem, [&doc](const QString& path) {
        return platform::report::WritePdf(doc, path);
    });
    if (!written.ok())
        ev.app.ui.show({written.error().description, {}, platform::ui::Icon::Critical, platform::ui::Buttons::Ok});
    return written;
}

void ExportActiveGrid(Evaluation& ev, platform::grid::GridReadout& grid)
{
    core::App& app = ev.app;
    // ShowSave receives only the app, so the dialog's settings travel through shared state and
    // must be in place before it is called.
    app.import.FileKindCode = 36;
    PrepareFileDialog(ev);
    const platform::Result<QString> chosen = core::ShowSave(app);
    // A failed dialog and a cancelled one, which yields an empty name, both skip the export and
    // merely reset the status line.
    if (chosen.ok() && !chosen.value().isEmpty()) {
        const QString file = chosen.value();
        core::BeginBusy(app.ui);
        core::SetStatusText(app.ui, u"Datenexport nach '" + file + u"'", true);
        // Remembered so that the user's current row can be restored once the cells have been read.
        const int row = grid.Row();
        QByteArray bytes;
        QStringList cells;
        const int rows = grid.Rows();
        for (int r = 1; r <= rows; ++r) {
            cells.clear();
            for (int c = 1; c <= grid.Cols(); ++c)
                cells.append(grid.Text(r, c));
            bytes += platform::grid::textExportLine(cells);
        }
        // The whole text is collected in memory first, so the file is touched once and not line by
        // line.
        const platform::Status written = platform::files::writeFileAtomic(file, bytes);
        grid.SetRow(row);
        if (!written.ok()) {
            // The busy state ends before the message, which waits for the user's answer.
            core::EndBusy(app.ui);
            app.ui.show({notWrittenMessage(file, written.error()), {}, platform::ui::Icon::Critical,
                         platform::ui::Buttons::Ok});
        }
    }
    core::EndBusy(app.ui);
    core::SetStatusText(app.ui, {});
}

}  // namespace evaluation

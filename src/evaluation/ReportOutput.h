#pragma once

#include "platform/base/Result.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace platform::grid {
class GridReadout;
}
namespace platform::report {
class Document;
}

// The print preview and the text export of a report's result grid
// (grdAuswertung of the active report window).
namespace evaluation {

struct Evaluation;

// The texts a report's document is made of.
struct ReportTexts {
    QString title;         // the grid's caption and CR
    QString columnFormat;  // per column sign, "+" and width, joined by "|"
    QString headerRow;     // the column captions joined by "|"
    QStringList bodyRows;  // per data row each cell text followed by "|"
};

// The alignment sign of a column: "<" left (0), ">" right (1), "^" centred
// (2); any other value takes the sign of the column before, which the first
// column does not have.
ReportTexts BuildReportTexts(const platform::grid::GridReadout& grid);

// What a report without rows says, in its window and in its printout.
inline constexpr char16_t kNoReportRows[] = u"Keine Daten vorhanden!";

// The column format of the texts with every width scaled down by one
// factor so that the columns together take at most `room` twips; a format
// that fits is returned as it is.
QString FitColumnFormat(const ReportTexts& texts, const platform::grid::GridReadout& grid, double room);

// What the preview window does when it is first loaded: font size 8 and
// portrait pages (the zoom of 100 is the preview widget's).
void PrepareReportDocument(platform::report::Document& doc);

// Builds the report's document from the grid: lines around every cell,
// the title, the page header "Schulnummer: " with the school number, a first
// table whose only row is the heading, then each data row in a table of its
// own under the heading; without data rows a line saying so. The pages
// are portrait unless the columns together are wider than a portrait
// page's room: then landscape, and columns wider still are scaled down to
// the landscape room, so that the last column stays on the page.
void BuildReportDocument(const Evaluation& ev, const platform::grid::GridReadout& grid,
                         platform::report::Document& doc);

// The PDF file of the report opened last: DocumentsDir + ReportFileStem +
// ".pdf", as they stand now.
QString ReportPdfPath(const Evaluation& ev);

// Writes the document into ReportPdfPath (the documents folder is made when
// it is missing) and asks whether to open it; Yes opens it with the
// desktop's viewer. A file that could not be written is named in a message,
// and nothing is asked. Returns the outcome of the write.
platform::Status SaveReportPdf(Evaluation& ev, const platform::report::Document& doc);

// A PDF of the evaluation in the documents folder (made when missing) under
// the stem and ".pdf", written by `write` with the file's path, then the
// question whether to open it, as the reports ask. A file that could not be
// written is given back with its path and reason, nothing shown or asked.
platform::Status OfferPdf(Evaluation& ev, const QString& stem,
                          const std::function<platform::Status(const QString& path)>& write);

// The text export: the save dialog of the export file; each data row one
// line of the cells trimmed, each followed by ";", code page 1252, CR LF,
// no heading. Cancel writes nothing. The file is replaced only when written
// whole; a failed write is named in a message. The grid's current row is
// the same afterwards, and the status line reads "Bereit".
void ExportActiveGrid(Evaluation& ev, platform::grid::GridReadout& grid);

}  // namespace evaluation

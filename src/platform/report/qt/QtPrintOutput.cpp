/*
 * Sends a finished document to the default printer or to a PDF file while a window-modal box shows
 * the progress. The printer is set up first, which also yields the device name and place for the
 * box. PaintDocument then does the drawing and is given a callback that takes a page number,
 * refreshes the box, lets events run and answers whether to go on.
 */
#include "platform/report/qt/QtPrintOutput.h"

#include "platform/report/PageRenderer.h"

#include <QCoreApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>

namespace platform::report::qt {

// The first "%s" of the device line takes the printer and the second the place; a placeholder that
// is missing is passed over. The page count is appended after the page line, so "Seite %d von"
// gives "Seite 2 von 5".
QString QtPrintOutput::progressText(const ProgressTexts& texts, const QString& printer, const QString& place,
                                    int page, int pageCount)
{
    QString device = texts.deviceLine;
    const qsizetype first = device.indexOf(QStringLiteral("%s"));
    if (first >= 0)
        device.replace(first, 2, printer);
    // The search starts behind the inserted name, so a "%s" within a printer's name is not taken
    // for the place. In "auf %s an %s" with "PDF" the first is found at 4 and the search goes on
    // from 7.
    const qsizetype second = device.indexOf(QStringLiteral("%s"), first >= 0 ? first + printer.size() : 0);
    if (second >= 0)
        device.replace(second, 2, place);
    QString pageLine = texts.pageLine;
    pageLine.replace(QStringLiteral("%d"), QString::number(page));
    return texts.caption + u'\n' + device + u'\n' + pageLine + u' ' + QString::number(pageCount);
}

Status QtPrintOutput::print(const Document& document)
{
    QPrinter printer(QPrinter::HighResolution);
    QString printerName;
    QString place;
    if (!m_outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_outputFile);
        printerName = QStringLiteral("PDF");
        place = m_outputFile;
    } else {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return Error{0, QStringLiteral("Es ist kein Drucker eingerichtet.")};
        printer.setPrinterName(info.printerName());
        printerName = info.description().isEmpty() ? info.printerName() : info.description();
        place = info.location();
    }
    printer.setDocName(document.DocName());
    // Puts the origin at the corner of the paper instead of the printable area, so page
    // coordinates count from the paper's edge.
    printer.setFullPage(true);

    const ProgressTexts& texts = document.PrintProgressTexts();
    const int pageCount = static_cast<int>(document.Pages().size());
    QProgressDialog progress(m_parent);
    progress.setWindowTitle(texts.caption);
    progress.setCancelButtonText(texts.cancelButton);
    progress.setRange(0, pageCount);
    progress.setMinimumDuration(0);
    progress.setWindowModality(Qt::WindowModal);

    const Status printed =
        PaintDocument(document, printer, printer.resolution(), [&](int page) {
            progress.setLabelText(progressText(texts, printerName, place, page, pageCount));
            // One less than the page in hand: while page 3 is announced, the bar stands at 2.
            progress.setValue(page - 1);
            // Lets a click on the cancel button arrive before wasCanceled is asked.
            QCoreApplication::processEvents();
            if (!progress.wasCanceled())
                return true;
            printer.abort();
            return false;
        });
    progress.setValue(pageCount);
    if (!printed.ok() && !progress.wasCanceled())
        return printed;
    if (progress.wasCanceled())
        return Error{0, QStringLiteral("Der Druck wurde abgebrochen.")};
    return {};
}

}  // namespace platform::report::qt

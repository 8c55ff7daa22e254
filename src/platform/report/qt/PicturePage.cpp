/*
 * Puts one image on one landscape page, on the default printer or in a PDF file. The target is
 * chosen and the page turned first, because the resolution and the printable area read afterwards
 * belong to the printer as it is then set. That area and the image size in printer pixels go to
 * the caller's scale function, whose signature fitOnPage matches, and the factor it returns sizes
 * the drawn rectangle.
 */
#include "platform/report/qt/PicturePage.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

namespace platform::report::qt {

Status PicturePagePrinter::print(const QImage& picture, const Scale& scale) const
{
    if (picture.isNull())
        return Error{0, QStringLiteral("Es liegt kein Bild zum Drucken vor.")};
    QPrinter printer(QPrinter::HighResolution);
    if (!m_outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_outputFile);
    } else {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return Error{0, QStringLiteral("Es ist kein Drucker eingerichtet.")};
        printer.setPrinterName(info.printerName());
    }
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setColorMode(QPrinter::Color);

    // The picture's size in printer pixels, from its own resolution.
    const double pictureDpi = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() * 0.0254 : 96.0;
    // A picture with ratio 2 holds two pixels per logical one, so 200 pixels count as 100 before
    // they are converted to the printer's resolution.
    const double ratio = picture.devicePixelRatio() > 0 ? picture.devicePixelRatio() : 1.0;
    const double toPrinter = printer.resolution() / pictureDpi / ratio;
    const QSizeF size(std::trunc(picture.width() * toPrinter), std::trunc(picture.height() * toPrinter));
    const QSizeF printable = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    // An empty scale function means the picture's own size.
    const double f = scale ? scale(printable, size) : 1.0;

    QPainter painter;
    if (!painter.begin(&printer))
        return Error{0, m_outputFile.isEmpty() ? QStringLiteral("Der Drucker konnte nicht geöffnet werden.")
                                               : u"Die Datei " + m_outputFile + u" konnte nicht geschrieben werden."};
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, size.width() * f, size.height() * f), picture);
    if (!painter.end())
        return Error{0, QStringLiteral("Der Druck konnte nicht beendet werden.")};
    return {};
}

bool PicturePagePrinter::hasDefaultPrinter()
{
    return !QPrinterInfo::defaultPrinter().isNull();
}

double PicturePagePrinter::fitOnPage(QSizeF printable, QSizeF picture)
{
    // Guards the divisions below. For a printable area of 6000 x 4000 and a picture of 8000 x 4000
    // the ratios are 0.75 and 1, which gives 0.75; the 1.0 in the list is what prevents enlarging.
    if (picture.width() <= 0 || picture.height() <= 0)
        return 1.0;
    return std::min({1.0, printable.width() / picture.width(), printable.height() / picture.height()});
}

}  // namespace platform::report::qt

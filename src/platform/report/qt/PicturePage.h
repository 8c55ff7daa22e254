#pragma once

#include "platform/base/Result.h"

#include <QImage>
#include <QSizeF>
#include <QString>

#include <functional>

namespace platform::report::qt {

// Prints one picture (a window's grab) on one landscape page in colour, at
// the page's top-left corner. The caller chooses the scale from the
// printable area and the picture's size, both in printer pixels; the
// picture's size is its own size converted from its resolution to the
// printer's and truncated to whole pixels.
class PicturePagePrinter {
public:
    using Scale = std::function<double(QSizeF printable, QSizeF picture)>;

    // The default printer; given an output file, that PDF file instead.
    void setOutputFile(const QString& pdfPath) { m_outputFile = pdfPath; }
    const QString& outputFile() const { return m_outputFile; }

    // A failure (no printer, a printer or file that cannot be opened, no
    // picture) is given back with its reason; nothing is printed then.
    Status print(const QImage& picture, const Scale& scale) const;

    // Whether the machine has a default printer to print to.
    static bool hasDefaultPrinter();

    // The scale that fits a picture on the page, never enlarging it.
    static double fitOnPage(QSizeF printable, QSizeF picture);

private:
    QString m_outputFile;
};

}  // namespace platform::report::qt

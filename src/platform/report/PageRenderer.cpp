/*
 * Draws laid-out pages with a QPainter, in twips, and runs a whole document through a paged
 * device. PaintDocument sets up the device, asks the progress callback, scales the painter and
 * then hands each page to PaintPage. Nothing is laid out here: positions, ascents and fonts come
 * from the page.
 */
#include "platform/report/PageRenderer.h"

#include "platform/report/Document.h"
#include "platform/report/TextMetrics.h"
#include "platform/ui/Measures.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

namespace platform::report {

namespace {

QPageLayout::Orientation qtOrientation(PageOrientation o)
{
    return o == PageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

}  // namespace

void PaintPage(QPainter& painter, const Page& page)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QPen pen(Qt::black);
    pen.setWidthF(PageGeometry::kLineWidth);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    for (const QLineF& line : page.lines)
        painter.drawLine(line);

    // Runs that share a font follow each other, so the font is set only on a change. haveFont
    // covers the first run: one in Arial 10 equals the default FontSpec and would otherwise be
    // drawn without setFont.
    FontSpec current;
    bool haveFont = false;
    for (const PlacedText& t : page.texts) {
        if (!haveFont || !(t.font == current)) {
            painter.setFont(TextMetrics::makeFont(t.font));
            current = t.font;
            haveFont = true;
        }
        painter.drawText(QPointF(t.pos.x(), t.pos.y() + t.ascent), t.text);
    }
    painter.restore();
}

Status PaintDocument(const Document& document, QPagedPaintDevice& device, double dpi,
                     const std::function<bool(int page)>& progress)
{
    const std::vector<Page>& pages = document.Pages();
    if (pages.empty())
        return Error{0, QStringLiteral("Das Dokument enthält keine Seiten.")};

    // The first page's layout must stand before begin(), which opens that page.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), qtOrientation(pages.front().orientation),
                                     QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&device))
        return Error{0, QStringLiteral("Die Ausgabe konnte nicht begonnen werden.")};
    // Device pixels per twip: 1 at 1440 dpi, about 0.417 at 600 dpi.
    const double scale = dpi / platform::ui::kTwipsPerInch;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const Page& page = pages.at(i);
        if (progress && !progress(page.number)) {
            painter.end();
            return Error{0, QStringLiteral("Die Ausgabe wurde abgebrochen.")};
        }
        // begin() has already opened page one. For later pages the orientation goes first, because
        // it takes effect with the next newPage().
        if (i > 0) {
            device.setPageOrientation(qtOrientation(page.orientation));
            device.newPage();
        }
        // Without the reset the scales would multiply from page to page.
        painter.resetTransform();
        painter.scale(scale, scale);
        PaintPage(painter, page);
    }
    if (!painter.end())
        return Error{0, QStringLiteral("Die Ausgabe konnte nicht abgeschlossen werden.")};
    return {};
}

}  // namespace platform::report

/*
 * Draws one page of a document into an image and shows it in a label inside a scroll area. Keys
 * and the wheel go through setShownPage, which clamps the number, and a new page or zoom ends in
 * render, which builds the image anew from the page. The document is only pointed to, so render
 * and pageCount read it afresh at each call. Page number 0 stands for nothing to show.
 */
#include "platform/report/qt/PreviewWidget.h"

#include "platform/report/Document.h"
#include "platform/report/PageRenderer.h"
#include "platform/ui/Measures.h"

#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace platform::report::qt {

PreviewWidget::PreviewWidget(QWidget* parent) : QScrollArea(parent), m_page(new QLabel)
{
    m_page->setAlignment(Qt::AlignCenter);
    setWidget(m_page);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Dark);
}

void PreviewWidget::setDocument(const Document* document)
{
    m_document = document;
    // Forgetting the old page makes setShownPage(1) see a change even if page 1 was already shown.
    // For a null or empty document the wanted page is 0 as well, so that call returns early and
    // the render below clears the old picture.
    m_shownPage = 0;
    setShownPage(1);
    render();
}

int PreviewWidget::pageCount() const
{
    return m_document ? static_cast<int>(m_document->Pages().size()) : 0;
}

void PreviewWidget::setShownPage(int page)
{
    const int count = pageCount();
    const int wanted = count == 0 ? 0 : std::clamp(page, 1, count);
    if (wanted == m_shownPage)
        return;
    m_shownPage = wanted;
    render();
    verticalScrollBar()->setValue(0);
    emit shownPageChanged(m_shownPage);
}

void PreviewWidget::setZoom(int percent)
{
    const int z = std::clamp(percent, 10, 400);
    if (z == m_zoom)
        return;
    m_zoom = z;
    render();
}

// The size is in logical pixels, with the screen's pixel ratio divided out; it is empty while no
// page is shown.
QSize PreviewWidget::pageImageSize() const
{
    return m_page->pixmap().isNull() ? QSize() : m_page->pixmap().deviceIndependentSize().toSize();
}

void PreviewWidget::render()
{
    if (!m_document || m_shownPage < 1 || m_shownPage > pageCount()) {
        m_page->setPixmap(QPixmap());
        m_page->adjustSize();
        return;
    }
    const Page& page = m_document->Pages().at(static_cast<std::size_t>(m_shownPage - 1));
    const double ratio = devicePixelRatioF();
    // At zoom 50 on a 96 dpi screen dpi is 48, so a page 11906 twips wide becomes 397 pixels.
    const double dpi = m_zoom / 100.0 * logicalDpiX();
    const double scale = dpi / platform::ui::kTwipsPerInch;
    const QSize size(platform::ui::twipsToPixels(page.size.width(), dpi),
                     platform::ui::twipsToPixels(page.size.height(), dpi));
    // The image holds the device's real pixels for a sharp picture, while its pixel ratio keeps
    // the painter's coordinates logical.
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    {
        // The scale lets PaintPage draw in twips. The block ends the painter before the image is
        // turned into a pixmap.
        QPainter painter(&image);
        painter.scale(scale, scale);
        PaintPage(painter, page);
    }
    m_page->setPixmap(QPixmap::fromImage(image));
    m_page->resize(size);
}

void PreviewWidget::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: setShownPage(m_shownPage + 1); return;
    case Qt::Key_PageUp: setShownPage(m_shownPage - 1); return;
    // Home and End turn pages only with Ctrl; without it they go on to the scroll area.
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier) {
            setShownPage(1);
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            setShownPage(pageCount());
            return;
        }
        break;
    default: break;
    }
    QScrollArea::keyPressEvent(event);
}

void PreviewWidget::wheelEvent(QWheelEvent* event)
{
    // The page turns only when the bar already stands at its end. A page that fits the view has
    // both ends at once, so the wheel then turns pages directly.
    const QScrollBar* bar = verticalScrollBar();
    const int delta = event->angleDelta().y();
    if (delta < 0 && bar->value() >= bar->maximum() && m_shownPage < pageCount()) {
        setShownPage(m_shownPage + 1);
        event->accept();
        return;
    }
    if (delta > 0 && bar->value() <= bar->minimum() && m_shownPage > 1) {
        setShownPage(m_shownPage - 1);
        // Must follow setShownPage, which scrolls to the top; going back continues at the bottom
        // of the previous page.
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        event->accept();
        return;
    }
    QScrollArea::wheelEvent(event);
}

}  // namespace platform::report::qt

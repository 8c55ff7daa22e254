#pragma once

#include <QScrollArea>

class QLabel;

namespace platform::report {
class Document;
}

namespace platform::report::qt {

// Shows one page of a document at a time, at a zoom in percent of its
// printed size. The shown page follows PageUp/PageDown, Home/End and the
// mouse wheel beyond the top or bottom of a page; every change is signalled.
class PreviewWidget : public QScrollArea {
    Q_OBJECT
public:
    explicit PreviewWidget(QWidget* parent = nullptr);

    // The document must outlive the widget or be replaced; shows page 1.
    void setDocument(const Document* document);

    int pageCount() const;
    int shownPage() const { return m_shownPage; }

    // Shows the page, held to 1..pageCount (0 while there is none).
    void setShownPage(int page);

    int zoom() const { return m_zoom; }
    void setZoom(int percent);

    // Size in pixels of the shown page as drawn.
    QSize pageImageSize() const;

signals:
    void shownPageChanged(int page);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void render();

    const Document* m_document = nullptr;
    QLabel* m_page = nullptr;
    int m_shownPage = 0;
    int m_zoom = 100;
};

}  // namespace platform::report::qt

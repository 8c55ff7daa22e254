#pragma once

#include "platform/report/Document.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace platform::grid {
class GridReadout;
}
namespace platform::report::qt {
class PreviewWidget;
}

namespace evaluation {
struct Evaluation;
}

namespace evaluation::ui {

// The print preview "Druck" of the report grids: one modeless top-level
// window for the whole program, holding the document of the last print
// request. "Erstellen &PDF-Datei/Drucken" saves it as the report's PDF file
// and offers to open it; "&Schließen" closes the window.
class Druck : public QWidget {
    Q_OBJECT
public:
    // The load: zoom 100, font size 8, portrait; the status line reads
    // "Bereit" and the pointer is normal again.
    explicit Druck(Evaluation& ev);

    // Builds a new document from the grid and shows it; zoom, font size and
    // orientation stay as they are.
    void ShowReport(const platform::grid::GridReadout& grid);

    const platform::report::Document& document() const { return m_doc; }
    platform::report::Document& document() { return m_doc; }
    platform::report::qt::PreviewWidget* preview() const { return m_preview; }
    QPushButton* pdfButton() const { return m_pdf; }
    QPushButton* closeButton() const { return m_close; }

    void pressPdf();
    void pressClose();

    // Makes the program's message boxes belong to the window given, or to
    // the main window again for null.
    std::function<void(QWidget*)> ownBoxes;

private:
    Evaluation& m_ev;
    platform::report::Document m_doc;
    platform::report::qt::PreviewWidget* m_preview = nullptr;
    QPushButton* m_pdf = nullptr;
    QPushButton* m_close = nullptr;
};

}  // namespace evaluation::ui

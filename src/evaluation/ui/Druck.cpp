#include "evaluation/ui/Druck.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "core/ui/TwipsLabels.h"
#include "core/ui/WindowHelpers.h"
#include "evaluation/Evaluation.h"
#include "evaluation/ReportOutput.h"
#include "platform/report/qt/PreviewWidget.h"
#include "platform/ui/MessageService.h"

#include <QApplication>
#include <QPushButton>
#include <QBoxLayout>
#include <QScreen>

namespace evaluation::ui {

namespace {

using core::ui::TwipsToPixels;

}  // namespace

Druck::Druck(Evaluation& ev) : QWidget(nullptr), m_ev(ev)
{
    core::ui::MarkAsForm(this, QStringLiteral("Druck"));
    setWindowTitle(QStringLiteral("Druck"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_preview = new platform::report::qt::PreviewWidget(this);
    m_preview->setObjectName(QStringLiteral("VSPrinter1"));
    m_pdf = new QPushButton(QStringLiteral("Erstellen &PDF-Datei/Drucken"), this);
    m_pdf->setObjectName(QStringLiteral("Command3"));
    m_pdf->setMinimumSize(TwipsToPixels(2205), TwipsToPixels(555));
    m_close = new QPushButton(QStringLiteral("&Schließen"), this);
    m_close->setObjectName(QStringLiteral("Command2"));
    m_close->setMinimumSize(TwipsToPixels(1845), TwipsToPixels(555));
    connect(m_pdf, &QPushButton::clicked, this, &Druck::pressPdf);
    connect(m_close, &QPushButton::clicked, this, &Druck::pressClose);
    // The preview takes the window less the button row below it, on any
    // screen: the PDF button on the left, "Schließen" on the right.
    auto* buttons = new QHBoxLayout;
    buttons->addSpacing(TwipsToPixels(2160));
    buttons->addWidget(m_pdf);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(TwipsToPixels(120), TwipsToPixels(600), TwipsToPixels(120), TwipsToPixels(225));
    layout->setSpacing(TwipsToPixels(225));
    layout->addWidget(m_preview, 1);
    layout->addLayout(buttons);
    resize(TwipsToPixels(13200), TwipsToPixels(9900));

    m_preview->setZoom(100);
    PrepareReportDocument(m_doc);
    core::SetStatusText(ev.app.ui, {});
    core::EndBusy(ev.app.ui);
}

void Druck::ShowReport(const platform::grid::GridReadout& grid)
{
    m_preview->setDocument(nullptr);
    BuildReportDocument(m_ev, grid, m_doc);
    if (!isVisible() || isMinimized()) {
        // Without a window manager a maximised window keeps its size: it
        // takes the screen's free area itself.
        if (QScreen* s = screen(); s && !isVisible())
            setGeometry(s->availableGeometry());
        showMaximized();
    }
    // A further print request finds the window open, perhaps behind the
    // main window: the new document is shown in front, in the window's
    // place. Placed again, the shown window would stand below its title bar
    // and reach past the screen's lower edge.
    raise();
    activateWindow();
    m_preview->setDocument(&m_doc);
}

void Druck::pressPdf()
{
    // The question after the PDF belongs to the preview: answered, it
    // leaves the preview in front, not the main window.
    if (ownBoxes)
        ownBoxes(this);
    (void)SaveReportPdf(m_ev, m_doc);
    if (ownBoxes)
        ownBoxes(nullptr);
}

void Druck::pressClose()
{
    core::BeginBusy(m_ev.app.ui);
    close();
    core::EndBusy(m_ev.app.ui);
    m_ev.app.ui.processEvents();
}

}  // namespace evaluation::ui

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
#include <QResizeEvent>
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
    m_preview->setGeometry(TwipsToPixels(120), TwipsToPixels(600), TwipsToPixels(12840), TwipsToPixels(8175));
    m_pdf = new QPushButton(QStringLiteral("Erstellen &PDF-Datei/Drucken"), this);
    m_pdf->setObjectName(QStringLiteral("Command3"));
    m_pdf->setGeometry(TwipsToPixels(2280), TwipsToPixels(9000), std::max(TwipsToPixels(2205), m_pdf->sizeHint().width() + 12), TwipsToPixels(555));
    m_close = new QPushButton(QStringLiteral("&Schließen"), this);
    m_close->setObjectName(QStringLiteral("Command2"));
    m_close->setGeometry(TwipsToPixels(11160), TwipsToPixels(9000), TwipsToPixels(1845), TwipsToPixels(555));
    connect(m_pdf, &QPushButton::clicked, this, &Druck::pressPdf);
    connect(m_close, &QPushButton::clicked, this, &Druck::pressClose);
    resize(TwipsToPixels(13200), TwipsToPixels(9900));

    m_preview->setZoom(100);
    PrepareReportDocument(m_doc);
    core::SetStatusText(ev.app.ui, {});
    core::EndBusy(ev.app.ui);
}

void Druck::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The preview takes the window less the button row below it; the
    // buttons keep their distance from its left and right edges.
    const int buttonTop = std::max(TwipsToPixels(9000), height() - TwipsToPixels(900));
    m_preview->setGeometry(TwipsToPixels(120), TwipsToPixels(600), std::max(TwipsToPixels(12840), width() - 2 * TwipsToPixels(120)),
                           buttonTop - TwipsToPixels(600) - TwipsToPixels(225));
    m_pdf->move(TwipsToPixels(2280), buttonTop);
    m_close->move(std::max(TwipsToPixels(11160), width() - TwipsToPixels(120) - m_close->width()), buttonTop);
}

void Druck::ShowReport(const platform::grid::GridReadout& grid)
{
    m_preview->setDocument(nullptr);
    BuildReportDocument(m_ev, grid, m_doc);
    // Without a window manager a maximised window keeps its size: it takes
    // the screen's free area itself.
    if (QScreen* s = screen())
        setGeometry(s->availableGeometry());
    showMaximized();
    m_preview->setDocument(&m_doc);
}

void Druck::pressPdf()
{
    (void)SaveReportPdf(m_ev, m_doc);
}

void Druck::pressClose()
{
    core::BeginBusy(m_ev.app.ui);
    close();
    core::EndBusy(m_ev.app.ui);
    m_ev.app.ui.processEvents();
}

}  // namespace evaluation::ui

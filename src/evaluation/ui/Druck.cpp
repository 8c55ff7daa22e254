#include "evaluation/ui/Druck.h"

#include "core/App.h"
#include "core/StatusLine.h"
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

int px(int twips)
{
    return twips / 15;
}

}  // namespace

Druck::Druck(Evaluation& ev) : QWidget(nullptr), m_ev(ev)
{
    core::ui::MarkAsForm(this, QStringLiteral("Druck"));
    setWindowTitle(QStringLiteral("Druck"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_preview = new platform::report::qt::PreviewWidget(this);
    m_preview->setObjectName(QStringLiteral("VSPrinter1"));
    m_preview->setGeometry(px(120), px(600), px(12840), px(8175));
    m_pdf = new QPushButton(QStringLiteral("Erstellen &PDF-Datei/Drucken"), this);
    m_pdf->setObjectName(QStringLiteral("Command3"));
    m_pdf->setGeometry(px(2280), px(9000), std::max(px(2205), m_pdf->sizeHint().width() + 12), px(555));
    m_close = new QPushButton(QStringLiteral("&Schließen"), this);
    m_close->setObjectName(QStringLiteral("Command2"));
    m_close->setGeometry(px(11160), px(9000), px(1845), px(555));
    connect(m_pdf, &QPushButton::clicked, this, &Druck::pressPdf);
    connect(m_close, &QPushButton::clicked, this, &Druck::pressClose);
    resize(px(13200), px(9900));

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
    const int buttonTop = std::max(px(9000), height() - px(900));
    m_preview->setGeometry(px(120), px(600), std::max(px(12840), width() - 2 * px(120)),
                           buttonTop - px(600) - px(225));
    m_pdf->move(px(2280), buttonTop);
    m_close->move(std::max(px(11160), width() - px(120) - m_close->width()), buttonTop);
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

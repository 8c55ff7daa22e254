/*
 * Builds a small fixed window with one centred line of text, and a holder whose lifetime is the
 * time the window is on screen.
 */
#include "startup/ui/frmMeld.h"

#include "core/ui/WindowHelpers.h"
#include "platform/ui/Measures.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace startup::ui {

frmMeld::frmMeld(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    core::ui::MarkAsForm(this, QStringLiteral("frmMeld"));
    setWindowTitle(QStringLiteral("Hinweis"));
    // At 96 dpi a pixel is 15 twips, so the window is 319 by 35 pixels.
    setFixedSize(platform::ui::twipsToPixels(4785, logicalDpiX()), platform::ui::twipsToPixels(525, logicalDpiY()));

    m_label = new QLabel(QStringLiteral("Initialisierung, bitte warten..."), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setAlignment(Qt::AlignCenter);
    QFont font = m_label->font();
    font.setPointSizeF(9.75);
    m_label->setFont(font);
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    m_label->setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
}

UpgradeNoticeWindow::UpgradeNoticeWindow(QWidget* owner) : m_window(new frmMeld(owner))
{
    core::ui::CentreForm(m_window, nullptr);
    m_window->show();
    // Painted at once, since the caller's work on this thread may not return to the event loop.
    m_window->repaint();
    QApplication::processEvents();
}

UpgradeNoticeWindow::~UpgradeNoticeWindow()
{
    // If the owner has already deleted the window, the QPointer is null and the delete does
    // nothing.
    delete m_window;  // unloaded: the window is gone, not only hidden
}

}  // namespace startup::ui

/*
 * Builds a small fixed-size window filled by a single button and connects that button to the
 * question whether the running check should stop. Placement waits for the first show, when the
 * parent may be an MDI sub window, and the answer from AskCheckAbort decides whether the button
 * can be pressed again.
 */
#include "shell/ui/frmAbbruch.h"

#include "core/App.h"
#include "core/ui/WindowHelpers.h"
#include "platform/ui/Measures.h"
#include "platform/ui/MessageService.h"
#include "shell/CheckAbort.h"

#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell::ui {

namespace {

QFont buttonFont()
{
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    return font;
}

}  // namespace

frmAbbruch::frmAbbruch(core::App& app, QWidget* parent) : QWidget(parent), m_app(app)
{
    setWindowTitle(QStringLiteral("Prüfung läuft..."));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, platform::ui::colorFromWindows(0xC0C0C0));
    setPalette(pal);
    const double dpi = logicalDpiX();
    // A twip is 1/1440 inch, so at 96 dpi this gives 3120 / 1440 * 96 = 208 by 705 / 1440 * 96 =
    // 47 pixels.
    setFixedSize(platform::ui::twipsToPixels(3120, dpi), platform::ui::twipsToPixels(705, logicalDpiY()));

    m_button = new QPushButton(QStringLiteral("Prüfung &abbrechen"), this);
    m_button->setObjectName(QStringLiteral("Command1"));
    m_button->setFont(buttonFont());
    m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, &frmAbbruch::abortClicked);
}

void frmAbbruch::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show places the window; later ones leave its position alone.
    if (m_centred)
        return;
    m_centred = true;
    // Centred over the main window: inside it, over its window area.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->parentWidget()) {
        // A sub window's position is relative to its parent, so the target rectangle starts at (0,
        // 0).
        const QSize area = sub->parentWidget()->size();
        sub->move(core::ui::CentredPosition(sub->size(), QRect(QPoint(0, 0), area), {}));
    } else {
        core::ui::CentreForm(this, parentWidget() ? parentWidget()->window() : nullptr);
    }
}

void frmAbbruch::abortClicked()
{
    // Disabled before asking, so that a second click cannot raise the question again while the
    // first is unanswered.
    m_button->setEnabled(false);
    // Once cancelled the button stays disabled until the check ends.
    if (!AskCheckAbort(m_app))
        m_button->setEnabled(true);
    m_app.ui.processEvents();
}

}  // namespace shell::ui

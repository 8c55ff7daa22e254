/*
 * Holds its caller in a local event loop until the user clicks the button or presses Enter. The
 * window and the loop share only the app's ContinueRequested: the window sets it, and the loop
 * clears it beforehand, watches it and then closes the window. Until the loop sets m_unloading, a
 * close event is refused.
 */
#include "shell/ui/frmWeiter.h"

#include "core/App.h"
#include "core/ui/WindowHelpers.h"
#include "platform/ui/Measures.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell::ui {

frmWeiter::frmWeiter(core::App& app, QWidget* owner) : QWidget(owner), m_app(app)
{
    // A fixed border without title text or control box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint);
    setWindowTitle(QString());
    core::ui::MarkAsForm(this, QStringLiteral("frmWeiter"));
    // The measures are twips: at 96 dpi, 5070 by 750 twips make 338 by 50 pixels.
    setFixedSize(platform::ui::twipsToPixels(5070, logicalDpiX()), platform::ui::twipsToPixels(750, logicalDpiY()));

    m_button = new QPushButton(QStringLiteral("&Für weiter, bitte auf diese Schaltfäche drücken"), this);
    m_button->setObjectName(QStringLiteral("roCommand1"));
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    m_button->setFont(font);
    m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    // The window sees the keys before its button.
    m_button->installEventFilter(this);
    connect(m_button, &QPushButton::clicked, this, [this] { m_app.ContinueRequested = true; });
}

bool frmWeiter::isContinueKey(const QKeyEvent* event) const
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

bool frmWeiter::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the key press here, so the button does not handle it as well.
    if (watched == m_button && event->type() == QEvent::KeyPress && isContinueKey(static_cast<QKeyEvent*>(event))) {
        m_app.ContinueRequested = true;
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmWeiter::keyPressEvent(QKeyEvent* event)
{
    if (isContinueKey(event)) {
        m_app.ContinueRequested = true;
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmWeiter::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window is centred on its first showing only; a later one keeps its place.
    if (m_centred)
        return;
    m_centred = true;
    core::ui::CentreForm(this, parentWidget());
}

void frmWeiter::closeEvent(QCloseEvent* event)
{
    // Without a control box the user cannot close the window; a close from
    // the window system would leave the caller waiting without a button.
    if (m_unloading)
        event->accept();
    else
        event->ignore();
}

void frmWeiter::WaitForContinue(core::App& app, QWidget* owner)
{
    // A flag left set from an earlier wait would end this one at once.
    app.ContinueRequested = false;
    frmWeiter window(app);
    if (owner)
        core::ui::SetOwnerWindow(&window, owner);
    window.show();
    window.lower();
    // WaitForMoreEvents sleeps until an event arrives instead of spinning; the flag is looked at
    // again after each round.
    while (!app.ContinueRequested)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Must come before close(), as closeEvent refuses otherwise.
    window.m_unloading = true;
    window.close();
}

}  // namespace shell::ui

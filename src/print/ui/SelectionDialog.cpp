/*
 * Provides the window frame, the two buttons and the Enter key handling on which the selection
 * dialogs are built. A derived constructor adds its own options and calls addButtons(); a click on
 * OK then runs the derived confirm(), which has to close the window itself.
 */
#include "print/ui/SelectionDialog.h"

#include "platform/ui/qt/WidgetTwips.h"
#include "print/ui/SelectionDialogLook.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace print::ui {

using platform::ui::qt::twipsRect;

SelectionDialog::SelectionDialog(core::App& app, std::function<void()> showPrintPreview, const QString& name,
                                 const QString& title, TwipsPlace place, bool withoutControlBox, QWidget* parent)
    : QWidget(parent, Qt::Window), m_app(app), m_showPrintPreview(std::move(showPrintPreview))
{
    setObjectName(name);
    setWindowTitle(title);
    // Qt deletes the window once a close is accepted, so it must be created with new, and pointers
    // to it end with the closing.
    setAttribute(Qt::WA_DeleteOnClose);
    // The customize hint switches off the default title bar elements, and only the title itself is
    // asked for again.
    if (withoutControlBox)
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    const QRect form = twipsRect(this, place.left, place.top, place.width, place.height);
    move(form.topLeft());
    setFixedSize(form.size());
    ApplySelectionDialogLook(this);
}

void SelectionDialog::addButtons(int okLeft, int cancelLeft, int top)
{
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setGeometry(twipsRect(this, okLeft, top, 1695, 495));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("cmdAbbrechen"));
    m_cancel->setGeometry(twipsRect(this, cancelLeft, top, 1695, 495));

    connect(m_ok, &QPushButton::clicked, this, [this] { confirm(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        setCursor(Qt::WaitCursor);
        close();
    });
}

void SelectionDialog::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the number pad carries the keypad modifier, which is masked out so that it counts
    // as plain Enter; with Shift or Ctrl the key goes to QWidget.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // The window is no dialog of Qt's, so its default button is pressed
        // here; a focused button takes Enter for itself.
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        // With the focus on a radio button the cast gives null and OK is pressed; m_ok itself is
        // null until addButtons() has run.
        QPushButton* button = focused && isAncestorOf(focused) ? focused : m_ok;
        if (button && button->isEnabled()) {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

}  // namespace print::ui

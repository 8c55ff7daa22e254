#include "platform/ui/qt/FixedDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>

namespace platform::ui {

namespace {

// Fixes a dialog's size as it is shown: by then its layout has given it
// the room its contents need, and its own minimum (its title) is kept. The
// size is fixed before the window manager sees the window, which then
// offers no resizing and draws no handle.
class DialogSizeKeeper : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow() || dialog->isMaximized() || dialog->isFullScreen())
            return false;
        dialog->setSizeGripEnabled(false);
        if (dialog->minimumSize() != dialog->maximumSize())
            dialog->setFixedSize(dialog->size());
        return false;
    }
};

}  // namespace

void KeepDialogsAtTheirOpeningSize()
{
    static QPointer<DialogSizeKeeper> installed;
    if (installed || !qApp)
        return;
    installed = new DialogSizeKeeper(qApp);
    qApp->installEventFilter(installed);
}

}  // namespace platform::ui

#include "core/ui/WindowHelpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionTitleBar>
#include <QToolBar>
#include <QFontMetrics>
#include <QWidget>

#include <cmath>

namespace core::ui {

namespace {

// Watches the form for its frame and the frame for a close the program did
// not make.
class TitleBarCloseRoute : public QObject {
public:
    TitleBarCloseRoute(QWidget* form, std::function<void()> leave)
        : QObject(form), m_form(form), m_leave(std::move(leave))
    {
        form->installEventFilter(this);
        watchFrame();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_form && event->type() == QEvent::ParentChange) {
            watchFrame();
        } else if (watched == m_frame && event->type() == QEvent::Close
                   && !m_form->property(kUnloadingProperty).toBool()) {
            // The form stays until its own way out unloads it; that way may
            // ask first, so it runs once the close event is done with.
            event->ignore();
            QMetaObject::invokeMethod(this, [this] { m_leave(); }, Qt::QueuedConnection);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void watchFrame()
    {
        auto* frame = qobject_cast<QMdiSubWindow*>(m_form->parentWidget());
        if (frame == m_frame)
            return;
        if (m_frame)
            m_frame->removeEventFilter(this);
        m_frame = frame;
        if (m_frame)
            m_frame->installEventFilter(this);
    }

    QWidget* m_form;
    // Held as a plain object: the frame's own events reach the filter while
    // it is destroyed, when it is no longer a sub-window to cast to.
    QPointer<QObject> m_frame;
    std::function<void()> m_leave;
};

const char* const kFormProperty = "kvqForm";

}  // namespace

void MarkAsForm(QWidget* form, const QString& name)
{
    form->setObjectName(name);
    form->setProperty(kFormProperty, true);
}

bool IsFormLoaded(const QString& name)
{
    return FindForm(name) != nullptr;
}

QWidget* FindForm(const QString& name)
{
    const QString wanted = name.toUpper();
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* w : widgets) {
        if (w->property(kFormProperty).toBool() && w->objectName().toUpper() == wanted)
            return w;
    }
    return nullptr;
}

QStringList LoadedFormNames()
{
    QStringList names;
    const QWidgetList widgets = QApplication::allWidgets();
    for (const QWidget* w : widgets) {
        if (w->property(kFormProperty).toBool() && !w->objectName().isEmpty())
            names.append(w->objectName());
    }
    return names;
}

QPoint CentredPosition(const QSize& form, const std::optional<QRect>& parent, const QSize& screen)
{
    if (!parent)
        return {(screen.width() - form.width()) / 2, (screen.height() - form.height()) / 2};
    const auto x = std::lround(parent->left() + (parent->width() - form.width()) / 2.0);
    const auto y = std::lround(parent->top() + (parent->height() - form.height()) / 2.0);
    return {static_cast<int>(std::max(0L, x)), static_cast<int>(std::max(0L, y))};
}

void CentreForm(QWidget* form, QWidget* parent)
{
    const QSize size = form->frameGeometry().size();
    if (parent) {
        form->move(CentredPosition(size, parent->frameGeometry(), {}));
        return;
    }
    const QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->size() : QSize();
    form->move(CentredPosition(size, std::nullopt, screenSize));
}

int TitleBarWidth(const QWidget* window)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    // A window manager draws the window's icon, minimise, maximise and close
    // beside a title whatever the window's flags ask: the room they leave is
    // measured on the style's title bar with all of them.
    QStyleOptionTitleBar option;
    option.initFrom(window);
    constexpr int kProbe = 1000;
    option.rect = QRect(0, 0, kProbe, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, window));
    option.text = window->windowTitle();
    option.icon = window->windowIcon();
    option.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                         | Qt::WindowCloseButtonHint;
    option.subControls = QStyle::SC_All;
    const int label =
        window->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, window).width();
    // A desktop's buttons are wider than they are high, half as wide again
    // as the style's square ones.
    return QFontMetrics(font).horizontalAdvance(window->windowTitle()) + (kProbe - label) * 3 / 2;
}

int LineEditWidthFor(const QLineEdit* box, const QString& text)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    // A box keeps 2 px either side of its text, and its cursor takes one
    // more beside the last letter.
    constexpr int kTextMargin = 2;
    const QMargins margins = box->textMargins();
    const QSize contents(box->fontMetrics().horizontalAdvance(text) + 1 + 2 * kTextMargin + margins.left() + margins.right(),
                         box->fontMetrics().height());
    return box->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, box).width();
}

bool EnterToTab(int keyCode)
{
    int key = 0;
    if (keyCode == 9 || keyCode == 13)
        key = Qt::Key_Tab;
    else if (keyCode == 27)
        key = Qt::Key_Escape;
    else
        return false;
    QWidget* target = QApplication::focusWidget();
    if (!target)
        return false;
    // Queued like a real keystroke, so the handler that calls this ends first.
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
    return true;
}

bool EnterInCellToTab(int key, bool inEditor)
{
    if (!inEditor || (key != Qt::Key_Return && key != Qt::Key_Enter))
        return false;
    (void)EnterToTab(13);  // sends nothing only without a focused widget, when there is no cell to leave
    return true;
}

void CloseForm(QWidget* form)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        sub->close();
    else
        form->close();
}

void OnFrameActivated(QWidget* form, const std::function<void()>& activated)
{
    for (QWidget* w = form->parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QMdiArea*>(w)) {
            QObject::connect(area, &QMdiArea::subWindowActivated, form, [form, activated](QMdiSubWindow* sub) {
                if (sub && sub->widget() == form)
                    activated();
            });
            return;
        }
    }
}

void AddToolbarKeys(QToolBar* bar, std::span<const std::pair<const char16_t*, const char16_t*>> keys,
                    const std::function<void(const QString& key)>& pressed)
{
    for (const auto& [key, tip] : keys) {
        if (!key) {
            bar->addSeparator();
            continue;
        }
        QAction* action = bar->addAction(QString::fromUtf16(key));
        action->setObjectName(QString::fromUtf16(key));
        action->setToolTip(QString::fromUtf16(tip));
        QObject::connect(action, &QAction::triggered, bar, [pressed, k = QString::fromUtf16(key)] { pressed(k); });
    }
}

void SetComboDropWidth(QComboBox* combo, double width, platform::ui::ScaleMode scaleMode)
{
    const QWidget* reference = combo->parentWidget() ? combo->parentWidget() : combo;
    const int pixels = platform::ui::toPixels(width, scaleMode, reference->logicalDpiX());
    combo->view()->setMinimumWidth(pixels);
}

void SetOwnerWindow(QWidget* form, QWidget* owner)
{
    const bool visible = form->isVisible();
    form->setParent(owner, form->windowFlags() | Qt::Window);
    if (visible)
        form->show();
}

WindowPlacement PlacementOf(const QWidget* form)
{
    WindowPlacement p;
    if (!form)
        return p;
    const QWidget* window = form;
    if (auto* sub = qobject_cast<const QMdiSubWindow*>(form->parentWidget()))
        window = sub;
    p.WindowState = window->isMinimized() ? 1 : window->isMaximized() ? 2 : 0;
    const double dpi = window->logicalDpiX();
    const QRect g = window->geometry();
    p.Left = platform::ui::pixelsToTwips(g.left(), dpi);
    p.Top = platform::ui::pixelsToTwips(g.top(), dpi);
    p.Width = platform::ui::pixelsToTwips(g.width(), dpi);
    p.Height = platform::ui::pixelsToTwips(g.height(), dpi);
    return p;
}

void LeaveByOwnWayOnTitleBarClose(QWidget* form, std::function<void()> leave)
{
    if (form && leave)
        new TitleBarCloseRoute(form, std::move(leave));
}

}  // namespace core::ui

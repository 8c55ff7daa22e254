/*
 * Wires the main window together and translates between core's requests and Qt. A menu click
 * arrives as an item name, finds its handler and runs it on this window; changes to the menu model
 * travel back to the menu bar through a change listener. Loading, closing and activation are
 * passed on to shell functions together with the context, which is built from the menu model and
 * the form host and is therefore made after both. The placement methods convert between Qt's
 * pixels and core's twips.
 */
#include "shell/ui/frmHMenue.h"

#include "core/App.h"
#include "core/ui/WindowHelpers.h"
#include "platform/ui/Measures.h"
#include "platform/ui/qt/QtMessageService.h"
#include "shell/MainMenuTree.h"
#include "shell/MainWindowRules.h"
#include "shell/ui/FormHost.h"
#include "shell/ui/MenuBarBinding.h"
#include "shell/ui/MenuCommands.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

namespace shell::ui {

frmHMenue::frmHMenue(core::App& app, core::EvaluationProgramCheck& evaluation, ShellServices services,
                     QWidget* parent)
    : QMainWindow(parent), m_app(app), m_menu(MainMenuTree())
{
    core::ui::MarkAsForm(this, QStringLiteral("frmHMenue"));
    // The start-up replaces the caption with the program's version.
    setWindowTitle(QStringLiteral("Ferlunko"));

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MDIClient"));
    m_mdi->setBackground(platform::ui::colorFromWindows(0xC0FFFF));  // light yellow
    setCentralWidget(m_mdi);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    // Keeps the menu bar inside the window on platforms that would otherwise move it to a
    // system-wide bar.
    menuBar()->setNativeMenuBar(false);

    // The order counts: the context dereferences m_forms, so the host must exist first.
    m_forms = std::make_unique<FormHost>(app, this, m_mdi);
    m_context = std::make_unique<ShellContext>(ShellContext{app, m_menu, *m_forms, evaluation, std::move(services)});
    m_binding = new MenuBarBinding(m_menu, menuBar(), [this](const QString& item) { RunMenuCommand(item); });
    // The listener reads m_binding when it runs, so it is set only after the binding exists.
    m_menu.setChangeListener([this] { m_binding->sync(); });
}

frmHMenue::~frmHMenue()
{
    // The survey windows are children of the window area and go after the
    // menu model and the context: their teardown must find the shell gone.
    *m_going = true;
    // Cuts the model off from the binding, so that a change during teardown no longer calls sync()
    // through this window.
    m_menu.setChangeListener({});
}

void frmHMenue::Load()
{
    OnMainWindowLoad(*m_context);
    // Adds the maximised flag to the present state; a window not yet shown takes it up when it is
    // shown.
    setWindowState(windowState() | Qt::WindowMaximized);
}

void frmHMenue::AttachMessageService(platform::ui::QtMessageService& ui)
{
    ui.setStatusBar(statusBar());
    ui.setParentWindow(this);
}

QAction* frmHMenue::action(const QString& item) const
{
    return m_binding->action(item);
}

void frmHMenue::RunMenuCommand(const QString& item)
{
    // An item without a handler is passed over; the sync below still puts its check mark back to
    // the model's state.
    if (MenuHandler handler = FindMenuCommand(item))
        handler(*this);
    // A click may have toggled a check mark the command did not take up.
    m_binding->sync();
}

void frmHMenue::ShowUpdateItems(bool visible)
{
    MenuModel::Batch batch(m_menu);
    m_menu.SetVisible(QStringLiteral("mnuStr521"), visible);
    m_menu.SetVisible(QStringLiteral("mnuHilfeUpdate"), visible);
}

void frmHMenue::HideBackupItems()
{
    MenuModel::Batch batch(m_menu);
    // The tick goes before the item is hidden, so that no set option stays behind an item the user
    // can't reach.
    m_menu.SetChecked(QStringLiteral("mnuOptDatenSichern"), false);
    m_menu.Hide(QStringLiteral("mnuOptDatenSichern"));
    m_menu.Hide(QStringLiteral("mnuDBSichernNeu"));
}

void frmHMenue::ShowDepartmentMenu(bool visible)
{
    MenuModel::Batch batch(m_menu);
    // One name has an umlaut, hence fromUtf8 on the narrow literals.
    for (const char* item : {"mnoFachabteilung", "mnuÜbersichtPL", "mnuInitialisierung"})
        m_menu.SetVisible(QString::fromUtf8(item), visible);
}

bool frmHMenue::IsMenuChecked(const QString& item) const
{
    return m_menu.IsChecked(item);
}

core::WindowPlacement frmHMenue::Placement() const
{
    core::WindowPlacement p;
    const Qt::WindowStates state = windowState();
    // 2 is maximised, 1 minimised, 0 normal. Maximised is tested first, so a window with both
    // flags gives 2.
    p.WindowState = state.testFlag(Qt::WindowMaximized) ? 2 : state.testFlag(Qt::WindowMinimized) ? 1 : 0;
    // A maximised or minimised window keeps the place it has when normal.
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    // A twip is 1/1440 inch: at 96 dpi a pixel is 15 twips, so a width of 1000 pixels becomes
    // 15000.
    const double dpiX = logicalDpiX();
    const double dpiY = logicalDpiY();
    p.Left = platform::ui::pixelsToTwips(normal.x(), dpiX);
    p.Top = platform::ui::pixelsToTwips(normal.y(), dpiY);
    p.Width = platform::ui::pixelsToTwips(normal.width(), dpiX);
    p.Height = platform::ui::pixelsToTwips(normal.height(), dpiY);
    return p;
}

void frmHMenue::SetPlacement(const core::WindowPlacement& placement)
{
    const double dpiX = logicalDpiX();
    const double dpiY = logicalDpiY();
    if (placement.WindowState == 0) {
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
        setGeometry(platform::ui::twipsToPixels(placement.Left, dpiX), platform::ui::twipsToPixels(placement.Top, dpiY),
                    platform::ui::twipsToPixels(placement.Width, dpiX),
                    platform::ui::twipsToPixels(placement.Height, dpiY));
    } else {
        // Values other than 0 and 1 count as maximised. Position and size are not applied here,
        // and a maximised flag already set survives a change to minimised.
        setWindowState((windowState() & ~Qt::WindowMinimized)
                       | (placement.WindowState == 1 ? Qt::WindowMinimized : Qt::WindowMaximized));
    }
}

QSize frmHMenue::ScreenSizeTwips() const
{
    const QScreen* s = screen();
    // The default QSize is invalid, with width and height -1, not 0.
    if (!s)
        return {};
    const QSize size = s->size();
    return {platform::ui::pixelsToTwips(size.width(), logicalDpiX()),
            platform::ui::pixelsToTwips(size.height(), logicalDpiY())};
}

void frmHMenue::SetCaption(const QString& caption)
{
    setWindowTitle(caption);
}

void frmHMenue::closeEvent(QCloseEvent* event)
{
    // An ignored close event keeps the window open, so ProgramBeenden can refuse the end of the
    // program.
    if (ProgramBeenden(*m_context))
        event->accept();
    else
        event->ignore();
}

void frmHMenue::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The event comes on gaining and on losing activation; only the gain is passed on.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        OnMainWindowActivate(*m_context);
}

}  // namespace shell::ui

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
    menuBar()->setNativeMenuBar(false);

    m_forms = std::make_unique<FormHost>(app, this, m_mdi);
    m_context = std::make_unique<ShellContext>(ShellContext{app, m_menu, *m_forms, evaluation, std::move(services)});
    m_binding = new MenuBarBinding(m_menu, menuBar(), [this](const QString& item) { RunMenuCommand(item); });
    m_menu.setChangeListener([this] { m_binding->sync(); });
}

frmHMenue::~frmHMenue()
{
    m_menu.setChangeListener({});
}

void frmHMenue::Load()
{
    OnMainWindowLoad(*m_context);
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
    if (MenuHandler handler = FindMenuCommand(item))
        handler(*this);
    // A click may have toggled a check mark the command did not take up.
    m_binding->sync();
}

void frmHMenue::closeEvent(QCloseEvent* event)
{
    if (ProgramBeenden(*m_context))
        event->accept();
    else
        event->ignore();
}

void frmHMenue::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        OnMainWindowActivate(*m_context);
}

}  // namespace shell::ui

#pragma once

#include "core/setup/SetupState.h"
#include "shell/MenuModel.h"
#include "shell/ShellContext.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QMdiArea;

namespace core {
class App;
class EvaluationProgramCheck;
}
namespace platform::ui {
class QtMessageService;
}

namespace platform::ui {
class MenuBarBinding;
}

namespace shell::ui {

class FormHost;
using platform::ui::MenuBarBinding;

// The main window: every window of the program opens inside it or above it,
// and its menu bar, whose visible menus make the four menu levels, is the
// program's command surface. The rules live in core (MenuLevels, modMenue,
// MainWindowRules); this class wires the menu bar, the window area and the
// status bar to them. The core sees it as its MainWindowPort: the menu
// switches of the set-up, the option ticks and placement of the settings,
// and the caption.
class frmHMenue : public QMainWindow, public core::MainWindowPort {
    Q_OBJECT
public:
    frmHMenue(core::App& app, core::EvaluationProgramCheck& evaluation, ShellServices services = {},
              QWidget* parent = nullptr);
    ~frmHMenue() override;

    // The window loads: the start level's menus; the window opens maximised.
    void Load();

    // The status line and the owner of the message boxes are this window.
    void AttachMessageService(platform::ui::QtMessageService& ui);

    MenuModel& menu() { return m_menu; }
    // Set once the window is being destroyed: what its child windows ask of
    // its menus and context on their own way out must then not reach them.
    std::shared_ptr<const bool> goingFlag() const { return m_going; }
    ShellContext& context() { return *m_context; }
    FormHost& forms() { return *m_forms; }
    QMdiArea* mdiArea() const { return m_mdi; }

    // The action of a menu item (the menu action of a menu); null when unknown.
    QAction* action(const QString& item) const;

    // Runs the command of a menu item, as its click does.
    void RunMenuCommand(const QString& item);

    // core::MainWindowPort
    void ShowUpdateItems(bool visible) override;
    void HideBackupItems() override;
    void ShowDepartmentMenu(bool visible) override;
    bool IsMenuChecked(const QString& item) const override;
    core::WindowPlacement Placement() const override;
    void SetPlacement(const core::WindowPlacement& placement) override;
    QSize ScreenSizeTwips() const override;
    void SetCaption(const QString& caption) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    core::App& m_app;
    MenuModel m_menu;
    QMdiArea* m_mdi = nullptr;
    std::unique_ptr<FormHost> m_forms;
    std::unique_ptr<ShellContext> m_context;
    MenuBarBinding* m_binding = nullptr;
    std::shared_ptr<bool> m_going = std::make_shared<bool>(false);
};

}  // namespace shell::ui

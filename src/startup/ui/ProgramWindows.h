#pragma once

#include "startup/StartupSequence.h"

namespace core {
class App;
}
namespace platform::ui {
class QtMessageService;
}
namespace shell::ui {
class frmHMenue;
}

namespace startup::ui {

// The start-up's windows in the running program: the login window, the main
// window, the upgrade's notice and the start page.
class ProgramWindows : public StartupWindows {
public:
    ProgramWindows(core::App& app, platform::ui::QtMessageService& ui, shell::ui::frmHMenue& mainWindow);

    void ShowLogin() override;
    void ShowMainWindow() override;
    void UnloadMainWindow() override;
    std::unique_ptr<UpgradeNotice> ShowUpgradeNotice() override;
    void ShowStartPage() override;
    void RepeatSurveyLevelPupilImport() override;

private:
    core::App& m_app;
    platform::ui::QtMessageService& m_ui;
    shell::ui::frmHMenue& m_main;
};

}  // namespace startup::ui

#include "startup/ui/ProgramWindows.h"

#include "core/App.h"
#include "core/ui/frmAnmeldung.h"
#include "platform/ui/qt/QtMessageService.h"
#include "shell/ImportMenuCommands.h"
#include "shell/ui/FormHost.h"
#include "shell/ui/frmHMenue.h"
#include "startup/ui/frmMeld.h"

#include <QApplication>

namespace startup::ui {

ProgramWindows::ProgramWindows(core::App& app, platform::ui::QtMessageService& ui, shell::ui::frmHMenue& mainWindow)
    : m_app(app), m_ui(ui), m_main(mainWindow)
{
}

void ProgramWindows::ShowLogin()
{
    core::ui::frmAnmeldung::ShowModal(m_app);
}

void ProgramWindows::ShowMainWindow()
{
    // From here the message boxes belong to the main window and the status
    // line is its status bar.
    m_main.AttachMessageService(m_ui);
    m_main.show();
    QApplication::processEvents();
}

void ProgramWindows::UnloadMainWindow()
{
    // Hidden, not closed: closing it would run the orderly exit, which
    // saves the settings.
    m_main.hide();
}

std::unique_ptr<UpgradeNotice> ProgramWindows::ShowUpgradeNotice()
{
    return std::make_unique<UpgradeNoticeWindow>(m_main.isVisible() ? &m_main : nullptr);
}

void ProgramWindows::ShowStartPage()
{
    m_main.forms().ShowForm(QStringLiteral("frmHinweise"));
}

void ProgramWindows::RepeatSurveyLevelPupilImport()
{
    shell::SurveyLevelPupilFileImportCommand(m_main.context());
}

}  // namespace startup::ui

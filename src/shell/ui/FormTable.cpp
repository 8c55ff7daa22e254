#include "shell/ui/FormHost.h"

#include "plausi/report/ui/frmFachabteilung.h"
#include "school/ui/frmSchuldaten.h"
#include "school/ui/frmVerz.h"
#include "shell/HiddenMainMenus.h"
#include "shell/MenuModel.h"
#include "shell/modMenue.h"
#include "shell/ui/frmAbbruch.h"
#include "shell/ui/frmHMenue.h"
#include "shell/ui/frmInfo.h"
#include "surveys/kld/ui/frmKLD323.h"
#include "surveys/scd011/ui/frmSCD011_1.h"
#include "surveys/scd011/ui/frmSCD011_3.h"

#include <memory>

namespace shell::ui {

namespace {

// The school data window reaches the main window's menus through its menu
// model.
class SchoolDataMenusOfMainWindow : public school::SchoolDataMenus {
public:
    explicit SchoolDataMenusOfMainWindow(MenuModel& menu) : m_menu(menu) {}
    void SetMenuVisible(const QString& item, bool visible) override { m_menu.SetVisible(item, visible); }
    void SetMenuEnabled(const QString& item, bool enabled) override { m_menu.SetEnabled(item, enabled); }

private:
    MenuModel& m_menu;
};

// What a survey window asks of the main window, from its rules.
surveys::common::SurveyShell SurveyShellOf(QWidget* main)
{
    surveys::common::SurveyShell shell;
    auto* window = qobject_cast<frmHMenue*>(main);
    if (!window)
        return shell;
    ShellContext* ctx = &window->context();
    shell.closeSurveyForm = [ctx] { modMenue::CloseSurveyForm(*ctx); };
    shell.printActiveForm = [window] { window->RunMenuCommand(QStringLiteral("mnuHauptBelegDrucken")); };
    shell.showForm = [ctx](const QString& form) { ctx->windows.ShowForm(form); };
    shell.showFormModal = [ctx](const QString& form) { ctx->windows.ShowFormModal(form); };
    shell.showOriginSchoolMenuItems = [ctx] { modMenue::ShowOriginSchoolMenuItems(*ctx); };
    shell.setMenuItemVisible = [ctx](const QString& item, bool visible) { ctx->menu.SetVisible(item, visible); };
    shell.setMenuItemCaption = [ctx](const QString& item, const QString& caption) {
        ctx->menu.SetCaption(item, caption);
    };
    return shell;
}

const FormRow kForms[] = {
    {u"frmAbbruch", FormPlacement::FramelessMdiChild,
     [](core::App& app, QWidget*) -> QWidget* { return new frmAbbruch(app); }},
    {u"frmFachabteilung", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* {
         std::function<void(bool)> hideMainMenus;
         if (auto* window = qobject_cast<frmHMenue*>(main)) {
             auto hidden = std::make_shared<HiddenMainMenus>();
             MenuModel* menu = &window->menu();
             hideMainMenus = [hidden, menu](bool hide) { hide ? hidden->hide(*menu) : hidden->restore(*menu); };
         }
         auto* form = new plausi::report::ui::frmFachabteilung(app, std::move(hideMainMenus));
         form->setAttribute(Qt::WA_DeleteOnClose);  // closing it unloads it
         return form;
     }},
    {u"frmInfo", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* { return new frmInfo(app, main); }},
    {u"frmKLD323", FormPlacement::MdiChild,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::kld::ui::frmKLD323(app, SurveyShellOf(main));
     }},
    {u"frmSCD011_1", FormPlacement::MdiChild,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::scd011::ui::frmSCD011_1(app, SurveyShellOf(main));
     }},
    {u"frmSCD011_3", FormPlacement::MdiChild,
     [](core::App& app, QWidget* main) -> QWidget* {
         return new surveys::scd011::ui::frmSCD011_3(app, SurveyShellOf(main));
     }},
    {u"frmSchuldaten", FormPlacement::MdiChild,
     [](core::App& app, QWidget* main) -> QWidget* {
         auto* window = qobject_cast<frmHMenue*>(main);
         if (!window)
             return new school::ui::frmSchuldaten(app, nullptr, nullptr);
         return new school::ui::frmSchuldaten(app, &window->context().evaluation,
                                              std::make_unique<SchoolDataMenusOfMainWindow>(window->menu()));
     }},
    {u"frmVerz", FormPlacement::Window,
     [](core::App& app, QWidget* main) -> QWidget* { return new school::ui::frmVerz(app, main); }},
};

}  // namespace

std::span<const FormRow> ShellForms()
{
    return kForms;
}

}  // namespace shell::ui

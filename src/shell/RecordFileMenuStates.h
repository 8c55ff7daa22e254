#pragma once

#include "transfer/RecordFileMenus.h"

namespace platform::ui {
class MenuModel;
}

namespace shell {

using platform::ui::MenuModel;

// The record writers' view of the main window's menus, answered from its
// menu model: a form is offered while its Belege item is visible and
// enabled, as the print preview reads it too.
class RecordFileMenuStates : public transfer::RecordFileMenus {
public:
    explicit RecordFileMenuStates(const MenuModel& menus) : m_menus(menus) {}

    bool IsFormOffered(const QString& menuItem) override;
    std::optional<bool> IsMinuteOptionTicked() override;

private:
    const MenuModel& m_menus;
};

}  // namespace shell

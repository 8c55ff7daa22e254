#pragma once

#include <QString>

#include <span>

namespace shell::ui {

class frmHMenue;

using MenuHandler = void (*)(frmHMenue& window);

// One row per menu item with a command: the item's name and its handler.
struct MenuCommand {
    const char16_t* item;
    MenuHandler handler;
};

// The commands of the main window's menu items. An item without a row has
// no command yet (its subsystem is still to be built): choosing it does
// nothing.
std::span<const MenuCommand> MenuCommands();

// The handler of an item; null when it has none.
MenuHandler FindMenuCommand(const QString& item);

}  // namespace shell::ui

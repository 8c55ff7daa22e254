#pragma once

#include "shell/MenuModel.h"

#include <span>

namespace shell {

// The menu bar of the main window frmHMenue: fifteen top-level menus, of
// which each menu level shows a few. Items keep the control names of the
// window design; separators that no rule switches have names of their own
// (prefix "sep").
std::span<const MenuNodeDef> MainMenuTree();

}  // namespace shell

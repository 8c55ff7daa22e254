#pragma once

#include "platform/ui/MenuModel.h"

// The main window's menus use the platform's menu model.
namespace shell {
using platform::ui::MenuModel;
using platform::ui::MenuNodeDef;
using platform::ui::MenuNodeKind;
}  // namespace shell

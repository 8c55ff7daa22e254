#pragma once

#include "platform/ui/qt/MenuBarBinding.h"

namespace shell::ui {
using platform::ui::MenuBarBinding;
}  // namespace shell::ui

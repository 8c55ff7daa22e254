#pragma once

#include <QtGlobal>

namespace evaluation::ui {

// The footers' blue: RGB 0, 0, 255 as the platform writes it.
inline constexpr quint32 kBlue = 0xFF0000;

}  // namespace evaluation::ui

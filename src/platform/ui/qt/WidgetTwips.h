#pragma once

#include <QRect>

class QWidget;

namespace platform::ui::qt {

// A rectangle given in twips (the windows' design unit) as pixels of the
// widget's screen: horizontal values by its horizontal resolution, vertical
// ones by its vertical one.
QRect twipsRect(const QWidget* widget, int left, int top, int width, int height);

}  // namespace platform::ui::qt

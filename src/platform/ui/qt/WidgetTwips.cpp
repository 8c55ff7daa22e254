/*
 * Scales a rectangle from twips to pixels; width and height are converted on their own, not as
 * differences of converted edges.
 */
#include "platform/ui/qt/WidgetTwips.h"

#include "platform/ui/Measures.h"

#include <QWidget>

namespace platform::ui::qt {

QRect twipsRect(const QWidget* widget, int left, int top, int width, int height)
{
    const double dx = widget->logicalDpiX();
    const double dy = widget->logicalDpiY();
    return {twipsToPixels(left, dx), twipsToPixels(top, dy), twipsToPixels(width, dx), twipsToPixels(height, dy)};
}

}  // namespace platform::ui::qt

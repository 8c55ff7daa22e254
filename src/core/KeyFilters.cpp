/*
 * Decides which key codes a numeric text box accepts: an accepted code comes back unchanged, any
 * other beeps and becomes 0.
 */
#include "core/KeyFilters.h"

#include "platform/ui/MessageService.h"

namespace core {

namespace {

bool isDigitOrEditKey(int key)
{
    // 8 is Backspace, 27 Escape.
    return (key >= '0' && key <= '9') || key == 8 || key == 27;
}

}  // namespace

int DigitsOnlyKeyFilter(platform::ui::MessageService& ui, int keyAscii)
{
    if (isDigitOrEditKey(keyAscii))
        return keyAscii;
    ui.beep();
    return 0;
}

int DecimalKeyFilter(platform::ui::MessageService& ui, int keyAscii)
{
    if (isDigitOrEditKey(keyAscii) || keyAscii == ',')
        return keyAscii;
    ui.beep();
    return 0;
}

}  // namespace core

#pragma once

namespace platform::ui {
class MessageService;
}

namespace core {

// Key-press filters of numeric text boxes: the handler assigns the result
// back to its key code; 0 cancels the key (after the system beep).
// Digits, Backspace and Escape pass; DecimalKeyFilter lets the comma pass too.
int DigitsOnlyKeyFilter(platform::ui::MessageService& ui, int keyAscii);
int DecimalKeyFilter(platform::ui::MessageService& ui, int keyAscii);

}  // namespace core

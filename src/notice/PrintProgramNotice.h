#pragma once

#include <QString>

namespace platform::ui {
class MessageService;
}

namespace notice {

// The text of the notice that printing moved into the main program.
QString PrintProgramNoticeText();

// Shows the notice and waits until the user closes it; the program then
// ends with the returned exit code.
int RunPrintProgramNotice(platform::ui::MessageService& ui);

}  // namespace notice

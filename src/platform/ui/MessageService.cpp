#include "platform/ui/MessageService.h"

namespace platform::ui {

QList<Answer> answersOf(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return {Answer::Ok};
    case Buttons::OkCancel: return {Answer::Ok, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::AbortRetryIgnore: return {Answer::Abort, Answer::Retry, Answer::Ignore};
    case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
    }
    return {Answer::Ok};
}

void MessageService::inform(const QString& text, const QString& title, Icon icon)
{
    show(Message{text, title, icon, Buttons::Ok, 0, {}});
}

bool MessageService::askYesNo(const QString& text, const QString& title, Icon icon, bool noIsDefault)
{
    return show(Message{text, title, icon, Buttons::YesNo, noIsDefault ? 1 : 0, {}}) == Answer::Yes;
}

}  // namespace platform::ui

#include "platform/ui/ScriptedMessageService.h"

namespace platform::ui {

Answer ScriptedMessageService::show(const Message& message)
{
    messages.append(message);
    if (!m_answers.empty()) {
        const Answer a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    const QList<Answer> answers = answersOf(message.buttons);
    const int index = (message.defaultButton >= 0 && message.defaultButton < answers.size())
                          ? message.defaultButton : 0;
    return answers.at(index);
}

std::optional<QString> ScriptedMessageService::askText(const InputRequest& request)
{
    inputRequests.append(request);
    if (m_texts.empty())
        return std::nullopt;
    const auto [answered, text] = m_texts.front();
    m_texts.pop_front();
    if (!answered)
        return std::nullopt;
    return text;
}

std::optional<QString> ScriptedMessageService::chooseFile(const FileDialogRequest& request)
{
    fileDialogs.append(request);
    if (m_files.empty())
        return std::nullopt;
    const auto [chosen, file] = m_files.front();
    m_files.pop_front();
    if (!chosen)
        return std::nullopt;
    return file;
}

void ScriptedMessageService::setStatusLine(const QString& text)
{
    statusLine = text;
    statusHistory.append(text);
}

}  // namespace platform::ui

/*
 * Stands in for the user: each dialog call is recorded first and then answered from the front of
 * its own queue. The queues are independent, so a queued file never answers a text question.
 */
#include "platform/ui/ScriptedMessageService.h"

namespace platform::ui {

namespace {

// The next queued choice of a dialog: no value when nothing is queued or the
// dialog was to be cancelled.
std::optional<QString> takeNext(std::deque<std::pair<bool, QString>>& queue)
{
    if (queue.empty())
        return std::nullopt;
    const auto [chosen, text] = queue.front();
    queue.pop_front();
    // A queued cancel uses up its entry, unlike an empty queue, though both give no value.
    if (!chosen)
        return std::nullopt;
    return text;
}

}  // namespace

Answer ScriptedMessageService::showBox(const Message& message)
{
    messages.append(message);
    // The queued answer is not compared with the box's buttons.
    if (!m_answers.empty()) {
        const Answer a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    const QList<Answer> answers = answersOf(message.buttons);
    // A default index outside the buttons falls back to the first one, so at() stays in range.
    const int index = (message.defaultButton >= 0 && message.defaultButton < answers.size())
                          ? message.defaultButton : 0;
    return answers.at(index);
}

std::optional<QString> ScriptedMessageService::chooseFile(const FileDialogRequest& request)
{
    fileDialogs.append(request);
    return takeNext(m_files);
}

std::optional<QString> ScriptedMessageService::chooseFolder(const QString& title, const QString& startFolder)
{
    folderDialogs.append(title);
    folderDialogStarts.append(startFolder);
    return takeNext(m_folders);
}

std::optional<QString> ScriptedMessageService::askText(const TextQuestion& question)
{
    textQuestions.append(question);
    return takeNext(m_texts);
}

void ScriptedMessageService::setStatusLine(const QString& text)
{
    statusLine = text;
    statusHistory.append(text);
}

}  // namespace platform::ui

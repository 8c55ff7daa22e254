#pragma once

#include "platform/ui/MessageService.h"

#include <QList>

#include <deque>
#include <functional>

namespace platform::ui {

// The message service of the tests: records everything the program showed
// and answers with what the test queued. A box without a queued answer gets
// its default button, a file dialog without a queued file is cancelled.
class ScriptedMessageService : public MessageService {
public:
    void queueAnswer(Answer answer) { m_answers.push_back(answer); }
    void queueFile(const QString& file) { m_files.push_back({true, file}); }
    void queueCancel() { m_files.push_back({false, {}}); }
    // The answer of the next folder dialog; without one it is cancelled.
    void queueFolder(const QString& folder) { m_folders.push_back({true, folder}); }
    void queueFolderCancel() { m_folders.push_back({false, {}}); }
    // The answer of the next text question; without one it is cancelled.
    void queueText(const QString& text) { m_texts.push_back({true, text}); }
    void queueTextCancel() { m_texts.push_back({false, {}}); }

    std::optional<QString> chooseFile(const FileDialogRequest& request) override;
    std::optional<QString> chooseFolder(const QString& title, const QString& startFolder = {}) override;
    std::optional<QString> askText(const TextQuestion& question) override;
    void setStatusLine(const QString& text) override;
    void processEvents() override
    {
        ++eventPumps;
        if (onEvents)
            onEvents();
    }
    void setBusyCursor(bool busy) override { busyCursor = busy; busyHistory.append(busy); }
    void beep() override { ++beeps; }
    void setScreenSaverActive(bool active) override { screenSaverActive = active; }

    // What was shown.
    QList<Message> messages;
    QList<FileDialogRequest> fileDialogs;
    QStringList folderDialogs;  // their titles
    QStringList folderDialogStarts;  // the folders they opened in
    QList<TextQuestion> textQuestions;
    QStringList statusHistory;
    QString statusLine;
    bool busyCursor = false;
    QList<bool> busyHistory;
    int eventPumps = 0;
    // What arrives while the program lets window events run (a click on the
    // abort window, say); nothing when not set.
    std::function<void()> onEvents;
    int beeps = 0;
    bool screenSaverActive = true;

    int pendingAnswers() const { return static_cast<int>(m_answers.size()); }
    const Message& lastMessage() const { return messages.last(); }

protected:
    // Records the box as shown, armed captions applied.
    Answer showBox(const Message& message) override;

private:
    std::deque<Answer> m_answers;
    std::deque<std::pair<bool, QString>> m_files;  // chosen?, file
    std::deque<std::pair<bool, QString>> m_texts;  // answered?, text
    std::deque<std::pair<bool, QString>> m_folders;  // chosen?, folder
};

}  // namespace platform::ui

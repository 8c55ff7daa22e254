#pragma once

#include "platform/ui/MessageService.h"
#include "platform/ui/ProgressPace.h"

#include <QPointer>
#include <QTimer>

class QStatusBar;
class QWidget;

namespace platform::ui {

// The text a message box shows: CR LF as it is, LF CR as LF, so that each
// breaks one line.
QString boxText(const QString& text);

// Message boxes, file dialogs, status line and cursor of the real programs.
class QtMessageService : public MessageService {
public:
    explicit QtMessageService(QString defaultTitle);

    // The main window gives its status bar and becomes the owner of boxes.
    void setStatusBar(QStatusBar* bar);
    void setParentWindow(QWidget* parent);
    const QString& defaultTitle() const { return m_defaultTitle; }

    std::optional<QString> chooseFile(const FileDialogRequest& request) override;
    std::optional<QString> chooseFolder(const QString& title, const QString& startFolder = {}) override;
    std::optional<QString> askText(const TextQuestion& question) override;
    void setStatusLine(const QString& text) override;
    void showProgress(const QString& text) override;
    // The clock the pace of progress reads; tests give one of their own, so
    // that what a run shows does not hang on how fast the machine is.
    void setProgressClock(ProgressPace::Clock clock);
    void processEvents() override;
    void setBusyCursor(bool busy) override;
    void beep() override;

protected:
    Answer showBox(const Message& message) override;

public:
    // "Name|pattern|..." pairs as a Qt name filter list.
    static QStringList qtFilters(const QString& filter);

private:
    QString m_defaultTitle;
    QPointer<QStatusBar> m_statusBar;
    QPointer<QWidget> m_parent;
    ProgressPace m_pace;
    QString m_pendingProgress;
    // Shows the latest progress once its time has come, when the events of
    // the window next run.
    QTimer m_progressDue;

    void showPendingProgress();
    void showOnStatusBar(const QString& text);
};

}  // namespace platform::ui

#pragma once

#include <QString>

namespace platform::ui {
class MessageService;
}

namespace core {

// Shows text in the main window's status line: "Bereit" for an empty text,
// the text followed by ", bitte warten..." while busy, else the text itself.
// A busy text is a run's progress: a window shows it at a rate a person
// reads (MessageService::showProgress), the others at once.
void SetStatusText(platform::ui::MessageService& ui, const QString& text, bool busy = false);

// The text SetStatusText shows.
QString StatusLineText(const QString& text, bool busy);

// Lets pending window events run, then shows the hourglass. The caller sets
// the pointer back with EndBusy when it is done; there is no nesting count.
void BeginBusy(platform::ui::MessageService& ui);
void EndBusy(platform::ui::MessageService& ui);

// BeginBusy for the life of a scope.
class BusyScope {
public:
    explicit BusyScope(platform::ui::MessageService& ui);
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    platform::ui::MessageService& m_ui;
};

}  // namespace core

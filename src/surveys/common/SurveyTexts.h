#pragma once

#include "platform/ui/MessageService.h"

#include <QString>

namespace core {
class App;
}

// The texts and messages every survey window shares: the record status,
// the filter-row label, the "Eingabefehler" messages of refused entries,
// the question before leaving with an unsaved row.
namespace surveys::common {

// "Satz <n> von <count>", or "0 von 0" for an empty list.
QString RecordStatusText(int row, int count);

// The filter-row label.
QString FilterLabelText(bool filterRowShown);

// The list form of an entry message: the first line, a line break,
// "Bitte wählen Sie den korrekten Schlüssel aus ", a line break and
// "der Auswahlbox." (error icon, title "Eingabefehler").
platform::ui::Message EntryListMessage(const QString& firstLine, const QString& lineBreak);

// An entry message of its own text (error icon, title "Eingabefehler").
platform::ui::Message EntryMessage(const QString& text);

// A failure of a window's own step (a copy, a store, a deletion): its text,
// its title and the error icon.
platform::ui::Message ErrorMessage(const QString& text, const QString& title);

// Leaving a window whose grid holds a new, unsaved row (Yes/No, question
// icon, title "Achtung!").
platform::ui::Message LeaveWithoutSavingQuestion();

// What a survey grid's validation does with a value it refuses: the message
// (unless the window is closing and suppresses its messages) and the mark
// that the last entry was refused, which stops the check commands.
class EntryRefusals {
public:
    explicit EntryRefusals(core::App& app) : m_app(app) {}

    // Set while the window closes: refusals show no message.
    bool SuppressEntryMessages = false;

    // Starts a validation: the refused mark is cleared.
    void begin();
    // Refuses: shows the message unless suppressed and sets the mark.
    // Returns false, the validation's answer.
    bool refuse(const platform::ui::Message& message);
    // Refuses with a message that shows even while messages are suppressed,
    // leaving the mark as it is (a duplicate key).
    bool refuseAlways(const platform::ui::Message& message);

    core::App& app() const { return m_app; }

private:
    core::App& m_app;
};

}  // namespace surveys::common

/*
 * Builds the texts and messages the survey windows share and carries out the refusal of an entry.
 * The refused mark lives in the app's forms, not in EntryRefusals, so objects on the same app
 * share it. A validation calls begin() first; otherwise the mark of an earlier refusal would still
 * stand after a good entry.
 */
#include "surveys/common/SurveyTexts.h"

#include "core/App.h"

namespace surveys::common {

using platform::ui::Message;

QString RecordStatusText(int row, int count)
{
    // An empty list ignores the row; row 3 of 12 gives "Satz 3 von 12".
    if (count <= 0)
        return QStringLiteral("0 von 0");
    return u"Satz " + QString::number(row) + u" von " + QString::number(count);
}

QString FilterLabelText(bool filterRowShown)
{
    return filterRowShown ? QStringLiteral("Filterleiste ein") : QStringLiteral("Filterleiste aus");
}

Message EntryListMessage(const QString& firstLine, const QString& lineBreak)
{
    return EntryMessage(firstLine + lineBreak + u"Bitte wählen Sie den korrekten Schlüssel aus " + lineBreak
                        + u"der Auswahlbox.");
}

Message EntryMessage(const QString& text)
{
    Message m;
    m.text = text;
    m.title = QStringLiteral("Eingabefehler");
    m.icon = platform::ui::Icon::Critical;
    return m;
}

Message ErrorMessage(const QString& text, const QString& title)
{
    Message m;
    m.text = text;
    m.title = title;
    m.icon = platform::ui::Icon::Critical;
    return m;
}

Message LeaveWithoutSavingQuestion()
{
    Message m;
    m.text = QStringLiteral("Wollen Sie den Beleg verlassen, ohne den Datensatz zu speichern");
    m.title = QStringLiteral("Achtung!");
    m.icon = platform::ui::Icon::Question;
    m.buttons = platform::ui::Buttons::YesNo;
    return m;
}

void EntryRefusals::begin()
{
    m_app.forms.GridInputRejected = false;
}

bool EntryRefusals::refuse(const Message& message)
{
    // Suppression drops just the message; the mark below is set either way, so callers still learn
    // of the refusal.
    if (!SuppressEntryMessages)
        m_app.ui.show(message);
    m_app.forms.GridInputRejected = true;
    return false;
}

bool EntryRefusals::refuseAlways(const Message& message)
{
    m_app.ui.show(message);
    return false;
}

}  // namespace surveys::common

/*
 * Builds the German messages, tooltips and labels of the filter row, the header sort and the row
 * status. The functions keep no state and show nothing themselves: they return a Message or
 * TipText for the caller to show. Filter errors run through filterErrorMessage, which hands what
 * it has no wording for to filterDatabaseErrorMessage.
 */
#include "platform/grid/GridTexts.h"

namespace platform::grid {

using platform::ui::Buttons;
using platform::ui::Icon;
using platform::ui::Message;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Number 3075 with the text "Syntax" gives the fixed first line and below it "3075 - Syntax".
Message numberAndText(int number, const QString& description)
{
    return Message{u"Fehler beim Setzen des Filters!" + kCrLf + QString::number(number) + u" - " + description,
                   QStringLiteral("Filterausdruck falsch"), Icon::Critical};
}

}  // namespace

Message filterDatabaseErrorMessage(const platform::Error& error, FilterErrorStyle style)
{
    if (style == FilterErrorStyle::HintForKnownErrors
        && (error.number == 3075 || error.number == 3464 || error.number == 3061))
        return Message{QStringLiteral("Ihre Filterangaben sind nicht korrekt, bitte beachten Sie die Beispiele im Tooltip."),
                       QStringLiteral("Hinweis"), Icon::Information};
    return numberAndText(error.number, error.description);
}

Message filterErrorMessage(const FilterError& error, FilterErrorStyle style)
{
    switch (error.kind) {
    case FilterErrorKind::WrongFindingsValue:
        return Message{QStringLiteral("Falsche Operation, bitte nur 'Fehler' oder 'Ohne Fehler' eingeben"),
                       QStringLiteral("Falsche Operation"), Icon::Critical};
    case FilterErrorKind::InvalidDate:
        return Message{QStringLiteral("Ungültige Datumsangabe!"), {}, Icon::Critical};
    // This kind has no wording of its own: it leaves the switch and is reported by number and text
    // like a refusal by the database, so the style counts here too.
    case FilterErrorKind::InvalidValue:
        break;
    }
    return filterDatabaseErrorMessage(platform::Error{error.number, error.description}, style);
}

Message notSortableMessage()
{
    return Message{QStringLiteral("Nach dieser Spalte kann nicht sortiert werden"), QStringLiteral("Bitte beachten"),
                   Icon::Information};
}

Message cancelFilterEditQuestion()
{
    return Message{QStringLiteral("Filterbearbeitung wirklich abbrechen?"), {}, Icon::Question, Buttons::YesNo, 1};
}

TipText filterCellTip(FilterTip variant)
{
    // Plain text with tabs and CR LF; a caller that shows it as rich text has to convert both.
    QString text = u"Klicken Sie hier um einen Filter zu setzen." + kCrLf + kCrLf + u"Beispiel:" + kCrLf
                   + u"a*\t\t (alle Einträge, die mit 'a' beginnen)" + kCrLf
                   + u"> 100\t\t (alle Einträge, mit dem Wert größer 100)" + kCrLf
                   + u"NOT LIKE a*\t (alle Einträge, die nicht mit 'a' beginnen)";
    if (variant == FilterTip::Examples)
        return {QStringLiteral("Auto-Filter"), text};
    // Ends the last example line; the next line break makes either the empty line before the note
    // or the one after the checkbox line.
    text += kCrLf;
    if (variant == FilterTip::ExamplesCheckboxesAndNote)
        text += u"ja bzw. nein\t für Checkboxen" + kCrLf;
    text += kCrLf + u"Bitte beachten Sie: Mehrere Filterangaben bzw. Kombinationen in einer Spalte sind nicht möglich!";
    return {QStringLiteral("Auto-Filter"), text};
}

TipText findingsFilterTip()
{
    return {QStringLiteral("Auto-Filter"),
            u"Klicken Sie hier um einen Filter zu setzen." + kCrLf + kCrLf
                + u"Wenn Sie nur fehlerhafte Sätze anzeigen wollen, geben Sie bitte 'Fehler' ein," + kCrLf
                + u"wenn Sie alle fehlerfreien Sätze anzeigen wollen, geben Sie bitte 'Ohne Fehler' ein."};
}

QString filterBarLabel(bool shown)
{
    return shown ? QStringLiteral("Filterleiste ein") : QStringLiteral("Filterleiste aus");
}

QString rowStatusText(int row, int count)
{
    // An empty grid ignores the row passed in, so a row number left over from before does not
    // show.
    if (count == 0)
        return QStringLiteral("0 von 0");
    return u"Satz " + QString::number(row) + u" von " + QString::number(count);
}

}  // namespace platform::grid

/*
 * Decides which buttons a message box has and what they say, then hands the box to the virtual
 * showBox. The convenience forms build a Message and go through show() like any other caller, so
 * they too use up an armed relabelling. The order answersOf gives is shared ground: default button
 * indexes and custom captions both count along it.
 */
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
    // Reached only by a value outside the enumerators; the list is thus never empty, and index 0
    // is valid for every box.
    return {Answer::Ok};
}

QString standardCaptionOf(Answer answer)
{
    // Cancel and Abort differ only in the ampersand, so a relabel row for "Abbrechen" matches
    // Cancel but not Abort.
    switch (answer) {
    case Answer::Ok: return QStringLiteral("OK");
    case Answer::Cancel: return QStringLiteral("Abbrechen");
    case Answer::Yes: return QStringLiteral("&Ja");
    case Answer::No: return QStringLiteral("&Nein");
    case Answer::Abort: return QStringLiteral("&Abbrechen");
    case Answer::Retry: return QStringLiteral("&Wiederholen");
    case Answer::Ignore: return QStringLiteral("&Ignorieren");
    }
    return {};
}

const QList<CaptionRelabel>& captionRelabels()
{
    static const QList<CaptionRelabel> table = {
        {QStringLiteral("Hinweis"), QStringLiteral("OK"), QStringLiteral("Weiter")},
        {QStringLiteral("Hinweis"), QStringLiteral("&Nein"), QStringLiteral("nee du")},
        {QStringLiteral("Hinweis"), QStringLiteral("Abbrechen"), QStringLiteral("vielleicht")},
        {QStringLiteral("Hilfen zu KVQPC"), QStringLiteral("&Ja"), QStringLiteral("Eintrag.-hilfen")},
        {QStringLiteral("Hilfen zu KVQPC"), QStringLiteral("&Nein"), QStringLiteral("Schlüsseltab.")},
        {QStringLiteral("Fehlende Angaben im Schuldatenbildschirm"), QStringLiteral("&Ja"), QStringLiteral("Fortfahren")},
        {QStringLiteral("Fehlende Angaben im Schuldatenbildschirm"), QStringLiteral("&Nein"), QStringLiteral("Schuldaten")},
    };
    return table;
}

Message RelabelMessageBoxButtons(const Message& message)
{
    Message out = message;
    QStringList captions;
    for (const Answer answer : answersOf(message.buttons)) {
        QString caption;
        for (const CaptionRelabel& row : captionRelabels())
            if (row.title == message.title && row.standardCaption == standardCaptionOf(answer))
                caption = row.newCaption;
        // An answer without a row appends an empty caption to hold its place: "Hinweis" with
        // YesNoCancel gives "", "nee du", "vielleicht".
        captions.append(caption);
    }
    while (!captions.isEmpty() && captions.last().isEmpty())
        captions.removeLast();
    // With no matching row, captions the caller set itself survive; with one, the whole list is
    // replaced.
    if (!captions.isEmpty())
        out.customCaptions = captions;
    return out;
}

Answer MessageService::show(const Message& message)
{
    if (!m_captionsArmed)
        return showBox(message);
    // Disarmed before the box opens, so a box shown while this one waits does not take the
    // captions too.
    m_captionsArmed = false;
    return showBox(RelabelMessageBoxButtons(message));
}

void MessageService::inform(const QString& text, const QString& title, Icon icon)
{
    show(Message{text, title, icon, Buttons::Ok, 0, {}});
}

bool MessageService::askYesNo(const QString& text, const QString& title, Icon icon, bool noIsDefault)
{
    // Index 1 is No in the order of answersOf(YesNo).
    return show(Message{text, title, icon, Buttons::YesNo, noIsDefault ? 1 : 0, {}}) == Answer::Yes;
}

}  // namespace platform::ui

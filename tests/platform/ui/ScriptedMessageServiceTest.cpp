/*
 * Drives the scripted message service as a program would and checks both what it gives back and
 * what it writes down. A test queues answers, files or texts, then calls the dialog methods, which
 * use up the queue in order and fall back to the default button or a cancelled dialog when it is
 * empty. The recorded requests are then read from the service's lists. The later tests cover
 * button captions, which arming can change for the next box only, and the German standard
 * captions.
 */
#include "platform/ui/ScriptedMessageService.h"

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

TEST(ScriptedMessageServiceTest, RecordsMessagesAndGivesQueuedAnswersThenDefaults)
{
    ScriptedMessageService ui;
    ui.queueAnswer(Answer::No);

    // The queued No comes back as false and is used up here, so the calls below get their default
    // answers.
    EXPECT_FALSE(ui.askYesNo(QStringLiteral("Reparieren?"), QStringLiteral("Achtung"), Icon::Warning));
    // Nothing queued: the default button answers (here the second, No).
    EXPECT_FALSE(ui.askYesNo(QStringLiteral("Weiter?"), {}, Icon::Question, true));
    // The default button is a zero-based index: 2 in Abort, Retry, Ignore gives Ignore.
    EXPECT_EQ(ui.show({QStringLiteral("x"), {}, Icon::None, Buttons::AbortRetryIgnore, 2, {}}), Answer::Ignore);
    ui.inform(QStringLiteral("Hinweis"));

    ASSERT_EQ(ui.messages.size(), 4);
    EXPECT_EQ(ui.messages.at(0).text, QStringLiteral("Reparieren?"));
    EXPECT_EQ(ui.messages.at(0).title, QStringLiteral("Achtung"));
    EXPECT_EQ(ui.messages.at(0).icon, Icon::Warning);
    EXPECT_EQ(ui.messages.at(0).buttons, Buttons::YesNo);
    EXPECT_EQ(ui.lastMessage().buttons, Buttons::Ok);
    EXPECT_EQ(ui.pendingAnswers(), 0);
}

TEST(ScriptedMessageServiceTest, FileDialogsAreCancelledUnlessAFileIsQueued)
{
    ScriptedMessageService ui;
    FileDialogRequest request;
    request.title = QStringLiteral("SIM.TXT auswählen");
    EXPECT_FALSE(ui.chooseFile(request).has_value());
    ui.queueFile(QStringLiteral("/daten/SIM.TXT"));
    EXPECT_EQ(ui.chooseFile(request), std::optional<QString>(QStringLiteral("/daten/SIM.TXT")));
    // The cancelled request is recorded too, which puts the answered one at index 1.
    ASSERT_EQ(ui.fileDialogs.size(), 2);
    EXPECT_EQ(ui.fileDialogs.at(1).title, QStringLiteral("SIM.TXT auswählen"));
}

TEST(ScriptedMessageServiceTest, TextQuestionsGiveQueuedAnswersAndAreCancelledWithoutOne)
{
    ScriptedMessageService ui;
    const TextQuestion question{QStringLiteral("Bitte geben Sie das Merkmal ein."), QStringLiteral("Merkmal"), {}};
    // The blanks must come back as queued: the service does not trim the text.
    ui.queueText(QStringLiteral(" c "));
    // A queued cancel takes a place in the queue, so it ends the second question; the third is
    // cancelled because the queue is empty.
    ui.queueTextCancel();
    EXPECT_EQ(ui.askText(question), std::optional<QString>(QStringLiteral(" c ")));
    EXPECT_FALSE(ui.askText(question).has_value());
    EXPECT_FALSE(ui.askText(question).has_value());  // nothing queued
    ASSERT_EQ(ui.textQuestions.size(), 3);
    EXPECT_EQ(ui.textQuestions.at(0).title, QStringLiteral("Merkmal"));
    EXPECT_EQ(ui.textQuestions.at(0).prompt, QStringLiteral("Bitte geben Sie das Merkmal ein."));
}

TEST(ScriptedMessageServiceTest, ButtonsGiveTheirAnswersInOrder)
{
    // The order matters because a message names its default button by its index.
    EXPECT_EQ(answersOf(Buttons::YesNoCancel), (QList<Answer>{Answer::Yes, Answer::No, Answer::Cancel}));
    EXPECT_EQ(answersOf(Buttons::OkCancel), (QList<Answer>{Answer::Ok, Answer::Cancel}));
    EXPECT_EQ(answersOf(Buttons::AbortRetryIgnore), (QList<Answer>{Answer::Abort, Answer::Retry, Answer::Ignore}));
}

}  // namespace

namespace {

// "&Ja" is the first button, "&Nein" the second, "Abbrechen" the third of a
// Yes/No/Cancel box; each row of the table is the captions a box shows.
TEST(ButtonCaptionsTest, AnArmedBoxTakesTheCaptionsOfItsTitleOnce)
{
    struct Case {
        const char* title;
        Buttons buttons;
        QStringList captions;  // after arming; empty: the standard captions
    };
    const Case cases[] = {
        {"Hilfen zu KVQPC", Buttons::YesNoCancel, {QStringLiteral("Eintrag.-hilfen"), QStringLiteral("Schlüsseltab.")}},
        {"Fehlende Angaben im Schuldatenbildschirm", Buttons::YesNo,
         {QStringLiteral("Fortfahren"), QStringLiteral("Schuldaten")}},
        {"Hinweis", Buttons::YesNoCancel, {QString(), QStringLiteral("nee du"), QStringLiteral("vielleicht")}},
        {"Hinweis", Buttons::OkCancel, {QStringLiteral("Weiter"), QStringLiteral("vielleicht")}},
        {"hinweis", Buttons::Ok, {}},  // titles are compared exactly
        {"Achtung", Buttons::YesNo, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ScriptedMessageService ui;
        // The OkCancel and Ok boxes below have no No button and still return it: a queued answer
        // is not matched against the buttons of the box.
        ui.queueAnswer(Answer::No);
        ui.armButtonCaptions();
        const Message box{QStringLiteral("?"), QString::fromUtf8(c.title), Icon::Question, c.buttons, 0, {}};
        // A relabelled button keeps its answer.
        EXPECT_EQ(ui.show(box), Answer::No);
        EXPECT_EQ(ui.lastMessage().customCaptions, c.captions);
        // The arming is spent, whatever the title was.
        ui.show(box);
        EXPECT_TRUE(ui.lastMessage().customCaptions.isEmpty());
    }

    // A box of another title in between ends the arming.
    ScriptedMessageService ui;
    ui.armButtonCaptions();
    // This title brings no captions, yet showing it spends the arming, so the next box stays plain
    // although its title has captions.
    ui.inform(QStringLiteral("Bitte warten"), QStringLiteral("Achtung"));
    ui.show({QStringLiteral("?"), QStringLiteral("Hilfen zu KVQPC"), Icon::Question, Buttons::YesNoCancel, 0, {}});
    EXPECT_TRUE(ui.lastMessage().customCaptions.isEmpty());
}

TEST(ButtonCaptionsTest, StandardCaptionsAreThoseOfAGermanDesktop)
{
    // In Qt the ampersand marks the shortcut letter, here J and N; the other two captions carry
    // none.
    EXPECT_EQ(standardCaptionOf(Answer::Yes), QStringLiteral("&Ja"));
    EXPECT_EQ(standardCaptionOf(Answer::No), QStringLiteral("&Nein"));
    EXPECT_EQ(standardCaptionOf(Answer::Ok), QStringLiteral("OK"));
    EXPECT_EQ(standardCaptionOf(Answer::Cancel), QStringLiteral("Abbrechen"));
}

}  // namespace

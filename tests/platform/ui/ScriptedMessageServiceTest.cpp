#include "platform/ui/ScriptedMessageService.h"

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

TEST(ScriptedMessageServiceTest, RecordsMessagesAndGivesQueuedAnswersThenDefaults)
{
    ScriptedMessageService ui;
    ui.queueAnswer(Answer::No);

    EXPECT_FALSE(ui.askYesNo(QStringLiteral("Reparieren?"), QStringLiteral("Achtung"), Icon::Warning));
    // Nothing queued: the default button answers (here the second, No).
    EXPECT_FALSE(ui.askYesNo(QStringLiteral("Weiter?"), {}, Icon::Question, true));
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
    ASSERT_EQ(ui.fileDialogs.size(), 2);
    EXPECT_EQ(ui.fileDialogs.at(1).title, QStringLiteral("SIM.TXT auswählen"));
}

TEST(ScriptedMessageServiceTest, TextQuestionsGiveQueuedAnswersAndAreCancelledWithoutOne)
{
    ScriptedMessageService ui;
    const TextQuestion question{QStringLiteral("Bitte geben Sie das Merkmal ein."), QStringLiteral("Merkmal"), {}};
    ui.queueText(QStringLiteral(" c "));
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
    EXPECT_EQ(answersOf(Buttons::YesNoCancel), (QList<Answer>{Answer::Yes, Answer::No, Answer::Cancel}));
    EXPECT_EQ(answersOf(Buttons::OkCancel), (QList<Answer>{Answer::Ok, Answer::Cancel}));
    EXPECT_EQ(answersOf(Buttons::AbortRetryIgnore), (QList<Answer>{Answer::Abort, Answer::Retry, Answer::Ignore}));
}

}  // namespace

/*
 * Checks two small windows that report to the rest of the program through flags on the App object.
 * frmAbbruch asks whether to stop a running check and sets or resets UserCancelled by the answer.
 * frmWeiter sets ContinueRequested when its button is pressed, which ends the wait in
 * WaitForContinue. Answers are queued before the click, because the question is asked and answered
 * inside it.
 */
#include "shell/ui/frmAbbruch.h"
#include "shell/ui/frmWeiter.h"

#include "core/App.h"
#include "core/ui/WindowHelpers.h"
#include "support/QtPrinters.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::ui::Answer;
using shell::ui::frmAbbruch;
using shell::ui::frmWeiter;

namespace {

TEST(frmAbbruchTest, TheButtonAsksAndNoKeepsTheCheckRunning)
{
    testing_support::TestApp t;
    frmAbbruch w(t.app);
    EXPECT_EQ(w.button()->text(), u"Prüfung &abbrechen"_s);
    EXPECT_TRUE(w.button()->font().bold());
    EXPECT_EQ(w.windowTitle(), u"Prüfung läuft..."_s);

    // One answer for each click. The second click only asks again if the first No enabled the
    // button again, because a disabled button ignores click().
    t.ui.queueAnswer(Answer::No);
    t.ui.queueAnswer(Answer::No);
    w.button()->click();
    w.button()->click();
    EXPECT_FALSE(t.app.UserCancelled);
    EXPECT_TRUE(w.button()->isEnabled());
    // Ends the test on a wrong count, so that first() is not called on an empty list.
    ASSERT_EQ(t.ui.messages.size(), 2);
    const platform::ui::Message& m = t.ui.messages.first();
    EXPECT_EQ(m.text, u"Die Prüfung wirklich abbrechen?"_s);
    EXPECT_EQ(m.title, u"Abbrechen"_s);
    EXPECT_EQ(m.icon, platform::ui::Icon::Question);
    EXPECT_EQ(m.buttons, platform::ui::Buttons::YesNo);
    EXPECT_EQ(m.defaultButton, 1);  // No
    EXPECT_EQ(t.ui.eventPumps, 2);  // the check may go on at once
}

TEST(frmAbbruchTest, YesCancelsAndTheButtonStaysDisabled)
{
    testing_support::TestApp t;
    frmAbbruch w(t.app);
    t.ui.queueAnswer(Answer::Yes);
    w.button()->click();
    EXPECT_TRUE(t.app.UserCancelled);
    EXPECT_FALSE(w.button()->isEnabled());
}

// The message service of a test that also looks at the window while a
// question is open.
class ObservingMessages : public platform::ui::ScriptedMessageService {
public:
    // Runs before the answer is returned, while the click is still being handled; left empty, it
    // is skipped.
    std::function<void()> whileShown;

protected:
    Answer showBox(const platform::ui::Message& message) override
    {
        if (whileShown)
            whileShown();
        return ScriptedMessageService::showBox(message);
    }
};

TEST(frmAbbruchTest, TheButtonCannotBePressedAgainWhileTheQuestionIsOpen)
{
    ObservingMessages ui;
    core::App app(ui);
    frmAbbruch w(app);
    // Starts as true, so the test also fails if the question is never shown.
    bool enabledDuringQuestion = true;
    ui.whileShown = [&] { enabledDuringQuestion = w.button()->isEnabled(); };
    app.UserCancelled = true;  // a No resets an earlier answer
    w.button()->click();       // no queued answer: the default, No
    EXPECT_FALSE(enabledDuringQuestion);
    EXPECT_FALSE(app.UserCancelled);
    EXPECT_TRUE(w.button()->isEnabled());
}

TEST(frmAbbruchTest, ItStandsInTheMiddleOfTheMainWindow)
{
    testing_support::TestApp t;
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(1000, 700);
    main.show();
    auto* w = new frmAbbruch(t.app);
    // The area takes over the sub-window and with it w, so nothing is deleted here. Without a
    // frame the sub-window can have exactly the size of w.
    QMdiSubWindow* sub = area->addSubWindow(w, Qt::FramelessWindowHint);
    sub->resize(w->size());
    sub->show();
    // The test sets no position itself. QRect centres are whole numbers, a width of 1000 from 0
    // giving 499, so rounding alone can shift them slightly.
    const QPoint centre = sub->geometry().center();
    const QPoint areaCentre = QRect(QPoint(0, 0), area->viewport()->size()).center();
    EXPECT_LE(std::abs(centre.x() - areaCentre.x()), 2);
    EXPECT_LE(std::abs(centre.y() - areaCentre.y()), 2);
}

TEST(frmWeiterTest, AClickOrEnterRequestsToContinue)
{
    testing_support::TestApp t;
    frmWeiter w(t.app);
    EXPECT_EQ(w.button()->text(), u"&Für weiter, bitte auf diese Schaltfäche drücken"_s);
    EXPECT_TRUE(w.windowTitle().isEmpty());
    w.button()->click();
    EXPECT_TRUE(t.app.ContinueRequested);

    // Reset before each key, or the flag left by the press before would hide what this one does.
    t.app.ContinueRequested = false;
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w.button(), &enter);
    EXPECT_TRUE(t.app.ContinueRequested);

    t.app.ContinueRequested = false;
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, u"a"_s);
    QApplication::sendEvent(w.button(), &other);
    EXPECT_FALSE(t.app.ContinueRequested);
}

TEST(frmWeiterTest, TheUserCannotCloseIt)
{
    testing_support::TestApp t;
    frmWeiter w(t.app);
    w.show();
    // close() returns false when the window ignores the close event.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
}

TEST(frmWeiterTest, TheCallerWaitsUntilTheButtonIsPressed)
{
    testing_support::TestApp t;
    QMainWindow owner;
    owner.show();
    t.app.ContinueRequested = true;  // left over: cleared before the wait
    bool shownWhileWaiting = false;
    QWidget* ownerSeen = nullptr;
    // Pressed once the wait has begun.
    QTimer::singleShot(0, [&] {
        // The timer fires only once WaitForContinue handles events. The window is made inside that
        // call, so it has to be found by name.
        auto* w = qobject_cast<frmWeiter*>(core::ui::FindForm(u"frmWeiter"_s));
        ASSERT_NE(w, nullptr);
        // Read before the click sets the flag again: false at this point shows that the left-over
        // true was cleared.
        shownWhileWaiting = w->isVisible() && !t.app.ContinueRequested;
        ownerSeen = w->parentWidget();
        w->button()->click();
    });
    frmWeiter::WaitForContinue(t.app, &owner);
    EXPECT_TRUE(t.app.ContinueRequested);
    EXPECT_TRUE(shownWhileWaiting);
    EXPECT_EQ(ownerSeen, &owner);
    // The window refuses a user's close, yet it is gone once the wait returns.
    EXPECT_FALSE(core::ui::IsFormLoaded(u"frmWeiter"_s));
}

}  // namespace

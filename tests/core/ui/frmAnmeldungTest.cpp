/*
 * Drives the login window as a user would, with synthetic key events and button clicks, and checks
 * both the window's own result and what it leaves in the application state. The fixture installs a
 * program locally for each test, so a login has a school directory to look numbers up in. Two
 * tests show the window without blocking and act on it directly. The third goes through ShowModal,
 * which does not return until the window closes, so its input has to be queued beforehand.
 */
#include "core/ui/frmAnmeldung.h"

#include "core/App.h"
#include "core/ui/WindowHelpers.h"
#include "support/SetupFixtures.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using core::ui::frmAnmeldung;
using testing_support::TestApp;

namespace {

// The key code stays 0 because a line edit inserts the event's text; keys that matter by their
// code, such as Return, go through press instead.
void type(QWidget* to, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(to, &release);
    }
}

void press(QWidget* to, int key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(to, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(to, &up);
}

class frmAnmeldungTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_support::installLocally(t, t.path(QStringLiteral("prog")));
        // Replaces the end of the process with a counter, so that a request to quit cannot stop
        // the test program itself.
        t.app.endProcess = [this](int) { ++exits; };
    }
    TestApp t;
    int exits = 0;
};

TEST_F(frmAnmeldungTest, ASchoolNumberTypedAndConfirmedLogsIn)
{
    frmAnmeldung window(t.app);
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Anmeldung Ferlunko"));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(core::ui::IsFormLoaded(QStringLiteral("frmAnmeldung")));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Schulnummer"));
    EXPECT_FALSE(window.findChild<QLineEdit*>(QStringLiteral("Text3"))->isVisible());

    // A number the school directory does not know: the window stays.
    window.Text2()->setFocus();
    type(window.Text2(), QStringLiteral("999999"));
    window.roCommand1()->click();
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Ihre Schulnummer ist nicht gültig!"));

    window.Text2()->clear();
    type(window.Text2(), QStringLiteral("100001"));
    EXPECT_EQ(window.Text2()->text(), QStringLiteral("100001"));
    press(window.Text2(), Qt::Key_Return);  // OK is the default button
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.lastResult(), core::LoginResult::LoggedIn);
    EXPECT_TRUE(t.app.setup.LoginSucceeded);
    EXPECT_EQ(t.app.setup.LoginSchoolNumber, QStringLiteral("100001"));
    // Still the one message from the refused number: a successful login shows none.
    EXPECT_EQ(t.ui.messages.size(), 1);
}

TEST_F(frmAnmeldungTest, AbbrechenAndEscapeCancel)
{
    for (const bool byEscape : {false, true}) {
        // Both passes share t.app, so without this reset the first cancel would already satisfy
        // the check in the second.
        t.app.UserCancelled = false;
        frmAnmeldung window(t.app);
        window.show();
        if (byEscape)
            press(&window, Qt::Key_Escape);
        else
            window.roCommand2()->click();
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), QDialog::Rejected);
        EXPECT_TRUE(t.app.UserCancelled);
        EXPECT_FALSE(t.app.setup.LoginSucceeded);
    }
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(frmAnmeldungTest, ShownModallyItReportsTheLogin)
{
    // Has to be queued before ShowModal is called: the timer fires only once the dialog's own
    // event loop runs, and by then the window is the active modal widget.
    QTimer::singleShot(0, [] {
        auto* window = qobject_cast<frmAnmeldung*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        window->Text2()->setText(QStringLiteral("100005"));
        window->roCommand1()->click();
    });
    EXPECT_TRUE(frmAnmeldung::ShowModal(t.app));
    EXPECT_EQ(t.app.school.CurrentSchoolNumber, QStringLiteral("100005"));
}

}  // namespace

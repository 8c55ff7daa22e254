/*
 * Checks two modal lists shown before survey data is delivered: the one for hard errors and the
 * one for outstanding forms. The hard error list reports through two flags of the application
 * object: building it clears both, a double click on its heading arms the emergency exit, and OK
 * sets the cancel flag unless the exit was armed first. The forms list collapses empty lines and
 * moves its button and lower edge up by the same amount. One extra case saves a picture when an
 * environment variable names a folder.
 */
#include "errors/ui/ExportGateLists.h"

#include "core/App.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using errors::ui::frmHarteFehler;
using errors::ui::frmUBelege;
using namespace Qt::StringLiterals;

namespace {

// The event goes straight to the widget at its centre. sendEvent is synchronous, so the handler
// has finished when this returns and the caller can check the flags at once.
void doubleClick(QWidget* w)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent event(QEvent::MouseButtonDblClick, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

TEST(frmHarteFehlerTest, OkWithoutTheHiddenDoubleClickCancelsTheDelivery)
{
    testing_support::TestApp t;
    // Both flags start as true, so the checks after construction can only pass if the constructor
    // itself resets them.
    t.app.UserCancelled = true;
    t.app.EmergencyExitArmed = true;
    frmHarteFehler w(t.app, u"Es sind noch 3 harte Fehler vorhanden:\r\nKLD323 - Klassendaten: 2\r\nLID123 - Lehrerdaten: 1"_s);
    // Opening disarms and forgets an earlier cancel.
    EXPECT_FALSE(t.app.UserCancelled);
    EXPECT_FALSE(t.app.EmergencyExitArmed);
    EXPECT_EQ(w.windowTitle(), u"Daten bereitstellen"_s);
    EXPECT_EQ(w.Achtung()->text(), u"A C H T U N G  !!!"_s);
    EXPECT_EQ(w.Hinweis()->text(),
              u"Die Daten können nicht zum Versand bereitgestellt werden, weil Sie bestimmte Fehler noch nicht "
              u"bereinigt haben.\r\n\r\nBitte schauen Sie in Ihrer PL-Liste nach,ob noch Fehler mit dem Merkmal 'H' "
              u"(sog. 'Harte Fehler') vorhanden sind und korrigieren Sie diese unbedingt !!!"_s);
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));

    // exec() blocks in its own event loop, so the click has to be queued beforehand; the zero
    // timer fires once that loop runs. Without it the test would never return.
    QTimer::singleShot(0, w.Command1(), &QPushButton::click);
    w.exec();
    EXPECT_TRUE(t.app.UserCancelled);
    EXPECT_FALSE(t.app.EmergencyExitArmed);
}

TEST(frmHarteFehlerTest, TheDoubleClickArmsTheExitAndOnlyOkLeaves)
{
    testing_support::TestApp t;
    frmHarteFehler w(t.app, u"Es sind noch 3 harte Fehler vorhanden:\r\nKLD323 - Klassendaten: 2\r\nLID123 - Lehrerdaten: 1"_s);
    w.show();
    const QString before = w.Achtung()->text();
    doubleClick(w.Achtung());
    doubleClick(w.Achtung());  // a second one changes nothing
    EXPECT_TRUE(t.app.EmergencyExitArmed);
    EXPECT_EQ(w.Achtung()->text(), before);

    // Neither the window system's close nor Escape leaves the list.
    w.close();
    EXPECT_TRUE(w.isVisible());
    // Escape reaches a dialog as reject(), so the direct call stands for the key.
    w.reject();
    EXPECT_TRUE(w.isVisible());

    w.Command1()->click();
    EXPECT_FALSE(w.isVisible());
    // The same click on OK sets this flag in the test above; here the armed exit keeps it false.
    EXPECT_FALSE(t.app.UserCancelled);
    EXPECT_TRUE(t.app.EmergencyExitArmed);
}

TEST(frmUBelegeTest, ShowsOneLineEachAndShrinksByTheEmptyOnes)
{
    struct Case {
        const char* name;
        QStringList texts;
        QStringList shown;  // captions of lines 0 to 10
    };
    // Twelve entries, of which the window shows indexes 0 to 10; mid(0, 11) drops the last one for
    // the expected captions. Index 0 stays empty in both cases.
    QStringList three(12);
    three[1] = u"KLD323 - Klassendaten"_s;
    three[2] = u"SCD011 - Religionszugehörigkeiten"_s;
    three[3] = u"LID123 - Lehrerdaten"_s;
    QStringList repeat(12);
    repeat[1] = u"Bitte neue Gesamtprüfung machen."_s;
    const Case cases[] = {
        {"three forms", three, three.mid(0, 11)},
        {"the request for a new total check", repeat, repeat.mid(0, 11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmUBelege w(c.texts);
        // Height and button position are read before show() because the comparison below needs the
        // size before the empty lines are taken out.
        const int fullHeight = w.height();
        const int okTop = w.roCommand1()->y();
        w.show();
        int empty = 0;
        for (int i = 0; i < 11; ++i) {
            EXPECT_EQ(w.Label1(i)->text(), c.shown.at(i)) << i;
            if (c.shown.at(i).isEmpty()) {
                ++empty;
                EXPECT_EQ(w.Label1(i)->height(), 0) << i;
            } else {
                EXPECT_TRUE(w.Label1(i)->isVisible()) << i;
                EXPECT_GT(w.Label1(i)->height(), 0) << i;
            }
        }
        const int step = fullHeight - w.height();
        EXPECT_EQ(step, okTop - w.roCommand1()->y());
        // The loss of height is shared equally by the empty lines, so it must divide by their
        // number: 8 for three forms, 10 for the single request. Neither case gives zero here.
        EXPECT_EQ(step % empty, 0);
        EXPECT_EQ(empty, 11 - (c.name == std::string("three forms") ? 3 : 1));
        w.roCommand1()->click();
        EXPECT_FALSE(w.isVisible());
    }
}

// The picture of docs/, taken on demand: KVQ_SCREENSHOT_DIR=docs under Xvfb.
TEST(frmHarteFehlerTest, PictureForTheDocumentation)
{
    const QString folder = qEnvironmentVariable("KVQ_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "KVQ_SCREENSHOT_DIR is not set";
    testing_support::TestApp t;
    frmHarteFehler w(t.app, u"Es sind noch 3 harte Fehler vorhanden:\r\nKLD323 - Klassendaten: 2\r\nLID123 - Lehrerdaten: 1"_s);
    w.show();
    // Pending layout and paint events have to run before the window is grabbed.
    QApplication::processEvents();
    ASSERT_TRUE(w.grab().save(folder + u"/frmHarteFehler.png"_s));
}

}  // namespace

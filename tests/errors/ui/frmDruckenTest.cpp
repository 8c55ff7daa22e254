/*
 * Drives the print preview window with a small sample report instead of a real list. The fixture
 * sets a print request, builds the window with its own printout tables, loads and shows it, and
 * then finds the inner widgets by object name. Page changes from the toolbar, the page box and the
 * preview's own keys have to end in the same state, which one helper compares in three places. The
 * remaining cases cover refused entries, closing, and tearing the window down with an entry
 * pending.
 */
#include "errors/ui/frmDrucken.h"

#include "core/App.h"
#include "core/ui/WindowHelpers.h"
#include "errors/PrintDispatch.h"
#include "errors/PrintPreview.h"
#include "platform/report/Document.h"
#include "platform/report/qt/PreviewWidget.h"
#include "support/FakePrintEnvironment.h"
#include "support/SampleReport.h"
#include "support/TestApp.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

#include <gtest/gtest.h>

using errors::PrintContext;
using errors::ui::frmDrucken;
using platform::report::qt::PreviewWidget;

namespace {

// The empty return value is a successful status, so the build goes on after the body has written
// into the context's document.
platform::Status sampleBody(PrintContext& c)
{
    testing_support::SampleBody(c.doc);
    return {};
}

void samplePageStart(PrintContext& c)
{
    testing_support::SamplePageStart(c.doc);
}

// Code 64 leads to the sample body, and the fixture requests that same code. The second table of
// kTables stays empty because no test here asks for anything but a list.
constexpr errors::ListPrintoutRow kLists[] = {{64, "sample", sampleBody}};
const errors::PrintoutTables kTables{kLists, {}, samplePageStart};

// A line edit inserts the text of the press event, not its key code, so a character needs both;
// keys such as Return or PageDown go without text.
void sendKey(QWidget* to, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &release);
}

// Types an entry into the page box and presses Return.
void enterPage(QLineEdit* box, const QString& entry)
{
    // The box already shows the current page. Without clearing, typing 3 on page 1 would leave
    // both digits in it.
    box->clear();
    for (const QChar c : entry)
        sendKey(box, c.unicode(), QString(c));
    sendKey(box, Qt::Key_Return);
}

// The widget pointers belong to the window and are invalid once it is reset. The window is
// declared after the application and the print environment, so it is destroyed before the two
// objects it was built with.
class frmDruckenTest : public testing::Test {
protected:
    void SetUp() override
    {
        t.app.school.CurrentSchoolNumber = QStringLiteral("123456");
        // The request has to stand before the window loads, since it selects the row of the tables
        // to print.
        t.app.print.PrintListCode = 64;
        window = std::make_unique<frmDrucken>(t.app, env, nullptr, kTables);
        window->Load();
        window->show();
        QApplication::processEvents();
        status = window->findChild<QLabel*>(QStringLiteral("Label3"));
        box = window->findChild<QLineEdit*>(QStringLiteral("Text1"));
        preview = window->findChild<PreviewWidget*>(QStringLiteral("VSPrinter"));
        toolbar = window->findChild<QToolBar*>(QStringLiteral("roCoolbar1"));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the four
        // pointers without checking them.
        ASSERT_TRUE(status && box && preview && toolbar);
    }
    // Actions are found by object name, read as UTF-8 because of the umlaut in Zurück. The
    // assertion leaves only this helper; the calling test goes on.
    void click(const char* key)
    {
        QAction* action = toolbar->findChild<QAction*>(QString::fromUtf8(key));
        ASSERT_NE(action, nullptr) << key;
        action->trigger();
    }
    // The page the label names, the box and the preview, which must agree.
    void expectPage(int page)
    {
        // The total is fixed at 3, the length of the sample report.
        EXPECT_EQ(status->text(), u"Seite " + QString::number(page) + u" von 3");
        EXPECT_EQ(box->text(), QString::number(page));
        EXPECT_EQ(preview->shownPage(), page);
    }

    testing_support::TestApp t;
    testing_support::FakePrintEnvironment env;
    std::unique_ptr<frmDrucken> window;
    QLabel* status = nullptr;
    QLineEdit* box = nullptr;
    PreviewWidget* preview = nullptr;
    QToolBar* toolbar = nullptr;
};

TEST_F(frmDruckenTest, OpensOnPageOneOfTheBuiltDocument)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Drucken"));
    EXPECT_TRUE(core::ui::IsFormLoaded(QStringLiteral("frmDrucken")));
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    expectPage(1);
    EXPECT_EQ(preview->pageCount(), 3);
    EXPECT_EQ(preview->zoom(), 100);
    auto* exit = toolbar->findChild<QAction*>(QStringLiteral("Exit"));
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->toolTip(), QStringLiteral("Druck schließen"));
    auto* pdf = window->findChild<QPushButton*>(QStringLiteral("Command2"));
    ASSERT_NE(pdf, nullptr);
    EXPECT_EQ(pdf->text(), QStringLiteral("&PDF erstellen / Drucken"));
}

TEST_F(frmDruckenTest, ToolbarPagesThroughTheDocument)
{
    // Going back on page 1 and forward on page 3 leaves the page as it is, and the check at the
    // end shows that neither raises a message.
    click("Zurück");
    expectPage(1);
    click("Weiter");
    expectPage(2);
    click("Letzte Seite");
    expectPage(3);
    click("Weiter");
    expectPage(3);
    click("Zurück");
    expectPage(2);
    click("Erste Seite");
    expectPage(1);
    // The preview's own paging moves the label and the box along.
    sendKey(preview, Qt::Key_PageDown);
    expectPage(2);
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(frmDruckenTest, PageBoxTakesNumbersAndRefusesOthers)
{
    enterPage(box, QStringLiteral("3"));
    expectPage(3);
    EXPECT_TRUE(t.ui.messages.isEmpty());

    // Page 7 of 3 is refused, not cut down to the last page: after the message the box is set back
    // to 3.
    enterPage(box, QStringLiteral("7"));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Die eingegebene Zahl ist höher als die Gesamtzahl der Seiten."));
    expectPage(3);

    enterPage(box, QStringLiteral("x"));
    ASSERT_EQ(t.ui.messages.size(), 2);
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Die Eingabe war nicht numerisch."));
    expectPage(3);

    enterPage(box, QStringLiteral("2"));
    expectPage(2);
    EXPECT_EQ(t.ui.messages.size(), 2);
}

// A page typed into the box but not taken goes with the window: the box,
// losing the focus while the window is torn down, takes no entry into it.
TEST_F(frmDruckenTest, AnEntryLeftInTheBoxGoesWithTheWindow)
{
    // The box can only lose the focus in the teardown if it really holds it, so the focus is set
    // and asserted first.
    window->activateWindow();
    box->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), box);
    box->clear();
    // No Return follows, so the entry stays pending. A 7 is beyond the last page, so taking it by
    // mistake would show up as a message.
    sendKey(box, u'7', QStringLiteral("7"));
    ASSERT_TRUE(box->isModified());
    window.reset();
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(frmDruckenTest, ClosingClearsTheRequest)
{
    QAction* close = nullptr;
    // This action is looked up by its visible text among all actions of the window.
    for (QAction* a : window->findChildren<QAction*>()) {
        if (a->text() == u"Schließen")
            close = a;
    }
    ASSERT_NE(close, nullptr);
    close->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(t.app.print.PrintListCode, 0);
    EXPECT_EQ(t.ui.statusLine, QStringLiteral("Bereit"));
}

// Done without the fixture, whose SetUp would load a print window before the comment window
// exists.
TEST(frmDruckenLoad, LoadClosesTheCommentWindow)
{
    testing_support::TestApp t;
    testing_support::FakePrintEnvironment env;
    QWidget comments;
    // Only this mark makes the plain widget count as the comment window.
    core::ui::MarkAsForm(&comments, QStringLiteral("frmKommentar"));
    comments.show();
    t.app.print.PrintListCode = 64;
    frmDrucken window(t.app, env, nullptr, kTables);
    window.Load();
    EXPECT_FALSE(comments.isVisible());
}

}  // namespace

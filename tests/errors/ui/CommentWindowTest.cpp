/*
 * Drives the comment window through its buttons and through key events and checks the outcome both
 * in the widgets and in the survey database. Comments are rows of Satz03, numbered per school in
 * B03LfdNr, and the contact person is kept in Satz05. The fixture empties both tables and sets the
 * form code and name with which new comments are tagged, so this must happen before a window is
 * built. Several tests close or destroy the window first and then count rows, because closing
 * writes the contact and drops empty comments.
 */
#include "errors/ui/frmKommentar.h"

#include "core/App.h"
#include "platform/grid/qt/DataGrid.h"
#include "plausi/PlausiState.h"
#include "support/DatabaseFaults.h"
#include "support/InstalledSchool.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QKeyEvent>

#include <gtest/gtest.h>

using errors::ui::frmKommentar;
using testing_support::saveScreenshot;

namespace {

// Each test gets its own installed school, so faults and rows set up in one do not reach the next.
class CommentWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        // With Satz05 emptied as well, the one contact row found later must come from opening the
        // window.
        t.survey(QStringLiteral("DELETE FROM Satz03"));
        t.survey(QStringLiteral("DELETE FROM Satz05"));
        plausi::State(t.app).CommentBelegCode = QStringLiteral("K81");
        plausi::State(t.app).CommentBelegName = QStringLiteral("Klassendaten");
    }
    qint64 comments() { return t.surveyCount(QStringLiteral("Satz03"), QStringLiteral("100001")); }
    // Reads the comment from the database, not from the window, so it shows what has really been
    // saved. The number is bound as text, as B03LfdNr is compared with strings such as '1' here.
    QString stored(const char* number)
    {
        return t.surveyValue(QStringLiteral("SELECT B03KOMMENTAR FROM Satz03 WHERE zSNR = '100001' AND B03LfdNr = ?"),
                             {QLatin1String(number)})
            .toString();
    }
    testing_support::InstalledSchool t;
};

// Types the text key by key, as the keyboard gives it.
void keyClicks(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        // Apart from the blank, a character has no key code of its own here, so the widget has to
        // go by the event's text. sendEvent delivers at once, and the result can be checked on the
        // next line.
        QKeyEvent press(QEvent::KeyPress, c == u' ' ? Qt::Key_Space : Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

void pressReturn(QWidget* widget)
{
    // Return needs its real key code, which keyClicks would not give it.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(widget, &press);
}

TEST_F(CommentWindowTest, FirstOpeningMakesOneContactRowAndTypingNeedsARow)
{
    {
        // The contact row is already made by the constructor: it is counted before the window is
        // shown.
        frmKommentar w(t.app);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Kommentare zu  PL-Fehlern"));
        EXPECT_EQ(w.helpContext(), 108);
        EXPECT_EQ(t.surveyCount(QStringLiteral("Satz05"), QStringLiteral("100001")), 1);

        w.show();
        // Without a comment row there is nowhere to save the text, so the key is refused with a
        // message and the box stays empty.
        keyClicks(w.Text1(), QStringLiteral("x"));
        EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Bitte zuerst einen Datensatz anlegen."));
        EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Bitte beachten"));
        EXPECT_TRUE(w.Text1()->toPlainText().isEmpty());

        // The name is set without any saving step; closing the window has to write it.
        w.Text2(0)->setText(QStringLiteral("Eva Muster"));
        w.close();
    }
    // A second window must find the row of the first: the count stays at 1 and the name comes back
    // from the database.
    frmKommentar again(t.app);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz05"), QStringLiteral("100001")), 1);
    EXPECT_EQ(again.Text2(0)->text(), QStringLiteral("Eva Muster"));
}

TEST_F(CommentWindowTest, InsertNumbersTagsAndRefusesWhileAnEmptyCommentExists)
{
    // Must be set before the window is built; the help context is then 102 instead of 108.
    t.app.school.IsVocationalCollege = true;
    frmKommentar w(t.app);
    EXPECT_EQ(w.helpContext(), 102);
    w.show();
    w.ButtonClick(QStringLiteral("Einfügen"));
    ASSERT_EQ(comments(), 1);
    EXPECT_EQ(w.lblStatus()->text(), QStringLiteral("Satz 1 von 1"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT B03BELEG & '/' & B03BELEGNAME FROM Satz03 WHERE B03LfdNr = '1'"))
                  .toString(),
              QStringLiteral("K81/Klassendaten"));

    // A blank comment counts as empty: no second row yet.
    keyClicks(w.Text1(), QStringLiteral("  "));
    // The row now holds two blanks, which still bars a further insert.
    w.ButtonClick(QStringLiteral("Einfügen"));
    EXPECT_EQ(comments(), 1);
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Achtung!"));
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(QStringLiteral("Es existiert mindestens ein Datensatz, mit leerem Kommentarfeld.")));

    // Typing goes on after the two blanks and is saved without leaving the field. The semicolon is
    // turned into a comma, so "  " and "a;b" give "  a,b", which is 5 characters of 255.
    keyClicks(w.Text1(), QStringLiteral("a;b"));
    EXPECT_EQ(stored("1"), QStringLiteral("  a,b"));
    EXPECT_EQ(w.lblAnzahlZeichen()->text(), QStringLiteral("5 von 255"));

    // Return is refused with a message, and the stored text gains no line break.
    pressReturn(w.Text1());
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Achtung"));
    EXPECT_EQ(stored("1"), QStringLiteral("  a,b"));

    // With text in row 1 the insert goes through: the new row gets number 2, becomes the current
    // one and empties the text box.
    w.ButtonClick(QStringLiteral("Einfügen"));
    ASSERT_EQ(comments(), 2);
    EXPECT_EQ(w.Grid1()->currentRow(), 2);
    EXPECT_EQ(w.Grid1()->cellText(2, QStringLiteral("B03LfdNr")), QStringLiteral("2"));
    EXPECT_TRUE(w.Text1()->toPlainText().isEmpty());
}

TEST_F(CommentWindowTest, ACommentThatCannotBeDeletedStaysAndTheUserIsTold)
{
    frmKommentar w(t.app);
    w.show();
    w.ButtonClick(QStringLiteral("Einfügen"));
    keyClicks(w.Text1(), QStringLiteral("bleibt"));
    ASSERT_EQ(comments(), 1);
    // The fault is set after the insert and the typing, and it names DELETE, the statement that
    // the button needs.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz03"), QStringLiteral("DELETE"));
    t.ui.messages.clear();
    // The question is answered from this queue, so the answer must be there before the click.
    t.ui.queueAnswer(platform::ui::Answer::Yes);
    w.ButtonClick(QStringLiteral("Löschen"));
    EXPECT_EQ(comments(), 1);
    EXPECT_EQ(w.Grid1()->rowCount(), 1);
    ASSERT_FALSE(t.ui.messages.isEmpty());
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(QStringLiteral("Fehler beim Löschen der Datenzeile")))
        << t.ui.lastMessage().text.toStdString();
}

TEST_F(CommentWindowTest, AnEmptyCommentThatCannotBeDroppedOnClosingIsShownOnce)
{
    // The empty row is put straight into the table, so the window finds it on opening.
    t.survey(QStringLiteral("INSERT INTO Satz03 (zSNR, B03LfdNr, B03KOMMENTAR) VALUES ('100001', '1', '')"));
    {
        frmKommentar w(t.app);
        w.show();
        testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz03"), QStringLiteral("DELETE"));
        t.ui.messages.clear();
        w.ButtonClick(QStringLiteral("Exit"));
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_EQ(comments(), 1);
    // Checked after the window is destroyed, so a second attempt on destruction would show up as a
    // second message. The failure does not keep the window open.
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(QStringLiteral("Fehler beim Löschen der leeren Kommentare")))
        << t.ui.lastMessage().text.toStdString();
}

TEST_F(CommentWindowTest, NavigationAndClosingDropsEmptyComments)
{
    // The numbers go in as 1, 10, 2. Sorted as text, or left in this order, 2 would come last; the
    // window has to sort them as numbers, 1, 2, 10.
    const std::pair<const char*, const char*> rows[] = {{"1", "erste"}, {"10", "dritte"}, {"2", ""}};
    for (const auto& [number, text] : rows)
        t.survey(QStringLiteral("INSERT INTO Satz03 (zSNR, B03LfdNr, B03KOMMENTAR) VALUES ('100001', ?, ?)"),
                 {QLatin1String(number), QLatin1String(text)});
    {
        frmKommentar w(t.app);
        w.show();
        EXPECT_EQ(w.Text1()->toPlainText(), QStringLiteral("erste"));
        w.ButtonClick(QStringLiteral("LetzterSatz"));
        EXPECT_EQ(w.Grid1()->currentRow(), 3);
        EXPECT_EQ(w.Text1()->toPlainText(), QStringLiteral("dritte"));
        EXPECT_EQ(w.lblStatus()->text(), QStringLiteral("Satz 3 von 3"));
        // On the last row, going forward stays where it is.
        w.ButtonClick(QStringLiteral("Weiter"));
        EXPECT_EQ(w.Grid1()->currentRow(), 3);
        w.ButtonClick(QStringLiteral("Zurück"));
        EXPECT_EQ(w.Grid1()->cellText(w.Grid1()->currentRow(), QStringLiteral("B03LfdNr")), QStringLiteral("2"));
        saveScreenshot(w, "comment-window.png");
        w.ButtonClick(QStringLiteral("Exit"));
    }
    // Three rows less the empty one. The count is what proves the removal, as stored("2") would be
    // empty for a row with an empty comment too.
    EXPECT_EQ(comments(), 2);
    EXPECT_TRUE(stored("2").isEmpty());
}

}  // namespace

/*
 * Drives the leavers window as a user would, through toolbar keys, grid cells, boxes, focus and
 * key events, and checks both what it shows and what the survey database then holds. A test
 * usually sets the school kind, writes tracks to Satz51 and leaver rows to Satz54, and opens the
 * window afterwards, because the window picks its variant and reads its rows on opening. Calls to
 * the surrounding program and messages are recorded instead of shown. Answers to questions must be
 * queued before the action that asks, and the message list is cleared before a step whose messages
 * are counted.
 */
#include "surveys/scd012/ui/frmSCD012.h"

#include "../LeaverFixture.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/grid/qt/FilterHeader.h"
#include "plausi/PlausiState.h"
#include "support/DatabaseFaults.h"
#include "support/Screenshots.h"
#include "support/SampleSurveyRows.h"
#include "surveys/common/ui/SurveyToolbar.h"
#include "surveys/scd012/LeaverRowEntry.h"
#include "surveys/scd012/LeaverTrackGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

#include <gtest/gtest.h>

#include "platform/ui/Measures.h"

using namespace surveys::scd012;
using namespace surveys::scd012::ui;
using namespace scd012_testing;
using platform::grid::GridModel;
using platform::grid::qt::DataGrid;
using platform::ui::Answer;
using testing_support::InstalledSchool;

namespace {

// Each test gets a new fixture. The windows are locals of the tests, so they are destroyed before
// the shell and the lists that their callbacks write to.
class LeaversWindowTest : public ::testing::Test {
protected:
    // Replaces the calls into the main program with recorders. The lambdas hold this fixture,
    // which outlives any window opened in a test body.
    LeaversWindowTest()
    {
        shell.closeSurveyForm = [this] { ++closed; };
        shell.showForm = [this](const QString& form) { shown.append(form); };
        // Reads the check id at the moment of the call, because the id is shared state that later
        // steps may overwrite.
        shell.showFormModal = [this](const QString& form) {
            modal.append(form);
            modalId = plausi::State(t.app).CurrentCheckId;
        };
        // Only requests to show an item are kept. A test can tell that an item came back, but not
        // that it was hidden before.
        shell.setMenuItemVisible = [this](const QString& item, bool visible) {
            if (visible)
                menuShown.append(item);
        };
    }

    // Sets the school kind before the window is built, as the constructor already chooses the
    // variant by it. The caller owns the window and ends it by leaving the scope or by reset().
    std::unique_ptr<frmSCD012> open(const QString& number, const QString& form)
    {
        SetSchoolKind(t.app, number, form);
        auto w = std::make_unique<frmSCD012>(t.app, shell);
        w->resize(1400, 800);
        w->show();
        return w;
    }

    // Delivers the press directly and synchronously: the widget needs no focus and the effect can
    // be checked on the next line. No release event follows.
    static void type(QWidget* w, int key, const QString& text = {})
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &down);
    }

    // Gives the column index that the model expects. Model rows count from 0 but the rows of the
    // grid from 1, so setCellValue(0, ...) edits the row that setCurrentRow(1) selects.
    int column(DataGrid* g, const char* name) { return g->model().columnIndex(QLatin1String(name)); }

    InstalledSchool t;
    surveys::common::SurveyShell shell;
    int closed = 0;
    QStringList shown;
    QStringList modal;
    QStringList menuShown;
    QString modalId;
};

// Opens one window after the other for four school kinds and compares the form name, the optional
// boxes and the visible columns.
TEST_F(LeaversWindowTest, TheVariantFollowsTheSchoolKind)
{
    // The column lists are in model order, and the order is part of the comparison: the BK window
    // begins with V51SGL, the others with V51JG.
    const struct {
        const char16_t* number;
        const char16_t* form;
        const char16_t* window;
        bool previousYear;
        bool confirmation;
        QStringList visible;
    } cases[] = {
        {u"100002", u"GY", u"frmSCD012A", true, true,
         {QStringLiteral("V51JG"), QStringLiteral("V51SGL"), QStringLiteral("V51FSP"), QStringLiteral("V51FSP2"),
          QStringLiteral("V51SBH")}},
        {u"164264", u"FW", u"frmSCD012A", true, true,
         {QStringLiteral("V51JG"), QStringLiteral("V51SGL"), QStringLiteral("V51FKNEU"), QStringLiteral("V51FSP"),
          QStringLiteral("V51FSP2"), QStringLiteral("V51SBH")}},
        {u"100005", u"BK", u"frmSCD012BK", true, false,
         {QStringLiteral("V51SGL"), QStringLiteral("V51FKNEU"), QStringLiteral("V51JG"), QStringLiteral("V51FSP"),
          QStringLiteral("V51FSP2"), QStringLiteral("V51SBH")}},
        {u"100006", u"WB", u"frmSCD012WB", false, false, {QStringLiteral("V51JG"), QStringLiteral("V51SFZ")}},
    };
    for (const auto& c : cases) {
        auto w = open(QString::fromUtf16(c.number), QString::fromUtf16(c.form));
        EXPECT_EQ(w->formName(), QString::fromUtf16(c.window));
        EXPECT_TRUE(SCD012FormOpen(t.app));
        EXPECT_EQ(w->previousYearBox(0) != nullptr, c.previousYear) << QString::fromUtf16(c.number).toStdString();
        EXPECT_EQ(w->confirmationBox() != nullptr, c.confirmation) << QString::fromUtf16(c.number).toStdString();
        DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
        QStringList visible;
        // Collects the columns that are not hidden. The findings column is left out, so the lists
        // above name the data columns only.
        for (int i = 0; i < g1->model().columnCount(); ++i)
            if (!g1->view()->isColumnHidden(i) && g1->model().column(i).name != u"Fehler")
                visible << g1->model().column(i).name;
        EXPECT_EQ(visible, c.visible) << QString::fromUtf16(c.number).toStdString();
        EXPECT_FALSE(w->wholeFormButtonShown());
        // Destroys the window before the next one opens, and the open mark has to go with it.
        // Otherwise the check in the next round would hold even if its window never set the mark.
        w.reset();
        EXPECT_FALSE(SCD012FormOpen(t.app));
    }
    // The comment items come back as the window closes.
    EXPECT_TRUE(menuShown.contains(QStringLiteral("mnuKommentarBK")));
    // The recorder collects over all four windows, so this says that the item was shown at some
    // point, not by which window.
    EXPECT_TRUE(menuShown.contains(QStringLiteral("mnuKommentar")));
}

// Follows the boxes from a track with leaver rows to one without, and makes sure that merely
// looking does not count as a change.
TEST_F(LeaversWindowTest, TheBoxesShowTheCurrentTrackAndItsSums)
{
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("GY"));
    AddTrack(t, 1, {{QStringLiteral("V51JG"), QStringLiteral("09")}, {QStringLiteral("V51SGL"), QStringLiteral("Y01")},
                    {QStringLiteral("V5193"), 12}, {QStringLiteral("V51MEMO"), QStringLiteral("Notiz")},
                    {QStringLiteral("V51BEST"), QStringLiteral("1")}, {QStringLiteral("V51SBH"), false}});
    AddTrack(t, 2, {{QStringLiteral("V51JG"), QStringLiteral("10")}, {QStringLiteral("V51SBH"), false}});
    // The rows carry 5 and 2, then 3 and 1. Boxes 0 and 1 show the totals 5 + 3 = 8 and 2 + 1 = 3,
    // while boxes 2 and 3 show 3 and 1, the figures of the second row alone.
    AddLeaverRow(t, 1, QStringLiteral("0K"), 5, 2);
    AddLeaverRow(t, 1, QStringLiteral("4K"), 3, 1, QStringLiteral("170"));
    auto w = open(QStringLiteral("100002"), QStringLiteral("GY"));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    ASSERT_EQ(g1->rowCount(), 2);
    EXPECT_EQ(w->currentTrackId(), 1);
    EXPECT_EQ(w->grid(QStringLiteral("Grid2"))->rowCount(), 2);
    EXPECT_EQ(w->sumBox(0)->text(), QStringLiteral("8"));
    EXPECT_EQ(w->sumBox(1)->text(), QStringLiteral("3"));
    EXPECT_EQ(w->sumBox(2)->text(), QStringLiteral("3"));
    EXPECT_EQ(w->sumBox(3)->text(), QStringLiteral("1"));
    // The track was added without V5191, so the stored 8 shows that opening the window writes the
    // computed sum back to the track.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT V5191 FROM Satz51 WHERE V51SatzID = 1")).toInt(), 8);
    EXPECT_EQ(w->previousYearBox(0)->text(), QStringLiteral("12"));
    EXPECT_EQ(w->remarkBox()->text(), QStringLiteral("Notiz"));
    EXPECT_TRUE(w->confirmationBox()->isChecked());
    EXPECT_TRUE(w->trackCaption()->text().endsWith(u"Bildungsgang: 09 Y01   "));
    EXPECT_TRUE(w->leaverToolbar()->isKeyEnabled(QStringLiteral("Löschen")));
    EXPECT_EQ(w->statusLabel()->text(), QStringLiteral("Satz 1 von 2"));

    // Grid rows count from 1, so this is the second track. It has no leaver rows: the sums must
    // drop to 0 and the delete key must go off, instead of keeping the state of the first track.
    g1->setCurrentRow(2);
    EXPECT_EQ(w->currentTrackId(), 2);
    EXPECT_EQ(w->grid(QStringLiteral("Grid2"))->rowCount(), 0);
    EXPECT_FALSE(w->leaverToolbar()->isKeyEnabled(QStringLiteral("Löschen")));
    EXPECT_FALSE(w->confirmationBox()->isChecked());
    EXPECT_EQ(w->sumBox(0)->text(), QStringLiteral("0"));
    // Looking at tracks changes nothing the total check covers.
    EXPECT_NE(TotalCheckDate(t), QStringLiteral("01.01.1950"));
}

// Each box writes its own column of Satz51 as soon as editing ends, and a stored change has to
// reset the date of the total check.
TEST_F(LeaversWindowTest, BoxesStoreIntoTheTrackAndMarkTheTotalCheck)
{
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("GY"));
    AddTrack(t, 1, {{QStringLiteral("V51JG"), QStringLiteral("09")}, {QStringLiteral("V51BEST"), QStringLiteral("0")}});
    auto w = open(QStringLiteral("100002"), QStringLiteral("GY"));

    w->remarkBox()->setText(QStringLiteral("Zwei Schüler wechselten"));
    // setText() clears the modified flag of a QLineEdit, so it is set by hand to make the text
    // count as typed. The signal is emitted by hand for the same reason, since no key was pressed.
    w->remarkBox()->setModified(true);
    emit w->remarkBox()->editingFinished();
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT V51MEMO FROM Satz51 WHERE V51SatzID = 1")).toString(),
              QStringLiteral("Zwei Schüler wechselten"));
    EXPECT_EQ(TotalCheckDate(t), QStringLiteral("01.01.1950"));

    // Removes the mark left by the remark, so that the date found after the click can come from
    // the tick alone.
    t.admin(QStringLiteral("DELETE FROM GesamtPrüfung"));
    w->confirmationBox()->click();
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT V51BEST FROM Satz51 WHERE V51SatzID = 1")).toString(),
              QStringLiteral("1"));
    EXPECT_EQ(TotalCheckDate(t), QStringLiteral("01.01.1950"));

    // A count out of range is refused with a message; the track keeps its value.
    w->previousYearBox(0)->setText(QStringLiteral("40000"));
    // The text 40000 stands in the box as if typed. The column was null before and must stay null,
    // so a refused count may not be stored as 0 or cut down.
    w->previousYearBox(0)->setModified(true);
    t.ui.messages.clear();
    emit w->previousYearBox(0)->editingFinished();
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.first().text, BoxCountRefusal());
    EXPECT_TRUE(t.surveyValue(QStringLiteral("SELECT V5193 FROM Satz51 WHERE V51SatzID = 1")).isNull());
    // A valid count after the refusal has to go through, so the box must not stay locked.
    w->previousYearBox(0)->setText(QStringLiteral("17"));
    w->previousYearBox(0)->setModified(true);
    emit w->previousYearBox(0)->editingFinished();
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT V5193 FROM Satz51 WHERE V51SatzID = 1")).toInt(), 17);
}

// The track grid asks for the room of its columns and of the row marker
// beside them: the window at its smallest size shows every column of the
// track grid without a scroll bar.
TEST_F(LeaversWindowTest, TheTrackGridAtTheWindowsSmallestSizeShowsEveryColumn)
{
    AddTrack(t, 1, {{QStringLiteral("V51JG"), QStringLiteral("09")}});
    auto w = open(QStringLiteral("100002"), QStringLiteral("GY"));
    // Asks the layout for its smallest size instead of using a fixed one, so the test also holds
    // when fonts or margins change.
    w->resize(w->minimumSizeHint());
    // Lets the pending layout and resize events run. The scroll bar range read below would
    // otherwise still belong to the old size.
    QApplication::processEvents();
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    // A maximum of 0 means that there is nothing to scroll, so the columns fit into the view.
    EXPECT_EQ(g1->view()->horizontalScrollBar()->maximum(), 0)
        << "grid " << g1->width() << " px, columns " << g1->view()->horizontalHeader()->length() << " px";
}

// A box whose write fails says so once and keeps what was typed, so that
// leaving the box again, once the database takes writes, stores it; the
// confirmation tick goes back to what the track holds.
TEST_F(LeaversWindowTest, ABoxWhoseWriteFailsTellsItOnceAndKeepsWhatWasTyped)
{
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("GY"));
    AddTrack(t, 1, {{QStringLiteral("V51JG"), QStringLiteral("09")}, {QStringLiteral("V51BEST"), QStringLiteral("0")}});
    auto w = open(QStringLiteral("100002"), QStringLiteral("GY"));
    // Reads the column straight from the database, past the window, so the checks compare what is
    // really stored.
    const auto stored = [this](const char* column) {
        return t.surveyValue(u"SELECT " + QLatin1String(column) + u" FROM Satz51 WHERE V51SatzID = 1");
    };
    // The last field has the type the column returns, text for the remark and a number for the
    // counts, because it is compared as a QVariant.
    struct Case {
        QLineEdit* box;
        const char* column;
        QString typed;
        QString action;
        QVariant written;
    };
    // The sum box can be typed into here because the track has no leaver rows whose sum would take
    // its place.
    const Case cases[] = {
        {w->remarkBox(), "V51MEMO", QStringLiteral("Zwei Schüler wechselten"),
         QStringLiteral("Fehler beim Speichern der Bemerkung"), QStringLiteral("Zwei Schüler wechselten")},
        {w->previousYearBox(0), "V5193", QStringLiteral("17"), QStringLiteral("Fehler beim Speichern der Schülerzahl"),
         17},
        {w->previousYearBox(3), "V5194W", QStringLiteral("4"), QStringLiteral("Fehler beim Speichern der Schülerzahl"),
         4},
        {w->sumBox(1), "V5191W", QStringLiteral("6"), QStringLiteral("Fehler beim Speichern der Schülerzahl"), 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const QVariant before = stored(c.column);
        // The new value must differ from the stored one. Otherwise the later comparison with the
        // old value could not tell a refused write from one that went through.
        ASSERT_NE(before, c.written);
        // Only updates of Satz51 are made to fail. Reading still works, which the comparisons in
        // between rely on.
        testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz51"), QStringLiteral("UPDATE"));
        c.box->setText(c.typed);
        c.box->setModified(true);
        t.ui.messages.clear();
        emit c.box->editingFinished();
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_TRUE(t.ui.messages.first().text.startsWith(c.action)) << t.ui.messages.first().text.toStdString();
        EXPECT_EQ(t.ui.messages.first().icon, platform::ui::Icon::Critical);
        // Three things must hold after the failure: one critical message, the old value in the
        // database and the typed text still in the box.
        EXPECT_EQ(stored(c.column), before);
        EXPECT_EQ(c.box->text(), c.typed);

        testing_support::LetWritesSucceed(t.app.paths.SurveyDbPath);
        t.ui.messages.clear();
        // Sends the signal again without touching the box. This stores the text only if the failed
        // attempt left it marked as not yet saved.
        emit c.box->editingFinished();
        EXPECT_TRUE(t.ui.messages.isEmpty());
        EXPECT_EQ(stored(c.column), c.written);
        EXPECT_EQ(c.box->text(), c.typed);
    }

    // The tick: told once, and the box shows the track's "0" again.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz51"), QStringLiteral("UPDATE"));
    t.ui.messages.clear();
    // The click first sets the tick in the box and then tries to write. When that fails, the
    // window has to take the tick back, or the box would show something the track does not hold.
    w->confirmationBox()->click();
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.messages.first().text.startsWith(QStringLiteral("Fehler beim Speichern der Bestätigung")))
        << t.ui.messages.first().text.toStdString();
    EXPECT_EQ(stored("V51BEST").toString(), QStringLiteral("0"));
    EXPECT_FALSE(w->confirmationBox()->isChecked());
    testing_support::LetWritesSucceed(t.app.paths.SurveyDbPath);
    t.ui.messages.clear();
    // This click stores "1" only because the box went back to unticked. A tick left over from the
    // failure would now be removed instead.
    w->confirmationBox()->click();
    EXPECT_TRUE(t.ui.messages.isEmpty());
    EXPECT_EQ(stored("V51BEST").toString(), QStringLiteral("1"));
    EXPECT_TRUE(w->confirmationBox()->isChecked());
    // Unticking fails the same way and leaves the tick.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz51"), QStringLiteral("UPDATE"));
    t.ui.messages.clear();
    w->confirmationBox()->click();
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(stored("V51BEST").toString(), QStringLiteral("1"));
    EXPECT_TRUE(w->confirmationBox()->isChecked());
    // Lifts the fault before the window is destroyed at the end of the scope, so that closing does
    // not run into it.
    testing_support::LetWritesSucceed(t.app.paths.SurveyDbPath);
}

// Goes through the reasons why the box refuses a key: no track, a line break, the full length and
// a custom sort order.
TEST_F(LeaversWindowTest, TheRemarkBoxKeepsItsRules)
{
    {
        // This window has no track. It closes with the inner scope, so that the track added
        // afterwards is read by a new window.
        auto w = open(QStringLiteral("100002"), QStringLiteral("GY"));
        // Drops what opening the window may have reported, so that the count below belongs to the
        // key press.
        t.ui.messages.clear();
        type(w->remarkBox(), Qt::Key_A, QStringLiteral("a"));
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_EQ(t.ui.messages.first().text, QStringLiteral("Bitte zuerst einen Bildungsgang eingeben"));
        EXPECT_TRUE(w->remarkBox()->text().isEmpty());
    }
    AddTrack(t, 1, {{QStringLiteral("V51JG"), QStringLiteral("09")}});
    auto w = open(QStringLiteral("100002"), QStringLiteral("GY"));
    t.ui.messages.clear();
    type(w->remarkBox(), Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.first().text, RemarkLineBreakMessage());
    EXPECT_EQ(t.ui.messages.first().title, QStringLiteral("Achtung"));

    // Fills the box to 120 characters. One more key must leave the length at 120, which makes this
    // the longest remark that can be typed.
    w->remarkBox()->setText(QString(120, u'x'));
    type(w->remarkBox(), Qt::Key_Y, QStringLiteral("y"));
    EXPECT_EQ(w->remarkBox()->text().size(), 120);

    // Sets the state directly, without a header click. While it is on, even Delete is answered
    // with the refusal message.
    w->setCustomSortActive(true);
    t.ui.messages.clear();
    type(w->remarkBox(), Qt::Key_Delete);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.first().text, CustomSortRefusalMessage());
    EXPECT_EQ(w->remarkBox()->text().size(), 120);
    // "Sort" restores the standard order and the boxes take changes again.
    w->pressKey(QStringLiteral("Sort"));
    EXPECT_FALSE(w->customSortActive());
}

// Leaving with a row still being added asks a question: No keeps the window and the new row, Yes
// closes without storing.
TEST_F(LeaversWindowTest, ExitWhileAddingAsksFirst)
{
    auto w = open(QStringLiteral("100002"), QStringLiteral("GY"));
    w->pressKey(QStringLiteral("Einfügen"));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    ASSERT_EQ(g1->editState(), GridModel::EditState::Adding);
    EXPECT_EQ(w->sumBox(0)->text(), QStringLiteral("0"));
    // The answer has to be waiting before the key is pressed, because the question is asked and
    // answered inside that call.
    t.ui.queueAnswer(Answer::No);
    w->pressKey(QStringLiteral("Exit"));
    EXPECT_EQ(closed, 0);
    // The row has to be in the adding state still, so that the user can go on typing after No.
    EXPECT_EQ(g1->editState(), GridModel::EditState::Adding);
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Wollen Sie den Beleg verlassen, ohne den Datensatz zu speichern"));
    t.ui.queueAnswer(Answer::Yes);
    w->pressKey(QStringLiteral("Exit"));
    // The counter stands at 1, not 2: the first attempt, answered with No, must not have asked the
    // shell to close the form.
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(shown.contains(QStringLiteral("frmGesamtDaten")));
}

TEST_F(LeaversWindowTest, ANewTrackIsNumberedStampedAndStoredOnClose)
{
    // A track of another school has number 41. The new one must become 42 although its own school
    // has none, as the numbers run through the whole table.
    AddTrack(t, 41, {{QStringLiteral("zSNR"), QStringLiteral("100099")}});
    {
        auto w = open(QStringLiteral("100002"), QStringLiteral("GY"));
        w->pressKey(QStringLiteral("Einfügen"));
        DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
        ASSERT_TRUE(g1->model().setCellValue(0, column(g1, "V51JG"), QStringLiteral("09")));
        // Closes with the row still pending. In this variant that stores the track, and the values
        // checked below were filled in without being typed.
        w->close();
    }
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT V51SatzID FROM Satz51 WHERE zSNR = '100002'")).toInt(), 42);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT V51JAHR FROM Satz51 WHERE zSNR = '100002'")).toString(),
              QStringLiteral("2022"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT V51BEST FROM Satz51 WHERE zSNR = '100002'")).toString(),
              QStringLiteral("0"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT V51SORT FROM Satz51 WHERE zSNR = '100002'")).toInt(), 0);

    // The adult-education window drops a track being added when it closes.
    auto w = open(QStringLiteral("100006"), QStringLiteral("WB"));
    w->pressKey(QStringLiteral("Einfügen"));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    ASSERT_TRUE(g1->model().setCellValue(0, column(g1, "V51JG"), QStringLiteral("01")));
    // The same steps as above in the other variant, but here the count must stay 0: the pending
    // row is given up on closing.
    w->close();
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz51"), QStringLiteral("100006")), 0);
}

// The window remembers section and subject class of the track being edited in order to judge the
// focus. A new track must begin without them.
TEST_F(LeaversWindowTest, ANewTrackIsNotJudgedByTheTrackBefore)
{
    SetSchoolKind(t.app, QStringLiteral("100005"), QStringLiteral("BK"));
    AddTrack(t, 1, {{QStringLiteral("V51SGL"), QStringLiteral("A01")}, {QStringLiteral("V51FKNEU"), QStringLiteral("10900")},
                    {QStringLiteral("V51JG"), QStringLiteral("01")}});
    auto w = open(QStringLiteral("100005"), QStringLiteral("BK"));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    // Editing the stored track remembers its section and subject class.
    ASSERT_TRUE(g1->model().setCellValue(0, column(g1, "V51FSP"), QStringLiteral("LE")));
    EXPECT_EQ(w->entryState().SGL, QStringLiteral("A01"));
    // Stores the edit first, so that the insert key starts from a finished row.
    ASSERT_TRUE(g1->commitPendingRow().ok());
    w->pressKey(QStringLiteral("Einfügen"));
    // If A01 were still remembered here, the focus typed next would be judged by the section of
    // track 1.
    EXPECT_TRUE(w->entryState().SGL.isEmpty());
    t.ui.messages.clear();
    // Model row 1 is the new row below the stored one. It has neither section nor subject class,
    // so the focus is refused with the message that asks for them first.
    EXPECT_FALSE(g1->model().setCellValue(1, column(g1, "V51FSP"), QStringLiteral("LE")));
    ASSERT_FALSE(t.ui.messages.isEmpty());
    EXPECT_EQ(t.ui.messages.last().text, QStringLiteral("Bitte zuerst Schulgliederung und Fachklasse eingeben.\r\n"));
}

// The leaver rows repeat fields of their track, so a change of the track has to reach Satz54 as
// well or the two tables would disagree.
TEST_F(LeaversWindowTest, AChangedTrackRewritesItsLeaverRowsAndMarksTheTotalCheck)
{
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("GY"));
    AddTrack(t, 1, {{QStringLiteral("V51JG"), QStringLiteral("09")}, {QStringLiteral("V51SGL"), QStringLiteral("Y01")}});
    AddLeaverRow(t, 1, QStringLiteral("0K"), 1, 0);
    auto w = open(QStringLiteral("100002"), QStringLiteral("GY"));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    ASSERT_TRUE(g1->model().setCellValue(0, column(g1, "V51FSP2"), QStringLiteral("LE")));
    // The edit reaches the database with this commit. Setting the cell alone leaves it pending in
    // the grid.
    ASSERT_TRUE(g1->commitPendingRow().ok());
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT V54FSP2 FROM Satz54 WHERE V54Satz51ID = 1")).toString(),
              QStringLiteral("LE"));
    // The section was not edited, but it is checked too: the rewritten row must agree with the
    // track in this field as well.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT V54SGL FROM Satz54 WHERE V54Satz51ID = 1")).toString(),
              QStringLiteral("Y01"));
    EXPECT_EQ(TotalCheckDate(t), QStringLiteral("01.01.1950"));
    // Besides the date, the mark of this form in PLTabelle has to be false after the change.
    EXPECT_FALSE(t.app.db.AdminDb->scalar(QStringLiteral("SELECT SCD012 FROM PLTabelle")).value().toBool());
}

// Default-data tracks can be neither deleted nor edited, whether addressed alone or among several
// marked rows.
TEST_F(LeaversWindowTest, DefaultDataTracksAreGreenAndCannotBeDeletedOrChanged)
{
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("GY"));
    // Together with this setting the default track of 2022 is green as the current row. The focus
    // test further down uses the same setting with a track of 2019, which is not.
    t.app.startup.PresetFileSetting = QStringLiteral("23");
    AddTrack(t, 1, {{QStringLiteral("V51JG"), QStringLiteral("09")}, {QStringLiteral("V51VORGABE"), true},
                    {QStringLiteral("V51JAHR"), QStringLiteral("2022")}});
    AddTrack(t, 2, {{QStringLiteral("V51JG"), QStringLiteral("10")}});
    auto w = open(QStringLiteral("100002"), QStringLiteral("GY"));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    EXPECT_EQ(w->trackHighlight(), platform::ui::colorFromWindows(kDefaultDataGreen));

    t.ui.messages.clear();
    w->pressKey(QStringLiteral("Löschen"));
    ASSERT_EQ(t.ui.messages.size(), 1);
    // The argument tells the two refusal texts apart: false for the single current track, true for
    // several marked ones.
    EXPECT_EQ(t.ui.messages.first().text, DefaultTrackDeleteRefusal(false));
    EXPECT_EQ(t.ui.messages.first().title, QStringLiteral("SCD012"));
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz51"), QStringLiteral("100002")), 2);

    t.ui.messages.clear();
    // The new value equals the stored "09" and is refused all the same, so the refusal does not
    // depend on a real difference.
    EXPECT_FALSE(g1->model().setCellValue(0, column(g1, "V51JG"), QStringLiteral("09")));
    EXPECT_EQ(t.ui.messages.last().text, DefaultTrackChangeRefusal());

    // Among marked tracks, the default track stops the deletion of all.
    g1->view()->selectAll();
    t.ui.messages.clear();
    w->pressKey(QStringLiteral("Löschen"));
    EXPECT_EQ(t.ui.messages.first().text, DefaultTrackDeleteRefusal(true));
    // Track 2 is no default track and could be deleted by itself. The count of 2 shows that
    // nothing is deleted when one of the marked tracks is protected.
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz51"), QStringLiteral("100002")), 2);

    // Takes back the marking of all rows before the single row is selected, so that the highlight
    // belongs to track 2 alone.
    g1->view()->clearSelection();
    g1->setCurrentRow(2);
    EXPECT_EQ(w->trackHighlight(), platform::ui::colorFromWindows(kRowHighlightColour));
}

// Follows one track with a leaver row and a finding through the findings click, a declined
// deletion and a confirmed one.
TEST_F(LeaversWindowTest, DeletingATrackTakesItsRowsAndFindings)
{
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("GY"));
    AddTrack(t, 1, {{QStringLiteral("V51JG"), QStringLiteral("09")}, {QStringLiteral("V51SGL"), QStringLiteral("Y01")},
                    {QStringLiteral("V51SBH"), false}, {QStringLiteral("HFehler"), 1}});
    AddTrack(t, 2, {{QStringLiteral("V51JG"), QStringLiteral("10")}});
    AddLeaverRow(t, 1, QStringLiteral("0K"), 1, 0);
    // The finding hangs on a text key that starts with the grade and section of track 1. The
    // window has to build the same text, blanks included, or it would neither list the finding nor
    // remove it.
    AddFinding(t, QStringLiteral("09 Y01   0"));
    auto w = open(QStringLiteral("100002"), QStringLiteral("GY"));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    // In the Windows colour order the lowest byte is red, so 255 is pure red. The track gets it
    // here with HFehler set to 1.
    EXPECT_EQ(w->trackHighlight(), platform::ui::colorFromWindows(255));

    // A click on the findings column lists the track's findings.
    emit g1->cellClicked(1, column(g1, "Fehler"));
    ASSERT_EQ(modal, QStringList{QStringLiteral("frmFehler")});
    // The key was read while the modal form was being requested, so it must have been set before
    // that call.
    EXPECT_EQ(modalId, QStringLiteral("09 Y01   0"));
    EXPECT_EQ(plausi::State(t.app).CurrentBeleg, kLeaverBeleg);

    t.ui.queueAnswer(Answer::No);
    w->pressKey(QStringLiteral("Löschen"));
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Wollen Sie den kompletten Bildungsgang löschen?"));
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz51"), QStringLiteral("100002")), 2);

    t.ui.queueAnswer(Answer::Yes);
    w->pressKey(QStringLiteral("Löschen"));
    // Deleting removes three things: the track, its row in Satz54 and the finding under its key.
    // What remains is track 2, which also has to become the current one.
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz51"), QStringLiteral("100002")), 1);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz54")).toInt(), 0);
    EXPECT_EQ(FindingCount(t, QStringLiteral("09 Y01   0")), 0);
    EXPECT_EQ(g1->rowCount(), 1);
    EXPECT_EQ(w->currentTrackId(), 2);
    EXPECT_EQ(TotalCheckDate(t), QStringLiteral("01.01.1950"));
}

// Goes through the life of a leaver row: refused without a track, filled from its track when
// stored, counted in the sums and taken out again.
TEST_F(LeaversWindowTest, LeaverRowsNeedAStoredTrackAndKeepTheSumsInStep)
{
    {
        auto w = open(QStringLiteral("100005"), QStringLiteral("BK"));
        t.ui.messages.clear();
        w->leaverToolbar()->press(QStringLiteral("Einfügen"));
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_EQ(t.ui.messages.first().text, QStringLiteral("Bitte zuerst einen Jahrgang eingeben"));
        // The refusal must come before the row is begun, otherwise an empty row would be left in
        // the adding state.
        EXPECT_EQ(w->grid(QStringLiteral("Grid2"))->editState(), GridModel::EditState::None);
    }
    SetSchoolKind(t.app, QStringLiteral("100005"), QStringLiteral("BK"));
    AddTrack(t, 1, {{QStringLiteral("V51SGL"), QStringLiteral("A01")}, {QStringLiteral("V51FKNEU"), QStringLiteral("10900")},
                    {QStringLiteral("V51JG"), QStringLiteral("01")}, {QStringLiteral("V51SBH"), true}});
    auto w = open(QStringLiteral("100005"), QStringLiteral("BK"));
    DataGrid* g2 = w->grid(QStringLiteral("Grid2"));
    w->leaverToolbar()->press(QStringLiteral("Einfügen"));
    ASSERT_EQ(g2->editState(), GridModel::EditState::Adding);
    ASSERT_TRUE(g2->model().setCellValue(0, column(g2, "V54AART"), QStringLiteral("2")));
    ASSERT_TRUE(g2->model().setCellValue(0, column(g2, "V5462W"), QStringLiteral("3")));
    // The commit stores the row and brings the sums up to date. Only the leaving kind and one
    // count were typed.
    ASSERT_TRUE(g2->commitPendingRow().ok());
    auto leaver = [&](const char* c) {
        return t.surveyValue(u"SELECT " + QLatin1String(c) + u" FROM Satz54 WHERE V54Satz51ID = 1");
    };
    // Section, subject class and the V51SBH mark were not typed into the row. They have to come
    // from track 1, which was created with A01, 10900 and true.
    EXPECT_EQ(leaver("V54SGL").toString(), QStringLiteral("A01"));
    EXPECT_EQ(leaver("V54FKNEU").toString(), QStringLiteral("10900"));
    EXPECT_NE(leaver("V54SBH").toInt(), 0);
    EXPECT_EQ(leaver("V5462").toInt(), 0);
    EXPECT_EQ(leaver("V5462W").toInt(), 3);
    EXPECT_EQ(w->sumBox(1)->text(), QStringLiteral("3"));
    // A new row marks the total check as a change does.
    EXPECT_EQ(TotalCheckDate(t), QStringLiteral("01.01.1950"));
    EXPECT_TRUE(w->leaverToolbar()->isKeyEnabled(QStringLiteral("Löschen")));

    t.ui.queueAnswer(Answer::Yes);
    w->leaverToolbar()->press(QStringLiteral("Löschen"));
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Abgängerdaten löschen"));
    EXPECT_EQ(g2->rowCount(), 0);
    // The sum falls from 3 back to 0 without the track being selected again.
    EXPECT_EQ(w->sumBox(1)->text(), QStringLiteral("0"));
    EXPECT_FALSE(w->leaverToolbar()->isKeyEnabled(QStringLiteral("Löschen")));
}

// A leaver row stored while the track's sums cannot be written says so once;
// the track and its boxes keep the sums they had, and the next row stored
// once the file takes writes brings them in step with both rows.
TEST_F(LeaversWindowTest, SumsThatCannotBeWrittenAreTold)
{
    SetSchoolKind(t.app, QStringLiteral("100005"), QStringLiteral("BK"));
    // V5191W is stored as 0 from the start, so the first case can check that a refused sum leaves
    // exactly this value.
    AddTrack(t, 1, {{QStringLiteral("V51SGL"), QStringLiteral("A01")}, {QStringLiteral("V51FKNEU"), QStringLiteral("10900")},
                    {QStringLiteral("V51JG"), QStringLiteral("01")}, {QStringLiteral("V5191W"), 0}});
    auto w = open(QStringLiteral("100005"), QStringLiteral("BK"));
    DataGrid* g2 = w->grid(QStringLiteral("Grid2"));
    const auto femaleSum = [this] {
        return t.surveyValue(QStringLiteral("SELECT V5191W FROM Satz51 WHERE V51SatzID = 1")).toInt();
    };
    struct Case {
        const char* name;
        bool writesFail;
        const char* female;
        int storedSum;
        const char* boxSum;
    };
    // The second case expects 3 + 2 = 5, not 2. The row of the first case was stored although its
    // sum was not, and the next calculation has to take in both rows.
    const Case cases[] = {
        {"write refused", true, "3", 0, "0"},
        {"write taken", false, "2", 5, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Blocks updates of the tracks only. The leaver row goes into Satz54, so its commit below
        // has to succeed even in this case.
        if (c.writesFail)
            testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz51"), QStringLiteral("UPDATE"));
        t.ui.messages.clear();
        w->leaverToolbar()->press(QStringLiteral("Einfügen"));
        // Turns the current row, counted from 1, into the model row counted from 0. The new row is
        // row 0 in the first case and row 1 in the second.
        const int row = g2->currentRow() - 1;
        ASSERT_EQ(g2->editState(), GridModel::EditState::Adding);
        ASSERT_TRUE(g2->model().setCellValue(row, column(g2, "V54AART"), QStringLiteral("2")));
        ASSERT_TRUE(g2->model().setCellValue(row, column(g2, "V5462W"), QString::fromUtf8(c.female)));
        ASSERT_TRUE(g2->commitPendingRow().ok());
        // Lifts the fault before the checks, so that an ASSERT leaving the test early does not
        // leave it in place.
        testing_support::LetWritesSucceed(t.app.paths.SurveyDbPath);
        // Gathers the texts so that a wrong count prints the messages themselves.
        QStringList told;
        for (const platform::ui::Message& m : t.ui.messages)
            told.append(m.text);
        if (c.writesFail) {
            ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
            EXPECT_TRUE(told.first().startsWith(QStringLiteral("Fehler beim Berechnen der Summen des Bildungsgangs")))
                << told.first().toStdString();
            EXPECT_EQ(t.ui.messages.first().icon, platform::ui::Icon::Critical);
        } else {
            EXPECT_TRUE(told.isEmpty()) << told.join(u'|').toStdString();
        }
        EXPECT_EQ(femaleSum(), c.storedSum);
        EXPECT_EQ(w->sumBox(1)->text(), QString::fromUtf8(c.boxSum));
    }
    // Both rows are there, so the failed sum did not undo the first one.
    EXPECT_EQ(g2->rowCount(), 2);
}

}  // namespace

namespace {

// The window of the demo grammar school with its sample tracks, the track
// of the default data current (green) with its leaver rows.
TEST_F(LeaversWindowTest, TheWindowOfTheDemoGrammarSchool)
{
    // The sample rows have to be in the database before the window opens, because it fills its
    // grids at that point.
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb, {QStringLiteral("Satz51"), QStringLiteral("Satz54")});
    t.app.startup.PresetFileSetting = QStringLiteral("23");
    auto w = open(QStringLiteral("100002"), QStringLiteral("GY"));
    // Replaces the size set by open(), so that the picture saved at the end has a fixed size of
    // its own.
    w->resize(1500, 800);
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    // Grade 09 with its default-data track, and the two tracks of the
    // final grade whose leavers the examination results are reconciled with.
    ASSERT_EQ(g1->rowCount(), 4);
    EXPECT_EQ(w->currentTrackId(), 1);
    EXPECT_EQ(w->trackHighlight(), platform::ui::colorFromWindows(kDefaultDataGreen));
    EXPECT_EQ(w->grid(QStringLiteral("Grid2"))->rowCount(), 3);
    // The sample sums agree with the sample rows: nothing is rewritten.
    EXPECT_EQ(w->sumBox(0)->text(), QStringLiteral("25"));
    EXPECT_EQ(w->sumBox(2)->text(), QStringLiteral("3"));
    // Writing a changed sum would mark the total check. The unmarked date therefore shows that the
    // sample tracks already hold the sums of their rows.
    EXPECT_NE(TotalCheckDate(t), QStringLiteral("01.01.1950"));
    testing_support::saveScreenshot(*w, "frmSCD012A-default-track.png");
}

}  // namespace

namespace {

// For this track the list of leaving kinds is empty, so a row could not be completed. The insert
// key has to say so and must not begin one.
TEST_F(LeaversWindowTest, NoLeaverRowForATrackWithoutLeavingKinds)
{
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("GY"));
    AddTrack(t, 1, {{QStringLiteral("V51JG"), QStringLiteral("09")}, {QStringLiteral("V51SGL"), QStringLiteral("Y01")}});
    auto w = open(QStringLiteral("100002"), QStringLiteral("GY"));
    t.ui.messages.clear();
    w->leaverToolbar()->press(QStringLiteral("Einfügen"));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.first().text, LeavingKindListEmptyMessage());
    EXPECT_EQ(w->grid(QStringLiteral("Grid2"))->editState(), GridModel::EditState::None);
    EXPECT_EQ(w->grid(QStringLiteral("Grid2"))->rowCount(), 0);
}

}  // namespace

namespace {

TEST_F(LeaversWindowTest, AHeaderSortLocksTheBoxesUntilTheStandardOrder)
{
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("GY"));
    AddTrack(t, 1, {{QStringLiteral("V51JG"), QStringLiteral("09")}, {QStringLiteral("V51SGL"), QStringLiteral("Y01")}});
    AddTrack(t, 2, {{QStringLiteral("V51JG"), QStringLiteral("09")}, {QStringLiteral("V51SGL"), QStringLiteral("Y06")}});
    auto w = open(QStringLiteral("100002"), QStringLiteral("GY"));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    const int sgl = column(g1, "V51SGL");
    // Sends the click signal and then sorts by hand, as the signal is emitted here without a real
    // click on the header. The window sets its custom sort mark in this course.
    emit g1->headerClicked(sgl, false);
    // The first sort of the column is ascending and the second turns it round, which puts Y06
    // before Y01.
    ASSERT_TRUE(g1->sortByColumn(sgl, false).ok());
    ASSERT_TRUE(g1->sortByColumn(sgl, false).ok());  // descending
    EXPECT_TRUE(w->customSortActive());
    EXPECT_EQ(g1->currentRow(), 1);
    // The grid stays on row 1, but another track stands there now. The window has to follow the
    // track and not the row number, or the boxes would still belong to track 1.
    EXPECT_EQ(w->currentTrackId(), 2);
    t.ui.messages.clear();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(w->remarkBox(), &key);
    // With the custom order active the key must be answered with the refusal, just as when the
    // state is set directly.
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.first().text, CustomSortRefusalMessage());
    // The findings header clears the mark.
    emit g1->headerClicked(column(g1, "Fehler"), false);
    EXPECT_FALSE(w->customSortActive());
}

}  // namespace

namespace {

// Returns the track numbers in the order shown, so it serves both for checking a selection and for
// checking a sort order. Grid rows count from 1.
QList<qint64> TrackIds(DataGrid* g)
{
    QList<qint64> ids;
    for (int row = 1; row <= g->rowCount(); ++row)
        ids.append(g->cellValue(row, QStringLiteral("V51SatzID")).toLongLong());
    return ids;
}

// Sends the focus event directly to the widget. The handlers then run even if the test window is
// not active and could not receive the real focus.
void Focus(QWidget* w, bool in)
{
    QFocusEvent e(in ? QEvent::FocusIn : QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}

// The filter row narrows the school's tracks by bound values in the
// window's filter language; a wrong findings word keeps the rows.
TEST_F(LeaversWindowTest, TheFilterRowNarrowsTheSchoolsTracks)
{
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("GY"));
    AddTrack(t, 1, {{QStringLiteral("V51JG"), QStringLiteral("09")}, {QStringLiteral("V51SGL"), QStringLiteral("Y01")},
                    {QStringLiteral("HFehler"), 1}});
    AddTrack(t, 2, {{QStringLiteral("V51JG"), QStringLiteral("10")}, {QStringLiteral("V51SGL"), QStringLiteral("Y06")},
                    {QStringLiteral("V51SBH"), true}});
    // The apostrophe in this section would end a text literal if the filter were pasted into the
    // SQL statement. The case "O'1" relies on it.
    AddTrack(t, 3, {{QStringLiteral("V51JG"), QStringLiteral("10")}, {QStringLiteral("V51SGL"), QStringLiteral("O'1")}});
    // Belongs to another school and matches several of the filters. It must not turn up in any
    // result, so the filter may narrow the school's list but not replace its condition.
    AddTrack(t, 4, {{QStringLiteral("zSNR"), QStringLiteral("100099")}, {QStringLiteral("V51SGL"), QStringLiteral("Y01")}});
    auto w = open(QStringLiteral("100002"), QStringLiteral("GY"));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    w->pressKey(QStringLiteral("Filter"));
    ASSERT_TRUE(g1->filterRowVisible());

    // A plain text matches the beginning, so "Y0" finds Y01 and Y06. Both % and * work as
    // wildcards, "ja" selects the true mark, and the findings words are accepted in any case and
    // with or without the blank.
    const struct {
        const char* column;
        const char* text;
        QList<qint64> ids;
    } cases[] = {
        {"V51SGL", "Y0", {1, 2}},        {"V51SGL", "Y%", {1, 2}},       {"V51SGL", "<>Y01", {2, 3}},
        {"V51SGL", "NOT LIKE Y*", {3}},  {"V51SGL", "O'1", {3}},         {"V51JG", ">=10", {2, 3}},
        {"V51SBH", "ja", {2}},           {"Fehler", "Fehler", {1}},      {"Fehler", "ohne fehler", {2, 3}},
        {"Fehler", "OhneFehler", {2, 3}},
    };
    for (const auto& c : cases) {
        // Empties the cells first, because filters of several columns would otherwise add up from
        // case to case.
        g1->clearFilters();
        g1->setFilterText(QLatin1String(c.column), QLatin1String(c.text));
        t.ui.messages.clear();
        ASSERT_TRUE(w->applyLeaverTrackFilter().ok()) << c.column << " " << c.text;
        QList<qint64> ids = TrackIds(g1);
        // The expected numbers are listed in ascending order while the grid shows its own order,
        // so the result is sorted before comparing.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.ids) << c.column << " " << c.text;
        EXPECT_TRUE(t.ui.messages.isEmpty()) << c.text;
        // After each filter the first row is current, and the window has to show that track, even
        // if the track shown before is no longer in the list.
        EXPECT_EQ(g1->currentRow(), 1);
        EXPECT_EQ(w->currentTrackId(), g1->cellValue(1, QStringLiteral("V51SatzID")).toLongLong());
    }

    // A wrong word in the findings column: the message, the rows as they were.
    g1->clearFilters();
    g1->setFilterText(QStringLiteral("Fehler"), QStringLiteral("Fehlerhaft"));
    t.ui.messages.clear();
    // The wrong word makes the call fail, and the grid keeps the two rows that the last case left
    // there, tracks 2 and 3.
    EXPECT_FALSE(w->applyLeaverTrackFilter().ok());
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.first().text,
              QStringLiteral("Falsche Operation, bitte nur 'Fehler' oder 'Ohne Fehler' eingeben"));
    EXPECT_EQ(t.ui.messages.first().title, QStringLiteral("Falsche Operation"));
    EXPECT_EQ(t.ui.messages.first().icon, platform::ui::Icon::Critical);
    EXPECT_EQ(TrackIds(g1).size(), 3 - 1);

    // Nothing left: "0 von 0", no current track, the leaver boxes empty.
    g1->clearFilters();
    g1->setFilterText(QStringLiteral("V51SGL"), QStringLiteral("ZZ"));
    // A filter without a match is a valid result, not an error. The window then has to do without
    // a current track, which it reports as number 0.
    ASSERT_TRUE(w->applyLeaverTrackFilter().ok());
    EXPECT_EQ(g1->rowCount(), 0);
    EXPECT_EQ(w->statusLabel()->text(), QStringLiteral("0 von 0"));
    EXPECT_EQ(w->currentTrackId(), 0);
    EXPECT_FALSE(w->toolbar()->isKeyEnabled(QStringLiteral("Löschen")));

    // "FilterAus" brings back every track of the school in the standard order.
    w->pressKey(QStringLiteral("FilterAus"));
    // In the standard order grade 09 comes first, and within grade 10 the section O'1 stands
    // before Y06, which gives 1, 3, 2.
    EXPECT_EQ(TrackIds(g1), (QList<qint64>{1, 3, 2}));

    // A header sort orders the school's whole standard list, filtered or not.
    g1->setFilterText(QStringLiteral("V51SGL"), QStringLiteral("Y01"));
    ASSERT_TRUE(w->applyLeaverTrackFilter().ok());
    ASSERT_EQ(TrackIds(g1), QList<qint64>{1});
    // Before the sort only track 1 is shown. Afterwards there are three, ordered by section as
    // O'1, Y01, Y06, so the sort has dropped the filter.
    ASSERT_TRUE(g1->sortByColumn(column(g1, "V51SGL"), false).ok());
    EXPECT_EQ(TrackIds(g1), (QList<qint64>{3, 1, 2}));
}

// Esc in the filter row asks; Yes puts the applied texts back, No keeps
// what was typed.
TEST_F(LeaversWindowTest, EscInTheFilterRowRestoresTheAppliedTexts)
{
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("GY"));
    AddTrack(t, 1, {{QStringLiteral("V51JG"), QStringLiteral("09")}, {QStringLiteral("V51SGL"), QStringLiteral("Y01")}});
    AddTrack(t, 2, {{QStringLiteral("V51JG"), QStringLiteral("10")}, {QStringLiteral("V51SGL"), QStringLiteral("Y06")}});
    auto w = open(QStringLiteral("100002"), QStringLiteral("GY"));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    w->pressKey(QStringLiteral("Filter"));
    g1->setFilterText(QStringLiteral("V51SGL"), QStringLiteral("Y01"));
    // From here on the applied texts are "Y01" for the section and nothing for the grade. These
    // are what Yes has to bring back.
    ASSERT_TRUE(w->applyLeaverTrackFilter().ok());
    QLineEdit* sglFilter = g1->header()->filterEdit(column(g1, "V51SGL"));
    QLineEdit* jgFilter = g1->header()->filterEdit(column(g1, "V51JG"));
    ASSERT_TRUE(sglFilter && jgFilter);

    // No comes first because it leaves the applied texts as they are, so the second round starts
    // from the same state. Both cells are typed anew in each round.
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        g1->setFilterText(QStringLiteral("V51SGL"), QStringLiteral("Y06"));
        g1->setFilterText(QStringLiteral("V51JG"), QStringLiteral("10"));
        t.ui.messages.clear();
        t.ui.queueAnswer(answer);
        // Esc is pressed in the section cell, but the answer concerns the whole filter row: the
        // grade cell is restored too.
        type(sglFilter, Qt::Key_Escape);
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_EQ(t.ui.messages.first().text, QStringLiteral("Filterbearbeitung wirklich abbrechen?"));
        EXPECT_EQ(t.ui.messages.first().icon, platform::ui::Icon::Question);
        const bool back = answer == Answer::Yes;
        EXPECT_EQ(g1->filterText(QStringLiteral("V51SGL")), back ? QStringLiteral("Y01") : QStringLiteral("Y06"));
        // No grade filter had been applied, so going back means an empty cell here.
        EXPECT_EQ(g1->filterText(QStringLiteral("V51JG")), back ? QString() : QStringLiteral("10"));
    }
    // The grid still shows what the applied filter selected.
    EXPECT_EQ(TrackIds(g1), QList<qint64>{1});
}

// The track grid explains its headers, filter cells and findings cells.
TEST_F(LeaversWindowTest, TheTrackGridsTooltips)
{
    SetSchoolKind(t.app, QStringLiteral("100005"), QStringLiteral("BK"));
    // Track 1 has a finding in MFehler and track 2 has none. This decides whether the findings
    // cell offers its click hint.
    AddTrack(t, 1, {{QStringLiteral("V51SGL"), QStringLiteral("A01")}, {QStringLiteral("MFehler"), 2}});
    AddTrack(t, 2, {{QStringLiteral("V51SGL"), QStringLiteral("A02")}});
    auto w = open(QStringLiteral("100005"), QStringLiteral("BK"));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    const int findings = column(g1, "Fehler");
    const int sgl = column(g1, "V51SGL");
    // The window has to install these three callbacks. Calling one that is empty would throw,
    // hence the ASSERT before their use.
    ASSERT_TRUE(g1->headerTip && g1->filterTip && g1->cellTip);
    EXPECT_EQ(g1->headerTip(findings).text, TrackHeaderTip(true).text);
    EXPECT_EQ(g1->headerTip(sgl).text, TrackHeaderTip(false).text);
    EXPECT_EQ(g1->filterTip(findings).text, TrackFilterTip(true).text);
    EXPECT_EQ(g1->filterTip(sgl).text, TrackFilterTip(false).text);
    EXPECT_EQ(g1->cellTip(1, findings).text, QStringLiteral("Klick öffnet das Fehlerfenster."));
    EXPECT_EQ(g1->cellTip(1, findings).title, QStringLiteral("Info"));
    // An empty text means no tip: there is nothing to open for track 2, and the section cell has
    // no hint at all.
    EXPECT_TRUE(g1->cellTip(2, findings).text.isEmpty());
    EXPECT_TRUE(g1->cellTip(1, sgl).text.isEmpty());
}

// Grid2 shows its highlight while it has the focus; taking the focus it
// stores the track being typed. The track grid is green on the focus for
// any default-data track and stores its row when the focus leaves.
TEST_F(LeaversWindowTest, FocusColoursAndTheRowOfTheOtherGridStored)
{
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("GY"));
    t.app.startup.PresetFileSetting = QStringLiteral("23");
    AddTrack(t, 1, {{QStringLiteral("V51JG"), QStringLiteral("09")}});
    // The year 2019 makes this a default-data track that is not green as the current row, so the
    // green below can come from the focus alone.
    AddTrack(t, 2, {{QStringLiteral("V51JG"), QStringLiteral("10")}, {QStringLiteral("V51VORGABE"), true},
                    {QStringLiteral("V51JAHR"), QStringLiteral("2019")}});
    auto w = open(QStringLiteral("100002"), QStringLiteral("GY"));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    DataGrid* g2 = w->grid(QStringLiteral("Grid2"));
    const QColor highlight = platform::ui::colorFromWindows(kRowHighlightColour);
    const QColor green = platform::ui::colorFromWindows(kDefaultDataGreen);

    Focus(g2->view(), true);
    EXPECT_EQ(w->leaverHighlight(), highlight);
    Focus(g2->view(), false);
    // Without the focus the leaver grid falls back to the button colour of the palette, so its
    // current row no longer stands out.
    EXPECT_EQ(w->leaverHighlight(), w->palette().color(QPalette::Button));

    // A default-data track of an earlier year: not green as the current row,
    // green while the grid has the focus, not green once it leaves.
    g1->setCurrentRow(2);
    EXPECT_EQ(w->trackHighlight(), highlight);
    Focus(g1->view(), true);
    EXPECT_EQ(w->trackHighlight(), green);
    Focus(g1->view(), false);
    EXPECT_EQ(w->trackHighlight(), highlight);

    // Leaving the track grid stores the track being typed.
    w->pressKey(QStringLiteral("Einfügen"));
    // The new row is addressed through the current row, less one for the model. The text after <<
    // helps to see why a refused cell was refused.
    ASSERT_TRUE(g1->model().setCellValue(g1->currentRow() - 1, column(g1, "V51JG"), QStringLiteral("09")))
        << g1->currentRow() << " " << (t.ui.messages.isEmpty() ? QString() : t.ui.messages.last().text).toStdString();
    // Losing the focus has to commit the pending row: the grid leaves the adding state and the
    // count rises from 2 to 3.
    Focus(g1->view(), false);
    EXPECT_EQ(g1->editState(), GridModel::EditState::None);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz51"), QStringLiteral("100002")), 3);

    // So does Grid2 taking the focus.
    w->pressKey(QStringLiteral("Einfügen"));
    ASSERT_TRUE(g1->model().setCellValue(g1->currentRow() - 1, column(g1, "V51JG"), QStringLiteral("09")))
        << g1->currentRow() << " " << g1->rowCount() << " " << int(g1->editState()) << " "
        << (t.ui.messages.isEmpty() ? QString() : t.ui.messages.last().text).toStdString();
    // Only the other grid receives an event here. The track grid gets no focus-out, so the commit
    // has to be started by Grid2, and the count rises to 4.
    Focus(g2->view(), true);
    EXPECT_EQ(g1->editState(), GridModel::EditState::None);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz51"), QStringLiteral("100002")), 4);
}

// Moving to another track first stores the leaver row being typed.
TEST_F(LeaversWindowTest, MovingInTheTrackGridStoresTheLeaverRow)
{
    SetSchoolKind(t.app, QStringLiteral("100005"), QStringLiteral("BK"));
    // The two tracks differ in the grade only, 01 and 02, and have what a leaver row needs.
    for (qint64 id : {1, 2})
        AddTrack(t, id, {{QStringLiteral("V51SGL"), QStringLiteral("A01")},
                         {QStringLiteral("V51FKNEU"), QStringLiteral("10900")},
                         {QStringLiteral("V51JG"), id == 1 ? QStringLiteral("01") : QStringLiteral("02")},
                         {QStringLiteral("V51SBH"), true}});
    auto w = open(QStringLiteral("100005"), QStringLiteral("BK"));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    DataGrid* g2 = w->grid(QStringLiteral("Grid2"));
    ASSERT_EQ(w->currentTrackId(), 1);
    w->leaverToolbar()->press(QStringLiteral("Einfügen"));
    ASSERT_EQ(g2->editState(), GridModel::EditState::Adding);
    ASSERT_TRUE(g2->model().setCellValue(0, column(g2, "V54AART"), QStringLiteral("2")));
    ASSERT_TRUE(g2->model().setCellValue(0, column(g2, "V5462"), QStringLiteral("4")));
    // The row typed in Grid2 is still pending at this point. It has to be stored while track 1 is
    // current, because Grid2 shows the rows of track 2 afterwards.
    g1->setCurrentRow(2);
    EXPECT_EQ(w->currentTrackId(), 2);
    // The query asks for track 1 by number, so a row stored under the new track would give 0 here
    // instead of 4.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT SUM(V5462) FROM Satz54 WHERE V54Satz51ID = 1")).toInt(), 4);
    // The sum of the track that was left must be brought up to date too, although the window
    // already shows track 2.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT V5191 FROM Satz51 WHERE V51SatzID = 1")).toInt(), 4);
}

// A "1" typed while no track is edited is dropped outside BK; Down on the
// last track stays there and begins no new track.
TEST_F(LeaversWindowTest, TheTrackGridsKeys)
{
    for (const char* form : {"GY", "BK", "WB"}) {
        const QString number = form == std::string_view("GY")   ? QStringLiteral("100002")
                               : form == std::string_view("BK") ? QStringLiteral("100005")
                                                                 : QStringLiteral("100006");
        SetSchoolKind(t.app, number, QLatin1String(form));
        // The three schools share one database within this test, so the track numbers are built
        // from the school number: 100002 gives 1000021 and 1000022.
        AddTrack(t, number.toLongLong() * 10 + 1, {{QStringLiteral("V51JG"), QStringLiteral("01")}});
        AddTrack(t, number.toLongLong() * 10 + 2, {{QStringLiteral("V51JG"), QStringLiteral("02")}});
        auto w = open(number, QLatin1String(form));
        DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
        ASSERT_TRUE(g1->keyDown);
        // Calls the key handler directly with a made-up key in the grade column, so that its
        // return value can be checked.
        platform::grid::qt::GridKey one{Qt::Key_1, QStringLiteral("1"), Qt::NoModifier, false, column(g1, "V51JG")};
        // True means that the handler has taken the key and the grid does nothing more with it.
        // For BK it returns false, so the key goes on to the grid.
        EXPECT_EQ(g1->keyDown(one), form != std::string_view("BK")) << form;

        g1->setCurrentRow(2);
        // Row 2 is the last row. The key must neither move the current row nor open an empty row
        // below it.
        type(g1->view(), Qt::Key_Down);
        EXPECT_EQ(g1->currentRow(), 2) << form;
        EXPECT_EQ(g1->rowCount(), 2) << form;
        EXPECT_EQ(g1->editState(), GridModel::EditState::None) << form;
    }
}

}  // namespace

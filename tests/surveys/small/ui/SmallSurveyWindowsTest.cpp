/*
 * Opens the support-group and boarding-place windows on an installed test school and checks what
 * they show, how they answer keys and clicks, and what they store. A test sets the school's kind,
 * puts rows into the survey database, builds the window and then drives it with synthetic events
 * or its own methods. Outcomes are read from the boxes, by SQL from the survey and admin
 * databases, and from the calls the windows make on the shell. School and rows come before the
 * window, since the texts expected right after opening depend on them.
 */
#include "surveys/small/boarding/ui/frmInternat.h"
#include "surveys/small/support_groups/ui/frmFoerdergruppen.h"

#include "../SmallSurveyFixture.h"
#include "plausi/PlausiState.h"
#include "plausi/TotalCheck.h"
#include "surveys/small/boarding/checks/BoardingCheckRun.h"
#include "surveys/common/ui/SurveyToolbar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace surveys::small;
using namespace small_testing;
using support_groups::SupportGroupVariant;
using support_groups::ui::frmFoerdergruppen;
using boarding::ui::frmInternat;
using testing_support::InstalledSchool;

namespace {

// The windows are locals of the tests, so they are destroyed before the school and the shell they
// were built with. GoogleTest makes a new fixture per test, so counters and lists start empty each
// time.
class SmallSurveyWindowsTest : public ::testing::Test {
protected:
    SmallSurveyWindowsTest()
    {
        // The SELECTs on Satz90 and Satz97 in these tests name no school. They give a definite
        // answer because the test's own row is the one they find, which sample rows would upset.
        testing_support::RemoveSampleSurveyRows(*t.app.db.SurveyDb);
        // Each test names the catalogue rows it relies on.
        t.keyTables(QStringLiteral("DELETE FROM FehlerTabelle_2014 WHERE BC = 17 Or BC = 24"));
        // The shell callbacks record instead of acting: leaving a window or opening another form
        // leaves the tested window alive, so a test can go on using it.
        shell.closeSurveyForm = [this] { ++closed; };
        shell.showForm = [this](const QString& form) { shown.append(form); };
        // Number and name are joined by one blank, so a call with 24 and "Fördergruppen" is
        // compared as "24 Fördergruppen".
        shell.showErrorWindow = [this](int beleg, const QString& id) {
            errorWindows.append(QString::number(beleg) + u' ' + id);
        };
    }

    // The default number is the one the boys-only test writes literally into PlausiTabelle; change
    // both together or its finding belongs to another school.
    void school(const QString& form, const QString& number = QStringLiteral("100001"))
    {
        SetSchoolKind(t.app, number, form);
    }

    // Activating the window matters for the focus tests: in Qt, setFocus() on a box takes effect
    // once its window is the active one, and QApplication::focusWidget() is what the Enter test
    // reads.
    std::unique_ptr<frmFoerdergruppen> supportGroups(SupportGroupVariant variant)
    {
        auto w = std::make_unique<frmFoerdergruppen>(t.app, shell, variant);
        w->resize(1100, 800);
        w->show();
        QApplication::setActiveWindow(w.get());
        return w;
    }

    std::unique_ptr<frmInternat> boardingWindow()
    {
        auto w = std::make_unique<frmInternat>(t.app, shell);
        w->resize(900, 600);
        w->show();
        QApplication::setActiveWindow(w.get());
        return w;
    }

    // Gives the current school's PlDatum as text. A missing row, a Null and a failed query come
    // out alike as an empty string, which the tests read as "not marked".
    QString totalCheckDate()
    {
        auto v = t.app.db.AdminDb->scalar(QStringLiteral("SELECT PlDatum FROM GesamtPrüfung WHERE zSNR = ?"),
                                          {t.app.school.CurrentSchoolNumber});
        return v.ok() ? v.value().toString() : QString();
    }

    // Sends a key press straight to the widget, without a release and whether or not it has the
    // focus. The text has to be passed along for typed characters, because a line edit inserts the
    // event's text and not its key code. sendEvent() returns after the handlers have run, so
    // results can be checked at once.
    static void press(QWidget* w, int key, const QString& text = {})
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &down);
    }
    // Delivers the focus-out event without moving the focus, so leaving a box can be tested with
    // no other box being entered.
    static void leave(QWidget* w)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &out);
    }

    QVariant value(const QString& sql) { return t.surveyValue(sql); }

    InstalledSchool t;
    surveys::common::SurveyShell shell;
    int closed = 0;
    QStringList shown;
    QStringList errorWindows;
};

// --- support groups ---------------------------------------------------------------

TEST_F(SmallSurveyWindowsTest, TheGeneralVariantShowsDerivedCountsGreyAndZeroFillsTheTypedOnes)
{
    school(QStringLiteral("GY"));
    // Null in the typed columns, here and in the UPDATE below, is what the zero fill has to turn
    // into "0".
    Insert(t, QStringLiteral("Satz90"), {{QStringLiteral("X90DFGGR"), QVariant()}, {QStringLiteral("X90BF"), false}});
    t.survey(QStringLiteral("UPDATE Satz90 SET X90DFGTI = Null, X90DFKTNZ = Null"));
    // One class row with 12 pupils is the source of both derived counts: box 0 shows 1 group and
    // box 2 shows 12 participants.
    Insert(t, QStringLiteral("Satz81"), {{QStringLiteral("K81KLAK"), QStringLiteral("V1")},
                                        {QStringLiteral("K81KART"), QStringLiteral("SG")},
                                        {QStringLiteral("K81S"), 12}});
    auto w = supportGroups(SupportGroupVariant::General);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Deutschfördergruppen und Internationale Förderklassen"));
    EXPECT_EQ(w->helpContext(), 111);
    EXPECT_EQ(w->box(0)->text(), QStringLiteral("1"));
    EXPECT_EQ(w->box(2)->text(), QStringLiteral("12"));
    // Disabled and without a focus policy, the derived boxes can be reached neither by typing nor
    // by tabbing.
    for (int derived : {0, 2}) {
        EXPECT_FALSE(w->box(derived)->isEnabled());
        EXPECT_EQ(w->box(derived)->focusPolicy(), Qt::NoFocus);
    }
    for (int typed : {1, 3, 4, 5}) {
        EXPECT_TRUE(w->box(typed)->isEnabled());
        EXPECT_EQ(w->box(typed)->text(), QStringLiteral("0"));
    }
    EXPECT_FALSE(w->confirmBox()->isChecked());
    // The sum is the derived 12 plus the typed box that was filled with 0.
    EXPECT_EQ(w->label2(10)->text(), QStringLiteral("12"));
    // The notes are laid out by their word-wrapped labels: one blank between
    // words, each footnote on a line of its own.
    EXPECT_EQ(w->label3(2)->text(),
              QStringLiteral(" Weitere Hinweise finden sich durch Drücken der <F1> Taste oder in den "
                             "Eintragungshilfen unter dem Menüpunkt 'Hilfe'."));
    EXPECT_TRUE(w->label3(1)->text().startsWith(QStringLiteral("* Deutschfördermaßnahmen")));
    EXPECT_TRUE(w->label3(1)->text().contains(QStringLiteral("hier nicht zu erfassen.\n** Bei den")));
    // Two line breaks mean three lines, so word wrapping must not add breaks of its own to the
    // text.
    EXPECT_EQ(w->label3(1)->text().count(u'\n'), 2);
    EXPECT_TRUE(w->toolbar()->hasKey(QStringLiteral("Info")));
    // The key exists but is hidden; hasKey() alone would not tell the two apart.
    EXPECT_FALSE(w->toolbar()->isKeyVisible(QStringLiteral("Info")));
}

TEST_F(SmallSurveyWindowsTest, EnterMovesInTheVariantsOrderAndBeeps)
{
    struct Case {
        const char* form;
        SupportGroupVariant variant;
        // The first entry is the box that gets the focus, and each later one is where a single
        // Enter must lead. For the general variant 1, 3, 5, 4, 1 passes over the derived boxes 0
        // and 2 and wraps round at the end.
        QList<int> order;
    };
    const Case cases[] = {
        {"GY", SupportGroupVariant::General, {1, 3, 5, 4, 1}},
        {"FW", SupportGroupVariant::Waldorf, {0, 2, 4, 1, 3, 5, 0}},
        {"BK", SupportGroupVariant::Vocational, {3, 12, 21, 4, 13, 22, 5}},
        {"BK", SupportGroupVariant::Vocational, {8, 17, 26, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        // The cases share one database, so the row of the previous case has to go before the next
        // one is inserted.
        t.survey(QStringLiteral("DELETE FROM Satz90"));
        school(QString::fromLatin1(c.form));
        Insert(t, QStringLiteral("Satz90"), {});
        auto w = supportGroups(c.variant);
        w->box(c.order.first())->setFocus();
        // The beep counter runs on through the cases; the expectation below is therefore relative
        // to this value.
        const int beeps = t.ui.beeps;
        for (qsizetype i = 1; i < c.order.size(); ++i) {
            // The key goes to whichever box has the focus now, so the walk is a chain: one wrong
            // stop makes the following steps fail too, and the printed index shows where it began.
            press(QApplication::focusWidget(), Qt::Key_Return, QStringLiteral("\r"));
            EXPECT_EQ(QApplication::focusWidget(), w->box(c.order.at(i))) << i;
        }
        // One beep per Enter: five entries in the order mean four presses and four more beeps.
        EXPECT_EQ(t.ui.beeps, beeps + c.order.size() - 1);
    }
}

TEST_F(SmallSurveyWindowsTest, TheVocationalBoxesWithoutAColumnStayEmptyAndOutOfTheSums)
{
    school(QStringLiteral("BK"));
    // The numbers are chosen so that the sums can be told apart: 2 and 9 stand alone, while 7 and
    // 1 have to be added to give 8.
    Insert(t, QStringLiteral("Satz90"), {{QStringLiteral("X90ADSGR"), 2}, {QStringLiteral("X90ADSTI"), 9},
                                        {QStringLiteral("X90ADSTNZ"), 7}, {QStringLiteral("X90ETNZ"), 1}});
    auto w = supportGroups(SupportGroupVariant::Vocational);
    EXPECT_EQ(w->helpContext(), 168);
    // These boxes have no column behind them, so they must not be filled with "0" as the typed
    // boxes are.
    for (int i : {18, 19, 20}) {
        EXPECT_EQ(w->box(i)->text(), QString());
        EXPECT_FALSE(w->box(i)->isEnabled());
    }
    EXPECT_EQ(w->label2(9)->text(), QStringLiteral("2"));
    EXPECT_EQ(w->label2(10)->text(), QStringLiteral("9"));
    EXPECT_EQ(w->label2(11)->text(), QStringLiteral("8"));
    EXPECT_EQ(w->label2(15)->text(), QStringLiteral("darunter:Anzahl neu zugwanderte Teilnehmer"));
}

TEST_F(SmallSurveyWindowsTest, TypingSavingAndTheTotalCheck)
{
    school(QStringLiteral("GY"));
    Insert(t, QStringLiteral("Satz90"), {});
    auto w = supportGroups(SupportGroupVariant::General);
    QLineEdit* groups = w->box(1);
    groups->setFocus();
    // Done after the window is open, so that a mark found later comes from the typing and not from
    // the opening.
    t.admin(QStringLiteral("DELETE FROM GesamtPrüfung"));
    // A refused letter must have no side effect but the beep: the text stays "0" and the total
    // check is not marked.
    press(groups, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(t.ui.beeps, 1);
    EXPECT_EQ(groups->text(), QStringLiteral("0"));
    EXPECT_EQ(totalCheckDate(), QString());

    // Ticking the box stores the confirmation and leaves the total check alone.
    w->confirmBox()->click();
    EXPECT_TRUE(value(QStringLiteral("SELECT X90BF FROM Satz90")).toBool());
    EXPECT_EQ(totalCheckDate(), QString());

    // With the old "0" selected, the typed 3 replaces it instead of being added to it.
    groups->selectAll();
    press(groups, Qt::Key_3, QStringLiteral("3"));
    EXPECT_EQ(totalCheckDate(), QString::fromLatin1(plausi::kTotalCheckOutdated));
    EXPECT_EQ(w->label2(9)->text(), QStringLiteral("0"));  // not while typing
    // Leaving the box is what stores the value and recalculates the sum; the key press before it
    // had marked the total check already.
    leave(groups);
    EXPECT_EQ(value(QStringLiteral("SELECT X90DFGGR FROM Satz90")).toInt(), 3);
    EXPECT_EQ(w->label2(9)->text(), QStringLiteral("3"));

    // An emptied box is 0 when it is left, and marks the total check.
    t.admin(QStringLiteral("DELETE FROM GesamtPrüfung"));
    groups->clear();
    leave(groups);
    EXPECT_EQ(groups->text(), QStringLiteral("0"));
    EXPECT_EQ(totalCheckDate(), QString::fromLatin1(plausi::kTotalCheckOutdated));

    // Pasted text that is no count is kept out by the box.
    groups->setText(QStringLiteral("5"));
    groups->selectAll();
    // In Qt, insert() validates its result like a paste does, while setText() does not. The
    // selected 5 survives because the refused insertion is dropped as a whole.
    groups->insert(QStringLiteral("x7"));
    EXPECT_EQ(groups->text(), QStringLiteral("5"));

    // Closing fills an empty box with 0 and stores it.
    w->box(5)->setText(QStringLiteral("4"));
    w->box(3)->clear();
    w->close();
    // Read in the order of the query: 4 from box 5, 0 from the emptied box 3, and 5 from box 1.
    // That 5 was set by setText() and no leave() followed, so closing has to store it.
    EXPECT_EQ(value(QStringLiteral("SELECT X90DFGTNZ & '|' & X90DFGTI & '|' & X90DFGGR FROM Satz90")).toString(),
              QStringLiteral("4|0|5"));
}

TEST_F(SmallSurveyWindowsTest, ASaveNeverWritesOlderDerivedCountsBack)
{
    school(QStringLiteral("GY"));
    Insert(t, QStringLiteral("Satz90"), {});
    auto w = supportGroups(SupportGroupVariant::General);
    EXPECT_EQ(w->box(2)->text(), QStringLiteral("0"));
    // The class data change and are derived again while the window is open.
    t.survey(QStringLiteral("UPDATE Satz90 SET X90DFKGR = 2, X90DFKTI = 30"));
    w->box(1)->setText(QStringLiteral("1"));
    ASSERT_TRUE(w->commitGrids());
    // A save that wrote the shown zeros back would give 0|0|1. The save may touch the typed
    // columns but must leave the derived ones as they are in the row.
    EXPECT_EQ(value(QStringLiteral("SELECT X90DFKGR & '|' & X90DFKTI & '|' & X90DFGGR FROM Satz90")).toString(),
              QStringLiteral("2|30|1"));
    // A check run reads the row again: the window shows the new counts.
    w->errorButton()->click();
    EXPECT_EQ(w->box(2)->text(), QStringLiteral("30"));
    EXPECT_EQ(errorWindows, QStringList{QStringLiteral("24 Fördergruppen")});

    // The vocational variant likewise.
    t.survey(QStringLiteral("DELETE FROM Satz90"));
    school(QStringLiteral("BK"));
    Insert(t, QStringLiteral("Satz90"), {});
    auto v = supportGroups(SupportGroupVariant::Vocational);
    // Here X90IFKGR is the derived column and box 3 holds X90ADSGR, so 4 from the table and 2 from
    // the box must both survive the save.
    t.survey(QStringLiteral("UPDATE Satz90 SET X90IFKGR = 4"));
    v->box(3)->setText(QStringLiteral("2"));
    ASSERT_TRUE(v->commitGrids());
    EXPECT_EQ(value(QStringLiteral("SELECT X90IFKGR & '|' & X90ADSGR FROM Satz90")).toString(), QStringLiteral("4|2"));
}

TEST_F(SmallSurveyWindowsTest, FehlerAnzeigenColoursTheTypedBoxes)
{
    school(QStringLiteral("FW"));
    Insert(t, QStringLiteral("Satz90"), {{QStringLiteral("X90BF"), false}});
    // The constructor removed the catalogue rows of 24, so this one supplies the class H that the
    // finding's colour depends on.
    AddCatalogueRow(t, 24, QStringLiteral("QAA01"), QStringLiteral("H"));
    auto w = supportGroups(SupportGroupVariant::Waldorf);
    // No value means that the boxes keep the window's own colour, which is the state before a
    // check run.
    EXPECT_FALSE(w->typedBoxColour().has_value());
    w->errorButton()->click();
    EXPECT_EQ(w->typedBoxColour(), std::optional<quint32>(255u));
    // The option is read again on refresh: the finding stays the same and no second run is needed
    // for the other colour.
    t.app.options.RedWeaknessColours = true;
    w->refreshWindow();
    EXPECT_EQ(w->typedBoxColour(), std::optional<quint32>(16744703u));
    // Confirmed, the run finds nothing: the window's own colour.
    w->confirmBox()->click();
    w->errorButton()->click();
    EXPECT_FALSE(w->typedBoxColour().has_value());
}

TEST_F(SmallSurveyWindowsTest, TheToolbarKeysWorkWithoutAGrid)
{
    // Captured by reference in the callback, and declared ahead of both windows so that it
    // outlives them.
    int printed = 0;
    shell.printActiveForm = [&printed] { ++printed; };
    school(QStringLiteral("GY"));
    Insert(t, QStringLiteral("Satz90"), {});
    // Set before the window is built, since the help key is expected to be disabled right after
    // opening.
    t.app.InternetAvailable = 0;
    auto w = supportGroups(SupportGroupVariant::General);
    EXPECT_FALSE(w->toolbar()->isKeyEnabled(QStringLiteral("Eintragungshilfen")));
    w->pressKey(QStringLiteral("drucken"));
    EXPECT_EQ(printed, 1);
    w->pressKey(QStringLiteral("Info"));
    w->pressKey(QStringLiteral("Exit"));
    EXPECT_EQ(closed, 1);
    // Three keys were pressed, yet exactly one form was opened and one close reported, so the
    // print key does neither.
    EXPECT_EQ(shown, QStringList{QStringLiteral("frmGesamtDaten")});

    auto b = boardingWindow();
    b->pressKey(QStringLiteral("drucken"));
    EXPECT_EQ(printed, 2);
    b->pressKey(QStringLiteral("Exit"));
    // The counter is shared by both windows: one close from the first and one from this.
    EXPECT_EQ(closed, 2);
}

// --- boarding places -------------------------------------------------------------

TEST_F(SmallSurveyWindowsTest, TheBoardingRowIsAddedAtFirstOpeningAndTheListHoldsFourEntries)
{
    school(QStringLiteral("GY"));
    auto w = boardingWindow();
    // No row was inserted beforehand, so this one was written by the opening. The flag reads as -1
    // because that is how a true value appears when joined into text here.
    EXPECT_EQ(value(QStringLiteral("SELECT X97Major & '|' & aktiv FROM Satz97")).toString(), QStringLiteral("24|-1"));
    EXPECT_EQ(w->kindBox()->text(), QStringLiteral("0"));
    EXPECT_EQ(w->kindList()->currentText(), QStringLiteral("kein Internat"));
    // Kind 0 means no boarding places, so the six boxes show 0 and are closed to input.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(w->box(i)->text(), QStringLiteral("0"));
        EXPECT_FALSE(w->box(i)->isEnabled());
    }
    EXPECT_EQ(w->helpTopic(), 3001);
    // Activation happens again whenever the user comes back to the window; filling the list then
    // must not append the four entries a second time.
    for (int i = 0; i < 5; ++i)
        w->activate();
    EXPECT_EQ(w->kindList()->count(), 4);
}

TEST_F(SmallSurveyWindowsTest, ChoosingBoysOnlyAfterBothClearsTheOtherBoxes)
{
    school(QStringLiteral("GY"));
    // Six filled boxes, a stored finding and an error mark in HFehler give the change of kind
    // something to clear in each place.
    Insert(t, QStringLiteral("Satz97"), {{QStringLiteral("X97INT"), QStringLiteral("3")},
                                        {QStringLiteral("X97INTM"), 5}, {QStringLiteral("X97INTW"), 6},
                                        {QStringLiteral("X97INTN"), 7}, {QStringLiteral("X97INTMB"), 5},
                                        {QStringLiteral("X97INTWB"), 6}, {QStringLiteral("X97INTNB"), 7},
                                        {QStringLiteral("aktiv"), true}, {QStringLiteral("HFehler"), 2}});
    t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) VALUES ('100001', 17, "
                           "'Internat', 'M44', '1')"));
    auto w = boardingWindow();
    EXPECT_EQ(w->boxColour(), 255u);
    EXPECT_EQ(w->kindList()->currentText(), QStringLiteral("für Jungen und Mädchen"));
    w->chooseKind(1);
    EXPECT_EQ(w->kindBox()->text(), QStringLiteral("1"));
    // These boxes held 6, 7, 6 and 7. They are set to 0 as well as disabled, so no number remains
    // for a kind that does not allow it.
    for (int i : {1, 2, 4, 5}) {
        EXPECT_EQ(w->box(i)->text(), QStringLiteral("0"));
        EXPECT_FALSE(w->box(i)->isEnabled());
    }
    EXPECT_TRUE(w->box(0)->isEnabled());
    EXPECT_EQ(w->box(0)->text(), QStringLiteral("5"));
    // Choosing another kind drops the old findings at once: colour, finding and HFehler are reset
    // without a new check run.
    EXPECT_EQ(w->boxColour(), 16777215u);
    EXPECT_EQ(Codes(t, QStringLiteral("Internat")), QStringList());
    EXPECT_EQ(value(QStringLiteral("SELECT HFehler FROM Satz97")).toInt(), 0);
    // Going back to both opens the boxes again but does not bring the former numbers back.
    w->chooseKind(3);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(w->box(i)->isEnabled());
    EXPECT_EQ(w->box(1)->text(), QStringLiteral("0"));
    // Stored by the check command's commit.
    ASSERT_TRUE(w->commitGrids());
    // The three columns are joined without a separator: kind 3, then 5 kept from the start, then 0
    // from the clearing.
    EXPECT_EQ(value(QStringLiteral("SELECT X97INT & X97INTM & X97INTW FROM Satz97")).toString(),
              QStringLiteral("350"));
}

TEST_F(SmallSurveyWindowsTest, TheBoardingBoxesTakeDigitsOnlyAndAnUnknownKindChangesNothing)
{
    school(QStringLiteral("GY"));
    Insert(t, QStringLiteral("Satz97"), {{QStringLiteral("X97INT"), QStringLiteral("7")},
                                        {QStringLiteral("X97INTM"), 5}, {QStringLiteral("aktiv"), true}});
    auto w = boardingWindow();
    // Kind 7 has no entry in the list, so nothing is selected, but the stored 5 is still shown and
    // can be edited.
    EXPECT_EQ(w->kindList()->currentIndex(), -1);
    EXPECT_TRUE(w->box(0)->isEnabled());
    EXPECT_EQ(w->box(0)->text(), QStringLiteral("5"));
    QLineEdit* box = w->box(0);
    box->setFocus();
    t.admin(QStringLiteral("DELETE FROM GesamtPrüfung"));
    press(box, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(t.ui.beeps, 1);
    EXPECT_EQ(box->text(), QStringLiteral("5"));
    EXPECT_EQ(totalCheckDate(), QString());
    box->selectAll();
    press(box, Qt::Key_8, QStringLiteral("8"));
    EXPECT_EQ(totalCheckDate(), QString::fromLatin1(plausi::kTotalCheckOutdated));
    box->clear();
    leave(box);
    EXPECT_EQ(box->text(), QStringLiteral("0"));
    // Text typed into the list's edit field stores nothing.
    w->kindList()->setEditText(QStringLiteral("irgendwas"));
    ASSERT_TRUE(w->commitGrids());
    // Neither the unknown kind nor the free text may overwrite the column: 7 is still there after
    // a successful commit.
    EXPECT_EQ(value(QStringLiteral("SELECT X97INT FROM Satz97")).toString(), QStringLiteral("7"));
}

TEST_F(SmallSurveyWindowsTest, SatzPruefenChecksWhatTheBoxesShowAndKeepsIt)
{
    school(QStringLiteral("GY"));
    t.app.school.BoardingCode = QStringLiteral("1");
    // The row says 12 while the boxes are set to 5 below, so the two sources can be told apart
    // after the run.
    Insert(t, QStringLiteral("Satz97"), {{QStringLiteral("X97INT"), QStringLiteral("1")},
                                        {QStringLiteral("X97INTM"), 12}, {QStringLiteral("X97INTMB"), 12},
                                        {QStringLiteral("aktiv"), true}});
    auto w = boardingWindow();
    w->box(0)->setText(QStringLiteral("5"));
    w->box(3)->setText(QStringLiteral("5"));
    // The check command repaints first, then checks the window.
    w->refreshWindow();
    // The run is given the application and not the window, yet it has to judge the 5s that are on
    // screen and not saved.
    surveys::small::boarding::checks::RunBoardingChecks(t.app, plausi::CheckRunMode::CurrentRecord);
    EXPECT_TRUE(Codes(t, QStringLiteral("Internat")).contains(QStringLiteral("M41")));
    EXPECT_EQ(w->box(0)->text(), QStringLiteral("5"));
    // The check stores its date but not the boxes: the row keeps 12, and the window keeps its
    // unsaved 5.
    EXPECT_EQ(value(QStringLiteral("SELECT X97INTM FROM Satz97")).toInt(), 12);
    EXPECT_EQ(value(QStringLiteral("SELECT geprüft FROM Satz97")).toDate(), t.app.today());
}

TEST_F(SmallSurveyWindowsTest, BoardingFindingsWithoutAClassPaintBlack)
{
    school(QStringLiteral("GY"));
    // Contradicts the kind 0 that a newly added row gets, which is what produces the finding
    // below.
    t.app.school.BoardingCode = QStringLiteral("1");
    auto w = boardingWindow();
    EXPECT_EQ(w->boxColour(), 16777215u);
    // K 0 while the directory says boys only: M12, without a catalogue row.
    w->errorButton()->click();
    EXPECT_EQ(Codes(t, QStringLiteral("Internat")), QStringList{QStringLiteral("M12")});
    // The constructor deleted the catalogue rows of 17, so M12 has no class to take a colour from
    // and 0 is expected.
    EXPECT_EQ(w->boxColour(), 0u);
    EXPECT_EQ(errorWindows, QStringList{QStringLiteral("17 Internat")});
}

// Pictures of the two windows on demo schools, written when asked for
// (KVQ_SCREENSHOT_DIR).
TEST_F(SmallSurveyWindowsTest, Screenshots)
{
    // Without the variable the test is skipped, not failed. The directory has to exist already,
    // because saving a picture does not create it.
    const QString dir = qEnvironmentVariable("KVQ_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "KVQ_SCREENSHOT_DIR not set";
    // Puts back the sample rows the constructor removed, so that the pictures show filled forms.
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb);
    school(QStringLiteral("GY"), QStringLiteral("100002"));
    AddCatalogueRow(t, 24, QStringLiteral("QAA01"), QStringLiteral("H"));
    AddCatalogueRow(t, 24, QStringLiteral("QBC02"), QStringLiteral("K"));
    {
        // The block ends the first window's life before the school is switched for the second.
        auto w = supportGroups(SupportGroupVariant::General);
        w->errorButton()->click();
        // Lets pending layout and paint events run, so the picture shows the state after the
        // check.
        QApplication::processEvents();
        EXPECT_TRUE(w->grab().save(QDir(dir).filePath(QStringLiteral("support-groups-general.png"))));
    }
    school(QStringLiteral("BK"), QStringLiteral("100005"));
    t.app.school.BoardingCode = QStringLiteral("1");
    AddCatalogueRow(t, 17, QStringLiteral("M61"), QStringLiteral("H"));
    {
        auto w = boardingWindow();
        w->errorButton()->click();
        QApplication::processEvents();
        EXPECT_TRUE(w->grab().save(QDir(dir).filePath(QStringLiteral("boarding-places.png"))));
    }
}

}  // namespace

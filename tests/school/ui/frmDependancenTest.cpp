/*
 * Checks the window for the addresses of a school and the dialog that assigns one of them to
 * selected classes. Addresses are stored in Satz02 and their totals rows in Satz88, and many tests
 * follow a change through the grid into both tables, because the two have to stay in step. The
 * fixture logs a school in, opens the window and records what it asks of its surroundings through
 * the shell callbacks. Answers to questions are queued in advance, and messages are read back from
 * t.ui. Further tests make reads or writes of single tables fail and check that the user is told
 * and that nothing unsaved looks saved.
 */
#include "school/ui/frmDependancen.h"
#include "school/ui/frmAdrvergeben.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "school/AddressForm.h"
#include "support/DatabaseFaults.h"
#include "support/InstalledSchool.h"
#include "support/SampleSurveyRows.h"
#include "surveys/common/ErrorColumn.h"
#include "surveys/kld/ui/frmKLD323.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace school;
using platform::grid::GridModel;
using platform::grid::qt::DataGrid;
using platform::ui::Answer;
using school::ui::frmAdrvergeben;
using school::ui::frmDependancen;
using testing_support::InstalledSchool;
using testing_support::InsertSampleSurveyRows;
using namespace Qt::StringLiterals;

namespace {

// Starts with addresses for 100003 and 100007 alone, so that 100001 can serve as the school
// without any. The shell callbacks are set in the constructor, before a test builds a window from
// the shell, and note closing, opened forms and menu changes in the members below.
class frmDependancenTest : public ::testing::Test {
protected:
    frmDependancenTest()
    {
        // The demo addresses of 100003 and 100007 are what these tests look at.
        InsertSampleSurveyRows(*t.app.db.SurveyDb, {u"Satz02"_s, u"Satz88"_s});
        t.survey(u"DELETE * FROM Satz02 WHERE zSNR <> '100003' AND zSNR <> '100007'"_s);
        t.survey(u"DELETE * FROM Satz88 WHERE zSNR <> '100003' AND zSNR <> '100007'"_s);
        shell.closeSurveyForm = [this] { ++closed; };
        shell.showForm = [this](const QString& form) { shown.append(form); };
        shell.setMenuItemVisible = [this](const QString& item, bool visible) { menuVisible[item] = visible; };
    }

    // The order matters: the window reads its addresses while it is built, so the school has to be
    // logged in and its form set by then. The caller owns the window.
    std::unique_ptr<frmDependancen> open(const QString& number, const QString& form = u"FW"_s)
    {
        t.logIn(number);
        t.app.school.SchoolForm = form;
        return std::make_unique<frmDependancen>(t.app, shell);
    }
    static DataGrid* grid(frmDependancen& w) { return w.grid(u"Grid1"_s); }
    static int column(DataGrid* g, const char16_t* name) { return g->model().columnIndex(QString::fromUtf16(name)); }
    // Finds an address by its key letter. Grid rows count from 1, so 0 is free to mean "not
    // shown"; the model underneath counts from 0, and calls to it need the row less one.
    static int rowOf(DataGrid* g, const char16_t* key)
    {
        for (int r = 1; r <= g->rowCount(); ++r)
            if (g->cellText(r, u"B02MERKMAL"_s) == QString::fromUtf16(key))
                return r;
        return 0;
    }

    InstalledSchool t;
    surveys::common::SurveyShell shell;
    int closed = 0;
    QStringList shown;
    // Holds just the items the window has set. A missing entry therefore means "not touched",
    // which differs from an entry with false.
    QHash<QString, bool> menuVisible;
};

TEST_F(frmDependancenTest, ASchoolWithoutAddressesGetsTheNoticeAndAddressA)
{
    // The fixture has removed the rows of this school, so opening finds nothing and creates
    // address A with "01" as B02STA. Its totals row in Satz88 is created along with it.
    auto w = open(u"100001"_s, u"G "_s);
    DataGrid* g = grid(*w);
    ASSERT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->cellText(1, u"B02MERKMAL"_s), u"A"_s);
    EXPECT_EQ(g->cellText(1, u"B02STA"_s), u"01"_s);
    ASSERT_FALSE(t.ui.messages.isEmpty());
    EXPECT_TRUE(t.ui.messages.first().text.startsWith(u"Da dieser Beleg leer ist,"_s));
    EXPECT_EQ(w->windowTitle(), u"Adressen Ihrer Schule"_s);
    EXPECT_EQ(w->totalsButton()->text(), u"Schülersummen"_s);
    EXPECT_FALSE(menuVisible.contains(u"mnuPruefungSatz"_s));  // one address: left as it is
    EXPECT_EQ(t.surveyCount(u"Satz88"_s, u"100001"_s), 1);
}

TEST_F(frmDependancenTest, ASchoolThatExpectsDefaultDataOpensEmptyWithoutNotice)
{
    t.logIn(u"100001"_s);
    // The flag has to be set before the window is built, because the first address is created
    // during opening. With it set the grid stays empty.
    t.app.school.PresetDataExpected = true;
    frmDependancen w(t.app, shell);
    EXPECT_EQ(grid(w)->rowCount(), 0);
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(frmDependancenTest, SupersededAddressesAreHiddenAndPredefinedRowsAreGreenAndRefuseInput)
{
    auto w = open(u"100007"_s);
    DataGrid* g = grid(*w);
    ASSERT_EQ(g->rowCount(), 2);  // A and C; B is superseded
    EXPECT_EQ(rowOf(g, u"B"), 0);
    // The default of true makes the check fail if the window never set the item, so a missing call
    // is not mistaken for a hidden item.
    EXPECT_EQ(menuVisible.value(u"mnuPruefungSatz"_s, true), false);
    const int a = rowOf(g, u"A");
    ASSERT_EQ(a, 1);
    EXPECT_EQ(w->selectionColour(), kPredefinedColour);

    // Green but the kind and the seat.
    platform::grid::RowStyle style;
    // The style starts with one unset colour per column, and drawing the row fills in what
    // applies. An invalid colour afterwards means that the column was left in its normal look.
    style.fill(g->model().columnCount());
    g->rowDrawn(a, style);
    EXPECT_EQ(style.background[column(g, u"B02ORT")], platform::ui::colorFromWindows(kPredefinedColour));
    EXPECT_FALSE(style.background[column(g, u"B02ART")].isValid());

    // A typed character outside kind and seat is swallowed with the message.
    platform::grid::qt::GridKey key;
    key.text = u"x"_s;
    key.column = column(g, u"B02ORT");
    // True means that the key was consumed and does not reach the cell. In the kind column the
    // result is false, so editing goes on as usual.
    EXPECT_TRUE(g->keyDown(key));
    ASSERT_FALSE(t.ui.messages.isEmpty());
    EXPECT_EQ(t.ui.messages.last().title, u"Adressen"_s);
    key.column = column(g, u"B02ART");
    key.text = u"9"_s;
    EXPECT_FALSE(g->keyDown(key));

    // A value set into such a cell is refused as well; the stored row stays.
    t.ui.messages.clear();
    GridModel& m = g->model();
    // This goes past the keyboard, as a paste might, and must be stopped too. The row is passed as
    // a - 1 because the model counts from 0. The database is read afterwards, since the grid alone
    // would not show a value that was stored by mistake.
    EXPECT_FALSE(m.setCellValue(a - 1, column(g, u"B02ORT"), u"Neuss"_s));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.app.forms.GridInputRejected);
    EXPECT_EQ(t.surveyValue(u"Select B02ORT From Satz02 Where zSNR = '100007' And B02MERKMAL = 'A'"_s).toString(),
              u"Düsseldorf"_s);
    // Deleting it is refused.
    g->setCurrentRow(a);
    // No answer is queued, as a predefined address gets a refusal and not a question. Address C,
    // which is not predefined, is asked about and deleted in a later test.
    w->pressKey(u"Löschen"_s);
    EXPECT_TRUE(t.ui.messages.last().text.startsWith(u"Sie wollen eine Adresse der Vorgabedaten löschen!"_s));
    EXPECT_EQ(g->rowCount(), 2);
}

TEST_F(frmDependancenTest, ACtrlHeaderSortOrdersByTheColumnsLeftToRight)
{
    auto w = open(u"100007"_s);
    DataGrid* g = grid(*w);
    // The town is sorted first and the postcode added with the second argument set to true. The
    // postcode still comes first in the statement, because the order of the columns in the grid
    // counts and not the order of the clicks.
    ASSERT_TRUE(g->sortByColumn(column(g, u"B02ORT"), false).ok());
    ASSERT_TRUE(g->sortByColumn(column(g, u"B02PLZ"), true).ok());
    EXPECT_TRUE(g->model().statement().endsWith(u" ORDER BY [B02PLZ] ASC,[B02ORT] ASC"_s))
        << g->model().statement().toStdString();
    EXPECT_EQ(g->currentRow(), 1);
    const auto tip = g->headerTip(column(g, u"B02PLZ"));
    EXPECT_EQ(tip.title, u"Info zur Sortierungs-Funktion"_s);

    t.ui.messages.clear();
    (void)g->sortByColumn(column(g, surveys::common::kErrorColumn), false);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.first().text, u"Nach dieser Spalte kann nicht sortiert werden"_s);

    w->pressKey(u"Sort"_s);
    EXPECT_TRUE(g->model().statement().endsWith(u"ORDER BY B02Merkmal"_s)) << g->model().statement().toStdString();
}

TEST_F(frmDependancenTest, RecordCheckItemFollowsInsertAndDelete)
{
    auto w = open(u"100007"_s);
    DataGrid* g = grid(*w);
    // Delete the own address C: one question, then its totals row goes.
    g->setCurrentRow(rowOf(g, u"C"));
    t.ui.queueAnswer(Answer::Yes);
    w->pressKey(u"Löschen"_s);
    EXPECT_EQ(t.ui.lastMessage().title, u"Dependancen löschen"_s);
    EXPECT_EQ(g->rowCount(), 1);
    EXPECT_EQ(menuVisible.value(u"mnuPruefungSatz"_s), true);
    EXPECT_EQ(t.surveyValue(u"Select Count(*) From Satz88 Where zSNR = '100007' And K88ADKZ = 'C'"_s).toInt(), 0);

    // A new address, typed town first.
    w->pressKey(u"Einfügen"_s);
    // The new row exists in the grid alone until commitPendingRow stores it. pendingRow already
    // gives the index of the model, so it is passed on without subtracting one.
    ASSERT_EQ(g->editState(), GridModel::EditState::Adding);
    GridModel& m = g->model();
    const int row = m.pendingRow();
    ASSERT_TRUE(m.setCellValue(row, column(g, u"B02MERKMAL"), u"d"_s));
    ASSERT_TRUE(m.setCellValue(row, column(g, u"B02ORT"), u"Neuss"_s));
    ASSERT_TRUE(m.setCellValue(row, column(g, u"B02PLZ"), u"41460"_s));
    ASSERT_TRUE(m.setCellValue(row, column(g, u"B02STA"), u"3"_s));
    ASSERT_TRUE(g->commitPendingRow().ok());
    EXPECT_EQ(g->rowCount(), 2);
    EXPECT_EQ(menuVisible.value(u"mnuPruefungSatz"_s), false);
    // Reads one field of the new address from the database. The key was typed as "d" and is looked
    // up as 'D', so the query finds nothing unless it was stored in upper case.
    const auto stored = [&](const char16_t* c) {
        return t.surveyValue(u"Select "_s + QString::fromUtf16(c) + u" From Satz02 Where zSNR = '100007' And B02MERKMAL = 'D'"_s)
            .toString();
    };
    // These fields show what storing adds to the input. B02RS and B02DAT were not entered at all,
    // and the "3" typed for B02STA is stored with two digits as "03".
    EXPECT_EQ(stored(u"B02RS"), u"05162024"_s);
    EXPECT_EQ(stored(u"B02DAT"), u"2023"_s);
    EXPECT_EQ(stored(u"B02STA"), u"03"_s);
    EXPECT_EQ(t.surveyValue(u"Select Count(*) From Satz88 Where zSNR = '100007' And K88ADKZ = 'D'"_s).toInt(), 1);
    EXPECT_EQ(t.app.db.AdminDb->scalar(u"Select PlDatum From GesamtPrüfung"_s).value().toString(), u"01.01.1950"_s);
}

TEST_F(frmDependancenTest, ExitWithAPendingNewRowAsksFirst)
{
    auto w = open(u"100007"_s);
    DataGrid* g = grid(*w);
    w->pressKey(u"Einfügen"_s);
    ASSERT_EQ(g->editState(), GridModel::EditState::Adding);
    t.ui.messages.clear();
    // No keeps the window open with the row still pending, so the same question can come again.
    // Yes, queued below, drops the row, closes the form and opens frmGesamtDaten.
    t.ui.queueAnswer(Answer::No);
    w->pressKey(u"Exit"_s);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(g->editState(), GridModel::EditState::Adding);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.first().text, u"Wollen Sie den Beleg verlassen, ohne den Datensatz zu speichern"_s);

    t.ui.queueAnswer(Answer::Yes);
    w->pressKey(u"Exit"_s);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(g->editState(), GridModel::EditState::None);
    EXPECT_EQ(t.ui.lastMessage().title, u"Hinweis!"_s);
    EXPECT_TRUE(t.ui.lastMessage().text.contains(u"pflegen Sie bitte die Änderungen auch im Omnavist nach!"_s));
    EXPECT_EQ(shown, QStringList{u"frmGesamtDaten"_s});
    // Three rows and not two, because the superseded address B is hidden in the grid but still
    // stored. The dropped row must not have raised the number.
    EXPECT_EQ(t.surveyCount(u"Satz02"_s, u"100007"_s), 3);
}

TEST_F(frmDependancenTest, ClosingOtherwiseStoresTheBoxAndKeepsARowThatCannotBeStored)
{
    // The box is stored in B01WADR of this row, with '0' for unchecked and '1' for checked. The
    // click below has to be written at once, before the window is closed.
    t.survey(u"INSERT INTO Satz01 (zSNR, B01WADR) VALUES ('100007', '0')"_s);
    auto w = open(u"100007"_s);
    DataGrid* g = grid(*w);
    EXPECT_FALSE(w->singleAddressBox()->isChecked());
    w->singleAddressBox()->click();
    EXPECT_EQ(t.surveyValue(u"Select B01WADR From Satz01 Where zSNR = '100007'"_s).toString(), u"1"_s);

    // A new row whose insert fails: the user is asked before it is dropped.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, u"Satz02"_s, u"INSERT"_s);
    w->pressKey(u"Einfügen"_s);
    ASSERT_TRUE(g->model().setCellValue(g->model().pendingRow(), column(g, u"B02MERKMAL"), u"E"_s));
    t.ui.messages.clear();
    t.ui.queueAnswer(Answer::No);
    // close() returns false when the window refuses to close. The insert fails and the answer is
    // No, so the row has to stay pending for the user to correct.
    EXPECT_FALSE(w->close());
    EXPECT_EQ(g->editState(), GridModel::EditState::Adding);
    bool asked = false;
    for (const auto& m : t.ui.messages)
        asked = asked || m.text == u"Wollen Sie den Beleg verlassen, ohne den Datensatz zu speichern";
    EXPECT_TRUE(asked);

    t.ui.queueAnswer(Answer::Yes);
    // setChecked does not emit the clicked signal, so this change is not handled like the click
    // above. It has to reach the database when the window closes, where '1' turns into '0'.
    w->singleAddressBox()->setChecked(false);
    EXPECT_TRUE(w->close());
    EXPECT_EQ(t.surveyValue(u"Select B01WADR From Satz01 Where zSNR = '100007'"_s).toString(), u"0"_s);
}

// A totals row that cannot follow its address (a new one, a renamed key, a
// deletion) is reported: silently it would count pupils for an address that
// is gone, or none for one that exists.
TEST_F(frmDependancenTest, ATotalsRowThatCannotFollowItsAddressIsReported)
{
    struct Case {
        const char16_t* event;
        QString message;
        std::function<void(frmDependancen&, DataGrid*)> act;
    };
    // The event names the kind of write on Satz88 that fails, and the action is the one that needs
    // it: a new address inserts a totals row, a changed key updates it and a deletion removes it.
    // The address itself is written to Satz02, which still works, so committing succeeds in the
    // first two cases.
    const std::vector<Case> cases = {
        {u"INSERT", u"Fehler beim Anlegen der Summenzeile der Adresse"_s,
         [](frmDependancen& w, DataGrid* g) {
             w.pressKey(u"Einfügen"_s);
             GridModel& m = g->model();
             const int row = m.pendingRow();
             ASSERT_TRUE(m.setCellValue(row, column(g, u"B02MERKMAL"), u"d"_s));
             ASSERT_TRUE(m.setCellValue(row, column(g, u"B02ORT"), u"Neuss"_s));
             ASSERT_TRUE(m.setCellValue(row, column(g, u"B02PLZ"), u"41460"_s));
             ASSERT_TRUE(m.setCellValue(row, column(g, u"B02STA"), u"3"_s));
             ASSERT_TRUE(g->commitPendingRow().ok());
         }},
        {u"UPDATE", u"Fehler beim Umbenennen der Summenzeile der Adresse"_s,
         [](frmDependancen&, DataGrid* g) {
             const int row = rowOf(g, u"C");
             g->setCurrentRow(row);
             ASSERT_TRUE(g->model().setCellValue(row - 1, column(g, u"B02MERKMAL"), u"E"_s));  // the model counts from 0
             ASSERT_TRUE(g->commitPendingRow().ok());
         }},
        {u"DELETE", u"Fehler beim Löschen der Summenzeilen der Adressen"_s,
         [this](frmDependancen& w, DataGrid* g) {
             g->setCurrentRow(rowOf(g, u"C"));
             t.ui.queueAnswer(Answer::Yes);
             w.pressKey(u"Löschen"_s);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.event).toStdString());
        // The cases share one database, so the fault of the previous one has to be lifted before
        // anything can be repaired. Then address D from the insert is removed and E from the
        // renaming becomes C again, which matches the totals row that was kept under C.
        testing_support::LetWritesSucceed(t.app.paths.SurveyDbPath);
        t.survey(u"DELETE * FROM Satz02 WHERE zSNR = '100007' AND B02MERKMAL = 'D'"_s);
        t.survey(u"UPDATE Satz02 SET B02MERKMAL = 'C' WHERE zSNR = '100007' AND B02MERKMAL = 'E'"_s);
        auto w = open(u"100007"_s);
        DataGrid* g = grid(*w);
        ASSERT_GT(rowOf(g, u"C"), 0);
        // Set after opening, so that the fault hits the action under test and not something the
        // window writes while it loads.
        testing_support::FailWritesTo(t.app.paths.SurveyDbPath, u"Satz88"_s, QString::fromUtf16(c.event));
        t.ui.messages.clear();
        c.act(*w, g);
        bool reported = false;
        for (const auto& m : t.ui.messages)
            reported = reported || (m.text.startsWith(c.message) && m.text.contains(u"Fehlercode = "_s));
        EXPECT_TRUE(reported) << "no message " << c.message.toStdString();
        // The failed write changed nothing: the totals row of C is still there.
        EXPECT_EQ(t.surveyValue(u"Select Count(*) From Satz88 Where zSNR = '100007' And K88ADKZ = 'C'"_s).toInt(), 1);
    }
}

// A write of the window that fails is told with its reason; nothing shows
// as stored that is not: the box goes back, the row stays.
TEST_F(frmDependancenTest, AFailedWriteOfTheWindowIsReportedAndShowsNothingAsStored)
{
    // Besides the failing write and the action, each case brings its own check of what must look
    // the same afterwards, since the box and the row show up in different places.
    struct Case {
        const char* name;
        const char16_t* table;
        const char16_t* event;
        QString message;
        std::function<void(frmDependancen&, DataGrid*)> act;
        std::function<void(frmDependancen&, DataGrid*)> unchanged;
    };
    const auto storedBox = [this] {
        return t.surveyValue(u"Select B01WADR From Satz01 Where zSNR = '100007'"_s).toString();
    };
    const std::vector<Case> cases = {
        {"box", u"Satz01", u"UPDATE", u"Fehler beim Speichern der Angabe \"Schule hat nur eine Adresse\""_s,
         [](frmDependancen& w, DataGrid*) { w.singleAddressBox()->click(); },
         [&](frmDependancen& w, DataGrid*) {
             // The click has already ticked the box by the time the write fails, so the window has
             // to take the tick back to match the stored '0'.
             EXPECT_FALSE(w.singleAddressBox()->isChecked());
             EXPECT_EQ(storedBox(), u"0"_s);
         }},
        {"delete", u"Satz02", u"DELETE", u"Fehler beim Löschen der Adressen"_s,
         [this](frmDependancen& w, DataGrid* g) {
             g->setCurrentRow(rowOf(g, u"C"));
             t.ui.queueAnswer(Answer::Yes);
             w.pressKey(u"Löschen"_s);
         },
         [this](frmDependancen&, DataGrid* g) {
             EXPECT_GT(rowOf(g, u"C"), 0);
             EXPECT_EQ(t.surveyValue(u"Select Count(*) From Satz02 Where zSNR = '100007' And B02MERKMAL = 'C'"_s).toInt(), 1);
             EXPECT_EQ(t.surveyValue(u"Select Count(*) From Satz88 Where zSNR = '100007' And K88ADKZ = 'C'"_s).toInt(), 1);
         }},
        {"close", u"Satz01", u"UPDATE", u"Fehler beim Speichern der Adressangaben"_s,
         [](frmDependancen& w, DataGrid*) {
             w.singleAddressBox()->setChecked(true);
             // Unlike a pending row that cannot be stored, a failed save of the box does not keep
             // the window open. It closes and reports the error.
             EXPECT_TRUE(w.close());
         },
         [&](frmDependancen&, DataGrid*) { EXPECT_EQ(storedBox(), u"0"_s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::LetWritesSucceed(t.app.paths.SurveyDbPath);
        // The row is created afresh, so that each case starts from '0' and a stored '1' can come
        // from nowhere but the write that should have failed.
        t.survey(u"DELETE * FROM Satz01 WHERE zSNR = '100007'"_s);
        t.survey(u"INSERT INTO Satz01 (zSNR, B01WADR) VALUES ('100007', '0')"_s);
        auto w = open(u"100007"_s);
        DataGrid* g = grid(*w);
        ASSERT_GT(rowOf(g, u"C"), 0);
        testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QString::fromUtf16(c.table), QString::fromUtf16(c.event));
        t.ui.messages.clear();
        c.act(*w, g);
        bool reported = false;
        for (const auto& m : t.ui.messages)
            reported = reported || (m.text.startsWith(c.message) && m.text.contains(u"Fehlercode = "_s));
        EXPECT_TRUE(reported) << "no message " << c.message.toStdString();
        c.unchanged(*w, g);
    }
}

// A grid that could not be read takes no new row; the user is told why
// instead of seeing the command do nothing.
TEST_F(frmDependancenTest, InsertIntoAGridThatCouldNotBeReadIsReported)
{
    // The fault has to be there before the window opens, because that is when the grid reads its
    // rows. The messages from opening are cleared afterwards, so that the one found below belongs
    // to the insert command.
    testing_support::FailReadsOf(t.app.paths.SurveyDbPath, u"Satz02"_s);
    auto w = open(u"100007"_s);
    t.ui.messages.clear();
    w->pressKey(u"Einfügen"_s);
    EXPECT_EQ(grid(*w)->editState(), GridModel::EditState::None);
    bool reported = false;
    for (const auto& m : t.ui.messages)
        reported = reported || (m.text.startsWith(u"Fehler beim Anlegen einer neuen Adresse"_s)
                                && m.text.contains(u"Fehlercode = "_s));
    EXPECT_TRUE(reported);
}

TEST_F(frmDependancenTest, RecordCheckWritesIntoTheCurrentRow)
{
    t.app.school.SchoolForm = u"FW"_s;
    auto w = open(u"100007"_s);
    DataGrid* g = grid(*w);
    const int c = rowOf(g, u"C");
    g->setCurrentRow(c);
    // Checks the current row alone: C gets its error count, while A stays at 0 in the database.
    // The selection turns red as soon as the row is current again.
    w->runFormCheck(plausi::CheckRunMode::CurrentRecord);
    EXPECT_GE(g->cellValue(c, u"HFehler"_s).toInt(), 1);  // postcode 40299 is unknown
    EXPECT_EQ(t.surveyValue(u"Select HFehler From Satz02 Where zSNR = '100007' And B02MERKMAL = 'A'"_s).toInt(), 0);
    g->setCurrentRow(c);
    EXPECT_EQ(w->selectionColour(), surveys::common::kRedColour);

    // A run over the whole form shows the new counts in every row at once.
    t.survey(u"UPDATE Satz02 SET B02PLZ = '40210' WHERE zSNR = '100007' And B02MERKMAL = 'C'"_s);
    w->runFormCheck(plausi::CheckRunMode::AllRecords);
    EXPECT_EQ(g->cellValue(rowOf(g, u"C"), u"HFehler"_s).toInt(), 0);
    EXPECT_EQ(g->cellValue(rowOf(g, u"C"), u"MFehler"_s).toInt(), 1);  // no class at the address (SB2)
}

TEST_F(frmDependancenTest, TheAssignmentDialogGivesThreeSelectedClassesTheKey)
{
    t.logIn(u"100007"_s);
    t.app.school.SchoolForm = u"FW"_s;
    t.app.school.IsGeneralSchool = true;
    // Creates four classes with the ids 1 to 4: the first gets "05" and "05a", the last "08" and
    // "08a".
    for (int i = 1; i <= 4; ++i)
        t.survey(u"INSERT INTO Satz81 (K81SatzID, zSNR, K81JG, K81P, K81KLAK) VALUES (?, '100007', ?, 'a', ?)"_s,
                 {i, QString(u"0"_s + QString::number(4 + i)), QString(u"0"_s + QString::number(4 + i) + u"a"_s)});
    surveys::kld::ui::frmKLD323 classes(t.app, shell);
    DataGrid* g1 = classes.grid(u"Grid1"_s);
    ASSERT_EQ(g1->rowCount(), 4);
    QItemSelectionModel* sel = g1->view()->selectionModel();
    // A row selected on opening would be counted as well, so the selection is cleared first. Rows
    // 0, 1 and 3 are then picked with a gap, which leaves the class with id 3 as the one that must
    // not receive a key.
    sel->clearSelection();
    for (int r : {0, 1, 3})
        sel->select(g1->model().index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QVector<SelectedClass> selected = school::ui::SelectedClassesOf(&classes);
    ASSERT_EQ(selected.size(), 3);

    // C is of kind 9: offered; A (kind 3) is not.
    frmAdrvergeben dialog(t.app, selected);
    EXPECT_TRUE(dialog.label()->text().startsWith(u"Sie haben 3 Klassen/Teilklassen ausgewählt"_s));
    ASSERT_EQ(dialog.combo()->count(), 1);
    EXPECT_TRUE(dialog.combo()->itemText(0).startsWith(u"C   40299 Düsseldorf"_s));
    // The box can be typed into, and a small "c" has to be taken as key C although the entry
    // itself begins with the key, postcode and town.
    dialog.combo()->setEditText(u"c"_s);
    EXPECT_EQ(dialog.chosenKey(), u"C"_s);
    dialog.start();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(t.surveyValue(u"Select Count(*) From Satz81 Where zSNR = '100007' And K81ADKZ = 'C'"_s).toInt(), 3);
    // The class that was skipped still has no key, so the assignment followed the selection and
    // not the range from its first to its last row.
    EXPECT_TRUE(t.surveyValue(u"Select K81ADKZ From Satz81 Where K81SatzID = 3"_s).isNull());
}

TEST_F(frmDependancenTest, AnAssignmentWithoutAddressesShowsTheRedNotice)
{
    // The address window is not opened here. It would create address A for this school, and the
    // dialog would then have something to offer.
    t.logIn(u"100001"_s);
    frmAdrvergeben dialog(t.app, {});
    EXPECT_TRUE(dialog.label()->text().startsWith(u"Der Beleg 'Adressen' ist leer"_s));
    EXPECT_TRUE(dialog.label()->styleSheet().contains(u"red"_s));
    dialog.start();
    EXPECT_EQ(t.ui.lastMessage().text, u"Sie haben keine Adresse ausgewählt!"_s);
}

// Pictures for the documentation, taken only when asked for (under a real
// display): KVQ_SCREENSHOT_DIR names the folder.
TEST_F(frmDependancenTest, Screenshots)
{
    const QString folder = qEnvironmentVariable("KVQ_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "KVQ_SCREENSHOT_DIR not set";
    auto w = open(u"100007"_s);
    // The check runs first, so that the picture shows the rows with their error counts. The rounds
    // of event handling below give the window time to lay out and paint itself before it is
    // grabbed.
    w->runFormCheck(plausi::CheckRunMode::AllRecords);
    grid(*w)->setCurrentRow(2);
    w->resize(1250, 620);
    w->show();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(w->grab().save(QDir(folder).filePath(u"frmDependancen.png"_s)));

    for (int i = 1; i <= 3; ++i)
        t.survey(u"INSERT INTO Satz81 (K81SatzID, zSNR, K81JG, K81P) VALUES (?, '100007', ?, 'a')"_s,
                 {i, QString(u"0"_s + QString::number(4 + i))});
    // The classes are passed by hand instead of being read from a selection, and they match the
    // three rows inserted above: "05", "06" and "07", each with "a".
    frmAdrvergeben dialog(t.app, {{u"05"_s, u"a"_s, {}, {}}, {u"06"_s, u"a"_s, {}, {}}, {u"07"_s, u"a"_s, {}, {}}});
    dialog.combo()->setCurrentIndex(0);
    dialog.show();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(dialog.grab().save(QDir(folder).filePath(u"frmAdrvergeben.png"_s)));
}

}  // namespace

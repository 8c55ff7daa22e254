/*
 * Drives the candidates' window through its toolbar keys, buttons and grid, and compares what it
 * shows with the candidates and findings that are stored. Tests put their rows in first and then
 * call open(), because opening already renumbers the candidates, and a school without any starts
 * on a pending new row. Typed cells stay in the grid until the row is committed or the focus
 * leaves, so the stored values are read only after that. Calls from the window to its surroundings
 * end in callbacks that count or record them. Answers to message boxes are queued before the key
 * that raises the question.
 */
#include "surveys/abitur/ui/frmABIERGA.h"

#include "../ExaminationFixture.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "surveys/abitur/ExaminationResults.h"
#include "support/Screenshots.h"
#include "support/DatabaseFaults.h"
#include "support/SampleSurveyRows.h"
#include "surveys/common/ui/SurveyToolbar.h"

#include <QApplication>
#include <QDate>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace surveys::abitur;
using namespace surveys::abitur::ui;
using namespace abitur_testing;
using platform::grid::GridModel;
using platform::grid::qt::DataGrid;
using platform::ui::Answer;
using testing_support::InstalledSchool;

namespace {

// Holds the installed school, the shell and the records of the shell's callbacks. The window
// itself is a local variable of each test, so it is destroyed before these members, which its
// callbacks still write to while it closes.
class ExaminationWindowTest : public ::testing::Test {
protected:
    ExaminationWindowTest()
    {
        shell.closeSurveyForm = [this] { ++closed; };
        shell.showFormModal = [this](const QString& form) { modal.append(form); };
        shell.setMenuItemVisible = [this](const QString& item, bool visible) { menu[item] = visible; };
        // Each request for the error window becomes one string of form number and check id, such
        // as "12|00002", so that a test can compare the whole sequence at once.
        shell.showErrorWindow = [this](int beleg, const QString& id) {
            errorLists.append(QString::number(beleg) + u'|' + id);
        };
        shell.checkSelectedBeleg = [this] { ++checks; };
    }

    // Logs in to the school and shows the window. Tests that add rows beforehand mostly log in
    // themselves first; the second login here does not disturb those rows.
    std::unique_ptr<frmABIERGA> open(const QString& school)
    {
        LogInDemoSchool(t, school);
        auto w = std::make_unique<frmABIERGA>(t.app, shell);
        w->resize(1400, 700);
        w->show();
        return w;
    }

    // Finds a column by its name, so the tests do not depend on column positions. The result is
    // meant for model calls, whose rows count from 0.
    static int column(DataGrid* g, const char* name) { return g->model().columnIndex(QLatin1String(name)); }

    // Lists the columns that are not hidden, in model order. Names are put in capitals, so that
    // "Fehler" is compared as "FEHLER" whatever its spelling in the query.
    static QStringList visibleColumns(DataGrid* g)
    {
        QStringList out;
        for (int i = 0; i < g->model().columnCount(); ++i)
            if (!g->view()->isColumnHidden(i))
                out << g->model().column(i).name.toUpper();
        return out;
    }

    static QStringList numbers(DataGrid* g)
    {
        QStringList out;
        // Rows of the grid count from 1, while the model's setCellValue counts from 0: the first
        // row is 1 here and 0 there.
        for (int row = 1; row <= g->rowCount(); ++row)
            out << g->cellText(row, QStringLiteral("X93SLN"));
        return out;
    }

    InstalledSchool t;
    surveys::common::SurveyShell shell;
    int closed = 0;
    int checks = 0;
    QStringList modal;
    QStringList errorLists;
    QHash<QString, bool> menu;
};

TEST_F(ExaminationWindowTest, TheWindowFollowsTheSchoolKind)
{
    const QStringList subjects{QStringLiteral("X93F1"), QStringLiteral("X93F2"), QStringLiteral("X93F3"),
                               QStringLiteral("X93F4")};
    // Each case gives the school, its track column, whether subjects are shown, whether the menu
    // offers the fill item, the caption of the first button, and whether the track is read-only.
    // For 100007 the subjects are hidden and the track is locked; for 100002 it is the other way
    // round.
    const struct {
        const char* school;
        const char* track;
        bool subjects;
        bool fillItems;
        const char* sums;
        bool trackLocked;
    } cases[] = {
        {"100002", "X93SGL", true, true, "Schülersummen", false},
        {"100003", "X93SGL", true, false, "Schülersummen", true},
        {"100006", "X93BKZ", true, false, "Studierende", false},
        {"100007", "X93BKZ", false, false, "Schülersummen", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.school);
        // The record of the previous school is dropped, so an old menu state cannot satisfy the
        // comparison for this one.
        menu.clear();
        // One candidate is stored before opening; a school without any would open on a new row,
        // which is the subject of the next test.
        AddCandidate(t, {QStringLiteral("00001")}, QLatin1String(c.school));
        auto w = open(QLatin1String(c.school));
        EXPECT_TRUE(AbiturFormOpen(t.app));
        DataGrid* g = w->grid(QStringLiteral("Grid1"));
        QStringList expected{QStringLiteral("X93SLN"), QLatin1String(c.track), QStringLiteral("X93GEB"),
                             QStringLiteral("X93MW"), QStringLiteral("X93NAT")};
        // The subjects belong between nationality and status. The comparison covers the order too,
        // so they have to be added at this point.
        if (c.subjects)
            expected += subjects;
        expected += {QStringLiteral("X93STAT"), QStringLiteral("X93NOTE"), QStringLiteral("X93MEMO"),
                     QStringLiteral("FEHLER")};
        EXPECT_EQ(visibleColumns(g), expected);
        EXPECT_EQ(w->commandButton(1)->text(), QString::fromUtf8(c.sums));
        EXPECT_EQ(w->commandButton(3)->text(), QStringLiteral("Neu nummerieren"));
        EXPECT_EQ(menu.value(QStringLiteral("mnuGY8füllen")), c.fillItems);
        EXPECT_EQ(g->model().column(QLatin1String(c.track))->readOnly, c.trackLocked);
        EXPECT_EQ(w->helpContext(), 980087);
        EXPECT_FALSE(w->toolbar()->isKeyVisible(QStringLiteral("Info")));
        EXPECT_EQ(w->toolbar()->action(QStringLiteral("ErsterSatz"))->toolTip(), QStringLiteral("Zum erstenSatz"));
        w->close();
        // The window is closed and then destroyed before the next login, and only after both is
        // the form expected to count as no longer open.
        w.reset();
        EXPECT_FALSE(AbiturFormOpen(t.app));
        // Closing hides the fill items again.
        EXPECT_FALSE(menu.value(QStringLiteral("mnuGY8füllen")));
    }
}

TEST_F(ExaminationWindowTest, AnEmptySchoolOpensOnANewRowWhoseFirstCandidateIsNumberOne)
{
    auto w = open(QStringLiteral("100003"));
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    // The later steps type into this pending row, so the test stops here if there is none.
    ASSERT_EQ(g->editState(), GridModel::EditState::Adding);
    EXPECT_TRUE(w->insertPending());
    EXPECT_TRUE(w->toolbar()->isKeyEnabled(QStringLiteral("Abbrechen")));
    // With no stored candidates, the pending row is row 0 of the model.
    ASSERT_TRUE(g->model().setCellValue(0, column(g, "X93GEB"), QStringLiteral("2005")));
    ASSERT_TRUE(g->commitPendingRow().ok());
    // Candidates() writes the number, a colon and the memo. Nothing follows the colon because no
    // memo was typed, and the number was given by the window.
    EXPECT_EQ(Candidates(t), QStringList{QStringLiteral("00001:")});
    // A Gesamtschule's candidate is always in G9; the change marks the checks.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT X93SGL FROM Satz93 WHERE zSNR = '100003'")).toString(),
              QStringLiteral("G9"));
    // Storing a row leaves the date at 01.01.1950, while the deletion tests below expect
    // 11.11.1981, so the two kinds of change can be told apart.
    EXPECT_EQ(TotalCheckDate(t), QStringLiteral("01.01.1950"));

    // A copy is the next candidate, also "G9".
    w->pressKey(QStringLiteral("Kopieren"));
    EXPECT_EQ(numbers(g), QStringList({QStringLiteral("00001"), QStringLiteral("00002")}));

    // Moving past a last row without birth year starts no new row.
    t.survey(QStringLiteral("UPDATE Satz93 SET X93GEB = Null WHERE zSNR = '100003' AND X93SLN = '00002'"));
    (void)g->refresh();
    // The birth year was cleared directly in the database, and the refresh before this line brings
    // the change into the grid. The refusal depends on that value.
    EXPECT_FALSE(g->beginNewRow().ok());
    // The toolbar's "Einfügen" always starts one, "Abbrechen" drops it.
    w->pressKey(QStringLiteral("Einfügen"));
    EXPECT_EQ(g->editState(), GridModel::EditState::Adding);
    w->pressKey(QStringLiteral("Abbrechen"));
    EXPECT_EQ(g->editState(), GridModel::EditState::None);
    EXPECT_FALSE(w->insertPending());
    // The abandoned row has left nothing behind: the candidate and its copy are still the only
    // rows.
    EXPECT_EQ(g->rowCount(), 2);
}

TEST_F(ExaminationWindowTest, OpeningRenumbersTheCandidatesWithTheirFindings)
{
    LogInDemoSchool(t, QStringLiteral("100002"));
    AddCandidate(t, {QStringLiteral("00003"), QStringLiteral("2005"), QStringLiteral("a")});
    // Only this candidate has the fourth value set. It is the row that opens the error list and
    // changes the highlight further down.
    AddCandidate(t, {QStringLiteral("00007"), QStringLiteral("2005"), QStringLiteral("b"), 1});
    AddCandidate(t, {QStringLiteral("00010"), QStringLiteral("2005"), QStringLiteral("c")});
    // This finding is stored under the old number 00007. The numbers 3, 7 and 10 close up to 1, 2
    // and 3, so it has to move to 00002 to stay with candidate b.
    AddFinding(t, 12, QStringLiteral("00007"), QStringLiteral("F1"));
    // "Abi gesamt" is not a candidate's number but stands for the whole form, so renumbering must
    // leave this finding as it is. It is also what the whole-form button has to show.
    AddFinding(t, 12, QStringLiteral("Abi gesamt"), QStringLiteral("K11"));
    auto w = open(QStringLiteral("100002"));
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    EXPECT_EQ(numbers(g), QStringList({QStringLiteral("00001"), QStringLiteral("00002"), QStringLiteral("00003")}));
    EXPECT_EQ(Findings(t), QStringList({QStringLiteral("12|00002|F1"), QStringLiteral("12|Abi gesamt|K11")}));
    EXPECT_EQ(w->statusLabel()->text(), QStringLiteral("Satz 1 von 3"));
    EXPECT_TRUE(w->wholeFormButtonShown());

    // The error lists: the "Fehler" cell and a double click of a row with
    // findings, the whole-form button; nothing for a row without.
    emit g->cellClicked(2, column(g, "Fehler"));
    emit g->cellDoubleClicked(2, column(g, "X93GEB"));
    emit g->cellDoubleClicked(1, column(g, "X93GEB"));
    emit w->wholeFormButtonClicked();
    // Four signals give three entries, because the double click on row 1, which has no findings,
    // asks for nothing.
    EXPECT_EQ(errorLists, QStringList({QStringLiteral("12|00002"), QStringLiteral("12|00002"),
                                       QStringLiteral("12|Abi gesamt")}));
    // The current row's highlight follows its findings.
    g->setCurrentRow(2);
    EXPECT_EQ(w->highlightColour(), platform::ui::colorFromWindows(255));
    g->setCurrentRow(1);
    EXPECT_EQ(w->highlightColour(), platform::ui::colorFromWindows(kExaminationHighlight));

    // "Neu nummerieren" checks the whole form again.
    w->commandButton(3)->click();
    EXPECT_EQ(checks, 1);
    w->commandButton(1)->click();
    w->commandButton(2)->click();
    // The buttons only ask the shell for a dialog by its name; the callback records the names in
    // the order of the clicks, and no dialog opens in the test.
    EXPECT_EQ(modal, QStringList({QStringLiteral("frmABIKOMBI_SU_A"), QStringLiteral("frmABI_SCD012_Abgleich_A")}));
}

TEST_F(ExaminationWindowTest, DeletingAsksTakesTheFindingsAndRenumbersEveryRow)
{
    LogInDemoSchool(t, QStringLiteral("100002"));
    for (const char* n : {"00001", "00002", "00003", "00004"})
        AddCandidate(t, {QLatin1String(n), QStringLiteral("2005"), u"m" + QLatin1String(n)});
    // The different birth year keeps this candidate out of the filter on 2005 used below, although
    // it still has to be renumbered.
    t.survey(QStringLiteral("UPDATE Satz93 SET X93GEB = '2004' WHERE X93SLN = '00004'"));
    AddFinding(t, 12, QStringLiteral("00002"), QStringLiteral("F2"));
    AddFinding(t, 12, QStringLiteral("00004"), QStringLiteral("F4"));
    // The same number is used under form 11. Neither the deletion nor the renumbering for form 12
    // may touch this finding.
    AddFinding(t, 11, QStringLiteral("00002"), QStringLiteral("L2"));
    auto w = open(QStringLiteral("100002"));
    DataGrid* g = w->grid(QStringLiteral("Grid1"));

    g->setCurrentRow(2);
    // The answer has to wait in the queue before the key is pressed, because the question is asked
    // while pressKey runs.
    t.ui.queueAnswer(Answer::No);
    w->pressKey(QStringLiteral("Löschen"));
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Datensatz löschen?"));
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Abiturprüfungsdaten löschen"));
    EXPECT_TRUE(w->deleteDeclined());
    EXPECT_EQ(g->rowCount(), 4);

    // With a filter in force, "Löschen" still numbers every row of the
    // school in the order of their numbers.
    g->setFilterRowVisible(true);
    g->setFilterText(QStringLiteral("X93GEB"), QStringLiteral("2005"));
    ASSERT_TRUE(g->applyFilter().ok());
    // The filter hides 00004, so a renumbering that went by the visible rows alone would miss it.
    ASSERT_EQ(numbers(g), QStringList({QStringLiteral("00001"), QStringLiteral("00002"), QStringLiteral("00003")}));
    g->setCurrentRow(2);
    t.ui.queueAnswer(Answer::Yes);
    w->pressKey(QStringLiteral("Löschen"));
    EXPECT_FALSE(w->deleteDeclined());
    // With 00002 gone, 00003 becomes 00002 and the hidden 00004 becomes 00003. The memos still
    // carry the old numbers and so show who moved where.
    EXPECT_EQ(Candidates(t), QStringList({QStringLiteral("00001:m00001"), QStringLiteral("00002:m00003"),
                                          QStringLiteral("00003:m00004")}));
    // Only the deleted candidate's examination findings went; the others
    // followed their candidate.
    EXPECT_EQ(Findings(t), QStringList({QStringLiteral("11|00002|L2"), QStringLiteral("12|00003|F4")}));
    // The deletion sets this date, not the 01.01.1950 that follows a stored row.
    EXPECT_EQ(TotalCheckDate(t), QStringLiteral("11.11.1981"));
}

// The candidate is deleted, but its findings cannot be: the window says so
// instead of leaving them behind in silence.
TEST_F(ExaminationWindowTest, FindingsThatCannotBeDeletedWithTheirCandidateAreSaid)
{
    LogInDemoSchool(t, QStringLiteral("100002"));
    for (const char* n : {"00001", "00002"})
        AddCandidate(t, {QLatin1String(n), QStringLiteral("2005"), u"m" + QLatin1String(n)});
    AddFinding(t, 12, QStringLiteral("00002"), QStringLiteral("F2"));
    auto w = open(QStringLiteral("100002"));
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    // The failure is set up only after the window is open, so it meets the deletion and not the
    // opening. The findings are in the admin database and the candidates in the survey database,
    // which is why one deletion can succeed while the other fails.
    testing_support::FailWritesTo(t.app.paths.AdminDbPath, QStringLiteral("PlausiTabelle"), QStringLiteral("DELETE"));
    // Earlier messages are cleared, so that the count of two below covers only this deletion.
    t.ui.messages.clear();

    g->setCurrentRow(2);
    t.ui.queueAnswer(Answer::Yes);
    w->pressKey(QStringLiteral("Löschen"));
    EXPECT_EQ(Candidates(t), QStringList({QStringLiteral("00001:m00001")}));
    ASSERT_EQ(t.ui.messages.size(), 2);  // the question, then the failure
    EXPECT_EQ(t.ui.messages.first().text, QStringLiteral("Datensatz löschen?"));
    // The engine's refusal, in the words of the database layer.
    EXPECT_TRUE(t.ui.messages.last().text.startsWith(QStringLiteral("3022"))) << t.ui.messages.last().text.toStdString();
    // The finding keeps the number 00002, for which there is no candidate any more. This is the
    // state the message has to tell the user about.
    EXPECT_EQ(Findings(t), QStringList({QStringLiteral("12|00002|F2")}));
}

// The grid's own deletion asks the same way, takes the candidate's findings and sets the date, but
// it does not renumber.
TEST_F(ExaminationWindowTest, TheGridsOwnDeleteKeyLeavesTheNumbers)
{
    LogInDemoSchool(t, QStringLiteral("100002"));
    for (const char* n : {"00001", "00002", "00003"})
        AddCandidate(t, {QLatin1String(n), QStringLiteral("2005"), u"m" + QLatin1String(n)});
    AddFinding(t, 12, QStringLiteral("00002"), QStringLiteral("F2"));
    auto w = open(QStringLiteral("100002"));
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    g->setCurrentRow(2);
    t.ui.queueAnswer(Answer::Yes);
    // This calls the grid directly and not the toolbar key. The value is the number of rows
    // deleted, and the queued answer is still needed.
    ASSERT_EQ(g->deleteSelectedRows().value(), 1);
    // The gap at 00002 stays. It would close at the next opening, which renumbers the candidates.
    EXPECT_EQ(Candidates(t), QStringList({QStringLiteral("00001:m00001"), QStringLiteral("00003:m00003")}));
    EXPECT_TRUE(Findings(t).isEmpty());
    EXPECT_EQ(TotalCheckDate(t), QStringLiteral("11.11.1981"));
}

// Losing the focus commits the pending row, except where the focus goes because another window
// became active. A message box raised while a row is being typed would otherwise store it half
// finished.
TEST_F(ExaminationWindowTest, LeavingTheGridStoresTheRowBeingTyped)
{
    auto w = open(QStringLiteral("100002"));
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    ASSERT_EQ(g->editState(), GridModel::EditState::Adding);
    ASSERT_TRUE(g->model().setCellValue(0, column(g, "X93GEB"), QStringLiteral("2006")));
    // The focus moving to the window's message box leaves the row alone.
    QFocusEvent toBox(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    // sendEvent delivers the event before it returns, so the edit state can be checked on the next
    // line without running the event loop.
    QApplication::sendEvent(g->view(), &toBox);
    EXPECT_EQ(g->editState(), GridModel::EditState::Adding);
    // The same event with Tab as its reason means that the user has moved on inside the window,
    // and this time the row is stored.
    QFocusEvent toButton(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(g->view(), &toButton);
    EXPECT_EQ(g->editState(), GridModel::EditState::None);
    EXPECT_EQ(Candidates(t), QStringList{QStringLiteral("00001:")});
}

TEST_F(ExaminationWindowTest, ADeclinedDeletionKeepsTheCurrentRowAtClosing)
{
    LogInDemoSchool(t, QStringLiteral("100002"));
    AddCandidate(t, {QStringLiteral("00001"), QStringLiteral("2005"), QStringLiteral("a")});
    // This candidate and the next are both entered with false as the last value. Closing the
    // window removes c, but b remains because it was the current row when the deletion was
    // declined.
    AddCandidate(t, {QStringLiteral("00002"), QStringLiteral("2005"), QStringLiteral("b"), 0, 0, 0, false});
    AddCandidate(t, {QStringLiteral("00003"), QStringLiteral("2005"), QStringLiteral("c"), 0, 0, 0, false});
    auto w = open(QStringLiteral("100002"));
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    g->setCurrentRow(2);
    t.ui.queueAnswer(Answer::No);
    w->pressKey(QStringLiteral("Löschen"));
    // The removal happens in close() and not when the window is destroyed, so the stored rows can
    // be compared while the object still exists.
    w->close();
    EXPECT_EQ(Candidates(t), QStringList({QStringLiteral("00001:a"), QStringLiteral("00002:b")}));
}

TEST_F(ExaminationWindowTest, HeaderSortsDropTheFilterAndRefuseTheFindingsColumn)
{
    LogInDemoSchool(t, QStringLiteral("100002"));
    AddCandidate(t, {QStringLiteral("00001"), QStringLiteral("2006"), QStringLiteral("abc")});
    AddCandidate(t, {QStringLiteral("00002"), QStringLiteral("2004"), QStringLiteral("xyz")});
    AddCandidate(t, {QStringLiteral("00003"), QStringLiteral("2005"), QStringLiteral("abd")});
    auto w = open(QStringLiteral("100002"));
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    w->pressKey(QStringLiteral("Filter"));
    EXPECT_EQ(w->filterLabel()->text(), QStringLiteral("Filterleiste ein"));
    // The text "ab" fits the memos "abc" and "abd" but not "xyz", which leaves two of the three
    // rows.
    g->setFilterText(QStringLiteral("X93MEMO"), QStringLiteral("ab"));
    ASSERT_TRUE(g->applyFilter().ok());
    EXPECT_EQ(g->rowCount(), 2);

    // A wrong findings word: the message, and the rows stay.
    g->setFilterText(QStringLiteral("Fehler"), QStringLiteral("x"));
    // The refused filter is not applied in part: the two rows of the former filter stay on view.
    EXPECT_FALSE(g->applyFilter().ok());
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Falsche Operation, bitte nur 'Fehler' oder 'Ohne Fehler' eingeben"));
    EXPECT_EQ(g->rowCount(), 2);
    // The wrong word is taken out again, so that it cannot be refused a second time in the steps
    // that follow.
    g->setFilterText(QStringLiteral("Fehler"), QString());

    const int year = column(g, "X93GEB");
    // The sort also drops the memo filter, so all three rows come back: 2004 is 00002, 2005 is
    // 00003 and 2006 is 00001.
    ASSERT_TRUE(g->sortByColumn(year, false).ok());
    EXPECT_EQ(numbers(g), QStringList({QStringLiteral("00002"), QStringLiteral("00003"), QStringLiteral("00001")}));
    // Sorting by the same column again turns the direction round, and the list now runs from 2006
    // down to 2004.
    ASSERT_TRUE(g->sortByColumn(year, false).ok());
    EXPECT_EQ(numbers(g), QStringList({QStringLiteral("00001"), QStringLiteral("00003"), QStringLiteral("00002")}));
    // With Ctrl a second column joins in column order.
    ASSERT_TRUE(g->sortByColumn(column(g, "X93MEMO"), true).ok());
    // The birth year keeps the descending order it had, and the added memo column starts
    // ascending. The statement is checked because the three years differ, so the second column
    // could not change the rows on view.
    EXPECT_TRUE(g->model().statement().contains(QStringLiteral("[X93GEB] DESC,[X93MEMO] ASC"), Qt::CaseInsensitive))
        << g->model().statement().toStdString();

    // The list is emptied so that exactly one message, the refusal, is counted.
    t.ui.messages.clear();
    (void)g->sortByColumn(column(g, "Fehler"), false);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Nach dieser Spalte kann nicht sortiert werden"));
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Bitte beachten"));

    // "FilterAus" keeps the current row.
    g->setCurrentRow(3);
    w->pressKey(QStringLiteral("FilterAus"));
    EXPECT_EQ(w->filterLabel()->text(), QStringLiteral("Filterleiste aus"));
    // What is kept is the row's position, 3. The rows go back to the order of their numbers at the
    // same time, so the candidate in that position can be a different one.
    EXPECT_EQ(g->currentRow(), 3);
    EXPECT_EQ(numbers(g), QStringList({QStringLiteral("00001"), QStringLiteral("00002"), QStringLiteral("00003")}));
}

}  // namespace

namespace {

// The window as the user sees it on the demo Gymnasium, a candidate with a
// hard finding and one with a hint in their colours.
TEST_F(ExaminationWindowTest, TheWindowDrawsTheDemoGymnasium)
{
    // The sample rows and the two marks have to be stored before the window opens, since it reads
    // the candidates then.
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb, {QStringLiteral("Satz93")});
    t.survey(QStringLiteral("UPDATE Satz93 SET HFehler = 1 WHERE zSNR = '100002' AND X93SLN = '00003'"));
    t.survey(QStringLiteral("UPDATE Satz93 SET Hinweis = 1 WHERE zSNR = '100002' AND X93SLN = '00004'"));
    auto w = open(QStringLiteral("100002"));
    w->resize(1400, 600);
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    ASSERT_EQ(g->rowCount(), 4);
    g->setCurrentRow(2);
    // Pending paint events are handled first, so that the picture shows the window with row 2
    // already current.
    QCoreApplication::processEvents();
    const QPixmap picture = w->grab();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(w->statusLabel()->text(), QStringLiteral("Satz 2 von 4"));
    // The colours are meant for the eye, in the saved picture; the test itself compares only the
    // number of rows, the status text and that a picture was made.
    testing_support::saveScreenshot(*w, "frmABIERGA-findings.png");
}

}  // namespace

namespace {

// Types into one candidate's row step by step. Later steps build on earlier ones: the status has
// to be set before the grade, because it decides whether the grade is kept.
TEST_F(ExaminationWindowTest, TypedCellsAreCheckedAndStoredWithWhatFollowsFromThem)
{
    auto w = open(QStringLiteral("100002"));
    DataGrid* g = w->grid(QStringLiteral("Grid1"));
    ASSERT_EQ(g->editState(), GridModel::EditState::Adding);
    GridModel& m = g->model();
    ASSERT_TRUE(m.setCellValue(0, column(g, "X93GEB"), QStringLiteral("2005")));
    ASSERT_TRUE(m.setCellValue(0, column(g, "X93F1"), QStringLiteral("m")));
    // The cell already shows the capital while the row is still pending, so the change is made on
    // input and not on storing.
    EXPECT_EQ(g->cellText(1, QStringLiteral("X93F1")), QStringLiteral("M"));
    // The same subject again is refused; the row goes on.
    t.ui.messages.clear();
    EXPECT_FALSE(m.setCellValue(0, column(g, "X93F2"), QStringLiteral("M")));
    // The flag reports that the input was refused. It is read again below, where a grade is
    // corrected but accepted, and must then be false.
    EXPECT_TRUE(t.app.forms.GridInputRejected);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.last().text,
              QStringLiteral("Doppeltes Fach.\r\nBitte geben Sie jedes Fach \r\nnur einmal ein."));
    EXPECT_EQ(t.ui.messages.last().title, QStringLiteral("Eingabefehler"));
    // The refused value does not stay in the cell, and the row is still being added, so the user
    // can go on with another subject.
    EXPECT_EQ(g->cellText(1, QStringLiteral("X93F2")), QString());
    EXPECT_EQ(g->editState(), GridModel::EditState::Adding);
    // A grade without a passed examination becomes "0,0" after its message.
    ASSERT_TRUE(m.setCellValue(0, column(g, "X93STAT"), QStringLiteral("2")));
    t.ui.messages.clear();
    // The grade is accepted and setCellValue returns true although a message appears: with status
    // "2" the value is replaced, not refused.
    ASSERT_TRUE(m.setCellValue(0, column(g, "X93NOTE"), QStringLiteral("2")));
    EXPECT_FALSE(t.app.forms.GridInputRejected);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.last().text, QStringLiteral("Notenangabe nur bei Prüfungsstatus 1 möglich.\r\n"));
    ASSERT_TRUE(g->commitPendingRow().ok());

    // Reads one field straight from the database. The query needs no candidate number because this
    // school has just the one row typed here.
    auto stored = [&](const char* field) {
        return t.surveyValue(u"SELECT " + QLatin1String(field) + u" FROM Satz93 WHERE zSNR = '100002'");
    };
    EXPECT_EQ(stored("X93SLN").toString(), QStringLiteral("00001"));
    EXPECT_EQ(stored("X93F1").toString(), QStringLiteral("M"));
    // X93F1A and X93F1T were never typed. They are filled in along with the subject "M", so a
    // change to how subjects are stored must keep all three in step.
    EXPECT_EQ(stored("X93F1A").toString(), QStringLiteral("3"));
    EXPECT_EQ(stored("X93F1T").toString(), QStringLiteral("L"));
    EXPECT_EQ(stored("X93NOTE").toString(), QStringLiteral("0,0"));
    EXPECT_TRUE(stored("aktiv").toBool());
    // The date is compared with the application's own today(), not with the system clock, so both
    // sides use the same source.
    EXPECT_EQ(stored("geaendert").toDate(), t.app.today());

    // A passed examination takes the rounded grade; a later status other
    // than "1" sets it back to "0,0".
    ASSERT_TRUE(m.setCellValue(0, column(g, "X93STAT"), QStringLiteral("1")));
    // The status was set to "1" just before, so this grade is kept. It is rounded to one decimal,
    // with the half going up: 2,25 becomes 2,3.
    ASSERT_TRUE(m.setCellValue(0, column(g, "X93NOTE"), QStringLiteral("2,25")));
    ASSERT_TRUE(g->commitPendingRow().ok());
    EXPECT_EQ(stored("X93NOTE").toString(), QStringLiteral("2,3"));
    // Only the status is typed here. The grade 2,3 stored before must go back to "0,0" without
    // being touched.
    ASSERT_TRUE(m.setCellValue(0, column(g, "X93STAT"), QStringLiteral("3")));
    ASSERT_TRUE(g->commitPendingRow().ok());
    EXPECT_EQ(stored("X93NOTE").toString(), QStringLiteral("0,0"));
    // A refused birth year keeps the stored one.
    EXPECT_FALSE(m.setCellValue(0, column(g, "X93GEB"), QStringLiteral("95")));
    // The open edit is dropped before the database is read, so nothing of the refused input can be
    // stored later.
    g->abandonNewRow();
    EXPECT_EQ(stored("X93GEB").toString(), QStringLiteral("2005"));

    // Subjects take capitals as they are typed, the memo keeps its case.
    platform::grid::qt::GridKey subjectKey{Qt::Key_D, QStringLiteral("d"), Qt::NoModifier, true, column(g, "X93F3")};
    // False means that the key was not used up and goes on to the editor. The handler changes the
    // text of the key object itself, which is why the object is checked afterwards.
    EXPECT_FALSE(g->keyDown(subjectKey));
    EXPECT_EQ(subjectKey.text, QStringLiteral("D"));
    platform::grid::qt::GridKey memoKey{Qt::Key_D, QStringLiteral("d"), Qt::NoModifier, true, column(g, "X93MEMO")};
    EXPECT_FALSE(g->keyDown(memoKey));
    EXPECT_EQ(memoKey.text, QStringLiteral("d"));
    // Enter in a cell editor is taken as Tab.
    platform::grid::qt::GridKey enter{Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier, true, column(g, "X93MEMO")};
    // True means that the key has been dealt with and the editor must not handle Enter as well.
    EXPECT_TRUE(g->keyDown(enter));
    // The cell's list offers the school form's subjects.
    platform::grid::qt::DropDownList list;
    // cellList fills the list passed to it. The row counts from 1 here, as in cellText.
    g->cellList(1, column(g, "X93F1"), list);
    const auto rows = list.rows();
    // The rows are a result that can fail, so success has to be certain before value() is used
    // below.
    ASSERT_TRUE(rows.ok());
    QStringList subjects;
    for (const QStringList& r : rows.value())
        subjects << r.value(0);
    // The grammar school's subjects of the demo key table, none of another
    // school form's.
    EXPECT_EQ(subjects, QStringList({QStringLiteral("BI"), QStringLiteral("CH"), QStringLiteral("D"), QStringLiteral("E"),
                                     QStringLiteral("EK"), QStringLiteral("ER"), QStringLiteral("F"), QStringLiteral("GE"),
                                     QStringLiteral("IF"), QStringLiteral("KR"), QStringLiteral("KU"), QStringLiteral("L"),
                                     QStringLiteral("M"), QStringLiteral("MU"), QStringLiteral("PA"), QStringLiteral("PH"),
                                     QStringLiteral("SP"), QStringLiteral("SW")}));
}

}  // namespace

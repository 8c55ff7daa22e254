/*
 * Drives the religion and deferral windows through toolbar keys, grid models and Qt events, and
 * checks what they show, say and store. The fixture sets up an installed school with sample rows
 * and replaces the shell's callbacks by ones that only record the call. The school kind is set
 * before a window is built, and data or faults that matter on opening are prepared before that
 * too. Messages and answers run through the scripted service in t.ui: an answer is queued before
 * the action that asks, and messages are cleared before a step whose messages are counted.
 */
#include "surveys/scd011/ui/frmSCD011_1.h"
#include "surveys/scd011/ui/frmSCD011_3.h"

#include "../SchoolDataFixture.h"
#include "platform/grid/qt/DataGrid.h"
#include "plausi/PlausiState.h"
#include "plausi/TotalCheck.h"
#include "support/DatabaseFaults.h"
#include "support/SampleSurveyRows.h"
#include "surveys/common/ui/SurveyToolbar.h"
#include "surveys/scd011/ui/GroupCaptionBar.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace surveys::scd011::ui;
using namespace scd011_testing;
using platform::grid::GridModel;
using platform::grid::qt::DataGrid;
using testing_support::InstalledSchool;
using testing_support::InsertSampleSurveyRows;

namespace {

// Holds the application, its databases and the shell for one test; GoogleTest builds a new fixture
// for each test. The windows belong to the test bodies, so they are destroyed before the
// application and shell they were given.
class SchoolDataWindowsTest : public ::testing::Test {
protected:
    SchoolDataWindowsTest()
    {
        // The demo religion and deferral rows are what these tests look at.
        InsertSampleSurveyRows(*t.app.db.SurveyDb, {QStringLiteral("Satz42"), QStringLiteral("Satz43")});
        // Instead of closing or opening anything the callbacks keep a count or a list of names,
        // which lets a test see that a window asked for it.
        shell.closeSurveyForm = [this] { ++closed; };
        shell.showForm = [this](const QString& form) { shown.append(form); };
        shell.showFormModal = [this](const QString& form) {
            modal.append(form);
            // The id is read while the call runs, so it is the one that was set before the modal
            // form was requested.
            modalId = plausi::State(t.app).CurrentCheckId;
        };
    }

    // The context must be set before the window is constructed, since the window is laid out for
    // the school form. The caller owns the window and must not keep it beyond the fixture.
    std::unique_ptr<frmSCD011_1> religion(const QString& number, const QString& form)
    {
        SetSchoolKind(t.app, number, form);
        auto w = std::make_unique<frmSCD011_1>(t.app, shell);
        w->resize(1400, 900);
        w->show();
        return w;
    }

    std::unique_ptr<frmSCD011_3> deferral(const QString& form)
    {
        SetSchoolKind(t.app, QStringLiteral("100001"), form);
        auto w = std::make_unique<frmSCD011_3>(t.app, shell);
        w->show();
        return w;
    }

    QString totalCheckDate()
    {
        // An empty text can mean that the school has no row or that the read failed. The digit
        // test relies on the first meaning after it has emptied the table.
        auto v = t.app.db.AdminDb->scalar(QStringLiteral("SELECT PlDatum FROM GesamtPrüfung WHERE zSNR = ?"),
                                          {t.app.school.CurrentSchoolNumber});
        return v.ok() ? v.value().toString() : QString();
    }

    // Sends a key press without a release straight to the widget. The handler has run when this
    // returns, but work it queued has not. The text is what a line edit would insert; keys such as
    // Down have none.
    static void press(QWidget* w, int key, const QString& text = {})
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &down);
    }

    InstalledSchool t;
    surveys::common::SurveyShell shell;
    int closed = 0;
    QStringList shown;
    QStringList modal;
    QString modalId;
};

TEST_F(SchoolDataWindowsTest, TheReligionWindowOfAVocationalCollegeShowsItsThirdGrid)
{
    auto w = religion(QStringLiteral("100005"), QStringLiteral("BK"));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    DataGrid* g3 = w->grid(QStringLiteral("Grid3"));
    EXPECT_TRUE(g3->isVisible());
    EXPECT_TRUE(w->grid3Legend()->isVisible());
    EXPECT_EQ(g1->rowCount(), 3);  // the sample rows
    EXPECT_EQ(g3->rowCount(), 3);
    EXPECT_EQ(w->helpContext(), 11000020);
    const GridModel& m = g1->model();
    // The visible key columns fit the captions of this form: Label1 stands over S42SL and Label2
    // over S42FSP, while S42SGL has no caption and stays hidden.
    EXPECT_TRUE(m.column(m.columnIndex(QStringLiteral("S42FSP"))).visible);
    EXPECT_FALSE(m.column(m.columnIndex(QStringLiteral("S42SGL"))).visible);
}

TEST_F(SchoolDataWindowsTest, WithoutClassDataTheWindowWarnsAndOpens)
{
    // Both tables are emptied before the window is built, because the class data are looked for as
    // it opens. Without Satz42 rows the first grid also has to come up empty.
    t.survey(QStringLiteral("DELETE FROM Satz81"));
    t.survey(QStringLiteral("DELETE FROM Satz42"));
    auto w = religion(QStringLiteral("100001"), QStringLiteral("G "));
    // An ASSERT, since first() on an empty list would not be valid.
    ASSERT_FALSE(t.ui.messages.isEmpty());
    EXPECT_EQ(t.ui.messages.first().text, QStringLiteral("         Es sind keine KLD-Daten vorhanden!\n"
                                                         "Es können daher keine Schülerzahlen vorgegeben werden!\n"));
    EXPECT_EQ(t.ui.messages.first().title, QStringLiteral("Hinweis"));
    EXPECT_EQ(w->grid(QStringLiteral("Grid1"))->rowCount(), 0);
    EXPECT_FALSE(w->grid(QStringLiteral("Grid3"))->isVisible());
}

// Classes that cannot be counted are not taken for none: the window says
// the read failure, never that there is no class data.
TEST_F(SchoolDataWindowsTest, ClassesThatCannotBeCountedAreSaidNotWarnedOfAsMissing)
{
    // The fault has to be in place before the window is built, since the classes are counted while
    // it opens.
    testing_support::FailReadsOf(t.app.paths.SurveyDbPath, QStringLiteral("Satz81"));
    auto w = religion(QStringLiteral("100001"), QStringLiteral("G "));
    // The whole list is searched, so other messages and their order do not matter to the two
    // checks below.
    QStringList texts;
    for (const platform::ui::Message& m : t.ui.messages)
        texts.append(m.text);
    EXPECT_TRUE(texts.filter(QStringLiteral("Es sind keine KLD-Daten vorhanden!")).isEmpty())
        << texts.join(u" / ").toStdString();
    EXPECT_FALSE(texts.filter(QStringLiteral("Fehler beim Lesen der Daten")).isEmpty()) << texts.join(u" / ").toStdString();
}

TEST_F(SchoolDataWindowsTest, GroupCaptionsSpanTheirColumnsAndAClickPointsToTheHeader)
{
    auto w = religion(QStringLiteral("100005"), QStringLiteral("BK"));
    // Lets pending layout and show events run, so that the positions below are final.
    QCoreApplication::processEvents();
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    QHeaderView* header = g1->view()->horizontalHeader();
    // Section positions count from the left edge of the viewport, label positions from that of the
    // grid; this offset turns one into the other.
    const int origin = g1->view()->viewport()->mapTo(g1, QPoint(0, 0)).x();
    const struct {
        int grid;
        const char* label;
        const char* first;
        const char* second;
    } cases[] = {{1, "Label3", "S4222", "S4222W"}, {1, "Label12", "S42KLDZ", "S42KLDW"},
                 {2, "Label15", "S4235", "S4235W"}, {3, "Label20", "S4238", "S4238W"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        DataGrid* g = w->grid(QStringLiteral("Grid%1").arg(c.grid));
        QHeaderView* h = g->view()->horizontalHeader();
        QLabel* label = w->captionBar(c.grid)->label(QString::fromLatin1(c.label));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isVisible());
        const int first = g->model().columnIndex(QString::fromLatin1(c.first));
        const int second = g->model().columnIndex(QString::fromLatin1(c.second));
        // A caption starts at its first column and is as wide as both sections together: with
        // sections of 60 and 50 pixels the label would be 110 wide.
        EXPECT_EQ(label->x(), g->view()->viewport()->mapTo(g, QPoint(0, 0)).x() + h->sectionViewportPosition(first));
        EXPECT_EQ(label->width(), h->sectionSize(first) + h->sectionSize(second));
    }
    // A wider column takes its caption with it.
    const int evang = g1->model().columnIndex(QStringLiteral("S4222"));
    // Widening S4222 by 40 pixels moves the columns to its right. No events are processed before
    // the check, so Label4 has to follow within the call.
    header->resizeSection(evang, header->sectionSize(evang) + 40);
    QLabel* kath = w->captionBar(1)->label(QStringLiteral("Label4"));
    EXPECT_EQ(kath->x(), origin + header->sectionViewportPosition(g1->model().columnIndex(QStringLiteral("S4223"))));
    // Without the option the Alevi caption is not there.
    EXPECT_EQ(w->captionBar(1)->label(QStringLiteral("Label8a")) != nullptr, t.app.options.AlevitenOption);

    t.ui.messages.clear();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), kath->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), kath->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // Press and release go to the same point of the label and make one click. Exactly one message
    // is expected, so the two events must not each bring their own.
    QApplication::sendEvent(kath, &press);
    QApplication::sendEvent(kath, &release);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, u"Für die Sortierung bitte eine Zeile tiefer klicken. z.b. \"w\" oder \"z\" ");
}

TEST_F(SchoolDataWindowsTest, EnterCompletesACountAndMovesToTheNextCell)
{
    auto w = religion(QStringLiteral("100001"), QStringLiteral("G "));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    ASSERT_GE(g1->rowCount(), 1);
    const int column = g1->model().columnIndex(QStringLiteral("S4222"));
    // Model rows count from 0 but the grid's own calls count from 1: index(0, ...) here and
    // cellValue(1, ...) below are the same cell.
    const QModelIndex index = g1->model().index(0, column);
    g1->view()->setCurrentIndex(index);
    g1->view()->edit(index);
    QLineEdit* editor = nullptr;
    // An item view creates its cell editor as a child of the viewport. Hidden line edits are
    // passed over, so the one found is the open editor.
    for (QObject* child : g1->view()->viewport()->children())
        if (auto* e = qobject_cast<QLineEdit*>(child); e && !e->isHidden())
            editor = e;
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("17"));
    press(editor, Qt::Key_Return, QStringLiteral("\r"));
    // The move to the next cell may be queued, so posted and pending events run before the current
    // column is read.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(g1->currentColumn(), g1->model().columnIndex(QStringLiteral("S4222W")));
    EXPECT_EQ(g1->cellValue(1, QStringLiteral("S4222")).toInt(), 17);
    // Other messages are tolerated here; only an entry error as the last one would mean that 17
    // was refused.
    EXPECT_TRUE(t.ui.messages.isEmpty() || t.ui.lastMessage().title != u"Eingabefehler");
}

// The rows of a grid as "level:count" of one column, in the order shown.
QString RowsOf(DataGrid* g, const char* column)
{
    QStringList rows;
    // Grid rows run from 1 to rowCount inclusive. The texts are trimmed, so padding in a key does
    // not matter: grade 03 with count 11 becomes "03:11".
    for (int r = 1; r <= g->rowCount(); ++r)
        rows << g->cellText(r, QStringLiteral("S42SL")).trimmed() + u':'
                    + g->cellText(r, QString::fromLatin1(column)).trimmed();
    return rows.join(u' ');
}

TEST_F(SchoolDataWindowsTest, FiltersOfTwoGridsJoinAndLeaveTheSameRowsInAllThree)
{
    auto w = religion(QStringLiteral("100001"), QStringLiteral("G "));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    DataGrid* g2 = w->grid(QStringLiteral("Grid2"));
    DataGrid* g3 = w->grid(QStringLiteral("Grid3"));
    const int all = g1->rowCount();
    ASSERT_GE(all, 4);
    w->pressKey(QStringLiteral("Filter"));
    EXPECT_TRUE(g1->filterRowVisible());
    EXPECT_TRUE(g2->filterRowVisible());
    EXPECT_EQ(w->filterLabel()->text(), u"Filterleiste ein");

    // The comparison is strict, so the sample row E2 with 9 drops out while 10, 11 and 12 remain.
    // The blank after the sign is accepted here, and its absence in the next filter as well.
    g1->setFilterText(QStringLiteral("S4222"), QStringLiteral("> 9"));
    ASSERT_TRUE(g1->applyFilter().ok());
    EXPECT_EQ(RowsOf(g1, "S4222"), u"03:11 04:12 E1:10");
    g2->setFilterText(QStringLiteral("S4236"), QStringLiteral(">0"));
    // The condition from Grid2 is added to the one from Grid1: of the rows 03, 04 and E1 only 04
    // has a count in S4236 too.
    ASSERT_TRUE(g2->applyFilter().ok());
    for (DataGrid* g : {g1, g2, g3}) {
        ASSERT_EQ(g->rowCount(), 1);
        EXPECT_EQ(g->cellText(1, QStringLiteral("S42SL")).trimmed(), u"04");
    }
    EXPECT_EQ(w->statusLabel()->text(), u"Satz 1 von 1");

    // A text is a bound value, never part of the statement.
    g1->setFilterText(QStringLiteral("S42SL"), QStringLiteral("0' OR '1'='1"));
    // Read as part of the statement, the OR would let rows through; compared as a grade, the whole
    // text matches none.
    ASSERT_TRUE(g1->applyFilter().ok());
    EXPECT_EQ(g1->rowCount(), 0);
    EXPECT_EQ(g3->rowCount(), 0);
    EXPECT_EQ(w->statusLabel()->text(), u"0 von 0");
    // A wrong word in the findings column keeps the rows.
    g1->setFilterText(QStringLiteral("S42SL"), QStringLiteral("04"));
    ASSERT_TRUE(g1->applyFilter().ok());
    ASSERT_EQ(g1->rowCount(), 1);
    t.ui.messages.clear();
    g1->setFilterText(QStringLiteral("Fehler"), QStringLiteral("viele"));
    (void)g1->applyFilter();
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, u"Falsche Operation, bitte nur 'Fehler' oder 'Ohne Fehler' eingeben");
    // The refused word must change neither grid, so both still show the one row from before.
    EXPECT_EQ(g1->rowCount(), 1);
    EXPECT_EQ(g2->rowCount(), 1);

    // Esc puts the texts last applied back.
    g1->setFilterText(QStringLiteral("Fehler"), QString());
    t.ui.queueAnswer(platform::ui::Answer::Yes);
    g1->cancelFilterEdit();
    // 04 was applied before the wrong word was typed, so it belongs to the texts that are put
    // back.
    EXPECT_EQ(g1->filterText(QStringLiteral("S42SL")), u"04");

    // Clears the filters of the three grids together, including the one set in Grid2, and hides
    // their filter rows.
    w->pressKey(QStringLiteral("FilterAus"));
    for (DataGrid* g : {g1, g2, g3}) {
        EXPECT_EQ(g->rowCount(), all);
        EXPECT_FALSE(g->filterRowVisible());
    }
    EXPECT_TRUE(g2->filterText(QStringLiteral("S4236")).isEmpty());
    EXPECT_EQ(w->filterLabel()->text(), u"Filterleiste aus");
}

TEST_F(SchoolDataWindowsTest, AHeaderSortOrdersAllThreeGridsAndFilterOffKeepsIt)
{
    auto w = religion(QStringLiteral("100001"), QStringLiteral("G "));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    DataGrid* g2 = w->grid(QStringLiteral("Grid2"));
    DataGrid* g3 = w->grid(QStringLiteral("Grid3"));
    // Only the four sample rows, whose counts differ, and a second row of
    // grade 03 that ties with the first on the grade.
    t.survey(QStringLiteral("DELETE FROM Satz42 WHERE zSNR = '100001' AND (S4222 = 0 OR S4222 IS NULL)"));
    // Count 4 is the lowest of the five, so this second 03 row is easy to tell from the first one
    // with 11.
    t.survey(QStringLiteral("INSERT INTO Satz42 (zSNR, S42SL, S4222, S4222W, S4223, S4223W, S4231, S4231W, aktiv) "
                            "VALUES ('100001', '03', 4, 2, 2, 1, 6, 3, -1)"));
    // The rows were changed directly in the database while the window was open; this key makes the
    // grids read them again.
    w->pressKey(QStringLiteral("Sort"));
    ASSERT_EQ(g1->rowCount(), 5);
    const GridModel& m = g1->model();
    const int evang = m.columnIndex(QStringLiteral("S4222"));
    ASSERT_TRUE(g1->sortByColumn(evang, false).ok());
    EXPECT_EQ(RowsOf(g1, "S4222"), u"03:4 E2:9 E1:10 03:11 04:12");
    EXPECT_EQ(RowsOf(g2, "S4222"), RowsOf(g1, "S4222"));
    EXPECT_EQ(RowsOf(g3, "S4222"), RowsOf(g1, "S4222"));
    // Sorting the same column a second time turns the direction round, from ascending to
    // descending.
    ASSERT_TRUE(g1->sortByColumn(evang, false).ok());
    EXPECT_EQ(RowsOf(g1, "S4222"), u"04:12 03:11 E1:10 E2:9 03:4");
    // Ctrl adds a column; the order follows the columns from left to right.
    ASSERT_TRUE(g1->sortByColumn(m.columnIndex(QStringLiteral("S42SL")), true).ok());
    // S42SL stands left of S4222, so the grade sorts first, ascending. S4222 keeps its descending
    // order and only breaks the tie in grade 03: 11 before 4.
    EXPECT_EQ(RowsOf(g1, "S4222"), u"03:11 03:4 04:12 E1:10 E2:9");
    // A sort in Grid2 orders Grid1 too.
    ASSERT_TRUE(g2->sortByColumn(g2->model().columnIndex(QStringLiteral("S4236")), false).ok());
    // Row 04 has the highest S4236, so ascending order puts it last. Only that place is fixed, as
    // the other rows may tie; the next line then compares the two grids as a whole.
    EXPECT_EQ(g1->cellText(g1->rowCount(), QStringLiteral("S42SL")).trimmed(), u"04");
    EXPECT_EQ(RowsOf(g1, "S4222"), RowsOf(g2, "S4222"));

    t.ui.messages.clear();
    (void)g1->sortByColumn(m.columnIndex(QStringLiteral("Fehler")), false);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, u"Nach dieser Spalte kann nicht sortiert werden");
    EXPECT_EQ(t.ui.lastMessage().title, u"Bitte beachten");

    // "FilterAus" keeps the header sort's order; "Sort" goes back to the standard order.
    ASSERT_TRUE(g1->sortByColumn(evang, false).ok());
    const QString sorted = RowsOf(g1, "S4222");
    w->pressKey(QStringLiteral("FilterAus"));
    EXPECT_EQ(RowsOf(g1, "S4222"), sorted);
    EXPECT_EQ(RowsOf(g3, "S4222"), sorted);
    w->pressKey(QStringLiteral("Sort"));
    // The standard order puts E1 and E2 before the numbered grades, unlike the plain text order
    // seen above, where digits come first. Asking RowsOf for the key column itself prints the key
    // twice.
    EXPECT_EQ(RowsOf(g1, "S42SL"), u"E1:E1 E2:E2 03:03 03:03 04:04");
    EXPECT_EQ(RowsOf(g2, "S42SL"), RowsOf(g1, "S42SL"));
    EXPECT_EQ(g1->headerTip(evang).title, u"Info zur Sortierungs-Funktion");
}

TEST_F(SchoolDataWindowsTest, TheThreeGridsFollowOneAnother)
{
    auto w = religion(QStringLiteral("100001"), QStringLiteral("G "));
    DataGrid* g2 = w->grid(QStringLiteral("Grid2"));
    ASSERT_GE(g2->rowCount(), 3);
    // The move starts in Grid2, which shows that Grid1 is not the only one the others follow.
    g2->setCurrentRow(3);
    EXPECT_EQ(w->grid(QStringLiteral("Grid1"))->currentRow(), 3);
    EXPECT_EQ(w->grid(QStringLiteral("Grid3"))->currentRow(), 3);
    EXPECT_EQ(w->statusLabel()->text(), QStringLiteral("Satz 3 von %1").arg(g2->rowCount()));
}

TEST_F(SchoolDataWindowsTest, AnEditInTheOptOutGridMarksTheTotalCheck)
{
    auto w = religion(QStringLiteral("100001"), QStringLiteral("G "));
    DataGrid* g2 = w->grid(QStringLiteral("Grid2"));
    ASSERT_GE(g2->rowCount(), 1);
    // Emptied after the window has opened, so a mark found at the end can only come from the edit.
    t.admin(QStringLiteral("DELETE FROM GesamtPrüfung"));
    GridModel& m = g2->model();
    ASSERT_TRUE(m.setCellValue(0, m.columnIndex(QStringLiteral("S4235")), QStringLiteral("1")));
    // Setting the cell only changes the pending row; the commit stores it, and the mark is read
    // after that.
    ASSERT_TRUE(g2->commitPendingRow().ok());
    EXPECT_EQ(totalCheckDate(), QString::fromLatin1(plausi::kTotalCheckOutdated));
}

TEST_F(SchoolDataWindowsTest, AKeyTheTablesLackIsRefusedWithItsMessage)
{
    auto w = religion(QStringLiteral("100001"), QStringLiteral("G "));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    GridModel& m = g1->model();
    const int level = m.columnIndex(QStringLiteral("S42SL"));
    // An apostrophe is a refused key, never an error of a statement.
    for (const QString& typed : {QStringLiteral("99"), QStringLiteral("0'4")}) {
        t.ui.messages.clear();
        EXPECT_FALSE(m.setCellValue(0, level, typed));
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Falscher Jahrgang.\nBitte wählen Sie den korrekten "
                                                          "Schlüssel aus \nder Auswahlbox."));
        EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Eingabefehler"));
        // A refusal is recorded in two places: in the application's forms state and in the window
        // itself.
        EXPECT_TRUE(t.app.forms.GridInputRejected);
        EXPECT_TRUE(w->entryRejected());
    }
    // Typed with blanks around it, a known grade is stored trimmed.
    t.ui.messages.clear();
    EXPECT_TRUE(m.setCellValue(0, level, QStringLiteral(" 04 ")));
    EXPECT_TRUE(t.ui.messages.isEmpty());
    // The accepted entry also takes back the window's rejection from the loop above.
    EXPECT_FALSE(w->entryRejected());
}

TEST_F(SchoolDataWindowsTest, ACountMustBeAWholeNumberFrom0To32767)
{
    auto w = religion(QStringLiteral("100001"), QStringLiteral("G "));
    GridModel& m = w->grid(QStringLiteral("Grid1"))->model();
    const int column = m.columnIndex(QStringLiteral("S4222"));
    // Each refusal says why, once; letters too, which the column cannot
    // hold as a number.
    for (const QString& typed : {QStringLiteral("40000"), QStringLiteral("-1"), QStringLiteral("abc")}) {
        // Clearing in each pass makes the count of one apply to this entry alone.
        t.ui.messages.clear();
        EXPECT_FALSE(m.setCellValue(0, column, typed)) << typed.toStdString();
        ASSERT_EQ(t.ui.messages.size(), 1) << typed.toStdString();
        EXPECT_EQ(t.ui.lastMessage().text, u"Bitte geben Sie eine ganze Zahl von 0 bis 32767 ein.");
    }
    t.ui.messages.clear();
    EXPECT_TRUE(m.setCellValue(0, column, QStringLiteral("12")));
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(SchoolDataWindowsTest, ExitWhileAddingAnsweredNoKeepsTheWindowAndItsNewRow)
{
    auto w = religion(QStringLiteral("100001"), QStringLiteral("G "));
    w->pressKey(QStringLiteral("Einfügen"));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    ASSERT_EQ(g1->editState(), GridModel::EditState::Adding);
    // Must be queued before the key is pressed, as the question is answered within that call.
    // After No the shell is not asked to close, and the pending row stays open.
    t.ui.queueAnswer(platform::ui::Answer::No);
    w->pressKey(QStringLiteral("Exit"));
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(g1->editState(), GridModel::EditState::Adding);
}

TEST_F(SchoolDataWindowsTest, ANewRowIsActiveAndTheLastDeletedRowTakesTheImportLogWithIt)
{
    // Both tables are emptied before the window opens, so the row added below is the school's only
    // one and deleting it leaves none.
    t.survey(QStringLiteral("DELETE FROM Satz42"));
    t.survey(QStringLiteral("DELETE FROM Satz81"));
    auto w = religion(QStringLiteral("100001"), QStringLiteral("G "));
    t.survey(QStringLiteral("INSERT INTO Satz20 (zSNR, I20Beleg) VALUES ('100001', 'SCD011')"));
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    w->pressKey(QStringLiteral("Einfügen"));
    GridModel& m = g1->model();
    // The model itself gives the index of the new row, so the test does not depend on where it is
    // placed.
    ASSERT_TRUE(m.setCellValue(m.pendingRow(), m.columnIndex(QStringLiteral("S42SL")), QStringLiteral("04")));
    ASSERT_TRUE(g1->commitPendingRow().ok());
    // The test never enters this column; the window has to supply -1 when it stores the row.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT aktiv FROM Satz42 WHERE zSNR = '100001'")).toInt(), -1);
    EXPECT_EQ(g1->rowCount(), 1);

    // Answers the question "Datensatz löschen?" that the delete key asks; it has to be queued
    // first.
    t.ui.queueAnswer(platform::ui::Answer::Yes);
    g1->setCurrentRow(1);
    w->pressKey(QStringLiteral("Löschen"));
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Datensatz löschen?"));
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz42"), QStringLiteral("100001")), 0);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz20"), QStringLiteral("100001")), 0);
    // Deleting a row leaves a different mark from editing a count, which leaves
    // kTotalCheckOutdated.
    EXPECT_EQ(totalCheckDate(), QString::fromLatin1(plausi::kTotalCheckChanged));
}

// A key left Null keeps its row from the comparisons with the classes: when
// it cannot be made an empty text, as the window opens or after a new row
// is stored, that is said once each time.
TEST_F(SchoolDataWindowsTest, KeysThatCannotBeMadeEmptyAreSaidOnce)
{
    const QString failed = QStringLiteral("Fehler beim Vorbereiten der Schlüssel der Religionsdaten");
    // Counts by the beginning of the text, so details after it do not matter. The list is read
    // anew at each call, which makes clearing the messages in between restart the count.
    const auto saidTimes = [&] {
        return std::count_if(t.ui.messages.cbegin(), t.ui.messages.cend(),
                             [&](const platform::ui::Message& m) { return m.text.startsWith(failed); });
    };
    t.survey(QStringLiteral("DELETE FROM Satz42"));
    // S42FSP and S42SGL are not named, so they are stored as Null, which the window tries to turn
    // into empty texts.
    t.survey(QStringLiteral("INSERT INTO Satz42 (zSNR, S42SL, aktiv) VALUES ('100001', '05', -1)"));
    // The fault strikes only updates that change S42SGL from Null to an empty text. Inserts still
    // work, so the new row below can be stored.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz42"), QStringLiteral("UPDATE"),
                                  QStringLiteral("OLD.S42SGL IS NULL AND NEW.S42SGL = ''"));
    auto w = religion(QStringLiteral("100001"), QStringLiteral("G "));
    EXPECT_EQ(saidTimes(), 1) << "as the window opens";
    t.ui.messages.clear();

    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    w->pressKey(QStringLiteral("Einfügen"));
    GridModel& m = g1->model();
    ASSERT_TRUE(m.setCellValue(m.pendingRow(), m.columnIndex(QStringLiteral("S42SL")), QStringLiteral("04")));
    // The commit has to succeed although preparing the key fails afterwards: the failure is
    // reported, but the row is kept.
    ASSERT_TRUE(g1->commitPendingRow().ok());
    EXPECT_EQ(saidTimes(), 1) << "after the new row";
    testing_support::LetWritesSucceed(t.app.paths.SurveyDbPath);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz42 WHERE zSNR = '100001' AND S42SL = '04'")).toInt(),
              1);
}

TEST_F(SchoolDataWindowsTest, TheDeferralWindowMakesItsRowOnceAndStoresTheBoxes)
{
    t.survey(QStringLiteral("DELETE FROM Satz43"));
    {
        // This window is destroyed at the end of the block, so the second one can take its values
        // only from the database.
        auto w = deferral(QStringLiteral("G "));
        EXPECT_EQ(w->helpContext(), 11000030);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(w->box(i)->text().isEmpty());
        w->box(0)->setText(QStringLiteral("3"));
        w->box(1)->setText(QStringLiteral("1"));
        // Setting the text of a box stores nothing by itself; this call writes the boxes to the
        // row.
        ASSERT_TRUE(w->commitGrids());
    }
    auto again = deferral(QStringLiteral("G "));
    // The second window finds the row of the first and must not add another.
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz43"), QStringLiteral("100001")), 1);
    EXPECT_EQ(again->box(0)->text(), QStringLiteral("3"));
    // Version and active mark were not entered by the test, so the window writes them when it
    // makes the row.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT S43Version FROM Satz43")).toString(), QStringLiteral("24"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT aktiv FROM Satz43")).toInt(), -1);
    // An emptied box stores Null.
    again->box(0)->clear();
    ASSERT_TRUE(again->commitGrids());
    // Box 0 belongs to column S4341. Null keeps an emptied box apart from an entered 0.
    EXPECT_TRUE(t.surveyValue(QStringLiteral("SELECT S4341 FROM Satz43")).isNull());
}

TEST_F(SchoolDataWindowsTest, TheDeferralBoxesTakeDigitsOnly)
{
    auto w = deferral(QStringLiteral("G "));
    QLineEdit* box = w->box(3);
    // Qt reports a focus widget only for an active window, so this is needed for the check after
    // the Down key.
    QApplication::setActiveWindow(w.get());
    box->setFocus();
    // With the mark gone, the check after the two refused keys shows that they leave no new one.
    t.admin(QStringLiteral("DELETE FROM GesamtPrüfung"));
    press(box, Qt::Key_A, QStringLiteral("a"));
    press(box, Qt::Key_Minus, QStringLiteral("-"));
    EXPECT_EQ(t.ui.beeps, 2);
    EXPECT_EQ(totalCheckDate(), QString());
    for (const char* digit : {"1", "2", "3", "4", "5"})
        press(box, Qt::Key_0 + (digit[0] - '0'), QString::fromLatin1(digit));
    EXPECT_EQ(box->text(), QStringLiteral("1234"));  // a fifth digit does not fit
    EXPECT_EQ(totalCheckDate(), QString::fromLatin1(plausi::kTotalCheckOutdated));
    press(box, Qt::Key_Delete);
    EXPECT_EQ(box->text(), QStringLiteral("1234"));
    press(box, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w->box(0));  // Down goes round to the first box
}

TEST_F(SchoolDataWindowsTest, OtherSchoolFormsSeeLockedZeros)
{
    auto w = deferral(QStringLiteral("GY"));
    for (int i = 0; i < 4; ++i) {
        // The boxes show 0 here, not the empty text that a new row gives with form "G ".
        EXPECT_EQ(w->box(i)->text(), QStringLiteral("0"));
        EXPECT_TRUE(w->box(i)->isReadOnly());
    }
}

TEST_F(SchoolDataWindowsTest, TheBoxesTakeTheColourOfTheWorstDeferralFinding)
{
    struct Case {
        QStringList arts;
        bool pink;
        quint32 colour;
    };
    // The lowest ART decides. Both middle cases contain a 3, yet the colour is 33023 with a 2
    // beside it and 255 with a 1. With the option set, a 1 gives 16744703 instead.
    const Case cases[] = {
        {{}, false, 16777215},
        {{QStringLiteral("3"), QStringLiteral("2")}, false, 33023},
        {{QStringLiteral("3"), QStringLiteral("1")}, false, 255},
        {{QStringLiteral("1")}, true, 16744703},
    };
    for (const Case& c : cases) {
        // Findings of the previous case would otherwise count towards the colour of this one.
        t.admin(QStringLiteral("DELETE FROM PlausiTabelle"));
        for (const QString& art : c.arts)
            t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) "
                                   "VALUES ('100001', 9, 'Zurückstellungen', 'FD', ?)"),
                    {art});
        t.app.options.RedWeaknessColours = c.pink;
        // Findings and option are in place before the window is built, and each case gets a new
        // window, so the colour is worked out afresh.
        auto w = deferral(QStringLiteral("G "));
        EXPECT_EQ(w->boxColour(), c.colour);
    }
}

TEST_F(SchoolDataWindowsTest, ShowingTheDeferralErrorsListsTheirId)
{
    auto w = deferral(QStringLiteral("G "));
    // The click runs its handler before it returns. The recording callback takes the place of the
    // modal form, so the test goes on at once.
    w->errorButton()->click();
    EXPECT_EQ(modal, QStringList{QStringLiteral("frmFehler")});
    // The callback copied this id, so it shows that the id was set before the form was requested
    // and not afterwards.
    EXPECT_EQ(modalId, QStringLiteral("Zurückstellungen"));
    EXPECT_EQ(plausi::State(t.app).CurrentBeleg, 9);
}

}  // namespace

/*
 * Opens the window over a school built by SheetSchool, works its three grids and two toolbars, and
 * checks footers, messages and the rows left in the survey database. The fixture stores two places
 * and one class first; rows a test needs at load have to be inserted before open(). Typed values
 * pass through the grid model and reach the database on commitPendingRow(), after which SQL on the
 * same school reads them back. Messages collect in s.t.ui, where an answer to a question must be
 * queued before the key that raises it. The closing picture test does without the fixture and uses
 * sample rows.
 */
#include "surveys/sheets/ui/frmKLD323BK_AUSB.h"

#include "../SheetFixture.h"
#include "platform/grid/qt/DataGrid.h"
#include "support/DatabaseFaults.h"
#include "surveys/common/ui/SurveyToolbar.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>

using namespace sheets_testing;
using surveys::sheets::ui::frmKLD323BK_AUSB;
using platform::grid::GridModel;
using platform::grid::qt::DataGrid;

namespace {

// The window gets s.t.app and shell from the fixture. In the tests it is a local of the test body,
// so it is destroyed before either of them.
class frmKLD323BK_AUSBTest : public ::testing::Test {
protected:
    // Runs before each test body, so the places and the class exist by the time open() builds the
    // window.
    void SetUp() override
    {
        // The two places come from different tables: "Testort" from zlt_plz_ort and "Testland"
        // from Bundesländer. A test that types both shows that the place lookup covers both
        // tables.
        s.t.keyTables(QStringLiteral("INSERT INTO zlt_plz_ort (REGSCHL, PLZ, Ort, Sortierung) "
                                     "VALUES ('05999001', '59999', 'Testort', 1)"));
        s.t.keyTables(QStringLiteral("INSERT INTO Bundesländer (REGSCHL, PLZ, Ort, Sortierung) "
                                     "VALUES ('07999000', '69999', 'Testland', 2)"));
        // The class key AB1 is expected again in X96XYKL and K85XYKL of new rows, and the 5 pupils
        // are the footer of K81S.
        ClassRow c;
        c.xykl = QStringLiteral("AB1");
        c.sgl = QStringLiteral("A01");
        c.pupils = 5;
        classId = s.addClass(c);
    }

    // The window is shown before it is returned because tests ask for positions and focus. The
    // caller owns it.
    std::unique_ptr<frmKLD323BK_AUSB> open()
    {
        auto w = std::make_unique<frmKLD323BK_AUSB>(s.t.app, shell);
        w->resize(1100, 800);
        w->show();
        return w;
    }
    // A column the model does not know gives false just as a hidden one does, so a negative check
    // does not tell the two apart.
    static bool shown(DataGrid* g, const char* column)
    {
        const int i = g->model().columnIndex(QString::fromLatin1(column));
        return i >= 0 && g->model().column(i).visible;
    }
    // Rows count from 1 here and from 0 in the model, so row 1 becomes index 0. The result is that
    // of setData: false means the window refused the text.
    static bool type(DataGrid* g, int row, const char* column, const QString& text)
    {
        GridModel& m = g->model();
        return m.setData(m.index(row - 1, m.columnIndex(QString::fromLatin1(column))), text, Qt::EditRole);
    }
    // A Null or a text that is no number comes out as 0, which suits the Count(*) queries it is
    // used for.
    int stored(const QString& statement)
    {
        return s.t.surveyValue(statement).toInt();
    }

    // The test framework builds a new fixture object for each test, so rows of one test are not
    // carried over through this member.
    SheetSchool s{QStringLiteral("100005"), QStringLiteral("BK")};
    QVariant classId;
    surveys::common::SurveyShell shell;
};

TEST_F(frmKLD323BK_AUSBTest, OpensWithItsColumnsAndDropsEmptyCountRows)
{
    // Both counts are 0, and the row is in the table before the window opens. The count of 0 after
    // open() therefore shows that opening removed it.
    s.t.survey(QStringLiteral("INSERT INTO Satz85 (K85Satz81ID, zSNR, K85XYKL, K85BET, K85TR) VALUES (?, ?, 'AB1', 0, 0)"),
               {classId, s.school()});
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("KLD323 - Ausbildungsort der Berufsschüler/-innen"));
    EXPECT_EQ(stored(QStringLiteral("SELECT Count(*) FROM Satz85")), 0);
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    for (const char* c : {"K81LEHK", "K81XYKL", "K81S", "K81SBH"})
        EXPECT_TRUE(shown(g1, c)) << c;
    for (const char* c : {"K81KLAK", "K81SatzID"})
        EXPECT_FALSE(shown(g1, c)) << c;
    DataGrid* g2 = w->grid(QStringLiteral("Grid2"));
    EXPECT_TRUE(shown(g2, "X96AO"));
    EXPECT_FALSE(shown(g2, "X96GMKZ"));
    DataGrid* g3 = w->grid(QStringLiteral("Grid3"));
    EXPECT_TRUE(shown(g3, "K85BET"));
    EXPECT_TRUE(shown(g3, "K85TR"));
    // With the empty row gone the class has no counts, so a row may be inserted and there is none
    // to delete or copy.
    EXPECT_TRUE(w->countToolbar()->isKeyEnabled(QStringLiteral("Einfügen")));
    EXPECT_FALSE(w->countToolbar()->isKeyEnabled(QStringLiteral("Löschen")));
    EXPECT_FALSE(w->countToolbar()->isKeyEnabled(QStringLiteral("Kopieren")));
    EXPECT_EQ(g1->footerText(QStringLiteral("K81S")), QStringLiteral("5"));
}

// Sums that cannot be read are said in one message and their footers left
// empty; a sum still read keeps its figure.
TEST_F(frmKLD323BK_AUSBTest, FooterSumsThatCannotBeReadAreSaidOnceAndLeftEmpty)
{
    // One row for each of the two lower grids: 3 pupils at a place, and the counts 1 and 2. The
    // footer under K85TR adds both counts, 1 + 2 = 3, not the column alone.
    s.t.survey(QStringLiteral("INSERT INTO Satz96 (X96Satz81ID, zSNR, X96AO, X96S) VALUES (?, ?, 'Testort', 3)"),
               {classId, s.school()});
    s.t.survey(QStringLiteral("INSERT INTO Satz85 (K85Satz81ID, zSNR, K85XYKL, K85BET, K85TR) VALUES (?, ?, 'AB1', 1, 2)"),
               {classId, s.school()});
    auto w = open();
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    DataGrid* g2 = w->grid(QStringLiteral("Grid2"));
    DataGrid* g3 = w->grid(QStringLiteral("Grid3"));
    // The figures must stand in the footers first; without this an empty footer later would prove
    // nothing about the failed read.
    ASSERT_EQ(g1->footerText(QStringLiteral("K81S")), QStringLiteral("5"));
    ASSERT_EQ(g2->footerText(QStringLiteral("X96S")), QStringLiteral("3"));
    ASSERT_EQ(g3->footerText(QStringLiteral("K85TR")), QStringLiteral("3"));
    // Counted relative to this value, so messages from opening the window do not matter.
    const qsizetype shownBefore = s.t.ui.messages.size();
    // The reads are made to fail after open(), so the grids have loaded normally and the sums
    // alone are read again. Satz81 stays readable, which is why the pupil footer keeps its 5.
    testing_support::FailReadsOf(s.t.app.paths.SurveyDbPath, QStringLiteral("Satz96"));
    testing_support::FailReadsOf(s.t.app.paths.SurveyDbPath, QStringLiteral("Satz85"));
    w->showFooterSums();
    // Two sums fail here, yet one message is expected for both.
    ASSERT_EQ(s.t.ui.messages.size(), shownBefore + 1);
    EXPECT_TRUE(s.t.ui.lastMessage().text.startsWith(QStringLiteral("Fehler beim Lesen der Daten")))
        << s.t.ui.lastMessage().text.toStdString();
    EXPECT_EQ(g1->footerText(QStringLiteral("K81S")), QStringLiteral("5"));
    EXPECT_EQ(g2->footerText(QStringLiteral("X96S")), QString());
    EXPECT_EQ(g3->footerText(QStringLiteral("K85TR")), QString());
}

// Follows one row from a refused place through an accepted one to the stored record, then changes
// the place of that record.
TEST_F(frmKLD323BK_AUSBTest, PlacesGetTheirKeyAndUnknownPlacesAreRefused)
{
    auto w = open();
    DataGrid* g2 = w->grid(QStringLiteral("Grid2"));
    w->pressRowKey(QStringLiteral("Einfügen"));
    // While a place row is being added, the counts toolbar offers no insert; line by line the two
    // grids take turns. The key comes back once the row is stored.
    EXPECT_FALSE(w->countToolbar()->isKeyEnabled(QStringLiteral("Einfügen")));
    // The row being added is not part of rowCount(), so with no stored rows its number is 0 + 1 =
    // 1.
    const int row = g2->rowCount() + 1;
    EXPECT_FALSE(type(g2, row, "X96AO", QStringLiteral("Nirgendwo")));
    EXPECT_EQ(s.t.ui.lastMessage().text,
              QStringLiteral("Falscher Ort.\r\nBitte wählen Sie den korrekten Schlüssel aus \r\nder Auswahlbox."));
    // The refusal also sets a flag shared through the application object, besides showing the
    // message.
    EXPECT_TRUE(s.t.app.forms.GridInputRejected);
    ASSERT_TRUE(type(g2, row, "X96AO", QStringLiteral("Testland")));
    ASSERT_TRUE(type(g2, row, "X96S", QStringLiteral("5")));
    ASSERT_TRUE(g2->commitPendingRow().ok());
    // Place and count were typed; the key 07999000, the class key, the school number and the class
    // ID had to be filled in by the window. Joining them lets one comparison cover all four.
    EXPECT_EQ(s.t.surveyValue(QStringLiteral("SELECT X96GMKZ & '|' & X96XYKL & '|' & zSNR & '|' & X96Satz81ID FROM Satz96"))
                  .toString(),
              u"07999000|AB1|100005|" + classId.toString());
    EXPECT_EQ(g2->footerText(QStringLiteral("X96S")), QStringLiteral("5"));
    EXPECT_TRUE(w->countToolbar()->isKeyEnabled(QStringLiteral("Einfügen")));
    // Changing the place of the stored row derives its key again.
    ASSERT_TRUE(type(g2, 1, "X96AO", QStringLiteral("Testort")));
    // The place alone was retyped, so 05999001 in the stored row can come from nothing but a new
    // lookup.
    ASSERT_TRUE(g2->commitPendingRow().ok());
    EXPECT_EQ(s.t.surveyValue(QStringLiteral("SELECT X96GMKZ FROM Satz96")).toString(), QStringLiteral("05999001"));
}

// Takes the counts row of a class from insert through storing to its removal when both counts are
// 0.
TEST_F(frmKLD323BK_AUSBTest, TheCountsHoldOneRowPerClassAndEmptyOnesGoAtClose)
{
    auto w = open();
    DataGrid* g3 = w->grid(QStringLiteral("Grid3"));
    w->pressCountKey(QStringLiteral("Einfügen"));
    // A pending counts row blocks inserting places, the mirror image of a pending place row
    // blocking counts.
    EXPECT_TRUE(w->countRowInsertPending());
    EXPECT_FALSE(w->rowToolbar()->isKeyEnabled(QStringLiteral("Einfügen")));
    // One count of 0 does not make the row empty: 0 and 4 are stored and kept.
    ASSERT_TRUE(type(g3, 1, "K85BET", QStringLiteral("0")));
    ASSERT_TRUE(type(g3, 1, "K85TR", QStringLiteral("4")));
    ASSERT_TRUE(g3->commitPendingRow().ok());
    EXPECT_EQ(s.t.surveyValue(QStringLiteral("SELECT K85XYKL & '|' & K85Satz81ID FROM Satz85")).toString(),
              u"AB1|" + classId.toString());
    EXPECT_FALSE(w->countRowInsertPending());
    // The one row the class may have now exists, so insert stays off here while the places toolbar
    // gets its insert key back.
    EXPECT_FALSE(w->countToolbar()->isKeyEnabled(QStringLiteral("Einfügen")));
    EXPECT_TRUE(w->countToolbar()->isKeyEnabled(QStringLiteral("Löschen")));
    EXPECT_TRUE(w->rowToolbar()->isKeyEnabled(QStringLiteral("Einfügen")));
    EXPECT_EQ(g3->footerText(QStringLiteral("K85TR")), QStringLiteral("4"));
    // A second insert is refused.
    w->pressCountKey(QStringLiteral("Einfügen"));
    EXPECT_EQ(g3->rowCount(), 1);

    // Set to 0 and 0, the row is gone once the window closed.
    ASSERT_TRUE(type(g3, 1, "K85TR", QStringLiteral("0")));
    // The test does not commit the typed 0 itself. Closing has to deal with the open edit as well
    // as with the row of two zeros.
    w->close();
    EXPECT_EQ(stored(QStringLiteral("SELECT Count(*) FROM Satz85")), 0);
}

// The counts grid stands beside the places; Esc gives both toolbars their
// "Einfügen" back; "Exit" with new rows in both grids asks once and, on No,
// leaves the focus on the counts; Down on the last class stays there; the
// teacher column's filter cell lists the school's teachers.
TEST_F(frmKLD323BK_AUSBTest, TheWindowsOwnKeysAndPlaces)
{
    // One teacher belongs to this school and one to school 999999, so the filter list can be
    // checked for leaving the other out.
    s.t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK, L61LNAM) VALUES (?, 'ZZZ', 'Zett')"), {s.school()});
    s.t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK, L61LNAM) VALUES ('999999', 'FRE', 'Fremd')"));
    auto w = open();
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    DataGrid* g2 = w->grid(QStringLiteral("Grid2"));
    DataGrid* g3 = w->grid(QStringLiteral("Grid3"));
    // Lets the pending layout events run, as the positions compared next depend on them.
    QApplication::processEvents();
    // Both positions are mapped to the window, so they compare even if the grids have different
    // parents.
    EXPECT_GT(g3->mapTo(w.get(), QPoint(0, 0)).x(), g2->mapTo(w.get(), QPoint(0, 0)).x());
    EXPECT_EQ(g3->mapTo(w.get(), QPoint(0, 0)).y(), g2->mapTo(w.get(), QPoint(0, 0)).y());

    // Both keys are switched off by hand; otherwise they would already be on and the effect of Esc
    // could not be seen.
    w->rowToolbar()->setKeyEnabled(QStringLiteral("Einfügen"), false);
    w->countToolbar()->setKeyEnabled(QStringLiteral("Einfügen"), false);
    platform::grid::qt::GridKey esc;
    esc.key = Qt::Key_Escape;
    // The handler is called directly on the next line, so it must be set.
    ASSERT_TRUE(static_cast<bool>(g2->keyDown));
    (void)g2->keyDown(esc);
    EXPECT_TRUE(w->rowToolbar()->isKeyEnabled(QStringLiteral("Einfügen")));
    EXPECT_TRUE(w->countToolbar()->isKeyEnabled(QStringLiteral("Einfügen")));

    g1->setFocus();
    g1->moveLast();
    const int last = g1->currentRow();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(g1->view(), &down);
    // The current row stays, and rowCount() equal to it shows that Down did not append a new row.
    EXPECT_EQ(g1->currentRow(), last);
    EXPECT_EQ(g1->rowCount(), last);

    platform::grid::qt::DropDownList teachers;
    g1->filterList(g1->model().columnIndex(QStringLiteral("K81LEHK")), teachers);
    const auto rows = teachers.rows();
    ASSERT_TRUE(rows.ok());
    QStringList codes;
    for (const QStringList& row : rows.value())
        codes << row.value(0);
    EXPECT_TRUE(codes.contains(QStringLiteral("ZZZ")));
    EXPECT_FALSE(codes.contains(QStringLiteral("FRE")));

    // Both grids hold an uncommitted row at once, set up through the grids since the toolbars
    // block each other.
    ASSERT_TRUE(g2->beginNewRow().ok());
    ASSERT_TRUE(g3->beginNewRow().ok());
    s.t.ui.queueAnswer(platform::ui::Answer::No);
    w->pressKey(QStringLiteral("Exit"));
    // The count is absolute: nothing before "Exit", opening included, may have raised a message,
    // and two pending rows lead to one question.
    ASSERT_EQ(s.t.ui.messages.size(), 1);
    EXPECT_EQ(s.t.ui.lastMessage().text, QStringLiteral("Wollen Sie den Beleg verlassen, ohne den Datensatz zu speichern"));
    // The focus may sit on the grid itself or on a widget inside it; both count as being on the
    // counts.
    EXPECT_TRUE(g3->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == g3);
    EXPECT_EQ(g3->editState(), GridModel::EditState::Adding);
}

// The window on the demo vocational college with its places and counts.
//
TEST(frmKLD323BK_AUSBPicture, TheWindowDrawsTheDemoCollege)
{
    // This test builds its own school, so the fixture's class AB1 does not mix with the sample
    // classes.
    SheetSchool s{QStringLiteral("100005"), QStringLiteral("BK")};
    // The rows go in before the window is built, because it loads its class list on opening.
    testing_support::InsertSampleSurveyRows(*s.t.app.db.SurveyDb,
                                            {QStringLiteral("Satz81"), QStringLiteral("Satz96"), QStringLiteral("Satz85")});
    surveys::common::SurveyShell shell;
    frmKLD323BK_AUSB w(s.t.app, shell);
    w.resize(1280, 800);
    w.show();
    QApplication::processEvents();
    DataGrid* g1 = w.grid(QStringLiteral("Grid1"));
    // The class is found by its key, not by a fixed position in the list. Without a match the
    // current row would stay where it was and the counts below would belong to another class.
    for (int row = 1; row <= g1->rowCount(); ++row)
        if (g1->cellText(row, QStringLiteral("K81XYKL")) == u"BFA1")
            g1->setCurrentRow(row);
    // Gives the window the chance to finish following the new current class before its rows are
    // counted and drawn.
    QApplication::processEvents();
    EXPECT_EQ(w.grid(QStringLiteral("Grid2"))->rowCount(), 3);
    EXPECT_EQ(w.grid(QStringLiteral("Grid3"))->rowCount(), 1);
    const QPixmap picture = w.grab();
    ASSERT_FALSE(picture.isNull());
    testing_support::saveScreenshot(w, "frmKLD323BK_AUSB-demo-college.png");
}

}  // namespace

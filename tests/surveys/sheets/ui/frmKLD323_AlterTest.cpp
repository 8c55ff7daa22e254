/*
 * Checks the window frmKLD323_Alter for several kinds of school: which columns and classes it
 * lists, how its two-line footers add up, and how a new age row is checked and stored. A test
 * prepares school, classes and rows first, then calls open(), then types through the grid model
 * and commits. Results are read from footers, messages and SQL. The school can be replaced within
 * a test, which requires the window built on it to be gone first.
 */
#include "surveys/sheets/ui/frmKLD323_Alter.h"

#include "../SheetFixture.h"
#include "platform/grid/qt/DataGrid.h"
#include "support/DatabaseFaults.h"
#include "surveys/common/ui/SurveyToolbar.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QLabel>

using namespace sheets_testing;
using surveys::sheets::ui::frmKLD323_Alter;
using platform::grid::GridModel;
using platform::grid::qt::DataGrid;

namespace {

// The school is held by pointer so that a test can swap it for another number and form. Assigning
// a new one destroys the old one together with the application object the window was given.
class frmKLD323_AlterTest : public ::testing::Test {
protected:
    // Uses the school that s points to at the moment of the call, so any replacement has to come
    // before it.
    std::unique_ptr<frmKLD323_Alter> open()
    {
        auto w = std::make_unique<frmKLD323_Alter>(s->t.app, shell);
        w->resize(1100, 800);
        w->show();
        return w;
    }
    // False for a hidden column and for one the model lacks.
    static bool shown(DataGrid* g, const char* column)
    {
        const int i = g->model().columnIndex(QString::fromLatin1(column));
        return i >= 0 && g->model().column(i).visible;
    }
    // Takes rows from 1, so row 3 is model index 2, and returns false when the text is refused.
    static bool type(DataGrid* g, int row, const char* column, const QString& text)
    {
        GridModel& m = g->model();
        return m.setData(m.index(row - 1, m.columnIndex(QString::fromLatin1(column))), text, Qt::EditRole);
    }

    // The default school is the one numbered 100001 that the SQL of the other tests names.
    std::unique_ptr<SheetSchool> s = std::make_unique<SheetSchool>();
    surveys::common::SurveyShell shell;
};

// Runs one adult school and then one college number under two forms, comparing captions, columns
// and the class list.
TEST_F(frmKLD323_AlterTest, CaptionsAndColumnsFollowTheSchoolKind)
{
    // No window is open yet, so the default school can be replaced.
    s = std::make_unique<SheetSchool>(QStringLiteral("100006"), QStringLiteral("WB"));
    (void)s->addClass({QStringLiteral("01"), QStringLiteral("AR"), {}, 10});
    auto adult = open();
    EXPECT_EQ(adult->formName(), QStringLiteral("frmKLD323_Alter"));
    EXPECT_EQ(adult->windowTitle(), QStringLiteral("KLD323 - Altersstruktur der Studierenden"));
    DataGrid* g1 = adult->grid(QStringLiteral("Grid1"));
    for (const char* c : {"K81SGL", "K81KART", "K81JGT", "K81FSP", "K81RPG", "K81FK"})
        EXPECT_FALSE(shown(g1, c)) << c;
    for (const char* c : {"K81JG", "K81S", "K81SW", "K81AL", "K81ALW"})
        EXPECT_TRUE(shown(g1, c)) << c;
    // The window has to go before s is reassigned in the loop, or it would outlive the application
    // object it was built with. In the loop, college ends with its own pass and needs no such
    // line.
    adult.reset();

    // Number and classes are the same in both passes, so a difference can come from the form
    // alone: BK shows K81VERHJ and SB hides it.
    for (const char* form : {"BK", "SB"}) {
        s = std::make_unique<SheetSchool>(QStringLiteral("100005"), QString::fromLatin1(form));
        ClassRow c;
        c.xykl = QStringLiteral("AB1");
        c.pupils = 3;
        (void)s->addClass(c);
        // The same ClassRow is reused with another key and the group Z01. Two classes are stored
        // but one is listed, so the Z01 class is left out for colleges.
        c.xykl = QStringLiteral("ZZ1");
        c.sgl = QStringLiteral("Z01");
        (void)s->addClass(c);
        // The finding must be stored before open(), which decides whether the button for the whole
        // form is shown.
        s->t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) "
                                  "VALUES ('100005', 20, 'Alter-Gesamtfehler', 'AA', '3')"));
        auto college = open();
        EXPECT_EQ(college->formName(), QStringLiteral("frmKLD323BK_Alter"));
        EXPECT_EQ(college->grid(QStringLiteral("Grid1"))->rowCount(), 1);
        EXPECT_EQ(shown(college->grid(QStringLiteral("Grid1")), "K81VERHJ"), QString::fromLatin1(form) == u"BK");
        // The window asks for "ALTER-Gesamtfehler" and finds the run's spelling.
        EXPECT_TRUE(college->wholeFormButtonShown());
        // Belongs to the symbol AA and ART 3 inserted above.
        EXPECT_EQ(college->wholeFormButtonColour(), 65535u);
    }
}

// Starts with two stored age rows of class 05a and adds a third, watching the footers and the
// fields the window fills in.
TEST_F(frmKLD323_AlterTest, RowsFootersNationalitiesAndTheBirthYear)
{
    const QVariant id = s->addClass({QStringLiteral("05"), QStringLiteral("a"), {}, 10});
    // This row has no nationality and the next has 121. They separate the footer lines: the first
    // adds all rows, 6 + 4 = 10, the second those with a nationality, 4. For X95SW that makes 3 +
    // 1 = 4 and 1.
    s->t.survey(QStringLiteral("INSERT INTO Satz95 (X95Satz81ID, zSNR, X95KLAKX, X95JAHR, X95NAT, X95S, X95SW) VALUES "
                               "(?, '100001', '05a', '2012', Null, 6, 3)"),
                {id});
    s->t.survey(QStringLiteral("INSERT INTO Satz95 (X95Satz81ID, zSNR, X95KLAKX, X95JAHR, X95NAT, X95S, X95SW) VALUES "
                               "(?, '100001', '05a', '2012', '121', 4, 1)"),
                {id});
    // Satz83 feeds the third grid, which is expected to show this one row.
    s->t.survey(QStringLiteral("INSERT INTO Satz83 (K83Satz81ID, zSNR, K83KLAKX, K83NAT, K83AL, K83ALW) VALUES "
                               "(?, '100001', '05a', '121', 4, 1)"),
                {id});
    auto w = open();
    DataGrid* g2 = w->grid(QStringLiteral("Grid2"));
    ASSERT_EQ(g2->rowCount(), 2);
    EXPECT_EQ(g2->cellText(1, QStringLiteral("X95NAT")), QString());  // rows without nationality first
    EXPECT_EQ(g2->footerText(QStringLiteral("X95S")), QStringLiteral("10\r\n4"));
    EXPECT_EQ(g2->footerText(QStringLiteral("X95SW")), QStringLiteral("4\r\n1"));
    EXPECT_EQ(g2->footerText(QStringLiteral("X95NAT")), QStringLiteral("Insgesamt\r\nAusl./innen"));
    EXPECT_EQ(w->grid(QStringLiteral("Grid3"))->rowCount(), 1);

    platform::grid::qt::DropDownList list;
    // Asks for the list of a single cell in row 1; the statement is compared as text and not run.
    g2->cellList(1, g2->model().columnIndex(QStringLiteral("X95NAT")), list);
    EXPECT_EQ(list.statement, QStringLiteral("SELECT Schlüssel, Klartext FROM Nationalitäten ORDER BY Klartext"));

    w->pressRowKey(QStringLiteral("Einfügen"));
    // Two rows are stored, so the new one is number 3.
    const int row = g2->rowCount() + 1;
    EXPECT_FALSE(type(g2, row, "X95JAHR", QStringLiteral("zwei")));
    EXPECT_EQ(s->t.ui.lastMessage().text,
              QStringLiteral("Falsches Geburtsjahr!\r\nBitte geben Sie eine gültige Jahreszahl ein!"));
    EXPECT_TRUE(s->t.app.forms.GridInputRejected);
    // The refused text does not end the insert: the same row takes a number next. A year as early
    // as 1890 passes the check that refused "zwei".
    ASSERT_TRUE(type(g2, row, "X95JAHR", QStringLiteral("1890")));
    ASSERT_TRUE(type(g2, row, "X95S", QStringLiteral("2")));
    ASSERT_TRUE(g2->commitPendingRow().ok());
    // Year and count were typed; the class name 05a and the class ID were added by the window.
    EXPECT_EQ(s->t.surveyValue(QStringLiteral("SELECT X95KLAKX & '|' & X95Satz81ID FROM Satz95 WHERE X95JAHR = '1890'"))
                  .toString(),
              u"05a|" + id.toString());
    // The new row has no nationality, so the total rises to 10 + 2 = 12 and the second line stays
    // at 4.
    EXPECT_EQ(g2->footerText(QStringLiteral("X95S")), QStringLiteral("12\r\n4"));
    // Storing a row leaves the form's flag in the admin database false, so the form does not count
    // as checked.
    auto flag = s->t.app.db.AdminDb->scalar(QStringLiteral("SELECT KLD323_Alter FROM PLTabelle"));
    ASSERT_TRUE(flag.ok());
    EXPECT_FALSE(flag.value().toBool());
}

// Sums that cannot be read are said once and both lines of their footers
// left empty; the labels stay.
TEST_F(frmKLD323_AlterTest, FooterSumsThatCannotBeReadAreSaidAndLeftEmpty)
{
    const QVariant id = s->addClass({QStringLiteral("05"), QStringLiteral("a"), {}, 10});
    s->t.survey(QStringLiteral("INSERT INTO Satz95 (X95Satz81ID, zSNR, X95KLAKX, X95JAHR, X95NAT, X95S, X95SW) VALUES "
                               "(?, '100001', '05a', '2012', '121', 4, 1)"),
                {id});
    auto w = open();
    DataGrid* g2 = w->grid(QStringLiteral("Grid2"));
    // The single row has a nationality and counts in both lines, hence 4 twice.
    ASSERT_EQ(g2->footerText(QStringLiteral("X95S")), QStringLiteral("4\r\n4"));
    const qsizetype shownBefore = s->t.ui.messages.size();
    // Placed after open(), so loading works and the failure hits the sums read by
    // showFooterSums().
    testing_support::FailReadsOf(s->t.app.paths.SurveyDbPath, QStringLiteral("Satz95"));
    w->showFooterSums();
    ASSERT_EQ(s->t.ui.messages.size(), shownBefore + 1);
    EXPECT_TRUE(s->t.ui.lastMessage().text.startsWith(QStringLiteral("Fehler beim Lesen der Daten")))
        << s->t.ui.lastMessage().text.toStdString();
    // With both figures empty, the line break between them is what remains of the footer.
    EXPECT_EQ(g2->footerText(QStringLiteral("X95S")), QStringLiteral("\r\n"));
    EXPECT_EQ(g2->footerText(QStringLiteral("X95SW")), QStringLiteral("\r\n"));
    EXPECT_EQ(g2->footerText(QStringLiteral("X95NAT")), QStringLiteral("Insgesamt\r\nAusl./innen"));
}

// The window on the demo primary school with its age rows, one class with
// a hint.
TEST_F(frmKLD323_AlterTest, TheWindowDrawsTheDemoPrimarySchool)
{
    testing_support::InsertSampleSurveyRows(*s->t.app.db.SurveyDb, {QStringLiteral("Satz81"), QStringLiteral("Satz95")});
    // The hint is set before the window reads the class list, so that it is part of the picture.
    s->t.survey(QStringLiteral("UPDATE Satz81 SET HinweisS2 = 1 WHERE zSNR = '100001' AND K81JG = '2E'"));
    auto w = open();
    w->resize(1280, 800);
    // Lets the new size take effect before the window is grabbed.
    QApplication::processEvents();
    DataGrid* g1 = w->grid(QStringLiteral("Grid1"));
    DataGrid* g2 = w->grid(QStringLiteral("Grid2"));
    // A fatal check, as a picture without classes would be of no use.
    ASSERT_GE(g1->rowCount(), 2);
    EXPECT_GE(g2->rowCount(), 1);
    const QPixmap picture = w->grab();
    ASSERT_FALSE(picture.isNull());
    testing_support::saveScreenshot(*w, "frmKLD323_Alter-hint.png");
}

}  // namespace

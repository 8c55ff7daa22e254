/*
 * Drives the teacher sheet through the evaluation's main window and checks what the user sees:
 * boxes, grids, record indicator, footers, printed pages and saved layout. The fixture stores one
 * school and two key texts. A test then inserts its survey rows and calls open(), which builds the
 * main window, loads it and runs the menu command that brings up the sheet. The rows have to be
 * there before open(), because the expectations are on what the sheet shows straight after
 * loading. Prints go to PDF files that readPdf() examines by searching their raw text, and a
 * layout snapshot taken before a print is compared with one taken after it.
 */
#include "core/App.h"
#include "evaluation/Evaluation.h"
#include "evaluation/EvaluationStartup.h"
#include "evaluation/ui/frmLstamm2.h"
#include "evaluation/ui/frmMDI.h"
#include "platform/grid/qt/DataGrid.h"
#include "support/InstalledSchool.h"
#include "support/SampleSurveyRows.h"
#include "surveys/common/ui/SurveyToolbar.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTableView>

#include <gtest/gtest.h>

using evaluation::SheetGrid;
using evaluation::ui::frmLstamm2;
using testing_support::InstalledSchool;

namespace {

// What a PDF file holds of its pages: their number and whether the first is
// wider than high.
struct PdfPages {
    // Stays 0 when the file can't be opened, so a print that wrote nothing fails the check for one
    // page.
    int count = 0;
    // Also false when no page box is found, so it means landscape only together with a count above
    // 0.
    bool landscape = false;
};

// Searches the file's bytes for page objects instead of parsing the PDF. This works as long as the
// page dictionaries stand uncompressed in the file.
PdfPages readPdf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Latin-1 turns each byte into exactly one character, so the binary streams between the
    // dictionaries can't upset the conversion.
    const QString data = QString::fromLatin1(f.readAll());
    PdfPages pages;
    // The lookahead keeps out the page tree's own node: a file with one "/Type /Pages" and one
    // "/Type /Page" counts as 1.
    pages.count = static_cast<int>(data.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
    // Finds the first box only, and only one whose origin is 0 0. From "[0 0 842 595]" it captures
    // 842 as the width and 595 as the height.
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)")).match(data);
    // hasMatch() comes first, so without a box nothing is compared and the result is false. With
    // the numbers above, 842 > 595 gives true.
    pages.landscape = box.hasMatch() && box.captured(1).toDouble() > box.captured(2).toDouble();
    return pages;
}

// Holds the school, the evaluation and the main window for one test; GoogleTest builds a new
// fixture for each, so no rows carry over in these members.
class TeacherSheetWindowTest : public ::testing::Test {
protected:
    TeacherSheetWindowTest()
    {
        // The survey rows the tests insert carry this same school number in zSNR, which ties them
        // to this row.
        s.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01SFKZ, B01MODEL) VALUES ('100001', 'G', '45')"));
        // The main window calls this handler when the program is left, as the counter in
        // frmMDITest shows. An empty one keeps the end of a test from having any further effect.
        evaluation::InstallProgramExit(ev, [](int) {});
        // Both codes are deleted first, so that each exists exactly once after the inserts,
        // whatever the installed key table holds.
        s.keyTables(QStringLiteral("DELETE FROM Lehramt WHERE Lehramt IN ('Q1', 'Q2')"));
        s.keyTables(QStringLiteral("INSERT INTO Lehramt (Lehramt, Klartext) VALUES ('Q1', 'Lehramt eins')"));
        s.keyTables(QStringLiteral("INSERT INTO Lehramt (Lehramt, Klartext) VALUES ('Q2', 'Lehramt zwei')"));
    }

    // Stores teachers T01 to Tnn, with the running number also as the value of L61PS: number 11
    // becomes 'T11', 'Name11' and 11. The codes are padded to two digits so that they sort as text
    // in number order; from 100 on this would no longer hold, since "T100" sorts before "T11".
    void teachers(int count)
    {
        // Counts down, so the last teacher is stored first. A sheet that starts with Name1
        // therefore can't owe that to the order of insertion.
        for (int i = count; i >= 1; --i)
            s.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK, L61LNAM, L61VNAM, L61PS, L61MW) "
                                    "VALUES ('100001', ?, ?, 'Vor', ?, '4')"),
                     {QString(u"T" + QString::number(i).rightJustified(2, u'0')), QString(u"Name" + QString::number(i)), QVariant(i)});
    }

    // Returns the sheet, or nullptr when no sub-window is active or the active one holds another
    // widget, so callers assert on the result first. The sheet belongs to the main window: a
    // second call replaces that window and leaves earlier pointers dangling.
    frmLstamm2* open()
    {
        window = std::make_unique<evaluation::ui::frmMDI>(ev);
        window->resize(1400, 1000);
        window->show();
        window->Load();
        window->RunMenuCommand(QStringLiteral("mnuBlatt"));
        QMdiSubWindow* sub = window->mdiArea()->activeSubWindow();
        return sub ? qobject_cast<frmLstamm2*>(sub->widget()) : nullptr;
    }

    bool menuShown(const char* name) const { return window->action(QLatin1String(name))->isVisible(); }

    // Column texts of a grid's rows.
    static QStringList column(platform::grid::qt::DataGrid* g, const QString& name)
    {
        // Rows count from 1 here, while the model's column indexes count from 0.
        QStringList out;
        for (int r = 1; r <= g->rowCount(); ++r)
            out.append(g->cellText(r, name));
        return out;
    }

    // The order of these three members matters: ev refers to s.app and the window refers to ev.
    // They are destroyed in reverse, so the window goes first, while what it uses still exists.
    InstalledSchool s;
    evaluation::Evaluation ev{s.app};
    // Empty until open() runs, which leaves a test the time to insert its rows.
    std::unique_ptr<evaluation::ui::frmMDI> window;
};

TEST_F(TeacherSheetWindowTest, TwelveTeachersBrowsedWithTheIndicator)
{
    teachers(12);
    s.ui.statusHistory.clear();
    frmLstamm2* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"Lehrerstammblatt");
    EXPECT_EQ(w->property("Tag").toString(), u"Auswertung");
    // The sheet's parent is the sub-window that the main window's area wraps around it, and that
    // frame is what gets maximised.
    EXPECT_TRUE(w->parentWidget()->isMaximized());
    // While the sheet is open the main window's menus are hidden; the end of this test checks that
    // they return.
    EXPECT_FALSE(menuShown("mnuDatei1"));
    // The load's status stays standing.
    EXPECT_EQ(s.ui.statusLine, u"Lehrerstammblatt, bitte warten...");
    EXPECT_EQ(w->navigationBar()->toolTip(), u"Datensatz wechseln");
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblstatus"))->toolTip(), u"Datensatzanzeiger");
    // The literals hold UTF-8, so keys such as the one with "ß" have to go through fromUtf8. Read
    // as Latin-1, the letter would become two characters and no longer match the key.
    for (const auto& [key, tip] : {std::pair{"Schließen", "Schließen"}, std::pair{"Drucken", "Drucken"},
                                   std::pair{"Bildschirmkopie", "Bildschirmkopie drucken"}})
        EXPECT_EQ(w->toolbar()->action(QString::fromUtf8(key))->toolTip(), QString::fromUtf8(tip));

    // T01 was inserted last of the twelve and still comes first, so the sheet orders its teachers.
    EXPECT_EQ(w->indicatorText(), u"Satz 1 von 12");
    EXPECT_EQ(w->box(QStringLiteral("Text1"))->text(), u"Name1, Vor");
    EXPECT_EQ(w->box(QStringLiteral("Text10"))->text(), u"1,00 ");
    // The 1 stored in L61PS appears with two decimals, a comma and a trailing blank; the blank is
    // part of the expected text.
    EXPECT_EQ(w->box(QStringLiteral("Text13"))->text(), u"1,00 ");
    // The teacher's L61MW holds the code '4', and the box shows the text belonging to that code.
    EXPECT_EQ(w->box(QStringLiteral("Text2"))->text(), u"weiblich (Beispieldaten)");
    w->MoveLast();
    EXPECT_EQ(w->indicatorText(), u"Satz 12 von 12");
    EXPECT_EQ(w->currentTeacherCode(), u"T12");
    w->MoveNext();  // stays on the last
    EXPECT_EQ(w->indicatorText(), u"Satz 12 von 12");
    w->MovePrevious();
    EXPECT_EQ(w->indicatorText(), u"Satz 11 von 12");
    // Teacher 11 was stored with 11 in L61PS, so the box shows that the values moved along with
    // the indicator.
    EXPECT_EQ(w->box(QStringLiteral("Text13"))->text(), u"11,00 ");
    w->MoveFirst();
    EXPECT_EQ(w->indicatorText(), u"Satz 1 von 12");

    // "Schließen" gives the menus back.
    w->pressKey(QStringLiteral("Schließen"));
    // A window's deferred deletion waits as a posted event until an event loop delivers it. No
    // loop runs here, so the test delivers such events itself before it looks at the menus.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menuShown("mnuDatei1"));
    EXPECT_TRUE(s.ui.messages.isEmpty());
}

TEST_F(TeacherSheetWindowTest, WithoutTeachersTheBarSaysSo)
{
    frmLstamm2* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->indicatorText(), u"keine Sätze vorhanden");
    // A grid without rows still has its footer: the sum reads 0,00 instead of staying blank.
    EXPECT_EQ(w->grid(SheetGrid::Erm)->rowCount(), 0);
    EXPECT_EQ(w->grid(SheetGrid::Erm)->footerText(QStringLiteral("L65ES")), u"0,00 ");
    EXPECT_EQ(w->grid(SheetGrid::Erm)->footerText(QStringLiteral("Grund")), u"insgesamt");
    w->MoveNext();  // nothing to move to
    EXPECT_EQ(w->indicatorText(), u"keine Sätze vorhanden");
}

TEST_F(TeacherSheetWindowTest, TheGridsFollowTheTeacher)
{
    teachers(2);
    // The rows give the two teachers different contents in the grids. T01 has one known Lehramt
    // code, three L64LB entries stored out of order, two entries in Satz65 and two lessons, one of
    // them without a class. T02 has a known and an unknown code and one entry in Satz66.
    for (const char* row : {
             "INSERT INTO Satz62 (zSNR, L62LEHK, L62LA) VALUES ('100001', 'T01', 'Q1')",
             "INSERT INTO Satz62 (zSNR, L62LEHK, L62LA) VALUES ('100001', 'T02', 'Q2')",
             "INSERT INTO Satz62 (zSNR, L62LEHK, L62LA) VALUES ('100001', 'T02', 'XX')",
             "INSERT INTO Satz64 (zSNR, L64LEHK, L64LB) VALUES ('100001', 'T01', 'ZZ')",
             "INSERT INTO Satz64 (zSNR, L64LEHK, L64LB) VALUES ('100001', 'T01', 'AA')",
             "INSERT INTO Satz64 (zSNR, L64LEHK, L64LB) VALUES ('100001', 'T01', 'MM')",
             "INSERT INTO Satz65 (zSNR, L65LEHK, L65EG, L65ES) VALUES ('100001', 'T01', '510', 2)",
             "INSERT INTO Satz65 (zSNR, L65LEHK, L65EG, L65ES) VALUES ('100001', 'T01', '520', 1.5)",
             "INSERT INTO Satz66 (zSNR, L66LEHK, L66VG, L66VSTD) VALUES ('100001', 'T02', '170', 3)",
             "INSERT INTO Satz71 (zSNR, U71LEHK, U71JG, U71P, U71FACH, U71ZSTD) VALUES ('100001', 'T01', '05', 'a', 'D', 4)",
             "INSERT INTO Satz71 (zSNR, U71LEHK, U71JG, U71P, U71FACH, U71ZSTD) VALUES ('100001', 'T01', '', '', 'M', 2)",
         })
        s.survey(QString::fromUtf8(row));
    frmLstamm2* w = open();
    ASSERT_NE(w, nullptr);

    // The row stores the code Q1, and the grid shows the text that the fixture put into the key
    // table for it.
    EXPECT_EQ(column(w->grid(SheetGrid::Lehramt), QStringLiteral("Lehramt")), QStringList{QStringLiteral("Lehramt eins")});
    // ColumnCaption() counts columns from 1 and columnIndex() from 0, hence the + 1.
    EXPECT_EQ(w->grid(SheetGrid::Lehramt)->ColumnCaption(w->grid(SheetGrid::Lehramt)->model().columnIndex(
                  QStringLiteral("Lehramt")) + 1),
              u"Lehramt");
    // The first teacher's further-training subjects come ordered.
    EXPECT_EQ(column(w->grid(SheetGrid::Lehrbef), QStringLiteral("L64LB")),
              (QStringList{QStringLiteral("AA"), QStringLiteral("MM"), QStringLiteral("ZZ")}));
    // This pointer is used again after the moves below, which works because the sheet refills the
    // same grid for the next teacher.
    platform::grid::qt::DataGrid* erm = w->grid(SheetGrid::Erm);
    EXPECT_EQ(erm->rowCount(), 2);
    EXPECT_EQ(erm->Caption(), u"nichtunterrichtliche Tätigkeiten in Std.");
    // The stored 2 and 1.5 add up to 3,50. The footer text ends in a blank, unlike the cell texts
    // checked next.
    EXPECT_EQ(erm->footerText(QStringLiteral("L65ES")), u"3,50 ");
    EXPECT_EQ(column(erm, QStringLiteral("L65ES")), (QStringList{QStringLiteral("2,00"), QStringLiteral("1,50")}));
    // Only the hours and the reason text show.
    int shown = 0;
    // Counts the columns left visible; the model may hold more than the user sees.
    for (int c = 0; c < erm->model().columnCount(); ++c)
        shown += erm->view()->isColumnHidden(c) ? 0 : 1;
    EXPECT_EQ(shown, 2);
    // Teaching: the line without a class is left out but counted below.
    platform::grid::qt::DataGrid* teaching = w->grid(SheetGrid::Unterricht);
    // The lesson with '05' and 'a' is listed as class "05a". The one whose two class fields are
    // empty gets no row.
    ASSERT_EQ(teaching->rowCount(), 1);
    EXPECT_EQ(teaching->cellText(1, QStringLiteral("KLASSE")), u"05a");
    // The footer adds the hours of both lessons, 4 + 2 = 6,00, although only the first has a row.
    // as_const makes the call use the const column(), since only the name is read.
    EXPECT_EQ(teaching->footerText(std::as_const(teaching->model()).column(2).name), u"6,00 ");
    EXPECT_EQ(teaching->footerText(QStringLiteral("KLASSE")), u"insg.");
    // The tip is a callback that can be unset, so it is asserted before it is called. It takes the
    // row from 1 and the column from 0: column 2 has a tip, column 0 gives an empty title.
    ASSERT_TRUE(teaching->cellTip);
    EXPECT_EQ(teaching->cellTip(1, 2).title, u"Info");
    EXPECT_TRUE(teaching->cellTip(1, 0).title.isEmpty());
    EXPECT_EQ(w->grid(SheetGrid::Zuviel)->footerText(QStringLiteral("L66VSTD")), u"0,00 ");

    w->MoveNext();
    // T02 has two rows in Satz62. The one with the unknown code keeps its line and shows an empty
    // text, so the number of lines still matches the stored rows.
    EXPECT_EQ(column(w->grid(SheetGrid::Lehramt), QStringLiteral("Lehramt")),
              (QStringList{QStringLiteral("Lehramt zwei"), QString()}));  // XX is in no table
    EXPECT_EQ(erm->rowCount(), 0);
    // The sum has to be worked out anew for a teacher without rows; otherwise the 3,50 of the
    // first teacher would remain.
    EXPECT_EQ(erm->footerText(QStringLiteral("L65ES")), u"0,00 ");
    platform::grid::qt::DataGrid* extra = w->grid(SheetGrid::Zuviel);
    ASSERT_EQ(extra->rowCount(), 1);
    EXPECT_EQ(extra->footerText(QStringLiteral("L66VSTD")), u"3,00 ");
    // Only the presence of a text for code 170 is checked, not its wording.
    EXPECT_FALSE(extra->cellText(1, QStringLiteral("Grund")).isEmpty());
    EXPECT_EQ(extra->cellTip(1, extra->model().columnIndex(QStringLiteral("L66VSTD"))).text, u"Summe Mehrleistung");
    EXPECT_EQ(teaching->rowCount(), 0);

    // Back on the first teacher the subjects come in the database's order.
    w->MovePrevious();
    // This is the order in which the three rows were inserted, unlike the sorted AA, MM, ZZ that
    // stood here after loading.
    EXPECT_EQ(column(w->grid(SheetGrid::Lehrbef), QStringLiteral("L64LB")),
              (QStringList{QStringLiteral("ZZ"), QStringLiteral("AA"), QStringLiteral("MM")}));
    EXPECT_TRUE(s.ui.messages.isEmpty());
}

// What the print layout touches, to see that it is all put back.
struct LayoutSnapshot {
    // One rectangle per grid, in the order in which snapshot() goes through them.
    QList<QRect> grids;
    QList<QString> footers;
    QList<bool> labels;
    // Holds two entries per grid: the vertical scroll bar's policy, then whether the header is
    // hidden, stored as 0 or 1.
    QList<int> policies;
    // The width of column 1 in the teaching grid.
    int teachingColumn = 0;
    bool toolbar = false, nav = false;
    QColor background;
    // The defaulted comparison covers all members, so a member added later takes part without
    // further code. It still has to be filled in snapshot(), or both sides would compare equal on
    // its default value.
    bool operator==(const LayoutSnapshot&) const = default;
};

// Reads the state without changing it. Hidden states come from isHidden(), a widget's own flag,
// which doesn't depend on whether its parents are on screen as isVisible() does.
LayoutSnapshot snapshot(frmLstamm2* w)
{
    LayoutSnapshot s;
    for (SheetGrid g : {SheetGrid::Lehramt, SheetGrid::Fachrichtung, SheetGrid::Lehrbef, SheetGrid::Erm,
                        SheetGrid::Unterricht, SheetGrid::Zuviel, SheetGrid::Zuwenig}) {
        s.grids.append(w->grid(g)->geometry());
        s.footers.append(w->grid(g)->footerText(QStringLiteral("Grund")));
        s.policies.append(w->grid(g)->view()->verticalScrollBarPolicy());
        s.policies.append(w->grid(g)->view()->horizontalHeader()->isHidden());
    }
    for (int i = 0; i < 4; ++i)
        s.labels.append(w->footerLabel(i)->isHidden());
    s.teachingColumn = w->grid(SheetGrid::Unterricht)->view()->columnWidth(1);
    s.toolbar = w->toolbar()->isHidden();
    s.nav = w->navigationBar()->isHidden();
    s.background = w->palette().color(QPalette::Window);
    return s;
}

TEST_F(TeacherSheetWindowTest, TheSheetPrintsOnOneLandscapePageAndIsPutBack)
{
    teachers(1);
    // Gives the one teacher 3 hours in L66VSTD, so that a footer label of the print has something
    // other than 0,00 to show.
    s.survey(QStringLiteral("INSERT INTO Satz66 (zSNR, L66LEHK, L66VG, L66VSTD) VALUES ('100001', 'T01', '170', 3)"));
    frmLstamm2* w = open();
    ASSERT_NE(w, nullptr);
    // Taken before the first print and used as the reference for the successful print and for both
    // failed ones.
    const LayoutSnapshot before = snapshot(w);

    const QString pdf = s.path(QStringLiteral("blatt.pdf"));
    w->printer().setOutputFile(pdf);
    // The history already contains what opening the sheet reported. Cleared, its first entry is
    // the first status of this print.
    s.ui.statusHistory.clear();
    w->toolbar()->press(QStringLiteral("Drucken"));
    EXPECT_TRUE(s.ui.messages.isEmpty());
    // value(0) gives an empty text on an empty list, so a missing status fails this comparison
    // instead of crashing the test.
    EXPECT_EQ(s.ui.statusHistory.value(0), u"Drucke Lehrerstammblatt, bitte warten...");
    EXPECT_EQ(s.ui.statusLine, u"Bereit");
    const PdfPages pages = readPdf(pdf);
    EXPECT_EQ(pages.count, 1);
    EXPECT_TRUE(pages.landscape);
    EXPECT_TRUE(snapshot(w) == before);
    // The print's footer labels, kept hidden on screen.
    EXPECT_EQ(w->footerLabel(0)->text(), u"  3,00    insgesamt");
    EXPECT_EQ(w->footerLabel(2)->text(), u"insgesamt       0,00 ");
    EXPECT_EQ(w->footerLabel(3)->text(), u"  0,00           insgesamt");

    // A print output that fails: a message, and the window as before.
    w->printer().setOutputFile(s.path(QStringLiteral("kein/Ordner/blatt.pdf")));
    // The folder in the path doesn't exist, so the output can't be written. Called directly, the
    // method reports the failure through its status alone; the message comes from the toolbar key,
    // which is why exactly one message stands after both attempts below.
    const platform::Status failed = w->PrintTeacherSheet();
    EXPECT_FALSE(failed.ok());
    EXPECT_TRUE(snapshot(w) == before);
    EXPECT_EQ(s.ui.statusLine, u"Bereit");
    w->toolbar()->press(QStringLiteral("Drucken"));
    ASSERT_EQ(s.ui.messages.size(), 1);
    EXPECT_TRUE(s.ui.messages.first().text.startsWith(u"Das Lehrerstammblatt konnte nicht gedruckt werden."));
    EXPECT_TRUE(snapshot(w) == before);
}

TEST_F(TeacherSheetWindowTest, TheScreenCopyPrintsTheMainWindowOnly)
{
    teachers(1);
    frmLstamm2* w = open();
    ASSERT_NE(w, nullptr);
    // Puts a known text on the clipboard, so the check at the end can tell whether the screen copy
    // went through it.
    QGuiApplication::clipboard()->setText(QStringLiteral("vom Benutzer"));

    const QImage picture = w->ScreenCopyPicture();
    // grab() renders the main window itself, so the comparison doesn't depend on other windows
    // lying over it on the desktop.
    const QImage main = window->grab().toImage();
    EXPECT_EQ(picture.size(), main.size());
    // Compares the pictures' contents; the size is checked before so that a difference there is
    // reported by its numbers.
    EXPECT_TRUE(picture == main);

    const QString pdf = s.path(QStringLiteral("kopie.pdf"));
    w->printer().setOutputFile(pdf);
    s.ui.statusHistory.clear();
    w->toolbar()->press(QStringLiteral("Bildschirmkopie"));
    EXPECT_TRUE(s.ui.messages.isEmpty());
    EXPECT_EQ(s.ui.statusHistory.value(0), u"Drucke Bildschirmkopie Lehrerstammblatt, bitte warten...");
    EXPECT_EQ(s.ui.statusLine, u"Bereit");
    const PdfPages pages = readPdf(pdf);
    EXPECT_EQ(pages.count, 1);
    EXPECT_TRUE(pages.landscape);
    // The user's clipboard is left alone.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"vom Benutzer");
    // The cursor has to be the ordinary arrow again once the print is done.
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
}

// The sheet on a demo school's sample rows; with KVQ_SCREENSHOT_DIR set (a
// folder), the main window with the sheet is saved as a picture.
TEST_F(TeacherSheetWindowTest, TheSheetOfADemoSchool)
{
    // Fills the tables that feed the sheet with sample rows, instead of the few hand-made ones of
    // the other tests.
    testing_support::InsertSampleSurveyRows(
        *s.app.db.SurveyDb, {QStringLiteral("Satz61"), QStringLiteral("Satz62"), QStringLiteral("Satz63"),
                             QStringLiteral("Satz64"), QStringLiteral("Satz65"), QStringLiteral("Satz66"),
                             QStringLiteral("Satz67"), QStringLiteral("Satz71")});
    frmLstamm2* w = open();
    ASSERT_NE(w, nullptr);
    // The window is maximised after loading, so that state is removed first and the fixed size
    // below can apply.
    window->setWindowState(Qt::WindowNoState);
    window->setGeometry(0, 0, 1280, 800);
    // Lets the pending resize and layout events run; positions read before that could still be
    // those of the old size.
    QCoreApplication::processEvents();
    // The checks that follow need a current teacher, so an empty sheet ends the test here.
    ASSERT_GT(w->teacherCount(), 0);
    // The navigation bar stands clear of the toolbar.
    EXPECT_GE(w->navigationBar()->x(), w->toolbar()->x() + w->toolbar()->width());
    EXPECT_EQ(w->indicatorText(), u"Satz 1 von " + QString::number(w->teacherCount()));
    EXPECT_FALSE(w->box(QStringLiteral("Text1"))->text().isEmpty());
    EXPECT_TRUE(s.ui.messages.isEmpty());
    // Unset and empty are treated alike: no picture is saved. The folder has to exist already,
    // because saving doesn't create it and would then fail the test.
    const QByteArray folder = qgetenv("KVQ_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QCoreApplication::processEvents();
        EXPECT_TRUE(window->grab().save(QString::fromLocal8Bit(folder) + u"/telvan32-frmLstamm2.png"));
    }
}

// Checks that bringing the sheet to the front fills the code texts again and leaves the current
// teacher alone.
TEST_F(TeacherSheetWindowTest, ActivatedAgainTheCodeTextsAreTheSame)
{
    teachers(2);
    frmLstamm2* w = open();
    ASSERT_NE(w, nullptr);
    // Moves off the first teacher, so that a sheet which jumped back to the start on activation
    // would be noticed.
    w->MoveNext();
    const QStringList boxes{QStringLiteral("Text2"), QStringLiteral("Text5"), QStringLiteral("Text7"),
                            QStringLiteral("Text4")};
    QStringList before;
    for (const QString& b : boxes)
        before.append(w->box(b)->text());
    EXPECT_EQ(before.first(), u"weiblich (Beispieldaten)");

    // The record-count overview in front, then the sheet again.
    auto* sheet = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    // Activation works on the sub-window frames, so the test goes from each inner widget to its
    // parent.
    auto* overview = qobject_cast<QMdiSubWindow*>(window->overview()->parentWidget());
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(overview, nullptr);
    window->mdiArea()->setActiveSubWindow(overview);
    // The boxes are emptied while the sheet is in the background. Without this, equal texts at the
    // end would only show that nobody had touched them.
    for (const QString& b : boxes)
        w->box(b)->clear();
    window->mdiArea()->setActiveSubWindow(sheet);
    QStringList after;
    for (const QString& b : boxes)
        after.append(w->box(b)->text());
    EXPECT_EQ(after, before);
    // Still the second teacher, so the texts compared above belong to the same record as before.
    EXPECT_EQ(w->indicatorText(), u"Satz 2 von 2");
}

}  // namespace

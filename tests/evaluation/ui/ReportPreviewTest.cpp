/*
 * Checks how a grid of report data becomes a document, a preview and a PDF. Most tests let a
 * FakeReportGrid pass through PrepareReportDocument and then BuildReportDocument, with a Recorder
 * listening, and compare the recorded paragraphs and tables; the page test also measures what was
 * laid out. The later tests drive the Druck window on the same evaluation object, which supplies
 * the school number, the file stem and, through the app, the documents folder. Answers to
 * questions are queued before the button is pressed, because the question is asked and answered
 * within that one call.
 */
#include "core/App.h"
#include "evaluation/Evaluation.h"
#include "evaluation/ReportOutput.h"
#include "evaluation/ui/Druck.h"
#include "platform/report/Document.h"
#include "platform/report/ReportEvent.h"
#include "platform/report/qt/PreviewWidget.h"
#include "support/FakeReportGrid.h"
#include "support/TestApp.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>

using platform::report::ReportEvent;
using platform::report::ReportEventKind;
using testing_support::FakeReportGrid;
using testing_support::TestApp;

namespace {

// Each column is caption, alignment and width in twips. Alignment 0 comes out as "<" and 1 as ">",
// so these three give "<2500|<6500|>780". Several tests copy this grid and change one property, so
// a change here shifts their expected values too.
FakeReportGrid sampleGrid()
{
    FakeReportGrid g;
    g.caption = QStringLiteral("Lehrerstunden insgesamt");
    g.columns = {{QStringLiteral("Kürzel"), 0, 2500}, {QStringLiteral("Name"), 0, 6500}, {QStringLiteral("Std."), 1, 780}};
    g.rows = {{QStringLiteral("MÜL"), QStringLiteral("Müller, Anna"), QStringLiteral("25,5")},
              {QStringLiteral("SCH"), QStringLiteral("Schmidt, Bernd"), QStringLiteral("12")}};
    return g;
}

// Keeps the recorded order, which the tests rely on when they pick a table or paragraph by index.
QList<ReportEvent> eventsOf(const QList<ReportEvent>& all, ReportEventKind kind)
{
    QList<ReportEvent> out;
    for (const ReportEvent& e : all)
        if (e.kind == kind)
            out.append(e);
    return out;
}

// Needs the pdftotext program on the search path; the final "-" makes it write to standard output
// instead of a file. If it does not start or takes longer than 30 seconds, the result is empty, so
// the caller's contains() checks fail rather than pass unnoticed.
QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The constructor body runs after the members exist, so it can overwrite what TestApp and
// Evaluation set up. Tests may change the stem or the folder again before they print.
class ReportPreviewTest : public ::testing::Test {
protected:
    ReportPreviewTest()
    {
        ev.StoredSchoolNumber = QStringLiteral("123456");
        ev.ReportFileStem = QStringLiteral("Lehrergesamt_2023");
        t.app.paths.DocumentsDir = t.path(QStringLiteral("DOKUMENTE/"));
    }

    // Runs the two steps in their required order and returns only the events; the document itself
    // is gone afterwards, so a test that needs its pages must build its own. The checks inside are
    // EXPECT_ because the ASSERT_ macros return without a value and do not compile in a function
    // that returns a list.
    QList<ReportEvent> build(const FakeReportGrid& g)
    {
        platform::report::Document doc;
        platform::report::Recorder recorder;
        // Attached before the document is prepared, so that the recording begins with
        // DocumentStarted.
        doc.SetObserver(&recorder);
        evaluation::PrepareReportDocument(doc);
        evaluation::BuildReportDocument(ev, g, doc);
        EXPECT_TRUE(doc.IsEnded());
        EXPECT_EQ(doc.PageHeader(), u"Schulnummer: 123456");
        return recorder.events();
    }

    TestApp t;
    // Declared after t because it is built from t.app; members are destroyed in reverse, so ev
    // goes first.
    evaluation::Evaluation ev{t.app};
};

TEST_F(ReportPreviewTest, TitleThenTheHeadingTableThenOneTablePerRow)
{
    const QList<ReportEvent> events = build(sampleGrid());
    const QList<ReportEvent> paragraphs = eventsOf(events, ReportEventKind::Paragraph);
    ASSERT_EQ(paragraphs.size(), 1);
    EXPECT_EQ(paragraphs.first().text, u"Lehrerstunden insgesamt");
    EXPECT_EQ(paragraphs.first().font.size, 8);

    const QList<ReportEvent> tables = eventsOf(events, ReportEventKind::Table);
    // One table for the headings plus one for each of the two rows.
    ASSERT_EQ(tables.size(), 3);
    const QStringList heading{QStringLiteral("Kürzel"), QStringLiteral("Name"), QStringLiteral("Std.")};
    for (const ReportEvent& table : tables) {
        EXPECT_EQ(table.table.formatRow(), u"<2500|<6500|>780");
        EXPECT_EQ(table.tableStyle, 7);
        EXPECT_EQ(table.font.size, 8);
        EXPECT_EQ(table.table.headingRows, 1);
        ASSERT_EQ(table.table.rows.size(), 2);
        EXPECT_EQ(table.table.rows.first(), heading);
    }
    // The first table has no data: its body row repeats the headings. Data therefore starts at
    // tables.at(1), and there in row 1, below the repeated heading row.
    EXPECT_EQ(tables.at(0).table.rows.at(1), heading);
    // The closing "|" of a body row adds no cell.
    EXPECT_EQ(tables.at(1).table.rows.at(1),
              (QStringList{QStringLiteral("MÜL"), QStringLiteral("Müller, Anna"), QStringLiteral("25,5")}));
    EXPECT_EQ(tables.at(2).table.rows.at(1).first(), u"SCH");
    EXPECT_EQ(events.first().kind, ReportEventKind::DocumentStarted);
    EXPECT_EQ(events.last().kind, ReportEventKind::DocumentEnded);
}

// Starts from the sample grid each time and changes only what the case is about, so a difference
// in the output can be traced to that change.
TEST_F(ReportPreviewTest, EdgeCasesOfRowsAlignmentsAndCellTexts)
{
    // Without rows: the heading table, then a line saying there are none.
    FakeReportGrid empty = sampleGrid();
    empty.rows.clear();
    const QList<ReportEvent> none = build(empty);
    EXPECT_EQ(eventsOf(none, ReportEventKind::Table).size(), 1);
    const QList<ReportEvent> lines = eventsOf(none, ReportEventKind::Paragraph);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(1).text, u"Keine Daten vorhanden!");
    // The counter-check: with rows present only the title is left as a paragraph, and the line
    // about missing data must not appear.
    EXPECT_EQ(eventsOf(build(sampleGrid()), ReportEventKind::Paragraph).size(), 1) << "rows and the line of none";

    FakeReportGrid odd = sampleGrid();
    odd.columns[0].align = 9;  // unknown as the first: no sign
    odd.columns[2].align = 4;  // unknown later: the previous column's sign
    odd.rows = {{QStringLiteral("a|b"), QStringLiteral(" x "), QStringLiteral("1;2")}};
    const QList<ReportEvent> tables = eventsOf(build(odd), ReportEventKind::Table);
    ASSERT_EQ(tables.size(), 2);
    EXPECT_EQ(tables.at(1).table.formatRow(), u"2500|<6500|<780");
    // A "|" inside a text splits its cell; blanks stay; a ";" stays in its cell.
    ASSERT_EQ(tables.at(1).table.rows.size(), 2);
    EXPECT_EQ(tables.at(1).table.rows.at(1),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral(" x "), QStringLiteral("1;2")}));
}

// Columns that a portrait page cannot hold go on landscape pages; wider
// still, they are scaled down to the landscape page. Every table of the
// document keeps its right edge on the paper within the margins.
TEST_F(ReportPreviewTest, ColumnsStayOnThePage)
{
    using platform::report::PageGeometry;
    // The orientation is compared as a number: 0 for the portrait case, 1 for the two landscape
    // ones. The format is expected of the heading table and the data table alike.
    struct Case {
        const char* what;
        QList<int> widths;
        int orientation;
        QString format;
    };
    // The first case adds up to 9,780 twips and fits upright. The second, 11,750, is turned to
    // landscape with its widths untouched. The third, 20,000, is too wide even there: each width
    // shrinks to about 0.77 of itself, 4000 to 3079 and 8000 to 6159, so the proportions stay and
    // the sum is 15,396.
    const Case cases[] = {
        {"a portrait page holds them", {2500, 6500, 780}, 0, QStringLiteral("<2500|<6500|>780")},
        {"the extra hours' 11,750 twips", {700, 7000, 800, 2500, 750}, 1, QStringLiteral("<700|<7000|<800|<2500|>750")},
        {"wider than landscape", {4000, 8000, 4000, 4000}, 1, QStringLiteral("<3079|<6159|<3079|>3079")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeReportGrid g = sampleGrid();
        g.columns.clear();
        QStringList row;
        for (int i = 0; i < c.widths.size(); ++i) {
            // Only the last column gets alignment 1, hence the single ">" at the end of each
            // expected format.
            g.columns.append({QStringLiteral("Spalte %1").arg(i + 1), i + 1 == c.widths.size() ? 1 : 0,
                              static_cast<double>(c.widths.at(i))});
            row.append(QStringLiteral("Wert %1").arg(i + 1));
        }
        g.rows = {row};
        platform::report::Document doc;
        platform::report::Recorder recorder;
        doc.SetObserver(&recorder);
        evaluation::PrepareReportDocument(doc);
        evaluation::BuildReportDocument(ev, g, doc);
        // Must stop the test here, since front() on an empty list is undefined.
        ASSERT_FALSE(doc.Pages().empty());
        EXPECT_EQ(static_cast<int>(doc.Pages().front().orientation), c.orientation);
        // Right edge of the printable area, measured from the left edge of the paper like the
        // positions of lines and texts. The half unit added below absorbs rounding.
        const qreal room = doc.Pages().front().size.width() - PageGeometry::kMarginRight;
        for (const ReportEvent& table : eventsOf(recorder.events(), ReportEventKind::Table))
            EXPECT_EQ(table.table.formatRow(), c.format);
        for (const QLineF& line : doc.Pages().front().lines)
            EXPECT_LE(std::max(line.x1(), line.x2()), room + 0.5);
        for (const auto& text : doc.Pages().front().texts)
            EXPECT_LE(text.pos.x() + text.width, room + 0.5) << text.text.toStdString();
    }
}

TEST_F(ReportPreviewTest, PdfIntoAMissingFolderThenTheQuestionAndTheViewer)
{
    evaluation::ui::Druck druck(ev);
    const FakeReportGrid g = sampleGrid();
    druck.ShowReport(g);
    EXPECT_EQ(druck.windowTitle(), u"Druck");
    EXPECT_EQ(druck.preview()->pageCount(), 1);
    EXPECT_EQ(t.ui.statusLine, u"Bereit");

    // The stem is the one of the report opened last, taken at the click.
    ev.ReportFileStem = QStringLiteral("LehrerstdjeFach_2023");
    // Queued first: the click writes the file, asks whether to open it and takes this answer
    // before it returns.
    t.ui.queueAnswer(platform::ui::Answer::Yes);
    druck.pdfButton()->click();
    const QString path = t.path(QStringLiteral("DOKUMENTE/LehrerstdjeFach_2023.pdf"));
    ASSERT_TRUE(QFile::exists(path));
    ASSERT_EQ(t.ui.messages.size(), 1);
    const platform::ui::Message& m = t.ui.messages.first();
    EXPECT_EQ(m.text, u"Die Datei LehrerstdjeFach_2023.pdf befindet sich in " + t.app.paths.DocumentsDir
                          + u"\r\n\r\nMöchten Sie die Datei zum Drucken öffnen?");
    EXPECT_TRUE(m.title.isEmpty());
    EXPECT_EQ(m.icon, platform::ui::Icon::Question);
    EXPECT_EQ(m.buttons, platform::ui::Buttons::YesNo);
    // Yes hands exactly the written path to the viewer.
    EXPECT_EQ(t.openedDocuments, QStringList{path});

    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(u"Schulnummer: 123456")) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Lehrerstunden insgesamt"));
    EXPECT_TRUE(text.contains(u"Müller, Anna"));
    // The first table twice (heading and its only row), then above each data row.
    EXPECT_EQ(text.count(u"Kürzel"), 4);

    // No: the file stays, nothing is opened.
    t.ui.queueAnswer(platform::ui::Answer::No);
    druck.pressPdf();
    EXPECT_TRUE(QFile::exists(path));
    // Still the one opening from the first round; the No added none.
    EXPECT_EQ(t.openedDocuments.size(), 1);
}

// No answer is queued, because the failure ends in a plain Ok message and the question about
// opening the file must not follow it.
TEST_F(ReportPreviewTest, APdfThatCannotBeWrittenIsNamedAndNothingIsAsked)
{
    // The documents "folder" is a file: neither the folder nor the PDF can be made.
    t.writeFile(QStringLiteral("blocked"), "x");
    // A path below an ordinary file, so creating the folder has to fail whatever rights the test
    // runs with.
    t.app.paths.DocumentsDir = t.path(QStringLiteral("blocked/DOKUMENTE/"));
    evaluation::ui::Druck druck(ev);
    druck.ShowReport(sampleGrid());
    druck.pressPdf();
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.messages.first().text.startsWith(u"Die Datei " + t.app.paths.DocumentsDir
                                                      + u"Lehrergesamt_2023.pdf konnte nicht geschrieben werden."))
        << t.ui.messages.first().text.toStdString();
    EXPECT_EQ(t.ui.messages.first().buttons, platform::ui::Buttons::Ok);
    EXPECT_TRUE(t.openedDocuments.isEmpty());
}

// Zoom and font size are changed between two requests to the same window. The second request must
// replace the content without resetting either value.
TEST_F(ReportPreviewTest, ANewRequestKeepsTheWindowAndItsSettings)
{
    evaluation::ui::Druck druck(ev);
    druck.ShowReport(sampleGrid());
    druck.preview()->setZoom(150);
    druck.document().FontSize(10);
    FakeReportGrid longer = sampleGrid();
    // Brings the grid to 62 rows, each with a table of its own, which is more than one page holds.
    // The page count thus proves that the second grid was really laid out.
    for (int i = 0; i < 60; ++i)
        longer.rows.append({QStringLiteral("K%1").arg(i), QStringLiteral("Name"), QStringLiteral("1")});
    druck.ShowReport(longer);
    EXPECT_EQ(druck.preview()->zoom(), 150);
    EXPECT_EQ(druck.document().FontSize(), 10);
    EXPECT_GT(druck.preview()->pageCount(), 1);
}

}  // namespace

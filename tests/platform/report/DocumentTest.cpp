/*
 * Runs small reports through Document and compares the result with positions worked out separately
 * from TextMetrics and the PageGeometry constants. Results are read in two ways: the texts and
 * lines placed on each Page, and the event descriptions a Recorder collects while the document
 * runs. The fixture attaches the recorder and sets the font before StartDoc, so the first event
 * and the first page are covered too. Tests that need other settings or several runs build their
 * own Document, without a recorder. Page endings are checked after EndDoc, because the last page
 * is closed there.
 */
#include "platform/report/Document.h"
#include "platform/report/TextMetrics.h"
#include "support/SampleReport.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace platform::report;
using testing_support::BuildSampleDocument;
using testing_support::kSampleRows;

namespace {

using G = PageGeometry;

// Sets only size and bold; the remaining members keep their FontSpec defaults, including for the
// fonts used to measure expected widths and line heights.
FontSpec font(double size, bool bold = false)
{
    FontSpec f;
    f.size = size;
    f.bold = bold;
    return f;
}

// Holds for rows whose cells all take one line: one line of text plus the padding above and below
// it. A wrapped cell makes its row taller.
qreal rowHeight(TextMetrics& m, const FontSpec& f)
{
    return m.lineSpacing(f) + 2 * G::kCellPaddingY;
}

// The texts placed on a page, top to bottom as placed.
QStringList textsOf(const Page& page)
{
    QStringList out;
    for (const PlacedText& t : page.texts)
        out.append(t.text);
    return out;
}

// Returns the first match in placing order, or nullptr if the text is not there, so callers assert
// before they dereference. The pointer leads into page.texts and is good only while that page
// stays unchanged.
const PlacedText* findText(const Page& page, const QString& text)
{
    for (const PlacedText& t : page.texts) {
        if (t.text == text)
            return &t;
    }
    return nullptr;
}

// A started document with the usual settings of the printouts.
class DocumentTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Attached before StartDoc, otherwise the start event and the first page event would be
        // missing and event indexes would shift.
        doc.SetObserver(&recorder);
        doc.FontName(QStringLiteral("Arial"));
        doc.FontSize(8);
    }
    // Keeps the order in which the events came, so a test can compare one kind of event without
    // listing those in between.
    QStringList eventsOf(ReportEventKind kind) const
    {
        QStringList out;
        for (const ReportEvent& e : recorder.events()) {
            if (e.kind == kind)
                out.append(e.describe());
        }
        return out;
    }

    Document doc;
    Recorder recorder;
    TextMetrics metrics;
};

// Compares the complete event sequence of the sample, so an extra, missing or displaced event
// fails the test even if the pages look the same.
TEST_F(DocumentTest, SampleEmitsPagesParagraphsAndTablesInOrder)
{
    BuildSampleDocument(doc);
    ASSERT_EQ(doc.Error(), Document::NoError);

    // Rows that fit under the title, the blank line and the column header.
    const qreal top = G::kMarginTop + 2 * metrics.lineSpacing(font(10, true)) + 2 * rowHeight(metrics, font(8, true));
    // The added 0.5 keeps rounding from losing a row that just fits. With 9999.8 units left and
    // rows 200 high, the sum 10000.3 gives 50 rows, while the bare quotient would be cut down to
    // 49.
    const int onPage1 =
        static_cast<int>(std::floor((G::kPaperLong - G::kMarginBottom + 0.5 - top) / rowHeight(metrics, font(8))));
    // Both bounds are needed by the expected list: the break must fall inside the table, and with
    // at least 41 rows on page 1 at most 39 remain, which fit on page 2 as it starts with less
    // above the rows.
    ASSERT_GT(onPage1, 40);
    ASSERT_LT(onPage1, kSampleRows);
    const QString header = QStringLiteral("'Beispielliste|Religionen|vom 02.05.2023'");
    const QString columnHeader = QStringLiteral("table <1500|<6000, 2 rows, Arial 8 bold, style 9");

    // A table reports itself once, before its rows, and then one rows event for each page it
    // touches. At an overflow the old page ends first, then the new page starts and runs its page
    // start output, and only then do the remaining rows follow.
    const QStringList expected{
        QStringLiteral("start 'KVQPC-Druck'"),
        QStringLiteral("page 1 portrait (start)"),
        QStringLiteral("paragraph 'Religionen' Arial 10 bold"),
        QStringLiteral("paragraph '' Arial 10 bold"),
        columnHeader,
        QStringLiteral("rows 1-2 on page 1"),
        QStringLiteral("table <1500|<6000, 80 rows, Arial 8, style 7"),
        u"rows 1-" + QString::number(onPage1) + u" on page 1",
        u"end page 1: header " + header + u" footer '|Seite 1'",
        QStringLiteral("page 2 portrait (table overflow)"),
        columnHeader,  // repeated by the page start, before the rest of the rows
        QStringLiteral("rows 1-2 on page 2"),
        u"rows " + QString::number(onPage1 + 1) + u"-80 on page 2",
        u"end page 2: header " + header + u" footer '|Seite 2'",
        QStringLiteral("page 3 landscape (new page)"),
        columnHeader,
        QStringLiteral("rows 1-2 on page 3"),
        QStringLiteral("paragraph 'Querformat: Seite drei' Arial 10"),
        QStringLiteral("table <3000|>2000|^2000, 1 rows, Arial 8, style 7"),
        QStringLiteral("rows 1-1 on page 3"),
        u"end page 3: header " + header + u" footer '|Seite 3'",
        QStringLiteral("end document, 3 pages"),
    };
    EXPECT_EQ(recorder.describe(), expected);

    ASSERT_EQ(doc.Pages().size(), 3u);
    EXPECT_EQ(doc.CurrentPage(), 3);
    EXPECT_EQ(doc.Pages().at(2).orientation, PageOrientation::Landscape);
    // Landscape swaps the two sides of the paper, so the long side is the width here.
    EXPECT_EQ(doc.Pages().at(2).size, QSizeF(G::kPaperLong, G::kPaperShort));
}

TEST_F(DocumentTest, ContinuedRowsStandUnderTheRepeatedHeaderAndInsideTheBody)
{
    BuildSampleDocument(doc);
    const Page& page2 = doc.Pages().at(1);
    const PlacedText* header = findText(page2, QStringLiteral("Schlüssel"));
    ASSERT_NE(header, nullptr);
    const QStringList texts = textsOf(page2);
    // The search runs over the named list because begin, end and the found iterator must all
    // belong to the same list, which has to live until the iterator is last used.
    const auto firstRow = std::find_if(texts.begin(), texts.end(), [](const QString& t) { return t.startsWith(u"Klartext "); });
    ASSERT_NE(firstRow, texts.end());
    const PlacedText* row = findText(page2, *firstRow);
    EXPECT_LT(header->pos.y(), row->pos.y());
    // The column header is the first output on page 2, so its text lies one cell padding below the
    // top margin.
    EXPECT_NEAR(header->pos.y(), G::kMarginTop + G::kCellPaddingY, 0.01);

    for (const Page& page : doc.Pages()) {
        // Taken from the page itself, because the landscape page is lower than the portrait ones.
        const qreal bottom = page.size.height() - G::kMarginBottom;
        for (const PlacedText& t : page.texts) {
            if (t.pos.y() < G::kMarginTop || t.pos.y() > bottom)
                continue;  // header and footer
            // A text's y is its upper edge, so the line height is added to get the lower edge that
            // must stay within the body.
            EXPECT_LE(t.pos.y() + metrics.lineSpacing(t.font), bottom + 0.5) << t.text.toStdString();
        }
    }
    // Each row exactly once, in order.
    QStringList rows;
    for (const Page& page : doc.Pages()) {
        for (const QString& t : textsOf(page)) {
            if (t.startsWith(u"Klartext "))
                rows.append(t);
        }
    }
    // Asserted before the loop, since reading past the end of the list with at() is not allowed.
    // Sample rows are numbered from 1, the list from 0.
    ASSERT_EQ(rows.size(), kSampleRows);
    for (int i = 0; i < kSampleRows; ++i)
        EXPECT_EQ(rows.at(i), testing_support::SampleRowText(i + 1));
}

// Pins the capacity of a portrait page at size 8 from both sides: 72 one-line rows must fit, and
// 80 must not.
TEST_F(DocumentTest, PortraitPageHoldsTheSeventyTwoLinesThePrintoutsCount)
{
    const auto pagesFor = [](int rows) {
        Document d;
        d.FontSize(8);
        d.StartDoc();
        // Table text begins with the column formats up to the first semicolon, and each further
        // semicolon closes a row. "^1000;x;x;" is thus one centred column 1000 wide with two rows.
        QString table = QStringLiteral("^1000;");
        for (int i = 0; i < rows; ++i)
            table += QStringLiteral("x;");
        d.AddTable(table);
        (void)d.EndDoc();
        return d.Pages().size();
    };
    EXPECT_EQ(pagesFor(72), 1u);
    EXPECT_EQ(pagesFor(80), 2u);  // and not many more: the printouts' own breaks come first
}

TEST_F(DocumentTest, PageStartRunsBeforeAnyOutputOfItsPage)
{
    QList<int> pagesAtStart;
    QList<qsizetype> textsAtStart;
    // The callback reads Pages().back(), so the new page must already be in the list when the
    // callback runs, and still be empty.
    doc.OnPageStart([&](Document& d) {
        pagesAtStart.append(d.CurrentPage());
        textsAtStart.append(static_cast<qsizetype>(d.Pages().back().texts.size()));
    });
    doc.StartDoc();
    EXPECT_EQ(pagesAtStart, QList<int>{1});  // at the start, before the caller printed
    doc.Paragraph(QStringLiteral("eins"));
    doc.NewPage();
    // The table starts on page 2. A page holds between 72 and 79 such rows, so 200 rows are too
    // many for two pages and fit on three, which brings the page count to 4.
    QString many = QStringLiteral("<2000;");
    for (int i = 0; i < 200; ++i)
        many += QStringLiteral("Zeile;");
    doc.AddTable(many);
    ASSERT_TRUE(doc.EndDoc().ok());
    EXPECT_EQ(pagesAtStart, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(textsAtStart, (QList<qsizetype>{0, 0, 0, 0}));
}

// A page start that opens a page would call itself again for that page and never come to an end.
// Two starts are expected: one from StartDoc and one from the NewPage outside the callback.
TEST_F(DocumentTest, NewPageInsidePageStartIsIgnored)
{
    int starts = 0;
    doc.OnPageStart([&](Document& d) {
        ++starts;
        d.NewPage();
    });
    doc.StartDoc();
    doc.Paragraph(QStringLiteral("Text"));
    doc.NewPage();
    ASSERT_TRUE(doc.EndDoc().ok());
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(doc.Pages().size(), 2u);
}

// An empty paragraph moves the cursor down by one line of the current font and is recorded as an
// event, but places no text. That is why only "danach" is found on the page, although three
// paragraph events exist.
TEST_F(DocumentTest, EmptyParagraphIsABlankLine)
{
    doc.StartDoc();
    const qreal before = doc.CursorY();
    doc.Paragraph(QString());
    EXPECT_NEAR(doc.CursorY() - before, metrics.lineSpacing(font(8)), 0.01);
    doc.FontSize(12);
    doc.Paragraph(QString());
    // Measured from the same starting point as above, so the expected distance is the sum of a
    // line at size 8 and a line at size 12.
    EXPECT_NEAR(doc.CursorY() - before, metrics.lineSpacing(font(8)) + metrics.lineSpacing(font(12)), 0.01);
    doc.Paragraph(QStringLiteral("danach"));
    ASSERT_TRUE(doc.EndDoc().ok());
    EXPECT_EQ(textsOf(doc.Pages().front()), QStringList{QStringLiteral("danach")});
    EXPECT_EQ(eventsOf(ReportEventKind::Paragraph),
              (QStringList{QStringLiteral("paragraph '' Arial 8"), QStringLiteral("paragraph '' Arial 12"),
                           QStringLiteral("paragraph 'danach' Arial 12")}));
}

TEST_F(DocumentTest, AlignmentSettingPlacesParagraphs)
{
    const qreal left = G::kMarginLeft;
    const qreal right = G::kPaperShort - G::kMarginRight;
    const QString text = QStringLiteral("Keine Daten vorhanden!");
    // Must be measured with the size the documents below use, or the centred and right-aligned
    // positions would be off.
    const qreal width = metrics.width(text, font(8));
    struct Case {
        int setting;
        qreal x;
    };
    // 0 is left, 1 centred, 2 right, and the unknown value 7 falls back to left. Centring halves
    // the free space: between 1000 and 11000, a text 2000 wide starts at 1000 + (10000 - 2000) / 2
    // = 5000.
    for (const Case& c : {Case{0, left}, Case{1, left + (right - left - width) / 2}, Case{2, right - width},
                          Case{7, left}}) {
        Document d;
        d.FontSize(8);
        d.TextAlign(c.setting);
        d.StartDoc();
        d.Paragraph(text);
        ASSERT_TRUE(d.EndDoc().ok());
        const PlacedText* t = findText(d.Pages().front(), text);
        ASSERT_NE(t, nullptr);
        EXPECT_NEAR(t->pos.x(), c.x, 0.01) << "setting " << c.setting;
    }
}

TEST_F(DocumentTest, LongParagraphWrapsAndContinuesOnTheNextPage)
{
    doc.StartDoc();
    // Leaves room for one and a half lines, so exactly one line of the paragraph fits and the rest
    // must go to page 2.
    doc.CursorY(G::kPaperLong - G::kMarginBottom - 1.5 * metrics.lineSpacing(font(8)));
    doc.Paragraph(QStringLiteral("Wort ").repeated(60).trimmed());  // several lines
    ASSERT_TRUE(doc.EndDoc().ok());
    ASSERT_EQ(doc.Pages().size(), 2u);
    const qreal right = G::kPaperShort - G::kMarginRight;
    for (const Page& page : doc.Pages()) {
        for (const PlacedText& t : page.texts)
            EXPECT_LE(t.pos.x() + t.width, right + 0.5);
    }
    EXPECT_EQ(doc.Pages().at(0).texts.size(), 1u);  // one line still fitted
    EXPECT_FALSE(doc.Pages().at(1).texts.empty());
    // Events 0 to 2 are the document start, page 1 and the paragraph. The paragraph is recorded
    // once, before the page break it causes.
    EXPECT_EQ(recorder.events().at(3).describe(), QStringLiteral("end page 1: header '' footer ''"));
    EXPECT_EQ(recorder.events().at(4).describe(), QStringLiteral("page 2 portrait (text overflow)"));
}

// Header and footer are read when a page closes, not when it starts. Bars split the text into
// left, centre and right parts, so "|Seite %d" has an empty left part and stands in the centre,
// and %d becomes the page number.
TEST_F(DocumentTest, HeaderAndFooterAreThoseSetWhenThePageEnds)
{
    doc.HeaderFontSize(8);
    doc.StartDoc();
    doc.PageHeader(QStringLiteral("links|mitte|rechts"));
    doc.PageFooter(QStringLiteral("|Seite %d"));
    doc.NewPage();
    // Replaced before page 2 ends, so this text must not turn up anywhere.
    doc.PageHeader(QStringLiteral("nur links"));
    doc.Paragraph(QStringLiteral("Text"));
    doc.PageHeader(QStringLiteral("später|%d"));
    ASSERT_TRUE(doc.EndDoc().ok());

    EXPECT_EQ(eventsOf(ReportEventKind::PageEnded),
              (QStringList{QStringLiteral("end page 1: header 'links|mitte|rechts' footer '|Seite 1'"),
                           QStringLiteral("end page 2: header 'später|2' footer '|Seite 2'")}));
    const Page& first = doc.Pages().front();
    // The page keeps the header as one string with its bars, while the parts are placed as
    // separate texts, as the searches below show.
    EXPECT_EQ(first.header, QStringLiteral("links|mitte|rechts"));
    const PlacedText* l = findText(first, QStringLiteral("links"));
    const PlacedText* m = findText(first, QStringLiteral("mitte"));
    const PlacedText* r = findText(first, QStringLiteral("rechts"));
    const PlacedText* f = findText(first, QStringLiteral("Seite 1"));
    ASSERT_TRUE(l && m && r && f);
    EXPECT_NEAR(l->pos.x(), G::kMarginLeft, 0.01);
    EXPECT_NEAR(m->pos.x() + m->width / 2, G::kPaperShort / 2, 0.5);
    EXPECT_NEAR(r->pos.x() + r->width, G::kPaperShort - G::kMarginRight, 0.01);
    EXPECT_LT(l->pos.y(), G::kMarginTop);
    EXPECT_GT(f->pos.y(), G::kPaperLong - G::kMarginBottom);
    EXPECT_EQ(l->font, font(8));
}

// The setting is read when a page starts: 1 gives landscape, 0 portrait. The value set before
// StartDoc holds for page 1, and each later change shows on the next page.
TEST_F(DocumentTest, OrientationAppliesToThePagesThatFollow)
{
    doc.Orientation(1);
    doc.StartDoc();
    doc.Orientation(0);  // the running page stays landscape
    doc.Paragraph(QStringLiteral("eins"));
    doc.NewPage();
    doc.Orientation(1);
    doc.NewPage();
    ASSERT_TRUE(doc.EndDoc().ok());
    EXPECT_EQ(eventsOf(ReportEventKind::PageStarted),
              (QStringList{QStringLiteral("page 1 landscape (start)"), QStringLiteral("page 2 portrait (new page)"),
                           QStringLiteral("page 3 landscape (new page)")}));
}

TEST_F(DocumentTest, BorderStyleDecidesTheLines)
{
    // Two columns, three rows: which lines each style draws.
    struct Case {
        int style;
        std::size_t lines;
    };
    // The sums are the frame (4), the lines between three rows (2) and the line between two
    // columns (1), so style 7 draws 4 + 2 + 1 = 7. The unknown style 42 draws nothing.
    const Case cases[] = {
        {0, 0}, {1, 1}, {3, 2}, {4, 4}, {5, 1}, {7, 4 + 2 + 1}, {8, 4 + 2}, {9, 4 + 1}, {42, 0},
    };
    for (const Case& c : cases) {
        Document d;
        d.FontSize(8);
        d.TableStyle(c.style);
        d.StartDoc();
        d.AddTable(QStringLiteral("<1000|<2000;a|b;c|d;e|f;"));
        ASSERT_TRUE(d.EndDoc().ok());
        EXPECT_EQ(d.Pages().front().lines.size(), c.lines) << "style " << c.style;
    }
}

// A table holds on to the font and style in force when AddTable was called, although the page
// start changes the document's settings in the middle of it.
TEST_F(DocumentTest, TableKeepsItsFontAndStyleWhenThePageStartChangesThem)
{
    doc.OnPageStart([](Document& d) {
        // Page 1 is left alone, so that the table begins with size 8 and style 7. The changes come
        // only at the overflow, while the table is still running.
        if (d.CurrentPage() > 1) {
            d.FontSize(12);
            d.FontBold(true);
            d.TableStyle(0);
            d.Paragraph(QStringLiteral("Kopf"));
        }
    });
    doc.TableStyle(7);
    doc.StartDoc();
    QString rows = QStringLiteral("<2000;");
    // A hundred rows are more than one page holds at size 8, so the table must break once, and its
    // last row shows the font used after the break.
    for (int i = 1; i <= 100; ++i)
        rows += u"Zeile " + QString::number(i) + u';';
    doc.AddTable(rows);
    ASSERT_TRUE(doc.EndDoc().ok());
    ASSERT_EQ(doc.Pages().size(), 2u);
    const Page& second = doc.Pages().at(1);
    const PlacedText* row = findText(second, QStringLiteral("Zeile 100"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->font, font(8));
    EXPECT_FALSE(second.lines.empty());  // still style 7 on the continuation
    EXPECT_EQ(doc.FontSize(), 12);       // what follows takes the page start's settings
}

TEST_F(DocumentTest, LongCellTextWrapsInsideItsColumnAndTheRowGrows)
{
    doc.StartDoc();
    const QString longText = QStringLiteral("Die Anzahl der Schüler ist größer als die Anzahl der Plätze");
    doc.AddTable(u"<1000|>1500;kurz|" + longText + u";unten|x;");
    ASSERT_TRUE(doc.EndDoc().ok());
    const Page& page = doc.Pages().front();
    const qreal columnLeft = G::kMarginLeft + 1000;
    const qreal columnRight = columnLeft + 1500;
    int linesOfLongCell = 0;
    for (const PlacedText& t : page.texts) {
        // Leaves just the wrapped lines of the long cell: the first column's texts start left of
        // columnLeft, and "x" is the second row's cell in the same column.
        if (t.pos.x() < columnLeft || t.text == u"x")
            continue;
        ++linesOfLongCell;
        EXPECT_GE(t.pos.x(), columnLeft + G::kCellPaddingX - 0.5);
        EXPECT_NEAR(t.pos.x() + t.width, columnRight - G::kCellPaddingX, 0.5);  // right-aligned
    }
    EXPECT_GT(linesOfLongCell, 2);
    const PlacedText* kurz = findText(page, QStringLiteral("kurz"));
    const PlacedText* unten = findText(page, QStringLiteral("unten"));
    ASSERT_TRUE(kurz && unten);
    // Both texts stand at the top of their cells, so their distance is the height of the first
    // row. Four lines of 185 with a padding of 20 would give 4 * 185 + 2 * 20 = 780.
    EXPECT_NEAR(unten->pos.y() - kurz->pos.y(), linesOfLongCell * metrics.lineSpacing(font(8)) + 2 * G::kCellPaddingY,
                0.01);
}

TEST_F(DocumentTest, InlineTextFollowsLineFeedAndCarriageReturn)
{
    doc.StartDoc();
    // The line feed moves down one line and the carriage return goes back to the left margin.
    // Neither ends up in the placed text, which is found below without them.
    doc.InlineText(QStringLiteral("Datum: 02.05.2023") + QString(3, u' ') + QStringLiteral("____\n\r"));
    doc.InlineText(QStringLiteral("   (Schulstempel)"));
    doc.Paragraph(QStringLiteral("danach"));
    ASSERT_TRUE(doc.EndDoc().ok());
    const Page& page = doc.Pages().front();
    const PlacedText* date = findText(page, QStringLiteral("Datum: 02.05.2023   ____"));
    const PlacedText* stamp = findText(page, QStringLiteral("   (Schulstempel)"));
    const PlacedText* after = findText(page, QStringLiteral("danach"));
    ASSERT_TRUE(date && stamp && after);
    const qreal line = metrics.lineSpacing(font(8));
    EXPECT_NEAR(date->pos.x(), G::kMarginLeft, 0.01);
    EXPECT_NEAR(stamp->pos.x(), G::kMarginLeft, 0.01);
    EXPECT_NEAR(stamp->pos.y() - date->pos.y(), line, 0.01);
    EXPECT_NEAR(after->pos.y() - stamp->pos.y(), line, 0.01);  // the paragraph begins below the open line
    // One event per call, with the control characters written out as backslash sequences; they are
    // doubled here only because of the C++ literal.
    EXPECT_EQ(eventsOf(ReportEventKind::InlineText),
              (QStringList{QStringLiteral("inline 'Datum: 02.05.2023   ____\\n\\r' Arial 8"),
                           QStringLiteral("inline '   (Schulstempel)' Arial 8")}));

    Document d;
    d.FontSize(8);
    d.StartDoc();
    d.InlineText(QStringLiteral("ab"));
    d.InlineText(QStringLiteral("cd"));  // goes on where the text stopped
    ASSERT_TRUE(d.EndDoc().ok());
    const PlacedText* ab = findText(d.Pages().front(), QStringLiteral("ab"));
    const PlacedText* cd = findText(d.Pages().front(), QStringLiteral("cd"));
    ASSERT_TRUE(ab && cd);
    EXPECT_NEAR(cd->pos.x(), ab->pos.x() + ab->width, 0.01);
    EXPECT_EQ(cd->pos.y(), ab->pos.y());
}

TEST_F(DocumentTest, CursorYMovesTheNextOutput)
{
    doc.StartDoc();
    doc.Paragraph(QStringLiteral("oben"));
    // Without an argument CursorY reads the position, with one it sets it, measured on the page.
    // 1440 units are one inch.
    doc.CursorY(doc.CursorY() + 1440);
    doc.Paragraph(QStringLiteral("tiefer"));
    ASSERT_TRUE(doc.EndDoc().ok());
    const PlacedText* top = findText(doc.Pages().front(), QStringLiteral("oben"));
    const PlacedText* lower = findText(doc.Pages().front(), QStringLiteral("tiefer"));
    ASSERT_TRUE(top && lower);
    EXPECT_NEAR(lower->pos.y() - top->pos.y(), metrics.lineSpacing(font(8)) + 1440, 0.01);
}

// Walks one Document through its states: before the start, running, ended and started again.
// Output outside a running document is dropped without an event or a new page.
TEST_F(DocumentTest, ErrorStateAndOutputOutsideTheDocument)
{
    doc.Paragraph(QStringLiteral("vor dem Start"));
    EXPECT_EQ(doc.CurrentPage(), 0);
    EXPECT_TRUE(recorder.events().isEmpty());

    doc.StartDoc();
    EXPECT_EQ(doc.Error(), Document::NoError);
    doc.Paragraph(QStringLiteral("eins"));
    doc.StartDoc();  // the running document goes on
    EXPECT_EQ(doc.Error(), Document::AlreadyStarted);
    doc.NewPage();
    // Page 2 shows that the refused StartDoc did not reset the running document, which would have
    // begun again at page 1.
    EXPECT_EQ(doc.CurrentPage(), 2);
    ASSERT_TRUE(doc.EndDoc().ok());
    EXPECT_EQ(doc.CurrentPage(), 2);  // after the end: the last page
    EXPECT_FALSE(doc.EndDoc().ok());

    doc.Paragraph(QStringLiteral("nach dem Ende"));
    // The finished pages stay readable after EndDoc and no longer change until the next StartDoc
    // clears them.
    EXPECT_EQ(doc.Pages().size(), 2u);
    EXPECT_EQ(textsOf(doc.Pages().front()), QStringList{QStringLiteral("eins")});

    doc.StartDoc();  // a new document begins empty
    EXPECT_EQ(doc.Error(), Document::NoError);
    EXPECT_EQ(doc.CurrentPage(), 1);
    EXPECT_TRUE(doc.Pages().front().texts.empty());
}

// Stands in for a printer: it notes the page count at each call and returns whatever result the
// test has set. The count is noted before returning, so failed prints are counted too.
class CountingOutput : public PrintOutput {
public:
    platform::Status print(const Document& document) override
    {
        printedPages.append(static_cast<int>(document.Pages().size()));
        return result;
    }
    QList<int> printedPages;
    // Left at its default this counts as success, which the first EndDoc of the test relies on.
    platform::Status result;
};

TEST_F(DocumentTest, WithPreviewOffTheEndPrints)
{
    CountingOutput output;
    doc.SetPrintOutput(&output);
    doc.Preview(false);
    doc.StartDoc();
    doc.Paragraph(QStringLiteral("Text"));
    EXPECT_TRUE(output.printedPages.isEmpty());
    ASSERT_TRUE(doc.EndDoc().ok());
    EXPECT_EQ(output.printedPages, QList<int>{1});

    // From here on the output refuses. The failure must reach the caller both as the status of
    // EndDoc and as the document's error state.
    output.result = platform::Error{0, QStringLiteral("Drucker aus")};
    doc.StartDoc();
    const platform::Status failed = doc.EndDoc();
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(doc.Error(), Document::PrintFailed);

    Document alone;  // preview off and nowhere to print: a failure, not a silent loss
    alone.Preview(false);
    alone.StartDoc();
    EXPECT_FALSE(alone.EndDoc().ok());
    EXPECT_EQ(alone.Error(), Document::PrintFailed);

    // The output would still fail if it were asked, so the successful EndDoc also shows that it is
    // not called while the preview is on. The two noted calls are the good and the refused print.
    doc.Preview(true);
    doc.StartDoc();
    ASSERT_TRUE(doc.EndDoc().ok());
    EXPECT_EQ(output.printedPages.size(), 2);  // the preview keeps its document
}

TEST_F(DocumentTest, TheHeadingOfATableInPartsStandsAgainOnEveryPage)
{
    doc.StartDoc();
    QString body;
    // Both %1 places take the same number, so row 7 reads "Zeile 7|7|". The closing bar leaves an
    // empty third part beyond the two columns, which must not add a row.
    for (int i = 1; i <= 150; ++i)
        body += QStringLiteral("Zeile %1|%1|;").arg(i);
    doc.AddTable(QStringLiteral("<+3000|>+800"), QStringLiteral("Kopf|Zahl"), body, true);
    ASSERT_TRUE(doc.EndDoc().ok());
    ASSERT_GE(doc.Pages().size(), 2u);
    for (const Page& page : doc.Pages()) {
        int headings = 0;
        // Starts far below any page, so a missing heading cannot pass as standing above the rows,
        // and the minimum works whatever order the texts were placed in.
        qreal headingY = 1e9;
        qreal firstBodyY = 1e9;
        for (const PlacedText& t : page.texts) {
            if (t.text == u"Kopf") {
                ++headings;
                headingY = t.pos.y();
            } else if (t.text.startsWith(u"Zeile")) {
                firstBodyY = std::min(firstBodyY, t.pos.y());
            }
        }
        EXPECT_EQ(headings, 1) << "page " << page.number;
        EXPECT_LT(headingY, firstBodyY) << "page " << page.number;
    }
    const QStringList tables = eventsOf(ReportEventKind::Table);
    ASSERT_EQ(tables.size(), 1);
    // The heading is counted among the rows, 150 + 1 = 151, and the plus signs of the column
    // formats are gone from the description.
    EXPECT_TRUE(tables.first().startsWith(u"table <3000|>800, 151 rows, 1 heading, ")) << tables.first().toStdString();

    // Without the switch the heading stands once, on the first page only.
    Document once;
    once.StartDoc();
    once.AddTable(QStringLiteral("<+3000|>+800"), QStringLiteral("Kopf|Zahl"), body, false);
    ASSERT_TRUE(once.EndDoc().ok());
    ASSERT_GE(once.Pages().size(), 2u);
    EXPECT_EQ(findText(once.Pages().at(1), QStringLiteral("Kopf")), nullptr);
}

}  // namespace

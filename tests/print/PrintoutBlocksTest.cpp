#include "print/PrintoutBlocks.h"

#include "platform/report/Document.h"
#include "platform/report/ReportEvent.h"
#include "support/FakePrintEnvironment.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using platform::report::Recorder;
using platform::report::ReportEvent;
using platform::report::ReportEventKind;

namespace {

// A started document with the window state and request a printout sees.
class PrintoutBlocksTest : public testing::Test {
protected:
    void SetUp() override
    {
        t.app.school.CurrentSchoolNumber = QStringLiteral("123456");
        window.SchoolShortName = QStringLiteral("GY Nord");
        window.PrintDate = QStringLiteral("02.05.2023");
        doc.SetObserver(&recorder);
        doc.StartDoc();
        ASSERT_EQ(doc.Error(), platform::report::Document::NoError);
        doc.FontSize(8);
        recorder.clear();
    }
    QList<ReportEvent> eventsOf(ReportEventKind kind) const
    {
        QList<ReportEvent> out;
        for (const ReportEvent& e : recorder.events())
            if (e.kind == kind)
                out.append(e);
        return out;
    }
    // Pages begun by NewPage (not by a table running over).
    int newPages() const
    {
        int n = 0;
        for (const ReportEvent& e : recorder.events())
            n += e.kind == ReportEventKind::PageStarted && e.cause == platform::report::PageCause::NewPage ? 1 : 0;
        return n;
    }

    testing_support::TestApp t;
    testing_support::FakePrintEnvironment env;
    platform::report::Document doc;
    errors::PrintWindowState window;
    Recorder recorder;
    errors::PrintContext c{t.app, doc, window, env};
};

TEST_F(PrintoutBlocksTest, BlankRowsPerReserveAndCopies)
{
    struct Case {
        int lines;
        int reserve;
        int copies;
        bool bodyStyle;
        QList<qsizetype> tables;  // rows of each table
        int style;
    };
    const Case cases[] = {
        {50, 10, 1, false, {40}, 9},
        {50, 10, 2, false, {40, 40}, 9},
        {38, 9, 1, true, {29}, 7},
        {50, 6, 1, false, {44}, 9},
        {6, 6, 1, false, {0}, 9},       // nothing left: the format alone
        {4, 9, 2, true, {0, 0}, 7},     // below the reserve: no negative count
        {50, 8, 0, false, {}, 9},       // no copy asked: nothing
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2/%3").arg(k.lines).arg(k.reserve).arg(k.copies).toStdString());
        recorder.clear();
        doc.TableStyle(9);
        t.app.print.BlankFormLines = k.lines;
        t.app.print.BlankFormCopies = k.copies;
        window.BodyRowFormat = QStringLiteral("^600|^3000;");
        print::PrintBlankRows(c, k.reserve, k.bodyStyle);
        QList<qsizetype> rows;
        for (const ReportEvent& e : eventsOf(ReportEventKind::Table)) {
            rows.append(e.table.rows.size());
            EXPECT_EQ(e.table.formatRow(), QStringLiteral("^600|^3000"));
            EXPECT_EQ(e.font.size, 12);
            EXPECT_EQ(e.tableStyle, k.style);
        }
        EXPECT_EQ(rows, k.tables);
        // Each further copy begins a page of its own.
        EXPECT_EQ(newPages(), std::max<int>(static_cast<int>(k.tables.size()) - 1, 0));
        EXPECT_EQ(t.app.print.BlankFormLines, k.lines);
    }
}

TEST_F(PrintoutBlocksTest, FixedAndSingleBlankRows)
{
    window.BodyRowFormat = QStringLiteral("^5000;");
    t.app.print.BlankFormLines = 50;
    t.app.print.BlankFormCopies = 2;
    print::PrintBlankRowsFixed(c);
    QList<ReportEvent> tables = eventsOf(ReportEventKind::Table);
    ASSERT_EQ(tables.size(), 2);
    for (const ReportEvent& e : tables) {
        EXPECT_EQ(e.table.rows.size(), 24);
        EXPECT_EQ(e.tableStyle, 7);
        EXPECT_EQ(e.font.size, 12);
    }
    EXPECT_EQ(t.app.print.BlankFormLines, 30);

    recorder.clear();
    doc.TableStyle(9);
    t.app.print.BlankFormCopies = 3;
    print::PrintBlankRowsSingle(c);
    tables = eventsOf(ReportEventKind::Table);
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(tables[0].table.rows.size(), 20);
    EXPECT_EQ(tables[0].font.size, 12);
    EXPECT_EQ(tables[0].tableStyle, 9);
    EXPECT_EQ(newPages(), 0);
    EXPECT_EQ(doc.FontSize(), 8);
}

TEST_F(PrintoutBlocksTest, LineCountAfterABody)
{
    struct Case {
        int count;
        int rows;
        int after;
    };
    const Case cases[] = {
        {20, 60, 8},  // 80 lines: 8 on the next page
        {4, 51, 55}, {4, 52, 56}, {4, 68, 72},
        {4, 69, 1},   // 73 is already past the page
        {4, 70, 2},  {0, 0, 0},   {30, 0, 30},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(print::LineCountAfterBody(k.count, k.rows), k.after) << k.count << " + " << k.rows;
        window.PageLineCount = k.count;
        print::CountBodyRows(window, k.rows);
        EXPECT_EQ(window.PageLineCount, k.after);
    }
}

TEST_F(PrintoutBlocksTest, SignatureLinesOfBothLayouts)
{
    const auto a = print::SignatureLinesOf(print::SignatureLayout::A, QStringLiteral("02.05.2023"));
    EXPECT_EQ(a.dateLine, u"Datum: 02.05.2023" + QString(53, u' ') + QString(29, u'_') + u"\n\r");
    EXPECT_EQ(a.stampLine, QString(46, u' ') + u"(Schulstempel)" + QString(13, u' ') + u"Unterschrift der Schulleitung");
    const auto b = print::SignatureLinesOf(print::SignatureLayout::B, QStringLiteral("02.05.2023"));
    EXPECT_EQ(b.dateLine, u"Datum: 02.05.2023" + QString(54, u' ') + QString(29, u'_') + u"\n\r");
    EXPECT_EQ(b.stampLine, QString(45, u' ') + u"(Schulstempel)" + QString(15, u' ') + u"Unterschrift der Schulleitung");
}

TEST_F(PrintoutBlocksTest, SignatureBlockWritesItsParagraphsAndLines)
{
    for (int paragraphs : {10, 6, 5, 2, 1, 0}) {
        SCOPED_TRACE(paragraphs);
        recorder.clear();
        window.BlankLinesAfterHeader = false;
        print::PrintSignatureBlock(c, print::SignatureLayout::B, paragraphs);
        EXPECT_TRUE(window.BlankLinesAfterHeader);
        EXPECT_EQ(eventsOf(ReportEventKind::Paragraph).size(), paragraphs);
        const QList<ReportEvent> inl = eventsOf(ReportEventKind::InlineText);
        ASSERT_EQ(inl.size(), 2);
        const auto lines = print::SignatureLinesOf(print::SignatureLayout::B, window.PrintDate);
        EXPECT_EQ(inl[0].text, lines.dateLine);
        EXPECT_EQ(inl[1].text, lines.stampLine);
    }
}

TEST_F(PrintoutBlocksTest, SignatureBeginsANewPageOnlyAboveLine55)
{
    for (int count : {55, 56, 2}) {
        SCOPED_TRACE(count);
        recorder.clear();
        window.PageLineCount = count;
        window.FormTableEnded = false;
        const int page = doc.CurrentPage();
        print::PrintClosingSignature(c, print::SignatureLayout::A);
        const bool broke = count > 55;
        EXPECT_EQ(doc.CurrentPage(), page + (broke ? 1 : 0));
        EXPECT_EQ(window.FormTableEnded, broke);
        EXPECT_EQ(window.PageLineCount, count + 12);
        EXPECT_EQ(eventsOf(ReportEventKind::InlineText).size(), 2);
    }
}

TEST_F(PrintoutBlocksTest, OpeningWithOneOrThreeBlanks)
{
    EXPECT_EQ(print::SurveyPageHeader(QStringLiteral("Adressen|"), QStringLiteral("GY Nord"), 1,
                                      QStringLiteral("123456"), QStringLiteral("02.05.2023")),
              QStringLiteral("Adressen|GY Nord 123456|vom 02.05.2023"));
    EXPECT_EQ(print::SurveyPageHeader(QStringLiteral("Zuwanderungsgesch.|"), QStringLiteral("GY Nord"), 3,
                                      QStringLiteral("123456"), QStringLiteral("02.05.2023")),
              QStringLiteral("Zuwanderungsgesch.|GY Nord   123456|vom 02.05.2023"));

    doc.FontBold(false);
    print::PrintoutOpening(c, QStringLiteral("Kommentare/Kontaktperson|"), 1, 2, 0);
    EXPECT_EQ(doc.PageHeader(), QStringLiteral("Kommentare/Kontaktperson|GY Nord 123456|vom 02.05.2023"));
    EXPECT_EQ(doc.PageFooter(), QStringLiteral("|Seite %d"));
    EXPECT_EQ(doc.HeaderFontSize(), 8);
    EXPECT_EQ(doc.FontSize(), 8);
    EXPECT_TRUE(doc.FontBold());
    EXPECT_EQ(doc.TableStyle(), 0);
    const QList<ReportEvent> paragraphs = eventsOf(ReportEventKind::Paragraph);
    ASSERT_EQ(paragraphs.size(), 2);
    EXPECT_TRUE(paragraphs[0].text.isEmpty());
    EXPECT_FALSE(paragraphs[0].font.bold);  // the blank lines come before bold

    recorder.clear();
    print::PrintoutOpening(c, QStringLiteral("Adressen|"), 3, 0);
    EXPECT_EQ(doc.TableStyle(), 9);
    EXPECT_TRUE(eventsOf(ReportEventKind::Paragraph).isEmpty());
    EXPECT_EQ(doc.PageHeader(), QStringLiteral("Adressen|GY Nord   123456|vom 02.05.2023"));
}

TEST_F(PrintoutBlocksTest, AStoredValueWithSeparatorsStaysInItsCell)
{
    const QStringList row{QStringLiteral("5a; 5b"), QStringLiteral("A|B"), QStringLiteral("x~y"), QString()};
    doc.AddTable(print::TableOf(QStringLiteral(">600|<3000|<3000|^500;"), {row}));
    // The same row joined into a table string shifts every cell after the comment.
    doc.AddTable(QStringLiteral(">600|<3000|<3000|^500;") + row.join(u'|') + u';');
    const QList<ReportEvent> tables = eventsOf(ReportEventKind::Table);
    ASSERT_EQ(tables.size(), 2);
    EXPECT_EQ(tables[0].table.rows, QList<QStringList>{row});
    EXPECT_EQ(tables[0].table.formatRow(), QStringLiteral(">600|<3000|<3000|^500"));
    EXPECT_NE(tables[1].table.rows, QList<QStringList>{row});
}

TEST_F(PrintoutBlocksTest, CellTextsOfStoredValues)
{
    struct Case {
        QVariant value;
        QString text, count, yesNo;
    };
    const Case cases[] = {
        {QVariant(), QString(), QStringLiteral("0"), QString()},
        {QVariant(QStringLiteral("Düsseldorf")), QStringLiteral("Düsseldorf"), QStringLiteral("Düsseldorf"),
         QStringLiteral("x")},
        {QVariant(0), QStringLiteral("0"), QStringLiteral("0"), QString()},
        {QVariant(-1), QStringLiteral("-1"), QStringLiteral("-1"), QStringLiteral("x")},
        {QVariant(true), QStringLiteral("true"), QStringLiteral("true"), QStringLiteral("x")},
        {QVariant(false), QStringLiteral("false"), QStringLiteral("false"), QString()},
        {QVariant(12), QStringLiteral("12"), QStringLiteral("12"), QStringLiteral("x")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.value.toString().toStdString());
        EXPECT_EQ(print::TextCell(k.value), k.text);
        EXPECT_EQ(print::CountCell(k.value), k.count);
        EXPECT_EQ(print::YesNoCell(k.value), k.yesNo);
    }
}

TEST_F(PrintoutBlocksTest, MissingTableMessage)
{
    EXPECT_TRUE(print::IsMissingTable({3078, {}}));
    EXPECT_TRUE(print::IsMissingTable({3011, {}}));
    EXPECT_FALSE(print::IsMissingTable({3061, {}}));
    print::ShowMissingTable(c);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages[0].text, QStringLiteral("Tabelle konnte nicht gefunden werden."));
    EXPECT_EQ(t.ui.messages[0].buttons, platform::ui::Buttons::Ok);
}

}  // namespace

/*
 * Supplies the shared steps of the survey printouts: opening a document, counting lines, filling
 * blank forms, signing, and turning stored values into cells. The page state lives in the window
 * state of the PrintContext: callers set BodyRowFormat before asking for blank rows and keep
 * PageLineCount current before the closing signature tests it. Data comes in through
 * OpenSchoolRows, which binds the current school number, and goes out through TableOf, which keeps
 * cell values apart from the format syntax.
 */
#include "print/PrintoutBlocks.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/Recordset.h"
#include "platform/report/Document.h"
#include "platform/ui/MessageService.h"

#include <algorithm>
#include <cmath>

namespace print {

namespace {

using platform::report::Document;

// Empty rows in the given format, one table per copy.
void blankRowCopies(PrintContext& c, int rows, int copies)
{
    // Each row gets a single empty cell whatever the number of columns in the format. The table is
    // built once, before any page change, so all copies look the same.
    const platform::report::TableData table = TableOf(c.window.BodyRowFormat, EmptyRows(rows, 1));
    for (int copy = 1; copy <= copies; ++copy) {
        if (copy > 1)
            c.doc.NewPage();
        c.doc.AddTable(table);
    }
}

}  // namespace

// These settings stay in force until changed; callers turn bold off and choose the body style
// before they add data rows.
void headingStyle(Document& d)
{
    d.TableStyle(9);
    d.FontBold(true);
    d.FontSize(8);
}

QString SurveyPageHeader(const QString& title, const QString& shortName, int gapBlanks, const QString& schoolNumber,
                         const QString& date)
{
    // With the title "SCD011|", the short name "ABC", a gap of 3 and the number "123456" the
    // result is "SCD011|ABC   123456|vom " and the date. A negative gap counts as none.
    return title + shortName + QString(std::max(gapBlanks, 0), u' ') + schoolNumber + u"|vom " + date;
}

void PrintoutOpening(PrintContext& c, const QString& title, int gapBlanks, int emptyParagraphs, int tableStyle)
{
    Document& d = c.doc;
    d.HeaderFontSize(8);
    d.PageFooter(QStringLiteral("|Seite %d"));
    d.FontSize(8);
    for (int i = 0; i < emptyParagraphs; ++i)
        d.Paragraph(QString());
    d.TableStyle(tableStyle);
    d.FontBold(true);
    d.PageHeader(SurveyPageHeader(title, c.window.SchoolShortName, gapBlanks, c.app.school.CurrentSchoolNumber,
                                  c.window.PrintDate));
}

// The underline and the caption "Unterschrift der Schulleitung" are both 29 characters long. With
// a ten-character date the underline starts after 70 characters in layout A and 71 in B, the
// caption after 73 and 74, so a changed width in one line needs its partner changed too.
SignatureLines SignatureLinesOf(SignatureLayout layout, const QString& date)
{
    const bool a = layout == SignatureLayout::A;
    SignatureLines lines;
    lines.dateLine = u"Datum: " + date + QString(a ? 53 : 54, u' ') + QString(29, u'_') + u"\n\r";
    lines.stampLine = QString(a ? 46 : 45, u' ') + u"(Schulstempel)" + QString(a ? 13 : 15, u' ')
                      + u"Unterschrift der Schulleitung";
    return lines;
}

// Leaves PageLineCount alone; PrintClosingSignature adds the block's lines itself.
void PrintSignatureBlock(PrintContext& c, SignatureLayout layout, int emptyParagraphs)
{
    c.window.BlankLinesAfterHeader = true;
    for (int i = 0; i < emptyParagraphs; ++i)
        c.doc.Paragraph(QString());
    const SignatureLines lines = SignatureLinesOf(layout, c.window.PrintDate);
    c.doc.InlineText(lines.dateLine);
    c.doc.InlineText(lines.stampLine);
}

void PrintClosingSignature(PrintContext& c, SignatureLayout layout, int emptyParagraphs)
{
    if (c.window.PageLineCount > kSignatureBreakLine) {
        // Has to be set before the page change, so that the new page does not repeat the table
        // heading.
        c.window.FormTableEnded = true;
        c.doc.NewPage();
    }
    PrintSignatureBlock(c, layout, emptyParagraphs);
    c.window.PageLineCount += kSignatureBlockLines;
}

// From 60 lines, 12 rows give 72 and still fit; 20 rows give 80, which leaves 8 on the next page.
int LineCountAfterBody(int pageLineCount, int rows)
{
    if (rows + pageLineCount < kPageLines + 1)
        return pageLineCount + rows;
    return rows + pageLineCount - kPageLines;
}

void CountBodyRows(errors::PrintWindowState& window, int rows)
{
    window.PageLineCount = LineCountAfterBody(window.PageLineCount, rows);
}

void PrintBlankRows(PrintContext& c, int reserve, bool bodyStyleFirst)
{
    if (bodyStyleFirst)
        c.doc.TableStyle(7);
    c.doc.FontSize(12);
    // With 30 lines and a reserve of 6 each copy gets 24 rows; a reserve above the line count
    // gives an empty table, not a negative number of rows.
    blankRowCopies(c, std::max(c.app.print.BlankFormLines - reserve, 0), c.app.print.BlankFormCopies);
}

void PrintBlankRowsFixed(PrintContext& c)
{
    c.doc.TableStyle(7);
    c.doc.FontSize(12);
    // This changes the application's setting itself, so later blank forms that read BlankFormLines
    // start from 30 as well.
    c.app.print.BlankFormLines = 30;
    blankRowCopies(c, 30 - 6, c.app.print.BlankFormCopies);
}

void PrintBlankRowsSingle(PrintContext& c)
{
    c.doc.FontSize(12);
    blankRowCopies(c, 20, 1);
    c.doc.FontSize(8);
}

platform::report::TableData TableOf(const QString& format, const QList<QStringList>& rows)
{
    // Only the format row is read as a table string; the rows are cells.
    platform::report::TableData table = platform::report::ParseTableString(format, u'|', u';');
    table.rows = rows;
    table.headingRows = 0;
    return table;
}

QList<QStringList> EmptyRows(int count, int cells)
{
    QList<QStringList> rows;
    rows.reserve(std::max(count, 0));
    for (int i = 0; i < count; ++i) {
        QStringList row;
        for (int j = 0; j < std::max(cells, 1); ++j)
            row.append(QString());
        rows.append(row);
    }
    return rows;
}

QString TextCell(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

QString CountCell(const QVariant& value)
{
    return value.isNull() ? QStringLiteral("0") : value.toString();
}

QString YesNoCell(const QVariant& value)
{
    return !value.isNull() && value.toBool() ? QStringLiteral("x") : QString();
}

qint64 WholeNumberOf(const QVariant& value)
{
    if (value.isNull())
        return 0;
    // Far beyond any count of pupils or groups; keeps the sums exact.
    constexpr double kLargest = 1e15;
    // The text "12 Kinder" counts as 12, 2.5 becomes 2 and 3.5 becomes 4. The range test below
    // must come before the cast, because converting a double that does not fit into qint64 is
    // undefined.
    const double number = std::nearbyint(platform::db::vbaVal(value.toString()));
    if (!std::isfinite(number) || std::fabs(number) > kLargest)
        return 0;
    return static_cast<qint64>(number);
}

platform::Result<std::unique_ptr<platform::db::Recordset>> OpenSchoolRows(PrintContext& c, const QString& statement)
{
    // IsMissingTable does not recognise 3024, so a closed database is passed on as a failure and
    // not reported as a missing table.
    if (!c.app.db.SurveyDb)
        return platform::Error{3024, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    return c.app.db.SurveyDb->openRecordset(statement, {c.app.school.CurrentSchoolNumber});
}

// Success alone does not promise a recordset: after a missing table the status is fine but `rows`
// is null, so callers must test the pointer before using it.
platform::Status OpenSchoolRowsOrTell(PrintContext& c, const QString& statement,
                                      std::unique_ptr<platform::db::Recordset>& rows)
{
    rows.reset();
    auto opened = OpenSchoolRows(c, statement);
    if (!opened.ok()) {
        if (IsMissingTable(opened.error())) {
            ShowMissingTable(c);
            return {};
        }
        return opened.error();
    }
    rows = std::move(opened.value());
    return {};
}

void ShowPrintMessage(PrintContext& c, const QString& text)
{
    (void)c.app.ui.show(
        platform::ui::Message{text, QString(), platform::ui::Icon::None, platform::ui::Buttons::Ok, 0, {}});
}

bool IsMissingTable(const platform::Error& error)
{
    return error.number == 3078 || error.number == 3011;
}

void ShowMissingTable(PrintContext& c)
{
    ShowPrintMessage(c, QStringLiteral("Tabelle konnte nicht gefunden werden."));
}

}  // namespace print

/*
 * Lays out a report as pages of positioned texts and lines and reports its progress to an
 * observer. StartDoc opens the first page, the content methods place output at the cursor m_x,
 * m_y, and EndDoc closes the last page and hands the document to the printer unless it is a
 * preview. mustBreakFor decides whether output still fits, and breakPage ends the page and begins
 * the next, which runs the page-start handler. That handler calls back into the same methods, so
 * m_inPageStart holds off page breaks while it runs. Inline text leaves a line open with m_y at
 * its top; Paragraph, tables, NewPage and EndDoc close it first.
 */
#include "platform/report/Document.h"

#include "platform/report/TableString.h"
#include "platform/report/TextMetrics.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGlobal>

#include <algorithm>
#include <utility>

namespace platform::report {

namespace {

using G = PageGeometry;
using Align = platform::report::TextAlign;

// Which lines a border style draws.
struct Borders {
    // sides are the two outer verticals; rows and columns are the lines between rows and between
    // columns.
    bool top = false, bottom = false, sides = false, rows = false, columns = false;
};

// The values stand in the order of the fields: style 6 gives top, bottom and column lines but no
// outer sides. An unknown style draws nothing.
Borders bordersOf(int style)
{
    switch (style) {
    case 1: return {false, true, false, false, false};
    case 2: return {true, false, false, false, false};
    case 3: return {true, true, false, false, false};
    case 4: return {true, true, true, false, false};
    case 5: return {false, false, false, false, true};
    case 6: return {true, true, false, false, true};
    case 7: return {true, true, true, true, true};
    case 8: return {true, true, true, true, false};
    case 9: return {true, true, true, false, true};
    default: return {};
    }
}

}  // namespace

Document::Document() : m_metrics(std::make_unique<TextMetrics>()) {}

Document::~Document() = default;

// Paragraph reads this setting; table cells go by the alignment of their column instead. An
// unknown value means left.
void Document::TextAlign(int setting)
{
    switch (setting) {
    case 1: m_align = Align::Centre; break;
    case 2: m_align = Align::Right; break;
    default: m_align = Align::Left; break;
    }
}

void Document::Orientation(int setting)
{
    // beginPage copies this into the page it makes, so a change takes effect with the next page
    // and the current one keeps its size.
    m_orientation = setting == 1 ? PageOrientation::Landscape : PageOrientation::Portrait;
}

// The first character parts cells, the second parts rows. A single character leaves the row
// separator as it was, and an empty string changes nothing.
void Document::TableSeparators(const QString& separators)
{
    if (!separators.isEmpty())
        m_cellSeparator = separators.at(0);
    if (separators.size() > 1)
        m_rowSeparator = separators.at(1);
}

// --- Document ------------------------------------------------------------

void Document::StartDoc()
{
    // A second start is refused and the document being built goes on untouched.
    if (m_state == State::Building) {
        m_error = AlreadyStarted;
        return;
    }
    // Measuring text needs Qt's font system, which exists only with a QGuiApplication, not with a
    // plain QCoreApplication.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        m_error = NoFontSystem;
        return;
    }
    m_error = NoError;
    // The pages of an ended document stay available until here. Header and footer are emptied too,
    // so they have to be set after StartDoc, for instance in the page-start handler.
    m_pages.clear();
    m_header.clear();
    m_footer.clear();
    // Set before the first page begins, because the content methods return at once in another
    // state and the page-start handler could place nothing.
    m_state = State::Building;
    ReportEvent e;
    e.kind = ReportEventKind::DocumentStarted;
    e.text = m_docName;
    emitEvent(std::move(e));
    beginPage(PageCause::DocumentStart);
}

Status Document::EndDoc()
{
    if (m_state != State::Building)
        return platform::Error{0, QStringLiteral("Es wird kein Dokument erstellt.")};
    // The handler runs inside beginPage; ending here would close a page that is still being set
    // up.
    if (m_inPageStart) {
        qWarning("report: EndDoc inside the page-start handler is ignored");
        return platform::Error{0, QStringLiteral("Das Dokument kann nicht beim Seitenbeginn beendet werden.")};
    }
    // The open line is closed and the page finished while the state is still Building; the
    // observer and the printer then see an ended document.
    closeOpenLine();
    endPage();
    m_state = State::Ended;
    ReportEvent e;
    e.kind = ReportEventKind::DocumentEnded;
    e.page = CurrentPage();
    emitEvent(std::move(e));

    // A preview ends successfully without printing. The pages stay in m_pages.
    if (m_preview)
        return {};
    Status printed = m_printOutput
                         ? m_printOutput->print(*this)
                         : Status(platform::Error{PrintFailed, QStringLiteral("Es ist kein Drucker eingerichtet.")});
    if (!printed.ok())
        m_error = PrintFailed;
    return printed;
}

// --- Pages ---------------------------------------------------------------

qreal Document::bodyLeft() const
{
    return G::kMarginLeft;
}

qreal Document::bodyRight() const
{
    // Measured on the last page, so at least one page must exist; pages of different orientation
    // give different edges.
    return m_pages.back().size.width() - G::kMarginRight;
}

qreal Document::bodyBottom() const
{
    return m_pages.back().size.height() - G::kMarginBottom;
}

// The 0.5 absorbs rounding in the summed heights: with the bottom at 1000 and m_y at 800, a height
// of 200.4 still fits and 200.6 breaks.
bool Document::mustBreakFor(qreal height) const
{
    // The handler's own output never breaks a page, and what comes first on
    // a page stays there even when it is too tall: either would begin pages
    // without end.
    return !m_inPageStart && m_flowOnPage && m_y + height > bodyBottom() + 0.5;
}

void Document::beginPage(PageCause cause)
{
    Page p;
    p.number = static_cast<int>(m_pages.size()) + 1;
    p.orientation = m_orientation;
    p.size = G::paperSize(m_orientation);
    m_pages.push_back(std::move(p));
    // The cursor is reset before the handler runs and not after it, so the body goes on below what
    // the handler placed.
    m_y = G::kMarginTop;
    m_x = bodyLeft();
    m_lineOpen = false;
    m_flowOnPage = false;

    ReportEvent e;
    e.kind = ReportEventKind::PageStarted;
    e.page = CurrentPage();
    e.orientation = m_orientation;
    e.cause = cause;
    emitEvent(std::move(e));

    if (m_pageStart) {
        // While this is set, mustBreakFor says no and placed() leaves m_flowOnPage alone, so the
        // handler's output does not count as body content.
        m_inPageStart = true;
        m_pageStart(*this);
        m_inPageStart = false;
    }
    m_flowOnPage = false;
}

void Document::endPage()
{
    Page& p = page();
    // Header and footer are taken when the page ends, so a text set halfway down still applies to
    // this page. The "%d" is replaced in copies, which leaves the pattern in place for later
    // pages.
    p.header = m_header;
    p.footer = m_footer;
    placeBand(m_header, G::kHeaderTop, p.number);
    placeBand(m_footer, p.size.height() - G::kFooterFromBottom, p.number);

    ReportEvent e;
    e.kind = ReportEventKind::PageEnded;
    e.page = p.number;
    e.text = QString(m_header).replace(QStringLiteral("%d"), QString::number(p.number));
    e.footer = QString(m_footer).replace(QStringLiteral("%d"), QString::number(p.number));
    emitEvent(std::move(e));
}

void Document::breakPage(PageCause cause)
{
    // The order matters: endPage works on the last page in the list, which beginPage replaces with
    // a new one.
    endPage();
    beginPage(cause);
}

void Document::placeBand(const QString& text, qreal top, int pageNumber)
{
    if (text.isEmpty())
        return;
    const QString resolved = QString(text).replace(QStringLiteral("%d"), QString::number(pageNumber));
    QStringList parts = resolved.split(u'|');
    // Up to three parts stand left, centred and right. Further bars belong to the third part, so
    // "A|B|C|D" ends as "A", "B" and "C|D".
    while (parts.size() > 3)
        parts[2] += u'|' + parts.takeAt(3);
    FontSpec font;
    font.name = m_font.name;
    font.size = m_headerFontSize;
    const qreal left = bodyLeft();
    const qreal right = bodyRight();
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        // An empty part still holds its position: in "|Page %d" the text is centred.
        if (part.isEmpty())
            continue;
        const qreal w = m_metrics->width(part, font);
        // With left 1000, right 11000 and a width of 2000, the centred part starts at 5000 and the
        // right one at 9000.
        const qreal x = i == 0 ? left : i == 1 ? left + (right - left - w) / 2 : right - w;
        placeText(x, top, part, font);
    }
}

// Records the text with its measures on the current page. It neither moves the cursor nor checks
// for room; both are up to the caller.
void Document::placeText(qreal left, qreal top, const QString& text, const FontSpec& font)
{
    if (text.isEmpty())
        return;
    page().texts.push_back({QPointF(left, top), m_metrics->width(text, font), m_metrics->ascent(font), text, font});
}

// Marks that the page has body output, after which mustBreakFor may break it.
void Document::placed()
{
    if (!m_inPageStart)
        m_flowOnPage = true;
}

// While a line is open m_y is its top, so its height is added only now, when its tallest run is
// known.
void Document::closeOpenLine()
{
    if (!m_lineOpen)
        return;
    m_y += m_openLineHeight;
    m_lineOpen = false;
    m_x = bodyLeft();
}

void Document::emitEvent(ReportEvent event)
{
    if (m_observer)
        m_observer->onReportEvent(event);
}

void Document::NewPage()
{
    if (m_state != State::Building)
        return;
    // A new page would run the handler again from within itself, without end.
    if (m_inPageStart) {
        qWarning("report: NewPage inside the page-start handler is ignored");
        return;
    }
    closeOpenLine();
    breakPage(PageCause::NewPage);
}

void Document::CursorY(qreal twips)
{
    if (m_state != State::Building)
        return;
    // The open line is dropped without adding its height, since the new position is absolute. m_x
    // stays where it was.
    m_lineOpen = false;
    m_y = twips;
    // A position the caller chose counts as its output: what does not fit
    // below it goes to the next page.
    placed();
}

// --- Text ----------------------------------------------------------------

void Document::Paragraph(const QString& text)
{
    if (m_state != State::Building)
        return;
    closeOpenLine();
    // A copy, because a page break runs the page-start handler, which may set another font; the
    // paragraph goes on in the one it began with.
    const FontSpec font = m_font;
    const qreal height = m_metrics->lineSpacing(font);
    const qreal width = bodyRight() - bodyLeft();
    bool first = true;
    for (const QString& hardLine : SplitHardLines(text)) {
        for (const QString& line : m_metrics->wrap(hardLine, font, width)) {
            if (mustBreakFor(height))
                breakPage(PageCause::TextOverflow);
            // Sent after the first possible break, so the event names the page the paragraph
            // really starts on. It goes out once and carries the whole text.
            if (first) {
                ReportEvent e;
                e.kind = ReportEventKind::Paragraph;
                e.page = CurrentPage();
                e.text = text;
                e.font = font;
                e.align = m_align;
                emitEvent(std::move(e));
                first = false;
            }
            const qreal w = m_metrics->width(line, font);
            qreal x = bodyLeft();
            if (m_align == Align::Centre)
                x += (width - w) / 2;
            else if (m_align == Align::Right)
                x = bodyRight() - w;
            placeText(x, m_y, line, font);
            // Moves on for an empty line as well, for which placeText records nothing.
            m_y += height;
            placed();
        }
    }
}

void Document::InlineText(const QString& text)
{
    if (m_state != State::Building)
        return;
    ReportEvent e;
    e.kind = ReportEventKind::InlineText;
    e.text = text;
    e.font = m_font;
    // Held back until the first piece is placed, since a page break before it would change the
    // page number.
    m_pendingInline = std::move(e);

    const qreal height = m_metrics->lineSpacing(m_font);
    QString run;
    for (const QChar c : text) {
        if (c != u'\n' && c != u'\r') {
            run += c;
            continue;
        }
        placeInlineRun(run);
        run.clear();
        // A line feed moves down and keeps m_x; a carriage return goes to the left edge and keeps
        // m_y. "\r\n" together therefore starts a fresh line.
        if (c == u'\n') {
            // Without an open line, as at the second of two line feeds, the height of the current
            // font makes the blank line.
            m_y += m_lineOpen ? m_openLineHeight : height;
            m_lineOpen = false;
        } else {
            m_x = bodyLeft();
        }
    }
    placeInlineRun(run);
    if (m_pendingInline) {  // only line breaks
        m_pendingInline->page = CurrentPage();
        emitEvent(*std::exchange(m_pendingInline, std::nullopt));
    }
}

void Document::placeInlineRun(const QString& run)
{
    if (run.isEmpty())
        return;
    const FontSpec font = m_font;
    const qreal height = m_metrics->lineSpacing(font);
    // The last argument is the room left on the current line: with the right edge at 11000 and m_x
    // at 9500 it is 1500. It is held at 0 when m_x is already past the edge.
    const QStringList pieces =
        m_metrics->wrap(run, font, bodyRight() - bodyLeft(), std::max<qreal>(0, bodyRight() - m_x));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            m_y += m_lineOpen ? m_openLineHeight : height;
            m_lineOpen = false;
            m_x = bodyLeft();
        }
        // Room is checked only when a line begins, so a line already open is not torn across two
        // pages.
        if (!m_lineOpen) {
            if (mustBreakFor(height))
                breakPage(PageCause::TextOverflow);
            m_lineOpen = true;
            m_openLineHeight = height;
        }
        if (m_pendingInline) {
            m_pendingInline->page = CurrentPage();
            emitEvent(*std::exchange(m_pendingInline, std::nullopt));
        }
        // The tallest run sets the line's height: after runs of 240 and 360 the next line starts
        // 360 lower.
        m_openLineHeight = std::max(m_openLineHeight, height);
        placeText(m_x, m_y, pieces.at(i), font);
        m_x += m_metrics->width(pieces.at(i), font);
        placed();
    }
}

// --- Tables --------------------------------------------------------------

void Document::AddTable(const QString& tableString)
{
    if (m_state != State::Building)
        return;
    placeTable(ParseTableString(tableString, m_cellSeparator, m_rowSeparator));
}

void Document::AddTable(const QString& format, const QString& heading, const QString& body, bool headingOnEveryPage)
{
    if (m_state != State::Building)
        return;
    TableData table = ParseTableParts(format, heading, body, m_cellSeparator, m_rowSeparator);
    // The heading rows stay in the table and are printed once as ordinary rows; with 0 they are
    // not repeated after a page break.
    if (!headingOnEveryPage)
        table.headingRows = 0;
    placeTable(std::move(table));
}

void Document::AddTable(TableData table)
{
    if (m_state != State::Building)
        return;
    placeTable(std::move(table));
}

void Document::placeTable(TableData table)
{
    closeOpenLine();
    // Font and style are copied so that a page-start handler run in the middle of the table cannot
    // change its look.
    const FontSpec font = m_font;
    const int style = m_tableStyle;

    ReportEvent started;
    started.kind = ReportEventKind::Table;
    started.page = CurrentPage();
    started.table = table;
    started.font = font;
    started.tableStyle = style;
    // Sent before the check for an empty table, so the observer hears of a table that draws
    // nothing too.
    emitEvent(started);

    if (table.columns.isEmpty() || table.rows.isEmpty())
        return;

    const qreal lineHeight = m_metrics->lineSpacing(font);
    const qreal left = bodyLeft();
    // Column widths 1000 and 2000 from a left edge of 500 give 500, 1500 and 3500: one entry more
    // than there are columns.
    QList<qreal> edges{left};  // left edge of each column, then the right edge of the table
    for (const TableColumn& c : table.columns)
        edges.append(edges.last() + c.width);
    const Borders borders = bordersOf(style);

    // The rows on the current page so far: their top edges, and the bottom.
    QList<qreal> rowTops;
    int firstRowOnPage = 0;
    // Draws the borders around the rows placed on this page and reports them. It uses page() and
    // m_y, so it has to run before breakPage moves on; without rows it does nothing.
    auto closeSegment = [&](int lastRow) {
        if (rowTops.isEmpty())
            return;
        const qreal top = rowTops.first();
        const qreal bottom = m_y;
        const qreal right = edges.last();
        auto line = [this](qreal x1, qreal y1, qreal x2, qreal y2) { page().lines.emplace_back(x1, y1, x2, y2); };
        if (borders.top)
            line(left, top, right, top);
        if (borders.bottom)
            line(left, bottom, right, bottom);
        if (borders.sides) {
            line(left, top, left, bottom);
            line(right, top, right, bottom);
        }
        if (borders.rows) {
            // Starts at 1 because the top edge of the first row belongs to borders.top.
            for (qsizetype i = 1; i < rowTops.size(); ++i)
                line(left, rowTops.at(i), right, rowTops.at(i));
        }
        if (borders.columns) {
            // Skips the first and the last edge, which belong to borders.sides; three columns have
            // four edges and get lines at 1 and 2.
            for (qsizetype i = 1; i + 1 < edges.size(); ++i)
                line(edges.at(i), top, edges.at(i), bottom);
        }
        ReportEvent rows;
        rows.kind = ReportEventKind::TableRows;
        rows.page = CurrentPage();
        // Rows are counted from 0 here and from 1 in the event.
        rows.firstRow = firstRowOnPage + 1;
        rows.lastRow = lastRow + 1;
        emitEvent(std::move(rows));
        rowTops.clear();
    };

    // Height and wrapped lines of one row.
    auto layoutRow = [&](const QStringList& cells, QList<QStringList>& cellLines) {
        cellLines.clear();
        // Starting at 1 gives a row of empty cells the height of one line.
        qsizetype lineCount = 1;
        for (int c = 0; c < table.columns.size(); ++c) {
            const qreal width = table.columns.at(c).width;
            QStringList lines;
            // A column without width or a row with too few cells yields no lines, but an entry is
            // still appended, as placeRow looks up one per column.
            if (width > 0 && c < cells.size()) {
                // A column too narrow for padding uses its full width. placeRow applies the same
                // test; the two must agree or the wrapped lines would not fit their cell.
                const qreal inner = width > 2 * G::kCellPaddingX ? width - 2 * G::kCellPaddingX : width;
                for (const QString& hardLine : SplitHardLines(cells.at(c)))
                    lines += m_metrics->wrap(hardLine, font, inner);
            }
            lineCount = std::max(lineCount, lines.size());
            cellLines.append(lines);
        }
        return static_cast<qreal>(lineCount) * lineHeight + 2 * G::kCellPaddingY;
    };
    auto placeRow = [&](const QList<QStringList>& cellLines, qreal rowHeight) {
        rowTops.append(m_y);
        for (int c = 0; c < table.columns.size(); ++c) {
            const TableColumn& column = table.columns.at(c);
            const qreal padding = column.width > 2 * G::kCellPaddingX ? G::kCellPaddingX : 0;
            const qreal cellLeft = edges.at(c) + padding;
            const qreal cellRight = edges.at(c + 1) - padding;
            qreal top = m_y + G::kCellPaddingY;
            for (const QString& line : cellLines.at(c)) {
                const qreal w = m_metrics->width(line, font);
                qreal x = cellLeft;
                if (column.align == CellAlign::Right)
                    x = cellRight - w;
                else if (column.align == CellAlign::Centre)
                    x = cellLeft + (cellRight - cellLeft - w) / 2;
                placeText(x, top, line, font);
                top += lineHeight;
            }
        }
        m_y += rowHeight;
        placed();
    };

    QList<QStringList> cellLines;
    QList<QStringList> headingLines;
    for (int r = 0; r < table.rows.size(); ++r) {
        const qreal rowHeight = layoutRow(table.rows.at(r), cellLines);
        // The row is measured and moved as a whole, so it is not split; one taller than the page
        // is placed at the top and runs over.
        if (mustBreakFor(rowHeight)) {
            closeSegment(r - 1);
            breakPage(PageCause::TableOverflow);
            // A body row on a new page stands under its heading again.
            if (r >= table.headingRows) {
                // headingLines is a list of its own because cellLines still holds the row waiting
                // to be placed. That row is not tested again after the heading, so a tall heading
                // cannot cause break after break.
                for (int h = 0; h < table.headingRows; ++h) {
                    const qreal headingHeight = layoutRow(table.rows.at(h), headingLines);
                    // With a repeated heading the reported range of the new page starts at the
                    // first heading row, not at row r.
                    if (rowTops.isEmpty())
                        firstRowOnPage = h;
                    placeRow(headingLines, headingHeight);
                }
            }
        }
        if (rowTops.isEmpty())
            firstRowOnPage = r;
        placeRow(cellLines, rowHeight);
    }
    // The rows on the last page have no break after them, so their borders and event come from
    // here.
    closeSegment(static_cast<int>(table.rows.size()) - 1);
}

}  // namespace platform::report

#pragma once

#include "platform/base/Result.h"
#include "platform/report/Page.h"
#include "platform/report/ReportEvent.h"
#include "platform/report/ReportTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::report {

class Document;
class TextMetrics;

// Sends a finished document to a printer; the document hands itself over
// when it ends while its preview is off.
class PrintOutput {
public:
    virtual ~PrintOutput() = default;
    virtual Status print(const Document& document) = 0;
};

// The texts of the box shown while a document prints; by default those of
// the program. The device line takes the printer and its place, the page
// line the page ("%d") and is followed by the number of pages.
struct ProgressTexts {
    QString caption = QStringLiteral("Drucken.....");
    QString cancelButton = QStringLiteral("Abbruch");
    QString deviceLine = QStringLiteral("auf %s in %s");
    QString pageLine = QStringLiteral("Drucke Seite %d von");
};

// The document builder of every printout: a printout sets text attributes,
// prints paragraphs and table strings, and the builder lays them out on
// pages as they come, breaking pages where the output does not fit. Each
// page begins with the page-start handler, the first page (at StartDoc)
// included and pages begun inside a table; the handler may itself print,
// and its output goes to the top of the new page before the rest of what
// was being printed.
//
// The layout is made here once, in twips; the laid-out pages (Pages()) are
// what the preview shows, the PDF writer writes and the printer prints, and
// an attached observer (the Recorder) receives every step, so a printout can
// be tested by what it emitted without drawing anything.
//
// Output before StartDoc or after EndDoc is ignored. Fonts need a running
// QGuiApplication; without one the document does not start (Error() 2).
class Document {
public:
    using PageStartHandler = std::function<void(Document&)>;

    // Values of Error().
    enum ErrorCode { NoError = 0, AlreadyStarted = 1, NoFontSystem = 2, PrintFailed = 3 };

    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // --- The document -------------------------------------------------
    void DocName(const QString& name) { m_docName = name; }
    const QString& DocName() const { return m_docName; }

    // On (the default): the finished document stays for the preview. Off:
    // EndDoc sends it to the print output.
    void Preview(bool on) { m_preview = on; }
    bool Preview() const { return m_preview; }
    void SetPrintOutput(PrintOutput* output) { m_printOutput = output; }

    void OnPageStart(PageStartHandler handler) { m_pageStart = std::move(handler); }
    void SetObserver(DocumentObserver* observer) { m_observer = observer; }

    // Begins a new document with page 1 and runs the page-start handler for
    // it. Text attributes, separators, table style and orientation stay as
    // set; pages, header and footer begin empty. Read Error() afterwards:
    // starting while a document is being built leaves that document alone
    // and reports AlreadyStarted.
    void StartDoc();

    // Ends the last page. With the preview off the document is printed; a
    // failed print is returned and sets Error() to PrintFailed.
    Status EndDoc();

    int Error() const { return m_error; }
    bool IsBuilding() const { return m_state == State::Building; }
    bool IsEnded() const { return m_state == State::Ended; }

    // The page being produced; after the end, the last page; 0 before.
    int CurrentPage() const { return static_cast<int>(m_pages.size()); }
    const std::vector<Page>& Pages() const { return m_pages; }

    void PrintProgressTexts(const ProgressTexts& texts) { m_progressTexts = texts; }
    const ProgressTexts& PrintProgressTexts() const { return m_progressTexts; }

    // --- Text attributes of the following output -------------------------
    void FontName(const QString& name) { m_font.name = name; }
    const QString& FontName() const { return m_font.name; }
    void FontSize(double points) { m_font.size = points; }
    double FontSize() const { return m_font.size; }
    void FontBold(bool on) { m_font.bold = on; }
    bool FontBold() const { return m_font.bold; }
    void FontItalic(bool on) { m_font.italic = on; }
    bool FontItalic() const { return m_font.italic; }
    const FontSpec& Font() const { return m_font; }

    // Alignment of paragraphs: 0 left, 1 centred, 2 right; other values left.
    void TextAlign(int setting);
    int TextAlign() const { return static_cast<int>(m_align); }

    // --- Output ------------------------------------------------------------
    // A paragraph on its own line(s), wrapped at the margins; "" is a blank
    // line of the current font.
    void Paragraph(const QString& text);

    // Text at the current position without starting a paragraph: LF moves
    // down one line, CR back to the left margin.
    void InlineText(const QString& text);

    // A table string: format row, then rows, split at the current separators.
    // Rows do not split; a row that does not fit begins the next page, after
    // the page-start handler. The table keeps its font and border style on
    // every page it runs over.
    void AddTable(const QString& tableString);

    // A table given in parts (ParseTableParts): format row, heading rows and
    // body rows. With headingOnEveryPage the heading stands again at the top
    // of every page the body runs over.
    void AddTable(const QString& format, const QString& heading, const QString& body, bool headingOnEveryPage);

    // A table given as cells: no separator is read, so a value holding "|"
    // or ";" stays in its own cell. Laid out as a table string is.
    void AddTable(TableData table);

    // Cell and row separator of the following table strings ("|;" by default).
    void TableSeparators(const QString& separators);
    QString TableSeparators() const { return QString(m_cellSeparator) + m_rowSeparator; }

    // The lines of the following tables:
    //   0 none, 1 bottom, 2 top, 3 top and bottom, 4 box, 5 column lines,
    //   6 column lines with top and bottom, 7 every line, 8 box and row lines,
    //   9 box and column lines (headings: the rows of a heading read as one).
    // Other values draw no lines.
    void TableStyle(int style) { m_tableStyle = style; }
    int TableStyle() const { return m_tableStyle; }

    // Ends the current page and begins the next. Ignored inside the
    // page-start handler, which would otherwise begin pages without end.
    void NewPage();

    // Vertical position of the next output, twips from the top of the paper.
    qreal CursorY() const { return m_y; }
    void CursorY(qreal twips);

    // --- Pages -------------------------------------------------------------
    // Header and footer: left, centre and right part separated by "|"; "%d"
    // stands for the page number. A page shows the texts that are set when
    // it ends.
    void PageHeader(const QString& text) { m_header = text; }
    const QString& PageHeader() const { return m_header; }
    void PageFooter(const QString& text) { m_footer = text; }
    const QString& PageFooter() const { return m_footer; }
    void HeaderFontSize(double points) { m_headerFontSize = points; }
    double HeaderFontSize() const { return m_headerFontSize; }

    // Orientation of the pages that begin from now on: 0 portrait,
    // 1 landscape. Set before StartDoc it is the first page's.
    void Orientation(int setting);
    int Orientation() const { return static_cast<int>(m_orientation); }

private:
    enum class State { Idle, Building, Ended };

    Page& page() { return m_pages.back(); }
    qreal bodyLeft() const;
    qreal bodyRight() const;
    qreal bodyBottom() const;
    bool mustBreakFor(qreal height) const;
    void beginPage(PageCause cause);
    void endPage();
    void breakPage(PageCause cause);
    void closeOpenLine();
    void placed();
    void placeText(qreal left, qreal top, const QString& text, const FontSpec& font);
    void placeBand(const QString& text, qreal top, int pageNumber);
    void emitEvent(ReportEvent event);
    void placeInlineRun(const QString& run);
    void placeTable(TableData table);

    std::unique_ptr<TextMetrics> m_metrics;
    State m_state = State::Idle;
    int m_error = NoError;
    QString m_docName;
    bool m_preview = true;
    PrintOutput* m_printOutput = nullptr;
    PageStartHandler m_pageStart;
    DocumentObserver* m_observer = nullptr;
    ProgressTexts m_progressTexts;

    FontSpec m_font;
    platform::report::TextAlign m_align = platform::report::TextAlign::Left;
    QChar m_cellSeparator = u'|';
    QChar m_rowSeparator = u';';
    int m_tableStyle = 0;
    QString m_header;
    QString m_footer;
    double m_headerFontSize = 10.0;
    PageOrientation m_orientation = PageOrientation::Portrait;

    std::vector<Page> m_pages;
    qreal m_y = 0;             // top of the next line
    qreal m_x = 0;             // where inline text goes on
    bool m_lineOpen = false;   // inline text stands on the line at m_y
    qreal m_openLineHeight = 0;
    bool m_inPageStart = false;
    bool m_flowOnPage = false;  // the caller's output (not the handler's) is on this page
    std::optional<ReportEvent> m_pendingInline;  // told when its first piece is placed
};

}  // namespace platform::report

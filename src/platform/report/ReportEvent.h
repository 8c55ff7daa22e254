#pragma once

#include "platform/report/ReportTypes.h"
#include "platform/report/TableString.h"

namespace platform::report {

enum class ReportEventKind {
    DocumentStarted,  // text: the document name
    PageStarted,      // page, orientation, cause
    PageEnded,        // page, text: header and footer: footer, as printed ("%d" replaced)
    Paragraph,        // page of its first line, text, font, align
    InlineText,       // page, text, font
    Table,            // page where it begins, table, font, tableStyle
    TableRows,        // the rows firstRow..lastRow (1-based) of the last table placed on page
    DocumentEnded,    // page: the number of pages
};

// One thing the document builder did, in the order it did it. A printout
// test compares these instead of pictures.
struct ReportEvent {
    ReportEventKind kind = ReportEventKind::DocumentStarted;
    int page = 0;
    QString text;
    QString footer;
    FontSpec font;
    TextAlign align = TextAlign::Left;
    PageOrientation orientation = PageOrientation::Portrait;
    PageCause cause = PageCause::DocumentStart;
    int tableStyle = 0;
    TableData table;
    int firstRow = 0;
    int lastRow = 0;

    // One line for reading and comparing, such as
    // "paragraph 'Titel' Arial 10 bold", "table <1500|<8000, 3 rows, Arial 8, style 7",
    // "rows 1-40 on page 1", "page 2 landscape (table overflow)",
    // "end page 2: header 'A|B|C' footer '|Seite 2'".
    QString describe() const;
};

// What the builder tells about its work; the recording back end is one.
class DocumentObserver {
public:
    virtual ~DocumentObserver() = default;
    virtual void onReportEvent(const ReportEvent& event) = 0;
};

// The recording back end: keeps every event.
class Recorder : public DocumentObserver {
public:
    void onReportEvent(const ReportEvent& event) override { m_events.append(event); }

    const QList<ReportEvent>& events() const { return m_events; }
    QStringList describe() const;
    void clear() { m_events.clear(); }

private:
    QList<ReportEvent> m_events;
};

}  // namespace platform::report

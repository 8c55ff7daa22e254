/*
 * Turns the recorded steps of the document builder into lines of text that can be compared.
 * ReportEvent::describe picks a wording by kind and reads just the fields that kind uses, with the
 * small helpers here supplying quoted texts and names. Recorder::describe applies it to its events
 * in the order they arrived.
 */
#include "platform/report/ReportEvent.h"

namespace platform::report {

namespace {

// CR and LF become visible escapes, so an event stays on one line. Apostrophes and backslashes in
// the text stay as they are.
QString quoted(const QString& text)
{
    QString shown = text;
    shown.replace(u'\r', QStringLiteral("\\r"));
    shown.replace(u'\n', QStringLiteral("\\n"));
    return u'\'' + shown + u'\'';
}

QString orientationName(PageOrientation o)
{
    return o == PageOrientation::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");
}

QString causeName(PageCause cause)
{
    switch (cause) {
    case PageCause::DocumentStart: return QStringLiteral("start");
    case PageCause::NewPage: return QStringLiteral("new page");
    case PageCause::TableOverflow: return QStringLiteral("table overflow");
    case PageCause::TextOverflow: return QStringLiteral("text overflow");
    }
    return {};
}

// The suffix brings its own leading blank; left alignment adds nothing, so a plain paragraph ends
// with its font.
QString alignSuffix(TextAlign align)
{
    switch (align) {
    case TextAlign::Centre: return QStringLiteral(" centred");
    case TextAlign::Right: return QStringLiteral(" right");
    case TextAlign::Left: break;
    }
    return {};
}

}  // namespace

// QString::number drops needless zeros: 10.0 reads "10" and 8.5 reads "8.5".
QString FontSpec::describe() const
{
    return name + u' ' + QString::number(size) + (bold ? u" bold" : u"") + (italic ? u" italic" : u"");
}

QString ReportEvent::describe() const
{
    switch (kind) {
    case ReportEventKind::DocumentStarted:
        return u"start " + quoted(text);
    case ReportEventKind::PageStarted:
        return u"page " + QString::number(page) + u' ' + orientationName(orientation) + u" (" + causeName(cause)
               + u')';
    case ReportEventKind::PageEnded:
        return u"end page " + QString::number(page) + u": header " + quoted(text) + u" footer " + quoted(footer);
    case ReportEventKind::Paragraph:
        return u"paragraph " + quoted(text) + u' ' + font.describe() + alignSuffix(align);
    case ReportEventKind::InlineText:
        return u"inline " + quoted(text) + u' ' + font.describe();
    // The row count includes the heading rows: one heading row and two body rows read "3 rows, 1
    // heading, ". Without a heading that part is left out.
    case ReportEventKind::Table:
        return u"table " + table.formatRow() + u", " + QString::number(table.rows.size()) + u" rows, "
               + (table.headingRows > 0 ? QString::number(table.headingRows) + u" heading, " : QString())
               + font.describe() + u", style " + QString::number(tableStyle);
    case ReportEventKind::TableRows:
        return u"rows " + QString::number(firstRow) + u'-' + QString::number(lastRow) + u" on page "
               + QString::number(page);
    // Here page holds the number of pages, not a position.
    case ReportEventKind::DocumentEnded:
        return u"end document, " + QString::number(page) + u" pages";
    }
    return {};
}

QStringList Recorder::describe() const
{
    QStringList lines;
    for (const ReportEvent& e : m_events)
        lines.append(e.describe());
    return lines;
}

}  // namespace platform::report

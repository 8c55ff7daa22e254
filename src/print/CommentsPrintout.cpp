/*
 * Prints a school's comments as a three-column table and its contact details beneath or on the
 * next page. Both functions first open their rows for the current school, and end early if that
 * yields no recordset. The comment function estimates the lines used, picks the page for the
 * contact block, then hands over to the second function, which sets its own fonts, header and
 * footer. They share the page line count and the document in the context.
 */
#include "print/CommentsPrintout.h"

#include "core/App.h"
#include "platform/db/Recordset.h"
#include "platform/report/Document.h"
#include "print/PrintoutBlocks.h"

namespace print {

namespace {

constexpr auto kCommentsTitle = u"Kommentare/Kontaktperson|";
constexpr auto kCommentsTitleFormat = u"<14200;";
// The column widths add up to the title's 14200 (700 + 1500 + 12000), as do the contact block's
// 2200 + 12000; change them together to keep the tables aligned.
constexpr auto kCommentsHeadingFormat = u"^700|^1500|^12000;";
constexpr auto kCommentsBodyFormat = u">700|1500|12000;";
constexpr auto kContactFormat = u"<2200|<12000;";

// Room the contact block needs below the comments.
constexpr int kContactLines = 5;
constexpr int kContactFitsBelow = 68;

// Val sorts by number, so 10 follows 9 instead of preceding 2.
constexpr auto kCommentsSql = u"SELECT * FROM Satz03 WHERE zSNR = ? Order By Val(B03LfdNr);";
constexpr auto kContactSql = u"SELECT * FROM Satz05 WHERE zSNR = ?";

}  // namespace

platform::Status Kommentare(errors::PrintContext& c)
{
    std::unique_ptr<platform::db::Recordset> opened;
    // An OK status with no recordset also returns here, so the caller sees success and nothing is
    // printed.
    if (platform::Status s = OpenSchoolRowsOrTell(c, str(kCommentsSql), opened); !s.ok() || !opened)
        return s;
    platform::db::Recordset& rs = *opened;

    PrintoutOpening(c, str(kCommentsTitle), 1, 2, 9);
    platform::report::Document& d = c.doc;

    QList<QStringList> rows;
    platform::Status read;
    for (; !rs.eof(); read = rs.moveNext()) {
        // A failed advance ends the reading but keeps its status; the rows gathered so far are
        // still printed.
        if (!read.ok())
            break;
        rows.append({TextCell(rs.value(QStringLiteral("B03LfdNr"))), TextCell(rs.value(QStringLiteral("B03BELEGNAME"))),
                     TextCell(rs.value(QStringLiteral("B03KOMMENTAR")))});
    }
    // One blank row keeps the body table from being empty, so n is at least 1.
    if (rows.isEmpty())
        rows.append({QString(), QString(), QString()});
    const int n = static_cast<int>(rows.size());

    c.window.FormTableEnded = true;
    d.TableStyle(0);
    d.FontBold(true);
    d.AddTable(TableOf(str(kCommentsTitleFormat), {{QStringLiteral("Kommentare Ihrer Schule")}}));
    d.TableStyle(9);
    d.AddTable(TableOf(str(kCommentsHeadingFormat), {{QStringLiteral("Nr.-"), QStringLiteral("Beleg"), QString()}}));
    c.window.PageLineCount = 4;
    d.FontBold(false);
    d.TableStyle(7);
    d.AddTable(TableOf(str(kCommentsBodyFormat), rows));

    // The contact block stays whole: below the comments when it fits.
    const int m = LineCountAfterBody(c.window.PageLineCount, n);
    // The limit is exclusive: m = 67 stays on this page and sets the count to 72, while 68 starts
    // a new page with 5.
    if (m < kContactFitsBelow) {
        c.window.PageLineCount = m + kContactLines;
    } else {
        d.NewPage();
        c.window.PageLineCount = kContactLines;
    }
    // Reported only now, after the partial table; the contact block is then left out.
    if (!read.ok())
        return read;
    return Ansprechpartner(c);
}

platform::Status Ansprechpartner(errors::PrintContext& c)
{
    std::unique_ptr<platform::db::Recordset> opened;
    if (platform::Status s = OpenSchoolRowsOrTell(c, str(kContactSql), opened); !s.ok() || !opened)
        return s;
    platform::db::Recordset& rs = *opened;

    platform::report::Document& d = c.doc;
    d.HeaderFontSize(8);
    d.PageFooter(QStringLiteral("|Seite %d"));
    d.FontSize(8);
    d.Paragraph(QString());
    d.TableStyle(0);
    d.FontBold(true);
    d.PageHeader(SurveyPageHeader(str(kCommentsTitle), c.window.SchoolShortName, 1, c.app.school.CurrentSchoolNumber,
                                  c.window.PrintDate));

    QList<QStringList> rows;
    if (!rs.eof()) {
        rows = {
            {QStringLiteral("Name"), TextCell(rs.value(QStringLiteral("N05ANAME")))},
            {QStringLiteral("Telefonnummer"), TextCell(rs.value(QStringLiteral("N05ATNR")))},
            {QStringLiteral("Email-Adresse"), TextCell(rs.value(QStringLiteral("N05AEMAIL")))},
        };
    }

    c.window.FormTableEnded = true;
    d.TableStyle(0);
    d.FontBold(true);
    d.AddTable(TableOf(str(kCommentsTitleFormat), {{QStringLiteral("Kontaktperson für Orvando")}}));
    d.TableStyle(7);
    d.FontBold(false);
    d.AddTable(TableOf(str(kContactFormat), rows));
    return {};
}

}  // namespace print

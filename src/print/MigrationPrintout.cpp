/*
 * Prints the migration-history form from Satz98, as a filled or a blank form. PrintMigration sets
 * up the page and the headings, then either leaves empty writing rows or lets PrintMigrationRows
 * read the school's classes. That function builds each row as cells while MigrationSums adds up
 * the same values, then prints the body and the total row. Both halves share the line count in the
 * window state, which must be complete before PrintMigration decides whether the signature needs a
 * new page.
 */
#include "print/MigrationPrintout.h"

#include "core/App.h"
#include "errors/PageHeaders.h"
#include "platform/db/Recordset.h"
#include "platform/report/Document.h"
#include "print/PrintoutBlocks.h"

namespace print {

namespace {

constexpr auto kMigrationBodyFormat = u"^1000|>1000|>2000|>2000|>2000;";
// Counted once for the four heading tables together and not derived from them, so a change to
// their rows needs this figure changed too.
constexpr int kHeadingLines = 11;
constexpr auto kMigrationRowsSql = u" SELECT * FROM Satz98 WHERE zSNR = ? ORDER BY X98SORT, X98klakx";

}  // namespace

// A Null adds 0 here although TextCell leaves its cell empty, so a class without figures does not
// disturb the total.
void MigrationSums::add(const QVariant& t, const QVariant& b, const QVariant& p, const QVariant& o)
{
    // Whole numbers wide enough for any school: the total never wraps.
    together += WholeNumberOf(t);
    bornAbroad += WholeNumberOf(b);
    parentAbroad += WholeNumberOf(p);
    otherLanguage += WholeNumberOf(o);
}

QStringList MigrationSums::totalRow() const
{
    return {QStringLiteral("Summe"), QString::number(together), QString::number(bornAbroad),
            QString::number(parentAbroad), QString::number(otherLanguage)};
}

QString MigrationClassText(bool vocational, const QVariant& shortName, const QVariant& designation,
                           const QVariant& subClass)
{
    // At a vocational college the designation "AB" and the sub-class "1" give "AB1"; if either is
    // Null the cell stays empty and does not show half a name.
    if (!vocational)
        return TextCell(shortName);
    if (designation.isNull() || subClass.isNull())
        return {};
    return designation.toString() + subClass.toString();
}

void PrintMigrationRows(errors::PrintContext& c)
{
    auto opened = OpenSchoolRows(c, QString::fromUtf16(kMigrationRowsSql));
    if (!opened.ok()) {
        // The headings and the signature stand all the same.
        if (IsMissingTable(opened.error()))
            ShowMissingTable(c);
        return;
    }
    platform::db::Recordset& rs = *opened.value();
    if (rs.eof()) {
        ShowPrintMessage(c, QStringLiteral("Keine Daten über Zuwanderungsgeschichte vorhanden!"));
        return;
    }

    const QString format = QString::fromUtf16(kMigrationBodyFormat);
    const bool vocational = c.app.school.IsVocationalCollege;
    QList<QStringList> rows;
    MigrationSums sums;
    for (platform::Status read; !rs.eof(); read = rs.moveNext()) {
        if (!read.ok())
            break;
        c.window.BodyRowFormat = format;
        const QVariant together = rs.value(QStringLiteral("X98PER"));
        const QVariant bornAbroad = rs.value(QStringLiteral("X98ZG"));
        const QVariant parentAbroad = rs.value(QStringLiteral("X98SIE"));
        const QVariant otherLanguage = rs.value(QStringLiteral("X98NDVS"));
        rows.append({MigrationClassText(vocational, rs.value(QStringLiteral("X98KLAKX")),
                                        rs.value(QStringLiteral("X98XYKL")), rs.value(QStringLiteral("X98TK"))),
                     TextCell(together), TextCell(bornAbroad), TextCell(parentAbroad), TextCell(otherLanguage)});
        sums.add(together, bornAbroad, parentAbroad, otherLanguage);
        c.window.PageLineCount += 1;
    }

    platform::report::Document& d = c.doc;
    d.AddTable(TableOf(format, rows));
    c.window.PageLineCount += 1;
    // The total is a table of its own because bold applies to what is added after the switch; the
    // shared format keeps its columns under those of the body.
    d.FontBold(true);
    d.AddTable(TableOf(format, {sums.totalRow()}));
}

platform::Status PrintMigration(errors::PrintContext& c)
{
    platform::report::Document& d = c.doc;
    const bool authority = c.app.print.PrintForSchoolAuthority;
    const bool blank = c.app.print.PrintBlankForm;

    d.HeaderFontSize(8);
    d.PageFooter(QStringLiteral("|Seite %d"));
    d.FontSize(8);
    d.Paragraph(QString());
    d.TableStyle(9);
    d.FontBold(true);
    if (!authority)
        d.PageHeader(SurveyPageHeader(QStringLiteral("Zuwanderungsgesch.|"), c.window.SchoolShortName, 3,
                                      c.app.school.CurrentSchoolNumber, c.window.PrintDate));
    for (const errors::HeadingTable& t : errors::MigrationHeadingTables()) {
        c.window.BodyRowFormat = t.format;
        d.AddTable(t.format + t.rows);
    }
    if (authority)
        c.window.PageLineCount += kHeadingLines;
    else
        c.window.PageLineCount = kHeadingLines;
    d.FontBold(false);
    d.TableStyle(7);

    if (blank) {
        PrintBlankRowsSingle(c);
        c.window.FormTableEnded = true;
    } else {
        PrintMigrationRows(c);
    }
    // A filled form of its own with 43 classes counts 11 + 43 + 1 = 55 and keeps the signature on
    // the page; with 44 classes it reaches 56 and breaks. PrintBlankRowsSingle does not count its
    // rows, so a blank form is judged by its heading lines and what the page held before.
    if (c.window.PageLineCount > kSignatureBreakLine) {
        c.window.FormTableEnded = true;
        d.NewPage();
    }
    if (blank)
        return {};

    c.window.FormTableEnded = true;
    c.window.BlankLinesAfterHeader = true;
    for (int i = 0; i < 10; ++i)
        d.Paragraph(QString());
    // PrintMigrationRows leaves bold switched on after the total row, and the signature lines must
    // not inherit it.
    d.FontBold(false);
    const SignatureLines lines = SignatureLinesOf(SignatureLayout::A, c.window.PrintDate);
    d.InlineText(lines.dateLine);
    d.InlineText(lines.stampLine);
    return {};
}

}  // namespace print

/*
 * Prints the SCD011 form: religious affiliation and opting out of religious education from Satz42,
 * for form "G" also the deferred children from Satz43, and the signature. PrintSCD011 picks the
 * sections by school form and runs them in page order. Each section reads its rows completely
 * before printing, puts out headings and body, and moves PageLineCount on. Later sections and the
 * signature decide on a new page from that running count, so lines added to a section must be
 * counted too. A missing table or an empty result ends only its own section, while other read
 * errors end the printout.
 */
#include "print/SchoolDataPrintout.h"

#include "core/App.h"
#include "platform/db/Recordset.h"
#include "platform/report/Document.h"
#include "print/PrintoutBlocks.h"

#include <cmath>
#include <optional>

namespace print {

namespace {

using namespace Qt::StringLiterals;
using platform::report::Document;

// Compares whole items, not parts of the text: "S" is found in "S SR SG", but "R" is not. An empty
// form matches nothing because empty items are skipped.
bool holds(QStringView list, const QString& form)
{
    for (QStringView item : list.split(u' ', Qt::SkipEmptyParts))
        if (item == form)
            return true;
    return false;
}

// Page bookkeeping of this form: a new page before the deferrals above 72
// counted lines, before the signature block above 60.
constexpr int kDeferralsBreakLine = 72;
// Differs from the shared kSignatureBreakLine of 55, which is why PrintSCD011 makes its own test
// and calls PrintSignatureBlock, not PrintClosingSignature.
constexpr int kSignatureBreak = 60;

constexpr auto kReligionTitle = u"Religionszugehörigkeiten und Abmeldungen vom Religionsunterricht";

// The twelve groups of the religion table, each a total and its female part,
// in the order of the heading.
constexpr const char16_t* kReligionCounts[] = {
    u"S4222", u"S4222W", u"S4223", u"S4223W", u"S4224", u"S4224W", u"S4225",   u"S4225W",
    u"S4226", u"S4226W", u"S4227", u"S4227W", u"S4239", u"S4239W", u"S4250",   u"S4250W",
    u"S4228", u"S4228W", u"S4229", u"S4229W", u"S4231", u"S4231W", u"S42KLDZ", u"S42KLDW",
};
// These four are also the first four of the vocational list, so satz42Fields need only go through
// the longer list to serve both kinds of school.
constexpr const char16_t* kOptOutCounts[] = {u"S4235", u"S4235W", u"S4236", u"S4236W"};
// Vocational colleges: also the pupils of the sections A01 to A04 and A12 to
// A16 who take no religious education for organisational reasons.
constexpr const char16_t* kOptOutCountsVocational[] = {u"S4235", u"S4235W", u"S4236", u"S4236W",
                                                       u"S4237", u"S4237W", u"S4238", u"S4238W"};

// z and w under each of the twelve groups.
QString zwCells(int pairs)
{
    QString cells;
    for (int i = 0; i < pairs; ++i)
        cells += u"|z|w";
    return cells;
}

// --- Vocational colleges ---------------------------------------------------------

constexpr auto kVocationalHeading1 = u"<550|<550|^1100|^1100|^1100|^1100|^1100|^1100|^1100|^1100|^1100|^1100|^1100|^1100;";
constexpr auto kVocationalHeading1Rows =
    u"SGL|FSP|Evange-|Katho-|Jüdisch|Orthodox|Syr.orth.|Islamisch|Alevitisch|Mennon.|Andere|Ohne|Ins-|Laut;"
    u"||lisch|lisch||||||BG ZLT|||ges.|KLD;";
// Two key columns and 24 count columns. Two counts of 550 fill one 1100 group of the heading
// above, so the widths of both formats have to change together.
constexpr auto kVocationalBody =
    u"<550|550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|"
    u">550|>550|>550|>550;";
constexpr auto kVocationalOptOut1 =
    u"<1000|<1000|<4000|<4000;Schul-|Förder-|Abmeldungen|Nur für Schüler/innen der SGL A01 - A04,;"
    u"gliederung|schwerp.||A12 - A16, die aus schulorg. Gründen nicht;|||am Rel.Unterricht teilnehmen.;";
constexpr auto kVocationalOptOut2 = u"<1000|<1000|^2000|^2000|^2000|^2000;||evangelisch|katholisch|evangelisch|katholisch;";
// Each heading level halves the one before: 4000 in the first table, 2000 in the second, 1000 for
// z and w here. The columns line up only while these sums agree.
constexpr auto kVocationalOptOutBody = u"<1000|<1000|>1000|>1000|>1000|>1000|>1000|>1000|>1000|>1000;";
// Above this count the opting-out tables begin a new page.
constexpr int kVocationalOptOutBreak = 72;

// --- Other schools ---------------------------------------------------------------

constexpr auto kGeneralHeading1 = u"<650|^1100|^1100|^1100|^1100|^1100|^1100|^1100|^1100|^1100|^1100|^1100|^1100;";
// The same as the format above with an 800 column for the school section put in second place;
// kGeneralBodySection has the matching column.
constexpr auto kGeneralHeading1Section =
    u"<650|800|^1100|^1100|^1100|^1100|^1100|^1100|^1100|^1100|^1100|^1100|^1100|^1100;";
constexpr auto kGeneralBody =
    u"<650|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|"
    u">550|>550|>550;";
constexpr auto kGeneralBodySection =
    u"<650|800|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|>550|"
    u">550|>550|>550|>550;";
// Two counts of 750 stand under each 1500 heading, and all four under the 3000 of "Abmeldungen".
constexpr auto kGeneralOptOutBody = u"<1000|>750|>750|>750|>750;";

// The rows must have as many cells as the format they are joined to: 14 for GradeAndSection, 13
// for the other layouts. Grade leaves the switch and takes the return at the end, so every path
// gives a heading.
QString generalHeadingRows(ReligionLayout layout)
{
    switch (layout) {
    case ReligionLayout::Focus:
        return QStringLiteral("FSP|Evange-|Katho-|Jüdisch|Orthodox|Syr.orth.|Islamisch|Alevitisch|Mennon.|Andere|Ohne|"
                              "Ins-|lt.;|lisch|lisch||||||BG ZLT||Bek.|gesamt|KLD;");
    case ReligionLayout::SchoolForm:
        return QStringLiteral("Schul-|Evange-|Katho-|Jüdisch|Orthodox|Syr.orth.|Islamisch|Alevitisch|Mennon.|Andere|"
                              "Ohne|Ins-|lt.;form|lisch|lisch||||||BG ZLT||Bek.|gesamt|KLD;");
    case ReligionLayout::GradeAndSection:
        return QStringLiteral("JG|Schulgl.|Evange-|Katho-|Jüdisch|Orthodox|Syr.orth.|Islamisch|Alevitisch|Mennon.|"
                              "Andere|Ohne|Ins-|Laut;||lisch|lisch||||||BG ZLT|||gesamt|KLD;");
    case ReligionLayout::Grade:
        break;
    }
    return QStringLiteral("JG|Evange-|Katho-|Jüdisch|Orthodox|Syr.orth.|Islamisch|Alevitisch|Mennon.|Andere|Ohne|"
                          "Ins-|Laut;|lisch|lisch||||||BG ZLT|||gesamt|KLD;");
}

QString generalOptOutHeading(ReligionLayout layout)
{
    switch (layout) {
    case ReligionLayout::Focus:
        return QStringLiteral("<1000|^1500|^1500;Förder-|evangelisch|katholisch;schwerp.||;");
    case ReligionLayout::SchoolForm:
        return QStringLiteral("<1000|^1500|^1500;Schul-|evangelisch|katholisch;form||;");
    // Grade and GradeAndSection share this heading, because the opting-out table has one key
    // column and does not show the section.
    default:
        return QStringLiteral("<1000|^1500|^1500;Jahrgang|evangelisch|katholisch;");
    }
}

// --- Deferrals -------------------------------------------------------------------

constexpr auto kDeferralsFormat = u"<500|<1600|<1600;";

// --- Reading ---------------------------------------------------------------------

// The school's rows of a table, read once; a missing table has been said.
struct Rows {
    // Tells a missing table, where the user already has a message, from an empty one, where the
    // calling section still has to give its own.
    bool missing = false;
    QList<QVariantHash> rows;
};

// Copies the wanted fields out, so the sections can go through the data without an open recordset.
// A field not listed in `fields` is not in the hash and later reads as Null, which prints as "0"
// or an empty cell without any error.
platform::Result<Rows> readRows(errors::PrintContext& c, const QString& sql, const QStringList& fields)
{
    auto opened = OpenSchoolRows(c, sql);
    if (!opened.ok()) {
        if (IsMissingTable(opened.error())) {
            ShowMissingTable(c);
            return Rows{true, {}};
        }
        return opened.error();
    }
    Rows out;
    platform::db::Recordset& rs = *opened.value();
    if (platform::Status walked = platform::db::ForEachRow(rs, [&] {
        QVariantHash row;
        for (const QString& f : fields)
            row.insert(f, rs.value(f));
        out.rows.append(row);
    }); !walked.ok())
        return walked.error();
    return out;
}

QStringList satz42Fields()
{
    QStringList fields{QStringLiteral("S42SL"), QStringLiteral("S42FSP"), QStringLiteral("S42SGL")};
    for (const char16_t* f : kReligionCounts)
        fields.append(str(f));
    for (const char16_t* f : kOptOutCountsVocational)
        fields.append(str(f));
    return fields;
}

// The order of the array is the order of the columns, so it must follow the heading. A Null count
// prints as "0", unlike the key cells, which stay empty.
template <typename Fields>
void appendCounts(QStringList& cells, const QVariantHash& row, const Fields& fields)
{
    for (const char16_t* f : fields)
        cells.append(CountCell(row.value(str(f))));
}

// Goes row by row because each step rounds: six rows from 5 run through 6, 8, 10, 12, 14 to 16,
// whereas adding 6 times 1.5 at once would give 14.
void countBlankRows(errors::PrintWindowState& w, int rows)
{
    for (int i = 0; i < rows; ++i)
        w.PageLineCount = CountAfterBlankRow(w.PageLineCount);
}

// --- The sections ----------------------------------------------------------------

platform::Status printReligionVocational(errors::PrintContext& c)
{
    Document& d = c.doc;
    errors::PrintWindowState& w = c.window;
    const bool blank = c.app.print.PrintBlankForm;
    Rows data;
    // Reading comes before the first heading, so a missing table or a read error leaves no
    // orphaned headings on the page.
    if (!blank) {
        auto read = readRows(c,
                             QStringLiteral("SELECT * FROM Satz42 WHERE zSNR = ? ORDER BY S42SORT, S42SL, S42FSP"),
                             satz42Fields());
        if (!read.ok())
            return read.error();
        data = std::move(read).value();
        if (data.missing)
            return {};
    }

    headingStyle(d);
    d.Paragraph(str(kReligionTitle));
    w.BodyRowFormat = str(kVocationalHeading1);
    d.AddTable(str(kVocationalHeading1) + str(kVocationalHeading1Rows));
    w.BodyRowFormat = str(kVocationalBody);
    // The format row is followed by the z and w row. The extra separator makes a second empty key
    // cell, since zwCells itself starts with a separator and so accounts for only one.
    d.AddTable(str(kVocationalBody) + u'|' + zwCells(12) + u';');
    d.FontBold(false);
    w.PageLineCount += 4;
    d.TableStyle(7);

    constexpr int kBlankRows = 6;
    QList<QStringList> optOut;
    if (blank) {
        d.FontSize(12);
        d.AddTable(TableOf(str(kVocationalBody), EmptyRows(kBlankRows, 1)));
        countBlankRows(w, kBlankRows);
    } else {
        // The headings are already out at this point: a school without rows keeps them, gets the
        // message and has no opting-out table.
        if (data.rows.isEmpty()) {
            ShowPrintMessage(c, QStringLiteral("Keine Daten über Religionszugehörigkeiten vorhanden!"));
            return {};
        }
        QList<QStringList> body;
        for (const QVariantHash& row : data.rows) {
            const QStringList keys{TextCell(row.value(QStringLiteral("S42SL"))),
                                   TextCell(row.value(QStringLiteral("S42FSP")))};
            QStringList cells = keys;
            appendCounts(cells, row, kReligionCounts);
            body.append(cells);
            // Filled in the same pass as the first table, so both list the same keys in the same
            // order although this one is printed later.
            QStringList optOutCells = keys;
            appendCounts(optOutCells, row, kOptOutCountsVocational);
            optOut.append(optOutCells);
        }
        d.AddTable(TableOf(str(kVocationalBody), body));
        w.PageLineCount += static_cast<int>(body.size());
    }
    w.FormTableEnded = true;

    // The whole opting-out part is counted before any of it is printed, so that the test below can
    // move it to a new page in one piece. Starting from 1, a filled form with n rows reaches 1 + 4
    // + n + 8 + n: 29 rows give 71 and stay, 30 give 73 and move. The blank form goes from 5 to
    // 16, 24 and 36 and stays.
    w.PageLineCount += 8;  // the three opting-out headings
    if (blank) {
        optOut = EmptyRows(kBlankRows, 1);
        countBlankRows(w, kBlankRows);
    } else {
        w.PageLineCount += static_cast<int>(optOut.size());
    }
    if (w.PageLineCount <= kVocationalOptOutBreak) {
        d.CursorY(d.CursorY() + 500);
        d.Paragraph(QString());
    } else {
        d.NewPage();
        // This form's page starts keep the count, so it is only lowered.
        w.PageLineCount -= 3;
    }
    d.FontBold(true);
    d.FontSize(8);
    d.TableStyle(9);
    d.AddTable(str(kVocationalOptOut1));
    d.AddTable(str(kVocationalOptOut2));
    d.AddTable(str(kVocationalOptOutBody) + u'|' + zwCells(4) + u';');
    d.FontBold(false);
    if (blank)
        d.FontSize(12);
    d.TableStyle(7);
    w.BodyRowFormat = str(kVocationalOptOutBody);
    d.AddTable(TableOf(str(kVocationalOptOutBody), optOut));
    w.FormTableEnded = true;
    return {};
}

platform::Status printReligionGeneral(errors::PrintContext& c, const QString& form)
{
    Document& d = c.doc;
    errors::PrintWindowState& w = c.window;
    const bool blank = c.app.print.PrintBlankForm;
    Rows data;
    if (!blank) {
        auto read = readRows(
            c, QStringLiteral("SELECT * FROM Satz42 WHERE zSNR = ? order by S42Sort, S42SL, S42FSP, S42SGL"),
            satz42Fields());
        if (!read.ok())
            return read.error();
        data = std::move(read).value();
        if (data.missing)
            return {};
    }

    headingStyle(d);
    d.Paragraph(str(kReligionTitle));
    // The order of the tests matters: first() may not be called on an empty list. A blank form and
    // a school without rows count as having the figure, so a compound school of form "G" then gets
    // the layout with the section column.
    const bool firstHasProtestants = blank || data.rows.isEmpty() || !data.rows.first().value(u"S4222"_s).isNull();
    const ReligionLayout layout = ReligionLayoutOf(form, c.app.school.IsCompoundSchool, firstHasProtestants);
    const bool withSection = layout == ReligionLayout::GradeAndSection;
    const QString heading1 = str(withSection ? kGeneralHeading1Section : kGeneralHeading1);
    w.BodyRowFormat = heading1;
    d.AddTable(heading1 + generalHeadingRows(layout));
    const QString bodyFormat = str(withSection ? kGeneralBodySection : kGeneralBody);
    w.BodyRowFormat = bodyFormat;
    // The section layout has two key columns and needs one more empty cell before the first z.
    d.AddTable(bodyFormat + (withSection ? u"|"_s : QString()) + zwCells(12) + u';');
    d.FontBold(false);
    w.PageLineCount += 4;
    d.TableStyle(7);

    constexpr int kBlankRows = 8;
    // Wider than the Focus layout: "FW" has its own heading but also takes its first column from
    // S42FSP.
    const bool byFocus = holds(u"S SR SG FW", form);
    QList<QStringList> optOut;
    if (blank) {
        d.FontSize(12);
        d.AddTable(TableOf(bodyFormat, EmptyRows(kBlankRows, 1)));
        countBlankRows(w, kBlankRows);
    } else {
        if (data.rows.isEmpty()) {
            ShowPrintMessage(c, QStringLiteral("Keine Daten über Religionszugehörigkeiten vorhanden!"));
            return {};
        }
        QList<QStringList> body;
        for (const QVariantHash& row : data.rows) {
            const QString first = TextCell(row.value(byFocus ? u"S42FSP"_s : u"S42SL"_s));
            QStringList cells{first};
            // Each row shows its own school section, whatever its counts hold.
            if (withSection)
                cells.append(TextCell(row.value(u"S42SGL"_s)));
            appendCounts(cells, row, kReligionCounts);
            body.append(cells);
            // Takes only the first key, even in the section layout, to match the single key column
            // of its table.
            QStringList optOutCells{first};
            appendCounts(optOutCells, row, kOptOutCounts);
            optOut.append(optOutCells);
        }
        d.AddTable(TableOf(bodyFormat, body));
        w.PageLineCount += static_cast<int>(body.size());
    }

    d.Paragraph(QString());
    d.Paragraph(QString());
    headingStyle(d);
    d.AddTable(QStringLiteral("<1000|^3000;|Abmeldungen;"));
    d.AddTable(generalOptOutHeading(layout));
    d.AddTable(str(kGeneralOptOutBody) + zwCells(2) + u';');
    d.FontBold(false);
    // A flat figure for the two empty paragraphs and the headings, the same in all layouts. A
    // blank form thus runs from 5 to 20 after the first eight rows, to 26 here and to 42 after the
    // second eight; printDeferrals and the signature test build on that.
    w.PageLineCount += 6;
    d.TableStyle(7);
    w.BodyRowFormat = str(kGeneralOptOutBody);
    if (blank) {
        d.FontSize(12);
        d.AddTable(TableOf(str(kGeneralOptOutBody), EmptyRows(kBlankRows, 1)));
        countBlankRows(w, kBlankRows);
    } else {
        d.AddTable(TableOf(str(kGeneralOptOutBody), optOut));
        w.PageLineCount += static_cast<int>(optOut.size());
    }
    w.FormTableEnded = true;
    return {};
}

platform::Status printDeferrals(errors::PrintContext& c)
{
    Document& d = c.doc;
    errors::PrintWindowState& w = c.window;
    const bool blank = c.app.print.PrintBlankForm;
    QList<QStringList> body;
    if (!blank) {
        auto read = readRows(c, QStringLiteral("SELECT * FROM Satz43 WHERE zSNR = ?"),
                             {u"S4341"_s, u"S4341W"_s, u"S4341A"_s, u"S4341AW"_s});
        if (!read.ok())
            return read.error();
        if (read.value().missing)
            return {};
        // Added before printing, so the break test covers the block itself: a page at 66 reaches
        // 72 and keeps it, one at 67 reaches 73 and moves it on.
        w.PageLineCount += 6;
        if (read.value().rows.isEmpty()) {
            ShowPrintMessage(c, QStringLiteral("Keine Daten Zurückstellungen vorhanden!"));
            return {};
        }
        // Only the first row is used. It is turned into two lines: z with S4341 and S4341A, w with
        // S4341W and S4341AW, each as total and foreigners.
        const QVariantHash& row = read.value().rows.first();
        body = {{u"z"_s, CountCell(row.value(u"S4341"_s)), CountCell(row.value(u"S4341A"_s))},
                {u"w"_s, CountCell(row.value(u"S4341W"_s)), CountCell(row.value(u"S4341AW"_s))}};
    } else {
        w.PageLineCount += 8;
        body = {{u"z"_s}, {u"w"_s}};
    }
    if (w.PageLineCount > kDeferralsBreakLine) {
        d.NewPage();
        // The count starts afresh on the new page, so the signature test in PrintSCD011 finds room
        // there and adds no further page.
        w.PageLineCount = -3;
    }
    d.Paragraph(QString());
    d.FontBold(true);
    d.FontSize(8);
    d.Paragraph(QStringLiteral("Vom Schulbesuch zurückgestellte Kinder"));
    d.AddTable(str(kDeferralsFormat) + u"|zusammen|Ausländer;");
    d.FontBold(false);
    if (blank)
        d.FontSize(12);
    d.AddTable(TableOf(str(kDeferralsFormat), body));
    w.FormTableEnded = true;
    w.BodyRowFormat = str(kDeferralsFormat);
    return {};
}

}  // namespace

// The order decides: "S", "SR" and "SG" never reach the later tests. Form "G" gets the section
// column only as a compound school whose first row has a value in S4222; otherwise it falls
// through to the plain grade layout like all other forms.
ReligionLayout ReligionLayoutOf(const QString& schoolForm, bool compoundSchool, bool firstRowHasProtestants)
{
    if (holds(u"S SR SG", schoolForm))
        return ReligionLayout::Focus;
    if (schoolForm == u"FW")
        return ReligionLayout::SchoolForm;
    if (schoolForm == u"G" && compoundSchool && firstRowHasProtestants)
        return ReligionLayout::GradeAndSection;
    return ReligionLayout::Grade;
}

// An even count grows by two (10 gives 11.5, then 12), an odd one by one (5 gives 6.5, then 6).
// After the first row the count is even, so each further row takes two lines.
int CountAfterBlankRow(int pageLineCount)
{
    // count + 1.5 always ends in a half: the even neighbour wins.
    return static_cast<int>(std::nearbyint(pageLineCount + 1.5));
}

platform::Status PrintSCD011(errors::PrintContext& c)
{
    // The form is compared exactly from here on, so surrounding blanks in the stored value would
    // otherwise lead to the wrong sections.
    const QString form = c.app.school.SchoolForm.trimmed();
    const bool blank = c.app.print.PrintBlankForm;
    PrintoutOpening(c, QStringLiteral("SCD011|"), 3, 1);
    // Counts the one empty paragraph of the opening; the sections add to this start value.
    c.window.PageLineCount = 1;

    // These four forms have no religion tables. On a filled form "WB" ends with the message alone,
    // while the other three still get the signature.
    const bool adultEducation = holds(u"AR AG KL WB", form);
    if (!adultEducation) {
        const platform::Status religion =
            form == u"BK" || form == u"SB" ? printReligionVocational(c) : printReligionGeneral(c, form);
        if (!religion.ok())
            return religion;
    }
    if (form == u"G") {
        const platform::Status deferrals = printDeferrals(c);
        if (!deferrals.ok())
            return deferrals;
    }
    if (form == u"WB" && !blank)
        ShowPrintMessage(c, QStringLiteral("Keine SCD011-Daten vorhanden."));
    // The tables' page starts leave the header empty; the last page gets it back.
    c.doc.PageHeader(SurveyPageHeader(QStringLiteral("SCD011|"), c.window.SchoolShortName, 3,
                                      c.app.school.CurrentSchoolNumber, c.window.PrintDate));
    if (blank)
        return {};
    // A count of 60 keeps the signature on the page, 61 moves it. The header was set again just
    // before, so a page begun here carries it.
    if (c.window.PageLineCount > kSignatureBreak)
        c.doc.NewPage();
    c.window.BlankLinesAfterHeader = true;
    if (form == u"WB")
        return {};
    PrintSignatureBlock(c, SignatureLayout::B, 5);
    return {};
}

}  // namespace print

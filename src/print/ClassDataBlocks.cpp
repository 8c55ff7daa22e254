/*
 * Prints the closing blocks of the class-data forms: class totals beside the control numbers from
 * the school's Satz84 or Satz89 row, plus the counts for import and addresses. A block first finds
 * out whether it has data to print, then claims its lines, then writes headings and finally the
 * body. The blocks share c.window.PageLineCount, the lines used so far on the current page, so
 * they must run in print order and keep it in step with page changes. PrintClassSumsA12A13 leaves
 * that count to its caller. A blank form branches off before any cell of the totals row is used
 * and prints labels with empty cells.
 */
#include "print/ClassDataBlocks.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/report/Document.h"
#include "print/PrintoutBlocks.h"

#include <QHash>

#include <initializer_list>
#include <memory>
#include <optional>

namespace print {

namespace {

using errors::PrintContext;
using platform::report::Document;

// The sums blocks start a new page when their lines would pass this one.
constexpr int kSumsLimit = 51;
// The second part of the vocational sums block starts a new page above this one.
constexpr int kVocationalSecondLimit = 60;

// Shown by the sums blocks when the table can be read but holds no row for the school. By then the
// heading has been printed and its lines are counted.
const QString kNoSums = QStringLiteral("Keine KLD323-Summen vorhanden!");

// The school's one row of a table (Satz84, Satz89).
struct SchoolRow {
    // Four outcomes are kept apart because the blocks treat them differently: NoRow still prints a
    // heading and a message, MissingTable ends the block with a message, Failed ends it silently.
    // Failed is also the default, so a row that was never read answers hasRow() with false.
    enum class State { Row, NoRow, MissingTable, Failed };
    State state = State::Failed;
    std::unique_ptr<platform::db::Recordset> rs;

    // Check this before text() or count(): in the states MissingTable and Failed rs is null, and
    // in NoRow it stands at the end without a current row.
    bool hasRow() const { return state == State::Row; }
    QString text(const char* field) const { return TextCell(rs->value(QString::fromLatin1(field))); }
    QString count(const char* field) const { return CountCell(rs->value(QString::fromLatin1(field))); }
};

// The table name goes into the SQL text as it is, so pass fixed names, as the blocks here do. The
// returned row owns the open recordset, and its cells can be read for as long as the row lives.
SchoolRow readSchoolRow(PrintContext& c, const QString& table)
{
    SchoolRow row;
    auto opened = OpenSchoolRows(c, u"SELECT * FROM " + table + u" WHERE zSNR = ?");
    if (!opened.ok()) {
        row.state = IsMissingTable(opened.error()) ? SchoolRow::State::MissingTable : SchoolRow::State::Failed;
        return row;
    }
    row.rs = std::move(opened).value();
    row.state = row.rs->eof() ? SchoolRow::State::NoRow : SchoolRow::State::Row;
    return row;
}

// Opens the totals row of a filled form. False when the block ends here: the
// table is missing (said so) or cannot be read.
bool openTotalsRow(PrintContext& c, const QString& table, SchoolRow& row)
{
    // A blank form continues with an unread row, its state still Failed. Callers therefore have to
    // handle PrintBlankForm before they ask for hasRow(), or the blank form would end in the
    // message about missing sums.
    if (c.app.print.PrintBlankForm)
        return true;
    row = readSchoolRow(c, table);
    if (row.state == SchoolRow::State::MissingTable) {
        ShowMissingTable(c);
        return false;
    }
    // NoRow counts as success here, so the caller goes on to print its heading and reports the
    // missing sums itself.
    return row.state != SchoolRow::State::Failed;
}

// Reserves the block's lines; a new page when they pass the limit.
void reserveLines(PrintContext& c, int lines, int limit)
{
    // The lines are claimed before anything is printed, so a block is not begun on a page it would
    // overrun. With limit 51 and 9 lines, a count of 42 gives 51 and stays; a count of 43 gives
    // 52, starts a new page and leaves the count at 9, the block's own lines.
    c.window.PageLineCount += lines;
    if (c.window.PageLineCount > limit) {
        c.doc.NewPage();
        c.window.PageLineCount = lines;
    }
}

void paragraphs(Document& d, int count)
{
    for (int i = 0; i < count; ++i)
        d.Paragraph(QString());
}

// Leaves the font size as it stands; branches that need another size set it after this call.
void bodyStyle(Document& d)
{
    d.FontBold(false);
    d.TableStyle(7);
}

// A heading table from its format and its rows as table-string rows
// ("||Schüler-|Ausl.-;").
void addHeading(Document& d, const QString& format, std::initializer_list<const char16_t*> rows)
{
    // Nothing is inserted between the parts, so the format and each row must bring their own
    // closing semicolon: "^4500;" and "Schülersummen je Adresse;" become "^4500;Schülersummen je
    // Adresse;".
    QString text = format;
    for (const char16_t* row : rows)
        text += QString::fromUtf16(row);
    d.AddTable(text);
}

// The entries are indexes into t.sums and are not checked here. Their order is the column order,
// which the control row printed below must follow with its fields.
QStringList sumsRow(const QString& label, const QString& marker, const ClassTotals& t,
                    std::initializer_list<int> entries)
{
    QStringList row{label, marker};
    for (int e : entries)
        row.append(ClassSumText(t.sums[e]));
    return row;
}

// Like sumsRow, but without the leading blank of ClassSumText: 12 becomes "12" instead of " 12".
QStringList plainSumsRow(const QString& label, const QString& marker, const ClassTotals& t,
                         std::initializer_list<int> entries)
{
    QStringList row{label, marker};
    for (int e : entries)
        row.append(QString::number(t.sums[e]));
    return row;
}

// Needs a row for which hasRow() is true, since the cells are read straight from its recordset.
QStringList controlRow(const QString& label, const QString& marker, const SchoolRow& r,
                       std::initializer_list<const char*> fields)
{
    QStringList row{label, marker};
    for (const char* f : fields)
        row.append(r.text(f));
    return row;
}

// The two rows "Summen"/"z" and "aus KLD"/"w" of a blank form.
QList<QStringList> blankSumsRows()
{
    // The rows stop after the third cell whatever the number of columns, so the same pair serves
    // the five-, six- and seven-column formats.
    return {{QStringLiteral("Summen"), QStringLiteral("z"), QString()},
            {QStringLiteral("aus KLD"), QStringLiteral("w"), QString()}};
}

// The four rows of the general and Waldorf sums: class sums, then control
// numbers; six columns add the support focus.
QList<QStringList> generalSumsRows(const ClassTotals& t, const SchoolRow& r, bool sixColumns)
{
    using T = ClassTotals;
    // Marker "z" stands for all pupils and "w" for the female ones among them. Sums and control
    // numbers sit in separate rows of one table, so a column added to one pair must be added to
    // the other at the same position. The caller must have checked r.hasRow().
    QList<QStringList> rows;
    if (sixColumns) {
        rows.append(sumsRow(QStringLiteral("Summen"), QStringLiteral("z"), t,
                            {T::kPupils, T::kForeigners, T::kIntensiveSupport, T::kPupilsWithSupportFocus}));
        rows.append(sumsRow(QStringLiteral("aus KLD"), QStringLiteral("w"), t,
                            {T::kFemalePupils, T::kFemaleForeigners, T::kFemaleIntensiveSupport,
                             T::kFemalePupilsWithSupportFocus}));
        rows.append(controlRow(QStringLiteral("Kontroll-"), QStringLiteral("z"), r,
                               {"K84S", "K84AL", "K84BEH", "K84GEMU"}));
        rows.append(controlRow(QStringLiteral("zahlen"), QStringLiteral("w"), r,
                               {"K84SW", "K84ALW", "K84BEHW", "K84GEMUW"}));
    } else {
        rows.append(sumsRow(QStringLiteral("Summen"), QStringLiteral("z"), t,
                            {T::kPupils, T::kForeigners, T::kIntensiveSupport}));
        rows.append(sumsRow(QStringLiteral("aus KLD"), QStringLiteral("w"), t,
                            {T::kFemalePupils, T::kFemaleForeigners, T::kFemaleIntensiveSupport}));
        rows.append(controlRow(QStringLiteral("Kontroll-"), QStringLiteral("z"), r, {"K84S", "K84AL", "K84BEH"}));
        rows.append(controlRow(QStringLiteral("zahlen"), QStringLiteral("w"), r, {"K84SW", "K84ALW", "K84BEHW"}));
    }
    return rows;
}

// The variants of PrintClassSums.
struct SumsVariant {
    int lines;
    const char16_t* headingFormat;
    const char16_t* firstRow;
    // Counts the label and marker columns too, so true means four number columns. It selects both
    // the shared heading rows and the cells of the body, and must therefore agree with the column
    // count of headingFormat, firstRow and bodyFormat.
    bool sixColumns;
    const char16_t* bodyFormat;
};

constexpr SumsVariant kSpecialNeedsSums{9, u"^900|^350|^1200|^1200|^1200;", u"||Schüler-|Ausländer-|Schüler/;", false,
                                        u"^900|>350|>1200|>1200|>1200;"};
// The one variant whose body columns keep the "^" of the heading; the other two switch their
// number columns to ">".
constexpr SumsVariant kCentredSums{10, u"^900|^350|^1000|^1000|^1250|^1400;", u"||Schüler/|Ausl./|Schüler/|Schüler/;",
                                   true, u"^900|^350|^1000|^1000|^1250|^1400;"};
constexpr SumsVariant kWideSums{10, u"^900|^350|^1250|^1250|^1300|^1400;",
                                u"||Schüler/|Ausländer/|Schüler/|Schüler/;", true,
                                u"^900|>350|>1250|>1250|>1300|>1400;"};

// A form outside the three groups does not reach this block from the class
// printouts; it gets the layout of "R".
const SumsVariant& sumsVariantOf(const QString& form)
{
    // The comparison is exact, so the form has to arrive trimmed, as PrintClassSums passes it.
    if (form == u"SR" || form == u"SG")
        return kSpecialNeedsSums;
    if (form == u"H" || form == u"GE" || form == u"SK")
        return kCentredSums;
    return kWideSums;
}

}  // namespace

// A non-negative number gets a blank where a negative one has its minus sign: 7 becomes " 7", 0
// becomes " 0" and -3 stays "-3".
QString ClassSumText(int value)
{
    return value >= 0 ? u' ' + QString::number(value) : QString::number(value);
}

int WaldorfSumsLines(const QString& schoolKind)
{
    const QString kind = schoolKind.trimmed();
    // Kinds "A" and "AS" claim 19 lines, others 11. At a count of 35 this decides the page: 35 +
    // 19 = 54 passes the limit of 51, while 35 + 11 = 46 stays.
    return kind == u"A" || kind == u"AS" ? 11 + 8 : 11;
}

// --- Count blocks ---------------------------------------------------------------------

void PrintImportCounts(PrintContext& c)
{
    Document& d = c.doc;
    const bool blank = c.app.print.PrintBlankForm;
    SchoolRow row;
    if (!blank) {
        // Read directly rather than through openTotalsRow, so a missing table causes no message
        // here. All these exits come before the page count is touched, and a skipped block takes
        // up no lines.
        row = readSchoolRow(c, QStringLiteral("Satz84"));
        // Counted by its "divers" value: a totals row without it prints nothing either.
        if (!row.hasRow() || row.rs->value(QStringLiteral("K84DIV")).isNull())
            return;
    }
    // The test looks at the count before the six lines are added: 66 still fits and becomes 72,
    // while 67 starts a new page with a count of 6.
    if (c.window.PageLineCount < 67) {
        c.window.PageLineCount += 6;
    } else {
        d.NewPage();
        c.window.PageLineCount = 6;
    }
    paragraphs(d, 2);
    headingStyle(d);
    addHeading(d, QStringLiteral("^2000|^3500|^3500;"),
               {u"|Schüler insgesamt mit dem Geschlecht |Schüler insgesamt mit dem Geschlecht ;",
                u"|'divers'|'ohne Angabe (im Geburtenregister)';"});
    bodyStyle(d);
    const QString format = QStringLiteral(">2000|>3500|>3500;");
    // Has to return before the filled table below, because no recordset was opened for a blank
    // form.
    if (blank) {
        d.FontSize(8);
        d.FontBold(true);
        d.AddTable(TableOf(format, {{QStringLiteral("Summe:"), QString(), QString()}}));
        return;
    }
    // Sets the imported numbers above the entered ones, so that differences show up column by
    // column.
    d.AddTable(TableOf(format, {{QStringLiteral("Anzahl laut Datenimport"), row.text("K84DIV_SIM"),
                                 row.text("K84OAGR_SIM")},
                                {QStringLiteral("Eingabefelder"), row.text("K84DIV"), row.text("K84OAGR")}}));
}

// Lists the school's addresses with two numbers side by side: the pupils added up from the classes
// in Satz81 and the control number from Satz88. Reading finishes before the page is touched,
// except for the walk over the addresses, which runs after the headings. A recordset that breaks
// off while being walked ends the block with its error status; an address query that cannot be
// opened just leaves the block out.
platform::Status PrintAddressFeatureCounts(PrintContext& c)
{
    Document& d = c.doc;
    const bool blank = c.app.print.PrintBlankForm;
    // Bound twice below, because Satz88 and Satz02 are both restricted to the school.
    const QString school = c.app.school.CurrentSchoolNumber;
    std::unique_ptr<platform::db::Recordset> rs;
    // The pupils per address over the classes, structure "Z01" left out.
    QHash<QString, qint64> pupilsByAddress;
    if (!blank) {
        if (!c.app.db.SurveyDb)
            return {};
        // An address of kind 5, 6 or 7 whose recorded change lies ahead is left out.
        auto opened = c.app.db.SurveyDb->openRecordset(
            QStringLiteral("SELECT Satz88.zSNR, K88ADKZ, K88S FROM Satz88 RIGHT JOIN Satz02 ON Satz88.K88ADKZ = "
                           "Satz02.B02MERKMAL WHERE (((Satz88.zSNR) = ?) AND ((Satz02.zSNR)= ?) AND (Not (B02VOR = 1 "
                           "And B02DAT < B02VORDAT And (B02ART = '5' Or B02ART = '6' Or B02ART = '7')))) "
                           "ORDER BY K88ADKZ"),
            {school, school});
        // Leaves before any lines are claimed, so the blocks that follow find the page count
        // unchanged.
        if (!opened.ok()) {
            if (IsMissingTable(opened.error()))
                ShowMissingTable(c);
            return {};
        }
        rs = std::move(opened).value();
        auto classes = OpenSchoolRows(
            c, QStringLiteral("SELECT K81ADKZ, K81S FROM Satz81 WHERE zSNR = ? And (K81SGL <> 'Z01' Or K81SGL Is Null)"));
        if (classes.ok())
            if (platform::Status walked = platform::db::ForEachRow(*classes.value(), [&](platform::db::Recordset& r) {
                // The key is trimmed and put in upper case, here and in the lookup below, so
                // spellings such as "a1 " and "A1" meet: classes with 12 and 15 pupils add up to
                // 27 under "A1". Both places must normalise alike, or an address would show 0.
                // Classes without an address are not counted.
                const QVariant address = r.value(0);
                if (!address.isNull())
                    pupilsByAddress[address.toString().trimmed().toUpper()] += WholeNumberOf(r.value(1));
            }); !walked.ok())
                return walked;
    }
    // A count of 62 still fits and becomes 72; from 63 on the block starts a new page. The ten
    // lines are an estimate that is corrected once the number of addresses is known.
    if (c.window.PageLineCount < 63) {
        c.window.PageLineCount += 10;
    } else {
        d.NewPage();
        c.window.PageLineCount = 10;
    }
    paragraphs(d, 3);
    headingStyle(d);
    addHeading(d, QStringLiteral("^4500;"), {u"Schülersummen je Adresse;"});
    addHeading(d, QStringLiteral("^1500|^1500|^1500;"),
               {u"|Schülersumme|Schülersumme;", u"Adressmerkmal|aus|Kontrollzahlen;", u"|KLD|;"});
    bodyStyle(d);
    const QString format = QStringLiteral(">1500|>1500|>1500;");
    if (blank) {
        d.FontSize(8);
        d.FontBold(true);
        d.AddTable(TableOf(format, EmptyRows(3, 3)));
        return {};
    }
    // The query ran but found no address. The headings are already on the page, so the ten claimed
    // lines stay counted.
    if (rs->eof()) {
        ShowPrintMessage(c, QStringLiteral("Keine Schülersummen je Adresse vorhanden!"));
        return {};
    }
    QList<QStringList> rows;
    // Columns go by their position in the SELECT: 1 is the address and 2 the control number. The
    // address is printed as stored, only the lookup uses the normalised form, and an address no
    // class refers to gets the sum 0.
    if (platform::Status walked = platform::db::ForEachRow(*rs, [&] {
        const QVariant address = rs->value(1);
        const qint64 pupils = pupilsByAddress.value(TextCell(address).trimmed().toUpper(), 0);
        rows.append({TextCell(address), QString::number(pupils), CountCell(rs->value(2))});
    }); !walked.ok())
        return walked;
    d.AddTable(TableOf(format, rows));
    // The ten lines reserved counted three body rows.
    const int n = static_cast<int>(rows.size());
    // Five addresses add 2 lines to the estimate, a single one takes 2 back.
    c.window.PageLineCount += n - 3;
    // A table longer than estimated can run past the end of the page. The count then drops by one
    // page length, so that it refers to the page the table ends on and the next block decides
    // correctly. With up to three rows the estimate already covered the table.
    if (n >= 4 && c.window.PageLineCount > kPageLines)
        c.window.PageLineCount -= kPageLines;
    return {};
}

// --- Sums blocks ----------------------------------------------------------------------

void PrintClassSums(PrintContext& c, const ClassTotals& totals)
{
    Document& d = c.doc;
    SchoolRow row;
    if (!openTotalsRow(c, QStringLiteral("Satz84"), row))
        return;
    const SumsVariant& v = sumsVariantOf(c.app.school.SchoolForm.trimmed());
    // Claimed after openTotalsRow, so a block that ends there neither starts a page nor uses up
    // lines.
    reserveLines(c, v.lines, kSumsLimit);
    paragraphs(d, 3);
    headingStyle(d);
    if (v.sixColumns)
        addHeading(d, str(v.headingFormat),
                   {v.firstRow, u"||-innen|-innen|-innen mit|-innen mit;", u"||insgesamt||intensivpä-|Förderschwer-;",
                    u"||||dagogischer|punkt;", u"||||Förderung bei|;", u"||||Schwerst-|;", u"||||behinderung|;"});
    else
        addHeading(d, str(v.headingFormat),
                   {v.firstRow, u"||zahlen|zahlen|-innen mit;", u"||insgesamt||intensivpä-;", u"||||dagogischer;",
                    u"||||Förderung bei;", u"||||Schwerst-;", u"||||behinderung;"});
    bodyStyle(d);
    if (c.app.print.PrintBlankForm) {
        d.FontSize(8);
        d.AddTable(TableOf(str(v.bodyFormat), blankSumsRows()));
        return;
    }
    if (!row.hasRow()) {
        ShowPrintMessage(c, kNoSums);
        return;
    }
    // The same flag that chose the heading goes on to the rows, which keeps the number of cells
    // equal to the number of columns.
    d.AddTable(TableOf(str(v.bodyFormat), generalSumsRows(totals, row, v.sixColumns)));
}

// Prints two parts: the general sums with the columns for part-time and full-time vocational
// school, then the A12/A13 table. Without a totals row a filled form stops after the first
// heading, and the second part is left out too.
void PrintClassSumsVocational(PrintContext& c, const ClassTotals& totals)
{
    Document& d = c.doc;
    SchoolRow row;
    if (!openTotalsRow(c, QStringLiteral("Satz84"), row))
        return;
    reserveLines(c, 10, kSumsLimit);
    headingStyle(d);
    d.Paragraph(QString());
    addHeading(d, QStringLiteral("<850|^350|^900|^900|^1200|^1800|^1800;"),
               {u"||Schüler-|Ausl.-|Schüler/|Teilzeitberufsschule|Vollzeitberufsschule;",
                u"||zahlen|zahlen|-innen mit|SGL = A01 - A04,|SGL = A12;", u"||insg.||intensivpä-|A13|;",
                u"||||dagogischer||;", u"||||Förderung||;", u"||||bei||;", u"||||Schwerst-||;",
                u"||||behinderung||;"});
    addHeading(d, QStringLiteral("<850|^350|>900|>900|^1200|^1800|^1800;"),
               {u"|||||Ausl.-|Ausl.-;", u"|||||zahlen|zahlen;"});
    bodyStyle(d);
    const QString format = QStringLiteral("<850|^350|>900|>900|>1200|>1800|>1800;");
    QList<QStringList> rows;
    if (c.app.print.PrintBlankForm) {
        d.FontSize(8);
        rows = blankSumsRows();
    } else {
        // For the entries used here the female count sits one index after the total: 0 and 1, 4
        // and 5, 6 and 7, 14 and 15, 26 and 27. The order follows the headings and the control
        // fields below.
        rows.append(sumsRow(QStringLiteral("Summen"), QStringLiteral("z"), totals, {0, 4, 6, 14, 26}));
        rows.append(sumsRow(QStringLiteral("aus KLD"), QStringLiteral("w"), totals, {1, 5, 7, 15, 27}));
        // The rows built so far are dropped here, because the table is not added until all four
        // are complete.
        if (!row.hasRow()) {
            ShowPrintMessage(c, kNoSums);
            return;
        }
        rows.append(controlRow(QStringLiteral("Kontroll-"), QStringLiteral("z"), row,
                               {"K84S", "K84AL", "K84BEH", "K84X98", "K84X101"}));
        rows.append(controlRow(QStringLiteral("zahlen"), QStringLiteral("w"), row,
                               {"K84SW", "K84ALW", "K84BEHW", "K84X98W", "K84X101W"}));
    }
    d.AddTable(TableOf(format, rows));
    // The higher limit lets the second part stay below the first more often. From a count of 38
    // the first part leads to 48 and this one to 59, which stays; from 40 they lead to 50 and 61,
    // which starts a new page for the second part.
    reserveLines(c, 11, kVocationalSecondLimit);
    d.Paragraph(QString());
    PrintClassSumsA12A13(c, totals);
}

// Claims no lines of its own: the caller has to do that first, as PrintClassSumsVocational does
// with 11. It sets font size and table styles itself instead of relying on those of the block
// before.
void PrintClassSumsA12A13(PrintContext& c, const ClassTotals& totals)
{
    Document& d = c.doc;
    // Read for the blank form too; a failure only leaves the control numbers out.
    const SchoolRow row = readSchoolRow(c, QStringLiteral("Satz84"));
    d.FontSize(8);
    d.TableStyle(9);
    d.FontBold(true);
    // The widths repeat those of the five number columns below: 3000 covers two columns of 1500
    // and 4500 the other three. Changing a column width means changing this format as well.
    const QString spans = QStringLiteral("^850|^350|^3000|^4500;");
    addHeading(d, spans, {u"||Berufsschule SGL = A12|Berufsschule SGL = A13;"});
    addHeading(d, QStringLiteral("^850|^350|^1500|^1500|^1500|^1500|^1500;"),
               {u"||||||;", u"|||weitere zu||zu erwartende|weitere zu;",
                u"||tatsächliche|erwartende|tatsächliche|Schülerzahl|erwartende;",
                u"||Schülerzahl|Schülerzahl|Schülerzahl|von Maßnah-|Schülerzahl;", u"|||||menträgern|;"});
    d.TableStyle(7);
    d.FontBold(false);
    const QString format = QStringLiteral("^850|^350|>1500|>1500|>1500|>1500|>1500;");
    if (c.app.print.PrintBlankForm) {
        d.AddTable(TableOf(format, blankSumsRows()));
        return;
    }
    // The class sums have one number per group, not one per column, so they use the wide format:
    // entries 32 and 33 stand under A12, 34 and 35 under A13. The control numbers follow in a
    // table of their own with all five columns.
    d.AddTable(TableOf(spans, {plainSumsRow(QStringLiteral("Summen"), QStringLiteral("z"), totals, {32, 34}),
                               plainSumsRow(QStringLiteral("aus KLD"), QStringLiteral("w"), totals, {33, 35})}));
    // Ends without a message, and the class sums above stay printed.
    if (!row.hasRow())
        return;
    d.AddTable(TableOf(
        format, {controlRow(QStringLiteral("Kontroll-"), QStringLiteral("z"), row,
                            {"K84X105", "K84X107", "K84X108", "K84X109", "K84X110"}),
                 controlRow(QStringLiteral("Zahlen"), QStringLiteral("w"), row,
                            {"K84X105W", "K84X107W", "K84X108W", "K84X109W", "K84X110W"})}));
}

// School form "S" gets five columns and 17 lines, the other forms a sixth column for the support
// focus and 18 lines. The same test picks the headings, the body format and the rows, so these
// have to change together.
void HauptKLDGSumDruck(PrintContext& c, const ClassTotals& totals)
{
    Document& d = c.doc;
    SchoolRow row;
    if (!openTotalsRow(c, QStringLiteral("Satz84"), row))
        return;
    const bool special = c.app.school.SchoolForm.trimmed() == u"S";
    // Chosen before the headings, because the branch for "S" already prints with it before
    // bodyStyle.
    const QString body = special ? QStringLiteral("^900|>350|>1100|>1100|>1300;")
                                 : QStringLiteral("^900|>350|>1250|>1250|>1300|>1300;");
    reserveLines(c, special ? 17 : 18, kSumsLimit);
    paragraphs(d, 3);
    headingStyle(d);
    if (special) {
        addHeading(d, QStringLiteral("^900|^350|^1100|^1100|^1300;"),
                   {u"||Schüler-/|Ausländer-/|Schüler/;", u"||innen/|innen|-innen mit;", u"||insgesamt||intensivpä-;",
                    u"||||dagogischer;", u"||||Förderung bei;", u"||||Schwerst-;", u"||||behinderung;"});
        d.AddTable(TableOf(body, EmptyRows(2, 5)));
    } else {
        addHeading(d, QStringLiteral("^900|^350|^1250|^1250|^1300|^1300;"),
                   {u"||Schüler/|Ausländer/|Schüler/|Schüler/-innen;", u"||-innen|-innen|-innen mit|mit Förder-;",
                    u"||insgesamt||intensivpä-|schwerpunkt;", u"||||dagogischer|;", u"||||Förderung bei|;",
                    u"||||Schwerst-|;", u"||||behinderung|;"});
    }
    bodyStyle(d);
    if (c.app.print.PrintBlankForm) {
        d.FontSize(8);
        d.FontBold(true);
        // Has its own rows instead of blankSumsRows: the markers are in capitals and the labels
        // carry trailing blanks.
        d.AddTable(TableOf(body, {{QStringLiteral("Summen     "), QStringLiteral("Z"), QString()},
                                  {QStringLiteral("aus KLD     "), QStringLiteral("W"), QString()}}));
        d.Paragraph(QString());
        return;
    }
    if (!row.hasRow()) {
        ShowPrintMessage(c, kNoSums);
        return;
    }
    d.AddTable(TableOf(body, generalSumsRows(totals, row, !special)));
    paragraphs(d, 2);
}

// Takes no class totals: all six numbers come straight from the school's Satz89 row, three kinds
// of schooling with the total and the share with intensive support.
void HauptKLDSSumDruck(PrintContext& c)
{
    Document& d = c.doc;
    SchoolRow row;
    if (!openTotalsRow(c, QStringLiteral("Satz89"), row))
        return;
    reserveLines(c, 18, kSumsLimit);
    paragraphs(d, 3);
    headingStyle(d);
    addHeading(d, QStringLiteral("^2500|^3500;"),
               {u"|Klinikschule;", u"|Durchschnittliche Schülerzahl;", u"Bildungsbereich|zur Ermittlung des;",
                u"|Lehrerstellenbedarfs;", u"|gem. QORB 11-11 Nr. 4;", u"|;", u"|;"});
    // The widths 1500 and 2000 together make the 3500 of the heading above, so its text spans both
    // number columns.
    addHeading(d, QStringLiteral("^2500|^1500|^2000;"),
               {u"|Insgesamt|mit intensivpädagogischer;", u"||Förderung bei;", u"||Schwerstbehinderung;"});
    bodyStyle(d);
    const QString format = QStringLiteral("^2500|>1500|>2000;");
    if (c.app.print.PrintBlankForm) {
        d.FontSize(8);
        d.FontBold(true);
        d.AddTable(TableOf(format, {{QStringLiteral("Allgemeinbildend"), QString(), QString()},
                                    {QStringLiteral("Berufsbildend(Teilzeit)"), QString(), QString()},
                                    {QStringLiteral("Berufsbildend(Vollzeit)"), QString(), QString()}}));
        d.Paragraph(QString());
        return;
    }
    if (!row.hasRow()) {
        ShowPrintMessage(c, kNoSums);
        return;
    }
    d.AddTable(TableOf(format, {{QStringLiteral("Allgemeinbildend"), row.count("K89AS"), row.count("K89ASSBH")},
                                {QStringLiteral("Berufsbildend (Teilzeit)"), row.count("K89BTS"),
                                 row.count("K89BTSSBH")},
                                {QStringLiteral("Berufsbildend (Vollzeit)"), row.count("K89BVS"),
                                 row.count("K89BVSSBH")}}));
    d.Paragraph(QString());
}

// The layout depends on c.window.B01Schulart, not on the school form the other sums blocks look
// at; "S" leaves out the support focus column.
void PrintClassSumsWaldorf(PrintContext& c, const ClassTotals& totals)
{
    Document& d = c.doc;
    SchoolRow row;
    if (!openTotalsRow(c, QStringLiteral("Satz84"), row))
        return;
    const bool fiveColumns = c.window.B01Schulart.trimmed() == u"S";
    headingStyle(d);
    const int lines = WaldorfSumsLines(c.window.B01Schulart);
    c.window.PageLineCount += lines;
    // Does the work of reserveLines by hand for two reasons: the heading style is set again on the
    // new page, and the count restarts at 11 even when 19 lines were claimed for the test.
    if (c.window.PageLineCount > kSumsLimit) {
        d.NewPage();
        c.window.PageLineCount = 11;
        headingStyle(d);
    }
    paragraphs(d, 3);
    QString body;
    if (fiveColumns) {
        addHeading(d, QStringLiteral("^1000|^350|^1050|^900|^1200;"),
                   {u"||Schüler-|Ausl.-|Schüler/;", u"||zahlen|zahlen|-innen mit;", u"||insgesamt||intensivpä-;",
                    u"||||dagogischer;", u"||||Förderung bei;", u"||||Schwerst-;", u"||||behinderung;"});
        body = QStringLiteral("^1000|>350|>1050|>900|>1200;");
    } else {
        addHeading(d, QStringLiteral("^1000|^350|^1050|^900|^1200|^1050;"),
                   {u"||Schüler-|Ausl.-|Schüler/|Schüler/;", u"||zahlen|zahlen|-innen mit|-innen mit;",
                    u"||insgesamt||intensivpä-|Förder-;", u"||||dagogischer|schwer-;",
                    u"||||Förderung bei|punkt|unterricht;", u"||||Schwerst-||;", u"||||behinderung||;"});
        body = QStringLiteral("^1000|>350|>1050|>900|>1200|>1050;");
    }
    bodyStyle(d);
    if (c.app.print.PrintBlankForm) {
        d.FontSize(8);
        d.AddTable(TableOf(body, blankSumsRows()));
        return;
    }
    if (!row.hasRow()) {
        ShowPrintMessage(c, kNoSums);
        return;
    }
    d.AddTable(TableOf(body, generalSumsRows(totals, row, !fiveColumns)));
}

// Compares the sums of students in total, with a full course load, with a partial one, and of
// foreigners with the control numbers. The last column, students on leave, has a control number
// but no class sum, so the two sums rows are one cell shorter than the control rows.
void PrintClassSumsAdultEducation(PrintContext& c, const ClassTotals& totals)
{
    Document& d = c.doc;
    SchoolRow row;
    if (!openTotalsRow(c, QStringLiteral("Satz84"), row))
        return;
    headingStyle(d);
    c.window.PageLineCount += 10;
    if (c.window.PageLineCount > kSumsLimit) {
        d.NewPage();
        c.window.PageLineCount = 10;
        headingStyle(d);
    }
    paragraphs(d, 3);
    // The 4800 spans the four count columns of 1200 in the format below.
    addHeading(d, QStringLiteral("<1500|>350|<4800|>1500;"), {u"||Studierende|;"});
    const QString format = QStringLiteral("<1500|>350|>1200|>1200|>1200|>1200|1500;");
    addHeading(d, format,
               {u"||Insgesamt|Vollbeleger|Teilbeleger|Ausländer|nachrichtl.: ;", u"|||||| Stud., die während des lfd.;",
                u"||||||Semesters beurlaubt sind;"});
    bodyStyle(d);
    QList<QStringList> rows;
    if (c.app.print.PrintBlankForm) {
        d.FontSize(12);
        rows = {{QStringLiteral("z"), QString()}, {QStringLiteral("w"), QString()}};
    } else {
        // The entries follow the headings, not the index order: 0 for the total, 8 for full load,
        // 10 for partial load and 4 for foreigners, with the female counts again one index higher.
        rows.append(sumsRow(QStringLiteral("Summen aus KLD"), QStringLiteral("z"), totals, {0, 8, 10, 4}));
        rows.append(sumsRow(QString(), QStringLiteral("w"), totals, {1, 9, 11, 5}));
        // Without control numbers the sums are not printed either; the heading is followed by the
        // message alone.
        if (!row.hasRow()) {
            ShowPrintMessage(c, kNoSums);
            return;
        }
        rows.append(controlRow(QStringLiteral("Kontrollzahlen"), QStringLiteral("z"), row,
                               {"K84S", "K84X95", "K84X96", "K84AL", "K84X99"}));
        rows.append(
            controlRow(QString(), QStringLiteral("w"), row, {"K84SW", "K84X95W", "K84X96W", "K84ALW", "K84X99W"}));
    }
    d.AddTable(TableOf(format, rows));
}

}  // namespace print

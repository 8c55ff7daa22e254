/*
 * Prints the filled class-data form of a general school from the rows of Satz81 and the detail
 * tables keyed to them. PrintClassDataGeneral opens the class rows and, unless only class rows are
 * wanted, reads the detail rows of the whole school into ClassChildren, so that each class later
 * takes its lists by key. The steps share the print window of the context: PageLineCount decides
 * on page breaks and ClassPrintSection tells a new page which heading to repeat, so both must be
 * set before the table they belong to. Either extent ends in printClosing. A failed read of class
 * or detail rows ends the printout with its status.
 */
#include "print/ClassDataGeneral.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/report/Document.h"
#include "print/ClassDataBlocks.h"
#include "print/MigrationPrintout.h"
#include "print/PrintoutBlocks.h"
#include "print/TeachingPrintouts.h"
#include "platform/base/Text.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace print {

// The rows are appended as the statement delivers them, so `order` alone fixes the print order
// within a class. The statement already ends in a blank, so the clause needs none in front, unlike
// the one OpenClassRows takes.
platform::Status ReadClassOrigins(errors::PrintContext& c, const QString& order, ClassChildren& into)
{
    return ForEachClassRow(c,
                    u"SELECT K82KLAKX, K82SNR, K82SF, K82KART, K82GSEM, K82S, K82AL, K82SW, K82ALW "
                    u"FROM Satz82 WHERE zSNR = ? " + order,
                    [&into](const platform::db::Recordset& r, const QString& key) {
                        // OriginEntry is filled by position: columns 1 to 4 are its first four
                        // texts, 5 and 6 the counts of all pupils, 7 and 8 those of the female
                        // ones. A change to the SELECT list or to the order of the struct's fields
                        // must be made in both places.
                        into.origins[key].append({TextCell(r.value(1)), TextCell(r.value(2)), TextCell(r.value(3)),
                                                  TextCell(r.value(4)), CountCell(r.value(5)), CountCell(r.value(6)),
                                                  CountCell(r.value(7)), CountCell(r.value(8))});
                    });
}

platform::Status ReadClassNationalities(errors::PrintContext& c, ClassChildren& into)
{
    return ForEachClassRow(c,
                    QStringLiteral("SELECT K83KLAKX, K83NAT, K83AL, K83ALW FROM Satz83 WHERE zSNR = ? "
                                   "ORDER BY K83KLAKX, K83NAT"),
                    [&into](const platform::db::Recordset& r, const QString& key) {
                        into.nationalities[key].append(
                            {TextCell(r.value(1)), CountCell(r.value(2)), CountCell(r.value(3))});
                    });
}

platform::Status ReadClassCare(errors::PrintContext& c, ClassChildren& into)
{
    return ForEachClassRow(c,
                    QStringLiteral("SELECT K87KLAKX, K87OF, K87BS FROM Satz87 WHERE zSNR = ? "
                                   "ORDER BY K87KLAKX, K87OF, K87BS"),
                    [&into](const platform::db::Recordset& r, const QString& key) {
                        into.care[key].append({TextCell(r.value(1)), CountCell(r.value(2))});
                    });
}

// Unlike origins and care, these rows are kept as plain cell lists, so the column order of the
// SELECT is the column order of the printed table: year, nationality, pupils, female pupils.
platform::Status ReadClassAges(errors::PrintContext& c, ClassChildren& into)
{
    return ForEachClassRow(c,
                    QStringLiteral("SELECT X95KLAKX, X95JAHR, X95NAT, X95S, X95SW FROM Satz95 WHERE zSNR = ? "
                                   "ORDER BY X95KLAKX, X95JAHR"),
                    [&into](const platform::db::Recordset& r, const QString& key) {
                        into.ages[key].append({TextCell(r.value(1)), TextCell(r.value(2)), CountCell(r.value(3)),
                                               CountCell(r.value(4))});
                    });
}

// Rows are keyed by X91KLAKX, which is matched against EntryAgeKeyOf and not against ClassKeyOf
// like the other lists. The cells are kept in the column order PrintEntryAgeTable prints.
platform::Status ReadClassEntryAges(errors::PrintContext& c, ClassChildren& into)
{
    return ForEachClassRow(c,
                    QStringLiteral("SELECT X91KLAKX, X91MONAT, X91JAHR, X91NAT, X91S, X91SW FROM Satz91 "
                                   "WHERE zSNR = ? ORDER BY X91KLAKX, X91JAHR"),
                    [&into](const platform::db::Recordset& r, const QString& key) {
                        into.entryAges[key].append({TextCell(r.value(1)), TextCell(r.value(2)),
                                                    TextCell(r.value(3)), CountCell(r.value(4)),
                                                    CountCell(r.value(5))});
                    });
}

namespace {

using errors::PrintContext;
using platform::db::Recordset;
using platform::report::Document;

// The first of two heading rows, 16 cells closed by a semicolon. Each use puts a format in front
// and appends the second row, which must have 16 cells as well.
const QString kFirstHeadingRow =
    QStringLiteral("Adr|Jg|P|TKM|Schul|Kl.-|Org.-|Jg|FSP1|FSP2|Intensivpäd.|Ref.-|Lehrer-||Schüler|Ausl.-;");
// The 16 column widths for the printout without details. The same format serves the heading and
// the class rows, which keeps their columns aligned.
const QString kClassRowsOnlyFormat =
    QStringLiteral("<430|<550|<450|<550|<650|<650|<650|<650|<650|<650|<1150|<650|>850|<300|>800|>700;");

// The detail rows of the classes into `k`; the failure of a walk ends the reading.
platform::Status readChildren(PrintContext& c, bool entryAges, ClassChildren& k)
{
    if (platform::Status s =
            ReadClassOrigins(c, QStringLiteral("ORDER BY K82KLAKX, k82snr, K82SF, K82Kart, K82GSEM"), k);
        !s.ok())
        return s;
    if (platform::Status s = ReadClassNationalities(c, k); !s.ok())
        return s;
    if (platform::Status s = ReadClassCare(c, k); !s.ok())
        return s;
    // With the option off the list stays empty, the lookup by key then yields no rows, and the
    // class prints no such table. No further test of the option is needed while printing.
    if (c.app.options.ResidenceSheetOption)
        if (platform::Status s = ForEachClassRow(c,
                        QStringLiteral("SELECT X94KLAKX, X94PLZ, X94WO, X94S FROM Satz94 WHERE zSNR = ? "
                                       "ORDER BY X94KLAKX, X94WO"),
                        [&k](const Recordset& r, const QString& key) {
                            k.residences[key].append(
                                {TextCell(r.value(1)), TextCell(r.value(2)), TextCell(r.value(3))});
                        }); !s.ok())
            return s;
    if (c.app.options.AgeStructureOption)
        if (platform::Status s = ReadClassAges(c, k); !s.ok())
            return s;
    if (entryAges)
        if (platform::Status s = ReadClassEntryAges(c, k); !s.ok())
            return s;
    return {};
}

// The two rows of a class: all pupils ("z") and the female ones ("w").
QList<QStringList> classRows(const Recordset& r, const QString& teacher)
{
    // Both helpers read by column name from the current row, so classRows must be called before
    // the recordset moves on.
    const auto text = [&r](const char* field) { return TextCell(r.value(QString::fromLatin1(field))); };
    const auto count = [&r](const char* field) { return CountCell(r.value(QString::fromLatin1(field))); };
    QStringList z{text("K81ADKZ"), text("K81JG"), text("K81P"), text("K81TK"), text("K81SGL"), text("K81KART"),
                  text("K81OF"), text("K81JGT"), text("K81FSP"), text("K81FSP2"),
                  YesNoCell(r.value(QStringLiteral("K81SBH"))), text("K81RPG"), teacher, QStringLiteral("z"),
                  count("K81S"), count("K81AL")};
    // Thirteen blank cells stand for the columns up to the teacher, which only the first row
    // fills; with the marker and two counts the row again has 13 + 3 = 16 cells.
    QStringList w;
    for (int i = 0; i < 13; ++i)
        w.append(QString());
    w << QStringLiteral("w") << count("K81SW") << count("K81ALW");
    return {z, w};
}

using platform::text::IsOneOf;

// Closes both extents: the sums unless the survey code is "V08", then the closing counts, then the
// signature block if it is still due. "G", "S" and "V" have a sums block of their own; the
// remaining forms share PrintClassSums.
platform::Status printClosing(PrintContext& c, const ClassDataRun& run, const QString& form)
{
    Document& d = c.doc;
    errors::PrintWindowState& w = c.window;
    const core::SchoolContext& school = c.app.school;
    w.FormTableEnded = true;
    if (c.app.print.PrintSurveyCode != u"V08") {
        if (IsOneOf(form, {u"G", u"S", u"V"})) {
            HauptKLDGSumDruck(c, run.totals);
            d.PageHeader(ClassDataPageHeader(c));
            // The hospital-school sheet: a special-needs school with a hospital
            // focus among its further school forms, or of school-form number 83.
            if (school.IsSpecialNeedsSchool && (HospitalFocusRows(c) >= 1 || school.SchoolFormNumber == u"83"))
                HauptKLDSSumDruck(c);
        } else {
            PrintClassSums(c, run.totals);
            d.PageHeader(ClassDataPageHeader(c));
        }
    }
    // Three outcomes: an error is passed on, false means the migration page has taken the place of
    // the signature and the form is complete, true lets the signature block follow.
    auto signature = PrintClassClosingCounts(c, true);
    if (!signature.ok() || !signature.value())
        return signature.ok() ? platform::Status{} : platform::Status{signature.error()};
    // Leaves room between the count blocks and the signature block by moving the cursor down from
    // where it stands.
    d.CursorY(d.CursorY() + 1500);
    PrintSignatureBlock(c, SignatureLayout::A, 2);
    return {};
}

}  // namespace

// Removes blanks at the end only; a leading blank stays part of the key. "05a00 " and "05A00" both
// give "05A00". Stored keys and keys built from a class row must both pass through here, or the
// hash lookups miss.
QString ClassRowKey(const QString& key)
{
    qsizetype end = key.size();
    while (end > 0 && key.at(end - 1) == u' ')
        --end;
    return key.left(end).toUpper();
}

// The title is as wide as the five columns below it: 650 + 650 + 750 + 900 + 900 = 3850. A changed
// column width has to be carried into the title and into both column formats.
void PrintEntryAgeTable(PrintContext& c, const QList<QStringList>& entryAges)
{
    Document& d = c.doc;
    errors::PrintWindowState& w = c.window;
    w.ClassPrintSection = 0;
    d.TableStyle(7);
    d.FontBold(true);
    d.Paragraph(QString());
    d.AddTable(QStringLiteral("^3850;Einschulungsalter der Schüler/-innen"));
    d.AddTable(QStringLiteral(">650|>650|>750|>900|>900;Geb.|Geb.|Staats-|Schüler-|Schüler-;"
                              "monat|Jahr|ang.|insg|weibl.;"));
    d.FontBold(false);
    d.TableStyle(7);
    // Set only once the heading is out, so that section 6 covers the body rows alone.
    w.ClassPrintSection = 6;
    d.AddTable(TableOf(QStringLiteral(">650|>650|>750|>900|>900;"), entryAges));
}

// The line count is advanced for the whole table before anything of it is drawn. With a limit of
// 67, a count of 66 gets a blank line and becomes 67, while a count of 67 starts a new page.
void PrintTitledTable(PrintContext& c, const TitledTable& t, int limit)
{
    Document& d = c.doc;
    errors::PrintWindowState& w = c.window;
    w.ClassPrintSection = 0;
    if (w.PageLineCount < limit) {
        w.PageLineCount += 1;
        d.Paragraph(QString());
    } else {
        d.NewPage();
    }
    w.PageLineCount += t.count;
    // Taken before the tables are added, because a page started while they print may set
    // PageLineCount anew. A count that ends 5 lines above kPageLines gives 5 here, added again
    // after the body; a table that fits gives 0.
    const int overflow = std::max(w.PageLineCount - kPageLines, 0);
    d.TableStyle(t.headingStyle);
    d.FontBold(true);
    w.ClassPrintSection = t.headingSection;
    d.AddTable(t.title);
    d.AddTable(t.heading);
    d.FontBold(false);
    d.TableStyle(7);
    w.ClassPrintSection = t.section;
    d.AddTable(TableOf(t.bodyFormat, t.body));
    w.PageLineCount += overflow;
}

// A missing directory database and a failed count both give 0 instead of an error, so the caller's
// choice then rests on the school-form number alone.
qint64 HospitalFocusRows(PrintContext& c)
{
    if (!c.app.db.SchoolDirectoryDb)
        return 0;
    auto counted = c.app.db.SchoolDirectoryDb->countRows(
        QStringLiteral("SELECT * FROM WeitereSF WHERE SNR = ? And FSP = 'KR'"), {c.app.school.CurrentSchoolNumber});
    return counted.ok() ? counted.value() : 0;
}

// Sorting by the length of K81P before its text puts shorter names first: "2" comes before "10",
// which a plain text sort would reverse. Both clauses start with a blank because OpenClassRows
// appends them directly to the question mark.
QString ClassRowsOrder(const core::PrintRequest& request)
{
    return request.ClassPrintSortOrder == 1 ? QStringLiteral(" ORDER BY K81LEHK;")
                                            : QStringLiteral(" ORDER BY K81SORT, K81JG, len(K81P), K81P, K81TK;");
}

// An ok status does not promise a recordset: callers must also test `rows` before they use it.
platform::Status OpenClassRows(PrintContext& c, const QString& order, std::unique_ptr<Recordset>& rows)
{
    return OpenSchoolRowsOrTell(c, u"SELECT * FROM Satz81 WHERE zSNR = ?" + order, rows);
}

// The order is fixed by the page: the counts print first and move PageLineCount, which the choices
// after them read. An error in either block ends the closing before a signature is printed.
platform::Result<bool> PrintClassClosingCounts(PrintContext& c, bool authorityMayEnd)
{
    PrintImportCounts(c);
    if (platform::Status s = PrintAddressFeatureCounts(c); !s.ok())
        return s.error();
    // Both conditions must hold; a caller that passes false gets the signature even in a printout
    // for the school authority.
    if (authorityMayEnd && c.app.print.PrintForSchoolAuthority) {
        if (platform::Status s = PrintAuthorityMigration(c); !s.ok())
            return s.error();
        return false;
    }
    // A count of 60 still leaves the signature on this page, 61 moves it to the next.
    if (c.window.PageLineCount > 60)
        c.doc.NewPage();
    return true;
}

// The migration printout shares the document and window of the class form, so this first makes
// room: at 47 lines three blank ones follow and the count becomes 50, from 48 on a new page is
// started.
platform::Status PrintAuthorityMigration(PrintContext& c)
{
    Document& d = c.doc;
    errors::PrintWindowState& w = c.window;
    if (w.PageLineCount < 48) {
        for (int i = 0; i < 3; ++i)
            d.Paragraph(QString());
        w.PageLineCount += 3;
    } else {
        d.NewPage();
    }
    // This flag and the form code are shared state and have to be set before PrintMigration runs.
    // The flag undoes what printClosing set for the class form.
    w.FormTableEnded = false;
    c.app.print.PrintFormCode = 412;
    return PrintMigration(c);
}

// Builds the key under which origins, care, nationalities, residences and ages are looked up.
// Grade "05", parallel "a" and part "0" give "05a00"; part "1" gives "05a1". The number is only
// tested, never written, so "01" stays "01". Callers still pass the result through ClassRowKey.
QString ClassKeyOf(const QVariant& grade, const QVariant& parallel, const QVariant& partClass)
{
    const QString part = TextCell(partClass).trimmed();
    bool number = false;
    const double value = part.toDouble(&number);
    const QString partKey = !number || value == 0 ? QStringLiteral("00") : part;
    return TextCell(grade).trimmed() + TextCell(parallel).trimmed() + partKey;
}

// Adds no trimming and no "00" of its own, so the key differs from ClassKeyOf for the same class:
// part "0" gives "05a0" here and "05a00" there. The two must not be swapped in a lookup.
QString EntryAgeKeyOf(const QVariant& grade, const QVariant& parallel, const QVariant& partClass)
{
    return TextCell(grade) + TextCell(parallel) + TextCell(partClass);
}

// Fills the three groups independently from the top line down, then joins them line by line.
// Nothing in a line relates its origin to the care entry or nationality beside it. Entries beyond
// the 100 lines are left out without a message.
QList<QStringList> ClassDetailLines(const QList<OriginEntry>& origins, const QList<CareEntry>& care,
                                    const QList<NationalityEntry>& nationalities, bool withRecommendation)
{
    // The origin cells (with the marker), the care cells, the nationality cells.
    const int originCells = withRecommendation ? 7 : 6;
    struct Line {
        QStringList origin, care, nationality;
    };
    // All 100 lines exist from the start, so each list can write by index however long the others
    // are. The limits in the three loops keep those indexes within 0 to 99.
    QList<Line> lines(kChildLines);
    int originLines = 0;
    for (const OriginEntry& o : origins) {
        if (originLines + 1 >= kChildLines + 1)
            break;  // its next line would be 101
        QStringList first{o.schoolNumber, o.schoolForm, o.kind};
        QStringList second{QString(), QString(), QString()};
        // The recommendation belongs to the origin as a whole and shows in its first line; the
        // second gets a blank cell, so that the marker and counts stay in their columns.
        if (withRecommendation) {
            first.append(o.recommendation);
            second.append(QString());
        }
        first << QStringLiteral("z") << o.pupils << o.foreign;
        second << QStringLiteral("w") << o.femalePupils << o.femaleForeign;
        lines[originLines++].origin = first;
        lines[originLines++].origin = second;
    }
    int careLines = 0;
    for (const CareEntry& e : care) {
        if (careLines >= kChildLines)
            break;
        lines[careLines++].care = {e.kind, e.participants};
    }
    int nationalityLines = 0;
    for (const NationalityEntry& n : nationalities) {
        if (nationalityLines + 2 > kChildLines)
            break;
        lines[nationalityLines++].nationality = {n.nationality, QStringLiteral("z"), n.foreign};
        lines[nationalityLines++].nationality = {QString(), QStringLiteral("w"), n.femaleForeign};
    }
    // Two origins, three care entries and one nationality use 4, 3 and 2 lines, so 4 rows are
    // returned. With all lists empty the result is empty.
    const int count = std::max({originLines, careLines, nationalityLines});
    QList<QStringList> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        const Line& l = lines[i];
        // A group that has run out is padded with blank cells, because a shorter row would shift
        // the cells after it. Each row has 6 + 2 + 3 = 11 cells, or 12 with the recommendation, as
        // the body formats of PrintClassDataGeneral expect.
        QStringList row = l.origin.isEmpty() ? EmptyRows(1, originCells).first() : l.origin;
        row += l.care.isEmpty() ? QStringList{QString(), QString()} : l.care;
        row += l.nationality.isEmpty() ? QStringList{QString(), QString(), QString()} : l.nationality;
        out.append(row);
    }
    return out;
}

// The format is used twice, for the heading and for the class rows below it, so its 16 columns
// must fit classRows. Forms not listed, "G" among them, get the second layout.
ClassHeading ClassHeadingOf(const QString& schoolForm)
{
    if (IsOneOf(schoolForm.trimmed(), {u"H", u"R", u"S", u"SK", u"V"}))
        return {QStringLiteral("<430|<400|<400|<520|<650|<550|<650|<480|<650|<650|<1150|<650|>850|<350|>800|>700;"),
                kFirstHeadingRow + u"||||glied.|art|form|(TK)|||Förder. SBH|päd-|kurzb.||insg.|zahl;"};
    return {QStringLiteral("<430|<550|<450|<550|<650|<650|<650|<650|<650|<650|^1150|<650|>850|<300|>800|>700;"),
            kFirstHeadingRow + u"||||glied.|art|form|(TK)|||Förd. SBH|päd-|kurzb.||insg.|zahl;"};
}

// The window count runs ahead of the printing: each class adds its heading and rows before the
// page test, and each titled table adds its lines before it is drawn. Steps moved across these
// points change where pages break.
platform::Status PrintClassDataGeneral(PrintContext& c, const ClassDataRun& run)
{
    Document& d = c.doc;
    errors::PrintWindowState& w = c.window;
    const core::PrintRequest& request = c.app.print;
    const QString form = c.app.school.SchoolForm.trimmed();

    std::unique_ptr<Recordset> opened;
    // A missing table leaves `opened` empty with an ok status, so the printout ends here without
    // an error; the user has been told already.
    if (platform::Status s = OpenClassRows(c, ClassRowsOrder(request), opened); !s.ok() || !opened)
        return s;
    Recordset& classes = *opened;
    // Without class rows nothing is printed, neither sums nor a signature, and the run still
    // counts as successful.
    if (classes.eof()) {
        ShowPrintMessage(c, QStringLiteral("Keine KLD323-Daten vorhanden!"));
        return {};
    }

    // The extent with class rows only: one heading for all classes, and the detail tables are not
    // read at all.
    if (request.ClassPrintExtent == 1) {
        w.ClassPrintSection = 1;
        d.FontSize(8);
        d.TableStyle(9);
        d.FontBold(true);
        d.Paragraph(QString());
        d.AddTable(kClassRowsOnlyFormat + kFirstHeadingRow
                   + u"||||glied.|art|form|(TK)|||Förd. SBH|päd-|kurzb.||insg.|zahl;");
        // The blank line and the two heading rows.
        w.PageLineCount += 3;
        d.FontBold(false);
        d.TableStyle(7);
        if (platform::Status walked = platform::db::ForEachRow(classes, [&] {
            d.AddTable(TableOf(kClassRowsOnlyFormat,
                               classRows(classes, TextCell(classes.value(QStringLiteral("K81LEHK"))))));
            w.PageLineCount += 2;
        }); !walked.ok())
            return walked;
        return printClosing(c, run, form);
    }

    // The two choices differ for "V": it reads entry ages like "G" and "S", but takes the wider
    // layout with the recommendation column.
    const bool entryAgeForm = IsOneOf(form, {u"G", u"S", u"V"});
    const bool primaryLayout = form == u"G" || form == u"S";
    ClassChildren children;
    if (platform::Status s = readChildren(c, entryAgeForm, children); !s.ok())
        return s;
    const ClassHeading heading = ClassHeadingOf(form);
    // Each title cell spans one group of columns. In the primary layout these are 850 + 650 + 500
    // + 350 + 550 + 550 = 3450 for origins, 850 + 1050 = 1900 for care and 750 + 350 + 850 = 1950
    // for nationalities; the recommendation column adds 850, hence 4300.
    const QString childTitle =
        (primaryLayout ? QStringLiteral("<3450|^1900|<1950;") : QStringLiteral("<4300|^1900|<1950;"))
        + u"Herkunft der |Betreuung|Ausländ. ;Schüler/Schülerinnen||Schüler/innen;";
    // The heading has one cell fewer than the body: its 1100 column covers the two 550 columns for
    // all and foreign pupils.
    const QString childHeading =
        primaryLayout ? QStringLiteral(">850|>650|>500|>350|<1100|850|1050|>750|>350|>850;"
                                       "Schul-|Schul-|Art||Schülerzahl|Art|Teilnehmer|Staats-||Schüler-;"
                                       "nummer|form|||insg.   Ausl.||zusammen|angeh.||zahl;")
                      : QStringLiteral(">850|>650|>500|>850|>350|<1100|850|1050|>750^|>350|>850;"
                                       "Schul-|Schul-|Art|Gschul.-||Schülerzahl|Art|Teilnehmer|Staats-||Schüler-;"
                                       "nummer|form||empfehl.||insg.   Ausl.||zusammen|angeh.||zahl;");
    // Must match the cells of ClassDetailLines: 11 columns without the recommendation, 12 with it.
    // The same flag, primaryLayout, drives both.
    const QString childBody = primaryLayout
                                  ? QStringLiteral(">850|>650|>500|>350|>550|>550|850|1050|>750|>350|>850;")
                                  : QStringLiteral(">850|>650|>500|>850|>350|>550|>550|850|1050|>750|>350|>850;");

    if (platform::Status walked = platform::db::ForEachRow(classes, [&] {
        const QVariant grade = classes.value(QStringLiteral("K81JG"));
        const QVariant parallel = classes.value(QStringLiteral("K81P"));
        const QVariant partClass = classes.value(QStringLiteral("K81TK"));
        const QString key = ClassRowKey(ClassKeyOf(grade, parallel, partClass));
        const QString teacher = TeacherCodeCell(classes.value(QStringLiteral("K81LEHK")),
                                                request.PrintForSchoolAuthority, request.PrintSchoolOwnership);
        // Counted before the page test below, so that the test asks whether the heading and both
        // rows still fit. The detail tables are not part of that test.
        w.PageLineCount += 2 + 2;  // the heading and the two class rows

        const QList<OriginEntry> origins = children.origins.value(key);
        const QList<CareEntry> care = children.care.value(key);
        const QList<NationalityEntry> nationalities = children.nationalities.value(key);
        std::optional<TitledTable> childTable;
        if (!origins.isEmpty() || !care.isEmpty() || !nationalities.isEmpty()) {
            const QList<QStringList> lines = ClassDetailLines(origins, care, nationalities, !primaryLayout);
            // The 4 stands for two title rows and two heading rows. Residences need 1 + 1 = 2 and
            // ages 1 + 2 = 3, each plus its body rows.
            childTable = TitledTable{childTitle, childHeading, childBody, lines,
                                     4 + static_cast<int>(lines.size()), 2, 9, 0};
        }
        std::optional<TitledTable> residenceTable;
        if (const auto rows = children.residences.value(key); !rows.isEmpty())
            residenceTable = TitledTable{QStringLiteral("^5050;Wohnort der Schüler/Schülerinnen"),
                                         QStringLiteral(">1100|2850|>1100;Postleitzahl|Wohnort|Schülerzahl;"),
                                         QStringLiteral(">1100|2850|>1100;"), rows, 2 + static_cast<int>(rows.size()),
                                         3, 9, 0};
        std::optional<TitledTable> ageTable;
        if (const auto rows = children.ages.value(key); !rows.isEmpty())
            ageTable = TitledTable{QStringLiteral("^3400;Altersstruktur aller Schüler/Schülerinnen"),
                                   QStringLiteral(">800|>800|>900|>900;Geb.|Staats-|Schüler-|Schüler-;"
                                                  "Jahr|ang.|insg|weibl.;"),
                                   QStringLiteral(">800|>800|>900|>900;"), rows, 3 + static_cast<int>(rows.size()), 4, 9, 0};
        // The entry ages are the one list looked up by the other key; with ClassKeyOf a part-class
        // of "0" would be sought as "00".
        const QList<QStringList> entryAges =
            entryAgeForm ? children.entryAges.value(ClassRowKey(EntryAgeKeyOf(grade, parallel, partClass)))
                         : QList<QStringList>();

        // a. A page that already holds a class takes no more beyond its end.
        if (w.PageLineCount > kPageLines && w.PageHasRows > 0) {
            w.ClassPrintSection = 0;
            d.NewPage();
            // Set after the page change and in place of the old count, which included the four
            // lines added above for this class.
            w.PageLineCount = 5;
        }
        // b. The class heading and its rows.
        d.FontSize(8);
        d.TableStyle(9);
        d.FontBold(true);
        w.ClassPrintSection = 0;
        d.AddTable(heading.format + heading.rows);
        d.FontBold(false);
        d.TableStyle(7);
        w.ClassPrintSection = 1;
        d.AddTable(TableOf(heading.format, classRows(classes, teacher)));
        // c. to f. The detail tables.
        if (childTable)
            PrintTitledTable(c, *childTable, 67);
        // From here the page counts as holding a class. While this is still 0, a class is printed
        // on the current page even with the count beyond kPageLines, so that no page is left
        // behind without a class.
        w.PageHasRows = 1;
        if (residenceTable)
            PrintTitledTable(c, *residenceTable, 68);
        if (ageTable) {
            // Set ahead of the call because PrintTitledTable prints its blank line or starts its
            // page before it chooses style and bold type itself.
            d.TableStyle(9);
            d.FontBold(true);
            PrintTitledTable(c, *ageTable, 67);
        }
        // g. The school-entry ages, for a class whose first origin is of kind 51.
        if (!entryAges.isEmpty() && !origins.isEmpty() && origins.first().kind == u"51")
            PrintEntryAgeTable(c, entryAges);
        // h.
        if (w.PageLineCount < 71) {
            // The gap before the next class belongs to no table, so the section is cleared first.
            // At a count of 71 or more the gap is dropped, which avoids pushing a blank line over
            // the page end.
            w.ClassPrintSection = 0;
            w.PageLineCount += 1;
            d.Paragraph(QString());
        }
    }); !walked.ok())
        return walked;
    return printClosing(c, run, form);
}

}  // namespace print

/*
 * Prints the empty class-data forms of the four school groups, followed by the sums and counts
 * that close the printout. Each public function fills a BlankForm with its group's layout and
 * passes it to printBlankForm, which repeats printClassBlock over the lines and copies and then
 * calls printClosing. The window's BlankFormLine is shared state: the loop starts from it, a block
 * with class rows alone moves it on, and it returns to 1 after each copy. Font and table style
 * stay set in the document, so every step sets them before it adds its tables.
 */
#include "print/ClassDataBlank.h"

#include "core/App.h"
#include "platform/report/Document.h"
#include "print/ClassDataBlocks.h"
#include "print/ClassDataGeneral.h"
#include "print/PrintoutBlocks.h"
#include "core/SpecialSchools.h"

#include <algorithm>

namespace print {

namespace {

using errors::PrintContext;
using platform::report::Document;

// What comes right before the origin title.
enum class BeforeOrigin { RaiseCursor, OneParagraph, TwoParagraphs };
// The empty paragraph after the origin table.
enum class AfterOrigin { None, BothExtents, FullExtentOnly };
// What follows the age-structure table.
enum class AfterAge { Nothing, LowerCursor, OneParagraph };
// Selects the branch of printClosing, and with it the sums that follow the forms.
enum class Sums { General, Vocational, Waldorf, AdultEducation };

// One group's blank form: how it differs from the others.
struct BlankForm {
    // BlankFormStep divides the lines by this to get the distance between blocks, so it is in
    // effect the number of blocks on a page: 40 lines and 3 give a step of 13. The class-rows
    // extent does not use it.
    int divisor = 3;               // of the lines per page in the full extent
    bool rowsOnlyLinesTo40 = false;  // "nur Klassendaten": 40 lines per page afterwards
    // Added to the window's BlankFormLine itself, so a second block in the same copy starts its
    // repetition further on again.
    int rowsOnlyAdvance = 0;       // "nur Klassendaten": the block's first line moves on by this
    // Leaves out the rows otherwise printed once before the repetition.
    bool rowsOnlyInRepetition = false;  // the class rows only inside the repetition
    int classRowsFont = 12;
    BeforeOrigin beforeOrigin = BeforeOrigin::RaiseCursor;
    // Each pair is one row marked "z" and one marked "w"; 4 pairs make 8 rows.
    int originPairs = 4;
    AfterOrigin afterOrigin = AfterOrigin::None;
    bool trainingTable = false;
    bool paragraphBeforeResidence = true;
    int residenceRows = 4;
    bool paragraphAfterResidence = false;
    AfterAge afterAge = AfterAge::Nothing;
    bool paragraphAfterBlock = false;
    // Otherwise a new page comes just between copies, and the last copy is followed directly by
    // the closing part.
    bool newPageAfterEveryCopy = false;
    bool newPageBeforeSums = false;
    Sums sums = Sums::General;

    // One string in the table notation used here: the column widths up to the first semicolon,
    // then rows that end in a semicolon, with cells parted by "|".
    QString heading;         // class heading: format and rows
    // Ends with its semicolon, so heading rows can be appended to it directly.
    QString classFormat;     // format of the class rows
    QList<QStringList> classRows;
    QStringList originTables;  // title and heading tables
    QString originFormat;
    // A row may be shorter than the format; the columns after the last marker are simply not
    // listed.
    QStringList originMarkerRow;  // its marker cells "m"
    int originFont = 12;
};

// Counts the empty cells before the last one, so the marker lands in column empty + 1: cells(3,
// "m") gives four cells with "m" in the fourth. The test is for Null and not for empty, so an
// empty but non-Null text would still add a cell.
QStringList cells(int empty, const QString& last = QString())
{
    QStringList out;
    for (int i = 0; i < empty; ++i)
        out.append(QString());
    if (!last.isNull())
        out.append(last);
    return out;
}

// A marked row pattern: "m" stands for the marker.
QStringList marked(const QStringList& pattern, const QString& marker)
{
    // Works on a copy, because the same pattern is used again for the other marker and for each
    // pair.
    QStringList out = pattern;
    for (QString& cell : out)
        if (cell == u"m")
            cell = marker;
    return out;
}

// The forms put a "z" row and a "w" row into classRows, so one call fills two lines; the
// repetition in printClassBlock therefore counts in steps of two.
void printClassRows(Document& d, const BlankForm& f)
{
    d.AddTable(TableOf(f.classFormat, f.classRows));
}

void printClassBlock(PrintContext& c, const BlankForm& f, bool fullExtent)
{
    Document& d = c.doc;
    const core::PrintRequest& request = c.app.print;
    // A reference, so moving it on changes the window's line for the following blocks too.
    int& firstLine = c.window.BlankFormLine;
    d.FontSize(8);
    d.TableStyle(9);
    d.FontBold(true);
    d.AddTable(f.heading);
    d.FontBold(false);
    d.TableStyle(7);
    d.FontSize(f.classRowsFont);
    if (!fullExtent) {
        firstLine += f.rowsOnlyAdvance;
        if (!f.rowsOnlyInRepetition)
            printClassRows(d, f);
        // With 40 lines and a start at 1, the general form moves on to 4 and repeats for 4, 6, up
        // to 36, which is 17 times; with the rows printed before, that makes 18 pairs. The
        // vocational form starts at 1 and reaches 18 pairs by the repetition alone.
        for (int j = firstLine; j <= request.BlankFormLines - 4; j += 2)
            printClassRows(d, f);
        // The paragraph belongs to the origin table but is also printed here, where that table is
        // missing. This is the one place where BothExtents and FullExtentOnly differ.
        if (f.afterOrigin == AfterOrigin::BothExtents)
            d.Paragraph(QString());
        if (f.paragraphAfterBlock)
            d.Paragraph(QString());
        return;
    }
    printClassRows(d, f);

    // The origin table with its care, credit or nationality columns.
    switch (f.beforeOrigin) {
    case BeforeOrigin::RaiseCursor: {
        // The position is read before font and table style change, and the new one is set from it
        // afterwards, so the distance of 150 counts from the end of the class rows.
        const qreal y = d.CursorY();
        d.FontBold(true);
        d.FontSize(8);
        d.TableStyle(9);
        d.CursorY(y + 150);
        break;
    }
    case BeforeOrigin::TwoParagraphs:
        d.Paragraph(QString());
        // The second paragraph and the switch to heading style are shared with the next case. Both
        // paragraphs are added while the font size of the class rows still applies.
        [[fallthrough]];
    case BeforeOrigin::OneParagraph:
        d.Paragraph(QString());
        d.FontBold(true);
        d.FontSize(8);
        d.TableStyle(9);
        break;
    }
    for (const QString& table : f.originTables)
        d.AddTable(table);
    d.FontBold(false);
    d.FontSize(f.originFont);
    d.TableStyle(7);
    QList<QStringList> origin;
    // Rows alternate between the markers, z first, in the same order as the class rows.
    for (int i = 0; i < f.originPairs; ++i)
        origin << marked(f.originMarkerRow, QStringLiteral("z")) << marked(f.originMarkerRow, QStringLiteral("w"));
    d.AddTable(TableOf(f.originFormat, origin));
    // In the full extent both remaining values of AfterOrigin mean the same.
    if (f.afterOrigin != AfterOrigin::None)
        d.Paragraph(QString());

    if (f.trainingTable) {
        d.TableStyle(9);
        d.FontBold(true);
        d.FontSize(8);
        d.Paragraph(QString());
        d.AddTable(QStringLiteral("^2950|^2950;Regionale Herkunft|KLD;(Ausbildungsort)|Ausbildungsort;"));
        d.AddTable(QStringLiteral("^2100|^850|^1475|^1475;Ausbildungsort|Schüler- zahl|Schüler mit Ausb.|"
                                  "Schüler mit Ausb.;||im Betrieb|beim Träger;"));
        d.FontBold(false);
        d.FontSize(12);
        d.TableStyle(7);
        d.AddTable(TableOf(QStringLiteral("^2100|^850|^1475|^1475;"), EmptyRows(4, 2)));
        d.Paragraph(QString());
    }

    // Whether this table and the next appear is decided by the program's options, not by the
    // group; the form record just sets their spacing and the number of residence rows.
    if (c.app.options.ResidenceSheetOption) {
        d.FontBold(true);
        d.FontSize(8);
        if (f.paragraphBeforeResidence)
            d.Paragraph(QString());
        d.TableStyle(9);
        d.AddTable(QStringLiteral("^5050;Wohnort der Schüler/Schülerinnen"));
        d.AddTable(QStringLiteral(">1100|2850|>1100;Postleitzahl|Wohnort|Schülerzahl;"));
        d.TableStyle(7);
        d.FontBold(false);
        d.FontSize(12);
        d.AddTable(TableOf(QStringLiteral(">1100|2850|>1100;"), EmptyRows(f.residenceRows, 3)));
        if (f.paragraphAfterResidence)
            d.Paragraph(QString());
    }
    if (c.app.options.AgeStructureOption) {
        d.FontBold(true);
        d.FontSize(8);
        d.Paragraph(QString());
        d.TableStyle(9);
        d.AddTable(QStringLiteral("^3400;Altersstruktur aller Schüler/Schülerinnen"));
        d.AddTable(QStringLiteral(">800|>800|>900|>900;Geb.|Staats-|Schüler-|Schüler-;Jahr|ang.|insg|weibl.;"));
        d.TableStyle(7);
        d.FontBold(false);
        d.FontSize(12);
        d.AddTable(TableOf(QStringLiteral(">800|>800|>900|>900;"), EmptyRows(4, 4)));
        switch (f.afterAge) {
        case AfterAge::Nothing:
            break;
        case AfterAge::LowerCursor:
            // Moves the position on by a fixed 800 instead of adding a paragraph.
            d.CursorY(d.CursorY() + 800);
            break;
        case AfterAge::OneParagraph:
            d.Paragraph(QString());
            break;
        }
    }
    if (f.paragraphAfterBlock)
        d.Paragraph(QString());
}

// Runs once after all copies. The returned status is that of PrintAddressFeatureCounts; the sums
// before it report nothing back.
platform::Status printClosing(PrintContext& c, const ClassDataRun& run, const BlankForm& f)
{
    Document& d = c.doc;
    c.window.FormTableEnded = true;
    // For survey code V08 the sums are skipped, along with their page break and new page header,
    // while the import and address counts are still printed.
    if (c.app.print.PrintSurveyCode != u"V08") {
        if (f.newPageBeforeSums)
            d.NewPage();
        const core::SchoolContext& school = c.app.school;
        switch (f.sums) {
        case Sums::General: {
            // Trimmed, so "G " and "G" count alike. Forms G, S and V have sums of their own; the
            // other forms of the general group use PrintClassSums.
            const QString form = school.SchoolForm.trimmed();
            if (form == u"G" || form == u"S" || form == u"V") {
                HauptKLDGSumDruck(c, run.totals);
                // The header is set again after the sums and before the further table, so pages
                // begun from here on carry the class-data header.
                d.PageHeader(ClassDataPageHeader(c));
                // One condition for the school and either of two for the table: at least one row
                // counted by HospitalFocusRows, or school form number 83, for which the table is
                // printed even with no such row.
                if (school.IsSpecialNeedsSchool
                    && (HospitalFocusRows(c) >= 1 || school.SchoolFormNumber == u"83"))
                    HauptKLDSSumDruck(c);
            } else {
                PrintClassSums(c, run.totals);
                d.PageHeader(ClassDataPageHeader(c));
            }
            break;
        }
        case Sums::Vocational:
            PrintClassSumsVocational(c, run.totals);
            d.PageHeader(ClassDataPageHeader(c));
            break;
        case Sums::Waldorf:
            PrintClassSumsWaldorf(c, run.totals);
            d.PageHeader(ClassDataPageHeader(c));
            // Here the rows are required; there is no exception by form number as in the general
            // group.
            if (HospitalFocusRows(c) >= 1 && school.IsWaldorfSchool)
                HauptKLDSSumDruck(c);
            break;
        case Sums::AdultEducation:
            PrintClassSumsAdultEducation(c, run.totals);
            break;
        }
    }
    PrintImportCounts(c);
    return PrintAddressFeatureCounts(c);
}

platform::Status printBlankForm(PrintContext& c, const ClassDataRun& run, const BlankForm& f)
{
    core::PrintRequest& request = c.app.print;
    // Extent 1 means the class rows alone; any other value prints the full form.
    const bool fullExtent = request.ClassPrintExtent != 1;
    // Taken before BlankFormLines may be set to 40 below, so the step keeps the requested number
    // while the loop's limit uses the new one. With 20 requested lines the general form gets
    // blocks at 1 and 21. The change is made in the request itself and remains after printing.
    int step = request.BlankFormLines;
    if (fullExtent)
        step = BlankFormStep(request.BlankFormLines, f.divisor);
    else if (f.rowsOnlyLinesTo40)
        request.BlankFormLines = 40;
    // A step of 0 would never end the loop below.
    step = std::max(step, 1);
    const int copies = request.BlankFormCopies;
    // With no copies requested the loop is skipped and the closing part is still printed.
    for (int copy = 1; copy <= copies; ++copy) {
        // In the full extent, 40 lines and a step of 13 give blocks at 1, 14 and 27; the next
        // would be 40, beyond the limit of 38. The start value is read once per copy, so a block
        // that moves BlankFormLine on does not disturb the count.
        for (int b = c.window.BlankFormLine; b <= request.BlankFormLines - 2; b += step)
            printClassBlock(c, f, fullExtent);
        if (f.newPageAfterEveryCopy || copy < copies)
            c.doc.NewPage();
        // Only the first copy can begin at the line the window held on entry; later ones begin at
        // the top.
        c.window.BlankFormLine = 1;
    }
    return printClosing(c, run, f);
}

// Sixteen columns. The narrow fourteenth one, 350 wide and without a heading, takes the markers z
// and w.
const QString kGeneralHeading =
    QStringLiteral("<430|<550|<450|<550|<650|<650|<650|<650|<650|<650|<1150|<650|>850|<350|>800|>700;"
                   "Adr|Jg|P|TKM|Schul|Kl.-|Org.-|Jg|FSP1|FSP2|Intensivpäd.|Ref.-|Lehrer-||Schüler|Ausl.-;"
                   "||||glied.|art|form|(TK)|||Förd. SBH|päd-|kurzb.||insg.|zahl;");

BlankForm generalForm(const QString& schoolForm)
{
    BlankForm f;
    f.paragraphAfterBlock = true;
    f.newPageBeforeSums = true;
    f.rowsOnlyLinesTo40 = true;
    f.rowsOnlyAdvance = 3;
    f.heading = kGeneralHeading;
    // Cuts the widths out of the heading, so heading and class rows cannot drift apart when a
    // column changes.
    f.classFormat = kGeneralHeading.section(u';', 0, 0) + u';';
    // The markers under the marker column in every general form, as on the
    // filled form.
    f.classRows = {cells(13, QStringLiteral("z")) + cells(2), cells(13, QStringLiteral("w"))};
    const QString form = schoolForm.trimmed();
    const bool primary = form == u"G" || form == u"S";
    const QString titleRows = QStringLiteral("Herkunft der|Betreuung|Ausländ.;Schüler/Schülerinnen||Schüler/innen;");
    if (primary) {
        // The title spans the columns of the heading below: 3450 is 850 + 650 + 500 + 350 + 1100,
        // 1900 is 850 + 1050 and 1950 is 750 + 350 + 850. A changed width has to be carried
        // through all the tables, including the row format.
        f.originTables = {u"<3450|^1900|<1950;" + titleRows,
                          QStringLiteral("<850|<650|<500|<350|<1100|850|1050|<750|<350|>850;"
                                         "Schul-|Schul-|Art||Schülerzahl|Art|Teilnehmer|Staats-||Schüler-;"
                                         "nummer|form|||insg.   Ausl.||zusammen|angeh.||zahl;")};
        // The heading's 1100 for the number of pupils is split here into two columns of 550, so
        // the rows have eleven columns under ten headings.
        f.originFormat = QStringLiteral("<850|<650|<500|<350|<550|<550|850|1050|<750|<350|>850;");
        // Puts the markers in columns 4 and 10, the two that are 350 wide.
        f.originMarkerRow = cells(3, QStringLiteral("m")) + cells(5, QStringLiteral("m"));
    } else {
        // The additional column of 850 widens the title from 3450 to 4300 and moves the markers to
        // columns 5 and 11.
        f.originTables = {u"<4300|^1900|<1950;" + titleRows,
                          QStringLiteral("<850|<650|<500|<850|<350|<1100|850|1050|<750|<350|>850;"
                                         "Schul-|Schul-|Art|Gschul.-||Schülerzahl|Art|Teilnehmer|Staats-||Schüler-;"
                                         "nummer|form||empfehl.||insg.   Ausl.||zusammen|angeh.||zahl;")};
        f.originFormat = QStringLiteral("<850|<650|<500|<850|<350|<550|<550|850|1050|<750|<350|>850;");
        f.originMarkerRow = cells(4, QStringLiteral("m")) + cells(5, QStringLiteral("m"));
    }
    return f;
}

// Two things vary within this group: prison schools get an extra second column, and form BK gets
// an extra last one. Widths, both heading rows and the marker position must change together.
BlankForm vocationalForm(const QString& schoolForm, bool prison)
{
    BlankForm f;
    f.divisor = 2;
    f.rowsOnlyInRepetition = true;
    f.classRowsFont = 8;
    f.beforeOrigin = BeforeOrigin::OneParagraph;
    f.afterOrigin = AfterOrigin::BothExtents;
    f.trainingTable = true;
    f.paragraphBeforeResidence = false;
    f.paragraphAfterResidence = true;
    f.afterAge = AfterAge::LowerCursor;
    f.sums = Sums::Vocational;
    const bool halfYears = schoolForm.trimmed() == u"BK";
    QString format = prison ? QStringLiteral("<430|>500|<800|<600|<700|<700|<600|<600|<600|<600|>1150|>800|^300|>800|>700")
                            : QStringLiteral("<430|<800|<600|<700|<700|<600|<600|<600|<600|>1150|>800|^350|>800|>700");
    // The placeholder takes a whole cell with its separator, or nothing. The second heading row
    // gets an empty cell in the same place, so its columns stay in line.
    QString first = QStringLiteral("Adr|%1Kurz-|TKM|Schul-|Fach-|Org.-|Jahr-|FSP1|FSP2|Intensivpäd.|Lehrer-||Schüler|Ausl.-")
                        .arg(prison ? QStringLiteral("JVA|") : QString());
    QString second = QStringLiteral("|%1bez.||glied.|klasse|form|gang|||Förd. SBH|kurzb.||insg.|zahl")
                         .arg(prison ? QStringLiteral("|") : QString());
    if (halfYears) {
        // Appended before the closing semicolon is added, since the column has to belong to the
        // widths. It stands after the marker column and so does not affect the class rows.
        format += u"|>600";
        first += u"|Verk.";
        second += u"|halbj.";
    }
    f.classFormat = format + u';';
    f.heading = f.classFormat + first + u';' + second + u';';
    // The marker column is the thirteenth with the prison column and the twelfth without it.
    const int empty = prison ? 12 : 11;
    f.classRows = {cells(empty, QStringLiteral("z")) + cells(1), cells(empty, QStringLiteral("w")) + cells(1)};
    f.originTables = {
        QStringLiteral("<3450|^3500|<1950;Herkunft der |KLD Anrechnung|Ausländ. ;"
                       "Schüler/Schülerinnen|Schüler Anzahl|Schüler/innen;"),
        QStringLiteral(">850|>650|>500|^350|<1100|^875|^875|^875|^875|<750|^350|>850;"
                       "Schul-|Schul-|Art||Schülerzahl|OHNE|Mit 6M|Mit 12M|Mit 18M|Staats-||Schüler-;"
                       "nummer|form|||insg.  Ausl.|Anrech.|Anrech.|Anrech.|Anrech.|angeh.||zahl;")};
    f.originFormat = QStringLiteral(">850|>650|>500|^350|>550|>550|^875|^875|^875|^875|>750|^350|>850;");
    // Columns 4 and 12; between them lie the two pupil counts, the four credit columns of 875 and
    // the nationality.
    f.originMarkerRow = cells(3, QStringLiteral("m")) + cells(7, QStringLiteral("m"));
    f.originFont = 8;
    return f;
}

BlankForm waldorfForm(const QString& schoolNumber)
{
    BlankForm f;
    f.divisor = 1;
    f.rowsOnlyAdvance = 2;
    f.afterOrigin = AfterOrigin::BothExtents;
    f.afterAge = AfterAge::OneParagraph;
    // The closing part therefore starts on a fresh page without newPageBeforeSums; setting both
    // would add a second page break.
    f.newPageAfterEveryCopy = true;
    f.sums = Sums::Waldorf;
    // Layout B has one more column, for the Fachklasse, with narrower columns before it. The
    // marker column thus moves from twelfth to thirteenth, which the count of empty cells below
    // follows.
    const bool layoutB = core::IsWaldorfSchoolWithOwnRulesByEitherNumber(schoolNumber);
    if (layoutB) {
        f.classFormat = QStringLiteral("<430|<500|<500|<600|<750|<750|<850|<750|<750|^750|^750|<1150|<350|<850|<750;");
        f.heading = f.classFormat
                    + u"Adr|Jg|Par.|TKM|Schul-|Fach-|Klassen-|Org.-|Jg|Förd.-|Förd.-|Intensivpäd.||Schüler-|Ausl.-;"
                      "||||glied.|klasse|art|form|(TK)|SP1|SP2|Förd. SBH||insg.|zahl;";
    } else {
        f.classFormat = QStringLiteral("<430|<750|<750|<750|<750|<850|<750|<750|<750|<750|<1150|<350|<850|<750;");
        f.heading = f.classFormat
                    + u"Adr|Jg|Par.|TKM|Schul-|Klassen-|Org.-|Jg|Förd.-|Förd.-|Intensivpäd.||Schüler-|Ausl.-;"
                      "||||glied.|art|form|(TK)|SP1|SP2|Förd. SBH||insg.|zahl;";
    }
    const int empty = layoutB ? 12 : 11;
    f.classRows = {cells(empty, QStringLiteral("z")), cells(empty, QStringLiteral("w"))};
    f.originTables = {
        QStringLiteral("<4300|^1900|<1960;Herkunft der|Betreung|Ausländ.;Schüler/Schülerinnen||Schüler/innen;"),
        QStringLiteral(">850|>650|>500|>850|>350|<1100|900|1000|>750|>350|>850;"
                       "Schul-|Schul-|Art|Gschul.-||Schülerzahl|Art|Teilnahme|Staats-||Schüler-;"
                       "nummer|form||empfehl.||insg.   Ausl.||zusammen|angeh.||zahl;")};
    f.originFormat = QStringLiteral(">850|>650|>500|>850|>350|>550|>550|900|1000|>750|>350|>850;");
    f.originMarkerRow = cells(4, QStringLiteral("m")) + cells(5, QStringLiteral("m"));
    return f;
}

BlankForm adultEducationForm(const QString& schoolNumber)
{
    BlankForm f;
    f.rowsOnlyAdvance = 3;
    f.beforeOrigin = BeforeOrigin::TwoParagraphs;
    f.originPairs = 6;
    f.afterOrigin = AfterOrigin::FullExtentOnly;
    f.paragraphBeforeResidence = false;
    f.residenceRows = 6;
    f.paragraphAfterResidence = true;
    f.afterAge = AfterAge::LowerCursor;
    f.sums = Sums::AdultEducation;
    // As in the Waldorf form, layout B adds a Fachklasse column, here moving the marker column
    // from sixth to seventh.
    const bool layoutB = core::IsCollegeWithOwnRulesByEitherNumber(schoolNumber);
    if (layoutB) {
        f.classFormat = QStringLiteral("<430|<1500|<1700|<600|<1300|<1000|<350|>1200|>1200;");
        f.heading = f.classFormat
                    + u"Adr|Semester-|Bild.gang-|TKM|Fachklasse|Org.-||Studierende|Studierende;"
                      "|nummer|kennzeichen|||form||insgesamt|Ausländer;";
    } else {
        f.classFormat = QStringLiteral("<430|<1500|<1700|<600|<1000|<350|>1200|>1200;");
        f.heading = f.classFormat
                    + u"Adr|Semester-|Bild.gang-|TKM|Org.-||Studierende|Studierende;"
                      "|nummer|kennzeichen||form||insgesamt|Ausländer;";
    }
    const int empty = layoutB ? 6 : 5;
    f.classRows = {cells(empty, QStringLiteral("z")), cells(empty, QStringLiteral("w"))};
    // The heading is split over two tables because "Studierende" spans 1100 in the first, while
    // the second divides it into two columns of 550 for total and foreign students.
    f.originTables = {QStringLiteral("<2600|300|<1950;Herkunft der Studierenden||Ausländ. Studierende;"),
                      QStringLiteral(">650|>500|>350|<1100|300|>750|>350|>850;Schul-|Art||Studierende||Staats-||;"),
                      QStringLiteral(">650|>500|>350|>550|>550|300|>750|>350|>850;form|||insg.|Ausl.||angeh.||Anzahl;")};
    f.originFormat = QStringLiteral(">650|>500|>350|>550|>550|300|>750|>350|>850;");
    f.originMarkerRow = cells(2, QStringLiteral("m")) + cells(4, QStringLiteral("m"));
    return f;
}

}  // namespace

// Divides and rounds to the nearest whole number, an exact half going to the even neighbour. The
// result is at least 1, so it can serve as a loop step.
int BlankFormStep(int lines, int divisor)
{
    if (divisor <= 0)
        return std::max(lines, 1);
    int step = lines / divisor;
    // Comparing twice the remainder with the divisor avoids fractions. 41 lines by 3 give 13
    // remainder 2, and 4 > 3 rounds up to 14. 41 by 2 is an exact half and stays at the even 20,
    // while 43 by 2 goes from 21 to 22.
    const int twiceRest = 2 * (lines % divisor);
    if (twiceRest > divisor || (twiceRest == divisor && step % 2 != 0))
        ++step;
    return std::max(step, 1);
}

platform::Status PrintClassDataBlankGeneral(PrintContext& c, const ClassDataRun& run)
{
    // The form is passed untrimmed; generalForm trims it before choosing between the two origin
    // layouts.
    return printBlankForm(c, run, generalForm(c.app.school.SchoolForm));
}

platform::Status PrintClassDataBlankVocational(PrintContext& c, const ClassDataRun& run)
{
    return printBlankForm(c, run, vocationalForm(c.app.school.SchoolForm, c.app.school.IsPrisonSchool));
}

platform::Status PrintClassDataBlankWaldorf(PrintContext& c, const ClassDataRun& run)
{
    // The layout depends on the school number here and for adult education, not on the school
    // form.
    return printBlankForm(c, run, waldorfForm(c.app.school.CurrentSchoolNumber));
}

platform::Status PrintClassDataBlankAdultEducation(PrintContext& c, const ClassDataRun& run)
{
    return printBlankForm(c, run, adultEducationForm(c.app.school.CurrentSchoolNumber));
}

}  // namespace print

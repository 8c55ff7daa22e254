/*
 * Draws the leavers forms as headings, z and w lines and an empty remark box, without reading any
 * track or certificate data. Each public print function picks one of the constant layouts and a
 * number of blocks per copy. printCopies repeats these blocks for the configured number of copies,
 * and printBlankBlock puts a single block on the page. The layouts hold what differs inside a
 * block, so the drawing order is the same for all of them. Font, table style and cursor belong to
 * the shared document, so each step sets them before the table that needs them.
 */
#include "core/App.h"
#include "platform/report/Document.h"
#include "print/LeaverPrintouts.h"
#include "print/PrintoutBlocks.h"

#include <cmath>

// The blank leavers forms of general schools, vocational colleges and
// Waldorf schools: empty track blocks to be filled in by hand.
namespace print {

namespace {

using namespace Qt::StringLiterals;
using platform::report::Document;

struct BlankLayout {
    const char16_t* heading1;  // format and rows
    const char16_t* heading2Format;
    const char16_t* heading2Rows;
    const char16_t* heading3Format;
    const char16_t* heading3Rows;
    // The letters stand in the 350 column after the SBH cell, so this number has to follow
    // heading3Format: kGeneral has five cells before that column and therefore 6, kWaldorf has
    // four and therefore 5.
    int marker;  // the column, counted from 1, of the z and w of the empty lines
    // A pair is one z line and one w line, so 5 gives ten empty certificate lines and 8 gives
    // sixteen.
    int certificatePairs;
    int remarkRows;
    int remarkHeadingStyle;
};

constexpr BlankLayout kGeneral{u"^4000|350|^3190|^1590;||Summenwerte|;",
                               u"^4000|350|^1590|^1600|^1590;",
                               kLeaverSumRows,
                               u"^400|^500|^600|^600|^1900|350|^795|^795|^795|^800|^1590;",
                               u"JG|SGL|FSP1|FSP2|Intensivpäd.Förd.SBH||Zus|Ausl|Zus|Ausl|;",
                               6,
                               5,
                               2,
                               7};
constexpr BlankLayout kVocational{u"^4700|350|^3095;Bildungsgang||Summenwerte;",
                                  u"^4700|350|^1545|^1545;",
                                  kLeaverSumRowsVocational,
                                  u"^500|^600|^500|^600|^600|^1900|350|^772|^773|^772|^773;",
                                  u"SGL|FK|JG|FSP1|FSP2|Intensivpäd.Förd.SBH||Zus|Ausl|Zus|Ausl;",
                                  7,
                                  5,
                                  2,
                                  9};
constexpr BlankLayout kWaldorf{u"^3500|350|^3180|^1600;Bildungsgang||Summenwerte|;",
                               u"^3500|350|^1590|^1590|^1600;",
                               kLeaverSumRows,
                               u"^400|^600|^600|^1900|350|^795|^795|^795|^795|^1600;",
                               u"JG|FSP1|FSP2|Intensivpäd.Förd.SBH||Zus|Ausl|Zus|Ausl|;",
                               5,
                               5,
                               2,
                               9};
constexpr BlankLayout kWideWaldorf{u"^4900|350|^4200|^1600;Bildungsgang||Summenwerte|;",
                                   u"^4900|350|^2100|^2100|^1600;",
                                   kLeaverSumRows,
                                   u"^600|^600|^600|^600|^600|^1900|350|^1050|^1050|^1050|^1050|^1600;",
                                   u"JG|SGL|FK|FSP1|FSP2|Intensivpäd.Förd.SBH||Zus|Ausl|Zus|Ausl|;",
                                   7,
                                   8,
                                   3,
                                   9};

constexpr auto kBlankCertificateFormat = u"<850|^850|^850|350|<1000;";

// Two lines empty up to the marker column, which holds z and w.
QList<QStringList> markerPair(int marker)
{
    // For marker 4 each line gets three empty cells and then its letter. No cells follow the
    // marker, so the lines are shorter than the table format.
    QList<QStringList> pair(2);
    for (int i = 1; i < marker; ++i) {
        pair[0].append(QString());
        pair[1].append(QString());
    }
    pair[0].append(u"z"_s);
    pair[1].append(u"w"_s);
    return pair;
}

void printBlankBlock(errors::PrintContext& c, const BlankLayout& layout)
{
    Document& d = c.doc;
    d.FontSize(8);
    d.TableStyle(9);
    d.FontBold(true);
    d.AddTable(str(layout.heading1));
    d.AddTable(str(layout.heading2Format) + str(layout.heading2Rows));
    d.AddTable(str(layout.heading3Format) + str(layout.heading3Rows));

    d.FontBold(false);
    d.TableStyle(7);
    d.FontSize(12);
    c.window.BodyRowFormat = str(layout.heading3Format);
    d.AddTable(TableOf(str(layout.heading3Format), markerPair(layout.marker)));

    d.FontBold(true);
    d.TableStyle(9);
    d.FontSize(8);
    // Moves on from wherever the track lines ended, so the gap stays the same in every layout.
    d.CursorY(d.CursorY() + 150);
    d.AddTable(QStringLiteral("^3900;Abgänge nach Erfüllung der Vollzeitschulpflicht;"));
    d.AddTable(str(kBlankCertificateFormat) + u"Art|Geburts-|Staats-||Schüler-;|jahr|angeh.||zahl;");

    d.FontBold(false);
    d.TableStyle(7);
    d.FontSize(12);
    QList<QStringList> certificates;
    // The certificate format has its 350 column in fourth place for all layouts, which is why 4 is
    // fixed here while the track lines use layout.marker.
    for (int i = 0; i < layout.certificatePairs; ++i)
        certificates += markerPair(4);
    d.AddTable(TableOf(str(kBlankCertificateFormat), certificates));

    d.FontBold(true);
    d.TableStyle(layout.remarkHeadingStyle);
    d.FontSize(8);
    d.CursorY(d.CursorY() + 150);
    d.AddTable(QStringLiteral("^10200;Bemerkung;"));

    d.FontBold(false);
    d.FontSize(12);
    d.AddTable(TableOf(QStringLiteral("^10200;"), EmptyRows(layout.remarkRows, 1)));

    d.FontBold(true);
    d.TableStyle(7);
    d.FontSize(8);
    // Sets this block apart from a following one on the same page.
    d.CursorY(d.CursorY() + 700);
}

void printCopies(errors::PrintContext& c, const BlankLayout& layout, int blocksPerCopy)
{
    const int copies = c.app.print.BlankFormCopies;
    for (int copy = 1; copy <= copies; ++copy) {
        for (int block = 0; block < blocksPerCopy; ++block)
            printBlankBlock(c, layout);
        // Breaks only between copies, so no empty page follows the last one. With 0 copies nothing
        // is printed.
        if (copy < copies)
            c.doc.NewPage();
    }
}

}  // namespace

// Counts the values 1, 1 + step, 1 + 2 * step and so on that are at most one less than the line
// number. For 7 lines the half, 3.5, becomes 4; 1 and 5 lie within 6, so there are two blocks. The
// result is 0 up to one line, 1 for two or three lines and 2 from four lines on.
int BlankBlocksPerCopy(int blankFormLines)
{
    // Half the lines, a half going to the even neighbour.
    const int step = static_cast<int>(std::nearbyint(blankFormLines / 2.0));
    const int last = blankFormLines - 1;
    // One line gives a step of 0, so this return also keeps the division below from dividing by
    // zero.
    if (step < 1 || last < 1)
        return 0;
    return (last - 1) / step + 1;
}

void PrintLeaversBlankGeneral(errors::PrintContext& c)
{
    printCopies(c, kGeneral, BlankBlocksPerCopy(c.app.print.BlankFormLines));
}

void HauptSCD012LeerBK(errors::PrintContext& c)
{
    printCopies(c, kVocational, BlankBlocksPerCopy(c.app.print.BlankFormLines));
}

// BlankFormLines plays no part here: the layout alone fixes the blocks per copy.
void HauptSCD012LeerFW(errors::PrintContext& c)
{
    // The wide layout takes a whole page for one block.
    if (IsWideWaldorfLayout(c.app.school.CurrentSchoolNumber))
        printCopies(c, kWideWaldorf, 1);
    else
        printCopies(c, kWaldorf, 2);
}

}  // namespace print

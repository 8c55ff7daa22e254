/*
 * Prints the filled leavers forms from Satz51 and Satz54, and the empty form of the
 * adult-education colleges. An entry function writes the opening, sets the line count and then
 * goes on to either the blank or the filled form. The filled path first reads all tracks with
 * their certificates into memory, then prints track by track and ends with the signature block.
 * General schools, vocational colleges and Waldorf schools share printTrackBlock with a constant
 * layout each, while adult-education colleges have a loop of their own. Both decide on page breaks
 * from the line count in c.window, so it has to be set before the first track.
 */
#include "print/LeaverPrintouts.h"

#include "core/App.h"
#include "platform/db/Recordset.h"
#include "platform/report/Document.h"
#include "print/PrintoutBlocks.h"
#include "core/SpecialSchools.h"

#include <QHash>

#include <span>

namespace print {

namespace {

using namespace Qt::StringLiterals;
using platform::report::Document;

// The page bookkeeping of the track blocks on 72-line pages: a further track
// begins a new page above 62 counted lines, its certificate tables above 66,
// its remark above 69.
constexpr int kTrackBreakLine = 62;
// A track adds 9 lines, so one that starts at 57 ends at 66 and keeps its certificates on the
// page, while one that starts at 58 ends at 67 and sends them to the next page.
constexpr int kCertificateBreakLine = 66;
// Without certificates, a track that starts at 60 reaches 69 and its remark still stays on the
// page; from 61 on the remark moves to a new one.
constexpr int kRemarkBreakLine = 69;
// Adult-education colleges: a track's headings fit below 68 lines, a remark
// below 68; the count wraps above 72.
constexpr int kAdultTrackLimit = 68;
// Tested with "greater than", while the track limit is tested with "less than", so both split at
// the same place: 67 stays on the page and 68 opens a new one.
constexpr int kAdultRemarkBreakLine = 67;

// What the page start repeats for the table being printed.
enum Section { kNoHeading = 0, kTrackRows = 1, kCertificates = 2, kRemark = 3, kRemarkPage = 4 };

// --- The school's rows -----------------------------------------------------------

// A track with its leavers by certificate.
struct Track {
    // Keyed by database field name and filled only with the fields of kTrackFields.
    QVariantHash values;
    QList<QVariantHash> certificates;
};

// A field that a layout or a row function reads has to be listed here. QVariantHash answers a
// missing key with an invalid value, so a forgotten field would raise no error and its data would
// just not be printed.
const QStringList kTrackFields{u"V51SatzID"_s, u"V51JG"_s,   u"V51SGL"_s,  u"V51FKNEU"_s, u"V51FSP"_s, u"V51FSP2"_s,
                               u"V51SFZ"_s,    u"V51SBH"_s,  u"V51BEST"_s, u"V5193"_s,    u"V5194"_s,  u"V5191"_s,
                               u"V5192"_s,     u"V5193W"_s,  u"V5194W"_s,  u"V5191W"_s,   u"V5192W"_s, u"V51MEMO"_s};
const QStringList kCertificateFields{u"V54Satz51ID"_s, u"V54AART"_s, u"V54JAHRG"_s, u"V54NAT"_s, u"V5462"_s,
                                     u"V5462W"_s};

// Copies the values out of the current row, so that they can be kept after the recordset has moved
// on.
QVariantHash rowValues(const platform::db::Recordset& rs, const QStringList& fields)
{
    QVariantHash row;
    for (const QString& f : fields)
        row.insert(f, rs.value(f));
    return row;
}

// The school's tracks in the form's order, each with its certificate rows
// (one query for all of them, the school's rows only, in the order the
// table keeps them). Missing table and no track are said here and give no
// tracks; another failure of the tracks' query ends the printout. A failing
// certificate query leaves the tracks without certificate rows.
platform::Result<QList<Track>> readTracks(errors::PrintContext& c, const QString& order)
{
    // The order becomes part of the SQL text, so it has to be one of the fixed lists of
    // LeaverTracksOrder. The school number is left to the placeholder.
    auto opened = OpenSchoolRows(c, u"SELECT * FROM Satz51 WHERE zSNR = ? ORDER BY "_s + order);
    if (!opened.ok()) {
        if (IsMissingTable(opened.error())) {
            ShowMissingTable(c);
            // An empty list and not an error, because the user has already been told. The callers
            // take it as the end of the printout and leave out the signature block too.
            return QList<Track>{};
        }
        return opened.error();
    }
    QList<Track> tracks;
    if (platform::Status walked = platform::db::ForEachRow(*opened.value(), [&](platform::db::Recordset& rs) {
        tracks.append(Track{rowValues(rs, kTrackFields), {}});
    }); !walked.ok())
        return walked.error();
    if (tracks.isEmpty()) {
        ShowPrintMessage(c, QStringLiteral("Keine SCD012-Daten vorhanden!"));
        return tracks;
    }

    auto certificates = OpenSchoolRows(c, QStringLiteral("SELECT * FROM Satz54 WHERE zSNR = ?"));
    if (!certificates.ok())
        return tracks;
    // Collects the certificates under their track's id, in the order in which the rows arrive. A
    // row without an id is dropped, since toLongLong would turn null into 0 and could join it to a
    // track with the id 0.
    QHash<qint64, QList<QVariantHash>> byTrack;
    // A query that fails to open lets the printout go on, but a failure while walking the rows
    // ends it, so tracks are not printed with only part of their certificates.
    if (platform::Status walked = platform::db::ForEachRow(*certificates.value(), [&](platform::db::Recordset& rs) {
        const QVariant id = rs.value(u"V54Satz51ID"_s);
        if (!id.isNull())
            byTrack[id.toLongLong()].append(rowValues(rs, kCertificateFields));
    }); !walked.ok())
        return walked.error();
    for (Track& t : tracks) {
        // A track without an id keeps its empty list, and so does one whose id no certificate row
        // carries.
        const QVariant id = t.values.value(u"V51SatzID"_s);
        if (!id.isNull())
            t.certificates = byTrack.value(id.toLongLong());
    }
    return tracks;
}

QString text(const QVariantHash& row, const char16_t* field)
{
    return TextCell(row.value(str(field)));
}
QString count(const QVariantHash& row, const char16_t* field)
{
    return CountCell(row.value(str(field)));
}

// --- General schools, vocational colleges, Waldorf schools -----------------------

struct TrackLayout {
    // The widths in heading3 and rowFormat have to agree column by column, and the upper headings
    // span groups of them. In kWaldorfLayout 400 + 600 + 600 + 1900 make the 3500 over the track
    // cells, and four times 795 make the 3180 over the counts.
    const char16_t* heading1;  // format and rows
    const char16_t* heading2Format;
    const char16_t* heading2Rows;
    const char16_t* heading3;  // format and rows
    const char16_t* rowFormat;
    // Listed in the column order of rowFormat. The keys, the SBH cell, the marker, four counts
    // and, with bestCell, one more cell have to fill its columns: 4 + 1 + 1 + 4 + 1 = 11 for
    // kGeneralLayout. The span only points at the constant arrays below.
    std::span<const char16_t* const> keys;  // the cells before the SBH mark
    // Decides whether the row ends with the V51BEST mark; the vocational format has no column for
    // it.
    bool bestCell;
    const char16_t* remarkFormat;
    int remarkHeadingStyle;
    int signatureParagraphs;
};

constexpr const char16_t* kGeneralKeys[] = {u"V51JG", u"V51SGL", u"V51FSP", u"V51FSP2"};
// Starts with V51SGL and V51FKNEU, as both the headings and the vocational sort order do.
constexpr const char16_t* kVocationalKeys[] = {u"V51SGL", u"V51FKNEU", u"V51JG", u"V51FSP", u"V51FSP2"};
constexpr const char16_t* kWaldorfKeys[] = {u"V51JG", u"V51FSP", u"V51FSP2"};
constexpr const char16_t* kWideWaldorfKeys[] = {u"V51JG", u"V51SGL", u"V51FKNEU", u"V51FSP", u"V51FSP2"};

constexpr TrackLayout kGeneralLayout{
    u"^4000|350|^3180|^1600;Bildungsgang||Summenwerte|;",
    u"^4000|350|^1590|^1590|^1600;",
    kLeaverSumRows,
    u"^400|^500|^600|^600|^1900|350|^795|^795|^795|^790|^1600;JG|SGL|FSP1|FSP2|Intensivpäd.Förd.SBH||Zus|Ausl|Zus|Ausl|;",
    u"^400|^500|^600|^600|^1900|350|>795|>795|>795|>790|^1600;",
    kGeneralKeys,
    true,
    u"^10200;",
    7,
    5,
};
constexpr TrackLayout kVocationalLayout{
    u"^4700|350|^3095;Bildungsgang||Summenwerte;",
    u"^4700|350|^1545|^1545;",
    kLeaverSumRowsVocational,
    u"^500|^600|^500|^600|^600|^1900|350|^772|^773|^772|^773;SGL|FK|JG|FSP1|FSP2|Intensivpäd.Förd.SBH||Zus|Ausl|Zus|Ausl;",
    u"^500|^600|^500|^600|^600|^1900|350|>772|>773|>772|>773;",
    kVocationalKeys,
    false,
    u"^9835;",
    9,
    10,
};
constexpr TrackLayout kWaldorfLayout{
    u"^3500|350|^3180|^1600;Bildungsgang||Summenwerte;",
    u"^3500|350|^1590|^1590|^1600;",
    kLeaverSumRows,
    u"^400|^600|^600|^1900|350|^795|^795|^795|^795|^1600;JG|FSP1|FSP2|Intensivpäd.Förd.SBH||Zus|Ausl|Zus|Ausl|;",
    u"^400|^600|^600|^1900|350|>795|>795|>795|>795|^1600;",
    kWaldorfKeys,
    true,
    u"^10200;",
    9,
    10,
};
constexpr TrackLayout kWideWaldorfLayout{
    u"^4900|350|^4200|^1600;Bildungsgang||Summenwerte|;",
    u"^4900|350|^2100|^2100|^1600;",
    kLeaverSumRows,
    u"^600|^600|^600|^600|^600|^1900|350|^1050|^1050|^1050|^1050|^1600;"
    u"JG|SGL|FK|FSP1|FSP2|Intensivpäd.Förd.SBH||Zus|Ausl|Zus|Ausl|;",
    u"^600|^600|^600|^600|^600|^1900|350|>1050|>1050|>1050|>1050|^1600;",
    kWideWaldorfKeys,
    true,
    u"^10200;",
    9,
    10,
};

constexpr auto kCertificateFormat = u"<850|^850|^850|350|<1100;";

// The z and w rows of a track.
QList<QStringList> trackRows(const TrackLayout& layout, const QVariantHash& row)
{
    QStringList z;
    for (const char16_t* key : layout.keys)
        z.append(text(row, key));
    z.append(YesNoCell(row.value(u"V51SBH"_s)));
    // Gives w as many empty cells as z has so far, so that the letter w lands directly below the
    // z.
    QStringList w;
    for (qsizetype i = 0; i < z.size(); ++i)
        w.append(QString());
    // The counts run 93, 94, 91, 92 and not in number order. Both lines have to keep the same
    // sequence, or a figure would stand under the wrong heading.
    z << u"z"_s << count(row, u"V5193") << count(row, u"V5194") << count(row, u"V5191") << count(row, u"V5192");
    w << u"w"_s << count(row, u"V5193W") << count(row, u"V5194W") << count(row, u"V5191W") << count(row, u"V5192W");
    if (layout.bestCell) {
        z.append(YesNoCell(row.value(u"V51BEST"_s)));
        w.append(QString());
    }
    return {z, w};
}

QList<QStringList> certificateRows(const QList<QVariantHash>& certificates)
{
    // Each certificate becomes two lines, and printTrackBlock relies on this when it counts 2 *
    // size.
    QList<QStringList> rows;
    for (const QVariantHash& r : certificates) {
        rows.append({text(r, u"V54AART"), text(r, u"V54JAHRG"), text(r, u"V54NAT"), u"z"_s, count(r, u"V5462")});
        rows.append({QString(), QString(), QString(), u"w"_s, count(r, u"V5462W")});
    }
    return rows;
}

// The count after a body that may run over the page: what went beyond
// line 72 is added again once the table is out.
int overflowOf(int pageLineCount)
{
    // With 72 lines to a page, 72 gives 0, 73 gives 1 and 80 gives 8.
    return pageLineCount >= kPageLines + 1 ? pageLineCount - kPageLines : 0;
}

void newPageWithoutHeading(errors::PrintContext& c)
{
    // Has to come before NewPage, because the page start goes by this value and would otherwise
    // repeat the headings of the table printed last.
    c.window.LeaversPrintSection = kNoHeading;
    c.doc.NewPage();
}

// Prints the track rows, then the certificates, then the remark. Each part adds its lines to
// PageLineCount before the next part tests its own break line, so the order of counting and
// testing matters.
void printTrackBlock(errors::PrintContext& c, const TrackLayout& layout, const Track& track)
{
    Document& d = c.doc;
    errors::PrintWindowState& w = c.window;
    // The test of PageHasRows keeps a first track from leaving an empty page behind it.
    if (w.PageLineCount > kTrackBreakLine && w.PageHasRows > 0)
        newPageWithoutHeading(c);

    d.FontSize(8);
    d.TableStyle(9);
    d.FontBold(true);
    w.LeaversPrintSection = kNoHeading;
    d.AddTable(str(layout.heading1));
    d.AddTable(str(layout.heading2Format) + str(layout.heading2Rows));
    d.AddTable(str(layout.heading3));
    d.FontBold(false);
    d.TableStyle(7);
    // The headings were printed without a section. Section and row format change to the body just
    // before the rows, so that a page break within them repeats the headings that belong to them.
    w.LeaversPrintSection = kTrackRows;
    w.BodyRowFormat = str(layout.rowFormat);
    d.AddTable(TableOf(str(layout.rowFormat), trackRows(layout, track.values)));
    w.PageLineCount += 9;

    if (!track.certificates.isEmpty()) {
        if (w.PageLineCount > kCertificateBreakLine)
            newPageWithoutHeading(c);
        d.Paragraph(QString());
        w.PageLineCount += 1;
        d.TableStyle(9);
        d.FontBold(true);
        d.AddTable(QStringLiteral("^4000;Abgänge nach Erreichen der Vollzeitschulpflicht;"));
        d.AddTable(str(kCertificateFormat) + u"Art|Geburts-|Staats-||Schüler-;|jahr|angeh.||zahl;");
        // The title and two lines of column names make 3, and each certificate adds its z and w
        // line: four certificates count as 11.
        w.PageLineCount += 3 + 2 * static_cast<int>(track.certificates.size());
        // Taken from the planned count before the table is printed, and added after it. With 59
        // lines after the track and eight certificates, 59 + 1 + 19 = 79 gives an overflow of 7.
        const int overflow = overflowOf(w.PageLineCount);
        d.FontBold(false);
        d.TableStyle(7);
        w.LeaversPrintSection = kCertificates;
        w.BodyRowFormat = str(kCertificateFormat);
        d.AddTable(TableOf(str(kCertificateFormat), certificateRows(track.certificates)));
        w.PageLineCount += overflow;
    }

    const QVariant memo = track.values.value(u"V51MEMO"_s);
    // Only a null remark is left out. An empty text still prints the heading and counts as one
    // line.
    if (!memo.isNull()) {
        const QString remark = memo.toString();
        if (w.PageLineCount > kRemarkBreakLine)
            newPageWithoutHeading(c);
        d.Paragraph(QString());
        w.PageLineCount += 1;
        d.TableStyle(layout.remarkHeadingStyle);
        d.FontBold(true);
        d.AddTable(str(layout.remarkFormat) + u"Bemerkung;");
        w.PageLineCount += 1 + RemarkLines(remark);
        const int overflow = overflowOf(w.PageLineCount);
        d.FontBold(false);
        d.TableStyle(7);
        w.LeaversPrintSection = kRemark;
        w.BodyRowFormat = str(layout.remarkFormat);
        // The remark stays one cell whatever separators it holds.
        d.AddTable(TableOf(str(layout.remarkFormat), {{remark}}));
        w.PageLineCount += overflow;
    }

    // Cleared again so that a page break in the empty lines below repeats no heading.
    w.LeaversPrintSection = kNoHeading;
    d.Paragraph(QString());
    d.Paragraph(QString());
    w.PageLineCount += 2;
    w.PageHasRows = 1;
}

platform::Status printFilled(errors::PrintContext& c, const TrackLayout& layout, LeaversGroup group)
{
    auto read = readTracks(c, LeaverTracksOrder(group, c.app.school.CurrentSchoolNumber));
    if (!read.ok())
        return read.error();
    const QList<Track>& tracks = read.value();
    // No message is needed here, as readTracks has already shown one. The printout ends with an ok
    // status and without a signature block.
    if (tracks.isEmpty())
        return {};
    for (const Track& t : tracks)
        printTrackBlock(c, layout, t);
    c.window.FormTableEnded = true;
    PrintSignatureBlock(c, SignatureLayout::A, layout.signatureParagraphs);
    return {};
}

// --- Adult-education colleges ----------------------------------------------------

struct AdultLayout {
    QString heading1;
    QString heading2Format;
    QString heading2Rows;
    bool wide;
};

AdultLayout adultLayout(const QString& schoolNumber)
{
    const QString groupRow = u"Bildungsgang||Summe der Abg.|Abgänger/innen nach Abgangsarten;"_s;
    // The wide form has one more 850 column, for V51FKNEU, so its first heading cell is 2550 and
    // not 1700 wide. To the right of it both forms have the same widths, with 850 + 1275 + 1275 +
    // 350 + 850 making the 4600 of the last heading.
    if (IsWideAdultEducationLayout(schoolNumber))
        return {u"^2550|^350|^2550|^4600;"_s + groupRow, u"^850|^850|^850|^350|^1275|^1275|^850|^1275|^1275|350|^850;"_s,
                u"Sem.-|Kenn-|Fach-||Zus.|Ausl.|Abg.-|Geburts-|Staats-||Zus.;Nr.|zeichen|klasse||||art|jahr|angeh.||;"_s,
                true};
    return {u"^1700|^350|^2550|^4600;"_s + groupRow, u"^850|^850|^350|^1275|^1275|^850|^1275|^1275|350|^850;"_s,
            u"Sem.-|Kenn-||Zus.|Ausl.|Abg.-|Geburts-|Staats-||Zus.;Nr.|zeichen||||art|jahr|angeh.||;"_s, false};
}

// The two lines of a certificate row (or of a track without one): the track
// columns and its totals only where `withTrack`.
QList<QStringList> adultLines(bool wide, const QVariantHash& track, const QVariantHash* certificate, bool withTrack)
{
    // A line has 11 cells in the wide form (3 + 1 + 2 + 3 + 1 + 1) and 10 in the narrow one,
    // always matching heading2Format. The branches without data therefore append empty cells
    // instead of leaving them out, which would shift the later columns to the left.
    QStringList z;
    QStringList w;
    // The order has to match the columns in adultLayout.
    const QList<const char16_t*> keys = wide ? QList<const char16_t*>{u"V51JG", u"V51SFZ", u"V51FKNEU"}
                                             : QList<const char16_t*>{u"V51JG", u"V51SFZ"};
    for (const char16_t* key : keys) {
        z.append(withTrack ? text(track, key) : QString());
        w.append(QString());
    }
    z << u"z"_s;
    w << u"w"_s;
    if (withTrack) {
        z << text(track, u"V5191") << text(track, u"V5192");
        w << text(track, u"V5191W") << text(track, u"V5192W");
    } else {
        z << QString() << QString();
        w << QString() << QString();
    }
    if (certificate) {
        z << text(*certificate, u"V54AART") << text(*certificate, u"V54JAHRG") << text(*certificate, u"V54NAT")
          << u"z"_s << count(*certificate, u"V5462");
        w << QString() << QString() << QString() << u"w"_s << count(*certificate, u"V5462W");
    } else {
        // A track without certificates still shows the second z and w, but with an empty count.
        z << QString() << QString() << QString() << u"z"_s << QString();
        w << QString() << QString() << QString() << u"w"_s << QString();
    }
    return {z, w};
}

}  // namespace

// Returns the column list that readTracks puts behind ORDER BY. The school number only chooses
// between fixed lists and never becomes part of the text.
QString LeaverTracksOrder(LeaversGroup group, const QString& schoolNumber)
{
    switch (group) {
    case LeaversGroup::General:
        return u"V51Sort, V51JG, V51SGL, V51FKNEU, V51FSP, V51FSP2, V51SBH DESC;"_s;
    case LeaversGroup::Vocational:
        return u"V51SGL, V51FKNEU, V51JG, V51FSP, V51FSP2, V51SBH DESC;"_s;
    case LeaversGroup::AdultEducation:
        return u"V51SORT, V51JG, V51SFZ, V51FKNEU ;"_s;
    // Leaves the switch because this group alone needs the school number to choose its order.
    case LeaversGroup::Waldorf:
        break;
    }
    // Only under its first number does this school sort without section and
    // specialised class.
    if (core::IsWaldorfSchoolWithOwnRules(schoolNumber))
        return u"V51SORT, V51JG, V51FSP, V51SBH DESC;"_s;
    return u"V51SORT, V51JG, V51SGL, V51FKNEU, V51FSP, V51SBH DESC;"_s;
}

bool IsWideWaldorfLayout(const QString& schoolNumber)
{
    // LeaverTracksOrder uses a different check for its short order, so the wide layout and the
    // short order need not go together.
    return core::IsWaldorfSchoolWithOwnRulesByEitherNumber(schoolNumber);
}

bool IsWideAdultEducationLayout(const QString& schoolNumber)
{
    return core::IsCollegeWithOwnRulesByEitherNumber(schoolNumber);
}

int RemarkLines(const QString& remark)
{
    // 110 characters count as one line and 111 as two; longer remarks stay at two. The result only
    // feeds the line count, and the text itself is printed whole.
    return remark.size() < 111 ? 1 : 2;
}

platform::Status PrintLeaversGeneral(errors::PrintContext& c)
{
    PrintoutOpening(c, QStringLiteral("SCD012|"), 3, 2);
    // Matches the last argument of the opening, as in the other entry functions. The page breaks
    // of the tracks build on this number, so it is set before any of them is printed.
    c.window.PageLineCount = 2;
    // The blank form runs no query and reports no status, so this branch always ends as ok.
    if (c.app.print.PrintBlankForm) {
        PrintLeaversBlankGeneral(c);
        return {};
    }
    return HauptSCD012A(c);
}

platform::Status PrintLeaversVocational(errors::PrintContext& c)
{
    PrintoutOpening(c, QStringLiteral("SCD012|"), 3, 1);
    // The opening is called with 1 here, not 2, and the count starts accordingly.
    c.window.PageLineCount = 1;
    c.doc.FontBold(false);
    if (c.app.print.PrintBlankForm) {
        HauptSCD012LeerBK(c);
        return {};
    }
    return HauptSCD012BK(c);
}

platform::Status PrintLeaversAdultEducation(errors::PrintContext& c)
{
    PrintoutOpening(c, QStringLiteral("SCD012 Abgänge|"), 3, 2);
    c.window.PageLineCount = 2;
    if (c.app.print.PrintBlankForm) {
        HauptSCD012LeerWB(c);
        return {};
    }
    return PrintLeaversFilledAdultEducation(c);
}

platform::Status HauptSCD012_DruckFW(errors::PrintContext& c)
{
    PrintoutOpening(c, QStringLiteral("SCD012|"), 3, 2);
    c.window.PageLineCount = 2;
    c.doc.FontBold(false);
    c.doc.TableStyle(7);
    if (c.app.print.PrintBlankForm) {
        HauptSCD012LeerFW(c);
        return {};
    }
    return HauptSCD012FW(c);
}

platform::Status HauptSCD012A(errors::PrintContext& c)
{
    return printFilled(c, kGeneralLayout, LeaversGroup::General);
}

platform::Status HauptSCD012BK(errors::PrintContext& c)
{
    return printFilled(c, kVocationalLayout, LeaversGroup::Vocational);
}

platform::Status HauptSCD012FW(errors::PrintContext& c)
{
    // The blank Waldorf form uses the same check, so a school gets the wide layout for both forms
    // or for neither.
    const bool wide = IsWideWaldorfLayout(c.app.school.CurrentSchoolNumber);
    return printFilled(c, wide ? kWideWaldorfLayout : kWaldorfLayout, LeaversGroup::Waldorf);
}

// Expects PageLineCount as PrintLeaversAdultEducation sets it. At 2 the first track takes the
// branch that prints the headings, which also sets BodyRowFormat before a break between tracks can
// occur.
platform::Status PrintLeaversFilledAdultEducation(errors::PrintContext& c)
{
    auto read = readTracks(c, LeaverTracksOrder(LeaversGroup::AdultEducation, c.app.school.CurrentSchoolNumber));
    if (!read.ok())
        return read.error();
    const QList<Track>& tracks = read.value();
    if (tracks.isEmpty())
        return {};

    Document& d = c.doc;
    errors::PrintWindowState& w = c.window;
    const AdultLayout layout = adultLayout(c.app.school.CurrentSchoolNumber);
    bool first = true;
    for (const Track& track : tracks) {
        d.FontBold(true);
        d.TableStyle(7);
        if (w.PageLineCount < kAdultTrackLimit) {
            // The two empty lines only part tracks on the same page. The first track follows the
            // opening directly, and a track on a new page needs no gap.
            if (!first) {
                d.Paragraph(QString());
                d.Paragraph(QString());
                w.PageLineCount += 2;
            }
            d.AddTable(layout.heading1);
            d.AddTable(layout.heading2Format + layout.heading2Rows);
            w.BodyRowFormat = layout.heading2Format;
        } else {
            // The page start prints both headings.
            newPageWithoutHeading(c);
            w.PageLineCount = 2;
        }
        // One line for the group heading and two for the column names, whether printed above or by
        // the page start. After a new page the count is therefore 5.
        w.PageLineCount += 3;
        d.FontBold(false);

        if (track.certificates.isEmpty()) {
            // The null certificate still yields a z and w pair, so the totals of a track without
            // certificates are printed.
            d.AddTable(TableOf(layout.heading2Format, adultLines(layout.wide, track.values, nullptr, true)));
            w.PageLineCount += 2;
            w.LeaversPrintSection = kTrackRows;
        } else {
            // Only the first pair carries the track and its totals.
            for (qsizetype i = 0; i < track.certificates.size(); ++i) {
                d.TableStyle(7);
                d.AddTable(TableOf(layout.heading2Format,
                                   adultLines(layout.wide, track.values, &track.certificates[i], i == 0)));
                w.PageLineCount += 2;
                // Set after each pair, so from the second pair on a page break inside the
                // certificate list finds the track section in place.
                w.LeaversPrintSection = kTrackRows;
            }
        }
        d.TableStyle(7);
        d.FontBold(true);
        // A count of 75 becomes 3, while 72 stays. This has to happen before the remark is tested,
        // as a count carried over from the page before would open a new page needlessly.
        if (w.PageLineCount > kPageLines)
            w.PageLineCount -= kPageLines;

        const QVariant memo = track.values.value(u"V51MEMO"_s);
        if (!memo.isNull()) {
            const QString remark = memo.toString();
            d.FontBold(false);
            const int lines = RemarkLines(remark);
            if (w.PageLineCount > kAdultRemarkBreakLine) {
                // A page opened by a remark carries no track headings.
                w.LeaversPrintSection = kRemarkPage;
                d.NewPage();
                w.PageLineCount = 2;
            }
            // kRemarkPage is meant for the page start only. The heading is printed without a
            // section, and kRemark follows just before the text.
            w.LeaversPrintSection = kNoHeading;
            d.Paragraph(QString());
            d.TableStyle(9);
            d.FontBold(true);
            d.AddTable(QStringLiteral("^10200;Bemerkung;"));
            w.PageLineCount += 1;
            d.FontBold(false);
            d.TableStyle(7);
            w.LeaversPrintSection = kRemark;
            d.AddTable(TableOf(QStringLiteral("^10200;"), {{remark}}));
            w.PageLineCount += lines;
        }
        w.PageHasRows = 1;
        first = false;
    }
    w.FormTableEnded = true;
    // AdultLayout has no field for the signature paragraphs, so both widths use 10.
    PrintSignatureBlock(c, SignatureLayout::A, 10);
    return {};
}

void HauptSCD012LeerWB(errors::PrintContext& c)
{
    Document& d = c.doc;
    const AdultLayout layout = adultLayout(c.app.school.CurrentSchoolNumber);
    c.window.BodyRowFormat = layout.heading2Format;
    // The marker columns: z and w beside the track's totals and beside the
    // certificate's count; the lines end after the second.
    const int firstMarker = layout.wide ? 3 : 2;
    // Counted from 0. Between the letters lie two totals and three certificate cells, so the
    // second is six further on: 3 and 9 in the wide form, 2 and 8 in the narrow one.
    const int secondMarker = firstMarker + 6;
    QList<QStringList> pair(2);
    for (int i = 0; i <= secondMarker; ++i) {
        const bool marker = i == firstMarker || i == secondMarker;
        pair[0].append(marker ? u"z"_s : QString());
        pair[1].append(marker ? u"w"_s : QString());
    }
    // With 0 pairs each copy still gets its headings and the remark box.
    const int pairs = BlankAdultEducationPairs(c.app.print.BlankFormLines);
    for (int copy = 1; copy <= c.app.print.BlankFormCopies; ++copy) {
        // The break comes before each further copy, so no empty page follows the last one.
        if (copy > 1)
            d.NewPage();
        d.FontSize(8);
        d.TableStyle(9);
        d.FontBold(true);
        d.AddTable(layout.heading1);
        d.AddTable(layout.heading2Format + layout.heading2Rows);
        for (int j = 0; j < pairs; ++j) {
            d.FontBold(false);
            d.TableStyle(7);
            d.FontSize(12);
            d.AddTable(TableOf(layout.heading2Format, pair));
        }
        d.Paragraph(QString());
        d.Paragraph(QString());
        d.FontBold(true);
        d.TableStyle(9);
        d.FontSize(8);
        d.CursorY(d.CursorY() + 150);
        d.AddTable(QStringLiteral("^10200;Bemerkung;"));
        d.FontBold(false);
        d.FontSize(12);
        d.AddTable(TableOf(QStringLiteral("^10200;"), EmptyRows(2, 1)));
        d.Paragraph(QString());
        d.Paragraph(QString());
    }
}

// For 20 lines j runs from 4 to 16 in steps of 2, and (20 - 8) / 2 + 1 gives the same 7 pairs.
// Both 8 and 9 lines give one pair, since the division drops the remainder, and fewer than 8 give
// none.
int BlankAdultEducationPairs(int blankFormLines)
{
    // j = 4, 6, ... while j <= lines - 4
    return blankFormLines - 4 >= 4 ? (blankFormLines - 8) / 2 + 1 : 0;
}

}  // namespace print

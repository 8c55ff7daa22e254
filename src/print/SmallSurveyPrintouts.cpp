/*
 * Builds four small survey printouts on the document and window state held in the print context:
 * boarding places, children of travelling families, year-9 electives and German support groups.
 * Each one queries a single table by school number, then writes an opening, the heading tables and
 * the body, and where the filled form is printed, a signature. Rows are opened before anything is
 * written, so a failed query leaves the document untouched. The two support-group printouts share
 * one routine driven by a layout constant. The printouts also keep the window's body row format or
 * page line count in step with the tables they add, so the order of these settings and the table
 * calls matters.
 */
#include "print/SmallSurveyPrintouts.h"

#include "core/App.h"
#include "platform/db/Recordset.h"
#include "platform/report/Document.h"
#include "print/PrintoutBlocks.h"

#include <span>

namespace print {

namespace {

using platform::report::Document;

// Opens the school's rows; a missing table is shown and gives no recordset.
// Any other failure ends the printout with it.
struct Opened {
    // Null whenever no rows could be opened. Callers test this pointer and not the status, because
    // a missing table also leaves them without a recordset.
    std::unique_ptr<platform::db::Recordset> rs;
    // What the caller returns unchanged when there is no recordset.
    platform::Status status;
};
Opened openOrSay(errors::PrintContext& c, const char16_t* sql)
{
    Opened o;
    o.status = OpenSchoolRowsOrTell(c, str(sql), o.rs);
    return o;
}

// --- Boarding places -----------------------------------------------------------

constexpr auto kBoardingHeading1Format = u"^1600|^1600|^1600|^1600;";
// Seven columns that line up under the four of the first heading row: each 1600 there is split
// into two of 800 (possible and occupied), so both rows are 6400 wide. The data row uses this
// format too.
constexpr auto kBoardingHeading2Format = u"^1600|^800|^800|^800|^800|^800|^800;";
// Kept in column order, possible before occupied for male, female and neutral. The data row is
// filled by walking this array, so reordering it would put counts under the wrong heading.
constexpr const char16_t* kBoardingPlaces[] = {u"X97INTM", u"X97INTMB", u"X97INTW", u"X97INTWB", u"X97INTN",
                                               u"X97INTNB"};

// --- Travelling families -------------------------------------------------------

constexpr auto kTravellersFormat = u"<6000|>500;";
struct TravellersGroup {
    const char16_t* label;
    const char16_t* field;
};
// Printed in this order, one table per entry. The group of unknown affiliation (X92KU) is not
// listed, because its label takes two rows and needs a table of its own.
constexpr TravellersGroup kTravellersGroups[] = {
    {u"Kinder von Schaustellern", u"X92KS"},
    {u"Kinder von Circusangehörigen", u"X92KC"},
    {u"Kinder von Binnenschiffern", u"X92KB"},
    {u"Kinder von anderen beruflich Reisenden", u"X92KA"},
};

// --- Electives -----------------------------------------------------------------

constexpr auto kElectivesTitleFormat = u"^8010;";
constexpr auto kElectivesTitle =
    u"Wahlpflichtkurse in der Sekundarstufe I nach §17 Abs.3  APO-SI für die Klasse 9";
constexpr auto kElectivesHeadingFormat = u"^6000|^1000|^1000;";
// Same widths as the heading, but with the course name left-aligned. The empty form reuses the
// heading format for its writing rows instead.
constexpr auto kElectivesBodyFormat = u"<6000|^1000|^1000;";
// The one placeholder takes the school number. The sort order here is the printed order, since the
// rows are not sorted again.
constexpr auto kElectivesSql = u"SELECT * FROM Satz72 WHERE zSNR = ? ORDER BY U72WPUAB;";

platform::report::TableData electivesTitle()
{
    return TableOf(str(kElectivesTitleFormat), {{str(kElectivesTitle)}});
}
platform::report::TableData electivesHeading()
{
    return TableOf(str(kElectivesHeadingFormat),
                   {{QStringLiteral("Bezeichnung des Angebots"), QStringLiteral("1. Fach"), QStringLiteral("2. Fach")}});
}

// --- German support groups -----------------------------------------------------

// One measure: its label and its three counts; a measure without newcomers
// has no third field.
struct SupportMeasure {
    const char16_t* label;
    const char16_t* groups;
    const char16_t* participants;
    // Where this is null the cell stays empty instead of showing 0, and the measure adds nothing
    // to the newcomer sum.
    const char16_t* newcomers;  // nullptr: none
};
constexpr SupportMeasure kGeneralMeasures[] = {
    {u"Deutschförderklasse (eigene Lerngruppe)", u"X90DFKGR", u"X90DFKTI", u"X90DFKTNZ"},
    {u"Deutschfördergruppe", u"X90DFGGR", u"X90DFGTI", u"X90DFGTNZ"},
};
constexpr SupportMeasure kVocationalMeasures[] = {
    {u"Internationale Förderklassen (eigene Lerngruppe)", u"X90IFKGR", u"X90IFKTI", nullptr},
    {u"Fit für mehr (eigene Lerngruppe)", u"X90FFMGR", u"X90FFMTI", nullptr},
    {u"Förderzentren für Flüchtlinge (eigene Lerngruppe)", u"X90FFFGR", u"X90FFFTI", nullptr},
    {u"Deutschfördergruppe in Anlage A - duales System", u"X90ADSGR", u"X90ADSTI", u"X90ADSTNZ"},
    {u"Deutschfördergruppe in Anlage A - Ausbildungsvorbereitung", u"X90AAVGR", u"X90AAVTI", u"X90AAVTNZ"},
    {u"Deutschfördergruppe in Anlage B", u"X90BGR", u"X90BTI", u"X90BTNZ"},
    {u"Deutschfördergruppe in Anlage C", u"X90CGR", u"X90CTI", u"X90CTNZ"},
    {u"Deutschfördergruppe in Anlage D", u"X90DGR", u"X90DTI", u"X90DTNZ"},
    {u"Deutschfördergruppe in Anlage E", u"X90EGR", u"X90ETI", u"X90ETNZ"},
};

// Everything in which the two support-group forms differ. The span only refers to its measures, so
// they must outlive the layout; the constant arrays above do.
struct SupportLayout {
    std::span<const SupportMeasure> measures;
    const char16_t* headingFormat;
    const char16_t* bodyFormat;
    const char16_t* sumFormat;
    // The general rows end after their last count; the vocational rows have
    // one more, empty cell (two where the newcomer count is missing).
    bool trailingCell;
};
// The three formats must keep the same widths, 3350 and three times 2550, or the heading, body and
// sum tables would no longer line up. Only the alignment differs between them.
constexpr SupportLayout kGeneralSupport{kGeneralMeasures, u"^3350|^2550|^2550|^2550;", u"^3350|>2550|>2550|>2550;",
                                        u">3350|>2550|>2550|>2550;", false};
constexpr SupportLayout kVocationalSupport{kVocationalMeasures, u"^4900|^1850|^1850|^2350;",
                                           u"^4900|>1850|>1850|>2350;", u">4900|>1850|>1850|>2350;", true};

// Gives the printed text only: Null becomes "0" and " 12 " becomes "12". The sums are taken from
// the raw value, not from this text.
QString supportCount(const QVariant& value)
{
    return value.isNull() ? QStringLiteral("0") : value.toString().trimmed();
}

// The recordset stays null for a blank form and for a missing table. The blank form then prints
// the labels with empty cells, while a missing table or a school without a row gives heading and
// signature only. Any other failure returns before the opening is written.
platform::Status printSupportGroups(errors::PrintContext& c, const SupportLayout& layout)
{
    const bool blank = c.app.print.PrintBlankForm;
    std::unique_ptr<platform::db::Recordset> rs;
    if (!blank) {
        // A missing table is not reported: the form stays without body.
        auto opened = OpenSchoolRows(c, QStringLiteral("SELECT * FROM Satz90 WHERE zSNR = ?"));
        if (opened.ok())
            rs = std::move(opened.value());
        else if (!IsMissingTable(opened.error()))
            return opened.error();
    }

    PrintoutOpening(c, QStringLiteral("Deutschfördergruppen|"), 1, 0);
    Document& d = c.doc;
    d.Paragraph(QStringLiteral("Teilnehmer/ -innen an Deutschfördergruppen:"));
    d.AddTable(TableOf(str(layout.headingFormat),
                       {
                           {QStringLiteral("Gruppe"), QStringLiteral("Anzahl"), QStringLiteral("Anzahl Teilnehmer"),
                            QStringLiteral("darunter: Anzahl neu")},
                           {QString(), QStringLiteral("Klassen/Gruppen"), QStringLiteral("insgesamt"),
                            QStringLiteral("zugewanderte Teilnehmer")},
                       }));
    d.FontBold(false);
    d.TableStyle(7);
    const QString bodyFormat = str(layout.bodyFormat);
    c.window.BodyRowFormat = bodyFormat;

    // The blank form ends inside this branch, without sum row or signature block.
    if (blank) {
        QList<QStringList> rows;
        for (const SupportMeasure& m : layout.measures)
            rows.append({str(m.label), QString(), QString(), QString()});
        d.AddTable(TableOf(bodyFormat, rows));
        return {};
    }

    // Only the first row is read: all measures of a school are columns of one record, so there is
    // no loop over the recordset.
    if (rs && !rs->eof()) {
        QList<QStringList> rows;
        qint64 groups = 0;
        qint64 participants = 0;
        qint64 newcomers = 0;
        for (const SupportMeasure& m : layout.measures) {
            const QVariant g = rs->value(str(m.groups));
            const QVariant p = rs->value(str(m.participants));
            QStringList row{str(m.label), supportCount(g), supportCount(p)};
            // Sums run alongside the rows, so they cover exactly the measures printed. With 2
            // groups in one measure and 3 in the next, the sum row shows 5.
            groups += WholeNumberOf(g);
            participants += WholeNumberOf(p);
            if (m.newcomers) {
                const QVariant n = rs->value(str(m.newcomers));
                row.append(supportCount(n));
                newcomers += WholeNumberOf(n);
            } else {
                row.append(QString());
            }
            if (layout.trailingCell)
                row.append(QString());
            rows.append(row);
        }
        d.AddTable(TableOf(bodyFormat, rows));
        // Bold is for the sum row alone and is switched off again before the signature.
        d.FontBold(true);
        d.AddTable(TableOf(str(layout.sumFormat),
                           {{QStringLiteral("Summe:"), QString::number(groups), QString::number(participants),
                             QString::number(newcomers), QString()}}));
    }

    d.FontSize(8);
    d.FontBold(false);
    PrintSignatureBlock(c, SignatureLayout::B);
    return {};
}

}  // namespace

// Compares the value as text, so a numeric 1 and the text "1" both match. Null has to be caught
// first, as it would otherwise turn into an empty string and end up as "kein Internat", the result
// for every code other than 1, 2 and 3.
QString BoardingKindText(const QVariant& kind)
{
    if (kind.isNull())
        return {};
    const QString code = kind.toString();
    if (code == u"1")
        return QStringLiteral("nur Jungen");
    if (code == u"2")
        return QStringLiteral("nur Mädchen");
    if (code == u"3")
        return QStringLiteral("neutral");
    return QStringLiteral("kein Internat");
}

platform::Status PrintBoarding(errors::PrintContext& c)
{
    const bool blank = c.app.print.PrintBlankForm;
    Opened opened;
    if (!blank) {
        opened = openOrSay(c, u"SELECT * FROM Satz97 WHERE zSNR = ?");
        if (!opened.rs)
            return opened.status;
    }

    PrintoutOpening(c, QStringLiteral("Internatsplätze|"), 1, 2);
    Document& d = c.doc;
    d.Paragraph(QStringLiteral("Internatsplätze aufgeteilt nach Geschlecht und neutral:"));
    c.window.BodyRowFormat = str(kBoardingHeading1Format);
    d.AddTable(TableOf(c.window.BodyRowFormat, {{QStringLiteral("Internat"), QStringLiteral("Männlich"),
                                                 QStringLiteral("Weiblich"), QStringLiteral("Neutral")}}));
    const QString format = str(kBoardingHeading2Format);
    // Replaces the four-column format set for the first heading row, so the window is left with
    // the seven-column format that the body uses.
    c.window.BodyRowFormat = format;
    d.AddTable(TableOf(format, {{QString(), QStringLiteral("mögl."), QStringLiteral("bel."), QStringLiteral("mögl."),
                                 QStringLiteral("bel."), QStringLiteral("mögl."), QStringLiteral("bel.")}}));
    // Set outright, not added to, so earlier counting has no effect. A filled form with its one
    // data row ends at 5, and one without data stays at 4.
    c.window.PageLineCount = 4;
    d.FontBold(false);
    d.TableStyle(7);

    if (blank) {
        d.FontSize(12);
        d.AddTable(TableOf(format, EmptyRows(1, 1)));
        return {};
    }

    // A recordset is certain here: the blank form has already returned, and a filled form without
    // one left at the top.
    platform::db::Recordset& rs = *opened.rs;
    if (rs.eof()) {
        ShowPrintMessage(c, QStringLiteral("Keine Daten in Internat vorhanden!"));
    } else {
        // One cell for the kind plus six counts make up the seven columns of the format.
        QStringList row{BoardingKindText(rs.value(QStringLiteral("X97INT")))};
        for (const char16_t* field : kBoardingPlaces)
            row.append(TextCell(rs.value(str(field))));
        d.AddTable(TableOf(format, {row}));
        c.window.PageLineCount += 1;
    }
    d.FontSize(8);
    PrintSignatureBlock(c, SignatureLayout::B);
    return {};
}

// Has no branch for the blank form, so the table is opened on every call and nothing is printed
// without it.
platform::Status PrintTravellersChildren(errors::PrintContext& c)
{
    Opened opened = openOrSay(c, u"SELECT * FROM Satz92 WHERE zSNR = ?");
    if (!opened.rs)
        return opened.status;
    platform::db::Recordset& rs = *opened.rs;

    Document& d = c.doc;
    d.FontSize(8);
    PrintoutOpening(c, QStringLiteral("Kinder beruflich Reisender|"), 1, 2);
    d.Paragraph(QStringLiteral("Kinder beruflich Reisender"));
    d.FontBold(false);
    const QString format = str(kTravellersFormat);
    c.window.BodyRowFormat = format;

    if (rs.eof()) {
        ShowPrintMessage(c, QStringLiteral("Keine Daten über Kinder beruflich Reisender vorhanden!"));
    } else {
        // Each group a table of its own, an empty row after it.
        for (const TravellersGroup& g : kTravellersGroups)
            d.AddTable(TableOf(format, {{str(g.label), CountCell(rs.value(str(g.field)))}, {QString()}}));
        // The label of the last group goes on in a second row.
        d.AddTable(TableOf(format, {{QStringLiteral("Kindern von beruflich Reisenden,"),
                                     CountCell(rs.value(QStringLiteral("X92KU")))},
                                    {QStringLiteral("deren Zugehörigkeit zu einer Gruppe nicht bekannt ist")}}));
        // The nil-return sentence follows the group tables and does not replace them. It appears
        // only if the field is set and true; Null counts as not declared.
        const QVariant none = rs.value(QStringLiteral("X92FEHL"));
        if (!none.isNull() && none.toBool()) {
            d.Paragraph(QString());
            d.InlineText(QStringLiteral("An der Schule gibt es keine Kinder beruflich Reisender"));
        }
    }
    d.FontSize(8);
    PrintSignatureBlock(c, SignatureLayout::B);
    return {};
}

// Expects the caller to have written the opening already. The line count is raised step by step
// from whatever it was, by 1, 3 and 3, so by 7 in total, whereas the filled form sets a fixed
// start value.
void HauptWahlpflichtLeer(errors::PrintContext& c)
{
    Document& d = c.doc;
    d.AddTable(electivesTitle());
    c.window.PageLineCount += 1;
    d.AddTable(electivesHeading());
    c.window.PageLineCount += 3;
    d.FontBold(false);
    d.FontSize(8);
    d.TableStyle(7);
    d.FontSize(12);
    d.AddTable(TableOf(str(kElectivesHeadingFormat), EmptyRows(3, 3)));
    c.window.PageLineCount += 3;
}

platform::Status HauptWahlpflicht(errors::PrintContext& c)
{
    // Opened also for the empty form: without the table nothing is printed.
    Opened opened = openOrSay(c, kElectivesSql);
    if (!opened.rs)
        return opened.status;
    platform::db::Recordset& rs = *opened.rs;

    PrintoutOpening(c, QStringLiteral("Wahlpflichtkurse der Klasse 9|"), 1, 2);
    if (c.app.print.PrintBlankForm) {
        HauptWahlpflichtLeer(c);
        c.window.FormTableEnded = true;
        return {};
    }

    QList<QStringList> rows;
    // Holds the outcome of the last advance and is returned at the very end. If the second
    // moveNext fails, the two rows read so far are still printed and signed, and the caller then
    // gets the failure.
    platform::Status read;
    for (; !rs.eof(); read = rs.moveNext()) {
        // Checked before reading, so no row is taken from a recordset whose advance failed. If the
        // failed advance also reports the end, the loop stops by its condition and the failure is
        // kept just the same.
        if (!read.ok())
            break;
        rows.append({TextCell(rs.value(QStringLiteral("U72WPUAB"))), TextCell(rs.value(QStringLiteral("U72WPUF1"))),
                     TextCell(rs.value(QStringLiteral("U72WPUF2")))});
    }

    Document& d = c.doc;
    c.window.FormTableEnded = true;
    d.TableStyle(9);
    d.FontBold(true);
    d.AddTable(electivesTitle());
    d.AddTable(electivesHeading());
    // Fixed start value after title and heading; it has to be set before CountBodyRows is given
    // the number of body rows.
    c.window.PageLineCount = 4;
    d.FontBold(false);
    d.TableStyle(7);
    d.AddTable(TableOf(str(kElectivesBodyFormat), rows));
    CountBodyRows(c.window, static_cast<int>(rows.size()));
    PrintClosingSignature(c, SignatureLayout::A);
    return read;
}

// Differs from the vocational form only in the layout passed, so a change in the shared routine
// shows on both.
platform::Status PrintGermanSupportGroups(errors::PrintContext& c)
{
    return printSupportGroups(c, kGeneralSupport);
}

platform::Status PrintGermanSupportGroupsVocational(errors::PrintContext& c)
{
    return printSupportGroups(c, kVocationalSupport);
}

}  // namespace print

/*
 * Prints the teaching distribution for four groups of schools through one shared routine,
 * printTeaching. The group and school form select the headings, the list of cells and the closing;
 * the group and sort order select the query. Sorted printouts outside the Waldorf group read the
 * print table, which is rebuilt just before, while the others read Satz71 directly. Each record
 * becomes one row of cells, and all rows go into the document as a single table with the format of
 * the last heading. Headings and cell lists are kept separately and must agree in number and order
 * of columns.
 */
#include "print/TeachingPrintouts.h"

#include "core/App.h"
#include "platform/db/Recordset.h"
#include "platform/report/Document.h"
#include "print/PrintoutBlocks.h"
#include "print/TeachingPrintTable.h"

#include <span>

namespace print {

namespace {

using platform::report::Document;

const QString kNoData = QStringLiteral("Keine UVD223-Daten vorhanden!");

// The general forms whose layout has the bilingual column.
constexpr auto kBilingualForms = {u"H", u"R", u"GE", u"GY", u"SK", u"G", u"GM"};

bool hasBilingualColumn(const QString& form)
{
    // The comparison is exact, with case and blanks counting, so the form must arrive trimmed.
    for (const char16_t* f : kBilingualForms)
        if (form == QStringView(f))
            return true;
    return false;
}

// --- Cells ---------------------------------------------------------------------------

enum class CellKind { Text, Count, Foreign, Teacher };
// One printed column: the field to read and the kind that decides how its value is turned into
// text.
struct Cell {
    CellKind kind;
    const char16_t* field;
};

// The order is that of the general heading. U71BU must stay last, because cellsOf drops the last
// cell where the form has no bilingual column: 13 cells then become 12, like the heading's
// columns.
constexpr Cell kGeneralCells[] = {
    {CellKind::Text, u"U71ZM"},   {CellKind::Text, u"U71UENR"}, {CellKind::Foreign, u"U71FREMD"},
    {CellKind::Text, u"U71JG"},   {CellKind::Text, u"U71P"},    {CellKind::Text, u"U71BG"},
    {CellKind::Text, u"U71AG"},   {CellKind::Text, u"U71WST"},  {CellKind::Text, u"U71FACH"},
    {CellKind::Teacher, u"U71LEHK"}, {CellKind::Count, u"U71S"}, {CellKind::Count, u"U71SW"},
    {CellKind::Text, u"U71BU"},
};
// Ten cells for the form BK and nine for the others, so U71BU has to stay last here too.
constexpr Cell kVocationalCells[] = {
    {CellKind::Text, u"U71ZM"},  {CellKind::Text, u"U71UENR"}, {CellKind::Text, u"U71XYKL"},
    {CellKind::Text, u"U71TK"},  {CellKind::Text, u"U71AG"},   {CellKind::Text, u"U71WST"},
    {CellKind::Text, u"U71FACH"}, {CellKind::Teacher, u"U71LEHK"}, {CellKind::Count, u"U71S"},
    {CellKind::Text, u"U71BU"},
};
constexpr Cell kAdultEducationCells[] = {
    {CellKind::Text, u"U71ZM"}, {CellKind::Text, u"U71UENR"}, {CellKind::Foreign, u"U71FREMD"},
    {CellKind::Text, u"U71JG"}, {CellKind::Text, u"U71P"},    {CellKind::Text, u"U71AG"},
    {CellKind::Text, u"U71WST"}, {CellKind::Text, u"U71FACH"}, {CellKind::Teacher, u"U71LEHK"},
    {CellKind::Count, u"U71S"},
};
// These cells match the second Waldorf heading. There is no teacher column, so the rule for
// withholding teacher codes does not come into play.
constexpr Cell kWaldorfCells[] = {
    {CellKind::Text, u"U71UENR"}, {CellKind::Text, u"U71JG"}, {CellKind::Text, u"U71TK"}, {CellKind::Text, u"U71AG"},
    {CellKind::Text, u"U71FACH"}, {CellKind::Count, u"U71S"}, {CellKind::Count, u"U71SW"},
};

// The cells of the group and school form: the last column is dropped where
// the layout has no bilingual column.
std::span<const Cell> cellsOf(TeachingGroup group, const QString& form)
{
    // The spans point into the constant arrays above, which live as long as the program, so
    // returning them needs no copy.
    switch (group) {
    case TeachingGroup::General: {
        std::span<const Cell> cells(kGeneralCells);
        return hasBilingualColumn(form) ? cells : cells.first(cells.size() - 1);
    }
    case TeachingGroup::Vocational: {
        std::span<const Cell> cells(kVocationalCells);
        return form == u"BK" ? cells : cells.first(cells.size() - 1);
    }
    case TeachingGroup::AdultEducation: return kAdultEducationCells;
    case TeachingGroup::Waldorf: return kWaldorfCells;
    }
    return {};
}

QStringList rowCells(errors::PrintContext& c, const platform::db::Recordset& rs, std::span<const Cell> cells)
{
    QStringList row;
    row.reserve(static_cast<qsizetype>(cells.size()));
    for (const Cell& cell : cells) {
        // Fields are read by name, so the column order of the SELECT * queries does not matter.
        const QVariant value = rs.value(str(cell.field));
        switch (cell.kind) {
        case CellKind::Text: row.append(TextCell(value)); break;
        case CellKind::Count: row.append(CountCell(value)); break;
        case CellKind::Foreign: row.append(YesNoCell(value)); break;
        case CellKind::Teacher:
            row.append(TeacherCodeCell(value, c.app.print.PrintForSchoolAuthority, c.app.print.PrintSchoolOwnership));
            break;
        }
    }
    return row;
}

// --- The printout --------------------------------------------------------------------

// The empty rows a blank form keeps for its heading, per 50 lines.
int blankReserveOf(TeachingGroup group)
{
    switch (group) {
    case TeachingGroup::General: return 10;
    case TeachingGroup::Vocational: return 6;
    case TeachingGroup::AdultEducation: return 6;
    case TeachingGroup::Waldorf: return 8;
    }
    return 0;
}

QString pageHeaderOf(errors::PrintContext& c)
{
    return SurveyPageHeader(QStringLiteral("UVD223|"), c.window.SchoolShortName, 3, c.app.school.CurrentSchoolNumber,
                            c.window.PrintDate);
}

// Ends the form with the signature block, placed differently for each group. Only the general
// group checks for room first, using the PageLineCount that printTeaching has set just before; a
// new page gets its own page header.
void printClosing(errors::PrintContext& c, TeachingGroup group)
{
    Document& d = c.doc;
    switch (group) {
    case TeachingGroup::General:
        if (TeachingClosingNeedsNewPage(c.window.PageLineCount)) {
            d.NewPage();
            d.PageHeader(pageHeaderOf(c));
        }
        PrintSignatureBlock(c, SignatureLayout::B, 5);
        break;
    case TeachingGroup::Vocational: PrintSignatureBlock(c, SignatureLayout::B, 10); break;
    case TeachingGroup::AdultEducation:
        d.CursorY(d.CursorY() + 1500);
        PrintSignatureBlock(c, SignatureLayout::B);
        break;
    case TeachingGroup::Waldorf: PrintSignatureBlock(c, SignatureLayout::B); break;
    }
}

// Runs the printout in a fixed order: opening and headings, then the blank form or the query, the
// body and the closing. Problems already shown to the user, such as a missing table, return
// success; other query errors are returned.
platform::Status printTeaching(errors::PrintContext& c, TeachingGroup group)
{
    // Headings and cells both depend on this trimmed form. If they were given different spellings,
    // the body could have one column more or less than its heading.
    const QString form = c.app.school.SchoolForm.trimmed();
    const QList<TeachingHeading> headings = TeachingHeadings(group, form, c.window.B01MODEL == u"45");
    Document& d = c.doc;

    PrintoutOpening(c, QStringLiteral("UVD223|"), 3, 1);
    for (const TeachingHeading& h : headings)
        d.AddTable(h.format + h.rows);
    // The last heading has the body's columns. For Waldorf the first is only a title of width 7000
    // over seven columns of 1000. Every group supplies at least one heading, which last() needs.
    const QString format = headings.last().format;
    c.window.BodyRowFormat = format;
    d.FontBold(false);
    d.TableStyle(7);

    if (c.app.print.PrintBlankForm) {
        PrintBlankRows(c, blankReserveOf(group), false);
        return {};
    }

    const TeachingQuery query = TeachingQueryOf(group, c.app.print.TeachingPrintSortOrder);
    // The table must be rebuilt before the query reads it. On false the user has already seen a
    // message, so the run ends without another error.
    if (query.rebuild && !PrepareTeachingPrintTable(c))
        return {};
    auto opened = OpenSchoolRows(c, query.sql);
    if (!opened.ok()) {
        if (!IsMissingTable(opened.error()))
            return opened.error();
        ShowMissingTable(c);
        return {};
    }
    platform::db::Recordset& rs = *opened.value();

    const std::span<const Cell> cells = cellsOf(group, form);
    QList<QStringList> rows;
    platform::Status read;
    for (; !rs.eof(); read = rs.moveNext()) {
        if (!read.ok())
            break;
        rows.append(rowCells(c, rs, cells));
    }
    // Must be set before printClosing, which decides from it whether the signature block needs a
    // new page. With 20 rows it is 24.
    if (group == TeachingGroup::General)
        c.window.PageLineCount = 4 + static_cast<int>(rows.size());

    if (rows.isEmpty()) {
        ShowPrintMessage(c, kNoData);
        // These two groups end without a signature block when there are no rows; the general and
        // Waldorf printouts still print theirs below the headings.
        if (group == TeachingGroup::Vocational || group == TeachingGroup::AdultEducation)
            return read;
    } else {
        d.AddTable(TableOf(format, rows));
    }
    c.window.FormTableEnded = true;
    printClosing(c, group);
    // After a failed moveNext the rows read so far have been printed, and the error is returned
    // with them.
    return read;
}

}  // namespace

QList<TeachingHeading> TeachingHeadings(TeachingGroup group, const QString& schoolForm, bool hourWording)
{
    // The flag changes only the wording, "Wochen-" over "stunden" or "minuten", and in the
    // bilingual layout a hyphen; the columns stay the same.
    const QString unit = hourWording ? QStringLiteral("stunden") : QStringLiteral("minuten");
    switch (group) {
    case TeachingGroup::General:
        if (hasBilingualColumn(schoolForm))
            // The minute wording has no hyphen after "dungs".
            return {{QStringLiteral("<800|<800|<850|<800|<800|<800|<800|<850|<800|<850|<750|<750|<800;"),
                     u"Zeilen-|Unt.-|Schüler|Jahrg.|Par.|Bil-|Art der|Wochen-|Fach|Lehrer-|Teiln.|Teiln.|Biling.;"
                     u"art|Einh.-|anderer|||dungs"
                         + str(hourWording ? u"-" : u"") + u"|Gruppe|" + unit
                         + u"||kurzbez.|zus.|weibl.|Unt.;|Nr.|Schulen|||gang|||||||;"}};
        return {{QStringLiteral("<800|<800|<850|<800|<800|<800|<800|>850|<800|<850|>750|>750;"),
                 u"Zeilen-|Unt.-|Schüler|Jahrg.|Par.|Bil-|Art der|Wochen-|Fach|Lehrer-|Teiln.|Teiln.;"
                 u"art|Einh.-|anderer|||dungs-|Gruppe|"
                     + unit + u"||kurzbez.|Insg.|Weibl.;|Nr.|Schulen|||gang|||||||;"}};
    case TeachingGroup::Vocational: {
        // The extra column for BK appears in the format and in both heading rows, and again in
        // cellsOf; all of them have to change together.
        const bool bk = schoolForm == u"BK";
        return {{u"<800|<800|<900|<800|<800|<900|<800|<900|<800" + str(bk ? u"|<800;" : u";"),
                 u"Zeilen-|Unt.-|Klassen-|TKM|Art der|Wochen-|Fach|Lehrer-|Teiln." + str(bk ? u"|Biling.;" : u";")
                     + u"art|Einh.-Nr|kurzbez.||Gruppe|" + unit + u"||kurzbez.|zus." + str(bk ? u"|Unt.;" : u";")}};
    }
    case TeachingGroup::AdultEducation:
        return {{QStringLiteral("<900|<900|<800|<1200|<1200|<1000|<1100|<900|<1000|<1200;"),
                 u"Zeilen-|Unt.-|Stud.|Semester-|Bild.gang-|Art der|Wochen-|Fach|Lehrer-|Studierende;"
                 u"art|Einh.-Nr.|and.|Nr.|kennzeichen|Gruppe|"
                     + unit + u"||kurzbez.|zus.;||Schulen|||||||;"}};
    case TeachingGroup::Waldorf:
        return {{QStringLiteral("<7000;"), QStringLiteral("Fremdsprachlicher Unterricht der Schüler;")},
                {QStringLiteral("<1000|<1000|<1000|<1000|<1000|<1000|<1000;"),
                 QStringLiteral("Unt.-|Jahrgang|Bildungs-|Art der|Fach|Teiln.|Teiln.;"
                                "Einh.-Nr.||bereich|Gruppe||zus.|weibl.;")}};
    }
    return {};
}

// Chooses table and order; the flag in the result says whether Satz71D must be rebuilt first. An
// order a group does not know falls back to the unit order on Satz71.
TeachingQuery TeachingQueryOf(TeachingGroup group, int sortOrder)
{
    const QString teaching = QStringLiteral("SELECT * FROM Satz71 WHERE zSNR = ? ");
    const QString print = QStringLiteral("SELECT * FROM Satz71D WHERE zSNR = ? ");
    // Waldorf sorts by unit and line kind first in every order, so lines of a unit stay together
    // without the print table; orders 1 and 3 only add further keys.
    if (group == TeachingGroup::Waldorf) {
        switch (sortOrder) {
        case 1: return {teaching + u"Order BY U71UENR, U71UEFZ, U71JG, U71P;", false};
        case 3: return {teaching + u"Order BY U71UENR, U71UEFZ, U71FACH;", false};
        default: return {teaching + u"Order BY U71UENR, U71UEFZ;", false};
        }
    }
    const bool vocational = group == TeachingGroup::Vocational;
    switch (sortOrder) {
    case 1:
        return {print + str(vocational ? u"Order BY U71XYKL, U71UENR, U71UEFZ;"
                                       : u"Order BY U71JG, U71P, U71UENR, U71UEFZ;"),
                true};
    case 2:
        // Order 2 exists only for the vocational group; the others leave the switch and get the
        // plain unit order.
        if (vocational)
            return {print + u"Order BY U71XYKL, U71TK, U71UENR, U71UEFZ;", true};
        break;
    // The rebuilt keys matter here: if line "2" of unit 7 has subject M, its line "3" has M as
    // well and sorts directly after it, instead of standing apart under an empty or different
    // subject.
    case 3: return {print + u"Order BY U71FACH, U71UENR, U71UEFZ;", true};
    case 4: return {print + u"Order BY U71LEHK, U71UENR, U71UEFZ;", true};
    default: break;
    }
    return {teaching + u"Order BY U71UENR, U71UEFZ ;", false};
}

QString TeacherCodeCell(const QVariant& code, bool forSchoolAuthority, const QString& schoolOwnership)
{
    const QString text = TextCell(code);
    // For the school authority the code is left out unless the ownership is "2": with ownership
    // "1" the code "MEI" prints as an empty cell, with "2" it prints as "MEI". Otherwise the code
    // always stands.
    if (forSchoolAuthority && !text.isEmpty() && schoolOwnership != u"2")
        return {};
    return text;
}

bool TeachingClosingNeedsNewPage(int pageLineCount)
{
    // The remainder is the number of lines on the last page. 0 means the page is exactly full, so
    // it needs a new page just as 65 does; 1 to 64 leave the closing on the same page.
    const int onPage = pageLineCount % kPageLines;
    return onPage == 0 || onPage > 64;
}

platform::Status PrintTeachingGeneral(errors::PrintContext& c)
{
    return printTeaching(c, TeachingGroup::General);
}

platform::Status PrintTeachingVocational(errors::PrintContext& c)
{
    return printTeaching(c, TeachingGroup::Vocational);
}

platform::Status PrintTeachingAdultEducation(errors::PrintContext& c)
{
    return printTeaching(c, TeachingGroup::AdultEducation);
}

platform::Status PrintTeachingWaldorf(errors::PrintContext& c)
{
    return printTeaching(c, TeachingGroup::Waldorf);
}

}  // namespace print

/*
 * Shapes the rows found for a finding's explanation, for the window's grid and for a printed list.
 * The choices compare the trimmed error code and the school's kind in fixed chains where the first
 * match returns, so everything but the printing keeps no state and can be called in any order.
 * ExplanationColumns builds the grid columns together with a format row and a title row, both
 * strings with | between cells and ; at the end. PrintExplanation receives them in an
 * ExplanationPrintout, lets ExplanationPageHeader override them for certain codes, and drives the
 * document from start to end.
 */
#include "errors/ExplanationWindow.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "platform/report/Document.h"
#include "platform/report/TableString.h"

using namespace Qt::StringLiterals;

namespace errors {

namespace {

// The comparison is exact, so the code has to arrive trimmed: a padded "BCG " would miss and get
// the general caption and columns.
bool isTeacherHoursCode(const QString& code)
{
    for (const char16_t* c : {u"BCG", u"BCGA", u"BCN", u"BCNA", u"BCT", u"BCTA", u"BCV", u"BCVA"})
        if (code == QStringView(c))
            return true;
    return false;
}

// The Waldorf school with rule rows of its own, also under its number
// beginning with "8".
bool isWaldorfWithOwnRules(const core::SchoolContext& school)
{
    return school.IsWaldorfSchool && core::IsWaldorfSchoolWithOwnRulesByEitherNumber(school.CurrentSchoolNumber);
}

// Removes one closing semicolon at most. Without this, splitting the titles "A|B;" at the bars
// would print the last title as "B;".
QString withoutRowEnd(const QString& row)
{
    return row.endsWith(u';') ? row.left(row.size() - 1) : row;
}

// Only the format goes through the parser. The cells are put into the table directly, so a | or ;
// inside a cell's text is not taken for a separator here. With no heading rows, the one row counts
// as an ordinary row even when it holds column titles.
platform::report::TableData tableOf(const QString& format, const QStringList& cells)
{
    platform::report::TableData table = platform::report::ParseTableString(withoutRowEnd(format), u'|', u';');
    table.rows = {cells};
    table.headingRows = 0;
    return table;
}

}  // namespace

QString ExplanationGridCaption(ExplanationContext context, const QString& code, const QString& storedCode,
                               const core::SchoolContext& school)
{
    // A BC1 finding at a school of none of the four kinds falls through all the tests and gets the
    // general caption at the end, as does any code not named here.
    if (context == ExplanationContext::Class) {
        if (code == u"BC1") {
            if (school.IsGeneralSchool)
                return QStringLiteral("Gültige SGL:");
            if (school.IsSpecialNeedsSchool)
                return QStringLiteral("Gültige FSP:");
            if (school.IsWaldorfSchool)
                return isWaldorfWithOwnRules(school) ? QStringLiteral("Gültige SGL / FSP:")
                                                     : QStringLiteral("Gültige FSP:");
            if (school.IsAdultEducationCollege)
                return QStringLiteral("Gültige Kennz.:");
        }
        if (code == u"FGJG1")
            return QStringLiteral("Mögl. Vorjahresjahrgänge:");
        if (code == u"FJ3")
            return QStringLiteral("Gültige FSP:");
    }
    if (context == ExplanationContext::Teacher) {
        if (code == u"BVH")
            return QStringLiteral("Anlistung der Erm.Std/Min. mit dem Grund 170 bzw. 370");
        if (code == u"AD525")
            return QStringLiteral("Anlistung der Erm.Std/Min. mit dem Grund 05");
        if (isTeacherHoursCode(code))
            return storedCode;
    }
    // The stored form of the code goes into the caption, with whatever padding it has; the trimmed
    // one serves only for the comparisons.
    return u"Mögliche Komb. für " + storedCode;
}

ExplanationLayout ExplanationColumns(ExplanationContext context, const QString& code, const QStringList& fields,
                                     const core::SchoolContext& school)
{
    ExplanationLayout layout;
    // These codes leave the print format and titles empty. PrintExplanation then derives the
    // format from the column widths, "2500|2500;" for two columns, and prints no title row.
    if (context == ExplanationContext::Teacher && isTeacherHoursCode(code)) {
        const int shown = school.IsWaldorfSchool || school.IsAdultEducationCollege ? 2 : 1;
        for (int i = 0; i < shown && i < fields.size(); ++i)
            layout.columns.append({fields.at(i), fields.at(i), 2500, {}});
        // The width follows the number of columns wanted, not the number of fields delivered: 2 *
        // 2500 - 590 = 4410 for Waldorf schools and adult education colleges, 1910 for the others.
        layout.totalWidth = shown * 2500 - 590;
        return layout;
    }
    if (context == ExplanationContext::Teacher && code == u"BVH") {
        // The fixed names stand in when the result has fewer than three fields, so the at() calls
        // below stay within the list. Captions and print titles are fixed either way; only the
        // field each column reads comes from the result.
        const QStringList f = fields.size() >= 3 ? fields : QStringList{u"Lehrername"_s, u"Grund 170"_s, u"Grund 370"_s};
        layout.columns = {{f.at(0), QStringLiteral("Lehrername"), 4000, {}},
                          {f.at(1), QStringLiteral("Grund 170"), 1000, QStringLiteral("#0.00")},
                          {f.at(2), QStringLiteral("Grund 370"), 1000, QStringLiteral("#0.00")}};
        layout.totalWidth = 6000;
        layout.printFormat = QStringLiteral("4000|1000|1000;");
        layout.printTitles = QStringLiteral("Lehrername|Grund 170|Grund 370;");
        return layout;
    }
    if (context == ExplanationContext::Teacher && code == u"AD525") {
        const QStringList f = fields.size() >= 2 ? fields : QStringList{u"Lehrername"_s, u"Grund 05"_s};
        layout.columns = {{f.at(0), QStringLiteral("Lehrername"), 4000, {}},
                          {f.at(1), QStringLiteral("Grund 05"), 1000, QStringLiteral("#0.00")}};
        layout.totalWidth = 5000;
        layout.printFormat = QStringLiteral("4000|1000;");
        layout.printTitles = QStringLiteral("Lehrername|Grund 05;");
        return layout;
    }
    // Each field adds its width to the format row and the total as it goes. The fields SGL and
    // Beschreibung give the format "1100|8000|", the titles "SGL|Beschreibung|" and a total of
    // 9100; the last bar of each string is replaced after the loop.
    for (const QString& field : fields) {
        ExplanationColumn column{field, field, 1100, {}};
        if (field == u"Gleich / Ungleich") {
            column.widthTwips = 1500;
            layout.printFormat += u"1500|";
            layout.totalWidth += 1500;
        } else if (field == u"Beschreibung") {
            column.widthTwips = 8000;
            layout.printFormat += u"8000|";
            layout.totalWidth += 8000;
            layout.printTitles += field + u'|';
        } else {
            layout.printFormat += u"1100|";
            layout.totalWidth += 1100;
            layout.printTitles += field + u'|';
        }
        // The print title was already taken from the field name above, so the longer caption
        // changes the grid column only.
        if (field == u"SBH" || field == u"SBH1") {
            column.caption = QStringLiteral("Intensivpäd.Förd.SBH");
            column.widthTwips = 1900;
            layout.totalWidth += 500;
        }
        layout.columns.append(column);
    }
    // Turns the trailing bar into the end of the row, "1100|8000|" into "1100|8000;". With no
    // fields both strings are empty, endsWith is false and back() is not called on an empty
    // string.
    for (QString* text : {&layout.printFormat, &layout.printTitles})
        if (text->endsWith(u'|'))
            text->back() = u';';
    // Renames only the caption. The field name stays, because the column still reads its value by
    // it, and the printed title is not touched.
    if (code == u"CF" && !layout.columns.isEmpty())
        layout.columns.first().caption = school.IsSpecialNeedsSchool ? QStringLiteral("SGL") : QStringLiteral("BKZ");
    return layout;
}

ExplanationSize ExplanationWindowSize(int totalWidth, int rowCount)
{
    // Twenty rows of 9100 twips count as 15 and give a window of 10100 by 7100 with a grid of 9750
    // by 5200. A single row counts as two, which gives heights of 3200 and 1300.
    int rows = std::min(rowCount, 15);
    if (rows == 1)
        rows = 2;
    return ExplanationSize{totalWidth + 1000, rows * 300 + 2600, totalWidth + 650, rows * 300 + 700};
}

ExplanationEmptyText ExplanationEmptyMessage(const QString& code)
{
    // These two codes have one short sentence, so the label and the printed message are the same
    // and no line break is needed.
    if (code == u"CF" || code == u"CG") {
        const QString text = QStringLiteral("Es sind keine genehmigten Förderschwerpunkte eingetragen.");
        return {text, text};
    }
    return {u"Keine gültigen Kombinationen für " + code + u" vorhanden.",
            u"Keine gültigen Kombinationen\nfür " + code + u" vorhanden."};
}

// The tests are exact and the first match returns. Titles and format are separate strings that
// have to agree in their number of cells: whoever adds a column must extend both, and for codes
// with several variants do so in each school kind's branch.
std::optional<ExplanationPrintHeader> ExplanationPageHeader(const QString& code, const core::SchoolContext& s)
{
    using H = ExplanationPrintHeader;
    const auto is = [&](const char16_t* c) { return code == QStringView(c); };
    if (is(u"BW"))
        return H{u"Rechtsverhältnis|Beschäftigungsart;"_s, u"^2000|^2000;"_s};
    if (is(u"DI"))
        return H{u"Fachrichtung von|Fachrichtung bis|Aus-/Fortbild.fach;"_s, u"^2000|^2000|^2000;"_s};
    if (is(u"BC"))
        return H{u"Schulgliederung;"_s, u"^2000;"_s};
    if (is(u"CE"))
        return H{u"JGT Von|JGT Bis|JG KKB Von|JG KKB Bis|Parall Von|Parall Bis|SGL|KlArt|OF|FSH|SBH;"_s,
                 u"^900|^900|^900|^900|^900|^900|^900|^900|^900|^900|^900;"_s};
    if (is(u"CF"))
        return H{s.IsAdultEducationCollege ? u"SF_KZ;"_s : u"Schulgliederung;"_s, u"^2000;"_s};
    if (is(u"FF") || is(u"FG"))
        return H{u"HSF|HArt;"_s, u"^1500|^1500;"_s};
    if (is(u"KC"))
        return H{u"Förderschwerpunkt;"_s, u"^2000;"_s};
    if (is(u"RA2"))
        return H{u"SGL_Von|SGL_Bis|OF_Von|OF_Bis;"_s, u"^1500|^1500|^1500|^1500;"_s};
    if (is(u"RA4"))
        return H{u"SGL_Von|SGL_Bis|FK_Von|FK_Bis|JGT_Von|JGT_Bis;"_s, u"^1500|^1500|^1500|^1500|^1500|^1500;"_s};
    if (is(u"SA"))
        return H{u"SGL_Von|SGL_Bis|FKS_Von|FKS_Bis|JGT|HSF|HArt;"_s, u"^1000|^1000|^1000|^1000|^1000|^1000|^1000;"_s};
    if (is(u"SB"))
        return H{u"SGL_Von|SGL_Bis|JGT_Von|JGT_Bis|HSF|HArt;"_s, u"^1000|^1000|^1000|^1000|^1000|^1000;"_s};
    if (is(u"UC")) {
        // The three variants differ only in the names of the last two columns, so they can share
        // one format.
        const QString titles = s.IsAdultEducationCollege ? u"Gruppe|Jg_Von|Jg_Bis|SF_KZ_Von|SF_KZ_Bis;"_s
                               : s.IsWaldorfSchool       ? u"Gruppe|Jg_Von|Jg_Bis|Bildb_Von|Bildb_Bis;"_s
                                                         : u"Gruppe|Jg_Von|Jg_Bis|Parall_Von|Parall_Bis;"_s;
        return H{titles, u"^1000|^1000|^1000|^1500|^1500;"_s};
    }
    if (is(u"UD"))
        return H{u"Gruppe|Jg_Von|Jg_Bis|ErtWoStd_Von|ErtWoStd_Bis;"_s, u"^1000|^1000|^1000|^1500|^1500;"_s};
    if (is(u"UEN"))
        return H{u"Gruppe|Fach;"_s, u"^1500|^1500;"_s};
    if (is(u"UFN")) {
        if (s.IsWaldorfSchool)
            return H{u"Fach|Jg_Von|Jg_Bis|Bild_ber;"_s, u"^1000|^1000|^1000|^1500;"_s};
        return H{s.IsAdultEducationCollege ? u"Fach|Jg_Von|Jg_Bis|SF_KZ_Von|SF_KZ_Bis;"_s
                                           : u"Fach|Jg_Von|Jg_Bis|Parall_Von|Parall_Bis;"_s,
                 u"^1000|^1000|^1000|^1500|^1500;"_s};
    }
    if (is(u"UGN"))
        return s.IsWaldorfSchool ? H{u"Fach|Gruppe|Bild_ber;"_s, u"^1000|^1000|^1500;"_s}
                                 : H{u"Fach|Gruppe;"_s, u"^1000|^1000;"_s};
    if (is(u"KB"))
        return s.IsVocationalCollege
                   ? H{u"Gruppe_Von|Gruppe_Bis|SGL_Von|SGL_Bis|=,<>|Fach;"_s,
                       u"^1500|^1500|^1500|^1500|^1500|^1500;"_s}
                   : H{u"Gruppe_Von|Gruppe_Bis|=,<>|Fach;"_s, u"^1500|^1500|^1500|^1500;"_s};
    if (is(u"KD"))
        return s.IsVocationalCollege ? H{u"SGL_Von|SGL_Bis|Fach;"_s, u"^1500|^1500|^1500;"_s}
                                     : H{u"SP_Von|SP_Bis|BG_Von|BG_Bis|Fach;"_s, u"^1500|^1500|^1500|^1500|^1500;"_s};
    if (is(u"AF"))
        return H{u"SGL_Von|SGL_Bis|FK_Von|FK_Bis|JG_Von|JG_Bis;"_s, u"^1500|^1500|^1500|^1500|^1500|^1500;"_s};
    if (is(u"BA3"))
        return H{QString(), u"<1500|<5000;"_s};  // the columns' own titles
    if (is(u"F12"))
        return H{u"Abiturfach1|Abiturfach2|Abiturfach3|Abiturfach4;"_s, u"^1500|^1500|^1500|^1500;"_s};
    return std::nullopt;
}

platform::Status PrintExplanation(platform::report::Document& doc, const ExplanationPrintout& printout,
                      const core::SchoolContext& school)
{
    // The layout's strings are the starting point. A header for the code always replaces the
    // format, but its titles only when it has some: BA3 brings just "<1500|<5000;" and keeps the
    // titles built from the field names.
    QString format = printout.layout.printFormat;
    QString titles = printout.layout.printTitles;
    if (const std::optional<ExplanationPrintHeader> header = ExplanationPageHeader(printout.code, school)) {
        format = header->format;
        if (!header->titles.isEmpty())
            titles = header->titles;
    }
    if (format.isEmpty()) {
        // A list without a format of its own prints its columns as wide as shown.
        QStringList widths;
        for (const ExplanationColumn& column : printout.layout.columns)
            widths.append(QString::number(column.widthTwips));
        format = widths.join(u'|') + u';';
    }
    const QString footer = QStringLiteral("|Seite %d");
    const bool empty = printout.rows.isEmpty();

    doc.FontName(QStringLiteral("Arial"));
    doc.FontSize(8);
    doc.FontBold(false);
    doc.FontItalic(false);
    doc.TableStyle(9);
    // The handler is set before the document starts, so that the first page passes through it too.
    // It refers to local variables of this function and therefore has to be removed on every way
    // out, the failed start included.
    doc.OnPageStart([&](platform::report::Document& d) {
        // An empty list prints its message from here, because the row loop below has nothing to do
        // then.
        if (empty) {
            d.FontSize(12);
            d.Paragraph(printout.emptyMessage);
            return;
        }
        if (d.CurrentPage() < 1)
            return;
        d.Paragraph(QString());
        d.FontBold(true);
        d.FontSize(8);
        if (!titles.isEmpty())
            d.AddTable(tableOf(format, withoutRowEnd(titles).split(u'|')));
        d.PageFooter(footer);
        d.FontSize(8);
        if (printout.code == u"F12" && d.CurrentPage() == 2) {
            d.FontSize(10);
            d.Paragraph(printout.caption);
            d.FontSize(8);
        }
        // The handler ends with the style, size and weight the rows are printed in; otherwise they
        // would continue in the bold type of the titles.
        d.TableStyle(7);
        d.FontSize(8);
        d.FontBold(false);
    });
    doc.StartDoc();
    if (doc.Error() != platform::report::Document::NoError) {
        doc.OnPageStart({});
        return platform::Error{doc.Error(), QStringLiteral("Das Dokument konnte nicht begonnen werden.")};
    }
    // The start of a document empties its header and footer: they are set
    // once it has begun, and stand on every page as it ends.
    doc.PageHeader(printout.caption);
    doc.PageFooter(footer);
    // Starting at 5, the counter reaches 61 with the 56th row, which breaks the page and sets it
    // back to 5. Exactly 56 rows stay on one page, 57 take two.
    int counter = 5;
    for (qsizetype i = 0; i < printout.rows.size(); ++i) {
        doc.AddTable(tableOf(format, printout.rows.at(i)));
        // A page holds 56 rows; no page is begun after the last row.
        if (++counter > 60 && i + 1 < printout.rows.size()) {
            doc.NewPage();
            counter = 5;
        }
    }
    // The result is kept until the handler is removed, so a failed end leaves no handler behind
    // either.
    const platform::Status ended = doc.EndDoc();
    doc.OnPageStart({});
    return ended;
}

bool IsExaminationFieldColumn(const QString& column)
{
    return column == u"AF1" || column == u"AF2" || column == u"AF3" || column == u"AF4";
}

// The caller chooses the line break, so the same three-part text can serve wherever it is shown.
// The number comes last, after the description.
QString ExplanationLoadErrorText(int number, const QString& description, const QString& lineBreak)
{
    return u"Fehler beim Anzeigen der Erläuterungen" + lineBreak + u"Fehler = " + description + lineBreak
           + u"Fehlercode = " + QString::number(number);
}

}  // namespace errors

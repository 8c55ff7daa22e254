/*
 * Prints the findings of the plausibility checks as lists per survey form, as a list for one check
 * position, and as a catalogue of the error descriptions of a school form. The list entry points
 * choose a row of kMembers by form number, list code or table order and end in printErrorList,
 * which builds the query and writes the table. Table format, heading and file suffix travel in the
 * shared PrintRequest, so ListTableFormat must be set before printRow is called. The catalogue
 * instead walks one sorted recordset through its sections in a single forward pass.
 */
#include "errors/ErrorListPrintouts.h"

#include "core/App.h"
#include "errors/ErrorWindow.h"
#include "errors/ErrorsHelpers.h"
#include "errors/PageHeaders.h"
#include "errors/PrintEnvironment.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/report/Document.h"
#include "platform/ui/MessageService.h"
#include "plausi/PlausiState.h"

#include <functional>

namespace errors {

namespace {

using platform::db::Database;
using platform::db::Recordset;
using platform::report::Document;

// How the position column is made from the ID: unchanged, shortened to four characters, or
// rewritten by LeaversErrorPosition.
enum class Position { Id, Teaching, Leavers };
// What the detail column shows: the Info text, nothing, or Info with the leaver-track remark in
// its place for certain codes.
enum class Detail { Info, Empty, Leavers };

// One survey form of the error lists, in the order of the all-forms run;
// the language level comes last and is not part of it.
struct ErrorListMember {
    // Compared with PrintListCode of the request.
    int listCode;
    // Compared with the BC column of the findings and with the form number given to
    // PrintErrorList.
    int beleg;
    const char16_t* title;
    // Becomes the file suffix only when the list is printed without a class letter.
    const char16_t* suffix;
    Position position = Position::Id;
    Detail detail = Detail::Info;
};

// The order is the print order of the all-forms run, which takes the entries from the front. A new
// form for that run goes before the last entry, and kAllFormsMembers has to grow with it.
constexpr ErrorListMember kMembers[] = {
    {128, 22, u"Adressen Ihrer Schule", u"AdressenPL"},
    {113, 6, u"LID 123", u"LIDPL"},
    {114, 7, u"UVD 223", u"UVDPL", Position::Teaching},
    {115, 8, u"KLD 323", u"KLDPL"},
    {116, 16, u"Wohnorte", u"WohnortePL"},
    {117, 20, u"Altersstruktur", u"AltersstrukturPL"},
    {118, 15, u"Ausbildungsort", u"AusbildungsortPL"},
    {111, 9, u"SCD011", u"SCD011PL", Position::Id, Detail::Empty},
    {112, 11, u"SCD012", u"SCD012PL", Position::Leavers, Detail::Leavers},
    {121, 12, u"Abiturprüfungsergebnisse", u"AbiturPL"},
    {122, 13, u"SCD032", u"SCD032PL"},
    {123, 14, u"Regionale Herkunft", u"AusbildungsortePL", Position::Id, Detail::Empty},
    {125, 19, u"Zuwanderungsgeschichte", u"ZuwanderungPL", Position::Id, Detail::Empty},
    {126, 17, u"Internatsplätze", u"InternatPL", Position::Id, Detail::Empty},
    {129, 24, u"Teilnehmer/-innen an Deutschfördergruppen", u"FördergruppenPL", Position::Id, Detail::Empty},
    {130, 25, u"Wahlpflichtunterricht Ihrer Schule", u"WahlpflichtPL"},
    {124, 18, u"Sprachstandsfeststellung", u"SprachstandsfeststellungPL", Position::Id, Detail::Empty},
};
// The table has 17 entries: indices 0 to 15 are run and index 16 is skipped.
constexpr int kAllFormsMembers = 16;  // the language level is left out
constexpr int kLanguageLevelBeleg = 18;
constexpr int kLeaversBeleg = 11;
constexpr int kSchoolDataBeleg = 9;

// The clause of an SCD011 sheet, following " AND (zSNR = ?".
struct SheetClause {
    int sheet;
    const char16_t* clause;
};
// Each clause begins with the parenthesis that closes " AND (zSNR = ?". Sheet 2, for example,
// gives " AND (zSNR = ?) And PlausiTabelle.ID = 'Zu/Abgänge'". A sheet number without an entry,
// such as 4, adds no filter, and the list covers the whole form.
constexpr SheetClause kSheetClauses[] = {
    {1, u") And PlausiTabelle.ID LIKE 'Religion*' "},
    {2, u") And PlausiTabelle.ID = 'Zu/Abgänge'"},
    {3, u") And PlausiTabelle.ID = 'Zurückstellungen'"},
    {5, u") And (PlausiTabelle.ID = 'Betreuung' OR PlausiTabelle.ID = 'Schule8-1-Gesamtfehler')"},
    {6, u") And PlausiTabelle.ID LIKE 'offene GTS*'"},
    {7, u") And PlausiTabelle.ID LIKE 'Praxiskurse*'"},
};

// Gives null for a form number that is not in the table; the caller then prints nothing.
const ErrorListMember* memberOfBeleg(int beleg)
{
    for (const ErrorListMember& m : kMembers)
        if (m.beleg == beleg)
            return &m;
    return nullptr;
}

// A table of the format row and one row of cells.
void printRow(PrintContext& c, const QStringList& cells)
{
    core::PrintRequest& r = c.app.print;
    // The format row comes first, then the cells, split by "|" and ended by "~". With the format
    // "<3000|<3000|2000~" the cells A, B and C give "<3000|<3000|2000~A|B|C~". The number of cells
    // has to match the columns of the format.
    r.ListTableBuffer = r.ListTableFormat;
    for (int i = 0; i < cells.size(); ++i)
        r.ListTableBuffer += cells[i] + (i + 1 < cells.size() ? u'|' : u'~');
    c.doc.AddTable(r.ListTableBuffer);
}

// The comparison is exact, so the caller trims the code first.
bool isVocationalRemarkCode(const QString& code)
{
    static const QStringList codes{QStringLiteral("AD1"), QStringLiteral("AK1"), QStringLiteral("AK2"),
                                   QStringLiteral("AK3"), QStringLiteral("DA1"), QStringLiteral("DA2"),
                                   QStringLiteral("DA3"), QStringLiteral("DA4"), QStringLiteral("DA5")};
    return codes.contains(code);
}

// The remark of the leaver-track row a key names; empty when there is none.
QString leaverTrackRemark(core::App& app, const QString& id)
{
    if (!app.db.SurveyDb)
        return {};
    const BoundCriteria where = LeaverTrackCriteria(app.school.CurrentSchoolNumber, id);
    auto value = app.db.SurveyDb->scalar(u"SELECT V51MEMO FROM Satz51 WHERE " + where.criteria + u';', where.values);
    // A failed look-up is reported and leaves the remark empty, so the rest of the list is still
    // printed.
    if (!value.ok()) {
        app.ui.inform(u"Fehler bei DLookup: " + value.error().description);
        return {};
    }
    return text(value.value());
}

platform::Status printErrorList(PrintContext& c, Database& findings, const ErrorListMember& m,
                                const QString& classLetter)
{
    core::App& app = c.app;
    core::PrintRequest& r = app.print;
    const plausi::PlausiState& state = plausi::State(app);
    Document& d = c.doc;
    const bool withDescription = state.ErrorListWithDescription;

    if (withDescription) {
        // The position column holds a whole form's position
        // ("UVD-Gesamtfehler", "SCD012-Gesamtfehler") on one line; the
        // description gives up the room.
        r.ListTableFormat = m.beleg == kLeaversBeleg ? QStringLiteral("<1850|<1000|<5350|<450|<1500~")
                                                     : QStringLiteral("<1600|<1000|<5400|<450|<1500~");
        // The heading has two rows, split at the first "~", so "Fehler-" stands above "position".
        // The empty cell keeps "art" and "tabelle" under their own columns.
        r.ListTableHeader = QStringLiteral("Fehler-|F.-|Fehlerbeschreibung|F.-|Detail-~position|code||art|tabelle~");
    } else {
        r.ListTableFormat = QStringLiteral("<3000|<3000|2000~");
        r.ListTableHeader = QStringLiteral("Fehlerposition|Fehlercode|Detailtabelle~");
    }

    const bool languageLevel = m.beleg == kLanguageLevelBeleg;
    // The language level is not narrowed by class letter, even when one is given.
    const bool byClass = !classLetter.isEmpty() && !languageLevel;
    // The values are bound by position, so they must be appended in the order of the question
    // marks: school number, form, school form, then the class letter if used, then the school
    // number again for a sheet clause.
    QVariantList values{app.school.CurrentSchoolNumber, m.beleg, r.PrintSchoolForm};
    QString sql = QStringLiteral(
        "SELECT DISTINCTROW FehlerTabelle_2014.BC, PlausiTabelle.ID, PlausiTabelle.Symbol,PlausiTabelle.Info , "
        "FehlerTabelle_2014.FBeschreibung, FehlerTabelle_2014.MK, FehlerTabelle_2014.SF"
        " FROM (FehlerTabelle_2014 INNER JOIN PlausiTabelle ON FehlerTabelle_2014.FC = PlausiTabelle.Symbol AND "
        "FehlerTabelle_2014.BC = PlausiTabelle.Beleg)"
        " Where ((zSNR = ?) And (FehlerTabelle_2014.BC = ?) And (FehlerTabelle_2014.SF = ?");
    // The text so far leaves two parentheses open, the one around the school form and the outer
    // one. Both branches close them.
    if (byClass) {
        sql += u") And (FehlerTabelle_2014.MK = ?))";
        values.append(classLetter.trimmed());
    } else {
        sql += u"))";
    }
    sql += u" And (Quilma_KVQPC = 1 Or Quilma_KVQPC = 2)";
    // Only this form is split into sheets; the chosen sheet comes from ErrorListSCD011Sheet in the
    // check state.
    if (m.beleg == kSchoolDataBeleg) {
        for (const SheetClause& s : kSheetClauses) {
            if (s.sheet == state.ErrorListSCD011Sheet) {
                sql += u" AND (zSNR = ?" + str(s.clause);
                values.append(app.school.CurrentSchoolNumber);
            }
        }
    }
    // The class run puts MK first, but MK is already bound to one value there, so ID and Symbol
    // decide the order. The list without a class letter sorts by Art before them.
    if (languageLevel)
        sql += u" ORDER BY PlausiTabelle.ID, Plausitabelle.Symbol;";
    else if (byClass)
        sql += u" ORDER BY FehlerTabelle_2014.MK, PlausiTabelle.ID, Plausitabelle.Symbol;";
    else
        sql += u" ORDER BY PlausiTabelle.Art, PlausiTabelle.ID, Plausitabelle.Symbol;";

    auto opened = findings.openRecordset(sql, values);
    if (!opened.ok())
        return opened.error();
    Recordset& rs = *opened.value();

    // Without findings neither title nor table is written, so the all-forms run leaves no empty
    // headings behind.
    if (!rs.eof()) {
        d.FontBold(true);
        d.FontSize(10);
        d.Paragraph(str(m.title));
        // Style and font apply to what is added next. They are set for the heading and then
        // changed for the rows, which would otherwise come out bold and larger.
        d.TableStyle(9);
        d.AddTable(r.ListTableFormat + r.ListTableHeader);
        d.TableStyle(7);
        d.FontBold(false);
        d.FontSize(8);
        if (platform::Status walked = platform::db::ForEachRow(rs, [&] {
            const QString id = text(rs.value(QStringLiteral("ID")));
            const QString symbol = text(rs.value(QStringLiteral("Symbol")));
            QString position = id;
            // The form's total entry keeps its full name; other IDs are cut to their first four
            // characters.
            if (m.position == Position::Teaching && id != u"UVD-Gesamtfehler")
                position = id.left(4);
            else if (m.position == Position::Leavers)
                position = LeaversErrorPosition(id, app.school.IsAdultEducationCollege);
            QString detail;
            // Detail::Empty matches neither branch, so the column stays blank.
            if (m.detail == Detail::Info)
                detail = text(rs.value(QStringLiteral("Info")));
            else if (m.detail == Detail::Leavers)
                detail = app.school.IsVocationalCollege && isVocationalRemarkCode(symbol.trimmed())
                             ? leaverTrackRemark(app, id)
                             : text(rs.value(QStringLiteral("Info")));
            // The cells follow the columns set at the top: five with description, three without.
            if (withDescription)
                printRow(c, {position, symbol, text(rs.value(QStringLiteral("FBeschreibung"))),
                             text(rs.value(QStringLiteral("MK"))), detail});
            else
                printRow(c, {position, symbol, detail});
        }); !walked.ok())
            return walked;
        d.Paragraph(QString());
        d.Paragraph(QString());
    }
    // Set even when nothing was printed. With a class letter the list is part of the combined
    // printout and takes its suffix.
    r.PrintFileSuffix = classLetter.isEmpty() ? str(m.suffix) : QStringLiteral("GesamtPL");
    return {};
}

// The catalogue's sections, walked once in this order.
enum class PassOver { None, Beleg14, BelowBound };

// One heading of the catalogue and the rows it takes from the shared recordset.
struct CatalogueSection {
    const char16_t* title;
    // The highest BC the section reads; the first row above it ends the section.
    int upperBound;
    // Rows that are read and dropped without printing: BC 14 only, or every BC below upperBound.
    PassOver passOver;
    // Decides for the school, or for the directory's school form, whether the section appears at
    // all.
    std::function<bool(PrintContext&, const QString& directoryForm)> printed;
};

bool always(PrintContext&, const QString&)
{
    return true;
}

// The upper bounds have to rise from entry to entry, because the recordset is read forwards only.
// BelowBound clears away rows left by a section that was not printed: if 18 is left out, the
// section for 19 reads the rows with BC 18, drops them and prints those with 19.
const std::vector<CatalogueSection>& catalogueSections()
{
    static const std::vector<CatalogueSection> sections{
        {u"LID 123", 6, PassOver::None, always},
        {u"UVD 223", 7, PassOver::None, always},
        {u"KLD 323", 8, PassOver::None, always},
        {u"SCD011", 9, PassOver::None, always},
        {u"SCD012", 11, PassOver::None, always},
        {u"Abiturprüfungsergebnisse", 12, PassOver::None,
         [](PrintContext& c, const QString&) { return c.env.IsMenuItemVisible(QStringLiteral("mnuBelegWeitereAbi")); }},
        {u"Ausbildungsort", 15, PassOver::None,
         [](PrintContext& c, const QString&) { return c.app.school.IsVocationalCollege; }},
        {u"Wohnorte", 16, PassOver::Beleg14,
         [](PrintContext& c, const QString&) { return c.app.options.ResidenceSheetOption; }},
        {u"Schuldaten/ Internatsplätze", 17, PassOver::BelowBound, always},
        {u"Sprachstandfeststellung", 18, PassOver::BelowBound,
         [](PrintContext& c, const QString& dirForm) {
             const QString form = c.app.school.SchoolForm;
             // The one-letter forms are compared without blanks, so "H " counts as "H"; the
             // two-letter forms are compared as stored.
             const QString bare = QString(form).remove(u' ');
             static const QStringList forms{QStringLiteral("GE"), QStringLiteral("GM"), QStringLiteral("SK"),
                                            QStringLiteral("GY"), QStringLiteral("WB"), QStringLiteral("BK")};
             return bare == u"H" || bare == u"R" || forms.contains(form) || dirForm == u"85" || dirForm == u"87"
                    || dirForm == u"88";
         }},
        {u"Zuwanderungsgeschichte", 19, PassOver::BelowBound,
         [](PrintContext& c, const QString&) {
             return c.app.options.MigrationSheetOption && !c.app.school.IsAdultEducationCollege
                    && !c.app.school.IsWaldorfSchool;
         }},
        {u"Altersstruktur", 20, PassOver::BelowBound,
         [](PrintContext& c, const QString&) { return c.app.options.AgeStructureOption; }},
        {u"Einschulungsalter", 21, PassOver::BelowBound,
         [](PrintContext& c, const QString& dirForm) {
             // As above, blanks are removed only for the one-letter comparison.
             const QString form = c.app.school.SchoolForm;
             const QString bare = QString(form).remove(u' ');
             return bare == u"G" || bare == u"V" || form == u"FW" || form == u"PS" || dirForm == u"08";
         }},
        {u"Adressen", 22, PassOver::BelowBound, always},
        {u"Deutschfördergruppen", 24, PassOver::BelowBound, always},
        {u"Angebote im Wahlpflichtunterricht", 25, PassOver::BelowBound,
         [](PrintContext& c, const QString&) { return c.app.school.SchoolForm == u"GY"; }},
    };
    return sections;
}

}  // namespace

// Makes the leaver-track key readable by replacing the yes/no value at its end. A key ending in "
// -1" loses "-1" and gains " SBH"; any other key loses its last character, so "A01 10001 10 M1 DE
// 0" becomes "A01 10001 10 M1 DE " with the blank kept. Adult education colleges and the total
// entry keep the ID unchanged.
QString LeaversErrorPosition(const QString& id, bool adultEducationCollege)
{
    if (adultEducationCollege || id == u"SCD012-Gesamtfehler")
        return id;
    if (id.trimmed().endsWith(u" -1"))
        return id.trimmed().chopped(2) + u" SBH";
    // chopped() requires a count no greater than the length, so an empty ID must ask for 0.
    return id.chopped(std::min<qsizetype>(1, id.size()));
}

// Takes the key apart from its end, since blank fields make positions from the front unreliable.
// "A01 10001 10 M1 DE -1" gives V51SBH True, V51FSP2 "DE", V51FSP "M1", V51JG "10", V51FKNEU
// "10001" and V51SGL "A01". Each value is appended together with its question mark, which keeps
// both in the same order.
BoundCriteria LeaverTrackCriteria(const QString& schoolNumber, const QString& id)
{
    BoundCriteria out{QStringLiteral("zSNR = ?"), {schoolNumber}};
    QString rest = id.trimmed();
    // Never removes more than is left. A key that is too short runs empty, and the remaining
    // columns are then required to be Null or blank.
    const auto drop = [&rest](int n) { rest.chop(std::min<qsizetype>(n, rest.size())); };
    // True appears in the key as "-1" and False as "0", so with the blank before it three or two
    // characters go.
    if (rest.endsWith(u'1')) {
        out.criteria += u" And V51SBH = True";
        drop(3);
    } else {
        out.criteria += u" And V51SBH = False";
        drop(2);
    }
    const auto field = [&](const QString& column, int width) {
        // A blank field leaves its separator at the end. After "DE" and its separator are taken
        // from "A01 10001 10  DE", the rest ends in a blank: V51FSP must be empty, and one
        // character is dropped to reach "10".
        if (rest.isEmpty() || rest.endsWith(u' ')) {
            out.criteria += u" And (IsNull(" + column + u") Or Trim(" + column + u") = '')";
            drop(1);
        } else {
            out.criteria += u" And " + column + u" = ?";
            out.values.append(rest.right(width));
            // The extra character is the blank that separates this field from the one before it.
            drop(width + 1);
        }
    };
    // The calls run from the last field to the first; another order would assign the pieces to the
    // wrong columns.
    field(QStringLiteral("V51FSP2"), 2);
    field(QStringLiteral("V51FSP"), 2);
    field(QStringLiteral("V51JG"), 2);
    field(QStringLiteral("V51FKNEU"), 5);
    // What remains counts as V51SGL only at exactly three characters; any other length looks for a
    // row where the column is empty.
    if (rest.size() == 3) {
        out.criteria += u" And V51SGL = ?";
        out.values.append(rest);
    } else {
        out.criteria += u" And (IsNull(V51SGL) Or Trim(V51SGL) = '')";
    }
    return out;
}

platform::Status PrintErrorList(PrintContext& c, int beleg, const QString& classLetter)
{
    const ErrorListMember* member = memberOfBeleg(beleg);
    // An unknown form number prints nothing and still counts as success.
    if (!member)
        return {};
    auto findings = OpenFindingsReader(c.app);
    if (!findings.ok())
        return findings.error();
    return printErrorList(c, *findings.value(), *member, classLetter);
}

platform::Status PrintErrorListOfRequest(PrintContext& c)
{
    // The list code is only translated into the form number here. The empty class letter selects
    // findings of every MK, and a code without an entry ends without output.
    for (const ErrorListMember& m : kMembers)
        if (m.listCode == c.app.print.PrintListCode)
            return PrintErrorList(c, m.beleg, QString());
    return {};
}

platform::Status PrintAllErrorLists(PrintContext& c)
{
    // One reader serves the whole run instead of being opened again for each list.
    auto findings = OpenFindingsReader(c.app);
    if (!findings.ok())
        return findings.error();
    // The letter is the outer loop: all forms for H come first, then all for M, then all for K,
    // which makes up to 48 lists. The first failure ends the run, with the lists before it already
    // in the document.
    for (const QString& letter : {QStringLiteral("H"), QStringLiteral("M"), QStringLiteral("K")}) {
        for (int i = 0; i < kAllFormsMembers; ++i) {
            if (auto s = printErrorList(c, *findings.value(), kMembers[i], letter); !s.ok())
                return s;
        }
    }
    c.app.print.PrintFileSuffix = QStringLiteral("GesamtPL");
    return {};
}

// Prints the findings of a single position, given by CurrentCheckId and CurrentBeleg of the check
// state. Unlike the form lists it filters by the school's own SchoolForm, not by the form in the
// print request.
platform::Status PrintRecordCheckList(PrintContext& c)
{
    core::App& app = c.app;
    core::PrintRequest& r = app.print;
    const plausi::PlausiState& state = plausi::State(app);
    Document& d = c.doc;
    r.ListTableFormat = QStringLiteral("<1000|<6000|<1000|1500~");
    r.ListTableHeader = QStringLiteral("Fehler-|Fehlerbeschreibung|Fehler-|Detail-~code||art|tabelle~");

    auto findings = OpenFindingsReader(app);
    if (!findings.ok())
        return findings.error();
    auto opened = findings.value()->openRecordset(
        QStringLiteral(
            "SELECT DISTINCTROW PlausiTabelle.ID, PlausiTabelle.Symbol, PlausiTabelle.Info , "
            "FehlerTabelle_2014.FBeschreibung, FehlerTabelle_2014.MK FROM (FehlerTabelle_2014 INNER JOIN "
            "PlausiTabelle ON (FehlerTabelle_2014.BC = PlausiTabelle.Beleg) AND (FehlerTabelle_2014.FC = "
            "PlausiTabelle.Symbol)) WHERE ((zSNR = ?) And (PlausiTabelle.Id=?) AND (PlausiTabelle.Beleg=?) AND "
            "(FehlerTabelle_2014.SF=?))  And (Quilma_KVQPC = 1 Or Quilma_KVQPC = 2) ORDER BY PlausiTabelle.Art, "
            "PlausiTabelle.Symbol;"),
        {app.school.CurrentSchoolNumber, state.CurrentCheckId, state.CurrentBeleg, app.school.SchoolForm});
    if (!opened.ok())
        return opened.error();
    Recordset& rs = *opened.value();
    // Leaves before anything is written, so the document and the file suffix stay as they were.
    if (rs.eof())
        return {};

    d.Paragraph(QString());
    d.FontBold(true);
    d.FontSize(10);
    // Read from the first row before the walk; the query fixes the ID, so it holds for all rows.
    d.Paragraph(u"Fehlerposition: " + text(rs.value(QStringLiteral("ID"))));
    d.Paragraph(QString());
    d.TableStyle(9);
    d.AddTable(r.ListTableFormat + r.ListTableHeader);
    d.TableStyle(7);
    d.FontBold(false);
    d.FontSize(8);
    if (platform::Status walked = platform::db::ForEachRow(rs, [&] {
        printRow(c, {text(rs.value(QStringLiteral("Symbol"))), text(rs.value(QStringLiteral("FBeschreibung"))),
                     text(rs.value(QStringLiteral("MK"))), text(rs.value(QStringLiteral("Info")))});
    }); !walked.ok())
        return walked;
    r.PrintFileSuffix = QStringLiteral("Satzfehler");
    return {};
}

// Prints error descriptions for the requested school form, whether or not the school has such
// findings. The school itself only decides which sections appear.
platform::Status PrintErrorCatalogue(PrintContext& c)
{
    core::App& app = c.app;
    core::PrintRequest& r = app.print;
    Document& d = c.doc;

    // The school form of the school directory; a failed look-up is reported
    // and leaves it empty.
    QString directoryForm;
    if (app.db.SchoolDirectoryDb) {
        auto sf = app.db.SchoolDirectoryDb->scalar(QStringLiteral("SELECT SF FROM DBS WHERE Schulnr = ?;"),
                                                   {app.school.CurrentSchoolNumber});
        if (sf.ok())
            directoryForm = text(sf.value());
        else
            app.ui.inform(u"Fehler bei DLookup: " + sf.error().description);
    }

    std::unique_ptr<Recordset> rows;
    if (app.db.KeyTablesDb) {
        // Sorting by BC first is what lets the sections share one pass; FC then orders the rows
        // within a form.
        auto opened = app.db.KeyTablesDb->openRecordset(
            QStringLiteral("SELECT DISTINCTROW BC, FC, FBeschreibung, MK FROM FehlerTabelle_2014 WHERE ((BC>5) AND "
                           "(SF = ? And (Quilma_KVQPC = 1 Or Quilma_KVQPC = 2))) ORDER BY BC, FC;"),
            {r.PrintSchoolForm});
        // If the query fails, rows stays null and the catalogue is printed with titles and column
        // headings only.
        if (opened.ok())
            rows = std::move(opened).value();
    }
    // The message appears only when the query ran and found nothing.
    if (rows && rows->eof()) {
        PrintNoDataMessage(d, QStringLiteral("Keine Daten für diese Schulform vorhanden!"));
        return {};
    }

    r.ListTableFormat = QStringLiteral("<1200|<7500|<1200~");
    r.ListTableHeader = QStringLiteral("Fehlercode|Fehlerbeschreibung|Fehlertyp~");
    d.TableStyle(9);
    d.HeaderFontSize(10);
    d.FontBold(true);
    d.FontSize(10);
    d.TableStyle(7);

    bool first = true;
    for (const CatalogueSection& section : catalogueSections()) {
        // A section that is left out does not move the recordset; its rows wait for the next
        // printed section.
        if (!section.printed(c, directoryForm))
            continue;
        if (!first) {
            d.Paragraph(QString());
            d.Paragraph(QString());
        }
        d.FontBold(true);
        d.FontSize(10);
        d.Paragraph(str(section.title));
        // Only the first section sets its column heading in size 8; later ones keep the 10 of the
        // title.
        if (first)
            d.FontSize(8);
        d.AddTable(r.ListTableFormat + r.ListTableHeader);
        d.FontBold(false);
        d.FontSize(8);
        first = false;
        if (!rows)
            continue;
        // The rows go on from where the section before stopped.
        if (platform::Status walked = platform::db::ForEachRow(*rows, [&] {
                const int bc = rows->value(QStringLiteral("BC")).toInt();
                // Returning false ends the walk on this row without printing it, so the next
                // section starts with it. At bound 9, for instance, a row with BC 11 stops SCD011
                // and becomes the first row of SCD012.
                if (bc > section.upperBound)
                    return false;
                // Rows passed over still count as read, so no later section sees them again.
                const bool passedOver = (section.passOver == PassOver::Beleg14 && bc == 14)
                                        || (section.passOver == PassOver::BelowBound && bc < section.upperBound);
                if (!passedOver)
                    printRow(c, {text(rows->value(QStringLiteral("FC"))),
                                 text(rows->value(QStringLiteral("FBeschreibung"))), text(rows->value(QStringLiteral("MK")))});
                return true;
            });
            !walked.ok())
            return walked;
    }
    r.PrintFileSuffix = QStringLiteral("Fehlerbeschreibung");
    return {};
}

}  // namespace errors

/*
 * Holds the rules for entering and filtering examination results by school structure, subject
 * class and kind of leaving certificate. For a cell, FillVocationalValueList says what may be
 * chosen and ValidateVocationalCell judges what was typed; CompleteVocationalRow then adds the
 * values the user does not enter. PadCandidateNumbers rewrites the stored numbers to one width.
 * The list statement and the filter share one field list, so filtered and unfiltered rows have the
 * same shape. Column names are compared in capitals, and the school's number and form are read
 * from the app at each call.
 */
#include "surveys/abitur/VocationalExamination.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "surveys/abitur/EntryHelpers.h"
#include "surveys/abitur/ExaminationEntry.h"
#include "surveys/common/SurveyTexts.h"

#include <QDate>

namespace surveys::abitur {

using common::ColumnDef;
using common::ColumnStyle;
using common::ColumnTable;

namespace {

// The kinds of leaving certificate of an examination, and those a structure offers.
const QStringList& LeavingKinds()
{
    // Built once on the first call and shared afterwards. These are the kinds of all structures
    // together; LeavingKindsOfStructure names the subset for one of them.
    static const QStringList kinds{QStringLiteral("0K"), QStringLiteral("4K"), QStringLiteral("5K"),
                                   QStringLiteral("8Q"), QStringLiteral("8K")};
    return kinds;
}

// Returns a piece of SQL that starts with " and", ready to follow an existing WHERE condition.
// D01, for example, allows '0K' and '5K'. The text is made of fixed literals only, so the
// structure itself never enters the statement.
QString LeavingKindsOfStructure(const QString& structure)
{
    if (structure == u"D01")
        return QStringLiteral(" and (abgangsart.art = '0K' or abgangsart.art = '5K') ");
    if (structure == u"D02")
        return QStringLiteral(" and (abgangsart.art = '0K' or abgangsart.art = '4K') ");
    if (structure == u"D05" || structure == u"D06")
        return QStringLiteral(" and (abgangsart.art = '8Q' or abgangsart.art = '8K') ");
    // An unknown or empty structure adds no condition, so the list is then not narrowed. The
    // comparisons above are case-sensitive and expect capitals.
    return {};
}

}  // namespace

QString VocationalExaminationSelect()
{
    // Also the base query of the filter, so it must stay without WHERE and ORDER BY, which are
    // appended by its users.
    return QStringLiteral("Select zSNR, X93SLN, X93SGL, X93FK, X93ABGART, X93GEB, X93MW, X93NAT, X93AS, X93STAT, "
                          "X93NOTE, X93MEMO, HFehler, MFehler, Hinweis, geprüft, erstellt, geaendert, aktiv from Satz93");
}

QString VocationalExaminationListStatement()
{
    // The numbers sort as text: "10" would come before "9", while "00009" comes before "00010".
    // The order is thus numeric only among numbers padded to the same width.
    return VocationalExaminationSelect() + QStringLiteral(" WHERE zSNR = ? order by x93sln");
}

ColumnTable VocationalExaminationColumns()
{
    // Shows ten of the selected fields; the counts of findings, the dates and the remaining fields
    // are read with the row but get no column here. The error column is asked for by a flag and is
    // not one of the ten.
    ColumnTable t;
    t.caption = QStringLiteral("Abiturprüfungsergebnisse");
    t.errorColumn = true;
    const Qt::Alignment centre = Qt::AlignCenter;
    auto col = [](const char* field, QStringList caption, int twips, ColumnStyle style, Qt::Alignment a) {
        ColumnDef d;
        d.field = QLatin1String(field);
        // Each caption is filled up with empty lines to four, so that all columns bring the same
        // number of lines: "Note" becomes "Note" and three empty ones. The list is taken by value,
        // so it can be extended here.
        while (caption.size() < 4)
            caption.append(QString());
        d.caption = caption;
        d.twips = twips;
        d.style = style;
        d.alignment = a;
        return d;
    };
    ColumnDef number = col("X93SLN", {QStringLiteral("Lfd. Nr.")}, 800, ColumnStyle::Text, centre);
    // The number is assigned by CompleteVocationalRow and not typed, hence the read-only mark on
    // this column alone.
    number.greyReadOnly = true;
    t.columns.append(number);
    t.columns.append(col("X93SGL", {QStringLiteral("Schul"), QStringLiteral("gl.")}, 700, ColumnStyle::DropDown, centre));
    t.columns.append(col("X93FK", {QStringLiteral("Fach"), QStringLiteral("kl.")}, 950, ColumnStyle::DropDown, centre));
    t.columns.append(col("X93ABGART", {QStringLiteral("Ab-"), QStringLiteral("gangs-"), QStringLiteral("art")}, 700,
                         ColumnStyle::DropDown, centre));
    t.columns.append(col("X93GEB", {QStringLiteral("Geb."), QStringLiteral("Jahr")}, 600, ColumnStyle::Text, centre));
    t.columns.append(col("X93MW", {QStringLiteral("Ge-"), QStringLiteral("schl.")}, 600, ColumnStyle::DropDown, centre));
    t.columns.append(col("X93NAT", {QStringLiteral("Staats-"), QStringLiteral("ang.")}, 800, ColumnStyle::DropDown, centre));
    t.columns.append(
        col("X93STAT", {QStringLiteral("Prüfungs-"), QStringLiteral("status")}, 1000, ColumnStyle::DropDown, centre));
    // The grade is text with the decimal comma, shown as stored.
    t.columns.append(col("X93NOTE", {QStringLiteral("Note")}, 600, ColumnStyle::Text, centre));
    // The remark is the one column aligned to the left; the others hold short codes and are
    // centred.
    t.columns.append(col("X93MEMO", {QStringLiteral("Bemer-"), QStringLiteral("kung")}, 4600, ColumnStyle::Text,
                         Qt::AlignLeft | Qt::AlignVCenter));
    return t;
}

QStringList VocationalPictureFiles(bool redWeaknessColours)
{
    // The order is a contract with VocationalExaminationPicture, whose results are positions in
    // this list counted from one. The option replaces the third file without moving the others.
    return {QStringLiteral("email.ico"), QStringLiteral("info.ico"),
            redWeaknessColours ? QStringLiteral("fehler9.ico") : QStringLiteral("fehler1.ico"),
            QStringLiteral("achtung.ico"), QStringLiteral("filter.ico"), QStringLiteral("fehler3.ico")};
}

int VocationalExaminationPicture(int hard, int must, int hints)
{
    // The order of the tests sets the rank, hard before must before hint, though the picture
    // numbers do not ascend with it. With 0 hard, 2 must and 5 hints the result is 6; the size of
    // a count plays no part.
    if (hard != 0)
        return 3;
    if (must != 0)
        return 6;
    if (hints != 0)
        return 4;
    return 0;
}

bool IsVocationalStructure(const QString& text)
{
    // Exact comparison in capitals: "d01" and an empty text are both false, so typed text has to
    // be capitalised first, as ValidateVocationalCell does.
    return text == u"D01" || text == u"D02" || text == u"D05" || text == u"D06";
}

PickList FillVocationalValueList(core::App& app, const QString& column, const QString& structure)
{
    // A column without a branch below returns this list as it is, with no statement and no items.
    PickList l;
    const QString c = column.toUpper();
    // Capitalised because LeavingKindsOfStructure compares exactly.
    const QString s = structure.toUpper();
    if (c == u"X93MW") {
        l.statement = QStringLiteral("Select Art, Beschreibung From Geschlecht");
        l.listWidthTwips = 4000;
        l.visibleRows = 6;
        l.columnWidthsTwips = {300, 3700};
    } else if (c == u"X93NAT") {
        l.statement = QStringLiteral("Select  klartext, Schlüssel From Nationalitäten order by klartext");
        // The plain text is selected first and the key second, so the bound column must be set
        // here. The filter's list selects the key first and keeps the default.
        l.boundColumn = 1;
        l.listWidthTwips = 5500;
        l.columnWidthsTwips = {4500, 400};
    } else if (c == u"X93SGL") {
        // Structure names are put together from two fields, "D" and "01" giving "D01". The four
        // permitted names repeat those of IsVocationalStructure, so a new structure has to be
        // added in both places.
        l.statement = QStringLiteral(
            "SELECT Gliederung.[BKAnlage] & [BkTyp] AS Bksgl, Gliederung.Beschreibung From Gliederung  Where "
            "((Gliederung.SF) = 'bk')  and (gliederung.flag = '1')  and (Gliederung.[BKAnlage] & [BkTyp] = 'D01' or "
            "Gliederung.[BKAnlage] & [BkTyp] = 'D02' or Gliederung.[BKAnlage] & [BkTyp] = 'D05' or "
            "Gliederung.[BKAnlage] & [BkTyp] = 'D06') ORDER BY Gliederung.[BKAnlage] & [BkTyp];");
        l.listWidthTwips = 6000;
        l.columnWidthsTwips = {500, 5500};
    } else if (c == u"X93FK") {
        // The structure reaches the statement bound.
        l.statement = QStringLiteral(
            "SELECT Fachklasse.[FKS] & [AP] AS Fachkl, Fachklasse.Beschreibung FROM Fachklasse INNER JOIN Gliederung ON "
            "Fachklasse.BKIndex = Gliederung.BKIndex Where not isnull(Fachklasse.[FKS] & [AP])  And (Fachklasse.Flag = "
            "'1' or Fachklasse.Flag = '2') And ((Gliederung.[bkanlage] & [bktyp]) = ? And ((Gliederung.SF) = 'BK')) "
            "ORDER BY Fachklasse.Beschreibung;");
        // The one "?" is the capitalised structure. In Jet, "&" gives Null only if both sides are
        // Null, so the isnull test drops just those classes that have neither part of the key.
        l.params = {s};
        l.listWidthTwips = 6000;
        l.columnWidthsTwips = {800, 5200};
    } else if (c == u"X93ABGART") {
        // The narrowing condition goes between the school form and ORDER BY. For D05 the list
        // offers '8Q' and '8K'; for an unknown structure it offers every active kind of the school
        // form.
        l.statement = u"SELECT distinct Abgangsart.art, abgangsart.Beschreibung From abgangsart WHERE abgangsart.Flag "
                      u"='1' And abgangsart.SF = ?"
                      + LeavingKindsOfStructure(s) + u" ORDER BY art;";
        l.params = {app.school.SchoolForm};
        l.listWidthTwips = 10000;
        l.columnWidthsTwips = {800, 9200};
    } else if (c == u"X93STAT") {
        // A fixed entry in place of a query: the tab separates the key from its text, matching the
        // two column widths below.
        l.items = {QStringLiteral("1\tbestanden")};
        l.listWidthTwips = 3500;
        l.columnWidthsTwips = {250, 3250};
    }
    return l;
}

bool ValidateVocationalCell(core::App& app, common::EntryRefusals& refusals, const QString& column, QString& text,
                            const QString& structure)
{
    // Grade, year of birth, sex, nationality and status go to the shared examination checks and
    // return from there. Only structure, subject class and leaving kind are decided in this
    // function.
    const QString c = column.toUpper();
    if (c == u"X93NOTE")
        return ValidateExamGrade(app, refusals, text, true);
    if (c == u"X93GEB" || c == u"X93MW" || c == u"X93NAT" || c == u"X93STAT")
        return ValidateExamCell(app, refusals, c, text, {}, {});
    // Reached only by cells that were not handed on above, and placed before the first possible
    // refusal of this function.
    refusals.begin();
    if (c == u"X93SGL") {
        // "d05" is accepted and becomes "D05"; "D03" and an empty cell are refused. The assignment
        // stands after the test so that a refused entry keeps its spelling.
        const QString upper = text.toUpper();
        if (!IsVocationalStructure(upper))
            return refusals.refuse(ListMessage(QStringLiteral("Falsche Schulgliederung.")));
        text = upper;
        return true;
    }
    if (c == u"X93FK") {
        // The class must exist under the row's structure, so the same text can be right for D01
        // and wrong for D02. The three values follow the order of the question marks. The text is
        // compared as typed and, unlike the structure, not rewritten.
        const bool found = Finds(
            app,
            QStringLiteral("SELECT Fachklasse.FKS FROM Gliederung, Fachklasse WHERE (Gliederung.BKAnlage & "
                           "Gliederung.BKTyp) = ? AND Gliederung.SF = ? AND Gliederung.BKIndex = Fachklasse.BKIndex "
                           "AND (Fachklasse.FKS & Fachklasse.AP) = ?"),
            {structure.toUpper(), app.school.SchoolForm, text});
        // The refusal runs only when nothing was found, and its return value becomes the result.
        return found || refusals.refuse(ListMessage(QStringLiteral("Falsche Fachklasse.")));
    }
    if (c == u"X93ABGART") {
        const QString upper = text.toUpper();
        const bool found = LeavingKinds().contains(upper)
                           && Finds(app, QStringLiteral("SELECT Art FROM Abgangsart WHERE SF = ?"), {app.school.SchoolForm});
        if (!found)
            return refusals.refuse(ListMessage(QStringLiteral("Falsche Abgangsart.")));
        text = upper;
        return true;
    }
    // Columns without a rule, such as the remark, are accepted unchanged.
    return true;
}

platform::Status CompleteVocationalRow(core::App& app, bool adding, QHash<QString, QVariant>& values)
{
    // These three values are set for changed and new rows alike, and before the step that can
    // fail: after an error the hash already holds them, so the caller must not store it.
    Put(values, QStringLiteral("zSNR"), app.school.CurrentSchoolNumber);
    Put(values, QStringLiteral("geaendert"), app.today());
    Put(values, QStringLiteral("aktiv"), true);
    if (!adding)
        return {};
    // Only a new row draws a number; a changed row keeps its own. Without a number the function
    // stops before the start values are set.
    const auto next = NextCandidateNumber(app);
    if (!next.ok())
        return next.error();
    Put(values, QStringLiteral("X93SLN"), next.value());
    // A new row starts with zero findings and, below, a Null check date, which marks it as not yet
    // checked.
    for (const char* count : {"HFehler", "MFehler", "Hinweis"})
        Put(values, QLatin1String(count), 0);
    Put(values, QStringLiteral("geprüft"), QVariant());
    return {};
}

platform::Status PadCandidateNumbers(core::App& app)
{
    // Without an open survey database this is an error and not a silent success, since the numbers
    // would stay unpadded.
    if (!app.db.SurveyDb)
        return platform::db::errors::make(platform::db::errors::ObjectInvalid);
    auto opened = app.db.SurveyDb->openRecordset(QStringLiteral("SELECT X93SLN FROM Satz93 WHERE zSNR = ?"),
                                                 {app.school.CurrentSchoolNumber});
    if (!opened.ok())
        return opened.error();
    if (platform::Status walked = platform::db::ForEachRow(*opened.value(), [&](platform::db::Recordset& rs) -> platform::Status {
        // Null becomes empty text, which fails the conversion below and so leaves the row alone.
        const QString old = rs.value(0).isNull() ? QString() : platform::db::toText(rs.value(0));
        bool ok = false;
        const int n = old.trimmed().toInt(&ok);
        // Only rows that really change are written: "7" becomes "00007", "00007" is skipped, and a
        // text that is no number, such as "7a", stays as it is.
        if (!ok || CandidateNumberText(n) == old)
            return {};
        // The row must be opened for editing before the value is set, and nothing is stored until
        // update. Each failure returns at once, so update is not reached after a failed setValue.
        if (auto s = rs.edit(); !s.ok())
            return s;
        if (auto s = rs.setValue(QStringLiteral("X93SLN"), CandidateNumberText(n)); !s.ok())
            return s;
        if (auto s = rs.update(); !s.ok())
            return s;
        return {};
    }); !walked.ok())
        return walked;
    return {};
}

common::FilterParameters VocationalFilterParameters()
{
    // Starts from the general examination settings and replaces two of them, so changes to the
    // shared settings arrive here as well. The base query must be this window's, or the filtered
    // rows would carry other fields than the list.
    common::FilterParameters p = ExaminationFilterParameters();
    p.baseQuery = VocationalExaminationSelect();
    p.sortStart = common::SortStart::ShownList;
    return p;
}

PickList VocationalFilterList(core::App& app, const QString& column)
{
    // Differs from FillVocationalValueList in having no row and hence no structure: the lists for
    // subject class and leaving kind cover all four structures at once.
    PickList l;
    const QString c = column.toUpper();
    // The error column can be filtered though it is not a field of the select; its two entries are
    // fixed texts.
    if (c == u"FEHLER") {
        l.items = {QStringLiteral("Ohne Fehler"), QStringLiteral("Fehler")};
        l.listWidthTwips = 1200;
        l.visibleRows = 2;
    } else if (c == u"X93MW") {
        l.statement = QStringLiteral("Select Art, Beschreibung From Geschlecht");
        l.listWidthTwips = 2000;
        l.visibleRows = 2;
        l.columnWidthsTwips = {300, 1700};
    } else if (c == u"X93NAT") {
        l.statement = QStringLiteral("Select Schlüssel, klartext From Nationalitäten order by schlüssel");
        l.listWidthTwips = 5500;
        l.columnWidthsTwips = {400, 4500};
    } else if (c == u"X93SGL") {
        l.statement = QStringLiteral(
            "SELECT (BKAnlage & BkTyp) AS Bksgl, Beschreibung From Gliederung Where SF = 'BK' and flag = '1' And "
            "((BKAnlage & BkTyp) = 'D01' or  (BKAnlage & BkTyp) = 'D02' or  (BKAnlage & BkTyp) = 'D05' or  (BKAnlage "
            "& BkTyp) = 'D06') ORDER BY (BKAnlage & BkTyp);");
        l.listWidthTwips = 6000;
        l.columnWidthsTwips = {500, 5500};
    } else if (c == u"X93FK") {
        // A class can be joined to several of the four structures, and distinct keeps it from
        // appearing once for each. The structure is tested by its two parts here, D with 01, 02,
        // 05 or 06.
        l.statement = QStringLiteral(
            "SELECT distinct Fachklasse.[FKS] & [AP] AS Fachkl, Fachklasse.Beschreibung FROM Fachklasse INNER JOIN "
            "Gliederung ON Fachklasse.BKIndex = Gliederung.BKIndex Where not isnull(Fachklasse.[FKS] & [AP]) And "
            "(Fachklasse.Flag = '1' or Fachklasse.Flag = '2') And Gliederung.SF = 'BK' And (Gliederung.BKAnlage = 'D' "
            "And (Gliederung.BKTyp = '01' or Gliederung.BKTyp = '02' or Gliederung.BKTyp  = '05' or Gliederung.BKTyp  "
            "= '06')) ORDER BY Fachklasse.Beschreibung;");
        l.listWidthTwips = 6000;
        l.columnWidthsTwips = {800, 5200};
    } else if (c == u"X93ABGART") {
        // The five kinds are those of LeavingKinds, written out again; a kind added there must be
        // added here to be found by the filter.
        l.statement = QStringLiteral(
            "SELECT distinct Abgangsart.art, abgangsart.Beschreibung From abgangsart WHERE abgangsart.Flag ='1' And "
            "abgangsart.SF = ? And (abgangsart.art = '8Q' Or abgangsart.art = '8K' Or abgangsart.art = '5K' Or "
            "abgangsart.art = '4K' Or abgangsart.art = '0K') ORDER BY art;");
        l.params = {app.school.SchoolForm};
        l.listWidthTwips = 8000;
        l.columnWidthsTwips = {800, 7200};
    } else if (c == u"X93STAT") {
        l.items = {QStringLiteral("1\tbestanden")};
        l.listWidthTwips = 3500;
        l.columnWidthsTwips = {250, 3250};
    }
    return l;
}

}  // namespace surveys::abitur

/*
 * Supplies the vocational class window with its column tables, queries, choice lists and entry
 * checks, and copies, re-keys and deletes its stored classes. The lists and the checks draw on the
 * same key tables, so a change to a condition in one usually concerns the other. Copying and
 * deleting touch two things that must agree: the Satz81 rows with their child rows, and the
 * letters kept in PartClassLetters. A copy takes its letter before it writes and gives it back on
 * failure; a deletion removes the rows first and the letters afterwards. The functions that write
 * expect the survey database to be open.
 */
#include "surveys/kld/VocationalClassRules.h"

#include "core/App.h"
#include "core/database/DomainFunctions.h"
#include "core/housekeeping/HousekeepingSupport.h"
#include "platform/db/Database.h"
#include "platform/db/JetTranslator.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "plausi/BelegCheckedFlag.h"
#include "plausi/TotalCheck.h"
#include "surveys/common/SurveyTexts.h"
#include "surveys/kld/ClassToolbar.h"
#include "surveys/kld/ClassWindowRules.h"
#include "surveys/kld/PartClassLetters.h"

namespace surveys::kld {

using common::ColumnDef;
using common::ColumnStyle;
using common::ColumnTable;
using common::EntryListMessage;
using common::ErrorMessage;
using platform::ui::Message;

namespace {

// Sets what differs from column to column. Alignment, hiding and the grey read-only look are added
// by the table functions afterwards.
ColumnDef col(const QString& field, QStringList caption, int twips, ColumnStyle style)
{
    ColumnDef c;
    c.field = field;
    c.caption = std::move(caption);
    c.twips = twips;
    c.style = style;
    return c;
}

// Ends without a WHERE, so each user appends its own, starting with a blank. The list query and
// the filter query share it, which gives the grid the same columns whether or not a filter is set.
const QString kSelectList =
    QStringLiteral("Select K81SatzID, zSNR, K81ADKZ, K81JVA, K81XYKL, K81TK, K81SGL, K81FK, K81OF, K81JGT, K81FSP, "
                   "K81FSP2, K81SBH, K81LEHK, K81S, K81SW, K81AS, K81ASW, K81AL, K81ALW, K81VERHJ, HFehler, MFehler, "
                   "Hinweis, geprüft, geaendert From Satz81");

// An empty text counts as no hit, just like Null. A look-up with an empty value is therefore
// refused even if a key table has a row with an empty key.
bool found(const QVariant& v)
{
    return !platform::db::isNull(v) && !v.toString().isEmpty();
}

// A look-up in the key tables, the criteria's "?" taking `params` in order.
QVariant keyLookup(core::App& app, const QString& expression, const QString& domain, const QString& criteria,
                   const QVariantList& params)
{
    return core::DLookup(app, expression, domain, criteria, params, app.paths.KeyTablesDbPath);
}

// Turns a database Null into an empty QVariant, so that a copied row stores Null again and not an
// empty text or 0.
QVariant cellOrNull(const QVariant& v)
{
    return platform::db::isNull(v) ? QVariant() : v;
}

// The rows of a child list of the class, the kept fields of each.
QVector<QVariantList> keptRows(platform::db::Database& db, const QString& statement, const QVariant& classId,
                               const QStringList& fields)
{
    // Each row holds its values in the order of the field list. The INSERT of the copy names its
    // columns from the same list, so the two match without any mapping.
    QVector<QVariantList> rows;
    auto rs = db.openRecordset(statement, {classId});
    if (!rs.ok())
        return rows;
    auto& r = *rs.value();
    while (!r.eof()) {
        QVariantList row;
        for (const QString& f : fields)
            row.append(cellOrNull(r.value(f)));
        rows.append(row);
        // Without this exit a failed move would leave the loop on the same row, with the end never
        // reached.
        if (!r.moveNext().ok())
            break;
    }
    return rows;
}

}  // namespace

// --- columns -------------------------------------------------------------

ColumnTable VocationalClassColumnTable(const core::SchoolContext& school)
{
    // The columns stand in the order shown. Most captions have four parts, the last being the
    // number on the paper form, and the empty parts keep those numbers on the same line of the
    // header.
    ColumnTable t;
    t.extraTwips = 480;
    t.errorColumn = true;
    // These fields come with the Select but are not shown. The row id among them is what copying,
    // re-keying and deleting use to find the class.
    t.hidden = QStringList{QStringLiteral("K81SatzID"), QStringLiteral("zSNR"),    QStringLiteral("K81AS"),
                           QStringLiteral("K81ASW"),    QStringLiteral("HFehler"), QStringLiteral("MFehler"),
                           QStringLiteral("Hinweis"),   QStringLiteral("geprüft"), QStringLiteral("geaendert")};
    const QString e;
    t.columns = {
        col(QStringLiteral("K81ADKZ"), {QStringLiteral("Adress-"), QStringLiteral("merk-"), QStringLiteral("mal")}, 800,
            ColumnStyle::DropDown),
        col(QStringLiteral("K81JVA"), {QStringLiteral("J"), QStringLiteral("V"), QStringLiteral("A")}, 255,
            ColumnStyle::YesNo),
        col(QStringLiteral("K81XYKL"), {QStringLiteral("Kurz-"), QStringLiteral("bezeich."), e, QStringLiteral("410")},
            1200, ColumnStyle::Text),
        col(QStringLiteral("K81TK"), {QStringLiteral("TKM"), e, e, QStringLiteral("413")}, 450, ColumnStyle::Text),
        col(QStringLiteral("K81SGL"),
            {QStringLiteral("Schul-"), QStringLiteral("gliede-"), QStringLiteral("rung"), QStringLiteral("420")}, 800,
            ColumnStyle::DropDown),
        col(QStringLiteral("K81FK"), {QStringLiteral("Fach-"), QStringLiteral("klasse"), e, QStringLiteral("430")},
            1000, ColumnStyle::DropDown),
        col(QStringLiteral("K81OF"),
            {QStringLiteral("Orga-"), QStringLiteral("nisat.-"), QStringLiteral("form"), QStringLiteral("435")}, 800,
            ColumnStyle::DropDown),
        col(QStringLiteral("K81JGT"),
            {QStringLiteral("Jahr-"), QStringLiteral("gang"), QStringLiteral(" "), QStringLiteral("440")}, 800,
            ColumnStyle::DropDown),
        col(QStringLiteral("K81FSP"),
            {QStringLiteral("Förd.-"), QStringLiteral("schw."), QStringLiteral("pkt.1"), QStringLiteral("441A")}, 800,
            ColumnStyle::DropDown),
        col(QStringLiteral("K81FSP2"),
            {QStringLiteral("Förd.-"), QStringLiteral("schw."), QStringLiteral("pkt.2"), QStringLiteral("441B")}, 800,
            ColumnStyle::DropDown),
        col(QStringLiteral("K81SBH"),
            {QStringLiteral("Intensiv-"), QStringLiteral("päd. Förd."), QStringLiteral("SBH"), QStringLiteral("442")},
            960, ColumnStyle::YesNo),
        col(QStringLiteral("K81LEHK"), {QStringLiteral("Lehrer-"), QStringLiteral("kurzb."), e, QStringLiteral("450")},
            900, ColumnStyle::DropDown),
        col(QStringLiteral("K81S"), {QStringLiteral("Schül."), QStringLiteral("zus."), e, QStringLiteral("510")}, 800,
            ColumnStyle::Integer),
        col(QStringLiteral("K81SW"), {QStringLiteral("Schül."), QStringLiteral("weibl."), e, QStringLiteral("510W")},
            800, ColumnStyle::Integer),
        col(QStringLiteral("K81AL"),
            {QStringLiteral("Aus-"), QStringLiteral("länd."), QStringLiteral("zus."), QStringLiteral("870")}, 800,
            ColumnStyle::Integer),
        col(QStringLiteral("K81ALW"),
            {QStringLiteral("Aus-"), QStringLiteral("länd."), QStringLiteral("weibl."), QStringLiteral("870W")}, 800,
            ColumnStyle::Integer),
        col(QStringLiteral("K81VERHJ"),
            {QStringLiteral("Verkürzt"), QStringLiteral("halb-"), QStringLiteral("jährig"), QStringLiteral("880")}, 850,
            ColumnStyle::YesNo),
    };
    for (ColumnDef& c : t.columns)
        c.alignment = Qt::AlignHCenter;
    // The letter is given by PartClassLetters and not typed; a typed one would no longer agree
    // with its list.
    if (ColumnDef* tk = t.column(QStringLiteral("K81TK")))
        tk->greyReadOnly = true;
    // The column stays in the table and is just hidden. The pointer is used without a test because
    // K81JVA is in the list above, so removing or renaming that entry means changing this line
    // too.
    if (!school.IsPrisonSchool)
        t.column(QStringLiteral("K81JVA"))->hidden = true;
    return t;
}

ColumnTable VocationalOriginColumnTable()
{
    ColumnTable t;
    t.extraTwips = 520;
    t.caption = VocationalOriginCaption(QStringLiteral("\r\n"));
    t.hidden = QStringList{QStringLiteral("K82Satz81ID"), QStringLiteral("K82SatzID"), QStringLiteral("K82XYKL"),
                           QStringLiteral("K82TK"), QStringLiteral("zSNR")};
    const QString e;
    // K82KART stays in the table but hidden; the user works with the two drop-down columns
    // k82kart1 and k82kart2.
    ColumnDef kind = col(QStringLiteral("K82KART"), {}, 0, ColumnStyle::Text);
    kind.hidden = true;
    // No caption: a blank keeps the header from showing the field name.
    ColumnDef separator = col(QStringLiteral("Trenner"), {QStringLiteral(" ")}, 200, ColumnStyle::Text);
    separator.greyReadOnly = true;
    // Read-only because the value is worked out by SumTransitionCounts from the four count columns
    // before it.
    ColumnDef sum = col(QStringLiteral("K86SUM"), {QStringLiteral("Summe")}, 790, ColumnStyle::Integer);
    sum.greyReadOnly = true;
    t.columns = {
        col(QStringLiteral("K82SNR"), {QStringLiteral("Schulnr."), e, e, QStringLiteral("609")}, 950,
            ColumnStyle::DropDown),
        col(QStringLiteral("K82SF"), {QStringLiteral("Schul-"), QStringLiteral("form"), e, QStringLiteral("610")}, 700,
            ColumnStyle::DropDown),
        kind,
        col(QStringLiteral("k82kart1"),
            {QStringLiteral("Vers.,Wied.,"), QStringLiteral("Allg.bild.-"), QStringLiteral("Abschluss"),
             QStringLiteral("611A")},
            1150, ColumnStyle::DropDown),
        col(QStringLiteral("k82kart2"),
            {QStringLiteral("Berufs,"), QStringLiteral("FHS,HS"), QStringLiteral("Abschl."), QStringLiteral("611B")},
            750, ColumnStyle::DropDown),
        col(QStringLiteral("K82S"), {QStringLiteral("Zus."), e, e, QStringLiteral("612")}, 600, ColumnStyle::Integer),
        col(QStringLiteral("K82SW"), {QStringLiteral("Weibl."), e, e, QStringLiteral("612W")}, 630,
            ColumnStyle::Integer),
        col(QStringLiteral("K82AL"), {QStringLiteral("Ausl."), QStringLiteral("zus."), e, QStringLiteral("613")}, 630,
            ColumnStyle::Integer),
        col(QStringLiteral("K82ALW"), {QStringLiteral("Ausl."), QStringLiteral("weibl."), e, QStringLiteral("613W")},
            630, ColumnStyle::Integer),
        separator,
        col(QStringLiteral("K86OHNE"), {QStringLiteral("Ohne")}, 640, ColumnStyle::Integer),
        col(QStringLiteral("K866M"), {QStringLiteral("6"), QStringLiteral("Monate")}, 740, ColumnStyle::Integer),
        col(QStringLiteral("K8612M"), {QStringLiteral("12"), QStringLiteral("Monate")}, 740, ColumnStyle::Integer),
        col(QStringLiteral("K8618M"), {QStringLiteral("18"), QStringLiteral("Monate")}, 740, ColumnStyle::Integer),
        sum,
    };
    for (ColumnDef& c : t.columns)
        c.alignment = Qt::AlignHCenter;
    return t;
}

// Shares out the width left beside the origin grid. With 15000 and 9000 twips the grid gets 6000,
// each column 6000 / 3 - 170 = 1830, and the remaining 6000 - 5490 = 510 go into extraTwips. The
// class grid has to be the wider one: a difference of 510 twips or less leaves the columns no
// width.
ColumnTable VocationalNationalityColumnTable(int classGridTwips, int originGridTwips)
{
    ColumnTable t;
    t.caption = QStringLiteral("Ausländische Schüler/-innen");
    t.hidden = QStringList{QStringLiteral("K83Satz81ID"), QStringLiteral("K83XYKL"), QStringLiteral("K83TK"),
                           QStringLiteral("zSNR")};
    const int gridTwips = classGridTwips - originGridTwips;
    const int each = gridTwips / 3 - 170;
    const QString e;
    t.columns = {
        col(QStringLiteral("K83NAT"), {QStringLiteral("Staats-"), QStringLiteral("ang."), QStringLiteral("810")}, each,
            ColumnStyle::DropDown),
        col(QStringLiteral("K83AL"), {QStringLiteral("Zus."), e, QStringLiteral("811")}, each, ColumnStyle::Integer),
        col(QStringLiteral("K83ALW"), {QStringLiteral("Weibl."), e, QStringLiteral("811W")}, each,
            ColumnStyle::Integer),
    };
    for (ColumnDef& c : t.columns)
        c.alignment = Qt::AlignHCenter;
    // The grid fills what the class grid is wider than the origin grid.
    t.extraTwips = gridTwips - 3 * each;
    // Worked out from the column width and not fixed at 510, because the division drops a
    // remainder. With 6001 twips each column is still 1830 wide and the spare width is 511.
    return t;
}

// The line break is the caller's choice; the column table passes "\r\n".
QString VocationalOriginCaption(const QString& lineBreak)
{
    // Three lines, each a part of its own: the blanks that once pushed the
    // second part to the right of a fixed-width label are gone.
    return u"Herkunft der Schüler/-innen" + lineBreak + u"Neuzugänge d. Berufsschule aus SGL=B06-B10,C01,C03,C12,C13,D01,D02"
           + lineBreak + u"m/o Anrechnungsantrag gem. BKAZVO";
}

// --- the class list -------------------------------------------------------

QString VocationalClassSelectList()
{
    return kSelectList;
}

// Sorting by designation and then by letter keeps the part classes of one designation together, in
// the order A, B, C.
BoundQuery VocationalClassListQuery(const core::App& app)
{
    return {kSelectList + u" WHERE zSNR = ? order by K81XYKL, K81TK", {app.school.CurrentSchoolNumber}};
}

BoundQuery VocationalClassFilterQuery(const core::App& app, const platform::grid::FilterClause& clause)
{
    BoundQuery q;
    // Without a clause the condition on the school stands alone; an empty pair of brackets would
    // not be valid SQL.
    if (clause.isEmpty()) {
        q.statement = kSelectList + u" WHERE zSNR = ? ";
        q.params = {app.school.CurrentSchoolNumber};
        return q;
    }
    // The brackets matter when the clause contains an Or: AND binds more tightly, so without them
    // one side of the Or would bring in rows of other schools.
    q.statement = kSelectList + u" WHERE (" + clause.sql + u") AND zSNR = ? ";
    q.params = clause.params;
    // The school number is added after the parameters of the clause because its question mark
    // comes last in the statement.
    q.params.append(app.school.CurrentSchoolNumber);
    return q;
}

// --- entry rules ----------------------------------------------------------

bool ValidateVocationalClassCell(core::App& app, common::EntryRefusals& refusals, const QString& column,
                                 const QString& value, const QString& classSection)
{
    // Each column has its own branch, and a value is accepted unless that branch refuses it.
    // Columns without a branch, such as the pupil counts, pass straight through to the end. The
    // refusal helpers return what refuse returns, so a branch can show its message and leave in
    // one step.
    refusals.begin();
    const QString lb = app.LineBreak;
    const QString& sf = app.school.SchoolForm;
    const QString& school = app.school.CurrentSchoolNumber;
    auto refuseWith = [&](const QString& firstLine) { return refusals.refuse(EntryListMessage(firstLine, lb)); };

    // Tests for an empty designation only; the limit of six characters is applied in
    // CopyVocationalClass.
    if (column == u"K81XYKL") {
        if (value.isEmpty())
            return refusals.refuse(
                {QStringLiteral("Bitte zuerst eine Kurzbezeichnung der Klasse eingeben"), QStringLiteral("Achtung"),
                 platform::ui::Icon::Critical, platform::ui::Buttons::Ok, 0, {}});
    } else if (column == u"K81SGL") {
        // The value is the joined key, BKAnlage followed by BKTyp, in the form the drop-down list
        // offers it. The school form and the two flags are the same as in that list, so a listed
        // value passes. An empty value is refused.
        if (!found(keyLookup(app, QStringLiteral("BKAnlage & BKTyp"), QStringLiteral("Gliederung"),
                             QStringLiteral("SF = ? And (Flag = '1' Or Flag = '4') And (BKAnlage & BKTyp) = ?"),
                             {sf, value})))
            return refuseWith(QStringLiteral("Falsche Schulgliederung."));
    } else if (column == u"K81FK") {
        // Wider than the list: it accepts each key in Fachklasse, whereas VocationalClassEditList
        // narrows the choice to the index of the chosen section.
        if (!found(keyLookup(app, QStringLiteral("FKS & AP"), QStringLiteral("Fachklasse"), QStringLiteral("FKS & AP = ?"),
                             {value})))
            return refuseWith(QStringLiteral("Falsche Fachklasse."));
    } else if (column == u"K81OF") {
        // Checks the form against the school form alone. The list also applies the section ranges
        // of RA2_Fehler.
        if (!found(keyLookup(app, QStringLiteral("OF"), QStringLiteral("Organisationsform"),
                             QStringLiteral("SF = ? and OF = ?"), {sf, value})))
            return refuseWith(QStringLiteral("Falsche Organisationsform."));
    } else if (column == u"K81ADKZ") {
        // An empty address mark is allowed. Any other has to occur exactly once among the school's
        // addresses of kind 1 or 9, so a mark stored twice is refused just like an unknown one.
        if (!value.isEmpty()
            && core::DCount(app, QStringLiteral("B02MERKMAL"), QStringLiteral("Satz02"),
                            QStringLiteral("zSNR = ? And B02MERKMAL = ? And (B02ART = '1' Or B02ART = '9') "),
                            {school, value}, app.paths.SurveyDbPath)
                   != 1)
            return refusals.refuse(common::EntryMessage(
                u"Falsches Adressmerkmal." + lb + u"Bitte wählen Sie den korrekten Schlüssel aus " + lb
                + u"der Auswahlbox oder geben Sie im Beleg 'Adressen' Ihre" + lb + u"Teilstandorte ein!"));
    } else if (column == u"K81JGT") {
        // Has no exception for an empty value, so a class cannot be given an empty year here.
        if (!found(keyLookup(app, QStringLiteral("Jahrgang"), QStringLiteral("ZulJahrgänge"),
                             QStringLiteral("Schulform = ? and Jahrgang = ?"), {sf, value})))
            return refuseWith(QStringLiteral("Falscher Jahrgang der Teilklasse."));
    } else if (column == u"K81FSP") {
        // The support focus is optional: an empty value passes without a look-up. The excluded
        // flags 3 and 4 match those of the list.
        if (!value.isEmpty()
            && !found(keyLookup(app, QStringLiteral("FSP"), QStringLiteral("Förderschwerpunkt"),
                                QStringLiteral("SF = ? and FSP = ? And Not Flag = '3' And Not Flag = '4'"),
                                {sf, value})))
            return refuseWith(QStringLiteral("Falscher Förderschwerpunkt."));
    } else if (column == u"K81FSP2") {
        if (!value.isEmpty()
            && !found(keyLookup(app, QStringLiteral("FSP2"), QStringLiteral("Förderschwerpunkt2"),
                                QStringLiteral("SF = ? and FSP2 = ? And not Flag = '3' And Not Flag = '4'"),
                                {sf, value})))
            return refuseWith(QStringLiteral("Falscher Förderschwerpunkt 2."));
    } else if (column == u"K81LEHK") {
        // The school's teachers are counted first. As long as Satz61 holds none for the school
        // there is nothing to compare with, and whatever was entered is accepted.
        const bool hasTeachers = core::DCount(app, QStringLiteral("*"), QStringLiteral("Satz61"), QStringLiteral("zSNR = ?"),
                                              QVariantList{school}, app.paths.SurveyDbPath)
                                 > 0;
        if (!hasTeachers)
            return true;
        // Only a cooperation class may be left without a teacher; every
        // other class names one of the school's teachers, as its list offers.
        if (value.isEmpty() && classSection == QStringView(kCooperationSection))
            return true;
        // The value is bound twice, once for the comparison and once for its length. The test of
        // the length refuses a stored short name that compares as equal but is longer or shorter
        // than the entry. An empty value gets this far only outside the cooperation section, and
        // is refused.
        if (value.isEmpty()
            || !found(core::DLookup(app, QStringLiteral("L61LEHK"), QStringLiteral("Satz61"),
                                    QStringLiteral("L61LEHK = ? AND Len(L61LEHK) = Len(?) AND zSNR = ?"),
                                    {value, value, school}, app.paths.SurveyDbPath)))
            return refuseWith(QStringLiteral("Falsche Lehrerkurzbezeichnung."));
    }
    return true;
}

QString VocationalOriginSchoolCriterion(const QString& schoolYearText)
{
    // The text has to begin with the four-digit year: "2023/24" gives 2023, and 2022 as the year
    // before.
    const int y = schoolYearText.left(4).toInt();
    const QString year = QString::number(y);
    const QString previous = QString::number(y - 1);
    // For 2023 the rules are: SchBetrSchl 0, 2 and 9 pass whatever the date; 1 and 3 need a date
    // before 20230801; 4 needs one from 20220801 to 20230731. The dates are compared as text,
    // which gives the right order because year, month and day have a fixed width. The one question
    // mark, at the end, takes the school number.
    return u"Schulnr > '100000' And DBS.Schulnr < '200000'  And (SchBetrSchl < 5 Or SchBetrSchl = 9) And "
           u"(SchbetrSchl = 0 or SchbetrSchl = 2 or SchbetrSchl = 9 or (DBS.Schbetrschldatum < '"
           + year + u"0801' And (SchBetrSchl = 1 or SchBetrSchl = 3)) or (SchBetrSchldatum >= '" + previous
           + u"0801' And SchBetrSchldatum <= '" + year + u"0731' And SchbetrSchl = 4)) And Schulnr = ?";
}

bool ValidateVocationalOriginCell(core::App& app, common::EntryRefusals& refusals, const QString& column,
                                  const QString& value, bool& childEntryRejected)
{
    // Columns other than the four tested below are accepted as they are.
    refusals.begin();
    const QString lb = app.LineBreak;
    const QString& sf = app.school.SchoolForm;
    auto refuseWith = [&](const QString& firstLine) {
        // Set on refusal and not reset on success, so the caller has to clear the flag before it
        // starts a check.
        childEntryRejected = true;
        return refusals.refuse(EntryListMessage(firstLine, lb));
    };
    // The column names are compared without regard to case because the fields are spelled both
    // ways, K82SNR beside k82kart1.
    if (column.compare(u"K82SNR", Qt::CaseInsensitive) == 0) {
        // The school directory is asked first. Only a number not found there is looked up in
        // AndereGrundschulen, so that the schools listed in that table are accepted too.
        const bool inDirectory =
            found(core::DLookup(app, QStringLiteral("Schulnr"), QStringLiteral("DBS"),
                                VocationalOriginSchoolCriterion(app.SchoolYearText), QVariantList{value},
                                app.paths.SchoolDirectoryDbPath))
            || found(keyLookup(app, QStringLiteral("SNR"), QStringLiteral("AndereGrundschulen"), QStringLiteral("SNR = ?"),
                               {value}));
        if (!inDirectory)
            return refuseWith(QStringLiteral("Falsche Herkunftsschulnummer."));
    } else if (column.compare(u"K82SF", Qt::CaseInsensitive) == 0) {
        if (!found(keyLookup(app, QStringLiteral("HSF"), QStringLiteral("Herkunftsschulform"),
                             QStringLiteral("SF = ? And HSF = ?"), {sf, value})))
            return refuseWith(QStringLiteral("Falsche Herkunftsschulform."));
    } else if (column.compare(u"k82kart1", Qt::CaseInsensitive) == 0) {
        if (!found(keyLookup(app, QStringLiteral("Art"), QStringLiteral("Herkunftsart"),
                             QStringLiteral("SF = ? And Art = ?"), {sf, value})))
            return refuseWith(QStringLiteral("Falsche Herkunftsart."));
    } else if (column.compare(u"k82kart2", Qt::CaseInsensitive) == 0) {
        // The second kind may stay empty, unlike the first. Both refusals use the same message.
        if (!value.isEmpty()
            && !found(keyLookup(app, QStringLiteral("Art2"), QStringLiteral("Herkunftsart2"),
                                QStringLiteral("SF = ? And Art2 = ?"), {sf, value})))
            return refuseWith(QStringLiteral("Falsche Herkunftsart."));
    }
    return true;
}

platform::Status SumTransitionCounts(core::App& app, const QVariant& classId)
{
    // Updates all origin rows of the class in one statement, from the stored values. Nz counts a
    // Null as 0: 3, Null, 2 and Null give 5. Without it a single Null would make the whole sum
    // Null. A row with four Nulls gets 0.
    const auto done = app.db.SurveyDb->execute(
        QStringLiteral("UPDATE Satz82 SET K86SUM = Nz(K86OHNE, 0) + Nz(K866M, 0) + Nz(K8612M, 0) + Nz(K8618M, 0) "
                       "WHERE K82Satz81ID = ? AND zSNR = ?"),
        {classId, app.school.CurrentSchoolNumber});
    return done.ok() ? platform::Status{} : platform::Status{done.error()};
}

// --- lists ----------------------------------------------------------------

ClassList VocationalClassEditList(core::App& app, const QString& column, const QString& section,
                                  const QString& subjectClass, const QString& organisationForm)
{
    (void)organisationForm;
    // Every value is bound; an empty one as the text "".
    const QVariant sf = core::housekeeping::boundText(app.school.SchoolForm);
    const QVariant school = core::housekeeping::boundText(app.school.CurrentSchoolNumber);
    const QVariant sgl = core::housekeeping::boundText(section);
    // Builds a list that is read from the key tables. The parameters are bound by position, so
    // their order has to follow the question marks, with a value repeated where the statement uses
    // it twice.
    auto keys = [](const QString& statement, int width, QVector<int> columns, const QVariantList& params) {
        return ClassList{ListSource::KeyTables, statement, {}, width, std::move(columns), params};
    };
    if (column == u"K81SGL")
        return keys(QStringLiteral("Select (BKAnlage & BKTyp) As GL, Beschreibung From Gliederung Where SF = ? And "
                                   "(Flag = '1' Or Flag = '4') order by (BKAnlage & BKTyp)"),
                    8500, {500, 8000}, {sf});
    if (column == u"K81FK") {
        // The subject classes hang on the index of the section. While no section is chosen, the
        // look-up goes by the school form alone, so that the list still has an index to work with.
        const QVariant index =
            section.isEmpty()
                ? keyLookup(app, QStringLiteral("BKIndex"), QStringLiteral("Gliederung"), QStringLiteral("SF = ?"), {sf})
                : keyLookup(app, QStringLiteral("BKIndex"), QStringLiteral("Gliederung"),
                            QStringLiteral("(BKAnlage & BKTyp) = ? And SF = ?"), {sgl, sf});
        // The index is a number of the key tables; anything else lists nothing.
        bool ok = false;
        // A section that is not found gives Null, whose text is empty and does not convert. Null
        // is then bound in place of a number, and since no comparison with Null is true, the list
        // stays empty.
        const qlonglong n = index.toString().toLongLong(&ok);
        return keys(QStringLiteral("Select (FKS & AP) As FK, (IIF(Not IsNull(Status),(Beschreibung_MW & ' - ' & "
                                   "Status), Beschreibung_MW)) From Fachklasse Where BKIndex = ? And (Flag = '1' Or "
                                   "Flag = '4') order by Sortierung, Fachklasse.Beschreibung_MW"),
                    8000, {600, 7000}, {ok ? QVariant(n) : QVariant()});
    }
    // The two tables are joined by ranges and not by a key: a row of RA2_Fehler applies when the
    // section lies between SGL_Von and SGL_Bis, and it admits the forms between OF_Von and OF_Bis.
    // A row from A01 to A04 applies to section A02, for example. The section is bound twice, once
    // for each end.
    if (column == u"K81OF")
        return keys(QStringLiteral("Select OF, Beschreibung From RA2_Fehler, Organisationsform Where SGL_Von <= ? And "
                                   "SGL_Bis >= ? And OF_Von <= OF And OF_Bis >= OF And SF = ? order by OF"),
                    10000, {400, 9600}, {sgl, sgl, sf});
    // Comes from the survey database, since the addresses are the school's own. The kinds 1 and 9
    // are the ones ValidateVocationalClassCell accepts.
    if (column == u"K81ADKZ")
        return {ListSource::Survey,
                QStringLiteral("Select B02MERKMAL, B02STR, B02HNR From Satz02 Where zSNR = ? And (B02ART = '1' Or "
                               "B02ART = '9') Order By B02MERKMAL"),
                {},
                5500,
                {300, 3000, 300},
                {school}};
    if (column == u"K81JGT") {
        const QVariant fk = core::housekeeping::boundText(subjectClass);
        // Works by ranges like the organisation forms, but a row of RA4_Fehler has to fit both the
        // section and the subject class. Each of them is bound twice, for the lower and the upper
        // end, and the school form comes last.
        return keys(QStringLiteral("Select Jahrgang, Beschreibung From RA4_Fehler, ZulJahrgänge Where "
                                   "RA4_Fehler.SGL_Von <= ? And RA4_Fehler.SGL_Bis >= ? And FK_Von <= ? And FK_Bis >= ? "
                                   "And JGT_Von <= Jahrgang And JGT_Bis >= Jahrgang And Schulform = ? order by Jahrgang"),
                    5000, {300, 2700}, {sgl, sgl, fk, fk, sf});
    }
    if (column == u"K81FSP")
        return keys(QStringLiteral("SELECT FSP, Beschreibung FROM Förderschwerpunkt Where SF = ? And Not Flag = '3' And "
                                   "not Flag = '4' ORDER BY FSP"),
                    5000, {300, 2700}, {sf});
    if (column == u"K81FSP2")
        return keys(QStringLiteral("SELECT FSP2, Beschreibung FROM Förderschwerpunkt2 Where SF = ? And Not Flag = '3' And "
                                   "Not Flag = '4' ORDER BY FSP2"),
                    7000, {300, 2700}, {sf});
    if (column == u"K81LEHK") {
        // A cooperation class gets one fixed entry in place of the teachers. Nothing stands before
        // its tab, which fits the check: in this section an empty teacher is accepted.
        if (section == QStringView(kCooperationSection))
            return {ListSource::Items,
                    {},
                    {u"\t" + QString::fromUtf16(kCooperationTeacherEntry)},
                    5600,
                    {600, 5000}};
        return {ListSource::Survey,
                QStringLiteral("SELECT L61LEHK, L61LNAM, L61VNAM FROM Satz61 WHERE zSNR = ? ORDER BY L61LEHK"),
                {},
                5600,
                {600, 5000},
                {school}};
    }
    // A column without a choice list gets an empty ClassList.
    return {};
}

// --- copy -----------------------------------------------------------------

platform::Result<std::optional<qint64>> CopyVocationalClass(core::App& app, PartClassLetters& letters,
                                                            const QVariant& classId, bool classListEmpty)
{
    // An empty result without an error means that nothing was copied: the list was empty, the user
    // gave up, the class was not found or no letter was left. An error is returned only when the
    // database fails.
    if (classListEmpty) {
        app.ui.show(ErrorMessage(QStringLiteral("Keine Klassendaten vorhanden"), QStringLiteral("Achtung")));
        return std::optional<qint64>{};
    }
    platform::ui::TextQuestion ask;
    ask.title = QStringLiteral("Kopieren");
    ask.prompt = QStringLiteral("Bitte neue Kurzbez eingeben");
    QString designation;
    // Asks until the designation fits or the user gives up. "BKA123" with six characters is taken;
    // "BKA1234" with seven brings the message and the question again.
    for (;;) {
        const std::optional<QString> answer = app.ui.askText(ask);
        // Cancelling and confirming an empty text both lead to an empty designation and so end the
        // copy in the same way. Capitals are set before the length is tested and the letter is
        // looked for.
        designation = answer ? answer->toUpper() : QString();
        if (designation.isEmpty()) {
            app.ui.show(ErrorMessage(QStringLiteral("Kopieren abgebrochen"), QStringLiteral("Kopieren")));
            return std::optional<qint64>{};
        }
        if (designation.size() < 7)
            break;
        app.ui.show(ErrorMessage(QStringLiteral("Bitte die Kurzbez. nur max. 6-stellig eingeben"),
                                 QStringLiteral("Fehler")));
    }

    platform::db::Database& db = *app.db.SurveyDb;
    const QString school = app.school.CurrentSchoolNumber;
    // The school number is part of the condition, so an id belonging to another school gives no
    // row and the copy ends without a message.
    auto source = db.openRecordset(
        QStringLiteral("SELECT K81SGL, K81FK, K81OF, K81FSP, K81SBH, K81JGT, K81LEHK, K81S, K81SW, K81AS, K81ASW, "
                       "K81AL, K81ALW, K81JVA, K81ADKZ FROM Satz81 WHERE K81SatzID = ? AND zSNR = ?"),
        {classId, school});
    if (!source.ok())
        return source.error();
    if (source.value()->eof())
        return std::optional<qint64>{};
    // This list fixes both the column names and the order of the values in the INSERT further
    // down. A field added here has to be added to the Select above as well, because its value is
    // read from that recordset.
    const QStringList copied{QStringLiteral("K81SGL"), QStringLiteral("K81FK"),  QStringLiteral("K81OF"),
                             QStringLiteral("K81FSP"), QStringLiteral("K81SBH"), QStringLiteral("K81JGT"),
                             QStringLiteral("K81LEHK"), QStringLiteral("K81S"),  QStringLiteral("K81SW"),
                             QStringLiteral("K81AS"),  QStringLiteral("K81ASW"), QStringLiteral("K81AL"),
                             QStringLiteral("K81ALW"), QStringLiteral("K81JVA"), QStringLiteral("K81ADKZ")};
    QVariantList classValues;
    for (const QString& f : copied)
        classValues.append(cellOrNull(source.value()->value(f)));

    // Serves for reading and for writing the origin rows. K86SUM is copied along with the counts
    // it was made from, so the copy needs no call of SumTransitionCounts.
    const QStringList originFields{QStringLiteral("K82SNR"),  QStringLiteral("K82SF"),   QStringLiteral("K82KART"),
                                   QStringLiteral("K82GSEM"), QStringLiteral("K82S"),    QStringLiteral("K82SW"),
                                   QStringLiteral("K82AL"),   QStringLiteral("K82ALW"),  QStringLiteral("K86OHNE"),
                                   QStringLiteral("K866M"),   QStringLiteral("K8612M"),  QStringLiteral("K8618M"),
                                   QStringLiteral("K86SUM")};
    const auto origins = keptRows(
        db,
        QStringLiteral("Select K82Satz81ID, K82SNR, K82SF, K82KArt, K82GSEM, K82S, K82SW, K82AL, K82ALW, K86OHNE, "
                       "K866M, K8612M, K8618M, K86SUM, K82XYKL, K82TK, geprüft, erstellt, geaendert From Satz82 "
                       "WHERE K82Satz81ID = ? order by K82SNR, K82SF, K82KArt"),
        classId, originFields);
    const QStringList nationalityFields{QStringLiteral("K83NAT"), QStringLiteral("K83AL"), QStringLiteral("K83ALW")};
    const auto nationalities = keptRows(
        db,
        QStringLiteral("Select K83Satz81ID, K83NAT, K83AL, K83ALW, geprüft, erstellt, geaendert From Satz83 WHERE "
                       "K83Satz81ID = ? order by K83NAT"),
        classId, nationalityFields);

    // Looks at the whole table and not just at this school, because the new id must not meet a
    // class of another school.
    const QVariant max =
        core::DMax(app, QStringLiteral("K81SatzID"), QStringLiteral("Satz81"), {}, app.paths.SurveyDbPath);
    bool ok = false;
    const qint64 highest = max.toLongLong(&ok);
    // A highest id of 417 gives 418. An empty table gives Null, which does not convert, and
    // numbering starts at 1.
    const qint64 newId = ok ? highest + 1 : 1;
    // The previous designation is empty because a copy has no letter to give back. With A and B in
    // use the copy gets C. The letter is in the list from this moment on, although no row carries
    // it yet, which is why each later failure has to go through failed.
    const QString letter = letters.NextPartClassLetter(app, {}, designation, {});
    if (letter.isEmpty())
        return std::optional<qint64>{};

    // Gives one question mark for each value: 3 becomes "?, ?, ?". Taking the number from the size
    // of the value list keeps the two equal when fields are added.
    auto marks = [](int n) {
        QStringList m;
        for (int i = 0; i < n; ++i)
            m << QStringLiteral("?");
        return m.join(u", ");
    };
    // The class and its child rows are stored together or not at all. The rows to be copied were
    // read before this point, so the transaction covers only the writing.
    platform::db::Transaction unit(db);
    auto failed = [&](const platform::Error& e) -> platform::Result<std::optional<qint64>> {
        // The letter was never stored: the list gives it back.
        letters.RemovePartClassEntry(designation, letter);
        return e;
    };
    if (!unit.started().ok())
        return failed(unit.started().error());
    // The first four values belong to the four columns named in the statement, and the copied
    // fields follow in the order of their list: 4 + 15 = 19 values and as many question marks.
    QVariantList values{newId, school, designation, letter};
    values.append(classValues);
    const auto inserted = db.execute(u"INSERT INTO Satz81 (K81SatzID, zSNR, K81XYKL, K81TK, " + copied.join(u", ")
                                         + u") VALUES (" + marks(values.size()) + u')',
                                     values);
    if (!inserted.ok())
        return failed(inserted.error());
    // The child rows get the new id and the new key in place of those of the source class,
    // followed by the 13 kept fields.
    for (const QVariantList& o : origins) {
        QVariantList row{designation, letter, school, newId};
        row.append(o);
        const auto done = db.execute(u"INSERT INTO Satz82 (K82XYKL, K82TK, zSNR, K82Satz81ID, " + originFields.join(u", ")
                                         + u") VALUES (" + marks(row.size()) + u')',
                                     row);
        if (!done.ok())
            return failed(done.error());
    }
    for (const QVariantList& n : nationalities) {
        // The leading values stand in a different order from those for Satz82, because the
        // statement below names its columns in a different order. Each has to follow its own
        // statement.
        QVariantList row{newId, school, designation, letter};
        row.append(n);
        const auto done = db.execute(u"INSERT INTO Satz83 (K83Satz81ID, zSNR, K83XYKL, K83TK, "
                                         + nationalityFields.join(u", ") + u") VALUES (" + marks(row.size()) + u')',
                                     row);
        if (!done.ok())
            return failed(done.error());
    }
    // A failed commit gives the letter back too, since no row was stored with it.
    if (const platform::Status s = unit.commit(); !s.ok())
        return failed(s.error());
    // Comes after the commit, so a failed copy leaves the checked flag as it was.
    plausi::MarkFormEdited(app, kClassCheckedFlagCode);
    return std::optional<qint64>{newId};
}

// --- the key of a stored class -------------------------------------------

platform::Status CarryVocationalKeyToChildRows(core::App& app, const QVariant& classId, const QString& designation,
                                               const QString& letter)
{
    // Each pair is a table and the prefix of its columns. The pair Satz94 and X94 gives "UPDATE
    // Satz94 SET X94XYKL = ?, X94TK = ? WHERE X94Satz81ID = ? AND zSNR = ?". A new table can be
    // added here only if its columns follow this naming.
    static const char16_t* const children[][2] = {{u"Satz82", u"K82"}, {u"Satz83", u"K83"}, {u"Satz85", u"K85"},
                                                  {u"Satz94", u"X94"}, {u"Satz95", u"X95"}, {u"Satz96", u"X96"},
                                                  {u"Satz98", u"X98"}};
    platform::db::Database& db = *app.db.SurveyDb;
    // One transaction covers all the tables, so that the child rows do not end up with a mixture
    // of old and new keys. The rows are found by the class id and not by the old key, so it does
    // not matter whether the class row has already changed. Satz81 itself is not written here.
    platform::db::Transaction unit(db);
    if (!unit.started().ok())
        return unit.started();
    for (const auto& c : children) {
        const QString prefix = QString::fromUtf16(c[1]);
        const auto done = db.execute(u"UPDATE " + QString::fromUtf16(c[0]) + u" SET " + prefix + u"XYKL = ?, " + prefix
                                         + u"TK = ? WHERE " + prefix + u"Satz81ID = ? AND zSNR = ?",
                                     {designation, letter, classId, app.school.CurrentSchoolNumber});
        // Leaves before the commit, so that the tables already updated do not keep the new key on
        // their own.
        if (!done.ok())
            return done.error();
    }
    return unit.commit();
}

// --- deletion -------------------------------------------------------------

platform::Status DeleteVocationalClasses(core::App& app, PartClassLetters& letters,
                                         const QVector<VocationalClass>& classes, QStringList& lostDesignations)
{
    QVector<ClassToDelete> doomed;
    // The second value is designation and letter written together: "BKA1" and "A" give "BKA1A".
    for (const VocationalClass& c : classes)
        doomed.append({c.id, c.designation + c.letter});
    // The rows go first: when they stay, the list keeps its letters.
    const platform::Status deleted = DeleteClassesWithDependants(app, doomed, true);
    // A failure does not prove that the classes are still there, so they are counted. If a row is
    // left, or the count itself fails, the letters stay untouched and the failure is returned. If
    // all the rows are gone, the letters have to follow, and the work goes on with the failure
    // kept for the end.
    if (!deleted.ok()) {
        QStringList marks;
        QVariantList ids;
        for (const VocationalClass& c : classes) {
            marks << QStringLiteral("?");
            ids << c.id;
        }
        // One question mark and one id were added for each class, so the count covers just the
        // classes that were to go.
        const auto left = app.db.SurveyDb->countRows(
            u"SELECT * FROM Satz81 WHERE K81SatzID IN (" + marks.join(u", ") + u')', ids);
        if (!left.ok() || left.value() > 0)
            return deleted;
    }
    for (const VocationalClass& c : classes) {
        letters.RemovePartClassEntry(c.designation, c.letter);
        letters.RenumberPartClassLetters(c.designation);
        // Notes each designation once, however many of its classes were deleted. The list belongs
        // to the caller and is not cleared here, so designations already in it are relabelled
        // below as well.
        if (!lostDesignations.contains(c.designation))
            lostDesignations.append(c.designation);
    }
    // Holds the first failure: the deletion comes before the relabelling, and that before the
    // closing work. Later failures do not replace an earlier one.
    platform::Status result = deleted;
    for (const QString& d : std::as_const(lostDesignations)) {
        // Brings the stored letters and those of the child rows into line with the renumbered
        // list. A failure for one designation does not stop the others.
        const platform::Status s = RelabelPartClasses(app, d);
        if (result.ok() && !s.ok())
            result = s;
    }
    // The call stands in the first part of the if, so it runs even when an earlier step failed;
    // just the taking over of its status depends on result.
    if (const platform::Status s = AfterClassesDeleted(app); result.ok() && !s.ok())
        result = s;
    return result;
}

}  // namespace surveys::kld

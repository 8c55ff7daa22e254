/*
 * Supplies what differs between the four variants of the teaching grid: form names, captions, SQL,
 * column layout, help topics and editing rules. A variant is found from a form name or a school
 * form and is then passed to the other functions, which look their answer up without keeping state
 * between calls. BuildTeachingRecordSource joins field list, criterion and sort order into one
 * statement with bound values, and it alone reaches the database, to load a teacher's unit
 * numbers. The field list, the column table and the list of locked columns name the same fields,
 * so a column added to a variant has to be entered in each of them.
 */
#include "surveys/uvd/TeachingVariants.h"

#include "core/App.h"
#include "core/housekeeping/HousekeepingSupport.h"
#include "plausi/report/TeacherLessons.h"
#include "surveys/uvd/TeachingTexts.h"

namespace surveys::uvd {

using common::ColumnDef;
using common::ColumnStyle;
using common::ColumnTable;
using core::housekeeping::boundText;

namespace {

// The field name must be a null-terminated literal, because fromUtf16 is given no length.
// Alignment is only set for centred columns; the others keep the default of ColumnDef.
ColumnDef column(const char16_t* field, QStringList caption, int twips, ColumnStyle style = ColumnStyle::Text,
                 bool centred = false)
{
    ColumnDef c;
    c.field = QString::fromUtf16(field);
    c.caption = std::move(caption);
    c.twips = twips;
    c.style = style;
    if (centred)
        c.alignment = Qt::AlignCenter;
    return c;
}

const QString e;  // an empty caption line

}  // namespace

QString TeachingFormNameOf(TeachingVariant variant)
{
    // Without a default label, compilers that check enum switches can report a variant added later
    // but not handled here. The empty return after the switch only covers values outside the enum.
    switch (variant) {
    case TeachingVariant::General: return QStringLiteral("frmUVD223");
    case TeachingVariant::Vocational: return QStringLiteral("frmUVD223BK");
    case TeachingVariant::AdultEducation: return QStringLiteral("frmUVD223WB");
    case TeachingVariant::Waldorf: return QStringLiteral("frmUVD223FW");
    }
    return {};
}

// Inverts TeachingFormNameOf by trying the name of each variant, so both directions share one set
// of names. The whole name is compared regardless of case: "FRMUVD223bk" gives Vocational,
// although "frmUVD223" is a prefix of it. An unknown or empty name gives nullopt, not General.
std::optional<TeachingVariant> TeachingVariantOfForm(const QString& formName)
{
    for (TeachingVariant v : {TeachingVariant::General, TeachingVariant::Vocational, TeachingVariant::AdultEducation,
                              TeachingVariant::Waldorf})
        if (formName.compare(TeachingFormNameOf(v), Qt::CaseInsensitive) == 0)
            return v;
    return std::nullopt;
}

// The comparison is exact and case-sensitive. Two school forms, BK and SB, share the Vocational
// variant, so code that must tell them apart has to look at the school form again, as
// TeachingColumnTable does for U71BU. Any other text, including an empty one, falls through to
// General.
TeachingVariant TeachingVariantBySchoolForm(const QString& schoolForm)
{
    if (schoolForm == u"BK" || schoolForm == u"SB")
        return TeachingVariant::Vocational;
    if (schoolForm == u"WB")
        return TeachingVariant::AdultEducation;
    if (schoolForm == u"FW")
        return TeachingVariant::Waldorf;
    return TeachingVariant::General;
}

QString TeachingWindowCaption(TeachingVariant variant)
{
    switch (variant) {
    case TeachingVariant::General: return QStringLiteral("UVD223 - Angaben zu Unterrichteinheiten A/S");
    case TeachingVariant::Vocational: return QStringLiteral("UVD223 - Angaben zu Unterrichteinheiten BK");
    case TeachingVariant::AdultEducation: return QStringLiteral("UVD223 - Angaben zu Unterrichteinheiten WB");
    case TeachingVariant::Waldorf: return QStringLiteral("UVD223 - Angaben zu Unterrichteinheiten FW");
    }
    return {};
}

QString TeacherModeCaption(const QString& teacherCode)
{
    return u"Unterrichtsverteilung UVD223 - " + teacherCode;
}

QString TeachingGridCaption(TeachingVariant variant, bool minutes)
{
    // Waldorf has no U71WST column, so the minutes flag has no effect on its caption.
    if (variant == TeachingVariant::Waldorf)
        return QStringLiteral("UVD223");
    return minutes ? QStringLiteral("UVD223 - Angaben in Minuten")
                   : QStringLiteral("UVD223 - Angaben in Unterrichtseinheiten zu 45 Minuten");
}

int TeachingGridHelpTopic(TeachingVariant variant)
{
    return variant == TeachingVariant::Vocational ? 223000001 : 223000000;
}

// Waldorf is excluded here, and its field list carries neither U71LEHK nor U71FZLEHK, the two
// fields the teacher criterion filters on.
bool HasTeacherMode(TeachingVariant variant)
{
    return variant != TeachingVariant::Waldorf;
}

// Each selected field appears in TeachingColumnTable either as a column or in the hidden list, and
// the columns stand there in the same order as here. The text ends without a blank, so the
// criterion appended to it has to begin with one.
QString TeachingFieldList(TeachingVariant variant)
{
    // The tail starts with a blank and no comma because the lists put in front of it end with a
    // comma: "U71BU," and the tail give "U71BU, HFehler".
    const QString tail = QStringLiteral(" HFehler, MFehler, Hinweis, geprüft, U71UEFZ, U71SatzID, U71FZLEHK");
    switch (variant) {
    case TeachingVariant::General:
        return u"Select zSNR, U71ZM, U71UENR, U71KOPN," u" U71FREMD, U71JG, U71P, U71BG, U71AG, U71WST, U71FACH,"
               u" U71LEHK, U71S, U71SW, U71BU," + tail;
    case TeachingVariant::Vocational:
        return u"Select zSNR, U71ZM, U71UENR, U71KOPN," u" U71XYKL, U71TK, U71AG, U71WST, U71FACH," u" U71LEHK, U71S, U71BU,"
               + tail;
    case TeachingVariant::AdultEducation:
        return u"Select zSNR, U71ZM, U71UENR, U71KOPN," u" U71FREMD, U71JG, U71P, U71AG, U71WST, U71FACH," u" U71LEHK, U71S,"
               + tail;
    case TeachingVariant::Waldorf:
        return QStringLiteral("Select zSNR, U71ZM, U71UENR, U71JG, U71TK, U71AG, U71FACH, U71S, U71SW,"
                              " HFehler, MFehler, Hinweis, geprüft, U71UEFZ, U71SatzID");
    }
    return {};
}

// Sorting by U71UENR first keeps the rows of one teaching unit together. Rows equal in all the
// sort fields come in whatever order the database returns them.
QString TeachingOrderBy(TeachingVariant variant)
{
    switch (variant) {
    case TeachingVariant::General: return QStringLiteral(" order by U71UENR, U71UEFZ, U71JG");
    case TeachingVariant::Vocational: return QStringLiteral(" order by U71UENR, U71UEFZ, U71XYKL");
    case TeachingVariant::AdultEducation: return QStringLiteral(" order by U71UENR, U71UEFZ, U71JG, U71P");
    case TeachingVariant::Waldorf: return QStringLiteral(" order by U71UENR, U71JG, U71TK");
    }
    return {};
}

// Selects the rows of a school that name the teacher in U71LEHK or U71FZLEHK, plus all rows of the
// listed units, even those that name someone else. The placeholders are positional, so the values
// must be appended in the order of the question marks: two units give seven, namely the school,
// the code four times and the two unit numbers.
core::BoundCriteria TeacherCriterion(const QString& school, const QString& teacherCode, const QStringList& teacherUnits)
{
    const QVariant code = boundText(teacherCode);
    // The length test also rejects a code that the database treats as equal although its length
    // differs, for instance by trailing blanks. The bracket opened after AND is still open at the
    // end of this text and is closed in one of the two branches below. It holds the Or parts
    // together; without it AND would bind first and rows of other schools would come in.
    core::BoundCriteria where{QStringLiteral(" From Satz71 Where zSNR = ? AND ((U71LEHK = ? AND Len(U71LEHK) = Len(?))"
                                             " Or (U71FZLEHK = ? AND Len(U71FZLEHK) = Len(?))"),
                              {school, code, code, code, code}};
    // With no units the bracket is closed at once, since an empty "Or ()" would be invalid SQL.
    if (teacherUnits.isEmpty()) {
        where.criteria += u')';
        return where;
    }
    QStringList units;
    for (const QString& unit : teacherUnits) {
        units << QStringLiteral("(U71UENR = ?)");
        where.values.append(boundText(unit));
    }
    where.criteria += u" Or (" + units.join(QStringLiteral(" Or ")) + u"))";
    return where;
}

// A teacher code narrows the rows only for variants with a teacher mode; for Waldorf it is ignored
// and the whole school is listed. An empty but present code still counts as a teacher, as only
// nullopt stands for no teacher.
platform::db::BoundStatement BuildTeachingRecordSource(core::App& app, TeachingVariant variant,
                                                       const std::optional<QString>& teacherCode)
{
    const QString& school = app.school.CurrentSchoolNumber;
    core::BoundCriteria criterion;
    if (teacherCode && HasTeacherMode(variant)) {
        QStringList units;
        // One placeholder is added for each row loaded, so the statement grows with the number of
        // lessons. A unit number that occurs twice is bound twice, which does not change the
        // result.
        for (const auto& row : plausi::report::LoadTeacherLessonNumbers(app, *teacherCode))
            units << row.U71UENR;
        criterion = TeacherCriterion(school, *teacherCode, units);
    } else {
        criterion = {QStringLiteral(" From Satz71 WHERE zSNR = ?"), {school}};
    }
    return {TeachingFieldList(variant) + criterion.criteria + TeachingOrderBy(variant), criterion.values};
}

// The definitions used by several variants are built first, and the switch then picks, copies or
// alters them. The order in t.columns is the order of the grid.
ColumnTable TeachingColumnTable(const core::SchoolContext& school, TeachingVariant variant, bool minutes)
{
    ColumnTable t;
    t.caption = TeachingGridCaption(variant, minutes);
    // The grid starts at 350 twips and takes 1000 more for the error column.
    t.extraTwips = 350 + 1000 - 800;
    t.errorColumn = true;
    // These fields are selected but not shown as columns. The list fits the three variants other
    // than Waldorf, which takes two names out again below.
    t.hidden = {QStringLiteral("zSNR"),    QStringLiteral("U71KOPN"), QStringLiteral("U71SatzID"),
                QStringLiteral("U71UEFZ"), QStringLiteral("U71FZLEHK"), QStringLiteral("HFehler"),
                QStringLiteral("MFehler"), QStringLiteral("Hinweis"), QStringLiteral("geprüft")};

    // Not const, unlike most of the shared definitions, because the Waldorf branch hides it.
    ColumnDef kind = column(u"U71ZM", {QStringLiteral("Zeilen-"), QStringLiteral("art"), e, e}, 800,
                            ColumnStyle::DropDown, true);
    ColumnDef unit = column(u"U71UENR", {QStringLiteral("Unt."), QStringLiteral("einh.-"), QStringLiteral("Nr."), e},
                            600, ColumnStyle::Text, true);
    unit.greyReadOnly = true;
    const ColumnDef others = column(u"U71FREMD", {QStringLiteral("Schüler"), QStringLiteral("anderer"),
                                                  QStringLiteral("Schulen"), QStringLiteral("109")},
                                    900, ColumnStyle::YesNo, true);
    const ColumnDef grade =
        column(u"U71JG", {QStringLiteral("Jahr-"), QStringLiteral("gang"), e, QStringLiteral("110")}, 650,
               ColumnStyle::DropDown);
    const ColumnDef parallel = column(
        u"U71P", {e, QStringLiteral("Paralle-"), QStringLiteral("lität"), e, QStringLiteral("111"), e}, 800,
        ColumnStyle::Text, true);
    const ColumnDef course = column(u"U71BG", {QStringLiteral("Bil-"), QStringLiteral("dungs-"), QStringLiteral("gang"), e},
                                    750, ColumnStyle::DropDown);
    const ColumnDef group = column(
        u"U71AG", {QStringLiteral("Art"), QStringLiteral("der"), QStringLiteral("Gruppe"), QStringLiteral("112")}, 750,
        ColumnStyle::DropDown);
    // The header follows the same flag as the grid caption, so "Min." or "Std." agrees with the
    // unit named there.
    const ColumnDef hours = column(u"U71WST",
                                   {QStringLiteral("Wo-"), QStringLiteral("chen-"),
                                    minutes ? QStringLiteral("Min.") : QStringLiteral("Std."), QStringLiteral("120")},
                                   600, ColumnStyle::Integer);
    const ColumnDef subject =
        column(u"U71FACH", {QStringLiteral("Fach"), e, e, QStringLiteral("121")}, 600, ColumnStyle::DropDown);
    const ColumnDef teacher = column(
        u"U71LEHK", {QStringLiteral("Lehrer-"), QStringLiteral("kurzbez."), e, QStringLiteral("130")}, 900,
        ColumnStyle::DropDown);
    const ColumnDef pupils = column(u"U71S", {QStringLiteral("Teiln."), QStringLiteral("zus."), e, QStringLiteral("140")},
                                    600, ColumnStyle::Integer);
    const ColumnDef girls = column(
        u"U71SW", {QStringLiteral("Teiln."), QStringLiteral("weibl."), e, QStringLiteral("141")}, 600,
        ColumnStyle::Integer);
    ColumnDef bilingual = column(
        u"U71BU", {QStringLiteral("Biling."), QStringLiteral("Unt."), e, QStringLiteral("160")}, 750,
        ColumnStyle::DropDown);

    switch (variant) {
    case TeachingVariant::General:
        // The column stays in the table and is only hidden, so the field selected for it still has
        // a definition.
        bilingual.hidden = oneOf(school.SchoolFormNumber, {u"04", u"06", u"08"});
        t.columns = {kind, unit, others, grade, parallel, course, group, hours, subject, teacher, pupils, girls, bilingual};
        break;
    case TeachingVariant::Vocational: {
        const ColumnDef classCode = column(u"U71XYKL",
                                           {QStringLiteral("Klassen-"), QStringLiteral("kurzbe-"),
                                            QStringLiteral("zeichnung"), QStringLiteral("110")},
                                           1000, ColumnStyle::DropDown);
        const ColumnDef partClass =
            column(u"U71TK", {e, QStringLiteral("TKM"), e, e, QStringLiteral("111"), e}, 800, ColumnStyle::Text, true);
        // An SB school uses this variant too but does not see the column; only BK does.
        bilingual.hidden = school.SchoolForm != u"BK";
        t.columns = {kind, unit, classCode, partClass, group, hours, subject, teacher, pupils, bilingual};
        break;
    }
    case TeachingVariant::AdultEducation: {
        // The shared definitions are const, so copies are changed. Field name, style and alignment
        // carry over unless they are set again: the key column remains centred and bound to U71P
        // but becomes a drop-down.
        ColumnDef students = others;
        students.caption = {QStringLiteral("Studier."), QStringLiteral("anderer"), QStringLiteral("Schulen"),
                            QStringLiteral("109")};
        ColumnDef semester = grade;
        semester.caption = {QStringLiteral("Se-"), QStringLiteral("mester-"), QStringLiteral("Nr."), QStringLiteral("110")};
        semester.twips = 900;
        ColumnDef key = parallel;
        key.caption = {QStringLiteral("Bild.-"), QStringLiteral("gang-"), QStringLiteral("kennz."), QStringLiteral("111")};
        key.style = ColumnStyle::DropDown;
        ColumnDef studying = pupils;
        studying.caption = {QStringLiteral("Studie-"), QStringLiteral("rende"), QStringLiteral("zus."),
                            QStringLiteral("140")};
        studying.twips = 900;
        t.columns = {kind, unit, students, semester, key, group, hours, subject, teacher, studying};
        break;
    }
    case TeachingVariant::Waldorf: {
        kind.hidden = true;
        // The same field U71TK is a typed text column in the Vocational grid and a drop-down here,
        // so rules for it must look at the variant as well as the field name.
        const ColumnDef area = column(u"U71TK",
                                      {e, QStringLiteral("Bil-"), QStringLiteral("dungs-"), QStringLiteral("bereich"),
                                       QStringLiteral("111"), e},
                                      800, ColumnStyle::DropDown, true);
        // The Waldorf field list does not select these two fields, so they are taken out to keep
        // the hidden list in step with the query.
        t.hidden.removeAll(QStringLiteral("U71KOPN"));
        t.hidden.removeAll(QStringLiteral("U71FZLEHK"));
        t.columns = {kind, unit, grade, area, group, subject, pupils, girls};
        break;
    }
    }
    return t;
}

// This list is separate from TypedCapitals and the two do not agree: for Vocational, U71XYKL is
// only here, while U71AG and U71TK are only there. Changing one does not change the other.
QStringList CapitalColumns(TeachingVariant variant)
{
    switch (variant) {
    case TeachingVariant::General:
        return {QStringLiteral("U71ZM"), QStringLiteral("U71JG"),   QStringLiteral("U71P"),   QStringLiteral("U71BG"),
                QStringLiteral("U71AG"), QStringLiteral("U71FACH"), QStringLiteral("U71LEHK")};
    case TeachingVariant::Vocational:
        return {QStringLiteral("U71ZM"), QStringLiteral("U71XYKL"), QStringLiteral("U71FACH"), QStringLiteral("U71LEHK")};
    case TeachingVariant::AdultEducation:
        return {QStringLiteral("U71ZM"), QStringLiteral("U71P"), QStringLiteral("U71FACH"), QStringLiteral("U71LEHK")};
    case TeachingVariant::Waldorf: return {QStringLiteral("U71AG")};
    }
    return {};
}

// The numbers differ from those of CellClickHelpTopic for the same column, so the two tables
// cannot be merged. From U71BG to U71LEHK a change gives the topic that a click gives for the next
// column: U71AG yields 223001201 here, as a click on U71WST does.
std::optional<int> CellChangeHelpTopic(TeachingVariant variant, const QString& column)
{
    const bool bk = variant == TeachingVariant::Vocational;
    const bool fw = variant == TeachingVariant::Waldorf;
    if (column == u"U71JG")
        return fw ? 223001102 : 223001101;
    if (column == u"U71P")
        return 41000017;
    // The optional is spelled out because a conditional expression finds no common type for a
    // plain int and nullopt.
    if (column == u"U71XYKL")
        return bk ? std::optional<int>(223001101) : std::nullopt;
    if (column == u"U71FREMD")
        return 323043192;
    if (column == u"U71BG")
        return 223001103;
    if (column == u"U71AG")
        return 223001201;
    if (column == u"U71WST")
        return 223001202;
    if (column == u"U71FACH")
        return 223000013;
    if (column == u"U71LEHK" || column == u"U71S")
        return 223000014;
    if (column == u"U71SW")
        return bk ? std::nullopt : std::optional<int>(41000015);
    if (column == u"U71BU")
        return bk ? 104 : (fw ? 223001102 : 223001101);
    return std::nullopt;
}

// Here U71ZM has a topic and U71TK has one for Vocational, while CellChangeHelpTopic returns
// nullopt for both. U71UENR has none in either table.
std::optional<int> CellClickHelpTopic(TeachingVariant variant, const QString& column)
{
    const bool bk = variant == TeachingVariant::Vocational;
    const bool fw = variant == TeachingVariant::Waldorf;
    if (column == u"U71JG" || column == u"U71P")
        return fw ? 223001102 : 223001101;
    if (column == u"U71ZM")
        return 41000017;
    if (column == u"U71FREMD")
        return bk ? 223001101 : 223000109;
    if (column == u"U71XYKL" || column == u"U71TK")
        return bk ? std::optional<int>(223001101) : std::nullopt;
    if (column == u"U71BG")
        return 323043192;
    if (column == u"U71AG")
        return 223001103;
    if (column == u"U71WST")
        return 223001201;
    if (column == u"U71FACH")
        return 223001202;
    if (column == u"U71LEHK")
        return 223000013;
    if (column == u"U71S")
        return 223000014;
    if (column == u"U71SW")
        return bk ? std::nullopt : std::optional<int>(223000014);
    if (column == u"U71BU")
        return bk ? 104 : 41000015;
    return std::nullopt;
}

bool TypedCapitals(TeachingVariant variant, const QString& column)
{
    if (variant != TeachingVariant::Vocational)
        return true;
    return oneOf(column, {u"U71AG", u"U71FACH", u"U71LEHK", u"U71TK"});
}

// These are the columns that TeachingColumnTable defines with the Integer style; a further number
// column would need an entry here too.
bool RefusesMinus(const QString& column)
{
    return oneOf(column, {u"U71WST", u"U71S", u"U71SW"});
}

// Holds the columns of the variant except U71ZM and U71UENR. KindMayEdit treats a column missing
// from this list as editable for any line kind, so a new column that the kind should lock must be
// added. U71ZM stays out, which keeps the kind itself changeable.
QStringList KindLockedColumns(TeachingVariant variant)
{
    switch (variant) {
    case TeachingVariant::General:
        return {QStringLiteral("U71FREMD"), QStringLiteral("U71JG"),   QStringLiteral("U71P"),
                QStringLiteral("U71BG"),    QStringLiteral("U71AG"),   QStringLiteral("U71WST"),
                QStringLiteral("U71FACH"),  QStringLiteral("U71LEHK"), QStringLiteral("U71S"),
                QStringLiteral("U71SW"),    QStringLiteral("U71BU")};
    case TeachingVariant::Vocational:
        return {QStringLiteral("U71XYKL"), QStringLiteral("U71TK"),   QStringLiteral("U71AG"), QStringLiteral("U71WST"),
                QStringLiteral("U71FACH"), QStringLiteral("U71LEHK"), QStringLiteral("U71S"),  QStringLiteral("U71BU")};
    case TeachingVariant::AdultEducation:
        return {QStringLiteral("U71FREMD"), QStringLiteral("U71JG"),   QStringLiteral("U71P"),
                QStringLiteral("U71AG"),    QStringLiteral("U71WST"),  QStringLiteral("U71FACH"),
                QStringLiteral("U71LEHK"),  QStringLiteral("U71S")};
    case TeachingVariant::Waldorf: return {};
    }
    return {};
}

// The checks run from general to special: the unit number is never editable, then come columns the
// kind does not govern, then kind T, then kind F. Any other kind, including an empty one, leaves
// the column open.
bool KindMayEdit(TeachingVariant variant, const QString& schoolForm, const QString& kind, const QString& column)
{
    if (column == u"U71UENR")
        return false;
    if (variant == TeachingVariant::Waldorf || !KindLockedColumns(variant).contains(column))
        return true;
    // The answer for T is the same in each variant that gets this far: a T row leaves only U71WST
    // and U71LEHK open among the governed columns.
    if (kind == u"T")
        return column == u"U71WST" || column == u"U71LEHK";
    if (kind != u"F")
        return true;
    switch (variant) {
    case TeachingVariant::General:
        // School forms are compared as two characters, so "H " and "R " need their trailing blank;
        // a trimmed "H" would lock the column. The two lists overlap without being equal: for an F
        // row "H " opens U71AG but not U71FACH, "GY" the reverse, and "GE" both.
        if (column == u"U71AG")
            return oneOf(schoolForm, {u"H ", u"R ", u"SK", u"GM", u"GE"});
        if (column == u"U71FACH")
            return oneOf(schoolForm, {u"GE", u"GY", u"SG", u"GM", u"SK", u"PS", u"R ", u"SR"});
        // Of the remaining columns an F row keeps U71FREMD, U71JG, U71BG, U71S and U71SW open.
        // This is a list of exclusions, so a column newly added to KindLockedColumns would be open
        // for F, whereas the two variants below list what is allowed and would lock it.
        return !oneOf(column, {u"U71P", u"U71WST", u"U71LEHK", u"U71BU"});
    case TeachingVariant::Vocational:
        return oneOf(column, {u"U71XYKL", u"U71TK", u"U71S"});
    case TeachingVariant::AdultEducation:
        return oneOf(column, {u"U71FREMD", u"U71JG", u"U71P", u"U71AG", u"U71S"});
    case TeachingVariant::Waldorf: return true;
    }
    return true;
}

}  // namespace surveys::uvd

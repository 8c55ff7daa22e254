/*
 * Chooses, by grid column and kind of school, the statement or fixed texts behind a drop-down
 * list, together with its widths. ClassEditList holds the rules for a cell being edited;
 * ClassFilterList has statements of its own for some columns and otherwise takes the edit list,
 * often with other widths. Apart from the lookup of a section's index, the list statements are
 * only put together here, with their values beside them. Those values must stand in the order of
 * the "?" in the text, so a change to a statement needs the same change to its values.
 */
#include "surveys/kld/ClassLists.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/SpecialSchools.h"
#include "core/database/DomainFunctions.h"
#include "core/housekeeping/HousekeepingSupport.h"
#include "platform/db/JetTranslator.h"
#include "plausi/SchoolFormContext.h"
#include "surveys/kld/ClassColumns.h"

namespace surveys::kld {

namespace {

// A list read from the key tables; the statement's "?" take `params`.
ClassList keyList(const QString& statement, int width, QVector<int> columns, const QVariantList& params = {})
{
    // The empty third argument is the list of fixed items, which a list read by statement does not
    // use.
    return {ListSource::KeyTables, statement, {}, width, std::move(columns), params};
}


using core::housekeeping::boundText;

// The Waldorf schools' condition on the support focus of the grades, its
// "?" taking the values in order.
core::BoundCriteria waldorfGradeFilter(core::App& app)
{
    // The text starts with " And ", so it can only follow a condition already in the statement,
    // and its values go after those of that condition. Exactly one attached form at kind "S"
    // selects the rows by that filter on FSP; in the other cases only the rows without a support
    // focus remain.
    const core::SchoolContext& s = app.school;
    if (s.SchoolKindCode.trimmed() == u"S" && s.AttachedSchoolFormCount == 1) {
        const core::BoundCriteria forms = plausi::BuildSchoolFormFilter(app, QStringLiteral("FSP"));
        return {u" And IsNull(SNR) And " + forms.criteria, forms.values};
    }
    return {QStringLiteral(" And IsNull(SNR) And IsNull(FSP)"), {}};
}

// The order of the tests decides: a school with structures of flag 8 gets '8' even if the Waldorf
// test would hold too.
QString sectionFlags(const QString& number)
{
    if (core::IsSchoolWithStructuresOfFlag8(number))
        return QStringLiteral("(Flag = '8')");
    if (core::IsWaldorfSchoolWithOwnRules(number))
        return QStringLiteral("(Flag = '9')");
    // The parentheses matter because callers append this after "SF = ? And": without them And
    // would bind first, and rows with flag 4 of every school form would come in.
    return QStringLiteral("(Flag = '1' Or Flag = '4')");
}

}  // namespace

ClassList ClassEditList(core::App& app, const QString& column, const QString& parallel, const QString& section)
{
    // The lists follow the school's attached forms as they are now.
    core::ShowReadFailureOf(app, plausi::LoadAttachedSchoolForms(app));
    const core::SchoolContext& s = app.school;
    // The school form and number, bound to the "?" that stand for them.
    const QVariant sf = boundText(s.SchoolForm);
    const QVariantList school{s.CurrentSchoolNumber};
    // The form code is compared with its trailing blank; "S" alone would not match, and the school
    // would be treated as one of the other kinds.
    const bool sForm = s.SchoolForm == u"S ";
    const bool other = !s.IsAdultEducationCollege && !s.IsWaldorfSchool && !sForm;

    if (column == u"K81JG") {
        QString q;
        // The school form fills the first "?" of the statements below; each branch appends its
        // further values in the order of its "?", or clears the list when its statement has none.
        QVariantList values{sf};
        // A school with a G8 list form gets the grades filed under the form that SchulnummernG8
        // holds for its number. The join therefore compares SNR with a school form here, whereas
        // the other branches compare it with a school number or require it to be Null.
        if (other && !s.G8ListSchoolForm.isEmpty())
            return keyList(QStringLiteral("Select distinct Jahrgang, Beschreibung From ZulJahrgänge_Kurzbez INNER JOIN "
                                          "SchulnummernG8 ON ZulJahrgänge_Kurzbez.SNR = SchulnummernG8.Schulform Where "
                                          "ZulJahrgänge_Kurzbez.Schulform = ? And SchulnummernG8.Schulnummer = ? "
                                          "order by Jahrgang"),
                           6300, {300, 6000}, {sf, s.CurrentSchoolNumber});
        if (other)
            q = QStringLiteral("Select distinct Jahrgang, Beschreibung From ZulJahrgänge_Kurzbez where Schulform = ? "
                               "And IsNull(ZulJahrgänge_Kurzbez.SNR) order by Jahrgang");
        else if (s.IsAdultEducationCollege && core::IsCollegeWithOwnRules(s.CurrentSchoolNumber)) {
            q = QStringLiteral("Select Distinct Jahrgang, Beschreibung From ZulJahrgänge_Kurzbez where Schulform = ? "
                               "And SNR = ? order by Jahrgang");
            // The second "?" takes the number from CollegeWithOwnRulesNumber, under which the key
            // tables file these rows, not the current school number.
            values.append(core::CollegeWithOwnRulesNumber());
        } else if (s.IsAdultEducationCollege) {
            const core::BoundCriteria forms = plausi::BuildSchoolFormFilter(app, QStringLiteral("BKZ"));
            q = u"Select Distinct Jahrgang, Beschreibung From ZulJahrgänge_Kurzbez where Schulform = ? And "
                + forms.criteria + u" order by Jahrgang";
            values += forms.values;
        } else if (sForm) {
            q = QStringLiteral("Select Distinct Jahrgang, Beschreibung From ZulJahrgänge_Kurzbez where Schulform = 'S ' "
                               "order by Jahrgang");
            // The form is written into this statement, so the value put in at the start has to go;
            // otherwise there would be one value and no "?" for it.
            values.clear();
        } else if (core::IsWaldorfSchoolWithOwnRules(s.CurrentSchoolNumber)) {
            q = QStringLiteral("Select Jahrgang, Beschreibung From ZulJahrgänge_Kurzbez where Schulform = ? "
                               "And IsNull(FSP) And SNR = ? order by Jahrgang");
            values.append(core::WaldorfSchoolWithOwnRulesNumber());
        } else {
            // Only Waldorf schools get here, since the branches above have taken the
            // adult-education colleges, the form "S " and the schools counted as other.
            const core::BoundCriteria grades = waldorfGradeFilter(app);
            q = u"Select Distinct Jahrgang, Beschreibung From ZulJahrgänge_Kurzbez where Schulform = ?" + grades.criteria
                + u" order by Jahrgang";
            values += grades.values;
        }
        // The list is as wide as its two columns together: 300 + 6000 = 6300 twips.
        return keyList(q, 6300, {300, 6000}, values);
    }
    // The college with own rules also sees section and specialist class of a parallel, hence four
    // columns; the others see the code and its remark.
    if (column == u"K81P" && s.IsAdultEducationCollege) {
        if (core::IsCollegeWithOwnRules(s.CurrentSchoolNumber))
            return keyList(QStringLiteral("Select Kennzeichen, SGL, Fachklasse, Bemerkung From SF_Kennzeichen Where SNR = ? "
                                          "order by Kennzeichen"),
                           5000, {300, 600, 600, 2700}, {core::CollegeWithOwnRulesNumber()});
        const core::BoundCriteria forms = plausi::BuildSchoolFormFilter(app, QStringLiteral("Kennzeichen"));
        return keyList(u"Select Kennzeichen, Bemerkung From SF_Kennzeichen Where IsNull(SNR) And " + forms.criteria
                           + u" order by Kennzeichen",
                       5000, {300, 2700}, forms.values);
    }
    // The stored section is annex and type joined, so the list both returns and sorts by the
    // joined text. Only the school form is bound; the flag condition is fixed text.
    if (column == u"K81SGL")
        return keyList(u"Select (BKAnlage & BKTyp) As GL, Beschreibung From Gliederung Where SF = ? And "
                           + sectionFlags(s.CurrentSchoolNumber) + u" order by (BKAnlage & BKTyp)",
                       6500, {500, 6000}, {sf});
    // Two kinds of school have a list here: the college with own rules, whose codes depend on the
    // row's parallel, and the Waldorf school with own rules, whose codes depend on the row's
    // section. The others get an empty list.
    if (column == u"K81FK") {
        if (core::IsCollegeWithOwnRules(s.CurrentSchoolNumber))
            return keyList(QStringLiteral("Select Fachklasse, Bemerkung From SF_Kennzeichen Where SNR = ? And Not "
                                          "IsNull(Fachklasse) And Kennzeichen = ?"),
                           5500, {700, 3000}, {core::CollegeWithOwnRulesNumber(), boundText(parallel)});
        if (core::IsWaldorfSchoolWithOwnRules(s.CurrentSchoolNumber)) {
            // This index applies while the row has no section yet, so the cell still offers codes.
            QString index = QStringLiteral("990");
            if (!section.isEmpty()) {
                bool ok = false;
                const qint64 n = core::DLookup(app, QStringLiteral("BKIndex"), QStringLiteral("Gliederung"),
                                               QStringLiteral("(BKAnlage & BKTyp) = ? And SF = ? And Flag = '9'"),
                                               {boundText(section), sf}, app.paths.KeyTablesDbPath)
                                     .toLongLong(&ok);
                // A lookup result that is no whole number becomes -1, which keeps the statement
                // complete; an empty text after "BKIndex = " would break it. The index is joined
                // into the text, so it has to be a number.
                index = QString::number(ok ? n : -1);
            }
            return keyList(u"Select (FKS & AP) As FK, (IIF(Not IsNull(Status),(Beschreibung & ' - ' & Status), "
                           u"Beschreibung)) From Fachklasse Where BKIndex = "
                               + index + u" And (Flag = '1' Or Flag = '4') order by Sortierung, Fachklasse.Beschreibung",
                           5500, {700, 3000});
        }
        return {};
    }
    if (column == u"K81KART") {
        if (sForm)
            return keyList(QStringLiteral("Select Distinct KlArt, Bezeichnung From ZulKlArt where Schulform = 'S ' "
                                          "order by KlArt"),
                           7000, {300, 5500});
        // The support focus condition is added for Waldorf schools only; the parentheses keep the
        // choice between the two texts apart from the joining around it.
        return keyList(u"Select KlArt, Bezeichnung From ZulKlArt where Schulform = ?"
                           + (s.IsWaldorfSchool ? QStringLiteral(" And IsNull(FSP)") : QString()) + u" order by KlArt",
                       7000, {300, 5500}, {sf});
    }
    if (column == u"K81OF") {
        if (sForm)
            return keyList(QStringLiteral("Select Distinct OF, Beschreibung From Organisationsform where SF = 'S ' "
                                          "order by OF"),
                           10000, {300, 9700});
        return keyList(QStringLiteral("Select OF, Beschreibung From Organisationsform where SF = ? order by OF"), 10000,
                       {300, 9700}, {sf});
    }
    // Addresses come from the school's own survey rows, not from the key tables, hence the other
    // source and the school number as the only value. Kinds '1' and '9' are both offered while
    // editing; the filter list offers '1' alone.
    if (column == u"K81ADKZ")
        return {ListSource::Survey,
                QStringLiteral("Select B02MERKMAL, B02STR, B02HNR From Satz02 Where zSNR = ? "
                               "And (B02ART = '1' Or B02ART = '9') Order By B02MERKMAL"),
                {},
                5500,
                {300, 3000, 300},
                school};
    if (column == u"K81JGT") {
        QString q;
        QVariantList values{sf};
        if (other && !s.G8ListSchoolForm.isEmpty())
            return keyList(QStringLiteral("Select Jahrgang, Beschreibung From ZulJahrgänge INNER JOIN SchulnummernG8 ON "
                                          "ZulJahrgänge.SNR = SchulnummernG8.Schulform where ZulJahrgänge.Schulform = ? "
                                          "And SchulnummernG8.Schulnummer = ? And Flag = '1' order by Jahrgang"),
                           5500, {300, 2700}, {sf, s.CurrentSchoolNumber});
        // The test for "S " comes before the Waldorf tests, so a Waldorf school of that form gets
        // the list of the form. Unlike for K81JG, adult-education colleges have no branch of their
        // own and end in the last one, with the general rows of flag 1.
        if (sForm) {
            q = QStringLiteral("Select Distinct Jahrgang, Beschreibung From ZulJahrgänge where Schulform = 'S ' order "
                               "by Jahrgang");
            values.clear();
        } else if (s.IsWaldorfSchool && core::IsWaldorfSchoolWithOwnRules(s.CurrentSchoolNumber)) {
            q = QStringLiteral("Select Jahrgang, Beschreibung From ZulJahrgänge where Schulform = ? And SNR = ? "
                               "order by Jahrgang");
            values.append(core::WaldorfSchoolWithOwnRulesNumber());
        } else if (s.IsWaldorfSchool) {
            const core::BoundCriteria grades = waldorfGradeFilter(app);
            q = u"Select Distinct Jahrgang, Beschreibung From ZulJahrgänge where Schulform = ?" + grades.criteria
                + u" order by Jahrgang";
            values += grades.values;
        } else
            q = QStringLiteral("Select Jahrgang, Beschreibung From ZulJahrgänge where Schulform = ? And IsNull(SNR) "
                               "and Flag = '1' order by Jahrgang");
        return keyList(q, 5500, {300, 2700}, values);
    }
    // The first statement names the flags it takes, the second those it leaves out, so a further
    // flag value would show up only in the second. A row whose Flag is Null appears in neither,
    // because a comparison with Null is not true.
    if (column == u"K81FSP")
        return keyList(sForm || s.IsWaldorfSchool
                           ? QStringLiteral("Select Distinct FSP, Beschreibung From Förderschwerpunkt where SF = ? "
                                            "And (Flag = '2' Or Flag = '1') order by FSP")
                           : QStringLiteral("Select FSP, Beschreibung From Förderschwerpunkt where SF = ? "
                                            "And not Flag = '3' And not Flag = '4' order by FSP"),
                       5000, {300, 2700}, {sf});
    if (column == u"K81FSP2")
        return keyList(QStringLiteral("Select FSP2, Beschreibung From Förderschwerpunkt2 where SF = ? "
                                      "And not Flag = '3' And not Flag = '4' order by FSP2"),
                       7000, {300, 4700}, {sf});
    if (column == u"K81RPG")
        return keyList(QStringLiteral("SELECT RPG, Beschreibung FROM Reformpädagogik Where SF = ? ORDER BY RPG"), 5000,
                       {300, 2700}, {sf});
    if (column == u"K81LEHK")
        return {ListSource::Survey,
                QStringLiteral("SELECT L61LEHK, L61LNAM, L61VNAM FROM Satz61 WHERE zSNR = ? ORDER BY L61LEHK"),
                {},
                5000,
                {600, 2700},
                school};
    return {};
}

// The lists for filtering may differ from those for editing in their rows, not just in their
// widths, so a change in ClassEditList reaches only the columns that are passed on to it. K81MK,
// K81KK, K81SBH and Fehler have lists here alone.
ClassList ClassFilterList(core::App& app, const QString& column, const QString& parallel, const QString& section)
{
    const core::SchoolContext& s = app.school;
    const QVariant sf = boundText(s.SchoolForm);
    const bool sForm = s.SchoolForm == u"S ";
    if (column == u"K81JG") {
        // This statement has neither the SNR condition nor the G8 join of the edit list, so the
        // filter offers the grades of the school form under any SNR.
        if (!s.IsAdultEducationCollege && !sForm && !s.IsWaldorfSchool && !core::IsWaldorfSchoolWithOwnRules(s.CurrentSchoolNumber))
            return keyList(QStringLiteral("Select Distinct Jahrgang, Beschreibung From ZulJahrgänge_Kurzbez "
                                          "where Schulform = ? order by Jahrgang"),
                           5000, {300, 2700}, {sf});
        ClassList l = ClassEditList(app, column, parallel, section);
        l.listWidthTwips = 5000;
        l.columnWidthsTwips = {300, 2700};
        return l;
    }
    if (column == u"K81P") {
        if (!s.IsAdultEducationCollege)
            return {};
        // Only the total width is set; the column widths stay, as the edit list has four columns
        // or two depending on the college.
        ClassList l = ClassEditList(app, column, parallel, section);
        l.listWidthTwips = 5000;
        return l;
    }
    if (column == u"K81MK") {
        if (sForm) {
            // The filter is built for the FSP field of ZulMKTyp, the table this statement reads,
            // and its values are the only ones, since the form is written into the text.
            const core::BoundCriteria forms =
                plausi::BuildSchoolFormFilter(app, QStringLiteral("FSP"), QStringLiteral("ZulMKTyp"));
            return keyList(u"Select Distinct MKTyp, Bezeichnung From ZulMKTyp where Schulform = 'S ' And "
                               + forms.criteria + u" order by MKTyp",
                           5000, {300, 2700}, forms.values);
        }
        return keyList(QStringLiteral("Select MKTyp, Bezeichnung From ZulMKTyp where Schulform = ? order by MKTyp"), 5000,
                       {300, 2700}, {sf});
    }
    if (column == u"K81SGL") {
        // Flag 7 is tested here before the common rules; the edit list does not know it, so for
        // such a school the two lists take different rows.
        const QString flags = core::IsSchoolWithStructuresOfFlag7(s.CurrentSchoolNumber) ? QStringLiteral("(Flag = '7')")
                                                                  : sectionFlags(s.CurrentSchoolNumber);
        return keyList(u"Select (BKAnlage & BKTyp) As GL, Beschreibung From Gliederung Where SF = ? And " + flags
                           + u" order by (BKAnlage & BKTyp)",
                       6000, {500, 5500}, {sf});
    }
    if (column == u"K81FK") {
        if (core::IsWaldorfSchoolWithOwnRules(s.CurrentSchoolNumber)) {
            // Without a section there is nothing to look up, and the filter list stays empty,
            // where the edit list falls back on a fixed index.
            if (section.isEmpty())
                return {};
            bool ok = false;
            // The section is looked up under any flag here, while the edit list asks for flag 9;
            // the statement below in turn takes only codes of flag 1. As there, -1 stands in when
            // no number is found.
            const qint64 n = core::DLookup(app, QStringLiteral("BKIndex"), QStringLiteral("Gliederung"),
                                           QStringLiteral("(BKAnlage & BKTyp) = ? And SF = ?"), {boundText(section), sf},
                                           app.paths.KeyTablesDbPath)
                                 .toLongLong(&ok);
            return keyList(u"Select (FKS & AP) As FK, (IIF(Not IsNull(Status),(Beschreibung & ' - ' & Status), "
                           u"Beschreibung)) From Fachklasse Where BKIndex = "
                               + QString::number(ok ? n : -1) + u" And Flag = '1' order by Sortierung, Fachklasse.Beschreibung",
                           5500, {700, 3000});
        }
        return ClassEditList(app, column, parallel, section);
    }
    // Fixed texts need neither statement nor column widths; the chosen word itself is the value
    // the filter cell takes.
    if (column == u"K81KK" || column == u"K81SBH")
        return {ListSource::Items, {}, {QStringLiteral("ja"), QStringLiteral("nein")}, 1000, {}};
    if (column == u"K81ADKZ")
        return {ListSource::Survey,
                QStringLiteral("Select B02MERKMAL, B02STR, B02HNR From Satz02 Where zSNR = ? And B02ART = '1' "
                               "Order By B02MERKMAL"),
                {},
                5500,
                {300, 3000, 300},
                {s.CurrentSchoolNumber}};
    if (column == u"Fehler")
        return {ListSource::Items, {}, {QStringLiteral("Ohne Fehler"), QStringLiteral("Fehler")}, 1200, {}};
    // The remaining columns use the rows of the edit list. K81OF, for example, shrinks from 10000
    // to 5000 twips, while K81LEHK grows from 5000 to 5600 (600 + 5000). Columns not named below,
    // such as K81KART, keep the edit widths.
    ClassList l = ClassEditList(app, column, parallel, section);
    if (column == u"K81OF" || column == u"K81JGT" || column == u"K81FSP") {
        l.listWidthTwips = 5000;
        l.columnWidthsTwips = {300, 2700};
    } else if (column == u"K81LEHK") {
        l.listWidthTwips = 5600;
        l.columnWidthsTwips = {600, 5000};
    }
    return l;
}

}  // namespace surveys::kld

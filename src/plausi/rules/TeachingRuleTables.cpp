/*
 * Chooses the rows of the teaching-distribution rule tables that apply to the current school.
 * Selection functions build the statements that depend on more than the school form; the simpler
 * ones are given directly in the list through ByForm and Fixed. TeachingRuleTableLoaders joins
 * each statement with its fields, and the macro lines define the public functions that load by
 * name. The own grades are looked up with LookupSchoolNumber, while the other tests on a school
 * number take CurrentSchoolNumber, so the two are not interchangeable.
 */
#include "plausi/rules/TeachingRuleTables.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "plausi/SchoolFormContext.h"
#include "plausi/rules/SelectionBlocks.h"

namespace plausi {

namespace rules {

namespace {

// The branches are asked from the special case to the general one, and the first that fits
// returns. A school of form "S " therefore never reaches the tests for adult education, Waldorf or
// school numbers.
BoundStatement ZulJahrgaengeUvdSelection(core::App& app)
{
    const core::SchoolContext& s = app.school;
    const QVariant form = FormValue(app);
    const QString lookup = LookupSchoolNumber(app);
    // Distinct works on all three selected columns, though the loader takes only Jahrgang and
    // Flag. Two rows that differ just in Beschreibung both stay in the result.
    if (IsFormS(app))
        return {QStringLiteral("Select Distinct Jahrgang, Beschreibung, Flag From ZulJahrgänge_UVD where Schulform = ?"
                               " And IsNull(FSP)"),
                {form}};
    // Adult-education colleges get all rows of their form, with no condition on SNR or FSP.
    if (s.IsAdultEducationCollege)
        return {QStringLiteral("SELECT Jahrgang, Flag From ZulJahrgänge_UVD Where Schulform = ?"), {form}};
    if (s.IsWaldorfSchool) {
        // A Waldorf school with own rules gets just the rows carrying its number, not the general
        // ones in addition. The values follow the "?": form, then number.
        if (core::IsWaldorfSchoolWithOwnRules(lookup))
            return {QStringLiteral("Select Jahrgang, Flag From ZulJahrgänge_UVD where Schulform = ?"
                                   " And IsNull(FSP) And SNR =?"),
                    {form, lookup}};
        return {QStringLiteral("Select Jahrgang, Flag From ZulJahrgänge_UVD where Schulform = ?"
                               " And IsNull(SNR) And IsNull(FSP)"),
                {form}};
    }
    const Piece head{QStringLiteral("SELECT Jahrgang, Flag From ZulJahrgänge_UVD Where Schulform = ?"), {form}};
    // The same either-or for the remaining schools: rows with the school's number, or rows whose
    // SNR is Null. Without the IsNull condition the ordinary schools would also receive the rows
    // meant for single schools.
    if (core::IsSchoolWithLbTeachingRules(lookup))
        return Joined({head, {QStringLiteral(" And SNR = ?;"), {lookup}}});
    return Joined({head, u" And IsNull(SNR);"});
}

BoundStatement ZulFaecherSelection(core::App& app)
{
    // The three endings share this head with its one bound value; they add no "?" of their own.
    // All of them leave out Flag '3', and they differ in whether FSP, BG or neither must be Null.
    const Piece head{QStringLiteral("SELECT Fach, Flag From ZulFächer Where Schulform = ?"), {FormValue(app)}};
    if (IsFormS(app))
        return Joined({head, u" And IsNull(FSP) And Not Flag = '3';"});
    if (app.school.IsCompoundSchool)
        return Joined({head, u" And Not Flag = '3';"});
    // Schools that are neither of form "S " nor compound get just the subjects without a BG entry.
    return Joined({head, u" And isnull(BG) And Not Flag = '3';"});
}

// Schools with rows of their own mark get only those; every other school
// gets the rows of every mark.
BoundStatement UC_FehlerSelection(core::App& app)
{
    const QString& number = app.school.CurrentSchoolNumber;
    BoundStatement sql{
        QStringLiteral("SELECT ArtDerGruppe, Jg_Von, Jg_Bis, Parall_Von, Parall_Bis, BG, Zähler From UC_Fehler Where SF = ?"),
        {FormValue(app)}};
    // Added before the mark is chosen, so it holds for each of the three endings. The statement is
    // still open here; the endings supply the semicolon.
    if (IsFormS(app))
        sql.statement += u" And IsNull(FSP)";
    // The LB test comes first, so a number accepted by both tests would get the LB rows. Passing
    // sql on as a piece carries its bound form along.
    if (core::IsSchoolWithLbTeachingRules(number))
        return Joined({sql, u" And SF2 = 'LB';"});
    if (core::IsSchoolWithOwnExaminationSubjects(number))
        return Joined({sql, u" And SF2 = 'OB';"});
    return Joined({sql, u";"});
}

BoundStatement UE_Fehler1_NeuSelection(core::App& app)
{
    const Piece head{QStringLiteral("SELECT Gruppe, KZ_Fach, BG From UE_Fehler1_Neu Where SF = ?"), {FormValue(app)}};
    // Without the mark there is no condition on SF2 at all, so an ordinary school also receives
    // the rows marked "LB". UF_Fehler_NeuSelection differs here.
    if (core::IsSchoolWithLbTeachingRules(app.school.CurrentSchoolNumber))
        return Joined({head, u" And SF2 = 'LB';"});
    return Joined({head, u";"});
}

BoundStatement UE_Fehler2_NeuSelection(core::App& app)
{
    // SF2 is qualified with its table because the statement reads from two. For other schools the
    // mark is an empty piece, which adds neither text nor value.
    const QString mark = core::IsSchoolWithLbTeachingRules(app.school.CurrentSchoolNumber)
                             ? QStringLiteral(" And UE_Fehler1_Neu.SF2 = 'LB'")
                             : QString();
    // The tables are joined through KZ_Fach and ID_Fach, and there is no Distinct. If two selected
    // groups have KZ_Fach 3, each subject with ID_Fach 3 comes back twice.
    return Joined({{QStringLiteral("SELECT ID_Fach, Fach From UE_Fehler1_Neu, UE_Fehler2_Neu Where UE_Fehler1_Neu.SF = ?"),
                    {FormValue(app)}},
                   mark, u" And UE_Fehler1_Neu.KZ_Fach = UE_Fehler2_Neu.ID_Fach;"});
}

// Only the unmarked rows, except for the schools with rows marked "LB".
BoundStatement UF_Fehler_NeuSelection(core::App& app)
{
    const Piece head{
        QStringLiteral("SELECT Fach, Jg_Von, Jg_Bis, Parall_Von, Parall_Bis, BG From UF_Fehler_Neu Where SF = ?"),
        {FormValue(app)}};
    if (core::IsSchoolWithLbTeachingRules(app.school.CurrentSchoolNumber))
        return Joined({head, u" And SF2 = 'LB';"});
    // The parentheses are needed since And binds tighter than Or: without them rows with a blank
    // SF2 would be taken for every school form. Null and blank text both count as unmarked.
    return Joined({head, u" And (IsNull(SF2) Or Trim(SF2) = '');"});
}

BoundStatement GliederungBildungsgangSelection(core::App& app)
{
    // Both conditions must hold for Flag '8'. A school with own structures whose form is "G "
    // still gets the rows of Flag '6', like the other schools.
    const bool ownStructures =
        core::IsSchoolWithStructuresOfFlag8(app.school.CurrentSchoolNumber) && app.school.SchoolForm != u"G ";
    return Joined({{QStringLiteral("Select (BKAnlage & BKTyp) As Bildungsgang From Gliederung Where SF = ?"),
                    {FormValue(app)}},
                   ownStructures ? QStringLiteral(" And Flag = '8'") : QStringLiteral(" And Flag = '6'"),
                   u" order by (BKAnlage & BKTyp)"});
}

// The school-kind code as stored: "A " matches none of the named codes.
BoundStatement BildungsbereichSelection(core::App& app)
{
    const QString& kind = app.school.SchoolKindCode;
    QString where;
    // A code that matches no branch, such as "B", leaves the condition empty and selects the whole
    // table. "AS" selects A and S, while "AB" selects A, B and K. The Or chains need no
    // parentheses as long as they are the only condition.
    if (kind == u"A")
        where = QStringLiteral(" Where Bildungsbereich = 'A'");
    else if (kind == u"S")
        where = QStringLiteral(" Where Bildungsbereich = 'S'");
    else if (kind == u"AS")
        where = QStringLiteral(" Where Bildungsbereich = 'A' Or Bildungsbereich = 'S'");
    else if (kind == u"AB")
        where = QStringLiteral(" Where Bildungsbereich = 'A' Or Bildungsbereich = 'B' Or Bildungsbereich = 'K'");
    return {u"SELECT * From Bildungsbereich" + where + u" order by Bildungsbereich", {}};
}

}  // namespace

QList<RuleTableLoader> TeachingRuleTableLoaders()
{
    // Built apart from the list because Loader has no parameter for emptyRowWhenNull. The record
    // must be complete before the list below copies it.
    RuleTableLoader groups = Loader(u"UE_Fehler1_Neu", UE_Fehler1_NeuSelection,
                                    {Text(u"Gruppe"), Text(u"BG"), Integer(u"KZ_Fach")});
    groups.def.emptyRowWhenNull = QStringLiteral("Gruppe");
    // Some field names differ from the selected columns in upper and lower case, for example
    // ArtderGruppe and ArtDerGruppe or zähler and Zähler. Finding them rests on column names being
    // compared without regard to case.
    return {
        Loader(u"ZulJahrgaenge_UVD", ZulJahrgaengeUvdSelection, {Text(u"Jahrgang"), Text(u"Flag")}),
        Loader(u"ZulKuArt",
               ByForm(u"SELECT Kursart, Flag From ZulKuArt Where SF = ? And Not Flag = '3';",
                      u"SELECT Kursart, Flag From ZulKuArt Where SF = ? And Not Flag = '3' And IsNull(FSP);"),
               {Text(u"Kursart"), Text(u"Flag")}),
        Loader(u"ZulFaecher", ZulFaecherSelection, {Text(u"Fach"), Text(u"Flag")}),
        Loader(u"ErteilteWoStd", ByForm(u"SELECT ErtWoStd_Von, ErtWoStd_Bis From ErteilteWoStd Where SF = ?;"),
               {Integer(u"ErtWoStd_Von"), Integer(u"ErtWoStd_Bis")}),
        Loader(u"Bilingual", ByForm(u"SELECT Fach From Bilingual Where SF = ?;"), {Text(u"Fach")}),

        Loader(u"UC_Fehler", UC_FehlerSelection,
               {Text(u"ArtderGruppe"), Text(u"JG_Von"), Text(u"JG_Bis"), Text(u"Parall_Von"), Text(u"Parall_Bis"),
                Text(u"BG"), Integer(u"zähler")}),
        Loader(u"UD_Fehler",
               ByForm(u"SELECT ID_Zähler, ErtWostd_Von, ErtWostd_Bis From UC_Fehler, UD_Fehler Where UC_Fehler.SF = ? "
                      u"And UC_Fehler.Zähler = UD_Fehler.ID_Zähler;"),
               {Integer(u"ID_Zähler"), Integer(u"ErtWoStd_Von"), Integer(u"ErtWoStd_Bis")}),
        groups,
        Loader(u"UE_Fehler2_Neu", UE_Fehler2_NeuSelection, {Integer(u"ID_Fach"), Text(u"Fach")}),
        Loader(u"GliederungBildungsgang", GliederungBildungsgangSelection, {Text(u"Bildungsgang")}),

        Loader(u"UFN_Fehler_W", Fixed(u"SELECT Fach, Jg_Von, Jg_Bis, Bildungsbereich From UFN_Fehler_W;"),
               {Text(u"Fach"), Text(u"JG_Von"), Text(u"JG_Bis"), Text(u"Bildungsbereich")}),
        Loader(u"UGN_Fehler_W", Fixed(u"SELECT Fach, Gruppe, Bildungsbereich From UGN_Fehler_W;"),
               {Text(u"Fach"), Text(u"Gruppe"), Text(u"Bildungsbereich")}),
        Loader(u"Bildungsbereich", BildungsbereichSelection, {Text(u"Bildungsbereich")}),

        Loader(u"UF_Fehler_Neu", UF_Fehler_NeuSelection,
               {Text(u"Fach"), Text(u"JG_Von"), Text(u"JG_Bis"), Text(u"Parall_Von"), Text(u"Parall_Bis"), Text(u"BG")}),
        Loader(u"UGN_Fehler",
               ByForm(u"SELECT Fach, Gruppe From UGN_Fehler Where SF = ?;",
                      u"SELECT Fach, Gruppe From UGN_Fehler Where SF = ? And IsNull(FSP);"),
               {Text(u"Fach"), Text(u"Gruppe")}),

        Loader(u"KB_Fehler1", ByForm(u"SELECT * From KB_Fehler1 Where SF = ?;"),
               {Text(u"ArtDerGruppe_Von"), Text(u"ArtDerGruppe_Bis"), Text(u"SGL_Von"), Text(u"SGL_Bis"),
                Integer(u"zähler")}),
        Loader(u"KB_Fehler2", Fixed(u"SELECT * From KB_Fehler2;"),
               {Integer(u"ID_Zähler"), Text(u"Fach"), Integer(u"Ungleich")}),
        Loader(u"KD_Fehler1_B", Fixed(u"SELECT SGL_Von, SGL_Bis, KZ_Fach From KD_Fehler1_B"),
               {Text(u"SGL_Von"), Text(u"SGL_Bis"), Integer(u"KZ_Fach")}),
        Loader(u"KD_Fehler2_B", Fixed(u"SELECT ID_Fach, Fach From KD_Fehler2_B;"), {Integer(u"ID_Fach"), Text(u"Fach")}),
    };
}

}  // namespace rules

// Each argument has to repeat a loader name from the list above, such as ZulJahrgaenge_UVD without
// the umlaut, since it is turned into the text that is looked up at run time.
PLAUSI_RULE_TABLE_LOADER(ZulJahrgaenge_UVD)
PLAUSI_RULE_TABLE_LOADER(ZulKuArt)
PLAUSI_RULE_TABLE_LOADER(ZulFaecher)
PLAUSI_RULE_TABLE_LOADER(ErteilteWoStd)
PLAUSI_RULE_TABLE_LOADER(Bilingual)
PLAUSI_RULE_TABLE_LOADER(UC_Fehler)
PLAUSI_RULE_TABLE_LOADER(UD_Fehler)
PLAUSI_RULE_TABLE_LOADER(UE_Fehler1_Neu)
PLAUSI_RULE_TABLE_LOADER(UE_Fehler2_Neu)
PLAUSI_RULE_TABLE_LOADER(GliederungBildungsgang)
PLAUSI_RULE_TABLE_LOADER(UFN_Fehler_W)
PLAUSI_RULE_TABLE_LOADER(UGN_Fehler_W)
PLAUSI_RULE_TABLE_LOADER(Bildungsbereich)
PLAUSI_RULE_TABLE_LOADER(UF_Fehler_Neu)
PLAUSI_RULE_TABLE_LOADER(UGN_Fehler)
PLAUSI_RULE_TABLE_LOADER(KB_Fehler1)
PLAUSI_RULE_TABLE_LOADER(KB_Fehler2)
PLAUSI_RULE_TABLE_LOADER(KD_Fehler1_B)
PLAUSI_RULE_TABLE_LOADER(KD_Fehler2_B)

}  // namespace plausi

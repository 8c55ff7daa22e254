/*
 * Chooses and lists the statements for the rule tables of the leavers checks, some of which other
 * checks read as well. Most entries use fixed text or the school form alone; selection functions
 * serve those whose statement depends on more of the school. LeaverRuleTableLoaders hands the
 * entries to the catalogue, where LoadRuleTable finds them by name. Rows are filed under the
 * loader's name, except for the two selections of foci with flags 1 and 2, which name their rows
 * separately.
 */
#include "plausi/rules/LeaverRuleTables.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "plausi/SchoolFormContext.h"
#include "plausi/rules/SelectionBlocks.h"

namespace plausi {

namespace rules {

namespace {

// The course structures of flags 1 and 2, or those of the two schools with
// structures of their own.
BoundStatement GliederungFlag12Selection(core::App& app)
{
    // Flag 2 stands where GliederungFlag14 of the class tables has flag 4, so the two loaders can
    // give different structures and keep separate rows. The brackets hold the Or together; without
    // them flag 2 would match regardless of the conditions before it.
    return CourseStructureSelection(app, u" And (Flag = '1' or Flag = '2')  order by (BKAnlage & BKTyp);");
}

// Takes the first case that fits: form S, Waldorf school, then everyone else with the G8
// criterion. It parallels the selection for ZulJahrgaenge_Kurzbez in the class tables, but has no
// case for adult-education colleges, which go through the same tests as other schools.
BoundStatement ZulJahrgaengeSelection(core::App& app)
{
    const core::SchoolContext& s = app.school;
    const QVariant form = FormValue(app);
    // Only this statement sorts by Jahrgang; the rows of the other branches come in no guaranteed
    // order.
    if (IsFormS(app))
        return {QStringLiteral("Select Jahrgang From ZulJahrgänge where Schulform = ? order by Jahrgang"), {form}};
    if (s.IsWaldorfSchool) {
        // The lookup number decides the case, while the value bound to SNR is the number core
        // gives for that school. Unlike its counterpart for ZulJahrgaenge_Kurzbez, this branch
        // sets no condition on FSP.
        if (core::IsWaldorfSchoolWithOwnRules(LookupSchoolNumber(app)))
            return {QStringLiteral("Select Jahrgang From ZulJahrgänge where Schulform = ? And SNR = ?"),
                    {form, core::WaldorfSchoolWithOwnRulesNumber()}};
        // Rows carrying a school number belong to the case above, so both remaining Waldorf
        // statements start by excluding them.
        const Piece head{QStringLiteral("Select Jahrgang From ZulJahrgänge where Schulform = ? And IsNull(SNR)"), {form}};
        // Kind S with a count of 1 adds the FSP filter built for the school; a count of 0 or 2, or
        // another kind, reads only rows without FSP.
        if (s.SchoolKindCode == u"S" && s.AttachedSchoolFormCount == 1)
            return Joined({head, u" And ", BuildSchoolFormFilter(app, QStringLiteral("FSP"))});
        return Joined({head, u" And IsNull(FSP)"});
    }
    return Joined({{QStringLiteral("SELECT Jahrgang From ZulJahrgänge Where Schulform = ?"), {form}}, u" And ",
                   G8ListCriterion(app), u";"});
}

// Overlaps with FoerderschwerpunktFlag24: a row of flag 2 appears in both selections, one of flag
// 1 only here and one of flag 4 only there.
BoundStatement FoerderschwerpunktFlag12Selection(core::App& app)
{
    const Piece sql{QStringLiteral("SELECT FSP From Förderschwerpunkt WHERE (Flag = '1' OR Flag = '2') And SF = ?"),
                    {FormValue(app)}};
    // Both results select the same rows; only the closing semicolon differs.
    return IsFormS(app) || app.school.IsWaldorfSchool ? Joined({sql}) : Joined({sql, u";"});
}

}  // namespace

// AbgangsartBereiche is the one entry that joins three tables. Each Abgangsart points to a range
// in Bereiche_BK and one in Bereiche_Jahrgang, and yields a row for every pair: 2 SGL and 3 JG
// give 6 rows, from which Distinct drops repeats. An Abgangsart without a match in either table
// drops out.
QList<RuleTableLoader> LeaverRuleTableLoaders()
{
    // A variable of its own, because the text for Null has to be set on the field before the list
    // takes it in.
    RuleField key = Text(u"Schlüssel");
    key.nullText = QStringLiteral("   ");
    // The last two entries pass a second name. Their rows are filed as Foerderschwerpunkt and
    // Foerderschwerpunkt2, so a check has to ask for those names, while LoadRuleTable still
    // expects the loader name ending in Flag12.
    return {
        Loader(u"Nationalitaeten", Fixed(u"SELECT Schlüssel From Nationalitäten;"), {key}),
        Loader(u"GliederungFlag12", GliederungFlag12Selection, {Text(u"SGL")}),
        // The foci of leavers (flags 2 and 4) keep rows of their own: the
        // class and religion checks read those of classes (flags 1 and 2), and
        // which run loaded first must not decide what the other one sees.
        Loader(u"FoerderschwerpunktFlag24",
               ByForm(u"SELECT FSP From Förderschwerpunkt WHERE (Flag = '2' OR Flag = '4') And SF = ?;"),
               {Text(u"FSP")}),
        Loader(u"Foerderschwerpunkt2Flag24",
               ByForm(u"SELECT FSP2 From Förderschwerpunkt2 WHERE SF = ? And (Flag = '2' or Flag = '4');"),
               {Text(u"FSP2")}),
        Loader(u"ZulJahrgaenge", ZulJahrgaengeSelection, {Text(u"Jahrgang")}),
        Loader(u"AG_Fehler2", Fixed(u"SELECT * From AG_Fehler2;"),
               {Text(u"SGL_Von"), Text(u"SGL_Bis"), Text(u"FK_Von"), Text(u"FK_Bis"), Text(u"JG_Von"), Text(u"JG_Bis")}),
        Loader(u"BH_Fehler", Fixed(u"SELECT * From BH_Fehler;"),
               {Text(u"SGL_Von"), Text(u"SGL_Bis"), Text(u"FK_Von"), Text(u"FK_Bis"), Text(u"JGT_Von"), Text(u"JGT_Bis"),
                Text(u"JGT51")}),
        Loader(u"RA4_Fehler", Fixed(u"SELECT * From RA4_Fehler;"),
               {Text(u"SGL_Von"), Text(u"SGL_Bis"), Text(u"FK_Von"), Text(u"FK_Bis"), Text(u"JGT_Von"), Text(u"JGT_Bis")}),
        Loader(u"Abgangsart", ByForm(u"SELECT Art FROM Abgangsart WHERE SF = ?;"), {TrimmedText(u"Art")}),
        Loader(u"AbgangsartBereiche",
               ByForm(u"SELECT DISTINCT Bereiche_BK.SGL, Bereiche_Jahrgang.JG, Abgangsart.Art FROM (Abgangsart INNER JOIN "
                      u"Bereiche_BK ON Abgangsart.KZ_Bereich=Bereiche_BK.ID_Bereich) INNER JOIN Bereiche_Jahrgang ON "
                      u"Abgangsart.KZ_Bereich_JG=Bereiche_Jahrgang.ID_Bereich where ((Abgangsart.KZ_Bereich = "
                      u"bereiche_bk.ID_Bereich And Abgangsart.KZ_Bereich_JG = Bereiche_Jahrgang.ID_Bereich)) And  "
                      u"Abgangsart.SF = ? ORDER BY bereiche_bk.sgl, bereiche_jahrgang.jg, Abgangsart.Art"),
               {Text(u"SGL"), Text(u"JG"), Text(u"Art")}),
        Loader(u"TJ_Fehler", ByForm(u"SELECT * From TJ_Fehler WHERE SF = ?"), {Text(u"SF"), Text(u"FSP1"), Text(u"FSP2")}),
        Loader(u"DG_Fehler", Fixed(u"SELECT * From DG_Fehler;"), {Text(u"Gliederung"), Text(u"Fachklasse")}),

        Loader(u"BA40_Fehler", ByForm(u"SELECT * FROM BA40_Fehler WHERE SF = ?"), {Text(u"JG")}),
        Loader(u"BF61A_Fehler", ByForm(u"SELECT * FROM BF61A_Fehler WHERE SF = ?"), {Text(u"SNR"), Text(u"AART")}),
        Loader(u"CA41_Fehler", ByForm(u"SELECT * From CA41_Fehler WHERE SF = ?;"),
               {Text(u"SGL"), Text(u"BKZ"), Text(u"JG_Von"), Text(u"JG_Bis")}),
        Loader(u"CI61A_Fehler", Fixed(u"SELECT * From CI61A_Fehler;"),
               {Text(u"JG_Von"), Text(u"JG_Bis"), Text(u"BKZ"), Text(u"AART")}),
        Loader(u"CK61B_Fehler", ByForm(u"SELECT * From CK61B_Fehler Where SF = ?;"),
               {Text(u"JG"), Text(u"Geb_Jahr_Von"), Text(u"Geb_Jahr_Bis")}),
        Loader(u"FC61A_Fehler", ByForm(u"SELECT * FROM FC61A_Fehler WHERE FC61A_Fehler.SF = ?;"),
               {Text(u"JG_Von"), Text(u"JG_Bis"), Text(u"BKZ"), Text(u"SGL"), Text(u"FSP"), Text(u"FSP2"), Text(u"AART")}),

        Loader(u"CB42_Fehler", Fixed(u"SELECT * From CB42_Fehler;"), {Text(u"SGL"), Text(u"FKS")}),
        Loader(u"CD44A_Fehler", Fixed(u"SELECT * From CD44A_Fehler;"), {Text(u"JG_Von"), Text(u"JG_Bis"), Text(u"FSP")}),
        Loader(u"CE44A_Fehler", Fixed(u"SELECT * From CE44A_Fehler;"),
               {Text(u"JG_Von"), Text(u"JG_Bis"), Text(u"SGL"), Text(u"FKS"), Text(u"FSP")}),
        Loader(u"CM61B_Fehler", ByForm(u"SELECT * From CM61B_Fehler Where B01SFKZ = ?;"),
               {Text(u"B01SFKZ"), Text(u"V54JG"), Text(u"V54SGL")}),
        Loader(u"DA43_Fehler", ByForm(u"SELECT * FROM DA43_Fehler WHERE SF = ?;"),
               {Text(u"SNR"), Text(u"JG_Von"), Text(u"JG_Bis")}),
        Loader(u"DB47_Fehler", ByForm(u"SELECT * FROM DB47_Fehler WHERE SF = ?;"),
               {Text(u"JG_Von"), Text(u"JG_Bis"), Text(u"FSP")}),
        Loader(u"DJ_Fehler", ByForm(u"SELECT * FROM DJ_Fehler WHERE SF = ?;"), {Text(u"JG")}),
        Loader(u"CG61A_Fehler", ByForm(u"SELECT * From CG61A_Fehler Where SF = ?;"),
               {Text(u"JG_Von"), Text(u"JG_Bis"), Text(u"FSP"), Text(u"AART"), Text(u"SGL")}),
        Loader(u"CH61A_Fehler", Fixed(u"SELECT * From CH61A_Fehler;"),
               {Text(u"SNR"), Text(u"JG_Von"), Text(u"JG_Bis"), Text(u"SGL"), Text(u"FSP"), Text(u"AART")}),
        Loader(u"DC51_Fehler", ByForm(u"SELECT * FROM DC51_Fehler WHERE SF = ?;"),
               {Text(u"SNR"), Text(u"JG_Von"), Text(u"JG_Bis")}),
        Loader(u"DD53_Fehler", ByForm(u"SELECT * FROM DD53_Fehler WHERE SF = ?;"),
               {Text(u"SNR"), Text(u"JG_Von"), Text(u"JG_Bis"), Text(u"FSP")}),
        Loader(u"SchulnummernG8_G9", Fixed(u"SELECT * From SchulnummernG8_G9;"), {Text(u"Schulnummer")}),
        Loader(u"SchulnummernG9", Fixed(u"SELECT * From SchulnummernG9;"), {Text(u"Schulnummer")}),

        Loader(u"FoerderschwerpunktFlag12", u"Foerderschwerpunkt", FoerderschwerpunktFlag12Selection, {Text(u"FSP")}),
        Loader(u"Foerderschwerpunkt2Flag12", u"Foerderschwerpunkt2",
               ByForm(u"SELECT FSP2 From Förderschwerpunkt2 WHERE (Flag = '1' OR Flag = '2') And SF = ?;"),
               {Text(u"FSP2")}),
    };
}

}  // namespace rules

// Each argument is a loader name, not a database table or row name: AbgangsartBereiche, for
// example, is no table at all, and FoerderschwerpunktFlag24 reads Förderschwerpunkt.
PLAUSI_RULE_TABLE_LOADER(Nationalitaeten)
PLAUSI_RULE_TABLE_LOADER(GliederungFlag12)
PLAUSI_RULE_TABLE_LOADER(FoerderschwerpunktFlag24)
PLAUSI_RULE_TABLE_LOADER(Foerderschwerpunkt2Flag24)
PLAUSI_RULE_TABLE_LOADER(ZulJahrgaenge)
PLAUSI_RULE_TABLE_LOADER(AG_Fehler2)
PLAUSI_RULE_TABLE_LOADER(BH_Fehler)
PLAUSI_RULE_TABLE_LOADER(RA4_Fehler)
PLAUSI_RULE_TABLE_LOADER(Abgangsart)
PLAUSI_RULE_TABLE_LOADER(AbgangsartBereiche)
PLAUSI_RULE_TABLE_LOADER(TJ_Fehler)
PLAUSI_RULE_TABLE_LOADER(DG_Fehler)
PLAUSI_RULE_TABLE_LOADER(BA40_Fehler)
PLAUSI_RULE_TABLE_LOADER(BF61A_Fehler)
PLAUSI_RULE_TABLE_LOADER(CA41_Fehler)
PLAUSI_RULE_TABLE_LOADER(CI61A_Fehler)
PLAUSI_RULE_TABLE_LOADER(CK61B_Fehler)
PLAUSI_RULE_TABLE_LOADER(FC61A_Fehler)
PLAUSI_RULE_TABLE_LOADER(CB42_Fehler)
PLAUSI_RULE_TABLE_LOADER(CD44A_Fehler)
PLAUSI_RULE_TABLE_LOADER(CE44A_Fehler)
PLAUSI_RULE_TABLE_LOADER(CM61B_Fehler)
PLAUSI_RULE_TABLE_LOADER(DA43_Fehler)
PLAUSI_RULE_TABLE_LOADER(DB47_Fehler)
PLAUSI_RULE_TABLE_LOADER(DJ_Fehler)
PLAUSI_RULE_TABLE_LOADER(CG61A_Fehler)
PLAUSI_RULE_TABLE_LOADER(CH61A_Fehler)
PLAUSI_RULE_TABLE_LOADER(DC51_Fehler)
PLAUSI_RULE_TABLE_LOADER(DD53_Fehler)
PLAUSI_RULE_TABLE_LOADER(SchulnummernG8_G9)
PLAUSI_RULE_TABLE_LOADER(SchulnummernG9)
PLAUSI_RULE_TABLE_LOADER(FoerderschwerpunktFlag12)
PLAUSI_RULE_TABLE_LOADER(Foerderschwerpunkt2Flag12)

}  // namespace plausi

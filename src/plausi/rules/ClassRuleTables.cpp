/*
 * Chooses and lists the statements that fill the rule tables of the class checks.
 * ClassRuleTableLoaders pairs each loader name with a selection and the columns to read; it takes
 * no App, so whatever depends on the school is decided inside the selection functions when they
 * are called. These narrow a table by school form, FSP or BKZ, the G8 criterion or a single
 * school's number. LoadRuleTable later finds an entry by its name and hands its definition to the
 * rule tables in State(app).
 */
#include "plausi/rules/ClassRuleTables.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "plausi/SchoolFormContext.h"
#include "plausi/rules/SelectionBlocks.h"

namespace plausi {

namespace rules {

namespace {

// Tests the lookup number. GliederungFachklasseSelection calls the core function of the same name
// with the current school number instead, so the two tests are not interchangeable.
bool IsWaldorfSchoolWithOwnRules(const core::App& app)
{
    return core::IsWaldorfSchoolWithOwnRules(LookupSchoolNumber(app));
}

// The course structures of flags 1 and 4, or those of the two schools with
// structures of their own.
BoundStatement GliederungFlag14Selection(core::App& app)
{
    // The brackets around the flags matter: And binds tighter than Or, so without them every row
    // of flag 4 would pass, whatever condition stands before it. The Order By means nothing can be
    // appended after this text.
    return CourseStructureSelection(app, u" And (Flag = '1' Or Flag = '4') order by (BKAnlage & BKTyp);");
}

// Pairs the Gliederung and Fachklasse rows that share a BKIndex; without that equation each
// structure would be combined with each Fachklasse row. The Waldorf school with its own rules
// changes only the Gliederung side to flag 9, while Fachklasse stays at flags 1 and 4.
BoundStatement GliederungFachklasseSelection(core::App& app)
{
    const QString structures = core::IsWaldorfSchoolWithOwnRules(app.school.CurrentSchoolNumber)
                                   ? QStringLiteral(" And (Gliederung.Flag = '9')")
                                   : QStringLiteral(" And (Gliederung.Flag = '1' Or Gliederung.Flag = '4')");
    return Joined({{QStringLiteral("Select (FKS & AP) As FK From Gliederung, Fachklasse Where SF =  ?"), {FormValue(app)}},
                   u" And Gliederung.BKIndex =  Fachklasse.BKIndex", structures,
                   u" And (Fachklasse.Flag = '1' Or Fachklasse.Flag = '4')"});
}

// The first matching case decides. Form S takes all rows of its form, a non-Waldorf school adds
// the G8 criterion, and the Waldorf school with its own rules reads only rows bearing its number.
// Other Waldorf schools get the FSP filter and only rows without SNR, so rows for a single school
// never reach them.
BoundStatement CA1_FehlerSelection(core::App& app)
{
    const Piece head{QStringLiteral("SELECT * From CA1_Fehler Where SF = ?"), {FormValue(app)}};
    // Has to precede the Waldorf test, since otherwise form S would get the G8 criterion or one of
    // the Waldorf conditions.
    if (IsFormS(app))
        return Joined({head, u";"});
    if (!app.school.IsWaldorfSchool)
        return Joined({head, u" And ", G8ListCriterion(app), u";"});
    // The statement becomes Where SF = ? And SNR = ?, with the form and the lookup number bound in
    // that order. SNR = ? matches no Null, so the school's own rows replace the general ones and
    // do not add to them.
    if (IsWaldorfSchoolWithOwnRules(app))
        return Joined({head, {QStringLiteral(" And SNR = ?"), {LookupSchoolNumber(app)}}});
    return Joined({head, u" And ", BuildSchoolFormFilter(app, QStringLiteral("FSP"), QStringLiteral("FSP")),
                   u" And IsNull(SNR)"});
}

// Has no case for form S: such a school follows the Waldorf flag like any other. Waldorf schools
// without rules of their own are narrowed by IsNull(SNR) alone, without the FSP filter that
// CA1_FehlerSelection adds.
BoundStatement CD_FehlerSelection(core::App& app)
{
    const Piece head{QStringLiteral("SELECT * From CD_Fehler Where SF = ?"), {FormValue(app)}};
    if (!app.school.IsWaldorfSchool)
        return Joined({head, u" And ", G8ListCriterion(app), u";"});
    if (IsWaldorfSchoolWithOwnRules(app))
        return Joined({head, {QStringLiteral(" And SNR = ?"), {LookupSchoolNumber(app)}}});
    return Joined({head, u" And IsNull(SNR)"});
}

// Form S is narrowed to rows without FSP here, where CA1_FehlerSelection takes all rows of the
// form. The remaining cases are chosen as in CD_FehlerSelection.
BoundStatement CE_FehlerSelection(core::App& app)
{
    const Piece head{QStringLiteral("SELECT * From CE_Fehler Where SF = ?"), {FormValue(app)}};
    if (IsFormS(app))
        return Joined({head, u" And IsNull(FSP);"});
    if (!app.school.IsWaldorfSchool)
        return Joined({head, u" And ", G8ListCriterion(app), u";"});
    if (IsWaldorfSchoolWithOwnRules(app))
        return Joined({head, {QStringLiteral(" And SNR = ?"), {LookupSchoolNumber(app)}}});
    return Joined({head, u" And IsNull(SNR)"});
}

// A college with its own rules is picked by number alone, so the school form does not enter its
// statement. Otherwise the filter supplies the whole condition after Where.
BoundStatement SF_KennzeichenSelection(core::App& app)
{
    const QString lookup = LookupSchoolNumber(app);
    if (core::IsCollegeWithOwnRules(lookup))
        return {QStringLiteral("SELECT Kennzeichen, SGL, Fachklasse From SF_Kennzeichen Where SNR = ?;"), {lookup}};
    // A school form that needs no filter (only adult-education colleges load
    // the table) has nothing to read, rather than a statement without condition.
    const core::BoundCriteria filter = BuildSchoolFormFilter(app, QStringLiteral("Kennzeichen"));
    if (filter.criteria.isEmpty())
        return {};
    return Joined({u"SELECT Kennzeichen, SGL, Fachklasse From SF_Kennzeichen Where ", filter});
}

// Decides in the same order as SF_KennzeichenSelection, but filters on BKZ and keeps the rows of
// individual colleges out of the general branch. An empty filter has to return early, or the
// statement would end in a dangling And.
BoundStatement CA1_Fehler_WBSelection(core::App& app)
{
    const QString lookup = LookupSchoolNumber(app);
    if (core::IsCollegeWithOwnRules(lookup))
        return {QStringLiteral("SELECT * From CA1_Fehler_WB Where SNR = ?;"), {lookup}};
    const core::BoundCriteria filter = BuildSchoolFormFilter(app, QStringLiteral("BKZ"));
    if (filter.criteria.isEmpty())
        return {};
    return Joined({u"SELECT * From CA1_Fehler_WB Where IsNull(SNR) And ", filter});
}

// The number of attached school forms is the one at the time of the call.
BoundStatement ZulJahrgaengeKurzbezSelection(core::App& app)
{
    const core::SchoolContext& s = app.school;
    const QVariant form = FormValue(app);
    // Distinct covers Beschreibung too, so a Jahrgang with two descriptions comes back as two
    // rows, although the loader reads only Jahrgang and Sortierung.
    if (IsFormS(app))
        return {QStringLiteral("Select Distinct Jahrgang, Sortierung, Beschreibung From ZulJahrgänge_Kurzbez where Schulform = ?"),
                {form}};
    if (s.IsAdultEducationCollege) {
        const Piece sql{QStringLiteral("SELECT Jahrgang, Sortierung From ZulJahrgänge_Kurzbez Where Schulform = ?"), {form}};
        // With no or one attached form the college reads all rows of its form; from two on, only
        // those without BKZ.
        return s.AttachedSchoolFormCount < 2 ? Joined({sql}) : Joined({sql, u" And IsNull(BKZ);"});
    }
    if (s.IsWaldorfSchool) {
        if (IsWaldorfSchoolWithOwnRules(app))
            return {QStringLiteral("Select Jahrgang, Sortierung From ZulJahrgänge_Kurzbez where Schulform = ?"
                                   " And IsNull(FSP) And SNR =?"),
                    {form, LookupSchoolNumber(app)}};
        const Piece sql{QStringLiteral("Select Jahrgang, Sortierung From ZulJahrgänge_Kurzbez where Schulform = ?"
                                       " And IsNull(SNR)"),
                        {form}};
        // The FSP filter needs kind S and exactly one attached form. With a count of 0 or 2 the
        // statement ends in IsNull(FSP) instead.
        if (s.SchoolKindCode == u"S" && s.AttachedSchoolFormCount == 1)
            return Joined({sql, u" And ", BuildSchoolFormFilter(app, QStringLiteral("FSP"))});
        return Joined({sql, u" And IsNull(FSP)"});
    }
    return Joined({{QStringLiteral("SELECT Jahrgang, Sortierung From ZulJahrgänge_Kurzbez Where Schulform = ?"), {form}},
                   u" And ", G8ListCriterion(app), u";"});
}

}  // namespace

// A name must be unique across all the lists the catalogue joins, because a later entry of the
// same name takes over the lookup. Loader names spell umlauts out, while the SQL has to keep the
// table's own spelling: Reformpaedagogik reads Reformpädagogik.
QList<RuleTableLoader> ClassRuleTableLoaders()
{
    // A field name has to match a column or alias of its statement, as Text(u"FK") does with As
    // FK. With SELECT * the field list is the only place that names the columns needed.
    return {
        Loader(u"Herkunftsschulform", ByForm(u"SELECT HSF From Herkunftsschulform Where SF = ?;"), {Text(u"HSF")}),
        Loader(u"Herkunftsart", ByForm(u"SELECT Art From Herkunftsart Where SF = ?;"), {Text(u"Art")}),
        Loader(u"Grundschulempfehlung", ByForm(u"SELECT HGSEM From Grundschulempfehlung Where SF = ?;"),
               {Text(u"HGSEM")}),

        Loader(u"GliederungFlag14", GliederungFlag14Selection, {Text(u"SGL")}),
        Loader(u"GliederungFachklasse", GliederungFachklasseSelection, {Text(u"FK")}),
        Loader(u"ZulKlArt", ByForm(u"SELECT KlArt From ZulKlArt Where Schulform = ?;"), {Text(u"KlArt")}),
        Loader(u"CA1_Fehler", CA1_FehlerSelection,
               {Text(u"SNR"), Text(u"FSP1"), Integer(u"SBH"), Text(u"Jg_Kurzbez_Von"), Text(u"Jg_Kurzbez_Bis"),
                Text(u"Parall_Von"), Text(u"Parall_Bis"), Text(u"SGL"), Text(u"Fachklasse"), Text(u"Klassenart"),
                Text(u"OF")}),
        Loader(u"CD_Fehler", CD_FehlerSelection, {Text(u"JG_Von"), Text(u"JG_Bis"), Text(u"FSP"), Integer(u"SBH")}),
        Loader(u"Organisationsform",
               ByForm(u"SELECT OF From Organisationsform Where SF = ?;",
                      u"SELECT OF From Organisationsform Where SF = ? And IsNull(FSP);"),
               {Text(u"OF")}),
        Loader(u"Betreuung", ByForm(u"SELECT Betreuung From Betreuung WHERE (Flag = '1') And SF = ?;"),
               {Text(u"Betreuung")}),

        Loader(u"SF_Kennzeichen", SF_KennzeichenSelection, {Text(u"Kennzeichen")}),
        Loader(u"CA1_Fehler_WB", CA1_Fehler_WBSelection,
               {Text(u"Sem_Von"), Text(u"Sem_Bis"), Text(u"BKZ"), Text(u"Fachklasse"), Text(u"OF")}),
        Loader(u"FF_Fehler1_WB", Fixed(u"SELECT * From FF_Fehler1_WB;"),
               {Text(u"Sem_Von"), Text(u"Sem_Bis"), Text(u"BKZ"), Text(u"OF"), Integer(u"zähler")}),
        Loader(u"FF_Fehler2_WB", Fixed(u"SELECT * From FF_Fehler2_WB;"),
               {Integer(u"ID_Zähler"), Text(u"HSF"), Integer(u"zähler")}),
        Loader(u"FF_Fehler3_WB", Fixed(u"SELECT * From FF_Fehler3_WB;"), {Integer(u"ID_Zähler"), Text(u"HART")}),

        Loader(u"Reformpaedagogik", ByForm(u"SELECT RPG From Reformpädagogik Where SF = ?;"), {Text(u"RPG")}),
        Loader(u"PrimSEKI_Schueler", ByForm(u"SELECT * From PrimSEKI_Schüler Where SF = ?;"),
               {Integer(u"Schüler_Von"), Integer(u"Schüler_Bis")}),
        Loader(u"SEKII_Schueler", ByForm(u"SELECT * From SEKII_Schüler Where SF = ?;"),
               {Integer(u"Schüler_Von"), Integer(u"Schüler_Bis")}),
        Loader(u"CE_Fehler", CE_FehlerSelection,
               {Text(u"FSP1"), Text(u"SGL"), Text(u"Fachklasse"), Text(u"JG_Von"), Text(u"JG_Bis"),
                Text(u"Jg_Kurzbez_Von"), Text(u"Jg_Kurzbez_Bis"), Text(u"Parall_Von"), Text(u"Parall_Bis"),
                Text(u"Klassenart"), Text(u"OF"), Integer(u"SBH")}),
        Loader(u"FF_Fehler", ByForm(u"SELECT * From FF_Fehler Where SF = ?;"),
               {Text(u"Jg_Kurzbez_Von"), Text(u"Jg_Kurzbez_Bis"), Text(u"JG_Von"), Text(u"JG_Bis"), Text(u"SGL"),
                Text(u"FSP"), Text(u"HSF"), Text(u"HART")}),

        Loader(u"GliederungPlain",
               ByForm(u"SELECT (BKAnlage & BKTyp) As SGL  From Gliederung Where SF = ? And (Flag = '1' Or Flag = '4');"),
               {Text(u"SGL")}),
        Loader(u"RA2_Fehler", Fixed(u"SELECT * From RA2_Fehler;"),
               {Text(u"SGL_Von"), Text(u"SGL_Bis"), Text(u"OF_Von"), Text(u"OF_Bis")}),
        Loader(u"Gliederung_TZ", Fixed(u"SELECT * From Gliederung_TZ;"), {Text(u"SGL"), Integer(u"BKIndex")}),
        Loader(u"ZulJG_AuslBG", Fixed(u"SELECT * From ZulJG_AuslBG;"),
               {Integer(u"BKIndex"), Text(u"FKS"), Text(u"JG_Von"), Text(u"JG_Bis")}),
        Loader(u"APOBK_neu", Fixed(u"SELECT * From APOBK_neu;"),
               {Text(u"Fachklasse_alt"), Text(u"Gliederung_alt"), Text(u"Jahrgang_alt"), Text(u"Fachklasse_neu"),
                Text(u"Gliederung_neu"), Text(u"Jahrgang_neu")}),
        Loader(u"SL_Fehler", Fixed(u"SELECT * From SL_Fehler;"),
               {Text(u"SGL_Von"), Text(u"SGL_Bis"), Text(u"JGT_Von"), Text(u"JGT_Bis"), Text(u"HSF")}),
        Loader(u"SM_Fehler", Fixed(u"SELECT * From SM_Fehler;"),
               {Text(u"SGL_Von"), Text(u"SGL_Bis"), Text(u"JGT"), Text(u"HART")}),
        Loader(u"SN_Fehler", Fixed(u"SELECT * From SN_Fehler;"),
               {Text(u"SGL_Von"), Text(u"SGL_Bis"), Text(u"JGT_Von"), Text(u"JGT_Bis"), Text(u"HART")}),
        Loader(u"SO_Fehler", Fixed(u"SELECT * From SO_Fehler;"), {Text(u"HSF"), Text(u"HART")}),
        Loader(u"SP_Fehler", Fixed(u"SELECT * From SP_Fehler;"), {Text(u"HART"), Text(u"HSF")}),

        Loader(u"ZulJahrgaenge_Kurzbez", ZulJahrgaengeKurzbezSelection, {Text(u"Jahrgang"), Integer(u"Sortierung")}),
    };
}

}  // namespace rules

// The names are those given to Loader above. The lookup goes by exact text at run time, so an
// entry renamed on one side only is reported as an unknown table when it is loaded, not when the
// program is built.
PLAUSI_RULE_TABLE_LOADER(Herkunftsschulform)
PLAUSI_RULE_TABLE_LOADER(Herkunftsart)
PLAUSI_RULE_TABLE_LOADER(Grundschulempfehlung)
PLAUSI_RULE_TABLE_LOADER(GliederungFlag14)
PLAUSI_RULE_TABLE_LOADER(GliederungFachklasse)
PLAUSI_RULE_TABLE_LOADER(ZulKlArt)
PLAUSI_RULE_TABLE_LOADER(CA1_Fehler)
PLAUSI_RULE_TABLE_LOADER(CD_Fehler)
PLAUSI_RULE_TABLE_LOADER(Organisationsform)
PLAUSI_RULE_TABLE_LOADER(Betreuung)
PLAUSI_RULE_TABLE_LOADER(SF_Kennzeichen)
PLAUSI_RULE_TABLE_LOADER(CA1_Fehler_WB)
PLAUSI_RULE_TABLE_LOADER(FF_Fehler1_WB)
PLAUSI_RULE_TABLE_LOADER(FF_Fehler2_WB)
PLAUSI_RULE_TABLE_LOADER(FF_Fehler3_WB)
PLAUSI_RULE_TABLE_LOADER(Reformpaedagogik)
PLAUSI_RULE_TABLE_LOADER(PrimSEKI_Schueler)
PLAUSI_RULE_TABLE_LOADER(SEKII_Schueler)
PLAUSI_RULE_TABLE_LOADER(CE_Fehler)
PLAUSI_RULE_TABLE_LOADER(FF_Fehler)
PLAUSI_RULE_TABLE_LOADER(GliederungPlain)
PLAUSI_RULE_TABLE_LOADER(RA2_Fehler)
PLAUSI_RULE_TABLE_LOADER(Gliederung_TZ)
PLAUSI_RULE_TABLE_LOADER(ZulJG_AuslBG)
PLAUSI_RULE_TABLE_LOADER(APOBK_neu)
PLAUSI_RULE_TABLE_LOADER(SL_Fehler)
PLAUSI_RULE_TABLE_LOADER(SM_Fehler)
PLAUSI_RULE_TABLE_LOADER(SN_Fehler)
PLAUSI_RULE_TABLE_LOADER(SO_Fehler)
PLAUSI_RULE_TABLE_LOADER(SP_Fehler)

platform::Status LoadRuleTableZulJahrgaenge_Kurzbez(core::App& app, const QString& surveyForm)
{
    (void)surveyForm;
    // Written out by hand because of the second parameter, which the loaders declared through the
    // macro do not have; its entry stands in the list like the others.
    return LoadRuleTable(app, u"ZulJahrgaenge_Kurzbez");
}

}  // namespace plausi

/*
 * Decides from fixed lists which rule tables a check run needs, then loads or releases them in the
 * program's shared rule state. Each run has a list of entries; an entry counts when its mask
 * contains the school's kind and its further condition, if it has one, holds. RuleTablesOfRun()
 * does this selection, and loading and releasing both go through it, so they agree as long as
 * school and survey stay the same in between. The order of a list is the order of loading. The
 * last two functions wrap this for a check run's description.
 */
#include "plausi/rules/CheckRunRuleTables.h"

#include "core/App.h"
#include "plausi/PlausiState.h"
#include "plausi/rules/RuleTableCatalogue.h"

namespace plausi {

namespace {

// The kinds of school the runs tell apart. A school without any kind flag
// counts as a general school: the runs give it the general branch.
enum Kind : unsigned {
    // Each kind is one bit, so that an entry can name several kinds in one mask and a single AND
    // tests whether the school is among them.
    General = 1,
    SpecialNeeds = 2,
    Waldorf = 4,
    AdultEducation = 8,
    Vocational = 16,
};
constexpr unsigned kEvery = General | SpecialNeeds | Waldorf | AdultEducation | Vocational;
constexpr unsigned kNotVocational = General | SpecialNeeds | Waldorf | AdultEducation;
constexpr unsigned kGeneralSpecialWaldorf = General | SpecialNeeds | Waldorf;
// 1 + 2 + 8 = 11, the non-vocational kinds without Waldorf.
constexpr unsigned kGeneralSpecialAdult = General | SpecialNeeds | AdultEducation;

// Gives exactly one kind, and the order of the tests decides when several flags are set: a school
// marked both vocational and adult-education counts as vocational and gets none of the entries
// meant for adult education alone.
Kind KindOf(const core::SchoolContext& s)
{
    if (s.IsVocationalCollege)
        return Vocational;
    if (s.IsAdultEducationCollege)
        return AdultEducation;
    if (s.IsWaldorfSchool)
        return Waldorf;
    if (s.IsSpecialNeedsSchool)
        return SpecialNeeds;
    return General;
}

// WhenEmpty goes through loadWhenEmpty() and can reuse rows left by an earlier run; EveryRun goes
// through load() each time, even if rows are there.
enum Loading { WhenEmpty, EveryRun };
// Kept only means that this run does not release the table; another run's list may still release
// it.
enum Release { Released, Kept };

// The defaults fit the common entry, so most give just a name and a mask. As the values are
// positional, an entry with a further condition must also spell out its loading and release.
struct Entry {
    const char16_t* loader;
    unsigned kinds;
    Loading loading = WhenEmpty;
    Release release = Released;
    // Null means that the mask alone decides.
    bool (*applies)(const core::App&) = nullptr;  // a further condition
};

bool InMainSurvey(const core::App& app)
{
    return app.SurveyNumber == 4;
}

bool IsCompoundPrimarySchool(const core::App& app)
{
    // The form is compared with its trailing blank: QString compares exactly, so "G" without the
    // blank would not match.
    return app.school.SchoolForm == u"G " && app.school.IsCompoundSchool;
}

bool IsGymnasium(const core::App& app)
{
    return app.school.SchoolForm == u"GY";
}

// Several loaders stand here twice, under masks that share no kind, so no school gets one twice.
// This lets the order differ by kind: BF61A_Fehler comes before CA41_Fehler for adult education,
// but after it in the last group. An adult-education college gets seven tables, Nationalitaeten
// and its own six.
const QList<Entry>& Leavers()
{
    static const QList<Entry> entries = {
        {u"Nationalitaeten", kEvery},
        // vocational colleges
        {u"GliederungFlag12", Vocational, WhenEmpty, Kept},
        {u"FoerderschwerpunktFlag24", Vocational},
        {u"Foerderschwerpunkt2Flag24", Vocational},
        {u"ZulJahrgaenge", Vocational},
        {u"AG_Fehler2", Vocational},
        {u"BH_Fehler", Vocational, WhenEmpty, Kept},
        {u"RA4_Fehler", Vocational},
        {u"Abgangsart", Vocational},
        {u"AbgangsartBereiche", Vocational},
        {u"TJ_Fehler", Vocational},
        {u"DG_Fehler", Vocational},
        // adult-education colleges
        {u"BA40_Fehler", AdultEducation},
        {u"BF61A_Fehler", AdultEducation},
        {u"CA41_Fehler", AdultEducation},
        {u"CI61A_Fehler", AdultEducation},
        {u"CK61B_Fehler", AdultEducation},
        {u"FC61A_Fehler", AdultEducation},
        // general, special-needs and Waldorf schools
        {u"GliederungFlag12", kGeneralSpecialWaldorf, WhenEmpty, Kept},
        {u"BA40_Fehler", kGeneralSpecialWaldorf},
        {u"FoerderschwerpunktFlag24", kGeneralSpecialWaldorf},
        {u"Foerderschwerpunkt2Flag24", kGeneralSpecialWaldorf},
        {u"CA41_Fehler", kGeneralSpecialWaldorf},
        {u"CB42_Fehler", kGeneralSpecialWaldorf},
        {u"CD44A_Fehler", kGeneralSpecialWaldorf},
        {u"CE44A_Fehler", kGeneralSpecialWaldorf},
        {u"CM61B_Fehler", kGeneralSpecialWaldorf},
        {u"TJ_Fehler", kGeneralSpecialWaldorf},
        {u"DA43_Fehler", kGeneralSpecialWaldorf},
        {u"DB47_Fehler", kGeneralSpecialWaldorf},
        {u"DJ_Fehler", kGeneralSpecialWaldorf},
        {u"BF61A_Fehler", kGeneralSpecialWaldorf},
        {u"CG61A_Fehler", kGeneralSpecialWaldorf},
        {u"CH61A_Fehler", kGeneralSpecialWaldorf},
        {u"CK61B_Fehler", kGeneralSpecialWaldorf},
        {u"DC51_Fehler", kGeneralSpecialWaldorf},
        {u"DD53_Fehler", kGeneralSpecialWaldorf},
        {u"FC61A_Fehler", kGeneralSpecialWaldorf},
        {u"SchulnummernG8_G9", kGeneralSpecialWaldorf},
        {u"SchulnummernG9", kGeneralSpecialWaldorf},
    };
    return entries;
}

// Loading differs by kind as well as by table: Organisationsform is read at every run for the
// non-vocational kinds, but only when empty for vocational colleges. GliederungFachklasse is read
// at every run and yet not released. When adding a loader to a second group, keep the masks apart,
// or a school would load it twice.
const QList<Entry>& Classes()
{
    static const QList<Entry> entries = {
        {u"Herkunftsschulform", kEvery},
        {u"Herkunftsart", kEvery},
        {u"Grundschulempfehlung", kEvery},
        {u"ZulJahrgaenge", kEvery, EveryRun},
        {u"Nationalitaeten", kEvery},
        {u"SchulnummernG8_G9", kEvery},
        {u"SchulnummernG9", kEvery},
        // general, special-needs, Waldorf and adult-education schools
        {u"GliederungFlag14", kNotVocational, EveryRun},
        {u"GliederungFachklasse", kNotVocational, EveryRun, Kept},
        {u"ZulKlArt", kNotVocational, EveryRun},
        {u"CA1_Fehler", kNotVocational, EveryRun},
        {u"CD_Fehler", kNotVocational, EveryRun},
        {u"Organisationsform", kNotVocational, EveryRun},
        {u"Betreuung", kNotVocational, EveryRun},
        {u"FoerderschwerpunktFlag12", kNotVocational, EveryRun},
        {u"Foerderschwerpunkt2Flag12", kNotVocational, EveryRun},
        // adult-education colleges
        {u"SF_Kennzeichen", AdultEducation, EveryRun},
        {u"CA1_Fehler_WB", AdultEducation, EveryRun, Kept},
        {u"FF_Fehler1_WB", AdultEducation},
        {u"FF_Fehler2_WB", AdultEducation},
        {u"FF_Fehler3_WB", AdultEducation},
        // general, special-needs and Waldorf schools
        {u"Reformpaedagogik", kGeneralSpecialWaldorf, WhenEmpty, Kept},
        {u"PrimSEKI_Schueler", kGeneralSpecialWaldorf},
        {u"SEKII_Schueler", kGeneralSpecialWaldorf},
        {u"CE_Fehler", kGeneralSpecialWaldorf},
        {u"FF_Fehler", kGeneralSpecialWaldorf},
        // vocational colleges; the class mapping last
        {u"GliederungPlain", Vocational},
        {u"Organisationsform", Vocational},
        {u"RA2_Fehler", Vocational},
        {u"Gliederung_TZ", Vocational},
        {u"ZulJG_AuslBG", Vocational},
        {u"FoerderschwerpunktFlag12", Vocational},
        {u"Foerderschwerpunkt2Flag12", Vocational},
        {u"RA4_Fehler", Vocational},
        {u"TJ_Fehler", Vocational},
        {u"SL_Fehler", Vocational, WhenEmpty, Released, InMainSurvey},
        {u"SM_Fehler", Vocational, WhenEmpty, Released, InMainSurvey},
        {u"SN_Fehler", Vocational, WhenEmpty, Released, InMainSurvey},
        {u"SO_Fehler", Vocational, WhenEmpty, Released, InMainSurvey},
        {u"SP_Fehler", Vocational, WhenEmpty, Released, InMainSurvey},
        {u"APOBK_neu", Vocational},
    };
    return entries;
}

// Waldorf schools have their own UFN and UGN tables, and the mask without Waldorf keeps the
// general UGN_Fehler from them. SF_Kennzeichen is kept here, although the class run reads it every
// time and releases it.
const QList<Entry>& Teaching()
{
    static const QList<Entry> entries = {
        {u"ZulJahrgaenge_UVD", kEvery},
        {u"ZulKuArt", kEvery},
        {u"ZulFaecher", kEvery},
        {u"ErteilteWoStd", kEvery},
        {u"Bilingual", kEvery},
        {u"UC_Fehler", kNotVocational},
        {u"UD_Fehler", kNotVocational},
        {u"UE_Fehler1_Neu", kNotVocational},
        {u"UE_Fehler2_Neu", kNotVocational},
        {u"GliederungBildungsgang", kNotVocational},
        {u"UFN_Fehler_W", Waldorf, WhenEmpty, Kept},
        {u"UGN_Fehler_W", Waldorf, WhenEmpty, Kept},
        {u"Bildungsbereich", Waldorf},
        {u"UF_Fehler_Neu", kGeneralSpecialAdult},
        {u"UGN_Fehler", kGeneralSpecialAdult},
        {u"SF_Kennzeichen", AdultEducation, WhenEmpty, Kept},
        {u"KB_Fehler1", Vocational, WhenEmpty, Kept},
        {u"KB_Fehler2", Vocational, WhenEmpty, Kept},
        {u"KD_Fehler1_B", Vocational},
        {u"KD_Fehler2_B", Vocational},
    };
    return entries;
}

// The same twelve tables for every kind of school; only RV_BA outlasts the release.
const QList<Entry>& Teachers()
{
    static const QList<Entry> entries = {
        {u"Nationalitaeten", kEvery},
        {u"Beschaeftigungsart", kEvery},
        {u"AndereSchule", kEvery},
        {u"Geschlecht", kEvery},
        {u"Fachrichtung", kEvery},
        {u"Lehrbefaehigungen", kEvery},
        {u"Lehramt", kEvery},
        {u"Rechtsverhaeltnis", kEvery},
        {u"RV_BA", kEvery, WhenEmpty, Kept},
        {u"ZulQualifikation", kEvery},
        {u"Bildungsstufe", kEvery},
        {u"ZulPflichtstundenSoll", kEvery},
    };
    return entries;
}

// This list depends on the school's form too. A non-vocational school of form "GY" gets five
// tables: AA42JG, Bildungsbereich, FoerderschwerpunktFlag12 and the two with school numbers. The
// ordered Gliederung needs form "G " and the compound flag together.
const QList<Entry>& Religion()
{
    static const QList<Entry> entries = {
        {u"AA42JG", kEvery},
        {u"GliederungOrdered", kEvery, WhenEmpty, Released, IsCompoundPrimarySchool},
        {u"Bildungsbereich", kEvery},
        {u"GliederungFlag14", Vocational},
        {u"FoerderschwerpunktFlag12", kEvery},
        {u"SchulnummernG8_G9", kEvery, WhenEmpty, Released, IsGymnasium},
        {u"SchulnummernG9", kEvery, WhenEmpty, Released, IsGymnasium},
    };
    return entries;
}

const QList<Entry>& Electives()
{
    static const QList<Entry> entries = {
        {u"ZulFaecherWahlPflicht1", kEvery, EveryRun},
        {u"ZulFaecherWahlPflicht2", kEvery, EveryRun},
    };
    return entries;
}

// Waldorf schools and vocational colleges load Geschlecht alone, as neither 4 nor 16 is contained
// in the mask 11.
const QList<Entry>& Abitur()
{
    static const QList<Entry> entries = {
        {u"Abiturfaecher", kGeneralSpecialAdult},
        {u"Geschlecht", kEvery},
    };
    return entries;
}

const QList<Entry>& Addresses()
{
    static const QList<Entry> entries = {
        {u"ArtAdresse", kEvery},
    };
    return entries;
}

const QList<Entry>& AgeStructure()
{
    static const QList<Entry> entries = {
        {u"CA35_Fehler", kEvery},
        {u"CA36_Fehler", kEvery, WhenEmpty, Kept},
        {u"Nationalitaeten", kEvery},
    };
    return entries;
}

// The switch has no default, so a compiler that checks enum switches can point out a new run
// without a case. The return after it serves only values outside the enumerators.
const QList<Entry>& EntriesOf(RuleTableRun run)
{
    switch (run) {
    case RuleTableRun::Leavers:
        return Leavers();
    case RuleTableRun::Classes:
        return Classes();
    case RuleTableRun::Teaching:
        return Teaching();
    case RuleTableRun::Teachers:
        return Teachers();
    case RuleTableRun::Religion:
        return Religion();
    case RuleTableRun::Electives:
        return Electives();
    case RuleTableRun::Abitur:
        return Abitur();
    case RuleTableRun::Addresses:
        return Addresses();
    case RuleTableRun::AgeStructure:
        return AgeStructure();
    }
    return Addresses();
}

}  // namespace

// The list is worked out anew at each call from the current school and survey; nothing is
// remembered between calls.
QList<RunRuleTable> RuleTablesOfRun(const core::App& app, RuleTableRun run)
{
    const Kind kind = KindOf(app.school);
    QList<RunRuleTable> tables;
    for (const Entry& e : EntriesOf(run)) {
        // For a Waldorf school and an entry with kGeneralSpecialAdult, 11 & 4 is 0 and the entry
        // is skipped. The further condition is asked only after the mask has matched.
        if (!(e.kinds & kind) || (e.applies && !e.applies(app)))
            continue;
        // An entry whose name has no loader is left out, so each table in the result has one.
        const RuleTableLoader* loader = FindRuleTableLoader(e.loader);
        if (!loader)
            continue;
        // The loader's name and the name of the rows are kept separately, because loading looks up
        // the first and releasing uses the second.
        tables.append({loader->name, loader->def.name, e.loading == EveryRun, e.release == Released});
    }
    return tables;
}

// Tables loaded before a failing one stay loaded; nothing is rolled back here.
platform::Status LoadRuleTablesOf(core::App& app, RuleTableRun run)
{
    RuleTables& rules = State(app).rules;
    for (const RunRuleTable& t : RuleTablesOfRun(app, run)) {
        // No null test is needed, because RuleTablesOfRun() lists only tables whose loader it has
        // found.
        const RuleTableLoader* loader = FindRuleTableLoader(t.loader);
        const platform::Status loaded = t.everyRun ? rules.load(app, loader->def) : rules.loadWhenEmpty(app, loader->def);
        if (!loaded.ok())
            return loaded;
    }
    return {};
}

// The selection is made again rather than remembered from the loading. If school or survey changed
// in between, the tables released would be those of the new selection.
void ReleaseRuleTablesOf(core::App& app, RuleTableRun run)
{
    RuleTables& rules = State(app).rules;
    for (const RunRuleTable& t : RuleTablesOfRun(app, run))
        if (t.released)
            rules.release(t.rows);
}

// Only the run is captured. The app arrives with the call, so the tables are chosen for the school
// logged in at that time and not when the description was set up.
std::function<platform::Status(core::App&)> RuleTableLoading(RuleTableRun run)
{
    return [run](core::App& app) { return LoadRuleTablesOf(app, run); };
}

// Releases whenever it is called; whether the run's mode asks for that is up to the caller.
std::function<void(core::App&)> RuleTableRelease(RuleTableRun run)
{
    return [run](core::App& app) { ReleaseRuleTablesOf(app, run); };
}

}  // namespace plausi

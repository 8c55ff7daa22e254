#pragma once

#include <QString>

namespace core {
class App;
}

// The rule tables of the class checks, read into the program's rule tables
// (State(app).rules) under the loader's name (GliederungFlag14 fills the rows
// "GliederungFlag14", ...). Each loader replaces what was loaded and shows
// nothing.
namespace plausi {

// Every school.
void LoadRuleTableHerkunftsschulform(core::App& app);  // HSF
void LoadRuleTableHerkunftsart(core::App& app);        // Art
void LoadRuleTableGrundschulempfehlung(core::App& app);  // HGSEM

// General, special-needs, Waldorf and adult-education schools (Organisationsform
// also vocational colleges). The structure selections compare the school
// number itself (core::IsSchoolWithStructuresOfFlag8: flag 8, the Waldorf
// school with rules of its own: flag 9); the rule rows of individual schools
// the lookup number.
void LoadRuleTableGliederungFlag14(core::App& app);       // SGL, ordered
void LoadRuleTableGliederungFachklasse(core::App& app);   // FK
void LoadRuleTableZulKlArt(core::App& app);               // KlArt
void LoadRuleTableCA1_Fehler(core::App& app);
void LoadRuleTableCD_Fehler(core::App& app);
void LoadRuleTableOrganisationsform(core::App& app);  // OF; "S ": rows without support focus
void LoadRuleTableBetreuung(core::App& app);

// Adult-education colleges.
void LoadRuleTableSF_Kennzeichen(core::App& app);  // Kennzeichen
void LoadRuleTableCA1_Fehler_WB(core::App& app);
void LoadRuleTableFF_Fehler1_WB(core::App& app);
void LoadRuleTableFF_Fehler2_WB(core::App& app);
void LoadRuleTableFF_Fehler3_WB(core::App& app);

// General, special-needs and Waldorf schools.
void LoadRuleTableReformpaedagogik(core::App& app);
void LoadRuleTablePrimSEKI_Schueler(core::App& app);
void LoadRuleTableSEKII_Schueler(core::App& app);
void LoadRuleTableCE_Fehler(core::App& app);
void LoadRuleTableFF_Fehler(core::App& app);

// Vocational colleges; APOBK_neu also for ApplyVocationalClassMapping.
void LoadRuleTableGliederungPlain(core::App& app);
void LoadRuleTableRA2_Fehler(core::App& app);
void LoadRuleTableGliederung_TZ(core::App& app);
void LoadRuleTableZulJG_AuslBG(core::App& app);
void LoadRuleTableAPOBK_neu(core::App& app);
void LoadRuleTableSL_Fehler(core::App& app);
void LoadRuleTableSM_Fehler(core::App& app);
void LoadRuleTableSN_Fehler(core::App& app);
void LoadRuleTableSO_Fehler(core::App& app);
void LoadRuleTableSP_Fehler(core::App& app);

// The grade codes admissible for the school with their sort keys
// ("ZulJahrgaenge_Kurzbez": Jahrgang, Sortierung). Loaded once at start-up
// after the school's master data and never released. The survey form's code
// ("KLD") does not change the selection.
void LoadRuleTableZulJahrgaenge_Kurzbez(core::App& app, const QString& surveyForm);

}  // namespace plausi

#pragma once

#include "platform/base/Result.h"

#include <QString>

namespace core {
class App;
}

// The rule tables of the class checks, read into the program's rule tables
// (State(app).rules) under the loader's name (GliederungFlag14 fills the rows
// "GliederungFlag14", ...). Each loader replaces what was loaded, shows
// nothing and returns a failure to read, which leaves the rows empty.
namespace plausi {

// Every school.
platform::Status LoadRuleTableHerkunftsschulform(core::App& app);  // HSF
platform::Status LoadRuleTableHerkunftsart(core::App& app);        // Art
platform::Status LoadRuleTableGrundschulempfehlung(core::App& app);  // HGSEM

// General, special-needs, Waldorf and adult-education schools (Organisationsform
// also vocational colleges). The structure selections compare the school
// number itself (core::IsSchoolWithStructuresOfFlag8: flag 8, the Waldorf
// school with rules of its own: flag 9); the rule rows of individual schools
// the lookup number.
platform::Status LoadRuleTableGliederungFlag14(core::App& app);       // SGL, ordered
platform::Status LoadRuleTableGliederungFachklasse(core::App& app);   // FK
platform::Status LoadRuleTableZulKlArt(core::App& app);               // KlArt
platform::Status LoadRuleTableCA1_Fehler(core::App& app);
platform::Status LoadRuleTableCD_Fehler(core::App& app);
platform::Status LoadRuleTableOrganisationsform(core::App& app);  // OF; "S ": rows without support focus
platform::Status LoadRuleTableBetreuung(core::App& app);

// Adult-education colleges.
platform::Status LoadRuleTableSF_Kennzeichen(core::App& app);  // Kennzeichen
platform::Status LoadRuleTableCA1_Fehler_WB(core::App& app);
platform::Status LoadRuleTableFF_Fehler1_WB(core::App& app);
platform::Status LoadRuleTableFF_Fehler2_WB(core::App& app);
platform::Status LoadRuleTableFF_Fehler3_WB(core::App& app);

// General, special-needs and Waldorf schools.
platform::Status LoadRuleTableReformpaedagogik(core::App& app);
platform::Status LoadRuleTablePrimSEKI_Schueler(core::App& app);
platform::Status LoadRuleTableSEKII_Schueler(core::App& app);
platform::Status LoadRuleTableCE_Fehler(core::App& app);
platform::Status LoadRuleTableFF_Fehler(core::App& app);

// Vocational colleges; APOBK_neu also for ApplyVocationalClassMapping.
platform::Status LoadRuleTableGliederungPlain(core::App& app);
platform::Status LoadRuleTableRA2_Fehler(core::App& app);
platform::Status LoadRuleTableGliederung_TZ(core::App& app);
platform::Status LoadRuleTableZulJG_AuslBG(core::App& app);
platform::Status LoadRuleTableAPOBK_neu(core::App& app);
platform::Status LoadRuleTableSL_Fehler(core::App& app);
platform::Status LoadRuleTableSM_Fehler(core::App& app);
platform::Status LoadRuleTableSN_Fehler(core::App& app);
platform::Status LoadRuleTableSO_Fehler(core::App& app);
platform::Status LoadRuleTableSP_Fehler(core::App& app);

// The grade codes admissible for the school with their sort keys
// ("ZulJahrgaenge_Kurzbez": Jahrgang, Sortierung). Loaded once at start-up
// after the school's master data and never released. The survey form's code
// ("KLD") does not change the selection.
platform::Status LoadRuleTableZulJahrgaenge_Kurzbez(core::App& app, const QString& surveyForm);

}  // namespace plausi

#pragma once

#include "platform/base/Result.h"

namespace core {
class App;
}

// The rule tables of the leavers checks, several of them shared with the
// class, religion, teacher and age-structure checks. Each loader replaces the
// rows of its name in State(app).rules with the school's selection, shows
// nothing and returns a failure to read, which leaves the rows empty; the
// rows are named like the loader except where said.
namespace plausi {

// Every school.
platform::Status LoadRuleTableNationalitaeten(core::App& app);  // Schlüssel; a Null gives three blanks

// Vocational colleges; the course structures also for every school but
// adult-education colleges.
platform::Status LoadRuleTableGliederungFlag12(core::App& app);  // SGL; flag 8 and 9 for the two schools of core/SpecialSchools.h with structures of their own (school number)
platform::Status LoadRuleTableFoerderschwerpunktFlag24(core::App& app);   // rows of its own name: FSP
platform::Status LoadRuleTableFoerderschwerpunkt2Flag24(core::App& app);  // rows of its own name: FSP2
platform::Status LoadRuleTableZulJahrgaenge(core::App& app);              // Jahrgang
platform::Status LoadRuleTableAG_Fehler2(core::App& app);
platform::Status LoadRuleTableBH_Fehler(core::App& app);
platform::Status LoadRuleTableRA4_Fehler(core::App& app);
platform::Status LoadRuleTableAbgangsart(core::App& app);  // Art, trimmed
platform::Status LoadRuleTableAbgangsartBereiche(core::App& app);  // SGL, JG, Art
platform::Status LoadRuleTableTJ_Fehler(core::App& app);
platform::Status LoadRuleTableDG_Fehler(core::App& app);

// Adult-education colleges, several also for general, special-needs and
// Waldorf schools.
platform::Status LoadRuleTableBA40_Fehler(core::App& app);
platform::Status LoadRuleTableBF61A_Fehler(core::App& app);
platform::Status LoadRuleTableCA41_Fehler(core::App& app);
platform::Status LoadRuleTableCI61A_Fehler(core::App& app);
platform::Status LoadRuleTableCK61B_Fehler(core::App& app);
platform::Status LoadRuleTableFC61A_Fehler(core::App& app);

// General, special-needs and Waldorf schools.
platform::Status LoadRuleTableCB42_Fehler(core::App& app);
platform::Status LoadRuleTableCD44A_Fehler(core::App& app);
platform::Status LoadRuleTableCE44A_Fehler(core::App& app);
platform::Status LoadRuleTableCM61B_Fehler(core::App& app);
platform::Status LoadRuleTableDA43_Fehler(core::App& app);
platform::Status LoadRuleTableDB47_Fehler(core::App& app);
platform::Status LoadRuleTableDJ_Fehler(core::App& app);
platform::Status LoadRuleTableCG61A_Fehler(core::App& app);
platform::Status LoadRuleTableCH61A_Fehler(core::App& app);
platform::Status LoadRuleTableDC51_Fehler(core::App& app);
platform::Status LoadRuleTableDD53_Fehler(core::App& app);
platform::Status LoadRuleTableSchulnummernG8_G9(core::App& app);
platform::Status LoadRuleTableSchulnummernG9(core::App& app);

// The support foci of flags 1 and 2, for the class and religion checks; they
// fill the same rows as the leavers' selections of flags 2 and 4, and
// whichever finds them empty decides their content.
platform::Status LoadRuleTableFoerderschwerpunktFlag12(core::App& app);   // rows "Foerderschwerpunkt"
platform::Status LoadRuleTableFoerderschwerpunkt2Flag12(core::App& app);  // rows "Foerderschwerpunkt2"

}  // namespace plausi

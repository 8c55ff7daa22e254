#pragma once

namespace core {
class App;
}

// The rule tables of the leavers checks, several of them shared with the
// class, religion, teacher and age-structure checks. Each loader replaces the
// rows of its name in State(app).rules with the school's selection and shows
// nothing; the rows are named like the loader except where said.
namespace plausi {

// Every school.
void LoadRuleTableNationalitaeten(core::App& app);  // Schlüssel; a Null gives three blanks

// Vocational colleges; the course structures also for every school but
// adult-education colleges.
void LoadRuleTableGliederungFlag12(core::App& app);  // SGL; flag 8 and 9 for the two schools of core/SpecialSchools.h with structures of their own (school number)
void LoadRuleTableFoerderschwerpunktFlag24(core::App& app);   // rows "Foerderschwerpunkt": FSP
void LoadRuleTableFoerderschwerpunkt2Flag24(core::App& app);  // rows "Foerderschwerpunkt2": FSP2
void LoadRuleTableZulJahrgaenge(core::App& app);              // Jahrgang
void LoadRuleTableAG_Fehler2(core::App& app);
void LoadRuleTableBH_Fehler(core::App& app);
void LoadRuleTableRA4_Fehler(core::App& app);
void LoadRuleTableAbgangsart(core::App& app);  // Art, trimmed
void LoadRuleTableAbgangsartBereiche(core::App& app);  // SGL, JG, Art
void LoadRuleTableTJ_Fehler(core::App& app);
void LoadRuleTableDG_Fehler(core::App& app);

// Adult-education colleges, several also for general, special-needs and
// Waldorf schools.
void LoadRuleTableBA40_Fehler(core::App& app);
void LoadRuleTableBF61A_Fehler(core::App& app);
void LoadRuleTableCA41_Fehler(core::App& app);
void LoadRuleTableCI61A_Fehler(core::App& app);
void LoadRuleTableCK61B_Fehler(core::App& app);
void LoadRuleTableFC61A_Fehler(core::App& app);

// General, special-needs and Waldorf schools.
void LoadRuleTableCB42_Fehler(core::App& app);
void LoadRuleTableCD44A_Fehler(core::App& app);
void LoadRuleTableCE44A_Fehler(core::App& app);
void LoadRuleTableCM61B_Fehler(core::App& app);
void LoadRuleTableDA43_Fehler(core::App& app);
void LoadRuleTableDB47_Fehler(core::App& app);
void LoadRuleTableDJ_Fehler(core::App& app);
void LoadRuleTableCG61A_Fehler(core::App& app);
void LoadRuleTableCH61A_Fehler(core::App& app);
void LoadRuleTableDC51_Fehler(core::App& app);
void LoadRuleTableDD53_Fehler(core::App& app);
void LoadRuleTableSchulnummernG8_G9(core::App& app);
void LoadRuleTableSchulnummernG9(core::App& app);

// The support foci of flags 1 and 2, for the class and religion checks; they
// fill the same rows as the leavers' selections of flags 2 and 4, and
// whichever finds them empty decides their content.
void LoadRuleTableFoerderschwerpunktFlag12(core::App& app);   // rows "Foerderschwerpunkt"
void LoadRuleTableFoerderschwerpunkt2Flag12(core::App& app);  // rows "Foerderschwerpunkt2"

}  // namespace plausi

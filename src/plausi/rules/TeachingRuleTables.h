#pragma once

namespace core {
class App;
}

// The rule tables of the teaching-distribution checks, read into
// State(app).rules under the loader's name. Each loader replaces what was
// loaded and shows nothing.
namespace plausi {

// Every school.
void LoadRuleTableZulJahrgaenge_UVD(core::App& app);  // Jahrgang, Flag
void LoadRuleTableZulKuArt(core::App& app);           // Kursart, Flag
void LoadRuleTableZulFaecher(core::App& app);         // Fach, Flag
void LoadRuleTableErteilteWoStd(core::App& app);
void LoadRuleTableBilingual(core::App& app);

// General, special-needs, Waldorf and adult-education schools. The rows
// marked "LB" or "OB" of individual schools are chosen by the school number
// itself; the own grades of ZulJahrgänge_UVD by the lookup number.
void LoadRuleTableUC_Fehler(core::App& app);
void LoadRuleTableUD_Fehler(core::App& app);
void LoadRuleTableUE_Fehler1_Neu(core::App& app);  // Gruppe, BG, KZ_Fach; a Null Gruppe gives an empty row
void LoadRuleTableUE_Fehler2_Neu(core::App& app);
void LoadRuleTableGliederungBildungsgang(core::App& app);

// Waldorf schools; Bildungsbereich also for the religion checks.
void LoadRuleTableUFN_Fehler_W(core::App& app);
void LoadRuleTableUGN_Fehler_W(core::App& app);
void LoadRuleTableBildungsbereich(core::App& app);

// General, special-needs and adult-education schools.
void LoadRuleTableUF_Fehler_Neu(core::App& app);
void LoadRuleTableUGN_Fehler(core::App& app);

// Vocational colleges.
void LoadRuleTableKB_Fehler1(core::App& app);
void LoadRuleTableKB_Fehler2(core::App& app);
void LoadRuleTableKD_Fehler1_B(core::App& app);
void LoadRuleTableKD_Fehler2_B(core::App& app);

}  // namespace plausi

#pragma once

#include "platform/base/Result.h"

namespace core {
class App;
}

// The rule tables of the teaching-distribution checks, read into
// State(app).rules under the loader's name. Each loader replaces what was
// loaded, shows nothing and returns a failure to read, which leaves the
// rows empty.
namespace plausi {

// Every school.
platform::Status LoadRuleTableZulJahrgaenge_UVD(core::App& app);  // Jahrgang, Flag
platform::Status LoadRuleTableZulKuArt(core::App& app);           // Kursart, Flag
platform::Status LoadRuleTableZulFaecher(core::App& app);         // Fach, Flag
platform::Status LoadRuleTableErteilteWoStd(core::App& app);
platform::Status LoadRuleTableBilingual(core::App& app);

// General, special-needs, Waldorf and adult-education schools. The rows
// marked "LB" or "OB" of individual schools are chosen by the school number
// itself; the own grades of ZulJahrgänge_UVD by the lookup number.
platform::Status LoadRuleTableUC_Fehler(core::App& app);
platform::Status LoadRuleTableUD_Fehler(core::App& app);
platform::Status LoadRuleTableUE_Fehler1_Neu(core::App& app);  // Gruppe, BG, KZ_Fach; a Null Gruppe gives an empty row
platform::Status LoadRuleTableUE_Fehler2_Neu(core::App& app);
platform::Status LoadRuleTableGliederungBildungsgang(core::App& app);

// Waldorf schools; Bildungsbereich also for the religion checks.
platform::Status LoadRuleTableUFN_Fehler_W(core::App& app);
platform::Status LoadRuleTableUGN_Fehler_W(core::App& app);
platform::Status LoadRuleTableBildungsbereich(core::App& app);

// General, special-needs and adult-education schools.
platform::Status LoadRuleTableUF_Fehler_Neu(core::App& app);
platform::Status LoadRuleTableUGN_Fehler(core::App& app);

// Vocational colleges.
platform::Status LoadRuleTableKB_Fehler1(core::App& app);
platform::Status LoadRuleTableKB_Fehler2(core::App& app);
platform::Status LoadRuleTableKD_Fehler1_B(core::App& app);
platform::Status LoadRuleTableKD_Fehler2_B(core::App& app);

}  // namespace plausi

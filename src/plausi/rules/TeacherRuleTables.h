#pragma once

namespace core {
class App;
}

// The code lists and rule tables of the teacher checks, read into
// State(app).rules under the loader's name, for every school. Each loader
// replaces what was loaded and shows nothing.
namespace plausi {

void LoadRuleTableBeschaeftigungsart(core::App& app);
void LoadRuleTableAndereSchule(core::App& app);
void LoadRuleTableGeschlecht(core::App& app);  // also the examination-results checks
void LoadRuleTableFachrichtung(core::App& app);  // vocational colleges every row, else those of Flag_SF '2'
void LoadRuleTableLehrbefaehigungen(core::App& app);
void LoadRuleTableLehramt(core::App& app);
void LoadRuleTableRechtsverhaeltnis(core::App& app);
void LoadRuleTableRV_BA(core::App& app);
void LoadRuleTableZulQualifikation(core::App& app);
void LoadRuleTableBildungsstufe(core::App& app);
// The compulsory hours of the school form in the current hour model
// (MinutesPerUnit); Waldorf schools and adult-education colleges only those of
// their school-kind code.
void LoadRuleTableZulPflichtstundenSoll(core::App& app);

}  // namespace plausi

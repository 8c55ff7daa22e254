#pragma once

#include "platform/base/Result.h"

namespace core {
class App;
}

// The code lists and rule tables of the teacher checks, read into
// State(app).rules under the loader's name, for every school. Each loader
// replaces what was loaded, shows nothing and returns a failure to read,
// which leaves the rows empty.
namespace plausi {

platform::Status LoadRuleTableBeschaeftigungsart(core::App& app);
platform::Status LoadRuleTableAndereSchule(core::App& app);
platform::Status LoadRuleTableGeschlecht(core::App& app);  // also the examination-results checks
platform::Status LoadRuleTableFachrichtung(core::App& app);  // vocational colleges every row, else those of Flag_SF '2'
platform::Status LoadRuleTableLehrbefaehigungen(core::App& app);
platform::Status LoadRuleTableLehramt(core::App& app);
platform::Status LoadRuleTableRechtsverhaeltnis(core::App& app);
platform::Status LoadRuleTableRV_BA(core::App& app);
platform::Status LoadRuleTableZulQualifikation(core::App& app);
platform::Status LoadRuleTableBildungsstufe(core::App& app);
// The compulsory hours of the school form in the current hour model
// (MinutesPerUnit); Waldorf schools and adult-education colleges only those of
// their school-kind code.
platform::Status LoadRuleTableZulPflichtstundenSoll(core::App& app);

}  // namespace plausi

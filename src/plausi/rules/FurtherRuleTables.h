#pragma once

#include "platform/base/Result.h"

namespace core {
class App;
}

// The rule tables of the religion checks of the school-data survey, the
// year-9 elective, examination-result, address and age-structure checks,
// read into State(app).rules under the loader's name. Each loader replaces
// what was loaded, shows nothing and returns a failure to read, which leaves
// the rows empty.
namespace plausi {

platform::Status LoadRuleTableAA42JG(core::App& app);
// The course structures of a compound primary school, ordered.
platform::Status LoadRuleTableGliederungOrdered(core::App& app);
platform::Status LoadRuleTableZulFaecherWahlPflicht1(core::App& app);
platform::Status LoadRuleTableZulFaecherWahlPflicht2(core::App& app);
// The examination subjects of the school form; the school with its own
// subjects (by its school number) reads its own table.
platform::Status LoadRuleTableAbiturfaecher(core::App& app);
platform::Status LoadRuleTableArtAdresse(core::App& app);
// Adult-education colleges the rows of 'WB', every other school those
// without a school form.
platform::Status LoadRuleTableCA35_Fehler(core::App& app);
platform::Status LoadRuleTableCA36_Fehler(core::App& app);

}  // namespace plausi

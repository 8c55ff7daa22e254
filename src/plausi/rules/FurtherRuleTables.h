#pragma once

namespace core {
class App;
}

// The rule tables of the religion checks of the school-data survey, the
// year-9 elective, examination-result, address and age-structure checks,
// read into State(app).rules under the loader's name. Each loader replaces
// what was loaded and shows nothing.
namespace plausi {

void LoadRuleTableAA42JG(core::App& app);
// The course structures of a compound primary school, ordered.
void LoadRuleTableGliederungOrdered(core::App& app);
void LoadRuleTableZulFaecherWahlPflicht1(core::App& app);
void LoadRuleTableZulFaecherWahlPflicht2(core::App& app);
// The examination subjects of the school form; the school with its own
// subjects (by its school number) reads its own table.
void LoadRuleTableAbiturfaecher(core::App& app);
void LoadRuleTableArtAdresse(core::App& app);
// Adult-education colleges the rows of 'WB', every other school those
// without a school form.
void LoadRuleTableCA35_Fehler(core::App& app);
void LoadRuleTableCA36_Fehler(core::App& app);

}  // namespace plausi

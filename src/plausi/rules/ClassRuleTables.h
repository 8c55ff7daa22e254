#pragma once

#include <QString>

namespace core {
class App;
}

// The rule tables of the class checks, read into the program's rule tables
// (State(app).rules) under the names given here.
namespace plausi {

// The grade codes admissible for the school with their sort keys
// ("ZulJahrgaenge_Kurzbez": Jahrgang, Sortierung). Loaded once at start-up
// after the school's master data and never released. The survey form's code
// ("KLD") does not change the selection.
void LoadRuleTableZulJahrgaenge_Kurzbez(core::App& app, const QString& surveyForm);

}  // namespace plausi

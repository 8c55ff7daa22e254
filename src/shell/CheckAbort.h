#pragma once

namespace core {
class App;
}

namespace shell {

// The abort button of a running total check: asks "Die Prüfung wirklich
// abbrechen?" (No preselected) and sets UserCancelled to the answer, which
// the check runs test before each record. Gives the new UserCancelled.
bool AskCheckAbort(core::App& app);

}  // namespace shell

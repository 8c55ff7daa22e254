#pragma once

namespace core {

class App;

// The orderly end of the program: settings saved, windows closed, databases
// closed, process ended. Every step that fails is passed over.
void ExitProgram(App& app);

}  // namespace core

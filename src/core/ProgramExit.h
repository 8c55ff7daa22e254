#pragma once

namespace core {

class App;

// The orderly end of the program: settings saved, windows unloaded,
// databases closed, the locks on the database files given back, process
// ended. Every step that fails is passed over.
void ExitProgram(App& app);

}  // namespace core

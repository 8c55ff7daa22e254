#pragma once

#include "shell/ShellContext.h"

// What the main window frmHMenue does when it loads, activates and closes.
namespace shell {

// The window loads: the menus of the start level.
void OnMainWindowLoad(ShellContext& ctx);

// The window is activated: the option switches show the options' state.
void OnMainWindowActivate(ShellContext& ctx);

// While the evaluation program runs the main program must not change or
// close the databases it reads: shows "Sie haben die 'Dovizezaz
// Auswertungen' gestartet. ..." and gives true, and the command stops.
bool RefuseWhileEvaluationRuns(ShellContext& ctx);

// "Programm beenden", and any other way of closing the main window: refused
// while the evaluation program runs; otherwise the program's exit (settings
// saved, windows unloaded, databases closed) runs. True when the program
// may end.
bool ProgramBeenden(ShellContext& ctx);

}  // namespace shell

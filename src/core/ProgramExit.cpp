#include "core/ProgramExit.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "core/database/DatabaseConnections.h"
#include "core/setup/DatabaseLocks.h"
#include "core/setup/IniSettings.h"

namespace core {

void ExitProgram(App& app)
{
    BeginBusy(app.ui);
    SetStatusText(app.ui, QStringLiteral("Einstellungen werden gespeichert"), true);
    // A failed write has been shown by WriteIni; a missing main window ends
    // the saving. Either way the exit goes on.
    (void)SaveSettings(app);
    if (app.unloadAllForms)
        app.unloadAllForms();
    CloseDatabases(app);
    if (app.setup.Locks)
        app.setup.Locks->Release();
    EndBusy(app.ui);
    app.endProcess(0);
}

}  // namespace core

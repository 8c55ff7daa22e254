#include "core/ProgramExit.h"

#include "core/App.h"
#include "core/DatabaseConnections.h"
#include "core/StatusLine.h"

namespace core {

void ExitProgram(App& app)
{
    BeginBusy(app.ui);
    SetStatusText(app.ui, QStringLiteral("Einstellungen werden gespeichert"), true);
    if (app.saveSettings)
        app.saveSettings();
    if (app.unloadAllForms)
        app.unloadAllForms();
    CloseDatabases(app);
    EndBusy(app.ui);
    app.endProcess(0);
}

}  // namespace core

/*
 * Turns the answer to one yes/no question into the app's shared cancel flag; a No also overwrites
 * an earlier Yes.
 */
#include "shell/CheckAbort.h"

#include "core/App.h"
#include "platform/ui/MessageService.h"

namespace shell {

bool AskCheckAbort(core::App& app)
{
    app.UserCancelled = app.ui.askYesNo(QStringLiteral("Die Prüfung wirklich abbrechen?"),
                                        QStringLiteral("Abbrechen"), platform::ui::Icon::Question,
                                        /*noIsDefault=*/true);
    return app.UserCancelled;
}

}  // namespace shell

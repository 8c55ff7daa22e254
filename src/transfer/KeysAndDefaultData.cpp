/*
 * Answers the mode for encrypting with a critical message and encrypts nothing.
 */
#include "transfer/KeysAndDefaultData.h"

#include "core/App.h"
#include "platform/ui/MessageService.h"

namespace transfer {

void KeyManagement(core::App& app, const QString& mode)
{
    // The comparison is exact and case-sensitive; any other mode, an empty one included, returns
    // silently.
    if (mode == u"verschlüsseln")
        app.ui.inform(QStringLiteral("Verschlüsselungstool konnte nicht registriert werden."), {},
                      platform::ui::Icon::Critical);
}

}  // namespace transfer

#include "transfer/KeysAndDefaultData.h"

#include "core/App.h"
#include "platform/ui/MessageService.h"

namespace transfer {

bool VorgabeOk(core::App&, const QString&)
{
    return false;
}

void SyncSCD012Defaults(core::App&) {}

void SyncAddressDefaults(core::App&) {}

void KeyManagement(core::App& app, const QString& mode)
{
    if (mode == u"verschlüsseln")
        app.ui.inform(QStringLiteral("Verschlüsselungstool konnte nicht registriert werden."), {},
                      platform::ui::Icon::Critical);
}

}  // namespace transfer

#include "transfer/KeysAndDefaultData.h"

#include "core/App.h"
#include "platform/ui/MessageService.h"

namespace transfer {

bool VorgabeOk(core::App& app, const QString& kind)
{
    // Primary schools deliver no leaver data and need no default data for
    // it; no other default data can be read yet.
    return kind.compare(u"SCD012", Qt::CaseInsensitive) == 0 && app.school.SchoolForm.trimmed() == u"G";
}

void KeyManagement(core::App& app, const QString& mode)
{
    if (mode == u"verschlüsseln")
        app.ui.inform(QStringLiteral("Verschlüsselungstool konnte nicht registriert werden."), {},
                      platform::ui::Icon::Critical);
}

}  // namespace transfer

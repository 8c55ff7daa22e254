#include "core/StatusLine.h"

#include "platform/ui/MessageService.h"

namespace core {

QString StatusLineText(const QString& text, bool busy)
{
    if (text.isEmpty())
        return QStringLiteral("Bereit");
    if (busy)
        return text + u", bitte warten...";
    return text;
}

void SetStatusText(platform::ui::MessageService& ui, const QString& text, bool busy)
{
    // A busy text is a run's progress, shown at the pace a person reads it;
    // "Bereit" and a run's outcome show at once.
    if (busy && !text.isEmpty())
        ui.showProgress(StatusLineText(text, busy));
    else
        ui.setStatusLine(StatusLineText(text, busy));
}

void BeginBusy(platform::ui::MessageService& ui)
{
    ui.processEvents();
    ui.setBusyCursor(true);
}

void EndBusy(platform::ui::MessageService& ui)
{
    ui.setBusyCursor(false);
}

BusyScope::BusyScope(platform::ui::MessageService& ui) : m_ui(ui)
{
    BeginBusy(m_ui);
}

BusyScope::~BusyScope()
{
    EndBusy(m_ui);
}

}  // namespace core

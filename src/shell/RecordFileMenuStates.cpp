/*
 * Answers from the live menu model; an item the model does not contain counts as not offered, and
 * its tick is reported as unknown.
 */
#include "shell/RecordFileMenuStates.h"

#include "shell/MenuModel.h"

namespace shell {

bool RecordFileMenuStates::IsFormOffered(const QString& menuItem)
{
    return m_menus.contains(menuItem) && m_menus.IsVisible(menuItem) && m_menus.IsEnabled(menuItem);
}

std::optional<bool> RecordFileMenuStates::IsMinuteOptionTicked()
{
    const QString item = QStringLiteral("mnuOptUnterrichtInMin");
    if (!m_menus.contains(item))
        return std::nullopt;
    return m_menus.IsChecked(item);
}

}  // namespace shell

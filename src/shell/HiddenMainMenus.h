#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace platform::ui {
class MenuModel;
}

namespace shell {

using platform::ui::MenuModel;

// The main window's menus "Datei", "Anwendung starten", "Fachabteilung" and
// "Hilfe" are hidden while the department's overview of findings is open,
// and get back the visibility they had when it closes.
class HiddenMainMenus {
public:
    void hide(MenuModel& menu);
    void restore(MenuModel& menu);
    bool active() const { return !m_before.isEmpty(); }

private:
    QList<QPair<QString, bool>> m_before;
};

}  // namespace shell

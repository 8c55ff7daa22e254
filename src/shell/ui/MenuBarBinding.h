#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;

namespace shell {
class MenuModel;
}

namespace shell::ui {

// The menu model as QMenus and QActions of a menu bar. Every change of the
// model is mirrored at once; a click hands the item's name on. A shortcut
// works only while the user can see its item, as in a menu whose menus are
// hidden nothing can be chosen.
class MenuBarBinding : public QObject {
    Q_OBJECT
public:
    MenuBarBinding(MenuModel& model, QMenuBar* bar, std::function<void(const QString&)> onTriggered);

    // The action of an item (for a menu its menu action); null when unknown.
    QAction* action(const QString& name) const { return m_actions.value(name); }
    QMenu* menu(const QString& name) const { return m_menus.value(name); }

    // Makes every action show the model's state.
    void sync();

private:
    MenuModel& m_model;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QMenu*> m_menus;
};

}  // namespace shell::ui

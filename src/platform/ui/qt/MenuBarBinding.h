#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;

namespace platform::ui {

class MenuModel;

// The menu model as QMenus and QActions of a menu bar. Every change of the
// model is mirrored at once; a click hands the item's name on. A shortcut
// works only while the user can see its item, as in a menu whose menus are
// hidden nothing can be chosen.
class MenuBarBinding : public QObject {
    Q_OBJECT
public:
    // With mnemonics, an "&" in a caption marks the next letter as the item's
    // access key; without, an "&" is shown as it stands. Every shown item
    // without a key of its own gets one among its shown neighbours (the
    // first free letter of a word first), so that Alt+letter opens the menus.
    MenuBarBinding(MenuModel& model, QMenuBar* bar, std::function<void(const QString&)> onTriggered,
                   bool mnemonics = false);

    // The action of an item (for a menu its menu action); null when unknown.
    QAction* action(const QString& name) const { return m_actions.value(name); }
    QMenu* menu(const QString& name) const { return m_menus.value(name); }

    // Makes every action show the model's state.
    void sync();

    // The caption with an access key marked ("&"): the first letter not
    // taken yet that begins a word, else any such letter; an "&" of the
    // caption is doubled. The letter chosen is added to `taken`.
    static QString WithAccessKey(const QString& caption, QString& taken);

private:
    void giveAccessKeys(const QList<QAction*>& neighbours);

    MenuModel& m_model;
    QMenuBar* m_bar = nullptr;
    bool m_mnemonics = false;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QMenu*> m_menus;
};

}  // namespace platform::ui

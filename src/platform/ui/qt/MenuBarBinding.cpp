/*
 * Builds one QAction per model node, then copies the model's state onto these actions. The
 * constructor creates them with empty captions and ends in sync(), which reads visibility,
 * captions and shortcuts anew on each call and then hands out access keys. Object names tie an
 * action back to its node, so they must stay equal to the model's names.
 */
#include "platform/ui/qt/MenuBarBinding.h"

#include "platform/ui/MenuModel.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace platform::ui {

namespace {

// Captions are plain text: an ampersand is shown, not taken as a mnemonic.
QString menuText(const QString& caption)
{
    QString text = caption;
    return text.replace(u'&', QStringLiteral("&&"));
}

// The place of the letter a caption marks as its own access key ("&" and
// the letter, "&&" being a shown ampersand); -1 when it marks none.
qsizetype ownAccessKey(const QString& caption)
{
    // Stops one short of the end, so a trailing ampersand marks nothing.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != u'&')
            continue;
        if (caption.at(i + 1) != u'&')
            return i + 1;
        // Skips the second half of "&&", which would otherwise pass for a marker: "A&&B&c" gives
        // 5, the place of the c.
        ++i;
    }
    return -1;
}

}  // namespace

MenuBarBinding::MenuBarBinding(MenuModel& model, QMenuBar* bar, std::function<void(const QString&)> onTriggered,
                               bool mnemonics)
    : QObject(bar), m_model(model), m_bar(bar), m_mnemonics(mnemonics)
{
    for (const QString& name : model.names()) {
        const QString parent = model.parentOf(name);
        // Names come in menu order, parents before children, so the parent's QMenu is already in
        // m_menus.
        QMenu* parentMenu = parent.isEmpty() ? nullptr : m_menus.value(parent);
        QAction* action = nullptr;
        switch (model.kind(name)) {
        case MenuNodeKind::Menu: {
            QMenu* menu = parentMenu ? parentMenu->addMenu(QString()) : bar->addMenu(QString());
            menu->setObjectName(name);
            // Hiding items can leave separators side by side or at an edge; Qt then folds them
            // away.
            menu->setSeparatorsCollapsible(true);
            m_menus.insert(name, menu);
            action = menu->menuAction();
            break;
        }
        case MenuNodeKind::Separator:
            action = parentMenu->addSeparator();
            break;
        case MenuNodeKind::Command:
            action = parentMenu ? parentMenu->addAction(QString()) : bar->addAction(QString());
            // The name is captured by value, as the click comes long after this loop.
            connect(action, &QAction::triggered, this, [onTriggered, name] { onTriggered(name); });
            break;
        }
        action->setObjectName(name);
        action->setCheckable(model.isCheckable(name));
        m_actions.insert(name, action);
    }
    sync();
}

void MenuBarBinding::sync()
{
    // The hash has no menu order, which does no harm here as each action is set on its own; access
    // keys depend on order and wait for the pass below.
    for (auto it = m_actions.constBegin(); it != m_actions.constEnd(); ++it) {
        const QString& name = it.key();
        QAction* action = it.value();
        action->setVisible(m_model.IsVisible(name));
        action->setEnabled(m_model.IsEnabled(name));
        if (action->isCheckable())
            action->setChecked(m_model.IsChecked(name));
        if (!action->isSeparator())
            action->setText(m_mnemonics ? m_model.Caption(name) : menuText(m_model.Caption(name)));
        const QString keys = m_model.shortcut(name);
        // An item can be visible itself while a menu above it is hidden; IsShown is then false and
        // the empty sequence takes its shortcut away.
        if (!keys.isEmpty())
            action->setShortcut(m_model.IsShown(name) ? QKeySequence(keys) : QKeySequence());
    }
    // Runs after the loop because it needs every action's new visibility. The bar and each menu
    // start with no letters taken, so the same letter may serve in different menus.
    giveAccessKeys(m_bar->actions());
    for (QMenu* menu : std::as_const(m_menus))
        giveAccessKeys(menu->actions());
}

void MenuBarBinding::giveAccessKeys(const QList<QAction*>& neighbours)
{
    QString taken;
    // Actions that others added to the bar or a menu are left alone, unless they carry a name of
    // the model.
    const auto bound = [this](const QAction* action) {
        return !action->isSeparator() && m_actions.contains(action->objectName());
    };
    // With mnemonics, the letters the captions mark themselves come first;
    // a caption without one gets a free letter, as the desktop gives a menu
    // its first letter, so that Alt+letter reaches every menu.
    if (m_mnemonics) {
        // A pass of its own, so that a letter marked further along is reserved before an earlier
        // neighbour could be given it.
        for (QAction* action : neighbours) {
            const QString caption = bound(action) ? m_model.Caption(action->objectName()) : QString();
            if (const qsizetype at = ownAccessKey(caption); at >= 0 && action->isVisible())
                taken += caption.at(at).toLower();
        }
    }
    for (QAction* action : neighbours) {
        if (!bound(action))
            continue;
        const QString caption = m_model.Caption(action->objectName());
        if (m_mnemonics) {
            // A caption with any ampersand, even a doubled one, keeps the text sync() set. A
            // hidden item takes no letter from its neighbours.
            if (!caption.contains(u'&'))
                action->setText(action->isVisible() ? WithAccessKey(caption, taken) : caption);
            continue;
        }
        action->setText(action->isVisible() ? WithAccessKey(caption, taken) : menuText(caption));
    }
}

QString MenuBarBinding::WithAccessKey(const QString& caption, QString& taken)
{
    auto free = [&](qsizetype i) { return caption.at(i).isLetterOrNumber() && !taken.contains(caption.at(i).toLower()); };
    qsizetype at = -1;
    // Word beginnings first: "Datei öffnen" with "d" taken gives "Datei &öffnen", and "ö" joins
    // the taken letters.
    for (qsizetype i = 0; i < caption.size() && at < 0; ++i)
        if ((i == 0 || !caption.at(i - 1).isLetterOrNumber()) && free(i))
            at = i;
    // Then any free letter: "Druck" with "d" taken gives "D&ruck".
    for (qsizetype i = 0; i < caption.size() && at < 0; ++i)
        if (free(i))
            at = i;
    if (at < 0)
        return menuText(caption);
    taken += caption.at(at).toLower();
    // The two halves are escaped separately, so the marker between them stays a single ampersand.
    return menuText(caption.left(at)) + u'&' + menuText(caption.mid(at));
}

}  // namespace platform::ui

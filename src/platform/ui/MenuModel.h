#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <span>

// The menu bar of the main window as data: a tree of menus, commands and
// separators, each with the state the window shows (visible, enabled,
// checked, caption). The rules of a main window set this state; the
// window mirrors it in its QActions. Nothing here needs a widget, so the
// menu rules are tested headless.
namespace platform::ui {

enum class MenuNodeKind {
    Menu,       // a top-level menu or a submenu
    Command,    // an item that runs a command
    Separator,
};

// One node of a menu tree as the tree's table gives it. The table lists the
// nodes in menu order, each child right after its parent, its depth one more.
struct MenuNodeDef {
    int depth = 0;
    MenuNodeKind kind = MenuNodeKind::Command;
    const char16_t* name = u"";
    const char16_t* caption = u"";
    const char* shortcut = "";     // "Ctrl+E"; empty for none
    bool hiddenAtDesign = false;
    bool checkable = false;
};

class MenuModel {
public:
    explicit MenuModel(std::span<const MenuNodeDef> tree);

    // Structure.
    bool contains(const QString& name) const { return m_index.contains(name); }
    const QStringList& names() const { return m_order; }  // in menu order
    QStringList topLevelMenus() const;
    QStringList children(const QString& name) const;
    QString parentOf(const QString& name) const;  // "" for a top-level menu
    MenuNodeKind kind(const QString& name) const;
    QString shortcut(const QString& name) const;
    bool isCheckable(const QString& name) const;

    // State. IsVisible is the node's own setting, as the program reads it;
    // IsShown says whether the user sees it: itself and every menu above it
    // visible.
    bool IsVisible(const QString& name) const;
    bool IsShown(const QString& name) const;
    bool IsEnabled(const QString& name) const;
    bool IsChecked(const QString& name) const;
    QString Caption(const QString& name) const;

    void SetVisible(const QString& name, bool visible);
    void Show(const QString& name) { SetVisible(name, true); }
    void Hide(const QString& name) { SetVisible(name, false); }
    void SetEnabled(const QString& name, bool enabled);
    void SetChecked(const QString& name, bool checked);
    void SetCaption(const QString& name, const QString& caption);

    // The visible children of a menu, separators included, in menu order.
    QStringList visibleChildren(const QString& name) const;

    // Changes made while a Batch lives are announced once, when the
    // outermost Batch ends. Without a Batch every change is announced at
    // once. Before the announcement every menu whose items are all hidden is
    // hidden itself: a menu never opens empty.
    class Batch {
    public:
        explicit Batch(MenuModel& model);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        MenuModel& m_model;
    };

    // Called after every announced change.
    void setChangeListener(std::function<void()> listener) { m_listener = std::move(listener); }

private:
    struct Node {
        QString name;
        QString caption;
        QString shortcut;
        MenuNodeKind kind = MenuNodeKind::Command;
        int parent = -1;
        QVector<int> children;
        bool visible = true;
        bool enabled = true;
        bool checked = false;
        bool checkable = false;
    };

    const Node* find(const QString& name) const;
    Node* find(const QString& name);
    void changed();
    void settle();
    void hideEmptyMenus();

    QVector<Node> m_nodes;
    QHash<QString, int> m_index;
    QStringList m_order;
    int m_batchDepth = 0;
    bool m_dirty = false;
    std::function<void()> m_listener;
};

}  // namespace platform::ui

/*
 * Keeps a menu tree as a flat list of nodes linked by index, with a map from name to index, and
 * holds the state that a menu display can read. The constructor builds it from a table that lists
 * each node after its parent. The setters change a node and call changed, which settles at once
 * or, inside a Batch, when the outermost one ends. Settling hides menus without a visible item
 * first and then calls the listener, so the listener sees the finished state.
 */
#include "platform/ui/MenuModel.h"

#include <QtGlobal>

namespace platform::ui {

MenuModel::MenuModel(std::span<const MenuNodeDef> tree)
{
    // The last node seen at each depth is the parent of the next deeper one.
    QVector<int> lastAtDepth;
    for (const MenuNodeDef& def : tree) {
        Node node;
        node.name = QString::fromUtf16(def.name);
        node.caption = QString::fromUtf16(def.caption);
        node.shortcut = QString::fromLatin1(def.shortcut);
        node.kind = def.kind;
        node.visible = !def.hiddenAtDesign;
        node.checkable = def.checkable;
        Q_ASSERT_X(def.depth <= lastAtDepth.size(), "MenuModel", "a node deeper than its parent allows");
        Q_ASSERT_X(!m_index.contains(node.name), "MenuModel", "a menu name used twice");
        // The node's index is taken before it is appended, so the parent can already list it as a
        // child.
        const int index = static_cast<int>(m_nodes.size());
        if (def.depth > 0) {
            node.parent = lastAtDepth.at(def.depth - 1);
            m_nodes[node.parent].children.append(index);
        }
        // Cuts off deeper entries left from an earlier branch. After depths 0, 1, 2 a node at
        // depth 1 leaves two entries, so a later node at depth 2 hangs under this one and not
        // under the old.
        lastAtDepth.resize(def.depth + 1);
        lastAtDepth[def.depth] = index;
        m_index.insert(node.name, index);
        m_order.append(node.name);
        // Comes last because the node's name is moved away with it.
        m_nodes.append(std::move(node));
    }
    hideEmptyMenus();
}

// Looks a name up for the other methods. An unknown name is logged and gives null, which the
// callers turn into a harmless default: an empty text or list, false, or the kind Command.
const MenuModel::Node* MenuModel::find(const QString& name) const
{
    const auto it = m_index.constFind(name);
    if (it == m_index.constEnd()) {
        qWarning("Unknown menu item %s", qUtf8Printable(name));
        return nullptr;
    }
    return &m_nodes.at(*it);
}

MenuModel::Node* MenuModel::find(const QString& name)
{
    return const_cast<Node*>(std::as_const(*this).find(name));
}

QStringList MenuModel::topLevelMenus() const
{
    QStringList result;
    for (const Node& n : m_nodes) {
        if (n.parent < 0)
            result.append(n.name);
    }
    return result;
}

QStringList MenuModel::children(const QString& name) const
{
    QStringList result;
    if (const Node* n = find(name)) {
        for (int child : n->children)
            result.append(m_nodes.at(child).name);
    }
    return result;
}

QStringList MenuModel::visibleChildren(const QString& name) const
{
    QStringList result;
    if (const Node* n = find(name)) {
        for (int child : n->children) {
            if (m_nodes.at(child).visible)
                result.append(m_nodes.at(child).name);
        }
    }
    return result;
}

// Empty for a top-level menu as well as for an unknown name.
QString MenuModel::parentOf(const QString& name) const
{
    const Node* n = find(name);
    return n && n->parent >= 0 ? m_nodes.at(n->parent).name : QString();
}

MenuNodeKind MenuModel::kind(const QString& name) const
{
    const Node* n = find(name);
    return n ? n->kind : MenuNodeKind::Command;
}

QString MenuModel::shortcut(const QString& name) const
{
    const Node* n = find(name);
    return n ? n->shortcut : QString();
}

bool MenuModel::isCheckable(const QString& name) const
{
    const Node* n = find(name);
    return n && n->checkable;
}

bool MenuModel::IsVisible(const QString& name) const
{
    const Node* n = find(name);
    return n && n->visible;
}

// Unlike IsVisible, which reads only the node's own flag, this climbs to the top level: a visible
// item in a hidden menu is not shown.
bool MenuModel::IsShown(const QString& name) const
{
    const Node* n = find(name);
    if (!n)
        return false;
    for (; n; n = n->parent >= 0 ? &m_nodes.at(n->parent) : nullptr) {
        if (!n->visible)
            return false;
    }
    return true;
}

bool MenuModel::IsEnabled(const QString& name) const
{
    const Node* n = find(name);
    return n && n->enabled;
}

bool MenuModel::IsChecked(const QString& name) const
{
    const Node* n = find(name);
    return n && n->checked;
}

QString MenuModel::Caption(const QString& name) const
{
    const Node* n = find(name);
    return n ? n->caption : QString();
}

void MenuModel::SetVisible(const QString& name, bool visible)
{
    Node* n = find(name);
    // Setting the value a node already has ends here, so the listener is not called for it. The
    // other setters do the same.
    if (!n || n->visible == visible)
        return;
    n->visible = visible;
    changed();
}

void MenuModel::SetEnabled(const QString& name, bool enabled)
{
    Node* n = find(name);
    if (!n || n->enabled == enabled)
        return;
    n->enabled = enabled;
    changed();
}

void MenuModel::SetChecked(const QString& name, bool checked)
{
    Node* n = find(name);
    if (!n || n->checked == checked)
        return;
    n->checked = checked;
    changed();
}

void MenuModel::SetCaption(const QString& name, const QString& caption)
{
    Node* n = find(name);
    if (!n || n->caption == caption)
        return;
    n->caption = caption;
    changed();
}

// The dirty mark keeps the change for the end of a batch; several changes in it lead to one call
// of the listener.
void MenuModel::changed()
{
    m_dirty = true;
    if (m_batchDepth == 0)
        settle();
}

void MenuModel::settle()
{
    if (!m_dirty)
        return;
    hideEmptyMenus();
    // Cleared before the listener runs, so a change the listener makes itself marks the model
    // again and is not lost.
    m_dirty = false;
    if (m_listener)
        m_listener();
}

// Hides a visible menu whose items are all hidden; if the last item of a submenu goes, the submenu
// and then its parent may follow. It never shows a menu again: that takes SetVisible on the menu,
// and outside a batch one of its items must be made visible first, or the menu is hidden again at
// once.
void MenuModel::hideEmptyMenus()
{
    // Children follow their parents in the table, so going backwards settles
    // every submenu before the menu that holds it.
    for (auto it = m_nodes.rbegin(); it != m_nodes.rend(); ++it) {
        Node& menu = *it;
        if (menu.kind != MenuNodeKind::Menu || !menu.visible)
            continue;
        bool hasItems = false;
        bool anyShown = false;
        for (int child : menu.children) {
            const Node& c = m_nodes.at(child);
            // Separators do not count as items. A menu with no children, or with separators only,
            // keeps its visibility.
            if (c.kind == MenuNodeKind::Separator)
                continue;
            hasItems = true;
            anyShown = anyShown || c.visible;
        }
        if (hasItems && !anyShown)
            menu.visible = false;
    }
}

// Batches may be nested, as they only count. The model is held by reference and must outlive the
// batch.
MenuModel::Batch::Batch(MenuModel& model) : m_model(model)
{
    ++m_model.m_batchDepth;
}

MenuModel::Batch::~Batch()
{
    // Only the outermost batch settles, and settle does nothing if no value was changed meanwhile.
    if (--m_model.m_batchDepth == 0)
        m_model.settle();
}

}  // namespace platform::ui

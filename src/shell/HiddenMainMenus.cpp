/*
 * Hides a fixed set of main menus and later gives them back their earlier visibility, with
 * m_before serving both as the memory and as the sign that they are hidden.
 */
#include "shell/HiddenMainMenus.h"

#include "shell/MenuModel.h"

namespace shell {

void HiddenMainMenus::hide(MenuModel& menu)
{
    static const char16_t* const menus[] = {u"mnoDateiSD", u"mnoDateiAD", u"mnoDateiGD", u"mnoDateiB",
                                            u"mnoErhebung", u"mnoFachabteilung", u"mnoHilfe"};
    // A second pass would record the menus as invisible, and restore would then leave them hidden.
    if (active())
        return;
    MenuModel::Batch batch(menu);
    for (const char16_t* m : menus) {
        const QString name = QString::fromUtf16(m);
        if (!menu.contains(name))
            continue;
        m_before.append({name, menu.IsVisible(name)});
        menu.Hide(name);
    }
}

void HiddenMainMenus::restore(MenuModel& menu)
{
    MenuModel::Batch batch(menu);
    for (const auto& [name, visible] : std::as_const(m_before))
        menu.SetVisible(name, visible);
    m_before.clear();
}

}  // namespace shell

/*
 * Checks the answers RecordFileMenuStates gives about the menu: whether a form is offered and
 * whether the minute option is ticked. The object is made once and the model changed afterwards,
 * so each answer has to be read from the model at the time of the call.
 */
#include "shell/MainMenuTree.h"
#include "shell/MenuModel.h"
#include "shell/RecordFileMenuStates.h"

#include <gtest/gtest.h>

namespace {

// A form is offered only while its item is visible and enabled; the minute
// option's tick is read from the same menu model.
TEST(RecordFileMenuStatesTest, OfferedFormsAndTheMinuteTickComeFromTheMenuModel)
{
    shell::MenuModel menus(shell::MainMenuTree());
    shell::RecordFileMenuStates states(menus);
    const QString item = QStringLiteral("mnuBelegSCD011Zurückstellungen");
    menus.SetVisible(item, true);
    menus.SetEnabled(item, true);
    EXPECT_TRUE(states.IsFormOffered(item));
    menus.SetEnabled(item, false);
    EXPECT_FALSE(states.IsFormOffered(item));
    menus.SetEnabled(item, true);
    menus.SetVisible(item, false);
    EXPECT_FALSE(states.IsFormOffered(item));
    EXPECT_FALSE(states.IsFormOffered(QStringLiteral("mnuGibtEsNicht")));

    menus.SetChecked(QStringLiteral("mnuOptUnterrichtInMin"), true);
    EXPECT_EQ(states.IsMinuteOptionTicked(), true);
    menus.SetChecked(QStringLiteral("mnuOptUnterrichtInMin"), false);
    EXPECT_EQ(states.IsMinuteOptionTicked(), false);

    // A menu tree without the option item. The answer is then neither true nor false but nullopt,
    // which callers must tell apart from an unticked option.
    constexpr shell::MenuNodeDef kWithoutOptions[] = {{0, shell::MenuNodeKind::Menu, u"mnoA", u"A"}};
    shell::MenuModel small(kWithoutOptions);
    EXPECT_EQ(shell::RecordFileMenuStates(small).IsMinuteOptionTicked(), std::nullopt);
}

}  // namespace

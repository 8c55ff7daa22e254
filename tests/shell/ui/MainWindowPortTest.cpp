/*
 * Drives the main window through core::MainWindowPort and reads the effect back from its menu
 * model, actions, title and placement. Load comes first in both tests, before the port is used.
 */
#include "shell/ui/frmHMenue.h"

#include "core/App.h"
#include "core/EvaluationProgram.h"
#include "core/setup/IniSettings.h"
#include "support/QtPrinters.h"
#include "support/TestApp.h"

#include <QAction>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using shell::ui::frmHMenue;

namespace {

// The main window as the login, the directory set-up and the settings see it.
class MainWindowPortTest : public ::testing::Test {
protected:
    testing_support::TestApp t;
    // Built from t, so it must be declared after it.
    core::EvaluationLockCheck evaluation{t.app};
};

TEST_F(MainWindowPortTest, TheSetUpSwitchesTheMenusItNames)
{
    frmHMenue w(t.app, evaluation);
    w.Load();
    core::MainWindowPort& port = w;

    port.ShowDepartmentMenu(true);
    for (const QString& item : {u"mnoFachabteilung"_s, u"mnuÜbersichtPL"_s, u"mnuInitialisierung"_s})
        EXPECT_TRUE(w.menu().IsVisible(item)) << item.toStdString();
    port.ShowDepartmentMenu(false);
    EXPECT_FALSE(w.menu().IsVisible(u"mnoFachabteilung"_s));

    port.ShowUpdateItems(false);
    EXPECT_FALSE(w.action(u"mnuHilfeUpdate"_s)->isVisible());
    EXPECT_FALSE(w.menu().IsVisible(u"mnuStr521"_s));
    port.ShowUpdateItems(true);
    EXPECT_TRUE(w.action(u"mnuHilfeUpdate"_s)->isVisible());

    // Ticked first, so that HideBackupItems can be seen to remove the tick as well as the item.
    w.menu().SetChecked(u"mnuOptDatenSichern"_s, true);
    EXPECT_TRUE(port.IsMenuChecked(u"mnuOptDatenSichern"_s));
    port.HideBackupItems();
    EXPECT_FALSE(port.IsMenuChecked(u"mnuOptDatenSichern"_s));
    EXPECT_FALSE(w.menu().IsVisible(u"mnuOptDatenSichern"_s));
    EXPECT_FALSE(w.menu().IsVisible(u"mnuDBSichernNeu"_s));

    port.SetCaption(u"KVQPC Test V8.21.1 vom 02.05.2023 - Schule 100001 - Grundschule"_s);
    EXPECT_EQ(w.windowTitle(), u"KVQPC Test V8.21.1 vom 02.05.2023 - Schule 100001 - Grundschule"_s);
}

TEST_F(MainWindowPortTest, APlacementFromTheSettingsComesBackInTwips)
{
    frmHMenue w(t.app, evaluation);
    w.Load();
    core::MainWindowPort& port = w;
    EXPECT_EQ(port.Placement().WindowState, 2);  // the window opens maximised

    // State 0 is the normal window; the rest is in twips, 1440 to the inch. At 96 dpi a pixel is
    // 15 twips, so a width of 9000 is 600 pixels and the tolerance below is 1440 / 96 + 1 = 16.
    const core::WindowPlacement normal{0, 1440, 720, 9000, 6000};
    port.SetPlacement(normal);
    const core::WindowPlacement back = port.Placement();
    EXPECT_EQ(back.WindowState, 0);
    // Twips go through whole pixels: a pixel's worth of difference at most.
    const int pixel = 1440 / w.logicalDpiX() + 1;
    EXPECT_NEAR(back.Left, normal.Left, pixel);
    EXPECT_NEAR(back.Top, normal.Top, pixel);
    EXPECT_NEAR(back.Width, normal.Width, pixel);
    EXPECT_NEAR(back.Height, normal.Height, pixel);

    // The zero sizes do not matter for this step: it checks only that state 2 maximises the window
    // again after it was normal.
    port.SetPlacement(core::WindowPlacement{2, 0, 0, 0, 0});
    EXPECT_EQ(port.Placement().WindowState, 2);
    EXPECT_GT(port.ScreenSizeTwips().width(), 0);
}

}  // namespace

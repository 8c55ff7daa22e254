/*
 * Builds the notice in an inner scope, checks its texts and window flags while it lives, and
 * checks that the form is no longer loaded once the scope has ended.
 */
#include "startup/ui/frmMeld.h"

#include "core/ui/WindowHelpers.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

TEST(frmMeldTest, TheNoticeIsShownWhileTheUpgradeRunsAndGoesWithIt)
{
    {
        startup::ui::UpgradeNoticeWindow notice(nullptr);
        startup::ui::frmMeld* window = notice.window();
        ASSERT_TRUE(window->isVisible());
        EXPECT_TRUE(core::ui::IsFormLoaded(QStringLiteral("frmMeld")));
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Hinweis"));
        EXPECT_EQ(window->Label1()->text(), QStringLiteral("Initialisierung, bitte warten..."));
        EXPECT_EQ(window->Label1()->alignment(), Qt::AlignCenter);
        EXPECT_EQ(window->Label1()->palette().color(QPalette::WindowText), QColor(Qt::blue));
        // No entry in the task bar, no close, minimise or maximise button.
        const Qt::WindowFlags flags = window->windowFlags();
        // Window types share bits, so the whole type field is compared: testFlag(Qt::Tool) would
        // hold for a Qt::SplashScreen too.
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
        EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        // 4785 / 525 is about 9, so a factor of 4 leaves wide room for rounding to pixels.
        EXPECT_GT(window->width(), 4 * window->height());  // 4785 x 525 twips
    }
    QApplication::processEvents();
    EXPECT_FALSE(core::ui::IsFormLoaded(QStringLiteral("frmMeld")));
}

}  // namespace

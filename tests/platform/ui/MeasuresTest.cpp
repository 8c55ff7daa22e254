/*
 * Checks the conversion of lengths between twips, scale modes and pixels, and of colours between
 * Windows' integer form and QColor.
 */
#include "platform/ui/Measures.h"

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

TEST(MeasuresTest, ConvertsTwipsAndScaleModesAtTheLogicalDpi)
{
    EXPECT_EQ(twipsToPixels(1440, 96), 96);
    // An inch has 1440 twips: 9135 * 96 / 1440 = 609, without remainder.
    EXPECT_EQ(twipsToPixels(9135, 96), 609);
    EXPECT_EQ(pixelsToTwips(96, 96), 1440);
    EXPECT_EQ(toPixels(200, ScaleMode::Pixel, 96), 200);
    EXPECT_EQ(toPixels(3000, ScaleMode::Twip, 96), 200);
    EXPECT_EQ(toPixels(1, ScaleMode::Inch, 120), 120);
}

TEST(MeasuresTest, WindowsColoursHoldRedInTheLowByte)
{
    // From the low byte up: red FF, green FF, blue C0.
    const QColor lightYellow = colorFromWindows(0x00C0FFFF);
    EXPECT_EQ(lightYellow, QColor(0xFF, 0xFF, 0xC0));
    EXPECT_EQ(colorFromWindows(0x000000FF), QColor(Qt::red));
    EXPECT_EQ(windowsFromColor(QColor(Qt::blue)), 0x00FF0000u);
}

}  // namespace

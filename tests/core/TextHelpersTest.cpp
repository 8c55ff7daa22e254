#include "core/TextHelpers.h"
#include "support/QtPrinters.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace core;

namespace {

TEST(TextHelpersTest, PadLeftFillsButNeverCuts)
{
    struct Case { QVariant value; QString pad; int width; QString expected; };
    const Case cases[] = {
        {5, QStringLiteral("0"), 2, QStringLiteral("05")},
        {QStringLiteral("123456"), QStringLiteral("0"), 4, QStringLiteral("123456")},
        {QVariant(), QStringLiteral("0"), 3, QStringLiteral("000")},          // Null
        {QStringLiteral("5"), QStringLiteral("ab"), 3, QStringLiteral("abab5")},  // pad repeated whole
        {QStringLiteral(""), QStringLiteral(" "), 2, QStringLiteral("  ")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PadLeft(c.value, c.pad, c.width), c.expected) << c.value.toString().toStdString();
}

TEST(TextHelpersTest, PadRightFillsButNeverCuts)
{
    EXPECT_EQ(PadRight(QStringLiteral("5a"), QStringLiteral(" "), 5), QStringLiteral("5a   "));
    EXPECT_EQ(PadRight(QStringLiteral("abcdef"), QStringLiteral(" "), 3), QStringLiteral("abcdef"));
}

TEST(TextHelpersTest, FormatDecimalFieldCompletesTwoDecimalsAndPads)
{
    struct Case { const char* text; int width; const char* expected; };
    const Case cases[] = {
        {"2.5", 7, "0002.50"},
        {"12", 7, "0012.00"},
        {".25", 7, "0000.25"},
        {"5.25", 7, "0005.25"},
        {"3", 7, "0003.00"},
        {".5", 7, "0000.50"},
        {"1.234", 7, "001.234"},      // more decimals are kept
        {"12345.75", 7, "12345.75"},  // longer than width: not cut
        {"2,5", 7, "02,5.00"},        // a comma is no separator
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDecimalField(QString::fromUtf8(c.text), c.width), QString::fromUtf8(c.expected)) << c.text;
}

TEST(TextHelpersTest, CommaToPointReplacesOnlyTheFirstComma)
{
    EXPECT_EQ(CommaToPoint(QStringLiteral("1,5,2")), QStringLiteral("1.5,2"));
    EXPECT_EQ(CommaToPoint(QStringLiteral("7")), QStringLiteral("7"));
    EXPECT_EQ(CommaToPoint(QVariant()), QString());
    EXPECT_EQ(CommaToPoint(2.5), QStringLiteral("2.5"));
}

TEST(TextHelpersTest, RoundHalfUpRoundsTowardsPlusInfinityAtHalf)
{
    struct Case { QVariant value; QVariant digits; double expected; };
    const Case cases[] = {
        {2.5, 0, 3.0},
        {-2.5, 0, -2.0},
        {1.234, 2, 1.23},
        {1.235, 1, 1.2},
        {QStringLiteral("3.75"), 1, 3.8},
        {QVariant(), 0, 0.0},
        {QStringLiteral("x"), 0, 0.0},
        {7, QVariant(), 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RoundHalfUp(c.value, c.digits), c.expected) << c.value.toString().toStdString();
}

// A time value keeps what its target model holds, hundredths: half hours
// stay half hours in either direction and within one model.
TEST(TextHelpersTest, TimeValueInModelKeepsHundredths)
{
    struct Case { double value; int from; int to; double expected; };
    const Case cases[] = {
        {1.5, 45, 45, 1.5},     // a school's half hour, read in its own model
        {2.5, 45, 45, 2.5},
        {20.25, 45, 45, 20.25},
        {3.0, 45, 45, 3.0},
        {1.5, 45, 1, 67.5},     // into minutes
        {2.0, 45, 1, 90.0},
        {67.5, 1, 45, 1.5},     // into hours
        {90.0, 1, 45, 2.0},
        {100.0, 1, 45, 2.22},   // 2.2222... kept to hundredths
        {112.5, 1, 45, 2.5},
        {1.125, 45, 45, 1.13},  // a half hundredth goes up
        {1.124, 45, 45, 1.12},
        {2.0, 45, 0, 90.0},     // a target model of 0 counts as minutes
        {0.0, 45, 1, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TimeValueInModel(c.value, c.from, c.to), c.expected) << c.value << " " << c.from << "->" << c.to;
}

// Every digit count, whole or not, rounds by exactly ten to its power.
TEST(TextHelpersTest, RoundHalfUpScalesByExactlyTenToTheDigits)
{
    for (const double digits : {-2.0, -1.0, 0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 1.5})
        for (const double value : {0.125, 2.5, -7.4999, 12.345678901, 98765.4321, 1.0 / 3.0}) {
            const double scale = std::pow(10.0, digits);
            EXPECT_EQ(RoundHalfUp(value, digits), std::floor(value * scale + 0.5) / scale) << value << " " << digits;
        }
}

}  // namespace

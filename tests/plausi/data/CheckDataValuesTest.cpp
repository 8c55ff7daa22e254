/*
 * Pins down how cell texts and stored values become whole numbers, truth values and fixed-width
 * fields. The strict conversions answer nullopt for text that is no number, while
 * LeadingWholeNumber takes what it can from the start and falls back to 0.
 */
#include "plausi/data/CheckDataValues.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <optional>

using namespace plausi::data;

namespace {

TEST(CheckDataValuesTest, CellTextsAsWholeNumbers)
{
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Blank or partly numeric text
    // gives nullopt, which callers can tell from a real 0.
    const struct {
        const char* text;
        std::optional<int> number;
    } cases[] = {
        {"12", 12},        {" 7 ", 7},     {"0", 0},          {"-3", -3},   {"2,5", 2},
        {"3.5", 4},        {"2.5", 2},     {"", std::nullopt}, {"abc", std::nullopt},
        {"12a", std::nullopt}, {"   ", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WholeNumberOfText(QString::fromUtf8(c.text)), c.number) << c.text;
}

TEST(CheckDataValuesTest, TruthValuesOfCellTexts)
{
    // Only what reads as false or zero is false; anything else, even no
    // truth value at all, counts as true.
    const struct {
        const char* text;
        int truth;
    } cases[] = {
        {"nein", 0}, {"Nein", 0}, {"Falsch", 0}, {"False", 0}, {"0", 0},   {"0.0", 0},
        {"ja", -1},  {"Wahr", -1}, {"True", -1}, {"-1", -1},  {"5", -1},  {"", -1},
        {"x", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TruthOfText(QString::fromUtf8(c.text)), c.truth) << c.text;
}

TEST(CheckDataValuesTest, TruthWordsAsWholeNumbers)
{
    // Truth words give the same -1 and 0 as TruthOfText; other text must be a number.
    EXPECT_EQ(WholeNumberOrTruthOfText(QStringLiteral("Wahr")), -1);
    EXPECT_EQ(WholeNumberOrTruthOfText(QStringLiteral("nein")), 0);
    EXPECT_EQ(WholeNumberOrTruthOfText(QStringLiteral("-1")), -1);
    EXPECT_EQ(WholeNumberOrTruthOfText(QStringLiteral("abc")), std::nullopt);
    // A count cell does not take truth words.
    EXPECT_EQ(WholeNumberOfText(QStringLiteral("ja")), std::nullopt);
}

TEST(CheckDataValuesTest, NumberAtTheStartOfAText)
{
    // Blanks are skipped, so " 1 2" gives 12. A comma ends the number ("3,5" gives 3), but a
    // decimal point belongs to it ("3.5" rounds to 4). An exponent is not applied: "7e2" gives 7.
    const struct {
        const char* text;
        int number;
    } cases[] = {
        {"12 ", 12}, {"3,5", 3}, {"2.5", 2}, {"3.5", 4},  {"", 0},   {"abc", 0}, {" 1 2", 12},
        {"-7", -7},  {"1.5x", 2}, {".", 0},  {"+", 0},    {"0.5", 0}, {"7e2", 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeadingWholeNumber(QString::fromUtf8(c.text)), c.number) << c.text;
}

TEST(CheckDataValuesTest, StoredValuesAsWholeNumbers)
{
    EXPECT_EQ(WholeNumberOf(QVariant(25)), 25);
    EXPECT_EQ(WholeNumberOf(QVariant(2.5)), 2);
    EXPECT_EQ(WholeNumberOf(QVariant(40000)), 40000);  // no 16-bit overflow
    EXPECT_EQ(WholeNumberOf(QVariant()), std::nullopt);
    EXPECT_EQ(WholeNumberOf(QVariant(QStringLiteral("x"))), std::nullopt);
}

TEST(CheckDataValuesTest, FixedWidthFields)
{
    // Short text is padded on the right, long text is cut at the width, and a null string becomes
    // blanks only.
    EXPECT_EQ(FixedWidth(QStringLiteral("12"), 4), QStringLiteral("12  "));
    EXPECT_EQ(FixedWidth(QStringLiteral("12345"), 4), QStringLiteral("1234"));
    EXPECT_EQ(FixedWidth(QString(), 2), QStringLiteral("  "));
    EXPECT_EQ(Blanks(3), QStringLiteral("   "));
}

}  // namespace

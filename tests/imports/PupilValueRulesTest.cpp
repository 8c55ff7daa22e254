#include "imports/PupilValueRules.h"

#include <gtest/gtest.h>

namespace {

TEST(PupilValueRulesTest, NationalityCodesOfStaatsang)
{
    struct Case {
        const char* staatsang;
        const char* code;
    };
    const Case cases[] = {
        {"", "000"},          // not given: German
        {"   ", "000"},       // blanks only: German
        {"1", "001"},         // filled to three characters
        {"42", "042"},
        {"160", "160"},
        {"133", "170"},       // the old code
        {"33", "033"},        // "133" is the whole code, not a part of it
        {"1330", "1330"},     // a longer value stays as read
        {"'160'", "160"},     // quotes around three digits
        {"\"160\"", "160"},
        {"'160", "160"},      // one quote on one side only
        {"160'", "160"},
        {"''160''", "'160'"}, // only one quote is removed on each side
        {"'1'", "1"},         // three characters already: no filling, then the quotes go
        {"'133'", "170"},     // the quotes go before the old code is replaced
        {"'", "00"},          // filled to "00'", the trailing quote goes
        {"A", "00A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.staatsang);
        EXPECT_EQ(imports::PupilNationalityCode(QString::fromUtf8(c.staatsang)), QString::fromUtf8(c.code));
    }
}

TEST(PupilValueRulesTest, OnlyTheGermanCodeIsNotForeign)
{
    EXPECT_FALSE(imports::IsForeignNationality(QStringLiteral("000")));
    EXPECT_TRUE(imports::IsForeignNationality(QStringLiteral("001")));
    EXPECT_TRUE(imports::IsForeignNationality(QStringLiteral("170")));
    EXPECT_FALSE(imports::IsForeignNationality(imports::PupilNationalityCode(QStringLiteral(" "))));
}

}  // namespace

#include "platform/base/Text.h"

#include <gtest/gtest.h>

namespace text = platform::text;

namespace {

TEST(TextTest, EveryByteSurvivesARoundTripThroughCodePage1252)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    EXPECT_EQ(text::toCp1252(text::fromCp1252(all)), all);
    EXPECT_EQ(text::fromCp1252("\x80\x84\xE4\xDF"), QStringLiteral("€„äß"));
    // Characters outside the code page become "?".
    EXPECT_EQ(text::toCp1252(QStringLiteral("a\u0416b")), QByteArray("a?b"));
}

TEST(TextTest, SplitsLinesAtEveryKindOfLineBreak)
{
    struct Case { QByteArray input; QList<QByteArray> lines; };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"\n", {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::splitLines(c.input), c.lines) << c.input.toStdString();
}

}  // namespace

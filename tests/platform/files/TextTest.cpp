#include "platform/base/Text.h"
#include "platform/base/TextLines.h"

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
    // A view into a larger buffer decodes its own bytes only, code 0 kept.
    const QByteArray buffer("xx\x80" "a\0\xE4" "yy", 8);
    EXPECT_EQ(text::decodeCp1252(QByteArrayView(buffer).sliced(2, 4)), QString::fromUtf16(u"€a\0ä", 4));
    EXPECT_EQ(text::decodeCp1252(QByteArrayView(buffer).sliced(2, 4)), text::fromCp1252(buffer.mid(2, 4)));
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
        {"a\r", {"a"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\n\r", {"", ""}},
        {QByteArray("a\0b\r\n\0", 6), {QByteArray("a\0b", 3), QByteArray("\0", 1)}},
    };
    // The lines as copies and as views into the bytes are cut alike.
    for (const Case& c : cases) {
        EXPECT_EQ(text::splitLines(c.input), c.lines) << c.input.toStdString();
        const QList<QByteArrayView> views = text::lineViews(c.input);
        ASSERT_EQ(views.size(), c.lines.size()) << c.input.toStdString();
        for (qsizetype i = 0; i < views.size(); ++i) {
            EXPECT_EQ(views[i], c.lines[i]) << c.input.toStdString() << " line " << i;
            EXPECT_TRUE(views[i].isEmpty() || (views[i].data() >= c.input.constData()
                                               && views[i].data() < c.input.constData() + c.input.size()))
                << "a view lies inside the bytes";
        }
    }
}

// The record files' numbers: the digits 0 to 9 only, and at least one.
TEST(TextTest, AllDigitsTakesOnlyTheDigitsZeroToNine)
{
    struct Case {
        const char16_t* input;
        bool digits;
    };
    const Case cases[] = {
        {u"0", true},          {u"0123456789", true}, {u"", false},   {u" 12", false},
        {u"12 ", false},       {u"-1", false},        {u"+1", false}, {u"1.5", false},
        {u"1,5", false},       {u"12a", false},       {u"\u0661", false} /* Arabic-Indic one */,
        {u"\uFF11", false} /* full-width one */,
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::AllDigits(QStringView(c.input)), c.digits) << QString::fromUtf16(c.input).toStdString();
}

// Trim as the program's statements know it: blanks at both ends, and only
// blanks.
TEST(TextTest, TrimBlanksTakesOnlyTheBlanksAtTheEnds)
{
    struct Case {
        const char16_t* input;
        const char16_t* trimmed;
    };
    const Case cases[] = {
        {u"  GY8 ", u"GY8"}, {u"\tGY8", u"\tGY8"}, {u"GY8\r\n", u"GY8\r\n"}, {u" a b ", u"a b"},
        {u"   ", u""},       {u"", u""},           {u"\u00A0x", u"\u00A0x"} /* no-break space stays */,
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::TrimBlanks(QString::fromUtf16(c.input)), QString::fromUtf16(c.trimmed))
            << QString::fromUtf16(c.input).toStdString();
}

// IsBlank takes any white space at the ends as empty; HoldsOnlyBlanks, for
// the rules that trim only blanks, keeps a tab or a line break as content.
TEST(TextTest, BlankTextsAndOneOfAList)
{
    struct Case {
        const char16_t* input;
        bool blank;
        bool onlyBlanks;
    };
    const Case cases[] = {
        {u"", true, true}, {u"   ", true, true}, {u" a ", false, false}, {u"\t", true, false}, {u" \r\n", true, false},
        {u" \u00a0 ", true, false},
    };
    for (const Case& c : cases) {
        const QString input = QString::fromUtf16(c.input);
        EXPECT_EQ(text::IsBlank(input), c.blank) << input.toStdString();
        EXPECT_EQ(text::HoldsOnlyBlanks(input), c.onlyBlanks) << input.toStdString();
    }
    EXPECT_TRUE(text::IsBlank(QString()));

    EXPECT_TRUE(text::IsOneOf(QStringLiteral("G "), {u"GY", u"G "}));
    EXPECT_FALSE(text::IsOneOf(QStringLiteral("G"), {u"GY", u"G "}));  // blanks count
    EXPECT_FALSE(text::IsOneOf(QStringLiteral("gy"), {u"GY", u"G "}));  // case counts
    EXPECT_FALSE(text::IsOneOf(QStringLiteral("GY"), {}));
}

}  // namespace

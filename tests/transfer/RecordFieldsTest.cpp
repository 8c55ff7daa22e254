/*
 * Checks how single values become the text of fixed-width record fields and how those fields are
 * joined into a line. Most tests run a table of cases through one function and compare the exact
 * text, blanks and zeros included. The zero fills give a value its least length and keep longer
 * ones whole, StoreField brings a value to the exact width, and RecordBuffer puts fields at their
 * places in the line. The last test builds small layouts of its own.
 */
#include "transfer/RecordFields.h"
#include "transfer/RecordLayout.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace transfer;

namespace {

// One row of a table: a QVariant holds the input, so that Null, numbers and texts can stand in the
// same table, and the name is printed when a comparison fails.
struct TextCase {
    const char* name;
    QVariant value;
    QString expected;
};

TEST(RecordFieldsTest, StoreFieldPadsAndCutsAtTheWidth)
{
    // The width counts characters, not bytes: "Straße" fills six places exactly, though it takes
    // seven bytes in UTF-8. A null text gives blanks, so that the fields after it keep their
    // places.
    const struct {
        QString value;
        int width;
        QString expected;
    } cases[] = {
        {QStringLiteral("5A"), 6, QStringLiteral("5A    ")},
        {QStringLiteral("12345"), 4, QStringLiteral("1234")},
        {QString(), 3, QStringLiteral("   ")},
        {QStringLiteral("Straße"), 6, QStringLiteral("Straße")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StoreField(c.value, c.width), c.expected) << c.value.toStdString();
}

TEST(RecordFieldsTest, ZeroFillsKeepLongerValuesForTheFieldToCut)
{
    EXPECT_EQ(PadFieldWithZeros(QStringLiteral("7"), 4), QStringLiteral("0007"));
    EXPECT_EQ(PadFieldWithZeros(QStringLiteral("12345"), 4), QStringLiteral("12345"));
    EXPECT_EQ(StoreField(PadFieldWithZeros(QStringLiteral("12345"), 4), 4), QStringLiteral("1234"));
    EXPECT_EQ(PadFieldWithZeros(QString(), 3), QStringLiteral("000"));

    // The two fills treat Null differently: PadWithZeros writes zeros to the width,
    // WholeNumberField returns nullopt, so that its caller can tell a missing count from a zero.
    EXPECT_EQ(PadWithZeros(QVariant(), 4), QStringLiteral("0000"));
    EXPECT_EQ(PadWithZeros(12, 4), QStringLiteral("0012"));
    EXPECT_EQ(PadWithZeros(2.0, 3), QStringLiteral("002"));
    EXPECT_EQ(PadWithZeros(QStringLiteral("12345"), 4), QStringLiteral("12345"));

    EXPECT_EQ(WholeNumberField(QVariant(), 4), std::nullopt);
    EXPECT_EQ(WholeNumberField(QStringLiteral(" 7 "), 4), QStringLiteral("0007"));
    EXPECT_EQ(WholeNumberField(15, 4), QStringLiteral("0015"));
}

// Counts and hours as the record lines carry them, zeros in front to the
// width: stored whole numbers and hours of up to two decimals, and what
// else a field may hold (a negative number, more digits than the width, a
// text, a sum that is no exact number of hundredths).
TEST(RecordFieldsTest, CountsAndHoursInTheirFields)
{
    // Zeros go in front of the finished text, sign included: -5 becomes "-5" and then "00-5".
    // Hours first get at least two decimals: 1.5 becomes "1.50" and then "0001.50", while 12.345
    // keeps its third decimal. A text is trimmed for the count but not for the hours, where " 7 "
    // gets ".00" behind it and one zero in front.
    const struct {
        const char* name;
        QVariant value;
        QString count;  // width 4
        QString hours;  // width 7
    } cases[] = {
        {"a whole number", 15, QStringLiteral("0015"), QStringLiteral("0015.00")},
        {"zero", 0, QStringLiteral("0000"), QStringLiteral("0000.00")},
        {"a long whole number", QVariant::fromValue<qlonglong>(7), QStringLiteral("0007"), QStringLiteral("0007.00")},
        {"more digits than the width", 12345, QStringLiteral("12345"), QStringLiteral("12345.00")},
        {"a negative number", -5, QStringLiteral("00-5"), QStringLiteral("00-5.00")},
        {"a whole double", 2.0, QStringLiteral("0002"), QStringLiteral("0002.00")},
        {"a half", 1.5, QStringLiteral("01.5"), QStringLiteral("0001.50")},
        {"hundredths", 0.05, QStringLiteral("0.05"), QStringLiteral("0000.05")},
        {"three decimals", 12.345, QStringLiteral("12.345"), QStringLiteral("012.345")},
        {"no exact hundredths", 0.1 + 0.2, QStringLiteral("00.3"), QStringLiteral("0000.30")},
        {"a negative half", -1.5, QStringLiteral("-1.5"), QStringLiteral("00-1.50")},
        {"negative zero", -0.0, QStringLiteral("0000"), QStringLiteral("0000.00")},
        {"wider than the field", 1234567.25, QStringLiteral("1234567.25"), QStringLiteral("1234567.25")},
        {"a text", QStringLiteral(" 7 "), QStringLiteral("0007"), QStringLiteral("0 7 .00")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WholeNumberField(c.value, 4), c.count);
        EXPECT_EQ(HourField(c.value, 7), c.hours);
    }
    EXPECT_EQ(HourField(QVariant(), 7), std::nullopt);
}

TEST(RecordFieldsTest, ClassKeysGetTheirBlankBeforeTheRunningNumber)
{
    // The blanks bring the two digits to places five and six: "5A01" takes two of them, "10A01"
    // one. A key of another shape comes back as it is, even when it is shorter than six, and Null
    // gives six blanks.
    const TextCase cases[] = {
        {"four characters", QStringLiteral("5A01"), QStringLiteral("5A  01")},
        {"five characters", QStringLiteral("10A01"), QStringLiteral("10A 01")},
        {"too short", QStringLiteral("5A"), QStringLiteral("5A")},
        {"no digits at the end", QStringLiteral("5ABC"), QStringLiteral("5ABC")},
        {"six characters", QStringLiteral("10AB01"), QStringLiteral("10AB01")},
        {"Null", QVariant(), QStringLiteral("      ")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatClassKeyField(c.value), c.expected) << c.name;
    EXPECT_EQ(StoreField(FormatClassKeyField(QStringLiteral("5A")), 6), QStringLiteral("5A    "));
}

TEST(RecordFieldsTest, GradesAndDecimalCommas)
{
    const struct {
        QString text;
        QString expected;
    } grades[] = {
        {QStringLiteral("2"), QStringLiteral("2.0")},   {QStringLiteral(".7"), QStringLiteral("0.7")},
        {QStringLiteral("2.3"), QStringLiteral("2.3")}, {QString(), QString()},
        {QStringLiteral("12"), QStringLiteral("12")},
    };
    for (const auto& c : grades)
        EXPECT_EQ(FormatGradeText(c.text), c.expected) << c.text.toStdString();

    const TextCase commas[] = {
        {"comma", QStringLiteral("2,5"), QStringLiteral("2.5")},
        {"no comma", QStringLiteral("3"), QStringLiteral("3.0")},
        {"two commas", QStringLiteral("1,2,3"), QStringLiteral("1.2.3")},
        {"a number", 4, QStringLiteral("4.0")},
    };
    for (const auto& c : commas)
        EXPECT_EQ(DecimalCommaToPoint(c.value), c.expected) << c.name;
}

// Numbers are written the same on every machine: a point, no group
// separators, at most 15 significant digits, never an exponent.
TEST(RecordFieldsTest, NumbersIgnoreTheLocale)
{
    const QLocale before;
    // With German as the default, a conversion that follows the locale would write 2,5. The
    // default belongs to the whole process, so it is set back at the end; the checks in between
    // are EXPECTs, which do not leave the test early.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const TextCase cases[] = {
        {"sum of fractions", 0.1 + 0.2, QStringLiteral("0.3")},
        {"decimal", 2.5, QStringLiteral("2.5")},
        {"whole double", 25.0, QStringLiteral("25")},
        {"large", 1234567.25, QStringLiteral("1234567.25")},
        {"beyond 15 digits", 1e20, QStringLiteral("100000000000000000000")},
        {"small", 0.00001, QStringLiteral("0.00001")},
        {"negative", -3.75, QStringLiteral("-3.75")},
        {"integer", 42, QStringLiteral("42")},
        {"text", QStringLiteral("2,5"), QStringLiteral("2,5")},
        {"Null", QVariant(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldText(c.value), c.expected) << c.name;
    EXPECT_EQ(PadWithZeros(1.5, 5), QStringLiteral("001.5"));
    QLocale::setDefault(before);
}

TEST(RecordLayoutTest, BufferResetsAllButTypeAndSchoolAndBuildsTheLine)
{
    // Positions count from 1, and the widths 2, 6, 4, 2 and 3 add up to the line length of 17, so
    // gaps() has nothing to report.
    const RecordLayout layout(QStringLiteral("99"), 17, {
        {1, 2, u"", FieldRule::Constant, u"99"},
        {3, 6, u"", FieldRule::SchoolNumber},
        {9, 4, u"A", FieldRule::WholeNumber, u"0000"},
        {13, 2, u"B", FieldRule::Text, u"01"},
        {15, 3, u"C", FieldRule::Text},
    });
    EXPECT_EQ(layout.gaps(), QString());
    RecordBuffer buffer(layout);
    buffer.ClearAll();
    buffer.Set(3, QStringLiteral("123456"));
    buffer.Set(9, QStringLiteral("12345"));
    buffer.Set(15, QStringLiteral("x"));
    EXPECT_EQ(buffer.BuildLine(), QStringLiteral("991234561234" "01" "x  "));
    // Clear keeps the school number and puts the other fields back to their reset text: "0000",
    // "01" and, where none is given, blanks.
    buffer.Clear();
    EXPECT_EQ(buffer.BuildLine(), QStringLiteral("99123456000001   "));

    // A line once built stays as it was while the buffer is filled for the
    // next row; a field is read back as it stands in the line.
    buffer.Set(9, QStringLiteral("77"));
    const QString built = buffer.BuildLine();
    buffer.Set(9, QStringLiteral("5555"));
    buffer.Set(15, QStringLiteral("abcd"));
    // Set fills with blanks at the right even in a WholeNumber field: 77 stands as "77  ". Zeros
    // in front have to be in the value before it is set.
    EXPECT_EQ(built, QStringLiteral("9912345677  01   "));
    EXPECT_EQ(buffer.BuildLine(), QStringLiteral("991234565555" "01" "abc"));
    EXPECT_EQ(buffer.Get(9), QStringLiteral("5555"));
    EXPECT_EQ(buffer.Get(15), QStringLiteral("abc"));
    buffer.Clear();
    EXPECT_EQ(buffer.Get(13), QStringLiteral("01"));
    EXPECT_EQ(buffer.BuildLine(), QStringLiteral("99123456000001   "));

    // The first layout leaves place 3 uncovered between its two fields, the second ends at place 8
    // of 10; both have to be reported.
    const RecordLayout gap(QStringLiteral("98"), 10, {{1, 2, u"", FieldRule::Constant, u"98"}, {4, 7}});
    EXPECT_NE(gap.gaps(), QString());
    const RecordLayout shortLine(QStringLiteral("97"), 10, {{1, 2, u"", FieldRule::Constant, u"97"}, {3, 6}});
    EXPECT_NE(shortLine.gaps(), QString());
}

}  // namespace

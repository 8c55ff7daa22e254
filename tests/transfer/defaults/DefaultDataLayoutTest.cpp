/*
 * Checks how a fixed-width line of default data is cut into named columns, and the small rules
 * around it for years, file names, hidden addresses and comparing stored values. The helpers build
 * lines of the right type and length with texts at given positions; ParseDefaultLine turns such a
 * line into a record, using a context with the school year and the kind of school. A parameterised
 * table covers the rule of single fields, and the separate tests cover short lines, the order of
 * the layouts and the date checks. Nothing here opens a database or reads a file.
 */
#include "../ReaderTestSupport.h"

#include "transfer/defaults/DefaultDataLayout.h"

#include <gtest/gtest.h>

using namespace transfer::defaults;
using namespace Qt::StringLiterals;
using testing_support::RecordLine;
using testing_support::kSchool;

namespace {

// The two contexts share the school year and differ in the flag alone, so a different result for
// the same line comes from the kind of school.
const DefaultParseContext kGeneral{QStringLiteral("2023 2024"), false};
const DefaultParseContext kVocational{QStringLiteral("2023 2024"), true};

// Makes a column that was left unset distinguishable from one holding an empty text, which would
// otherwise both print as nothing.
QString Text(const QVariant& v) { return v.isValid() ? v.toString() : QStringLiteral("<unset>"); }

struct FieldCase {
    const char* name;
    QString line;
    DefaultParseContext context;
    QString column;
    QString expected;  // the value as text; "<unset>" for a column left unset
};

class DefaultLineRules : public ::testing::TestWithParam<FieldCase> {};

// The school number is checked in every case as well, since it has to be read the same way
// whatever field the line is about.
TEST_P(DefaultLineRules, CutsTheFieldByItsRule)
{
    const FieldCase& c = GetParam();
    const DefaultRecord record = ParseDefaultLine(c.line, c.context);
    EXPECT_EQ(record.schoolNumber, kSchool);
    EXPECT_EQ(Text(record.value(c.column)), c.expected) << c.name;
}

// The three helpers fix the line lengths at 130, 184 and 115. Positions count from 1, and places
// not named stay blank, so an empty list gives a line of full length with blank fields.
QString L02(std::initializer_list<std::pair<int, QString>> fields) { return RecordLine(QStringLiteral("02"), kSchool, 130, fields); }
QString L51(std::initializer_list<std::pair<int, QString>> fields) { return RecordLine(QStringLiteral("51"), kSchool, 184, fields); }
QString L61(std::initializer_list<std::pair<int, QString>> fields) { return RecordLine(QStringLiteral("61"), kSchool, 115, fields); }

// Some rules can surprise. A count is read up to the first character that is no digit, so 3a4
// gives 3. The subject class group is the first two characters of the subject class, 12 from
// 12345. A blank preset mark means true and only the 0 tested here means false. The last name
// loses blanks on the right but keeps a leading one. Asterisks leave a column unset, unlike
// blanks, which give an empty text or 0.
const FieldCase kFieldCases[] = {
    {"key letter upper-cased", L02({{9, u"a"_s}}), kGeneral, u"B02MERKMAL"_s, u"A"_s},
    {"street trimmed", L02({{18, u" Königsallee 1 "_s}}), kGeneral, u"B02STR"_s, u"Königsallee 1"_s},
    {"place trimmed", L02({{73, u"Düsseldorf"_s}}), kGeneral, u"B02ORT"_s, u"Düsseldorf"_s},
    {"one-character state gets a leading 0", L02({{109, u"5 "_s}}), kGeneral, u"B02STA"_s, u"05"_s},
    {"two-character state as it is", L02({{109, u"12"_s}}), kGeneral, u"B02STA"_s, u"12"_s},
    {"empty state stays empty", L02({}), kGeneral, u"B02STA"_s, u""_s},
    {"preset flag is a number", L02({{126, u"1"_s}}), kGeneral, u"B02VOR"_s, u"1"_s},
    {"blank preset flag is 0", L02({}), kGeneral, u"B02VOR"_s, u"0"_s},
    {"preset year", L02({{127, u"2022"_s}}), kGeneral, u"B02VORDAT"_s, u"2022"_s},
    {"data year of kind 6", L02({{111, u"6"_s}}), kGeneral, u"B02DAT"_s, u"2017"_s},
    {"data year of kind 1", L02({{111, u"1"_s}}), kGeneral, u"B02DAT"_s, u"2023"_s},
    {"grade of a general school from 9-10", L51({{9, u"10"_s}, {20, u"02"_s}}), kGeneral, u"V51JG"_s, u"10"_s},
    {"grade of a vocational college from 20-21", L51({{9, u"10"_s}, {20, u"02"_s}}), kVocational, u"V51JG"_s, u"02"_s},
    {"track trimmed", L51({{12, u"A1"_s}}), kGeneral, u"V51SGL"_s, u"A1"_s},
    {"subject class trimmed", L51({{15, u"1234"_s}}), kGeneral, u"V51FKNEU"_s, u"1234"_s},
    {"subject class group from the subject class", L51({{15, u"12345"_s}}), kGeneral, u"V51FK"_s, u"12"_s},
    {"support focus", L51({{22, u"LE"_s}}), kGeneral, u"V51FSP"_s, u"LE"_s},
    {"second support focus", L51({{24, u"SQ"_s}}), kGeneral, u"V51FSP2"_s, u"SQ"_s},
    {"SBH 1 is true", L51({{26, u"1"_s}}), kGeneral, u"V51SBH"_s, u"true"_s},
    {"SBH X is false", L51({{26, u"X"_s}}), kGeneral, u"V51SBH"_s, u"false"_s},
    {"count read as Val", L51({{43, u"0012"_s}}), kGeneral, u"V5193"_s, u"12"_s},
    {"count with letters read as Val", L51({{47, u"3a4 "_s}}), kGeneral, u"V5193W"_s, u"3"_s},
    {"blank count is 0", L51({}), kGeneral, u"V5194"_s, u"0"_s},
    {"confirmation", L51({{179, u"1"_s}}), kGeneral, u"V51BEST"_s, u"1"_s},
    {"year", L51({{180, u"2022"_s}}), kGeneral, u"V51JAHR"_s, u"2022"_s},
    {"preset mark 0 is false", L51({{184, u"0"_s}}), kGeneral, u"V51VORGABE"_s, u"false"_s},
    {"preset mark blank is true", L51({}), kGeneral, u"V51VORGABE"_s, u"true"_s},
    {"teacher code upper-cased", L61({{9, u"ab "_s}}), kGeneral, u"L61LEHK"_s, u"AB"_s},
    {"last name right-trimmed", L61({{13, u" Meier"_s}}), kGeneral, u"L61LNAM"_s, u" Meier"_s},
    {"first name right-trimmed", L61({{38, u"Anna"_s}}), kGeneral, u"L61VNAM"_s, u"Anna"_s},
    {"four-digit birth year", L61({{72, u"1970"_s}}), kGeneral, u"L61JJ"_s, u"1970"_s},
    {"nationality ***  leaves it unset", L61({{77, u"***"_s}}), kGeneral, u"L61NAT"_s, u"<unset>"_s},
    {"nationality", L61({{77, u"000"_s}}), kGeneral, u"L61NAT"_s, u"000"_s},
    {"status * leaves it unset", L61({{83, u"*"_s}}), kGeneral, u"L61AND"_s, u"<unset>"_s},
    {"hours", L61({{84, u"0025.50"_s}}), kGeneral, u"L61PS"_s, u"25.5"_s},
    {"identification number as it stands", L61({{105, u"12345678901"_s}}), kGeneral, u"L61LIDNR"_s, u"12345678901"_s},
    {"detail code", RecordLine(u"62"_s, kSchool, 14, {{9, u"ab"_s}, {13, u"DE"_s}}), kGeneral, u"L62LA"_s, u"DE"_s},
    {"subject qualifier * unset", RecordLine(u"63"_s, kSchool, 15, {{9, u"AB"_s}, {13, u"D "_s}, {15, u"*"_s}}), kGeneral,
     u"L63FRQ"_s, u"<unset>"_s},
    {"reduction hours", RecordLine(u"65"_s, kSchool, 22, {{9, u"AB"_s}, {13, u"0002.25"_s}, {20, u"A1 "_s}}), kGeneral,
     u"L65ES"_s, u"2.25"_s},
    {"extra hours reason", RecordLine(u"67"_s, kSchool, 22, {{9, u"AB"_s}, {13, u"0001.00"_s}, {20, u"B2"_s}}), kGeneral,
     u"L67WG"_s, u"B2"_s},
};

// The generated tests are numbered, which is why the check prints the name of the case.
INSTANTIATE_TEST_SUITE_P(Fields, DefaultLineRules, ::testing::ValuesIn(kFieldCases));

// The record keeps two views of a field: the value after its rule and the text as cut. Meier is
// followed by 20 blanks because the field is 25 wide, from 13 up to the first name at 38.
TEST(DefaultLine, RawTextsKeepTheirBlanksForTheIdentityCopy)
{
    const DefaultRecord record = ParseDefaultLine(L61({{13, u"Meier"_s}, {77, u"***"_s}}), kGeneral);
    EXPECT_EQ(record.rawText(u"L61LNAM"_s), u"Meier" + QString(20, u' '));
    EXPECT_EQ(record.rawText(u"L61NAT"_s), u"***"_s);
    // The asterisks count as no value, though the raw text just above still has them.
    EXPECT_FALSE(record.has(u"L61NAT"_s));
}

TEST(DefaultLine, ShortAndMalformedLinesGiveEmptyFieldsNeverACrash)
{
    // A line ending in the street: every later field empty, counts 0.
    const DefaultRecord address = ParseDefaultLine(u"02100002AR1234567Kurz"_s, kGeneral);
    // The eight characters of type and school number and nine more come first, so Kurz starts at
    // 18, where the street begins, and fills 4 places of it.
    EXPECT_EQ(address.text(u"B02STR"_s), u"Kurz"_s);
    EXPECT_EQ(address.text(u"B02ORT"_s), QString());
    EXPECT_EQ(address.number(u"B02VOR"_s), 0);
    const DefaultRecord track = ParseDefaultLine(u"51100"_s, kVocational);
    // The line ends after three characters of the school number, and those three are kept as they
    // are, neither padded nor rejected.
    EXPECT_EQ(track.schoolNumber, u"100"_s);
    EXPECT_EQ(track.text(u"V51JG"_s), QString());
    EXPECT_EQ(track.number(u"V5193"_s), 0);
    EXPECT_TRUE(ParseDefaultLine(QString(), kGeneral).values.isEmpty());
    // Another record type: only its type and school number.
    const DefaultRecord other = ParseDefaultLine(RecordLine(u"81"_s, kSchool, 40), kGeneral);
    EXPECT_EQ(other.recordType, u"81"_s);
    EXPECT_TRUE(other.values.isEmpty());
    // Characters of code 0 and 0xFF, apostrophes: texts as they stand.
    const DefaultRecord odd = ParseDefaultLine(L02({{18, (u"O'Neil\u00ff"_s) + QChar(0)}}), kGeneral);
    // Neither the apostrophe nor the two odd characters are escaped, trimmed or taken for the end
    // of the text.
    EXPECT_EQ(odd.text(u"B02STR"_s), (u"O'Neil\u00ff"_s) + QChar(0));
}

// Guards the layout tables against slips in position or width: a field that overlaps its neighbour
// or runs past the line would be read wrongly without any error.
TEST(DefaultLayouts, FieldsFollowOneAnotherInsideTheLine)
{
    for (const DefaultRecordLayout* layout : DefaultLayouts()) {
        // Record type and school number take up places 1 to 8, so 9 is the first place a field can
        // have.
        int end = 8;
        for (const DefaultField& f : layout->fields) {
            EXPECT_GE(f.position, 9) << layout->recordType.toStdString();
            EXPECT_LE(f.position + f.width - 1, layout->lineLength) << layout->recordType.toStdString();
            // The vocational grade is the only field read out of order.
            if (f.rule == DefaultRule::VocationalGrade)
                continue;
            // Gaps between fields are allowed, overlaps are not. A field at 13 with width 25 ends
            // at 37, and the next may start at 38 at the earliest.
            EXPECT_GE(f.position, end + 1) << layout->recordType.toStdString() << " " << f.position;
            end = f.position + f.width - 1;
        }
    }
    // A type without a layout gives a null pointer, which a caller has to check before using it.
    EXPECT_EQ(DefaultLayout(u"68"_s), nullptr);
}

// For the school year 2023 2024 the lines have to carry 2022, the year before its first half. In
// an address line that is the end, in a leaver line one more character follows.
TEST(DefaultYearTests, AddressesByTheLastFourAndLeaversByTheFourBeforeTheLast)
{
    const QString year = u"2023 2024"_s;
    EXPECT_TRUE(AddressDefaultsYearOk(L02({{127, u"2022"_s}}), year));
    EXPECT_FALSE(AddressDefaultsYearOk(L02({{127, u"2021"_s}}), year));
    EXPECT_FALSE(AddressDefaultsYearOk(u"02"_s, year));
    EXPECT_TRUE(LeaverDefaultsYearOk(L51({{180, u"2022"_s}, {184, u"1"_s}}), year));
    EXPECT_FALSE(LeaverDefaultsYearOk(L51({{180, u"2021"_s}, {184, u"1"_s}}), year));
    // The four characters before the last, whatever the line's length.
    EXPECT_TRUE(LeaverDefaultsYearOk(u"51100002xx20221"_s, year));
    // Four characters are one too few: without the last one only three are left for the year.
    EXPECT_FALSE(LeaverDefaultsYearOk(u"2022"_s, year));
}

// A two-character setting wins and is upper-cased. An empty one gives way to the school year, and
// 2023 also comes out as 23. The file name then takes the year part after the dot and adds a 0.
TEST(DefaultFileName, YearPartFromTheSettingOrTheSchoolYear)
{
    EXPECT_EQ(DefaultDataYearPart(u"23"_s, u"2023 2024"_s), u"23"_s);
    EXPECT_EQ(DefaultDataYearPart(u"2x"_s, u"2023 2024"_s), u"2X"_s);
    EXPECT_EQ(DefaultDataYearPart(QString(), u"2023 2024"_s), u"23"_s);
    EXPECT_EQ(DefaultDataYearPart(u"2023"_s, u"2023 2024"_s), u"23"_s);
    EXPECT_EQ(DefaultDataFileName(u"100002"_s, u"23"_s), u"LV100002.230"_s);
}

// The first line is hidden, and each of the others changes one argument of it: the preset flag to
// 0 or null, the data year to one after the preset year, or the kind to 1. Each change alone is
// enough to show the address.
TEST(DefaultAddressRule, HiddenOnlyForPredefinedOldAddressesOfKindsFiveToSeven)
{
    EXPECT_TRUE(IsHiddenDefaultAddress(1, u"2017"_s, u"2022"_s, u"6"_s));
    EXPECT_FALSE(IsHiddenDefaultAddress(0, u"2017"_s, u"2022"_s, u"6"_s));
    EXPECT_FALSE(IsHiddenDefaultAddress(QVariant(), u"2017"_s, u"2022"_s, u"6"_s));
    EXPECT_FALSE(IsHiddenDefaultAddress(1, u"2023"_s, u"2022"_s, u"6"_s));
    EXPECT_FALSE(IsHiddenDefaultAddress(1, u"2017"_s, u"2022"_s, u"1"_s));
}

// Null from the database equals an empty text and the number 0. Texts also match across upper and
// lower case and a trailing blank, as ab with a blank does AB, so such differences do not count as
// changes.
TEST(StoredValues, TextsAndNumbersComparedAsTheRestorationsMatch)
{
    EXPECT_TRUE(SameStoredText(QVariant(), u""_s));
    EXPECT_TRUE(SameStoredText(u"ab "_s, u"AB"_s));
    EXPECT_FALSE(SameStoredText(u"A"_s, u"B"_s));
    EXPECT_TRUE(SameStoredNumber(QVariant(), 0));
    EXPECT_FALSE(SameStoredNumber(QVariant(), 1));
}

}  // namespace

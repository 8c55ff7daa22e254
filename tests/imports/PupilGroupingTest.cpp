/*
 * Tests the grouping of imported pupils into classes on values in memory, without a database. Raw
 * class names are normalised and cut into a grade part and a parallel part, which together form
 * the class key. GroupPupils walks the rows in the order given, opens a new ClassAccumulator when
 * a key column changes and numbers the parts per class key. Two further tests cover the rules that
 * decide from counts whether promotion codes are numeric and whether there is a single address
 * marker.
 */
#include "imports/ClassBuilder.h"
#include "imports/PupilGrouping.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using imports::ClassAccumulator;
using imports::GroupingSettings;
using imports::PupilRecord;

namespace {

// The grade is fixed at 05 whatever the class name says, so two such rows differ only in their
// class. Pupils of "7B" carry 05 as well, and their key 07B comes from the name alone.
PupilRecord pupilInClass(const char* klasse)
{
    PupilRecord p;
    p.klasse = QString::fromUtf8(klasse);
    p.aktJahrgang = QStringLiteral("05");
    return p;
}

// Gives key and part number, as in "07B/10", so that one list comparison checks order, keys and
// numbering together.
QStringList keysOf(const QList<ClassAccumulator>& classes)
{
    QStringList out;
    for (const ClassAccumulator& c : classes)
        out << c.classKey() + u'/' + c.partNumber;
    return out;
}

TEST(ClassNameTest, NormalisesRawNamesAsTheSchoolsWriteThem)
{
    struct Case {
        const char* raw;
        bool adultEducation;
        const char* name;
    };
    // Padding depends on the raw name. "5a" becomes "05A", but "5 A" and " 5A" only lose the space
    // and stay "5A". With two letters the zero is added for 3 and 9 but not for 1 and 2, and "5Ä"
    // and "3A1" get none either. Adult education keeps a single letter: "5AB" is padded to "05AB"
    // and cut to "05A".
    const Case cases[] = {
        {"5a", false, "05A"},     {"5A", false, "05A"},    {"05A", false, "05A"},   {"5 A", false, "5A"},
        {" 5A", false, "5A"},     {"1AB", false, "1AB"},   {"2ab", false, "2AB"},   {"3AB", false, "03AB"},
        {"9xy", false, "09XY"},   {"10AB", false, "10AB"}, {"10AB", true, "10A"},   {"5AB", true, "05A"},
        {"05ABC", false, "05ABC"}, {"5Ä", false, "5Ä"},     {"", false, ""},         {"EF", false, "EF"},
        {"5 AB", false, "5AB"},   {"JU", false, "JU"},     {"3A1", false, "3A1"},   {"10 a b", false, "10AB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(imports::ClassNameOf(QString::fromUtf8(c.raw), c.adultEducation), QString::fromUtf8(c.name))
            << c.raw << (c.adultEducation ? " (WB)" : "");
}

TEST(ClassNameTest, GradePartParallelPartAndClassKey)
{
    struct Case {
        const char* name;
        const char* grade;
        const char* parallel;
        const char* key;
    };
    // The grade part is the first two characters, and the parallel part is at most the last two of
    // what follows. "05ABC" leaves "ABC" and so "BC", which gives the key "05BC". "05XBC" ends on
    // the same key, so different names can share one. Names of two characters or fewer have an
    // empty parallel part.
    const Case cases[] = {
        {"05A", "05", "A", "05A"},       {"10AB", "10", "AB", "10AB"}, {"05ABC", "05", "BC", "05BC"},
        {"05XBC", "05", "BC", "05BC"},   {"EF", "EF", "", "EF"},       {"1", "1", "", "1"},
        {"1EA", "1E", "A", "1EA"},       {"", "", "", ""},             {"Q1ABCDEF", "Q1", "EF", "Q1EF"},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(imports::GradePartOf(name), QString::fromUtf8(c.grade)) << c.name;
        EXPECT_EQ(imports::ParallelPartOf(name), QString::fromUtf8(c.parallel)) << c.name;
        EXPECT_EQ(imports::ClassKeyOf(name), QString::fromUtf8(c.key)) << c.name;
    }
}

TEST(ClassNameTest, PartNumbersAndNormalisedCodes)
{
    EXPECT_EQ(imports::PartNumberText(1), u"01");
    EXPECT_EQ(imports::PartNumberText(9), u"09");
    EXPECT_EQ(imports::PartNumberText(10), u"10");
    EXPECT_EQ(imports::PartNumberText(12), u"12");
    EXPECT_EQ(imports::NormalisedGrade(QStringLiteral("5")), u"05");
    EXPECT_EQ(imports::NormalisedGrade(QStringLiteral("EF")), u"EF");
    EXPECT_EQ(imports::NormalisedGrade(QString()), u"");
    struct Case {
        const char* raw;
        const char* text;
    };
    // Any number other than zero and the word "True" count as yes, so "-1" and "2" both become
    // "1". Empty or unreadable text becomes "0".
    for (const Case& c : {Case{"1", "1"}, Case{"-1", "1"}, Case{"0", "0"}, Case{"", "0"}, Case{"True", "1"},
                          Case{"x", "0"}, Case{"2", "1"}})
        EXPECT_EQ(imports::SevereDisabilityText(QString::fromUtf8(c.raw)), QString::fromUtf8(c.text)) << c.raw;
}

// Each key column, set differently for the second of two pupils of one
// class name, makes a part class of its own; the nationality orders the rows
// but keeps them in one class.
TEST(PupilGroupingTest, ADifferingKeyColumnMakesAPartClass)
{
    struct Case {
        const char* column;
        // A plain function pointer is enough here because the lambdas capture nothing.
        void (*set)(PupilRecord&);
        // Expected number of classes for the two pupils: 2 if the column splits them, 1 if it does
        // not.
        int records;
    };
    // The last three cases hold values that differ as text but are equal once normalised: "5" and
    // "05", "h02" and "H02", "0" and empty. Without the normalising each would split the class.
    const Case cases[] = {
        {"Gliederung", [](PupilRecord& p) { p.gliederung = QStringLiteral("H02"); }, 2},
        {"Fachklasse", [](PupilRecord& p) { p.fachklasse = QStringLiteral("10100"); }, 2},
        {"Klassenart", [](PupilRecord& p) { p.klassenart = QStringLiteral("RK"); }, 2},
        {"OrgForm", [](PupilRecord& p) { p.orgForm = QStringLiteral("1"); }, 2},
        {"AktJahrgang", [](PupilRecord& p) { p.aktJahrgang = QStringLiteral("06"); }, 2},
        {"Foerderschwerp", [](PupilRecord& p) { p.foerderschwerp = QStringLiteral("LE"); }, 2},
        {"Foerderschwerp2", [](PupilRecord& p) { p.foerderschwerp2 = QStringLiteral("SQ"); }, 2},
        {"Schwerstbeh", [](PupilRecord& p) { p.schwerstbeh = QStringLiteral("1"); }, 2},
        {"Reformpdg", [](PupilRecord& p) { p.reformpdg = QStringLiteral("M"); }, 2},
        {"Adressmerkmal", [](PupilRecord& p) { p.adressmerkmal = QStringLiteral("B"); }, 2},
        {"Staatsang", [](PupilRecord& p) { p.staatsang = QStringLiteral("160"); }, 1},
        {"LAbk", [](PupilRecord& p) { p.lAbk = QStringLiteral("MUE"); }, 1},
        {"AktJahrgang 5 and 05", [](PupilRecord& p) { p.aktJahrgang = QStringLiteral("5"); }, 1},
        {"Gliederung in lower case", [](PupilRecord& p) { p.gliederung = QStringLiteral("h02"); }, 1},
        {"Schwerstbeh 0 and empty", [](PupilRecord& p) { p.schwerstbeh = QStringLiteral("0"); }, 1},
    };
    for (const Case& c : cases) {
        // The names differ in case on purpose. Both become "05A", so a second class can only come
        // from the column under test.
        PupilRecord first = pupilInClass("5A");
        PupilRecord second = pupilInClass("5a");
        // This case needs a track on the first pupil too. Otherwise empty would be compared with
        // "h02" and the class would rightly split. QByteArray compares the text, not the pointers.
        if (QByteArray(c.column) == "Gliederung in lower case")
            first.gliederung = QStringLiteral("H02");
        c.set(second);
        const auto classes = imports::GroupPupils({first, second}, GroupingSettings{});
        ASSERT_EQ(classes.size(), c.records) << c.column;
        EXPECT_EQ(classes.first().partNumber, u"01") << c.column;
        // With a single class, first and last are the same element, so "01" is expected again.
        EXPECT_EQ(classes.last().partNumber, c.records == 2 ? u"02" : u"01") << c.column;
        EXPECT_EQ(classes.last().classKey(), u"05A") << c.column;
    }
}

// Rows are not sorted or merged afterwards: the second 05A comes after 05B and therefore opens a
// new class. The counter belongs to the class key, so that class gets 02 rather than starting
// again at 01.
TEST(PupilGroupingTest, PartsAreNumberedPerClassKeyAcrossTheWholeRun)
{
    QList<PupilRecord> rows;
    // Ten part classes of 07B, then a class of its own.
    for (int i = 0; i < 10; ++i) {
        // The letters A to J in reformpdg make ten part classes of one key, enough to take the
        // part number to two digits.
        PupilRecord p = pupilInClass("7B");
        p.reformpdg = QString(QChar(u'A' + i));
        rows << p;
    }
    rows << pupilInClass("7C");
    // 05A and 5A normalise alike but have 05B between them; 05ABC and 05XBC
    // share grade part and parallel part.
    rows << pupilInClass("05A") << pupilInClass("05B") << pupilInClass("5A") << pupilInClass("05ABC")
         << pupilInClass("05XBC");
    const auto classes = imports::GroupPupils(rows, GroupingSettings{});
    EXPECT_EQ(keysOf(classes), (QStringList{u"07B/01"_s, u"07B/02"_s, u"07B/03"_s, u"07B/04"_s, u"07B/05"_s,
                                            u"07B/06"_s, u"07B/07"_s, u"07B/08"_s, u"07B/09"_s, u"07B/10"_s,
                                            u"07C/01"_s, u"05A/01"_s, u"05B/01"_s, u"05A/02"_s, u"05BC/01"_s,
                                            u"05BC/02"_s}));
    // Child rows find their class by childKey(), so no two classes of a run may share one. The set
    // is as large as the list only if no key is repeated.
    QSet<QString> childKeys;
    for (const ClassAccumulator& c : classes)
        childKeys.insert(c.childKey());
    EXPECT_EQ(childKeys.size(), classes.size());
}

// The lower-case input shows that text columns are stored in upper case. The teacher code does not
// split the class, and the last one that is not empty wins: " mue ", then "sch", then nothing
// gives "SCH".
TEST(PupilGroupingTest, TheClassTakesTheValuesItsRowsGive)
{
    PupilRecord a = pupilInClass("5a");
    a.gliederung = QStringLiteral("h02");
    a.fachklasse = QStringLiteral("ab1");
    a.klassenart = QStringLiteral("rk");
    a.orgForm = QStringLiteral("1");
    a.foerderschwerp = QStringLiteral("le");
    a.foerderschwerp2 = QStringLiteral("sq");
    a.schwerstbeh = QStringLiteral("1");
    a.reformpdg = QStringLiteral("m");
    a.adressmerkmal = QStringLiteral("b");
    a.lAbk = QStringLiteral(" mue ");
    PupilRecord b = a;
    b.lAbk = QStringLiteral("sch");
    PupilRecord c = a;
    c.lAbk.clear();  // an empty teacher code keeps the last one given
    int tallied = 0;
    // The second setting is what keeps the address marker, here "B". The callback gets each row
    // with the class it was put in, whose name is already set at that point.
    const auto classes = imports::GroupPupils({a, b, c}, GroupingSettings{false, true},
                                              [&](ClassAccumulator& cls, const PupilRecord& p) {
                                                  ++tallied;
                                                  EXPECT_EQ(cls.name, u"05A");
                                                  // Rows a and b add 1 each and c, without a teacher
                                                  // code, adds 10. The total of 12 shows that the
                                                  // callback saw each row once and with its own
                                                  // values.
                                                  cls.pupils += p.lAbk.isEmpty() ? 10 : 1;
                                              });
    ASSERT_EQ(classes.size(), 1);
    const ClassAccumulator& k = classes.first();
    EXPECT_EQ(tallied, 3);
    EXPECT_EQ(k.pupils, 12);
    EXPECT_EQ(k.name, u"05A");
    EXPECT_EQ(k.gradePart, u"05");
    EXPECT_EQ(k.parallelPart, u"A");
    EXPECT_EQ(k.track, u"H02");
    EXPECT_EQ(k.subjectClass, u"AB1");
    EXPECT_EQ(k.courseKind, u"RK");
    EXPECT_EQ(k.organisationForm, u"1");
    EXPECT_EQ(k.grade, u"05");
    EXPECT_EQ(k.supportFocus, u"LE");
    EXPECT_EQ(k.secondSupportFocus, u"SQ");
    EXPECT_EQ(k.severeDisability, 1);
    EXPECT_EQ(k.reformPedagogy, u"M");
    EXPECT_EQ(k.teacherCode, u"SCH");
    EXPECT_EQ(k.addressMarker, u"B");
    EXPECT_EQ(k.childKey(), u"05A01");

    // Without one unambiguous address the marker is not kept, though it
    // still splits the classes.
    PupilRecord other = a;
    // B against C still gives two classes, but with the default settings neither of them stores
    // its marker.
    other.adressmerkmal = QStringLiteral("C");
    const auto unmarked = imports::GroupPupils({a, other}, GroupingSettings{});
    ASSERT_EQ(unmarked.size(), 2);
    EXPECT_EQ(unmarked.first().addressMarker, u"");
    EXPECT_EQ(unmarked.last().addressMarker, u"");
}

TEST(PupilGroupingTest, AdultEducationCollegesKeepNoGradeAndNoSecondFocus)
{
    PupilRecord a = pupilInClass("10AB");
    a.aktJahrgang = QStringLiteral("10");
    a.foerderschwerp2 = QStringLiteral("SQ");
    PupilRecord b = a;
    // The focus differs from the first pupil's, yet one class is expected, and its
    // secondSupportFocus stays empty. In the default settings the same column splits a class.
    b.foerderschwerp2 = QStringLiteral("LE");  // no part class at WB
    b.aktJahrgang = QStringLiteral("10");
    const auto classes = imports::GroupPupils({a, b}, GroupingSettings{true, false});
    ASSERT_EQ(classes.size(), 1);
    EXPECT_EQ(classes.first().name, u"10A");
    EXPECT_EQ(classes.first().classKey(), u"10A");
    EXPECT_EQ(classes.first().grade, u"");
    EXPECT_EQ(classes.first().secondSupportFocus, u"");
}

// The first row must open a class even though its name is empty and so equals a blank starting
// state. The second row joins it. The child key is then the part number alone, "01".
TEST(PupilGroupingTest, EmptyNamesAndNoRows)
{
    EXPECT_TRUE(imports::GroupPupils({}, GroupingSettings{}).isEmpty());
    const auto classes = imports::GroupPupils({pupilInClass(""), pupilInClass("")}, GroupingSettings{});
    ASSERT_EQ(classes.size(), 1);
    EXPECT_EQ(classes.first().name, u"");
    EXPECT_EQ(classes.first().childKey(), u"01");
}

TEST(PromotionCodesTest, TheFlagFollowsTheMixOfCodes)
{
    struct Case {
        const char* mix;
        imports::PromotionCodeCounts counts;
        bool adultEducation;
        bool numeric;
    };
    // The counts are numeric codes, codes with letters and codes of one character. Numeric needs
    // at least one numeric code and none with letters, and outside adult education also one of a
    // single character: {5, 0, 1} passes, {5, 0, 0} does not. A negative count stands for a failed
    // query and gives false.
    const Case cases[] = {
        {"numeric with one of one character", {5, 0, 1}, false, true},
        {"numeric of two characters only", {5, 0, 0}, false, false},
        {"letters only", {0, 3, 0}, false, false},
        {"mixed", {4, 1, 2}, false, false},
        {"no codes", {0, 0, 0}, false, false},
        {"failed count", {-1, 0, 1}, false, false},
        {"failed letter count", {3, -1, 1}, false, false},
        {"WB, numeric of any length", {5, 0, 0}, true, true},
        {"WB, one letter among them", {5, 1, 0}, true, false},
        {"WB, no codes", {0, 0, 0}, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(imports::PromotionCodesAreNumeric(c.counts, c.adultEducation), c.numeric) << c.mix;
}

TEST(SingleAddressMarkerTest, AllThreeCountsMustAgree)
{
    struct Case {
        imports::AddressMarkerCounts counts;
        bool single;
    };
    // The first count must be at least 1, the other two exactly 1. So {2, 1, 1} passes, while {1,
    // 2, 1} and {1, 1, 2} are ambiguous. Zero or a negative count in the first place gives false.
    const Case cases[] = {
        {{1, 1, 1}, true},  {{2, 1, 1}, true},   {{0, 1, 1}, false}, {{1, 2, 1}, false},
        {{1, 0, 1}, false}, {{1, 1, 2}, false},  {{1, 1, 0}, false}, {{-1, 1, 1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(imports::IsSingleAddressMarker(c.counts), c.single)
            << c.counts.previousYearAddresses << "/" << c.counts.mainAddresses << "/" << c.counts.distinctMarkers;
}

}  // namespace

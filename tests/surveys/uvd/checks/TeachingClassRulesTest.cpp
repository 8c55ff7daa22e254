// The rules the teaching checks share to hold a line against the classes:
// the grade rules, text ranges, blanks, and the walk and the sum over the
// run's classes (also with no classes).
#include "ClassCheckHarness.h"

#include "surveys/uvd/checks/TeachingClassRules.h"

#include <gtest/gtest.h>

using namespace surveys::uvd::checks;
using uvd_testing::C;
using uvd_testing::ClassOf;

namespace {

// Each row builds one class from its short form and asks InGrade about one grade under one rule.
// Several rows keep the class and change only the rule: with jg 07, a blank tk and jgt 08, grade
// 07 is out under A but in under ATrimmed.
TEST(TeachingClassRules, GradeRules)
{
    struct Case {
        const char* what;
        C c;
        const char* grade;
        GradeRule rule;
        bool in;
    };
    // Rule A looks at the part mark first: once it holds anything, even a blank, K81JGT decides
    // alone and K81JG no longer counts. Rule B ignores the mark and takes K81JGT unless that holds
    // only blanks. J accepts either field, so jg 07 with jgt 08 is in both grades.
    const Case cases[] = {
        {"A: whole class by K81JG", {.jg = "07"}, "07", GradeRule::A, true},
        {"A: part class by K81JGT", {.jg = "06", .tk = "1", .jgt = "07"}, "07", GradeRule::A, true},
        {"A: part class not by K81JG", {.jg = "07", .tk = "1", .jgt = "08"}, "07", GradeRule::A, false},
        {"A: a blank part mark is filled", {.jg = "07", .tk = " ", .jgt = "08"}, "07", GradeRule::A, false},
        {"A: whole class ignores K81JGT", {.jg = "06", .jgt = "07"}, "07", GradeRule::A, false},
        {"A trimmed: a blank part mark", {.jg = "07", .tk = " ", .jgt = "08"}, "07", GradeRule::ATrimmed, true},
        {"A trimmed: part class", {.jg = "06", .tk = "1", .jgt = "07"}, "07", GradeRule::ATrimmed, true},
        {"B: K81JGT whenever filled", {.jg = "06", .jgt = "07"}, "07", GradeRule::B, true},
        {"B: a cross-grade part class", {.jg = "07", .tk = "1", .jgt = "08"}, "07", GradeRule::B, false},
        {"B: a blank K81JGT takes K81JG", {.jg = "07", .tk = "1", .jgt = "  "}, "07", GradeRule::B, true},
        {"E: entry grade by K81JGT", {.jg = "1E", .tk = "1", .jgt = "E1"}, "E1", GradeRule::E, true},
        {"E: entry grade never by K81JG", {.jg = "E1"}, "E1", GradeRule::E, false},
        {"E: other grades by rule A", {.jg = "06", .tk = "1", .jgt = "07"}, "07", GradeRule::E, true},
        {"J: by K81JG", {.jg = "07", .tk = "1", .jgt = "08"}, "07", GradeRule::J, true},
        {"J: by K81JGT", {.jg = "07", .tk = "1", .jgt = "08"}, "08", GradeRule::J, true},
        {"J: neither", {.jg = "07", .jgt = "08"}, "09", GradeRule::J, false},
        {"case counts", {.jg = "ef"}, "EF", GradeRule::J, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(InGrade(ClassOf(c.c), QString::fromUtf8(c.grade), c.rule), c.in);
    }
}

// The bounds are compared as text and both belong to the range. A longer text sorts after its own
// beginning, so 851 lies between 85 and 86, while 861 is already past 86 and 8 comes before 85.
TEST(TeachingClassRules, RangesAndBlanks)
{
    EXPECT_TRUE(InTextRange(QStringLiteral("85"), "85", "86"));
    EXPECT_TRUE(InTextRange(QStringLiteral("851"), "85", "86"));
    EXPECT_TRUE(InTextRange(QStringLiteral("86"), "85", "86"));
    EXPECT_FALSE(InTextRange(QStringLiteral("861"), "85", "86"));
    EXPECT_FALSE(InTextRange(QStringLiteral("8"), "85", "86"));
    EXPECT_FALSE(InTextRange(QString(), "01", "14"));
    EXPECT_TRUE(InTextRange(QStringLiteral("1"), "01", "14"));  // "1" sorts between "01" and "14"

    EXPECT_TRUE(HoldsOnlyBlanks(QStringLiteral("   ")));
    // An empty text counts as blank too, so this function cannot tell an empty field from one
    // filled with spaces.
    EXPECT_TRUE(HoldsOnlyBlanks(QString()));
    EXPECT_FALSE(HoldsOnlyBlanks(QStringLiteral(" a ")));
}

// The codes of the checks compare exactly: case, blanks and length count,
// and a text that only begins or ends like a code is not it.
TEST(TeachingClassRules, CodesCompareExactly)
{
    struct Case {
        const char16_t* text;
        const char* code;
        bool equal;
    };
    // The last two rows guard the step from Latin-1 bytes to UTF-16. Byte C4 must match U+00C4
    // even where char is signed, and U+0147 must not match byte 47, although its low byte is the
    // same.
    const Case cases[] = {
        {u"GE", "GE", true},   {u"ge", "GE", false},   {u"G ", "G ", true},  {u"G", "G ", false},
        {u"G ", "G", false},   {u"GEX", "GE", false},  {u"", "", true},      {u"", "H", false},
        {u"H", "", false},     {u"\u00c4", "\xc4", true}, {u"\u0147", "\x47", false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString() + " against " + c.code);
        EXPECT_EQ(EqualsLatin1(text, c.code), c.equal);
        EXPECT_EQ(IsAny(text, {"Q1", c.code}), c.equal || text == u"Q1");
        // The null entry stands before the code, so it has to be passed over without ending the
        // search. It is not an empty code either: the empty text against H must stay unmatched.
        EXPECT_EQ(OneOf(text, std::array<const char*, 3>{"Q1", nullptr, c.code}), c.equal || text == u"Q1");
    }
}

// The walk records its code when no class fits, also without classes; the
// sum passes a line with as many pupils and records one with more.
bool g_walkFits = false;

// The answer is the same for every class, so the result depends only on g_walkFits and on whether
// the run has a class at all. Set the flag before each run.
bool WalkCheck(TeachingRun& run, const plausi::data::LessonCheckRow&)
{
    return NeedsClass(run, "UKA", [](const LessonClassRow&) { return g_walkFits; });
}

bool SumCheck(TeachingRun& run, const plausi::data::LessonCheckRow& l)
{
    return CountWithinClasses(run, "UKT0", l.U71S, false, [](const LessonClassRow& c) { return c.K81JG == u"07"; });
}

// The flag true makes the sum run over the girls of the classes instead of all pupils, to go with
// U71SW from the line.
bool FemaleSumCheck(TeachingRun& run, const plausi::data::LessonCheckRow& l)
{
    return CountWithinClasses(run, "UKT2", l.U71SW, true, [](const LessonClassRow& c) { return c.K81JG == u"07"; });
}

TEST(TeachingClassRules, WalkAndSumOverTheRunsClasses)
{
    uvd_testing::ClassCheckBench bench(QStringLiteral("G "));
    TeachingCheckFunctions walk;
    walk.rows.insert(QStringLiteral("UKA"), WalkCheck);
    TeachingCheckFunctions sum;
    sum.rows.insert(QStringLiteral("UKT0"), SumCheck);
    TeachingCheckFunctions femaleSum;
    // The key chooses the step at which the check runs, while the finding carries the code the
    // check itself records. That is why this one is entered under UKT0 but expected as UKT2.
    femaleSum.rows.insert(QStringLiteral("UKT0"), FemaleSumCheck);

    const QStringList uka{QStringLiteral("UKA")};
    const QStringList ukt0{QStringLiteral("UKT0")};
    const std::vector<uvd_testing::L> line{{.jg = "07", .s = 25, .sw = 10}};
    g_walkFits = true;
    EXPECT_EQ(bench.codes(walk, line, {}), uka) << "no classes: nothing fits";
    EXPECT_TRUE(bench.codes(walk, line, {{.jg = "01"}}).isEmpty());
    g_walkFits = false;
    EXPECT_EQ(bench.codes(walk, line, {{.jg = "01"}}), uka);

    // Only the two classes of grade 07 count, giving 12 + 13 = 25 pupils and 5 + 5 = 10 girls. The
    // grade 08 class is large enough that including it would hide the excess of 26 and of 11.
    const std::vector<uvd_testing::C> classes{{.jg = "07", .s = 12, .sw = 5}, {.jg = "08", .s = 40, .sw = 20},
                                              {.jg = "07", .s = 13, .sw = 5}};
    EXPECT_TRUE(bench.codes(sum, line, classes).isEmpty()) << "at the sum";
    EXPECT_EQ(bench.codes(sum, {{.jg = "07", .s = 26}}, classes), ukt0) << "one above";
    EXPECT_EQ(bench.codes(sum, {{.jg = "07", .s = 1}}, {}), ukt0) << "no classes: the sum is 0";
    EXPECT_TRUE(bench.codes(sum, {{.jg = "07", .s = 0}}, {}).isEmpty()) << "no pupils";

    // The 99 pupils are far above the sum of 25, which shows that only the girls are compared
    // here.
    EXPECT_TRUE(bench.codes(femaleSum, {{.jg = "07", .s = 99, .sw = 10}}, classes).isEmpty())
        << "the girls at their sum";
    EXPECT_EQ(bench.codes(femaleSum, {{.jg = "07", .sw = 11}}, classes), QStringList{QStringLiteral("UKT2")});
}

}  // namespace

// The pupils of a whole-grade line against the classes it stands for (UKT0
// to UKT15, UKT98 and the Waldorf UKT1W to UKT8W): each case a school form,
// the lines of a unit (the first looked at), the classes and whether the
// check finds its code.
#include "ClassCheckHarness.h"

#include <gtest/gtest.h>

using uvd_testing::C;
using uvd_testing::ClassCheckBench;
using uvd_testing::L;
using uvd_testing::RunLineClassCases;

namespace {

// Together 25 pupils, the limit for the UKT1 cases: a line with 25 passes and one with 26 is
// found. The second class stores its branch with a blank at the end and still counts; without it
// the sum would be 12.
const std::vector<C> kTwoH07{{.jg = "07", .sgl = "H", .s = 12}, {.jg = "07", .sgl = "H ", .s = 13}};

// A line is found when it has more pupils than all classes of its grade and branch together.
// Without a matching class the sum is 0, so a single pupil is enough.
TEST(PupilCountChecks, BranchLinesAgainstTheSumOfTheirClasses)
{
    // Blanks count differently by check. For UKT1 a class of "H " belongs to H, but for UKT14 a
    // class of "GRH " does not belong to GRH, so 3 pupils stand against 0. A part class counts for
    // the grade in K81JGT: one of grade 06 with 07 there covers a line of grade 07, while one of
    // grade 07 with 08 there does not. The second line in some cases is there because the
    // looked-at one is a follow line.
    RunLineClassCases({
        {"H at the sum", "R ", "UKT1", {{.jg = "07", .bg = "H", .s = 25}}, kTwoH07, false},
        {"H one above the sum", "R ", "UKT1", {{.jg = "07", .bg = "H", .s = 26}}, kTwoH07, true},
        {"H with a parallel class", "R ", "UKT1", {{.jg = "07", .p = "a", .bg = "H", .s = 26}}, kTwoH07, false},
        {"H with pupils of other schools", "R ", "UKT1", {{.jg = "07", .bg = "H", .s = 26, .fremd = -1}}, kTwoH07,
         false},
        {"H of grade 98", "R ", "UKT1", {{.jg = "98", .bg = "H", .s = 26}}, kTwoH07, false},
        {"H on a team-teaching line", "R ", "UKT1", {{.zm = "T", .jg = "07", .bg = "H", .s = 26}, {.jg = "07"}},
         kTwoH07, false},
        {"H on a pupil line", "GM", "UKT1", {{.zm = "F", .jg = "07", .bg = " H", .s = 26}, {.jg = "07"}}, kTwoH07,
         true},
        {"H at GY", "GY", "UKT1", {{.jg = "07", .bg = "H", .s = 26}}, kTwoH07, false},
        {"a branch without classes: one pupil", "SK", "UKT10", {{.jg = "07", .bg = "RH", .s = 1}}, {}, true},
        {"a part class counts for K81JGT", "GM", "UKT5", {{.jg = "07", .bg = "GY", .s = 10}},
         {{.jg = "06", .tk = "1", .jgt = "07", .sgl = "GY", .s = 10}}, false},
        {"a part class does not count for K81JG", "GM", "UKT5", {{.jg = "07", .bg = "GY", .s = 10}},
         {{.jg = "07", .tk = "1", .jgt = "08", .sgl = "GY", .s = 10}}, true},
        {"R at GM", "GM", "UKT3", {{.jg = "07", .bg = "R ", .s = 11}}, {{.jg = "07", .sgl = "R", .s = 10}}, true},
        {"R00 at S", "S ", "UKT3", {{.jg = "07", .bg = "R00", .s = 11}}, {{.jg = "07", .sgl = "R00", .s = 10}}, true},
        {"R00 at S with a blank", "S ", "UKT3", {{.jg = "07", .bg = "R00 ", .s = 11}}, {}, false},
        {"R01 at R", "R ", "UKT3", {{.jg = "07", .bg = "R01", .s = 10}}, {{.jg = "07", .sgl = "R01", .s = 10}},
         false},
        {"R at R", "R ", "UKT3", {{.jg = "07", .bg = "R", .s = 10}}, {}, false},
        {"GY9", "GE", "UKT7", {{.jg = "07", .bg = "GY9", .s = 3}}, {{.jg = "07", .sgl = "GY", .s = 30}}, true},
        {"Y8", "GE", "UKT8", {{.jg = "07", .bg = "Y8", .s = 3}}, {{.jg = "07", .sgl = "Y8", .s = 3}}, false},
        {"ER", "SK", "UKT11", {{.jg = "07", .bg = "ER", .s = 3}}, {{.jg = "07", .sgl = "GR", .s = 30}}, true},
        {"GR", "SK", "UKT12", {{.jg = "07", .bg = "GR", .s = 3}}, {{.jg = "07", .sgl = "GR", .s = 30}}, false},
        {"G01", "GY", "UKT13", {{.jg = "07", .bg = "G01", .s = 3}}, {}, true},
        {"GRH as stored", "GE", "UKT14", {{.jg = "07", .bg = "GRH", .s = 3}}, {{.jg = "07", .sgl = "GRH", .s = 3}},
         false},
        {"GRH against GRH with a blank", "SK", "UKT14", {{.jg = "07", .bg = "GRH", .s = 3}},
         {{.jg = "07", .sgl = "GRH ", .s = 3}}, true},
        {"GY8 with a blank is no branch of UKT14", "GE", "UKT14", {{.jg = "07", .bg = "GGY ", .s = 3}}, {}, false},
        {"GY8", "GY", "UKT15", {{.jg = "07", .bg = "GY8", .s = 3}}, {{.jg = "07", .sgl = "GY8", .s = 3}}, false},
        {"GY8 against GY8 with a blank", "GY", "UKT15", {{.jg = "07", .bg = "GY8", .s = 3}},
         {{.jg = "07", .sgl = "GY8 ", .s = 3}}, true},
        {"GY8 with a blank", "GE", "UKT15", {{.jg = "07", .bg = "GY8 ", .s = 3}}, {}, false},
    });
}

// UKT0 takes lines without a branch, and which classes count depends on the form. Two classes of
// 15, one with branch X, cover 30 pupils at "G ", but only 15 of them at "H ", where a branch of
// one blank counts as none.
TEST(PupilCountChecks, LinesWithoutBranchAndAcrossGrades)
{
    // In the case of the grade named twice, 20 pupils stand against 15 and are found; counting the
    // class for both fields would give 30 and hide it. UKT98 compares with the whole school,
    // whatever grade or branch: two classes of 20 allow 40 pupils, and 41 are found.
    RunLineClassCases({
        {"at G every class of the grade", "G ", "UKT0", {{.jg = "03", .s = 30}},
         {{.jg = "03", .sgl = "X", .s = 15}, {.jg = "03", .s = 15}}, false},
        {"at H only classes without branch", "H ", "UKT0", {{.jg = "07", .s = 30}},
         {{.jg = "07", .sgl = "X", .s = 15}, {.jg = "07", .sgl = " ", .s = 15}}, true},
        {"K81JGT whenever filled", "H ", "UKT0", {{.jg = "07", .s = 10}}, {{.jg = "06", .jgt = "07", .s = 10}},
         false},
        {"a blank K81JGT takes K81JG", "H ", "UKT0", {{.jg = "07", .s = 10}}, {{.jg = "07", .jgt = " ", .s = 10}},
         false},
        {"a class naming the grade twice counts once", "H ", "UKT0", {{.jg = "07", .s = 20}},
         {{.jg = "07", .jgt = "07", .s = 15}}, true},
        {"the classes of other grades do not count", "H ", "UKT0", {{.jg = "07", .s = 20}},
         {{.jg = "07", .s = 15}, {.jg = "08", .s = 15}, {.jg = "07", .jgt = "08", .s = 15}}, true},
        {"a line with a branch", "H ", "UKT0", {{.jg = "07", .bg = "R", .s = 10}}, {}, false},
        {"grade 05 at G", "G ", "UKT0", {{.jg = "05", .s = 10}}, {}, false},
        {"grade 05 at H", "H ", "UKT0", {{.jg = "05", .s = 10}}, {}, true},
        {"grade 71 at S", "S ", "UKT0", {{.jg = "71", .s = 10}}, {}, false},
        {"grade 03 at GE", "GE", "UKT0", {{.jg = "03", .s = 10}}, {}, false},
        {"never at GY", "GY", "UKT0", {{.jg = "07", .s = 10}}, {}, false},
        {"98 with more than the school", "R ", "UKT98", {{.jg = "98", .p = "a", .bg = "X", .s = 41}},
         {{.jg = "07", .s = 20}, {.jg = "08", .sgl = "R", .s = 20}}, true},
        {"98 with as many as the school", "S ", "UKT98", {{.zm = "F", .jg = "98", .s = 40, .fremd = -1}, {.jg = "98"}},
         {{.jg = "07", .s = 20}, {.jg = "08", .s = 20}}, false},
        {"98 at a school without classes", "R ", "UKT98", {{.jg = "98", .s = 1}}, {}, true},
        {"98 on a team-teaching line", "R ", "UKT98", {{.zm = "T", .jg = "98", .s = 1}, {.jg = "98"}}, {}, false},
        {"98 at a Waldorf school", "FW", "UKT98", {{.jg = "98", .s = 1}}, {}, false},
    });
}

// The area in U71TK picks the classes to count, with separate checks for pupils and for girls. The
// grade and the subject decide whether a line is compared at all.
TEST(PupilCountChecks, WaldorfAreas)
{
    // Stands second in the unit of the team-teaching lines, which carry no subject of their own.
    // Its subject E is what brings them under the check.
    const L main05{.jg = "05", .tk = "A", .fach = "E"};
    // Each class feeds another area, so a wrong choice of classes changes the sum. A has 10 pupils
    // and 5 girls, S (LE) 4 and 2, B (H01) 6 and 3. K takes 7 pupils from K02 alone, but 4 girls,
    // the 3 of H01 and the 1 of K02.
    const std::vector<C> area05{{.jg = "05", .s = 10, .sw = 5},
                                {.jg = "05", .fsp = "LE", .s = 4, .sw = 2},
                                {.jg = "05", .sgl = "H01", .s = 6, .sw = 3},
                                {.jg = "05", .sgl = "K02", .s = 7, .sw = 1}};
    // The last column gives the code where it differs from the name of the check: UKT1W writes
    // UKT1. For E2 only K81JGT counts, so 3 pupils stand against the 2 of the part class, and the
    // class of 10 with E2 in K81JG is left out. On a team-teaching line the girls are compared for
    // area B but not for area A.
    RunLineClassCases({
        {"A at the sum", "FW", "UKT1W", {{.jg = "05", .tk = "A", .fach = "E", .s = 10}}, area05, false, "UKT1"},
        {"A above the sum", "FW", "UKT1W", {{.jg = "05", .tk = "A", .fach = "E", .s = 11}}, area05, true, "UKT1"},
        {"A, not a Waldorf subject", "FW", "UKT1W", {{.jg = "05", .tk = "A", .fach = "M", .s = 11}}, area05, false,
         "UKT1"},
        {"A, follow line by its main line's subject", "FW", "UKT1W",
         {{.zm = "T", .jg = "05", .tk = "A", .s = 11}, main05}, area05, true, "UKT1"},
        {"A, follow line without main line", "FW", "UKT1W", {{.zm = "F", .jg = "05", .tk = "A", .fach = "E", .s = 11}},
         area05, false, "UKT1"},
        {"A, grade 16", "FW", "UKT1W", {{.jg = "16", .tk = "A", .fach = "E", .s = 11}}, {}, false, "UKT1"},
        {"A, E2 by K81JGT", "FW", "UKT1W", {{.jg = "E2", .tk = "A", .fach = "E", .s = 3}},
         {{.jg = "E2", .s = 10}, {.jg = "01", .tk = "1", .jgt = "E2", .s = 2}}, true, "UKT1"},
        {"A girls above the sum", "FW", "UKT2", {{.jg = "05", .tk = "A", .fach = "E", .s = 1, .sw = 6}}, area05, true},
        {"A girls on a team-teaching line", "FW", "UKT2", {{.zm = "T", .jg = "05", .tk = "A", .sw = 6}, main05}, area05,
         false},
        {"S above the sum", "FW", "UKT3W", {{.jg = "05", .tk = "S", .fach = "E", .s = 5}}, area05, true, "UKT3"},
        {"S of grade 71", "FW", "UKT3W", {{.jg = "71", .tk = "S", .fach = "E", .s = 5}}, {}, true, "UKT3"},
        {"S of grade 14", "FW", "UKT3W", {{.jg = "14", .tk = "S", .fach = "E", .s = 5}}, {}, false, "UKT3"},
        {"S girls at the sum", "FW", "UKT4", {{.jg = "05", .tk = "S", .fach = "E", .sw = 2}}, area05, false},
        {"B at the sum", "FW", "UKT5W", {{.jg = "05", .tk = "B", .fach = "SR", .s = 6}}, area05, false, "UKT5"},
        {"B of E1", "FW", "UKT5W", {{.jg = "E1", .tk = "B", .fach = "SR", .s = 6}}, {}, false, "UKT5"},
        {"B girls on a team-teaching line", "FW", "UKT6", {{.zm = "T", .jg = "05", .tk = "B", .sw = 4}, main05},
         area05, true},
        {"K counts only K02", "FW", "UKT7W", {{.jg = "05", .tk = "K", .fach = "G", .s = 8}}, area05, true, "UKT7"},
        {"K girls of every branch", "FW", "UKT8W", {{.jg = "05", .tk = "K", .fach = "G", .sw = 4}}, area05, false,
         "UKT8"},
        {"K girls above every branch", "FW", "UKT8W", {{.jg = "05", .tk = "K", .fach = "G", .sw = 5}}, area05, true,
         "UKT8"},
        {"the Waldorf count at another school", "GY", "UKT1W", {{.jg = "05", .tk = "A", .fach = "E", .s = 11}}, {},
         false, "UKT1"},
    });
}

// The Waldorf counts run only where UKA passed for the line.
TEST(PupilCountChecks, WaldorfCountsOnlyAfterUka)
{
    ClassCheckBench bench(QStringLiteral("FW"));
    // The same line serves both calls, so only the classes can make the results differ.
    const std::vector<L> line{{.jg = "05", .tk = "K", .fach = "G", .s = 8}};
    // Without classes the 8 pupils would exceed a sum of 0, but UKA is found first and keeps UKT7W
    // from reporting.
    EXPECT_EQ(bench.codes({QStringLiteral("UKA"), QStringLiteral("UKT7W")}, line, {}), QStringList{QStringLiteral("UKA")});
    // A class of grade 05 lets UKA pass. It has no branch K02, so its 30 pupils do not count for
    // area K, and 8 against 0 gives UKT7.
    EXPECT_EQ(bench.codes({QStringLiteral("UKA"), QStringLiteral("UKT7W")}, line, {{.jg = "05", .s = 30}}),
              QStringList{QStringLiteral("UKT7")});
}

}  // namespace

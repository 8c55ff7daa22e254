// The classes behind whole-grade lines (UKR1 to UKR12, UKR98, UKS and the
// Waldorf UKR1W to UKR4W): each case a school form, the lines of a unit
// (the first looked at), the classes and whether the check finds its code.
#include "ClassCheckHarness.h"

#include <gtest/gtest.h>

using uvd_testing::C;
using uvd_testing::ClassCheckBench;
using uvd_testing::L;
using uvd_testing::RunLineClassCases;

namespace {

// Each row runs a single check, and its boolean is true where the code must appear. UKR3 looks for
// grade and branch in the same class: for a GY line of 07, an R class of 07 beside a GY class of
// 08 is still a finding. A parallel, other schools (fremd -1), a T on the first line or a missing
// grade take the line out of UKR3, so those rows expect nothing although they have no class at
// all.
TEST(WholeGradeClassChecks, BranchLinesNeedAClassOfTheirBranch)
{
    // Without a parallel this is a whole-grade line; the row with parallel a shows the difference.
    // It is shared by rows that vary only the school form or the classes.
    const L gy07{.jg = "07", .bg = "GY"};
    // The codes do not share one way of comparing, so a common trim or grade rule would break rows
    // here. UKR1 matches "H " with " H", whereas UKR12 takes a line's "GY8 " for a class GY8 but
    // not a line's GY8 for a class "GY8 ". For UKR1 K81JGT replaces K81JG only where the part mark
    // is not blank; UKR11 goes by K81JGT without any mark. Being taught for other schools exempts
    // a GY line, not a GGS line.
    RunLineClassCases({
        {"GY with an empty GY class", "GM", "UKR3", {gy07}, {{.jg = "07", .sgl = "GY"}}, false},
        {"GY without a GY class", "GM", "UKR3", {gy07}, {{.jg = "07", .sgl = "R"}, {.jg = "08", .sgl = "GY"}}, true},
        {"GY with a parallel class", "GM", "UKR3", {{.jg = "07", .p = "a", .bg = "GY"}}, {}, false},
        {"GY of other schools", "GM", "UKR3", {{.jg = "07", .bg = "GY", .fremd = -1}}, {}, false},
        {"GY on a team-teaching line", "GM", "UKR3", {{.zm = "T", .jg = "07", .bg = "GY"}, {.jg = "07"}}, {}, false},
        {"GY without a grade", "GM", "UKR3", {{.bg = "GY"}}, {}, false},
        {"GY at R", "R ", "UKR3", {gy07}, {}, false},
        {"H with blanks", "R ", "UKR1", {{.zm = "F", .jg = "07", .bg = "H "}, {.jg = "07"}}, {{.jg = "07", .sgl = " H"}},
         false},
        {"H by a part class's K81JGT", "SK", "UKR1", {{.jg = "07", .bg = "H"}},
         {{.jg = "06", .tk = "1", .jgt = "07", .sgl = "H"}}, false},
        {"H: a part class's K81JG does not count", "SK", "UKR1", {{.jg = "07", .bg = "H"}},
         {{.jg = "07", .tk = "1", .jgt = "08", .sgl = "H"}}, true},
        {"H: a blank part mark is a whole class", "SK", "UKR1", {{.jg = "07", .bg = "H"}},
         {{.jg = "07", .tk = " ", .jgt = "08", .sgl = "H"}}, false},
        {"R01 at H", "H ", "UKR2", {{.jg = "07", .bg = "R01"}}, {{.jg = "07", .sgl = "R"}}, true},
        {"G01 at GY", "GY", "UKR4", {{.jg = "07", .bg = "G01"}}, {}, true},
        {"G01 at GE", "GE", "UKR4", {{.jg = "07", .bg = "G01"}}, {}, false},
        {"GY9 at GE", "GE", "UKR4", {{.jg = "07", .bg = "GY9"}}, {{.jg = "07", .sgl = "GY9"}}, false},
        {"RH", "GM", "UKR7", {{.jg = "07", .bg = "RH"}}, {}, true},
        {"no branch at R needs a class without", "R ", "UKR8", {{.jg = "07"}}, {{.jg = "07", .sgl = "R01"}}, true},
        {"no branch at R with a blank class", "R ", "UKR8", {{.jg = "07", .bg = " "}}, {{.jg = "07", .sgl = "  "}},
         false},
        {"no branch at GM", "GM", "UKR8", {{.jg = "07"}}, {}, false},
        {"GR", "SK", "UKR9", {{.jg = "07", .bg = "GR"}}, {{.jg = "07", .sgl = "GR"}}, false},
        {"ER", "SK", "UKR10", {{.jg = "07", .bg = "ER"}}, {}, true},
        {"GGS of other schools", "GE", "UKR11", {{.jg = "07", .bg = "GGS", .fremd = -1}}, {}, true},
        {"GGS by K81JGT whenever filled", "GE", "UKR11", {{.jg = "07", .bg = "GGS"}},
         {{.jg = "06", .jgt = "07", .sgl = "GGS"}}, false},
        {"GGS against GGS with a blank", "SK", "UKR11", {{.jg = "07", .bg = "GGS"}},
         {{.jg = "07", .sgl = "GGS "}}, true},
        {"GY8", "GY", "UKR12", {{.jg = "07", .bg = "GY8"}}, {{.jg = "07", .sgl = "GY8"}}, false},
        {"GY8 with a blank", "GY", "UKR12", {{.jg = "07", .bg = "GY8 "}}, {{.jg = "07", .sgl = "GY8"}}, false},
        {"GY8 against GY8 with a blank", "GE", "UKR12", {{.jg = "07", .bg = "GY8"}}, {{.jg = "07", .sgl = "GY8 "}},
         true},
        {"not at a general school form", "G ", "UKR8", {{.jg = "07"}}, {}, false},
    });
}

// For grade 98 the class's own grade plays no part: a GY8 line is served by a GY8 class of 05, and
// only the branch has to fit.
TEST(WholeGradeClassChecks, LinesAcrossGrades)
{
    // A blank or missing branch asks for a class whose own K81SGL is empty; at form R a class
    // marked R does not stand in for it. The trailing blank in "GY8 " makes a class miss here just
    // as it does for UKR12.
    RunLineClassCases({
        {"98 with a class of its branch", "GY", "UKR98", {{.jg = "98", .p = "a", .bg = "GY8", .fremd = -1}},
         {{.jg = "05", .sgl = "GY8"}}, false},
        {"98 without a class of its branch", "GE", "UKR98", {{.jg = "98", .bg = "GY8"}}, {{.jg = "05", .sgl = "GY8 "}},
         true},
        {"98 blank: a class with K81SGL empty", "R ", "UKR98", {{.zm = "F", .jg = "98"}, {.jg = "98"}},
         {{.jg = "05", .sgl = "R"}, {.jg = "06"}}, false},
        {"98 blank: no class with K81SGL empty", "R ", "UKR98", {{.jg = "98", .bg = " "}}, {{.jg = "06", .sgl = "R"}},
         true},
        {"98 on a team-teaching line", "R ", "UKR98", {{.zm = "T", .jg = "98"}, {.jg = "98"}}, {}, false},
    });
}

// The optional last field names the code to look for where it differs from the check's own name:
// UKR1W reports UKR1. These checks go by the mark A, S, B or K of the line, while UKS goes by
// group kind 59.
TEST(WholeGradeClassChecks, WaldorfAreas)
{
    // UKS reports grade 04 even on a T line, but not grade 05, and E2 is served only through a
    // part class whose K81JGT is E2.
    RunLineClassCases({
        {"group kind 59 of E2", "FW", "UKS", {{.jg = "E2", .ag = "59"}}, {{.jg = "E2"}}, true},
        {"group kind 59 of E2 by K81JGT", "FW", "UKS", {{.jg = "E2", .ag = "59"}}, {{.jg = "01", .tk = "1", .jgt = "E2"}},
         false},
        {"group kind 59 of 04", "FW", "UKS", {{.zm = "T", .jg = "04", .ag = "59"}}, {}, true},
        {"group kind 59 of 05", "FW", "UKS", {{.jg = "05", .ag = "59"}}, {}, false},
        {"A by either grade", "FW", "UKR1W", {{.jg = "05", .tk = "A"}}, {{.jg = "04", .tk = "1", .jgt = "05"}}, false,
         "UKR1"},
        {"A needs no branch and no focus", "FW", "UKR1W", {{.jg = "05", .tk = "A"}}, {{.jg = "05", .fsp = "LE"}}, true,
         "UKR1"},
        {"S needs a focus", "FW", "UKR2W", {{.jg = "05", .tk = "S"}}, {{.jg = "06", .jgt = "05", .fsp = "LE"}}, false,
         "UKR2"},
        {"B needs H01 or H02", "FW", "UKR3W", {{.jg = "11", .tk = "B"}}, {{.jg = "11", .sgl = "K02"}}, true, "UKR3"},
        {"B: a part class counts for K81JGT", "FW", "UKR3W", {{.jg = "11", .tk = "B"}},
         {{.jg = "11", .tk = "1", .jgt = "12", .sgl = "H01"}}, true, "UKR3"},
        {"K needs K02", "FW", "UKR4W", {{.jg = "11", .tk = "K"}}, {{.jg = "11", .sgl = "K02"}}, false, "UKR4"},
        {"K without K02", "FW", "UKR4W", {{.jg = "11", .tk = "K"}}, {{.jg = "11", .sgl = "H01"}}, true, "UKR4"},
        {"the area check at another school", "GM", "UKR4W", {{.jg = "11", .tk = "K"}}, {}, false, "UKR4"},
    });
}

// UKR4 of the Waldorf school only where UKA passed for the line.
TEST(WholeGradeClassChecks, WaldorfAreasOnlyAfterUka)
{
    ClassCheckBench bench(QStringLiteral("FW"));
    const QStringList both{QStringLiteral("UKA"), QStringLiteral("UKR4W")};
    // Without any class UKR4W alone would report too; comparing the whole list proves that it is
    // held back once UKA has reported.
    EXPECT_EQ(bench.codes(both, {{.jg = "11", .tk = "K", .fach = "D"}}, {}), QStringList{QStringLiteral("UKA")});
    // A class of grade 11 satisfies UKA, but it has no K02, so now UKR4 comes through alone.
    EXPECT_EQ(bench.codes(both, {{.jg = "11", .tk = "K", .fach = "D"}}, {{.jg = "11"}}),
              QStringList{QStringLiteral("UKR4")});
}

}  // namespace

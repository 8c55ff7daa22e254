// The lines against the class data (UKA, UKB, UKB1, UKH1 to UKH4, UKI1 to
// UKI3, UKJ4, UKJ5, UKK2, UKK7): each case a school, the lines of a unit
// (the first looked at), the classes and whether the check finds its code.
#include "ClassCheckHarness.h"

#include <gtest/gtest.h>

using uvd_testing::C;
using uvd_testing::ClassCheckBench;
using uvd_testing::L;

namespace {

// The function's name is also the code looked for, so this table suits checks that report under
// their own name.
struct ClassDataCase {
    const char* what;
    const char* form;
    const char* function;
    std::vector<L> lines;
    std::vector<C> classes;
    bool found;
    // Some checks treat single schools differently by their number. The field stands last so that
    // the other cases can leave it out.
    const char* number = "100005";
};

void RunClassDataCases(const std::vector<ClassDataCase>& cases)
{
    // Lines and classes are handed over in memory, so nothing has to be cleared between cases.
    // Form and number are set anew each time, which also takes the bench back from a special
    // number to 100005.
    ClassCheckBench bench;
    for (const ClassDataCase& c : cases) {
        SCOPED_TRACE(c.what);
        bench.asSchool(QString::fromUtf8(c.form), QString::fromUtf8(c.number));
        const QString function = QString::fromUtf8(c.function);
        // Only the presence of the one code is tested; another code on the same line would not
        // fail the case.
        EXPECT_EQ(bench.found(function, c.function, c.lines, c.classes), c.found);
    }
}

// Grade 07 is there but 07b is not. Cases that use this list and expect no finding therefore show
// that the line itself is left out, not that a class was matched.
const std::vector<C> k07ac{{.jg = "07", .p = "a"}, {.jg = "07", .p = "c"}};

// UKA looks for the class of a line that names a parallel class. Left out are lines with pupils of
// other schools (fremd -1), a blank grade or parallel class, and pupil lines. The two numbered
// schools mirror each other: 184883 skips 03 and tests 05, 190860 skips 05 and tests 03.
TEST(ClassDataChecks, ClassLessonsNeedTheirClass)
{
    // At Waldorf schools (FW) other rules hold: the line needs a subject instead of a parallel
    // class, and lines of kind "F" and "T" are tested too. Grade E2 is matched with K81JGT, so a
    // class 1E with part-class grade E2 serves, while one with E2 in K81JG does not.
    RunClassDataCases({
        {"07b without its class", "G ", "UKA", {{.jg = "07", .p = "b", .fach = "D"}}, k07ac, true},
        {"07b with its class", "G ", "UKA", {{.jg = "07", .p = "b", .fach = "D"}},
         {{.jg = "07", .p = "a"}, {.jg = "07", .p = "b"}}, false},
        {"no classes at all", "GY", "UKA", {{.jg = "07", .p = "b"}}, {}, true},
        // Grade and parallel class are matched apart and exactly, whichever
        // way the classes are found.
        {"class 0 + 7b is not 07b", "G ", "UKA", {{.jg = "07", .p = "b"}}, {{.jg = "0", .p = "7b"}}, true},
        {"class 07B is not 07b", "G ", "UKA", {{.jg = "07", .p = "b"}}, {{.jg = "07", .p = "B"}}, true},
        {"07b among many classes", "GE", "UKA", {{.jg = "07", .p = "b"}},
         {{.jg = "05", .p = "a"}, {.jg = "06", .p = "b"}, {.jg = "07", .p = "a"}, {.jg = "07", .p = "b"},
          {.jg = "07", .p = "b"}},
         false},
        {"pupils of other schools", "G ", "UKA", {{.jg = "07", .p = "b", .fremd = -1}}, k07ac, false},
        {"no parallel class: a course", "G ", "UKA", {{.jg = "07", .p = ""}}, k07ac, false},
        {"a blank parallel class", "G ", "UKA", {{.jg = "07", .p = " "}}, k07ac, false},
        {"two blanks as grade", "G ", "UKA", {{.jg = "  ", .p = "b"}}, k07ac, false},
        {"a pupil line", "G ", "UKA", {{.zm = "F", .jg = "07", .p = "b"}, {.jg = "06"}}, k07ac, false},
        {"184883 leaves out grade 03", "G ", "UKA", {{.jg = "03", .p = "b"}}, {}, false, "184883"},
        {"184883 tests grade 05", "G ", "UKA", {{.jg = "05", .p = "b"}}, {}, true, "184883"},
        {"190860 leaves out grade 05", "G ", "UKA", {{.jg = "05", .p = "b"}}, {}, false, "190860"},
        {"190860 tests grade 03", "G ", "UKA", {{.jg = "03", .p = "b"}}, {}, true, "190860"},
        {"adult-education colleges pass", "WB", "UKA", {{.jg = "07", .p = "b"}}, {}, false},
        {"Waldorf: a follow line with subject", "FW", "UKA", {{.zm = "F", .jg = "03", .fach = "D"}}, {}, true},
        {"Waldorf: a class of the grade", "FW", "UKA", {{.zm = "T", .jg = "03", .fach = "D"}}, {{.jg = "03"}},
         false},
        {"Waldorf: no subject", "FW", "UKA", {{.jg = "03"}}, {}, false},
        {"Waldorf: grade 15 is not tested", "FW", "UKA", {{.jg = "15", .fach = "D"}}, {}, false},
        {"Waldorf: E2 by the part-class grade", "FW", "UKA", {{.jg = "E2", .fach = "D"}},
         {{.jg = "1E", .tk = "1", .jgt = "E2"}}, false},
        {"Waldorf: E2 is not K81JG", "FW", "UKA", {{.jg = "E2", .fach = "D"}}, {{.jg = "E2"}}, true},
    });
}

// UKB reads the grade of a whole class from K81JG and that of a part class from K81JGT. For a line
// of 07, a part class 06 with K81JGT 07 therefore serves, and a part class 07 with K81JGT 08 does
// not. Pupil lines are tested, team-teaching lines are not.
TEST(ClassDataChecks, CoursesNeedAClassOfTheirGrade)
{
    // UKB1 takes over the entry grades that UKB leaves out at most schools here, and accepts a
    // class by K81JGT: E2 in K81JG alone is still found. At adult-education colleges UKB compares
    // the mark as well, so semester 1 without a mark does not match 1A.
    RunClassDataCases({
        {"no class of grade 07", "G ", "UKB", {{.jg = "07"}}, {{.jg = "08"}}, true},
        {"a whole class of 07", "G ", "UKB", {{.zm = "F", .jg = "07"}}, {{.jg = "07"}}, false},
        {"a part class counts for K81JGT", "G ", "UKB", {{.jg = "07"}}, {{.jg = "06", .tk = "1", .jgt = "07"}},
         false},
        {"a part class does not count for K81JG", "G ", "UKB", {{.jg = "07"}},
         {{.jg = "07", .tk = "1", .jgt = "08"}}, true},
        {"team-teaching lines", "G ", "UKB", {{.zm = "T", .jg = "07"}, {.jg = "06"}}, {{.jg = "06"}}, false},
        {"grade 98", "G ", "UKB", {{.jg = "98"}}, {}, false},
        {"entry grade E1", "G ", "UKB", {{.jg = "E1"}}, {}, false},
        {"a parallel class is UKA's", "G ", "UKB", {{.jg = "07", .p = "a"}}, {}, false},
        {"pupils of other schools", "G ", "UKB", {{.jg = "07", .fremd = -1}}, {}, false},
        {"184883 tests E1", "G ", "UKB", {{.jg = "E1"}}, {}, true, "184883"},
        {"184883 leaves out 04", "G ", "UKB", {{.jg = "04"}}, {}, false, "184883"},
        {"190860 leaves out 05", "G ", "UKB", {{.jg = "05"}}, {}, false, "190860"},
        {"adult education: semester and mark", "WB", "UKB", {{.jg = "1", .p = "A"}}, {{.jg = "1", .p = "A"}},
         false},
        {"adult education: an empty mark needs an empty one", "WB", "UKB", {{.jg = "1"}}, {{.jg = "1", .p = "A"}},
         true},
        {"Waldorf schools pass", "FW", "UKB", {{.jg = "07"}}, {}, false},
        {"entry phase needs K81JGT", "G ", "UKB1", {{.zm = "F", .jg = "E2"}}, {{.jg = "E2"}}, true},
        {"entry phase part class", "S ", "UKB1", {{.jg = "E2"}}, {{.jg = "1E", .tk = "1", .jgt = "E2"}}, false},
        {"entry phase at GY", "GY", "UKB1", {{.jg = "E2"}}, {}, false},
        {"entry phase team-teaching", "G ", "UKB1", {{.zm = "T", .jg = "E2"}, {.jg = "03"}}, {}, false},
    });
}

// Each check ties a grade to a focus, and a class of the right grade with another focus is still
// found: 00 with LE gives UKH1. The range of UKH3 is compared as text, so "851" lies between "85"
// and "86" but "861" comes after "86". UKH1 also accepts the grade from K81JGT.
TEST(ClassDataChecks, SpecialNeedsGradesNeedTheirFocus)
{
    RunClassDataCases({
        {"00 with a class of focus GH", "S ", "UKH1", {{.jg = "00"}}, {{.jg = "01", .jgt = "00", .fsp = "GH"}},
         false},
        {"00 with a class of focus LE", "S ", "UKH1", {{.jg = "00"}}, {{.jg = "00", .fsp = "LE"}}, true},
        {"00 of other schools", "S ", "UKH1", {{.jg = "00", .fremd = -1}}, {}, false},
        {"71 needs KR", "S ", "UKH2", {{.zm = "F", .jg = "71"}}, {{.jg = "71", .fsp = "GB"}}, true},
        {"71 with KR", "S ", "UKH2", {{.jg = "71"}}, {{.jg = "71", .fsp = "KR"}}, false},
        {"85 needs GB", "S ", "UKH3", {{.jg = "85"}}, {}, true},
        {"851 lies in 85 to 86", "S ", "UKH3", {{.jg = "851"}}, {}, true},
        {"861 lies after 86", "S ", "UKH3", {{.jg = "861"}}, {}, false},
        {"86 with GB", "S ", "UKH3", {{.jg = "86"}}, {{.jg = "86", .fsp = "GB"}}, false},
        {"90 needs a sight focus", "S ", "UKH4", {{.jg = "90"}}, {{.jg = "90", .fsp = "KR"}}, true},
        {"90 with SH", "S ", "UKH4", {{.jg = "90"}}, {{.jg = "90", .fsp = "SH"}}, false},
        {"not at a general school", "G ", "UKH1", {{.jg = "00"}}, {}, false},
    });
}

// UKI1 deals with BN lines without a parallel class, UKI2 with those of a class, where grade and
// parallel class must both fit: focus SH in 05b does not help 05a. For UKI3 branch R00 is enough
// without any focus.
TEST(ClassDataChecks, SubjectsOfAFocusOrBranch)
{
    const L bn05{.jg = "05", .ag = "KL", .fach = "BN"};
    // The main line's grade 98 also frees the pupil line of grade 03 above it, even with no
    // classes at all.
    const L bn98{.jg = "98", .ag = "KL", .fach = "BN"};
    // It has no subject of its own, so BN comes from the main line listed after it, while the
    // class is sought by its own grade: BL in 03 serves, BL in 05 does not. The group kind is
    // filled because a blank one leaves the line out.
    const L pupil03{.zm = "F", .jg = "03", .ag = "X"};
    RunClassDataCases({
        {"BN follow line under a main line of 98", "S ", "UKI1", {pupil03, bn98}, {}, false},
        {"BN follow line: its own grade", "S ", "UKI1", {pupil03, bn05}, {{.jg = "03", .fsp = "BL"}}, false},
        {"BN follow line: not the unit's grade", "S ", "UKI1", {pupil03, bn05}, {{.jg = "05", .fsp = "BL"}}, true},
        {"BN without group kind", "S ", "UKI1", {{.jg = "05", .ag = " ", .fach = "BN"}}, {}, false},
        {"BN of a class", "S ", "UKI2", {{.jg = "05", .p = "a", .fach = "BN"}}, {{.jg = "05", .p = "b", .fsp = "SH"}},
         true},
        {"BN of its class", "S ", "UKI2", {{.jg = "05", .p = "a", .fach = "BN"}},
         {{.jg = "05", .p = "a", .fsp = "SH"}}, false},
        {"BN of a class at SG", "SG", "UKI2", {{.jg = "05", .p = "a", .fach = "BN"}}, {}, false},
        {"PK needs branch R00 or focus KR", "S ", "UKI3", {{.jg = "07", .fach = "PK"}}, {{.jg = "07", .fsp = "LE"}},
         true},
        {"PK with branch R00", "S ", "UKI3", {{.jg = "07", .fach = "PK"}}, {{.jg = "07", .sgl = "R00"}}, false},
        {"PK at 162917", "S ", "UKI3", {{.jg = "07", .fach = "PK"}}, {}, false, "162917"},
        {"another subject", "S ", "UKI3", {{.jg = "07", .fach = "D"}}, {}, false},
    });
}

// UKJ4 accepts a whole class of the grade in any branch, but a part class only in R00: 06 with
// K81JGT 07 is found in R01 and passes in R00. UKJ5 goes by K81JG, so 08 with K81JGT 07 does not
// serve group kind 61, and a blank part mark does no harm.
TEST(ClassDataChecks, LessonsOfBranchR00)
{
    const L r00{.jg = "07", .bg = "R00"};
    // Only the first character of the parallel class counts: "a1" fits class 07a and not 07b.
    const L r00a{.jg = "07", .p = "a1", .bg = "R00"};
    RunClassDataCases({
        {"a whole class of any branch", "S ", "UKJ4", {r00}, {{.jg = "07", .sgl = "R01"}}, false},
        {"a part class of another branch", "S ", "UKJ4", {r00}, {{.jg = "06", .tk = "1", .jgt = "07", .sgl = "R01"}},
         true},
        {"a part class of R00", "S ", "UKJ4", {r00}, {{.jg = "06", .tk = "1", .jgt = "07", .sgl = "R00"}}, false},
        {"parallel class by its first character", "S ", "UKJ4", {r00a}, {{.jg = "07", .p = "a", .sgl = "R00"}},
         false},
        {"another parallel class", "S ", "UKJ4", {r00a}, {{.jg = "07", .p = "b", .sgl = "R00"}}, true},
        {"not at a general school", "G ", "UKJ4", {r00}, {}, false},
        {"group kind 61 with a blank part mark", "S ", "UKJ5", {{.jg = "07", .ag = "61"}},
         {{.jg = "07", .tk = " ", .sgl = "R00"}}, false},
        {"group kind 61, class of another grade", "S ", "UKJ5", {{.jg = "07", .ag = "61"}},
         {{.jg = "08", .jgt = "07", .sgl = "R00"}}, true},
        {"group kind 61 at 184305", "S ", "UKJ5", {{.jg = "07", .ag = "61"}}, {}, false, "184305"},
        {"another group kind", "S ", "UKJ5", {{.jg = "07", .ag = "60"}}, {}, false},
    });
}

// UKK2 wants a class of the line's grade with a focus and takes the grade from K81JG or K81JGT, so
// 04 with K81JGT 05 serves grade 05 even without a part mark.
TEST(ClassDataChecks, SupportAndEntryPhaseSubjects)
{
    // For UKK7 the line's own grade does not matter: ZF in 07 passes as soon as the school has an
    // entry class. A whole class shows this by K81JG and a part class by K81JGT, so a part class
    // with 2E only in K81JG is still found.
    RunClassDataCases({
        {"SG needs a class with a focus", "G ", "UKK2", {{.jg = "05", .fach = "SG"}}, {{.jg = "05"}}, true},
        {"SG with a focus", "GY", "UKK2", {{.jg = "05", .fach = "SG"}}, {{.jg = "05", .fsp = "LE"}}, false},
        {"SG by the part-class grade", "R ", "UKK2", {{.jg = "05", .fach = "SG"}},
         {{.jg = "04", .jgt = "05", .fsp = "LE"}}, false},
        {"SG of grade 98", "G ", "UKK2", {{.jg = "98", .fach = "SG"}}, {}, false},
        {"SG at a special-needs school", "S ", "UKK2", {{.jg = "05", .fach = "SG"}}, {}, false},
        {"ZF with an entry class", "G ", "UKK7", {{.jg = "07", .fach = "ZF"}}, {{.jg = "2E"}}, false},
        {"ZF with an entry part class", "S ", "UKK7", {{.jg = "07", .fach = "ZF"}},
         {{.jg = "03", .tk = "1", .jgt = "E1"}}, false},
        {"ZF: a part class of K81JG 2E", "PS", "UKK7", {{.jg = "07", .fach = "ZF"}}, {{.jg = "2E", .tk = "1"}},
         true},
        {"ZF at GY", "GY", "UKK7", {{.jg = "07", .fach = "ZF"}}, {}, false},
        {"ZF of other schools", "G ", "UKK7", {{.jg = "07", .fach = "ZF", .fremd = -1}}, {}, false},
    });
}

}  // namespace

// The female participants and the subjects "S3" and "S4" (UJ001 to UJ004,
// UK, UKE, UKC, UKK5, UKK6, UKK8, UKK9): each case a school form, the lines
// of a unit (the first looked at), the classes and whether the check finds
// its code.
#include "ClassCheckHarness.h"

#include <gtest/gtest.h>

using uvd_testing::C;
using uvd_testing::L;
using uvd_testing::RunLineClassCases;

namespace {

// The line looked at comes first and its main line second, unlike the order in a unit. Several
// checks take a value from that main line: UJ004 goes by its grade, so a pupil line of EF under 09
// is found and one of 07 under Q1 is not, and UK finds a pupil line without a subject of its own
// under S4. A fremd of -1 marks pupils of other schools.
TEST(FemalePupilChecks, CountsOfTheLineAlone)
{
    const L s3Main{.jg = "EF", .fach = "S3", .s = 10};
    // Has 20 girls among 20 pupils, so it passes UK itself; where it stands second, the finding
    // comes from the pupil line's 3 girls of 4.
    const L s4Main{.jg = "Q1", .fach = "S4", .s = 20, .sw = 20};
    // A case gives its name, the form, the code, the lines, the classes and whether the code is
    // found. UKE starts at six pupils: six without a girl are found, five are not, and neither are
    // six in S3, where no girls are expected.
    RunLineClassCases({
        {"a girl in grade 07 at GY", "GY", "UJ001", {{.jg = "07", .s = 5, .sw = 1}}, {}, true},
        {"a girl in EF", "GY", "UJ001", {{.jg = "EF", .s = 5, .sw = 1}}, {}, false},
        {"a girl in grade 07 at R", "R ", "UJ001", {{.jg = "07", .s = 5, .sw = 1}}, {}, false},
        {"girls on a main line of 98", "GE", "UJ002", {{.jg = "98", .s = 5, .sw = 2}}, {}, true},
        {"girls on a pupil line of 98", "GE", "UJ002", {{.zm = "F", .jg = "98", .s = 5, .sw = 2}, {.jg = "98"}}, {},
         false},
        {"girls under a main line of S3", "GY", "UJ003", {{.zm = "F", .jg = "EF", .fach = "D", .sw = 1}, s3Main}, {},
         true},
        {"no girls under S3", "GY", "UJ003", {{.zm = "F", .jg = "EF", .s = 3}, s3Main}, {}, false},
        {"girls of other schools under a main line of 09", "GY", "UJ004",
         {{.zm = "F", .jg = "EF", .sw = 1, .fremd = -1}, {.jg = "09"}}, {}, true},
        {"girls of other schools under a main line of Q1", "GY", "UJ004",
         {{.zm = "F", .jg = "07", .sw = 1, .fremd = -1}, {.jg = "Q1"}}, {}, false},
        {"girls of the school under a main line of 09", "GY", "UJ004",
         {{.zm = "F", .jg = "EF", .sw = 1}, {.jg = "09"}}, {}, false},
        {"S4 with only girls", "GE", "UK", {s4Main}, {}, false},
        {"S4 with a boy", "GE", "UK", {{.jg = "Q1", .fach = "S4", .s = 20, .sw = 19}}, {}, true},
        {"S4 of grade 10", "GE", "UK", {{.jg = "10", .fach = "S4", .s = 20, .sw = 19}}, {}, false},
        {"a pupil line under S4", "GY", "UK", {{.zm = "F", .jg = "Q2", .s = 4, .sw = 3}, s4Main}, {}, true},
        {"a team-teaching line under S4", "GY", "UK", {{.zm = "T", .jg = "Q2", .s = 4, .sw = 3}, s4Main}, {},
         false},
        {"six pupils of other schools, no girl", "GY", "UKE", {{.jg = "EF", .fach = "M", .s = 6, .fremd = -1}}, {},
         true},
        {"five pupils of other schools, no girl", "GY", "UKE", {{.jg = "EF", .fach = "M", .s = 5, .fremd = -1}}, {},
         false},
        {"six pupils of other schools in S3", "GY", "UKE", {{.jg = "EF", .fach = "S3", .s = 6, .fremd = -1}}, {},
         false},
        {"six pupils of other schools and a girl", "GY", "UKE",
         {{.jg = "EF", .fach = "M", .s = 6, .sw = 1, .fremd = -1}}, {}, false},
    });
}

// UKC asks whether the classes have girls who could sit in the group. It does not compare the
// numbers: 3 girls in the class are enough for the 4 of the line. A part class counts by its jgt,
// so an EF class with jgt Q2 serves a line of Q2.
TEST(FemalePupilChecks, GirlsNeedClassesWithGirls)
{
    const L q2{.jg = "Q2", .s = 10, .sw = 4};
    // At a Waldorf school the area decides which classes count. Area B needs a class with sgl H01
    // or H02 that has girls, so 5 girls in K02 do not help. For E1 the class is sought by its jgt,
    // which is why a class with only jg E1 leaves the finding. An unknown area is found, an empty
    // one passes.
    RunLineClassCases({
        {"Q2 with a class of girls", "GM", "UKC", {q2}, {{.jg = "Q2", .s = 20, .sw = 3}}, false},
        {"Q2 with a part class of girls", "GM", "UKC", {q2}, {{.jg = "EF", .tk = "1", .jgt = "Q2", .sw = 3}}, false},
        {"Q2 without girls in the classes", "GM", "UKC", {q2}, {{.jg = "Q2", .s = 20}}, true},
        {"Q2 without classes", "GM", "UKC", {q2}, {}, true},
        {"Q2 of other schools", "GM", "UKC", {{.jg = "Q2", .s = 10, .sw = 4, .fremd = -1}}, {}, false},
        {"grade 07", "GM", "UKC", {{.jg = "07", .s = 10, .sw = 4}}, {}, false},
        {"a school without upper school", "R ", "UKC", {q2}, {}, false},
        {"Waldorf area B needs H01 or H02", "FW", "UKC", {{.jg = "11", .tk = "B", .sw = 2}},
         {{.jg = "11", .sgl = "K02", .sw = 5}}, true},
        {"Waldorf area B with H02", "FW", "UKC", {{.jg = "11", .tk = "B", .sw = 2}},
         {{.jg = "11", .sgl = "H02", .sw = 5}}, false},
        {"Waldorf area B, H02 without girls", "FW", "UKC", {{.jg = "11", .tk = "B", .sw = 2}},
         {{.jg = "11", .sgl = "H02", .s = 5}}, true},
        {"Waldorf area S needs a focus", "FW", "UKC", {{.jg = "05", .tk = "S", .sw = 1}}, {{.jg = "05", .sw = 5}},
         true},
        {"Waldorf area A", "FW", "UKC", {{.zm = "T", .jg = "05", .tk = "A", .sw = 1}}, {{.jg = "05", .sw = 5}},
         false},
        {"Waldorf entry grade by K81JGT", "FW", "UKC", {{.jg = "E1", .tk = "A", .sw = 1}}, {{.jg = "E1", .sw = 5}},
         true},
        {"Waldorf: an unknown area", "FW", "UKC", {{.jg = "05", .tk = "X", .sw = 1}}, {{.jg = "05", .sw = 5}}, true},
        {"Waldorf: no area", "FW", "UKC", {{.jg = "05", .sw = 1}}, {}, false},
    });
}

// S4 needs girls and S3 needs boys, and the boys are the pupils less the girls: 20 - 3 = 17 in the
// passing S3 case of 07. UKK5 and UKK8 want them in the line's own grade, UKK6 and UKK9, for grade
// 98, in a class of whatever grade.
TEST(FemalePupilChecks, SubjectsOfOneSexNeedClassesOfThatSex)
{
    // Serves both sides: its girls satisfy S4, and with 20 - 20 = 0 boys it fails S3.
    const C allGirls07{.jg = "07", .s = 20, .sw = 20};
    // Has both sexes but in grade 08, so it must not help a line of 07, while it is enough for one
    // of 98.
    const C mixed08{.jg = "08", .s = 20, .sw = 10};
    RunLineClassCases({
        {"S4 of 07 with girls in 07", "R ", "UKK5", {{.jg = "07", .fach = "S4"}}, {allGirls07}, false},
        {"S4 of 07 with girls in 08 only", "R ", "UKK5", {{.jg = "07", .fach = "S4"}},
         {mixed08, {.jg = "07", .s = 10}}, true},
        {"S4 of 98 with girls in any class", "R ", "UKK6", {{.jg = "98", .fach = "S4"}}, {mixed08}, false},
        {"S4 of 98 without girls", "R ", "UKK6", {{.jg = "98", .fach = "S4"}}, {{.jg = "08", .s = 10}}, true},
        {"S4 of 98 of other schools", "R ", "UKK6", {{.jg = "98", .fach = "S4", .fremd = -1}}, {}, false},
        {"S3 of 07 with only girls in 07", "R ", "UKK8", {{.jg = "07", .fach = "S3"}}, {allGirls07, mixed08}, true},
        {"S3 of 07 with boys in 07", "R ", "UKK8", {{.jg = "07", .fach = "S3"}}, {{.jg = "07", .s = 20, .sw = 3}},
         false},
        {"S3 of 98 with boys in any class", "R ", "UKK9", {{.jg = "98", .fach = "S3"}}, {allGirls07, mixed08}, false},
        {"S3 of 98 with girls only", "R ", "UKK9", {{.jg = "98", .fach = "S3"}}, {allGirls07}, true},
        {"S3 on a pupil line", "R ", "UKK8", {{.zm = "F", .jg = "07", .fach = "S3"}, {.jg = "07"}}, {}, false},
        {"not at a Waldorf school", "FW", "UKK5", {{.jg = "07", .fach = "S4"}}, {}, false},
    });
}

}  // namespace

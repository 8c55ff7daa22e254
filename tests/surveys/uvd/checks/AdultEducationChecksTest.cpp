// The adult-education college's lines (UKN1 to UKN3, UKO1 to UKO4, UKQ,
// UM, UN, UO, UP): each case the lines of a unit (the first looked at), the
// classes (semester in K81JG, course in K81P), the time model and whether
// the check finds its code.
#include "ClassCheckHarness.h"

#include <gtest/gtest.h>

using uvd_testing::C;
using uvd_testing::ClassCheckBench;
using uvd_testing::L;

namespace {

struct AdultEducationCase {
    const char* what;
    const char* function;
    std::vector<L> lines;
    std::vector<C> classes;
    bool found;
    // With 45 the weekly figure of a line counts lessons of 45 minutes; a case that sets 1 gives
    // the figure in minutes.
    int minutesPerUnit = 45;
    // Index into lines of the line under test. The others only supply the rest of the unit.
    std::size_t looked = 0;
};

// All cases share one bench, so the school form and the minutes are set again before each of them.
void RunAdultEducationCases(const std::vector<AdultEducationCase>& cases)
{
    ClassCheckBench bench(QStringLiteral("WB"));
    for (const AdultEducationCase& c : cases) {
        SCOPED_TRACE(c.what);
        bench.asSchool(QStringLiteral("WB"));
        bench.f.t.app.school.MinutesPerUnit = c.minutesPerUnit;
        EXPECT_EQ(bench.found(QString::fromUtf8(c.function), c.function, c.lines, c.classes, c.looked), c.found);
    }
}

const std::vector<C> kSemester02G{{.jg = "02", .p = "G"}};

TEST(AdultEducationChecks, CoursesNeedAClassOfTheirSemester)
{
    // The pairs change one thing at a time: fremd = -1 alone turns the hit for R into none. In the
    // UKQ cases a follow line of semester 04 stands before its main line of semester 02. It takes
    // the subject TC from there but is matched by its own semester, so a class in 02 does not help
    // it and one in 04 does.
    RunAdultEducationCases({
        {"R with only G classes", "UKN1", {{.jg = "02", .p = "R"}}, kSemester02G, true},
        {"R of other schools", "UKN1", {{.jg = "02", .p = "R", .fremd = -1}}, kSemester02G, false},
        {"R with its class", "UKN1", {{.zm = "T", .jg = "02", .p = "R"}}, {{.jg = "02", .p = "R"}}, false},
        {"G with its class", "UKN2", {{.jg = "02", .p = "G"}}, kSemester02G, false},
        {"G of another semester", "UKN2", {{.jg = "03", .p = "G"}}, kSemester02G, true},
        {"K without classes", "UKN3", {{.jg = "02", .p = "K"}}, {}, true},
        {"group kind 27 needs R", "UKO1", {{.jg = "02", .ag = "27"}}, kSemester02G, true},
        {"group kind 71 with a K class", "UKO2", {{.jg = "03", .ag = "71"}}, {{.jg = "03", .p = "K"}}, false},
        {"group kind 71 with only R classes", "UKO2", {{.jg = "03", .ag = "71"}}, {{.jg = "03", .p = "R"}}, true},
        {"group kind 72 with a G class", "UKO3", {{.jg = "03", .ag = "72"}}, {{.jg = "03", .p = "G"}}, false},
        {"group kind 79 of other schools", "UKO4", {{.jg = "03", .ag = "79", .fremd = -1}}, {}, false},
        {"group kind 79 without classes", "UKO4", {{.jg = "03", .ag = "79"}}, {}, true},
        {"TC on a follow line by its own semester", "UKQ",
         {{.zm = "F", .jg = "04"}, {.jg = "02", .fach = "TC"}}, {{.jg = "02", .p = "R"}}, true},
        {"TC on a follow line with a class of its semester", "UKQ",
         {{.zm = "F", .jg = "04"}, {.jg = "02", .fach = "TC"}}, {{.jg = "04", .p = "R"}}, false},
        {"TC of its own", "UKQ", {{.jg = "02", .fach = "TC"}}, {{.jg = "02", .p = "G"}}, true},
        {"another subject", "UKQ", {{.jg = "02", .fach = "D"}}, {}, false},
    });
}

// The weekly units are the unit's: a follow line's come from its main line.
struct Hours {
    const char* what;
    const char* function;
    const char* jg;
    const char* ag;
    const char* fach;
    // Weekly units, multiplied by minutesPerUnit for the comparison: 6 at 45 minutes are 270
    // minutes, the same as 270 at 1.
    int wst;
    bool found;
    int minutesPerUnit = 45;
    bool followLine = false;
};

TEST(AdultEducationChecks, WeeklyUnitsOfGroupKinds71And72)
{
    // The cases close in on the limits. For UM, 5 units (225 minutes) pass and 226 minutes are
    // found; for UO, 6 units (270 minutes) pass and 271 are found. Mathematics, as M or m, falls
    // under UN and not UM: 6 units pass, 7 are found.
    const Hours cases[] = {
        {"UM: D, 6 units", "UM", "01", "71", "D", 6, true},
        {"UM: D, 5 units", "UM", "01", "71", "D", 5, false},
        {"UM: semester 05", "UM", "05", "71", "D", 6, false},
        {"UM: one-letter M", "UM", "01", "71", "M", 7, false},
        {"UM: one-letter m", "UM", "01", "71", "m", 7, false},
        {"UN: m, 7 units", "UN", "01", "71", "m", 7, true},
        {"UN: M, 6 units", "UN", "02", "71", "M", 6, false},
        {"UN: D, 7 units", "UN", "02", "71", "D", 7, false},
        {"UM: D, 7 units, semester 02", "UM", "02", "71", "D", 7, true},
        {"UN: a follow line under M, 7 units", "UN", "02", "71", "M", 7, true, 45, true},
        {"UO: 6 units", "UO", "02", "72", "D", 6, false},
        {"UO: 7 units", "UO", "02", "72", "D", 7, true},
        {"UO: 270 minutes", "UO", "02", "72", "D", 270, false, 1},
        {"UO: 271 minutes", "UO", "02", "72", "D", 271, true, 1},
        {"UM: 226 minutes", "UM", "02", "71", "DE", 226, true, 1},
        {"UO: group kind 71", "UO", "02", "71", "D", 9, false},
    };
    ClassCheckBench bench(QStringLiteral("WB"));
    for (const Hours& h : cases) {
        SCOPED_TRACE(h.what);
        // Assigned for each case, so that the 1 of a minutes case does not stay in force for the
        // next one.
        bench.f.t.app.school.MinutesPerUnit = h.minutesPerUnit;
        std::vector<L> lines;
        // Goes in first, so it is the line looked at. It is given neither subject nor units, and
        // the hit can only come from the main line added after it.
        if (h.followLine)
            lines.push_back({.zm = "F", .jg = h.jg, .ag = h.ag});
        lines.push_back({.jg = h.jg, .ag = h.ag, .fach = h.fach, .wst = h.wst});
        EXPECT_EQ(bench.found(QString::fromUtf8(h.function), h.function, lines, {}), h.found);
    }
}

TEST(AdultEducationChecks, UnitsNeedFourParticipants)
{
    const L main2{.jg = "02", .fach = "D", .s = 2};
    const L pupil1{.zm = "F", .jg = "02", .s = 1};
    // Large enough to lift any unit over the limit if it were counted: 2 + 1 + 9 would be 12, but
    // the unit is still found with its 3 pupils.
    const L team9{.zm = "T", .s = 9};
    // Four is enough, so 2 + 1 + 1 passes and 2 + 1 is found, on the main line and on the pupil
    // line alike. Subject HU is exempt, and a pupil line shares that exemption through its main
    // line. The 45 is written out only where the index of the line follows it.
    RunAdultEducationCases({
        {"2 + 1 + 1", "UP", {main2, pupil1, pupil1}, {}, false},
        {"2 + 1 on the main line", "UP", {main2, pupil1}, {}, true},
        {"2 + 1 on the pupil line", "UP", {main2, pupil1}, {}, true, 45, 1},
        {"team-teaching lines do not count", "UP", {main2, pupil1, team9}, {}, true},
        {"team-teaching lines are not tested", "UP", {main2, pupil1, team9}, {}, false, 45, 2},
        {"HU", "UP", {{.jg = "02", .fach = "HU"}}, {}, false},
        {"a pupil line under HU", "UP", {pupil1, {.jg = "02", .fach = "HU"}}, {}, false},
        {"a pupil line alone, as a single-line run loads it", "UP", {{.zm = "F", .jg = "02", .s = 3}}, {}, true},
    });
}

}  // namespace

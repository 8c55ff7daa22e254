// How the run puts limits on a teaching unit (UE1 to UE9: pupils per
// course, weekly hours, team teachers, pupils of other schools) and compares
// the female pupils of the upper-school classes with the female participants
// of its lessons (UKF2), in both hour models where the limit depends on it.
#include "RuleCheckCases.h"

using namespace uvd_testing;

namespace {

// Sample lines that the cases below change by one value at a time, so a finding can be traced to
// that value. This main line is a course of grade 05 in BI with 4 weekly hours and 20 pupils,
// values that keep within the limits tested here. Its class letter is blank, which makes it a
// course; cases that need a class lesson set p to "a".
const Line kUnitMain{"H", "05", "", "", "10", 4, "BI", "AB", 20};
// Subject and hours are blank on purpose: UE1 then judges this line by the subject of its main
// line. Its 10 pupils count towards a unit's total unless a case overrides them.
const Line kUnitPupil{"F", "05", "", "", "", 0, "", "", 10};

// Works on a copy, so the shared sample lines stay as they are. The number is not converted: it
// means hours by default and minutes in a case that ends in MinuteModel, so 15 hours there have to
// be written as 675.
Line WithHours(Line l, int wst)
{
    l.wst = wst;
    return l;
}

// A fremd of -1 marks the pupils as coming from other schools. Leaving it out sets 0, which also
// clears a mark the line already had.
Line Pupils(Line l, int s, int fremd = 0)
{
    l.s = s;
    l.fremd = fremd;
    return l;
}

// On a pupil line this replaces the subject otherwise taken from the main line: 51 pupils under BI
// are a UE1 finding, but not once the pupil line itself says SP.
Line Subject(Line l, const char* fach)
{
    l.fach = fach;
    return l;
}

// Each limit is tested on both sides of its boundary: 50 and 51 pupils for UE1, 15 and 16 hours
// for UE2, 20 and 19 minutes for UE3. UE3 applies in the minute model only, so 1 hour passes in
// the hour model.
TEST(UnitSizeChecksTest, PupilsAndHoursOfALine)
{
    // Group kind 89 with subject D is exempt from UE2: its 900 minutes pass although they exceed
    // the 675 (15 times 45) allowed elsewhere.
    const Line newcomers = With(kUnitMain, [](Line& l) { l.ag = "89"; l.fach = "D"; });
    // The number after the lines is the index of the line whose findings are counted, and the one
    // after the code is how many are expected.
    RunCases({}, {
        {"a course of 51 in BI", "G ", {Pupils(kUnitMain, 51)}, 0, "UE1", 1},
        {"a course of 51 in SP", "G ", {Subject(Pupils(kUnitMain, 51), "SP")}, 0, "UE1", 0},
        {"a course of 50", "G ", {Pupils(kUnitMain, 50)}, 0, "UE1", 0},
        {"a class lesson of 60", "G ", {With(Pupils(kUnitMain, 60), [](Line& l) { l.p = "a"; })}, 0, "UE1", 0},
        {"a pupil line of 51 under BI", "G ", {kUnitMain, Pupils(kUnitPupil, 51)}, 1, "UE1", 1},
        {"a pupil line of 51 in SP under BI", "G ", {kUnitMain, Subject(Pupils(kUnitPupil, 51), "SP")}, 1, "UE1", 0},
        {"a course of 51 at a college", "WB", {Pupils(kUnitMain, 51)}, 0, "UE1", 0},
        {"15 hours", "G ", {WithHours(kUnitMain, 15)}, 0, "UE2", 0},
        {"16 hours", "G ", {WithHours(kUnitMain, 16)}, 0, "UE2", 1},
        {"16 hours of FU", "G ", {Subject(WithHours(kUnitMain, 16), "FU")}, 0, "UE2", 0},
        {"a team line of 675 minutes", "G ", {WithHours(kUnitMain, 675), WithHours(kTeam, 675)}, 1, "UE2", 0, MinuteModel},
        {"a team line of 700 minutes", "G ", {WithHours(kUnitMain, 675), WithHours(kTeam, 700)}, 1, "UE2", 1, MinuteModel},
        {"a team line of 700 minutes under FU", "G ", {Subject(WithHours(kUnitMain, 675), "FU"), WithHours(kTeam, 700)}, 1,
         "UE2", 0, MinuteModel},
        {"900 minutes of D in group kind 89", "G ", {WithHours(newcomers, 900)}, 0, "UE2", 0, MinuteModel},
        {"16 hours at a Waldorf school", "FW", {WithHours(kUnitMain, 16)}, 0, "UE2", 0},
        {"19 minutes", "G ", {WithHours(kUnitMain, 19)}, 0, "UE3", 1, MinuteModel},
        {"20 minutes", "G ", {WithHours(kUnitMain, 20)}, 0, "UE3", 0, MinuteModel},
        {"a team line of 19 minutes", "G ", {WithHours(kUnitMain, 45), WithHours(kTeam, 19)}, 1, "UE3", 1, MinuteModel},
        {"1 hour in the hour model", "G ", {WithHours(kUnitMain, 1)}, 0, "UE3", 0},
    });
}

// These checks look at the unit as a whole. UE6 adds the hours of main and team lines: 4 + 9 + 9 =
// 22 is found, 4 + 9 + 7 = 20 is not, and 9 more on a pupil line change nothing. In minutes the
// same limit is 20 times 45 = 900.
TEST(UnitSizeChecksTest, LinesOfAUnit)
{
    // With two team lines of 9 hours this unit reaches 22 hours, which UE6 would report for BI.
    const Line newcomers = With(kUnitMain, [](Line& l) { l.ag = "89"; l.fach = "D"; });
    // UE8 adds pupils over main and pupil lines and hours over main and team lines: 40 + 20 pupils
    // may have 4 + 2 = 6 hours, but not 4 + 3 = 7.
    RunCases({}, {
        {"only pupils of other schools in BI", "G ", {Pupils(kUnitMain, 10, -1)}, 0, "UE4", 1},
        {"only pupils of other schools in TM", "G ", {Subject(Pupils(kUnitMain, 10, -1), "TM")}, 0, "UE4", 0},
        {"only pupils of other schools in M", "G ", {Subject(Pupils(kUnitMain, 10, -1), "M")}, 0, "UE4", 1},
        {"only pupils of other schools in EF", "G ", {With(Pupils(kUnitMain, 10, -1), [](Line& l) { l.jg = "EF"; })}, 0,
         "UE4", 0},
        {"a pupil line of the school's own pupils", "G ", {Pupils(kUnitMain, 10, -1), Pupils(kUnitPupil, 5)}, 0, "UE4", 0},
        {"the only line with pupils from other schools", "G ", {Pupils(kUnitMain, 0), Pupils(kUnitPupil, 5, -1)}, 0, "UE4",
         1},
        {"no pupils at all", "G ", {Pupils(kUnitMain, 0, -1)}, 0, "UE4", 0},
        {"five team teachers", "G ", {kUnitMain, kTeam, kTeam, kTeam, kTeam, kTeam}, 0, "UE5", 1},
        {"four team teachers", "G ", {kUnitMain, kTeam, kTeam, kTeam, kTeam}, 0, "UE5", 0},
        {"4 and two team lines of 9 hours", "G ", {kUnitMain, WithHours(kTeam, 9), WithHours(kTeam, 9)}, 0, "UE6", 1},
        {"4, 9 and 7 hours", "G ", {kUnitMain, WithHours(kTeam, 9), WithHours(kTeam, 7)}, 0, "UE6", 0},
        {"hours of a pupil line are not added", "G ", {kUnitMain, WithHours(kTeam, 9), WithHours(kTeam, 7), WithHours(kUnitPupil, 9)}, 0,
         "UE6", 0},
        {"22 hours of GU", "G ", {Subject(kUnitMain, "GU"), WithHours(kTeam, 9), WithHours(kTeam, 9)}, 0, "UE6", 0},
        {"22 hours of D in group kind 89", "G ", {newcomers, WithHours(kTeam, 9), WithHours(kTeam, 9)}, 0, "UE6", 0},
        {"900 minutes", "G ", {WithHours(kUnitMain, 500), WithHours(kTeam, 400)}, 0, "UE6", 0, MinuteModel},
        {"901 minutes", "G ", {WithHours(kUnitMain, 500), WithHours(kTeam, 401)}, 0, "UE6", 1, MinuteModel},
        {"a team line of more hours than the main line", "G ", {kUnitMain, WithHours(kTeam, 5)}, 1, "UE7", 1},
        {"a team line of the main line's hours", "G ", {kUnitMain, WithHours(kTeam, 4)}, 1, "UE7", 0},
        {"60 pupils in 6 hours", "G ", {WithHours(Pupils(kUnitMain, 40), 4), Pupils(kUnitPupil, 20), WithHours(kTeam, 2)}, 0, "UE8",
         0},
        {"60 pupils in 7 hours", "G ", {WithHours(Pupils(kUnitMain, 40), 4), Pupils(kUnitPupil, 20), WithHours(kTeam, 3)}, 0, "UE8",
         1},
        {"60 pupils in 270 minutes", "G ", {WithHours(Pupils(kUnitMain, 60), 270)}, 0, "UE8", 0, MinuteModel},
        {"60 pupils in 271 minutes", "G ", {WithHours(Pupils(kUnitMain, 60), 271)}, 0, "UE8", 1, MinuteModel},
        {"120 pupils", "G ", {Pupils(kUnitMain, 100), Pupils(kUnitPupil, 20)}, 0, "UE9", 0},
        {"121 pupils", "G ", {Pupils(kUnitMain, 100), Pupils(kUnitPupil, 21)}, 0, "UE9", 1},
        {"a class lesson of 60 pupils", "G ", {With(Pupils(kUnitMain, 60), [](Line& l) { l.p = "a"; })}, 0, "UE9", 0},
    });
}

// UKF2 expects at least three times as many girls in the lessons of the upper school as in its
// classes: 30 girls need 90, so 60 + 29 = 89 is found and 60 + 30 passes.
TEST(UnitSizeChecksTest, FemalePupilsOfTheUpperSchool)
{
    // Returns the step that fills the class data; it captures the count by value because it runs
    // after this call has ended. The 50 girls of grade 05 must stay out of the sum, or 90 in
    // lessons would no longer suffice.
    const auto classes = [](int female) {
        return [female](TeachingRunFixture& f) {
            f.classRow({{QStringLiteral("K81JG"), QStringLiteral("EF")}, {QStringLiteral("K81SW"), female}});
            f.classRow({{QStringLiteral("K81JG"), QStringLiteral("05")}, {QStringLiteral("K81SW"), 50}});
        };
    };
    // Also moves the line to EF, since a line of grade 05 adds nothing to the count.
    const auto female = [](Line l, int sw) {
        l.jg = "EF";
        l.sw = sw;
        return l;
    };
    // The 10 extra girls on a team line or in grade 05 would lift 89 to 99 and hide the finding if
    // they were counted.
    RunCases({}, {
        {"30 in classes, 89 in lessons", "GY", {female(kUnitMain, 60), female(kUnitPupil, 29)}, kWholeSurvey, "UKF2", 1,
         classes(30)},
        {"30 in classes, 90 in lessons", "GY", {female(kUnitMain, 60), female(kUnitPupil, 30)}, kWholeSurvey, "UKF2", 0,
         classes(30)},
        {"team lines are not counted", "GY", {female(kUnitMain, 60), female(kUnitPupil, 29), female(kTeam, 10)},
         kWholeSurvey, "UKF2", 1, classes(30)},
        {"other grades are not counted", "GY",
         {female(kUnitMain, 60), female(kUnitPupil, 29), With(kUnitPupil, [](Line& l) { l.sw = 10; })}, kWholeSurvey, "UKF2",
         1, classes(30)},
        {"at G", "G ", {female(kUnitMain, 60)}, kWholeSurvey, "UKF2", 0, classes(30)},
    });
}

}  // namespace

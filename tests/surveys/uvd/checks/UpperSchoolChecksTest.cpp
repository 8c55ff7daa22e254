// Courses, groups and the upper school (UKU3, UKR, UKY3, UKY4, UU1, UU2,
// UV2, UV321, UV34, and the whole-survey UKVD1 to UKVM3): each case a
// school form, the lines of a unit (the first looked at), the classes and
// whether the check finds its code.
#include "ClassCheckHarness.h"

#include <optional>
#include <utility>

#include <gtest/gtest.h>

using uvd_testing::C;
using uvd_testing::ClassCheckBench;
using uvd_testing::L;

namespace {

// One run of a single check at one school. The function name doubles as the code the check is
// expected to record, so a case names it once. The school number comes last with a default because
// only a case about a particular school, such as UKR at 184871, has to give it.
struct UpperSchoolCase {
    const char* what;
    const char* form;
    const char* function;
    std::vector<L> lines;
    bool found;
    const char* number = "100005";
};

// All cases share one bench, so form and number are set anew before each; otherwise the case after
// 184871 would still run under that number. No classes are passed, so checks that need class data
// don't belong here.
void RunUpperSchoolCases(const std::vector<UpperSchoolCase>& cases)
{
    ClassCheckBench bench;
    for (const UpperSchoolCase& c : cases) {
        SCOPED_TRACE(c.what);
        bench.asSchool(QString::fromUtf8(c.form), QString::fromUtf8(c.number));
        EXPECT_EQ(bench.found(QString::fromUtf8(c.function), c.function, c.lines, {}), c.found);
    }
}

// UU1 and UU2 share the limit of 45 pupils but divide the subjects: 46 pupils in KR are a finding
// of UU2 and not of UU1. A pupil line without a subject is judged by that of its main line, as the
// case under EN shows.
TEST(UpperSchoolChecks, GroupKindsSubjectsAndSizes)
{
    // The branch R is what the pupil line takes over in the UKU3 cases. The group kind 05 is not
    // taken over: the pupil line is reported for having none of its own.
    const L mainR{.jg = "07", .bg = "R", .ag = "05", .fach = "D"};
    // A line without zm is a main line. Designated initializers must follow the order in which L
    // declares its members, so a new value can't be placed freely.
    RunUpperSchoolCases({
        {"a pupil line inherits the branch", "GE", "UKU3", {{.zm = "F", .jg = "07"}, mainR}, true},
        {"a pupil line with a group kind", "GE", "UKU3", {{.zm = "F", .jg = "07", .ag = "06"}, mainR}, false},
        {"a pupil line without branch", "R ", "UKU3", {{.zm = "F", .jg = "07"}, {.jg = "07"}}, false},
        {"a pupil line at GY", "GY", "UKU3", {{.zm = "F", .jg = "07"}, mainR}, false},
        {"GO at an adult-education college", "WB", "UKR", {{.zm = "T", .fach = "GO"}}, true},
        {"GO at 184871", "WB", "UKR", {{.fach = "GO"}}, false, "184871"},
        {"GO at GY", "GY", "UKR", {{.fach = "GO"}}, false},
        {"VF in group kind 76", "PS", "UKY4", {{.ag = "76", .fach = "VF"}}, true},
        {"VF in group kind 70", "GY", "UKY4", {{.ag = "70", .fach = "VF"}}, false},
        {"VF on a pupil line", "GY", "UKY4", {{.zm = "F", .ag = "76", .fach = "VF"}}, false},
        {"45 pupils", "R ", "UU1", {{.jg = "07", .fach = "D", .s = 45}}, false},
        {"46 pupils", "R ", "UU1", {{.jg = "07", .fach = "D", .s = 46}}, true},
        {"46 pupils of 98", "R ", "UU1", {{.jg = "98", .fach = "D", .s = 46}}, false},
        {"46 pupils in religion", "R ", "UU1", {{.jg = "07", .fach = "KR", .s = 46}}, false},
        {"46 pupils in religion: UU2", "R ", "UU2", {{.jg = "07", .fach = "KR", .s = 46}}, true},
        {"a pupil line under religion", "G ", "UU2", {{.zm = "F", .jg = "07", .s = 46}, {.fach = "EN"}}, true},
        {"a team-teaching line", "G ", "UU1", {{.zm = "T", .jg = "07", .s = 46}, {.fach = "D"}}, false},
        {"at a Waldorf school", "FW", "UU1", {{.jg = "07", .fach = "D", .s = 46}}, false},
        {"C6 in group kind 72", "GY", "UV34", {{.ag = "72", .fach = "C6"}}, true},
        {"C2 in group kind 72", "GY", "UV34", {{.ag = "72", .fach = "C2"}}, false},
        {"C6 at R", "R ", "UV34", {{.ag = "72", .fach = "C6"}}, false},
    });
}

// UV2 wants a pupil line that holds the school's own pupils or no pupils at all. A pupil line with
// 3 pupils of other schools doesn't satisfy it, nor does a team-teaching line.
TEST(UpperSchoolChecks, PupilsOfOtherSchoolsNeedALineOfTheirOwn)
{
    // Stands first in the lists because the first line is the one looked at; the -1 marks its 20
    // pupils as those of other schools.
    const L q1{.jg = "Q1", .s = 20, .fremd = -1};
    RunUpperSchoolCases({
        {"with a pupil line of own pupils", "GY", "UV2", {q1, {.zm = "F", .jg = "Q1", .s = 12}}, false},
        {"with a pupil line of none", "GY", "UV2", {q1, {.zm = "F", .jg = "Q1", .fremd = -1}}, false},
        {"with a pupil line of other schools", "GY", "UV2", {q1, {.zm = "F", .jg = "Q1", .s = 3, .fremd = -1}}, true},
        {"with a team-teaching line only", "GY", "UV2", {q1, {.zm = "T", .jg = "Q1"}}, true},
        {"alone", "GE", "UV2", {q1}, true},
        {"grade 10", "GE", "UV2", {{.jg = "10", .s = 20, .fremd = -1}}, false},
        {"own pupils only", "GE", "UV2", {{.jg = "Q1", .s = 20}}, false},
    });
}

// The digit of the subject code is the grade in which the language may start: F6 is found in 05
// but not in 06, S9 is found in 08. A 0 stands for EF, so F0 is still too early in grade 10.
TEST(UpperSchoolChecks, LanguagesStartingInALaterGrade)
{
    // A main line is reported only when its unit has a pupil line too: L7 in grade 06 is found
    // with this one and passes alone.
    const L pupil05{.zm = "F", .jg = "05"};
    RunUpperSchoolCases({
        {"F6 in grade 05", "GY", "UV321", {{.zm = "F", .jg = "05", .fach = "F6"}}, true},
        {"F6 in grade 06", "GY", "UV321", {{.zm = "F", .jg = "06", .fach = "F6"}}, false},
        {"F0 in grade 10", "GE", "UV321", {{.zm = "F", .jg = "10", .fach = "F0"}}, true},
        {"F0 in EF", "GE", "UV321", {{.zm = "F", .jg = "EF", .fach = "F0"}}, false},
        {"S9 in grade 08", "SK", "UV321", {{.zm = "F", .jg = "08", .fach = "S9"}}, true},
        {"L8 in grade 08", "R ", "UV321", {{.zm = "F", .jg = "08", .fach = "L8"}}, false},
        {"GE in grade 05", "GY", "UV321", {{.zm = "F", .jg = "05", .fach = "GE"}}, false},
        {"E6 in grade 05: not a language of the list", "GY", "UV321", {{.zm = "F", .jg = "05", .fach = "E6"}}, false},
        {"a main line of L7 with a pupil line", "GY", "UV321", {{.jg = "06", .fach = "L7"}, pupil05}, true},
        {"a main line of L7 alone", "GY", "UV321", {{.jg = "06", .fach = "L7"}}, false},
        {"at a primary school", "G ", "UV321", {{.zm = "F", .jg = "05", .fach = "F6"}}, false},
    });
}

// UKY3 reads the school's pupil totals once per run.
TEST(UpperSchoolChecks, BoysAtASchoolOfGirls)
{
    // The bench is kept for the whole test while the totals change under it, so each expectation
    // depends on the last totals call before it.
    ClassCheckBench bench(QStringLiteral("GY"));
    // 18 girls among 20 pupils leave two boys, which contradicts totals that count girls only.
    const std::vector<L> boys{{.jg = "EF", .s = 20, .sw = 18}};
    // The school's totals row, a value of -1 stored as Null; none at all
    // without a row.
    auto totals = [&](std::optional<std::pair<int, int>> row) {
        // Removing the old row first leaves the school with one row at most, and with none when no
        // totals are passed.
        bench.f.t.survey(QStringLiteral("DELETE FROM Satz84"));
        if (!row)
            return;
        auto value = [](int v) { return v < 0 ? QVariant() : QVariant(v); };
        bench.f.t.survey(QStringLiteral("INSERT INTO Satz84 (zSNR, K84S, K84SW) VALUES (?, ?, ?)"),
                         {bench.f.school(), value(row->first), value(row->second)});
    };
    const QString ukY3 = QStringLiteral("UKY3");
    totals(std::pair{300, 300});
    EXPECT_TRUE(bench.found(ukY3, "UKY3", boys, {})) << "a school of girls";
    EXPECT_FALSE(bench.found(ukY3, "UKY3", {{.jg = "EF", .s = 20, .sw = 20}}, {})) << "girls only";
    EXPECT_FALSE(bench.found(ukY3, "UKY3", {{.jg = "EF", .s = 20, .sw = 18, .fremd = -1}}, {}))
        << "with pupils of other schools";
    EXPECT_FALSE(bench.found(ukY3, "UKY3", {{.jg = "10", .s = 20, .sw = 18}}, {})) << "below the upper school";
    totals(std::pair{300, 150});
    EXPECT_FALSE(bench.found(ukY3, "UKY3", boys, {})) << "a mixed school";
    totals(std::pair{300, -1});
    EXPECT_FALSE(bench.found(ukY3, "UKY3", boys, {})) << "no count of girls";
    totals(std::nullopt);
    EXPECT_FALSE(bench.found(ukY3, "UKY3", boys, {})) << "no totals";
    // The totals of a school of girls are put back so that the school form alone explains why
    // nothing is found at R.
    totals(std::pair{300, 300});
    bench.asSchool(QStringLiteral("R "));
    EXPECT_FALSE(bench.found(ukY3, "UKY3", boys, {})) << "at R";
}

// UKVD1 compares the pupils in German lessons of EF with the pupils of its classes and reports
// when the lessons hold fewer. Each expectation changes one line around the gap of two pupils
// between 50 and 52.
TEST(UpperSchoolChecks, GermanAndMathematicsReachEveryPupil)
{
    ClassCheckBench bench(QStringLiteral("GY"));
    // Only the first two rows count for EF, 25 + 27 = 52. The rows of 99 would push the sum out of
    // reach if Q1, or a grade 10 class with part-class grade EF, were included.
    const std::vector<C> ef{{.jg = "EF", .s = 25}, {.jg = "EF", .s = 27}, {.jg = "Q1", .s = 99},
                            {.jg = "10", .tk = "1", .jgt = "EF", .s = 99}};
    const L d30{.jg = "EF", .fach = "D", .s = 30};
    // The trailing blank must not matter: without these 20 pupils the lessons would reach only 32
    // of 52 even with the third line.
    const L d20{.jg = "EF", .fach = "D ", .s = 20, .unit = "0002"};
    const L d2{.jg = "EF", .fach = "D", .s = 2, .unit = "0003"};
    const QStringList ukvd1{QStringLiteral("UKVD1")};
    EXPECT_EQ(bench.wholeSurveyCodes(ukvd1, {d30, d20}, ef), ukvd1) << "50 of 52";
    EXPECT_TRUE(bench.wholeSurveyCodes(ukvd1, {d30, d20, d2}, ef).isEmpty()) << "52 of 52";
    EXPECT_EQ(bench.wholeSurveyCodes(ukvd1, {d30, d20, {.jg = "EF", .fach = "D", .s = 2, .fremd = -1, .unit = "0003"}},
                                     ef),
              ukvd1)
        << "pupils of other schools do not count";
    // The pupil line has no subject and its main line belongs to Q1, so its 2 pupils count by
    // their own grade but by the main line's German, giving 52.
    EXPECT_TRUE(bench.wholeSurveyCodes(
                         ukvd1, {d30, d20, {.zm = "F", .jg = "EF", .s = 2, .unit = "0004"}, {.jg = "Q1", .fach = "D", .unit = "0004"}},
                         ef)
                    .isEmpty())
        << "a pupil line counts by its main line's subject";
    // The 2 pupils would close the gap to 52 if team-teaching lines were counted.
    EXPECT_EQ(bench.wholeSurveyCodes(ukvd1, {d30, d20, {.zm = "T", .jg = "EF", .s = 2}}, ef), ukvd1)
        << "team-teaching lines count nothing";

    const QStringList all{QStringLiteral("UKVD1"), QStringLiteral("UKVD2"), QStringLiteral("UKVD3"),
                          QStringLiteral("UKVM1"), QStringLiteral("UKVM2"), QStringLiteral("UKVM3")};
    // The endings 1, 2 and 3 stand for EF, Q1 and Q2. EF has a pupil but no lessons, so both its
    // codes appear; Q2 has mathematics for its one pupil but no German, so only UKVD3 does. Q1 has
    // no pupils, and nothing is reported for it.
    EXPECT_EQ(bench.wholeSurveyCodes(all, {{.jg = "Q2", .fach = "M", .s = 1}}, {{.jg = "Q2", .s = 1}, {.jg = "EF", .s = 1}}),
              (QStringList{QStringLiteral("UKVD1"), QStringLiteral("UKVD3"), QStringLiteral("UKVM1")}));
    bench.asSchool(QStringLiteral("R "));
    // The same classes without any lessons would be a finding at GY, so the empty result is due to
    // the school form.
    EXPECT_TRUE(bench.wholeSurveyCodes(all, {}, ef).isEmpty()) << "at R";
}

}  // namespace

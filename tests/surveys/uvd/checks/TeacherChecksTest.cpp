// The teachers of the lines (ULA, ULD, ULE): each case the school's
// teachers and their subject entries, the lines of a unit (the first looked
// at) and whether the check finds its code.
#include "ClassCheckHarness.h"

#include <gtest/gtest.h>

using uvd_testing::ClassCheckBench;
using uvd_testing::L;

namespace {

// Both texts reach the bench exactly as written, including case and blanks, because several cases
// test how such differences are compared.
struct Entry {
    const char* teacher;
    const char* entry;
};

// The first of the lines is the one looked at, so a team or pupil line stands before its main
// line. The function name doubles as the code expected from it.
struct TeacherCase {
    const char* what;
    const char* function;
    const char* teacher;  // U71LEHK of the looked-at line
    std::vector<L> lines;
    std::vector<Entry> entries;
    bool found;
    const char* form = "GY";
};

// One bench serves all cases. The school form is set and the entries are cleared for each, so
// nothing carries over; the two teachers ABC and XYZ stay the same throughout.
void RunTeacherCases(const std::vector<TeacherCase>& cases)
{
    ClassCheckBench bench;
    bench.teachers = {{QStringLiteral("ABC"), {}}, {QStringLiteral("XYZ"), {}}};
    for (const TeacherCase& c : cases) {
        SCOPED_TRACE(c.what);
        bench.asSchool(QString::fromUtf8(c.form));
        bench.qualifications.clear();
        for (const Entry& e : c.entries)
            bench.qualifications.append({QString::fromUtf8(e.teacher), QString::fromUtf8(e.entry)});
        std::vector<L> lines = c.lines;
        EXPECT_EQ(bench.foundWithTeacher(QString::fromUtf8(c.function), c.function, lines, c.teacher), c.found);
    }
}

TEST(TeacherChecks, TeacherCodesOfTheSchool)
{
    const L main{.jg = "07", .fach = "D"};
    // The code must match exactly: "abc" and "ABC " count as unknown beside ABC, and so does an
    // empty code. Pupil lines and the form FW are exempt, team lines are not.
    RunTeacherCases({
        {"a teacher of the school", "ULA", "ABC", {main}, {}, false},
        {"an unknown code", "ULA", "ABD", {main}, {}, true},
        {"another letter case", "ULA", "abc", {main}, {}, true},
        {"a trailing blank", "ULA", "ABC ", {main}, {}, true},
        {"an empty code", "ULA", "", {main}, {}, true},
        {"a team-teaching line", "ULA", "ABD", {{.zm = "T"}, main}, {}, true},
        {"a pupil line", "ULA", "ABD", {{.zm = "F", .jg = "07"}, main}, {}, false},
        {"a Waldorf school", "ULA", "ABD", {main}, {}, false, "FW"},
        {"a vocational college", "ULA", "ABD", {main}, {}, true, "BK"},
    });
}

TEST(TeacherChecks, ReligionSubjectsNeedTheirEntry)
{
    // The entry needed can differ from the subject: EN needs ER, and an entry EN does not help; KN
    // needs KR; IL accepts IL or IR. Unlike the codes in ULA, "abc" and "ABC " count here as ABC,
    // but an entry of XYZ never helps ABC.
    RunTeacherCases({
        {"EN with ER", "ULD", "ABC", {{.fach = "EN"}}, {{"ABC", "ER"}}, false},
        {"EN with EN", "ULD", "ABC", {{.fach = "EN"}}, {{"ABC", "EN"}}, true},
        {"KN with KR", "ULD", "ABC", {{.fach = "KN"}}, {{"ABC", "KR"}}, false},
        {"IL with IL", "ULD", "ABC", {{.fach = "IL"}}, {{"ABC", "IL"}}, false},
        {"IL with IR", "ULD", "ABC", {{.fach = "IL"}}, {{"ABC", "IR"}}, false},
        {"IL with ER", "ULD", "ABC", {{.fach = "IL"}}, {{"ABC", "ER"}}, true},
        {"KR without KR", "ULD", "ABC", {{.fach = "KR"}}, {{"ABC", "ER"}, {"XYZ", "KR"}}, true},
        {"KR with kr of abc, as the database compares", "ULD", "ABC", {{.fach = "KR"}}, {{"abc", "kr"}}, false},
        {"KR among the rows of several teachers, ABC's code with a trailing blank", "ULD", "ABC", {{.fach = "KR"}},
         {{"XYZ", "ER"}, {"ABC ", "ER"}, {"XYZ", "KR"}, {"abc", "KR"}}, false},
        {"D is not tested", "ULD", "ABC", {{.fach = "D"}}, {}, false},
        {"a team-teaching line", "ULD", "ABC", {{.zm = "T", .fach = "KR"}, {.fach = "KR"}}, {}, false},
        {"a Waldorf school", "ULD", "ABC", {{.fach = "KR"}}, {}, false, "FW"},
    });
}

TEST(TeacherChecks, EvangelicalAndCatholicEntries)
{
    const L kr{.fach = "KR"};
    const L team{.zm = "T"};
    // A finding needs the opposite entry alone: ER without KR under KR, or KR without ER under EN.
    // Holding neither gives none. Blanks around an entry are ignored, so " ER" beside KR counts as
    // both. The team line has no subject and is judged by the KR line after it.
    RunTeacherCases({
        {"team-teaching under KR with ER only", "ULE", "ABC", {team, kr}, {{"ABC", "ER"}}, true},
        {"team-teaching under KR with both", "ULE", "ABC", {team, kr}, {{"ABC", "ER"}, {"ABC", " KR "}}, false},
        {"KR with neither", "ULE", "ABC", {kr}, {}, false},
        {"EN with KR only", "ULE", "ABC", {{.fach = "EN"}}, {{"ABC", "KR"}}, true},
        {"ER with a blank before ER", "ULE", "ABC", {{.fach = "ER"}}, {{"ABC", " ER"}, {"ABC", "KR"}}, false},
        {"D with KR only", "ULE", "ABC", {{.fach = "D"}}, {{"ABC", "KR"}}, false},
        {"a pupil line under KR", "ULE", "ABC", {{.zm = "F"}, kr}, {{"ABC", "ER"}}, false},
    });
}

}  // namespace

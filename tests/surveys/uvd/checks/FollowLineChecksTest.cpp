// How the run holds the follow lines of a unit against its main line and
// against each other (TB001, TB003, TB004, TH, TI001, TI002, TJ001 to
// TJ003): each case a school form, the lines of one unit in order, the line
// looked at and how many findings of the code it gets in a full run.
#include "TeachingCheckHarness.h"

#include <vector>

#include <gtest/gtest.h>

using namespace surveys::uvd::checks;
using plausi::CheckRunMode;
using uvd_testing::CountOf;
using uvd_testing::TeachingRunFixture;
using uvd_testing::With;

namespace {

// The constants below fill the members by position, so a new member belongs at the end; one put in
// between would shift their values. Members left out keep the defaults given here.
struct FollowCheckLine {
    const char* kind = "F";
    const char* jg = "05";
    const char* p = "";
    const char* bg = "A";
    const char* ag = "";
    int wst = 0;
    const char* fach = "";
    const char* lehk = "";
    // A line that should have no pupils must say so, as kFollowTeam does, because the default is
    // 10.
    int s = 10;
    int sw = 0;
    int fremd = 0;
};

const FollowCheckLine kFollowMain{"H", "05", "", "A", "10", 4, "D", "AB", 20};
// Differs from kFollowMain in grade and course of education, so it is not like the main line
// unless a case makes it so. Its empty group kind stands for the main line's.
const FollowCheckLine kFollowPupil{"F", "06", "", "B", "", 0, "", "", 10};
// The teacher is not the "AB" of the main line, so TJ002 stays silent until a case sets the same
// code.
const FollowCheckLine kFollowTeam{"T", "", "", "", "", 2, "", "CD", 0};

// Adds the line to unit "0001" and returns its number, from which the runner builds the record key
// of the findings.
int AddFollowCheckLine(TeachingRunFixture& f, const FollowCheckLine& l)
{
    // QLatin1String takes each byte as one character, so the texts of a case have to be plain
    // ASCII; an umlaut in UTF-8 would arrive as two characters. U71UEFZ is worked out from lastId
    // before f.line starts.
    return f.line(QStringLiteral("0001"), QLatin1String(l.kind),
                  {{QStringLiteral("U71JG"), QLatin1String(l.jg)},
                   {QStringLiteral("U71P"), QLatin1String(l.p)},
                   {QStringLiteral("U71BG"), QLatin1String(l.bg)},
                   {QStringLiteral("U71AG"), QLatin1String(l.ag)},
                   {QStringLiteral("U71WST"), l.wst},
                   {QStringLiteral("U71FACH"), QLatin1String(l.fach)},
                   {QStringLiteral("U71LEHK"), QLatin1String(l.lehk)},
                   {QStringLiteral("U71S"), l.s},
                   {QStringLiteral("U71SW"), l.sw},
                   {QStringLiteral("U71FREMD"), l.fremd},
                   {QStringLiteral("U71UEFZ"), f.lastId + 1}});
}

struct FollowCheckCase {
    const char* what;
    const char* form;
    std::vector<FollowCheckLine> lines;
    // Index into lines, counted from 0, so 0 is the main line in these cases. It must be below the
    // number of lines.
    std::size_t looked;
    const char* code;
    int found;
};

void RunFollowCheckCases(const std::vector<FollowCheckCase>& cases)
{
    for (const FollowCheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture per case keeps lines and findings of one case out of the next, though each
        // uses unit "0001".
        TeachingRunFixture f(QLatin1String(c.form));
        QStringList ids;
        for (const FollowCheckLine& l : c.lines)
            ids.append(u"0001" + QString::number(AddFollowCheckLine(f, l)));
        // Runs after the whole unit is in place, because the checks compare its lines with each
        // other.
        f.run(CheckRunMode::AllRecords, TeachingChecks());
        // A mismatch does not end the loop, so the remaining cases still run, and the message
        // lists the findings that were there instead.
        EXPECT_EQ(CountOf(f, ids.at(static_cast<qsizetype>(c.looked)), c.code), c.found)
            << f.findings().join(u' ').toStdString();
    }
}

// TB001 wants grade and pupils together, a blank grade counting as none; a college's pupil line
// needs track and group kind too. TB004 marks both lines of an HU unit with a follow line, and TH
// both lines when 98 stands over grade 06. Under 98, a pupil line also of 98 passes if its course
// of education differs (B against A) and is found if it is the same.
TEST(FollowLineChecksTest, PupilLinesAndHuUnits)
{
    RunFollowCheckCases({
        {"a pupil line", "G ", {kFollowMain, kFollowPupil}, 1, "TB001", 0},
        {"a grade without pupils", "G ", {kFollowMain, With(kFollowPupil, [](FollowCheckLine& l) { l.s = 0; })}, 1, "TB001", 1},
        {"pupils without grade", "G ", {kFollowMain, With(kFollowPupil, [](FollowCheckLine& l) { l.jg = " "; })}, 1, "TB001", 1},
        {"a grade without pupils under HU", "G ",
         {With(kFollowMain, [](FollowCheckLine& l) { l.fach = "HU"; }), With(kFollowPupil, [](FollowCheckLine& l) { l.s = 0; })}, 1, "TB001", 0},
        {"pupils without grade at a Waldorf school", "FW", {kFollowMain, With(kFollowPupil, [](FollowCheckLine& l) { l.jg = ""; })}, 1,
         "TB001", 0},
        {"a college's pupil line without track", "WB", {kFollowMain, kFollowPupil}, 1, "TB001", 1},
        {"a college's complete pupil line", "WB",
         {kFollowMain, With(kFollowPupil, [](FollowCheckLine& l) { l.p = "AR"; l.ag = "10"; })}, 1, "TB001", 0},
        {"female pupils where they are not counted", "R ", {kFollowMain, With(kFollowPupil, [](FollowCheckLine& l) { l.sw = 1; })}, 1,
         "TB003", 1},
        {"5 female of 4", "GY", {kFollowMain, With(kFollowPupil, [](FollowCheckLine& l) { l.s = 4; l.sw = 5; })}, 1, "TB003", 1},
        {"4 female of 4", "GY", {kFollowMain, With(kFollowPupil, [](FollowCheckLine& l) { l.s = 4; l.sw = 4; })}, 1, "TB003", 0},
        {"HU with a team line: on the main line", "G ", {With(kFollowMain, [](FollowCheckLine& l) { l.fach = "HU"; }), kFollowTeam}, 0,
         "TB004", 1},
        {"HU with a team line: on the team line", "G ", {With(kFollowMain, [](FollowCheckLine& l) { l.fach = "HU"; }), kFollowTeam}, 1,
         "TB004", 1},
        {"HU alone", "G ", {With(kFollowMain, [](FollowCheckLine& l) { l.fach = "HU"; })}, 0, "TB004", 0},
        {"HU with a pupil line at a Waldorf school", "FW", {With(kFollowMain, [](FollowCheckLine& l) { l.fach = "HU"; }), kFollowPupil}, 1,
         "TB004", 0},
        {"grade 98 with another course of education", "G ",
         {With(kFollowMain, [](FollowCheckLine& l) { l.jg = "98"; }), With(kFollowPupil, [](FollowCheckLine& l) { l.jg = "98"; })}, 0, "TH", 0},
        {"grade 98 with a pupil line of grade 06: main line", "G ", {With(kFollowMain, [](FollowCheckLine& l) { l.jg = "98"; }), kFollowPupil},
         0, "TH", 1},
        {"grade 98 with a pupil line of grade 06: pupil line", "G ",
         {With(kFollowMain, [](FollowCheckLine& l) { l.jg = "98"; }), kFollowPupil}, 1, "TH", 1},
        {"grade 98 with a pupil line like it", "G ",
         {With(kFollowMain, [](FollowCheckLine& l) { l.jg = "98"; }), With(kFollowPupil, [](FollowCheckLine& l) { l.jg = "98"; l.bg = "A"; })}, 0,
         "TH", 1},
        {"grade 98 at a college: the pupil line only", "WB",
         {With(kFollowMain, [](FollowCheckLine& l) { l.jg = "98"; }), kFollowPupil}, 0, "TH", 0},
    });
}

// TI001 holds a pupil line against the main line, TI002 the pupil lines against each other. TI002
// puts its one finding on the main line, and the two alike need not be neighbours: in the first
// such case they are the first and third pupil lines.
TEST(FollowLineChecksTest, PupilLinesAlikeBySchoolForm)
{
    // Alike in grade and course of education, but with group kind 20 and 3 pupils. G ignores these
    // two; H compares the group kind and so lets the line pass.
    const FollowCheckLine same = With(kFollowPupil, [](FollowCheckLine& l) { l.jg = "05"; l.bg = "A"; l.ag = "20"; l.s = 3; });
    // An empty or blank group kind is read as the main line's, so at H " " under "10" is alike. At
    // GY the digit of a language course matters: F1 under F2 passes and F2 under F2 is found. E1
    // under F2 is found even in another grade, as a subject of its own, and so is "F" under "F",
    // which has no digit.
    RunFollowCheckCases({
        {"like the main line but pupils and group kind", "G ", {kFollowMain, same}, 1, "TI001", 1},
        {"another grade", "G ", {kFollowMain, kFollowPupil}, 1, "TI001", 0},
        {"another group kind at H", "H ", {kFollowMain, same}, 1, "TI001", 0},
        {"a blank group kind at H", "H ", {kFollowMain, With(same, [](FollowCheckLine& l) { l.ag = " "; })}, 1, "TI001", 1},
        {"F1 under F2", "GY", {With(kFollowMain, [](FollowCheckLine& l) { l.fach = "F2"; }), With(same, [](FollowCheckLine& l) { l.fach = "F1"; })},
         1, "TI001", 0},
        {"F2 under F2", "GY", {With(kFollowMain, [](FollowCheckLine& l) { l.fach = "F2"; }), With(same, [](FollowCheckLine& l) { l.fach = "F2"; })},
         1, "TI001", 1},
        {"E1 under F2", "GY", {With(kFollowMain, [](FollowCheckLine& l) { l.fach = "F2"; }), With(kFollowPupil, [](FollowCheckLine& l) { l.fach = "E1"; })},
         1, "TI001", 1},
        {"a subject of its own under D", "GY", {kFollowMain, With(kFollowPupil, [](FollowCheckLine& l) { l.fach = "E"; })}, 1, "TI001", 1},
        {"F under F: a course by the blank rule", "R ",
         {With(kFollowMain, [](FollowCheckLine& l) { l.fach = "F"; }), With(same, [](FollowCheckLine& l) { l.fach = "F"; l.ag = "10"; })}, 1,
         "TI001", 1},
        {"F under F by the digit rule: a subject of its own", "GY",
         {With(kFollowMain, [](FollowCheckLine& l) { l.fach = "F"; }), With(kFollowPupil, [](FollowCheckLine& l) { l.fach = "F"; })}, 1, "TI001", 1},
        {"an empty subject under an empty one by the blank rule", "GE",
         {With(kFollowMain, [](FollowCheckLine& l) { l.fach = ""; }), kFollowPupil}, 1, "TI001", 0},
        {"a college: another track", "WB", {kFollowMain, With(same, [](FollowCheckLine& l) { l.ag = "10"; l.p = "AR"; })}, 1,
         "TI001", 0},
        {"a college: the same", "WB", {kFollowMain, With(same, [](FollowCheckLine& l) { l.ag = "10"; })}, 1, "TI001", 1},
        {"a Waldorf school", "FW", {kFollowMain, same}, 1, "TI001", 0},
        {"first and third alike: once on the main line", "G ", {kFollowMain, kFollowPupil, same, kFollowPupil}, 0, "TI002", 1},
        {"none alike", "G ", {kFollowMain, kFollowPupil, same}, 0, "TI002", 0},
        {"alike by the main line's group kind at H", "H ",
         {kFollowMain, With(kFollowPupil, [](FollowCheckLine& l) { l.ag = "10"; }), kFollowPupil}, 0, "TI002", 1},
        {"another second letter of a language course", "GY",
         {With(kFollowMain, [](FollowCheckLine& l) { l.fach = "F2"; }), With(kFollowPupil, [](FollowCheckLine& l) { l.fach = "F1"; }),
          With(kFollowPupil, [](FollowCheckLine& l) { l.fach = "F3"; })},
         0, "TI002", 0},
        {"another course of education", "G ", {kFollowMain, kFollowPupil, With(kFollowPupil, [](FollowCheckLine& l) { l.bg = "C"; })}, 0,
         "TI002", 0},
        {"at a Waldorf school", "FW", {kFollowMain, kFollowPupil, kFollowPupil}, 0, "TI002", 0},
    });
}

// TJ003 compares the team lines with each other and reports on the main line, so the team line
// itself expects 0. In its first case a pupil line stands between the two lines of "CD", which
// must not hide the repeat.
TEST(FollowLineChecksTest, TeamTeachingLines)
{
    RunFollowCheckCases({
        {"a team line", "G ", {kFollowMain, kFollowTeam}, 1, "TJ001", 0},
        {"a team line without hours", "G ", {kFollowMain, With(kFollowTeam, [](FollowCheckLine& l) { l.wst = 0; })}, 1, "TJ001", 1},
        {"a team line without teacher", "G ", {kFollowMain, With(kFollowTeam, [](FollowCheckLine& l) { l.lehk = ""; })}, 1, "TJ001", 1},
        {"the unit's own teacher", "G ", {kFollowMain, With(kFollowTeam, [](FollowCheckLine& l) { l.lehk = "AB"; })}, 1, "TJ002", 1},
        {"the own teacher at a Waldorf school", "FW", {kFollowMain, With(kFollowTeam, [](FollowCheckLine& l) { l.lehk = "AB"; })}, 1,
         "TJ002", 0},
        {"two team lines of one teacher: on the main line", "G ", {kFollowMain, kFollowTeam, kFollowPupil, kFollowTeam}, 0, "TJ003", 1},
        {"two team lines of one teacher: not on the team line", "G ", {kFollowMain, kFollowTeam, kFollowTeam}, 1, "TJ003", 0},
        {"two team teachers", "G ", {kFollowMain, kFollowTeam, With(kFollowTeam, [](FollowCheckLine& l) { l.lehk = "EF"; })}, 0, "TJ003", 0},
    });
}

}  // namespace

// A line that teaches a whole grade, or the part of a grade in one branch
// of the school, cannot have more pupils than the classes of that grade and
// branch together. The general schools compare the branch (U71BG) with the
// classes' K81SGL; the Waldorf schools the education area (U71TK).
#include "surveys/uvd/checks/TeachingClassRules.h"

#include "core/App.h"

#include <array>

namespace surveys::uvd::checks {

namespace {

using plausi::data::LessonCheckRow;

bool GeneralOrSpecialNeedsNotWaldorf(const TeachingRun& run)
{
    const core::SchoolContext& s = run.app.school;
    return (s.IsGeneralSchool || s.IsSpecialNeedsSchool) && !s.IsWaldorfSchool;
}

// A whole-grade line: a main or pupil line of a grade, not across grades,
// without pupils of other schools and without parallel class.
bool WholeGradeLine(const LessonCheckRow& l)
{
    return MainOrPupilLine(l) && !EqualsLatin1(l.U71JG, "98") && l.U71FREMD == 0 && HoldsOnlyBlanks(l.U71P);
}

// --- general and special-needs schools -------------------------------------------

// One row of the branch counts: at the school forms, a whole-grade line of
// one of the branches is held against the classes of its grade (rule A)
// whose K81SGL is the line's branch, both with their blanks stripped where
// the row says so, as stored otherwise.
struct BranchCount {
    const char* code;
    std::array<const char*, 5> forms;
    std::array<const char*, 5> branches;
    bool trimmed;
};

constexpr BranchCount kBranchCounts[] = {
    {"UKT1", {"GM", "R ", "SK"}, {"H"}, true},
    {"UKT3", {"GM", "H ", "SK"}, {"R"}, true},
    {"UKT3", {"S "}, {"R00"}, false},
    {"UKT3", {"R "}, {"R01"}, false},
    {"UKT5", {"GM", "SK"}, {"GY"}, true},
    {"UKT7", {"GY", "GE"}, {"GY9"}, true},
    {"UKT8", {"GE"}, {"Y8"}, true},
    {"UKT10", {"GM", "SK"}, {"RH"}, true},
    {"UKT11", {"SK"}, {"ER"}, true},
    {"UKT12", {"SK"}, {"GR"}, true},
    {"UKT13", {"GY"}, {"G01"}, true},
    {"UKT14", {"GE", "SK"}, {"GGS", "GRH", "GGY", "SSI", "SRH"}, false},
    {"UKT15", {"GE", "GY"}, {"GY8"}, false},
};

bool CountByBranch(TeachingRun& run, const LessonCheckRow& l, const char* code)
{
    if (!WholeGradeLine(l))
        return true;
    const QString& form = run.app.school.SchoolForm;
    for (const BranchCount& row : kBranchCounts) {
        if (qstrcmp(row.code, code) != 0 || !OneOf(form, row.forms))
            continue;
        const QString branch = row.trimmed ? TrimBlanks(l.U71BG) : l.U71BG;
        if (!OneOf(branch, row.branches))
            return true;
        return CountWithinClassesNamingGrade(run, code, l.U71JG, l.U71S, false, [&](const LessonClassRow& c) {
            return InGrade(c, l.U71JG, GradeRule::A) && (row.trimmed ? TrimBlanks(c.K81SGL) : c.K81SGL) == branch;
        });
    }
    return true;
}

// UKT0: a whole-grade line without branch against the classes of its grade
// (rule B) without branch; at "G " against every class of the grade.
bool UKT0(TeachingRun& run, const LessonCheckRow& l)
{
    const QString& form = run.app.school.SchoolForm;
    if (!GeneralOrSpecialNeedsNotWaldorf(run) || form == u"GY" || !WholeGradeLine(l) || !HoldsOnlyBlanks(l.U71BG))
        return true;
    if ((form == u"G " && EqualsLatin1(l.U71JG, "05")) || (form == u"S " && EqualsLatin1(l.U71JG, "71"))
        || (form == u"GE" && IsAny(l.U71JG, {"03", "04"})))
        return true;
    const bool everyClass = form == u"G ";
    return CountWithinClassesNamingGrade(run, "UKT0", l.U71JG, l.U71S, false, [&](const LessonClassRow& c) {
        return InGrade(c, l.U71JG, GradeRule::B) && (everyClass || HoldsOnlyBlanks(c.K81SGL));
    });
}

bool UKT1(TeachingRun& run, const LessonCheckRow& l) { return CountByBranch(run, l, "UKT1"); }
bool UKT3(TeachingRun& run, const LessonCheckRow& l) { return CountByBranch(run, l, "UKT3"); }
bool UKT5(TeachingRun& run, const LessonCheckRow& l) { return CountByBranch(run, l, "UKT5"); }
bool UKT7(TeachingRun& run, const LessonCheckRow& l) { return CountByBranch(run, l, "UKT7"); }
bool UKT8(TeachingRun& run, const LessonCheckRow& l) { return CountByBranch(run, l, "UKT8"); }
bool UKT10(TeachingRun& run, const LessonCheckRow& l) { return CountByBranch(run, l, "UKT10"); }
bool UKT11(TeachingRun& run, const LessonCheckRow& l) { return CountByBranch(run, l, "UKT11"); }
bool UKT12(TeachingRun& run, const LessonCheckRow& l) { return CountByBranch(run, l, "UKT12"); }
bool UKT13(TeachingRun& run, const LessonCheckRow& l) { return CountByBranch(run, l, "UKT13"); }
bool UKT14(TeachingRun& run, const LessonCheckRow& l) { return CountByBranch(run, l, "UKT14"); }
bool UKT15(TeachingRun& run, const LessonCheckRow& l) { return CountByBranch(run, l, "UKT15"); }

// UKT98: a line across grades has no more pupils than the school's classes
// together. The run holds every class row of the school, so their sum is
// the sum over the stored rows.
bool UKT98(TeachingRun& run, const LessonCheckRow& l)
{
    if (!GeneralOrSpecialNeedsNotWaldorf(run) || !(EqualsLatin1(l.U71ZM, "H") || EqualsLatin1(l.U71ZM, "F")) || !EqualsLatin1(l.U71JG, "98"))
        return true;
    return CountWithinClasses(run, "UKT98", l.U71S, false, [](const LessonClassRow&) { return true; });
}

// --- Waldorf schools -----------------------------------------------------------------

enum class WaldorfGrades {
    UpTo15AndEntry,      // "01" to "15", "E1", "E2", "E3"
    UpTo13With71AndEntry,  // "01" to "13", "71", "E1", "E2", "E3"
    UpTo15,              // "01" to "15"
};

bool InWaldorfGrades(const QString& grade, WaldorfGrades grades)
{
    const bool entry = IsAny(grade, {"E1", "E2", "E3"});
    switch (grades) {
    case WaldorfGrades::UpTo15AndEntry: return InTextRange(grade, "01", "15") || entry;
    case WaldorfGrades::UpTo13With71AndEntry: return InTextRange(grade, "01", "13") || grade == u"71" || entry;
    case WaldorfGrades::UpTo15: return InTextRange(grade, "01", "15");
    }
    return false;
}

// One row of the Waldorf counts: the lines of an education area and its
// grades, of the Waldorf subjects, against the classes of the area.
struct WaldorfCount {
    const char* code;
    bool teamLines;  // team-teaching lines counted too
    const char* area;
    WaldorfGrades grades;
    bool (*inArea)(const LessonClassRow&);
    GradeRule rule;
    bool female;  // U71SW against K81SW in place of U71S against K81S
};

bool GeneralArea(const LessonClassRow& c)
{
    return c.K81SGL.isEmpty() && c.K81FSP.isEmpty();
}
bool SpecialNeedsArea(const LessonClassRow& c)
{
    return !c.K81FSP.isEmpty();
}
bool VocationalArea(const LessonClassRow& c)
{
    return IsAny(c.K81SGL, {"H01", "H02"});
}
bool K02Area(const LessonClassRow& c)
{
    return EqualsLatin1(c.K81SGL, "K02");
}
bool AnyBranch(const LessonClassRow& c)
{
    return !c.K81SGL.isEmpty();
}

constexpr WaldorfCount kWaldorfCounts[] = {
    {"UKT1", true, "A", WaldorfGrades::UpTo15AndEntry, GeneralArea, GradeRule::E, false},
    {"UKT2", false, "A", WaldorfGrades::UpTo15AndEntry, GeneralArea, GradeRule::E, true},
    {"UKT3", true, "S", WaldorfGrades::UpTo13With71AndEntry, SpecialNeedsArea, GradeRule::E, false},
    {"UKT4", false, "S", WaldorfGrades::UpTo13With71AndEntry, SpecialNeedsArea, GradeRule::E, true},
    {"UKT5", true, "B", WaldorfGrades::UpTo15, VocationalArea, GradeRule::A, false},
    {"UKT6", true, "B", WaldorfGrades::UpTo15, VocationalArea, GradeRule::A, true},
    {"UKT7", true, "K", WaldorfGrades::UpTo15, K02Area, GradeRule::A, false},
    {"UKT8", true, "K", WaldorfGrades::UpTo15, AnyBranch, GradeRule::A, true},
};

// The subject of a Waldorf line: its own on a main line, else its unit's
// main line's ("" when the unit has none).
QString WaldorfSubject(TeachingRun& run, const LessonCheckRow& l)
{
    return IsMain(l) ? l.U71FACH : FindUnitMainLine(run, l.U71UENR).U71FACH;
}

bool CountWaldorf(TeachingRun& run, const LessonCheckRow& l, const WaldorfCount& row)
{
    if (!run.app.school.IsWaldorfSchool)
        return true;
    const bool kind = EqualsLatin1(l.U71ZM, "H") || EqualsLatin1(l.U71ZM, "F") || (row.teamLines && EqualsLatin1(l.U71ZM, "T"));
    if (!kind || l.U71TK != QLatin1String(row.area) || !InWaldorfGrades(l.U71JG, row.grades))
        return true;
    if (!IsAny(WaldorfSubject(run, l), {"G", "E", "F", "I", "L", "R", "SR"}))
        return true;
    return CountWithinClassesNamingGrade(run, row.code, l.U71JG, row.female ? l.U71SW : l.U71S, row.female,
                              [&](const LessonClassRow& c) { return row.inArea(c) && InGrade(c, l.U71JG, row.rule); });
}

bool UKT1W(TeachingRun& run, const LessonCheckRow& l) { return CountWaldorf(run, l, kWaldorfCounts[0]); }
bool UKT2(TeachingRun& run, const LessonCheckRow& l) { return CountWaldorf(run, l, kWaldorfCounts[1]); }
bool UKT3W(TeachingRun& run, const LessonCheckRow& l) { return CountWaldorf(run, l, kWaldorfCounts[2]); }
bool UKT4(TeachingRun& run, const LessonCheckRow& l) { return CountWaldorf(run, l, kWaldorfCounts[3]); }
bool UKT5W(TeachingRun& run, const LessonCheckRow& l) { return CountWaldorf(run, l, kWaldorfCounts[4]); }
bool UKT6(TeachingRun& run, const LessonCheckRow& l) { return CountWaldorf(run, l, kWaldorfCounts[5]); }
bool UKT7W(TeachingRun& run, const LessonCheckRow& l) { return CountWaldorf(run, l, kWaldorfCounts[6]); }
bool UKT8W(TeachingRun& run, const LessonCheckRow& l) { return CountWaldorf(run, l, kWaldorfCounts[7]); }

}  // namespace

const TeachingCheckGroup& PupilCountChecks()
{
    static const TeachingCheckGroup group{
        {
            {"UKT0", UKT0},   {"UKT1", UKT1},   {"UKT3", UKT3},   {"UKT5", UKT5},
            {"UKT7", UKT7},   {"UKT8", UKT8},   {"UKT10", UKT10}, {"UKT11", UKT11},
            {"UKT12", UKT12}, {"UKT13", UKT13}, {"UKT14", UKT14}, {"UKT15", UKT15},
            {"UKT98", UKT98}, {"UKT1W", UKT1W}, {"UKT2", UKT2},   {"UKT3W", UKT3W},
            {"UKT4", UKT4},   {"UKT5W", UKT5W}, {"UKT6", UKT6},   {"UKT7W", UKT7W},
            {"UKT8W", UKT8W},
        },
        {},
    };
    return group;
}

}  // namespace surveys::uvd::checks

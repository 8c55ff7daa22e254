// A line that teaches a whole grade, or the part of a grade in one branch
// of the school, needs at least one class of that grade and branch in the
// class data; its pupils are not counted. At Waldorf schools the education
// area (U71TK) takes the branch's place.
#include "surveys/uvd/checks/TeachingClassRules.h"

#include "core/App.h"

#include <array>

namespace surveys::uvd::checks {

namespace {

using plausi::data::LessonCheckRow;

// --- general schools ---------------------------------------------------------------

// One row of the branch classes: at the school forms, a whole-grade line of
// one of the branches needs a class of its grade whose K81SGL is the line's
// branch. Trimmed rows strip the blanks of both and take the grade by rule
// A, trimmed; the others compare both as stored and take it by rule B.
struct BranchClass {
    const char* code;
    std::array<const char*, 6> forms;
    std::array<const char*, 5> branches;  // "" with trimmed: a blank branch
    bool trimmed;
    bool ownPupilsOnly;  // U71FREMD 0
};

constexpr BranchClass kBranchClasses[] = {
    {"UKR1", {"R ", "GM", "SK"}, {"H"}, true, true},
    {"UKR2", {"H ", "R ", "GM", "SK"}, {"R", "R01"}, true, true},
    {"UKR3", {"GM", "SK"}, {"GY"}, true, true},
    {"UKR4", {"GY"}, {"G01", "GY9"}, true, true},
    {"UKR4", {"GE"}, {"GY9"}, true, true},
    {"UKR7", {"GM", "SK"}, {"RH"}, true, true},
    {"UKR8", {"H ", "R ", "GE", "SK"}, {""}, true, true},
    {"UKR9", {"SK"}, {"GR"}, true, true},
    {"UKR10", {"SK"}, {"ER"}, true, true},
    {"UKR11", {"GE", "SK"}, {"GGS", "GRH", "GGY", "SSI", "SRH"}, false, false},
    {"UKR12", {"GE", "GY"}, {"GY8"}, false, false},
};

bool NeedsBranchClass(TeachingRun& run, const LessonCheckRow& l, const char* code)
{
    if (!MainOrPupilLine(l) || EqualsLatin1(l.U71JG, "98") || l.U71JG.isEmpty() || !HoldsOnlyBlanks(l.U71P))
        return true;
    const QString& form = run.app.school.SchoolForm;
    for (const BranchClass& row : kBranchClasses) {
        if (qstrcmp(row.code, code) != 0 || !OneOf(form, row.forms))
            continue;
        if (row.ownPupilsOnly && l.U71FREMD != 0)
            return true;
        const QString branch = row.trimmed ? TrimBlanks(l.U71BG) : l.U71BG;
        if (!OneOf(branch, row.branches))
            return true;
        const GradeRule rule = row.trimmed ? GradeRule::ATrimmed : GradeRule::B;
        return NeedsClassNamingGrade(run, code, l.U71JG, [&](const LessonClassRow& c) {
            return InGrade(c, l.U71JG, rule) && (row.trimmed ? TrimBlanks(c.K81SGL) : c.K81SGL) == branch;
        });
    }
    return true;
}

bool UKR1(TeachingRun& run, const LessonCheckRow& l) { return NeedsBranchClass(run, l, "UKR1"); }
bool UKR2(TeachingRun& run, const LessonCheckRow& l) { return NeedsBranchClass(run, l, "UKR2"); }
bool UKR3(TeachingRun& run, const LessonCheckRow& l) { return NeedsBranchClass(run, l, "UKR3"); }
bool UKR4(TeachingRun& run, const LessonCheckRow& l) { return NeedsBranchClass(run, l, "UKR4"); }
bool UKR7(TeachingRun& run, const LessonCheckRow& l) { return NeedsBranchClass(run, l, "UKR7"); }
bool UKR8(TeachingRun& run, const LessonCheckRow& l) { return NeedsBranchClass(run, l, "UKR8"); }
bool UKR9(TeachingRun& run, const LessonCheckRow& l) { return NeedsBranchClass(run, l, "UKR9"); }
bool UKR10(TeachingRun& run, const LessonCheckRow& l) { return NeedsBranchClass(run, l, "UKR10"); }
bool UKR11(TeachingRun& run, const LessonCheckRow& l) { return NeedsBranchClass(run, l, "UKR11"); }
bool UKR12(TeachingRun& run, const LessonCheckRow& l) { return NeedsBranchClass(run, l, "UKR12"); }

// UKR98: a line across grades needs some class, of any grade, whose K81SGL
// is the line's branch as stored (a blank branch: a class with K81SGL "").
bool UKR98(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsAny(run.app.school.SchoolForm, {"H ", "R ", "SK", "GE", "GM", "GY"}) || !MainOrPupilLine(l)
        || !EqualsLatin1(l.U71JG, "98"))
        return true;
    return NeedsClass(run, "UKR98", [&](const LessonClassRow& c) { return c.K81SGL == l.U71BG; });
}

// --- Waldorf schools -----------------------------------------------------------------

// UKS: a lesson of the group kind "59" in the lower grades needs a class of
// its grade.
bool UKS(TeachingRun& run, const LessonCheckRow& l)
{
    if (!run.app.school.IsWaldorfSchool || !EqualsLatin1(l.U71AG, "59")
        || !(InTextRange(l.U71JG, "01", "04") || IsAny(l.U71JG, {"E1", "E2", "E3"})))
        return true;
    return NeedsClassNamingGrade(run, "UKS", l.U71JG, [&](const LessonClassRow& c) {
        return InGrade(c, l.U71JG, GradeRule::E);
    });
}

// One row of the Waldorf area classes: a line of the education area needs
// a class of its grade in that area.
struct AreaClass {
    const char* code;
    const char* area;
    GradeRule rule;
    bool (*inArea)(const LessonClassRow&);
};

constexpr AreaClass kAreaClasses[] = {
    {"UKR1", "A", GradeRule::J, [](const LessonClassRow& c) { return c.K81SGL.isEmpty() && c.K81FSP.isEmpty(); }},
    {"UKR2", "S", GradeRule::J, [](const LessonClassRow& c) { return !c.K81FSP.isEmpty(); }},
    {"UKR3", "B", GradeRule::A, [](const LessonClassRow& c) { return IsAny(c.K81SGL, {"H01", "H02"}); }},
    {"UKR4", "K", GradeRule::A, [](const LessonClassRow& c) { return EqualsLatin1(c.K81SGL, "K02"); }},
};

bool NeedsAreaClass(TeachingRun& run, const LessonCheckRow& l, const AreaClass& row)
{
    if (!run.app.school.IsWaldorfSchool || l.U71TK != QLatin1String(row.area))
        return true;
    return NeedsClassNamingGrade(run, row.code, l.U71JG,
                      [&](const LessonClassRow& c) { return row.inArea(c) && InGrade(c, l.U71JG, row.rule); });
}

bool UKR1W(TeachingRun& run, const LessonCheckRow& l) { return NeedsAreaClass(run, l, kAreaClasses[0]); }
bool UKR2W(TeachingRun& run, const LessonCheckRow& l) { return NeedsAreaClass(run, l, kAreaClasses[1]); }
bool UKR3W(TeachingRun& run, const LessonCheckRow& l) { return NeedsAreaClass(run, l, kAreaClasses[2]); }
bool UKR4W(TeachingRun& run, const LessonCheckRow& l) { return NeedsAreaClass(run, l, kAreaClasses[3]); }

}  // namespace

const TeachingCheckGroup& WholeGradeClassChecks()
{
    static const TeachingCheckGroup group{
        {
            {"UKR1", UKR1},   {"UKR2", UKR2},   {"UKR3", UKR3},   {"UKR4", UKR4},
            {"UKR7", UKR7},   {"UKR8", UKR8},   {"UKR9", UKR9},   {"UKR10", UKR10},
            {"UKR11", UKR11}, {"UKR12", UKR12}, {"UKR98", UKR98}, {"UKS", UKS},
            {"UKR1W", UKR1W}, {"UKR2W", UKR2W}, {"UKR3W", UKR3W}, {"UKR4W", UKR4W},
        },
        {},
    };
    return group;
}

}  // namespace surveys::uvd::checks

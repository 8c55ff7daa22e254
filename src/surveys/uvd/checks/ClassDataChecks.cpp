// A line names the grade and often the parallel class it is taught in; the
// class data of the school must hold a class that fits: the class of that
// grade and parallel, any class of the grade, or one of the grade with a
// given special-needs focus or branch.
#include "surveys/uvd/checks/TeachingClassRules.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "core/SpecialSchools.h"

namespace surveys::uvd::checks {

namespace {

using plausi::data::LessonCheckRow;

bool FromOtherSchools(const LessonCheckRow& l)
{
    return l.U71FREMD != 0;
}

bool BranchSchoolException(const TeachingRun& run)
{
    return core::IsSpecialNeedsSchoolWithoutBranchClasses(run.app.school.CurrentSchoolNumber);
}

bool IsBlindOrVisuallyImpaired(const QString& focus)
{
    return IsAny(focus, {"BL", "GH", "SG", "SH"});
}

// UKA: a class lesson needs its class. At a Waldorf school every line with
// a subject in the grades "E1" to "E3" and "01" to "14" needs a class of its
// grade.
bool UKA(TeachingRun& run, const LessonCheckRow& l)
{
    const core::SchoolContext& s = run.app.school;
    if (s.IsWaldorfSchool) {
        if (l.U71FACH.isEmpty() || !(IsAny(l.U71JG, {"E1", "E2", "E3"}) || InTextRange(l.U71JG, "01", "14")))
            return true;
        return NeedsClassNamingGrade(run, "UKA", l.U71JG, [&](const LessonClassRow& c) {
            return InGrade(c, l.U71JG, GradeRule::E);
        });
    }
    if (s.IsAdultEducationCollege)
        return true;
    if (!IsMain(l) || FromOtherSchools(l) || l.U71JG.isEmpty() || EqualsLatin1(l.U71JG, "  ") || l.U71P.isEmpty()
        || EqualsLatin1(l.U71P, " "))
        return true;
    if (core::IsSecondSchoolWithLbTeachingRules(run.app.school.CurrentSchoolNumber) && IsAny(l.U71JG, {"03", "04"}))
        return true;
    if (core::IsFirstSchoolWithLbTeachingRules(run.app.school.CurrentSchoolNumber) && EqualsLatin1(l.U71JG, "05"))
        return true;
    return NeedsClassOfGradeAndParallel(run, "UKA", l.U71JG, l.U71P);
}

// UKB: a course of a grade (no parallel class) needs a class of the grade;
// at an adult-education college every line needs the class of its semester
// and course mark.
bool UKB(TeachingRun& run, const LessonCheckRow& l)
{
    const core::SchoolContext& s = run.app.school;
    if (EqualsLatin1(l.U71ZM, "T") || FromOtherSchools(l) || s.IsWaldorfSchool)
        return true;
    if (s.IsAdultEducationCollege)
        return NeedsClassOfGradeAndParallel(run, "UKB", l.U71JG, l.U71P);
    if (!l.U71P.isEmpty())
        return true;
    bool exempt = false;
    if (core::IsSecondSchoolWithLbTeachingRules(run.app.school.CurrentSchoolNumber))
        exempt = IsAny(l.U71JG, {"98", "03", "04"});
    else if (core::IsFirstSchoolWithLbTeachingRules(run.app.school.CurrentSchoolNumber))
        exempt = IsAny(l.U71JG, {"98", "E1", "E2", "E3", "1E", "2E", "05", "JU"});
    else
        exempt = IsAny(l.U71JG, {"98", "E1", "E2", "E3", "1E", "2E", "JU"});
    if (exempt)
        return true;
    return NeedsClassNamingGrade(run, "UKB", l.U71JG, [&](const LessonClassRow& c) {
        return InGrade(c, l.U71JG, GradeRule::A);
    });
}

// UKB1: a lesson of the school-entry phase needs a part class of its grade.
bool UKB1(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsAny(run.app.school.SchoolForm, {"G ", "V ", "S ", "PS"}) || EqualsLatin1(l.U71ZM, "T")
        || !IsAny(l.U71JG, {"E1", "E2", "E3"}) || FromOtherSchools(l))
        return true;
    return NeedsClassNamingGrade(run, "UKB1", l.U71JG, [&](const LessonClassRow& c) { return c.K81JGT == l.U71JG; });
}

// UKH1 to UKH4: the grades of special-needs schools that only classes of
// certain focuses have.
bool NeedsFocusClass(TeachingRun& run, const LessonCheckRow& l, const char* code,
                     bool (*focus)(const QString&))
{
    return NeedsClassNamingGrade(run, code, l.U71JG, [&](const LessonClassRow& c) {
        return InGrade(c, l.U71JG, GradeRule::J) && focus(c.K81FSP);
    });
}

bool UKH1(TeachingRun& run, const LessonCheckRow& l)
{
    if (FromOtherSchools(l) || !EqualsLatin1(l.U71JG, "00"))
        return true;
    return NeedsFocusClass(run, l, "UKH1", IsBlindOrVisuallyImpaired);
}

bool UKH2(TeachingRun& run, const LessonCheckRow& l)
{
    if (FromOtherSchools(l) || !EqualsLatin1(l.U71JG, "71"))
        return true;
    return NeedsFocusClass(run, l, "UKH2", [](const QString& f) { return f == u"KR"; });
}

bool UKH3(TeachingRun& run, const LessonCheckRow& l)
{
    if (FromOtherSchools(l) || !InTextRange(l.U71JG, "85", "86"))
        return true;
    return NeedsFocusClass(run, l, "UKH3", [](const QString& f) { return f == u"GB"; });
}

bool UKH4(TeachingRun& run, const LessonCheckRow& l)
{
    if (FromOtherSchools(l) || !EqualsLatin1(l.U71JG, "90"))
        return true;
    return NeedsFocusClass(run, l, "UKH4", IsBlindOrVisuallyImpaired);
}

// UKI1 to UKI3: lessons of subjects that belong to a focus or branch, by
// the subject of the line's unit.
bool UKI1(TeachingRun& run, const LessonCheckRow& l)
{
    const UnitValues unit = UnitValuesOf(run, l);
    if (EqualsLatin1(unit.U71JG, "98") || !EqualsLatin1(unit.U71FACH, "BN") || HoldsOnlyBlanks(l.U71AG))
        return true;
    return NeedsClassNamingGrade(run, "UKI1", l.U71JG, [&](const LessonClassRow& c) {
        return InGrade(c, l.U71JG, GradeRule::J) && IsAny(c.K81FSP, {"BL", "SH"});
    });
}

bool UKI2(TeachingRun& run, const LessonCheckRow& l)
{
    if (!EqualsLatin1(run.app.school.SchoolForm, "S "))
        return true;
    const UnitValues unit = UnitValuesOf(run, l);
    if (!EqualsLatin1(unit.U71FACH, "BN") || HoldsOnlyBlanks(unit.U71P))
        return true;
    return NeedsClassNamingGrade(run, "UKI2", unit.U71JG, [&](const LessonClassRow& c) {
        return c.K81JG == unit.U71JG && c.K81P == unit.U71P && IsAny(c.K81FSP, {"BL", "SH"});
    });
}

bool UKI3(TeachingRun& run, const LessonCheckRow& l)
{
    if (BranchSchoolException(run))
        return true;
    const UnitValues unit = UnitValuesOf(run, l);
    if (!IsAny(unit.U71FACH, {"F", "G", "H", "I", "L", "PK", "PL", "R", "RK", "S", "SO", "SW"}))
        return true;
    return NeedsClassNamingGrade(run, "UKI3", l.U71JG, [&](const LessonClassRow& c) {
        return InGrade(c, l.U71JG, GradeRule::J) && (IsAny(c.K81SGL, {"R01", "R00"}) || EqualsLatin1(c.K81FSP, "KR"));
    });
}

// UKJ4, UKJ5: lessons of the branch "R00" need a class of that branch.
bool UKJ4(TeachingRun& run, const LessonCheckRow& l)
{
    if (!run.app.school.IsSpecialNeedsSchool || !IsMain(l) || !EqualsLatin1(l.U71BG, "R00"))
        return true;
    if (l.U71P.isEmpty())
        return NeedsClassNamingGrade(run, "UKJ4", l.U71JG, [&](const LessonClassRow& c) {
            if (HoldsOnlyBlanks(c.K81TK))
                return c.K81JG == l.U71JG;
            return c.K81JGT == l.U71JG && EqualsLatin1(c.K81SGL, "R00");
        });
    return NeedsClassNamingGrade(run, "UKJ4", l.U71JG, [&](const LessonClassRow& c) {
        return c.K81JG == l.U71JG && c.K81P.left(1) == l.U71P.left(1) && EqualsLatin1(c.K81SGL, "R00");
    });
}

bool UKJ5(TeachingRun& run, const LessonCheckRow& l)
{
    if (!run.app.school.IsSpecialNeedsSchool || BranchSchoolException(run) || !IsMain(l)
        || !IsAny(l.U71AG, {"56", "61", "62", "63", "64", "68"}))
        return true;
    return NeedsClassNamingGrade(run, "UKJ5", l.U71JG, [&](const LessonClassRow& c) {
        return EqualsLatin1(c.K81SGL, "R00") && InGrade(c, l.U71JG, GradeRule::ATrimmed);
    });
}

// UKK2: a lesson of the subject "SG" needs a class of its grade with a
// special-needs focus.
bool UKK2(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsAny(run.app.school.SchoolForm, {"G ", "GE", "GM", "GY", "H ", "R ", "PS", "SK", "V "}) || !IsMain(l)
        || !EqualsLatin1(l.U71FACH, "SG") || EqualsLatin1(l.U71JG, "98"))
        return true;
    return NeedsClassNamingGrade(run, "UKK2", l.U71JG, [&](const LessonClassRow& c) {
        const QString& grade = c.K81JGT.isEmpty() ? c.K81JG : c.K81JGT;
        return grade == l.U71JG && !c.K81FSP.isEmpty();
    });
}

// UKK7: a lesson of the subject "ZF" needs some class of the school-entry
// phase, whatever its grade.
bool UKK7(TeachingRun& run, const LessonCheckRow& l)
{
    const core::SchoolContext& s = run.app.school;
    if (!(s.IsSpecialNeedsSchool || IsAny(s.SchoolForm, {"G ", "PS"})) || !IsMain(l) || FromOtherSchools(l)
        || !EqualsLatin1(l.U71FACH, "ZF"))
        return true;
    return NeedsClass(run, "UKK7", [](const LessonClassRow& c) {
        if (c.K81TK.isEmpty())
            return IsAny(c.K81JG, {"1E", "2E", "3E"});
        return IsAny(c.K81JGT, {"E1", "E2", "E3"});
    });
}

}  // namespace

const TeachingCheckGroup& ClassDataChecks()
{
    static const TeachingCheckGroup group{
        {
            {"UKA", UKA},   {"UKB", UKB},   {"UKB1", UKB1}, {"UKH1", UKH1},
            {"UKH2", UKH2}, {"UKH3", UKH3}, {"UKH4", UKH4}, {"UKI1", UKI1},
            {"UKI2", UKI2}, {"UKI3", UKI3}, {"UKJ4", UKJ4}, {"UKJ5", UKJ5},
            {"UKK2", UKK2}, {"UKK7", UKK7},
        },
        {},
    };
    return group;
}

}  // namespace surveys::uvd::checks

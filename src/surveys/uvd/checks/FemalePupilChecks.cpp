// The female participants of a line against its grade, the pupils of other
// schools and the class data, and the two subjects tied to the pupils' sex:
// "S3" is taught to no girls, "S4" in the upper school to girls only.
#include "surveys/uvd/checks/TeachingClassRules.h"

#include "core/App.h"

namespace surveys::uvd::checks {

namespace {

using plausi::data::LessonCheckRow;

bool UpperSchoolForm(const TeachingRun& run)
{
    return IsAny(run.app.school.SchoolForm, {"GE", "GM", "GY", "SG", "PS"});
}

bool UpperSchoolOrCrossGrade(const QString& grade)
{
    return grade == u"98" || UpperSchoolGrade(grade);
}

// UJ001: girls below the upper school.
bool UJ001(TeachingRun& run, const LessonCheckRow& l)
{
    if (!UpperSchoolForm(run) || UpperSchoolOrCrossGrade(l.U71JG) || l.U71SW <= 0)
        return true;
    return Fails(run, "UJ001");
}

// UJ002: girls on a main line across grades.
bool UJ002(TeachingRun& run, const LessonCheckRow& l)
{
    if (!UpperSchoolForm(run) || !IsMain(l) || !EqualsLatin1(l.U71JG, "98") || l.U71SW <= 0)
        return true;
    return Fails(run, "UJ002");
}

// UJ003: girls in a unit of the subject "S3".
bool UJ003(TeachingRun& run, const LessonCheckRow& l)
{
    if (!UpperSchoolForm(run) || l.U71SW <= 0)
        return true;
    return UnitValuesOf(run, l).U71FACH == u"S3" ? Fails(run, "UJ003") : true;
}

// UJ004: girls of other schools on a pupil line of a unit below the upper
// school.
bool UJ004(TeachingRun& run, const LessonCheckRow& l)
{
    if (!UpperSchoolForm(run) || !EqualsLatin1(l.U71ZM, "F") || l.U71FREMD == 0 || l.U71SW <= 0)
        return true;
    return UpperSchoolOrCrossGrade(UnitValuesOf(run, l).U71JG) ? true : Fails(run, "UJ004");
}

// UK: an upper-school line of a unit of "S4" counts only girls.
bool UK(TeachingRun& run, const LessonCheckRow& l)
{
    if (!UpperSchoolForm(run) || !MainOrPupilLine(l) || l.U71S == l.U71SW || !UpperSchoolGrade(l.U71JG))
        return true;
    return UnitValuesOf(run, l).U71FACH == u"S4" ? Fails(run, "UK") : true;
}

// UKE: more than five pupils of other schools in an upper-school line, and
// not one girl among them.
bool UKE(TeachingRun& run, const LessonCheckRow& l)
{
    if (!UpperSchoolForm(run) || !MainOrPupilLine(l) || l.U71FREMD == 0 || !UpperSchoolGrade(l.U71JG)
        || l.U71SW != 0 || l.U71S <= 5)
        return true;
    return UnitValuesOf(run, l).U71FACH == u"S3" ? true : Fails(run, "UKE");
}

// The classes of a Waldorf line's education area (U71TK).
bool InEducationArea(const LessonClassRow& c, const QString& area)
{
    if (area == u"A")
        return c.K81FSP.isEmpty() || c.K81SGL.isEmpty();
    if (area == u"S")
        return !c.K81FSP.isEmpty();
    if (area == u"B")
        return IsAny(c.K81SGL, {"H01", "H02"});
    if (area == u"K")
        return EqualsLatin1(c.K81SGL, "K02");
    return false;
}

// UKC: girls on a line need a class of its grade with girls.
bool UKC(TeachingRun& run, const LessonCheckRow& l)
{
    if (UpperSchoolForm(run)) {
        if (EqualsLatin1(l.U71ZM, "T") || !UpperSchoolGrade(l.U71JG) || l.U71FREMD != 0 || l.U71SW <= 0)
            return true;
        return NeedsClassNamingGrade(run, "UKC", l.U71JG, [&](const LessonClassRow& c) {
            return InGrade(c, l.U71JG, GradeRule::A) && c.K81SW > 0;
        });
    }
    if (run.app.school.IsWaldorfSchool) {
        if (l.U71TK.isEmpty() || l.U71SW <= 0)
            return true;
        return NeedsClassNamingGrade(run, "UKC", l.U71JG, [&](const LessonClassRow& c) {
            return InGrade(c, l.U71JG, GradeRule::E) && c.K81SW > 0 && InEducationArea(c, l.U71TK);
        });
    }
    return true;
}

// UKK5, UKK6: a main line of "S4" needs a class with girls, of its grade or,
// across grades, any.
bool UKK5(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsMain(l) || !EqualsLatin1(l.U71FACH, "S4") || EqualsLatin1(l.U71JG, "98"))
        return true;
    return NeedsClassNamingGrade(run, "UKK5", l.U71JG, [&](const LessonClassRow& c) {
        return InGrade(c, l.U71JG, GradeRule::A) && c.K81SW > 0;
    });
}

bool UKK6(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsMain(l) || l.U71FREMD != 0 || !EqualsLatin1(l.U71FACH, "S4") || !EqualsLatin1(l.U71JG, "98"))
        return true;
    return NeedsClass(run, "UKK6", [](const LessonClassRow& c) { return c.K81SW > 0; });
}

// UKK8, UKK9: a main line of "S3" needs a class with boys, of its grade or,
// across grades, any.
bool UKK8(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsMain(l) || !EqualsLatin1(l.U71FACH, "S3") || EqualsLatin1(l.U71JG, "98"))
        return true;
    return NeedsClassNamingGrade(run, "UKK8", l.U71JG, [&](const LessonClassRow& c) {
        return InGrade(c, l.U71JG, GradeRule::A) && c.K81S != c.K81SW;
    });
}

bool UKK9(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsMain(l) || l.U71FREMD != 0 || !EqualsLatin1(l.U71FACH, "S3") || !EqualsLatin1(l.U71JG, "98"))
        return true;
    return NeedsClass(run, "UKK9", [](const LessonClassRow& c) { return c.K81S != c.K81SW; });
}

}  // namespace

const TeachingCheckGroup& FemalePupilChecks()
{
    static const TeachingCheckGroup group{
        {
            {"UJ001", UJ001}, {"UJ002", UJ002}, {"UJ003", UJ003}, {"UJ004", UJ004},
            {"UK", UK},       {"UKE", UKE},     {"UKC", UKC},     {"UKK5", UKK5},
            {"UKK6", UKK6},   {"UKK8", UKK8},   {"UKK9", UKK9},
        },
        {},
    };
    return group;
}

}  // namespace surveys::uvd::checks

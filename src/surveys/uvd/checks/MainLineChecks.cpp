// How the main line of a unit is filled at the schools that are not
// vocational colleges: a class lesson names its class by grade and parallel
// class and leaves pupils and group kind empty; a course or group leaves
// the parallel class empty and gives pupils and group kind; a lesson of the
// subject "HU" carries no pupils, parallel class or group kind.
#include "surveys/uvd/checks/TeachingRuleLookups.h"

#include "core/App.h"
#include "plausi/PlausiState.h"

#include <initializer_list>

namespace surveys::uvd::checks {

namespace {

using plausi::data::LessonCheckRow;

// The columns whose values a complete main line holds (see TableHolds).
const RuleColumn kAllowedGrades{u"ZulJahrgaenge_UVD", u"Jahrgang"};
const RuleColumn kCollegeMarks{u"SF_Kennzeichen", u"Kennzeichen"};
const RuleColumn kEducationAreas{u"Bildungsbereich", u"Bildungsbereich"};

// The grades of a course (no parallel class) and of a class lesson.
bool IsCourseGrade(const QString& grade)
{
    return IsAny(grade, {"00", "03", "04", "05", "06", "07", "08", "09", "10", "71", "85", "86", "90", "98", "E1",
                         "E2", "E3", "EF", "Q1", "Q2"});
}

bool IsClassGrade(const QString& grade)
{
    return IsAny(grade,
                 {"00", "03", "04", "05", "06", "07", "08", "09", "10", "71", "85", "86", "90", "JU", "1E", "2E", "3E"});
}

// TA001 at general and special-needs schools: true when the line is
// complete for its kind of lesson.
bool GeneralMainLineComplete(const LessonCheckRow& l)
{
    const bool hu = EqualsLatin1(l.U71FACH, "HU");
    if (!EqualsLatin1(l.U71JG, "98")) {
        const QString grade = l.U71JG.toUpper();
        if (l.U71P.isEmpty())
            return IsCourseGrade(grade) && l.U71S != 0 && !l.U71AG.isEmpty() && l.U71WST != 0
                   && !l.U71FACH.isEmpty() && !hu && !l.U71LEHK.isEmpty();
        return IsClassGrade(grade) && l.U71S == 0 && l.U71AG.isEmpty() && l.U71WST != 0 && !l.U71FACH.isEmpty()
               && !hu && !l.U71LEHK.isEmpty();
    }
    if (!hu)
        return l.U71S != 0 && l.U71P.isEmpty() && !l.U71AG.isEmpty() && l.U71WST != 0 && !l.U71FACH.isEmpty()
               && !l.U71LEHK.isEmpty();
    return l.U71S == 0 && l.U71P.isEmpty() && l.U71AG.isEmpty() && l.U71WST != 0 && !l.U71LEHK.isEmpty();
}

bool AdultEducationMainLineComplete(TeachingRun& run, const LessonCheckRow& l)
{
    if (!TableHolds(run, kAllowedGrades, l.U71JG) || !TableHolds(run, kCollegeMarks, l.U71P))
        return false;
    if (!EqualsLatin1(l.U71FACH, "HU"))
        return l.U71S != 0 && !l.U71LEHK.isEmpty() && !l.U71FACH.isEmpty() && !l.U71AG.isEmpty() && l.U71WST != 0;
    return l.U71S == 0 && !l.U71LEHK.isEmpty() && l.U71WST != 0 && l.U71AG.isEmpty();
}

bool WaldorfMainLineComplete(TeachingRun& run, const LessonCheckRow& l)
{
    if (!TableHolds(run, kAllowedGrades, l.U71JG) || !TableHolds(run, kEducationAreas, l.U71TK))
        return false;
    return l.U71S != 0 && !l.U71AG.isEmpty() && !l.U71FACH.isEmpty();
}

// TA001: a main line is filled as its kind of lesson and school require.
bool TA001(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsMain(l))
        return true;
    if (l.U71JG.isEmpty() || EqualsLatin1(l.U71JG, "  "))
        return Fails(run, "TA001");
    const core::SchoolContext& school = run.app.school;
    bool complete = true;
    if (GeneralOrSpecialNeeds(run))
        complete = GeneralMainLineComplete(l);
    else if (school.IsAdultEducationCollege)
        complete = AdultEducationMainLineComplete(run, l);
    else if (school.IsWaldorfSchool)
        complete = WaldorfMainLineComplete(run, l);
    return complete ? true : Fails(run, "TA001");
}

// TA002: "FF" is no grade of a main line.
bool TA002(TeachingRun& run, const LessonCheckRow& l)
{
    if (run.app.school.IsWaldorfSchool || !IsMain(l))
        return true;
    return EqualsLatin1(l.U71JG, "FF") ? Fails(run, "TA002") : true;
}

// TA003: a unit with pupil lines names no parallel class on its main line.
bool TA003(TeachingRun& run, const LessonCheckRow& l)
{
    if (!GeneralOrSpecialNeeds(run) || !IsMain(l) || l.U71P.isEmpty())
        return true;
    return UnitHasStudentLine(run, l.U71UENR) ? Fails(run, "TA003") : true;
}

// TA004: not more female pupils than pupils.
bool TA004(TeachingRun& run, const LessonCheckRow& l)
{
    if (run.app.school.IsAdultEducationCollege || !IsMain(l))
        return true;
    return l.U71S < l.U71SW ? Fails(run, "TA004") : true;
}

// TA005: pupils of other schools take part in no class lesson.
bool TA005(TeachingRun& run, const LessonCheckRow& l)
{
    if (!GeneralOrSpecialNeeds(run))
        return true;
    return l.U71FREMD != 0 && !l.U71P.trimmed().isEmpty() ? Fails(run, "TA005") : true;
}

// TA006: a parallel class does not begin with a blank.
bool TA006(TeachingRun& run, const LessonCheckRow& l)
{
    if (!GeneralOrSpecialNeeds(run) || !IsMain(l))
        return true;
    const QString& p = l.U71P;
    return p.size() == 2 && p.at(0) == u' ' && p.at(1) != u' ' ? Fails(run, "TA006") : true;
}

// TC: a main line without pupil lines is a class lesson or a group, not
// both.
bool TC(TeachingRun& run, const LessonCheckRow& l)
{
    const core::SchoolContext& school = run.app.school;
    if (school.IsAdultEducationCollege || school.IsWaldorfSchool || !IsMain(l))
        return true;
    if (IsAny(l.U71P, {"", " "}) || IsAny(l.U71AG, {"", "  "}))
        return true;
    return UnitHasStudentLine(run, l.U71UENR) ? true : Fails(run, "TC");
}

// TD: a course or group gives its pupils and its group kind.
bool TD(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsMain(l))
        return true;
    const core::SchoolContext& school = run.app.school;
    bool tested = false;
    if (school.IsAdultEducationCollege)
        tested = !EqualsLatin1(l.U71FACH, "HU");
    else if (school.IsWaldorfSchool)
        tested = !l.U71FACH.isEmpty();
    else if (GeneralOrSpecialNeeds(run))
        tested = !EqualsLatin1(l.U71FACH, "HU") && l.U71P.isEmpty();
    if (!tested)
        return true;
    return l.U71S == 0 || l.U71AG.isEmpty() ? Fails(run, "TD") : true;
}

// TF: a lesson of the subject "HU" carries no pupils, group kind or
// parallel class.
bool TF(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsMain(l) || !EqualsLatin1(l.U71FACH, "HU"))
        return true;
    const core::SchoolContext& school = run.app.school;
    if (school.IsAdultEducationCollege)
        return l.U71S > 0 || !l.U71AG.isEmpty() ? Fails(run, "TF") : true;
    if (GeneralOrSpecialNeeds(run))
        return !l.U71P.isEmpty() || !l.U71AG.isEmpty() || l.U71S > 0 ? Fails(run, "TF") : true;
    return true;
}

}  // namespace

const TeachingCheckGroup& MainLineChecks()
{
    static const TeachingCheckGroup group = {
        {{"TA001", TA001},
         {"TA002", TA002},
         {"TA003", TA003},
         {"TA004", TA004},
         {"TA005", TA005},
         {"TA006", TA006},
         {"TC", TC},
         {"TD", TD},
         {"TF", TF}},
        {},
    };
    return group;
}

}  // namespace surveys::uvd::checks

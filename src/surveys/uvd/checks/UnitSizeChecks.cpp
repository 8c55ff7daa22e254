// The limits of a teaching unit: its pupils per course, its weekly hours,
// its team teachers and its lines of pupils from other schools, taken over
// every line of the unit among the run's lines; and, for the whole survey,
// the female pupils of the upper-school classes against the female
// participants entered in upper-school lessons.
#include "surveys/uvd/checks/TeachingRuleLookups.h"

#include <initializer_list>

namespace surveys::uvd::checks {

namespace {

using plausi::data::LessonCheckRow;

bool GeneralSpecialNeedsOrAdultEducation(const TeachingRun& run)
{
    return GeneralOrSpecialNeeds(run) || run.app.school.IsAdultEducationCollege;
}

// Whether the subject occurs in the list text; an empty subject always
// does.
bool FoundInList(const QString& subject, const char* list)
{
    return QLatin1String(list).contains(subject);
}

// A subject that a list text exempts; one of a single character is never
// exempt, even where the text holds it.
bool ExemptByList(const QString& subject, const char* list)
{
    return FoundInList(subject, list) && subject.trimmed().size() != 1;
}

// German of the group kinds 89 and 90 (lessons for pupils new to German)
// is exempt from the hour limits.
bool IsGermanForNewcomers(const QString& kind, const QString& subject)
{
    return IsAny(kind, {"89", "90"}) && subject.trimmed() == u"D";
}

// UE1: a course without parallel class has at most 50 pupils, but in the
// subjects of large courses.
bool UE1(TeachingRun& run, const LessonCheckRow& l)
{
    if (!GeneralOrSpecialNeeds(run) || (!IsMain(l) && !IsPupilLine(l)) || !l.U71P.isEmpty())
        return true;
    QString subject = l.U71FACH;
    if (IsPupilLine(l) && IsTrimmedEmpty(subject))
        subject = FindUnitMainLine(run, l.U71UENR).U71FACH;
    if (IsAny(subject, {"AL", "AT", "EB", "EN", "ER", "FU", "KN", "KR", "MU", "MX", "MY", "SP", "UU", "UW", "VF"}))
        return true;
    return l.U71S > 50 ? Fails(run, "UE1") : true;
}

// UE2: a main or team-teaching line gives at most 15 lesson hours (675
// minutes), but in the subjects of long hours.
bool UE2(TeachingRun& run, const LessonCheckRow& l)
{
    if (run.app.school.IsWaldorfSchool || (!IsMain(l) && !IsTeamLine(l)))
        return true;
    QString kind = l.U71AG;
    QString subject = l.U71FACH;
    if (IsTeamLine(l)) {
        const UnitMainLine& m = FindUnitMainLine(run, l.U71UENR);
        kind = m.U71AG;
        subject = m.U71FACH;
    }
    if (IsAny(subject, {"FU", "GU", "MX", "MY", "SG", "UU", "VF"}) || IsGermanForNewcomers(kind, subject))
        return true;
    return l.U71WST > 675.0 / run.app.school.MinutesPerUnit ? Fails(run, "UE2") : true;
}

// UE3: in the minute model a main or team-teaching line gives at least 20
// minutes.
bool UE3(TeachingRun& run, const LessonCheckRow& l)
{
    if (!GeneralSpecialNeedsOrAdultEducation(run) || (!IsMain(l) && !IsTeamLine(l)))
        return true;
    return run.app.school.MinutesPerUnit == 1 && l.U71WST < 20 ? Fails(run, "UE3") : true;
}

// UE4: a unit with pupils is not made of pupils of other schools alone,
// outside the upper school and the exempt subjects.
bool UE4(TeachingRun& run, const LessonCheckRow& l)
{
    if (!GeneralSpecialNeedsOrAdultEducation(run) || !IsMain(l) || IsAny(l.U71JG, {"EF", "Q1", "Q2"})
        || ExemptByList(l.U71FACH, "AM,BM,CM,EM,GM,IM,LM,MM,NM,OM,PM,QM,RM,SM,TM,UM,VM,XM,YM,ZM,HR,YR"))
        return true;
    const QVector<LessonCheckRow>& lines = run.records();
    const TeachingRunData::Unit& unit = UnitOf(run, l.U71UENR);
    bool withPupils = false;
    const auto allFromOtherSchools = [&](const QVector<qsizetype>& indices) {
        for (const qsizetype i : indices) {
            const LessonCheckRow& o = lines.at(i);
            if ((IsMain(o) || IsPupilLine(o)) && o.U71S > 0) {
                withPupils = true;
                if (o.U71FREMD == 0)
                    return false;
            }
        }
        return true;
    };
    if (!allFromOtherSchools(unit.mainLines) || !allFromOtherSchools(unit.otherLines) || !withPupils)
        return true;
    return Fails(run, "UE4");
}

// UE5: at most four team teachers in a unit.
bool UE5(TeachingRun& run, const LessonCheckRow& l)
{
    if (!GeneralSpecialNeedsOrAdultEducation(run) || !IsMain(l))
        return true;
    return UnitOf(run, l.U71UENR).teamLines.size() > 4 ? Fails(run, "UE5") : true;
}

// UE6: a unit's main and team-teaching lines give at most 20 lesson hours
// together, but in the subjects of long hours.
bool UE6(TeachingRun& run, const LessonCheckRow& l)
{
    if (!GeneralSpecialNeedsOrAdultEducation(run) || !IsMain(l) || ExemptByList(l.U71FACH, "GU,MX,MY,UU,VF")
        || IsGermanForNewcomers(l.U71AG, l.U71FACH))
        return true;
    const TeachingRunData::Unit& unit = UnitOf(run, l.U71UENR);
    const QVector<LessonCheckRow>& lines = run.records();
    int hours = unit.weeklyHours;
    for (const qsizetype i : unit.otherLines)
        hours -= lines.at(i).U71WST;
    return hours > 20 * run.app.school.UnitsPerLessonHour ? Fails(run, "UE6") : true;
}

// UE7: a team teacher gives no more hours than the main line.
bool UE7(TeachingRun& run, const LessonCheckRow& l)
{
    if (!GeneralSpecialNeedsOrAdultEducation(run) || !IsTeamLine(l))
        return true;
    return l.U71WST > FindUnitMainLine(run, l.U71UENR).U71WST ? Fails(run, "UE7") : true;
}

// UE8: a unit of more than 50 pupils gives at most 6 lesson hours.
bool UE8(TeachingRun& run, const LessonCheckRow& l)
{
    if (!GeneralSpecialNeedsOrAdultEducation(run) || !IsMain(l))
        return true;
    const TeachingRunData::Unit& unit = UnitOf(run, l.U71UENR);
    return unit.participants > 50 && unit.weeklyHours > 6 * run.app.school.UnitsPerLessonHour ? Fails(run, "UE8")
                                                                                               : true;
}

// UE9: at most 120 pupils in a unit.
bool UE9(TeachingRun& run, const LessonCheckRow& l)
{
    if (!GeneralSpecialNeedsOrAdultEducation(run) || !IsMain(l))
        return true;
    return UnitOf(run, l.U71UENR).participants > 120 ? Fails(run, "UE9") : true;
}

bool IsUpperSchoolGrade(const QString& grade)
{
    return IsAny(grade, {"EF", "Q1", "Q2"});
}

// UKF2: the female pupils of the upper-school classes are no more than a
// third of the female participants of its lessons.
bool UKF2(TeachingRun& run)
{
    if (!IsAny(run.app.school.SchoolForm, {"PS", "GE", "GY", "SG"}))
        return true;
    int lessons = 0;
    for (const LessonCheckRow& l : run.records())
        if (!IsTeamLine(l) && IsUpperSchoolGrade(l.U71JG))
            lessons += l.U71SW;
    int classes = 0;
    for (const plausi::data::LessonClassRow& c : run.extra().ClassRows)
        if (IsUpperSchoolGrade(c.K81JG))
            classes += c.K81SW;
    return classes > lessons / 3.0 ? Fails(run, "UKF2") : true;
}

}  // namespace

const TeachingCheckGroup& UnitSizeChecks()
{
    static const TeachingCheckGroup group = {
        {{"UE1", UE1},
         {"UE2", UE2},
         {"UE3", UE3},
         {"UE4", UE4},
         {"UE5", UE5},
         {"UE6", UE6},
         {"UE7", UE7},
         {"UE8", UE8},
         {"UE9", UE9}},
        {{"UKF2", UKF2}},
    };
    return group;
}

}  // namespace surveys::uvd::checks

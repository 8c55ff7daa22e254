// At adult-education colleges a line's U71JG holds the semester and its
// U71P the course of education ("R", "G", "K"). The course codes and some
// group kinds and subjects need a class of the semester and course; two
// group kinds have a cap on their weekly units; a unit needs at least four
// participants.
#include "surveys/uvd/checks/TeachingClassRules.h"

#include "core/App.h"

namespace surveys::uvd::checks {

namespace {

using plausi::data::LessonCheckRow;

// One row of the course classes: a line not from other schools whose
// course code (U71P) or group kind (U71AG) is the one named needs a class
// of its semester with one of the course codes.
struct CourseClass {
    const char* code;
    const char* course;     // the line's U71P, or null
    const char* groupKind;  // the line's U71AG, or null
    bool (*classCourse)(const QString& k81p);
};

bool CourseR(const QString& p)
{
    return p == u"R";
}
bool CourseG(const QString& p)
{
    return p == u"G";
}
bool CourseK(const QString& p)
{
    return p == u"K";
}
bool CourseGOrK(const QString& p)
{
    return p == u"G" || p == u"K";
}

constexpr CourseClass kCourseClasses[] = {
    {"UKN1", "R", nullptr, CourseR},    {"UKN2", "G", nullptr, CourseG},    {"UKN3", "K", nullptr, CourseK},
    {"UKO1", nullptr, "27", CourseR},   {"UKO2", nullptr, "71", CourseGOrK}, {"UKO3", nullptr, "72", CourseGOrK},
    {"UKO4", nullptr, "79", CourseGOrK},
};

bool NeedsCourseClass(TeachingRun& run, const LessonCheckRow& l, const CourseClass& row)
{
    if (l.U71FREMD != 0)
        return true;
    if (row.course && l.U71P != QLatin1String(row.course))
        return true;
    if (row.groupKind && l.U71AG != QLatin1String(row.groupKind))
        return true;
    return NeedsClassNamingGrade(run, row.code, l.U71JG,
                      [&](const LessonClassRow& c) { return c.K81JG == l.U71JG && row.classCourse(c.K81P); });
}

bool UKN1(TeachingRun& run, const LessonCheckRow& l) { return NeedsCourseClass(run, l, kCourseClasses[0]); }
bool UKN2(TeachingRun& run, const LessonCheckRow& l) { return NeedsCourseClass(run, l, kCourseClasses[1]); }
bool UKN3(TeachingRun& run, const LessonCheckRow& l) { return NeedsCourseClass(run, l, kCourseClasses[2]); }
bool UKO1(TeachingRun& run, const LessonCheckRow& l) { return NeedsCourseClass(run, l, kCourseClasses[3]); }
bool UKO2(TeachingRun& run, const LessonCheckRow& l) { return NeedsCourseClass(run, l, kCourseClasses[4]); }
bool UKO3(TeachingRun& run, const LessonCheckRow& l) { return NeedsCourseClass(run, l, kCourseClasses[5]); }
bool UKO4(TeachingRun& run, const LessonCheckRow& l) { return NeedsCourseClass(run, l, kCourseClasses[6]); }

// The subject and weekly units of the line's unit: a main line's own, a
// follow line's from its main line ("" and 0 without one).
struct UnitHours {
    QString subject;
    int units = 0;
};

UnitHours UnitHoursOf(TeachingRun& run, const LessonCheckRow& l)
{
    if (IsMain(l))
        return {l.U71FACH, l.U71WST};
    const UnitMainLine& main = FindUnitMainLine(run, l.U71UENR);
    return {main.U71FACH, main.U71WST};
}

// UKQ: a unit of the subject "TC" needs a class of the line's own semester
// and the course "R".
bool UKQ(TeachingRun& run, const LessonCheckRow& l)
{
    if (l.U71FREMD != 0 || UnitHoursOf(run, l).subject != u"TC")
        return true;
    return NeedsClassOfGradeAndParallel(run, "UKQ", l.U71JG, QStringLiteral("R"));
}

// A subject of one letter, in either case, among these.
bool OneLetterSubject(const QString& subject)
{
    static const QString kOneLetterSubjects = QStringLiteral("CEFGHIKLMNPRSTUZ");
    return subject.size() == 1 && kOneLetterSubjects.contains(subject.toUpper());
}

// The cap in units of the model: 225 minutes are 5 lesson hours of 45.
bool Exceeds(TeachingRun& run, int units, int minutes)
{
    const int perUnit = run.app.school.MinutesPerUnit;
    return perUnit > 0 && units * perUnit > minutes;
}

// UM: group kind "71" in the first four semesters, a subject of more than
// one letter, above 225 minutes a week.
bool UM(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsAny(l.U71JG, {"01", "02", "03", "04"}) || !EqualsLatin1(l.U71AG, "71"))
        return true;
    const UnitHours unit = UnitHoursOf(run, l);
    if (!Exceeds(run, unit.units, 225) || OneLetterSubject(unit.subject))
        return true;
    return Fails(run, "UM");
}

// UN: group kind "71" with a one-letter subject above 270 minutes a week.
bool UN(TeachingRun& run, const LessonCheckRow& l)
{
    if (!EqualsLatin1(l.U71AG, "71"))
        return true;
    const UnitHours unit = UnitHoursOf(run, l);
    if (!Exceeds(run, unit.units, 270) || !OneLetterSubject(unit.subject))
        return true;
    return Fails(run, "UN");
}

// UO: group kind "72" above 270 minutes a week.
bool UO(TeachingRun& run, const LessonCheckRow& l)
{
    if (!EqualsLatin1(l.U71AG, "72") || !Exceeds(run, UnitHoursOf(run, l).units, 270))
        return true;
    return Fails(run, "UO");
}

// UP: a unit has at least four participants on its main and pupil lines
// among the run's lines; team-teaching lines neither count nor are tested.
bool UP(TeachingRun& run, const LessonCheckRow& l)
{
    if (EqualsLatin1(l.U71ZM, "T") || UnitHoursOf(run, l).subject == u"HU")
        return true;
    const TeachingRunData::Unit& unit = UnitOf(run, l.U71UENR);
    int participants = unit.participants;
    for (const qsizetype i : unit.teamLines)
        participants -= run.records().at(i).U71S;
    return participants < 4 ? Fails(run, "UP") : true;
}

}  // namespace

const TeachingCheckGroup& AdultEducationChecks()
{
    static const TeachingCheckGroup group{
        {
            {"UKN1", UKN1}, {"UKN2", UKN2}, {"UKN3", UKN3}, {"UKO1", UKO1},
            {"UKO2", UKO2}, {"UKO3", UKO3}, {"UKO4", UKO4}, {"UKQ", UKQ},
            {"UM", UM},     {"UN", UN},     {"UO", UO},     {"UP", UP},
        },
        {},
    };
    return group;
}

}  // namespace surveys::uvd::checks

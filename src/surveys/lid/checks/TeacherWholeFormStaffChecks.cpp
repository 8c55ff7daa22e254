// The school's teachers as a whole: the mix of kinds of employment (BVI2,
// BVN), a larger school without any activity, extra- or reduced-hours row
// (BVO), and the school's hours of the activity reasons 936 and 525 (BVP,
// BVQ). Rows count active or not; a count or sum that fails decides nothing.
#include "core/App.h"
#include "surveys/lid/checks/TeacherCheckFamilies.h"
#include "surveys/lid/checks/TeacherCheckRules.h"
#include "surveys/lid/checks/TeacherSchoolQuestions.h"

namespace surveys::lid::checks {

namespace {

void HoursOfReasonAbove(TeacherCheck& c, const QString& reason, double lessonHours)
{
    if (SchoolRowSum(c, QStringLiteral("L65ES"), QStringLiteral("Satz65"), QStringLiteral("L65EG = ?"), {reason})
        > lessonHours * c.app().school.UnitsPerLessonHour)
        c.fail();
}

}  // namespace

// Kind "WT" needs some teacher of kind "WV" (compared as stored).
void BVI2(TeacherCheck& c)
{
    bool wt = false;
    for (const TeacherRecord& r : c.run.records()) {
        if (r.teacher.L61BA == u"WV")
            return;
        wt = wt || r.teacher.L61BA == u"WT";
    }
    if (wt)
        c.fail();
}

// Every teacher part-time ("T", "TA" or "TS", trimmed).
void BVN(TeacherCheck& c)
{
    for (const TeacherRecord& r : c.run.records())
        if (!OneOf(r.teacher.L61BA.trimmed(), {u"T", u"TA", u"TS"}))
            return;
    c.fail();
}

void BVO(TeacherCheck& c)
{
    if (SchoolRowCount(c, QStringLiteral("Satz61")) <= 9)
        return;
    for (const char* table : {"Satz65", "Satz66", "Satz67"})
        if (SchoolRowCount(c, QString::fromLatin1(table)) != 0)
            return;
    c.fail();
}

void BVP(TeacherCheck& c)
{
    HoursOfReasonAbove(c, QStringLiteral("936"), 1);
}

void BVQ(TeacherCheck& c)
{
    HoursOfReasonAbove(c, QStringLiteral("525"), 6);
}

QList<TeacherCheckFunction> TeacherWholeFormStaffChecks()
{
    return {
        {"BVI2", BVI2}, {"BVN", BVN}, {"BVO", BVO},
        {"BVP", BVP},   {"BVQ", BVQ},
    };
}

}  // namespace surveys::lid::checks

// The school's non-teaching hours of some reasons as a whole (BU33, BVJ,
// BVK, BVL, BVLA) and whether any teacher is without another school (BVM).
// Every row of the school counts, active or not; a sum that cannot be taken
// decides nothing.
#include "core/App.h"
#include "surveys/lid/checks/TeacherCheckFamilies.h"
#include "surveys/lid/checks/TeacherCheckRules.h"
#include "surveys/lid/checks/TeacherSchoolQuestions.h"

namespace surveys::lid::checks {

namespace {

double ActivityHours(TeacherCheck& c, const QString& reason)
{
    return SchoolRowSum(c, QStringLiteral("L65ES"), QStringLiteral("Satz65"), QStringLiteral("L65EG = ?"), {reason});
}

int ActivityRows(TeacherCheck& c, const QString& reason)
{
    return SchoolRowCount(c, QStringLiteral("Satz65"), QStringLiteral("L65EG = ?"), {reason});
}

// Stored minutes back to lesson hours in the minute model.
double InLessonHours(const TeacherCheck& c, double hours)
{
    return c.app().options.MinuteModel ? hours / 45.0 : hours;
}

// The limits of reason 590 in lesson hours by school form.
double Reason590Limit(const QString& schoolForm)
{
    static const QList<std::pair<QString, double>> limits = {
        {QStringLiteral("H "), 8},  {QStringLiteral("S "), 6},  {QStringLiteral("R "), 11}, {QStringLiteral("PS"), 5},
        {QStringLiteral("SK"), 10}, {QStringLiteral("GE"), 17}, {QStringLiteral("GY"), 12}, {QStringLiteral("BK"), 8},
        {QStringLiteral("SR"), 11}, {QStringLiteral("SG"), 12}, {QStringLiteral("SB"), 8},
    };
    for (const auto& [form, limit] : limits)
        if (form == schoolForm)
            return limit;
    return -1;
}

}  // namespace

void BU33(TeacherCheck& c)
{
    if (ActivityHours(c, QStringLiteral("766")) > 3.0 * c.app().school.UnitsPerLessonHour)
        c.fail();
}

// Reason 330 at most two lesson hours for every row of reason 310.
void BVJ(TeacherCheck& c)
{
    if (!OneOf(c.app().school.SchoolFormNumber,
               {u"04", u"06", u"10", u"13", u"14", u"15", u"16", u"20", u"25", u"30", u"88"}))
        return;
    const double hours = InLessonHours(c, ActivityHours(c, QStringLiteral("330")));
    const int rows = ActivityRows(c, QStringLiteral("310"));
    if (rows >= 0 && hours > 2.0 * rows)
        c.fail();
}

// Reason 340 at most one lesson hour for every row of reason 320.
void BVK(TeacherCheck& c)
{
    const core::SchoolContext& s = c.app().school;
    if (!OneOf(s.SchoolForm, {u"G ", u"H ", u"V ", u"R ", u"PS", u"SK", u"GE", u"GM", u"GY"})
        && !s.IsAdultEducationCollege && !s.IsVocationalCollege)
        return;
    const double hours = InLessonHours(c, ActivityHours(c, QStringLiteral("340")));
    const int rows = ActivityRows(c, QStringLiteral("320"));
    if (rows >= 0 && hours > rows)
        c.fail();
}

// Reason 590 within the limit of the school form, compared in single
// precision.
void BVL(TeacherCheck& c)
{
    const double limit = Reason590Limit(c.app().school.SchoolForm);
    if (limit < 0)
        return;
    const float hours = static_cast<float>(ActivityHours(c, QStringLiteral("590")));
    if (hours > static_cast<float>(limit * c.app().school.UnitsPerLessonHour))
        c.fail();
}

// A public school with pupils of grades 8 to 10 (every public vocational
// college) has to name reason 590 at least once.
void BVLA(TeacherCheck& c)
{
    const core::SchoolContext& s = c.app().school;
    if (s.SchoolOwnershipCode != u"1")
        return;
    if (!s.IsVocationalCollege) {
        if (!OneOf(s.SchoolForm, {u"H ", u"R ", u"PS", u"SK", u"GE", u"GM", u"GY"}) && !s.IsSpecialNeedsSchool)
            return;
        if (SchoolRowCount(c, QStringLiteral("Satz81"),
                           QStringLiteral("(K81JG = '08' Or K81JG = '09' Or K81JG = '10' Or K81JGT = '08' Or "
                                          "K81JGT = '09' Or K81JGT = '10')"))
            <= 0)
            return;
    }
    if (ActivityRows(c, QStringLiteral("590")) == 0)
        c.fail();
}

// Some teacher without another school; a school without teachers records.
void BVM(TeacherCheck& c)
{
    for (const TeacherRecord& r : c.run.records())
        if (IsBlank(r.teacher.L61AND))
            return;
    c.fail();
}

QList<TeacherCheckFunction> TeacherWholeFormHourChecks()
{
    return {
        {"BU33", BU33}, {"BVJ", BVJ},   {"BVK", BVK},
        {"BVL", BVL},   {"BVLA", BVLA}, {"BVM", BVM},
    };
}

}  // namespace surveys::lid::checks

// Part-time teachers ("T") of at least half the highest allowed required
// hours who have reached 55 (BO8) or 60 (BO9) without the age reduction
// (reduced-hours reason 200) or an exempting row.
#include "core/App.h"
#include "surveys/lid/checks/TeacherCheckFamilies.h"
#include "surveys/lid/checks/TeacherCheckRules.h"
#include "surveys/lid/checks/TeacherSchoolQuestions.h"

namespace surveys::lid::checks {

namespace {

// Steps shared by BO8 and BO9: whether the teacher lacks the reduction. An
// L61PS that is no number, or an empty ZulPflichtstundenSoll, ends the
// check without a finding.
bool PartTimeWithoutReduction(const TeacherCheck& c, const QString& L61BA, const QString& L61AND,
                              const QString& L61PS)
{
    if (c.app().school.IsWaldorfSchool || c.record().TeacherAgeNumber == 0 || L61AND == u"B")
        return false;
    const double hours = RequiredHours(L61PS);
    if (!(hours > 0) || hours < 0.5 * FirstAllowedMaximum(c))
        return false;
    return !HasReducedReason(c, {u"200"}) && L61BA == u"T" && !ExemptFromAgeReduction(c);
}

}  // namespace

void BO8(TeacherCheck& c, const QString&, const QString& L61BA, const QString& L61RV, const QString& L61AND,
              const QString& L61PS)
{
    const qint64 age = c.record().TeacherAgeNumber;
    if (PartTimeWithoutReduction(c, L61BA, L61AND, L61PS) && OneOf(L61RV, {u"B", u"U"}) && age > 549999
        && age < 600000)
        c.fail();
}

void BO9(TeacherCheck& c, const QString&, const QString& L61BA, const QString& L61RV, const QString& L61AND,
              const QString& L61PS)
{
    if (PartTimeWithoutReduction(c, L61BA, L61AND, L61PS) && OneOf(L61RV, {u"U", u"B", u"P", u"L"})
        && c.record().TeacherAgeNumber > 599999)
        c.fail();
}

QList<TeacherCheckFunction> TeacherPartTimeAgeChecks()
{
    return {{"BO8", BO8}, {"BO9", BO9}};
}

}  // namespace surveys::lid::checks

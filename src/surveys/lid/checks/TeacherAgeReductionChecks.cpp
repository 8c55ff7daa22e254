// The reduced-hours reason 200 (the age reduction) against the teacher's age
// at the reference date, legal relationship and kind of employment: a row
// where the teacher does not qualify for it (BO1 to BO3), and its absence
// where a teacher of the qualifying age has neither it nor an exempting row
// (BO4 to BO7).
#include "core/App.h"
#include "surveys/lid/checks/TeacherCheckFamilies.h"
#include "surveys/lid/checks/TeacherCheckRules.h"
#include "surveys/lid/checks/TeacherSchoolQuestions.h"

namespace surveys::lid::checks {

namespace {

bool HasAgeReduction(const TeacherCheck& c)
{
    return HasReducedReason(c, {u"200"});
}

// BO2 to BO7 examine nothing at Waldorf schools or without a known age.
bool AgeKnownOutsideWaldorf(const TeacherCheck& c)
{
    return !c.app().school.IsWaldorfSchool && c.record().TeacherAgeNumber != 0;
}

bool Aged55To59(qint64 age)
{
    return age > 549999 && age < 600000;
}

// The common frame of BO4 to BO7: a teacher who is employed at another
// school ("B") or has no required hours is not examined; an L61PS that is
// no number ends the check. BO6 also asks for at least half the highest
// allowed required hours.
bool MissingReductionFrame(const TeacherCheck& c, const QString& L61AND, const QString& L61PS, bool halfOfMaximum)
{
    if (!AgeKnownOutsideWaldorf(c) || L61AND == u"B")
        return false;
    const double hours = RequiredHours(L61PS);
    if (!(hours > 0))
        return false;
    if (halfOfMaximum && hours < 0.5 * FirstAllowedMaximum(c))
        return false;
    return !HasAgeReduction(c) && !ExemptFromAgeReduction(c);
}

}  // namespace

void BO1(TeacherCheck& c, const QString&)
{
    const qint64 age = c.record().TeacherAgeNumber;
    if (age != 0 && age < 550000 && HasAgeReduction(c))
        c.fail();
}

void BO2(TeacherCheck& c, const QString&, const QString& L61BA, const QString& L61RV)
{
    if (AgeKnownOutsideWaldorf(c) && HasAgeReduction(c) && OneOf(L61RV, {u"P", u"L"}) && OneOf(L61BA, {u"VA", u"TA"}))
        c.fail();
}

void BO3(TeacherCheck& c, const QString&, const QString& L61BA, const QString& L61RV)
{
    if (AgeKnownOutsideWaldorf(c) && HasAgeReduction(c) && L61BA == u"AT" && OneOf(L61RV, {u"P", u"L"})
        && c.record().TeacherAgeNumber > 609999)
        c.fail();
}

void BO4(TeacherCheck& c, const QString&, const QString& L61BA, const QString& L61RV, const QString& L61AND,
              const QString& L61PS)
{
    if (MissingReductionFrame(c, L61AND, L61PS, false) && OneOf(L61RV, {u"P", u"L"}) && L61BA == u"V"
        && Aged55To59(c.record().TeacherAgeNumber))
        c.fail();
}

void BO5(TeacherCheck& c, const QString&, const QString& L61BA, const QString& L61RV, const QString& L61AND,
              const QString& L61PS)
{
    if (MissingReductionFrame(c, L61AND, L61PS, false) && OneOf(L61RV, {u"P", u"L", u"U", u"B"}) && L61BA == u"V"
        && c.record().TeacherAgeNumber > 599999)
        c.fail();
}

void BO6(TeacherCheck& c, const QString&, const QString& L61BA, const QString& L61RV, const QString& L61AND,
              const QString& L61PS)
{
    if (MissingReductionFrame(c, L61AND, L61PS, true) && OneOf(L61RV, {u"P", u"L"}) && L61BA == u"T"
        && Aged55To59(c.record().TeacherAgeNumber))
        c.fail();
}

void BO7(TeacherCheck& c, const QString&, const QString& L61BA, const QString& L61RV, const QString& L61AND,
              const QString& L61PS)
{
    if (MissingReductionFrame(c, L61AND, L61PS, false) && OneOf(L61RV, {u"U", u"B"}) && L61BA == u"V"
        && Aged55To59(c.record().TeacherAgeNumber))
        c.fail();
}

QList<TeacherCheckFunction> TeacherAgeReductionChecks()
{
    return {
        {"BO1", BO1}, {"BO2", BO2}, {"BO3", BO3},
        {"BO4", BO4}, {"BO5", BO5}, {"BO6", BO6},
        {"BO7", BO7},
    };
}

}  // namespace surveys::lid::checks

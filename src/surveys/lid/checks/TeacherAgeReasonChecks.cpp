// The hours of the reduced-hours reason 200 (the age reduction) against the
// teacher's age, kind of employment and legal relationship (BX1 to BX5, BX9,
// BX10), and the age limit of reason 275 (BZ10).
#include "core/App.h"
#include "platform/base/Text.h"
#include "surveys/lid/checks/TeacherCheckFamilies.h"
#include "surveys/lid/checks/TeacherCheckRules.h"
#include "surveys/lid/checks/TeacherCheckRun.h"
#include "surveys/lid/checks/TeacherSchoolQuestions.h"

#include <functional>

namespace surveys::lid::checks {

namespace {

bool InAgeBand55To59(qint64 age)
{
    return age >= 550000 && age <= 599999;
}

// Some reason-200 row whose hours, in lesson hours, meet the condition.
bool SomeAgeReductionRow(const TeacherCheck& c, const std::function<bool(double lessonHours)>& meets)
{
    const double units = c.app().school.UnitsPerLessonHour;
    for (const plausi::data::Satz67CheckRow& r : c.children().satz67)
        if (r.L67WG == u"200" && meets(r.L67WSTD / units))
            return true;
    return false;
}

// The kinds of employment of BX4 and BX5.
bool PartTimeOrOldAgeKind(const QString& L61BA, const QString& L61RV)
{
    return OneOf(L61BA, {u"T", u"TS"}) || (L61BA == u"AT" && OneOf(L61RV, {u"U", u"B"}));
}

// The exemptions of BX9 and BX10: employed at another school ("B"), or an
// exempting activity or reduced-hours row.
bool ExemptFromReductionHours(const TeacherCheck& c, const QString& L61AND)
{
    return L61AND == u"B" || ExemptFromAgeReduction(c);
}

}  // namespace

// BX1 takes its age from the birth date itself: at Waldorf schools the
// second reference date against year and month of birth.
void BX1(TeacherCheck& c, const QString&, const QString& L61TT, const QString& L61MM, const QString& L61JJ,
              const QString& L61BA, const QString& L61RV)
{
    if (!platform::text::AllDigits(L61TT) || !platform::text::AllDigits(L61MM) || !platform::text::AllDigits(L61JJ))
        return;
    const bool waldorf = c.app().school.IsWaldorfSchool;
    const TeacherRunData& data = c.run.extra();
    const qint64 age = TeacherAgeNumberOf(waldorf, waldorf ? data.ReferenceDate2 : data.ReferenceDate1, L61TT, L61MM,
                                          L61JJ);
    if (!(L61BA == u"V" || (L61BA == u"VA" && OneOf(L61RV, {u"U", u"B"}))) || !InAgeBand55To59(age))
        return;
    if (SomeAgeReductionRow(c, [](double h) { return h > 1; }))
        c.fail();
}

void BX2(TeacherCheck& c, const QString&, const QString&, const QString&, const QString&, const QString&)
{
    if (SomeAgeReductionRow(c, [](double h) { return h > 3; }))
        c.fail();
}

void BX3(TeacherCheck& c, const QString&, const QString&, const QString&, const QString&, const QString& L61BA,
              const QString& L61RV)
{
    const qint64 age = c.record().TeacherAgeNumber;
    if (age == 0 || !InAgeBand55To59(age))
        return;
    if (!(OneOf(L61BA, {u"T", u"TS"}) || (L61BA == u"TA" && OneOf(L61RV, {u"U", u"B"}))))
        return;
    if (SomeAgeReductionRow(c, [](double h) { return h != 0.5 && h != 1; }))
        c.fail();
}

void BX4(TeacherCheck& c, const QString&, const QString&, const QString&, const QString&, const QString& L61BA,
              const QString& L61RV)
{
    if (c.record().TeacherAgeNumber <= 599999 || !PartTimeOrOldAgeKind(L61BA, L61RV))
        return;
    if (SomeAgeReductionRow(c, [](double h) { return h != 1 && h != 1.5 && h != 2 && h != 3; }))
        c.fail();
}

void BX5(TeacherCheck& c, const QString&, const QString&, const QString&, const QString&, const QString& L61BA,
              const QString& L61RV)
{
    if (c.record().TeacherAgeNumber <= 599999 || !PartTimeOrOldAgeKind(L61BA, L61RV))
        return;
    if (SomeAgeReductionRow(c, [](double h) { return h == 1; }))
        c.fail();
}

void BX9(TeacherCheck& c, const QString&, const QString&, const QString&, const QString&, const QString& L61BA,
              const QString& L61AND)
{
    const qint64 age = c.record().TeacherAgeNumber;
    if (age == 0 || !InAgeBand55To59(age) || L61BA != u"V")
        return;
    if (SomeAgeReductionRow(c, [](double h) { return h < 1; }) && !ExemptFromReductionHours(c, L61AND))
        c.fail();
}

void BX10(TeacherCheck& c, const QString&, const QString&, const QString&, const QString&, const QString& L61BA,
               const QString& L61AND)
{
    if (c.record().TeacherAgeNumber <= 599999 || L61BA != u"V")
        return;
    if (SomeAgeReductionRow(c, [](double h) { return h < 3; }) && !ExemptFromReductionHours(c, L61AND)
        && !HoldsLehramt(c, {u"56", u"57", u"58", u"60", u"61", u"70"}))
        c.fail();
}

// An unknown birth date gives the age text "0", which is below 41.
void BZ10(TeacherCheck& c, const QString&, const QString& TeacherAgeText)
{
    if (HasReducedReason(c, {u"275"}) && TeacherAgeText.toDouble() < 41)
        c.fail();
}

QList<TeacherCheckFunction> TeacherAgeReasonChecks()
{
    return {
        {"BX1", BX1},   {"BX2", BX2}, {"BX3", BX3},
        {"BX4", BX4},   {"BX5", BX5}, {"BX9", BX9},
        {"BX10", BX10}, {"BZ10", BZ10},
    };
}

}  // namespace surveys::lid::checks

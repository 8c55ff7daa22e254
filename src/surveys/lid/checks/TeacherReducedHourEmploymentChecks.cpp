// Reduced-hours rows against the teacher's master data and other rows
// (BPE1 to BPE16), and the kinds of employment "TS" and "TA" (BJ3, BJ4).
#include "core/App.h"
#include "surveys/lid/checks/TeacherCheckFamilies.h"
#include "surveys/lid/checks/TeacherCheckRules.h"
#include "surveys/lid/checks/TeacherSchoolQuestions.h"

#include <functional>

namespace surveys::lid::checks {

namespace {

using plausi::data::Satz67CheckRow;

bool SomeReducedRow(const TeacherCheck& c, const char16_t* reason, const std::function<bool(double hours)>& meets)
{
    for (const Satz67CheckRow& r : c.children().satz67)
        if (r.L67WG == QStringView(reason) && meets(r.L67WSTD))
            return true;
    return false;
}

double Units(const TeacherCheck& c, double n)
{
    return n * c.app().school.UnitsPerLessonHour;
}

void FailWhen(TeacherCheck& c, bool condition)
{
    if (condition)
        c.fail();
}

}  // namespace

// A "TS" teacher with required hours and without another school (or "A")
// needs the extra-hours reason 100 or a reduced-hours reason 240 or 290. An
// L61PS that is no number (empty in a new row) examines nothing.
void BJ3(TeacherCheck& c, const QString& L61PS, const QString& L61BA, const QString& L61AND)
{
    const std::optional<double> hours = plausi::data::TeacherNumber(L61PS);
    if (!hours || *hours == 0 || L61BA != u"TS" || !OneOf(L61AND, {u"A", u""}))
        return;
    for (const plausi::data::Satz66CheckRow& r : c.children().satz66)
        if (r.L66VG == u"100")
            return;
    FailWhen(c, !HasReducedReason(c, {u"240", u"290"}));
}

void BJ4(TeacherCheck& c, const QString& L61BA)
{
    const qint64 age = c.record().TeacherAgeNumber;
    FailWhen(c, age != 0 && L61BA == u"TA" && (age <= 549999 || age > 609999));
}

void BPE1(TeacherCheck& c, const QString&, double L61PS)
{
    FailWhen(c, HasReducedReason(c, {u"83", u"85", u"87"}) && L61PS == 0);
}

void BPE3(TeacherCheck& c, const QString&, double, double L61EUVD)
{
    FailWhen(c, HasReducedReason(c, {u"230", u"240", u"250"}) && L61EUVD > 0);
}

void BPE4(TeacherCheck& c, const QString&)
{
    if (!HasReducedReason(c, {u"230", u"240", u"250"}))
        return;
    for (const plausi::data::Satz65CheckRow& r : c.children().satz65)
        if (!IsBlank(r.L65EG) || r.L65ES > 0) {
            c.fail();
            return;
        }
}

void BPE7(TeacherCheck& c, const QString&, const QString& L61MW)
{
    FailWhen(c, HasReducedReason(c, {u"250", u"255"}) && !OneOf(L61MW, {u"4", u"5", u"6"}));
}

void BPE9(TeacherCheck& c, const QString&)
{
    const double limit = Units(c, 0.5);
    FailWhen(c, SomeReducedRow(c, u"350", [limit](double h) { return h > limit; }));
}

void BPE11(TeacherCheck& c, const QString&, double L61PS)
{
    FailWhen(c, SomeReducedRow(c, u"230", [L61PS](double h) { return h != L61PS; }));
}

void BPE12(TeacherCheck& c, const QString&, double L61PS)
{
    FailWhen(c, SomeReducedRow(c, u"240", [L61PS](double h) { return h != L61PS; }));
}

void BPE13(TeacherCheck& c, const QString&, double L61PS)
{
    FailWhen(c, SomeReducedRow(c, u"250", [L61PS](double h) { return h != L61PS; }));
}

void BPE14(TeacherCheck& c, const QString&)
{
    const double limit = Units(c, 4);
    FailWhen(c, SomeReducedRow(c, u"220", [limit](double h) { return h > limit; }));
}

void BPE15(TeacherCheck& c, const QString&)
{
    FailWhen(c, HasReducedReason(c, {u"220"}) && !HasReducedReason(c, {u"210"}));
}

// An L61PS that is no number (empty in a new row) has nothing to compare.
void BPE16(TeacherCheck& c, const QString&, const QString& L61PS)
{
    const std::optional<double> hours = plausi::data::TeacherNumber(L61PS);
    if (!hours)
        return;
    const double ps = *hours;
    FailWhen(c, SomeReducedRow(c, u"255", [ps](double h) { return h >= ps; }));
}

QList<TeacherCheckFunction> TeacherReducedHourEmploymentChecks()
{
    return {
        {"BJ3", BJ3},     {"BJ4", BJ4},
        {"BPE1", BPE1},   {"BPE3", BPE3},
        {"BPE4", BPE4},   {"BPE7", BPE7},
        {"BPE9", BPE9},   {"BPE11", BPE11},
        {"BPE12", BPE12}, {"BPE13", BPE13},
        {"BPE14", BPE14}, {"BPE15", BPE15},
        {"BPE16", BPE16},
    };
}

}  // namespace surveys::lid::checks

// Teachers with Lehramt 57, 60 or 70: the legal status and kind of
// employment such a teacher must have, and for Lehramt 70 the only
// Lehrbefähigung, activity and hours it admits.
#include "core/App.h"
#include "surveys/lid/checks/TeacherCheckRules.h"
#include "surveys/lid/checks/TeacherCheckFamilies.h"
#include "surveys/lid/checks/TeacherCheckHelpers.h"

#include <cmath>
#include <initializer_list>
#include <stdexcept>

namespace surveys::lid::checks {

namespace {


// Shared by DH2 and DH4, so a change here moves the rule for Lehramt 57, 60 and 70 alike.
constexpr Codes kEmploymentKinds = {u"T", u"AT", u"V", u"VA", u"TA", u"TS"};

}  // namespace

// Reduced-hours reason 200 with Lehramt 70.
void DF(TeacherCheck& c, const QString&, const QString&)
{
    // School forms are compared with their trailing blank, so "G" without it would not match.
    if (Waldorf(c) || c.app().school.SchoolForm == u"G " || !HoldsLehramt(c, {u"70"}))
        return;
    for (const plausi::data::Satz67CheckRow& r : c.children().satz67)
        if (r.L67WG == u"200") {
            // One matching row is enough, and returning here keeps a second one from failing the
            // check again.
            c.fail();
            return;
        }
}

// Lehramt 57 or 60 requires L61RV to be exactly "B" or "U"; an empty or padded value fails too.
void DH1(TeacherCheck& c, const QString&, const QString& L61RV, const QString&)
{
    if (!Waldorf(c) && HoldsLehramt(c, {u"57", u"60"}) && L61RV != u"B" && L61RV != u"U")
        c.fail();
}

void DH2(TeacherCheck& c, const QString&, const QString&, const QString& L61BA)
{
    if (!Waldorf(c) && HoldsLehramt(c, {u"57", u"60"}) && !OneOf(L61BA, kEmploymentKinds))
        c.fail();
}

// Unlike DH2, this has no Waldorf exemption, and the same holds for DH5 to DH7.
void DH4(TeacherCheck& c, const QString&, const QString& L61BA)
{
    if (HoldsLehramt(c, {u"70"}) && !OneOf(L61BA, kEmploymentKinds))
        c.fail();
}

// Each licence row must be "OA"; a teacher without licence rows passes.
void DH5(TeacherCheck& c, const QString&)
{
    if (!HoldsLehramt(c, {u"70"}))
        return;
    for (const plausi::data::Satz64CheckRow& r : c.children().satz64)
        if (r.L64LB != u"OA") {
            c.fail();
            return;
        }
}

// A teacher without activity rows passes here, but DH7 still compares the hours.
void DH6(TeacherCheck& c, const QString&)
{
    if (!HoldsLehramt(c, {u"70"}))
        return;
    for (const plausi::data::Satz65CheckRow& r : c.children().satz65)
        if (r.L65EG != u"935") {
            c.fail();
            return;
        }
}

// Lehramt 70: the regular hours are the hours of activity 935.
void DH7(TeacherCheck& c, const QString&, const QString& L61PS)
{
    if (!HoldsLehramt(c, {u"70"}))
        return;
    const std::optional<double> hours = plausi::data::TeacherNumber(L61PS);
    // Text that is not a number leaves the check by exception instead of counting as 0 hours.
    if (!hours)
        throw std::invalid_argument("Typen unverträglich");
    qint64 sum = 0;
    for (const plausi::data::Satz65CheckRow& r : c.children().satz65)
        if (r.L65EG == u"935")
            sum += Currency(r.L65ES);
    // Both sides are compared as integers, so adding fractional hours leaves no floating-point
    // remainder. L61PS 20 with 935 rows of 12 and 8 passes; with no 935 row the sum is 0 and 20
    // fails.
    if (Currency(*hours) != sum)
        c.fail();
}

QList<TeacherCheckFunction> TeacherEmploymentByLehramtChecks()
{
    return {
        {"DF", DF},   {"DH1", DH1}, {"DH2", DH2},
        {"DH4", DH4}, {"DH5", DH5}, {"DH6", DH6},
        {"DH7", DH7},
    };
}

}  // namespace surveys::lid::checks

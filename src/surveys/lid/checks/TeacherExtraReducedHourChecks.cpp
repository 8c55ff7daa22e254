// A teacher's extra hours (Satz66) and reduced hours (Satz67) against the
// legal relationship, the kind of employment, the deployment and the age;
// caps and the half-hour grid of single reasons; pairs of reasons that
// exclude one another; and, once for the whole form, the school's extra
// hours of reason 170 against its reduced hours of reason 370.
#include "core/App.h"
#include "surveys/lid/checks/TeacherCheckRules.h"
#include "platform/db/Database.h"
#include "surveys/lid/checks/TeacherCheckFamilies.h"
#include "surveys/lid/checks/TeacherCheckHelpers.h"
#include "surveys/lid/checks/TeacherCheckRun.h"

#include <cmath>
#include <initializer_list>
#include <stdexcept>

namespace surveys::lid::checks {

namespace {

using plausi::data::Satz66CheckRow;
using plausi::data::Satz67CheckRow;

template <typename Pred>
bool ExtraWhere(const TeacherCheck& c, const char16_t* reason, Pred pred)
{
    for (const Satz66CheckRow& r : c.children().satz66)
        if (r.L66VG == QStringView(reason) && pred(r.L66VSTD))
            return true;
    return false;
}

template <typename Pred>
bool ReducedWhere(const TeacherCheck& c, const char16_t* reason, Pred pred)
{
    for (const Satz67CheckRow& r : c.children().satz67)
        if (r.L67WG == QStringView(reason) && pred(r.L67WSTD))
            return true;
    return false;
}

constexpr Codes kCivilServants = {u"P", u"L", u"U", u"B"};

// Hours that are a whole number of half lesson hours: the hours per lesson
// hour times 100, as a single-precision number rounded to a whole number
// with halves to the even neighbour, divisible by 50.
bool OnHalfHourGrid(double hours, double units)
{
    const float hundredths = static_cast<float>(hours / units * 100);
    const double whole = std::nearbyint(static_cast<double>(hundredths));
    return std::fmod(whole, 50.0) == 0;
}

// The sum of the school's active extra or reduced hours of one reason as a
// currency value in ten-thousandths. A sum that cannot be taken whole
// decides nothing: it ends the check through its error trap.
qint64 SchoolHoursOfReason(TeacherCheck& c, const QString& statement, const QString& reason)
{
    platform::db::Database* db = c.app().db.SurveyDb.get();
    if (!db)
        throw std::runtime_error("KVQPC.MDB ist nicht geöffnet.");
    auto values = db->firstColumn(statement, {c.app().school.CurrentSchoolNumber, reason});
    if (!values.ok())
        throw std::runtime_error(values.error().description.toLocal8Bit().toStdString());
    double sum = 0;
    for (const QVariant& v : values.value()) {
        bool ok = false;
        const double hours = v.isNull() ? 0 : v.toDouble(&ok);
        if (ok)
            sum += hours;
    }
    return std::llround(sum * 10000);
}

// Rows of teachers that no longer exist leave the sums; when they cannot
// be deactivated the sums would hold them, so the check fails as one that
// cannot read its data.
void DeactivateOrphansOrStop(TeacherCheck& c, const QString& table)
{
    if (const platform::Status done = DeactivateOrphanTeacherRows(c.app(), table); !done.ok())
        throw std::runtime_error(done.error().description.toLocal8Bit().toStdString());
}

// A currency value rounded to two decimals, halves up, in hundredths.
qint64 HundredthsHalfUp(qint64 tenThousandths)
{
    const qint64 shifted = tenThousandths + 50;
    return shifted >= 0 ? shifted / 100 : -((-shifted + 99) / 100);
}

}  // namespace

void BPD2(TeacherCheck& c, const QString&, const QString& L61RV)
{
    if (!c.app().school.IsWaldorfSchool && HasExtra(c, u"100") && !OneOf(L61RV, kCivilServants))
        c.fail();
}

void BPD3(TeacherCheck& c, const QString&, const QString& L61BA)
{
    if (HasExtra(c, u"100") && L61BA != u"TS")
        c.fail();
}

void BPD4(TeacherCheck& c, const QString&, const QString& L61RV)
{
    if (!c.app().school.IsWaldorfSchool && HasReduced(c, u"290") && !OneOf(L61RV, kCivilServants))
        c.fail();
}

void BPD5(TeacherCheck& c, const QString&, const QString& L61BA)
{
    if (HasReduced(c, u"290") && L61BA != u"TS")
        c.fail();
}

void BPD7A(TeacherCheck& c, const QString&, const QString& L61BA)
{
    if (HasReduced(c, u"270") && !OneOf(L61BA.trimmed(), {u"V", u"T", u"AT", u"TS"}))
        c.fail();
}

void BPD7B(TeacherCheck& c, const QString&, const QString& L61RV)
{
    if (!c.app().school.IsWaldorfSchool && HasReduced(c, u"270") && L61RV.trimmed() != u"L")
        c.fail();
}

// Reason 270 before the 55th birthday (or without a complete birth date).
void BPD7C(TeacherCheck& c, const QString&, const QString&, const QString&, const QString&)
{
    if (HasReduced(c, u"270") && c.record().TeacherAgeNumber < 550000)
        c.fail();
}

// Reason 270 past the 63rd birthday.
void BPD7D(TeacherCheck& c, const QString&, const QString&, const QString&, const QString&)
{
    if (HasReduced(c, u"270") && c.record().TeacherAgeNumber > 630000)
        c.fail();
}

void BPD8(TeacherCheck& c)
{
    const double u = Units(c);
    if (ReducedWhere(c, u"270", [u](double h) { return h > 6 * u; }))
        c.fail();
}

void BPD9(TeacherCheck& c, const QString&, const QString& L61BA)
{
    if (OneOf(L61BA, {u"G", u"GB", u"NA", u"SB", u"ST", u"X"}) && HasExtra(c, u"110"))
        c.fail();
}

// Reason 110: more than nothing, at most 9.5 lesson hours, in half lesson
// hours.
void BPD10(TeacherCheck& c, const QString&)
{
    const double u = Units(c);
    if (ExtraWhere(c, u"110", [u](double h) { return h == 0 || h > 9.5 * u || !OnHalfHourGrid(h, u); }))
        c.fail();
}

void BPD11(TeacherCheck& c, const QString&)
{
    const double u = Units(c);
    if (ExtraWhere(c, u"150", [u](double h) { return h > 0.5 * u; }))
        c.fail();
}

// Deployed to another school ("B"): extra hours without a reason or of the
// reasons 100 to 170 but 150 and 160.
void BR1(TeacherCheck& c, const QString&, const QString& L61AND)
{
    if (L61AND != u"B")
        return;
    for (const Satz66CheckRow& r : c.children().satz66) {
        const QString& vg = r.L66VG;
        const bool inRange = vg >= u"100" && vg <= u"170" && vg != u"150" && vg != u"160";
        if (vg.isEmpty() || inRange) {
            c.fail();
            return;
        }
    }
}

void BZ15(TeacherCheck& c, const QString&, const QString& L61BA)
{
    if (HasReduced(c, u"200") && !OneOf(L61BA, {u"V", u"VA", u"T", u"AT", u"TA", u"TS", u"G"}))
        c.fail();
}

void BZ16(TeacherCheck& c, const QString&, const QString& L61BA)
{
    if ((HasReduced(c, u"210") || HasReduced(c, u"220")) && !OneOf(L61BA, {u"V", u"AT", u"T", u"VA", u"TA", u"TS", u"G"}))
        c.fail();
}

// Extra and reduced hours of the same exchange: 150 with 350, 160 with 360,
// 170 with 370.
void BVC1(TeacherCheck& c, const QString&)
{
    if ((HasExtra(c, u"150") && HasReduced(c, u"350")) || (HasExtra(c, u"160") && HasReduced(c, u"360"))
        || (HasExtra(c, u"170") && HasReduced(c, u"370")))
        c.fail();
}

void BVC2(TeacherCheck& c, const QString&)
{
    if (HasExtra(c, u"100") && HasReduced(c, u"290"))
        c.fail();
}

// Whole form: the hours the school gives away with reason 170 equal those
// it takes in with reason 370. Rows of teachers that no longer exist are
// deactivated first and left out.
void BVH(TeacherCheck& c)
{
    DeactivateOrphansOrStop(c, QStringLiteral("Satz66"));
    const qint64 given = SchoolHoursOfReason(
        c, QStringLiteral("SELECT L66VSTD FROM Satz66 WHERE zSNR = ? AND L66VG = ? AND aktiv = true"),
        QStringLiteral("170"));
    DeactivateOrphansOrStop(c, QStringLiteral("Satz67"));
    const qint64 taken = SchoolHoursOfReason(
        c, QStringLiteral("SELECT L67WSTD FROM Satz67 WHERE zSNR = ? AND L67WG = ? AND aktiv = true"),
        QStringLiteral("370"));
    if (HundredthsHalfUp(given) != HundredthsHalfUp(taken))
        c.fail();
}

QList<TeacherCheckFunction> TeacherExtraReducedHourChecks()
{
    return {
        {"BPD2", BPD2},   {"BPD3", BPD3},
        {"BPD4", BPD4},   {"BPD5", BPD5},
        {"BPD7A", BPD7A}, {"BPD7B", BPD7B},
        {"BPD7C", BPD7C}, {"BPD7D", BPD7D},
        {"BPD8", BPD8},   {"BPD9", BPD9},
        {"BPD10", BPD10}, {"BPD11", BPD11},
        {"BR1", BR1},     {"BZ15", BZ15},
        {"BZ16", BZ16},   {"BVC1", BVC1},
        {"BVC2", BVC2},   {"BVH", BVH},
    };
}

}  // namespace surveys::lid::checks

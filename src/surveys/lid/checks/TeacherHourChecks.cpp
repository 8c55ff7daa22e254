// One teacher's hours: the range of the required load and of the teaching
// due, every stored activity row's hours and reason, the hours each
// activity reason allows at the school form, reasons that exclude one
// another or need a Lehramt or a property of the school, and teaching lines
// for a teacher who has hours to teach.
#include "core/App.h"
#include "surveys/lid/checks/TeacherCheckRules.h"
#include "surveys/lid/checks/TeacherCheckFamilies.h"
#include "surveys/lid/checks/TeacherCheckHelpers.h"
#include "surveys/lid/checks/TeacherStoredRows.h"

#include <initializer_list>
#include <stdexcept>

namespace surveys::lid::checks {

namespace {

using plausi::data::Satz65CheckRow;

bool FormOneOf(const TeacherCheck& c, Codes forms)
{
    return OneOf(c.app().school.SchoolForm, forms);
}

// A teacher value that has to be a number; a text that is none ends the
// check through its error trap.
double NumberOf(const QString& text)
{
    const std::optional<double> n = plausi::data::TeacherNumber(text);
    if (!n)
        throw std::invalid_argument("Typen unverträglich");
    return *n;
}

bool HasAnyActivity(const TeacherCheck& c, Codes reasons)
{
    for (const char16_t* reason : reasons)
        if (HasActivity(c, reason))
            return true;
    return false;
}

// Some active activity row of the reason whose hours meet the condition.
template <typename Pred>
bool ActivityWhere(const TeacherCheck& c, const char16_t* reason, Pred pred)
{
    for (const Satz65CheckRow& r : c.children().satz65)
        if (r.L65EG == QStringView(reason) && pred(r.L65ES))
            return true;
    return false;
}

// Only the first active row of the reason, in row order, is looked at.
template <typename Pred>
bool FirstActivityWhere(const TeacherCheck& c, const char16_t* reason, Pred pred)
{
    for (const Satz65CheckRow& r : c.children().satz65)
        if (r.L65EG == QStringView(reason))
            return pred(r.L65ES);
    return false;
}

// The school forms where the reason-hour checks of 310, 315 and the pair
// check BU24 do not apply.
bool ReasonHourForm(const TeacherCheck& c)
{
    return !FormOneOf(c, {u"G ", u"S ", u"FW", u"SG", u"SR"});
}

bool Reason600Form(const TeacherCheck& c)
{
    return c.app().school.SchoolForm != u"G " && !c.app().school.IsAdultEducationCollege;
}

// A value of the school's master data row; the empty text when there is no
// row or the value is Null.
QString SchoolValue(TeacherCheck& c, const char* column)
{
    const QVariant v = SchoolAnswer(c, u"SELECT " + QString::fromLatin1(column) + u" FROM Satz01 WHERE zSNR = ?",
                                    {c.app().school.CurrentSchoolNumber});
    return v.isNull() ? QString() : v.toString();
}

bool OutsideLoad(const TeacherCheck& c, double hours)
{
    return hours < 0 || hours > 41 * Units(c);
}

bool BU29VKind(const QString& L61BA)
{
    const QString trimmed = L61BA.trimmed();
    return trimmed == u"V" || trimmed == u"G" || OneOf(L61BA, {u"VA", u"TS", u"AT"});
}

bool Reduced210Above(const TeacherCheck& c, double lessonHours)
{
    for (const plausi::data::Satz67CheckRow& r : c.children().satz67)
        if (r.L67WG == u"210" && r.L67WSTD > lessonHours * Units(c))
            return true;
    return false;
}

}  // namespace

// A teacher with teaching due and not a single line in the teaching
// distribution.
void AA(TeacherCheck& c, const QString& L61LEHK, const QString&, const QString& L61EUNT, const QString&)
{
    if (c.app().school.IsWaldorfSchool)
        return;
    if (NumberOf(L61EUNT) == 0)
        return;
    if (StoredTeacherRows(c, StoredTable::Satz71, L61LEHK).isEmpty())
        c.fail();
}

void AD51(TeacherCheck& c, const QString& L61PS)
{
    if (OutsideLoad(c, NumberOf(L61PS)))
        c.fail();
}

// Every stored activity row, inactive ones too: hours missing or out of
// range; the first such row decides.
void AD521(TeacherCheck& c, const QString& L61LEHK)
{
    const bool hourModel = Units(c) == 1;
    const double low = hourModel ? 0.01 : 0.45;
    const double high = hourModel ? 41 : 1845;
    for (const QVector<QVariant>& row : StoredTeacherRows(c, StoredTable::Satz65, L61LEHK)) {
        const QVariant& hours = row.at(0);
        if (hours.isNull() || hours.toDouble() < low || hours.toDouble() > high) {
            c.fail();
            return;
        }
    }
}

// Every stored activity row with a reason: the reason must be in the
// office's catalogue of activity reasons for the school form.
void AD522(TeacherCheck& c, const QString& L61LEHK)
{
    for (const QVector<QVariant>& row : StoredTeacherRows(c, StoredTable::Satz65, L61LEHK)) {
        const QVariant& reason = row.at(1);
        if (reason.isNull())
            continue;
        if (!ReasonListed(c, 3, reason.toString())) {
            c.setInfo(u"Grund " + reason.toString());
            c.fail();
            return;
        }
    }
}

void AD73(TeacherCheck& c, const QString& L61EUNT)
{
    if (OutsideLoad(c, NumberOf(L61EUNT)))
        c.fail();
}

void BPD91(TeacherCheck& c, const QString&, const QString& L61BA)
{
    if (!OneOf(L61BA, {u"WT", u"WV"}))
        return;
    for (const plausi::data::Satz66CheckRow& r : c.children().satz66)
        if (r.L66VG == u"110" && r.L66VSTD > 3 * Units(c)) {
            c.fail();
            return;
        }
}

void BU21(TeacherCheck& c, const QString&)
{
    const double u = Units(c);
    if (ReasonHourForm(c) && ActivityWhere(c, u"310", [u](double h) { return h > 8 * u || h < 4 * u; })) {
        c.setInfo(QStringLiteral("Ermäßigungsgrund 310"));
        c.fail();
    }
}

void BU22(TeacherCheck& c, const QString&)
{
    const double u = Units(c);
    if (ReasonHourForm(c) && ActivityWhere(c, u"315", [u](double h) { return h > 13 * u; }))
        c.fail();
}

// Reason 320: exactly 5 or 14 lesson hours at "G " and "PS", 5 to 7
// elsewhere.
void BU23(TeacherCheck& c, const QString&)
{
    if (FormOneOf(c, {u"S ", u"FW", u"SG", u"SR"}))
        return;
    const double u = Units(c);
    const bool fixed = FormOneOf(c, {u"G ", u"PS"});
    const bool found = ActivityWhere(c, u"320", [u, fixed](double h) {
        return fixed ? (h != 5 * u && h != 14 * u) : (h < 5 * u || h > 7 * u);
    });
    if (found) {
        c.setInfo(QStringLiteral("Ermäßigungsgrund 320"));
        c.fail();
    }
}

// At most one of the reasons 310, 315 and 320.
void BU24(TeacherCheck& c, const QString&)
{
    if (!ReasonHourForm(c))
        return;
    const int reasons = int(HasActivity(c, u"310")) + int(HasActivity(c, u"315")) + int(HasActivity(c, u"320"));
    if (reasons >= 2)
        c.fail();
}

void BU25(TeacherCheck& c, const QString&)
{
    const double u = Units(c);
    if (Reason600Form(c) && ActivityWhere(c, u"600", [u](double h) { return h > 8 * u && h <= 14 * u; }))
        c.fail();
}

void BU26(TeacherCheck& c, const QString&)
{
    const double u = Units(c);
    if (Reason600Form(c) && ActivityWhere(c, u"600", [u](double h) { return h > 14 * u; }))
        c.fail();
}

void BU28(TeacherCheck& c, const QString&)
{
    if (c.app().school.IsWaldorfSchool)
        return;
    if (HasAnyActivity(c, {u"310", u"315", u"320"}) && HasAnyActivity(c, {u"330", u"340"}))
        c.fail();
}

void BU29V(TeacherCheck& c, const QString&, const QString& L61BA)
{
    if (BU29VKind(L61BA) && Reduced210Above(c, 4))
        c.fail();
}

void BU29T(TeacherCheck& c, const QString&, const QString& L61BA)
{
    if (!BU29VKind(L61BA) && Reduced210Above(c, 3))
        c.fail();
}

// Reason 321 needs the Lehramt 52.
void BU30(TeacherCheck& c, const QString&)
{
    if (!HasActivity(c, u"321"))
        return;
    for (const plausi::data::Satz62CheckRow& r : c.children().satz62)
        if (r.L62LA == u"52")
            return;
    c.fail();
}

void BU32(TeacherCheck& c, const QString&)
{
    const double u = Units(c);
    if (FirstActivityWhere(c, u"326", [u](double h) { return h > 5 * u; }))
        c.fail();
}

void BU34(TeacherCheck& c, const QString&)
{
    const double u = Units(c);
    if (FirstActivityWhere(c, u"321", [u](double h) { return h > 20 * u; }))
        c.fail();
}

// Reason 915 at a private school.
void DR1(TeacherCheck& c, const QString&)
{
    if (!FormOneOf(c, {u"G ", u"H ", u"S ", u"R ", u"PS", u"SK", u"GE", u"GM", u"GY"}) || !HasActivity(c, u"915"))
        return;
    if (SchoolValue(c, "B01STAT") == u"2")
        c.fail();
}

// Reason 915 at a special-needs school outside the foci LB, EZ and SB.
void DR2(TeacherCheck& c, const QString&)
{
    if (c.app().school.SchoolForm != u"S " || !HasActivity(c, u"915"))
        return;
    if (!OneOf(SchoolValue(c, "B01FSP"), {u"LB", u"EZ", u"SB"}))
        c.fail();
}

QList<TeacherCheckFunction> TeacherHourChecks()
{
    return {
        {"AA", AA},        {"AD51", AD51},
        {"AD521", AD521},  {"AD522", AD522},
        {"AD73", AD73},    {"BPD91", BPD91},
        {"BU21", BU21},    {"BU22", BU22},
        {"BU23", BU23},    {"BU24", BU24},
        {"BU25", BU25},    {"BU26", BU26},
        {"BU28", BU28},    {"BU29V", BU29V},
        {"BU29T", BU29T},  {"BU30", BU30},
        {"BU32", BU32},    {"BU34", BU34},
        {"DR1", DR1},      {"DR2", DR2},
    };
}

}  // namespace surveys::lid::checks

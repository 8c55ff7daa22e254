// A teacher's non-teaching activities (Satz65: reason L65EG, hours L65ES):
// complete and unrepeated rows, the hours of single reasons per teacher and,
// for reasons 915 and 937, per school, and reasons tied to the legal status,
// the kind of employment or the Lehramt.
#include "core/App.h"
#include "surveys/lid/checks/TeacherCheckRules.h"
#include "platform/db/Database.h"
#include "surveys/lid/checks/TeacherCheckFamilies.h"

#include <initializer_list>
#include <stdexcept>

namespace surveys::lid::checks {

namespace {

using plausi::data::Satz65CheckRow;

bool HasReason(const TeacherCheck& c, const char16_t* reason)
{
    for (const Satz65CheckRow& r : c.children().satz65)
        if (r.L65EG == QStringView(reason))
            return true;
    return false;
}

// The school forms of BM5 and BM6 (not those of IsGeneralSchool: "S " is
// one of them, "V " is not).
bool BM5Form(const TeacherCheck& c)
{
    return OneOf(c.app().school.SchoolForm, {u"G ", u"H ", u"S ", u"R ", u"PS", u"SK", u"GE", u"GM", u"GY"});
}

// Some row of the reason has more hours than the lesson hours given.
void ReasonAbove(TeacherCheck& c, const char16_t* reason, double lessonHours)
{
    const double limit = lessonHours * c.app().school.UnitsPerLessonHour;
    for (const Satz65CheckRow& r : c.children().satz65)
        if (r.L65EG == QStringView(reason) && r.L65ES > limit) {
            c.fail();
            return;
        }
}

// A row of the reason while the kind of employment is none of the kinds.
void ReasonOutsideKinds(TeacherCheck& c, const char16_t* reason, const QString& L61BA, Codes kinds)
{
    if (HasReason(c, reason) && !OneOf(L61BA, kinds))
        c.fail();
}

constexpr Codes kEmployedKinds = {u"V", u"AT", u"T", u"G", u"VA", u"TA", u"TS"};

// The hours of every Satz65 row of the school with the reason, inactive
// ones too; Null and values that are no number are skipped. A sum that
// cannot be taken whole decides nothing: it ends the check without a
// finding rather than comparing what was summed so far.
double SchoolHoursOfReason(TeacherCheck& c, const QString& reason)
{
    platform::db::Database* db = c.app().db.SurveyDb.get();
    if (!db)
        throw std::runtime_error("KVQPC.MDB ist nicht geöffnet.");
    auto values = db->firstColumn(QStringLiteral("SELECT L65ES FROM Satz65 WHERE zSNR = ? AND L65EG = ?"),
                                  {c.app().school.CurrentSchoolNumber, reason});
    if (!values.ok())
        throw std::runtime_error(values.error().description.toLocal8Bit().toStdString());
    double sum = 0;
    for (const QVariant& v : values.value()) {
        bool ok = false;
        const double hours = v.isNull() ? 0 : v.toDouble(&ok);
        if (ok)
            sum += hours;
    }
    return sum;
}

}  // namespace

// A row without hours, or with hours and without a reason (negative hours
// are not reported).
void BM1(TeacherCheck& c, const QString&)
{
    for (const Satz65CheckRow& r : c.children().satz65)
        if (r.L65ES == 0 || (r.L65ES > 0 && r.L65EG.isEmpty())) {
            c.fail();
            return;
        }
}

// A reason given twice; two empty reasons count as equal.
void BM2(TeacherCheck& c, const QString&)
{
    const QVector<Satz65CheckRow>& rows = c.children().satz65;
    for (qsizetype i = 0; i < rows.size(); ++i)
        for (qsizetype j = i + 1; j < rows.size(); ++j)
            if (rows[i].L65EG == rows[j].L65EG) {
                c.fail();
                return;
            }
}

void BM3(TeacherCheck& c, const QString&)
{
    ReasonAbove(c, u"620", 4);
}

void BM4(TeacherCheck& c, const QString&)
{
    ReasonAbove(c, u"630", 9);
}

void BM5(TeacherCheck& c, const QString&)
{
    if (!BM5Form(c))
        return;
    for (const Satz65CheckRow& r : c.children().satz65)
        if (r.L65EG == u"915" && r.L65ES / c.app().school.UnitsPerLessonHour > 1) {
            c.fail();
            return;
        }
}

// Whole form: reason 915 at most one lesson hour for the whole school.
void BM6(TeacherCheck& c)
{
    if (BM5Form(c) && SchoolHoursOfReason(c, QStringLiteral("915")) > c.app().school.UnitsPerLessonHour)
        c.fail();
}

// Whole form: reason 937 at most one lesson hour for the whole school.
void BM7(TeacherCheck& c)
{
    if (SchoolHoursOfReason(c, QStringLiteral("937")) > c.app().school.UnitsPerLessonHour)
        c.fail();
}

void BP1(TeacherCheck& c, const QString&, const QString& L61RV)
{
    if (!c.app().school.IsWaldorfSchool && HasReason(c, u"605") && !OneOf(L61RV, {u"P", u"L", u"U"}))
        c.fail();
}

void BP3(TeacherCheck& c, const QString&, const QString& L61BA)
{
    if (OneOf(L61BA, {u"X", u"WV", u"WT"}) && !c.children().satz65.isEmpty())
        c.fail();
}

void BQ1(TeacherCheck& c, const QString&, const QString& L61BA)
{
    ReasonOutsideKinds(c, u"510", L61BA, kEmployedKinds);
}

void BQ2(TeacherCheck& c, const QString&, const QString& L61BA)
{
    ReasonOutsideKinds(c, u"610", L61BA, kEmployedKinds);
}

// The list of BQ3 lacks "G".
void BQ3(TeacherCheck& c, const QString&, const QString& L61BA)
{
    ReasonOutsideKinds(c, u"605", L61BA, {u"V", u"AT", u"T", u"VA", u"TA", u"TS"});
}

void BQ6(TeacherCheck& c, const QString&, const QString& L61BA)
{
    ReasonOutsideKinds(c, u"970", L61BA, kEmployedKinds);
}

void BQ7(TeacherCheck& c, const QString&)
{
    if (c.app().school.IsWaldorfSchool || !HasReason(c, u"510"))
        return;
    for (const plausi::data::Satz62CheckRow& r : c.children().satz62)
        if (OneOf(r.L62LA, {u"56", u"57", u"58", u"59", u"60", u"61", u"62", u"70", u"98"})) {
            c.fail();
            return;
        }
}

QList<TeacherCheckFunction> TeacherActivityChecks()
{
    return {
        {"BM1", BM1}, {"BM2", BM2}, {"BM3", BM3},
        {"BM4", BM4}, {"BM5", BM5}, {"BM6", BM6},
        {"BM7", BM7}, {"BP1", BP1}, {"BP3", BP3},
        {"BQ1", BQ1}, {"BQ2", BQ2}, {"BQ3", BQ3},
        {"BQ6", BQ6}, {"BQ7", BQ7},
    };
}

}  // namespace surveys::lid::checks

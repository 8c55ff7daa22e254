// Combinations of the codes of a teacher's own row that cannot occur
// together: nationality, legal relationship, kind of employment, deployment
// status, mandatory hours and age.
#include "core/App.h"
#include "surveys/lid/checks/TeacherCheckFamilies.h"
#include "surveys/lid/checks/TeacherCheckRules.h"

namespace surveys::lid::checks {

namespace {

}  // namespace

// A nationality code that stands for a group, not a state.
void AD81(TeacherCheck& c, const QString& L61NAT)
{
    if (!IsBlank(L61NAT) && OneOf(L61NAT, {u"199", u"299", u"399", u"499", u"599"}))
        c.fail();
}

// Civil servants and comparable relationships only with a nationality of
// the union's states.
void BD(TeacherCheck& c, const QString& L61RV, const QString& L61NAT)
{
    if (c.app().school.IsWaldorfSchool || IsBlank(L61NAT) || !OneOf(L61RV, {u"P", u"L", u"N", u"W"}))
        return;
    if (!OneOf(L61NAT, {u"124", u"125", u"126", u"127", u"128", u"129", u"130", u"131", u"134", u"135", u"136",
                        u"137", u"139", u"141", u"142", u"143", u"145", u"148", u"149", u"151", u"152", u"153",
                        u"154", u"155", u"157", u"158", u"161", u"164", u"165", u"168", u"181"}))
        c.fail();
}

// Seconded away without mandatory hours.
void BG(TeacherCheck& c, const QString& L61AND, const QString& L61PS)
{
    if (L61AND == u"B" && LeadingNumber(L61PS) == 0)
        c.fail();
}

// No mandatory hours though employed and not deployed elsewhere.
void BI6(TeacherCheck& c, const QString& L61AND, const QString& L61BA, double L61PS)
{
    if (L61PS == 0 && L61BA != u"WT" && L61BA != u"WV" && L61AND != u"A")
        c.fail();
}

void BI7(TeacherCheck& c, const QString& L61BA, const QString& L61AND)
{
    if (!IsBlank(L61BA) && !IsBlank(L61AND) && L61BA == u"X" && (L61AND == u"A" || L61AND == u"B"))
        c.fail();
}

// More mandatory hours than a full post of the school form.
void BI8(TeacherCheck& c, const QString& L61AND, const QString& L61PS)
{
    const QString& form = c.app().school.SchoolForm;
    double limit = 0;
    if (form == u"G ")
        limit = 27;
    else if (form == u"BK")
        limit = 24.5;
    else
        return;
    if (IsBlank(L61AND) || L61AND != u"V")
        return;
    // A text that is no number ends the check without a finding.
    const std::optional<double> hours = plausi::data::TeacherNumber(L61PS);
    if (!hours)
        throw std::invalid_argument("Typen unverträglich");
    if (*hours > limit * c.app().school.UnitsPerLessonHour)
        c.fail();
}

// Partial retirement only from 55 to 61.
void BJ1(TeacherCheck& c, const QString& L61BA)
{
    const qint64 age = c.record().TeacherAgeNumber;
    if (age != 0 && !IsBlank(L61BA) && L61BA == u"VA" && (age <= 549999 || age > 610000))
        c.fail();
}

// Partial retirement in the block model only from 60 (civil servants) or
// 55 (employees).
void BJ2(TeacherCheck& c, const QString& L61BA, const QString& L61RV)
{
    const qint64 age = c.record().TeacherAgeNumber;
    if (c.app().school.IsWaldorfSchool || age == 0 || IsBlank(L61BA) || L61BA != u"AT")
        return;
    if (((L61RV == u"P" || L61RV == u"L") && age < 600000) || (L61RV == u"U" && age < 550000))
        c.fail();
}

QList<TeacherCheckFunction> TeacherMasterDataChecks()
{
    return {
        {"AD81", AD81}, {"BD", BD},
        {"BG", BG},     {"BI6", BI6},
        {"BI7", BI7},   {"BI8", BI8},
        {"BJ1", BJ1},   {"BJ2", BJ2},
    };
}

}  // namespace surveys::lid::checks

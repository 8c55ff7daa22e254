// A teacher's licences, Lehramt codes and non-teaching activities together
// (BL8, BYA1, BYA2, BYB1), and activities that need a figure of the
// school's master record (DR3).
#include "core/App.h"
#include "surveys/lid/checks/TeacherCheckFamilies.h"
#include "surveys/lid/checks/TeacherCheckRules.h"
#include "surveys/lid/checks/TeacherSchoolQuestions.h"
#include "surveys/lid/checks/TeacherStoredRows.h"

namespace surveys::lid::checks {

namespace {

bool HasActivity(const TeacherCheck& c, Codes reasons)
{
    for (const plausi::data::Satz65CheckRow& r : c.children().satz65)
        if (OneOf(r.L65EG, reasons))
            return true;
    return false;
}

// An activity that needs a licence of the list: the teacher's rows are
// counted inactive ones too, the teacher code bound. A count that fails
// decides nothing.
void ActivityWithoutLicence(TeacherCheck& c, const char16_t* activity, const QString& L61LEHK)
{
    if (c.app().school.SchoolForm != u"G " || !HasActivity(c, {activity}))
        return;
    if (SchoolRowCount(c, QStringLiteral("Satz64"),
                       QStringLiteral("L64LEHK = ? And (L64LB = 'E' Or L64LB = 'KG' Or L64LB = 'KU' Or L64LB = 'MU' "
                                      "Or L64LB = 'SP')"),
                       {L61LEHK})
        == 0)
        c.fail();
}

}  // namespace

void BL8(TeacherCheck& c, const QString&)
{
    if (c.app().school.IsWaldorfSchool)
        return;
    bool licence = false;
    for (const plausi::data::Satz64CheckRow& r : c.children().satz64)
        licence = licence || r.L64LB == u"BN";
    if (licence && !HoldsLehramt(c, {u"08", u"09", u"11", u"12", u"14", u"60", u"61", u"62", u"98", u"99"}))
        c.fail();
}

void BYA1(TeacherCheck& c, const QString& L61LEHK)
{
    ActivityWithoutLicence(c, u"320", L61LEHK);
}

void BYA2(TeacherCheck& c, const QString& L61LEHK)
{
    ActivityWithoutLicence(c, u"340", L61LEHK);
}

void BYB1(TeacherCheck& c, const QString& L61LEHK)
{
    if (!OneOf(c.app().school.SchoolForm, {u"G ", u"V ", u"PS"}) || !HasActivity(c, {u"325"}))
        return;
    if (SchoolRowCount(c, QStringLiteral("Satz62"),
                       QStringLiteral("L62LEHK = ? And (L62LA = '17' Or L62LA = '18' Or L62LA = '20' Or L62LA = '24' "
                                      "Or L62LA = '25' Or L62LA = '27' Or L62LA = '29' Or L62LA = '32' Or "
                                      "L62LA = '35')"),
                       {L61LEHK})
        == 0)
        c.fail();
}

// B01TAL of the school is read once per run; a read that fails is the
// check's failure (told, and the run is not marked checked), never an empty
// value that would be a finding.
void DR3(TeacherCheck& c, const QString&)
{
    if (!OneOf(c.app().school.SchoolForm, {u"H ", u"R ", u"SK", u"GE", u"GM", u"GY", u"BK"}))
        return;
    if (!HasActivity(c, {u"770", u"771", u"772", u"773", u"774", u"775", u"776", u"777", u"778", u"779"}))
        return;
    const QVariant v =
        SchoolAnswer(c, QStringLiteral("SELECT B01TAL FROM Satz01 WHERE zSNR = ?"), {c.app().school.CurrentSchoolNumber});
    const QString tal = v.isNull() ? QString() : v.toString();
    if (IsBlank(tal) || tal == u"0")
        c.fail();
}

QList<TeacherCheckFunction> TeacherCrossChecks()
{
    return {
        {"BL8", BL8},   {"BYA1", BYA1},
        {"BYA2", BYA2}, {"BYB1", BYB1},
        {"DR3", DR3},
    };
}

}  // namespace surveys::lid::checks

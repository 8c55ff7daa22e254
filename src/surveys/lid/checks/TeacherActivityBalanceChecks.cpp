// A teacher's non-teaching activities (Satz65) weighed against other data:
// their hours against the required load and the extra hours, and reasons
// that only make sense where the school has classes of a support focus, of
// the upper level or of the lower and middle grades (Satz81).
#include "core/App.h"
#include "surveys/lid/checks/TeacherCheckRules.h"
#include "surveys/lid/checks/TeacherCheckFamilies.h"
#include "surveys/lid/checks/TeacherCheckHelpers.h"
#include "surveys/lid/checks/TeacherStoredRows.h"

#include <initializer_list>

namespace surveys::lid::checks {

namespace {

using plausi::data::Satz65CheckRow;

// The hours of the teacher's active activity rows (of the reasons given,
// or all), summed in single precision as the survey office sums them.
float ActivityHours(const TeacherCheck& c, Codes reasons = {})
{
    float sum = 0;
    for (const Satz65CheckRow& r : c.children().satz65)
        if (reasons.size() == 0 || OneOf(r.L65EG, reasons))
            sum = static_cast<float>(sum + r.L65ES);
    return sum;
}

float ExtraHours(const TeacherCheck& c)
{
    float sum = 0;
    for (const plausi::data::Satz66CheckRow& r : c.children().satz66)
        sum = static_cast<float>(sum + r.L66VSTD);
    return sum;
}

// Whether no class of the school meets the condition. A count that fails
// ends the check through its error trap: it never means no class.
bool NoClasses(TeacherCheck& c, const QString& condition)
{
    const QVariant n = SchoolAnswer(c, u"SELECT COUNT(*) FROM Satz81 WHERE (" + condition + u") AND zSNR = ?",
                                    {c.app().school.CurrentSchoolNumber});
    return n.toLongLong() == 0;
}

// The grade condition of BVC6 on one column: grades 05 to the last middle
// grade (11 at Waldorf schools, 10 elsewhere), 71 and 88.
QString LowerMiddleGrades(const QString& column, bool waldorf)
{
    const QString last = waldorf ? QStringLiteral("11") : QStringLiteral("10");
    return u"(" + column + u" >= '05' And " + column + u" <= '" + last + u"') Or " + column + u" = '71' Or " + column
           + u" = '88'";
}

}  // namespace

// More hours of activities than the required load and the extra hours
// leave room for.
void BS(TeacherCheck& c, const QString&, double L61PS, const QString& L61BA)
{
    if (L61BA == u"TS")
        return;
    if (ActivityHours(c) > static_cast<float>(L61PS + ExtraHours(c)))
        c.fail();
}

// Kind "TS": activities beyond the required load and the teacher's first
// extra hours of reason 100, active or not.
void BS1(TeacherCheck& c, const QString& L61LEHK, double L61PS, const QString& L61BA)
{
    if (L61BA != u"TS")
        return;
    // The first stored row of reason 100 as the database compares it (blanks
    // after the reason aside); an empty value or one that is no number
    // counts 0.
    double extra = 0;
    for (const QVector<QVariant>& row : StoredTeacherRows(c, StoredTable::Satz66, L61LEHK)) {
        QString reason = row.at(1).isNull() ? QString() : row.at(1).toString();
        while (reason.endsWith(u' '))
            reason.chop(1);
        if (reason != u"100")
            continue;
        bool ok = false;
        const double v = row.at(0).isNull() ? 0 : row.at(0).toDouble(&ok);
        extra = ok ? v : 0;
        break;
    }
    if (ActivityHours(c) > static_cast<float>(L61PS + extra))
        c.fail();
}

// A required load made up of the activities 510, 530, 640 and 645 alone.
void BT(TeacherCheck& c, const QString&, const QString& L61AND, double L61PS)
{
    if (!L61AND.isEmpty() || !(L61PS > 0))
        return;
    if (static_cast<float>(L61PS) == ActivityHours(c, {u"510", u"530", u"640", u"645"}))
        c.fail();
}

// Reason 720 needs a class of the foci GH, SG, BL or SH.
void BVC4(TeacherCheck& c, const QString&)
{
    if (!OneOf(c.app().school.SchoolForm, {u"S ", u"SB"}) || !HasActivity(c, u"720"))
        return;
    if (NoClasses(c, QStringLiteral("K81FSP = 'GH' Or K81FSP = 'SG' Or K81FSP = 'BL' Or K81FSP = 'SH'")))
        c.fail();
}

// Reason 550 needs classes of the upper level.
void BVC5(TeacherCheck& c, const QString&)
{
    const bool waldorf = c.app().school.IsWaldorfSchool;
    if (!waldorf && !OneOf(c.app().school.SchoolForm, {u"GE", u"GY", u"PS", u"SG"}))
        return;
    if (!HasActivity(c, u"550"))
        return;
    const QString grades = waldorf ? QStringLiteral("K81JG = '12' Or K81JG = '13'")
                                   : QStringLiteral("K81JG = 'EF' Or K81JG = 'Q1' Or K81JG = 'Q2'");
    if (NoClasses(c, grades))
        c.fail();
}

// Reason 540 needs classes or part classes of the lower and middle grades.
void BVC6(TeacherCheck& c, const QString&)
{
    const bool waldorf = c.app().school.IsWaldorfSchool;
    if (!waldorf
        && !OneOf(c.app().school.SchoolForm,
                  {u"H ", u"R ", u"V ", u"S ", u"GE", u"GY", u"PS", u"SR", u"SG", u"GM", u"SK"}))
        return;
    if (!HasActivity(c, u"540"))
        return;
    if (NoClasses(c, LowerMiddleGrades(QStringLiteral("K81JG"), waldorf))
        && NoClasses(c, LowerMiddleGrades(QStringLiteral("K81JGT"), waldorf)))
        c.fail();
}

// Reason 600 needs a class with a support focus.
void BVC7(TeacherCheck& c, const QString&)
{
    const core::SchoolContext& s = c.app().school;
    if (OneOf(s.SchoolForm, {u"G ", u"SB"}) || s.IsSpecialNeedsSchool || s.IsAdultEducationCollege)
        return;
    if (HasActivity(c, u"600") && NoClasses(c, QStringLiteral("Trim(K81FSP) <> ''")))
        c.fail();
}

QList<TeacherCheckFunction> TeacherActivityBalanceChecks()
{
    return {
        {"BS", BS},     {"BS1", BS1},
        {"BT", BT},     {"BVC4", BVC4},
        {"BVC5", BVC5}, {"BVC6", BVC6},
        {"BVC7", BVC7},
    };
}

}  // namespace surveys::lid::checks

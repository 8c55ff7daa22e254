// Teachers with Lehramt 56, 58, 59, 61, 62 or 65: a lesson in a counted
// subject of the teaching distribution (DG1 to DG4, DG7), and regular hours
// without one of the activities or reduced-hours reasons that explain them
// (DG5 to DG8).
#include "core/App.h"
#include "surveys/lid/checks/TeacherCheckRules.h"
#include "surveys/lid/checks/TeacherCheckFamilies.h"
#include "surveys/lid/checks/TeacherStoredRows.h"

#include <initializer_list>
#include <stdexcept>

namespace surveys::lid::checks {

namespace {


bool NotWaldorf(const TeacherCheck& c)
{
    return !c.app().school.IsWaldorfSchool;
}

bool GeneralSchoolG(const TeacherCheck& c)
{
    return c.app().school.SchoolForm == u"G ";
}

// A teaching line counts unless its subject is one of the subjects these
// teachers may teach ("W" after trimming, the others untrimmed), its kind is
// "89" or its marker "6"; a line with a Null subject, kind or marker does
// not count.
bool IsCountedTeachingLine(const QVariant& subject, const QVariant& kind, const QVariant& marker)
{
    if (subject.isNull() || kind.isNull() || marker.isNull())
        return false;
    const QString fach = subject.toString();
    if (OneOf(fach, {u"EB", u"FU", u"KU", u"MU", u"MX", u"SG", u"SP", u"ZF"}) || fach.trimmed() == u"W")
        return false;
    return kind.toString() != u"89" && marker.toString() != u"6";
}

bool HasCountedTeachingLine(TeacherCheck& c, const QString& teacherCode)
{
    for (const QVector<QVariant>& line : StoredTeacherRows(c, StoredTable::Satz71, teacherCode))
        if (IsCountedTeachingLine(line.at(0), line.at(1), line.at(2)))
            return true;
    return false;
}

bool HasExemption(const TeacherCheck& c, Codes activities)
{
    for (const plausi::data::Satz65CheckRow& r : c.children().satz65)
        if (OneOf(r.L65EG, activities))
            return true;
    for (const plausi::data::Satz67CheckRow& r : c.children().satz67)
        if (OneOf(r.L67WG, {u"230", u"240", u"250"}))
            return true;
    return false;
}

// L61PS read as a number is above 0; a text that is no number ends the check.
bool HasRegularHours(const QString& L61PS)
{
    const std::optional<double> hours = plausi::data::TeacherNumber(L61PS);
    if (!hours)
        throw std::invalid_argument("Typen unverträglich");
    return *hours > 0;
}

void LessonWithLehramt(TeacherCheck& c, const QString& teacherCode, Codes lehramt)
{
    if (HoldsLehramt(c, lehramt) && HasCountedTeachingLine(c, teacherCode))
        c.fail();
}

void HoursWithoutExemption(TeacherCheck& c, const QString& L61PS, Codes lehramt)
{
    if (HoldsLehramt(c, lehramt) && HasRegularHours(L61PS) && !HasExemption(c, {u"930", u"960", u"965"}))
        c.fail();
}

}  // namespace

void DG1(TeacherCheck& c, const QString& L61LEHK, const QString&)
{
    if (NotWaldorf(c))
        LessonWithLehramt(c, L61LEHK, {u"56"});
}

void DG2(TeacherCheck& c, const QString& L61LEHK, const QString&)
{
    if (NotWaldorf(c))
        LessonWithLehramt(c, L61LEHK, {u"58", u"61"});
}

void DG3(TeacherCheck& c, const QString& L61LEHK, const QString&)
{
    if (NotWaldorf(c))
        LessonWithLehramt(c, L61LEHK, {u"59", u"62"});
}

void DG4(TeacherCheck& c, const QString& L61LEHK, const QString&)
{
    if (GeneralSchoolG(c))
        LessonWithLehramt(c, L61LEHK, {u"65"});
}

void DG5(TeacherCheck& c, const QString&, const QString& L61PS)
{
    if (NotWaldorf(c))
        HoursWithoutExemption(c, L61PS, {u"56"});
}

void DG6(TeacherCheck& c, const QString&, const QString& L61PS)
{
    if (NotWaldorf(c))
        HoursWithoutExemption(c, L61PS, {u"58", u"61"});
}

void DG7(TeacherCheck& c, const QString& L61LEHK, const QString& L61PS)
{
    if (NotWaldorf(c) && HoldsLehramt(c, {u"59", u"62"}) && HasRegularHours(L61PS)
        && !HasExemption(c, {u"930", u"960", u"965"}) && HasCountedTeachingLine(c, L61LEHK))
        c.fail();
}

// Lehramt 65 at the school form "G " needs activity 932 or a reduced-hours
// reason 230, 240, 250, whatever the regular hours.
void DG8(TeacherCheck& c, const QString&)
{
    if (GeneralSchoolG(c) && HoldsLehramt(c, {u"65"}) && !HasExemption(c, {u"932"}))
        c.fail();
}

QList<TeacherCheckFunction> TeacherCountedLessonChecks()
{
    return {
        {"DG1", DG1}, {"DG2", DG2}, {"DG3", DG3},
        {"DG4", DG4}, {"DG5", DG5}, {"DG6", DG6},
        {"DG7", DG7}, {"DG8", DG8},
    };
}

}  // namespace surveys::lid::checks

// A teacher's required weekly hours (L61PS) against the kind of employment
// and the other-school code: the base checks for teachers without a special
// qualification, with limits from the allowed rows of ZulPflichtstundenSoll
// or in lesson hours; BCX for the kind "X"; BW14 to BW17 for "WV", "WT" and
// "G".
#include "core/App.h"
#include "plausi/PlausiState.h"
#include "surveys/lid/checks/TeacherCheckFamilies.h"
#include "surveys/lid/checks/TeacherCheckRules.h"

#include <functional>

namespace surveys::lid::checks {

namespace {

using G = EmploymentGroup;
using O = OtherSchool;

// The Lehramt codes whose teachers the qualification checks examine.
bool HasSpecialQualification(const TeacherCheck& c)
{
    for (const plausi::data::Satz62CheckRow& r : c.children().satz62)
        for (const char16_t* code : {u"52", u"56", u"57", u"58", u"60", u"61", u"63", u"64", u"65", u"70"})
            if (r.L62LA == QStringView(code))
                return true;
    return false;
}

struct AllowedRow {
    double min = 0;
    double max = 0;
};

// The rows of the school's hour model and, at Waldorf schools and
// adult-education colleges, of the school kind, in table order.
QVector<AllowedRow> AllowedRows(const TeacherCheck& c)
{
    const core::SchoolContext& s = c.app().school;
    const plausi::RuleRows& rows = plausi::State(c.app()).rules.rows(QStringLiteral("ZulPflichtstundenSoll"));
    const int sArt = rows.fieldIndex(QStringLiteral("sArt"));
    const int model = rows.fieldIndex(QStringLiteral("model"));
    const int min = rows.fieldIndex(QStringLiteral("PFSTDMIN"));
    const int max = rows.fieldIndex(QStringLiteral("PFSTDMAX"));
    const bool byKind = s.IsWaldorfSchool || s.IsAdultEducationCollege;
    QVector<AllowedRow> allowed;
    for (int i = 0; i < rows.count(); ++i) {
        if (rows.integer(i, model) != s.MinutesPerUnit)
            continue;
        if (byKind && rows.text(i, sArt).trimmed() != s.SchoolKindCode.trimmed())
            continue;
        allowed.append({rows.number(i, min), rows.number(i, max)});
    }
    return allowed;
}

double LessonHours(const TeacherCheck& c, double n)
{
    return n * c.app().school.UnitsPerLessonHour;
}

// The frame of the twelve base checks: group and other-school condition,
// then no special qualification, then the check's condition.
bool BaseCheckApplies(const TeacherCheck& c, G group, O condition, const QString& L61BA, const QString& L61AND)
{
    return InEmploymentGroup(group, L61BA) && MeetsOtherSchool(condition, L61AND) && !HasSpecialQualification(c);
}

// Records when some allowed row meets the condition.
void SomeAllowedRow(TeacherCheck& c, G group, O condition, const QString& L61BA, const QString& L61AND,
                    const QString& L61PS, const std::function<bool(double hours, const AllowedRow&)>& meets)
{
    if (!BaseCheckApplies(c, group, condition, L61BA, L61AND))
        return;
    const QVector<AllowedRow> allowed = AllowedRows(c);
    if (allowed.isEmpty())
        return;
    const double hours = RequiredHours(L61PS);
    for (const AllowedRow& row : allowed)
        if (meets(hours, row)) {
            c.fail();
            return;
        }
}

// Records when L61PS is 0 or beyond a limit in lesson hours.
void ZeroOrBeyond(TeacherCheck& c, G group, O condition, const QString& L61BA, const QString& L61AND,
                  const QString& L61PS, double limit, bool atLimit)
{
    if (!BaseCheckApplies(c, group, condition, L61BA, L61AND))
        return;
    const double hours = RequiredHours(L61PS);
    const double bound = LessonHours(c, limit);
    if (hours == 0 || hours > bound || (atLimit && hours == bound))
        c.fail();
}

}  // namespace

// V group, no other school: L61PS must be the maximum of an allowed row (at
// Waldorf schools and adult-education colleges its minimum or maximum);
// without any allowed row every such teacher records.
void BCV(TeacherCheck& c, const QString&, const QString& L61BA, const QString& L61AND, const QString& L61PS)
{
    if (!BaseCheckApplies(c, G::V, O::Blank, L61BA, L61AND))
        return;
    const core::SchoolContext& s = c.app().school;
    const bool orMinimum = s.IsWaldorfSchool || s.IsAdultEducationCollege;
    for (const AllowedRow& row : AllowedRows(c)) {
        const double hours = RequiredHours(L61PS);
        if (row.max == hours || (orMinimum && row.min == hours))
            return;
    }
    c.fail();
}

void BCVA(TeacherCheck& c, const QString&, const QString& L61BA, const QString& L61AND, const QString& L61PS)
{
    SomeAllowedRow(c, G::V, O::A, L61BA, L61AND, L61PS, [](double h, const AllowedRow& r) { return r.max <= h; });
}

void BCVB(TeacherCheck& c, const QString&, const QString& L61BA, const QString& L61AND, const QString& L61PS)
{
    ZeroOrBeyond(c, G::V, O::B, L61BA, L61AND, L61PS, 28, false);
}

void BCT(TeacherCheck& c, const QString&, const QString& L61BA, const QString& L61AND, const QString& L61PS)
{
    SomeAllowedRow(c, G::T, O::Blank, L61BA, L61AND, L61PS,
                   [](double h, const AllowedRow& r) { return h == 0 || r.max <= h; });
}

void BCTA(TeacherCheck& c, const QString&, const QString& L61BA, const QString& L61AND, const QString& L61PS)
{
    SomeAllowedRow(c, G::T, O::A, L61BA, L61AND, L61PS, [](double h, const AllowedRow& r) { return r.max <= h; });
}

void BCTB(TeacherCheck& c, const QString&, const QString& L61BA, const QString& L61AND, const QString& L61PS)
{
    ZeroOrBeyond(c, G::T, O::B, L61BA, L61AND, L61PS, 28, true);
}

void BCN(TeacherCheck& c, const QString&, const QString& L61BA, const QString& L61AND, const QString& L61PS)
{
    SomeAllowedRow(c, G::N, O::Blank, L61BA, L61AND, L61PS,
                   [](double h, const AllowedRow& r) { return h == 0 || h >= r.max / 2; });
}

void BCNA(TeacherCheck& c, const QString&, const QString& L61BA, const QString& L61AND, const QString& L61PS)
{
    SomeAllowedRow(c, G::N, O::A, L61BA, L61AND, L61PS, [](double h, const AllowedRow& r) { return r.max / 2 <= h; });
}

void BCNB(TeacherCheck& c, const QString&, const QString& L61BA, const QString& L61AND, const QString& L61PS)
{
    ZeroOrBeyond(c, G::N, O::B, L61BA, L61AND, L61PS, 14, true);
}

void BCG(TeacherCheck& c, const QString&, const QString& L61BA, const QString& L61AND, const QString& L61PS)
{
    SomeAllowedRow(c, G::G, O::Blank, L61BA, L61AND, L61PS,
                   [](double h, const AllowedRow& r) { return h == 0 || h > r.max; });
}

void BCGA(TeacherCheck& c, const QString&, const QString& L61BA, const QString& L61AND, const QString& L61PS)
{
    SomeAllowedRow(c, G::G, O::A, L61BA, L61AND, L61PS, [](double h, const AllowedRow& r) { return r.max <= h; });
}

void BCGB(TeacherCheck& c, const QString&, const QString& L61BA, const QString& L61AND, const QString& L61PS)
{
    ZeroOrBeyond(c, G::G, O::B, L61BA, L61AND, L61PS, 28, true);
}

// Kind "X": at most 12 lesson hours and not 0, whatever the other school
// and the qualifications.
void BCX(TeacherCheck& c, const QString&, const QString& L61BA, const QString& L61PS)
{
    if (L61BA.trimmed() != u"X")
        return;
    const double hours = RequiredHours(L61PS);
    if (hours == 0 || hours > LessonHours(c, 12))
        c.fail();
}

// The kinds "WV", "WT" and "G" compared as stored; only the blank test of
// L61AND trims.
void BW14(TeacherCheck& c, const QString& L61BA, const QString& L61AND, double L61PS)
{
    if (IsBlank(L61AND) || L61BA != u"WV")
        return;
    const double limit = LessonHours(c, 9);
    if ((L61AND == u"A" && L61PS >= limit) || (L61AND == u"B" && L61PS > limit))
        c.fail();
}

void BW15(TeacherCheck& c, const QString& L61BA, const QString& L61AND, double L61PS)
{
    if (!IsBlank(L61AND) && L61AND == u"A" && L61BA == u"G" && L61PS == 0)
        c.fail();
}

void BW16(TeacherCheck& c, const QString& L61BA, const QString& L61AND, double L61PS)
{
    if (IsBlank(L61AND) && L61BA == u"WT" && L61PS != 0 && L61PS != LessonHours(c, 6))
        c.fail();
}

void BW17(TeacherCheck& c, const QString& L61BA, const QString& L61AND, double L61PS)
{
    if (IsBlank(L61AND) || L61BA != u"WT")
        return;
    const double limit = LessonHours(c, 6);
    if ((L61AND == u"A" && L61PS >= limit) || (L61AND == u"B" && L61PS > limit))
        c.fail();
}

QList<TeacherCheckFunction> TeacherMandatoryHoursChecks()
{
    return {
        {"BCV", BCV},   {"BCVA", BCVA}, {"BCVB", BCVB},
        {"BCT", BCT},   {"BCTA", BCTA}, {"BCTB", BCTB},
        {"BCN", BCN},   {"BCNA", BCNA}, {"BCNB", BCNB},
        {"BCG", BCG},   {"BCGA", BCGA}, {"BCGB", BCGB},
        {"BCX", BCX},   {"BW14", BW14}, {"BW15", BW15},
        {"BW16", BW16}, {"BW17", BW17},
    };
}

}  // namespace surveys::lid::checks

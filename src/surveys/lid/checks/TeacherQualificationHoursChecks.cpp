// A teacher's required weekly hours (L61PS) against fixed limits that
// depend on the teacher's special qualifications (L62LA), legal status
// (L61RV), group of the kind of employment and other-school code: four
// families of twelve cells, held as one table; each code keeps a function
// of its own that examines its cell. Not at Waldorf schools.
#include "core/App.h"
#include "surveys/lid/checks/TeacherCheckFamilies.h"
#include "surveys/lid/checks/TeacherCheckRules.h"

#include <initializer_list>

namespace surveys::lid::checks {

enum class QualificationFamily { W, SB, SA, VA };

// How a cell compares L61PS with its limit (n lesson hours).
enum class HoursComparison {
    NotListed,      // records unless L61PS is one of the listed lesson hours
    AtLeast,        // records at the limit or above
    ZeroOrAtLeast,  // records at 0, at the limit or above
    ZeroOrAbove,    // records at 0 or above the limit
};

struct QualificationHoursCell {
    const char* code;
    QualificationFamily family;
    EmploymentGroup group;
    OtherSchool condition;
    HoursComparison comparison;
    QList<double> limits;  // lesson hours; several for NotListed
};

namespace {

using F = QualificationFamily;
using G = EmploymentGroup;
using O = OtherSchool;
using H = HoursComparison;

bool LegalStatusFits(F family, const QString& L61RV)
{
    switch (family) {
    case F::W: return true;
    case F::SB: return OneOf(L61RV, {u"L", u"P", u"N"});
    case F::SA:
    case F::VA: return !OneOf(L61RV, {u"W", u"N", u"P", u"L"});
    }
    return false;
}

bool HoldsFamilyCode(const TeacherCheck& c, F family)
{
    for (const plausi::data::Satz62CheckRow& r : c.children().satz62) {
        const QString& la = r.L62LA;
        switch (family) {
        case F::W:
            if (la == u"52")
                return true;
            break;
        case F::SB:
            if (OneOf(la, {u"56", u"57", u"58", u"60", u"61", u"63", u"64", u"65", u"70"}))
                return true;
            break;
        case F::SA:
            if (OneOf(la, {u"56", u"57", u"58", u"60", u"61", u"63", u"64", u"65"}))
                return true;
            break;
        case F::VA:
            if (la == u"70")
                return true;
            break;
        }
    }
    return false;
}

}  // namespace

// The 48 cells: per group V, T, N, G and other-school condition blank, "A",
// "B" the limit of each family. The G group and the V "B" row record only
// above the limit, the "A" rows and the T and N groups at the limit itself;
// the V blank row records every value other than the listed ones.
const QList<QualificationHoursCell>& QualificationHoursCells()
{
    static const QList<QualificationHoursCell> cells = {
        {"BCVW", F::W, G::V, O::Blank, H::NotListed, {30}},
        {"BCVSB", F::SB, G::V, O::Blank, H::NotListed, {41}},
        {"BCVSA", F::SA, G::V, O::Blank, H::NotListed, {39.83, 40, 41}},
        {"BCVVA", F::VA, G::V, O::Blank, H::NotListed, {39.83, 40}},
        {"BCVWA", F::W, G::V, O::A, H::AtLeast, {30}},
        {"BCVSBA", F::SB, G::V, O::A, H::AtLeast, {41}},
        {"BCVSAA", F::SA, G::V, O::A, H::AtLeast, {41}},
        {"BCVVAA", F::VA, G::V, O::A, H::AtLeast, {40}},
        {"BCVWB", F::W, G::V, O::B, H::ZeroOrAbove, {30}},
        {"BCVSBB", F::SB, G::V, O::B, H::ZeroOrAbove, {41}},
        {"BCVSAB", F::SA, G::V, O::B, H::ZeroOrAbove, {41}},
        {"BCVVAB", F::VA, G::V, O::B, H::ZeroOrAbove, {40}},
        {"BCTW", F::W, G::T, O::Blank, H::ZeroOrAtLeast, {30}},
        {"BCTSB", F::SB, G::T, O::Blank, H::ZeroOrAtLeast, {41}},
        {"BCTSA", F::SA, G::T, O::Blank, H::ZeroOrAtLeast, {41}},
        {"BCTVA", F::VA, G::T, O::Blank, H::ZeroOrAtLeast, {40}},
        {"BCTWA", F::W, G::T, O::A, H::AtLeast, {30}},
        {"BCTSBA", F::SB, G::T, O::A, H::AtLeast, {41}},
        {"BCTSAA", F::SA, G::T, O::A, H::AtLeast, {41}},
        {"BCTVAA", F::VA, G::T, O::A, H::AtLeast, {40}},
        {"BCTWB", F::W, G::T, O::B, H::ZeroOrAtLeast, {30}},
        {"BCTSBB", F::SB, G::T, O::B, H::ZeroOrAtLeast, {41}},
        {"BCTSAB", F::SA, G::T, O::B, H::ZeroOrAtLeast, {41}},
        {"BCTVAB", F::VA, G::T, O::B, H::ZeroOrAtLeast, {40}},
        {"BCNW", F::W, G::N, O::Blank, H::ZeroOrAtLeast, {15}},
        {"BCNSB", F::SB, G::N, O::Blank, H::ZeroOrAtLeast, {20.5}},
        {"BCNSA", F::SA, G::N, O::Blank, H::ZeroOrAtLeast, {20.5}},
        {"BCNVA", F::VA, G::N, O::Blank, H::ZeroOrAtLeast, {20}},
        {"BCNWA", F::W, G::N, O::A, H::AtLeast, {15}},
        {"BCNSBA", F::SB, G::N, O::A, H::AtLeast, {20.5}},
        {"BCNSAA", F::SA, G::N, O::A, H::AtLeast, {20.5}},
        {"BCNVAA", F::VA, G::N, O::A, H::AtLeast, {20}},
        {"BCNWB", F::W, G::N, O::B, H::ZeroOrAtLeast, {15}},
        {"BCNSBB", F::SB, G::N, O::B, H::ZeroOrAtLeast, {20.5}},
        {"BCNSAB", F::SA, G::N, O::B, H::ZeroOrAtLeast, {20.5}},
        {"BCNVAB", F::VA, G::N, O::B, H::ZeroOrAtLeast, {20}},
        {"BCGW", F::W, G::G, O::Blank, H::ZeroOrAbove, {30}},
        {"BCGSB", F::SB, G::G, O::Blank, H::ZeroOrAbove, {41}},
        {"BCGSA", F::SA, G::G, O::Blank, H::ZeroOrAbove, {41}},
        {"BCGVA", F::VA, G::G, O::Blank, H::ZeroOrAbove, {40}},
        {"BCGWA", F::W, G::G, O::A, H::AtLeast, {30}},
        {"BCGSBA", F::SB, G::G, O::A, H::AtLeast, {41}},
        {"BCGSAA", F::SA, G::G, O::A, H::AtLeast, {41}},
        {"BCGVAA", F::VA, G::G, O::A, H::AtLeast, {40}},
        {"BCGWB", F::W, G::G, O::B, H::ZeroOrAbove, {30}},
        {"BCGSBB", F::SB, G::G, O::B, H::ZeroOrAbove, {41}},
        {"BCGSAB", F::SA, G::G, O::B, H::ZeroOrAbove, {41}},
        {"BCGVAB", F::VA, G::G, O::B, H::ZeroOrAbove, {40}},
    };
    return cells;
}

namespace {

const QualificationHoursCell& CellOf(const char* code)
{
    for (const QualificationHoursCell& cell : QualificationHoursCells())
        if (qstrcmp(cell.code, code) == 0)
            return cell;
    Q_UNREACHABLE();
}

bool Records(const QualificationHoursCell& cell, double hours, int unitsPerLessonHour)
{
    const double limit = cell.limits.first() * unitsPerLessonHour;
    switch (cell.comparison) {
    case H::NotListed:
        for (double l : cell.limits)
            if (hours == l * unitsPerLessonHour)
                return false;
        return true;
    case H::AtLeast: return hours >= limit;
    case H::ZeroOrAtLeast: return hours == 0 || hours >= limit;
    case H::ZeroOrAbove: return hours == 0 || hours > limit;
    }
    return false;
}

// The frame every cell shares: not at Waldorf schools; group, legal status
// and other-school condition (the VA family compares them as stored); a
// Lehramt of the family; then the cell's comparison.
void ExamineCell(TeacherCheck& c, const QualificationHoursCell& cell, const QString& L61BA, const QString& L61AND,
                 const QString& L61PS, const QString& L61RV)
{
    if (c.app().school.IsWaldorfSchool)
        return;
    const bool exactly = cell.family == F::VA;
    if (!InEmploymentGroup(cell.group, L61BA, exactly) || !LegalStatusFits(cell.family, L61RV)
        || !MeetsOtherSchool(cell.condition, L61AND, exactly) || !HoldsFamilyCode(c, cell.family))
        return;
    if (Records(cell, RequiredHours(L61PS), c.app().school.UnitsPerLessonHour))
        c.fail();
}

}  // namespace

// One named function per cell; the W family is not given L61RV.
#define KVQ_W_CELL(NAME)                                                                                      \
    void NAME(TeacherCheck& c, const QString&, const QString& L61BA, const QString& L61AND,           \
                     const QString& L61PS)                                                                    \
    {                                                                                                         \
        static const QualificationHoursCell& cell = CellOf(#NAME);                            \
        ExamineCell(c, cell, L61BA, L61AND, L61PS, QString());                                           \
    }
#define KVQ_CELL(NAME)                                                                                        \
    void NAME(TeacherCheck& c, const QString&, const QString& L61BA, const QString& L61AND,           \
                     const QString& L61PS, const QString& L61RV)                                              \
    {                                                                                                         \
        static const QualificationHoursCell& cell = CellOf(#NAME);                            \
        ExamineCell(c, cell, L61BA, L61AND, L61PS, L61RV);                                               \
    }

KVQ_W_CELL(BCVW) KVQ_W_CELL(BCVWA) KVQ_W_CELL(BCVWB) KVQ_W_CELL(BCTW) KVQ_W_CELL(BCTWA) KVQ_W_CELL(BCTWB)
KVQ_W_CELL(BCNW) KVQ_W_CELL(BCNWA) KVQ_W_CELL(BCNWB) KVQ_W_CELL(BCGW) KVQ_W_CELL(BCGWA) KVQ_W_CELL(BCGWB)
KVQ_CELL(BCVSB) KVQ_CELL(BCVSBA) KVQ_CELL(BCVSBB) KVQ_CELL(BCTSB) KVQ_CELL(BCTSBA) KVQ_CELL(BCTSBB)
KVQ_CELL(BCNSB) KVQ_CELL(BCNSBA) KVQ_CELL(BCNSBB) KVQ_CELL(BCGSB) KVQ_CELL(BCGSBA) KVQ_CELL(BCGSBB)
KVQ_CELL(BCVSA) KVQ_CELL(BCVSAA) KVQ_CELL(BCVSAB) KVQ_CELL(BCTSA) KVQ_CELL(BCTSAA) KVQ_CELL(BCTSAB)
KVQ_CELL(BCNSA) KVQ_CELL(BCNSAA) KVQ_CELL(BCNSAB) KVQ_CELL(BCGSA) KVQ_CELL(BCGSAA) KVQ_CELL(BCGSAB)
KVQ_CELL(BCVVA) KVQ_CELL(BCVVAA) KVQ_CELL(BCVVAB) KVQ_CELL(BCTVA) KVQ_CELL(BCTVAA) KVQ_CELL(BCTVAB)
KVQ_CELL(BCNVA) KVQ_CELL(BCNVAA) KVQ_CELL(BCNVAB) KVQ_CELL(BCGVA) KVQ_CELL(BCGVAA) KVQ_CELL(BCGVAB)

#undef KVQ_W_CELL
#undef KVQ_CELL

#define KVQ_ROW(NAME) {#NAME, NAME}

QList<TeacherCheckFunction> TeacherQualificationHoursChecks()
{
    return {
        KVQ_ROW(BCVW),   KVQ_ROW(BCVWA),  KVQ_ROW(BCVWB),  KVQ_ROW(BCTW),   KVQ_ROW(BCTWA),  KVQ_ROW(BCTWB),
        KVQ_ROW(BCNW),   KVQ_ROW(BCNWA),  KVQ_ROW(BCNWB),  KVQ_ROW(BCGW),   KVQ_ROW(BCGWA),  KVQ_ROW(BCGWB),
        KVQ_ROW(BCVSB),  KVQ_ROW(BCVSBA), KVQ_ROW(BCVSBB), KVQ_ROW(BCTSB),  KVQ_ROW(BCTSBA), KVQ_ROW(BCTSBB),
        KVQ_ROW(BCNSB),  KVQ_ROW(BCNSBA), KVQ_ROW(BCNSBB), KVQ_ROW(BCGSB),  KVQ_ROW(BCGSBA), KVQ_ROW(BCGSBB),
        KVQ_ROW(BCVSA),  KVQ_ROW(BCVSAA), KVQ_ROW(BCVSAB), KVQ_ROW(BCTSA),  KVQ_ROW(BCTSAA), KVQ_ROW(BCTSAB),
        KVQ_ROW(BCNSA),  KVQ_ROW(BCNSAA), KVQ_ROW(BCNSAB), KVQ_ROW(BCGSA),  KVQ_ROW(BCGSAA), KVQ_ROW(BCGSAB),
        KVQ_ROW(BCVVA),  KVQ_ROW(BCVVAA), KVQ_ROW(BCVVAB), KVQ_ROW(BCTVA),  KVQ_ROW(BCTVAA), KVQ_ROW(BCTVAB),
        KVQ_ROW(BCNVA),  KVQ_ROW(BCNVAA), KVQ_ROW(BCNVAB), KVQ_ROW(BCGVA),  KVQ_ROW(BCGVAA), KVQ_ROW(BCGVAB),
    };
}

#undef KVQ_ROW

}  // namespace surveys::lid::checks

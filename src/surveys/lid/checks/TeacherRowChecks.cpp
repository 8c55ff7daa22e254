// The fields of a teacher's own row: code, names, birth date, gender,
// nationality, legal relationship, kind of employment, deployment status,
// completeness for the school's form, uniqueness within the school.
#include "core/App.h"
#include "surveys/lid/checks/TeacherCheckFamilies.h"
#include "surveys/lid/checks/TeacherCheckHelpers.h"
#include "surveys/lid/checks/TeacherCheckRules.h"
#include "surveys/lid/checks/TeacherSurveyYearBounds.h"

namespace surveys::lid::checks {

namespace {

bool StartsWithCapital(const QString& text)
{
    return !text.isEmpty() && IsCapitalLetter(text.at(0));
}

bool TwoCapitalsFirst(const QString& text)
{
    return text.size() >= 2 && IsCapitalLetter(text.at(0)) && IsCapitalLetter(text.at(1));
}

}  // namespace

// Another teacher of the school with the same code.
void AA0(TeacherCheck& c, const QString& L61LEHK)
{
    if (TwinCountsOf(c.run).ofCode.value(L61LEHK) > 1)
        c.fail();
}

// Another teacher with the same names, birth date and gender. The other
// teachers are compared as they stand: those checked earlier already carry
// their padded day and month.
void AA1(TeacherCheck& c, const QString&, const QString& L61LNAM, const QString& L61TT, const QString& L61MM,
              const QString& L61JJ, const QString& L61MW, const QString& L61VNAM)
{
    if (Waldorf(c))
        return;
    const TeacherPersonKey person{L61JJ, L61MM, L61TT, L61MW, L61LNAM.trimmed(), L61VNAM.trimmed()};
    if (TwinCountsOf(c.run).ofPerson.value(person) > 1)
        c.fail();
}

// A field the school's form requires is missing.
void AC(TeacherCheck& c, const QString& L61LEHK, const QString& L61LNAM, const QString& L61TT,
             const QString& L61MM, const QString& L61JJ, const QString& L61MW, const QString&, const QString& L61RV,
             const QString& L61BA, const QString&, const QString&)
{
    const core::SchoolContext& s = c.app().school;
    const QString& form = s.SchoolForm;
    const bool group1 = s.IsGeneralSchool || s.IsSpecialNeedsSchool || form == u"WB" || form == u"SG";
    const bool group2 = form == u"B " || form == u"SB" || form == u"KO" || form == u"BK";
    if (group1 || group2) {
        if (IsBlank(L61LEHK) || IsBlank(L61LNAM) || L61TT.isEmpty() || L61MM.isEmpty() || L61JJ.isEmpty()
            || L61MW.isEmpty() || L61RV.isEmpty() || L61BA.isEmpty())
            c.fail();
    } else if (form == u"FW") {
        if (IsBlank(L61LEHK) || L61MM.isEmpty() || L61JJ.isEmpty() || L61MW.isEmpty() || L61BA.isEmpty())
            c.fail();
    }
}

// Only one of surname and first name given.
void AC2(TeacherCheck& c, const QString& L61LNAM, const QString& L61VNAM)
{
    if (!Waldorf(c) && IsBlank(L61LNAM) != IsBlank(L61VNAM))
        c.fail();
}

// The code: a capital letter first, then capitals, digits, "-" or blanks.
void AD31(TeacherCheck& c, const QString& L61LEHK)
{
    if (IsBlank(L61LEHK) || !IsCapitalLetter(L61LEHK.at(0))) {
        c.fail();
        return;
    }
    qsizetype end = L61LEHK.size();
    while (end > 0 && L61LEHK.at(end - 1) == u' ')
        --end;
    for (qsizetype i = 1; i < end; ++i) {
        const QChar ch = L61LEHK.at(i);
        if (!IsCapitalLetter(ch) && !(ch >= u'0' && ch <= u'9') && ch != u'-' && ch != u' ') {
            c.fail();
            return;
        }
    }
}

// A surname begins with a capital, unless with a name particle.
void AD32(TeacherCheck& c, const QString& L61LNAM)
{
    if (Waldorf(c) || L61LNAM.isEmpty())
        return;
    for (const char16_t* particle : {u"von ", u"van ", u"vom ", u"de ", u"te "})
        if (L61LNAM.startsWith(QStringView(particle)))
            return;
    if (!StartsWithCapital(L61LNAM))
        c.fail();
}

// A surname written in capitals.
void AD321(TeacherCheck& c, const QString& L61LNAM)
{
    if (!Waldorf(c) && TwoCapitalsFirst(L61LNAM))
        c.fail();
}

void AD33(TeacherCheck& c, const QString& L61VNAM)
{
    if (!Waldorf(c) && !L61VNAM.isEmpty() && !StartsWithCapital(L61VNAM))
        c.fail();
}

void AD331(TeacherCheck& c, const QString& L61VNAM)
{
    if (!Waldorf(c) && TwoCapitalsFirst(L61VNAM))
        c.fail();
}

void AD341(TeacherCheck& c, const QString& L61TT)
{
    const double day = LeadingNumber(L61TT);
    if (!Waldorf(c) && (day < 1 || day > 31))
        c.fail();
}

void AD342(TeacherCheck& c, const QString& L61MM)
{
    const double month = LeadingNumber(L61MM);
    if (IsBlank(L61MM) || month < 1 || month > 12)
        c.fail();
}

void AD343(TeacherCheck& c, const QString& L61JJ)
{
    const double year = LeadingNumber(L61JJ);
    if (IsBlank(L61JJ) || year > year_bounds::kBirthYearLast || year < year_bounds::kBirthYearFirst)
        c.fail();
}

void AD344(TeacherCheck& c, const QString& L61MW)
{
    if (!InRuleTable(c.app(), QStringLiteral("Geschlecht"), L61MW))
        c.fail();
}

void AD35(TeacherCheck& c, const QString& L61NAT)
{
    if (!IsBlank(L61NAT) && !InRuleTable(c.app(), QStringLiteral("Nationalitaeten"), L61NAT))
        c.fail();
}

void AD36(TeacherCheck& c, const QString& L61RV)
{
    if (!Waldorf(c) && (IsBlank(L61RV) || !InRuleTable(c.app(), QStringLiteral("Rechtsverhaeltnis"), L61RV)))
        c.fail();
}

void AD37(TeacherCheck& c, const QString& L61BA)
{
    if (IsBlank(L61BA) || !InRuleTable(c.app(), QStringLiteral("Beschaeftigungsart"), L61BA))
        c.fail();
}

void AD38(TeacherCheck& c, const QString& L61AND)
{
    if (!IsBlank(L61AND) && !InRuleTable(c.app(), QStringLiteral("AndereSchule"), L61AND))
        c.fail();
}

// A day the month does not have; February has 29 days whatever the year.
void BA(TeacherCheck& c, const QString& L61TT, const QString& L61MM)
{
    if (Waldorf(c) || L61TT.isEmpty() || L61MM.isEmpty())
        return;
    const double dayValue = LeadingNumber(L61TT);
    const double monthValue = LeadingNumber(L61MM);
    if (dayValue < 1 || dayValue > 31 || monthValue < 1 || monthValue > 12)
        return;
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int month = WholeLeadingNumber(L61MM);
    if (month < 1 || month > 12)
        return;
    if (WholeLeadingNumber(L61TT) > kDays[month - 1])
        c.fail();
}

// The birth year against the range of the legal relationship, compared as
// text.
void BB(TeacherCheck& c, const QString& L61RV, const QString& L61JJ, const QString&)
{
    if (Waldorf(c))
        return;
    using namespace year_bounds;
    const char* first = kOtherRelationship_First;
    const char* last = kOtherRelationship_Last;
    if (L61RV == u"L") {
        first = kRelationshipL_First;
        last = kRelationshipL_Last;
    } else if (L61RV == u"P") {
        first = kRelationshipP_First;
        last = kRelationshipP_Last;
    } else if (L61RV == u"W") {
        first = kRelationshipW_First;
        last = kRelationshipW_Last;
    }
    if (L61JJ < QLatin1StringView(first) || L61JJ > QLatin1StringView(last))
        c.fail();
}

QList<TeacherCheckFunction> TeacherRowChecks()
{
    return {
        {"AA0", AA0},     {"AA1", AA1},
        {"AC", AC},       {"AC2", AC2},
        {"AD31", AD31},   {"AD32", AD32},
        {"AD321", AD321}, {"AD33", AD33},
        {"AD331", AD331}, {"AD341", AD341},
        {"AD342", AD342}, {"AD343", AD343},
        {"AD344", AD344}, {"AD35", AD35},
        {"AD36", AD36},   {"AD37", AD37},
        {"AD38", AD38},   {"BA", BA},
        {"BB", BB},
    };
}

}  // namespace surveys::lid::checks

/*
 * Holds the small decisions that many teacher checks share: reading numbers out of stored text,
 * matching codes, and looking values up in rule tables. There are two ways to read a number, and
 * they fail differently: LeadingNumber takes what it can from the start of the text and falls back
 * to 0, while RequiredHours throws on a text that is no number and so ends the asking check.
 */
#include "surveys/lid/checks/TeacherCheckRules.h"

#include "surveys/lid/checks/TeacherCheck.h"

namespace surveys::lid::checks {

bool HoldsLehramt(const TeacherCheck& c, Codes codes)
{
    for (const plausi::data::Satz62CheckRow& r : c.children().satz62)
        if (OneOf(r.L62LA, codes))
            return true;
    return false;
}

double LeadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    const qsizetype start = i;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // A second point ends the number like a letter does: "1.2.3" reads 1.2 and "12.5 h" reads
        // 12.5. A minus sign ends it too, so the result is not negative.
        if (ch == u'.' && !point)
            point = true;
        else if (ch < u'0' || ch > u'9')
            break;
    }
    // An empty piece or a lone "." passes the loop but fails the conversion; ok turns that into 0.
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    return ok ? value : 0.0;
}

}  // namespace surveys::lid::checks

#include "core/App.h"
#include "plausi/PlausiState.h"

#include <cmath>

namespace surveys::lid::checks {

bool IsCapitalLetter(QChar ch)
{
    const char16_t c = ch.unicode();
    return (c >= u'A' && c <= u'Z') || c == 196 || c == 214 || c == 220;
}

int WholeLeadingNumber(const QString& text)
{
    // nearbyint follows the current rounding mode, which is to even by default: "2.5" gives 2 and
    // "3.5" gives 4.
    return static_cast<int>(std::nearbyint(LeadingNumber(text)));
}

bool InRuleTable(core::App& app, const QString& table, const QString& value)
{
    const plausi::RuleRows& rows = plausi::State(app).rules.rows(table);
    for (int i = 0; i < rows.count(); ++i)
        if (rows.text(i, 0) == value)
            return true;
    return false;
}

}  // namespace surveys::lid::checks

#include "plausi/data/TeacherCheckData.h"

#include <stdexcept>

namespace surveys::lid::checks {

bool InEmploymentGroup(EmploymentGroup group, const QString& L61BA, bool exactly)
{
    // Only the one-letter comparisons use the trimmed text. "V " falls into group V unless exactly
    // is set, but "VA " falls into no group either way.
    const QString one = exactly ? L61BA : L61BA.trimmed();
    switch (group) {
    case EmploymentGroup::V: return one == u"V" || L61BA == u"VA";
    case EmploymentGroup::T: return one == u"T" || L61BA == u"TA" || L61BA == u"TS";
    case EmploymentGroup::N: return L61BA == u"NA" || L61BA == u"SB" || L61BA == u"GB" || L61BA == u"ST";
    case EmploymentGroup::G: return one == u"G" || L61BA == u"AT";
    }
    return false;
}

bool MeetsOtherSchool(OtherSchool condition, const QString& L61AND, bool exactly)
{
    const QString value = exactly ? L61AND : L61AND.trimmed();
    switch (condition) {
    case OtherSchool::Blank: return value.isEmpty();
    case OtherSchool::A: return value == u"A";
    case OtherSchool::B: return value == u"B";
    }
    return false;
}

double RequiredHours(const QString& L61PS)
{
    const std::optional<double> hours = plausi::data::TeacherNumber(L61PS);
    // Throwing instead of answering 0 keeps a text that is no number apart from real zero hours,
    // which callers such as MissingReductionFrame treat as a teacher not to be examined.
    if (!hours)
        throw std::invalid_argument("Typen unverträglich");
    return *hours;
}

}  // namespace surveys::lid::checks

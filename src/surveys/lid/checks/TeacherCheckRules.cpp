#include "surveys/lid/checks/TeacherCheckRules.h"

namespace surveys::lid::checks {

double LeadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    const qsizetype start = i;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == u'.' && !point)
            point = true;
        else if (ch < u'0' || ch > u'9')
            break;
    }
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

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

#pragma once

#include "support/InstalledSchool.h"

#include <QString>
#include <QVariantList>

namespace testing_support {

// Runs an INSERT of several rows ("VALUES (...), (...)") as one statement
// per row, the "?" parameters taken in order; the database layer takes one
// row per statement. Every other statement runs as it is.
inline void surveyRows(InstalledSchool& t, const QString& statement, const QVariantList& params = {})
{
    const qsizetype values = statement.indexOf(QStringLiteral(" VALUES "), 0, Qt::CaseInsensitive);
    if (values < 0 || !statement.startsWith(QStringLiteral("INSERT"), Qt::CaseInsensitive)) {
        t.survey(statement, params);
        return;
    }
    const QString head = statement.left(values + 8);
    int depth = 0;
    bool quoted = false;
    qsizetype start = -1;
    int used = 0;
    int marks = 0;
    for (qsizetype i = values + 8; i < statement.size(); ++i) {
        const QChar c = statement.at(i);
        if (c == u'\'')
            quoted = !quoted;
        if (quoted)
            continue;
        if (c == u'?')
            ++marks;
        if (c == u'(' && depth++ == 0) {
            start = i;
            marks = 0;
        } else if (c == u')' && --depth == 0) {
            t.survey(head + statement.mid(start, i - start + 1), params.mid(used, marks));
            used += marks;
        }
    }
}

}  // namespace testing_support

#pragma once

#include <QString>
#include <QStringView>

namespace imports {

// Whether a value is one of the codes of a list written as the rules write
// it, the codes separated by "|" ("E1|E2|1E"). An empty code in the list
// ("|000") stands for the empty value.
inline bool IsOneOfCodes(const QString& value, QStringView list)
{
    for (QStringView code : list.tokenize(u'|'))
        if (value == code)
            return true;
    return false;
}

}  // namespace imports

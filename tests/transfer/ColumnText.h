#pragma once

#include <QString>
#include <QVariant>

namespace transfer_testing {

// A column's value as text, a Null as "<Null>".
inline QString text(const QVariant& value)
{
    return value.isNull() ? QStringLiteral("<Null>") : value.toString();
}

}  // namespace transfer_testing

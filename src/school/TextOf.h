#pragma once

#include <QString>
#include <QVariant>

namespace school {

// A stored or grid value as text; "" for Null.
inline QString textOf(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

}  // namespace school

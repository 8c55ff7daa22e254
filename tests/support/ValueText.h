#pragma once

#include <QString>
#include <QVariant>

namespace testing_support {

// A value read back from a table as text, "<Null>" for Null, so that rows
// compare as one string.
inline QString text(const QVariant& value)
{
    return value.isNull() ? QStringLiteral("<Null>") : value.toString();
}

}  // namespace testing_support

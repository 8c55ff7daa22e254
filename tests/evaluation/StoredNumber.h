#pragma once

#include <QVariant>

namespace testing_support {

// A number as a Double column hands it back: the value the evaluation's
// formatting and sums start from.
inline QVariant number(double v)
{
    return QVariant(v);
}

}  // namespace testing_support

#pragma once

#include "transfer/RecordLayout.h"

#include <QString>

namespace transfer {

// A label followed by the record's field at a position: one item of a
// record's listing.
inline QString item(const RecordBuffer& b, const char16_t* label, int position)
{
    return QString::fromUtf16(label) + b.Get(position);
}

}  // namespace transfer

#pragma once

#include "platform/base/Result.h"

#include <QString>

namespace core {
class App;
}

namespace maintenance {

// Turns the Null values of a text column of the school's rows into empty
// texts, so that comparisons with '' find them. Table and column are the
// program's own names; a name that is not a plain identifier is refused.
platform::Status SetNullColumnsEmpty(core::App& app, const QString& table, const QString& column);

}  // namespace maintenance

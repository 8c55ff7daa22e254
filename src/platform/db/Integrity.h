#pragma once

#include "platform/base/Result.h"

#include <QString>

namespace platform::db {

// Whether a database file is whole (SQLite's integrity check finds nothing);
// 3049 with the first finding when it is not.
Status checkIntegrity(const QString& path);

}  // namespace platform::db

#pragma once

#include "platform/base/Result.h"

#include <QString>

namespace core {

class App;

// Adds the row of pupil totals of a new address key of the school to Satz88
// (KVQPC.MDB), with the total 0.
platform::Status Satz88Erzeugen(App& app, const QString& addressKey);

}  // namespace core

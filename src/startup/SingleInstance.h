#pragma once

#include "platform/files/ProgramLock.h"

#include <QString>

namespace startup {

// Only one main program runs per user: the first one holds a lock file in
// the user's settings folder for as long as it runs.
using SingleInstance = platform::files::ProgramLock;

// The lock file of the main program in a settings folder.
QString InstanceLockFile(const QString& settingsFolder);

}  // namespace startup

/*
 * Names the lock file by joining its fixed name to the given folder.
 */
#include "startup/SingleInstance.h"

#include "platform/files/Files.h"

namespace startup {

QString InstanceLockFile(const QString& settingsFolder)
{
    return platform::files::joinPath(settingsFolder, QStringLiteral("kvqpc32.lock"));
}

}  // namespace startup

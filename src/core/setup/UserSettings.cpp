/*
 * Reads and writes single values of the per-user INI file, with both directions taking its path
 * from UserSettingsPath so that they meet in the same file.
 */
#include "core/setup/UserSettings.h"

#include "core/App.h"
#include "platform/files/Files.h"
#include "platform/ini/IniFile.h"

#include <QDir>

namespace core {

QString UserSettingsPath(const App& app)
{
    return platform::files::joinPath(app.paths.WindowsDir, QStringLiteral("KVQPC-Benutzer.ini"));
}

QString ReadUserSetting(const App& app, const QString& section, const QString& key)
{
    return platform::ini::readPrivateProfile(UserSettingsPath(app), section, key);
}

// Returns error 76 without trying to write when the folder cannot be made; otherwise the result is
// that of the write itself.
platform::Status SaveUserSetting(const App& app, const QString& section, const QString& key, const QString& value)
{
    // The user's settings folder is made on first use.
    if (!platform::files::makeDataFolder(app.paths.WindowsDir))
        return platform::Error{76, u"Der Ordner " + app.paths.WindowsDir + u" kann nicht angelegt werden."};
    return platform::ini::writePrivateProfile(UserSettingsPath(app), section, key, value);
}

}  // namespace core

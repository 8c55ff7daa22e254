#pragma once

#include "platform/base/Result.h"

#include <QString>

// The program's per-user settings (on Windows the program's own section of
// the user's registry area): a settings file in the user's settings folder.
namespace core {

class App;

// The settings file: "KVQPC-Benutzer.ini" in App::paths.WindowsDir.
QString UserSettingsPath(const App& app);

QString ReadUserSetting(const App& app, const QString& section, const QString& key);
platform::Status SaveUserSetting(const App& app, const QString& section, const QString& key, const QString& value);

}  // namespace core

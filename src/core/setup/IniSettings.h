#pragma once

#include "platform/base/Result.h"

#include <QSize>
#include <QString>

#include <optional>

// The settings file KVQPC32.INI (MainIniPath): reading and writing one key,
// the settings loaded into the program and saved at its exit.
namespace core {

class App;
struct WindowPlacement;

// The section of MainIniPath that holds the program's own settings.
inline const QString kMainIniSection = QStringLiteral("KVQPC");

// [section] key of MainIniPath; the default for a missing key, an empty
// value and an empty key. Values are cut to 254 characters. A file that
// exists but cannot be read gives the default after the message "Fehler beim
// Lesen der Datei ...".
QString ReadIni(App& app, const QString& section, const QString& key, const QString& defaultValue);

// ReadIni of a folder or file setting, with "\" read as separators.
QString ReadIniPath(App& app, const QString& section, const QString& key, const QString& defaultValue);

// Writes [section] key = value to MainIniPath; nothing for an empty key. A
// failed write is shown ("Fehler beim Schreiben in die Datei ...") and
// returned.
platform::Status WriteIni(App& app, const QString& section, const QString& key, const QString& value);

// The message of a settings file that cannot be written: "Fehler beim
// Schreiben in die Datei <path>, Fehler = <description>".
void ShowSettingsWriteFailure(App& app, const QString& path, const platform::Error& error);

// WriteIni of several keys of a section in turn, stopping at the first that
// cannot be written: its failure is shown once, not once per key, and
// returned. A caller that goes on after it may drop the result: the user has
// been told.
platform::Status WriteIniKeys(App& app, const QString& section, const QList<std::pair<QString, QString>>& keys);

// WriteIni on SchemaIniPath, the text driver's schema file.
platform::Status WriteSchemaIni(App& app, const QString& section, const QString& key, const QString& value);

// The number at the start of a text, as the program reads numeric settings:
// blanks skipped, "abc" and "" give 0, "1x" gives 1.
double NumericSettingValue(const QString& text);

// The yes/no value of a text: "0" and other numbers by value, "True" and
// "False" by name; no value for any other text.
std::optional<bool> BooleanSettingValue(const QString& text);

// Where the main window goes: the state (1 becomes 0) and, for a normal
// window, position and size; a position beyond the screen size less 1000
// twips or below 0 becomes 0. An empty screen size checks only the lower
// bound.
WindowPlacement PlacementFromSettings(double state, double left, double top, double width, double height,
                                      const QSize& screenTwips);

// A value of the office's settings file PRQPL32.INI (in the data folder in
// terminal-server mode, else in the program folder); empty when the file,
// section or key is missing.
QString ReadCheckIni(const App& app, const QString& section, const QString& key);

// Reads the settings into the program: options, department mode, the main
// window's placement, the database folders and the workgroup file. A value
// the program cannot take (a window state other than 0 to 2, a "Minuten"
// that is neither a number nor True/False) stops the reading with an error;
// what was read before it stays set.
platform::Status LoadSettings(App& app);

// Writes the database names, the option ticks of the main window, its
// placement and the database folders. Without a main window only the
// database names are written and the error of the missing window returned.
platform::Status SaveSettings(App& app);

// The secrets file "kvqpc32.secrets" in the settings folder (WindowsDir):
// a private-profile file whose section [Datenbank] holds the database
// password (Kennwort) and the workspace user (Benutzer), and whose section
// [Notausgang] holds the access code of the delivery's emergency exit
// (Kennwort).
QString SecretsFilePath(const App& app);

// Reads the secrets file into the settings. A missing file leaves them as
// they are (no password). A file that is not the user's own regular file,
// or that its group or others may read or write, is not read: the warning
// "Die Datei ... wird nicht gelesen: ..." is shown and returned.
platform::Status LoadSecrets(App& app);

}  // namespace core

/*
 * Carries the program's settings between its INI files and the App object, and reads the database
 * login from a separate file. Reads and writes of the main INI file run through two helpers that
 * resolve the path and show failures to the user, so callers need only pass a status on.
 * LoadSettings fills options, window placement and folders step by step, and SaveSettings writes
 * back the part the user can change, in a form the loading understands. Numbers follow VBA's
 * rules, with -1 for true.
 */
#include "core/setup/IniSettings.h"

#include "core/App.h"
#include "core/setup/ProgramPaths.h"
#include "platform/db/JetFunctions.h"
#include "platform/files/Files.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/MessageService.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

namespace core {

namespace {

// The private-profile buffer of the program holds 255 characters with the
// terminating zero.
constexpr int kBufferSize = 255;

QString readFrom(App& app, const QString& path, const QString& section, const QString& key,
                 const QString& defaultValue)
{
    if (key.isEmpty())
        return defaultValue;
    const QString file = platform::files::resolve(path);
    const QFileInfo info(file);
    // An existing file without read access is reported at each read and the default is used; a
    // missing file raises no message here.
    if (info.exists() && !info.isReadable()) {
        app.ui.show({u"Fehler beim Lesen der Datei " + path + u", Fehler = Zugriff verweigert", {},
                     platform::ui::Icon::None, platform::ui::Buttons::Ok, 0, {}});
        return defaultValue;
    }
    // Asked with an empty default, so a missing key and an empty value look alike and both end in
    // defaultValue. Storing "" therefore brings the default back at the next read.
    QString value = platform::ini::readPrivateProfile(file, section, key, {}, kBufferSize);
    value.remove(QChar(0));
    return value.isEmpty() ? defaultValue : value;
}

platform::Status writeTo(App& app, const QString& path, const QString& section, const QString& key,
                         const QString& value)
{
    // Without a key nothing is written, and that counts as success.
    if (key.isEmpty())
        return {};
    const platform::Status written =
        platform::ini::writePrivateProfile(platform::files::resolve(path), section, key, value);
    // The message is shown here, so a caller that showed the returned error again would report it
    // twice.
    if (!written.ok())
        ShowSettingsWriteFailure(app, path, written.error());
    return written;
}

// Any number other than 0 switches an option on: "-1" and "1" alike.
bool optionOf(App& app, const QString& key, const QString& defaultValue)
{
    return NumericSettingValue(ReadIni(app, kMainIniSection, key, defaultValue)) != 0;
}

QString folderSetting(App& app, const QString& key, const QString& defaultValue)
{
    return ReadIniPath(app, kMainIniSection, key, defaultValue);
}

// VBA's CInt: to the nearest whole number, halves to the even one.
int roundedToInt(double value)
{
    // nearbyint follows the current rounding mode, by default halves to even: 2.5 gives 2 and 3.5
    // gives 4.
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace

QString ReadIni(App& app, const QString& section, const QString& key, const QString& defaultValue)
{
    return readFrom(app, app.paths.MainIniPath, section, key, defaultValue);
}

QString ReadIniPath(App& app, const QString& section, const QString& key, const QString& defaultValue)
{
    return platform::files::toNativeSeparators(ReadIni(app, section, key, defaultValue));
}

platform::Status WriteIni(App& app, const QString& section, const QString& key, const QString& value)
{
    return writeTo(app, app.paths.MainIniPath, section, key, value);
}

void ShowSettingsWriteFailure(App& app, const QString& path, const platform::Error& error)
{
    app.ui.show({u"Fehler beim Schreiben in die Datei " + path + u", Fehler = " + error.description, {},
                 platform::ui::Icon::None, platform::ui::Buttons::Ok, 0, {}});
}

platform::Status WriteIniKeys(App& app, const QString& section, const QList<std::pair<QString, QString>>& keys)
{
    // Stops at the first failure; the keys before it stay written, so the order of the list
    // decides what survives.
    for (const auto& [key, value] : keys)
        if (platform::Status written = WriteIni(app, section, key, value); !written.ok())
            return written;
    return {};
}

platform::Status WriteSchemaIni(App& app, const QString& section, const QString& key, const QString& value)
{
    return writeTo(app, app.paths.SchemaIniPath, section, key, value);
}

double NumericSettingValue(const QString& text)
{
    return platform::db::vbaVal(text);
}

// Stricter than NumericSettingValue: text that is neither a truth word nor wholly a number gives
// no value, and the caller decides what that means. "-1" and "true" give true, "0" gives false, ""
// and "ja" give nullopt.
std::optional<bool> BooleanSettingValue(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    // A decimal comma is accepted: "0,5" becomes 0.5 and so true.
    const double value = QString(t).replace(u',', u'.').toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value != 0;
}

WindowPlacement PlacementFromSettings(double state, double left, double top, double width, double height,
                                      const QSize& screenTwips)
{
    WindowPlacement p;
    // State 1 is turned into 0, so the window does not come up in state 1. For any other state but
    // 0 the position and size are left at their defaults, because they count only in state 0.
    p.WindowState = roundedToInt(state);
    if (p.WindowState == 1)
        p.WindowState = 0;
    if (p.WindowState != 0)
        return p;
    const auto position = [](double value, int screen) {
        // Keeps at least 1000 twips between the window's corner and the far screen edge: on a
        // screen 15360 wide a left of 14360 stays, 14361 becomes 0. An unknown screen has no
        // positive size, which drops the upper limit but not the lower one.
        if (value < 0 || (screen > 0 && value > screen - 1000))
            return 0;
        return roundedToInt(value);
    };
    p.Left = position(left, screenTwips.width());
    p.Top = position(top, screenTwips.height());
    // Width and height are rounded but not fitted to the screen.
    p.Width = roundedToInt(width);
    p.Height = roundedToInt(height);
    return p;
}

QString ReadCheckIni(const App& app, const QString& section, const QString& key)
{
    // On a terminal server the file is looked for in the working folder, otherwise beside the
    // program. A missing file reads as an empty value, without a message.
    const QString folder = app.TerminalServerMode ? app.paths.WorkDir : app.paths.ProgramDir;
    const QString path = platform::files::findCaseInsensitive(
        platform::files::joinPath(folder, QStringLiteral("PRQPL32.INI")));
    if (path.isEmpty())
        return {};
    return platform::ini::readPrivateProfile(path, section, key, {}, kBufferSize);
}

// Works from top to bottom with no way back: an error leaves what was set before it in place. Only
// the window state is tested before anything is changed.
platform::Status LoadSettings(App& app)
{
    const double state = NumericSettingValue(ReadIni(app, kMainIniSection, QStringLiteral("WindowState"), QStringLiteral("2")));
    const int rounded = roundedToInt(state);
    // Tested after rounding: 2.5 becomes 2 and passes, 2.6 becomes 3 and ends the loading with
    // error 380.
    if (rounded < 0 || rounded > 2)
        return platform::Error{380, QStringLiteral("Ungültiger Eigenschaftswert")};
    WindowPlacement& placement = app.setup.MainWindowPlacement;
    placement.WindowState = rounded == 1 ? 0 : rounded;

    app.DepartmentMode = optionOf(app, QStringLiteral("FachAbt"), QStringLiteral("0"));
    app.DepartmentUpdateMode = optionOf(app, QStringLiteral("UpdateFachAbt"), QStringLiteral("0"));
    Options& o = app.options;
    // A default of "-1" means on when the key is missing, "0" means off.
    o.MigrationSheetOption = optionOf(app, QStringLiteral("Zuwanderung"), QStringLiteral("-1"));
    o.ResidenceSheetOption = optionOf(app, QStringLiteral("Wohnorte"), QStringLiteral("-1"));
    o.AgeStructureOption = optionOf(app, QStringLiteral("Altersstruktur"), QStringLiteral("0"));
    o.AlevitenOption = optionOf(app, QStringLiteral("Aleviten"), QStringLiteral("-1"));
    // The office's key and mailboxes. The key is longer than the settings'
    // usual buffer.
    {
        const QString folder = app.TerminalServerMode ? app.paths.WorkDir : app.paths.ProgramDir;
        const QString prqpl = platform::files::findCaseInsensitive(
            platform::files::joinPath(folder, QStringLiteral("PRQPL32.INI")));
        // Without the file all four values become empty, replacing whatever the settings held
        // before.
        const auto office = [&](const char* key) {
            return prqpl.isEmpty() ? QString()
                                   : platform::ini::readPrivateProfile(prqpl, QStringLiteral("Orvando"),
                                                                       QLatin1String(key));
        };
        app.settings.OfficePublicKey = office("OeffentlicherSchluessel");
        app.settings.OfficeDeliveryMailbox = office("PostfachLieferung");
        app.settings.OfficeKeyMailbox = office("PostfachSchluessel");
        app.settings.OfficeSupportMailbox = office("PostfachBeratung");
    }
    // The office's switch that lets a delivery out despite hard errors.
    app.HardErrorGateBypass =
        NumericSettingValue(ReadCheckIni(app, QStringLiteral("WEP4810"), QStringLiteral("TLanghofu"))) != 0;
    o.AutoSaveOption = optionOf(app, QStringLiteral("AutoSave"), QStringLiteral("0"));
    o.RedWeaknessColours = optionOf(app, QStringLiteral("AutoFarbe"), QStringLiteral("0"));
    // Overrides the value read from UpdateFachAbt above, so this has to come after it.
    if (app.DepartmentMode)
        app.DepartmentUpdateMode = true;

    // SaveSettings writes position and size only for state 0, so only then are they read.
    if (placement.WindowState == 0) {
        const auto number = [&](const char* key, const char* defaultValue) {
            return NumericSettingValue(ReadIni(app, kMainIniSection, QLatin1String(key), QLatin1String(defaultValue)));
        };
        const double left = number("WindowLeft", "0");
        const double top = number("WindowTop", "0");
        const double width = number("WindowWidth", "9135");
        const double height = number("WindowHeight", "6900");
        // Without a main window the size is invalid, and PlacementFromSettings then applies no
        // upper limit.
        const QSize screen = app.setup.MainWindow ? app.setup.MainWindow->ScreenSizeTwips() : QSize();
        placement = PlacementFromSettings(0, left, top, width, height, screen);
    }
    if (app.setup.MainWindow)
        app.setup.MainWindow->SetPlacement(placement);

    Paths& p = app.paths;
    p.SurveyDbDir = folderSetting(app, QStringLiteral("Pfad1"), p.DefaultDataDir);
    p.AdminDbDir = folderSetting(app, QStringLiteral("Pfad2"), p.DefaultDataDir);
    p.KeyTablesDir = folderSetting(app, QStringLiteral("Pfad3"), DataFolderBase(p.DefaultDataDir) + u"Keytabs");
    // Read with ReadIni, so unlike the three folders above its separators stay as they are in the
    // file.
    p.WorkgroupFile = ReadIni(app, QStringLiteral("Options"), QStringLiteral("SystemDB"), {});

    // The one option read strictly: text such as "ja" ends the loading with error 13. By then the
    // window has been placed and the folders are set; only MinuteModel keeps its old value.
    const auto minutes = BooleanSettingValue(ReadIni(app, kMainIniSection, QStringLiteral("Minuten"), QStringLiteral("0")));
    if (!minutes)
        return platform::Error{13, QStringLiteral("Typen unverträglich")};
    o.MinuteModel = *minutes;
    return {};
}

// Writes in two batches, and the database names go first because they need no window. Without one
// they are already stored when error 91 is returned.
platform::Status SaveSettings(App& app)
{
    const Paths& p = app.paths;
    // A key that cannot be written is shown once and ends the saving.
    if (platform::Status written = WriteIniKeys(
            app, kMainIniSection,
            {{QStringLiteral("DatabaseName"), p.SurveyDbPath}, {QStringLiteral("VwDatabaseName"), p.AdminDbPath}});
        !written.ok())
        return written;

    const MainWindowPort* window = app.setup.MainWindow;
    if (!window)
        return platform::Error{91, QStringLiteral("Objektvariable oder With-Blockvariable nicht festgelegt")};
    // Gives "-1" or "0", which both optionOf and BooleanSettingValue read back as true and false.
    const auto tick = [&](const char* item) {
        return window->IsMenuChecked(QLatin1String(item)) ? QStringLiteral("-1") : QStringLiteral("0");
    };
    const WindowPlacement placement = window->Placement();
    QList<std::pair<QString, QString>> keys = {
        {QStringLiteral("AutoSave"), tick("mnuOptDatenSichern")},
        {QStringLiteral("Minuten"), tick("mnuOptUnterrichtInMin")},
        {QStringLiteral("WindowState"), QString::number(placement.WindowState)},
    };
    // In other states the position and size stored earlier remain in the file.
    if (placement.WindowState == 0)
        keys += {{QStringLiteral("WindowTop"), QString::number(placement.Top)},
                 {QStringLiteral("WindowLeft"), QString::number(placement.Left)},
                 {QStringLiteral("WindowWidth"), QString::number(placement.Width)},
                 {QStringLiteral("WindowHeight"), QString::number(placement.Height)}};
    // Last in the list, so a failure at an earlier key leaves the stored folders unchanged.
    keys += {{QStringLiteral("Pfad1"), p.SurveyDbDir},
             {QStringLiteral("Pfad2"), p.AdminDbDir},
             {QStringLiteral("Pfad3"), p.KeyTablesDir}};
    return WriteIniKeys(app, kMainIniSection, keys);
}

QString SecretsFilePath(const App& app)
{
    return platform::files::joinPath(app.paths.WindowsDir, QStringLiteral("kvqpc32.secrets"));
}

platform::Status LoadSecrets(App& app)
{
    const QString path = SecretsFilePath(app);
    struct stat st {};
    // lstat looks at a link itself, not at its target, so a link fails the test for a regular file
    // below. When nothing can be found the call succeeds and leaves the settings untouched.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};  // no secrets: no database password
    // The password must be no one else's to read or to change: a file of
    // another user, a link, or one that its group or others may read or
    // write is not read.
    QString refusal;
    // The first reason that applies is the one shown. Mode 0600 leaves no group or other bits and
    // passes; 0640 leaves the group's read bit and is refused.
    if (!S_ISREG(st.st_mode))
        refusal = QStringLiteral("Sie ist keine gewöhnliche Datei.");
    else if (st.st_uid != ::geteuid())
        refusal = QStringLiteral("Sie gehört einem anderen Benutzer.");
    else if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        refusal = QStringLiteral("Andere Benutzer dürfen sie lesen oder ändern.");
    if (!refusal.isEmpty()) {
        const platform::Error e{75, u"Die Datei " + path + u" wird nicht gelesen: " + refusal};
        app.ui.show({e.description, QStringLiteral("Achtung"), platform::ui::Icon::Warning,
                     platform::ui::Buttons::Ok, 0, {}});
        return e;
    }
    const QString section = QStringLiteral("Datenbank");
    const QString user = platform::ini::readPrivateProfile(path, section, QStringLiteral("Benutzer"));
    // An empty user name keeps the current WorkspaceUser, whereas the password and the exit code
    // below are replaced even by an empty value.
    if (!user.isEmpty())
        app.settings.WorkspaceUser = user;
    app.settings.DatabasePassword = platform::ini::readPrivateProfile(path, section, QStringLiteral("Kennwort"));
    app.settings.EmergencyExitCode =
        platform::ini::readPrivateProfile(path, QStringLiteral("Notausgang"), QStringLiteral("Kennwort"));
    return {};
}

}  // namespace core

/*
 * Takes a login from the typed number to open databases and the check against the school
 * directory. The order of the steps matters: the folders lead to the settings file, the settings
 * to the databases, and files that may be replaced are dealt with before the databases are opened.
 * Everything found is kept in the App object, so each attempt with a number of the right length
 * first closes what an earlier one left there.
 */
#include "core/setup/Login.h"

#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/DomainFunctions.h"
#include "core/setup/DatabaseLocks.h"
#include "core/setup/IniSettings.h"
#include "core/setup/KeyTableVersions.h"
#include "core/setup/ProgramPaths.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetTranslator.h"
#include "platform/db/JetValues.h"
#include "platform/db/ReaderCache.h"
#include "platform/ui/MessageService.h"

namespace core {

namespace {

using platform::ui::Buttons;
using platform::ui::Icon;

void refuse(App& app, const QString& text)
{
    app.ui.show({text, QStringLiteral("Achtung"), Icon::Critical, Buttons::Ok, 0, {}});
}

// A step of the set-up failed in a way no step reports itself: the failure
// is shown as a failed start, and the window stays open.
LoginResult failedStart(App& app, const platform::Error& error)
{
    refuse(app, QStringLiteral("Fehler beim Starten von KVQPC") + platform::text::CrLf + u" Fehler = "
                    + error.description + platform::text::CrLf + u" Fehlercode = " + QString::number(error.number));
    return LoginResult::Rejected;
}

// Lets go of what an earlier press of OK opened: the databases, the domain
// functions' connections and the locks on the database files.
void releaseEarlierAttempt(App& app)
{
    // The locks are released last, after the handles and cached readers on the same files are
    // gone.
    CloseDatabases(app);
    Databases& d = app.db;
    d.SurveyDb.reset();
    d.AdminDb.reset();
    d.KeyTablesDb.reset();
    d.SchoolDirectoryDb.reset();
    if (d.readers)
        d.readers->clear();
    if (app.setup.Locks)
        app.setup.Locks->Release();
}

}  // namespace

LoginResult LoginOk(App& app, const QString& typedNumber)
{
    // Only the length is checked here; any six characters pass, and the school directory decides
    // further down.
    if (typedNumber.isEmpty() || typedNumber.size() != 6) {
        refuse(app, QStringLiteral("Bitte geben Sie Ihre Schulnummer ein!"));
        return LoginResult::Rejected;
    }
    // Must be set before the folders are looked up: on a terminal server the number is the section
    // name under which the share's kvqpc.ini holds the school's folder.
    app.school.CurrentSchoolNumber = typedNumber;
    releaseEarlierAttempt(app);

    // On false the program's end has already been requested, so no further message is shown.
    if (!LocateProgramPaths(app))
        return LoginResult::ProgramEnded;
    if (const platform::Status loaded = LoadSettings(app); !loaded.ok())
        return failedStart(app, loaded.error());
    app.paths.WorkgroupFile = ReadIni(app, QStringLiteral("Options"), QStringLiteral("SystemDB"), {});
    // Needs the department mode from LoadSettings, and runs before OpenDatabases because it may
    // replace the key tables.
    FetchDepartmentKeyTables(app);

    if (app.TerminalServerMode)
        CheckSchoolDirectoryVersion(app);
    if (const platform::Status opened = OpenDatabases(app); !opened.ok())
        return failedStart(app, opened.error());
    // Fills the paths that CheckKeyTablesVersion and the two lookups below hand to the domain
    // functions.
    SetDatabaseFileNames(app);
    LockDatabaseFiles(app);
    if (!app.TerminalServerMode)
        CheckKeyTablesVersion(app);

    const BoundCriteria school = CurrentSchoolCriteria(app, QStringLiteral("Schulnr"));
    app.db.CurrentDomainDbPath = app.paths.SchoolDirectoryDbPath;
    const bool known = DCount(app, QStringLiteral("*"), QStringLiteral("DBS"), school.criteria, school.values) > 0;
    if (known) {
        app.setup.LoginSchoolNumber = app.school.CurrentSchoolNumber;
        app.setup.LoginSucceeded = true;
    } else {
        refuse(app, QStringLiteral("Ihre Schulnummer ist nicht gültig!"));
    }

    // Runs for an unknown number as well; only the return value at the end tells the two cases
    // apart.
    const BoundCriteria listed = CurrentSchoolCriteria(app, QStringLiteral("Schulnummer"));
    app.db.CurrentDomainDbPath = app.paths.KeyTablesDbPath;
    const QVariant required = DLookup(app, QStringLiteral("Schulnummer"), QStringLiteral("Vorgabedaten_Pflicht"),
                                      listed.criteria, listed.values);
    app.setup.PresetDataRequired = !platform::db::toText(required).trimmed().isEmpty();

    // Any number other than 0 turns the mode on: "1x" reads as 1, while "abc" or a missing key
    // gives 0.
    app.DepartmentMode =
        NumericSettingValue(ReadIni(app, QStringLiteral("KVQPC"), QStringLiteral("FachAbt"), QStringLiteral("0"))) != 0;
    if (app.setup.MainWindow)
        app.setup.MainWindow->ShowDepartmentMenu(app.DepartmentMode);

    return known ? LoginResult::LoggedIn : LoginResult::Rejected;
}

void LoginCancel(App& app)
{
    app.UserCancelled = true;
    app.setup.LoginSucceeded = false;
}

}  // namespace core

#pragma once

#include "startup/SchemaUpgrade.h"
#include "startup/SingleInstance.h"

#include <QString>

#include <memory>

namespace core {
class App;
}

// The start of the main program, from the process start to the start page:
// whether the program may run at all (a second program, the login, locked or
// missing databases), the databases and the school's data brought into the
// shape the rest of the program expects (schema upgrade, links, master data,
// default data, repairs, version bookkeeping), and the program-wide values
// every subsystem reads. Its exits end the process at once, without saving
// the settings; "Programm beenden" is the only orderly end.
namespace startup {

// What the start-up asks of the program's windows; the program gives its
// real windows, tests a script.
class StartupWindows {
public:
    virtual ~StartupWindows() = default;

    // The login window, modally. The login sets LoginSucceeded.
    virtual void ShowLogin() = 0;
    // The main window, not modally: it paints and takes the status line.
    virtual void ShowMainWindow() = 0;
    // The main window goes before the program ends on a failed start.
    virtual void UnloadMainWindow() = 0;
    // The upgrade's notice window, shown while the returned object lives.
    virtual std::unique_ptr<UpgradeNotice> ShowUpgradeNotice() = 0;
    // The start page, not modally; the start-up does not wait for it.
    virtual void ShowStartPage() = 0;
    // The survey level's import of the pupil file, run again after the
    // start page when the user asked to repeat an import that was cut off.
    virtual void RepeatSurveyLevelPupilImport() = 0;
};

enum class StartupResult {
    Ready,  // the start page is shown; the program lives in the main window
    Ended,  // the process was ended (App::endProcess was called)
};

class Startup {
public:
    Startup(core::App& app, StartupWindows& windows);
    ~Startup();
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    // The whole start-up, in its fixed order. Later steps read what earlier
    // ones set, so the order matters.
    StartupResult Main();

    // This program's single-instance lock; held from the start on.
    const SingleInstance& instance() const { return m_instance; }
    // Lets go of it as the process ends.
    void ReleaseInstance() { m_instance.Release(); }

private:
    StartupResult end();
    StartupResult failed(const platform::Error& error);

    void readCommandLine();
    void checkSurveySettingsFile();
    bool databasesInUse();
    bool findDatabases();
    void chooseHelpFile();
    void departmentNotice();
    // A pupil import cut off in an earlier run is told; true when the user
    // asked to run it again.
    bool offerCutOffPupilImport();
    void keyPair();

    core::App& m_app;
    StartupWindows& m_windows;
    SingleInstance m_instance;
};

// The command line selects the terminal-server mode: characters 2 and 3 of
// it, trimmed and upper-cased, are "TS".
bool IsTerminalServerCommandLine(const QString& commandLine);

// The command line is "X" (any case): the office's default data are not
// demanded before the export.
bool IsPresetSwitch(const QString& commandLine);

}  // namespace startup

#pragma once

#include <QSize>
#include <QString>

#include <functional>
#include <memory>

namespace core {

class DatabaseFileLocks;

// The main window's placement as the settings file keeps it: the window
// state (0 normal, 1 minimised, 2 maximised) and, for a normal window, its
// position and size in twips.
struct WindowPlacement {
    int WindowState = 2;
    int Left = 0;
    int Top = 0;
    int Width = 9135;
    int Height = 6900;
};

// What the login, the directory set-up and the settings ask of the main
// window. The main window implements it; without a main window (tests, the
// moments before it exists) the menu switches are passed over and the
// placement is only kept in SetupState::MainWindowPlacement.
class MainWindowPort {
public:
    virtual ~MainWindowPort() = default;

    // The help menu's update items (the separator before "Update
    // ausführen" and the item itself).
    virtual void ShowUpdateItems(bool visible) = 0;
    // Hides "Daten bei Programmstart sichern" (unticked) with the separator
    // above it and "Datenbank sichern" with the separator below it, and shows
    // the separator after the backup submenu.
    virtual void HideBackupItems() = 0;
    // The menu "Fachabteilung" with "Gesamtfehleranzeige" and
    // "Programm-Initialisierung".
    virtual void ShowDepartmentMenu(bool visible) = 0;

    // The tick of a menu item ("mnuOptDatenSichern", "mnuOptUnterrichtInMin").
    virtual bool IsMenuChecked(const QString& item) const = 0;

    virtual WindowPlacement Placement() const = 0;
    virtual void SetPlacement(const WindowPlacement& placement) = 0;
    // The size of the screen the window lies on, in twips.
    virtual QSize ScreenSizeTwips() const = 0;

    // The window's caption: program version, date and school.
    virtual void SetCaption(const QString& caption) = 0;
};

// The one file dialog of the main program: its properties keep their values
// from one use to the next unless they are set again.
struct FileDialogState {
    QString InitDir;
    QString DialogTitle;
    QString FileName;
    QString Filter;
    int Flags = 0;  // 2: ask before overwriting, 4: no read-only box
    int FilterIndex = 1;
    bool CancelError = false;
    // The extension a name chosen without one gets ("mdb"); empty for none.
    QString DefaultExt;
};

// What the login and the directory set-up leave for the rest of the program.
struct SetupState {
    SetupState();
    ~SetupState();
    SetupState(const SetupState&) = delete;
    SetupState& operator=(const SetupState&) = delete;

    // The program's command line, as one text (the arguments joined by
    // blanks): "TS" in characters 2 and 3 selects the terminal-server mode,
    // the share folder starts at character 6.
    QString CommandLine;

    QString LoginSchoolNumber;
    bool LoginSucceeded = false;
    // The office demands imported default data of this school.
    bool PresetDataRequired = false;

    // Lines of the last failed existence check of the database files.
    QString MissingDatabaseMessage;
    // 1 while the folders dialog runs from the menu, 0 at start-up.
    int DirectoryDialogFromMenu = 0;

    // Shows the folders dialog modally; set by the program's windows. While
    // it is not set, a folder that lacks a database cannot be corrected and
    // counts as a cancelled dialog.
    std::function<void()> ShowFoldersDialog;

    // The folder on the maker's department network from which the department
    // mode refreshes the key tables and help files. When empty, the
    // environment variable KVQ_DEPARTMENT_DIR names it; without either there
    // is no refresh.
    QString DepartmentNetworkDir;

    // The placement read from the settings file.
    WindowPlacement MainWindowPlacement;
    // The main window, once it exists; not owned.
    MainWindowPort* MainWindow = nullptr;

    FileDialogState FileDialog;

    // The locks this program holds on its database files.
    std::unique_ptr<DatabaseFileLocks> Locks;
};

}  // namespace core

#pragma once

#include "core/setup/SetupState.h"
#include "support/TestApp.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

// Installations, terminal-server shares and a main window for the tests of
// the login, the folders and the settings.
namespace testing_support {

// Copies a file, making the target's folders; false when it fails.
bool copyInto(const QString& from, const QString& to);

// Sets a file's modification time; the test fails when it cannot.
void setModified(const QString& path, const QDateTime& when);

// A local installation below base (base/KVQPC32/KVQ with KVQPC.MDB,
// KVQVW.MDB, KVQPC32.INI, PRQPL32.INI; base/KVQPC32/KEYTABS with KVQTABS.MDB
// and SCHULVER.MDB), copied from a fresh installation that is made once per
// test program. Its KVQPC32.INI names its own folders. The program context
// gets base as ProgramDir and the installation's paths.
void installLocally(TestApp& t, const QString& base);

// The database files of the fresh installation ("KVQPC.MDB", ...).
QString templateFile(const QString& name);

// A terminal-server share filled as an administrator fills it: kvqpc.ini,
// the office's databases and settings, the help files.
class TerminalServerShare {
public:
    TerminalServerShare(TestApp& t, const QString& relative = QStringLiteral("share"));

    // Adds [number] pfad=entry to kvqpc.ini.
    void addSchool(const QString& number, const QString& entry);
    void remove(const QString& name);
    QString file(const QString& name) const;
    // Makes the program run as "-TS: <share>" (with " /S" when asked).
    void startProgram(bool withBackupSwitch = false);

    TestApp& t;
    QString dir;  // without trailing separator
};

// The main window as the set-up sees it.
class FakeMainWindow : public core::MainWindowPort {
public:
    void ShowUpdateItems(bool visible) override { updateItems = visible; }
    void HideBackupItems() override { backupItemsHidden = true; }
    void ShowDepartmentMenu(bool visible) override { departmentMenu = visible; }
    bool IsMenuChecked(const QString& item) const override { return checked.value(item); }
    core::WindowPlacement Placement() const override { return placement; }
    void SetPlacement(const core::WindowPlacement& p) override { placement = p; placementSet = true; }
    QSize ScreenSizeTwips() const override { return screen; }
    void SetCaption(const QString& text) override { caption = text; }

    std::optional<bool> updateItems;
    bool backupItemsHidden = false;
    std::optional<bool> departmentMenu;
    QMap<QString, bool> checked;
    core::WindowPlacement placement;
    bool placementSet = false;
    QSize screen{19200, 10800};
    QString caption;
};

}  // namespace testing_support

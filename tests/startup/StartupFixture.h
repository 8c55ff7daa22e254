#pragma once

// Readable texts in failure messages: the printers come before gtest.
#include "support/QtPrinters.h"
#include "support/DatabaseFaults.h"
#include "support/SetupFixtures.h"
#include "support/TestApp.h"

#include "core/App.h"
#include "platform/ui/ScriptedMessageService.h"
#include "startup/StartupSequence.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace testing_support {

// One start of the program on an installation: a program context of its own
// (as a new process has), the scripted message service, the main window as
// the core sees it and the start-up's windows as a script. The
// installation outlives the run, so a second run starts on what the first
// one left.
class ProgramRun : public startup::StartupWindows {
public:
    explicit ProgramRun(const TestApp& installation, QString schoolNumber = QStringLiteral("100001"));
    ~ProgramRun() override;

    // Runs the start-up.
    startup::StartupResult start();

    // The login window: logs the school in, or cancels; then the test's hook.
    void ShowLogin() override;
    void ShowMainWindow() override { ++mainWindowShown; }
    void UnloadMainWindow() override { ++mainWindowUnloaded; }
    std::unique_ptr<startup::UpgradeNotice> ShowUpgradeNotice() override;
    void ShowStartPage() override;
    void RepeatSurveyLevelPupilImport() override { ++pupilImportsRepeated; }

    QStringList messageTexts() const;
    QStringList messageTitles() const;

    platform::ui::ScriptedMessageService ui;
    core::App app{ui};
    FakeMainWindow window;
    QString schoolNumber;
    bool cancelLogin = false;
    // The school's key pair is stored right after the login; without it a
    // fresh school is asked to create its keys.
    bool schoolHasKeys = true;
    std::function<void(core::App&)> afterLogin;
    // The folders dialog; without one set by the test it is cancelled.
    std::function<void(core::App&)> foldersDialog;
    // Runs while the upgrade's notice is shown, as a window event that the
    // notice's painting lets through would.
    std::function<void(core::App&)> whileNoticeShown;

    int exits = 0;
    int pupilImportsRepeated = 0;
    int loginShown = 0;
    int foldersDialogShown = 0;
    int mainWindowShown = 0;
    int mainWindowUnloaded = 0;
    int noticesShown = 0;
    int startPageShown = 0;
    QString statusAtStartPage;
    bool busyAtStartPage = true;

    std::unique_ptr<startup::Startup> startup;
};

// Every table of a database file with its definition and its rows, read
// straight from the file: two dumps are equal when nothing in the file
// changed.
QString DatabaseDump(const QString& path);

// Only the definitions of a database file: tables, fields, indexes, links.
QString SchemaDump(const QString& path);

// The first line in which two dumps differ, "" when they are equal.
QString FirstDifference(const QString& before, const QString& after);

// Every line in which two dumps differ: the start of the line before and
// the end of the line after.
QStringList DifferingLines(const QString& before, const QString& after);

}  // namespace testing_support

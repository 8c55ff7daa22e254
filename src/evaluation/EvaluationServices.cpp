/*
 * Holds helpers for the windows: hiding menus, centring a form, preparing the file dialog and
 * checking for the database files. Most work on the shared Evaluation and its App, and two leave
 * their result in App::setup for the caller to pick up; the centring is pure arithmetic.
 */
#include "evaluation/EvaluationServices.h"

#include "core/App.h"
#include "core/setup/ProgramPaths.h"
#include "evaluation/Evaluation.h"
#include "platform/base/Text.h"

namespace evaluation {

void SetMenusHidden(Evaluation& ev, int flag)
{
    if (!ev.MainWindow)
        return;
    ev.MainWindow->SetTopMenusVisible(flag != 1);
    // Runs for either flag, so showing the menus again also loads a missing overview.
    if (!ev.MainWindow->IsOverviewLoaded())
        ev.MainWindow->ShowOverview();
}

Placement CentreFormOnMainWindow(const QRect& form, const QRect& mainWindow, const QRect& screen, bool overMainWindow,
                              bool isChildOfMainWindow)
{
    if (!overMainWindow)
        return {(screen.width() - form.width()) / 2, (screen.height() - form.height()) / 2};
    // A child is placed relative to its parent, so the main window's own left and top stay out of
    // the sum. With a main window of 12000 by 9000 and a form of 6000 by 4000, left is 3000 and
    // top is 2500 - 800 = 1700.
    if (isChildOfMainWindow)
        return {(mainWindow.width() - form.width()) / 2, (mainWindow.height() - form.height()) / 2 - 800};
    return {mainWindow.left() + (mainWindow.width() - form.width()) / 2,
            mainWindow.top() + (mainWindow.height() - form.height()) / 2};
}

void PrepareFileDialog(Evaluation& ev)
{
    core::App& app = ev.app;
    core::FileDialogState& d = app.setup.FileDialog;
    d.InitDir = core::DataFolderBase(app.paths.SurveyDbDir);
    switch (app.import.FileKindCode) {
    case 30:
    case 31:
    case 32:
        d.DialogTitle = QStringLiteral("Microsoft Access-Datenbank auswählen");
        d.Filter = QStringLiteral("Microsoft Access (*.mdb)|*.mdb|Alle Dateien (*.*)|*.*");
        d.Flags = 4;
        break;
    case 36:
        d.DialogTitle = QStringLiteral("Daten exportieren nach...");
        d.Filter = QStringLiteral("Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*");
        d.Flags = 6;
        break;
    // Another code keeps the title, filter and flags of the previous call; the fields below are
    // reset regardless.
    default:
        break;
    }
    d.FilterIndex = 1;
    d.FileName.clear();
    d.CancelError = true;
}

bool CheckDatabaseFilesExist(Evaluation& ev, const QString& surveyDir, const QString& adminDir,
                             const QString& keyTablesDir)
{
    QString message;
    const auto check = [&](const QString& dir, const QString& file) {
        if (!core::DatabaseFileExists(dir + file))
            message += u"Datenbank " + dir + file + u" nicht vorhanden" + platform::text::CrLf;
    };
    if (!ev.app.TerminalServerMode)
        check(surveyDir, QStringLiteral("KVQPC.MDB"));
    check(keyTablesDir, QStringLiteral("KVQTABS.MDB"));
    check(adminDir, QStringLiteral("KVQVW.MDB"));
    // Stored on success too, which clears the lines of an earlier failed check.
    ev.app.setup.MissingDatabaseMessage = message;
    return message.isEmpty();
}

}  // namespace evaluation

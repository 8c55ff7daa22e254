#pragma once

#include <QRect>
#include <QString>

// The small services every window of the evaluation program uses. The status
// line, the hourglass and rounding are the core's (core::SetStatusText,
// core::BeginBusy, core::RoundHalfUp); looking a window up by its name is
// core::ui::IsFormLoaded.
namespace evaluation {

struct Evaluation;

// Hides (flag 1) or shows (any other flag) the main window's three top menus
// while a report window is open, then shows the record-count overview when
// it is not loaded, so that it always lies behind the reports.
void SetMenusHidden(Evaluation& ev, int flag);

// Where a window goes when it is centred (all values in twips, divisions
// whole-number): over a child of the main window in the main window's inner
// area lifted by 800 twips; over a top-level window in the middle of the
// main window; without overMainWindow in the middle of the screen.
struct Placement {
    int left = 0;
    int top = 0;
};
Placement CentreFormOnMainWindow(const QRect& form, const QRect& mainWindow, const QRect& screen, bool overMainWindow,
                              bool isChildOfMainWindow);

// Sets up the program's file dialog (App::setup.FileDialog) for the kind in
// App::import.FileKindCode: 30 to 32 a database file, 36 the export file;
// the start folder is the folder above the survey data folder. The caller
// opens it with core::ShowOpen or core::ShowSave; a cancel comes back as an
// error.
void PrepareFileDialog(Evaluation& ev);

// True when KVQPC.MDB lies in surveyDir (not asked on a terminal server),
// KVQTABS.MDB in keyTablesDir and KVQVW.MDB in adminDir, in that order; sets
// App::setup.MissingDatabaseMessage to one line per missing file. A file
// held by another program counts as present.
bool CheckDatabaseFilesExist(Evaluation& ev, const QString& surveyDir, const QString& adminDir,
                             const QString& keyTablesDir);

}  // namespace evaluation

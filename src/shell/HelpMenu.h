#pragma once

#include "shell/MenuLevels.h"
#include "shell/ShellContext.h"

#include <QString>
#include <QStringList>

// The menu "Hilfe", present at every menu level, and the Info window.
namespace shell {

// The program's help file: the one the start-up chose, else KVQPC10.chm
// (KVQPC10B.chm for vocational colleges) in the program folder, on a
// terminal server in the temporary folder.
QString HelpFilePathOf(const core::App& app);

// "Inhalt..." and "Suchen in Hilfe": the help file, opened with the viewer
// the desktop has for it (a viewer of its own decides where it opens). A
// missing file or a desktop without a viewer is said in a message. Refused
// while the evaluation program runs.
void ShowHelpContents(ShellContext& ctx);
void SearchHelp(ShellContext& ctx);

// "Eintragungshilfen/Schlüsseltabellen": the entry help or the code tables
// of the school on the web, as the user chooses; nothing when cancelled.
// Works while the evaluation program runs.
void OpenEntryHelp(ShellContext& ctx);

// "Update ausführen" (other subsystems call it as well): warns of an
// updater older than 2019, asks whether the program may end for the update
// and starts the updater. Refused while the evaluation program runs.
void RunProgramUpdate(ShellContext& ctx);

// "Schulverzeichnis": the school directory window, modeless. Refused while
// the evaluation program runs.
void ShowSchoolDirectory(ShellContext& ctx);

// "Info...": the Info window, modal. Refused while the evaluation program
// runs.
void ShowInfo(ShellContext& ctx);

// The texts of the Info window's labels 0 to 6: the product line, the
// version, the program's date, the school year, the date of the key tables
// (file date of KVQTABS.MDB) and of the school directory (Version_Schulver
// of Version_2018 in SCHULVER.MDB; nothing after the words when it has none).
QStringList InfoLabelTexts(core::App& app, bool testBuild = TestBuild);

}  // namespace shell

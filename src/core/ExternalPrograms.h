#pragma once

#include <QString>

// The programs the main program starts beside itself, and the web pages of
// the entry helps. Programs are started through App::startProgram and never
// waited for.
namespace core {

class App;

// The file names of the programs started from here; on this system they
// carry no extension.
inline constexpr const char16_t* EvaluationProgramFile = u"telvan32";
inline constexpr const char16_t* UpdaterFile = u"aktualisierung";
inline constexpr const char16_t* UpdateArchiveFile = u"kvqupd.zip";

// The server of the entry helps, the code tables and the updater's download
// page (no trailing "/").
inline constexpr const char16_t* EntryHelpServer = u"https://www.ferlunko.example";

// The evaluation program's file: in terminal-server mode the copy in "kvq"
// below the share when it exists, otherwise the one in the program folder.
QString EvaluationProgramPath(const App& app);

// What the evaluation program is given: the main program's command line
// (without its last three characters when it ends in "S" or "s", the
// switch " /S"), " /" and the school number. It goes as one argument, so
// the evaluation program's command line is exactly this text.
QString EvaluationProgramParameters(const App& app);

// Starts the evaluation program for the logged-in school. The databases are
// closed first (the caller opens them again at once); a missing program file
// is reported and nothing is closed or started, a start that fails is
// reported. True when the program was started.
bool StartEvaluationProgram(App& app);

// The folder of the updater: the parent of the working folder, followed by
// "update/".
QString UpdaterFolder(const App& app);

// Starts the updater with the program's date and version and ends the
// program at once, when the updater and its archive are there; otherwise
// says which of them is missing and returns.
void RunUpdate(App& app);

// Asks whether the user wants the entry helps or the code tables ("Hilfen zu
// KVQPC", buttons "Eintrag.-hilfen", "Schlüsseltab." and cancel) and gives
// the web address for the school's kind and form; "" when cancelled.
QString ChooseEntryHelpUrl(App& app);

// The addresses themselves: the entry help (true) or the code tables (false)
// of the school's kind and form.
QString EntryHelpUrl(const App& app, bool entryHelp);

}  // namespace core

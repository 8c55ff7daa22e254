#pragma once

#include <QString>

// The programs the main program starts (the evaluation program, the updater,
// the initialisation program), the main window's caption and the addresses
// of the entry helps. Programs are started through App::desktop and never
// waited for.
namespace core {

class App;
struct ProgramVersion;
struct SchoolContext;


// The file names of the programs beside the main program, as this platform
// names executables.
QString EvaluationProgramFile();      // telvan32
QString UpdaterFile();                // aktualisierung
QString InitialisationProgramFile();  // initialisierung

// The evaluation program's command line: the main program's own command
// line, without its last three characters when it ends in "S" or "s" (the
// switch " /S"), then " /" and the school number.
QString EvaluationProgramParameters(const QString& commandLine, const QString& schoolNumber);

// Starts the evaluation program with the school number: on a terminal
// server the one of the share (<share>/kvq/) or else the one beside the main
// program. The databases are closed first so that it can read them; the
// caller opens them again at once. A missing program is reported and
// nothing is closed.
void StartEvaluationProgram(App& app);

// Department update mode: starts the initialisation program of the data
// folder and ends the main program at once (settings are not saved). A
// missing program is reported; outside that mode nothing happens.
void StartInitialisation(App& app);

// "8.21.1": major, minor and revision joined by points.
QString ProgramVersionText(const ProgramVersion& version);

// The updater's command line: the program date directly followed by major,
// minor and revision, each followed by a point.
QString UpdaterParameters(const App& app);

// The updater's folder: "update/" beside the local working folder.
QString UpdaterFolder(const App& app);

// Starts the updater of <base>/update/ with the update archive there (in
// department update mode first copied from the department's network folder)
// and ends the main program at once, so that the updater finds it gone.
// A missing updater or archive is reported and the program goes on.
void RunUpdate(App& app);

// Copies the department's update archive to targetPath and shows its change
// notes, waiting for the user's "weiter"; false when the department's folder
// has no archive or the copy failed.
bool CopyUpdateArchive(App& app, const QString& targetPath);

// The department's update archive and change notes in its network folder
// (SetupState::DepartmentNetworkDir or KVQ_DEPARTMENT_DIR); empty without one.
QString DepartmentUpdateArchive(const App& app);
QString DepartmentChangeNotes(const App& app);

// "KVQPC Test V8.21.1 vom 02.05.2023 - Schule 100001 - Grundschule", with
// "TS" on a terminal server and the department's mark in department mode.
QString MainCaption(const App& app);

// Sets the main window's caption; from here the department's findings and
// notices are shown exactly in department mode.
void SetMainCaption(App& app);

// The paths of the entry-help and key-table documents for the school's kind
// and form, below the entry-help server.
QString EntryHelpPath(const SchoolContext& school);
QString KeyTablePath(const SchoolContext& school);

// Asks whether the user wants the entry helps or the key tables and gives
// the document's address; "" when the user cancelled.
QString ChooseEntryHelpUrl(App& app);

// The program's help file: KVQPC10.chm, for vocational colleges
// KVQPC10B.chm; in the program folder, on a terminal server in the user's
// own folder of the temporary folder.
QString DefaultHelpFile(const App& app);

}  // namespace core

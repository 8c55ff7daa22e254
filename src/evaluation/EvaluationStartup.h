#pragma once

#include "platform/base/Result.h"

#include <QString>

#include <functional>

// The start of the evaluation program: the command line the main program
// passes, the settings file and data paths, the four databases, the school's
// record, and the main window.
namespace evaluation {

struct Evaluation;

// What the evaluation program reads from its command line, by position:
// "TS" in characters 2 and 3 (any case) marks the terminal server, whose
// share folder stands from character 6 up to the last eight characters
// (" /" and the six-digit school number).
struct CommandLine {
    bool terminalServerMarker = false;
    QString shareDir;      // native separators; empty without the marker
    QString schoolNumber;  // the last six characters
    // The marker leaves no room for a share folder (fewer than 13 characters).
    bool malformed = false;
};
CommandLine ParseCommandLine(const QString& line);

// A school number the program works with: six digits.
bool IsSchoolNumber(const QString& number);

enum class StartResult {
    Ready,  // the main window is shown
    Ended,  // the program was ended after a message
};

// Runs the start: takes the evaluation lock, reads the command line
// (App::setup.CommandLine), finds the settings and paths, opens the four
// databases, makes sure the school has its Satz01 row, refreshes it, and
// calls showMainWindow. Every refusal shows its message and ends the process
// through App::endProcess; a failure up to the database paths shows
// "Fehler beim Starten von KVQAuswertungen" with the error and ends it too.
// From the record check on, failures of a step are passed over.
StartResult StartEvaluations(Evaluation& ev, const std::function<void()>& showMainWindow);

// Makes App::endProcess give the evaluation lock back before it ends the
// process with exitProcess (std::exit in the program).
void InstallProgramExit(Evaluation& ev, std::function<void(int)> exitProcess);

}  // namespace evaluation

#pragma once

#include "platform/base/Result.h"

#include <QString>

// Where the evaluation program finds the main program's settings file and
// databases: in the local installation KVQPC32.INI in the working folder or
// in the Windows folder; on a terminal server the school's own kvqpc32.ini,
// found through the school's entry in the share's kvqpc.ini.
//
// Folders end in "/" once set here; settings may hold Windows paths, whose
// "\" are read as separators.
namespace evaluation {

struct Evaluation;

// The program folder without a trailing separator.
QString ProgramFolder(const Evaluation& ev);

// ShareDir, WorkDir and MainIniPath, and which way they were found. False
// when it ended the program after its message (the terminal-server start
// without a share cancelled, no KVQPC32.INI, no entry for the school, the
// key-table folder "0").
bool ResolveIniAndPaths(Evaluation& ev);

// SurveyDbDir, AdminDbDir, KeyTablesDir (each ending in "/"), DocumentsDir
// beside the survey folder, and the sheet options "Wohnorte" and
// "Altersstruktur". A survey folder too short to have a folder beside it is
// refused with error 5.
platform::Status ReadDataPaths(Evaluation& ev);

// The four database files from the three folders, in the spelling the
// files have on disk.
void BuildDatabasePaths(Evaluation& ev);

// [section] key of MainIniPath, or the default.
QString ReadSetting(Evaluation& ev, const QString& key, const QString& defaultValue, const QString& section);

// True when the file (any case) can be opened for reading; nothing shown.
bool CanOpenFile(const QString& path);

}  // namespace evaluation

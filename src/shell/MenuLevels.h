#pragma once

#include "core/BuildKind.h"
#include "shell/ShellContext.h"

// The four menu levels of the main window. A level is nothing but the
// visibility of the top-level menus; each step sets only what it names.
//
//   start level         Datei ("Programm beenden"), Anwendung starten, Hilfe
//   school-data level   Datei ("Schließen"), Erhebung, Extras, Optionen, Hilfe
//   survey level        Datei (import, export, printing, ...), Belege, Prüfen, Hilfe
//   survey-window level the window's Datei, Bearbeiten, Prüfen, Summen, Folgezeilen
namespace shell {

// Whether this is a test build: it keeps the export of the delivery data
// disabled (core/BuildKind.h).
using core::TestBuild;

// The menus of the start level as the main window loads.
void ShowStartLevelMenus(ShellContext& ctx);

// The menus of the school-data level as "Erhebung Ferlunko (KVQPC)" enters it.
void ShowSchoolDataLevelMenus(ShellContext& ctx);

// The menus "Haupterhebung 2023" sets before it enters the survey level
// through MenueSteuerung(0).
void ShowSurveyEntryMenus(ShellContext& ctx, bool testBuild = TestBuild);

// The survey level: its menus, set for the school's form from the school
// kind, the options and the school directory (DBS of SCHULVER.MDB: the
// school-form number SF and the school type Schulart). modus 0 unloads the
// school data window; modus 1 first reads the school's master data again
// (after department data replaced them); any other modus does neither. The
// record-count overview is shown.
void MenueSteuerung(ShellContext& ctx, int modus);

// The modus of MenueSteuerung that sets the menus and shows the overview
// alone: after a department-data import that read no file, whose school's
// master data nothing replaced. (Reading them again would write them, as a
// load writes them, though the user was told nothing was changed.)
inline constexpr int kSurveyMenusOnly = 2;

// Datei > "Schließen" of the survey level: back to the school-data level.
void CloseSurveyLevel(ShellContext& ctx);

// The menus of the start level as Datei > "Schließen" of the school-data
// level returns to it.
void ReturnToStartLevelMenus(ShellContext& ctx);

}  // namespace shell

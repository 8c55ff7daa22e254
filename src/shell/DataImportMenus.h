#pragma once

#include "imports/DefaultDataSurveyImport.h"
#include "imports/DepartmentDataImport.h"
#include "imports/ImportTakeOver.h"
#include "shell/ShellContext.h"

// The import items whose work lies in the import rules: what the menus add
// to it (the menus of the survey level, "Satz prüfen", the active window).
namespace shell {

// Datei > Import > "Abteilungsdaten" of the survey level: the reading and
// its re-derivations (ImportDepartmentData), then the menus of the survey
// level, with the master data read again when a file was read.
void DepartmentDataImportCommand(ShellContext& ctx, const imports::DepartmentImportServices& services = {});

// The same item of the survey windows: the reading with the kind of import
// of the active window (ImportDepartmentDataOfSurveyWindows); after
// addresses, "Satz prüfen" offered exactly while the address window lists
// an address.
void SurveyWindowDepartmentImportCommand(ShellContext& ctx, const imports::DepartmentImportServices& services = {});

// The click on mnuDateiBImportVorgabe: the default data of the active
// survey window (imports::ImportDefaultDataOfSurveyWindow).
void SurveyWindowDefaultDataImportCommand(ShellContext& ctx, const imports::DefaultDataSurveyImportServices& services);

// The take-over's steps as the program has them: the defaults, the teaching
// builders with the program's windows and "Satz prüfen" by the address
// window.
imports::ImportTakeOverServices ProgramTakeOverServices(ShellContext& ctx);

// "Übernehmen" of the internal import table window: imports::TakeOverImportedRows
// with the program's steps and windows; a take-over that stopped has told
// the user and gives its reason.
platform::Status TakeOverImportedRows(ShellContext& ctx);

// "Exit" of the import table window: unloaded, and the class window it was
// opened from given the focus.
void CloseImportTable(ShellContext& ctx);

// "Satz prüfen" shown exactly while the address window lists an address.
void OfferRecordCheckByAddresses(ShellContext& ctx);

}  // namespace shell

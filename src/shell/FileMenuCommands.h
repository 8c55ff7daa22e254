#pragma once

#include "shell/ShellContext.h"

namespace transfer {
class ExportGateWindows;
}

// The items of the Datei menus that write, delete, restore and close, and
// the department menu's start of the initialisation and of the delivery-file
// reader. Each acts on the logged-in school; the services called report
// their own failures.
namespace shell {

// Datei > Export > "Abteilungsdaten": the record file of department data.
void ExportDepartmentDataCommand(ShellContext& ctx);

// Datei > Export > "Daten für Schulträger": the readable file for the
// school's authority. The department switch keeps its value.
void ExportSchoolAuthorityDataCommand(ShellContext& ctx);

// Datei > Export > "Daten für Orvando": the delivery file, refused while the
// default-data year of PRQPL32.INI is not the current one; the workstation's
// screen size goes into the master record; a file written completely is
// encrypted for the office. gate shows the lists of a refusal.
void ExportDeliveryCommand(ShellContext& ctx, transfer::ExportGateWindows& gate);

// Datei > "Daten löschen": the comment window closes, the delete dialog
// opens modally.
void DeleteDataCommand(ShellContext& ctx);

// What follows every restore, whether or not a backup was restored: the
// codes, keys and sort orders of the school's rows brought in line with the
// current survey, in a fixed order. Each step that writes is one
// transaction. The first of them that fails ends the steps (those after it
// build on the codes and keys it brings in line) and is shown once, naming
// the step: what the restore read stays, and the user is asked to read the
// backup again. False after such a failure.
bool AfterRestore(ShellContext& ctx);

// Datei > "Schließen" of a survey window: a new row still pending in the
// window's main grid is lost only after the question; No keeps window and
// row. The address window reminds of the school-administration program.
// Then the window closes and the record-count overview comes back, unless
// the teacher window is still open.
void CloseSurveyWindowCommand(ShellContext& ctx);

// Fachabteilung > "Programm-Initialisierung": refused while the evaluation
// program runs; asked first, then the initialisation program is started and
// this program ends.
void InitialisationCommand(ShellContext& ctx);

// Fachabteilung > "Lieferdatei einlesen": the office-side window that reads
// a school's delivery file.
void DeliveryFileWindowCommand(ShellContext& ctx);

}  // namespace shell

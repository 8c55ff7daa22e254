#pragma once

#include "shell/ShellContext.h"

// The menu module of the main window: the menu sets of the survey windows
// and the step back from a survey window. Each routine sets only the items
// it names for its kind and leaves every other item as it is, so an item
// keeps what the last routine or window made of it.
namespace shell::modMenue {

// Datei > Import of the survey-window Datei menu. Kinds: 1 teachers,
// 2 teaching (another set while the teacher window is open), 3 classes and
// SCD011 religion, 4 leavers, 5 no import, 6 examination results, 7 sheets
// and migration, 9 addresses. "Abteilungsdaten" is shown for every kind,
// except the teaching window over the teacher window.
void ShowImportMenuItems(ShellContext& ctx, int kind);

// Prüfen. Kinds: 1 survey level, 2 to 9 the survey windows.
void ShowCheckMenuItems(ShellContext& ctx, int kind);

// One of the two Bearbeiten menus (the vocational one for vocational
// colleges) and its items. Kinds 1 classes, 3, 4; kind 2 hides both menus.
void ShowEditMenuItems(ShellContext& ctx, int kind);

// Summen. Kinds 1 and 3 pupil sums, 2 the sums of the teaching window.
void ShowSumsMenuItems(ShellContext& ctx, int kind);

// The survey windows as the Belege menu opens them; each has its menu kinds.
enum class SurveyWindow {
    Addresses,       // frmDependancen
    Teachers,        // frmLID123
    Classes,         // frmKLD323, frmKLD323BK
    Teaching,        // frmUVD223 and its variants
    Leavers,         // frmSCD012A, frmSCD012BK, frmSCD012WB
    Religion,        // frmSCD011_1
    Deferrals,       // frmSCD011_3
    Examination,     // frmABIERGA, frmABIERBK
    Migration,       // frmMigration
    Boarding,        // frmInternat
    Sheets,          // residence, age structure, training places
    SupportGroups,   // frmFördergruppen, frmFördgrBK, frmFördgrFW
    Electives,       // frmWahlpflicht
};

// The menus of a survey window that is about to open: its kinds of Prüfen,
// Bearbeiten, Import and Summen; the survey-level Datei menu, Belege, Extras
// and the full Drucken menu give way to the window's Datei menu with
// "Beleg drucken".
void ShowSurveyWindowMenus(ShellContext& ctx, SurveyWindow window);

// The open survey window is left: the internal import table is unloaded,
// the survey window released, and the survey-level menus come back, or the
// teacher window's menus when the teaching window had been opened over it.
// The caller shows the record-count overview where it wants it. A window
// that refuses to close (an edit that could not be stored, kept by the
// user) stays with its menus: false then.
bool CloseSurveyForm(ShellContext& ctx);

// The first half of CloseSurveyForm: the open survey window is made the
// active one, hidden and unloaded; the error window goes with the last
// survey window. False when the window refused to close.
bool ReleaseActiveSurveyForm(ShellContext& ctx);

// The teacher window opens the teaching distribution of its teacher.
void OpenTeachingForm(ShellContext& ctx);

// The class windows' items of the Hilfe menu: the origin-school items, or
// the support package for hospital schools and adult-education colleges.
void ShowOriginSchoolMenuItems(ShellContext& ctx);

// The Hilfe commands of the origin and residence grids: each shows its
// dialog and puts the focus back on the grid it serves, on its first row.
void OpenOriginSchoolFavourites(ShellContext& ctx);
void OpenOriginSchoolFilter(ShellContext& ctx);
void OpenResidenceFavourites(ShellContext& ctx);
void OpenResidenceFilter(ShellContext& ctx);

}  // namespace shell::modMenue

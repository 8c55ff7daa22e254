#pragma once

#include "shell/ShellContext.h"

#include <QString>

// The menu "Prüfen": the total check with the clean-up around it and the
// findings notice, the check report, the reconciliation lists and the
// hand-over of "Satz prüfen" and "Beleg prüfen" to the check dispatch.
namespace shell {

// "Gesamtprüfung": the migration rows follow the classes, the German
// support groups and map coordinates are brought up to date, the default
// data restored, empty training rows of vocational colleges removed; then
// every form is checked. A school with findings and without any comment
// row then sees the notice frmKMInfo (not a closing school).
void TotalCheckCommand(ShellContext& ctx);

// "Satz prüfen" and "Beleg prüfen": the map coordinates first.
void CheckRecordCommand(ShellContext& ctx);
void CheckBelegCommand(ShellContext& ctx);

// The list code of the check report by the open survey window (100: every
// error list).
int CheckReportListCode(const QString& surveyFormName);

// "Prüfbericht" with or without the error descriptions.
void CheckReportCommand(ShellContext& ctx, bool withDescription);

// The notice's button "Zum Prüfbericht": the report of every error list
// with descriptions, modally.
void CheckReportFromNotice(ShellContext& ctx);

// "Abgleich KLD -> UVD" (every line) and "Abgleich UVD -> KLD".
void ReconcileClassesWithTeaching(ShellContext& ctx);
void ReconcileTeachingWithClasses(ShellContext& ctx);

}  // namespace shell

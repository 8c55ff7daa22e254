#pragma once

#include "shell/ShellContext.h"

#include <QString>

// The commands that move the main window between the start level, the
// school-data level and the survey level, and the start of the evaluation
// program.
namespace shell {

// Before the school data window is left: the school's answers to four
// questions of the school data (international contacts, bilingual teaching,
// care in the open all-day school, confessional cooperation; the middle two
// only for the school forms that are asked them). When some are blank, the
// box "Fehlende Angaben im Schuldatenbildschirm" lists them and asks whether
// to go on: "Fortfahren" gives true, "Schuldaten" false. A school being
// closed is not asked. A look-up that fails counts as a blank answer.
bool CheckMissingSchoolDataAnswers(ShellContext& ctx);

// The notice a school being closed gets when it enters the survey: the
// closing date of the school directory (text yyyymmdd) as dd.mm.yyyy, each
// line ending in lineBreak. A date without a year of its own shows the year
// of the survey.
QString ClosingSchoolNoticeText(const QString& closingDate, const QString& schoolYearText,
                                const QString& lineBreak);

// "Erhebung Ferlunko (KVQPC)" (start level): the school-data level with the
// school data window. Refused while the evaluation program runs.
void StartSurveyApplication(ShellContext& ctx);

// "Haupterhebung 2023" (school-data level): after the missing answers are
// dealt with, the survey level with the record-count overview. Refused while
// the evaluation program runs.
void EnterMainSurvey(ShellContext& ctx);

// Datei > "Schließen" of the school-data level: after the missing answers
// are dealt with, back to the start level and its start page.
void CloseSchoolDataLevel(ShellContext& ctx);

// "Wiltrava Auswertungen" (start level): starts the evaluation program for
// the school, unless it runs already; the databases are closed for the
// start and opened again at once.
void StartEvaluation(ShellContext& ctx);

}  // namespace shell

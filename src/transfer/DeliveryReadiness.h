#pragma once

#include <QString>

// The questions asked before the delivery file is written: is the office's
// settings file that of this survey year, do the forms the survey needs hold
// data, and did a total check cover every form's last change. The answers
// go into app.delivery as well, for the export gate's messages.
namespace core {
class App;
}

namespace transfer {

// Whether the rows of a survey table are covered by the last total check
// (app.delivery.LastTotalCheckDate): 0 covered, 1 checked on another day,
// 2 not yet checked or checked after the total check.
int TableCheckState(core::App& app, const QString& table);

// True when the last total check covers every form's data; fills
// app.delivery (list of unchecked forms, flags, TotalCheckState).
bool IsTotalCheckCurrent(core::App& app);

// Whether the school form delivers examination results (GY, GE, SG).
bool ExaminationResultsExpected(const core::App& app);

// True when the forms the survey needs hold data; sets the Has...Data flags.
bool CheckSurveyDataPresence(core::App& app);

// True when PRQPL32.INI exists and names the program's year.
bool IsPresetYearCurrent(core::App& app);

}  // namespace transfer

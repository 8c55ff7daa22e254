#pragma once

#include "platform/base/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace core {
class App;
}

// Which rule tables each check run loads for the school, and which of them
// it releases at the end of a run in mode 1. A check run plugs them into its
// description:
//
//     def.loadRuleTables = RuleTableLoading(RuleTableRun::Classes);
//     def.releaseRuleTables = RuleTableRelease(RuleTableRun::Classes);
//
// Tables that no run releases (Reformpaedagogik, GliederungFachklasse,
// CA1_Fehler_WB, GliederungFlag12, BH_Fehler, UFN_Fehler_W, UGN_Fehler_W,
// KB_Fehler1, KB_Fehler2, RV_BA, CA36_Fehler; SF_Kennzeichen after the
// teaching run) stay loaded until the program ends; a table whose
// selection had no rows is read again at the next run.
namespace plausi {

enum class RuleTableRun {
    Leavers,       // RunLeaverChecks
    Classes,       // RunClassChecks
    Teaching,      // RunTeachingChecks
    Teachers,      // RunTeacherChecks
    Religion,      // RunReligionChecks
    Electives,     // RunElectiveChecks
    Abitur,        // RunAbiturChecks
    Addresses,     // RunAddressChecks
    AgeStructure,  // RunAgeStructureChecks
};

// One table of a run for the logged-in school.
struct RunRuleTable {
    QString loader;        // the loader's name after "LoadRuleTable"
    QString rows;          // the rows it fills in State(app).rules
    bool everyRun = false;  // loaded at every run; else only when its count is 0
    bool released = true;  // released at the end of a run in mode 1
};

// The tables of the run for the school (its kind, form and survey), in the
// order they are loaded.
QList<RunRuleTable> RuleTablesOfRun(const core::App& app, RuleTableRun run);

// Loads the run's tables in order; the first that cannot be read ends the
// loading and is returned, so that the run ends before it checks.
platform::Status LoadRuleTablesOf(core::App& app, RuleTableRun run);
void ReleaseRuleTablesOf(core::App& app, RuleTableRun run);

// The two as functions of a check run's description.
std::function<platform::Status(core::App&)> RuleTableLoading(RuleTableRun run);
std::function<void(core::App&)> RuleTableRelease(RuleTableRun run);

}  // namespace plausi

#pragma once

#include "plausi/RuleTables.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace core {
class App;
}

// The one description of every rule-table loader of the check runs: its
// name, the rows it fills, the statement that selects the school's rows and
// the fields it takes. The loaders of each group of checks are listed in the
// group's own file (LeaverRuleTables.cpp, ClassRuleTables.cpp, ...); the
// named functions LoadRuleTable<Name> and the check runs' sets of tables
// (CheckRunRuleTables) load through it.
namespace plausi {

struct RuleTableLoader {
    QString name;      // the loader's name after "LoadRuleTable": "FoerderschwerpunktFlag24"
    RuleTableDef def;  // def.name names the rows in memory: "Foerderschwerpunkt"
};

// The loader of that name, or null.
const RuleTableLoader* FindRuleTableLoader(QStringView name);
QList<const RuleTableLoader*> AllRuleTableLoaders();

// Loads the rows of the named loader into State(app).rules, replacing what
// was loaded. Shows nothing; a failure leaves the count 0 and is returned.
platform::Status LoadRuleTable(core::App& app, QStringView loader);

namespace rules {

// The loaders of each group, for the catalogue.
QList<RuleTableLoader> LeaverRuleTableLoaders();
QList<RuleTableLoader> ClassRuleTableLoaders();
QList<RuleTableLoader> TeachingRuleTableLoaders();
QList<RuleTableLoader> TeacherRuleTableLoaders();
QList<RuleTableLoader> FurtherRuleTableLoaders();

}  // namespace rules

}  // namespace plausi

// Defines the named loader LoadRuleTable<name>(core::App&) of the catalogue's
// loader <name>.
#define PLAUSI_RULE_TABLE_LOADER(loader) \
    platform::Status LoadRuleTable##loader(core::App& app) { return LoadRuleTable(app, u"" #loader); }

/*
 * Joins the loader lists of all rule parts into one catalogue and finds entries in it by name.
 * LoadRuleTable goes through FindRuleTableLoader and passes the definition it finds to the app's
 * rule tables.
 */
#include "plausi/rules/RuleTableCatalogue.h"

#include "plausi/PlausiState.h"

#include <QHash>

namespace plausi {

namespace {

struct Catalogue {
    QList<RuleTableLoader> loaders;
    // Positions in loaders. If a name occurs twice the later entry wins, as insert replaces the
    // value.
    QHash<QString, qsizetype> byName;
};

const Catalogue& catalogue()
{
    // Built once on first use and not changed afterwards, so the pointers handed out below stay
    // valid.
    static const Catalogue c = [] {
        Catalogue made;
        for (auto part : {rules::LeaverRuleTableLoaders, rules::ClassRuleTableLoaders, rules::TeachingRuleTableLoaders,
                          rules::TeacherRuleTableLoaders, rules::FurtherRuleTableLoaders})
            made.loaders += part();
        for (qsizetype i = 0; i < made.loaders.size(); ++i)
            made.byName.insert(made.loaders.at(i).name, i);
        return made;
    }();
    return c;
}

}  // namespace

const RuleTableLoader* FindRuleTableLoader(QStringView name)
{
    const Catalogue& c = catalogue();
    const auto it = c.byName.constFind(name.toString());
    return it == c.byName.cend() ? nullptr : &c.loaders.at(*it);
}

QList<const RuleTableLoader*> AllRuleTableLoaders()
{
    QList<const RuleTableLoader*> all;
    for (const RuleTableLoader& loader : catalogue().loaders)
        all.append(&loader);
    return all;
}

platform::Status LoadRuleTable(core::App& app, QStringView loader)
{
    const RuleTableLoader* found = FindRuleTableLoader(loader);
    // An unknown name returns before any rows are touched.
    if (!found)
        return platform::Error{0, u"Die Regeltabelle " + loader.toString() + u" ist unbekannt."};
    return State(app).rules.load(app, found->def);
}

}  // namespace plausi

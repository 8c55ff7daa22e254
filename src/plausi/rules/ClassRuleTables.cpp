#include "plausi/rules/ClassRuleTables.h"

#include "core/App.h"
#include "platform/db/JetTranslator.h"
#include "plausi/PlausiState.h"
#include "plausi/SchoolFormContext.h"
#include "plausi/SpecialSchools.h"

namespace plausi {

using platform::db::quoted;

namespace {

QString ZulJahrgaengeKurzbezSelection(core::App& app)
{
    const core::SchoolContext& s = app.school;
    const QString form = quoted(s.SchoolForm);
    const QString lookup = LookupSchoolNumber(app);
    if (s.IsWaldorfSchool) {
        if (lookup == kWaldorfSchoolWithOwnRules)
            return u"Select Jahrgang, Sortierung From ZulJahrgänge_Kurzbez where Schulform = " + form
                   + u" And IsNull(FSP) And SNR =" + quoted(lookup);
        QString sql = u"Select Jahrgang, Sortierung From ZulJahrgänge_Kurzbez where Schulform = " + form
                      + u" And IsNull(SNR)";
        if (s.SchoolKindCode == u"S" && s.AttachedSchoolFormCount == 1)
            return sql + u" And " + BuildSchoolFormFilter(app, QStringLiteral("FSP"));
        return sql + u" And IsNull(FSP)";
    }
    if (s.IsAdultEducationCollege) {
        QString sql = u"SELECT Jahrgang, Sortierung From ZulJahrgänge_Kurzbez Where Schulform = " + form;
        return s.AttachedSchoolFormCount < 2 ? sql : sql + u" And IsNull(BKZ);";
    }
    if (s.SchoolForm == u"S ")
        return u"Select Distinct Jahrgang, Sortierung, Beschreibung From ZulJahrgänge_Kurzbez where Schulform = "
               + form;
    if (!s.G8ListSchoolForm.isEmpty())
        return u"SELECT Jahrgang, Sortierung From ZulJahrgänge_Kurzbez Where Schulform = " + form
               + u" And left(SNR, 2) = " + quoted(s.G8ListSchoolForm) + u';';
    return u"SELECT Jahrgang, Sortierung From ZulJahrgänge_Kurzbez Where Schulform = " + form + u" And IsNull(SNR);";
}

}  // namespace

void LoadRuleTableZulJahrgaenge_Kurzbez(core::App& app, const QString& surveyForm)
{
    (void)surveyForm;
    static const RuleTableDef def{QStringLiteral("ZulJahrgaenge_Kurzbez"), ZulJahrgaengeKurzbezSelection,
                                  {{QStringLiteral("Jahrgang"), RuleFieldType::Text},
                                   {QStringLiteral("Sortierung"), RuleFieldType::Integer}}};
    State(app).rules.load(app, def);
}

}  // namespace plausi

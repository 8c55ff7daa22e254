/*
 * Gives the catalogue a further list of rule tables, most of them read whole or by school form
 * alone. Two selections, for the examination subjects and CA35_Fehler, choose their statement from
 * app.school when they are called.
 */
#include "plausi/rules/FurtherRuleTables.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "plausi/rules/SelectionBlocks.h"

namespace plausi {

namespace rules {

namespace {

// The school with its own subjects has a whole table to itself, so its statement needs no form and
// binds no value. The current school number decides here, not the lookup number.
BoundStatement AbiturfaecherSelection(core::App& app)
{
    if (core::IsSchoolWithOwnExaminationSubjects(app.school.CurrentSchoolNumber))
        return {QStringLiteral("SELECT Fach From Abiturfächer184871;"), {}};
    return {QStringLiteral("SELECT Fach From Abiturfächer Where SF = ?;"), {FormValue(app)}};
}

// The common rows have a Null in SF, which SF = ? would never match, so ByForm could not select
// them.
BoundStatement CA35_FehlerSelection(core::App& app)
{
    return {app.school.IsAdultEducationCollege ? QStringLiteral("SELECT * From CA35_Fehler Where SF = 'WB';")
                                               : QStringLiteral("SELECT * From CA35_Fehler Where IsNull(SF);"),
            {}};
}

}  // namespace

// GliederungOrdered takes the same rows as GliederungPlain of the class tables, but sorted and
// kept under its own name.
QList<RuleTableLoader> FurtherRuleTableLoaders()
{
    return {
        Loader(u"AA42JG", ByForm(u"SELECT * FROM AA42JG WHERE SF = ?;"), {Text(u"JG")}),
        Loader(u"GliederungOrdered",
               ByForm(u"Select (BKAnlage & BKTyp) As SGL From Gliederung Where SF = ? And (Flag = '1' Or Flag = '4')  "
                      u"Order By (BKAnlage & BKTyp);"),
               {Text(u"SGL")}),
        Loader(u"ZulFaecherWahlPflicht1", Fixed(u"SELECT Fach From ZulFächerWahlPflicht1;"), {Text(u"Fach")}),
        Loader(u"ZulFaecherWahlPflicht2", Fixed(u"SELECT Fach From ZulFächerWahlPflicht2;"), {Text(u"Fach")}),
        Loader(u"Abiturfaecher", AbiturfaecherSelection, {Text(u"Fach")}),
        Loader(u"ArtAdresse", Fixed(u"SELECT Art From ArtAdresse;"), {Text(u"Art")}),
        Loader(u"CA35_Fehler", CA35_FehlerSelection, {Text(u"JG"), Text(u"GJ_Von"), Text(u"GJ_Bis")}),
        Loader(u"CA36_Fehler", Fixed(u"SELECT * From CA36_Fehler;"), {Text(u"JG"), Text(u"GJ_Von"), Text(u"GJ_Bis")}),
    };
}

}  // namespace rules

PLAUSI_RULE_TABLE_LOADER(AA42JG)
PLAUSI_RULE_TABLE_LOADER(GliederungOrdered)
PLAUSI_RULE_TABLE_LOADER(ZulFaecherWahlPflicht1)
PLAUSI_RULE_TABLE_LOADER(ZulFaecherWahlPflicht2)
PLAUSI_RULE_TABLE_LOADER(Abiturfaecher)
PLAUSI_RULE_TABLE_LOADER(ArtAdresse)
PLAUSI_RULE_TABLE_LOADER(CA35_Fehler)
PLAUSI_RULE_TABLE_LOADER(CA36_Fehler)

}  // namespace plausi

/*
 * Lists the loaders of the teacher checks' code lists and rule tables and defines the named
 * functions that run them. Plain code lists use a fixed statement, while three tables have a
 * selection function that looks at the kind or form of the school. The list gives the catalogue
 * name, statement and fields together; the macro lines at the end reach the same entries again by
 * name.
 */
#include "plausi/rules/TeacherRuleTables.h"

#include "core/App.h"
#include "core/housekeeping/HousekeepingSupport.h"
#include "plausi/rules/SelectionBlocks.h"

namespace plausi {

namespace rules {

namespace {

using core::housekeeping::boundText;

BoundStatement FachrichtungSelection(core::App& app)
{
    return {app.school.IsVocationalCollege ? QStringLiteral("SELECT * From Fachrichtung;")
                                           : QStringLiteral("SELECT * From Fachrichtung WHERE Flag_SF = '2';"),
            {}};
}

BoundStatement ZulQualifikationSelection(core::App& app)
{
    // Both sides are trimmed, so a form held as "G " finds rows stored as "G" as well as "G ".
    return {QStringLiteral("SELECT * From ZulQualifikation WHERE Trim(Schulform) = ?;"), {TrimmedFormValue(app)}};
}

BoundStatement ZulPflichtstundenSollSelection(core::App& app)
{
    const core::SchoolContext& s = app.school;
    // The values stand in the order of the two "?": first the school form, then the minutes per
    // unit. Swapping the conditions means swapping the values.
    const Piece sql{QStringLiteral("Select * From ZulPflichtstundenSoll Where Trim(SFKZ) = ? And model = ?"),
                    {TrimmedFormValue(app), s.MinutesPerUnit}};
    // The third condition brings its own value in the same piece, so the count of "?" and values
    // agrees with and without it.
    if (s.IsWaldorfSchool || s.IsAdultEducationCollege)
        return Joined({sql, {QStringLiteral(" And Trim(sArt) = ?"), {boundText(s.SchoolKindCode.trimmed())}}});
    return Joined({sql});
}

}  // namespace

QList<RuleTableLoader> TeacherRuleTableLoaders()
{
    // Loader names are written without umlauts because they also become parts of function names;
    // tables and columns in the statements keep theirs, as in Beschaeftigungsart and
    // Beschäftigungsart.
    return {
        Loader(u"Beschaeftigungsart", Fixed(u"SELECT Beschäftigungsart From Beschäftigungsart;"),
               {Text(u"Beschäftigungsart")}),
        Loader(u"AndereSchule", Fixed(u"SELECT AndereSchule From AndereSchule;"), {Text(u"AndereSchule")}),
        Loader(u"Geschlecht", Fixed(u"SELECT Art From Geschlecht;"), {Text(u"Art")}),
        Loader(u"Fachrichtung", FachrichtungSelection, {Text(u"Fachrichtung"), Text(u"Bereich")}),
        Loader(u"Lehrbefaehigungen", Fixed(u"SELECT Lehrbefähigung From Lehrbefähigungen;"), {Text(u"Lehrbefähigung")}),
        Loader(u"Lehramt", Fixed(u"SELECT Lehramt From Lehramt;"), {Text(u"Lehramt")}),
        Loader(u"Rechtsverhaeltnis", Fixed(u"SELECT Rechtsverhältnis From Rechtsverhältnis;"),
               {Text(u"Rechtsverhältnis")}),
        Loader(u"RV_BA", Fixed(u"SELECT * From RV_BA;"), {Text(u"RV"), Text(u"BA")}),
        Loader(u"ZulQualifikation", ZulQualifikationSelection, {Text(u"Qualifikation"), Text(u"Klartext")}),
        Loader(u"Bildungsstufe", Fixed(u"SELECT * From Bildungsstufe;"), {Text(u"Bildungsbereich"), Text(u"Bildungsstufe")}),
        Loader(u"ZulPflichtstundenSoll", ZulPflichtstundenSollSelection,
               {Text(u"sArt"), Integer(u"model"), Double(u"PFSTDMIN"), Double(u"PFSTDMAX")}),
    };
}

}  // namespace rules

// The macro uses its argument twice, as the end of the function name and as the text to look up.
// It must be spelled like the name in the list above; the lookup happens at run time, so the
// compiler cannot compare the two.
PLAUSI_RULE_TABLE_LOADER(Beschaeftigungsart)
PLAUSI_RULE_TABLE_LOADER(AndereSchule)
PLAUSI_RULE_TABLE_LOADER(Geschlecht)
PLAUSI_RULE_TABLE_LOADER(Fachrichtung)
PLAUSI_RULE_TABLE_LOADER(Lehrbefaehigungen)
PLAUSI_RULE_TABLE_LOADER(Lehramt)
PLAUSI_RULE_TABLE_LOADER(Rechtsverhaeltnis)
PLAUSI_RULE_TABLE_LOADER(RV_BA)
PLAUSI_RULE_TABLE_LOADER(ZulQualifikation)
PLAUSI_RULE_TABLE_LOADER(Bildungsstufe)
PLAUSI_RULE_TABLE_LOADER(ZulPflichtstundenSoll)

}  // namespace plausi

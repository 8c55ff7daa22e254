// The class key and the coded columns of a class row: membership in the
// rule tables loaded for the school and the form of the codes.
#include "surveys/kld/checks/ClassCheckHarness.h"

#include "plausi/PlausiState.h"
#include "plausi/rules/RuleTableCatalogue.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace surveys::kld::checks;
using plausi::data::ClassCheckRow;
using surveys_testing::ClassSchool;

namespace {

// Tests the single checks on a class row's coded columns: first membership in rule tables, then
// the form of the codes, then the registered sequence with its guards. A test starts from one
// well-formed row, changes a column and expects the check to fail or pass at a given school form.
// Rule tables are filled before the check runs and live in the app's state, where the check looks
// them up; the runs therefore switch off their own loading and releasing of tables. The first two
// tests read the outcome from the stored findings, while the last also asks the run itself.
ClassCheckRow CodeRow(const std::function<void(ClassCheckRow&)>& change = {})
{
    // Columns not named here keep their defaults; K81TK, K81JGT, K81RPG, K81FSP and K81FSP2 are
    // thus empty, and several expectations below depend on that.
    ClassCheckRow r{.K81JG = u"05"_s, .K81P = u"A"_s, .K81SGL = u"R"_s, .K81KART = u"R"_s, .K81LEHK = u"MÜL"_s,
                    .K81S = 20, .K81OF = u"1"_s, .K81ADKZ = u"A"_s};
    if (change)
        change(r);
    return r;
}

class ClassCodeChecksTest : public ::testing::Test, protected surveys_testing::ClassCheckHarness {
protected:
    // The rows of a loader's table in memory, as if selected for the school.
    void ruleRows(const char16_t* loader, const QStringList& values)
    {
        // The loader is looked up by its catalogue name, so the test keeps the real table name and
        // fields and replaces only the source of the rows.
        const plausi::RuleTableLoader* l = plausi::FindRuleTableLoader(loader);
        ASSERT_TRUE(l);
        // Tests call this helper repeatedly, and rows left from the previous table would join the
        // new selection and upset the count below. BC = 99 keeps the borrowed rows apart from the
        // others in the table.
        t.keyTables(u"DELETE FROM FehlerTabelle_2014 WHERE BC = 99"_s);
        for (const QString& v : values)
            t.keyTables(u"INSERT INTO FehlerTabelle_2014 (BC, FC, FBeschreibung) VALUES (99, 'T', ?)"_s, {v});
        // A copy, so that replacing the selection leaves the loader in the catalogue unchanged.
        plausi::RuleTableDef def = l->def;
        const QString column = def.fields.first().column;
        // The borrowed text column is renamed to the loader's first column, because the load
        // expects its own column names. The name is captured by value since the function is kept
        // inside the definition.
        def.select = [column](core::App&) -> platform::db::BoundStatement {
            return {u"SELECT FBeschreibung AS " + column + u" FROM FehlerTabelle_2014 WHERE BC = 99"_s, {}};
        };
        EXPECT_TRUE(plausi::State(t.app).rules.load(t.app, def).ok());
        // An exact count also covers the empty selection and the empty code: {} must give 0 rows,
        // and {"05", ""} must give 2.
        ASSERT_EQ(plausi::State(t.app).rules.count(def.name), values.size());
    }

    // Whether the check fails for the row at the school.
    bool fails(const ClassSchool& school, const ClassCheckRow& row, surveys_testing::ClassCheckFn check,
               const char* code, surveys_testing::ClassCheckFn guard = nullptr)
    {
        const QStringList ids = failingIds(school, {row}, check, code, std::nullopt, guard);
        // One row can give one entry at most. A second would mean that the check recorded twice or
        // stored an Info, for which the harness adds an entry of its own.
        EXPECT_LE(ids.size(), 1);
        return !ids.isEmpty();
    }
};

TEST_F(ClassCodeChecksTest, MembershipInTheRuleTablesIsExactAndCaseSensitive)
{
    // Forms are two characters wide, so one-letter forms carry a trailing blank. Only the form is
    // set; the lookup number falls back to the school's own and the survey to 4.
    const ClassSchool g{u"G "_s}, gy{u"GY"_s}, wb{u"WB"_s};
    ruleRows(u"ZulJahrgaenge_Kurzbez", {u"05"_s, u"06"_s});
    EXPECT_FALSE(fails(g, CodeRow(), BA410, "BA410"));
    // "5" is compared as text and does not match "05".
    EXPECT_TRUE(fails(g, CodeRow([](auto& r) { r.K81JG = u"5"_s; }), BA410, "BA410"));

    ruleRows(u"SF_Kennzeichen", {u"V"_s});
    EXPECT_FALSE(fails(wb, CodeRow([](auto& r) { r.K81P = u"V"_s; }), BA411, "BA411"));
    EXPECT_TRUE(fails(wb, CodeRow([](auto& r) { r.K81P = u"v"_s; }), BA411, "BA411"));

    ruleRows(u"GliederungFlag14", {u"R"_s, u"GY9"_s});
    EXPECT_FALSE(fails(g, CodeRow([](auto& r) { r.K81SGL.clear(); }), BA420, "BA420"));  // empty passes at G
    EXPECT_TRUE(fails(gy, CodeRow([](auto& r) { r.K81SGL.clear(); }), BA420, "BA420"));  // not at GY
    EXPECT_TRUE(fails(g, CodeRow([](auto& r) { r.K81SGL = u"r"_s; }), BA420, "BA420"));

    ruleRows(u"ZulKlArt", {u"R"_s});
    EXPECT_FALSE(fails(g, CodeRow(), BA431, "BA431"));
    EXPECT_TRUE(fails(g, CodeRow([](auto& r) { r.K81KART = u"SG"_s; }), BA431, "BA431"));
    // The same SG that fails at G passes here with the table unchanged, so the school form
    // decides.
    EXPECT_FALSE(fails(wb, CodeRow([](auto& r) { r.K81KART = u"SG"_s; }), BA431, "BA431"));

    ruleRows(u"ZulJahrgaenge", {u"05"_s, u""_s});
    // K81JGT is empty in the base row and passes because the table holds an empty code; E1 is in
    // neither row and fails.
    EXPECT_FALSE(fails(g, CodeRow(), BA440, "BA440"));  // the empty code of the selection
    EXPECT_TRUE(fails(g, CodeRow([](auto& r) { r.K81JGT = u"E1"_s; }), BA440, "BA440"));

    ruleRows(u"Reformpaedagogik", {u""_s, u"M"_s});
    EXPECT_TRUE(fails(g, CodeRow([](auto& r) { r.K81RPG = u"X"_s; }), BA443, "BA443"));
    EXPECT_FALSE(fails({u"FW"_s}, CodeRow([](auto& r) { r.K81RPG = u"X"_s; }), BA443, "BA443"));

    ruleRows(u"FoerderschwerpunktFlag12", {u"LE"_s});
    EXPECT_TRUE(fails(g, CodeRow(), BB441, "BB441"));  // an empty focus only when the table holds one
    EXPECT_FALSE(fails(g, CodeRow([](auto& r) { r.K81FSP = u"LE"_s; }), BB441, "BB441"));
    ruleRows(u"Foerderschwerpunkt2Flag12", {u""_s});
    EXPECT_FALSE(fails(g, CodeRow(), BB442, "BB442"));
    // The table now holds only the empty code, so LE, accepted for the first focus above, fails
    // for the second.
    EXPECT_TRUE(fails(g, CodeRow([](auto& r) { r.K81FSP2 = u"LE"_s; }), BB442, "BB442"));

    // The specialist class only at the Waldorf school with its own rules.
    ruleRows(u"GliederungFachklasse", {u"10101"_s});
    EXPECT_FALSE(fails(g, CodeRow(), BA430, "BA430"));
}

TEST_F(ClassCodeChecksTest, AnEmptySelectionFailsEveryClass)
{
    ruleRows(u"Organisationsform", {});
    // The table is loaded but has no rows, so even the base row's "1" fails; with "1" loaded, the
    // same row passes below.
    EXPECT_TRUE(fails({u"G "_s}, CodeRow(), BA435, "BA435"));
    EXPECT_TRUE(fails({u"GY"_s}, CodeRow([](auto& r) { r.K81OF = u"2"_s; }), BA435, "BA435"));
    ruleRows(u"Organisationsform", {u"1"_s});
    EXPECT_FALSE(fails({u"G "_s}, CodeRow(), BA435, "BA435"));
}

TEST_F(ClassCodeChecksTest, TheFormOfTheCodes)
{
    const ClassSchool g{u"G "_s}, gy{u"GY"_s}, r{u"R "_s}, s{u"S "_s}, sg{u"SG"_s}, wb{u"WB"_s}, bk{u"BK"_s};
    struct Case {
        const char* name;
        ClassSchool school;
        ClassCheckRow row;
        surveys_testing::ClassCheckFn check;
        const char* code;
        bool fails;
    };
    // Each of these helpers changes one column of the base row, or two for the pupil count, so a
    // failing case points to that column.
    const auto p = [](const QString& v) { return CodeRow([v](auto& c) { c.K81P = v; }); };
    const auto tk = [](const QString& v) { return CodeRow([v](auto& c) { c.K81TK = v; }); };
    const auto lehk = [](const QString& v) { return CodeRow([v](auto& c) { c.K81LEHK = v; }); };
    const auto pupils = [](const QString& grade, int n) {
        return CodeRow([grade, n](auto& c) {
            c.K81JG = grade;
            c.K81S = n;
        });
    };
    const auto adkz = [](const QString& v) { return CodeRow([v](auto& c) { c.K81ADKZ = v; }); };
    // No rule table is loaded here, so BA411 is judged by the letters alone. It accepts AÄ, which
    // BA412 rejects. BA413 takes 1, 07 and 99 but not 00 or 100, and refuses "+1" and "1."
    // although both could be read as numbers in range. For BA510, 46 pupils are too many in grade
    // 10 but not in EF at GY, where 451 fails; at S, 46 fails in EF too.
    const QList<Case> cases = {
        {"BA411 lower case at GY", gy, p(u"a"_s), BA411, "BA411", true},
        {"BA411 empty at GY", gy, p({}), BA411, "BA411", false},
        {"BA411 empty at R", r, p({}), BA411, "BA411", true},
        {"BA411 umlaut", gy, p(u"Ä"_s), BA411, "BA411", true},
        {"BA411 lower-case umlaut", g, p(u"ö"_s), BA411, "BA411", true},
        {"BA411 AÄ", g, p(u"AÄ"_s), BA411, "BA411", false},
        {"BA412 AÄ", g, p(u"AÄ"_s), BA412, "BA412", true},
        {"BA412 Aß", g, p(u"Aß"_s), BA412, "BA412", true},
        {"BA412 AB", g, p(u"AB"_s), BA412, "BA412", false},
        {"BA412 not at adult-education colleges", wb, p(u"A1"_s), BA412, "BA412", false},
        {"BA413 00", g, tk(u"00"_s), BA413, "BA413", true},
        {"BA413 100", g, tk(u"100"_s), BA413, "BA413", true},
        {"BA413 1", g, tk(u"1"_s), BA413, "BA413", false},
        {"BA413 07", g, tk(u"07"_s), BA413, "BA413", false},
        {"BA413 99", g, tk(u"99"_s), BA413, "BA413", false},
        {"BA413 a sign", g, tk(u"+1"_s), BA413, "BA413", true},
        {"BA413 a blank", g, tk(u" 1"_s), BA413, "BA413", true},
        {"BA413 a decimal point", g, tk(u"1."_s), BA413, "BA413", true},
        {"BA413 empty", g, tk({}), BA413, "BA413", false},
        {"BA442 1", g, CodeRow([](auto& c) { c.K81SBH = 1; }), BA442, "BA442", true},
        {"BA442 -1", g, CodeRow([](auto& c) { c.K81SBH = -1; }), BA442, "BA442", false},
        {"BA450 MÜ-2", g, lehk(u"MÜ-2"_s), BA450, "BA450", false},
        {"BA450 mü", g, lehk(u"mü"_s), BA450, "BA450", true},
        {"BA450 1AB", g, lehk(u"1AB"_s), BA450, "BA450", true},
        {"BA450 ÄB_", g, lehk(u"ÄB_"_s), BA450, "BA450", true},
        {"BA450 leading blank", g, lehk(u" AB"_s), BA450, "BA450", true},
        {"BA450 trailing blanks", g, lehk(u"AB  "_s), BA450, "BA450", false},
        {"BA450 empty", g, lehk({}), BA450, "BA450", true},
        {"BA450 not at adult-education colleges", wb, lehk({}), BA450, "BA450", false},
        {"BA510 no pupils", g, pupils(u"05"_s, 0), BA510, "BA510", true},
        {"BA510 46 in grade 10", g, pupils(u"10"_s, 46), BA510, "BA510", true},
        {"BA510 46 in grade EF", gy, pupils(u"EF"_s, 46), BA510, "BA510", false},
        {"BA510 451 in grade EF", gy, pupils(u"EF"_s, 451), BA510, "BA510", true},
        {"BA510 46 in EF at a special-needs school", s, pupils(u"EF"_s, 46), BA510, "BA510", true},
        {"BA510 46 in EF at an SG school", sg, pupils(u"EF"_s, 46), BA510, "BA510", false},
        {"BA510 no pupils at an adult-education college", wb, pupils(u"01"_s, 0), BA510, "BA510", true},
        {"BA510 a vocational college", bk, pupils({}, 0), BA510, "BA510", false},
        {"BA610 B", g, adkz(u"B"_s), BA610, "BA610", false},
        {"BA610 AB", g, adkz(u"AB"_s), BA610, "BA610", false},
        {"BA610 b", g, adkz(u"b"_s), BA610, "BA610", true},
        {"BA610 1", g, adkz(u"1"_s), BA610, "BA610", true},
        {"BA610 blank", g, adkz(u" "_s), BA610, "BA610", true},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, since all cases share one expectation.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fails(c.school, c.row, c.check, c.code), c.fails);
    }
}

// BA450 runs only in the main survey; the outcomes of BA410, BA411 and
// BA440 are kept for the later checks of the class.
TEST_F(ClassCodeChecksTest, TheRunGuardsBA450AndKeepsTheOutcomesOfThreeChecks)
{
    // The row's grade is 05, so a table holding only 06 makes BA410 fail.
    ruleRows(u"ZulJahrgaenge_Kurzbez", {u"06"_s});
    ClassRunDefinition def = ClassCheckRunDefinition(t.app, windows);
    // Without this the run would load its own tables over the one just prepared.
    def.loadRuleTables = nullptr;
    def.releaseRuleTables = nullptr;
    def.loadRecords = [](core::App&, plausi::CheckRunMode) {
        return QVector<ClassCheckRow>{CodeRow([](auto& c) { c.K81LEHK.clear(); })};  // BA450 would fail
    };
    def.prepareRecord = nullptr;
    // Static because the check is a plain function pointer, and a lambda that captures cannot
    // become one.
    static bool ba410Failed = false;
    def.recordChecks = ClassCodeChecks();
    // Appended last, so BA410 has already run for this class when its outcome is asked for.
    def.recordChecks.append({"KX", [](ClassRun& run, const ClassCheckRow&) {
                                 ba410Failed = run.failed(u"BA410"_s);
                                 return true;
                             }});
    surveys_testing::SetSchoolKind(t.app, u"100001"_s, u"G "_s);
    // Differs from the harness default of 4, under which the cases above run; the guard must now
    // hold BA450 back.
    t.app.SurveyNumber = 3;
    plausi::RunChecks(t.app, def, plausi::CheckRunMode::AllRecords);
    EXPECT_TRUE(ba410Failed);
    auto codes = t.app.db.AdminDb->firstColumn(u"SELECT Trim(Symbol) FROM PlausiTabelle WHERE Beleg = 8"_s);
    ASSERT_TRUE(codes.ok());
    QStringList symbols;
    for (const QVariant& v : codes.value())
        symbols.append(v.toString());
    // BA410 shows that the run did store findings, so the missing BA450 is due to its guard. Other
    // checks of the sequence may record codes too, hence the test for single codes instead of the
    // whole list.
    EXPECT_TRUE(symbols.contains(u"BA410"_s));
    EXPECT_FALSE(symbols.contains(u"BA450"_s));
}

}  // namespace

// The combination of a class's codes against the office's combination
// tables, the fixed combinations, the share of foreign pupils in "SG"
// classes, and the address mark.
#include "surveys/kld/checks/ClassCaseBuilders.h"
#include "surveys/kld/checks/ClassCheckHarness.h"

#include "plausi/PlausiState.h"
#include "plausi/rules/RuleTableCatalogue.h"

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;
using namespace surveys::kld::checks;
using plausi::data::ClassCheckRow;
using surveys_testing::ClassSchool;
using surveys_testing::Row;

namespace {

using Values = std::map<QString, QString>;

// The base is the undivided class 05A, whose default codes the first rule row below admits. A case
// changes what it is about and leaves the rest admitted. In the expected ids this class is "05A",
// and its part 01 would be "05A01".
ClassCheckRow Changed(const std::function<void(ClassCheckRow&)>& change)
{
    return Row(u"05"_s, u"A"_s, {}, change);
}

// Finds the guard through the check's function pointer, so that a case runs under the same guard
// as in the real list and need not name it.
surveys_testing::ClassCheckFn CombinationGuardOf(surveys_testing::ClassCheckFn check)
{
    for (const ClassCheck& k : CodeCombinationChecks())
        if (k.check == check)
            return k.guard;
    // A gtest ASSERT can only be used in a function returning void, so a check that is not in the
    // list is reported without stopping, and the null guard goes back to the caller.
    ADD_FAILURE() << "no such check";
    return nullptr;
}

// One case: the school, the rows to judge, the check and the ids expected to fail. An empty list
// in `failing` means that nothing may be found.
struct CombinationCase {
    const char* name;
    ClassSchool school;
    QVector<ClassCheckRow> rows;
    surveys_testing::ClassCheckFn check;
    const char* code;
    QStringList failing;
    // No value and an empty vector are different things here: the first gives no group at all, the
    // second a group without rows, which one of the DAL1 cases needs.
    std::optional<QVector<ClassCheckRow>> group = std::nullopt;
};

// Adds to the harness a way to fill rule tables without touching the key database: the rows are
// written as a SELECT of literals and go through the ordinary loader.
class CodeCombinationChecksTest : public ::testing::Test, protected surveys_testing::ClassCheckHarness {
protected:
    // The rows of a loader's table in memory, as if selected for the school;
    // a column a row does not name is empty (0 for a number).
    void ruleRows(const char16_t* loader, const QList<Values>& rows)
    {
        const plausi::RuleTableLoader* l = plausi::FindRuleTableLoader(loader);
        // In a helper ASSERT leaves only the helper. The test goes on with the failure recorded,
        // and the missing loader is not dereferenced.
        ASSERT_TRUE(l);
        // A copy, so that the replaced select below does not reach the catalogue's own definition.
        plausi::RuleTableDef def = l->def;
        // Builds one row by walking the definition's fields, not the given values, so every row
        // has all columns in the same order, as UNION ALL requires. A key that matches no field is
        // therefore ignored without notice; check its spelling first if a rule row seems to have
        // no effect.
        const auto selectOf = [&](const Values& values) -> QString {
            QStringList columns;
            for (const plausi::RuleField& f : def.fields) {
                const auto it = values.find(f.column);
                const QString v = it == values.end() ? QString() : it->second;
                QString literal;
                if (f.type == plausi::RuleFieldType::Text)
                    literal = QStringLiteral("'%1'").arg(v);
                else
                    literal = v.isEmpty() ? QStringLiteral("0") : v;
                // The two-argument form of arg fills both places in one pass, so a percent sign
                // followed by a digit in the literal is not taken for a placeholder.
                columns.append(QStringLiteral("%1 AS [%2]").arg(literal, f.column));
            }
            return u"SELECT " + columns.join(u", "_s);
        };
        QStringList selects;
        for (const Values& r : rows)
            selects.append(selectOf(r));
        // Without rows there would be no statement to run. One row of empty values behind a false
        // condition keeps all the columns and yields nothing, so the table counts as loaded and
        // empty.
        if (selects.isEmpty())
            selects.append(selectOf({}) + u" WHERE 1 = 0"_s);
        // UNION ALL keeps equal rows, where a plain UNION would merge them and the count below
        // would no longer fit.
        const QString statement = selects.join(u" UNION ALL "_s);
        // The statement is captured by value and has no parameters to bind, since its values are
        // already part of the text.
        def.select = [statement](core::App&) { return platform::db::BoundStatement{statement, {}}; };
        EXPECT_TRUE(plausi::State(t.app).rules.load(t.app, def).ok());
        // Confirms that every given row arrived, for example two for the pair grade05 and
        // withFocus. Without this, a case expecting no finding could pass merely because its table
        // was empty.
        ASSERT_EQ(plausi::State(t.app).rules.count(def.name), rows.size()) << statement.toStdString();
    }

    void run(const QList<CombinationCase>& cases)
    {
        for (const CombinationCase& c : cases) {
            SCOPED_TRACE(c.name);
            // Runs the check under its guard, so an expected empty list may come from the guard as
            // well as from the check. The direct calls to failingIds in the tests below pass no
            // guard.
            EXPECT_EQ(failingIds(c.school, c.rows, c.check, c.code, c.group, CombinationGuardOf(c.check)), c.failing);
        }
    }
};

// Each ruleRows call replaces the rows loaded before under the same name, so a block of cases
// depends on the call just above it and cannot be moved on its own.
TEST_F(CodeCombinationChecksTest, TheCombinationTables)
{
    // Covers grades 05 to 06 and letters A to Z for one set of codes. Columns not named here, such
    // as the focus, are empty, and numbers are 0.
    const Values grade05{{u"Jg_Kurzbez_Von"_s, u"05"_s}, {u"Jg_Kurzbez_Bis"_s, u"06"_s}, {u"Parall_Von"_s, u"A"_s},
                         {u"Parall_Bis"_s, u"Z"_s},       {u"SGL"_s, u"R"_s},            {u"Klassenart"_s, u"R"_s},
                         {u"OF"_s, u"1"_s}};
    // Only the lower letter bound is emptied. The upper one stays Z, so a class without a letter
    // now lies inside the range.
    Values noParallel = grade05;
    noParallel[u"Parall_Von"_s] = QString();
    Values withFocus = grade05;
    withFocus[u"FSP1"_s] = u"LE"_s;
    // One matching row is enough to admit a class. At a special-needs school a class without a
    // focus matches the first row and one with LE would match the second, while ES matches
    // neither.
    ruleRows(u"CA1_Fehler", {grade05, withFocus});
    const ClassSchool g{u"G "_s}, s{u"S "_s};
    // CA1 judges a class only if some row covers its grade: organisation form 2 fails in 05 but
    // passes in 07. Both bounds belong to the range, as 06Z shows. Codes are compared with case,
    // so track "r" fails. Focus and support count at S but not, for the focus, at G.
    run({
        {"admitted", g, {Changed({})}, CA1, "CA1", {}},
        {"another organisation form", g, {Changed([](auto& r) { r.K81OF = u"2"_s; })}, CA1, "CA1", {u"05A"_s}},
        {"a part class passes", g, {Row(u"05"_s, u"A"_s, u"01"_s, [](auto& r) { r.K81OF = u"2"_s; })}, CA1,
         "CA1", {}},
        {"a grade no row covers", g, {Row(u"07"_s, u"A"_s, {}, [](auto& r) { r.K81OF = u"2"_s; })}, CA1, "CA1",
         {}},
        {"the range bounds are included", g, {Row(u"06"_s, u"Z"_s, {})}, CA1, "CA1", {}},
        {"case-sensitive", g, {Changed([](auto& r) { r.K81SGL = u"r"_s; })}, CA1, "CA1", {u"05A"_s}},
        {"an empty parallel letter", g, {Row(u"05"_s, {}, {})}, CA1, "CA1", {u"05"_s}},
        {"focus compared at special-needs schools", s, {Changed({})}, CA1, "CA1", {}},
        {"focus differs", s, {Changed([](auto& r) { r.K81FSP = u"ES"_s; })}, CA1, "CA1", {u"05A"_s}},
        {"focus not compared at general schools", g, {Changed([](auto& r) { r.K81FSP = u"ES"_s; })}, CA1,
         "CA1", {}},
        {"support compared at special-needs schools", s, {Changed([](auto& r) { r.K81SBH = 1; })}, CA1, "CA1",
         {u"05A"_s}},
    });
    // The same class without a letter failed under the row starting at A; with the emptied bound
    // it is admitted.
    ruleRows(u"CA1_Fehler", {noParallel});
    EXPECT_EQ(failingIds(g, {Row(u"05"_s, {}, {})}, CA1, "CA1"), QStringList());

    const ClassSchool wb{u"WB"_s};
    // Unlike CA1 with its uncovered grades, the adult-education variant fails a class when the
    // table holds no row at all.
    ruleRows(u"CA1_Fehler_WB", {});
    EXPECT_EQ(failingIds(wb, {Row(u"01"_s, u"V"_s, {})}, CA1AdultEducation, "CA1"), QStringList{u"01V"_s});
    ruleRows(u"CA1_Fehler_WB",
             {{{u"Sem_Von"_s, u"01"_s}, {u"Sem_Bis"_s, u"04"_s}, {u"BKZ"_s, u"V"_s}, {u"OF"_s, u"1"_s}}});
    // Semester 05 lies outside 01 to 04 and fails, where CA1 would let an uncovered grade pass.
    // Part 01 of 02V is judged too and is admitted by the row.
    EXPECT_EQ(failingIds(wb, {Row(u"01"_s, u"V"_s, {}), Row(u"05"_s, u"V"_s, {}), Row(u"02"_s, u"V"_s, u"01"_s)},
                         CA1AdultEducation, "CA1"),
              QStringList{u"05V"_s});  // no exception for the grade or part classes

    ruleRows(u"CE_Fehler", {{{u"JG_Von"_s, u"E1"_s},
                             {u"JG_Bis"_s, u"E3"_s},
                             {u"Jg_Kurzbez_Von"_s, u"1E"_s},
                             {u"Jg_Kurzbez_Bis"_s, u"3E"_s},
                             {u"Parall_Von"_s, u"A"_s},
                             {u"Parall_Bis"_s, u"Z"_s},
                             {u"SGL"_s, u"R"_s},
                             {u"Klassenart"_s, u"R"_s},
                             {u"OF"_s, u"1"_s}}});
    // Makes part 01 of class 1EA with the given part grade. The extra change runs after the grade
    // is set, so it can override it. Both arguments are captured by value because the inner lambda
    // is passed on to Row.
    const auto part = [](const char16_t* grade, const std::function<void(ClassCheckRow&)>& f = {}) {
        return Row(u"1E"_s, u"A"_s, u"01"_s, [=](auto& r) {
            r.K81JGT = QString::fromUtf16(grade);
            if (f)
                f(r);
        });
    };
    // Part grade E2 lies within E1 to E3, so kind SG is expected to fail there. Part grade 03 lies
    // outside, and a class without a part has no part grade; both are expected to pass with the
    // same kind. A focus of LE is expected to fail even at G, where CA1 ignores it.
    run({
        {"CE admitted", g, {part(u"E2")}, CE, "CE", {}},
        {"CE other kind", g, {part(u"E2", [](auto& r) { r.K81KART = u"SG"_s; })}, CE, "CE", {u"1EA01"_s}},
        {"CE grade no row covers", g, {part(u"03", [](auto& r) { r.K81KART = u"SG"_s; })}, CE, "CE", {}},
        {"CE no part grade", g, {Row(u"1E"_s, u"A"_s, {}, [](auto& r) { r.K81KART = u"SG"_s; })}, CE, "CE", {}},
        {"CE focus compared everywhere", g, {part(u"E2", [](auto& r) { r.K81FSP = u"LE"_s; })}, CE, "CE",
         {u"1EA01"_s}},
    });
    // Replaces the previous row by one that also names the subject class 10101, so no row without
    // a subject class is left to admit part grade E2.
    ruleRows(u"CE_Fehler", {{{u"JG_Von"_s, u"E1"_s},
                             {u"JG_Bis"_s, u"E3"_s},
                             {u"Jg_Kurzbez_Von"_s, u"1E"_s},
                             {u"Jg_Kurzbez_Bis"_s, u"3E"_s},
                             {u"Parall_Von"_s, u"A"_s},
                             {u"Parall_Bis"_s, u"Z"_s},
                             {u"SGL"_s, u"R"_s},
                             {u"Fachklasse"_s, u"10101"_s},
                             {u"Klassenart"_s, u"R"_s},
                             {u"OF"_s, u"1"_s}}});
    EXPECT_EQ(failingIds(g, {part(u"E2")}, CE, "CE"), QStringList{u"1EA01"_s});  // no subject class at G
    // The same part with K81FK set to 10101 now agrees with the row in every column.
    EXPECT_EQ(failingIds({u"FW"_s}, {part(u"E2", [](auto& r) { r.K81FK = u"10101"_s; })}, CE, "CE"), QStringList());

    ruleRows(u"CD_Fehler", {{{u"JG_Von"_s, u"05"_s}, {u"JG_Bis"_s, u"07"_s}, {u"FSP"_s, u"LE"_s}}});
    // Builds part 01 of 05A. The part grade varies while the class stays in 05, so the expected
    // results follow from the part grade and not from the grade of the class.
    const auto cd = [](const char16_t* grade, const char16_t* focus) {
        return Row(u"05"_s, u"A"_s, u"01"_s, [=](auto& r) {
            r.K81JGT = QString::fromUtf16(grade);
            r.K81FSP = QString::fromUtf16(focus);
        });
    };
    // The range is 05 to 07 with focus LE. Focus ES is expected to fail at 07, the upper bound,
    // and to pass at 08, which no row covers.
    run({
        {"CD admitted", g, {cd(u"05", u"LE")}, CD, "CD", {}},
        {"CD other focus", g, {cd(u"07", u"ES")}, CD, "CD", {u"05A01"_s}},
        {"CD grade no row covers", g, {cd(u"08", u"ES")}, CD, "CD", {}},
        {"CD not at adult-education colleges", {u"WB"_s}, {cd(u"07", u"ES")}, CD, "CD", {}},
    });
}

// A combination check must stay silent where an earlier check has already rejected one of the
// codes it combines. The tables are filled so that the combinations themselves would fail for
// every class involved; a missing finding can then only come from the earlier check.
TEST_F(CodeCombinationChecksTest, CA1AndCEWaitForTheCodesTheyCombine)
{
    // Covers all the numbered grades and leaves every other column empty. No class here has empty
    // codes, so none is admitted.
    ruleRows(u"CA1_Fehler", {{{u"Jg_Kurzbez_Von"_s, u"01"_s}, {u"Jg_Kurzbez_Bis"_s, u"99"_s}}});
    // Grade 06 alone is admissible, which makes BA410 reject 05A and accept 06A.
    ruleRows(u"ZulJahrgaenge_Kurzbez", {{{u"Jahrgang"_s, u"06"_s}}});
    // The range from 01 to Z takes in both E1 and E2, so either part would be rejected if judged.
    ruleRows(u"CE_Fehler", {{{u"JG_Von"_s, u"01"_s}, {u"JG_Bis"_s, u"Z"_s}}});
    // BA410 fails for grade 05, and CA1 does not judge that class; BA440
    // (here a stand-in) fails for the part grade "E2", and CE does not judge
    // that part.
    const auto partGradeCheck = [](ClassRun& run, const ClassCheckRow& c) {
        if (c.K81JGT != u"E2")
            return true;
        // The finding has to be recorded here, since returning false only tells the run that the
        // check did not pass.
        run.record(u"BA440"_s);
        return false;
    };
    // The order matters: the two checks of single codes come before the combination checks that
    // depend on their outcome. Those are picked by position, so a change to the list's order shows
    // up here.
    const QList<ClassCheck> sequence = {{"BA410", BA410}, {"BA440", partGradeCheck}, CodeCombinationChecks().at(0),
                                        CodeCombinationChecks().at(6)};
    // Guards position 6; if another check moved there, the expected absence of a "CE" finding
    // would prove nothing.
    ASSERT_EQ(QLatin1String(sequence.at(3).code), "CE"_L1);
    const QStringList ids = findingsOf({u"G "_s}, sequence,
                                       {Row(u"05"_s, u"A"_s, {}), Row(u"06"_s, u"A"_s, {}),
                                        Row(u"06"_s, u"B"_s, u"01"_s, [](auto& r) { r.K81JGT = u"E2"_s; }),
                                        Row(u"06"_s, u"B"_s, u"02"_s, [](auto& r) { r.K81JGT = u"E1"_s; })});
    EXPECT_TRUE(ids.contains(u"06B01|BA440"_s)) << ids.join(u' ').toStdString();
    // Means something only together with the next line: part 02 differs in its part grade E1, is
    // not rejected by the earlier check and does get the finding.
    EXPECT_FALSE(ids.contains(u"06B01|CE"_s)) << ids.join(u' ').toStdString();
    EXPECT_TRUE(ids.contains(u"06B02|CE"_s)) << ids.join(u' ').toStdString();
    EXPECT_TRUE(ids.contains(u"05A|BA410"_s)) << ids.join(u' ').toStdString();
    // The counterpart is 06A, which passes BA410 and is then rejected by CA1 under the same table.
    EXPECT_FALSE(ids.contains(u"05A|CA1"_s)) << ids.join(u' ').toStdString();
    EXPECT_TRUE(ids.contains(u"06A|CA1"_s)) << ids.join(u' ').toStdString();
}

// These combinations are fixed in the checks, so no rule table is loaded. Most cases come in pairs
// that differ in one code, grade or school, to show where a rule ends.
TEST_F(CodeCombinationChecksTest, TheFixedCombinations)
{
    const ClassSchool g{u"G "_s}, h{u"H "_s}, s{u"S "_s}, gy{u"GY"_s}, fw{u"FW"_s};
    // Copies of the S school that differ in one point each, the form number 85 or the school
    // number 158331, and for which the cases expect an exemption.
    ClassSchool s85 = s;
    s85.adjust = [](core::SchoolContext& c) { c.SchoolFormNumber = u"85"_s; };
    ClassSchool specialSchool158331 = s;
    specialSchool158331.lookup = u"158331"_s;
    const auto c = [](const std::function<void(ClassCheckRow&)>& f) { return Changed(f); };
    // For CD1, GB in K81FSP2 fails with LB in K81FSP but passes with GH, and passes even with LB
    // at form number 85. Elsewhere the part grade decides: a part of grade 10 inside 09A is
    // expected to fail like a class 10, and Q1 inside EF fails with LB where grade 10 passes. At
    // FW in grade 12, LB is expected to pass and GB to fail.
    run({
        {"CB", h, {Row(u"10"_s, u"A"_s, {}, [](auto& r) { r.K81KART = u"SG"_s; })}, CB, "CB", {u"10A"_s}},
        {"CB grade 09", h, {Row(u"09"_s, u"A"_s, {}, [](auto& r) { r.K81KART = u"SG"_s; })}, CB, "CB", {}},
        {"CC", s, {c([](auto& r) { r.K81SGL = u"R00"_s; })}, CC, "CC", {u"05A"_s}},
        {"CC at school 158331", specialSchool158331, {c([](auto& r) { r.K81SGL = u"R00"_s; })}, CC, "CC", {}},
        {"CD1 GB with LB", s, {c([](auto& r) { r.K81FSP2 = u"GB"_s; r.K81FSP = u"LB"_s; })}, CD1, "CD1", {u"05A"_s}},
        {"CD1 GB with GH", s, {c([](auto& r) { r.K81FSP2 = u"GB"_s; r.K81FSP = u"GH"_s; })}, CD1, "CD1", {}},
        {"CD1 LB with EZ", s, {c([](auto& r) { r.K81FSP2 = u"LB"_s; r.K81FSP = u"EZ"_s; })}, CD1, "CD1", {}},
        {"CD1 school form 85", s85, {c([](auto& r) { r.K81FSP2 = u"GB"_s; r.K81FSP = u"LB"_s; })}, CD1, "CD1", {}},
        {"CH class 10 RK without focus", h, {Row(u"10"_s, u"A"_s, {}, [](auto& r) { r.K81KART = u"RK"_s; r.K81SGL = u"H"_s; })},
         CH, "CH", {u"10A"_s}},
        {"CH track R", h, {Row(u"10"_s, u"A"_s, {}, [](auto& r) { r.K81KART = u"RK"_s; })}, CH, "CH", {}},
        {"CH part grade 10 at R", {u"R "_s},
         {Row(u"09"_s, u"A"_s, u"01"_s, [](auto& r) { r.K81JGT = u"10"_s; r.K81SGL = u"H"_s; r.K81KART = u"R"_s; })},
         CH, "CH", {u"09A01"_s}},
        {"CH 1A at R", {u"R "_s},
         {Row(u"10"_s, u"A"_s, {}, [](auto& r) { r.K81SGL = u"H"_s; r.K81KART = u"1A"_s; })}, CH, "CH", {}},
        {"CI upper grade with LB", gy,
         {Row(u"EF"_s, u"A"_s, u"01"_s, [](auto& r) { r.K81JGT = u"Q1"_s; r.K81FSP2 = u"LB"_s; })}, CI, "CI",
         {u"EFA01"_s}},
        {"CI grade 10 with LB", gy,
         {Row(u"10"_s, u"A"_s, u"01"_s, [](auto& r) { r.K81JGT = u"10"_s; r.K81FSP2 = u"LB"_s; })}, CI, "CI", {}},
        {"CI Waldorf 12 with LB", fw,
         {Row(u"12"_s, u"A"_s, u"01"_s, [](auto& r) { r.K81JGT = u"12"_s; r.K81FSP = u"LB"_s; })}, CI, "CI", {}},
        {"CI Waldorf 12 with GB", fw,
         {Row(u"12"_s, u"A"_s, u"01"_s, [](auto& r) { r.K81JGT = u"12"_s; r.K81FSP = u"GB"_s; })}, CI, "CI",
         {u"12A01"_s}},
        {"CI not at G", g,
         {Row(u"12"_s, u"A"_s, u"01"_s, [](auto& r) { r.K81JGT = u"Q1"_s; r.K81FSP = u"GB"_s; })}, CI, "CI", {}},
    });
}

TEST_F(CodeCombinationChecksTest, AttachedFociAndForeignPupils)
{
    // Attaches foci alone, each with an empty school form, and sets the count that the context
    // keeps beside the list. The foci are copied into the hook because it runs after this lambda
    // has returned.
    const auto attached = [](const char16_t* form, const QStringList& foci) {
        return ClassSchool{QString::fromUtf16(form), {}, {}, false, [foci](core::SchoolContext& s) {
                               for (const QString& f : foci)
                                   s.AttachedSchoolForms.append({QString(), f});
                               s.AttachedSchoolFormCount = static_cast<int>(foci.size());
                           }};
    };
    const auto focus = [](const char16_t* f) { return Changed([=](auto& r) { r.K81FSP = QString::fromUtf16(f); }); };
    // Lists LE and ES only, so that HK and XX are foci the table does not know.
    ruleRows(u"FoerderschwerpunktFlag12", {{{u"FSP"_s, u"LE"_s}}, {{u"FSP"_s, u"ES"_s}}});
    // At S, the unattached LE is expected to fail because the table lists it, while XX passes as
    // unlisted. At FW, XX is expected to fail although it is unlisted, and a blank focus passes.
    run({
        {"CF focus not attached", attached(u"S ", {u"ES"_s}), {focus(u"LE")}, CF, "CF", {u"05A"_s}},
        {"CF focus attached", attached(u"S ", {u"LE"_s}), {focus(u"LE")}, CF, "CF", {}},
        {"CF focus not in the table", attached(u"S ", {}), {focus(u"XX")}, CF, "CF", {}},
        {"CF Waldorf", attached(u"FW", {}), {focus(u"XX")}, CF, "CF", {u"05A"_s}},
        {"CF Waldorf blank", attached(u"FW", {}), {focus(u" ")}, CF, "CF", {}},
        {"CF general school", attached(u"G ", {}), {focus(u"LE")}, CF, "CF", {}},
    });

    // Removes the school's class rows first, so that the pupils counted below are exactly those
    // inserted here.
    t.survey(u"DELETE FROM Satz81 WHERE zSNR = '100001'"_s);
    t.survey(u"INSERT INTO Satz81 (zSNR, K81JG, K81P, K81FSP, K81S) VALUES ('100001', '05', 'A', 'HK', 3)"_s);
    t.survey(u"INSERT INTO Satz81 (zSNR, K81JG, K81P, K81FSP, K81S) VALUES ('100001', '06', 'A', 'HK', 1)"_s);
    // Three pupils in 05 and one in 06 make four, still without a finding.
    EXPECT_EQ(failingIds(attached(u"S ", {}), {focus(u"HK")}, CG, "CG"), QStringList());  // four pupils
    // Raises the total to 3 + 2 = 5 through the other grade. The judged row itself stays the same,
    // so the change in the result comes from the stored rows.
    t.survey(u"UPDATE Satz81 SET K81S = 2 WHERE zSNR = '100001' AND K81JG = '06'"_s);
    EXPECT_EQ(failingIds(attached(u"S ", {}), {focus(u"HK")}, CG, "CG"), QStringList{u"05A"_s});
    // Five pupils again, but with HK attached no finding is expected.
    EXPECT_EQ(failingIds(attached(u"S ", {u"HK"_s}), {focus(u"HK")}, CG, "CG"), QStringList());

    // An "SG" class of grade 07 with the given numbers of pupils and foreign pupils, used both as
    // the judged row and as a member of the group.
    const auto sg = [](int pupils, int foreign) {
        return Row(u"07"_s, u"A"_s, {}, [=](auto& r) {
            r.K81KART = u"SG"_s;
            r.K81S = pupils;
            r.K81AL = foreign;
        });
    };
    const ClassSchool h{u"H "_s};
    // DAL1 takes the share from the group and not from the judged row. The parts 4 of 4 and 3 of 6
    // add up to 7 of 10, or 70 percent, and fail; 4 of 4 and 2 of 4 make 6 of 8, or 75 percent,
    // and pass although the judged row says 7 of 10. With an empty group there is no share to
    // judge, so even 0 of 10 passes.
    run({
        {"DAL1 7 of 10", h, {sg(10, 7)}, DAL1, "DAL1", {u"07A"_s}, QVector<ClassCheckRow>{sg(10, 7)}},
        {"DAL1 8 of 10", h, {sg(10, 8)}, DAL1, "DAL1", {}, QVector<ClassCheckRow>{sg(10, 8)}},
        {"DAL1 7 of 10 over the group", h, {sg(10, 7)}, DAL1, "DAL1", {u"07A"_s},
         QVector<ClassCheckRow>{sg(4, 4), sg(6, 3)}},
        {"DAL1 6 of 8 is three quarters", h, {sg(10, 7)}, DAL1, "DAL1", {},
         QVector<ClassCheckRow>{sg(4, 4), sg(4, 2)}},
        {"DAL1 no group outside the main survey", h, {sg(10, 0)}, DAL1, "DAL1", {}, QVector<ClassCheckRow>{}},
    });
}

TEST_F(CodeCombinationChecksTest, TheAddressMark)
{
    // The school is left with two addresses, mark A of kind 1 and mark B of kind 3. Mark C is
    // deliberately absent.
    t.survey(u"DELETE FROM Satz02 WHERE zSNR = '100001'"_s);
    t.survey(u"INSERT INTO Satz02 (zSNR, B02Merkmal, B02Art) VALUES ('100001', 'A', '1')"_s);
    t.survey(u"INSERT INTO Satz02 (zSNR, B02Merkmal, B02Art) VALUES ('100001', 'B', '3')"_s);
    // An empty part makes an undivided class; the grade defaults to 05 because only the last case
    // needs another.
    const auto mark = [](const char16_t* part, const char16_t* m, const char16_t* grade = u"05") {
        return Row(QString::fromUtf16(grade), u"A"_s, QString::fromUtf16(part),
                   [=](auto& r) { r.K81ADKZ = QString::fromUtf16(m); });
    };
    const ClassSchool g{u"G "_s};
    // ES1 asks whether the mark exists and ES2 whether its address is of a suitable kind, so the
    // unknown mark C fails ES1 alone. ES3 compares the parts of one class: marks A and B in 05A
    // give a single finding, at the first part 05A01, while the same difference in grade EF is
    // accepted.
    run({
        {"ES1 known mark", g, {mark(u"", u"A")}, ES1, "ES1", {}},
        {"ES1 unknown mark", g, {mark(u"", u"C")}, ES1, "ES1", {u"05A"_s}},
        {"ES2 kind 1", g, {mark(u"", u"A")}, ES2, "ES2", {}},
        {"ES2 kind 3", g, {mark(u"", u"B")}, ES2, "ES2", {u"05A"_s}},
        {"ES2 no address", g, {mark(u"", u"C")}, ES2, "ES2", {}},
        {"ES3 parts with two marks", g, {mark(u"01", u"A"), mark(u"02", u"B")}, ES3, "ES3", {u"05A01"_s}},
        {"ES3 one mark", g, {mark(u"01", u"A"), mark(u"02", u"A")}, ES3, "ES3", {}},
        {"ES3 not in the upper grades", g, {mark(u"01", u"A", u"EF"), mark(u"02", u"B", u"EF")}, ES3, "ES3", {}},
    });
}

}  // namespace

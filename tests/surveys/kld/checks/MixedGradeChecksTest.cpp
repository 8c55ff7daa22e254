// Classes spanning grades and the agreement between part classes.
#include "surveys/kld/checks/ClassCheckHarness.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace surveys::kld::checks;
using plausi::data::ClassCheckRow;
using surveys_testing::ClassSchool;

namespace {

// A part class of a class; pupils and part grade as given.
ClassCheckRow MixedPart(const QString& grade, const QString& parallel, const QString& part, const QString& partGrade,
                   int pupils, const std::function<void(ClassCheckRow&)>& change = {})
{
    // All rows share teacher, structure, class type and organisation form, so part classes of one
    // class agree unless a case makes them differ. That matters for the checks that compare part
    // classes, such as AL, AQ and AY.
    ClassCheckRow r{.K81JG = grade, .K81P = parallel, .K81TK = part, .K81SGL = u"R"_s, .K81KART = u"R"_s,
                    .K81JGT = partGrade, .K81LEHK = u"MÜL"_s, .K81S = pupils, .K81OF = u"1"_s};
    // Calling an empty std::function throws, so the default has to be tested. The change comes
    // last and can override any entry set above.
    if (change)
        change(r);
    return r;
}

// Finds a rule by its code, so that the table below can name rules as text.
const CompositionRule& Rule(const char* code)
{
    // Compares the characters; comparing the pointers would depend on where the literals are
    // stored.
    for (const CompositionRule& r : CompositionRules())
        if (qstrcmp(r.code, code) == 0)
            return r;
    // Static because a reference to it is returned and has to stay valid after the call.
    static const CompositionRule none;
    // Marks the test as failed without ending it; the caller goes on with the empty rule.
    ADD_FAILURE() << "no rule " << code;
    return none;
}

// The composition rules as data: each threshold at its edge, a missing
// required grade, and a grade outside the list that ends the walk.
TEST(CompositionRulesTest, EachRuleFailsAtItsThresholdOnly)
{
    // Local to this test and made for the bare rules. The struct of the same name further down
    // holds cases for whole checks at a school.
    struct MixedGradeCase {
        const char* code;
        // The order counts: each pair becomes one row of the class, in this sequence.
        QList<std::pair<QString, int>> parts;  // part grade, pupils
        bool fails;
    };
    // The cases sit on both sides of an edge. AF123 with 2, 8 and 8 has 18 pupils and fails, with
    // 3 in E1 it passes, and with 2, 7 and 6 it has just 15 and passes. For AFE12, 2 of 12 is
    // about 0.17 and fails, while 3 of 13 is about 0.23 and passes.
    const QList<MixedGradeCase> cases = {
        {"AF123", {{u"E1"_s, 2}, {u"E2"_s, 8}, {u"E3"_s, 8}}, true},
        {"AF123", {{u"E1"_s, 3}, {u"E2"_s, 8}, {u"E3"_s, 8}}, false},
        {"AF123", {{u"E1"_s, 2}, {u"E2"_s, 7}, {u"E3"_s, 6}}, false},  // 15 pupils: not more than 15
        {"AF123", {{u"E1"_s, 2}, {u"E2"_s, 8}, {u"E3"_s, 8}, {u"03"_s, 1}}, false},  // "03" ends the walk
        {"AF123", {{u"E1"_s, 2}, {u"E2"_s, 16}}, false},                            // "E3" missing
        {"AFE03", {{u"E1"_s, 6}, {u"E2"_s, 7}, {u"03"_s, 3}}, true},
        {"AFE03", {{u"E1"_s, 6}, {u"E2"_s, 7}, {u"03"_s, 4}}, false},
        {"AFE12", {{u"E1"_s, 10}, {u"E2"_s, 2}}, true},   // 2 of 12 below 0.2
        {"AFE12", {{u"E1"_s, 10}, {u"E2"_s, 3}}, false},  // 3 of 13
        {"AFE12", {{u"E1"_s, 8}, {u"E2"_s, 2}}, false},   // 10 pupils: not more than 10
        {"AFE13", {{u"E1"_s, 1}, {u"E3"_s, 1}}, true},
        {"AFE13", {{u"E1"_s, 1}, {u"E2"_s, 1}, {u"E3"_s, 1}}, false},
        {"AFE23", {{u"E2"_s, 6}, {u"E3"_s, 6}}, true},
        {"AFE23", {{u"E2"_s, 5}, {u"E3"_s, 5}}, false},
        {"AFE33", {{u"03"_s, 1}, {u"E3"_s, 1}}, true},
        {"AFE33", {{u"03"_s, 1}}, false},
        {"AFE34", {{u"E3"_s, 1}, {u"04"_s, 1}}, true},  // "03" may be missing
        {"AFE34", {{u"E3"_s, 1}, {u"03"_s, 1}}, false},
        {"AF34", {{u"03"_s, 3}, {u"04"_s, 13}}, true},
        {"AF34", {{u"03"_s, 4}, {u"04"_s, 13}}, false},
        {"AF3E2", {{u"E2"_s, 2}, {u"03"_s, 14}}, true},
        {"AF3E2", {{u"E2"_s, 3}, {u"03"_s, 14}}, false},
        {"AF43", {{u"03"_s, 13}, {u"04"_s, 3}}, true},
        {"AF43", {{u"03"_s, 13}, {u"04"_s, 4}}, false},
    };
    for (const MixedGradeCase& c : cases) {
        // The trace holds the code alone, so the cases of one rule share it; the values in the
        // failure message tell whether a fail or a pass was expected.
        SCOPED_TRACE(c.code);
        QVector<ClassCheckRow> group;
        // Counts the part classes from 1, and the format pads to two digits: the first row gets
        // "01", the second "02". Grade JU and letter A are the same for all, which makes the rows
        // one class.
        int n = 0;
        for (const auto& [grade, pupils] : c.parts)
            group.append(MixedPart(u"JU"_s, u"A"_s, QStringLiteral("%1").arg(++n, 2, 10, QLatin1Char('0')), grade, pupils));
        // Walks the rule directly over the rows. School form, guard and run have no part in this,
        // so the case tests the rule's data and the walk.
        EXPECT_EQ(WalkComposition(Rule(c.code), group).fails, c.fails);
    }
}

// One check with the rows of one or more classes at a school of a given form and kind.
struct MixedGradeCase {
    const char* name;
    ClassSchool school;
    // Often holds two classes, one that should be reported and a near twin that should not, so a
    // check that reports too much fails the case too.
    QVector<ClassCheckRow> rows;
    surveys_testing::ClassCheckFn check;
    const char* code;
    // Each ID joins grade, letter and part class: JU, A and 01 give "JUA01". An empty part is
    // skipped, as in "EFA" for a main row and "Q101" for a class without a letter. The list is
    // compared with its order and repetitions; AP expects "07A01" twice.
    QStringList failing;
};

// The body is empty because the harness brings what the tests use, such as failingIds and the
// installed school t.
class MixedGradeChecksTest : public ::testing::Test, protected surveys_testing::ClassCheckHarness {};

TEST_F(MixedGradeChecksTest, EachCheckFailsAndPassesByItsRules)
{
    // The blank in the one-letter forms belongs to the value. The Waldorf school also gets a kind,
    // the others leave it empty.
    const ClassSchool g{u"G "_s}, s{u"S "_s}, gy{u"GY"_s}, h{u"H "_s}, fw{u"FW"_s, u"A"_s}, wb{u"WB"_s};
    // Sets the reform mark on a part class. AFJUS looks for rows without it, AQR for part classes
    // of one class that differ in it.
    const auto withRpg = [](auto& r) { r.K81RPG = u"M"_s; };
    // The numbers lie close to the edges. In AFJU class A has 11 and 9 of 20, shares of 0.55 and
    // 0.45, both above 0.4; class B has 13 and 7, and 0.35 is below it. In AF2E 5 against 6 fails
    // and 6 against 6 passes, so equal numbers are allowed.
    const QList<MixedGradeCase> cases = {
        {"AF123 through the run", g,
         {MixedPart(u"JU"_s, u"A"_s, u"01"_s, u"E1"_s, 2), MixedPart(u"JU"_s, u"A"_s, u"02"_s, u"E2"_s, 8),
          MixedPart(u"JU"_s, u"A"_s, u"03"_s, u"E3"_s, 8)},
         AF123, "AF123", {u"JUA01"_s}},
        {"AF123 not at a grammar school", gy,
         {MixedPart(u"JU"_s, u"A"_s, u"01"_s, u"E1"_s, 2), MixedPart(u"JU"_s, u"A"_s, u"02"_s, u"E2"_s, 8),
          MixedPart(u"JU"_s, u"A"_s, u"03"_s, u"E3"_s, 8)},
         AF123, "AF123", {}},
        {"AFJU both entry phases above 0.4", g,
         {MixedPart(u"1E"_s, u"A"_s, u"01"_s, u"E1"_s, 11), MixedPart(u"1E"_s, u"A"_s, u"02"_s, u"E2"_s, 9),
          MixedPart(u"1E"_s, u"B"_s, u"01"_s, u"E1"_s, 13), MixedPart(u"1E"_s, u"B"_s, u"02"_s, u"E2"_s, 7)},
         AFJU, "AFJU", {u"1EA01"_s}},
        {"AFJUS a JU row without reform mark", h,
         {MixedPart(u"JU"_s, u"A"_s, u"01"_s, u"05"_s, 10, withRpg), MixedPart(u"JU"_s, u"A"_s, u"02"_s, u"06"_s, 10),
          MixedPart(u"JU"_s, u"B"_s, u"01"_s, u"05"_s, 10, withRpg),
          MixedPart(u"JU"_s, u"B"_s, u"02"_s, u"06"_s, 10, [](auto& r) { r.K81KART = u"SG"_s; })},
         AFJUS, "AFJUS", {u"JUA01"_s}},
        {"AF1E fewer in E1 than in the others", g,
         {MixedPart(u"1E"_s, u"A"_s, u"01"_s, u"E1"_s, 9), MixedPart(u"1E"_s, u"A"_s, u"02"_s, u"E2"_s, 11),
          MixedPart(u"1E"_s, u"B"_s, u"01"_s, u"E1"_s, 13), MixedPart(u"1E"_s, u"B"_s, u"02"_s, u"E2"_s, 7)},
         AF1E, "AF1E", {u"1EA01"_s}},
        {"AF2E fewer in E2 than in the others", g,
         {MixedPart(u"2E"_s, u"A"_s, u"01"_s, u"E2"_s, 5), MixedPart(u"2E"_s, u"A"_s, u"02"_s, u"E3"_s, 6),
          MixedPart(u"2E"_s, u"B"_s, u"01"_s, u"E2"_s, 6), MixedPart(u"2E"_s, u"B"_s, u"02"_s, u"E3"_s, 6)},
         AF2E, "AF2E", {u"2EA01"_s}},
        {"AF3E fewer in E3 than in the others", s,
         {MixedPart(u"3E"_s, u"A"_s, u"01"_s, u"E3"_s, 5), MixedPart(u"3E"_s, u"A"_s, u"02"_s, u"E2"_s, 6),
          MixedPart(u"3E"_s, u"B"_s, u"01"_s, u"E3"_s, 6), MixedPart(u"3E"_s, u"B"_s, u"02"_s, u"E2"_s, 6)},
         AF3E, "AF3E", {u"3EA01"_s}},
        {"AF85 grade 85 with fewer 85 than 86, grade 86 with the same numbers", s,
         {MixedPart(u"85"_s, u"A"_s, u"01"_s, u"85"_s, 6), MixedPart(u"85"_s, u"A"_s, u"02"_s, u"86"_s, 7),
          MixedPart(u"86"_s, u"A"_s, u"01"_s, u"85"_s, 6), MixedPart(u"86"_s, u"A"_s, u"02"_s, u"86"_s, 7)},
         AF85, "AF85", {u"85A01"_s}},
        {"AL two equal part classes", g,
         {MixedPart(u"07"_s, u"A"_s, u"01"_s, u"07"_s, 10), MixedPart(u"07"_s, u"A"_s, u"02"_s, u"07"_s, 10),
          MixedPart(u"07"_s, u"B"_s, u"01"_s, u"07"_s, 10),
          MixedPart(u"07"_s, u"B"_s, u"02"_s, u"07"_s, 10, [](auto& r) { r.K81SBH = -1; })},
         AL, "AL", {u"07A01"_s, u"07A02"_s}},
        {"AL not at adult-education colleges (run)", wb,
         {MixedPart(u"07"_s, u"A"_s, u"01"_s, u"07"_s, 10), MixedPart(u"07"_s, u"A"_s, u"02"_s, u"07"_s, 10)}, AL, "AL", {}},
        {"AKS2A two first rows of one upper-school grade", gy,
         {MixedPart(u"EF"_s, u"A"_s, {}, {}, 50), MixedPart(u"EF"_s, u"B"_s, u"01"_s, u"EF"_s, 50),
          MixedPart(u"Q1"_s, {}, u"01"_s, u"Q1"_s, 50), MixedPart(u"Q1"_s, {}, u"02"_s, u"Q1"_s, 50)},
         AKS2A, "AKS2A", {u"EFA"_s, u"EFB01"_s}},
        {"AKS2B two part classes that agree", gy,
         {MixedPart(u"Q1"_s, {}, u"01"_s, u"Q1"_s, 50), MixedPart(u"Q1"_s, {}, u"02"_s, u"Q1"_s, 50),
          MixedPart(u"Q2"_s, {}, u"01"_s, u"Q2"_s, 50), MixedPart(u"Q2"_s, {}, u"02"_s, u"Q2"_s, 50, [](auto& r) {
              // One differing entry is enough for the Q2 part classes to disagree, so they are not
              // reported, while both rows of Q1 are.
              r.K81ADKZ = u"B"_s;
          })},
         AKS2B, "AKS2B", {u"Q101"_s, u"Q102"_s}},
        {"AM no part class of the class's grade", g,
         {MixedPart(u"07"_s, u"A"_s, u"01"_s, u"06"_s, 10), MixedPart(u"07"_s, u"A"_s, u"02"_s, u"06"_s, 10),
          MixedPart(u"07"_s, u"B"_s, u"01"_s, u"07"_s, 10)},
         AM, "AM", {u"07A01"_s, u"07A02"_s}},
        {"AN1EB part class of 1E in phase E3", g,
         {MixedPart(u"1E"_s, u"A"_s, u"01"_s, u"E3"_s, 10), MixedPart(u"1E"_s, u"A"_s, u"02"_s, u"E1"_s, 10)}, AN1EB, "AN1EB",
         {u"1EA01"_s}},
        {"AN2EB part class of 2E in phase 03", g,
         {MixedPart(u"2E"_s, u"A"_s, u"01"_s, u"03"_s, 10), MixedPart(u"2E"_s, u"A"_s, u"02"_s, u"E3"_s, 10)}, AN2EB, "AN2EB",
         {u"2EA01"_s}},
        {"AN31E a 1E class without E1", g,
         {MixedPart(u"1E"_s, u"A"_s, u"01"_s, u"E2"_s, 10), MixedPart(u"1E"_s, u"B"_s, u"01"_s, u"E1"_s, 10)}, AN31E, "AN31E",
         {u"1EA01"_s}},
        {"AN32E a 2E class without E2", fw,
         {MixedPart(u"2E"_s, u"A"_s, u"01"_s, u"E1"_s, 10), MixedPart(u"2E"_s, u"B"_s, u"01"_s, u"E2"_s, 10)}, AN32E, "AN32E",
         {u"2EA01"_s}},
        {"AN33E a 3E class without E3", s,
         {MixedPart(u"3E"_s, u"A"_s, u"01"_s, u"E2"_s, 10), MixedPart(u"3E"_s, u"B"_s, u"01"_s, u"E3"_s, 10)}, AN33E, "AN33E",
         {u"3EA01"_s}},
        {"AP a duplicated key, every row of it", g,
         {MixedPart(u"07"_s, u"A"_s, u"01"_s, u"07"_s, 10), MixedPart(u"07"_s, u"A"_s, u"01"_s, u"07"_s, 11),
          MixedPart(u"07"_s, u"A"_s, u"02"_s, u"07"_s, 10)},
         AP, "AP", {u"07A01"_s, u"07A01"_s}},
        {"AQ two class teachers in one class", g,
         {MixedPart(u"07"_s, u"A"_s, u"01"_s, u"07"_s, 10),
          MixedPart(u"07"_s, u"A"_s, u"02"_s, u"07"_s, 10, [](auto& r) { r.K81LEHK = u"SCH"_s; }),
          MixedPart(u"07"_s, u"B"_s, u"01"_s, u"07"_s, 10)},
         AQ, "AQ", {u"07A01"_s, u"07A02"_s}},
        {"AQ not at a Waldorf school", fw,
         {MixedPart(u"07"_s, u"A"_s, u"01"_s, u"07"_s, 10),
          MixedPart(u"07"_s, u"A"_s, u"02"_s, u"07"_s, 10, [](auto& r) { r.K81LEHK = u"SCH"_s; })},
         AQ, "AQ", {}},
        {"AQR two reform marks in one class", g,
         {MixedPart(u"07"_s, u"A"_s, u"01"_s, u"07"_s, 10, withRpg), MixedPart(u"07"_s, u"A"_s, u"02"_s, u"07"_s, 10),
          MixedPart(u"07"_s, u"B"_s, u"01"_s, u"07"_s, 10, withRpg)},
         AQR, "AQR", {u"07A01"_s, u"07A02"_s}},
        {"AY equal part classes of an adult-education class, on the earlier one", wb,
         {MixedPart(u"01"_s, u"A"_s, u"01"_s, {}, 10), MixedPart(u"01"_s, u"A"_s, u"02"_s, {}, 10),
          MixedPart(u"01"_s, u"B"_s, u"01"_s, {}, 10), MixedPart(u"01"_s, u"B"_s, u"02"_s, {}, 10, [](auto& r) {
              // Class B differs in the organisation form and passes. For class A the finding lands
              // on part class 01 alone, unlike AL, which reports both equal rows.
              r.K81OF = u"2"_s;
          })},
         AY, "AY", {u"01A01"_s}},
        {"AY only at adult-education colleges (run)", g,
         {MixedPart(u"01"_s, u"A"_s, u"01"_s, {}, 10), MixedPart(u"01"_s, u"A"_s, u"02"_s, {}, 10)}, AY, "AY", {}},
    };
    // Each case brings its own rows and its own school, so the cases do not build on one another.
    for (const MixedGradeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The guard of the check's row in the run's table.
        surveys_testing::ClassCheckFn guard = nullptr;
        // Fetches the guard from the table the run uses, so that a case can also show where a
        // check does not apply, as with AL at "WB" and AY at "G ". A code that is not found leaves
        // the guard null.
        for (const ClassCheck& row : MixedGradeChecks())
            if (qstrcmp(row.code, c.code) == 0)
                guard = row.guard;
        // The std::nullopt fills the optional argument in front of the guard, which has to be
        // passed by position.
        EXPECT_EQ(failingIds(c.school, c.rows, c.check, c.code, std::nullopt, guard), c.failing);
    }
}

// AFE23 asks for every class that reaches it whether the school has a
// class of grade "1E"; without one the JU class passes.
TEST_F(MixedGradeChecksTest, AFE23DependsOnAnEntryClassOfTheSchool)
{
    // Six pupils each in E2 and E3 are the numbers with which AFE23 fails in the rule table above,
    // so the outcome here depends on the school's other classes.
    const QVector<ClassCheckRow> rows = {MixedPart(u"JU"_s, u"A"_s, u"01"_s, u"E2"_s, 6),
                                         MixedPart(u"JU"_s, u"A"_s, u"02"_s, u"E3"_s, 6)};
    // Empties the class table, so that no class of grade 1E from the installed data can be found.
    t.survey(u"DELETE FROM Satz81"_s);
    EXPECT_EQ(failingIds({u"G "_s}, rows, AFE23, "AFE23"), QStringList());
    // The number has to be that of the installed school, and grade 1E is what the check asks for;
    // the other columns are not needed.
    t.survey(u"INSERT INTO Satz81 (zSNR, K81JG, K81P) VALUES ('100001', '1E', 'A')"_s);
    // The rows are the same as in the first call; the added class alone turns the pass into a
    // finding, recorded on the first part class.
    EXPECT_EQ(failingIds({u"G "_s}, rows, AFE23, "AFE23"), QStringList{u"JUA01"_s});
}

}  // namespace

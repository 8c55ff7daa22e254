// Combinations of entries of a class row and the part-class structure of a
// class: one failing and one passing layout per check.
#include "surveys/kld/checks/ClassCheckHarness.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace surveys::kld::checks;
using plausi::data::ClassCheckRow;
using surveys_testing::ClassSchool;

namespace {

// A complete row of a general school's class; the changes make it a case.
ClassCheckRow PartRow(const QString& grade, const QString& parallel, const QString& part = {},
                  const std::function<void(ClassCheckRow&)>& change = {})
{
    // The part grade follows the part. PartRow("05", "A", "01") gets part grade 05, while a main
    // row without a part gets none, which is the layout AB22 accepts. Fields not named here keep
    // the defaults of ClassCheckRow, and the named ones must stay in the order of its declaration.
    ClassCheckRow r{.K81JG = grade, .K81P = parallel, .K81TK = part, .K81SGL = u"R"_s, .K81KART = u"R"_s,
                    .K81JGT = part.isEmpty() ? QString() : grade, .K81S = 20, .K81OF = u"1"_s};
    // Runs after the defaults are in place, so a change can replace or clear any of them, as the
    // AB131 and AB381 cases do with the organisation form. An empty function must not be called.
    if (change)
        change(r);
    return r;
}

// One layout for one check. The rows are judged together as the classes of one school, so a case
// can hold failing and passing rows side by side.
struct PartStructureCase {
    const char* name;
    ClassSchool school;
    QVector<ClassCheckRow> rows;
    surveys_testing::ClassCheckFn check;
    // Has to name the same check as the function above it, because both are passed to failingIds
    // separately.
    const char* code;
    QStringList failing;  // Ids of the classes that fail
};

// Test bodies belong to classes derived from this fixture, so protected inheritance is enough to
// give them failingIds and the test environment t.
class PartClassStructureChecksTest : public ::testing::Test, protected surveys_testing::ClassCheckHarness {};

// Checks on a class group differ in where they report. AB45, AC1, AC2, AC3 and AE2 expect the id
// of each row in the failing class, whereas AE4 to AE8 expect part class 01 alone. A new group
// case has to follow the pattern of its check.
TEST_F(PartClassStructureChecksTest, EachCheckFailsAndPassesByItsRules)
{
    // Shared by the cases that need nothing beyond the school form. Cases that depend on more,
    // such as the open all-day school of AB131 or the Waldorf school with "S" in AB45, write their
    // school out in place.
    const ClassSchool gy{u"GY"_s}, ge{u"GE"_s}, g{u"G "_s}, s{u"S "_s}, h{u"H "_s}, r{u"R "_s}, fw{u"FW"_s, u"A"_s},
        wb{u"WB"_s};
    // An id joins grade, parallel and part as they stand: " A" in grade 05 gives "05 A", and an
    // empty parallel in Q2 with part 01 gives "Q201". A row whose id is not listed must pass, so
    // nearly identical rows show which entry decides.
    const QList<PartStructureCase> cases = {
        {"AB10 blank before a letter", gy, {PartRow(u"05"_s, u" A"_s), PartRow(u"06"_s, u"A "_s), PartRow(u"07"_s, u"ABC"_s)},
         AB10, "AB10", {u"05 A"_s}},
        {"AB11 upper-school part class with a letter", gy,
         {PartRow(u"Q1"_s, u"A"_s, u"01"_s), PartRow(u"Q1"_s, {}, u"01"_s), PartRow(u"Q2"_s, {}, u"01"_s, [](auto& c) {
              // This row has no letter and is still reported: its grade is Q2 but its part grade
              // Q1. The Q1 row before it, also without a letter but with equal grades, passes.
              c.K81JGT = u"Q1"_s;
          })},
         AB11, "AB11", {u"Q1A01"_s, u"Q201"_s}},
        {"AB12 support in grade 00", g,
         {PartRow(u"00"_s, u"A"_s, {}, [](auto& c) { c.K81SBH = -1; }), PartRow(u"05"_s, u"A"_s, {}, [](auto& c) {
              // The same entry as in the failing row, so only the grade, 05 instead of 00, makes
              // the difference.
              c.K81SBH = -1;
          })},
         AB12, "AB12", {u"00A"_s}},
        {"AB131 organisation form in grade 90 of a closed school", s,
         {PartRow(u"90"_s, u"A"_s), PartRow(u"90"_s, u"B"_s, {}, [](auto& c) { c.K81OF.clear(); })}, AB131, "AB131",
         {u"90A"_s}},
        {"AB131 open all-day school", {u"S "_s, {}, {}, true}, {PartRow(u"90"_s, u"A"_s)}, AB131, "AB131", {}},
        {"AB132 focus LB in 3E", fw,
         {PartRow(u"3E"_s, u"A"_s, {}, [](auto& c) { c.K81FSP = u"LB"_s; }),
          PartRow(u"3E"_s, u"B"_s, {}, [](auto& c) { c.K81FSP = u"GB"_s; })},
         AB132, "AB132", {u"3EA"_s}},
        {"AB133 3E without a learning focus", s,
         {PartRow(u"3E"_s, u"A"_s, {}, [](auto& c) { c.K81FSP = u"ES"_s; }),
          PartRow(u"3E"_s, u"B"_s, {}, [](auto& c) { c.K81FSP2 = u"GB"_s; })},
         AB133, "AB133", {u"3EA"_s}},
        {"AB14 grade 90 without its focus", s,
         {PartRow(u"90"_s, u"A"_s, {}, [](auto& c) { c.K81FSP = u"LE"_s; }),
          PartRow(u"90"_s, u"B"_s, {}, [](auto& c) { c.K81FSP = u"GH"_s; })},
         AB14, "AB14", {u"90A"_s}},
        {"AB15 JU class without part class", g, {PartRow(u"JU"_s, u"A"_s), PartRow(u"JU"_s, u"B"_s, u"01"_s)}, AB15, "AB15",
         {u"JUA"_s}},
        {"AB15 not at adult-education colleges", wb, {PartRow(u"JU"_s, u"A"_s)}, AB15, "AB15", {}},
        {"AB17 part grade differs", g,
         {PartRow(u"05"_s, u"A"_s, u"01"_s, [](auto& c) { c.K81JGT = u"06"_s; }), PartRow(u"05"_s, u"B"_s, u"01"_s),
          PartRow(u"1E"_s, u"A"_s, u"01"_s, [](auto& c) { c.K81JGT = u"E1"_s; })},
         AB17, "AB17", {u"05A01"_s}},
        {"AB22 part class without grade, main row with a grade", g,
         {PartRow(u"05"_s, u"A"_s, u"01"_s, [](auto& c) { c.K81JGT.clear(); }),
          PartRow(u"05"_s, u"B"_s, {}, [](auto& c) { c.K81JGT = u"05"_s; }),
          PartRow(u"1E"_s, u"A"_s, {}, [](auto& c) { c.K81JGT = u"E1"_s; })},
         AB22, "AB22", {u"05A01"_s, u"05B"_s}},
        {"AB34 focus GB in a grammar-school structure", gy,
         {PartRow(u"05"_s, u"A"_s, {}, [](auto& c) {
              // GB alone is no reason to fail. The second row has the same focus but keeps the
              // structure "R" from PartRow, and it passes.
              c.K81FSP = u"GB"_s;
              c.K81SGL = u"G01"_s;
          }),
          PartRow(u"05"_s, u"B"_s, {}, [](auto& c) { c.K81FSP = u"GB"_s; })},
         AB34, "AB34", {u"05A"_s}},
        {"AB36 support class with a GB focus", g,
         {PartRow(u"05"_s, u"A"_s, {}, [](auto& c) {
              // The focus stands in the second focus field here, which shows that AB36 looks there
              // too and not just at K81FSP.
              c.K81KART = u"SG"_s;
              c.K81FSP2 = u"GB"_s;
          }),
          PartRow(u"05"_s, u"B"_s, {}, [](auto& c) {
              // Keeps the class kind SG, so the row passes because of its focus and not because it
              // is another kind of class.
              c.K81KART = u"SG"_s;
              c.K81FSP = u"LE"_s;
          })},
         AB36, "AB36", {u"05A"_s}},
        {"AB381 AM class with an organisation form", s,
         {PartRow(u"05"_s, u"A"_s, {}, [](auto& c) { c.K81KART = u"AM"_s; }),
          PartRow(u"05"_s, u"B"_s, {}, [](auto& c) {
              // PartRow fills in organisation form 1, so the passing AM row has to clear it
              // explicitly; the failing row above simply keeps the default.
              c.K81KART = u"AM"_s;
              c.K81OF.clear();
          })},
         AB381, "AB381", {u"05A"_s}},
        {"AB41 focus on a main row", g,
         {PartRow(u"05"_s, u"A"_s, {}, [](auto& c) { c.K81FSP = u"LE"_s; }),
          PartRow(u"05"_s, u"B"_s, u"01"_s, [](auto& c) { c.K81FSP = u"LE"_s; })},
         AB41, "AB41", {u"05A"_s}},
        {"AB43 support with focus SH", s,
         {PartRow(u"05"_s, u"A"_s, {}, [](auto& c) {
              // Both rows have support entered and a focus set. SH fails and ES passes, so AB43 is
              // decided by the focus value, not by the presence of one.
              c.K81SBH = -1;
              c.K81FSP = u"SH"_s;
          }),
          PartRow(u"05"_s, u"B"_s, {}, [](auto& c) {
              c.K81SBH = -1;
              c.K81FSP = u"ES"_s;
          })},
         AB43, "AB43", {u"05A"_s}},
        {"AB45 a class whose rows all have a focus", g,
         {PartRow(u"05"_s, u"A"_s, u"01"_s, [](auto& c) { c.K81FSP = u"LE"_s; }),
          PartRow(u"05"_s, u"A"_s, u"02"_s, [](auto& c) { c.K81FSP = u"ES"_s; }),
          PartRow(u"05"_s, u"B"_s, u"01"_s, [](auto& c) { c.K81FSP = u"LE"_s; }), PartRow(u"05"_s, u"B"_s, u"02"_s)},
         AB45, "AB45", {u"05A01"_s, u"05A02"_s}},
        {"AB45 not at a Waldorf school with a special-needs branch", {u"FW"_s, u"S"_s},
         {PartRow(u"05"_s, u"A"_s, u"01"_s, [](auto& c) { c.K81FSP = u"LE"_s; })}, AB45, "AB45", {}},
        {"AB52 support without focus", g,
         {PartRow(u"05"_s, u"A"_s, {}, [](auto& c) { c.K81SBH = -1; }), PartRow(u"05"_s, u"B"_s, {}, [](auto& c) {
              // Support is entered as in the failing row; the added focus is what lets this one
              // pass.
              c.K81SBH = -1;
              c.K81FSP = u"LE"_s;
          })},
         AB52, "AB52", {u"05A"_s}},
        {"AB54 support on a main row", ge,
         {PartRow(u"05"_s, u"A"_s, {}, [](auto& c) {
              // The part-class row below carries the same two entries and passes, so AB54 depends
              // on the row being a main row.
              c.K81SBH = -1;
              c.K81FSP = u"LE"_s;
          }),
          PartRow(u"05"_s, u"B"_s, u"01"_s, [](auto& c) {
              c.K81SBH = -1;
              c.K81FSP = u"LE"_s;
          })},
         AB54, "AB54", {u"05A"_s}},
        {"AB54 upper school of a school form without one", g,
         {PartRow(u"EF"_s, {}, {}, [](auto& c) { c.K81SBH = -1; })}, AB54, "AB54", {}},
        {"AC1 a part class beside the main row", g, {PartRow(u"05"_s, u"A"_s), PartRow(u"05"_s, u"A"_s, u"01"_s)}, AC1,
         "AC1", {u"05A"_s, u"05A01"_s}},
        {"AC2 no part class 01", g, {PartRow(u"05"_s, u"A"_s, u"02"_s), PartRow(u"05"_s, u"A"_s, u"03"_s)}, AC2, "AC2",
         {u"05A02"_s, u"05A03"_s}},
        {"AC3 part class 02 missing", g, {PartRow(u"05"_s, u"A"_s, u"01"_s), PartRow(u"05"_s, u"A"_s, u"03"_s)}, AC3, "AC3",
         {u"05A01"_s, u"05A03"_s}},
        {"AC3 a complete numbering", g, {PartRow(u"05"_s, u"A"_s, u"01"_s), PartRow(u"05"_s, u"A"_s, u"02"_s)}, AC3, "AC3",
         {}},
        {"AC4 a single part class", g, {PartRow(u"05"_s, u"A"_s, u"01"_s), PartRow(u"05"_s, u"B"_s)}, AC4, "AC4",
         {u"05A01"_s}},
        {"AE2 two structures in one class", g,
         {PartRow(u"05"_s, u"A"_s, u"01"_s), PartRow(u"05"_s, u"A"_s, u"02"_s, [](auto& c) { c.K81SGL = u"H"_s; }),
          PartRow(u"05"_s, u"B"_s, u"01"_s), PartRow(u"05"_s, u"B"_s, u"02"_s)},
         AE2, "AE2", {u"05A01"_s, u"05A02"_s}},
        {"AE4 first-year pair at an H school", h,
         {PartRow(u"05"_s, u"A"_s, u"01"_s, [](auto& c) { c.K81KART = u"1A"_s; }),
          PartRow(u"05"_s, u"A"_s, u"02"_s, [](auto& c) { c.K81KART = u"1B"_s; })},
         AE4, "AE4", {}},
        {"AE4 first-year pair at a G school", g,
         {PartRow(u"05"_s, u"A"_s, u"01"_s, [](auto& c) { c.K81KART = u"1A"_s; }),
          PartRow(u"05"_s, u"A"_s, u"02"_s, [](auto& c) { c.K81KART = u"1B"_s; })},
         AE4, "AE4", {u"05A01"_s}},
        {"AE4 R school leaves support classes out", r,
         {PartRow(u"05"_s, u"A"_s, u"01"_s), PartRow(u"05"_s, u"A"_s, u"02"_s, [](auto& c) { c.K81KART = u"SG"_s; })}, AE4,
         "AE4", {}},
        {"AE4 any difference at a special-needs school", s,
         {PartRow(u"05"_s, u"A"_s, u"01"_s), PartRow(u"05"_s, u"A"_s, u"02"_s, [](auto& c) { c.K81KART = u"SG"_s; })}, AE4,
         "AE4", {u"05A01"_s}},
        {"AE5 organisation forms 2 and 4", g,
         {PartRow(u"05"_s, u"A"_s, u"01"_s, [](auto& c) { c.K81OF = u"2"_s; }),
          PartRow(u"05"_s, u"A"_s, u"02"_s, [](auto& c) { c.K81OF = u"4"_s; }),
          PartRow(u"05"_s, u"B"_s, u"01"_s, [](auto& c) { c.K81OF = u"1"_s; }),
          PartRow(u"05"_s, u"B"_s, u"02"_s, [](auto& c) { c.K81OF = u"4"_s; })},
         AE5, "AE5", {u"05A01"_s}},
        {"AE6 support class beside another class type", g,
         {PartRow(u"05"_s, u"A"_s, u"01"_s), PartRow(u"05"_s, u"A"_s, u"02"_s, [](auto& c) { c.K81KART = u"SG"_s; })}, AE6,
         "AE6", {u"05A01"_s}},
        {"AE7 JU class of one grade", g,
         {PartRow(u"JU"_s, u"A"_s, u"01"_s, [](auto& c) { c.K81JGT = u"05"_s; }),
          PartRow(u"JU"_s, u"A"_s, u"02"_s, [](auto& c) { c.K81JGT = u"05"_s; }),
          PartRow(u"JU"_s, u"B"_s, u"01"_s, [](auto& c) { c.K81JGT = u"05"_s; }),
          PartRow(u"JU"_s, u"B"_s, u"02"_s, [](auto& c) { c.K81JGT = u"06"_s; })},
         AE7, "AE7", {u"JUA01"_s}},
        {"AE8 JU class of pre-vocational grades only", s,
         {PartRow(u"JU"_s, u"A"_s, u"01"_s, [](auto& c) { c.K81JGT = u"85"_s; }),
          PartRow(u"JU"_s, u"A"_s, u"02"_s, [](auto& c) { c.K81JGT = u"86"_s; }),
          PartRow(u"JU"_s, u"B"_s, u"01"_s, [](auto& c) { c.K81JGT = u"85"_s; }),
          PartRow(u"JU"_s, u"B"_s, u"02"_s, [](auto& c) { c.K81JGT = u"09"_s; })},
         AE8, "AE8", {u"JUA01"_s}},
    };
    // Later pairs also fix limits. AE5 fails forms 2 and 4 but passes 1 and 4, AE7 fails two parts
    // of grade 05 but passes 05 with 06, and AE8 passes as soon as 09 stands beside 85. AE4
    // depends on the school: the pair 1A and 1B passes at H and fails at G, while a part of kind
    // SG is left out at R but counts at S.
    for (const PartStructureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The order counts as well: the ids must come back in the order in which the case lists
        // them.
        EXPECT_EQ(failingIds(c.school, c.rows, c.check, c.code), c.failing);
    }
}

// AE2 at an "R " school asks once per run whether the school keeps its "H"
// classes; a school that does, or has a further "H" structure, passes.
TEST_F(PartClassStructureChecksTest, AE2AtARealschuleDependsOnItsHStructures)
{
    // The same mixture of "R" and "H" that fails in the AE2 case at a G school. It stays unchanged
    // through the test, so each new result stems from the stored school data.
    const QVector<ClassCheckRow> rows = {PartRow(u"05"_s, u"A"_s, u"01"_s),
                                         PartRow(u"05"_s, u"A"_s, u"02"_s, [](auto& c) { c.K81SGL = u"H"_s; })};
    // Both sources of an "H" structure are emptied first. A row left in either of them would let
    // the first expectation pass the class.
    t.survey(u"DELETE FROM Satz01 WHERE zSNR = '100001'"_s);
    t.directory(u"DELETE FROM WeitereSF WHERE SNR = '100001'"_s);
    // The outer parentheses are needed because the preprocessor would otherwise take the comma
    // inside the braces as a separator of macro arguments.
    EXPECT_EQ(failingIds({u"R "_s}, rows, AE2, "AE2"), (QStringList{u"05A01"_s, u"05A02"_s}));
    t.survey(u"INSERT INTO Satz01 (zSNR, B01RPLUSH) VALUES ('100001', '1')"_s);
    // The stored data changed between two calls on the same fixture, so an answer remembered from
    // the previous failingIds call would make this fail.
    EXPECT_EQ(failingIds({u"R "_s}, rows, AE2, "AE2"), QStringList());
    // Takes the first source away again, so that the next pass can only come from the directory
    // entry.
    t.survey(u"DELETE FROM Satz01 WHERE zSNR = '100001'"_s);
    // The track is stored with trailing blanks, "H  ", and has to be recognised as "H" all the
    // same.
    t.directory(u"INSERT INTO WeitereSF (SNR, SGL) VALUES ('100001', 'H  ')"_s);
    EXPECT_EQ(failingIds({u"R "_s}, rows, AE2, "AE2"), QStringList());
    // None of the three runs may raise a message to the user, including those where the school has
    // no Satz01 row.
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

}  // namespace

// The counts of a class's origin rows, the pairs of origin school form and
// kind the combination tables admit, and the class against its origin rows.
#include "surveys/kld/checks/ClassCaseBuilders.h"
#include "surveys/kld/checks/ClassCheckHarness.h"

#include "plausi/PlausiState.h"
#include "plausi/rules/RuleTableCatalogue.h"
#include "surveys/kld/checks/ClassCheckHelpers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace surveys::kld::checks;
using plausi::data::ClassCheckRow;
using plausi::data::OriginCheckRow;
using surveys_testing::Class;
using surveys_testing::ClassSchool;
using surveys_testing::Counts;
using surveys_testing::D;
using surveys_testing::Origin;
using surveys_testing::RowOf;
using surveys_testing::School;

namespace {

// Runs origin checks over small made-up classes and compares the recorded findings, as text, with
// literal lists. A CountCase holds the school with its origin rows, the class rows, one check
// function and the findings expected; run() finds the function's entry in OriginCountChecks() and
// hands it to the harness. Tests of the combination checks must first put their rule rows in place
// through table() or combinations(), because the checks read those tables during the run. Where an
// earlier failure decides whether a check runs at all, the tests pass an ordered list of checks to
// findingsOf() instead.
struct CountCase {
    const char* name;
    ClassSchool school;
    QVector<ClassCheckRow> rows;
    bool (*check)(ClassRun&, const ClassCheckRow&);
    QStringList expected;
};

class OriginCountChecksTest : public ::testing::Test, protected surveys_testing::ClassCheckHarness {
protected:
    // The rows of a rule table in memory, as if selected for the school:
    // each row's values in the order of the columns; a value that is a
    // number is selected as one.
    void table(const char16_t* loader, const QStringList& columns, const QList<QStringList>& rows)
    {
        // The definition is copied and only its select is exchanged below, so the rows go through
        // the same load as the real table while the catalogue's own entry stays as it is.
        const plausi::RuleTableLoader* l = plausi::FindRuleTableLoader(loader);
        // A failed ASSERT leaves this helper only, not the test that called it: the test goes on
        // without the table, so look at the first failure reported.
        ASSERT_TRUE(l);
        plausi::RuleTableDef def = l->def;
        QStringList selects;
        for (const QStringList& row : rows) {
            QStringList values;
            // Each row must have at least as many values as there are columns, since the values
            // are fetched by the column's index; surplus values would be ignored.
            for (qsizetype i = 0; i < columns.size(); ++i) {
                bool number = false;
                (void)row.at(i).toInt(&number);
                // A leading zero keeps a value text: "11" is selected as the number 11, but "05"
                // as '05', because as a number it would become 5 and no longer match the grade
                // "05".
                const QString value = number && !row.at(i).startsWith(u'0') ? row.at(i) : u"'"_s + row.at(i) + u"'"_s;
                values.append(value + u" AS \""_s + columns.at(i) + u'"');
            }
            selects.append(u"SELECT "_s + values.join(u", "_s));
        }
        // An empty list still needs a valid statement, so it selects one row under a condition
        // that is false. Otherwise the rows are joined with UNION ALL, which keeps equal rows,
        // where UNION would merge them.
        const QString statement = rows.isEmpty() ? u"SELECT 1 WHERE 0"_s : selects.join(u" UNION ALL "_s);
        // The statement is captured by value, so the function does not depend on this call's
        // locals. It ignores the app it is given: the rows are the same whatever school the case
        // sets up.
        def.select = [statement](core::App&) { return platform::db::BoundStatement{statement, {}}; };
        EXPECT_TRUE(plausi::State(t.app).rules.load(t.app, def).ok());
    }

    // Each row gives its values in this column order: the range of grades, the range of part
    // grades, structure, focus, origin form, origin kind. A row {"05", "06", "05", "06", "R", "",
    // "G", "11"} thus admits origin form G with kind 11 in grades 05 to 06 for structure R.
    void combinations(const QList<QStringList>& rows)
    {
        table(u"FF_Fehler",
              {u"Jg_Kurzbez_Von"_s, u"Jg_Kurzbez_Bis"_s, u"JG_Von"_s, u"JG_Bis"_s, u"SGL"_s, u"FSP"_s, u"HSF"_s,
               u"HART"_s},
              rows);
    }

    // The entry is sought by function and not by code, because a code is not unique:
    // FFAdultEducation records its findings under "FF" just as FF does. The trace puts the case's
    // name into a failure message, and EXPECT lets the remaining cases run.
    void run(const QList<CountCase>& cases)
    {
        for (const CountCase& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(findingsWithInfo(c.school, {RowOf(OriginCountChecks(), c.check)}, c.rows), c.expected);
        }
    }
};

TEST_F(OriginCountChecksTest, CompletenessAndCountsOfEachRow)
{
    // Class("05") has the Id "05A", as the findings show. Origin rows belong to it only through
    // that same key, so a changed grade needs changed origin keys too.
    const QVector<ClassCheckRow> fifth = {Class(u"05"_s)};
    // The order is pupils, girls, foreign pupils, foreign girls. In the first row 5 foreign girls
    // exceed 4 girls, while 1 foreign boy is within 6 boys; in the second, 2 foreign girls and 4
    // foreign boys fit both limits.
    const Counts girlsAboveForeignGirls{10, 4, 6, 5};
    const Counts consistent{10, 4, 6, 2};
    // Each case runs one check alone, so a row may break several rules and still give one finding:
    // {3, 1, 1, 2} breaks FC2 (2 foreign girls, 1 foreign pupil) and also FD2 (2 foreign girls, 1
    // girl). In the FD3 row {5, 1, 5, 0} there are 4 boys but 5 foreign boys. The Info is compared
    // letter by letter, including the different spellings of the label under FB and FD1.
    run({
        {"FB filled without pupils, a kind alone, pupils without either",
         School(u"GY", {Origin(u"05A"_s, u"GS"_s, u"01"_s, {0, 0}), Origin(u"05A"_s, u""_s, u""_s, {0, 0}),
                        Origin(u"05A"_s, u""_s, u"01"_s, {3, 1}), Origin(u"05A"_s, u""_s, u""_s, {2, 1}),
                        Origin(u"05A"_s, u"GS"_s, u"01"_s, {3, 1})}),
         fifth, FB,
         {u"05A|FB|Herkunftschulform GS Herk.-Art 01"_s, u"05A|FB|Herkunftschulform  Herk.-Art 01"_s,
          u"05A|FB|Herkunftschulform  Herk.-Art "_s}},
        {"FC1 more girls than pupils", School(u"GY", {Origin(u"05A"_s, u"GS"_s, u"01"_s, {3, 4})}), fifth, FC1,
         {D("05A", "FC1", "GS", "01")}},
        {"FC2 more foreign girls than foreign pupils",
         School(u"GY", {Origin(u"05A"_s, u"GS"_s, u"01"_s, {3, 1, 1, 2})}), fifth, FC2, {D("05A", "FC2", "GS", "01")}},
        {"FD1 more foreign pupils than pupils", School(u"GY", {Origin(u"05A"_s, u"GS"_s, u"01"_s, {3, 1, 4, 0})}),
         fifth, FD1, {u"05A|FD1|HerkunftsSchulform GS Herk.-Art 01"_s}},
        {"FD2 fewer girls than foreign girls",
         School(u"GY", {Origin(u"05A"_s, u"GS"_s, u"01"_s, girlsAboveForeignGirls)}), fifth, FD2,
         {D("05A", "FD2", "GS", "01")}},
        {"FD3 fewer boys than foreign boys", School(u"GY", {Origin(u"05A"_s, u"GS"_s, u"01"_s, {5, 1, 5, 0})}),
         fifth, FD3, {D("05A", "FD3", "GS", "01")}},
    });
    // A row of 10 pupils, 4 girls, 6 foreign pupils and 5 foreign girls
    // fails FD2 alone; with 2 foreign girls it passes all five.
    for (const Counts& n : {girlsAboveForeignGirls, consistent}) {
        const QList<ClassCheck> five = {RowOf(OriginCountChecks(), FC1), RowOf(OriginCountChecks(), FC2),
                                        RowOf(OriginCountChecks(), FD1), RowOf(OriginCountChecks(), FD2),
                                        RowOf(OriginCountChecks(), FD3)};
        // findingsOf() lists Id and code, and puts "<with Info>" behind a finding that has an Info
        // text. The number of foreign girls tells the two rows of the loop apart, 5 in the failing
        // one and 2 in the other.
        const QStringList expected =
            n.foreignGirls == 5 ? QStringList{u"05A|FD2"_s, u"<with Info>"_s} : QStringList{};
        EXPECT_EQ(findingsOf(School(u"GY", {Origin(u"05A"_s, u"GS"_s, u"01"_s, n)}), five, fifth), expected);
    }
}

TEST_F(OriginCountChecksTest, CombinationsOfSchoolFormAndKind)
{
    // Two rows cover grades 05 and 06, one for structure R and one for H, and the third covers the
    // entry grades 1E to 2E with the part grades E1 to E2. Nothing covers grade 07, which one of
    // the cases below relies on.
    combinations({{u"05"_s, u"06"_s, u"05"_s, u"06"_s, u"R"_s, u""_s, u"G"_s, u"11"_s},
                  {u"05"_s, u"06"_s, u"05"_s, u"06"_s, u"H"_s, u""_s, u"G"_s, u"12"_s},
                  {u"1E"_s, u"2E"_s, u"E1"_s, u"E2"_s, u"R"_s, u""_s, u"XS"_s, u"01"_s}});
    const QVector<OriginCheckRow> fifth = {Origin(u"05A"_s, u"G"_s, u"11"_s), Origin(u"05A"_s, u"G"_s, u"12"_s),
                                           Origin(u"05A"_s, u"GS"_s, u"11"_s)};
    // The key ends in a blank because the part class is itself one blank: grade "05", parallel "A"
    // and part " " make "05A ". Without it the row would not belong to the class.
    const QVector<OriginCheckRow> partClass = {Origin(u"05A "_s, u"G"_s, u"13"_s)};
    // Both classes have the origin G/11, which the table does not admit for the entry grades, so a
    // passing case with these rows passes for its grade or part grade and not for its origins.
    const QVector<OriginCheckRow> entry = {Origin(u"1EA01"_s, u"XS"_s, u"01"_s), Origin(u"1EA01"_s, u"G"_s, u"11"_s),
                                           Origin(u"3EA01"_s, u"G"_s, u"11"_s)};
    ClassSchool waldorf = School(u"FW", fifth);
    // A pair is found only when some row covers the class and none of the covering rows lists it;
    // with no covering row, as in grade 07, the class passes. At "GY" the pair G/12 passes
    // although only the H row lists it. At "FW" only rows of the class's own structure R count, so
    // G/12 is found there, and with structure X no row covers the class. For a part class of one
    // blank FG takes the place of FF.
    run({
        {"FF a pair no covering row lists", School(u"GY", fifth), {Class(u"05"_s)}, FF,
         {D("05A", "FF", "GS", "11")}},
        {"FF no row covers the grade", School(u"GY", {Origin(u"07A"_s, u"GS"_s, u"11"_s)}), {Class(u"07"_s)},
         FF, {}},
        {"FF not for a part class of one blank", School(u"GY", partClass),
         {Class(u"05"_s, [](ClassCheckRow& r) { r.K81TK = u" "_s; r.K81JGT = u"05"_s; })}, FF, {}},
        {"FG for a part class of one blank", School(u"GY", partClass),
         {Class(u"05"_s, [](ClassCheckRow& r) { r.K81TK = u" "_s; r.K81JGT = u"05"_s; })}, FG,
         {u"05A |FG|Herkunftsschulform G Herk.-Art 13"_s}},
        {"FG not for a class without part classes", School(u"GY", fifth), {Class(u"05"_s)}, FG, {}},
        {"FF at a Waldorf school: rows of the structure only", waldorf, {Class(u"05"_s)}, FF,
         {D("05A", "FF", "G", "12"), D("05A", "FF", "GS", "11")}},
        {"FF at a Waldorf school: another structure", waldorf,
         {Class(u"05"_s, [](ClassCheckRow& r) { r.K81SGL = u"X"_s; })}, FF, {}},
        {"FGF in grade 1E tests both ranges", School(u"G ", entry),
         {Class(u"1E"_s, [](ClassCheckRow& r) { r.K81TK = u"01"_s; r.K81JGT = u"E1"_s; })}, FGF,
         {u"1EA01|FGF|Herkunftsschulform G Herk.-Art 11"_s}},
        {"FGF a part grade outside the range", School(u"G ", entry),
         {Class(u"1E"_s, [](ClassCheckRow& r) { r.K81TK = u"01"_s; r.K81JGT = u"E3"_s; })}, FGF, {}},
        {"FGF grade 3E at a G school passes", School(u"G ", entry),
         {Class(u"3E"_s, [](ClassCheckRow& r) { r.K81TK = u"01"_s; r.K81JGT = u"E1"_s; })}, FGF, {}},
    });
}

TEST_F(OriginCountChecksTest, CombinationsGuardedByEarlierFailures)
{
    // The table admits only kind 11 for form G, so the origin G/12 below would fail FF whenever FF
    // runs.
    combinations({{u"05"_s, u"06"_s, u"05"_s, u"06"_s, u"R"_s, u""_s, u"G"_s, u"11"_s}});
    const ClassSchool school = School(u"GY", {Origin(u"05A"_s, u"G"_s, u"12"_s)});
    // BA410 failed for the class: FF is skipped; FA2 failed: likewise.
    const ClassCheck ba410{"BA410", [](ClassRun& run, const ClassCheckRow&) { return helpers::Fail(run, "BA410"); }};
    // The failure alone matters: this check fails for every class and records no Info, yet FF is
    // skipped after it. It has to stand before FF in the list, as a guard can only look back at
    // what has already run.
    const ClassCheck fa2{"FA2", [](ClassRun& run, const ClassCheckRow&) { return helpers::Fail(run, "FA2"); }};
    const ClassCheck ff = RowOf(OriginCountChecks(), FF);
    EXPECT_EQ(findingsOf(school, {ba410, ff}, {Class(u"05"_s)}), QStringList{u"05A|BA410"_s});
    EXPECT_EQ(findingsOf(school, {fa2, ff}, {Class(u"05"_s)}), QStringList{u"05A|FA2"_s});
    // This is the control for the two lines above: without an earlier failure the same school does
    // give the FF finding. The parentheses around the list are needed because the macro would take
    // the comma between the braces for one between its own arguments.
    EXPECT_EQ(findingsOf(school, {ff}, {Class(u"05"_s)}), (QStringList{u"05A|FF"_s, u"<with Info>"_s}));
}

TEST_F(OriginCountChecksTest, AdultEducationChainThroughTheThreeTables)
{
    // The first link leads from semester, course and organisation form to a counter. Semester 02,
    // course A and form 1 give 7; course B with form 2 gives 8. The counters are selected as
    // numbers, the semesters as text because of their leading zero.
    table(u"FF_Fehler1_WB", {u"Sem_Von"_s, u"Sem_Bis"_s, u"BKZ"_s, u"OF"_s, u"zähler"_s},
          {{u"01"_s, u"04"_s, u"A"_s, u"1"_s, u"7"_s}, {u"01"_s, u"04"_s, u"B"_s, u"2"_s, u"8"_s}});
    // The second link takes that counter and the origin form to the next counter: 7 with GS gives
    // 20, 8 with H gives 21.
    table(u"FF_Fehler2_WB", {u"ID_Zähler"_s, u"HSF"_s, u"zähler"_s},
          {{u"7"_s, u"GS"_s, u"20"_s}, {u"8"_s, u"H"_s, u"21"_s}});
    // The third link compares the counter and the first character of the origin kind. "A " is
    // padded on purpose: kind "AY" must still match it.
    table(u"FF_Fehler3_WB", {u"ID_Zähler"_s, u"HART"_s}, {{u"20"_s, u"A "_s}, {u"21"_s, u"B"_s}});
    const QVector<OriginCheckRow> origins = {
        Origin(u"02A"_s, u"GS"_s, u"AY"_s),  // chain 7 -> 20 -> "A"
        Origin(u"02A"_s, u"GS"_s, u"BY"_s),  // breaks at the last link: 20 holds no "B"
        Origin(u"02A"_s, u"H"_s, u"BY"_s),   // breaks at the second: 7 -> no "H"
    };
    // A class whose semester lies in a range is found when a later part of the chain fails, be it
    // course, form, origin form or kind. A semester outside every range, such as 05, is not tested
    // at all. With form 2 the class is still course A, and the row for form 2 is for course B, so
    // neither row fits.
    run({
        {"a chain found, the second and third link broken", School(u"WB", origins), {Class(u"02"_s)},
         FFAdultEducation, {D("02A", "FF", "GS", "BY"), D("02A", "FF", "H", "BY")}},
        {"the first link broken: another organisation form", School(u"WB", {origins.first()}),
         {Class(u"02"_s, [](ClassCheckRow& r) { r.K81OF = u"2"_s; })}, FFAdultEducation,
         {D("02A", "FF", "GS", "AY")}},
        {"the first link broken: another course", School(u"WB", {Origin(u"02C"_s, u"GS"_s, u"AY"_s)}),
         {Class(u"02"_s, [](ClassCheckRow& r) { r.K81P = u"C"_s; })}, FFAdultEducation,
         {D("02C", "FF", "GS", "AY")}},
        {"a semester outside every range", School(u"WB", {Origin(u"05A"_s, u"H"_s, u"BY"_s)}), {Class(u"05"_s)},
         FFAdultEducation, {}},
        {"only at adult-education colleges", School(u"GY", {Origin(u"02A"_s, u"H"_s, u"BY"_s)}), {Class(u"02"_s)},
         FFAdultEducation, {}},
    });
}

TEST_F(OriginCountChecksTest, FurtherSchoolFormsOfSecondaryOrigins)
{
    // Of these two listed structures FGSK1 accepts 'GY7' but not 'XY', so having a row in
    // WeitereSF is not enough to pass. School 100200 gets no row here.
    t.directory(u"INSERT INTO WeitereSF (SNR, SGL) VALUES ('100201', 'GY7')"_s);
    t.directory(u"INSERT INTO WeitereSF (SNR, SGL) VALUES ('100202', 'XY')"_s);
    // The lambda fixes only the school form "GY"; the grade comes from the keys of the rows passed
    // in, which is why it also serves the cases of grade 09.
    const auto seventh = [](const QVector<OriginCheckRow>& origins) { return School(u"GY", origins); };
    const QVector<ClassCheckRow> grade7 = {Class(u"07"_s)};
    // The finding belongs to the class and not to a row: two failing origins, one with an
    // unaccepted structure and one without any, still give one finding with a blank Info. For a
    // part class its own grade counts, so part grade 08 is tested within grade 09, while a plain
    // class of grade 09 is not.
    run({
        {"a school without further forms", seventh({Origin(u"07A"_s, u"SE"_s, u"00"_s, {}, u"100200"_s)}), grade7,
         FGSK1, {u"07A|FGSK1| "_s}},
        {"a listed structure",
         seventh({Origin(u"07A"_s, u"GM"_s, u"00"_s, {}, u"100201"_s)}), grade7, FGSK1, {}},
        {"one failing row is one finding",
         seventh({Origin(u"07A"_s, u"SE"_s, u"00"_s, {}, u"100202"_s), Origin(u"07A"_s, u"GM"_s, u"00"_s, {}, u"100200"_s)}),
         grade7, FGSK1, {u"07A|FGSK1| "_s}},
        {"another kind", seventh({Origin(u"07A"_s, u"SE"_s, u"01"_s, {}, u"100200"_s)}), grade7, FGSK1, {}},
        {"a part class of grade 08",
         seventh({Origin(u"09A01"_s, u"SE"_s, u"00"_s, {}, u"100200"_s)}),
         {Class(u"09"_s, [](ClassCheckRow& r) { r.K81TK = u"01"_s; r.K81JGT = u"08"_s; })}, FGSK1,
         {u"09A01|FGSK1| "_s}},
        {"grade 09", seventh({Origin(u"09A"_s, u"SE"_s, u"00"_s, {}, u"100200"_s)}), {Class(u"09"_s)}, FGSK1, {}},
        {"not at a primary school", School(u"G ", {Origin(u"07A"_s, u"SE"_s, u"00"_s, {}, u"100200"_s)}), grade7,
         FGSK1, {}},
    });
    // The trailing blank is the point here: 'HA ' must be accepted in its padded form, so the list
    // of findings stays empty.
    t.directory(u"INSERT INTO WeitereSF (SNR, SGL) VALUES ('100203', 'HA ')"_s);
    EXPECT_EQ(findingsWithInfo(seventh({Origin(u"07A"_s, u"SE"_s, u"00"_s, {}, u"100203"_s)}),
                               {RowOf(OriginCountChecks(), FGSK1)}, grade7),
              QStringList{});
}

TEST_F(OriginCountChecksTest, GirlsOnlyAndForeignOriginRows)
{
    // All 10 pupils are girls, which makes this a class of girls for FH and FI; the default class
    // serves as the mixed one.
    const QVector<ClassCheckRow> girls = {Class(u"05"_s, [](ClassCheckRow& r) { r.K81S = 10; r.K81SW = 10; })};
    // The first row has 5 pupils and 4 girls, hence one boy, and 2 foreign pupils with 1 foreign
    // girl, hence one foreign boy: it fails both FH and FI. The second row has girls only and
    // passes both.
    const QVector<OriginCheckRow> rows = {Origin(u"05A"_s, u"GS"_s, u"01"_s, {5, 4, 2, 1}),
                                          Origin(u"05A"_s, u"GS"_s, u"02"_s, {5, 5, 0, 0})};
    // Row 01 has 3 pupils but 2 foreign ones, so it fails FJ1 and passes FJ2 with 1 girl and 1
    // foreign girl. Row 02 is the reverse: 3 of 3 are foreign, but only 1 of 2 girls. Row 03 would
    // fail both if its form were AS, and shows that other forms are left alone.
    const QVector<OriginCheckRow> foreign = {Origin(u"05A"_s, u"AS"_s, u"01"_s, {3, 1, 2, 1}),
                                             Origin(u"05A"_s, u"AS"_s, u"02"_s, {3, 2, 3, 1}),
                                             Origin(u"05A"_s, u"GS"_s, u"03"_s, {3, 1, 0, 0})};
    const QString f = u"05A|%1|Herkunftsschulform GS  Herk.-Art 01"_s;
    run({
        {"FH a boy in a class of girls", School(u"GY", rows), girls, FH, {f.arg(u"FH"_s)}},
        {"FH not in a mixed class", School(u"GY", rows), {Class(u"05"_s)}, FH, {}},
        {"FI a foreign boy in a class of girls", School(u"GY", rows), girls, FI, {f.arg(u"FI"_s)}},
        {"FJ1 pupils from abroad who are not foreign", School(u"GY", foreign), {Class(u"05"_s)}, FJ1,
         {D("05A", "FJ1", "AS", "01")}},
        {"FJ2 girls from abroad who are not foreign", School(u"GY", foreign), {Class(u"05"_s)}, FJ2,
         {D("05A", "FJ2", "AS", "02")}},
    });
}

TEST_F(OriginCountChecksTest, SpecialNeedsOriginWithoutFocus)
{
    // FJ3 runs behind FA21; FA21 runs only for a class whose FA100 passed.
    const ClassCheck fa100{"FA100", [](ClassRun& run, const ClassCheckRow& c) {
                               return c.K81JG == u"06" ? helpers::Fail(run, "FA100") : true;
                           }};
    QList<ClassCheck> sequence = {fa100};
    // The entry is copied as a whole from the table, so that FA21 keeps the guard that makes it
    // wait for FA100. The order of the sequence, FA100, FA21, FJ3, is what the guards depend on.
    for (const ClassCheck& k : OriginFormChecks())
        if (QLatin1String(k.code) == QLatin1String("FA21"))
            sequence.append(k);
    sequence.append(RowOf(OriginCountChecks(), FJ3));
    // One run takes all five classes in turn. A failure must count for its own class only: 09 is
    // found by FJ3 again although FA100 failed for 06 and FA21 for 07.
    const QVector<ClassCheckRow> classes = {
        Class(u"05"_s),                                                  // FJ3 fails
        Class(u"06"_s),                                                  // FA100 failed: no FA21, no FJ3
        Class(u"07"_s),                                                  // FA21 failed: no FJ3
        Class(u"08"_s, [](ClassCheckRow& r) { r.K81FSP = u"LE"_s; }),  // a focus: passes
        Class(u"09"_s),                                                  // FJ3 fails again after 07 and 06
    };
    // Class 05 has the form padded as "S " and the others as "S", and both must be recognised. The
    // second row of 07A, number 123456 with form GS, is there to make FA21 fail.
    const QVector<OriginCheckRow> origins = {
        Origin(u"05A"_s, u"S "_s, u"01"_s),
        Origin(u"06A"_s, u"S"_s, u"01"_s),
        Origin(u"07A"_s, u"S"_s, u"01"_s), Origin(u"07A"_s, u"GS"_s, u"01"_s, {}, u"123456"_s),
        Origin(u"08A"_s, u"S"_s, u"01"_s),
        Origin(u"09A"_s, u"S"_s, u"01"_s),
    };
    EXPECT_EQ(findingsOf(School(u"GY", origins), sequence, classes),
              (QStringList{u"05A|FJ3"_s, u"06A|FA100"_s, u"07A|FA21"_s, u"<with Info>"_s, u"09A|FJ3"_s}));
    // Not at special-needs schools.
    EXPECT_EQ(findingsOf(School(u"S ", origins), sequence, {Class(u"05"_s)}), QStringList{});
}

}  // namespace

// The origin school form, origin kind and recommendation of a class's
// origin rows, negative counts and duplicate rows.
#include "surveys/kld/checks/ClassCaseBuilders.h"
#include "surveys/kld/checks/ClassCheckHarness.h"

#include "plausi/PlausiState.h"
#include "plausi/rules/RuleTableCatalogue.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace surveys::kld::checks;
using plausi::data::ClassCheckRow;
using plausi::data::OriginCheckRow;
using surveys_testing::ClassSchool;
using surveys_testing::School;

namespace {

// Runs the checks on form, kind, recommendation and duplicates over small made-up classes, and at
// the end the count checks, each picked by its code. SetUp() first fills three rule tables in
// memory, and what counts as listed in a test is listed there. Classes and origin rows come from
// the builders, whose defaults meet in the key "05A"; a test for another class must change the key
// of the origins as well. A case then goes through run(), which compares Id, code and Info of each
// finding with the expected text, in order.
ClassCheckRow FormCheckClass(const QString& grade, const std::function<void(ClassCheckRow&)>& change = {})
{
    ClassCheckRow r{.K81JG = grade, .K81P = u"A"_s, .K81SGL = u"R"_s, .K81KART = u"R"_s, .K81S = 20,
                    .K81OF = u"1"_s, .K81ADKZ = u"A"_s};
    if (change)
        change(r);
    return r;
}

// The key is fixed to class 05A, and the counts of girls and foreign pupils keep their defaults. A
// test that needs another key or count changes the returned row. Without the last argument the row
// has no recommendation.
OriginCheckRow FormCheckOrigin(const QString& number, const QString& form, const QString& kind, int pupils = 3,
                      const QString& recommendation = {})
{
    return OriginCheckRow{.K82KLAKX = u"05A"_s, .K82SNR = number, .K82SF = form, .K82KART = kind,
                          .K82GSEM = recommendation, .K82S = pupils};
}

// Codes are compared by content, as the two pointers need not be the same, and the first match
// wins. The whole entry is returned, guard included. An unknown code fails the test but does not
// stop it: an empty entry is returned and the caller goes on with that.
ClassCheck RowOfCode(const QList<ClassCheck>& table, const char* code)
{
    for (const ClassCheck& k : table)
        if (QLatin1String(k.code) == QLatin1String(code))
            return k;
    ADD_FAILURE() << "no check " << code;
    return {};
}

// The code must be one of OriginFormChecks(), the only table run() looks in; checks from other
// tables need their own call.
struct FormCheckCase {
    const char* name;
    ClassSchool school;
    QVector<ClassCheckRow> rows;
    const char* code;
    QStringList expected;
};

class OriginFormChecksTest : public ::testing::Test, protected surveys_testing::ClassCheckHarness {
protected:
    // GoogleTest calls this before each test on a new fixture, so the tables are in place before a
    // check can read them.
    void SetUp() override
    {
        // Only these three forms are listed. Other tests here use XS, AS or PS freely, because
        // they run a single check and FA2 is not among those.
        values(u"Herkunftsschulform", u"HSF", {u"G"_s, u"GS"_s, u"GY"_s});
        values(u"Herkunftsart", u"Art", {u"01"_s, u"11"_s, u"12"_s, u"A1"_s});
        values(u"Grundschulempfehlung", u"HGSEM", {u"G"_s, u"R"_s});
    }

    // The values of a rule table in memory, as if selected for the school.
    void values(const char16_t* loader, const char16_t* column, const QStringList& texts)
    {
        // As the entry is copied, exchanging its select changes only what is loaded here and not
        // the catalogue.
        const plausi::RuleTableLoader* l = plausi::FindRuleTableLoader(loader);
        ASSERT_TRUE(l);
        plausi::RuleTableDef def = l->def;
        QStringList selects;
        // Each value is quoted, so "11" stays text just like "01". The two-argument arg() fills
        // both places in one pass, so a percent sign in a value would not be replaced again. The
        // list must not be empty, or the joined statement would be empty too.
        for (const QString& v : texts)
            selects.append(u"SELECT '%1' AS %2"_s.arg(v, QString::fromUtf16(column)));
        const QString statement = selects.join(u" UNION ALL "_s);
        def.select = [statement](core::App&) { return platform::db::BoundStatement{statement, {}}; };
        EXPECT_TRUE(plausi::State(t.app).rules.load(t.app, def).ok());
    }

    void run(const QList<FormCheckCase>& cases)
    {
        for (const FormCheckCase& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(findingsWithInfo(c.school, {RowOfCode(OriginFormChecks(), c.code)}, c.rows), c.expected);
        }
    }
};

TEST_F(OriginFormChecksTest, SchoolFormsAndKindsAgainstTheRuleTables)
{
    const QVector<ClassCheckRow> fifth = {FormCheckClass(u"05"_s)};
    // The three places are number, form and kind. The blank at the start and the two blanks before
    // the form belong to the text as stored.
    const QString b = u" Herk.-Schulnr. %1  Herk.-SF %2 Herk.-Art %3"_s;
    // Most cases put a passing row beside the failing one, to show where the limit lies. FA22
    // finds 100001 but neither 100000 nor 200000. FA3A looks at the first character only, so "AY"
    // passes though no listed kind is "AY". FA3B accepts a second character Y in either case and a
    // missing or blank one, and finds X. FA6 trims "G " before the lookup but finds an empty
    // recommendation as well as the unlisted H.
    run({
        {"FA2 an unlisted school form", School(u"G ", {FormCheckOrigin(u"100101"_s, u"G"_s, u"01"_s),
                                                        FormCheckOrigin(u"100101"_s, u"XX"_s, u"01"_s)}),
         fifth, "FA2", {u"05A|FA2|Herkunftsschulform XX  Herk.-Art 01"_s}},
        {"FA22 the bounds are excluded", School(u"G ", {FormCheckOrigin(u"100000"_s, u"XS"_s, u"01"_s),
                                                         FormCheckOrigin(u"100001"_s, u"XS"_s, u"01"_s),
                                                         FormCheckOrigin(u"200000"_s, u"XS"_s, u"01"_s)}),
         fifth, "FA22", {u"05A|FA22|"_s + b.arg(u"100001"_s, u"XS"_s, u"01"_s)}},
        {"FA3 an unlisted kind", School(u"G ", {FormCheckOrigin(u"100101"_s, u"GS"_s, u"99"_s),
                                                 FormCheckOrigin(u"100101"_s, u"GS"_s, u"11"_s)}),
         fifth, "FA3", {u"05A|FA3|Herkunftsart 99  Herk.-SF GS"_s}},
        {"FA3 not at WB", School(u"WB", {FormCheckOrigin(u"100101"_s, u"GS"_s, u"99"_s)}), fifth, "FA3", {}},
        {"FA3A the first character", School(u"WB", {FormCheckOrigin(u"1"_s, u"GS"_s, u"AY"_s), FormCheckOrigin(u"1"_s, u"GS"_s, u"CY"_s)}),
         fifth, "FA3A", {u"05A|FA3A|Herkunftsart CY  Herk.-SF GS"_s}},
        {"FA3B the second character",
         School(u"WB", {FormCheckOrigin(u"1"_s, u"GS"_s, u"AY"_s), FormCheckOrigin(u"1"_s, u"GS"_s, u"Ay"_s),
                        FormCheckOrigin(u"1"_s, u"GS"_s, u"AX"_s), FormCheckOrigin(u"1"_s, u"GS"_s, u"A"_s),
                        FormCheckOrigin(u"1"_s, u"GS"_s, u"A "_s)}),
         fifth, "FA3B", {u"05A|FA3B|Herkunftsart AX  Herk.-SF GS"_s}},
        {"FA6 the recommendation, trimmed",
         School(u"GY", {FormCheckOrigin(u"1"_s, u"G"_s, u"11"_s, 3, u"G "_s), FormCheckOrigin(u"1"_s, u"G"_s, u"11"_s, 3, u"H"_s),
                        FormCheckOrigin(u"1"_s, u"G"_s, u"01"_s, 3, u""_s)}),
         fifth, "FA6", {u"05A|FA6|Herkunftsart 11  Herk.-SF G"_s, u"05A|FA6|Herkunftsart 01  Herk.-SF G"_s}},
        {"FA6 not at G", School(u"G ", {FormCheckOrigin(u"1"_s, u"G"_s, u"11"_s, 3, u"H"_s)}), fifth, "FA6", {}},
        {"FA31 foreign origins without their number",
         School(u"G ", {FormCheckOrigin(u"123456"_s, u"AS"_s, u"99"_s), FormCheckOrigin(u"991000"_s, u"AS"_s, u"99"_s),
                        FormCheckOrigin(u"123456"_s, u"AS"_s, u"11"_s)}),
         fifth, "FA31", {u"05A|FA31|"_s + b.arg(u"123456"_s, u"AS"_s, u"99"_s)}},
        {"FA31 not for the focus KR", School(u"G ", {FormCheckOrigin(u"123456"_s, u"AS"_s, u"99"_s)}),
         {FormCheckClass(u"05"_s, [](auto& r) { r.K81FSP = u"KR"_s; })}, "FA31", {}},
        {"FA4 no pupils", School(u"G ", {FormCheckOrigin(u"1"_s, u"GS"_s, u"01"_s, 0), FormCheckOrigin(u"1"_s, u"GS"_s, u"11"_s, 1)}),
         fifth, "FA4", {u"05A|FA4|Herkunftsschulform GS Herk.-Art 01"_s}},
        {"FA5 negative foreign pupils", School(u"G ", {[] {
                                                   OriginCheckRow o = FormCheckOrigin(u"1"_s, u"GS"_s, u"01"_s);
                                                   // The builder has no argument for foreign pupils, so
                                                   // the row is made in a lambda that is called on the
                                                   // spot. The pupil count stays at 3, so the finding
                                                   // comes from the foreign count alone.
                                                   o.K82AL = -1;
                                                   return o;
                                               }()}),
         fifth, "FA5", {u"05A|FA5|Herkunftsschulform GS Herk.-Art 01"_s}},
    });
}

TEST_F(OriginFormChecksTest, FA4AtAVocationalCollegeAdmitsRowsWithoutPupils)
{
    ClassSchool bk{u"BK"_s};
    // A vocational class is matched by name and part rather than by a class key: "AB" and "A" make
    // the Id "ABA".
    bk.data = [](ClassRunData& d) {
        // The first row sets no counts and must pass here, while FA4 finds such a row at other
        // schools. The second has 2 pupils and -1 girls, so a negative count is still found at
        // this school form.
        d.originRows = {OriginCheckRow{.K82XYKL = u"AB"_s, .K82TK = u"A"_s, .K82SF = u"GS"_s, .K82KART = u"1"_s},
                        OriginCheckRow{.K82XYKL = u"AB"_s, .K82TK = u"A"_s, .K82SF = u"R"_s, .K82KART = u"2"_s,
                                       .K82S = 2, .K82SW = -1}};
    };
    EXPECT_EQ(findingsWithInfo(bk, {{"FA4", FA4}}, {ClassCheckRow{.K81TK = u"A"_s, .K81XYKL = u"AB"_s}}),
              QStringList{u"ABA|FA4|Herkunftsschulform R Herk.-Art 2"_s});
}

TEST_F(OriginFormChecksTest, FA21TheSchoolFormNumberOfTheOriginSchool)
{
    // 100101 has form number "02", 100104 "10", 100107 "08".
    t.directory(u"INSERT INTO DBS (Schulnr, SF, SchBetrSchl) VALUES ('184305', '08', 0)"_s);
    const QString b = u"05A|FA21| Herk.-Schulnr. %1  Herk.-SF %2 Herk.-Art 01"_s;
    // Three of the six rows pass in both runs: 100101 as G, 184305 as GY with the form number
    // inserted above, and 900000, which is exempt. 100104 has form number "10" and does not fit G,
    // and 123456 fails in both runs. 100107 depends on WeitereSF.
    const ClassSchool g = School(u"G ", {FormCheckOrigin(u"100101"_s, u"G"_s, u"01"_s), FormCheckOrigin(u"100104"_s, u"G"_s, u"01"_s),
                                         FormCheckOrigin(u"184305"_s, u"GY"_s, u"01"_s), FormCheckOrigin(u"123456"_s, u"XS"_s, u"01"_s),
                                         FormCheckOrigin(u"900000"_s, u"G"_s, u"01"_s), FormCheckOrigin(u"100107"_s, u"FE"_s, u"01"_s)});
    const QVector<ClassCheckRow> fifth = {FormCheckClass(u"05"_s)};
    // The rows of 100107 are removed first, so that the first run is sure to see the school
    // without a further form.
    t.directory(u"DELETE FROM WeitereSF WHERE SNR = '100107'"_s);
    EXPECT_EQ(findingsWithInfo(g, {RowOfCode(OriginFormChecks(), "FA21")}, fifth),
              (QStringList{b.arg(u"100104"_s, u"G"_s), b.arg(u"123456"_s, u"XS"_s), b.arg(u"100107"_s, u"FE"_s)}));
    // This row is the only difference between the two runs; with it 100107 is accepted as FE, and
    // the other two findings stay.
    t.directory(u"INSERT INTO WeitereSF (SNR, SGL, FSP) VALUES ('100107', 'X', 'GH')"_s);
    EXPECT_EQ(findingsWithInfo(g, {RowOfCode(OriginFormChecks(), "FA21")}, fifth),
              (QStringList{b.arg(u"100104"_s, u"G"_s), b.arg(u"123456"_s, u"XS"_s)}));
    // Behind a failed FA100 FA21 does not run.
    const QList<ClassCheck> both = {RowOfCode(OriginNumberChecks(), "FA100"), RowOfCode(OriginFormChecks(), "FA21")};
    const QStringList found = findingsWithInfo(g, both, fifth);
    // The list must be checked for being filled, because the loop below would pass on an empty one
    // without testing anything.
    EXPECT_FALSE(found.isEmpty());
    for (const QString& f : found)
        EXPECT_TRUE(f.startsWith(u"05A|FA100|"_s)) << f.toStdString();
}

TEST_F(OriginFormChecksTest, DuplicateOriginRows)
{
    const QVector<ClassCheckRow> fifth = {FormCheckClass(u"05"_s)};
    // The row that the cases repeat: number 100101, form G, kind 11, 3 pupils, recommendation G.
    // The variants differ from it in one respect or two, which shows what belongs to the
    // comparison.
    const OriginCheckRow row = FormCheckOrigin(u"100101"_s, u"G"_s, u"11"_s, 3, u"G"_s);
    const QString b = u"05A|FA32| Herk.-Schulnr. 100101  Herk.-SF G Herk.-Art 11"_s;
    // The first row of a group of equals is never the duplicate, so two rows give one finding and
    // three give two. The recommendation is part of the comparison at "GY" but not at "G ". FA36
    // compares form and kind only: number 1 instead of 100101 still makes a repeat.
    run({
        {"two identical rows", School(u"GY", {row, row}), fifth, "FA32", {b}},
        {"three identical rows", School(u"GY", {row, row, row}), fifth, "FA32", {b, b}},
        {"another recommendation at GY", School(u"GY", {row, FormCheckOrigin(u"100101"_s, u"G"_s, u"11"_s, 3, u"R"_s)}), fifth,
         "FA32", {}},
        {"another recommendation at G", School(u"G ", {row, FormCheckOrigin(u"100101"_s, u"G"_s, u"11"_s, 3, u"R"_s)}), fifth,
         "FA32", {b}},
        {"FA36 an empty first row", School(u"WB", {FormCheckOrigin(u""_s, u""_s, u""_s), row}), fifth, "FA36", {u"05A|FA36| "_s}},
        {"FA36 a repeated form and kind", School(u"WB", {row, FormCheckOrigin(u"1"_s, u"G"_s, u"11"_s)}), fifth, "FA36",
         {u"05A|FA36| "_s}},
    });
    // At a hospital school the number does not count; the Info is the
    // duplicate's school form and kind.
    ClassSchool hospital = School(u"G ", {row, FormCheckOrigin(u"100102"_s, u"G"_s, u"11"_s)});
    // The old function is copied before hospital.data is assigned. The new lambda calls this copy
    // for the rows and then sets the flag; calling hospital.data itself would end in endless
    // recursion.
    const auto origins = hospital.data;
    hospital.data = [origins](ClassRunData& d) {
        origins(d);
        d.hospitalSchool = true;
    };
    EXPECT_EQ(findingsWithInfo(hospital, {RowOfCode(OriginFormChecks(), "FA32")}, fifth),
              QStringList{u"05A|FA32|Herk.-SF G Herk.-Art 11"_s});
}

TEST_F(OriginFormChecksTest, TheRecommendationBelongsToGradesFiveAndSix)
{
    // The text starts behind the Id, so that each case can put its own class in front: "05A" and
    // the result for FA61, G and 13 give "05A|FA61|Herkunftsschulform G  Herk.-Art 13".
    const auto f = [](const char16_t* code, const char16_t* form, const char16_t* kind) -> QString {
        return u"|"_s + QString::fromUtf16(code) + u"|Herkunftsschulform "_s + QString::fromUtf16(form)
               + u"  Herk.-Art "_s + QString::fromUtf16(kind);
    };
    // The class is in grade 06, its part in grade 05. Its key is "06A01", which the origins of its
    // case must carry.
    const ClassCheckRow partOfFifth = FormCheckClass(u"06"_s, [](auto& r) {
        r.K81TK = u"01"_s;
        r.K81JGT = u"05"_s;
    });
    // The builder writes the key 05A into each row; here a copy gets the key of the case, so the
    // caller's rows stay unchanged.
    const auto atGy = [](const QVector<OriginCheckRow>& origins, const QString& key = u"05A"_s) {
        QVector<OriginCheckRow> keyed = origins;
        for (OriginCheckRow& o : keyed)
            o.K82KLAKX = key;
        return School(u"GY", keyed);
    };
    // FA61 and FA62 look at the same subject from two sides: a recommendation where the kind does
    // not admit one, such as 13, and a missing one where it is needed, such as kind 12. FA63 does
    // the latter in grade 06, where 999999 is found and 900000 is exempt, as it is under FA62.
    // Focus LB lifts the demand.
    run({
        {"FA61 admitted", atGy({FormCheckOrigin(u"1"_s, u"G"_s, u"11"_s, 3, u"G"_s)}), {FormCheckClass(u"05"_s)}, "FA61", {}},
        {"FA61 another kind", atGy({FormCheckOrigin(u"1"_s, u"G"_s, u"13"_s, 3, u"G"_s)}), {FormCheckClass(u"05"_s)}, "FA61",
         {u"05A"_s + f(u"FA61", u"G", u"13")}},
        {"FA61 the part's grade decides", atGy({FormCheckOrigin(u"1"_s, u"G"_s, u"11"_s, 3, u"G"_s)}, u"06A01"_s), {partOfFifth},
         "FA61", {}},
        {"FA62 a missing recommendation", atGy({FormCheckOrigin(u"123456"_s, u"PS"_s, u"12"_s)}), {FormCheckClass(u"05"_s)}, "FA62",
         {u"05A"_s + f(u"FA62", u"PS", u"12")}},
        {"FA62 not with the focus LB", atGy({FormCheckOrigin(u"123456"_s, u"PS"_s, u"12"_s)}),
         {FormCheckClass(u"05"_s, [](auto& r) { r.K81FSP = u"LB"_s; })}, "FA62", {}},
        {"FA62 not from 900000", atGy({FormCheckOrigin(u"900000"_s, u"G"_s, u"12"_s)}), {FormCheckClass(u"05"_s)}, "FA62", {}},
        {"FA63 from an unknown school", atGy({FormCheckOrigin(u"999999"_s, u"G"_s, u"12"_s), FormCheckOrigin(u"900000"_s, u"G"_s, u"12"_s)},
                                             u"06A"_s),
         {FormCheckClass(u"06"_s)}, "FA63", {u"06A"_s + f(u"FA63", u"G", u"12")}},
    });
    // At a "PS" school the school itself as origin needs no recommendation.
    const QVector<OriginCheckRow> own = {FormCheckOrigin(u"100001"_s, u"PS"_s, u"12"_s)};
    ClassSchool ps = School(u"PS", own);
    // The builder sets only the form, so the mark of a general school is set here on the context
    // before the check runs.
    ps.adjust = [](core::SchoolContext& s) { s.IsGeneralSchool = true; };
    // The same form and kind from 123456 was found above, so the empty list here comes from the
    // origin being the school itself.
    EXPECT_EQ(findingsWithInfo(ps, {RowOfCode(OriginFormChecks(), "FA62")}, {FormCheckClass(u"05"_s)}), QStringList());
}

}  // namespace

namespace {

// The numbers come in the order pupils, girls, foreign pupils, foreign girls; the class key and
// the school number are the same in every row.
OriginCheckRow CountsRow(const QString& form, const QString& kind, int pupils, int female, int foreign, int foreignFemale)
{
    return OriginCheckRow{.K82KLAKX = u"05A"_s, .K82SNR = u"100101"_s, .K82SF = form, .K82KART = kind,
                          .K82S = pupils, .K82SW = female, .K82AL = foreign, .K82ALW = foreignFemale};
}

TEST_F(OriginFormChecksTest, TheCountsOfEachOriginRow)
{
    const QVector<ClassCheckRow> fifth = {FormCheckClass(u"05"_s)};
    // These codes stand in OriginCountChecks(), which run() does not search, hence the separate
    // lookup. A "G " school and class 05A are used throughout.
    const auto check = [&](const char* code, const QVector<OriginCheckRow>& origins) {
        return findingsWithInfo(School(u"G ", origins), {RowOfCode(OriginCountChecks(), code)}, fifth);
    };
    // FB: form and kind filled with pupils, or both empty without.
    EXPECT_EQ(check("FB", {CountsRow(u"G"_s, u"11"_s, 3, 1, 0, 0), CountsRow(u""_s, u""_s, 0, 0, 0, 0),
                           CountsRow(u"G"_s, u""_s, 3, 1, 0, 0), CountsRow(u""_s, u"11"_s, 0, 0, 0, 0),
                           CountsRow(u"G"_s, u"12"_s, 0, 0, 0, 0), CountsRow(u""_s, u""_s, 2, 0, 0, 0)}),
              (QStringList{u"05A|FB|Herkunftschulform G Herk.-Art "_s, u"05A|FB|Herkunftschulform  Herk.-Art 11"_s,
                           u"05A|FB|Herkunftschulform G Herk.-Art 12"_s, u"05A|FB|Herkunftschulform  Herk.-Art "_s}));
    // Inside this test the local type hides the outer FormCheckCase. It pairs a failing with a
    // passing row for one code, and the Info is given without Id and code.
    struct FormCheckCase {
        const char* code;
        OriginCheckRow failing;
        OriginCheckRow passing;
        QString info;
    };
    // The passing rows sit on the limit or close to it, so equality must be allowed: 3 girls of 3
    // pupils for FC1, 3 foreign of 3 for FD1, 2 foreign girls of 2 girls for FD2. For FD3 the
    // passing row has 5 - 3 = 2 boys and 2 foreign boys.
    const QList<FormCheckCase> cases = {
        {"FC1", CountsRow(u"G"_s, u"11"_s, 3, 4, 0, 0), CountsRow(u"G"_s, u"11"_s, 3, 3, 0, 0),
         u"Herkunftsschulform G Herk.-Art 11"_s},
        {"FC2", CountsRow(u"G"_s, u"11"_s, 3, 1, 1, 2), CountsRow(u"G"_s, u"11"_s, 3, 1, 2, 1),
         u"Herkunftsschulform G Herk.-Art 11"_s},
        {"FD1", CountsRow(u"G"_s, u"11"_s, 3, 1, 4, 0), CountsRow(u"G"_s, u"11"_s, 3, 1, 3, 0),
         u"HerkunftsSchulform G Herk.-Art 11"_s},
        {"FD2", CountsRow(u"G"_s, u"11"_s, 5, 1, 3, 2), CountsRow(u"G"_s, u"11"_s, 5, 2, 3, 2),
         u"Herkunftsschulform G Herk.-Art 11"_s},
        // more foreign boys (3) than boys (2)
        {"FD3", CountsRow(u"G"_s, u"11"_s, 5, 3, 3, 0), CountsRow(u"G"_s, u"11"_s, 5, 3, 2, 0),
         u"Herkunftsschulform G Herk.-Art 11"_s},
    };
    for (const FormCheckCase& c : cases) {
        SCOPED_TRACE(c.code);
        // Both rows go into one run and have the same form and kind, so it is the length of the
        // list that shows that just one of them was found.
        EXPECT_EQ(check(c.code, {c.failing, c.passing}),
                  QStringList{u"05A|"_s + QLatin1String(c.code) + u'|' + c.info});
    }
}

}  // namespace

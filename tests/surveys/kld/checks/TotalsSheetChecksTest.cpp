// The totals sheet against itself and the classes: completeness, the line
// values, the relations within the sheet, the gender counts and the
// vocational lines, each family as a table of failing and passing cases.
#include "surveys/kld/checks/WholeFormHarness.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace surveys::kld::checks;
using plausi::data::ClassCheckRow;
using surveys_testing::FormClass;
using surveys_testing::FormSchool;

namespace {

// One row of a table: the school, its sheet and classes, one check, and whether that check must
// report. A case that must fail expects the check's own code and nothing else, so code and check
// have to be changed together.
struct SheetCase {
    const char* name;
    FormSchool school;
    // An empty map is not the same as none. It still has a sheet written, only without columns of
    // its own, which is how "foreigners 0" passes 93H while "no sheet" fails it.
    std::optional<QVariantMap> sheet;  // none: the school has no Satz84 row
    const char* code;
    ClassFormFn check;
    bool fails;
    // The default lets the tables that only look at the sheet leave the classes out; the
    // vocational lines pass theirs as the last member.
    QVector<ClassCheckRow> classes = {};
};

class TotalsSheetChecksTest : public ::testing::Test, protected surveys_testing::WholeFormHarness {
protected:
    // Runs each case on its own data and compares the whole list of findings. A failing case
    // therefore needs exactly one finding with its code, and a passing case needs an empty list,
    // so a second or foreign finding breaks the test too.
    void expectCases(const std::vector<SheetCase>& cases)
    {
        for (const SheetCase& c : cases) {
            SCOPED_TRACE(c.name);
            // The rows of the case before must go first. Without this, a case without a sheet
            // would still find the sheet its predecessor wrote and would not test the missing row
            // at all.
            clearSchoolRows();
            if (c.sheet)
                zeroSheet(*c.sheet);
            const QStringList found = run(c.school, c.classes, c.code, c.check);
            EXPECT_EQ(found, c.fails ? QStringList{QString::fromLatin1(c.code)} : QStringList());
        }
    }
};

// The form goes in with its padding, as in "G " or "S ", because fromLatin1 keeps the trailing
// blank. The optional adjust hook is for cases that need more than the form, such as another
// school kind or school form number.
FormSchool TotalsForm(const char* form, std::function<void(core::SchoolContext&)> adjust = {})
{
    return FormSchool{.form = QString::fromLatin1(form), .adjust = std::move(adjust)};
}

// Builds an "FW" school whose kind is set through the adjust hook. The lambda keeps only the
// pointer, so the argument has to outlive the run; the string literals passed here do.
FormSchool WaldorfOfKind(const char* kind)
{
    return TotalsForm("FW", [kind](core::SchoolContext& s) { s.SchoolKindCode = QString::fromLatin1(kind); });
}

// A null QVariant stands for a column without a value. Each failing case but the one without a row
// leaves out columns its school must fill, and the passing ones leave out columns their school is
// not asked for, such as K84X95 at "G ".
TEST_F(TotalsSheetChecksTest, CompletenessDemandsTheColumnsOfTheSchoolKind)
{
    // The same two empty columns serve all focus cases, so only the school decides the result: "G
    // " and a Waldorf school of kind "A" fail, while "S ", "WB" and a Waldorf school of kind "S"
    // pass.
    const QVariantMap nullFocus{{u"K84GEMU"_s, QVariant()}, {u"K84GEMUW"_s, QVariant()}};
    expectCases({
        {"complete sheet", TotalsForm("G "), QVariantMap{}, "90H", Check90H, false},
        {"no sheet row", TotalsForm("G "), std::nullopt, "90H", Check90H, true},
        {"missing female count", TotalsForm("GY"), QVariantMap{{u"K84SW"_s, QVariant()}}, "90H", Check90H, true},
        {"general school without focus line", TotalsForm("G "), nullFocus, "90H", Check90H, true},
        {"special-needs school without focus line", TotalsForm("S "), nullFocus, "90H", Check90H, false},
        {"adult-education college without focus line", TotalsForm("WB"), nullFocus, "90H", Check90H, false},
        {"Waldorf school of kind S", WaldorfOfKind("S"), nullFocus, "90H", Check90H, false},
        {"Waldorf school of kind A", WaldorfOfKind("A"), nullFocus, "90H", Check90H, true},
        {"adult-education line 99 missing", TotalsForm("WB"), QVariantMap{{u"K84X99W"_s, QVariant()}}, "90H", Check90H,
         true},
        {"vocational line 110 missing", TotalsForm("BK"), QVariantMap{{u"K84X110"_s, QVariant()}}, "90H", Check90H, true},
        {"vocational without K84OAGR", TotalsForm("BK"), QVariantMap{{u"K84OAGR"_s, QVariant()}}, "90H", Check90H, true},
        {"general school needs no line 95", TotalsForm("G "), QVariantMap{{u"K84X95"_s, QVariant()}}, "90H", Check90H,
         false},
    });
}

// Feeds the class totals in directly instead of building classes, and sets them against one fixed
// sheet. Each of the twelve codes runs once with equal and once with differing totals, which makes
// 24 cases before the special ones.
TEST_F(TotalsSheetChecksTest, SheetLinesAgainstTheClassTotals)
{
    const auto totals = [](std::initializer_list<std::pair<int, int>> list) {
        // The list is copied into a vector because the array behind an initializer_list ends with
        // the call, while the returned function runs later. Indexes not listed keep the value they
        // have in the run data.
        return [values = std::vector<std::pair<int, int>>(list)](ClassRunData& d) {
            for (const auto& [index, value] : values)
                d.classTotals.sums[index] = value;
        };
    };
    // Takes the school by value and returns the changed copy, so each case owns its data hook and
    // the agreeing and differing cases cannot affect one another.
    const auto with = [](FormSchool s, std::function<void(ClassRunData&)> data) {
        s.data = std::move(data);
        return s;
    };
    // Nearly all values differ from each other, so a check that paired a column with the wrong
    // total would already fail its agreeing case. Only 3 occurs twice, for K84BEH and K84GEMUW.
    const QVariantMap sheet{{u"K84S"_s, 40},  {u"K84SW"_s, 20}, {u"K84AL"_s, 4},   {u"K84ALW"_s, 2},
                            {u"K84BEH"_s, 3}, {u"K84BEHW"_s, 1}, {u"K84X95"_s, 7}, {u"K84X95W"_s, 5},
                            {u"K84X96"_s, 9}, {u"K84X96W"_s, 6}, {u"K84GEMU"_s, 8}, {u"K84GEMUW"_s, 3}};
    // The even index holds the total of a line and the odd one after it the female count: 0 and 1
    // match K84S 40 and K84SW 20, 16 and 17 match K84GEMU 8 and K84GEMUW 3. A new line needs its
    // pair both here and in the list below.
    const auto agree = totals({{0, 40}, {1, 20}, {4, 4}, {5, 2}, {6, 3}, {7, 1}, {8, 7}, {9, 5}, {10, 9}, {11, 6},
                               {16, 8}, {17, 3}});
    // Each total is one above its value in the agreeing list, for example 41 against K84S 40. A
    // difference of one must be enough for a finding.
    const auto differ = totals({{0, 41}, {1, 21}, {4, 5}, {5, 3}, {6, 4}, {7, 2}, {8, 8}, {9, 6}, {10, 10}, {11, 7},
                                {16, 9}, {17, 4}});
    const std::vector<std::pair<const char*, ClassFormFn>> lines = {
        {"91z", Check91z}, {"91w", Check91w}, {"93z", Check93z}, {"93w", Check93w}, {"94z", Check94z},
        {"94w", Check94w}, {"95z", Check95z}, {"95w", Check95w}, {"96z", Check96z}, {"96w", Check96w},
        {"100z", Check100z}, {"100w", Check100w}};
    std::vector<SheetCase> cases;
    for (const auto& [code, check] : lines) {
        cases.push_back({"agreeing", with(TotalsForm("G "), agree), sheet, code, check, false});
        cases.push_back({"differing", with(TotalsForm("G "), differ), sheet, code, check, true});
    }
    // The focus lines are compared at general schools and Waldorf schools of
    // another kind than "S" only.
    cases.push_back({"100z special-needs", with(TotalsForm("S "), differ), sheet, "100z", Check100z, false});
    // The differing totals are used on purpose: with agreeing ones the case would pass at any
    // school and would not show that kind "S" is left out.
    cases.push_back({"100w Waldorf of kind S", with(WaldorfOfKind("S"), differ), sheet, "100w", Check100w, false});
    cases.push_back({"100z Waldorf of kind A", with(WaldorfOfKind("A"), differ), sheet, "100z", Check100z, true});
    // A school without a sheet row compares zeros.
    cases.push_back({"no sheet, no pupils", with(TotalsForm("G "), totals({})), std::nullopt, "91z", Check91z, false});
    // The counterpart to the case before: one pupil in the classes against a sheet total taken as
    // 0 is a difference, so a missing row does not silence 91z.
    cases.push_back({"no sheet, pupils", with(TotalsForm("G "), totals({{0, 1}})), std::nullopt, "91z", Check91z, true});
    expectCases(cases);
}

// Three kinds of value are told apart: missing, negative and zero. Missing and negative fail
// wherever the line applies. Zero passes for the foreigners and for K84SW but not for K84S, where
// 0 fails and 1 passes.
TEST_F(TotalsSheetChecksTest, LineValuesArePresentAndNotNegative)
{
    // The 100H cases without a sheet show that the school is what lets them pass, since a missing
    // focus value at "GE" fails. School form number "25" exempts even a "GE" school.
    expectCases({
        {"K84S 0", TotalsForm("G "), QVariantMap{{u"K84S"_s, 0}}, "91H", Check91H, true},
        {"K84S 1, K84SW 0", TotalsForm("G "), QVariantMap{{u"K84S"_s, 1}, {u"K84SW"_s, 0}}, "91H", Check91H, false},
        {"K84SW negative", TotalsForm("G "), QVariantMap{{u"K84S"_s, 5}, {u"K84SW"_s, -1}}, "91H", Check91H, true},
        {"K84SW missing", TotalsForm("G "), QVariantMap{{u"K84S"_s, 5}, {u"K84SW"_s, QVariant()}}, "91H", Check91H, true},
        {"foreigners 0", TotalsForm("G "), QVariantMap{}, "93H", Check93H, false},
        {"foreigners negative", TotalsForm("G "), QVariantMap{{u"K84ALW"_s, -2}}, "93H", Check93H, true},
        {"no sheet", TotalsForm("G "), std::nullopt, "93H", Check93H, true},
        {"line 94 missing", TotalsForm("GY"), QVariantMap{{u"K84BEH"_s, QVariant()}}, "94H", Check94H, true},
        {"line 94 not at an adult-education college", TotalsForm("WB"), QVariantMap{{u"K84BEH"_s, QVariant()}}, "94H",
         Check94H, false},
        {"line 95 missing", TotalsForm("WB"), QVariantMap{{u"K84X95"_s, QVariant()}}, "95H", Check95H, true},
        {"line 95 only at adult-education colleges", TotalsForm("G "), QVariantMap{{u"K84X95"_s, QVariant()}}, "95H",
         Check95H, false},
        {"line 96 negative", TotalsForm("WB"), QVariantMap{{u"K84X96W"_s, -1}}, "96H", Check96H, true},
        {"line 96 present", TotalsForm("WB"), QVariantMap{{u"K84X96"_s, 3}}, "96H", Check96H, false},
        {"line 99 missing", TotalsForm("WB"), QVariantMap{{u"K84X99W"_s, QVariant()}}, "99H", Check99H, true},
        {"line 99 present", TotalsForm("WB"), QVariantMap{}, "99H", Check99H, false},
        {"focus line missing", TotalsForm("GE"), QVariantMap{{u"K84GEMU"_s, QVariant()}}, "100H", Check100H, true},
        {"focus line present", TotalsForm("GE"), QVariantMap{{u"K84GEMU"_s, 4}}, "100H", Check100H, false},
        {"focus line at a special-needs school", TotalsForm("S "), std::nullopt, "100H", Check100H, false},
        {"focus line at a Waldorf school", TotalsForm("FW"), std::nullopt, "100H", Check100H, false},
        {"focus line at school form number 25",
         TotalsForm("GE", [](core::SchoolContext& s) { s.SchoolFormNumber = u"25"_s; }), std::nullopt, "100H", Check100H,
         false},
    });
}

// These helpers compare strings, not numbers, so the results follow character order. The test
// needs no database and therefore uses no fixture.
TEST(TotalsSheetTextOrder, ComparesWithZeroInTextOrder)
{
    // A null string sorts before any text with characters, so a missing value falls on the same
    // side of "0" as a negative one.
    EXPECT_TRUE(BeforeZero(QString()));
    // The minus sign comes before the digits in character order, which is why "-1" is found
    // without being converted to a number.
    EXPECT_TRUE(BeforeZero(u"-1"_s));
    EXPECT_FALSE(BeforeZero(u"0"_s));
    // "00" starts with "0" and is longer, so it sorts behind it. Read as a number it would be
    // equal, and AtOrBeforeZero would then have to accept it below.
    EXPECT_FALSE(BeforeZero(u"00"_s));
    EXPECT_FALSE(BeforeZero(u"1"_s));
    EXPECT_TRUE(AtOrBeforeZero(u"0"_s));
    EXPECT_TRUE(AtOrBeforeZero(QString()));
    EXPECT_FALSE(AtOrBeforeZero(u"00"_s));
    EXPECT_FALSE(AtOrBeforeZero(u"12"_s));
}

// Most of these relations hold a part against its whole, and equality is allowed: K84S 5 with
// K84SW 6 fails, 6 with 6 passes. Where a check is limited to some forms, the same kind of broken
// pair is repeated at a form outside them and must pass.
TEST_F(TotalsSheetChecksTest, RelationsWithinTheSheet)
{
    // Takes plain numbers only, so a missing value cannot be written with it; the relations here
    // are tested on filled columns.
    const auto v = [](std::initializer_list<std::pair<const char*, int>> values) {
        QVariantMap m;
        for (const auto& [k, n] : values)
            m.insert(QString::fromLatin1(k), n);
        return m;
    };
    // The limits are tested on both sides. 93B lets a school without foreigners pass up to 160
    // pupils and reports it from 161. 99A allows 30 percent, so of 10 pupils 3 pass and 4 fail.
    // 100A also reports a Waldorf school of kind "S", although 100w leaves that kind out.
    expectCases({
        {"91A fails", TotalsForm("G "), v({{"K84S", 5}, {"K84SW", 6}}), "91A", Check91A, true},
        {"91A passes", TotalsForm("G "), v({{"K84S", 6}, {"K84SW", 6}}), "91A", Check91A, false},
        {"93A fails", TotalsForm("G "), v({{"K84AL", 1}, {"K84ALW", 2}}), "93A", Check93A, true},
        {"93A passes", TotalsForm("G "), v({{"K84AL", 2}, {"K84ALW", 2}}), "93A", Check93A, false},
        {"93B at 160", TotalsForm("G "), v({{"K84S", 160}}), "93B", Check93B, false},
        {"93B at 161", TotalsForm("G "), v({{"K84S", 161}}), "93B", Check93B, true},
        {"93B with foreigners", TotalsForm("G "), v({{"K84S", 500}, {"K84AL", 1}}), "93B", Check93B, false},
        {"94A fails", TotalsForm("G "), v({{"K84BEH", 1}, {"K84BEHW", 2}}), "94A", Check94A, true},
        {"94A not at WB", TotalsForm("WB"), v({{"K84BEH", 1}, {"K84BEHW", 2}}), "94A", Check94A, false},
        {"95A fails", TotalsForm("WB"), v({{"K84X95", 1}, {"K84X95W", 2}}), "95A", Check95A, true},
        {"95A passes", TotalsForm("WB"), v({{"K84X95", 2}, {"K84X95W", 2}}), "95A", Check95A, false},
        {"96A fails", TotalsForm("WB"), v({{"K84X96", 0}, {"K84X96W", 1}}), "96A", Check96A, true},
        {"96A only at WB", TotalsForm("G "), v({{"K84X96", 0}, {"K84X96W", 1}}), "96A", Check96A, false},
        {"99A at 30 percent", TotalsForm("WB"), v({{"K84S", 10}, {"K84X99", 3}}), "99A", Check99A, false},
        {"99A above 30 percent", TotalsForm("WB"), v({{"K84S", 10}, {"K84X99", 4}}), "99A", Check99A, true},
        {"99B fails", TotalsForm("WB"), v({{"K84X99", 1}, {"K84X99W", 2}}), "99B", Check99B, true},
        {"99B passes", TotalsForm("WB"), v({{"K84X99", 2}, {"K84X99W", 1}}), "99B", Check99B, false},
        {"100A fails", TotalsForm("G "), v({{"K84GEMU", 1}, {"K84GEMUW", 2}}), "100A", Check100A, true},
        {"100A at a Waldorf school of kind S", WaldorfOfKind("S"), v({{"K84GEMU", 1}, {"K84GEMUW", 2}}), "100A",
         Check100A, true},
        {"100A not at a special-needs school", TotalsForm("S "), v({{"K84GEMU", 1}, {"K84GEMUW", 2}}), "100A", Check100A,
         false},
        {"100B fails", TotalsForm("G "), v({{"K84S", 3}, {"K84GEMU", 4}}), "100B", Check100B, true},
        {"100B passes", TotalsForm("G "), v({{"K84S", 4}, {"K84GEMU", 4}}), "100B", Check100B, false},
        {"100C fails", TotalsForm("G "), v({{"K84SW", 1}, {"K84GEMUW", 2}}), "100C", Check100C, true},
        {"100C without female focus pupils", TotalsForm("G "), v({{"K84SW", 0}, {"K84GEMUW", 0}}), "100C", Check100C,
         false},
        {"105I fails", TotalsForm("BK"), v({{"K84X105", 1}, {"K84X105W", 2}}), "105I", Check105I, true},
        {"107I fails", TotalsForm("BK"), v({{"K84X107", 1}, {"K84X107W", 2}}), "107I", Check107I, true},
        {"108I fails", TotalsForm("BK"), v({{"K84X108", 1}, {"K84X108W", 2}}), "108I", Check108I, true},
        {"109I fails", TotalsForm("BK"), v({{"K84X109", 1}, {"K84X109W", 2}}), "109I", Check109I, true},
        {"110I fails", TotalsForm("BK"), v({{"K84X110", 1}, {"K84X110W", 2}}), "110I", Check110I, true},
        {"110I passes", TotalsForm("BK"), v({{"K84X110", 2}, {"K84X110W", 2}}), "110I", Check110I, false},
    });
}

TEST_F(TotalsSheetChecksTest, GenderDiversAndWithoutEntry)
{
    const auto v = [](std::initializer_list<std::pair<const char*, int>> values) {
        QVariantMap m;
        for (const auto& [k, n] : values)
            m.insert(QString::fromLatin1(k), n);
        return m;
    };
    // 111A holds the sum of both counts against all pupils: 2 + 1 = 3 fails against 2 and passes
    // against 3. 111B adds female and divers pupils: 9 + 2 = 11 fails against 10, while 8 + 2 = 10
    // passes. For 111C, with 20 pupils of whom 10 are female, a sum of 2 passes and 3 fails.
    expectCases({
        {"111A fails", TotalsForm("G "), v({{"K84S", 2}, {"K84DIV", 2}, {"K84OAGR", 1}}), "111A", Check111A, true},
        {"111A passes", TotalsForm("G "), v({{"K84S", 3}, {"K84DIV", 2}, {"K84OAGR", 1}}), "111A", Check111A, false},
        {"111B fails", TotalsForm("G "), v({{"K84S", 10}, {"K84SW", 9}, {"K84DIV", 2}}), "111B", Check111B, true},
        {"111B passes", TotalsForm("G "), v({{"K84S", 10}, {"K84SW", 8}, {"K84DIV", 2}}), "111B", Check111B, false},
        {"111C at 2", TotalsForm("G "), v({{"K84S", 20}, {"K84SW", 10}, {"K84DIV", 1}, {"K84OAGR", 1}}), "111C", Check111C,
         false},
        {"111C at 3", TotalsForm("G "), v({{"K84S", 20}, {"K84SW", 10}, {"K84DIV", 2}, {"K84OAGR", 1}}), "111C", Check111C,
         true},
        {"111H missing", TotalsForm("G "), QVariantMap{{u"K84DIV"_s, QVariant()}}, "111H", Check111H, true},
        {"111H present", TotalsForm("G "), QVariantMap{}, "111H", Check111H, false},
        {"111H without sheet", TotalsForm("G "), std::nullopt, "111H", Check111H, true},
        {"112H missing", TotalsForm("G "), QVariantMap{{u"K84OAGR"_s, QVariant()}}, "112H", Check112H, true},
        {"112H present", TotalsForm("G "), QVariantMap{}, "112H", Check112H, false},
    });
}

// 111I, 111W and 111Z sum every class row of the school, those of "Z01"
// included; 91z compares the run's totals, which leave them out.
TEST_F(TotalsSheetChecksTest, VocationalGenderChecksCountEveryClassRow)
{
    // Writes a class row into Satz81 of the survey, in contrast to the other tables, which hand
    // their classes to run. The class name is made from the id, so two rows of a case never share
    // one.
    const auto classRow = [&](qint64 id, const char* track, int pupils, int female) {
        surveyRow(u"Satz81"_s, {{u"K81SatzID"_s, id},
                                {u"K81XYKL"_s, QStringLiteral("K%1").arg(id)},
                                {u"K81SGL"_s, QString::fromLatin1(track)},
                                {u"K81S"_s, pupils},
                                {u"K81SW"_s, female}});
    };
    // The class rows are the same for all cases, so a case carries only the two counts of the
    // sheet that vary.
    struct Case {
        const char* name;
        int divers;
        int withoutEntry;
        const char* code;
        ClassFormFn check;
        bool fails;
    };
    // 8 pupils, 4 female in "A12"; 2 pupils, 0 female in "Z01".
    const std::vector<Case> cases = {
        {"111I within all rows", 6, 4, "111I", Check111I, false},
        {"111I above all rows", 6, 5, "111I", Check111I, true},
        {"111W within the male pupils of all rows", 3, 3, "111W", Check111W, false},
        {"111W above them", 4, 3, "111W", Check111W, true},
        {"111Z at a fifth of the male pupils", 1, 0, "111Z", Check111Z, false},
        {"111Z above it", 1, 1, "111Z", Check111Z, true},
    };
    // Both rows together give 10 pupils, 4 of them female and 6 male. 111I allows 6 + 4 = 10 and
    // reports 11; 111W allows 3 + 3 = 6 and reports 7; a fifth of 6 is 1.2, so 111Z allows 1 and
    // reports 2. Without "Z01" the limits would be 8, 4 and 0.8, and the passing cases would fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed in each round because the same two ids are written again.
        clearSchoolRows();
        classRow(9001, "A12", 8, 4);
        classRow(9002, "Z01", 2, 0);
        zeroSheet({{u"K84DIV"_s, c.divers}, {u"K84OAGR"_s, c.withoutEntry}});
        EXPECT_EQ(run(TotalsForm("BK"), {}, c.code, c.check),
                  c.fails ? QStringList{QString::fromLatin1(c.code)} : QStringList());
    }
    // A missing value counts 0.
    clearSchoolRows();
    // With no pupils the limit is 0, so the check stays silent only if both empty columns add up
    // to 0.
    classRow(9001, "A12", 0, 0);
    zeroSheet({{u"K84DIV"_s, QVariant()}, {u"K84OAGR"_s, QVariant()}});
    EXPECT_TRUE(run(TotalsForm("BK"), {}, "111I", Check111I).isEmpty());
}

TEST_F(TotalsSheetChecksTest, VocationalLinesAgainstTheirClasses)
{
    // Makes a class whose numbers are written into the row by a callback. The callback copies its
    // arguments, since it runs after this call has returned.
    const auto cls = [](const char* track, int pupils, int female, int foreign, int foreignFemale) {
        return FormClass(QString(), QString(), [=](ClassCheckRow& r) {
            r.K81SGL = QString::fromLatin1(track);
            r.K81S = pupils;
            r.K81SW = female;
            r.K81AL = foreign;
            r.K81ALW = foreignFemale;
        });
    };
    // A01 and A13 count towards line 98, A12 towards 101 and 105, A13 to 108.
    const QVector<ClassCheckRow> classes = {cls("A01", 20, 10, 3, 1), cls("A13", 10, 4, 2, 1), cls("A12", 12, 5, 4, 2),
                                            cls("B01", 30, 10, 9, 9)};
    // Unlike the helpers of the same name above, this one takes QVariant, because the "missing
    // passes" cases need a null value.
    const auto v = [](std::initializer_list<std::pair<const char*, QVariant>> values) {
        QVariantMap m;
        for (const auto& [k, n] : values)
            m.insert(QString::fromLatin1(k), n);
        return m;
    };
    expectCases({
        {"98z agrees", TotalsForm("BK"), v({{"K84X98", 5}}), "98z", Check98z, false, classes},
        {"98z differs", TotalsForm("BK"), v({{"K84X98", 6}}), "98z", Check98z, true, classes},
        {"98z missing passes", TotalsForm("BK"), v({{"K84X98", QVariant()}}), "98z", Check98z, false, classes},
        {"98w agrees", TotalsForm("BK"), v({{"K84X98W", 2}}), "98w", Check98w, false, classes},
        {"98w differs", TotalsForm("BK"), v({{"K84X98W", 0}}), "98w", Check98w, true, classes},
        {"98w missing passes", TotalsForm("BK"), v({{"K84X98W", QVariant()}}), "98w", Check98w, false, classes},
        {"101z agrees", TotalsForm("BK"), v({{"K84X101", 4}}), "101z", Check101z, false, classes},
        {"101z differs", TotalsForm("BK"), v({{"K84X101", 3}}), "101z", Check101z, true, classes},
        {"101z missing passes", TotalsForm("BK"), v({{"K84X101", QVariant()}}), "101z", Check101z, false, classes},
        {"101w agrees", TotalsForm("BK"), v({{"K84X101W", 2}}), "101w", Check101w, false, classes},
        {"101w differs", TotalsForm("BK"), v({{"K84X101W", 1}}), "101w", Check101w, true, classes},
        {"101w missing passes", TotalsForm("BK"), v({{"K84X101W", QVariant()}}), "101w", Check101w, false, classes},
        {"105Z agrees", TotalsForm("BK"), v({{"K84X105", 7}, {"K84X107", 5}}), "105Z", Check105Z, false, classes},
        {"105Z differs", TotalsForm("BK"), v({{"K84X105", 7}, {"K84X107", 4}}), "105Z", Check105Z, true, classes},
        {"105W agrees", TotalsForm("BK"), v({{"K84X105W", 2}, {"K84X107W", 3}}), "105W", Check105W, false, classes},
        {"105W differs", TotalsForm("BK"), v({{"K84X105W", 2}}), "105W", Check105W, true, classes},
        {"108Z agrees", TotalsForm("BK"), v({{"K84X108", 5}, {"K84X109", 3}, {"K84X110", 2}}), "108Z", Check108Z, false,
         classes},
        {"108Z differs", TotalsForm("BK"), v({{"K84X108", 5}}), "108Z", Check108Z, true, classes},
        {"108W agrees", TotalsForm("BK"), v({{"K84X108W", 1}, {"K84X109W", 1}, {"K84X110W", 2}}), "108W", Check108W, false,
         classes},
        {"108W differs", TotalsForm("BK"), v({{"K84X110W", 5}}), "108W", Check108W, true, classes},
    });
}

}  // namespace

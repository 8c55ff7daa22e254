// The last checks of a class at schools that are not vocational colleges:
// nationality rows, care rows, the class teacher and the teaching lines,
// and which of them run per school kind and survey.
#include "surveys/kld/checks/ClassCaseBuilders.h"
#include "surveys/kld/checks/ClassCheckHarness.h"

#include "plausi/PlausiState.h"
#include "plausi/rules/ClassRuleTables.h"
#include "plausi/rules/LeaverRuleTables.h"
#include "support/SampleSurveyRows.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace surveys::kld::checks;
using plausi::data::ClassCheckRow;
using plausi::data::ClassChildCheckRow;
using plausi::data::OriginCheckRow;
using plausi::data::TextPairRow;
using surveys_testing::ClassSchool;
using surveys_testing::Once;

namespace {

// Builds a class whose findings carry the key made of grade and K81P, so "05" gives "05A". The
// change runs last and can therefore override any default, K81P included, as the class 91R further
// down does.
ClassCheckRow NationalityClass(const QString& grade, const std::function<void(ClassCheckRow&)>& change = {})
{
    // The defaults are tuned to the cases: 3 in K81AL and 1 in K81ALW equal the sums of twoRows,
    // 10 in K81SW out of 20 makes a mixed class, the care sums are measured against the 20, and
    // organisation form "1" keeps XC41 quiet. Changing a number here shifts the expected findings
    // of many cases.
    ClassCheckRow r{.K81JG = grade, .K81P = u"A"_s, .K81SGL = u"R"_s, .K81KART = u"R"_s, .K81S = 20, .K81SW = 10,
                    .K81AL = 3, .K81ALW = 1, .K81OF = u"1"_s, .K81ADKZ = u"A"_s};
    // Calling an empty std::function throws std::bad_function_call, so the default argument has to
    // be skipped.
    if (change)
        change(r);
    return r;
}

// Adds a part to the class key: grade "10", K81P "A" and part "01" give "10A01". The part fields
// are set before the caller's change, which can still replace them. Capturing by reference is fine
// because NationalityClass calls the lambda before it returns.
ClassCheckRow NationalityPart(const QString& grade, const QString& part, const QString& partGrade,
                   const std::function<void(ClassCheckRow&)>& change = {})
{
    return NationalityClass(grade, [&](ClassCheckRow& r) {
        r.K81TK = part;
        r.K81JGT = partGrade;
        if (change)
            change(r);
    });
}

// The returned function keeps the pointer and converts the text when it is called, so the argument
// must outlive it. String literals, as used in the cases, do.
std::function<void(ClassCheckRow&)> Organisation(const char16_t* of)
{
    return [of](ClassCheckRow& r) { r.K81OF = QString::fromUtf16(of); };
}

// The first number is compared with K81AL, the second with K81ALW. An empty code is a legal
// argument and stands for a row whose nationality was left blank.
ClassChildCheckRow Nat(const QString& key, const QString& code, int pupils, int girls = 0)
{
    return ClassChildCheckRow{.classKey = key, .code = code, .first = pupils, .second = girls};
}

// Five pupils by default, so that a row does not count as a kind without pupils unless a case asks
// for that with 0.
ClassChildCheckRow Care(const QString& key, const QString& code, int pupils = 5)
{
    return ClassChildCheckRow{.classKey = key, .code = code, .first = pupils};
}

// Cases fill it by designated initialisers and name just the lists they need. The others stay
// empty, which is itself an input: with no teaching lines KLDA is silent, while KLDB reports.
struct Rows {
    QVector<ClassChildCheckRow> nationality;
    QVector<ClassChildCheckRow> care;
    QVector<TextPairRow> teachers;
    QVector<TextPairRow> lessons;
    QVector<OriginCheckRow> origins;
};

// The form is passed as the two characters the cases use, with a trailing blank where the short
// name has one letter, as in "G " or "S ". The optional adjust changes the school context, for
// instance to turn on open all-day teaching.
ClassSchool NationalitySchool(const char16_t* form, const Rows& rows, std::function<void(core::SchoolContext&)> adjust = {})
{
    ClassSchool s{QString::fromUtf16(form)};
    s.adjust = std::move(adjust);
    // The rows are captured by copy because this function is stored in the school and can be
    // called after the Rows argument, often a temporary, is gone.
    s.data = [rows](ClassRunData& d) {
        d.nationalityRows = rows.nationality;
        d.careRows = rows.care;
        d.teacherCodes = rows.teachers;
        d.lessonClasses = rows.lessons;
        d.originRows = rows.origins;
    };
    return s;
}

// Finds the table entry by its function and returns the whole entry instead of building a new one.
// A case thus runs the check under the code and any further settings the real sequence gives it,
// and a check that was dropped from the table makes the case fail.
ClassCheck NationalityRowOf(bool (*fn)(ClassRun&, const ClassCheckRow&))
{
    for (const ClassCheck& k : NationalityCareChecks())
        if (k.check == fn)
            return k;
    // ADD_FAILURE records the failure and carries on; the fatal gtest macros return without a
    // value and cannot be used in a function that returns a ClassCheck.
    ADD_FAILURE() << "check not in the table";
    return {};
}

// One run of a single check over the given classes of one school. The expected findings are
// compared as a list, so their order and number count as well as their text.
struct NationalityCase {
    const char* name;
    ClassSchool school;
    QVector<ClassCheckRow> rows;
    bool (*check)(ClassRun&, const ClassCheckRow&);
    QStringList expected;
};

// Gives the same "class|code|info" text that findings are read back as, for example
// "05A|GA1|Nationalität 12". The info is a QString since it can hold an umlaut, and a trailing
// blank in it is kept: a blank code yields "Nationalität " with the blank at the end.
QString WithInfo(const char* id, const char* code, const QString& info)
{
    return QString::fromLatin1(id) + u'|' + QString::fromLatin1(code) + u'|' + info;
}

// Runs the checks one at a time against classes and rows made up in memory, then compares the
// findings. The database supplies the code tables, the school directory and the table the findings
// are written to.
class NationalityCareChecksTest : public ::testing::Test, protected surveys_testing::ClassCheckHarness {
protected:
    // The sample nationality keys ("000", "121", "129", "137", "160", "163",
    // "199" of a nationality no longer given, and three blanks for the key
    // without text) and the care kinds of the school form ("1", and "0" at a
    // primary school).
    void loadCodeTables(const QString& form)
    {
        // The form must be set before the two loads, because the care kinds that get loaded depend
        // on it.
        surveys_testing::SetSchoolKind(t.app, u"100001"_s, form);
        EXPECT_TRUE(plausi::LoadRuleTableNationalitaeten(t.app).ok());
        EXPECT_TRUE(plausi::LoadRuleTableBetreuung(t.app).ok());
        // Seven keys and the three-blank one make eight. An ASSERT leaves just this helper, so the
        // calling case still runs on and shows its own failure too.
        ASSERT_EQ(plausi::State(t.app).rules.count(u"Nationalitaeten"_s), 8);
    }

    // The code tables are loaded anew for each case because the school form can differ from the
    // case before.
    void run(const QList<NationalityCase>& cases)
    {
        for (const NationalityCase& c : cases) {
            SCOPED_TRACE(c.name);
            loadCodeTables(c.school.form);
            // Many cases use class 05A, so findings left over from the previous case would be read
            // as results of this one.
            t.admin(u"DELETE FROM PlausiTabelle"_s);
            // The sequence handed over holds a single check, which means no other check can add a
            // finding or stop the class before it is reached.
            EXPECT_EQ(findingsWithInfo(c.school, {NationalityRowOf(c.check)}, c.rows), c.expected);
        }
    }
};

TEST_F(NationalityCareChecksTest, NationalityRows)
{
    const QVector<ClassCheckRow> a = {NationalityClass(u"05"_s)};
    const auto nat = [](QVector<ClassChildCheckRow> rows) { return NationalitySchool(u"GY", {.nationality = rows}); };
    // Sets the class's own foreign pupils and girls, to be held against the sums of the rows. With
    // twoRows these are 2 + 1 = 3 pupils and 1 + 0 = 1 girl, so foreign(3, 1) agrees.
    const auto foreign = [](int n, int girls) {
        return QVector<ClassCheckRow>{NationalityClass(u"05"_s, [n, girls](ClassCheckRow& r) {
            r.K81AL = n;
            r.K81ALW = girls;
        })};
    };
    // Despite its parameter's name this sets K81SW. With 20 it equals the K81S of
    // NationalityClass, which makes the class all girls.
    const auto all = [](int pupils) {
        return QVector<ClassCheckRow>{NationalityClass(u"05"_s, [pupils](ClassCheckRow& r) { r.K81SW = pupils; })};
    };
    // Both rows have fewer girls than pupils, 1 of 2 and 0 of 1, so an all-girls class contradicts
    // both and two findings are expected.
    const QVector<ClassChildCheckRow> twoRows = {Nat(u"05A"_s, u"121"_s, 2, 1), Nat(u"05A"_s, u"000"_s, 1, 0)};
    // In the first case "12" is reported although "121" is a known key, so the whole code has to
    // match, and the row of 05B stays out of 05A's findings. Three rows of code 121, at places 1,
    // 2 and 4, form the pairs 1-2, 1-4 and 2-4 and give three findings. For GF3 the boys are the
    // difference: foreign(4, 1) has 3, twoRows has 1 + 1 = 2, which is reported; foreign(2, 2) has
    // 0 and so does an empty list.
    run({
        {"GA1 an unknown code and the empty one",
         nat({Nat(u"05A"_s, u"121"_s, 1), Nat(u"05A"_s, u"12"_s, 1), Nat(u"05A"_s, {}, 1), Nat(u"05B"_s, u"9"_s, 1)}),
         a, GA1, {WithInfo("05A", "GA1", u"Nationalität 12"_s), WithInfo("05A", "GA1", u"Nationalität "_s)}},
        {"GA2 no pupils", nat({Nat(u"05A"_s, u"121"_s, 0), Nat(u"05A"_s, u"000"_s, 1)}), a, GA2,
         {WithInfo("05A", "GA2", u"Nationalität 121"_s)}},
        {"GA3 records nothing", nat({Nat(u"05A"_s, u"121"_s, 1, 7)}), a, GA3, {}},
        {"GB an empty code with pupils, a code without",
         nat({Nat(u"05A"_s, {}, 2), Nat(u"05A"_s, u"121"_s, 0), Nat(u"05A"_s, u"000"_s, 1), Nat(u"05A"_s, {}, 0)}), a,
         GB, {WithInfo("05A", "GB", u"Nationalität "_s), WithInfo("05A", "GB", u"Nationalität 121"_s)}},
        {"GC more girls than pupils", nat({Nat(u"05A"_s, u"121"_s, 1, 2), Nat(u"05A"_s, u"000"_s, 2, 2)}), a, GC,
         {WithInfo("05A", "GC", u"Nationalität 121"_s)}},
        {"GD three rows of one code, three pairs",
         nat({Nat(u"05A"_s, u"121"_s, 1), Nat(u"05A"_s, u"121"_s, 1), Nat(u"05A"_s, u"000"_s, 1),
              Nat(u"05A"_s, u"121"_s, 1)}),
         a, GD,
         {WithInfo("05A", "GD", u"Nationalität 121"_s), WithInfo("05A", "GD", u"Nationalität 121"_s),
          WithInfo("05A", "GD", u"Nationalität 121"_s)}},
        {"GE an all-girls class", nat(twoRows), all(20), GE, {WithInfo("05A", "GE", u"Nationalität 121"_s),
                                                              WithInfo("05A", "GE", u"Nationalität 000"_s)}},
        {"GE not in a mixed class", nat(twoRows), a, GE, {}},
        {"GF1 the foreign pupils", nat(twoRows), foreign(4, 1), GF1, {Once("05A", "GF1")}},
        {"GF1 agree", nat(twoRows), foreign(3, 1), GF1, {}},
        {"GF1 no rows, no foreign pupils", nat({}), foreign(0, 0), GF1, {}},
        {"GF1 no rows, one foreign pupil", nat({}), foreign(1, 0), GF1, {Once("05A", "GF1")}},
        {"GF2 the foreign girls", nat(twoRows), foreign(3, 2), GF2, {Once("05A", "GF2")}},
        {"GF3 the foreign boys", nat(twoRows), foreign(4, 1), GF3, {Once("05A", "GF3")}},
        {"GF3 no rows, as many girls", nat({}), foreign(2, 2), GF3, {}},
        {"GH1 an unspecified nationality", nat({Nat(u"05A"_s, u"299"_s, 1), Nat(u"05A"_s, u"599"_s, 1)}), a, GH1,
         {Once("05A", "GH1")}},
        {"GH2 stateless, two pupils", nat({Nat(u"05A"_s, u"998"_s, 2)}), a, GH2, {Once("05A", "GH2")}},
        {"GH2 one pupil", nat({Nat(u"05A"_s, u"999"_s, 1)}), a, GH2, {}},
    });
}

TEST_F(NationalityCareChecksTest, AVocationalCollegesNationalityRowsByItsShortName)
{
    // The class is identified by K81XYKL and K81TK together, which gives the finding key "FIA1".
    ClassCheckRow fia{.K81TK = u"1"_s, .K81XYKL = u"FIA"_s, .K81AL = 2};
    // Has no classKey at all and must still be found, by its vocational class key and part class.
    ClassChildCheckRow own{.vocationalClassKey = u"FIA"_s, .partClass = u"1"_s, .code = u"121"_s, .first = 0};
    // Carries the very text "FIA1" as classKey but belongs to FIB. Matching by classKey would
    // bring in a second GA2 finding, for code 000, since this row has no pupils either.
    ClassChildCheckRow other{.classKey = u"FIA1"_s, .vocationalClassKey = u"FIB"_s, .partClass = u"1"_s,
                             .code = u"000"_s, .first = 0};
    run({
        {"GA2 the class's row only", NationalitySchool(u"BK", {.nationality = {own, other}}), {fia}, GA2,
         {WithInfo("FIA1", "GA2", u"Nationalität 121"_s)}},
        {"GF1 its sum", NationalitySchool(u"BK", {.nationality = {own, other}}), {fia}, GF1, {Once("FIA1", "GF1")}},
    });
}

// Whether a class counts as upper school is tested by both grade fields: EF as the grade, and Q1
// as the part grade of a class in grade 10. Grade 10 by itself does not count.
TEST_F(NationalityCareChecksTest, CareRows)
{
    const auto care = [](const char16_t* form, QVector<ClassChildCheckRow> rows,
                         std::function<void(core::SchoolContext&)> adjust = {}) {
        return NationalitySchool(form, {.care = rows}, std::move(adjust));
    };
    // This setting works in both directions: it silences XC2 for kind 5 and is what lets XC33
    // report kinds 8 and 9.
    const auto openAllDay = [](core::SchoolContext& s) { s.IsOpenAllDaySchool = true; };
    // The blanks around the letter are part of the value the case sets.
    const auto waldorfA = [](core::SchoolContext& s) { s.SchoolKindCode = u" A "_s; };
    const QString b5 = u"Betreuung 5"_s;
    // The same two rows of kind 5 give one finding under XC2 but two under XC311. XC33 likewise
    // stops at the first match in row order, so rows 9 and 8 give "Betreuung 9" alone, while XC312
    // lists both. The sum cases are held against the 20 pupils of NationalityClass: 12 + 7 = 19 is
    // reported, 12 + 8 = 20 is not, and no care rows at all is reported unless the class is in the
    // upper school. The XC41 to XC44 findings need organisation form "2", as the default "1" keeps
    // them quiet.
    run({
        {"XA an unknown care kind", care(u"G ", {Care(u"05A"_s, u"1"_s), Care(u"05A"_s, u"7"_s)}), {NationalityClass(u"05"_s)},
         XA, {WithInfo("05A", "XA", u"Betreuung 7"_s)}},
        {"XA2 care in the upper school", care(u"GY", {Care(u"EFA"_s, u"1"_s)}), {NationalityClass(u"EF"_s)}, XA2,
         {Once("EFA", "XA2")}},
        {"XA2 a part class of grade Q1", care(u"GY", {Care(u"10A01"_s, u"1"_s)}), {NationalityPart(u"10"_s, u"01"_s, u"Q1"_s)},
         XA2, {Once("10A01", "XA2")}},
        {"XA2 grade 10", care(u"GY", {Care(u"10A"_s, u"1"_s)}), {NationalityClass(u"10"_s)}, XA2, {}},
        {"XB an empty kind with pupils, a kind without",
         care(u"G ", {Care(u"05A"_s, {}, 3), Care(u"05A"_s, u"1"_s, 0), Care(u"05A"_s, u"1"_s, 2)}),
         {NationalityClass(u"05"_s)}, XB, {WithInfo("05A", "XB", u"Betreuung "_s), WithInfo("05A", "XB", u"Betreuung 1"_s)}},
        {"XC2 kind 5 once", care(u"G ", {Care(u"03A"_s, u"5"_s), Care(u"03A"_s, u"5"_s)}), {NationalityClass(u"03"_s)}, XC2,
         {WithInfo("03A", "XC2", b5)}},
        {"XC2 not at an open all-day school", care(u"G ", {Care(u"03A"_s, u"5"_s)}, openAllDay), {NationalityClass(u"03"_s)},
         XC2, {}},
        {"XC311 case A at a Waldorf school of kind ' A '",
         care(u"FW", {Care(u"05A"_s, u"5"_s), Care(u"05A"_s, u"5"_s)}, waldorfA), {NationalityClass(u"05"_s)}, XC311,
         {WithInfo("05A", "XC311", b5), WithInfo("05A", "XC311", b5)}},
        {"XC311 case B at S in grade 85", care(u"S ", {Care(u"85A"_s, u"5"_s)}), {NationalityClass(u"85"_s)}, XC311,
         {WithInfo("85A", "XC311", b5)}},
        {"XC311 case B not in grade 05", care(u"S ", {Care(u"05A"_s, u"5"_s)}), {NationalityClass(u"05"_s)}, XC311, {}},
        {"XC311 neither case at GY", care(u"GY", {Care(u"05A"_s, u"5"_s)}), {NationalityClass(u"05"_s)}, XC311, {}},
        {"XC312 kinds 8 and 9 in grade 05", care(u"FW", {Care(u"05A"_s, u"8"_s), Care(u"05A"_s, u"9"_s)}),
         {NationalityClass(u"05"_s)}, XC312, {WithInfo("05A", "XC312", u"Betreuung 8"_s), WithInfo("05A", "XC312", u"Betreuung 9"_s)}},
        {"XC312 grade 12", care(u"FW", {Care(u"12A"_s, u"8"_s)}), {NationalityClass(u"12"_s)}, XC312, {}},
        {"XC32 kind 6 below grade 05", care(u"S ", {Care(u"03A"_s, u"6"_s)}), {NationalityClass(u"03"_s)}, XC32,
         {WithInfo("03A", "XC32", u"Betreuung 6"_s)}},
        {"XC32 grade 05", care(u"S ", {Care(u"05A"_s, u"6"_s)}), {NationalityClass(u"05"_s)}, XC32, {}},
        {"XC33 the first of 8 and 9", care(u"G ", {Care(u"03A"_s, u"9"_s), Care(u"03A"_s, u"8"_s)}, openAllDay),
         {NationalityClass(u"03"_s)}, XC33, {WithInfo("03A", "XC33", u"Betreuung 9"_s)}},
        {"XC33 not without open all-day", care(u"G ", {Care(u"03A"_s, u"9"_s)}), {NationalityClass(u"03"_s)}, XC33, {}},
        {"XC41 kind 6 outside organisation form 1", care(u"GY", {Care(u"05A"_s, u"6"_s)}),
         {NationalityClass(u"05"_s, Organisation(u"2"))}, XC41, {WithInfo("05A", "XC41", u"Betreuung 6"_s)}},
        {"XC41 organisation form 1", care(u"GY", {Care(u"05A"_s, u"6"_s)}), {NationalityClass(u"05"_s)}, XC41, {}},
        {"XC41 not at G", care(u"G ", {Care(u"05A"_s, u"6"_s)}), {NationalityClass(u"05"_s, Organisation(u"2"))}, XC41, {}},
        {"XC42 kind 7", care(u"GY", {Care(u"05A"_s, u"7"_s)}), {NationalityClass(u"05"_s, Organisation(u"2"))}, XC42,
         {WithInfo("05A", "XC42", u"Betreuung 7"_s)}},
        {"XC43 kind 8", care(u"G ", {Care(u"03A"_s, u"8"_s)}), {NationalityClass(u"03"_s, Organisation(u"2"))}, XC43,
         {WithInfo("03A", "XC43", u"Betreuung 8"_s)}},
        {"XC44 kind 9", care(u"S ", {Care(u"03A"_s, u"9"_s)}), {NationalityClass(u"03"_s, Organisation(u"2"))}, XC44,
         {WithInfo("03A", "XC44", u"Betreuung 9"_s)}},
        {"XC44 not at GY", care(u"GY", {Care(u"03A"_s, u"9"_s)}), {NationalityClass(u"03"_s, Organisation(u"2"))}, XC44, {}},
        {"XC6 pairs of one kind",
         care(u"G ", {Care(u"03A"_s, u"1"_s), Care(u"03A"_s, u"1"_s), Care(u"03A"_s, u"2"_s)}), {NationalityClass(u"03"_s)},
         XC6, {WithInfo("03A", "XC6", u"Betreuung 1"_s)}},
        {"XD care sum against the pupils", care(u"G ", {Care(u"03A"_s, u"1"_s, 12), Care(u"03A"_s, u"2"_s, 7)}),
         {NationalityClass(u"03"_s)}, XD, {Once("03A", "XD")}},
        {"XD care sum agrees", care(u"G ", {Care(u"03A"_s, u"1"_s, 12), Care(u"03A"_s, u"2"_s, 8)}),
         {NationalityClass(u"03"_s)}, XD, {}},
        {"XD no care rows", care(u"G ", {}), {NationalityClass(u"03"_s)}, XD, {Once("03A", "XD")}},
        {"XD not in the upper school", care(u"GY", {}), {NationalityClass(u"EF"_s)}, XD, {}},
        {"XE kinds 5 and 9", care(u"G ", {Care(u"03A"_s, u"5"_s), Care(u"03A"_s, u"9"_s)}), {NationalityClass(u"03"_s)}, XE,
         {Once("03A", "XE")}},
        {"XE kind 5 alone", care(u"G ", {Care(u"03A"_s, u"5"_s)}), {NationalityClass(u"03"_s)}, XE, {}},
        {"XG pupils in care outside organisation form 1", care(u"GY", {Care(u"05A"_s, u"1"_s, 2)}),
         {NationalityClass(u"05"_s, Organisation(u"2"))}, XG, {Once("05A", "XG")}},
        {"XG no pupils", care(u"GY", {Care(u"05A"_s, u"1"_s, 0)}), {NationalityClass(u"05"_s, Organisation(u"2"))}, XG, {}},
    });
}

TEST_F(NationalityCareChecksTest, XC34AppliesByTheSchoolsRegionalKey)
{
    // Two rows of kind 9, yet one finding is expected below: XC34 reports once for the class.
    const ClassSchool school = NationalitySchool(u"G ", {.care = {Care(u"03A"_s, u"9"_s), Care(u"03A"_s, u"9"_s)}});
    // The keys that do not apply are near misses: 334003 differs from 334002 in the last digit,
    // 051110 shares its first three digits with 051000, and 133400 holds 334 but not at the start.
    // The first element spells out std::pair so that the rest can be plain braces.
    for (const auto& [key, applies] : {std::pair{u"051000"_s, true}, {u"334002"_s, true}, {u"334003"_s, false},
                                       {u"051110"_s, false}, {u"133400"_s, false}}) {
        SCOPED_TRACE(qPrintable(key));
        // The key is changed in the school directory, not in the school context, because that is
        // where the check's answer is meant to come from.
        t.directory(u"UPDATE DBS SET Regschl = ? WHERE Schulnr = '100001'"_s, {key});
        t.admin(u"DELETE FROM PlausiTabelle"_s);
        EXPECT_EQ(findingsWithInfo(school, {NationalityRowOf(XC34)}, {NationalityClass(u"03"_s)}),
                  applies ? QStringList{WithInfo("03A", "XC34", u"Betreuung 9"_s)} : QStringList());
    }
    // A school the directory does not know: no check.
    t.directory(u"UPDATE DBS SET Regschl = '051000' WHERE Schulnr = '100001'"_s);
    // The key was first set back to 051000, which applies, so silence can now come just from the
    // missing directory entry. The order matters: after the number is changed, the update by
    // '100001' would no longer find the row.
    t.directory(u"UPDATE DBS SET Schulnr = '199999' WHERE Schulnr = '100001'"_s);
    t.admin(u"DELETE FROM PlausiTabelle"_s);
    EXPECT_EQ(findingsWithInfo(school, {NationalityRowOf(XC34)}, {NationalityClass(u"03"_s)}), QStringList());
}

TEST_F(NationalityCareChecksTest, TheClassAgainstTeachersAndTeachingLines)
{
    const QVector<TextPairRow> teachers = {{u"BER"_s, {}}, {u"KLE"_s, {}}};
    // An empty text means the class has no class teacher, which KLD accepts; a code is reported if
    // it is not among the school's teachers.
    const auto lehk = [](const char16_t* code) {
        return QVector<ClassCheckRow>{NationalityClass(u"05"_s, [code](ClassCheckRow& r) { r.K81LEHK = QString::fromUtf16(code); })};
    };
    const auto lessons = [](const char16_t* form, QVector<TextPairRow> rows) {
        return NationalitySchool(form, {.lessons = rows});
    };
    // A line of grade 05 but of class B: for 05A this is teaching of the grade and not of the
    // class. It therefore triggers KLDA and satisfies KLDB and KLDE.
    const QVector<TextPairRow> only05B = {{u"05"_s, u"B"_s}};
    // For class 05A this matches neither the class nor the grade, which is what KLDE needs in
    // order to report.
    const QVector<TextPairRow> only06A = {{u"06"_s, u"A"_s}};
    const auto reform = [](ClassCheckRow& r) { r.K81RPG = u"M"_s; };
    // An empty list of teaching lines separates the checks: KLDA and KLDE stay silent, KLDB
    // reports every class at an H school. Part classes are matched by K81JGT: 06A01 with part
    // grade 05 is satisfied by the line of 05B, and 05A01 with part grade 06 by the line of 06A.
    // KLDA speaks for a divided class once, on part 01.
    run({
        {"KLD an unknown class teacher", NationalitySchool(u"GY", {.teachers = teachers}), lehk(u"MÜL"), KLD, {Once("05A", "KLD")}},
        {"KLD a known one", NationalitySchool(u"GY", {.teachers = teachers}), lehk(u"KLE"), KLD, {}},
        {"KLD no class teacher", NationalitySchool(u"GY", {.teachers = teachers}), lehk(u""), KLD, {}},
        {"KLD not at a Waldorf school", NationalitySchool(u"FW", {.teachers = teachers}), lehk(u"MÜL"), KLD, {}},
        {"KLDA no teaching of the class", lessons(u"GY", only05B), {NationalityClass(u"05"_s)}, KLDA, {Once("05A", "KLDA")}},
        {"KLDA no teaching lines at all", lessons(u"GY", {}), {NationalityClass(u"05"_s)}, KLDA, {}},
        {"KLDA a class of reform code M", lessons(u"GY", only05B), {NationalityClass(u"05"_s, reform)}, KLDA, {}},
        {"KLDA only on part class 01", lessons(u"GY", only05B),
         {NationalityPart(u"05"_s, u"01"_s, u"05"_s), NationalityPart(u"05"_s, u"02"_s, u"05"_s)}, KLDA, {Once("05A01", "KLDA")}},
        {"KLDB no teaching lines at an H school", lessons(u"H ", {}), {NationalityClass(u"05"_s), NationalityClass(u"06"_s)}, KLDB,
         {Once("05A", "KLDB"), Once("06A", "KLDB")}},
        {"KLDB teaching of the grade", lessons(u"GY", only05B), {NationalityClass(u"05"_s)}, KLDB, {}},
        {"KLDB a part class by its grade", lessons(u"GY", only05B), {NationalityPart(u"06"_s, u"01"_s, u"05"_s)}, KLDB, {}},
        {"KLDB not at G", lessons(u"G ", {}), {NationalityClass(u"05"_s)}, KLDB, {}},
        {"KLDE no teaching of the class or its grade", lessons(u"G ", only06A), {NationalityClass(u"05"_s)}, KLDE,
         {Once("05A", "KLDE")}},
        {"KLDE teaching of the grade", lessons(u"G ", only05B), {NationalityClass(u"05"_s)}, KLDE, {}},
        {"KLDE a part class by its part grade", lessons(u"G ", only06A), {NationalityPart(u"05"_s, u"01"_s, u"06"_s)}, KLDE, {}},
        {"KLDE no teaching lines at all", lessons(u"G ", {}), {NationalityClass(u"05"_s)}, KLDE, {}},
    });
}

TEST_F(NationalityCareChecksTest, JWB1VocationalOriginsAtAnAdultEducationCollege)
{
    // The key ties the row to a class by its full text, here "02A" or "91R"; the school form and
    // kind decide whether and how far the pupils are counted.
    const auto origin = [](const char16_t* key, const char16_t* form, const char16_t* kind, int pupils) {
        return OriginCheckRow{.K82KLAKX = QString::fromUtf16(key), .K82SF = QString::fromUtf16(form),
                              .K82KART = QString::fromUtf16(kind), .K82S = pupils};
    };
    const auto wb = [](QVector<OriginCheckRow> rows) { return NationalitySchool(u"WB", {.origins = rows}); };
    const QVector<ClassCheckRow> a = {NationalityClass(u"02"_s)};
    // The limit lies between 10 and 11: 6 + 4 passes, 6 + 5 is reported. Row order matters in the
    // third case: the kind "wy" ends the scan before its own 5 pupils are added, leaving 6,
    // whereas counting them would already give 11. The 20 pupils of 91R pass because of the
    // class's grade and K81P together.
    run({
        {"JWB1 eleven pupils from BF and FS",
         wb({origin(u"02A", u"BF", u"11", 6), origin(u"02A", u"FS", u"11", 5), origin(u"02A", u"GY", u"11", 9)}), a,
         JWB1, {Once("02A", "JWB1")}},
        {"JWB1 ten pass", wb({origin(u"02A", u"BF", u"11", 6), origin(u"02A", u"FS", u"11", 4)}), a, JWB1, {}},
        {"JWB1 a kind ending in y ends the scan",
         wb({origin(u"02A", u"BF", u"11", 6), origin(u"02A", u"FS", u"wy", 5), origin(u"02A", u"BS", u"11", 9)}), a,
         JWB1, {}},
        {"JWB1 not in an R class of grade 91", wb({origin(u"91R", u"BF", u"11", 20)}),
         {NationalityClass(u"91"_s, [](ClassCheckRow& r) { r.K81P = u"R"_s; })}, JWB1, {}},
    });
}

// Which checks of the stretch run, per school kind and survey: a last check
// reads back which of them ran for the class.
TEST_F(NationalityCareChecksTest, TheSequenceRunsBySchoolKindAndSurvey)
{
    // Static so that the probe can write to it without capturing. A lambda with captures does not
    // convert to the plain function pointer a ClassCheck holds.
    static QStringList ran;
    const auto probe = [](ClassRun& run, const ClassCheckRow&) {
        ran.clear();
        // Walks the table, so the codes come out in table order. The expected lists below must
        // keep that order, with JWB1 at the front.
        for (const ClassCheck& k : NationalityCareChecks())
            if (run.ran(QString::fromLatin1(k.code)))
                ran.append(QString::fromLatin1(k.code));
        return true;
    };
    // A copy, so that the probe is not added to the shared table. It has to stand last, since it
    // can see just the checks that ran before it.
    QList<ClassCheck> checks = NationalityCareChecks();
    checks.append({"PROBE", probe});
    const QStringList allButJWB1 = {
        u"GA1"_s,   u"GA2"_s,   u"GA3"_s,  u"GB"_s,    u"GC"_s,    u"GD"_s,   u"GE"_s,   u"GF1"_s,  u"GF2"_s,
        u"GF3"_s,   u"GH1"_s,   u"GH2"_s,  u"KLD"_s,   u"KLDA"_s,  u"KLDB"_s, u"KLDE"_s, u"XA"_s,   u"XA2"_s,
        u"XB"_s,    u"XC2"_s,   u"XC311"_s, u"XC312"_s, u"XC32"_s, u"XC33"_s, u"XC34"_s, u"XC41"_s, u"XC42"_s,
        u"XC43"_s,  u"XC44"_s,  u"XC6"_s,  u"XD"_s,    u"XE"_s,    u"XG"_s};
    const QStringList all = QStringList{u"JWB1"_s} + allButJWB1;
    // The checks that also run in surveys 3 and 5 at GY and S. The name does not hold for WB,
    // where survey 3 runs none of them.
    const QStringList everySurvey = {u"GA1"_s, u"GA2"_s, u"GB"_s, u"GD"_s, u"GF1"_s};
    struct Expectation {
        const char16_t* form;
        int survey;
        QStringList codes;
    };
    for (const Expectation& e : {Expectation{u"GY", 4, allButJWB1}, Expectation{u"G ", 4, allButJWB1},
                                 Expectation{u"WB", 4, all}, Expectation{u"GY", 3, everySurvey},
                                 Expectation{u"S ", 5, everySurvey}, Expectation{u"WB", 3, {}}}) {
        SCOPED_TRACE(qPrintable(QString::fromUtf16(e.form) + u' ' + QString::number(e.survey)));
        // No rows are needed, because a check counts as having run even when it finds nothing.
        ClassSchool school = NationalitySchool(e.form, {});
        school.survey = e.survey;
        // The marker is replaced as soon as the probe runs. Without it, a probe that was never
        // reached would look the same as the empty list expected for WB in survey 3.
        ran = {u"<not reached>"_s};
        (void)findingsOf(school, checks, {NationalityClass(u"05"_s)});
        EXPECT_EQ(ran, e.codes);
    }
}

}  // namespace

namespace {

// A run over every class of each general demo school with its demo rows:
// the findings of the last stretch of the sequence, by class.
class DemoSchoolsTest : public ::testing::Test {
protected:
    // Runs the complete class sequence on stored survey rows, unlike the tests above, and returns
    // the findings of the last stretch as "class|code|info". School kind and survey number are set
    // before the definition is built from the application state.
    QStringList run(const QString& number, const QString& form)
    {
        surveys_testing::SetSchoolKind(t.app, number, form);
        t.app.SurveyNumber = 4;
        const ClassRunDefinition def = ClassCheckRunDefinition(t.app, windows);
        plausi::RunChecks(t.app, def, plausi::CheckRunMode::AllRecords);
        // The run also writes findings of earlier checks. Filtering by the codes of these two
        // tables leaves them out of the result.
        QSet<QString> codes;
        for (const QList<ClassCheck>* table : {&OriginShareChecks(), &NationalityCareChecks()})
            for (const ClassCheck& k : *table)
                codes.insert(QString::fromLatin1(k.code));
        QStringList found;
        // The findings table is shared by the schools of a test, so the school number has to be in
        // the condition. Sorting by class and code fixes the order the expected lists are written
        // in.
        auto rs = t.app.db.AdminDb->openRecordset(
            u"SELECT ID, Trim(Symbol), Info FROM PlausiTabelle WHERE Beleg = 8 AND zSNR = ? ORDER BY ID, Symbol"_s,
            {number});
        // A text no finding can equal makes the comparison fail even for schools where an empty
        // list is expected.
        if (!rs.ok())
            return {u"<unreadable>"_s};
        // The info is trimmed here, so a finding without info ends in the bare separator, as in
        // "2EA|KLD|".
        for (platform::db::Recordset& r = *rs.value(); !r.eof(); (void)r.moveNext())
            if (codes.contains(r.value(1).toString()))
                found.append(r.value(0).toString() + u'|' + r.value(1).toString() + u'|' + r.value(2).toString().trimmed());
        return found;
    }

    testing_support::InstalledSchool t;
    testing_support::survey_windows::FakeWindows windows;
};

// The demo classes that pass the mandatory entries reach the last stretch.
// At the primary school, with the class kinds of 03A and 04A taken away,
// 1EA passes the rest: it has teaching lines of its own, its class teacher
// BER teaches there and its care rows add up to its pupils. 2EA has its
// teaching lines and care rows too, but its class teacher SCH is not among
// the school's teachers. At the grammar school every class reaches it: the
// class teachers of 05A, 05B and EF are not among its sample teachers;
// Q2 passes, with its class teacher ALT among them and teaching lines of its
// grade. At the adult-education college every class has its teaching
// lines. Every other demo class lacks a mandatory entry and is checked no
// further.
TEST_F(DemoSchoolsTest, AModeOneRunOnEachGeneralDemoSchool)
{
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb);
    // Must follow the insert, as it changes rows the insert has just made. Clearing the class kind
    // makes 03A and 04A fail AA1, which gives the gate check below something to examine.
    t.survey(u"UPDATE Satz81 SET K81KART = Null WHERE zSNR = '100001' AND K81JG In ('03', '04')"_s);
    const QStringList primary = {u"2EA|KLD|"_s};
    const QList<std::tuple<QString, QString, QStringList>> schools = {
        {u"100001"_s, u"G "_s, primary},   {u"100002"_s, u"GY"_s, {u"05A|KLD|"_s, u"05B|KLD|"_s, u"EF|KLD|"_s}}, {u"100003"_s, u"GE"_s, {}},
        {u"100004"_s, u"S "_s, {}},        {u"100006"_s, u"WB"_s, {}},
        {u"100007"_s, u"FW"_s, {}}};
    // Codes a class that failed AA1 may still have: those of the mandatory entries and of the
    // entry combinations.
    QSet<QString> beforeGate;
    for (const QList<ClassCheck>* table : {&MandatoryEntryChecks(), &EntryCombinationChecks()})
        for (const ClassCheck& k : *table)
            beforeGate.insert(QString::fromLatin1(k.code));
    for (const auto& [number, form, expected] : schools) {
        SCOPED_TRACE(qPrintable(number));
        // The run comes first because the query after it reads the findings the run has written.
        EXPECT_EQ(run(number, form), expected);
        // A class that failed AA1 has no finding of a check behind the gate.
        auto rs = t.app.db.AdminDb->openRecordset(
            u"SELECT P.ID, Trim(P.Symbol) FROM PlausiTabelle AS P WHERE P.Beleg = 8 AND P.zSNR = ? AND P.ID In "
            "(SELECT ID FROM PlausiTabelle WHERE Beleg = 8 AND zSNR = ? AND Trim(Symbol) = 'AA1')"_s,
            {number, number});
        // Fatal, because the loop would otherwise dereference a result that is not there.
        ASSERT_TRUE(rs.ok());
        // For a school without an AA1 finding this loop has nothing to go through and passes; the
        // count of 2 at the end of the test proves that it did examine classes at the primary
        // school.
        for (platform::db::Recordset& r = *rs.value(); !r.eof(); (void)r.moveNext())
            EXPECT_TRUE(beforeGate.contains(r.value(1).toString()))
                << qPrintable(r.value(0).toString() + u' ' + r.value(1).toString());
    }
    // The gate was reached: the primary school's classes 03A and 04A fail AA1.
    EXPECT_EQ(t.app.db.AdminDb->scalar(u"SELECT Count(*) FROM PlausiTabelle WHERE zSNR = '100001' AND "
                                       "Trim(Symbol) = 'AA1'"_s).valueOr(0).toInt(),
              2);
}

// The demo schools' master records answer the question on international
// contacts, so their whole-form run does not report it missing; without
// the answer it does.
TEST_F(DemoSchoolsTest, TheDemoMasterRecordsAnswerTheContactsQuestion)
{
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb);
    // A failed query gives -1, which matches neither the 0 nor the 1 expected below and so cannot
    // pass for a real count.
    const auto agik = [this](const QString& number) {
        return t.app.db.AdminDb
            ->scalar(u"SELECT Count(*) FROM PlausiTabelle WHERE zSNR = ? AND Trim(Symbol) = 'AGIK'"_s, {number})
            .valueOr(-1)
            .toInt();
    };
    // The result of run is dropped because it is filtered to the class checks and would not show
    // AGIK; the call is made for the findings it stores.
    for (const auto& [number, form] : {std::pair{u"100001"_s, u"G "_s}, std::pair{u"100002"_s, u"GY"_s},
                                       std::pair{u"100004"_s, u"S "_s}}) {
        SCOPED_TRACE(qPrintable(number));
        (void)run(number, form);
        EXPECT_EQ(agik(number), 0);
    }
    // The answer is removed at one school, which has just been shown to have no such finding. The
    // run must be repeated, since the count reads stored findings and not the survey rows.
    t.survey(u"UPDATE Satz01 SET B01INTKON = Null WHERE zSNR = '100002'"_s);
    (void)run(u"100002"_s, u"GY"_s);
    EXPECT_EQ(agik(u"100002"_s), 1);
}

}  // namespace

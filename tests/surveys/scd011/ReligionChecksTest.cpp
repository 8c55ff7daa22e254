/*
 * Runs the religion checks on rows of Satz42 in newly installed schools and compares the findings
 * they leave, each read as Id, code and a number joined by bars. One table of cases covers the
 * single checks: Cases gives a failing and a passing variant, RunVariant stores its rows and
 * classes and runs the checks, and FindingsOf keeps the code in question. The other tests cover
 * the duplicate-key gate, sums over the whole form, the clearing of old findings, the
 * current-record mode and schools left out. The school's kind is set before rows are added, and
 * rows before the checks run.
 */
#include "SchoolDataFixture.h"

#include "plausi/CheckRun.h"
#include "plausi/PlausiState.h"
#include "surveys/scd011/checks/ReligionChecks.h"
#include "surveys/scd011/checks/SchoolDataCheckRuns.h"

using namespace surveys::scd011::checks;
using namespace scd011_testing;
using testing_support::InstalledSchool;
using Counts = QHash<QString, QVariant>;
using namespace Qt::StringLiterals;

namespace {

// Key parts and counts of one Satz42 row. The count-update test uses it for the key alone and
// leaves the counts empty.
struct RowSpec {
    QString level, focus, section;
    Counts counts;
};

// All that one run starts from. Some checks compare a row with the class data, and cases such as
// DE31b and CC1 differ between failing and passing only in the classes.
struct Variant {
    QList<RowSpec> rows;
    QList<Counts> classes;
};

// One check at a school where it applies. The failing variant must bring at least one finding of
// the code and the passing one none; findings of other codes matter to neither, because RunVariant
// drops them.
struct Case {
    QString name;
    QString form;
    QString number;
    QString code;
    Variant failing;
    Variant passing;
    QString id;  // the Id of the failing variant's finding
};

// Selects by the code field and returns the Id field, so "Religion 04|DC22|1" gives "Religion 04"
// for DC22. Two findings with the same Id give two entries.
QStringList FindingsOf(InstalledSchool& t, const QString& code)
{
    QStringList out;
    for (const QString& f : Findings(t))
        if (f.section(u'|', 1, 1) == code)
            out.append(f.section(u'|', 0, 0));
    return out;
}

// Installs a new school on each call, so nothing the failing variant stored can reach the passing
// one. The order counts: first the kind of school, then rows and classes, and the checks last.
QStringList RunVariant(const Case& c, const Variant& v)
{
    InstalledSchool t;
    StartWithoutSurveyRows(t);
    // The grammar school of the cases has no grammar-school track of its own
    // in the directory.
    t.directory(QStringLiteral("DELETE FROM WeitereSF WHERE SNR = '100002'"));
    SetSchoolKind(t.app, c.number, c.form);
    for (const RowSpec& r : v.rows)
        AddReligionRow(t, r.level, r.focus, r.section, r.counts);
    for (const Counts& k : v.classes)
        AddClass(t, k);
    RunSchoolDataChecks(t.app, plausi::CheckRunMode::AllRecords);
    // One row can break several checks: 3 girls among 2 pupils in S4222 is the failing row of DC22
    // and of DC31 alike, so the other codes have to be filtered out.
    return FindingsOf(t, c.code);
}

// Builds the counts from column names and whole numbers. A column named twice keeps its last
// value, and a Null cannot be given this way.
Counts C(std::initializer_list<std::pair<const char*, int>> values)
{
    Counts out;
    for (const auto& [column, value] : values)
        out.insert(QString::fromLatin1(column), value);
    return out;
}

QList<Case> Cases()
{
    // Each number goes with one form in the cases: g with "G ", gy with "GY", s with "S ", bk with
    // "BK" and fw with "FW". One-letter forms carry a trailing blank.
    const QString g = QStringLiteral("100001"), gy = QStringLiteral("100002"), s = QStringLiteral("100004"),
                  bk = QStringLiteral("100005"), fw = QStringLiteral("100007");
    // The plain row, reused where a case turns on the key or the classes. It agrees with classA01
    // below: 5 pupils and no girls on both sides.
    const Counts five = C({{"S4222", 5}});
    // Belongs to the vocational row with level A01 and focus LE: K81SGL is matched with the level
    // and K81FSP with the focus. DE0131 fails with 6 pupils against its 5.
    const Counts classA01 = {{QStringLiteral("K81SGL"), QStringLiteral("A01")}, {QStringLiteral("K81FSP"), QStringLiteral("LE")},
                             {QStringLiteral("K81S"), 5}, {QStringLiteral("K81SW"), 0}};
    // Several pairs sit on the limit of their check. DC22 fails with 3 girls among 2 pupils and
    // passes with 3 among 3. DI35 works on boys: 4 pupils less 3 girls leave 1 boy, fewer than the
    // 2 boys in S4235, while 2 girls leave 2 and pass. DF2 fails at 1 in S4222 against 2 in S4229
    // and passes at 2 to 2. DF1 has equal counts in both variants and turns on the level, A01 or
    // A12. The Id is "Religion " plus the row's key, so a missing key leaves just the word and its
    // blank.
    return {
        {u"duplicate key"_s, u"G "_s, g, u"BA42"_s, {{{u"04"_s, {}, {}, five}, {u"04"_s, {}, {}, five}}, {}},
         {{{u"04"_s, {}, {}, five}}, {}}, u"Religion 04"_s},
        {u"grade not admissible"_s, u"G "_s, g, u"AA42JG"_s, {{{u"07"_s, {}, {}, five}}, {}},
         {{{u"04"_s, {}, {}, five}}, {}}, u"Religion 07"_s},
        {u"key without pupils"_s, u"G "_s, g, u"DB1"_s, {{{u"04"_s, {}, {}, {}}}, {}},
         {{{u"04"_s, {}, {}, five}}, {}}, u"Religion 04"_s},
        {u"pupils without key"_s, u"G "_s, g, u"DB2"_s, {{{QString(), {}, {}, five}}, {}},
         {{{QString(), {}, {}, {}}}, {}}, u"Religion "_s},
        {u"girls above pupils"_s, u"G "_s, g, u"DC22"_s, {{{u"04"_s, {}, {}, C({{"S4222", 2}, {"S4222W", 3}})}}, {}},
         {{{u"04"_s, {}, {}, C({{"S4222", 3}, {"S4222W", 3}})}}, {}}, u"Religion 04"_s},
        {u"girls above the total"_s, u"G "_s, g, u"DC31"_s, {{{u"04"_s, {}, {}, C({{"S4222", 2}, {"S4222W", 3}})}}, {}},
         {{{u"04"_s, {}, {}, five}}, {}}, u"Religion 04"_s},
        {u"Mennonite girls"_s, u"G "_s, g, u"DC50"_s, {{{u"04"_s, {}, {}, C({{"S4250", 1}, {"S4250W", 2}})}}, {}},
         {{{u"04"_s, {}, {}, C({{"S4250", 2}, {"S4250W", 2}})}}, {}}, u"Religion 04"_s},
        {u"Protestant opt-outs"_s, u"G "_s, g, u"DG35Z"_s, {{{u"04"_s, {}, {}, C({{"S4222", 2}, {"S4235", 3}})}}, {}},
         {{{u"04"_s, {}, {}, C({{"S4222", 3}, {"S4235", 3}})}}, {}}, u"Religion 04"_s},
        {u"Protestant girls' opt-outs"_s, u"G "_s, g, u"DG35W"_s,
         {{{u"04"_s, {}, {}, C({{"S4222", 4}, {"S4222W", 1}, {"S4235", 2}, {"S4235W", 2}})}}, {}},
         {{{u"04"_s, {}, {}, C({{"S4222", 4}, {"S4222W", 2}, {"S4235", 2}, {"S4235W", 2}})}}, {}}, u"Religion 04"_s},
        {u"Catholic opt-outs"_s, u"G "_s, g, u"DG36Z"_s, {{{u"04"_s, {}, {}, C({{"S4223", 1}, {"S4236", 2}})}}, {}},
         {{{u"04"_s, {}, {}, C({{"S4223", 2}, {"S4236", 2}})}}, {}}, u"Religion 04"_s},
        {u"Catholic girls' opt-outs"_s, u"G "_s, g, u"DG36W"_s,
         {{{u"04"_s, {}, {}, C({{"S4223", 4}, {"S4223W", 1}, {"S4236", 2}, {"S4236W", 2}})}}, {}},
         {{{u"04"_s, {}, {}, C({{"S4223", 4}, {"S4223W", 2}, {"S4236", 2}, {"S4236W", 2}})}}, {}}, u"Religion 04"_s},
        {u"Protestant boys' opt-outs"_s, u"G "_s, g, u"DI35"_s,
         {{{u"04"_s, {}, {}, C({{"S4222", 4}, {"S4222W", 3}, {"S4235", 2}})}}, {}},
         {{{u"04"_s, {}, {}, C({{"S4222", 4}, {"S4222W", 2}, {"S4235", 2}})}}, {}}, u"Religion 04"_s},
        {u"Catholic boys' opt-outs"_s, u"G "_s, g, u"DI36"_s,
         {{{u"04"_s, {}, {}, C({{"S4223", 4}, {"S4223W", 3}, {"S4236", 2}})}}, {}},
         {{{u"04"_s, {}, {}, C({{"S4223", 4}, {"S4223W", 2}, {"S4236", 2}})}}, {}}, u"Religion 04"_s},
        {u"total against the classes"_s, u"G "_s, g, u"DE31b"_s, {{{u"04"_s, {}, {}, five}}, {}},
         {{{u"04"_s, {}, {}, five}},
          {{{u"K81JG"_s, u"04"_s}, {u"K81S"_s, 5}, {u"K81SW"_s, 0}}}},
         u"Religion 04"_s},
        {u"girls against the classes"_s, u"G "_s, g, u"DE31Wb"_s, {{{u"04"_s, {}, {}, C({{"S4222", 5}, {"S4222W", 2}})}}, {}},
         {{{u"04"_s, {}, {}, C({{"S4222", 5}, {"S4222W", 2}})}},
          {{{u"K81JG"_s, u"04"_s}, {u"K81S"_s, 5}, {u"K81SW"_s, 2}}}},
         u"Religion 04"_s},
        {u"grade 5 without a grammar-school track"_s, u"GY"_s, gy, u"DK42"_s, {{{u"05"_s, {}, {}, five}}, {}},
         {{{u"07"_s, {}, {}, five}}, {}}, u"Religion 05"_s},
        {u"grade 10 at a listed grammar school"_s, u"GY"_s, u"165566"_s, u"DJ42"_s, {{{u"10"_s, {}, {}, five}}, {}},
         {{{u"09"_s, {}, {}, five}}, {}}, u"Religion 10"_s},
        {u"support focus unknown"_s, u"S "_s, s, u"AA42FS"_s, {{{{}, u"XX"_s, {}, five}}, {}},
         {{{{}, u"LE"_s, {}, five}}, {}}, u"Religion XX"_s},
        {u"support focus not approved"_s, u"S "_s, s, u"AA42FV"_s, {{{{}, u"ES"_s, {}, five}}, {}},
         {{{{}, u"LE"_s, {}, five}}, {}}, u"Religion ES"_s},
        {u"focus without pupils"_s, u"S "_s, s, u"DB1"_s, {{{{}, u"LE"_s, {}, {}}}, {}},
         {{{{}, u"LE"_s, {}, five}}, {}}, u"Religion LE"_s},
        {u"education area unknown"_s, u"FW"_s, fw, u"AA42BB"_s, {{{{}, u"S"_s, {}, five}}, {}},
         {{{{}, u"A"_s, {}, five}}, {}}, u"Religion S"_s},
        {u"vocational duplicate key"_s, u"BK"_s, bk, u"CD"_s,
         {{{u"A01"_s, u"LE"_s, {}, five}, {u"A01"_s, u"LE"_s, {}, five}}, {classA01}},
         {{{u"A01"_s, u"LE"_s, {}, five}}, {classA01}}, u"Religion A01LE"_s},
        {u"vocational level unknown"_s, u"BK"_s, bk, u"CB1"_s, {{{u"Z01"_s, u"LE"_s, {}, five}}, {}},
         {{{u"A01"_s, u"LE"_s, {}, five}}, {}}, u"Religion Z01LE"_s},
        {u"vocational focus unknown"_s, u"BK"_s, bk, u"CB2"_s, {{{u"A01"_s, u"XX"_s, {}, five}}, {}},
         {{{u"A01"_s, u"LE"_s, {}, five}}, {}}, u"Religion A01XX"_s},
        {u"vocational row without classes"_s, u"BK"_s, bk, u"CC1"_s, {{{u"A01"_s, u"LE"_s, {}, five}}, {}},
         {{{u"A01"_s, u"LE"_s, {}, five}}, {classA01}}, u"Religion A01LE"_s},
        {u"vocational girls above pupils"_s, u"BK"_s, bk, u"CE"_s,
         {{{u"A01"_s, u"LE"_s, {}, C({{"S4222", 5}, {"S4224W", 1}})}}, {}},
         {{{u"A01"_s, u"LE"_s, {}, C({{"S4222", 5}, {"S4224", 1}, {"S4224W", 1}})}}, {}}, u"Religion A01LE"_s},
        {u"organisational Protestant"_s, u"BK"_s, bk, u"CNEV"_s,
         {{{u"A12"_s, u"LE"_s, {}, C({{"S4222", 2}, {"S4237", 3}})}}, {}},
         {{{u"A12"_s, u"LE"_s, {}, C({{"S4222", 3}, {"S4237", 3}})}}, {}}, u"Religion A12LE"_s},
        {u"organisational Catholic"_s, u"BK"_s, bk, u"CNKA"_s,
         {{{u"A12"_s, u"LE"_s, {}, C({{"S4223", 2}, {"S4238W", 1}})}}, {}},
         {{{u"A12"_s, u"LE"_s, {}, C({{"S4223", 2}, {"S4223W", 1}, {"S4238W", 1}})}}, {}}, u"Religion A12LE"_s},
        {u"organisational Protestant boys"_s, u"BK"_s, bk, u"DI37"_s,
         {{{u"A01"_s, u"LE"_s, {}, C({{"S4222", 3}, {"S4222W", 2}, {"S4237", 2}})}}, {}},
         {{{u"A01"_s, u"LE"_s, {}, C({{"S4222", 3}, {"S4222W", 1}, {"S4237", 2}})}}, {}}, u"Religion A01LE"_s},
        {u"organisational Catholic boys"_s, u"BK"_s, bk, u"DI38"_s,
         {{{u"A01"_s, u"LE"_s, {}, C({{"S4223", 3}, {"S4223W", 2}, {"S4238", 2}})}}, {}},
         {{{u"A01"_s, u"LE"_s, {}, C({{"S4223", 3}, {"S4223W", 1}, {"S4238", 2}})}}, {}}, u"Religion A01LE"_s},
        {u"vocational row without Christians"_s, u"BK"_s, bk, u"DF1"_s, {{{u"A01"_s, u"LE"_s, {}, C({{"S4227", 5}})}}, {}},
         {{{u"A12"_s, u"LE"_s, {}, C({{"S4227", 5}})}}, {}}, u"Religion A01LE"_s},
        {u"vocational row mostly without denomination"_s, u"BK"_s, bk, u"DF2"_s,
         {{{u"A01"_s, u"LE"_s, {}, C({{"S4222", 1}, {"S4229", 2}})}}, {}},
         {{{u"A01"_s, u"LE"_s, {}, C({{"S4222", 2}, {"S4229", 2}})}}, {}}, u"Religion A01LE"_s},
        {u"vocational total against the classes"_s, u"BK"_s, bk, u"DE0131"_s,
         {{{u"A01"_s, u"LE"_s, {}, C({{"S4222", 6}})}}, {classA01}},
         {{{u"A01"_s, u"LE"_s, {}, five}}, {classA01}}, u"Religion A01LE"_s},
    };
}

// Each case runs twice, in two separate schools. The trace adds the case's name to a failure, as
// the assertions in the loop do not tell which check they belong to.
TEST(ReligionChecksTest, EachCheckFailsItsFailingRowAndPassesItsPassingRow)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name.toStdString());
        const QStringList failed = RunVariant(c, c.failing);
        // Needed besides the loop below: without any finding the loop would have nothing to
        // compare and the case would pass.
        EXPECT_FALSE(failed.isEmpty());
        // The number of findings is left open, since a duplicate key is reported once for each of
        // its rows.
        for (const QString& id : failed)
            EXPECT_EQ(id, c.id);
        // Only the case's own code has to be absent. The passing row of DC22 may well bring DE31b,
        // because no class is added for it.
        EXPECT_EQ(RunVariant(c, c.passing), QStringList());
    }
}

// BA42 is a gate: once a key is found twice, the later checks are skipped for its rows, but the
// rows still get their error counts and their mark as checked.
TEST(ReligionChecksTest, TheDuplicateKeyGateKeepsTheRowsOtherChecksButWritesTheirCounts)
{
    InstalledSchool t;
    StartWithoutSurveyRows(t);
    SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
    AddCatalogueRow(t, QStringLiteral("BA42"), QStringLiteral("H"));
    // Both rows would fail AA42JG (grade 03) and DC22; the gate stops them.
    AddReligionRow(t, QStringLiteral("03"), {}, {}, C({{"S4222", 2}, {"S4222W", 3}}));
    AddReligionRow(t, QStringLiteral("03"), {}, {}, C({{"S4222", 2}, {"S4222W", 3}}));
    RunSchoolDataChecks(t.app, plausi::CheckRunMode::AllRecords);
    // The Id filter leaves out whole-form findings, whose Id starts with SCD011. The two entries
    // read alike because the Id is built from the key 03, which both rows share.
    EXPECT_EQ(Findings(t, QStringLiteral("ID Like 'Religion*'")),
              (QStringList{QStringLiteral("Religion 03|BA42|1"), QStringLiteral("Religion 03|BA42|1")}));
    // One statement writes the key's counts into both rows.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Sum(HFehler) FROM Satz42")).toInt(), 2);
    // Rows stopped at the gate count as checked too, so none may be left with geprüft empty.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz42 WHERE geprüft Is Null")).toInt(), 0);
}

// Tests the condition by itself: it goes into a count query, and the number of stored rows it
// reaches is compared. Too wide a condition would write one key's error counts into another key's
// rows; too narrow a one would miss a duplicate.
TEST(ReligionChecksTest, TheCountUpdateReachesTheStoredRowsOfTheRecordsKey)
{
    struct Case {
        const char* form;
        bool compound;
        RowSpec record;
        QList<RowSpec> stored;  // the first ones match, the last does not
        int matching;
    };
    // An empty key part may match only rows where that part is empty too. At a compound "G "
    // school the record 03 without a section reaches the stored 03 without one and not 03 with
    // G01, and the other way round. The "H " case stores 05 twice and 06 once, so two of three
    // rows must match.
    const Case cases[] = {
        {"S ", false, {{}, u"LE"_s, {}, {}}, {{{}, u"LE"_s, {}, {}}, {{}, u"ES"_s, {}, {}}}, 1},
        {"S ", false, {{}, {}, {}, {}}, {{{}, {}, {}, {}}, {{}, u"ES"_s, {}, {}}}, 1},
        {"G ", true, {u"03"_s, {}, u"G01"_s, {}}, {{u"03"_s, {}, u"G01"_s, {}}, {u"03"_s, {}, {}, {}}}, 1},
        {"G ", true, {u"03"_s, {}, {}, {}}, {{u"03"_s, {}, {}, {}}, {u"03"_s, {}, u"G01"_s, {}}}, 1},
        {"G ", true, {{}, {}, u"G01"_s, {}}, {{{}, {}, u"G01"_s, {}}, {u"03"_s, {}, u"G01"_s, {}}}, 1},
        {"G ", true, {{}, {}, {}, {}}, {{{}, {}, {}, {}}, {{}, {}, u"G01"_s, {}}}, 1},
        {"H ", false, {u"05"_s, {}, {}, {}}, {{u"05"_s, {}, {}, {}}, {u"05"_s, {}, {}, {}}, {u"06"_s, {}, {}, {}}}, 2},
        {"BK", false, {u"A01"_s, u"LE"_s, {}, {}}, {{u"A01"_s, u"LE"_s, {}, {}}, {u"A01"_s, {}, {}, {}}}, 1},
        {"BK", false, {{}, u"LE"_s, {}, {}}, {{{}, u"LE"_s, {}, {}}, {u"A01"_s, u"LE"_s, {}, {}}}, 1},
        {"BK", false, {{}, {}, {}, {}}, {{{}, {}, {}, {}}, {{}, u"LE"_s, {}, {}}}, 1},
        {"BK", false, {u"A01"_s, {}, {}, {}}, {{u"A01"_s, {}, {}, {}}, {u"A01"_s, u"LE"_s, {}, {}}}, 1},
    };
    for (const Case& c : cases) {
        InstalledSchool t;
        StartWithoutSurveyRows(t);
        // The kind decides which key parts the criterion looks at, so it has to be set before the
        // criterion is built.
        SetSchoolKind(t.app, QStringLiteral("100001"), QString::fromLatin1(c.form), c.compound);
        for (const RowSpec& r : c.stored)
            AddReligionRow(t, r.level, r.focus, r.section);
        // The record holds its key parts at fixed widths of 3, 2 and 3, while the stored rows were
        // added from the plain strings; the criterion has to bring the two together.
        ReligionCheckRow record;
        record.S42SL = plausi::data::FixedWidth(c.record.level, 3);
        record.S42FSP = plausi::data::FixedWidth(c.record.focus, 2);
        record.S42SGL = plausi::data::FixedWidth(c.record.section, 3);
        const RowCriterion criterion = CountUpdateCriterion(t.app.school, record);
        // The parameters are positional: the school number belongs to the question mark in the
        // fixed part and must come before the criterion's own. The criterion's text is appended
        // straight after that condition, so it has to bring its own connecting And.
        QVariantList params = {t.app.school.CurrentSchoolNumber};
        params += criterion.params;
        auto rows = t.app.db.SurveyDb->countRows(u"SELECT * FROM Satz42 WHERE zSNR = ?" + criterion.sql, params);
        ASSERT_TRUE(rows.ok());
        EXPECT_EQ(rows.value(), c.matching) << c.form << " " << c.record.level.toStdString() << "|"
                                            << c.record.focus.toStdString() << "|" << c.record.section.toStdString();
    }
}

// Whole-form findings come from the counts of all rows together and share the Id
// SCD011_1-Gesamtfehler. An empty list of codes means that no such finding may appear.
TEST(ReligionChecksTest, WholeFormChecksSumEveryStoredRow)
{
    struct Case {
        const char* name;
        QString form;
        // Written to SchulträgerNr in the school's directory entry. It can decide the result:
        // pupils in S4227 alone bring DF1 at T001 and nothing at 79741.
        QString authority;
        QList<Counts> rows;
        QStringList codes;
    };
    // The case of other denominations needs both rows: the first has 2 in S4222 and 2 in S4228, a
    // tie, and the second adds 1 to S4228, making 3 against 2. The special-needs case repeats the
    // counts of the case before it, so only the form keeps DF4 away. In the last case S4229 adds
    // up to 60000 against 20000.
    const Case cases[] = {
        {"no Christians", u"G "_s, u"T001"_s, {C({{"S4227", 4}}), C({{"S4227", 3}})}, {u"DF1"_s}},
        {"no Christians at a denominational authority", u"G "_s, u"79741"_s, {C({{"S4227", 4}})}, {}},
        {"mostly other denominations", u"G "_s, u"T001"_s, {C({{"S4222", 2}, {"S4228", 2}}), C({{"S4228", 1}})},
         {u"DF3"_s}},
        {"mostly without denomination", u"G "_s, u"T001"_s, {C({{"S4222", 2}, {"S4229", 3}})}, {u"DF4"_s}},
        {"without denomination at a special-needs school", u"S "_s, u"T001"_s, {C({{"S4222", 2}, {"S4229", 3}})}, {}},
        {"many Mennonites", u"G "_s, u"T001"_s, {C({{"S4222", 30}, {"S4250", 4}})}, {u"DL42"_s}},
        {"no Mennonites at their authority", u"G "_s, u"81905"_s, {C({{"S4222", 30}})}, {u"DM42"_s}},
        // Sums above 32767 no longer hide a finding.
        {"large sums", u"G "_s, u"T001"_s, {C({{"S4222", 20000}, {"S4229", 30000}}), C({{"S4229", 30000}})},
         {u"DF4"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstalledSchool t;
        StartWithoutSurveyRows(t);
        SetSchoolKind(t.app, QStringLiteral("100001"), c.form);
        t.directory(QStringLiteral("UPDATE DBS SET SchulträgerNr = ? WHERE Schulnr = '100001'"), {c.authority});
        // Gives each row its own key, 01, 02 and so on, or L1, L2 at a special-needs school, whose
        // rows are keyed by focus. Equal keys would trip BA42. The pattern yields two characters
        // for up to 9 rows.
        int grade = 1;
        for (const Counts& counts : c.rows) {
            const int g = grade++;
            AddReligionRow(t, c.form == u"S " ? QString() : QStringLiteral("0%1").arg(g),
                           c.form == u"S " ? QStringLiteral("L%1").arg(g) : QString(), {}, counts);
        }
        RunSchoolDataChecks(t.app, plausi::CheckRunMode::AllRecords);
        QStringList codes;
        // The codes are compared as a full list, so an unexpected second code fails the case just
        // as a missing one does.
        for (const QString& f : Findings(t, QStringLiteral("ID = 'SCD011_1-Gesamtfehler'")))
            codes.append(f.section(u'|', 1, 1));
        EXPECT_EQ(codes, c.codes);
    }
}

// A Null in S4222 has to count as no pupils, so that the 4 in S4227 still stand alone and bring
// DF1. In SQL, adding a Null with plus gives Null, and no comparison with that holds.
TEST(ReligionChecksTest, ANullCountNoLongerHidesAWholeFormFinding)
{
    InstalledSchool t;
    StartWithoutSurveyRows(t);
    SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
    AddReligionRow(t, QStringLiteral("04"), {}, {}, C({{"S4227", 4}}));
    // C takes whole numbers only, so the Null is set by a statement; without a condition it
    // reaches the one row there is.
    t.survey(QStringLiteral("UPDATE Satz42 SET S4222 = Null"));
    RunReligionChecks(t.app, plausi::CheckRunMode::AllRecords);
    EXPECT_TRUE(Findings(t, QStringLiteral("ID = 'SCD011_1-Gesamtfehler'")).contains(
        QStringLiteral("SCD011_1-Gesamtfehler|DF1|3")));
}

TEST(ReligionChecksTest, AVocationalCollegeHasNoWholeFormFindingsAndItsButtonIsHidden)
{
    // Takes the place of the window and records each request to show or hide the whole-form
    // button; the other two callbacks do nothing.
    struct View : plausi::SurveyFormView {
        void storeCounters(const plausi::RecordCounters&) override {}
        void showWholeFormButton(bool visible) override { shown.append(visible); }
        void paintWholeFormButton(quint32) override {}
        QList<bool> shown;
    } view;
    InstalledSchool t;
    StartWithoutSurveyRows(t);
    SetSchoolKind(t.app, QStringLiteral("100005"), QStringLiteral("BK"));
    // An old whole-form finding, which the run has to remove even though it makes none itself for
    // this kind of school.
    t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) "
                           "VALUES ('100005', 9, 'SCD011_1-Gesamtfehler', 'DF3', '1')"));
    // At a "G " school pupils in S4227 alone would bring DF1 for the whole form. Here DF1 may come
    // only for the row, under the Id Religion A01LE, so the assertion below filters by Id and not
    // by code.
    AddReligionRow(t, QStringLiteral("A01"), QStringLiteral("LE"), {}, C({{"S4227", 4}}));
    RunSchoolDataChecks(t.app, plausi::CheckRunMode::AllRecords, &view);
    EXPECT_TRUE(Findings(t, QStringLiteral("ID = 'SCD011_1-Gesamtfehler'")).isEmpty());
    // Comparing the whole list shows that the button was told to hide exactly once and was not
    // shown in between.
    EXPECT_EQ(view.shown, QList<bool>{false});
}

TEST(ReligionChecksTest, EachRunReplacesOnlyItsOwnFindings)
{
    InstalledSchool t;
    StartWithoutSurveyRows(t);
    SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
    // Its Id marks it as a finding of other checks, so the run has to leave it alone.
    t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) "
                           "VALUES ('100001', 9, 'Zurückstellungen', 'FD', '1')"));
    // No row 09 is stored. A run that cleared only the keys it visits would leave this finding
    // behind.
    t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) "
                           "VALUES ('100001', 9, 'Religion 09', 'DB1', '1')"));
    AddReligionRow(t, QStringLiteral("04"), {}, {}, C({{"S4222", 5}}));
    RunSchoolDataChecks(t.app, plausi::CheckRunMode::AllRecords);
    const QStringList after = Findings(t);
    EXPECT_TRUE(after.contains(QStringLiteral("Zurückstellungen|FD|1")));
    EXPECT_FALSE(after.contains(QStringLiteral("Religion 09|DB1|1")));
    // Row 04 has 5 pupils and no class, so DE31b must appear. It shows that the checks did run and
    // wrote their findings after the clearing.
    EXPECT_TRUE(after.contains(QStringLiteral("Religion 04|DE31b|2")));
}

// Runs all records first and then the current one, which takes its row from the window's grid,
// replaces the findings of that key alone and needs the class sums the first run has emptied.
TEST(ReligionChecksTest, ModeZeroReplacesTheCurrentRowsFindingsAndFillsTheClassSums)
{
    InstalledSchool t;
    StartWithoutSurveyRows(t);
    SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
    // Both rows total 5, but only 04 gets a class, of 5 pupils. The first run therefore reports
    // DE31b for 1E and not for 04.
    AddReligionRow(t, QStringLiteral("04"), {}, {}, C({{"S4222", 5}, {"S4231", 5}}));
    AddReligionRow(t, QStringLiteral("1E"), {}, {}, C({{"S4222", 5}, {"S4231", 5}}));
    AddClass(t, {{QStringLiteral("K81JG"), QStringLiteral("04")}, {QStringLiteral("K81S"), 5}, {QStringLiteral("K81SW"), 0}});
    RunSchoolDataChecks(t.app, plausi::CheckRunMode::AllRecords);
    // A total check empties the class sums; the window's row now shows a
    // girls' count above its total.
    ASSERT_TRUE(plausi::State(t.app).ClassPupilSums.isEmpty());
    const QStringList before = Findings(t);
    ASSERT_TRUE(before.contains(QStringLiteral("Religion 1E|DE31b|2")));
    ASSERT_FALSE(before.contains(QStringLiteral("Religion 04|DE31b|2")));

    FakeSurveyWindow window(t.app.forms, QStringLiteral("frmSCD011_1"));
    // The grid differs from the stored row 04, which was given no girls' counts, so DC22 with 6
    // girls among 5 pupils can come only from the window. Against the class, with 5 pupils and 0
    // girls, the pupils agree and the girls do not: DE31Wb without DE31b.
    window.grids[QStringLiteral("Grid1")].cells = {{QStringLiteral("S42SL"), QStringLiteral("04")},
                                                   {QStringLiteral("S4222"), QStringLiteral("5")},
                                                   {QStringLiteral("S4222W"), QStringLiteral("6")},
                                                   {QStringLiteral("S4231"), QStringLiteral("5")},
                                                   {QStringLiteral("S4231W"), QStringLiteral("6")}};
    RunSchoolDataChecks(t.app, plausi::CheckRunMode::CurrentRecord);
    const QStringList after = Findings(t);
    EXPECT_TRUE(after.contains(QStringLiteral("Religion 04|DC22|1")));
    EXPECT_TRUE(after.contains(QStringLiteral("Religion 04|DE31Wb|2")));
    EXPECT_FALSE(after.contains(QStringLiteral("Religion 04|DE31b|2")));  // the sums were filled again
    EXPECT_TRUE(after.contains(QStringLiteral("Religion 1E|DE31b|2")));   // another row's findings stay
    // The mark goes to the stored row, although the checked values came from the window.
    EXPECT_FALSE(t.surveyValue(QStringLiteral("SELECT geprüft FROM Satz42 WHERE S42SL = '04'")).isNull());
}

// The stored row has a key and no pupils, which brings DB1 at other schools. The old finding could
// read the same as a new one, so it is the empty geprüft that proves no check reached the row.
TEST(ReligionChecksTest, NothingRunsAtAdultEducationColleges)
{
    InstalledSchool t;
    StartWithoutSurveyRows(t);
    SetSchoolKind(t.app, QStringLiteral("100006"), QStringLiteral("WB"));
    t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) "
                           "VALUES ('100006', 9, 'Religion 01', 'DB1', '1')"));
    AddReligionRow(t, QStringLiteral("01"), {}, {}, {});
    RunSchoolDataChecks(t.app, plausi::CheckRunMode::AllRecords);
    EXPECT_EQ(Findings(t), QStringList{QStringLiteral("Religion 01|DB1|1")});
    EXPECT_TRUE(t.surveyValue(QStringLiteral("SELECT geprüft FROM Satz42")).isNull());
}

}  // namespace

namespace {

// Whether SCD011 counts as checked in the one row of PLTabelle.
bool ReligionChecked(InstalledSchool& t)
{
    // A failed read counts as not checked. The test expects the checked state at its end, so a
    // table that cannot be read still fails it.
    const auto v = t.app.db.AdminDb->scalar(QStringLiteral("SELECT SCD011 FROM PLTabelle"));
    return v.ok() && v.value().toInt() != 0;
}

}  // namespace

// "Beleg prüfen" over every religion row marks SCD011 checked; the check of
// the row under the cursor does not.
TEST(ReligionChecksTest, ACompletedRunOverEveryRowMarksTheFormChecked)
{
    InstalledSchool t;
    StartWithoutSurveyRows(t);
    SetSchoolKind(t.app, QStringLiteral("100005"), QStringLiteral("BK"));
    AddReligionRow(t, QStringLiteral("A01"), QStringLiteral("LE"), {}, C({{"S4222", 5}}));
    t.admin(QStringLiteral("UPDATE PLTabelle SET SCD011 = False"));
    ASSERT_FALSE(ReligionChecked(t));
    // Has to come before the full run: nothing afterwards resets the mark, and it could no longer
    // be seen that this mode leaves it alone.
    RunReligionChecks(t.app, plausi::CheckRunMode::CurrentRecord);
    EXPECT_FALSE(ReligionChecked(t));
    RunSchoolDataChecks(t.app, plausi::CheckRunMode::AllRecords);
    EXPECT_TRUE(ReligionChecked(t));
}

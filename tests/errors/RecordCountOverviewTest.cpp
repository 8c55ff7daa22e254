/*
 * Checks the record counts, hints, totals, captions and row visibility that
 * ComputeMainRecordCountOverview derives from one school's data. A test sets the school and
 * options, fills the tables through the fixture's helpers, calls compute() and reads the returned
 * struct. The helpers write under the current school number, so school() has to come before the
 * data. The result is a snapshot: after a change to the app state or the tables, compute() must
 * run again. Expected texts are compared character by character, padding and decimal comma
 * included.
 */
#include "errors/RecordCountOverview.h"

#include "core/App.h"
#include "support/InstalledSchool.h"

#include <gtest/gtest.h>

#include <functional>

using namespace testing_support;
using namespace Qt::StringLiterals;
using errors::MainRecordCountOverview;
using errors::OverviewRow;

namespace {

// Any row with this date counts as checked. The tests use it as the counterpart of kNeverChecked,
// so the two must stay different.
const QString kChecked = QStringLiteral("2023-04-01");
// The date a row's check column holds until it is checked.
const QString kNeverChecked = QStringLiteral("1953-03-31");

// The class data hint has three wordings. When both reasons apply, the result is kBothHint, a
// sentence of its own, not the other two joined.
const QString kClassHint = QStringLiteral("Bitte die Schülersummen in KLD323 prüfen");
const QString kCareHint = QStringLiteral("Bitte die Betreuung in KLD323 prüfen");
const QString kBothHint = QStringLiteral("Bitte die Schülersummen und Betreuung in KLD323 prüfen");
const QString kMigrationHint = QStringLiteral("Bitte die Schülersummen in Zuwanderungsgeschichte prüfen");
const QString kExaminationHint = QStringLiteral("Bitte die Schülersummen in den Abiturprüfungsergebnissen prüfen");
const QString kSupportHint = QStringLiteral("Bitte die Schülerzahlen in Deutschfördergruppen prüfen");

// GoogleTest builds a new fixture object for each test, so app state set in one test does not
// reach the next. Within a test, several schools can share the tables, kept apart by their school
// number.
class MainRecordCountOverviewTest : public ::testing::Test {
public:
    // A school without data: a general school in the main survey with every
    // sheet offered.
    void SetUp() override { school(QStringLiteral("190001"), QStringLiteral("HS")); }

    // Makes another school the current one and sets the survey and sheet options back to the
    // defaults of this class. Call it before directoryRow(), row(), plain() or finding(), and make
    // deviating settings afterwards, since it overwrites SurveyNumber, IsGeneralSchool and the
    // three options.
    void school(const QString& number, const QString& form)
    {
        s.logIn(number);
        // The form is filled up to two characters: "G" becomes "G " while "HS" stays as it is.
        s.app.school.SchoolForm = form.leftJustified(2, u' ');
        s.app.school.IsGeneralSchool = true;
        s.app.SurveyNumber = 4;
        s.app.options.ResidenceSheetOption = true;
        s.app.options.AgeStructureOption = true;
        s.app.options.MigrationSheetOption = true;
    }
    // Gives the current school its directory entry. The examination row depends on these two
    // columns together with the school form.
    void directoryRow(const QString& sf, const QString& kind = {})
    {
        s.directory(QStringLiteral("INSERT INTO DBS (Schulnr, SF, Schulart) VALUES (?, ?, ?)"),
                    {s.app.school.CurrentSchoolNumber, sf, kind});
    }
    // A row of a survey table: its check date and error counts, then further
    // columns.
    void row(const QString& table, const QVariant& checked = {}, int hard = 0, int must = 0,
             const QString& columns = {}, const QVariantList& values = {}, const QString& suffix = {})
    {
        // The suffix selects one set of check columns: "S2" would give geprüftS2, HFehlerS2 and
        // MFehlerS2. Names, marks and values must stay in step, so columns has to name as many
        // columns as values has entries. With "K81S" and {20} the statement gets five names and
        // five marks.
        QString names = u"zSNR, geprüft" + suffix + u", HFehler" + suffix + u", MFehler" + suffix;
        QString marks = QStringLiteral("?, ?, ?, ?");
        QVariantList all{s.app.school.CurrentSchoolNumber, checked, hard, must};
        if (!columns.isEmpty()) {
            names += u", " + columns;
            for (const QVariant& v : values) {
                marks += QStringLiteral(", ?");
                all << v;
            }
        }
        s.survey(u"INSERT INTO " + table + u" (" + names + u") VALUES (" + marks + u")", all);
    }
    // Inserts a row without a check date or error counts, for tables where a test needs nothing
    // but the data columns.
    void plain(const QString& table, const QString& columns, const QVariantList& values)
    {
        QStringList marks;
        // The loop runs once more than there are values because zSNR needs a mark too: three
        // values give four marks.
        for (int i = 0; i <= values.size(); ++i)
            marks << QStringLiteral("?");
        s.survey(u"INSERT INTO " + table + u" (zSNR, " + columns + u") VALUES (" + marks.join(u", ") + u")",
                 QVariantList{s.app.school.CurrentSchoolNumber} + values);
    }
    // Adds an entry to the plausibility table for the current school. What it does to the overview
    // depends on id, art and symbol together; EachHintRule shows the combinations.
    void finding(const QString& id, const QString& art = QStringLiteral("1"), const QString& symbol = {})
    {
        s.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Id, ART, Symbol) VALUES (?, ?, ?, ?)"),
                {s.app.school.CurrentSchoolNumber, id, art, symbol});
    }
    // Computes from the state at the moment of the call. An overview fetched earlier does not
    // follow later changes to s.app.
    MainRecordCountOverview compute() { return errors::ComputeMainRecordCountOverview(s.app); }
    // Gathers the three cells of a row, which are the count, the checked and the error-free
    // records, so that one comparison covers them all and a failure prints the whole row.
    static QStringList cells(const MainRecordCountOverview& o, OverviewRow r)
    {
        const auto& c = o.row(r).cells;
        return {c[0], c[1], c[2]};
    }

    InstalledSchool s;
};

// Empty tables are a normal case: they give zeros or a text, no hint and no message.
TEST_F(MainRecordCountOverviewTest, ASchoolWithoutDataShowsZerosAndNoHints)
{
    const MainRecordCountOverview o = compute();
    const QStringList zeros{u"0"_s, u"0"_s, u"0"_s};
    for (OverviewRow r : {OverviewRow::Addresses, OverviewRow::Teachers, OverviewRow::Teaching, OverviewRow::Classes,
                          OverviewRow::SchoolData, OverviewRow::Leavers, OverviewRow::Examination,
                          OverviewRow::Residence, OverviewRow::AgeStructure})
        EXPECT_EQ(cells(o, r), zeros) << o.row(r).caption.toStdString();
    // These three rows replace a zero count by a text and put a dash in the other cells. The
    // wording differs: the migration row says "keine Angaben", the other two "keine Angabe".
    EXPECT_EQ(cells(o, OverviewRow::Migration), QStringList({u"keine Angaben"_s, u" - "_s, u" - "_s}));
    EXPECT_EQ(cells(o, OverviewRow::Boarding), QStringList({u"keine Angabe"_s, u" - "_s, u" - "_s}));
    EXPECT_EQ(cells(o, OverviewRow::GermanSupport), QStringList({u"keine Angabe"_s, u" - "_s, u" - "_s}));
    EXPECT_TRUE(o.classDataHint.isEmpty());
    EXPECT_TRUE(o.otherHint.isEmpty());
    EXPECT_TRUE(o.supportHint.isEmpty());
    for (int i : {0, 1, 2, 6, 7, 8, 9, 10, 11})
        EXPECT_EQ(o.totals[i], u"0") << i;
    EXPECT_TRUE(o.showInclusion);
    EXPECT_TRUE(o.showCare);
    EXPECT_EQ(o.teachingTimeCaption, u"Stunden Unterricht");
    EXPECT_EQ(o.nonTeachingTimeCaption, u"Nicht unterrichtliche Tätigkeiten (Std.)");
    // Finding no rows must not be reported as an error. A message belongs to a count that fails,
    // as in the test with the dropped table.
    EXPECT_TRUE(s.ui.messages.isEmpty());
}

// The three cells narrow down step by step: all counted rows, those of them with a check date, and
// those of the checked rows without hard or must errors.
TEST_F(MainRecordCountOverviewTest, HardAndMustErrorsCountAsCheckedButNotErrorFree)
{
    // Teachers: error-free, with a hint only, with a hard error, with a must
    // error, and one never checked.
    row(QStringLiteral("Satz61"), kChecked);
    row(QStringLiteral("Satz61"), kChecked);
    // ART 3 is a mere notice, so it takes nothing away: the first two teachers remain the 2
    // error-free ones among 5 rows, of which 4 are checked.
    finding(QStringLiteral("L61"), QStringLiteral("3"));
    row(QStringLiteral("Satz61"), kChecked, 1);
    row(QStringLiteral("Satz61"), kChecked, 0, 2);
    row(QStringLiteral("Satz61"), kNeverChecked);
    // Teaching: nothing checked, so nothing can be error-free.
    row(QStringLiteral("Satz71"), kNeverChecked);
    // Addresses: a superseded preset address of kind 6 does not count.
    row(QStringLiteral("Satz02"), kChecked, 0, 0, QStringLiteral("B02VOR, B02DAT, B02VORDAT, B02ART"),
        {1, u"2022"_s, u"2023"_s, u"6"_s});
    // The two addresses differ in B02DAT alone, 2022 against 2024, with B02VORDAT at 2023 in both.
    // One of them drops out of all three cells, which leaves 1, 1, 1.
    row(QStringLiteral("Satz02"), kChecked, 0, 0, QStringLiteral("B02VOR, B02DAT, B02VORDAT, B02ART"),
        {1, u"2024"_s, u"2023"_s, u"6"_s});
    // School data: only rows with entries count, from both tables.
    row(QStringLiteral("Satz42"), kChecked, 0, 0, QStringLiteral("S4222"), {3});
    // The zero in S4222 makes this row count as empty although it is checked. What remains is the
    // Satz42 row with 3 and the Satz43 row with 2; the hard error of the latter brings the
    // error-free cell down to 1.
    row(QStringLiteral("Satz42"), kChecked, 0, 0, QStringLiteral("S4222"), {0});
    row(QStringLiteral("Satz43"), kChecked, 1, 0, QStringLiteral("S4341A"), {2});
    row(QStringLiteral("Satz51"), kChecked, 0, 1);

    const MainRecordCountOverview o = compute();
    EXPECT_EQ(cells(o, OverviewRow::Teachers), QStringList({u"5"_s, u"4"_s, u"2"_s}));
    EXPECT_EQ(cells(o, OverviewRow::Teaching), QStringList({u"1"_s, u"0"_s, u"0"_s}));
    EXPECT_EQ(cells(o, OverviewRow::Addresses), QStringList({u"1"_s, u"1"_s, u"1"_s}));
    EXPECT_EQ(cells(o, OverviewRow::SchoolData), QStringList({u"2"_s, u"2"_s, u"1"_s}));
    EXPECT_EQ(cells(o, OverviewRow::Leavers), QStringList({u"1"_s, u"1"_s, u"0"_s}));
    // The teacher total includes the unchecked row, so it matches the first cell of the row and
    // not the second.
    EXPECT_EQ(o.totals[0], u"5");
}

// The class row and the sheet rows read the same Satz81 records but select and check them
// differently. Classes takes all three; the sheet rows drop the one with Z01 and look at check
// columns of their own.
TEST_F(MainRecordCountOverviewTest, SheetRowsLeaveOutZ01AndAWholeFormFindingBlocksErrorFree)
{
    const QString sheets = QStringLiteral("K81SGL, geprüftS, HFehlerS, MFehlerS, geprüftS2, HFehlerS2, MFehlerS2");
    row(QStringLiteral("Satz81"), kChecked, 0, 0, sheets, {u"Z01"_s, kChecked, 0, 0, kChecked, 0, 0});
    row(QStringLiteral("Satz81"), kChecked, 0, 0, sheets, {u"A01"_s, kChecked, 0, 0, kChecked, 0, 0});
    // A record without K81SGL must stay in the sheet counts. This needs care in SQL, where
    // comparing NULL with 'Z01' is neither true nor false, so a bare "not equal" condition would
    // lose the row.
    row(QStringLiteral("Satz81"), kChecked, 0, 0, sheets, {QVariant(), kChecked, 0, 0, kNeverChecked, 0, 0});
    plain(QStringLiteral("Satz84"), QStringLiteral("K84S"), {3});
    // Without this finding one age structure record would be error-free: A01 is checked and has no
    // errors. The finding concerns the sheet as a whole and sets that cell to 0, while the count 2
    // and the checked 1 remain.
    finding(QStringLiteral("ALTER-Gesamtfehler"));

    MainRecordCountOverview o = compute();
    EXPECT_EQ(cells(o, OverviewRow::Classes), QStringList({u"3"_s, u"3"_s, u"3"_s}));
    EXPECT_EQ(cells(o, OverviewRow::Residence), QStringList({u"2"_s, u"2"_s, u"2"_s}));
    EXPECT_EQ(cells(o, OverviewRow::AgeStructure), QStringList({u"2"_s, u"1"_s, u"0"_s}));
    EXPECT_FALSE(o.row(OverviewRow::Training).visible);

    // The training sheet only at vocational colleges; the options hide the
    // two others.
    s.app.school.IsVocationalCollege = true;
    // The tables stay as they are from here on, so differences in the second overview come from
    // the changed school flag and options alone.
    s.app.options.ResidenceSheetOption = false;
    s.app.options.AgeStructureOption = false;
    o = compute();
    EXPECT_TRUE(o.row(OverviewRow::Training).visible);
    // Both sheet records are counted, but the data above fills no check columns for the training
    // sheet, so nothing is checked or error-free.
    EXPECT_EQ(cells(o, OverviewRow::Training), QStringList({u"2"_s, u"0"_s, u"0"_s}));
    EXPECT_FALSE(o.row(OverviewRow::Residence).visible);
    EXPECT_FALSE(o.row(OverviewRow::AgeStructure).visible);
}

// The first cell of the boarding row holds the text for the stored code instead of a number. Code
// 7 reads "keine Angabe" just like a missing record, but the record still shows 1 and 1 where a
// missing one shows dashes.
TEST_F(MainRecordCountOverviewTest, BoardingCodesShowTheirTextAndTheCounts)
{
    const struct {
        const char* code;
        const char* text;
    } cases[] = {{"0", "kein Internat"}, {"2", "Internat"}, {"7", "keine Angabe"}};
    for (const auto& c : cases) {
        // The row shows the code of one record, so the record of the previous pass has to go
        // first.
        s.survey(QStringLiteral("DELETE FROM Satz97"));
        row(QStringLiteral("Satz97"), kChecked, 0, 0, QStringLiteral("X97INT"), {QString::fromLatin1(c.code)});
        EXPECT_EQ(cells(compute(), OverviewRow::Boarding), QStringList({QString::fromUtf8(c.text), u"1"_s, u"1"_s}))
            << c.code;
    }
}

// Migration counts both records. One is checked but has a hard error, the other has no errors but
// was never checked, so neither is error-free: 2, 1, 0.
TEST_F(MainRecordCountOverviewTest, MigrationAndSupportRowsCountWithoutWaitingForAChecked)
{
    row(QStringLiteral("Satz98"), kNeverChecked, 0, 0, QStringLiteral("X98PER"), {4});
    row(QStringLiteral("Satz98"), kChecked, 1, 0, QStringLiteral("X98PER"), {1});
    row(QStringLiteral("Satz90"), kChecked, 0, 0, QStringLiteral("X90BF"), {true});
    MainRecordCountOverview o = compute();
    EXPECT_EQ(cells(o, OverviewRow::Migration), QStringList({u"2"_s, u"1"_s, u"0"_s}));
    // The count in this row is padded with blanks on the left, and the comparison includes them.
    EXPECT_EQ(cells(o, OverviewRow::GermanSupport), QStringList({u"           1"_s, u"1"_s, u"1"_s}));

    // A closing school has no support groups to show; without the migration
    // option the row is hidden and its count cell empty.
    s.app.school.SchoolIsClosing = true;
    // The records are still there. The changed cells follow from the closing flag for the support
    // row and from this option for the migration row.
    s.app.options.MigrationSheetOption = false;
    o = compute();
    EXPECT_EQ(cells(o, OverviewRow::GermanSupport), QStringList({u"keine Angabe"_s, u" - "_s, u" - "_s}));
    EXPECT_FALSE(o.row(OverviewRow::Migration).visible);
    EXPECT_TRUE(o.row(OverviewRow::Migration).cells[0].isEmpty());
}

// Every case gets a school number of its own, so findings and records of earlier cases do not
// count in later ones. All three hints are compared each time, which also shows that a rule does
// not set off a neighbouring hint.
TEST_F(MainRecordCountOverviewTest, EachHintRule)
{
    // The data function receives the fixture as a parameter and reaches the helpers through it. A
    // hint left as {} is an empty string, meaning that no hint is expected.
    struct Case {
        const char* name;
        std::function<void(MainRecordCountOverviewTest&)> data;
        QString classData;
        QString other;
        QString support;
    };
    // A consistent base without hints: the 20 pupils of the class equal the 20 in the totals
    // record, and zero migration pupils are confirmed. Whatever hint a case then gets comes from
    // what it adds.
    const auto classWithTotals = [](MainRecordCountOverviewTest& t) {
        t.row(QStringLiteral("Satz81"), kChecked, 0, 0, QStringLiteral("K81S"), {20});
        t.plain(QStringLiteral("Satz84"), QStringLiteral("K84S, K84ZUW, K84ZUW_JN"), {20, 0, true});
    };
    const std::vector<Case> cases = {
        {"pupil totals finding",
         [&](MainRecordCountOverviewTest& t) {
             classWithTotals(t);
             t.finding(QStringLiteral("KLD-Gesamtfehler"), QStringLiteral("2"), QStringLiteral("901"));
         },
         kClassHint, {}, {}},
        {"a pupil totals notice is no finding",
         [&](MainRecordCountOverviewTest& t) {
             classWithTotals(t);
             // For symbol 901 the kind matters: ART 2 above gives the hint, ART 3 here does not.
             t.finding(QStringLiteral("KLD-Gesamtfehler"), QStringLiteral("3"), QStringLiteral("901"));
         },
         {}, {}, {}},
        {"care finding",
         [&](MainRecordCountOverviewTest& t) {
             classWithTotals(t);
             // Symbol XC12 gives the care hint even with ART 3, the kind that has no effect for
             // 901.
             t.finding(QStringLiteral("KLD-Gesamtfehler"), QStringLiteral("3"), QStringLiteral("XC12"));
         },
         kCareHint, {}, {}},
        {"both findings",
         [&](MainRecordCountOverviewTest& t) {
             classWithTotals(t);
             t.finding(QStringLiteral("KLD-Gesamtfehler"), QStringLiteral("1"), QStringLiteral("902"));
             t.finding(QStringLiteral("KLD-Gesamtfehler"), QStringLiteral("1"), QStringLiteral("XC1"));
         },
         kBothHint, {}, {}},
        {"classes without a totals record",
         [](MainRecordCountOverviewTest& t) {
             // With no Satz84 record there is nothing to compare with, so both the class data and
             // the migration hint appear.
             t.row(QStringLiteral("Satz81"), kChecked, 0, 0, QStringLiteral("K81S"), {20});
         },
         kClassHint, kMigrationHint, {}},
        {"an empty totals record with a care finding",
         [](MainRecordCountOverviewTest& t) {
             t.row(QStringLiteral("Satz81"), kChecked, 0, 0, QStringLiteral("K81S"), {20});
             // Here the record exists but K84S is not filled, which still counts as missing pupil
             // totals. The confirmed zero in K84ZUW satisfies the migration rule, so that hint
             // stays away, and XC1 turns the class hint into the combined one.
             t.plain(QStringLiteral("Satz84"), QStringLiteral("K84ZUW, K84ZUW_JN"), {0, true});
             t.finding(QStringLiteral("KLD-Gesamtfehler"), QStringLiteral("1"), QStringLiteral("XC1"));
         },
         kBothHint, {}, {}},
        {"migration history differs from the totals",
         [&](MainRecordCountOverviewTest& t) {
             classWithTotals(t);
             // Satz98 holds 3 persons while the totals record says 0.
             t.row(QStringLiteral("Satz98"), kChecked, 0, 0, QStringLiteral("X98PER"), {3});
         },
         {}, kMigrationHint, {}},
        {"migration totals not confirmed",
         [](MainRecordCountOverviewTest& t) {
             t.row(QStringLiteral("Satz81"), kChecked, 0, 0, QStringLiteral("K81S"), {20});
             // The numbers agree, 3 and 3, but K84ZUW_JN is false. Equal numbers are not enough
             // without the confirmation.
             t.plain(QStringLiteral("Satz84"), QStringLiteral("K84S, K84ZUW, K84ZUW_JN"), {20, 3, false});
             t.row(QStringLiteral("Satz98"), kChecked, 0, 0, QStringLiteral("X98PER"), {3});
         },
         {}, kMigrationHint, {}},
        {"migration history agrees",
         [](MainRecordCountOverviewTest& t) {
             t.row(QStringLiteral("Satz81"), kChecked, 0, 0, QStringLiteral("K81S"), {20});
             t.plain(QStringLiteral("Satz84"), QStringLiteral("K84S, K84ZUW, K84ZUW_JN"), {20, 3, true});
             t.row(QStringLiteral("Satz98"), kChecked, 0, 0, QStringLiteral("X98PER"), {3});
         },
         {}, {}, {}},
        {"support groups finding",
         [](MainRecordCountOverviewTest& t) { t.finding(QStringLiteral("Fördergruppen"), QStringLiteral("2")); },
         {}, {}, kSupportHint},
        {"a closing school gets no hints",
         [](MainRecordCountOverviewTest& t) {
             // The flag is what silences the hints: the same class without totals gives two hints
             // in an earlier case, and the finding gives the support hint.
             t.s.app.school.SchoolIsClosing = true;
             t.row(QStringLiteral("Satz81"), kChecked, 0, 0, QStringLiteral("K81S"), {20});
             t.finding(QStringLiteral("Fördergruppen"), QStringLiteral("2"));
         },
         {}, {}, {}},
        {"survey 3 at a vocational college gets no hints",
         [](MainRecordCountOverviewTest& t) {
             t.s.app.SurveyNumber = 3;
             t.s.app.school.IsVocationalCollege = true;
             t.finding(QStringLiteral("Fördergruppen"), QStringLiteral("2"));
         },
         {}, {}, {}},
    };
    int number = 190010;
    for (const Case& c : cases) {
        school(QString::number(++number), QStringLiteral("HS"));
        // The data comes after school() because it is stored under the new number and may override
        // the survey or school flags set there.
        c.data(*this);
        const MainRecordCountOverview o = compute();
        EXPECT_EQ(o.classDataHint, c.classData) << c.name;
        EXPECT_EQ(o.otherHint, c.other) << c.name;
        EXPECT_EQ(o.supportHint, c.support) << c.name;
    }
}

// Whether the row is visible and whether its records are counted as checked are separate outcomes,
// so each case states both. The cells are compared for hidden rows as well.
TEST_F(MainRecordCountOverviewTest, ExaminationRowByDirectoryFormAndSchoolForm)
{
    struct Case {
        const char* form;
        const char* sf;
        const char* kind;
        bool adultCollege;
        bool waldorf;
        bool shown;
        QStringList cells;
    };
    const QStringList counted{u"2"_s, u"2"_s, u"1"_s};
    // The total of 2 remains; just the checked and error-free cells drop to zero. HS with 87 is
    // shown in this state, whereas HS with 88 is shown with the full 2, 2, 1.
    const QStringList notCounted{u"2"_s, u"0"_s, u"0"_s};
    const Case cases[] = {
        {"GY", "", "", false, false, true, counted},
        {"HS", "87", "", false, false, true, notCounted},
        {"HS", "88", "", false, false, true, counted},
        {"SG", "", "", false, false, false, counted},
        {"HS", "", "", false, false, false, notCounted},
        {"WB", "", "R", true, false, false, counted},
        {"WB", "", "", true, false, true, counted},
        {"FW", "", "S", false, true, false, counted},
        {"FW", "", "", false, true, true, counted},
    };
    int number = 190100;
    for (const Case& c : cases) {
        school(QString::number(++number), QString::fromLatin1(c.form));
        // Set anew on every pass from the case, after school(), which would otherwise leave each
        // school as a general one.
        s.app.school.IsGeneralSchool = !c.adultCollege;
        s.app.school.IsAdultEducationCollege = c.adultCollege;
        s.app.school.IsWaldorfSchool = c.waldorf;
        directoryRow(QString::fromLatin1(c.sf), QString::fromLatin1(c.kind));
        row(QStringLiteral("Satz93"), kChecked);
        row(QStringLiteral("Satz93"), kChecked, 1);
        // This finding calls for the examination hint, but the hint appears just where the row is
        // shown. The records and the finding are the same in all cases.
        finding(QStringLiteral("Abi gesamt"), QStringLiteral("2"));
        const MainRecordCountOverview o = compute();
        const std::string name = std::string(c.form) + "/" + c.sf + "/" + c.kind;
        EXPECT_EQ(o.row(OverviewRow::Examination).visible, c.shown) << name;
        EXPECT_EQ(cells(o, OverviewRow::Examination), c.cells) << name;
        EXPECT_EQ(o.otherHint, c.shown ? kExaminationHint : QString()) << name;
    }
}

TEST_F(MainRecordCountOverviewTest, RowsShownAndEnabledBySchoolKindAndSurvey)
{
    school(QStringLiteral("190201"), QStringLiteral("G"));
    MainRecordCountOverview o = compute();
    EXPECT_FALSE(o.row(OverviewRow::Leavers).visible);
    EXPECT_TRUE(o.row(OverviewRow::SchoolData).visible);
    for (const auto& line : o.rows)
        EXPECT_TRUE(line.enabled) << line.caption.toStdString();

    school(QStringLiteral("190202"), QStringLiteral("WB"));
    s.app.school.IsGeneralSchool = false;
    s.app.school.IsAdultEducationCollege = true;
    // school() has set the main survey again, so the other survey has to be chosen after it.
    s.app.SurveyNumber = 2;
    o = compute();
    for (OverviewRow r : {OverviewRow::SchoolData, OverviewRow::GermanSupport, OverviewRow::Migration})
        EXPECT_FALSE(o.row(r).visible) << o.row(r).caption.toStdString();
    EXPECT_TRUE(o.row(OverviewRow::Leavers).visible);
    EXPECT_FALSE(o.showInclusion);
    EXPECT_FALSE(o.showCare);
    // Outside the main survey only the class data (and the sheet rows that
    // keep their state) are enabled.
    for (int i = 0; i < errors::kOverviewRows; ++i) {
        // Relies on the enumeration running from 0 without gaps in the order of the rows;
        // otherwise the caption in a failure message would belong to another row.
        const auto r = static_cast<OverviewRow>(i);
        const bool enabled = r == OverviewRow::Classes || r == OverviewRow::Residence || r == OverviewRow::AgeStructure;
        EXPECT_EQ(o.row(r).enabled, enabled) << o.rows[i].caption.toStdString();
    }
}

// The inputs are chosen so that a wrongly included or missed record changes the sum.
TEST_F(MainRecordCountOverviewTest, TotalsRoundingCareAndTheMinuteCaptions)
{
    plain(QStringLiteral("Satz01"), QStringLiteral("B01MODEL"), {u"01"_s});
    // 10.125 and 2.5 add up to 12.625, which binary floating point holds exactly. The expected
    // 12,63 therefore fixes rounding the half upwards, where rounding to the even digit would give
    // 12,62.
    row(QStringLiteral("Satz61"), kChecked, 0, 0, QStringLiteral("L61EUNT"), {10.125});
    row(QStringLiteral("Satz61"), kChecked, 0, 0, QStringLiteral("L61EUNT"), {2.5});
    plain(QStringLiteral("Satz65"), QStringLiteral("L65ES"), {3});
    row(QStringLiteral("Satz81"), kChecked, 0, 0, QStringLiteral("K81S, K81SW, K81AL, K81ALW, K81FSP, K81OF"),
        {20, 11, 4, 2, u"LE"_s, u"4"_s});
    row(QStringLiteral("Satz81"), kChecked, 0, 0, QStringLiteral("K81S, K81SW, K81AL, K81ALW, K81OF"),
        {25, 12, 1, 0, u"1"_s});
    plain(QStringLiteral("Satz87"), QStringLiteral("K87OF, K87BS"), {u"2"_s, 7});
    // These 50 must stay out because K87OF is 0. The last total is 27: 20 pupils of the class with
    // K81OF 4 plus 7 from the Satz87 record with K87OF 2, without the 25 pupils of the class with
    // K81OF 1.
    plain(QStringLiteral("Satz87"), QStringLiteral("K87OF, K87BS"), {u"0"_s, 50});

    const MainRecordCountOverview o = compute();
    EXPECT_EQ(o.totals[0], u"2");
    EXPECT_EQ(o.totals[1], u"12,63");
    EXPECT_EQ(o.totals[2], u"3");
    EXPECT_EQ(o.totals[8], u"45");
    EXPECT_EQ(o.totals[7], u"23");
    EXPECT_EQ(o.totals[6], u"5");
    EXPECT_EQ(o.totals[9], u"2");
    EXPECT_EQ(o.totals[10], u"20");
    EXPECT_EQ(o.totals[11], u"27");
    EXPECT_EQ(o.teachingTimeCaption, u"Minuten Unterricht");
    EXPECT_EQ(o.nonTeachingTimeCaption, u"Nicht unterrichtliche Tätigkeiten (Min.)");
}

// One broken table must not stop the whole overview. The row concerned shows -1 for the count and
// the checked records and 0 in the last cell, and the user gets a message.
TEST_F(MainRecordCountOverviewTest, AFailingCountShowsMinusOneAndAsksNoFurther)
{
    s.survey(QStringLiteral("DROP TABLE Satz71"));
    const MainRecordCountOverview o = compute();
    EXPECT_EQ(cells(o, OverviewRow::Teaching), QStringList({u"-1"_s, u"-1"_s, u"0"_s}));
    // Stops the test here if there is no message, since first() must not be called on an empty
    // list.
    ASSERT_FALSE(s.ui.messages.isEmpty());
    EXPECT_TRUE(s.ui.messages.first().text.startsWith(u"Fehler bei DCount: ")) << s.ui.messages.first().text.toStdString();
    // The other rows go on.
    EXPECT_EQ(cells(o, OverviewRow::Teachers), QStringList({u"0"_s, u"0"_s, u"0"_s}));
}

}  // namespace

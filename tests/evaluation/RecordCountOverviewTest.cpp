/*
 * Checks the overview that counts a school's records per sheet. Each shown row has three cells:
 * how many records there are, how many were checked and how many of those are free of errors. The
 * tests put a school and its survey rows into the databases through the fixture's helpers, call
 * compute() and compare the cells, the visible rows, the totals and the message. Nothing is cached
 * between calls, as a row or finding added later shows in the next result.
 */
#include "evaluation/Evaluation.h"
#include "evaluation/RecordCountOverview.h"
#include "evaluation/SchoolRecordRefresh.h"
#include "platform/db/Database.h"
#include "support/InstalledSchool.h"

#include <gtest/gtest.h>

using namespace testing_support;
using namespace Qt::StringLiterals;
using evaluation::OverviewRow;

namespace {

// The date that marks a row as checked; row() leaves the column Null unless it is passed.
const QString kChecked = QStringLiteral("2023-04-01");

class RecordCountOverviewTest : public ::testing::Test {
protected:
    // The school's record with its school form, refreshed as at the start.
    void school(const QString& number, const QString& form, const QString& model = QStringLiteral("45"))
    {
        // Logging in comes first, because row() and finding() take the school's number from the
        // app and not from a parameter.
        s.logIn(number);
        s.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01SFKZ, B01MODEL) VALUES (?, ?, ?)"), {number, form, model});
        // The refresh works on the record just inserted, so it has to follow the insert.
        ASSERT_TRUE(evaluation::RefreshSchoolData(ev).ok());
        // Set by hand, since these tests do not load the main window; "1" becomes "1 ".
        ev.TimeModelCode = model.leftJustified(2, u' ');
        // Both options are switched on with every call, so a test that wants them off has to clear
        // them after its last school().
        s.app.options.ResidenceSheetOption = true;
        s.app.options.AgeStructureOption = true;
    }
    // A row of a survey table: checked or not, with its error counts.
    void row(const QString& table, const QString& columns = {}, const QVariantList& values = {},
             const QVariant& checked = {}, int hard = 0, int must = 0, const QString& suffix = {})
    {
        QString names = u"zSNR, geprüft" + suffix + u", HFehler" + suffix + u", MFehler" + suffix;
        // Four marks for the number, the check date and the two error counts. Each extra value
        // adds one more: "K87BS, K87OF" with two values makes six, in the same order as the names.
        // The count of values must match the columns named.
        QString marks = QStringLiteral("?, ?, ?, ?");
        QVariantList all{s.app.school.CurrentSchoolNumber, checked, hard, must};
        if (!columns.isEmpty()) {
            names += u", " + columns;
            for (const QVariant& v : values) {
                marks += QStringLiteral(", ?");
                all << v;
            }
        }
        // Table and column names cannot be bound as parameters, so they are joined into the text
        // while the values are bound.
        s.survey(u"INSERT INTO " + table + u" (" + names + u") VALUES (" + marks + u")", all);
    }
    void finding(const QString& id, const QString& art = QStringLiteral("1"))
    {
        // Findings are kept in the admin database, apart from the survey rows they concern.
        s.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Id, ART) VALUES (?, ?, ?)"),
                {s.app.school.CurrentSchoolNumber, id, art});
    }
    evaluation::RecordCountOverview compute() { return evaluation::ComputeRecordCountOverview(ev); }
    static QStringList cells(const evaluation::RecordCountOverview& o, OverviewRow r)
    {
        const auto& c = o.row(r).cells;
        // Gives the cells as one list, so a single comparison covers all three and a failure
        // prints them together.
        return {c[0], c[1], c[2]};
    }

    InstalledSchool s;
    evaluation::Evaluation ev{s.app};
};

TEST_F(RecordCountOverviewTest, EachFilterCountsItsRowsAndTheChecksBehindTheGuard)
{
    school(QStringLiteral("100002"), QStringLiteral("GY"));
    // Addresses: a superseded address of kind 5 does not count; a row with a
    // Null in the rule always does.
    row(QStringLiteral("Satz02"), QStringLiteral("B02VOR, B02DAT, B02VORDAT, B02ART"), {1, u"2022"_s, u"2023"_s, u"5"_s}, kChecked);
    // Dated 2024 against 2023, so it counts, while the row above with 2022 against 2023 is
    // superseded. With the Null row below that makes 2 addresses, both checked, and 1 free of
    // errors.
    row(QStringLiteral("Satz02"), QStringLiteral("B02VOR, B02DAT, B02VORDAT, B02ART"), {1, u"2024"_s, u"2023"_s, u"5"_s}, kChecked);
    row(QStringLiteral("Satz02"), QStringLiteral("B02VOR, B02ART"), {1, u"5"_s}, kChecked, 1);
    // School data: only rows with entries count.
    row(QStringLiteral("Satz42"), QStringLiteral("S4222"), {3}, kChecked);
    row(QStringLiteral("Satz42"), QStringLiteral("S4222"), {0}, kChecked);
    // Counts towards the same overview row as Satz42, but is unchecked: 3 and 2 are entries, the 0
    // is not, which gives 2, 1, 1.
    row(QStringLiteral("Satz43"), QStringLiteral("S4341"), {2});
    // Teachers checked, one with a hard error; teaching never checked.
    row(QStringLiteral("Satz61"), {}, {}, kChecked);
    // A row with a hard error still counts as checked; it is missing only from the error-free
    // cell.
    row(QStringLiteral("Satz61"), {}, {}, kChecked, 1);
    row(QStringLiteral("Satz71"));
    // Leavers: checked without errors, checked with a must error, not checked.
    row(QStringLiteral("Satz51"), {}, {}, kChecked);
    row(QStringLiteral("Satz51"), {}, {}, kChecked, 0, 1);
    row(QStringLiteral("Satz51"));
    // Classes: the class sheets leave out structure Z01.
    row(QStringLiteral("Satz81"), QStringLiteral("K81SGL, geprüftS, HFehlerS, MFehlerS"), {u"Z01"_s, kChecked, 0, 0}, kChecked);
    row(QStringLiteral("Satz81"), QStringLiteral("K81SGL, geprüftS, HFehlerS, MFehlerS"), {u"A01"_s, kChecked, 0, 0}, kChecked);
    // One table feeds three overview rows. Classes count all 3 records, 2 of them checked. Both
    // sheets drop Z01 but keep this row with no structure, which leaves 2. The residence sheet
    // finds A01 checked without errors, 2, 1, 1; the age structure finds this row checked with a
    // must error, 2, 1, 0.
    row(QStringLiteral("Satz81"), QStringLiteral("K81SGL, geprüftS2, HFehlerS2, MFehlerS2"), {QVariant(), kChecked, 0, 1});

    const auto o = compute();
    EXPECT_EQ(cells(o, OverviewRow::Addresses), QStringList({u"2"_s, u"2"_s, u"1"_s}));
    EXPECT_EQ(cells(o, OverviewRow::SchoolData), QStringList({u"2"_s, u"1"_s, u"1"_s}));
    EXPECT_EQ(cells(o, OverviewRow::Teachers), QStringList({u"2"_s, u"2"_s, u"1"_s}));
    EXPECT_EQ(cells(o, OverviewRow::Teaching), QStringList({u"1"_s, u"0"_s, u"0"_s}));
    EXPECT_EQ(cells(o, OverviewRow::Leavers), QStringList({u"3"_s, u"2"_s, u"1"_s}));
    EXPECT_EQ(cells(o, OverviewRow::Classes), QStringList({u"3"_s, u"2"_s, u"2"_s}));
    EXPECT_EQ(cells(o, OverviewRow::Residence), QStringList({u"2"_s, u"1"_s, u"1"_s}));
    EXPECT_EQ(cells(o, OverviewRow::AgeStructure), QStringList({u"2"_s, u"1"_s, u"0"_s}));
    EXPECT_TRUE(s.ui.messages.isEmpty());

    // A school-wide finding of a sheet blocks its error-free count.
    finding(QStringLiteral("SOND-Gesamtfehler"));
    // The rows are the same as before; only the last cell falls from 1 to 0.
    EXPECT_EQ(cells(compute(), OverviewRow::Residence), QStringList({u"2"_s, u"1"_s, u"0"_s}));
}

TEST_F(RecordCountOverviewTest, TheRowsShownFollowTheSchoolKindAndTheOptions)
{
    struct Case {
        const char* number;
        const char* form;
        std::vector<OverviewRow> hidden;
    };
    // Form and number both play a part: 100005 shows every row as "BK" but hides the examination
    // as "SB", and "WB" hides it for 163910 but not for 100006.
    const Case cases[] = {
        {"100001", "G", {OverviewRow::Leavers, OverviewRow::Examination, OverviewRow::Training}},
        {"100002", "GY", {OverviewRow::Training}},
        {"100005", "BK", {}},
        {"100005", "SB", {OverviewRow::Examination}},
        {"100006", "WB", {OverviewRow::SchoolData, OverviewRow::Migration, OverviewRow::GermanSupport,
                          OverviewRow::Training}},
        {"100007", "FW", {OverviewRow::Migration, OverviewRow::Training}},
        {"163910", "WB", {OverviewRow::SchoolData, OverviewRow::Migration, OverviewRow::GermanSupport,
                          OverviewRow::Training, OverviewRow::Examination}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + c.form);
        // The number 100005 comes up twice, so the earlier record has to go before the next one is
        // stored.
        s.survey(QStringLiteral("DELETE * FROM Satz01"));
        school(QLatin1String(c.number), QLatin1String(c.form));
        const auto o = compute();
        // Walks through all rows, so one that is hidden without being listed fails as well.
        for (int i = 0; i < evaluation::kOverviewRows; ++i) {
            const auto r = static_cast<OverviewRow>(i);
            const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), r) != c.hidden.end();
            EXPECT_EQ(o.rows[i].visible, !hidden) << o.rows[i].caption.toStdString();
        }
    }
    // The last school of the table is still in place and showed both rows in the loop, so the
    // options alone hide them now.
    s.app.options.ResidenceSheetOption = false;
    s.app.options.AgeStructureOption = false;
    const auto o = compute();
    EXPECT_FALSE(o.row(OverviewRow::Residence).visible);
    EXPECT_FALSE(o.row(OverviewRow::AgeStructure).visible);
}

TEST_F(RecordCountOverviewTest, TheExaminationRowIsCountedWheneverItIsShown)
{
    // A "GM" school shows the row, although the old rule counted its checks
    // only for other forms.
    school(QStringLiteral("100003"), QStringLiteral("GM"));
    row(QStringLiteral("Satz93"), {}, {}, kChecked);
    // Two must errors in one record still make one faulty record: 2 rows, 2 checked, 1 free of
    // errors.
    row(QStringLiteral("Satz93"), {}, {}, kChecked, 0, 2);
    auto o = compute();
    ASSERT_TRUE(o.row(OverviewRow::Examination).visible);
    EXPECT_EQ(cells(o, OverviewRow::Examination), QStringList({u"2"_s, u"2"_s, u"1"_s}));
    EXPECT_TRUE(o.message.isEmpty());

    // A finding of kind 3 does not raise the message; the same finding with kind 2 does.
    finding(QStringLiteral("Abi gesamt"), QStringLiteral("3"));
    EXPECT_TRUE(compute().message.isEmpty());
    finding(QStringLiteral("Abi gesamt"), QStringLiteral("2"));
    EXPECT_EQ(compute().message, u"Bitte die Schülersummen in den Abiturprüfungsergebnissen prüfen");

    // A primary school hides the row and writes no message; the count stays.
    s.survey(QStringLiteral("DELETE * FROM Satz01"));
    // The number stays the same, so the two examination records and the findings still belong to
    // this school. The message is missing because of the form alone.
    school(QStringLiteral("100003"), QStringLiteral("G"));
    o = compute();
    EXPECT_FALSE(o.row(OverviewRow::Examination).visible);
    EXPECT_EQ(o.row(OverviewRow::Examination).cells[0], u"2");
    EXPECT_TRUE(o.message.isEmpty());
}

TEST_F(RecordCountOverviewTest, BoardingMigrationAndSupportGroupsHaveTheirOwnCells)
{
    school(QStringLiteral("100002"), QStringLiteral("GY"));
    auto o = compute();
    // Without records these rows show a text in place of a zero, and the wording and fillers
    // differ from row to row.
    EXPECT_EQ(cells(o, OverviewRow::Migration), QStringList({u"keine Angaben"_s, u" - "_s, u" - "_s}));
    EXPECT_EQ(cells(o, OverviewRow::Boarding), QStringList({u"keine Angabe"_s, u"   "_s, u"   "_s}));
    EXPECT_EQ(cells(o, OverviewRow::GermanSupport), QStringList({u"keine Angabe"_s, u"   "_s, u"   "_s}));

    struct Case {
        const char* code;
        const char* text;
    };
    // Code "4" reads like a missing record, but its row still counts as checked and free of
    // errors, unlike the blank cells above.
    const Case cases[] = {{"0", "kein Internat"}, {"1", "Internat"}, {"3", "Internat"}, {"4", "keine Angabe"}};
    for (const Case& c : cases) {
        // Leaves a single boarding record, so the text comes from the code under test.
        s.survey(QStringLiteral("DELETE * FROM Satz97"));
        row(QStringLiteral("Satz97"), QStringLiteral("X97INT"), {QString::fromLatin1(c.code)}, kChecked);
        EXPECT_EQ(cells(compute(), OverviewRow::Boarding), QStringList({QString::fromUtf8(c.text), u"1"_s, u"1"_s})) << c.code;
    }
    row(QStringLiteral("Satz98"), {}, {}, kChecked, 1);
    row(QStringLiteral("Satz98"));
    s.survey(QStringLiteral("INSERT INTO Satz90 (zSNR, X90BF) VALUES ('100002', 1)"));
    o = compute();
    // Of the two records one is checked, and it has a hard error, so none is free of errors.
    EXPECT_EQ(cells(o, OverviewRow::Migration), QStringList({u"2"_s, u"1"_s, u"0"_s}));
    // The support groups' count is padded with blanks on the left, unlike the other counts; its
    // check cells are plain zeros.
    EXPECT_EQ(cells(o, OverviewRow::GermanSupport), QStringList({u"           1"_s, u"0"_s, u"0"_s}));
}

TEST_F(RecordCountOverviewTest, TheTotalsAndTimeCaptions)
{
    school(QStringLiteral("100001"), QStringLiteral("G"), QStringLiteral("1"));
    row(QStringLiteral("Satz61"), QStringLiteral("L61EUNT"), {1000.1});
    row(QStringLiteral("Satz61"), QStringLiteral("L61EUNT"), {234.025});
    row(QStringLiteral("Satz65"), QStringLiteral("L65ES"), {2.5});
    row(QStringLiteral("Satz81"), QStringLiteral("K81S, K81SW, K81AL, K81ALW, K81FSP"), {20, 11, 3, 1, u"LE"_s});
    // With the row above, K81S adds up to 45 and K81SW to 23. The blank K81FSP keeps these 25 out
    // of total 10, which stays at the 20 of the "LE" class.
    row(QStringLiteral("Satz81"), QStringLiteral("K81S, K81SW, K81AL, K81ALW, K81FSP"), {25, 12, 4, 2, u" "_s});
    row(QStringLiteral("Satz87"), QStringLiteral("K87BS, K87OF"), {7, u"1"_s});
    // Marked "0" and therefore not added: with it, a total of 7 would read 12.
    row(QStringLiteral("Satz87"), QStringLiteral("K87BS, K87OF"), {5, u"0"_s});
    auto o = compute();
    EXPECT_EQ(o.totals[0], u"2");
    EXPECT_EQ(o.totals[1], u"1234,13");  // 1234.125 rounded half up
    EXPECT_EQ(o.totals[2], u"2,5");
    // Totals use a decimal comma and show no trailing zero.
    EXPECT_EQ(o.totals[8], u"45");
    EXPECT_EQ(o.totals[7], u"23");
    EXPECT_EQ(o.totals[6], u"7");
    EXPECT_EQ(o.totals[9], u"3");
    EXPECT_EQ(o.totals[10], u"20");
    EXPECT_EQ(o.totals[11], u"7");
    EXPECT_TRUE(o.showInclusion);
    EXPECT_TRUE(o.showCare);
    EXPECT_EQ(o.teachingTimeCaption, u"Minuten Unterricht");
    EXPECT_EQ(o.nonTeachingTimeCaption, u"Nicht unterrichtliche Tätigkeiten (Min.)");

    s.survey(QStringLiteral("DELETE * FROM Satz01"));
    // The default model "45" turns both captions from minutes to hours.
    school(QStringLiteral("100005"), QStringLiteral("BK"));
    o = compute();
    EXPECT_FALSE(o.showInclusion);
    EXPECT_FALSE(o.showCare);
    EXPECT_EQ(o.teachingTimeCaption, u"Stunden Unterricht");
    EXPECT_EQ(o.nonTeachingTimeCaption, u"Nicht unterrichtliche Tätigkeiten (Std.)");
}

TEST_F(RecordCountOverviewTest, AFailingCountShowsMinusOneAndSkipsTheErrorFreeCount)
{
    school(QStringLiteral("100002"), QStringLiteral("GY"));
    // With the table gone, each query on it fails, which stands in for a damaged survey database.
    ASSERT_TRUE(s.app.db.SurveyDb->dropTable(QStringLiteral("Satz71")).ok());
    const auto o = compute();
    // The failed count and the failed check count each show -1. The error-free count is not run
    // after that and shows 0, so two messages appear and not three.
    EXPECT_EQ(cells(o, OverviewRow::Teaching), QStringList({u"-1"_s, u"-1"_s, u"0"_s}));
    EXPECT_EQ(s.ui.messages.size(), 2);  // one box per failing query
}

}  // namespace

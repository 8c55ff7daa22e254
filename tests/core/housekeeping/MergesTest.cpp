// Merges of resettler-marked rows, count resets, the move of reduced-
// performance rows, teacher first names and old leavers default data.
#include "core/housekeeping/Merges.h"

#include "platform/db/Faults.h"
#include "support/HousekeepingFixture.h"

#include <QFileInfo>

#include <sqlite3.h>

using namespace core;
using testing_support::HousekeepingTest;
using testing_support::kA;
using testing_support::kB;

namespace {

// Works on Satz95, the table that mode 0 of MergeAsMarkedRows merges. Tests seed rows with age()
// and compare the text from ages() with the expected rows, so a changed count, mark or number of
// rows shows up in one comparison.
class AgeStructureMergeTest : public HousekeepingTest {
protected:
    // The mark is stored as -1 or 0 in X95AS, and the year is fixed at 2012, so two calls with the
    // same school, key and nationality make a marked row and its partner. The counts are variants
    // so that a test can store Null.
    void age(const QString& school, const QString& key, const QVariant& nationality, bool marked, const QVariant& s,
             const QVariant& sw)
    {
        insert(QStringLiteral("Satz95"),
               {QStringLiteral("zSNR"), QStringLiteral("X95KLAKX"), QStringLiteral("X95JAHR"), QStringLiteral("X95NAT"),
                QStringLiteral("X95AS"), QStringLiteral("X95S"), QStringLiteral("X95SW")},
               {school, key, QStringLiteral("2012"), nationality, marked ? -1 : 0, s, sw});
    }
    // Columns are joined by | and rows by ; with Null written as <null>. Sorting by X95AS last
    // puts a marked row (-1) before its partner (0), which keeps the text stable while both exist.
    QString ages()
    {
        return rows(QStringLiteral("SELECT zSNR, X95KLAKX, X95NAT, X95AS, X95S, X95SW FROM Satz95 "
                                   "ORDER BY zSNR, X95KLAKX, X95NAT, X95AS"));
    }
};

TEST_F(AgeStructureMergeTest, MarkedRowsJoinTheirUnmarkedPartner)
{
    // This pair becomes a single unmarked row: 3 + 10 = 13 and 1 + 4 = 5.
    age(kA, QStringLiteral("05a"), QStringLiteral("000"), true, 3, 1);
    age(kA, QStringLiteral("05a"), QStringLiteral("000"), false, 10, 4);
    age(kA, QStringLiteral("05b"), QStringLiteral("000"), true, 2, 2);  // no partner: keeps its counts
    // In this mode a Null nationality does match a Null one. Null counts add as zero: Null + Null
    // gives 0 and 1 + 5 gives 6.
    age(kA, QStringLiteral("06a"), QVariant(), true, QVariant(), 1);    // Null nationality, Null count
    age(kA, QStringLiteral("06a"), QVariant(), false, QVariant(), 5);
    // The same kind of pair in the other school must stay unmerged, with its mark still at -1,
    // because the merge is limited to school 100001.
    age(kB, QStringLiteral("05a"), QStringLiteral("000"), true, 1, 1);
    age(kB, QStringLiteral("05a"), QStringLiteral("000"), false, 1, 1);

    ASSERT_TRUE(MergeAsMarkedRows(t.app, 0).ok());
    // The row 05b had no partner and keeps 2|2, yet its mark is cleared to 0 like that of a merged
    // row.
    const QString expected = QStringLiteral("100001|05a|000|0|13|5;100001|05b|000|0|2|2;100001|06a|<null>|0|0|6;"
                                            "100002|05a|000|-1|1|1;100002|05a|000|0|1|1");
    EXPECT_EQ(ages(), expected);

    // A second run finds no marked row left in school 100001, so it must not add the counts again.
    ASSERT_TRUE(MergeAsMarkedRows(t.app, 0).ok());
    EXPECT_EQ(ages(), expected);
    // Unknown modes do nothing.
    ASSERT_TRUE(MergeAsMarkedRows(t.app, 2).ok());
    EXPECT_EQ(ages(), expected);
}

// Keys and nationalities are taken as they are stored: quotes, dashes and
// semicolons in them neither break the partner's look-up nor join a row to
// a partner of another key.
TEST_F(AgeStructureMergeTest, PartnersAreFoundWhateverTheirKeysHold)
{
    struct Case {
        const char* key;
        const char* nationality;
    };
    // These values would end a quoted SQL literal, start an SQL comment or look like a separator
    // if they were pasted into a statement as they are. Both the key and the nationality take part
    // in the look-up, so the quotes are tried in both columns.
    const Case cases[] = {{"0'c", "000"}, {"05a", "1'2"}, {"'", "'"}, {"x';--", "000"}, {"05\"", "0;0"}};
    for (const Case& c : cases) {
        age(kA, QString::fromUtf8(c.key), QString::fromUtf8(c.nationality), true, 3, 1);
        age(kA, QString::fromUtf8(c.key), QString::fromUtf8(c.nationality), false, 10, 4);
    }
    // A key that differs only in a doubled quote is another class.
    age(kA, QStringLiteral("0''c"), QStringLiteral("000"), true, 2, 2);

    ASSERT_TRUE(MergeAsMarkedRows(t.app, 0).ok());
    // Each pair of the table sums to 13|5, while 0''c stays apart with 2|2 and only loses its
    // mark. A look-up that doubled quotes once too often or too seldom would mix it up with 0'c.
    EXPECT_EQ(ages(), QStringLiteral("100001|'|'|0|13|5;100001|0''c|000|0|2|2;100001|0'c|000|0|13|5;"
                                     "100001|05\"|0;0|0|13|5;100001|05a|1'2|0|13|5;100001|x';--|000|0|13|5"));
}

TEST_F(AgeStructureMergeTest, AFailingDeleteLeavesBothRowsAsTheyWere)
{
    age(kA, QStringLiteral("05a"), QStringLiteral("000"), true, 3, 1);
    age(kA, QStringLiteral("05a"), QStringLiteral("000"), false, 10, 4);
    const QString before = ages();
    // A merge has to change the partner and remove the marked row together. If the partner kept
    // the sum of 13 while the marked row stayed, its 3 would be counted twice, and a repeated run
    // would add it once more.
    failOn(QStringLiteral("Satz95"), QStringLiteral("DELETE"));
    EXPECT_FALSE(MergeAsMarkedRows(t.app, 0).ok());
    EXPECT_EQ(ages(), before);
}

// Mode 1 does the same for Satz54, but with four count columns and a stricter rule for missing
// nationalities. Partners have to agree in V54Satz51ID as well, as the last row shows.
TEST_F(HousekeepingTest, MarkedLeaversJoinTheirPartnerWithAllTheirCounts)
{
    const QStringList columns = {QStringLiteral("zSNR"),    QStringLiteral("V54Satz51ID"), QStringLiteral("V54AART"),
                                 QStringLiteral("V54JAHRG"), QStringLiteral("V54NAT"),     QStringLiteral("V54AS"),
                                 QStringLiteral("V5462"),    QStringLiteral("V5462W"),     QStringLiteral("V5463A"),
                                 QStringLiteral("V5463AW")};
    // With the unmarked row below, the counts become 2 + 10 = 12, 1 + 5 = 6, 1 + 3 = 4 and 1 + 2 =
    // 3.
    insert(QStringLiteral("Satz54"), columns, {kA, 40100, QStringLiteral("A1"), QStringLiteral("2008"),
                                               QStringLiteral("100"), -1, 2, 1, 1, 1});
    insert(QStringLiteral("Satz54"), columns, {kA, 40100, QStringLiteral("A1"), QStringLiteral("2008"),
                                               QStringLiteral("100"), 0, 10, 5, 3, 2});
    // Without nationality: the blank partner matches, a Null one does not.
    insert(QStringLiteral("Satz54"), columns, {kA, 40100, QStringLiteral("A2"), QStringLiteral("2008"), QVariant(), -1,
                                               4, 2, 1, 0});
    // The sum 5|3|1|0 ends up in this row, so the result keeps the three blanks as its nationality
    // and not the Null of the marked row.
    insert(QStringLiteral("Satz54"), columns, {kA, 40100, QStringLiteral("A2"), QStringLiteral("2008"),
                                               QStringLiteral("   "), 0, 1, 1, 0, 0});
    // Both A3 rows survive with their own counts, and the marked one only has its mark set to 0.
    insert(QStringLiteral("Satz54"), columns, {kA, 40100, QStringLiteral("A3"), QStringLiteral("2008"), QVariant(), -1,
                                               4, 2, 1, 0});
    insert(QStringLiteral("Satz54"), columns, {kA, 40100, QStringLiteral("A3"), QStringLiteral("2008"), QVariant(), 0,
                                               1, 1, 0, 0});
    // Another track: no partner.
    insert(QStringLiteral("Satz54"), columns, {kA, 40101, QStringLiteral("A1"), QStringLiteral("2008"),
                                               QStringLiteral("100"), -1, 7, 7, 7, 7});

    ASSERT_TRUE(MergeAsMarkedRows(t.app, 1).ok());
    const QString expected = QStringLiteral(
        "40100|A1|100|0|12|6|4|3;40100|A2|   |0|5|3|1|0;40100|A3|<null>|0|1|1|0|0;40100|A3|<null>|0|4|2|1|0;"
        "40101|A1|100|0|7|7|7|7");
    // After the run the two A3 rows are equal in track, V54AART, nationality and mark. Sorting by
    // V5462 puts the row with 1 before the one with 4, which makes the expected text reliable.
    const QString query = QStringLiteral("SELECT V54Satz51ID, V54AART, V54NAT, V54AS, V5462, V5462W, V5463A, V5463AW "
                                         "FROM Satz54 ORDER BY V54Satz51ID, V54AART, V5462");
    EXPECT_EQ(rows(query), expected);
    // The A3 rows are now both unmarked, and a further run must leave them as two rows.
    ASSERT_TRUE(MergeAsMarkedRows(t.app, 1).ok());
    EXPECT_EQ(rows(query), expected);
}

// Gives both schools one row with non-zero values in each of the six tables that
// ResetAsCountFields can clear, so that a test sees which tables an argument reaches and that the
// other school is left alone.
class ResetCountsTest : public HousekeepingTest {
protected:
    void SetUp() override
    {
        HousekeepingTest::SetUp();
        for (const QString& school : {kA, kB}) {
            // V5191 is a control here, as are K81S in Satz81 and K84S in Satz84: no reset may
            // change them, so they must read 1 in every expected text.
            insert(QStringLiteral("Satz51"),
                   {QStringLiteral("zSNR"), QStringLiteral("V5145"), QStringLiteral("V5194ASW"), QStringLiteral("V5191")},
                   {school, 1, 1, 1});
            insert(QStringLiteral("Satz54"), {QStringLiteral("zSNR"), QStringLiteral("V54AS")}, {school, -1});
            insert(QStringLiteral("Satz93"), {QStringLiteral("zSNR"), QStringLiteral("X93AS")}, {school, -1});
            insert(QStringLiteral("Satz95"), {QStringLiteral("zSNR"), QStringLiteral("X95AS")}, {school, -1});
            insert(QStringLiteral("Satz81"), {QStringLiteral("zSNR"), QStringLiteral("K81AS"), QStringLiteral("K81S")},
                   {school, 1, 1});
            insert(QStringLiteral("Satz84"),
                   {QStringLiteral("zSNR"), QStringLiteral("K84AS"), QStringLiteral("K84X97W"), QStringLiteral("K84X100"),
                    QStringLiteral("K84S")},
                   {school, 1, 1, 1, 1});
        }
    }
    // The values of the school's reset columns, in one line.
    QString counts(const QString& school)
    {
        const QString w = u" WHERE zSNR = '" + school + u"'";
        // The blocks are separated by a blank, in the order Satz51, Satz54, Satz93, Satz95,
        // Satz81, Satz84. An untouched school reads 1|1|1 -1 -1 -1 1|1 1|1|1|1.
        return QStringList{rows(u"SELECT V5145, V5194ASW, V5191 FROM Satz51" + w), rows(u"SELECT V54AS FROM Satz54" + w),
                           rows(u"SELECT X93AS FROM Satz93" + w), rows(u"SELECT X95AS FROM Satz95" + w),
                           rows(u"SELECT K81AS, K81S FROM Satz81" + w),
                           rows(u"SELECT K84AS, K84X97W, K84X100, K84S FROM Satz84" + w)}
            .join(u' ');
    }
};

TEST_F(ResetCountsTest, EachArgumentClearsItsGroupOfCounts)
{
    // No argument clears all six tables. Satz51 also takes Satz54 with it, and Satz81 also takes
    // Satz84, while Satz93 and Satz95 stand alone. An unknown name such as Satz99 changes nothing
    // and still reports success.
    const struct {
        QString argument;
        QString expected;
    } cases[] = {
        {QString(), QStringLiteral("0|0|1 0 0 0 0|1 0|0|0|1")},
        {QStringLiteral("Satz51"), QStringLiteral("0|0|1 0 -1 -1 1|1 1|1|1|1")},
        {QStringLiteral("Satz93"), QStringLiteral("1|1|1 -1 0 -1 1|1 1|1|1|1")},
        {QStringLiteral("Satz95"), QStringLiteral("1|1|1 -1 -1 0 1|1 1|1|1|1")},
        {QStringLiteral("Satz81"), QStringLiteral("1|1|1 -1 -1 -1 0|1 0|0|0|1")},
        {QStringLiteral("Satz99"), QStringLiteral("1|1|1 -1 -1 -1 1|1 1|1|1|1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument.toStdString());
        // The case before has set some of these columns to 0, so they are filled again for both
        // schools. The control columns are not restored here, so a reset that cleared one would
        // also spoil the cases after it.
        exec(QStringLiteral("UPDATE Satz51 SET V5145 = 1, V5194ASW = 1"));
        exec(QStringLiteral("UPDATE Satz54 SET V54AS = -1"));
        exec(QStringLiteral("UPDATE Satz93 SET X93AS = -1"));
        exec(QStringLiteral("UPDATE Satz95 SET X95AS = -1"));
        exec(QStringLiteral("UPDATE Satz81 SET K81AS = 1"));
        exec(QStringLiteral("UPDATE Satz84 SET K84AS = 1, K84X97W = 1, K84X100 = 1"));
        ASSERT_TRUE(ResetAsCountFields(t.app, c.argument).ok());
        EXPECT_EQ(counts(kA), c.expected);
        // The second school keeps its full values for every argument, even when all groups are
        // cleared.
        EXPECT_EQ(counts(kB), QStringLiteral("1|1|1 -1 -1 -1 1|1 1|1|1|1"));
    }
}

// A row is cleared when a single one of its counts is left, or is Null; a
// row of zeros stays as it is.
TEST_F(ResetCountsTest, ARowWithOneCountLeftOrNullIsCleared)
{
    // Every count of Satz84 is set to 0 first, so that the 7 in K84X100W is the only reason to
    // touch the row of 100001. If the condition left out this last column, the 7 would remain.
    exec(QStringLiteral("UPDATE Satz84 SET K84AS = 0, K84ASW = 0, K84X97 = 0, K84X97W = 0, K84X100 = 0, K84X100W = 0"));
    exec(QStringLiteral("UPDATE Satz84 SET K84X100W = 7 WHERE zSNR = '100001'"));
    // Comparing Null with 0 in SQL gives Null and not true, so a plain test for "not 0" would pass
    // over this row. The Null must become 0 in school 100001 and stay Null in 100002.
    exec(QStringLiteral("UPDATE Satz81 SET K81AS = 0, K81ASW = Null"));
    ASSERT_TRUE(ResetAsCountFields(t.app, QStringLiteral("Satz81")).ok());
    EXPECT_EQ(rows(QStringLiteral("SELECT zSNR, K84X100W FROM Satz84 ORDER BY zSNR")),
              QStringLiteral("100001|0;100002|0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT zSNR, K81AS, K81ASW FROM Satz81 ORDER BY zSNR")),
              QStringLiteral("100001|0|0;100002|0|<null>"));
}

TEST_F(ResetCountsTest, AFailingStatementLeavesEveryCountAsItWas)
{
    const QString before = counts(kA);
    // Satz51, Satz54, Satz93, Satz95 and Satz81 are reset before Satz84 fails.
    failOn(QStringLiteral("Satz84"), QStringLiteral("UPDATE"));
    // With no argument the reset goes through all groups and so reaches Satz84. The five tables
    // cleared by then must get their old values back, which requires one transaction around all
    // the statements.
    EXPECT_FALSE(ResetAsCountFields(t.app, QString()).ok());
    EXPECT_EQ(counts(kA), before);
}

// Seeds Satz67 with rows that should move to Satz65 and rows that should stay, and shows both
// tables in one text, so that a lost or doubled row is seen at once.
class ReducedPerformanceTest : public HousekeepingTest {
protected:
    void SetUp() override
    {
        HousekeepingTest::SetUp();
        const QStringList columns = {QStringLiteral("L67Satz61ID"), QStringLiteral("zSNR"), QStringLiteral("L67LEHK"),
                                     QStringLiteral("L67WSTD"),     QStringLiteral("L67WG"), QStringLiteral("aktiv"),
                                     QStringLiteral("TL67WSTD"),    QStringLiteral("L67ROW")};
        // The hours are held twice, as the number 2.5 and as the text 2,5 with a decimal comma.
        // The move has to carry over both forms.
        insert(QStringLiteral("Satz67"), columns, {40110, kA, QStringLiteral("ABC"), 2.5, QStringLiteral("310"), -1,
                                                   QStringLiteral("2,5"), 1});
        // This row is inactive (aktiv = 0). It moves as well, and its flag must arrive unchanged.
        insert(QStringLiteral("Satz67"), columns, {40110, kA, QStringLiteral("ABC"), 1, QStringLiteral("340"), 0,
                                                   QStringLiteral("1"), 2});
        // The value 325 in L67WG is not among those that move, so this row has to stay in Satz67.
        insert(QStringLiteral("Satz67"), columns, {40110, kA, QStringLiteral("ABC"), 1, QStringLiteral("325"), -1,
                                                   QStringLiteral("1"), 3});
        // The value 310 would move in school 100001; here it stays because the row belongs to the
        // other school.
        insert(QStringLiteral("Satz67"), columns, {40111, kB, QStringLiteral("XYZ"), 1, QStringLiteral("310"), -1,
                                                   QStringLiteral("1"), 1});
    }
    QString both()
    {
        // Satz67 stands left of the slash and Satz65 right of it. A row that was copied but not
        // deleted would appear on both sides.
        return rows(QStringLiteral("SELECT zSNR, L67WG FROM Satz67 ORDER BY zSNR, L67WG")) + u" / "
               + rows(QStringLiteral("SELECT L65Satz61ID, zSNR, L65LEHK, L65ES, L65EG, geprüft, aktiv, TL65ES, L65ROW "
                                     "FROM Satz65 ORDER BY L65EG"));
    }
};

TEST_F(ReducedPerformanceTest, FiveReasonsMoveToTheNonTeachingActivities)
{
    ASSERT_TRUE(MoveSatz67RowsToSatz65(t.app).ok());
    // L67WSTD arrives in L65ES, L67WG in L65EG and TL67WSTD in TL65ES. The date in geprüft comes
    // from none of the seeded columns; the move sets it, the same for both rows.
    const QString expected = QStringLiteral("100001|325;100002|310 / "
                                            "40110|100001|ABC|2.5|310|31.03.1953|-1|2,5|1;"
                                            "40110|100001|ABC|1|340|31.03.1953|0|1|2");
    EXPECT_EQ(both(), expected);
    // The moved rows are gone from Satz67, so a second run finds nothing to copy and makes no
    // duplicates in Satz65.
    ASSERT_TRUE(MoveSatz67RowsToSatz65(t.app).ok());
    EXPECT_EQ(both(), expected);
}

TEST_F(ReducedPerformanceTest, AFailingDeleteLeavesNoCopies)
{
    const QString before = both();
    // If the copies in Satz65 outlived the failed delete, the rows would exist in both tables, and
    // the next run would copy them a second time.
    failOn(QStringLiteral("Satz67"), QStringLiteral("DELETE"));
    EXPECT_FALSE(MoveSatz67RowsToSatz65(t.app).ok());
    EXPECT_EQ(both(), before);
}

TEST(SplitTeacherNameTest, SplitsAtTheComma)
{
    // Blanks right after the comma are dropped, but those before the comma and at the end of the
    // text are kept: "Abc ,   Def-Ghi " gives "Abc " and "Def-Ghi ".
    const struct {
        QString input, name, firstName;
    } cases[] = {
        {QStringLiteral("Abc, Def"), QStringLiteral("Abc"), QStringLiteral("Def")},
        {QStringLiteral("Abc ,   Def-Ghi "), QStringLiteral("Abc "), QStringLiteral("Def-Ghi ")},
        {QStringLiteral("Abc,"), QStringLiteral("Abc"), QString()},
        {QStringLiteral(",Def"), QString(), QStringLiteral("Def")},
    };
    for (const auto& c : cases) {
        QString name = c.input;
        // The name is both input and output, while the first name is output only. Starting it with
        // "old" shows that it is overwritten even when nothing follows the comma, as in "Abc,".
        QString firstName = QStringLiteral("old");
        SplitTeacherName(name, firstName);
        EXPECT_EQ(name, c.name) << c.input.toStdString();
        EXPECT_EQ(firstName, c.firstName) << c.input.toStdString();
    }
}

TEST_F(HousekeepingTest, TeacherNamesWithOneCommaAreSplit)
{
    const QStringList columns = {QStringLiteral("zSNR"), QStringLiteral("L61LEHK"), QStringLiteral("L61LNAM"),
                                 QStringLiteral("L61VNAM")};
    // T1 is the plain case. T2 has two commas, so the split would be ambiguous and the name stays
    // whole. T3 has no comma, T4 has no name, and T5 belongs to the other school.
    insert(QStringLiteral("Satz61"), columns, {kA, QStringLiteral("T1"), QStringLiteral("Abc, Def-Ghi"), QVariant()});
    insert(QStringLiteral("Satz61"), columns, {kA, QStringLiteral("T2"), QStringLiteral("Abc, Def, Ghi"), QVariant()});
    insert(QStringLiteral("Satz61"), columns, {kA, QStringLiteral("T3"), QStringLiteral("Abc"), QString()});
    insert(QStringLiteral("Satz61"), columns, {kA, QStringLiteral("T4"), QVariant(), QVariant()});
    insert(QStringLiteral("Satz61"), columns, {kB, QStringLiteral("T5"), QStringLiteral("Xyz, Uvw"), QVariant()});
    const QString query = QStringLiteral("SELECT L61LEHK, L61LNAM, L61VNAM FROM Satz61 ORDER BY L61LEHK");
    // For T2 the first name changes from Null to an empty text although the name is not split. T4,
    // whose name is Null, keeps Null in both columns.
    const QString expected =
        QStringLiteral("T1|Abc|Def-Ghi;T2|Abc, Def, Ghi|;T3|Abc|;T4|<null>|<null>;T5|Xyz, Uvw|<null>");

    ASSERT_TRUE(FillTeacherFirstNames(t.app).ok());
    EXPECT_EQ(rows(query), expected);
    ASSERT_TRUE(FillTeacherFirstNames(t.app).ok());
    EXPECT_EQ(rows(query), expected);

    // A teacher that cannot be saved: no name is split.
    exec(QStringLiteral("UPDATE Satz61 SET L61LNAM = 'Abc, Def-Ghi', L61VNAM = Null WHERE L61LEHK = 'T1'"));
    // T1 and T3 can now both be split, so there is one teacher that could be saved beside the one
    // that fails.
    exec(QStringLiteral("UPDATE Satz61 SET L61LNAM = 'Jkl, Mno', L61VNAM = Null WHERE L61LEHK = 'T3'"));
    const QString before = rows(query);
    // The condition limits the failure to the row of T3. T1 could be saved on its own, so the
    // unchanged result shows that the names are written together or not at all.
    failOn(QStringLiteral("Satz61"), QStringLiteral("UPDATE"), QStringLiteral("OLD.L61LEHK = 'T3'"));
    EXPECT_FALSE(FillTeacherFirstNames(t.app).ok());
    EXPECT_EQ(rows(query), before);
}

// The data lie in two database files: VorgabeSCD and Vorgabe are reached through admin(), Satz51
// and Satz54 through the survey file. The tests check that a deletion covers both files or
// neither.
class OldLeaverDefaultsTest : public HousekeepingTest {
protected:
    void SetUp() override
    {
        HousekeepingTest::SetUp();
        seed();
    }
    // Empties the four tables before filling them, so that a test can call it again after a run
    // has deleted rows.
    void seed()
    {
        exec(admin(), QStringLiteral("DELETE * FROM VorgabeSCD"));
        exec(admin(), QStringLiteral("DELETE * FROM Vorgabe"));
        exec(QStringLiteral("DELETE * FROM Satz51"));
        exec(QStringLiteral("DELETE * FROM Satz54"));
        insert(admin(), QStringLiteral("VorgabeSCD"), {QStringLiteral("zSNR"), QStringLiteral("V51JAHR")},
               {kA, QStringLiteral("2021")});
        insert(admin(), QStringLiteral("VorgabeSCD"), {QStringLiteral("zSNR"), QStringLiteral("V51JAHR")},
               {kB, QStringLiteral("2021")});
        const QStringList vorgabe = {QStringLiteral("zSNR"), QStringLiteral("SCDDatei"), QStringLiteral("SCD"),
                                     QStringLiteral("LID")};
        insert(admin(), QStringLiteral("Vorgabe"), vorgabe, {kA, QStringLiteral("LV100001.22X"), -1, -1});
        insert(admin(), QStringLiteral("Vorgabe"), vorgabe, {kB, QStringLiteral("LV100002.22X"), -1, -1});
        // The year 2022 still counts as last year, so the seeded data alone cause no deletion for
        // 100001. Tests add an older track to start one.
        insert(QStringLiteral("Satz51"), {QStringLiteral("V51SatzID"), QStringLiteral("zSNR"), QStringLiteral("V51JAHR")},
               {40120, kA, QStringLiteral("2022")});
        insert(QStringLiteral("Satz54"), {QStringLiteral("V54Satz51ID"), QStringLiteral("zSNR")}, {40120, kA});
        // This track of 2020 is older still, but it belongs to the other school and must neither
        // start a deletion nor be removed.
        insert(QStringLiteral("Satz51"), {QStringLiteral("V51SatzID"), QStringLiteral("zSNR"), QStringLiteral("V51JAHR")},
               {40121, kB, QStringLiteral("2020")});
    }
    QString state()
    {
        // Four parts in the order VorgabeSCD, Vorgabe, Satz51, Satz54. An empty table leaves its
        // part blank, so a text ending in " / " means that Satz54 has no rows.
        return QStringList{rows(admin(), QStringLiteral("SELECT zSNR FROM VorgabeSCD ORDER BY zSNR")),
                           rows(admin(), QStringLiteral("SELECT zSNR, SCDDatei, SCD, LID FROM Vorgabe ORDER BY zSNR")),
                           rows(QStringLiteral("SELECT zSNR, V51JAHR FROM Satz51 ORDER BY zSNR, V51JAHR")),
                           rows(QStringLiteral("SELECT zSNR FROM Satz54 ORDER BY zSNR"))}
            .join(u" / ");
    }
};

TEST_F(OldLeaverDefaultsTest, TracksOfLastYearKeepEverything)
{
    const QString before = state();
    EXPECT_TRUE(DeleteOldScd012Presets(t.app).ok());
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(OldLeaverDefaultsTest, AnOlderTrackRemovesAllLeaversDataOfTheSchool)
{
    // A track without a year counts as old, just like one of 2021.
    for (const QVariant& year : {QVariant(QStringLiteral("2021")), QVariant()}) {
        SCOPED_TRACE(year.toString().toStdString());
        seed();
        t.ui.messages.clear();
        insert(QStringLiteral("Satz51"), {QStringLiteral("zSNR"), QStringLiteral("V51JAHR")}, {kA, year});
        EXPECT_TRUE(DeleteOldScd012Presets(t.app).ok());
        // One old track is enough to remove the 2022 track and its Satz54 row too. The Vorgabe row
        // itself stays: only SCDDatei is set to Null and SCD to 0, while LID keeps its -1.
        EXPECT_EQ(state(), QStringLiteral("100002 / 100001|<null>|0|-1;100002|LV100002.22X|-1|-1 / 100002|2020 / "));
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Alte SCD012-Vorgabedaten wurden erfolgreich gelöscht."));
        EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Hinweis"));
        EXPECT_EQ(t.ui.lastMessage().icon, platform::ui::Icon::Information);

        t.ui.messages.clear();
        // No track of school 100001 is left, so a second run has nothing to delete and must not
        // show the notice again.
        EXPECT_TRUE(DeleteOldScd012Presets(t.app).ok());
        EXPECT_TRUE(t.ui.messages.isEmpty());
    }
}

TEST_F(OldLeaverDefaultsTest, AFailureLeavesBothFilesAsTheyWereAndIsShown)
{
    insert(QStringLiteral("Satz51"), {QStringLiteral("zSNR"), QStringLiteral("V51JAHR")}, {kA, QStringLiteral("2021")});
    const QString before = state();
    // The default data are deleted before the leavers rows fail.
    failOn(QStringLiteral("Satz51"), QStringLiteral("DELETE"));
    EXPECT_FALSE(DeleteOldScd012Presets(t.app).ok()) << "the caller must learn that the deletion failed";
    // The rows deleted through admin() must be back as well, although the failing statement
    // concerned the other file.
    EXPECT_EQ(state(), before);
    ASSERT_EQ(t.ui.messages.size(), 1);
    // The message has three lines parted by CR LF: a fixed headline, the error code and the error
    // text. The last two depend on the database error, so only their beginnings are compared.
    const QStringList lines = t.ui.lastMessage().text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0), QStringLiteral("Fehler beim Löschen des SCD012-Belegs"));
    EXPECT_TRUE(lines.at(1).startsWith(u"Fehlercode = "));
    EXPECT_TRUE(lines.at(2).startsWith(u"Fehler = "));
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Fehler"));
    EXPECT_EQ(t.ui.lastMessage().icon, platform::ui::Icon::Critical);
}

// The survey file cannot take its pages (a disk full for a moment) after
// the default data were deleted: both files stay as they were, as one unit.
TEST_F(OldLeaverDefaultsTest, AFailingWriteOfTheSurveyFileLeavesTheDefaultDataToo)
{
    insert(QStringLiteral("Satz51"), {QStringLiteral("zSNR"), QStringLiteral("V51JAHR")}, {kA, QStringLiteral("2021")});
    const QString before = state();
    // Only the file name is compared, in upper case, so folder and spelling do not matter. The
    // hook matches by prefix, which also covers the files SQLite keeps beside a database, such as
    // one ending in -journal or -wal.
    const QString surveyFile = QFileInfo(t.app.paths.SurveyDbPath).fileName().toUpper();
    bool failed = false;
    // The hook refers to local variables of this test, so it must be removed before the test
    // returns. Only EXPECT checks, which do not leave the function, may stand between here and the
    // removal.
    platform::db::faults::setHook([&](platform::db::faults::Operation operation, const QString& path) {
        if (operation != platform::db::faults::Operation::Write || !QFileInfo(path).fileName().toUpper().startsWith(surveyFile))
            return SQLITE_OK;
        // Records that a write of the survey file was really refused; otherwise the test could
        // pass on a failure with another cause.
        failed = true;
        return SQLITE_FULL;
    });
    EXPECT_FALSE(DeleteOldScd012Presets(t.app).ok());
    // Removed before state() reads the files, and also so that the second attempt below can write.
    platform::db::faults::setHook({});
    EXPECT_TRUE(failed);
    EXPECT_EQ(state(), before);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(QStringLiteral("Fehler beim Löschen des SCD012-Belegs\r\n")));
    // Once the disk takes writes again, the next start deletes both.
    t.ui.messages.clear();
    // This works only because the failed run left the 2021 track in place, which is what starts
    // the deletion.
    EXPECT_TRUE(DeleteOldScd012Presets(t.app).ok());
    EXPECT_EQ(state(), QStringLiteral("100002 / 100001|<null>|0|-1;100002|LV100002.22X|-1|-1 / 100002|2020 / "));
}

}  // namespace

// The data repairs: active marks, counted hours of teaching lines and the
// examination subjects.
#include "core/housekeeping/DataRepairs.h"

#include "support/HousekeepingFixture.h"

using namespace core;
using testing_support::HousekeepingTest;

namespace {

using DataRepairsTest = HousekeepingTest;

TEST_F(DataRepairsTest, ActivateAllRecordsMarksTheSchoolsRowsOfEveryNumberedTable)
{
    insert(QStringLiteral("Satz61"), {QStringLiteral("zSNR"), QStringLiteral("L61LEHK"), QStringLiteral("aktiv")},
           {QStringLiteral("100001"), QStringLiteral("ABC"), 0});
    insert(QStringLiteral("Satz61"), {QStringLiteral("zSNR"), QStringLiteral("L61LEHK"), QStringLiteral("aktiv")},
           {QStringLiteral("100002"), QStringLiteral("XYZ"), 0});
    insert(QStringLiteral("Satz82"), {QStringLiteral("zSNR"), QStringLiteral("K82KLAKX"), QStringLiteral("aktiv")},
           {QStringLiteral("100001"), QStringLiteral("05a"), 0});
    // A row without a mark is marked too, and one already marked keeps its mark.
    insert(QStringLiteral("Satz82"), {QStringLiteral("zSNR"), QStringLiteral("K82KLAKX"), QStringLiteral("aktiv")},
           {QStringLiteral("100001"), QStringLiteral("05b"), QVariant()});
    insert(QStringLiteral("Satz82"), {QStringLiteral("zSNR"), QStringLiteral("K82KLAKX"), QStringLiteral("aktiv")},
           {QStringLiteral("100001"), QStringLiteral("05c"), -1});
    insert(QStringLiteral("Satz02"), {QStringLiteral("zSNR"), QStringLiteral("B02MERKMAL"), QStringLiteral("aktiv")},
           {QStringLiteral("100001"), QStringLiteral("A"), 0});
    insert(QStringLiteral("Satz91A"), {QStringLiteral("zSNR")}, {QStringLiteral("100001")});
    // A table that an older file lacks is passed over.
    ASSERT_TRUE(survey().dropTable(QStringLiteral("Satz05")).ok());
    // So is a table without the column, and that is no failure.
    ASSERT_TRUE(survey().tableExists(QStringLiteral("Satz83")));
    ASSERT_FALSE(survey().fieldExists(QStringLiteral("Satz83"), QStringLiteral("aktiv")));
    const QString letterTable = rows(QStringLiteral("SELECT * FROM Satz91A"));

    EXPECT_TRUE(ActivateAllRecords(t.app).ok());

    EXPECT_EQ(rows(QStringLiteral("SELECT zSNR, aktiv FROM Satz61 ORDER BY zSNR")), QStringLiteral("100001|-1;100002|0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT K82KLAKX, aktiv FROM Satz82 ORDER BY K82KLAKX")),
              QStringLiteral("05a|-1;05b|-1;05c|-1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT aktiv FROM Satz02 WHERE zSNR = '100001'")), QStringLiteral("-1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Satz91A")), letterTable);
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

// With only the tables that have the column written, a failing write is a
// real one: it is returned, not passed over as a table without the column.
// Nor does it leave the tables after it inactive: they are still marked,
// past a second failure too.
TEST_F(DataRepairsTest, AFailedActivationIsReturnedAndTheOtherTablesAreStillMarked)
{
    const QStringList columns02{QStringLiteral("zSNR"), QStringLiteral("B02MERKMAL"), QStringLiteral("aktiv")};
    const QStringList columns61{QStringLiteral("zSNR"), QStringLiteral("L61LEHK"), QStringLiteral("aktiv")};
    const QStringList columns82{QStringLiteral("zSNR"), QStringLiteral("K82KLAKX"), QStringLiteral("aktiv")};
    insert(QStringLiteral("Satz02"), columns02, {QStringLiteral("100001"), QStringLiteral("A"), 0});
    insert(QStringLiteral("Satz61"), columns61, {QStringLiteral("100001"), QStringLiteral("ABC"), 0});
    insert(QStringLiteral("Satz82"), columns82, {QStringLiteral("100001"), QStringLiteral("05a"), 0});
    insert(QStringLiteral("Satz91"), {QStringLiteral("zSNR"), QStringLiteral("aktiv")}, {QStringLiteral("100001"), 0});
    // The first table of the run and one in the middle cannot be written.
    failOn(QStringLiteral("Satz02"), QStringLiteral("UPDATE"));
    failOn(QStringLiteral("Satz82"), QStringLiteral("UPDATE"));

    const platform::Status s = ActivateAllRecords(t.app);

    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.error().number, 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT aktiv FROM Satz02 WHERE zSNR = '100001'")), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT aktiv FROM Satz82 WHERE zSNR = '100001'")), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT aktiv FROM Satz61 WHERE zSNR = '100001'")), QStringLiteral("-1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT aktiv FROM Satz91 WHERE zSNR = '100001'")), QStringLiteral("-1"));
}

class UvdHoursTest : public HousekeepingTest {
protected:
    void line(const QString& school, const QString& kind, const QVariant& lesson, const QVariant& weekly,
              const QVariant& counted)
    {
        insert(QStringLiteral("Satz71"),
               {QStringLiteral("zSNR"), QStringLiteral("U71ZM"), QStringLiteral("U71UENR"), QStringLiteral("U71WST"),
                QStringLiteral("U71ZSTD")},
               {school, kind, lesson, weekly, counted});
    }
    QString counted() { return rows(QStringLiteral("SELECT U71ZM, U71UENR, U71ZSTD FROM Satz71 ORDER BY U71SatzID")); }
};

TEST_F(UvdHoursTest, TeamLinesCountTheWeeklyHoursOfTheirMainLine)
{
    const QString n = QStringLiteral("100001");
    line(n, QStringLiteral("H"), QStringLiteral("12"), 3, 0);
    line(n, QStringLiteral("T"), QStringLiteral("12"), 1, 0);
    line(n, QStringLiteral("T"), QStringLiteral("12"), QVariant(), 0);
    line(n, QStringLiteral("T"), QStringLiteral("99"), 2, 7);  // no main line of lesson 99
    line(n, QStringLiteral("F"), QStringLiteral("12"), 4, 5);  // pupil follow lines stay
    line(n, QStringLiteral("H"), QStringLiteral("13"), 2.5, 0);
    line(n, QStringLiteral("T"), QStringLiteral("13"), 0, 0);
    line(n, QStringLiteral("H"), QVariant(), QVariant(), 4);   // no lesson number, no weekly hours
    line(QStringLiteral("100002"), QStringLiteral("H"), QStringLiteral("12"), 6, 0);

    line(n, QStringLiteral("H"), QStringLiteral("14"), 1.5, 1.5);  // counts its hours already
    line(n, QStringLiteral("T"), QStringLiteral("14"), 1, 1.5);
    line(n, QStringLiteral("H"), QStringLiteral("15"), 2, QVariant());
    line(n, QStringLiteral("T"), QStringLiteral("15"), 2, QVariant());
    // A line that counts its hours already is not written (a write to it
    // fails here, which would end the repair).
    failOn(QStringLiteral("Satz71"), QStringLiteral("UPDATE"), QStringLiteral("OLD.U71UENR = '14'"));

    ASSERT_TRUE(RepairUvdHourFields(t.app, 1).ok());
    const QString expected = QStringLiteral(
        "H|12|3;T|12|3;T|12|3;T|99|0;F|12|5;H|13|2.5;T|13|2.5;H|<null>|0;H|12|0;H|14|1.5;T|14|1.5;H|15|2;T|15|2");
    EXPECT_EQ(counted(), expected);

    // Again over lines that count their hours: none is written.
    failOn(QStringLiteral("Satz71"), QStringLiteral("UPDATE"));
    ASSERT_TRUE(RepairUvdHourFields(t.app, 1).ok());
    EXPECT_EQ(counted(), expected);
}

TEST_F(UvdHoursTest, WithoutMainLinesNothingChanges)
{
    line(QStringLiteral("100001"), QStringLiteral("T"), QStringLiteral("12"), 2, 7);
    ASSERT_TRUE(RepairUvdHourFields(t.app, 1).ok());
    EXPECT_EQ(counted(), QStringLiteral("T|12|7"));
}

TEST_F(UvdHoursTest, AFailingLineEndsTheRepairAndLeavesEveryLineAsItWas)
{
    const QString n = QStringLiteral("100001");
    line(n, QStringLiteral("H"), QStringLiteral("12"), 3, 1);
    line(n, QStringLiteral("H"), QStringLiteral("abc"), 2, 1);  // lesson number 0: outside the hour table
    line(n, QStringLiteral("H"), QStringLiteral("14"), 2, 1);
    const QString before = counted();

    const platform::Status s = RepairUvdHourFields(t.app, 1);
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.error().number, 9);
    EXPECT_EQ(counted(), before);

    // Only mode 1 is known.
    EXPECT_FALSE(RepairUvdHourFields(t.app, 2).ok());
    EXPECT_EQ(counted(), before);
}

class AbiturSubjectsTest : public HousekeepingTest {
protected:
    void SetUp() override
    {
        HousekeepingTest::SetUp();
        // The subjects of this test only, without the demo rows.
        ASSERT_TRUE(keyTables().execute(QStringLiteral("DELETE FROM Abiturfächer")).ok());
        const QStringList columns = {QStringLiteral("Fach"), QStringLiteral("Aufgabenfeld"), QStringLiteral("Fachtyp")};
        insert(keyTables(), QStringLiteral("Abiturfächer"), columns,
               {QStringLiteral("D"), QStringLiteral("1"), QStringLiteral("S")});
        insert(keyTables(), QStringLiteral("Abiturfächer"), columns,
               {QStringLiteral("M"), QStringLiteral("3"), QStringLiteral("L")});
        // A task field too long for the row's field.
        insert(keyTables(), QStringLiteral("Abiturfächer"), columns,
               {QStringLiteral("PH"), QStringLiteral("33"), QStringLiteral("L")});
    }
    void candidate(const QString& school, const QString& number, const QVariant& f1, const QVariant& f2,
                   const QVariant& f3)
    {
        insert(QStringLiteral("Satz93"),
               {QStringLiteral("zSNR"), QStringLiteral("X93SLN"), QStringLiteral("X93F1"), QStringLiteral("X93F2"),
                QStringLiteral("X93F3"), QStringLiteral("X93F3A"), QStringLiteral("X93F3T")},
               {school, number, f1, f2, f3, QStringLiteral("9"), QStringLiteral("9")});
    }
    QString subjects()
    {
        return rows(QStringLiteral(
            "SELECT zSNR, X93SLN, X93F1, X93F1A, X93F1T, X93F2, X93F2A, X93F2T, X93F3, X93F3A, X93F3T FROM Satz93 "
            "ORDER BY zSNR, X93SLN"));
    }
};

TEST_F(AbiturSubjectsTest, CandidateNumbersAndSubjectsAreCompletedFromTheSubjectTable)
{
    candidate(QStringLiteral("100001"), QStringLiteral("1234"), QStringLiteral("m"), QStringLiteral("d"), QString());
    candidate(QStringLiteral("100001"), QStringLiteral("12345"), QStringLiteral("XX"), QStringLiteral("ph"),
              QVariant());
    candidate(QStringLiteral("100001"), QStringLiteral("123"), QStringLiteral("D"), QVariant(), QVariant());
    candidate(QStringLiteral("100002"), QStringLiteral("1234"), QStringLiteral("m"), QVariant(), QVariant());

    ASSERT_TRUE(RepairAbiturSubjects(t.app).ok());
    const QString expected = QStringLiteral(
        "100001|01234|M|3|L|D|1|S||9|9;"             // an empty subject keeps its fields
        "100001|123|D|1|S|<null>|<null>|<null>|<null>|9|9;"
        "100001|12345|XX|||PH|<null>|L|<null>|9|9;"  // "33" does not fit: that field stays
        "100002|1234|m|<null>|<null>|<null>|<null>|<null>|<null>|9|9");
    EXPECT_EQ(subjects(), expected);
    EXPECT_TRUE(t.ui.messages.isEmpty());

    const QString once = subjects();
    ASSERT_TRUE(RepairAbiturSubjects(t.app).ok());
    EXPECT_EQ(subjects(), once);
}

// The subject is bound to its look-up, never written into its text: a
// subject holding a quote finds its row as any other.
TEST_F(AbiturSubjectsTest, ASubjectHoldingAQuoteIsLookedUpAsItIs)
{
    insert(keyTables(), QStringLiteral("Abiturfächer"),
           {QStringLiteral("Fach"), QStringLiteral("Aufgabenfeld"), QStringLiteral("Fachtyp")},
           {QStringLiteral("E'"), QStringLiteral("2"), QStringLiteral("F")});
    candidate(QStringLiteral("100001"), QStringLiteral("11111"), QStringLiteral("e'"), QVariant(), QVariant());
    ASSERT_TRUE(RepairAbiturSubjects(t.app).ok());
    EXPECT_EQ(rows(QStringLiteral("SELECT X93F1, X93F1A, X93F1T FROM Satz93")), QStringLiteral("E'|2|F"));
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

// A code is found as the key table compares texts: its case and trailing
// blanks aside; of two rows with one code the first counts.
TEST_F(AbiturSubjectsTest, ACodeIsFoundWhateverItsCaseAndTrailingBlanksAndItsFirstRowCounts)
{
    const QStringList columns = {QStringLiteral("Fach"), QStringLiteral("Aufgabenfeld"), QStringLiteral("Fachtyp")};
    insert(keyTables(), QStringLiteral("Abiturfächer"), columns,
           {QStringLiteral("ku "), QStringLiteral("1"), QStringLiteral("K")});
    insert(keyTables(), QStringLiteral("Abiturfächer"), columns,
           {QStringLiteral("KU"), QStringLiteral("2"), QStringLiteral("X")});
    candidate(QStringLiteral("100001"), QStringLiteral("11111"), QStringLiteral("Ku"), QStringLiteral("D "),
              QVariant());
    ASSERT_TRUE(RepairAbiturSubjects(t.app).ok());
    EXPECT_EQ(rows(QStringLiteral("SELECT X93F1, X93F1A, X93F1T, X93F2A, X93F2T FROM Satz93")),
              QStringLiteral("KU|1|K|1|S"));
}

// A subject table that cannot be read fills no field: an empty task field
// and type would be written over the candidate's own. Neither it nor
// candidates that cannot be read pass for a repair done.
TEST_F(AbiturSubjectsTest, AnUnreadableTableLeavesTheCandidatesAsTheyAreAndIsReturned)
{
    candidate(QStringLiteral("100001"), QStringLiteral("1234"), QStringLiteral("m"), QVariant(), QStringLiteral("d"));
    const QString before = subjects();
    testing_support::FailReadsOf(t.app.paths.KeyTablesDbPath, QStringLiteral("Abiturfächer"));
    const platform::Status withoutSubjects = RepairAbiturSubjects(t.app);
    ASSERT_FALSE(withoutSubjects.ok());
    EXPECT_NE(withoutSubjects.error().number, 0);
    EXPECT_EQ(subjects(), before);
    EXPECT_TRUE(t.ui.busyHistory.isEmpty());
}

// Candidates that cannot be read on the way through them end the repair
// with that failure, never as a repair done.
TEST_F(AbiturSubjectsTest, CandidatesThatCannotBeReadEndTheRepairWithTheFailure)
{
    // More candidates than a recordset reads at once.
    for (int i = 1000; i < 1100; ++i)
        candidate(QStringLiteral("100001"), QString::number(i), QStringLiteral("d"), QVariant(), QVariant());
    platform::Status repaired;
    {
        const testing_support::FailingRowReads failing(QStringLiteral("KVQPC.MDB"));
        repaired = RepairAbiturSubjects(t.app);
    }
    ASSERT_FALSE(repaired.ok());
    EXPECT_NE(repaired.error().number, 0);
    EXPECT_EQ(t.ui.busyHistory, (QList<bool>{true, false}));
}

TEST_F(AbiturSubjectsTest, ARowThatCannotBeSavedKeepsItsValuesAndTheOthersAreRepaired)
{
    candidate(QStringLiteral("100001"), QStringLiteral("1111"), QStringLiteral("d"), QVariant(), QVariant());
    candidate(QStringLiteral("100001"), QStringLiteral("2222"), QStringLiteral("d"), QVariant(), QVariant());
    candidate(QStringLiteral("100001"), QStringLiteral("3333"), QStringLiteral("d"), QVariant(), QVariant());
    failOn(QStringLiteral("Satz93"), QStringLiteral("UPDATE"), QStringLiteral("OLD.X93SLN = '2222'"));

    const platform::Status repaired = RepairAbiturSubjects(t.app);
    EXPECT_EQ(rows(QStringLiteral("SELECT X93SLN, X93F1, X93F1A FROM Satz93 ORDER BY X93SLN")),
              QStringLiteral("01111|D|1;03333|D|1;2222|d|<null>"));
    // The repair says nothing itself; its caller is told.
    EXPECT_TRUE(t.ui.messages.isEmpty());
    ASSERT_FALSE(repaired.ok());
    EXPECT_NE(repaired.error().number, 0);
    EXPECT_EQ(t.ui.busyHistory, (QList<bool>{true, false}));
}

TEST_F(AbiturSubjectsTest, SchoolsWithoutRowsAndSchool184871AreLeftAlone)
{
    ASSERT_TRUE(RepairAbiturSubjects(t.app).ok());
    EXPECT_TRUE(t.ui.busyHistory.isEmpty());

    login(QStringLiteral("184871"), QStringLiteral("GY"));
    candidate(QStringLiteral("184871"), QStringLiteral("1234"), QStringLiteral("d"), QVariant(), QVariant());
    const QString before = subjects();
    ASSERT_TRUE(RepairAbiturSubjects(t.app).ok());
    EXPECT_EQ(subjects(), before);
    EXPECT_TRUE(t.ui.busyHistory.isEmpty());
}

}  // namespace

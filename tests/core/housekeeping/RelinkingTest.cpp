// Relinking of child rows, the running numbers of the origin rows and the
// takeover of the former origin details. Ids above 32767 throughout.
#include "core/housekeeping/Relinking.h"

#include "support/HousekeepingFixture.h"
#include "support/StoredAsFound.h"

#include "platform/db/WriteWatch.h"

using namespace core;
using testing_support::HousekeepingTest;
using testing_support::kA;
using testing_support::kB;

namespace {

using RelinkingTest = HousekeepingTest;

// Eight detail tables get the same five rows, so one expected string serves them all. A detail row
// names its class by the text key in its KLAKX column, and the relink replaces the id in its
// Satz81ID column with the K81SatzID of the class that has this key in the same school.
TEST_F(RelinkingTest, ClassDetailsFollowTheClassOfTheirKey)
{
    const QStringList cls = {QStringLiteral("K81SatzID"), QStringLiteral("zSNR"), QStringLiteral("K81JG"),
                             QStringLiteral("K81P"), QStringLiteral("K81TK")};
    // The key compared is K81JG, K81P and K81TK joined: "05" + "a" + "01" gives "05a01", which the
    // detail rows below carry in KLAKX.
    insert(QStringLiteral("Satz81"), cls, {40050, kA, QStringLiteral("05"), QStringLiteral("a"), QStringLiteral("01")});
    // A Null K81TK adds nothing to the key, so this class answers to "07c" and its rows are
    // expected to get 40051.
    insert(QStringLiteral("Satz81"), cls, {40051, kA, QStringLiteral("07"), QStringLiteral("c"), QVariant()});
    // Two classes with the same key: the first one wins.
    insert(QStringLiteral("Satz81"), cls, {40052, kA, QStringLiteral("07"), QStringLiteral("c"), QString()});
    // The same key in the other school, under another id. If the look-up ignored zSNR, 40053 could
    // turn up in the rows of the first school.
    insert(QStringLiteral("Satz81"), cls, {40053, kB, QStringLiteral("05"), QStringLiteral("a"), QStringLiteral("01")});
    // Column names are put together from the prefix, which does not follow from the table's number
    // alone: Satz82 to Satz87 use K, Satz94 to Satz98 use X.
    const struct {
        const char* table;
        const char* prefix;
    } details[] = {{"Satz82", "K82"}, {"Satz83", "K83"}, {"Satz85", "K85"}, {"Satz87", "K87"},
                   {"Satz94", "X94"}, {"Satz95", "X95"}, {"Satz96", "X96"}, {"Satz98", "X98"}};
    for (const auto& d : details) {
        const QString table = QLatin1String(d.table);
        const QStringList columns = {QLatin1String(d.prefix) + u"Satz81ID", QStringLiteral("zSNR"),
                                     QLatin1String(d.prefix) + u"KLAKX"};
        // The old id 7 belongs to no class here, so a 7 in the result means the row was left alone
        // and 40050 or 40051 means it was linked.
        insert(table, columns, {7, kA, QStringLiteral("05a01")});
        insert(table, columns, {7, kA, QStringLiteral("07c")});
        insert(table, columns, {7, kA, QStringLiteral("09x")});  // no such class: keeps its id
        // A Null key matches no class, and the row keeps its 7.
        insert(table, columns, {7, kA, QVariant()});
        insert(table, columns, {7, kB, QStringLiteral("05a01")});  // another school's row
    }

    ASSERT_TRUE(RelinkClassChildRecords(t.app).ok());

    for (const auto& d : details) {
        SCOPED_TRACE(d.table);
        const QString p = QLatin1String(d.prefix);
        // The expected text lists the rows by school, then by key with Null in front. The last
        // entry, 100002|05a01|7, shows that only the current school's rows are relinked, although
        // class 40053 would have matched that row.
        EXPECT_EQ(rows(u"SELECT zSNR, " + p + u"KLAKX, " + p + u"Satz81ID FROM " + QLatin1String(d.table)
                       + u" ORDER BY zSNR, " + p + u"KLAKX"),
                  QStringLiteral("100001|<null>|7;100001|05a01|40050;100001|07c|40051;100001|09x|7;100002|05a01|7"));
    }
    // A second pass over linked rows has to leave them as they are. The first and the last table
    // of the list stand for the others here.
    const QString once = dump({QStringLiteral("Satz82"), QStringLiteral("Satz98")});
    ASSERT_TRUE(RelinkClassChildRecords(t.app).ok());
    EXPECT_EQ(dump({QStringLiteral("Satz82"), QStringLiteral("Satz98")}), once);
}

// A row that cannot be saved would leave the school's details half linked:
// the pass ends with the error and every row keeps its id.
TEST_F(RelinkingTest, AClassDetailRowThatCannotBeSavedEndsThePassAndChangesNothing)
{
    // K81TK is left out of this insert, so the key of the class is just "05a".
    insert(QStringLiteral("Satz81"), {QStringLiteral("K81SatzID"), QStringLiteral("zSNR"), QStringLiteral("K81JG"),
                                      QStringLiteral("K81P")},
           {40050, kA, QStringLiteral("05"), QStringLiteral("a")});
    const QStringList columns = {QStringLiteral("K83Satz81ID"), QStringLiteral("zSNR"), QStringLiteral("K83KLAKX"),
                                 QStringLiteral("K83NAT")};
    // The three rows share one key and would all be linked to 40050. K83NAT differs only so that
    // the failure can be aimed at a single row and the result can be read row by row.
    insert(QStringLiteral("Satz83"), columns, {7, kA, QStringLiteral("05a"), QStringLiteral("001")});
    insert(QStringLiteral("Satz83"), columns, {7, kA, QStringLiteral("05a"), QStringLiteral("002")});
    insert(QStringLiteral("Satz83"), columns, {7, kA, QStringLiteral("05a"), QStringLiteral("003")});
    // The refused row lies between two that can be saved. A row written ahead of it would show
    // 40050 below if the pass did not take its work back.
    failOn(QStringLiteral("Satz83"), QStringLiteral("UPDATE"), QStringLiteral("OLD.K83NAT = '002'"));

    EXPECT_FALSE(RelinkClassChildRecords(t.app).ok());
    EXPECT_EQ(rows(QStringLiteral("SELECT K83NAT, K83Satz81ID FROM Satz83 ORDER BY K83NAT")),
              QStringLiteral("001|7;002|7;003|7"));
}

// Fixture for the seven teacher detail tables Satz62 to Satz68. Their columns differ only in the
// number within the name, so SetUp fills them in one loop and links() reads them in another. Both
// loops must cover the same range, and the tests expect seven identical blocks.
class TeacherRelinkTest : public HousekeepingTest {
protected:
    void SetUp() override
    {
        // GoogleTest calls only the most derived SetUp, so the base fixture has to be set up from
        // here, before the first insert.
        HousekeepingTest::SetUp();
        const QStringList teacher = {QStringLiteral("L61SatzID"), QStringLiteral("zSNR"), QStringLiteral("L61LEHK")};
        insert(QStringLiteral("Satz61"), teacher, {40060, kA, QStringLiteral("ABC")});
        // A teacher whose code is Null. The detail rows with an empty code, inserted below, are
        // expected to find this one, so Null and empty text count as the same code.
        insert(QStringLiteral("Satz61"), teacher, {40061, kA, QVariant()});
        // The code ABC exists in both schools; 40062 must not reach a row of the first school.
        insert(QStringLiteral("Satz61"), teacher, {40062, kB, QStringLiteral("ABC")});
        for (int nn = 62; nn <= 68; ++nn) {
            const QString n = QString::number(nn);
            const QStringList columns = {u"L" + n + u"Satz61ID", QStringLiteral("zSNR"), u"L" + n + u"LEHK"};
            // The old id 1 belongs to none of the three teachers, so a row that still shows 1 was
            // not relinked.
            insert(u"Satz" + n, columns, {1, kA, QStringLiteral("ABC")});
            insert(u"Satz" + n, columns, {1, kA, QStringLiteral("QQQ")});  // no such teacher
            insert(u"Satz" + n, columns, {1, kA, QString()});              // the teacher without code
            insert(u"Satz" + n, columns, {1, kB, QStringLiteral("ABC")});
        }
    }
    // Gives one line per table, in the order of the table numbers, so that a single comparison
    // covers all seven tables.
    QString links()
    {
        QStringList parts;
        for (int nn = 62; nn <= 68; ++nn) {
            const QString n = QString::number(nn);
            parts << rows(u"SELECT zSNR, L" + n + u"LEHK, L" + n + u"Satz61ID FROM Satz" + n + u" ORDER BY zSNR, L" + n
                          + u"LEHK");
        }
        return parts.join(u'\n');
    }
};

TEST_F(TeacherRelinkTest, TeacherDetailsFollowTheTeacherOfTheirCode)
{
    ASSERT_TRUE(RelinkTeacherChildRecords(t.app).ok());
    // The row without a code sorts first and gets 40061, ABC gets 40060, the unknown QQQ keeps 1,
    // and so does the ABC row of school 100002, because the pass works on the current school
    // alone.
    const QString table = QStringLiteral("100001||40061;100001|ABC|40060;100001|QQQ|1;100002|ABC|1");
    // QStringList(7, table) is a list of seven copies, one for each of Satz62 to Satz68.
    EXPECT_EQ(links(), QStringList(7, table).join(u'\n'));

    // Run again on linked rows, the pass must arrive at the same ids.
    ASSERT_TRUE(RelinkTeacherChildRecords(t.app).ok());
    EXPECT_EQ(links(), QStringList(7, table).join(u'\n'));
}

TEST_F(TeacherRelinkTest, AFailingRowEndsTheRelinkAndLeavesEveryRowAsItWas)
{
    // The expected state is read from the tables before the failure is set up, so the test does
    // not depend on what SetUp inserted.
    const QString before = links();
    // Satz62 .. Satz64 are relinked before Satz65 fails.
    failOn(QStringLiteral("Satz65"), QStringLiteral("UPDATE"));
    const platform::Status s = RelinkTeacherChildRecords(t.app);
    EXPECT_FALSE(s.ok());
    // Tables finished ahead of the failing one must be back at their old ids too. The relink of
    // all seven tables therefore stands or falls as one.
    EXPECT_EQ(links(), before);
}

// Fixture for linking leavers in Satz54 to tracks in Satz51. No single key joins the two tables: a
// leaver belongs to the track whose attributes equal its own, and which attributes are compared
// depends on the kind of school.
class LeaverRelinkTest : public HousekeepingTest {
protected:
    // The endorsement is Null unless given, while leaver() writes 0, so a plain pair matches only
    // if Null counts as false. V51FSP, V51FSP2 and V51SFZ are not filled here; the tests set them
    // by an UPDATE after the tracks are in.
    void track(qint64 id, const QString& grade, const QString& structure, const QVariant& subjectClass,
               const QVariant& endorsement = {})
    {
        // The school number comes from the session, so rows inserted after a login() belong to the
        // school logged in then.
        insert(QStringLiteral("Satz51"),
               {QStringLiteral("V51SatzID"), QStringLiteral("zSNR"), QStringLiteral("V51JG"), QStringLiteral("V51SGL"),
                QStringLiteral("V51FKNEU"), QStringLiteral("V51SBH")},
               {id, t.app.school.CurrentSchoolNumber, grade, structure, subjectClass, endorsement});
    }
    // Inserts a leaver with the old link 1, which no track has as its id. The mark goes into
    // V54AART and serves the tests as the row's name, both in links() and in the condition of a
    // failure.
    void leaver(const QString& mark, const QVariant& grade, const QString& structure, const QVariant& subjectClass,
                const QVariant& endorsement = 0)
    {
        insert(QStringLiteral("Satz54"),
               {QStringLiteral("V54Satz51ID"), QStringLiteral("zSNR"), QStringLiteral("V54AART"), QStringLiteral("V54JG"),
                QStringLiteral("V54SGL"), QStringLiteral("V54FKNEU"), QStringLiteral("V54FSP"), QStringLiteral("V54FSP2"),
                QStringLiteral("V54SBH"), QStringLiteral("V54SFZ")},
               {1, t.app.school.CurrentSchoolNumber, mark, grade, structure, subjectClass, QString(), QString(),
                endorsement, QString()});
    }
    QString links() { return rows(QStringLiteral("SELECT V54AART, V54Satz51ID FROM Satz54 ORDER BY V54AART")); }
};

TEST_F(LeaverRelinkTest, TracksMatchByTheAttributesOfTheSchoolKind)
{
    // A general school: the subject class plays no part; Null texts of the
    // track count as empty, a Null endorsement as false.
    track(40070, QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("111"));
    track(40071, QStringLiteral("10"), QStringLiteral("B"), QVariant());
    // Both tracks get an empty V51FSP and a Null V51FSP2, while the leavers hold empty text in
    // both. The matches expected below come about only if Null equals empty.
    exec(QStringLiteral("UPDATE Satz51 SET V51FSP = '', V51FSP2 = Null"));
    leaver(QStringLiteral("a1"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("111"));
    // Differs from a1 only in the subject class, 222 against the track's 111, and must still be
    // linked to 40070.
    leaver(QStringLiteral("a2"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("222"));
    leaver(QStringLiteral("b1"), QStringLiteral("10"), QStringLiteral("B"), QStringLiteral("333"));
    leaver(QStringLiteral("c1"), QVariant(), QStringLiteral("A"), QStringLiteral("111"));  // Null matches nothing
    // The endorsement -1 is true and the track's Null counts as false. All else agrees with track
    // 40070, so this row shows that the endorsement is compared in a general school.
    leaver(QStringLiteral("d1"), QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("111"), -1);
    ASSERT_TRUE(RelinkScd012ChildRecords(t.app).ok());
    EXPECT_EQ(links(), QStringLiteral("a1|40070;a2|40070;b1|40071;c1|1;d1|1"));

    // An adult-education college compares the subject class instead.
    login(QStringLiteral("100006"), QStringLiteral("WB"));
    // Clears the leavers of the first half, since links() does not filter by school. The tracks of
    // the first school stay in Satz51.
    exec(QStringLiteral("DELETE * FROM Satz54"));
    // The two tracks differ in nothing but the subject class, so only a comparison of that column
    // can tell them apart.
    track(40080, QStringLiteral("91"), QStringLiteral("A"), QStringLiteral("111"));
    track(40081, QStringLiteral("91"), QStringLiteral("A"), QStringLiteral("222"));
    exec(QStringLiteral("UPDATE Satz51 SET V51SFZ = '' WHERE zSNR = '100006'"));
    leaver(QStringLiteral("w1"), QStringLiteral("91"), QStringLiteral("A"), QStringLiteral("222"));
    // The endorsement is true here and Null in the track, yet w2 is expected at 40080: for this
    // kind of school it plays no part.
    leaver(QStringLiteral("w2"), QStringLiteral("91"), QStringLiteral("A"), QStringLiteral("111"), -1);
    ASSERT_TRUE(RelinkScd012ChildRecords(t.app).ok());
    EXPECT_EQ(links(), QStringLiteral("w1|40081;w2|40080"));
}

TEST_F(LeaverRelinkTest, AFailingRowEndsTheRelinkAndLeavesEveryRowAsItWas)
{
    track(40070, QStringLiteral("10"), QStringLiteral("A"), QVariant());
    exec(QStringLiteral("UPDATE Satz51 SET V51FSP = '', V51FSP2 = ''"));
    leaver(QStringLiteral("a1"), QStringLiteral("10"), QStringLiteral("A"), QVariant());
    leaver(QStringLiteral("a2"), QStringLiteral("10"), QStringLiteral("A"), QVariant());
    // Both leavers match track 40070. With a2 refused, a1 must not be left at 40070 either, so
    // both are expected at their old link 1.
    failOn(QStringLiteral("Satz54"), QStringLiteral("UPDATE"), QStringLiteral("OLD.V54AART = 'a2'"));
    EXPECT_FALSE(RelinkScd012ChildRecords(t.app).ok());
    EXPECT_EQ(links(), QStringLiteral("a1|1;a2|1"));
}

// Fixture for the origin rows in Satz82 and the former origin details in Satz86. Both tables hold
// the counts under the same column names, which lets details() show at a glance whether the values
// of a former row have arrived.
class OriginRowsTest : public HousekeepingTest {
protected:
    // Each origin row starts with the counts 1, 1, 1, 1 and the sum 4. In details() "1|1|1|1|4"
    // therefore means that nothing was taken over.
    void origin(const QString& school, int id, const QString& key, const QString& form, const QString& kind,
                qint64 classId = 40090, const QString& from = QStringLiteral("123456"))
    {
        insert(QStringLiteral("Satz82"),
               {QStringLiteral("zSNR"), QStringLiteral("K82SATZID"), QStringLiteral("K82KLAKX"), QStringLiteral("K82SF"),
                QStringLiteral("K82KART"), QStringLiteral("K82Satz81ID"), QStringLiteral("K82SNR"),
                QStringLiteral("K86OHNE"), QStringLiteral("K866M"), QStringLiteral("K8612M"), QStringLiteral("K8618M"),
                QStringLiteral("K86SUM")},
               {school, id, key, form, kind, classId, from, 1, 1, 1, 1, 4});
    }
    // The counts must be four values in the order K86OHNE, K866M, K8612M, K8618M, because they are
    // appended to five others to fill nine named columns. There is no sum among them; the takeover
    // has to work it out.
    void former(const QString& school, const QString& key, const QString& form, const QString& kind,
                const QVariantList& counts, const QString& from = QStringLiteral("123456"))
    {
        insert(QStringLiteral("Satz86"),
               {QStringLiteral("zSNR"), QStringLiteral("K86KLAKX"), QStringLiteral("K86HSNR"), QStringLiteral("K86HSF"),
                QStringLiteral("K86HART"), QStringLiteral("K86OHNE"), QStringLiteral("K866M"), QStringLiteral("K8612M"),
                QStringLiteral("K8618M")},
               QVariantList{school, key, from, form, kind} + counts);
    }
    QString details()
    {
        return rows(QStringLiteral("SELECT zSNR, K82KLAKX, K86OHNE, K866M, K8612M, K8618M, K86SUM FROM Satz82 "
                                   "ORDER BY zSNR, K82KLAKX"));
    }
};

TEST_F(OriginRowsTest, RunningNumbersFollowTableOrder)
{
    // The old numbers run against the order of insertion, 7 before 3, so numbering by the old
    // number would give another result than numbering by position.
    origin(kA, 7, QStringLiteral("05a"), QStringLiteral("G"), QStringLiteral("V"));
    origin(kA, 3, QStringLiteral("05b"), QStringLiteral("G"), QStringLiteral("V"));
    origin(kB, 3, QStringLiteral("05c"), QStringLiteral("G"), QStringLiteral("V"));
    origin(kA, 3, QStringLiteral("05d"), QStringLiteral("G"), QStringLiteral("V"));

    ASSERT_TRUE(RenumberSatz82Ids(t.app).ok());
    // The first school's rows become 1, 2 and 3 in the order they were inserted. The other
    // school's row keeps its 3 and uses up no number, which is why 3 occurs twice.
    const QString expected = QStringLiteral("100001|05a|1;100001|05b|2;100002|05c|3;100001|05d|3");
    EXPECT_EQ(rows(QStringLiteral("SELECT zSNR, K82KLAKX, K82SATZID FROM Satz82 ORDER BY K82KLAKX")), expected);
    // Numbered already: the same numbers, and nothing written again.
    const qint64 writes = platform::db::WriteHistory::ownChanges(survey());
    ASSERT_TRUE(RenumberSatz82Ids(t.app).ok());
    EXPECT_EQ(rows(QStringLiteral("SELECT zSNR, K82KLAKX, K82SATZID FROM Satz82 ORDER BY K82KLAKX")), expected);
    // An equal count of changes shows more than equal numbers do: rewriting the same values would
    // raise it.
    EXPECT_EQ(platform::db::WriteHistory::ownChanges(survey()), writes);
}

// A row that holds its number already is passed over; the rows around it,
// a Null among them, are numbered.
TEST_F(OriginRowsTest, RowsThatHoldTheirNumberAreKeptAndTheOthersNumbered)
{
    // By position the rows should become 1, 2, 3 and 4. Of the old numbers 5, 2, Null and 9 only
    // the 2 of 05b is right already, and it lies between rows that must change.
    origin(kA, 5, QStringLiteral("05a"), QStringLiteral("G"), QStringLiteral("V"));
    origin(kA, 2, QStringLiteral("05b"), QStringLiteral("G"), QStringLiteral("V"));
    origin(kA, 9, QStringLiteral("05c"), QStringLiteral("G"), QStringLiteral("V"));
    origin(kA, 9, QStringLiteral("05d"), QStringLiteral("G"), QStringLiteral("V"));
    // origin() takes the number as an int, so the Null has to be put in afterwards.
    exec(QStringLiteral("UPDATE Satz82 SET K82SATZID = NULL WHERE K82KLAKX = '05c'"));
    ASSERT_TRUE(RenumberSatz82Ids(t.app).ok());
    EXPECT_EQ(rows(QStringLiteral("SELECT K82KLAKX, K82SATZID FROM Satz82 ORDER BY K82KLAKX")),
              QStringLiteral("05a|1;05b|2;05c|3;05d|4"));
}

// Half renumbered, two rows could share a number: a row that cannot be
// saved ends the pass with the error, and every row keeps its number.
TEST_F(OriginRowsTest, ARowThatCannotBeRenumberedEndsThePassAndChangesNothing)
{
    origin(kA, 7, QStringLiteral("05a"), QStringLiteral("G"), QStringLiteral("V"));
    origin(kA, 8, QStringLiteral("05b"), QStringLiteral("G"), QStringLiteral("V"));
    origin(kA, 9, QStringLiteral("05c"), QStringLiteral("G"), QStringLiteral("V"));
    // The row 05a comes before the refused one and would have become 1. Its 7 in the result shows
    // that this change was taken back.
    failOn(QStringLiteral("Satz82"), QStringLiteral("UPDATE"), QStringLiteral("OLD.K82KLAKX = '05b'"));
    EXPECT_FALSE(RenumberSatz82Ids(t.app).ok());
    EXPECT_EQ(rows(QStringLiteral("SELECT K82KLAKX, K82SATZID FROM Satz82 ORDER BY K82KLAKX")), QStringLiteral("05a|7;05b|8;05c|9"));
}

// Adds a school of kind BK with four origin rows and their former details. Only BFa meets every
// condition of the takeover; BFb, BFc and BFd each miss one, so a condition that gets lost shows
// up in exactly one row.
class FormerOriginDetailsTest : public OriginRowsTest {
protected:
    void SetUp() override
    {
        OriginRowsTest::SetUp();
        // Makes 100005 the current school. The rows of kA then belong to another school and must
        // be left alone.
        login(QStringLiteral("100005"), QStringLiteral("BK"));
        const QStringList cls = {QStringLiteral("K81SatzID"), QStringLiteral("zSNR"), QStringLiteral("K81SGL")};
        // The structure is held by the class, not by the origin row: 40090 leads to A01 and 40091
        // to A05.
        insert(QStringLiteral("Satz81"), cls, {40090, kBk, QStringLiteral("A01")});
        insert(QStringLiteral("Satz81"), cls, {40091, kBk, QStringLiteral("A05")});
        origin(kBk, 1, QStringLiteral("BFa"), QStringLiteral("B06"), QStringLiteral("1"));
        origin(kBk, 2, QStringLiteral("BFb"), QStringLiteral("B06"), QStringLiteral("1"), 40091);  // structure A05
        origin(kBk, 3, QStringLiteral("BFc"), QStringLiteral("A06"), QStringLiteral("1"));          // other form
        origin(kBk, 4, QStringLiteral("BFd"), QStringLiteral("C12"), QStringLiteral("2"));          // not found
        // Unequal counts show that each lands in its own column. The 9s in the next three rows and
        // the 8s of the other school would stand out in details() if they were taken by mistake.
        former(kBk, QStringLiteral("BFa"), QStringLiteral("B06"), QStringLiteral("1"), {5, 4, 3, 2});
        former(kBk, QStringLiteral("BFb"), QStringLiteral("B06"), QStringLiteral("1"), {9, 9, 9, 9});
        former(kBk, QStringLiteral("BFc"), QStringLiteral("A06"), QStringLiteral("1"), {9, 9, 9, 9});
        // The kind is 1 here and 2 in the origin row BFd, so the look-up for that row finds
        // nothing.
        former(kBk, QStringLiteral("BFd"), QStringLiteral("C12"), QStringLiteral("1"), {9, 9, 9, 9});
        former(kA, QStringLiteral("BFa"), QStringLiteral("B06"), QStringLiteral("1"), {8, 8, 8, 8});
    }
    const QString kBk = QStringLiteral("100005");
};

TEST_F(FormerOriginDetailsTest, CountsOfTransitionTracksAreTakenOverAndTheFormerRowsGo)
{
    ASSERT_TRUE(MoveSatz86CountsToSatz82(t.app).ok());
    // Only BFa changes, and its sum is worked out anew: 5 + 4 + 3 + 2 = 14.
    const QString expected = QStringLiteral("100005|BFa|5|4|3|2|14;100005|BFb|1|1|1|1|4;100005|BFc|1|1|1|1|4;"
                                            "100005|BFd|1|1|1|1|4");
    EXPECT_EQ(details(), expected);
    // All former rows of the current school go, including those whose counts were not taken over.
    // The one left belongs to kA.
    EXPECT_EQ(rows(QStringLiteral("SELECT zSNR FROM Satz86")), QStringLiteral("100001"));
    EXPECT_TRUE(t.ui.messages.isEmpty());

    // With the former rows gone, a second run must not reset the counts already moved.
    ASSERT_TRUE(MoveSatz86CountsToSatz82(t.app).ok());
    EXPECT_EQ(details(), expected);
}

// The keys of a row are bound to the look-ups, never written into their
// text: a key holding a quote finds its former counts as any other.
TEST_F(FormerOriginDetailsTest, AKeyHoldingAQuoteFindsItsFormerCounts)
{
    origin(kBk, 5, QStringLiteral("B'e"), QStringLiteral("B06"), QStringLiteral("1"), 40090, QStringLiteral("12'456"));
    former(kBk, QStringLiteral("B'e"), QStringLiteral("B06"), QStringLiteral("1"), {2, 2, 2, 3},
           QStringLiteral("12'456"));
    ASSERT_TRUE(MoveSatz86CountsToSatz82(t.app).ok());
    // The doubled quote is the SQL way to write the key B'e in a literal. The sum is 2 + 2 + 2 + 3
    // = 9.
    EXPECT_EQ(rows(QStringLiteral("SELECT K86OHNE, K866M, K8612M, K8618M, K86SUM FROM Satz82 WHERE K82KLAKX = 'B''e'")),
              QStringLiteral("2|2|2|3|9"));
    EXPECT_EQ(rows(QStringLiteral("SELECT zSNR FROM Satz86")), QStringLiteral("100001"));
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

// A deletion of the former rows that fails is returned, and the counts
// taken over go back with it: they are never kept twice.
TEST_F(FormerOriginDetailsTest, AFailedDeletionOfTheFormerRowsIsReturnedAndNothingIsMoved)
{
    const QString before = details();
    // The counts are to be moved and the former rows deleted as one step. Without that, BFa would
    // show 5|4|3|2|14 here while its former row still existed.
    failOn(QStringLiteral("Satz86"), QStringLiteral("DELETE"));
    const platform::Status moved = MoveSatz86CountsToSatz82(t.app);
    EXPECT_FALSE(moved.ok());
    EXPECT_EQ(details(), before);
    EXPECT_EQ(rows(QStringLiteral("SELECT zSNR, K86KLAKX FROM Satz86 ORDER BY zSNR, K86KLAKX")),
              QStringLiteral("100001|BFa;100005|BFa;100005|BFb;100005|BFc;100005|BFd"));
}

// A former count too large for the origin row's field is not dropped on
// the way: that row stays as it was, and so do the former rows.
TEST_F(FormerOriginDetailsTest, AFormerCountThatDoesNotFitKeepsTheFormerRows)
{
    // The layer's own writes refuse such a count; a file written before may
    // hold one.
    testing_support::InsertAsFound(t.app.paths.SurveyDbPath,
                                   QStringLiteral("UPDATE Satz86 SET K86OHNE = 70000 WHERE zSNR = ? AND K86KLAKX = 'BFa'"),
                                   {kBk});
    // A count that does not fit is no error of the run, unlike a failed deletion: the status is
    // ok, and the kept rows are the sign that nothing was moved.
    EXPECT_TRUE(MoveSatz86CountsToSatz82(t.app).ok());
    EXPECT_EQ(details(), QStringLiteral("100005|BFa|1|1|1|1|4;100005|BFb|1|1|1|1|4;100005|BFc|1|1|1|1|4;"
                                        "100005|BFd|1|1|1|1|4"));
    // One origin row that could not take its counts is enough to keep all former rows of the
    // school, not just its own.
    EXPECT_EQ(rows(QStringLiteral("SELECT zSNR, K86KLAKX FROM Satz86 ORDER BY zSNR, K86KLAKX")),
              QStringLiteral("100001|BFa;100005|BFa;100005|BFb;100005|BFc;100005|BFd"));
}

TEST_F(FormerOriginDetailsTest, TheFormerRowsStayWhenAnOriginRowCannotBeSaved)
{
    // BFa is the one row whose counts would change, so refusing it stops the whole takeover. The
    // status is still ok, whereas RenumberSatz82Ids returns the error when a row cannot be saved.
    failOn(QStringLiteral("Satz82"), QStringLiteral("UPDATE"), QStringLiteral("OLD.K82KLAKX = 'BFa'"));
    EXPECT_TRUE(MoveSatz86CountsToSatz82(t.app).ok());
    EXPECT_EQ(details(), QStringLiteral("100005|BFa|1|1|1|1|4;100005|BFb|1|1|1|1|4;100005|BFc|1|1|1|1|4;"
                                        "100005|BFd|1|1|1|1|4"));
    EXPECT_EQ(rows(QStringLiteral("SELECT zSNR, K86KLAKX FROM Satz86 ORDER BY zSNR, K86KLAKX")),
              QStringLiteral("100001|BFa;100005|BFa;100005|BFb;100005|BFc;100005|BFd"));
}

}  // namespace

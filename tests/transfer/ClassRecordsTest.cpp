// Records 81 to 89 and the sheets 94 to 98: each record type's lines by
// school kind and file, the joins to the classes, and how the writers meet
// failures.
#include "RecordFileFixture.h"
#include "SurveyRows.h"

#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "surveys/kld/ClassNumbering.h"
#include "transfer/RecordOrder.h"
#include "transfer/RecordWriter.h"

#include <gtest/gtest.h>

using testing_support::RecordFileTest;
using testing_support::fields;
using testing_support::writerOf;
using testing_support::surveyRows;
using namespace transfer;

namespace {

// Fixture for the class record types. A test sets the school kind first, fills the Satz tables
// directly by SQL, then runs one writer at a time through writeOne and compares the returned lines
// character by character. Schema changes such as dropField are used to provoke failures, so a test
// that drops a column does so after the checks that still need it.
class ClassRecordsTest : public RecordFileTest {
public:
    ClassRecordsTest()
    {
        // Clears the tables before a test body runs, so that expected line counts depend on the
        // test's own rows. Satz86 has no entry because the rows for record 86 are kept in Satz82.
        for (const char* table : {"Satz81", "Satz82", "Satz83", "Satz84", "Satz85", "Satz87", "Satz88", "Satz89",
                                  "Satz94", "Satz95", "Satz96", "Satz97", "Satz98"})
            surveyRows(t, u"DELETE FROM " + QLatin1String(table));
        // WeitereSF lives in the directory database, not the survey database. A 'KR' row for the
        // school there marks it as a hospital school, which changes records 82 and 89, so a
        // leftover row would shift their results.
        t.directory(QStringLiteral("DELETE FROM WeitereSF"));
    }

    // A class row; returns its K81SatzID.
    QVariant addClass(const QString& columns, const QVariantList& values)
    {
        // One extra placeholder per value, after the one for the school number: two values give
        // "VALUES (?, ?, ?)". The columns text must therefore name exactly as many columns as
        // there are values, without zSNR.
        QString marks;
        for (int i = 0; i < values.size(); ++i)
            marks += QStringLiteral(", ?");
        // The school number is read at the moment of the call. Choose the school kind before
        // adding classes, or the row belongs to a different school than the one the writer
        // exports.
        surveyRows(t, u"INSERT INTO Satz81 (zSNR, " + columns + u") VALUES (?" + marks + u")",
                 QVariantList{t.app.school.CurrentSchoolNumber} + values);
        // The highest ID is taken as that of the row just inserted, which holds while IDs ascend.
        // The query does not filter by school, and child rows use the result for their Satz81ID
        // link.
        return t.surveyValue(QStringLiteral("SELECT Max(K81SatzID) FROM Satz81"));
    }
};

// Writes one and the same stored class under six school settings. Differences between the expected
// lines therefore come from the school kind and the file type, not from the data.
TEST_F(ClassRecordsTest, Record81BySchoolKindAndFile)
{
    // These 24 columns pair by position with the 24 entries of values below; adding or moving one
    // means changing both lists.
    const QString columns = QStringLiteral(
        "K81KLAK, K81TK, K81XYKL, K81SGL, K81FK, K81KART, K81JGT, K81OF, K81FSP, K81FSP2, K81SBH, K81BB, K81JVA, "
        "K81RPG, K81LEHK, K81S, K81SW, K81AL, K81ALW, K81ADKZ, K81VERHJ, K81SORT, K81JG, K81P");
    // Several values are stored only to show that the writer replaces them. K81JVA is true, yet
    // the prison digit is 1 only in the prison case; K81BB is "X", yet the line has a blank or
    // "B"; K81VERHJ is true, yet the last digit is 1 only at the vocational college. The Null
    // K81AL becomes "0000", and "müL" becomes "MÜL " with upper case and padding to four.
    const QVariantList values{QStringLiteral("0501"), QStringLiteral("A"), QStringLiteral("K1"), QStringLiteral("A01"),
                              QStringLiteral("X1234"), QStringLiteral("01"), QStringLiteral("05"), QStringLiteral("G"),
                              QVariant(), QStringLiteral("LE"), QVariant(), QStringLiteral("X"), true,
                              QStringLiteral("R"), QStringLiteral("müL"), 25, 12, QVariant(), 3, QStringLiteral("b"),
                              true, 1, QStringLiteral("05"), QStringLiteral("a")};
    // The kind is a pointer to a member function of the base fixture, so one loop can set up each
    // school kind. Compare neighbouring cases to see a single rule: the first two differ in the
    // authority flag alone, which turns "MÜL " into "----", and the third is private and shows the
    // teacher again. The subject class "X1234" is blank at the gymnasium.
    const struct {
        const char* name;
        void (RecordFileTest::*kind)(const QString&);
        const char* school;
        bool prison;
        bool authority;
        bool privateSchool;
        QString expected;
    } cases[] = {
        // The derived category of a gymnasium is Null: the stored "X" is gone.
        {"GY delivery", &RecordFileTest::asGymnasium, "100002", false, false, false,
         fields({"81100002", "0501A K1    A01     0105G  LE0 0RMÜL 0025001200000003b0"})},
        {"GY school-authority file", &RecordFileTest::asGymnasium, "100002", false, true, false,
         fields({"81100002", "0501A K1    A01     0105G  LE0 0R----0025001200000003b0"})},
        {"private GY school-authority file", &RecordFileTest::asGymnasium, "100002", false, true, true,
         fields({"81100002", "0501A K1    A01     0105G  LE0 0RMÜL 0025001200000003b0"})},
        {"Waldorf school with own rules: subject class", &RecordFileTest::asWaldorfSchool, "164264", false, true, true,
         fields({"81164264", "0501A K1    A01X12340105G  LE0B0RMÜL 0025001200000003b0"})},
        {"BK", &RecordFileTest::asVocationalCollege, "100005", false, false, false,
         fields({"81100005", "0501A K1    A01X12340105G  LE0 0RMÜL 0025001200000003b1"})},
        {"BK in a prison", &RecordFileTest::asVocationalCollege, "100005", true, false, false,
         fields({"81100005", "0501A K1    A01X12340105G  LE0 1RMÜL 0025001200000003b1"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the class of the previous case would still be there and the check for
        // exactly one line would fail wherever the school number repeats, as 100002 does.
        surveyRows(t, QStringLiteral("DELETE FROM Satz81"));
        (this->*c.kind)(QLatin1String(c.school));
        // The flags are set after the kind function has run, so the values of the case are the
        // ones in force when the writer reads them.
        t.app.school.IsPrisonSchool = c.prison;
        t.app.SchoolAuthorityExport = c.authority;
        t.app.school.IsPrivateSchool = c.privateSchool;
        // A school marked both public and private has its teachers hidden in the authority file,
        // so the private cases must also switch the public flag off to see the name.
        if (c.privateSchool)
            t.app.school.IsPublicSchool = false;
        addClass(columns, values);
        const QStringList lines = writeOne(writerOf("81"));
        // An assertion rather than an expectation, because lines[0] is read next and would be out
        // of range on an empty list.
        ASSERT_EQ(lines.size(), 1);
        // The length is 8 characters for record type and school number plus 55 for the class. It
        // is counted in QString characters, so "Ü" counts once. Checking it separately tells a
        // shifted layout from a wrong value.
        EXPECT_EQ(lines[0].size(), 63);
        EXPECT_EQ(lines[0], c.expected);
    }
}

// Covers the one combination the table above leaves out: a school that is flagged private and
// public at the same time.
TEST_F(ClassRecordsTest, Record81PrivateSchoolKeepsTheTeacherInTheSchoolAuthorityFile)
{
    asWaldorfSchool(QStringLiteral("100007"));
    t.app.SchoolAuthorityExport = true;
    addClass(QStringLiteral("K81KLAK, K81LEHK"), {QStringLiteral("0501"), QStringLiteral("äbc")});
    // The teacher field starts at offset 41 and is four wide, after the 8 leading characters and
    // 33 of class data. value(0) yields an empty string if nothing was written, so the comparison
    // fails instead of reading out of range.
    EXPECT_EQ(writeOne(writerOf("81")).value(0).mid(41, 4), QStringLiteral("ÄBC "));
    t.app.school.IsPublicSchool = true;  // public and private: hidden
    EXPECT_EQ(writeOne(writerOf("81")).value(0).mid(41, 4), QStringLiteral("----"));
}

// The class order of general schools: sort number, grade, length and text of
// the class letter (case-insensitive), part class; vocational colleges by
// designation and part class.
TEST_F(ClassRecordsTest, Record81OrderOfTheClasses)
{
    // The default number here is 100002, and the classes below are stored under it. K81KLAK holds
    // only a label, X1 to X5, by which the order can be read back.
    asGymnasium();
    const QString columns = QStringLiteral("K81KLAK, K81SORT, K81JG, K81P, K81TK, K81XYKL");
    // The rows are built so that each sort step decides one pair. X3 leads by sort number 0
    // despite its higher grade. X1 and X5 have the letters "a" and "A", equal without case, so the
    // empty part class goes before "B". X4 has the letter "10", which as text would precede "a"
    // but is longer and so comes last.
    addClass(columns, {QStringLiteral("X1"), 1, QStringLiteral("05"), QStringLiteral("a"), QVariant(), QStringLiteral("B")});
    addClass(columns, {QStringLiteral("X2"), 1, QStringLiteral("05"), QStringLiteral("b"), QString(), QStringLiteral("A")});
    addClass(columns, {QStringLiteral("X3"), 0, QStringLiteral("10"), QStringLiteral("a"), QString(), QStringLiteral("D")});
    addClass(columns, {QStringLiteral("X4"), 1, QStringLiteral("05"), QStringLiteral("10"), QString(), QStringLiteral("C")});
    addClass(columns, {QStringLiteral("X5"), 1, QStringLiteral("05"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("a")});
    QStringList keys;
    // Offset 8 is the first character after record type and school number, where the class key
    // begins; two characters are enough for the labels.
    for (const QString& line : writeOne(writerOf("81")))
        keys.append(line.mid(8, 2));
    EXPECT_EQ(keys.join(u' '), QStringLiteral("X3 X1 X5 X2 X4"));

    // The number 100002 is passed on purpose: it keeps the five stored classes those of the
    // current school, so only the ordering rule changes. By designation, "A" and "a" tie and the
    // part class puts X2 before X5; then follow B (X1), C (X4) and D (X3).
    asVocationalCollege(QStringLiteral("100002"));
    keys.clear();
    for (const QString& line : writeOne(writerOf("81")))
        keys.append(line.mid(8, 2));
    EXPECT_EQ(keys.join(u' '), QStringLiteral("X2 X5 X1 X4 X3"));
}

// Origin and nationality rows: joined to their class at general schools
// (a row whose class is gone is dropped), read from their own table at
// vocational colleges.
TEST_F(ClassRecordsTest, Records82And83FollowTheirClass)
{
    // The same origin row and nationality row are written under four school settings. The origin
    // school number 100001 is stored in each case and is blanked for the hospital school and the
    // adult-education college. The expected keys also show the layout: "5A01" becomes "5A  01" and
    // "10A01" becomes "10A 01", with the two digits in the last two places.
    const struct {
        const char* name;
        void (RecordFileTest::*kind)(const QString&);
        const char* school;
        bool hospital;
        QStringList expected82;
        QStringList expected83;
    } cases[] = {
        {"GY", &RecordFileTest::asGymnasium, "100002", false,
         {fields({"82100002", "5A  01", "100001", "G  ", "01", "E1  ", "0012", "0006", "0000", "0001"})},
         {fields({"83100002", "5A  01", "160", "0002", "0001"})}},
        {"hospital school: no origin school", &RecordFileTest::asGymnasium, "100002", true,
         {fields({"82100002", "5A  01", "      ", "G  ", "01", "E1  ", "0012", "0006", "0000", "0001"})},
         {fields({"83100002", "5A  01", "160", "0002", "0001"})}},
        {"WB: no origin school", &RecordFileTest::asAdultEducationCollege, "100006", false,
         {fields({"82100006", "5A  01", "      ", "G  ", "01", "E1  ", "0012", "0006", "0000", "0001"})},
         {fields({"83100006", "5A  01", "160", "0002", "0001"})}},
        {"BK: the orphan is written too", &RecordFileTest::asVocationalCollege, "100005", false,
         {fields({"82100005", "5A  01", "100001", "G  ", "01", "E1  ", "0012", "0006", "0000", "0001"}),
          fields({"82100005", "10A 01", "      ", "   ", "  ", "    ", "0000", "0000", "0000", "0000"})},
         {fields({"83100005", "5A  01", "160", "0002", "0001"}),
          fields({"83100005", "10A 01", "   ", "0000", "0000"})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"Satz81", "Satz82", "Satz83"})
            surveyRows(t, u"DELETE FROM " + QLatin1String(table));
        t.directory(QStringLiteral("DELETE FROM WeitereSF"));
        (this->*c.kind)(QLatin1String(c.school));
        // Read after the kind function, since that is what sets the number; the inserts below and
        // addClass must agree on it.
        const QString school = t.app.school.CurrentSchoolNumber;
        // The directory entry 'KR' is the only difference between this case and the plain
        // gymnasium, and it empties the six characters of the origin school.
        if (c.hospital)
            t.directory(QStringLiteral("INSERT INTO WeitereSF (SNR, FSP) VALUES (?, 'KR')"), {school});
        const QVariant id = addClass(QStringLiteral("K81KLAK, K81XYKL"), {QStringLiteral("5A01"), QStringLiteral("A")});
        // K82AL is left out of the insert and so stays unset; it appears as the "0000" between
        // "0006" and "0001". K82Satz81ID carries the class ID on which the join of the general
        // schools depends.
        surveyRows(t, QStringLiteral("INSERT INTO Satz82 (zSNR, K82KLAKX, K82XYKL, K82SNR, K82SF, K82KART, K82GSEM, K82S, "
                                "K82SW, K82ALW, K82Satz81ID) VALUES (?, '5A01', 'A', '100001', 'G', '01', 'E1', 12, 6, 1, ?)"),
                 {school, id});
        surveyRows(t, QStringLiteral("INSERT INTO Satz83 (zSNR, K83KLAKX, K83XYKL, K83NAT, K83AL, K83ALW, K83Satz81ID) "
                                "VALUES (?, '5A01', 'A', '160', 2, 1, ?)"),
                 {school, id});
        // Rows of a class that is gone.
        surveyRows(t, QStringLiteral("INSERT INTO Satz82 (zSNR, K82KLAKX, K82XYKL, K82Satz81ID) VALUES (?, '10A01', 'B', 999)"),
                 {school});
        // ID 999 matches no class as long as the test's IDs stay below it. General schools lose
        // this row in the join; the vocational college writes it with blanks and zeros for the
        // values that were not given.
        surveyRows(t, QStringLiteral("INSERT INTO Satz83 (zSNR, K83KLAKX, K83XYKL, K83Satz81ID) VALUES (?, '10A01', 'B', 999)"),
                 {school});
        EXPECT_EQ(writeOne(writerOf("82")), c.expected82);
        EXPECT_EQ(writeOne(writerOf("83")), c.expected83);
    }
}

// Without the class form offered, the classes, origins and totals are not
// written; the nationalities are.
TEST_F(ClassRecordsTest, ClassFormNotOffered)
{
    // The default school number must be 100002 here, because the inserts below name it literally.
    asGymnasium();
    const QVariant id = addClass(QStringLiteral("K81KLAK"), {QStringLiteral("5A01")});
    // Each of the record types checked gets a row that could be delivered. An empty result then
    // comes from the missing menu entry and not from an empty table.
    surveyRows(t, QStringLiteral("INSERT INTO Satz82 (zSNR, K82KLAKX, K82Satz81ID) VALUES ('100002', '5A01', ?)"), {id});
    surveyRows(t, QStringLiteral("INSERT INTO Satz83 (zSNR, K83KLAKX, K83Satz81ID) VALUES ('100002', '5A01', ?)"), {id});
    surveyRows(t, QStringLiteral("INSERT INTO Satz84 (zSNR, K84S) VALUES ('100002', 1)"));
    surveyRows(t, QStringLiteral("INSERT INTO Satz88 (zSNR, K88ADKZ) VALUES ('100002', 'a')"));
    // The writers take the offered menu entries as the sign of which forms a school fills in.
    // Hiding this one entry suppresses records 81, 82, 84 and 88.
    menus.notOffered.insert(QStringLiteral("mnuBelegKLD"));
    for (const char* type : {"81", "82", "84", "88"})
        EXPECT_TRUE(writeOne(writerOf(type)).isEmpty()) << type;
    EXPECT_EQ(writeOne(writerOf("83")).size(), 1);
    // The status text belongs to the recount of pupils for record 88. Its absence shows that the
    // recount was skipped too, not just the output.
    EXPECT_FALSE(t.ui.statusHistory.contains(QStringLiteral(" Exportiere Schüler je Adresse...")));
}

// Record 84 mixes stored counts with figures worked out from the classes, and one line is written
// however many rows the school has.
TEST_F(ClassRecordsTest, Record84OnceFromTheFirstRow)
{
    // Thirty columns, in the order in which the line delivers them. Each gets its own position as
    // value, so "0017" in a line means the seventeenth column, and a swapped pair is visible at
    // once.
    const QString counts = QStringLiteral(
        "K84S, K84SW, K84AL, K84ALW, K84BEH, K84BEHW, K84X95, K84X95W, K84X96, K84X96W, K84X98, K84X98W, K84X99, "
        "K84X99W, K84GEMU, K84GEMUW, K84X101, K84X101W, K84X105, K84X105W, K84X107, K84X107W, K84X108, K84X108W, "
        "K84X109, K84X109W, K84X110, K84X110W, K84DIV, K84OAGR");
    // The eighth column, K84X95W, is the one value a case can choose, because a Null there changes
    // what an adult-education college delivers.
    const auto addTotals = [&](const QString& school, const QVariant& x95W) {
        QVariantList values{school};
        for (int i = 1; i <= 30; ++i)
            values.append(i == 8 ? x95W : QVariant(i));
        surveyRows(t, u"INSERT INTO Satz84 (zSNR, " + counts + u") VALUES (?" + QStringLiteral(", ?").repeated(30) + u")",
                 values);
    };
    // Holds columns 9 to 30. The cases cut the first eight characters off with mid(8), because
    // columns 9 and 10 depend on the school kind and are spelled out in the four groups before it.
    const QString middle = QStringLiteral("0009001000110012001300140015001600170018001900200021002200230024002500260027002800290030");
    const struct {
        const char* name;
        void (RecordFileTest::*kind)(const QString&);
        QVariant x95W;
        QString expected;
    } cases[] = {
        {"GY", &RecordFileTest::asGymnasium, 8, u"84100002000100020003000400050006" + QStringLiteral("0000000000090010") + middle.mid(8)},
        {"BK", &RecordFileTest::asVocationalCollege, 8, u"84100002000100020003000400050006" + QStringLiteral("0000000000000000") + middle.mid(8)},
        // The evening classes as the classes give them; a Null stored female
        // count gives zeros.
        {"WB", &RecordFileTest::asAdultEducationCollege, QVariant(), u"84100002000100020003000400050006" + QStringLiteral("0030000000090010") + middle.mid(8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        surveyRows(t, QStringLiteral("DELETE FROM Satz84"));
        surveyRows(t, QStringLiteral("DELETE FROM Satz81"));
        (this->*c.kind)(QStringLiteral("100002"));
        addTotals(QStringLiteral("100002"), c.x95W);
        // The 99 differs from the first row's value, but the count of one line is what catches a
        // second delivery in each case.
        addTotals(QStringLiteral("100002"), 99);  // a second row is not delivered
        // Two classes of form V with 20 and 10 pupils give the "0030" of the adult-education
        // college; the class of form T with 7 is left out. The female pupils would come to 13, but
        // the Null stored count makes that group "0000". The other two kinds write zeros in both
        // places.
        addClass(QStringLiteral("K81OF, K81S, K81SW"), {QStringLiteral("V"), 20, 9});
        addClass(QStringLiteral("K81OF, K81S, K81SW"), {QStringLiteral("V"), 10, 4});
        addClass(QStringLiteral("K81OF, K81S, K81SW"), {QStringLiteral("T"), 7, 7});
        const QStringList lines = writeOne(writerOf("84"));
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines[0].size(), 128);
        EXPECT_EQ(lines[0], c.expected);
    }
    // The classes of the last case are still present, so this shows that a stored total row is
    // needed for a line; the classes alone do not produce one.
    surveyRows(t, QStringLiteral("DELETE FROM Satz84"));
    EXPECT_TRUE(writeOne(writerOf("84")).isEmpty());
}

// Vocational college records that hang on a class: participants (85), origins with durations (86)
// and a further child table (87). Classes and rows are set up once and shared by the three checks.
TEST_F(ClassRecordsTest, Records85To87)
{
    asVocationalCollege();
    // The variable names do not match the structures: a01 is the class of structure A02, a05 that
    // of structure A05. Record 86 below depends on that difference.
    const QVariant a01 = addClass(QStringLiteral("K81KLAK, K81SGL, K81SORT"), {QStringLiteral("0001"), QStringLiteral("A02"), 1});
    const QVariant a05 = addClass(QStringLiteral("K81KLAK, K81SGL, K81SORT"), {QStringLiteral("0002"), QStringLiteral("A05"), 2});
    // The rows are inserted in reverse, so the expected order shows that the writer sorts them.
    // The Null in K85TR is written as "0000".
    surveyRows(t, QStringLiteral("INSERT INTO Satz85 (zSNR, K85KLAKX, K85XYKL, K85TK, K85BET, K85TR) VALUES "
                            "('100005', '0002B', 'B', 'B', 3, NULL), ('100005', '0001A', 'A', 'A', 1, 2)"));
    EXPECT_EQ(writeOne(writerOf("85")),
              QStringList({fields({"85100005", "0001A ", "0001", "0002"}), fields({"85100005", "0002B ", "0003", "0000"})}));

    // Record 86 has no table of its own; its columns K86OHNE to K8618M sit in the origin rows of
    // Satz82. The values 1, 2, Null and 4 become "0001", "0002", "0000" and "0004".
    const QString origin = QStringLiteral(
        "INSERT INTO Satz82 (zSNR, K82KLAKX, K82XYKL, K82SNR, K82SF, K82KART, K86OHNE, K866M, K8612M, K8618M, "
        "K82Satz81ID) VALUES ('100005', ?, ?, '123456', ?, '02', 1, 2, NULL, 4, ?)");
    // The row that is delivered: school form B07 and an existing class of structure A02. The three
    // rows after it each miss one of these conditions, so a dropped condition would show up as an
    // extra line.
    surveyRows(t, origin, {QStringLiteral("0001A"), QStringLiteral("A"), QStringLiteral("B07"), a01});
    surveyRows(t, origin, {QStringLiteral("0001A"), QStringLiteral("A"), QStringLiteral("B05"), a01});  // other school form
    surveyRows(t, origin, {QStringLiteral("0002B"), QStringLiteral("B"), QStringLiteral("B07"), a05});  // other structure
    surveyRows(t, origin, {QStringLiteral("0003C"), QStringLiteral("C"), QStringLiteral("B07"), 999});  // class gone
    EXPECT_EQ(writeOne(writerOf("86")),
              QStringList({fields({"86100005", "0001A ", "123456", "B07", "02", "0001", "0002", "0000", "0004"})}));

    // The IDs are bound in the order of the rows, a05 for '0002B' and a01 for '0001A'. The third
    // row points to no class and is dropped even at a vocational college, unlike the orphans of
    // records 82 and 83.
    surveyRows(t, QStringLiteral("INSERT INTO Satz87 (zSNR, K87KLAKX, K87OF, K87BS, K87Satz81ID) VALUES "
                            "('100005', '0002B', 'B', 4, ?), ('100005', '0001A', 'A', NULL, ?), ('100005', '0009Z', 'A', 1, 999)"),
             {a05, a01});
    EXPECT_EQ(writeOne(writerOf("87")),
              QStringList({fields({"87100005", "0001A ", "A", "0000"}), fields({"87100005", "0002B ", "B", "0004"})}));
}

// The pupils per address key are counted afresh from the classes, a key
// in either case; the stored count is not used. Vocational colleges leave
// out structure Z01 and classes without a structure.
TEST_F(ClassRecordsTest, Record88CountsThePupilsAfresh)
{
    // For key A the gymnasium sums 25 + 20 + 3 = 48, taking "a" and "A" as one key. The vocational
    // college leaves out the 20 of structure Z01 and the 3 without a structure, which leaves 25.
    const struct {
        const char* name;
        void (RecordFileTest::*kind)(const QString&);
        QStringList expected;
    } cases[] = {
        {"GY", &RecordFileTest::asGymnasium, {QStringLiteral("88100002A0048"), QStringLiteral("88100002C0000")}},
        {"BK", &RecordFileTest::asVocationalCollege, {QStringLiteral("88100002A0025"), QStringLiteral("88100002C0000")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        surveyRows(t, QStringLiteral("DELETE FROM Satz81"));
        surveyRows(t, QStringLiteral("DELETE FROM Satz88"));
        (this->*c.kind)(QStringLiteral("100002"));
        addClass(QStringLiteral("K81ADKZ, K81SGL, K81S"), {QStringLiteral("a"), QStringLiteral("A01"), 25});
        addClass(QStringLiteral("K81ADKZ, K81SGL, K81S"), {QStringLiteral("A"), QStringLiteral("Z01"), 20});
        // Key B has pupils but no row in Satz88, so no line appears for it: the address rows
        // decide which lines exist, the classes only their counts.
        addClass(QStringLiteral("K81ADKZ, K81SGL, K81S"), {QStringLiteral("B"), QStringLiteral("A01"), 7});
        addClass(QStringLiteral("K81ADKZ, K81SGL, K81S"), {QStringLiteral("A"), QVariant(), 3});
        addClass(QStringLiteral("K81ADKZ, K81SGL, K81S"), {QVariant(), QStringLiteral("A01"), 11});
        // The stored 99 and 5 must not reach the file. Key C has no class and is written with
        // "0000", and the lower-case 'a' comes out as "A".
        surveyRows(t, QStringLiteral("INSERT INTO Satz88 (zSNR, K88ADKZ, K88S) VALUES ('100002', 'a', 99), ('100002', 'C', 5)"));
        EXPECT_EQ(writeOne(writerOf("88")), c.expected);
        EXPECT_TRUE(t.ui.statusHistory.contains(QStringLiteral(" Exportiere Schüler je Adresse...")));
    }
}

// Classes that cannot be summed leave the rows without their counts: the
// writer says so and fails, so that no file goes out with them missing.
TEST_F(ClassRecordsTest, Record88WithoutItsCountsFails)
{
    asGymnasium(QStringLiteral("100002"));
    surveyRows(t, QStringLiteral("INSERT INTO Satz88 (zSNR, K88ADKZ) VALUES ('100002', 'a')"));
    // Removing the key column from the class table makes the recount fail while Satz88 itself
    // stays readable, which separates this failure from one of the record's own selection.
    ASSERT_TRUE(t.app.db.SurveyDb->dropField(QStringLiteral("Satz81"), QStringLiteral("K81ADKZ")).ok());
    // Starts as the opposite of the expected result, so a writer that never sets it cannot pass.
    bool result = true;
    EXPECT_TRUE(writeOne(writerOf("88"), &result).isEmpty());
    EXPECT_FALSE(result);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.messages[0].text.startsWith(u"Fehler beim Schreiben der Lehrerdaten (Satzart 88):"))
        << t.ui.messages[0].text.toStdString();
}

// Whether the sheet is written and whether its values are delivered are two separate decisions:
// the 'KR' listing settles the first, the school kind or a class of structure 621 the second.
TEST_F(ClassRecordsTest, Record89HospitalSheet)
{
    // Stores two rows for the school. Only the first is delivered; the 7 of the second must not
    // appear.
    const auto sheet = [&](const QString& school) {
        surveyRows(t, QStringLiteral("DELETE FROM Satz89"));
        surveyRows(t, QStringLiteral("INSERT INTO Satz89 (zSNR, K89AS, K89ASSBH, K89BTS, K89BTSSBH, K89BVS, K89BVSSBH) "
                                "VALUES (?, 2.5, 12, 1.25, 0, NULL, 0.3)"),
                 {school});
        surveyRows(t, QStringLiteral("INSERT INTO Satz89 (zSNR, K89AS) VALUES (?, 7)"), {school});
    };
    // Six values of five characters each: 002.5, 012.0, 01.25, 000.0, 000.0 and 000.3. A value
    // with two decimals keeps both and gives up a leading zero instead, and a Null becomes
    // "000.0".
    const QString values = QStringLiteral("002.5012.001.25000.0000.0000.3");
    const QString zeros = QStringLiteral("000.0").repeated(6);
    // An unlisted school gets no line even with a class of structure 621. A listed one always gets
    // a line here, but with zeros unless one of the two conditions holds.
    const struct {
        const char* name;
        void (RecordFileTest::*kind)(const QString&);
        bool listed;
        const char* classStructure;  // a class of this structure
        QStringList expected;
    } cases[] = {
        {"not listed with KR", &RecordFileTest::asGymnasium, false, "621", {}},
        {"listed, no condition holds", &RecordFileTest::asGymnasium, true, "A01", {u"89100002" + zeros}},
        {"listed, a class of structure 621", &RecordFileTest::asGymnasium, true, "621", {u"89100002" + values}},
        {"listed Waldorf school", &RecordFileTest::asWaldorfSchool, true, "A01", {u"89100002" + values}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        surveyRows(t, QStringLiteral("DELETE FROM Satz81"));
        t.directory(QStringLiteral("DELETE FROM WeitereSF"));
        (this->*c.kind)(QStringLiteral("100002"));
        if (c.listed)
            t.directory(QStringLiteral("INSERT INTO WeitereSF (SNR, FSP) VALUES ('100002', 'KR')"));
        addClass(QStringLiteral("K81SGL"), {QString::fromUtf8(c.classStructure)});
        sheet(QStringLiteral("100002"));
        const QStringList lines = writeOne(writerOf("89"));
        EXPECT_EQ(lines, c.expected);
    }
    // A value that cannot be read is reported; the line keeps "000.0" there.
    ASSERT_TRUE(t.app.db.SurveyDb->dropField(QStringLiteral("Satz89"), QStringLiteral("K89BTS")).ok());
    // The listed Waldorf school of the last case is still set up, with its sheet rows. Only the
    // third value changes, from "01.25" to "000.0", and the writer still returns success although
    // it has shown a message.
    bool result = false;
    EXPECT_EQ(writeOne(writerOf("89"), &result), QStringList({u"89100002" + QStringLiteral("002.5012.0000.0000.0000.0000.3")}));
    EXPECT_TRUE(result);
    ASSERT_FALSE(t.ui.messages.isEmpty());
    EXPECT_TRUE(t.ui.messages.last().text.startsWith(QStringLiteral("Fehler beim Schreiben der Klassendaten (89): ")));
}

TEST_F(ClassRecordsTest, SheetRecords94To98)
{
    // Room for a municipality key of nine characters.
    ASSERT_TRUE(t.app.db.SurveyDb->alterField(QStringLiteral("Satz94"), QStringLiteral("X94GMKZ"),
                                              platform::db::FieldType::Text, 10).ok());
    // The rows without a class separate the two school kinds: the gymnasium drops them, the
    // vocational college delivers them. In record 95 the row without a year comes before 2012, yet
    // the orphan of 2011 is last, so the class takes precedence over the year.
    const struct {
        const char* name;
        void (RecordFileTest::*kind)(const QString&);
        QStringList expected94;
        QStringList expected95;
    } cases[] = {
        // The class key comes afresh from the class, whatever the row holds;
        // a row whose class is gone is dropped.
        {"GY", &RecordFileTest::asGymnasium,
         {fields({"94100002", "5A  01", "40212", "05", "111000", "0012"}),
          fields({"94100002", "5A  01", "40213", "  ", "      ", "0000"})},
         {fields({"95100002", "5A  01", "0000", "   ", "0000", "0000"}),
          fields({"95100002", "5A  01", "2012", "160", "0003", "0001"})}},
        // Vocational colleges deliver the orphan too, with a blank key.
        {"BK", &RecordFileTest::asVocationalCollege,
         {fields({"94100002", "5A  01", "40212", "05", "111000", "0012"}),
          fields({"94100002", "5A  01", "40213", "  ", "      ", "0000"}),
          fields({"94100002", "      ", "     ", "  ", "      ", "0001"})},
         {fields({"95100002", "5A  01", "0000", "   ", "0000", "0000"}),
          fields({"95100002", "5A  01", "2012", "160", "0003", "0001"}),
          fields({"95100002", "      ", "2011", "   ", "0000", "0000"})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"Satz81", "Satz94", "Satz95"})
            surveyRows(t, u"DELETE FROM " + QLatin1String(table));
        (this->*c.kind)(QStringLiteral("100002"));
        // Key and part class are stored apart, "5A" and "01", and appear in the sheets as "5A
        // 01". The 'alt' in the sheet rows must not show up anywhere.
        const QVariant id = addClass(QStringLiteral("K81KLAK, K81TK, K81XYKL"), {QStringLiteral("5A"), QStringLiteral("01"), QStringLiteral("A")});
        // The municipality keys have eight, seven and nine characters. The one with eight is split
        // into "05" and "111000"; the other two are written as blanks. The town names are not part
        // of the line.
        surveyRows(t, QStringLiteral("INSERT INTO Satz94 (zSNR, X94Satz81ID, X94KLAKX, X94XYKL, X94PLZ, X94GMKZ, X94S, X94WO) "
                                "VALUES ('100002', ?, 'alt', 'A', '40212', '05111000', 12, 'Düsseldorf'), "
                                "('100002', ?, 'alt', 'A', '40213', '0511100', NULL, 'Erkrath'), "
                                "('100002', 999, 'weg', 'Z', NULL, '051110001', 1, 'Hilden')"),
                 {id, id});
        surveyRows(t, QStringLiteral("INSERT INTO Satz95 (zSNR, X95Satz81ID, X95XYKL, X95JAHR, X95NAT, X95S, X95SW) VALUES "
                                "('100002', ?, 'A', '2012', '160', 3, 1), ('100002', ?, 'A', NULL, NULL, NULL, NULL), "
                                "('100002', 999, 'Z', '2011', NULL, NULL, NULL)"),
                 {id, id});
        EXPECT_EQ(writeOne(writerOf("94")), c.expected94);
        EXPECT_EQ(writeOne(writerOf("95")), c.expected95);
    }

    // From here on the school is still the vocational college of the last case, under number
    // 100002. The row with a Null key is inserted second but written first, because its
    // designation "A" precedes "B".
    surveyRows(t, QStringLiteral("INSERT INTO Satz96 (zSNR, X96KLAKX, X96XYKL, X96TK, X96AO, X96GMKZ, X96S) VALUES "
                            "('100002', '0001A', 'B', 'A', 'Köln', '05315000', 4), ('100002', NULL, 'A', NULL, NULL, NULL, NULL)"));
    EXPECT_EQ(writeOne(writerOf("96")), QStringList({fields({"96100002", "      ", "  ", "      ", "0000"}),
                                                     fields({"96100002", "0001A ", "05", "315000", "0004"})}));
    // A Null X97INT is written as "0". The 5 and the 2 land in the first and fourth of six groups
    // of four digits, and the groups without a value stay zero.
    surveyRows(t, QStringLiteral("INSERT INTO Satz97 (zSNR, X97INT, X97INTM, X97INTWB) VALUES ('100002', NULL, 5, 2), "
                            "('100002', 'J', NULL, NULL)"));
    EXPECT_EQ(writeOne(writerOf("97")), QStringList({fields({"97100002", "0", "0005000000000002", "00000000"}),
                                                     fields({"97100002", "J", "0000000000000000", "00000000"})}));
    // X98SORT decides the order, so the second row goes first. The designation ' K 1 ' loses its
    // outer blanks, keeps the inner one and is padded to six characters: "K 1   ".
    surveyRows(t, QStringLiteral("INSERT INTO Satz98 (zSNR, X98KLAKX, X98XYKL, X98SORT, X98PER, X98ZG, X98SIE, X98NDVS) "
                            "VALUES ('100002', '10A01', ' K 1 ', 2, 1, 2, 3, 4), ('100002', NULL, NULL, 1, NULL, NULL, NULL, NULL)"));
    EXPECT_EQ(writeOne(writerOf("98")), QStringList({fields({"98100002", "      ", "      ", "0000000000000000"}),
                                                     fields({"98100002", "10A 01", "K 1   ", "0001000200030004"})}));
    // Ties the declared layout to the text really written, so a field added to one and not the
    // other is noticed. A missing line counts as length 0 and fails as well.
    for (const char* type : {"94", "95", "96", "97", "98"})
        EXPECT_EQ(writerOf(type).layout->lineLength(), writeOne(writerOf(type)).value(0).size()) << type;
    // Nulls, orphans and municipality keys of the wrong length are ordinary input for these
    // writers and must not raise a message.
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

// A sheet whose selection cannot be opened is reported, so a short file
// never goes out without a word; a field that cannot be read keeps its
// reset value without a message.
TEST_F(ClassRecordsTest, SheetFailures)
{
    asGymnasium();
    surveyRows(t, QStringLiteral("INSERT INTO Satz97 (zSNR, X97INT, X97INTM) VALUES ('100002', 'J', 5)"));
    // Dropping a single column still lets the selection open, so the line is written with zeros in
    // place of the 5. Record 89 differs: it reports a value it cannot read.
    ASSERT_TRUE(t.app.db.SurveyDb->dropField(QStringLiteral("Satz97"), QStringLiteral("X97INTM")).ok());
    bool result = false;
    EXPECT_EQ(writeOne(writerOf("97"), &result), QStringList({fields({"97100002", "J", "0000000000000000", "00000000"})}));
    EXPECT_TRUE(result);
    EXPECT_TRUE(t.ui.messages.isEmpty());

    // Without the table the selection itself fails. The variable result is still true from the
    // check above, so the false below must come from this call.
    ASSERT_TRUE(t.app.db.SurveyDb->dropTable(QStringLiteral("Satz98")).ok());
    EXPECT_TRUE(writeOne(writerOf("98"), &result).isEmpty());
    EXPECT_FALSE(result);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.messages[0].text.startsWith(QStringLiteral("Fehler beim Schreiben der Zuwanderungsgeschichte (Satzart 98): ")));
    // The fixed beginning is 63 characters long. Requiring more than 70 makes sure that the reason
    // for the failure follows it and the message does not end at the colon.
    EXPECT_GT(t.ui.messages[0].text.size(), 70);
    EXPECT_EQ(t.ui.messages[0].title, QStringLiteral("Fehler"));
}

// The class writer is stricter than the sheets: where record 97 fills a missing column with zeros,
// record 81 writes no line, returns false and shows one message.
TEST_F(ClassRecordsTest, ClassWriterFailureStopsWithItsText)
{
    asGymnasium();
    addClass(QStringLiteral("K81KLAK"), {QStringLiteral("0501")});
    ASSERT_TRUE(t.app.db.SurveyDb->dropField(QStringLiteral("Satz81"), QStringLiteral("K81RPG")).ok());
    bool result = true;
    EXPECT_TRUE(writeOne(writerOf("81"), &result).isEmpty());
    EXPECT_FALSE(result);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.messages[0].text.startsWith(QStringLiteral("Fehler beim Schreiben der Klassendaten (Satzart 81a): ")));
}

// Vocational colleges number their classes by designation before the class
// records; the child rows take the number of their own designation and
// their part class.
TEST_F(ClassRecordsTest, RunningNumbersOfAVocationalCollege)
{
    asVocationalCollege();
    // Two part classes share the designation KB and one class has KA. Numbers go to designations,
    // not to rows: KA gets "0001" and both KB classes get "0002", although a KB class was inserted
    // first.
    const QVariant b = addClass(QStringLiteral("K81KLAK, K81XYKL, K81TK"), {QStringLiteral("x"), QStringLiteral("KB"), QStringLiteral("A")});
    addClass(QStringLiteral("K81KLAK, K81XYKL, K81TK"), {QStringLiteral("y"), QStringLiteral("KA"), QVariant()});
    addClass(QStringLiteral("K81KLAK, K81XYKL, K81TK"), {QStringLiteral("z"), QStringLiteral("KB"), QStringLiteral("B")});
    // The child rows start with the outdated key 'alt'. The new key is the number of the
    // designation followed by the part class: KB with A gives "0002A", and KA with a Null part
    // class gives just "0001".
    surveyRows(t, QStringLiteral("INSERT INTO Satz82 (zSNR, K82KLAKX, K82XYKL, K82TK, K82Satz81ID) VALUES ('100005', 'alt', 'KB', 'A', ?)"), {b});
    surveyRows(t, QStringLiteral("INSERT INTO Satz98 (zSNR, X98KLAKX, X98XYKL, X98TK) VALUES ('100005', 'alt', 'KA', NULL)"));
    // Another school's classes keep their keys.
    surveyRows(t, QStringLiteral("INSERT INTO Satz81 (zSNR, K81KLAK, K81XYKL) VALUES ('100002', 'keep', 'KA')"));
    // The numbers are written into the tables themselves, so this has to run before the record
    // writers read the keys.
    ASSERT_TRUE(surveys::kld::GenerateRunningNumbers(t.app).ok());

    // Sorting by ID gives the order of insertion, so each number can be matched to its row. The
    // last entry belongs to school 100002 and keeps its key even though its designation KA also
    // exists here.
    EXPECT_EQ(t.app.db.SurveyDb->firstColumn(QStringLiteral("SELECT K81KLAK FROM Satz81 ORDER BY K81SatzID")).value(),
              QVariantList({QStringLiteral("0002"), QStringLiteral("0001"), QStringLiteral("0002"), QStringLiteral("keep")}));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K82KLAKX FROM Satz82")), QStringLiteral("0002A"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT X98KLAKX FROM Satz98")), QStringLiteral("0001"));
}

}  // namespace

namespace {

// The school's class totals: the evening classes of adult-education
// colleges, and the pupils of classes with a support focus where the
// school is neither a special-needs school nor a college.
TEST_F(ClassRecordsTest, ClassTotalsBySchoolKind)
{
    using T = surveys::kld::ClassTotals;
    // The same five rows are summed for four school kinds. The evening sums take the classes of
    // form V, 10 + 20 = 30 pupils and 4 + 7 = 11 female pupils. The support focus sum takes the
    // classes with a focus, 10 + 3 = 13.
    const struct {
        const char* name;
        void (RecordFileTest::*kind)(const QString&);
        int evening;
        int eveningFemale;
        int withFocus;
    } cases[] = {
        {"GY", &RecordFileTest::asGymnasium, 0, 0, 13},
        {"WB", &RecordFileTest::asAdultEducationCollege, 30, 11, 0},
        {"special-needs school", &RecordFileTest::asSpecialNeedsSchool, 0, 0, 0},
        {"BK", &RecordFileTest::asVocationalCollege, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        surveyRows(t, QStringLiteral("DELETE FROM Satz81"));
        (this->*c.kind)(QStringLiteral("100002"));
        const QString columns = QStringLiteral("K81OF, K81FSP, K81S, K81SW");
        addClass(columns, {QStringLiteral("V"), QStringLiteral("LE"), 10, 4});
        // An empty focus here and a single blank two rows below both count as no focus; otherwise
        // the gymnasium's sum would be more than 13.
        addClass(columns, {QStringLiteral("V"), QString(), 20, 7});
        addClass(columns, {QStringLiteral("T"), QStringLiteral("ES"), 3, 1});
        addClass(columns, {QStringLiteral("T"), QStringLiteral(" "), 5, 5});
        // A class of another school that would fit both sums. If the totals ignored the school
        // number, its 50 pupils would turn 13 into 63 and 30 into 80.
        surveyRows(t, QStringLiteral("INSERT INTO Satz81 (zSNR, K81OF, K81FSP, K81S) VALUES ('100001', 'V', 'LE', 50)"));
        const auto totals = surveys::kld::ComputeClassTotals(t.app);
        // The totals come wrapped in a result that can hold an error, so success is asserted
        // before the sums are read from it.
        ASSERT_TRUE(totals.ok());
        EXPECT_EQ(totals.value().sums[T::kEveningPupils], c.evening);
        EXPECT_EQ(totals.value().sums[T::kEveningFemalePupils], c.eveningFemale);
        EXPECT_EQ(totals.value().sums[T::kPupilsWithSupportFocus], c.withFocus);
    }
}

}  // namespace

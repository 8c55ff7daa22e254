/*
 * Runs the readers for records 82, 84, 85, 86 and 87 over hand-built fixed-width lines and
 * compares the rows they leave in the survey tables with texts of the form "value|value". A
 * typical test switches the program to one kind of school, stores classes in Satz81 for the child
 * lines to find, reads with a file version and a mode, and then checks the rows and the list
 * "rejected", which grows from read to read until it is cleared. Reading normally merges, adding
 * counts to the row with the same key; a last argument of true asks for replacement instead. The
 * later tests let the writers produce the lines from stored rows, empty the tables and read the
 * lines back, so writers and readers must agree on every column compared. There the order of calls
 * matters: classes first, then origins, then durations.
 */
#include "ReaderTestSupport.h"

#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "core/housekeeping/Relinking.h"
#include "transfer/RecordOrder.h"
#include "transfer/reader/ClassChildReaders.h"
#include "transfer/reader/ClassRecordReader.h"
#include "transfer/reader/RecordFileText.h"
#include "transfer/reader/SchoolTotalsReader.h"

#include <gtest/gtest.h>

using namespace transfer::reader;
using testing_support::ReaderTest;
using testing_support::RecordLine;
using testing_support::Fields;
using testing_support::Reader;

namespace {

class ChildReaderTest : public ReaderTest {
public:
    // GoogleTest builds a new fixture object for each TEST_F, so these tables are empty when a
    // test body starts. The deletes have no WHERE clause and take other schools' rows along; a
    // test that checks a foreign school's row has to insert it afterwards, as the merge test does
    // for 100003.
    ChildReaderTest()
    {
        for (const char* table : {"Satz81", "Satz82", "Satz83", "Satz84", "Satz85", "Satz87", "Satz99"})
            t.survey(u"DELETE FROM " + QLatin1String(table));
    }

    // The school's rows as "value|value|..." of the columns asked for (Null
    // shown as "Null"), in the order given.
    QStringList rows(const QString& table, const QStringList& columns, const QString& order)
    {
        // The filter uses the school number in force at the moment of the call. After a test has
        // switched to another school, the rows of the former one no longer appear, even though
        // they are still stored. Table and order become part of the SQL text, while the school
        // number is bound as a parameter.
        return testing_support::RowTexts(*t.app.db.SurveyDb, u"SELECT * FROM " + table + u" WHERE zSNR = ? ORDER BY " + order,
                                         {t.app.school.CurrentSchoolNumber}, columns);
    }

    // Stores one class at the current school, so the school kind has to be set before the call.
    // The id is what a child row must later show in its Satz81ID column.
    void addClass(int id, const QString& klak, const QString& tk, const QString& xykl = QString())
    {
        // A null QString is stored as database Null and not as empty text. A class without part
        // class is thus '0501' with Null beside it, and the lookup must still find it by the key
        // 0501.
        t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81KLAK, K81TK, K81XYKL) VALUES (?, ?, ?, ?, ?)"),
                 {id, t.app.school.CurrentSchoolNumber, klak, tk.isNull() ? QVariant() : QVariant(tk),
                  xykl.isNull() ? QVariant() : QVariant(xykl)});
    }

    // Builds on the special-needs school and then puts form number 83 over whatever that set-up
    // left, so the order of the steps counts. The school's rows in WeitereSF go as well, leaving
    // 83 as the one form it has.
    void asHospitalSchool(const QString& school = QStringLiteral("100004"))
    {
        asSpecialNeedsSchool(school);
        t.app.school.SchoolFormNumber = QStringLiteral("83");
        t.directory(QStringLiteral("DELETE FROM WeitereSF WHERE SNR = ?"), {school});
    }
};

// The order of this list is the order of the values in the expected texts. In
// "05a01|01|123456|GY|01|E1  |12|6|2|1||1|900" the empty eleventh value is K82XYKL, the 1 after it
// the row's number and 900 the id of its class. Moving a column here means changing all texts
// compared with it.
const QStringList k82Columns{QStringLiteral("K82KLAKX"), QStringLiteral("K82TK"), QStringLiteral("K82SNR"),
                             QStringLiteral("K82SF"), QStringLiteral("K82KART"), QStringLiteral("K82GSEM"),
                             QStringLiteral("K82S"), QStringLiteral("K82SW"), QStringLiteral("K82AL"),
                             QStringLiteral("K82ALW"), QStringLiteral("K82XYKL"), QStringLiteral("K82SATZID"),
                             QStringLiteral("K82Satz81ID")};

// ---------------------------------------------------------------------------
// Record 82

TEST_F(ChildReaderTest, OriginLinesOfTheVersionsAndSchoolKinds)
{
    // One case is one read against the same four classes. Since the origin rows are emptied in
    // between, K82SATZID starts again at 1, and the last value of an expected text names the class
    // found among 900 to 903.
    struct Case {
        const char* name;
        // A pointer to the method that sets the school kind. Default arguments are not available
        // through a member pointer, which is why the loop has to pass the school number although
        // other tests call the same methods without one.
        void (ChildReaderTest::*as)(const QString&);
        QString version;
        // The first line settles for the whole read whether there is an origin school. In the
        // fourth case the form is therefore taken from position 15 in both lines, although the
        // second is 45 long. The semester is settled line by line: the first line has its count 4
        // at position 20, the second has "E2  " there and its count 7 at 24.
        QStringList lines;
        QStringList expected;
    };
    const QString gy = QStringLiteral("100002"), bk = QStringLiteral("100005"), wb = QStringLiteral("100006"),
                  hs = QStringLiteral("100004");
    // In the first case the class field at 9 to 14, "05a 01", loses its blank and becomes the key
    // 05a01 with part class 01, which leads to class 900 ("05a" and "01"). The counts "  12", "
    // 6", "   2" and "   1" follow from position 30 in steps of four and lose their blanks, while
    // the semester keeps its own as "E1  ".
    const Case cases[] = {
        {"current file, general school", &ChildReaderTest::asGymnasium, QStringLiteral("V730"),
         {RecordLine(QStringLiteral("82"), gy, 45,
                     {{9, QStringLiteral("05a 01")}, {15, QStringLiteral("123456")}, {21, QStringLiteral("GY ")},
                      {24, QStringLiteral("01")}, {26, QStringLiteral("E1  ")}, {30, QStringLiteral("  12")},
                      {34, QStringLiteral("   6")}, {38, QStringLiteral("   2")}, {42, QStringLiteral("   1")}})},
         {QStringLiteral("05a01|01|123456|GY|01|E1  |12|6|2|1||1|900")}},
        {"current file, a class of four characters and no part class", &ChildReaderTest::asGymnasium,
         QStringLiteral("V730"),
         {RecordLine(QStringLiteral("82"), gy, 45, {{9, QStringLiteral("05  01")}, {21, QStringLiteral("H")}, {30, QStringLiteral("   3")}})},
         {QStringLiteral("0501|01||H||    |3|0|0|0||1|901")}},
        {"V620 file at a vocational college", &ChildReaderTest::asVocationalCollege, QStringLiteral("V620"),
         {RecordLine(QStringLiteral("82"), bk, 43,
                     {{9, QStringLiteral("123A")}, {13, QStringLiteral("654321")}, {19, QStringLiteral("B07")},
                      {22, QStringLiteral("02")}, {28, QStringLiteral("   5")}})},
         {QStringLiteral("0123A|A|654321|B07|02|    |5|0|0|0|FOS11|1|902")}},
        {"a first line of 38 characters: no origin school in any line", &ChildReaderTest::asGymnasium,
         QStringLiteral("V730"),
         {RecordLine(QStringLiteral("82"), gy, 35,
                     {{9, QStringLiteral("05a 01")}, {15, QStringLiteral("GY ")}, {18, QStringLiteral("01")},
                      {20, QStringLiteral("   4")}, {24, QStringLiteral("   2")}}),
          RecordLine(QStringLiteral("82"), gy, 45,
                     {{9, QStringLiteral("05a 01")}, {15, QStringLiteral("R  ")}, {18, QStringLiteral("03")},
                      {20, QStringLiteral("E2  ")}, {24, QStringLiteral("   7")}})},
         {QStringLiteral("05a01|01|Null|GY|01|Null|4|2|0|0||1|900"),
          QStringLiteral("05a01|01|Null|R|03|E2  |7|0|0|0||2|900")}},
        {"adult-education college: no origin school", &ChildReaderTest::asAdultEducationCollege, QStringLiteral("V730"),
         {RecordLine(QStringLiteral("82"), wb, 45, {{9, QStringLiteral("05A   ")}, {15, QStringLiteral("123456")}, {30, QStringLiteral("   1")}})},
         {QStringLiteral("05A||Null|||    |1|0|0|0||1|903")}},
    };
    // The class is found by the joined key and not by its two halves: "05  01" gives 0501 with
    // part class 01 and still finds class 901, stored as "0501" without part class. In the V620
    // case the field has four characters, "123A"; at a vocational college the key gets a "0" in
    // front, so 0123A finds class 902 and takes over its short name FOS11.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A record line starts with two characters for the type and six for the school number, so
        // index 2 and length 6 give the school. Taking it from the line keeps the current school
        // and the line's school the same.
        const QString school = c.lines.first().mid(2, 6);
        (this->*c.as)(school);
        // The ids 900 to 903 are added anew in each pass, so the classes of the pass before must
        // be gone first.
        t.survey(QStringLiteral("DELETE FROM Satz81"));
        t.survey(QStringLiteral("DELETE FROM Satz82"));
        addClass(900, QStringLiteral("05a"), QStringLiteral("01"));
        addClass(901, QStringLiteral("0501"), QString());
        addClass(902, QStringLiteral("0123"), QStringLiteral("A"), QStringLiteral("FOS11"));
        addClass(903, QStringLiteral("05A"), QString());
        read(ReadSatz82, c.version, c.lines);
        // Sorting by the assigned number gives the order in which the lines were stored, which the
        // fourth case needs: its two lines must come back as numbers 1 and 2.
        EXPECT_EQ(rows(QStringLiteral("Satz82"), k82Columns, QStringLiteral("K82SATZID")), c.expected);
        EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
        // The table was emptied before the read, so this date can only stem from the rows the
        // reader has just written. It is formatted in the query to make the comparison one of
        // plain text.
        EXPECT_EQ(platform::db::toText(t.surveyValue(QStringLiteral("SELECT Format(Max(geprüft), 'dd.mm.yyyy') FROM Satz82"))),
                  QStringLiteral("31.03.1953"));
    }
    // A hospital school keeps no origin school either: its lines never merge.
    asHospitalSchool(hs);
    // Satz81 is left as the last pass filled it; the new class 904 is the one whose key is 07B.
    t.survey(QStringLiteral("DELETE FROM Satz82"));
    addClass(904, QStringLiteral("07B"), QString());
    const QString line = RecordLine(QStringLiteral("82"), hs, 45,
                                    {{9, QStringLiteral("07B   ")}, {15, QStringLiteral("123456")}, {21, QStringLiteral("S  ")},
                                     {30, QStringLiteral("   2")}});
    // The same line twice is the sharpest test for merging. A school that merges would end with
    // one row holding 2 + 2 = 4; here two rows with 2 each are expected, numbered 1 and 2 and both
    // linked to class 904.
    read(ReadSatz82, QStringLiteral("V730"), {line, line});
    EXPECT_EQ(rows(QStringLiteral("Satz82"), k82Columns, QStringLiteral("K82SATZID")),
              (QStringList{QStringLiteral("07B||Null|S||    |2|0|0|0||1|904"), QStringLiteral("07B||Null|S||    |2|0|0|0||2|904")}));
}

TEST_F(ChildReaderTest, OriginLinesMergeIntoTheirRowAndTakeNoNumber)
{
    asGymnasium();
    const QString school = QStringLiteral("100002");
    addClass(900, QStringLiteral("05a"), QStringLiteral("01"));
    // This row is meant to be found by the file's first line. Its semester is 'E1' while the line
    // carries "E1  ", so trailing blanks must not count in the match, and its K82SW is NULL, which
    // must count as 0 when the line's 1 is added.
    t.survey(QStringLiteral("INSERT INTO Satz82 (zSNR, K82KLAKX, K82TK, K82SNR, K82SF, K82KART, K82GSEM, K82S, K82SW, "
                            "K82AL, K82ALW, K82SATZID, K82Satz81ID) VALUES (?, '05a01', '01', '123456', 'GY', '01', "
                            "'E1', 10, NULL, 1, 1, 7, 900)"),
             {school});
    // Another school with the same class, origin school, form and kind. If the reader looked for
    // its row without the school number, this 50 would change.
    t.survey(QStringLiteral("INSERT INTO Satz82 (zSNR, K82KLAKX, K82SNR, K82SF, K82KART, K82S) VALUES ('100003', '05a01', "
                            "'123456', 'GY', '01', 50)"));
    // Builds a line in the 45-character layout in which only the parts that decide the match and
    // the first count vary. Form GY, kind 01 and a second count of 1 are fixed, so K82SW shows how
    // many lines went into a new row.
    const auto origin = [&](const QString& klak, const QString& snr, const QString& semester, const QString& pupils) {
        return RecordLine(QStringLiteral("82"), school, 45,
                          {{9, klak}, {15, snr}, {21, QStringLiteral("GY ")}, {24, QStringLiteral("01")},
                           {26, semester}, {30, pupils}, {34, QStringLiteral("   1")}});
    };
    // The fourth line combines two edge cases: there is no class 09x01, and the origin school
    // contains an apostrophe. The apostrophe must reach the database as plain data both when the
    // row is inserted and when the second read looks for it.
    const QStringList file{
        origin(QStringLiteral("05a 01"), QStringLiteral("123456"), QStringLiteral("E1  "), QStringLiteral("   2")),
        origin(QStringLiteral("05a 01"), QStringLiteral("123456"), QStringLiteral("E2  "), QStringLiteral("   3")),
        origin(QStringLiteral("05a 01"), QStringLiteral("123456"), QStringLiteral("E2  "), QStringLiteral("   4")),
        origin(QStringLiteral("09x 01"), QStringLiteral("1'3456"), QStringLiteral("    "), QStringLiteral("   1")),
    };
    read(ReadSatz82, QStringLiteral("V730"), file);
    // After the first read the stored row shows 10 + 2 = 12 and NULL + 1 = 1 and keeps its number
    // 7 and its unpadded 'E1'. The two E2 lines give 3 + 4 = 7 and 1 + 1 = 2. The numbers of new
    // rows start at 1 in spite of the stored 7, so sorting by number puts the old row last.
    const QStringList columns{QStringLiteral("K82KLAKX"), QStringLiteral("K82SNR"), QStringLiteral("K82GSEM"),
                              QStringLiteral("K82S"), QStringLiteral("K82SW"), QStringLiteral("K82SATZID"),
                              QStringLiteral("K82Satz81ID")};
    // The stored row takes the first line's counts; the two lines of the
    // other semester give one row numbered 1; the line without its class a
    // row without parent, numbered on, and a rejected line.
    EXPECT_EQ(rows(QStringLiteral("Satz82"), columns, QStringLiteral("K82SATZID")),
              (QStringList{QStringLiteral("05a01|123456|E2  |7|2|1|900"), QStringLiteral("09x01|1'3456|    |1|1|2|Null"),
                           QStringLiteral("05a01|123456|E1|12|1|7|900")}));
    ASSERT_EQ(rejected.size(), 1);
    // The class key must appear in the logged text, so that a user can tell which line it
    // concerns.
    EXPECT_TRUE(rejected[0].contains(QStringLiteral("09x01")));
    // The same file again doubles the counts and adds no row; merged lines
    // are not logged again.
    read(ReadSatz82, QStringLiteral("V730"), file);
    // Each row grows by what the file holds for it: 7 + 7 = 14, 1 + 1 = 2 and 12 + 2 = 14. The
    // numbers 1, 2 and 7 stay, since a merged line takes none.
    EXPECT_EQ(rows(QStringLiteral("Satz82"), columns, QStringLiteral("K82SATZID")),
              (QStringList{QStringLiteral("05a01|123456|E2  |14|4|1|900"), QStringLiteral("09x01|1'3456|    |2|2|2|Null"),
                           QStringLiteral("05a01|123456|E1|14|2|7|900")}));
    EXPECT_EQ(rejected.size(), 1);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K82S FROM Satz82 WHERE zSNR = '100003'")).toInt(), 50);

    // Replace mode: the school's rows go, also when the file holds no line.
    read(ReadSatz82, QStringLiteral("V730"), {}, true);
    // An empty list of lines must still clear the school's rows, so the delete cannot depend on
    // finding a first line. It must also be limited to the school, as the remaining row of 100003
    // shows.
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz82"), school), 0);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz82"), QStringLiteral("100003")), 1);
}

// ---------------------------------------------------------------------------
// Record 84

QString Totals(const QString& school, int length, int base)
{
    // Builds a record 84 line in which each four-digit field holds its own starting position plus
    // base. With base 0 the field at 57 reads "0057", so a value found in the table tells directly
    // from which position it was read, and a shifted column shows up as a wrong number.
    QString line = u"84" + school;
    // Fields start right after the eight characters of type and school number. The condition lets
    // in whole fields only: for length 128 the last one starts at 125 and ends at 128, for 150 it
    // starts at 145 and ends at 148.
    for (int position = 9; position + 3 <= length; position += 4)
        line += QString::number(base + position).rightJustified(4, u'0');
    // Fills what is left when the length is no exact fit; at length 150 these are the two
    // characters 149 and 150.
    return line.leftJustified(length, u' ');
}

TEST_F(ChildReaderTest, TotalsMergeAddsTheSchoolsControlNumbers)
{
    // The order of the columns is that of the values in the expected texts. The last two are the
    // version columns, which are kept in a stored row and filled in when a row is created.
    const QStringList columns{QStringLiteral("K84S"),    QStringLiteral("K84BEH"),  QStringLiteral("K84X95"),
                              QStringLiteral("K84X96W"), QStringLiteral("K84X98"),  QStringLiteral("K84X99"),
                              QStringLiteral("K84X99W"), QStringLiteral("K84GEMU"), QStringLiteral("K84X101"),
                              QStringLiteral("K84X105"), QStringLiteral("K84OAGR"), QStringLiteral("K84X97"),
                              QStringLiteral("K84X98KRK"), QStringLiteral("K84Version"), QStringLiteral("K84VersBuild")};
    struct Case {
        const char* name;
        void (ChildReaderTest::*as)(const QString&);
        QString school;
        // Tells whether the school has a row before the read. With one, counts are added and its
        // version "7" and "2" stay; without one, the row is created with the line's counts and a
        // version of the program's own.
        bool stored;
        QString expected;
    };
    // Positions give the values: K84X99 at 57 holds 57, K84X105 at 81 holds 81 and so on. The school's
    // control numbers (K84S, K84BEH, K84X98, K84GEMU, K84X101) are added to what it holds, as every count
    // the line carries; an adult-education college's students' counts (X95 at 33, X96W at 45) too, which
    // other schools' files do not carry (0 where they are empty).
    const Case cases[] = {
        {"general school with a stored row", &ChildReaderTest::asGymnasium, QStringLiteral("100002"), true,
         QStringLiteral("18|25|0|5|49|58|62|68|73|82|126|0|0|7|2")},
        {"vocational college", &ChildReaderTest::asVocationalCollege, QStringLiteral("100005"), true,
         QStringLiteral("18|25|0|5|49|58|62|68|73|82|126|0|0|7|2")},
        {"adult-education college", &ChildReaderTest::asAdultEducationCollege, QStringLiteral("100006"), true,
         QStringLiteral("18|25|33|50|49|58|62|68|73|82|126|0|0|7|2")},
        {"Waldorf school without a row: the program's version", &ChildReaderTest::asWaldorfSchool,
         QStringLiteral("100007"), false, QStringLiteral("9|25|0|0|49|57|61|65|73|81|125|0|0|821|1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (this->*c.as)(c.school);
        // Without this the row of the pass before would stay in the table and could be mistaken
        // for a result once two cases used the same school.
        t.survey(QStringLiteral("DELETE FROM Satz84"));
        if (c.stored)
            t.survey(QStringLiteral("INSERT INTO Satz84 (zSNR, K84S, K84BEH, K84X95, K84X96W, K84X99, K84X99W, K84GEMU, "
                                    "K84X105, K84OAGR, K84X97, K84Version, K84VersBuild) "
                                    "VALUES (?, 9, NULL, NULL, 5, 1, 1, 3, 1, 1, 4, '7', '2')"),
                     {c.school});
        // With the stored row, K84S becomes 9 + 9 = 18, K84X99 1 + 57 = 58, K84GEMU 3 + 65 = 68
        // and K84OAGR 1 + 125 = 126. A stored NULL counts as 0, so K84BEH is 25. K84X97 is the
        // exception to adding: the stored 4 ends as 0. At the adult-education college K84X96W is 5
        // + 45 = 50, while at the other two it stays 5.
        read(ReadSatz84, QStringLiteral("V730"), {Totals(c.school, 128, 0)});
        EXPECT_EQ(rows(QStringLiteral("Satz84"), columns, QStringLiteral("zSNR")), QStringList{c.expected});
        EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
    }
}

TEST_F(ChildReaderTest, TotalsOfOtherVersionsLongLinesAndTheReplaceLayout)
{
    asGymnasium();
    const QString school = QStringLiteral("100002");
    // K84DIV is not named here and starts as 0, not as Null, which the first comparison below
    // relies on when it expects "5|0".
    t.survey(QStringLiteral("INSERT INTO Satz84 (zSNR, K84X99) VALUES (?, 5)"), {school});
    // The 99 marks the old sports row. It lies outside the values 129 to 141 the long line
    // carries, so the later checks can tell an untouched row, a replaced one and an added-up one
    // apart.
    t.survey(QStringLiteral("INSERT INTO Satz99 (zSNR, X99SPTV) VALUES (?, 99)"), {school});
    const QStringList x99{QStringLiteral("K84X99"), QStringLiteral("K84DIV")};
    const QStringList sports{QStringLiteral("X99SPTV"), QStringLiteral("X99SPTVW"), QStringLiteral("X99SPTK"),
                             QStringLiteral("X99SPTKW")};

    // A V720 file: the line is logged, nothing stored.
    read(ReadSatz84, QStringLiteral("V720"), {Totals(school, 128, 0)});
    EXPECT_EQ(rows(QStringLiteral("Satz84"), x99, QStringLiteral("zSNR")), QStringList{QStringLiteral("5|0")});
    EXPECT_EQ(rejected.size(), 1);
    // The entry for the refused line has been checked. Later reads append to the same list, so it
    // must be emptied for the final checks to mean that nothing further was logged.
    rejected.clear();

    // 128 characters: Satz99 untouched. Read twice, the added columns double.
    read(ReadSatz84, QStringLiteral("V730"), {Totals(school, 128, 0)});
    // Starting from 5, K84X99 gets 57 twice and ends at 119; K84DIV starts at 0 and gets the 121
    // of its position twice, which gives 242.
    read(ReadSatz84, QStringLiteral("V730"), {Totals(school, 128, 0)});
    EXPECT_EQ(rows(QStringLiteral("Satz84"), x99, QStringLiteral("zSNR")), QStringList{QStringLiteral("119|242")});
    EXPECT_EQ(rows(QStringLiteral("Satz99"), sports, QStringLiteral("zSNR")), QStringList{QStringLiteral("99|Null|Null|Null")});

    // 150 characters: the school's Satz99 row is replaced by the four counts.
    read(ReadSatz84, QStringLiteral("V730"), {Totals(school, 150, 0)});
    EXPECT_EQ(rows(QStringLiteral("Satz99"), sports, QStringLiteral("zSNR")), QStringList{QStringLiteral("129|133|137|141")});
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();

    // Replace mode: the older layout; a long line carries the all-day counts.
    const QStringList replaced{QStringLiteral("K84S"),   QStringLiteral("K84BEHW"), QStringLiteral("K84X95"),
                               QStringLiteral("K84X96"), QStringLiteral("K84X97"),  QStringLiteral("K84X98"),
                               QStringLiteral("K84GEMUW"), QStringLiteral("K84FODU"), QStringLiteral("K84GTSW"),
                               QStringLiteral("K84X100"), QStringLiteral("K84X101"), QStringLiteral("K84X101W"),
                               QStringLiteral("K84Version")};
    // In this mode the same line is cut differently: K84X98 comes from 57, not 49, and K84X101
    // from 89, not 73. The version is five characters from position 97, the field "0097" and the
    // first digit of the next one, hence "00970". K84FODU and K84GTSW have no place in a line of
    // this length and stay Null. K84S is 9 again because nothing is added.
    read(ReadSatz84, QStringLiteral("V730"), {Totals(school, 128, 0)}, true);
    EXPECT_EQ(rows(QStringLiteral("Satz84"), replaced, QStringLiteral("zSNR")),
              QStringList{QStringLiteral("9|29|0|41|0|57|77|Null|Null|0|89|93|00970")});
    // The longer line has sixteen more characters from position 81 on, among them K84FODU at 81
    // and K84GTSW at 93. What follows moves by 16: K84X101 from 89 to 105, K84X101W from 93 to 109
    // and the version from 97 to 113, which gives "01130".
    read(ReadSatz84, QStringLiteral("V730"), {Totals(school, 140, 0)}, true);
    EXPECT_EQ(rows(QStringLiteral("Satz84"), replaced, QStringLiteral("zSNR")),
              QStringList{QStringLiteral("9|29|0|41|0|57|77|81|93|0|105|109|01130")});
    // As with record 82, replacing with no line at all still removes the school's row.
    read(ReadSatz84, QStringLiteral("V730"), {}, true);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz84"), school), 0);
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

// The sports counts go in a savepoint of their own after the school's row:
// when they cannot be written, the row stays, the earlier counts are not
// deleted, and the line is logged with the reason.
TEST_F(ChildReaderTest, TotalsWhoseSportsCountsCannotBeWrittenKeepTheSchoolsRow)
{
    asGymnasium();
    const QString school = QStringLiteral("100002");
    t.survey(QStringLiteral("INSERT INTO Satz84 (zSNR, K84X99) VALUES (?, 5)"), {school});
    t.survey(QStringLiteral("INSERT INTO Satz99 (zSNR, X99SPTV) VALUES (?, 99)"), {school});
    // The four counts' row cannot be added: a column it names is gone.
    t.survey(QStringLiteral("ALTER TABLE Satz99 DROP COLUMN X99SPTKW"), {});

    // The line has to be 150 long, since a shorter one of 128 characters carries no sports counts
    // and would never touch Satz99. The school's row must still have taken its part: 5 + 57 = 62.
    read(ReadSatz84, QStringLiteral("V730"), {Totals(school, 150, 0)});
    EXPECT_EQ(rows(QStringLiteral("Satz84"), {QStringLiteral("K84X99")}, QStringLiteral("zSNR")),
              QStringList{QStringLiteral("62")});
    EXPECT_EQ(rows(QStringLiteral("Satz99"), {QStringLiteral("X99SPTV")}, QStringLiteral("zSNR")),
              QStringList{QStringLiteral("99")});
    ASSERT_EQ(rejected.size(), 1);
    // The missing column's name in the log shows that the database's own message is passed on and
    // not just the fact of a failure.
    EXPECT_TRUE(rejected[0].contains(QStringLiteral("X99SPTKW"))) << rejected[0].toStdString();
}

// ---------------------------------------------------------------------------
// Records 85 to 87

TEST(ChildClassKeys, ClassCodeRuleOfTheChildLines)
{
    // Checks the key rule by itself, without database or school set-up. The version stands for the
    // width of the class field: six characters in V730, five in V660 and four in V630.
    struct Case {
        const char16_t* version;
        // At a vocational college the part class is the last character alone, elsewhere the last
        // two. The shorter fields of older files also get a "0" in front there: "10 12" becomes
        // 01012 with part class 2, but 1012 with part class 12 at another school.
        bool vocational;
        QString field;
        // Asks for a four-character field to be stretched by a "0" before its last character, so
        // "05A1" becomes 05A01 with part class 01. Without it the key stays 05A1 and the last two
        // characters, "A1", are the part class. At a vocational college it has no effect: "05A1"
        // becomes 005A1 through the leading "0".
        bool widen;
        // The key is the field without its blanks, wherever they stand: "10  12" gives 1012 and "
        // 05A  " gives 05A. The part class is cut from the end of the full-width field, so
        // trailing blanks mean there is none.
        QString key, partClass;
    };
    const Case cases[] = {
        {u"V730", false, QStringLiteral("10  12"), false, QStringLiteral("1012"), QStringLiteral("12")},
        {u"V730", false, QStringLiteral("010 12"), false, QStringLiteral("01012"), QStringLiteral("12")},
        {u"V730", false, QStringLiteral("BFS12a"), false, QStringLiteral("BFS12a"), QStringLiteral("2a")},
        {u"V730", false, QStringLiteral(" 05A  "), false, QStringLiteral("05A"), QString()},
        {u"V660", true, QStringLiteral("10 12"), false, QStringLiteral("01012"), QStringLiteral("2")},
        {u"V660", false, QStringLiteral("10 12"), false, QStringLiteral("1012"), QStringLiteral("12")},
        {u"V630", false, QStringLiteral("05A1"), true, QStringLiteral("05A01"), QStringLiteral("01")},
        {u"V630", false, QStringLiteral("05A1"), false, QStringLiteral("05A1"), QStringLiteral("A1")},
        {u"V630", true, QStringLiteral("05A1"), true, QStringLiteral("005A1"), QStringLiteral("1")},
    };
    for (const Case& c : cases) {
        RecordFileValues v;
        v.FileVersionCode = QString::fromUtf16(c.version);
        SCOPED_TRACE(QString(v.FileVersionCode + u" [" + c.field + u"]").toStdString());
        // The test for a number is handed in as an argument, so the rule itself does not fix what
        // counts as numeric.
        const DetailClassKey key = ClassKeyOfField(c.field, v, c.vocational, c.widen, ClassNumberTest::ReadsAsNumber);
        EXPECT_EQ(key.key, c.key);
        // Qt treats a null and an empty QString as equal, so a missing part class may come back as
        // either.
        EXPECT_EQ(key.partClass, c.partClass);
    }
}

TEST_F(ChildReaderTest, TrainingPlacesByVersionAndMode)
{
    // A record 85 line is a class field followed by two counts of four characters. The width of
    // the class field follows the version, which moves the counts: they start at 15 in V730, at 14
    // in V650 and at 13 in V620.
    struct Case {
        const char* name;
        void (ChildReaderTest::*as)(const QString&);
        QString version;
        QString line;
        QString expected;
    };
    const QString bk = QStringLiteral("100005"), gy = QStringLiteral("100002");
    // The second case has a count of "  2 ", which must be read as 2 with blanks on both sides. In
    // the third the count is "x", which becomes 0 without the line being rejected. "05A1" is
    // stored there as 05A01 with part class 1, although the class it links to, 911, has the part
    // class 01.
    const Case cases[] = {
        {"W 6 at a vocational college", &ChildReaderTest::asVocationalCollege, QStringLiteral("V730"),
         RecordLine(QStringLiteral("85"), bk, 22, {{9, QStringLiteral("010 12")}, {15, QStringLiteral("0003")}, {19, QStringLiteral("0001")}}),
         QStringLiteral("01012|2|3|1|FOS11|910")},
        {"W 5 at a vocational college", &ChildReaderTest::asVocationalCollege, QStringLiteral("V650"),
         RecordLine(QStringLiteral("85"), bk, 21, {{9, QStringLiteral("10 12")}, {14, QStringLiteral("0004")}, {18, QStringLiteral("  2 ")}}),
         QStringLiteral("01012|2|4|2|FOS11|910")},
        {"W 4 elsewhere: widened for the new row", &ChildReaderTest::asGymnasium, QStringLiteral("V620"),
         RecordLine(QStringLiteral("85"), gy, 20, {{9, QStringLiteral("05A1")}, {13, QStringLiteral("0005")}, {17, QStringLiteral("x")}}),
         QStringLiteral("05A01|1|5|0|G5A|911")},
        // A class without part class: its number's last digit is no part
        // class, and the class with its short name is found.
        {"a vocational class without part class", &ChildReaderTest::asVocationalCollege, QStringLiteral("V730"),
         RecordLine(QStringLiteral("85"), bk, 22, {{9, QStringLiteral("03  03")}, {15, QStringLiteral("0002")}, {19, QStringLiteral("0001")}}),
         QStringLiteral("0303||2|1|BFS1|913")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (this->*c.as)(c.line.mid(2, 6));
        // Both tables must be emptied in each pass: the class ids repeat, and a leftover row of
        // the same school would be merged with or listed beside the expected one.
        t.survey(QStringLiteral("DELETE FROM Satz81"));
        t.survey(QStringLiteral("DELETE FROM Satz85"));
        // The short name is looked up by the first four characters and the part class,
        // at every school: at the grammar school "05A0" and "1" give it.
        addClass(910, QStringLiteral("0101"), QStringLiteral("2"), QStringLiteral("FOS11"));
        addClass(911, QStringLiteral("05A"), QStringLiteral("01"));
        addClass(912, QStringLiteral("05A0"), QStringLiteral("1"), QStringLiteral("G5A"));
        addClass(913, QStringLiteral("0303"), QString(), QStringLiteral("BFS1"));
        // Parent and short name come from separate lookups and may lead to different classes. For
        // 05A01 the joined key finds 911, which has no short name, while "05A0" with part class
        // "1" finds G5A in 912. Putting both into one lookup would lose one of the two.
        read(ReadSatz85, c.version, {c.line});
        EXPECT_EQ(rows(QStringLiteral("Satz85"),
                       {QStringLiteral("K85KLAKX"), QStringLiteral("K85TK"), QStringLiteral("K85BET"), QStringLiteral("K85TR"),
                        QStringLiteral("K85XYKL"), QStringLiteral("K85Satz81ID")},
                       QStringLiteral("K85KLAKX")),
                  QStringList{c.expected});
        EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
    }

    // Merge: two lines of one class give one row; read twice the counts double.
    asVocationalCollege();
    t.survey(QStringLiteral("DELETE FROM Satz85"));
    const QString line = RecordLine(QStringLiteral("85"), bk, 22, {{9, QStringLiteral("0101A ")}, {15, QStringLiteral("0002")}, {19, QStringLiteral("0001")}});
    // The class 0101A is not among those left by the last pass, so the first line is logged and
    // stored with 0 as its class id, where record 82 stores Null. The four lines read in total add
    // up to 4 × 2 = 8 and 4 × 1 = 4.
    read(ReadSatz85, QStringLiteral("V730"), {line, line});
    read(ReadSatz85, QStringLiteral("V730"), {line, line});
    EXPECT_EQ(rows(QStringLiteral("Satz85"), {QStringLiteral("K85KLAKX"), QStringLiteral("K85BET"), QStringLiteral("K85TR"), QStringLiteral("K85Satz81ID")},
                   QStringLiteral("K85KLAKX")),
              QStringList{QStringLiteral("0101A|8|4|0")});
    // The line without its class was logged once: merged lines look up no class.
    EXPECT_EQ(rejected.size(), 1);
    // Replace mode without lines still empties the table of the school.
    read(ReadSatz85, QStringLiteral("V730"), {}, true);
    // The delete must not wait for a first line, because a file without record 85 would otherwise
    // leave old training places behind.
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz85"), bk), 0);
}

TEST_F(ChildReaderTest, DurationsMergeIntoTheOriginRowsAndResetA06)
{
    asVocationalCollege();
    const QString bk = QStringLiteral("100005");
    addClass(920, QStringLiteral("0101"), QStringLiteral("A"), QStringLiteral("FOS11"));
    // The durations have no table of their own but sit in columns of the origin rows. The three
    // month columns start at 1 so that adding can be told from overwriting; K86OHNE is given per
    // row to cover a Null start as well. No short name is set, which shows later that merging does
    // not fill one in.
    const QString origin = QStringLiteral("INSERT INTO Satz82 (zSNR, K82KLAKX, K82TK, K82SNR, K82SF, K82KART, K82S, K86OHNE, K866M, "
                            "K8612M, K8618M, K82Satz81ID) VALUES (?, '0101A', 'A', '123456', ?, '02', 5, ?, 1, 1, 1, 920)");
    t.survey(origin, {bk, QStringLiteral("B07"), QVariant()});
    // The A06 row has counts although the file will hold no line for it. They must be gone after
    // the read while its K82S of 5 stays.
    t.survey(origin, {bk, QStringLiteral("A06"), 3});
    // The match needs class, origin school, form and kind, of which class and form vary here. The
    // last argument is four counts of four digits in one piece, filling positions 26 to 41.
    const auto durations = [&](const QString& klak, const QString& sf, const QString& counts) {
        return RecordLine(QStringLiteral("86"), bk, 41, {{9, klak}, {15, QStringLiteral("123456")}, {21, sf}, {24, QStringLiteral("02")}, {26, counts}});
    };
    const QStringList file{durations(QStringLiteral("0101A "), QStringLiteral("B07"), QStringLiteral("0001000200030004")),
                           durations(QStringLiteral("0101A "), QStringLiteral("C01"), QStringLiteral("0001000000000000"))};
    // The file is read twice. For B07 the first count goes from Null to 1 + 1 = 2, the others from
    // 1 to 1 + 2 + 2 = 5, 1 + 3 + 3 = 7 and 1 + 4 + 4 = 9. C01 has no origin row: the first read
    // creates one with K82S Null and the class's short name FOS11, and the second adds to it.
    read(ReadSatz86, QStringLiteral("V730"), file);
    read(ReadSatz86, QStringLiteral("V730"), file);
    const QStringList columns{QStringLiteral("K82SF"),  QStringLiteral("K82S"),    QStringLiteral("K86OHNE"),
                              QStringLiteral("K866M"),  QStringLiteral("K8612M"),  QStringLiteral("K8618M"),
                              QStringLiteral("K82TK"),  QStringLiteral("K82XYKL"), QStringLiteral("K82Satz81ID")};
    EXPECT_EQ(rows(QStringLiteral("Satz82"), columns, QStringLiteral("K82SF")),
              (QStringList{QStringLiteral("A06|5|0|0|0|0|A|Null|920"), QStringLiteral("B07|5|2|5|7|9|A|Null|920"),
                           QStringLiteral("C01|Null|2|0|0|0|A|FOS11|920")}));
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();

    // A file without record 86: only the reset, and the second argument deletes nothing.
    t.survey(QStringLiteral("UPDATE Satz82 SET K86OHNE = 4 WHERE K82SF = 'A06'"));
    read(ReadSatz86, QStringLiteral("V730"), {}, true);
    EXPECT_EQ(rows(QStringLiteral("Satz82"), {QStringLiteral("K82SF"), QStringLiteral("K86OHNE")}, QStringLiteral("K82SF")),
              (QStringList{QStringLiteral("A06|0"), QStringLiteral("B07|2"), QStringLiteral("C01|2")}));

    // W 4 and W 5: old class fields get the vocational "0", and are not widened.
    for (const auto& [version, field, length] : {std::tuple{u"V620", QStringLiteral("101A"), 39},
                                                 std::tuple{u"V650", QStringLiteral("101A "), 40}}) {
        // Without this delete the second pass would merge into the row of the first and give 12
        // instead of 6.
        t.survey(QStringLiteral("DELETE FROM Satz82 WHERE K82SF = 'D01'"));
        const int w = field.size();
        // The positions are computed from the field's width: the origin school starts at 13 or 14,
        // the form at 19 or 20, the counts at 24 or 25. One count is given and the other three
        // stay blank.
        read(ReadSatz86, QString::fromUtf16(version),
             {RecordLine(QStringLiteral("86"), bk, length,
                         {{9, field}, {9 + w, QStringLiteral("123456")}, {15 + w, QStringLiteral("D01")}, {18 + w, QStringLiteral("02")},
                          {20 + w, QStringLiteral("0006")}})});
        // Sorted by form, the new D01 row follows A06, B07 and C01 and so has index 3.
        // QStringList::value gives an empty text when the index does not exist, so a missing row
        // fails the comparison and does not crash the test.
        EXPECT_EQ(rows(QStringLiteral("Satz82"), {QStringLiteral("K82KLAKX"), QStringLiteral("K86OHNE")}, QStringLiteral("K82SF")).value(3),
                  QStringLiteral("0101A|6"))
            << QString::fromUtf16(version).toStdString();
    }

    // Elsewhere the short name is looked up all the same, by the first four
    // characters of the class code and the part class.
    asGymnasium();
    const QString gy = QStringLiteral("100002");
    // Two classes share the characters 05A01 when joined differently: 941 is "05A" with "01", 942
    // is "05A0" with "1". The row must link to the first and take the short name of the second.
    addClass(941, QStringLiteral("05A"), QStringLiteral("01"));
    addClass(942, QStringLiteral("05A0"), QStringLiteral("1"), QStringLiteral("G5A"));
    read(ReadSatz86, QStringLiteral("V730"),
         {RecordLine(QStringLiteral("86"), gy, 41,
                     {{9, QStringLiteral("05A 01")}, {15, QStringLiteral("123456")}, {21, QStringLiteral("GY ")},
                      {24, QStringLiteral("01")}, {26, QStringLiteral("0001000000000000")}})});
    EXPECT_EQ(rows(QStringLiteral("Satz82"), {QStringLiteral("K82KLAKX"), QStringLiteral("K82XYKL"), QStringLiteral("K82Satz81ID")},
                   QStringLiteral("K82SF")),
              QStringList{QStringLiteral("05A01|G5A|941")});
}

TEST_F(ChildReaderTest, CareFormsByVersionAndSchoolKind)
{
    // A record 87 line has a class field, one character for the organisation form and one count.
    // With class fields of 4, 5 and 6 characters the form stands at 13, 14 or 15 and the count
    // right behind it.
    struct Case {
        const char* name;
        void (ChildReaderTest::*as)(const QString&);
        QString version;
        QString line;
        QString expected;
    };
    const QString bk = QStringLiteral("100005"), gy = QStringLiteral("100002");
    // Unlike records 85 and 86, this reader leaves the short name empty: class 932 has FOS11, yet
    // both vocational cases expect nothing in K87XYKL. The part class comes from the field and not
    // from the class, so 1012 is stored with 12 although class 931 has none. A blank organisation
    // form is accepted and stored as empty.
    const Case cases[] = {
        {"W 4 elsewhere: widened", &ChildReaderTest::asGymnasium, QStringLiteral("V630"),
         RecordLine(QStringLiteral("87"), gy, 17, {{9, QStringLiteral("05A1")}, {13, QStringLiteral("G")}, {14, QStringLiteral("0003")}}),
         QStringLiteral("05A01|01|G|3||930")},
        {"W 5 elsewhere", &ChildReaderTest::asGymnasium, QStringLiteral("V650"),
         RecordLine(QStringLiteral("87"), gy, 18, {{9, QStringLiteral("05A01")}, {14, QStringLiteral("G")}, {15, QStringLiteral("0002")}}),
         QStringLiteral("05A01|01|G|2||930")},
        {"W 6, a four-character class without part class", &ChildReaderTest::asGymnasium, QStringLiteral("V730"),
         RecordLine(QStringLiteral("87"), gy, 19, {{9, QStringLiteral("10  12")}, {15, QStringLiteral("O")}, {16, QStringLiteral("0001")}}),
         QStringLiteral("1012|12|O|1||931")},
        {"W 6 at a vocational college", &ChildReaderTest::asVocationalCollege, QStringLiteral("V730"),
         RecordLine(QStringLiteral("87"), bk, 19, {{9, QStringLiteral("0101A ")}, {15, QStringLiteral("G")}, {16, QStringLiteral("0004")}}),
         QStringLiteral("0101A|A|G|4||932")},
        {"W 4 at a vocational college: not widened, the \"0\" in front", &ChildReaderTest::asVocationalCollege, QStringLiteral("V620"),
         RecordLine(QStringLiteral("87"), bk, 17, {{9, QStringLiteral("101A")}, {13, QStringLiteral(" ")}, {14, QStringLiteral("0004")}}),
         QStringLiteral("0101A|A||4||932")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (this->*c.as)(c.line.mid(2, 6));
        t.survey(QStringLiteral("DELETE FROM Satz81"));
        t.survey(QStringLiteral("DELETE FROM Satz87"));
        addClass(930, QStringLiteral("05A"), QStringLiteral("01"));
        addClass(931, QStringLiteral("1012"), QString());
        addClass(932, QStringLiteral("0101"), QStringLiteral("A"), QStringLiteral("FOS11"));
        // Nothing may be logged for these lines, so each key has to find its class. For the V630
        // line that means looking up 05A01 and not the 05A1 of the file, because class 930 is
        // "05A" with "01".
        read(ReadSatz87, c.version, {c.line});
        EXPECT_EQ(rows(QStringLiteral("Satz87"),
                       {QStringLiteral("K87KLAKX"), QStringLiteral("K87TK"), QStringLiteral("K87OF"), QStringLiteral("K87BS"),
                        QStringLiteral("K87XYKL"), QStringLiteral("K87Satz81ID")},
                       QStringLiteral("K87KLAKX")),
                  QStringList{c.expected});
        EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
    }
    // Merge by class and organisation form; the old field is widened for the lookup too.
    asGymnasium();
    t.survey(QStringLiteral("DELETE FROM Satz87"));
    // Two lines share class and form, the third differs in the form alone. One read gives G 3 + 2
    // = 5 and O 1, the second doubles that to 10 and 2.
    const QStringList file{
        RecordLine(QStringLiteral("87"), gy, 17, {{9, QStringLiteral("05A1")}, {13, QStringLiteral("G")}, {14, QStringLiteral("0003")}}),
        RecordLine(QStringLiteral("87"), gy, 17, {{9, QStringLiteral("05A1")}, {13, QStringLiteral("G")}, {14, QStringLiteral("0002")}}),
        RecordLine(QStringLiteral("87"), gy, 17, {{9, QStringLiteral("05A1")}, {13, QStringLiteral("O")}, {14, QStringLiteral("0001")}}),
    };
    read(ReadSatz87, QStringLiteral("V630"), file);
    read(ReadSatz87, QStringLiteral("V630"), file);
    EXPECT_EQ(rows(QStringLiteral("Satz87"), {QStringLiteral("K87KLAKX"), QStringLiteral("K87OF"), QStringLiteral("K87BS")},
                   QStringLiteral("K87OF")),
              (QStringList{QStringLiteral("05A01|G|10"), QStringLiteral("05A01|O|2")}));
    read(ReadSatz87, QStringLiteral("V730"), {}, true);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz87"), gy), 0);
}

// ---------------------------------------------------------------------------
// Round trips: the class writers' lines read back into emptied tables.

class ClassRoundTripTest : public ChildReaderTest {
public:
    // Removes the further school forms of all schools in the directory, so the writers and readers
    // see each school with its main form alone.
    ClassRoundTripTest() { t.directory(QStringLiteral("DELETE FROM WeitereSF")); }

    // The record types' lines as the writers write them, behind a current header.
    QStringList written(std::initializer_list<const char*> types)
    {
        // The header comes first, which is why a test that wants the record lines alone has to
        // drop the first entry.
        QStringList lines{testing_support::HeaderLine(t.app.school.CurrentSchoolNumber, QStringLiteral("V730"))};
        for (const char* type : types) {
            const transfer::RecordWriterDef* writer = transfer::FindRecordWriter(QLatin1String(type));
            // This check records a failure but does not end the method, so the pointer is tested
            // again before it is used. An unknown type thus fails the test without a null
            // dereference.
            EXPECT_NE(writer, nullptr) << type;
            if (writer)
                lines += writeOne(*writer);
        }
        return lines;
    }

    // The school's rows with Null and blanks alike, as the file's fixed
    // widths carry them (K82GSEM is stored as the field stands).
    QStringList snapshot(const QString& table, const QStringList& columns, const QString& order)
    {
        // A row "GY |Null|E1  " becomes "GY||E1". Stored Nulls come back from the file as blanks
        // and short texts may come back padded, so comparing the raw rows would report differences
        // the format cannot avoid.
        QStringList out = rows(table, columns, order);
        for (QString& row : out) {
            QStringList parts = row.split(u'|');
            for (QString& part : parts)
                part = part == u"Null" ? QString() : part.trimmed();
            row = parts.join(u'|');
        }
        return out;
    }

    // Every child row points to the class its key names.
    qint64 unlinked(const QString& table, const QString& prefix)
    {
        // Counts the rows that break the rule, so 0 is the good result. The LEFT JOIN keeps child
        // rows whose class does not exist, which an inner join would hide. The operator & treats a
        // Null part class as empty text, so '05A' with Null compares as 05A; with + the whole key
        // would be Null and a wrong link would go unnoticed.
        return t.surveyValue(u"SELECT Count(*) FROM " + table + u" LEFT JOIN Satz81 ON Satz81.K81SatzID = " + table + u"."
                             + prefix + u"Satz81ID WHERE " + table + u".zSNR = ? AND (Satz81.K81SatzID Is Null OR "
                             + u"Satz81.K81KLAK & Satz81.K81TK <> " + table + u"." + prefix + u"KLAKX)",
                             {t.app.school.CurrentSchoolNumber})
            .toLongLong();
    }

    void readBack(const QStringList& lines)
    {
        // Merging adds to what is stored, so counts left in a table would come back doubled.
        // Satz99 is not emptied here because these round trips do not compare it.
        for (const char* table : {"Satz81", "Satz82", "Satz83", "Satz84", "Satz85", "Satz87"})
            t.survey(u"DELETE FROM " + QLatin1String(table));
        values.FileVersionCode = QStringLiteral("V730");
        const RecordFileText text(lines);
        ReaderCall call{t.app, text, values};
        // Classes come first because the child readers look up the class id while they store their
        // rows; read the other way round, the children would find no parents.
        ReadSatz81(call, false);
        ReadSatz82(call, false);
        // The origins are renumbered between their own reader and those that follow. An ASSERT
        // leaves this method only and not the calling test, so after a failure here the test goes
        // on and compares tables that are partly filled.
        ASSERT_TRUE(core::RenumberSatz82Ids(t.app).ok());
        ReadSatz83(call, false);
        // Durations are merged into origin rows and must therefore follow record 82. Read before
        // it, they would create rows of their own without the pupil counts.
        if (t.app.school.IsVocationalCollege)
            ReadSatz86(call, false);
        ReadSatz87(call, false);
        ReadSatz84(call, false);
        ReadSatz85(call, false);
    }
};

// These lists hold columns the file carries, and each is used for the snapshot before writing and
// the one after reading. Ids and sort numbers are left out because they may be assigned anew.
const QStringList k81RoundTrip{QStringLiteral("K81KLAK"), QStringLiteral("K81TK"),  QStringLiteral("K81XYKL"),
                               QStringLiteral("K81SGL"),  QStringLiteral("K81KART"), QStringLiteral("K81JGT"),
                               QStringLiteral("K81OF"),   QStringLiteral("K81FSP"),  QStringLiteral("K81RPG"),
                               QStringLiteral("K81LEHK"), QStringLiteral("K81S"),    QStringLiteral("K81SW"),
                               QStringLiteral("K81AL"),   QStringLiteral("K81ALW"),  QStringLiteral("K81ADKZ")};
const QStringList k82RoundTrip{QStringLiteral("K82KLAKX"), QStringLiteral("K82SNR"), QStringLiteral("K82SF"),
                               QStringLiteral("K82KART"),  QStringLiteral("K82GSEM"), QStringLiteral("K82S"),
                               QStringLiteral("K82SW"),    QStringLiteral("K82AL"),  QStringLiteral("K82ALW")};
const QStringList k83RoundTrip{QStringLiteral("K83KLAKX"), QStringLiteral("K83NAT"), QStringLiteral("K83AL"),
                               QStringLiteral("K83ALW")};
// The school's control numbers it typed, and the further counts.
const QStringList k84Added{QStringLiteral("K84S"),    QStringLiteral("K84SW"),   QStringLiteral("K84AL"),
                           QStringLiteral("K84ALW"),  QStringLiteral("K84BEH"),  QStringLiteral("K84BEHW"),
                           QStringLiteral("K84GEMU"), QStringLiteral("K84GEMUW"),
                           QStringLiteral("K84X99"),  QStringLiteral("K84X99W"), QStringLiteral("K84X105"),
                           QStringLiteral("K84X107W"), QStringLiteral("K84X110"), QStringLiteral("K84DIV"),
                           QStringLiteral("K84OAGR")};
const QStringList k87RoundTrip{QStringLiteral("K87KLAKX"), QStringLiteral("K87OF"), QStringLiteral("K87BS")};

TEST_F(ClassRoundTripTest, GrammarSchoolClassesComeBack)
{
    asGymnasium();
    const QString school = QStringLiteral("100002");
    const QString cls = QStringLiteral(
        "INSERT INTO Satz81 (K81SatzID, zSNR, K81KLAK, K81TK, K81SGL, K81KART, K81JGT, K81OF, K81FSP, K81RPG, K81LEHK, "
        "K81S, K81SW, K81AL, K81ALW, K81ADKZ, K81SORT) VALUES (?, ?, ?, ?, 'GY9', '01', ?, 'G', NULL, '1', 'MUE', ?, 5, 1, 0, 'A', ?)");
    // The three classes cover the key shapes of a grammar school: three characters alone, three
    // with a part class, and four characters without one. The last is written and read through the
    // same field as a class with part class and must still come back as "1012" with none.
    t.survey(cls, {1, school, QStringLiteral("05A"), QVariant(), QStringLiteral("05"), 28, 1});
    t.survey(cls, {2, school, QStringLiteral("05B"), QStringLiteral("01"), QStringLiteral("05"), 14, 2});
    t.survey(cls, {3, school, QStringLiteral("1012"), QVariant(), QStringLiteral("EF"), 20, 3});
    const QString origin = QStringLiteral("INSERT INTO Satz82 (zSNR, K82KLAKX, K82SNR, K82SF, K82KART, K82GSEM, K82S, K82SW, "
                                          "K82AL, K82ALW, K82Satz81ID) VALUES (?, ?, '123456', ?, '01', ?, ?, 2, 1, 0, ?)");
    // Two origins of 05A differ in the semester alone and must stay two rows: 20 and 8 pupils,
    // together the 28 of the class.
    t.survey(origin, {school, QStringLiteral("05A"), QStringLiteral("G"), QVariant(), 20, 1});
    t.survey(origin, {school, QStringLiteral("05A"), QStringLiteral("G"), QStringLiteral("E1"), 8, 1});
    t.survey(origin, {school, QStringLiteral("05B01"), QStringLiteral("GE"), QVariant(), 14, 2});
    t.survey(origin, {school, QStringLiteral("1012"), QStringLiteral("GY"), QVariant(), 20, 3});
    t.survey(QStringLiteral("INSERT INTO Satz83 (zSNR, K83KLAKX, K83NAT, K83AL, K83ALW, K83Satz81ID) VALUES (?, '05B01', 'TR', 1, 1, 2)"),
             {school});
    // The numbers are entered as a school would type them and are not sums over the classes: K84SW
    // is 28, while the three classes have 5 each, 15 in all. A writer or reader that recalculated
    // them would change the snapshot.
    t.survey(QStringLiteral("INSERT INTO Satz84 (zSNR, K84S, K84SW, K84AL, K84ALW, K84BEH, K84BEHW, K84GEMU, K84GEMUW, "
                            "K84X99, K84X99W, K84X105, K84X107W, K84X110, K84DIV, K84OAGR) "
                            "VALUES (?, 62, 28, 4, 1, 2, 0, 3, 1, 3, 1, 12, 4, 2, 1, 0)"),
             {school});
    t.survey(QStringLiteral("INSERT INTO Satz87 (zSNR, K87KLAKX, K87OF, K87BS, K87Satz81ID) VALUES (?, '1012', 'O', 6, 3)"), {school});
    const QStringList before81 = snapshot(QStringLiteral("Satz81"), k81RoundTrip, QStringLiteral("K81SatzID"));
    // The origins have no number yet when this is taken, so they are sorted by class and semester.
    // A Null semester before and a blank one after both sort ahead of E1, which keeps the order
    // the same in both snapshots.
    const QStringList before82 = snapshot(QStringLiteral("Satz82"), k82RoundTrip, QStringLiteral("K82KLAKX, K82GSEM"));
    const QStringList before83 = snapshot(QStringLiteral("Satz83"), k83RoundTrip, QStringLiteral("K83KLAKX"));
    const QStringList before84 = snapshot(QStringLiteral("Satz84"), k84Added, QStringLiteral("zSNR"));
    const QStringList before87 = snapshot(QStringLiteral("Satz87"), k87RoundTrip, QStringLiteral("K87KLAKX"));

    readBack(written({"81", "82", "83", "84", "87"}));
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
    EXPECT_EQ(snapshot(QStringLiteral("Satz81"), k81RoundTrip, QStringLiteral("K81SatzID")), before81);
    EXPECT_EQ(snapshot(QStringLiteral("Satz82"), k82RoundTrip, QStringLiteral("K82KLAKX, K82GSEM")), before82);
    EXPECT_EQ(snapshot(QStringLiteral("Satz83"), k83RoundTrip, QStringLiteral("K83KLAKX")), before83);
    EXPECT_EQ(snapshot(QStringLiteral("Satz84"), k84Added, QStringLiteral("zSNR")), before84);
    EXPECT_EQ(snapshot(QStringLiteral("Satz87"), k87RoundTrip, QStringLiteral("K87KLAKX")), before87);
    EXPECT_EQ(unlinked(QStringLiteral("Satz82"), QStringLiteral("K82")), 0);
    EXPECT_EQ(unlinked(QStringLiteral("Satz83"), QStringLiteral("K83")), 0);
    EXPECT_EQ(unlinked(QStringLiteral("Satz87"), QStringLiteral("K87")), 0);
    // The origin rows are numbered by the sequence.
    EXPECT_EQ(rows(QStringLiteral("Satz82"), {QStringLiteral("K82SATZID")}, QStringLiteral("K82SATZID")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
}

TEST_F(ClassRoundTripTest, VocationalCollegeClassesAndDurationsComeBack)
{
    asVocationalCollege();
    const QString school = QStringLiteral("100005");
    const QString cls = QStringLiteral(
        "INSERT INTO Satz81 (K81SatzID, zSNR, K81KLAK, K81TK, K81XYKL, K81SGL, K81KART, K81JGT, K81OF, K81RPG, K81LEHK, "
        "K81S, K81SW, K81AL, K81ALW, K81ADKZ, K81SORT) VALUES (?, ?, ?, ?, ?, ?, '01', '11', 'V', '1', 'AB', ?, 3, 1, 0, 'A', ?)");
    t.survey(cls, {1, school, QStringLiteral("0101"), QStringLiteral("A"), QStringLiteral("FOS11"), QStringLiteral("A01"), 22, 1});
    t.survey(cls, {2, school, QStringLiteral("0102"), QStringLiteral("B"), QStringLiteral("HBFS"), QStringLiteral("A04"), 18, 2});
    const QString origin = QStringLiteral(
        "INSERT INTO Satz82 (zSNR, K82KLAKX, K82TK, K82XYKL, K82SNR, K82SF, K82KART, K82S, K82SW, K82AL, K82ALW, "
        "K86OHNE, K866M, K8612M, K8618M, K82Satz81ID) VALUES (?, ?, ?, ?, '123456', ?, '02', ?, 1, 0, 0, ?, 1, 2, 0, ?)");
    // The origins of 0101A have 12 and 10 pupils, together the class's 22. None uses the form A06,
    // whose durations the reader of record 86 sets to 0 and which could not come back unchanged.
    t.survey(origin, {school, QStringLiteral("0101A"), QStringLiteral("A"), QStringLiteral("FOS11"), QStringLiteral("B07"), 12, 5, 1});
    t.survey(origin, {school, QStringLiteral("0101A"), QStringLiteral("A"), QStringLiteral("FOS11"), QStringLiteral("C01"), 10, 3, 1});
    t.survey(origin, {school, QStringLiteral("0102B"), QStringLiteral("B"), QStringLiteral("HBFS"), QStringLiteral("D02"), 18, 7, 2});
    t.survey(QStringLiteral("INSERT INTO Satz85 (zSNR, K85KLAKX, K85TK, K85XYKL, K85BET, K85TR, K85Satz81ID) VALUES "
                            "(?, '0101A', 'A', 'FOS11', 3, 1, 1)"),
             {school});
    t.survey(QStringLiteral("INSERT INTO Satz87 (zSNR, K87KLAKX, K87OF, K87BS, K87Satz81ID) VALUES (?, '0102B', 'G', 2, 2)"), {school});
    const QStringList durations{QStringLiteral("K82KLAKX"), QStringLiteral("K82SF"),  QStringLiteral("K82XYKL"),
                                QStringLiteral("K86OHNE"),  QStringLiteral("K866M"), QStringLiteral("K8612M"),
                                QStringLiteral("K8618M")};
    const QStringList training{QStringLiteral("K85KLAKX"), QStringLiteral("K85TK"), QStringLiteral("K85XYKL"),
                               QStringLiteral("K85BET"), QStringLiteral("K85TR")};
    const QStringList before81 = snapshot(QStringLiteral("Satz81"), k81RoundTrip, QStringLiteral("K81SatzID"));
    // The duration columns are compared with the origin counts in one snapshot, because records 82
    // and 86 fill the same rows. K82KLAKX and K82SF occur in both lists and simply appear twice in
    // the text.
    const QStringList before82 = snapshot(QStringLiteral("Satz82"), k82RoundTrip + durations, QStringLiteral("K82KLAKX, K82SF"));
    const QStringList before85 = snapshot(QStringLiteral("Satz85"), training, QStringLiteral("K85KLAKX"));
    const QStringList before87 = snapshot(QStringLiteral("Satz87"), k87RoundTrip, QStringLiteral("K87KLAKX"));

    // Neither record 82 nor 86 is compared for its short name as a field of the line; K82XYKL is
    // expected back because the readers take it from the class found.
    readBack(written({"81", "82", "85", "86", "87"}));
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
    EXPECT_EQ(snapshot(QStringLiteral("Satz81"), k81RoundTrip, QStringLiteral("K81SatzID")), before81);
    EXPECT_EQ(snapshot(QStringLiteral("Satz82"), k82RoundTrip + durations, QStringLiteral("K82KLAKX, K82SF")), before82);
    EXPECT_EQ(snapshot(QStringLiteral("Satz85"), training, QStringLiteral("K85KLAKX")), before85);
    EXPECT_EQ(snapshot(QStringLiteral("Satz87"), k87RoundTrip, QStringLiteral("K87KLAKX")), before87);
    EXPECT_EQ(unlinked(QStringLiteral("Satz82"), QStringLiteral("K82")), 0);
    EXPECT_EQ(unlinked(QStringLiteral("Satz85"), QStringLiteral("K85")), 0);
    EXPECT_EQ(unlinked(QStringLiteral("Satz87"), QStringLiteral("K87")), 0);
}

TEST_F(ClassRoundTripTest, HospitalSchoolOriginsComeBackWithoutOriginSchool)
{
    asHospitalSchool();
    const QString school = QStringLiteral("100004");
    t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81KLAK, K81SGL, K81S, K81SORT) VALUES (1, ?, '07B', '621', 4, 1)"),
             {school});
    const QString origin = QStringLiteral("INSERT INTO Satz82 (zSNR, K82KLAKX, K82SNR, K82SF, K82KART, K82S, K82Satz81ID) "
                                          "VALUES (?, '07B', ?, ?, '01', ?, 1)");
    // The two origins differ in the origin school alone. Once that is dropped, both have the same
    // class, form and kind, and merging would leave one row with 3 + 1 = 4 pupils.
    t.survey(origin, {school, QStringLiteral("123456"), QStringLiteral("S"), 3});
    t.survey(origin, {school, QStringLiteral("654321"), QStringLiteral("S"), 1});
    readBack(written({"81", "82"}));
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
    // The file carries no origin school; both rows come back apart.
    EXPECT_EQ(rows(QStringLiteral("Satz82"), {QStringLiteral("K82KLAKX"), QStringLiteral("K82SNR"), QStringLiteral("K82SF"),
                                              QStringLiteral("K82S")},
                   QStringLiteral("K82S")),
              (QStringList{QStringLiteral("07B|Null|S|1"), QStringLiteral("07B|Null|S|3")}));
    EXPECT_EQ(unlinked(QStringLiteral("Satz82"), QStringLiteral("K82")), 0);
}

// Mutated class lines in both modes and every version: no crash, no
// half-stored line, the other school untouched, the database sound.
TEST_F(ClassRoundTripTest, MutatedClassLinesNeverHarmTheDatabase)
{
    asVocationalCollege();
    const QString school = QStringLiteral("100005");
    t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81KLAK, K81TK, K81XYKL, K81SGL, K81S, K81SORT) "
                            "VALUES (1, ?, '0101', 'A', 'FOS11', 'A01', 20, 1)"),
             {school});
    t.survey(QStringLiteral("INSERT INTO Satz82 (zSNR, K82KLAKX, K82TK, K82SNR, K82SF, K82KART, K82S, K86OHNE, K82Satz81ID) "
                            "VALUES (?, '0101A', 'A', '123456', 'B07', '02', 4, 1, 1)"),
             {school});
    t.survey(QStringLiteral("INSERT INTO Satz84 (zSNR, K84X99) VALUES (?, 1)"), {school});
    t.survey(QStringLiteral("INSERT INTO Satz85 (zSNR, K85KLAKX, K85BET, K85Satz81ID) VALUES (?, '0101A', 1, 1)"), {school});
    t.survey(QStringLiteral("INSERT INTO Satz87 (zSNR, K87KLAKX, K87OF, K87BS, K87Satz81ID) VALUES (?, '0101A', 'G', 1, 1)"), {school});
    QStringList base = written({"81", "82", "84", "85", "86", "87"});
    // Drops the header and keeps the record lines. The version is passed separately, so lines in
    // the current layout are also cut with the narrower class fields of older versions.
    base.removeFirst();
    // A line of 150 characters brings the sports counts into play, so the path that replaces the
    // Satz99 row is covered too.
    base.append(Totals(school, 150, 0));
    // Six record types with at least one line each plus the added totals line make 7. Fewer would
    // mean that a writer produced nothing and its reader would go untested.
    ASSERT_GE(base.size(), 7);
    readMutatedLines(base, {ReadSatz81, ReadSatz82, ReadSatz83, ReadSatz84, ReadSatz85, ReadSatz86, ReadSatz87},
                     {QStringLiteral("V730"), QStringLiteral("V720"), QStringLiteral("V660"), QStringLiteral("V640"),
                      QStringLiteral("V620"), QString()},
                     {QStringLiteral("Satz81"), QStringLiteral("Satz82"), QStringLiteral("Satz84"), QStringLiteral("Satz85"),
                      QStringLiteral("Satz87"), QStringLiteral("Satz99")},
                     QStringLiteral("100003"), 85, 60);
}

}  // namespace

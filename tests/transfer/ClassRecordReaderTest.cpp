/*
 * Checks how record lines of type 81 and 83 become rows of the tables Satz81 and Satz83. Lines are
 * cut by column, and the cut depends on the file version in values and on the kind of school, so
 * both are set before a reader runs. read() packs lines into a ReaderCall for ReadSatz81, and
 * classes() turns the stored rows back into text; the tests of type 83 build their call themselves
 * and query Satz83. Rows that a line should merge into or link to are stored first.
 * DetailClassKeyOf is tested on its own, without the fixture.
 */
#include "ReaderTestSupport.h"

#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "surveys/kld/ClassGridValidation.h"
#include "transfer/reader/ClassRecordReader.h"
#include "transfer/reader/RecordFileText.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace transfer::reader;
using testing_support::ReaderTest;
using testing_support::RecordLine;
using testing_support::Fields;

using namespace Qt::StringLiterals;

namespace {

// GoogleTest makes a new object of this fixture for each TEST_F, so values and rejected do not
// carry over from one test to the next. Cases looped inside one test do share the object, which is
// why those loops clear Satz81 themselves.
class ClassReaderTest : public ReaderTest {
public:
    // The base class is built first, so t can already be used here.
    ClassReaderTest() { t.survey(QStringLiteral("DELETE FROM Satz81")); }

    // The version selects the column layout and must be in values before the call; an empty one
    // stands for a file without a header. The record text is a local that lives until the reader
    // returns. With deleteFirst the school's stored classes go first, so counts start from the
    // lines alone instead of being added to older ones.
    void read(const QString& version, const QStringList& lines, bool deleteFirst = false)
    {
        values.FileVersionCode = version;
        const RecordFileText text(lines);
        ReaderCall call{t.app, text, values};
        ReadSatz81(call, deleteFirst);
    }

    // The school's classes as "column=value" texts of the columns asked for,
    // in id order.
    QStringList classes(const QString& school, const QStringList& columns)
    {
        QStringList rows;
        auto rs = t.app.db.SurveyDb->openRecordset(QStringLiteral("SELECT * FROM Satz81 WHERE zSNR = ? ORDER BY K81SatzID"),
                                                   {school});
        EXPECT_TRUE(rs.ok());
        // A step that fails ends the loop like the end of the rows does, so it shows up as a list
        // shorter than expected.
        for (auto s = rs.value()->moveFirst(); s.ok() && !rs.value()->eof(); s = rs.value()->moveNext()) {
            QStringList parts;
            for (const QString& c : columns) {
                const QVariant v = rs.value()->value(c);
                // Null is written as a word so that it differs from empty text: "K81TK=" means a
                // stored empty string, "K81P=Null" a column without a value.
                parts.append(c + u'=' + (platform::db::isNull(v) ? QStringLiteral("Null") : platform::db::toText(v)));
            }
            rows.append(parts.join(u' '));
        }
        return rows;
    }
};

// The order here is the order of the "column=value" parts in the expected texts of the layout
// test, so a change here means rewriting those. K81SW and K81ALW are not among them; the merge
// test checks these two.
const QStringList kKeyColumns{QStringLiteral("K81KLAK"), QStringLiteral("K81TK"), QStringLiteral("K81XYKL"),
                              QStringLiteral("K81JGT"), QStringLiteral("K81JG"), QStringLiteral("K81P"),
                              QStringLiteral("K81S"), QStringLiteral("K81AL"), QStringLiteral("K81AS"),
                              QStringLiteral("K81VERHJ")};

TEST_F(ClassReaderTest, LayoutsOfEachVersionAndSchoolKind)
{
    struct Case {
        const char* name;
        // The base class's set-up method is held as a member pointer so that a table row can
        // choose the kind of school. Default arguments do not reach through such a pointer, so the
        // case has to name its school.
        void (ClassReaderTest::*as)(const QString&);
        QString school;
        QString version;
        QString line;
        QString expected;
    };
    // Positions count from 1: type and school number fill 1 to 8, so the class starts at 9. In the
    // first case "05A " gives the key 05A, split into 05 and A, " 7" is padded to 07, and the mark
    // "1" is stored as -1. The college's "123" becomes 0123 and, as the line has no designation,
    // fills K81XYKL too. K81AL comes from position 54 in V730 and V660, from 62 in V640, where the
    // 99 at 54 must not show up in it, and from 59 without a header.
    const Case cases[] = {
        {"current file, general school", &ClassReaderTest::asGymnasium, QStringLiteral("100002"), QStringLiteral("V730"),
         RecordLine(QStringLiteral("81"), QStringLiteral("100002"), 63,
                    {{9, QStringLiteral("05A ")}, {21, QStringLiteral("GY9")}, {31, QStringLiteral(" 7")},
                     {42, QStringLiteral("abcd")}, {46, QStringLiteral("  25")}, {50, QStringLiteral("  12")},
                     {54, QStringLiteral("   3")}, {58, QStringLiteral("   1")}, {63, QStringLiteral("1")}}),
         QStringLiteral("K81KLAK=05A K81TK= K81XYKL= K81JGT=07 K81JG=05 K81P=A K81S=25 K81AL=3 K81AS=Null K81VERHJ=-1")},
        {"V660 file at a vocational college", &ClassReaderTest::asVocationalCollege, QStringLiteral("100005"), QStringLiteral("V660"),
         RecordLine(QStringLiteral("81"), QStringLiteral("100005"), 64,
                    {{9, QStringLiteral("123")}, {12, QStringLiteral("A ")}, {31, QStringLiteral("ef")},
                     {46, QStringLiteral("   4")}, {54, QStringLiteral("   2")}, {64, QStringLiteral("0")}}),
         QStringLiteral("K81KLAK=0123 K81TK=A K81XYKL=0123 K81JGT=EF K81JG=01 K81P=23 K81S=4 K81AL=2 K81AS=Null K81VERHJ=0")},
        {"V640 file: old counts and no half-year mark", &ClassReaderTest::asGymnasium, QStringLiteral("100002"), QStringLiteral("V640"),
         RecordLine(QStringLiteral("81"), QStringLiteral("100002"), 71,
                    {{9, QStringLiteral("10B")}, {12, QStringLiteral("01")}, {31, QStringLiteral("10")},
                     {46, QStringLiteral("  20")}, {54, QStringLiteral("  99")}, {62, QStringLiteral("   6")}}),
         QStringLiteral("K81KLAK=10B K81TK=01 K81XYKL= K81JGT=10 K81JG=10 K81P=B K81S=20 K81AL=6 K81AS=0 K81VERHJ=0")},
        {"no header: the oldest layout, a one-character part class", &ClassReaderTest::asGymnasium, QStringLiteral("100002"), QString(),
         RecordLine(QStringLiteral("81"), QStringLiteral("100002"), 68,
                    {{9, QStringLiteral("07C")}, {12, QStringLiteral("2")}, {30, QStringLiteral("Q1")},
                     {43, QStringLiteral("  17")}, {59, QStringLiteral("   5")}}),
         QStringLiteral("K81KLAK=07C K81TK=02 K81XYKL= K81JGT=Q1 K81JG=07 K81P=C K81S=17 K81AL=5 K81AS=0 K81VERHJ=0")},
        {"adult-education college", &ClassReaderTest::asAdultEducationCollege, QStringLiteral("100006"), QStringLiteral("V730"),
         RecordLine(QStringLiteral("81"), QStringLiteral("100006"), 63,
                    {{9, QStringLiteral("05AB")}, {31, QStringLiteral("Q1")}, {46, QStringLiteral("   9")}}),
         QStringLiteral("K81KLAK=05A K81TK= K81XYKL= K81JGT=Null K81JG=05 K81P=A K81S=9 K81AL=0 K81AS=Null K81VERHJ=0")},
        {"a class of two characters and a blank grade", &ClassReaderTest::asGymnasium, QStringLiteral("100002"), QStringLiteral("V730"),
         RecordLine(QStringLiteral("81"), QStringLiteral("100002"), 63, {{9, QStringLiteral("5A  ")}, {46, QStringLiteral("   1")}}),
         QStringLiteral("K81KLAK=5A K81TK= K81XYKL= K81JGT=Null K81JG=5A K81P=Null K81S=1 K81AL=0 K81AS=Null K81VERHJ=0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (this->*c.as)(c.school);
        // Several cases use the same school, so a row left from the case before would appear in
        // the comparison, and the date query below, which names no school, relies on a single row.
        t.survey(QStringLiteral("DELETE FROM Satz81"));
        read(c.version, {c.line});
        // Comparing whole lists also proves that the line made exactly one row.
        EXPECT_EQ(classes(c.school, kKeyColumns), QStringList{c.expected});
        EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
        EXPECT_EQ(platform::db::toText(t.surveyValue(QStringLiteral("SELECT Format(geprüft, 'dd.mm.yyyy') FROM Satz81"))),
                  QStringLiteral("31.03.1953"));
    }
}

// A line whose class is already stored adds its counts to that row and leaves the row's other
// texts alone; a line without such a class makes a row that later lines of the same file then
// find.
TEST_F(ClassReaderTest, MergedLinesAddTheirCountsAndAddNoRow)
{
    asGymnasium();
    // The Null in K81AL has to count as zero when the line's 3 is added. The track GY9 is blank in
    // the line, and the row is still found: at this kind of school the track is no part of the
    // lookup.
    t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81KLAK, K81TK, K81S, K81SW, K81AL, K81ALW, K81SGL, K81LEHK) VALUES (500, '100002', '05A', NULL, 20, 10, NULL, 1, 'GY9', 'ALT')"));
    // The same class key at another school, there to show that neither merging nor replacing
    // reaches beyond the school being read.
    t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81KLAK, K81TK, K81S, K81SW, K81AL, K81ALW, K81SGL, K81LEHK) VALUES (501, '100003', '05A', NULL, 7, 7, 7, 7, 'GY9', 'AND')"));
    // The key is in lower case but must find the stored 05A. The text NEU at position 42 must not
    // replace the stored ALT.
    const QString stored = RecordLine(QStringLiteral("81"), QStringLiteral("100002"), 63,
                                      {{9, QStringLiteral("05a ")}, {42, QStringLiteral("NEU ")}, {46, QStringLiteral("   2")},
                                       {50, QStringLiteral("   1")}, {54, QStringLiteral("   3")}, {58, QStringLiteral("   1")}});
    const QString fresh = RecordLine(QStringLiteral("81"), QStringLiteral("100002"), 63,
                                     {{9, QStringLiteral("5'A ")}, {46, QStringLiteral("   4")}});
    const QStringList columns{QStringLiteral("K81SatzID"), QStringLiteral("K81KLAK"), QStringLiteral("K81S"),
                              QStringLiteral("K81SW"), QStringLiteral("K81AL"), QStringLiteral("K81ALW"), QStringLiteral("K81LEHK")};
    // Two lines of one class in one file give one row; a key with an apostrophe is a plain character.
    read(QStringLiteral("V730"), {stored, fresh, fresh});
    // For the stored class 20 + 2 = 22, 10 + 1 = 11, Null + 3 = 3 and 1 + 1 = 2. The other class
    // is made by its first line and raised by the second, 4 + 4 = 8, and its blank counts are
    // stored as 0, not Null.
    EXPECT_EQ(classes(QStringLiteral("100002"), columns),
              (QStringList{QStringLiteral("K81SatzID=500 K81KLAK=05A K81S=22 K81SW=11 K81AL=3 K81ALW=2 K81LEHK=ALT"),
                           QStringLiteral("K81SatzID=502 K81KLAK=5'A K81S=8 K81SW=0 K81AL=0 K81ALW=0 K81LEHK=")}));
    // The same file again doubles the counts.
    read(QStringLiteral("V730"), {stored, fresh, fresh});
    // The reader does not notice that it has seen the file before: 22 + 2 = 24 for the old class,
    // 8 + 8 = 16 for the new one. The unchanged ids show that both rows were updated in place.
    EXPECT_EQ(classes(QStringLiteral("100002"), columns),
              (QStringList{QStringLiteral("K81SatzID=500 K81KLAK=05A K81S=24 K81SW=12 K81AL=6 K81ALW=3 K81LEHK=ALT"),
                           QStringLiteral("K81SatzID=502 K81KLAK=5'A K81S=16 K81SW=0 K81AL=0 K81ALW=0 K81LEHK=")}));
    EXPECT_EQ(classes(QStringLiteral("100003"), columns),
              QStringList{QStringLiteral("K81SatzID=501 K81KLAK=05A K81S=7 K81SW=7 K81AL=7 K81ALW=7 K81LEHK=AND")});
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();

    // Replace mode: the school's classes go, the other school's stay.
    read(QStringLiteral("V730"), {fresh}, true);
    // The 4 proves that the old row was deleted before the line was read; merging into it would
    // have given 16 + 4 = 20.
    EXPECT_EQ(classes(QStringLiteral("100002"), {QStringLiteral("K81KLAK"), QStringLiteral("K81S")}),
              QStringList{QStringLiteral("K81KLAK=5'A K81S=4")});
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz81"), QStringLiteral("100003")), 1);
    // Replace mode without lines still empties the school's classes.
    read(QStringLiteral("V730"), {}, true);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz81"), QStringLiteral("100002")), 0);
}

// A class new to the school takes its place in the lists by its grade, as
// the class window gives it: the entry classes of a primary school before
// its first grade. A class the line merges into keeps its place.
TEST_F(ClassReaderTest, NewClassesSortByTheirGradeAndMergedOnesKeepTheirPlace)
{
    asPrimarySchoolOfCompound();
    const QString school = QStringLiteral("100001");
    t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81KLAK, K81S, K81SORT) VALUES (700, ?, '04A', 20, 7)"),
             {school});
    const auto line = [&](const char* klak) {
        return RecordLine(QStringLiteral("81"), school, 63,
                          {{9, QString::fromLatin1(klak)}, {46, QStringLiteral("   3")}});
    };
    // The lines are deliberately not in grade order. New rows get their ids in line order, so 03A
    // comes before 1EA in the list below although its sort number is higher.
    read(QStringLiteral("V730"), {line("03A "), line("1EA "), line("04A ")});
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
    // The expected numbers come from the same function the class window's rules use, so the test
    // fixes their relation, not their values. The comparison of the two keeps it from passing if
    // both grades had one number.
    const int entry = surveys::kld::GradeSortNumber(t.app, QStringLiteral("1E"));
    const int third = surveys::kld::GradeSortNumber(t.app, QStringLiteral("03"));
    EXPECT_LT(entry, third);
    EXPECT_EQ(classes(school, {QStringLiteral("K81KLAK"), QStringLiteral("K81SORT")}),
              (QStringList{u"K81KLAK=04A K81SORT=7"_s, u"K81KLAK=03A K81SORT="_s + QString::number(third),
                           u"K81KLAK=1EA K81SORT="_s + QString::number(entry)}));
}

// Which columns decide that a line belongs to a stored class depends on the school. Each case
// stores one class and reads one line: one row afterwards means that the line merged, two that it
// was taken for a new class.
TEST_F(ClassReaderTest, LookupFormsOfTheSchoolKinds)
{
    struct Case {
        const char* name;
        void (ClassReaderTest::*as)(const QString&);
        QString school;
        bool diagnostic;
        QStringList stored;  // INSERT values after zSNR: K81KLAK, K81TK, K81XYKL, K81SGL
        QString line;
        int rowsAfter;
    };
    const QString bk = QStringLiteral("100005");
    // With designation FOS11 and part class A alike, the college's line merges although its number
    // 0999 is not the stored 0101; part class B makes a second row. With the diagnostic switch on,
    // 0101 and A are enough and the differing designation ANDERS is passed over. At school 164264
    // track R beside GY9 gives two rows, GY9 beside GY9 one. At the general school part class 02
    // does not match 01.
    const Case cases[] = {
        {"vocational college by its own designation", &ClassReaderTest::asVocationalCollege, bk, false,
         {QStringLiteral("'0101', 'A', 'FOS11', 'A01'")},
         RecordLine(QStringLiteral("81"), bk, 63, {{9, QStringLiteral("0999")}, {13, QStringLiteral("A")}, {15, QStringLiteral("FOS11")}}), 1},
        {"vocational college, another part class", &ClassReaderTest::asVocationalCollege, bk, false,
         {QStringLiteral("'0101', 'A', 'FOS11', 'A01'")},
         RecordLine(QStringLiteral("81"), bk, 63, {{9, QStringLiteral("0101")}, {13, QStringLiteral("B")}, {15, QStringLiteral("FOS11")}}), 2},
        {"vocational college in the department: by class number", &ClassReaderTest::asVocationalCollege, bk, true,
         {QStringLiteral("'0101', 'A', 'FOS11', 'A01'")},
         RecordLine(QStringLiteral("81"), bk, 63, {{9, QStringLiteral("0101")}, {13, QStringLiteral("A")}, {15, QStringLiteral("ANDERS")}}), 1},
        {"the Waldorf school with its own rules: the track counts", &ClassReaderTest::asWaldorfSchool,
         QStringLiteral("164264"), false, {QStringLiteral("'05A', NULL, '', 'GY9'")},
         RecordLine(QStringLiteral("81"), QStringLiteral("164264"), 63, {{9, QStringLiteral("05A")}, {21, QStringLiteral("R  ")}}), 2},
        {"the Waldorf school with its own rules: same track", &ClassReaderTest::asWaldorfSchool,
         QStringLiteral("164264"), false, {QStringLiteral("'05A', '', '', 'GY9'")},
         RecordLine(QStringLiteral("81"), QStringLiteral("164264"), 63, {{9, QStringLiteral("05A")}, {21, QStringLiteral("GY9")}}), 1},
        {"a general school: the part class counts", &ClassReaderTest::asGymnasium, QStringLiteral("100002"), false,
         {QStringLiteral("'05A', '01', '', 'GY9'")},
         RecordLine(QStringLiteral("81"), QStringLiteral("100002"), 63, {{9, QStringLiteral("05A")}, {13, QStringLiteral("02")}}), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (this->*c.as)(c.school == u"164264" ? QStringLiteral("100007") : c.school);
        t.app.school.CurrentSchoolNumber = c.school;  // the Waldorf school of its own rules is no demo school
        // Set in every round, so that the one case with the switch on does not affect the cases
        // after it.
        t.app.startup.ShowDiagnosticErrors = c.diagnostic;
        t.survey(QStringLiteral("DELETE FROM Satz81"));
        // The stored text is a ready piece of an SQL value list, quotes and NULL included, so it
        // is joined into the statement and not bound as a parameter.
        for (const QString& row : c.stored)
            t.survey(u"INSERT INTO Satz81 (zSNR, K81KLAK, K81TK, K81XYKL, K81SGL, K81S) VALUES ('" + c.school + u"', " + row + u", 1)");
        read(QStringLiteral("V730"), {c.line});
        EXPECT_EQ(t.surveyCount(QStringLiteral("Satz81"), c.school), c.rowsAfter);
        EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
    }
}

// The class field of a type 83 line holds class and part class together. Its width follows the
// version: six characters in the V730 cases, five in V650, four in V620 and without a header.
TEST(DetailClassKeys, KeyRulesOfTheVersionsAndSchoolKinds)
{
    struct Case {
        const char16_t* version;
        bool vocational;
        QString field;
        QString key, partClass;
    };
    // Blanks inside the field are dropped, so "05  01" gives 0501. In V620 a one-character part
    // class is padded, "05a1" to 05a01, and a college's three-digit number gets a leading zero,
    // "123A" to 0123A. At a general school 1234 has the part class 34 while 05a has none; at a
    // college the part class is the single last letter. Upper and lower case stay as they are in
    // the line.
    const Case cases[] = {
        {u"V730", false, QStringLiteral("05a01 "), QStringLiteral("05a01"), QStringLiteral("01")},
        {u"V730", false, QStringLiteral("05  01"), QStringLiteral("0501"), QStringLiteral("01")},
        {u"V730", false, QStringLiteral("1234  "), QStringLiteral("1234"), QStringLiteral("34")},
        {u"V730", false, QStringLiteral("05a   "), QStringLiteral("05a"), QString()},
        {u"V730", true, QStringLiteral("0123A "), QStringLiteral("0123A"), QStringLiteral("A")},
        {u"V650", false, QStringLiteral("05a01"), QStringLiteral("05a01"), QStringLiteral("01")},
        {u"V620", false, QStringLiteral("05a1"), QStringLiteral("05a01"), QStringLiteral("01")},
        {u"V620", false, QStringLiteral("5a 1"), QStringLiteral("5a01"), QStringLiteral("01")},
        {u"V620", true, QStringLiteral("123A"), QStringLiteral("0123A"), QStringLiteral("A")},
        {u"", false, QStringLiteral("7b  "), QStringLiteral("7b"), QString()},
    };
    for (const Case& c : cases) {
        RecordFileValues v;
        v.FileVersionCode = QString::fromUtf16(c.version);
        SCOPED_TRACE(QString(v.FileVersionCode + u" " + c.field).toStdString());
        // The text after the field follows it directly, so a field cut too wide would pull the D
        // of "DE" into the key.
        const QString line = u"83100002" + c.field + u"DE    3   1";
        const DetailClassKey key = DetailClassKeyOf(line, v, c.vocational);
        EXPECT_EQ(key.key, c.key);
        // Qt treats a null and an empty QString as equal, so QString() in the table accepts
        // either.
        EXPECT_EQ(key.partClass, c.partClass);
    }
}

TEST_F(ClassReaderTest, NationalityRowsFindTheirClassAndAddUp)
{
    asVocationalCollege();
    t.survey(QStringLiteral("DELETE FROM Satz83"));
    t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81KLAK, K81TK, K81XYKL) VALUES (700, '100005', '0123', 'A', 'FOS11')"));
    t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81KLAK, K81TK, K81XYKL) VALUES (701, '100005', '0124', NULL, NULL)"));
    const QString school = QStringLiteral("100005");
    // The first two lines differ in the case of class and nationality but mean one row. The third
    // names a class that is not stored.
    const QStringList lines{
        RecordLine(QStringLiteral("83"), school, 25, {{9, QStringLiteral("0123A ")}, {15, QStringLiteral("TR ")}, {18, QStringLiteral("   3")}, {22, QStringLiteral("   1")}}),
        RecordLine(QStringLiteral("83"), school, 25, {{9, QStringLiteral("0123a ")}, {15, QStringLiteral("tr")}, {18, QStringLiteral("   2")}}),
        RecordLine(QStringLiteral("83"), school, 25, {{9, QStringLiteral("0999B ")}, {15, QStringLiteral("PL ")}, {18, QStringLiteral("   1")}}),
    };
    values.FileVersionCode = QStringLiteral("V730");
    const RecordFileText text(lines);
    ReaderCall call{t.app, text, values};
    // Both calls use the same text and neither deletes first, so the second has to find the rows
    // of the first.
    ReadSatz83(call, false);
    ReadSatz83(call, false);
    QStringList rows;
    auto rs = t.app.db.SurveyDb->openRecordset(QStringLiteral("SELECT * FROM Satz83 WHERE zSNR = ? ORDER BY K83NAT"), {school});
    ASSERT_TRUE(rs.ok());
    for (auto s = rs.value()->moveFirst(); s.ok() && !rs.value()->eof(); s = rs.value()->moveNext()) {
        QStringList parts;
        // K83XYKL and K83Satz81ID have no place in the line; they are taken from the class that
        // was found. A Null id becomes empty text, hence nothing after the last bar for the line
        // without a class.
        for (const char* c : {"K83KLAKX", "K83TK", "K83NAT", "K83AL", "K83ALW", "K83XYKL", "K83Satz81ID"})
            parts.append(platform::db::toText(rs.value()->value(QString::fromLatin1(c))));
        rows.append(parts.join(u'|'));
    }
    // Read twice: the counts double, no row is added; the line without its
    // class is stored without parent and logged once, when its row is made:
    // the line merged into that row the second time links nothing.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("0999B|B|PL|2|0|      |"), QStringLiteral("0123A|A|TR|10|2|FOS11|700")}));
    ASSERT_EQ(rejected.size(), 1);
    EXPECT_TRUE(rejected[0].contains(QStringLiteral("0999B")));
}

// The school's class index pairs each class's id with its own key and
// designation, whatever order the classes were stored in; of two classes of
// one key the one of the lower id is found. A designation is found by the
// class and its part class (here the key's last character).
TEST_F(ClassReaderTest, ChildLinesFindTheFirstClassOfTheirKey)
{
    asVocationalCollege();
    t.survey(QStringLiteral("DELETE FROM Satz83"));
    const QString school = QStringLiteral("100005");
    // Columns are id, class number, part class and designation. The rows are neither in id order
    // nor in key order, and 0123 A is there twice with the higher id stored first, so taking the
    // first row stored would give FIRST instead of SECOND.
    const char* const stored[][4] = {{"910", "0200", "B", "LATER"}, {"900", "0123", "A", "FIRST"}, {"800", "0123", "A", "SECOND"},
                                     {"950", "0124", nullptr, "NOPART"}, {"700", "0300", "C", "  "}};
    for (const auto& c : stored)
        t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81KLAK, K81TK, K81XYKL) VALUES (?, ?, ?, ?, ?)"),
                 {QString::fromLatin1(c[0]).toInt(), school, QString::fromLatin1(c[1]),
                  c[2] ? QVariant(QString::fromLatin1(c[2])) : QVariant(), QString::fromLatin1(c[3])});
    struct Case {
        const char* classKey;
        const char* nationality;
        const char* found;  // designation|class id
    };
    // A class without part class is found with its short name: its number's
    // last digit is no part class.
    const Case cases[] = {{"0123A ", "TR ", "SECOND|800"}, {"0200B ", "PL ", "LATER|910"}, {"0124  ", "IT ", "NOPART|950"},
                          {"0300C ", "GR ", "      |700"}, {"0400D ", "ES ", "      |"}};
    QStringList lines;
    QStringList expected;
    for (const Case& c : cases) {
        lines.append(RecordLine(QStringLiteral("83"), school, 25,
                                {{9, QString::fromLatin1(c.classKey)}, {15, QString::fromLatin1(c.nationality)},
                                 {18, QStringLiteral("   1")}}));
        expected.append(QString::fromLatin1(c.nationality).trimmed() + u'|' + QString::fromLatin1(c.found));
    }
    values.FileVersionCode = QStringLiteral("V730");
    const RecordFileText text(lines);
    ReaderCall call{t.app, text, values};
    ReadSatz83(call, true);
    QStringList rows = testing_support::RowTexts(
        *t.app.db.SurveyDb, QStringLiteral("SELECT K83NAT, K83XYKL, K83Satz81ID FROM Satz83 WHERE zSNR = ?"), {school}, 3);
    // RowTexts writes a missing id as "Null", while the expected texts leave that place empty.
    rows.replaceInStrings(QStringLiteral("|Null"), QStringLiteral("|"));
    // The query sets no order, so both lists are sorted before they are compared.
    rows.sort();
    expected.sort();
    EXPECT_EQ(rows, expected);
    // The A of TR is split off the key 0123A; IT, whose class field is a bare number, gets an
    // empty part class and not its last digit 4.
    EXPECT_EQ(testing_support::RowTexts(*t.app.db.SurveyDb,
                                        QStringLiteral("SELECT K83NAT, K83TK FROM Satz83 WHERE zSNR = ? AND K83NAT IN "
                                                       "('TR', 'IT') ORDER BY K83NAT"),
                                        {school}, 2),
              (QStringList{QStringLiteral("IT|"), QStringLiteral("TR|A")}));
    EXPECT_EQ(rejected.size(), 1);  // the line without its class
    // The class ids as the file holds them: whole numbers, as the classes'.
    sqlite3* db = nullptr;
    // A second, read-only connection looks at the file directly, because an id stored as the text
    // "700" would look the same as the number 700 in the comparisons above.
    ASSERT_EQ(sqlite3_open_v2(t.app.paths.SurveyDbPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT typeof(K83Satz81ID) FROM Satz83", -1, &st, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    QStringList classes;
    // typeof names the storage class of each value. The row without a class answers "null" and is
    // skipped. The text is copied into a QString at once, since SQLite's pointer is valid only
    // until the next step.
    while (sqlite3_step(st) == SQLITE_ROW)
        if (const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))); type != u"null")
            classes.append(type);
    // The statement has to be finalized first; sqlite3_close refuses to close a connection that
    // still has one open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    // Five lines were read and one found no class, which leaves four ids.
    EXPECT_EQ(classes, QStringList(4, QStringLiteral("integer")));
}

}  // namespace

/*
 * Checks the readers that tie record lines to the classes of a school, then sends the writers' own
 * lines back through the readers. The first group stores classes in Satz81, reads hand-made lines
 * and compares the rows, with class links, place names and older layouts. The round trips store
 * rows, write them as lines, empty the tables, read the lines and expect the same rows. The last
 * test damages lines at random and checks that another school keeps its rows. Classes have to be
 * stored before a reader runs, since class links and designations come from them.
 */
#include "ReaderTestSupport.h"

#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "plausi/SchoolFormContext.h"
#include "school/SchoolMasterData.h"
#include "support/Stress.h"
#include "transfer/RecordOrder.h"
#include "transfer/reader/DepartmentDataReading.h"
#include "transfer/reader/RecordFileText.h"
#include "transfer/reader/SchoolSheetReaders.h"
#include "transfer/reader/SheetRecordReaders.h"

#include <gtest/gtest.h>

using namespace transfer::reader;
using testing_support::ReaderTest;
using testing_support::RecordLine;
using testing_support::Reader;

namespace {

// Common ground for the reader and round-trip tests: emptied class-related tables and a small,
// known set of places. The school is not chosen here; a test has to do that before it calls rows()
// or addClass(), as both use the current school number.
class SheetReaderTest : public ReaderTest {
public:
    SheetReaderTest()
    {
        for (const char* table : {"Satz81", "Satz72", "Satz94", "Satz95", "Satz96", "Satz97", "Satz98"})
            t.survey(u"DELETE FROM " + QLatin1String(table));
        // The three region keys are removed from both place tables first, so that each has a known
        // state: 05111000 stands in zlt_plz_ort, 09162000 in Bundesländer and 07777777 in neither.
        // The place name in a result then tells which table it was taken from.
        t.keyTables(QStringLiteral("DELETE FROM zlt_plz_ort WHERE REGSCHL IN ('05111000', '09162000', '07777777')"));
        t.keyTables(QStringLiteral("DELETE FROM Bundesländer WHERE REGSCHL IN ('05111000', '09162000', '07777777')"));
        t.keyTables(QStringLiteral("INSERT INTO zlt_plz_ort (REGSCHL, Ort, PLZ) VALUES ('05111000', 'Düsseldorf', '40212')"));
        t.keyTables(QStringLiteral("INSERT INTO Bundesländer (REGSCHL, Ort, PLZ) VALUES ('09162000', 'München', '80331')"));
    }

    QStringList rows(const QString& table, const QStringList& columns, const QString& order)
    {
        return testing_support::RowTexts(*t.app.db.SurveyDb, u"SELECT * FROM " + table + u" WHERE zSNR = ? ORDER BY " + order,
                                         {t.app.school.CurrentSchoolNumber}, columns);
    }

    // Stores the id as K81SatzID and also as K81SORT. The id therefore reappears in link columns
    // such as X94Satz81ID and, for new migration rows, in X98SORT. If no xykl is given, the class
    // has Null as its designation.
    void addClass(int id, const QString& klak, const QVariant& tk, const QVariant& xykl = QVariant())
    {
        t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81KLAK, K81TK, K81XYKL, K81SORT) VALUES (?, ?, ?, ?, ?, ?)"),
                 {id, t.app.school.CurrentSchoolNumber, klak, tk, xykl, id});
    }
};

const QString kGy = QStringLiteral("100002");
const QString kBk = QStringLiteral("100005");

// A current record 90 line of the school 100002.
QString SupportLine()
{
    QString line = QStringLiteral("90100002");
    for (int i = 1; i <= 30; ++i)
        line += QString::number(i).rightJustified(4, u'0');
    return line + u'1';
}

// Lays out a current residence line: class at 9-14, postcode at 15-19, region key at 20-27 and
// count at 28-31. The parameters are texts, so a test can also pass blanks, a short key or a count
// such as "  x ".
QString Residence(const QString& school, const QString& klak, const QString& plz, const QString& key, const QString& pupils)
{
    return RecordLine(QStringLiteral("94"), school, 31, {{9, klak}, {15, plz}, {20, key}, {28, pupils}});
}

TEST_F(SheetReaderTest, ResidencesTakeTheLastCompleteKeyAndTheirPlaceNames)
{
    asGymnasium();
    addClass(1, QStringLiteral("05A"), QStringLiteral("01"));
    // Six lines become five rows, because the second and third share class, postcode and region
    // key and add up, 2 + 3 = 5. The fourth has the short key 05111 and takes over 05111000 from
    // the line before it. The first has no earlier key to fall back on and gets 00000000. The last
    // has a complete key that neither place table knows, so it keeps the key and lacks the name.
    const QStringList file{
        Residence(kGy, QStringLiteral("      "), QStringLiteral("40212"), QStringLiteral("        "), QStringLiteral("0001")),
        Residence(kGy, QStringLiteral("05A 01"), QStringLiteral("40212"), QStringLiteral("05111000"), QStringLiteral("0002")),
        Residence(kGy, QStringLiteral("05A 01"), QStringLiteral("40212"), QStringLiteral("05111000"), QStringLiteral("0003")),
        Residence(kGy, QStringLiteral("05A 01"), QStringLiteral("40213"), QStringLiteral("05111"), QStringLiteral("0004")),
        Residence(kGy, QStringLiteral("05A 01"), QStringLiteral("80331"), QStringLiteral("09162000"), QStringLiteral("0005")),
        Residence(kGy, QStringLiteral("05A 01"), QStringLiteral("99999"), QStringLiteral("07777777"), QStringLiteral("0006")),
    };
    read(ReadSatz94, QStringLiteral("V730"), file);
    const QStringList columns{QStringLiteral("X94KLAKX"), QStringLiteral("X94TK"), QStringLiteral("X94PLZ"),
                              QStringLiteral("X94GMKZ"), QStringLiteral("X94WO"), QStringLiteral("X94S"),
                              QStringLiteral("X94XYKL"), QStringLiteral("X94Satz81ID")};
    // The class text "05A 01" is stored without its inner blank as 05A01, with 01 as the part
    // class and 1 as the link to the class added above.
    const QStringList expected{
        QStringLiteral("||40212|00000000|Ort nicht bekannt|1||Null"),
        QStringLiteral("05A01|01|40212|05111000|Düsseldorf|5||1"),
        QStringLiteral("05A01|01|40213|05111000|Düsseldorf|4||1"),
        QStringLiteral("05A01|01|80331|09162000|München|5||1"),
        QStringLiteral("05A01|01|99999|07777777|Ort nicht bekannt|6||1"),
    };
    EXPECT_EQ(rows(QStringLiteral("Satz94"), columns, QStringLiteral("X94PLZ, X94KLAKX")), expected);
    // The line without a class key finds no class.
    ASSERT_EQ(rejected.size(), 1);

    // Read again, lines of stored keys add their counts.
    rejected.clear();
    read(ReadSatz94, QStringLiteral("V730"), {file[1], file[4]});
    EXPECT_EQ(rows(QStringLiteral("Satz94"), {QStringLiteral("X94PLZ"), QStringLiteral("X94S")}, QStringLiteral("X94PLZ, X94KLAKX")),
              (QStringList{QStringLiteral("40212|1"), QStringLiteral("40212|7"), QStringLiteral("40213|4"),
                           QStringLiteral("80331|10"), QStringLiteral("99999|6")}));

    // A count that is no whole number leaves the stored count and is logged.
    read(ReadSatz94, QStringLiteral("V730"),
         {Residence(kGy, QStringLiteral("05A 01"), QStringLiteral("80331"), QStringLiteral("09162000"), QStringLiteral("  x "))});
    EXPECT_EQ(rows(QStringLiteral("Satz94"), {QStringLiteral("X94S")}, QStringLiteral("X94PLZ, X94KLAKX")).value(3), QStringLiteral("10"));
    EXPECT_EQ(rejected.size(), 1);

    // An old file: four-character class field, no postcode.
    t.survey(QStringLiteral("DELETE FROM Satz94"));
    // Here the class takes 9-12, the region key 13-20 and the count 21-24. The single digit of
    // "05A1" is widened to 01, so the line finds the same class as "05A 01" in a current file.
    read(ReadSatz94, QStringLiteral("V551"), {RecordLine(QStringLiteral("94"), kGy, 24, {{9, QStringLiteral("05A1")}, {13, QStringLiteral("05111000")}, {21, QStringLiteral("0007")}})});
    EXPECT_EQ(rows(QStringLiteral("Satz94"), columns, QStringLiteral("X94KLAKX")),
              QStringList{QStringLiteral("05A01|01|Null|05111000|Düsseldorf|7||1")});
}

TEST_F(SheetReaderTest, AgeRowsByNationalityAndTheOldFlag)
{
    asVocationalCollege();
    addClass(1, QStringLiteral("0101"), QStringLiteral("A"), QStringLiteral("FOS11"));
    // Neither this row nor the next has a part class or a class link. They show below that a line
    // merging into a row changes its counts and leaves such columns and the flag as they were.
    t.survey(QStringLiteral("INSERT INTO Satz95 (zSNR, X95KLAKX, X95JAHR, X95NAT, X95S, X95SW, X95AS) VALUES "
                            "(?, '0101A', '2008', NULL, 2, NULL, -1)"),
             {kBk});
    t.survey(QStringLiteral("INSERT INTO Satz95 (zSNR, X95KLAKX, X95JAHR, X95NAT, X95S, X95SW) VALUES (?, '0101A', '2008', 'TR', 5, 1)"),
             {kBk});
    const auto age = [](const QString& nat, const QString& counts) {
        return RecordLine(QStringLiteral("95"), kBk, 29, {{9, QStringLiteral("0101A ")}, {15, QStringLiteral("2008")}, {19, nat}, {22, counts}});
    };
    // Three blanks as nationality must find the row with Null, or a second row for the same group
    // would appear.
    read(ReadSatz95, QStringLiteral("V730"), {age(QStringLiteral("   "), QStringLiteral("00030001")), age(QStringLiteral("PL "), QStringLiteral("00010000"))});
    const QStringList columns{QStringLiteral("X95KLAKX"), QStringLiteral("X95TK"), QStringLiteral("X95JAHR"), QStringLiteral("X95NAT"),
                              QStringLiteral("X95S"), QStringLiteral("X95SW"), QStringLiteral("X95AS"), QStringLiteral("X95XYKL"),
                              QStringLiteral("X95Satz81ID")};
    // Null sorts first. Its row has 2 + 3 = 5 and, starting from Null, 1, with the flag still -1.
    // PL is new and takes part class, FOS11 and link 1 from the class. No line names TR, so that
    // row is as inserted.
    EXPECT_EQ(rows(QStringLiteral("Satz95"), columns, QStringLiteral("X95NAT")),
              (QStringList{QStringLiteral("0101A|Null|2008|Null|5|1|-1|Null|Null"), QStringLiteral("0101A|A|2008|PL|1|0|0|FOS11|1"),
                           QStringLiteral("0101A|Null|2008|TR|5|1|0|Null|Null")}));
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();

    // The flag of the old layouts: "1" up to V640, 0 from V650.
    for (const auto& [version, flag] : {std::pair{u"V640", QStringLiteral("-1")}, std::pair{u"V650", QStringLiteral("0")}}) {
        t.survey(QStringLiteral("DELETE FROM Satz95"));
        // The class field has five characters here, so "101A " needs a 0 in front to match 0101A.
        // Year and nationality start one position earlier than in a current line, which makes room
        // for the flag at 21. The same line is read under both versions, so the version code alone
        // decides whether its 1 counts.
        read(ReadSatz95, QString::fromUtf16(version),
             {RecordLine(QStringLiteral("95"), kBk, 29, {{9, QStringLiteral("101A ")}, {14, QStringLiteral("2007")}, {18, QStringLiteral("DE ")},
                                                          {21, QStringLiteral("1")}, {22, QStringLiteral("0002")}})});
        EXPECT_EQ(rows(QStringLiteral("Satz95"), {QStringLiteral("X95KLAKX"), QStringLiteral("X95AS"), QStringLiteral("X95S")}, QStringLiteral("X95KLAKX")),
                  QStringList{u"0101A|" + flag + u"|2"})
            << QString::fromUtf16(version).toStdString();
    }
}

TEST_F(SheetReaderTest, TrainingPlacesAtVocationalCollegesAndElsewhere)
{
    // `line` also supplies the school: its characters 3 to 8 go to the setup function in `as`, so
    // school and line cannot disagree. `expected` is the row after a single reading; the check
    // below doubles its count.
    struct Case {
        const char* name;
        void (SheetReaderTest::*as)(const QString&);
        QString version;
        QString line;
        QString expected;
    };
    // The class is the same in all cases, so differences come from school kind, version and region
    // key. The V650 line names 09162000, which stands in Bundesländer; its name is not taken from
    // there, unlike for residences. The general school keeps the link to the class but stores
    // neither a place name nor FOS11.
    const Case cases[] = {
        {"vocational college, current file", &SheetReaderTest::asVocationalCollege, QStringLiteral("V730"),
         RecordLine(QStringLiteral("96"), kBk, 26, {{9, QStringLiteral("0101A ")}, {15, QStringLiteral("05111000")}, {23, QStringLiteral("0004")}}),
         QStringLiteral("0101A|A|05111000|4|Düsseldorf|FOS11|1")},
        {"vocational college, V650: the \"0\" in front", &SheetReaderTest::asVocationalCollege, QStringLiteral("V650"),
         RecordLine(QStringLiteral("96"), kBk, 25, {{9, QStringLiteral("101A ")}, {14, QStringLiteral("09162000")}, {22, QStringLiteral("0002")}}),
         QStringLiteral("0101A|A|09162000|2|Ort nicht bekannt|FOS11|1")},
        {"general school: no place name, no designation", &SheetReaderTest::asGymnasium, QStringLiteral("V730"),
         RecordLine(QStringLiteral("96"), kGy, 26, {{9, QStringLiteral("0101A ")}, {15, QStringLiteral("05111000")}, {23, QStringLiteral("0001")}}),
         QStringLiteral("0101A|A|05111000|1|Null||1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (this->*c.as)(c.line.mid(2, 6));
        t.survey(QStringLiteral("DELETE FROM Satz81"));
        t.survey(QStringLiteral("DELETE FROM Satz96"));
        addClass(1, QStringLiteral("0101"), QStringLiteral("A"), QStringLiteral("FOS11"));
        read(ReadSatz96, c.version, {c.line, c.line});
        // The line was read twice, so the expected text is put together again with its fourth
        // field doubled: "0101A|A|05111000|4|..." is compared as "0101A|A|05111000|8|...".
        EXPECT_EQ(rows(QStringLiteral("Satz96"),
                       {QStringLiteral("X96KLAKX"), QStringLiteral("X96TK"), QStringLiteral("X96GMKZ"), QStringLiteral("X96S"),
                        QStringLiteral("X96AO"), QStringLiteral("X96XYKL"), QStringLiteral("X96Satz81ID")},
                       QStringLiteral("X96KLAKX")),
                  QStringList{c.expected.section(u'|', 0, 2) + u'|' + QString::number(c.expected.section(u'|', 3, 3).toInt() * 2)
                              + u'|' + c.expected.section(u'|', 4)});
        EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
    }
}

TEST_F(SheetReaderTest, MigrationRowsByVersionAndWithoutClass)
{
    asVocationalCollege();
    addClass(1, QStringLiteral("0101"), QStringLiteral("A"), QStringLiteral("FOS11"));
    values.RecordFileImportActive = true;
    const QStringList columns{QStringLiteral("X98KLAKX"), QStringLiteral("X98XYKL"), QStringLiteral("X98TK"),
                              QStringLiteral("X98PER"),   QStringLiteral("X98ZVG"),  QStringLiteral("X98SI2E"),
                              QStringLiteral("X98ZG"),    QStringLiteral("X98SIE"),  QStringLiteral("X98NDVS"),
                              QStringLiteral("X98Satz81ID")};
    // Current file: two lines of the class add up; the line without its class stores nothing.
    read(ReadSatz98, QStringLiteral("V730"),
         {RecordLine(QStringLiteral("98"), kBk, 36, {{9, QStringLiteral("0101A ")}, {15, QStringLiteral("FOS11 ")}, {21, QStringLiteral("0001000200030004")}}),
          RecordLine(QStringLiteral("98"), kBk, 36, {{9, QStringLiteral("0101A ")}, {15, QStringLiteral("NEU")}, {21, QStringLiteral("0001000000000001")}}),
          RecordLine(QStringLiteral("98"), kBk, 36, {{9, QStringLiteral("0999Z ")}, {21, QStringLiteral("0001")}})});
    // The counts are 1 + 1 = 2, 2 + 0 = 2, 3 + 0 = 3 and 4 + 1 = 5. The designation of the later
    // line, NEU, replaces FOS11. X98ZVG and X98SI2E stay Null, as the current layout does not fill
    // them.
    EXPECT_EQ(rows(QStringLiteral("Satz98"), columns, QStringLiteral("X98KLAKX")),
              QStringList{QStringLiteral("0101A|NEU|A|2|Null|Null|2|3|5|1")});
    ASSERT_EQ(rejected.size(), 1);
    EXPECT_TRUE(rejected[0].contains(QStringLiteral("0999Z")));
    // An old file adds its five counts of the old layout.
    read(ReadSatz98, QStringLiteral("V640"),
         {RecordLine(QStringLiteral("98"), kBk, 47, {{9, QStringLiteral("101A ")}, {14, QStringLiteral("FOS11 ")},
                                                      {20, QStringLiteral("000100020003000400050006")}, {44, QStringLiteral("0007")}})});
    // The old line adds 1 to X98PER, 2 to X98ZVG, 6 to X98SI2E and the 7 at position 44 to
    // X98NDVS, 5 + 7 = 12. X98ZG and X98SIE keep their 2 and 3. The designation changes back to
    // FOS11.
    EXPECT_EQ(rows(QStringLiteral("Satz98"), columns, QStringLiteral("X98KLAKX")),
              QStringList{QStringLiteral("0101A|FOS11|A|3|2|6|2|3|12|1")});
}

// A migration row new to the school sorts with its class, as the class
// window keeps it; a row the line merges into keeps its place.
TEST_F(SheetReaderTest, NewMigrationRowsSortWithTheirClass)
{
    asGymnasium();
    addClass(3, QStringLiteral("1E"), QStringLiteral("A"));
    addClass(8, QStringLiteral("05"), QStringLiteral("B"));
    t.survey(QStringLiteral("INSERT INTO Satz98 (zSNR, X98Satz81ID, X98KLAKX, X98PER, X98SORT) VALUES (?, 8, '05B', 1, 5)"),
             {kGy});
    read(ReadSatz98, QStringLiteral("V730"),
         {RecordLine(QStringLiteral("98"), kGy, 36, {{9, QStringLiteral("1EA   ")}, {21, QStringLiteral("0001")}}),
          RecordLine(QStringLiteral("98"), kGy, 36, {{9, QStringLiteral("05B   ")}, {21, QStringLiteral("0002")}})});
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
    // 05B adds 1 + 2 = 3 and keeps place 5, although its class sorts as 8. 1EA is new and gets 3,
    // the K81SORT of its class, which addClass took from the id.
    EXPECT_EQ(rows(QStringLiteral("Satz98"), {QStringLiteral("X98KLAKX"), QStringLiteral("X98PER"), QStringLiteral("X98SORT")},
                   QStringLiteral("X98KLAKX")),
              (QStringList{QStringLiteral("05B|3|5"), QStringLiteral("1EA|1|3")}));
}

TEST_F(SheetReaderTest, BoardingPlacesByCode)
{
    asGymnasium();
    const auto boarding = [](const QString& code) {
        return RecordLine(QStringLiteral("97"), kGy, 33, {{9, code}, {10, QStringLiteral("000100020003000400050006")}});
    };
    const QStringList columns{QStringLiteral("X97INT"),  QStringLiteral("X97INTM"), QStringLiteral("X97INTMB"),
                              QStringLiteral("X97INTW"), QStringLiteral("X97INTWB"), QStringLiteral("X97INTN"),
                              QStringLiteral("X97INTNB"), QStringLiteral("X97Major")};
    struct Case {
        QString code;
        QString expected;
    };
    // The code decides which counts are stored: 1 takes the first pair, 2 the second and 3 all
    // six; the others are 0 although the line has numbers for them. As the line holds 1 to 6 in
    // order, a stored number shows where it was read.
    for (const Case& c : {Case{QStringLiteral("1"), QStringLiteral("1|1|2|0|0|0|0|24")},
                          Case{QStringLiteral("2"), QStringLiteral("2|0|0|3|4|0|0|24")},
                          Case{QStringLiteral("3"), QStringLiteral("3|1|2|3|4|5|6|24")}}) {
        read(ReadSatz97, QStringLiteral("V730"), {boarding(c.code)}, true);
        EXPECT_EQ(rows(QStringLiteral("Satz97"), columns, QStringLiteral("zSNR")), QStringList{c.expected}) << c.code.toStdString();
    }
    // Merge: the counts are added, the code replaced; read twice they double.
    read(ReadSatz97, QStringLiteral("V730"), {boarding(QStringLiteral("1"))});
    read(ReadSatz97, QStringLiteral("V730"), {boarding(QStringLiteral("1"))});
    // The start is the row of code 3 from the loop. The first pair adds up over both readings, 1 +
    // 1 + 1 = 3 and 2 + 2 + 2 = 6, while the other four drop to 0 because they do not belong to
    // code 1.
    EXPECT_EQ(rows(QStringLiteral("Satz97"), columns, QStringLiteral("zSNR")), QStringList{QStringLiteral("1|3|6|0|0|0|0|24")});
    // A second line of one file into a school without a row adds into the row the first made.
    t.survey(QStringLiteral("DELETE FROM Satz97"));
    read(ReadSatz97, QStringLiteral("V730"), {boarding(QStringLiteral("3")), boarding(QStringLiteral("3"))});
    EXPECT_EQ(rows(QStringLiteral("Satz97"), columns, QStringLiteral("zSNR")), QStringList{QStringLiteral("3|2|4|6|8|10|12|24")});
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

TEST_F(SheetReaderTest, ElectiveCoursesAlwaysAddRows)
{
    asGymnasium();
    const QString course = RecordLine(QStringLiteral("72"), kGy, 92, {{9, QStringLiteral("Informatik und Robotik")}, {89, QStringLiteral("IFPH")}});
    // Ends right after the 80 positions of the title, so there is nothing at 89; both codes are
    // then stored as empty texts and not as Null.
    const QString shortLine = RecordLine(QStringLiteral("72"), kGy, 88, {{9, QStringLiteral("Theater")}});
    read(ReadSatz72, QStringLiteral("V730"), {course, course, shortLine});
    const QStringList columns{QStringLiteral("U72WPUAB"), QStringLiteral("U72WPUF1"), QStringLiteral("U72WPUF2")};
    // No key joins equal lines here: the course given twice is stored twice instead of merging
    // into one row.
    EXPECT_EQ(rows(QStringLiteral("Satz72"), columns, QStringLiteral("U72WPUAB")),
              (QStringList{QStringLiteral("Informatik und Robotik|IF|PH"), QStringLiteral("Informatik und Robotik|IF|PH"),
                           QStringLiteral("Theater||")}));
    read(ReadSatz72, QStringLiteral("V730"), {shortLine}, true);
    EXPECT_EQ(rows(QStringLiteral("Satz72"), columns, QStringLiteral("U72WPUAB")), QStringList{QStringLiteral("Theater||")});
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

// ---------------------------------------------------------------------------
// Round trips: the sheet writers' lines read back into emptied tables.

class SheetRoundTripTest : public SheetReaderTest {
public:
    // Empties further sheets on top of those the base class clears, so that rows already there
    // stay out of the comparison. The services are not set as readingServices here but handed over
    // in each ReaderCall below.
    SheetRoundTripTest()
    {
        for (const char* table : {"Satz02", "Satz88", "Satz89", "Satz90"})
            t.survey(u"DELETE FROM " + QLatin1String(table));
        t.directory(QStringLiteral("DELETE FROM WeitereSF"));
        services.IsFspOfSchool = school::IsFspOfSchool;
    }

    QStringList written(std::initializer_list<const char*> types)
    {
        QStringList lines{testing_support::HeaderLine(t.app.school.CurrentSchoolNumber, QStringLiteral("V730"))};
        for (const char* type : types) {
            const transfer::RecordWriterDef* writer = transfer::FindRecordWriter(QLatin1String(type));
            // A fatal ASSERT is not possible in a function that returns a value, so an unknown
            // type is reported here and then skipped by the if.
            EXPECT_NE(writer, nullptr) << type;
            if (writer)
                lines += writeOne(*writer);
        }
        return lines;
    }

    // The rows of the tables, read back from the lines into the emptied
    // tables, are those before (Null and blanks alike).
    void expectRoundTrip(const QStringList& lines, const std::vector<std::tuple<Reader, QString, QStringList, QString>>& tables)
    {
        // Brings rows into a comparable form: Null becomes empty and blanks around a value are
        // cut, because a fixed-width line cannot tell a missing text from a blank one.
        const auto snapshot = [&](const QString& table, const QStringList& columns, const QString& order) {
            QStringList out = rows(table, columns, order);
            for (QString& row : out) {
                QStringList parts = row.split(u'|');
                for (QString& part : parts)
                    part = part == u"Null" ? QString() : part.trimmed();
                row = parts.join(u'|');
            }
            return out;
        };
        std::vector<QStringList> before;
        for (const auto& [reader, table, columns, order] : tables)
            before.push_back(snapshot(table, columns, order));
        // The snapshots have to be taken before this point. All listed tables are emptied before
        // the first reader runs, so a reader finds no old rows to merge into. Satz81 is not among
        // them: the classes stay, and the readers find their links there.
        for (const auto& [reader, table, columns, order] : tables)
            t.survey(u"DELETE FROM " + table);
        values.FileVersionCode = QStringLiteral("V730");
        values.RecordFileImportActive = true;
        const RecordFileText text(lines);
        ReaderCall call{t.app, text, values, &services};
        // false means merging, which on empty tables stores the counts of the lines unchanged. A
        // column that merging leaves alone would not come back, so it cannot be compared this way.
        for (const auto& [reader, table, columns, order] : tables)
            reader(call, false);
        EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
        int i = 0;
        for (const auto& [reader, table, columns, order] : tables) {
            EXPECT_EQ(snapshot(table, columns, order), before[i]) << table.toStdString();
            // Two empty lists would be equal, so this makes sure that there were rows to compare.
            EXPECT_FALSE(before[i].isEmpty()) << table.toStdString();
            ++i;
        }
    }

    ReadingServices services;
};

TEST_F(SheetRoundTripTest, GrammarSchoolSheetsComeBack)
{
    asGymnasium();
    // One class has no part class and the next has 01. They are the targets of the links 1 and 2
    // in the rows below and are not read back themselves.
    t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81KLAK, K81TK, K81S, K81ADKZ, K81SORT) VALUES (1, ?, '05A', NULL, 20, 'A', 1)"), {kGy});
    t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81KLAK, K81TK, K81S, K81ADKZ, K81SORT) VALUES (2, ?, '05B', '01', 9, 'B', 2)"), {kGy});
    t.survey(QStringLiteral("INSERT INTO Satz88 (zSNR, K88ADKZ, K88S) VALUES (?, 'A', 20)"), {kGy});
    t.survey(QStringLiteral("INSERT INTO Satz88 (zSNR, K88ADKZ, K88S) VALUES (?, 'B', 9)"), {kGy});
    // The place name is not part of a residence line; it comes back because the constructor stored
    // both region keys with these names. A key missing there would return as "Ort nicht bekannt"
    // and fail the comparison.
    const QString residence = QStringLiteral("INSERT INTO Satz94 (zSNR, X94KLAKX, X94TK, X94PLZ, X94GMKZ, X94WO, X94S, X94XYKL, X94Satz81ID) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?, '', ?)");
    t.survey(residence, {kGy, QStringLiteral("05A"), QString(), QStringLiteral("40212"), QStringLiteral("05111000"), QStringLiteral("Düsseldorf"), 12, 1});
    t.survey(residence, {kGy, QStringLiteral("05B01"), QStringLiteral("01"), QStringLiteral("80331"), QStringLiteral("09162000"), QStringLiteral("München"), 3, 2});
    const QString age = QStringLiteral("INSERT INTO Satz95 (zSNR, X95KLAKX, X95TK, X95JAHR, X95NAT, X95S, X95SW, X95AS, X95XYKL, X95Satz81ID) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, 0, '', ?)");
    t.survey(age, {kGy, QStringLiteral("05A"), QString(), QStringLiteral("2013"), QVariant(), 10, 4, 1});
    t.survey(age, {kGy, QStringLiteral("05A"), QString(), QStringLiteral("2013"), QStringLiteral("TR"), 2, 1, 1});
    t.survey(QStringLiteral("INSERT INTO Satz97 (zSNR, X97INT, X97INTM, X97INTMB, X97INTW, X97INTWB, X97INTN, X97INTNB, X97Major) "
                            "VALUES (?, '3', 1, 2, 3, 4, 5, 6, '24')"), {kGy});
    t.survey(QStringLiteral("INSERT INTO Satz98 (zSNR, X98KLAKX, X98XYKL, X98PER, X98ZG, X98SIE, X98NDVS, X98Satz81ID) "
                            "VALUES (?, '05B01', '', 4, 1, 2, 3, 2)"), {kGy});
    // The columns set here are ones that a merge fills at a gymnasium. The first two counts and
    // the groups 33-56 would be left alone by the reader and so be missing after the DELETE.
    t.survey(QStringLiteral("INSERT INTO Satz90 (zSNR, X90DFKTNZ, X90ADSGR, X90ETNZ, X90BF) VALUES (?, 3, 1, 7, -1)"), {kGy});
    const QStringList lines = written({"88", "90", "94", "95", "97", "98"});
    expectRoundTrip(lines, {
        {ReadSatz88, QStringLiteral("Satz88"), {QStringLiteral("K88ADKZ"), QStringLiteral("K88S")}, QStringLiteral("K88ADKZ")},
        {ReadSatz90, QStringLiteral("Satz90"), {QStringLiteral("X90DFKTNZ"), QStringLiteral("X90ADSGR"), QStringLiteral("X90ETNZ"), QStringLiteral("X90BF")}, QStringLiteral("zSNR")},
        {ReadSatz94, QStringLiteral("Satz94"), {QStringLiteral("X94KLAKX"), QStringLiteral("X94TK"), QStringLiteral("X94PLZ"), QStringLiteral("X94GMKZ"), QStringLiteral("X94WO"), QStringLiteral("X94S"), QStringLiteral("X94XYKL"), QStringLiteral("X94Satz81ID")}, QStringLiteral("X94KLAKX")},
        {ReadSatz95, QStringLiteral("Satz95"), {QStringLiteral("X95KLAKX"), QStringLiteral("X95JAHR"), QStringLiteral("X95NAT"), QStringLiteral("X95S"), QStringLiteral("X95SW"), QStringLiteral("X95AS"), QStringLiteral("X95Satz81ID")}, QStringLiteral("X95NAT")},
        {ReadSatz97, QStringLiteral("Satz97"), {QStringLiteral("X97INT"), QStringLiteral("X97INTM"), QStringLiteral("X97INTMB"), QStringLiteral("X97INTW"), QStringLiteral("X97INTWB"), QStringLiteral("X97INTN"), QStringLiteral("X97INTNB"), QStringLiteral("X97Major")}, QStringLiteral("zSNR")},
        {ReadSatz98, QStringLiteral("Satz98"), {QStringLiteral("X98KLAKX"), QStringLiteral("X98PER"), QStringLiteral("X98ZG"), QStringLiteral("X98SIE"), QStringLiteral("X98NDVS"), QStringLiteral("X98Satz81ID")}, QStringLiteral("X98KLAKX")},
    });
}

TEST_F(SheetRoundTripTest, VocationalAndHospitalSheetsComeBack)
{
    asVocationalCollege();
    t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81KLAK, K81TK, K81XYKL, K81SORT) VALUES (1, ?, '0101', 'A', 'FOS11', 1)"), {kBk});
    t.survey(QStringLiteral("INSERT INTO Satz96 (zSNR, X96KLAKX, X96TK, X96GMKZ, X96S, X96AO, X96XYKL, X96Satz81ID) "
                            "VALUES (?, '0101A', 'A', '05111000', 6, 'Düsseldorf', 'FOS11', 1)"), {kBk});
    t.survey(QStringLiteral("INSERT INTO Satz98 (zSNR, X98KLAKX, X98XYKL, X98TK, X98PER, X98ZG, X98SIE, X98NDVS, X98Satz81ID) "
                            "VALUES (?, '0101A', 'FOS11', 'A', 4, 1, 2, 3, 1)"), {kBk});
    // A class without a part class: its key is its number alone, which the
    // writer puts out with blanks before the last two digits ("01  02").
    t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81KLAK, K81TK, K81XYKL, K81SORT) VALUES (2, ?, '0102', '', 'HBFS', 2)"), {kBk});
    // 0102 with an empty part class has to lead back to class 2. If the blanks that the writer
    // puts in stayed in the key, the reader would find no class and the link and HBFS could not
    // return.
    t.survey(QStringLiteral("INSERT INTO Satz96 (zSNR, X96KLAKX, X96TK, X96GMKZ, X96S, X96AO, X96XYKL, X96Satz81ID) "
                            "VALUES (?, '0102', '', '05111000', 3, 'Düsseldorf', 'HBFS', 2)"), {kBk});
    t.survey(QStringLiteral("INSERT INTO Satz98 (zSNR, X98KLAKX, X98XYKL, X98TK, X98PER, X98ZG, X98SIE, X98NDVS, X98Satz81ID) "
                            "VALUES (?, '0102', 'HBFS', '', 2, 0, 1, 1, 2)"), {kBk});
    // Code 1 stores the first pair of counts alone, so the others are 0 from the start and are not
    // compared.
    t.survey(QStringLiteral("INSERT INTO Satz97 (zSNR, X97INT, X97INTM, X97INTMB, X97INTW, X97INTWB, X97INTN, X97INTNB, X97Major) "
                            "VALUES (?, '1', 7, 5, 0, 0, 0, 0, '24')"), {kBk});
    expectRoundTrip(written({"96", "97", "98"}), {
        {ReadSatz96, QStringLiteral("Satz96"), {QStringLiteral("X96KLAKX"), QStringLiteral("X96TK"), QStringLiteral("X96GMKZ"), QStringLiteral("X96S"), QStringLiteral("X96AO"), QStringLiteral("X96XYKL"), QStringLiteral("X96Satz81ID")}, QStringLiteral("X96KLAKX")},
        {ReadSatz97, QStringLiteral("Satz97"), {QStringLiteral("X97INT"), QStringLiteral("X97INTM"), QStringLiteral("X97INTMB"), QStringLiteral("X97Major")}, QStringLiteral("zSNR")},
        {ReadSatz98, QStringLiteral("Satz98"), {QStringLiteral("X98KLAKX"), QStringLiteral("X98XYKL"), QStringLiteral("X98TK"), QStringLiteral("X98PER"), QStringLiteral("X98ZG"), QStringLiteral("X98NDVS"), QStringLiteral("X98Satz81ID")}, QStringLiteral("X98KLAKX")},
    });

    // A hospital school listed with the support focus KR.
    asSpecialNeedsSchool();
    const QString hs = QStringLiteral("100004");
    // No class with KR is stored for this school: the directory entry alone has to make it a
    // hospital school, otherwise the reader would store 0 in all six columns.
    t.directory(QStringLiteral("INSERT INTO WeitereSF (SNR, SGL, FSP) VALUES (?, '', 'KR')"), {hs});
    t.survey(QStringLiteral("INSERT INTO Satz89 (zSNR, K89AS, K89ASSBH, K89BTS, K89BTSSBH, K89BVS, K89BVSSBH) VALUES (?, 12.5, 2, 0, 0, 1.5, 0)"), {hs});
    rejected.clear();
    ASSERT_TRUE(plausi::LoadAttachedSchoolForms(t.app).ok());  // as the master data leave them for the writer
    expectRoundTrip(written({"89"}), {
        {ReadSatz89, QStringLiteral("Satz89"), {QStringLiteral("K89AS"), QStringLiteral("K89ASSBH"), QStringLiteral("K89BTS"), QStringLiteral("K89BTSSBH"), QStringLiteral("K89BVS"), QStringLiteral("K89BVSSBH")}, QStringLiteral("zSNR")},
    });
}

// Mutated sheet lines of every version in both modes: no crash, the other
// school untouched.
TEST_F(SheetRoundTripTest, MutatedSheetLinesLeaveTheOtherSchoolAlone)
{
    asWaldorfSchool(kGy);
    t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81KLAK, K81TK, K81S, K81ADKZ, K81SORT) VALUES (1, ?, '05A', NULL, 20, 'A', 1)"), {kGy});
    t.survey(QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL) VALUES (?, 'A')"), {kGy});
    QStringList base{
        RecordLine(QStringLiteral("72"), kGy, 92, {{9, QStringLiteral("Kurs")}, {89, QStringLiteral("IFPH")}}),
        RecordLine(QStringLiteral("88"), kGy, 13, {{9, QStringLiteral("A0020")}}),
        RecordLine(QStringLiteral("89"), kGy, 38, {{9, QStringLiteral("012.5000.0003.0001.0002.0000.5")}}),
        SupportLine(),
        RecordLine(QStringLiteral("91"), kGy, 18, {{9, QStringLiteral("0320170004")}}),
        RecordLine(QStringLiteral("92"), kGy, 29, {{9, QStringLiteral("000100010000000000051")}}),
        Residence(kGy, QStringLiteral("05A   "), QStringLiteral("40212"), QStringLiteral("05111000"), QStringLiteral("0012")),
        RecordLine(QStringLiteral("95"), kGy, 29, {{9, QStringLiteral("05A   2013TR 00020001")}}),
        RecordLine(QStringLiteral("96"), kGy, 26, {{9, QStringLiteral("05A   051110000004")}}),
        RecordLine(QStringLiteral("97"), kGy, 33, {{9, QStringLiteral("3000100020003000400050006")}}),
        RecordLine(QStringLiteral("98"), kGy, 36, {{9, QStringLiteral("05A         0001000200030004")}}),
        RecordLine(QStringLiteral("99"), kGy, 24, {{9, QStringLiteral("0004000200030001")}}),
    };
    const QString other = QStringLiteral("100003");
    const char* tables[] = {"Satz72", "Satz88", "Satz89", "Satz90", "Satz91A", "Satz92", "Satz94", "Satz95", "Satz96", "Satz97", "Satz98", "Satz99"};
    // The other school gets one row in each target table with nothing but its number. The check
    // after each round counts it: deleting beyond the current school would give 0, storing a line
    // under the wrong school 2.
    for (const char* table : tables)
        t.survey(u"INSERT INTO " + QLatin1String(table) + u" (zSNR) VALUES (?)", {other});
    const Reader readers[] = {ReadSatz72, ReadSatz88, ReadSatz89, ReadSatz90, ReadSatz91, ReadSatz92,
                              ReadSatz94, ReadSatz95, ReadSatz96, ReadSatz97, ReadSatz98, ReadSatz99};
    const char16_t* versions[] = {u"V730", u"V710", u"V660", u"V640", u"V610", u""};
    auto random = testing_support::stressRandom(86);
    const int rounds = testing_support::stressInputs(40);
    for (int round = 0; round < rounds; ++round) {
        // Lines are built from the intact base in each round, so damage does not add up. The rows
        // stored for the school do carry over and give later merges something to meet.
        QStringList lines;
        for (const QString& original : base) {
            QString line = original;
            // Index 8 or later, so the replaced character never hits the type and school number in
            // the first eight. A line of 13 characters gives an index from 8 to 12; max() keeps
            // the range at one or more.
            const int at = 8 + testing_support::pick(random, std::max(1, int(line.size()) - 8));
            // Eight outcomes for six kinds of damage: 6 and 7 leave the line intact, so good and
            // bad lines mix in one file.
            switch (testing_support::pick(random, 8)) {
            case 0: line.truncate(2 + testing_support::pick(random, line.size() - 2)); break;
            case 1: line += QString(testing_support::pick(random, 200), u'9'); break;
            case 2: line[at] = u'\''; break;
            case 3: line[at] = QChar(0); break;
            case 4: line[at] = QChar(0xff); break;
            // Turns the line into one of the other school. It is otherwise well formed, so a
            // reader has to pass it over because of the number alone.
            case 5: line.replace(2, 6, other); break;
            default: break;
            }
            lines.append(line);
        }
        // Lines in the current layout are also read under older version codes, so fields can be
        // cut at positions that do not fit their content.
        values.FileVersionCode = QString::fromUtf16(versions[testing_support::pick(random, 6)]);
        values.RecordFileImportActive = round % 2 == 0;
        const RecordFileText text(lines);
        ReaderCall call{t.app, text, values, &services};
        const bool deleteFirst = testing_support::pick(random, 2) == 0;
        for (Reader reader : readers)
            reader(call, deleteFirst);
        // ASSERT ends the test at the first wrong count, with table and round in the message,
        // before later rounds blur the cause. The number of rows is checked, not their content.
        for (const char* table : tables)
            ASSERT_EQ(t.surveyCount(QString::fromLatin1(table), other), 1) << table << " round " << round;
    }
}

}  // namespace

/*
 * Tests the readers of records 51 (tracks) and 54 (leavers) against a real survey database, and
 * then the way from stored rows to written lines and back. A test picks the kind of school, stores
 * rows, builds fixed-position lines, reads them in replace or merge mode and compares the rows as
 * joined texts, while `rejected` collects what the readers log. Tracks come before leavers because
 * a new leaver row takes the id of a stored track. `DepartmentMode` and the file version are
 * shared settings that change how the same line is read. The round trips include records 42 and 43
 * as well and take their lines from the program's own writers.
 */
#include "ReaderTestSupport.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "surveys/scd011/ClassPupilSums.h"
#include "surveys/scd011/ReligionRows.h"
#include "transfer/RecordOrder.h"
#include "transfer/reader/LeaverRecordReaders.h"
#include "transfer/reader/RecordFileText.h"
#include "transfer/reader/SchoolDataReaders.h"

#include <gtest/gtest.h>

#include <vector>

using namespace transfer::reader;
using testing_support::ReaderTest;
using testing_support::RecordLine;
using testing_support::Reader;

namespace {

// Common ground of the tests: empty survey tables, two marker keys and a grammar school as the
// current school. Tests that need another kind of school switch it themselves, and the line
// builders then pick up the new number through school().
class LeaverReaderTest : public ReaderTest {
public:
    LeaverReaderTest()
    {
        // The rows of all schools go, not just those of the current one. New track ids follow the
        // largest id of the whole table, so a row left by another school would shift the ids that
        // the tests expect.
        for (const char* table : {"Satz42", "Satz43", "Satz51", "Satz54", "Satz81"})
            t.survey(u"DELETE FROM " + QLatin1String(table));
        t.keyTables(QStringLiteral("DELETE FROM SF_Kennzeichen"));
        // The marker K belongs to track ABC and M to ABD. The adult-education tests use the pair
        // in both directions: a blank track is filled from the marker, and the stored marker is
        // then derived from the track.
        t.keyTables(QStringLiteral("INSERT INTO SF_Kennzeichen (Kennzeichen, SGL, Fachklasse, SNR) VALUES ('K', 'ABC', NULL, NULL)"));
        t.keyTables(QStringLiteral("INSERT INTO SF_Kennzeichen (Kennzeichen, SGL, Fachklasse, SNR) VALUES ('M', 'ABD', NULL, NULL)"));
        asGymnasium();
    }

    QString school() const { return t.app.school.CurrentSchoolNumber; }

    // A record 51 line of V730: the key at 9-26, counts at 27-58, the
    // comment, the status character, the year and the default-data flag.
    QString track(const QString& key, const QString& counts, const QString& comment = QString(),
                  const QString& end = QStringLiteral("020240")) const
    {
        // Positions count from 1. The eight counts of four digits fill 27-58, the comment may run
        // from 59 to 178, and the last six characters are the status (179), the year (180-183) and
        // the flag (184). The default end "020240" therefore means status 0, year 2024, flag 0.
        return RecordLine(QStringLiteral("51"), school(), 184,
                          {{9, key}, {27, counts}, {59, comment}, {179, end}});
    }

    // The record type takes two characters and the school number six, so the text passed in starts
    // at position 9, the first place of the key.
    QString leaver(const QString& line) const { return QStringLiteral("54") + school() + line; }

    // Track 3 (grade 10, A01, focus LE) with one leaver row: 2008, DE, five
    // leavers.
    void storeTrackWithOneLeaver()
    {
        // The id 3 is fixed because the leaver row below refers to it and the tests expect it as
        // the parent of further leavers with the same key.
        t.survey(QStringLiteral("INSERT INTO Satz51 (V51SatzID, zSNR, V51JG, V51SGL, V51FKNEU, V51FSP, V51FSP2, V51SBH) "
                                "VALUES (3, ?, '10', 'A01', '     ', 'LE', '  ', 0)"),
                 {school()});
        // V5462W stays Null on purpose: the merge tests show that a Null count of a found leaver
        // row remains Null, while V5462 beside it grows.
        t.survey(QStringLiteral("INSERT INTO Satz54 (zSNR, V54JG, V54SGL, V54FKNEU, V54FSP, V54FSP2, V54SBH, V54AART, "
                                "V54JAHRG, V54NAT, V5462, V5462W, V54Satz51ID) VALUES (?, '10', 'A01', '     ', 'LE', '  ', "
                                "0, '2', '2008', 'DE', 5, NULL, 3)"),
                 {school()});
    }

    // The leaver columns the merge tests compare.
    static const QStringList& leaverColumns()
    {
        static const QStringList columns{QStringLiteral("V54JG"), QStringLiteral("V54NAT"), QStringLiteral("V5462"),
                                         QStringLiteral("V5462W"), QStringLiteral("V54Satz51ID")};
        return columns;
    }

    QStringList rows(const QString& table, const QStringList& columns, const QString& order)
    {
        // Only rows of the current school are returned, each as one text with its fields joined by
        // bars and a database Null written as "Null". The order has to be given, since the tests
        // compare whole lists.
        return testing_support::RowTexts(*t.app.db.SurveyDb,
                                         u"SELECT * FROM " + table + u" WHERE zSNR = ? ORDER BY " + order, {school()},
                                         columns);
    }
};

// Eight different values, so that a count landing in the wrong column shows up. They go in pairs
// to V5191, V5191W, V5192, V5192W and on to V5194W, which makes V5192W 4 and V5193 5.
const QString kCounts = QStringLiteral("00010002000300040005000600070008");
const QStringList kEnd{QStringLiteral("V51MEMO"), QStringLiteral("V51BEST"), QStringLiteral("V51JAHR"), QStringLiteral("V51Vorgabe")};

// The end of a current line, read from the right.
TEST_F(LeaverReaderTest, TrackLineEndFromTheRight)
{
    struct Case {
        const char* end;  // 179-184
        const char* row;
        bool logged;
    };
    // A flag of 1 is stored as -1, while 0 and a blank are both stored as 0. A letter also gives 0
    // but is logged, and the rest of the line is still stored.
    const Case cases[] = {
        {"120241", "abc|1|2024|-1", false},
        {"020240", "abc|0|2024|0", false},
        {"02024 ", "abc|0|2024|0", false},
        {"02024x", "abc|0|2024|0", true},
    };
    for (const Case& c : cases) {
        // The closing true asks for replace mode: the school's rows from the case before are
        // removed, so exactly one row is expected each time.
        read(ReadSatz51, QStringLiteral("V730"), {track(QStringLiteral("10 A01       LE  0"), kCounts, QStringLiteral("abc"),
                                                        QLatin1String(c.end))},
             true);
        EXPECT_EQ(rows(QStringLiteral("Satz51"), kEnd, QStringLiteral("V51SatzID")), QStringList{QLatin1String(c.row)}) << c.end;
        EXPECT_EQ(rejected.size(), c.logged ? 1 : 0) << c.end;
        // The log grows across readings, so it is emptied here; otherwise the entry of one case
        // would count against the next.
        rejected.clear();
    }
}

// The counts, the comment and the end fields by the file's version.
TEST_F(LeaverReaderTest, TrackLineByVersion)
{
    // V5143 and V5196W are not filled by a V720 line and stay Null, but the older versions store 0
    // there. They also show that the passed-over nines reach no column.
    const QStringList columns{QStringLiteral("V5191"), QStringLiteral("V5192W"), QStringLiteral("V5193"),
                              QStringLiteral("V5194W"), QStringLiteral("V5143"), QStringLiteral("V5196W"),
                              QStringLiteral("V51MEMO"), QStringLiteral("V51BEST"), QStringLiteral("V51JAHR"),
                              QStringLiteral("V51Vorgabe")};
    const QString key = QStringLiteral("10 A01       LE  0");
    struct Case {
        const char* version;
        bool department;
        QString line;
        const char* row;
    };
    // Before V680 the counts lie between passed-over ones; up to V670 no
    // status character precedes the year.
    const QString old = RecordLine(QStringLiteral("51"), school(), 26, {{9, key}}) + QString(32, u'9')
                        + QStringLiteral("0001000200030004") + QString(16, u'9') + QStringLiteral("0005000600070008");
    // Read from the right, "Notiz20231" is flag 1, year 2023 and the comment "Notiz". No status
    // character is there to read, so V51BEST becomes 0, and the flag is expected as 0 although the
    // line says 1.
    const QString v670 = old + QStringLiteral("Notiz20231");
    const QString v660 = old + QStringLiteral("alt 20220");
    const Case cases[] = {
        {"V720", false, track(key, kCounts, QStringLiteral("abc"), QStringLiteral("120241")), "1|4|5|8|Null|Null|abc|1|2024|0"},
        {"V720", true, track(key, kCounts, QStringLiteral("abc"), QStringLiteral("120241")), "1|4|5|8|Null|Null|abc|1|2024|-1"},
        {"V670", false, v670, "1|4|5|8|0|0|Notiz|0|2023|0"},
        {"V660", false, v660, "1|4|5|8|0|0|alt|0|2022|0"},
    };
    for (const Case& c : cases) {
        // The same V720 line is read twice, and the department setting alone decides about its
        // last character: the flag 1 is stored as 0 outside the department and as -1 inside it.
        t.app.DepartmentMode = c.department;
        read(ReadSatz51, QLatin1String(c.version), {c.line}, true);
        EXPECT_EQ(rows(QStringLiteral("Satz51"), columns, QStringLiteral("V51SatzID")), QStringList{QLatin1String(c.row)})
            << c.version << c.department;
    }
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

// The key columns by the school's kind, blank fields with their fillers.
TEST_F(LeaverReaderTest, TrackKeyBySchoolKind)
{
    // Some columns are derived from the line's fields: V51FK is the first two characters of
    // V51FKNEU (12345 gives 12), V51SP the first character of the track and V51BG its last two
    // (ABC gives A and BC).
    const QStringList columns{QStringLiteral("V51JG"), QStringLiteral("V51SFZ"), QStringLiteral("V51SGL"), QStringLiteral("V51FK"),
                              QStringLiteral("V51FKNEU"), QStringLiteral("V51FSP"), QStringLiteral("V51FSP2"),
                              QStringLiteral("V51SBH"), QStringLiteral("V51SP"), QStringLiteral("V51BG")};
    struct Case {
        // A pointer to a member function carries no default arguments, so the call through it
        // below has to name the school number.
        void (LeaverReaderTest::*school)(const QString&);
        const char* key;  // 9-26
        const char* row;
    };
    // The key holds grade (2), marker (1), track (3), specialist class (5), the second grade field
    // (2), two focuses (2 each) and the flag (1), 18 characters in all. The grammar school drops
    // the marker X. The vocational college passes over 99 and takes 01 from 20-21. The
    // adult-education college takes K or M from the track. Blank grades and tracks become empty
    // texts, whereas the other blank fields keep their width.
    const Case cases[] = {
        {&LeaverReaderTest::asGymnasium, "10XABC12345  LEGB1", "10| |ABC|12|12345|LE|GB|-1|A|BC"},
        {&LeaverReaderTest::asGymnasium, "  " " " "   " "     " "  " "  " "  " "0", "| ||  |     |  |  |0||"},
        {&LeaverReaderTest::asVocationalCollege, "99 ABC     01LE  0", "01| |ABC|  |     |LE|  |0|A|BC"},
        {&LeaverReaderTest::asAdultEducationCollege, "91 ABC12345      0", "91|K|ABC|12|12345|  |  |0|A|BC"},
        {&LeaverReaderTest::asAdultEducationCollege, "91 ABD           0", "91|M|ABD|  |     |  |  |0|A|BD"},
    };
    for (const Case& c : cases) {
        (this->*c.school)(QStringLiteral("100002"));
        read(ReadSatz51, QStringLiteral("V730"), {track(QLatin1String(c.key), kCounts)}, true);
        EXPECT_EQ(rows(QStringLiteral("Satz51"), columns, QStringLiteral("V51SatzID")), QStringList{QLatin1String(c.row)}) << c.key;
    }
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

// Merge mode: a line goes into the row of its key; a default-data row keeps
// its own counts and its comment; a second reading adds again.
TEST_F(LeaverReaderTest, TrackLinesMergeIntoTheirRows)
{
    // Row 5 is default data (V51Vorgabe -1). Lines add to its V5191 to V5192W, so 10 + 1 = 11 and
    // 10 + 4 = 14, but its V5193 to V5194W stay at 20 and the comment "Vorgabe" is not replaced by
    // "neu".
    t.survey(QStringLiteral("INSERT INTO Satz51 (V51SatzID, zSNR, V51JG, V51SGL, V51FKNEU, V51FSP, V51FSP2, V51SBH, V5191, V5191W, "
                            "V5192, V5192W, V5193, V5193W, V5194, V5194W, V51MEMO, V51JAHR, V51Vorgabe) VALUES "
                            "(5, ?, '10', 'A01', '     ', 'LE', '  ', 0, 10, 10, 10, 10, 20, 20, 20, 20, 'Vorgabe', '2020', -1)"),
             {school()});
    // Row 6 has Null in its specialist class and focuses and is still found by a line with blanks
    // there. Its missing counts are taken as 0: V5192W goes from Null to 4, while V5191 goes from
    // 1 to 2.
    t.survey(QStringLiteral("INSERT INTO Satz51 (V51SatzID, zSNR, V51JG, V51SGL, V51FKNEU, V51FSP, V51FSP2, V51SBH, V5191, V5193, "
                            "V51MEMO, V51Vorgabe) VALUES (6, ?, '10', 'B02', NULL, NULL, NULL, -1, 1, 1, '', 0)"),
             {school()});
    const QStringList file{track(QStringLiteral("10 A01       LE  0"), kCounts, QStringLiteral("neu")),
                           // A found row passes its flag character over, a letter too.
                           track(QStringLiteral("   B02") + QString(11, u' ') + u'1', kCounts, QStringLiteral("neu"),
                                 QStringLiteral("02024x"))};
    const QStringList columns{QStringLiteral("V51SatzID"), QStringLiteral("V5191"), QStringLiteral("V5192W"), QStringLiteral("V5193"),
                              QStringLiteral("V5194W"), QStringLiteral("V51MEMO"), QStringLiteral("V51JAHR"), QStringLiteral("V51Vorgabe")};
    // Without the third argument the reading merges: stored rows stay and the lines are added to
    // them. The file has one line for each of the two rows, so no new row may appear.
    read(ReadSatz51, QStringLiteral("V730"), file);
    EXPECT_EQ(rows(QStringLiteral("Satz51"), columns, QStringLiteral("V51SatzID")),
              (QStringList{QStringLiteral("5|11|14|20|20|Vorgabe|2020|-1"), QStringLiteral("6|2|4|6|8|neu|Null|0")}));
    t.app.DepartmentMode = true;  // the year is taken over in the department only
    // The same lines are added a second time, because a merge does not recognise what it has read
    // before: V5191 of row 5 goes from 11 to 12 and V5194W of row 6 from 8 to 16. The comment
    // "neu" is not doubled.
    read(ReadSatz51, QStringLiteral("V730"), file);
    EXPECT_EQ(rows(QStringLiteral("Satz51"), columns, QStringLiteral("V51SatzID")),
              (QStringList{QStringLiteral("5|12|18|20|20|Vorgabe|2024|-1"), QStringLiteral("6|3|8|11|16|neu|2024|0")}));
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

// A line without a grade finds the first stored row of its track as the
// rows are read (not the smallest grade), and a row an earlier line added.
TEST_F(LeaverReaderTest, BlankGradeFindsTheFirstRowReadOfItsTrack)
{
    // The row stored first has the higher grade, so that finding the first row and finding the
    // smallest grade give different results: the line adds 1 to the 10 of row 5, and row 6 keeps
    // its 20.
    t.survey(QStringLiteral("INSERT INTO Satz51 (V51SatzID, zSNR, V51JG, V51SGL, V51FKNEU, V51FSP, V51FSP2, V51SBH, V5191) VALUES "
                            "(5, ?, '10', 'A01', '     ', 'LE', '  ', 0, 10)"),
             {school()});
    t.survey(QStringLiteral("INSERT INTO Satz51 (V51SatzID, zSNR, V51JG, V51SGL, V51FKNEU, V51FSP, V51FSP2, V51SBH, V5191) VALUES "
                            "(6, ?, '09', 'A01', '     ', 'LE', '  ', 0, 20)"),
             {school()});
    // The second line finds no B02 row and adds one with id 7, after the largest stored id 6. The
    // third line has no grade and must find that new row, so its V5191 becomes 1 + 1 = 2 instead
    // of a row 8 appearing.
    const QStringList file{track(QStringLiteral("   A01       LE  0"), kCounts),
                           track(QStringLiteral("11 B02       LE  0"), kCounts),
                           track(QStringLiteral("   B02       LE  0"), kCounts)};
    read(ReadSatz51, QStringLiteral("V730"), file);
    EXPECT_EQ(rows(QStringLiteral("Satz51"), {QStringLiteral("V51SatzID"), QStringLiteral("V51JG"), QStringLiteral("V51SGL"),
                                              QStringLiteral("V5191")},
                   QStringLiteral("V51SatzID")),
              (QStringList{QStringLiteral("5|10|A01|11"), QStringLiteral("6|09|A01|20"), QStringLiteral("7|11|B02|2")}));
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

TEST_F(LeaverReaderTest, NewTrackIdsFollowTheLargestOfTheTable)
{
    // The row belongs to another school. Replacing the current school's rows leaves it alone, yet
    // its id 17 counts, so the three new rows get 18, 19 and 20. Ids have to be unique over all
    // schools because leavers refer to them.
    t.survey(QStringLiteral("INSERT INTO Satz51 (V51SatzID, zSNR, V51JG) VALUES (17, '100003', '10')"));
    QStringList file;
    for (const char* grade : {"08", "09", "10"})
        file.append(track(QLatin1String(grade) + QStringLiteral(" A01       LE  0"), kCounts));
    read(ReadSatz51, QStringLiteral("V730"), file, true);
    EXPECT_EQ(rows(QStringLiteral("Satz51"), {QStringLiteral("V51JG"), QStringLiteral("V51SatzID")}, QStringLiteral("V51JG")),
              (QStringList{QStringLiteral("08|18"), QStringLiteral("09|19"), QStringLiteral("10|20")}));
}

// --- record 54 -------------------------------------------------------------------

const QStringList k54Columns{QStringLiteral("V54JG"),    QStringLiteral("V54SFZ"),   QStringLiteral("V54SGL"),
                             QStringLiteral("V54FK"),    QStringLiteral("V54FKNEU"), QStringLiteral("V54FSP"),
                             QStringLiteral("V54FSP2"),  QStringLiteral("V54SBH"),   QStringLiteral("V54AART"),
                             QStringLiteral("V54JAHRG"), QStringLiteral("V54NAT"),   QStringLiteral("V54AS"),
                             QStringLiteral("V5462"),    QStringLiteral("V5462W"),   QStringLiteral("V5463A"),
                             QStringLiteral("V5463AW"),  QStringLiteral("V54Satz51ID")};

// The layouts of the versions, in replace and in merge mode.
TEST_F(LeaverReaderTest, LeaverLinesByVersion)
{
    // The track rows the leavers find.
    t.survey(QStringLiteral("INSERT INTO Satz51 (V51SatzID, zSNR, V51JG, V51SGL, V51FKNEU, V51FSP, V51FSP2, V51SBH) VALUES "
                            "(7, ?, '10', 'A01', '12345', 'LE', 'GB', -1)"),
             {school()});
    // The two tracks differ only in the second focus. The V610 line carries none; its leaver is
    // stored with Null there and is expected to find this track, whose second focus is blank,
    // while the lines with GB find track 7.
    t.survey(QStringLiteral("INSERT INTO Satz51 (V51SatzID, zSNR, V51JG, V51SGL, V51FKNEU, V51FSP, V51FSP2, V51SBH) VALUES "
                            "(8, ?, '10', 'A01', '12345', 'LE', '  ', -1)"),
             {school()});
    struct Case {
        const char* version;
        bool deleteFirst;
        QString line;  // from position 9
        const char* row;
        bool logged;
    };
    // The first two lines are identical and differ only in the mode: merging stores a blank
    // marker, replacing keeps the X. The character after the nationality goes to V54AS: 3 gives -1
    // in V640 but 0 in V650, and an x gives 0 with a log entry. In V640 the last two counts fill
    // V5463A and V5463AW.
    const Case cases[] = {
        {"V730", false, QStringLiteral("10XA0112345  LEGB1 22008DE 00050002"),
         "10| |A01|12|12345|LE|GB|-1|2|2008|DE|Null|5|2|0|0|7", false},
        {"V730", true, QStringLiteral("10XA0112345  LEGB1 22008DE 00050002"),
         "10|X|A01|12|12345|LE|GB|-1|2|2008|DE|Null|5|2|0|0|7", false},
        {"V610", true, QStringLiteral("10XA0112345LE1 22008DE 100050002"),
         "10|X|A01|12|12345|LE|Null|-1|2|2008|DE|-1|5|2|0|0|8", false},
        {"V640", true, QStringLiteral("10XA0112345  LEGB1 22008DE 30005000200010001"),
         "10|X|A01|12|12345|LE|GB|-1|2|2008|DE|-1|5|2|1|1|7", false},
        {"V640", true, QStringLiteral("10XA0112345  LEGB1 22008DE x0005000200010001"),
         "10|X|A01|12|12345|LE|GB|-1|2|2008|DE|0|5|2|1|1|7", true},
        {"V650", true, QStringLiteral("10XA0112345  LEGB1 22008DE 3000500020000"),
         "10|X|A01|12|12345|LE|GB|-1|2|2008|DE|0|5|2|0|0|7", false},
    };
    for (const Case& c : cases) {
        // The case read in merge mode does not clear the table itself, so it is emptied before
        // each reading. The tracks stay, since the last column expects their ids.
        t.survey(QStringLiteral("DELETE FROM Satz54"));
        read(ReadSatz54, QLatin1String(c.version), {leaver(c.line)}, c.deleteFirst);
        EXPECT_EQ(rows(QStringLiteral("Satz54"), k54Columns, QStringLiteral("V54SatzID")), QStringList{QLatin1String(c.row)})
            << c.version << c.deleteFirst;
        EXPECT_EQ(rejected.size(), c.logged ? 1 : 0) << c.version << c.deleteFirst;
        rejected.clear();
    }
}

// Merge mode: the full key with kind, year of birth and nationality finds
// the row; a leaver without its track is stored and logged.
TEST_F(LeaverReaderTest, LeaverLinesMergeByTheirFullKey)
{
    storeTrackWithOneLeaver();
    // This line matches the stored leaver in every key part, so its 3 is added to the 5 and gives
    // 8. Its second count 1 is dropped because the stored V5462W is Null.
    const QString same = leaver(QStringLiteral("10 A01       LE  0 22008DE 00030001"));
    const QString otherNation = leaver(QStringLiteral("10 A01       LE  0 22008PL 00010001"));
    // No track of grade 11 exists. The leaver must not be lost for that: it is stored with a Null
    // parent, and the log names the column V54Satz51ID.
    const QString withoutTrack = leaver(QStringLiteral("11 A01       LE  0 22008DE 00010001"));
    const QStringList& columns = leaverColumns();
    read(ReadSatz54, QStringLiteral("V730"), {same, otherNation, withoutTrack});
    EXPECT_EQ(rows(QStringLiteral("Satz54"), columns, QStringLiteral("V54JG, V54NAT")),
              (QStringList{QStringLiteral("10|DE|8|Null|3"), QStringLiteral("10|PL|1|1|3"), QStringLiteral("11|DE|1|1|Null")}));
    ASSERT_EQ(rejected.size(), 1);
    EXPECT_TRUE(rejected[0].startsWith(QStringLiteral("V54Satz51ID"))) << rejected[0].toStdString();
    rejected.clear();
    // Reading the line again adds another 3, so 8 becomes 11; the Null beside it still stays Null.
    read(ReadSatz54, QStringLiteral("V730"), {same});
    EXPECT_EQ(rows(QStringLiteral("Satz54"), columns, QStringLiteral("V54JG, V54NAT")).at(0), QStringLiteral("10|DE|11|Null|3"));
}

// A leaver line without a grade goes into the first row of its other key
// parts: a stored row, or a row an earlier line of the same reading added;
// without such a row it adds one of its own.
TEST_F(LeaverReaderTest, BlankGradeLeaverFindsStoredAndAddedRows)
{
    storeTrackWithOneLeaver();
    const QStringList& columns = leaverColumns();
    struct Case {
        const char* name;
        QStringList lines;  // from position 9
        QStringList rows;   // ordered by grade and nationality
        int logged;
    };
    // The order of the lines matters. A line without a grade joins a row that is already there (1
    // + 2 = 3 for PL), but a row it has added itself is not used by a later line with grade 10.
    // Such a row has an empty grade, finds no track and is logged once. In the last case the kind
    // 1 instead of 2 keeps the line out of the stored row.
    const Case cases[] = {
        {"a stored row",
         {QStringLiteral("   A01       LE  0 22008DE 00040004")},
         {QStringLiteral("10|DE|9|Null|3")},
         0},
        {"a row added before",
         {QStringLiteral("10 A01       LE  0 22008PL 00010001"), QStringLiteral("   A01       LE  0 22008PL 00020002")},
         {QStringLiteral("10|DE|5|Null|3"), QStringLiteral("10|PL|3|3|3")},
         0},
        {"a row added after stays apart",
         {QStringLiteral("   A01       LE  0 22008PL 00020002"), QStringLiteral("10 A01       LE  0 22008PL 00010001")},
         {QStringLiteral("|PL|2|2|Null"), QStringLiteral("10|DE|5|Null|3"), QStringLiteral("10|PL|1|1|3")},
         1},
        {"none of its kind",
         {QStringLiteral("   A01       LE  0 12008DE 00020002")},
         {QStringLiteral("|DE|2|2|Null"), QStringLiteral("10|DE|5|Null|3")},
         1},
    };
    for (const Case& c : cases) {
        // Takes the table back to the one stored leaver: rows of another nationality go, and so do
        // rows without a grade, whether that is kept as an empty text or as Null.
        t.survey(QStringLiteral("DELETE FROM Satz54 WHERE V54NAT <> 'DE' OR V54JG = '' OR V54JG IS NULL"));
        // The remaining row may have grown in the case before (5 + 4 = 9), so its counts are
        // reset, including the Null.
        t.survey(QStringLiteral("UPDATE Satz54 SET V5462 = 5, V5462W = NULL"));
        QStringList file;
        for (const QString& line : c.lines)
            file.append(leaver(line));
        read(ReadSatz54, QStringLiteral("V730"), file);
        EXPECT_EQ(rows(QStringLiteral("Satz54"), columns, QStringLiteral("V54JG, V54NAT")), c.rows) << c.name;
        EXPECT_EQ(rejected.size(), c.logged) << c.name << rejected.join(u'\n').toStdString();
        rejected.clear();
    }
}

// A new leaver row takes the id of its track: of the school's track rows
// of its key the one of the smallest id, texts compared as the database
// compares them, a flag that is Null found by no line.
TEST_F(LeaverReaderTest, NewLeaverTakesTheFirstTrackOfItsKey)
{
    // One stored track row; the specialist class and the second focus are blank in all of them, as
    // in the lines, so that only the fields listed here decide the match.
    struct Track {
        int id;
        const char* grade;
        const char* track;
        const char* focus;  // Null when empty
        const char* flag;   // "-1", "0" or "NULL"
    };
    struct Case {
        const char* name;
        std::vector<Track> tracks;  // in the order they are stored
        QString line;               // from position 9
        const char* parent;
    };
    // Storage order must not matter: the ids 20 and 5 give 5 whichever is stored first. Case does
    // not matter either, since "a01" matches A01. The flag does: a line with 1 takes track 4,
    // whose flag is -1, and passes over track 3.
    const Case cases[] = {
        {"the only track", {{7, "10", "A01", "LE", "0"}}, QStringLiteral("10 A01       LE  0 22008DE 00030001"), "7"},
        {"the smaller id of two stored after the larger",
         {{20, "10", "A01", "LE", "0"}, {5, "10", "A01", "LE", "0"}},
         QStringLiteral("10 A01       LE  0 22008DE 00030001"), "5"},
        {"the smaller id of two stored before the larger",
         {{5, "10", "A01", "LE", "0"}, {20, "10", "a01", "LE", "0"}},
         QStringLiteral("10 A01       LE  0 22008DE 00030001"), "5"},
        {"a track in other case", {{8, "10", "a01", "le", "0"}}, QStringLiteral("10 A01       LE  0 22008DE 00030001"), "8"},
        {"the flag tells tracks apart",
         {{3, "10", "A01", "LE", "0"}, {4, "10", "A01", "LE", "-1"}},
         QStringLiteral("10 A01       LE  1 22008DE 00030001"), "4"},
        {"a Null flag is found by no line", {{6, "10", "A01", "LE", "NULL"}}, QStringLiteral("10 A01       LE  0 22008DE 00030001"),
         "Null"},
        {"a Null focus is found by no line", {{9, "10", "A01", "", "0"}}, QStringLiteral("10 A01         0 22008DE 00030001"),
         "Null"},
        {"another grade", {{2, "09", "A01", "LE", "0"}}, QStringLiteral("10 A01       LE  0 22008DE 00030001"), "Null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.survey(QStringLiteral("DELETE FROM Satz51"));
        t.survey(QStringLiteral("DELETE FROM Satz54"));
        // The flag is written into the statement as text because it may be the word NULL; the
        // other values are bound, with an empty QVariant giving a Null focus.
        for (const Track& track : c.tracks)
            t.survey(u"INSERT INTO Satz51 (V51SatzID, zSNR, V51JG, V51SGL, V51FKNEU, V51FSP, V51FSP2, V51SBH) VALUES (?, ?, ?, ?, "
                         u"'     ', ?, '  ', " + QLatin1String(track.flag) + u')',
                     {track.id, school(), QLatin1String(track.grade), QLatin1String(track.track),
                      *track.focus ? QVariant(QLatin1String(track.focus)) : QVariant()});
        read(ReadSatz54, QStringLiteral("V730"), {leaver(c.line)});
        EXPECT_EQ(rows(QStringLiteral("Satz54"), {QStringLiteral("V54Satz51ID")}, QStringLiteral("V54JG")),
                  QStringList{QLatin1String(c.parent)});
        // A leaver without a track produces one log entry and a leaver with a track none, so the
        // expected number follows from the expected parent.
        EXPECT_EQ(rejected.size(), QLatin1String(c.parent) == u"Null" ? 1 : 0);
        rejected.clear();
    }
}

// At an adult-education college a blank track comes from the marker, and
// the marker then from the track; a vocational college's grade stands at
// 20-21 and finds its track by it.
TEST_F(LeaverReaderTest, LeaverTrackAndMarkerBySchoolKind)
{
    const QStringList columns{QStringLiteral("V54JG"), QStringLiteral("V54SFZ"), QStringLiteral("V54SGL"),
                              QStringLiteral("V54Satz51ID")};
    asAdultEducationCollege(QStringLiteral("100002"));
    t.survey(QStringLiteral("INSERT INTO Satz51 (V51SatzID, zSNR, V51JG, V51SGL, V51FKNEU, V51FSP, V51FSP2, V51SBH) VALUES "
                            "(4, ?, '91', 'ABC', '     ', '  ', '  ', 0)"),
             {school()});
    // The line names the marker K and leaves the track blank. The track ABC has to be filled in
    // before the parent is looked up, otherwise track 4 would not be found.
    read(ReadSatz54, QStringLiteral("V730"), {leaver(u"91K" + QString(14, u' ') + u"0 22008DE 00030001")});
    EXPECT_EQ(rows(QStringLiteral("Satz54"), columns, QStringLiteral("V54JG")), QStringList{QStringLiteral("91|K|ABC|4")});

    t.survey(QStringLiteral("DELETE FROM Satz54"));
    asVocationalCollege(QStringLiteral("100002"));
    // Track 4 with grade 91 is still stored and has the same track code. Only the grade 01 from
    // positions 20-21 leads to id 9; the 99 at the start of the line would match neither row.
    t.survey(QStringLiteral("INSERT INTO Satz51 (V51SatzID, zSNR, V51JG, V51SGL, V51FKNEU, V51FSP, V51FSP2, V51SBH) VALUES "
                            "(9, ?, '01', 'ABC', '     ', '  ', '  ', 0)"),
             {school()});
    read(ReadSatz54, QStringLiteral("V730"), {leaver(QStringLiteral("99XABC     01    0 22008DE 00030001"))});
    EXPECT_EQ(rows(QStringLiteral("Satz54"), columns, QStringLiteral("V54JG")), QStringList{QStringLiteral("01| |ABC|9")});
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

// --- round trips -------------------------------------------------------------------

// The writers' lines of a school read back in merge mode into its emptied
// tables give the rows it had (Null and blanks alike; the leavers through
// their track, whose id is new).
class SchoolDataRoundTripTest : public LeaverReaderTest {
public:
    // Runs a statement for the current school and returns its rows in a form that can be compared:
    // Null and blanks become the same empty text, and empty fields at the end are cut. "91|K|Null|
    // 3|Null" becomes "91|K||3". Null and 0 remain different.
    QStringList snapshot(const QString& statement)
    {
        auto rs = t.app.db.SurveyDb->openRecordset(statement, {school()});
        EXPECT_TRUE(rs.ok()) << statement.toStdString();
        // RowTexts is given the number of columns, so the statement is opened once beforehand to
        // learn it.
        const int columns = rs.ok() ? rs.value()->fieldCount() : 0;
        QStringList out = testing_support::RowTexts(*t.app.db.SurveyDb, statement, {school()}, columns);
        for (QString& row : out) {
            QStringList parts = row.split(u'|');
            for (QString& part : parts)
                part = part == u"Null" ? QString() : part.trimmed();
            while (!parts.isEmpty() && parts.last().isEmpty())
                parts.removeLast();
            row = parts.join(u'|');
        }
        return out;
    }

    // Writes the lines, takes the snapshots, empties the tables, reads the lines back and
    // compares. The types are read in the order given, so 51 has to stand before 54: the leavers
    // look for their new track ids while they are read. Each type also names its table, as in
    // Satz51.
    void expectRoundTrip(const std::vector<std::pair<const char*, Reader>>& types, const QStringList& statements)
    {
        QStringList lines{testing_support::HeaderLine(school(), QStringLiteral("V730"))};
        for (const auto& [type, reader] : types) {
            const transfer::RecordWriterDef* writer = transfer::FindRecordWriter(QLatin1String(type));
            // A fatal assertion leaves only this function, which is why it returns void; the
            // calling test would go on, but the call is its last statement.
            ASSERT_NE(writer, nullptr) << type;
            lines += writeOne(*writer);
        }
        std::vector<QStringList> before;
        for (const QString& statement : statements) {
            before.push_back(snapshot(statement));
            // An empty snapshot would equal an empty result later and prove nothing, so each
            // statement must return rows before the tables are emptied.
            EXPECT_FALSE(before.back().isEmpty()) << statement.toStdString();
        }
        for (const auto& [type, reader] : types)
            t.survey(u"DELETE FROM Satz" + QLatin1String(type) + u" WHERE zSNR = ?", {school()});
        // The readers are called directly here, so the version of the lines and the import state
        // have to be set by hand first.
        values.FileVersionCode = QStringLiteral("V730");
        values.RecordFileImportActive = true;
        const RecordFileText text(lines);
        ReaderCall call{t.app, text, values};
        for (const auto& [type, reader] : types)
            reader(call, false);
        EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
        for (int i = 0; i < statements.size(); ++i)
            EXPECT_EQ(snapshot(statements[i]), before[i]) << statements[i].toStdString();
    }

    // Stores a religion row with a few counts and then sets the remaining Null counts to 0.
    // snapshot() keeps Null and 0 apart, so a count left Null could differ after the reading.
    void addReligionRow(const char* level, const char* focus, const char* track)
    {
        t.survey(QStringLiteral("INSERT INTO Satz42 (zSNR, S42SL, S42FSP, S42SGL, S4222, S4222W, S4223, S4227W, S4239, S4250, "
                                "S4228, S4229W, S4235, S4236W, S4237, S4238W) VALUES (?, ?, ?, ?, 12, 5, 3, 1, 2, 4, 6, 1, 2, 3, "
                                "4, 5)"),
                 {school(), QLatin1String(level), QLatin1String(focus), QLatin1String(track)});
        // Every count filled, so that the stored totals are sums.
        for (const char* group : {"22", "23", "24", "25", "26", "27", "39", "50", "28", "29", "35", "36", "37", "38"})
            for (const char* girls : {"", "W"})
                t.survey(u"UPDATE Satz42 SET S42" + QLatin1String(group) + QLatin1String(girls) + u" = 0 WHERE S42"
                         + QLatin1String(group) + QLatin1String(girls) + u" IS NULL");
    }

    // A track with two leaver rows.
    void addTrack(int id, const char* grade, const char* marker, const char* trackCode, const char* specialistClass)
    {
        // V51FK, V51SP and V51BG are cut from the specialist class and the track just as the
        // reader derives them (12345 gives 12, ABC gives A and BC). Other values here would not
        // come back, since kTracks compares these columns.
        t.survey(QStringLiteral("INSERT INTO Satz51 (V51SatzID, zSNR, V51JG, V51SFZ, V51SGL, V51FK, V51FKNEU, V51FSP, V51FSP2, "
                                "V51SBH, V5191, V5191W, V5192, V5193W, V5194, V51MEMO, V51BEST, V51JAHR, V51Vorgabe, V51SP, "
                                "V51BG) VALUES (?, ?, ?, ?, ?, ?, ?, 'LE', '  ', 0, 4, 2, 1, 3, 7, 'Bemerkung', '1', '2024', "
                                "0, ?, ?)"),
                 {id, school(), QLatin1String(grade), QLatin1String(marker), QLatin1String(trackCode),
                  QString::fromLatin1(specialistClass).left(2), QLatin1String(specialistClass),
                  QString::fromLatin1(trackCode).left(1), QString::fromLatin1(trackCode).right(2)});
        // Two nationalities under one track give two leaver rows with different keys; with equal
        // keys the merge would add them up into one.
        for (const char* nation : {"DE", "PL"})
            t.survey(QStringLiteral("INSERT INTO Satz54 (zSNR, V54Satz51ID, V54AART, V54JAHRG, V54NAT, V5462, V5462W) "
                                    "VALUES (?, ?, '2', '2008', ?, 3, 1)"),
                     {school(), id, QLatin1String(nation)});
    }
};

const QString kReligion = QStringLiteral(
    "SELECT S42SL, S42FSP, S42SGL, S4222, S4222W, S4223, S4227W, S4239, S4250, S4228, S4229W, S4231, S4231W, S4235, "
    "S4236W, S4237, S4238W, S42KLDZ, S42SORT FROM Satz42 WHERE zSNR = ? ORDER BY S42SL, S42FSP");
// V51SatzID is left out because the reading gives new ids. Of the counts only those that addTrack
// fills are selected; the ones it leaves Null are not compared.
const QString kTracks = QStringLiteral(
    "SELECT V51JG, V51SFZ, V51SGL, V51FK, V51FKNEU, V51FSP, V51FSP2, V51SBH, V5191, V5191W, V5192, V5193W, V5194, V51MEMO, "
    "V51BEST, V51JAHR, V51Vorgabe, V51SP, V51BG FROM Satz51 WHERE zSNR = ? ORDER BY V51JG, V51SGL");
// The join replaces the comparison of ids: a leaver appears only if its parent id leads to a
// stored track, and the grade and track beside it show that it is the right one.
const QString kLeavers = QStringLiteral(
    "SELECT V51JG, V51SGL, V51FKNEU, V54AART, V54JAHRG, V54NAT, V5462, V5462W FROM Satz51 INNER JOIN Satz54 ON "
    "Satz51.V51SatzID = Satz54.V54Satz51ID WHERE Satz54.zSNR = ? ORDER BY V51JG, V51SGL, V54NAT");

TEST_F(SchoolDataRoundTripTest, GrammarSchoolComesBack)
{
    asGymnasium();
    t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81KLAK, K81JG, K81S, K81SW) VALUES (?, '05A', '05', 28, 13)"), {school()});
    // The level 05 belongs to the class stored above and EF is a level that is no number; the same
    // pair of cases returns in the tracks below. The rows must exist before the sums and sort keys
    // are set, and both must be done before the snapshot.
    addReligionRow("05 ", "  ", "   ");
    addReligionRow("EF ", "  ", "   ");
    ASSERT_TRUE(surveys::scd011::SumPupilsForSCD011(t.app).ok());
    // The reading sets the order groups afterwards, as a stored school has them.
    ASSERT_TRUE(surveys::scd011::SetReligionSortKeys(t.app).ok());
    addTrack(1, "10", " ", "A01", "     ");
    addTrack(2, "EF", " ", "A02", "     ");
    expectRoundTrip({{"42", ReadSatz42}, {"51", ReadSatz51}, {"54", ReadSatz54}}, {kReligion, kTracks, kLeavers});
}

TEST_F(SchoolDataRoundTripTest, VocationalCollegeComesBack)
{
    asVocationalCollege();
    t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81KLAK, K81SGL, K81FSP, K81S, K81SW) VALUES (?, '01A', 'FOS', 'LE', 20, 9)"),
             {school()});
    // This row matches the class above in track and focus, while the BFS row has no class of its
    // own, so both situations go through the writer and the reader.
    addReligionRow("FOS", "LE", "   ");
    addReligionRow("BFS", "  ", "   ");
    ASSERT_TRUE(surveys::scd011::SumPupilsForSCD011(t.app).ok());
    addTrack(1, "01", " ", "ABC", "10501");
    addTrack(2, "02", " ", "ABD", "     ");
    expectRoundTrip({{"42", ReadSatz42}, {"51", ReadSatz51}, {"54", ReadSatz54}}, {kReligion, kTracks, kLeavers});
}

TEST_F(SchoolDataRoundTripTest, AdultEducationCollegeTracksComeBack)
{
    asAdultEducationCollege();
    // The markers must fit the keys stored by the fixture, K with ABC and M with ABD. The reader
    // derives the marker from the track, so another pair would come back changed.
    addTrack(1, "91", "K", "ABC", "12345");
    addTrack(2, "92", "M", "ABD", "     ");
    expectRoundTrip({{"51", ReadSatz51}, {"54", ReadSatz54}}, {kTracks, kLeavers});
}

TEST_F(SchoolDataRoundTripTest, DeferredEntrantsOfAPrimarySchoolComeBack)
{
    asPrimarySchoolOfCompound();
    // Four different counts show up any exchange between the columns. With a single row the
    // statement needs no order.
    t.survey(QStringLiteral("INSERT INTO Satz43 (zSNR, S4341, S4341W, S4341A, S4341AW, S43Version) VALUES (?, 7, 3, 2, 1, '24')"), {school()});
    expectRoundTrip({{"43", ReadSatz43}},
                    {QStringLiteral("SELECT S4341, S4341W, S4341A, S4341AW, S43Version FROM Satz43 WHERE zSNR = ?")});
}

// Mutated leaver lines in both modes: the other school's rows stay and the
// database stays sound.
TEST_F(LeaverReaderTest, MutatedLeaverLinesLeaveTheOtherSchoolAlone)
{
    t.survey(QStringLiteral("INSERT INTO Satz51 (V51SatzID, zSNR, V51JG, V51SGL, V51FKNEU, V51FSP, V51FSP2, V51SBH) VALUES "
                            "(3, ?, '10', 'A01', '     ', 'LE', '  ', 0)"),
             {school()});
    // Both starting lines are valid and have the key of the stored track, so the changes begin
    // from lines that really find a row. The list of versions covers the different layouts of the
    // two records.
    readMutatedLines({track(QStringLiteral("10 A01       LE  0"), kCounts, QStringLiteral("Bemerkung")),
                      leaver(QStringLiteral("10 A01       LE  0 22008DE 00030001"))},
                     {ReadSatz51, ReadSatz54},
                     {QStringLiteral("V730"), QStringLiteral("V720"), QStringLiteral("V660"), QStringLiteral("V640"),
                      QStringLiteral("V610"), QString()},
                     {QStringLiteral("Satz51"), QStringLiteral("Satz54")}, QStringLiteral("100003"), 51, 40);
}

}  // namespace

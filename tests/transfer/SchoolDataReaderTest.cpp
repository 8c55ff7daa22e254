/*
 * Runs the readers of school-data records 42, 43 and 45 to 49 against a survey database and checks
 * what they store. A test first sets the current school, then builds record lines, hands them to a
 * reader through read() with a file version and a mode, and compares the table rows as text. The
 * school has to come first, because line() and rows() both take its number at the moment of the
 * call. Merge mode, the default, adds a line's counts to a matching row; replace mode deletes the
 * school's rows and stores one per line. Messages about fields that could not be stored gather in
 * rejected, which a test checks and, if it expects one midway, clears.
 */
#include "ReaderTestSupport.h"

#include "platform/db/Database.h"
#include "transfer/reader/RecordFileText.h"
#include "transfer/reader/SchoolDataReaders.h"

#include <gtest/gtest.h>

using namespace transfer::reader;
using testing_support::ReaderTest;
using testing_support::RecordLine;
using testing_support::Reader;

namespace {

// Counts of four digits from `from` on: "0001" "0002" ...
QString Numbers(int from, int count)
{
    QString text;
    // Padding only widens a number: 7 becomes "0007", but 10000 would take five characters and
    // shift every count after it. In a block starting at position 9, the n-th number begins at 9 +
    // 4 * (n - 1), so the expected values below also show which position a column was read from.
    for (int i = 0; i < count; ++i)
        text += QString::number(from + i).rightJustified(4, u'0');
    return text;
}

// Adds to ReaderTest the clearing of the tables and short forms for building lines and reading
// rows. GoogleTest constructs a new fixture for each test, so no test sees the rows of an earlier
// one, while cases looping inside one test share the tables and have to clean up themselves.
class SchoolDataReaderTest : public ReaderTest {
public:
    SchoolDataReaderTest()
    {
        // Besides the readers' own tables this clears Satz20, the import log, and Satz81, the
        // class data from which the totals of record 42 are taken. Leftover rows in either would
        // change the expected results.
        for (const char* table : {"Satz20", "Satz42", "Satz43", "Satz45", "Satz46", "Satz47", "Satz48", "Satz49", "Satz81"})
            t.survey(u"DELETE FROM " + QLatin1String(table));
    }

    // Read afresh on each call, since several tests change the school midway. A line built before
    // the change keeps the old number.
    QString school() const { return t.app.school.CurrentSchoolNumber; }

    // Field positions count from 1, so position 9 is index 8 of the string. The length is passed
    // explicitly because ReadSatz42 tells some layouts apart by it.
    QString line(const QString& type, int length, std::initializer_list<std::pair<int, QString>> fields = {}) const
    {
        return RecordLine(type, school(), length, fields);
    }

    // Gives one text per row, the columns joined by "|" and an empty database value shown as
    // "Null". The default order sorts by the school number, which is equal in all selected rows,
    // so a test expecting several rows must pass an order of its own. Table and order go into the
    // SQL text as they are; only the school number is bound.
    QStringList rows(const QString& table, const QStringList& columns, const QString& order = QStringLiteral("zSNR"))
    {
        return testing_support::RowTexts(*t.app.db.SurveyDb,
                                         u"SELECT * FROM " + table + u" WHERE zSNR = ? ORDER BY " + order, {school()},
                                         columns);
    }

    void asSchoolOfForm(const QString& form)
    {
        // The form is assigned after asGymnasium so that it stands whatever that call has set.
        asGymnasium(QStringLiteral("100002"));
        t.app.school.SchoolForm = form;
    }
};

// Each reader acts only for its schools: elsewhere not even replace mode
// deletes the school's rows.
TEST_F(SchoolDataReaderTest, ReadersOutsideTheirSchoolsTouchNothing)
{
    struct Case {
        Reader reader;
        const char* table;
        const char* type;
        std::function<void(SchoolDataReaderTest&)> school;
    };
    // Pairs each reader with a school it must ignore. The form decides finely: the readers of 43
    // and 48 ignore the gymnasium but act for form "G ", while that of 49 does the reverse.
    const Case cases[] = {
        {ReadSatz42, "Satz42", "42", [](SchoolDataReaderTest& f) { f.asAdultEducationCollege(); }},
        {ReadSatz43, "Satz43", "43", [](SchoolDataReaderTest& f) { f.asGymnasium(); }},
        {ReadSatz45, "Satz45", "45", [](SchoolDataReaderTest& f) { f.asGymnasium(); }},
        {ReadSatz46, "Satz46", "46", [](SchoolDataReaderTest& f) { f.asVocationalCollege(); }},
        {ReadSatz47, "Satz47", "47", [](SchoolDataReaderTest& f) { f.asVocationalCollege(); }},
        {ReadSatz48, "Satz48", "48", [](SchoolDataReaderTest& f) { f.asGymnasium(); }},
        {ReadSatz49, "Satz49", "49", [](SchoolDataReaderTest& f) { f.asSchoolOfForm(QStringLiteral("G ")); }},
    };
    for (const Case& c : cases) {
        // Must precede the inserts and line(), which both use the number of the school set here.
        c.school(*this);
        const QString table = QLatin1String(c.table);
        t.survey(u"INSERT INTO " + table + u" (zSNR) VALUES (?)", {school()});
        // The log row is there because ReadSatz42 in replace mode also deletes the school's SCD011
        // entries; a reader that does not act must leave it in place.
        t.survey(QStringLiteral("INSERT INTO Satz20 (zSNR, I20BELEG) VALUES (?, 'SCD011')"), {school()});
        for (const bool deleteFirst : {true, false})
            read(c.reader, QStringLiteral("V730"), {line(QLatin1String(c.type), 136, {{9, Numbers(1, 32)}})}, deleteFirst);
        EXPECT_EQ(t.surveyCount(table, school()), 1) << c.table;
        EXPECT_EQ(t.surveyCount(QStringLiteral("Satz20"), school()), 1) << c.table;
        t.survey(u"DELETE FROM " + table);
        // Satz20 is filled in every case, so a row left here could be counted together with the
        // next case's row and turn the expected 1 into 2.
        t.survey(QStringLiteral("DELETE FROM Satz20"));
    }
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

// Record 43 is read from V730 files only; a blank field leaves its count.
TEST_F(SchoolDataReaderTest, DeferredEntrantsOnlyFromCurrentFiles)
{
    asSchoolOfForm(QStringLiteral("G "));
    const QStringList columns{QStringLiteral("S4341"), QStringLiteral("S4341W"), QStringLiteral("S4341A"),
                              QStringLiteral("S4341AW"), QStringLiteral("S43Version")};
    // The stored row covers three situations at once: filled counts (5 and 1), a filled count that
    // meets a blank field (2), and an empty one (NULL).
    t.survey(QStringLiteral("INSERT INTO Satz43 (zSNR, S4341, S4341W, S4341A, S4341AW) VALUES (?, 5, 2, NULL, 1)"), {school()});
    const QStringList file{line(QStringLiteral("43"), 24, {{9, QStringLiteral("0003    00040001")}}),
                           line(QStringLiteral("43"), 24, {{9, QStringLiteral("0001000100010001")}})};

    // Another version: merge leaves the row, replace deletes it and adds none.
    read(ReadSatz43, QStringLiteral("V720"), file);
    EXPECT_EQ(rows(QStringLiteral("Satz43"), columns), QStringList{QStringLiteral("5|2|Null|1|Null")});
    EXPECT_TRUE(rejected.isEmpty());

    // Merge: the blank S4341W keeps 2 for the first line; an empty count takes the number.
    read(ReadSatz43, QStringLiteral("V730"), file);
    // Traced over both lines: S4341 is 5 + 3 + 1 = 9, S4341W is 2 + 1 = 3, S4341A starts from NULL
    // and becomes 4 + 1 = 5, S4341AW is 1 + 1 + 1 = 3.
    EXPECT_EQ(rows(QStringLiteral("Satz43"), columns), QStringList{QStringLiteral("9|3|5|3|24")});

    // Replace: every line a row of its own, a blank field 0.
    read(ReadSatz43, QStringLiteral("V730"), file, true);
    EXPECT_EQ(rows(QStringLiteral("Satz43"), columns, QStringLiteral("S4341 DESC")),
              (QStringList{QStringLiteral("3|0|4|1|24"), QStringLiteral("1|1|1|1|24")}));
    // Replace mode deletes before the version matters: the two rows just stored go, and the V720
    // lines bring no new ones.
    read(ReadSatz43, QStringLiteral("V720"), file, true);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz43"), school()), 0);
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

// Records 45 to 47: one row per school, added into by every merged line.
TEST_F(SchoolDataReaderTest, TeacherMovementsAndCareGroupsAddIntoTheSchoolsRow)
{
    asWaldorfSchool();  // private, and a school with care groups
    const QString arrivals = line(QStringLiteral("45"), 56, {{9, Numbers(1, 12)}});
    read(ReadSatz45, QStringLiteral("V730"), {arrivals, arrivals});
    // The first line creates the row and the second adds to it within the same call: S4501 is the
    // first number (1 + 1), S4505W the tenth (10 + 10), S4531W the twelfth (12 + 12). The next
    // call adds the line a third time, giving 3 and 36.
    EXPECT_EQ(rows(QStringLiteral("Satz45"), {QStringLiteral("S4501"), QStringLiteral("S4505W"), QStringLiteral("S4531W")}),
              QStringList{QStringLiteral("2|20|24")});
    read(ReadSatz45, QStringLiteral("V730"), {arrivals});
    EXPECT_EQ(rows(QStringLiteral("Satz45"), {QStringLiteral("S4501"), QStringLiteral("S4531W")}),
              QStringList{QStringLiteral("3|36")});

    const QString departures = line(QStringLiteral("46"), 72, {{9, Numbers(1, 16)}});
    read(ReadSatz46, QStringLiteral("V730"), {departures});
    // A second call instead of a second line in one file: the row must be found again in the
    // database. The last three columns hold numbers 14, 15 and 16, doubled to 28, 30 and 32.
    read(ReadSatz46, QStringLiteral("V730"), {departures});
    EXPECT_EQ(rows(QStringLiteral("Satz46"), {QStringLiteral("S4601"), QStringLiteral("S4607W"), QStringLiteral("S4631"),
                                              QStringLiteral("S4631W")}),
              QStringList{QStringLiteral("2|28|30|32")});

    // The four S1 counts stay those of the first line.
    const QStringList care{line(QStringLiteral("47"), 56, {{9, Numbers(1, 12)}}),
                           line(QStringLiteral("47"), 56, {{9, Numbers(101, 12)}})};
    read(ReadSatz47, QStringLiteral("V730"), care);
    // The lines carry 1 to 12 and 101 to 112. The first and last four numbers add up, as in 1 +
    // 101 = 102 and 12 + 112 = 124, while numbers 5 to 8 belong to the S1 columns and keep the
    // first line's 5 and 8.
    EXPECT_EQ(rows(QStringLiteral("Satz47"),
                   {QStringLiteral("S47GA"), QStringLiteral("S47SBAAN"), QStringLiteral("S47S1AG"), QStringLiteral("S47S1SAA"),
                    QStringLiteral("S47P1AG"), QStringLiteral("S47P1SAA")}),
              QStringList{QStringLiteral("102|108|5|8|118|124")});

    // Replace mode: a row per line.
    read(ReadSatz47, QStringLiteral("V730"), care, true);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz47"), school()), 2);
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

// Record 48 holds a grade and a count, and merge mode looks for the row of the same grade. The
// test covers a stored grade, a new grade with a blank count, and a grade made of NUL characters.
TEST_F(SchoolDataReaderTest, AllDayPupilsPerGrade)
{
    asSchoolOfForm(QStringLiteral("G "));
    const QStringList columns{QStringLiteral("S48JG"), QStringLiteral("S48BS")};
    t.survey(QStringLiteral("INSERT INTO Satz48 (zSNR, S48JG, S48BS) VALUES (?, '05', 12)"), {school()});
    const QString grade5 = line(QStringLiteral("48"), 14, {{9, QStringLiteral("050008")}});
    const QString blankCount = line(QStringLiteral("48"), 14, {{9, QStringLiteral("06")}});
    QString nul = line(QStringLiteral("48"), 14, {{11, QStringLiteral("0004")}});
    // The two NUL characters overwrite positions 9 and 10, the grade. The reader is expected to
    // store them as an empty text, not as Null, with the count of 4 intact.
    nul[8] = QChar(0);
    nul[9] = QChar(0);
    read(ReadSatz48, QStringLiteral("V730"), {grade5, blankCount, nul});
    // Grade 05 has 12 stored and 8 read, so 20. The empty grade sorts before the others, which is
    // why grade 05 is found at index 1 further down.
    EXPECT_EQ(rows(QStringLiteral("Satz48"), columns, QStringLiteral("S48JG")),
              (QStringList{QStringLiteral("|4"), QStringLiteral("05|20"), QStringLiteral("06|Null")}));
    // The new grade with a blank count is stored and logged.
    ASSERT_EQ(rejected.size(), 1);
    EXPECT_TRUE(rejected[0].startsWith(QStringLiteral("S48BS"))) << rejected[0].toStdString();
    // The expected message has to go, or the final check for an empty list would fail on it.
    rejected.clear();

    // A second reading adds again; replace mode takes the blank as 0.
    read(ReadSatz48, QStringLiteral("V730"), {grade5});
    EXPECT_EQ(rows(QStringLiteral("Satz48"), columns, QStringLiteral("S48JG")).at(1), QStringLiteral("05|28"));
    // Replace mode does not combine lines of one grade, so grade 05 appears twice with 8 each. The
    // row with the empty grade disappears with the other old rows.
    read(ReadSatz48, QStringLiteral("V730"), {grade5, grade5, blankCount}, true);
    EXPECT_EQ(rows(QStringLiteral("Satz48"), columns, QStringLiteral("S48JG, S48BS")),
              (QStringList{QStringLiteral("05|8"), QStringLiteral("05|8"), QStringLiteral("06|0")}));
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

// Record 49 before and after V640: the kind of course in front of the grade.
TEST_F(SchoolDataReaderTest, PracticeCoursesByVersion)
{
    asGymnasium();
    const QStringList columns{QStringLiteral("S49ART"), QStringLiteral("S49JG"), QStringLiteral("S49AS")};
    // In V640 the grade stands at positions 9 and 10 and the count follows, so S49ART stays Null.
    // The second file adds to the same grade: 12 + 3 = 15.
    read(ReadSatz49, QStringLiteral("V640"), {line(QStringLiteral("49"), 14, {{9, QStringLiteral("090012")}})});
    read(ReadSatz49, QStringLiteral("V640"), {line(QStringLiteral("49"), 14, {{9, QStringLiteral("090003")}})});
    EXPECT_EQ(rows(QStringLiteral("Satz49"), columns), QStringList{QStringLiteral("Null|09|15")});

    // Without this the V640 row with its empty S49ART would turn up among the V660 rows.
    t.survey(QStringLiteral("DELETE FROM Satz49"));
    const QStringList v660{line(QStringLiteral("49"), 16, {{9, QStringLiteral("A1090012")}}),
                           line(QStringLiteral("49"), 16, {{9, QStringLiteral("B1090002")}}),
                           line(QStringLiteral("49"), 16, {{9, QStringLiteral("A1090001")}})};
    // The two characters in front of the grade are part of the merge key: the A1 lines add up to
    // 12 + 1 = 13, and B1 keeps a row of its own although the grade is the same.
    read(ReadSatz49, QStringLiteral("V660"), v660);
    EXPECT_EQ(rows(QStringLiteral("Satz49"), columns, QStringLiteral("S49ART")),
              (QStringList{QStringLiteral("A1|09|13"), QStringLiteral("B1|09|2")}));
    read(ReadSatz49, QStringLiteral("V660"), v660, true);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz49"), school()), 3);
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

// --- record 42 -------------------------------------------------------------------

const QStringList k42Columns{QStringLiteral("S42SL"), QStringLiteral("S42FSP"), QStringLiteral("S42SGL"),
                             QStringLiteral("S4222"), QStringLiteral("S4227W"), QStringLiteral("S4239"),
                             QStringLiteral("S4250"), QStringLiteral("S4228"), QStringLiteral("S4238W")};

// The short layout of V720 by the line's length, and the long layout.
TEST_F(SchoolDataReaderTest, ReligionLayoutsByVersionAndLength)
{
    asSchoolOfForm(QStringLiteral("H "));
    struct Case {
        const char* version;
        QString line;
        const char* row;
    };
    // The counts start after a key of 3, 5 or 8 characters, and the lengths follow: 8 + 3 + 26 * 4
    // = 115, 8 + 5 + 26 * 4 = 117, 8 + 5 + 28 * 4 = 125, 8 + 8 + 30 * 4 = 136. S4239 and S4250 sit
    // in front of S4228, so S4228 moves from number 13 to 15 and then 17. A count its layout lacks
    // is stored as 0, a missing key part as Null.
    const Case cases[] = {
        {"V720", line(QStringLiteral("42"), 115, {{9, u"05 " + Numbers(1, 26)}}), "05 |Null|Null|1|12|0|0|13|26"},
        {"V720", line(QStringLiteral("42"), 117, {{9, u"05 A1" + Numbers(1, 26)}}), "05 |A1|Null|1|12|0|0|13|26"},
        {"V720", line(QStringLiteral("42"), 125, {{9, u"05 A1" + Numbers(1, 28)}}), "05 |A1|Null|1|12|13|0|15|28"},
        {"V720", line(QStringLiteral("42"), 136, {{9, u"05      " + Numbers(1, 32)}}), "05 |  |   |1|12|13|15|17|30"},
        {"V730", line(QStringLiteral("42"), 136, {{9, u"06      " + Numbers(1, 32)}}), "06 |  |   |1|12|13|15|17|30"},
        {"", line(QStringLiteral("42"), 128, {{9, u"07      " + Numbers(1, 30)}}), "07 |  |   |1|12|13|0|15|28"},
    };
    for (const Case& c : cases) {
        // Replace mode removes the previous case's row, so exactly one row is left to compare.
        read(ReadSatz42, QLatin1String(c.version), {c.line}, true);
        EXPECT_EQ(rows(QStringLiteral("Satz42"), k42Columns), QStringList{QLatin1String(c.row)}) << c.version << " "
                                                                                                 << c.line.size();
    }
    // Replace mode: every line a row, also two of the same grade.
    const Case& current = cases[4];
    // The line comes from the fifth case, the V730 one; a case inserted before it would shift the
    // index.
    read(ReadSatz42, QStringLiteral("V730"), {current.line, current.line}, true);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz42"), school()), 2);
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

// Merge mode finds a line's row by the key of the school's kind; a second
// reading adds every count again.
TEST_F(SchoolDataReaderTest, ReligionLinesMergeByTheKeyOfTheSchoolsKind)
{
    struct Case {
        std::function<void(SchoolDataReaderTest&)> school;
        QString key;  // characters 9-16
        const char* stored;
    };
    // Which part of the key counts depends on the school: positions 9-10 the grade, 11-13 a code
    // that goes to S42SGL at the primary school and to S42SL at the vocational college, 14 the
    // S42FSP of the Waldorf school, 15-16 that of the special-needs school and the vocational
    // college. Parts that do not count are stored as blanks.
    const Case cases[] = {
        {[](SchoolDataReaderTest& f) { f.asGymnasium(); }, QStringLiteral("05XYZ AB"), "05 |  |   "},
        {[](SchoolDataReaderTest& f) { f.asPrimarySchoolOfCompound(); }, QStringLiteral("01GS1 AB"), "01 |  |GS1"},
        {[](SchoolDataReaderTest& f) { f.asWaldorfSchool(); }, QStringLiteral("01GS1AAB"), "   |A |   "},
        {[](SchoolDataReaderTest& f) { f.asSpecialNeedsSchool(); }, QStringLiteral("01GS1 LE"), "   |LE|   "},
        {[](SchoolDataReaderTest& f) { f.asVocationalCollege(); }, QStringLiteral("01FOS LE"), "FOS|LE|   "},
    };
    const QStringList keyAndCounts{QStringLiteral("S42SL"), QStringLiteral("S42FSP"), QStringLiteral("S42SGL"),
                                   QStringLiteral("S4222"), QStringLiteral("S4238W")};
    for (const Case& c : cases) {
        c.school(*this);
        const QString first = line(QStringLiteral("42"), 136, {{9, c.key + Numbers(1, 32)}});
        // The same key with other characters outside it.
        QString second = first;
        // Index 16 is the first count after the key, S4222. It becomes 10, so the two lines add up
        // to 1 + 10 = 11, while the unchanged S4238W gives 30 + 30 = 60.
        second.replace(16, 4, QStringLiteral("0010"));
        read(ReadSatz42, QStringLiteral("V730"), {first, second});
        const QString stored = QLatin1String(c.stored);
        EXPECT_EQ(rows(QStringLiteral("Satz42"), keyAndCounts), QStringList{stored + u"|11|60"}) << c.stored;
        // The rows now come from the database instead of the same file. If the key were stored
        // differently from how it is looked up, a second row would appear instead of 22 and 120.
        read(ReadSatz42, QStringLiteral("V730"), {first, second});
        EXPECT_EQ(rows(QStringLiteral("Satz42"), keyAndCounts), QStringList{stored + u"|22|120"}) << c.stored;
        t.survey(QStringLiteral("DELETE FROM Satz42"));
    }
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

// Unlike record 43, where an empty stored count takes the line's number, record 42 leaves it
// empty. A blank count is logged only when it belongs to a new row.
TEST_F(SchoolDataReaderTest, ReligionMergeAddsIntoStoredCountsAndLogsBlankNewCounts)
{
    asGymnasium();
    // The key is written padded with blanks, the form in which the reader stores it for a
    // gymnasium, so that the grade 05 line finds this row.
    t.survey(QStringLiteral("INSERT INTO Satz42 (zSNR, S42SL, S42FSP, S42SGL, S4222, S4223) VALUES (?, '05 ', '  ', '   ', 10, NULL)"),
             {school()});
    QString grade5 = line(QStringLiteral("42"), 136, {{9, QStringLiteral("05      ") + Numbers(3, 32)}});
    QString grade6 = line(QStringLiteral("42"), 136, {{9, QStringLiteral("06      ") + Numbers(3, 32)}});
    grade6.replace(24, 4, QStringLiteral("    "));  // S4223 of the new row: blank
    read(ReadSatz42, QStringLiteral("V730"), {grade5, grade6});
    const QStringList columns{QStringLiteral("S42SL"), QStringLiteral("S4222"), QStringLiteral("S4222W"), QStringLiteral("S4223")};
    // An empty stored count stays empty; a blank count of a new row is not stored.
    EXPECT_EQ(rows(QStringLiteral("Satz42"), columns, QStringLiteral("S42SL")),
              (QStringList{QStringLiteral("05 |13|Null|Null"), QStringLiteral("06 |3|4|Null")}));
    ASSERT_EQ(rejected.size(), 1);
    EXPECT_TRUE(rejected[0].startsWith(QStringLiteral("S4223"))) << rejected[0].toStdString();
}

// Replace mode also empties the school's SCD011 import log; afterwards the
// totals of the class data and the order groups.
TEST_F(SchoolDataReaderTest, ReligionReplaceThenTotalsAndSortKeys)
{
    asSchoolOfForm(QStringLiteral("PS"));
    t.survey(QStringLiteral("INSERT INTO Satz20 (zSNR, I20BELEG) VALUES (?, 'SCD011')"), {school()});
    // An entry of another kind for the same school, to show that replace mode deletes by I20BELEG
    // and not the school's whole log.
    t.survey(QStringLiteral("INSERT INTO Satz20 (zSNR, I20BELEG) VALUES (?, 'SCD012')"), {school()});
    t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81KLAK, K81JG, K81S, K81SW) VALUES (?, '07A', '07', 25, 12)"), {school()});
    QStringList file;
    for (const char* grade : {"EF", "E1", "07"})
        file.append(line(QStringLiteral("42"), 136, {{9, QLatin1String(grade) + QStringLiteral("      ") + Numbers(1, 32)}}));
    read(ReadSatz42, QStringLiteral("V730"), file, true);
    EXPECT_EQ(testing_support::RowTexts(*t.app.db.SurveyDb, QStringLiteral("SELECT I20BELEG FROM Satz20 WHERE zSNR = ?"),
                                        {school()}, 1),
              QStringList{QStringLiteral("SCD012")});
    // Only grade 07 has class data, so it gets the totals 25 and 12 and the others 0. The class
    // data's "07" matches the stored "07 " despite the padding. S42SORT puts E1 before the
    // ordinary grades with -1 and EF after them with 1.
    EXPECT_EQ(rows(QStringLiteral("Satz42"), {QStringLiteral("S42SL"), QStringLiteral("S42SORT"), QStringLiteral("S42KLDZ"),
                                              QStringLiteral("S42KLDW"), QStringLiteral("S4237")},
                   QStringLiteral("S42SL")),
              (QStringList{QStringLiteral("07 |0|25|12|0"), QStringLiteral("E1 |-1|0|0|0"), QStringLiteral("EF |1|0|0|0")}));

    // A school without an upper level: grades beginning or ending with E first.
    asSchoolOfForm(QStringLiteral("H "));
    // Only the grade is filled in. Replace mode logs nothing for the blank counts, as the check at
    // the end of the test confirms.
    read(ReadSatz42, QStringLiteral("V730"),
         {line(QStringLiteral("42"), 136, {{9, QStringLiteral("E1")}}), line(QStringLiteral("42"), 136, {{9, QStringLiteral("10")}})},
         true);
    EXPECT_EQ(rows(QStringLiteral("Satz42"), {QStringLiteral("S42SL"), QStringLiteral("S42SORT")}, QStringLiteral("S42SL")),
              (QStringList{QStringLiteral("10 |0"), QStringLiteral("E1 |-1")}));

    // A special-needs school has no order groups.
    asSpecialNeedsSchool();
    // At this school the key is positions 15 and 16, so the grade can stay blank.
    read(ReadSatz42, QStringLiteral("V730"), {line(QStringLiteral("42"), 136, {{15, QStringLiteral("LE")}})}, true);
    EXPECT_EQ(rows(QStringLiteral("Satz42"), {QStringLiteral("S42FSP"), QStringLiteral("S42SORT")}), QStringList{QStringLiteral("LE|Null")});
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

// Mutated lines of every school-data record in both modes: the other
// school's rows stay, the database stays sound.
TEST_F(SchoolDataReaderTest, MutatedSchoolDataLinesLeaveTheOtherSchoolAlone)
{
    asSchoolOfForm(QStringLiteral("G "));
    // Set after asSchoolOfForm so that it stands whatever that call has set; the test of records
    // 45 to 47 likewise uses a private school.
    t.app.school.IsPrivateSchool = true;
    const QStringList lines{
        line(QStringLiteral("42"), 136, {{9, QStringLiteral("05      ") + Numbers(1, 32)}}),
        line(QStringLiteral("43"), 24, {{9, Numbers(1, 4)}}),
        line(QStringLiteral("45"), 56, {{9, Numbers(1, 12)}}),
        line(QStringLiteral("46"), 72, {{9, Numbers(1, 16)}}),
        line(QStringLiteral("47"), 56, {{9, Numbers(1, 12)}}),
        line(QStringLiteral("48"), 14, {{9, QStringLiteral("050008")}}),
    };
    // The versions lead the same lines down different paths: V720 makes ReadSatz42 choose its
    // layout by length and ReadSatz43 skip the lines, V660 puts two more characters in front of
    // the grade in record 49, and the empty one stands for a file without a version.
    readMutatedLines(lines, {ReadSatz42, ReadSatz43, ReadSatz45, ReadSatz46, ReadSatz47, ReadSatz48, ReadSatz49},
                     {QStringLiteral("V730"), QStringLiteral("V720"), QStringLiteral("V660"), QString()},
                     {QStringLiteral("Satz42"), QStringLiteral("Satz43"), QStringLiteral("Satz45"), QStringLiteral("Satz46"),
                      QStringLiteral("Satz47"), QStringLiteral("Satz48"), QStringLiteral("Satz49")},
                     QStringLiteral("100003"), 89, 40);
}

}  // namespace

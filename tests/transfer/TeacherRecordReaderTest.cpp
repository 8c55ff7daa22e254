/*
 * Feeds lines of teacher records to the readers and compares what they store with expected rows,
 * mostly as texts joined by "|". A test first puts rows into the survey database, then sets the
 * file's properties in the shared values (hour width, minutes per unit, reading mode), and then
 * calls read(), which hands the lines to one reader. Because values lasts for the whole test, a
 * setting made for one call still holds for the next unless it is set again. Refused lines gather
 * in rejected, and the import log is read back from Satz20. The later tests start from lines made
 * by the program's own record writers, so that writer and reader are held against each other.
 */
#include "ReaderTestSupport.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "support/LargeVocationalCollege.h"
#include "surveys/lid/TeacherRowNumbers.h"
#include "transfer/RecordOrder.h"
#include "transfer/reader/DepartmentDataReading.h"
#include "transfer/reader/FieldSpots.h"
#include "transfer/reader/HeaderRecord.h"
#include "transfer/reader/KeptFieldSpots.h"
#include "transfer/reader/ReadingUnit.h"
#include "transfer/reader/RecordFileText.h"
#include "transfer/layouts/RecordLayouts.h"
#include "transfer/reader/RecordLineCheck.h"
#include "transfer/reader/SchoolDataReaders.h"
#include "transfer/reader/SchoolRecordReader.h"
#include "transfer/reader/TeacherRecordReaders.h"

#include <QRegularExpression>

#include <map>
#include <string>

#include <gtest/gtest.h>

#include <tuple>

using namespace transfer::reader;
using testing_support::ReaderTest;
using testing_support::RecordLine;
using testing_support::kSchool;

namespace {

// Fixture of the teacher readers. It starts each test with empty teacher tables and an empty
// import log, so the expected lists can be complete lists instead of searches for single rows.
class TeacherReaderTest : public ReaderTest {
public:
    TeacherReaderTest()
    {
        // The school type is set before anything is read; the test of the large college changes it
        // again for a school of its own.
        asGymnasium(kSchool);
        t.app.school.MinutesPerUnit = 45;  // the hour model, as the file's
        // Satz20 is the import log and is emptied with the teacher tables, because software() is
        // compared as a whole list and a leftover entry would show up in it.
        for (const char* table : {"Satz20", "Satz61", "Satz62", "Satz63", "Satz64", "Satz65", "Satz66", "Satz67", "Satz68"})
            t.survey(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        // The readers reach the renumbering through this function. The real one is put in here, so
        // L61ROW and L65ROW can be checked after a call; a test may put a counting one in its
        // place before it calls read().
        services.RenumberTeacherRows = [](core::App& app, int type) { return surveys::lid::RenumberTeacherRows(app, type); };
    }

    // Runs one reader over the lines in merge mode (deleteFirst false) or replace mode (true). The
    // line list may hold records of several types, as the tests of lists and of written lines pass
    // one list to several readers in turn.
    void read(void (*reader)(ReaderCall&, bool), const QStringList& lines, bool deleteFirst,
              const QString& version = QStringLiteral("V730"))
    {
        // The version is set anew on each call. A version that a test put into values beforehand
        // is overwritten with V730 unless it is passed here as well, while the other settings in
        // values stay as they were.
        values.FileVersionCode = version;
        const RecordFileText text(lines);
        // The call holds references to the text and to values and a pointer to services, so all of
        // them have to live until the reader returns.
        ReaderCall call{t.app, text, values, &services};
        reader(call, deleteFirst);
    }

    // Gives each row as one text, its columns joined by "|". The statement needs exactly one "?",
    // which takes the school's number, and columns must equal the number of columns selected. A
    // Null shows as "Null" and an empty text as nothing, so "Abel||25" and "Abel|Null|25" are
    // different results.
    QStringList rows(const QString& statement, int columns)
    {
        return testing_support::RowTexts(*t.app.db.SurveyDb, statement, {kSchool}, columns);
    }

    // The order by L61SatzID makes the result follow the order in which teachers were added,
    // because new rows get rising ids.
    QStringList teachers()
    {
        return rows(QStringLiteral("SELECT L61LEHK, L61LNAM, L61VNAM, L61TT, L61MM, L61JJ, L61MW, L61NAT, L61RV, L61BA, L61AND, "
                                   "L61PS, L61EUNT, L61EUVD, L61JJJJ, L61LIDNR FROM Satz61 WHERE zSNR = ? ORDER BY L61SatzID"),
                    16);
    }

    // Gives the entries of the kind 'LID' as "name|version". An entry without a version ends in
    // "|Null" if the column is Null and in a bare "|" if it is empty text.
    QStringList software()
    {
        return rows(QStringLiteral("SELECT Trim(I20SVS), Trim(I20SVSVR) FROM Satz20 WHERE zSNR = ? AND I20BELEG = 'LID'"), 2);
    }

    ReadingServices services;
};

// A current teacher line (104 characters and the software fields).
QString Teacher(const QString& code, const QString& last, const QString& hours = QStringLiteral("0025.50"),
                const QString& nationality = QStringLiteral("D  "), const QString& status = QStringLiteral("A"),
                const QString& software = QStringLiteral("Personal 12345678901"))
{
    // Positions count from 1. The day and month share "0312" at 68 to 71, the three hour fields of
    // seven characters start at 84, 91 and 98 and end at 104, and the software name and version
    // take 20 characters each, 105 to 124 and 125 to 144. The default name is exactly 20
    // characters long and fills its field, so a start that is off by one would cut it.
    return RecordLine(QStringLiteral("61"), kSchool, 144,
                      {{9, code}, {13, last}, {38, QStringLiteral("Eva")}, {68, QStringLiteral("0312")},
                       {72, QStringLiteral("1970")}, {76, QStringLiteral("W")}, {77, nationality}, {80, QStringLiteral("B")},
                       {81, QStringLiteral("01")}, {83, status}, {84, hours}, {91, QStringLiteral("0020.00")},
                       {98, QStringLiteral("0019.00")}, {105, software}, {125, QStringLiteral("4.2")}});
}

// Every column of record 61, for the places found once per length of line.
enum class Field61 : std::size_t {
    // The order has to be the same as in kAllColumns61: the test casts an index of that array to
    // Field61, so a column moved in one list alone would compare the places of two different
    // fields.
    kCode, kLast, kFirst, kName, kDay, kMonth, kYear, kSex, kNationality, kDenomination, kEmployment, kStatus,
    kObligation, kReduction, kReductionUvd, kBirthYear, kSoftware, kSoftwareVersion, kCount
};
constexpr std::array<const char16_t*, 18> kAllColumns61{
    u"L61LEHK", u"L61LNAM", u"L61VNAM", u"Name",  u"L61TT",   u"L61MM",   u"L61JJ",   u"L61MW",    u"L61NAT",
    u"L61RV",   u"L61BA",   u"L61AND",  u"L61PS", u"L61EUNT", u"L61EUVD", u"L61JJJJ", u"Software", u"SoftwareVersion"};

// The position table of record 61: the start of each field by layout.
TEST_F(TeacherReaderTest, Record61FieldStartsByLayout)
{
    // starts holds the expected start of a field by column name, with 0 for a field that the
    // layout lacks. Columns left out of starts have no fixed number to meet, but their places are
    // still compared between the three ways of finding them.
    struct Case {
        const char* name;
        QString version;
        int width, length;
        std::map<std::string, int> starts;
    };
    // The starts follow from adding up widths. With hour fields of 7 the software stands at 84 + 3
    // * 7 = 105, with 5 at 84 + 3 * 5 = 99. Files before V660 have 14 more characters between
    // L61PS and L61EUNT, hence 108 instead of 94. The line with one name field lacks the first
    // name's 30 characters, so L61TT moves from 68 to 38. A start may lie past the end of the
    // line, as 82 does in a line of 81.
    const Case cases[] = {
        {"new, w 7", QStringLiteral("V730"), 7, 144,
         {{"L61LEHK", 9}, {"L61LNAM", 13}, {"L61VNAM", 38}, {"L61TT", 68}, {"L61MM", 70}, {"L61JJ", 72}, {"L61MW", 76},
          {"L61NAT", 77}, {"L61RV", 80}, {"L61BA", 81}, {"L61AND", 83}, {"L61PS", 84}, {"L61EUNT", 91}, {"L61EUVD", 98},
          {"L61JJJJ", 0}, {"Software", 105}, {"SoftwareVersion", 125}}},
        {"new, w 5", QStringLiteral("V730"), 5, 144,
         {{"L61PS", 84}, {"L61EUNT", 89}, {"L61EUVD", 94}, {"Software", 99}, {"SoftwareVersion", 119}}},
        {"old, V660 to V700", QStringLiteral("V700"), 7, 151,
         {{"L61VNAM", 38}, {"L61JJ", 72}, {"L61MW", 74}, {"L61NAT", 80}, {"L61RV", 83}, {"L61BA", 84}, {"L61AND", 86},
          {"L61PS", 87}, {"L61EUNT", 94}, {"L61EUVD", 101}, {"L61JJJJ", 108}, {"Software", 112}, {"SoftwareVersion", 132}}},
        {"old, before V660", QStringLiteral("V650"), 7, 165,
         {{"L61PS", 87}, {"L61EUNT", 108}, {"L61EUVD", 115}, {"L61JJJJ", 122}, {"Software", 126}, {"SoftwareVersion", 146}}},
        {"old, one name field", QStringLiteral("V650"), 7, 81,
         {{"Name", 13}, {"L61VNAM", 0}, {"L61TT", 38}, {"L61MM", 40}, {"L61JJ", 42}, {"L61MW", 44}, {"L61NAT", 50},
          {"L61RV", 53}, {"L61BA", 54}, {"L61AND", 56}, {"L61PS", 57}, {"L61EUNT", 64}, {"L61EUVD", 71}, {"L61JJJJ", 78},
          {"Software", 82}, {"SoftwareVersion", 102}}},
        {"empty version: old, no former hours", QString(), 7, 151, {{"L61JJ", 72}, {"L61EUNT", 94}, {"L61JJJJ", 108}}},
    };
    // Places kept from one case to the next, as a reader keeps them from one
    // call to the next, follow the version and width of each case.
    KeptFieldSpots<Field61, std::tuple<QString, bool, int>> kept;
    // Two of the cases have the same key, V650 with width 7, and differ only in the length of
    // line, 165 and 81. They therefore get the same kept places, and fit() has to notice the new
    // length, or the second case would be given the starts of the first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        values.FileVersionCode = c.version;
        values.FileHourFieldWidth = c.width;
        const CutContext context{values, t.app, c.length, false, 0};
        // The key holds the version and the width but not the length. The length reaches the kept
        // places through the context passed to fit().
        FieldSpots<Field61>& keptSpots = kept.spots(Record61Layout(), kAllColumns61, {c.version, false, c.width});
        keptSpots.fit(context);
        for (std::size_t i = 0; i < kAllColumns61.size(); ++i)
            EXPECT_EQ(keptSpots.position(static_cast<Field61>(i)),
                      FieldPosition(Record61Layout(), context, QString::fromUtf16(kAllColumns61[i])))
                << "kept " << QString::fromUtf16(kAllColumns61[i]).toStdString();
        // Here the starts are held against fixed numbers. The loops around it only compare one way
        // of finding a place with another and would also pass if all of them were wrong in the
        // same way.
        for (const auto& [column, start] : c.starts)
            EXPECT_EQ(FieldPosition(Record61Layout(), context, QString::fromStdString(column)), start) << column;
        // The places the reader finds once per length of line are the same.
        FieldSpots<Field61> spots(Record61Layout(), kAllColumns61);
        spots.fit(context);
        for (std::size_t i = 0; i < kAllColumns61.size(); ++i)
            EXPECT_EQ(spots.position(static_cast<Field61>(i)),
                      FieldPosition(Record61Layout(), context, QString::fromUtf16(kAllColumns61[i])))
                << QString::fromUtf16(kAllColumns61[i]).toStdString();
    }
    // Default data read an old version's file in the new layout.
    values.FileVersionCode = QStringLiteral("V700");
    values.ReadingDefaultData = true;
    // For the same version the case above has L61NAT at 80, because old lines keep other
    // characters between the sex and the nationality. 77 is the start in the new layout, so the
    // flag outweighs the version.
    EXPECT_EQ(FieldPosition(Record61Layout(), CutContext{values, t.app, 144, false, 0}, QStringLiteral("L61NAT")), 77);
}

// Covers the conversions of a single line: the code is stored in upper case, "ü" included, padding
// is dropped ("D  " becomes D), asterisks in nationality and status become Null, and hours are
// rounded to two decimals.
TEST_F(TeacherReaderTest, TeacherColumnsConversionsAndSoftware)
{
    // 002.125 is stored as 2.13, so the half is rounded up. Both lines name the same software and
    // version, which must give one entry in the import log, not two.
    read(ReadSatz61,
         {Teacher(QStringLiteral("mü"), QStringLiteral("Müller")),
          Teacher(QStringLiteral("AB"), QStringLiteral("Abel"), QStringLiteral("002.125"), QStringLiteral("***"), QStringLiteral("*"))},
         true);
    // New layout in a school's file: the software name stands at 105 and
    // never lands in the identification number.
    EXPECT_EQ(teachers(), (QStringList{
                              QStringLiteral("MÜ|Müller|Eva|03|12|1970|W|D|B|01|A|25.5|20|19|Null|Null"),
                              QStringLiteral("AB|Abel|Eva|03|12|1970|W|Null|B|01|Null|2.13|20|19|Null|Null"),
                          }));
    EXPECT_EQ(software(), QStringList{QStringLiteral("Personal 12345678901|4.2")});
    // The numbers count from 1 in alphabetical order, not in the order of the lines: MÜ was read
    // first and still gets 2. Code and last name sort alike here, so this does not tell which of
    // them decides.
    EXPECT_EQ(rows(QStringLiteral("SELECT L61LEHK, L61ROW FROM Satz61 WHERE zSNR = ? ORDER BY L61LEHK"), 2),
              (QStringList{QStringLiteral("AB|1"), QStringLiteral("MÜ|2")}));
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

// The file and the school may count in different units. A value is multiplied by the file's
// minutes and divided by the school's: 25.5 * 45 / 1 = 1147.5, and back 1147.5 * 1 / 45 = 25.5.
TEST_F(TeacherReaderTest, HourValuesBetweenTheModels)
{
    struct Case {
        int fileMinutes, schoolMinutes;
        QString field, stored;
    };
    for (const Case& c : {Case{45, 1, QStringLiteral("0025.50"), QStringLiteral("1147.5")},
                          Case{1, 45, QStringLiteral("1147.50"), QStringLiteral("25.5")}}) {
        // The result depends on both settings together, so each case sets both. The fixture's 45
        // for the school would otherwise remain in the first case.
        values.FileMinutesPerUnit = c.fileMinutes;
        t.app.school.MinutesPerUnit = c.schoolMinutes;
        // Replace mode removes the row of the case before, so the query can expect exactly one
        // value.
        read(ReadSatz61, {Teacher(QStringLiteral("AB"), QStringLiteral("Abel"), c.field)}, true);
        EXPECT_EQ(rows(QStringLiteral("SELECT L61PS FROM Satz61 WHERE zSNR = ?"), 1), QStringList{c.stored});
    }
}

TEST_F(TeacherReaderTest, OneNameFieldSplitOnlyAtExactlyOneComma)
{
    // The length of 81 together with V650 selects the layout with one name field, whose starts are
    // in the table test above: name at 13, day and month from 38, a year of two digits at 42,
    // hours at 57.
    const auto line = [](const QString& name) {
        return RecordLine(QStringLiteral("61"), kSchool, 81, {{9, QStringLiteral("AB")}, {13, name}, {38, QStringLiteral("0101")},
                                                             {42, QStringLiteral("70")}, {57, QStringLiteral("0025.00")}});
    };
    read(ReadSatz61, {line(QStringLiteral("Abel, Eva")), line(QStringLiteral("Abel, Eva, Dr")), line(QStringLiteral("Abel"))},
         true, QStringLiteral("V650"));
    // "Abel, Eva" has one comma and is split, the blank after the comma being dropped. With two
    // commas or none the whole text stays in the last name, and the first name becomes an empty
    // text, not Null.
    EXPECT_EQ(rows(QStringLiteral("SELECT L61LNAM, L61VNAM, L61PS FROM Satz61 WHERE zSNR = ? ORDER BY L61SatzID"), 3),
              (QStringList{QStringLiteral("Abel|Eva|25"), QStringLiteral("Abel, Eva, Dr||25"), QStringLiteral("Abel||25")}));
}

// In merge mode a line changes the row of its code and keeps that row's id. A new code gets a new
// row.
TEST_F(TeacherReaderTest, MergeKeepsIdAndWhatTheLineDoesNotSet)
{
    // This row belongs to another school and holds the highest id of the table. New ids are
    // counted over all schools: CD gets 8, although the highest id of the school being read is 5.
    t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61NAT, L61AND) VALUES (7, '100001', 'X', 'D', 'A')"));
    t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61NAT, L61AND) VALUES (5, ?, 'AB', 'TR', 'B')"), {kSchool});
    // "ab" has to find the stored AB whatever the case. Its "***" and "*" carry no value, so the
    // stored TR and B remain, while name and hours are taken from the line.
    read(ReadSatz61,
         {Teacher(QStringLiteral("ab"), QStringLiteral("Abel"), QStringLiteral("0010.00"), QStringLiteral("***"), QStringLiteral("*")),
          Teacher(QStringLiteral("CD"), QStringLiteral("Cox"))},
         false);
    EXPECT_EQ(rows(QStringLiteral("SELECT L61SatzID, L61LEHK, L61LNAM, L61NAT, L61AND, L61PS FROM Satz61 WHERE zSNR = ? ORDER BY L61SatzID"), 6),
              (QStringList{QStringLiteral("5|AB|Abel|TR|B|10"), QStringLiteral("8|CD|Cox|D|A|25.5")}));
    // Replace mode adds two lines of one code as two rows.
    read(ReadSatz61, {Teacher(QStringLiteral("AB"), QStringLiteral("Abel")), Teacher(QStringLiteral("AB"), QStringLiteral("Bebel"))}, true);
    // The school's rows 5 and 8 are gone before the new ones are added, and the other school's 7
    // is the highest id again, so the two lines get 8 and 9. Unlike in merge mode, the second AB
    // does not change the first.
    EXPECT_EQ(rows(QStringLiteral("SELECT L61SatzID, L61LNAM FROM Satz61 WHERE zSNR = ? ORDER BY L61SatzID"), 2),
              (QStringList{QStringLiteral("8|Abel"), QStringLiteral("9|Bebel")}));
}

// What the import log receives depends on the kind of reading: nothing for a department's files, a
// fixed entry for default data, and otherwise the software named in the line.
TEST_F(TeacherReaderTest, ImportLogRows)
{
    struct Case {
        const char* name;
        bool department, defaultData;
        QString software;
        QStringList logged;
    };
    // Each line carries the version 4.2 from Teacher(). With default data the line's name and
    // version are both ignored, and with a blank name the version is dropped too, so that entry
    // ends in a bare "|". The apostrophe in O'Brien has to reach the table unchanged.
    const Case cases[] = {
        {"department reading", true, false, QStringLiteral("Personal"), {}},
        {"default data", false, true, QStringLiteral("Personal"), {QStringLiteral("Vorgabedaten|8.21.1")}},
        {"teacher file", false, false, QStringLiteral("O'Brien Soft"), {QStringLiteral("O'Brien Soft|4.2")}},
        {"blank name", false, false, QStringLiteral(" "), {QStringLiteral("Unbekannte Software|")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replacing the teachers does not empty the log, so it is emptied here for each case.
        t.survey(QStringLiteral("DELETE FROM Satz20"));
        values.RecordFileImportActive = c.department;
        values.ReadingDefaultData = c.defaultData;
        read(ReadSatz61, {Teacher(QStringLiteral("AB"), QStringLiteral("Abel"), QStringLiteral("0010.00"), QStringLiteral("D  "),
                                  QStringLiteral("A"), c.software)},
             true);
        EXPECT_EQ(software(), c.logged);
    }
    // The same software twice: one row.
    values.ReadingDefaultData = false;
    // Merge mode twice with the same name and version: the second call has to find the entry of
    // the first and add none.
    read(ReadSatz61, {Teacher(QStringLiteral("AB"), QStringLiteral("Abel"))}, false);
    read(ReadSatz61, {Teacher(QStringLiteral("AB"), QStringLiteral("Abel"))}, false);
    // Counts one entry instead of comparing the whole log, because the entry of the last case
    // above is still there.
    EXPECT_EQ(software().count(QStringLiteral("Personal 12345678901|4.2")), 1);
}

// The same columns from 105 on are read differently by mode: a school's file has the software name
// there, default data the identification number.
TEST_F(TeacherReaderTest, DefaultDataTakeTheIdentificationNumber)
{
    values.ReadingDefaultData = true;
    read(ReadSatz61, {Teacher(QStringLiteral("AB"), QStringLiteral("Abel"), QStringLiteral("0010.00"), QStringLiteral("D  "),
                              QStringLiteral("A"), QStringLiteral("12345678901"))},
         true, QStringLiteral("V700"));
    // The four digits of the year show that the new layout was used in spite of V700. The old one
    // has room for two digits at 72, as the sex follows at 74.
    EXPECT_EQ(rows(QStringLiteral("SELECT L61JJ, L61LIDNR FROM Satz61 WHERE zSNR = ?"), 2), QStringList{QStringLiteral("1970|12345678901")});
}

// Builds a line of records 62 to 68: the code from 9 and, from 13 on, the remaining fields written
// side by side without separators. The caller has to give the length that belongs to the type and
// to the hour width in use.
QString Detail(const QString& type, const QString& code, const QString& rest, int length)
{
    return RecordLine(type, kSchool, length, {{9, code}, {13, rest}});
}

// Within one reading the detail calls follow each other; whatever changed
// the school's teachers between two of them (a row added, a code changed,
// a teacher line read, a teacher gone) is seen by the next call, in both
// modes.
TEST_F(TeacherReaderTest, DetailCallsOfAReadingSeeTeachersChangedBetweenThem)
{
    struct Step {
        const char* between;  // a statement run before the call; "" none
        void (*reader)(ReaderCall&, bool);
        const char* type;
        const char* code;
        const char* table;
        const char* expected;  // the parent the call's row got; "": no row, the line refused
    };
    // AB has the id 3 from the start. CD is added with id 4 and then becomes EF with the same id,
    // so a lookup by an outdated list would miss CD in the third step and EF in the fifth. In the
    // last step AB is gone, and a row tied to 3 would point to no teacher.
    const Step steps[] = {
        {"", ReadSatz62, "62", "AB", "Satz62", "3"},
        {"", ReadSatz63, "63", "AB", "Satz63", "3"},
        {"INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK) VALUES (4, ?, 'CD')", ReadSatz64, "64", "CD", "Satz64", "4"},
        {"", ReadSatz62, "62", "CD", "Satz62", "4"},
        {"UPDATE Satz61 SET L61LEHK = 'EF' WHERE L61SatzID = 4 AND zSNR = ?", ReadSatz63, "63", "EF", "Satz63", "4"},
        {"DELETE FROM Satz61 WHERE L61SatzID = 3 AND zSNR = ?", ReadSatz64, "64", "AB", "Satz64", ""},
    };
    // The whole sequence runs once per mode. Both rounds start from the same single teacher, so
    // what the first round stored cannot help the second.
    for (const bool deleteFirst : {false, true}) {
        for (const char* table : {"Satz61", "Satz62", "Satz63", "Satz64"})
            t.survey(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK) VALUES (3, ?, 'AB')"), {kSchool});
        // One unit spans all six calls, which makes them one reading. It is made after the tables
        // have been prepared, so the teachers change within the reading only through the steps.
        ReadingUnit unit(t.app.db.SurveyDb.get(), [](const QString&, const QString&) {});
        values.unit = &unit;
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(step.type) + " " + step.code + (deleteFirst ? " replacing" : " merging"));
            if (*step.between) {
                // A step that failed to change the teachers would make the following expectation
                // meaningless, hence the ASSERT. Each of these statements has one "?", for the
                // school.
                ASSERT_TRUE(t.app.db.SurveyDb->execute(QString::fromUtf8(step.between), {kSchool}).ok());
            }
            const QString code = QString::fromUtf8(step.code);
            // Gives the keys 10 to 15, one per step. Each fills the two characters after the code,
            // and the blank added below fills the third.
            const QString key = QStringLiteral("%1").arg(static_cast<int>(&step - steps) + 10);
            read(step.reader, {Detail(QString::fromUtf8(step.type), code, key + QStringLiteral(" "), 15)}, deleteFirst);
            const QString type = QString::fromUtf8(step.type);
            const QString parent = u'L' + type + u"Satz61ID";
            // The column name is put together from the type, for example L62Satz61ID. The code is
            // in the condition because in merge mode the table may still hold the row of an
            // earlier step, as Satz62 holds AB when CD is read.
            EXPECT_EQ(rows(u"SELECT " + parent + u" FROM " + QString::fromUtf8(step.table) + u" WHERE zSNR = ? AND L" + type
                               + u"LEHK = '" + code + u"'",
                           1),
                      *step.expected ? QStringList{QString::fromUtf8(step.expected)} : QStringList{});
        }
        EXPECT_TRUE(unit.commit());
        // values outlives the unit, which ends with this round of the loop, so the pointer is
        // taken back here.
        values.unit = nullptr;
    }
}

// Checks which columns of a detail row a merging call changes, which it leaves alone, and what
// becomes of a code without a teacher.
TEST_F(TeacherReaderTest, DetailRowsMergeByCodeAndField)
{
    t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK) VALUES (3, ?, 'AB')"), {kSchool});
    // The parent ids 99 here and 77 below belong to no teacher. They are marks: if they are still
    // there after a merge, the existing row was kept with its link, whereas a new row gets the
    // real id 3.
    t.survey(QStringLiteral("INSERT INTO Satz62 (zSNR, L62LEHK, L62LA, L62Satz61ID) VALUES (?, 'AB', '31', 99)"), {kSchool});
    t.survey(QStringLiteral("INSERT INTO Satz63 (zSNR, L63LEHK, L63FR, L63FRQ) VALUES (?, 'AB', 'D', '1')"), {kSchool});
    t.survey(QStringLiteral("INSERT INTO Satz65 (zSNR, L65LEHK, L65EG, L65ES, L65Satz61ID) VALUES (?, 'AB', '12', 1, 77)"), {kSchool});
    read(ReadSatz62, {Detail(QStringLiteral("62"), QStringLiteral("ab  "), QStringLiteral("31"), 14),
                      Detail(QStringLiteral("62"), QStringLiteral("ab  "), QStringLiteral("40"), 14)},
         false);
    EXPECT_EQ(rows(QStringLiteral("SELECT L62LEHK, L62LA, L62Satz61ID FROM Satz62 WHERE zSNR = ? ORDER BY L62LA"), 3),
              (QStringList{QStringLiteral("AB|31|99"), QStringLiteral("AB|40|3")}));
    // The stored subject D keeps its 1 although the line says 2: in record 63 a line that meets an
    // existing row does not change L63FRQ. The new row for E gets Null from the asterisk.
    read(ReadSatz63, {Detail(QStringLiteral("63"), QStringLiteral("AB"), QStringLiteral("D 2"), 15),
                      Detail(QStringLiteral("63"), QStringLiteral("AB"), QStringLiteral("E *"), 15)},
         false);
    EXPECT_EQ(rows(QStringLiteral("SELECT L63FR, L63FRQ FROM Satz63 WHERE zSNR = ? ORDER BY L63FR"), 2),
              (QStringList{QStringLiteral("D|1"), QStringLiteral("E|Null")}));
    // w 5: the reason code stands at 18 to 20.
    values.FileHourFieldWidth = 5;
    // With width 5 the rest is cut into 002.0 at 13 to 17 and 12 at 18 to 20. Other than in record
    // 63, the value of the existing row is replaced, here 1 by 2, while the parent stays 77.
    read(ReadSatz65, {Detail(QStringLiteral("65"), QStringLiteral("AB"), QStringLiteral("002.012 "), 20)}, false);
    EXPECT_EQ(rows(QStringLiteral("SELECT L65EG, L65ES, L65Satz61ID, L65ROW FROM Satz65 WHERE zSNR = ?"), 4),
              QStringList{QStringLiteral("12|2|77|0")});  // renumbered
    // A code without a teacher: the line is refused and logged, and no row
    // without its parent is stored; the line of the teacher's code beside
    // it is.
    values.FileHourFieldWidth = 7;
    // Back at width 7, "010001.50" is cut into 01 at 13 and 14 and 0001.50 at 15 to 21. The
    // refused line comes first, so the test also shows that reading goes on after it.
    read(ReadSatz68, {Detail(QStringLiteral("68"), QStringLiteral("ZZ"), QStringLiteral("010001.50"), 21),
                      Detail(QStringLiteral("68"), QStringLiteral("AB"), QStringLiteral("020002.50"), 21)},
         true);
    EXPECT_EQ(rows(QStringLiteral("SELECT L68LEHK, L68STUFE, L68ESTD, L68Satz61ID FROM Satz68 WHERE zSNR = ?"), 4),
              QStringList{QStringLiteral("AB|02|2.5|3")});
    // This is the whole list of refusals, so the merging calls before it refused nothing.
    EXPECT_EQ(rejected, QStringList{QStringLiteral("L68LEHK: keine Lehrkraft mit dem Kürzel „ZZ“")});
}

// The rows' numbers after a call: stale numbers of the school's rows are
// set right by a merging call, with or without lines, and by a replacing
// call with lines; a replacing call without lines leaves no row of the
// school and asks the renumbering nothing.
TEST_F(TeacherReaderTest, RowsRenumberedAfterCallsThatLeaveRows)
{
    int asked = 0;
    // Counts the requests and still runs the real renumbering, since the cases check the stored
    // numbers as well as the count.
    services.RenumberTeacherRows = [&asked](core::App& app, int type) {
        ++asked;
        return surveys::lid::RenumberTeacherRows(app, type);
    };
    t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK) VALUES (3, ?, 'AB')"), {kSchool});
    struct Case {
        const char* name;
        void (*reader)(ReaderCall&, bool);
        bool deleteFirst;
        bool withLine;
        const char* statement;  // the school's rows and their numbers
        QStringList rows;
        int asked;
    };
    const QString teacher = Teacher(QStringLiteral("CD"), QStringLiteral("Abel"));
    const QString detail = Detail(QStringLiteral("65"), QStringLiteral("ZZ"), QStringLiteral("0002.0012"), 22);
    // The two tables count differently. Satz65 numbers the rows of each teacher from 0, so AB gets
    // 0 and 1 and ZZ starts at 0 again; Satz61 numbers the teachers of the school from 1. The last
    // column is the number of requests per call.
    const Case cases[] = {
        {"65 merged without lines", ReadSatz65, false, false, "SELECT L65LEHK, L65EG, L65ROW FROM Satz65 WHERE zSNR = ? ORDER BY L65EG",
         {QStringLiteral("AB|11|0"), QStringLiteral("AB|12|1")}, 1},
        {"65 merged with a line", ReadSatz65, false, true, "SELECT L65LEHK, L65EG, L65ROW FROM Satz65 WHERE zSNR = ? ORDER BY L65LEHK, L65EG",
         {QStringLiteral("AB|11|0"), QStringLiteral("AB|12|1"), QStringLiteral("ZZ|12|0")}, 1},
        {"65 replaced with a line", ReadSatz65, true, true, "SELECT L65LEHK, L65EG, L65ROW FROM Satz65 WHERE zSNR = ? ORDER BY L65EG",
         {QStringLiteral("ZZ|12|0")}, 1},
        {"65 replaced without lines", ReadSatz65, true, false, "SELECT L65LEHK, L65EG, L65ROW FROM Satz65 WHERE zSNR = ?", {}, 0},
        {"61 merged without lines", ReadSatz61, false, false, "SELECT L61LEHK, L61ROW FROM Satz61 WHERE zSNR = ? ORDER BY L61LEHK",
         {QStringLiteral("AB|1"), QStringLiteral("ZZ|2")}, 1},
        {"61 replaced without lines", ReadSatz61, true, false, "SELECT L61LEHK, L61ROW FROM Satz61 WHERE zSNR = ?", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stale numbers on the school's rows.
        t.survey(QStringLiteral("DELETE FROM Satz65"));
        // AB is inserted once before the loop and is only kept here, not added again. The case
        // that replaces the teachers removes it and therefore has to stay the last one.
        t.survey(QStringLiteral("DELETE FROM Satz61 WHERE L61LEHK <> 'AB'"));
        t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61ROW) VALUES (4, ?, 'ZZ', 7)"), {kSchool});
        t.survey(QStringLiteral("UPDATE Satz61 SET L61ROW = 9"));
        t.survey(QStringLiteral("INSERT INTO Satz65 (zSNR, L65LEHK, L65EG, L65ES, L65ROW) VALUES (?, 'AB', '12', 1, 5)"), {kSchool});
        // 11 is stored after 12 but has to be numbered before it, so numbers given in the order of
        // storing would fail. Both rows start with the same stale 5.
        t.survey(QStringLiteral("INSERT INTO Satz65 (zSNR, L65LEHK, L65EG, L65ES, L65ROW) VALUES (?, 'AB', '11', 1, 5)"), {kSchool});
        asked = 0;
        QStringList lines;
        if (c.withLine)
            lines.append(c.reader == ReadSatz61 ? teacher : detail);
        read(c.reader, lines, c.deleteFirst);
        EXPECT_EQ(rows(QString::fromLatin1(c.statement), c.reader == ReadSatz61 ? 2 : 3), c.rows);
        EXPECT_EQ(asked, c.asked);
    }
}

// With default data one line gives a row to each teacher who has its code, instead of to one
// teacher.
TEST_F(TeacherReaderTest, DefaultDataGiveARowForEveryTeacherOfTheCode)
{
    for (const int teachersOfCode : {2, 3}) {
        SCOPED_TRACE(teachersOfCode);
        t.survey(QStringLiteral("DELETE FROM Satz61"));
        for (int i = 1; i <= teachersOfCode; ++i)
            t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK) VALUES (?, ?, 'AB')"), {i * 10, kSchool});
        // Set inside the loop because the second half of each round turns it off again.
        values.ReadingDefaultData = true;
        read(ReadSatz66, {Detail(QStringLiteral("66"), QStringLiteral("ab"), QStringLiteral("0002.00123"), 22)}, true);
        QStringList expected;
        // The first row carries the code in upper case, the further rows carry it as the line has
        // it, "ab". The ids 10, 20 and 30 tell which teacher a row belongs to.
        for (int i = 1; i <= teachersOfCode; ++i)
            expected.append(QStringLiteral("%1|%2").arg(i == 1 ? QStringLiteral("AB") : QStringLiteral("ab")).arg(i * 10));
        EXPECT_EQ(rows(QStringLiteral("SELECT L66LEHK, L66Satz61ID FROM Satz66 WHERE zSNR = ? ORDER BY L66Satz61ID"), 2), expected);
        // Outside default data one row, tied to the first teacher.
        values.ReadingDefaultData = false;
        // Replace mode removes the rows of the default data reading first, so the single row found
        // afterwards comes from this call.
        read(ReadSatz66, {Detail(QStringLiteral("66"), QStringLiteral("ab"), QStringLiteral("0002.00123"), 22)}, true);
        EXPECT_EQ(rows(QStringLiteral("SELECT L66LEHK, L66Satz61ID FROM Satz66 WHERE zSNR = ?"), 2), QStringList{QStringLiteral("AB|10")});
    }
}

// Each line finds the teacher of its code among many, however the codes
// sort and whatever their case where stored; a code between two stored
// ones, or past the last, finds none and is refused, without a row.
TEST_F(TeacherReaderTest, DetailLinesFindTheirTeacherAmongMany)
{
    // Deliberately unsorted by code and by id, with both cases of letters. AB and ab count as one
    // code, of which the row with the lower id, 5, is the one to be found.
    const std::pair<int, const char*> stored[] = {{7, "mm"}, {3, "ZZ"}, {5, "AB"}, {9, "ab"}, {2, "K1"}, {4, "AA"}};
    for (const auto& [id, code] : stored)
        t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK) VALUES (?, ?, ?)"),
                 {id, kSchool, QString::fromLatin1(code)});
    struct Case {
        const char* code;
        const char* parent;  // "": no teacher of the code
    };
    // The codes that must not be found lie at the edges of a sorted search: 0 and A before the
    // first, AC between AB and K1, ZZZ past the last. A and ZZZ also share their beginning with a
    // stored code, so a match on a part of the code would show up.
    const Case cases[] = {{"AA", "4"}, {"ab", "5"}, {"K1", "2"}, {"MM", "7"}, {"ZZ", "3"},
                          {"AC", ""}, {"A", ""}, {"ZZZ", ""}, {"0", ""}};
    QStringList lines;
    QStringList expected;
    for (const Case& c : cases) {
        const QString code = QString::fromLatin1(c.code);
        lines.append(Detail(QStringLiteral("62"), code, QStringLiteral("31"), 14));
        // A stored detail row has its code in upper case, so "ab" is expected as AB.
        if (*c.parent)
            expected.append(code.toUpper() + u'|' + QString::fromLatin1(c.parent));
    }
    read(ReadSatz62, lines, true);
    QStringList found = rows(QStringLiteral("SELECT L62LEHK, L62Satz61ID FROM Satz62 WHERE zSNR = ?"), 2);
    // The query sets no order, so both lists are sorted before they are compared.
    found.sort();
    expected.sort();
    EXPECT_EQ(found, expected);
    EXPECT_EQ(rejected.size(), 4);  // the lines without a teacher
}

// Reads one list file with three readers in turn, each given all lines and taking those of its own
// types. The hour fields are five characters wide, so 68 ends at 19 and 66 at 20.
TEST_F(TeacherReaderTest, TeacherListFile)
{
    t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61LNAM, L61PS) VALUES (4, ?, 'AB', 'Abel', 1)"), {kSchool});
    values.ReadingTeacherFile = true;
    values.FileHourFieldWidth = 5;
    const QStringList lines{
        RecordLine(QStringLiteral("LS"), kSchool, 17, {{9, QStringLiteral("ab")}, {13, QStringLiteral("25.50")}}),
        RecordLine(QStringLiteral("68"), kSchool, 19, {{9, QStringLiteral("AB")}, {13, QStringLiteral("0102.00")}}),
        RecordLine(QStringLiteral("LS"), kSchool, 62, {{9, QStringLiteral("CD")}, {13, QStringLiteral("10.00")}, {23, QStringLiteral("Liste")}}),
        RecordLine(QStringLiteral("66"), kSchool, 20, {{9, QStringLiteral("CD")}, {13, QStringLiteral("01.00123")}}),
        RecordLine(QStringLiteral("68"), kSchool, 19, {{9, QStringLiteral("CD")}, {13, QStringLiteral("0203.00")}}),
    };
    // The list has to be read first: it adds CD with the id 5, to which the line of record 66 is
    // then tied.
    read(ReadTeacherListRecords, lines, false);
    read(ReadSatz66, lines, false);
    read(ReadSatz68, lines, false);
    // The list line sets the hours of the existing AB from 1 to 25.5 and leaves the last name, for
    // which it has no field. CD is new and its last name stays Null.
    EXPECT_EQ(rows(QStringLiteral("SELECT L61SatzID, L61LEHK, L61LNAM, L61PS FROM Satz61 WHERE zSNR = ? ORDER BY L61SatzID"), 4),
              (QStringList{QStringLiteral("4|AB|Abel|25.5"), QStringLiteral("5|CD|Null|10")}));
    // The first list line ends at 17, before the software at 23, and leaves no entry. The second
    // names its software but no version.
    EXPECT_EQ(software(), QStringList{QStringLiteral("Liste|")});
    EXPECT_EQ(rows(QStringLiteral("SELECT L66LEHK, L66VSTD, L66VG, L66Satz61ID FROM Satz66 WHERE zSNR = ?"), 4),
              QStringList{QStringLiteral("CD|1|123|5")});
    // Of the two lines of record 68 the one for AB is stored and the one for CD, the teacher added
    // by this list, is not.
    EXPECT_EQ(rows(QStringLiteral("SELECT L68LEHK, L68STUFE FROM Satz68 WHERE zSNR = ?"), 2), QStringList{QStringLiteral("AB|01")});
}

// A teacher's hours are read where the line check held them to be numbers:
// in a file of the current version the current layout's seven characters,
// also where record 01 declares no model; in an older file without a model
// the five characters such files wrote.
TEST_F(TeacherReaderTest, HoursAreReadWhereTheLineCheckFoundThem)
{
    struct Case {
        const char* name;
        const char* version;
        QString model;  // record 01's model field
        QString line;
    };
    const auto teacher = [](int length, std::initializer_list<std::pair<int, QString>> hours) {
        QString line = RecordLine(QStringLiteral("61"), kSchool, length, {{9, QStringLiteral("AB")}, {13, QStringLiteral("Abel")}});
        // Positions count from 1 and the text's index from 0. As many characters are replaced as
        // are put in, so the length of the line stays what the case asked for.
        for (const auto& [position, value] : hours)
            line.replace(position - 1, value.size(), value);
        return line;
    };
    const QString seven = QStringLiteral("24.5|2|3.25");
    // The length shows the width: three fields of 7 from 84 end at 104, three of 5 end at 98. Each
    // case holds the same hours, so one expected row serves for all of them.
    const Case cases[] = {
        {"current version, no model", "V730", QStringLiteral("  "),
         teacher(104, {{84, QStringLiteral("0024.50")}, {91, QStringLiteral("0002.00")}, {98, QStringLiteral("0003.25")}})},
        {"current version, hour model", "V730", QStringLiteral("45"),
         teacher(104, {{84, QStringLiteral("0024.50")}, {91, QStringLiteral("0002.00")}, {98, QStringLiteral("0003.25")}})},
        {"older version, no model", "V720", QStringLiteral("  "),
         teacher(98, {{84, QStringLiteral("24.50")}, {89, QStringLiteral("02.00")}, {94, QStringLiteral("03.25")}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.survey(QStringLiteral("DELETE FROM Satz61"));
        // Starts from fresh values, so that neither the width nor the minutes declared by the case
        // before can hide a missing one.
        values = RecordFileValues();
        values.FileVersionCode = QString::fromLatin1(c.version);
        // The version has to be set before the model is taken, because a blank model means
        // different widths in a current and in an older file. The minutes are 45 in all three
        // cases.
        TakeDeclaredModel(values, c.model);
        EXPECT_EQ(values.FileMinutesPerUnit, 45);
        // The check and the reader get the same line and the same values, so a line that passes
        // here and is then stored wrongly means the two disagree about the places.
        EXPECT_TRUE(CheckRecordLines(RecordFileText({c.line}), kSchool, values, t.app).isEmpty());

        read(ReadSatz61, {c.line}, true, values.FileVersionCode);

        EXPECT_EQ(rows(QStringLiteral("SELECT L61PS, L61EUNT, L61EUVD FROM Satz61 WHERE zSNR = ?"), 3), QStringList{seven});
    }
}

// In a file of the current version, whose lines are checked against the
// current layouts, every reader of the teachers and the religion sheets
// takes each field where the current layout has it, whatever model record
// 01 declares.
TEST_F(TeacherReaderTest, ReadersOfACurrentFileTakeEveryFieldWhereTheLayoutHasIt)
{
    // Pairs the layout a reader cuts by with the layout the lines are checked against. The two are
    // declared separately, and a change to one of them alone fails here.
    const std::pair<const ReaderLayout*, const transfer::RecordLayout*> pairs[] = {
        {&Record42LongLayout(), &transfer::layouts::Record42()},  {&Record43Layout(), &transfer::layouts::Record43()},
        {&Record61Layout(), &transfer::layouts::Record61()},      {&TeacherDetailLayout(62), &transfer::layouts::Record62()},
        {&TeacherDetailLayout(63), &transfer::layouts::Record63()}, {&TeacherDetailLayout(64), &transfer::layouts::Record64()},
        {&TeacherDetailLayout(65), &transfer::layouts::Record65()}, {&TeacherDetailLayout(66), &transfer::layouts::Record66()},
        {&TeacherDetailLayout(67), &transfer::layouts::Record67()}, {&TeacherDetailLayout(68), &transfer::layouts::Record68()},
    };
    // Where a reader takes a column's field in a line of the context, and
    // how wide: position and width, or 0 and 0.
    const auto placeOf = [](const ReaderLayout& reader, const CutContext& context, QStringView column) {
        int start = 9;
        for (const ReaderField& field : reader.fields) {
            if (field.present && !field.present(context))
                continue;
            if (column.compare(QStringView(field.column), Qt::CaseInsensitive) == 0)
                return std::pair{start, field.width};
            start += field.width;
        }
        // No field starts at 0, so a column that the reader lacks fails the comparison instead of
        // being passed over.
        return std::pair{0, 0};
    };
    for (const QString& model : {QStringLiteral("45"), QStringLiteral("01"), QStringLiteral("  ")}) {
        RecordFileValues file;
        file.FileVersionCode = QStringLiteral("V730");
        TakeDeclaredModel(file, model);
        for (const auto& [reader, current] : pairs) {
            SCOPED_TRACE(QString(u"model '" + model + u"', record " + current->recordType()).toStdString());
            const CutContext context{file, t.app, current->lineLength(), true, 0};
            int fields = 0;
            for (const transfer::FieldDef& field : current->fields()) {
                // The head of the line is not part of the reader's field list, and skipped fields
                // have no column to be compared with.
                if (field.position < 9 || field.cut == transfer::Cut::Skipped)
                    continue;
                ++fields;
                EXPECT_EQ(placeOf(*reader, context, QStringView(field.source)), std::pair(field.position, field.width))
                    << QString::fromUtf16(field.source).toStdString();
                // The frame finds it there too.
                EXPECT_EQ(FieldPosition(*reader, context, QString::fromUtf16(field.source)), field.position);
            }
            // Without this, a layout whose fields were all left out by the condition above would
            // pass with nothing compared.
            EXPECT_GT(fields, 0);
        }
    }
}

// The full list import replaces the teachers, not the import log, and
// marks a teacher whose five characters at 18 to 22 end in "X".
TEST_F(TeacherReaderTest, FullTeacherListMarksItsTeachers)
{
    t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK) VALUES (4, ?, 'OLD')"), {kSchool});
    t.survey(QStringLiteral("INSERT INTO Satz20 (zSNR, I20BELEG, I20SVS) VALUES (?, 'LID', 'Alt')"), {kSchool});
    // Both lines end at 22, right behind the five characters from 18. "12a4x" counts as marked
    // although its x is small, and is stored in upper case; "12345" leaves L61SERN Null.
    read(ReadTeacherListRecords,
         {RecordLine(QStringLiteral("LS"), kSchool, 22, {{9, QStringLiteral("ab")}, {13, QStringLiteral("20.00")}, {18, QStringLiteral("12a4x")}}),
          RecordLine(QStringLiteral("LS"), kSchool, 22, {{9, QStringLiteral("CD")}, {13, QStringLiteral("20.00")}, {18, QStringLiteral("12345")}})},
         true);
    // OLD was the only teacher and is removed first, so the new ids start again at 1.
    EXPECT_EQ(rows(QStringLiteral("SELECT L61SatzID, L61LEHK, L61SERN FROM Satz61 WHERE zSNR = ? ORDER BY L61SatzID"), 3),
              (QStringList{QStringLiteral("1|AB|12A4X"), QStringLiteral("2|CD|Null")}));
    // The earlier entry is still there. The lines have no room for a software name, so the entry
    // added is the one for unknown software.
    EXPECT_EQ(software(), (QStringList{QStringLiteral("Alt|Null"), QStringLiteral("Unbekannte Software|")}));
}

// The writer's lines come back, in the hour and the minute model.
TEST_F(TeacherReaderTest, WrittenTeachersComeBack)
{
    for (const int minutes : {45, 1}) {
        SCOPED_TRACE(minutes);
        // School and file get the same model, so no value is converted on the way and what was
        // stored has to come back unchanged.
        t.app.school.MinutesPerUnit = minutes;
        values.FileMinutesPerUnit = minutes;
        values.RecordFileImportActive = true;
        for (const char* table : {"Satz61", "Satz62", "Satz63", "Satz64", "Satz65", "Satz66", "Satz67", "Satz68"})
            t.survey(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        // The same working time in both models: 25.5 hours of 45 minutes are 1147.5 minutes.
        const double h = minutes == 45 ? 25.5 : 1147.5;
        t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61LNAM, L61VNAM, L61TT, L61MM, L61JJ, L61MW, L61NAT, "
                                "L61RV, L61BA, L61AND, L61PS, L61EUNT, L61EUVD) VALUES "
                                "(1, ?, 'AB', 'Abel', 'Eva', '03', '12', '1970', 'W', 'D', 'B', '01', 'A', ?, ?, ?)"),
                 {kSchool, h, h, h});
        t.survey(QStringLiteral("INSERT INTO Satz62 (L62Satz61ID, zSNR, L62LEHK, L62LA) VALUES (1, ?, 'AB', '31')"), {kSchool});
        t.survey(QStringLiteral("INSERT INTO Satz63 (L63Satz61ID, zSNR, L63LEHK, L63FR, L63FRQ) VALUES (1, ?, 'AB', '1A', '1')"), {kSchool});
        t.survey(QStringLiteral("INSERT INTO Satz64 (L64Satz61ID, zSNR, L64LEHK, L64LB, L64LBQ) VALUES (1, ?, 'AB', 'MA', '2')"), {kSchool});
        t.survey(QStringLiteral("INSERT INTO Satz65 (L65Satz61ID, zSNR, L65LEHK, L65ES, L65EG) VALUES (1, ?, 'AB', ?, '12')"), {kSchool, h});
        t.survey(QStringLiteral("INSERT INTO Satz66 (L66Satz61ID, zSNR, L66LEHK, L66VSTD, L66VG) VALUES (1, ?, 'AB', ?, '123')"), {kSchool, h});
        t.survey(QStringLiteral("INSERT INTO Satz67 (L67Satz61ID, zSNR, L67LEHK, L67WSTD, L67WG) VALUES (1, ?, 'AB', ?, '370')"), {kSchool, h});
        t.survey(QStringLiteral("INSERT INTO Satz68 (L68Satz61ID, zSNR, L68LEHK, L68STUFE, L68ESTD, aktiv) VALUES (1, ?, 'AB', '01', ?, -1)"), {kSchool, h});
        const QStringList queries{
            QStringLiteral("SELECT L61LEHK, L61LNAM, L61VNAM, L61TT, L61MM, L61JJ, L61MW, L61NAT, L61RV, L61BA, L61AND, L61PS, L61EUNT, L61EUVD FROM Satz61 WHERE zSNR = ?"),
            QStringLiteral("SELECT L62LEHK, L62LA, L62Satz61ID FROM Satz62 WHERE zSNR = ?"),
            QStringLiteral("SELECT L63LEHK, L63FR, L63FRQ, L63Satz61ID FROM Satz63 WHERE zSNR = ?"),
            QStringLiteral("SELECT L64LEHK, L64LB, L64LBQ, L64Satz61ID FROM Satz64 WHERE zSNR = ?"),
            QStringLiteral("SELECT L65LEHK, L65ES, L65EG, L65Satz61ID FROM Satz65 WHERE zSNR = ?"),
            QStringLiteral("SELECT L66LEHK, L66VSTD, L66VG, L66Satz61ID FROM Satz66 WHERE zSNR = ?"),
            QStringLiteral("SELECT L67LEHK, L67WSTD, L67WG, L67Satz61ID FROM Satz67 WHERE zSNR = ?"),
            QStringLiteral("SELECT L68LEHK, L68STUFE, L68ESTD, L68Satz61ID FROM Satz68 WHERE zSNR = ?"),
        };
        // The number of columns of each query above, in the same order. A column added to a query
        // needs its number changed here.
        const int widths[] = {14, 3, 4, 4, 4, 4, 4, 4};
        QStringList before, lines;
        // Taken before anything is read, because the replacing calls below delete these rows.
        for (int i = 0; i < queries.size(); ++i)
            before += rows(queries[i], widths[i]);
        for (const char* type : {"61", "62", "63", "64", "65", "66", "67", "68"}) {
            const transfer::RecordWriterDef* writer = transfer::FindRecordWriter(QLatin1String(type));
            ASSERT_NE(writer, nullptr);
            const QStringList written = writeOne(*writer);
            EXPECT_EQ(written.size(), 1) << type;
            lines += written;
        }
        ASSERT_EQ(lines.size(), 8);
        // ReadSatz61 has to come first, because the detail readers look up the teacher's new id by
        // code and refuse a line without one.
        for (void (*reader)(ReaderCall&, bool) : {ReadSatz61, ReadSatz62, ReadSatz63, ReadSatz64, ReadSatz65, ReadSatz66, ReadSatz67, ReadSatz68})
            read(reader, lines, true);
        QStringList after;
        for (int i = 0; i < queries.size(); ++i)
            after += rows(queries[i], widths[i]);
        // The teacher comes back with a new id, which its details follow.
        before.replaceInStrings(QRegularExpression(QStringLiteral("\\|1$")), QStringLiteral("|ID"));
        // The id is looked up rather than assumed. Only a last column equal to it is replaced,
        // which in the detail queries is the parent id; the teacher's own row ends in its hours
        // and stays as it is.
        const QString id = rows(QStringLiteral("SELECT L61SatzID FROM Satz61 WHERE zSNR = ?"), 1).value(0);
        after.replaceInStrings(QRegularExpression(QStringLiteral("\\|") + id + u'$'), QStringLiteral("|ID"));
        EXPECT_EQ(after, before);
        EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
    }
}

// The large college's 300 teachers and their details come back, each
// detail tied to its own teacher again. (An empty L61EUVD is written as
// 0000.00 and comes back as 0, so it is not compared.)
TEST_F(TeacherReaderTest, LargeCollegeTeachersComeBack)
{
    const QString college = QStringLiteral("100005");
    asVocationalCollege(college);
    t.app.school.MinutesPerUnit = 45;
    ASSERT_TRUE(testing_support::FillLargeVocationalCollege(t.app, college));
    values.RecordFileImportActive = true;
    struct Table {
        const char* type;
        QString columns, table, code, parent;
    };
    // Record 61 stands first and has no code or parent column, as it is the table the others are
    // joined to. The order also has to match the loops below, which go by index.
    const Table tables[] = {
        {"61", QStringLiteral("L61LEHK, L61LNAM, L61VNAM, L61MW, L61NAT, L61PS"), QStringLiteral("Satz61"), QString(), QString()},
        {"62", QStringLiteral("L62LEHK, L62LA"), QStringLiteral("Satz62"), QStringLiteral("L62LEHK"), QStringLiteral("L62Satz61ID")},
        {"63", QStringLiteral("L63LEHK, L63FR, L63FRQ"), QStringLiteral("Satz63"), QStringLiteral("L63LEHK"), QStringLiteral("L63Satz61ID")},
        {"64", QStringLiteral("L64LEHK, L64LB, L64LBQ"), QStringLiteral("Satz64"), QStringLiteral("L64LEHK"), QStringLiteral("L64Satz61ID")},
        {"65", QStringLiteral("L65LEHK, L65ES, L65EG"), QStringLiteral("Satz65"), QStringLiteral("L65LEHK"), QStringLiteral("L65Satz61ID")},
        {"66", QStringLiteral("L66LEHK, L66VSTD, L66VG"), QStringLiteral("Satz66"), QStringLiteral("L66LEHK"), QStringLiteral("L66Satz61ID")},
        {"67", QStringLiteral("L67LEHK, L67WSTD, L67WG"), QStringLiteral("Satz67"), QStringLiteral("L67LEHK"), QStringLiteral("L67Satz61ID")},
    };
    // Reads a table without its ids, which change on reading, and sorts by all selected columns,
    // so two snapshots are equal if the same rows are there in whatever order they were stored.
    const auto snapshot = [&](const Table& table) {
        QStringList out;
        auto rs = t.app.db.SurveyDb->openRecordset(u"SELECT " + table.columns + u" FROM " + table.table + u" WHERE zSNR = ? ORDER BY "
                                                       + table.columns,
                                                   {college});
        EXPECT_TRUE(rs.ok());
        // An ASSERT cannot be used here, since it returns without a value and the lambda returns a
        // list. The early return keeps rs.value() from being used after a failure.
        if (!rs.ok())
            return out;
        // One column more than there are commas, so a column list must not contain an expression
        // with a comma of its own.
        const int n = static_cast<int>(table.columns.count(u',')) + 1;
        for (auto st = rs.value()->moveFirst(); st.ok() && !rs.value()->eof(); st = rs.value()->moveNext()) {
            QStringList parts;
            for (int i = 0; i < n; ++i)
                parts.append(platform::db::toText(rs.value()->value(i)));
            out.append(parts.join(u'|'));
        }
        return out;
    };
    QList<QStringList> before;
    QStringList lines;
    for (const Table& table : tables) {
        before.append(snapshot(table));
        lines += writeOne(*transfer::FindRecordWriter(QLatin1String(table.type)));
    }
    // Makes sure the college was filled and read before the rows are replaced; two empty snapshots
    // would also be equal.
    ASSERT_EQ(before[0].size(), 300);
    for (void (*reader)(ReaderCall&, bool) : {ReadSatz61, ReadSatz62, ReadSatz63, ReadSatz64, ReadSatz65, ReadSatz66, ReadSatz67})
        read(reader, lines, true);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(tables[i].type);
        EXPECT_EQ(snapshot(tables[i]), before[i]);
        if (i == 0)
            continue;
        // Counts the detail rows whose parent id leads to a teacher with the same code. If that
        // equals the number of rows before, no detail has lost its teacher or been tied to
        // another.
        const auto linked = t.app.db.SurveyDb->countRows(u"SELECT d.zSNR FROM " + tables[i].table + u" AS d INNER JOIN Satz61 AS t ON d."
                                                             + tables[i].parent + u" = t.L61SatzID WHERE d.zSNR = ? AND t.L61LEHK = d."
                                                             + tables[i].code,
                                                         {college});
        ASSERT_TRUE(linked.ok());
        EXPECT_EQ(linked.value(), before[i].size());
    }
    EXPECT_TRUE(rejected.isEmpty()) << rejected.mid(0, 3).join(u'\n').toStdString();
}

// Mutated teacher lines in both modes and every layout's version: no crash,
// no half-stored line, the other school untouched, the database sound.
TEST_F(TeacherReaderTest, MutatedTeacherLinesNeverHarmTheDatabase)
{
    // One teacher with one row in each detail table, so that the writers give one well-formed line
    // per type as the starting point for the mutations.
    t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61LNAM, L61VNAM, L61TT, L61MM, L61JJ, L61MW, L61NAT, "
                            "L61RV, L61BA, L61AND, L61PS, L61EUNT, L61EUVD) VALUES "
                            "(1, ?, 'AB', 'Abel', 'Eva', '03', '12', '1970', 'W', 'D', 'B', '01', 'A', 25.5, 25.5, 25.5)"),
             {kSchool});
    t.survey(QStringLiteral("INSERT INTO Satz62 (L62Satz61ID, zSNR, L62LEHK, L62LA) VALUES (1, ?, 'AB', '31')"), {kSchool});
    t.survey(QStringLiteral("INSERT INTO Satz63 (L63Satz61ID, zSNR, L63LEHK, L63FR, L63FRQ) VALUES (1, ?, 'AB', '1A', '1')"), {kSchool});
    t.survey(QStringLiteral("INSERT INTO Satz64 (L64Satz61ID, zSNR, L64LEHK, L64LB, L64LBQ) VALUES (1, ?, 'AB', 'MA', '2')"), {kSchool});
    t.survey(QStringLiteral("INSERT INTO Satz65 (L65Satz61ID, zSNR, L65LEHK, L65ES, L65EG) VALUES (1, ?, 'AB', 2, '12')"), {kSchool});
    t.survey(QStringLiteral("INSERT INTO Satz66 (L66Satz61ID, zSNR, L66LEHK, L66VSTD, L66VG) VALUES (1, ?, 'AB', 1.5, '123')"), {kSchool});
    t.survey(QStringLiteral("INSERT INTO Satz67 (L67Satz61ID, zSNR, L67LEHK, L67WSTD, L67WG) VALUES (1, ?, 'AB', 1, '370')"), {kSchool});
    t.survey(QStringLiteral("INSERT INTO Satz68 (L68Satz61ID, zSNR, L68LEHK, L68STUFE, L68ESTD, aktiv) VALUES (1, ?, 'AB', '01', 2, -1)"),
             {kSchool});
    QStringList lines;
    for (const char* type : {"61", "62", "63", "64", "65", "66", "67", "68"})
        lines += writeOne(*transfer::FindRecordWriter(QLatin1String(type)));
    // A type that wrote no line would drop out of the test unnoticed, so the number is checked
    // first.
    ASSERT_EQ(lines.size(), 8);
    // V730 is read in the new layout, V700, V660 and the empty version in the old one, so the same
    // damaged line is cut at different places.
    readMutatedLines(lines, {ReadSatz61, ReadSatz62, ReadSatz63, ReadSatz64, ReadSatz65, ReadSatz66, ReadSatz67, ReadSatz68},
                     {QStringLiteral("V730"), QStringLiteral("V700"), QStringLiteral("V660"), QString()},
                     {QStringLiteral("Satz61"), QStringLiteral("Satz62"), QStringLiteral("Satz63"), QStringLiteral("Satz64"),
                      QStringLiteral("Satz65"), QStringLiteral("Satz66"), QStringLiteral("Satz67"), QStringLiteral("Satz68")},
                     QStringLiteral("100003"), 61, 60);
}

}  // namespace

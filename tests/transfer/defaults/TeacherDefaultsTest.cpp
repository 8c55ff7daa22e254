/*
 * Covers the two uses of teacher lines in default data. FillTeacherIdentityDefaults keeps a copy
 * in VorgabeLID, with texts unchanged and hours converted to the school's model, and replaces the
 * school's earlier copy on each run. ReadTeacherDefaults sends the file through the record readers
 * into the Satz61 to Satz67 tables and takes the hours as they stand. In both, a failure must
 * leave the school's earlier rows in place and reach the caller as a status or code.
 */
#include "../ReaderTestSupport.h"

#include "platform/db/Database.h"
#include "support/DatabaseFaults.h"
#include "transfer/defaults/TeacherDefaults.h"

#include <gtest/gtest.h>

using namespace transfer::defaults;
using namespace Qt::StringLiterals;
using testing_support::RecordLine;
using testing_support::RowTexts;
using testing_support::kSchool;
using testing_support::kOther;

namespace {

class TeacherDefaultsTest : public testing_support::ReaderTest {
public:
    TeacherDefaultsTest()
    {
        asGymnasium(kSchool);
        t.admin(u"DELETE FROM VorgabeLID"_s);
        t.admin(u"INSERT INTO VorgabeLID (zSNR, L61LEHK, Jahr) VALUES (?, 'XY', '2023')"_s, {kOther});
    }

    static QString Teacher(const QString& code, const QString& last, const QString& hours)
    {
        // The gaps between positions give the field widths: 4 for the code, 25 for the last name,
        // 30 for the first name and 7 for the hours, which is why the hour texts in the tests are
        // padded to seven characters.
        return RecordLine(u"61"_s, kSchool, 115,
                          {{9, code}, {13, last}, {38, u"Eva"_s}, {68, u"03"_s}, {70, u"12"_s}, {72, u"1970"_s}, {76, u"W"_s},
                           {77, u"***"_s}, {80, u"1"_s}, {81, u"01"_s}, {83, u"*"_s}, {84, hours}, {91, u"0002.00"_s},
                           {98, u"0001.5"_s}, {105, u"12345678901"_s}});
    }

    QStringList rows()
    {
        // L61PS has index 6, which the test of the hour values relies on.
        return RowTexts(*t.app.db.AdminDb,
                        u"SELECT L61LEHK, L61LNNAM, L61LVNAM, L61JJ, L61NAT, L61AND, L61PS, L61ELID, L61EUVD, L61LIDNR, Jahr "
                        "FROM VorgabeLID WHERE zSNR = ? ORDER BY L61LEHK"_s,
                        {kSchool}, 11);
    }
    platform::Status fill(const QStringList& lines)
    {
        return FillTeacherIdentityDefaults(t.app, writeRecordFile(u"LV100002.230"_s, lines));
    }
};

TEST_F(TeacherDefaultsTest, HourValuesInTheSchoolsModel)
{
    // With one minute per unit the value is multiplied by 45, so 25.50 becomes 1147.5 and 0.01
    // becomes 0.45. With 45 it is only rounded, 1.125 to 1.13. Reading a number ends at the comma,
    // so "12,5" gives 12, and a blank or wordy field gives 0.
    const struct {
        const char* hours;
        int minutesPerUnit;
        const char* stored;
    } cases[] = {
        {"0025.50", 45, "25.5"}, {"0025.50", 1, "1147.5"}, {"0000.01", 1, "0.45"},  {"1.125  ", 45, "1.13"},
        {"       ", 45, "0"},    {"12,5   ", 45, "12"},    {"abc    ", 1, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hours);
        t.app.school.MinutesPerUnit = c.minutesPerUnit;
        // Each case fills the same table again; the single row expected next shows that the row of
        // the case before was replaced.
        ASSERT_TRUE(fill({Teacher(u"AB"_s, u"Abel"_s, QString::fromLatin1(c.hours))}).ok());
        ASSERT_EQ(rows().size(), 1);
        EXPECT_EQ(rows()[0].section(u'|', 6, 6), QString::fromLatin1(c.stored));
    }
}

TEST_F(TeacherDefaultsTest, TextsAsTheyStandAndEveryLineToTheEndOfTheFile)
{
    t.app.school.MinutesPerUnit = 45;
    // The 61 lines end the file; a second run replaces the first.
    ASSERT_TRUE(fill({RecordLine(u"02"_s, kSchool, 130), Teacher(u"zz"_s, u"Zander"_s, u"0001.00"_s)}).ok());
    ASSERT_TRUE(fill({RecordLine(u"02"_s, kSchool, 130), Teacher(u"ab"_s, u"Abel"_s, u"0010.00"_s),
                      Teacher(u"CD"_s, u"Cramer"_s, u"0020.00"_s)})
                    .ok());
    // The texts keep their case and their padding: "Abel" is followed by 21 blanks to fill 25
    // characters. The order of "ab" before "CD" relies on a sort that ignores case. The year 2023
    // at the end stands in no line of the file.
    EXPECT_EQ(rows(), (QStringList{u"ab  |Abel" + QString(21, u' ') + u"|Eva" + QString(27, u' ')
                                       + u"|1970|***|*|10|2|1.5|12345678901|2023",
                                   u"CD  |Cramer" + QString(19, u' ') + u"|Eva" + QString(27, u' ')
                                       + u"|1970|***|*|20|2|1.5|12345678901|2023"}));
    EXPECT_EQ(t.adminCount(u"SELECT * FROM VorgabeLID WHERE zSNR = ?"_s, {kOther}), 1);
    // A file without teachers empties the school's copy.
    ASSERT_TRUE(fill({RecordLine(u"02"_s, kSchool, 130)}).ok());
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(TeacherDefaultsTest, AFailureKeepsTheRowsThereWere)
{
    ASSERT_TRUE(fill({Teacher(u"AB"_s, u"Abel"_s, u"0001.00"_s)}).ok());
    // The fault is set only after the first fill, which needs its insert to succeed.
    testing_support::FailWritesTo(t.app.paths.AdminDbPath, u"VorgabeLID"_s, u"INSERT"_s);
    EXPECT_FALSE(fill({Teacher(u"CD"_s, u"Cramer"_s, u"0001.00"_s)}).ok());
    // A run replaces the school's rows, so the one left here shows that the removal was undone
    // along with the failed insert.
    EXPECT_EQ(rows().size(), 1);
    EXPECT_FALSE(FillTeacherIdentityDefaults(t.app, t.path(u"missing.230"_s)).ok());
    EXPECT_EQ(rows().size(), 1);
}

// The teacher tables through the readers in default-data mode.
class TeacherTablesTest : public TeacherDefaultsTest {
public:
    TeacherTablesTest()
    {
        for (const char* table : {"Satz61", "Satz62", "Satz63", "Satz64", "Satz65", "Satz66", "Satz67", "Satz20"})
            t.survey(u"DELETE FROM " + QLatin1String(table));
        // Emptied so that an entry found after a failing run was written by that run.
        t.admin(u"DELETE FROM Protokoll"_s);
        t.survey(u"INSERT INTO Satz01 (zSNR, B01MODEL) VALUES (?, '1')"_s, {kSchool});
        // The school's teacher before the reading.
        t.survey(u"INSERT INTO Satz61 (zSNR, L61SatzID, L61LEHK) VALUES (?, 3, 'OLD')"_s, {kSchool});
    }
    QStringList teachers()
    {
        return RowTexts(*t.app.db.SurveyDb, u"SELECT L61LEHK, L61PS FROM Satz61 WHERE zSNR = ? ORDER BY L61LEHK"_s, {kSchool}, 2);
    }
    QString file()
    {
        // The teacher is given as "ab" and the detail line as "AB"; both must end up with the same
        // teacher, who is stored as "AB".
        return writeRecordFile(u"LV100002.230"_s,
                               {Teacher(u"ab"_s, u"Abel"_s, u"0025.50"_s),
                                RecordLine(u"65"_s, kSchool, 22, {{9, u"AB"_s}, {13, u"0002.25"_s}, {20, u"A1"_s}})});
    }
};

TEST_F(TeacherTablesTest, TeachersReplacedWithTheirHoursAsTheyStandInTheSchoolsModel)
{
    // A school in the minute model: the file is taken to count in minutes too.
    t.app.school.MinutesPerUnit = 1;
    EXPECT_EQ(ReadTeacherDefaults(t.app, file(), nullptr), kTeachersRead);
    // The hours stay 25.5 although the school counts in minutes; the copy in VorgabeLID would hold
    // 1147.5 for the same line. OLD is gone, so the reading replaces teachers and does not add to
    // them.
    EXPECT_EQ(teachers(), QStringList{u"AB|25.5"_s});
    EXPECT_EQ(t.surveyValue(u"SELECT L65ES FROM Satz65 WHERE zSNR = ?"_s, {kSchool}).toDouble(), 2.25);
}

TEST_F(TeacherTablesTest, AFailingReaderKeepsTheSchoolsTeachers)
{
    t.app.school.MinutesPerUnit = 1;
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, u"Satz65"_s, u"INSERT"_s);
    EXPECT_EQ(ReadTeacherDefaults(t.app, file(), nullptr), kTeacherReadersFailed);
    // The failure lies in the detail table, yet the deletion of OLD and the new teacher must be
    // undone too.
    EXPECT_EQ(teachers(), QStringList{u"OLD|Null"_s});
    EXPECT_GE(t.adminCount(u"SELECT * FROM Protokoll"_s), 1);
    // A file that cannot be opened gives the same code as a failing reader, so callers cannot tell
    // the two apart by it.
    EXPECT_EQ(ReadTeacherDefaults(t.app, t.path(u"missing.230"_s), nullptr), kTeacherReadersFailed);
    EXPECT_EQ(ReadAddressDefaults(t.app, t.path(u"missing.230"_s)), kAddressReaderFailed);
}

}  // namespace

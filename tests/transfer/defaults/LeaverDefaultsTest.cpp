/*
 * Runs ReadLeaverDefaults on record files built from single track lines and checks what it leaves
 * in three tables: the tracks in Satz51, their leaver rows in Satz54 and the copy of the defaults
 * in VorgabeSCD. Tests first choose the kind of school, since grade, sort key and SFZ depend on
 * it, then write a file through read() and compare tracks() and copies() as joined texts. Another
 * school's rows are present throughout, both to set the highest track id and to show that a run
 * keeps to one school.
 */
#include "../ReaderTestSupport.h"

#include "platform/db/Database.h"
#include "support/DatabaseFaults.h"
#include "transfer/defaults/LeaverDefaults.h"

#include <gtest/gtest.h>

using namespace transfer::defaults;
using namespace Qt::StringLiterals;
using testing_support::RecordLine;
using testing_support::RowTexts;
using testing_support::kOther;

namespace {

class LeaverDefaultsTest : public testing_support::ReaderTest {
public:
    LeaverDefaultsTest()
    {
        for (const char* table : {"Satz51", "Satz54"})
            t.survey(u"DELETE FROM " + QLatin1String(table));
        t.admin(u"DELETE FROM VorgabeSCD"_s);
        // Another school's track with the highest id of the table.
        t.survey(u"INSERT INTO Satz51 (zSNR, V51SatzID, V51JG, V51SGL, V51VORGABE) VALUES (?, 500, '10', 'A01', -1)"_s, {kOther});
        t.survey(u"INSERT INTO Satz54 (zSNR, V54Satz51ID) VALUES (?, 500)"_s, {kOther});
        t.admin(u"INSERT INTO VorgabeSCD (zSNR, V51JG, V51JAHR) VALUES (?, '10', '2022')"_s, {kOther});
    }

    // Asks for the number at each call, because a test picks its school only after the constructor
    // has run.
    QString school() const { return t.app.school.CurrentSchoolNumber; }

    // A track line of the default data: grade, track, subject class, SBH,
    // two counts, year and preset mark at their positions.
    QString Track(const QString& jg, const QString& sgl, const QString& fk, const QString& sbh, const QString& n93,
                  const QString& n94, const QString& year = u"2022"_s, const QString& vocationalJg = {})
    {
        // The subject class fills the five positions from 15, so the vocational grade follows it
        // at 20. The two counts start at 43 and 51, with the fixed "0001" at 47 between them,
        // which is stored as V5193W.
        return RecordLine(u"51"_s, school(), 184,
                          {{9, jg}, {12, sgl}, {15, fk}, {20, vocationalJg}, {26, sbh}, {43, n93}, {47, u"0001"_s},
                           {51, n94}, {179, u"0"_s}, {180, year}, {184, u"1"_s}});
    }

    platform::Result<int> read(const QStringList& lines)
    {
        return ReadLeaverDefaults(t.app, writeRecordFile(u"LV.230"_s, lines));
    }

    QStringList tracks()
    {
        // Tests pick columns by their index with section(), for example 5 for V51SFZ and 14 for
        // V51SORT, so a new column belongs at the end.
        return RowTexts(*t.app.db.SurveyDb,
                        u"SELECT V51SatzID, V51JG, V51SGL, V51FK, V51FKNEU, V51SFZ, V51SBH, V5193, V5193W, V5194, V51JAHR, "
                        "V51VORGABE, V51SP, V51BG, V51SORT, Format(geprüft, 'yyyy') FROM Satz51 WHERE zSNR = ? "
                        "ORDER BY V51SatzID"_s,
                        {school()}, 16);
    }
    QStringList copies()
    {
        // The copy is read without an id and sorted by grade and track, so its rows can stand in a
        // different order from those of tracks().
        return RowTexts(*t.app.db.AdminDb,
                        u"SELECT V51JG, V51SGL, V51FK, V51FKNEU, V51SFZ, V51SBH, V5193, V5193W, V5194, V5194W, V51SP, V51BG, "
                        "V51JAHR FROM VorgabeSCD WHERE zSNR = ? ORDER BY V51JG, V51SGL"_s,
                        {school()}, 13);
    }
    void otherSchoolUntouched()
    {
        // The constructor gave the other school exactly one row in each of these three tables.
        EXPECT_EQ(t.surveyCount(u"Satz51"_s, kOther), 1);
        EXPECT_EQ(t.surveyCount(u"Satz54"_s, kOther), 1);
        EXPECT_EQ(t.adminCount(u"SELECT * FROM VorgabeSCD WHERE zSNR = ?"_s, {kOther}), 1);
    }
};

TEST_F(LeaverDefaultsTest, ReplacesTheSchoolsLeaverDataAndKeepsAPristineCopy)
{
    asGymnasium();
    // Another run's track with its leaver rows and copy.
    t.survey(u"INSERT INTO Satz51 (zSNR, V51SatzID, V51JG, V51SGL) VALUES (?, 7, '09', 'B01')"_s, {school()});
    // This row must be gone after the run, together with track 7 and its copy.
    t.survey(u"INSERT INTO Satz54 (zSNR, V54Satz51ID) VALUES (?, 7)"_s, {school()});
    t.admin(u"INSERT INTO VorgabeSCD (zSNR, V51JG, V51JAHR) VALUES (?, '09', '2022')"_s, {school()});

    // Two lines of one key ("X" and "2" in the SBH position both store
    // false): one track holding the later line's values.
    const auto result = read({RecordLine(u"00"_s, school(), 20),
                              Track(u"10"_s, u"A01"_s, u"12345"_s, u"X"_s, u"0003"_s, u"0004"_s),
                              Track(u"EF"_s, u"A01"_s, QString(), u"1"_s, u"0005"_s, u"0006"_s),
                              Track(u"10"_s, u"A01"_s, u"12345"_s, u"2"_s, u"0007"_s, u"0008"_s)});
    ASSERT_TRUE(result.ok()) << result.error().description.toStdString();
    EXPECT_EQ(result.value(), kLeaversRead);
    // New ids after the highest of all schools; SP and BG from the track;
    // the sort keys of a gymnasium (EF 1, other grades 0).
    EXPECT_EQ(tracks(), (QStringList{u"501|10|A01|12|12345| |0|7|1|8|2022|-1|A|01|0|1953"_s,
                                     u"502|EF|A01||| |-1|5|1|6|2022|-1|A|01|1|1953"_s}))
        << tracks().join(u'\n').toStdString();
    EXPECT_EQ(t.surveyCount(u"Satz54"_s, school()), 0);
    // The copy holds the later of the two equal keys as well, with 7 and 8 as counts. V51FK is the
    // start of the subject class, "12" out of "12345", and V5194W is 0 because Track() writes no
    // such value.
    EXPECT_EQ(copies(), (QStringList{u"10|A01|12|12345| |0|7|1|8|0|A|01|2022"_s, u"EF|A01||| |-1|5|1|6|0|A|01|2022"_s}))
        << copies().join(u'\n').toStdString();
    otherSchoolUntouched();
}

TEST_F(LeaverDefaultsTest, VocationalCollegeTakesItsGradeBehindTheSubjectClass)
{
    asVocationalCollege();
    // The grade at position 9 is blank and the "02" at position 20 is stored instead; "10203"
    // gives V51FK "10" and stays whole in V51FKNEU.
    ASSERT_TRUE(read({Track(u"  "_s, u"A01"_s, u"10203"_s, u"0"_s, u"0001"_s, u"0001"_s, u"2022"_s, u"02"_s)}).ok());
    EXPECT_EQ(tracks().value(0).section(u'|', 1, 4), u"02|A01|10|10203"_s);
}

TEST_F(LeaverDefaultsTest, AdultEducationCollegeMarksTracksFromTheKeyTable)
{
    asAdultEducationCollege();
    // Only D09 gets a marker row, so that D08 shows the case without one.
    t.keyTables(u"INSERT INTO SF_Kennzeichen (SGL, Kennzeichen) VALUES ('D09', 'K')"_s);
    const auto result = read({Track(u"91"_s, u"D09"_s, QString(), u"0"_s, u"0001"_s, u"0001"_s),
                              Track(u"10"_s, u"D08"_s, QString(), u"0"_s, u"0001"_s, u"0001"_s)});
    ASSERT_TRUE(result.ok()) << result.error().description.toStdString();
    // SFZ from the marker table (empty without a row); sort -2 for 91.
    const QStringList rows = tracks();
    ASSERT_EQ(rows.size(), 2);
    // Grade, SFZ and sort key joined together: "91", "K" and "-2".
    EXPECT_EQ(rows[0].section(u'|', 1, 1) + rows[0].section(u'|', 5, 5) + rows[0].section(u'|', 14, 14), u"91K-2"_s);
    // Here "10", an empty SFZ and "0" give "100".
    EXPECT_EQ(rows[1].section(u'|', 1, 1) + rows[1].section(u'|', 5, 5) + rows[1].section(u'|', 14, 14), u"100"_s);
    // The copies are sorted by grade, so 91 is the second row here although its line came first in
    // the file.
    EXPECT_EQ(copies().value(1).section(u'|', 4, 4), u"K"_s);
}

TEST_F(LeaverDefaultsTest, AnOldYearStopsTheReadingAndKeepsTheLinesBeforeIt)
{
    asGymnasium();
    // The third line has the current year again, yet it must not be stored, since reading ends at
    // the second.
    const auto result = read({Track(u"09"_s, u"A01"_s, QString(), u"0"_s, u"0001"_s, u"0001"_s),
                              Track(u"10"_s, u"A01"_s, QString(), u"0"_s, u"0001"_s, u"0001"_s, u"2021"_s),
                              Track(u"11"_s, u"A01"_s, QString(), u"0"_s, u"0001"_s, u"0001"_s)});
    ASSERT_TRUE(result.ok());
    // Stopping early still counts as a successful reading, because a current line came before the
    // old one.
    EXPECT_EQ(result.value(), kLeaversRead);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages[0].text, u"Sie versuchen alte SCD012-Vorgabedaten einzulesen"_s);
    EXPECT_EQ(t.ui.messages[0].title, u"Vorgabedaten"_s);
    EXPECT_EQ(t.ui.messages[0].icon, platform::ui::Icon::Critical);
    EXPECT_EQ(tracks().size(), 1);
    EXPECT_EQ(copies().size(), 1);
}

TEST_F(LeaverDefaultsTest, NothingChangesWithoutCurrentLeaverLines)
{
    asGymnasium();
    t.survey(u"INSERT INTO Satz51 (zSNR, V51SatzID, V51JG, V51SGL) VALUES (?, 7, '09', 'B01')"_s, {school()});
    t.survey(u"INSERT INTO Satz54 (zSNR, V54Satz51ID) VALUES (?, 7)"_s, {school()});
    // No record 51 at all: 88.
    const auto none = read({RecordLine(u"02"_s, school(), 130), RecordLine(u"61"_s, school(), 115)});
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(none.value(), kNoLeaverLines);
    // Only default data of another year: the message, the school's tracks stay.
    const auto old = read({Track(u"10"_s, u"A01"_s, QString(), u"0"_s, u"0001"_s, u"0001"_s, u"2021"_s)});
    ASSERT_TRUE(old.ok());
    // The count covers both readings, so the one without any record 51 must have shown no message.
    EXPECT_EQ(t.ui.messages.size(), 1);
    // Track 7 is still there, so the old data is not deleted before a current line has been found.
    EXPECT_EQ(t.surveyCount(u"Satz51"_s, school()), 1);
    EXPECT_EQ(t.surveyCount(u"Satz54"_s, school()), 1);
    // A file that cannot be read: its error.
    EXPECT_FALSE(ReadLeaverDefaults(t.app, t.path(u"missing.230"_s)).ok());
}

TEST_F(LeaverDefaultsTest, AFailingStatementLeavesBothFilesAsTheyWere)
{
    asGymnasium();
    t.survey(u"INSERT INTO Satz51 (zSNR, V51SatzID, V51JG, V51SGL) VALUES (?, 7, '09', 'B01')"_s, {school()});
    t.admin(u"INSERT INTO VorgabeSCD (zSNR, V51JG, V51JAHR) VALUES (?, '09', '2022')"_s, {school()});
    // The failing insert belongs to the admin database, while the tracks are in the survey
    // database, so the test shows that the failure of one also undoes the other.
    testing_support::FailWritesTo(t.app.paths.AdminDbPath, u"VorgabeSCD"_s, u"INSERT"_s);
    const auto result = read({Track(u"10"_s, u"A01"_s, QString(), u"0"_s, u"0001"_s, u"0001"_s)});
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(tracks().size(), 1);
    // The old track 7 is back under its own id, and no track of grade 10 remains.
    EXPECT_EQ(tracks().value(0).section(u'|', 0, 2), u"7|09|B01"_s);
    EXPECT_EQ(copies().size(), 1);
    otherSchoolUntouched();
}

}  // namespace

/*
 * Checks how RefreshSchoolData completes the Satz01 row of demo school 100001 from the school
 * directory and the key tables. Each test writes a row with chosen fields, runs the refresh, and
 * compares the stored columns, the messages, the form code and the group flags in the school
 * context. The order of the steps matters to several tests: a failed write stops the refresh and
 * leaves what was stored before it, and the school form number is taken from the row as it was
 * before the completion.
 */
#include "evaluation/Evaluation.h"
#include "evaluation/SchoolRecordRefresh.h"
#include "platform/db/Database.h"
#include "support/DatabaseFaults.h"
#include "support/InstalledSchool.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// The columns that stored() reads back. A field named in a case's "after" list must also be here,
// or the lookup with at() throws.
const char* const kFields[] = {"B01SFKZ", "B01RS",    "B01SFN",      "B01KoHo", "B01KoRe",
                               "B01STAT", "B01MODEL", "B01Schulart", "B01SGL",  "B01FSP"};

using Fields = std::vector<std::pair<const char*, const char*>>;

class SchoolRecordRefreshTest : public ::testing::Test {
protected:
    SchoolRecordRefreshTest()
    {
        // The demo school 100001 in the directory: Regschl 051110, SF 02,
        // OeffPri 1, Schulart A; Gauss_Krüger of 05051110: 5677412/2553218.
        s.directory(QStringLiteral("UPDATE DBS SET Schulgliederung = 'X1', FSP = 'LE' WHERE Schulnr = '100001'"));
    }

    // Inserts the school's row with the given fields (Null for the others).
    void row(const Fields& fields)
    {
        // Any earlier row is removed first, so fields set by a previous case or by the refresh
        // itself cannot carry over.
        s.survey(QStringLiteral("DELETE * FROM Satz01 WHERE zSNR = '100001'"));
        QStringList names{QStringLiteral("zSNR")};
        QStringList marks{QStringLiteral("?")};
        QVariantList values{QStringLiteral("100001")};
        // The three lists grow together, one entry per field, so names, question marks and values
        // stay in step. Two fields give three marks, the first being the school number.
        for (const auto& [name, value] : fields) {
            names << QLatin1String(name);
            marks << QStringLiteral("?");
            values << QString::fromUtf8(value);
        }
        s.survey(u"INSERT INTO Satz01 (" + names.join(u", ") + u") VALUES (" + marks.join(u", ") + u")", values);
    }

    // Returns the row as text by column name, with "<null>" for Null, so that a field left
    // untouched can be told from one set to an empty string.
    std::map<std::string, QString> stored()
    {
        std::map<std::string, QString> out;
        for (const char* name : kFields) {
            const QString f = QLatin1String(name);
            const QVariant v = s.surveyValue(u"SELECT " + f + u" FROM Satz01 WHERE zSNR = '100001'");
            out[name] = v.isNull() ? QStringLiteral("<null>") : v.toString();
        }
        return out;
    }

    InstalledSchool s;
    // Constructed on s.app, so it has to follow s in the declaration order.
    evaluation::Evaluation ev{s.app};
};

TEST_F(SchoolRecordRefreshTest, EachFieldFollowsItsRule)
{
    struct Case {
        const char* name;
        Fields before;
        Fields after;  // the fields that are checked
        const char* formCode;
        int messages;
    };
    // Columns follow different rules. B01RS is overwritten with the directory's key, while form
    // number, status and school type are filled only when missing. A coordinate of "0" counts as
    // missing, so B01KoRe goes from "0" to "2553" while "1234" stays. B01SGL is overwritten for
    // "GY", kept for "BK", and left Null for "WB". The directory's focus is not taken over for
    // "BK" or "B ".
    const Case cases[] = {
        {"an empty general school is completed",
         {{"B01SFKZ", "G"}},
         {{"B01RS", "051110"}, {"B01SFN", "02"}, {"B01KoHo", "5677"}, {"B01KoRe", "2553"}, {"B01STAT", "1"},
          {"B01Schulart", "A"}, {"B01MODEL", "45"}, {"B01SGL", "X1"}, {"B01FSP", "LE"}},
         "G ", 0},
        {"the regional key is overwritten, stored values stay",
         {{"B01SFKZ", "GY"}, {"B01RS", "999999"}, {"B01SFN", "20"}, {"B01STAT", "2"}, {"B01Schulart", "S"},
          {"B01KoHo", "1234"}, {"B01KoRe", "0"}, {"B01MODEL", "1"}, {"B01SGL", "ALT"}},
         {{"B01RS", "051110"}, {"B01SFN", "20"}, {"B01STAT", "2"}, {"B01Schulart", "S"}, {"B01KoHo", "1234"},
          {"B01KoRe", "2553"}, {"B01MODEL", "1"}, {"B01SGL", "X1"}},
         "GY", 0},
        {"a vocational college keeps its structure and focus",
         {{"B01SFKZ", "BK"}, {"B01SGL", "ALT"}, {"B01FSP", "XX"}, {"B01MODEL", "45"}},
         {{"B01SGL", "ALT"}, {"B01FSP", "XX"}},
         "BK", 0},
        {"a vocational college without a structure takes the directory's",
         {{"B01SFKZ", "B"}, {"B01MODEL", "45"}},
         {{"B01SGL", "X1"}, {"B01FSP", "<null>"}},
         "B ", 0},
        {"an adult-education college never gets a structure",
         {{"B01SFKZ", "WB"}, {"B01MODEL", "45"}},
         {{"B01SGL", "<null>"}, {"B01FSP", "LE"}},
         "WB", 0},
        {"an invalid time model is repaired with a message",
         {{"B01SFKZ", "G"}, {"B01MODEL", "30"}}, {{"B01MODEL", "45"}}, "G ", 1},
        // The leading number rounds halves to the even neighbour.
        {"a model of .5 rounds to 0", {{"B01SFKZ", "G"}, {"B01MODEL", ".5"}}, {{"B01MODEL", "45"}}, "G ", 1},
        {"a model of 1. is the minute model", {{"B01SFKZ", "G"}, {"B01MODEL", "1."}}, {{"B01MODEL", "1."}}, "G ", 0},
        {"a blank model counts as 0", {{"B01SFKZ", "G"}, {"B01MODEL", " "}}, {{"B01MODEL", "45"}}, "G ", 1},
        {"no school form: a message, the completions still stored",
         {{"B01MODEL", "45"}}, {{"B01RS", "051110"}, {"B01STAT", "1"}, {"B01SGL", "X1"}}, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        row(c.before);
        // One application serves all cases, so messages from the case before must go before they
        // are counted.
        s.ui.messages.clear();
        const auto result = evaluation::RefreshSchoolData(ev);
        ASSERT_TRUE(result.ok()) << result.error().description.toStdString();
        // The result's value tells whether a school form was found, which is a separate matter
        // from success: the row without a form is still completed and gives ok with false. An
        // empty formCode starts with the terminating zero, so the expression is false for it.
        EXPECT_EQ(result.value(), *c.formCode != 0);
        // The stored form is padded to two characters, so "G" in the row is expected as "G " here.
        EXPECT_EQ(ev.SchoolFormCode, QLatin1String(c.formCode));
        EXPECT_EQ(s.ui.messages.size(), c.messages);
        const auto now = stored();
        for (const auto& [name, value] : c.after)
            EXPECT_EQ(now.at(name), QString::fromUtf8(value)) << name;
    }
}

TEST_F(SchoolRecordRefreshTest, TheMessagesAreTheProgramsOwn)
{
    // The row lacks a school form and has an invalid model, so both messages appear in one run.
    // Their order is part of the check: the form is examined before the model.
    row({{"B01MODEL", "30"}});
    ASSERT_TRUE(evaluation::RefreshSchoolData(ev).ok());
    ASSERT_EQ(s.ui.messages.size(), 2);
    EXPECT_EQ(s.ui.messages[0].text, u"Keine Schulform vorhanden");
    EXPECT_EQ(s.ui.messages[0].title, u"Bitte beachten");
    EXPECT_EQ(s.ui.messages[0].icon, platform::ui::Icon::Warning);
    EXPECT_EQ(s.ui.messages[1].text,
              u"Wert für Stunden- / Minutenmodell falsch, bitte prüfen!\r\nWert wird auf Stundenmodell gesetzt.");
    EXPECT_EQ(s.ui.messages[1].title, u"Achtung");
    EXPECT_EQ(s.ui.messages[1].icon, platform::ui::Icon::Critical);

    // A Null model becomes 45 silently.
    row({{"B01SFKZ", "G"}});
    s.ui.messages.clear();
    ASSERT_TRUE(evaluation::RefreshSchoolData(ev).ok());
    EXPECT_TRUE(s.ui.messages.isEmpty());
}

TEST_F(SchoolRecordRefreshTest, TheGroupFlagsFollowTheSchoolForm)
{
    struct Case {
        const char* form;
        int group;  // -1: unchanged
    };
    // The number is the position of the expected flag in the flags array below: 0 general, 1
    // special needs, 2 adult education, 3 Waldorf, 4 vocational.
    const Case cases[] = {{"G", 0},  {"GM", 0}, {"PS", 0},  {"S", 1},  {"SR", 1}, {"WB", 2},
                          {"FW", 3}, {"BK", 4}, {"SB", 4},  {"B", -1}, {"XY", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        row({{"B01SFKZ", c.form}, {"B01MODEL", "45"}});
        core::SchoolContext& school = s.app.school;
        // All five flags start as true. A recognised form must then clear four of them, and an
        // unrecognised one must leave all five set, which could not be told apart from clearing if
        // they started as false.
        school.IsGeneralSchool = school.IsSpecialNeedsSchool = school.IsAdultEducationCollege = true;
        school.IsWaldorfSchool = school.IsVocationalCollege = true;
        ASSERT_TRUE(evaluation::RefreshSchoolData(ev).ok());
        const bool flags[] = {school.IsGeneralSchool, school.IsSpecialNeedsSchool, school.IsAdultEducationCollege,
                              school.IsWaldorfSchool, school.IsVocationalCollege};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(flags[i], c.group < 0 || c.group == i) << i;
    }
}

TEST_F(SchoolRecordRefreshTest, TheSchoolFormNumberIsTakenFromAValueTheRowHeld)
{
    row({{"B01SFKZ", "G"}, {"B01MODEL", "45"}});
    // A marker that is no real form number, so it is plain whether the refresh has replaced it.
    // The row has no B01SFN yet, so the first run fills the column but leaves the marker.
    s.app.school.SchoolFormNumber = QStringLiteral("vorher");
    ASSERT_TRUE(evaluation::RefreshSchoolData(ev).ok());
    EXPECT_EQ(s.app.school.SchoolFormNumber, u"vorher");  // completed now, seen at the next run
    ASSERT_TRUE(evaluation::RefreshSchoolData(ev).ok());
    EXPECT_EQ(s.app.school.SchoolFormNumber, u"02");
}

TEST_F(SchoolRecordRefreshTest, WithoutARowNothingIsWrittenAndNothingShown)
{
    s.survey(QStringLiteral("DELETE * FROM Satz01 WHERE zSNR = '100001'"));
    // Set beforehand so that a refresh which cleared the group flags without having a row would be
    // noticed.
    s.app.school.IsVocationalCollege = true;
    const auto result = evaluation::RefreshSchoolData(ev);
    ASSERT_TRUE(result.ok());
    EXPECT_FALSE(result.value());
    EXPECT_TRUE(ev.SchoolFormCode.isEmpty());
    EXPECT_TRUE(s.ui.messages.isEmpty());
    EXPECT_TRUE(s.app.school.IsVocationalCollege);
    // The refresh completes an existing row only; it does not insert one for a school that has
    // none.
    EXPECT_EQ(s.surveyCount(QStringLiteral("Satz01"), QStringLiteral("100001")), 0);
}

TEST_F(SchoolRecordRefreshTest, ASecondRunLeavesTheRowAsTheFirstLeftIt)
{
    // Model "7" is invalid, so the first run repairs it to 45 with a message. The second run then
    // finds a valid value and a completed row.
    row({{"B01SFKZ", "G"}, {"B01MODEL", "7"}});
    ASSERT_TRUE(evaluation::RefreshSchoolData(ev).ok());
    const auto first = stored();
    // Taken over the whole table, so a row added or removed by the second run would show as well
    // as a change in the school's own row.
    const auto rowsBefore = s.app.db.SurveyDb->firstColumn(QStringLiteral("SELECT * FROM Satz01")).value();
    s.ui.messages.clear();
    ASSERT_TRUE(evaluation::RefreshSchoolData(ev).ok());
    EXPECT_EQ(stored(), first);
    EXPECT_TRUE(s.ui.messages.isEmpty());  // the repaired model raises nothing again
    EXPECT_EQ(s.app.db.SurveyDb->firstColumn(QStringLiteral("SELECT * FROM Satz01")).value(), rowsBefore);
}

TEST_F(SchoolRecordRefreshTest, AFailingWriteEndsTheRefreshKeepingWhatWasStored)
{
    row({{"B01SFKZ", "G"}, {"B01MODEL", "7"}});
    // Only an update that leaves B01MODEL at '45' fails. Earlier updates still carry the old '7'
    // and go through, so the refresh breaks exactly at the model repair, which the invalid "7"
    // makes necessary.
    FailWritesTo(s.app.paths.SurveyDbPath, QStringLiteral("Satz01"), QStringLiteral("UPDATE"),
                 QStringLiteral("NEW.B01MODEL = '45'"));
    const auto result = evaluation::RefreshSchoolData(ev);
    ASSERT_FALSE(result.ok());
    const auto now = stored();
    // The steps are not undone together: key, coordinates and status written before the failing
    // update remain in the row.
    EXPECT_EQ(now.at("B01RS"), u"051110");
    EXPECT_EQ(now.at("B01KoHo"), u"5677");
    EXPECT_EQ(now.at("B01STAT"), u"1");
    EXPECT_EQ(now.at("B01MODEL"), u"7");
    EXPECT_EQ(now.at("B01SGL"), u"<null>");  // the step after the failure did not run
}

TEST_F(SchoolRecordRefreshTest, CoordinatesNeedAKeyAndATableRow)
{
    // This key has no row in Gauss_Krüger, so the coordinates stay Null and the refresh still
    // succeeds.
    s.directory(QStringLiteral("UPDATE DBS SET Regschl = '999999' WHERE Schulnr = '100001'"));
    row({{"B01SFKZ", "G"}, {"B01MODEL", "45"}});
    ASSERT_TRUE(evaluation::RefreshSchoolData(ev).ok());
    EXPECT_EQ(stored().at("B01KoHo"), u"<null>");
    // The table's key is the directory's regional key with "05" in front: 999999 is found as
    // 05999999. At most the first four digits are stored, so 5712345 becomes 5712 and the short
    // 612 stays 612; dividing by 1000 would turn the latter into 0.
    s.keyTables(QStringLiteral("INSERT INTO Gauss_Krüger (GemKZ, Hochwert, Rechtswert) VALUES ('05999999', 5712345, 612)"));
    // The row is not written anew, so this run starts from the Null coordinates the first one left
    // and fills them.
    ASSERT_TRUE(evaluation::RefreshSchoolData(ev).ok());
    EXPECT_EQ(stored().at("B01KoHo"), u"5712");
    EXPECT_EQ(stored().at("B01KoRe"), u"612");
}

}  // namespace

/*
 * Checks how transfer::FillSchoolDataFromDirectory builds a school's Satz01 row in the survey
 * database from its DBS row in the school directory. Each test sets up its own InstalledSchool,
 * changes directory or survey tables through it, runs the fill and reads single columns back as
 * text. Besides the copied and converted values, the tests pin down two ways of ending without a
 * row: silently for a school the directory lacks, and with a message when the fill fails.
 */
#include "transfer/SchoolDirectoryFill.h"

#include "support/ValueText.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "support/InstalledSchool.h"

#include <gtest/gtest.h>

using testing_support::InstalledSchool;
using testing_support::text;

namespace {

TEST(SchoolDirectoryFillTest, SchoolFormKeyFollowsTheDirectorysFormNumber)
{
    // Keys are two characters wide, so "G " and "S " keep their trailing blank. Number 99 has no
    // key, yet B01SFN must still receive the number itself.
    const std::pair<const char*, const char*> cases[] = {
        {"02", "G "}, {"18", "FW"}, {"19", "FW"}, {"83", "S "}, {"85", "SR"}, {"88", "SB"}, {"30", "BK"},
        {"99", "<Null>"},
    };
    InstalledSchool t(QStringLiteral("100002"));
    for (const auto& [number, key] : cases) {
        SCOPED_TRACE(number);
        // Without this delete, the count below could be met by the row of the previous case.
        t.survey(QStringLiteral("DELETE * FROM Satz01 WHERE zSNR = '100002'"));
        t.directory(QStringLiteral("UPDATE DBS SET SF = ? WHERE Schulnr = '100002'"), {QLatin1String(number)});
        transfer::FillSchoolDataFromDirectory(t.app);
        ASSERT_EQ(t.surveyCount(QStringLiteral("Satz01"), QStringLiteral("100002")), 1);
        EXPECT_EQ(text(t.surveyValue(QStringLiteral("SELECT B01SFKZ FROM Satz01 WHERE zSNR = '100002'"))),
                  QLatin1String(key));
        EXPECT_EQ(text(t.surveyValue(QStringLiteral("SELECT B01SFN FROM Satz01 WHERE zSNR = '100002'"))),
                  QLatin1String(number));
    }
}

TEST(SchoolDirectoryFillTest, RowIsFilledFromTheDirectoryRow)
{
    InstalledSchool t(QStringLiteral("100005"));
    // The values are chosen to need conversion: the six-digit PLZ is cut to 40210, the URL of 100
    // characters to 80, and both tAL '2' and the Null in rplush become 0.
    t.directory(QStringLiteral("UPDATE DBS SET PLZ = '402101', URL = ?, KonKop = '1', tAL = '2', rplush = Null, "
                               "SchulträgerNr = ' 777 ', Internat = '3', RP = 'M' WHERE Schulnr = '100005'"),
                {QString(100, u'u')});
    // The provider is found although DBS holds its number as ' 777 ' with blanks around it; its
    // KurzBez ends up in B01TKUR.
    t.directory(QStringLiteral("INSERT INTO Schulträger (Schulnr, KurzBez) VALUES ('777', 'Stadt Beispiel')"));
    transfer::FillSchoolDataFromDirectory(t.app);

    auto value = [&](const char* column) {
        return text(t.surveyValue(u"SELECT " + QLatin1String(column) + u" FROM Satz01 WHERE zSNR = '100005'"));
    };
    EXPECT_EQ(value("B01SFKZ"), QStringLiteral("BK"));
    EXPECT_EQ(value("B01AB1"), QStringLiteral("Beispiel-Berufskolleg"));
    EXPECT_EQ(value("B01STR"), QStringLiteral("Schulstraße 5"));
    EXPECT_EQ(value("B01PLZ"), QStringLiteral("40210"));
    EXPECT_EQ(value("B01URL"), QString(80, u'u'));
    EXPECT_EQ(value("B01TKUR"), QStringLiteral("Stadt Beispiel"));
    EXPECT_EQ(value("B01TNR"), QStringLiteral("1000005"));
    EXPECT_EQ(value("B01STAT"), QStringLiteral("1"));
    EXPECT_EQ(value("B01MODEL"), QStringLiteral("45"));
    EXPECT_EQ(value("B01KONKOP"), QStringLiteral("1"));
    EXPECT_EQ(value("B01TAL"), QStringLiteral("0"));
    EXPECT_EQ(value("B01RPLUSH"), QStringLiteral("0"));
    EXPECT_EQ(value("b01int"), QStringLiteral("3"));
    EXPECT_EQ(value("B01REFPD"), QStringLiteral("M"));
    EXPECT_EQ(value("B01CANZ"), QStringLiteral("0"));
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST(SchoolDirectoryFillTest, SchoolMissingFromTheDirectoryGetsNoRow)
{
    InstalledSchool t(QStringLiteral("199999"));
    transfer::FillSchoolDataFromDirectory(t.app);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz01"), QStringLiteral("199999")), 0);
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST(SchoolDirectoryFillTest, FailureIsShownAndLeavesNoRow)
{
    InstalledSchool t(QStringLiteral("100002"));
    // RP is written to B01REFPD, so dropping that column makes the fill fail while the directory
    // row itself is in order.
    ASSERT_TRUE(t.app.db.SurveyDb->dropField(QStringLiteral("Satz01"), QStringLiteral("B01REFPD")).ok());
    transfer::FillSchoolDataFromDirectory(t.app);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz01"), QStringLiteral("100002")), 0);
    // An assertion, because lastMessage needs at least one message to exist.
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_FALSE(t.ui.lastMessage().text.isEmpty());
}

}  // namespace

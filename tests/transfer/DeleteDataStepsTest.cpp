/*
 * Runs the single clearing steps directly on the survey database, without the question and the
 * messages of the full deletion. Two schools get the same rows; the steps work on 100001, and
 * 100002 shows whether a statement reached too far. Some forms lose their rows, while forms with
 * one row per school keep the row with its values set back. The last test shows that a failing
 * statement does not stop the statements after it, though its error is still returned.
 */
#include "transfer/DeleteDataSteps.h"

#include "support/ValueText.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "support/InstalledSchool.h"

#include <gtest/gtest.h>

using testing_support::InstalledSchool;
using testing_support::text;

namespace {

class DeleteDataStepsTest : public ::testing::Test {
protected:
    // Satz43 is emptied and gets no new row here, because the first test needs a school without
    // one; the second test inserts its own.
    void SetUp() override
    {
        // Only the rows of the test, not the installation's sample rows.
        t.survey(QStringLiteral("DELETE FROM Satz42"));
        t.survey(QStringLiteral("DELETE FROM Satz43"));
        for (const char* school : {"100001", "100002"}) {
            const QVariantList p{QLatin1String(school)};
            t.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01KEINS49) VALUES (?, '1')"), p);
            t.survey(QStringLiteral("INSERT INTO Satz42 (zSNR, S42SL, S4222) VALUES (?, '05', 3)"), p);
            t.survey(QStringLiteral("INSERT INTO Satz49 (zSNR, S49JG) VALUES (?, '09')"), p);
            // The values differ from 0 and the date from 1953-03-31, so a column left alone by the
            // step can't pass for a reset one. The date literal is in month/day order, 2 May 2023.
            t.survey(QStringLiteral("INSERT INTO Satz47 (zSNR, S47GA, S47P1SAA, HFehler, geprüft) "
                                    "VALUES (?, 4, 5, 2, #5/2/2023#)"), p);
            t.survey(QStringLiteral("INSERT INTO Satz97 (zSNR, X97INT, X97INTM, X97INTNB, X97Major, MFehler) "
                                    "VALUES (?, '2', 10, 3, '7', 1)"), p);
            t.survey(QStringLiteral("INSERT INTO Satz90 (zSNR, X90DFKGR, X90ETNZ, X90BF, Hinweis) VALUES (?, 2, 4, -1, 1)"),
                     p);
        }
    }

    // Reads one value as text, in which a Null shows as "<Null>" and so differs from 0 and from an
    // empty string.
    QString value(const QString& statement) { return text(t.surveyValue(statement)); }

    InstalledSchool t;
};

// Satz42 and Satz49 lose their rows, while Satz01 and Satz47 keep theirs with the columns of this
// form set to 0. The emptying of Satz43 must be an update that finds nothing, not an insert of an
// empty row.
TEST_F(DeleteDataStepsTest, Scd011WithoutDeferralRowAddsNone)
{
    ASSERT_TRUE(transfer::ClearSCD011Data(t.app).ok());
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz42"), QStringLiteral("100001")), 0);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz49"), QStringLiteral("100001")), 0);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz43"), QStringLiteral("100001")), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT B01KEINS49 FROM Satz01 WHERE zSNR = '100001'")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("SELECT S47GA FROM Satz47 WHERE zSNR = '100001'")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("SELECT S47P1SAA FROM Satz47 WHERE zSNR = '100001'")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("SELECT HFehler FROM Satz47 WHERE zSNR = '100001'")), QStringLiteral("0"));
    // 31 March 1953 is the date of a row that has not been checked; it replaces 2 May 2023 here.
    EXPECT_EQ(value(QStringLiteral("SELECT geprüft FROM Satz47 WHERE zSNR = '100001'")), QStringLiteral("1953-03-31"));
    // The other school keeps everything.
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz42"), QStringLiteral("100002")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT S47GA FROM Satz47 WHERE zSNR = '100002'")), QStringLiteral("4"));
    EXPECT_EQ(value(QStringLiteral("SELECT B01KEINS49 FROM Satz01 WHERE zSNR = '100002'")), QStringLiteral("1"));
}

// The counterpart with an existing row: it stays, its figures become Null instead of 0, the error
// count becomes 0, and the version moves from 23 to 24.
TEST_F(DeleteDataStepsTest, Scd011EmptiesTheDeferralRow)
{
    t.survey(QStringLiteral("INSERT INTO Satz43 (zSNR, S4341, S4341AW, MFehler, S43Version) VALUES ('100001', 3, 1, 2, '23')"));
    ASSERT_TRUE(transfer::ClearSCD011Data(t.app).ok());
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz43"), QStringLiteral("100001")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT S4341 FROM Satz43 WHERE zSNR = '100001'")), QStringLiteral("<Null>"));
    EXPECT_EQ(value(QStringLiteral("SELECT S4341AW FROM Satz43 WHERE zSNR = '100001'")), QStringLiteral("<Null>"));
    EXPECT_EQ(value(QStringLiteral("SELECT MFehler FROM Satz43 WHERE zSNR = '100001'")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("SELECT S43Version FROM Satz43 WHERE zSNR = '100001'")), QStringLiteral("24"));
    EXPECT_EQ(value(QStringLiteral("SELECT geprüft FROM Satz43 WHERE zSNR = '100001'")), QStringLiteral("1953-03-31"));
}

TEST_F(DeleteDataStepsTest, BoardingAndSupportGroupRowsAreEmptiedNotDeleted)
{
    ASSERT_TRUE(transfer::ClearBoardingData(t.app).ok());
    ASSERT_TRUE(transfer::ClearGermanSupportGroupData(t.app).ok());
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz97"), QStringLiteral("100001")), 1);
    // This column becomes an empty string, whereas a Null would read as "<Null>". The numeric
    // columns beside it become 0.
    EXPECT_EQ(value(QStringLiteral("SELECT X97INT FROM Satz97 WHERE zSNR = '100001'")), QString());
    EXPECT_EQ(value(QStringLiteral("SELECT X97INTM FROM Satz97 WHERE zSNR = '100001'")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("SELECT X97INTNB FROM Satz97 WHERE zSNR = '100001'")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("SELECT X97Major FROM Satz97 WHERE zSNR = '100001'")), QStringLiteral("0"));
    // Set to 1 by the setup, so the 0 shows that the findings of the row are cleared together with
    // its figures.
    EXPECT_EQ(value(QStringLiteral("SELECT MFehler FROM Satz97 WHERE zSNR = '100001'")), QStringLiteral("0"));
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz90"), QStringLiteral("100001")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT X90DFKGR FROM Satz90 WHERE zSNR = '100001'")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("SELECT X90ETNZ FROM Satz90 WHERE zSNR = '100001'")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("SELECT X90BF FROM Satz90 WHERE zSNR = '100001'")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("SELECT geprüft FROM Satz90 WHERE zSNR = '100001'")), QStringLiteral("1953-03-31"));
    // The 10 and the 2 come from the setup and prove that both updates were limited to one school.
    EXPECT_EQ(value(QStringLiteral("SELECT X97INTM FROM Satz97 WHERE zSNR = '100002'")), QStringLiteral("10"));
    EXPECT_EQ(value(QStringLiteral("SELECT X90DFKGR FROM Satz90 WHERE zSNR = '100002'")), QStringLiteral("2"));
}

TEST_F(DeleteDataStepsTest, StepsGoOnAfterAFailureAndReportIt)
{
    // Satz42 is one of the tables this step deletes from, so its statement fails while the rest
    // can still run.
    ASSERT_TRUE(t.app.db.SurveyDb->dropTable(QStringLiteral("Satz42")).ok());
    const platform::Status s = transfer::ClearSCD011Data(t.app);
    EXPECT_FALSE(s.ok());
    // The error of the missing table is kept and returned, although other statements of the step
    // succeed.
    EXPECT_EQ(s.error().number, 3078);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz49"), QStringLiteral("100001")), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT B01KEINS49 FROM Satz01 WHERE zSNR = '100001'")), QStringLiteral("0"));
}

}  // namespace

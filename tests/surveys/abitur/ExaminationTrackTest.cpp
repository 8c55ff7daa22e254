/*
 * Checks that the examination track is set for a whole school at once. Each test starts with two
 * candidates of school 100001 and one of 654321, calls GY8GY9setzen, and then looks at the stored
 * rows through tracks() or at what a fake window has logged. The window is registered with
 * s.app.forms under the name frmABIERGA, so it has to exist before the call.
 */
#include "surveys/abitur/ExaminationTrack.h"

#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "support/FakeSurveyForm.h"
#include "support/InstalledSchool.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class ExaminationTrackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s.survey(QStringLiteral("INSERT INTO Satz93 (zSNR, X93SLN, X93SGL) VALUES ('100001', '00001', 'G8')"));
        // The Null row shows that a candidate without a track is set as well. The next row shares
        // number 00001 with the first, so an update keyed on the number alone would change the
        // other school too.
        s.survey(QStringLiteral("INSERT INTO Satz93 (zSNR, X93SLN, X93SGL) VALUES ('100001', '00002', Null)"));
        s.survey(QStringLiteral("INSERT INTO Satz93 (zSNR, X93SLN, X93SGL) VALUES ('654321', '00001', 'G8')"));
    }

    QString tracks()
    {
        auto rs = s.app.db.SurveyDb->openRecordset(
            QStringLiteral("SELECT zSNR, X93SLN, X93SGL FROM Satz93 ORDER BY zSNR, X93SLN"));
        if (!rs.ok())
            return u"error " + QString::number(rs.error().number);
        QStringList out;
        for (platform::db::Recordset& r = *rs.value(); !r.eof(); (void)r.moveNext())
            out << platform::db::toText(r.value(0)) + u'|' + platform::db::toText(r.value(1)) + u'|'
                       + platform::db::toText(r.value(2));
        return out.join(u';');
    }

    InstalledSchool s;
};

TEST_F(ExaminationTrackTest, EveryRowOfTheSchoolGetsTheTrackAndNoOtherSchoolsRow)
{
    ASSERT_TRUE(surveys::abitur::GY8GY9setzen(s.app, QStringLiteral("G9")).ok());
    EXPECT_EQ(tracks(), QStringLiteral("100001|00001|G9;100001|00002|G9;654321|00001|G8"));
    ASSERT_TRUE(surveys::abitur::GY8GY9setzen(s.app, QStringLiteral("G8")).ok());
    EXPECT_EQ(tracks(), QStringLiteral("100001|00001|G8;100001|00002|G8;654321|00001|G8"));
}

TEST_F(ExaminationTrackTest, TheLoadedExaminationWindowIsReadAgainAndKeepsItsRow)
{
    FakeSurveyForm window(s.app.forms, QStringLiteral("frmABIERGA"));
    window.grid1().rows = {{{QStringLiteral("X93SLN"), QStringLiteral("00001")}},
                           {{QStringLiteral("X93SLN"), QStringLiteral("00002")}}};
    // Row 2 is selected beforehand, because reading a grid again can move its selection. The log
    // must show the refresh first and the row after it, since a position set earlier could be
    // lost.
    window.grid1().row = 2;
    ASSERT_TRUE(surveys::abitur::GY8GY9setzen(s.app, QStringLiteral("G9")).ok());
    EXPECT_EQ(window.log, QStringList({QStringLiteral("refresh Grid1"), QStringLiteral("row Grid1 2")}));
    EXPECT_EQ(window.grid1().row, 2);
}

TEST_F(ExaminationTrackTest, AnEmptyWindowIsLeftAloneAndAFailureIsReported)
{
    FakeSurveyForm window(s.app.forms, QStringLiteral("frmABIERGA"));
    ASSERT_TRUE(surveys::abitur::GY8GY9setzen(s.app, QStringLiteral("G9")).ok());
    EXPECT_TRUE(window.log.isEmpty());

    // With the table gone the update can't run, and the error has to reach the caller.
    s.survey(QStringLiteral("DROP TABLE Satz93"));
    EXPECT_FALSE(surveys::abitur::GY8GY9setzen(s.app, QStringLiteral("G8")).ok());
    EXPECT_TRUE(window.log.isEmpty());
}

}  // namespace

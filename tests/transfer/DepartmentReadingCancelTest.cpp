// A department reading that the user cancels at a stop point between its
// record groups changes nothing: not the groups read before the cancel, not
// the school's row, not the log.

#include "ReaderTestSupport.h"

#include "maintenance/Backup.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "transfer/reader/DepartmentDataReading.h"

#include <gtest/gtest.h>

using namespace transfer::reader;
using testing_support::HeaderLine;
using testing_support::ReaderTest;
using testing_support::RecordLine;
using testing_support::kSchool;

namespace {

class DepartmentReadingCancelTest : public ReaderTest {
public:
    DepartmentReadingCancelTest()
    {
        asGymnasium(kSchool);
        t.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01TKUR, B01MODEL) VALUES ('100002', 'Alt', '45')"));
        t.survey(QStringLiteral("DELETE FROM Satz61"));
        t.survey(QStringLiteral("DELETE FROM Satz71"));
        t.survey(QStringLiteral("DELETE FROM Satz20"));
        t.admin(QStringLiteral("DELETE FROM Protokoll"));
        t.admin(QStringLiteral("INSERT INTO Protokoll (satz, Grund) VALUES ('alt', 'vorige Lesung')"));
    }

    // The school's row, its teachers, its teaching lines, its import log and
    // the log of refused lines, as one text each.
    QStringList state()
    {
        const auto rows = [&](platform::db::Database& db, const QString& statement) {
            return testing_support::RowTexts(db, statement, {}, 1).join(u',');
        };
        return {rows(*t.app.db.SurveyDb, QStringLiteral("SELECT B01TKUR FROM Satz01 WHERE zSNR = '100002'")),
                rows(*t.app.db.SurveyDb, QStringLiteral("SELECT L61LEHK FROM Satz61 WHERE zSNR = '100002'")),
                rows(*t.app.db.SurveyDb, QStringLiteral("SELECT U71FACH FROM Satz71 WHERE zSNR = '100002'")),
                rows(*t.app.db.SurveyDb, QStringLiteral("SELECT I20BELEG FROM Satz20 WHERE zSNR = '100002' ORDER BY I20BELEG")),
                rows(*t.app.db.AdminDb, QStringLiteral("SELECT Grund FROM Protokoll"))};
    }

    QStringList file() const
    {
        QString school = RecordLine(QStringLiteral("01"), kSchool, 511,
                                    {{9, QStringLiteral("20")}, {11, QStringLiteral("GY")}, {13, QStringLiteral("051110")},
                                     {20, QStringLiteral("2")}, {23, QStringLiteral("Gymnasium Süd")},
                                     {228, QStringLiteral("Düsseldorf")}, {487, QStringLiteral("45")},
                                     {491, QStringLiteral("1")}, {493, QStringLiteral("1")}});
        return {HeaderLine(kSchool, QStringLiteral("V730")), school,
                RecordLine(QStringLiteral("61"), kSchool, 104, {{9, QStringLiteral("ABCD")}, {84, QStringLiteral("0028.00")}}),
                RecordLine(QStringLiteral("71"), kSchool, 60, {{13, QStringLiteral("1")}, {39, QStringLiteral("D ")},
                                                               {41, QStringLiteral("ABCD")}})};
    }
};

// The teachers' weekly hours are derived at the end of the teacher group
// and again at the end of the teaching group, the latter a stop point: a
// cancel that arrives in either ends the reading there, before any later
// group, and the groups read before it go too.
TEST_F(DepartmentReadingCancelTest, ACancelBetweenTheGroupsLeavesEverythingAsItWas)
{
    const QStringList before = state();
    ASSERT_EQ(before, (QStringList{QStringLiteral("Alt"), QString(), QString(), QString(), QStringLiteral("vorige Lesung")}));
    for (const int cancelAtCall : {1, 2}) {
        SCOPED_TRACE(cancelAtCall);
        int calls = 0;
        ReadingServices services;
        services.UpdateTeacherWeeklyHours = [&](core::App& app) {
            if (++calls == cancelAtCall)
                app.UserCancelled = true;
            return platform::Status();
        };
        t.app.UserCancelled = false;
        t.ui.messages.clear();
        EXPECT_EQ(ReadDepartmentData(t.app, values, writeRecordFile(QStringLiteral("abbruch.txt"), file()), services),
                  ReadingResult::EndedEarly);
        EXPECT_EQ(calls, 2) << "the teaching group's derivation is the stop point";
        EXPECT_EQ(state(), before);
        ASSERT_FALSE(t.ui.messages.isEmpty());
        EXPECT_EQ(t.ui.messages.last().text, QStringLiteral("Der Import wurde abgebrochen. Es wurden keine Daten geändert."));
    }

    // The neighbour: without the cancel the same file is read whole.
    t.app.UserCancelled = false;
    ReadingServices services;
    services.UpdateTeacherWeeklyHours = [](core::App&) { return platform::Status(); };
    EXPECT_EQ(ReadDepartmentData(t.app, values, writeRecordFile(QStringLiteral("ganz.txt"), file()), services),
              ReadingResult::Read);
    // (Outside the department the school keeps its own row.)
    EXPECT_EQ(state(), (QStringList{QStringLiteral("Alt"), QStringLiteral("ABCD"), QStringLiteral("D"),
                                    QString(), QString()}));
}

}  // namespace

// The large schools the benchmarks grow with: a school of four times the
// size is four times the same kind of data, so each check run finds on it
// four times each finding of the single school, check by check and on as
// many rows, and the same findings of the survey as a whole.
#include "support/LargeVocationalCollege.h"
#include "surveys/kld/checks/ClassCheckRun.h"
#include "surveys/lid/checks/TeacherCheckRun.h"
#include "surveys/scd012/checks/LeaverCheckRun.h"
#include "surveys/uvd/checks/TeachingCheckRun.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/files/Files.h"
#include "platform/ini/IniFile.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

using testing_support::LargeSchoolKind;

// Teaching: over the teaching distribution filled for the benchmarks;
// CollegeTeaching: over the lines the college is filled with.
enum class Run { Teaching, CollegeTeaching, Classes, Teachers, Leavers };

struct RunFindings {
    QMap<QString, int> perCheck;  // the rows' findings by "<Beleg>|<code>|<Art>"
    QStringList wholeSurvey;      // "<Beleg>|<code>|<Art>|<Info>" of the survey as a whole
    int rows = 0;                 // rows with findings
};

RunFindings FindingsAt(LargeSchoolKind kind, Run run, int scale)
{
    RunFindings found;
    testing_support::LargeVocationalCollegeInstallation f(kind, scale);
    EXPECT_TRUE(f.filled);
    core::App& app = f.app;
    app.SurveyNumber = 4;
    switch (run) {
    case Run::Teaching:
        EXPECT_TRUE(testing_support::FillLargeTeachingDistribution(app, kind == LargeSchoolKind::VocationalCollege,
                                                                   app.school.CurrentSchoolNumber, scale));
        surveys::uvd::checks::RunTeachingChecks(app, plausi::CheckRunMode::AllRecords);
        break;
    case Run::CollegeTeaching:
        surveys::uvd::checks::RunTeachingChecks(app, plausi::CheckRunMode::AllRecords);
        break;
    case Run::Classes:
        surveys::kld::checks::RunClassChecks(app, plausi::CheckRunMode::AllRecords);
        break;
    case Run::Teachers:
        EXPECT_TRUE(platform::ini::writePrivateProfile(
            platform::files::joinPath(app.paths.ProgramDir, u"PRQPL32.INI"_s), u"LID123"_s, u"Vergleichsdatum1"_s,
            u"20230801"_s).ok());
        surveys::lid::checks::RunTeacherChecks(app, plausi::CheckRunMode::AllRecords);
        break;
    case Run::Leavers:
        surveys::scd012::checks::RunLeaverChecks(app, plausi::CheckRunMode::AllRecords);
        break;
    }
    auto rs = app.db.AdminDb->openRecordset(
        u"SELECT Beleg, ID, Trim(Symbol), ART, Info FROM PlausiTabelle WHERE zSNR = ?"_s,
        {app.school.CurrentSchoolNumber});
    EXPECT_TRUE(rs.ok());
    QSet<QString> rows;
    for (; rs.ok() && !rs.value()->eof(); (void)rs.value()->moveNext()) {
        const auto& row = *rs.value();
        const QString key = row.value(0).toString() + u'|' + row.value(2).toString() + u'|' + row.value(3).toString();
        const QString id = row.value(1).toString();
        if (id.endsWith(u"-Gesamtfehler"_s)) {
            found.wholeSurvey << key + u'|' + row.value(4).toString();
        } else {
            ++found.perCheck[key];
            rows.insert(row.value(0).toString() + u'|' + id);
        }
    }
    found.wholeSurvey.sort();
    found.rows = int(rows.size());
    return found;
}

struct Case {
    const char* name;
    LargeSchoolKind kind;
    Run run;
};

class ScaledSchoolFindings : public testing::TestWithParam<Case> {};

TEST_P(ScaledSchoolFindings, FourTimesTheSchoolFindsFourTimesOver)
{
    const Case c = GetParam();
    const RunFindings single = FindingsAt(c.kind, c.run, 1);
    const RunFindings four = FindingsAt(c.kind, c.run, 4);
    ASSERT_FALSE(single.perCheck.isEmpty());
    QMap<QString, int> expected;
    for (auto it = single.perCheck.cbegin(); it != single.perCheck.cend(); ++it)
        expected.insert(it.key(), 4 * it.value());
    EXPECT_EQ(four.perCheck, expected);
    EXPECT_EQ(four.rows, 4 * single.rows);
    EXPECT_EQ(four.wholeSurvey, single.wholeSurvey);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ScaledSchoolFindings,
    testing::Values(Case{"TeachingAtTheCollege", LargeSchoolKind::VocationalCollege, Run::Teaching},
                    Case{"TeachingAtTheComprehensiveSchool", LargeSchoolKind::ComprehensiveSchool, Run::Teaching},
                    Case{"TheCollegesOwnTeaching", LargeSchoolKind::VocationalCollege, Run::CollegeTeaching},
                    Case{"ClassesAtTheCollege", LargeSchoolKind::VocationalCollege, Run::Classes},
                    Case{"ClassesAtTheComprehensiveSchool", LargeSchoolKind::ComprehensiveSchool, Run::Classes},
                    Case{"TeachersAtTheCollege", LargeSchoolKind::VocationalCollege, Run::Teachers},
                    Case{"LeaversAtTheCollege", LargeSchoolKind::VocationalCollege, Run::Leavers}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A scale the unit numbers and teacher codes have no room for is refused
// rather than filled with codes out of their range.
TEST(ScaledSchoolFill, AScaleBeyondFourIsRefused)
{
    testing_support::LargeVocationalCollegeInstallation f(LargeSchoolKind::VocationalCollege, 5);
    EXPECT_FALSE(f.filled);
    testing_support::LargeVocationalCollegeInstallation g;
    ASSERT_TRUE(g.filled);
    EXPECT_FALSE(testing_support::FillLargeTeachingDistribution(g.app, true, g.app.school.CurrentSchoolNumber, 5));
}

// Places of training are a vocational college's: the start-up deletes those
// of any other school, so the comprehensive school has none.
TEST(ScaledSchoolFill, OnlyTheCollegeHasPlacesOfTraining)
{
    for (const auto& [kind, expected] : {std::pair{LargeSchoolKind::VocationalCollege, true},
                                         std::pair{LargeSchoolKind::ComprehensiveSchool, false}}) {
        testing_support::LargeVocationalCollegeInstallation f(kind, 1);
        ASSERT_TRUE(f.filled);
        const auto places = f.app.db.SurveyDb->countRows(u"SELECT * FROM Satz96 WHERE zSNR = ?"_s,
                                                         {f.app.school.CurrentSchoolNumber});
        ASSERT_TRUE(places.ok());
        EXPECT_EQ(places.value() > 0, expected) << places.value();
    }
}

}  // namespace

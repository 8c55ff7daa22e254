// A full run of the checks that hold the lines against the class data over
// the demo schools' sample lines and classes: the grammar school's girls
// below the upper school, the Waldorf school's area "K" without its
// classes, and the Waldorf area checks left out where UKA failed.
#include "TeachingCheckHarness.h"

#include "surveys/uvd/checks/TeachingCheckGroups.h"
#include "support/SampleSurveyRows.h"

#include <gtest/gtest.h>

using namespace surveys::uvd::checks;
using plausi::CheckRunMode;
using uvd_testing::TeachingRunFixture;

namespace {

TeachingCheckFunctions ClassDataFunctions()
{
    TeachingCheckFunctions f;
    for (const TeachingCheckGroup* group :
         {&ClassDataChecks(), &FemalePupilChecks(), &PupilCountChecks(), &WholeGradeClassChecks()})
        for (const auto& [name, check] : group->rows)
            f.rows.insert(QLatin1String(name), check);
    return f;
}

QStringList SampleRunFindings(const QString& form, const QString& school)
{
    TeachingRunFixture f;
    f.asSchool(form, school);
    testing_support::InsertSampleSurveyRows(*f.t.app.db.SurveyDb, {QStringLiteral("Satz71"), QStringLiteral("Satz81")});
    f.run(CheckRunMode::AllRecords, ClassDataFunctions());
    return f.findings();
}

TEST(ClassChecksSampleRun, GrammarSchool)
{
    EXPECT_EQ(SampleRunFindings(QStringLiteral("GY"), QStringLiteral("100002")),
              (QStringList{QStringLiteral("00016|UJ001|1"), QStringLiteral("00017|UJ004|2")}));
}

TEST(ClassChecksSampleRun, WaldorfSchool)
{
    EXPECT_EQ(SampleRunFindings(QStringLiteral("FW"), QStringLiteral("100007")),
              (QStringList{QStringLiteral("00036401|UKC|1"), QStringLiteral("00036401|UKR4|1"),
                           QStringLiteral("00036401|UKT7|1"), QStringLiteral("00036401|UKT8|1"),
                           QStringLiteral("00046402|UKA|1"), QStringLiteral("00046402|UKC|1")}));
}

}  // namespace

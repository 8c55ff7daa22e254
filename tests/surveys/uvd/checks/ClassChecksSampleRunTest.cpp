// A full run of the checks that hold the lines against the class data, the
// teachers, the master record and the upper school over the demo schools'
// sample lines and classes: the grammar school's answer on bilingual
// teaching left open, the Waldorf school's lessons agreeing with its
// classes (and two lessons of area "K" beside them without their classes),
// the adult-education college's course without its class.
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
         {&ClassDataChecks(), &FemalePupilChecks(), &PupilCountChecks(), &WholeGradeClassChecks(),
          &AdultEducationChecks(), &TeacherChecks(), &UpperSchoolChecks(), &BilingualCooperationChecks(),
          &BranchChecks()}) {
        for (const auto& [name, check] : group->rows)
            f.rows.insert(QLatin1String(name), check);
        for (const auto& [name, check] : group->wholeSurvey)
            f.wholeSurvey.insert(QLatin1String(name), check);
    }
    return f;
}

QStringList ClassSampleRunFindings(const QString& form, const QString& school,
                                   const QStringList& tables = {QStringLiteral("Satz71"), QStringLiteral("Satz81")})
{
    TeachingRunFixture f;
    f.asSchool(form, school);
    testing_support::InsertSampleSurveyRows(*f.t.app.db.SurveyDb, tables);
    f.run(CheckRunMode::AllRecords, ClassDataFunctions());
    return f.findings();
}

TEST(ClassChecksSampleRun, GrammarSchool)
{
    // With its teachers and their subject entries, the grammar school's
    // class lessons and courses agree with its classes, its teachers and its
    // upper school; only the answer on bilingual teaching is missing.
    EXPECT_EQ(ClassSampleRunFindings(QStringLiteral("GY"), QStringLiteral("100002"),
                                     {QStringLiteral("Satz71"), QStringLiteral("Satz81"), QStringLiteral("Satz61"),
                                      QStringLiteral("Satz64")}),
              QStringList{QStringLiteral("UVD-Gesamtfehler|UKZ1|1")});
}

TEST(ClassChecksSampleRun, WaldorfSchool)
{
    // The lessons of grades 01 and 05 of area A, whole classes of the two
    // classes of those grades.
    EXPECT_EQ(ClassSampleRunFindings(QStringLiteral("FW"), QStringLiteral("100007")), QStringList{});
}

TEST(ClassChecksSampleRun, WaldorfLessonsOfAnAreaWithoutItsClasses)
{
    // Beside the school's lines two lessons of area "K" (Kolleg), which none
    // of its classes is: 6 pupils, 3 of them girls, of grade 05, which has
    // classes of area A only, and of grade 03, which has no class at all
    // (the Waldorf area checks left out where UKA failed).
    TeachingRunFixture f;
    f.asSchool(QStringLiteral("FW"), QStringLiteral("100007"));
    testing_support::InsertSampleSurveyRows(*f.t.app.db.SurveyDb, {QStringLiteral("Satz71"), QStringLiteral("Satz81")});
    const QString insert = QStringLiteral(
        "INSERT INTO Satz71 (U71SatzID, zSNR, U71UENR, U71UEFZ, U71ZM, U71JG, U71TK, U71AG, U71WST, U71FACH, U71S, "
        "U71SW, U71FREMD, U71ZSTD, aktiv) VALUES (?, ?, ?, 1, 'H', ?, 'K', 'KL', 2, ?, 6, 3, 0, 2, -1)");
    f.t.survey(insert, {6401, f.school(), QStringLiteral("0003"), QStringLiteral("05"), QStringLiteral("G")});
    f.t.survey(insert, {6402, f.school(), QStringLiteral("0004"), QStringLiteral("03"), QStringLiteral("E")});
    f.run(CheckRunMode::AllRecords, ClassDataFunctions());
    EXPECT_EQ(f.findings(),
              (QStringList{QStringLiteral("00036401|UKC|1"), QStringLiteral("00036401|UKR4|1"),
                           QStringLiteral("00036401|UKT7|1"), QStringLiteral("00036401|UKT8|1"),
                           QStringLiteral("00046402|UKA|1"), QStringLiteral("00046402|UKC|1")}));
}

}  // namespace

namespace {

TEST(ClassChecksSampleRun, AdultEducationCollege)
{
    // With its teachers and their subject entries, the college's lessons
    // agree with its classes of the semester and course of education, with
    // its teachers and with the limits of its courses.
    EXPECT_EQ(ClassSampleRunFindings(QStringLiteral("WB"), QStringLiteral("100006"),
                                     {QStringLiteral("Satz71"), QStringLiteral("Satz81"), QStringLiteral("Satz61"),
                                      QStringLiteral("Satz64")}),
              QStringList());
}

}  // namespace

// The whole teaching check run over a demo school as a fresh installation
// holds it: every check of the school form over the sample lines, classes,
// teachers and their subject entries, the whole-survey findings under
// "UVD-Gesamtfehler".
#include "support/InstalledSchool.h"
#include "support/SampleSurveyRows.h"
#include "surveys/uvd/checks/TeachingCheckRun.h"

#include "core/App.h"
#include "school/SchoolMasterData.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// "<Id>|<code>|<Art>" of the school's findings of Beleg 7.
QStringList SampleRunFindings(const QString& school)
{
    testing_support::InstalledSchool t(school);
    t.app.paths.SurveyDbDir = t.app.paths.WorkDir;
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb);
    EXPECT_TRUE(school::LoadSchoolMasterData(t.app));
    surveys::uvd::checks::RunTeachingChecks(t.app, plausi::CheckRunMode::AllRecords);
    QStringList found;
    auto rs = t.app.db.AdminDb->openRecordset(
        u"SELECT ID & '|' & Trim(Symbol) & '|' & ART FROM PlausiTabelle WHERE zSNR = ? AND Beleg = 7 "
        u"ORDER BY ID, Symbol"_s,
        {school});
    EXPECT_TRUE(rs.ok());
    for (; rs.ok() && !rs.value()->eof(); (void)rs.value()->moveNext())
        found << rs.value()->value(0).toString();
    return found;
}

TEST(TeachingSampleRun, AdultEducationCollege)
{
    // Lessons of the evening secondary school's classes 01R and 03R and the
    // evening grammar school's class 03G, each of the whole class with its
    // students, in German, mathematics and English, taught by the college's
    // teachers, pass every teaching check.
    EXPECT_EQ(SampleRunFindings(u"100006"_s), QStringList());
}

TEST(TeachingSampleRun, GrammarSchool)
{
    // Class lessons of grade 05 and courses of EF and Q2 in the nine-year
    // course, each taught by a teacher with its subject entry, pass every
    // teaching check; the school's answer on bilingual teaching, one of its
    // deliberate errors, is missing.
    EXPECT_EQ(SampleRunFindings(u"100002"_s), QStringList{u"UVD-Gesamtfehler|UKZ1|1"_s});
}

}  // namespace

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
    // The college's own: semester 03's group kind 72 (UO) and one-letter
    // subject "m" of kind 71 (UN) above 270 minutes, "m" no subject in
    // capitals, "TC" without a class of course "G" or "R" (UKN2, UKQ) and
    // with 3 participants (UP), evangelical religion taught with the
    // catholic entry only (ULD, ULE). The demo's code tables know neither
    // the course marks "K", "G", "R" nor the group kinds of its courses for
    // the grades (UA012, UC), and its semester rows lack the completion the
    // main lines ask for (TA001); the older lines have no teacher.
    EXPECT_EQ(SampleRunFindings(u"100006"_s), (QStringList{u"000112|TA001|1"_s, u"000112|UA0120|1"_s, u"000112|UA03|1"_s, u"000112|UFN|1"_s, u"000112|UGN|1"_s, u"000112|ULA|1"_s, u"000113|TB001|1"_s, u"000113|UC012|1"_s, u"000113|UC0120|1"_s, u"000113|UFN|1"_s, u"000113|UGN|1"_s, u"000113|UKB|1"_s, u"00026403|TA001|1"_s, u"00026403|UA011|1"_s, u"00026403|UA012|1"_s, u"00026403|UA022|1"_s, u"00026403|UA03|1"_s, u"00026403|UC|1"_s, u"00026403|UKB|1"_s, u"00026403|UKN1|1"_s, u"00026403|UKO2|1"_s, u"00026403|UKR|1"_s, u"00026403|ULA|1"_s, u"00026403|UM|1"_s, u"00026403|UP|2"_s, u"00036404|TA001|1"_s, u"00036404|UA012|1"_s, u"00036404|UC|1"_s, u"00036404|UO|1"_s, u"00046405|TA001|1"_s, u"00046405|UA012|1"_s, u"00046405|UA022|1"_s, u"00046405|UC|1"_s, u"00046405|UN|1"_s, u"00056406|TA001|1"_s, u"00056406|UA012|1"_s, u"00056406|UC|1"_s, u"00056406|UKB|1"_s, u"00056406|UKN2|1"_s, u"00056406|UKQ|1"_s, u"00056406|UP|2"_s, u"00066407|TA001|1"_s, u"00066407|UA012|1"_s, u"00066407|ULD|1"_s, u"00066407|ULE|2"_s, u"UVD-Gesamtfehler|UKD1|1"_s}));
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

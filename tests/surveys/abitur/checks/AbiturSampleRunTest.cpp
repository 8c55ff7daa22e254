// The examination check run over the demo schools with candidates, their
// sample rows as a fresh installation holds them: each school's candidates,
// leavers and classes give findings of their own.
#include "support/InstalledSchool.h"
#include "support/SampleSurveyRows.h"
#include "surveys/abitur/checks/AbiturCheckRun.h"

#include "core/App.h"
#include "school/SchoolMasterData.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// "<Id>|<code>|<Art>|<Info>" of the school's findings of Beleg 12 after a
// run of the whole form.
QStringList SampleRunFindings(const QString& school)
{
    testing_support::InstalledSchool t(school);
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb);
    EXPECT_TRUE(school::LoadSchoolMasterData(t.app));
    surveys::abitur::checks::RunAbiturChecks(t.app, plausi::CheckRunMode::AllRecords);
    QStringList found;
    auto rs = t.app.db.AdminDb->openRecordset(
        u"SELECT ID & '|' & Trim(Symbol) & '|' & ART & '|' & Trim(Info) FROM PlausiTabelle "
        u"WHERE zSNR = ? AND Beleg = 12 ORDER BY ID, Symbol, Info"_s,
        {school});
    EXPECT_TRUE(rs.ok());
    for (; rs.ok() && !rs.value()->eof(); (void)rs.value()->moveNext())
        found << rs.value()->value(0).toString();
    return found;
}

struct SampleRunCase {
    const char* school;
    QStringList findings;
};

class AbiturSampleRun : public testing::TestWithParam<SampleRunCase> {};

TEST_P(AbiturSampleRun, RecordsTheFindingsOfTheDemoRows)
{
    EXPECT_EQ(SampleRunFindings(QString::fromLatin1(GetParam().school)), GetParam().findings);
}

INSTANTIATE_TEST_SUITE_P(
    DemoSchools, AbiturSampleRun,
    testing::Values(
        // The grammar school: German and mathematics first carry the subject
        // types "S" and "L"; the task fields of 00003 leave out the social
        // sciences, 00003 takes German twice, 00004's grade 4,5. The
        // reconciliation with the leavers: the leavers of nationality 121
        // born 2004 and 2005 have no candidates.
        SampleRunCase{"100002",
                      {u"00001|F07|2|00001"_s, u"00002|F07|2|00002"_s, u"00003|F07|2|00003"_s,
                       u"00003|F12|1|00003 Kombination Aufgabenfeld: 1-1-3-1"_s, u"00003|F15|1|00003"_s,
                       u"00004|B10|1|00004"_s, u"00004|C03|1|00004"_s,
                       u"Abi gesamt|K21|2|2004 Nationalität: 121"_s, u"Abi gesamt|K21|2|2005 Nationalität: 121"_s}},
        // The comprehensive school: each candidate's four subjects cover the
        // three task fields, sport an examination
        // subject without a candidate taking it fourth, no leavers at all,
        // so the reconciliation finds the candidates' rows without leavers.
        SampleRunCase{"100003",
                      {u"00001|F07|2|00001"_s, u"00002|F07|2|00002"_s, u"Abi gesamt|F16|3|"_s,
                       u"Abi gesamt|H11|2|"_s, u"Abi gesamt|H12|2|"_s,
                       u"Abi gesamt|H21|2|"_s, u"Abi gesamt|H22|2|"_s, u"Abi gesamt|K21|2|G9 2005 Nationalität: 121"_s,
                       u"Abi gesamt|K22|2|G9 2004 Nationalität: 000"_s}},
        // The vocational college: a nationality no longer given, a leaving
        // kind outside structure D01, a birth year before 1963; none of them
        // has leavers to be reconciled with.
        SampleRunCase{"100005",
                      {u"00003|C05|3|00003"_s, u"00004|D01|1|00004"_s, u"00005|B05|1|00005"_s,
                       u"Abi gesamt|K21|2|D01 10100 0K 2004 Nationalität: 000"_s,
                       u"Abi gesamt|K21|2|D05 11100 8Q 2003 Nationalität: 199"_s,
                       u"Abi gesamt|K21|2|D06 10500 8K 1960 Nationalität: 000"_s,
                       u"Abi gesamt|K22|2|D01 10100 8K 2004 Nationalität: 000"_s,
                       u"Abi gesamt|K22|2|D02 12000 4K 2005 Nationalität: 121"_s}},
        // The adult-education college: candidate 00002 without a subject of
        // the second task field, 00003 without a course mark; its leavers
        // with the Abitur differ from its candidates in their birth years.
        SampleRunCase{"100006",
                      {u"00001|F07|2|00001"_s, u"00002|F07|2|00002"_s,
                       u"00002|F12|1|00002 Kombination Aufgabenfeld: 3-1-1-3"_s, u"00003|B01B|1|"_s,
                       u"00003|C01|1|00003"_s, u"00003|F07|2|00003"_s, u"Abi gesamt|K12|2|1998"_s,
                       u"Abi gesamt|K22|2|1995 Nationalität: 000"_s, u"Abi gesamt|K22|2|1996 Nationalität: 000"_s}},
        // The Waldorf school: passed candidates without leavers with the
        // Abitur.
        SampleRunCase{"100007",
                      {u"Abi gesamt|H11|2|"_s, u"Abi gesamt|H12|2|"_s, u"Abi gesamt|H21|2|"_s,
                       u"Abi gesamt|H22|2|"_s, u"Abi gesamt|K21|2|2004 Nationalität: 000"_s,
                       u"Abi gesamt|K22|2|2005 Nationalität: 000"_s}}),
                         [](const testing::TestParamInfo<SampleRunCase>& info) {
                             return std::string("School") + info.param.school;
                         });

}  // namespace

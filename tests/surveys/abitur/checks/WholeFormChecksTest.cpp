// The whole-form checks of the examination results on small fixtures of
// candidates, leaver rows and classes: each comparison failing once and
// passing once.
#include "surveys/abitur/checks/AbiturCheckHarness.h"

using namespace abitur_checks_testing;

namespace {

// Adds count candidate rows that differ only in their number. Despite the name, the status is a
// parameter: the default is "1", but the J11 test passes "2" and the J31 test "4". X93NOTE is
// "2,3" in each row whatever the status.
void Passed(AbiturCheckHarness& h, int count, const QString& sex, const QString& track = u"G9"_s,
            const QString& status = u"1"_s, const QString& nationality = u"000"_s, const QString& bkz = {})
{
    // The counter is static, so it runs on through all calls in the process. Two calls in one test
    // therefore never give the same X93SLN, but no test may rely on a particular number.
    static int number = 0;
    for (int i = 0; i < count; ++i)
        h.candidate({{u"X93SLN"_s, QString::number(++number)}, {u"X93MW"_s, sex}, {u"X93STAT"_s, status},
                     {u"X93SGL"_s, track}, {u"X93NAT"_s, nationality}, {u"X93BKZ"_s, bkz},
                     {u"X93NOTE"_s, u"2,3"_s}});
}

// Inserts one Satz54 row that stands for a whole group of leavers. The count includes the female
// ones, so count 25 with female 15 means 10 others.
void Leavers(AbiturCheckHarness& h, const QString& kind, const QString& track, int count, int female,
             const QString& nationality = u"000"_s, const QString& sfz = {})
{
    h.insert(u"Satz54"_s, {{u"zSNR"_s, h.t.app.school.CurrentSchoolNumber}, {u"V54AART"_s, kind},
                           {u"V54SGL"_s, track}, {u"V5462"_s, QVariant(count)}, {u"V5462W"_s, QVariant(female)},
                           {u"V54NAT"_s, nationality}, {u"V54SFZ"_s, sfz}});
}

// A class of the grade with its Satz82 row of the kind.
void ClassRow(AbiturCheckHarness& h, const QString& klass, const QString& grade, const QString& kind, int pupils,
              int female, const QString& track = {})
{
    h.insert(u"Satz81"_s, {{u"zSNR"_s, h.t.app.school.CurrentSchoolNumber}, {u"K81KLAK"_s, klass},
                           {u"K81TK"_s, u"1"_s}, {u"K81JG"_s, grade}, {u"K81P"_s, track}});
    // The key K82KLAKX is the class name followed by the "1" stored above in K81TK, for example
    // "Q2a1". If the two rows do not agree on this, the pupils' numbers no longer belong to the
    // class.
    h.insert(u"Satz82"_s, {{u"zSNR"_s, h.t.app.school.CurrentSchoolNumber}, {u"K82KLAKX"_s, QString(klass + u"1"_s)},
                           {u"K82KART"_s, kind}, {u"K82S"_s, QVariant(pupils)}, {u"K82SW"_s, QVariant(female)},
                           {u"K82AL"_s, QVariant(0)}, {u"K82ALW"_s, QVariant(0)}});
}

}  // namespace

// Takes F16 through a school with the sport switch on and no fitting row, then with one, and last
// with the switch off.
TEST(AbiturWholeFormChecks, F16WantsSportAsFourthSubjectWhereTheDirectorySaysSo)
{
    AbiturCheckHarness h;
    h.sportInAbitur(1);
    EXPECT_EQ(h.runWholeFormChecks({u"F16"_s}), QStringList{u"F16|Abi gesamt|"_s});
    // The lower-case "sp" does not count as the subject, so the finding stays until the row with
    // "SP" is added.
    h.candidate({{u"X93SLN"_s, u"1"_s}, {u"X93F4"_s, u"sp"_s}});
    EXPECT_EQ(h.runWholeFormChecks({u"F16"_s}), QStringList{u"F16|Abi gesamt|"_s});
    h.candidate({{u"X93SLN"_s, u"2"_s}, {u"X93F4"_s, u"SP"_s}});
    EXPECT_EQ(h.runWholeFormChecks({u"F16"_s}), QStringList());
    h.sportInAbitur(0);
    // The rows have to go, or the "SP" candidate from above would satisfy the check by itself and
    // the switch would not be tested.
    h.t.survey(u"DELETE FROM Satz93"_s);
    EXPECT_EQ(h.runWholeFormChecks({u"F16"_s}), QStringList());
}

TEST(AbiturWholeFormChecks, G03WantsOneGradeWithDecimals)
{
    AbiturCheckHarness h;
    // No rows at all give no finding; the check needs grades to judge.
    EXPECT_EQ(h.runWholeFormChecks({u"G03"_s}), QStringList());
    h.candidate({{u"X93SLN"_s, u"1"_s}, {u"X93NOTE"_s, u"2,0"_s}});
    h.candidate({{u"X93SLN"_s, u"2"_s}, {u"X93NOTE"_s, u"3,0"_s}});
    // Both grades end in ",0", and that is what raises the finding.
    EXPECT_EQ(h.runWholeFormChecks({u"G03"_s}), QStringList{u"G03|Abi gesamt|"_s});
    // The one grade with another decimal, "2,3", sits in an inactive row and still clears the
    // finding, so the check also reads inactive rows.
    h.candidate({{u"X93SLN"_s, u"3"_s}, {u"X93NOTE"_s, u"2,3"_s}, {u"aktiv"_s, false}});
    EXPECT_EQ(h.runWholeFormChecks({u"G03"_s}), QStringList());
}

TEST(AbiturWholeFormChecks, H11ComparesEachTrackOfAGymnasiumOnce)
{
    AbiturCheckHarness h;
    Passed(h, 10, u"3"_s, u"G8"_s);
    // The ten candidates of sex "3" stand against the leavers who are not female: 25 - 15 = 10.
    // The track is written "G8" in the candidates' rows and "GY8" in the leavers' rows, and the
    // check has to pair the two spellings.
    Leavers(h, u"K"_s, u"GY8"_s, 25, 15);
    EXPECT_EQ(h.runWholeFormChecks({u"H11"_s}), QStringList());
    // One female leaver fewer makes 25 - 14 = 11 against 10 candidates.
    h.t.survey(u"UPDATE Satz54 SET V5462W = 14"_s);
    // The other track differs too: still one finding.
    Leavers(h, u"K"_s, u"GY9"_s, 3, 0);
    EXPECT_EQ(h.runWholeFormChecks({u"H11"_s}), QStringList{u"H11|Abi gesamt|"_s});
}

// At this school form the tracks are told apart by X93BKZ and V54SFZ, and the third part of a
// finding names the track. Two differing tracks give two findings here, unlike H11 at a Gymnasium.
TEST(AbiturWholeFormChecks, H21AtAnAdultEducationCollegeRecordsEachTrack)
{
    AbiturCheckHarness h(u"100006"_s, u"WB"_s);
    Passed(h, 2, u"3"_s, {}, u"1"_s, u"121"_s, u"G"_s);
    Passed(h, 1, u"3"_s, {}, u"1"_s, u"121"_s, u"K"_s);
    Leavers(h, u"K"_s, {}, 2, 0, u"121"_s, u"G"_s);
    Leavers(h, u"K"_s, {}, 1, 0, u"121"_s, u"K"_s);
    EXPECT_EQ(h.runWholeFormChecks({u"H21"_s}), QStringList());
    // Only G changes: 5 leavers against 2 candidates. K still has 1 against 1 and stays out of the
    // result.
    h.t.survey(u"UPDATE Satz54 SET V5462 = 5 WHERE V54SFZ = 'G'"_s);
    EXPECT_EQ(h.runWholeFormChecks({u"H21"_s}), QStringList{u"H21|Abi gesamt|Bildungsgang G"_s});
    // Without the WHERE both tracks get 5 leavers, so K now differs as well, with 5 against 1.
    h.t.survey(u"UPDATE Satz54 SET V5462 = 5"_s);
    EXPECT_EQ(h.runWholeFormChecks({u"H21"_s}),
              (QStringList{u"H21|Abi gesamt|Bildungsgang G"_s, u"H21|Abi gesamt|Bildungsgang K"_s}));
}

TEST(AbiturWholeFormChecks, H33WantsExaminationRowsWhereTheLeaversSurveyHasTheFinalGrade)
{
    AbiturCheckHarness h;
    EXPECT_EQ(h.runWholeFormChecks({u"H33"_s}), QStringList());
    // A single Satz51 row of grade "13" is enough to make the check expect candidates.
    h.insert(u"Satz51"_s, {{u"zSNR"_s, h.t.app.school.CurrentSchoolNumber}, {u"V51SatzID"_s, QVariant(1)},
                           {u"V51JG"_s, u"13"_s}});
    EXPECT_EQ(h.runWholeFormChecks({u"H33"_s}), QStringList{u"H33|Abi gesamt|"_s});
    // An inactive row is a row.
    h.candidate({{u"X93SLN"_s, u"1"_s}, {u"aktiv"_s, false}});
    EXPECT_EQ(h.runWholeFormChecks({u"H33"_s}), QStringList());
}

TEST(AbiturWholeFormChecks, J11CountsEveryClassOfTheFinalGrade)
{
    AbiturCheckHarness h;
    // The first class has none not promoted; the second has two boys.
    ClassRow(h, u"Q2a"_s, u"Q2"_s, u"00"_s, 0, 0);
    // Three pupils less one girl leave two boys. The finding must come from this second class, as
    // the first has zeros throughout.
    ClassRow(h, u"Q2b"_s, u"Q2"_s, u"00"_s, 3, 1);
    EXPECT_EQ(h.runWholeFormChecks({u"J11"_s}), QStringList{u"J11|Abi gesamt|"_s});
    // One candidate with status "2" clears the finding although the class has two boys, so J11
    // does not ask for equal numbers.
    Passed(h, 1, u"3"_s, u"G9"_s, u"2"_s);
    EXPECT_EQ(h.runWholeFormChecks({u"J11"_s}), QStringList());
    // J12: one girl not promoted and no failed girl.
    EXPECT_EQ(h.runWholeFormChecks({u"J12"_s}), QStringList{u"J12|Abi gesamt|"_s});
}

TEST(AbiturWholeFormChecks, J31WantsWithdrawnCandidatesForVoluntaryRepeaters)
{
    AbiturCheckHarness h(u"100007"_s, u"FW"_s);
    ClassRow(h, u"13a"_s, u"13"_s, u"03"_s, 2, 0);
    EXPECT_EQ(h.runWholeFormChecks({u"J31"_s}), QStringList{u"J31|Abi gesamt|"_s});
    // Here too one candidate, with status "4", is enough for the two pupils of the class row.
    Passed(h, 1, u"5"_s, {}, u"4"_s);
    EXPECT_EQ(h.runWholeFormChecks({u"J31"_s}), QStringList());

    // A second harness is needed because the school form is fixed when the harness is built.
    AbiturCheckHarness wb(u"100006"_s, u"WB"_s);
    // The list of checks is read directly instead of being run: an empty result of a run could
    // also mean that J31 was there and passed.
    const auto checks = surveys::abitur::checks::AbiturWholeFormChecks(wb.t.app);
    for (const auto& c : checks)
        EXPECT_NE(QLatin1String(c.first), QLatin1String("J31"));
}

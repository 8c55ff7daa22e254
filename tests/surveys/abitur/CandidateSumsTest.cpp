// The values of the candidate sums dialogs per school kind.
#include "surveys/abitur/checks/AbiturCheckHarness.h"

#include "surveys/abitur/CandidateSums.h"

using namespace abitur_checks_testing;
using surveys::abitur::CandidateSums;

namespace {

void Leavers(AbiturCheckHarness& h, const QString& grade, const QString& kind, int count, int female,
             const QString& nationality = u"000"_s, const QString& track = {})
{
    h.insert(u"Satz54"_s, {{u"zSNR"_s, h.t.app.school.CurrentSchoolNumber}, {u"V54JG"_s, grade},
                           {u"V54AART"_s, kind}, {u"V5462"_s, QVariant(count)}, {u"V5462W"_s, QVariant(female)},
                           {u"V54NAT"_s, nationality}, {u"V54SGL"_s, track}});
}

void ClassRow(AbiturCheckHarness& h, const QString& klass, const QString& grade, const QString& kind, int pupils,
              int female, const QString& part = {}, const QString& track = {})
{
    h.insert(u"Satz81"_s, {{u"zSNR"_s, h.t.app.school.CurrentSchoolNumber}, {u"K81KLAK"_s, klass},
                           {u"K81TK"_s, u"1"_s}, {u"K81JG"_s, grade}, {u"K81P"_s, part}, {u"K81SGL"_s, track},
                           {u"K81S"_s, QVariant(pupils)}, {u"K81SW"_s, QVariant(female)}});
    h.insert(u"Satz82"_s, {{u"zSNR"_s, h.t.app.school.CurrentSchoolNumber}, {u"K82KLAKX"_s, QString(klass + u"1"_s)},
                           {u"K82KART"_s, kind}, {u"K82S"_s, QVariant(pupils)}, {u"K82SW"_s, QVariant(female)},
                           {u"K82AL"_s, QVariant(0)}, {u"K82ALW"_s, QVariant(0)}});
}

}  // namespace

TEST(CandidateSums, AnEmptySchoolShowsZeroEverywhere)
{
    AbiturCheckHarness h;
    const CandidateSums s = surveys::abitur::GeneralCandidateSums(h.t.app);
    EXPECT_EQ(s.values.size(), 40);  // 16 candidates, 8 + 4 leavers, 12 class data
    for (auto it = s.values.cbegin(); it != s.values.cend(); ++it)
        EXPECT_EQ(it.value(), u"0"_s) << it.key();
    EXPECT_EQ(s.captions.value(130), u"KLD323\r\n(JG Q2)"_s);
}

TEST(CandidateSums, AGymnasiumCountsBothFinalGradesAndEveryClass)
{
    AbiturCheckHarness h;
    h.candidate({{u"X93SLN"_s, u"1"_s}, {u"X93MW"_s, u"3"_s}, {u"X93STAT"_s, u"1"_s}, {u"X93NAT"_s, u"000"_s}});
    h.candidate({{u"X93SLN"_s, u"2"_s}, {u"X93MW"_s, u"4"_s}, {u"X93STAT"_s, u"2"_s}, {u"X93NAT"_s, u"121"_s}});
    Leavers(h, u"Q2"_s, u"0A"_s, 5, 0);
    Leavers(h, u"13"_s, u"0A"_s, 3, 0);
    // An inconsistent row: no leavers, two of them female.
    Leavers(h, u"Q2"_s, u"0K"_s, 0, 2);
    ClassRow(h, u"Q2a"_s, u"Q2"_s, u"00"_s, 0, 0);
    ClassRow(h, u"Q2b"_s, u"Q2"_s, u"00"_s, 3, 1);
    const CandidateSums s = surveys::abitur::GeneralCandidateSums(h.t.app);
    EXPECT_EQ(s.values.value(12), u"1"_s);
    EXPECT_EQ(s.values.value(16), u"0"_s);  // "000" is no foreign nationality here
    EXPECT_EQ(s.values.value(35), u"1"_s);
    EXPECT_EQ(s.values.value(39), u"1"_s);
    EXPECT_EQ(s.values.value(96), u"8"_s);
    EXPECT_EQ(s.values.value(162), u"0"_s);
    EXPECT_EQ(s.values.value(161), u"2"_s);
    EXPECT_EQ(s.values.value(14), u"0"_s);
    EXPECT_EQ(s.values.value(15), u"2"_s);
    EXPECT_EQ(s.values.value(44), u"2"_s);
    EXPECT_EQ(s.values.value(67), u"2"_s);
    EXPECT_EQ(s.values.value(66), u"1"_s);
}

TEST(CandidateSums, TheFinalGradeFollowsTheSchoolKind)
{
    {
        AbiturCheckHarness h(u"100007"_s, u"FW"_s);
        Leavers(h, u"13"_s, u"0A"_s, 4, 0);
        Leavers(h, u"Q2"_s, u"0A"_s, 5, 0);
        const CandidateSums s = surveys::abitur::GeneralCandidateSums(h.t.app);
        EXPECT_EQ(s.captions.value(130), u"KLD323\r\n(JG 13)"_s);
        EXPECT_EQ(s.values.value(96), u"4"_s);
    }
    {
        AbiturCheckHarness h(u"100006"_s, u"WB"_s);
        ClassRow(h, u"S6a"_s, u"06"_s, u"W"_s, 2, 0, u"G"_s);
        ClassRow(h, u"S6b"_s, u"06"_s, u"W"_s, 3, 1, u"K"_s);
        const CandidateSums s = surveys::abitur::GeneralCandidateSums(h.t.app);
        EXPECT_EQ(s.captions.value(130), u"KLD323\r\n(Sem. 06)"_s);
        EXPECT_EQ(s.captions.value(120), u"Gleiches Semester"_s);
        EXPECT_EQ(s.captions.value(137), u"Wiederholer"_s);
        EXPECT_EQ(s.values.value(84), u"4"_s);
        EXPECT_EQ(s.values.value(81), u"1"_s);
    }
    {
        AbiturCheckHarness h(u"164264"_s, u"FW"_s);
        Leavers(h, u"06"_s, u"0A"_s, 4, 0, u"000"_s, u"K02"_s);
        Leavers(h, u"06"_s, u"0A"_s, 7, 0, u"000"_s, u"K01"_s);
        Leavers(h, u"06"_s, u"0K"_s, 2, 0, u"000"_s, u"K01"_s);
        ClassRow(h, u"S6a"_s, u"06"_s, u"00"_s, 2, 0, {}, u"K02"_s);
        ClassRow(h, u"S6b"_s, u"06"_s, u"00"_s, 5, 0, {}, u"K01"_s);
        const CandidateSums s = surveys::abitur::GeneralCandidateSums(h.t.app);
        EXPECT_EQ(s.captions.value(130), u"KLD323\r\n(Sem. 06)"_s);
        EXPECT_EQ(s.values.value(96), u"4"_s);
        EXPECT_EQ(s.values.value(162), u"2"_s);  // with the Abitur: every track
        EXPECT_EQ(s.values.value(44), u"2"_s);
        EXPECT_EQ(s.values.value(67), u"2"_s);
    }
}

TEST(CandidateSums, AVocationalCollegeComparesItsLeaversWithTheAbitur)
{
    AbiturCheckHarness h(u"100005"_s, u"BK"_s);
    h.candidate({{u"X93SLN"_s, u"1"_s}, {u"X93MW"_s, u"3"_s}, {u"X93STAT"_s, u"1"_s}, {u"X93NAT"_s, u"121"_s}});
    Leavers(h, {}, u"5K"_s, 4, 1, u"121"_s, u"D01"_s);
    Leavers(h, {}, u"4K"_s, 9, 0, {}, u"D01"_s);  // not a kind of D01
    Leavers(h, {}, u"8Q"_s, 2, 2, {}, u"D06"_s);
    const CandidateSums s = surveys::abitur::VocationalCandidateSums(h.t.app);
    EXPECT_EQ(s.values.value(12), u"1"_s);
    EXPECT_EQ(s.values.value(16), u"1"_s);
    EXPECT_EQ(s.values.value(162), u"3"_s);
    EXPECT_EQ(s.values.value(161), u"3"_s);
    EXPECT_EQ(s.values.value(160), u"3"_s);
    EXPECT_EQ(s.values.value(159), u"1"_s);
}

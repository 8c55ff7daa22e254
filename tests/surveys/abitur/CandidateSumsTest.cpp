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

// Every box of the general dialog at a gymnasium, each quadruple of not
// female, female, foreign not female and foreign female told apart: the
// candidates of each status, the leavers with the Abitur (both places), the
// leavers of both final grades without it (the foreign ones among them),
// and the final grade's pupils, non-promoted and repeaters.
TEST(CandidateSums, EveryBoxBySexAndNationality)
{
    AbiturCheckHarness h;
    const QString school = h.t.app.school.CurrentSchoolNumber;
    // Candidates of a status: German not female (sex codes 3, 5, 6; "000"
    // and empty are no foreign nationality), foreign not female, German
    // female, foreign female.
    int number = 0;
    const auto candidates = [&](const char* status, int german, int foreign, int germanFemale, int foreignFemale) {
        const auto add = [&](int n, const char* sex, const QString& nationality) {
            for (int i = 0; i < n; ++i)
                h.candidate({{u"X93SLN"_s, QString::number(++number)}, {u"X93MW"_s, QLatin1String(sex)},
                             {u"X93STAT"_s, QLatin1String(status)}, {u"X93NAT"_s, nationality}});
        };
        const char* notFemale[] = {"3", "5", "6"};
        for (int i = 0; i < german; ++i)
            add(1, notFemale[i % 3], i % 2 ? u"000"_s : QString());
        for (int i = 0; i < foreign; ++i)
            add(1, notFemale[(i + 1) % 3], u"121"_s);
        add(germanFemale, "4", u"000"_s);
        add(foreignFemale, "4", u"200"_s);
    };
    candidates("1", 1, 2, 4, 1);
    candidates("2", 2, 1, 3, 2);
    candidates("3", 4, 1, 1, 2);
    candidates("4", 1, 4, 2, 0);

    const auto leavers = [&](const char* grade, const char* kind, int count, int female, const QString& nationality) {
        h.insert(u"Satz54"_s, {{u"zSNR"_s, school}, {u"V54JG"_s, QLatin1String(grade)}, {u"V54AART"_s, QLatin1String(kind)},
                               {u"V5462"_s, count}, {u"V5462W"_s, female}, {u"V54NAT"_s, nationality}});
    };
    // With the Abitur, whatever the grade; three blanks are no nationality.
    leavers("Q2", "K", 10, 4, QString());
    leavers("Q2", "5K", 3, 1, u"121"_s);
    leavers("13", "K", 2, 2, u"   "_s);
    // Without it, of the two final grades only.
    leavers("Q2", "0A", 6, 2, QString());
    leavers("Q2", "0A", 4, 3, u"200"_s);
    leavers("13", "0A", 5, 0, QString());
    leavers("13", "4A", 2, 1, u"121"_s);
    leavers("EF", "0A", 9, 9, u"121"_s);

    const auto classRow = [&](const char* klass, const char* grade, int pupils, int female, int foreign,
                              int foreignFemale) {
        h.insert(u"Satz81"_s, {{u"zSNR"_s, school}, {u"K81KLAK"_s, QLatin1String(klass)}, {u"K81TK"_s, u"1"_s},
                               {u"K81JG"_s, QLatin1String(grade)}, {u"K81S"_s, pupils}, {u"K81SW"_s, female},
                               {u"K81AL"_s, foreign}, {u"K81ALW"_s, foreignFemale}});
    };
    const auto detail = [&](const char* klass, const char* kind, int pupils, int female, int foreign,
                            int foreignFemale) {
        h.insert(u"Satz82"_s, {{u"zSNR"_s, school}, {u"K82KLAKX"_s, QString(QLatin1String(klass) + u"1"_s)},
                               {u"K82KART"_s, QLatin1String(kind)}, {u"K82S"_s, pupils}, {u"K82SW"_s, female},
                               {u"K82AL"_s, foreign}, {u"K82ALW"_s, foreignFemale}});
    };
    classRow("Q2a", "Q2", 20, 12, 5, 1);
    classRow("Q2b", "Q2", 10, 4, 2, 2);
    classRow("EFa", "EF", 99, 99, 99, 99);
    detail("Q2a", "00", 4, 2, 3, 2);
    detail("Q2b", "00", 5, 3, 2, 0);
    detail("Q2a", "03", 8, 3, 6, 2);
    detail("EFa", "00", 50, 50, 50, 50);
    detail("EFa", "03", 50, 50, 50, 50);

    const CandidateSums s = surveys::abitur::GeneralCandidateSums(h.t.app);
    const QMap<int, int> expected{
        // Candidates: passed, failed, not admitted, withdrawn.
        {12, 3}, {13, 5}, {16, 2}, {17, 1},
        {34, 3}, {35, 5}, {38, 1}, {39, 2},
        {56, 5}, {57, 3}, {60, 1}, {61, 2},
        {78, 5}, {79, 2}, {82, 4}, {83, 0},
        // Leavers with the Abitur: 15 of them 7 female, 3 foreign of them 1 female.
        {162, 8}, {161, 7}, {160, 2}, {159, 1},
        {14, 8}, {15, 7}, {18, 2}, {19, 1},
        // Leavers of Q2 and 13 without it: 17 of them 6 female, 6 foreign of them 4 female.
        {96, 11}, {95, 6}, {94, 2}, {93, 4},
        // Pupils of Q2: 30 of them 16 female, 7 foreign of them 3 female.
        {44, 14}, {41, 16}, {40, 4}, {37, 3},
        // Not promoted: 9 of them 5 female, 5 foreign of them 2 female.
        {67, 4}, {66, 5}, {63, 3}, {62, 2},
        // Repeaters: 8 of them 3 female, 6 foreign of them 2 female.
        {84, 5}, {81, 3}, {80, 4}, {59, 2},
    };
    ASSERT_EQ(s.values.size(), expected.size());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(s.values.value(it.key()), QString::number(it.value())) << "cell " << it.key();
}

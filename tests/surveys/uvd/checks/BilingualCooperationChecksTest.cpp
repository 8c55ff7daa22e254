// Bilingual teaching and denominational-cooperative religious education
// (UKZ1 to UKZ4, UUKK1, UUKK2, UUEN1, UUKN1): each case a school form, its
// master record's answers, the lines, and the codes found on the first line
// or under the whole-survey Id.
#include "ClassCheckHarness.h"

#include <gtest/gtest.h>

using uvd_testing::ClassCheckBench;
using uvd_testing::Codes;
using uvd_testing::L;

namespace {

// The fields are filled by position, so their order is part of every table below. One-letter
// school forms carry a trailing blank ("H ") and reach asSchool unchanged.
struct BilingualCase {
    const char* what;
    const char* form;
    // A missing pair leaves Satz01 without a row, a null pointer inside the pair stores NULL, and
    // text goes in unchanged, so " " is a stored blank and not a missing value.
    std::optional<std::pair<const char*, const char*>> answers;  // B01Bilingual, B01KONKOP; none: no row
    std::vector<L> lines;
    QStringList lineCodes;
    QStringList surveyCodes;
};

const QStringList kRowChecks = Codes({"UKZ2", "UKZ4", "UUKK1"});
const QStringList kSurveyChecks = Codes({"UKZ1", "UKZ3", "UUKK2", "UUEN1", "UUKN1"});

// Each case runs both lists of checks, so it also holds that no other code of either list turns
// up: answer 0 with a marked line must give UKZ2 and an empty whole-survey list.
void RunBilingualCases(const std::vector<BilingualCase>& cases)
{
    ClassCheckBench bench;
    for (const BilingualCase& c : cases) {
        SCOPED_TRACE(c.what);
        bench.asSchool(QString::fromUtf8(c.form));
        // One database serves the whole table, so the row of the case before has to go first;
        // otherwise "no master record" would still see the blank answer stored just before it.
        bench.f.t.survey(QStringLiteral("DELETE FROM Satz01"));
        if (c.answers) {
            auto value = [](const char* v) { return v ? QVariant(QString::fromUtf8(v)) : QVariant(); };
            bench.f.t.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01Bilingual, B01KONKOP) VALUES (?, ?, ?)"),
                             {bench.f.school(), value(c.answers->first), value(c.answers->second)});
        }
        EXPECT_EQ(bench.codes(kRowChecks, c.lines, {}), c.lineCodes) << "line";
        EXPECT_EQ(bench.wholeSurveyCodes(kSurveyChecks, c.lines, {}), c.surveyCodes) << "whole survey";
    }
}

const L kMarked{.jg = "07", .fach = "EK", .bu = "E"};
const L kPlain{.jg = "07", .fach = "EK"};

// UKZ2 passes over a line whose mark is a blank, while UKZ4 in the next test counts the blank as a
// mark. For UKZ3 one marked line anywhere is enough, even a second line of kind "T".
TEST(BilingualCooperationChecks, BilingualAnswerAndMarkedLines)
{
    RunBilingualCases({
        {"answer 0 and a marked line", "GY", std::pair{"0", "0"}, {kMarked}, Codes({"UKZ2"}), {}},
        {"answer 0 and a line marked by a blank", "GY", std::pair{"0", "0"}, {{.fach = "EK", .bu = " "}}, {}, {}},
        {"answer 2 without a marked line", "GY", std::pair{"2", "0"}, {kPlain}, {}, Codes({"UKZ3"})},
        {"answer 2 with a marked pupil line", "GY", std::pair{"2", "0"},
         {kPlain, {.zm = "T", .fach = "EK", .bu = "E"}}, {}, {}},
        {"no answer", "GY", std::pair{" ", "0"}, {kMarked}, {}, Codes({"UKZ1"})},
        {"no master record", "GE", std::nullopt, {kPlain}, {}, Codes({"UKZ1"})},
        {"at H", "H ", std::nullopt, {kMarked}, {}, {}},
        {"at S", "S ", std::pair{"0", "0"}, {{.fach = "D", .bu = "E"}}, {}, {}},
    });
}

// With answer 1 UKZ4 compares the subject untrimmed: "EK" passes, "EK " is found. A line of kind
// "F" without a subject takes that of its main line, so it is found under D and passes under EK;
// its own D counts before the EK of the main line.
TEST(BilingualCooperationChecks, BilingualSubjects)
{
    const L mainD{.jg = "07", .fach = "D"};
    const L mainEK{.jg = "07", .fach = "EK"};
    RunBilingualCases({
        {"D marked", "GY", std::pair{"1", "0"}, {{.fach = "D", .bu = "E"}}, Codes({"UKZ4"}), {}},
        {"PÖ marked", "GY", std::pair{"1", "0"}, {{.fach = "PÖ", .bu = "E"}}, {}, {}},
        {"M marked", "GY", std::pair{"1", "0"}, {{.fach = "M", .bu = "E"}}, {}, {}},
        {"EK with a trailing blank", "GY", std::pair{"1", "0"}, {{.fach = "EK ", .bu = "E"}}, Codes({"UKZ4"}), {}},
        {"a blank mark is a mark", "GY", std::pair{"1", "0"}, {{.fach = "D", .bu = " "}, kMarked}, Codes({"UKZ4"}), {}},
        {"a pupil line under D", "GY", std::pair{"1", "0"}, {{.zm = "F", .bu = "E"}, mainD}, Codes({"UKZ4"}), {}},
        {"a pupil line under EK", "GY", std::pair{"1", "0"}, {{.zm = "F", .bu = "E"}, mainEK}, {}, {}},
        {"a pupil line of its own D under EK", "GY", std::pair{"1", "0"}, {{.zm = "F", .fach = "D", .bu = "E"}, mainEK},
         Codes({"UKZ4"}), {}},
        {"a team-teaching line", "GY", std::pair{"1", "0"}, {{.zm = "T", .fach = "D", .bu = "E"}, mainEK}, {}, {}},
    });
}

TEST(BilingualCooperationChecks, CooperativeReligiousEducation)
{
    const L en{.fach = "EN"};
    // KN stands in a unit of its own, so that EN and KN are both main lines. When it is the line
    // looked at, its findings are read under "0002" + "1".
    const L kn{.fach = "KN", .unit = "0002"};
    RunBilingualCases({
        {"EN without the answer", "G ", std::pair{"0", "0"}, {en, kn}, Codes({"UUKK1"}), {}},
        {"KN without a stored answer", "G ", std::pair{"0", nullptr}, {kn}, Codes({"UUKK1"}), Codes({"UUKN1"})},
        {"EN on a pupil line", "G ", std::pair{"0", "0"}, {{.zm = "F", .fach = "EN"}, {.fach = "D"}}, {}, {}},
        {"answer 1 with EN and KN", "G ", std::pair{"0", "1"}, {en, kn}, {}, {}},
        {"answer 1 with EN only", "G ", std::pair{"0", "1"}, {en}, {}, Codes({"UUEN1"})},
        {"answer 1 with neither", "G ", std::pair{"0", "1"}, {{.fach = "D"}}, {}, Codes({"UUKK2"})},
        {"answer 1 with EN on a pupil line only", "G ", std::pair{"0", "1"}, {{.zm = "F", .fach = "EN"}, {.fach = "D"}},
         {}, Codes({"UUKK2"})},
        {"at a Waldorf school", "FW", std::pair{"0", "1"}, {en}, {}, {}},
    });
}

}  // namespace

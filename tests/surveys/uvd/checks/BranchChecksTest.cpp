// Group kinds and branches (USE1, USE2, USE4, USEAL, USTAL, US, USF1,
// USF3): each case a school form, its further branches in the school
// directory, its master record, its classes, the lines of a unit (the first
// looked at) and the codes found on that line.
#include "ClassCheckHarness.h"

#include <gtest/gtest.h>

using uvd_testing::C;
using uvd_testing::ClassCheckBench;
using uvd_testing::Codes;
using uvd_testing::L;

namespace {

// The last three fields have defaults, so a case may stop after the expected codes; one that needs
// a master record or classes must write {} for each field before it.
struct BranchCase {
    const char* what;
    const char* form;
    QStringList functions;
    std::vector<L> lines;
    QStringList expected;
    std::vector<const char*> furtherBranches = {};
    // An empty list means no Satz01 row at all, which is not the same as a row with an open
    // answer. The column name goes into the SQL text as it stands, so it must be a real column.
    std::vector<std::pair<const char*, const char*>> masterRecord = {};  // column, value
    std::vector<C> classes = {};
};

void RunBranchCases(const std::vector<BranchCase>& cases)
{
    ClassCheckBench bench;
    for (const BranchCase& c : cases) {
        SCOPED_TRACE(c.what);
        bench.asSchool(QString::fromUtf8(c.form));
        auto& t = bench.f.t;
        // Further branches lie in the school directory, not in the survey, and outlast a case.
        // Without this the GRH of one case would still excuse the later ones.
        t.directory(QStringLiteral("DELETE FROM WeitereSF WHERE SNR = ?"), {bench.f.school()});
        for (const char* sgl : c.furtherBranches)
            t.directory(QStringLiteral("INSERT INTO WeitereSF (SNR, SGL) VALUES (?, ?)"),
                        {bench.f.school(), QString::fromUtf8(sgl)});
        t.survey(QStringLiteral("DELETE FROM Satz01"));
        if (!c.masterRecord.empty()) {
            t.survey(QStringLiteral("INSERT INTO Satz01 (zSNR) VALUES (?)"), {bench.f.school()});
            // The update needs no WHERE: after the delete above, the row just inserted is the only
            // one in Satz01.
            for (const auto& [column, value] : c.masterRecord)
                t.survey(u"UPDATE Satz01 SET " + QString::fromUtf8(column) + u" = ?",
                         {value ? QVariant(QString::fromUtf8(value)) : QVariant()});
        }
        EXPECT_EQ(bench.codes(c.functions, c.lines, c.classes), c.expected);
    }
}

// Both checks run together and the codes are compared as an ordered list, so USE1 has to stand
// before USE2 in the expectations.
const QStringList kUse{QStringLiteral("USE1"), QStringLiteral("USE2")};

// USE1 is found where 01 has no pupil lines, USE2 where the counterpart kind is missing: 01 with a
// pupil line of 03 gives USE2 alone, 01 with 02 gives nothing. The branches GRH and "ST " lift
// both, HA does not.
TEST(BranchChecks, GroupKinds01And02)
{
    const L main01{.ag = "01"};
    RunBranchCases({
        {"01 without pupil lines", "SK", kUse, {main01}, Codes({"USE1", "USE2"})},
        {"01 with a pupil line of 02", "SK", kUse, {main01, {.zm = "F", .ag = "02"}}, {}},
        {"01 with a pupil line of 03", "GM", kUse, {main01, {.zm = "F", .ag = "03"}}, Codes({"USE2"})},
        {"02 with a pupil line of 01", "GM", kUse, {{.ag = "02"}, {.zm = "F", .ag = "01"}}, {}},
        {"02 with a pupil line of 02", "GM", kUse, {{.ag = "02"}, {.zm = "F", .ag = "02"}}, Codes({"USE2"})},
        {"further branch GRH", "SK", kUse, {main01}, {}, {"GRH"}},
        {"further branch ST with a blank", "SK", kUse, {main01}, {}, {"ST "}},
        {"another further branch", "SK", kUse, {main01}, Codes({"USE1", "USE2"}), {"HA"}},
        {"03 without pupil lines", "SK", kUse, {{.ag = "03"}}, {}},
        {"at R", "R ", kUse, {main01}, {}},
        {"a pupil line of 01", "SK", kUse, {{.zm = "F", .ag = "01"}, {.ag = "05"}}, {}},
    });
}

// USE4 is found on the main line when a pupil line of the same branch has another group kind: 05
// and 06, both in R, are found; with the 06 in branch H they are not. A blank group kind does not
// count as another one, and a main line of 13 is left out.
TEST(BranchChecks, PupilLinesOfTheMainLinesBranch)
{
    const QStringList use4{QStringLiteral("USE4")};
    const L main05R{.bg = "R", .ag = "05"};
    RunBranchCases({
        {"06 in branch R", "GE", use4, {main05R, {.zm = "F", .bg = "R", .ag = "06"}}, use4},
        {"06 in branch H", "GE", use4, {main05R, {.zm = "F", .bg = "H", .ag = "06"}}, {}},
        {"blank group kind", "GE", use4, {main05R, {.zm = "F", .bg = "R", .ag = " "}}, {}},
        {"the main line's group kind", "GE", use4, {main05R, {.zm = "F", .bg = "R", .ag = "05"}}, {}},
        {"a main line of 13", "GE", use4, {{.bg = "R", .ag = "13"}, {.zm = "F", .bg = "R", .ag = "06"}}, {}},
        {"at GY", "GY", use4, {main05R, {.zm = "F", .bg = "R", .ag = "06"}}, {}},
    });
}

TEST(BranchChecks, SubjectsAndGroupKindsByTheMasterRecord)
{
    // A missing master record counts like answer 0. An LB class lifts the finding through either
    // grade, in either case of letters: K81JG 09 does, and so does 06 with K81JGT 10, but 06 alone
    // does not.
    const QStringList useal{QStringLiteral("USEAL")};
    // Here too a missing answer counts like 0. Pupil lines are tested as well as main lines, lines
    // of kind "T" are not.
    const QStringList ustal{QStringLiteral("USTAL")};
    const L aw{.jg = "08", .bg = "R01", .fach = "AW"};
    RunBranchCases({
        {"AW with answer 0", "R ", useal, {aw}, useal, {}, {{"B01RPlusH", "0"}}},
        {"AW without master record", "R ", useal, {aw}, useal},
        {"AW with answer 1", "R ", useal, {aw}, {}, {}, {{"B01RPlusH", "1"}}},
        {"AW with an LB class of 09", "R ", useal, {aw}, {}, {}, {{"B01RPlusH", "0"}},
         {{.jg = "09", .fsp = "LB"}}},
        {"AW with an lb class by its part-class grade", "R ", useal, {aw}, {}, {}, {}, {{.jg = "06", .jgt = "10", .fsp = "lb"}}},
        {"AW with an LB class of 06", "R ", useal, {aw}, useal, {}, {}, {{.jg = "06", .fsp = "LB"}}},
        {"AW of branch R", "R ", useal, {{.jg = "08", .bg = "R", .fach = "AW"}}, {}},
        {"AW on a pupil line of no branch", "R ", useal, {{.zm = "F", .fach = "AW"}, {.fach = "D"}}, useal},
        {"AW at H", "H ", useal, {aw}, {}},
        {"91 at GY without answer", "GY", ustal, {{.ag = "91"}}, ustal},
        {"91 at GY with answer 0", "GY", ustal, {{.zm = "F", .ag = "91"}, {}}, ustal, {}, {{"B01TAL", "0"}}},
        {"91 at GY with answer 1", "GY", ustal, {{.ag = "91"}}, {}, {}, {{"B01TAL", "1"}}},
        {"91 at G", "G ", ustal, {{.ag = "91"}}, {}},
        {"91 on a team-teaching line", "GY", ustal, {{.zm = "T", .ag = "91"}, {}}, {}},
    });
}

TEST(BranchChecks, OneLetterSubjectsAndBranchesOfClasses)
{
    // US goes by the main line's subject, so a pupil line of D under G is found. The further
    // branch HA excuses G in branch H but not in branch GY.
    const QStringList us{QStringLiteral("US")};
    // USF1 needs a class of the same name and is silent once one of them has the line's branch:
    // 07a of H is found, 07a of H and R is not, nor is a missing 07a. Grade and parallel class are
    // compared joined, so "0" + "7a" counts as 07a, unlike in UKA.
    const QStringList usf1{QStringLiteral("USF1")};
    // USF3 looks at grade 05 with a branch that is not blank, on lines of kind "T" too.
    const QStringList usf3{QStringLiteral("USF3")};
    const L r07a{.jg = "07", .p = "a", .bg = "R"};
    RunBranchCases({
        {"G of branch H with further branch HA", "SK", us, {{.bg = "H", .fach = "G"}}, {}, {"HA"}},
        {"G of branch GY with further branch HA", "SK", us, {{.bg = "GY", .fach = "G"}}, us, {"HA"}},
        {"G of branch H without further branches", "SK", us, {{.bg = "H", .fach = "G"}}, us},
        {"GE", "SK", us, {{.fach = "GE"}}, {}},
        {"a pupil line under G", "SK", us, {{.zm = "F", .fach = "D"}, {.fach = "G"}}, us},
        {"G at GM", "GM", us, {{.fach = "G"}}, {}},
        {"07a of branch R, class 07a of H", "R ", usf1, {r07a}, usf1, {}, {}, {{.jg = "07", .p = "a", .sgl = "H"}}},
        {"07a of branch R, class 07a of R", "R ", usf1, {r07a}, {}, {}, {}, {{.jg = "07", .p = "a", .sgl = "R "}}},
        {"07a with classes 07a of H and R", "R ", usf1, {r07a}, {}, {}, {},
         {{.jg = "07", .p = "a", .sgl = "H"}, {.jg = "07", .p = "a", .sgl = "R"}}},
        {"07a without its class", "R ", usf1, {r07a}, {}, {}, {}, {{.jg = "07", .p = "b", .sgl = "H"}}},
        {"a class 0 + 7a", "R ", usf1, {r07a}, usf1, {}, {}, {{.jg = "0", .p = "7a", .sgl = "H"}}},
        {"07a with a pupil line", "R ", usf1, {r07a, {.zm = "F"}}, {}, {}, {}, {{.jg = "07", .p = "a", .sgl = "H"}}},
        {"05 of branch GY", "SK", usf3, {{.zm = "T", .jg = "05", .bg = "GY"}, {}}, usf3},
        {"06 of branch GY", "SK", usf3, {{.jg = "06", .bg = "GY"}}, {}},
        {"05 of a blank branch", "SK", usf3, {{.jg = "05", .bg = "  "}}, {}},
    });
}

}  // namespace

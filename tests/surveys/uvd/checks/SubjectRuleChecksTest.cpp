// How the run tests the subject of a line against the office's subject
// rules (UFN, UGN, UHN, on rule tables of a few rows) and against fixed
// limits of hours and subjects (UG, UH, UF1, ULF, UKL).
#include "RuleCheckCases.h"

using namespace uvd_testing;

namespace {

// Builds one row in the column order of UF_Fehler_Neu as SubjectRuleTables lists it: form,
// subject, grade range, range of parallel classes, branch. Fill binds the values to the columns by
// position, so an argument moved here lands in another column without any error. Forms are two
// characters wide, hence "G " and "S " with a blank.
QVariantList Rule(const char* form, const char* subject, const char* from, const char* to, const char* pFrom,
                  const char* pTo, const char* track)
{
    return {QLatin1String(form), QLatin1String(subject), QLatin1String(from), QLatin1String(to),
            QLatin1String(pFrom), QLatin1String(pTo),    QLatin1String(track)};
}

// The rule rows shared by the tests for UFN, UGN and UHN. The order of the tables matters:
// RuleRowsOfASubjectAsStored replaces the rows of the tables at index 0 and 2. Each call builds a
// new vector, so such a change stays within its test.
std::vector<Table> SubjectRuleTables()
{
    // The rows differ in what they leave open. D at "G " needs a parallel class from a to c, while
    // M has an empty range and accepts a line without one. The rows of S carry branch X, which
    // none of the lines has, so a case without finding there shows that the branch was not
    // compared. The WB row has no branch, and its range AR to AR admits just that one mark.
    return {
        {"UF_Fehler_Neu",
         {QStringLiteral("SF"), QStringLiteral("Fach"), QStringLiteral("JG_Von"), QStringLiteral("JG_Bis"),
          QStringLiteral("Parall_Von"), QStringLiteral("Parall_Bis"), QStringLiteral("BG")},
         {Rule("G ", "D", "05", "10", "a", "c", "R"), Rule("G ", "M", "05", "10", "", "", "R"),
          Rule("G ", "KU", "01", "04", "", "", "R"), Rule("S ", "D", "05", "10", "", "", "X"),
          Rule("S ", "KU", "01", "04", "", "", "X"), Rule("S ", "SU", "01", "04", "", "", "X"),
          Rule("SG", "KU", "01", "04", "", "", "X"), Rule("WB", "D", "01", "06", "AR", "AR", "")}},
        {"UFN_Fehler_W",
         {QStringLiteral("Fach"), QStringLiteral("JG_Von"), QStringLiteral("JG_Bis"), QStringLiteral("Bildungsbereich")},
         {{QStringLiteral("EU"), QStringLiteral("01"), QStringLiteral("12"), QStringLiteral("A")}}},
        {"UGN_Fehler",
         {QStringLiteral("SF"), QStringLiteral("Fach"), QStringLiteral("Gruppe")},
         {{QStringLiteral("G "), QStringLiteral("D"), QStringLiteral("F")}}},
        {"UGN_Fehler_W",
         {QStringLiteral("Fach"), QStringLiteral("Gruppe"), QStringLiteral("Bildungsbereich")},
         {{QStringLiteral("EU"), QStringLiteral("K"), QStringLiteral("A")}}},
    };
}

// Fits the D row of "G " in everything: grade 07 lies in 05 to 10, b in a to c, the branch is R,
// and F is the group kind listed for D. The cases copy it with With and change one or two fields,
// so a finding can be traced to that change.
const Line kSubjectMain{"H", "07", "b", "R", "F", 4, "D", "AB", 20};
// Has neither subject nor parallel class of its own. Its result therefore depends on the H line
// placed before it in the same unit.
const Line kSubjectPupil{"F", "07", "", "R", "", 0, "", "", 10};
// Fits both Waldorf tables: grade 05 lies in 01 to 12 for EU in area A, and K is the group kind
// listed there. The area comes from the tk field, while branch and parallel class stay empty.
const Line kWaldorf{"H", "05", "", "", "K", 4, "EU", "AB", 20, 0, "A"};

TEST(SubjectRuleChecksTest, SubjectAgainstGradeParallelClassAndBranch)
{
    // A finding needs a subject the table knows: BI in grade 99 gets none. The pupil line has no
    // parallel class, so the main line's D with its range a to c gives a finding and M with its
    // empty range does not. At WB the whole mark is compared: AR lies in AR to AR, KL does not,
    // and grade 03 fits in both cases. Grade JU gets no UFN; its classes are looked at under UHN.
    RunCases(SubjectRuleTables(), {
        {"D, 07, b, R", "G ", {kSubjectMain}, 0, "UFN", 0},
        {"D, 07, b, H", "G ", {With(kSubjectMain, [](Line& l) { l.bg = "H"; })}, 0, "UFN", 1},
        {"D, 11, b, R", "G ", {With(kSubjectMain, [](Line& l) { l.jg = "11"; })}, 0, "UFN", 1},
        {"D without parallel class", "G ", {With(kSubjectMain, [](Line& l) { l.p = ""; })}, 0, "UFN", 1},
        {"M without parallel class", "G ", {With(kSubjectMain, [](Line& l) { l.p = ""; l.fach = "M"; })}, 0, "UFN", 0},
        {"a subject the table does not know", "G ", {With(kSubjectMain, [](Line& l) { l.fach = "BI"; l.jg = "99"; })}, 0,
         "UFN", 0},
        {"grade JU", "G ", {With(kSubjectMain, [](Line& l) { l.jg = "JU"; })}, 0, "UFN", 0},
        {"a team line", "G ", {kSubjectMain, With(kTeam, [](Line& l) { l.fach = "D"; l.jg = "99"; })}, 1, "UFN", 0},
        {"a pupil line judged by the main line's D", "G ", {kSubjectMain, kSubjectPupil}, 1, "UFN", 1},
        {"a pupil line judged by the main line's M", "G ", {With(kSubjectMain, [](Line& l) { l.fach = "M"; }), kSubjectPupil}, 1,
         "UFN", 0},
        {"a pupil line without main line: an empty subject", "G ", {With(kSubjectPupil, [](Line& l) { l.jg = "99"; })}, 0,
         "UFN", 0},
        {"special-needs schools do not compare the branch", "S ", {With(kSubjectMain, [](Line& l) { l.p = ""; })}, 0, "UFN",
         0},
        {"a college's pupil line by its whole track mark", "WB",
         {With(kSubjectMain, [](Line& l) { l.p = "AR"; l.jg = "03"; }), With(kSubjectPupil, [](Line& l) { l.p = "AR"; l.jg = "03"; })},
         1, "UFN", 0},
        {"a college's pupil line of another track mark", "WB",
         {With(kSubjectMain, [](Line& l) { l.p = "AR"; l.jg = "03"; }), With(kSubjectPupil, [](Line& l) { l.p = "KL"; l.jg = "03"; })},
         1, "UFN", 1},
        {"a Waldorf line of its area", "FW", {kWaldorf}, 0, "UFN", 0},
        {"a Waldorf line of another area", "FW", {With(kWaldorf, [](Line& l) { l.tk = "S"; })}, 0, "UFN", 1},
        {"a Waldorf line of another grade", "FW", {With(kWaldorf, [](Line& l) { l.jg = "13"; })}, 0, "UFN", 1},
    });
}

// A subject's rule rows are found by the subject exactly as stored: every
// row of it counts, not only the first, and a subject in other case or with
// a blank after it is another subject.
TEST(SubjectRuleChecksTest, RuleRowsOfASubjectAsStored)
{
    // Changes a copy of the shared tables by index, leaving the Waldorf tables as they are. Index
    // 0 is UF_Fehler_Neu and index 2 is UGN_Fehler.
    std::vector<Table> tables = SubjectRuleTables();
    // Each near-twin covers just the grades the other lacks, so a mix-up changes the count. BI
    // holds 05 to 08 in two rows and bi 09 to 10; "CH " holds 05 to 10 and CH 01 to 04. CH in
    // grade 07 must therefore get a finding, although the row of "CH " would accept it.
    tables[0].rows = {Rule("G ", "BI", "05", "06", "a", "c", "R"), Rule("G ", "BI", "07", "08", "a", "c", "R"),
                      Rule("G ", "bi", "09", "10", "a", "c", "R"), Rule("G ", "CH ", "05", "10", "a", "c", "R"),
                      Rule("G ", "CH", "01", "04", "a", "c", "R")};
    // F stands in BI's second row, so a lookup that stopped at the first would report the
    // unchanged line. X belongs to bi alone, and F to "CH " but not to CH.
    tables[2].rows = {{QStringLiteral("G "), QStringLiteral("BI"), QStringLiteral("K")},
                      {QStringLiteral("G "), QStringLiteral("BI"), QStringLiteral("F")},
                      {QStringLiteral("G "), QStringLiteral("bi"), QStringLiteral("X")},
                      {QStringLiteral("G "), QStringLiteral("CH "), QStringLiteral("F")},
                      {QStringLiteral("G "), QStringLiteral("CH"), QStringLiteral("K")}};
    // Keeps grade 07, parallel class b, branch R and group kind F, so both its grade and its group
    // kind are found in the second BI row of their table.
    const Line bi = With(kSubjectMain, [](Line& l) { l.fach = "BI"; });
    RunCases(tables, {
        {"BI in grade 07: its second row", "G ", {bi}, 0, "UFN", 0},
        {"BI in grade 05: its first row", "G ", {With(bi, [](Line& l) { l.jg = "05"; })}, 0, "UFN", 0},
        {"BI in grade 09: only bi's row holds it", "G ", {With(bi, [](Line& l) { l.jg = "09"; })}, 0, "UFN", 1},
        {"bi in grade 09", "G ", {With(bi, [](Line& l) { l.fach = "bi"; l.jg = "09"; })}, 0, "UFN", 0},
        {"bi in grade 07: BI's rows are not bi's", "G ", {With(bi, [](Line& l) { l.fach = "bi"; })}, 0, "UFN", 1},
        {"CH in grade 07: the row of CH with a blank is another subject's", "G ",
         {With(bi, [](Line& l) { l.fach = "CH"; })}, 0, "UFN", 1},
        {"BI in group kind F: its second row", "G ", {bi}, 0, "UGN", 0},
        {"BI in group kind X: bi's row", "G ", {With(bi, [](Line& l) { l.ag = "X"; })}, 0, "UGN", 1},
        {"CH in group kind F: the row of CH with a blank", "G ", {With(bi, [](Line& l) { l.fach = "CH"; })}, 0, "UGN",
         1},
        {"CH in group kind K", "G ", {With(bi, [](Line& l) { l.fach = "CH"; l.ag = "K"; })}, 0, "UGN", 0},
    });
}

TEST(SubjectRuleChecksTest, SubjectAndGroupKind)
{
    // Team lines are treated differently by form: at "G " a team line of group kind K under D gets
    // nothing, while at FW one with an empty group kind is reported, since EU in area A lists K. A
    // pupil line with an empty group kind passes under D, but one with K is judged by the main
    // line's subject and reported.
    RunCases(SubjectRuleTables(), {
        {"D in group kind F", "G ", {kSubjectMain}, 0, "UGN", 0},
        {"D in group kind K", "G ", {With(kSubjectMain, [](Line& l) { l.ag = "K"; })}, 0, "UGN", 1},
        {"a subject the table does not know", "G ", {With(kSubjectMain, [](Line& l) { l.ag = "K"; l.fach = "E"; })}, 0,
         "UGN", 0},
        {"a blank pupil line under D in F", "G ", {kSubjectMain, kSubjectPupil}, 1, "UGN", 0},
        {"a pupil line of group kind K under D", "G ", {kSubjectMain, With(kSubjectPupil, [](Line& l) { l.ag = "K"; })}, 1, "UGN",
         1},
        {"a team line", "G ", {kSubjectMain, With(kTeam, [](Line& l) { l.fach = "D"; l.ag = "K"; })}, 1, "UGN", 0},
        {"a Waldorf line", "FW", {kWaldorf}, 0, "UGN", 0},
        {"a Waldorf line of another group kind", "FW", {With(kWaldorf, [](Line& l) { l.ag = "F"; })}, 0, "UGN", 1},
        {"a Waldorf team line", "FW", {kWaldorf, With(kTeam, [](Line& l) { l.fach = "EU"; l.tk = "A"; })}, 1, "UGN",
         1},
    });
}

TEST(SubjectRuleChecksTest, ClassesBehindALessonAcrossGrades)
{
    // Makes the setUp step of a case. RunCases calls it after the rule tables are filled and
    // before the lines are added, so the class rows exist when the checks run.
    const auto classes = [](std::vector<const char*> grades) {
        // The grades are captured by value because the step runs long after this call has
        // returned; a reference to the parameter would dangle by then.
        return [grades](TeachingRunFixture& f) {
            for (const char* g : grades)
                f.classRow({{QStringLiteral("K81JG"), QStringLiteral("JU")},
                            {QStringLiteral("K81P"), QStringLiteral("a")},
                            {QStringLiteral("K81JGT"), QLatin1String(g)}});
            // A class of another parallel class in a grade outside 01 to 04. Were it counted for a
            // line of parallel class a, the case with grades 03 and 04 would get a finding instead
            // of none.
            f.classRow({{QStringLiteral("K81JG"), QStringLiteral("JU")},
                        {QStringLiteral("K81P"), QStringLiteral("b")},
                        {QStringLiteral("K81JGT"), QStringLiteral("09")}});
        };
    };
    // KU has a rule row for 01 to 04 at G, S and SG, so one line serves all three forms. Its own
    // grade JU says nothing about that range; the grades come from the class rows with the same JU
    // and parallel class.
    const Line ju{"H", "JU", "a", "R", "", 2, "KU", "AB"};
    const Line atS = With(ju, [](Line& l) { l.bg = ""; });
    // The finding counts once per line: of the classes 03, 05 and 06 two lie outside 01 to 04, yet
    // one finding is expected. A parallel class without class rows gets none. With an empty branch
    // against the rule's X, S passes and SG reports. SU at S passes even with grade 05, which is
    // reported for KU.
    RunCases(SubjectRuleTables(), {
        {"classes of grades 3 and 4", "G ", {ju}, 0, "UHN", 0, classes({"03", "04"})},
        {"a class of grade 5 among them: once", "G ", {ju}, 0, "UHN", 1, classes({"03", "05", "06"})},
        {"another branch", "G ", {With(ju, [](Line& l) { l.bg = "H"; })}, 0, "UHN", 1, classes({"03"})},
        {"no class of the parallel class", "G ", {With(ju, [](Line& l) { l.p = "c"; })}, 0, "UHN", 0,
         classes({"05"})},
        {"a subject the table does not know", "G ", {With(ju, [](Line& l) { l.fach = "BI"; })}, 0, "UHN", 0,
         classes({"05"})},
        {"the branch is not compared at S", "S ", {atS}, 0, "UHN", 0, classes({"03"})},
        {"SU is passed at S", "S ", {With(atS, [](Line& l) { l.fach = "SU"; })}, 0, "UHN", 0, classes({"05"})},
        {"the branch is compared at SG", "SG", {atS}, 0, "UHN", 1, classes({"03"})},
        {"a grade outside the rule at S", "S ", {atS}, 0, "UHN", 1, classes({"05"})},
    });
}

TEST(SubjectRuleChecksTest, FixedLimits)
{
    // Sits on the limit for G: 9 hours pass and 10 are reported. Its parallel class is empty on
    // purpose, since 10 hours with parallel class a are not reported at G.
    const Line course{"H", "05", "", "", "10", 9, "D", "AB", 20};
    // Only the MB cases need this switch; the private school case leaves the fixture's value
    // alone.
    const auto publicSchool = [](TeachingRunFixture& f) { f.t.app.school.IsPublicSchool = true; };
    // No tables are given, so Fill is not called and nothing is emptied. CountOf counts just the
    // named code, so a line may break other limits without disturbing its case. Under MinuteModel
    // the same limits are held in minutes: 9 hours times 45 are 405 and 15 times 45 are 675, and
    // one minute more is reported. For UF1 a team line counts by its own 16 hours under the main
    // line's FU, while a pupil line with FU and 16 hours does not.
    RunCases({}, {
        {"9 hours at G", "G ", {course}, 0, "UG", 0},
        {"10 hours at G", "G ", {With(course, [](Line& l) { l.wst = 10; })}, 0, "UG", 1},
        {"10 hours of a class lesson at G", "G ", {With(course, [](Line& l) { l.wst = 10; l.p = "a"; })}, 0, "UG", 0},
        {"10 hours of UU at G", "G ", {With(course, [](Line& l) { l.wst = 10; l.fach = "UU"; })}, 0, "UG", 0},
        {"10 hours of group kind 89 at G", "G ", {With(course, [](Line& l) { l.wst = 10; l.ag = "89"; })}, 0, "UG", 0},
        {"405 minutes at G", "G ", {With(course, [](Line& l) { l.wst = 405; })}, 0, "UG", 0, MinuteModel},
        {"406 minutes at G", "G ", {With(course, [](Line& l) { l.wst = 406; })}, 0, "UG", 1, MinuteModel},
        {"10 hours at S", "S ", {With(course, [](Line& l) { l.wst = 10; l.p = "a"; })}, 0, "UG", 0},
        {"11 hours at S", "S ", {With(course, [](Line& l) { l.wst = 11; l.p = "a"; })}, 0, "UG", 1},
        {"11 hours of GU at S", "S ", {With(course, [](Line& l) { l.wst = 11; l.fach = "GU"; })}, 0, "UG", 0},
        {"20 hours at GY", "GY", {With(course, [](Line& l) { l.wst = 20; })}, 0, "UG", 0},
        {"group kind 00 in EF", "GY", {With(course, [](Line& l) { l.jg = "EF"; l.ag = "00"; })}, 0, "UH", 1},
        {"group kind 10 in EF", "GY", {With(course, [](Line& l) { l.jg = "EF"; })}, 0, "UH", 0},
        {"group kind 00 in EF in XX", "GY", {With(course, [](Line& l) { l.jg = "EF"; l.ag = "00"; l.fach = "XX"; })},
         0, "UH", 0},
        {"group kind 00 in EF at R", "R ", {With(course, [](Line& l) { l.jg = "EF"; l.ag = "00"; })}, 0, "UH", 0},
        {"15 hours of FU", "G ", {With(course, [](Line& l) { l.wst = 15; l.fach = "FU"; })}, 0, "UF1", 0},
        {"16 hours of FU", "G ", {With(course, [](Line& l) { l.wst = 16; l.fach = "FU"; })}, 0, "UF1", 1},
        {"675 minutes of SG", "G ", {With(course, [](Line& l) { l.wst = 675; l.fach = "SG"; })}, 0, "UF1", 0,
         MinuteModel},
        {"676 minutes of SG", "G ", {With(course, [](Line& l) { l.wst = 676; l.fach = "SG"; })}, 0, "UF1", 1,
         MinuteModel},
        {"a team line of 16 hours under FU", "G ",
         {With(course, [](Line& l) { l.fach = "FU"; }), {"T", "", "", "", "", 16, "", "CD"}}, 1, "UF1", 1},
        {"a pupil line of 16 hours under FU", "G ",
         {With(course, [](Line& l) { l.fach = "FU"; }), {"F", "05", "", "", "", 16, "FU", "", 5}}, 1, "UF1", 0},
        {"16 hours of FU at S", "S ", {With(course, [](Line& l) { l.wst = 16; l.fach = "FU"; })}, 0, "UF1", 0},
        {"MB at a public school", "G ", {With(course, [](Line& l) { l.fach = "MB"; })}, 0, "ULF", 1, publicSchool},
        {"MB at a private school", "G ", {With(course, [](Line& l) { l.fach = "MB"; })}, 0, "ULF", 0},
        {"MB at a public Waldorf school", "FW", {With(course, [](Line& l) { l.fach = "MB"; })}, 0, "ULF", 0,
         publicSchool},
        {"grade 00 of group kind 00 in GU", "S ", {With(course, [](Line& l) { l.jg = "00"; l.ag = "00"; l.fach = "GU"; })},
         0, "UKL", 0},
        {"grade 00 of group kind 00 in D", "S ", {With(course, [](Line& l) { l.jg = "00"; l.ag = "00"; })}, 0, "UKL",
         1},
        {"grade 00 of group kind 00 in D at G", "G ", {With(course, [](Line& l) { l.jg = "00"; l.ag = "00"; })}, 0,
         "UKL", 0},
    });
}

}  // namespace

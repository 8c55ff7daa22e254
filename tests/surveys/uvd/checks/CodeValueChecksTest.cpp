// How the run tests the code fields of a line against their allowed values
// (UA011 to UB001 on main lines, UC011 to UC05 on pupil lines, UD021 and
// UD03 on team-teaching lines): a failing and a passing line per check and
// school form, on rule tables of a few rows.
#include "RuleCheckCases.h"

using namespace uvd_testing;

namespace {

// Rows give their values in column order, and ForForms puts the school form in front, so the form
// column has to stay first here and in the three lists below.
const QStringList kGradeColumns{QStringLiteral("Schulform"), QStringLiteral("Jahrgang"), QStringLiteral("Flag")};
const QStringList kKindColumns{QStringLiteral("SF"), QStringLiteral("Kursart"), QStringLiteral("Flag")};
const QStringList kSubjectColumns{QStringLiteral("Schulform"), QStringLiteral("Fach"), QStringLiteral("Flag")};
const QStringList kRangeColumns{QStringLiteral("SF"), QStringLiteral("ErtWoStd_Von"), QStringLiteral("ErtWoStd_Bis")};

// Gives one row per form, the form followed by the values of the given row: the forms "G " and
// "GY" with {"05", "1"} become {"G ", "05", "1"} and {"GY", "05", "1"}. No forms give no rows.
QList<QVariantList> ForForms(const QStringList& forms, const QVariantList& row)
{
    QList<QVariantList> rows;
    for (const QString& form : forms)
        rows.append(QVariantList{form} + row);
    return rows;
}

// A one-letter code has a blank after it, and the cases below spell it the same way. A form
// missing here has no row in the tables, so a passing case of it could not rest on a match.
const QStringList kCodeForms{QStringLiteral("G "), QStringLiteral("GY"), QStringLiteral("R "), QStringLiteral("H "),
                         QStringLiteral("S "), QStringLiteral("SG"), QStringLiteral("WB"), QStringLiteral("FW")};

// The flag splits a table by kind of line: "EF" is there with flag 2, yet UA011 has to find it on
// a main line. In Gliederung the second and third columns together make a line's course of
// education, "G" and "06" for "G06". "G01" is there too, but with flag 1, and UA0122 finds it at
// G.
std::vector<Table> CodeValueTables()
{
    // Grade "05" and group kind "KL" and subject "D" for main lines, grade
    // "EF", group kind "LK" and subject "BI" for pupil lines; 1 to 30 hours.
    return {
        {"ZulJahrgänge_UVD", kGradeColumns,
         ForForms(kCodeForms, {QStringLiteral("05"), QStringLiteral("1")})
             + ForForms(kCodeForms, {QStringLiteral("EF"), QStringLiteral("2")})},
        {"ZulKuArt", kKindColumns,
         ForForms(kCodeForms, {QStringLiteral("KL"), QStringLiteral("1")})
             + ForForms(kCodeForms, {QStringLiteral("LK"), QStringLiteral("2")})},
        {"ZulFächer", kSubjectColumns,
         ForForms(kCodeForms, {QStringLiteral("D"), QStringLiteral("1")})
             + ForForms(kCodeForms, {QStringLiteral("BI"), QStringLiteral("2")})},
        {"ErteilteWoStd", kRangeColumns, ForForms(kCodeForms, {1, 30})},
        {"Bilingual", {QStringLiteral("SF"), QStringLiteral("Fach")}, ForForms(kCodeForms, {QStringLiteral("E")})},
        {"Gliederung",
         {QStringLiteral("SF"), QStringLiteral("BKAnlage"), QStringLiteral("BKTyp"), QStringLiteral("Flag")},
         ForForms(kCodeForms, {QStringLiteral("G"), QStringLiteral("06"), QStringLiteral("6")})
             + ForForms(kCodeForms, {QStringLiteral("G"), QStringLiteral("01"), QStringLiteral("1")})},
    };
}

// Base line that the cases use as it is or with one field changed. At GY it gets UA0122 and UA07,
// having neither a course of education nor a bilingual subject, so a case has to count its own
// code and cannot ask for a line without findings.
const Line kCodeMain{"H", "05", "", "", "KL", 4, "D", "AB", 20};
// Holds the values of the rows with flag 2, which UA011, UA013 and UA022 find on a main line. The
// cases put it second, after kCodeMain.
const Line kCodePupil{"F", "EF", "", "", "LK", 0, "BI", "", 10};

// Setup step that a case names as its last member. The UB001 case without it expects no finding
// for the same group kind 10.
void FocusGb(TeachingRunFixture& f)
{
    f.t.app.school.SchoolFocusCode = QStringLiteral("GB");
}

// UA012 and UA0120 judge the same field in different ways. For UA012 a lower-case "a" is found at
// G but passes at a Waldorf school, and a college needs a known mark. UA0120 looks at the build of
// the value: at G the digit may stand before the letter ("5A") but not after it ("A5"), and at a
// college "AR" is found for its two characters.
TEST(CodeValueChecksTest, MainLineCodes)
{
    // A case gives its name, the form, the lines, the index of the line looked at, the code and
    // the findings expected. UA04 allows 0 to 150 pupils, both ends included. UA07 ignores case,
    // so "e" matches the stored "E", while an empty field is found because the table has no empty
    // row. The tables have a bilingual row for H too, so "X" passing there shows that the check is
    // skipped.
    RunCases(CodeValueTables(), {
        {"a grade of main lines", "GY", {kCodeMain}, 0, "UA011", 0},
        {"a grade of pupil lines only", "GY", {With(kCodeMain, [](Line& l) { l.jg = "EF"; })}, 0, "UA011", 1},
        {"a lower-case parallel class", "G ", {With(kCodeMain, [](Line& l) { l.p = "a"; })}, 0, "UA012", 1},
        {"no parallel class", "G ", {kCodeMain}, 0, "UA012", 0},
        {"a parallel class A", "G ", {With(kCodeMain, [](Line& l) { l.p = "A"; })}, 0, "UA012", 0},
        {"a lower-case parallel class at a Waldorf school", "FW", {With(kCodeMain, [](Line& l) { l.p = "a"; })}, 0,
         "UA012", 0},
        {"a known track mark", "WB", {With(kCodeMain, [](Line& l) { l.p = "R"; })}, 0, "UA012", 0},
        {"an unknown track mark", "WB", {With(kCodeMain, [](Line& l) { l.p = "ZZ"; })}, 0, "UA012", 1},
        {"5A", "G ", {With(kCodeMain, [](Line& l) { l.p = "5A"; })}, 0, "UA0120", 0},
        {"A5", "G ", {With(kCodeMain, [](Line& l) { l.p = "A5"; })}, 0, "UA0120", 1},
        {"two characters at a college", "WB", {With(kCodeMain, [](Line& l) { l.p = "AR"; })}, 0, "UA0120", 1},
        {"one character at a college", "WB", {With(kCodeMain, [](Line& l) { l.p = "A"; })}, 0, "UA0120", 0},
        {"an education area of the school", "FW", {With(kCodeMain, [](Line& l) { l.tk = "A"; })}, 0, "UA0121", 0},
        {"an education area of another kind of school", "FW", {With(kCodeMain, [](Line& l) { l.tk = "S"; })}, 0,
         "UA0121", 1},
        {"no course of education at GY", "GY", {kCodeMain}, 0, "UA0122", 1},
        {"no course of education at R", "R ", {kCodeMain}, 0, "UA0122", 0},
        {"a course of education of the form", "G ", {With(kCodeMain, [](Line& l) { l.bg = "G06"; })}, 0, "UA0122", 0},
        {"a course of education of another flag", "G ", {With(kCodeMain, [](Line& l) { l.bg = "G01"; })}, 0, "UA0122",
         1},
        {"a group kind of main lines", "G ", {kCodeMain}, 0, "UA013", 0},
        {"a group kind of pupil lines only", "G ", {With(kCodeMain, [](Line& l) { l.ag = "LK"; })}, 0, "UA013", 1},
        {"a group kind of two blanks", "G ", {With(kCodeMain, [](Line& l) { l.ag = "  "; })}, 0, "UA013", 0},
        {"a subject of main lines", "G ", {kCodeMain}, 0, "UA022", 0},
        {"a subject of pupil lines only", "G ", {With(kCodeMain, [](Line& l) { l.fach = "BI"; })}, 0, "UA022", 1},
        {"0 pupils", "G ", {With(kCodeMain, [](Line& l) { l.s = 0; })}, 0, "UA04", 0},
        {"150 pupils", "G ", {With(kCodeMain, [](Line& l) { l.s = 150; })}, 0, "UA04", 0},
        {"151 pupils", "G ", {With(kCodeMain, [](Line& l) { l.s = 151; })}, 0, "UA04", 1},
        {"-1 pupils", "G ", {With(kCodeMain, [](Line& l) { l.s = -1; })}, 0, "UA04", 1},
        {"a bilingual subject in lower case", "GY", {With(kCodeMain, [](Line& l) { l.bu = "e"; })}, 0, "UA07", 0},
        {"a bilingual subject of another form", "GY", {With(kCodeMain, [](Line& l) { l.bu = "X"; })}, 0, "UA07", 1},
        {"no bilingual subject and no empty row", "GY", {kCodeMain}, 0, "UA07", 1},
        {"UA07 is not run at H", "H ", {With(kCodeMain, [](Line& l) { l.bu = "X"; })}, 0, "UA07", 0},
    });
}

// The range is stored in hours and the field holds minutes under MinuteModel, 45 to the hour: 1350
// / 45 = 30 passes, 1351 / 45 is just over 30 and 44 / 45 is below 1, so both are found. A
// division that drops the remainder would turn 1351 into 30 and miss it.
TEST(CodeValueChecksTest, HoursTeacherCodesAndFemalePupils)
{
    // UA03 wants a capital letter first, umlauts included, and then accepts characters as in
    // "MÜ-1". UA05 goes by form: up to 99 female pupils at GY and SG, none at S and G. Group kind
    // 10 has no row in ZulKuArt here and UB001 is still expected, so UB001 must not depend on
    // UA013 passing.
    RunCases(CodeValueTables(), {
        {"30 hours", "G ", {With(kCodeMain, [](Line& l) { l.wst = 30; })}, 0, "UA021", 0},
        {"31 hours", "G ", {With(kCodeMain, [](Line& l) { l.wst = 31; })}, 0, "UA021", 1},
        {"1350 minutes (30 hours)", "G ", {With(kCodeMain, [](Line& l) { l.wst = 1350; })}, 0, "UA021", 0, MinuteModel},
        {"1351 minutes", "G ", {With(kCodeMain, [](Line& l) { l.wst = 1351; })}, 0, "UA021", 1, MinuteModel},
        {"44 minutes (below one hour)", "G ", {With(kCodeMain, [](Line& l) { l.wst = 44; })}, 0, "UA021", 1,
         MinuteModel},
        {"any hours at a Waldorf school", "FW", {With(kCodeMain, [](Line& l) { l.wst = 99; })}, 0, "UA021", 0},
        {"M, Ü, - and 1", "G ", {With(kCodeMain, [](Line& l) { l.lehk = "MÜ-1"; })}, 0, "UA03", 0},
        {"a start of Ä", "G ", {With(kCodeMain, [](Line& l) { l.lehk = "ÄB"; })}, 0, "UA03", 0},
        {"a lower-case start", "G ", {With(kCodeMain, [](Line& l) { l.lehk = "aB"; })}, 0, "UA03", 1},
        {"a start of ä", "G ", {With(kCodeMain, [](Line& l) { l.lehk = "äB"; })}, 0, "UA03", 1},
        {"a digit first", "G ", {With(kCodeMain, [](Line& l) { l.lehk = "1A"; })}, 0, "UA03", 1},
        {"a blank inside", "G ", {With(kCodeMain, [](Line& l) { l.lehk = "A B"; })}, 0, "UA03", 1},
        {"ß inside", "G ", {With(kCodeMain, [](Line& l) { l.lehk = "AßB"; })}, 0, "UA03", 1},
        {"no teacher code", "G ", {With(kCodeMain, [](Line& l) { l.lehk = ""; })}, 0, "UA03", 1},
        {"a lower-case code at a Waldorf school", "FW", {With(kCodeMain, [](Line& l) { l.lehk = "aB"; })}, 0, "UA03", 0},
        {"99 female at GY", "GY", {With(kCodeMain, [](Line& l) { l.sw = 99; })}, 0, "UA05", 0},
        {"100 female at GY", "GY", {With(kCodeMain, [](Line& l) { l.sw = 100; })}, 0, "UA05", 1},
        {"99 female at SG", "SG", {With(kCodeMain, [](Line& l) { l.sw = 99; })}, 0, "UA05", 0},
        {"1 female at S", "S ", {With(kCodeMain, [](Line& l) { l.sw = 1; })}, 0, "UA05", 1},
        {"1 female at G", "G ", {With(kCodeMain, [](Line& l) { l.sw = 1; })}, 0, "UA05", 1},
        {"50 female at a Waldorf school", "FW", {With(kCodeMain, [](Line& l) { l.sw = 50; })}, 0, "UA05", 0},
        {"another group kind at a GB school", "S ", {With(kCodeMain, [](Line& l) { l.ag = "10"; })}, 0, "UB001", 1,
         FocusGb},
        {"group kind 81 at a GB school", "S ", {With(kCodeMain, [](Line& l) { l.ag = "81"; })}, 0, "UB001", 0, FocusGb},
        {"another group kind at a GB school in a compound", "S ", {With(kCodeMain, [](Line& l) { l.ag = "10"; })}, 0,
         "UB001", 0,
         [](TeachingRunFixture& f) {
             FocusGb(f);
             // The one difference from the GB case that gets UB001, so the expected 0 is due to
             // the compound. Without focus GB as well, the 0 would prove nothing.
             f.t.app.school.IsCompoundSchool = true;
         }},
        {"another group kind at an LB school", "S ", {With(kCodeMain, [](Line& l) { l.ag = "10"; })}, 0, "UB001", 0},
    });
}

// The flags work the other way round here: grade "05", group kind "KL" and subject "D" pass on a
// main line and are found on a pupil line. Counts start at 1, where UA04 lets a main line have 0
// pupils. UC022 finds "D" at GY but not at G, and UC0122 lets an empty course of education pass at
// G.
TEST(CodeValueChecksTest, PupilAndTeamTeachingLineCodes)
{
    // Index 1 is the line after the main line. The team lines are held against the same row of 1
    // to 30 hours as the main lines.
    RunCases(CodeValueTables(), {
        {"a grade of pupil lines", "GY", {kCodeMain, kCodePupil}, 1, "UC011", 0},
        {"a grade of main lines only", "GY", {kCodeMain, With(kCodePupil, [](Line& l) { l.jg = "05"; })}, 1, "UC011", 1},
        {"an unknown track mark", "WB", {kCodeMain, With(kCodePupil, [](Line& l) { l.p = "ZZ"; })}, 1, "UC012", 1},
        {"a known track mark", "WB", {kCodeMain, With(kCodePupil, [](Line& l) { l.p = "R"; })}, 1, "UC012", 0},
        {"two characters at a college", "WB", {kCodeMain, With(kCodePupil, [](Line& l) { l.p = "AR"; })}, 1, "UC0120", 1},
        {"one character at a college", "WB", {kCodeMain, With(kCodePupil, [](Line& l) { l.p = "A"; })}, 1, "UC0120", 0},
        {"an unknown course of education", "G ", {kCodeMain, With(kCodePupil, [](Line& l) { l.bg = "X"; })}, 1, "UC0122", 1},
        {"no course of education", "G ", {kCodeMain, kCodePupil}, 1, "UC0122", 0},
        {"a group kind of pupil lines", "G ", {kCodeMain, kCodePupil}, 1, "UC013", 0},
        {"a group kind of main lines only", "G ", {kCodeMain, With(kCodePupil, [](Line& l) { l.ag = "KL"; })}, 1, "UC013",
         1},
        {"a group kind of two blanks", "G ", {kCodeMain, With(kCodePupil, [](Line& l) { l.ag = "  "; })}, 1, "UC013", 0},
        {"a subject of main lines only", "GY", {kCodeMain, With(kCodePupil, [](Line& l) { l.fach = "D"; })}, 1, "UC022", 1},
        {"a subject of pupil lines", "GY", {kCodeMain, kCodePupil}, 1, "UC022", 0},
        {"any subject at G", "G ", {kCodeMain, With(kCodePupil, [](Line& l) { l.fach = "D"; })}, 1, "UC022", 0},
        {"0 pupils", "G ", {kCodeMain, With(kCodePupil, [](Line& l) { l.s = 0; })}, 1, "UC04", 1},
        {"1 pupil", "G ", {kCodeMain, With(kCodePupil, [](Line& l) { l.s = 1; })}, 1, "UC04", 0},
        {"151 pupils", "G ", {kCodeMain, With(kCodePupil, [](Line& l) { l.s = 151; })}, 1, "UC04", 1},
        {"99 female at GY", "GY", {kCodeMain, With(kCodePupil, [](Line& l) { l.sw = 99; })}, 1, "UC05", 0},
        {"100 female at GY", "GY", {kCodeMain, With(kCodePupil, [](Line& l) { l.sw = 100; })}, 1, "UC05", 1},
        {"99 female at SG", "SG", {kCodeMain, With(kCodePupil, [](Line& l) { l.sw = 99; })}, 1, "UC05", 0},
        {"1 female at S", "S ", {kCodeMain, With(kCodePupil, [](Line& l) { l.sw = 1; })}, 1, "UC05", 1},
        {"1 female at G", "G ", {kCodeMain, With(kCodePupil, [](Line& l) { l.sw = 1; })}, 1, "UC05", 1},
        {"a team line of 31 hours", "G ", {kCodeMain, With(kTeam, [](Line& l) { l.wst = 31; })}, 1, "UD021", 1},
        {"a team line of 2 hours", "G ", {kCodeMain, kTeam}, 1, "UD021", 0},
        {"a team teacher in lower case", "G ", {kCodeMain, With(kTeam, [](Line& l) { l.lehk = "cd"; })}, 1, "UD03", 1},
        {"a team teacher", "G ", {kCodeMain, kTeam}, 1, "UD03", 0},
        {"a team teacher in lower case at a Waldorf school", "FW",
         {kCodeMain, With(kTeam, [](Line& l) { l.lehk = "cd"; })}, 1, "UD03", 0},
    });
}

}  // namespace

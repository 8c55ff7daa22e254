// How the run holds a vocational college's lines against its class data
// (HA8, KA1 to KH2, KA2): each case the classes, the lines of a unit, the
// line looked at (or the whole survey) and whether it gets the code in a
// full run.
#include "TeachingCheckHarness.h"

#include "support/SampleSurveyRows.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

using namespace surveys::uvd::checks;
using plausi::CheckRunMode;
using uvd_testing::TeachingRunFixture;
using uvd_testing::With;
using uvd_testing::kWholeSurvey;

namespace {

// The cases fill this by position: Class{"K1", "A", "A05", "A", 6} gives class, part class,
// structure, organisation form and pupils in that order. Four of the five fields are strings, so a
// field inserted or moved here shifts values between them and still compiles.
struct Class {
    const char* xykl;
    const char* tk = "";
    const char* sgl = "A05";
    const char* of = "A";
    // Pupils of the class or part class. The KH1 and KH2 cases write 6 here to get a limit they
    // can pass or exceed; the default of 20 lies above the 5 and 10 pupils of the sample lines.
    int s = 20;
};

// One lesson line of unit 0001. The defaults put a line into class K1 with group kind 2, so a line
// of no class has to pass empty strings for both, as the team line below does. Fields are set by
// position, and bu comes last so that the sample lines can leave it out.
struct VocationalLine {
    const char* kind;
    const char* xykl = "K1";
    const char* tk = "";
    const char* ag = "2";
    int wst = 0;
    const char* fach = "";
    const char* lehk = "";
    int s = 0;
    const char* bu = "";
};

const VocationalLine kVocationalAlone{"H", "K1", "", "2", 2, "D", "AB", 0};
// Has a part class and pupils, as a main line with follow lines needs, so the cases pair it with a
// pupil or team line.
const VocationalLine kVocationalMain{"H", "K1", "A", "2", 2, "D", "AB", 10};
const VocationalLine kVocationalPupil{"F", "K2", "B", "", 0, "", "", 5};
const VocationalLine kVocationalTeam{"T", "", "", "", 2, "", "CD", 0};

struct VocationalClassCase {
    const char* what;
    std::vector<Class> classes;
    std::vector<VocationalLine> lines;
    // Index into lines, not into classes, or kWholeSurvey for a finding that belongs to no single
    // line.
    std::size_t looked;
    const char* code;
    bool found;
    // Changes the fixture for one case. Left empty it converts to false and is skipped.
    std::function<void(TeachingRunFixture&)> setUp = {};
};

// Builds a new fixture for each case, so key table rows or school settings changed by one case do
// not reach the next. The rows go in first, then one full run is made, and the findings of the
// line looked at are searched for the one code of the case.
void RunVocationalClassCases(const std::vector<VocationalClassCase>& cases)
{
    for (const VocationalClassCase& c : cases) {
        SCOPED_TRACE(c.what);
        TeachingRunFixture f(QStringLiteral("BK"));
        // The default for the cases comes before setUp, so that the private school case can
        // replace it with 2. Set afterwards, it would undo that change and MB would be judged as
        // at a public school.
        f.t.app.school.SchoolOwnershipCode = QStringLiteral("1");
        if (c.setUp)
            c.setUp(f);
        // The rows go in as the case lists them. The two KC cases with D01 and X01 for the same
        // class differ in nothing but this order and expect opposite results.
        for (const Class& k : c.classes)
            f.classRow({{QStringLiteral("K81XYKL"), QLatin1String(k.xykl)},
                        {QStringLiteral("K81TK"), QLatin1String(k.tk)},
                        {QStringLiteral("K81SGL"), QLatin1String(k.sgl)},
                        {QStringLiteral("K81OF"), QLatin1String(k.of)},
                        {QStringLiteral("K81S"), k.s}});
        QStringList ids;
        // Collects the finding id of each line, the unit number followed by the number that line()
        // returns, at the same index as in lines. U71UEFZ is worked out from lastId before the
        // call adds the line.
        for (const VocationalLine& l : c.lines)
            ids.append(u"0001"
                       + QString::number(f.line(QStringLiteral("0001"), QLatin1String(l.kind),
                                                {{QStringLiteral("U71XYKL"), QLatin1String(l.xykl)},
                                                 {QStringLiteral("U71TK"), QLatin1String(l.tk)},
                                                 {QStringLiteral("U71AG"), QLatin1String(l.ag)},
                                                 {QStringLiteral("U71WST"), l.wst},
                                                 {QStringLiteral("U71FACH"), QLatin1String(l.fach)},
                                                 {QStringLiteral("U71LEHK"), QLatin1String(l.lehk)},
                                                 {QStringLiteral("U71S"), l.s},
                                                 {QStringLiteral("U71BU"), QLatin1String(l.bu)},
                                                 {QStringLiteral("U71UEFZ"), f.lastId + 1}})));
        f.run(CheckRunMode::AllRecords, TeachingChecks());
        // kWholeSurvey is a marker and not an index, so it has to be sorted out before ids is
        // read.
        const QString id = c.looked == kWholeSurvey ? kTeachingWholeSurveyId : ids.at(static_cast<qsizetype>(c.looked));
        QStringList codes;
        for (const QString& finding : f.findings())
            if (finding.startsWith(id + u'|'))
                codes.append(finding.section(u'|', 1, 1));
        // Compares the count and not mere presence, so a code reported twice for one line fails as
        // well. Other codes on the line do not matter here and appear in the message if the case
        // fails.
        EXPECT_EQ(codes.count(QLatin1String(c.code)), c.found ? 1 : 0) << codes.join(u' ').toStdString();
    }
}

// The subject rows of rule 1 of KB, in this order.
std::function<void(TeachingRunFixture&)> KbSubjects(std::vector<std::pair<const char*, int>> rows)
{
    // Captures the rows by value, because the returned function runs after KbSubjects has ended
    // and its parameter is gone.
    return [rows](TeachingRunFixture& f) {
        // Empties the table for each rule, not just rule 1, so that the rows given are the ones
        // the check can find. An empty list therefore leaves a rule without subject rows.
        f.t.keyTables(QStringLiteral("DELETE FROM KB_Fehler2"));
        // Insertion order is part of the test: SP with -1 before SP with 0 expects KB, the reverse
        // order expects none.
        for (const auto& [fach, unequal] : rows)
            f.t.keyTables(QStringLiteral("INSERT INTO KB_Fehler2 (ID_Zähler, Fach, Ungleich) VALUES (1, ?, ?)"),
                          {QLatin1String(fach), unequal});
    };
}

TEST(VocationalClassChecksTest, ClassesOfTheLines)
{
    const Class k1{"K1"};
    const Class k1a{"K1", "A"};
    RunVocationalClassCases({
        {"a class of the class data", {k1}, {kVocationalAlone}, 0, "KA1", false},
        {"no such class", {Class{"K9"}}, {kVocationalAlone}, 0, "KA1", true},
        {"no part class: any part class of the class", {k1a}, {kVocationalAlone}, 0, "KA1", false},
        {"AB12/3 against AB1/23: no field match", {Class{"AB1", "23"}},
         {With(kVocationalMain, [](VocationalLine& l) { l.xykl = "AB12"; l.tk = "3"; }), With(kVocationalPupil, [](VocationalLine& l) { l.xykl = "AB1"; l.tk = "23"; })},
         0, "KA1", true},
        {"a team line of no class", {k1a, Class{"K2", "B"}}, {kVocationalMain, kVocationalPupil, kVocationalTeam}, 2, "KA1", false},
        {"a pupil line of ANDERE", {k1a}, {kVocationalMain, With(kVocationalPupil, [](VocationalLine& l) { l.xykl = "ANDERE"; l.tk = ""; })}, 1,
         "KA1", false},
        {"a class of form E", {Class{"K1", "", "A05", "E"}}, {kVocationalAlone}, 0, "KG", true},
        {"a class of form A", {k1}, {kVocationalAlone}, 0, "KG", false},
        {"a team line with the pupils of all part classes", {Class{"K1", "A", "A05", "A", 6}, Class{"K1", "B", "A05", "A", 6}},
         {kVocationalMain, kVocationalPupil, With(kVocationalTeam, [](VocationalLine& l) { l.xykl = "K1"; l.s = 12; })}, 2, "KH1", false},
        {"a team line with more pupils than all part classes", {Class{"K1", "A", "A05", "A", 6}, Class{"K1", "B", "A05", "A", 6}},
         {kVocationalMain, kVocationalPupil, With(kVocationalTeam, [](VocationalLine& l) { l.xykl = "K1"; l.s = 13; })}, 2, "KH1", true},
        {"more pupils than the part class", {Class{"K1", "A", "A05", "A", 6}, Class{"K1", "B", "A05", "A", 6}},
         {With(kVocationalMain, [](VocationalLine& l) { l.s = 7; }), kVocationalPupil}, 0, "KH2", true},
        {"as many as the part class", {Class{"K1", "A", "A05", "A", 6}}, {With(kVocationalMain, [](VocationalLine& l) { l.s = 6; }), kVocationalPupil},
         0, "KH2", false},
        {"no class: KH2 passes", {}, {With(kVocationalMain, [](VocationalLine& l) { l.s = 7; }), kVocationalPupil}, 0, "KH2", false},
        {"public: MB", {k1}, {With(kVocationalAlone, [](VocationalLine& l) { l.fach = "MB"; })}, 0, "KE", true},
        {"private: MB", {k1}, {With(kVocationalAlone, [](VocationalLine& l) { l.fach = "MB"; })}, 0, "KE", false,
         [](TeachingRunFixture& f) { f.t.app.school.SchoolOwnershipCode = QStringLiteral("2"); }},
        {"bilingual en", {k1}, {With(kVocationalAlone, [](VocationalLine& l) { l.bu = "en"; })}, 0, "HA8", false,
         [](TeachingRunFixture& f) {
             // The table row is in capitals while the line says en, and the case expects no HA8,
             // so the comparison has to disregard case.
             f.t.keyTables(QStringLiteral("INSERT INTO Bilingual (SF, Fach) VALUES ('BK', 'EN')"));
         }},
        {"bilingual of no subject", {k1}, {With(kVocationalAlone, [](VocationalLine& l) { l.bu = "XX"; })}, 0, "HA8", true},
        {"every class taught", {k1, Class{"K2", "", "A05", "E"}}, {kVocationalAlone}, kWholeSurvey, "KA2", false},
        {"a class untaught", {k1, Class{"K3"}}, {kVocationalAlone}, kWholeSurvey, "KA2", true},
        {"a class named by a team line only", {k1, Class{"K3"}}, {kVocationalMain, With(kVocationalTeam, [](VocationalLine& l) { l.xykl = "K3"; })},
         kWholeSurvey, "KA2", false},
    });
}

// The KB cases show that the first row for the subject decides. If no row names it, rows that
// forbid another subject let it pass, as D with -1 does for SP, while a rule with no rows at all
// lets nothing pass. For KC a class that does not fit, met before one that does, already gives the
// finding.
TEST(VocationalClassChecksTest, SubjectAndStructureRules)
{
    const Class k1{"K1"};
    const VocationalLine sp = With(kVocationalAlone, [](VocationalLine& l) { l.fach = "SP"; });
    RunVocationalClassCases({
        {"a subject the rule allows", {k1}, {kVocationalAlone}, 0, "KB", false},
        {"a subject it does not", {k1}, {With(kVocationalAlone, [](VocationalLine& l) { l.fach = "WI"; })}, 0, "KB", true},
        {"a group kind of no rule", {k1}, {With(kVocationalAlone, [](VocationalLine& l) { l.ag = "5"; l.fach = "WI"; })}, 0, "KB", false},
        {"no class: KB passes", {}, {With(kVocationalAlone, [](VocationalLine& l) { l.fach = "WI"; })}, 0, "KB", false},
        {"SP forbidden before allowed", {k1}, {sp}, 0, "KB", true, KbSubjects({{"SP", -1}, {"SP", 0}})},
        {"SP allowed before forbidden", {k1}, {sp}, 0, "KB", false, KbSubjects({{"SP", 0}, {"SP", -1}})},
        {"another subject forbidden allows SP", {k1}, {sp}, 0, "KB", false, KbSubjects({{"D", -1}})},
        {"a rule without subject rows", {k1}, {sp}, 0, "KB", true, KbSubjects({})},
        {"group kind 35 is not tested", {Class{"K1", "", "X01"}}, {With(kVocationalAlone, [](VocationalLine& l) { l.ag = "35"; })}, 0,
         "KC", false},
        {"44 and E13", {Class{"K1", "", "E13"}}, {With(kVocationalAlone, [](VocationalLine& l) { l.ag = "44"; })}, 0, "KC", false},
        {"44 and E14", {Class{"K1", "", "E14"}}, {With(kVocationalAlone, [](VocationalLine& l) { l.ag = "44"; })}, 0, "KC", true},
        {"02 and A12", {Class{"K1", "", "A12"}}, {With(kVocationalAlone, [](VocationalLine& l) { l.ag = "02"; })}, 0, "KC", false},
        {"the first fitting class ends the search", {Class{"K1", "", "D01"}, Class{"K1", "", "X01"}},
         {With(kVocationalAlone, [](VocationalLine& l) { l.ag = "71"; })}, 0, "KC", false},
        {"a class before the fitting one fails", {Class{"K1", "", "X01"}, Class{"K1", "", "D01"}},
         {With(kVocationalAlone, [](VocationalLine& l) { l.ag = "71"; })}, 0, "KC", true},
        {"a subject of the structure", {k1}, {With(kVocationalAlone, [](VocationalLine& l) { l.fach = "PO"; })}, 0, "KD", false},
        {"a subject out of the structure", {k1}, {With(kVocationalAlone, [](VocationalLine& l) { l.fach = "E"; })}, 0, "KD",
         true},
        {"a structure without rule", {Class{"K1", "", "B01"}}, {kVocationalAlone}, 0, "KD", false},
    });
}

TEST(VocationalClassChecksTest, OrganisationFormsOfAUnit)
{
    // Both classes share structure A05 and differ in form. Their names K1/A and K2/B have to match
    // the main and pupil sample lines, or the lines would find no class to take a form from.
    const auto unit = [](const char* mainForm, const char* pupilForm) {
        return std::vector<Class>{Class{"K1", "A", "A05", mainForm}, Class{"K2", "B", "A05", pupilForm}};
    };
    // The sample line teaches D, for which the last case expects no KF even with forms A and B. WI
    // is used so that the forms alone decide the others. Form K counts on the main line and not on
    // the pupil line.
    const VocationalLine main = With(kVocationalMain, [](VocationalLine& l) { l.fach = "WI"; });
    RunVocationalClassCases({
        {"A and B", unit("A", "B"), {main, kVocationalPupil}, 0, "KF", true},
        {"B and C", unit("B", "C"), {main, kVocationalPupil}, 0, "KF", true},
        {"A and C", unit("A", "C"), {main, kVocationalPupil}, 0, "KF", false},
        {"K on the main line and A", unit("K", "A"), {main, kVocationalPupil}, 0, "KF", true},
        {"A and K on the pupil line", unit("A", "K"), {main, kVocationalPupil}, 0, "KF", false},
        {"A and B in German", unit("A", "B"), {With(main, [](VocationalLine& l) { l.fach = "D"; }), kVocationalPupil}, 0, "KF", false},
    });
}

}  // namespace

namespace {

// The demo vocational college's sample lines against its sample classes.
TEST(VocationalClassChecksTest, TheDemoCollegesSampleLines)
{
    TeachingRunFixture f(QStringLiteral("BK"));
    f.t.app.school.SchoolOwnershipCode = QStringLiteral("1");
    // Fills the survey tables of the fixture directly instead of through line() and classRow(),
    // and has to come before the run that reads them.
    testing_support::InsertSampleSurveyRows(*f.t.app.db.SurveyDb, {QStringLiteral("Satz61"), QStringLiteral("Satz71"),
                                                                   QStringLiteral("Satz81")});
    // The complete list of findings is compared below, so one additional finding from any check of
    // the run fails this test, unlike the cases above that look for a single code.
    f.run(CheckRunMode::AllRecords, TeachingChecks());
    // Every class has lessons of its short name, each a lesson of the whole
    // class with hours, a subject its structure allows and a teacher of the
    // college, without pupils; only the answer on bilingual teaching, one of
    // the college's deliberate errors, is missing.
    EXPECT_EQ(f.findings(), QStringList{QStringLiteral("UVD-Gesamtfehler|BUH|1")});
}

}  // namespace

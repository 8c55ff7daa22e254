// How the run finds the main lines of the schools that are not vocational
// colleges filled wrongly (TA001 to TA006, TC, TD, TF): each case a school
// form, the lines of a unit and whether the looked-at line gets the code in
// a full run.
#include "TeachingCheckHarness.h"

#include "plausi/PlausiState.h"
#include "plausi/RuleTables.h"

#include <vector>

#include <gtest/gtest.h>

using namespace surveys::uvd::checks;
using plausi::CheckRunMode;
using uvd_testing::TeachingRunFixture;
using uvd_testing::With;

namespace {

// The defaults make a line that passes TA001 at form "G ": class a, no group kind, a teacher and
// no pupils. A case changes only the fields it is about. The constants below fill the struct by
// position, so a field added anywhere but at the end would shift their values.
struct MainCheckLine {
    const char* kind = "H";
    const char* jg = "05";
    const char* p = "a";
    const char* tk = "";
    const char* ag = "";
    int wst = 4;
    const char* fach = "D";
    const char* lehk = "AB";
    int s = 0;
    // Part of s, not an addition to it: TA004 is expected for 21 of 20 pupils and not for 20 of
    // 20.
    int sw = 0;
    // A flag, not a number of pupils: -1 means set, 0 not set.
    int fremd = 0;
};

// A class lesson, a course, a "HU" lesson of grade 98, a pupil line.
const MainCheckLine kClass{};
// Right as a course because it has no class but a group kind, hours and pupils (20, of them 10
// female). Blanking or zeroing one of these is how the cases break it.
const MainCheckLine kCourse{"H", "EF", "", "", "10", 4, "M", "AB", 20, 10};
// The last two fields, sw and fremd, are left to their defaults of 0. The lesson has neither
// class, group kind nor pupils, and the cases that add one of them expect a finding.
const MainCheckLine kHu98{"H", "98", "", "", "", 2, "HU", "AB", 0};
// Kind F makes this a follow line. Put second in a case, it changes what is found on the first
// line, as with TA003 and TC.
const MainCheckLine kMainCheckPupil{"F", "06", "", "", "", 0, "", "", 5};

// Puts the line into unit 0001, like every other line of a case, so that the checks see them as
// one unit. The returned id is needed to find the line's findings again.
int AddMainCheckLine(TeachingRunFixture& f, const MainCheckLine& l)
{
    return f.line(QStringLiteral("0001"), QLatin1String(l.kind),
                  {{QStringLiteral("U71JG"), QLatin1String(l.jg)},
                   {QStringLiteral("U71P"), QLatin1String(l.p)},
                   {QStringLiteral("U71TK"), QLatin1String(l.tk)},
                   {QStringLiteral("U71AG"), QLatin1String(l.ag)},
                   {QStringLiteral("U71WST"), l.wst},
                   {QStringLiteral("U71FACH"), QLatin1String(l.fach)},
                   {QStringLiteral("U71LEHK"), QLatin1String(l.lehk)},
                   {QStringLiteral("U71S"), l.s},
                   {QStringLiteral("U71SW"), l.sw},
                   {QStringLiteral("U71FREMD"), l.fremd}});
}

// The codes of one line's findings.
QStringList CodesOf(TeachingRunFixture& f, const QString& id)
{
    // A finding reads like "00016|TA001|1": the key of the line, the code and a further part. For
    // the id "00016" this one gives TA001. A code found twice is listed twice.
    QStringList codes;
    for (const QString& finding : f.findings()) {
        const QStringList parts = finding.split(u'|');
        if (parts[0] == id)
            codes.append(parts[1]);
    }
    return codes;
}

struct MainCheckCase {
    const char* what;
    // Two characters, with a blank after one-letter forms, as in "G ".
    const char* form;
    std::vector<MainCheckLine> lines;  // the first is looked at
    // Only this code is asserted. Other codes on the looked-at line neither pass nor fail the
    // case, so a false case does not mean a line without findings.
    const char* code;
    bool found;
};

// Gives each case its own fixture, adds its lines, runs the checks once and looks for the code on
// the first line. The expectations do not abort, so one failing case does not hide the later ones.
void RunMainCheckCases(const std::vector<MainCheckCase>& cases)
{
    for (const MainCheckCase& c : cases) {
        // Names the case in a failure message, which would otherwise point at the same source line
        // for every case.
        SCOPED_TRACE(c.what);
        TeachingRunFixture f(QLatin1String(c.form));
        // The string_view makes this a comparison of text; two plain char pointers would be
        // compared by address.
        if (c.form == std::string_view("WB")) {
            // The college's tracks, as its attached school forms would choose them.
            EXPECT_TRUE(plausi::State(f.t.app).rules.load(
                f.t.app, {QStringLiteral("SF_Kennzeichen"),
                          [](core::App&) {
                              // Only R comes back, so a WB line with R in U71P has a known track
                              // and one with XX has not. The table has to be loaded before the run
                              // below.
                              return platform::db::BoundStatement{
                                  QStringLiteral("SELECT Kennzeichen FROM SF_Kennzeichen WHERE Kennzeichen = 'R'"), {}};
                          },
                          {{QStringLiteral("Kennzeichen")}}}).ok());
        }
        // Empty means that no line has been added yet, which is how the loop keeps the key of the
        // first line only.
        QString looked;
        for (const MainCheckLine& l : c.lines) {
            const int id = AddMainCheckLine(f, l);
            // The key is the unit followed by the record id: id 6 in unit 0001 gives 00016.
            if (looked.isEmpty())
                looked = u"0001" + QString::number(id);
        }
        // The run comes after all lines are stored, because some results depend on the other lines
        // of the unit: a class lesson gets TA003 only with a pupil line beside it.
        f.run(CheckRunMode::AllRecords, TeachingChecks());
        EXPECT_EQ(CodesOf(f, looked).contains(QLatin1String(c.code)), c.found) << CodesOf(f, looked).join(u' ').toStdString();
    }
}

// A main line passes TA001 when it fits one of the patterns of its school form: class lesson,
// course or HU lesson. Most found cases take a fitting line and change one field, so that a
// failure points to the condition that is no longer tested.
TEST(MainLineChecksTest, Ta001ByCaseAndGradeList)
{
    // Small letters in a grade are accepted: ju passes for a class and ef for a course. The grade
    // also decides the pattern, as EF is wrong for a class and JU for a course. Grade 98 takes a
    // course at "G " as long as no class is given. Two blanks do not count as a grade, not even at
    // FW.
    RunMainCheckCases({
        {"a class lesson", "G ", {kClass}, "TA001", false},
        {"a class lesson with pupils", "G ", {With(kClass, [](MainCheckLine& l) { l.s = 25; })}, "TA001", true},
        {"a class lesson with a group kind", "S ", {With(kClass, [](MainCheckLine& l) { l.ag = "10"; })}, "TA001", true},
        {"a class lesson of HU", "G ", {With(kClass, [](MainCheckLine& l) { l.fach = "HU"; })}, "TA001", true},
        {"a class lesson without teacher", "G ", {With(kClass, [](MainCheckLine& l) { l.lehk = ""; })}, "TA001", true},
        {"a class lesson of a course grade", "GY", {With(kClass, [](MainCheckLine& l) { l.jg = "EF"; })}, "TA001", true},
        {"a class lesson of grade ju", "G ", {With(kClass, [](MainCheckLine& l) { l.jg = "ju"; })}, "TA001", false},
        {"a course", "GY", {kCourse}, "TA001", false},
        {"a course of grade ef", "GY", {With(kCourse, [](MainCheckLine& l) { l.jg = "ef"; })}, "TA001", false},
        {"a course of a class grade", "GY", {With(kCourse, [](MainCheckLine& l) { l.jg = "JU"; })}, "TA001", true},
        {"a course without pupils", "GY", {With(kCourse, [](MainCheckLine& l) { l.s = 0; l.sw = 0; })}, "TA001", true},
        {"a course without group kind", "GY", {With(kCourse, [](MainCheckLine& l) { l.ag = ""; })}, "TA001", true},
        {"a course without hours", "GY", {With(kCourse, [](MainCheckLine& l) { l.wst = 0; })}, "TA001", true},
        {"grade 98 HU", "G ", {kHu98}, "TA001", false},
        {"grade 98 HU with a group kind", "G ", {With(kHu98, [](MainCheckLine& l) { l.ag = "10"; })}, "TA001", true},
        {"grade 98 HU with pupils", "G ", {With(kHu98, [](MainCheckLine& l) { l.s = 3; })}, "TA001", true},
        {"grade 98 course", "G ", {With(kCourse, [](MainCheckLine& l) { l.jg = "98"; })}, "TA001", false},
        {"grade 98 course with a class", "G ", {With(kCourse, [](MainCheckLine& l) { l.jg = "98"; l.p = "a"; })}, "TA001",
         true},
        {"a grade of two blanks", "G ", {With(kClass, [](MainCheckLine& l) { l.jg = "  "; })}, "TA001", true},
        {"a grade of two blanks at a Waldorf school", "FW", {With(kClass, [](MainCheckLine& l) { l.jg = "  "; })}, "TA001",
         true},
        {"a follow line is not tested", "G ", {With(kMainCheckPupil, [](MainCheckLine& l) { l.jg = ""; })}, "TA001", false},
        {"a Waldorf lesson of an allowed grade and area", "FW",
         {With(kCourse, [](MainCheckLine& l) { l.jg = "01"; l.tk = "A"; })}, "TA001", false},
        {"a Waldorf lesson of an area not loaded", "FW", {With(kCourse, [](MainCheckLine& l) { l.jg = "01"; l.tk = "B"; })},
         "TA001", true},
        {"a Waldorf lesson of a grade not allowed", "FW", {With(kCourse, [](MainCheckLine& l) { l.jg = "03"; l.tk = "A"; })},
         "TA001", true},
        {"a Waldorf lesson without group kind", "FW",
         {With(kCourse, [](MainCheckLine& l) { l.jg = "01"; l.tk = "A"; l.ag = ""; })}, "TA001", true},
        {"an adult-education course", "WB", {With(kCourse, [](MainCheckLine& l) { l.jg = "01"; l.p = "R"; })}, "TA001",
         false},
        {"an adult-education course of another track", "WB",
         {With(kCourse, [](MainCheckLine& l) { l.jg = "01"; l.p = "XX"; })}, "TA001", true},
        {"an adult-education course without teacher", "WB",
         {With(kCourse, [](MainCheckLine& l) { l.jg = "01"; l.p = "R"; l.lehk = ""; })}, "TA001", true},
        {"an adult-education HU lesson", "WB",
         {With(kHu98, [](MainCheckLine& l) { l.jg = "01"; l.p = "R"; })}, "TA001", false},
        {"an adult-education HU lesson with a group kind", "WB",
         {With(kHu98, [](MainCheckLine& l) { l.jg = "01"; l.p = "R"; l.ag = "10"; })}, "TA001", true},
    });
}

// Many cases repeat one line under another school form, since the form decides whether a check
// applies. A class lesson gets TD at FW but not at "G ", and HU with a class gets TF at "G " but
// not at WB.
TEST(MainLineChecksTest, OtherMainLineChecksBySchoolKind)
{
    // Position matters in the cases with two lines. A class with group kind 10 gets TC when alone,
    // but not once a pupil line follows. TA006 looks for a blank before the class, so " a" is
    // found while "a " and "ab" are not.
    RunMainCheckCases({
        {"grade FF", "G ", {With(kClass, [](MainCheckLine& l) { l.jg = "FF"; })}, "TA002", true},
        {"grade FF at a Waldorf school", "FW", {With(kClass, [](MainCheckLine& l) { l.jg = "FF"; })}, "TA002", false},
        {"a class with a pupil line", "G ", {kClass, kMainCheckPupil}, "TA003", true},
        {"a course with a pupil line", "G ", {kCourse, kMainCheckPupil}, "TA003", false},
        {"a class without pupil line", "G ", {kClass}, "TA003", false},
        {"more female than pupils", "GY", {With(kCourse, [](MainCheckLine& l) { l.sw = 21; })}, "TA004", true},
        {"as many female as pupils", "GY", {With(kCourse, [](MainCheckLine& l) { l.sw = 20; })}, "TA004", false},
        {"more female than pupils at a college", "WB", {With(kCourse, [](MainCheckLine& l) { l.sw = 21; })}, "TA004", false},
        {"foreign pupils in a class", "G ", {With(kClass, [](MainCheckLine& l) { l.fremd = -1; })}, "TA005", true},
        {"foreign pupils in a course", "G ", {With(kCourse, [](MainCheckLine& l) { l.fremd = -1; })}, "TA005", false},
        {"foreign pupils on a follow line of a class", "G ",
         {With(kMainCheckPupil, [](MainCheckLine& l) { l.fremd = -1; l.p = "b"; })}, "TA005", true},
        {"a blank before the class", "G ", {With(kClass, [](MainCheckLine& l) { l.p = " a"; })}, "TA006", true},
        {"two letters", "G ", {With(kClass, [](MainCheckLine& l) { l.p = "ab"; })}, "TA006", false},
        {"a blank after the class", "G ", {With(kClass, [](MainCheckLine& l) { l.p = "a "; })}, "TA006", false},
        {"class and group kind", "G ", {With(kClass, [](MainCheckLine& l) { l.ag = "10"; })}, "TC", true},
        {"class and a group kind of two blanks", "G ", {With(kClass, [](MainCheckLine& l) { l.ag = "  "; })}, "TC", false},
        {"class and group kind with a pupil line", "G ", {With(kClass, [](MainCheckLine& l) { l.ag = "10"; }), kMainCheckPupil}, "TC",
         false},
        {"class and group kind at a Waldorf school", "FW", {With(kClass, [](MainCheckLine& l) { l.ag = "10"; })}, "TC",
         false},
        {"a course without pupils", "G ", {With(kCourse, [](MainCheckLine& l) { l.s = 0; l.sw = 0; })}, "TD", true},
        {"a class lesson is no course", "G ", {kClass}, "TD", false},
        {"a Waldorf class lesson", "FW", {kClass}, "TD", true},
        {"a Waldorf HU lesson", "FW", {kHu98}, "TD", true},
        {"an adult-education HU lesson", "WB", {kHu98}, "TD", false},
        {"an adult-education course without group kind", "WB", {With(kCourse, [](MainCheckLine& l) { l.ag = ""; })}, "TD",
         true},
        {"HU with a class", "G ", {With(kHu98, [](MainCheckLine& l) { l.p = "a"; })}, "TF", true},
        {"HU with pupils", "S ", {With(kHu98, [](MainCheckLine& l) { l.s = 2; })}, "TF", true},
        {"HU alone", "G ", {kHu98}, "TF", false},
        {"HU with a class at a college", "WB", {With(kHu98, [](MainCheckLine& l) { l.p = "a"; })}, "TF", false},
        {"HU with pupils at a college", "WB", {With(kHu98, [](MainCheckLine& l) { l.s = 2; })}, "TF", true},
        {"HU with pupils at a Waldorf school", "FW", {With(kHu98, [](MainCheckLine& l) { l.s = 2; })}, "TF", false},
    });
}

}  // namespace

namespace {

// A grammar school's unit of a class lesson that gives pupils, a group kind
// and no teacher, with a pupil line of its own subject.
TEST(MainLineChecksTest, AClassLessonWithPupilsAndAPupilLineOfItsSubject)
{
    TeachingRunFixture f;
    // Sets the school before the inserts, which store f.school() with each line.
    f.asSchool(QStringLiteral("GY"), QStringLiteral("100002"));
    // The statement names neither U71LEHK nor U71TK, so both lines are stored without a teacher.
    // The unit 0001 is fixed in the text, which puts both lines into the same unit.
    const QString insert = QStringLiteral(
        "INSERT INTO Satz71 (U71SatzID, zSNR, U71UENR, U71UEFZ, U71ZM, U71JG, U71P, U71AG, U71WST, U71FACH, U71S, "
        "U71SW, U71BU, U71FREMD, U71ZSTD, aktiv) VALUES (?, ?, '0001', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 4, -1)");
    // Id 6 gives the key 00016. Pupils and a group kind on a class lesson lead to TA001, and the
    // pupil line below adds TA003. That same pupil line is why TC is not among the expected codes.
    f.t.survey(insert, {6, f.school(), 1, QStringLiteral("H"), QStringLiteral("05"), QStringLiteral("A"),
                        QStringLiteral("GK"), 4, QStringLiteral("D"), 28, 14, QStringLiteral("E"), 0});
    // Id 7 gives the key 00017. The line has no class and no hours; its foreign flag is set, yet
    // no TA005 is expected, unlike the follow line with class b in the cases above.
    f.t.survey(insert, {7, f.school(), 3, QStringLiteral("F"), QStringLiteral("EF"), QString(), QStringLiteral("LK"),
                        QVariant(), QStringLiteral("BI"), 5, 3, QString(), -1});
    f.run(CheckRunMode::AllRecords, TeachingChecks());
    // Keeps the findings of the two lines only; the failure message prints those of the whole run.
    // The lists are compared in order, so a changed order of findings fails the test too.
    QStringList lineFindings;
    for (const QString& finding : f.findings())
        if (finding.startsWith(u"00016|") || finding.startsWith(u"00017|"))
            lineFindings.append(finding);
    // Besides the main-line findings: girls below the upper school (UJ001,
    // UJ004), no class (none is loaded here: UKA), German taught
    // bilingually (UKZ4), no teacher (ULA). Without teacher and course of
    // education the main line also breaks the code checks; the pupil line's
    // BI is a pupil-line subject only in the bilingual branch.
    EXPECT_EQ(lineFindings, (QStringList{QStringLiteral("00016|TA001|1"), QStringLiteral("00016|TA003|1"),
                                         QStringLiteral("00016|UA0122|1"), QStringLiteral("00016|UA03|1"),
                                         QStringLiteral("00016|UJ001|1"), QStringLiteral("00016|UKA|1"),
                                         QStringLiteral("00016|UKZ4|1"), QStringLiteral("00016|ULA|1"),
                                         QStringLiteral("00017|TI001|1"), QStringLiteral("00017|UC022|1"),
                                         QStringLiteral("00017|UJ004|2")}))
        << f.findings().join(u' ').toStdString();
}

}  // namespace

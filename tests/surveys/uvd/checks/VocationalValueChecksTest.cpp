// How the run finds wrong values on a vocational college's lines (HA3 to
// HD) and its bilingual teaching against the school's declaration (BU,
// BUG1, BUG2, BUH): each case the school form, its declaration, the lines
// of a unit, the line looked at (or the whole survey) and whether it gets
// the code in a full run.
#include "TeachingCheckHarness.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

using namespace surveys::uvd::checks;
using plausi::CheckRunMode;
using uvd_testing::TeachingRunFixture;
using uvd_testing::With;
using uvd_testing::kWholeSurvey;

namespace {

// Has no unit field, since each line goes into unit 0001. bu comes last so that the sample lines
// can leave it empty.
struct ValueLine {
    const char* kind;
    const char* xykl = "";
    const char* tk = "";
    const char* ag = "";
    int wst = 0;
    const char* fach = "";
    const char* lehk = "";
    int s = 0;
    const char* bu = "";
};

// A main line alone, a main line with follow lines, a pupil line, a
// team-teaching line: each passes the structure guards.
const ValueLine kValueAlone{"H", "K1", "", "KL", 2, "WI", "AB", 0};
// Ten pupils in part class A, to go with a pupil line. The HA7 and HD cases start from it.
const ValueLine kValueMain{"H", "K1", "A", "KL", 2, "WI", "AB", 10};
const ValueLine kValuePupil{"F", "K2", "B", "", 0, "", "", 5};
const ValueLine kValueTeam{"T", "", "", "", 2, "", "CD", 0};

int AddValueLine(TeachingRunFixture& f, const ValueLine& l)
{
    // The teacher code alone is read as UTF-8, because the HA6 cases contain Ü and ä. Read as
    // Latin-1, each of these would become two characters and the check would judge a different
    // code.
    return f.line(QStringLiteral("0001"), QLatin1String(l.kind),
                  {{QStringLiteral("U71XYKL"), QLatin1String(l.xykl)},
                   {QStringLiteral("U71TK"), QLatin1String(l.tk)},
                   {QStringLiteral("U71AG"), QLatin1String(l.ag)},
                   {QStringLiteral("U71WST"), l.wst},
                   {QStringLiteral("U71FACH"), QLatin1String(l.fach)},
                   {QStringLiteral("U71LEHK"), QString::fromUtf8(l.lehk)},
                   {QStringLiteral("U71S"), l.s},
                   {QStringLiteral("U71BU"), QLatin1String(l.bu)},
                   {QStringLiteral("U71UEFZ"), f.lastId + 1}});
}

// Not the same as an empty string: null leaves out the Satz01 row, while "" writes a row without
// an answer. BUH is expected for both.
const char* const kNoRecord = nullptr;  // the school has no master record

// The last three fields have defaults and are filled by position, so a case that needs another
// form or a setUp has to write the bilingual answer before it, as in "1", "BK", minuteModel.
struct ValueCase {
    const char* what;
    std::vector<ValueLine> lines;
    std::size_t looked;  // index in lines, or kWholeSurvey
    const char* code;
    // The number of identical findings expected, which is how the HD case with three equal pupil
    // lines can ask for exactly one.
    int found;
    // The school's answer on bilingual teaching. The default 1 gives the cases that do not test
    // the declaration a valid one.
    const char* bilingual = "1";
    const char* form = "BK";
    std::function<void(TeachingRunFixture&)> setUp = {};
};

// Makes a new fixture per case, stores the declaration, applies setUp, adds the lines and then
// makes one full run, so the checks see the finished state.
void RunValueCases(const std::vector<ValueCase>& cases)
{
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.what);
        TeachingRunFixture f(QLatin1String(c.form));
        // The test is for null, so an empty answer still gets its row. The row carries the
        // fixture's own school number, which ties the answer to the school being checked.
        if (c.bilingual)
            f.t.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01Bilingual) VALUES (?, ?)"),
                       {f.school(), QLatin1String(c.bilingual)});
        if (c.setUp)
            c.setUp(f);
        QStringList ids;
        for (const ValueLine& l : c.lines)
            ids.append(u"0001" + QString::number(AddValueLine(f, l)));
        f.run(CheckRunMode::AllRecords, TeachingChecks());
        const QString id = c.looked == kWholeSurvey ? kTeachingWholeSurveyId : ids.at(static_cast<qsizetype>(c.looked));
        // Matches the whole text id|code|1, so a finding with the right code and a different last
        // part does not count. The message lists the findings of the complete run.
        EXPECT_EQ(f.findings().count(id + u'|' + QLatin1String(c.code) + u"|1"), c.found)
            << f.findings().join(u' ').toStdString();
    }
}

TEST(VocationalValueChecksTest, LineValues)
{
    // Sets the two school values and leaves the option MinuteModel alone. With these values HA4
    // still runs but on another range: 90 passes and 40 is reported, whereas without them 40
    // passes and 41 is reported. The option, in its own case, switches HA4 off.
    const auto minuteModel = [](TeachingRunFixture& f) {
        f.t.app.school.MinutesPerUnit = 60;
        f.t.app.school.UnitsPerLessonHour = 45;
    };
    // HA7 accepts 99 pupils and reports 100 and -1. HD compares class and part class exactly: K1/A
    // twice is a duplicate, K1/a beside K1/A is not, and K2/B beside K2/C is not.
    RunValueCases({
        {"a course kind of the form", {kValueAlone}, 0, "HA3", 0},
        {"a course kind of another form", {With(kValueAlone, [](ValueLine& l) { l.ag = "GK"; })}, 0, "HA3", 1},
        {"a course kind in lower case", {With(kValueAlone, [](ValueLine& l) { l.ag = "kl"; })}, 0, "HA3", 1},
        {"no course kind", {With(kValueAlone, [](ValueLine& l) { l.ag = ""; })}, 0, "HA3", 0},
        {"40 hours", {With(kValueAlone, [](ValueLine& l) { l.wst = 40; })}, 0, "HA4", 0},
        {"41 hours", {With(kValueAlone, [](ValueLine& l) { l.wst = 41; })}, 0, "HA4", 1},
        {"90 minutes", {With(kValueAlone, [](ValueLine& l) { l.wst = 90; })}, 0, "HA4", 0, "1", "BK", minuteModel},
        {"40 minutes", {With(kValueAlone, [](ValueLine& l) { l.wst = 40; })}, 0, "HA4", 1, "1", "BK", minuteModel},
        {"no ranges for the form", {kValueAlone}, 0, "HA4", 1, "1", "BK",
         [](TeachingRunFixture& f) { f.t.keyTables(QStringLiteral("DELETE FROM ErteilteWoStd WHERE SF = 'BK'")); }},
        {"the minute option leaves HA4 out", {With(kValueAlone, [](ValueLine& l) { l.wst = 41; })}, 0, "HA4", 0, "1", "BK",
         [](TeachingRunFixture& f) { f.t.app.options.MinuteModel = true; }},
        {"a teacher code of letters, Ü, - and a digit", {With(kValueAlone, [](ValueLine& l) { l.lehk = "ÜB-1"; })}, 0, "HA6",
         0},
        {"one letter", {With(kValueAlone, [](ValueLine& l) { l.lehk = "A"; })}, 0, "HA6", 0},
        {"a lower-case start", {With(kValueAlone, [](ValueLine& l) { l.lehk = "aB"; })}, 0, "HA6", 1},
        {"a start of ä", {With(kValueAlone, [](ValueLine& l) { l.lehk = "äB"; })}, 0, "HA6", 1},
        {"a digit first", {With(kValueAlone, [](ValueLine& l) { l.lehk = "1A"; })}, 0, "HA6", 1},
        {"an underscore", {With(kValueAlone, [](ValueLine& l) { l.lehk = "A_B"; })}, 0, "HA6", 1},
        {"99 pupils", {With(kValueMain, [](ValueLine& l) { l.s = 99; }), kValuePupil}, 0, "HA7", 0},
        {"100 pupils", {With(kValueMain, [](ValueLine& l) { l.s = 100; }), kValuePupil}, 0, "HA7", 1},
        {"-1 pupils", {With(kValueMain, [](ValueLine& l) { l.s = -1; }), kValuePupil}, 0, "HA7", 1},
        {"HU alone", {With(kValueAlone, [](ValueLine& l) { l.fach = "HU"; l.ag = ""; })}, 0, "HC", 0},
        {"HU with a course kind", {With(kValueAlone, [](ValueLine& l) { l.fach = "HU"; })}, 0, "HC", 1},
        {"HU with pupils", {With(kValueMain, [](ValueLine& l) { l.fach = "HU"; l.ag = ""; }), kValuePupil}, 0, "HC", 1},
        {"HU on a team line", {kValueMain, kValuePupil, With(kValueTeam, [](ValueLine& l) { l.fach = "HU"; })}, 2, "HC", 1},
        {"a pupil line of the main line's class", {kValueMain, With(kValuePupil, [](ValueLine& l) { l.xykl = "K1"; l.tk = "A"; })},
         0, "HD", 1},
        {"two pupil lines of one class: once", {kValueMain, kValuePupil, kValuePupil, kValuePupil}, 0, "HD", 1},
        {"two part classes of one class", {kValueMain, kValuePupil, With(kValuePupil, [](ValueLine& l) { l.tk = "C"; })}, 0, "HD", 0},
        {"a part class in other case", {kValueMain, With(kValuePupil, [](ValueLine& l) { l.xykl = "K1"; l.tk = "a"; })}, 0, "HD",
         0},
    });
}

TEST(VocationalValueChecksTest, BilingualTeaching)
{
    // Subject WI with a bilingual entry, which BU accepts; the BU cases change the subject to D or
    // SR to get the finding.
    const ValueLine bilingual = With(kValueAlone, [](ValueLine& l) { l.bu = "E"; });
    // BU and BUG2 are looked up on the line, BUG1 and BUH on the whole survey. An empty answer
    // passes BUG1 and BUG2 and is reported by BUH instead, so the gap is named once. An entry of
    // one blank counts as no bilingual line. The SB cases repeat input that gives each of the four
    // codes at BK and expect none.
    RunValueCases({
        {"bilingual business studies", {bilingual}, 0, "BU", 0},
        {"bilingual German", {With(bilingual, [](ValueLine& l) { l.fach = "D"; })}, 0, "BU", 1},
        {"bilingual SR", {With(bilingual, [](ValueLine& l) { l.fach = "SR"; })}, 0, "BU", 1},
        {"bilingual German at SB", {With(bilingual, [](ValueLine& l) { l.fach = "D"; })}, 0, "BU", 0, "1", "SB"},
        {"a bilingual line at a school without", {bilingual}, 0, "BUG2", 1, "0"},
        {"a blank entry at a school without", {With(kValueAlone, [](ValueLine& l) { l.bu = " "; })}, 0, "BUG2", 0, "0"},
        {"a bilingual line at a school with", {bilingual}, 0, "BUG2", 0, "2"},
        {"a bilingual line at SB without", {bilingual}, 0, "BUG2", 0, "0", "SB"},
        {"a declaration without bilingual line", {kValueAlone}, kWholeSurvey, "BUG1", 1, "2"},
        {"a declaration with one", {kValueAlone, bilingual}, kWholeSurvey, "BUG1", 0, "2"},
        {"no bilingual teaching declared", {kValueAlone}, kWholeSurvey, "BUG1", 0, "0"},
        {"no answer: BUG1 passes", {kValueAlone}, kWholeSurvey, "BUG1", 0, ""},
        {"no answer: BUG2 passes", {bilingual}, 0, "BUG2", 0, ""},
        {"no answer", {kValueAlone}, kWholeSurvey, "BUH", 1, ""},
        {"no master record", {kValueAlone}, kWholeSurvey, "BUH", 1, kNoRecord},
        {"an answer out of the list", {kValueAlone}, kWholeSurvey, "BUH", 1, "4"},
        {"an answer", {kValueAlone}, kWholeSurvey, "BUH", 0, "3"},
        {"no answer at SB", {kValueAlone}, kWholeSurvey, "BUH", 0, "", "SB"},
        {"a declaration without bilingual line at SB", {kValueAlone}, kWholeSurvey, "BUG1", 0, "2", "SB"},
    });
}

}  // namespace

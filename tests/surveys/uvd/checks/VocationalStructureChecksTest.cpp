// How the run finds the structure of a vocational college's units: each
// case the lines of a unit, the line looked at and the structure codes (GG
// to GL6) that line gets in a full run.
#include "TeachingCheckHarness.h"

#include <vector>

#include <gtest/gtest.h>

using namespace surveys::uvd::checks;
using plausi::CheckRunMode;
using uvd_testing::TeachingRunFixture;

namespace {

struct Line {
    const char* kind;
    const char* unit = "0001";
    const char* xykl = "";
    const char* tk = "";
    const char* ag = "";
    int wst = 0;
    const char* fach = "";
    const char* lehk = "";
    int s = 0;
};

// A complete main line of a unit without follow lines, one with them, a
// pupil line and a team-teaching line.
const Line kAlone{"H", "0001", "K1", "", "", 2, "D", "AB", 0};
const Line kMain{"H", "0001", "K1", "A", "", 2, "D", "AB", 10};
const Line kPupil{"F", "0001", "K2", "B", "", 0, "", "", 5};
const Line kTeam{"T", "0001", "", "", "", 2, "", "CD", 0};

Line With(Line l, void (*change)(Line&))
{
    change(l);
    return l;
}

int Add(TeachingRunFixture& f, const Line& l)
{
    return f.line(QLatin1String(l.unit), QLatin1String(l.kind),
                  {{QStringLiteral("U71XYKL"), QLatin1String(l.xykl)},
                   {QStringLiteral("U71TK"), QLatin1String(l.tk)},
                   {QStringLiteral("U71AG"), QLatin1String(l.ag)},
                   {QStringLiteral("U71WST"), l.wst},
                   {QStringLiteral("U71FACH"), QLatin1String(l.fach)},
                   {QStringLiteral("U71LEHK"), QLatin1String(l.lehk)},
                   {QStringLiteral("U71S"), l.s}});
}

// The structure codes of one line's findings.
QStringList StructureCodes(TeachingRunFixture& f, const QString& id)
{
    QStringList codes;
    for (const QString& finding : f.findings()) {
        const QStringList parts = finding.split(u'|');
        if (parts[0] == id && parts[1].startsWith(u'G'))
            codes.append(parts[1]);
    }
    codes.sort();
    return codes;
}

TEST(VocationalStructureChecksTest, EachCheckFindsItsFaultAndPassesTheSoundLine)
{
    struct Case {
        const char* what;
        std::vector<Line> lines;
        std::size_t looked;  // index in lines
        std::vector<const char*> codes;
    };
    const Case cases[] = {
        {"a sound unit without follow lines", {kAlone}, 0, {}},
        {"a sound unit with follow lines", {kMain, kPupil, kTeam}, 0, {}},
        {"four digits and blanks", {With(kAlone, [](Line& l) { l.unit = " 12 "; })}, 0, {"GG"}},
        {"two digits: GG alone", {With(kAlone, [](Line& l) { l.unit = "12"; l.s = 9; })}, 0, {"GG"}},
        {"two digits and two letters", {With(kAlone, [](Line& l) { l.unit = "12AB"; })}, 0, {"GG"}},
        {"pupils without part class: GA1, GA2 not run", {With(kAlone, [](Line& l) { l.s = 5; l.wst = 0; })}, 0,
         {"GA1"}},
        {"a part class with follow lines is needed: GA2", {With(kMain, [](Line& l) { l.tk = ""; }), kPupil}, 0,
         {"GA2"}},
        {"a part class without follow lines needs pupils", {With(kMain, [](Line& l) { l.s = 0; })}, 0, {"GA2"}},
        {"a pupil line without part class", {kMain, With(kPupil, [](Line& l) { l.tk = ""; })}, 1, {"GB1"}},
        {"a pupil line with a subject", {kMain, With(kPupil, [](Line& l) { l.fach = "D"; })}, 1, {"GB1"}},
        {"ANDERE with a part class", {kMain, With(kPupil, [](Line& l) { l.xykl = "ANDERE"; })}, 1, {"GB2"}},
        {"ANDERE without one", {kMain, With(kPupil, [](Line& l) { l.xykl = "ANDERE"; l.tk = ""; })}, 1, {}},
        {"a team line with a subject", {kMain, With(kTeam, [](Line& l) { l.fach = "D"; })}, 1, {"GB3"}},
        {"a team line without hours", {kMain, With(kTeam, [](Line& l) { l.wst = 0; })}, 1, {"GB3"}},
        {"the unit's own teacher in a team line", {kMain, With(kTeam, [](Line& l) { l.lehk = "AB"; })}, 1, {"GE1"}},
        {"two team lines of one teacher", {kMain, kTeam, kTeam}, 2, {"GE2"}},
        {"a team line of its teacher in another unit", {kMain, kTeam, With(kTeam, [](Line& l) { l.unit = "0002"; })},
         1, {}},
        {"no line kind: GJ after the guards", {With(kAlone, [](Line& l) { l.kind = "X"; })}, 0, {"GJ"}},
        {"four team lines",
         {kMain, With(kTeam, [](Line& l) { l.lehk = "T1"; }), With(kTeam, [](Line& l) { l.lehk = "T2"; }),
          With(kTeam, [](Line& l) { l.lehk = "T3"; }), With(kTeam, [](Line& l) { l.lehk = "T4"; })},
         0, {}},
        {"five team lines",
         {kMain, With(kTeam, [](Line& l) { l.lehk = "T1"; }), With(kTeam, [](Line& l) { l.lehk = "T2"; }),
          With(kTeam, [](Line& l) { l.lehk = "T3"; }), With(kTeam, [](Line& l) { l.lehk = "T4"; }),
          With(kTeam, [](Line& l) { l.lehk = "T5"; })},
         0, {"GL4"}},
        {"20 hours", {With(kMain, [](Line& l) { l.wst = 18; }), kTeam}, 0, {}},
        {"21 hours", {With(kMain, [](Line& l) { l.wst = 19; }), kTeam}, 0, {"GL5"}},
        {"51 pupils in 6 hours", {With(kMain, [](Line& l) { l.s = 46; l.wst = 4; }), kPupil, kTeam}, 0, {"GL6"}},
        {"51 pupils in 5 hours", {With(kMain, [](Line& l) { l.s = 46; l.wst = 3; }), kPupil, kTeam}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TeachingRunFixture f(QStringLiteral("BK"));
        QStringList ids;
        for (const Line& l : c.lines)
            ids.append(QLatin1String(l.unit) + QString::number(Add(f, l)));
        f.run(CheckRunMode::AllRecords, TeachingChecks());
        QStringList expected;
        for (const char* code : c.codes)
            expected.append(QLatin1String(code));
        expected.sort();
        EXPECT_EQ(StructureCodes(f, ids.at(static_cast<qsizetype>(c.looked))), expected);
    }
}

// In mode 0 GE2 compares a team line with the unit's other team lines of the
// table, and GL4 counts them there.
TEST(VocationalStructureChecksTest, ModeZeroReadsTheUnitsOtherLinesFromTheTable)
{
    TeachingRunFixture f(QStringLiteral("BK"));
    Add(f, kMain);
    const int team = Add(f, kTeam);
    Add(f, kTeam);
    f.openWindowOn({{QStringLiteral("U71ZM"), QStringLiteral("T")}, {QStringLiteral("U71UENR"), QStringLiteral("0001")},
                    {QStringLiteral("U71LEHK"), QStringLiteral("CD")}, {QStringLiteral("U71WST"), QStringLiteral("2")},
                    {QStringLiteral("U71SatzID"), QString::number(team)}});
    f.run(CheckRunMode::CurrentRecord, TeachingChecks());
    EXPECT_EQ(StructureCodes(f, u"0001" + QString::number(team)), QStringList{QStringLiteral("GE2")});

    TeachingRunFixture g(QStringLiteral("BK"));
    const int main = Add(g, kMain);
    for (const char* teacher : {"T1", "T2", "T3", "T4", "T5"}) {
        Line l = kTeam;
        l.lehk = teacher;
        l.wst = 1;
        Add(g, l);
    }
    g.openWindowOn({{QStringLiteral("U71ZM"), QStringLiteral("H")}, {QStringLiteral("U71UENR"), QStringLiteral("0001")},
                    {QStringLiteral("U71XYKL"), QStringLiteral("K1")}, {QStringLiteral("U71TK"), QStringLiteral("A")},
                    {QStringLiteral("U71WST"), QStringLiteral("2")}, {QStringLiteral("U71FACH"), QStringLiteral("D")},
                    {QStringLiteral("U71LEHK"), QStringLiteral("AB")}, {QStringLiteral("U71S"), QStringLiteral("10")},
                    {QStringLiteral("U71SatzID"), QString::number(main)}});
    g.run(CheckRunMode::CurrentRecord, TeachingChecks());
    EXPECT_EQ(StructureCodes(g, u"0001" + QString::number(main)), QStringList{QStringLiteral("GL4")});
}

}  // namespace

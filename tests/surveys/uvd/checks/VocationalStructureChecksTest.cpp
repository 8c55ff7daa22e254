// How the run finds the structure of a vocational college's units: each
// case the lines of a unit, the line looked at and the structure codes (GG
// to GL6) that line gets in a full run.
#include "TeachingCheckHarness.h"

#include <vector>

#include <gtest/gtest.h>

using namespace surveys::uvd::checks;
using plausi::CheckRunMode;
using uvd_testing::TeachingRunFixture;
using uvd_testing::With;

namespace {

// Unlike the line types of the neighbouring tests it carries its own unit number, because GG tests
// that number and one GE2 case needs a second unit. The class is empty by default.
struct StructureLine {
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
const StructureLine kStructureAlone{"H", "0001", "K1", "", "", 2, "D", "AB", 0};
const StructureLine kStructureMain{"H", "0001", "K1", "A", "", 2, "D", "AB", 10};
const StructureLine kStructurePupil{"F", "0001", "K2", "B", "", 0, "", "", 5};
const StructureLine kStructureTeam{"T", "0001", "", "", "", 2, "", "CD", 0};

// Returns the number of the new line. Callers put the unit in front of it to get the id under
// which the findings name the line.
int AddStructureLine(TeachingRunFixture& f, const StructureLine& l)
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
    // Makes the result independent of the order in which the checks report. The expected codes are
    // sorted too, as the lists are compared element by element.
    codes.sort();
    return codes;
}

// Several cases also show where checking stops. Unit 12 with 9 pupils and no part class gets GG
// alone, though pupils without part class otherwise give GA1; a line that gets GA1 is not tested
// for GA2, even with 0 hours.
TEST(VocationalStructureChecksTest, EachCheckFindsItsFaultAndPassesTheSoundLine)
{
    struct StructureCase {
        const char* what;
        std::vector<StructureLine> lines;
        std::size_t looked;  // index in lines
        // The complete set of G codes for the line. An empty list means the line must have none,
        // so an unexpected extra code fails the case.
        std::vector<const char*> codes;
    };
    // The GL limits are sums over the unit. Hours: 18 on the main line and 2 on the team line make
    // 20 and pass, 19 and 2 make 21 and give GL5. Pupils: 46 and 5 make 51, which gives GL6 with 4
    // + 2 = 6 hours but not with 3 + 2 = 5. Five team lines come to 2 + 5 * 2 = 12 hours, so GL4
    // stands alone there.
    const StructureCase cases[] = {
        {"a sound unit without follow lines", {kStructureAlone}, 0, {}},
        {"a sound unit with follow lines", {kStructureMain, kStructurePupil, kStructureTeam}, 0, {}},
        {"four digits and blanks", {With(kStructureAlone, [](StructureLine& l) { l.unit = " 12 "; })}, 0, {"GG"}},
        {"two digits: GG alone", {With(kStructureAlone, [](StructureLine& l) { l.unit = "12"; l.s = 9; })}, 0, {"GG"}},
        {"two digits and two letters", {With(kStructureAlone, [](StructureLine& l) { l.unit = "12AB"; })}, 0, {"GG"}},
        {"pupils without part class: GA1, GA2 not run", {With(kStructureAlone, [](StructureLine& l) { l.s = 5; l.wst = 0; })}, 0,
         {"GA1"}},
        {"a part class with follow lines is needed: GA2", {With(kStructureMain, [](StructureLine& l) { l.tk = ""; }), kStructurePupil}, 0,
         {"GA2"}},
        {"a part class without follow lines needs pupils", {With(kStructureMain, [](StructureLine& l) { l.s = 0; })}, 0, {"GA2"}},
        {"a pupil line without part class", {kStructureMain, With(kStructurePupil, [](StructureLine& l) { l.tk = ""; })}, 1, {"GB1"}},
        {"a pupil line with a subject", {kStructureMain, With(kStructurePupil, [](StructureLine& l) { l.fach = "D"; })}, 1, {"GB1"}},
        {"ANDERE with a part class", {kStructureMain, With(kStructurePupil, [](StructureLine& l) { l.xykl = "ANDERE"; })}, 1, {"GB2"}},
        {"ANDERE without one", {kStructureMain, With(kStructurePupil, [](StructureLine& l) { l.xykl = "ANDERE"; l.tk = ""; })}, 1, {}},
        {"a team line with a subject", {kStructureMain, With(kStructureTeam, [](StructureLine& l) { l.fach = "D"; })}, 1, {"GB3"}},
        {"a team line without hours", {kStructureMain, With(kStructureTeam, [](StructureLine& l) { l.wst = 0; })}, 1, {"GB3"}},
        {"the unit's own teacher in a team line", {kStructureMain, With(kStructureTeam, [](StructureLine& l) { l.lehk = "AB"; })}, 1, {"GE1"}},
        {"two team lines of one teacher", {kStructureMain, kStructureTeam, kStructureTeam}, 2, {"GE2"}},
        {"a team line of its teacher in another unit", {kStructureMain, kStructureTeam, With(kStructureTeam, [](StructureLine& l) { l.unit = "0002"; })},
         1, {}},
        {"no line kind: GJ after the guards", {With(kStructureAlone, [](StructureLine& l) { l.kind = "X"; })}, 0, {"GJ"}},
        {"four team lines",
         {kStructureMain, With(kStructureTeam, [](StructureLine& l) { l.lehk = "T1"; }), With(kStructureTeam, [](StructureLine& l) { l.lehk = "T2"; }),
          With(kStructureTeam, [](StructureLine& l) { l.lehk = "T3"; }), With(kStructureTeam, [](StructureLine& l) { l.lehk = "T4"; })},
         0, {}},
        {"five team lines",
         {kStructureMain, With(kStructureTeam, [](StructureLine& l) { l.lehk = "T1"; }), With(kStructureTeam, [](StructureLine& l) { l.lehk = "T2"; }),
          With(kStructureTeam, [](StructureLine& l) { l.lehk = "T3"; }), With(kStructureTeam, [](StructureLine& l) { l.lehk = "T4"; }),
          With(kStructureTeam, [](StructureLine& l) { l.lehk = "T5"; })},
         0, {"GL4"}},
        {"20 hours", {With(kStructureMain, [](StructureLine& l) { l.wst = 18; }), kStructureTeam}, 0, {}},
        {"21 hours", {With(kStructureMain, [](StructureLine& l) { l.wst = 19; }), kStructureTeam}, 0, {"GL5"}},
        {"51 pupils in 6 hours", {With(kStructureMain, [](StructureLine& l) { l.s = 46; l.wst = 4; }), kStructurePupil, kStructureTeam}, 0, {"GL6"}},
        {"51 pupils in 5 hours", {With(kStructureMain, [](StructureLine& l) { l.s = 46; l.wst = 3; }), kStructurePupil, kStructureTeam}, 0, {}},
    };
    // Each case gets its own fixture, since most of them use unit 0001 and leftover lines would
    // count towards its sums.
    for (const StructureCase& c : cases) {
        SCOPED_TRACE(c.what);
        TeachingRunFixture f(QStringLiteral("BK"));
        QStringList ids;
        // Takes the unit from the line itself, blanks included: the unit " 12 " is part of that
        // line's id exactly as written.
        for (const StructureLine& l : c.lines)
            ids.append(QLatin1String(l.unit) + QString::number(AddStructureLine(f, l)));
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
    // The first half has two team lines of teacher CD in the table and the window open on one of
    // them. GE2 can only come from reading the other one, as a run in this mode checks the current
    // record.
    TeachingRunFixture f(QStringLiteral("BK"));
    AddStructureLine(f, kStructureMain);
    // The number is kept because it serves twice, as the record number of the window and as the
    // end of the id looked up afterwards.
    const int team = AddStructureLine(f, kStructureTeam);
    AddStructureLine(f, kStructureTeam);
    // The window gets the values of the stored team line again, as text. They have to agree with
    // that row, and U71SatzID tells which row the window stands on.
    f.openWindowOn({{QStringLiteral("U71ZM"), QStringLiteral("T")}, {QStringLiteral("U71UENR"), QStringLiteral("0001")},
                    {QStringLiteral("U71LEHK"), QStringLiteral("CD")}, {QStringLiteral("U71WST"), QStringLiteral("2")},
                    {QStringLiteral("U71SatzID"), QString::number(team)}});
    f.run(CheckRunMode::CurrentRecord, TeachingChecks());
    EXPECT_EQ(StructureCodes(f, u"0001" + QString::number(team)), QStringList{QStringLiteral("GE2")});

    // A second fixture keeps the three lines of the first half out of unit 0001, where its team
    // lines would add to the count for GL4.
    TeachingRunFixture g(QStringLiteral("BK"));
    const int main = AddStructureLine(g, kStructureMain);
    // Five different teachers, none of them AB from the main line, so neither GE1 nor GE2 applies
    // and the number of lines is what is tested.
    for (const char* teacher : {"T1", "T2", "T3", "T4", "T5"}) {
        StructureLine l = kStructureTeam;
        l.lehk = teacher;
        // Keeps the unit at 2 + 5 * 1 = 7 hours, far below the 21 that give GL5. With 10 pupils
        // GL6 stays out as well.
        l.wst = 1;
        AddStructureLine(g, l);
    }
    // This time the window stands on the main line, so the five team lines have to be counted from
    // the table.
    g.openWindowOn({{QStringLiteral("U71ZM"), QStringLiteral("H")}, {QStringLiteral("U71UENR"), QStringLiteral("0001")},
                    {QStringLiteral("U71XYKL"), QStringLiteral("K1")}, {QStringLiteral("U71TK"), QStringLiteral("A")},
                    {QStringLiteral("U71WST"), QStringLiteral("2")}, {QStringLiteral("U71FACH"), QStringLiteral("D")},
                    {QStringLiteral("U71LEHK"), QStringLiteral("AB")}, {QStringLiteral("U71S"), QStringLiteral("10")},
                    {QStringLiteral("U71SatzID"), QString::number(main)}});
    g.run(CheckRunMode::CurrentRecord, TeachingChecks());
    EXPECT_EQ(StructureCodes(g, u"0001" + QString::number(main)), QStringList{QStringLiteral("GL4")});
}

}  // namespace

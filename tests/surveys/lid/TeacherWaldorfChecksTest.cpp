// The Waldorf checks of teaching by education level: the rows themselves,
// their sum against the teaching due, and the levels against the classes
// in both directions.
#include "surveys/lid/checks/TeacherCheckRun.h"

#include "TeacherCheckCall.h"
#include "TeacherFixture.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "plausi/rules/TeacherRuleTables.h"
#include "support/InstalledSchool.h"

#include <gtest/gtest.h>

#include <vector>

using namespace surveys::lid::checks;
using lid_testing::L;
using lid_testing::Recorded;
using plausi::CheckRunMode;

namespace {

const QString kWaldorf = QStringLiteral("100007");

using Levels = std::vector<std::pair<double, const char*>>;  // hours, level

TeacherRecord WaldorfRecord(const char* code, const Levels& levels, const char* EUNT = "0")
{
    TeacherRecord r;
    r.teacher.L61LEHK = L(code);
    r.teacher.L61EUNT = L(EUNT);
    for (const auto& [hours, level] : levels)
        r.children.satz68.append({r.teacher.L61LEHK, L(level), hours});
    return r;
}

void Waldorf(testing_support::InstalledSchool& t, int units)
{
    lid_testing::SetSchoolKind(t.app, kWaldorf, QStringLiteral("FW"));
    t.app.school.UnitsPerLessonHour = units;
    t.app.school.MinutesPerUnit = units == 1 ? 45 : 1;
    t.app.options.MinuteModel = units != 1;
}

struct WaldorfCase {
    const char* code;
    int units;
    Levels levels;
    QStringList expected;  // "code|info"
};

void RunWaldorfCases(testing_support::InstalledSchool& t, const std::vector<WaldorfCase>& cases)
{
    int row = 0;
    for (const WaldorfCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << row++ << " " << c.code << " units " << c.units);
        Waldorf(t, c.units);
        EXPECT_EQ(Recorded(t.app, L(c.code), WaldorfRecord("AB", c.levels)), c.expected);
    }
}

}  // namespace

TEST(TeacherWaldorfLevelChecksTest, RowsOfTeachingByLevel)
{
    testing_support::InstalledSchool t(kWaldorf);
    t.keyTables(QStringLiteral("DELETE FROM Bildungsstufe"));
    t.keyTables(QStringLiteral("INSERT INTO Bildungsstufe (Bildungsbereich, Bildungsstufe) VALUES ('A', 'P')"));
    Waldorf(t, 1);
    EXPECT_TRUE(plausi::LoadRuleTableBildungsstufe(t.app).ok());
    RunWaldorfCases(t, {
        {"BVD1", 1, {{2, "XX"}, {2, "P"}, {3, "XX"}}, {L("BVD1|Bildungsstufe: XX, XX")}},
        {"BVD1", 1, {{2, "P"}}, {}},
        {"BVD1", 1, {}, {}},
        {"BVD2", 1, {{1, "P"}, {39, "S1"}}, {}},
        {"BVD2", 1, {{0.5, "P"}, {2.5, "S1"}, {40, "S2"}, {39.5, "K"}},
         {L("BVD2|Bildungsstufe P"), L("BVD2|Bildungsstufe S1"), L("BVD2|Bildungsstufe S2"), L("BVD2|Bildungsstufe K")}},
        {"BVD2", 45, {{1, "P"}, {1755, "S1"}, {22.5, "S2"}}, {}},
        {"BVD2", 45, {{1756, "S1"}}, {L("BVD2|Bildungsstufe S1")}},
        {"BVD3", 1, {{2, " "}}, {L("BVD3|Bildungsstufe  ")}},
        {"BVD3", 1, {{0, "P"}}, {L("BVD3|Bildungsstufe P")}},
        {"BVD3", 1, {{0, " "}, {2, "P"}}, {}},
        {"BVD4", 45, {{9, "P"}, {10, "S1"}, {5, "S2"}}, {L("BVD4|Bildungsstufe P"), L("BVD4|Bildungsstufe S2")}},
        {"BVD4", 1, {{0.5, "P"}}, {}},
        {"BVD5", 1, {{1, "P"}, {2, "P"}, {3, "S1"}}, {L("BVD5|")}},
        {"BVD5", 1, {{1, "P"}, {3, "S1"}}, {}},
        {"BVD5", 1, {{1, " "}, {3, " "}}, {L("BVD5|")}},
    });
    // An empty table knows no level.
    t.keyTables(QStringLiteral("DELETE FROM Bildungsstufe"));
    EXPECT_TRUE(plausi::LoadRuleTableBildungsstufe(t.app).ok());
    RunWaldorfCases(t, {{"BVD1", 1, {{2, "P"}, {1, "S1"}}, {L("BVD1|Bildungsstufe: P, S1")}}});
}

// CB sums every stored row of the teacher, inactive ones too, the code
// bound; a sum that cannot be taken decides nothing.
TEST(TeacherWaldorfLevelChecksTest, SumOfTheStoredRowsAgainstTheTeachingDue)
{
    testing_support::InstalledSchool t(kWaldorf);
    t.survey(QStringLiteral("DELETE FROM Satz68"));
    const auto cb = [&t](int units, const char* code, const char* EUNT) {
        Waldorf(t, units);
        return Recorded(t.app, L("CB"), WaldorfRecord(code, {}, EUNT));
    };
    const QStringList found{L("CB|")};
    EXPECT_EQ(cb(1, "O'", "0"), QStringList());
    EXPECT_EQ(cb(1, "O'", "20"), found);
    lid_testing::AddChild(t, 68, kWaldorf, 1, L("O'"), {{L("L68ESTD"), 12.0}, {L("L68STUFE"), L("P")}, {L("aktiv"), true}});
    lid_testing::AddChild(t, 68, kWaldorf, 1, L("O'"), {{L("L68ESTD"), 8.0}, {L("L68STUFE"), L("S1")}, {L("aktiv"), false}});
    lid_testing::AddChild(t, 68, L("100001"), 1, L("O'"), {{L("L68ESTD"), 5.0}, {L("L68STUFE"), L("P")}, {L("aktiv"), true}});
    EXPECT_EQ(cb(1, "O'", "20"), QStringList());
    EXPECT_EQ(cb(1, "O'", "20,5"), found);
    EXPECT_EQ(cb(1, "o'", "20"), QStringList());
    t.survey(QStringLiteral("DELETE FROM Satz68"));
    lid_testing::AddChild(t, 68, kWaldorf, 1, L("AB"), {{L("L68ESTD"), 900.0}, {L("L68STUFE"), L("P")}, {L("aktiv"), true}});
    EXPECT_EQ(cb(45, "AB", "900,99"), QStringList());
    EXPECT_EQ(cb(45, "AB", "901"), found);
    t.survey(QStringLiteral("DROP TABLE Satz68"));
    EXPECT_EQ(cb(1, "AB", "20"), QStringList());
}

namespace {

struct Pair {
    const char* teacherCode;
    const char* schoolCode;
    const char* level;  // a level of the teacher (and the level sought)
    const char* sgl;    // a class of the pair
    const char* fsp;
    const char* jg;
    const char* jgt;
    bool namesLevel;
};

const std::vector<Pair> kPairs = {
    {"BVE1", "BVF1", "HB", "H02", "", "", "", true},
    {"BVE2", "BVF2", "BL", "", "BL", "05", "", true},
    {"BVE3", "BVF3", "EZ", "", "EZ", "", "", true},
    {"BVE4", "BVF4", "GB", "", "GB", "", "", true},
    {"BVE5", "BVF5", "KR", "", "KR", "", "", true},
    {"BVE6", "BVF6", "LB", "", "LB", "", "", true},
    {"BVE7", "BVF7", "P", "", "", "", "EP", true},
    {"BVE8", "BVF8", "S1", " ", "", "11", "", true},
    {"BVE9", "BVF9", "S2", "", "", "", "13", true},
    {"BVE10", "BVF10", "KB", "", "KB", "", "", true},
    {"BVE11", "BVF11", "SH", "", "SH", "", "", true},
    {"BVE12", "BVF12", "K", "K02", "", "", "", true},
    {"BVE13", "BVF13", "GH", "", "GH", "", "", false},
    {"BVE14", "BVF14", "SG", "", "SG", "", "", false},
    {"BVE15", "BVF15", "SB", "", "SB", "", "", false},
};

void AddClass(testing_support::InstalledSchool& t, const char* sgl, const char* fsp, const char* jg, const char* jgt)
{
    t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81KLAK, K81SGL, K81FSP, K81JG, K81JGT) VALUES (?, 'X', ?, ?, ?, ?)"),
             {kWaldorf, L(sgl), L(fsp), L(jg), L(jgt)});
}

// The whole-form findings of a run of the given checks, in stored order.
QStringList WholeForm(testing_support::InstalledSchool& t, const QStringList& codes)
{
    TeacherCheckTable only;
    for (const QString& code : codes)
        only.insert(code, TeacherCheckFunctions().value(code));
    RunTeacherChecks(t.app, CheckRunMode::AllRecords, nullptr, only);
    auto rs = t.app.db.AdminDb->openRecordset(
        QStringLiteral("SELECT Symbol FROM PlausiTabelle WHERE zSNR = ? AND Id = 'LID-Gesamtfehler'"),
        {kWaldorf});
    QStringList found;
    if (!rs.ok())
        return {QStringLiteral("query failed")};
    for (platform::db::Recordset& r = *rs.value(); !r.eof(); (void)r.moveNext())
        found.append(r.value(0).toString().trimmed());
    return found;
}

}  // namespace

// Each pair: a teacher's level without a class of it (BVE), and a class
// without any teacher's row of its level (BVF).
TEST(TeacherWaldorfClassChecksTest, LevelsAgainstClassesInBothDirections)
{
    testing_support::InstalledSchool t(kWaldorf);
    Waldorf(t, 1);
    for (const Pair& p : kPairs) {
        SCOPED_TRACE(p.teacherCode);
        t.survey(QStringLiteral("DELETE FROM Satz81"));
        t.survey(QStringLiteral("DELETE FROM Satz68"));
        const QString bve = L(p.teacherCode);
        // A teacher's level and no class.
        const QString info = p.namesLevel ? u"Bildungsstufe " + L(p.level) : QString();
        EXPECT_EQ(Recorded(t.app, bve, WaldorfRecord("AB", {{2, p.level}})), QStringList{bve + u'|' + info});
        EXPECT_EQ(Recorded(t.app, bve, WaldorfRecord("AB", {{2, "XX"}})), QStringList());
        // A class of the pair and no teacher's level; an inactive row of
        // some teacher satisfies it.
        AddClass(t, p.sgl, p.fsp, p.jg, p.jgt);
        EXPECT_EQ(Recorded(t.app, bve, WaldorfRecord("AB", {{2, p.level}})), QStringList());
        EXPECT_EQ(WholeForm(t, {L(p.schoolCode)}), QStringList{L(p.schoolCode)});
        lid_testing::AddChild(t, 68, kWaldorf, 1, L("ZZ"),
                              {{L("L68ESTD"), 1.0}, {L("L68STUFE"), L(p.level)}, {L("aktiv"), false}});
        EXPECT_EQ(WholeForm(t, {L(p.schoolCode)}), QStringList());
    }
}

TEST(TeacherWaldorfClassChecksTest, SelectionsAndDetailTexts)
{
    testing_support::InstalledSchool t(kWaldorf);
    Waldorf(t, 1);
    t.survey(QStringLiteral("DELETE FROM Satz81"));
    t.survey(QStringLiteral("DELETE FROM Satz68"));
    // "WL" counts for the teacher's side only; the last matching row names
    // the level.
    EXPECT_EQ(Recorded(t.app, L("BVE1"), WaldorfRecord("AB", {{1, "WL"}, {1, "HB"}})), QStringList{L("BVE1|Bildungsstufe HB")});
    EXPECT_EQ(Recorded(t.app, L("BVE1"), WaldorfRecord("AB", {{1, "HB"}, {1, "WL"}})), QStringList{L("BVE1|Bildungsstufe WL")});
    AddClass(t, "H01", "", "03", "");
    lid_testing::AddChild(t, 68, kWaldorf, 1, L("AB"), {{L("L68ESTD"), 1.0}, {L("L68STUFE"), L("WL")}, {L("aktiv"), true}});
    EXPECT_EQ(WholeForm(t, {L("BVF1"), L("BVF7")}), QStringList{L("BVF1")});
    // A class of structure H01 and grade 03 is no primary class.
    EXPECT_EQ(Recorded(t.app, L("BVE7"), WaldorfRecord("AB", {{1, "P"}})), QStringList{L("BVE7|Bildungsstufe P")});
    // K with K02 classes, GH without GH classes: BVE13 without a text.
    AddClass(t, "K02", "", "", "");
    EXPECT_EQ(Recorded(t.app, L("BVE12"), WaldorfRecord("AB", {{1, "K"}, {1, "GH"}})), QStringList());
    EXPECT_EQ(Recorded(t.app, L("BVE13"), WaldorfRecord("AB", {{1, "K"}, {1, "GH"}})), QStringList{L("BVE13|")});
    // Without the hours by educational stage the teachers' hours cannot be
    // derived: the run ends before its checks, the findings stay as they were
    // and the user is told.
    t.survey(QStringLiteral("DROP TABLE Satz68"));
    t.ui.messages.clear();
    EXPECT_EQ(WholeForm(t, {L("BVF12")}), QStringList{L("BVF1")});
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(L("Fehler beim Einlesen der Prüfdaten")));
    t.survey(QStringLiteral("DROP TABLE Satz81"));
    EXPECT_EQ(Recorded(t.app, L("BVE12"), WaldorfRecord("AB", {{1, "K"}})), QStringList());
}

// The whole form of a Waldorf school stores its findings in the order
// BVF1, BVF12 to BVF15, BVF2 to BVF11.
TEST(TeacherWaldorfClassChecksTest, WholeFormOrder)
{
    testing_support::InstalledSchool t(kWaldorf);
    Waldorf(t, 1);
    t.survey(QStringLiteral("DELETE FROM Satz81"));
    t.survey(QStringLiteral("DELETE FROM Satz68"));
    QStringList codes;
    for (const Pair& p : kPairs) {
        AddClass(t, p.sgl, p.fsp, p.jg, p.jgt);
        codes.append(L(p.schoolCode));
    }
    const QStringList expected = {L("BVF1"), L("BVF12"), L("BVF13"), L("BVF14"), L("BVF15"), L("BVF2"), L("BVF3"),
                                  L("BVF4"), L("BVF5"),  L("BVF6"),  L("BVF7"),  L("BVF8"),  L("BVF9"), L("BVF10"),
                                  L("BVF11")};
    EXPECT_EQ(WholeForm(t, codes), expected);
}

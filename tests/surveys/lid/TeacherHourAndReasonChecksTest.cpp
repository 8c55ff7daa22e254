// The checks of a teacher's hours, activities, extra and reduced hours and
// their reasons.
#include "surveys/lid/checks/TeacherCheckRun.h"

#include "TeacherCheckCall.h"
#include "TeacherFixture.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "support/DatabaseFaults.h"
#include "support/InstalledSchool.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <vector>

using namespace surveys::lid::checks;
using lid_testing::L;
using lid_testing::Recorded;
using lid_testing::SetSchool;
using plausi::CheckRunMode;

namespace {

using Rows = std::vector<std::pair<double, const char*>>;  // hours, reason

// A teacher with its active detail rows, code "AB" unless given.
struct HoursTeacher {
    const char* code = "AB";
    const char* RV = "";
    const char* BA = "";
    const char* AND = "";
    const char* PS = "0";
    // Hours are given as text, as the teacher record takes them, so a case can also have an empty
    // field, a decimal comma as in 41,5 or something unreadable such as x.
    const char* EUNT = "0";
    std::vector<const char*> la;
    Rows activities;  // Satz65
    Rows extra;       // Satz66
    Rows reduced;     // Satz67
    qint64 age = 0;   // TeacherAgeNumber
};

// Fills the in-memory record that the checks receive, without touching the database. Checks that
// read stored rows see nothing of these details, so their tests insert rows as well.
TeacherRecord HoursRecord(const HoursTeacher& t)
{
    TeacherRecord r;
    r.teacher.L61LEHK = L(t.code);
    r.teacher.L61RV = L(t.RV);
    r.teacher.L61BA = L(t.BA);
    r.teacher.L61AND = L(t.AND);
    r.teacher.L61PS = L(t.PS);
    r.teacher.L61EUNT = L(t.EUNT);
    r.TeacherAgeNumber = t.age;
    for (const char* la : t.la)
        r.children.satz62.append({r.teacher.L61LEHK, L(la)});
    // Code, hours and reason have to be given in this order. No activity flag is set, because the
    // record stands for active rows.
    for (const auto& [hours, reason] : t.activities)
        r.children.satz65.append({r.teacher.L61LEHK, hours, L(reason)});
    for (const auto& [hours, reason] : t.extra)
        r.children.satz66.append({r.teacher.L61LEHK, hours, L(reason)});
    for (const auto& [hours, reason] : t.reduced)
        r.children.satz67.append({r.teacher.L61LEHK, hours, L(reason)});
    return r;
}

struct HoursCase {
    const char* code;
    const char* form;
    HoursTeacher teacher;
    bool records;
    int units = 1;  // lesson hours (1) or minutes (45)
    // The text expected after the bar in the finding, for example BU21|Ermäßigungsgrund 310; empty
    // for checks that add none.
    const char* info = "";
};

void RunHoursCases(core::App& app, const std::vector<HoursCase>& cases)
{
    int row = 0;
    for (const HoursCase& c : cases) {
        // Many rows share a code and form, so the row number is needed to tell which one failed.
        SCOPED_TRACE(testing::Message() << "row " << row++ << " " << c.code << " at '" << c.form << "'");
        // Form and units belong to the app, not to the record, so they are set anew before each
        // check. The last case's school stays in force after the loop.
        SetSchool(app, c.form, c.units);
        const QStringList recorded = Recorded(app, QString::fromLatin1(c.code), HoursRecord(c.teacher));
        // Compares the whole list: a recorded case must give exactly one finding and a quiet case
        // none, even from a check that looks at several rows.
        EXPECT_EQ(recorded, c.records ? QStringList{QString::fromLatin1(c.code) + u'|' + L(c.info)} : QStringList());
    }
}

TEST(TeacherHourChecksTest, LoadTeachingDueAndTheHoursOfActivityReasons)
{
    testing_support::TestApp t;
    // AD51 allows PS from 0 to 41 hours; in minutes the limit is 41 * 45 = 1845, so 1846 is
    // recorded. An empty PS or an unreadable EUNT records nothing. BU21 judges each row by itself:
    // 4 and 8 pass together although they add up to 12, while a single 3.5 or 8.5 is recorded.
    // BU23 accepts 5 and 14 but not 6 at "G ", and 5, 6 and 7 but not 14 at "H "; 630 minutes are
    // 14 hours. Blanks in BA count: BU29T records "VA " and passes over VA.
    RunHoursCases(t.app, {
        {"AD51", "G ", {.PS = "41"}, false},
        {"AD51", "G ", {.PS = "42"}, true},
        {"AD51", "G ", {.PS = "0"}, false},
        {"AD51", "G ", {.PS = "-1"}, true},
        {"AD51", "G ", {.PS = "1845"}, false, 45},
        {"AD51", "G ", {.PS = "1846"}, true, 45},
        {"AD51", "G ", {.PS = ""}, false},
        {"AD51", "FW", {.PS = "42"}, true},
        {"AD73", "G ", {.EUNT = "41,5"}, true},
        {"AD73", "G ", {.EUNT = "x"}, false},
        {"BPD91", "G ", {.BA = "WT", .extra = {{3, "110"}}}, false},
        {"BPD91", "G ", {.BA = "WV", .extra = {{3.5, "110"}}}, true},
        {"BPD91", "G ", {.BA = "V", .extra = {{3.5, "110"}}}, false},
        {"BU21", "H ", {.activities = {{4, "310"}, {8, "310"}}}, false},
        {"BU21", "H ", {.activities = {{3.5, "310"}}}, true, 1, "Ermäßigungsgrund 310"},
        {"BU21", "H ", {.activities = {{8.5, "310"}}}, true, 1, "Ermäßigungsgrund 310"},
        {"BU21", "G ", {.activities = {{9, "310"}}}, false},
        {"BU22", "GY", {.activities = {{13.5, "315"}}}, true},
        {"BU22", "GY", {.activities = {{13, "315"}}}, false},
        {"BU23", "G ", {.activities = {{5, "320"}, {14, "320"}}}, false},
        {"BU23", "G ", {.activities = {{6, "320"}}}, true, 1, "Ermäßigungsgrund 320"},
        {"BU23", "H ", {.activities = {{5, "320"}, {6, "320"}, {7, "320"}}}, false},
        {"BU23", "H ", {.activities = {{14, "320"}}}, true, 1, "Ermäßigungsgrund 320"},
        {"BU23", "PS", {.activities = {{630, "320"}}}, false, 45},
        {"BU23", "S ", {.activities = {{6, "320"}}}, false},
        {"BU24", "H ", {.activities = {{5, "310"}, {6, "310"}}}, false},
        {"BU24", "H ", {.activities = {{5, "310"}, {5, "320"}}}, true},
        {"BU24", "G ", {.activities = {{5, "310"}, {5, "320"}}}, false},
        {"BU25", "H ", {.activities = {{14, "600"}}}, true},
        {"BU25", "H ", {.activities = {{8, "600"}}}, false},
        {"BU25", "WB", {.activities = {{14, "600"}}}, false},
        {"BU26", "H ", {.activities = {{14.5, "600"}}}, true},
        {"BU26", "H ", {.activities = {{14, "600"}}}, false},
        {"BU26", "G ", {.activities = {{20, "600"}}}, false},
        {"BU26", "FW", {.activities = {{20, "600"}}}, true},
        {"BU28", "G ", {.activities = {{1, "315"}, {1, "340"}}}, true},
        {"BU28", "G ", {.activities = {{1, "315"}, {1, "350"}}}, false},
        {"BU28", "FW", {.activities = {{1, "315"}, {1, "340"}}}, false},
        {"BU29V", "G ", {.BA = "V ", .reduced = {{4.5, "210"}}}, true},
        {"BU29V", "G ", {.BA = "V ", .reduced = {{4, "210"}}}, false},
        {"BU29V", "G ", {.BA = "VA ", .reduced = {{4.5, "210"}}}, false},
        {"BU29T", "G ", {.BA = "VA ", .reduced = {{3.5, "210"}}}, true},
        {"BU29T", "G ", {.BA = "VA", .reduced = {{3.5, "210"}}}, false},
        {"BU29T", "G ", {.BA = "X", .reduced = {{135, "210"}}}, false, 45},
        {"BU30", "G ", {.la = {"30"}, .activities = {{1, "321"}}}, true},
        {"BU30", "G ", {.la = {"30", "52"}, .activities = {{1, "321"}}}, false},
        {"BU32", "G ", {.activities = {{4, "326"}, {9, "326"}}}, false},
        {"BU32", "G ", {.activities = {{5.5, "326"}}}, true},
        {"BU34", "G ", {.activities = {{20, "321"}, {25, "321"}}}, false},
        {"BU34", "FW", {.activities = {{20.5, "321"}}}, true},
    });
}

// AA looks for the teacher's lines in the teaching distribution; AD521 and
// AD522 read every stored activity row of the teacher, inactive ones too;
// DR1 and DR2 read the school's master data. A teacher code with an
// apostrophe is looked up like any other.
TEST(TeacherHourChecksTest, StoredLinesActivitiesAndMasterData)
{
    testing_support::InstalledSchool t;
    SetSchool(t.app, "G ", 1);
    // Satz71 and Satz65 are emptied first, so that only the rows written below can decide AA,
    // AD521 and AD522.
    t.survey(QStringLiteral("DELETE FROM Satz71"));
    t.survey(QStringLiteral("DELETE FROM Satz65"));
    const auto recorded = [&t](const char* code, const HoursTeacher& teacher) {
        return Recorded(t.app, L(code), HoursRecord(teacher));
    };
    // AA wants a line in Satz71 once EUNT holds hours: 0 and an empty text stay quiet, 2 without a
    // line is recorded.
    EXPECT_EQ(recorded("AA", {.code = "O'", .EUNT = "0"}), QStringList());
    EXPECT_EQ(recorded("AA", {.code = "O'", .EUNT = "2"}), QStringList{L("AA|")});
    EXPECT_EQ(recorded("AA", {.code = "O'", .EUNT = ""}), QStringList());
    // The doubled quote inside the SQL literal stores the code O', and this one line is enough to
    // silence AA.
    t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71LEHK, U71FACH, U71ZM) VALUES ('100001', 'O''', 'D', 'Z')"));
    EXPECT_EQ(recorded("AA", {.code = "O'", .EUNT = "2"}), QStringList());
    // At FW the check stays quiet although no line was stored for XY.
    SetSchool(t.app, "FW", 1);
    EXPECT_EQ(recorded("AA", {.code = "XY", .EUNT = "2"}), QStringList());

    // Activity rows of the teacher, inactive ones too.
    const auto activity = [&t](const char* school, const QVariant& hours, const QVariant& reason, bool active) {
        lid_testing::AddChild(t, 65, L(school), 1, L("O'"),
                              {{L("L65ES"), hours}, {L("L65EG"), reason}, {L("aktiv"), active}});
    };
    struct RangeCase {
        int units;
        std::vector<QVariant> hours;
        bool records;
    };
    // The span is 0.01 to 41 lesson hours, or 0.45 to 1845 with units of 45, as 0.01 * 45 = 0.45
    // and 41 * 45 = 1845. One row outside it is enough, as 41.5 beside 2 shows. Null hours are
    // recorded; having no rows is not.
    const std::vector<RangeCase> ranges = {
        {1, {0.0}, true},   {1, {0.01, 41.0}, false}, {1, {2.0, 41.5}, true}, {45, {0.45, 1845.0}, false},
        {45, {0.44}, true}, {1, {QVariant()}, true},  {1, {}, false},
    };
    for (const RangeCase& c : ranges) {
        SCOPED_TRACE(testing::Message() << "AD521 " << c.hours.size() << " rows, units " << c.units);
        SetSchool(t.app, "G ", c.units);
        // Also removes the other school's row that the previous case added.
        t.survey(QStringLiteral("DELETE FROM Satz65"));
        for (const QVariant& h : c.hours)
            activity("100001", h, L("30"), false);
        // Its 0 hours would be recorded if the check ignored the school, and then the quiet cases
        // would fail.
        activity("100002", 0.0, L("30"), true);  // another school's row
        EXPECT_EQ(recorded("AD521", {.code = "O'"}), c.records ? QStringList{L("AD521|")} : QStringList());
    }

    // The sample catalogue lists 30 for every demo school form under area 3,
    // 10 only under area 1 and 530 at "GE", not at "H ".
    SetSchool(t.app, "G ", 1);
    t.survey(QStringLiteral("DELETE FROM Satz65"));
    // A null reason is passed over and 30 is listed, so neither row is a finding yet.
    activity("100001", 1.0, QVariant(), true);
    activity("100001", 1.0, L("30"), false);
    EXPECT_EQ(recorded("AD522", {.code = "O'"}), QStringList());
    activity("100001", 1.0, L("10"), false);
    // A second reason is added, yet the finding names 10 alone.
    activity("100001", 1.0, L("11"), true);
    EXPECT_EQ(recorded("AD522", {.code = "O'"}), QStringList{L("AD522|Grund 10")});
    t.survey(QStringLiteral("DELETE FROM Satz65"));
    SetSchool(t.app, "GE", 1);
    activity("100001", 1.0, L("530"), true);
    EXPECT_EQ(recorded("AD522", {.code = "O'"}), QStringList());
    // The row stays as it is; the change of form from GE to "H " is what makes 530 a finding.
    SetSchool(t.app, "H ", 1);
    EXPECT_EQ(recorded("AD522", {.code = "O'"}), QStringList{L("AD522|Grund 530")});

    // Reason 915 and the master data of the school.
    const auto master = [&t](const char* stat, const char* fsp) {
        // Replaces the school's master row instead of adding another, so that each call leaves
        // exactly one to be read.
        t.survey(QStringLiteral("DELETE FROM Satz01 WHERE zSNR = '100001'"));
        t.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01STAT, B01FSP) VALUES ('100001', ?, ?)"), {L(stat), L(fsp)});
    };
    // The reason comes from the record and the rest from Satz01, so these checks bring both
    // sources together.
    const HoursTeacher with915{.activities = {{1, "915"}}};
    master("2", "GG");
    SetSchool(t.app, "S ", 1);
    EXPECT_EQ(recorded("DR1", with915), QStringList{L("DR1|")});
    EXPECT_EQ(recorded("DR2", with915), QStringList{L("DR2|")});
    EXPECT_EQ(recorded("DR2", {.activities = {{1, "916"}}}), QStringList());
    // Both values change at once here. The LB case at form "G " further down separates them: with
    // B01STAT 2 DR1 is recorded again, while DR2 stays quiet.
    master("1", "LB");
    EXPECT_EQ(recorded("DR1", with915), QStringList());
    EXPECT_EQ(recorded("DR2", with915), QStringList());
    master("2", "LB");
    SetSchool(t.app, "BK", 1);
    EXPECT_EQ(recorded("DR1", with915), QStringList());
    SetSchool(t.app, "G ", 1);
    EXPECT_EQ(recorded("DR1", with915), QStringList{L("DR1|")});
    EXPECT_EQ(recorded("DR2", with915), QStringList());
}

TEST(TeacherActivityBalanceChecksTest, ActivitiesAgainstLoadAndExtraHours)
{
    testing_support::InstalledSchool t;
    // BS1 reads stored extra hours, so Satz66 has to start without rows.
    t.survey(QStringLiteral("DELETE FROM Satz66"));
    // BS sets the activities against PS plus extra hours: 5 + 3 = 8 exceeds a PS of 5, and 3 extra
    // hours close the gap. It passes over BA TS, which BS1 takes below. BT records a load used up
    // entirely: 20 + 5.5 equals 25.5, while a PS of 26 leaves half an hour. AND with B or a single
    // blank keeps BT quiet, and so does a PS of 0 without activities. The row with 2.3 needs the
    // text and the number to compare as equal.
    RunHoursCases(t.app, {
        {"BS", "G ", {.PS = "20", .activities = {{5, "510"}, {3, "610"}}}, false},
        {"BS", "G ", {.PS = "5", .activities = {{5, "510"}, {3, "610"}}}, true},
        {"BS", "G ", {.PS = "5", .activities = {{5, "510"}, {3, "610"}}, .extra = {{3, "110"}}}, false},
        {"BS", "G ", {.BA = "TS", .PS = "5", .activities = {{5, "510"}, {3, "610"}}}, false},
        {"BS", "G ", {.PS = "x", .activities = {{5, "510"}}}, false},
        {"BT", "G ", {.PS = "25,5", .activities = {{20, "510"}, {5.5, "640"}}}, true},
        {"BT", "G ", {.PS = "25,5", .activities = {{20, "510"}, {5.5, "640"}, {2, "620"}}}, true},
        {"BT", "G ", {.PS = "2,3", .activities = {{2.3, "530"}}}, true},
        {"BT", "G ", {.AND = "B", .PS = "25,5", .activities = {{20, "510"}, {5.5, "640"}}}, false},
        {"BT", "G ", {.AND = " ", .PS = "25,5", .activities = {{20, "510"}, {5.5, "640"}}}, false},
        {"BT", "G ", {.PS = "0"}, false},
        {"BT", "G ", {.PS = "26", .activities = {{20, "510"}, {5.5, "640"}}}, false},
    });
    // BS1 adds the teacher's first stored extra hours of reason 100, active
    // or not.
    const HoursTeacher ts{.code = "O'", .BA = "TS", .PS = "4", .activities = {{6, "510"}}};
    SetSchool(t.app, "G ", 1);
    // Activities of 6 against a PS of 4 leave 2 hours uncovered, and no extra hours are stored
    // yet.
    EXPECT_EQ(Recorded(t.app, L("BS1"), HoursRecord(ts)), QStringList{L("BS1|")});
    // The inactive row supplies exactly the 2 hours needed: 4 + 2 = 6.
    lid_testing::AddChild(t, 66, L("100001"), 1, L("O'"),
                          {{L("L66VSTD"), 2.0}, {L("L66VG"), L("100")}, {L("aktiv"), false}});
    // Added second and with 0 hours: a check that took the active row or the latest one would come
    // to 4 and record BS1 again.
    lid_testing::AddChild(t, 66, L("100001"), 1, L("O'"),
                          {{L("L66VSTD"), 0.0}, {L("L66VG"), L("100")}, {L("aktiv"), true}});
    EXPECT_EQ(Recorded(t.app, L("BS1"), HoursRecord(ts)), QStringList());
    HoursTeacher other = ts;
    other.BA = "T";
    EXPECT_EQ(Recorded(t.app, L("BS1"), HoursRecord(other)), QStringList());
}

TEST(TeacherActivityBalanceChecksTest, ReasonsBackedByClassesOfTheSchool)
{
    testing_support::InstalledSchool t;
    // Leaves Satz81 with exactly the given classes of school 100001 and one of 100002. That one
    // would back reason 720 at "S ", 550 at GY and 540 at "H " if the school were ignored, so the
    // recorded cases also guard the school filter.
    const auto classes = [&t](std::vector<std::tuple<const char*, const char*, const char*>> rows) {
        t.survey(QStringLiteral("DELETE FROM Satz81"));
        for (const auto& [fsp, jg, jgt] : rows)
            t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81FSP, K81JG, K81JGT) VALUES ('100001', ?, ?, ?)"),
                     {L(fsp), L(jg), L(jgt)});
        // Classes of another school do not count.
        t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81FSP, K81JG, K81JGT) VALUES ('100002', 'GH', 'Q1', "
                                "'07')"));
    };
    struct ClassCase {
        const char* code;
        const char* form;
        const char* reason;
        std::vector<std::tuple<const char*, const char*, const char*>> classes;
        bool records;
    };
    // Each reason is tied to a kind of class and to certain school forms. Reason 720 is backed by
    // a GH class at "S ". Reason 550 is backed by Q1 at GY but by 12 at FW, where Q1 is not
    // enough. Reason 540 takes 07 from K81JG or K81JGT at "H ", and 11 only at FW. For 600 at "R "
    // a blank K81FSP is recorded and LB is not. At other forms the same reason stays quiet even
    // without classes.
    const std::vector<ClassCase> cases = {
        {"BVC4", "S ", "720", {{"GH", "05", ""}}, false},
        {"BVC4", "S ", "720", {{"LB", "05", ""}, {"EZ", "06", ""}}, true},
        {"BVC4", "G ", "720", {}, false},
        {"BVC4", "S ", "721", {}, false},
        {"BVC5", "GY", "550", {{"", "Q1", ""}}, false},
        {"BVC5", "GY", "550", {{"", "05", ""}, {"", "10", ""}}, true},
        {"BVC5", "FW", "550", {{"", "Q1", ""}}, true},
        {"BVC5", "FW", "550", {{"", "12", ""}}, false},
        {"BVC5", "R ", "550", {}, false},
        {"BVC6", "H ", "540", {{"", "07", ""}}, false},
        {"BVC6", "H ", "540", {{"", "", "07"}}, false},
        {"BVC6", "H ", "540", {{"", "11", ""}}, true},
        {"BVC6", "FW", "540", {{"", "11", ""}}, false},
        {"BVC6", "H ", "540", {{"", "88", ""}}, false},
        {"BVC6", "G ", "540", {}, false},
        {"BVC7", "R ", "600", {{"  ", "05", ""}}, true},
        {"BVC7", "R ", "600", {{"LB", "05", ""}}, false},
        {"BVC7", "S ", "600", {}, false},
        {"BVC7", "WB", "600", {}, false},
    };
    int row = 0;
    for (const ClassCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << row++ << " " << c.code << " at '" << c.form << "'");
        classes(c.classes);
        SetSchool(t.app, c.form, 1);
        const HoursTeacher teacher{.activities = {{1, c.reason}}};
        // Compares the number of findings alone, so no info text is pinned for these checks.
        EXPECT_EQ(Recorded(t.app, L(c.code), HoursRecord(teacher)).size(), c.records ? 1 : 0);
    }
    // A count that fails never means that the school has no such class.
    t.survey(QStringLiteral("DROP TABLE Satz81"));
    // Reading the failed count as 0 would record BVC4 at this form; the check has to stay quiet
    // instead.
    SetSchool(t.app, "S ", 1);
    EXPECT_EQ(Recorded(t.app, L("BVC4"), HoursRecord({.activities = {{1, "720"}}})), QStringList());
}

TEST(TeacherExtraReducedHourChecksTest, ReasonsAgainstPersonCapsAndGrid)
{
    testing_support::TestApp t;
    // BPD7C and BPD7D bound the age for reason 270: 549999 is recorded and 550000 passes, 630000
    // passes and 630001 is recorded. An unset age of 0 counts as too low, but not for reason 271.
    // BPD8 caps the hours at 6, in minutes 6 * 45 = 270, so 271 is recorded. BPD7A accepts V with
    // blanks around it. For AND with B, BR1 lets 150, 160, 180 and 090 through and records an
    // empty reason like a wrong one. BVC1 passes 160 beside 370 but records 170 beside 370.
    RunHoursCases(t.app, {
        {"BPD2", "G ", {.RV = "B", .extra = {{1, "100"}}}, false},
        {"BPD2", "G ", {.RV = "A", .extra = {{1, "100"}}}, true},
        {"BPD2", "FW", {.RV = "A", .extra = {{1, "100"}}}, false},
        {"BPD3", "G ", {.BA = "TS", .extra = {{1, "100"}}}, false},
        {"BPD3", "G ", {.BA = "T", .extra = {{1, "100"}}}, true},
        {"BPD4", "G ", {.RV = "P", .reduced = {{1, "290"}}}, false},
        {"BPD4", "G ", {.RV = "A", .reduced = {{1, "290"}}}, true},
        {"BPD5", "G ", {.BA = "V", .reduced = {{1, "290"}}}, true},
        {"BPD7A", "G ", {.BA = " V ", .reduced = {{1, "270"}}}, false},
        {"BPD7A", "G ", {.BA = "VA", .reduced = {{1, "270"}}}, true},
        {"BPD7B", "G ", {.RV = "L", .reduced = {{1, "270"}}}, false},
        {"BPD7B", "G ", {.RV = "P", .reduced = {{1, "270"}}}, true},
        {"BPD7C", "G ", {.reduced = {{1, "270"}}, .age = 549999}, true},
        {"BPD7C", "G ", {.reduced = {{1, "270"}}, .age = 550000}, false},
        {"BPD7C", "G ", {.reduced = {{1, "270"}}, .age = 0}, true},
        {"BPD7C", "G ", {.reduced = {{1, "271"}}, .age = 0}, false},
        {"BPD7D", "G ", {.reduced = {{1, "270"}}, .age = 630000}, false},
        {"BPD7D", "G ", {.reduced = {{1, "270"}}, .age = 630001}, true},
        {"BPD8", "G ", {.reduced = {{6, "270"}}}, false},
        {"BPD8", "G ", {.reduced = {{6.5, "270"}}}, true},
        {"BPD8", "G ", {.reduced = {{270, "270"}}}, false, 45},
        {"BPD8", "G ", {.reduced = {{271, "270"}}}, true, 45},
        {"BPD9", "G ", {.BA = "GB", .extra = {{1, "110"}}}, true},
        {"BPD9", "G ", {.BA = "V", .extra = {{1, "110"}}}, false},
        {"BPD11", "G ", {.extra = {{0.5, "150"}}}, false},
        {"BPD11", "G ", {.extra = {{0.75, "150"}}}, true},
        {"BR1", "G ", {.AND = "B", .extra = {{1, "140"}}}, true},
        {"BR1", "G ", {.AND = "B", .extra = {{1, "165"}}}, true},
        {"BR1", "G ", {.AND = "B", .extra = {{1, "150"}, {1, "160"}, {1, "180"}, {1, "090"}}}, false},
        {"BR1", "G ", {.AND = "B", .extra = {{1, ""}}}, true},
        {"BR1", "G ", {.AND = "A", .extra = {{1, "140"}}}, false},
        {"BZ15", "G ", {.BA = "G", .reduced = {{1, "200"}}}, false},
        {"BZ15", "G ", {.BA = "X", .reduced = {{1, "200"}}}, true},
        {"BZ16", "G ", {.BA = "NA", .reduced = {{1, "220"}}}, true},
        {"BZ16", "G ", {.BA = "TA", .reduced = {{1, "210"}}}, false},
        {"BVC1", "G ", {.extra = {{1, "160"}}, .reduced = {{1, "370"}}}, false},
        {"BVC1", "G ", {.extra = {{1, "160"}, {1, "150"}}, .reduced = {{1, "360"}, {1, "350"}}}, true},
        {"BVC1", "G ", {.extra = {{1, "170"}}, .reduced = {{1, "370"}}}, true},
        {"BVC2", "G ", {.extra = {{1, "100"}}, .reduced = {{1, "290"}}}, true},
        {"BVC2", "G ", {.extra = {{1, "100"}}, .reduced = {{1, "270"}}}, false},
    });
}

// The half-hour grid of reason 110.
TEST(TeacherExtraReducedHourChecksTest, TheHalfHourGridOfReason110)
{
    testing_support::TestApp t;
    // The accepted values run in steps of 0.5 up to 9.5 hours, so 0, 1.25 and 10 are recorded,
    // while -1.5 stays quiet. In minutes a step is 0.5 * 45 = 22.5 and the upper end 9.5 * 45 =
    // 427.5; 30 falls between two steps and 428 lies past the end.
    const struct {
        double hours;
        int units;
        bool records;
    } cases[] = {{0, 1, true},    {0.5, 1, false}, {1.25, 1, true},   {9.5, 1, false}, {10, 1, true},
                 {-1.5, 1, false}, {45, 45, false}, {22.5, 45, false}, {30, 45, true},  {427.5, 45, false},
                 {428, 45, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hours << " in units of " << c.units);
        SetSchool(t.app, "G ", c.units);
        EXPECT_EQ(Recorded(t.app, L("BPD10"), HoursRecord({.extra = {{c.hours, "110"}}})).size(), c.records ? 1 : 0);
    }
}

// A row of a teacher that is gone and cannot be deactivated would count in
// the sums: BVH then fails as a check that cannot read its data, where it
// passed on sums that held the row.
TEST(TeacherExtraReducedHourChecksTest, AnOrphanRowThatCannotBeDeactivatedFailsTheCheck)
{
    testing_support::InstalledSchool t;
    SetSchool(t.app, "G ", 1);
    for (const char* table : {"Satz61", "Satz66", "Satz67"})
        t.survey(u"DELETE FROM " + L(table));
    lid_testing::AddTeacher(t, L("100001"), 1, L("O'"));
    // 2 extra hours for a teacher who exists are matched by 2 reduced hours under GONE, a code
    // without a Satz61 row. With the orphan included the sums are equal, and the check would pass
    // unnoticed.
    lid_testing::AddChild(t, 66, L("100001"), 1, L("O'"),
                          {{L("L66VSTD"), 2.0}, {L("L66VG"), L("170")}, {L("aktiv"), true}});
    lid_testing::AddChild(t, 67, L("100001"), 1, L("GONE"),
                          {{L("L67WSTD"), 2.0}, {L("L67WG"), L("370")}, {L("aktiv"), true}});
    // Blocks updates alone and comes after the inserts, so the rows exist and can be summed; what
    // fails is the deactivation of the orphan.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, L("Satz67"), L("UPDATE"));
    TeacherCheckTable only;
    only.insert(L("BVH"), TeacherCheckFunctions().value(L("BVH")));
    TeacherRunCalls calls;
    const auto def = TeacherCheckRunDefinition(t.app, only, calls);
    TeacherRun run(t.app, def, CheckRunMode::AllRecords);
    // front() below needs an entry, and a single one shows that BVH is bound as a whole-form
    // check.
    ASSERT_EQ(def.boundWholeFormChecks.size(), 1);
    bool failed = false;
    // The bound check is called directly, because the test has to see the exception itself.
    try {
        (void)def.boundWholeFormChecks.front().check(run, def.boundWholeFormChecks.front().data);
    } catch (const std::exception&) {
        failed = true;
    }
    EXPECT_TRUE(failed) << "the check passed on sums that hold the row of a teacher who is gone";
    EXPECT_TRUE(run.findings().empty());
}

// BVH compares the school's active extra hours of reason 170 with its
// reduced hours of reason 370, each rounded to two decimals, after the rows
// of teachers that no longer exist are deactivated; a run that finds it
// fills the control listing.
TEST(TeacherExtraReducedHourChecksTest, TheSchoolsExchangeOfHoursBalances)
{
    testing_support::InstalledSchool t;
    SetSchool(t.app, "G ", 1);
    // Runs BVH alone and returns its number of findings. An exception is swallowed, so 0 means
    // either that the sums agree or that the check could not read its data; the orphan test above
    // tells the two apart.
    const auto wholeForm = [&t]() {
        TeacherCheckTable only;
        only.insert(L("BVH"), TeacherCheckFunctions().value(L("BVH")));
        TeacherRunCalls calls;
        const auto def = TeacherCheckRunDefinition(t.app, only, calls);
        TeacherRun run(t.app, def, CheckRunMode::AllRecords);
        for (const auto& b : def.boundWholeFormChecks) {
            try {
                (void)b.check(run, b.data);
            } catch (const std::exception&) {
            }
        }
        return run.findings().size();
    };
    // Rebuilds the three tables for each scenario: given becomes extra hours of reason 170, taken
    // becomes reduced hours of reason 370. O' and CD exist as teachers; GONE, used further down,
    // does not.
    const auto exchange = [&t](std::vector<std::tuple<const char*, double>> given,
                               std::vector<std::tuple<const char*, double>> taken) {
        t.survey(QStringLiteral("DELETE FROM Satz61"));
        t.survey(QStringLiteral("DELETE FROM Satz66"));
        t.survey(QStringLiteral("DELETE FROM Satz67"));
        lid_testing::AddTeacher(t, L("100001"), 1, L("O'"));
        lid_testing::AddTeacher(t, L("100001"), 2, L("CD"));
        // The id passed is 1 for every row, GONE included, and teacher 1 exists. An orphan is
        // therefore recognised by its code, not by this id.
        for (const auto& [code, hours] : given)
            lid_testing::AddChild(t, 66, L("100001"), 1, L(code),
                                  {{L("L66VSTD"), hours}, {L("L66VG"), L("170")}, {L("aktiv"), true}});
        for (const auto& [code, hours] : taken)
            lid_testing::AddChild(t, 67, L("100001"), 1, L(code),
                                  {{L("L67WSTD"), hours}, {L("L67WG"), L("370")}, {L("aktiv"), true}});
        // Another school's rows and other reasons do not count.
        lid_testing::AddChild(t, 66, L("100002"), 1, L("O'"),
                              {{L("L66VSTD"), 5.0}, {L("L66VG"), L("170")}, {L("aktiv"), true}});
        lid_testing::AddChild(t, 67, L("100001"), 1, L("O'"),
                              {{L("L67WSTD"), 5.0}, {L("L67WG"), L("360")}, {L("aktiv"), true}});
    };
    // No hours on either side count as balanced.
    exchange({}, {});
    EXPECT_EQ(wholeForm(), 0u);
    // 2.004 rounds to 2.00, and so does 1.0 + 1.001 = 2.001. The code "cd " has to match teacher
    // CD in spite of case and blank; taken for an orphan, its row would drop out and leave 2.00
    // against 1.00.
    exchange({{"O'", 2.004}}, {{"CD", 1.0}, {"cd ", 1.001}});
    EXPECT_EQ(wholeForm(), 0u);
    // 2.005 has to become 2.01. The nearest double lies just below 2.005, so rounding the bare
    // binary value could give 2.00 and hide the difference.
    exchange({{"O'", 2.005}}, {{"CD", 2.0}});
    EXPECT_EQ(wholeForm(), 1u);
    // The 3 hours under GONE would make 5 against 2; deactivating that row first leaves 2 against
    // 2.
    exchange({{"O'", 2.0}, {"GONE", 3.0}}, {{"CD", 2.0}});
    EXPECT_EQ(wholeForm(), 0u);
    // The column name is derived from the table name: Satz66 gives L66, and with the suffix
    // L66LEHK. A failed read or an empty result returns true, so the expectations of false cannot
    // pass by accident.
    const auto active = [&t](const char* table, const char* code) {
        auto v = t.app.db.SurveyDb->firstColumn(
            u"SELECT aktiv FROM " + L(table) + u" WHERE zSNR = '100001' AND " + L(table).replace(QStringLiteral("Satz"), QStringLiteral("L"))
                + u"LEHK = ?",
            {L(code)});
        return v.ok() && !v.value().isEmpty() ? v.value().first().toBool() : true;
    };
    EXPECT_FALSE(active("Satz66", "GONE"));
    EXPECT_TRUE(active("Satz66", "O'"));
    // The same orphan on the side of the reduced hours, whose table has to be cleaned up as well.
    exchange({{"O'", 2.0}}, {{"CD", 2.0}, {"GONE", 3.0}});
    EXPECT_EQ(wholeForm(), 0u);
    EXPECT_FALSE(active("Satz67", "GONE"));

    // A whole run records BVH under the whole form's id and fills the
    // control listing; the checks of the teachers do not run it in mode 0.
    exchange({{"O'", 3.0}}, {{"CD", 2.0}});
    TeacherCheckTable only;
    only.insert(L("BVH"), TeacherCheckFunctions().value(L("BVH")));
    // Unlike the helper above, this goes through the full run, whose findings are read back from
    // PlausiTabelle.
    RunTeacherChecks(t.app, CheckRunMode::AllRecords, nullptr, only);
    auto rs = t.app.db.AdminDb->openRecordset(
        QStringLiteral("SELECT Id, Symbol FROM PlausiTabelle WHERE zSNR = '100001' AND Beleg = 6"));
    // The recordset is dereferenced below, so a failed query has to end the test here.
    ASSERT_TRUE(rs.ok());
    QStringList found;
    for (platform::db::Recordset& r = *rs.value(); !r.eof(); (void)r.moveNext())
        found.append(r.value(0).toString().trimmed() + u'|' + r.value(1).toString().trimmed());
    EXPECT_EQ(found, QStringList{L("LID-Gesamtfehler|BVH")});
    auto listed = t.app.db.AdminDb->countRows(QStringLiteral("SELECT * FROM KontrollAnlistung"));
    ASSERT_TRUE(listed.ok());
    EXPECT_GT(listed.value(), 0);
    // A sum that cannot be taken decides nothing.
    t.survey(QStringLiteral("DROP TABLE Satz67"));
    // The 3 extra hours are still stored; reading the dropped table as a sum of 0 would record 3
    // against 0.
    EXPECT_EQ(wholeForm(), 0u);
}

TEST(TeacherReasonChecksTest, HoursReasonsAndTheirPairs)
{
    testing_support::TestApp t;
    // BZ2 and BZ5 record hours without a reason or a reason without hours, and quote the pair with
    // its blanks kept. BZ2 writes 0 hours as nothing, BZ5 as 0; several pairs are joined by a
    // comma. Hours of -1 without a reason stay quiet. Repeats depend on blanks: BZ3 records two
    // empty reasons but not two made of blanks, BZ6 the reverse. BZ8 allows 6 hours or 6 * 45 =
    // 270 minutes. BZ13 wants at least 2 hours, so 89 minutes fall short of 90.
    RunHoursCases(t.app, {
        {"BZ2", "G ", {}, false},
        {"BZ2", "G ", {.extra = {{2, "  "}}}, true, 1, "Stunden 2 & Grund   "},
        {"BZ2", "G ", {.extra = {{2.5, ""}}}, true, 1, "Stunden 2,5 & Grund "},
        {"BZ2", "G ", {.extra = {{0, "12"}}}, true, 1, "Stunden  & Grund 12"},
        {"BZ2", "G ", {.extra = {{0, "12"}, {1.5, ""}}}, true, 1, "Stunden  & Grund 12, Stunden 1,5 & Grund "},
        {"BZ2", "G ", {.extra = {{-1, ""}, {0, " "}, {2, "110"}}}, false},
        {"BZ5", "G ", {.reduced = {{0, "12"}}}, true, 1, "Stunden 0 & Grund 12"},
        {"BZ5", "G ", {.reduced = {{2.5, "  "}}}, true, 1, "Stunden 2,5 & Grund   "},
        {"BZ5", "G ", {.reduced = {{-1, ""}, {1, "200"}}}, false},
        {"BZ3", "G ", {.extra = {{1, "  "}, {1, "  "}}}, false},
        {"BZ3", "G ", {.extra = {{1, ""}, {1, ""}}}, true},
        {"BZ3", "G ", {.extra = {{1, "110"}, {2, "110"}}}, true},
        {"BZ3", "G ", {.extra = {{1, "110"}, {2, "100"}}}, false},
        {"BZ6", "G ", {.reduced = {{1, ""}, {1, ""}}}, false},
        {"BZ6", "G ", {.reduced = {{1, "  "}, {1, "  "}}}, true},
        {"BZ7", "G ", {.extra = {{1, "110"}}}, false},
        {"BZ7", "G ", {.extra = {{1, "110"}}, .reduced = {{1, "250"}}}, true},
        {"BZ7", "G ", {.reduced = {{1, "230"}, {1, "240"}}}, true},
        {"BZ8", "G ", {.extra = {{6, "160"}}}, false},
        {"BZ8", "G ", {.extra = {{6.5, "160"}}}, true},
        {"BZ8", "G ", {.extra = {{270, "160"}}}, false, 45},
        {"BZ8", "G ", {.extra = {{271, "160"}}}, true, 45},
        {"BZ11", "G ", {.reduced = {{1, "200"}, {1, "260"}}}, true},
        {"BZ11", "G ", {.reduced = {{1, "200"}}}, false},
        {"BZ12", "G ", {.reduced = {{1, "210"}, {2, "260"}}}, true},
        {"BZ13", "G ", {.reduced = {{2, "260"}}}, false},
        {"BZ13", "G ", {.reduced = {{1.5, "260"}}}, true},
        {"BZ13", "G ", {.reduced = {{89, "260"}}}, true, 45},
        {"BZ14", "G ", {.reduced = {{1, "255"}, {1, "240"}}}, true},
        {"BZ14", "G ", {.reduced = {{1, "255"}}}, false},
    });
}

// BZ1 and BZ4 look reasons up in the office's catalogue for the school form:
// at "GE" the sample lists 10, 11 and 110 under area 1 and 20, 270 and 370
// under area 2; "H " does not list 270.
TEST(TeacherReasonChecksTest, ReasonsTheCatalogueDoesNotList)
{
    testing_support::InstalledSchool t;
    // A reason has to be listed under the area for its kind of hours: 20 is known at GE but
    // belongs to area 2, so BZ1 records it for extra hours, and BZ4 does the same with 10 for
    // reduced hours. The info names unlisted reasons in row order and keeps repeats, as 12, 13, 12
    // shows. Empty and blank reasons are skipped.
    RunHoursCases(t.app, {
        {"BZ1", "GE", {.extra = {{1, "10"}, {1, "11"}, {1, ""}, {1, "  "}}}, false},
        {"BZ1", "GE", {.extra = {{1, "12"}, {1, "10"}, {1, "13"}, {1, "12"}}}, true, 1,
         "Grund 12, Grund 13, Grund 12"},
        {"BZ1", "GE", {.extra = {{1, "20"}}}, true, 1, "Grund 20"},
        {"BZ1", "GE", {.extra = {{1, "110"}}}, false},
        {"BZ4", "GE", {.reduced = {{1, "20"}, {1, " "}}}, false},
        {"BZ4", "GE", {.reduced = {{1, "10"}}}, true, 1, "Grund 10"},
        {"BZ4", "GE", {.reduced = {{1, "270"}, {1, "370"}}}, false},
        {"BZ4", "H ", {.reduced = {{1, "270"}}}, true, 1, "Grund 270"},
    });
}

}  // namespace

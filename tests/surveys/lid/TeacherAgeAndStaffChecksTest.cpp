// The age-related checks of reduced hours, the legal relationship and kind
// of employment, the cross-checks of licences and activities, and the
// whole-form checks of the school's hours and staff.
#include "surveys/lid/checks/TeacherCheckRun.h"

#include "TeacherFixture.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "plausi/PlausiState.h"
#include "plausi/rules/TeacherRuleTables.h"
#include "support/DatabaseFaults.h"
#include "support/InstalledSchool.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <vector>

using namespace surveys::lid::checks;
using lid_testing::L;
using plausi::CheckRunMode;

namespace {

using Rows = std::vector<std::pair<double, const char*>>;  // hours, reason

// The defaults describe a teacher without status, kind, hours, child rows or known age, so a case
// names only what its check looks at. Designated initialisers have to follow the order of
// declaration; moving a field breaks the tables below.
struct StaffTeacher {
    const char* code = "AB";
    const char* RV = "";
    const char* BA = "";
    const char* AND = "";
    // Hours of the master data are text with a decimal comma, as in "25,5", while the hours of the
    // child rows are numbers.
    const char* PS = "0";
    const char* EUNT = "0";
    const char* EUVD = "0";
    const char* MW = "";
    const char* TT = "";
    const char* MM = "";
    const char* JJ = "";
    std::vector<const char*> la;  // Satz62
    std::vector<const char*> lb;  // Satz64
    Rows activities;              // Satz65
    Rows extra;                   // Satz66
    Rows reduced;                 // Satz67
    // Behaves like the difference of two yyyymmdd numbers: 20140801 - 19590801 = 550000 is exactly
    // 55 years, and one day less gives 549999. 0 stands for no known age.
    qint64 age = 0;               // TeacherAgeNumber
};

// Child rows carry the teacher's code as their key. The birth date fields are copied but not
// turned into an age, so a case that sets only TT, MM and JJ keeps TeacherAgeNumber 0.
TeacherRecord StaffRecord(const StaffTeacher& t)
{
    TeacherRecord r;
    r.teacher.L61LEHK = L(t.code);
    r.teacher.L61RV = L(t.RV);
    r.teacher.L61BA = L(t.BA);
    r.teacher.L61AND = L(t.AND);
    r.teacher.L61PS = L(t.PS);
    r.teacher.L61EUNT = L(t.EUNT);
    r.teacher.L61EUVD = L(t.EUVD);
    r.teacher.L61MW = L(t.MW);
    r.teacher.L61TT = L(t.TT);
    r.teacher.L61MM = L(t.MM);
    r.teacher.L61JJ = L(t.JJ);
    r.TeacherAgeNumber = t.age;
    // Derived from the number, so that the two forms of the age cannot disagree within a record.
    r.TeacherAgeText = TeacherAgeTextOf(t.age);
    for (const char* la : t.la)
        r.children.satz62.append({r.teacher.L61LEHK, L(la)});
    for (const char* lb : t.lb)
        r.children.satz64.append({r.teacher.L61LEHK, L(lb), QString()});
    for (const auto& [hours, reason] : t.activities)
        r.children.satz65.append({r.teacher.L61LEHK, hours, L(reason)});
    for (const auto& [hours, reason] : t.extra)
        r.children.satz66.append({r.teacher.L61LEHK, hours, L(reason)});
    for (const auto& [hours, reason] : t.reduced)
        r.children.satz67.append({r.teacher.L61LEHK, hours, L(reason)});
    return r;
}

// The codes one check records for the teacher, called as the run calls it
// (a value that has to be a number and is none skips the call).
QStringList RecordedAtReferenceDates(core::App& app, const QString& code, const TeacherRecord& record)
{
    // A table of one entry keeps every other check out of the run, so the returned list can be
    // compared exactly.
    TeacherCheckTable only;
    only.insert(code, TeacherCheckFunctions().value(code));
    TeacherRunCalls calls;
    const auto def = TeacherCheckRunDefinition(app, only, calls);
    TeacherRun run(app, def, CheckRunMode::AllRecords);
    // Set by hand, since the checks are called directly here and not through RunTeacherChecks.
    // Fixed dates keep the ages independent of the clock. The second has day 00, so whole months
    // can be compared: 20140800 - 19590800 = 550000.
    run.extra().ReferenceDate1 = 20140801;
    run.extra().ReferenceDate2 = 20140800;
    // An exception ends only that call, and the return value is dropped. An empty list can
    // therefore mean that the check found nothing or that it failed; the cases with failing reads
    // and counts rely on this.
    for (const auto& b : def.boundRecordChecks) {
        try {
            (void)b.check(run, record, b.data);
        } catch (const std::exception&) {
        }
    }
    QStringList found;
    for (const plausi::Finding& f : run.findings())
        found.append(f.Symbol.trimmed());
    return found;
}

// Units and minutes have to multiply to a 45 minute lesson hour: 1 unit of 45 minutes, or 45 units
// of 1 minute. MinuteModel has to agree with them, so the three are set together.
void SetSchoolAndMinuteModel(core::App& app, const char* form, int units)
{
    lid_testing::SetSchoolKind(app, QStringLiteral("100001"), QString::fromLatin1(form));
    app.school.UnitsPerLessonHour = units;
    app.school.MinutesPerUnit = units == 1 ? 45 : 1;
    app.options.MinuteModel = units != 1;
}

// With records true exactly one finding of this code is expected, with false none. units stands
// last so that rows for the hour model can leave it out.
struct StaffCase {
    const char* code;
    const char* form;
    StaffTeacher teacher;
    bool records;
    int units = 1;
};

// Sets the school anew for each row, so rows may switch form and hour model freely. Rule tables
// are not loaded here; a test whose checks need them loads them beforehand. The trace names the
// row counted from 0, as the table itself carries no numbers.
void RunStaffCases(core::App& app, const std::vector<StaffCase>& cases)
{
    int row = 0;
    for (const StaffCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << row++ << " " << c.code << " at '" << c.form << "'");
        SetSchoolAndMinuteModel(app, c.form, c.units);
        const QStringList recorded = RecordedAtReferenceDates(app, QString::fromLatin1(c.code), StaffRecord(c.teacher));
        EXPECT_EQ(recorded, c.records ? QStringList{QString::fromLatin1(c.code)} : QStringList());
    }
}

// The allowed required hours of school form "G " with PFSTDMAX 25.5 in the
// first row (or none), loaded as the run loads them.
void AllowedHours(testing_support::InstalledSchool& t, bool withRows)
{
    // The installed rows go first, so that the one inserted below is the only limit. Loading comes
    // last because the checks work on the loaded table and would not see a later change of the
    // rows.
    t.keyTables(QStringLiteral("DELETE FROM ZulPflichtstundenSoll"));
    if (withRows)
        t.keyTables(QStringLiteral("INSERT INTO ZulPflichtstundenSoll (SFKZ, sArt, model, PFSTDMIN, PFSTDMAX) "
                                   "VALUES ('G', '', 45, 20, 25.5)"));
    SetSchoolAndMinuteModel(t.app, "G ", 1);
    EXPECT_TRUE(plausi::LoadRuleTableZulPflichtstundenSoll(t.app).ok());
}

// Ages inside the bands from 55 to 59 and from 60 up, for cases that are not about an edge.
constexpr qint64 k56 = 560000;
constexpr qint64 k57 = 570000;
constexpr qint64 k61 = 610000;

}  // namespace

// BO1 to BO9: the reason 200 against age, status and kind; the age bands
// at their edges.
TEST(TeacherAgeReductionChecksTest, ReasonTwoHundredAgainstAgeStatusAndKind)
{
    testing_support::InstalledSchool t;
    AllowedHours(t, true);
    const Rows r200 = {{1, "200"}};
    // Meets each condition of BO4: status P, kind V, 25,5 hours equal to PFSTDMAX, and an age
    // between 55 and 59. The rows below change one thing at a time to show which conditions
    // silence the check.
    const StaffTeacher full = {.RV = "P", .BA = "V", .PS = "25,5", .age = k56};
    // Takes the teacher by value, so each change works on a copy and the base teacher stays the
    // same for the next row.
    const auto with = [](StaffTeacher teacher, auto change) {
        change(teacher);
        return teacher;
    };
    // The age bands include their lower edge and exclude the upper one: BO4 records from 550000 to
    // 599999, and BO5 takes over at 600000. BO1 records below 55 but passes over age 0, which is
    // unknown rather than young. For BO6 and BO8 the limit is half of PFSTDMAX, 25.5 / 2 = 12.75:
    // "12,75" records, while "12,5" and "12,74" do not.
    RunStaffCases(t.app, {
        {"BO1", "G ", {.reduced = r200, .age = 549999}, true},
        {"BO1", "G ", {.reduced = r200, .age = 550000}, false},
        {"BO1", "G ", {.reduced = r200, .age = 0}, false},
        {"BO1", "FW", {.reduced = r200, .age = 400000}, true},
        {"BO2", "G ", {.RV = "L", .BA = "TA", .reduced = r200, .age = k56}, true},
        {"BO2", "G ", {.RV = "L", .BA = "T", .reduced = r200, .age = k56}, false},
        {"BO2", "FW", {.RV = "L", .BA = "TA", .reduced = r200, .age = k56}, false},
        {"BO3", "G ", {.RV = "P", .BA = "AT", .reduced = r200, .age = 610000}, true},
        {"BO3", "G ", {.RV = "P", .BA = "AT", .reduced = r200, .age = 609999}, false},
        {"BO4", "G ", full, true},
        {"BO4", "G ", with(full, [](StaffTeacher& x) { x.activities = {{1, "932"}}; }), false},
        {"BO4", "G ", with(full, [](StaffTeacher& x) { x.reduced = {{25.5, "250"}}; }), false},
        {"BO4", "G ", with(full, [](StaffTeacher& x) { x.reduced = {{1, "200"}}; }), false},
        {"BO4", "G ", with(full, [](StaffTeacher& x) { x.AND = "B"; }), false},
        {"BO4", "G ", with(full, [](StaffTeacher& x) { x.PS = "0"; }), false},
        {"BO4", "G ", with(full, [](StaffTeacher& x) { x.PS = ""; }), false},
        {"BO4", "G ", with(full, [](StaffTeacher& x) { x.age = 549999; }), false},
        {"BO4", "G ", with(full, [](StaffTeacher& x) { x.age = 550000; }), true},
        {"BO4", "G ", with(full, [](StaffTeacher& x) { x.age = 599999; }), true},
        {"BO4", "G ", with(full, [](StaffTeacher& x) { x.age = 600000; }), false},
        {"BO4", "FW", full, false},
        {"BO5", "G ", with(full, [](StaffTeacher& x) { x.age = 600000; }), true},
        {"BO5", "G ", with(full, [](StaffTeacher& x) { x.age = 599999; }), false},
        {"BO5", "G ", with(full, [](StaffTeacher& x) { x.age = 600000, x.RV = "U"; }), true},
        {"BO5", "G ", with(full, [](StaffTeacher& x) { x.age = 600000, x.RV = "B"; }), true},
        {"BO5", "G ", with(full, [](StaffTeacher& x) { x.age = 600000, x.RV = "W"; }), false},
        {"BO6", "G ", with(full, [](StaffTeacher& x) { x.BA = "T", x.PS = "12,75"; }), true},
        {"BO6", "G ", with(full, [](StaffTeacher& x) { x.BA = "T", x.PS = "12,5"; }), false},
        {"BO7", "G ", with(full, [](StaffTeacher& x) { x.RV = "B", x.age = k57; }), true},
        {"BO7", "G ", with(full, [](StaffTeacher& x) { x.RV = "P", x.age = k57; }), false},
        {"BO8", "G ", {.RV = "B", .BA = "T", .PS = "12,75", .age = 590000}, true},
        {"BO8", "G ", {.RV = "B", .BA = "T", .PS = "12,74", .age = 590000}, false},
        {"BO8", "G ", {.RV = "B", .BA = "T", .PS = "12,75", .age = 549999}, false},
        {"BO8", "G ", {.RV = "P", .BA = "T", .PS = "20", .age = 590000}, false},
        {"BO8", "G ", {.RV = "B", .BA = "TA", .PS = "20", .age = 590000}, false},
        {"BO8", "G ", {.RV = "B", .BA = "T", .AND = "B", .PS = "20", .age = 590000}, false},
        {"BO8", "G ", {.RV = "B", .BA = "T", .PS = "20", .reduced = {{1, "260"}}, .age = 590000}, false},
        {"BO8", "G ", {.RV = "B", .BA = "T", .PS = "20", .activities = {{1, "935"}}, .age = 590000}, false},
        {"BO8", "FW", {.RV = "B", .BA = "T", .PS = "20", .age = 590000}, false},
        {"BO9", "G ", {.RV = "P", .BA = "T", .PS = "20", .age = 600070}, true},
        {"BO9", "G ", {.RV = "B", .BA = "T", .PS = "20", .age = 590000}, false},
        {"BO9", "G ", {.RV = "P", .BA = "T", .PS = "0", .age = 600070}, false},
        {"BO9", "G ", {.RV = "P", .BA = "T", .PS = "20", .reduced = {{1, "200"}}, .age = 600070}, false},
    });
    // Without allowed required hours BO6, BO8 and BO9 end without a finding.
    AllowedHours(t, false);
    // The BO8 and BO9 teachers have 20 hours, above the half of 12.75, and the same BO9 teacher
    // records while the row exists. BO4 still records, so the missing rows silence only the checks
    // that need them.
    RunStaffCases(t.app, {
        {"BO6", "G ", with(full, [](StaffTeacher& x) { x.BA = "T", x.PS = "20"; }), false},
        {"BO8", "G ", {.RV = "B", .BA = "T", .PS = "20", .age = 590000}, false},
        {"BO9", "G ", {.RV = "P", .BA = "T", .PS = "20", .age = 600070}, false},
        {"BO4", "G ", full, true},
    });
}

// BX1 to BX10 and BZ10: the hours of reason 200 by age and kind, the age
// limit of reason 275.
TEST(TeacherAgeReasonChecksTest, HoursOfTheAgeReductionByAge)
{
    // None of these checks needs a loaded rule table, so the plain TestApp is enough.
    testing_support::TestApp t;
    // The hours are in the units of the case: lesson hours by default, minutes where the row ends
    // in 45.
    const auto r200 = [](double hours) { return Rows{{hours, "200"}}; };
    // Limits in lesson hours are multiplied by 45 in the minute model: BX2 allows 3 hours or 135
    // minutes, so 136 records. BX1 rows leave the age at 0 because the birth date decides:
    // 20140801 - 19590802 = 549999 is too young, and a birth in August 1954 gives 600000, too old.
    // Age 0 is treated differently by check: BX3 stays silent, while BZ10 records it like an age
    // below 410000.
    RunStaffCases(t.app, {
        // BX1 takes its age from the birth date: 01.08.1959 is 55 at 01.08.2014.
        {"BX1", "G ", {.BA = "V", .TT = "01", .MM = "08", .JJ = "1959", .reduced = r200(1.5)}, true},
        {"BX1", "G ", {.BA = "V", .TT = "02", .MM = "08", .JJ = "1959", .reduced = r200(1.5)}, false},
        {"BX1", "G ", {.BA = "V", .TT = "01", .MM = "08", .JJ = "1954", .reduced = r200(1.5)}, false},
        {"BX1", "G ", {.BA = "V", .TT = "01", .MM = "08", .JJ = "1959", .reduced = r200(1)}, false},
        {"BX1", "G ", {.RV = "U", .BA = "VA", .TT = "01", .MM = "08", .JJ = "1959", .reduced = r200(2)}, true},
        {"BX1", "G ", {.RV = "P", .BA = "VA", .TT = "01", .MM = "08", .JJ = "1959", .reduced = r200(2)}, false},
        {"BX1", "G ", {.BA = "V", .TT = "", .MM = "08", .JJ = "1959", .reduced = r200(2)}, false},
        {"BX1", "G ", {.BA = "V", .TT = "01", .MM = "08", .JJ = "1959", .reduced = r200(46)}, true, 45},
        // At Waldorf schools the month counts, not the day: 08.1959 at 2014-08 is 55.
        {"BX1", "FW", {.BA = "V", .TT = "31", .MM = "08", .JJ = "1959", .reduced = r200(2)}, true},
        {"BX1", "FW", {.BA = "V", .TT = "01", .MM = "09", .JJ = "1959", .reduced = r200(2)}, false},
        {"BX2", "G ", {.reduced = r200(3.5)}, true},
        {"BX2", "G ", {.reduced = r200(3)}, false},
        {"BX2", "G ", {.reduced = r200(136)}, true, 45},
        {"BX2", "G ", {.reduced = r200(135)}, false, 45},
        {"BX3", "G ", {.BA = "T", .reduced = r200(0.5), .age = k57}, false},
        {"BX3", "G ", {.BA = "T", .reduced = r200(1), .age = k57}, false},
        {"BX3", "G ", {.BA = "T", .reduced = r200(1.5), .age = k57}, true},
        {"BX3", "G ", {.RV = "B", .BA = "TA", .reduced = r200(1.5), .age = k57}, true},
        {"BX3", "G ", {.RV = "B", .BA = "AT", .reduced = r200(1.5), .age = k57}, false},
        {"BX3", "G ", {.BA = "T", .reduced = r200(1.5), .age = 0}, false},
        {"BX3", "G ", {.BA = "TS", .reduced = r200(22.5), .age = k57}, false, 45},
        {"BX4", "G ", {.BA = "T", .reduced = r200(2.5), .age = k61}, true},
        {"BX4", "G ", {.BA = "T", .reduced = r200(1.5), .age = k61}, false},
        {"BX4", "G ", {.RV = "U", .BA = "AT", .reduced = r200(0.5), .age = 600000}, true},
        {"BX4", "G ", {.BA = "T", .reduced = r200(2.5), .age = 599999}, false},
        {"BX5", "G ", {.BA = "TS", .reduced = r200(1), .age = k61}, true},
        {"BX5", "G ", {.BA = "TS", .reduced = r200(2), .age = k61}, false},
        {"BX9", "G ", {.BA = "V", .reduced = r200(0.5), .age = k56}, true},
        {"BX9", "G ", {.BA = "V", .reduced = r200(1), .age = k56}, false},
        {"BX9", "G ", {.BA = "V", .AND = "B", .reduced = r200(0.5), .age = k56}, false},
        {"BX9", "G ", {.BA = "V", .activities = {{1, "930"}}, .reduced = r200(0.5), .age = k56}, false},
        {"BX9", "G ", {.BA = "V", .reduced = {{0.5, "200"}, {2, "240"}}, .age = k56}, false},
        {"BX9", "G ", {.BA = "V", .reduced = r200(0.5), .age = 600000}, false},
        {"BX10", "G ", {.BA = "V", .reduced = r200(2), .age = 600000}, true},
        {"BX10", "G ", {.BA = "V", .reduced = r200(3), .age = 600000}, false},
        {"BX10", "G ", {.BA = "V", .la = {"57"}, .reduced = r200(2), .age = 600000}, false},
        {"BX10", "G ", {.BA = "V", .la = {"52"}, .reduced = r200(2), .age = 600000}, true},
        {"BX10", "G ", {.BA = "T", .reduced = r200(2), .age = 600000}, false},
        {"BZ10", "G ", {.reduced = {{1, "275"}}, .age = 410000}, false},
        {"BZ10", "G ", {.reduced = {{1, "275"}}, .age = 409999}, true},
        {"BZ10", "G ", {.reduced = {{1, "275"}}, .age = 0}, true},
        {"BZ10", "G ", {.reduced = {{1, "270"}}, .age = 0}, false},
    });
}

// BJ3, BJ4 and BPE1 to BPE16: reduced hours against the master data, the
// kinds "TS" and "TA".
TEST(TeacherReducedHourEmploymentChecksTest, ReducedHoursAgainstMasterData)
{
    testing_support::TestApp t;
    // An empty L61AND and a blank one differ for BJ3: the empty one records, " " does not. BPE4
    // makes a similar distinction, as a reason of one blank is silent while an empty reason with 2
    // hours records. BPE11 adds up its rows, 25.5 + 20 = 45.5 against 25.5 hours. BPE14 looks at
    // reason 220 alone: 180 minutes are 4 * 45 and pass although a minute of reason 210 stands
    // beside them, whereas 181 of reason 220 record. BPE13 records only above the teacher's hours,
    // BPE16 already when they are equal.
    RunStaffCases(t.app, {
        {"BJ3", "G ", {.BA = "TS", .PS = "20"}, true},
        {"BJ3", "G ", {.BA = "TS", .AND = "A", .PS = "20"}, true},
        {"BJ3", "G ", {.BA = "TS", .AND = " ", .PS = "20"}, false},
        {"BJ3", "G ", {.BA = "TS", .AND = "B", .PS = "20"}, false},
        {"BJ3", "G ", {.BA = "TS", .PS = "0"}, false},
        {"BJ3", "G ", {.BA = "TS", .PS = ""}, false},
        {"BJ3", "G ", {.BA = "TS", .PS = "20", .extra = {{1, "100"}}}, false},
        {"BJ3", "G ", {.BA = "TS", .PS = "20", .reduced = {{1, "290"}}}, false},
        {"BJ3", "G ", {.BA = "T", .PS = "20"}, false},
        {"BJ4", "G ", {.BA = "TA", .age = 549999}, true},
        {"BJ4", "G ", {.BA = "TA", .age = 550000}, false},
        {"BJ4", "G ", {.BA = "TA", .age = 609999}, false},
        {"BJ4", "G ", {.BA = "TA", .age = 610000}, true},
        {"BJ4", "G ", {.BA = "TA", .age = 0}, false},
        {"BJ4", "G ", {.BA = "T", .age = 400000}, false},
        {"BPE1", "G ", {.PS = "0", .reduced = {{1, "85"}}}, true},
        {"BPE1", "G ", {.PS = "0,5", .reduced = {{1, "85"}}}, false},
        {"BPE1", "G ", {.PS = "0"}, false},
        {"BPE3", "G ", {.EUVD = "0", .reduced = {{1, "240"}}}, false},
        {"BPE3", "G ", {.EUVD = "0,5", .reduced = {{1, "240"}}}, true},
        {"BPE4", "G ", {.activities = {{0, "310"}}, .reduced = {{1, "250"}}}, true},
        {"BPE4", "G ", {.activities = {{0, " "}}, .reduced = {{1, "250"}}}, false},
        {"BPE4", "G ", {.activities = {{2, ""}}, .reduced = {{1, "230"}}}, true},
        {"BPE7", "G ", {.MW = "4", .reduced = {{1, "255"}}}, false},
        {"BPE7", "G ", {.MW = "1", .reduced = {{1, "255"}}}, true},
        {"BPE7", "G ", {.MW = "", .reduced = {{1, "250"}}}, true},
        {"BPE9", "G ", {.reduced = {{0.5, "350"}}}, false},
        {"BPE9", "G ", {.reduced = {{0.75, "350"}}}, true},
        {"BPE9", "G ", {.reduced = {{22.5, "350"}}}, false, 45},
        {"BPE9", "G ", {.reduced = {{23, "350"}}}, true, 45},
        {"BPE11", "G ", {.PS = "25,5", .reduced = {{25.5, "230"}, {20, "230"}}}, true},
        {"BPE11", "G ", {.PS = "25,5", .reduced = {{25.5, "230"}}}, false},
        {"BPE12", "G ", {.PS = "20", .reduced = {{19, "240"}}}, true},
        {"BPE13", "G ", {.PS = "20", .reduced = {{20, "250"}}}, false},
        {"BPE13", "G ", {.PS = "20", .reduced = {{21, "250"}}}, true},
        {"BPE14", "G ", {.reduced = {{4, "220"}}}, false},
        {"BPE14", "G ", {.reduced = {{4.5, "220"}}}, true},
        {"BPE14", "G ", {.reduced = {{180, "220"}, {1, "210"}}}, false, 45},
        {"BPE14", "G ", {.reduced = {{181, "220"}}}, true, 45},
        {"BPE15", "G ", {.reduced = {{1, "220"}, {1, "210"}}}, false},
        {"BPE15", "G ", {.reduced = {{1, "220"}}}, true},
        {"BPE15", "G ", {.reduced = {{1, "210"}}}, false},
        {"BPE16", "G ", {.PS = "20", .reduced = {{20, "255"}}}, true},
        {"BPE16", "G ", {.PS = "20", .reduced = {{19.5, "255"}}}, false},
        {"BPE16", "G ", {.PS = "", .reduced = {{20, "255"}}}, false},
    });
}

// BW against the pairs of RV_BA, BW13, CA and DIA.
TEST(TeacherStatusChecksTest, StatusKindAndHoursDueAndGiven)
{
    // BW reads the pairs of the key table RV_BA, so this test needs an installed school and not
    // just the plain app.
    testing_support::InstalledSchool t;
    SetSchoolAndMinuteModel(t.app, "G ", 1);
    EXPECT_TRUE(plausi::LoadRuleTableRV_BA(t.app).ok());
    // BW13 accepts 0 or at least 9 lesson hours, in minutes 9 * 45 = 405; a value of 9 in the
    // minute model is therefore far too small and records. CA ignores fractions of a minute: 900
    // against "900,99" passes and 901 records, while in the hour model half an hour, 25 against
    // "25,5", is enough.
    RunStaffCases(t.app, {
        {"BW", "G ", {.RV = "L", .BA = "V"}, false},
        {"BW", "G ", {.RV = "L", .BA = "T"}, true},
        {"BW", "G ", {.RV = "", .BA = ""}, true},
        {"BW", "FW", {.RV = "L", .BA = "T"}, false},
        {"BW13", "G ", {.BA = "WV", .PS = "0"}, false},
        {"BW13", "G ", {.BA = "WV", .PS = "9"}, false},
        {"BW13", "G ", {.BA = "WV", .PS = "8"}, true},
        {"BW13", "G ", {.BA = "WV", .PS = "405"}, false, 45},
        {"BW13", "G ", {.BA = "WV", .PS = "9"}, true, 45},
        {"BW13", "G ", {.BA = "WV", .AND = "A", .PS = "8"}, false},
        {"BW13", "G ", {.BA = "V", .PS = "8"}, false},
        {"CA", "G ", {.EUNT = "25", .EUVD = "25,5"}, true},
        {"CA", "G ", {.EUNT = "25,5", .EUVD = "25,5"}, false},
        {"CA", "G ", {.EUNT = "900", .EUVD = "900,99"}, false, 45},
        {"CA", "G ", {.EUNT = "900", .EUVD = "901"}, true, 45},
        {"CA", "FW", {.EUNT = "25", .EUVD = "20"}, false},
        {"DIA", "G ", {.BA = "X", .EUVD = "0"}, true},
        {"DIA", "G ", {.BA = "X", .EUVD = "2"}, false},
        {"DIA", "G ", {.BA = "V", .EUVD = "0"}, false},
    });
    // An empty RV_BA allows no pair.
    t.keyTables(QStringLiteral("DELETE FROM RV_BA"));
    // The pairs are kept in memory, so the deletion takes effect only with this reload. The pair L
    // and V, accepted above, is then refused.
    EXPECT_TRUE(plausi::LoadRuleTableRV_BA(t.app).ok());
    RunStaffCases(t.app, {{"BW", "G ", {.RV = "L", .BA = "V"}, true}});
    // A pair of two empty values allows a teacher without both.
    t.keyTables(QStringLiteral("INSERT INTO RV_BA (RV, BA) VALUES ('', '')"));
    // Reloaded again for the same reason; the teacher without status and kind, who recorded
    // against the installed pairs, now passes.
    EXPECT_TRUE(plausi::LoadRuleTableRV_BA(t.app).ok());
    RunStaffCases(t.app, {{"BW", "G ", {.RV = "", .BA = ""}, false}});
}

// BL8 on the active rows; BYA1, BYA2 and BYB1 count the stored rows of the
// teacher, inactive ones too, with the code bound; DR3 reads B01TAL.
TEST(TeacherCrossChecksTest, LicencesQualificationsAndActivities)
{
    testing_support::InstalledSchool t;
    // Removes the installed licences and qualifications, so that the counts rest only on the four
    // rows added below.
    t.survey(QStringLiteral("DELETE FROM Satz62"));
    t.survey(QStringLiteral("DELETE FROM Satz64"));
    // The apostrophe would end a text literal if the code were pasted into the SQL, which is why
    // it is used here. The row is inactive and still has to count for BYA1.
    lid_testing::AddChild(t, 64, L("100001"), 1, L("O'"), {{L("L64LB"), L("MU")}, {L("aktiv"), false}});
    lid_testing::AddChild(t, 64, L("100001"), 2, L("CD"), {{L("L64LB"), L("D")}, {L("aktiv"), true}});
    lid_testing::AddChild(t, 62, L("100001"), 1, L("O'"), {{L("L62LA"), L("20")}, {L("aktiv"), true}});
    // Belongs to another school. CD must therefore record for BYA2 and BYB1 although a row with
    // this code and the same licence exists.
    lid_testing::AddChild(t, 62, L("100002"), 2, L("CD"), {{L("L62LA"), L("20")}, {L("aktiv"), true}});
    // BL8 works on the rows held in the record, so its cases set la and lb. The BYA and BYB cases
    // leave both empty, because those checks count in the database. The lower case "o'" finds the
    // row stored as "O'", so the comparison of codes ignores case.
    RunStaffCases(t.app, {
        {"BL8", "G ", {.la = {"61"}, .lb = {"BN"}}, false},
        {"BL8", "G ", {.la = {"52"}, .lb = {"BN"}}, true},
        {"BL8", "G ", {.la = {"52"}, .lb = {"D"}}, false},
        {"BL8", "FW", {.la = {"52"}, .lb = {"BN"}}, false},
        {"BYA1", "G ", {.code = "O'", .activities = {{1, "320"}}}, false},
        {"BYA1", "G ", {.code = "o'", .activities = {{1, "320"}}}, false},
        {"BYA1", "G ", {.code = "CD", .activities = {{1, "320"}}}, true},
        {"BYA1", "G ", {.code = "CD", .activities = {{1, "340"}}}, false},
        {"BYA1", "GE", {.code = "CD", .activities = {{1, "320"}}}, false},
        {"BYA2", "G ", {.code = "CD", .activities = {{1, "340"}}}, true},
        {"BYA2", "G ", {.code = "O'", .activities = {{1, "340"}}}, false},
        {"BYB1", "PS", {.code = "O'", .activities = {{1, "325"}}}, false},
        {"BYB1", "PS", {.code = "CD", .activities = {{1, "325"}}}, true},
        {"BYB1", "GY", {.code = "CD", .activities = {{1, "325"}}}, false},
    });
    // Replaces the school's row, so that exactly one value of B01TAL exists at a time; an empty
    // QVariant stores Null.
    const auto tal = [&t](const QVariant& value) {
        t.survey(QStringLiteral("DELETE FROM Satz01 WHERE zSNR = '100001'"));
        t.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01TAL) VALUES ('100001', ?)"), {value});
    };
    // "0", a blank and Null all count as no entry and make reason 775 a finding. Reason 780 and
    // school form "G " stay silent whatever the value.
    for (const QVariant& v : {QVariant(L("0")), QVariant(L(" ")), QVariant()}) {
        tal(v);
        RunStaffCases(t.app, {
            {"DR3", "GY", {.activities = {{1, "775"}}}, true},
            {"DR3", "GY", {.activities = {{1, "780"}}}, false},
            {"DR3", "G ", {.activities = {{1, "775"}}}, false},
        });
    }
    tal(L("3"));
    RunStaffCases(t.app, {{"DR3", "GY", {.activities = {{1, "775"}}}, false}});
    // A read of B01TAL that fails is the check's failure, not an empty value.
    tal(QVariant());
    // Null has just been stored, and a readable Null would make DR3 record. The silence therefore
    // shows that a failed read is not taken for an empty value.
    testing_support::FailReadsOf(t.app.paths.SurveyDbPath, QStringLiteral("Satz01"));
    RunStaffCases(t.app, {{"DR3", "GY", {.activities = {{1, "775"}}}, false}});
    // A count that fails decides nothing.
    t.survey(QStringLiteral("DROP TABLE Satz64"));
    // The same teacher recorded BYA1 further up, so only the missing table can explain the
    // silence.
    RunStaffCases(t.app, {{"BYA1", "G ", {.code = "CD", .activities = {{1, "320"}}}, false}});
}

namespace {

// The whole-form findings of a run with only the given checks.
QStringList WholeFormFindings(testing_support::InstalledSchool& t, const QStringList& codes,
                              CheckRunMode mode = CheckRunMode::AllRecords)
{
    // Goes through the complete run and reads what was stored, unlike RecordedAtReferenceDates,
    // which looks at the findings in memory. The outcome of the run itself is not examined, so
    // when it ends early the findings of an earlier run are returned.
    TeacherCheckTable only;
    for (const QString& code : codes)
        only.insert(code, TeacherCheckFunctions().value(code));
    RunTeacherChecks(t.app, mode, nullptr, only);
    auto rs = t.app.db.AdminDb->openRecordset(QStringLiteral(
        "SELECT Symbol FROM PlausiTabelle WHERE zSNR = ? AND Beleg = 6 AND Id = 'LID-Gesamtfehler'"),
                                              {t.app.school.CurrentSchoolNumber});
    QStringList found;
    // A text that is no check code makes a failed query visible; an empty list would pass for a
    // run without findings.
    if (!rs.ok())
        return {QStringLiteral("query failed")};
    for (platform::db::Recordset& r = *rs.value(); !r.eof(); (void)r.moveNext())
        found.append(r.value(0).toString().trimmed());
    return found;
}

// The school's teachers replaced by n teachers of the given values.
void Teachers(testing_support::InstalledSchool& t, int n, const QVariantMap& values = {})
{
    // Only the current school's teachers are replaced, so the school has to be set before. Rows of
    // Satz65 to Satz67 stay and belong to the new teachers through the codes, which run from T0 to
    // T(n-1).
    t.survey(QStringLiteral("DELETE FROM Satz61 WHERE zSNR = ?"), {t.app.school.CurrentSchoolNumber});
    for (int i = 0; i < n; ++i)
        lid_testing::AddTeacher(t, t.app.school.CurrentSchoolNumber, 1000 + i, u"T" + QString::number(i), values);
}

void Activity(testing_support::InstalledSchool& t, const char* reason, double hours, bool active = true)
{
    // Attached to T0, the one teacher present whenever n is at least 1. The hours are in the units
    // of the current model, and repeated calls add further rows.
    lid_testing::AddChild(t, 65, t.app.school.CurrentSchoolNumber, 1, QStringLiteral("T0"),
                          {{L("L65EG"), L(reason)}, {L("L65ES"), hours}, {L("aktiv"), active}});
}

void ClearDetailRows(testing_support::InstalledSchool& t)
{
    // Empties the tables for all schools. Satz81 is included because BVLA looks at the classes and
    // must see only those its test adds.
    for (const char* table : {"Satz65", "Satz66", "Satz67", "Satz81"})
        t.survey(u"DELETE FROM " + L(table));
}

}  // namespace

// BVI and BVO count the school's teacher rows, BVI2 and BVN look at their
// kinds; none of them runs in mode 0.
TEST(TeacherWholeFormStaffChecksTest, TheSchoolsStaffAsAWhole)
{
    testing_support::InstalledSchool t;
    ClearDetailRows(t);
    // The four checks run together, so each expected list also shows that the others stay silent.
    const QStringList codes = {L("BVI"), L("BVI2"), L("BVN"), L("BVO")};

    Teachers(t, 14, {{L("L61RV"), L("P")}, {L("L61BA"), L("V")}});
    // Keeps BVO silent: 14 teachers are more than 9, and without this row none of them would have
    // any detail row. It also survives the next call of Teachers, which clears only Satz61.
    Activity(t, "310", 1);
    EXPECT_EQ(WholeFormFindings(t, codes), QStringList());
    // 14 teachers of the same status and kind pass and 15 record BVI. Giving a single one, T7, the
    // status W is enough to end the finding.
    Teachers(t, 15, {{L("L61RV"), L("P")}, {L("L61BA"), L("V")}});
    EXPECT_EQ(WholeFormFindings(t, codes), QStringList{L("BVI")});
    t.survey(QStringLiteral("UPDATE Satz61 SET L61RV = 'W' WHERE L61LEHK = 'T7'"));
    EXPECT_EQ(WholeFormFindings(t, codes), QStringList());

    // BVO: more than 9 teachers without any row of Satz65 to Satz67; an
    // inactive row counts.
    ClearDetailRows(t);
    // The kind V keeps BVN silent, and 10 teachers stay below the 15 of BVI, so BVO is the only
    // check that can record here.
    Teachers(t, 9, {{L("L61BA"), L("V")}});
    EXPECT_EQ(WholeFormFindings(t, codes), QStringList());
    Teachers(t, 10, {{L("L61BA"), L("V")}});
    EXPECT_EQ(WholeFormFindings(t, codes), QStringList{L("BVO")});
    lid_testing::AddChild(t, 66, L("100001"), 1, L("T3"),
                          {{L("L66VSTD"), 1.0}, {L("L66VG"), L("110")}, {L("aktiv"), false}});
    EXPECT_EQ(WholeFormFindings(t, codes), QStringList());
    // Mode 0 runs no whole-form check and keeps what mode 1 stored.
    t.survey(QStringLiteral("DELETE FROM Satz66"));
    // With the Satz66 row gone, a run over all records would store BVO again. The empty list shows
    // that the check did not run.
    EXPECT_EQ(WholeFormFindings(t, codes, CheckRunMode::CurrentRecord), QStringList());

    // BVN: only part-time kinds, "T " trimmed; BVI2: "WT" without "WV".
    ClearDetailRows(t);
    Activity(t, "310", 1);
    Teachers(t, 3, {{L("L61BA"), L("T ")}});
    // The kinds are now T, TS and T, all part-time, so BVN records. One V among them is enough to
    // end it.
    t.survey(QStringLiteral("UPDATE Satz61 SET L61BA = 'TS' WHERE L61LEHK = 'T1'"));
    EXPECT_EQ(WholeFormFindings(t, codes), QStringList{L("BVN")});
    t.survey(QStringLiteral("UPDATE Satz61 SET L61BA = 'V' WHERE L61LEHK = 'T2'"));
    EXPECT_EQ(WholeFormFindings(t, codes), QStringList());
    // WT does not count as a part-time kind, so BVN stays silent and only BVI2 records. It ends as
    // soon as T1 becomes WV.
    t.survey(QStringLiteral("UPDATE Satz61 SET L61BA = 'WT' WHERE L61LEHK = 'T2'"));
    EXPECT_EQ(WholeFormFindings(t, codes), QStringList{L("BVI2")});
    t.survey(QStringLiteral("UPDATE Satz61 SET L61BA = 'WV' WHERE L61LEHK = 'T1'"));
    EXPECT_EQ(WholeFormFindings(t, codes), QStringList());
    // Without teachers BVN is not called.
    Teachers(t, 0);
    EXPECT_EQ(WholeFormFindings(t, {L("BVN")}), QStringList());
}

// The school's activity hours of single reasons, in both hour models.
TEST(TeacherWholeFormHourChecksTest, TheSchoolsActivityHours)
{
    testing_support::InstalledSchool t;
    // Starts a new scenario: detail rows are cleared and two teachers of kind V are put in.
    // Between two calls the activities add up, which is how the steps below move from the limit to
    // just above it.
    const auto school = [&t](const char* form, const char* number, int units, const char* ownership = "1") {
        SetSchoolAndMinuteModel(t.app, form, units);
        t.app.school.SchoolFormNumber = L(number);
        t.app.school.SchoolOwnershipCode = L(ownership);
        ClearDetailRows(t);
        Teachers(t, 2, {{L("L61BA"), L("V")}});
    };
    const auto found = [&t](const char* code) { return WholeFormFindings(t, {L(code)}); };
    const QStringList none;

    school("G ", "02", 1);
    EXPECT_EQ(found("BU33"), none);
    Activity(t, "766", 2);
    // Inactive hours count: 2 + 1 = 3 is still allowed, and the 0.5 added next makes 3.5. Without
    // the inactive hour the sum would be only 2.5 and would pass.
    Activity(t, "766", 1, false);
    EXPECT_EQ(found("BU33"), none);
    Activity(t, "766", 0.5);
    EXPECT_EQ(found("BU33"), QStringList{L("BU33")});
    school("G ", "02", 45);
    // 3 lesson hours are 3 * 45 = 135 minutes; one minute more records.
    Activity(t, "766", 135);
    EXPECT_EQ(found("BU33"), none);
    Activity(t, "766", 1);
    EXPECT_EQ(found("BU33"), QStringList{L("BU33")});

    // BVJ: reason 330 at most twice the rows of reason 310.
    school("G ", "02", 1);
    // Five hours without any row of reason 310 pass here, so BVJ does not judge this school; the
    // following cases use form "H ".
    Activity(t, "330", 5);
    EXPECT_EQ(found("BVJ"), none);
    school("H ", "04", 1);
    // Rows are counted, not their hours: two rows allow 2 * 2 = 4 hours, and 4.5 record. In the
    // minute model one row allows 2 * 45 = 90 minutes, although its own value is just 1.
    Activity(t, "310", 1);
    Activity(t, "310", 1);
    Activity(t, "330", 4);
    EXPECT_EQ(found("BVJ"), none);
    Activity(t, "330", 0.5);
    EXPECT_EQ(found("BVJ"), QStringList{L("BVJ")});
    school("H ", "04", 45);
    Activity(t, "310", 1);
    Activity(t, "330", 90);
    EXPECT_EQ(found("BVJ"), none);
    Activity(t, "330", 1);
    EXPECT_EQ(found("BVJ"), QStringList{L("BVJ")});

    // BVK: reason 340 at most one lesson hour per row of reason 320.
    school("G ", "02", 1);
    // One row of reason 320 allows 1 hour, so 1.25 record; in minutes the limit is 45 and 46
    // record. The Waldorf school passes with 5 hours and no such row.
    Activity(t, "320", 1);
    Activity(t, "340", 1);
    EXPECT_EQ(found("BVK"), none);
    Activity(t, "340", 0.25);
    EXPECT_EQ(found("BVK"), QStringList{L("BVK")});
    school("G ", "02", 45);
    Activity(t, "320", 1);
    Activity(t, "340", 45);
    EXPECT_EQ(found("BVK"), none);
    Activity(t, "340", 1);
    EXPECT_EQ(found("BVK"), QStringList{L("BVK")});
    school("FW", "02", 1);
    Activity(t, "340", 5);
    EXPECT_EQ(found("BVK"), none);

    // BVL: the limit of the school form, scaled in the minute model.
    school("H ", "04", 1);
    // The limit for this school is 8 lesson hours, or 8 * 45 = 360 minutes. The school of form "G
    // " passes even with 80.
    Activity(t, "590", 8);
    EXPECT_EQ(found("BVL"), none);
    Activity(t, "590", 0.25);
    EXPECT_EQ(found("BVL"), QStringList{L("BVL")});
    school("H ", "04", 45);
    Activity(t, "590", 360);
    EXPECT_EQ(found("BVL"), none);
    Activity(t, "590", 1);
    EXPECT_EQ(found("BVL"), QStringList{L("BVL")});
    school("G ", "02", 1);
    Activity(t, "590", 80);
    EXPECT_EQ(found("BVL"), none);

    // BVLA: a public school with grades 8 to 10 needs reason 590.
    const auto classOf = [&t](const char* grade, const char* partGrade) {
        // The class name is grade and part grade joined, so "07" with part grade "10" becomes
        // "0710" and stands beside the plain "07" added before it. The rows go to 100001, the
        // number that SetSchoolAndMinuteModel selects.
        t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81KLAK, K81JG, K81JGT) VALUES ('100001', ?, ?, ?)"),
                 {QString(L(grade) + L(partGrade)), L(grade), L(partGrade)});
    };
    school("R ", "10", 1);
    classOf("09", "");
    EXPECT_EQ(found("BVLA"), QStringList{L("BVLA")});
    // An inactive row of reason 590 is enough to satisfy BVLA.
    Activity(t, "590", 1, false);
    EXPECT_EQ(found("BVLA"), none);
    school("R ", "10", 1, "2");
    classOf("09", "");
    EXPECT_EQ(found("BVLA"), none);
    school("R ", "10", 1);
    classOf("07", "");
    EXPECT_EQ(found("BVLA"), none);
    // Grade 07 alone is out of range, but the part grade 10 brings the class into it.
    classOf("07", "10");
    EXPECT_EQ(found("BVLA"), QStringList{L("BVLA")});
    // Form BK records without any class row, so the grades are not what decides there. The
    // ownership code "2" silences it, as it does for form "R ".
    school("BK", "30", 1);
    EXPECT_EQ(found("BVLA"), QStringList{L("BVLA")});
    school("BK", "30", 1, "2");
    EXPECT_EQ(found("BVLA"), none);
    school("G ", "02", 1);
    classOf("09", "");
    EXPECT_EQ(found("BVLA"), none);

    // BVM: one teacher without another school is enough; at a Waldorf
    // school without teachers it records, elsewhere it is not called.
    school("G ", "02", 1);
    t.survey(QStringLiteral("UPDATE Satz61 SET L61AND = 'A'"));
    EXPECT_EQ(found("BVM"), QStringList{L("BVM")});
    // A blank counts as no other school, and this one teacher is enough to end the finding.
    t.survey(QStringLiteral("UPDATE Satz61 SET L61AND = ' ' WHERE L61LEHK = 'T1'"));
    EXPECT_EQ(found("BVM"), none);
    Teachers(t, 0);
    EXPECT_EQ(found("BVM"), none);
    school("FW", "02", 1);
    // Has to follow school(), which puts in two teachers of its own.
    Teachers(t, 0);
    EXPECT_EQ(found("BVM"), QStringList{L("BVM")});
}

// BVP and BVQ in both hour models; a sum that cannot be taken decides
// nothing rather than comparing what was summed so far.
TEST(TeacherWholeFormStaffChecksTest, HoursOfReasons936And525)
{
    testing_support::InstalledSchool t;
    const auto found = [&t]() { return WholeFormFindings(t, {L("BVP"), L("BVQ"), L("BU33")}); };
    struct SumCase {
        int units;
        const char* reason;
        std::vector<double> hours;
        QStringList expected;
    };
    // BVP allows 1 lesson hour of reason 936 and BVQ 6 hours of reason 525, in minutes 45 and 6 *
    // 45 = 270. Split rows are summed: 0.5 + 0.5 passes, 4 + 2.5 = 6.5 records. The last case has
    // to be one with a finding, because the end of the test expects to read it back.
    const std::vector<SumCase> cases = {
        {1, "936", {0.5, 0.5}, {}},
        {1, "936", {1.5}, {L("BVP")}},
        {45, "936", {45}, {}},
        {45, "936", {46}, {L("BVP")}},
        {1, "525", {6}, {}},
        {1, "525", {4, 2.5}, {L("BVQ")}},
        {45, "525", {270}, {}},
        {45, "525", {271}, {L("BVQ")}},
    };
    for (const SumCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reason << " in units of " << c.units);
        SetSchoolAndMinuteModel(t.app, "G ", c.units);
        ClearDetailRows(t);
        Teachers(t, 1);
        // The rows are inactive and are summed all the same.
        for (double h : c.hours)
            Activity(t, c.reason, h, false);
        EXPECT_EQ(found(), c.expected);
    }
    // Without the activity rows the teachers' hours cannot be derived: the
    // run ends before its checks and the findings of the last run stay.
    SetSchoolAndMinuteModel(t.app, "G ", 1);
    t.survey(QStringLiteral("DROP TABLE Satz65"));
    // Clears earlier messages, so that the single one counted below comes from the run without
    // Satz65.
    t.ui.messages.clear();
    // BVQ was stored by the last case of the table, 271 minutes. Reading it back shows that the
    // aborted run neither deleted nor replaced the stored findings.
    EXPECT_EQ(found(), QStringList{L("BVQ")});
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(L("Fehler beim Einlesen der Prüfdaten")));
}

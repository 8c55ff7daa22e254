/*
 * Exercises the plausibility checks on teachers code by code and compares the findings with
 * expected lists. Builders such as Names, Codes, Licences and Qualified return functions that fill
 * an in-memory TeacherRecord; RunCheckCases sets the school form, applies the builder and compares
 * the recorded codes. Checks that read stored rows find them in an InstalledSchool database, and
 * two tests go through RunTeacherChecks and read PlausiTabelle back. The last tests hold the
 * function tables against the error catalogue and the calling order. The school kind is set before
 * rule tables are loaded and before a check runs.
 */
#include "surveys/lid/checks/TeacherCheckFamilies.h"
#include "surveys/lid/checks/TeacherCheckRules.h"
#include "surveys/lid/checks/TeacherCheckRun.h"

#include "TeacherCheckCall.h"
#include "TeacherFixture.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "plausi/rules/CheckRunRuleTables.h"
#include "support/InstalledSchool.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <functional>

using namespace surveys::lid::checks;
using lid_testing::Findings;
using lid_testing::L;
using plausi::CheckRunMode;

namespace {

// Reduces the findings of one check on one record to their codes, in the order Findings returns
// them. A quiet check gives an empty list and one that records twice gives its code twice, so
// comparing this list also catches surplus findings.
QStringList RecordedCodes(core::App& app, const QString& code, const TeacherRecord& record)
{
    QStringList codes;
    // Codes are compared without padding; a Symbol with blanks at its end would otherwise differ
    // from the plain code in the case table.
    for (const plausi::Finding& f : Findings(app, code, record))
        codes.append(f.Symbol.trimmed());
    return codes;
}

// One row of a case table. The members are filled by position from braced lists, so their order is
// part of the format. A new member belongs at the end, with a default that suits the rows that
// leave it out.
struct CheckCase {
    const char* code;
    const char* form;  // "G ", "BK", "FW"
    // Gets the record and also the row inside that same record, so a builder can write fields
    // through the first argument and child rows or the age through the second. It is applied to a
    // fresh TeacherRecord for each case; what it leaves alone keeps its default.
    std::function<void(plausi::data::TeacherCheckRow&, TeacherRecord&)> teacher;
    // True expects exactly one finding, carrying the code of this row; false expects none. A check
    // that records a different code, or its own code twice, fails in both cases.
    bool records;
    // With the default of 1 a row states its hours directly. Rows with 45 state the same limit in
    // smaller units, as in 27 * 45 = 1215 for BI8.
    int unitsPerLessonHour = 1;
};

// Runs the rows one after the other in the same app, so form and units are set anew for each row
// and nothing carries over from the one before. The expectations are EXPECT, not ASSERT: a failing
// row is reported and the later rows still run. With loadRuleTables the rule tables are loaded
// again per row, after the form has been set.
void RunCheckCases(core::App& app, const std::vector<CheckCase>& cases, bool loadRuleTables = false)
{
    int row = 0;
    for (const CheckCase& c : cases) {
        // A table row has no name of its own, so a failure is located by its position counted from
        // 0, together with code and form. The counter advances only here and must stay at one step
        // per row.
        SCOPED_TRACE(testing::Message() << "row " << row++ << " " << c.code << " at '" << c.form << "'");
        lid_testing::SetSchoolKind(app, QStringLiteral("100001"), QString::fromLatin1(c.form));
        // Assigned after the school kind, so the number in the row is the one the check sees,
        // whatever the call above leaves in the school settings.
        app.school.UnitsPerLessonHour = c.unitsPerLessonHour;
        if (loadRuleTables)
            EXPECT_TRUE(plausi::LoadRuleTablesOf(app, plausi::RuleTableRun::Teachers).ok());
        TeacherRecord r;
        c.teacher(r.teacher, r);
        const QStringList recorded = RecordedCodes(app, QString::fromLatin1(c.code), r);
        EXPECT_EQ(recorded, c.records ? QStringList{QString::fromLatin1(c.code)} : QStringList());
    }
}

using T = plausi::data::TeacherCheckRow;
using R = TeacherRecord;

// The returned function keeps the two pointers, not copies of the texts. That works for string
// literals, which live as long as the program; the address of a temporary text would dangle by the
// time the row runs.
auto Names(const char* surname, const char* first)
{
    return [=](T& t, R&) {
        t.L61LNAM = L(surname);
        t.L61VNAM = L(first);
    };
}

TEST(TeacherNameChecksTest, TheWrittenFormOfTheNames)
{
    testing_support::TestApp t;
    // AA5 trims before it counts letters, so " M " is recorded, while an empty name is not. AA6
    // accepts apostrophe, blank, hyphen and ü, but no digit, full stop, bracket, quotation mark or
    // euro sign. AA7 looks for a blank beside the hyphen of the surname; the first name "Anna -
    // Lena" leaves it quiet. AA8 wants the exact word followed by more: "Herr" alone, "Herrmann"
    // and "herr Meier" stay quiet. At FW the first two are quiet, while AA7 and AA8 still record.
    RunCheckCases(t.app, {
        {"AA5", "G ", Names("M", "Anna"), true},
        {"AA5", "G ", Names(" M ", "Anna"), true},
        {"AA5", "G ", Names("Meier", "A"), true},
        {"AA5", "G ", Names("", ""), false},
        {"AA5", "G ", Names("Meier", "Anna"), false},
        {"AA5", "FW", Names("M", "A"), false},
        {"AA6", "G ", Names("Meier2", "Anna"), true},
        {"AA6", "BK", Names("Meier?", "Anna"), true},
        {"AA6", "G ", Names("Meier (neu)", "Anna"), true},
        {"AA6", "G ", Names("Meier.", "Anna"), true},
        {"AA6", "G ", Names("Meier", "An\"na"), true},
        {"AA6", "G ", Names("Meier", "Anna€"), true},
        {"AA6", "G ", Names("O'Brien", "Anna Lena"), false},
        {"AA6", "G ", Names("Meier-Schulz", "Jürgen"), false},
        {"AA6", "FW", Names("Meier2", "Anna"), false},
        {"AA7", "G ", Names("Meier -Schulz", ""), true},
        {"AA7", "G ", Names("Meier - Schulz", ""), true},
        {"AA7", "FW", Names("Meier- Schulz", ""), true},
        {"AA7", "G ", Names("Meier-Schulz", "Anna - Lena"), false},
        {"AA8", "G ", Names("Herr", ""), false},
        {"AA8", "G ", Names("Herr Meier", ""), true},
        {"AA8", "G ", Names("Herrmann", ""), false},
        {"AA8", "G ", Names("herr Meier", ""), false},
        {"AA8", "G ", Names("Meier", "Frau Anna"), true},
        {"AA8", "FW", Names("Meier", "Frau Anna"), true},
        {"AA8", "G ", Names("Meier", "Anna"), false},
    });
}

// Builds a teacher from pairs of field and text. Pointers to members let a table row name just the
// fields its check reads, whatever their number, without a separate builder for each combination.
auto Codes(std::initializer_list<std::pair<QString T::*, const char*>> fields, qint64 age = 0)
{
    // The texts are converted and copied into a vector that the returned function owns, so it does
    // not depend on how long the braced list of the caller lives.
    std::vector<std::pair<QString T::*, QString>> v;
    for (const auto& [m, s] : fields)
        v.emplace_back(m, L(s));
    return [v, age](T& t, R& r) {
        for (const auto& [m, s] : v)
            t.*m = s;
        // Written even when the caller gives no age. The default of 0 then stands for a teacher
        // without a usable age, which BJ1 and BJ2 leave without a finding.
        r.TeacherAgeNumber = age;
    };
}

// A TestApp is enough for these rows: what they compare sits in the record and the school
// settings, and RunCheckCases is not asked to load rule tables. AD81 takes the nationality as it
// is written, since "199" is recorded and " 199" with a leading blank is not.
TEST(TeacherMasterDataChecksTest, CombinationsOfTheTeachersOwnCodes)
{
    testing_support::TestApp t;
    // Limits are tried on both sides. BJ1 accepts ages from 550000 to 610000, both included; BJ2
    // accepts from 600000 with P and from 550000 with U. The limit of BI8 grows with the units: at
    // G 27 * 45 = 1215 still passes and 1215,5 does not, at BK 24.5 * 45 = 1102.5 passes and 1103
    // does not. BG and BI6 read the same text differently: "0,5" counts as 0 for BG but not for
    // BI6.
    RunCheckCases(t.app, {
        {"AD81", "G ", Codes({{&T::L61NAT, "199"}}), true},
        {"AD81", "G ", Codes({{&T::L61NAT, "599"}}), true},
        {"AD81", "G ", Codes({{&T::L61NAT, " 199"}}), false},
        {"AD81", "G ", Codes({{&T::L61NAT, ""}}), false},
        {"AD81", "G ", Codes({{&T::L61NAT, "000"}}), false},
        {"BD", "G ", Codes({{&T::L61RV, "P"}, {&T::L61NAT, "124"}}), false},
        {"BD", "G ", Codes({{&T::L61RV, "P"}, {&T::L61NAT, "000"}}), true},
        {"BD", "BK", Codes({{&T::L61RV, "W"}, {&T::L61NAT, "181"}}), false},
        {"BD", "G ", Codes({{&T::L61RV, "B"}, {&T::L61NAT, "000"}}), false},
        {"BD", "G ", Codes({{&T::L61RV, "P"}, {&T::L61NAT, "  "}}), false},
        {"BD", "FW", Codes({{&T::L61RV, "P"}, {&T::L61NAT, "000"}}), false},
        {"BG", "G ", Codes({{&T::L61AND, "B"}, {&T::L61PS, "0"}}), true},
        {"BG", "G ", Codes({{&T::L61AND, "B"}, {&T::L61PS, "0,5"}}), true},  // read up to the comma
        {"BG", "G ", Codes({{&T::L61AND, "B"}, {&T::L61PS, "1"}}), false},
        {"BG", "G ", Codes({{&T::L61AND, "A"}, {&T::L61PS, "0"}}), false},
        {"BI6", "G ", Codes({{&T::L61PS, "0"}, {&T::L61BA, "V"}, {&T::L61AND, ""}}), true},
        {"BI6", "G ", Codes({{&T::L61PS, "0"}, {&T::L61BA, "WT"}, {&T::L61AND, ""}}), false},
        {"BI6", "G ", Codes({{&T::L61PS, "0"}, {&T::L61BA, "V"}, {&T::L61AND, "A"}}), false},
        {"BI6", "G ", Codes({{&T::L61PS, "0,5"}, {&T::L61BA, "V"}, {&T::L61AND, ""}}), false},
        {"BI6", "G ", Codes({{&T::L61PS, ""}, {&T::L61BA, "V"}, {&T::L61AND, ""}}), false},  // not called
        {"BI7", "G ", Codes({{&T::L61BA, "X"}, {&T::L61AND, "A"}}), true},
        {"BI7", "G ", Codes({{&T::L61BA, "X"}, {&T::L61AND, "B"}}), true},
        {"BI7", "G ", Codes({{&T::L61BA, "X"}, {&T::L61AND, "V"}}), false},
        {"BI7", "G ", Codes({{&T::L61BA, "V"}, {&T::L61AND, "A"}}), false},
        {"BI8", "G ", Codes({{&T::L61AND, "V"}, {&T::L61PS, "27"}}), false},
        {"BI8", "G ", Codes({{&T::L61AND, "V"}, {&T::L61PS, "27,5"}}), true},
        {"BI8", "BK", Codes({{&T::L61AND, "V"}, {&T::L61PS, "24,5"}}), false},
        {"BI8", "BK", Codes({{&T::L61AND, "V"}, {&T::L61PS, "25"}}), true},
        {"BI8", "G ", Codes({{&T::L61AND, "V"}, {&T::L61PS, "1215"}}), false, 45},
        {"BI8", "G ", Codes({{&T::L61AND, "V"}, {&T::L61PS, "1215,5"}}), true, 45},
        {"BI8", "BK", Codes({{&T::L61AND, "V"}, {&T::L61PS, "1102,5"}}), false, 45},
        {"BI8", "BK", Codes({{&T::L61AND, "V"}, {&T::L61PS, "1103"}}), true, 45},
        {"BI8", "FW", Codes({{&T::L61AND, "V"}, {&T::L61PS, "40"}}), false},
        {"BI8", "G ", Codes({{&T::L61AND, "A"}, {&T::L61PS, "40"}}), false},
        {"BI8", "G ", Codes({{&T::L61AND, "V"}, {&T::L61PS, "viel"}}), false},  // no number: the trap, no finding
        {"BJ1", "G ", Codes({{&T::L61BA, "VA"}}, 549999), true},
        {"BJ1", "G ", Codes({{&T::L61BA, "VA"}}, 550000), false},
        {"BJ1", "G ", Codes({{&T::L61BA, "VA"}}, 610000), false},
        {"BJ1", "G ", Codes({{&T::L61BA, "VA"}}, 610001), true},
        {"BJ1", "G ", Codes({{&T::L61BA, "VA"}}, 0), false},
        {"BJ1", "G ", Codes({{&T::L61BA, "V"}}, 100000), false},
        {"BJ2", "G ", Codes({{&T::L61BA, "AT"}, {&T::L61RV, "P"}}, 599999), true},
        {"BJ2", "G ", Codes({{&T::L61BA, "AT"}, {&T::L61RV, "P"}}, 600000), false},
        {"BJ2", "G ", Codes({{&T::L61BA, "AT"}, {&T::L61RV, "U"}}, 549999), true},
        {"BJ2", "G ", Codes({{&T::L61BA, "AT"}, {&T::L61RV, "U"}}, 550000), false},
        {"BJ2", "G ", Codes({{&T::L61BA, "AT"}, {&T::L61RV, "B"}}, 100000), false},
        {"BJ2", "FW", Codes({{&T::L61BA, "AT"}, {&T::L61RV, "P"}}, 500000), false},
        {"BJ2", "G ", Codes({{&T::L61BA, "AT"}, {&T::L61RV, "P"}}, 0), false},
    });
}

TEST(TeacherRowChecksTest, TheFieldsOfTheTeachersRow)
{
    testing_support::InstalledSchool t;
    // The sample code tables: Geschlecht 3, 4, 5; Nationalitäten 000, 121
    // and an empty key; Rechtsverhältnis L, U; Beschäftigungsart V, T;
    // AndereSchule 1.
    const auto full = [](T& t, R&) {
        // A complete row that AC leaves quiet. The codes 4, L and V are keys of the sample tables
        // named above, so a finding on a row built from this one points to the field that was
        // replaced.
        t.L61LEHK = L("AB");
        t.L61LNAM = L("Meier");
        t.L61VNAM = L("Anna");
        t.L61TT = L("01");
        t.L61MM = L("02");
        t.L61JJ = L("1970");
        t.L61MW = L("4");
        t.L61RV = L("L");
        t.L61BA = L("V");
    };
    // Gives a row that differs from the complete one in a single field, so each table line shows
    // what that one value does.
    const auto fullWith = [full](QString T::*m, const char* v) {
        // The complete row has to be written first; in the other order it would put the good value
        // back over the one under test. With L61TT and "32" the birth date ends as 32, 02, 1970.
        return [full, m, v](T& t, R& r) {
            full(t, r);
            t.*m = L(v);
        };
    };
    // BA judges day and month without the year: 29.02. passes, 30.02. and 31.04. do not, and day
    // 32 is left to AD341. AD343 accepts 1943 to 2005, both included. BB depends on L61RV: with L
    // the years 1957 to 1996 pass, with P 2003 passes, with U 1943, while W refuses 1972. AC asks
    // for less at FW, where surname and day may be missing but L61BA may not. The closing true
    // loads the rule tables for each row.
    RunCheckCases(t.app, {
        {"AC", "G ", full, false},
        {"AC", "G ", fullWith(&T::L61BA, ""), true},
        {"AC", "G ", fullWith(&T::L61LNAM, "  "), true},
        {"AC", "BK", fullWith(&T::L61RV, ""), true},
        {"AC", "WB", fullWith(&T::L61TT, ""), true},
        {"AC", "FW", [full](T& t, R& r) { full(t, r); t.L61LNAM.clear(); t.L61TT.clear(); }, false},
        {"AC", "FW", fullWith(&T::L61BA, ""), true},
        {"AC2", "G ", Names("Meier", ""), true},
        {"AC2", "G ", Names("", "Anna"), true},
        {"AC2", "G ", Names("", " "), false},
        {"AC2", "FW", Names("Meier", ""), false},
        {"AD31", "G ", fullWith(&T::L61LEHK, "ÄB-1"), false},
        {"AD31", "G ", fullWith(&T::L61LEHK, "A B "), false},
        {"AD31", "G ", fullWith(&T::L61LEHK, "Ab"), true},
        {"AD31", "G ", fullWith(&T::L61LEHK, "1AB"), true},
        {"AD31", "G ", fullWith(&T::L61LEHK, " AB"), true},
        {"AD31", "G ", fullWith(&T::L61LEHK, "AßB"), true},
        {"AD31", "FW", fullWith(&T::L61LEHK, "A_B"), true},
        {"AD31", "G ", fullWith(&T::L61LEHK, "   "), true},
        {"AD32", "G ", Names("von der Heide", ""), false},
        {"AD32", "G ", Names("de la Cruz", ""), false},
        {"AD32", "G ", Names("'t Hooft", ""), true},
        {"AD32", "G ", Names("meier", ""), true},
        {"AD32", "G ", Names("özdemir", ""), true},
        {"AD32", "G ", Names("Özdemir", ""), false},
        {"AD32", "G ", Names("vonMeier", ""), true},
        {"AD32", "FW", Names("meier", ""), false},
        {"AD321", "G ", Names("MEIER", ""), true},
        {"AD321", "G ", Names("Meier", ""), false},
        {"AD321", "G ", Names("M", ""), false},
        {"AD33", "G ", Names("", "anna"), true},
        {"AD33", "G ", Names("", "Anna"), false},
        {"AD331", "G ", Names("", "ANNA"), true},
        {"AD331", "FW", Names("", "ANNA"), false},
        {"AD341", "G ", fullWith(&T::L61TT, ""), true},
        {"AD341", "G ", fullWith(&T::L61TT, "32"), true},
        {"AD341", "G ", fullWith(&T::L61TT, "31"), false},
        {"AD341", "FW", fullWith(&T::L61TT, ""), false},
        {"AD342", "G ", fullWith(&T::L61MM, " "), true},
        {"AD342", "FW", fullWith(&T::L61MM, "13"), true},
        {"AD342", "G ", fullWith(&T::L61MM, "12"), false},
        {"AD343", "G ", fullWith(&T::L61JJ, "1943"), false},
        {"AD343", "G ", fullWith(&T::L61JJ, "2005"), false},
        {"AD343", "G ", fullWith(&T::L61JJ, "1942"), true},
        {"AD343", "FW", fullWith(&T::L61JJ, "2006"), true},
        {"AD343", "G ", fullWith(&T::L61JJ, ""), true},
        {"AD344", "G ", fullWith(&T::L61MW, "4"), false},
        {"AD344", "G ", fullWith(&T::L61MW, "W"), true},
        {"AD344", "FW", fullWith(&T::L61MW, ""), true},
        {"AD35", "G ", fullWith(&T::L61NAT, "121"), false},
        {"AD35", "G ", fullWith(&T::L61NAT, ""), false},
        {"AD35", "G ", fullWith(&T::L61NAT, "999"), true},
        {"AD36", "G ", fullWith(&T::L61RV, ""), true},
        {"AD36", "G ", fullWith(&T::L61RV, "X"), true},
        {"AD36", "G ", fullWith(&T::L61RV, "U"), false},
        {"AD36", "FW", fullWith(&T::L61RV, ""), false},
        {"AD37", "FW", fullWith(&T::L61BA, ""), true},
        {"AD37", "G ", fullWith(&T::L61BA, "v"), true},
        {"AD37", "G ", fullWith(&T::L61BA, "T"), false},
        {"AD38", "G ", fullWith(&T::L61AND, ""), false},
        {"AD38", "G ", fullWith(&T::L61AND, "1"), false},
        {"AD38", "G ", fullWith(&T::L61AND, "9"), true},
        {"BA", "G ", [](T& t, R&) { t.L61TT = L("31"); t.L61MM = L("04"); }, true},
        {"BA", "G ", [](T& t, R&) { t.L61TT = L("29"); t.L61MM = L("02"); }, false},
        {"BA", "G ", [](T& t, R&) { t.L61TT = L("30"); t.L61MM = L("02"); }, true},
        {"BA", "G ", [](T& t, R&) { t.L61TT = L("31"); t.L61MM = L("12"); }, false},
        {"BA", "G ", [](T& t, R&) { t.L61TT = L("32"); t.L61MM = L("04"); }, false},
        {"BA", "FW", [](T& t, R&) { t.L61TT = L("31"); t.L61MM = L("04"); }, false},
        {"BB", "G ", fullWith(&T::L61JJ, "1957"), false},
        {"BB", "G ", fullWith(&T::L61JJ, "1996"), false},
        {"BB", "G ", fullWith(&T::L61JJ, "1956"), true},
        {"BB", "G ", fullWith(&T::L61JJ, "1997"), true},
        {"BB", "G ", fullWith(&T::L61JJ, ""), true},
        {"BB", "G ", [full](T& t, R& r) { full(t, r); t.L61RV = L("P"); t.L61JJ = L("2003"); }, false},
        {"BB", "G ", [full](T& t, R& r) { full(t, r); t.L61RV = L("W"); t.L61JJ = L("1972"); }, true},
        {"BB", "G ", [full](T& t, R& r) { full(t, r); t.L61RV = L("U"); t.L61JJ = L("1943"); }, false},
        {"BB", "FW", fullWith(&T::L61JJ, "1900"), false},
    }, true);
}

// Uniqueness looks at the teachers as they stand: in mode 1 an earlier
// teacher's day and month are already padded when a later one is checked.
TEST(TeacherRowChecksTest, UniquenessOverTheLoadedTeachers)
{
    // The teachers have to be stored rather than built in memory, because a uniqueness check
    // compares one teacher with the others of the school.
    testing_support::InstalledSchool t;
    lid_testing::SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
    // The teachers share names, year and L61MW, so code, day and month alone decide which of them
    // match.
    const auto add = [&t](qint64 id, const char* code, const char* day, const char* month) {
        lid_testing::AddTeacher(t, QStringLiteral("100001"), id, L(code),
                                {{L("L61LNAM"), L("Meier")}, {L("L61VNAM"), L("Anna")}, {L("L61TT"), L(day)},
                                 {L("L61MM"), L(month)}, {L("L61JJ"), L("1970")}, {L("L61MW"), L("4")}});
    };
    // While AA is checked, AB still holds the unpadded "1" and "2", so no match is found. When AB
    // is checked, AA already holds "01" and "02", and AB alone records AA1. The two XX rows are
    // two digits wide from the start, so each finds the other and records AA1, and their shared
    // code adds AA0 to both.
    add(1, "AA", "1", "2");
    add(2, "AB", "1", "2");
    add(3, "XX", "05", "06");
    add(4, "XX", "05", "06");
    // The run gets a table of its own with just the two uniqueness checks. With the full table,
    // findings of other checks on these sparse teachers would land in PlausiTabelle too and break
    // the exact comparison.
    TeacherCheckTable only;
    for (const char* code : {"AA0", "AA1"})
        only.insert(L(code), TeacherCheckFunctions().value(L(code)));
    RunTeacherChecks(t.app, CheckRunMode::AllRecords, nullptr, only);
    // Each entry joins teacher code and check code, as in "AB AA1", so one comparison covers who
    // got which finding and how often.
    QStringList found;
    auto rs = t.app.db.AdminDb->openRecordset(
        QStringLiteral("SELECT Id, Symbol FROM PlausiTabelle WHERE zSNR = '100001' AND Beleg = 6"));
    for (platform::db::Recordset& r = *rs.value(); !r.eof(); (void)r.moveNext())
        found.append(r.value(0).toString() + u' ' + r.value(1).toString().trimmed());
    EXPECT_EQ(found, (QStringList{L("AB AA1"), L("XX AA0"), L("XX AA1"), L("XX AA0"), L("XX AA1")}));
}

// Extends Codes by Lehramt rows: the fields are set as there, and each licence code becomes one
// row in satz62. An empty list of codes leaves the teacher without rows, which keeps BK1 quiet.
auto Licences(std::initializer_list<const char*> codes, std::initializer_list<std::pair<QString T::*, const char*>> fields)
{
    // Codes is called without an age, so teachers built here have the age 0.
    auto set = Codes(fields);
    std::vector<QString> la;
    for (const char* c : codes)
        la.push_back(L(c));
    // The fields are written before the rows, since each row takes over the L61LEHK of the
    // teacher. Appending first would give the rows an old code whenever the table line sets
    // L61LEHK.
    return [set, la](T& t, R& r) {
        set(t, r);
        for (const QString& c : la)
            r.children.satz62.append({t.L61LEHK, c});
    };
}

// Builds satz64 rows from pairs of subject and second value. The code column stays empty and the
// L61LEHK of the teacher is not touched here, so none of these rows is given the code of a
// particular teacher.
auto Subjects(std::initializer_list<std::pair<const char*, const char*>> rows)
{
    std::vector<std::pair<QString, QString>> v;
    for (const auto& [lb, q] : rows)
        v.emplace_back(L(lb), L(q));
    return [v](T&, R& r) {
        for (const auto& [lb, q] : v)
            r.children.satz64.append({QString(), lb, q});
    };
}

TEST(TeacherLicenceChecksTest, LicencesAndTrainingSubjects)
{
    testing_support::TestApp t;
    // BK1 wants 15 and 98 together under W and refuses 98 under B. BK6 is quiet for 2000 and 2005
    // but records 96 for 2003, even next to the accepted 60. BK7 trims L61BA, so " T" passes with
    // 65 and B while "TA" does not. BK8 allows 65 up to 30 hours, or 30 * 45 = 1350 in units of
    // 45; a text that is no number gives no finding. BL2 finds M twice although D stands between,
    // treats two blank subjects as equal and keeps "M" and "m" apart.
    RunCheckCases(t.app, {
        {"BK1", "G ", Licences({"15", "98"}, {{&T::L61RV, "W"}}), false},
        {"BK1", "G ", Licences({"15"}, {{&T::L61RV, "W"}}), true},
        {"BK1", "G ", Licences({"98"}, {{&T::L61RV, "B"}}), true},
        {"BK1", "G ", Licences({}, {{&T::L61RV, "W"}}), false},
        {"BK1", "FW", Licences({"98"}, {{&T::L61RV, "B"}}), false},
        {"BK6", "G ", Licences({"96"}, {{&T::L61JJ, "2000"}}), false},
        {"BK6", "G ", Licences({"96"}, {{&T::L61JJ, "2005"}}), false},
        {"BK6", "G ", Licences({"60", "65"}, {{&T::L61JJ, "2003"}}), false},
        {"BK6", "G ", Licences({"60", "96"}, {{&T::L61JJ, "2003"}}), true},
        {"BK6", "FW", Licences({"96"}, {{&T::L61JJ, "2003"}}), false},
        {"BK7", "G ", Licences({"65"}, {{&T::L61RV, "B"}, {&T::L61BA, " T"}}), false},
        {"BK7", "G ", Licences({"65"}, {{&T::L61RV, "B"}, {&T::L61BA, "TA"}}), true},
        {"BK7", "G ", Licences({"65"}, {{&T::L61RV, "L"}, {&T::L61BA, "T"}}), true},
        {"BK7", "G ", Licences({"60"}, {{&T::L61RV, "L"}, {&T::L61BA, "V"}}), false},
        {"BK8", "G ", Licences({"65"}, {{&T::L61PS, "30"}}), false},
        {"BK8", "G ", Licences({"65"}, {{&T::L61PS, "30,5"}}), true},
        {"BK8", "G ", Licences({"65"}, {{&T::L61PS, "1350"}}), false, 45},
        {"BK8", "G ", Licences({"65"}, {{&T::L61PS, "1351"}}), true, 45},
        {"BK8", "G ", Licences({"65"}, {{&T::L61PS, "x"}}), false},
        {"BK8", "G ", Licences({"60"}, {{&T::L61PS, "40"}}), false},
        {"BL1", "G ", Subjects({{"", "X"}}), true},
        {"BL1", "G ", Subjects({{"D", ""}}), false},
        {"BL1", "FW", Subjects({{"", "X"}}), false},
        {"BL2", "G ", Subjects({{"M", "1"}, {"D", "1"}, {"M", "2"}}), true},
        {"BL2", "G ", Subjects({{"", "1"}, {"", "2"}}), true},
        {"BL2", "G ", Subjects({{"M", "1"}}), false},
        {"BL2", "G ", Subjects({{"M", "1"}, {"m", "1"}}), false},
        {"BL2", "FW", Subjects({{"M", "1"}, {"M", "2"}}), false},
    });
}

// BK6 lists every licence code of the older list in its detail text.
TEST(TeacherLicenceChecksTest, TheDetailTextOfBK6)
{
    // Here the check is called through its bound entry in the run definition instead of through
    // RunCheckCases, because the text in Info is under test and not only the code.
    testing_support::TestApp t;
    lid_testing::SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
    // With a single function in the table, the definition has one bound check, and index 0 below
    // is certain to be BK6.
    TeacherCheckTable only;
    only.insert(L("BK6"), TeacherCheckFunctions().value(L("BK6")));
    TeacherRunCalls calls;
    const auto def = TeacherCheckRunDefinition(t.app, only, calls);
    TeacherRun run(t.app, def, CheckRunMode::AllRecords);
    TeacherRecord r;
    r.teacher.L61JJ = L("2002");
    // The code 60 stands between two codes of the older list, which shows that the text skips it
    // and still joins the others with a comma: 02, 60, 14 becomes "Lehramt: 02, 14".
    for (const char* la : {"02", "60", "14"})
        r.children.satz62.append({QString(), L(la)});
    // ASSERT and not EXPECT, because the next statement reads element 0 and must not be reached
    // with an empty list.
    ASSERT_EQ(def.boundRecordChecks.size(), 1);
    (void)def.boundRecordChecks.at(0).check(run, r, def.boundRecordChecks.at(0).data);
    // One finding for the record, although two licences offend: BK6 collects the codes in one
    // text, unlike AD411 and DI, which record per row. The ASSERT also guards the access to the
    // first finding.
    ASSERT_EQ(run.findings().size(), 1);
    EXPECT_EQ(run.findings().at(0).Info, L("Lehramt: 02, 14"));
}

// A teacher "AB" with active Lehramt codes, Fachrichtung rows (code and
// kind of qualification) and Lehrbefähigung codes.
auto Qualified(std::vector<const char*> la, std::vector<std::pair<const char*, const char*>> fr = {},
               std::vector<const char*> lb = {})
{
    // The lists are captured by value, so the returned function keeps its own vectors, though the
    // texts in them are still pointers to literals. The teacher code is set first because the rows
    // appended below copy it, and AC3 counts a row only if the codes are exactly equal.
    return [=](T& t, R& r) {
        t.L61LEHK = L("AB");
        for (const char* c : la)
            r.children.satz62.append({t.L61LEHK, L(c)});
        for (const auto& [code, kind] : fr)
            r.children.satz63.append({t.L61LEHK, L(code), L(kind)});
        for (const char* c : lb)
            r.children.satz64.append({t.L61LEHK, L(c), QString()});
    };
}

TEST(TeacherQualificationChecksTest, TheActiveLehramtRows)
{
    testing_support::TestApp t;
    // Differs from the teacher in letter case alone, "ab" against "AB". A comparison that ignores
    // case would count this row, and AC3 would wrongly stay quiet.
    const auto foreignRow = [](T& t, R& r) {
        t.L61LEHK = L("AB");
        r.children.satz62.append({L("ab"), L("08")});
    };
    // AC3 asks for a row, not for a filled code, so one blank Lehramt already satisfies it. AD416,
    // AD420, AD423 and AD424 want their code to stand alone: 98 with a blank second row is
    // recorded, 98 by itself is not. AD417 to AD419 refuse particular pairs, such as 58 with 61,
    // while 58 with 08 passes AD417. AC4 wants 52 as the only Lehramt together with GB, and only
    // the G rows record it. AD425 accepts 65 at G and refuses it at BK and FW.
    RunCheckCases(t.app, {
        {"AC3", "G ", Qualified({}), true},
        {"AC3", "G ", foreignRow, true},  // the stored code must be exactly the teacher's
        {"AC3", "G ", Qualified({""}), false},
        {"AC3", "BK", Qualified({"30"}), false},
        {"AC3", "FW", Qualified({}), false},
        {"AC4", "G ", Qualified({"52"}, {{"GB", ""}}), true},
        {"AC4", "G ", Qualified({"52"}), false},
        {"AC4", "G ", Qualified({"52", "10"}, {{"GB", ""}}), false},
        {"AC4", "G ", Qualified({}, {{"GB", ""}}), false},
        {"AC4", "BK", Qualified({"52"}, {{"GB", ""}}), false},
        {"AC4", "FW", Qualified({"52"}, {{"GB", ""}}), false},
        {"AD416", "G ", Qualified({"98"}), false},
        {"AD416", "G ", Qualified({"98", " "}), true},
        {"AD416", "FW", Qualified({"98", "08"}), false},
        {"AD417", "G ", Qualified({"58", "61"}), true},
        {"AD417", "G ", Qualified({"58", "08"}), false},
        {"AD417", "FW", Qualified({"58", "61"}), false},
        {"AD418", "BK", Qualified({"62", "59"}), true},
        {"AD418", "G ", Qualified({"59"}), false},
        {"AD419", "G ", Qualified({"57", "60"}), true},
        {"AD419", "G ", Qualified({"57", "61"}), false},
        {"AD420", "G ", Qualified({"64"}), false},
        {"AD420", "FW", Qualified({"64", ""}), true},
        {"AD423", "BK", Qualified({"63", "08"}), true},
        {"AD423", "G ", Qualified({"64", "08"}), false},
        {"AD424", "G ", Qualified({"65", "08"}), true},
        {"AD424", "G ", Qualified({"65"}), false},
        {"AD425", "G ", Qualified({"65"}), false},
        {"AD425", "BK", Qualified({"65"}), true},
        {"AD425", "FW", Qualified({"65"}), true},
        {"AD425", "GY", Qualified({"64"}), false},
    });
}

// The checks that read every stored Lehramt row of the teacher, inactive
// ones too: the findings with their detail texts, one per offending row for
// AD411.
TEST(TeacherQualificationChecksTest, EveryStoredLehramtRow)
{
    testing_support::InstalledSchool t;
    // The table is filled with a fixed set, so the expected findings do not hang on the sample
    // data. The codes 99, 9, 8 and xx are left out on purpose: AD411 can then meet unknown codes.
    t.keyTables(QStringLiteral("DELETE FROM Lehramt"));
    for (const char* code : {"08", "10", "52", "56", "57", "58", "61", "70"})
        t.keyTables(QStringLiteral("INSERT INTO Lehramt (Lehramt) VALUES (?)"), {L(code)});
    // Unlike CheckCase it expects detail texts, so it can tell no finding (an empty list) from one
    // finding without a text (a list with one empty string).
    struct StoredCase {
        const char* code;
        const char* form;
        std::vector<QVariant> stored;  // L62LA of the teacher's rows, all inactive
        QStringList infos;             // one per finding
    };
    // Stands for a Lehramt that is NULL in the database, as opposed to an empty text. AD411
    // records such a row with an empty detail, whereas AD412 and AD414 pass over it.
    const QVariant null;
    // AD411 gives one finding per unknown row, in the order stored. AD412 gives one finding even
    // for two repeated codes: 10, 10, 08, 08 yields just "Lehramt 08"; it compares texts, so "08"
    // and "8" differ, and blanks do not count as repeats. For AD413 the order matters: 70, 52, xx
    // is decided at 52, but with xx in front the check gives up and nothing is recorded.
    const std::vector<StoredCase> cases = {
        {"AD411", "G ", {L("08"), L("99"), null, L("9")}, {L("Lehramt 99"), QString(), L("Lehramt 9")}},
        {"AD411", "G ", {L("08"), L("10")}, {}},
        {"AD411", "FW", {L("99")}, {}},
        {"AD412", "G ", {L("08"), L("10"), L("08")}, {L("Lehramt 08")}},
        {"AD412", "G ", {L("10"), L("10"), L("08"), L("08")}, {L("Lehramt 08")}},
        {"AD412", "G ", {L(""), L(""), null}, {}},
        {"AD412", "G ", {L("08"), L("8")}, {}},
        {"AD413", "G ", {L("70"), L(" ")}, {}},
        {"AD413", "G ", {L("70"), L("52")}, {QString()}},
        {"AD413", "G ", {L("52"), L("70")}, {QString()}},
        {"AD413", "G ", {L("70"), L("52"), L("xx")}, {QString()}},  // stops before the code that is no number
        {"AD413", "G ", {L("xx"), L("70"), L("52")}, {}},
        {"AD414", "G ", {L("70"), L("52")}, {QString()}},
        {"AD414", "G ", {L("52"), null}, {}},
        {"AD414", "G ", {L("52"), L("08"), L("xx")}, {}},  // every row is compared first
        {"AD415", "G ", {L("56"), L("57")}, {}},
        {"AD415", "G ", {L("58"), L("08")}, {QString()}},
        {"AD415", "FW", {L("58"), L("08")}, {}},
        {"AD415", "G ", {L("O'")}, {}},  // a code with an apostrophe is only a code
    };
    int row = 0;
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << row++ << " " << c.code << " at '" << c.form << "'");
        lid_testing::SetSchoolKind(t.app, QStringLiteral("100001"), QString::fromLatin1(c.form));
        EXPECT_TRUE(plausi::LoadRuleTablesOf(t.app, plausi::RuleTableRun::Teachers).ok());
        // Rows of the previous case, and of the sample data, would otherwise add to the findings
        // of this one.
        t.survey(QStringLiteral("DELETE FROM Satz62"));
        // Stored as inactive, so a check that looked at active rows alone would find nothing here
        // and its case would fail.
        for (const QVariant& la : c.stored)
            lid_testing::AddChild(t, 62, QStringLiteral("100001"), 1, L("AB"),
                                  {{QStringLiteral("L62LA"), la}, {QStringLiteral("aktiv"), false}});
        // A row of another school is not the teacher's.
        lid_testing::AddChild(t, 62, QStringLiteral("100002"), 1, L("AB"), {{QStringLiteral("L62LA"), L("99")}});
        // Only the teacher code is filled and the child lists stay empty, so findings can come
        // from the stored rows alone. The code must equal the "AB" of those rows, or they would
        // not belong to this teacher.
        TeacherRecord r;
        r.teacher.L61LEHK = L("AB");
        QStringList infos;
        for (const plausi::Finding& f : Findings(t.app, QString::fromLatin1(c.code), r)) {
            // The code is checked for each finding as well, since the list compared below holds
            // just the detail texts.
            EXPECT_EQ(f.Symbol.trimmed(), QString::fromLatin1(c.code));
            infos.append(f.Info);
        }
        EXPECT_EQ(infos, c.infos);
    }
}

// Without any Lehramt code every stored row is unknown.
TEST(TeacherQualificationChecksTest, AnEmptyLehramtTableRefusesEveryRow)
{
    testing_support::InstalledSchool t;
    // Emptied before the rule tables are loaded below, so the load meets a Lehramt table without a
    // single code.
    t.keyTables(QStringLiteral("DELETE FROM Lehramt"));
    lid_testing::SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
    EXPECT_TRUE(plausi::LoadRuleTablesOf(t.app, plausi::RuleTableRun::Teachers).ok());
    t.survey(QStringLiteral("DELETE FROM Satz62"));
    for (const char* la : {"08", "10"})
        lid_testing::AddChild(t, 62, QStringLiteral("100001"), 1, L("AB"), {{QStringLiteral("L62LA"), L(la)}});
    TeacherRecord r;
    r.teacher.L61LEHK = L("AB");
    const QList<plausi::Finding> found = Findings(t.app, QStringLiteral("AD411"), r);
    // One finding for each of the two stored rows. The ASSERT keeps the accesses to elements 0 and
    // 1 from running on a shorter list.
    ASSERT_EQ(found.size(), 2);
    // With an empty table the detail stays empty, where a filled table gives the code, as in
    // "Lehramt 99" in the test before. The difference is part of the expected behaviour and not a
    // gap in the test.
    EXPECT_EQ(found.at(0).Info, QString());
    EXPECT_EQ(found.at(1).Info, QString());
}

TEST(TeacherLehramtChecksTest, LehramtFachrichtungAndLehrbefaehigungTogether)
{
    testing_support::TestApp t;
    // DA1 skips blank codes and respects case, so LE and le are no repeat. DA2 records a blank
    // Fachrichtung only if its kind is filled. DB1 to DB7 weigh Lehramt against Fachrichtung: 27
    // allows KM, but GG needs another licence beside it, as 27 with 08 shows, and 35 with GG
    // becomes quiet once 98 is added. DC records 20 at BK without a filled Lehrbefähigung, a blank
    // one counting as missing, and exempts 32. DD records TE beside 99 but not D.
    RunCheckCases(t.app, {
        {"DA1", "G ", Qualified({}, {{"LE", "1"}, {"LE", "2"}}), true},
        {"DA1", "G ", Qualified({}, {{"", "1"}, {"", "2"}}), false},
        {"DA1", "G ", Qualified({}, {{"LE", "1"}, {"le", "2"}}), false},
        {"DA1", "FW", Qualified({}, {{"LE", "1"}, {"LE", "2"}}), false},
        {"DA2", "G ", Qualified({}, {{" ", "2"}}), true},
        {"DA2", "G ", Qualified({}, {{"LE", "2"}, {"", " "}}), false},
        {"DA2", "FW", Qualified({}, {{"", "2"}}), false},
        {"DB1", "G ", Qualified({"10"}), true},
        {"DB1", "G ", Qualified({"10"}, {{"GB", ""}}), false},
        {"DB1", "G ", Qualified({"08"}), false},
        {"DB1", "FW", Qualified({"10"}), false},
        {"DB2", "G ", Qualified({"98"}, {{"SH", ""}}), false},
        {"DB2", "G ", Qualified({"20"}, {{"SH", ""}}), true},
        {"DB2", "G ", Qualified({"20"}, {{"LE", ""}}), false},
        {"DB3", "G ", Qualified({"14"}), true},
        {"DB3", "BK", Qualified({"08"}, {{"GB", ""}}), true},
        {"DB3", "G ", Qualified({"08"}, {{"SQ", ""}}), false},
        {"DB4", "G ", Qualified({"20"}, {{"KM", ""}}), true},
        {"DB4", "G ", Qualified({"27"}, {{"KM", ""}}), false},
        {"DB4", "FW", Qualified({"20"}, {{"KM", ""}}), false},
        {"DB6", "G ", Qualified({"27", "08"}, {{"GG", ""}}), false},
        {"DB6", "G ", Qualified({"27"}, {{"GG", ""}}), true},
        {"DB6", "G ", Qualified({"27"}, {{"KM", ""}}), false},
        {"DB7", "G ", Qualified({"35"}, {{"GG", ""}}), true},
        {"DB7", "G ", Qualified({"35", "98"}, {{"GG", ""}}), false},
        {"DB7", "G ", Qualified({"35"}, {{"LE", ""}}), false},
        {"DC", "BK", Qualified({"20"}), true},
        {"DC", "BK", Qualified({"20"}, {}, {" "}), true},
        {"DC", "G ", Qualified({"20"}), false},
        {"DC", "BK", Qualified({"20"}, {}, {"D"}), false},
        {"DC", "BK", Qualified({"32"}), false},
        {"DD", "BK", Qualified({}, {{"99", ""}}, {"TE"}), true},
        {"DD", "BK", Qualified({}, {{"99", ""}}, {"D"}), false},
        {"DD", "G ", Qualified({}, {{"99", ""}}, {"FP"}), false},  // not called outside vocational colleges
    });
}

// The detail texts of DA2 and of DI, which records once per Lehramt row.
TEST(TeacherLehramtChecksTest, TheRowsOfDIFehler)
{
    testing_support::InstalledSchool t;
    t.keyTables(QStringLiteral("DELETE FROM DI_Fehler"));
    const QVariant none;
    // Covers the shapes a row can have: a Lehramt with two permitted subjects (30), with one (35),
    // with a NULL subject (32) and with an empty one (3), and a code with an apostrophe. The
    // values are bound as parameters, so that apostrophe cannot end the SQL text.
    const std::vector<std::pair<QVariant, QVariant>> table = {
        {L("30"), L("D")}, {L("30"), L("M")}, {L("32"), none}, {L("35"), L("D")}, {L("3"), L("")}, {L("O'"), L("D")}};
    for (const auto& [lehramt, fach] : table)
        t.keyTables(QStringLiteral("INSERT INTO DI_Fehler (Lehramt, Fach) VALUES (?, ?)"), {lehramt, fach});
    // The Lehramt codes, the Lehrbefähigung codes and the details expected, one per Lehramt that
    // is recorded.
    struct DICase {
        std::vector<const char*> la, lb;
        QStringList infos;
    };
    // One matching subject is enough for a Lehramt: with M, 30 is satisfied and 35, which permits
    // only D, is recorded; with E and D both pass. No subject at all is recorded for 30, but not
    // for 32 or 3, whose table rows name none. A one-character code is padded to two places in the
    // text, hence the blank at the end of "Lehramt 3 ".
    const std::vector<DICase> cases = {
        {{"30", "35"}, {"E"}, {L("Lehramt 30"), L("Lehramt 35")}},
        {{"30", "35"}, {"M"}, {L("Lehramt 35")}},
        {{"30", "35"}, {"E", "D"}, {}},
        {{"30"}, {}, {L("Lehramt 30")}},
        {{"32"}, {}, {}},
        {{"3"}, {}, {}},
        {{"3"}, {"E"}, {L("Lehramt 3 ")}},
        {{"20", "99"}, {"E"}, {}},  // not named in the table
        {{"O'"}, {"E"}, {L("Lehramt O'")}},
    };
    // Set once before the loop, since these cases share the form BK.
    lid_testing::SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("BK"));
    int row = 0;
    for (const DICase& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << row++);
        TeacherRecord r;
        Qualified(c.la, {}, c.lb)(r.teacher, r);
        QStringList infos;
        for (const plausi::Finding& f : Findings(t.app, QStringLiteral("DI"), r))
            infos.append(f.Info);
        EXPECT_EQ(infos, c.infos);
    }
    // The same teacher, Lehramt 30 without a subject, is recorded at BK above. At FW the check
    // must stay quiet, which shows that the form decides and not the data.
    lid_testing::SetSchoolKind(t.app, QStringLiteral("100007"), QStringLiteral("FW"));
    TeacherRecord waldorf;
    Qualified({"30"}, {}, {})(waldorf.teacher, waldorf);
    EXPECT_TRUE(Findings(t.app, QStringLiteral("DI"), waldorf).isEmpty());

    lid_testing::SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
    TeacherRecord qualification;
    // The row with LE has a code and is no error; the other two have a blank code and a filled
    // kind. A single finding is expected, with the text of the last row: the blank code is shown
    // as "__" and the kind keeps its padding, "3 ".
    Qualified({}, {{"LE", "1"}, {"", "2"}, {" ", "3 "}})(qualification.teacher, qualification);
    const QList<plausi::Finding> da2 = Findings(t.app, QStringLiteral("DA2"), qualification);
    ASSERT_EQ(da2.size(), 1);
    EXPECT_EQ(da2.at(0).Info, L("Fachrichtung __ 3 "));
}

// The run over a school: each teacher's Lehramt findings reach PlausiTabelle
// under the teacher's code with their detail texts, per row where the check
// records per row (an empty detail text is stored as one blank); an
// inactive row counts only for the checks that read every stored row.
TEST(TeacherLehramtChecksTest, ARunStoresTheFindingsWithTheirDetails)
{
    testing_support::InstalledSchool t;
    lid_testing::SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
    t.keyTables(QStringLiteral("DELETE FROM DI_Fehler"));
    // Both active licences of AB permit only the subject D. AB gets no subject rows below, so DI
    // has to record twice, once for 52 and once for 65.
    t.keyTables(QStringLiteral("INSERT INTO DI_Fehler (Lehramt, Fach) VALUES ('52', 'D')"));
    t.keyTables(QStringLiteral("INSERT INTO DI_Fehler (Lehramt, Fach) VALUES ('65', 'D')"));
    t.keyTables(QStringLiteral("DELETE FROM Lehramt"));
    for (const char* code : {"52", "65", "70"})
        t.keyTables(QStringLiteral("INSERT INTO Lehramt (Lehramt) VALUES (?)"), {L(code)});
    t.survey(QStringLiteral("DELETE FROM Satz62"));
    lid_testing::AddTeacher(t, QStringLiteral("100001"), 1, L("AB"));
    lid_testing::AddTeacher(t, QStringLiteral("100001"), 2, L("CD"));
    // Adds one Lehramt row for a teacher, active or not. Id and code have to be those given to
    // AddTeacher, which ties the row to that teacher.
    const auto lehramt = [&t](qint64 id, const char* code, const char* la, bool active) {
        lid_testing::AddChild(t, 62, QStringLiteral("100001"), id, L(code),
                              {{L("L62LA"), L(la)}, {L("aktiv"), active}});
    };
    // AB gets two active codes and an inactive 99 that the Lehramt table does not know; AD411 must
    // still report it. CD gets a single known code and has to come out without any finding.
    lehramt(1, "AB", "52", true);
    lehramt(1, "AB", "65", true);
    lehramt(1, "AB", "99", false);
    lehramt(2, "CD", "70", true);
    // AC3 and AD412 are in the table to stay quiet: both teachers have an active row, and no code
    // is stored twice. A run that lost the active rows would show up as an AC3 finding.
    TeacherCheckTable only;
    for (const char* code : {"AC3", "AD411", "AD412", "AD414", "AD424", "DI"})
        only.insert(L(code), TeacherCheckFunctions().value(L(code)));
    RunTeacherChecks(t.app, CheckRunMode::AllRecords, nullptr, only);
    QStringList found;
    // Sorted by teacher, code and detail, so the expected list does not depend on the order in
    // which the run stores its findings, which matters for the two DI rows of AB.
    auto rs = t.app.db.AdminDb->openRecordset(QStringLiteral(
        "SELECT Id, Symbol, Info FROM PlausiTabelle WHERE zSNR = '100001' AND Beleg = 6 ORDER BY Id, Symbol, Info"));
    ASSERT_TRUE(rs.ok());
    // The detail is not trimmed, unlike the code, because the single blank stored for an empty
    // text is part of what is expected.
    for (platform::db::Recordset& r = *rs.value(); !r.eof(); (void)r.moveNext())
        found.append(r.value(0).toString() + u'|' + r.value(1).toString().trimmed() + u'|' + r.value(2).toString());
    EXPECT_EQ(found, (QStringList{L("AB|AD411|Lehramt 99"), L("AB|AD414| "), L("AB|AD424| "), L("AB|DI|Lehramt 52"),
                                  L("AB|DI|Lehramt 65")}));
}

// A finding without a catalogue row shows no text in the error lists: the
// sample catalogue has a row for every teacher check, and for the Lehramt
// checks a row at every demo school form where the check can record.
TEST(TeacherCheckCatalogueTest, TheSampleCatalogueKnowsTheTeacherChecks)
{
    testing_support::InstalledSchool t;
    // Holds code and form joined, as in "AC3|G ", for the lookups by school form. The set below
    // holds the codes alone, for the weaker question whether a check is known at any form.
    QSet<QString> catalogue;
    QSet<QString> codes;
    // Only the code is trimmed in the query. The form keeps its width of two characters, so "G "
    // and "S " match the padded names used below.
    auto rs = t.app.db.KeyTablesDb->openRecordset(
        QStringLiteral("SELECT Trim(FC) & '|' & SF, Trim(FC) FROM FehlerTabelle_2014 WHERE BC = 6"));
    ASSERT_TRUE(rs.ok());
    for (; !rs.value()->eof(); (void)rs.value()->moveNext()) {
        catalogue.insert(rs.value()->value(0).toString());
        codes.insert(rs.value()->value(1).toString());
    }
    // DB5AB records the codes DB5A and DB5B.
    for (auto it = TeacherCheckFunctions().cbegin(); it != TeacherCheckFunctions().cend(); ++it) {
        // The key in the function table is usually the code that is recorded. Looking up "DB5AB"
        // itself would fail, so the two codes it stands for are looked up instead.
        const QStringList recorded = it.key() == u"DB5AB" ? QStringList{L("DB5A"), L("DB5B")} : QStringList{it.key()};
        for (const QString& code : recorded)
            EXPECT_TRUE(codes.contains(code)) << qPrintable(code);
    }

    // The forms in their stored width of two characters; the blank in "G " and "S " belongs to the
    // key. The shorter lists below are taken from this one, and a removal without that blank would
    // remove nothing.
    const QStringList all = {L("G "), L("GE"), L("GY"), L("S "), L("BK"), L("FW"), L("WB")};
    // Six forms remain. The loops over the special qualifications use this list too: 4 groups, 4
    // families and 3 conditions give 48 codes such as "BCVW" or "BCVWA", and so 288 lookups.
    QStringList notWaldorf = all;
    notWaldorf.removeAll(L("FW"));
    QStringList notGeneral = all;
    notGeneral.removeAll(L("G "));
    QStringList neitherWaldorfNorVocational = notWaldorf;
    neitherWaldorfNorVocational.removeAll(L("BK"));
    // Pairs a group of checks with the forms at which each of them needs a catalogue row. The test
    // looks in one direction only: catalogue rows beyond those listed here do not make it fail.
    const QList<std::pair<QStringList, QStringList>> forms = {
        {{L("AC3"), L("AD411"), L("AD412"), L("AD413"), L("AD414"), L("AD415"), L("AD416"), L("AD417"), L("AD418"),
          L("AD419"), L("DA1"), L("DA2"), L("DB1"), L("DB2"), L("DB3"), L("DB4"), L("DB6"), L("DB7"), L("DI")},
         notWaldorf},
        {{L("AC4")}, neitherWaldorfNorVocational},
        {{L("AD420"), L("AD423"), L("AD424")}, all},
        {{L("AD425")}, notGeneral},
        {{L("DC"), L("DD")}, {L("BK")}},
        {{L("AC5"), L("AC6"), L("AD421"), L("AD422"), L("AD441"), L("AD442"), L("BL3"), L("BL4"), L("BL5"), L("BL7"),
          L("DG1"), L("DG2"), L("DG3"), L("DG5"), L("DG6"), L("DG7"), L("DH1"), L("DH2")},
         notWaldorf},
        {{L("DB5A"), L("DB5B"), L("DE1"), L("DE2")}, {L("BK")}},
        {{L("DG4"), L("DG8")}, {L("G ")}},
        {{L("BM5"), L("BM6")}, {L("G "), L("GE"), L("GY"), L("S ")}},
        {{L("BP1"), L("BQ7")}, notWaldorf},
        {{L("DF")}, {L("GE"), L("GY"), L("S "), L("BK"), L("WB")}},
        {{L("DH4"), L("DH5"), L("DH6"), L("DH7"), L("DH8"), L("BCV"), L("BCVA"), L("BCVB"), L("BCT"), L("BCTA"),
          L("BCTB"), L("BCN"), L("BCNA"), L("BCNB"), L("BCG"), L("BCGA"), L("BCGB"), L("BCX"), L("BW14"), L("BW15"),
          L("BW16"), L("BW17"), L("AD621"), L("AD721"), L("AD622"), L("AD722"), L("BU31"),
          L("BM1"), L("BM2"), L("BM3"), L("BM4"), L("BM7"), L("BP3"), L("BQ1"), L("BQ2"), L("BQ3"), L("BQ6")},
         all},
        {{L("AD51"), L("AD521"), L("AD522"), L("AD73"), L("BPD91"), L("BU29V"), L("BU29T"), L("BU30"), L("BU32"),
          L("BU34"), L("BS"), L("BS1"), L("BT"), L("BPD3"), L("BPD5"), L("BPD7A"), L("BPD7C"), L("BPD7D"), L("BPD8"),
          L("BPD9"), L("BPD10"), L("BPD11"), L("BR1"), L("BZ15"), L("BZ16"), L("BVC1"), L("BVC2"), L("BVH"), L("BZ1"),
          L("BZ2"), L("BZ3"), L("BZ4"), L("BZ5"), L("BZ6"), L("BZ7"), L("BZ8"), L("BZ11"), L("BZ12"), L("BZ13"),
          L("BZ14")},
         all},
        {{L("AA"), L("BU28"), L("BPD2"), L("BPD4"), L("BPD7B")}, notWaldorf},
        {{L("BU21"), L("BU22"), L("BU24")}, {L("GE"), L("GY"), L("BK"), L("WB")}},
        {{L("BU23")}, {L("G "), L("GE"), L("GY"), L("BK"), L("WB")}},
        {{L("BU25"), L("BU26")}, {L("GE"), L("GY"), L("S "), L("BK"), L("FW")}},
        {{L("DR1")}, {L("G "), L("GE"), L("GY"), L("S ")}},
        {{L("DR2"), L("BVC4")}, {L("S ")}},
        {{L("BVC5")}, {L("GE"), L("GY"), L("FW")}},
        {{L("BVC6")}, {L("S "), L("GE"), L("GY"), L("FW")}},
        {{L("BVC7")}, {L("GE"), L("GY"), L("BK"), L("FW")}},
    };
    // The cells of the special qualifications, everywhere but at Waldorf
    // schools.
    for (const QString& group : {L("V"), L("T"), L("N"), L("G")})
        for (const QString& family : {L("W"), L("SB"), L("SA"), L("VA")})
            for (const QString& condition : {QString(), L("A"), L("B")})
                for (const QString& form : notWaldorf)
                    EXPECT_TRUE(catalogue.contains(u"BC" + group + family + condition + u'|' + form))
                        << qPrintable(group + family + condition) << " at " << qPrintable(form);
    // EXPECT lets the loops go on, so one run reports the complete list of missing pairs of code
    // and form.
    for (const auto& [checks, where] : forms)
        for (const QString& code : checks)
            for (const QString& form : where)
                EXPECT_TRUE(catalogue.contains(code + u'|' + form)) << qPrintable(code) << " at " << qPrintable(form);
}

TEST(TeacherCheckRulesTest, TheNumberAtTheStartOfAText)
{
    const struct {
        // Only a point is a decimal sign, so "0,5" ends at the comma and gives 0, which is why BG
        // above treats it as no hours. Reading stops at the first character that does not fit:
        // "4a" gives 4 and "1.2.3" gives 1.2. A text without a number at its start gives 0, the
        // same as an empty one, so callers cannot tell these apart.
        const char* text;
        double number;
    } cases[] = {{"12", 12}, {"", 0}, {"x1", 0}, {"0,5", 0}, {"27.5", 27.5}, {" 3", 3}, {"4a", 4}, {"1.2.3", 1.2}};
    for (const auto& c : cases)
        EXPECT_EQ(LeadingNumber(L(c.text)), c.number) << c.text;
    EXPECT_TRUE(IsBlank(L("   ")));
    EXPECT_TRUE(IsBlank(QString()));
    EXPECT_FALSE(IsBlank(L(" x ")));
    for (const char* capital : {"A", "Z", "Ä", "Ö", "Ü"})
        EXPECT_TRUE(IsCapitalLetter(L(capital).at(0))) << capital;
    // The set is A to Z with Ä, Ö and Ü. É is a capital in Unicode and still refused, so
    // QChar::isUpper would be no replacement.
    for (const char* other : {"a", "ä", "ß", "1", "-", "É"})
        EXPECT_FALSE(IsCapitalLetter(L(other).at(0))) << other;
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Cutting off would give 3
    // for the second value, and qRound would give 3 for the first.
    EXPECT_EQ(WholeLeadingNumber(L("2.5")), 2);
    EXPECT_EQ(WholeLeadingNumber(L("3.5")), 4);
}

// Every check a family hands the run takes exactly the values the order
// gives it: a mismatch would leave the check out of the run.
TEST(TeacherCheckFamiliesTest, EveryCheckFitsItsPlaceInTheOrder)
{
    // Number of values the order passes for each code, gathered from the per-teacher entries and
    // the whole-form checks; the functions are measured against it below.
    QHash<QString, int> arity;
    for (const TeacherSequenceEntry& e : TeacherSequenceTable())
        arity.insert(e.code, static_cast<int>(e.args.size()));
    // The whole-form checks take no value.
    for (const char* form : {"G ", "FW"}) {
        // The sequence of whole-form checks is asked for with and without the Waldorf flag, and
        // the codes of both go into the same map, so a check that belongs to just one of them is
        // covered.
        core::SchoolContext school;
        school.IsWaldorfSchool = QByteArray(form) == "FW";
        for (const WholeFormSequenceEntry& e : WholeFormSequence(school))
            arity.insert(e.code, 0);
    }
    for (auto it = TeacherCheckFunctions().cbegin(); it != TeacherCheckFunctions().cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        // Without this ASSERT a code missing from the order would read as 0 from value() and could
        // pass as a check that takes no values.
        ASSERT_TRUE(arity.contains(it.key()));
        EXPECT_EQ(it->arity, arity.value(it.key()));
    }
    for (const char* form : {"G ", "BK", "FW"}) {
        testing_support::TestApp t;
        lid_testing::SetSchoolKind(t.app, QStringLiteral("100001"), QString::fromLatin1(form));
        // Filled by TeacherCheckRunDefinition with the per-teacher calls it could bind. The
        // returned definition is dropped because only their number matters here.
        TeacherRunCalls calls;
        (void)TeacherCheckRunDefinition(t.app, TeacherCheckFunctions(), calls);
        // Counts the entries of the order at this form that have a function. If the run bound
        // fewer, a check was dropped, for instance because its arity did not fit; the comparison
        // makes that visible.
        int expected = 0;
        for (const TeacherSequenceEntry& e : PerTeacherSequence(t.app.school))
            expected += TeacherCheckFunctions().contains(e.code) ? 1 : 0;
        EXPECT_EQ(calls.perTeacher.size(), expected) << form;
    }
}

// The order and the families' tables name the same checks: an entry of the
// order whose function is missing, or takes other values than the entry
// passes (how many, text or number), would never be called, and a function
// without an entry would never run. Both tables are read as the run reads
// them, at every kind of school.
TEST(TeacherCheckFamiliesTest, TheOrderAndTheFamiliesNameTheSameChecks)
{
    const TeacherCheckTable& functions = TeacherCheckFunctions();
    // Collects the codes met in both sequences, so the reverse question, whether each function has
    // an entry, can be answered at the end.
    QSet<QString> ordered;
    for (const TeacherSequenceEntry& e : TeacherSequenceTable()) {
        SCOPED_TRACE(e.code.toStdString());
        ordered.insert(e.code);
        const auto f = functions.constFind(e.code);
        // Ends the test when the function is missing, because the lines below read through the
        // iterator and the end iterator must not be dereferenced.
        ASSERT_NE(f, functions.cend()) << "an entry of the order without its function";
        EXPECT_NE(f->call, nullptr);
        // Used for the failure message only: it names the values the entry passes, so a mismatch
        // in kind can be seen even when the number agrees.
        QStringList passed;
        for (const TeacherArg a : e.args)
            passed << TeacherArgName(a);
        EXPECT_TRUE(TakesTheValuesOf(*f, e.args))
            << "the function takes " << f->arity << " values, the order passes " << qPrintable(passed.join(u", "));
    }
    // Goes through the four combinations of the two flags, because the whole-form sequence is
    // built from the school. An entry that appears under one combination alone would be missed
    // with a single school.
    for (const bool waldorf : {false, true}) {
        for (const bool adultEducation : {false, true}) {
            core::SchoolContext school;
            school.IsWaldorfSchool = waldorf;
            school.IsAdultEducationCollege = adultEducation;
            for (const WholeFormSequenceEntry& e : WholeFormSequence(school)) {
                SCOPED_TRACE(e.code.toStdString());
                ordered.insert(e.code);
                const auto f = functions.constFind(e.code);
                ASSERT_NE(f, functions.cend()) << "a whole-form entry without its function";
                EXPECT_NE(f->call, nullptr);
                // The empty list says that a whole-form check gets no values, so a function that
                // expects one fails here instead of dropping out of the run.
                EXPECT_TRUE(TakesTheValuesOf(*f, {})) << "a whole-form check takes " << f->arity << " values";
            }
        }
    }
    // The opposite direction: a function whose code was met in neither sequence would never be
    // reached by the run.
    for (auto it = functions.cbegin(); it != functions.cend(); ++it)
        EXPECT_TRUE(ordered.contains(it.key())) << "a function without an entry in the order: "
                                                << qPrintable(it.key());
    // A code in two rows would leave one of the two functions out.
    QHash<QString, int> rowsOfCode;
    // Counted over the raw rows, because the table looked up by code holds one function per key
    // and would hide a repeated code.
    for (const TeacherCheckFunction& f : TeacherCheckRows())
        ++rowsOfCode[QString::fromLatin1(f.code)];
    for (auto it = rowsOfCode.cbegin(); it != rowsOfCode.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << "a code in more than one row: " << qPrintable(it.key());
}

}  // namespace

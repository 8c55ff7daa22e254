#include "surveys/lid/checks/TeacherCheckRules.h"
#include "surveys/lid/checks/TeacherCheckRun.h"

#include "TeacherFixture.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "plausi/rules/CheckRunRuleTables.h"
#include "support/InstalledSchool.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <functional>

using namespace surveys::lid::checks;
using plausi::CheckRunMode;

namespace {

QString L(const char* s)
{
    return QString::fromUtf8(s);
}

// The codes one check recorded for a teacher at a school of that form; a
// check that ends on its error trap records nothing here.
QStringList Recorded(core::App& app, const QString& code, const TeacherRecord& record)
{
    TeacherCheckTable only;
    only.insert(code, TeacherCheckFunctions().value(code));
    TeacherRunCalls calls;
    const auto def = TeacherCheckRunDefinition(app, only, calls);
    TeacherRun run(app, def, CheckRunMode::AllRecords);
    for (const auto& b : def.boundRecordChecks) {
        try {
            (void)b.check(run, record, b.data);
        } catch (const std::exception&) {
        }
    }
    QStringList codes;
    for (const plausi::Finding& f : run.findings())
        codes.append(f.Symbol.trimmed());
    return codes;
}

struct Case {
    const char* code;
    const char* form;  // "G ", "BK", "FW"
    std::function<void(plausi::data::TeacherCheckRow&, TeacherRecord&)> teacher;
    bool records;
    int unitsPerLessonHour = 1;
};

void RunCases(core::App& app, const std::vector<Case>& cases, bool loadRuleTables = false)
{
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << row++ << " " << c.code << " at '" << c.form << "'");
        lid_testing::SetSchoolKind(app, QStringLiteral("100001"), QString::fromLatin1(c.form));
        app.school.UnitsPerLessonHour = c.unitsPerLessonHour;
        if (loadRuleTables)
            plausi::LoadRuleTablesOf(app, plausi::RuleTableRun::Teachers);
        TeacherRecord r;
        c.teacher(r.teacher, r);
        const QStringList recorded = Recorded(app, QString::fromLatin1(c.code), r);
        EXPECT_EQ(recorded, c.records ? QStringList{QString::fromLatin1(c.code)} : QStringList());
    }
}

using T = plausi::data::TeacherCheckRow;
using R = TeacherRecord;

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
    RunCases(t.app, {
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

auto Codes(std::initializer_list<std::pair<QString T::*, const char*>> fields, qint64 age = 0)
{
    std::vector<std::pair<QString T::*, QString>> v;
    for (const auto& [m, s] : fields)
        v.emplace_back(m, L(s));
    return [v, age](T& t, R& r) {
        for (const auto& [m, s] : v)
            t.*m = s;
        r.TeacherAgeNumber = age;
    };
}

TEST(TeacherMasterDataChecksTest, CombinationsOfTheTeachersOwnCodes)
{
    testing_support::TestApp t;
    RunCases(t.app, {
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
    const auto fullWith = [full](QString T::*m, const char* v) {
        return [full, m, v](T& t, R& r) {
            full(t, r);
            t.*m = L(v);
        };
    };
    RunCases(t.app, {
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
    testing_support::InstalledSchool t;
    lid_testing::SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
    const auto add = [&t](qint64 id, const char* code, const char* day, const char* month) {
        lid_testing::AddTeacher(t, QStringLiteral("100001"), id, L(code),
                                {{L("L61LNAM"), L("Meier")}, {L("L61VNAM"), L("Anna")}, {L("L61TT"), L(day)},
                                 {L("L61MM"), L(month)}, {L("L61JJ"), L("1970")}, {L("L61MW"), L("4")}});
    };
    add(1, "AA", "1", "2");
    add(2, "AB", "1", "2");
    add(3, "XX", "05", "06");
    add(4, "XX", "05", "06");
    TeacherCheckTable only;
    for (const char* code : {"AA0", "AA1"})
        only.insert(L(code), TeacherCheckFunctions().value(L(code)));
    RunTeacherChecks(t.app, CheckRunMode::AllRecords, nullptr, only);
    QStringList found;
    auto rs = t.app.db.AdminDb->openRecordset(
        QStringLiteral("SELECT Id, Symbol FROM PlausiTabelle WHERE zSNR = '100001' AND Beleg = 6"));
    for (platform::db::Recordset& r = *rs.value(); !r.eof(); (void)r.moveNext())
        found.append(r.value(0).toString() + u' ' + r.value(1).toString().trimmed());
    EXPECT_EQ(found, (QStringList{L("AB AA1"), L("XX AA0"), L("XX AA1"), L("XX AA0"), L("XX AA1")}));
}

auto Licences(std::initializer_list<const char*> codes, std::initializer_list<std::pair<QString T::*, const char*>> fields)
{
    auto set = Codes(fields);
    std::vector<QString> la;
    for (const char* c : codes)
        la.push_back(L(c));
    return [set, la](T& t, R& r) {
        set(t, r);
        for (const QString& c : la)
            r.children.satz62.append({t.L61LEHK, c});
    };
}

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
    RunCases(t.app, {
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
    testing_support::TestApp t;
    lid_testing::SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
    TeacherCheckTable only;
    only.insert(L("BK6"), TeacherCheckFunctions().value(L("BK6")));
    TeacherRunCalls calls;
    const auto def = TeacherCheckRunDefinition(t.app, only, calls);
    TeacherRun run(t.app, def, CheckRunMode::AllRecords);
    TeacherRecord r;
    r.teacher.L61JJ = L("2002");
    for (const char* la : {"02", "60", "14"})
        r.children.satz62.append({QString(), L(la)});
    ASSERT_EQ(def.boundRecordChecks.size(), 1);
    (void)def.boundRecordChecks.at(0).check(run, r, def.boundRecordChecks.at(0).data);
    ASSERT_EQ(run.findings().size(), 1);
    EXPECT_EQ(run.findings().at(0).Info, L("Lehramt: 02, 14"));
}

TEST(TeacherCheckRulesTest, TheNumberAtTheStartOfAText)
{
    const struct {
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
    for (const char* other : {"a", "ä", "ß", "1", "-", "É"})
        EXPECT_FALSE(IsCapitalLetter(L(other).at(0))) << other;
    EXPECT_EQ(WholeLeadingNumber(L("2.5")), 2);
    EXPECT_EQ(WholeLeadingNumber(L("3.5")), 4);
}

// Every check a family hands the run takes exactly the values the order
// gives it: a mismatch would leave the check out of the run.
TEST(TeacherCheckFamiliesTest, EveryCheckFitsItsPlaceInTheOrder)
{
    QHash<QString, int> arity;
    for (const TeacherSequenceEntry& e : TeacherSequenceTable())
        arity.insert(e.code, static_cast<int>(e.args.size()));
    for (auto it = TeacherCheckFunctions().cbegin(); it != TeacherCheckFunctions().cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        ASSERT_TRUE(arity.contains(it.key()));
        EXPECT_EQ(it->arity, arity.value(it.key()));
    }
    for (const char* form : {"G ", "BK", "FW"}) {
        testing_support::TestApp t;
        lid_testing::SetSchoolKind(t.app, QStringLiteral("100001"), QString::fromLatin1(form));
        TeacherRunCalls calls;
        (void)TeacherCheckRunDefinition(t.app, TeacherCheckFunctions(), calls);
        int expected = 0;
        for (const TeacherSequenceEntry& e : PerTeacherSequence(t.app.school))
            expected += TeacherCheckFunctions().contains(e.code) ? 1 : 0;
        EXPECT_EQ(calls.perTeacher.size(), expected) << form;
    }
}

}  // namespace

#include "surveys/lid/checks/TeacherCheckRules.h"
#include "surveys/lid/checks/TeacherCheckRun.h"

#include "TeacherFixture.h"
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

void RunCases(const std::vector<Case>& cases)
{
    testing_support::TestApp t;
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << row++ << " " << c.code << " at '" << c.form << "'");
        lid_testing::SetSchoolKind(t.app, QStringLiteral("100001"), QString::fromLatin1(c.form));
        t.app.school.UnitsPerLessonHour = c.unitsPerLessonHour;
        TeacherRecord r;
        c.teacher(r.teacher, r);
        const QStringList recorded = Recorded(t.app, QString::fromLatin1(c.code), r);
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
    RunCases({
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
    RunCases({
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

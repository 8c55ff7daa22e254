/*
 * Checks the rules for teacher records: code syntax, hour amounts, age at a reference date, weekly
 * hours, the control listing and the assignment of ids. Most tests use a fixture with an installed
 * school, write master rows (Satz61) and detail rows (Satz65 to Satz68), call one function and
 * read the stored result back by SQL. The functions find the school and its kind through the app,
 * so SetSchoolKind has to run before the call it should affect. Several tests also make reads or
 * writes fail, to show that an error is reported and stored data stays as it was.
 */
#include "surveys/lid/ControlListing.h"
#include "surveys/lid/TeacherCode.h"
#include "surveys/lid/TeacherHours.h"
#include "surveys/lid/TeacherTables.h"

#include "TeacherFixture.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/FreshInstallation.h"
#include "core/housekeeping/Relinking.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "support/DatabaseFaults.h"

#include <QScopeGuard>

#include <cmath>

#include <gtest/gtest.h>

using namespace surveys::lid;
using lid_testing::AddChild;
using lid_testing::AddTeacher;
using lid_testing::SetReferenceDate;
using lid_testing::SetSchoolKind;
using lid_testing::kSchool;
using testing_support::InstalledSchool;

namespace {

// A second school whose rows sit beside those of the school under test, often with the same
// teacher code; a query that forgets the school number would count them.
const QString kOther = QStringLiteral("100002");

// Each test starts with kSchool as a school of kind "G "; those that need the Waldorf rules switch
// to "FW" themselves.
class TeacherRulesTest : public ::testing::Test {
protected:
    TeacherRulesTest()
    {
        SetSchoolKind(t.app, kSchool, QStringLiteral("G "));
    }

    QVariant value(const QString& statement, const QVariantList& params = {})
    {
        return t.surveyValue(statement, params);
    }

    InstalledSchool t;
};

TEST(TeacherCodeTest, WellFormedCodesStartWithACapitalAndHoldCapitalsDigitsAndHyphens)
{
    struct Case {
        QVariant code;
        bool wellFormed;
    };
    // Capital umlauts count as capitals, and a single letter is enough. A digit or hyphen may
    // follow but not lead, and a blank is refused wherever it stands. The empty text and a null
    // value are both malformed, not an error.
    const Case cases[] = {
        {QStringLiteral("MÜ-1"), true}, {QStringLiteral("ÄB"), true},   {QStringLiteral("ABCDE"), true},
        {QStringLiteral("Ö"), true},    {QStringLiteral("1AB"), false}, {QStringLiteral("ab"), false},
        {QStringLiteral("Ab"), false},  {QStringLiteral("ßA"), false},  {QStringLiteral("A B"), false},
        {QStringLiteral("A_B"), false}, {QStringLiteral("Aö"), false},  {QStringLiteral(""), false},
        {QStringLiteral("   "), false}, {QStringLiteral(" AB"), false}, {QVariant(), false},
        {QStringLiteral("-A"), false},  {QStringLiteral("A´"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LehrerkuerzelPruefen(c.code), c.wellFormed) << c.code.toString().toStdString();
}

// A stored number counts as its text does, read back: to the ten-thousandth,
// rounded half away from zero; what is no finite number counts nothing.
TEST(TeacherHoursTest, ANumberCountsAsItsTextDoes)
{
    // The values sit where number and text could part: -0.00005 and 0.00015 are exact halves of
    // the last kept place in decimal but not in binary, and very small or large doubles may print
    // with an exponent. NaN and infinity must come out the same on both paths too.
    const QVariant values[] = {QVariant(25.5),       QVariant(-0.00005),  QVariant(0.00015), QVariant(1.0 / 3.0),
                               QVariant(1e12),       QVariant(-7),        QVariant(0),       QVariant(qlonglong(1) << 40),
                               QVariant(std::nan("")), QVariant(HUGE_VAL), QVariant(2.675),   QVariant(12345.67895)};
    for (const QVariant& v : values) {
        SCOPED_TRACE(v.toString().toStdString());
        EXPECT_EQ(surveys::lid::ToCurrency(v), surveys::lid::ToCurrency(QVariant(v.toString())));
    }
    // The result is a whole number of ten-thousandths, so 25.5 becomes 255000. Text may carry
    // blanks around it and a decimal comma, and a null value counts as 0.
    EXPECT_EQ(surveys::lid::ToCurrency(QVariant(25.5)), 255000);
    EXPECT_EQ(surveys::lid::ToCurrency(QVariant(QStringLiteral(" 2,5 "))), 25000);
    EXPECT_EQ(surveys::lid::ToCurrency(QVariant()), 0);
}

TEST_F(TeacherRulesTest, TheAgeCountsCompletedYearsAtTheReferenceDate)
{
    SetReferenceDate(t.app, QStringLiteral("Vergleichsdatum1"), QStringLiteral("20230801"));
    struct Case {
        int day, month, year, age;
    };
    // With 1 August 2023 as the reference, a birthday on that very day already counts (63) and one
    // a day later does not (62). Born on 31 July gives 63 although 31 is greater than 1: the day
    // decides only when the months are equal.
    const Case cases[] = {{1, 8, 1960, 63}, {2, 8, 1960, 62}, {31, 7, 1960, 63}, {15, 9, 1960, 62}, {1, 1, 2000, 23}};
    for (const Case& c : cases)
        EXPECT_EQ(Alterberechnen(t.app, c.day, c.month, c.year), c.age) << c.day << "." << c.month << "." << c.year;

    // The cell needs all three parts as numbers.
    EXPECT_EQ(AgeCellText(t.app, QStringLiteral("01"), QStringLiteral("08"), QStringLiteral("1960")), u"63");
    // A missing part, a part that is no number and a null year all give the text 0, not an empty
    // cell.
    EXPECT_EQ(AgeCellText(t.app, QStringLiteral("01"), QString(), QStringLiteral("1960")), u"0");
    EXPECT_EQ(AgeCellText(t.app, QStringLiteral("01"), QStringLiteral("xx"), QStringLiteral("1960")), u"0");
    EXPECT_EQ(AgeCellText(t.app, QStringLiteral("01"), QStringLiteral("08"), QVariant()), u"0");
}

TEST_F(TeacherRulesTest, WithoutAReferenceDateTheAgeIsZeroNeverNegative)
{
    // None of the three texts is a full date in the form yyyymmdd. Taking the missing year as 0
    // would give an age near -1960, so the result is fixed at 0 for the number and for the cell.
    for (const char* date : {"", "abc", "2023"}) {
        SetReferenceDate(t.app, QStringLiteral("Vergleichsdatum1"), QString::fromLatin1(date));
        EXPECT_EQ(Alterberechnen(t.app, 1, 8, 1960), 0) << date;
        EXPECT_EQ(AgeCellText(t.app, QStringLiteral("01"), QStringLiteral("08"), QStringLiteral("1960")), u"0");
    }
}

TEST_F(TeacherRulesTest, WstLtUVDSumsTheStagesOfExactlyTheCodeAndStoresThem)
{
    // WstLtUVD receives only the code, so the school must be set up in the app first. The rows
    // below differ from the wanted ones in one respect each: a longer code, a trailing blank or
    // another school.
    SetSchoolKind(t.app, QStringLiteral("100007"), QStringLiteral("FW"));
    const QString fw = QStringLiteral("100007");
    AddTeacher(t, fw, 1, QStringLiteral("AB"));
    AddTeacher(t, fw, 2, QStringLiteral("AB1"));
    AddTeacher(t, fw, 3, QStringLiteral("CD"));
    AddChild(t, 68, fw, 1, QStringLiteral("AB"), {{QStringLiteral("L68ESTD"), 4.0}});
    // Case is ignored, so this row belongs to AB as well: 4.0 + 6.5 = 10.5. The 20, 100 and 50 of
    // the next rows stay out.
    AddChild(t, 68, fw, 1, QStringLiteral("ab"), {{QStringLiteral("L68ESTD"), 6.5}});
    AddChild(t, 68, fw, 2, QStringLiteral("AB1"), {{QStringLiteral("L68ESTD"), 20.0}});
    AddChild(t, 68, fw, 1, QStringLiteral("AB "), {{QStringLiteral("L68ESTD"), 100.0}});  // not the same length
    AddChild(t, 68, kOther, 9, QStringLiteral("AB"), {{QStringLiteral("L68ESTD"), 50.0}});

    const auto hours = [&](const QString& code) {
        const auto sum = WstLtUVD(t.app, code);
        EXPECT_TRUE(sum.ok()) << code.toStdString();
        // A failed sum becomes -1, which no expected value equals; 0 would pass for the valid sum
        // of a code without stages.
        return sum.ok() ? sum.value() : -1.0;
    };
    EXPECT_DOUBLE_EQ(hours(QStringLiteral("AB")), 10.5);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT L61EUVD FROM Satz61 WHERE L61SatzID = 1")).toDouble(), 10.5);
    // AB1 begins with AB, yet its master row is still Null: neither the sum nor the write goes by
    // prefix.
    EXPECT_TRUE(value(QStringLiteral("SELECT L61EUVD FROM Satz61 WHERE L61SatzID = 2")).isNull());
    // A code without stages writes 0.
    EXPECT_DOUBLE_EQ(hours(QStringLiteral("CD")), 0.0);
    EXPECT_EQ(value(QStringLiteral("SELECT L61EUVD FROM Satz61 WHERE L61SatzID = 3")).toDouble(), 0.0);
    EXPECT_FALSE(value(QStringLiteral("SELECT L61EUVD FROM Satz61 WHERE L61SatzID = 3")).isNull());
    // The sum of a code that the values bind never becomes a statement.
    EXPECT_DOUBLE_EQ(hours(QStringLiteral("X' OR '1'='1")), 0.0);
    EXPECT_EQ(value(QStringLiteral("SELECT L61EUVD FROM Satz61 WHERE L61SatzID = 1")).toDouble(), 10.5);

    // A sum that cannot be read is the error, and no 0 is written in its
    // place; nor is a due-hours sum or a detail sum taken as 0.
    testing_support::FailReadsOf(t.app.paths.SurveyDbPath, QStringLiteral("Satz68"));
    // From here on reads of Satz68 fail. The 10.5 stored earlier must survive the failed call, and
    // for that reason this block comes after the checks of the good sums.
    EXPECT_FALSE(WstLtUVD(t.app, QStringLiteral("AB")).ok());
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT L61EUVD FROM Satz61 WHERE L61SatzID = 1")).toDouble(), 10.5);
    EXPECT_FALSE(ChildHoursOfTeacher(t.app, 68, 1).ok());
    // Satz66 goes into the sums of a code, so one unreadable table has to make the whole result an
    // error, not a sum that is short by its hours.
    testing_support::FailReadsOf(t.app.paths.SurveyDbPath, QStringLiteral("Satz66"));
    EXPECT_FALSE(HourSumsOfCode(t.app, QStringLiteral("AB")).ok());
}

TEST_F(TeacherRulesTest, WeeklyHoursCountTheTeachersOwnLinesAndDetailRows)
{
    // AB: PS Null, a non-teaching activity of 2, an inactive extra hour of 1.5.
    AddTeacher(t, kSchool, 1, QStringLiteral("AB"));
    AddChild(t, 65, kSchool, 1, QStringLiteral("AB"), {{QStringLiteral("L65ES"), 2.0}});
    AddChild(t, 66, kSchool, 1, QStringLiteral("AB"),
             {{QStringLiteral("L66VSTD"), 1.5}, {QStringLiteral("aktiv"), false}});
    // CD: 25 hours, 3 extra, 1 reduced; lines in the teaching distribution.
    AddTeacher(t, kSchool, 2, QStringLiteral("CD"), {{QStringLiteral("L61PS"), 25.0}});
    AddChild(t, 66, kSchool, 2, QStringLiteral("CD"), {{QStringLiteral("L66VSTD"), 3.0}});
    AddChild(t, 67, kSchool, 2, QStringLiteral("cd"), {{QStringLiteral("L67WSTD"), 1.0}});
    AddChild(t, 67, kSchool, 2, QStringLiteral("CD "), {{QStringLiteral("L67WSTD"), 7.0}});
    const QString line = QStringLiteral("INSERT INTO Satz71 (zSNR, U71LEHK, U71ZM, U71WST, U71ZSTD) VALUES (?, ?, ?, ?, ?)");
    // Only the first two lines count for CD: 10 + 2.25 = 12.25. The others are ruled out by the
    // mark F, by a code of another length or by the school.
    t.survey(line, {kSchool, QStringLiteral("CD"), QStringLiteral("H"), 10.0, 10.0});
    t.survey(line, {kSchool, QStringLiteral("cd"), QStringLiteral("T"), 2.25, 2.25});
    t.survey(line, {kSchool, QStringLiteral("CD"), QStringLiteral("F"), 5.0, 5.0});     // pupil follow-up line
    t.survey(line, {kSchool, QStringLiteral("CD "), QStringLiteral("H"), 4.0, 4.0});    // another length
    t.survey(line, {kSchool, QStringLiteral("CDE"), QStringLiteral("H"), 8.0, 8.0});
    t.survey(line, {kOther, QStringLiteral("CD"), QStringLiteral("H"), 30.0, 30.0});    // another school
    // The other school's teacher stays as it is.
    AddTeacher(t, kOther, 3, QStringLiteral("CD"), {{QStringLiteral("L61PS"), 20.0}});

    UpdateTeacherWeeklyHours(t.app);

    auto hours = [&](int id, const char* column) {
        return value(u"SELECT " + QString::fromLatin1(column) + u" FROM Satz61 WHERE L61SatzID = ?", {id});
    };
    EXPECT_EQ(hours(1, "L61PS").toDouble(), 0.0);
    EXPECT_FALSE(hours(1, "L61PS").isNull());
    EXPECT_DOUBLE_EQ(hours(1, "L61EUNT").toDouble(), -0.5);
    EXPECT_DOUBLE_EQ(hours(1, "L61EUVD").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(hours(2, "L61EUNT").toDouble(), 27.0);
    EXPECT_DOUBLE_EQ(hours(2, "L61EUVD").toDouble(), 12.25);
    // This teacher shares the code CD, so an update by code alone would have filled the field.
    EXPECT_TRUE(hours(3, "L61EUNT").isNull());
    // The waiting text shows up only in the history, since by the end the status line is back to
    // Bereit and the busy cursor is off.
    EXPECT_TRUE(t.ui.statusHistory.contains(QStringLiteral("Aktualisiere Lehrerwochenstunden, bitte warten...")));
    EXPECT_EQ(t.ui.statusLine, u"Bereit");
    EXPECT_FALSE(t.ui.busyCursor);
}

TEST_F(TeacherRulesTest, WeeklyHoursOfAWaldorfSchoolComeFromTheStagesAndASchoolWithoutTeachersShowsNoStatus)
{
    const QString fw = QStringLiteral("100007");
    SetSchoolKind(t.app, fw, QStringLiteral("FW"));
    AddTeacher(t, fw, 1, QStringLiteral("AB"), {{QStringLiteral("L61PS"), 20.0}});
    AddChild(t, 68, fw, 1, QStringLiteral("AB"), {{QStringLiteral("L68ESTD"), 4.0}});
    AddChild(t, 68, fw, 1, QStringLiteral("AB"), {{QStringLiteral("L68ESTD"), 6.0}});
    // At a Waldorf school this line of 12 hours must not count: the given lessons are the stages,
    // 4 + 6 = 10. The 20 hours of L61PS pass unchanged into L61EUNT, as there are no detail rows
    // to add or subtract.
    t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71LEHK, U71ZM, U71ZSTD) VALUES (?, 'AB', 'H', 12)"), {fw});
    UpdateTeacherWeeklyHours(t.app);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT L61EUVD FROM Satz61 WHERE L61SatzID = 1")).toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT L61EUNT FROM Satz61 WHERE L61SatzID = 1")).toDouble(), 20.0);

    // The first update left its waiting text in the history, so that has to be cleared before the
    // second, for a school without teachers, can show that it wrote none.
    t.ui.statusHistory.clear();
    SetSchoolKind(t.app, kSchool, QStringLiteral("G "));
    UpdateTeacherWeeklyHours(t.app);
    EXPECT_FALSE(t.ui.statusHistory.contains(QStringLiteral("Aktualisiere Lehrerwochenstunden, bitte warten...")));
    EXPECT_EQ(t.ui.statusLine, u"Bereit");
}

// Every demo school has teachers, and they come with the hours the program
// derives from their rows: the overview shows them before any window
// recomputed them. (A school without teachers cannot deliver its year.)
TEST(SampleTeachersTest, CarryTheHoursDerivedFromTheirRows)
{
    testing_support::TestApp t;
    ASSERT_TRUE(core::CreateInstallation(t.app, t.path(QStringLiteral("prog"))).ok());
    ASSERT_TRUE(core::OpenDatabases(t.app).ok());
    // The guard is declared after t and therefore runs first, closing the databases while the app
    // still exists, even if an assertion ends the test early.
    const auto closing = qScopeGuard([&] { core::CloseDatabases(t.app); });
    // Counts the teachers over all schools. With an empty list of sample schools the loop would
    // check nothing and still pass; the final comparison with 0 rules that out.
    qsizetype seen = 0;
    for (const auto& [number, form] : core::SampleSchools()) {
        SCOPED_TRACE(number.toStdString());
        SetSchoolKind(t.app, number, form);
        // Gives one text per teacher with code and both hour fields, sorted by code so that two
        // readings can be compared directly. A Null in either field fails the test, since it would
        // mean the hours were never derived.
        auto teachers = [&] {
            QStringList out;
            auto rs = t.app.db.SurveyDb->openRecordset(
                QStringLiteral("SELECT L61LEHK, L61EUVD, L61EUNT FROM Satz61 WHERE zSNR = ? ORDER BY L61LEHK"), {number});
            EXPECT_TRUE(rs.ok());
            if (!rs.ok())
                return out;
            for (platform::db::Recordset& r = *rs.value(); !r.eof();) {
                EXPECT_FALSE(r.value(1).isNull() || r.value(2).isNull()) << r.value(0).toString().toStdString();
                out.append(r.value(0).toString() + u' ' + r.value(1).toString() + u' ' + r.value(2).toString());
                // Without leaving the loop here, a failed move could keep it on the same row for
                // good.
                if (!r.moveNext().ok())
                    break;
            }
            return out;
        };
        // The snapshot is taken before the update. If recomputing changes nothing, the delivered
        // hours already agree with what the program derives from the detail rows.
        const QStringList stored = teachers();
        EXPECT_FALSE(stored.isEmpty()) << "the demo school has no teachers";
        seen += stored.size();
        UpdateTeacherWeeklyHours(t.app);
        EXPECT_EQ(teachers(), stored);
    }
    EXPECT_GT(seen, 0);
}

TEST_F(TeacherRulesTest, TheControlListingNamesEveryRowOfReason170And370)
{
    // Reason 170 stands in Satz66 and fills Std80; reason 370 stands in Satz67 and fills Std81.
    // Each detail row gives its own line, with no summing per teacher, and an inactive row is
    // listed too.
    AddTeacher(t, kSchool, 1, QStringLiteral("AB"), {{QStringLiteral("L61LNAM"), QStringLiteral("Berg")}});
    AddTeacher(t, kSchool, 2, QStringLiteral("CD"));  // no surname
    AddChild(t, 66, kSchool, 1, QStringLiteral("AB"), {{QStringLiteral("L66VSTD"), 2.0}, {QStringLiteral("L66VG"), QStringLiteral("170")}});
    AddChild(t, 66, kSchool, 1, QStringLiteral("AB"),
             {{QStringLiteral("L66VSTD"), 1.0}, {QStringLiteral("L66VG"), QStringLiteral("170")}, {QStringLiteral("aktiv"), false}});
    // Three rows that must stay out: another reason (171), the code XY without a master row in
    // Satz61, and a row of another school.
    AddChild(t, 66, kSchool, 1, QStringLiteral("AB"), {{QStringLiteral("L66VSTD"), 9.0}, {QStringLiteral("L66VG"), QStringLiteral("171")}});
    AddChild(t, 67, kSchool, 2, QStringLiteral("CD"), {{QStringLiteral("L67WSTD"), 3.0}, {QStringLiteral("L67WG"), QStringLiteral("370")}});
    AddChild(t, 66, kSchool, 7, QStringLiteral("XY"), {{QStringLiteral("L66VSTD"), 5.0}, {QStringLiteral("L66VG"), QStringLiteral("170")}});
    AddChild(t, 66, kOther, 8, QStringLiteral("AB"), {{QStringLiteral("L66VSTD"), 6.0}, {QStringLiteral("L66VG"), QStringLiteral("170")}});
    // An entry from an earlier run, which the new listing has to replace and not extend.
    t.admin(QStringLiteral("INSERT INTO KontrollAnlistung (Lehrername, Std80) VALUES ('alt', 1)"));

    ASSERT_TRUE(FillControlListing(t.app).ok());
    auto rs = t.app.db.AdminDb->openRecordset(
        QStringLiteral("Select Lehrername, Std80 AS [Grund 170], Std81 AS [Grund 370] From KontrollAnlistung "
                       "ORDER BY Lehrername, Std80"));
    ASSERT_TRUE(rs.ok());
    QStringList rows;
    for (auto& r = *rs.value(); !r.eof(); (void)r.moveNext())
        rows << r.value(0).toString() + u'|' + r.value(1).toString() + u'|' + r.value(2).toString();
    // Berg appears twice, for 1 and 2 hours, and the column of the other reason stays empty. CD
    // has no surname, so the code takes its place.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Berg|1|"), QStringLiteral("Berg|2|"), QStringLiteral("CD||3")}));

    // At a Waldorf school the code stands for the name.
    SetSchoolKind(t.app, kSchool, QStringLiteral("FW"));
    ASSERT_TRUE(FillControlListing(t.app).ok());
    // Both rows of Berg are now listed under AB although the surname is still stored: the school's
    // kind decides, not a missing name.
    EXPECT_EQ(t.app.db.AdminDb->countRows(QStringLiteral("SELECT * FROM KontrollAnlistung WHERE Lehrername = 'AB'")).value(), 2);

    // No rows of the two reasons: the table ends empty.
    t.survey(QStringLiteral("DELETE FROM Satz66"));
    t.survey(QStringLiteral("DELETE FROM Satz67"));
    ASSERT_TRUE(FillControlListing(t.app).ok());
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM KontrollAnlistung")), 0);
}

// A listing that cannot be written whole is not written at all: the old one
// stays as it was, not emptied and half filled.
TEST_F(TeacherRulesTest, AControlListingThatFailsKeepsTheOldOne)
{
    AddTeacher(t, kSchool, 1, QStringLiteral("AB"), {{QStringLiteral("L61LNAM"), QStringLiteral("Berg")}});
    AddChild(t, 66, kSchool, 1, QStringLiteral("AB"), {{QStringLiteral("L66VSTD"), 2.0}, {QStringLiteral("L66VG"), QStringLiteral("170")}});
    AddChild(t, 67, kSchool, 1, QStringLiteral("AB"), {{QStringLiteral("L67WSTD"), 3.0}, {QStringLiteral("L67WG"), QStringLiteral("370")}});
    t.admin(QStringLiteral("INSERT INTO KontrollAnlistung (Lehrername, Std80) VALUES ('alt', 1)"));
    // The rows of reason 370 cannot be written.
    testing_support::FailWritesTo(t.app.paths.AdminDbPath, QStringLiteral("KontrollAnlistung"), QStringLiteral("INSERT"),
                                  QStringLiteral("NEW.Std81 IS NOT NULL"));

    EXPECT_FALSE(FillControlListing(t.app).ok());
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM KontrollAnlistung")), 1);
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM KontrollAnlistung WHERE Lehrername = 'alt'")), 1);

    testing_support::LetWritesSucceed(t.app.paths.AdminDbPath);
    ASSERT_TRUE(FillControlListing(t.app).ok());
    // One row per reason and no 'alt': the same call replaces the listing once writing works
    // again, so the failure left nothing behind that blocks it.
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM KontrollAnlistung")), 2);
}

TEST_F(TeacherRulesTest, TheReferenceDateIsShownByTheSchoolsKind)
{
    struct Case {
        const char* form;
        const char* date1;
        const char* date2;
        const char16_t* shown;
    };
    // Kind "G " shows the first date with its day; "FW" shows the second one as month and year
    // only. The two dates differ in each case, so reading the wrong one shows up. If the right one
    // is empty, the other does not step in: day and year become 0 and the month stays blank,
    // giving 0..0 or .0.
    const Case cases[] = {
        {"G ", "20140801", "20150901", u"Stichtag für Altersberechnungen: 01.08.2014"},
        {"FW", "20150901", "20140801", u"Stichtag für Altersberechnungen: 08.2014"},
        {"G ", "", "20140801", u"Stichtag für Altersberechnungen: 0..0"},
        {"FW", "20140801", "", u"Stichtag für Altersberechnungen: .0"},
    };
    for (const Case& c : cases) {
        SetSchoolKind(t.app, kSchool, QString::fromLatin1(c.form));
        SetReferenceDate(t.app, QStringLiteral("Vergleichsdatum1"), QString::fromLatin1(c.date1));
        SetReferenceDate(t.app, QStringLiteral("Vergleichsdatum2"), QString::fromLatin1(c.date2));
        // Without this the messages of earlier cases would add up and the check for exactly one
        // would fail from the second case on.
        t.ui.messages.clear();
        ShowReferenceDates(t.app);
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_EQ(t.ui.lastMessage().text, QString::fromUtf16(c.shown));
        EXPECT_EQ(t.ui.lastMessage().title, u"Parameter für Prüfungen");
        EXPECT_EQ(t.ui.lastMessage().icon, platform::ui::Icon::Warning);
    }
}

TEST_F(TeacherRulesTest, ANewTeacherIdLiesAboveEverySchoolsIds)
{
    // An empty table gives 1, so 0 is not handed out as a new id.
    EXPECT_EQ(NextTeacherId(t.app).value(), 1);
    AddTeacher(t, kSchool, 3, QStringLiteral("AB"));
    AddTeacher(t, kOther, 50, QStringLiteral("AB"));
    // The highest id of the school itself is 3, but the other school holds 50, so the next one is
    // 51: ids are unique across schools.
    EXPECT_EQ(NextTeacherId(t.app).value(), 51);
}

TEST_F(TeacherRulesTest, RenumberingGivesFreshIdsThatNoOtherSchoolHolds)
{
    // The school's row with id 0, teachers of the school with ids 1 to 3,
    // and the other school's ids 4 and 5 right above: adding 1 to the
    // school's ids would take them.
    AddTeacher(t, kSchool, 0, QStringLiteral("CD"));
    AddTeacher(t, kSchool, 1, QStringLiteral("AB"));
    AddTeacher(t, kSchool, 3, QStringLiteral("EF"));
    AddTeacher(t, kOther, 4, QStringLiteral("GH"));
    AddTeacher(t, kOther, 5, QStringLiteral("IJ"));
    AddChild(t, 65, kSchool, 0, QStringLiteral("CD"), {{QStringLiteral("L65ES"), 1.0}});
    AddChild(t, 65, kOther, 4, QStringLiteral("GH"), {{QStringLiteral("L65ES"), 2.0}});

    const auto renumbered = RenumberTeacherRecords(t.app);
    ASSERT_TRUE(renumbered.ok());
    // Only CD with id 0 is renumbered; the gap at 2 between AB and EF is left as it is.
    EXPECT_EQ(renumbered.value(), 1);
    // The detail rows are read after this second step, which has to follow the renumbering because
    // the teacher's new id must exist before rows can point to it.
    ASSERT_TRUE(core::RelinkTeacherChildRecords(t.app).ok());

    auto id = [&](const QString& school, const char* code) {
        return value(QStringLiteral("SELECT L61SatzID FROM Satz61 WHERE zSNR = ? AND L61LEHK = ?"),
                     {school, QString::fromLatin1(code)})
            .toLongLong();
    };
    const qint64 cd = id(kSchool, "CD");
    // The highest id in the whole table is 5, held by the other school, so CD gets 6.
    EXPECT_EQ(cd, 6);
    EXPECT_EQ(id(kSchool, "AB"), 1);
    EXPECT_EQ(id(kSchool, "EF"), 3);
    EXPECT_EQ(id(kOther, "GH"), 4);
    EXPECT_EQ(id(kOther, "IJ"), 5);
    // CD's detail row was added with id 0 and must now point to 6, while that of the other school
    // still points to 4.
    EXPECT_EQ(value(QStringLiteral("SELECT L65Satz61ID FROM Satz65 WHERE zSNR = ?"), {kSchool}).toLongLong(), cd);
    EXPECT_EQ(value(QStringLiteral("SELECT L65Satz61ID FROM Satz65 WHERE zSNR = ?"), {kOther}).toLongLong(), 4);
    // Nothing left to renumber.
    EXPECT_EQ(RenumberTeacherRecords(t.app).value(), 0);
}

}  // namespace

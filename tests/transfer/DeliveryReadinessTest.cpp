/*
 * Tests how the date of the last total check and the check dates of the survey rows decide whether
 * a delivery counts as current, which texts are listed as unchecked and which data flags are set.
 * The fixture's helpers put rows into SurveyDb and the total check's date into AdminDb;
 * IsTotalCheckCurrent then leaves its results in t.app.delivery, where the tests read them. Its
 * call therefore has to come before listed() or a look at a flag. Tests that call TableCheckState
 * directly set LastTotalCheckDate themselves first. Two further tests cover the presence of the
 * survey's data and the year named in the preset file.
 */
#include "transfer/DeliveryReadiness.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "support/InstalledSchool.h"

#include <QFile>

#include <algorithm>

#include <gtest/gtest.h>

using testing_support::InstalledSchool;

namespace {

// A row of each survey table the readiness test examines, with what makes
// it count as present.
struct TableRow {
    const char* table;
    // The columns besides zSNR, aktiv and geprüft, which addRow writes itself. The single name
    // zSNR means that there are none, as for Satz93 and Satz98.
    const char* columns;
    // SQL literals in the order of the columns, with text values already in their quotes.
    const char* values;
};
// EachFormInEachStateOfItsRows looks its tables up here by name, so a form added to that test
// needs a row here too.
const TableRow kFormRows[] = {
    {"Satz42", "S42SL", "'EV'"},
    {"Satz43", "S4341", "1"},
    {"Satz02", "B02Merkmal", "'A'"},
    {"Satz51", "V51JG", "'10'"},
    {"Satz61", "L61LEHK", "'ABC'"},
    {"Satz71", "U71LEHK", "'ABC'"},
    {"Satz81", "K81KLAK", "'05a'"},
    {"Satz93", "zSNR", "zSNR"},
    {"Satz98", "zSNR", "zSNR"},
    {"Satz97", "X97INT", "'1'"},
};

// GoogleTest builds a new fixture for each TEST_F, so rows and settings of one test do not reach
// the next. The helpers are void because ASSERT_TRUE needs that; a failed assertion there leaves
// only the helper, and the test body goes on.
class DeliveryReadinessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The survey number has to match the Erhebung that setPlDatum writes, which is 4. A test
        // that changes one has to change the other.
        t.app.SurveyNumber = 4;
        t.app.school.CurrentSchoolNumber = QStringLiteral("100002");
        t.app.school.SchoolForm = QStringLiteral("GY");
        // Only the rows of the test, not the installation's sample rows.
        ASSERT_TRUE(t.app.db.SurveyDb->execute(QStringLiteral("DELETE FROM Satz42")).ok());
        ASSERT_TRUE(t.app.db.SurveyDb->execute(QStringLiteral("DELETE FROM Satz43")).ok());
    }

    // One active row in every form, checked on the given day.
    void fillEveryForm(const QString& checked)
    {
        // Satz43 is filled as well, although a school of form GY is not asked for it; the tests
        // that expect an exact list rely on its text staying away.
        for (const TableRow& r : kFormRows)
            addRow(QString::fromLatin1(r.table), QString::fromLatin1(r.columns), QString::fromLatin1(r.values), checked);
    }

    // The check date is a month-first literal: "5/2/2023" is 2 May, the day setPlDatum is given as
    // "02.05.2023". An empty string stores Null, a row never checked. A time may follow the day,
    // as in "5/2/2023 14:00:00".
    void addRow(const QString& table, const QString& columns, const QString& values, const QString& checked,
                bool active = true)
    {
        const QString valueList = QString(values).replace(QStringLiteral("zSNR"), QStringLiteral("'100002'"));
        // For Satz43 with S4341, 1 and 5/2/2023 this gives INSERT INTO Satz43 (zSNR, aktiv,
        // geprüft, S4341) VALUES ('100002', True, #5/2/2023#, 1). With zSNR as the columns, the
        // fourth column and its value are both left out, since the number is already there.
        const QString statement = u"INSERT INTO " + table + u" (zSNR, aktiv, geprüft"
                                  + (columns == u"zSNR" ? QString() : u", " + columns) + u") VALUES ('100002', "
                                  + (active ? u"True" : u"False") + u", " + (checked.isEmpty() ? QStringLiteral("Null") : u"#" + checked + u'#')
                                  + (columns == u"zSNR" ? QString() : u", " + valueList) + u')';
        ASSERT_TRUE(t.app.db.SurveyDb->execute(statement).ok()) << statement.toStdString();
    }

    // Notes the total check for survey 4 as day-first text. The text may also be one of the
    // markers the tests use, 01.01.1950 or 11.11.1981, or no date at all. Each call inserts
    // another row, so a test calls it once and updates that row afterwards.
    void setPlDatum(const QString& plDatum)
    {
        ASSERT_TRUE(t.app.db.AdminDb->execute(
            QStringLiteral("INSERT INTO GesamtPrüfung (zSNR, Erhebung, PlDatum) VALUES ('100002', 4, ?)"), {plDatum}).ok());
    }

    // Returns the texts left by the last IsTotalCheckCurrent in their order, without the empty
    // entries. It also expects the entry at index 0 to be empty; value(0) gives an empty string
    // for an empty list too, so that passes as well.
    QStringList listed() const
    {
        QStringList out;
        for (const QString& entry : t.app.delivery.UncheckedBelegeList)
            if (!entry.isEmpty())
                out.append(entry);
        EXPECT_TRUE(t.app.delivery.UncheckedBelegeList.value(0).isEmpty());
        return out;
    }

    InstalledSchool t;
};

// The rows carry check dates, but no total check is noted: the answer is no with state 99, and
// still nothing is listed as unchecked.
TEST_F(DeliveryReadinessTest, WithoutATotalCheckNothingIsCurrent)
{
    fillEveryForm(QStringLiteral("5/2/2023"));
    EXPECT_FALSE(transfer::IsTotalCheckCurrent(t.app));
    EXPECT_EQ(t.app.delivery.TotalCheckState, 99);
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(DeliveryReadinessTest, ACompletedTotalCheckCoversRowsCheckedThatDay)
{
    fillEveryForm(QStringLiteral("5/2/2023"));
    setPlDatum(QStringLiteral("02.05.2023"));
    EXPECT_TRUE(transfer::IsTotalCheckCurrent(t.app));
    EXPECT_TRUE(listed().isEmpty());
    // Only the day is compared. It shows that the text 02.05.2023 was read day first, as 2 May and
    // not 5 February.
    EXPECT_EQ(t.app.delivery.LastTotalCheckDate.date(), QDate(2023, 5, 2));
    const core::DeliveryReadiness& d = t.app.delivery;
    EXPECT_TRUE(d.HasScd012Data && d.HasLid123Data && d.HasUvd223Data && d.HasKld323Data && d.HasAbiturData);
}

// The date 01.01.1950 is a marker: although the rows have check dates, the request for a new total
// check stands alone in the list and no form is named.
TEST_F(DeliveryReadinessTest, TheRepeatMarkerListsOnlyItsRequest)
{
    fillEveryForm(QStringLiteral("5/2/2023"));
    setPlDatum(QStringLiteral("01.01.1950"));
    EXPECT_FALSE(transfer::IsTotalCheckCurrent(t.app));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Bitte neue Gesamtprüfung machen.")});
}

// The date 11.11.1981 is the marker for a change. Ten tables are filled and ten texts expected:
// Satz43 gives none at form GY, while Satz51 gives two, for leavers and for those remaining. The
// comparison includes the order.
TEST_F(DeliveryReadinessTest, AfterAChangeEveryFormWithCheckDatesIsListed)
{
    fillEveryForm(QStringLiteral("5/2/2023"));
    setPlDatum(QStringLiteral("11.11.1981"));
    EXPECT_FALSE(transfer::IsTotalCheckCurrent(t.app));
    EXPECT_EQ(listed(), (QStringList{
        QStringLiteral("SCD011 - Religionszugehörigkeiten"), QStringLiteral("Adressen"), QStringLiteral("SCD012 - Abgängerdaten"), QStringLiteral("SCD012 - Verbleiberdaten"),
        QStringLiteral("LID123 - Lehrerdaten"), QStringLiteral("UVD223 - Unterrichtsdaten"),
        QStringLiteral("KLD323 - Klassendaten"), QStringLiteral("Abiturfachkombinationen"),
        QStringLiteral("Zuwanderungsgeschichte"), QStringLiteral("Internat")}));
}

TEST_F(DeliveryReadinessTest, TableStatesFollowTheCheckDatesOfTheActiveRows)
{
    setPlDatum(QStringLiteral("02.05.2023"));
    // TableCheckState is called here without IsTotalCheckCurrent before it, so the day is set
    // directly. An invalid QTime beside a valid date makes it midnight.
    t.app.delivery.LastTotalCheckDate = QDateTime(QDate(2023, 5, 2), QTime());
    struct Case {
        const char* name;
        QList<std::pair<const char*, bool>> rows;  // geprüft ("" for Null) and aktiv
        // In these cases 0 means covered by the total check. 1 comes when there is no active row,
        // or the rows were checked on another day. 2 comes for an active row with Null or
        // 3/31/1953, and for a row checked at 14:00 on the day itself when no row carries the
        // plain day; with such a row beside it the result is 0.
        int state;
    };
    const Case cases[] = {
        {"all checked by the total check", {{"5/2/2023", true}, {"5/2/2023", true}}, 0},
        {"an imported row, not yet checked", {{"5/2/2023", true}, {"3/31/1953", true}}, 2},
        {"checked on an earlier day", {{"5/1/2023", true}}, 1},
        {"no active row", {{"5/2/2023", false}}, 1},
        {"the first row never checked", {{"", true}, {"5/2/2023", true}}, 2},
        {"an inactive row does not count", {{"5/2/2023", true}, {"3/31/1953", false}}, 0},
        // The neighbours: a row never checked after rows that were, an
        // inactive one there, and rows checked later than the total check.
        {"a later row never checked", {{"5/2/2023", true}, {"5/2/2023", true}, {"", true}}, 2},
        {"a later inactive row never checked", {{"5/2/2023", true}, {"", false}}, 0},
        {"checked after the total check that day", {{"5/2/2023 14:00:00", true}}, 2},
        {"one row checked again later that day", {{"5/2/2023", true}, {"5/2/2023 14:00:00", true}}, 0},
        {"checked on a later day", {{"5/3/2023", true}}, 1},
    };
    for (const Case& c : cases) {
        // The table is emptied before each case, so that the state comes from the rows of that
        // case alone.
        ASSERT_TRUE(t.app.db.SurveyDb->execute(QStringLiteral("DELETE * FROM Satz81")).ok());
        for (const auto& [checked, active] : c.rows)
            addRow(QStringLiteral("Satz81"), QStringLiteral("K81KLAK"), QStringLiteral("'05a'"),
                   QString::fromLatin1(checked), active);
        EXPECT_EQ(transfer::TableCheckState(t.app, QStringLiteral("Satz81")), c.state) << c.name;
    }
}

// Each form of the main survey in each state of its rows, the others
// covered by the total check: current, or listed with its own text only;
// without rows it is not examined and its flag is off (without teacher rows
// nothing is current).
TEST_F(DeliveryReadinessTest, EachFormInEachStateOfItsRows)
{
    using core::DeliveryReadiness;
    struct Form {
        const char* schoolForm;  // one that examines the form
        const char* table;
        // The texts expected when the form is not covered, in list order; Satz51 is the one with
        // two.
        QStringList texts;
        // The presence flag that belongs to the form, or nullptr for a form without one, whose
        // flag checks are skipped.
        bool DeliveryReadiness::*flag;
    };
    // Satz43 is tested at "G ", because GY is not asked for deferrals and its text would never
    // appear there.
    const Form forms[] = {
        {"GY", "Satz42", {QStringLiteral("SCD011 - Religionszugehörigkeiten")}, nullptr},
        {"G ", "Satz43", {QStringLiteral("SCD011 - Zurückstellungen")}, nullptr},
        {"GY", "Satz02", {QStringLiteral("Adressen")}, nullptr},
        {"GY", "Satz51", {QStringLiteral("SCD012 - Abgängerdaten"), QStringLiteral("SCD012 - Verbleiberdaten")},
         &DeliveryReadiness::HasScd012Data},
        {"GY", "Satz61", {QStringLiteral("LID123 - Lehrerdaten")}, &DeliveryReadiness::HasLid123Data},
        {"GY", "Satz71", {QStringLiteral("UVD223 - Unterrichtsdaten")}, &DeliveryReadiness::HasUvd223Data},
        {"GY", "Satz81", {QStringLiteral("KLD323 - Klassendaten")}, &DeliveryReadiness::HasKld323Data},
        {"GY", "Satz93", {QStringLiteral("Abiturfachkombinationen")}, &DeliveryReadiness::HasAbiturData},
        {"GY", "Satz98", {QStringLiteral("Zuwanderungsgeschichte")}, nullptr},
        {"GY", "Satz97", {QStringLiteral("Internat")}, nullptr},
    };
    struct State {
        const char* name;
        QList<const char*> checked;  // "" for Null
        bool current;
    };
    // The total check's date is a day: rows checked that day are covered.
    const State states[] = {
        {"checked by the total check", {"5/2/2023", "5/2/2023"}, true},
        {"checked on an earlier day", {"5/1/2023", "5/2/2023"}, false},
        {"checked on a later day", {"5/3/2023"}, false},
        {"checked after the total check that day", {"5/2/2023 14:00:00"}, false},
        {"imported, not yet checked", {"5/2/2023", "3/31/1953"}, false},
        {"a first row never checked", {"", "5/2/2023"}, false},
        {"a later row never checked", {"5/2/2023", ""}, false},
    };
    setPlDatum(QStringLiteral("02.05.2023"));
    // Every form starts out covered, so whatever is listed later comes from the one form being
    // changed.
    fillEveryForm(QStringLiteral("5/2/2023"));
    for (const Form& f : forms) {
        // The iterator is dereferenced at once, so the table has to be found in kFormRows.
        const TableRow& row = *std::find_if(std::begin(kFormRows), std::end(kFormRows), [&](const TableRow& r) {
            return QLatin1String(r.table) == QLatin1String(f.table);
        });
        t.app.school.SchoolForm = QString::fromLatin1(f.schoolForm);
        // Replaces the form's rows with one active row for each date; an empty list leaves the
        // table without rows.
        const auto refill = [&](const QList<const char*>& checked) {
            ASSERT_TRUE(t.app.db.SurveyDb->execute(u"DELETE * FROM " + QString::fromLatin1(f.table)).ok());
            for (const char* date : checked)
                addRow(QString::fromLatin1(f.table), QString::fromLatin1(row.columns), QString::fromLatin1(row.values),
                       QString::fromLatin1(date));
        };
        for (const State& state : states) {
            SCOPED_TRACE(std::string(f.table) + ": " + state.name);
            refill(state.checked);
            EXPECT_EQ(transfer::IsTotalCheckCurrent(t.app), state.current);
            EXPECT_EQ(listed(), state.current ? QStringList() : f.texts);
            // The flag tells that rows exist, not that they are checked, so it is on in each of
            // these states, the uncovered ones included.
            if (f.flag)
                EXPECT_TRUE(t.app.delivery.*f.flag);
        }
        SCOPED_TRACE(std::string(f.table) + ": no rows");
        refill({});
        // Missing teacher rows are the exception. An empty Satz61 makes the result not current and
        // sets NoTeacherDataFound, yet lists nothing; any other empty table here leaves the result
        // current.
        const bool teachers = QLatin1String(f.table) == QLatin1String("Satz61");
        EXPECT_EQ(transfer::IsTotalCheckCurrent(t.app), !teachers);
        EXPECT_TRUE(listed().isEmpty());
        EXPECT_EQ(t.app.delivery.NoTeacherDataFound, teachers);
        if (f.flag)
            EXPECT_FALSE(t.app.delivery.*f.flag);
        // Puts a covered row back before the next form. If Satz61 stayed empty, the forms after it
        // could not be current in any state.
        refill({"5/2/2023"});
    }
}

TEST_F(DeliveryReadinessTest, AddressesFromTheDefaultDataDoNotCount)
{
    t.app.delivery.LastTotalCheckDate = QDateTime(QDate(2023, 5, 2), QTime());
    // Read from the default data and never edited: not yet checked, yet not counted.
    ASSERT_TRUE(t.app.db.SurveyDb->execute(QStringLiteral(
        "INSERT INTO Satz02 (zSNR, aktiv, geprüft, B02Merkmal, B02VOR, B02DAT, B02VORDAT, B02ART) "
        "VALUES ('100002', True, #3/31/1953#, 'B', 1, '2022', '2023', '5')")).ok());
    // The row with B02Merkmal 'A' is covered by the total check. If the 'B' row with its date
    // 3/31/1953 counted, the state would be 2, as for an imported row in Satz81.
    addRow(QStringLiteral("Satz02"), QStringLiteral("B02Merkmal"), QStringLiteral("'A'"), QStringLiteral("5/2/2023"));
    EXPECT_EQ(transfer::TableCheckState(t.app, QStringLiteral("Satz02")), 0);
}

TEST_F(DeliveryReadinessTest, SchoolKindsAndClosingDecideWhatIsExamined)
{
    // The change marker stays in place for all three parts of this test, so a form that is
    // examined and has checked rows shows up in the list.
    setPlDatum(QStringLiteral("11.11.1981"));
    // No teacher rows at a school that is not closing: the rest is not examined.
    addRow(QStringLiteral("Satz71"), QStringLiteral("U71LEHK"), QStringLiteral("'ABC'"), QStringLiteral("5/2/2023"));
    addRow(QStringLiteral("Satz81"), QStringLiteral("K81KLAK"), QStringLiteral("'05a'"), QStringLiteral("5/2/2023"));
    EXPECT_FALSE(transfer::IsTotalCheckCurrent(t.app));
    EXPECT_TRUE(t.app.delivery.NoTeacherDataFound);
    // The teaching and class rows added above exist, but their flags stay off, since the
    // examination ends at the missing teachers.
    EXPECT_FALSE(t.app.delivery.HasUvd223Data);
    EXPECT_FALSE(t.app.delivery.HasKld323Data);
    EXPECT_TRUE(listed().isEmpty());

    // A closing school: changed religion data count as current, leavers are still examined.
    t.app.school.SchoolIsClosing = true;
    addRow(QStringLiteral("Satz42"), QStringLiteral("S42SL"), QStringLiteral("'EV'"), QStringLiteral("5/2/2023"));
    addRow(QStringLiteral("Satz51"), QStringLiteral("V51JG"), QStringLiteral("'10'"), QStringLiteral("5/2/2023"));
    EXPECT_FALSE(transfer::IsTotalCheckCurrent(t.app));
    // While the school is closing, the teacher flag is on although Satz61 has no row, and
    // NoTeacherDataFound is taken back.
    EXPECT_TRUE(t.app.delivery.HasLid123Data);
    EXPECT_FALSE(t.app.delivery.NoTeacherDataFound);
    // The teaching and class rows are still stored and are not listed either; the two texts of
    // Satz51 are what remains.
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("SCD012 - Abgängerdaten"),
                                     QStringLiteral("SCD012 - Verbleiberdaten")}));

    // A Waldorf school's migration rows and any school's under survey 3.
    t.app.school.SchoolIsClosing = false;
    t.app.school.IsWaldorfSchool = true;
    t.app.SurveyNumber = 3;
    // The total check was noted under Erhebung 4. Its row has to move to 3 along with
    // SurveyNumber, or it would belong to another survey than the one asked about.
    ASSERT_TRUE(t.app.db.AdminDb->execute(QStringLiteral("UPDATE GesamtPrüfung SET Erhebung = 3")).ok());
    addRow(QStringLiteral("Satz98"), QStringLiteral("zSNR"), QStringLiteral("zSNR"), QStringLiteral("5/2/2023"));
    addRow(QStringLiteral("Satz97"), QStringLiteral("X97INT"), QStringLiteral("'1'"), QStringLiteral("5/2/2023"));
    EXPECT_FALSE(transfer::IsTotalCheckCurrent(t.app));
    // The rows of Satz42, Satz51, Satz71, Satz81 and Satz98 are all stored at this point, and only
    // Satz97 gives a text.
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Internat")});
}

// The leaver form is asked for only where the menus offer it: a primary
// school keeps no leavers, and leaver rows left from an earlier school form
// (a delivery file that changed it) do not hold its delivery.
TEST_F(DeliveryReadinessTest, LeaverRowsCountOnlyWhereTheSchoolFormHasLeavers)
{
    fillEveryForm(QStringLiteral("5/2/2023"));
    setPlDatum(QStringLiteral("11.11.1981"));
    const QString leavers = QStringLiteral("SCD012 - Abgängerdaten");
    const QString remaining = QStringLiteral("SCD012 - Verbleiberdaten");
    // The form codes come with and without the trailing blank, and "G " and "G" have to give the
    // same result. An adult education college is asked for leavers but not for those remaining.
    const struct {
        const char* form;
        bool adultEducation;
        bool leaversListed;
        bool remainingListed;
    } cases[] = {
        {"S ", false, true, true},
        {"G ", false, false, false},
        {"G", false, false, false},
        {"WB", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        t.app.school.SchoolForm = QString::fromLatin1(c.form);
        t.app.school.IsAdultEducationCollege = c.adultEducation;
        EXPECT_FALSE(transfer::IsTotalCheckCurrent(t.app));
        const QStringList list = listed();
        EXPECT_EQ(list.contains(leavers), c.leaversListed);
        EXPECT_EQ(list.contains(remaining), c.remainingListed);
        // Class data are listed at each of these forms, which shows that a missing leaver text
        // comes from the school form and not from an examination that ended early.
        EXPECT_TRUE(list.contains(QStringLiteral("KLD323 - Klassendaten")));
    }
}

// The deferral row is asked for only at primary schools, the only ones whose
// menus offer it and whose total check checks it: counts in the row of
// another school form would hold its delivery for good.
TEST_F(DeliveryReadinessTest, DeferralCountsCountOnlyAtPrimarySchools)
{
    fillEveryForm(QStringLiteral("5/2/2023"));
    // All forms are covered by this day, and the UPDATE then moves Satz43 to the day before. So
    // the deferral row alone decides: a primary school is not current and lists it, the others are
    // current with an empty list.
    setPlDatum(QStringLiteral("02.05.2023"));
    // Checked on another day: listed wherever the row is asked for.
    ASSERT_TRUE(t.app.db.SurveyDb->execute(QStringLiteral("UPDATE Satz43 SET geprüft = #5/1/2023#")).ok());
    const struct {
        const char* form;
        bool listed;
    } cases[] = {{"G ", true}, {"G", true}, {"GE", false}, {"BK", false}, {"V ", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        t.app.school.SchoolForm = QString::fromLatin1(c.form);
        EXPECT_EQ(transfer::IsTotalCheckCurrent(t.app), !c.listed);
        EXPECT_EQ(listed(), c.listed ? QStringList{QStringLiteral("SCD011 - Zurückstellungen")} : QStringList{});
    }
}

TEST_F(DeliveryReadinessTest, AnUnreadableDateIsReportedAndTheEarlierOneUsed)
{
    setPlDatum(QStringLiteral("kein Datum"));
    // The earlier date that has to survive. It is set by hand because the noted text cannot be
    // read as a date; the result of the call does not matter here, only the message and this
    // value.
    t.app.delivery.LastTotalCheckDate = QDateTime(QDate(2023, 5, 1), QTime());
    (void)transfer::IsTotalCheckCurrent(t.app);
    // Asserted rather than expected, since the lines below read the last message and need one to
    // be there.
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Bitte prüfen Sie Ihre Datums-/Uhrzeiteinstellung. "
                                                      "Datum der letzten Prüfung: 'kein Datum'"));
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Achtung"));
    EXPECT_EQ(t.app.delivery.LastTotalCheckDate.date(), QDate(2023, 5, 1));
}

TEST_F(DeliveryReadinessTest, DataPresenceOfTheSurveysForms)
{
    struct Case {
        const char* form;
        int survey;
        bool withCombinations;
        bool present;
    };
    // Satz51, Satz61, Satz71 and Satz81 hold a row throughout, so the result turns on Satz93
    // alone. Its absence counts at GY in survey 4, but not at "G " or BK, nor in surveys 1 and 3.
    const Case cases[] = {
        {"G ", 4, false, true},   // no examination combinations needed
        {"BK", 4, false, true},   // neither here
        {"GY", 4, false, false},  // needed and missing
        {"GY", 4, true, true},
        {"GY", 1, false, true},   // the class survey needs only classes
        {"GY", 3, false, true},
    };
    for (const char* table : {"Satz51", "Satz61", "Satz71", "Satz81"})
        ASSERT_TRUE(t.app.db.SurveyDb->execute(u"INSERT INTO " + QString::fromLatin1(table)
                                               + u" (zSNR) VALUES ('100002')").ok());
    for (const Case& c : cases) {
        // Cleared for each case, so that combinations from an earlier case or the installation do
        // not make the data look complete.
        ASSERT_TRUE(t.app.db.SurveyDb->execute(QStringLiteral("DELETE * FROM Satz93")).ok());
        if (c.withCombinations) {
            ASSERT_TRUE(t.app.db.SurveyDb->execute(QStringLiteral("INSERT INTO Satz93 (zSNR) VALUES ('100002')")).ok());
        }
        t.app.school.SchoolForm = QString::fromLatin1(c.form);
        t.app.SurveyNumber = c.survey;
        EXPECT_EQ(transfer::CheckSurveyDataPresence(t.app), c.present) << c.form << c.survey << c.withCombinations;
    }
}

// A form counts as holding data by its own columns: each of the four
// deferral counts alone, a religion that is not blank, a boarding kind
// below 4. A form without such a row is not listed after a change. At a
// primary school, the only one asked for deferrals.
TEST_F(DeliveryReadinessTest, EachPresenceColumnOfAFormCountsOnItsOwn)
{
    t.app.school.SchoolForm = QStringLiteral("G ");
    struct Case {
        const char* table;
        const char* columns;
        const char* values;
        const char* listedAs;
        bool listed;
    };
    // Each row has a check date, so under the change marker it is listed as soon as it counts as
    // data. The pairs mark the limits: one deferral count of 1 against four zeros, 'EV' against
    // blanks, and boarding kind 3 against 4.
    const Case cases[] = {
        {"Satz43", "S4341, S4341W, S4341A, S4341AW", "1, 0, 0, 0", "SCD011 - Zurückstellungen", true},
        {"Satz43", "S4341, S4341W, S4341A, S4341AW", "0, 1, 0, 0", "SCD011 - Zurückstellungen", true},
        {"Satz43", "S4341, S4341W, S4341A, S4341AW", "0, 0, 1, 0", "SCD011 - Zurückstellungen", true},
        {"Satz43", "S4341, S4341W, S4341A, S4341AW", "0, 0, 0, 1", "SCD011 - Zurückstellungen", true},
        {"Satz43", "S4341, S4341W, S4341A, S4341AW", "0, 0, 0, 0", "SCD011 - Zurückstellungen", false},
        {"Satz42", "S42SL", "'EV'", "SCD011 - Religionszugehörigkeiten", true},
        {"Satz42", "S42SL", "'  '", "SCD011 - Religionszugehörigkeiten", false},
        {"Satz97", "X97INT", "'3'", "Internat", true},
        {"Satz97", "X97INT", "'4'", "Internat", false},
    };
    setPlDatum(QStringLiteral("11.11.1981"));
    // Without teachers the forms after them are not examined.
    addRow(QStringLiteral("Satz61"), QStringLiteral("L61LEHK"), QStringLiteral("'ABC'"), QStringLiteral("5/2/2023"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.values);
        // The three tables are emptied so that a row of the case before cannot bring its text into
        // this one.
        for (const char* table : {"Satz42", "Satz43", "Satz97"})
            ASSERT_TRUE(t.app.db.SurveyDb->execute(u"DELETE * FROM " + QString::fromLatin1(table)).ok());
        addRow(QString::fromLatin1(c.table), QString::fromLatin1(c.columns), QString::fromLatin1(c.values),
               QStringLiteral("5/2/2023"));
        // This demands "not current" only where the form is expected in the list. The call has to
        // stay on the left of &&: it refills the list read in the next line, and with c.listed
        // first it would be skipped for the unlisted cases.
        EXPECT_FALSE(transfer::IsTotalCheckCurrent(t.app) && c.listed);
        EXPECT_EQ(listed().contains(QString::fromUtf8(c.listedAs)), c.listed) << listed().join(u", ").toStdString();
    }
}

TEST_F(DeliveryReadinessTest, ThePresetFileMustNameTheProgramsYear)
{
    struct Case {
        const char* content;  // nullptr: no file
        bool current;
    };
    // The file has to give 23 under Vorgabedatei in the section Vorgabe. Another year, a file with
    // only another section and key, and no file at all each count as not current.
    const Case cases[] = {
        {"[Vorgabe]\r\nVorgabedatei=23\r\n", true},
        {"[Vorgabe]\r\nVorgabedatei=22\r\n", false},
        {"[Erhebung]\r\nErhebungsjahr=2023\r\n", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        // Removed before each case, so that the nullptr case really runs without a file and not
        // with the one written before it.
        QFile::remove(t.app.paths.ProgramDir + u"PRQPL32.INI");
        if (c.content)
            t.writeFile(QStringLiteral("prog/PRQPL32.INI"), c.content);
        EXPECT_EQ(transfer::IsPresetYearCurrent(t.app), c.current) << (c.content ? c.content : "no file");
    }
}

}  // namespace

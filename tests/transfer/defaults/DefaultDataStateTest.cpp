/*
 * Checks when transfer::VorgabeOk reports a school's default data as current, and the two values
 * that answer rests on: the marker from DefaultDataMarker and the day from DefaultDataDay. Each
 * test puts a marker row into Vorgabe in the administration database and predefined rows into
 * Satz51 or Satz02 in the survey database, sets the app's clock, and then asks. Marker and rows
 * are needed together, so most negative cases spoil just one of them. The fixture starts as a demo
 * installation; a test that depends on the real date has to call asRealInstallation first.
 */
#include "../ReaderTestSupport.h"

#include "core/database/FreshInstallation.h"
#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"
#include "transfer/KeysAndDefaultData.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::kSchool;

namespace {

class DefaultDataStateTest : public testing_support::ReaderTest {
public:
    // Empties the tables VorgabeOk depends on, so that a positive answer can come only from rows
    // the test itself inserted.
    DefaultDataStateTest()
    {
        for (const char* table : {"Satz51", "Satz02"})
            t.survey(u"DELETE FROM " + QLatin1String(table));
        t.admin(u"DELETE FROM Vorgabe"_s);
    }

    // The office's own school directory in place of the sample one: the
    // installation is a real one, no demo.
    void asRealInstallation()
    {
        // A failing ASSERT_TRUE leaves only this helper: the failure is recorded, but the calling
        // test carries on as a demo.
        ASSERT_TRUE(t.app.db.SchoolDirectoryDb->setProperty(QString::fromUtf16(core::kSampleDataProperty), false).ok());
    }

    // The school's default data of the school year 2023/2024, read.
    void readDefaultData()
    {
        // The marker is computed from t.app, so the school has to be set with asGymnasium before
        // this runs.
        t.admin(u"INSERT INTO Vorgabe (zSNR, SCDDatei, AdressenDatei, Schuljahr) VALUES (?, ?, ?, '20232024')"_s,
                {kSchool, transfer::DefaultDataMarker(t.app, false), transfer::DefaultDataMarker(t.app, false)});
        // The rows carry 2022, the year before the school year 2023/2024 stored in Vorgabe;
        // V51VORGABE -1 marks the track as predefined.
        t.survey(u"INSERT INTO Satz51 (zSNR, V51SatzID, V51JAHR, V51VORGABE) VALUES (?, 1, '2022', -1)"_s, {kSchool});
        t.survey(u"INSERT INTO Satz02 (zSNR, B02MERKMAL, B02VOR, B02VORDAT) VALUES (?, 'A', 1, '2022')"_s, {kSchool});
    }
};

// The empty TestBody makes the fixture a concrete class, so a test can create it as a local
// object. GoogleTest does not run SetUp or TearDown on such an object; only its constructors
// prepare it.
struct FreshState : DefaultDataStateTest {
    void TestBody() override {}
};

TEST_F(DefaultDataStateTest, CurrentDefaultDataByKindBuildMarkerCountsAndSchoolYear)
{
    struct Case {
        const char* name;
        QString kind;
        QString form;
        bool testBuild;
        // An empty string is still a valid QVariant: it gives a Vorgabe row with an empty marker,
        // which differs from having no row at all.
        QVariant marker;  // SCDDatei and AdressenDatei; invalid: no Vorgabe row
        bool rows;        // predefined rows of the previous year
        QString schoolYear;
        QDate today;
        bool expected;
    };
    const QString release = u"LV100002"_s;
    const QString test = u"LV100002TEST"_s;
    const QDate july(2024, 7, 31), august(2024, 8, 1), autumn(2023, 11, 2);
    // The school-year window closes at the end of July: with 20232024 stored, 31 July 2024 still
    // counts and 1 August 2024 does not. A missing school year passes. Form G skips the window, so
    // even 20202021 passes for its addresses, but these still need marker and rows.
    const Case cases[] = {
        {"release build, its marker and rows", u"SCD012"_s, u"GY"_s, false, release, true, u"20232024"_s, autumn, true},
        {"addresses alike", u"Adressen"_s, u"GY"_s, false, release, true, u"20232024"_s, autumn, true},
        {"a test build expects its own marker", u"SCD012"_s, u"GY"_s, true, release, true, u"20232024"_s, autumn, false},
        {"test build with its marker", u"Adressen"_s, u"GY"_s, true, test, true, u"20232024"_s, autumn, true},
        {"rows without a marker", u"Adressen"_s, u"GY"_s, false, u""_s, true, u"20232024"_s, autumn, false},
        {"no Vorgabe row", u"SCD012"_s, u"GY"_s, false, QVariant(), true, QString(), autumn, false},
        {"a marker without rows", u"SCD012"_s, u"GY"_s, false, release, false, u"20232024"_s, autumn, false},
        {"no school year: true", u"SCD012"_s, u"GY"_s, false, release, true, QString(), autumn, true},
        {"second year until July", u"SCD012"_s, u"GY"_s, false, release, true, u"20232024"_s, july, true},
        {"second year from August", u"SCD012"_s, u"GY"_s, false, release, true, u"20232024"_s, august, false},
        {"another year", u"Adressen"_s, u"GY"_s, false, release, true, u"20222023"_s, autumn, false},
        {"form G needs no leaver defaults", u"SCD012"_s, u"G "_s, false, QVariant(), false, QString(), autumn, true},
        {"form G and addresses: marker and rows", u"Adressen"_s, u"G "_s, false, QVariant(), false, QString(), autumn, false},
        {"form G has no school-year window", u"Adressen"_s, u"G "_s, false, release, true, u"20202021"_s, autumn, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, with its own app and data, so no row, message or clock
        // setting carries over from the case before.
        FreshState s;
        s.asRealInstallation();
        s.asGymnasium(kSchool);
        s.t.app.school.SchoolForm = c.form;
        s.t.app.today = [d = c.today] { return d; };
        // An empty school year is stored as NULL, which is the state the case "no school year:
        // true" needs.
        if (c.marker.isValid())
            s.t.admin(u"INSERT INTO Vorgabe (zSNR, SCDDatei, AdressenDatei, Schuljahr) VALUES (?, ?, ?, ?)"_s,
                      {kSchool, c.marker, c.marker, c.schoolYear.isEmpty() ? QVariant() : QVariant(c.schoolYear)});
        if (c.rows) {
            s.t.survey(u"INSERT INTO Satz51 (zSNR, V51SatzID, V51JAHR, V51VORGABE) VALUES (?, 1, '2022', -1)"_s, {kSchool});
            s.t.survey(u"INSERT INTO Satz02 (zSNR, B02MERKMAL, B02VOR, B02VORDAT) VALUES (?, 'A', 1, '2022')"_s, {kSchool});
        }
        EXPECT_EQ(transfer::VorgabeOk(s.t.app, c.kind, c.testBuild), c.expected);
        // A known kind is answered silently, whether the answer is true or false.
        EXPECT_TRUE(s.t.ui.messages.isEmpty());
    }
}

TEST_F(DefaultDataStateTest, TheDemoLivesOnTheSurveysReferenceDateARealInstallationOnToday)
{
    // The demo's default data belong to the survey's school year 2023/2024;
    // a demo installation measures them on the survey's reference date
    // (1 August 2023 in its PRQPL32.INI), whatever today is. A real
    // installation measures them on today's date.
    asGymnasium(kSchool);
    readDefaultData();
    const QString kinds[] = {u"SCD012"_s, u"Adressen"_s};
    // The last two days lie outside 2023/2024 and would fail on a real installation, as the second
    // half of this test shows; here they must make no difference.
    for (const QDate today : {QDate(2023, 11, 2), QDate(2024, 8, 1), QDate(2031, 2, 14)}) {
        SCOPED_TRACE(today.toString(Qt::ISODate).toStdString());
        t.app.today = [today] { return today; };
        EXPECT_EQ(transfer::DefaultDataDay(t.app), QDate(2023, 8, 1));
        for (const QString& kind : kinds)
            EXPECT_TRUE(transfer::VorgabeOk(t.app, kind, false)) << kind.toStdString();
    }

    // Without the survey's reference date the demo, too, lives on today.
    ASSERT_TRUE(platform::ini::writePrivateProfile(t.app.paths.ProgramDir + u"PRQPL32.INI", u"LID123"_s,
                                                   u"Vergleichsdatum1"_s, QString())
                    .ok());
    // The clock still holds the last day of the loop above, so 14 February 2031 is expected, and
    // 2023/2024 is long over by then.
    EXPECT_EQ(transfer::DefaultDataDay(t.app), QDate(2031, 2, 14));
    EXPECT_FALSE(transfer::VorgabeOk(t.app, u"Adressen"_s, false));

    asRealInstallation();
    // The reference date is put back so that the checks below prove a real installation ignores it
    // even when it is present.
    ASSERT_TRUE(platform::ini::writePrivateProfile(t.app.paths.ProgramDir + u"PRQPL32.INI", u"LID123"_s,
                                                   u"Vergleichsdatum1"_s, u"20230801"_s)
                    .ok());
    struct Case {
        QDate today;
        bool current;
    };
    for (const Case c : {Case{QDate(2023, 11, 2), true}, Case{QDate(2024, 7, 31), true}, Case{QDate(2024, 8, 1), false},
                         Case{QDate(2031, 2, 14), false}}) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        t.app.today = [d = c.today] { return d; };
        EXPECT_EQ(transfer::DefaultDataDay(t.app), c.today);
        for (const QString& kind : kinds)
            EXPECT_EQ(transfer::VorgabeOk(t.app, kind, false), c.current) << kind.toStdString();
    }
}

TEST_F(DefaultDataStateTest, RowsOfAnotherYearOrUnmarkedTracksDoNotCount)
{
    asGymnasium(kSchool);
    t.app.today = [] { return QDate(2023, 11, 2); };
    // Schuljahr stays NULL, which passes the school-year check, so the refusals below can come
    // only from the predefined rows.
    t.admin(u"INSERT INTO Vorgabe (zSNR, SCDDatei, AdressenDatei) VALUES (?, 'LV100002', 'LV100002')"_s, {kSchool});
    // Each track meets just one of the two conditions: the first has the right year but no mark,
    // the second is marked but belongs to 2021. Two half matches must not add up to a valid one.
    t.survey(u"INSERT INTO Satz51 (zSNR, V51SatzID, V51JAHR, V51VORGABE) VALUES (?, 1, '2022', 0)"_s, {kSchool});
    t.survey(u"INSERT INTO Satz51 (zSNR, V51SatzID, V51JAHR, V51VORGABE) VALUES (?, 2, '2021', -1)"_s, {kSchool});
    t.survey(u"INSERT INTO Satz02 (zSNR, B02MERKMAL, B02VOR, B02VORDAT) VALUES (?, 'A', 1, '2021')"_s, {kSchool});
    EXPECT_FALSE(transfer::VorgabeOk(t.app, u"SCD012"_s, false));
    EXPECT_FALSE(transfer::VorgabeOk(t.app, u"Adressen"_s, false));
}

TEST_F(DefaultDataStateTest, AnyOtherKindIsNamedAndAnsweredTrue)
{
    asGymnasium(kSchool);
    // The fixture left Vorgabe empty, so this true does not come from stored data; an unknown kind
    // is answered true along with a warning.
    EXPECT_TRUE(transfer::VorgabeOk(t.app, u"Lehrer"_s, false));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages[0].text, u"Falscher Parameter Funktion VorgabeOk [Lehrer]"_s);
    EXPECT_EQ(t.ui.messages[0].title, u"Hinweis"_s);
    EXPECT_EQ(t.ui.messages[0].icon, platform::ui::Icon::Warning);
}

TEST_F(DefaultDataStateTest, TheMarkerOfEachBuild)
{
    asGymnasium(kSchool);
    // The marker is LV followed by the school number, here 100002; a test build appends TEST, so
    // neither build accepts the other's marker as its own.
    EXPECT_EQ(transfer::DefaultDataMarker(t.app, false), u"LV100002"_s);
    EXPECT_EQ(transfer::DefaultDataMarker(t.app, true), u"LV100002TEST"_s);
}

}  // namespace

#include "../ReaderTestSupport.h"

#include "transfer/KeysAndDefaultData.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::kSchool;

namespace {

class DefaultDataStateTest : public testing_support::ReaderTest {
public:
    DefaultDataStateTest()
    {
        for (const char* table : {"Satz51", "Satz02"})
            t.survey(u"DELETE FROM " + QLatin1String(table));
        t.admin(u"DELETE FROM Vorgabe"_s);
    }
};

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
        QVariant marker;  // SCDDatei and AdressenDatei; invalid: no Vorgabe row
        bool rows;        // predefined rows of the previous year
        QString schoolYear;
        QDate today;
        bool expected;
    };
    const QString release = u"LV100002"_s;
    const QString test = u"LV100002TEST"_s;
    const QDate july(2024, 7, 31), august(2024, 8, 1), autumn(2023, 11, 2);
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
        FreshState s;
        s.asGymnasium(kSchool);
        s.t.app.school.SchoolForm = c.form;
        s.t.app.today = [d = c.today] { return d; };
        if (c.marker.isValid())
            s.t.admin(u"INSERT INTO Vorgabe (zSNR, SCDDatei, AdressenDatei, Schuljahr) VALUES (?, ?, ?, ?)"_s,
                      {kSchool, c.marker, c.marker, c.schoolYear.isEmpty() ? QVariant() : QVariant(c.schoolYear)});
        if (c.rows) {
            s.t.survey(u"INSERT INTO Satz51 (zSNR, V51SatzID, V51JAHR, V51VORGABE) VALUES (?, 1, '2022', -1)"_s, {kSchool});
            s.t.survey(u"INSERT INTO Satz02 (zSNR, B02MERKMAL, B02VOR, B02VORDAT) VALUES (?, 'A', 1, '2022')"_s, {kSchool});
        }
        EXPECT_EQ(transfer::VorgabeOk(s.t.app, c.kind, c.testBuild), c.expected);
        EXPECT_TRUE(s.t.ui.messages.isEmpty());
    }
}

TEST_F(DefaultDataStateTest, RowsOfAnotherYearOrUnmarkedTracksDoNotCount)
{
    asGymnasium(kSchool);
    t.app.today = [] { return QDate(2023, 11, 2); };
    t.admin(u"INSERT INTO Vorgabe (zSNR, SCDDatei, AdressenDatei) VALUES (?, 'LV100002', 'LV100002')"_s, {kSchool});
    t.survey(u"INSERT INTO Satz51 (zSNR, V51SatzID, V51JAHR, V51VORGABE) VALUES (?, 1, '2022', 0)"_s, {kSchool});
    t.survey(u"INSERT INTO Satz51 (zSNR, V51SatzID, V51JAHR, V51VORGABE) VALUES (?, 2, '2021', -1)"_s, {kSchool});
    t.survey(u"INSERT INTO Satz02 (zSNR, B02MERKMAL, B02VOR, B02VORDAT) VALUES (?, 'A', 1, '2021')"_s, {kSchool});
    EXPECT_FALSE(transfer::VorgabeOk(t.app, u"SCD012"_s, false));
    EXPECT_FALSE(transfer::VorgabeOk(t.app, u"Adressen"_s, false));
}

TEST_F(DefaultDataStateTest, AnyOtherKindIsNamedAndAnsweredTrue)
{
    asGymnasium(kSchool);
    EXPECT_TRUE(transfer::VorgabeOk(t.app, u"Lehrer"_s, false));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages[0].text, u"Falscher Parameter Funktion VorgabeOk [Lehrer]"_s);
    EXPECT_EQ(t.ui.messages[0].title, u"Hinweis"_s);
    EXPECT_EQ(t.ui.messages[0].icon, platform::ui::Icon::Warning);
}

TEST_F(DefaultDataStateTest, TheMarkerOfEachBuild)
{
    asGymnasium(kSchool);
    EXPECT_EQ(transfer::DefaultDataMarker(t.app, false), u"LV100002"_s);
    EXPECT_EQ(transfer::DefaultDataMarker(t.app, true), u"LV100002TEST"_s);
}

}  // namespace

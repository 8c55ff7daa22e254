/*
 * Tests the tools that rewrite a school's class data in bulk or judge it, from class categories
 * and place names to the totals row and its button. In the database tests login sets the school
 * and its form, addClass or insert adds rows for it and often for kOtherSchool, the tool runs on
 * t.app, and rows reads the result back as text. In that text | separates cells, ; separates rows
 * and <null> stands for Null. The other school's rows are compared as well, because a tool may
 * change nothing beyond the school logged in. FakeClassWindow takes the place of an open class
 * window and records what the tools ask of it.
 */
#include "ClassToolsFixture.h"

#include "support/FakeForms.h"
#include "surveys/kld/ClassHousekeepingTools.h"
#include "surveys/kld/ClassWindowHooks.h"

#include <optional>
#include <tuple>

using namespace surveys::kld;

namespace {

// A class window as the tools see it.
class FakeClassWindow : public testing_support::FakeWindow, public ClassWindowHooks {
public:
    // The name decides which tool calls reach the window: the tests use frmKLD323 for general
    // schools and frmKLD323BK for vocational colleges.
    FakeClassWindow(core::OpenForms& forms, const QString& name, quint32 totalErrorColour)
        : FakeWindow(forms, name), totalErrorColour(totalErrorColour)
    {
    }
    quint32 totalErrorButtonColour() const override { return totalErrorColour; }
    // Keeps the colours in call order, so a test can check that one was set exactly once and not
    // just which came last.
    void setTotalsButtonColour(quint32 colour) override { totalsColours.append(colour); }
    // Counts the calls without reading a grid, which is enough to tell whether a tool asked for
    // the classes to be read again.
    void requeryClassGridAtFirstRow() override { ++requeries; }

    // Handed out through totalErrorButtonColour(), so the tool has to take the colour from the
    // window; the tests pass 255 and expect it back.
    quint32 totalErrorColour;
    QList<quint32> totalsColours;
    int requeries = 0;
};

using ClassHousekeepingToolsTest = testing_support::ClassToolsTest;

// The class under test starts with Q in K81BB. A result of Q therefore means the tool left the
// category alone, and <null> means it cleared it.
TEST_F(ClassHousekeepingToolsTest, TheClassCategoryFollowsSchoolFormFocusAndTrack)
{
    struct Case {
        const char* name;
        const char* school;
        const char* form;
        const char* kindCode;
        QVariant focus, track, parallel;
        const char* category;  // nullptr: Null
    };
    const QVariant null;
    const QString xx = QStringLiteral("XX"), le = QStringLiteral("LE"), b01 = QStringLiteral("B01"),
                  k02 = QStringLiteral("K02"), a = QStringLiteral("A");
    // At SG the focus XX gives A, another focus or none gives S. At FW a focus gives S; without
    // one, a missing track gives A and a given track leaves the Q. School 164264 lets the track
    // decide first: B01 gives B, and K02 gives K even with the focus LE. At WB the category comes
    // from the parallel, so RG gives R and a missing parallel gives Null. GY clears it whatever
    // the class holds.
    const Case cases[] = {
        {"SG with focus XX", "100001", "SG", "S", xx, null, null, "A"},
        {"SG with another focus", "100001", "SG", "S", le, null, null, "S"},
        {"SG without focus", "100001", "SG", "S", null, null, null, "S"},
        {"special-needs school form S", "100001", "S ", "S", xx, null, null, nullptr},
        {"Waldorf without focus and track", "100001", "FW", "", null, QString(), null, "A"},
        {"Waldorf with a track keeps its category", "100001", "FW", "", null, b01, null, "Q"},
        {"Waldorf with a focus", "100001", "FW", "", le, b01, null, "S"},
        {"Waldorf 164264 with a track", "164264", "FW", "", null, b01, null, "B"},
        {"Waldorf 164264 with track K02", "164264", "FW", "", le, k02, null, "K"},
        {"Waldorf 164264 with a focus only", "164264", "FW", "", le, null, null, "S"},
        {"adult-education college", "100001", "WB", "", null, null, a, "A"},
        {"adult-education college, two-letter parallel", "100001", "WB", "", null, null, QStringLiteral("RG"), "R"},
        {"adult-education college without parallel", "100001", "WB", "", null, null, null, nullptr},
        {"general school", "100001", "GY", "", xx, b01, a, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows of the case before have to go, or the query below would return more than one
        // category.
        exec(QStringLiteral("DELETE * FROM Satz81"));
        login(QString::fromUtf8(c.school), QString::fromUtf8(c.form));
        addClass(QString::fromUtf8(c.school), {{QStringLiteral("K81FSP"), c.focus},
                                               {QStringLiteral("K81SGL"), c.track},
                                               {QStringLiteral("K81P"), c.parallel},
                                               {QStringLiteral("K81BB"), QStringLiteral("Q")}});
        // The focus XX would turn this class into an A at a school of form SG, so a remaining Q
        // shows that the tool did not reach it.
        addClass(kOtherSchool, {{QStringLiteral("K81FSP"), xx}, {QStringLiteral("K81BB"), QStringLiteral("Q")}});
        ASSERT_TRUE(DeriveClassCategory(t.app).ok());
        EXPECT_EQ(rows(u"SELECT K81BB FROM Satz81 WHERE zSNR = '" + QString::fromUtf8(c.school) + u'\''),
                  c.category ? QString::fromUtf8(c.category) : QStringLiteral("<null>"));
        EXPECT_EQ(rows(u"SELECT K81BB FROM Satz81 WHERE zSNR = '" + kOtherSchool + u'\''), QStringLiteral("Q"));
    }
}

// Schools whose classes carry no category: every class of the school loses
// its one, whatever it held, and no other school's class is touched.
TEST_F(ClassHousekeepingToolsTest, ClassesOfSchoolsWithoutCategoriesLoseTheirs)
{
    const QVariant null;
    // Starting values with and without a category, a single blank among them; after the tool runs,
    // Null has to stand in place of each.
    const QVariant categories[] = {QStringLiteral("Q"), QString(), null, QStringLiteral("A"), QStringLiteral(" ")};
    // A single class holding a category among classes without one loses it,
    // an empty text too; one of another school keeps its own.
    login(QStringLiteral("100001"), QStringLiteral("GY"));
    for (const QVariant& category : categories) {
        SCOPED_TRACE(category.isNull() ? "Null" : category.toString().toStdString());
        exec(QStringLiteral("DELETE * FROM Satz81"));
        addClass(kOtherSchool, {{QStringLiteral("K81BB"), QStringLiteral("Q")}});
        // The class with the category goes in between two without one, so a tool that judged the
        // school by its first or last class would leave it standing.
        addClass(QStringLiteral("100001"), {{QStringLiteral("K81BB"), null}});
        addClass(QStringLiteral("100001"), {{QStringLiteral("K81BB"), category}});
        addClass(QStringLiteral("100001"), {{QStringLiteral("K81BB"), null}});
        ASSERT_TRUE(DeriveClassCategory(t.app).ok());
        EXPECT_EQ(rows(QStringLiteral("SELECT K81BB FROM Satz81 WHERE zSNR = '100001'")),
                  QStringLiteral("<null>;<null>;<null>"));
        EXPECT_EQ(rows(u"SELECT K81BB FROM Satz81 WHERE zSNR = '" + kOtherSchool + u'\''), QStringLiteral("Q"));
    }

    // The same school number under four forms. Each round first runs the tool with no class of the
    // school, then with five classes holding the five starting values.
    for (const char* form : {"GY", "BK", "S ", "G "}) {
        SCOPED_TRACE(form);
        exec(QStringLiteral("DELETE * FROM Satz81"));
        login(QStringLiteral("100001"), QString::fromUtf8(form));
        addClass(kOtherSchool, {{QStringLiteral("K81BB"), QStringLiteral("Q")}});
        // No class at all: nothing to do, and nothing else changes.
        ASSERT_TRUE(DeriveClassCategory(t.app).ok());
        // Reads the whole table without a school condition: the single Q shows that no row was
        // added and the other school's row was kept.
        EXPECT_EQ(rows(QStringLiteral("SELECT K81BB FROM Satz81")), QStringLiteral("Q"));

        for (const QVariant& category : categories)
            addClass(QStringLiteral("100001"), {{QStringLiteral("K81BB"), category}});
        ASSERT_TRUE(DeriveClassCategory(t.app).ok());
        EXPECT_EQ(rows(QStringLiteral("SELECT K81BB FROM Satz81 WHERE zSNR = '100001'")),
                  QStringLiteral("<null>;<null>;<null>;<null>;<null>"));
        EXPECT_EQ(rows(u"SELECT K81BB FROM Satz81 WHERE zSNR = '" + kOtherSchool + u'\''), QStringLiteral("Q"));
    }

    // A failing write leaves every class as it was.
    exec(QStringLiteral("UPDATE Satz81 SET K81BB = 'Q'"));
    // The condition limits the failure to updates of the school's own rows. All five hold Q at
    // this point, so a partly finished run would show as a <null> among them.
    failOn(QStringLiteral("Satz81"), QStringLiteral("UPDATE"), QStringLiteral("NEW.zSNR = '100001'"));
    // The failed write has to come back as a failed result, since the caller learns of it in no
    // other way here.
    EXPECT_FALSE(DeriveClassCategory(t.app).ok());
    EXPECT_EQ(rows(QStringLiteral("SELECT K81BB FROM Satz81 WHERE zSNR = '100001'")), QStringLiteral("Q;Q;Q;Q;Q"));
}

TEST_F(ClassHousekeepingToolsTest, PlacesComeFromTheStatesPlacesOrFromTheOtherStates)
{
    // Places come from two tables: zlt_plz_ort for the school's own state and Bundesländer for the
    // others. The keys used here are seeded in one of them each, apart from 99999999, which is
    // found in neither and so keeps its old text.
    platform::db::Database& directory = *t.app.db.SchoolDirectoryDb;
    exec(directory, QStringLiteral("UPDATE DBS SET Regschl = '111000' WHERE Schulnr = '100001'"));
    // Clears rows that may already exist for these keys, so each lookup can find just the place
    // inserted below.
    exec(keyTables(), QStringLiteral("DELETE * FROM zlt_plz_ort WHERE Regschl IN ('05111000', '05315000')"));
    exec(keyTables(), QStringLiteral("DELETE * FROM Bundesländer WHERE Regschl = '09162000'"));
    insert(keyTables(), QStringLiteral("zlt_plz_ort"), {QStringLiteral("Regschl"), QStringLiteral("Ort"), QStringLiteral("PLZ")},
           {QStringLiteral("05111000"), QStringLiteral("Rheinstadt"), QStringLiteral("40210")});
    insert(keyTables(), QStringLiteral("zlt_plz_ort"), {QStringLiteral("Regschl"), QStringLiteral("Ort"), QStringLiteral("PLZ")},
           {QStringLiteral("05315000"), QStringLiteral("Domstadt"), QStringLiteral("50667")});
    insert(keyTables(), QStringLiteral("Bundesländer"), {QStringLiteral("Regschl"), QStringLiteral("Ort"), QStringLiteral("PLZ")},
           {QStringLiteral("09162000"), QStringLiteral("Isarstadt"), QStringLiteral("80331")});

    // The form matters for Satz96 alone; the results for Satz01 and Satz94 are the same in both
    // rounds.
    for (const bool vocational : {false, true}) {
        SCOPED_TRACE(vocational ? "vocational college" : "general school");
        login(QStringLiteral("100001"), vocational ? QStringLiteral("BK") : QStringLiteral("GY"));
        for (const QString& table : {QStringLiteral("Satz01"), QStringLiteral("Satz94"), QStringLiteral("Satz96")})
            exec(u"DELETE * FROM " + table);
        for (const QString& school : {QStringLiteral("100001"), kOtherSchool}) {
            insert(QStringLiteral("Satz01"), {QStringLiteral("zSNR"), QStringLiteral("B01Ort")}, {school, QStringLiteral("alt")});
            // One key of the state, one of another state and one unknown. They all start with the
            // place alt, and in Satz94 with the postcode 12345, so an untouched row can be
            // recognised.
            for (const char* key : {"05315000", "09162000", "99999999"}) {
                insert(QStringLiteral("Satz94"),
                       {QStringLiteral("zSNR"), QStringLiteral("X94GMKZ"), QStringLiteral("X94WO"), QStringLiteral("X94PLZ")},
                       {school, QString::fromUtf8(key), QStringLiteral("alt"), QStringLiteral("12345")});
                insert(QStringLiteral("Satz96"), {QStringLiteral("zSNR"), QStringLiteral("X96GMKZ"), QStringLiteral("X96AO")},
                       {school, QString::fromUtf8(key), QStringLiteral("alt")});
            }
        }
        // Taken after the other school's rows are in and before the tool runs; at any other point
        // the comparison below would prove nothing.
        const QString otherBefore = otherSchoolRows({QStringLiteral("Satz01"), QStringLiteral("Satz94"), QStringLiteral("Satz96")});

        ASSERT_TRUE(UpdateResidencePlaces(t.app).ok());
        EXPECT_EQ(rows(QStringLiteral("SELECT B01Ort FROM Satz01 WHERE zSNR = '100001'")), QStringLiteral("Rheinstadt"));
        // A place of the state keeps its postcode; one outside takes the other state's.
        EXPECT_EQ(rows(QStringLiteral("SELECT X94GMKZ, X94WO, X94PLZ FROM Satz94 WHERE zSNR = '100001' ORDER BY X94GMKZ")),
                  QStringLiteral("05315000|Domstadt|12345;09162000|Isarstadt|80331;99999999|alt|12345"));
        // X96AO is filled in at the vocational college. At the general school the three rows keep
        // alt, though two of their keys are known.
        EXPECT_EQ(rows(QStringLiteral("SELECT X96GMKZ, X96AO FROM Satz96 WHERE zSNR = '100001' ORDER BY X96GMKZ")),
                  vocational ? QStringLiteral("05315000|Domstadt;09162000|Isarstadt;99999999|alt")
                             : QStringLiteral("05315000|alt;09162000|alt;99999999|alt"));
        EXPECT_EQ(otherSchoolRows({QStringLiteral("Satz01"), QStringLiteral("Satz94"), QStringLiteral("Satz96")}),
                  otherBefore);
    }

    // A school the directory does not know keeps its place name.
    exec(directory, QStringLiteral("DELETE * FROM DBS WHERE Schulnr = '100001'"));
    // The loop left Rheinstadt here; setting alt again makes it visible whether the tool writes a
    // place without a directory entry.
    exec(QStringLiteral("UPDATE Satz01 SET B01Ort = 'alt'"));
    ASSERT_TRUE(UpdateResidencePlaces(t.app).ok());
    EXPECT_EQ(rows(QStringLiteral("SELECT B01Ort FROM Satz01 WHERE zSNR = '100001'")), QStringLiteral("alt"));

    // A failing row leaves every row as it was.
    exec(QStringLiteral("UPDATE Satz94 SET X94WO = 'alt'"));
    exec(QStringLiteral("UPDATE Satz96 SET X96AO = 'alt'"));
    const QString before = dump({QStringLiteral("Satz01"), QStringLiteral("Satz94"), QStringLiteral("Satz96")});
    // The last round of the loop logged in as BK, so Satz96 does get written and the failure is
    // reached; at GY those rows would be left alone. Satz94 was set back to alt and has changes
    // due as well, so an equal dump shows that the tables are written together or not at all.
    failOn(QStringLiteral("Satz96"), QStringLiteral("UPDATE"));
    EXPECT_FALSE(UpdateResidencePlaces(t.app).ok());
    EXPECT_EQ(dump({QStringLiteral("Satz01"), QStringLiteral("Satz94"), QStringLiteral("Satz96")}), before);
}

// The school's place is looked up by the key the place table uses: the
// directory's six digits behind the state's "05", or a key that already
// begins with them completed with zeros; a key the table does not know
// leaves the place as it was and says why, once the places are stored.
TEST_F(ClassHousekeepingToolsTest, TheSchoolsPlaceByThePlaceTablesKeyOrLeftAsItWas)
{
    // Six digits get the state's 05 in front. 051110 can be read in two ways and gives two keys,
    // in this order: 05 in front makes 05051110, two zeros behind make 05111000. Eight digits stay
    // as they are, and a text of blanks gives no key.
    EXPECT_EQ(PlaceTableKeysOf(QStringLiteral("111000")), QStringList{QStringLiteral("05111000")});
    EXPECT_EQ(PlaceTableKeysOf(QStringLiteral("051110")),
              (QStringList{QStringLiteral("05051110"), QStringLiteral("05111000")}));
    EXPECT_EQ(PlaceTableKeysOf(QStringLiteral("05111000")), QStringList{QStringLiteral("05111000")});
    EXPECT_EQ(PlaceTableKeysOf(QStringLiteral("  ")), QStringList());

    platform::db::Database& directory = *t.app.db.SchoolDirectoryDb;
    login(QStringLiteral("100001"), QStringLiteral("G "));
    // 05051110 is removed too, so for the directory key 051110 the first candidate finds nothing
    // and the second, 05111000, has to supply Rheinstadt.
    exec(keyTables(), QStringLiteral("DELETE * FROM zlt_plz_ort WHERE Regschl IN ('05111000', '05051110')"));
    insert(keyTables(), QStringLiteral("zlt_plz_ort"), {QStringLiteral("Regschl"), QStringLiteral("Ort"), QStringLiteral("PLZ")},
           {QStringLiteral("05111000"), QStringLiteral("Rheinstadt"), QStringLiteral("40210")});
    struct Case {
        const char* name;
        QString directoryKey;
        QString place;
        QString notice;  // "" none
    };
    const Case cases[] = {
        {"six digits behind the state's", QStringLiteral("111000"), QStringLiteral("Rheinstadt"), {}},
        {"the state's digits and the leading part", QStringLiteral("051110"), QStringLiteral("Rheinstadt"), {}},
        {"a key the table does not know", QStringLiteral("999999"), QStringLiteral("alt"),
         QStringLiteral("Der Ort der Schule wurde nicht geändert: Zum Regionalschlüssel \"999999\" der Schule im "
                        "Schulverzeichnis steht kein Ort in der Ortstabelle.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages pile up from case to case; without clearing them the counts below would include
        // those of earlier cases.
        t.ui.messages.clear();
        exec(directory, u"UPDATE DBS SET Regschl = '" + c.directoryKey + u"' WHERE Schulnr = '100001'");
        exec(QStringLiteral("DELETE * FROM Satz01"));
        insert(QStringLiteral("Satz01"), {QStringLiteral("zSNR"), QStringLiteral("B01Ort")},
               {QStringLiteral("100001"), QStringLiteral("alt")});
        // An unknown key is no failure: the result is ok, the place stays alt and the user gets
        // one notice that quotes the key as the directory has it.
        ASSERT_TRUE(UpdateResidencePlaces(t.app).ok());
        EXPECT_EQ(rows(QStringLiteral("SELECT B01Ort FROM Satz01 WHERE zSNR = '100001'")), c.place);
        if (c.notice.isEmpty()) {
            EXPECT_TRUE(t.ui.messages.isEmpty());
        } else {
            ASSERT_EQ(t.ui.messages.size(), 1);
            EXPECT_EQ(t.ui.messages[0].text, c.notice);
        }
    }
}

TEST_F(ClassHousekeepingToolsTest, OriginDurationsOfA06AndB03GoBackTo0AtVocationalColleges)
{
    // Each school gets an A06, a B03 and a C01 row with the durations 1, 2, 3 and 4 and their sum
    // 10, so a column that was missed stands out in the result.
    for (const QString& school : {QStringLiteral("100001"), kOtherSchool})
        for (const char* form : {"A06", "B03", "C01"})
            insert(QStringLiteral("Satz82"),
                   {QStringLiteral("zSNR"), QStringLiteral("K82SF"), QStringLiteral("K86OHNE"), QStringLiteral("K866M"),
                    QStringLiteral("K8612M"), QStringLiteral("K8618M"), QStringLiteral("K86SUM")},
                   {school, QString::fromUtf8(form), 1, 2, 3, 4, 10});
    const QString otherBefore = otherSchoolRows({QStringLiteral("Satz82")});
    const QString query = QStringLiteral("SELECT K82SF, K86OHNE, K866M, K8612M, K8618M, K86SUM FROM Satz82 "
                                         "WHERE zSNR = '100001' ORDER BY K82SF");
    // Called before the login as BK, the tool has to succeed and change nothing. After it the same
    // rows go to 0 for A06 and B03, the sum included, while C01 keeps its numbers.
    ASSERT_TRUE(ResetOriginDurations(t.app).ok());
    EXPECT_EQ(rows(query), QStringLiteral("A06|1|2|3|4|10;B03|1|2|3|4|10;C01|1|2|3|4|10"));
    login(QStringLiteral("100001"), QStringLiteral("BK"));
    ASSERT_TRUE(ResetOriginDurations(t.app).ok());
    EXPECT_EQ(rows(query), QStringLiteral("A06|0|0|0|0|0;B03|0|0|0|0|0;C01|1|2|3|4|10"));
    EXPECT_EQ(otherSchoolRows({QStringLiteral("Satz82")}), otherBefore);
}

TEST_F(ClassHousekeepingToolsTest, ANewTotalsRowLeavesTheTotalsOfTheSchoolKindEmpty)
{
    // Builds the context by hand, since SchoolTotalsNullColumns works from a SchoolContext alone
    // and needs no database. The kind code is set apart from the form, which lets FW be tried with
    // both A and S.
    const auto school = [](const char* form, const char* kindCode) {
        core::SchoolContext s;
        s.SchoolForm = QString::fromUtf8(form);
        s.IsVocationalCollege = s.SchoolForm == u"BK";
        s.IsAdultEducationCollege = s.SchoolForm == u"WB";
        s.IsWaldorfSchool = s.SchoolForm == u"FW";
        s.IsSpecialNeedsSchool = s.SchoolForm == u"S ";
        s.IsGeneralSchool = s.SchoolForm == u"GY";
        s.SchoolKindCode = QString::fromUtf8(kindCode);
        return s;
    };
    struct Case {
        const char* form;
        const char* kindCode;
        const char* columns;
    };
    // The two FW cases differ in the kind code alone: with A the K84GEMU columns are in the list,
    // with S they are not. GY has them with an empty code. In each case the list begins with K84S
    // to K84ALW and ends with K84DIV and K84OAGR.
    const Case cases[] = {
        {"BK", "", "K84S K84SW K84AL K84ALW K84BEH K84BEHW K84X98 K84X98W K84X101 K84X101W K84X105 K84X105W K84X107 "
                   "K84X107W K84X108 K84X108W K84X109 K84X109W K84X110 K84X110W K84DIV K84OAGR"},
        {"GY", "", "K84S K84SW K84AL K84ALW K84BEH K84BEHW K84GEMU K84GEMUW K84DIV K84OAGR"},
        {"FW", "A", "K84S K84SW K84AL K84ALW K84BEH K84BEHW K84GEMU K84GEMUW K84DIV K84OAGR"},
        {"S ", "S", "K84S K84SW K84AL K84ALW K84BEH K84BEHW K84DIV K84OAGR"},
        {"FW", "S", "K84S K84SW K84AL K84ALW K84BEH K84BEHW K84DIV K84OAGR"},
        {"WB", "", "K84S K84SW K84AL K84ALW K84X95 K84X95W K84X96 K84X96W K84X97 K84X97W K84X98 K84X98W K84X99 "
                   "K84X99W K84DIV K84OAGR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form) + "/" + c.kindCode);
        // The names are joined into one text, so their order is checked along with the names.
        EXPECT_EQ(SchoolTotalsNullColumns(school(c.form, c.kindCode)).join(u' '), QString::fromUtf8(c.columns));
    }
}

TEST_F(ClassHousekeepingToolsTest, TheTotalsRowTakesTheImportedPupilsOfUnknownSex)
{
    exec(admin(), QStringLiteral("DELETE * FROM SIM"));
    // Rows of status 2 count. Sex 5 appears there twice, once with blanks around it, and gives 2
    // for K84DIV_SIM; the single 6 gives 1 for K84OAGR_SIM. The two rows of status 1 and the one
    // of sex 1 add nothing.
    for (const auto& [status, sex] : QList<std::pair<int, const char*>>{
             {2, "5"}, {2, " 5 "}, {2, "6"}, {1, "5"}, {1, "6"}, {2, "1"}})
        insert(admin(), QStringLiteral("SIM"), {QStringLiteral("Status"), QStringLiteral("Geschlecht")},
               {status, QString::fromUtf8(sex)});
    // The first two numbers are stored together as 37 in K84Version, the third as 42 in
    // K84VersBuild.
    t.app.version = {3, 7, 42};
    insert(QStringLiteral("Satz84"), {QStringLiteral("zSNR"), QStringLiteral("K84S"), QStringLiteral("K84DIV_SIM")},
           {kOtherSchool, 9, QStringLiteral("7")});
    const QString otherBefore = otherSchoolRows({QStringLiteral("Satz84")});
    const QString query = QStringLiteral("SELECT zSNR, K84Version, K84VersBuild, K84DIV_SIM, K84OAGR_SIM, K84S, K84DIV "
                                         "FROM Satz84 WHERE zSNR = '100001'");

    // A new row.
    ASSERT_TRUE(InitSchoolTotalsFromImport(t.app).ok());
    // Totals that are not imported start as Null and not as 0.
    EXPECT_EQ(rows(query), QStringLiteral("100001|37|42|2|1|<null>|<null>"));

    // An existing row: only the imported numbers change.
    exec(QStringLiteral("UPDATE Satz84 SET K84S = 12, K84DIV = 1, K84Version = '36' WHERE zSNR = '100001'"));
    // Takes the last pupil of sex 6 away, so the second run has to write a 0 over the 1 stored
    // before.
    exec(admin(), QStringLiteral("DELETE * FROM SIM WHERE Geschlecht = '6'"));
    ASSERT_TRUE(InitSchoolTotalsFromImport(t.app).ok());
    // The row keeps the 36 set above although the program's version would give 37, and the entered
    // totals 12 and 1 stay as well.
    EXPECT_EQ(rows(query), QStringLiteral("100001|36|42|2|0|12|1"));
    EXPECT_EQ(otherSchoolRows({QStringLiteral("Satz84")}), otherBefore);
}

TEST_F(ClassHousekeepingToolsTest, TotalsFindingsAreTheTotalsCodesThatAreNoHints)
{
    struct Case {
        const char* symbol;
        const char* art;
        bool totals;
    };
    // A code counts as a whole once the blanks around it are gone: 901 and " 95X " are in, while
    // 91, 9012 and A95X are not. Neighbouring codes can differ, as 102E against 102D or 88Z
    // against 88Y. Kind 3 marks a hint, also when written " 3 ", whereas an empty kind does not.
    const Case cases[] = {
        {"901", "1", true},    {" 95X ", "2", true}, {"9A1", "1", false},  {"91", "1", false},
        {"9012", "1", false},  {"101X", "1", true},  {"1011", "2", true},  {"102D", "1", false},
        {"102E", "1", true},   {"110A", "1", false}, {"88Z", "1", true},   {"88Y", "1", false},
        {"95X", "3", false},   {"95X", " 3 ", false}, {"95X", "", true},   {"A95X", "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + "/" + c.art);
        EXPECT_EQ(IsTotalsFinding(QString::fromUtf8(c.symbol), QString::fromUtf8(c.art)), c.totals);
    }
}

TEST_F(ClassHousekeepingToolsTest, TheTotalsButtonTakesTheTotalErrorColourOnlyWithTotalsFindings)
{
    struct Finding {
        const char* school;
        const char* id;
        const char* symbol;
        const char* art;
    };
    struct Case {
        const char* name;
        QList<Finding> findings;
        quint32 colour;
    };
    // The button changes for a finding of the school logged in, under the Id KLD-Gesamtfehler,
    // with a totals code and a kind other than 3. The four cases after the first each miss one of
    // these: the kind, the code, the school and the Id.
    const Case cases[] = {
        {"a totals finding", {{"100001", "KLD-Gesamtfehler", "AB1", "1"}, {"100001", "KLD-Gesamtfehler", "95X", "2"}}, 255},
        {"a totals hint", {{"100001", "KLD-Gesamtfehler", "95X", "3"}}, kTotalsButtonColour},
        {"the finding 102D", {{"100001", "KLD-Gesamtfehler", "102D", "1"}}, kTotalsButtonColour},
        {"another school's finding", {{"654321", "KLD-Gesamtfehler", "95X", "1"}}, kTotalsButtonColour},
        {"a finding of a class", {{"100001", "05A", "95X", "1"}}, kTotalsButtonColour},
        {"no finding", {}, kTotalsButtonColour},
    };
    for (const bool vocational : {false, true}) {
        login(QStringLiteral("100001"), vocational ? QStringLiteral("BK") : QStringLiteral("GY"));
        // Both windows are open in both rounds, so a colour sent to the wrong one is noticed; the
        // form BK leads to frmKLD323BK. They live for one round, which leaves no window open after
        // the loop.
        FakeClassWindow general(t.app.forms, QStringLiteral("frmKLD323"), 255);
        FakeClassWindow vocationalWindow(t.app.forms, QStringLiteral("frmKLD323BK"), 255);
        FakeClassWindow& window = vocational ? vocationalWindow : general;
        FakeClassWindow& otherWindow = vocational ? general : vocationalWindow;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (vocational ? " (vocational)" : ""));
            exec(admin(), QStringLiteral("DELETE * FROM PlausiTabelle"));
            for (const Finding& f : c.findings)
                insert(admin(), QStringLiteral("PlausiTabelle"),
                       {QStringLiteral("zSNR"), QStringLiteral("Id"), QStringLiteral("Symbol"), QStringLiteral("ART"),
                        QStringLiteral("Beleg")},
                       {QString::fromUtf8(f.school), QString::fromUtf8(f.id), QString::fromUtf8(f.symbol),
                        QString::fromUtf8(f.art), 8});
            window.totalsColours.clear();
            ASSERT_TRUE(MarkTotalsButton(t.app).ok());
            // Exactly one colour is set per call, with no finding too. That is what takes the
            // button back to its normal colour once the findings are gone.
            EXPECT_EQ(window.totalsColours, QList<quint32>{c.colour});
            EXPECT_TRUE(otherWindow.totalsColours.isEmpty());
        }
    }
    // Without an open class window nothing happens, and nothing fails.
    exec(admin(), QStringLiteral("DROP TABLE PlausiTabelle"));
    EXPECT_TRUE(MarkTotalsButton(t.app).ok());
}

TEST_F(ClassHousekeepingToolsTest, OneAddressFeatureForAllClasses)
{
    const QString title = QStringLiteral("Adressmerkmal einfügen");
    const QString stop = QStringLiteral("\r\ndie Verarbeitung wird an dieser Stelle abgebrochen.");
    const QString noAddress = QStringLiteral(
        "Es gibt keine (aktive)Adresse mit diesem Merkmal!\r\nWenn Sie dieses Merkmal in der KLD vergeben möchten,\r\n"
        "lesen Sie bitte zuerst die Adress-Vorgabedaten ein bzw.\r\n"
        "tragen Sie die Adresse mit diesem Adressmerkmal im Beleg Adressen ein!");
    // For the school itself C has kind 1 and F kind 9, which both count as active; D with kind 2
    // does not. E is there for the other school alone.
    for (const auto& [school, feature, art] : QList<std::tuple<QString, const char*, const char*>>{
             {QStringLiteral("100001"), "C", "1"}, {QStringLiteral("100001"), "F", "9"},
             {QStringLiteral("100001"), "D", "2"}, {kOtherSchool, "E", "1"}})
        insert(QStringLiteral("Satz02"), {QStringLiteral("zSNR"), QStringLiteral("B02MERKMAL"), QStringLiteral("B02ART")},
               {school, QString::fromUtf8(feature), QString::fromUtf8(art)});
    struct Case {
        const char* name;
        std::optional<QString> answer;  // no value: cancelled
        const char* feature;            // of the school's classes afterwards
        QString message;                // empty: none
    };
    // The answer is stripped of blanks and made a capital, so " c " becomes C. It must then be a
    // single character, a letter from A to Z, which rules out ä, and belong to an active address
    // of the school. A cancelled question and an answer of blanks end in the same message.
    const Case cases[] = {
        {"a small letter is taken as capital", QStringLiteral(" c "), "C", {}},
        {"an address of kind 9", QStringLiteral("F"), "F", {}},
        {"two characters", QStringLiteral("ab"), "A",
         QStringLiteral("Ihr Adressmerkmal besteht aus mehr als einem Zeichen,") + stop},
        {"a digit", QStringLiteral("1"), "A", QStringLiteral("Ihr Adressmerkmal ist kein Buchstabe von A bis Z,") + stop},
        {"an umlaut", QStringLiteral("ä"), "A", QStringLiteral("Ihr Adressmerkmal ist kein Buchstabe von A bis Z,") + stop},
        {"no answer", QStringLiteral("  "), "A", QStringLiteral("Sie haben kein Adressmerkmal angegeben,") + stop},
        {"cancelled", std::nullopt, "A", QStringLiteral("Sie haben kein Adressmerkmal angegeben,") + stop},
        {"an address that is not active", QStringLiteral("D"), "A", noAddress},
        {"another school's address", QStringLiteral("E"), "A", noAddress},
    };
    FakeClassWindow window(t.app.forms, QStringLiteral("frmKLD323"), 255);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE * FROM Satz81"));
        // Two classes of the school and one of the other, all with A. An accepted letter has to
        // reach both of the first two, and a refused one leaves A in them.
        for (const QString& school : {QStringLiteral("100001"), QStringLiteral("100001"), kOtherSchool})
            addClass(school, {{QStringLiteral("K81ADKZ"), QStringLiteral("A")}});
        t.ui.messages.clear();
        t.ui.textQuestions.clear();
        // The window outlives the single case, so its count has to start again at 0.
        window.requeries = 0;
        // The answer has to be waiting before the tool runs, because the tool asks its question
        // during the call.
        if (c.answer)
            t.ui.queueText(*c.answer);
        else
            t.ui.queueTextCancel();

        // A refused or cancelled answer is not an error to the caller: the result is ok and the
        // message alone tells the user that nothing was done.
        ASSERT_TRUE(AssignAddressKeyToAllClasses(t.app).ok());

        ASSERT_EQ(t.ui.textQuestions.size(), 1);
        EXPECT_EQ(t.ui.textQuestions.at(0).title, title);
        EXPECT_EQ(t.ui.textQuestions.at(0).prompt,
                  QStringLiteral("Bitte geben Sie das gewünschte Adressmerkmal ein.\r\n\r\nHinweis:\r\n"
                                 "Es werden alle Adressmerkmale überschrieben."));
        EXPECT_EQ(rows(QStringLiteral("SELECT K81ADKZ FROM Satz81 WHERE zSNR = '100001'")),
                  QString::fromUtf8(c.feature) + u';' + QString::fromUtf8(c.feature));
        EXPECT_EQ(rows(u"SELECT K81ADKZ FROM Satz81 WHERE zSNR = '" + kOtherSchool + u'\''), QStringLiteral("A"));
        if (c.message.isEmpty()) {
            EXPECT_TRUE(t.ui.messages.isEmpty());
            EXPECT_EQ(window.requeries, 1);
        } else {
            ASSERT_EQ(t.ui.messages.size(), 1);
            EXPECT_EQ(t.ui.lastMessage().text, c.message);
            EXPECT_EQ(t.ui.lastMessage().title, title);
            EXPECT_EQ(t.ui.lastMessage().icon, platform::ui::Icon::Critical);
            // The grid is read again just when classes were changed, so a refusal leaves the
            // window as it is.
            EXPECT_EQ(window.requeries, 0);
        }
    }

    // With only the vocational window open, that one reads its classes again.
    window.unload();
    FakeClassWindow vocational(t.app.forms, QStringLiteral("frmKLD323BK"), 255);
    t.ui.queueText(QStringLiteral("C"));
    ASSERT_TRUE(AssignAddressKeyToAllClasses(t.app).ok());
    EXPECT_EQ(vocational.requeries, 1);
    // The count is still 0 from the last case, which was refused, so a call to the closed window
    // would show here.
    EXPECT_EQ(window.requeries, 0);
}

TEST_F(ClassHousekeepingToolsTest, EntryPhasePartClassesNeedMoreThanOneRow)
{
    struct Case {
        const char* name;
        QList<std::pair<const char*, const char*>> classes;  // parallel, K81JGT of grade 01
        bool expected;
    };
    // True needs two things within grade 01 and parallel A: more than one row, and a K81JGT of the
    // entry phase such as E2 in one of them. The first case fails on the number of rows, the
    // fourth on K81JGT. In the last, A has two rows, but the E1 belongs to B.
    const Case cases[] = {
        {"a single row of the entry phase", {{"A", "E1"}}, false},
        {"two rows, one of them E2", {{"A", "01"}, {"A", "E2"}}, true},
        {"three rows with E3", {{"A", "01"}, {"A", "01"}, {"A", "E3"}}, true},
        {"two rows outside the entry phase", {{"A", "01"}, {"A", nullptr}}, false},
        {"the entry-phase row is of another parallel", {{"A", "01"}, {"A", "01"}, {"B", "E1"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE * FROM Satz81"));
        // A nullptr for the track is stored as Null, which counts as outside the entry phase.
        for (const auto& [parallel, track] : c.classes)
            addClass(QStringLiteral("100001"), {{QStringLiteral("K81JG"), QStringLiteral("01")},
                                                {QStringLiteral("K81P"), QString::fromUtf8(parallel)},
                                                {QStringLiteral("K81JGT"), track ? QVariant(QString::fromUtf8(track)) : QVariant()}});
        // The other school's entry-phase rows never count.
        for (int i = 0; i < 2; ++i)
            addClass(kOtherSchool, {{QStringLiteral("K81JG"), QStringLiteral("01")},
                                    {QStringLiteral("K81P"), QStringLiteral("A")},
                                    {QStringLiteral("K81JGT"), QStringLiteral("E1")}});
        // The other school holds two 01A rows with E1, enough to meet both conditions, so the
        // cases that expect false also show that its rows are left out.
        const auto result = HasEntryPhasePartClasses(t.app, QStringLiteral("01"), QStringLiteral("A"));
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.value(), c.expected);
    }
}

}  // namespace

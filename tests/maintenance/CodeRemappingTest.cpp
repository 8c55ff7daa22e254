// Municipality keys, the vocational class mapping and the German-language
// support groups.
#include "maintenance/CodeRemapping.h"

#include "support/HousekeepingFixture.h"

using namespace core;
using namespace maintenance;
using testing_support::HousekeepingTest;
using testing_support::kA;
using testing_support::kB;

namespace {

// Seeds outdated keys, current place names and a state, then rows of two schools whose keys need
// rewriting. The tests run UpdateMunicipalityKeys and compare both tables as text. Only rows of
// kA, number 100001 in the expected strings, may change; rows of kB, 100002, show that the other
// school is left alone.
class MunicipalityKeysTest : public HousekeepingTest {
protected:
    void SetUp() override
    {
        HousekeepingTest::SetUp();
        // Each row pairs an outdated key with its replacement. These keys have six digits, while
        // the schools' rows carry the same key behind a leading 05, so 05111000 is looked up as
        // 111000 and becomes 05111001.
        const QStringList outdated = {QStringLiteral("Gemeinde_alt"), QStringLiteral("Gemeinde_neu")};
        insert(keyTables(), QStringLiteral("Gemeinden_alt"), outdated, {QStringLiteral("111000"), QStringLiteral("111001")});
        insert(keyTables(), QStringLiteral("Gemeinden_alt"), outdated, {QStringLiteral("222000"), QStringLiteral("222001")});
        // Place names are stored under the full eight-digit key. Only 05111001 has one here;
        // 05222001 is left without an entry on purpose, so that the tests cover a new key whose
        // name is not found.
        insert(keyTables(), QStringLiteral("zlt_plz_ort"), {QStringLiteral("REGSCHL"), QStringLiteral("ORT")},
               {QStringLiteral("05111001"), QStringLiteral("Neustadt")});
        // The trailing blank is deliberate: "Bayern " in this table must match both " Bayern " and
        // "Bayern" in the schools' rows, so blanks around a name may not count in the comparison.
        insert(keyTables(), QStringLiteral("Bundesländer"), {QStringLiteral("REGSCHL"), QStringLiteral("Ort")},
               {QStringLiteral("09"), QStringLiteral("Bayern ")});
        addPlaces();
    }
    // A row written to the key tables by a connection other than the
    // program's own, as another program would.
    void insertThroughAnotherConnection(const QString& statement, const QVariantList& values)
    {
        // The connection is local to this call and bypasses the program's own handle, so the
        // program can learn of the new row only from the database file itself.
        auto other = platform::db::Database::open(t.app.paths.KeyTablesDbPath);
        // A failed ASSERT leaves only this helper, not the calling test. The test then goes on and
        // fails at its own expectation about the key.
        ASSERT_TRUE(other.ok());
        ASSERT_TRUE(other.value()->execute(statement, values).ok());
    }
    // The training places and places of residence of both schools.
    void addPlaces()
    {
        const QStringList training = {QStringLiteral("zSNR"), QStringLiteral("X96KLAKX"), QStringLiteral("X96GMKZ"),
                                      QStringLiteral("X96AO")};
        // The outdated key is replaced and the name follows the new key: 05111000 with Altdorf
        // becomes 05111001 with Neustadt.
        insert(QStringLiteral("Satz96"), training, {kA, QStringLiteral("1"), QStringLiteral("05111000"), QStringLiteral("Altdorf")});
        // The key is already current, but the name still gets replaced by the one on record, so
        // "alt" becomes Neustadt.
        insert(QStringLiteral("Satz96"), training, {kA, QStringLiteral("2"), QStringLiteral("05111001"), QStringLiteral("alt")});
        // This key has a successor, 05222001, that has no place name on record. The expected
        // result is an empty name, not the old "Irgendwo".
        insert(QStringLiteral("Satz96"), training, {kA, QStringLiteral("3"), QStringLiteral("05222000"), QStringLiteral("Irgendwo")});
        // No outdated key matches 05999999, so the name decides: it equals a state's name once
        // blanks are ignored, and the key becomes 09. The name itself keeps its blanks.
        insert(QStringLiteral("Satz96"), training, {kA, QStringLiteral("4"), QStringLiteral("05999999"), QStringLiteral(" Bayern ")});
        // Same key and name as the first row but in the other school, so a missing restriction to
        // the current school would show up here.
        insert(QStringLiteral("Satz96"), training, {kB, QStringLiteral("5"), QStringLiteral("05111000"), QStringLiteral("Altdorf")});
        const QStringList residence = {QStringLiteral("zSNR"), QStringLiteral("X94KLAKX"), QStringLiteral("X94GMKZ"),
                                       QStringLiteral("X94WO")};
        insert(QStringLiteral("Satz94"), residence, {kA, QStringLiteral("1"), QStringLiteral("05111000"), QStringLiteral("x")});
        // A key of 0 is replaced too when the name is that of a state: this row ends as 09, while
        // the same entry of the other school below keeps its 0.
        insert(QStringLiteral("Satz94"), residence, {kA, QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("Bayern")});
        insert(QStringLiteral("Satz94"), residence, {kB, QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("Bayern")});
    }
    QString places()
    {
        // Reads both schools without a filter, so that unwanted changes to the other one are seen.
        // The rows are sorted by the class column, which the update leaves alone; the order
        // therefore stays the same before and after. A slash separates training places from
        // residences.
        return rows(QStringLiteral("SELECT zSNR, X96GMKZ, X96AO FROM Satz96 ORDER BY X96KLAKX")) + u" / "
               + rows(QStringLiteral("SELECT zSNR, X94GMKZ, X94WO FROM Satz94 ORDER BY X94KLAKX"));
    }
};

// Covers each kind of row from addPlaces in one run: replaced key, refreshed name, missing name,
// state and other school.
TEST_F(MunicipalityKeysTest, OutdatedKeysAndStatesGetTheirCurrentKeys)
{
    ASSERT_TRUE(UpdateMunicipalityKeys(t.app).ok());
    const QString expected = QStringLiteral(
        "100001|05111001|Neustadt;100001|05111001|Neustadt;100001|05222001|;100001|09| Bayern ;"
        "100002|05111000|Altdorf / "
        "100001|05111001|Neustadt;100001|09|Bayern;100002|0|Bayern");
    EXPECT_EQ(places(), expected);
    // The second run has to change nothing: 05111001 and 05222001 are not listed as outdated, the
    // empty name stays empty, and a state row gets the same 09 again.
    ASSERT_TRUE(UpdateMunicipalityKeys(t.app).ok());
    EXPECT_EQ(places(), expected);
}

// An apostrophe ends a string literal in SQL if it is put into a statement unescaped. The names
// here pass through both uses: the place name is written to a row, the state name is compared with
// one.
TEST_F(MunicipalityKeysTest, NamesWithApostrophesAreMatchedAndStoredAsTheyAre)
{
    insert(keyTables(), QStringLiteral("Gemeinden_alt"), {QStringLiteral("Gemeinde_alt"), QStringLiteral("Gemeinde_neu")},
           {QStringLiteral("333000"), QStringLiteral("333001")});
    insert(keyTables(), QStringLiteral("zlt_plz_ort"), {QStringLiteral("REGSCHL"), QStringLiteral("ORT")},
           {QStringLiteral("05333001"), QStringLiteral("Sankt Peter's Hof")});
    insert(keyTables(), QStringLiteral("Bundesländer"), {QStringLiteral("REGSCHL"), QStringLiteral("Ort")},
           {QStringLiteral("04"), QStringLiteral("Land o' Seen")});
    // Classes 6 here and 4 below are not used by the rows from SetUp in the respective table, so
    // the queries by class at the end each return exactly one row.
    insert(QStringLiteral("Satz96"), {QStringLiteral("zSNR"), QStringLiteral("X96KLAKX"), QStringLiteral("X96GMKZ"),
                                      QStringLiteral("X96AO")},
           {kA, QStringLiteral("6"), QStringLiteral("05333000"), QStringLiteral("alt")});
    // This row has no usable key, so the apostrophe name alone has to lead to the state's key 04.
    insert(QStringLiteral("Satz94"), {QStringLiteral("zSNR"), QStringLiteral("X94KLAKX"), QStringLiteral("X94GMKZ"),
                                      QStringLiteral("X94WO")},
           {kA, QStringLiteral("4"), QStringLiteral("0"), QStringLiteral("Land o' Seen")});
    ASSERT_TRUE(UpdateMunicipalityKeys(t.app).ok());
    EXPECT_EQ(rows(QStringLiteral("SELECT X96GMKZ, X96AO FROM Satz96 WHERE X96KLAKX = '6'")),
              QStringLiteral("05333001|Sankt Peter's Hof"));
    EXPECT_EQ(rows(QStringLiteral("SELECT X94GMKZ, X94WO FROM Satz94 WHERE X94KLAKX = '4'")),
              QStringLiteral("04|Land o' Seen"));
}

// The code rows are read once for many updates: a row added in between,
// through the program's handle or by another connection to the file,
// counts from the next update on.
TEST_F(MunicipalityKeysTest, ACodeRowAddedBetweenTwoUpdatesCountsFromTheNext)
{
    const QStringList training = {QStringLiteral("zSNR"), QStringLiteral("X96KLAKX"), QStringLiteral("X96GMKZ"),
                                  QStringLiteral("X96AO")};
    const QStringList outdated = {QStringLiteral("Gemeinde_alt"), QStringLiteral("Gemeinde_neu")};
    const auto keyOf = [&](const char* klakx) {
        return rows(u"SELECT X96GMKZ FROM Satz96 WHERE X96KLAKX = '" + QLatin1String(klakx) + u"'");
    };
    insert(QStringLiteral("Satz96"), training, {kA, QStringLiteral("7"), QStringLiteral("05444000"), QStringLiteral("alt")});
    insert(QStringLiteral("Satz96"), training, {kA, QStringLiteral("8"), QStringLiteral("05555000"), QStringLiteral("alt")});
    // The first run meets neither 444000 nor 555000 among the outdated keys, so both keys stay. It
    // also gives the program the chance to keep the code rows it has read, which the following
    // steps need to be a real check.
    ASSERT_TRUE(UpdateMunicipalityKeys(t.app).ok());
    EXPECT_EQ(keyOf("7"), QStringLiteral("05444000"));

    insert(keyTables(), QStringLiteral("Gemeinden_alt"), outdated, {QStringLiteral("444000"), QStringLiteral("444001")});
    ASSERT_TRUE(UpdateMunicipalityKeys(t.app).ok());
    EXPECT_EQ(keyOf("7"), QStringLiteral("05444001"));
    // Row 8 is still unchanged here, which proves that its later change comes from the row added
    // by the other connection.
    EXPECT_EQ(keyOf("8"), QStringLiteral("05555000"));

    insertThroughAnotherConnection(QStringLiteral("INSERT INTO Gemeinden_alt (Gemeinde_alt, Gemeinde_neu) VALUES (?, ?)"),
                                   {QStringLiteral("555000"), QStringLiteral("555001")});
    ASSERT_TRUE(UpdateMunicipalityKeys(t.app).ok());
    EXPECT_EQ(keyOf("8"), QStringLiteral("05555001"));
}

// The states' table is kept between updates as the outdated keys are: a
// state added through the program's handle or by another connection counts
// from the next update on.
TEST_F(MunicipalityKeysTest, AStateAddedBetweenTwoUpdatesCountsFromTheNext)
{
    const QStringList residence = {QStringLiteral("zSNR"), QStringLiteral("X94KLAKX"), QStringLiteral("X94GMKZ"),
                                   QStringLiteral("X94WO")};
    const auto keyOf = [&](const char* klakx) {
        return rows(u"SELECT X94GMKZ FROM Satz94 WHERE X94KLAKX = '" + QLatin1String(klakx) + u"'");
    };
    insert(QStringLiteral("Satz94"), residence, {kA, QStringLiteral("7"), QStringLiteral("0"), QStringLiteral("Sachsen")});
    insert(QStringLiteral("Satz94"), residence, {kA, QStringLiteral("8"), QStringLiteral("0"), QStringLiteral("Hessen")});
    // Neither Sachsen nor Hessen is in the states' table yet, so both rows keep key 0. Their names
    // must survive this run as well, since the later runs find the state by name.
    ASSERT_TRUE(UpdateMunicipalityKeys(t.app).ok());
    EXPECT_EQ(keyOf("7"), QStringLiteral("0"));

    insert(keyTables(), QStringLiteral("Bundesländer"), {QStringLiteral("REGSCHL"), QStringLiteral("Ort")},
           {QStringLiteral("14"), QStringLiteral("Sachsen")});
    ASSERT_TRUE(UpdateMunicipalityKeys(t.app).ok());
    EXPECT_EQ(keyOf("7"), QStringLiteral("14"));
    // Hessen is not known yet, so its key must still be 0 before the other connection adds the
    // state.
    EXPECT_EQ(keyOf("8"), QStringLiteral("0"));

    insertThroughAnotherConnection(QStringLiteral("INSERT INTO Bundesländer (REGSCHL, Ort) VALUES (?, ?)"),
                                   {QStringLiteral("06"), QStringLiteral("Hessen")});
    ASSERT_TRUE(UpdateMunicipalityKeys(t.app).ok());
    EXPECT_EQ(keyOf("8"), QStringLiteral("06"));
}

// A school with rows in only one of the two tables: those get their keys,
// the other school's rows stay as they were.
TEST_F(MunicipalityKeysTest, ASchoolWithRowsInOneTableOnlyHasThoseUpdated)
{
    const QString training = QStringLiteral(
        "100001|05111001|Neustadt;100001|05111001|Neustadt;100001|05222001|;100001|09| Bayern ;100002|05111000|Altdorf");
    const QString residence = QStringLiteral("100001|05111001|Neustadt;100001|09|Bayern;100002|0|Bayern");
    const QString trainingBefore = QStringLiteral("100002|05111000|Altdorf");
    const QString residenceBefore = QStringLiteral("100002|0|Bayern");
    // Each case names the table from which the current school's rows are removed. That half of the
    // expected text then holds only the other school's untouched row, while the other half shows
    // the full update.
    const struct {
        const char* emptied;
        QString expected;
    } cases[] = {
        {"Satz94", training + u" / " + residenceBefore},
        {"Satz96", trainingBefore + u" / " + residence},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.emptied);
        // SetUp has already filled both tables and the previous case has rewritten keys, so each
        // case starts by clearing them and adding the outdated rows afresh.
        exec(QStringLiteral("DELETE * FROM Satz96"));
        exec(QStringLiteral("DELETE * FROM Satz94"));
        addPlaces();
        // Only kA's rows go; kB's row stays in the emptied table, so the table itself is not empty
        // when the update runs.
        exec(u"DELETE * FROM " + QLatin1String(c.emptied) + u" WHERE zSNR = '" + kA + u'\'');
        ASSERT_TRUE(UpdateMunicipalityKeys(t.app).ok());
        EXPECT_EQ(places(), c.expected);
    }
}

// The two tables must change together or not at all: when the residences fail, the training places
// already rewritten have to return to their old keys and names.
TEST_F(MunicipalityKeysTest, AFailingStatementLeavesEveryKeyAsItWas)
{
    const QString before = places();
    // The training places are updated before the places of residence fail.
    failOn(QStringLiteral("Satz94"), QStringLiteral("UPDATE"));
    EXPECT_FALSE(UpdateMunicipalityKeys(t.app).ok());
    EXPECT_EQ(places(), before);
}

// Sets up two mapping rows that form a chain and three classes: one that matches, one that differs
// only in the year, and one that matches but belongs to another school than the one logged in.
class VocationalMappingTest : public HousekeepingTest {
protected:
    void SetUp() override
    {
        HousekeepingTest::SetUp();
        login(QStringLiteral("100005"), QStringLiteral("BK"));
        const QStringList mapping = {QStringLiteral("Gliederung_alt"), QStringLiteral("Fachklasse_alt"),
                                     QStringLiteral("Jahrgang_alt"),   QStringLiteral("Gliederung_neu"),
                                     QStringLiteral("Fachklasse_neu"), QStringLiteral("Jahrgang_neu")};
        // First link of the chain: A12/10900/11 becomes A12/10700/11, which is exactly what the
        // next row looks for. Swapping the two inserts would change what the order test checks.
        insert(keyTables(), QStringLiteral("APOBK_neu"), mapping,
               {QStringLiteral("A12"), QStringLiteral("10900"), QStringLiteral("11"), QStringLiteral("A12"),
                QStringLiteral("10700"), QStringLiteral("11")});
        insert(keyTables(), QStringLiteral("APOBK_neu"), mapping,
               {QStringLiteral("A12"), QStringLiteral("10700"), QStringLiteral("11"), QStringLiteral("A13"),
                QStringLiteral("10800"), QStringLiteral("12")});
        const QStringList cls = {QStringLiteral("K81SatzID"), QStringLiteral("zSNR"), QStringLiteral("K81SGL"),
                                 QStringLiteral("K81FK"), QStringLiteral("K81JGT")};
        insert(QStringLiteral("Satz81"), cls, {40200, QStringLiteral("100005"), QStringLiteral("A12"),
                                               QStringLiteral("10900"), QStringLiteral("11")});
        // Year 12 instead of 11: all three old values must match, so this class stays as it is.
        insert(QStringLiteral("Satz81"), cls, {40201, QStringLiteral("100005"), QStringLiteral("A12"),
                                               QStringLiteral("10900"), QStringLiteral("12")});
        // Belongs to kB although 100005 is logged in. The mapping is not limited to the current
        // school, so this class is rewritten too.
        insert(QStringLiteral("Satz81"), cls, {40202, kB, QStringLiteral("A12"), QStringLiteral("10900"),
                                               QStringLiteral("11")});
    }
    QString classes()
    {
        return rows(QStringLiteral("SELECT K81SatzID, K81SGL, K81FK, K81JGT FROM Satz81 ORDER BY K81SatzID"));
    }
};

TEST_F(VocationalMappingTest, MappingRowsApplyInOrderToTheClassesOfEverySchool)
{
    ASSERT_TRUE(ApplyVocationalClassMapping(t.app).ok());
    // The first row's result is the second row's source: rewritten twice.
    const QString expected = QStringLiteral("40200|A13|10800|12;40201|A12|10900|12;40202|A13|10800|12");
    EXPECT_EQ(classes(), expected);
    // No mapping row has A13/10800/12 as its source, so a further run finds nothing to change.
    ASSERT_TRUE(ApplyVocationalClassMapping(t.app).ok());
    EXPECT_EQ(classes(), expected);
}

// The update fails only for class 40202. Class 40200 matches the same mapping row and would be
// rewritten, so finding it unchanged shows that the mapping is undone as a whole.
TEST_F(VocationalMappingTest, AFailingClassLeavesEveryClassAsItWas)
{
    const QString before = classes();
    failOn(QStringLiteral("Satz81"), QStringLiteral("UPDATE"), QStringLiteral("OLD.K81SatzID = 40202"));
    EXPECT_FALSE(ApplyVocationalClassMapping(t.app).ok());
    EXPECT_EQ(classes(), before);
}

// Builds classes with chosen codes, kinds and pupil numbers and reads back the group and
// participant counts that DeriveGermanSupportGroups stores in the school's Satz90 row.
class SupportGroupsTest : public HousekeepingTest {
protected:
    // The arguments are bound to the columns by position, so both lists must keep the same order.
    // A null QString stands for a value the test leaves out.
    void addClass(const QString& school, const QString& code, const QString& part, const QString& kind,
                  const QString& structure, const QString& subjectClass, int pupils)
    {
        insert(QStringLiteral("Satz81"),
               {QStringLiteral("zSNR"), QStringLiteral("K81KLAK"), QStringLiteral("K81TK"), QStringLiteral("K81KART"),
                QStringLiteral("K81SGL"), QStringLiteral("K81FK"), QStringLiteral("K81S")},
               {school, code, part, kind, structure, subjectClass, pupils});
    }
    QString groups()
    {
        // The columns come in pairs, groups before participants, so "1|18" reads as one group with
        // 18 participants.
        return rows(QStringLiteral("SELECT zSNR, X90IFKGR, X90IFKTI, X90FFMGR, X90FFMTI, X90FFFGR, X90FFFTI, X90DFKGR, "
                                   "X90DFKTI FROM Satz90 ORDER BY zSNR"));
    }
};

TEST_F(SupportGroupsTest, GroupsAndParticipantsComeFromTheClasses)
{
    const QString bk = QStringLiteral("100005");
    // Each school gets a row with nothing but its number. The rows of schools that are not derived
    // are expected to show 0 in every count.
    for (const QString& school : {kA, kB, bk})
        insert(QStringLiteral("Satz90"), {QStringLiteral("zSNR")}, {school});
    // Two parts of one class: they share the code IFa, so they count as one group, while their
    // pupils add up to 10 + 8 = 18.
    addClass(bk, QStringLiteral("IFa"), QStringLiteral("01"), QString(), QStringLiteral("A12"), QStringLiteral("10900"), 10);
    addClass(bk, QStringLiteral("IFa"), QStringLiteral("02"), QString(), QStringLiteral("A12"), QStringLiteral("10900"), 8);
    addClass(bk, QStringLiteral("FMa"), QString(), QString(), QStringLiteral("A12"), QStringLiteral("11000"), 7);
    // Would qualify by its values, but kB is never logged in here, so its row must stay at zero.
    addClass(kB, QStringLiteral("IFa"), QString(), QStringLiteral("SG"), QStringLiteral("A12"), QStringLiteral("10900"), 20);
    // For kA the SG classes count: 05s in two parts and 06s make 2 groups with 4 + 3 + 5 = 12
    // participants. The 25 pupils of the RK class 07a must not be added.
    addClass(kA, QStringLiteral("05s"), QStringLiteral("01"), QStringLiteral("SG"), QString(), QString(), 4);
    addClass(kA, QStringLiteral("05s"), QStringLiteral("02"), QStringLiteral("SG"), QString(), QString(), 3);
    addClass(kA, QStringLiteral("06s"), QString(), QStringLiteral("SG"), QString(), QString(), 5);
    addClass(kA, QStringLiteral("07a"), QString(), QStringLiteral("RK"), QString(), QString(), 25);

    login(bk, QStringLiteral("BK"));
    ASSERT_TRUE(DeriveGermanSupportGroups(t.app).ok());
    // The derivation works on the school logged in, so each school needs its own login and call.
    // The second call must leave the counts of the first school in place.
    login(kA, QStringLiteral("G "));
    ASSERT_TRUE(DeriveGermanSupportGroups(t.app).ok());

    const QString expected = QStringLiteral("100001|0|0|0|0|0|0|2|12;100002|0|0|0|0|0|0|0|0;100005|1|18|1|7|0|0|0|0");
    EXPECT_EQ(groups(), expected);
    // Repeating the derivation for kA must replace the counts, not add to them: 2 and 12 stay
    // instead of becoming 4 and 24.
    ASSERT_TRUE(DeriveGermanSupportGroups(t.app).ok());
    EXPECT_EQ(groups(), expected);
}

TEST_F(SupportGroupsTest, AFailingMeasureLeavesTheSchoolsRowAsItWas)
{
    const QString bk = QStringLiteral("100005");
    login(bk, QStringLiteral("BK"));
    insert(QStringLiteral("Satz90"), {QStringLiteral("zSNR")}, {bk});
    addClass(bk, QStringLiteral("IFa"), QString(), QString(), QStringLiteral("A12"), QStringLiteral("10900"), 10);
    addClass(bk, QStringLiteral("FMa"), QString(), QString(), QStringLiteral("A12"), QStringLiteral("11000"), 7);
    const QString before = groups();
    // The first measure is written before the second one's participants fail.
    failOn(QStringLiteral("Satz90"), QStringLiteral("UPDATE"), QStringLiteral("NEW.X90FFMTI <> OLD.X90FFMTI"));
    EXPECT_FALSE(DeriveGermanSupportGroups(t.app).ok());
    EXPECT_EQ(groups(), before);
}

// Which columns count depends on the school form, so the same column appears with opposite
// results: X90DFKGR counts for FW but not for G, and X90BGR for BK but not for WB or FW. Null
// counts as no entry, and the negative -1 in X90BF does count.
TEST_F(HousekeepingTest, SupportGroupEntriesCountByTheSchoolKindsSheet)
{
    const struct {
        const char* form;
        const char* assignments;  // columns set in the school's Satz90 row; nullptr: no row
        bool expected;
    } cases[] = {
        {"G ", nullptr, false},
        {"G ", "X90BF = 0, X90DFKGR = 2, X90DFKTI = 9", false},  // derived counts play no part
        {"G ", "X90DFGTI = 5", true},
        {"G ", "X90BF = -1", true},
        {"G ", "X90DFGTNZ = Null, X90DFGGR = Null", false},
        {"WB", "X90BF = -1", true},
        {"WB", "X90DFGTI = 5, X90BGR = 1", false},
        {"FW", "X90DFKGR = 2", true},
        {"FW", "X90BGR = 2", false},
        {"BK", "X90BGR = 1", true},
        {"BK", "X90ETNZ = 3", true},
        {"BK", "X90DFGTI = 5, X90IFKGR = 3", false},
    };
    for (const auto& c : cases) {
        const QString form = QLatin1String(c.form);
        SCOPED_TRACE(form.toStdString() + " " + (c.assignments ? c.assignments : "no row"));
        // The form is passed with its trailing blank where it has one, as in "G ", because the
        // cases use two-character forms.
        login(QStringLiteral("100009"), form);
        exec(QStringLiteral("DELETE * FROM Satz90"));
        if (c.assignments) {
            insert(QStringLiteral("Satz90"), {QStringLiteral("zSNR")}, {QStringLiteral("100009")});
            // No WHERE clause is needed, since the table was emptied above and holds just the one
            // row inserted here.
            exec(u"UPDATE Satz90 SET " + QLatin1String(c.assignments));
        }
        EXPECT_EQ(HasGermanSupportGroupData(t.app), c.expected);
    }
    // A count that cannot be read counts as an entry.
    login(QStringLiteral("100009"), QStringLiteral("BK"));
    exec(QStringLiteral("DELETE * FROM Satz90"));
    insert(QStringLiteral("Satz90"), {QStringLiteral("zSNR")}, {QStringLiteral("100009")});
    // The BK cases above show that X90ETNZ is consulted for this form. The row has no entries, so
    // a true result can only come from the failed read. This step stands last because the column
    // is then gone for the rest of the test.
    ASSERT_TRUE(survey().dropField(QStringLiteral("Satz90"), QStringLiteral("X90ETNZ")).ok());
    EXPECT_TRUE(HasGermanSupportGroupData(t.app));
}

}  // namespace

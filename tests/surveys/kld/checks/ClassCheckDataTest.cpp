// The data the class checks read: the class totals, the loaders of the
// class run and the distance and further-form questions of the checks.
#include "core/App.h"
#include "support/LoadedRows.h"
#include "platform/db/Database.h"
#include "plausi/PlausiState.h"
#include "plausi/SchoolFormContext.h"
#include "plausi/data/ClassCheckData.h"
#include "support/InstalledSchool.h"
#include "surveys/kld/ClassFixture.h"
#include "surveys/kld/ClassNumbering.h"

#include <gtest/gtest.h>

using namespace plausi::data;
using surveys::kld::ClassTotals;
using surveys::kld::ComputeClassTotals;
using surveys_testing::SetSchoolKind;
using testing_support::InstalledSchool;

namespace {

// A cell value written as a literal: a text, a number or Null.
struct V {
    V(const char* text) : value(QString::fromUtf8(text)) {}  // NOLINT
    // A literal 0 could also convert to a null char pointer, but int is the exact match and wins,
    // so a 0 in a row is stored as a number and not as a text.
    V(int number) : value(number) {}                          // NOLINT
    // Needed for QStringLiteral values. Without it a QString would have to become a QVariant first
    // and then a V, and the language does not chain two such conversions implicitly.
    V(const QString& text) : value(text) {}                   // NOLINT
    // A default-constructed QVariant passed through here is what the tests use to write Null into
    // a column.
    V(const QVariant& v) : value(v) {}                        // NOLINT
    QVariant value;
};

// The test framework builds a new fixture object for each test, so every test gets its own
// InstalledSchool and rows written by one are not left in the object of the next. The helpers
// depend on an order: asSchool first, then addClass, then the call under test.
class ClassCheckDataTest : public ::testing::Test {
protected:
    // Call this before adding classes, because it also empties the class table. It removes the
    // class rows of every school, but leaves the child tables such as Satz82 as they are.
    void asSchool(const QString& form)
    {
        SetSchoolKind(t.app, QStringLiteral("100001"), form);
        // The totals test calls this once per case on the same installation. Without the delete,
        // the classes of one case would be added to the sums of the next.
        t.survey(QStringLiteral("DELETE FROM Satz81"));
    }

    // A class row with the given columns; the others Null.
    void addClass(const QString& columns, const QList<V>& values)
    {
        // The school number comes first because zSNR is the first column of the statement; the
        // values follow in the order of the given columns.
        QVariantList params{t.app.school.CurrentSchoolNumber};
        for (const V& v : values)
            params.append(v.value);
        QString marks = QStringLiteral("?");
        // One mark stands for zSNR and one more is added per value, so three values give "?, ?, ?,
        // ?". The number of values must therefore equal the number of columns named.
        for (qsizetype i = 0; i < values.size(); ++i)
            marks += QStringLiteral(", ?");
        // The column names become part of the statement text, while the values are bound as
        // parameters, which lets Null and text with quotes pass through without special care.
        t.survey(u"INSERT INTO Satz81 (zSNR, " + columns + u") VALUES (" + marks + u')', params);
    }

    // A failed computation is recorded by the EXPECT and then yields 36 zeros, so the test can go
    // on. ASSERT cannot be used here, because it returns without a value and this function has to
    // return one.
    std::array<int, 36> totals()
    {
        const auto r = ComputeClassTotals(t.app);
        EXPECT_TRUE(r.ok());
        return r.ok() ? r.value().sums : std::array<int, 36>{};
    }

    InstalledSchool t;
};

TEST_F(ClassCheckDataTest, ClassTotalsFollowTheSchoolKindAndTheRowsValues)
{
    const QVariant null;
    // Each case below gives its twelve values in exactly this order. A value in the wrong place
    // would still be inserted and would merely test something else.
    const QString cols = QStringLiteral("K81JG, K81TK, K81JGT, K81SGL, K81KART, K81FSP, K81SBH, K81OF, K81S, K81SW, "
                                        "K81AL, K81ALW");
    // The expected sums are pairs of index and value. With {0, 20} and {4, 3}, element 0 must be
    // 20, element 4 must be 3 and the other 34 must be zero.
    struct Case {
        const char* name;
        const char* form;
        QList<V> row;
        QList<std::pair<int, int>> expected;  // every other element 0
    };
    // In the expected pairs an even index takes its number from K81S or K81AL and the odd index
    // after it takes the matching K81SW or K81ALW. The A12 row shows how one class feeds several
    // sums: its 25 goes into 0, 6 and 32, its 12 into 1, 7 and 33, its 3 into 4 and 26, its 1 into
    // 5 and 27. The A13 row has K81SBH 0, so 6 and 7 stay zero there.
    const QList<Case> cases = {
        {"no classes", "G ", {}, {}},
        {"Null counts add nothing", "G ", {"05", null, null, null, null, null, 0, "1", null, null, null, null}, {}},
        {"pupils without female count", "GY", {"05", null, null, null, null, null, 0, "1", 20, null, 3, null},
         {{0, 20}, {4, 3}}},
        {"support focus with class type FG: pupils, not the girls", "GY",
         {"05", null, null, null, "FG", "LE", -1, "1", 20, 8, null, null},
         {{0, 20}, {1, 8}, {6, 20}, {7, 8}, {16, 20}}},
        {"support focus of another class type counts the girls", "GY",
         {"05", null, null, null, "R", "LE", 0, "1", 20, 8, null, null},
         {{0, 20}, {1, 8}, {16, 20}, {17, 8}}},
        {"support focus at a special-needs school: not counted", "S ",
         {"05", null, null, null, "R", "LE", 0, "1", 20, 8, null, null}, {{0, 20}, {1, 8}}},
        {"grade 1 without part class: school entry", "G ",
         {"01", null, null, null, null, null, 0, "1", 25, 12, null, null}, {{0, 25}, {1, 12}, {28, 25}, {29, 12}}},
        {"part class 01 of grade E1: school entry", "G ",
         {"1E", "01", "E1", null, null, null, 0, "1", 10, 4, null, null}, {{0, 10}, {1, 4}, {28, 10}, {29, 4}}},
        {"part class of grade 01 with part grade 05: no school entry", "G ",
         {"01", "01", "05", null, null, null, 0, "1", 10, 4, null, null}, {{0, 10}, {1, 4}}},
        {"school entry only at the listed forms", "GY",
         {"01", null, null, null, null, null, 0, "1", 25, 12, null, null}, {{0, 25}, {1, 12}}},
        {"vocational section Z01: nothing", "BK", {"", null, null, "Z01", null, null, -1, "1", 25, 12, 3, 1}, {}},
        {"vocational without section: nothing", "BK", {"", null, null, null, null, null, -1, "1", 25, 12, 3, 1}, {}},
        {"vocational A12", "BK", {"", null, null, "A12", null, null, -1, "1", 25, 12, 3, 1},
         {{0, 25}, {1, 12}, {4, 3}, {5, 1}, {6, 25}, {7, 12}, {26, 3}, {27, 1}, {32, 25}, {33, 12}}},
        {"vocational A13", "BK", {"", null, null, "A13", null, null, 0, "1", 25, 12, 3, 1},
         {{0, 25}, {1, 12}, {4, 3}, {5, 1}, {14, 3}, {15, 1}, {34, 25}, {35, 12}}},
        {"adult education, organisation form T", "WB", {"01", null, null, null, null, "LE", -1, "T", 30, 11, 2, 1},
         {{0, 30}, {1, 11}, {4, 2}, {5, 1}, {10, 30}, {11, 11}}},
    };
    for (const Case& c : cases) {
        // Adds the case name to every failure in this pass, including one raised inside totals().
        SCOPED_TRACE(c.name);
        asSchool(QString::fromLatin1(c.form));
        // The first case has no row on purpose, to show that a school without classes still gives
        // a result, with every sum zero.
        if (!c.row.isEmpty())
            addClass(cols, c.row);
        std::array<int, 36> expected{};
        for (const auto& [index, value] : c.expected)
            expected[index] = value;
        // Comparing the whole array also catches a sum that was raised although the case does not
        // list it, such as element 17 in the case with class type FG.
        EXPECT_EQ(totals(), expected);
    }
}

TEST_F(ClassCheckDataTest, ClassTotalsAddUpBeyondTheRangeOfASmallNumber)
{
    asSchool(QStringLiteral("GY"));
    // Each 20000 fits into 16 bits, but the sum of 60000 exceeds their limit of 32767. The three
    // rows are identical, so this also shows that equal rows are each counted.
    for (int i = 0; i < 3; ++i)
        addClass(QStringLiteral("K81JG, K81S"), {QStringLiteral("05"), 20000});
    EXPECT_EQ(totals()[ClassTotals::kPupils], 60000);
}

class ClassLoaderTest : public ClassCheckDataTest {
protected:
    // Runs before each loader test, so they start as a school of form "G " with no classes. A test
    // that needs another form sets it itself.
    void SetUp() override { asSchool(QStringLiteral("G ")); }

    // The parameters come as key, id and pupils, but are bound as key, Null, pupils and id to
    // follow the column list. K82SNR is always Null and K82Satz81ID always 7, which the tests rely
    // on.
    void origin(const QVariant& key, const QVariant& id, const QVariant& pupils = 3)
    {
        t.survey(QStringLiteral("INSERT INTO Satz82 (zSNR, K82KLAKX, K82SNR, K82S, K82SATZID, K82Satz81ID) VALUES "
                                "(?, ?, ?, ?, ?, 7)"),
                 {t.app.school.CurrentSchoolNumber, key, QVariant(), pupils, id});
    }
};

TEST_F(ClassLoaderTest, OriginRowsByClassKeyOrForEveryClass)
{
    origin(QStringLiteral("05A"), 40000);
    origin(QStringLiteral("05B"), 2, QVariant());
    // Same class key but another school. If the loader ignored the school number, the first query
    // below would return two rows instead of one.
    t.survey(QStringLiteral("INSERT INTO Satz82 (zSNR, K82KLAKX, K82S) VALUES ('100002', '05A', 9)"));

    const QVector<OriginCheckRow> one = testing_support::Rows(LoadSatz82Rows(t.app, QStringLiteral("05A")));
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].K82SATZID, 40000);  // a row id beyond 32767 is kept
    EXPECT_EQ(one[0].K82SATZ81ID, 7);
    EXPECT_EQ(one[0].K82SNR, QString());  // Null
    EXPECT_EQ(one[0].K82S, 3);

    // kAllClasses lifts the restriction to one class, not the one to the school, so two of the
    // three stored rows come back. The checks by index also rely on 05A coming before 05B.
    const QVector<OriginCheckRow> all = testing_support::Rows(LoadSatz82Rows(t.app, kAllClasses));
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[1].K82KLAKX, QStringLiteral("05B"));
    EXPECT_EQ(all[1].K82S, 0);
    // A key that no row has gives an empty list and not an error.
    EXPECT_TRUE(testing_support::Rows(LoadSatz82Rows(t.app, QStringLiteral("07X"))).isEmpty());
}

// The group "05A" holds the class 05A and its part classes, never the class
// "05AB" whose key merely begins the same way.
TEST_F(ClassLoaderTest, AGroupsOriginRowsAreThoseOfItsOwnClasses)
{
    addClass(QStringLiteral("K81JG, K81P, K81TK"), {QStringLiteral("05"), QStringLiteral("A"), QVariant()});
    addClass(QStringLiteral("K81JG, K81P, K81TK"), {QStringLiteral("05"), QStringLiteral("A"), QStringLiteral("01")});
    // This class has the key 05AB01, which also begins with "05A". A loader that compared only the
    // beginning of the key would take it into the group and return three rows.
    addClass(QStringLiteral("K81JG, K81P, K81TK"), {QStringLiteral("05"), QStringLiteral("AB"), QStringLiteral("01")});
    origin(QStringLiteral("05A"), 1);
    origin(QStringLiteral("05A01"), 2);
    origin(QStringLiteral("05AB01"), 3);
    QList<int> ids;
    for (const OriginCheckRow& o : testing_support::Rows(LoadSatz82GroupRows(t.app, QStringLiteral("05A"))))
        ids.append(o.K82SATZID);
    EXPECT_EQ(ids, (QList<int>{1, 2}));

    const QVector<ClassCheckRow> group = testing_support::Rows(LoadSatz81Rows(t.app, QStringLiteral("05A")));
    ASSERT_EQ(group.size(), 2);
    // Null arrives as an empty text. Qt treats a null and an empty QString as equal, so this
    // comparison accepts either.
    EXPECT_EQ(group[0].K81TK, QString());
    EXPECT_EQ(group[1].K81TK, QStringLiteral("01"));
}

TEST_F(ClassLoaderTest, VocationalRowsAreKeyedByShortNameAndPartClass)
{
    // Replaces the form "G " from SetUp. SetSchoolKind is enough here, as SetUp has already
    // emptied the class table.
    SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("BK"));
    // The key "FIAA" used below is K82XYKL "FIA" followed by K82TK "A"; the second row, with part
    // "B", has the key "FIAB".
    t.survey(QStringLiteral("INSERT INTO Satz82 (zSNR, K82XYKL, K82TK, K82SF, K86OHNE, K866M, K82SATZID) VALUES "
                            "('100001', 'FIA', 'A', 'HA', 4, 2, 50000)"));
    t.survey(QStringLiteral("INSERT INTO Satz82 (zSNR, K82XYKL, K82TK, K82SF) VALUES ('100001', 'FIA', 'B', 'RS')"));
    t.survey(QStringLiteral("INSERT INTO Satz83 (zSNR, K83XYKL, K83TK, K83NAT, K83AL) VALUES "
                            "('100001', 'FIA', 'A', '100', 2)"));
    const QVector<VocationalOriginCheckRow> v =
        testing_support::Rows(LoadSatz82VocationalRows(t.app, QStringLiteral("FIAA")));
    ASSERT_EQ(v.size(), 1);
    // Inserted as the number 4 but read back as text, unlike K866M, which stays a number.
    EXPECT_EQ(v[0].K86OHNE, QStringLiteral("4"));
    EXPECT_EQ(v[0].K866M, 2);
    EXPECT_EQ(v[0].K82SATZID, 50000);
    EXPECT_EQ(testing_support::Rows(LoadSatz82VocationalRows(t.app, kAllClasses)).size(), 2);
    EXPECT_EQ(testing_support::Rows(LoadSatz82GroupRows(t.app, QStringLiteral("FIAB"))).size(), 1);
    const QVector<OriginCheckRow> origins = testing_support::Rows(LoadSatz82Rows(t.app, QStringLiteral("FIAA")));
    ASSERT_EQ(origins.size(), 1);
    EXPECT_EQ(origins[0].K82XYKL, QStringLiteral("FIA"));
    EXPECT_EQ(origins[0].K82KLAKX, QString());
    const QVector<ClassChildCheckRow> nat = testing_support::Rows(LoadSatz83Rows(t.app, QStringLiteral("FIAA")));
    ASSERT_EQ(nat.size(), 1);
    // The fields are compared in declaration order, with the class key empty because only the
    // short name was stored. K83ALW was not inserted, so the last count is 0.
    EXPECT_EQ(nat[0], (ClassChildCheckRow{QString(), QStringLiteral("FIA"), QStringLiteral("A"), QStringLiteral("100"),
                                          2, 0}));
}

TEST_F(ClassLoaderTest, ChildRowsOfTheClassWithNullsAsEmptyOrZero)
{
    t.survey(QStringLiteral("INSERT INTO Satz83 (zSNR, K83KLAKX, K83NAT, K83AL, K83ALW) VALUES "
                            "('100001', '05A', '100', 2, Null)"));
    t.survey(QStringLiteral("INSERT INTO Satz87 (zSNR, K87KLAKX, K87OF, K87BS) VALUES ('100001', '05A', '1', 5)"));
    t.survey(QStringLiteral("INSERT INTO Satz94 (zSNR, X94KLAKX, X94TK, X94GMKZ, X94PLZ, X94WO, X94S) VALUES "
                            "('100001', '05A', Null, '05111000', Null, 'Düsseldorf', Null)"));
    EXPECT_EQ(testing_support::Rows(LoadSatz83Rows(t.app, QStringLiteral("05A"))),
              (QVector<ClassChildCheckRow>{{QStringLiteral("05A"), {}, {}, QStringLiteral("100"), 2, 0}}));
    // Satz87 is read into the same row type as Satz83: K87OF takes the place of the code and K87BS
    // that of the first count. There is no second count, so it stays 0.
    EXPECT_EQ(testing_support::Rows(LoadSatz87Rows(t.app, kAllClasses)),
              (QVector<ClassChildCheckRow>{{QStringLiteral("05A"), {}, {}, QStringLiteral("1"), 5, 0}}));
    const QVector<ResidenceCheckRow> res = testing_support::Rows(LoadSatz94Rows(t.app, QStringLiteral("05A")));
    ASSERT_EQ(res.size(), 1);
    EXPECT_EQ(res[0].X94S, 0);
    EXPECT_EQ(res[0].X94PLZ, QString());
    EXPECT_EQ(res[0].X94WO, QStringLiteral("Düsseldorf"));
    EXPECT_EQ(res[0].X94XYKL, QString());
    EXPECT_TRUE(testing_support::Rows(LoadSatz94Rows(t.app, QStringLiteral("05B"))).isEmpty());
}

TEST_F(ClassLoaderTest, TeacherCodesAndLessonClassesOfTheSchool)
{
    t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK, L61AND) VALUES ('100001', 'MÜL', Null)"));
    t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK, L61AND) VALUES ('100002', 'ABC', 'X')"));
    t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71JG, U71P) VALUES ('100001', '05', 'A')"));
    // The teacher of school 100002 must not appear, and the Null in L61AND becomes an empty text.
    EXPECT_EQ(testing_support::Rows(LoadSatz61TeacherCodes(t.app)),
              (QVector<TextPairRow>{{QStringLiteral("MÜL"), QString()}}));
    EXPECT_EQ(testing_support::Rows(LoadSatz71Classes(t.app)),
              (QVector<TextPairRow>{{QStringLiteral("05"), QStringLiteral("A")}}));
}

TEST_F(ClassLoaderTest, TheSchoolTotalsAreOneRowWithOrWithoutAStoredRow)
{
    t.survey(QStringLiteral("DELETE FROM Satz84"));
    // Without a stored row the loader still succeeds and gives a row of default values, so its
    // callers need no separate case for a missing one.
    EXPECT_EQ(testing_support::Rows(LoadSatz84Row(t.app)), SchoolTotalsCheckRow());
    t.survey(QStringLiteral("INSERT INTO Satz84 (zSNR, K84S, K84SW, K84X98KRK, K84X98KRK2, K84OAGR) VALUES "
                            "('100001', 120, Null, 2.5, 0.75, 3)"));
    const SchoolTotalsCheckRow row = testing_support::Rows(LoadSatz84Row(t.app));
    EXPECT_EQ(row.K84S, 120);
    EXPECT_EQ(row.K84SW, 0);
    // 2.5 and 0.75 would be lost or rounded if these two columns were read as whole numbers.
    EXPECT_FLOAT_EQ(row.K84X98KRK, 2.5f);
    EXPECT_FLOAT_EQ(row.K84X98KRK2, 0.75f);
    EXPECT_EQ(row.K84OAGR, 3);
}

TEST_F(ClassLoaderTest, NeighbourMunicipalitiesAreReadOnlyWhileNoneAreLoaded)
{
    t.keyTables(QStringLiteral("DELETE FROM AngrenzendeGemeinden"));
    t.keyTables(QStringLiteral("INSERT INTO AngrenzendeGemeinden (LK, GemKZ) VALUES ('05111000', '05158004')"));
    // The fallback of -1 keeps a failed load apart from any real count.
    EXPECT_EQ(LoadNeighbourMunicipalities(t.app).valueOr(-1), 1);
    // Added behind the back of the loaded list. A second read would find two rows, so the
    // unchanged count of 1 shows that the first list is reused, and rows added later in a run are
    // not picked up.
    t.keyTables(QStringLiteral("INSERT INTO AngrenzendeGemeinden (LK, GemKZ) VALUES ('05111000', '05162004')"));
    EXPECT_EQ(LoadNeighbourMunicipalities(t.app).valueOr(-1), 1);  // not read again
    EXPECT_EQ(plausi::State(t.app).rules.rows(QStringLiteral("AngrenzendeGemeinden")).text(0, 1),
              QStringLiteral("05158004"));
}

TEST_F(ClassLoaderTest, DistanceFromTheSchoolToAMunicipalityOrASchool)
{
    // The school lies 30 north and 12 east of the point stored below. The root of 900 + 144 is
    // 32.3109, which is expected as 32.31, so the result is rounded to two decimals.
    t.app.school.SchoolNorthing = 5677442;
    t.app.school.SchoolEasting = 2553230;
    t.keyTables(QStringLiteral("DELETE FROM Gauss_Krüger"));
    t.keyTables(QStringLiteral("INSERT INTO Gauss_Krüger (GemKZ, Hochwert, Rechtswert) VALUES ('05051110', 5677412, "
                               "2553218)"));
    // 30 and 12 apart.
    EXPECT_DOUBLE_EQ(plausi::DistanceFromSchool(t.app, {}, QStringLiteral("05051110")), 32.31);
    // A school by its directory key (051110), "05" before it.
    EXPECT_DOUBLE_EQ(plausi::DistanceFromSchool(t.app, QStringLiteral("100002"), {}), 32.31);
    // Far apart: no overflow of a small number.
    t.app.school.SchoolNorthing = 5777412;
    // The northing now differs by 100000, whose square of 10000000000 exceeds even a 32-bit
    // integer. The 12 to the east adds less than a hundredth and disappears in the rounding.
    EXPECT_DOUBLE_EQ(plausi::DistanceFromSchool(t.app, {}, QStringLiteral("05051110")), 100000.0);
    // An unknown municipality, an unknown school and no target at all each give 0.0, so a caller
    // cannot tell these from a distance of zero.
    EXPECT_DOUBLE_EQ(plausi::DistanceFromSchool(t.app, {}, QStringLiteral("05999999")), 0.0);
    EXPECT_DOUBLE_EQ(plausi::DistanceFromSchool(t.app, QStringLiteral("999999"), {}), 0.0);
    EXPECT_DOUBLE_EQ(plausi::DistanceFromSchool(t.app, {}, {}), 0.0);
    t.keyTables(QStringLiteral("DROP TABLE Gauss_Krüger"));
    // A table that cannot be read gives -99.0, which no real distance can be, and so stays
    // distinct from the 0.0 of a place that was not found.
    EXPECT_DOUBLE_EQ(plausi::DistanceFromSchool(t.app, {}, QStringLiteral("05051110")), -99.0);
}

TEST_F(ClassLoaderTest, FurtherSchoolFormsOfASchoolNumber)
{
    t.directory(QStringLiteral("DELETE FROM WeitereSF WHERE SNR = '100001'"));
    // The form is stored with its trailing blank, and the conditions below write it the same way.
    t.directory(QStringLiteral("INSERT INTO WeitereSF (SNR, SGL, FSP) VALUES ('100001', 'HA ', Null)"));
    EXPECT_TRUE(plausi::HasFurtherSchoolForm(t.app, QStringLiteral("100001"), QStringLiteral("SGL = 'HA '")));
    EXPECT_FALSE(plausi::HasFurtherSchoolForm(t.app, QStringLiteral("100001"), QStringLiteral("SGL = 'RS '")));
    // The number is a value, never part of the statement.
    EXPECT_FALSE(plausi::HasFurtherSchoolForm(t.app, QStringLiteral("' Or '1' = '1"), QStringLiteral("SGL = 'HA '")));
    // The condition is incomplete, so the statement cannot run. The answer is then false, the same
    // as when no row matches.
    EXPECT_FALSE(plausi::HasFurtherSchoolForm(t.app, QStringLiteral("100001"), QStringLiteral("SGL = ")));
}

}  // namespace

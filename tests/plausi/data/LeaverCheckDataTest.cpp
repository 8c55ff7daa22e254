/*
 * Checks how leaver records are filled from the rows of Satz51 and from the row under the cursor.
 * Stored rows go in through insert and are read back by school; cursor tests show one row in Grid1
 * of a fake window, and the school kind decides which window and columns matter. The record keeps
 * its truth values as the texts "-1" and "0", unlike the numbers of the class records. A field
 * whose column is not read holds what a new record holds.
 */
#include "CheckDataFixture.h"
#include "support/LoadedRows.h"

#include "plausi/data/LeaverCheckData.h"

using namespace plausi::data;
using namespace testing_support;
using plausi::CheckRunMode;

namespace {

class LeaverCheckDataTest : public CheckDataTest {
protected:
    // Drops all windows before opening the new one, so exactly one window is open however often a
    // test calls this in a loop. The returned grid is for use before the next call, which replaces
    // the windows again.
    FakeGrid& cursorOn(const QString& form, const QMap<QString, QString>& cells)
    {
        windows = FakeWindows();
        FakeGrid& grid = windows.open(form).grid(QStringLiteral("Grid1"));
        grid.row(cells);
        return grid;
    }
};

TEST_F(LeaverCheckDataTest, StoredTrackRows)
{
    // V5192AS and V5192ASW are stored with values other than 0, so a loader that copied them would
    // fail the comparison below.
    insert(QStringLiteral("Satz51"),
           {{L("V51SGL"), L("A12")},  {L("V51SFZ"), L("1")},    {L("V51FKNEU"), L("10101")}, {L("V51FSP"), L("LE")},
            {L("V51FSP2"), L("SQ")},  {L("V51SBH"), true},      {L("V51JG"), L("10")},       {L("V5193"), 30},
            {L("V5193W"), 14},        {L("V5194"), 5},          {L("V5194W"), 2},            {L("V5195"), 1},
            {L("V5195W"), 0},         {L("V5196"), 3},          {L("V5196W"), 1},            {L("V5191"), 28},
            {L("V5191W"), 13},        {L("V5192"), 4},          {L("V5192W"), 2},            {L("V5192AS"), 9},
            {L("V5192ASW"), 8},       {L("V51VORGABE"), false}, {L("V51MEMO"), L("Bemerkung")},
            {L("V51BEST"), L("1")}});
    insert(QStringLiteral("Satz51"), {{L("V51SGL"), L("B")}, {L("V51SBH"), QVariant()}, {L("V51VORGABE"), true},
                                      {L("V5191"), QVariant()}});
    insert(QStringLiteral("Satz51"), {{QStringLiteral("zSNR"), otherSchool()}, {L("V51SGL"), L("C")}});
    const QVector<LeaverCheckRow> rows =
        testing_support::Rows(LoadLeaverCheckData(app(), CheckRunMode::AllRecords, windows));
    ASSERT_EQ(rows.size(), 2);
    // The test relies on no order between the two rows and tells them apart by V51SGL.
    const LeaverCheckRow& a = rows.at(0).V51SGL == u"A12" ? rows.at(0) : rows.at(1);
    const LeaverCheckRow& b = rows.at(0).V51SGL == u"A12" ? rows.at(1) : rows.at(0);

    LeaverCheckRow expected;
    // The insert gives no V51SatzID, so its value cannot be known in advance. It is taken over
    // from the loaded record here and checked separately below: not empty, and different for the
    // two rows.
    expected.V51SatzID = a.V51SatzID;
    expected.V51SGL = L("A12");
    expected.V51SFZ = L("1");
    expected.V51FKNEU = L("10101");
    expected.V51FSP = L("LE");
    expected.V51FSP2 = L("SQ");
    expected.V51SBH = L("-1");
    expected.V51JG = L("10");
    expected.V5193 = 30;
    expected.V5193W = 14;
    expected.V5194 = 5;
    expected.V5194W = 2;
    expected.V5195 = 1;
    expected.V5196 = 3;
    expected.V5196W = 1;
    expected.V5191 = 28;
    expected.V5191W = 13;
    expected.V5192 = 4;
    expected.V5192W = 2;
    expected.V51Vorgabe = L("0");
    expected.V51MEMO = L("Bemerkung");
    expected.V51BEST = L("1");
    EXPECT_EQ(a, expected);  // V5192AS and V5192ASW stay 0
    EXPECT_FALSE(a.V51SatzID.isEmpty());
    EXPECT_NE(a.V51SatzID, b.V51SatzID);

    EXPECT_EQ(b.V51SBH, L("0"));  // Null
    EXPECT_EQ(b.V51Vorgabe, L("-1"));
    EXPECT_EQ(b.V5191, 0);
}

TEST_F(LeaverCheckDataTest, AdultEducationCountsAreNotStoredCounts)
{
    useSchool(SchoolKind::AdultEducation);
    // Even for adult education, whose window does supply these two counts, the loader of stored
    // rows leaves them at 0.
    insert(QStringLiteral("Satz51"), {{L("V51SGL"), L("A")}, {L("V5192AS"), 7}, {L("V5192ASW"), 3}});
    const QVector<LeaverCheckRow> rows = testing_support::Rows(LoadCheckDataSatz51(app()));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).V5192AS, 0);
    EXPECT_EQ(rows.at(0).V5192ASW, 0);
}

TEST_F(LeaverCheckDataTest, SchoolWithoutTrackRows)
{
    EXPECT_TRUE(testing_support::Rows(LoadCheckDataSatz51(app())).isEmpty());
}

TEST_F(LeaverCheckDataTest, CountCellsReadAsTheNumberTheyStartWith)
{
    const struct {
        const char* cell;
        int count;
    } cases[] = {{"12 ", 12}, {"3,5", 3}, {"2.5", 2}, {"3.5", 4}, {"", 0}, {"x1", 0}, {" 7", 7}};
    // A comma ends the number here, so "3,5" gives 3, whereas the pupil count in the class grid
    // gives 4 for the same text. After a decimal point the value is rounded with halves to the
    // even number: 2.5 gives 2 and 3.5 gives 4.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        cursorOn(QStringLiteral("frmSCD012A"), {{L("V5191"), L(c.cell)}, {L("V51SBH"), L("nein")}});
        const LeaverCheckRow r = LoadCheckDataSatz51FromForm(app(), windows).at(0);
        EXPECT_EQ(r.V5191, c.count);
    }
}

TEST_F(LeaverCheckDataTest, TruthCellsBecomeTexts)
{
    // An empty or blank cell gives "0", while a column that the grid lacks gives "-1". The class
    // grid differs in the first point: there an empty truth cell counts as true.
    const struct {
        const char* cell;  // nullptr: the grid has no such column
        const char* text;
    } cases[] = {{"nein", "0"}, {"ja", "-1"}, {"0", "0"}, {"-1", "-1"}, {"x", "-1"}, {nullptr, "-1"},
                 // An empty cell is false, as a Null flag of the stored row is.
                 {"", "0"}, {" ", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell ? c.cell : "(none)");
        QMap<QString, QString> cells{{L("V51SGL"), L("A")}};
        // For nullptr both truth columns are left out of the row, so the grid has only V51SGL.
        if (c.cell) {
            cells.insert(L("V51SBH"), L(c.cell));
            cells.insert(L("V51VORGABE"), L(c.cell));
        }
        cursorOn(QStringLiteral("frmSCD012A"), cells);
        const LeaverCheckRow r = LoadCheckDataSatz51FromForm(app(), windows).at(0);
        EXPECT_EQ(r.V51SBH, L(c.text));
        EXPECT_EQ(r.V51Vorgabe, L(c.text));
    }
}

TEST_F(LeaverCheckDataTest, WindowOfTheSchoolKind)
{
    // Every grid gets every column; what a window does not read keeps its
    // value (0, empty).
    QMap<QString, QString> cells;
    // Each text cell holds its column name without the first three characters, for example "FSP2"
    // for V51FSP2, so a value that landed in the wrong field is noticed.
    for (const char* c : {"V51SatzID", "V51JG", "V51SGL", "V51SFZ", "V51FKNEU", "V51FSP", "V51FSP2", "V51MEMO",
                          "V51BEST"})
        cells.insert(L(c), L(c).mid(3));
    for (const char* c : {"V5193", "V5193W", "V5194", "V5194W", "V5195", "V5195W", "V5196", "V5196W", "V5191",
                          "V5191W", "V5192", "V5192W", "V5192AS", "V5192ASW"})
        cells.insert(L(c), L("5"));
    // "ja" becomes "-1" where the column is read and can thus be told from the "0" that V51SBH
    // keeps where it is not.
    cells.insert(L("V51SBH"), L("ja"));
    cells.insert(L("V51VORGABE"), L("nein"));

    const struct {
        SchoolKind kind;
        const char* form;
        bool tracksOfGeneralSchools;  // V5193 .. V5196W, FSP, SBH, BEST
        bool adultEducation;          // V51SFZ, V5192AS, V5192ASW
    } cases[] = {
        {SchoolKind::General, "frmSCD012A", true, false},
        {SchoolKind::SpecialNeeds, "frmSCD012A", true, false},
        {SchoolKind::Waldorf, "frmSCD012A", true, false},
        {SchoolKind::Vocational, "frmSCD012BK", true, false},
        {SchoolKind::AdultEducation, "frmSCD012WB", false, true},
    };
    // Only the window named in the case is open, so the loader has to look for exactly that one
    // under the given school kind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        useSchool(c.kind);
        cursorOn(L(c.form), cells);
        const LeaverCheckRow r =
            testing_support::Rows(LoadLeaverCheckData(app(), CheckRunMode::CurrentRecord, windows)).at(0);
        EXPECT_EQ(r.V51SatzID, L("SatzID"));
        EXPECT_EQ(r.V51SGL, L("SGL"));
        EXPECT_EQ(r.V51JG, L("JG"));
        EXPECT_EQ(r.V51FKNEU, L("FKNEU"));
        EXPECT_EQ(r.V51MEMO, L("MEMO"));
        EXPECT_EQ(r.V51Vorgabe, L("0"));
        EXPECT_EQ(r.V5191, 5);
        EXPECT_EQ(r.V5192W, 5);
        // The first and last of the counts V5193 to V5196W stand for the whole group; the
        // adult-education window leaves them at 0 although its grid offers a 5 in each.
        EXPECT_EQ(r.V5193, c.tracksOfGeneralSchools ? 5 : 0);
        EXPECT_EQ(r.V5196W, c.tracksOfGeneralSchools ? 5 : 0);
        EXPECT_EQ(r.V51FSP2, c.tracksOfGeneralSchools ? L("FSP2") : QString());
        EXPECT_EQ(r.V51SBH, c.tracksOfGeneralSchools ? L("-1") : L("0"));
        EXPECT_EQ(r.V51BEST, c.tracksOfGeneralSchools ? L("BEST") : QString());
        EXPECT_EQ(r.V51SFZ, c.adultEducation ? L("SFZ") : QString());
        EXPECT_EQ(r.V5192AS, c.adultEducation ? 5 : 0);
        EXPECT_EQ(r.V5192ASW, c.adultEducation ? 5 : 0);
    }
}

TEST_F(LeaverCheckDataTest, VocationalGridWithoutSomeColumns)
{
    // The vocational window's grid has no V51BEST and no V5195 to V5196W:
    // those fields keep what a new record holds.
    useSchool(SchoolKind::Vocational);
    // Both truth columns are given because a missing one would read as "-1" instead of keeping its
    // value.
    cursorOn(QStringLiteral("frmSCD012BK"), {{L("V51SGL"), L("C01")}, {L("V5191"), L("4")}, {L("V51SBH"), L("nein")},
                                             {L("V51VORGABE"), L("ja")}});
    const LeaverCheckRow r = LoadCheckDataSatz51FromForm(app(), windows).at(0);
    // Starting from a new record and comparing all of it also covers the columns this grid lacks,
    // such as V51BEST and the counts V5195 to V5196W.
    LeaverCheckRow expected;
    expected.V51SGL = L("C01");
    expected.V5191 = 4;
    expected.V51SBH = L("0");
    expected.V51Vorgabe = L("-1");
    EXPECT_EQ(r, expected);
}

}  // namespace

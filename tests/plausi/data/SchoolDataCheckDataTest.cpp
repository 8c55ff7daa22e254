/*
 * Checks how stored tables and open windows become the fixed-width rows that the plausibility
 * checks work on. A test stores rows with insert or fills a fake window, calls a loader and
 * compares the texts with their padding. The run mode picks the source: AllRecords reads the
 * tables, CurrentRecord reads what the window shows at its cursor or in its boxes. The stored
 * loads cover what is left out, such as rows of another school and, except for practice courses,
 * inactive ones. Counts are mostly texts of four characters, in which a Null stays distinct from a
 * zero.
 */
#include "CheckDataFixture.h"
#include "support/LoadedRows.h"

#include "plausi/data/SchoolDataCheckData.h"

using namespace plausi::data;
using namespace testing_support;
using plausi::CheckRunMode;

namespace {

// Joins the three keys with bars so that their padding shows in a comparison. Grade 05, a Null
// focus and structure A give "05 |  |A  ", which makes the widths 3, 2 and 3.
QString keyOf(const ReligionCheckRow& r)
{
    return r.S42SL + u'|' + r.S42FSP + u'|' + r.S42SGL;
}

class SchoolDataCheckDataTest : public CheckDataTest {
protected:
    // The keys are QVariants so that a test can store Null as well as blanks. The named arguments
    // are inserted last and replace entries of the same name in more. No zSNR is set here, and
    // such rows load as those of the school under test.
    void addReligion(bool active, int sort, const QVariant& grade, const QVariant& focus, const QVariant& structure,
                     QVariantMap more = {})
    {
        more.insert(QStringLiteral("aktiv"), active);
        more.insert(QStringLiteral("S42SORT"), sort);
        more.insert(QStringLiteral("S42SL"), grade);
        more.insert(QStringLiteral("S42FSP"), focus);
        more.insert(QStringLiteral("S42SGL"), structure);
        insert(QStringLiteral("Satz42"), more);
    }
};

// --- religion affiliation -----------------------------------------------------------

TEST_F(SchoolDataCheckDataTest, ActiveReligionRowsInTheirOrder)
{
    // The two rows with sort 1 come before this one with sort 2. Between those two, 05 precedes 06
    // although it is stored later, so a tie does not fall back on the order of insertion.
    addReligion(true, 2, L("05"), QVariant(), L("A"));
    addReligion(true, 1, L("06"), L("LE"), L("  "));
    // With sort 0 this row would come first if inactive rows were loaded.
    addReligion(false, 0, L("01"), QVariant(), L("A"));
    addReligion(true, 1, L("05"), L(" "), QVariant());
    insert(QStringLiteral("Satz42"),
           {{QStringLiteral("zSNR"), otherSchool()}, {L("aktiv"), true}, {L("S42SL"), L("07")}});
    const QVector<ReligionCheckRow> rows =
        testing_support::Rows(LoadReligionCheckData(app(), CheckRunMode::AllRecords, windows));
    QStringList keys;
    for (const ReligionCheckRow& r : rows)
        keys.append(keyOf(r));
    // Blank and Null keys are blanks of the field's width.
    EXPECT_EQ(keys, (QStringList{L("05 |  |   "), L("06 |LE|   "), L("05 |  |A  ")}));
}

TEST_F(SchoolDataCheckDataTest, ReligionCountsAreTextsOfFourCharacters)
{
    // The values cover the edges of the width: 12345 keeps its first four characters, 7 is filled
    // up with blanks on the right, Null becomes four blanks and 0 becomes "0   ". A check can
    // therefore tell a missing count from a count of zero.
    addReligion(true, 1, L("05"), QVariant(), L("A"),
                {{L("S4222"), 12345}, {L("S4222W"), 7}, {L("S4223"), QVariant()}, {L("S4235"), 0}, {L("S4238W"), 25}});
    const QVector<ReligionCheckRow> rows = testing_support::Rows(LoadCheckDataSatz42(app()));
    ASSERT_EQ(rows.size(), 1);
    const ReligionCheckRow& r = rows.at(0);
    EXPECT_EQ(r.S4222, L("1234"));
    EXPECT_EQ(r.S4222W, L("7   "));
    EXPECT_EQ(r.S4223, L("    "));
    EXPECT_EQ(r.S4235, L("0   "));
    EXPECT_EQ(r.S4238W, L("25  "));
    // The spare texts have no value in the stored row and still come out as blanks of their full
    // width, 2 and 6.
    EXPECT_EQ(r.SpareText2, L("  "));
    EXPECT_EQ(r.SpareText6, L("      "));
}

TEST_F(SchoolDataCheckDataTest, ReligionRowUnderTheCursorOfTheActiveGrid)
{
    // The three grids show the same rows side by side; the active grid's
    // cursor gives the row, every grid its own columns.
    const auto fillGrids = [](FakeWindow& w) {
        // The row number ends nearly every cell, so a result shows which row it was read from.
        // S4238W holds 12345 in all three rows because it tests the cut to four characters
        // instead.
        for (int row = 1; row <= 3; ++row) {
            const QString n = QString::number(row);
            w.grid(QStringLiteral("Grid1")).row({{L("S42SL"), u'0' + n}, {L("S42FSP"), L("F") + n},
                                                 {L("S42SGL"), L("S") + n}, {L("S4222"), n + n},
                                                 {L("S4231W"), L("31") + n}});
            w.grid(QStringLiteral("Grid2")).row({{L("S4235"), L("35") + n}, {L("S4236W"), L("36") + n}});
            w.grid(QStringLiteral("Grid3")).row({{L("S4237"), L("37") + n}, {L("S4238W"), L("12345")}});
        }
        // The three cursors differ, so following the wrong grid gives a wrong digit. With Grid3
        // active its cursor 2 applies to all three grids, and Grid1 must deliver row 2 although
        // its own cursor is on 1.
        w.grid(QStringLiteral("Grid1")).current = 1;
        w.grid(QStringLiteral("Grid2")).current = 3;
        w.grid(QStringLiteral("Grid3")).current = 2;
    };
    // The last case has no active grid and expects row 1, where the cursor of Grid1 stands.
    const struct {
        const char* active;
        const char* row;
    } cases[] = {{"Grid3", "2"}, {"Grid2", "3"}, {"Grid1", "1"}, {"", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.active);
        // Fresh windows for each case, since fillGrids adds rows and would otherwise extend the
        // grids of the case before.
        windows = FakeWindows();
        FakeWindow& w = windows.open(QStringLiteral("frmSCD011_1"));
        fillGrids(w);
        w.active = L(c.active);
        const QVector<ReligionCheckRow> rows =
            testing_support::Rows(LoadReligionCheckData(app(), CheckRunMode::CurrentRecord, windows));
        ASSERT_EQ(rows.size(), 1);
        const ReligionCheckRow& r = rows.at(0);
        const QString n = L(c.row);
        EXPECT_EQ(keyOf(r), u'0' + n + u" |F" + n + u"|S" + n + u" ");
        EXPECT_EQ(r.S4222, n + n + u"  ");
        EXPECT_EQ(r.S4231W, L("31") + n + u' ');
        EXPECT_EQ(r.S4235, L("35") + n + u' ');
        EXPECT_EQ(r.S4236W, L("36") + n + u' ');
        EXPECT_EQ(r.S4237, L("37") + n + u' ');
        EXPECT_EQ(r.S4238W, L("1234"));
        EXPECT_EQ(r.S4223, L("    "));  // no such column in these grids
    }
}

TEST_F(SchoolDataCheckDataTest, EmptyReligionGridReadsNothing)
{
    FakeWindow& w = windows.open(QStringLiteral("frmSCD011_1"));
    w.grid(QStringLiteral("Grid1")).row({{L("S42SL"), L("05")}});
    // The record count decides, not the cells: the row added above is ignored. The form loader
    // then answers with one default row, not with an empty vector.
    w.grid(QStringLiteral("Grid1")).records = 0;
    EXPECT_EQ(LoadCheckDataSatz42FromForm(app(), windows), QVector<ReligionCheckRow>{ReligionCheckRow()});
}

// --- deferred school entrants and care groups ------------------------------------------------

TEST_F(SchoolDataCheckDataTest, DeferralsOfTheActiveRow)
{
    // An inactive row on its own yields no rows at all, unlike a form loader without data, which
    // still returns a default row.
    insert(QStringLiteral("Satz43"), {{L("aktiv"), false}, {L("S4341"), 9}});
    EXPECT_TRUE(testing_support::Rows(LoadDeferralCheckData(app(), CheckRunMode::AllRecords, windows)).isEmpty());
    insert(QStringLiteral("Satz43"),
           {{L("aktiv"), true}, {L("S4341"), 3}, {L("S4341W"), QVariant()}, {L("S4341A"), 12345}, {L("S4341AW"), 0}});
    const QVector<DeferralCheckRow> rows = testing_support::Rows(LoadCheckDataSatz43(app()));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0), (DeferralCheckRow{L("  "), L("      "), L("3   "), L("    "), L("1234"), L("0   ")}));
}

TEST_F(SchoolDataCheckDataTest, DeferralBoxes)
{
    FakeWindow& w = windows.open(QStringLiteral("frmSCD011_3"));
    // Boxes 0 to 3 fill the four counts in the order of the row's members. The empty box 2 becomes
    // four blanks, and 10000 in box 3 is cut to "1000".
    w.box(QStringLiteral("Text1"), 0, L("4")).box(QStringLiteral("Text1"), 1, L("2"));
    w.box(QStringLiteral("Text1"), 2, L("")).box(QStringLiteral("Text1"), 3, L("10000"));
    EXPECT_EQ(testing_support::Rows(LoadDeferralCheckData(app(), CheckRunMode::CurrentRecord, windows)),
              (QVector<DeferralCheckRow>{{L("  "), L("      "), L("4   "), L("2   "), L("    "), L("1000")}}));
}

TEST_F(SchoolDataCheckDataTest, CareGroupsStoredAndInTheWindow)
{
    EXPECT_TRUE(testing_support::Rows(LoadCheckDataSatz47(app())).isEmpty());
    insert(QStringLiteral("Satz47"), {{L("aktiv"), true}, {L("S47SB"), 1}, {L("S47GA"), 2}, {L("S47S1AG"), 3},
                                      {L("S47P1SAA"), 44}, {L("S47GS"), QVariant()}});
    const QVector<CareCheckRow> stored =
        testing_support::Rows(LoadCareCheckData(app(), CheckRunMode::AllRecords, windows));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.at(0).S47SB, L("1   "));
    EXPECT_EQ(stored.at(0).S47GA, L("2   "));
    EXPECT_EQ(stored.at(0).S47GS, L("    "));
    EXPECT_EQ(stored.at(0).S47S1AG, L("3   "));
    EXPECT_EQ(stored.at(0).S47P1SAA, L("44  "));

    // Box n holds "n"; boxes 8 to 11 would be the S47S1 counts, which the
    // window does not have.
    FakeWindow& w = windows.open(QStringLiteral("frmSCD011_5"));
    // Boxes 1, 6, 7 and 12 are filled as well, but their numbers appear in no expected field. A
    // shifted index would bring one of them, or a neighbour's number, into the row.
    for (int i = 0; i <= 16; ++i)
        w.box(QStringLiteral("Text1"), i, QString::number(i));
    // Fields not set below must equal the defaults of CareCheckRow, which is how the comparison
    // proves that the S47S1 counts stay untouched.
    CareCheckRow expected;
    expected.S47SB = L("0   ");
    expected.S47GA = L("2   ");
    expected.S47GS = L("3   ");
    expected.S47GSVAN = L("4   ");
    expected.S47SBAAN = L("5   ");
    expected.S47P1AG = L("13  ");
    expected.S47P1SG = L("14  ");
    expected.S47P1SGA = L("15  ");
    expected.S47P1SAA = L("16  ");
    EXPECT_EQ(testing_support::Rows(LoadCareCheckData(app(), CheckRunMode::CurrentRecord, windows)),
              QVector<CareCheckRow>{expected});
}

// --- practice courses -----------------------------------------------------------------------

TEST_F(SchoolDataCheckDataTest, EveryPracticeCourseRowByGrade)
{
    // Practice courses differ from the tables above: the inactive 08 row is loaded too. The rows
    // are stored as 10, 08, 09 and must come back sorted by grade, with a Null S49AS read as the
    // number 0. The other school's 07 would come first if it were taken.
    insert(QStringLiteral("Satz49"),
           {{L("aktiv"), true}, {L("S49JG"), L("10")}, {L("S49AS"), 20}, {L("S49ART"), L("B")}});
    insert(QStringLiteral("Satz49"), {{L("aktiv"), false}, {L("S49JG"), L("08")}, {L("S49AS"), QVariant()}});
    insert(QStringLiteral("Satz49"), {{L("aktiv"), true}, {L("S49JG"), L("09")}, {L("S49AS"), 15}});
    insert(QStringLiteral("Satz49"), {{QStringLiteral("zSNR"), otherSchool()}, {L("S49JG"), L("07")}});
    const QVector<PracticeCourseCheckRow> rows =
        testing_support::Rows(LoadPracticeCourseCheckData(app(), CheckRunMode::AllRecords, windows));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).S49JG, L("08"));
    EXPECT_EQ(rows.at(0).S49AS, 0);
    EXPECT_EQ(rows.at(1).S49JG, L("09"));
    EXPECT_EQ(rows.at(2).S49JG, L("10"));
    EXPECT_EQ(rows.at(2).S49AS, 20);
    EXPECT_EQ(rows.at(2).S49ART, L("B"));
    for (const PracticeCourseCheckRow& r : rows) {
        // The test sets no S49SatzID, so only its form is checked: present, and without blanks at
        // either end.
        EXPECT_FALSE(r.S49SatzID.isEmpty());
        EXPECT_EQ(r.S49SatzID, r.S49SatzID.trimmed());
    }
}

TEST_F(SchoolDataCheckDataTest, PracticeCourseUnderTheCursor)
{
    FakeGrid& grid = windows.open(QStringLiteral("frmSCD011_7")).grid(QStringLiteral("grdJahrgang"));
    // The ID loses its blanks, " 4 " to "4", and the text "12" becomes the number 12. In the
    // second row "x" is no number and reads as 0.
    grid.row({{L("S49SatzID"), L(" 4 ")}, {L("S49JG"), L("08")}, {L("S49AS"), L("12")}, {L("S49ART"), L("A")}});
    grid.row({{L("S49SatzID"), L("5")}, {L("S49JG"), L("09")}, {L("S49AS"), L("x")}, {L("S49ART"), L("B")}});
    EXPECT_EQ(testing_support::Rows(LoadPracticeCourseCheckData(app(), CheckRunMode::CurrentRecord, windows)),
              (QVector<PracticeCourseCheckRow>{{L("4"), L("08"), 12, L("A")}}));
    // The grid is held by reference, so moving its cursor changes what the next load reads from
    // the same window.
    grid.current = 2;
    EXPECT_EQ(LoadCheckDataSatz49FromForm(app(), windows),
              (QVector<PracticeCourseCheckRow>{{L("5"), L("09"), 0, L("B")}}));
}

}  // namespace

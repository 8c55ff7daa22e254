/*
 * Checks the loaders for electives, support groups, boarding places and migration history, first
 * from stored rows and then from the matching window. AllRecords leads to the tables and
 * CurrentRecord to the window. Where nothing is there to read, the two sides differ: a stored load
 * gives no rows, while a form loader gives one default row. The support groups also depend on the
 * kind of school, which decides both the fields that are filled and the window that is read, so
 * those tests set the kind before they load.
 */
#include "CheckDataFixture.h"
#include "support/LoadedRows.h"

#include "plausi/data/SmallSurveyCheckData.h"

using namespace plausi::data;
using namespace testing_support;
using plausi::CheckRunMode;

namespace {

using G = SupportGroupCheckRow;

// The support-group fields by name, and the names of those filled.
const QList<std::pair<const char*, QString G::*>>& groupTexts()
{
    // The order of this table matters. The stored test numbers the columns by their position, 1 to
    // 30, and the expected lists follow the same order. The first six entries are the fields of
    // the non-vocational kinds and the other 24 those of vocational schools, so a field moved or
    // inserted here shifts the expected numbers.
    static const QList<std::pair<const char*, QString G::*>> fields = {
        {"X90DFKGR", &G::X90DFKGR},   {"X90DFKTI", &G::X90DFKTI},   {"X90DFKTNZ", &G::X90DFKTNZ},
        {"X90DFGGR", &G::X90DFGGR},   {"X90DFGTI", &G::X90DFGTI},   {"X90DFGTNZ", &G::X90DFGTNZ},
        {"X90IFKGR", &G::X90IFKGR},   {"X90IFKTI", &G::X90IFKTI},   {"X90FFMGR", &G::X90FFMGR},
        {"X90FFMTI", &G::X90FFMTI},   {"X90FFFGR", &G::X90FFFGR},   {"X90FFFTI", &G::X90FFFTI},
        {"X90ADSGR", &G::X90ADSGR},   {"X90ADSTI", &G::X90ADSTI},   {"X90ADSTNZ", &G::X90ADSTNZ},
        {"X90AAVGR", &G::X90AAVGR},   {"X90AAVTI", &G::X90AAVTI},   {"X90AAVTNZ", &G::X90AAVTNZ},
        {"X90BGR", &G::X90BGR},       {"X90BTI", &G::X90BTI},       {"X90BTNZ", &G::X90BTNZ},
        {"X90CGR", &G::X90CGR},       {"X90CTI", &G::X90CTI},       {"X90CTNZ", &G::X90CTNZ},
        {"X90DGR", &G::X90DGR},       {"X90DTI", &G::X90DTI},       {"X90DTNZ", &G::X90DTNZ},
        {"X90EGR", &G::X90EGR},       {"X90ETI", &G::X90ETI},       {"X90ETNZ", &G::X90ETNZ},
    };
    return fields;
}

// name=value of every filled text field, in field order.
QStringList filledGroupFields(const G& g)
{
    // A field counts as filled when its text is not empty, so a "0" is listed and a Null read as
    // the empty text is not. Comparing the whole list also catches fields that were filled by
    // mistake.
    QStringList out;
    for (const auto& [name, member] : groupTexts())
        if (!(g.*member).isEmpty())
            out.append(L(name) + u'=' + g.*member);
    return out;
}

class SmallSurveyCheckDataTest : public CheckDataTest {};

// --- electives ------------------------------------------------------------------------

TEST_F(SmallSurveyCheckDataTest, Electives)
{
    // The Null second subject reads as the empty text without any padding, unlike the fixed-width
    // rows of other tables. The other school's row must not appear beside it.
    insert(QStringLiteral("Satz72"),
           {{L("U72WPUAB"), L("Informatik")}, {L("U72WPUF1"), L("IF")}, {L("U72WPUF2"), QVariant()}});
    insert(QStringLiteral("Satz72"), {{QStringLiteral("zSNR"), otherSchool()}, {L("U72WPUAB"), L("Kunst")}});
    const QVector<ElectiveCheckRow> stored =
        testing_support::Rows(LoadElectiveCheckData(app(), CheckRunMode::AllRecords, windows));
    EXPECT_EQ(stored, (QVector<ElectiveCheckRow>{{L("Informatik"), L("IF"), L("")}}));

    // Mode 0 reads the cursor row while the grid has rows.
    FakeGrid& grid = windows.open(QStringLiteral("frmWahlpflicht")).grid(QStringLiteral("Grid1"));
    grid.row({{L("U72WPUAB"), L("Technik")}, {L("U72WPUF1"), L("TC")}, {L("U72WPUF2"), L("PH")}});
    EXPECT_EQ(testing_support::Rows(LoadElectiveCheckData(app(), CheckRunMode::CurrentRecord, windows)),
              (QVector<ElectiveCheckRow>{{L("Technik"), L("TC"), L("PH")}}));
    // The grid keeps its cells but reports no records, so the row that was read a moment ago must
    // no longer be taken.
    grid.records = 0;
    EXPECT_EQ(LoadCheckDataSatz72FromForm(app(), windows), QVector<ElectiveCheckRow>{ElectiveCheckRow()});
}

// --- German-language support groups -------------------------------------------------------

TEST_F(SmallSurveyCheckDataTest, StoredSupportGroupsOfTheSchoolKind)
{
    // The values number all 30 columns, whatever the kind of school. A field that stays empty in
    // the result is thus left out by the loader and not missing in the table.
    QVariantMap values;
    int n = 1;
    for (const auto& [name, member] : groupTexts())
        values.insert(L(name), n++);
    values.insert(L("X90BF"), true);
    for (SchoolKind kind : {SchoolKind::General, SchoolKind::Vocational, SchoolKind::Waldorf}) {
        SCOPED_TRACE(KindName(kind));
        // SetUp runs again for each kind because the load below expects an empty Satz90, and the
        // row of the previous kind would break that.
        SetUp();
        useSchool(kind);
        EXPECT_TRUE(testing_support::Rows(LoadCheckDataSatz90(app())).isEmpty());  // no row: no record 1
        insert(QStringLiteral("Satz90"), values);
        const QVector<G> rows =
            testing_support::Rows(LoadSupportGroupCheckData(app(), CheckRunMode::AllRecords, windows));
        ASSERT_EQ(rows.size(), 1);
        const QStringList filled = filledGroupFields(rows.at(0));
        // Vocational schools get positions 7 to 30, which are 24 fields beginning with X90IFKGR=7.
        // The other kinds get positions 1 to 6.
        if (kind == SchoolKind::Vocational) {
            ASSERT_EQ(filled.size(), 24);
            EXPECT_EQ(filled.first(), L("X90IFKGR=7"));
            EXPECT_EQ(filled.last(), L("X90ETNZ=30"));
        } else {
            EXPECT_EQ(filled, (QStringList{L("X90DFKGR=1"), L("X90DFKTI=2"), L("X90DFKTNZ=3"), L("X90DFGGR=4"),
                                           L("X90DFGTI=5"), L("X90DFGTNZ=6")}));
        }
        // The stored true arrives as -1, not as 1, and the window tests expect the same value for
        // a confirmed box.
        EXPECT_EQ(rows.at(0).X90BF, -1);
    }
}

TEST_F(SmallSurveyCheckDataTest, NullSupportGroupCounts)
{
    // Counts are plain texts here: Null gives the empty text and 0 gives "0", both without blanks.
    // The flag is a number, so its Null can only show as 0.
    insert(QStringLiteral("Satz90"), {{L("X90DFKGR"), QVariant()}, {L("X90DFKTI"), 0}, {L("X90BF"), QVariant()}});
    const QVector<G> rows = testing_support::Rows(LoadCheckDataSatz90(app()));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).X90DFKGR, QString());
    EXPECT_EQ(rows.at(0).X90DFKTI, L("0"));
    EXPECT_EQ(rows.at(0).X90BF, 0);
}

TEST_F(SmallSurveyCheckDataTest, SupportGroupBoxesOfTheWindow)
{
    // Each box holds its own item number as text.
    const auto boxes = [](FakeWindow& w, std::initializer_list<int> items) {
        for (int i : items)
            w.box(QStringLiteral("Text1"), i, QString::number(i));
    };
    {
        SCOPED_TRACE("vocational");
        useSchool(SchoolKind::Vocational);
        FakeWindow& w = windows.open(QStringLiteral("frmFördgrBK"));
        // The boxes run in three columns of nine, so an item number is the group's place plus 0, 9
        // or 18. For X90ADS, at place 3, that gives 3, 12 and 21. The first three groups have no
        // third field in the row, and the numbers of boxes 18, 19 and 20 therefore appear nowhere
        // in the result.
        boxes(w, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26});
        // The word "Wahr" must count as confirmed, just like the number -1 in the last test of
        // this group.
        w.box(QStringLiteral("Text2"), -1, L("Wahr"));
        const QVector<G> rows = LoadCheckDataSatz90FromForm(app(), windows);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(filledGroupFields(rows.at(0)),
                  (QStringList{L("X90IFKGR=0"), L("X90IFKTI=9"), L("X90FFMGR=1"), L("X90FFMTI=10"), L("X90FFFGR=2"),
                               L("X90FFFTI=11"), L("X90ADSGR=3"), L("X90ADSTI=12"), L("X90ADSTNZ=21"),
                               L("X90AAVGR=4"), L("X90AAVTI=13"), L("X90AAVTNZ=22"), L("X90BGR=5"), L("X90BTI=14"),
                               L("X90BTNZ=23"), L("X90CGR=6"), L("X90CTI=15"), L("X90CTNZ=24"), L("X90DGR=7"),
                               L("X90DTI=16"), L("X90DTNZ=25"), L("X90EGR=8"), L("X90ETI=17"), L("X90ETNZ=26")}));
        EXPECT_EQ(rows.at(0).X90BF, -1);
    }
    // Two groups share these boxes, so the item number is the group's place plus 0, 2 or 4:
    // X90DFGTI is 1 + 2 = 3. The list follows the field order of groupTexts and not the order of
    // the boxes.
    const QStringList general = {L("X90DFKGR=0"), L("X90DFKTI=2"), L("X90DFKTNZ=4"),
                                 L("X90DFGGR=1"), L("X90DFGTI=3"), L("X90DFGTNZ=5")};
    // Only Waldorf schools have a window of their own here; the three other kinds read the same
    // one.
    const struct {
        SchoolKind kind;
        const char* form;
    } cases[] = {{SchoolKind::Waldorf, "frmFördgrFW"},
                 {SchoolKind::General, "frmFördergruppen"},
                 {SchoolKind::SpecialNeeds, "frmFördergruppen"},
                 {SchoolKind::AdultEducation, "frmFördergruppen"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        useSchool(c.kind);
        // The windows are reset so that nothing stays open from the previous kind. A second window
        // is then opened with boxes 6 and 7 only, which could not supply the expected values 0 to
        // 5.
        windows = FakeWindows();
        // The window of another kind is not read.
        boxes(windows.open(c.kind == SchoolKind::Waldorf ? L("frmFördergruppen") : L("frmFördgrFW")), {6, 7});
        FakeWindow& w = windows.open(L(c.form));
        boxes(w, {0, 1, 2, 3, 4, 5});
        w.box(QStringLiteral("Text2"), -1, L("0"));
        const G g = testing_support::Rows(LoadSupportGroupCheckData(app(), CheckRunMode::CurrentRecord, windows)).at(0);
        EXPECT_EQ(filledGroupFields(g), general);
        EXPECT_EQ(g.X90BF, 0);
    }
}

TEST_F(SmallSurveyCheckDataTest, ConfirmationBoxThatIsNoNumber)
{
    // A text that is no number must read as 0 and not fail. The test sets no kind of school, so it
    // relies on the fixture's default being one that reads this window.
    windows.open(QStringLiteral("frmFördergruppen")).box(QStringLiteral("Text2"), -1, L("abc"));
    EXPECT_EQ(LoadCheckDataSatz90FromForm(app(), windows).at(0).X90BF, 0);
    windows.open(QStringLiteral("frmFördergruppen")).box(QStringLiteral("Text2"), -1, L("-1"));
    EXPECT_EQ(LoadCheckDataSatz90FromForm(app(), windows).at(0).X90BF, -1);
}

// --- boarding places ---------------------------------------------------------------------

TEST_F(SmallSurveyCheckDataTest, StoredBoardingPlacesInFixedWidths)
{
    EXPECT_TRUE(testing_support::Rows(LoadCheckDataSatz97(app())).isEmpty());
    // The first load ran on an empty table and this one has just an inactive row. Both must give
    // no rows, so the active mark is needed for a row to count.
    insert(QStringLiteral("Satz97"), {{L("aktiv"), false}, {L("X97INT"), L("1")}, {L("X97INTM"), 99}});
    EXPECT_TRUE(testing_support::Rows(LoadCheckDataSatz97(app())).isEmpty());  // no active row
    // The numbers test both sides of the width: 12345 is cut to "1234", while 1234 fits exactly.
    // Zero and Null stay apart as "0   " and four blanks. X97INT is a single character and gets no
    // padding.
    insert(QStringLiteral("Satz97"), {{L("aktiv"), true},
                                      {L("X97INT"), L("2")},
                                      {L("X97INTM"), 12},
                                      {L("X97INTMB"), 12345},
                                      {L("X97INTW"), 0},
                                      {L("X97INTWB"), QVariant()},
                                      {L("X97INTN"), 1234},
                                      {L("X97INTNB"), 7}});
    // This row is active as well, so nothing but its school number keeps it out of the result.
    insert(QStringLiteral("Satz97"),
           {{QStringLiteral("zSNR"), otherSchool()}, {L("aktiv"), true}, {L("X97INT"), L("3")}});
    const QVector<BoardingCheckRow> rows =
        testing_support::Rows(LoadBoardingCheckData(app(), CheckRunMode::AllRecords, windows));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0), (BoardingCheckRow{L("2"), L("12  "), L("1234"), L("0   "), L("    "), L("1234"), L("7   ")}));
}

TEST_F(SmallSurveyCheckDataTest, BoardingPlacesOfTheWindow)
{
    FakeWindow& w = windows.open(QStringLiteral("frmInternat"));
    // X97INT holds one character, so "12" arrives as "1".
    w.box(QStringLiteral("Text2"), -1, L("12"));
    // Box i holds 10 + i, which makes the source of each count readable in the result. Box 4 is
    // then overwritten with a longer text to test the cut to four characters.
    for (int i = 0; i <= 5; ++i)
        w.box(QStringLiteral("Text1"), i, QString::number(10 + i));
    w.box(QStringLiteral("Text1"), 4, L("12345"));
    const QVector<BoardingCheckRow> rows =
        testing_support::Rows(LoadBoardingCheckData(app(), CheckRunMode::CurrentRecord, windows));
    ASSERT_EQ(rows.size(), 1);
    // Text1: 0 boys, 1 girls, 2 neutral possible; 3, 4, 5 occupied.
    EXPECT_EQ(rows.at(0), (BoardingCheckRow{L("1"), L("10  "), L("13  "), L("11  "), L("1234"), L("12  "), L("15  ")}));

    windows.close(QStringLiteral("frmInternat"));
    EXPECT_EQ(LoadCheckDataSatz97FromForm(app(), windows), QVector<BoardingCheckRow>{BoardingCheckRow()});
}

// --- migration history -----------------------------------------------------------------

TEST_F(SmallSurveyCheckDataTest, StoredMigrationHistoryByClassKey)
{
    // The columns X98ZVG to X98SI2E hold 1 on purpose: if the loader took them, the five zeros
    // expected below would turn into ones. This row is stored first but comes second, because the
    // rows are sorted by class key.
    insert(QStringLiteral("Satz98"), {{L("X98KLAKX"), L("06a")}, {L("X98PER"), 20}, {L("X98NDVS"), 4}, {L("X98ZG"), 3},
                                      {L("X98SIE"), 2}, {L("X98ZVG"), 1}, {L("X98ZWG"), 1}, {L("X98ZNG"), 1},
                                      {L("X98SI1E"), 1}, {L("X98SI2E"), 1}});
    // A Null X98PER reads as 0, so this row equals one in which only the key is set.
    insert(QStringLiteral("Satz98"), {{L("X98KLAKX"), L("05a01")}, {L("X98PER"), QVariant()}});
    insert(QStringLiteral("Satz98"), {{QStringLiteral("zSNR"), otherSchool()}, {L("X98KLAKX"), L("01a")}});
    const QVector<MigrationCheckRow> rows =
        testing_support::Rows(LoadMigrationCheckData(app(), CheckRunMode::AllRecords, windows));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0), (MigrationCheckRow{L("05a01")}));
    // The five counts of the class import stay 0.
    EXPECT_EQ(rows.at(1), (MigrationCheckRow{L("06a"), 20, 0, 0, 0, 0, 0, 4, 3, 2}));
}

TEST_F(SmallSurveyCheckDataTest, MigrationHistoryUnderTheCursor)
{
    // "x" is no number and reads as 0. The 9 in X98ZVG must not reach the row, since the window
    // load leaves the same five counts at 0 as the stored one.
    const QMap<QString, QString> cells = {{L("X98KLAKX"), L("07b")}, {L("X98PER"), L("25")}, {L("X98NDVS"), L("x")},
                                          {L("X98ZG"), L("5")},     {L("X98SIE"), L("1")},  {L("X98ZVG"), L("9")}};
    // Window closed: record 1 stays empty.
    EXPECT_EQ(LoadCheckDataSatz98FromForm(app(), windows), QVector<MigrationCheckRow>{MigrationCheckRow()});

    FakeGrid& grid = windows.open(QStringLiteral("frmMigration")).grid(QStringLiteral("Grid1"));
    grid.row(cells);
    EXPECT_EQ(testing_support::Rows(LoadMigrationCheckData(app(), CheckRunMode::CurrentRecord, windows)),
              (QVector<MigrationCheckRow>{{L("07b"), 25, 0, 0, 0, 0, 0, 0, 5, 1}}));

    grid.records = 0;  // no rows: nothing is read
    EXPECT_EQ(LoadCheckDataSatz98FromForm(app(), windows), QVector<MigrationCheckRow>{MigrationCheckRow()});
}

}  // namespace

/*
 * Checks that class rows, address totals, hospital averages and school-entry ages arrive correctly
 * in the records used by the plausibility checks. Tests of stored data insert rows and call a
 * loader that reads the survey database; tests of the cursor fill Grid1 of a fake window and let
 * the loader read its current row. For classes both sources meet: the first record comes from the
 * grid, and the stored part classes of the same class follow it. The open window and the school
 * kind together decide which grid columns are read.
 */
#include "CheckDataFixture.h"
#include "support/LoadedRows.h"

#include "plausi/data/ClassCheckData.h"

#include <QVariantMap>

using namespace plausi::data;
using namespace testing_support;
using plausi::CheckRunMode;

namespace {

// The names of the fields that hold something else than a new record.
QStringList filledFields(const ClassCheckRow& r)
{
    using R = ClassCheckRow;
    // Pairs each name with a pointer to member, so one loop can visit all the text fields. A field
    // missing from these two lists could be filled without any test of the column sets noticing.
    static const QList<std::pair<const char*, QString R::*>> texts = {
        {"K81KLAK", &R::K81KLAK}, {"K81JG", &R::K81JG},     {"K81P", &R::K81P},       {"K81TK", &R::K81TK},
        {"K81XYKL", &R::K81XYKL}, {"K81SP", &R::K81SP},     {"K81bgt", &R::K81bgt},   {"K81SGL", &R::K81SGL},
        {"K81KART", &R::K81KART}, {"K81JGT", &R::K81JGT},   {"K81LEHK", &R::K81LEHK}, {"K81FK", &R::K81FK},
        {"K81OF", &R::K81OF},     {"K81FSP", &R::K81FSP},   {"K81FSP2", &R::K81FSP2}, {"K81RPG", &R::K81RPG},
        {"K81ADKZ", &R::K81ADKZ},
    };
    // SpareFlag is listed although no column set below names it, so a loader that filled it would
    // fail the comparison.
    static const QList<std::pair<const char*, int R::*>> numbers = {
        {"K81S", &R::K81S},     {"K81SW", &R::K81SW},   {"K81AS", &R::K81AS},     {"K81ASW", &R::K81ASW},
        {"K81AL", &R::K81AL},   {"K81ALW", &R::K81ALW}, {"K81SBH", &R::K81SBH},   {"K81JVA", &R::K81JVA},
        {"SpareFlag", &R::SpareFlag}, {"K81VERHJ", &R::K81VERHJ},
    };
    QStringList out;
    for (const auto& [n, m] : texts)
        if (!(r.*m).isEmpty())
            out.append(L(n));
    for (const auto& [n, m] : numbers)
        if (r.*m != 0)
            out.append(L(n));
    // The lists above are grouped by type, not in window order; the caller sorts its expected
    // names as well, so only the set of fields counts.
    out.sort();
    return out;
}

// A class row as a grid shows it, every column the class windows know.
QMap<QString, QString> fullGridRow()
{
    QMap<QString, QString> row;
    // Each text cell shows its column name without the first three characters, for example "JG"
    // for K81JG, so none is empty and each field that is read counts as filled.
    for (const char* c : {"K81JG", "K81P", "K81TK", "K81XYKL", "K81KLAK", "K81SGL", "K81FK", "K81KART", "K81OF",
                          "K81ADKZ", "K81JGT", "K81FSP", "K81FSP2", "K81RPG", "K81LEHK"})
        row.insert(L(c), L(c).mid(3));
    // Any number but 0 would do, because 0 is what filledFields takes for a field that was not
    // read.
    for (const char* c : {"K81S", "K81SW", "K81AS", "K81ASW", "K81AL", "K81ALW"})
        row.insert(L(c), QStringLiteral("7"));
    // "ja" is read as -1 and so shows up as filled; "nein" would give 0 and look like a column
    // that was not read.
    for (const char* c : {"K81SBH", "K81JVA", "K81VERHJ"})
        row.insert(L(c), QStringLiteral("ja"));
    return row;
}

// Shortens each record to a key for comparing order and selection: the short class name if there
// is one, otherwise grade and letter, then a slash and the part class, as in "AHR1/02" or
// "05a/01".
QStringList keysOf(const QVector<ClassCheckRow>& rows)
{
    QStringList out;
    for (const ClassCheckRow& r : rows)
        out.append((r.K81XYKL.isEmpty() ? r.K81JG + r.K81P : r.K81XYKL) + u'/' + r.K81TK);
    return out;
}

class ClassCheckDataTest : public CheckDataTest {
protected:
    // The key columns are QVariant so that a test can store Null in them, which the loaders treat
    // differently from an empty text. They replace entries of the same name in more. The row
    // belongs to the school logged in at the time of the call.
    void addClass(const QVariant& jg, const QVariant& p, const QVariant& tk, QVariantMap more = {})
    {
        more.insert(QStringLiteral("K81JG"), jg);
        more.insert(QStringLiteral("K81P"), p);
        more.insert(QStringLiteral("K81TK"), tk);
        insert(QStringLiteral("Satz81"), more);
    }
    // Identifies the class by its short name and leaves the grade unset; a test that needs one
    // passes K81JG in more.
    void addVocationalClass(const QString& shortName, const QVariant& tk, QVariantMap more = {})
    {
        more.insert(QStringLiteral("K81XYKL"), shortName);
        more.insert(QStringLiteral("K81TK"), tk);
        insert(QStringLiteral("Satz81"), more);
    }
};

// --- the stored classes ------------------------------------------------------------

TEST_F(ClassCheckDataTest, StoredClassesComeInTheOrderOfTheSchoolKind)
{
    // General schools by grade, letter and part class; vocational colleges
    // by short class name and part class, whatever their grades.
    addClass(L("06"), L("a"), L(""));
    // Rows go in out of order on purpose, so the expected order cannot come from the order of
    // insertion.
    addClass(L("05"), L("b"), L(""));
    addClass(L("05"), L("a"), L("02"));
    addClass(L("05"), L("a"), L("01"));
    // Same grade and letter as a class above: without the filter on the school number it would
    // appear as an additional "05a/".
    insert(QStringLiteral("Satz81"), {{QStringLiteral("zSNR"), otherSchool()}, {QStringLiteral("K81JG"), L("05")},
                                      {QStringLiteral("K81P"), L("a")}});
    EXPECT_EQ(keysOf(testing_support::Rows(LoadCheckDataSatz81(app()))), names({"05a/01", "05a/02", "05b/", "06a/"}));

    // The general school's rows stay in the table; they drop out of the next result because the
    // school number has changed.
    useSchool(SchoolKind::Vocational);
    // The grades contradict the expected order: sorted by grade, BFS2 with 01 would come before
    // AHR1 with 12 and 13.
    addVocationalClass(L("BFS2"), L("01"), {{QStringLiteral("K81JG"), L("01")}});
    addVocationalClass(L("AHR1"), L("02"), {{QStringLiteral("K81JG"), L("13")}});
    addVocationalClass(L("AHR1"), L("01"), {{QStringLiteral("K81JG"), L("12")}});
    EXPECT_EQ(keysOf(testing_support::Rows(LoadCheckDataSatz81(app()))), names({"AHR1/01", "AHR1/02", "BFS2/01"}));
}

TEST_F(ClassCheckDataTest, StoredClassFillsEveryFieldFromItsColumn)
{
    insert(QStringLiteral("Satz81"),
           {{L("K81KLAK"), L("05A")},  {L("K81JG"), L("05")},   {L("K81P"), L("A")},    {L("K81TK"), L("01")},
            {L("K81XYKL"), L("XY1")},  {L("K81SP"), L("B")},    {L("K81bgt"), L("12")}, {L("K81SGL"), L("A12")},
            {L("K81KART"), L("RK")},   {L("K81JGT"), L("E1")},  {L("K81LEHK"), L("MÜL")}, {L("K81S"), 25},
            {L("K81SW"), 12},          {L("K81AS"), 3},         {L("K81ASW"), 1},       {L("K81AL"), 5},
            {L("K81ALW"), 2},          {L("K81FK"), L("10101")}, {L("K81OF"), L("V")},  {L("K81FSP"), L("LE")},
            {L("K81FSP2"), L("SQ")},   {L("K81SBH"), true},     {L("K81RPG"), L("M")},  {L("K81JVA"), false},
            {L("K81ADKZ"), L("2")},    {L("K81VERHJ"), true}});
    // The whole record is compared at the end, so a value that landed in the wrong field or in one
    // not set here fails the test.
    ClassCheckRow expected;
    expected.K81KLAK = L("05A");
    expected.K81JG = L("05");
    expected.K81P = L("A");
    expected.K81TK = L("01");
    expected.K81XYKL = L("XY1");
    expected.K81SP = L("B");
    expected.K81bgt = L("12");
    expected.K81SGL = L("A12");
    expected.K81KART = L("RK");
    expected.K81JGT = L("E1");
    expected.K81LEHK = L("MÜL");
    expected.K81S = 25;
    expected.K81SW = 12;
    expected.K81AS = 3;
    expected.K81ASW = 1;
    expected.K81AL = 5;
    expected.K81ALW = 2;
    expected.K81FK = L("10101");
    expected.K81OF = L("V");
    expected.K81FSP = L("LE");
    expected.K81FSP2 = L("SQ");
    // A stored true becomes -1 and a stored false 0, the same numbers that the truth cells of a
    // grid give.
    expected.K81SBH = -1;
    expected.K81RPG = L("M");
    expected.K81JVA = 0;
    expected.K81ADKZ = L("2");
    expected.K81VERHJ = -1;
    const QVector<ClassCheckRow> rows = testing_support::Rows(LoadCheckDataSatz81(app()));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0), expected);
}

TEST_F(ClassCheckDataTest, NullColumnsGiveEmptyTextsAndZeros)
{
    addClass(L("05"), L("a"), QVariant(), {{L("K81S"), QVariant()}, {L("K81LEHK"), QVariant()},
                                           {L("K81SBH"), QVariant()}, {L("K81JVA"), QVariant()}});
    const QVector<ClassCheckRow> rows = testing_support::Rows(LoadCheckDataSatz81(app()));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).K81S, 0);
    EXPECT_EQ(rows.at(0).K81LEHK, QString());
    EXPECT_EQ(rows.at(0).K81TK, QString());
    // A Null flag in the database counts as false, whereas an empty or missing truth cell in the
    // class grid counts as true.
    EXPECT_EQ(rows.at(0).K81SBH, 0);
    EXPECT_EQ(rows.at(0).K81JVA, 0);
    EXPECT_EQ(rows.at(0).SpareFlag, 0);
}

TEST_F(ClassCheckDataTest, SchoolWithoutClassesHasNoRecords)
{
    // The only class in the table belongs to another school. Both loaders must succeed with an
    // empty list, and the second one does so without any window being open.
    insert(QStringLiteral("Satz81"), {{QStringLiteral("zSNR"), otherSchool()}, {L("K81JG"), L("05")}});
    EXPECT_TRUE(testing_support::Rows(LoadCheckDataSatz81(app())).isEmpty());
    EXPECT_TRUE(testing_support::Rows(LoadClassCheckData(app(), CheckRunMode::AllRecords, windows)).isEmpty());
}

// --- the class under the cursor ------------------------------------------------------

TEST_F(ClassCheckDataTest, WindowAndSchoolKindPickTheColumnsRead)
{
    // The expected column sets. setA identifies a class by grade and letter (K81JG, K81P), setB by
    // the short class name (K81XYKL); each of them also names columns that the other lacks, such
    // as K81KART in setA and K81JVA in setB.
    const QStringList setA = names({"K81JG", "K81P", "K81TK", "K81SGL", "K81FK", "K81KART", "K81OF", "K81ADKZ",
                                    "K81JGT", "K81FSP", "K81FSP2", "K81SBH", "K81RPG", "K81LEHK", "K81S", "K81SW",
                                    "K81AS", "K81ASW", "K81AL", "K81ALW"});
    QStringList setALessFsp2 = setA;
    setALessFsp2.removeAll(L("K81FSP2"));
    const QStringList setB = names({"K81XYKL", "K81KLAK", "K81TK", "K81SGL", "K81FK", "K81OF", "K81ADKZ", "K81JGT",
                                    "K81FSP", "K81FSP2", "K81SBH", "K81JVA", "K81LEHK", "K81S", "K81SW", "K81AS",
                                    "K81ASW", "K81AL", "K81ALW", "K81VERHJ"});
    // setB without K81KLAK, K81FSP2, K81JVA and K81VERHJ.
    const QStringList setV = names({"K81XYKL", "K81TK", "K81SGL", "K81FK", "K81OF", "K81ADKZ", "K81JGT", "K81FSP",
                                    "K81SBH", "K81LEHK", "K81S", "K81SW", "K81AS", "K81ASW", "K81AL", "K81ALW"});
    // setA without K81KART, K81JGT, K81FSP, K81FSP2, K81SBH, K81RPG and K81LEHK.
    const QStringList setW = names({"K81JG", "K81P", "K81TK", "K81FK", "K81SGL", "K81OF", "K81ADKZ", "K81S",
                                    "K81SW", "K81AS", "K81ASW", "K81AL", "K81ALW"});
    // Neither the window nor the school kind settles the set alone: frmKLD323 gives setA for a
    // general school but setW for adult education, and a general school gets setALessFsp2 in
    // frmKLD323_Sond. For frmKLD323BK_AUSB both kinds tried here give setV.
    const struct {
        SchoolKind kind;
        const char* form;
        QStringList read;
    } cases[] = {
        {SchoolKind::General, "frmKLD323", setA},
        {SchoolKind::SpecialNeeds, "frmKLD323", setA},
        {SchoolKind::Waldorf, "frmKLD323", setA},
        {SchoolKind::Vocational, "frmKLD323BK", setB},
        {SchoolKind::AdultEducation, "frmKLD323", setW},
        {SchoolKind::General, "frmKLD323_Sond", setALessFsp2},
        {SchoolKind::Vocational, "frmKLD323BK_Sond", setV},
        {SchoolKind::AdultEducation, "frmKLD323_Sond", setW},
        {SchoolKind::Waldorf, "frmKLD323_Alter", setALessFsp2},
        {SchoolKind::Vocational, "frmKLD323BK_Alter", setV},
        {SchoolKind::AdultEducation, "frmKLD323_Alter", setW},
        {SchoolKind::Vocational, "frmKLD323BK_AUSB", setV},
        {SchoolKind::General, "frmKLD323BK_AUSB", setV},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(KindName(c.kind)) + " " + c.form);
        // Discards the window of the previous case, which might otherwise be read in place of the
        // new one.
        windows = FakeWindows();
        useSchool(c.kind);
        // The grid offers the full row in each case, so a field stays empty only because the
        // loader did not ask for its column.
        windows.open(L(c.form)).grid(QStringLiteral("Grid1")).row(fullGridRow());
        const QVector<ClassCheckRow> rows = testing_support::Rows(LoadCheckDataSatz81FromForm(app(), windows));
        ASSERT_GE(rows.size(), 1);
        QStringList expected = c.read;
        expected.sort();
        EXPECT_EQ(filledFields(rows.at(0)), expected);
    }
}

TEST_F(ClassCheckDataTest, ClassWindowGoesBeforeTheSheets)
{
    QMap<QString, QString> inWindow = fullGridRow();
    inWindow[L("K81S")] = L("21");
    QMap<QString, QString> inSheet = fullGridRow();
    inSheet[L("K81S")] = L("12");
    // The sheets are opened first and the class window last, and they show different pupil counts
    // (12 and 21), so the count tells which one was read.
    windows.open(QStringLiteral("frmKLD323_Alter")).grid(QStringLiteral("Grid1")).row(inSheet);
    windows.open(QStringLiteral("frmKLD323_Sond")).grid(QStringLiteral("Grid1")).row(inSheet);
    windows.open(QStringLiteral("frmKLD323")).grid(QStringLiteral("Grid1")).row(inWindow);
    EXPECT_EQ(testing_support::Rows(LoadCheckDataSatz81FromForm(app(), windows)).at(0).K81S, 21);

    // With the class window gone a sheet is read. Both sheets show 12, so the test does not settle
    // which of the two goes first.
    windows.close(QStringLiteral("frmKLD323"));
    EXPECT_EQ(testing_support::Rows(LoadCheckDataSatz81FromForm(app(), windows)).at(0).K81S, 12);
}

TEST_F(ClassCheckDataTest, CursorOnAPartClassBringsTheOtherPartClasses)
{
    addClass(L("05"), L("a"), L("01"), {{L("K81S"), 10}});
    addClass(L("05"), L("a"), L("02"), {{L("K81S"), 11}});
    addClass(L("05"), L("b"), L("01"), {{L("K81S"), 12}});
    // A third part class of 05a, but of another school; it must not be appended.
    insert(QStringLiteral("Satz81"), {{QStringLiteral("zSNR"), otherSchool()}, {L("K81JG"), L("05")},
                                      {L("K81P"), L("a")}, {L("K81TK"), L("03")}});
    // The grid shows an unsaved change of part class 1.
    windows.open(QStringLiteral("frmKLD323"))
        .grid(QStringLiteral("Grid1"))
        .row({{L("K81JG"), L("05")}, {L("K81P"), L("a")}, {L("K81TK"), L("01")}, {L("K81S"), L("15")}});
    const QVector<ClassCheckRow> rows =
        testing_support::Rows(LoadClassCheckData(app(), CheckRunMode::CurrentRecord, windows));
    // The grid's row comes first with its unsaved 15, not the stored 10. Of the stored rows only
    // 05a/02 follows: 05a/01 is the cursor's own part class, and 05b is another class.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).K81S, 15);
    EXPECT_EQ(keysOf(rows), names({"05a/01", "05a/02"}));
    EXPECT_EQ(rows.at(1).K81S, 11);
}

TEST_F(ClassCheckDataTest, PartClassesOfAClassWithoutMark)
{
    // Stored marks: Null, empty, 01, 02. A general school takes the marked
    // ones; a vocational college everything not Null, the empty mark too.
    const struct {
        SchoolKind kind;
        // The cursor's own mark is left out of the appended rows, with one exception: at a
        // vocational college an empty cursor mark still brings the stored row with the empty mark.
        // A Null mark would also read as an empty text, so a second "" in the result would show
        // that the Null row had come along.
        const char* cursorMark;
        QStringList appendedMarks;
    } cases[] = {
        {SchoolKind::General, "", names({"01", "02"})},
        {SchoolKind::General, "01", names({"", "02"})},
        {SchoolKind::Vocational, "", names({"", "01", "02"})},
        {SchoolKind::Vocational, "02", names({"", "01"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(KindName(c.kind)) + " mark '" + c.cursorMark + "'");
        // Called by hand to empty Satz81 between the cases; otherwise the rows of earlier cases
        // would be appended too. It also logs in the general school, so useSchool has to come
        // after it.
        SetUp();
        useSchool(c.kind);
        const bool vocational = c.kind == SchoolKind::Vocational;
        const QList<QVariant> marks = {QVariant(), L(""), L("01"), L("02")};
        for (const QVariant& mark : marks) {
            if (vocational)
                addVocationalClass(L("BFS1"), mark);
            else
                addClass(L("07"), L("c"), mark);
        }
        // A neighbouring class with a mark of its own, which must not turn up among the appended
        // rows.
        if (vocational)
            addVocationalClass(L("BFS2"), L("01"));
        else
            addClass(L("07"), L("d"), L("01"));
        const QMap<QString, QString> cursor =
            vocational
                ? QMap<QString, QString>{{L("K81XYKL"), L("BFS1")}, {L("K81TK"), L(c.cursorMark)}}
                : QMap<QString, QString>{{L("K81JG"), L("07")}, {L("K81P"), L("c")}, {L("K81TK"), L(c.cursorMark)}};
        windows = FakeWindows();
        windows.open(vocational ? L("frmKLD323BK") : L("frmKLD323")).grid(QStringLiteral("Grid1")).row(cursor);
        const QVector<ClassCheckRow> rows = testing_support::Rows(LoadCheckDataSatz81FromForm(app(), windows));
        QStringList appended;
        // Starts at 1 because record 0 is the grid's row, not a stored one.
        for (qsizetype i = 1; i < rows.size(); ++i)
            appended.append(rows.at(i).K81TK);
        EXPECT_EQ(appended, c.appendedMarks);
    }
}

TEST_F(ClassCheckDataTest, ClassKeyFromTheGridGoesInAsAValue)
{
    // The apostrophe would end a text literal if the class key were pasted into the SQL. Finding
    // part class 02 shows that the key reached the query intact, and the empty message list that
    // no error was shown on the way.
    addClass(L("05"), L("'b"), L("01"));
    addClass(L("05"), L("'b"), L("02"));
    windows.open(QStringLiteral("frmKLD323"))
        .grid(QStringLiteral("Grid1"))
        .row({{L("K81JG"), L("05")}, {L("K81P"), L("'b")}, {L("K81TK"), L("01")}});
    const QVector<ClassCheckRow> rows = testing_support::Rows(LoadCheckDataSatz81FromForm(app(), windows));
    EXPECT_EQ(keysOf(rows), names({"05'b/01", "05'b/02"}));
    EXPECT_TRUE(ui().messages.isEmpty());
}

TEST_F(ClassCheckDataTest, EmptyClassGridReadsNoColumn)
{
    // No column is read; the part classes are those stored with an empty
    // class key (grade and letter both Null make a Null key, as in the
    // engine, and do not count).
    addClass(L(""), QVariant(), L("01"));
    // Both key parts are Null here, so part class 02 must not appear. The row above has an empty
    // grade and a Null letter, which together make an empty key, and is therefore found.
    addClass(QVariant(), QVariant(), L("02"));
    addClass(L("05"), L("a"), L("01"));
    FakeGrid& grid = windows.open(QStringLiteral("frmKLD323")).grid(QStringLiteral("Grid1"));
    grid.row(fullGridRow());
    // The grid still holds a full row and only the record count says that it is empty; a loader
    // that ignored the count would fill the first record.
    grid.records = 0;
    const QVector<ClassCheckRow> rows = testing_support::Rows(LoadCheckDataSatz81FromForm(app(), windows));
    ASSERT_EQ(rows.size(), 2);
    // The first record is there even though no column was read; the stored part classes follow it
    // as usual.
    EXPECT_EQ(rows.at(0), ClassCheckRow());
    EXPECT_EQ(rows.at(1).K81JG, QString());
    EXPECT_EQ(rows.at(1).K81TK, L("01"));
}

TEST_F(ClassCheckDataTest, NoClassWindowOpenReadsNothing)
{
    addClass(L("05"), L("a"), L("01"));
    const QVector<ClassCheckRow> rows = testing_support::Rows(LoadCheckDataSatz81FromForm(app(), windows));
    // Without a window the result is a single empty record, not an empty list, and the stored
    // 05a/01 is not added to it.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0), ClassCheckRow());
}

TEST_F(ClassCheckDataTest, CellsThatAreNoNumberOrNoTruthValue)
{
    // A count that is no number leaves 0. "3,5" is taken as three and a half and rounds to 4. The
    // truth cell gives 0 only for what reads as false or zero, so an empty cell and "x" both give
    // -1.
    const struct {
        const char* pupils;
        const char* support;
        int K81S;
        int K81SBH;
    } cases[] = {
        {"abc", "", 0, -1},
        {"", "nein", 0, 0},
        {"12", "ja", 12, -1},
        {"12", "0", 12, 0},
        {"3,5", "x", 4, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pupils) + " / " + c.support);
        windows = FakeWindows();
        windows.open(QStringLiteral("frmKLD323"))
            .grid(QStringLiteral("Grid1"))
            .row({{L("K81JG"), L("05")}, {L("K81P"), L("a")}, {L("K81S"), L(c.pupils)}, {L("K81SBH"), L(c.support)}});
        const ClassCheckRow r = testing_support::Rows(LoadCheckDataSatz81FromForm(app(), windows)).at(0);
        EXPECT_EQ(r.K81S, c.K81S);
        EXPECT_EQ(r.K81SBH, c.K81SBH);
    }
}

TEST_F(ClassCheckDataTest, ColumnMissingFromTheGrid)
{
    // A text or number keeps its value; a truth value counts as set.
    windows.open(QStringLiteral("frmKLD323")).grid(QStringLiteral("Grid1")).row({{L("K81JG"), L("05")}});
    const ClassCheckRow r = testing_support::Rows(LoadCheckDataSatz81FromForm(app(), windows)).at(0);
    EXPECT_EQ(r.K81JG, L("05"));
    EXPECT_EQ(r.K81P, QString());
    EXPECT_EQ(r.K81S, 0);
    EXPECT_EQ(r.K81SBH, -1);
    EXPECT_EQ(r.K81VERHJ, 0);  // not among the columns of the window
}

TEST_F(ClassCheckDataTest, CursorRowOfTheGridIsRead)
{
    FakeGrid& grid = windows.open(QStringLiteral("frmKLD323")).grid(QStringLiteral("Grid1"));
    grid.row({{L("K81JG"), L("05")}, {L("K81P"), L("a")}});
    grid.row({{L("K81JG"), L("06")}, {L("K81P"), L("b")}});
    // The current row is counted from 1, so 2 means the second row, 06b.
    grid.current = 2;
    const ClassCheckRow r = testing_support::Rows(LoadCheckDataSatz81FromForm(app(), windows)).at(0);
    EXPECT_EQ(r.K81JG + r.K81P, L("06b"));
}

// --- addresses, hospital school, school-entry age --------------------------------------

TEST_F(ClassCheckDataTest, PupilsPerAddressByAddressMark)
{
    // Stored with mark 2 before mark 1 to show that the loader sorts by the mark. The other
    // school's row has mark 0 and would come first if it were not filtered out.
    insert(QStringLiteral("Satz88"), {{L("K88ADKZ"), L("2")}, {L("K88S"), 30}});
    insert(QStringLiteral("Satz88"), {{L("K88ADKZ"), L("1")}, {L("K88S"), QVariant()}});
    insert(QStringLiteral("Satz88"), {{QStringLiteral("zSNR"), otherSchool()}, {L("K88ADKZ"), L("0")}});
    const QVector<AddressTotalCheckRow> rows = testing_support::Rows(LoadCheckDataSatz88(app()));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0), (AddressTotalCheckRow{L("1"), 0}));
    EXPECT_EQ(rows.at(1), (AddressTotalCheckRow{L("2"), 30}));
}

TEST_F(ClassCheckDataTest, HospitalAveragesKeepTheirFractions)
{
    // An empty table gives no record at all, rather than one filled with zeros.
    EXPECT_TRUE(testing_support::Rows(LoadCheckDataSatz89(app())).isEmpty());
    // The fractions 12.5, 1.25 and 0.5 can be held exactly in a float, so the comparison below
    // needs no tolerance.
    insert(QStringLiteral("Satz89"), {{L("K89AS"), 12.5}, {L("K89ASSBH"), 1.25}, {L("K89BTS"), QVariant()},
                                      {L("K89BTSSBH"), 0}, {L("K89BVS"), 3}, {L("K89BVSSBH"), 0.5}});
    const QVector<HospitalTotalCheckRow> rows = testing_support::Rows(LoadCheckDataSatz89(app()));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0), (HospitalTotalCheckRow{12.5f, 1.25f, 0.0f, 0.0f, 3.0f, 0.5f}));
}

TEST_F(ClassCheckDataTest, SchoolEntryAgesByYearThenMonth)
{
    // Year counts before month: 11 of 2016 comes ahead of 01 of 2017, which an order by month
    // alone would reverse. The Null month becomes an empty text and the Null count 0.
    insert(QStringLiteral("Satz91A"), {{L("X91MONAT"), L("03")}, {L("X91JAHR"), L("2017")}, {L("X91S"), 4}});
    insert(QStringLiteral("Satz91A"), {{L("X91MONAT"), L("11")}, {L("X91JAHR"), L("2016")}, {L("X91S"), QVariant()}});
    insert(QStringLiteral("Satz91A"), {{L("X91MONAT"), L("01")}, {L("X91JAHR"), L("2017")}, {L("X91S"), 7}});
    insert(QStringLiteral("Satz91A"), {{L("X91MONAT"), QVariant()}, {L("X91JAHR"), L("2018")}, {L("X91S"), 1}});
    const auto rows = LoadCheckDataSatz91A(app());
    ASSERT_TRUE(rows.ok());
    const QVector<SchoolEntryAgeCheckRow> expected = {
        {L("11"), L("2016"), 0}, {L("01"), L("2017"), 7}, {L("03"), L("2017"), 4}, {L(""), L("2018"), 1}};
    EXPECT_EQ(rows.value(), expected);
    // In the mode for all records the general loader must give the same list, although no window
    // is open.
    EXPECT_EQ(testing_support::Rows(LoadSchoolEntryAgeCheckData(app(), CheckRunMode::AllRecords, windows)), expected);
}

TEST_F(ClassCheckDataTest, SchoolEntryAgeUnderTheCursor)
{
    // Read without asking for the record count.
    FakeGrid& grid = windows.open(QStringLiteral("frmKLD323_Eingang")).grid(QStringLiteral("Grid1"));
    // The grid spells its columns X91Monat and X91Jahr, while the table has X91MONAT and X91JAHR.
    grid.row({{L("X91Monat"), L("02")}, {L("X91Jahr"), L("2017")}, {L("X91S"), L("5")}});
    grid.row({{L("X91Monat"), L("09")}, {L("X91Jahr"), L("2016")}, {L("X91S"), L("x")}});
    grid.current = 2;
    // A class grid with this count would yield an empty record; here the second row must still be
    // read, and its count "x" becomes 0.
    grid.records = 0;
    const QVector<SchoolEntryAgeCheckRow> rows =
        testing_support::Rows(LoadSchoolEntryAgeCheckData(app(), CheckRunMode::CurrentRecord, windows));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0), (SchoolEntryAgeCheckRow{L("09"), L("2016"), 0}));
}

}  // namespace

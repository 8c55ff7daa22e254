/*
 * Lesson lines reach the checks in two ways, and the cases here pin down both: read from the table
 * Satz71 for a whole run, or taken from the grid row under the cursor with the related lines of
 * its unit added from the table. Each case stores lines or fills a fake grid, calls a loader and
 * compares the resulting LessonCheckRow list, whose order counts as much as its contents. The
 * database is shared between the cases, so one that changes more than rows has to put that back.
 * Two cases look below the loaders, at the index that gives the order and at the plans of
 * statements that depend on it.
 */
#include "CheckDataFixture.h"
#include "support/QueryPlan.h"
#include "support/StoredAsFound.h"
#include "support/LoadedRows.h"

#include "platform/db/Database.h"
#include "plausi/data/LessonCheckData.h"

using namespace plausi::data;
using namespace testing_support;
using plausi::CheckRunMode;

namespace {

// Turns a row into the sorted names of the fields that hold something, so a test can state which
// columns a loader read without spelling out the values. A field counts only when its text is not
// empty or its number is not 0; a grid cell holding "0" would look the same as a column that was
// not read, so test cells need other values.
QStringList filledFields(const LessonCheckRow& r)
{
    using R = LessonCheckRow;
    // Pairs of a field's name and a pointer to that member, which lets the loop below reach the
    // fields by r.*m. A field added to LessonCheckRow has to be added here or to the number list
    // too, otherwise the column comparison does not notice it.
    static const QList<std::pair<const char*, QString R::*>> texts = {
        {"U71UENR", &R::U71UENR}, {"U71ZM", &R::U71ZM},     {"Klasse", &R::Klasse},   {"U71XYKL", &R::U71XYKL},
        {"U71JG", &R::U71JG},     {"U71P", &R::U71P},       {"U71TK", &R::U71TK},     {"U71BG", &R::U71BG},
        {"U71AG", &R::U71AG},     {"U71FACH", &R::U71FACH}, {"U71LEHK", &R::U71LEHK}, {"U71BU", &R::U71BU},
        {"U71KOPN", &R::U71KOPN}, {"U71SatzID", &R::U71SatzID},
    };
    // U71FREMD stands with the numbers because the row keeps the truth value as an int: -1 for
    // true and 0 for false. A true one therefore counts as filled and a false one does not.
    static const QList<std::pair<const char*, int R::*>> numbers = {
        {"U71FREMD", &R::U71FREMD}, {"U71WST", &R::U71WST}, {"U71S", &R::U71S}, {"U71SW", &R::U71SW}};
    QStringList out;
    for (const auto& [n, m] : texts)
        if (!(r.*m).isEmpty())
            out.append(L(n));
    for (const auto& [n, m] : numbers)
        if (r.*m != 0)
            out.append(L(n));
    // Texts are collected before numbers, so the names are sorted to make the result independent
    // of the two lists. Whoever compares with it has to sort the expected names as well.
    out.sort();
    return out;
}

// Short form for comparing order and identity of rows, for example "0001/H" for the main line of
// unit 0001 and "0001/F" for a follow line.
QString unitAndKind(const LessonCheckRow& r)
{
    return r.U71UENR + u'/' + r.U71ZM;
}

class LessonCheckDataTest : public CheckDataTest {
protected:
    // A stored line; returns its id as text.
    QString addLine(const QString& unit, const QString& position, const QString& kind, QVariantMap more = {})
    {
        // Inserting into the map replaces an entry of the same key, so the unit, position and kind
        // given as arguments win over the same columns in more.
        more.insert(QStringLiteral("U71UENR"), unit);
        more.insert(QStringLiteral("U71UEFZ"), position);
        more.insert(QStringLiteral("U71ZM"), kind);
        insert(QStringLiteral("Satz71"), more);
        // The highest id is that of the line just stored as long as ids rise with every insert. A
        // failed query gives an empty text, not a test failure, so a caller comparing ids sees the
        // mismatch there.
        const auto id = app().db.SurveyDb->scalar(QStringLiteral("SELECT Max(U71SatzID) FROM Satz71"));
        return id.ok() ? id.value().toString() : QString();
    }

    // The line under the cursor of the teaching window of the school kind.
    FakeGrid& cursorOn(const QString& form, const QMap<QString, QString>& cells)
    {
        // Starts again from no open window, so a test may call this repeatedly, in a loop over
        // cases for instance, without a form of the previous round still being open. Windows a
        // test opens besides this one must be opened after the call.
        windows = FakeWindows();
        FakeGrid& grid = windows.open(form).grid(QStringLiteral("Grid1"));
        grid.row(cells);
        return grid;
    }
};

TEST_F(LessonCheckDataTest, StoredLinesByUnitThenPosition)
{
    // The lines are stored neither by unit nor by position: 0002 at 1, then 0001 at 2, at 1 and at
    // 3. Taken as stored they would give 0002/H, 0001/F, 0001/H, 0001/T, which differs from the
    // order expected below.
    addLine(L("0002"), L("1"), L("H"));
    const QString follow = addLine(L("0001"), L("2"), L("F"), {{L("U71WST"), QVariant()}, {L("U71LEHK"), QVariant()},
                                                              {L("U71FREMD"), QVariant()}});
    const QString main = addLine(L("0001"), L("1"), L("H"),
                                 {{L("U71JG"), L("05")},   {L("U71P"), L("a")},     {L("U71TK"), L("01")},
                                  {L("U71XYKL"), L("X")},  {L("U71BG"), L("B1")},   {L("U71AG"), L("KL")},
                                  {L("U71WST"), 4},        {L("U71FACH"), L("D")},  {L("U71LEHK"), L("AB")},
                                  {L("U71S"), 25},         {L("U71SW"), 12},        {L("U71BU"), L("E")},
                                  {L("U71KOPN"), L("K01")}, {L("U71FREMD"), true}});
    addLine(L("0001"), L("3"), L("T"));
    // Another school's line with a unit number that also occurs here. If the load did not keep to
    // the current school, it would turn up as a fifth row.
    insert(QStringLiteral("Satz71"), {{QStringLiteral("zSNR"), otherSchool()}, {L("U71UENR"), L("0001")}});

    const QVector<LessonCheckRow> rows =
        testing_support::Rows(LoadLessonCheckData(app(), CheckRunMode::AllRecords, windows));
    QStringList order;
    for (const LessonCheckRow& r : rows)
        order.append(unitAndKind(r));
    EXPECT_EQ(order, names({"0001/H", "0001/F", "0001/T", "0002/H"}));
    // Stops the test on a wrong count, because the at() calls below need rows 0 and 1 to exist.
    ASSERT_EQ(rows.size(), 4);

    LessonCheckRow expected;
    expected.U71UENR = L("0001");
    expected.U71ZM = L("H");
    expected.U71XYKL = L("X");
    // Stored as true above; the row holds a set truth value as -1, not as 1.
    expected.U71FREMD = -1;
    expected.U71JG = L("05");
    expected.U71P = L("a");
    expected.U71TK = L("01");
    expected.U71BG = L("B1");
    expected.U71AG = L("KL");
    expected.U71WST = 4;
    expected.U71FACH = L("D");
    expected.U71LEHK = L("AB");
    expected.U71S = 25;
    expected.U71SW = 12;
    expected.U71BU = L("E");
    expected.U71KOPN = L("K01");
    expected.U71SatzID = main;
    // Compares the row as a whole, so a field that is not set in expected would have to be at its
    // default in the loaded row too.
    EXPECT_EQ(rows.at(0), expected);
    // Null gives 0 and the empty text.
    EXPECT_EQ(rows.at(1).U71WST, 0);
    EXPECT_EQ(rows.at(1).U71LEHK, QString());
    EXPECT_EQ(rows.at(1).U71FREMD, 0);
    EXPECT_EQ(rows.at(1).U71SatzID, follow);
}

// Lines of equal unit number and position come in the order they were
// stored, unit numbers that differ only in case count as equal, an accent
// weighs less than the letters that follow it, and a line without a
// position comes first in its unit: the order the checks depend on for
// which line of a pair is reported. The same order whether the school's
// lines have their index by unit and position or, in a database not yet
// upgraded, only one by school number.
TEST_F(LessonCheckDataTest, LinesOfEqualUnitAndPositionComeInTheOrderTheyWereStored)
{
    // The place of a line in this list is its number in the expected orders. Unit 0001 gives 5 8
    // (no position), 2 4 7 (position 1) and 1 (position 2); 00a1 and 00A1 count as one unit and
    // give 0 3 6; A001 and a001 give 11 12, Ä001 follows with 10 and B001 ends with 9. Adding a
    // line in the middle shifts the numbers after it.
    const struct {
        const char* unit;
        const char* position;  // null: none
        const char* kind;
    } lines[] = {
        {"00a1", "1", "F"}, {"0001", "2", "F"}, {"0001", "1", "H"}, {"00A1", "1", "H"}, {"0001", "1", "T"},
        {"0001", nullptr, "F"}, {"00a1", "1", "T"}, {"0001", "1", "F"}, {"0001", nullptr, "T"},
        {"B001", "1", "H"}, {"Ä001", "1", "H"}, {"A001", "1", "H"}, {"a001", "2", "F"},
    };
    QStringList stored;
    for (const auto& l : lines)
        stored.append(addLine(L(l.unit), l.position ? L(l.position) : QString(), L(l.kind)));
    const QVector<LessonCheckRow> rows =
        testing_support::Rows(LoadLessonCheckData(app(), CheckRunMode::AllRecords, windows));
    // Reads the table anew on each call and turns the ids into places in stored, so the same
    // comparison can be repeated after the indexes have changed. An id that was not stored here
    // would show as -1.
    const auto loadedOrder = [&] {
        QStringList ids;
        for (const LessonCheckRow& r : testing_support::Rows(LoadCheckDataSatz71(app())))
            ids.append(QString::number(stored.indexOf(r.U71SatzID)));
        return ids.join(u' ');
    };
    QStringList order;
    for (const LessonCheckRow& r : rows)
        order.append(QString::number(stored.indexOf(r.U71SatzID)));
    EXPECT_EQ(order.join(u' '), QStringLiteral("5 8 2 4 7 1 0 3 6 11 12 10 9"));
    EXPECT_EQ(loadedOrder(), QStringLiteral("5 8 2 4 7 1 0 3 6 11 12 10 9"));

    platform::db::Database& survey = *app().db.SurveyDb;
    // From here the lines are found by an index on zSNR alone, which says nothing about unit and
    // position. The order must then come from the loader's own statement and not from the index it
    // happens to use.
    ASSERT_TRUE(survey.dropIndex(QStringLiteral("Satz71"), QStringLiteral("zSNRUENR")).ok());
    ASSERT_TRUE(survey.createIndex(QStringLiteral("Satz71"), {QStringLiteral("zSNR"), {QStringLiteral("zSNR")}}).ok());
    EXPECT_EQ(loadedOrder(), QStringLiteral("5 8 2 4 7 1 0 3 6 11 12 10 9"));
    // The file is shared by the tests that follow.
    ASSERT_TRUE(survey.dropIndex(QStringLiteral("Satz71"), QStringLiteral("zSNR")).ok());
    // Puts back the index under its old name and with its columns in the old order. The test of
    // the query plans looks for exactly this name and relies on unit and position following the
    // school number to get by without a sort.
    ASSERT_TRUE(survey
                    .createIndex(QStringLiteral("Satz71"),
                                 {QStringLiteral("zSNRUENR"),
                                  {QStringLiteral("zSNR"), QStringLiteral("U71UENR"), QStringLiteral("U71UEFZ")}})
                    .ok());
}

// The check run's reading takes the school's lines in the order of the
// index by school, unit and position, with no sort of its own; statements
// that find lines by school number (and more) search that index.
TEST_F(LessonCheckDataTest, TheSchoolsLinesAreFoundAndOrderedByTheIndex)
{
    // The text stops inside the parenthesis on purpose: a plan that searches by school number
    // alone matches, and so does one that goes on with further columns such as the unit number.
    const char* const byIndex = "INDEX Satz71.zSNRUENR (zSNR=?";
    const struct {
        const char* statement;
        // The one statement marked true orders by U71LEHK, U71FACH and U71JG, which an index on
        // school, unit and position cannot deliver. The others either ask for no order or for one
        // that begins with unit and position.
        bool sorted;  // whether the plan may sort
    } cases[] = {
        {"SELECT U71UENR, U71SatzID FROM Satz71 WHERE zsnr = ? Order By U71UENR, U71UEFZ, U71SatzID", false},
        {"SELECT * FROM Satz71 WHERE zSNR = ?", false},
        {"SELECT U71FACH, U71AG, U71UEFZ FROM Satz71 WHERE U71LEHK = ? AND zSNR = ?", false},
        {"SELECT * FROM Satz71 Where zsnr = ? And U71ZM = 'H' And U71UENR = ?", false},
        {"Select U71UENR, U71ZM, U71LEHK, U71WST From Satz71 WHERE zSNR = ? Order by U71UENR, U71UEFZ", false},
        {"UPDATE Satz71 SET U71ZSTD = 1 where zSNR = ? AND U71UENR = ? and U71ZM = 'F'", false},
        {"Delete * from Satz71 Where zSNR = ?", false},
        {"SELECT U71LEHK, U71FACH, U71JG, U71WST FROM Satz71 WHERE zSNR = ? order by U71LEHK, U71FACH, U71JG", true},
        // Lines of a unit and position in the order they were stored, as
        // the renumbering and the reconciliation walk them.
        {"Select U71UENR, U71ZM, U71UEFZ, U71KOPN, U71SatzID From Satz71 WHERE zSNR = ? order By U71UENR, U71UEFZ;",
         false},
        {"Select U71ZM, U71UENR, U71JG, U71P, U71XYKL, U71TK From Satz71 WHERE zSNR = ? Order By U71UENR, U71UEFZ",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        const QString plan = testing_support::QueryPlanOf(*app().db.SurveyDb, QString::fromUtf8(c.statement));
        EXPECT_TRUE(plan.contains(QLatin1StringView(byIndex))) << plan.toStdString();
        // SQLite names a temporary B-tree in its plan when it has to sort rows itself. The
        // comparison works both ways: an unexpected sort fails, and so does a missing one where it
        // is expected.
        EXPECT_EQ(plan.contains(u"TEMP B-TREE"), c.sorted) << plan.toStdString();
    }
}

// What a stored value becomes in the line the checks see: hours to the
// nearest whole number, halves to the even one, a decimal comma read; a
// number field holding what is no number 0; a Yes/No by its truth, a truth
// word read; texts as stored, umlauts and blanks kept.
TEST_F(LessonCheckDataTest, StoredValuesAsTheChecksTakeThem)
{
    using R = LessonCheckRow;
    // Empties the table before each case, for all schools, since every case expects exactly one
    // row. ASSERT_TRUE returns from the function it stands in, so inside the lambda a failure ends
    // only the lambda and the case goes on to its own count check.
    const auto noLines = [this] { ASSERT_TRUE(app().db.SurveyDb->execute(QStringLiteral("DELETE * FROM Satz71")).ok()); };
    // 2.5 and 3.5 lie halfway and go to the even neighbours 2 and 4; -2.5 goes to -2. The text
    // "3,5" is read as 3.5 and so also gives 4. 1e12 is a number but too large for an int, and
    // gives 0 instead of a cut-off value. U71FREMD is not rounded first: 0.5 would become 0, yet
    // it counts as true and gives -1.
    const struct {
        const char* column;
        QVariant stored;
        int R::*field;
        int expected;
    } numbers[] = {
        {"U71WST", 2.5, &R::U71WST, 2},     {"U71WST", 3.5, &R::U71WST, 4},
        {"U71WST", 1.4, &R::U71WST, 1},     {"U71WST", L("3,5"), &R::U71WST, 4},
        {"U71WST", -2.5, &R::U71WST, -2},   {"U71WST", 1e12, &R::U71WST, 0},
        {"U71S", L("x"), &R::U71S, 0},      {"U71S", L(" 12 "), &R::U71S, 12},
        {"U71SW", 7, &R::U71SW, 7},         {"U71FREMD", 0.5, &R::U71FREMD, -1},
        {"U71FREMD", 0, &R::U71FREMD, 0},   {"U71FREMD", L("wahr"), &R::U71FREMD, -1},
        {"U71FREMD", L("nein"), &R::U71FREMD, 0},
    };
    for (const auto& c : numbers) {
        SCOPED_TRACE(std::string(c.column) + " " + c.stored.toString().toStdString());
        noLines();
        // As the file may hold it: a text in a number field too.
        testing_support::InsertAsFound(app().paths.SurveyDbPath,
                                       u"INSERT INTO Satz71 (zSNR, U71UENR, U71UEFZ, U71ZM, " + L(c.column)
                                           + u") VALUES (?, ?, ?, ?, ?)",
                                       {app().school.CurrentSchoolNumber, L("0001"), L("1"), L("H"), c.stored});
        const QVector<LessonCheckRow> rows = testing_support::Rows(LoadCheckDataSatz71(app()));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.at(0).*c.field, c.expected);
    }
    // The blanks around " AB " must survive, in contrast to a number field, where " 12 " is read
    // as 12, and to the id taken from a grid, which loses its blanks.
    const struct {
        const char* column;
        QString stored;
        QString R::*field;
    } texts[] = {
        {"U71FACH", L("Äö"), &R::U71FACH},
        {"U71LEHK", L(" AB "), &R::U71LEHK},
        {"U71KOPN", L(""), &R::U71KOPN},
        {"U71XYKL", L("ßkl"), &R::U71XYKL},
    };
    for (const auto& c : texts) {
        SCOPED_TRACE(c.column);
        noLines();
        addLine(L("0001"), L("1"), L("H"), {{L(c.column), c.stored}});
        const QVector<LessonCheckRow> rows = testing_support::Rows(LoadCheckDataSatz71(app()));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.at(0).*c.field, c.stored);
        // Qt treats a null QString and an empty one as equal, so the comparison above cannot tell
        // them apart. This line makes sure that a stored empty text comes back as an empty text
        // and not as null.
        EXPECT_FALSE((rows.at(0).*c.field).isNull());
    }
}

// Each school kind has its own form and its own set of columns. The grid offers all the columns in
// every case, so a field that stays empty or 0 shows that the loader left that column alone for
// this kind. General and special needs schools share form and columns; the class column U71XYKL is
// read for vocational schools only.
TEST_F(LessonCheckDataTest, WindowOfTheSchoolKindAndItsColumns)
{
    QMap<QString, QString> cells;
    // Each of these cells holds its column's name without the first three characters, "FACH" for
    // U71FACH for instance, so none is empty and each counts in filledFields.
    for (const char* c : {"U71UENR", "U71XYKL", "U71JG", "U71P", "U71TK", "U71BG", "U71AG", "U71FACH", "U71LEHK",
                          "U71BU", "U71KOPN"})
        cells.insert(L(c), L(c).mid(3));
    cells.insert(L("U71ZM"), L("F"));
    cells.insert(L("U71FREMD"), L("ja"));
    // The number cells must not be 0, otherwise filledFields would report them as not read.
    cells.insert(L("U71WST"), L("4"));
    cells.insert(L("U71S"), L("20"));
    cells.insert(L("U71SW"), L("10"));
    cells.insert(L("U71SatzID"), L("17"));
    const struct {
        SchoolKind kind;
        const char* form;
        QStringList read;
    } cases[] = {
        {SchoolKind::General, "frmUVD223",
         names({"U71ZM", "U71UENR", "U71KOPN", "U71FREMD", "U71JG", "U71P", "U71BG", "U71AG", "U71WST", "U71FACH",
                "U71LEHK", "U71S", "U71SW", "U71BU", "U71SatzID"})},
        {SchoolKind::SpecialNeeds, "frmUVD223",
         names({"U71ZM", "U71UENR", "U71KOPN", "U71FREMD", "U71JG", "U71P", "U71BG", "U71AG", "U71WST", "U71FACH",
                "U71LEHK", "U71S", "U71SW", "U71BU", "U71SatzID"})},
        {SchoolKind::Vocational, "frmUVD223BK",
         names({"U71ZM", "U71UENR", "U71KOPN", "U71XYKL", "U71TK", "U71AG", "U71WST", "U71FACH", "U71LEHK", "U71S",
                "U71BU", "U71SatzID"})},
        {SchoolKind::AdultEducation, "frmUVD223WB",
         names({"U71ZM", "U71UENR", "U71KOPN", "U71FREMD", "U71JG", "U71P", "U71AG", "U71WST", "U71FACH", "U71LEHK",
                "U71S", "U71SatzID"})},
        {SchoolKind::Waldorf, "frmUVD223FW",
         names({"U71ZM", "U71UENR", "U71JG", "U71TK", "U71AG", "U71FACH", "U71S", "U71SW", "U71SatzID"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(KindName(c.kind)) + " " + c.form);
        useSchool(c.kind);
        // Has to come before the second window is opened, because it closes whatever was open.
        cursorOn(L(c.form), cells);
        // Another kind's window open instead reads nothing.
        windows.open(L(c.form) == u"frmUVD223" ? L("frmUVD223FW") : L("frmUVD223"))
            .grid(QStringLiteral("Grid1"))
            .row({{L("U71UENR"), L("9999")}});
        const QVector<LessonCheckRow> rows = testing_support::Rows(LoadCheckDataSatz71FromForm(app(), windows));
        ASSERT_GE(rows.size(), 1);
        // The expected columns are listed in no particular order and sorted on a copy, as
        // filledFields returns its names sorted.
        QStringList expected = c.read;
        expected.sort();
        EXPECT_EQ(filledFields(rows.at(0)), expected);
        EXPECT_EQ(rows.at(0).U71SatzID, L("17"));
    }
}

// Row 0 is the grid's line, not the stored main line, which is not repeated. The follow lines come
// after it by position: the T line was stored first but has position 3, so the F line at position
// 2 precedes it. The line of unit 0006 and the other school's line of unit 0005 must stay out,
// which leaves 3 rows.
TEST_F(LessonCheckDataTest, MainLineUnderTheCursorBringsItsFollowLines)
{
    addLine(L("0005"), L("1"), L("H"));
    addLine(L("0005"), L("3"), L("T"), {{L("U71LEHK"), L("CD")}});
    addLine(L("0005"), L("2"), L("F"), {{L("U71JG"), L("06")}, {L("U71FREMD"), true}});
    addLine(L("0006"), L("2"), L("F"));
    insert(QStringLiteral("Satz71"),
           {{QStringLiteral("zSNR"), otherSchool()}, {L("U71UENR"), L("0005")}, {L("U71ZM"), L("F")}});
    // The subject M exists only in the grid and not in the stored main line, so finding it in row
    // 0 proves that the line under the cursor was used.
    cursorOn(QStringLiteral("frmUVD223"), {{L("U71ZM"), L("H")}, {L("U71UENR"), L("0005")}, {L("U71FACH"), L("M")}});
    const QVector<LessonCheckRow> rows =
        testing_support::Rows(LoadLessonCheckData(app(), CheckRunMode::CurrentRecord, windows));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).U71FACH, L("M"));
    EXPECT_EQ(unitAndKind(rows.at(1)), L("0005/F"));
    EXPECT_EQ(rows.at(1).U71JG, L("06"));
    EXPECT_EQ(rows.at(1).U71FREMD, -1);
    EXPECT_FALSE(rows.at(1).U71SatzID.isEmpty());
    EXPECT_EQ(unitAndKind(rows.at(2)), L("0005/T"));
    EXPECT_EQ(rows.at(2).U71LEHK, L("CD"));
}

// In the other direction only the main line is added: the stored T line of the same unit does not
// appear again, and unit 0008 is left out. The main line comes with some of its fields only, so a
// check that looks at this row cannot count on its id or on U71FREMD.
TEST_F(LessonCheckDataTest, FollowLineUnderTheCursorBringsItsMainLine)
{
    addLine(L("0007"), L("1"), L("H"), {{L("U71FACH"), L("E")}, {L("U71WST"), 3}, {L("U71FREMD"), true},
                                        {L("U71LEHK"), QVariant()}});
    addLine(L("0007"), L("2"), L("T"));
    addLine(L("0008"), L("1"), L("H"));
    cursorOn(QStringLiteral("frmUVD223"), {{L("U71ZM"), L("T")}, {L("U71UENR"), L("0007")}});
    const QVector<LessonCheckRow> rows = testing_support::Rows(LoadCheckDataSatz71FromForm(app(), windows));
    ASSERT_EQ(rows.size(), 2);
    const LessonCheckRow& main = rows.at(1);
    EXPECT_EQ(unitAndKind(main), L("0007/H"));
    EXPECT_EQ(main.U71FACH, L("E"));
    EXPECT_EQ(main.U71WST, 3);
    EXPECT_EQ(main.U71LEHK, QString());
    // Not taken from the main line.
    EXPECT_EQ(main.U71FREMD, 0);
    EXPECT_EQ(main.U71SatzID, QString());
}

// A unit with no stored main line gives just the line under the cursor. That is no failure, and
// the stored follow line is not put in the main line's place.
TEST_F(LessonCheckDataTest, FollowLineOfAUnitWithoutMainLine)
{
    addLine(L("0009"), L("2"), L("F"));
    cursorOn(QStringLiteral("frmUVD223"), {{L("U71ZM"), L("F")}, {L("U71UENR"), L("0009")}});
    EXPECT_EQ(testing_support::Rows(LoadCheckDataSatz71FromForm(app(), windows)).size(), 1);
}

// The stored lines would give a second row for either kind at a general school: the F line for a
// cursor on H, the H line for a cursor on F. Here both must give the one row from the grid.
TEST_F(LessonCheckDataTest, WaldorfSchoolLoadsNoRelatedLine)
{
    useSchool(SchoolKind::Waldorf);
    addLine(L("0001"), L("1"), L("H"));
    addLine(L("0001"), L("2"), L("F"));
    for (const char* kind : {"H", "F"}) {
        cursorOn(QStringLiteral("frmUVD223FW"), {{L("U71ZM"), L(kind)}, {L("U71UENR"), L("0001")}});
        const QVector<LessonCheckRow> rows = testing_support::Rows(LoadCheckDataSatz71FromForm(app(), windows));
        ASSERT_EQ(rows.size(), 1) << kind;
        EXPECT_EQ(unitAndKind(rows.at(0)), L("0001/") + L(kind));
    }
}

// With no records the cells count as empty, and a kind that is not H leads to the search for a
// main line, here with an empty unit number. The stored line with the empty unit number is
// therefore found and brings the subject D. The cells set to H and 0001 must have no effect.
TEST_F(LessonCheckDataTest, EmptyGridAsksForTheMainLineOfAnEmptyUnitNumber)
{
    addLine(L(""), L("1"), L("H"), {{L("U71FACH"), L("D")}});
    addLine(L("0001"), L("1"), L("H"));
    FakeGrid& grid = cursorOn(QStringLiteral("frmUVD223"), {{L("U71ZM"), L("H")}, {L("U71UENR"), L("0001")}});
    // The row stays in the fake grid; only the record count says that there is nothing under the
    // cursor.
    grid.records = 0;
    const QVector<LessonCheckRow> rows = testing_support::Rows(LoadCheckDataSatz71FromForm(app(), windows));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0), LessonCheckRow());
    EXPECT_EQ(rows.at(1).U71FACH, L("D"));
}

TEST_F(LessonCheckDataTest, CellsThatCannotBeTaken)
{
    // No U71FREMD column: the truth value counts as set; an id that is no
    // number stays empty; blanks around an id go.
    const struct {
        const char* id;
        const char* expectedId;
    } cases[] = {{" 17 ", "17"}, {"abc", ""}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        cursorOn(QStringLiteral("frmUVD223"),
                 {{L("U71ZM"), L("F")}, {L("U71UENR"), L("0003")}, {L("U71SatzID"), L(c.id)}});
        // The line under the cursor is the first row, whatever the search for a main line adds
        // after it.
        const LessonCheckRow r = testing_support::Rows(LoadCheckDataSatz71FromForm(app(), windows)).at(0);
        EXPECT_EQ(r.U71FREMD, -1);
        EXPECT_EQ(r.U71SatzID, L(c.expectedId));
    }
}

}  // namespace

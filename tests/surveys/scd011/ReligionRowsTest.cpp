/*
 * Tests how the rows of Satz42 are kept in step with the class data: the key by kind of school,
 * the order group in S42SORT, the denomination totals, the class pupils and the rows that classes
 * call for. A typical test installs a school, sets its kind, stores rows and classes, calls one
 * row function and reads the table back. RowValue reads through the program's database layer,
 * while StoredValues opens the file itself and shows storage classes as well. Some tests take two
 * ways to one result and compare them, others compare the rows before and after a failure.
 */
#include "SchoolDataFixture.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "plausi/PlausiState.h"
#include "surveys/scd011/ClassPupilSums.h"
#include "surveys/scd011/ReligionRows.h"
#include "support/DatabaseFaults.h"
#include "support/StoredAsFound.h"

#include <sqlite3.h>

#include <functional>
#include <optional>

using namespace surveys::scd011;
using namespace scd011_testing;
using testing_support::InstalledSchool;

namespace {

// Finds the row by level and focus within the current school, so both must match what is stored.
// The default focus fits rows without one; a vocational row such as A01 with LE is found only when
// LE is passed.
QVariant RowValue(InstalledSchool& t, const QString& column, const QString& level, const QString& focus = {})
{
    return t.surveyValue(u"SELECT " + column + u" FROM Satz42 WHERE zSNR = ? And S42SL = ? And S42FSP = ?",
                         {t.app.school.CurrentSchoolNumber, level, focus});
}

// The rows a statement reads from the file, each value as "storage
// class:value": what a reader of the file sees, whatever the program's
// layer makes of it. The statement's one parameter, when it has one, is the
// school number.
QString StoredValues(const QString& path, const char* sql, const QString& school = QString())
{
    sqlite3* handle = nullptr;
    // SQLite usually hands back a handle even when opening fails, so it is closed on this path
    // too; closing a null handle does nothing.
    if (sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(handle);
        return QStringLiteral("not opened");
    }
    sqlite3_stmt* st = nullptr;
    QStringList rows;
    // Has to live until the last step: SQLITE_STATIC tells SQLite to use these bytes in place and
    // not to copy them.
    const QByteArray number = school.toUtf8();
    // A null school means a statement without a parameter and skips the binding; an empty string
    // that is not null would be bound. Parameters are numbered from 1, the columns below from 0.
    if (sqlite3_prepare_v2(handle, sql, -1, &st, nullptr) == SQLITE_OK
        && (school.isNull()
            || sqlite3_bind_text(st, 1, number.constData(), static_cast<int>(number.size()), SQLITE_STATIC) == SQLITE_OK)) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                // Remains for a blob, the one storage class without a letter here.
                const char* type = "?";
                // The storage class is asked for before the text is read, because
                // sqlite3_column_text may convert the value, and the type is not defined after
                // that.
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER: type = "i"; break;
                case SQLITE_FLOAT: type = "f"; break;
                case SQLITE_TEXT: type = "t"; break;
                case SQLITE_NULL: type = "n"; break;
                default: break;
                }
                // An SQL Null gives a null pointer and ends up as "n:", which keeps it apart from
                // an empty text, "t:".
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                row.append(QLatin1String(type) + u':' + (text ? QString::fromUtf8(text) : QString()));
            }
            rows.append(row.join(u' '));
        }
    } else {
        // The error text takes the place of the rows, so a statement that cannot be prepared shows
        // in the comparison and does not look like an empty table.
        rows.append(QString::fromUtf8(sqlite3_errmsg(handle)));
    }
    // Comes before the close, as sqlite3_close refuses a handle with statements still open. A null
    // statement is accepted.
    sqlite3_finalize(st);
    sqlite3_close(handle);
    return rows.join(u" | ");
}

// The written columns of every religion row, in the order the rows were
// added.
QString StoredRows(const QString& path)
{
    // Has no condition on the school, so it suits only tests that store rows for a single school.
    return StoredValues(path, "SELECT S42SL, S42FSP, S4231, S4231W, S42KLDZ, S42KLDW, S4237, S4238W FROM Satz42 "
                              "ORDER BY S42SatzID");
}

TEST(ReligionRowKeyTest, TheKeyFollowsTheSchoolsKind)
{
    struct Case {
        const char* form;
        bool compound;
        const char* expected;
    };
    // The same three parts go in each time: level " 03", focus LE and section "G01 ". A compound
    // "G " school makes 03G01 of them, other general schools 03, schools keyed by focus LE, and a
    // vocational college 03LE. The blanks around the parts must not reach the key.
    const Case cases[] = {
        {"G ", true, "03G01"}, {"G ", false, "03"}, {"GY", false, "03"},
        {"S ", false, "LE"},   {"FW", false, "LE"}, {"BK", false, "03LE"},
    };
    InstalledSchool t;
    StartWithoutSurveyRows(t);
    for (const Case& c : cases) {
        SetSchoolKind(t.app, QStringLiteral("100001"), QString::fromLatin1(c.form), c.compound);
        EXPECT_EQ(ReligionRowKey(t.app.school, QStringLiteral(" 03"), QStringLiteral("LE"), QStringLiteral("G01 ")),
                  QString::fromLatin1(c.expected))
            << c.form << c.compound;
    }
}

TEST(ReligionRowsTest, OrderGroupsPutEntryGradesFirstAndUpperPhasesLast)
{
    struct Case {
        const char* form;
        const char* level;
        int sort;
    };
    // The same level can fall into different groups: E1 is an upper phase, 1, at "GY" but an entry
    // grade, -1, at "PS" and "G ". At "PS" the first letter does not settle it, since EF goes with
    // the upper phases there.
    const Case cases[] = {
        {"GY", "05", 0}, {"GY", "E1", 1}, {"GY", "Q1", 1}, {"H ", "1E", -1}, {"H ", "05", 0},
        {"PS", "E1", -1}, {"PS", "EF", 1}, {"PS", "Q2", 1}, {"G ", "E1", -1},
    };
    for (const Case& c : cases) {
        InstalledSchool t;
        StartWithoutSurveyRows(t);
        SetSchoolKind(t.app, QStringLiteral("100001"), QString::fromLatin1(c.form));
        AddReligionRow(t, QString::fromLatin1(c.level), QString(), QString());
        // Called for the order groups it sets; the totals it works out as well are not looked at
        // here.
        ASSERT_TRUE(sumSchueler(t.app).ok());
        EXPECT_EQ(RowValue(t, QStringLiteral("S42SORT"), QString::fromLatin1(c.level)).toInt(), c.sort)
            << c.form << " " << c.level;
    }
}

// The order groups set by the reading's one statement: each row as after
// the start-up's statements one after the other, a row no group takes left
// as it was, another school's rows untouched.
TEST(ReligionRowsTest, TheOneSortStatementOrdersAsTheStatementsInTurn)
{
    // Besides usual grades the list has levels that meet only part of a pattern, such as " E",
    // "QE" and " Q", an empty string and a Null, so the two ways have to agree on those too.
    const QVariant levels[] = {QStringLiteral("05"), QStringLiteral("E1"), QStringLiteral("EF"), QStringLiteral("Q1"),
                               QStringLiteral("Q2"), QStringLiteral("1E"), QStringLiteral("2E"), QStringLiteral("JU"),
                               QStringLiteral(" E"), QStringLiteral("QE"), QStringLiteral(" Q"), QString(), QVariant()};
    const QString byStatements = QStringLiteral("100001");
    const QString byOne = QStringLiteral("100002");
    const QString other = QStringLiteral("100003");
    for (const char* form : {"GY", "PS", "GE", "H ", "G ", "R ", "S ", "BK"}) {
        SCOPED_TRACE(form);
        InstalledSchool t;
        StartWithoutSurveyRows(t);
        // Each row starts at 7, which is none of the groups -1, 0 and 1, so a row still showing 7
        // was left alone.
        for (const QString& school : {byStatements, byOne, other})
            for (const QVariant& level : levels)
                t.survey(QStringLiteral("INSERT INTO Satz42 (zSNR, S42SL, S42SORT) VALUES (?, ?, 7)"), {school, level});
        // Both ways act on the current school, so it is switched before each. The statements have
        // to run in the order given, as a later one may overwrite the group an earlier one set.
        SetSchoolKind(t.app, byStatements, QString::fromLatin1(form));
        for (const QString& statement : ReligionSortStatements(t.app.school))
            t.survey(statement, {t.app.school.CurrentSchoolNumber});
        SetSchoolKind(t.app, byOne, QString::fromLatin1(form));
        ASSERT_TRUE(SetReligionSortKeys(t.app).ok());

        // Each row's level and order as one text.
        const auto ordersOf = [&](const QString& school) {
            // The rows are sorted by level and order, so the two schools line up whatever order
            // their rows were stored in. Level 05 in group 0 reads "05=0".
            QStringList all;
            auto rs = t.app.db.SurveyDb->openRecordset(
                QStringLiteral("SELECT S42SL, S42SORT FROM Satz42 WHERE zSNR = ? ORDER BY S42SL, S42SORT"), {school});
            EXPECT_TRUE(rs.ok());
            // The result is tested again in the loop condition because EXPECT_TRUE does not leave
            // the lambda when the opening failed.
            for (; rs.ok() && !rs.value()->eof(); (void)rs.value()->moveNext())
                all << rs.value()->value(0).toString() + u'=' + rs.value()->value(1).toString();
            return all;
        };
        const QStringList expected = ordersOf(byStatements);
        EXPECT_EQ(ordersOf(byOne), expected);
        // Two schools left untouched would be equal as well, so at a general school at least one
        // row must have moved away from 7.
        if (t.app.school.IsGeneralSchool) {
            EXPECT_LT(expected.filter(QStringLiteral("=7")).size(), expected.size());
        }
        // This school was not made current for either way, so all 13 of its rows must still hold
        // 7.
        EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz42 WHERE zSNR = ? AND S42SORT = 7"), {other})
                      .toInt(),
                  std::size(levels));
    }
}

// The columns the recalculation and the order groups write, of one
// school's rows in the order they were added.
QString WrittenColumns(const QString& path, const QString& school)
{
    // Naming the collation settles how zSNR is compared whatever the column declares; StoredValues
    // registers no collation on the handle it opens.
    return StoredValues(path,
                        "SELECT S42SL, S42FSP, S42SGL, S4231, S4231W, S42KLDZ, S42KLDW, S4237, S4237W, S4238, S4238W, "
                        "S42SORT FROM Satz42 WHERE zSNR COLLATE BINARY = ? ORDER BY S42SatzID",
                        school);
}

// A level against the order group the sort statements give it: each case
// in rows of both kinds of general school, compared with what the
// statements store.
TEST(ReligionRowsTest, TheOrderGroupOfALevelIsTheOneTheSortStatementsSet)
{
    // The expected groups are written by hand and held against two sources, what the statements
    // store and what ReligionSortKey returns, so SQL and function cannot drift apart unnoticed. An
    // empty optional stands for a Null order group, which is not the same as group 0.
    struct Case {
        QVariant level;
        std::optional<int> other;  // "H ", "G ", "R "
        std::optional<int> upper;  // "GY", "GE"
        std::optional<int> ps;     // "PS"
    };
    // Letter case and trailing blanks make no difference: "eF " goes with EF. A leading blank
    // counts as a character: " E" has its E in second place and is treated like 1E, -1 at "H " and
    // 0 at "GY". The accented letter is not taken for an E. An empty or blank level gets 0, a Null
    // level no group at all.
    const Case cases[] = {
        {QStringLiteral("05"), 0, 0, 0},
        {QStringLiteral("05 "), 0, 0, 0},
        {QStringLiteral("E1"), -1, 1, -1},
        {QStringLiteral("e1"), -1, 1, -1},
        {QStringLiteral("EF"), -1, 1, 1},
        {QStringLiteral("eF "), -1, 1, 1},
        {QStringLiteral("Q1"), 0, 1, 1},
        {QStringLiteral("q2"), 0, 1, 1},
        {QStringLiteral("1E"), -1, 0, 0},
        {QStringLiteral("2e"), -1, 0, 0},
        {QStringLiteral(" E"), -1, 0, 0},
        {QStringLiteral(" Q"), 0, 1, 1},
        {QStringLiteral("JU"), 0, 0, 0},
        {QStringLiteral("\u00c91"), 0, 0, 0},
        {QString(), 0, 0, 0},
        {QStringLiteral("  "), 0, 0, 0},
        {QVariant(), std::nullopt, std::nullopt, std::nullopt},
    };
    for (const char* form : {"H ", "G ", "R ", "GY", "GE", "PS", "S ", "FW", "BK"}) {
        SCOPED_TRACE(form);
        InstalledSchool t;
        StartWithoutSurveyRows(t);
        SetSchoolKind(t.app, QStringLiteral("100001"), QString::fromLatin1(form));
        // S42SORT is not given, so a Null read back below means that no statement set it.
        for (const Case& c : cases)
            t.survey(QStringLiteral("INSERT INTO Satz42 (zSNR, S42SL) VALUES ('100001', ?)"), {c.level});
        for (const QString& statement : ReligionSortStatements(t.app.school))
            t.survey(statement, {t.app.school.CurrentSchoolNumber});
        auto rs = t.app.db.SurveyDb->openRecordset(
            QStringLiteral("SELECT S42SL, S42SORT FROM Satz42 WHERE zSNR = '100001' ORDER BY S42SatzID"));
        ASSERT_TRUE(rs.ok());
        // Walks the cases and the recordset in step. S42SatzID returns the rows in the order they
        // were inserted, and moveNext at the end of each pass keeps case and row together.
        for (const Case& c : cases) {
            ASSERT_FALSE(rs.value()->eof());
            const QVariant stored = rs.value()->value(1);
            // toInt turns a Null into 0, which would pass for the middle group, so Null has to be
            // told apart first.
            const std::optional<int> byStatements =
                stored.isNull() ? std::nullopt : std::optional<int>(stored.toInt());
            const QString f = QString::fromLatin1(form);
            // The first condition outweighs the table: a school that is not general expects no
            // group for any level. Only after that does the form choose among the three columns.
            const std::optional<int> expected = !t.app.school.IsGeneralSchool ? std::nullopt
                                                : f == u"PS"                   ? c.ps
                                                : f == u"GY" || f == u"GE"     ? c.upper
                                                                               : c.other;
            EXPECT_EQ(byStatements, expected) << c.level.toString().toStdString();
            // The level is passed as the recordset returns it, not as the case spells it.
            EXPECT_EQ(ReligionSortKey(t.app.school, rs.value()->value(0)), expected)
                << c.level.toString().toStdString();
            (void)rs.value()->moveNext();
        }
    }
}

// The recalculation that sets the order groups with its own writes stores
// what the recalculation followed by the sort statement stores: the same
// rows given to two schools, one taken each way, compared column by column
// with their storage classes; a failing recalculation still leaves the
// order groups set.
TEST(ReligionRowsTest, OrderGroupsWrittenWithTheRecalculationStoreAsTheSortStatementAfterIt)
{
    struct Case {
        const char* form;
        bool compound;
        bool alsoSpecialNeeds;  // a general school that empties the level
        bool failing;           // class pupils beyond the field
    };
    // "R " is made general and special-needs at once, so its levels are emptied before the order
    // groups are worked out. "GE" is the case whose recalculation fails.
    const Case cases[] = {
        {"GY", false, false, false}, {"PS", false, false, false}, {"H ", false, false, false},
        {"G ", true, false, false},  {"GE", false, false, true},  {"R ", false, true, false},
        {"S ", false, false, false}, {"BK", false, false, false},
    };
    // Ten levels share six earlier sort values, so the values start over at the seventh row. The
    // text x falls on the sixth alone, level " Q". It has to sit on a row with a level, because a
    // Null level keeps its old group even at a general school, and x would then still be found.
    const QVariant levels[] = {QStringLiteral("05 "), QStringLiteral("E1"), QStringLiteral("ef"), QStringLiteral("Q1"),
                               QStringLiteral("1E"), QStringLiteral(" Q"), QStringLiteral(""), QVariant(),
                               QStringLiteral("06 "), QStringLiteral("Q2")};
    // The order groups the rows hold before: of every storage class.
    const QVariant sorts[] = {QVariant(), 0, 1, -1, 0.5, QStringLiteral("x")};
    const QString byStatement = QStringLiteral("100001");
    const QString together = QStringLiteral("100002");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        InstalledSchool t;
        StartWithoutSurveyRows(t);
        // Removes the classes stored so far, so that the pupils found later can come only from the
        // classes added below.
        t.survey(QStringLiteral("DELETE FROM Satz81"));
        for (const QString& school : {byStatement, together}) {
            SetSchoolKind(t.app, school, QString::fromLatin1(c.form), c.compound);
            AddClass(t, {{QStringLiteral("K81JG"), QStringLiteral("05")}, {QStringLiteral("K81S"), c.failing ? 20000 : 20},
                         {QStringLiteral("K81SW"), 9}, {QStringLiteral("K81SGL"), QStringLiteral("")},
                         {QStringLiteral("K81FSP"), QStringLiteral("LE")}});
            // The second class in grade 05 takes the sum to 40000, beyond the 32767 of a 16-bit
            // field; a single class of 20000 would still fit.
            if (c.failing)
                AddClass(t, {{QStringLiteral("K81JG"), QStringLiteral("05")}, {QStringLiteral("K81S"), 20000}});
            // The counts follow i, so the rows differ: S4222 runs from 3 to 12, and S4237 repeats
            // 0, 1 and 2.
            int i = 0;
            for (const QVariant& level : levels) {
                // Sort keys of every kind a file may hold, a text among them.
                testing_support::InsertAsFound(
                    t.app.paths.SurveyDbPath,
                    QStringLiteral("INSERT INTO Satz42 (zSNR, S42SL, S42FSP, S42SGL, S4222, S4222W, S4237, S42SORT) "
                                   "VALUES (?, ?, 'LE', '', ?, 1, ?, ?)"),
                    {school, level, 3 + i, i % 3, sorts[i % std::size(sorts)]});
                ++i;
            }
        }
        // The kind is set again because the loop above left the second school as the current one.
        // The special-needs flag is added after SetSchoolKind, on top of what the form gives, so
        // the school stays general by its form.
        const auto take = [&](const QString& school) {
            SetSchoolKind(t.app, school, QString::fromLatin1(c.form), c.compound);
            t.app.school.IsSpecialNeedsSchool = t.app.school.IsSpecialNeedsSchool || c.alsoSpecialNeeds;
        };
        take(byStatement);
        // The first way: recalculation and sort statement as two calls, the second made even when
        // the first reports a failure.
        EXPECT_EQ(SumPupilsForSCD011(t.app).ok(), !c.failing);
        ASSERT_TRUE(SetReligionSortKeys(t.app).ok());
        take(together);
        // The second way does both in one call. For "GE" it reports the failure but must still
        // have written the order groups, or the comparison below would not hold.
        EXPECT_EQ(SumPupilsForSCD011(t.app, SortKeys::Set).ok(), !c.failing);

        // Storage classes are part of the compared text, so an order group stored as a fraction or
        // a text does not pass for a whole number.
        const QString expected = WrittenColumns(t.app.paths.SurveyDbPath, byStatement);
        EXPECT_EQ(WrittenColumns(t.app.paths.SurveyDbPath, together), expected);
        // The case shows what it should: a general school's order groups of
        // every stored kind written over, and its class pupils counted
        // where the recalculation holds and keys its rows by the level.
        const bool general = t.app.school.IsGeneralSchool;
        EXPECT_EQ(expected.contains(QStringLiteral("t:x")), !general) << expected.toStdString();
        if (general) {
            EXPECT_EQ(expected.contains(QStringLiteral("i:20 i:9")), !c.failing && !c.alsoSpecialNeeds)
                << expected.toStdString();
        }
    }
}

TEST(ReligionRowsTest, TheDenominationTotalAddsEveryKindOfStoredCount)
{
    struct Case {
        const char* name;
        QList<QVariant> counts;
        QVariant total;
    };
    // 2 and 2.5 give 5, so a half goes up and not to the even 4. 30000 and 2768 make 32768, one
    // more than a 16-bit field holds, and become 9999, while 32767 is kept. One Null empties the
    // total even beside a 7, but a list without counts gives 0.
    const Case cases[] = {
        {"whole numbers of each width", {QVariant(3), QVariant(short(4)), QVariant(qint64(5))}, 12},
        {"a fraction rounds", {QVariant(2), QVariant(2.5)}, 5},
        {"a number as text", {QVariant(1), QVariant(QStringLiteral("4"))}, 5},
        {"a Null empties the total", {QVariant(7), QVariant()}, QVariant()},
        {"too large for the column", {QVariant(30000), QVariant(qint64(2768))}, 9999},
        {"just fits", {QVariant(30000), QVariant(2767)}, 32767},
        {"none", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant total = DenominationTotal(c.counts);
        // Checked apart from the number, because a Null also reads as 0 in the next comparison.
        EXPECT_EQ(total.isNull(), c.total.isNull());
        EXPECT_EQ(total.toLongLong(), c.total.toLongLong());
    }
}

// Each row stands for one rule and is told apart by its level; a single recalculation handles all
// five.
TEST(ReligionRowsTest, TheRecalculationResetsCleansAndTotalsEachRow)
{
    InstalledSchool t;
    StartWithoutSurveyRows(t);
    SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
    // S4222 and S4223 make the total of 8. S4237 is not part of it, or it would be 11. This count
    // and S4238W are filled so that their reset to 0 can be seen.
    AddReligionRow(t, QStringLiteral("01"), QString(), QString(),
                   {{QStringLiteral("S4222"), 5}, {QStringLiteral("S4223"), 3}, {QStringLiteral("S4222W"), 2},
                    {QStringLiteral("S4237"), 3}, {QStringLiteral("S4238W"), 1}});
    AddReligionRow(t, QStringLiteral("02"), QString(), QString());
    t.survey(QStringLiteral("UPDATE Satz42 SET S42FSP = 'LB' WHERE S42SL = '02'"));
    AddReligionRow(t, QStringLiteral("03"), QStringLiteral("  "), QString());
    // The names come from DenominationColumns, so the row follows that list when it changes. With
    // 5000 in each column the total passes 32767 and becomes 9999.
    QHash<QString, QVariant> big;
    for (const QString& c : DenominationColumns())
        big.insert(c, 5000);
    AddReligionRow(t, QStringLiteral("04"), QString(), QString(), big);
    // One Null among the pupils' counts and one among the girls' counts: each empties the total of
    // its own group.
    AddReligionRow(t, QStringLiteral("05"), QString(), QString(), {{QStringLiteral("S4229"), QVariant()}, {QStringLiteral("S4229W"), QVariant()}});

    ASSERT_TRUE(sumSchueler(t.app).ok());
    EXPECT_EQ(RowValue(t, QStringLiteral("S4231"), QStringLiteral("01")).toInt(), 8);
    EXPECT_EQ(RowValue(t, QStringLiteral("S4231W"), QStringLiteral("01")).toInt(), 2);
    for (const char* c : {"S4237", "S4237W", "S4238", "S4238W"})
        EXPECT_EQ(RowValue(t, QLatin1String(c), QStringLiteral("01")).toInt(), 0) << c;
    // A general school holds no focus; two blanks stay as they are.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT S42FSP FROM Satz42 WHERE S42SL = '02'")).toString(), QString());
    // The length tells two blanks from an emptied field even where a comparison of texts ignores
    // trailing blanks.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Len(S42FSP) FROM Satz42 WHERE S42SL = '03'")).toInt(), 2);
    EXPECT_EQ(RowValue(t, QStringLiteral("S4231"), QStringLiteral("04")).toInt(), 9999);
    // A Null count gives an empty total, for the girls as well.
    EXPECT_TRUE(RowValue(t, QStringLiteral("S4231"), QStringLiteral("05")).isNull());
    EXPECT_TRUE(RowValue(t, QStringLiteral("S4231W"), QStringLiteral("05")).isNull());
}

TEST(ReligionRowsTest, TheRecalculationStoresEachValueAsTheFieldHoldsIt)
{
    // Columns per row: level, focus, total, girls' total, class pupils,
    // class girls, two reset counts.
    struct Case {
        const char* form;
        // Runs after the kind is set and the stored classes are gone, directly before the
        // recalculation.
        std::function<void(InstalledSchool&)> given;
        const char* stored;
    };
    // Pairs a column with a QVariant, so that a Null can be given as well as a number.
    const auto count = [](const char* column, const QVariant& v) { return std::pair(QString::fromLatin1(column), v); };
    const Case cases[] = {
        // Counts totalled, reset counts zeroed, a general school's focus
        // emptied, class pupils of the row's grade and 0 for the others.
        {"G ",
         [&](InstalledSchool& t) {
             // Row 01 takes 20 and 9 from this class; rows 02 and 03 have no class and get 0. The
             // focus LB of row 02 is emptied, while the two blanks of row 03 stay and show as a
             // wider gap after "t:" in the expected text. S4250 counts towards the total, which
             // gives 4.
             AddClass(t, {{QStringLiteral("K81JG"), QStringLiteral("01")}, {QStringLiteral("K81S"), 20},
                          {QStringLiteral("K81SW"), 9}});
             AddReligionRow(t, QStringLiteral("01"), QString(), QString(),
                            {count("S4222", 5), count("S4223", 3), count("S4222W", 2), count("S4237", 3),
                             count("S4238W", 1)});
             AddReligionRow(t, QStringLiteral("02"), QStringLiteral("LB"), QString());
             AddReligionRow(t, QStringLiteral("03"), QStringLiteral("  "), QString(), {count("S4250", 4)});
         },
         "t:01 t: i:8 i:2 i:20 i:9 i:0 i:0 | t:02 t: i:0 i:0 i:0 i:0 i:0 i:0 | t:03 t:   i:4 i:0 i:0 i:0 i:0 i:0"},
        // A Null count leaves the totals empty; a sum beyond 16 bits is
        // stored as 9999.
        {"GY",
         [&](InstalledSchool& t) {
             AddReligionRow(t, QStringLiteral("05"), QString(), QString(),
                            {count("S4229", QVariant()), count("S4229W", QVariant())});
             // 30000 and 30000 make 60000, too much for the field, so 9999 replaces the 12 given
             // as the old total.
             AddReligionRow(t, QStringLiteral("06"), QString(), QString(),
                            {count("S4222", 30000), count("S4223", 30000), count("S4231", 12)});
         },
         "t:05 t: n: n: i:0 i:0 i:0 i:0 | t:06 t: i:9999 i:0 i:0 i:0 i:0 i:0"},
        // A special-needs school keeps no level; rows that already hold
        // their values stay as they are.
        {"S ",
         [&](InstalledSchool& t) {
             AddClass(t, {{QStringLiteral("K81FSP"), QStringLiteral("ES")}, {QStringLiteral("K81S"), 12},
                          {QStringLiteral("K81SW"), 5}});
             // Level X is emptied. The row still finds its class, with 12 pupils and 5 girls,
             // because at this school the focus ES is the key.
             AddReligionRow(t, QStringLiteral("X"), QStringLiteral("ES"), QString(),
                            {count("S4224", 12), count("S4224W", 5)});
             // A level of one blank is left alone, unlike X, and shows as "t:" with a blank behind
             // it. The totals are set to 0 beforehand, which is what the recalculation works out
             // for a row without counts or a class.
             AddReligionRow(t, QStringLiteral(" "), QStringLiteral("LE"), QString());
             t.survey(QStringLiteral("UPDATE Satz42 SET S4231 = 0, S4231W = 0, S42KLDZ = 0, S42KLDW = 0 "
                                     "WHERE S42FSP = 'LE'"));
         },
         "t: t:ES i:12 i:5 i:12 i:5 i:0 i:0 | t:  t:LE i:0 i:0 i:0 i:0 i:0 i:0"},
    };
    for (const Case& c : cases) {
        InstalledSchool t;
        StartWithoutSurveyRows(t);
        t.survey(QStringLiteral("DELETE FROM Satz81"));
        SetSchoolKind(t.app, QStringLiteral("100001"), QString::fromLatin1(c.form));
        c.given(t);
        ASSERT_TRUE(SumPupilsForSCD011(t.app).ok()) << c.form;
        EXPECT_EQ(StoredRows(t.app.paths.SurveyDbPath), QString::fromLatin1(c.stored)) << c.form;
    }
}

TEST(ReligionRowsTest, ClassPupilsBeyondTheFieldFailAndChangeNoRow)
{
    InstalledSchool t;
    StartWithoutSurveyRows(t);
    t.survey(QStringLiteral("DELETE FROM Satz81"));
    SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("H "));
    // Together 40000 pupils in grade 07. A denomination total of that size would become 9999, but
    // class pupils beyond the field make the whole recalculation fail.
    for (int i = 0; i < 2; ++i)
        AddClass(t, {{QStringLiteral("K81JG"), QStringLiteral("07")}, {QStringLiteral("K81S"), 20000}});
    AddReligionRow(t, QStringLiteral("07"), QString(), QString(), {{QStringLiteral("S4222"), 4}});
    // The row has 4 in S4222 and was given no total, so even a partly stored recalculation would
    // show as a difference.
    const QString before = StoredRows(t.app.paths.SurveyDbPath);
    EXPECT_FALSE(SumPupilsForSCD011(t.app).ok());
    EXPECT_EQ(StoredRows(t.app.paths.SurveyDbPath), before);
    // The failure has to reach the user as a message, not only the caller as a result.
    EXPECT_FALSE(t.ui.messages.isEmpty());
}

TEST(ReligionRowsTest, ClassSumsGoToTheRowOfTheSameKeyAndOtherRowsGetZero)
{
    InstalledSchool t;
    StartWithoutSurveyRows(t);
    SetSchoolKind(t.app, QStringLiteral("100005"), QStringLiteral("BK"));
    AddClass(t, {{QStringLiteral("K81SGL"), QStringLiteral("A01")}, {QStringLiteral("K81FSP"), QStringLiteral("LE")},
                 {QStringLiteral("K81S"), 20}, {QStringLiteral("K81SW"), 8}});
    // Has the same key as the class before it, A01 with LE, so both go into one entry: 20 + 10 =
    // 30 pupils and 8 + 1 = 9 girls.
    AddClass(t, {{QStringLiteral("K81SGL"), QStringLiteral("A01")}, {QStringLiteral("K81FSP"), QStringLiteral("LE")},
                 {QStringLiteral("K81S"), 10}, {QStringLiteral("K81SW"), 1}});
    AddReligionRow(t, QStringLiteral("A01"), QStringLiteral("LE"), QString());
    AddReligionRow(t, QStringLiteral("B01"), QString(), QString());
    // Starts from 7 so that the 0 expected below must have been written: a row without a class may
    // not keep earlier class pupils.
    t.survey(QStringLiteral("UPDATE Satz42 SET S42KLDZ = 7, S42KLDW = 7 WHERE S42SL = 'B01'"));
    ASSERT_TRUE(SumPupilsForSCD011(t.app).ok());
    EXPECT_EQ(plausi::State(t.app).ClassPupilSums.size(), 1);
    EXPECT_EQ(RowValue(t, QStringLiteral("S42KLDZ"), QStringLiteral("A01"), QStringLiteral("LE")).toInt(), 30);
    EXPECT_EQ(RowValue(t, QStringLiteral("S42KLDW"), QStringLiteral("A01"), QStringLiteral("LE")).toInt(), 9);
    EXPECT_EQ(RowValue(t, QStringLiteral("S42KLDZ"), QStringLiteral("B01")).toInt(), 0);
    EXPECT_EQ(RowValue(t, QStringLiteral("S42KLDW"), QStringLiteral("B01")).toInt(), 0);
}

// After a check of the whole form let go of the class data's pupils, the
// recalculation the religion window runs on every row change reads them
// from the class data again: "Laut KLD" keeps the classes' pupils.
TEST(ReligionRowsTest, TheRecalculationAfterAWholeFormCheckKeepsTheClassDataPupils)
{
    InstalledSchool t;
    StartWithoutSurveyRows(t);
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("GY"));
    AddClass(t, {{QStringLiteral("K81JG"), QStringLiteral("05")}, {QStringLiteral("K81S"), 28}, {QStringLiteral("K81SW"), 14}});
    AddClass(t, {{QStringLiteral("K81JG"), QStringLiteral("05")}, {QStringLiteral("K81S"), 27}, {QStringLiteral("K81SW"), 13}});
    AddReligionRow(t, QStringLiteral("05"), QString(), QString());
    // Fills the sums from the two classes, 28 + 27 = 55 pupils and 14 + 13 = 27 girls, before they
    // are cleared below.
    ASSERT_TRUE(SumPupilsForSCD011(t.app).ok());
    EXPECT_EQ(RowValue(t, QStringLiteral("S42KLDZ"), QStringLiteral("05")).toInt(), 55);
    plausi::State(t.app).ClassPupilSums.clear();  // as a check run of the whole form leaves them
    // With the sums empty, the row would look like one without a class and get 0, so sumSchueler
    // has to read the classes again before it writes.
    ASSERT_TRUE(sumSchueler(t.app).ok());
    EXPECT_EQ(RowValue(t, QStringLiteral("S42KLDZ"), QStringLiteral("05")).toInt(), 55);
    EXPECT_EQ(RowValue(t, QStringLiteral("S42KLDW"), QStringLiteral("05")).toInt(), 27);
}

TEST(ReligionRowsTest, ClassesBringTheirMissingRowsOnceAndActive)
{
    struct Case {
        const char* form;
        bool compound;
        QHash<QString, QVariant> klass;
        const char* level;
        const char* focus;
        const char* section;
    };
    // Which class columns make up the key depends on the school. At "H " the E1 in K81JGT wins
    // over the 1E in K81JG, and at "G " a class with T1 in K81TK brings the 3T of its K81JGT. A
    // "FW" class gives K81BB as the focus and a section of three blanks; a "BK" class puts K81SGL
    // into the level.
    const Case cases[] = {
        {"H ", false, {{QStringLiteral("K81JG"), QStringLiteral("05")}}, "05", "", ""},
        {"H ", false,
         {{QStringLiteral("K81JG"), QStringLiteral("1E")}, {QStringLiteral("K81JGT"), QStringLiteral("E1")}},
         "E1", "", ""},
        {"G ", false,
         {{QStringLiteral("K81JG"), QStringLiteral("03")}, {QStringLiteral("K81TK"), QStringLiteral("T1")},
          {QStringLiteral("K81JGT"), QStringLiteral("3T")}},
         "3T", "", ""},
        {"G ", true,
         {{QStringLiteral("K81JG"), QStringLiteral("03")}, {QStringLiteral("K81SGL"), QStringLiteral("G02")}},
         "03", "", "G02"},
        {"S ", false, {{QStringLiteral("K81FSP"), QStringLiteral("ES")}}, "", "ES", ""},
        {"FW", false, {{QStringLiteral("K81BB"), QStringLiteral("A")}}, "", "A", "   "},
        {"BK", false,
         {{QStringLiteral("K81SGL"), QStringLiteral("A02")}, {QStringLiteral("K81FSP"), QStringLiteral("LE")}},
         "A02", "LE", ""},
    };
    for (const Case& c : cases) {
        InstalledSchool t;
        StartWithoutSurveyRows(t);
        SetSchoolKind(t.app, QStringLiteral("100001"), QString::fromLatin1(c.form), c.compound);
        AddClass(t, c.klass);
        // A second class with the same key must not lead to a second row within one call.
        AddClass(t, c.klass);
        ASSERT_TRUE(CheckSCD011AgainstClasses(t.app).ok());
        // The repeated call finds the row made by the first one and must not add another.
        ASSERT_TRUE(CheckSCD011AgainstClasses(t.app).ok());
        auto rows = t.app.db.SurveyDb->openRecordset(QStringLiteral("SELECT * FROM Satz42"));
        ASSERT_TRUE(rows.ok());
        platform::db::Recordset& r = *rows.value();
        // Stops here unless there is exactly one row, since the reads below take their values from
        // the recordset's first row.
        ASSERT_EQ(r.recordCount(), 1) << c.form;
        EXPECT_EQ(r.value(QStringLiteral("S42SL")).toString(), QString::fromLatin1(c.level)) << c.form;
        EXPECT_EQ(r.value(QStringLiteral("S42FSP")).toString(), QString::fromLatin1(c.focus)) << c.form;
        EXPECT_EQ(r.value(QStringLiteral("S42SGL")).toString(), QString::fromLatin1(c.section)) << c.form;
        EXPECT_TRUE(r.value(QStringLiteral("aktiv")).toBool()) << c.form;
        EXPECT_FALSE(r.value(QStringLiteral("erstellt")).isNull()) << c.form;
    }
}

TEST(ReligionRowsTest, TheVocationalLevelZ01BringsNoRow)
{
    InstalledSchool t;
    StartWithoutSurveyRows(t);
    SetSchoolKind(t.app, QStringLiteral("100005"), QStringLiteral("BK"));
    AddClass(t, {{QStringLiteral("K81SGL"), QStringLiteral("Z01")}});
    // Passing over the class is not an error: the call succeeds and the school still has no row.
    ASSERT_TRUE(CheckSCD011AgainstClasses(t.app).ok());
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz42"), QStringLiteral("100005")), 0);
}

TEST(ReligionRowsTest, AFailingRecalculationLeavesTheRowsAsTheyWere)
{
    InstalledSchool t;
    StartWithoutSurveyRows(t);
    SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("GY"));
    // Comes before row 06 and has the same count, so the recalculation works out a total of 4 for
    // both.
    AddReligionRow(t, QStringLiteral("05"), QString(), QString(), {{QStringLiteral("S4222"), 4}});
    AddReligionRow(t, QStringLiteral("06"), QString(), QString(), {{QStringLiteral("S4222"), 4}});
    // The second row's update fails.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz42"), QStringLiteral("UPDATE"),
                                  QStringLiteral("NEW.S42SL = '06' And NEW.S4231 = 4"));
    // Only row 06 is refused, and only once its total would become 4. Row 05 may have been written
    // by then, so finding no total of 4 at all means that a failed recalculation keeps none of its
    // changes.
    EXPECT_FALSE(sumSchueler(t.app).ok());
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz42 WHERE S4231 = 4")).toInt(), 0);
    // At "GY" levels 05 and 06 belong to group 0. Neither may have it, as sumSchueler leaves the
    // order groups alone when these writes fail.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz42 WHERE S42SORT = 0")).toInt(), 0);
}

}  // namespace

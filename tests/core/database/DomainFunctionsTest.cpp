/*
 * Checks the functions that count, look up, sum and find the ends of a column in one table by a
 * statement built from expression, table and criteria. Called without a path, they read the file
 * that CurrentDomainDbPath names. They do not read through the connection the tests write with, so
 * rows must be committed before they count, except inside a unit of both files. A failure comes
 * back as an ordinary value, -1, 0 or empty text, together with a message, so the tests look at
 * both. The fixture opens the databases, creates two empty tables and sets the path before each
 * test.
 */
#include "core/database/DomainFunctions.h"

#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "support/TestApp.h"

#include <QFile>

#include <tuple>

#include <gtest/gtest.h>

using namespace core;
using namespace platform::db;
using testing_support::TestApp;

namespace {

class DomainFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.createDatabaseFiles();
        // A fatal failure in SetUp keeps the test body from running, so the tests may dereference
        // SurveyDb without checking it.
        ASSERT_TRUE(OpenDatabases(t.app).ok());
        Database& survey = *t.app.db.SurveyDb;
        ASSERT_TRUE(survey.createTable(TableDef{QStringLiteral("Werte"),
                                                {FieldDef{QStringLiteral("Nr"), FieldType::Long},
                                                 FieldDef{QStringLiteral("Wert"), FieldType::Text, 10},
                                                 FieldDef{QStringLiteral("Zahl"), FieldType::Integer}},
                                                {}}).ok());
        ASSERT_TRUE(survey.createTable(TableDef{QStringLiteral("Satz81"),
                                                {FieldDef{QStringLiteral("zSNR"), FieldType::Text, 6}}, {}}).ok());
        t.app.db.CurrentDomainDbPath = t.app.paths.SurveyDbPath;
    }

    void fill(std::initializer_list<QVariant> values)
    {
        // Raised before use, so the rows are numbered from 1 in list order and all meet "Nr > 0".
        // Zahl is left out and stays Null.
        int nr = 0;
        for (const QVariant& v : values)
            ASSERT_TRUE(t.app.db.SurveyDb->execute(QStringLiteral("INSERT INTO Werte (Nr, Wert) VALUES (?, ?)"),
                                                   {++nr, v}).ok());
    }

    // The pointer's type picks the overload whose criteria are plain text; the one with bound
    // values takes a QVariantList instead. Default arguments do not work through a pointer, so the
    // last two are passed as empty texts.
    QVariant value(QVariant (*fn)(App&, const QVariant&, const QVariant&, const QVariant&, const QString&,
                                  const QString&))
    {
        return fn(t.app, QStringLiteral("Wert"), QStringLiteral("Werte"), QStringLiteral("Nr > 0"), {}, {});
    }

    TestApp t;
};

TEST_F(DomainFunctionsTest, TheStatementHasNoWhereForEmptyCriteria)
{
    EXPECT_EQ(DomainStatement(QStringLiteral("*"), QStringLiteral("Satz81"), {}), QStringLiteral("SELECT * FROM Satz81;"));
    EXPECT_EQ(DomainStatement(QStringLiteral("*"), QStringLiteral("Satz81"), QStringLiteral("zSNR = '1'")),
              QStringLiteral("SELECT * FROM Satz81 WHERE zSNR = '1';"));
}

TEST_F(DomainFunctionsTest, DCountCountsAndReportsErrors)
{
    EXPECT_EQ(DCount(t.app, QStringLiteral("*"), QStringLiteral("Satz81"), QString()), 0);
    fill({1, 2, 3});
    EXPECT_EQ(DCount(t.app, QStringLiteral("*"), QStringLiteral("Werte"), QStringLiteral("Nr > 1")), 2);
    // Rows with a Null expression count as well.
    EXPECT_EQ(DCount(t.app, QStringLiteral("Zahl"), QStringLiteral("Werte")), 3);
    EXPECT_TRUE(t.ui.messages.isEmpty());

    EXPECT_EQ(DCount(t.app, QStringLiteral("*"), QStringLiteral("Fehlt")), -1);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Fehler bei DCount: "));
    EXPECT_TRUE(t.ui.lastMessage().text.contains(u"Fehlt"));
    // A missing expression or table is named by its position, in place of a database error text.
    EXPECT_EQ(DCount(t.app, QString(), QStringLiteral("Werte")), -1);
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Fehler bei DCount: 1. Parameter"));
    EXPECT_EQ(DCount(t.app, QStringLiteral("*"), QVariant()), -1);
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Fehler bei DCount: 2. Parameter"));
}

TEST_F(DomainFunctionsTest, DCountReturnsTheTrueCountAbove32767)
{
    Database& survey = *t.app.db.SurveyDb;
    // One transaction spares a commit for each of the 33000 inserts; the commit must come before
    // the count, which sees committed rows only.
    ASSERT_TRUE(survey.beginTransaction().ok());
    for (int i = 0; i < 33000; ++i)
        ASSERT_TRUE(survey.execute(QStringLiteral("INSERT INTO Satz81 (zSNR) VALUES ('123456')")).ok());
    ASSERT_TRUE(survey.commit().ok());
    // 33000 is past 32767, the top of a signed 16-bit number; squeezed into one it would come back
    // as 33000 - 65536 = -32536.
    EXPECT_EQ(DCount(t.app, QStringLiteral("*"), QStringLiteral("Satz81"), QStringLiteral("zSNR = '123456'")), 33000);
}

TEST_F(DomainFunctionsTest, EveryCallSeesCommittedRowsOnly)
{
    Database& survey = *t.app.db.SurveyDb;
    // A first read before the write: if the read side held on to what it saw here, the last count
    // could not reach 1.
    EXPECT_EQ(DCount(t.app, QStringLiteral("*"), QStringLiteral("Werte")), 0);
    ASSERT_TRUE(survey.beginTransaction().ok());
    ASSERT_TRUE(survey.execute(QStringLiteral("INSERT INTO Werte (Nr) VALUES (1)")).ok());
    EXPECT_EQ(DCount(t.app, QStringLiteral("*"), QStringLiteral("Werte")), 0);
    ASSERT_TRUE(survey.commit().ok());
    EXPECT_EQ(DCount(t.app, QStringLiteral("*"), QStringLiteral("Werte")), 1);
}

// Inside a unit of both files (a reading's whole work until its one commit)
// the calls on either file read through the unit's connection: they see
// what the unit wrote, and no read connection holds a file the unit commits.
TEST_F(DomainFunctionsTest, InsideAUnitOfBothFilesTheCallsSeeTheUnitsRows)
{
    ASSERT_TRUE(t.app.db.AdminDb->createTable(TableDef{QStringLiteral("Notizen"), {FieldDef{QStringLiteral("Nr"), FieldType::Long}}, {}})
                    .ok());
    // The counts are collected and compared after the unit, because an ASSERT returns without a
    // value and cannot stand in a lambda that returns a Status.
    std::vector<int> seen;
    const platform::Status done = InSurveyAndAdminTransactions(t.app, [&]() -> platform::Status {
        if (auto added = t.app.db.SurveyDb->execute(QStringLiteral("INSERT INTO Werte (Nr) VALUES (7)")); !added.ok())
            return added.error();
        if (auto added = t.app.db.AdminDb->execute(QStringLiteral("INSERT INTO Notizen (Nr) VALUES (1)")); !added.ok())
            return added.error();
        t.app.db.CurrentDomainDbPath = t.app.paths.SurveyDbPath;
        seen.push_back(DCount(t.app, QStringLiteral("*"), QStringLiteral("Werte")));
        seen.push_back(DCount(t.app, QStringLiteral("*"), QStringLiteral("Notizen"), QString(), QVariantList{},
                              t.app.paths.AdminDbPath));
        // Not kept: the unit rolls back.
        return platform::Error{0, QStringLiteral("zurück")};
    });
    // An error with number 0 is still a failure and rolls the unit back.
    EXPECT_FALSE(done.ok());
    EXPECT_EQ(seen, (std::vector<int>{1, 1})) << done.error().description.toStdString();
    t.app.db.CurrentDomainDbPath = t.app.paths.SurveyDbPath;
    EXPECT_EQ(DCount(t.app, QStringLiteral("*"), QStringLiteral("Werte")), 0);
}

TEST_F(DomainFunctionsTest, DLookupGivesTheFirstValueOrEmptyText)
{
    // Row 1 holds Null, row 2 holds "b". Null, a missing row and a failed statement all give the
    // same empty text, so a caller cannot tell them apart by the value.
    fill({QVariant(), QStringLiteral("b")});
    EXPECT_EQ(DLookup(t.app, QStringLiteral("Wert"), QStringLiteral("Werte"), QStringLiteral("Nr = 2")),
              QVariant(QStringLiteral("b")));
    EXPECT_EQ(DLookup(t.app, QStringLiteral("Wert"), QStringLiteral("Werte"), QStringLiteral("Nr = 1")),
              QVariant(QString()));  // Null
    EXPECT_EQ(DLookup(t.app, QStringLiteral("Wert"), QStringLiteral("Werte"), QStringLiteral("Nr = 9")),
              QVariant(QString()));  // no row
    EXPECT_EQ(DLookup(t.app, QStringLiteral("Max(Nr)"), QStringLiteral("Werte")), QVariant(2));
    EXPECT_EQ(DLookup(t.app, QStringLiteral("Wert"), QStringLiteral("Werte"), QStringLiteral("Nix = 1")),
              QVariant(QString()));
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Fehler bei DLookup: "));
}

TEST_F(DomainFunctionsTest, SumMaxAndMinFollowTheirNullRules)
{
    // A Case holds only a view of its values; they live as long as the array cases below, so a
    // Case must not be kept beyond it.
    struct Case { std::initializer_list<QVariant> values; QVariant sum, max, min; };
    // DSum skips Null and text that is no number: 2, Null, "x" gives 2. DMax turns Null as soon as
    // one row is Null: 3, Null, 7 gives Null, not 7. DMin gives Null only if the first row is
    // Null: 3, Null, 1 gives 1, but Null, 3, 1 gives Null. Without rows all three give 0.
    const Case cases[] = {
        {{2, QVariant(), QStringLiteral("x")}, 2, QVariant(), 2},
        {{3, 7, 5}, 15, 7, 3},
        {{3, QVariant(), 7}, 10, QVariant(), 3},
        {{3, QVariant(), 1}, 4, QVariant(), 1},
        {{QVariant(), 3, 1}, 4, QVariant(), QVariant()},
        {{}, 0, 0, 0},
    };
    // Wert is a text field: the numbers are read back as texts, as stored.
    for (const Case& c : cases) {
        // The table is emptied for each case, or the rows of the case before would enter the
        // results.
        ASSERT_TRUE(t.app.db.SurveyDb->execute(QStringLiteral("DELETE * FROM Werte")).ok());
        fill(c.values);
        EXPECT_EQ(platform::db::toNumber(value(DSum)), platform::db::toNumber(c.sum));
        const QVariant max = value(DMax);
        const QVariant min = value(DMin);
        EXPECT_EQ(isNull(max), isNull(c.max));
        EXPECT_EQ(isNull(min), isNull(c.min));
        if (!isNull(c.max)) {
            EXPECT_EQ(platform::db::toNumber(max), platform::db::toNumber(c.max));
        }
        if (!isNull(c.min)) {
            EXPECT_EQ(platform::db::toNumber(min), platform::db::toNumber(c.min));
        }
    }
    EXPECT_TRUE(t.ui.messages.isEmpty());
    // A missing expression gives the same 0 as an empty table, so the message is what marks the
    // failure.
    EXPECT_EQ(DSum(t.app, QString(), QStringLiteral("Werte")), QVariant(0));
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Fehler bei DSum: 1. Parameter"));
}

// A date column's values come back as dates, with or without a time of
// day: DMax and DMin order them by date and time, a Null as for numbers.
TEST_F(DomainFunctionsTest, MaxAndMinOfDatesFollowDateAndTime)
{
    Database& survey = *t.app.db.SurveyDb;
    ASSERT_TRUE(survey.createTable(TableDef{QStringLiteral("Tage"),
                                            {FieldDef{QStringLiteral("Nr"), FieldType::Long},
                                             FieldDef{QStringLiteral("Tag"), FieldType::Date}},
                                            {}}).ok());
    struct Case {
        const char* name;
        QList<QVariant> days;
        QVariant max, min;
    };
    const QDate may1(2023, 5, 1), may2(2023, 5, 2), dec31(2022, 12, 31);
    const QDateTime may2Morning(may2, QTime(9, 30)), may1Evening(may1, QTime(18, 0));
    // A bare date counts as midnight: 2 May 9:30 is later than 2 May, while 1 May 18:00 is
    // earlier. The year weighs before month and day, so 31 December 2022 is the smallest of its
    // case.
    const Case cases[] = {
        {"days across a year", {may1, dec31, may2}, may2, dec31},
        {"a time of day after the same day's midnight", {may2, may2Morning, may1}, may2Morning, may1},
        {"an evening before the next day", {may1Evening, may2, may1}, may2, may1},
        {"a Null after the first row", {may2, QVariant(), may1}, QVariant(), may1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(survey.execute(QStringLiteral("DELETE * FROM Tage")).ok());
        int nr = 0;
        for (const QVariant& day : c.days)
            ASSERT_TRUE(survey.execute(QStringLiteral("INSERT INTO Tage (Nr, Tag) VALUES (?, ?)"), {++nr, day}).ok());
        // QVariantList{} is spelled out to pick the overload with bound values; a bare {} would
        // fit a text as well.
        const QVariant max = DMax(t.app, QStringLiteral("Tag"), QStringLiteral("Tage"), QStringLiteral("Nr > 0"), QVariantList{});
        const QVariant min = DMin(t.app, QStringLiteral("Tag"), QStringLiteral("Tage"), QStringLiteral("Nr > 0"), QVariantList{});
        EXPECT_EQ(isNull(max), isNull(c.max));
        if (!isNull(c.max)) {
            EXPECT_EQ(toDateTime(max), toDateTime(c.max));
        }
        EXPECT_EQ(toDateTime(min), toDateTime(c.min));
        // Both from one read: the same ends.
        const auto both = DMinAndMax(t.app, QStringLiteral("Tag"), QStringLiteral("Tage"), QStringLiteral("Nr > 0"), {});
        EXPECT_EQ(isNull(both.largest), isNull(c.max));
        if (!isNull(c.max)) {
            EXPECT_EQ(toDateTime(both.largest), toDateTime(c.max));
        }
        EXPECT_EQ(toDateTime(both.smallest), toDateTime(c.min));
    }
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(DomainFunctionsTest, TheCurrentSchoolIsBoundNotWrittenIntoTheCriteria)
{
    // The apostrophe would end a quoted text early if the number were written into the criteria.
    t.app.school.CurrentSchoolNumber = QStringLiteral("1'3456");
    const BoundCriteria school = CurrentSchoolCriteria(t.app, QStringLiteral("zSNR"));
    EXPECT_EQ(school.criteria, QStringLiteral("zSNR = ?"));
    EXPECT_EQ(school.values, QVariantList{QStringLiteral("1'3456")});

    Database& survey = *t.app.db.SurveyDb;
    // "1" and "3456" are the pieces on either side of the apostrophe: neither may match, so the
    // count stays 1.
    for (const char* number : {"1'3456", "1", "3456"})
        ASSERT_TRUE(survey.execute(QStringLiteral("INSERT INTO Satz81 (zSNR) VALUES (?)"), {QString::fromLatin1(number)}).ok());
    EXPECT_EQ(DCount(t.app, QStringLiteral("*"), QStringLiteral("Satz81"), school.criteria, school.values), 1);
    EXPECT_EQ(DLookup(t.app, QStringLiteral("zSNR"), QStringLiteral("Satz81"), school.criteria, school.values),
              QVariant(QStringLiteral("1'3456")));
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(DomainFunctionsTest, BoundSumMaxAndMinTakeTheirValuesInOrder)
{
    Database& survey = *t.app.db.SurveyDb;
    // Every Zahl is different, so a result tells which rows went in: O'Neill gives 2 + 5 = 7, with
    // Nr > 1 only 5. ONeill and O are near misses that must stay out.
    const std::tuple<int, const char*, int> rows[] = {{1, "O'Neill", 2}, {2, "O'Neill", 5}, {3, "ONeill", 7}, {4, "O", 11}};
    for (const auto& [nr, name, number] : rows)
        ASSERT_TRUE(survey.execute(QStringLiteral("INSERT INTO Werte (Nr, Wert, Zahl) VALUES (?, ?, ?)"),
                                   {nr, QString::fromLatin1(name), number}).ok());
    // The placeholders are filled from left to right: first the text for Wert, then the number for
    // Nr.
    const QString criteria = QStringLiteral("Wert = ? And Nr > ?");
    EXPECT_EQ(DSum(t.app, QStringLiteral("Zahl"), QStringLiteral("Werte"), criteria, {QStringLiteral("O'Neill"), 0}).toInt(), 7);
    EXPECT_EQ(DSum(t.app, QStringLiteral("Zahl"), QStringLiteral("Werte"), criteria, {QStringLiteral("O'Neill"), 1}).toInt(), 5);
    EXPECT_EQ(DSum(t.app, QStringLiteral("Zahl"), QStringLiteral("Werte"), criteria, {QStringLiteral("Nobody"), 0}),
              QVariant(0));
    EXPECT_EQ(DMax(t.app, QStringLiteral("Zahl"), QStringLiteral("Werte"), criteria, {QStringLiteral("O'Neill"), 0}).toInt(), 5);
    EXPECT_EQ(DMin(t.app, QStringLiteral("Zahl"), QStringLiteral("Werte"), criteria, {QStringLiteral("O'Neill"), 0}).toInt(), 2);
    EXPECT_EQ(DMin(t.app, QStringLiteral("Zahl"), QStringLiteral("Werte"), criteria, {QStringLiteral("O'Neill"), 1}).toInt(), 5);
    EXPECT_TRUE(t.ui.messages.isEmpty());
    // A failing statement is reported like the unbound one's.
    EXPECT_EQ(DSum(t.app, QStringLiteral("Zahl"), QStringLiteral("Fehlt"), criteria, {QStringLiteral("O'Neill"), 0}),
              QVariant(0));
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Fehler bei DSum: "));
}

TEST_F(DomainFunctionsTest, AFileReplacedWhileTheDatabasesWereClosedIsReadAnew)
{
    fill({1});
    // This read makes the functions meet the first file; had they kept it open or remembered it,
    // the last count would be 1 again.
    EXPECT_EQ(DCount(t.app, QStringLiteral("*"), QStringLiteral("Werte")), 1);
    // A restore closes the databases and puts another file in place.
    CloseDatabases(t.app);
    const QString copy = t.app.paths.SurveyDbDir + u"COPY.MDB";
    // The copy carries row 1 along, and row 2 is added to it alone, so the count tells the two
    // files apart: 1 in the old, 2 in the new.
    ASSERT_TRUE(compactDatabase(t.app.paths.SurveyDbPath, copy).ok());
    {
        auto c = Database::open(copy).value();
        ASSERT_TRUE(c->execute(QStringLiteral("INSERT INTO Werte (Nr) VALUES (2)")).ok());
    }
    // QFile::rename does not replace an existing file, so the old one has to go first.
    ASSERT_TRUE(QFile::remove(t.app.paths.SurveyDbPath));
    ASSERT_TRUE(QFile::rename(copy, t.app.paths.SurveyDbPath));
    EXPECT_EQ(DCount(t.app, QStringLiteral("*"), QStringLiteral("Werte")), 2);
}

}  // namespace

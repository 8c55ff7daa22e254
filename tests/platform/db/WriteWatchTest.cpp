// Write stamps and the watch over the rows one connection writes: what
// moves a stamp, what a watch lets pass and what it does not.
#include "DbFixture.h"

#include "platform/db/Recordset.h"
#include "platform/db/RowWriter.h"
#include "platform/db/WriteWatch.h"

#include <functional>

#include <memory>

#include <gtest/gtest.h>

using namespace platform::db;
using testing_support::DbFixture;

namespace {

// Runs one statement and fails the test with its text and the engine's description. The assertion
// leaves only this helper, so a test goes on after a failed statement and its later checks may
// fail as well.
void exec(Database& db, const QString& statement, const QVariantList& params = {})
{
    const auto done = db.execute(statement, params);
    ASSERT_TRUE(done.ok()) << statement.toStdString() << ": " << done.error().description.toStdString();
}

TEST(WriteStampTest, MovesWithEveryWriterAndNeverWithReading)
{
    DbFixture f;
    Database& db = *f.db;
    const WriteStamp first = WriteHistory::stamp(db);
    ASSERT_TRUE(first.valid());

    // Reading moves nothing.
    ASSERT_TRUE(db.scalar(QStringLiteral("SELECT Count(*) FROM Satz82")).ok());
    // WriteStamp compares as a whole, so equality here means that no part of it has moved.
    EXPECT_EQ(WriteHistory::stamp(db), first);

    // A write of its own, also one rolled back.
    exec(db, QStringLiteral("UPDATE Satz82 SET K82S = 7 WHERE zSNR = '123456'"));
    // Taken after the update, so that the rolled back delete below is measured against it alone
    // and not against the first stamp.
    const WriteStamp own = WriteHistory::stamp(db);
    EXPECT_NE(own, first);
    {
        // There is no commit, so the transaction is rolled back when the scope ends. The next
        // stamp must therefore be taken after the closing brace.
        Transaction tx(db);
        exec(db, QStringLiteral("DELETE * FROM Satz82"));
    }
    const WriteStamp undone = WriteHistory::stamp(db);
    // The rows are back as they were, yet the stamp has moved. A different stamp means that
    // something may have changed, not that the contents differ.
    EXPECT_NE(undone, own);

    // A commit of another connection.
    auto other = f.openDb(QStringLiteral("KVQPC.MDB"));
    ASSERT_TRUE(other);
    exec(*other, QStringLiteral("UPDATE Satz82 SET K82S = 8 WHERE zSNR = '123456'"));
    const WriteStamp afterOther = WriteHistory::stamp(db);
    EXPECT_NE(afterOther, undone);
    // The commit of another connection moves the stamp but leaves ownChanges alone, so the two
    // sources of change can be told apart.
    EXPECT_EQ(afterOther.ownChanges, undone.ownChanges);

    // The file opened again starts anew, whatever its counts.
    const WriteStamp before = WriteHistory::stamp(*other);
    other.reset();
    auto again = f.openDb(QStringLiteral("KVQPC.MDB"));
    EXPECT_NE(WriteHistory::stamp(*again).handle, before.handle);
}

TEST(WriteStampTest, AKeptStampBelongsToItsHandle)
{
    DbFixture f;
    Database& db = *f.db;
    const WriteStamp now = WriteHistory::stamp(db);
    WriteHistory::keep(db, QStringLiteral("pass"), now);
    EXPECT_EQ(WriteHistory::kept(db, QStringLiteral("pass")), now);
    // A name under which nothing was kept gives an empty result, which tests as false.
    EXPECT_FALSE(WriteHistory::kept(db, QStringLiteral("other")));

    // The second connection opens the same file, yet finds nothing under the name: kept stamps go
    // with the connection, not with the file.
    auto second = f.openDb(QStringLiteral("KVQPC.MDB"));
    EXPECT_FALSE(WriteHistory::kept(*second, QStringLiteral("pass")));
    // A stamp of another handle is not kept.
    WriteHistory::keep(*second, QStringLiteral("pass"), now);
    EXPECT_FALSE(WriteHistory::kept(*second, QStringLiteral("pass")));

    WriteHistory::forget(db, QStringLiteral("pass"));
    EXPECT_FALSE(WriteHistory::kept(db, QStringLiteral("pass")));

    // A closed database still answers, with a stamp that is not valid. Callers have to ask valid()
    // before they rely on a stamp.
    db.close();
    EXPECT_FALSE(WriteHistory::stamp(db).valid());
}

// Each case runs one statement under a fresh watch. The rows decide, not the wording: a delete
// that finds no row passes. A row must hold the key both before and after the write, so changing
// zSNR from 123456 to 654321 fails although the row was an own one at first.
TEST(KeyedWriteWatchTest, OnlyWritesOfTheKeysRowsInTheWatchedTablesPass)
{
    const QString mine = QStringLiteral("123456");
    const struct {
        const char* name;
        QString statement;
        bool onlyKeyed;
    } cases[] = {
        {"nothing written", QString(), true},
        {"own rows inserted", QStringLiteral("INSERT INTO Satz82 (zSNR, K82S) VALUES ('123456', 3)"), true},
        {"own rows changed", QStringLiteral("UPDATE Satz82 SET K82S = 3 WHERE zSNR = '123456'"), true},
        {"own rows deleted", QStringLiteral("DELETE * FROM Satz82 WHERE zSNR = '123456'"), true},
        {"a delete that finds no row", QStringLiteral("DELETE * FROM Satz81 WHERE K81SatzID < 0"), true},
        {"another school's row inserted", QStringLiteral("INSERT INTO Satz82 (zSNR, K82S) VALUES ('654321', 3)"), false},
        {"a row without school inserted", QStringLiteral("INSERT INTO Satz82 (K82S) VALUES (3)"), false},
        {"the key of an own row changed", QStringLiteral("UPDATE Satz82 SET zSNR = '654321' WHERE zSNR = '123456'"),
         false},
        {"a whole table emptied", QStringLiteral("DELETE * FROM Satz82"), false},
        {"a table not watched", QStringLiteral("DELETE * FROM Orte"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DbFixture f;
        Database& db = *f.db;
        // A row of another school, so that emptying the whole table is certain to hit one. It is
        // written before the watch begins and so does not count against it.
        exec(db, QStringLiteral("INSERT INTO Satz82 (zSNR, K82S) VALUES ('654321', 1)"));
        // Gives the delete from Orte a row to remove; on an empty table that case would show
        // nothing.
        exec(db, QStringLiteral("INSERT INTO Orte (Name) VALUES ('Köln')"));
        // The table satz82 and the field ZSNR are spelled here in another case than in the
        // statements, so the watch has to match names whatever their case.
        KeyedWriteWatch watch(db, {QStringLiteral("Satz81"), QStringLiteral("satz82")}, QStringLiteral("ZSNR"), mine);
        // The first case has no statement at all: a watch that saw nothing must answer true.
        if (!c.statement.isEmpty())
            exec(db, c.statement);
        EXPECT_EQ(watch.onlyKeyedRows(), c.onlyKeyed);
    }
}

TEST(KeyedWriteWatchTest, WritesToTablesInTurnAreEachJudgedByTheirOwnTable)
{
    DbFixture f;
    Database& db = *f.db;
    exec(db, QStringLiteral("INSERT INTO Orte (Name) VALUES ('Köln')"));
    KeyedWriteWatch watch(db, {QStringLiteral("Satz81"), QStringLiteral("Satz82")}, QStringLiteral("zSNR"),
                          QStringLiteral("123456"));
    // The steps run one after another under the same watch, so the answers build up. The fifth
    // writes a row of school 654321 and turns the answer to false; the sixth writes an own row
    // again, and the answer must stay false.
    const std::pair<QString, bool> steps[] = {
        {QStringLiteral("INSERT INTO Satz82 (zSNR, K82S) VALUES ('123456', 3)"), true},
        {QStringLiteral("DELETE * FROM Orte"), true},
        {QStringLiteral("UPDATE Satz81 SET K81S = 1 WHERE zSNR = '123456'"), true},
        {QStringLiteral("INSERT INTO Orte (Name) VALUES ('Bonn')"), true},
        {QStringLiteral("INSERT INTO Satz82 (zSNR, K82S) VALUES ('654321', 3)"), false},
        {QStringLiteral("INSERT INTO Satz82 (zSNR, K82S) VALUES ('123456', 4)"), false},
    };
    for (const auto& [statement, onlyKeyed] : steps) {
        SCOPED_TRACE(statement.toStdString());
        exec(db, statement);
        EXPECT_EQ(watch.onlyKeyedRows(), onlyKeyed);
    }
}

TEST(KeyedWriteWatchTest, AWatchedTableComingBackAfterManyOthersIsStillJudged)
{
    DbFixture f;
    Database& db = *f.db;
    // Each of these tables has a zSNR field too, so only its name tells it from a watched one.
    constexpr int kOthers = 12;  // more tables than a watch keeps in mind
    for (int i = 0; i < kOthers; ++i)
        exec(db, u"CREATE TABLE Andere" + QString::number(i) + u" (zSNR TEXT(6))");
    KeyedWriteWatch watch(db, {QStringLiteral("Satz81"), QStringLiteral("Satz82")}, QStringLiteral("zSNR"),
                          QStringLiteral("123456"));
    // In the first round Satz81 is met only after the twelve other tables; in the second round
    // Satz82 comes back after they have all passed. Both must still be known as watched.
    for (int round = 0; round < 2; ++round) {
        exec(db, QStringLiteral("UPDATE Satz82 SET K82S = 2 WHERE zSNR = '123456'"));
        for (int i = 0; i < kOthers; ++i)
            exec(db, u"INSERT INTO Andere" + QString::number(i) + u" (zSNR) VALUES ('654321')");
        // The ids are 10 and 11, so each round adds a class of its own.
        exec(db, QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR) VALUES (?, '123456')"), {10 + round});
        EXPECT_TRUE(watch.onlyKeyedRows()) << round;
    }
    // The last write proves that the true answers above did not come from a watch that had lost
    // sight of Satz82.
    exec(db, QStringLiteral("INSERT INTO Satz82 (zSNR, K82S) VALUES ('654321', 3)"));
    EXPECT_FALSE(watch.onlyKeyedRows());
}

TEST(KeyedWriteWatchTest, OneListWatchedSchoolAfterSchoolFollowsTheTablesAsTheyAreNow)
{
    DbFixture f;
    Database& db = *f.db;
    // The same list object each time, as a cleaning passes it for every
    // school; between the watches the tables change.
    const QStringList tables{QStringLiteral("Satz82"), QStringLiteral("Extra")};
    // A row of another school, used wherever a watch has to show that it really looks at Extra.
    const QString other = QStringLiteral("INSERT INTO Extra (zSNR) VALUES ('654321')");
    // The list is captured by reference, so each watch made here gets the very same object. The
    // watch is returned by pointer and ends with the block that holds it, which frees the handle's
    // hook for the next one.
    const auto watchOf = [&](const QString& field) {
        return std::make_unique<KeyedWriteWatch>(db, tables, field, QStringLiteral("123456"));
    };
    {
        // No such table yet: nothing can be written to it.
        auto watch = watchOf(QStringLiteral("zSNR"));
        EXPECT_TRUE(watch->onlyKeyedRows());
    }
    exec(db, QStringLiteral("CREATE TABLE Extra (zSNR TEXT(6), N INTEGER)"));
    {
        auto watch = watchOf(QStringLiteral("zSNR"));
        exec(db, other);
        // The watch before this one found no table Extra. Had that finding been kept for the list,
        // this row would pass unseen.
        EXPECT_FALSE(watch->onlyKeyedRows());
    }
    {
        // Another field of the same list: Extra's rows have no N of the key.
        auto watch = watchOf(QStringLiteral("N"));
        exec(db, QStringLiteral("INSERT INTO Extra (zSNR, N) VALUES ('123456', 5)"));
        // The row holds zSNR 123456 and would pass under that field, but the watch compares N,
        // which is 5. So what is known of a list must not be carried over from one field to
        // another.
        EXPECT_FALSE(watch->onlyKeyedRows());
    }
    {
        // A list with the same names in a new object is the same watch.
        auto watch = std::make_unique<KeyedWriteWatch>(db, QStringList{QStringLiteral("Satz82"), QStringLiteral("Extra")},
                                                        QStringLiteral("zSNR"), QStringLiteral("123456"));
        exec(db, QStringLiteral("INSERT INTO Extra (zSNR) VALUES ('123456')"));
        // The own row passes first and the foreign one fails after it, so the watch neither
        // refuses the table altogether nor overlooks it.
        EXPECT_TRUE(watch->onlyKeyedRows());
        exec(db, other);
        EXPECT_FALSE(watch->onlyKeyedRows());
    }
    // The table has to go first, since the view takes over its name.
    exec(db, QStringLiteral("DROP TABLE Extra"));
    exec(db, QStringLiteral("CREATE VIEW Extra AS SELECT zSNR FROM Satz82"));
    {
        // A view among the tables: its rows lie elsewhere, the safe answer.
        auto watch = watchOf(QStringLiteral("zSNR"));
        // Nothing has been written since the watch began: the view alone makes the answer false.
        EXPECT_FALSE(watch->onlyKeyedRows());
    }
}

TEST(KeyedWriteWatchTest, TheSafeAnswerWhereTheWatchCannotSee)
{
    DbFixture f;
    Database& db = *f.db;
    const QStringList tables{QStringLiteral("Satz82")};
    {
        KeyedWriteWatch first(db, tables, QStringLiteral("zSNR"), QStringLiteral("123456"));
        // A second watch at the same time cannot take the handle's hook.
        KeyedWriteWatch second(db, tables, QStringLiteral("zSNR"), QStringLiteral("123456"));
        // The failed attempt of the second watch does not disturb the first, which keeps the hook
        // and its answer.
        EXPECT_TRUE(first.onlyKeyedRows());
        // False although nothing was written: a watch without the hook cannot know, and so must
        // not claim that only the key's rows were touched.
        EXPECT_FALSE(second.onlyKeyedRows());
    }
    {
        // The first one gave the hook back.
        KeyedWriteWatch again(db, tables, QStringLiteral("zSNR"), QStringLiteral("123456"));
        exec(db, QStringLiteral("INSERT INTO Satz82 (zSNR, K82S) VALUES ('123456', 3)"));
        EXPECT_TRUE(again.onlyKeyedRows());
    }
    {
        // A watched table without the field.
        exec(db, QStringLiteral("INSERT INTO Orte (Name) VALUES ('Köln')"));
        KeyedWriteWatch watch(db, {QStringLiteral("Orte")}, QStringLiteral("zSNR"), QStringLiteral("123456"));
        exec(db, QStringLiteral("DELETE * FROM Orte"));
        EXPECT_FALSE(watch.onlyKeyedRows());
    }
    {
        // The handle let go meanwhile: what was written then went unseen.
        KeyedWriteWatch watch(db, tables, QStringLiteral("zSNR"), QStringLiteral("123456"));
        // This block comes last because the handle stays closed. The watch outlives the closing
        // here and must still answer and end without an open connection.
        db.close();
        EXPECT_FALSE(watch.onlyKeyedRows());
    }
}

// Adds one row through a row writer: the fields and their values.
void writeRow(Database& db, const QString& table, const QList<std::pair<QString, QVariant>>& fields)
{
    // The values are set in the order given, and the row is stored only by insert(). A failed step
    // ends this helper, not the test that called it.
    auto w = RowWriter::open(db, table);
    ASSERT_TRUE(w.ok());
    for (const auto& [name, value] : fields)
        ASSERT_TRUE(w.value()->setValue(name, value).ok()) << name.toStdString();
    ASSERT_TRUE(w.value()->insert().ok());
}

// What the watch tells of each watched table, for every way a row can be
// written: statements, a row writer, a recordset, a savepoint rolled back.
TEST(KeyedWriteWatchTest, WhatWasWrittenToEachTableIsToldWhereTheWatchCanTell)
{
    const QString k81 = QStringLiteral("Satz81");
    const QString k82 = QStringLiteral("Satz82");
    const struct {
        const char* name;
        std::function<void(Database&)> write;
        // The expected answers for each table: written stands for any write, changed for an update
        // or delete, idChanged for an update of K81SatzID or a delete. An insert sets only the
        // first, an update of K81S the first two, and a delete all three, since it takes the id
        // away with the row.
        bool written81, changed81, idChanged81, written82, changed82;
    } cases[] = {
        {"nothing", [](Database&) {}, false, false, false, false, false},
        {"a delete that finds no row", [](Database& db) { exec(db, QStringLiteral("DELETE * FROM Satz81 WHERE K81SatzID < 0")); },
         false, false, false, false, false},
        {"a class inserted", [](Database& db) { exec(db, QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR) VALUES (9, '123456')")); },
         true, false, false, false, false},
        {"a class's other field changed",
         [](Database& db) { exec(db, QStringLiteral("UPDATE Satz81 SET K81S = 1 WHERE zSNR = '123456'")); }, true, true,
         false, false, false},
        {"a class's id changed",
         [](Database& db) { exec(db, QStringLiteral("UPDATE Satz81 SET K81SatzID = 10 WHERE K81SatzID = 1")); }, true,
         true, true, false, false},
        {"a class deleted", [](Database& db) { exec(db, QStringLiteral("DELETE * FROM Satz81 WHERE K81SatzID = 2")); },
         true, true, true, false, false},
        {"a detail deleted", [](Database& db) { exec(db, QStringLiteral("DELETE * FROM Satz82 WHERE zSNR = '123456'")); },
         false, false, false, true, true},
        {"a detail written by a row writer",
         [](Database& db) { writeRow(db, QStringLiteral("Satz82"), {{QStringLiteral("zSNR"), QStringLiteral("123456")}}); },
         false, false, false, true, false},
        {"a detail added by a recordset",
         [](Database& db) {
             auto rs = db.openRecordset(QStringLiteral("Satz82"));
             ASSERT_TRUE(rs.ok());
             ASSERT_TRUE(rs.value()->addNew().ok());
             ASSERT_TRUE(rs.value()->setValue(QStringLiteral("zSNR"), QStringLiteral("123456")).ok());
             ASSERT_TRUE(rs.value()->update().ok());
         },
         false, false, false, true, false},
        {"a detail added in a savepoint rolled back",
         [](Database& db) {
             Transaction outer(db);
             {
                 // The inner transaction ends without a commit and only the outer one is
                 // committed, so the row is gone in the end. The watch still reports Satz82 as
                 // written: it saw the insert and does not take it back.
                 Transaction inner(db);
                 exec(db, QStringLiteral("INSERT INTO Satz82 (zSNR, K82S) VALUES ('123456', 2)"));
             }
             ASSERT_TRUE(outer.commit().ok());
         },
         false, false, false, true, false},
        // Outside the key's rows the watch can tell nothing more.
        {"another school's detail",
         [](Database& db) { exec(db, QStringLiteral("INSERT INTO Satz82 (zSNR, K82S) VALUES ('654321', 3)")); }, true,
         true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DbFixture f;
        Database& db = *f.db;
        // The watch is given satz81 but asked about Satz81, and further down about k81satzid, so
        // these questions ignore case as well.
        KeyedWriteWatch watch(db, {QStringLiteral("satz81"), k82}, QStringLiteral("zSNR"), QStringLiteral("123456"));
        c.write(db);
        EXPECT_EQ(watch.mayHaveWritten(k81), c.written81);
        EXPECT_EQ(watch.mayHaveChangedOrDeleted(k81), c.changed81);
        EXPECT_EQ(watch.mayHaveChangedOrDeleted(k81, QStringLiteral("k81satzid")), c.idChanged81);
        // The expected value is that of the whole table, also where only K81SatzID was changed.
        // The watch then answers true for K81S though that field was not touched: true means no
        // more than that it may have changed.
        EXPECT_EQ(watch.mayHaveChangedOrDeleted(k81, QStringLiteral("K81S")), c.changed81);
        EXPECT_EQ(watch.mayHaveWritten(k82), c.written82);
        EXPECT_EQ(watch.mayHaveChangedOrDeleted(k82), c.changed82);
        // A table not watched: the watch cannot tell.
        EXPECT_TRUE(watch.mayHaveWritten(QStringLiteral("Orte")));
    }
}

// A row writer tells the watch the key of the rows it adds; the answer must
// be the one the engine's own view of the row gives.
TEST(KeyedWriteWatchTest, RowsOfARowWriterAreJudgedByTheKeyTheyStore)
{
    const QString mine = QStringLiteral("123456");
    using Fields = QList<std::pair<QString, QVariant>>;
    const QString key = QStringLiteral("zSNR");
    // The key is judged as the row stores it, not as it was handed over: the number 123456 becomes
    // text in Satz82 and matches, while the text 123456 becomes a number in Zahlen and does not. A
    // Null key and a key never set both count as foreign.
    const struct {
        const char* name;
        QString table;
        Fields fields;
        bool onlyKeyed;
    } cases[] = {
        {"the key's row", QStringLiteral("Satz82"), {{key, mine}, {QStringLiteral("K82S"), 4}}, true},
        {"another key", QStringLiteral("Satz82"), {{key, QStringLiteral("654321")}}, false},
        {"a Null key", QStringLiteral("Satz82"), {{key, QVariant()}, {QStringLiteral("K82S"), 4}}, false},
        {"no key set", QStringLiteral("Satz82"), {{QStringLiteral("K82S"), 4}}, false},
        {"a number as the key", QStringLiteral("Satz82"), {{key, 123456}}, true},
        // The field stores the text as a number: the row does not hold it.
        {"a key field that keeps numbers", QStringLiteral("Zahlen"), {{key, mine}}, false},
        {"a table not watched", QStringLiteral("Orte"), {{QStringLiteral("Name"), QStringLiteral("Bonn")}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DbFixture f;
        Database& db = *f.db;
        // Created before the watch and in every case, as the watch always lists this table.
        exec(db, QStringLiteral("CREATE TABLE Zahlen (zSNR ZAHL)"));
        KeyedWriteWatch watch(db, {QStringLiteral("Satz82"), QStringLiteral("Zahlen")}, key, mine);
        writeRow(db, c.table, c.fields);
        EXPECT_EQ(watch.onlyKeyedRows(), c.onlyKeyed);
        // The rows that follow by statement are judged as before.
        exec(db, QStringLiteral("INSERT INTO Satz82 (zSNR) VALUES ('123456')"));
        // An own row leaves the answer as it was: it neither spoils a true one nor heals a false
        // one.
        EXPECT_EQ(watch.onlyKeyedRows(), c.onlyKeyed);
        exec(db, QStringLiteral("INSERT INTO Satz82 (zSNR) VALUES ('654321')"));
        // The key told by the row writer holds for its own row only. If it lingered, this foreign
        // row would pass in the first case.
        EXPECT_FALSE(watch.onlyKeyedRows());
    }
}

}  // namespace

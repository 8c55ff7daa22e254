/*
 * Runs the database layer against real files in a fixture's own folder and checks what it stores,
 * refuses and reports. Most tests act through a Database or a recordset and read the outcome back
 * with DbFixture::rows, which gives one text: fields parted by a bar, rows by a semicolon, Null as
 * <null>. Refusals are told apart by their error numbers. Where the layer would hide or refuse
 * something, a test opens the same file with SQLite directly. The file creation mask and the fault
 * hook reach beyond a fixture, so the tests that change them also put them back.
 */
#include "DbFixture.h"

#include "platform/db/DeclaredType.h"
#include "platform/db/Faults.h"
#include "platform/db/JetValues.h"
#include "platform/db/Password.h"

#include <QFile>

#include <functional>

#include <openssl/evp.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <limits>

using namespace platform::db;
using testing_support::DbFixture;

namespace {

// The name is put into the statement as it is, so a caller may add a condition: "Orte WHERE Name =
// 'KÖLN'" works too. A statement that fails comes back as a text such as "error 3078", not as a
// failed assertion.
QString count(Database& db, const char* table)
{
    return DbFixture::rows(db, u"SELECT Count(*) FROM " + QString::fromUtf8(table));
}

// Stores a text or a whole number into row 3's date field past the layer,
// as a file made elsewhere may hold it.
void StoreInDateFieldRaw(DbFixture& f, const QVariant& value)
{
    // A fatal assertion in here leaves this function only; the calling test goes on.
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(f.path(QStringLiteral("KVQPC.MDB")).toUtf8().constData(), &handle), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(handle, "UPDATE Satz81 SET \"geprüft\" = ?1 WHERE K81SatzID = 3", -1, &st, nullptr),
              SQLITE_OK);
    // The text is bound with SQLITE_TRANSIENT, so SQLite makes its own copy: the bytes of toUtf8()
    // are gone when this line ends, before the statement is stepped. Anything that is not a text
    // is bound as a whole number.
    if (value.typeId() == QMetaType::QString)
        sqlite3_bind_text(st, 1, value.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
    else
        sqlite3_bind_int64(st, 1, value.toLongLong());
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    // The statement goes before the connection, because sqlite3_close refuses to close while a
    // prepared statement is left. The update was committed by its own step, as no transaction is
    // open, so the fixture's connection can read it.
    sqlite3_finalize(st);
    sqlite3_close(handle);
}

// Leaving the block destroys the Transaction, and without a commit that undoes its work. The first
// block therefore leaves the rows 5 and 10 as they were; the second shows that an inner
// transaction undoes its own row without touching the outer one's work.
TEST(DatabaseTest, ATransactionThatIsNotCommittedLeavesTheOldRows)
{
    DbFixture f;
    {
        // The braces matter: tx must be gone before the rows are read below, or the reading would
        // still see the deletion.
        Transaction tx(*f.db);
        ASSERT_TRUE(tx.started().ok());
        ASSERT_TRUE(f.db->execute(QStringLiteral("DELETE * FROM Satz82 WHERE zSNR = '123456'")).ok());
        ASSERT_TRUE(f.db->execute(QStringLiteral("INSERT INTO Satz82 (zSNR, K82S) VALUES ('123456', 1)")).ok());
        // A failure half-way: the transaction ends without commit.
    }
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT K82S FROM Satz82 WHERE zSNR = '123456' ORDER BY K82S")),
              QStringLiteral("5;10"));
    {
        Transaction tx(*f.db);
        ASSERT_TRUE(f.db->execute(QStringLiteral("DELETE * FROM Satz82 WHERE zSNR = '123456'")).ok());
        {
            // Ends without commit, so the row with 2 disappears, while the deletion before it and
            // the row with 1 after it are kept by the outer commit. That is why a single row is
            // left at the end.
            Transaction inner(*f.db);  // nested: a savepoint
            ASSERT_TRUE(f.db->execute(QStringLiteral("INSERT INTO Satz82 (zSNR, K82S) VALUES ('123456', 2)")).ok());
        }
        ASSERT_TRUE(f.db->execute(QStringLiteral("INSERT INTO Satz82 (zSNR, K82S) VALUES ('123456', 1)")).ok());
        ASSERT_TRUE(tx.commit().ok());
    }
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT K82S FROM Satz82 WHERE zSNR = '123456'")),
              QStringLiteral("1"));
    // The commit of tx ended the outermost transaction, so there is nothing left to commit, which
    // is error 3034.
    EXPECT_EQ(f.db->commit().error().number, 3034);
}

// A rollback must take back not only the rows and definitions in the file but also what the open
// connection knows of them. Each case therefore uses the new field and table before the rollback
// and asks for them again afterwards, through the schema calls, a recordset and plain statements.
TEST(DatabaseTest, ARollbackUndoesTheDefinitionsMadeInItsTransaction)
{
    const struct {
        const char* name;
        bool savepoint;  // undone at a savepoint inside an outer transaction
        bool withDefinitions;
    } cases[] = {
        {"rows only", false, false},
        {"a field and a table", false, true},
        {"a field and a table in a savepoint", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DbFixture f;
        Database& db = *f.db;
        // Statements read before, so that the connection knows them.
        ASSERT_EQ(DbFixture::rows(db, QStringLiteral("SELECT Count(*) FROM Satz82")), QStringLiteral("3"));
        ASSERT_TRUE(db.beginTransaction().ok());
        // The second begin opens a savepoint inside the first transaction. The rollback below then
        // ends just this inner level, and the outer one is committed separately.
        if (c.savepoint) {
            ASSERT_TRUE(db.beginTransaction().ok());
        }
        ASSERT_TRUE(db.execute(QStringLiteral("DELETE * FROM Satz82")).ok());
        if (c.withDefinitions) {
            ASSERT_TRUE(db.addField(QStringLiteral("Satz82"), FieldDef{QStringLiteral("K82Neu"), FieldType::Integer}).ok());
            ASSERT_TRUE(db.createTable(TableDef{QStringLiteral("Neu"), {FieldDef{QStringLiteral("Wert"), FieldType::Long}}, {}})
                            .ok());
            // These two statements succeed here and are repeated word for word after the rollback,
            // where they must fail. A prepared statement or a remembered definition that outlived
            // the rollback would show up there.
            ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Satz82 (zSNR, K82Neu) VALUES ('1', 1)")).ok());
            ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Neu (Wert) VALUES (1)")).ok());
            // The recordset lives in this block, so it is closed before the rollback runs.
            auto rs = db.openRecordset(QStringLiteral("SELECT * FROM Satz82"));
            ASSERT_TRUE(rs.ok());
            EXPECT_TRUE(rs.value()->hasField(QStringLiteral("K82Neu")));
        }
        ASSERT_TRUE(db.rollback().ok());
        if (c.savepoint) {
            // The outer transaction is still open after the inner rollback. It has nothing of its
            // own to write, so the checks below expect the same in all cases.
            ASSERT_TRUE(db.commit().ok());
        }

        EXPECT_EQ(DbFixture::rows(db, QStringLiteral("SELECT Count(*) FROM Satz82")), QStringLiteral("3"));
        EXPECT_FALSE(db.fieldExists(QStringLiteral("Satz82"), QStringLiteral("K82Neu")));
        EXPECT_FALSE(db.tableExists(QStringLiteral("Neu")));
        auto rs = db.openRecordset(QStringLiteral("SELECT * FROM Satz82"));
        ASSERT_TRUE(rs.ok());
        // The same text as inside the transaction, which must now give the old list of fields.
        EXPECT_FALSE(rs.value()->hasField(QStringLiteral("K82Neu")));
        EXPECT_FALSE(db.execute(QStringLiteral("INSERT INTO Satz82 (zSNR, K82Neu) VALUES ('1', 1)")).ok());
        EXPECT_FALSE(db.execute(QStringLiteral("INSERT INTO Neu (Wert) VALUES (1)")).ok());
        // The statements of the rows still work after the rollback.
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Satz82 (zSNR, K82S) VALUES ('1', 4)")).ok());
        // The three rows that the rollback brought back and the one just added make four.
        EXPECT_EQ(DbFixture::rows(db, QStringLiteral("SELECT Count(*) FROM Satz82")), QStringLiteral("4"));
    }
}

// Goes through the definitions of tables, fields and indexes. Names are found in any case, umlauts
// included, and each clash or missing item has its own number: 3191 for a field that is there,
// 3010 for a table, 3375 for an index, 3265 for an item that is not found.
TEST(DatabaseTest, TableDefinitions)
{
    DbFixture f;
    auto& db = *f.db;
    EXPECT_EQ(db.tableNames(), (QStringList{QStringLiteral("Orte"), QStringLiteral("Satz81"), QStringLiteral("Satz82")}));
    EXPECT_TRUE(db.tableExists(QStringLiteral("SATZ81")));
    EXPECT_EQ(db.canonicalTableName(QStringLiteral("satz82")), std::optional<QString>(QStringLiteral("Satz82")));
    EXPECT_TRUE(db.fieldExists(QStringLiteral("satz81"), QStringLiteral("GEPRÜFT")));

    // The default is given as an SQL literal with its own quotes. Rows that were there before get
    // it as well, so row 1 reads x at once.
    ASSERT_TRUE(db.addField(QStringLiteral("Satz81"), FieldDef{QStringLiteral("K81Neu"), FieldType::Text, 4,
                                                                false, false, QStringLiteral("'x'")}).ok());
    EXPECT_EQ(DbFixture::rows(db, QStringLiteral("SELECT K81Neu FROM Satz81 WHERE K81SatzID = 1")), QStringLiteral("x"));
    // The name differs from the field just added in case alone and still counts as taken.
    EXPECT_EQ(db.addField(QStringLiteral("Satz81"), FieldDef{QStringLiteral("k81neu"), FieldType::Text, 4}).error().number,
              3191);
    EXPECT_EQ(db.createTable(TableDef{QStringLiteral("satz81"), {FieldDef{QStringLiteral("a")}}, {}}).error().number,
              3010);
    ASSERT_TRUE(db.createIndex(QStringLiteral("Satz82"), IndexDef{QStringLiteral("PrimaryKey"),
                                                                  {QStringLiteral("K82SatzID")}, true}).ok());
    // The name alone decides: an index over another field is refused when its name is in use in
    // the table.
    EXPECT_EQ(db.createIndex(QStringLiteral("Satz82"), IndexDef{QStringLiteral("PrimaryKey"),
                                                                {QStringLiteral("K82S")}}).error().number,
              3375);
    EXPECT_TRUE(db.indexNames(QStringLiteral("Satz82")).contains(QStringLiteral("PrimaryKey")));
    // An index goes by its name in any case; one that is not there is no
    // item of the table.
    ASSERT_TRUE(db.dropIndex(QStringLiteral("satz82"), QStringLiteral("primarykey")).ok());
    EXPECT_FALSE(db.indexNames(QStringLiteral("Satz82")).contains(QStringLiteral("PrimaryKey")));
    EXPECT_EQ(db.dropIndex(QStringLiteral("Satz82"), QStringLiteral("PrimaryKey")).error().number, 3265);
    // A table that does not exist gives the same number as an index that does not exist.
    EXPECT_EQ(db.dropIndex(QStringLiteral("Satz99"), QStringLiteral("PrimaryKey")).error().number, 3265);

    // The fields come in the order of the table, so the counter is first and the text field of six
    // characters second.
    const auto fields = db.fields(QStringLiteral("Satz81"));
    ASSERT_TRUE(fields.ok());
    EXPECT_EQ(fields.value().first().name, QStringLiteral("K81SatzID"));
    EXPECT_TRUE(fields.value().first().autoIncrement);
    EXPECT_EQ(fields.value().at(1).type, FieldType::Text);
    EXPECT_EQ(fields.value().at(1).size, 6);
    EXPECT_EQ(db.fields(QStringLiteral("Nix")).error().number, 3265);
}

// Two functions read a declared type, one from a QString and one from plain UTF-8 characters. Each
// case runs through both and must give the same type and size, so a change to one has to be made
// in the other too.
TEST(DatabaseTest, DeclaredTypesAreReadAlikeAsTextsAndAsTheEnginesCharacters)
{
    struct Case {
        const char* declared;
        FieldType type;
        int size;
    };
    // A known text type without a size that can be read gets 255, as CHAR does. Digits too large
    // for an int, such as 99999999999, give 0 instead. An empty or unknown type name falls back to
    // Text with size 0. The long runs of blanks show that blanks before the name are dropped
    // however many there are, while blanks inside the parentheses spoil the size.
    const Case cases[] = {
        {"VARCHAR(6)", FieldType::Text, 6},
        {"  varchar ( 6 )", FieldType::Text, 255},  // blanks inside are no size
        {"\tText(40)\r\n", FieldType::Text, 40},
        {"CHAR", FieldType::Text, 255},
        {"NVARCHAR(x)(12)", FieldType::Text, 12},     // the first size that reads
        {"VARCHAR(99999999999)", FieldType::Text, 0},  // no whole number: no size
        {"BIT", FieldType::Boolean, 0},
        {"yesno", FieldType::Boolean, 0},
        {"TINYINT", FieldType::Byte, 0},
        {"SmallInt", FieldType::Integer, 0},
        {"INTEGER", FieldType::Long, 0},
        {"counter", FieldType::Long, 0},
        {"DECIMAL(10,2)", FieldType::Currency, 0},
        {"FLOAT", FieldType::Single, 0},
        {"REAL", FieldType::Double, 0},
        {" DATETIME ", FieldType::Date, 0},
        {"LONGBINARY", FieldType::Binary, 0},
        {"MEMO", FieldType::Memo, 0},
        {"LONGTEXT", FieldType::Memo, 0},
        {"", FieldType::Text, 0},
        {"GEOMETRY", FieldType::Text, 0},
        {"DATETIME\xc2\xa0", FieldType::Date, 0},  // a no-break space is trimmed too
        {"VARCHAR(\xef\xbc\x95)", FieldType::Text, 255},  // a wide digit is no size
        {"VARCHAR(                                                            7)", FieldType::Text, 255},
        {"                                                              VARCHAR(7)", FieldType::Text, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declared);
        // Starts at -1, which no case expects, so a function that leaves the size unset is
        // noticed.
        int asText = -1;
        int asCharacters = -1;
        EXPECT_EQ(fieldTypeOfDeclared(QString::fromUtf8(c.declared), &asText), c.type);
        EXPECT_EQ(asText, c.size);
        EXPECT_EQ(fieldTypeOfDeclaredText(c.declared, &asCharacters), c.type);
        EXPECT_EQ(asCharacters, c.size);
    }
}

// Each value is put into the same field of row 3 past the layer and then read twice, by
// firstColumn and through a recordset. Both ways must agree, so the rules for reading dates have
// to be the same in both.
TEST(DatabaseTest, DateFieldsReadWhatAFileMadeElsewhereHoldsAsDatesOrAsItself)
{
    DbFixture f;
    // Texts and whole numbers a file made elsewhere may hold in a date
    // field (a number counts days from 30.12.1899); each is read by a
    // statement and by a recordset. What is no day stays what it is.
    struct Case {
        QVariant stored;
        QVariant read;
    };
    // Midnight is dropped and gives a plain date, any other time gives a date with time in UTC.
    // The number 45000 is 15.03.2023, 0 is the start of the count and -1 the day before it.
    // Numbers too far out for a date stay numbers: 200000000 comes back as an int, and
    // 5000000000000, which does not fit an int, as a qlonglong. The 30th of February and the form
    // with slashes stay texts.
    const Case cases[] = {
        {QStringLiteral("2023-05-02"), QDate(2023, 5, 2)},
        {QStringLiteral("2024-02-29"), QDate(2024, 2, 29)},
        {QStringLiteral("0001-01-01"), QDate(1, 1, 1)},
        {QStringLiteral("2023-05-02 00:00:00"), QDate(2023, 5, 2)},
        {QStringLiteral("2023-05-02 10:30:00"), QDateTime(QDate(2023, 5, 2), QTime(10, 30), Qt::UTC)},
        {QStringLiteral(" 2023-05-02"), QDate(2023, 5, 2)},
        {QStringLiteral("02.05.2023"), QDate(2023, 5, 2)},
        {QStringLiteral("2023-02-30"), QStringLiteral("2023-02-30")},
        {QStringLiteral("2023-05-0x"), QStringLiteral("2023-05-0x")},
        {QStringLiteral("2023/05/02"), QStringLiteral("2023/05/02")},
        {45000, QDate(2023, 3, 15)},
        {0, QDate(1899, 12, 30)},
        {-1, QDate(1899, 12, 29)},
        {200000000, 200000000},
        {-200000000, -200000000},
        {5000000000000LL, QVariant::fromValue<qlonglong>(5000000000000LL)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        // Written on another connection while the fixture's own stays open, so each reading must
        // fetch the new value and not repeat that of the case before.
        StoreInDateFieldRaw(f, c.stored);
        const auto column = f.db->firstColumn(QStringLiteral("SELECT geprüft FROM Satz81 WHERE K81SatzID = 3"));
        ASSERT_TRUE(column.ok());
        ASSERT_EQ(column.value().size(), 1);
        EXPECT_EQ(column.value().constFirst(), c.read);
        // Compared separately, because two QVariants can be equal across types, an int and a
        // qlonglong of the same value for instance.
        EXPECT_EQ(column.value().constFirst().typeId(), c.read.typeId());
        auto rs = f.db->openRecordset(QStringLiteral("SELECT * FROM Satz81 WHERE K81SatzID = 3"));
        ASSERT_TRUE(rs.ok());
        EXPECT_EQ(rs.value()->value(QStringLiteral("geprüft")), c.read);
    }
}

// A parameter that is a text is checked and brought into the stored form on its way into a date
// field. The result is read with SQLite directly, since the layer would turn it into a date and
// hide how it was written.
TEST(DatabaseTest, TextsWrittenToADateFieldAreStoredInTheirStoredForm)
{
    DbFixture f;
    // Returns a value, so it can use EXPECT only: a fatal assertion needs a function that returns
    // void.
    const auto storedText = [&]() -> QString {
        sqlite3* handle = nullptr;
        EXPECT_EQ(sqlite3_open(f.path(QStringLiteral("KVQPC.MDB")).toUtf8().constData(), &handle), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(handle, "SELECT \"geprüft\" FROM Satz81 WHERE K81SatzID = 3", -1, &st, nullptr),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
        // QString takes a copy here, before finalizing the statement frees the characters that
        // SQLite handed out.
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(handle);
        return text;
    };
    // Texts already in the stored form stay as they are; every other form of
    // a date, midnight with its time included, becomes the stored form; what
    // is no date is refused as a recordset's field refuses it (3421), and
    // the field keeps what it held.
    struct Case {
        const char* written;
        const char* stored;  // empty: refused
    };
    // The hour may be written with one digit and the date may be parted from the time by a T.
    // Refused are a day the year does not have (2023 is no leap year), the hour 24, the minute 60
    // and a letter among the digits.
    const Case cases[] = {
        {"2024-02-29", "2024-02-29"},
        {"2024-02-29 07:05:09", "2024-02-29 07:05:09"},
        {"2024-02-29 00:00:00", "2024-02-29"},
        {"2024-02-29T07:05:09", "2024-02-29 07:05:09"},
        {"2024-02-29 7:05:09", "2024-02-29 07:05:09"},
        {" 2024-02-29", "2024-02-29"},
        {"29.02.2024", "2024-02-29"},
        {"0999-01-01", "0999-01-01"},
        {"2023-02-29", ""},
        {"2024-02-29 24:00:00", ""},
        {"2024-02-29 10:60:00", ""},
        {"2024-0a-29", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        // Taken anew for each case, as the field holds whatever the last accepted text left there.
        // After a refusal exactly this must still stand.
        const QString before = storedText();
        const auto written = f.db->execute(QStringLiteral("UPDATE Satz81 SET geprüft = ? WHERE K81SatzID = 3"),
                                           {QString::fromUtf8(c.written)});
        // Tests the first character, which is the closing zero when the case expects a refusal.
        if (*c.stored == 0) {
            ASSERT_FALSE(written.ok());
            EXPECT_EQ(written.error().number, 3421);
            EXPECT_EQ(storedText(), before);
            continue;
        }
        ASSERT_TRUE(written.ok());
        EXPECT_EQ(storedText(), QString::fromUtf8(c.stored));
    }
}

// Adds, renames and drops fields in tables that already have rows. What matters is what survives:
// the rows, the indexes and the position of the counter.
TEST(DatabaseTest, FieldsAreAddedRenamedAndDropped)
{
    DbFixture f;
    auto& db = *f.db;
    // A counter added to a table that has rows numbers them in their order
    // and keeps the table's data and indexes.
    ASSERT_TRUE(db.createTable(TableDef{QStringLiteral("Schluessel"), {FieldDef{QStringLiteral("Art"), FieldType::Text, 10}},
                                        {IndexDef{QStringLiteral("Art"), {QStringLiteral("Art")}}}}).ok());
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Schluessel (Art) VALUES ('a')")).ok());
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Schluessel (Art) VALUES ('b')")).ok());
    // The rows a and b are there already and get 1 and 2; c, inserted afterwards, goes on with 3.
    ASSERT_TRUE(db.addField(QStringLiteral("Schluessel"), FieldDef{QStringLiteral("ID"), FieldType::Long, 0, false, true}).ok());
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Schluessel (Art) VALUES ('c')")).ok());
    EXPECT_EQ(DbFixture::rows(db, QStringLiteral("SELECT ID, Art FROM Schluessel ORDER BY ID")), QStringLiteral("1|a;2|b;3|c"));
    EXPECT_TRUE(db.indexNames(QStringLiteral("Schluessel")).contains(QStringLiteral("Art")));
    // A table holds one counter at most, so a second one is refused with 3367.
    EXPECT_EQ(db.addField(QStringLiteral("Schluessel"), FieldDef{QStringLiteral("ID2"), FieldType::Long, 0, false, true})
                  .error().number, 3367);

    // The old name is found in any case. The values move with the field: the sum over the new name
    // is still 22.
    ASSERT_TRUE(db.renameField(QStringLiteral("Satz82"), QStringLiteral("k82s"), QStringLiteral("K82AS")).ok());
    EXPECT_EQ(DbFixture::rows(db, QStringLiteral("SELECT Sum(K82AS) FROM Satz82")), QStringLiteral("22"));
    // The old name is gone after the renaming, so asking for it again finds no item.
    EXPECT_EQ(db.renameField(QStringLiteral("Satz82"), QStringLiteral("K82S"), QStringLiteral("X")).error().number, 3265);
    ASSERT_TRUE(db.dropField(QStringLiteral("Satz82"), QStringLiteral("K82AS")).ok());
    EXPECT_FALSE(db.fieldExists(QStringLiteral("Satz82"), QStringLiteral("K82AS")));
    EXPECT_EQ(db.dropField(QStringLiteral("Satz82"), QStringLiteral("K82AS")).error().number, 3265);
    EXPECT_EQ(db.dropField(QStringLiteral("Satz81"), QStringLiteral("zSNR")).error().number, 3280);  // indexed

    // A field's default "Now" is the moment the row is added.
    ASSERT_TRUE(db.addField(QStringLiteral("Orte"), FieldDef{QStringLiteral("erstellt"), FieldType::Date, 0, false, false,
                                                              QStringLiteral("Now")}).ok());
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Orte (Name) VALUES ('Neu')")).ok());
    // The exact moment cannot be foreseen, so the test asks merely that something was stored.
    EXPECT_FALSE(DbFixture::rows(db, QStringLiteral("SELECT erstellt FROM Orte WHERE Name = 'Neu'")).contains(u"<null>"));
    // A table made again for such a field keeps its counter where it was.
    ASSERT_TRUE(db.execute(QStringLiteral("DELETE * FROM Satz82 WHERE K82SatzID = 3")).ok());
    // Row 3, the last one, was deleted just before. If the table were made again with its counter
    // set from the rows left, the next row would be 3; it must be 4.
    ASSERT_TRUE(db.addField(QStringLiteral("Satz82"), FieldDef{QStringLiteral("erstellt"), FieldType::Date, 0, false,
                                                                false, QStringLiteral("Now")}).ok());
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Satz82 (zSNR) VALUES ('111111')")).ok());
    EXPECT_EQ(DbFixture::rows(db, QStringLiteral("SELECT K82SatzID FROM Satz82 ORDER BY K82SatzID")),
              QStringLiteral("1;2;4"));
}

// ALTER COLUMN goes through execute like any other statement, though SQLite has no such statement
// of its own. The test first shows the old limit at work, widens the field and then checks that
// nothing else in the table has changed.
TEST(DatabaseTest, AlterColumnStatementsGiveAFieldANewSizeAndKeepTheTable)
{
    DbFixture f;
    auto& db = *f.db;
    // Compares the name exactly, case included. A field that is not found gives Binary with -1, a
    // pair that none of the checks expects, so a wrong name fails the test instead of passing by
    // chance.
    const auto sizeOf = [&db](const char* table, const char* field) {
        const auto fields = db.fields(QString::fromUtf8(table));
        for (const FieldInfo& i : fields.value())
            if (i.name == QString::fromUtf8(field))
                return std::pair(i.type, i.size);
        return std::pair(FieldType::Binary, -1);
    };
    // Hands back the first failure: when setValue refuses the text, update is not called and row 1
    // keeps its old value. The same helper shows the refusal before the change and the success
    // after it.
    const auto storeClassLetter = [&db](const char* letter) {
        auto rs = db.openRecordset(QStringLiteral("SELECT * FROM Satz81 WHERE K81SatzID = 1"));
        EXPECT_TRUE(rs.ok() && rs.value()->edit().ok());
        const platform::Status set = rs.value()->setValue(QStringLiteral("K81P"), QString::fromUtf8(letter));
        return set.ok() ? rs.value()->update() : set;
    };
    EXPECT_EQ(storeClassLetter("ab").error().number, 3163);  // one character only

    // The mixed case of the first word is part of the test, as the statement has to be recognised
    // however it is written.
    const auto altered = db.execute(QStringLiteral("Alter TABLE Satz81 ALTER COLUMN K81P TEXT(2)"));
    ASSERT_TRUE(altered.ok()) << altered.error().description.toStdString();
    EXPECT_EQ(sizeOf("Satz81", "K81P"), std::pair(FieldType::Text, 2));
    EXPECT_TRUE(storeClassLetter("ab").ok());
    // Rows, defaults, indexes and the counter stay as they were.
    EXPECT_EQ(DbFixture::rows(db, QStringLiteral("SELECT K81SatzID, K81P, K81S, aktiv FROM Satz81 ORDER BY K81SatzID")),
              QStringLiteral("1|ab|25|-1;2|b|20|0;3|c|18|-1;4|A|30|0"));
    EXPECT_TRUE(db.indexNames(QStringLiteral("Satz81")).contains(QStringLiteral("SNR")));
    // The new row takes 5, the number after the four rows, and 0 from the default of aktiv.
    // Counter and default have both come through the change.
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Satz81 (zSNR) VALUES ('111111')")).ok());
    EXPECT_EQ(DbFixture::rows(db, QStringLiteral("SELECT K81SatzID, aktiv FROM Satz81 WHERE zSNR = '111111'")),
              QStringLiteral("5|0"));

    // The same statement again changes nothing; other types and bracketed names.
    EXPECT_TRUE(db.execute(QStringLiteral("ALTER TABLE [Satz81] ALTER COLUMN [K81P] TEXT(2);")).ok());
    // The change may also lead to another type. A LONG field has no size and reports 0.
    ASSERT_TRUE(db.execute(QStringLiteral("alter table Satz82 alter column K82S LONG")).ok());
    EXPECT_EQ(sizeOf("Satz82", "K82S"), std::pair(FieldType::Long, 0));
    // A missing table gives 3078, as in other statements, while a missing field of an existing
    // table gives 3265.
    EXPECT_EQ(db.execute(QStringLiteral("Alter TABLE Satz99 ALTER COLUMN X TEXT(2)")).error().number, 3078);
    EXPECT_EQ(db.execute(QStringLiteral("Alter TABLE Satz81 ALTER COLUMN K81Fehlt TEXT(2)")).error().number, 3265);
}

// The text of the statement is the same each time and just the table changes between the calls. A
// list of fields kept from an earlier run of the same text would give the wrong names here.
TEST(DatabaseTest, RecordsetsOverAllFieldsSeeFieldsAddedAndDropped)
{
    DbFixture f;
    auto& db = *f.db;
    const QString all = QStringLiteral("SELECT * FROM Orte");
    const auto fieldsOf = [&db, &all]() {
        auto rs = db.openRecordset(all);
        EXPECT_TRUE(rs.ok());
        QStringList names;
        // EXPECT does not stop the lambda when the opening fails, so rs.ok() is tested again
        // before the value is touched.
        for (int i = 0; rs.ok() && i < rs.value()->fieldCount(); ++i)
            names << rs.value()->fieldName(i);
        return names.join(u',');
    };
    EXPECT_EQ(fieldsOf(), QStringLiteral("Name"));
    ASSERT_TRUE(db.addField(QStringLiteral("Orte"), FieldDef{QStringLiteral("Plz"), FieldType::Text, 5}).ok());
    EXPECT_EQ(fieldsOf(), QStringLiteral("Name,Plz"));
    ASSERT_TRUE(db.dropField(QStringLiteral("Orte"), QStringLiteral("Name")).ok());
    EXPECT_EQ(fieldsOf(), QStringLiteral("Plz"));
}

// The index spans two fields, so the pair must be unique, not each field by itself. The row is
// refused with 3022 because the table already holds the pair, if perhaps in another case.
TEST(DatabaseTest, UniqueIndexesRefuseDuplicates)
{
    DbFixture f;
    ASSERT_TRUE(f.db->createIndex(QStringLiteral("Satz81"), IndexDef{QStringLiteral("Klasse"),
                                                                     {QStringLiteral("zSNR"), QStringLiteral("K81KLAK")},
                                                                     false, true}).ok());
    // Unique without regard to case, like every text comparison.
    const auto r = f.db->execute(QStringLiteral("INSERT INTO Satz81 (zSNR, K81KLAK) VALUES ('123456', '05A')"));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().number, 3022);
}

// A link makes a table of another file usable under a name in this one. What is written through
// the link, by a statement or a recordset, is read back through the fixture's own connection to
// the file that holds the table.
TEST(DatabaseTest, LinkedTablesReadAndWriteTheHoldingFile)
{
    DbFixture f;
    auto admin = Database::create(f.path(QStringLiteral("KVQVW.MDB"))).value();
    // File and table are both given in lower case and must still be found.
    ASSERT_TRUE(admin->createLink(QStringLiteral("Satz81"), f.path(QStringLiteral("kvqpc.mdb")),
                                  QStringLiteral("satz81")).ok());
    // The three refusals differ in what is wrong: 3010 when the name is already used here, 3078
    // when the other file has no such table, 3024 when there is no such file.
    EXPECT_EQ(admin->createLink(QStringLiteral("SATZ81"), f.path(QStringLiteral("KVQPC.MDB")), QStringLiteral("Satz81"))
                  .error().number,
              3010);
    EXPECT_EQ(admin->createLink(QStringLiteral("Nix"), f.path(QStringLiteral("KVQPC.MDB")), QStringLiteral("Nix"))
                  .error().number,
              3078);
    EXPECT_EQ(admin->createLink(QStringLiteral("X"), f.path(QStringLiteral("FEHLT.MDB")), QStringLiteral("X"))
                  .error().number,
              3024);

    EXPECT_EQ(count(*admin, "Satz81"), QStringLiteral("4"));
    // The field is qualified with the table's name, which has to work for a linked table as for a
    // local one.
    ASSERT_TRUE(admin->execute(QStringLiteral("UPDATE Satz81 SET K81S = 1 WHERE Satz81.K81SatzID = 1")).ok());
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT K81S FROM Satz81 WHERE K81SatzID = 1")), QStringLiteral("1"));
    auto rs = admin->openRecordset(QStringLiteral("SELECT * FROM Satz81 WHERE K81SatzID = 2"));
    ASSERT_TRUE(rs.ok());
    ASSERT_TRUE(rs.value()->edit().ok());
    ASSERT_TRUE(rs.value()->setValue(QStringLiteral("K81S"), 2).ok());
    ASSERT_TRUE(rs.value()->update().ok());
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT K81S FROM Satz81 WHERE K81SatzID = 2")), QStringLiteral("2"));

    // Links are listed among the table names. In MSysObjects they have type 6, while the three
    // tables that the other file holds itself have type 1.
    EXPECT_EQ(admin->tableNames(), QStringList{QStringLiteral("Satz81")});
    // The foreign name reads Satz81, as the holding file spells it, although the link was made
    // with satz81.
    EXPECT_EQ(DbFixture::rows(*admin, QStringLiteral("SELECT Name, ForeignName FROM MSysObjects WHERE Type = 6")),
              QStringLiteral("Satz81|Satz81"));
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT Count(*) FROM MSysObjects WHERE Type = 1")),
              QStringLiteral("3"));
    const QList<LinkInfo> links = admin->links();
    ASSERT_EQ(links.size(), 1);
    // The path, unlike the table's name, is kept as it was given, in lower case.
    EXPECT_EQ(links.first().databasePath(), f.path(QStringLiteral("kvqpc.mdb")));
}

// An open connection must notice when a link appears or is pointed elsewhere. The two files behind
// the link have the same tables but different numbers of rows, four and one, so the count tells
// which file is being read.
TEST(DatabaseTest, RepointedLinksAndLinksMadeByAnotherConnectionAreSeen)
{
    DbFixture f;
    auto other = f.createSurveyDb(QStringLiteral("ANDERE.MDB"));
    // Leaves one row, which sets this file apart from the other one with its four.
    ASSERT_TRUE(other->execute(QStringLiteral("DELETE * FROM Satz81 WHERE K81SatzID > 1")).ok());
    auto admin = Database::create(f.path(QStringLiteral("KVQVW.MDB"))).value();
    // Asked before the link exists, so that the connection has met the name once without finding
    // it.
    EXPECT_EQ(count(*admin, "Satz81"), QStringLiteral("error 3078"));

    // A second connection to the same file makes the link, as the schema
    // operations do; the open connection finds it.
    {
        auto tableCheck = Database::open(f.path(QStringLiteral("KVQVW.MDB"))).value();
        ASSERT_TRUE(tableCheck->createLink(QStringLiteral("Satz81"), f.path(QStringLiteral("KVQPC.MDB")),
                                           QStringLiteral("Satz81")).ok());
    }
    EXPECT_EQ(count(*admin, "Satz81"), QStringLiteral("4"));

    // Points the existing link at the other file without dropping it first. The count changes to 1
    // on the same open connection.
    ASSERT_TRUE(admin->setLinkConnect(QStringLiteral("satz81"),
                                      linkConnect(f.path(QStringLiteral("ANDERE.MDB")), QStringLiteral("Satz81"))).ok());
    EXPECT_EQ(count(*admin, "Satz81"), QStringLiteral("1"));
    ASSERT_TRUE(admin->dropTable(QStringLiteral("Satz81")).ok());
    EXPECT_FALSE(admin->tableExists(QStringLiteral("Satz81")));
}

// The first questions are put before the change, so an answer the connection had remembered would
// be wrong afterwards. Table and field are then made on a second connection, and the first must
// see both without being opened again.
TEST(DatabaseTest, TablesAndFieldsMadeByAnotherConnectionAreSeen)
{
    DbFixture f;
    auto& db = *f.db;
    EXPECT_FALSE(db.tableExists(QStringLiteral("Satz94")));
    EXPECT_FALSE(db.fieldExists(QStringLiteral("Satz81"), QStringLiteral("K81Neu")));
    {
        // The schema operations change a file on connections of their own.
        auto tableCheck = f.openDb(QStringLiteral("KVQPC.MDB"));
        ASSERT_TRUE(tableCheck->createTable(TableDef{QStringLiteral("Satz94"), {FieldDef{QStringLiteral("zSNR")}}, {}}).ok());
        ASSERT_TRUE(tableCheck->addField(QStringLiteral("Satz81"), FieldDef{QStringLiteral("K81Neu"), FieldType::Text, 2}).ok());
    }
    EXPECT_TRUE(db.tableExists(QStringLiteral("Satz94")));
    EXPECT_TRUE(db.tableNames().contains(QStringLiteral("Satz94")));
    EXPECT_TRUE(db.fieldExists(QStringLiteral("Satz81"), QStringLiteral("K81Neu")));
    const auto fields = db.fields(QStringLiteral("Satz81"));
    ASSERT_TRUE(fields.ok());
    // An added field is the last one of its table.
    EXPECT_EQ(fields.value().last().name, QStringLiteral("K81Neu"));
}

// Each way an opening can fail has its own number: 3024 for a missing file, 3044 for a missing
// folder, 3049 for a file that is no database, 3204 for creating over an existing file and 3031
// for a missing or wrong password.
TEST(DatabaseTest, OpeningReportsMissingDamagedAndProtectedFiles)
{
    DbFixture f;
    EXPECT_EQ(Database::open(f.path(QStringLiteral("FEHLT.MDB"))).error().number, 3024);
    EXPECT_EQ(Database::open(f.path(QStringLiteral("nix/KVQPC.MDB"))).error().number, 3044);
    QFile garbage(f.path(QStringLiteral("KAPUTT.MDB")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // A SQLite file begins with a fixed text in its header, so a file filled with one letter is
    // recognised as no database.
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    EXPECT_EQ(Database::open(f.path(QStringLiteral("KAPUTT.MDB"))).error().number, 3049);
    EXPECT_EQ(Database::create(f.path(QStringLiteral("KVQPC.MDB"))).error().number, 3204);

    // The first argument is the old password, of which there is none yet.
    ASSERT_TRUE(f.db->setPassword({}, QStringLiteral("geheim")).ok());
    f.db->close();
    EXPECT_EQ(Database::open(f.path(QStringLiteral("KVQPC.MDB"))).error().number, 3031);
    OpenOptions wrong;
    // The password is handed over in the connect text behind pwd=, and the blank after the
    // semicolon must not disturb the reading.
    wrong.connect = QStringLiteral("; pwd=falsch");
    EXPECT_EQ(Database::open(f.path(QStringLiteral("KVQPC.MDB")), wrong).error().number, 3031);
    OpenOptions right;
    right.connect = QStringLiteral("; pwd=geheim");
    EXPECT_TRUE(Database::open(f.path(QStringLiteral("kvqpc.mdb")), right).ok());  // any case of the name
    // The password is not stored as it was typed.
    QFile file(f.path(QStringLiteral("KVQPC.MDB")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Searches the raw bytes of the file, past any reading the layer does.
    EXPECT_FALSE(file.readAll().contains("geheim"));
}

// The first half has two connections to one file, of which SQLite lets one write at a time. The
// second half closes a database under an open recordset.
TEST(DatabaseTest, ALockedTableFailsWith3262AndClosedDatabasesWith3420)
{
    DbFixture f;
    auto second = f.openDb(QStringLiteral("KVQPC.MDB"));
    ASSERT_TRUE(second);
    ASSERT_TRUE(f.db->beginTransaction().ok());
    // This write takes the lock and the open transaction keeps it, so the second connection's
    // update is refused with 3262 until the rollback.
    ASSERT_TRUE(f.db->execute(QStringLiteral("UPDATE Satz81 SET K81S = 1")).ok());
    const auto blocked = second->execute(QStringLiteral("UPDATE Satz81 SET K81S = 2"));
    ASSERT_FALSE(blocked.ok());
    EXPECT_EQ(blocked.error().number, 3262);
    ASSERT_TRUE(f.db->rollback().ok());

    auto rs = f.db->openRecordset(QStringLiteral("SELECT * FROM Satz81 ORDER BY K81SatzID"));
    ASSERT_TRUE(rs.ok());
    // The recordset was opened before and is still held. Moving it must come back as an error, and
    // a new statement on the closed database gives 3420.
    f.db->close();
    EXPECT_EQ(f.db->execute(QStringLiteral("DELETE * FROM Satz81")).error().number, 3420);
    EXPECT_FALSE(rs.value()->moveNext().ok());
}

// Compaction writes a second file and leaves the source in place. An existing target is refused
// with 3204, as Database::create refuses it, so compacting twice to the same name fails the second
// time.
TEST(DatabaseTest, CompactionCopiesIntoANewFileOnly)
{
    DbFixture f;
    ASSERT_TRUE(compactDatabase(f.path(QStringLiteral("KVQPC.MDB")), f.path(QStringLiteral("KVQPCN.MDB"))).ok());
    auto copy = f.openDb(QStringLiteral("KVQPCN.MDB"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(count(*copy, "Satz81"), QStringLiteral("4"));
    // The search with an umlaut shows that comparing texts works in the copy as well.
    EXPECT_EQ(count(*copy, "Orte WHERE Name = 'KÖLN'"), QStringLiteral("2"));
    EXPECT_EQ(compactDatabase(f.path(QStringLiteral("KVQPC.MDB")), f.path(QStringLiteral("KVQPCN.MDB"))).error().number,
              3204);
    EXPECT_TRUE(repairDatabase(f.path(QStringLiteral("KVQPC.MDB"))).ok());
}

// The value is set, the file closed and opened again, so it can only come from the file. Names of
// properties are found in any case.
TEST(DatabaseTest, PropertiesAreKeptInTheFile)
{
    DbFixture f;
    EXPECT_FALSE(f.db->property(QStringLiteral("V1xNullBehavior")).has_value());
    ASSERT_TRUE(f.db->setProperty(QStringLiteral("V1xNullBehavior"), true).ok());
    f.db->close();
    auto again = f.openDb(QStringLiteral("KVQPC.MDB"));
    ASSERT_TRUE(again);
    EXPECT_TRUE(toBool(*again->property(QStringLiteral("v1xnullbehavior"))));
    // createProperty, unlike setProperty, refuses a name that is there, with 3367, and the stored
    // value stays true although false was offered.
    EXPECT_EQ(again->createProperty(QStringLiteral("V1xNullBehavior"), false).error().number, 3367);
    EXPECT_TRUE(toBool(*again->property(QStringLiteral("V1xNullBehavior"))));
}

// The length is checked for each way a text can reach a field: bound, literal, computed, selected
// from another table or set through a join. Every refusal gives 3163 and must leave the rows as
// they were, while a text that just fits is written unchanged.
TEST(DatabaseTest, AStatementRefusesATextLongerThanItsFieldAsARecordsetDoes)
{
    // K82KLAKX holds five characters, K81P one.
    DbFixture f;
    auto& db = *f.db;
    const QString longKey(300, u'x');
    // The whole table as one text, so that any change a refused statement had made to any field
    // would show below.
    const QString before = DbFixture::rows(db, QStringLiteral("SELECT * FROM Satz82 ORDER BY K82SatzID"));
    struct Refused {
        const char* name;
        QString statement;
        QVariantList params;
    };
    // A number is measured by the text it becomes: -1 needs two characters, -12345 and 1234.5 need
    // six each. The smallest qint64 is a case of its own because its positive counterpart does not
    // fit the type, so counting digits by turning the sign round would overflow. The six umlauts
    // take twelve bytes in UTF-8, but six is what counts against the field's five.
    const Refused refused[] = {
        {"INSERT VALUES, bound", QStringLiteral("INSERT INTO Satz82 (zSNR, K82KLAKX) VALUES ('123456', ?)"), {longKey}},
        {"INSERT VALUES, literal", u"INSERT INTO Satz82 (zSNR, K82KLAKX) VALUES ('123456', '" + longKey + u"')", {}},
        {"INSERT without field list", QStringLiteral("INSERT INTO Orte VALUES (?)"), {QString(31, u'o')}},
        {"INSERT SELECT", QStringLiteral("INSERT INTO Satz82 (zSNR, K82KLAKX) SELECT zSNR, K81KLAK & 'abc' FROM Satz81"), {}},
        {"UPDATE SET", QStringLiteral("UPDATE Satz82 SET K82KLAKX = ? WHERE K82SatzID = 1"), {longKey}},
        {"UPDATE SET, computed", QStringLiteral("UPDATE Satz82 SET K82KLAKX = K82KLAKX & 'ABC' WHERE K82SatzID = 1"), {}},
        {"UPDATE with a join", QStringLiteral("UPDATE Satz81 INNER JOIN Satz82 ON Satz81.K81SatzID = Satz82.K82Satz81ID "
                                              "SET Satz82.K82KLAKX = Satz81.K81KLAK & Satz81.K81KLAK"), {}},
        {"a number as text", QStringLiteral("UPDATE Satz81 SET K81P = 12 WHERE K81SatzID = 1"), {}},
        {"a negative digit, sign counted", QStringLiteral("UPDATE Satz81 SET K81P = -1 WHERE K81SatzID = 1"), {}},
        {"a bound number as text", QStringLiteral("UPDATE Satz82 SET K82KLAKX = ? WHERE K82SatzID = 1"), {-12345}},
        {"the smallest integer", QStringLiteral("UPDATE Satz82 SET K82KLAKX = ? WHERE K82SatzID = 1"),
         {std::numeric_limits<qint64>::min()}},
        {"a decimal number as text", QStringLiteral("UPDATE Satz82 SET K82KLAKX = ? WHERE K82SatzID = 1"), {1234.5}},
        {"umlauts counted, not their bytes", QStringLiteral("UPDATE Satz82 SET K82KLAKX = ? WHERE K82SatzID = 1"),
         {QStringLiteral("äöüÄßé")}},
        {"a trailing blank counts", QStringLiteral("UPDATE Satz81 SET K81P = 'a ' WHERE K81SatzID = 1"), {}},
    };
    for (const Refused& r : refused) {
        const auto done = db.execute(r.statement, r.params);
        ASSERT_FALSE(done.ok()) << r.name;
        EXPECT_EQ(done.error().number, 3163) << r.name;
        EXPECT_TRUE(done.error().description.startsWith(u"Das Feld ist zu klein")) << r.name;
    }
    // Compared once after all the statements, so none of them may have written a part of its rows
    // before it was refused.
    EXPECT_EQ(DbFixture::rows(db, QStringLiteral("SELECT * FROM Satz82 ORDER BY K82SatzID")), before);
    EXPECT_EQ(count(db, "Orte"), QStringLiteral("3"));

    // What fits is written as it was given: exactly full, umlauts as one
    // character each, Null, a number, a text into a memo-sized field.
    const struct {
        const char* statement;
        const char* expected;
    } fits[] = {
        {"UPDATE Satz82 SET K82KLAKX = '12345' WHERE K82SatzID = 1", "12345"},
        {"UPDATE Satz82 SET K82KLAKX = 'äöüÄß' WHERE K82SatzID = 1", "äöüÄß"},
        {"UPDATE Satz82 SET K82KLAKX = Null WHERE K82SatzID = 1", "<null>"},
        {"UPDATE Satz82 SET K82KLAKX = -1234 WHERE K82SatzID = 1", "-1234"},
        {"UPDATE Satz82 SET K82KLAKX = 0 WHERE K82SatzID = 1", "0"},
        {"UPDATE Satz82 SET K82KLAKX = 123.5 WHERE K82SatzID = 1", "123.5"},
        {"UPDATE Satz82 SET K82KLAKX = 12345 WHERE K82SatzID = 1", "12345"},
        {"UPDATE Satz82 SET K82KLAKX = Left(K82KLAKX & 'abcdef', 5) WHERE K82SatzID = 1", "12345"},
    };
    // The cases run in order on the same row, and the last one builds on the one before: '12345' &
    // 'abcdef' cut to five characters is 12345 again.
    for (const auto& c : fits) {
        const auto done = db.execute(QString::fromUtf8(c.statement));
        ASSERT_TRUE(done.ok()) << c.statement << ": " << done.error().description.toStdString();
        EXPECT_EQ(DbFixture::rows(db, QStringLiteral("SELECT K82KLAKX FROM Satz82 WHERE K82SatzID = 1")),
                  QString::fromUtf8(c.expected)) << c.statement;
    }
    // Thirty characters fill the field exactly; the list above has the same statement refused with
    // 31.
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Orte VALUES (?)"), {QString(30, u'o')}).ok());
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Satz82 (zSNR, K82KLAKX) SELECT zSNR, K81KLAK FROM Satz81")).ok());
    // Three rows of the fixture and one for each of the four rows of Satz81.
    EXPECT_EQ(count(db, "Satz82"), QStringLiteral("7"));
}

// executeMany takes one statement and a list of values for each run, and returns the number of
// rows changed by all runs together. Literals in the text belong to each run, the question marks
// are filled from its list in order.
TEST(DatabaseTest, OneStatementRunsForEachListOfValuesWithItsOwnLiteralsEachTime)
{
    DbFixture f;
    auto& db = *f.db;
    // The literal '999999' and the 2 stand in the text: every row must get
    // them, not only the first one, whose values prepared the statement.
    const QString insert = QStringLiteral("INSERT INTO Satz82 (zSNR, K82KLAKX, K82S) VALUES ('999999', ?, ? * 2)");
    // The second value is doubled by the statement, so 1, 2 and 3 are stored as 2, 4 and 6. An
    // invalid QVariant is stored as Null.
    const auto done = db.executeMany(insert, {{QStringLiteral("A"), 1}, {QStringLiteral("B"), 2}, {QVariant(), 3}});
    ASSERT_TRUE(done.ok()) << done.error().description.toStdString();
    EXPECT_EQ(done.value(), 3);
    EXPECT_EQ(DbFixture::rows(db, QStringLiteral("SELECT K82KLAKX, K82S FROM Satz82 WHERE zSNR = '999999' "
                                                 "ORDER BY K82S")),
              QStringLiteral("A|2;B|4;<null>|6"));

    // Turns 2 into 20 and 4 into 40. No row holds 99, so the third run changes nothing and adds
    // nothing to the count, and the row with 6 stays.
    const auto updated = db.executeMany(QStringLiteral("UPDATE Satz82 SET K82S = ? WHERE zSNR = '999999' AND K82S = ?"),
                                        {{20, 2}, {40, 4}, {60, 99}});
    ASSERT_TRUE(updated.ok());
    EXPECT_EQ(updated.value(), 2);  // the third matched nothing

    // An empty list is no error: nothing runs and the count is 0.
    EXPECT_EQ(db.executeMany(insert, {}).value(), 0);

    // A failing row stops the run there; what came before stays for the
    // caller's transaction to keep or roll back.
    const auto tooLong = db.executeMany(insert, {{QStringLiteral("C"), 7}, {QString(300, u'x'), 8}, {QStringLiteral("D"), 9}});
    ASSERT_FALSE(tooLong.ok());
    EXPECT_EQ(tooLong.error().number, 3163);
    EXPECT_EQ(DbFixture::rows(db, QStringLiteral("SELECT K82KLAKX, K82S FROM Satz82 WHERE zSNR = '999999' "
                                                 "ORDER BY K82S")),
              QStringLiteral("<null>|6;C|14;A|20;B|40"));

    // The statement needs two values and the second list has one, which is error 3061.
    const auto tooFew = db.executeMany(insert, {{QStringLiteral("E"), 10}, {QStringLiteral("F")}});
    ASSERT_FALSE(tooFew.ok());
    EXPECT_EQ(tooFew.error().number, 3061);

    // A statement that returns rows is refused.
    const auto select = db.executeMany(QStringLiteral("SELECT * FROM Satz82 WHERE K82S = ?"), {{1}});
    ASSERT_FALSE(select.ok());
}

// Guards against taking a value for unchanged because it compares equal to the one bound before. 1
// and 1.0 are equal as numbers, yet in a text field they are stored as 1 and 1.0, so skipping the
// second binding would store the wrong text.
TEST(DatabaseTest, EachRowOfOneStatementIsWrittenWithItsOwnValuesWhereRowsRepeatOrNearlyRepeat)
{
    DbFixture f;
    auto& db = *f.db;
    // Neighbouring rows that repeat a value, or give one that only compares
    // equal to the last (Null and an empty text, an integer and a decimal
    // number, a longer and a shorter text), each keep what they gave.
    const struct {
        QVariant text;
        const char* stored;
    } rows[] = {
        {QStringLiteral("Abcde"), "Abcde"}, {QStringLiteral("Abcde"), "Abcde"}, {QStringLiteral("Ab"), "Ab"},
        {QStringLiteral(""), ""},           {QVariant(), "<null>"},             {QStringLiteral(""), ""},
        {1, "1"},                           {1.0, "1.0"},                       {1, "1"},
        {qint64{7}, "7"},                   {7, "7"},                           {QStringLiteral("7"), "7"},
        {QStringLiteral("Äß"), "Äß"},       {QStringLiteral("Ä"), "Ä"},         {QStringLiteral("Ä"), "Ä"},
    };
    // Hides the helper function of the same name for the rest of this test.
    const auto count = static_cast<qsizetype>(std::size(rows));
    // This form of executeMany takes the number of rows and a function that fills in the values of
    // each row, so the caller need not build all lists beforehand.
    const auto done = db.executeMany(
        QStringLiteral("INSERT INTO Satz82 (zSNR, K82KLAKX, K82S) VALUES (?, ?, ?)"), count,
        [&rows](qsizetype row, QVariantList& values) {
            // The row's number goes into K82S. It is not among the values compared, but it gives
            // the order in which the rows are read back.
            values = {QStringLiteral("999999"), rows[row].text, static_cast<int>(row)};
        });
    ASSERT_TRUE(done.ok()) << done.error().description.toStdString();
    EXPECT_EQ(done.value(), count);
    QStringList expected;
    for (const auto& r : rows)
        expected.append(u"999999|" + QString::fromUtf8(r.stored));
    EXPECT_EQ(DbFixture::rows(db, QStringLiteral("SELECT zSNR, K82KLAKX FROM Satz82 WHERE zSNR = '999999' "
                                                 "ORDER BY K82S")),
              expected.join(u';'));

    // A text too long after rows that fit is still refused with the field's
    // error, however its neighbours began.
    const auto refused = db.executeMany(QStringLiteral("INSERT INTO Satz82 (zSNR, K82KLAKX) VALUES (?, ?)"),
                                        {{QStringLiteral("999999"), QStringLiteral("Abcde")},
                                         {QStringLiteral("999999"), QStringLiteral("Abcdef")}});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().number, 3163);
    EXPECT_TRUE(refused.error().description.startsWith(u"Das Feld ist zu klein")) << refused.error().description.toStdString();
}

// Rows of an INSERT go in many to a statement: whatever the number of rows
// (one, a full group, one more, several groups and a rest), each row is
// stored once with its own values and the statement's own literals.
TEST(DatabaseTest, RowsOfAnInsertAreStoredEachWithItsValuesWhateverTheirNumber)
{
    // The numbers lie on and around multiples of 64: 63 is one short, 65 one over, 128 exactly
    // two, and 200 is three times 64 and 8 more.
    for (const qsizetype count : {1, 2, 63, 64, 65, 128, 200}) {
        DbFixture f;
        auto& db = *f.db;
        // Each fifth row, beginning with row 4, is Null; the others get T and their number, T198
        // for row 198, cut to the five characters the field holds. Neighbours thus differ, and a
        // row stored with the values of another is noticed.
        const auto textOf = [](qsizetype row) -> QVariant {
            if (row % 5 == 4)
                return QVariant();
            return QString(u"T" + QString::number(row % 1000)).left(5);
        };
        const auto done = db.executeMany(
            QStringLiteral("INSERT INTO Satz82 (zSNR, K82KLAKX, K82S) VALUES ('999999', ?, ? * 2)"), count,
            [&](qsizetype row, QVariantList& values) { values = {textOf(row), static_cast<int>(row)}; });
        ASSERT_TRUE(done.ok()) << count << ": " << done.error().description.toStdString();
        EXPECT_EQ(done.value(), count);
        QStringList expected;
        for (qsizetype row = 0; row < count; ++row) {
            const QVariant text = textOf(row);
            // Follows the statement: the literal first, then the text or Null, then the row's
            // number doubled by ? * 2. As the doubled number rises with the row, ordering by it
            // restores the order of writing.
            expected.append(u"999999|" + (text.isNull() ? QStringLiteral("<null>") : text.toString()) + u'|'
                            + QString::number(row * 2));
        }
        EXPECT_EQ(DbFixture::rows(db, QStringLiteral("SELECT zSNR, K82KLAKX, K82S FROM Satz82 WHERE zSNR = '999999' "
                                                     "ORDER BY K82S")),
                  expected.join(u';'))
            << count;
    }
}

// A row that cannot be written stops the run at that row with the error it
// gives when written alone, wherever it stands among the rows written
// together; the rows before it are written, the rows after it are not.
TEST(DatabaseTest, ARowThatFailsAmongManyStopsTheRunThereWithItsOwnError)
{
    // The values are the second and third field; the literal in front marks the rows of this test,
    // so the rows of the fixture do not disturb the counts.
    const QString insert = QStringLiteral("INSERT INTO Satz82 (zSNR, K82KLAKX, K82S) VALUES ('999999', ?, ?)");
    const struct {
        // The failing rows stand at the edges: 0 has nothing before it, 63 and 64 lie on both
        // sides of a multiple of 64, and 129 is the last of the 130.
        qsizetype failing;
        bool tooLong;  // else one value too few
    } cases[] = {{0, true}, {40, true}, {63, true}, {64, true}, {100, true}, {129, true}, {40, false}, {100, false}};
    constexpr qsizetype kRows = 130;
    for (const auto& c : cases) {
        DbFixture f;
        auto& db = *f.db;
        // "zu lang" has seven characters for a field of five. The other kind of failure leaves the
        // second value out. Both the run and the single row take their values from here, so they
        // fail for the same reason.
        const auto valuesOf = [&](qsizetype row, QVariantList& values) {
            if (row != c.failing)
                values = {QStringLiteral("ok"), static_cast<int>(row)};
            else if (c.tooLong)
                values = {QStringLiteral("zu lang"), static_cast<int>(row)};
            else
                values = {QStringLiteral("ok")};
        };
        // The same row alone, written in a file of its own, gives the error
        // the run must give.
        DbFixture alone;
        QVariantList failingValues;
        valuesOf(c.failing, failingValues);
        // Written through the same function, but as a list of one row. Its error is the measure
        // for the long run, in number and in wording.
        const auto single = alone.db->executeMany(insert, {failingValues});
        ASSERT_FALSE(single.ok());

        const auto run = db.executeMany(insert, kRows, valuesOf);
        ASSERT_FALSE(run.ok()) << c.failing;
        EXPECT_EQ(run.error().number, c.tooLong ? 3163 : 3061) << c.failing;
        EXPECT_EQ(run.error().number, single.error().number) << c.failing;
        EXPECT_EQ(run.error().description, single.error().description) << c.failing;
        // The rows from 0 up to the one before the failing row must be stored, and no later one.
        // With the failing row at 0 nothing is stored at all.
        QStringList before;
        for (qsizetype row = 0; row < c.failing; ++row)
            before.append(QString::number(row));
        EXPECT_EQ(DbFixture::rows(db, QStringLiteral("SELECT K82S FROM Satz82 WHERE zSNR = '999999' ORDER BY K82S")),
                  before.join(u';'))
            << c.failing;
    }

    // Inside a transaction the rows before the failing one wait for the
    // caller, who rolls them back with the rest of its work.
    DbFixture f;
    auto& db = *f.db;
    ASSERT_TRUE(db.beginTransaction().ok());
    // Row 90 is the one too long, so the rows 0 to 89 are written before it.
    const auto run = db.executeMany(insert, kRows, [](qsizetype row, QVariantList& values) {
        values = {row == 90 ? QStringLiteral("zu lang") : QStringLiteral("ok"), static_cast<int>(row)};
    });
    ASSERT_FALSE(run.ok());
    EXPECT_EQ(run.error().number, 3163);
    // The failed run has not ended the transaction: its 90 rows are still there for this
    // connection and go with the rollback below.
    EXPECT_EQ(DbFixture::rows(db, QStringLiteral("SELECT Count(*) FROM Satz82 WHERE zSNR = '999999'")),
              QStringLiteral("90"));
    ASSERT_TRUE(db.rollback().ok());
    EXPECT_EQ(DbFixture::rows(db, QStringLiteral("SELECT Count(*) FROM Satz82 WHERE zSNR = '999999'")),
              QStringLiteral("0"));
}

// A value that reads the table sees every row written before its own, as
// when each row is written by itself.
TEST(DatabaseTest, AnInsertWhoseValueReadsTheTableSeesEachRowBeforeIt)
{
    // The value of K82S is the number of rows already stored, so the first row gets 0 and the last
    // of the 70 gets 69. If several rows were written by one statement, they could be given the
    // same number. The order in which an insert writes its rows is therefore something this test
    // holds fast.
    DbFixture f;
    auto& db = *f.db;
    constexpr qsizetype kRows = 70;
    const auto done = db.executeMany(
        QStringLiteral("INSERT INTO Satz82 (zSNR, K82KLAKX, K82S) VALUES ('999999', ?, "
                       "(SELECT Count(*) FROM Satz82 WHERE zSNR = '999999'))"),
        kRows, [](qsizetype, QVariantList& values) { values = {QStringLiteral("x")}; });
    ASSERT_TRUE(done.ok()) << done.error().description.toStdString();
    QStringList expected;
    for (qsizetype row = 0; row < kRows; ++row)
        expected.append(QString::number(row));
    EXPECT_EQ(DbFixture::rows(db, QStringLiteral("SELECT K82S FROM Satz82 WHERE zSNR = '999999' ORDER BY K82S")),
              expected.join(u';'));
}

// The stored hash names its own iteration count, so a file can ask for any amount of work at its
// opening. The test rewrites that count and expects 3031 where it is no number or lies over the
// bound. It measures no time; that the bound comes first is shown by a correct hash over it that
// is refused.
TEST(DatabaseTest, AHashNamingHugeWorkIsRefusedAtOnceAndNothingIsDerivedWithoutAPassword)
{
    DbFixture f;
    ASSERT_TRUE(f.db->setPassword({}, QStringLiteral("geheim")).ok());
    f.db->close();
    OpenOptions right;
    right.connect = QStringLiteral("; pwd=geheim");
    // Opened once with the file unchanged, so that a refusal further down is due to the changed
    // count and not to the password.
    ASSERT_TRUE(f.openDb(QStringLiteral("KVQPC.MDB"), right.connect));

    // The stored hash rewritten to name other iteration counts, as a file
    // made elsewhere could.
    // The layer's own meta table is not reachable through statements; the
    // file is changed with SQLite directly.
    const auto storeIterations = [&](const QString& count) {
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(f.path(QStringLiteral("KVQPC.MDB")).toUtf8().constData(), &handle), SQLITE_OK);
        // The text before the count has 14 characters, so the count begins at 15. With 100000
        // there, instr finds the next $ at place 7 and substr starts at 21, which is that $
        // itself. Salt and hash behind it are kept, and since the end of the count is looked up
        // each time, the change can be repeated on its own result.
        const QByteArray sql = "UPDATE _kvq_meta SET Value = 'pbkdf2-sha256$' || " + count.toUtf8()
                               + " || substr(Value, instr(substr(Value, 15), '$') + 14) WHERE Key = 'password'";
        EXPECT_EQ(sqlite3_exec(handle, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(handle);
    };
    struct Case {
        // An SQL literal with its quotes, as it is put straight into the statement.
        const char* count;
        bool refusedAtOnce;
    };
    // 2147483647 is the largest int, -5 and 1e9 are no plain counts, and 100001 is one over the
    // bound. The count 20000 opens the file, so it is the one this hash was derived with. Standing
    // last, it also leaves the file with a fitting hash for the opening without a password at the
    // end.
    for (const Case c : {Case{"'20000000'", true}, Case{"'2147483647'", true}, Case{"'-5'", true},
                         Case{"'1e9'", true}, Case{"'100001'", true}, Case{"'20000'", false}}) {
        SCOPED_TRACE(c.count);
        storeIterations(QString::fromUtf8(c.count));
        const auto opened = Database::open(f.path(QStringLiteral("KVQPC.MDB")), right);
        EXPECT_EQ(opened.ok(), !c.refusedAtOnce);
        if (c.refusedAtOnce) {
            EXPECT_EQ(opened.error().number, 3031);
        }
    }
    // The bound is tested before anything is derived: a hash that is right
    // for one iteration more than the bound is refused all the same, the
    // right one for the bound itself is taken.
    const auto rightHash = [](int iterations) -> QString {
        // Builds the stored form by hand with OpenSSL: the name of the method, the count, the salt
        // and the hash, parted by $, the last two in hex. The 6 is the length of the password in
        // bytes, the 32 that of a SHA-256 value.
        const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
        QByteArray hash(32, '\0');
        EXPECT_EQ(PKCS5_PBKDF2_HMAC("geheim", 6, reinterpret_cast<const unsigned char*>(salt.constData()),
                                    static_cast<int>(salt.size()), iterations, EVP_sha256(), 32,
                                    reinterpret_cast<unsigned char*>(hash.data())),
                  1);
        return u"pbkdf2-sha256$" + QString::number(iterations) + u'$' + QString::fromLatin1(salt.toHex()) + u'$'
               + QString::fromLatin1(hash.toHex());
    };
    // These two differ in the count alone, and each hash is right for its count. The second is
    // thus refused for the count and not for a hash that does not match.
    EXPECT_TRUE(verifyPasswordHash(QStringLiteral("geheim"), rightHash(100000)));
    EXPECT_FALSE(verifyPasswordHash(QStringLiteral("geheim"), rightHash(100001)));
    // Without a password no key is derived: a file whose hash names the
    // largest count the program writes still answers at once.
    EXPECT_FALSE(verifyPasswordHash(QString(), QStringLiteral("pbkdf2-sha256$100000$00112233445566778899aabbccddeeff$"
                                                              "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff")));
    EXPECT_EQ(Database::open(f.path(QStringLiteral("KVQPC.MDB"))).error().number, 3031);
}

// A new file gets its rights from the layer, not from the process. The mask is set to 022, under
// which files commonly come out readable by everyone, so a file with the owner's rights alone
// shows that they were set on purpose.
TEST(DatabaseTest, NewAndCompactedFilesAreTheOwnersWhateverTheFileCreationMask)
{
    DbFixture f;
    // The mask belongs to the whole process. The old one is kept here and set again at the end of
    // the test.
    const mode_t previous = ::umask(022);
    using P = QFileDevice;
    const auto rwOwner = P::ReadOwner | P::WriteOwner;
    // Qt reports the rights of the current user beside those of the owner, group and others. They
    // are taken out, or no comparison with the plain sets below would match.
    const auto rightsOf = [](const QString& path) {
        return QFile::permissions(path) & ~(P::ReadUser | P::WriteUser | P::ExeUser);
    };
    // A new file in a folder everyone may read: the owner's alone.
    ASSERT_TRUE(QFile::setPermissions(f.dir.path(), rwOwner | P::ExeOwner | P::ReadGroup | P::ExeGroup | P::ReadOther
                                                        | P::ExeOther));
    auto created = Database::create(f.path(QStringLiteral("NEU.MDB")));
    ASSERT_TRUE(created.ok());
    // Writes something so that there is a write-ahead log. The connection stays open in created,
    // and so the log is still there when its rights are read.
    ASSERT_TRUE(created.value()->execute(QStringLiteral("CREATE TABLE t (x INTEGER)")).ok());
    EXPECT_EQ(rightsOf(f.path(QStringLiteral("NEU.MDB"))), rwOwner);
    // Its journal takes the file's rights.
    EXPECT_EQ(rightsOf(f.path(QStringLiteral("NEU.MDB-wal"))), rwOwner);
    // Rights asked for are the rights it gets.
    OpenOptions shared;
    // Group rights go in through the options, and the mask 022, which would take away the group's
    // right to write, must not cut them.
    shared.newFileRights = rwOwner | P::ReadGroup | P::WriteGroup;
    ASSERT_TRUE(Database::create(f.path(QStringLiteral("GRUPPE.MDB")), shared).ok());
    EXPECT_EQ(rightsOf(f.path(QStringLiteral("GRUPPE.MDB"))), rwOwner | P::ReadGroup | P::WriteGroup);

    // A compacted copy has its source's rights, never more than a data file.
    ASSERT_TRUE(QFile::setPermissions(f.path(QStringLiteral("GRUPPE.MDB")), rwOwner | P::ReadGroup | P::WriteGroup
                                                                              | P::ReadOther));
    // The source was just opened to others for reading. The copy keeps the rights of owner and
    // group but drops that one.
    ASSERT_TRUE(compactDatabase(f.path(QStringLiteral("GRUPPE.MDB")), f.path(QStringLiteral("KOPIE.MDB"))).ok());
    EXPECT_EQ(rightsOf(f.path(QStringLiteral("KOPIE.MDB"))), rwOwner | P::ReadGroup | P::WriteGroup);
    // This source belongs to its owner alone, and so does the copy: the group's rights are taken
    // from the source, not given to every copy.
    ASSERT_TRUE(compactDatabase(f.path(QStringLiteral("NEU.MDB")), f.path(QStringLiteral("KOPIE2.MDB"))).ok());
    EXPECT_EQ(rightsOf(f.path(QStringLiteral("KOPIE2.MDB"))), rwOwner);
    ::umask(previous);
}

}  // namespace

namespace {

// The ways a unit of two files fails: each leaves both files as they were
// (or says that its work is stored), and gives the engine's own number.
TEST(DatabaseUnitTest, AUnitThatFailsSaysWhatHappenedWithItsNumber)
{
    // One way to break a unit and what must come of it. The two functions are optional, and an
    // empty one is skipped.
    struct Case {
        const char* what;
        // Breaks the unit: before it, or (when it gives work) during its work.
        std::function<void(DbFixture&)> before;
        // Runs inside the unit's work, when both files are already held by it.
        std::function<void(DbFixture&)> during;
        int number;
        // True when the work was committed and the failure came after it. The message must then
        // begin by saying that the changes are stored, and the row must be there.
        bool workStored;
    };
    // A disk that is full for the first file from the moment the case says:
    // the program's connection cannot write its log back when it lets go of
    // the file, and neither can the switch out of the log.
    auto diskFull = std::make_shared<bool>(false);
    // Takes the fixture just to fit the type of the case's function. The flag is shared through a
    // pointer, as the hook and this function hold copies of their own.
    const auto fullDisk = [diskFull](DbFixture&) { *diskFull = true; };
    const Case cases[] = {
        // The switch out of the write-ahead log writes the file's header.
        {"a full disk while the first file leaves its write-ahead log", fullDisk, {}, 3026, false},
        // The second file is taken away while the unit holds it.
        {"the second file cannot be opened again afterwards",
         {},
         [](DbFixture& f) {
             // Moved away under its open connection; the work itself still succeeds, and just the
             // opening afterwards finds no file.
             ASSERT_TRUE(QFile::rename(f.path(QStringLiteral("KVQVW.MDB")), f.path(QStringLiteral("weg.MDB"))));
         },
         70,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        *diskFull = false;
        // Hooked before the files are opened, so that every connection's
        // writes pass the hook.
        faults::setHook([diskFull](faults::Operation operation, const QString& path) {
            return *diskFull && operation == faults::Operation::Write && path.endsWith(u"/KVQPC.MDB") ? SQLITE_FULL
                                                                                                      : SQLITE_OK;
        });
        DbFixture f;
        auto second = f.createSurveyDb(QStringLiteral("KVQVW.MDB"));
        ASSERT_TRUE(second);
        // Counted before anything is broken, as the measure for the count at the end.
        const int before = count(*f.db, "Satz81").toInt();
        if (c.before)
            c.before(f);
        // In the first case the failure comes before this function is entered, so the insert does
        // not happen. In the second the function runs to its end and its row is kept, though the
        // unit as a whole reports an error.
        const platform::Status done = runAsOneUnit(f.db, second, [&]() -> platform::Status {
            if (c.during)
                c.during(f);
            *diskFull = false;
            auto written = f.db->execute(QStringLiteral("INSERT INTO Satz81 (zSNR, K81JG) VALUES ('100001', '05')"));
            return written.ok() ? platform::Status() : platform::Status(written.error());
        });
        *diskFull = false;
        // Taken out before the first check that can end the test, so that the hook neither stays
        // behind for other tests nor disturbs the openings below.
        faults::setHook({});
        ASSERT_FALSE(done.ok());
        EXPECT_EQ(done.error().number, c.number) << done.error().description.toStdString();
        // The wording has to agree with the outcome in both directions: a unit that stored nothing
        // must not claim that it did.
        EXPECT_EQ(done.error().description.startsWith(u"Die Änderungen sind gespeichert"), c.workStored)
            << done.error().description.toStdString();
        // The file is back; what the unit left in it is what the case says.
        QFile::rename(f.path(QStringLiteral("weg.MDB")), f.path(QStringLiteral("KVQVW.MDB")));
        // Counted on a fresh connection, so the result comes from the file and does not depend on
        // the state in which the failed unit left f.db.
        auto first = f.openDb(QStringLiteral("KVQPC.MDB"));
        ASSERT_TRUE(first);
        EXPECT_EQ(count(*first, "Satz81").toInt(), before + (c.workStored ? 1 : 0));
    }
}

}  // namespace

/*
 * Runs the table and field helpers on database files made afresh for each test and checks what is
 * really stored by reading it back, often over a connection opened just for that. Most of the
 * helpers return nothing, so their failures are looked for in the messages of the test UI, and an
 * ended program in the exits counter. Helpers that take a file path work without preparation; the
 * tests that go through the program's own connections (TableExists, the import header fields,
 * t.app.db) call OpenDatabases first, after the tables they need have been made.
 */
#include "core/database/SchemaOperations.h"

#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/TableCatalogue.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "support/DatabaseFaults.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace core;
using namespace platform::db;
using testing_support::TestApp;

namespace {

// Every test starts with a Satz94 that has one field and one row. The row matters where a field is
// added to a table already holding data, as with the counter.
class SchemaOperationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.createDatabaseFiles();
        // Replaced by a counter, so that a helper ending the program does not end the test run and
        // the tests can tell 0 from 1 calls.
        t.app.endProcess = [this](int) { ++exits; };
        auto survey = Database::open(t.app.paths.SurveyDbPath).value();
        ASSERT_TRUE(survey->createTable({QStringLiteral("Satz94"), {FieldDef{QStringLiteral("zSNR"), FieldType::Text, 6}}, {}})
                        .ok());
        ASSERT_TRUE(survey->execute(QStringLiteral("INSERT INTO Satz94 (zSNR) VALUES ('123456')")).ok());
    }
    // Opens a new connection on each call. Used as a temporary it closes at the end of the
    // statement; a test that needs a transaction or several statements on one connection must keep
    // the result in a variable.
    std::unique_ptr<Database> survey() { return Database::open(t.app.paths.SurveyDbPath).value(); }
    // Ignores the case of the field name, and gives nullopt for a field the table lacks, so a test
    // can assert absence as well as read type and size.
    std::optional<FieldInfo> field(const QString& table, const QString& name)
    {
        for (const FieldInfo& f : survey()->fields(table).value())
            if (f.name.toUpper() == name.toUpper())
                return f;
        return std::nullopt;
    }
    TestApp t;
    int exits = 0;
};

TEST_F(SchemaOperationsTest, AddFieldAddsOnceWithTheRightDefaultAndIgnoresMissingTables)
{
    const QString path = t.app.paths.SurveyDbPath;
    // Type number 10 with size 5 has to come back as FieldType::Text of size 5, which is checked
    // below.
    AddField(t.app, path, QStringLiteral("Satz94"), QStringLiteral("X94PLZ"), 10, 5, QStringLiteral("0"));
    AddField(t.app, path, QStringLiteral("Satz94"), QStringLiteral("X94S"), 3, 0, 0);
    // Only the leading number of this default counts: "2.5x" must reach a new row as 2.5.
    AddField(t.app, path, QStringLiteral("Satz94"), QStringLiteral("X94Anteil"), 6, QString(), QStringLiteral("2.5x"));
    // An empty default means none at all, so the field stays Null in a new row.
    AddField(t.app, path, QStringLiteral("Satz94"), QStringLiteral("X94Ohne"), 3, 0, QString());
    // Again, with another type and size: the field stays as it is.
    AddField(t.app, path, QStringLiteral("Satz94"), QStringLiteral("X94PLZ"), 3, 0, 7);
    // A table that is not there (names compared exactly) changes nothing.
    AddField(t.app, path, QStringLiteral("satz94"), QStringLiteral("X94Neu"), 10, 5, QString());
    AddField(t.app, path, QStringLiteral("Satz99"), QStringLiteral("X99"), 10, 5, QString());
    EXPECT_TRUE(t.ui.messages.isEmpty());

    // The later call for X94PLZ asked for type 3 and default 7. Text, size 5 and the default 0
    // read below show that the first call won.
    const auto plz = field(QStringLiteral("Satz94"), QStringLiteral("X94PLZ"));
    ASSERT_TRUE(plz);
    EXPECT_EQ(plz->type, FieldType::Text);
    EXPECT_EQ(plz->size, 5);
    EXPECT_FALSE(field(QStringLiteral("Satz94"), QStringLiteral("X94Neu")));
    auto db = survey();
    // A default shows only when a row is inserted without the field, so the row from SetUp would
    // not do here.
    ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Satz94 (zSNR) VALUES ('2')")).ok());
    // The & operator joins Null as an empty text. That is why X94Ohne leaves nothing after the
    // last bar in "0|0|2.5|", where a default of 0 would have left a 0.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT X94PLZ & '|' & X94S & '|' & X94Anteil & '|' & X94Ohne FROM Satz94 "
                                        "WHERE zSNR = '2'")).value(),
              QVariant(QStringLiteral("0|0|2.5|")));
}

TEST_F(SchemaOperationsTest, AFailingAddFieldIsReportedAndALockedTableEndsTheProgram)
{
    // A linked table's design cannot be changed: reported, and the run goes on.
    {
        // The block closes this connection before AddField is pointed at the same file.
        auto admin = Database::open(t.app.paths.AdminDbPath).value();
        ASSERT_TRUE(admin->createLink(QStringLiteral("Satz94"), t.app.paths.SurveyDbPath, QStringLiteral("Satz94")).ok());
    }
    AddField(t.app, t.app.paths.AdminDbPath, QStringLiteral("Satz94"), QStringLiteral("X94Z"), 4, 0, 0);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Fehler beim Erzeugen des neuen Feldes [X94Z] in Tabelle [Satz94] Code: 3611 - "));
    EXPECT_EQ(exits, 0);

    // Kept in a variable because the lock lasts only as long as this connection and its open
    // transaction.
    auto holder = survey();
    ASSERT_TRUE(holder->beginTransaction().ok());
    // Changes no value, but as an uncommitted write it locks the table against the design change
    // that follows.
    ASSERT_TRUE(holder->execute(QStringLiteral("UPDATE Satz94 SET zSNR = zSNR")).ok());
    AddField(t.app, t.app.paths.SurveyDbPath, QStringLiteral("Satz94"), QStringLiteral("X94Y"), 3, 0, 0);
    EXPECT_EQ(t.ui.lastMessage().text,
              QStringLiteral("Die Daten können zur Zeit nicht bearbeitet werden, da ein weiterer Benutzer darauf zugreift!"));
    // The locked table leads to exactly one call of endProcess; the linked table above led to
    // none.
    EXPECT_EQ(exits, 1);
    ASSERT_TRUE(holder->rollback().ok());
}

TEST_F(SchemaOperationsTest, AddIndexedFieldMakesACounterWithoutDefaultAndItsIndex)
{
    // With these arguments the field comes back as a counter, and the default "1" passed along is
    // not stored.
    AddIndexedField(t.app, t.app.paths.SurveyDbPath, QStringLiteral("Satz94"), QStringLiteral("ID"), 4, 16, 0,
                    QStringLiteral("1"));
    const auto id = field(QStringLiteral("Satz94"), QStringLiteral("ID"));
    ASSERT_TRUE(id);
    EXPECT_TRUE(id->autoIncrement);
    EXPECT_TRUE(id->defaultValue.isEmpty());
    EXPECT_TRUE(survey()->indexNames(QStringLiteral("Satz94")).contains(QStringLiteral("ID")));
    // The row was there before the field, so the counter must also number existing rows, starting
    // at 1.
    EXPECT_EQ(survey()->scalar(QStringLiteral("SELECT ID FROM Satz94 WHERE zSNR = '123456'")).value(), QVariant(1));

    // For a field that exists the missing index is still added.
    AddField(t.app, t.app.paths.SurveyDbPath, QStringLiteral("Satz94"), QStringLiteral("X94S"), 3, 0, 0);
    // The field was made without an index just before. The index takes the field's name, which is
    // how it is found in the next line.
    AddIndexedField(t.app, t.app.paths.SurveyDbPath, QStringLiteral("Satz94"), QStringLiteral("X94S"), 3, 0, 0, 0);
    EXPECT_TRUE(survey()->indexNames(QStringLiteral("Satz94")).contains(QStringLiteral("X94S")));
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(SchemaOperationsTest, DropAndExistenceTests)
{
    const QString path = t.app.paths.SurveyDbPath;
    AddField(t.app, path, QStringLiteral("Satz94"), QStringLiteral("X94S"), 3, 0, 0);
    DropField(t.app, path, QStringLiteral("Satz94"), QStringLiteral("X94S"));
    DropField(t.app, path, QStringLiteral("Satz94"), QStringLiteral("X94S"));  // gone: no message
    EXPECT_FALSE(field(QStringLiteral("Satz94"), QStringLiteral("X94S")));
    EXPECT_TRUE(t.ui.messages.isEmpty());

    EXPECT_TRUE(TableDefExists(t.app, path, QStringLiteral("Satz94")));
    // The two checks differ in case handling: TableDefExists wants the exact spelling, while
    // ColumnExists below accepts any case for both table and field.
    EXPECT_FALSE(TableDefExists(t.app, path, QStringLiteral("satz94")));
    EXPECT_TRUE(ColumnExists(t.app, path, QStringLiteral("SATZ94"), QStringLiteral("zsnr")).value());
    EXPECT_FALSE(ColumnExists(t.app, path, QStringLiteral("Satz94"), QStringLiteral("x")).value());
    // A file that cannot be opened is an error, not "no such column", so callers must test ok()
    // before they read the value.
    EXPECT_FALSE(ColumnExists(t.app, t.path(QStringLiteral("fehlt.mdb")), QStringLiteral("a"), QStringLiteral("b")).ok());

    // TableExists takes a key for one of the open databases instead of a path, so the connections
    // must exist first. Key "1" reaches the survey file.
    ASSERT_TRUE(OpenDatabases(t.app).ok());
    EXPECT_TRUE(TableExists(t.app, QStringLiteral("Satz94"), QStringLiteral("1")));
    EXPECT_FALSE(TableExists(t.app, QStringLiteral("satz94"), QStringLiteral("1")));
    EXPECT_FALSE(TableExists(t.app, QStringLiteral("Satz94"), QStringLiteral("0")));  // KVQVW.MDB

    DropTable(t.app, path, QStringLiteral("Satz94"));
    EXPECT_FALSE(TableDefExists(t.app, path, QStringLiteral("Satz94")));
    // Dropping a table that is already gone is silent, just like dropping a missing field.
    DropTable(t.app, path, QStringLiteral("Satz94"));
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(SchemaOperationsTest, ImportHeaderFieldsAndTheNullBehaviourProperty)
{
    {
        auto admin = Database::open(t.app.paths.AdminDbPath).value();
        ASSERT_TRUE(admin->createTable({QStringLiteral("UKOPF"), {FieldDef{QStringLiteral("feldnamen"), FieldType::Text, 50}}, {}})
                        .ok());
    }
    ASSERT_TRUE(OpenDatabases(t.app).ok());
    ASSERT_TRUE(AddImportHeaderField(t.app, QStringLiteral("UKOPF"), QStringLiteral("Klasse")).ok());
    ASSERT_TRUE(AddImportHeaderField(t.app, QStringLiteral("UKOPF"), QStringLiteral("Klasse")).ok());
    ASSERT_TRUE(AddImportHeaderField(t.app, QStringLiteral("UKOPF"), QStringLiteral("O'Brien")).ok());
    // Three calls leave two rows: the repeated "Klasse" succeeds without a second row, and the
    // quote in "O'Brien" does not break the statement.
    EXPECT_EQ(t.app.db.AdminDb->scalar(QStringLiteral("SELECT Count(*) FROM UKOPF")).value(), QVariant(2));

    // A header row that cannot be stored is returned, not taken for done:
    // the import would never read the field.
    testing_support::FailWritesTo(t.app.paths.AdminDbPath, QStringLiteral("UKOPF"), QStringLiteral("INSERT"));
    EXPECT_FALSE(AddImportHeaderField(t.app, QStringLiteral("UKOPF"), QStringLiteral("Produktname")).ok());
    testing_support::LetWritesSucceed(t.app.paths.AdminDbPath);
    // Still 2, so the failed call left no row behind. The delete below then takes away "Klasse"
    // alone and leaves 1.
    EXPECT_EQ(t.app.db.AdminDb->scalar(QStringLiteral("SELECT Count(*) FROM UKOPF")).value(), QVariant(2));
    ASSERT_TRUE(DeleteImportHeaderField(t.app, QStringLiteral("UKOPF"), QStringLiteral("Klasse")).ok());
    EXPECT_EQ(t.app.db.AdminDb->scalar(QStringLiteral("SELECT Count(*) FROM UKOPF")).value(), QVariant(1));

    // Set to false beforehand, so that a helper overwriting it with true would be noticed.
    ASSERT_TRUE(t.app.db.SurveyDb->setProperty(QStringLiteral("V1xNullBehavior"), false).ok());
    SetNullBehaviourProperty(t.app);  // exists: value stays
    EXPECT_FALSE(toBool(*t.app.db.SurveyDb->property(QStringLiteral("V1xNullBehavior"))));
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(SchemaOperationsTest, EnsureTableMakesCatalogueTablesInFieldOrder)
{
    // Pins the size of the catalogue: whoever adds or removes a table there has to change this
    // number too.
    ASSERT_EQ(TableCatalogue().size(), 24);
    const QString path = t.app.paths.SurveyDbPath;
    // Present: nothing changes.
    EnsureTable(t.app, path, QStringLiteral("Satz94"));
    // A table that exists is not filled up with further fields; Satz94 keeps its single one.
    EXPECT_EQ(survey()->fields(QStringLiteral("Satz94")).value().size(), 1);

    EnsureTable(t.app, path, QStringLiteral("SATZ95"));
    const auto fields = survey()->fields(QStringLiteral("SATZ95")).value();
    // Looked up in another case than the table was made with, so the lookup must ignore case. The
    // result is a pointer and is asserted before use.
    const CatalogueTable* entry = CatalogueEntry(QStringLiteral("satz95"));
    ASSERT_TRUE(entry);
    // Asserted rather than expected, because the loop reads both lists with the same index.
    ASSERT_EQ(fields.size(), entry->fields.size());
    for (qsizetype i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields.at(i).name, entry->fields.at(i).name);
        EXPECT_EQ(fields.at(i).type, entry->fields.at(i).type);
    }
    // Any spelling may be asked for; the answer is the spelling the table is stored under.
    EXPECT_EQ(survey()->canonicalTableName(QStringLiteral("satz95")), std::optional<QString>(QStringLiteral("SATZ95")));
    auto db = survey();
    ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO SATZ95 (zSNR) VALUES ('1')")).ok());
    // The insert names only zSNR, so the zeros here and the value of erstellt below come from the
    // defaults of the new table.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT X95S & '|' & HFehler & '|' & aktiv FROM SATZ95")).value(),
              QVariant(QStringLiteral("0|0|0")));
    EXPECT_FALSE(isNull(db->scalar(QStringLiteral("SELECT erstellt FROM SATZ95")).value()));

    // Satz49 numbers its rows; Gemeinden_Sort needs its exact spelling.
    EnsureTable(t.app, path, QStringLiteral("Satz49"));
    // This connection was opened before Satz49 was made and must see the new table without being
    // reopened.
    ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Satz49 (zSNR) VALUES ('1')")).ok());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT S49SatzID FROM Satz49")).value(), QVariant(1));
    EXPECT_TRUE(t.ui.messages.isEmpty());
    EnsureTable(t.app, t.app.paths.AdminDbPath, QStringLiteral("gemeinden_sort"));
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Tabelle gemeinden_sort nicht erstellt (Keine Felddefinitionen vorhanden)"));
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Fehler"));
    // The refusal must leave no empty table behind.
    EXPECT_FALSE(TableDefExists(t.app, t.app.paths.AdminDbPath, QStringLiteral("gemeinden_sort")));

    EnsureTable(t.app, t.path(QStringLiteral("fehlt.mdb")), QStringLiteral("Satz94"));
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Fehler beim Tabellencheck: 3024 - "));
}

TEST_F(SchemaOperationsTest, EnsureTableRenamesTheOldPracticeCourseCount)
{
    {
        auto db = survey();
        // The old layout: the count is in S49S and there is no S49AS yet.
        ASSERT_TRUE(db->createTable({QStringLiteral("Satz49"), {FieldDef{QStringLiteral("zSNR"), FieldType::Text, 6},
                                                                FieldDef{QStringLiteral("S49S"), FieldType::Integer}}, {}})
                        .ok());
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Satz49 (zSNR, S49S) VALUES ('1', 7)")).ok());
    }
    ASSERT_TRUE(OpenDatabases(t.app).ok());
    EnsureTable(t.app, t.app.paths.SurveyDbPath, QStringLiteral("Satz49"));
    // The 7 must survive under the new name; adding an empty S49AS would lose it. The program's
    // connection was open during the change and reads the new name as well.
    EXPECT_EQ(t.app.db.SurveyDb->scalar(QStringLiteral("SELECT S49AS FROM Satz49")).value(), QVariant(7));
    EnsureTable(t.app, t.app.paths.SurveyDbPath, QStringLiteral("Satz49"));  // already renamed: nothing
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

}  // namespace

#include "DbFixture.h"

#include "platform/db/Faults.h"
#include "platform/db/JetValues.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace platform::db;
using testing_support::DbFixture;

namespace {

std::unique_ptr<Recordset> open(Database& db, const char* sql)
{
    auto r = db.openRecordset(QString::fromUtf8(sql));
    EXPECT_TRUE(r.ok()) << sql << ": " << (r.ok() ? "" : r.error().description.toStdString());
    return r.ok() ? std::move(r).value() : nullptr;
}

TEST(RecordsetTest, FieldsCarryTheirTypesAndNull)
{
    DbFixture f;
    auto rs = open(*f.db, "SELECT * FROM Satz81 WHERE K81SatzID = 1");
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->value(QStringLiteral("k81klak")).typeId(), QMetaType::QString);
    EXPECT_EQ(rs->value(QStringLiteral("K81S")), QVariant(25));
    EXPECT_EQ(rs->value(QStringLiteral("K81SatzID")), QVariant(1));
    EXPECT_EQ(rs->value(QStringLiteral("K81Anteil")), QVariant(0.5));
    EXPECT_EQ(rs->value(QStringLiteral("geprüft")), QVariant(QDate(2023, 5, 2)));
    EXPECT_EQ(rs->value(QStringLiteral("aktiv")), QVariant(-1));  // Yes is -1
    EXPECT_TRUE(isNull(rs->value(QStringLiteral("K81TK"))));
    EXPECT_EQ(rs->field(QStringLiteral("Nix")).error().number, 3265);
    EXPECT_EQ(rs->fieldType(rs->fieldIndex(QStringLiteral("geprüft"))), FieldType::Date);
}

TEST(RecordsetTest, MovesThroughRowsAndKnowsItsEnds)
{
    DbFixture f;
    auto rs = open(*f.db, "SELECT K81SatzID FROM Satz81 ORDER BY K81SatzID DESC");
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->recordCount(), 4);
    EXPECT_FALSE(rs->bof());
    EXPECT_EQ(rs->value(0), QVariant(4));
    ASSERT_TRUE(rs->moveLast().ok());
    EXPECT_EQ(rs->value(0), QVariant(1));
    ASSERT_TRUE(rs->moveNext().ok());
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(rs->moveNext().error().number, 3021);
    EXPECT_EQ(rs->field(0).error().number, 3021);
    ASSERT_TRUE(rs->movePrevious().ok());
    EXPECT_EQ(rs->absolutePosition(), 3);
    ASSERT_TRUE(rs->moveFirst().ok());
    ASSERT_TRUE(rs->movePrevious().ok());
    EXPECT_TRUE(rs->bof());

    auto empty = open(*f.db, "SELECT * FROM Satz81 WHERE zSNR = '000000'");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->eof());
    EXPECT_TRUE(empty->bof());
    EXPECT_EQ(empty->recordCount(), 0);
    EXPECT_EQ(empty->moveFirst().error().number, 3021);
}

TEST(RecordsetTest, EditingTheSortKeyWhileMovingVisitsEveryRowOnce)
{
    DbFixture f;
    auto rs = open(*f.db, "SELECT * FROM Satz81 WHERE zSNR = '123456' ORDER BY K81KLAK");
    ASSERT_TRUE(rs);
    QStringList seen;
    while (!rs->eof()) {
        const QString klak = rs->value(QStringLiteral("K81KLAK")).toString();
        seen.append(klak);
        ASSERT_TRUE(rs->edit().ok());
        ASSERT_TRUE(rs->setValue(QStringLiteral("K81KLAK"), QString(u"Z" + klak.left(2))).ok());
        ASSERT_TRUE(rs->update().ok());
        ASSERT_TRUE(rs->moveNext().ok());
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("05a"), QStringLiteral("06b"), QStringLiteral("1Ec")}));
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT K81KLAK FROM Satz81 ORDER BY K81SatzID")),
              QStringLiteral("Z05;Z06;Z1E;05A"));
}

TEST(RecordsetTest, AddsAndDeletesWhileMoving)
{
    DbFixture f;
    auto rs = open(*f.db, "SELECT * FROM Satz82 WHERE zSNR = '123456'");
    ASSERT_TRUE(rs);
    ASSERT_TRUE(rs->addNew().ok());
    // The counter and the defaults are there before the row is saved.
    const QVariant newId = rs->value(QStringLiteral("K82SatzID"));
    EXPECT_EQ(newId, QVariant(4));
    ASSERT_TRUE(rs->setValue(QStringLiteral("zSNR"), QStringLiteral("123456")).ok());
    ASSERT_TRUE(rs->setValue(QStringLiteral("K82KLAKX"), QStringLiteral("neu")).ok());
    ASSERT_TRUE(rs->update().ok());
    EXPECT_EQ(rs->lastModified(), std::optional<qint64>(4));
    EXPECT_EQ(rs->value(QStringLiteral("K82SatzID")), QVariant(1));  // still on the first row
    EXPECT_EQ(rs->recordCount(), 3);

    ASSERT_TRUE(rs->remove().ok());
    EXPECT_EQ(rs->field(QStringLiteral("K82S")).error().number, 3167);
    ASSERT_TRUE(rs->moveNext().ok());
    EXPECT_EQ(rs->value(QStringLiteral("K82SatzID")), QVariant(2));
    ASSERT_TRUE(rs->moveNext().ok());
    EXPECT_EQ(rs->value(QStringLiteral("K82KLAKX")), QVariant(QStringLiteral("neu")));
    EXPECT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT K82SatzID FROM Satz82 ORDER BY K82SatzID")),
              QStringLiteral("2;3;4"));
}

TEST(RecordsetTest, NewRowsTakeTheirDefaultsAndEachRowItsOwnFields)
{
    // Literal defaults and one that calls a function, in a row of every
    // set of written fields.
    DbFixture f;
    auto created = Database::create(f.path(QStringLiteral("defaults.mdb")));
    ASSERT_TRUE(created.ok());
    Database& db = *created.value();
    const TableDef table{QStringLiteral("Werte"),
                         {FieldDef{QStringLiteral("Nr"), FieldType::Long, 0, false, true},
                          FieldDef{QStringLiteral("Zahl"), FieldType::Integer, 0, false, false, QStringLiteral("7")},
                          FieldDef{QStringLiteral("Minus"), FieldType::Double, 0, false, false, QStringLiteral("-1.5")},
                          FieldDef{QStringLiteral("Text"), FieldType::Text, 10, false, false, QStringLiteral("'a(b'")},
                          FieldDef{QStringLiteral("Ja"), FieldType::Boolean, 0, false, false, QStringLiteral("Yes")},
                          FieldDef{QStringLiteral("Tag"), FieldType::Date, 0, false, false, QStringLiteral("Date()")},
                          FieldDef{QStringLiteral("Frei"), FieldType::Text, 10}},
                         {}};
    ASSERT_TRUE(db.createTable(table).ok());
    auto rs = open(db, "SELECT * FROM Werte");
    ASSERT_TRUE(rs);
    const struct {
        const char* field;  // the one field the row sets; null: none
        QVariant value;
    } rows[] = {
        {nullptr, {}},
        {"Zahl", 1},
        {"Frei", QStringLiteral("x")},
        {"Zahl", 2},
        {"Text", QStringLiteral("t")},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(rs->addNew().ok());
        EXPECT_EQ(rs->value(QStringLiteral("Zahl")), QVariant(7));
        EXPECT_EQ(rs->value(QStringLiteral("Text")), QVariant(QStringLiteral("a(b")));
        if (row.field) {
            ASSERT_TRUE(rs->setValue(QString::fromUtf8(row.field), row.value).ok());
        }
        ASSERT_TRUE(rs->update().ok());
    }
    EXPECT_EQ(DbFixture::rows(db, QStringLiteral("SELECT Nr, Zahl, Minus, Text, Ja, IsNull(Tag), Frei FROM Werte ORDER BY Nr")),
              QStringLiteral("1|7|-1.5|a(b|-1|0|<null>;2|1|-1.5|a(b|-1|0|<null>;3|7|-1.5|a(b|-1|0|x;4|2|-1.5|a(b|-1|0|<null>;"
                             "5|7|-1.5|t|-1|0|<null>"));

    // Edits of different fields, one after the other, each write their own.
    ASSERT_TRUE(rs->moveFirst().ok());
    const std::pair<const char*, QVariant> edits[] = {{"Zahl", 11}, {"Frei", QStringLiteral("y")}, {"Zahl", 12}};
    for (const auto& [field, value] : edits) {
        ASSERT_TRUE(rs->edit().ok());
        ASSERT_TRUE(rs->setValue(QString::fromUtf8(field), value).ok());
        ASSERT_TRUE(rs->update().ok());
        ASSERT_TRUE(rs->moveNext().ok());
    }
    EXPECT_EQ(DbFixture::rows(db, QStringLiteral("SELECT Zahl, Frei FROM Werte WHERE Nr <= 3 ORDER BY Nr")),
              QStringLiteral("11|<null>;1|y;12|x"));

    // A field by its index, as a caller that looked it up once writes it.
    ASSERT_TRUE(rs->addNew().ok());
    ASSERT_TRUE(rs->setValue(rs->fieldIndex(QStringLiteral("frei")), QStringLiteral("z")).ok());
    EXPECT_EQ(rs->setValue(-1, 1).error().number, 3265);
    EXPECT_EQ(rs->setValue(7, 1).error().number, 3265);
    ASSERT_TRUE(rs->update().ok());
    EXPECT_EQ(DbFixture::rows(db, QStringLiteral("SELECT Zahl, Frei FROM Werte WHERE Nr = 6")), QStringLiteral("7|z"));
}

TEST(RecordsetTest, RowsAreReadFreshAfterWritesElsewhere)
{
    DbFixture f;
    auto rs = open(*f.db, "SELECT * FROM Satz81 ORDER BY K81SatzID");
    ASSERT_TRUE(rs);
    ASSERT_TRUE(f.db->execute(QStringLiteral("UPDATE Satz81 SET K81S = 99 WHERE K81SatzID = 2")).ok());
    ASSERT_TRUE(f.db->execute(QStringLiteral("DELETE * FROM Satz81 WHERE K81SatzID = 3")).ok());
    ASSERT_TRUE(rs->moveNext().ok());
    EXPECT_EQ(rs->value(QStringLiteral("K81S")), QVariant(99));
    ASSERT_TRUE(rs->moveNext().ok());  // the deleted row is passed over
    EXPECT_EQ(rs->value(QStringLiteral("K81SatzID")), QVariant(4));
    // The current row is read again after a write through another statement,
    // so an edit never writes back values that are out of date.
    ASSERT_TRUE(f.db->execute(QStringLiteral("UPDATE Satz81 SET K81JG = '07' WHERE K81SatzID = 4")).ok());
    ASSERT_TRUE(rs->edit().ok());
    ASSERT_TRUE(rs->setValue(QStringLiteral("K81S"), 31).ok());
    ASSERT_TRUE(rs->update().ok());
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT K81JG, K81S FROM Satz81 WHERE K81SatzID = 4")),
              QStringLiteral("07|31"));
}

TEST(RecordsetTest, ItsOwnWritesKeepTheOtherRowsReadAheadAndShowTheWrittenOne)
{
    DbFixture f;
    auto rs = open(*f.db, "SELECT * FROM Satz81 ORDER BY K81SatzID");
    ASSERT_TRUE(rs);
    // Each row edited in turn, the next one read from what was read ahead:
    // its values must be its own, never the edited row's.
    QStringList seen;
    while (!rs->eof()) {
        seen.append(rs->value(QStringLiteral("K81SatzID")).toString() + u'=' + rs->value(QStringLiteral("K81S")).toString());
        ASSERT_TRUE(rs->edit().ok());
        ASSERT_TRUE(rs->setValue(QStringLiteral("K81S"), rs->value(QStringLiteral("K81SatzID")).toInt() * 10).ok());
        ASSERT_TRUE(rs->update().ok());
        ASSERT_TRUE(rs->moveNext().ok());
    }
    EXPECT_EQ(seen.size(), 4);
    // Back on an edited row: the stored value, read again.
    ASSERT_TRUE(rs->moveFirst().ok());
    EXPECT_EQ(rs->value(QStringLiteral("K81S")), QVariant(10));
    // A deletion of its own keeps the rows after it as they are.
    ASSERT_TRUE(rs->remove().ok());
    ASSERT_TRUE(rs->moveNext().ok());
    EXPECT_EQ(rs->value(QStringLiteral("K81S")), QVariant(20));
    // A write through another statement after its own still shows.
    ASSERT_TRUE(rs->edit().ok());
    ASSERT_TRUE(rs->setValue(QStringLiteral("K81S"), 21).ok());
    ASSERT_TRUE(rs->update().ok());
    ASSERT_TRUE(f.db->execute(QStringLiteral("UPDATE Satz81 SET K81S = 77 WHERE K81SatzID = 3")).ok());
    ASSERT_TRUE(rs->moveNext().ok());
    EXPECT_EQ(rs->value(QStringLiteral("K81S")), QVariant(77));
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT K81S FROM Satz81 ORDER BY K81SatzID")),
              QStringLiteral("21;77;40"));
}

TEST(RecordsetTest, ASavepointReleasedKeepsItsRowsAndOneRolledBackShowsTheOldOnes)
{
    DbFixture f;
    auto rs = open(*f.db, "SELECT * FROM Satz81 ORDER BY K81SatzID");
    ASSERT_TRUE(rs);
    Transaction tx(*f.db);
    ASSERT_TRUE(tx.started().ok());
    // One savepoint per row, as a reading stores its lines: the first two
    // kept, the third rolled back.
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(f.db->beginTransaction().ok());
        ASSERT_TRUE(rs->edit().ok());
        ASSERT_TRUE(rs->setValue(QStringLiteral("K81S"), 100 + n).ok());
        ASSERT_TRUE(rs->update().ok());
        EXPECT_EQ(rs->value(QStringLiteral("K81S")), QVariant(100 + n));
        ASSERT_TRUE((n < 3 ? f.db->commit() : f.db->rollback()).ok());
        EXPECT_EQ(rs->value(QStringLiteral("K81S")), QVariant(n < 3 ? 100 + n : 18));
        ASSERT_TRUE(rs->moveNext().ok());
    }
    ASSERT_TRUE(rs->moveFirst().ok());
    EXPECT_EQ(rs->value(QStringLiteral("K81S")), QVariant(101));
    ASSERT_TRUE(tx.commit().ok());
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT K81S FROM Satz81 ORDER BY K81SatzID")),
              QStringLiteral("101;102;18;30"));
}

TEST(RecordsetTest, ARecordsetOpenedAfterAFieldWasAddedWritesTheNewField)
{
    DbFixture f;
    // The first recordset is still open while the field is added; its
    // statements, handed back afterwards, must not serve the next one.
    auto before = open(*f.db, "SELECT * FROM Orte");
    ASSERT_TRUE(before);
    ASSERT_TRUE(f.db->addField(QStringLiteral("Orte"), FieldDef{QStringLiteral("Plz"), FieldType::Text, 5}).ok());
    before.reset();
    auto rs = open(*f.db, "SELECT * FROM Orte");
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->fieldCount(), 2);
    ASSERT_TRUE(rs->edit().ok());
    ASSERT_TRUE(rs->setValue(QStringLiteral("Plz"), QStringLiteral("50667")).ok());
    ASSERT_TRUE(rs->update().ok());
    EXPECT_EQ(rs->value(QStringLiteral("Plz")), QVariant(QStringLiteral("50667")));
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT Count(*) FROM Orte WHERE Plz = '50667'")), QStringLiteral("1"));
}

TEST(RecordsetTest, WritesAreCheckedAgainstTheFieldTypes)
{
    DbFixture f;
    auto rs = open(*f.db, "SELECT K81SatzID, K81KLAK, K81S, geprüft, aktiv, K81JG & K81P AS KL FROM Satz81");
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->setValue(QStringLiteral("K81S"), 1).error().number, 3020);  // no Edit first
    EXPECT_EQ(rs->update().error().number, 3020);
    ASSERT_TRUE(rs->edit().ok());
    EXPECT_EQ(rs->setValue(QStringLiteral("K81KLAK"), QStringLiteral("1234")).error().number, 3163);
    EXPECT_EQ(rs->setValue(QStringLiteral("K81S"), QStringLiteral("abc")).error().number, 3421);
    EXPECT_EQ(rs->setValue(QStringLiteral("K81S"), 40000).error().number, 3349);
    EXPECT_EQ(rs->setValue(QStringLiteral("KL"), QStringLiteral("x")).error().number, 3164);
    ASSERT_TRUE(rs->setValue(QStringLiteral("geprüft"), QStringLiteral("01.01.1950")).ok());
    ASSERT_TRUE(rs->setValue(QStringLiteral("aktiv"), true).ok());
    ASSERT_TRUE(rs->setValue(QStringLiteral("K81S"), QStringLiteral("12")).ok());
    ASSERT_TRUE(rs->update().ok());
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT geprüft, aktiv, K81S FROM Satz81 WHERE K81SatzID = 1")),
              QStringLiteral("01.01.1950|-1|12"));

    auto joined = open(*f.db, "SELECT Satz81.K81S FROM Satz81 INNER JOIN Satz82 ON K81SatzID = K82Satz81ID");
    ASSERT_TRUE(joined);
    EXPECT_FALSE(joined->isUpdatable());
    EXPECT_EQ(joined->edit().error().number, 3027);
}

TEST(RecordsetTest, ATableNameOpensTheWholeTable)
{
    DbFixture f;
    auto rs = open(*f.db, "Satz82");
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->recordCount(), 3);
    EXPECT_TRUE(rs->isUpdatable());

    // A name in brackets may hold blanks; a statement is never taken for a
    // name, nor a name followed by more words.
    ASSERT_TRUE(f.db->execute(QStringLiteral("CREATE TABLE [Meine Orte] (Name TEXT(10))")).ok());
    ASSERT_TRUE(f.db->execute(QStringLiteral("INSERT INTO [Meine Orte] (Name) VALUES ('Bonn')")).ok());
    struct Case {
        const char* opened;
        int rows;  // -1: refused
    };
    for (const Case c : {Case{"  Satz82 ", 3}, Case{"[Satz82]", 3}, Case{"[Meine Orte]", 1}, Case{"Orte", 3},
                         Case{"SELECT * FROM Satz82 WHERE zSNR = '123456'", 2}, Case{"Satz82 WHERE", -1},
                         Case{"Meine Orte", -1}}) {
        SCOPED_TRACE(c.opened);
        auto opened = f.db->openRecordset(QString::fromUtf8(c.opened));
        ASSERT_EQ(opened.ok(), c.rows >= 0);
        if (opened.ok()) {
            EXPECT_EQ(opened.value()->recordCount(), c.rows);
        }
    }
}

}  // namespace

namespace {

TEST(RecordsetTest, FieldsAskedByNamesOfFixedTextStayTheirs)
{
    // The same characters asked with another length, in another case, or
    // as a text built anew, each find their own field, also after the
    // recordset reads a table with another order of fields.
    DbFixture f;
    static const char16_t kNames[] = u"K81SatzID";
    const QString whole = QString::fromRawData(reinterpret_cast<const QChar*>(kNames), 9);
    const QString part = QString::fromRawData(reinterpret_cast<const QChar*>(kNames), 4);  // "K81S"
    auto rs = f.db->openRecordset(QStringLiteral("SELECT K81SatzID, zSNR, K81S FROM Satz81"));
    ASSERT_TRUE(rs.ok());
    Recordset& r = *rs.value();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(r.fieldIndex(whole), 0);
        EXPECT_EQ(r.fieldIndex(part), 2);
        EXPECT_EQ(r.fieldIndex(QStringLiteral("k81s")), 2);
        EXPECT_EQ(r.fieldIndex(QString(u"K81" + QString(u'S'))), 2);
        EXPECT_EQ(r.fieldIndex(QStringLiteral("K81P")), -1);
    }
    ASSERT_TRUE(f.db->addField(QStringLiteral("Satz81"), FieldDef{QStringLiteral("K81P2"), FieldType::Text, 2}).ok());
    auto again = f.db->openRecordset(QStringLiteral("SELECT K81S, K81SatzID FROM Satz81"));
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value()->fieldIndex(whole), 1);
    EXPECT_EQ(again.value()->fieldIndex(part), 0);
}

// A walk over more rows than a recordset reads at once, whose later reads
// fail: the walk ends with the engine's error at the failed row and hands no
// row of Nulls on. The old loop that stepped on past a failed step read the
// rest of the rows as Null and ended as if complete.
TEST(RecordsetTest, AWalkEndsWithTheErrorOfARowThatCannotBeRead)
{
    struct Case {
        const char* what;
        bool writeInside;  // the walk writes a row, so the current one is read again
        int failFrom;      // the first of the row reads after the open that fails
        bool forward = false;  // a forward-only snapshot, stepping through the engine row by row
    };
    const Case cases[] = {
        {"a step onto the next batch of rows fails", false, 1},
        {"a value read again after the walk's own write fails", true, 1},
        {"a forward snapshot's step onto its second row fails", false, 1, true},
        {"a forward snapshot's step far into its rows fails", false, 150, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DbFixture f;
        ASSERT_TRUE(f.db->execute(QStringLiteral("CREATE TABLE Viele (Nr INTEGER PRIMARY KEY, Name TEXT)")).ok());
        QList<QVariantList> rows;
        for (int i = 1; i <= 200; ++i)
            rows.append({i, QStringLiteral("Zeile %1").arg(i)});
        ASSERT_TRUE(f.db->executeMany(QStringLiteral("INSERT INTO Viele (Nr, Name) VALUES (?, ?)"), rows).ok());
        const QString selection = QStringLiteral("SELECT Nr, Name FROM Viele ORDER BY Nr");
        auto opened = c.forward ? f.db->openForwardSnapshot(selection) : f.db->openRecordset(selection);
        ASSERT_TRUE(opened.ok()) << opened.error().description.toStdString();
        const std::unique_ptr<Recordset> rs = std::move(opened).value();
        int reads = 0;
        faults::setHook([&](faults::Operation operation, const QString&) {
            return operation == faults::Operation::RowRead && ++reads >= c.failFrom ? SQLITE_IOERR : SQLITE_OK;
        });
        int visited = 0;
        bool nullName = false;
        const platform::Status walked = ForEachRow(*rs, [&](Recordset& r) {
            ++visited;
            if (c.writeInside && visited == 3) {
                EXPECT_TRUE(f.db->execute(QStringLiteral("UPDATE Viele SET Name = 'neu' WHERE Nr = 150")).ok());
            }
            nullName = nullName || isNull(r.value(QStringLiteral("Name")));
        });
        faults::setHook({});
        ASSERT_FALSE(walked.ok());
        EXPECT_NE(walked.error().number, 0);
        EXPECT_LT(visited, 200);
        if (!c.writeInside) {
            EXPECT_FALSE(nullName) << "a row of Nulls was handed on";
        }
    }
}

TEST(RecordsetTest, AWalkStopsWhereItsRowSaysAndPassesOnTheRowsFailure)
{
    DbFixture f;
    auto rs = open(*f.db, "SELECT K81SatzID FROM Satz81 ORDER BY K81SatzID");
    ASSERT_TRUE(rs);
    QList<int> seen;
    EXPECT_TRUE(ForEachRow(*rs, [&](Recordset& r) {
                    seen.append(r.value(0).toInt());
                    return seen.size() < 2;
                }).ok());
    EXPECT_EQ(seen, (QList<int>{1, 2}));

    ASSERT_TRUE(rs->moveFirst().ok());
    const platform::Status refused = ForEachRow(*rs, [&]() -> platform::Status {
        if (rs->value(0).toInt() == 3)
            return platform::Error{3022, QStringLiteral("doppelt")};
        return {};
    });
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().number, 3022);
    EXPECT_EQ(rs->value(0).toInt(), 3);

    // Every row walked, a field asked that the statement lacks reads as
    // Null, as before, and is no failure of the walk.
    ASSERT_TRUE(rs->moveFirst().ok());
    int rowsWalked = 0;
    EXPECT_TRUE(ForEachRow(*rs, [&] {
                    EXPECT_TRUE(isNull(rs->value(QStringLiteral("GibtEsNicht"))));
                    ++rowsWalked;
                }).ok());
    EXPECT_EQ(rowsWalked, 4);
}

}  // namespace

// textOf gives a value as Qt writes it, toText as the engine's & does: the
// two differ on dates, truth values and fractions, and the callers of each
// rely on its form. Both give "" for Null; IsBlank takes Null and white
// space alike.
TEST(JetValuesTest, TextOfKeepsQtFormsWhereToTextFormatsAsTheEngine)
{
    struct Case {
        QVariant value;
        const char* textOf;
        const char* toText;
        bool blank;
    };
    const Case cases[] = {
        {QVariant(), "", "", true},
        {QVariant(QMetaType::fromType<QString>()), "", "", true},
        {QVariant(QStringLiteral(" \t")), " \t", " \t", true},
        {QVariant(QStringLiteral(" x ")), " x ", " x ", false},
        {QVariant(true), "true", "-1", false},
        {QVariant(2.5), "2.5", "2.5", false},
        {QVariant(QDate(2023, 5, 2)), "2023-05-02", "02.05.2023", false},
        {QVariant(QDate()), "", "", true},
        {QVariant(QDateTime()), "", "", true},
        {QVariant(qint64(7)), "7", "7", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textOf);
        EXPECT_EQ(textOf(c.value), QString::fromLatin1(c.textOf));
        EXPECT_EQ(toText(c.value), QString::fromLatin1(c.toText));
        EXPECT_EQ(IsBlank(c.value), c.blank);
    }
}

// A forward-only snapshot reads a row's fields when they are asked for:
// in any order, each as often as asked, also when the same statement and
// others ran on the connection since the row was reached, and a field never
// asked for costs nothing and spoils nothing.
TEST(RecordsetTest, AForwardSnapshotReadsTheFieldsAskedForWhateverRunsBetween)
{
    DbFixture f;
    auto& db = *f.db;
    const auto filled = db.executeMany(
        QStringLiteral("INSERT INTO Satz82 (zSNR, K82KLAKX, K82S) VALUES ('999999', ?, ?)"), 3,
        [](qsizetype row, QVariantList& values) { values = {QStringLiteral("K%1").arg(row), static_cast<int>(row)}; });
    ASSERT_TRUE(filled.ok()) << filled.error().description.toStdString();
    const QString selection =
        QStringLiteral("SELECT K82KLAKX, K82S, K82S * 10 AS Tens FROM Satz82 WHERE zSNR = ? ORDER BY K82S");
    const QVariantList school{QStringLiteral("999999")};
    auto opened = db.openForwardSnapshot(selection, school);
    ASSERT_TRUE(opened.ok()) << opened.error().description.toStdString();
    Recordset& rs = *opened.value();
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.value(2), QVariant(10 * row));
        // The same statement and another one, each run to its end.
        const auto again = db.firstColumn(selection, school);
        ASSERT_TRUE(again.ok());
        EXPECT_EQ(again.value().size(), 3);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT Count(*) FROM Satz82 WHERE zSNR = ?"), school).value(), QVariant(3));
        EXPECT_EQ(rs.value(QStringLiteral("k82klakx")), QVariant(QStringLiteral("K%1").arg(row)));
        EXPECT_EQ(rs.value(2), QVariant(10 * row));
        if (row != 1) {  // the middle row's K82S is never asked for
            EXPECT_EQ(rs.value(1), QVariant(row));
        }
        ASSERT_TRUE(rs.moveNext().ok());
    }
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.field(0).error().number, 3021);
}

// A forward-only snapshot reads its rows a window at a time: walked to its
// end it gives every row once, in order, whatever the count against the
// window (none, one, a window's full, two full, more), and it refuses to
// move back to rows it has let go.
TEST(RecordsetTest, AForwardSnapshotGivesEveryRowOnceInOrderAcrossItsWindows)
{
    for (const int count : {0, 1, 255, 256, 512, 600}) {
        SCOPED_TRACE(count);
        DbFixture f;
        auto& db = *f.db;
        const auto filled = db.executeMany(
            QStringLiteral("INSERT INTO Satz82 (zSNR, K82KLAKX, K82S) VALUES ('999999', ?, ?)"), count,
            [](qsizetype row, QVariantList& values) {
                values = {QStringLiteral("K%1").arg(row, 4, 10, QLatin1Char('0')), static_cast<int>(row)};
            });
        ASSERT_TRUE(filled.ok()) << filled.error().description.toStdString();

        auto opened = db.openForwardSnapshot(
            QStringLiteral("SELECT K82KLAKX, K82S FROM Satz82 WHERE zSNR = ? ORDER BY K82S DESC"),
            {QStringLiteral("999999")});
        ASSERT_TRUE(opened.ok()) << opened.error().description.toStdString();
        Recordset& rs = *opened.value();
        EXPECT_EQ(rs.eof(), count == 0);
        int expected = count - 1;
        while (!rs.eof()) {
            ASSERT_EQ(rs.value(1), QVariant(expected));
            ASSERT_EQ(rs.value(QStringLiteral("K82KLAKX")),
                      QVariant(QStringLiteral("K%1").arg(expected, 4, 10, QLatin1Char('0'))));
            ASSERT_TRUE(rs.moveNext().ok());
            --expected;
        }
        EXPECT_EQ(expected, -1);
        EXPECT_EQ(rs.recordCount(), count);
        EXPECT_EQ(rs.moveNext().error().number, 3021);
        if (count > 256) {
            EXPECT_EQ(rs.moveFirst().error().number, 3219);
            EXPECT_EQ(rs.movePrevious().error().number, 3219);
        }
    }
}

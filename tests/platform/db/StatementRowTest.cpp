#include "DbFixture.h"

#include "platform/db/Faults.h"
#include "platform/db/JetErrors.h"
#include "platform/db/JetValues.h"
#include "platform/db/StatementRow.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

using namespace platform::db;
using testing_support::DbFixture;

namespace {

// A table with a field of every type, and rows that hold what a field of
// that type may hold in the file: its own kind of value, Null, and values
// of another kind (a text in a number field, a fraction in a Yes/No field,
// a date as text and as a number). The layer's own writes refuse such
// values now, but a file written before may hold them: the rows are put in
// by the engine itself, each value bound as the kind it is.
void fillEveryType(Database& db)
{
    TableDef t{QStringLiteral("Arten"),
               {FieldDef{QStringLiteral("Nr"), FieldType::Long, 0, false, true},
                FieldDef{QStringLiteral("Txt"), FieldType::Text, 10}, FieldDef{QStringLiteral("Memo"), FieldType::Memo},
                FieldDef{QStringLiteral("JaNein"), FieldType::Boolean}, FieldDef{QStringLiteral("Bt"), FieldType::Byte},
                FieldDef{QStringLiteral("Ganz"), FieldType::Integer}, FieldDef{QStringLiteral("Lang"), FieldType::Long},
                FieldDef{QStringLiteral("Geld"), FieldType::Currency},
                FieldDef{QStringLiteral("Einf"), FieldType::Single},
                FieldDef{QStringLiteral("Dopp"), FieldType::Double}, FieldDef{QStringLiteral("Tag"), FieldType::Date}},
               {}};
    ASSERT_TRUE(db.createTable(t).ok());
    const QString insert = QStringLiteral(
        "INSERT INTO Arten (Txt, Memo, JaNein, Bt, Ganz, Lang, Geld, Einf, Dopp, Tag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QList<QVariantList> rows = {
        {QStringLiteral("Köln"), QStringLiteral("ß und €"), -1, 7, -12, 70000, 1.25, 0.5, 2.5, QStringLiteral("2023-05-02")},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
         QVariant()},
        {QStringLiteral(""), QStringLiteral(" 12 "), 0, 0, 3, -5, 3, 3.5, 4, 45000},
        {QStringLiteral("12,5"), QStringLiteral("wahr"), 0.25, QStringLiteral("x"), QStringLiteral("4,5"),
         QStringLiteral("abc"), QStringLiteral(" 7 "), QStringLiteral("1e3"), QStringLiteral("-"),
         QStringLiteral("31.03.1953")},
        {QStringLiteral("  blank "), QString(), QStringLiteral("True"), 255, 32767, 2147483647, 0, -0.5, 1e20,
         QStringLiteral("2023-05-02 10:30:00")},
    };
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db.path().toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(handle, insert.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK);
    for (const QVariantList& row : rows) {
        for (int i = 0; i < row.size(); ++i) {
            const QVariant& v = row.at(i);
            const int at = i + 1;
            if (isNull(v)) {
                sqlite3_bind_null(st, at);
            } else if (v.typeId() == QMetaType::Int) {
                sqlite3_bind_int64(st, at, v.toLongLong());
            } else if (v.typeId() == QMetaType::Double) {
                sqlite3_bind_double(st, at, v.toDouble());
            } else {
                const QByteArray text = v.toString().toUtf8();
                sqlite3_bind_text(st, at, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            }
        }
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(handle);
}

QString shown(const QVariant& v)
{
    return QStringLiteral("%1:%2").arg(QString::fromLatin1(v.typeName() ? v.typeName() : "invalid"), v.toString());
}

QString shown(const std::optional<double>& n)
{
    return n ? QString::number(*n, 'g', 17) : QStringLiteral("none");
}

// What a walk reads of a row is what a read-only recordset over the same
// statement shows: every value, its text, its number and its Null, for
// every kind of value a field may hold, and for fields of expressions.
TEST(StatementRowTest, AWalkReadsEveryValueAsASnapshotShowsIt)
{
    DbFixture f;
    fillEveryType(*f.db);
    const QString statement = QStringLiteral(
        "SELECT Nr, Txt, Memo, JaNein, Bt, Ganz, Lang, Geld, Einf, Dopp, Tag, Ganz * 1.5 AS Anderthalb, "
        "Txt & 'x' AS Verbunden, Lang - 1, Null AS Nichts FROM Arten ORDER BY Nr");
    auto opened = f.db->openSnapshot(statement);
    ASSERT_TRUE(opened.ok()) << opened.error().description.toStdString();
    Recordset& rs = *opened.value();
    int rows = 0;
    int textsAsBytes = 0;
    const platform::Status walked = f.db->forEachRow(statement, {}, [&](const StatementRow& row) {
        EXPECT_FALSE(rs.eof());
        if (rs.eof())
            return false;
        EXPECT_EQ(row.fieldCount(), rs.fieldCount());
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QVariant expected = rs.value(i);
            SCOPED_TRACE(QStringLiteral("row %1, field %2 (%3)").arg(rows).arg(rs.fieldName(i), shown(expected)).toStdString());
            EXPECT_EQ(row.fieldIndex(rs.fieldName(i)), i);
            // The name and type a write after the walk takes for the field.
            EXPECT_EQ(row.fieldName(i), rs.fieldName(i));
            EXPECT_EQ(row.fieldType(i), rs.fieldType(i));
            EXPECT_EQ(row.fieldIndex(rs.fieldName(i).toLower()), rs.fieldIndex(rs.fieldName(i).toLower()));
            EXPECT_EQ(shown(row.value(i)), shown(expected));
            EXPECT_EQ(row.isNull(i), isNull(expected));
            const QString text = row.text(i);
            EXPECT_EQ(text, toText(expected));
            EXPECT_EQ(text.isNull(), toText(expected).isNull());
            EXPECT_EQ(shown(row.number(i)), shown(toNumber(expected)));
            // The bytes of a text given as it is stored read as its text;
            // Null gives none.
            const std::optional<QByteArrayView> bytes = row.storedTextBytes(i);
            if (bytes) {
                EXPECT_EQ(QString::fromUtf8(*bytes), text);
            }
            if (isNull(expected)) {
                EXPECT_FALSE(bytes.has_value());
            }
            textsAsBytes += bytes ? 1 : 0;
        }
        EXPECT_FALSE(row.storedTextBytes(rs.fieldCount()).has_value());
        EXPECT_FALSE(row.storedTextBytes(-1).has_value());
        EXPECT_EQ(row.fieldName(rs.fieldCount()), QString());
        EXPECT_EQ(row.fieldName(-1), QString());
        EXPECT_EQ(row.fieldType(rs.fieldCount()), FieldType::Text);
        EXPECT_TRUE(rs.moveNext().ok());
        ++rows;
        return true;
    });
    ASSERT_TRUE(walked.ok()) << walked.error().description.toStdString();
    EXPECT_EQ(rows, 5);
    EXPECT_TRUE(rs.eof());
    EXPECT_GT(textsAsBytes, 0);
}

// Texts that come again and again in a field, as a grade or a subject does
// row after row, and texts that share a place among those kept: each row
// reads its own text, whatever the rows before held.
TEST(StatementRowTest, ATextMetAgainReadsAsItsRowHoldsIt)
{
    DbFixture f;
    ASSERT_TRUE(f.db->execute(QStringLiteral("CREATE TABLE Viele (Nr INTEGER PRIMARY KEY, Name TEXT)")).ok());
    const QStringList kinds = {QString(),
                               QStringLiteral(""),
                               QStringLiteral("H"),
                               QStringLiteral("h"),
                               QStringLiteral("Ä"),
                               QStringLiteral("ÄÖÜäöüß"),  // 14 bytes
                               QStringLiteral("123456789012345"),
                               QStringLiteral("1234567890123456"),
                               QStringLiteral("12345678901234 "),
                               QStringLiteral(" H")};
    QList<QVariantList> rows;
    QStringList stored;
    for (int i = 0; i < 400; ++i) {
        // The fixed texts in turn, and 60 others that share the places kept.
        const QString text = i % 3 == 0 ? QStringLiteral("K%1").arg(i % 60) : kinds.at(i % kinds.size());
        rows.append({i, text.isNull() ? QVariant() : QVariant(text)});
        stored.append(text);
    }
    ASSERT_TRUE(f.db->executeMany(QStringLiteral("INSERT INTO Viele (Nr, Name) VALUES (?, ?)"), rows).ok());
    QStringList read;
    QList<bool> nulls;
    const platform::Status walked =
        f.db->forEachRow(QStringLiteral("SELECT Name FROM Viele ORDER BY Nr"), {}, [&](const StatementRow& row) {
            read.append(row.text(0));
            nulls.append(row.text(0).isNull());
            return true;
        });
    ASSERT_TRUE(walked.ok());
    ASSERT_EQ(read.size(), stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(read.at(i), stored.at(i)) << i;
        EXPECT_EQ(nulls.at(i), stored.at(i).isNull()) << i;
    }
}

// A field the statement does not have, asked for by a position outside its
// fields, reads as Null; a name it does not have is -1.
TEST(StatementRowTest, AFieldNotThereReadsAsNull)
{
    DbFixture f;
    int rows = 0;
    const platform::Status walked = f.db->forEachRow(
        QStringLiteral("SELECT K81JG FROM Satz81 WHERE K81SatzID = ?"), {1}, [&](const StatementRow& row) {
            ++rows;
            EXPECT_EQ(row.fieldIndex(QStringLiteral("K81P")), -1);
            for (const int at : {-1, 1}) {
                EXPECT_TRUE(row.isNull(at));
                EXPECT_FALSE(row.value(at).isValid());
                EXPECT_TRUE(row.text(at).isNull());
                EXPECT_FALSE(row.number(at).has_value());
            }
            EXPECT_EQ(row.text(0), QStringLiteral("05"));
            return true;
        });
    ASSERT_TRUE(walked.ok());
    EXPECT_EQ(rows, 1);
}

// A name asked row after row finds its field every time, whether it is a
// fixed text, one of the same length, one made anew or one not there.
TEST(StatementRowTest, NamesAskedAgainFindTheirFields)
{
    DbFixture f;
    int rows = 0;
    const platform::Status walked = f.db->forEachRow(
        QStringLiteral("SELECT K81JG, K81P, K81TK FROM Satz81"), {}, [&](const StatementRow& row) {
            ++rows;
            for (int round = 0; round < 3; ++round) {
                EXPECT_EQ(row.fieldIndex(QStringLiteral("K81TK")), 2);
                EXPECT_EQ(row.fieldIndex(QStringLiteral("K81JG")), 0);
                EXPECT_EQ(row.fieldIndex(QStringLiteral("k81jg")), 0);
                EXPECT_EQ(row.fieldIndex(u"K81" + QString(QLatin1String(round % 2 ? "P" : "TK"))), round % 2 ? 1 : 2);
                EXPECT_EQ(row.fieldIndex(QStringLiteral("K81XY")), -1);
            }
            return true;
        });
    ASSERT_TRUE(walked.ok());
    EXPECT_GT(rows, 1);
}

// The walk goes in the statement's order with its values bound, ends where
// the caller says, and refuses a statement that would write.
TEST(StatementRowTest, AWalkFollowsTheStatementAndStopsWhereItsCallerSays)
{
    DbFixture f;
    QStringList seen;
    const auto walk = [&](int upTo) {
        seen.clear();
        return f.db->forEachRow(QStringLiteral("SELECT K81KLAK FROM Satz81 WHERE zSNR = ? ORDER BY K81KLAK DESC"),
                                {QStringLiteral("123456")}, [&](const StatementRow& row) {
                                    seen.append(row.text(0));
                                    return seen.size() < upTo;
                                });
    };
    ASSERT_TRUE(walk(10).ok());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1Ec"), QStringLiteral("06b"), QStringLiteral("05a")}));
    ASSERT_TRUE(walk(1).ok());
    EXPECT_EQ(seen, QStringList{QStringLiteral("1Ec")});

    const QString before = DbFixture::rows(*f.db, QStringLiteral("SELECT K81S FROM Satz81 ORDER BY K81SatzID"));
    int called = 0;
    const platform::Status write = f.db->forEachRow(QStringLiteral("UPDATE Satz81 SET K81S = 0"), {},
                                                    [&](const StatementRow&) { return ++called > 0; });
    ASSERT_FALSE(write.ok());
    EXPECT_EQ(write.error().number, errors::InvalidOperation);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT K81S FROM Satz81 ORDER BY K81SatzID")), before);

    const platform::Status missing =
        f.db->forEachRow(QStringLiteral("SELECT Nix FROM Satz81"), {}, [&](const StatementRow&) { return ++called > 0; });
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(called, 0);
}

// A row that cannot be read half-way (a damaged page, a lost network file)
// ends the walk with its failure: never taken for the end of the rows.
TEST(StatementRowTest, ARowThatCannotBeReadEndsTheWalkWithItsFailure)
{
    DbFixture f;
    ASSERT_TRUE(f.db->execute(QStringLiteral("CREATE TABLE Viele (Nr INTEGER PRIMARY KEY, Name TEXT)")).ok());
    QList<QVariantList> rows;
    for (int i = 1; i <= 200; ++i)
        rows.append({i, QStringLiteral("Zeile %1").arg(i)});
    ASSERT_TRUE(f.db->executeMany(QStringLiteral("INSERT INTO Viele (Nr, Name) VALUES (?, ?)"), rows).ok());
    int reads = 0;
    faults::setHook([&](faults::Operation operation, const QString&) {
        return operation == faults::Operation::RowRead && ++reads >= 5 ? SQLITE_IOERR : SQLITE_OK;
    });
    int visited = 0;
    const platform::Status walked =
        f.db->forEachRow(QStringLiteral("SELECT Nr, Name FROM Viele ORDER BY Nr"), {}, [&](const StatementRow& row) {
            ++visited;
            EXPECT_EQ(row.text(1), QStringLiteral("Zeile %1").arg(visited));
            return true;
        });
    faults::setHook({});
    ASSERT_FALSE(walked.ok());
    EXPECT_NE(walked.error().number, 0);
    EXPECT_EQ(visited, 5);
}

}  // namespace

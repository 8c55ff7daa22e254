#include "DbFixture.h"

#include "platform/db/RowsInserter.h"
#include "platform/db/RowsUpdater.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>

using namespace platform::db;
using testing_support::DbFixture;

namespace {

const QString kSchool = QStringLiteral("123456");

TableDef typedTable()
{
    return TableDef{QStringLiteral("Werte"),
                    {FieldDef{QStringLiteral("Nr"), FieldType::Long, 0, false, true},
                     FieldDef{QStringLiteral("zSNR"), FieldType::Text, 6},
                     FieldDef{QStringLiteral("Klein"), FieldType::Integer},
                     FieldDef{QStringLiteral("Lang"), FieldType::Long},
                     FieldDef{QStringLiteral("Anteil"), FieldType::Double},
                     FieldDef{QStringLiteral("Tag"), FieldType::Date}},
                    {}};
}

// A field of a row as the file holds it, with the engine's type of the
// value: "integer:12", "text:'2023-05-02'", "null:NULL".
QString Stored(const QString& path, const QString& field, qint64 nr)
{
    sqlite3* handle = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const QByteArray sql = "SELECT typeof(\"" + field.toUtf8() + "\") || ':' || quote(\"" + field.toUtf8()
                           + "\") FROM Werte WHERE Nr = ?";
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(handle, sql.constData(), -1, &s, nullptr), SQLITE_OK);
    sqlite3_bind_int64(s, 1, nr);
    const QString row = sqlite3_step(s) == SQLITE_ROW
                            ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)))
                            : QStringLiteral("(no row)");
    sqlite3_finalize(s);
    sqlite3_close(handle);
    return row;
}

// A value as a literal of the statement's text.
QString Literal(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString)
        return quoted(value.toString());
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("#M/d/yyyy#"));
    if (!value.isValid())
        return QStringLiteral("Null");
    return value.toString();
}

// One way of the layer to write a value into a field of row nr (a new row
// or one made before with the school and nothing else); the failure, when
// the value is refused.
struct WritePath {
    const char* name;
    std::function<platform::Status(Database&, qint64 nr, const QString& field, const QVariant& value)> write;
    // The path has no means to hand over a value of this kind.
    std::function<bool(const QVariant&)> takes = [](const QVariant&) { return true; };
};

platform::Status NewRow(Database& db, qint64 nr)
{
    auto done = db.execute(QStringLiteral("INSERT INTO Werte (Nr, zSNR) VALUES (?, ?)"), {nr, kSchool});
    return done.ok() ? platform::Status() : platform::Status(done.error());
}

platform::Status Done(const platform::Result<int>& r)
{
    return r.ok() ? platform::Status() : platform::Status(r.error());
}

const QList<WritePath>& Paths()
{
    static const QList<WritePath> paths = {
        {"recordset",
         [](Database& db, qint64 nr, const QString& field, const QVariant& value) -> platform::Status {
             auto opened = db.openRecordset(QStringLiteral("SELECT * FROM Werte WHERE Nr = ?"), {nr});
             if (!opened.ok())
                 return opened.error();
             Recordset& rs = *opened.value();
             if (platform::Status s = rs.edit(); !s.ok())
                 return s;
             if (platform::Status s = rs.setValue(field, value); !s.ok()) {
                 rs.cancelUpdate();
                 return s;
             }
             return rs.update();
         }},
        {"UPDATE with ?",
         [](Database& db, qint64 nr, const QString& field, const QVariant& value) {
             return Done(db.execute(u"UPDATE Werte SET " + field + u" = ? WHERE Nr = ?", {value, nr}));
         }},
        {"INSERT with ?",
         [](Database& db, qint64 nr, const QString& field, const QVariant& value) {
             if (platform::Status s = Done(db.execute(QStringLiteral("DELETE FROM Werte WHERE Nr = ?"), {nr})); !s.ok())
                 return s;
             return Done(db.execute(u"INSERT INTO Werte (Nr, zSNR, " + field + u") VALUES (?, ?, (?))",
                                    {nr, kSchool, value}));
         }},
        {"UPDATE with the value in its text",
         [](Database& db, qint64 nr, const QString& field, const QVariant& value) {
             return Done(db.execute(u"UPDATE Werte SET " + field + u" = " + Literal(value) + u" WHERE Nr = ?", {nr}));
         }},
        {"UPDATE of many rows",
         [](Database& db, qint64 nr, const QString& field, const QVariant& value) {
             return Done(db.executeMany(u"UPDATE Werte SET " + field + u" = ? WHERE Nr = ?",
                                        {{QVariant(), nr}, {value, nr}}));
         }},
        {"INSERT of many rows, 64 to a statement",
         [](Database& db, qint64 nr, const QString& field, const QVariant& value) {
             if (platform::Status s = Done(db.execute(QStringLiteral("DELETE FROM Werte WHERE Nr = ?"), {nr})); !s.ok())
                 return s;
             // The row asked for last of its group; the others get it too.
             return Done(db.executeMany(u"INSERT INTO Werte (Nr, zSNR, " + field + u") VALUES (?, ?, ?)", 64,
                                        [&](qsizetype row, QVariantList& values) {
                                            values = {row == 63 ? nr : 100000 + nr * 100 + row, kSchool, value};
                                        }));
         }},
        {"row updater",
         [](Database& db, qint64 nr, const QString& field, const QVariant& value) -> platform::Status {
             auto opened = RowsUpdater::open(db, QStringLiteral("Werte"), {field}, QStringLiteral("Nr"),
                                             QStringLiteral("zSNR"), kSchool);
             if (!opened.ok())
                 return opened.error();
             RowsUpdater& rows = *opened.value();
             if (platform::Status s = rows.setValues({value}); !s.ok())
                 return s;
             if (platform::Status s = rows.addRow(nr); !s.ok())
                 return s;
             return Done(rows.finish());
         }},
        {"row inserter",
         [](Database& db, qint64 nr, const QString& field, const QVariant& value) -> platform::Status {
             if (platform::Status s = Done(db.execute(QStringLiteral("DELETE FROM Werte WHERE Nr = ?"), {nr})); !s.ok())
                 return s;
             auto opened = RowsInserter::open(db, QStringLiteral("Werte"), {QStringLiteral("Nr"), QStringLiteral("zSNR"), field});
             if (!opened.ok())
                 return opened.error();
             RowsInserter& rows = *opened.value();
             platform::Status s = rows.setNumber(0, nr);
             if (s.ok())
                 s = rows.setText(1, kSchool);
             if (s.ok())
                 s = value.typeId() == QMetaType::QString ? rows.setText(2, value.toString())
                                                          : rows.setNumber(2, value.toLongLong());
             if (s.ok())
                 s = rows.addRow();
             if (!s.ok())
                 return s;
             return Done(rows.finish());
         },
         // Texts and whole numbers are all it is given.
         [](const QVariant& v) {
             return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::Int
                    || v.typeId() == QMetaType::LongLong;
         }},
    };
    return paths;
}

// Every way of the layer to write a value stores a number or a date as a
// recordset's field stores it, and refuses what the recordset refuses,
// with its error number and text: no path stores "abc" in a number field
// or "kein Datum" in a date field.
TEST(WritePathsTest, EveryWritePathStoresAndRefusesValuesAsARecordsetDoes)
{
    const struct {
        const char* field;
        QVariant value;
        int error;           // 0: stored
        const char* stored;  // as the file holds it
    } cases[] = {
        {"Anteil", QStringLiteral("abc"), 3421, ""},
        {"Klein", 1000000, 3349, ""},
        {"Klein", QStringLiteral("40000"), 3349, ""},
        {"Lang", 3000000000LL, 3349, ""},
        {"Lang", QStringLiteral("x1"), 3421, ""},
        {"Tag", QStringLiteral("kein Datum"), 3421, ""},
        {"Tag", QStringLiteral(""), 3421, ""},
        {"Anteil", QStringLiteral("2,5"), 0, "real:2.5"},
        {"Anteil", 0.25, 0, "real:0.25"},
        {"Klein", QStringLiteral("12"), 0, "integer:12"},
        {"Klein", -32768, 0, "integer:-32768"},
        {"Klein", 2.5, 0, "integer:2"},
        {"Lang", 2147483647LL, 0, "integer:2147483647"},
        {"Tag", QStringLiteral("2.5.2023"), 0, "text:'2023-05-02'"},
        {"Tag", QStringLiteral("2023-05-02"), 0, "text:'2023-05-02'"},
        {"Tag", QDate(2023, 5, 2), 0, "text:'2023-05-02'"},
        {"Tag", QVariant(), 0, "null:NULL"},
    };
    DbFixture f;
    ASSERT_TRUE(f.db->createTable(typedTable()).ok());
    const QString file = f.path(QStringLiteral("KVQPC.MDB"));
    qint64 nr = 0;
    for (const auto& c : cases) {
        const QString field = QString::fromUtf8(c.field);
        QString refusal;  // the recordset's text of the failure
        for (const WritePath& path : Paths()) {
            SCOPED_TRACE(std::string(path.name) + ", " + c.field + " = " + c.value.toString().toStdString());
            if (!path.takes(c.value))
                continue;
            ++nr;
            ASSERT_TRUE(NewRow(*f.db, nr).ok());
            const platform::Status written = path.write(*f.db, nr, field, c.value);
            if (c.error != 0) {
                EXPECT_FALSE(written.ok()) << Stored(file, field, nr).toStdString();
                if (written.ok())
                    continue;
                EXPECT_EQ(written.error().number, c.error);
                if (refusal.isEmpty())
                    refusal = written.error().description;
                EXPECT_EQ(written.error().description, refusal);
                EXPECT_TRUE(refusal.contains(field)) << refusal.toStdString();
                // Nothing of the refused value reached the row.
                const QString after = Stored(file, field, nr);
                EXPECT_TRUE(after == u"null:NULL" || after == u"(no row)") << after.toStdString();
            } else {
                EXPECT_TRUE(written.ok()) << written.error().description.toStdString();
                EXPECT_EQ(Stored(file, field, nr), QString::fromUtf8(c.stored));
            }
        }
    }
}

}  // namespace

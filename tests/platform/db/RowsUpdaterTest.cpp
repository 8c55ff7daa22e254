#include "DbFixture.h"

#include "platform/db/RowsUpdater.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace platform::db;
using testing_support::DbFixture;

namespace {

std::unique_ptr<RowsUpdater> updaterOf(Database& db, const QString& table, const QStringList& fields,
                                       const QString& key, const QString& scopeField, const QVariant& scope)
{
    auto opened = RowsUpdater::open(db, table, fields, key, scopeField, scope);
    EXPECT_TRUE(opened.ok()) << (opened.ok() ? "" : opened.error().description.toStdString());
    return opened.ok() ? std::move(opened).value() : nullptr;
}

// A row's fields as the file holds them, the engine's type of each value
// with it: "integer:7|text:'2023-05-02'|...".
QString StoredRow(const QString& path, qint64 id)
{
    sqlite3* handle = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(handle,
                                 "SELECT typeof(K81S) || ':' || quote(K81S) || '|' || typeof(K81KLAK) || ':' || "
                                 "quote(K81KLAK) || '|' || typeof(\"geprüft\") || ':' || quote(\"geprüft\") || '|' "
                                 "|| zSNR FROM Satz81 WHERE K81SatzID = ?",
                                 -1, &s, nullptr),
              SQLITE_OK);
    sqlite3_bind_int64(s, 1, id);
    QString row = sqlite3_step(s) == SQLITE_ROW
                      ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)))
                      : QStringLiteral("(no row)");
    sqlite3_finalize(s);
    sqlite3_close(handle);
    return row;
}

// Rows of one school, in more than one full group and a rest, get the
// values set before they were named, each value stored as a statement's
// write stores the same value in the same field (a date, a date text, a
// date and time, Null, a number, a text): the same rows written one by one
// by an UPDATE statement are the yardstick. The school is compared as
// texts are (case ignored); a key of another school's row or of no row
// changes nothing, and neither does a row that holds its values already.
TEST(RowsUpdaterTest, RowsGetTheirGroupsValuesStoredAsAStatementStoresThem)
{
    DbFixture f;
    const QString school = QStringLiteral("ab12cd");
    constexpr qint64 kMirror = 1000;  // the yardstick's row of row id is id + kMirror
    QList<qint64> ids;
    for (qint64 id = 10; id < 10 + 150; ++id) {
        for (const qint64 at : {id, id + kMirror})
            ASSERT_TRUE(f.db->execute(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81S, K81KLAK, geprüft) "
                                                     "VALUES (?, ?, 1, 'alt', #1/15/2022#)"),
                                      {at, school})
                            .ok());
        ids.append(id);
    }
    const QString before4 = StoredRow(f.path(QStringLiteral("KVQPC.MDB")), 4);

    struct Group {
        QVariantList values;  // K81S, K81KLAK, geprüft
        QList<qint64> keys;
    };
    const QList<Group> groups = {
        {{7, QStringLiteral("05a"), QDate(2023, 5, 2)}, ids.mid(0, 70)},
        {{QVariant(), QString(), QStringLiteral("31.03.1953")}, ids.mid(70, 3)},
        {{-2, QStringLiteral("Öl"), QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9))}, ids.mid(73, 1)},
        {{0, QStringLiteral("x"), QVariant()}, ids.mid(74, 66) + QList<qint64>{4, 99999}},
        {{5, QStringLiteral("abc"), QDate(2023, 5, 2)}, ids.mid(140, 10)},
    };
    auto rows = updaterOf(*f.db, QStringLiteral("satz81"),
                          {QStringLiteral("K81S"), QStringLiteral("k81klak"), QStringLiteral("geprüft")},
                          QStringLiteral("K81SatzID"), QStringLiteral("zSNR"), school.toUpper());
    ASSERT_TRUE(rows);
    for (const Group& g : groups) {
        ASSERT_TRUE(rows->setValues(g.values).ok());
        for (const qint64 key : g.keys) {
            ASSERT_TRUE(rows->addRow(key).ok());
            if (key < kMirror) {
                ASSERT_TRUE(f.db->execute(QStringLiteral("UPDATE Satz81 SET K81S = ?, K81KLAK = ?, geprüft = ? "
                                                         "WHERE K81SatzID = ? AND zSNR = ?"),
                                          g.values + QVariantList{key + kMirror, school.toUpper()})
                                .ok());
            }
        }
    }
    const auto written = rows->finish();
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(written.value(), 150);

    const QString path = f.path(QStringLiteral("KVQPC.MDB"));
    for (const qint64 id : ids) {
        SCOPED_TRACE(id);
        EXPECT_EQ(StoredRow(path, id), StoredRow(path, id + kMirror));
    }
    // What the yardstick stores, spelled out for a row of each group.
    EXPECT_EQ(StoredRow(path, ids.at(0)), QStringLiteral("integer:7|text:'05a'|text:'2023-05-02'|ab12cd"));
    EXPECT_EQ(StoredRow(path, ids.at(70)), QStringLiteral("null:NULL|text:''|text:'1953-03-31'|ab12cd"));
    EXPECT_EQ(StoredRow(path, ids.at(73)), QStringLiteral("integer:-2|text:'Öl'|text:'2024-02-29 13:05:09'|ab12cd"));
    EXPECT_EQ(StoredRow(path, ids.at(74)), QStringLiteral("integer:0|text:'x'|null:NULL|ab12cd"));
    EXPECT_EQ(StoredRow(path, 4), before4);
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT K81S, K81KLAK, geprüft FROM Satz81 WHERE K81SatzID = 159")),
              QStringLiteral("5|abc|02.05.2023"));

    // The same values again change only rows that differ from them, be it
    // only in a text's case or trailing blank.
    ASSERT_TRUE(f.db->execute(QStringLiteral("UPDATE Satz81 SET K81KLAK = '05A' WHERE K81SatzID = ?"), {ids.at(5)}).ok());
    ASSERT_TRUE(f.db->execute(QStringLiteral("UPDATE Satz81 SET K81KLAK = 'x ' WHERE K81SatzID = ?"), {ids.at(80)}).ok());
    auto again = updaterOf(*f.db, QStringLiteral("Satz81"),
                           {QStringLiteral("K81S"), QStringLiteral("K81KLAK"), QStringLiteral("geprüft")},
                           QStringLiteral("K81SatzID"), QStringLiteral("zSNR"), school);
    ASSERT_TRUE(again);
    for (const Group& g : groups) {
        ASSERT_TRUE(again->setValues(g.values).ok());
        for (const qint64 key : g.keys)
            ASSERT_TRUE(again->addRow(key).ok());
    }
    const auto rewritten = again->finish();
    ASSERT_TRUE(rewritten.ok());
    EXPECT_EQ(rewritten.value(), 2);
    for (const qint64 id : ids) {
        SCOPED_TRACE(id);
        EXPECT_EQ(StoredRow(path, id), StoredRow(path, id + kMirror));
    }
}

// What cannot be written is refused with the program's numbers: a table or
// field that does not exist, values not wholly given or given for no row,
// a text longer than its Text field, a value the engine refuses.
TEST(RowsUpdaterTest, ValuesAndRowsThatCannotBeWrittenAreRefused)
{
    DbFixture f;
    const QString id = QStringLiteral("K81SatzID");
    const QString school = QStringLiteral("zSNR");
    const QStringList fields{QStringLiteral("K81S"), QStringLiteral("K81KLAK")};
    const struct {
        const char* what;
        QString table;
        QStringList fields;
        QString key;
        QString scope;
        int number;
    } opens[] = {
        {"no table", QStringLiteral("Fehlt"), fields, id, school, 3078},
        {"no field", QStringLiteral("Satz81"), {QStringLiteral("Nix")}, id, school, 3265},
        {"no key", QStringLiteral("Satz81"), fields, QStringLiteral("Nix"), school, 3265},
        {"no scope", QStringLiteral("Satz81"), fields, id, QStringLiteral("Nix"), 3265},
    };
    for (const auto& o : opens) {
        SCOPED_TRACE(o.what);
        const auto opened = RowsUpdater::open(*f.db, o.table, o.fields, o.key, o.scope, QStringLiteral("123456"));
        ASSERT_FALSE(opened.ok());
        EXPECT_EQ(opened.error().number, o.number);
    }

    auto rows = updaterOf(*f.db, QStringLiteral("Satz81"), fields, id, school, QStringLiteral("123456"));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->addRow(1).error().number, 3061);  // no values yet
    EXPECT_EQ(rows->setValues({1}).error().number, 3061);
    const platform::Status tooLong = rows->setValues({1, QStringLiteral("abcd")});
    ASSERT_FALSE(tooLong.ok());
    EXPECT_EQ(tooLong.error().number, 3163);
    EXPECT_TRUE(tooLong.error().description.contains(u"K81KLAK")) << tooLong.error().description.toStdString();
    ASSERT_TRUE(rows->setValues({9, QStringLiteral("äöü")}).ok());
    ASSERT_TRUE(rows->addRow(2).ok());
    EXPECT_EQ(rows->finish().value(), 1);
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT K81SatzID, K81S, K81KLAK FROM Satz81 ORDER BY K81SatzID")),
              QStringLiteral("1|25|05a;2|9|äöü;3|18|1Ec;4|30|05A"));

    // The engine refuses a required field's Null, when the group is written.
    const TableDef required{QStringLiteral("Pflicht"),
                            {FieldDef{QStringLiteral("Nr"), FieldType::Long, 0, false, true},
                             FieldDef{QStringLiteral("Code"), FieldType::Text, 4, true},
                             FieldDef{QStringLiteral("Schule"), FieldType::Text, 6}},
                            {}};
    ASSERT_TRUE(f.db->createTable(required).ok());
    ASSERT_TRUE(f.db->execute(QStringLiteral("INSERT INTO Pflicht (Nr, Code, Schule) VALUES (1, 'a', '123456')")).ok());
    auto codes = updaterOf(*f.db, QStringLiteral("Pflicht"), {QStringLiteral("Code")}, QStringLiteral("Nr"),
                           QStringLiteral("Schule"), QStringLiteral("123456"));
    ASSERT_TRUE(codes);
    ASSERT_TRUE(codes->setValues({QVariant()}).ok());
    ASSERT_TRUE(codes->addRow(1).ok());
    const auto refused = codes->finish();
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().number, 3314);
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT Code FROM Pflicht")), QStringLiteral("a"));
}

}  // namespace

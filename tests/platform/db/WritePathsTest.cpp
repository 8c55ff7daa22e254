/*
 * Crosses a table of values with a table of ways to write them, and checks that each way leaves
 * the same content in the file or fails with the same error. Each pair gets its own row number, so
 * no pair reads what another left behind. The row is made first, then written through the path,
 * then read back over a separate read-only SQLite connection, which sees the file rather than the
 * state of the objects that wrote it. A path may declare that it cannot carry a kind of value, and
 * that pair is then skipped.
 */
#include "DbFixture.h"

#include "platform/db/RowWriter.h"
#include "platform/db/RowsInserter.h"
#include "platform/db/RowsUpdater.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace platform::db;
using testing_support::DbFixture;

namespace {

// Exactly six characters, the size of the text field zSNR, and free of quote marks, because one
// INSERT path puts it between quotes in the statement's text.
const QString kSchool = QStringLiteral("123456");

// The table behind the cases, with Nr as the number that finds a row again. The fields after zSNR
// must accept Null, since NewRow leaves them out and a refused update is expected to leave Null
// behind. A field used by a case has to be listed here.
TableDef typedTable()
{
    return TableDef{QStringLiteral("Werte"),
                    {FieldDef{QStringLiteral("Nr"), FieldType::Long, 0, false, true},
                     FieldDef{QStringLiteral("zSNR"), FieldType::Text, 6},
                     FieldDef{QStringLiteral("Klein"), FieldType::Integer},
                     FieldDef{QStringLiteral("Lang"), FieldType::Long},
                     FieldDef{QStringLiteral("Anteil"), FieldType::Double},
                     FieldDef{QStringLiteral("Tag"), FieldType::Date},
                     FieldDef{QStringLiteral("Bits"), FieldType::Byte},
                     FieldDef{QStringLiteral("Einfach"), FieldType::Single},
                     FieldDef{QStringLiteral("Betrag"), FieldType::Currency},
                     FieldDef{QStringLiteral("JaNein"), FieldType::Boolean},
                     FieldDef{QStringLiteral("Kurz"), FieldType::Text, 4},
                     FieldDef{QStringLiteral("Notiz"), FieldType::Memo}},
                    {}};
}

// A field of a row as the file holds it, with the engine's type of the
// value: "integer:12", "text:'2023-05-02'", "null:NULL".
QString Stored(const QString& path, const QString& field, qint64 nr)
{
    sqlite3* handle = nullptr;
    // EXPECT rather than ASSERT, as ASSERT can only leave a function that returns void. Read-only
    // without the create flag makes a wrong path an error instead of a new empty database.
    EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // typeof tells 2 from 2.0 and from '2', which the bare value would not. quote turns NULL into
    // the text NULL, so the concatenation itself never becomes NULL: an empty field gives
    // "null:NULL", an empty text "text:''".
    const QByteArray sql = "SELECT typeof(\"" + field.toUtf8() + "\") || ':' || quote(\"" + field.toUtf8()
                           + "\") FROM Werte WHERE Nr = ?";
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(handle, sql.constData(), -1, &s, nullptr), SQLITE_OK);
    sqlite3_bind_int64(s, 1, nr);
    // The text belongs to the statement, so it is copied into the QString before the finalize
    // below. A missing row gets a text of its own, apart from a row whose field is Null.
    const QString row = sqlite3_step(s) == SQLITE_ROW
                            ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)))
                            : QStringLiteral("(no row)");
    // The statement goes first: sqlite3_close refuses to close a connection that still has one
    // open.
    sqlite3_finalize(s);
    sqlite3_close(handle);
    return row;
}

// A value as a literal of the statement's text.
QString Literal(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString)
        return quoted(value.toString());
    // Month before day, whatever the locale: 2 May 2023 becomes #5/2/2023#. The year has four
    // digits, so the year 99 is written 0099 and not as a two-digit year.
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("#M/d/yyyy#"));
    // An invalid QVariant is how the cases spell Null.
    if (!value.isValid())
        return QStringLiteral("Null");
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // 17 significant digits are enough to read back the very same double; fewer could turn a value
    // near a limit or a rounding step into another one. The decimal sign is a point in every
    // locale.
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 17);
    // What is left among the cases are the int and qint64 values, whose plain digits are already a
    // literal.
    return value.toString();
}

// A value the statement's text can hold as a literal: a number that is
// not NaN or infinite.
bool HasLiteral(const QVariant& value)
{
    // Looks only at doubles. The text "NaN" passes, since Literal writes it as a quoted string, so
    // the text paths are tested with it too.
    return value.typeId() != QMetaType::Double || std::isfinite(value.toDouble());
}

// One way of the layer to write a value into a field of row nr (a new row
// or one made before with the school and nothing else); the failure, when
// the value is refused.
struct WritePath {
    // Shown in the trace of a failed check, to tell which path went wrong.
    const char* name;
    std::function<platform::Status(Database&, qint64 nr, const QString& field, const QVariant& value)> write;
    // The path has no means to hand over a value of this kind.
    std::function<bool(const QVariant&)> takes = [](const QVariant&) { return true; };
};

// Leaves the field under test Null. Paths that update need this row to exist; paths that insert
// delete it first. After a refusal the first kind therefore shows "null:NULL" and the second "(no
// row)".
platform::Status NewRow(Database& db, qint64 nr)
{
    auto done = db.execute(QStringLiteral("INSERT INTO Werte (Nr, zSNR) VALUES (?, ?)"), {nr, kSchool});
    return done.ok() ? platform::Status() : platform::Status(done.error());
}

// Drops the int and keeps only success or the error. A statement that ran but touched no row
// counts as success here; it comes to light when Stored finds the old Null or no row.
platform::Status Done(const platform::Result<int>& r)
{
    return r.ok() ? platform::Status() : platform::Status(r.error());
}

// The order matters a little: the recordset path stands first and takes every value, so its error
// text is normally the one the other paths are compared with.
const QList<WritePath>& Paths()
{
    // Built once, on the first call. Lambdas that return both an error and a Status spell out
    // their return type, as the compiler could not deduce one from the two. Entries without a
    // third member keep the default that takes every value.
    static const QList<WritePath> paths = {
        {"recordset",
         [](Database& db, qint64 nr, const QString& field, const QVariant& value) -> platform::Status {
             auto opened = db.openRecordset(QStringLiteral("SELECT * FROM Werte WHERE Nr = ?"), {nr});
             if (!opened.ok())
                 return opened.error();
             Recordset& rs = *opened.value();
             // The order is edit, setValue, update: the value is set on the row being edited, and
             // update ends the edit by writing it.
             if (platform::Status s = rs.edit(); !s.ok())
                 return s;
             if (platform::Status s = rs.setValue(field, value); !s.ok()) {
                 // Ends the edit that was begun, so the refused value is not left pending in the
                 // recordset.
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
             // Removes the row made by NewRow, so that the one inserted next is the only row with
             // this number. If the insert is refused, no row is left, which the test accepts as
             // nothing written.
             if (platform::Status s = Done(db.execute(QStringLiteral("DELETE FROM Werte WHERE Nr = ?"), {nr})); !s.ok())
                 return s;
             return Done(db.execute(u"INSERT INTO Werte (Nr, zSNR, " + field + u") VALUES (?, ?, (?))",
                                    {nr, kSchool, value}));
         }},
        {"recordset, new row",
         [](Database& db, qint64 nr, const QString& field, const QVariant& value) -> platform::Status {
             if (platform::Status s = Done(db.execute(QStringLiteral("DELETE FROM Werte WHERE Nr = ?"), {nr})); !s.ok())
                 return s;
             // The query finds nothing after the delete; the recordset is opened only to add a row
             // to it.
             auto opened = db.openRecordset(QStringLiteral("SELECT * FROM Werte WHERE Nr = ?"), {nr});
             if (!opened.ok())
                 return opened.error();
             Recordset& rs = *opened.value();
             if (platform::Status s = rs.addNew(); !s.ok())
                 return s;
             // From here the first failure is kept in s and the later steps are skipped, so the
             // error returned is that of the step that failed.
             platform::Status s = rs.setValue(QStringLiteral("Nr"), nr);
             if (s.ok())
                 s = rs.setValue(QStringLiteral("zSNR"), kSchool);
             if (s.ok())
                 s = rs.setValue(field, value);
             if (!s.ok()) {
                 rs.cancelUpdate();
                 return s;
             }
             return rs.update();
         }},
        {"row writer, new row",
         [](Database& db, qint64 nr, const QString& field, const QVariant& value) -> platform::Status {
             if (platform::Status s = Done(db.execute(QStringLiteral("DELETE FROM Werte WHERE Nr = ?"), {nr})); !s.ok())
                 return s;
             auto opened = RowWriter::open(db, QStringLiteral("Werte"));
             if (!opened.ok())
                 return opened.error();
             RowWriter& row = *opened.value();
             platform::Status s = row.setValue(QStringLiteral("Nr"), nr);
             if (s.ok())
                 s = row.setValue(QStringLiteral("zSNR"), kSchool);
             if (s.ok())
                 s = row.setValue(field, value);
             // Returning before insert means that a refused value never leads to a new row.
             if (!s.ok())
                 return s;
             auto inserted = row.insert();
             return inserted.ok() ? platform::Status() : platform::Status(inserted.error());
         }},
        {"row writer, row read by its key",
         [](Database& db, qint64 nr, const QString& field, const QVariant& value) -> platform::Status {
             auto opened = RowWriter::open(db, QStringLiteral("Werte"));
             if (!opened.ok())
                 return opened.error();
             RowWriter& row = *opened.value();
             // Needs the row from NewRow, which is why this path does not delete it. Only the one
             // field is set before update.
             if (platform::Status s = row.load(nr); !s.ok())
                 return s;
             if (platform::Status s = row.setValue(field, value); !s.ok())
                 return s;
             return row.update();
         }},
        {"UPDATE with the value in its text",
         [](Database& db, qint64 nr, const QString& field, const QVariant& value) {
             // Only the row number is bound; the value passes through the parsing of the
             // statement. The case Klein = -32769 reads "UPDATE Werte SET Klein = -32769 WHERE Nr
             // = ?".
             return Done(db.execute(u"UPDATE Werte SET " + field + u" = " + Literal(value) + u" WHERE Nr = ?", {nr}));
         },
         HasLiteral},
        {"INSERT with the value in its text",
         [](Database& db, qint64 nr, const QString& field, const QVariant& value) {
             if (platform::Status s = Done(db.execute(QStringLiteral("DELETE FROM Werte WHERE Nr = ?"), {nr})); !s.ok())
                 return s;
             // The school is in the text as well, so nr is the only bound value.
             return Done(db.execute(u"INSERT INTO Werte (Nr, zSNR, " + field + u") VALUES (?, '" + kSchool + u"', "
                                        + Literal(value) + u')',
                                    {nr}));
         },
         HasLiteral},
        {"UPDATE of many rows",
         [](Database& db, qint64 nr, const QString& field, const QVariant& value) {
             // Both sets of values aim at the same row: the first writes Null, the second the
             // value. The value must win over the Null before it, and if it is refused the row
             // holds Null whether or not the first set was kept.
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
                                            // The other 63 rows need numbers that meet neither nr
                                            // nor those of another call. For nr = 5 they are
                                            // 100500 to 100562, and for nr = 6 they start at
                                            // 100600. This holds while nr stays below 100000, far
                                            // more than the cases times the paths.
                                            values = {row == 63 ? nr : 100000 + nr * 100 + row, kSchool, value};
                                        }));
         }},
        {"row updater",
         [](Database& db, qint64 nr, const QString& field, const QVariant& value) -> platform::Status {
             // The school handed over is the one NewRow stored in zSNR, so it agrees with the row
             // to be updated.
             auto opened = RowsUpdater::open(db, QStringLiteral("Werte"), {field}, QStringLiteral("Nr"),
                                             QStringLiteral("zSNR"), kSchool);
             if (!opened.ok())
                 return opened.error();
             RowsUpdater& rows = *opened.value();
             // The values come first, then the row they are for, then finish. A refusal may come
             // from any of the three and is returned from where it arises.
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
             // The first argument is the position in the field list given to open: 0 is Nr, 1 is
             // zSNR, 2 the field under test.
             platform::Status s = rows.setNumber(0, nr);
             if (s.ok())
                 s = rows.setText(1, kSchool);
             // toLongLong loses nothing here, because the filter below lets only texts, int and
             // qint64 through. Without that filter 2.5 would arrive as a whole number and NaN
             // would lose its meaning.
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
        {"INSERT of many rows, one at a time",
         [](Database& db, qint64 nr, const QString& field, const QVariant& value) {
             if (platform::Status s = Done(db.execute(QStringLiteral("DELETE FROM Werte WHERE Nr = ?"), {nr})); !s.ok())
                 return s;
             // A list with a single set of values, through the same overload as the UPDATE of many
             // rows.
             return Done(db.executeMany(u"INSERT INTO Werte (Nr, zSNR, " + field + u") VALUES (?, ?, ?)",
                                        {{nr, kSchool, value}}));
         }},
    };
    return paths;
}

// Every way of the layer to write a value stores a value of every field
// type as the one conversion stores it, and refuses what it refuses with
// the same error number and text: no path stores "abc" in a number field,
// NaN as a huge negative number, "Ja" as No, or a number past its type's
// range. Each stored value is written here as the file must hold it.
TEST(WritePathsTest, EveryWritePathStoresAndRefusesEachFieldTypesValuesAlike)
{
    // The double, as opposed to the text "NaN". Number, date and yes/no fields refuse both with
    // 3421, but in the memo field the double becomes Null while the text "nan" is stored as it
    // stands.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // An infinite double counts as past the range and gives 3349 in a number field, whereas the
    // text "inf" is no number and gives 3421.
    const double inf = std::numeric_limits<double>::infinity();
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, and " -2,5" with its space and
    // comma gives -2. A number in a date field counts days from 30 December 1899, so 45048 is 2
    // May 2023. Text length is counted in characters, not bytes: "äöüß" fits into four although it
    // takes eight bytes in UTF-8, while -1234 needs five with its sign. For refused cases the last
    // column is not looked at.
    const struct {
        const char* field;
        QVariant value;
        int error;           // 0: stored
        const char* stored;  // as the file holds it
    } cases[] = {
        // Byte: 0..255
        {"Bits", 0, 0, "integer:0"},
        {"Bits", 255, 0, "integer:255"},
        {"Bits", 256, 3349, ""},
        {"Bits", -1, 3349, ""},
        {"Bits", QStringLiteral("255"), 0, "integer:255"},
        {"Bits", QStringLiteral("-1"), 3349, ""},
        {"Bits", 2.5, 0, "integer:2"},
        {"Bits", 3.5, 0, "integer:4"},
        {"Bits", QStringLiteral("NaN"), 3421, ""},
        {"Bits", nan, 3421, ""},
        // Integer: -32768..32767
        {"Klein", -32768, 0, "integer:-32768"},
        {"Klein", 32767, 0, "integer:32767"},
        {"Klein", -32769, 3349, ""},
        {"Klein", 32768, 3349, ""},
        {"Klein", 1000000, 3349, ""},
        {"Klein", QStringLiteral("40000"), 3349, ""},
        {"Klein", QStringLiteral("12"), 0, "integer:12"},
        {"Klein", QStringLiteral(" -2,5"), 0, "integer:-2"},
        {"Klein", 2.5, 0, "integer:2"},
        {"Klein", -0.4, 0, "integer:0"},
        {"Klein", QStringLiteral("NaN"), 3421, ""},
        {"Klein", QStringLiteral("inf"), 3421, ""},
        {"Klein", QStringLiteral(""), 3421, ""},
        // Long: -2147483648..2147483647
        {"Lang", -2147483648LL, 0, "integer:-2147483648"},
        {"Lang", 2147483647LL, 0, "integer:2147483647"},
        {"Lang", -2147483649LL, 3349, ""},
        {"Lang", 3000000000LL, 3349, ""},
        {"Lang", QStringLiteral("-2147483649"), 3349, ""},
        {"Lang", QStringLiteral("x1"), 3421, ""},
        {"Lang", QStringLiteral("NaN"), 3421, ""},
        {"Lang", nan, 3421, ""},
        {"Lang", inf, 3349, ""},
        {"Lang", -inf, 3349, ""},
        // Single: up to 3.402823466e38 either way
        {"Einfach", 3.4e38, 0, "real:3.4e+38"},
        {"Einfach", -3.4e38, 0, "real:-3.4e+38"},
        {"Einfach", 3.5e38, 3349, ""},
        {"Einfach", -3.5e38, 3349, ""},
        {"Einfach", 1e300, 3349, ""},
        {"Einfach", QStringLiteral("2,5"), 0, "real:2.5"},
        {"Einfach", -7, 0, "real:-7.0"},
        {"Einfach", QStringLiteral("NaN"), 3421, ""},
        {"Einfach", nan, 3421, ""},
        // Double
        {"Anteil", 1e300, 0, "real:1.0e+300"},
        {"Anteil", -2.5, 0, "real:-2.5"},
        {"Anteil", 0.25, 0, "real:0.25"},
        {"Anteil", QStringLiteral("2,5"), 0, "real:2.5"},
        {"Anteil", QStringLiteral("-3"), 0, "real:-3.0"},
        {"Anteil", QStringLiteral("abc"), 3421, ""},
        {"Anteil", QStringLiteral("NaN"), 3421, ""},
        {"Anteil", nan, 3421, ""},
        {"Anteil", inf, 3349, ""},
        {"Anteil", -inf, 3349, ""},
        // Currency: -922337203685477.5808..922337203685477.5807, four decimal
        // places; the column's numeric kind keeps a whole amount as a whole number
        {"Betrag", 922337203685477.0, 0, "integer:922337203685477"},
        {"Betrag", -922337203685477.0, 0, "integer:-922337203685477"},
        {"Betrag", 1e15, 3349, ""},
        {"Betrag", -1e15, 3349, ""},
        {"Betrag", QStringLiteral("999999999999999"), 3349, ""},
        {"Betrag", 1.23456, 0, "real:1.2346"},
        {"Betrag", -1.23456, 0, "real:-1.2346"},
        {"Betrag", QStringLiteral("2,5"), 0, "real:2.5"},
        {"Betrag", QStringLiteral("NaN"), 3421, ""},
        {"Betrag", nan, 3421, ""},
        // Date: 1.1.100..31.12.9999, stored as ISO text
        {"Tag", QStringLiteral("2.5.2023"), 0, "text:'2023-05-02'"},
        {"Tag", QStringLiteral("2023-05-02"), 0, "text:'2023-05-02'"},
        {"Tag", QDate(2023, 5, 2), 0, "text:'2023-05-02'"},
        {"Tag", 45048, 0, "text:'2023-05-02'"},
        {"Tag", QDate(100, 1, 1), 0, "text:'0100-01-01'"},
        {"Tag", QDate(9999, 12, 31), 0, "text:'9999-12-31'"},
        {"Tag", QDate(99, 12, 31), 3349, ""},
        {"Tag", 3000000, 3349, ""},
        {"Tag", QStringLiteral("kein Datum"), 3421, ""},
        {"Tag", QStringLiteral(""), 3421, ""},
        {"Tag", QStringLiteral("NaN"), 3421, ""},
        {"Tag", nan, 3421, ""},
        {"Tag", QVariant(), 0, "null:NULL"},
        // Yes/No: -1 or 0
        {"JaNein", true, 0, "integer:-1"},
        {"JaNein", false, 0, "integer:0"},
        {"JaNein", -1, 0, "integer:-1"},
        {"JaNein", 0, 0, "integer:0"},
        {"JaNein", 2, 0, "integer:-1"},
        {"JaNein", 0.5, 0, "integer:-1"},
        {"JaNein", QStringLiteral("-1"), 0, "integer:-1"},
        {"JaNein", QStringLiteral("0"), 0, "integer:0"},
        {"JaNein", QStringLiteral("Ja"), 0, "integer:-1"},
        {"JaNein", QStringLiteral("nein"), 0, "integer:0"},
        {"JaNein", QStringLiteral("Wahr"), 0, "integer:-1"},
        {"JaNein", QStringLiteral("FALSE"), 0, "integer:0"},
        {"JaNein", QStringLiteral("J"), 3421, ""},
        {"JaNein", QStringLiteral(""), 3421, ""},
        {"JaNein", QStringLiteral("Ja, aber nur im Sommer"), 3421, ""},
        {"JaNein", QStringLiteral("NaN"), 3421, ""},
        {"JaNein", nan, 3421, ""},
        {"JaNein", QVariant(), 0, "null:NULL"},
        // Text of four characters
        {"Kurz", QStringLiteral("abcd"), 0, "text:'abcd'"},
        {"Kurz", QStringLiteral("äöüß"), 0, "text:'äöüß'"},
        {"Kurz", QStringLiteral("abcde"), 3163, ""},
        {"Kurz", QStringLiteral(""), 0, "text:''"},
        {"Kurz", 1234, 0, "text:'1234'"},
        {"Kurz", -1234, 3163, ""},
        // A number that is none, in a text and in a memo: NaN is Null, an
        // infinite one spelt as the engine spells it; its neighbour a
        // fraction
        {"Kurz", nan, 0, "null:NULL"},
        {"Kurz", inf, 0, "text:'Inf'"},
        {"Kurz", -inf, 0, "text:'-Inf'"},
        {"Kurz", 2.5, 0, "text:'2.5'"},
        {"Notiz", nan, 0, "null:NULL"},
        {"Notiz", inf, 0, "text:'Inf'"},
        {"Notiz", -inf, 0, "text:'-Inf'"},
        {"Notiz", -0.125, 0, "text:'-0.125'"},
        {"Notiz", QStringLiteral("nan"), 0, "text:'nan'"},
    };
    DbFixture f;
    // ASSERT, since without the table every later check would fail for the same reason.
    ASSERT_TRUE(f.db->createTable(typedTable()).ok());
    // The file Stored opens by itself, beside the connection held by the fixture.
    const QString file = f.path(QStringLiteral("KVQPC.MDB"));
    qint64 nr = 0;
    for (const auto& c : cases) {
        const QString field = QString::fromUtf8(c.field);
        // Starts empty for each case, because the text names the field and differs between kinds
        // of refusal.
        QString refusal;  // the first path's text of the failure
        for (const WritePath& path : Paths()) {
            // Without this a failed check would show only its line, which is the same for all
            // cases and paths.
            SCOPED_TRACE(std::string(path.name) + ", " + c.field + " = " + (c.value.isValid() ? c.value.typeName() : "Null") + " "
                         + c.value.toString().toStdString());
            // A skipped pair uses up no row number and makes no row.
            if (!path.takes(c.value))
                continue;
            ++nr;
            // Stops the whole test if the starting row cannot be made, as the outcome of the path
            // would then mean nothing.
            ASSERT_TRUE(NewRow(*f.db, nr).ok());
            const platform::Status written = path.write(*f.db, nr, field, c.value);
            if (c.error != 0) {
                EXPECT_FALSE(written.ok()) << Stored(file, field, nr).toStdString();
                // A write that went through has no error to look at, so the checks below are left
                // out and the next path is tried.
                if (written.ok())
                    continue;
                EXPECT_EQ(written.error().number, c.error) << written.error().description.toStdString();
                // The first refusing path supplies the text and is then compared with itself; each
                // later one must match it word for word.
                if (refusal.isEmpty())
                    refusal = written.error().description;
                EXPECT_EQ(written.error().description, refusal);
                // The message has to name the field in parentheses, such as "(Klein)", so that a
                // user can tell which value was refused.
                EXPECT_TRUE(refusal.contains(u"(" + field + u")")) << refusal.toStdString();
                // Nothing of the refused value reached the row.
                const QString after = Stored(file, field, nr);
                // Null is what an update leaves of the row from NewRow, no row what an insert
                // leaves after its delete. Any other content means that a value was written in
                // spite of the error.
                EXPECT_TRUE(after == u"null:NULL" || after == u"(no row)") << after.toStdString();
            } else {
                // The text after << is evaluated only when the check fails, so error() is not
                // called on a success.
                EXPECT_TRUE(written.ok()) << written.error().description.toStdString();
                // Compares type and value together: -7 in Einfach must read "real:-7.0", and
                // "integer:-7" would fail.
                EXPECT_EQ(Stored(file, field, nr), QString::fromUtf8(c.stored));
            }
        }
    }
}

}  // namespace

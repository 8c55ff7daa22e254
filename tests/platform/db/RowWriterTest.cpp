/*
 * Writes rows through RowWriter into tables of a DbFixture database and reads them back with SQL,
 * so a value counts as written once a query shows it. DbFixture::rows turns a result into one
 * text, with | between fields, ; between rows and <null> for Null. A new row goes through setValue
 * and then insert, a change to a stored row through load, setValue and update, and clear drops
 * what was set so far. Refusals are checked by error number. The last tests turn to how names are
 * resolved when their QString points at characters it does not own.
 */
#include "DbFixture.h"

#include "platform/db/RowWriter.h"
#include "platform/db/StoredValue.h"

#include <string>
#include <tuple>

#include <gtest/gtest.h>

using namespace platform::db;
using testing_support::DbFixture;

namespace {

// A table of every kind of field, with literal and computed defaults and a
// counter, under a name.
TableDef valuesTable(const QString& name)
{
    // The order of the fields is part of the tests: Kurz is expected at index 5, Tag at 7, and
    // kAllColumns lists the same order. In a FieldDef the number after the type is the length of a
    // text, and the last argument is the default as an expression. The default of Kurz is a quoted
    // literal that contains a parenthesis, while Date() is a call, so a parenthesis alone does not
    // make a default a computed one.
    return TableDef{name,
                    {FieldDef{QStringLiteral("Nr"), FieldType::Long, 0, false, true},
                     FieldDef{QStringLiteral("Zahl"), FieldType::Integer, 0, false, false, QStringLiteral("7")},
                     FieldDef{QStringLiteral("Klein"), FieldType::Byte},
                     FieldDef{QStringLiteral("Lang"), FieldType::Long},
                     FieldDef{QStringLiteral("Betrag"), FieldType::Double, 0, false, false, QStringLiteral("-1.5")},
                     FieldDef{QStringLiteral("Kurz"), FieldType::Text, 5, false, false, QStringLiteral("'a(b'")},
                     FieldDef{QStringLiteral("Ja"), FieldType::Boolean, 0, false, false, QStringLiteral("Yes")},
                     FieldDef{QStringLiteral("Tag"), FieldType::Date},
                     FieldDef{QStringLiteral("Heute"), FieldType::Date, 0, false, false, QStringLiteral("Date()")},
                     FieldDef{QStringLiteral("Frei"), FieldType::Memo}},
                    {}};
}

// A failed open is recorded with its description and gives nullptr. An ASSERT cannot be used here
// because it returns without a value, so callers check the pointer themselves before they use it.
std::unique_ptr<RowWriter> writerOf(Database& db, const QString& table)
{
    auto w = RowWriter::open(db, table);
    EXPECT_TRUE(w.ok()) << (w.ok() ? "" : w.error().description.toStdString());
    return w.ok() ? std::move(w).value() : nullptr;
}

// Keep this in the order of valuesTable and separated by a comma and one blank: the last test
// splits it there and takes the position of a name as its expected index.
const QString kAllColumns = QStringLiteral("Nr, Zahl, Klein, Lang, Betrag, Kurz, Ja, Tag, Heute, Frei");

TEST(RowWriterTest, RowsComeOutAsARecordsetAddsThem)
{
    // The same rows added through a recordset into one table and through the
    // writer into its twin: every value, default and counter must agree.
    DbFixture f;
    ASSERT_TRUE(f.db->createTable(valuesTable(QStringLiteral("Durch"))).ok());
    ASSERT_TRUE(f.db->createTable(valuesTable(QStringLiteral("Direkt"))).ok());
    const QString longText(300, u'x');
    // One inner list is one row. The empty first row takes every default, and a field left out of
    // a later row takes its own. The names are matched without regard to case, and a field set
    // twice in one row keeps the second value.
    const QList<QList<std::pair<const char*, QVariant>>> rows = {
        {},
        {{"Zahl", QStringLiteral("12")}, {"Kurz", QStringLiteral("abc")}, {"Ja", true}, {"Tag", QStringLiteral("02.05.2023")}},
        {{"zahl", 3.5}, {"Betrag", 1.25}, {"Tag", QDate(2023, 5, 2)}, {"Ja", 0}},
        {{"Klein", 255}, {"Lang", -2147483647}, {"Frei", longText}, {"Tag", QDateTime(QDate(2023, 5, 2), QTime(10, 30))}},
        {{"Zahl", QVariant()}, {"Kurz", QString()}, {"Betrag", QStringLiteral("17")}, {"Ja", false}},
        {{"Frei", QStringLiteral("zuletzt")}, {"Frei", QStringLiteral("überschrieben")}},
    };
    auto rs = f.db->openRecordset(QStringLiteral("SELECT * FROM Durch"));
    ASSERT_TRUE(rs.ok());
    // The table was created as Direkt; the other spelling checks that open finds it without regard
    // to case.
    auto writer = writerOf(*f.db, QStringLiteral("direkt"));
    ASSERT_TRUE(writer);
    for (int n = 0; n < rows.size(); ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(rs.value()->addNew().ok());
        for (const auto& [field, value] : rows[n]) {
            ASSERT_TRUE(rs.value()->setValue(QString::fromUtf8(field), value).ok());
            ASSERT_TRUE(writer->setValue(QString::fromUtf8(field), value).ok());
        }
        ASSERT_TRUE(rs.value()->update().ok());
        const auto key = writer->insert();
        ASSERT_TRUE(key.ok());
        // insert returns the counter of the new row. The table starts empty, so row n = 0 must get
        // 1.
        EXPECT_EQ(key.value(), n + 1);
    }
    const QString byRecordset = DbFixture::rows(*f.db, u"SELECT " + kAllColumns + u" FROM Durch ORDER BY Nr");
    EXPECT_EQ(DbFixture::rows(*f.db, u"SELECT " + kAllColumns + u" FROM Direkt ORDER BY Nr"), byRecordset);
    // Row 1 is all defaults, with Yes stored as -1. In row 3 the 3.5 becomes 4 in the Integer
    // field. In row 5 a Null that was set stays Null instead of taking the default 7, a null
    // QString is stored as empty text, and the text 17 becomes a number.
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT Nr, Zahl, Kurz, Ja, Betrag FROM Direkt WHERE Nr IN (1, 3, 5) ORDER BY Nr")),
              QStringLiteral("1|7|a(b|-1|-1.5;3|4|a(b|0|1.25;5|<null>||0|17"));
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT Tag, Frei FROM Direkt WHERE Nr = 6 OR Nr = 2 ORDER BY Nr")),
              QStringLiteral("02.05.2023|<null>;<null>|überschrieben"));

    // A counter goes on after the largest number given, as in a recordset,
    // also when the last row is gone again.
    for (const char* table : {"Durch", "Direkt"})
        ASSERT_TRUE(f.db->execute(u"DELETE * FROM " + QString::fromUtf8(table) + u" WHERE Nr = 6").ok());
    ASSERT_TRUE(rs.value()->addNew().ok());
    ASSERT_TRUE(rs.value()->update().ok());
    const auto next = writer->insert();
    ASSERT_TRUE(next.ok());
    // The writer's number is compared with the largest one in Durch, not with a constant, so the
    // two counters are held to each other after the same history.
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT Max(Nr) FROM Durch")), QString::number(next.value()));
    ASSERT_TRUE(writer->setValue(QStringLiteral("Nr"), 40).ok());
    // A number given for the counter field is used as it is and moves the counter on: after 40 the
    // next row gets 41.
    EXPECT_EQ(writer->insert().value(), 40);
    EXPECT_EQ(writer->insert().value(), 41);
}

TEST(RowWriterTest, ValuesThatDoNotFitAreRefusedAndARefusedRowLeavesNothingBehind)
{
    DbFixture f;
    ASSERT_TRUE(f.db->createTable(valuesTable(QStringLiteral("Werte"))).ok());
    auto writer = writerOf(*f.db, QStringLiteral("Werte"));
    ASSERT_TRUE(writer);
    EXPECT_EQ(writer->fieldCount(), 10);
    EXPECT_EQ(writer->fieldIndex(QStringLiteral("KURZ")), 5);
    EXPECT_EQ(writer->fieldName(5), QStringLiteral("Kurz"));
    EXPECT_EQ(writer->fieldType(7), FieldType::Date);
    EXPECT_EQ(writer->fieldIndex(QStringLiteral("Nix")), -1);
    // The characters of one name asked with another length find their own
    // field, each time.
    static const char16_t kNames[] = u"Kurzform";
    // fromRawData copies nothing, so both names begin at the same address and differ in length
    // alone, 4 and 8. A lookup that went by the address without the length would answer 5 for
    // Kurzform too. The second round asks again once both have been seen.
    const QString kurz = QString::fromRawData(reinterpret_cast<const QChar*>(kNames), 4);
    const QString kurzform = QString::fromRawData(reinterpret_cast<const QChar*>(kNames), 8);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(writer->fieldIndex(kurz), 5);
        EXPECT_EQ(writer->fieldIndex(kurzform), -1);
    }

    // Starts a row before the refusals, so that clear() below has a value to drop.
    ASSERT_TRUE(writer->setValue(QStringLiteral("Frei"), QStringLiteral("vorher")).ok());
    // The numbers tell the reasons apart: 3163 is a text longer than its field, here 6 characters
    // for 5; 3421 a value that cannot be converted to the type; 3349 a number outside the range of
    // the type, such as 40000 for an Integer that ends at 32767; 3265 a field the table does not
    // have.
    const struct {
        const char* field;
        QVariant value;
        int number;
    } refused[] = {
        {"Kurz", QStringLiteral("abcdef"), 3163},
        {"Zahl", QStringLiteral("abc"), 3421},
        {"Zahl", 40000, 3349},
        {"Klein", -1, 3349},
        {"Lang", 3.0e9, 3349},
        {"Tag", QStringLiteral("kein Datum"), 3421},
        {"Betrag", QStringLiteral("x"), 3421},
        {"Nix", 1, 3265},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.field);
        const platform::Status s = writer->setValue(QString::fromUtf8(r.field), r.value);
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.error().number, r.number);
        // For a value that does not fit, the message must name the field, so that a user can tell
        // which one was meant. An unknown field is checked by its number alone.
        if (r.number != 3265) {
            EXPECT_TRUE(s.error().description.contains(QString::fromUtf8(r.field))) << s.error().description.toStdString();
        }
    }
    // With ten fields the valid indexes are 0 to 9; one step outside on either side is refused
    // like an unknown name.
    EXPECT_EQ(writer->setValue(-1, 1).error().number, 3265);
    EXPECT_EQ(writer->setValue(10, 1).error().number, 3265);

    // The row given up: the next one carries none of its values.
    writer->clear();
    ASSERT_TRUE(writer->setValue(QStringLiteral("Zahl"), 1).ok());
    ASSERT_TRUE(writer->insert().ok());
    ASSERT_TRUE(writer->insert().ok());
    // The first row has the 1 set after clear() and the second, with nothing set, the default 7.
    // Frei is Null in both, so neither the text set before the refusals nor the 1 of the row
    // before was carried on.
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT Zahl, Frei FROM Werte ORDER BY Nr")), QStringLiteral("1|<null>;7|<null>"));
}

TEST(RowWriterTest, WholeNumbersFitTheirFieldsUpToTheEdges)
{
    DbFixture f;
    ASSERT_TRUE(f.db->createTable(valuesTable(QStringLiteral("Werte"))).ok());
    auto writer = writerOf(*f.db, QStringLiteral("Werte"));
    ASSERT_TRUE(writer);
    // The range is checked after rounding: 255.4 becomes 255 and fits a Byte, 255.5 becomes 256
    // and does not. Numbers come as int, qint64, double and text, since the limits must hold
    // whichever type the variant carries. The text 32768 is a readable number, so it is refused
    // with 3349 for its range and not with 3421.
    const struct {
        const char* field;
        QVariant value;
        bool fits;
    } cases[] = {
        {"Klein", 0, true},
        {"Klein", 255, true},
        {"Klein", 256, false},
        {"Klein", qint64(-1), false},
        {"Klein", 255.4, true},
        {"Klein", 255.5, false},
        {"Zahl", -32768, true},
        {"Zahl", qint64(32767), true},
        {"Zahl", -32769, false},
        {"Zahl", QStringLiteral("32768"), false},
        {"Lang", qint64(2147483647), true},
        {"Lang", qint64(-2147483647) - 1, true},
        {"Lang", qint64(2147483648), false},
        {"Lang", qint64(-2147483649), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value.toString().toStdString());
        // No row is inserted in this loop; each accepted value just replaces what was set for that
        // field before.
        const platform::Status s = writer->setValue(QString::fromUtf8(c.field), c.value);
        EXPECT_EQ(s.ok(), c.fits);
        if (!c.fits) {
            EXPECT_EQ(s.error().number, 3349);
        }
    }
}

TEST(RowWriterTest, DatesOneAfterTheOtherKeepTheirOwnDayAndTime)
{
    DbFixture f;
    ASSERT_TRUE(f.db->createTable(valuesTable(QStringLiteral("Werte"))).ok());
    auto writer = writerOf(*f.db, QStringLiteral("Werte"));
    ASSERT_TRUE(writer);
    // Neighbours differ in one part at a time: the same day without, with and again without a
    // time, then the same day and month a year later. A result kept from the value before and
    // reused on too weak a comparison would show up as a wrong row.
    const QVariant dates[] = {QDate(2023, 5, 2), QDateTime(QDate(2023, 5, 2), QTime(10, 30)), QDate(2023, 5, 2),
                              QStringLiteral("03.05.2023"), QDateTime(QDate(2023, 5, 3), QTime(0, 0)),
                              QDateTime(QDate(2024, 5, 3), QTime(0, 0))};
    for (const QVariant& date : dates) {
        ASSERT_TRUE(writer->setValue(QStringLiteral("Tag"), date).ok());
        ASSERT_TRUE(writer->insert().ok());
    }
    // A time of midnight reads back as the day alone, so QDate and QDateTime at 0:00 give the same
    // text.
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT Tag FROM Werte ORDER BY Nr")),
              QStringLiteral("02.05.2023;02.05.2023 10:30:00;02.05.2023;03.05.2023;03.05.2023;03.05.2024"));

    // Texts of dates, the same one again and again among others: each row
    // keeps its own, a text that is no date is refused each time.
    ASSERT_TRUE(f.db->execute(QStringLiteral("DELETE * FROM Werte")).ok());
    // Dates written with dots are read day first, so 5.4.2023 is the 5th of April. 2023-02-30 has
    // the form of a date but names no day of the calendar, and is refused like plain words.
    const struct {
        QString text;
        const char* stored;  // nullptr: refused
    } texts[] = {
        {QStringLiteral("2023-05-04"), "04.05.2023"}, {QStringLiteral("2023-05-04"), "04.05.2023"},
        {QStringLiteral("kein Tag"), nullptr},        {QStringLiteral("5.4.2023"), "05.04.2023"},
        {QStringLiteral("2023-05-04"), "04.05.2023"}, {QStringLiteral("kein Tag"), nullptr},
        {QStringLiteral("2023-02-30"), nullptr},      {QStringLiteral("2023-05-04 08:15:00"), "04.05.2023 08:15:00"},
    };
    QStringList expected;
    for (const auto& c : texts) {
        SCOPED_TRACE(c.text.toStdString());
        const platform::Status s = writer->setValue(QStringLiteral("Tag"), c.text);
        ASSERT_EQ(s.ok(), c.stored != nullptr);
        if (!s.ok()) {
            EXPECT_EQ(s.error().number, 3421);
            // A refused text adds no row, so expected grows by accepted texts alone: 5 of the 8.
            continue;
        }
        ASSERT_TRUE(writer->insert().ok());
        expected.append(QString::fromUtf8(c.stored));
    }
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT Tag FROM Werte ORDER BY Nr")), expected.join(u';'));
}

TEST(RowWriterTest, TextsOfEveryRangeComeBackAsWritten)
{
    DbFixture f;
    ASSERT_TRUE(f.db->createTable(valuesTable(QStringLiteral("Werte"))).ok());
    auto writer = writerOf(*f.db, QStringLiteral("Werte"));
    ASSERT_TRUE(writer);
    // The texts cover UTF-8 sequences of one to four bytes, with U+07FF and U+0800 on either side
    // of the step from two bytes to three. The zero character inside a text needs the explicit
    // length 9, four letters on either side of it, or the text would end there. The 200 plain
    // letters put the first character that needs two bytes far behind the start.
    const QString texts[] = {QStringLiteral("abc"), QStringLiteral("Größe ÄÖÜ ß"), QStringLiteral("5 € – “x”"),
                             QString::fromUtf16(u"Zeichen \U0001F600 außerhalb"), QString::fromUtf16(u"\u07FF\u0800\uFFFD"), QString(),
                             QStringLiteral(""), QString::fromUtf16(u"nach\u0000Null", 9),
                             // A lone surrogate after plain letters, at the end and
                             // amid them: stored as toUtf8() encodes it.
                             QString::fromUtf16(u"abc\xD800", 4), QString::fromUtf16(u"ab\xDC00" u"cd", 5),
                             QString(200, u'a') + u'\u00e9', QStringLiteral("a")};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        ASSERT_TRUE(writer->setValue(QStringLiteral("Frei"), text).ok());
        const auto key = writer->insert();
        ASSERT_TRUE(key.ok());
        auto read = f.db->scalar(QStringLiteral("SELECT Frei FROM Werte WHERE Nr = ?"), {key.value()});
        ASSERT_TRUE(read.ok());
        // The expected text goes through UTF-8 as well, because a lone surrogate has no encoding
        // of its own and comes back as a replacement character. For the other texts this round
        // trip changes nothing. A null QString and an empty one compare equal in Qt.
        EXPECT_EQ(read.value().toString(), QString::fromUtf8(text.toUtf8()));
    }
}

// A field given values of one kind row after row, then another kind, Null
// or nothing: each row keeps its own value, never the one before it.
TEST(RowWriterTest, EachRowKeepsItsOwnValueWhateverTheRowBeforeWasGiven)
{
    DbFixture f;
    ASSERT_TRUE(f.db->createTable(valuesTable(QStringLiteral("Werte"))).ok());
    auto writer = writerOf(*f.db, QStringLiteral("Werte"));
    ASSERT_TRUE(writer);
    // There are two kinds of nothing here. A QVariant without a type is not passed to setValue, so
    // the field takes its default; one with a type but no value is valid, is passed on and stores
    // Null.
    const struct {
        QVariant kurz;  // invalid: not set
        QVariant lang;
    } rows[] = {
        {QStringLiteral("a"), qint64(1)},
        {QStringLiteral("bb"), qint64(2)},
        {QVariant(), QVariant()},
        {QStringLiteral("ccc"), QVariant(QMetaType::fromType<qlonglong>())},
        {12, qint64(-3)},
        {QString(), 4.6},
        {QStringLiteral("dd"), QStringLiteral("5")},
        {QVariant(QMetaType::fromType<QString>()), qint64(6)},
        {QStringLiteral("e"), qint64(7)},
    };
    for (const auto& r : rows) {
        if (r.kurz.isValid()) {
            ASSERT_TRUE(writer->setValue(QStringLiteral("Kurz"), r.kurz).ok());
        }
        if (r.lang.isValid()) {
            ASSERT_TRUE(writer->setValue(QStringLiteral("Lang"), r.lang).ok());
        }
        ASSERT_TRUE(writer->insert().ok());
    }
    // The third row shows the default a(b for Kurz, and Null for Lang, which has no default. 12 is
    // stored as text in Kurz, 4.6 is rounded to 5 in Lang, and the null QString of the sixth row
    // is empty text, unlike the typed Null two rows later.
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT Kurz, Lang FROM Werte ORDER BY Nr")),
              QStringLiteral("a|1;bb|2;a(b|<null>;ccc|<null>;12|-3;|5;dd|5;<null>|6;e|7"));
}

// Writers of one table share the connection's statement for the same
// fields: texts bound in place by one writer must never be read for another
// writer's row, nor after the writer that bound them is gone.
TEST(RowWriterTest, WritersOfOneTableSharingAStatementKeepTheirOwnTexts)
{
    DbFixture f;
    ASSERT_TRUE(f.db->createTable(valuesTable(QStringLiteral("Werte"))).ok());
    auto first = writerOf(*f.db, QStringLiteral("Werte"));
    auto second = writerOf(*f.db, QStringLiteral("Werte"));
    ASSERT_TRUE(first && second);
    // A failed ASSERT in here returns from the lambda and not from the test, which then goes on
    // with the next row.
    const auto write = [](RowWriter& w, const QString& kurz, const QString& frei) {
        ASSERT_TRUE(w.setValue(QStringLiteral("Kurz"), kurz).ok());
        ASSERT_TRUE(w.setValue(QStringLiteral("Frei"), frei).ok());
        ASSERT_TRUE(w.insert().ok());
    };
    // The texts differ in length between the writers, so a length or a buffer left over from the
    // other writer's row would show in what is read back.
    write(*first, QStringLiteral("eins"), QStringLiteral("ein längerer Text des ersten"));
    write(*second, QStringLiteral("zwei"), QStringLiteral("z"));
    write(*first, QStringLiteral("drei"), QStringLiteral("d"));
    // Destroys the first writer while the second stays open on the same table and goes on writing.
    first.reset();
    // The same fields again, and then only the short one: a text not set
    // takes the field's default, not what a gone writer bound.
    write(*second, QStringLiteral("vier"), QStringLiteral("Text des zweiten, nachdem der erste fort ist"));
    ASSERT_TRUE(second->setValue(QStringLiteral("Kurz"), QStringLiteral("fünf")).ok());
    ASSERT_TRUE(second->insert().ok());
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT Kurz, Frei FROM Werte ORDER BY Nr")),
              QStringLiteral("eins|ein längerer Text des ersten;zwei|z;drei|d;"
                             "vier|Text des zweiten, nachdem der erste fort ist;fünf|<null>"));
}

TEST(RowWriterTest, TheEnginesRefusalsComeWithTheirNumbersAndTheNextRowIsWritten)
{
    DbFixture f;
    // Code is a required field, the true after its length, and the index admits no second row with
    // an equal Code. The steps below run into the one rule and then the other.
    const TableDef table{QStringLiteral("Pflicht"),
                         {FieldDef{QStringLiteral("Code"), FieldType::Text, 4, true},
                          FieldDef{QStringLiteral("Wert"), FieldType::Integer}},
                         {IndexDef{QStringLiteral("Eindeutig"), {QStringLiteral("Code")}, false, true}}};
    ASSERT_TRUE(f.db->createTable(table).ok());
    auto writer = writerOf(*f.db, QStringLiteral("Pflicht"));
    ASSERT_TRUE(writer);
    ASSERT_TRUE(writer->setValue(QStringLiteral("Code"), QStringLiteral("A")).ok());
    ASSERT_TRUE(writer->insert().ok());

    // Only Wert is set, so insert fails for want of a Code. This 1 belongs to the refused row and
    // must not turn up in a later one.
    ASSERT_TRUE(writer->setValue(QStringLiteral("Wert"), 1).ok());
    const auto missing = writer->insert();
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().number, 3314);
    EXPECT_TRUE(missing.error().description.contains(u"Code")) << missing.error().description.toStdString();

    ASSERT_TRUE(writer->setValue(QStringLiteral("Code"), QStringLiteral("a")).ok());
    // The unique index compares without regard to case, so a is a duplicate of A.
    EXPECT_EQ(writer->insert().error().number, 3022);

    ASSERT_TRUE(writer->setValue(QStringLiteral("Code"), QStringLiteral("B")).ok());
    ASSERT_TRUE(writer->insert().ok());
    // Row B has Null in Wert: a failed insert gives up its row with the values set for it, and the
    // writer can be used again without clear().
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT Code, Wert FROM Pflicht ORDER BY Code")), QStringLiteral("A|<null>;B|<null>"));

    EXPECT_EQ(RowWriter::open(*f.db, QStringLiteral("Fehlt")).error().number, 3078);
}

TEST(RowWriterTest, RowsOfARolledBackSavepointAreGoneAndTheWriterGoesOn)
{
    DbFixture f;
    auto writer = writerOf(*f.db, QStringLiteral("Orte"));
    ASSERT_TRUE(writer);
    // The outer transaction stays open over the whole loop, so each beginTransaction inside it is
    // nested and can be undone alone.
    Transaction tx(*f.db);
    ASSERT_TRUE(tx.started().ok());
    for (const char* name : {"Bonn", "Aachen", "Essen"}) {
        ASSERT_TRUE(f.db->beginTransaction().ok());
        ASSERT_TRUE(writer->setValue(QStringLiteral("Name"), QString::fromUtf8(name)).ok());
        ASSERT_TRUE(writer->insert().ok());
        // Just Aachen is rolled back. Essen is then written through the same writer, which must
        // still work after the rollback, and two of the three names remain.
        ASSERT_TRUE((name[0] == 'A' ? f.db->rollback() : f.db->commit()).ok());
    }
    ASSERT_TRUE(tx.commit().ok());
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT Count(*) FROM Orte WHERE Name IN ('Bonn', 'Aachen', 'Essen')")),
              QStringLiteral("2"));
}

TEST(RowWriterTest, ARowReadByItsKeyIsChangedInTheFieldsSetAlone)
{
    DbFixture f;
    auto writer = writerOf(*f.db, QStringLiteral("Satz81"));
    ASSERT_TRUE(writer);
    // The indexes are looked up once and used for several rows; they belong to the table and do
    // not depend on the row loaded.
    const int s = writer->fieldIndex(QStringLiteral("K81S"));
    const int checked = writer->fieldIndex(QStringLiteral("geprüft"));
    const int klak = writer->fieldIndex(QStringLiteral("K81KLAK"));

    ASSERT_TRUE(writer->load(2).ok());
    // The stored values as a recordset shows them.
    EXPECT_EQ(writer->value(s), QVariant(20));
    EXPECT_EQ(writer->value(checked), QVariant(QDate(1953, 3, 31)));
    // A Boolean comes out as a number, 0 for false, and not as a bool.
    EXPECT_EQ(writer->value(writer->fieldIndex(QStringLiteral("aktiv"))), QVariant(0));
    // A value set shows as it is stored.
    ASSERT_TRUE(writer->setValue(s, QStringLiteral("21")).ok());
    // The text 21 is converted when it is set, so value() already gives the number before update()
    // has written anything.
    EXPECT_EQ(writer->value(s), QVariant(21));
    ASSERT_TRUE(writer->setValue(checked, QStringLiteral("01.01.1950")).ok());
    EXPECT_EQ(writer->value(checked), QVariant(QDate(1950, 1, 1)));
    // Another field changed elsewhere meanwhile is not written back.
    ASSERT_TRUE(f.db->execute(QStringLiteral("UPDATE Satz81 SET K81KLAK = 'neu' WHERE K81SatzID = 2")).ok());
    ASSERT_TRUE(writer->update().ok());
    // K81KLAK still reads neu: update() wrote the two fields that were set, not the whole row as
    // it was when loaded.
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT K81S, geprüft, K81KLAK FROM Satz81 WHERE K81SatzID = 2")),
              QStringLiteral("21|01.01.1950|neu"));
    // The change went into the existing row; the table still has its four.
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT Count(*) FROM Satz81")), QStringLiteral("4"));

    // Each change its own fields; the next new row knows nothing of them.
    ASSERT_TRUE(writer->load(1).ok());
    ASSERT_TRUE(writer->setValue(klak, QStringLiteral("05x")).ok());
    ASSERT_TRUE(writer->update().ok());
    // update() has ended the change to row 1, so a setValue without a new load() begins a new row.
    ASSERT_TRUE(writer->setValue(QStringLiteral("zSNR"), QStringLiteral("123456")).ok());
    // The 05x set for row 1 is gone as well: a field not yet set in a new row reads as Null.
    EXPECT_TRUE(writer->value(klak).isNull());
    const auto added = writer->insert();
    ASSERT_TRUE(added.ok());
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT K81SatzID, K81KLAK, K81S FROM Satz81 WHERE K81SatzID IN (1, 5) ORDER BY K81SatzID")),
              QStringLiteral("1|05x|25;5|<null>|<null>"));
    EXPECT_EQ(added.value(), 5);

    // Nothing set changes nothing; no row read, no change; no such row.
    ASSERT_TRUE(writer->load(3).ok());
    EXPECT_TRUE(writer->update().ok());
    // The update() before it succeeded without writing anything, yet it used up the loaded row. A
    // second one has no row to change and gives 3020, while 3021 below means that the key was not
    // found.
    EXPECT_EQ(writer->update().error().number, 3020);
    EXPECT_EQ(writer->load(99).error().number, 3021);
}

TEST(RowWriterTest, RowsOfAValueAreFoundAsTheFieldCompares)
{
    DbFixture f;
    auto writer = writerOf(*f.db, QStringLiteral("Orte"));
    ASSERT_TRUE(writer);
    const int name = writer->fieldIndex(QStringLiteral("name"));
    // Case, trailing blanks and the dots of the umlaut do not count in a comparison, so three
    // spellings find Köln. A longer name that begins with it does not match, nor does an empty
    // text.
    const struct {
        const char* value;
        bool found;
    } cases[] = {{"Köln", true}, {"KÖLN  ", true}, {"koln", true}, {"Kölner", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto any = writer->hasRowWith(name, QString::fromUtf8(c.value));
        ASSERT_TRUE(any.ok());
        EXPECT_EQ(any.value(), c.found);
        // The same question goes to the SQL engine, so that hasRowWith and a WHERE on the field
        // cannot drift apart.
        EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT Count(*) FROM Orte WHERE Name = ?"), {QString::fromUtf8(c.value)})
                      != u"0",
                  c.found);
    }
    // Orte has no field at index 5.
    EXPECT_EQ(writer->hasRowWith(5, QStringLiteral("x")).error().number, 3265);
}

}  // namespace

namespace {

TEST(RowWriterTest, AWriterOpenedAfterAFieldWasAddedWritesIt)
{
    DbFixture f;
    auto before = writerOf(*f.db, QStringLiteral("Orte"));
    ASSERT_TRUE(before);
    // This writer is opened before the field exists and stays open, so the one opened after
    // addField must not be given the list of fields read for it.
    EXPECT_EQ(before->fieldIndex(QStringLiteral("Plz")), -1);
    ASSERT_TRUE(f.db->addField(QStringLiteral("Orte"), FieldDef{QStringLiteral("Plz"), FieldType::Text, 5}).ok());
    auto after = writerOf(*f.db, QStringLiteral("Orte"));
    ASSERT_TRUE(after);
    // A new field goes behind the existing ones, here to index 1 after Name.
    ASSERT_EQ(after->fieldIndex(QStringLiteral("Plz")), 1);
    ASSERT_TRUE(after->setValue(1, QStringLiteral("50667")).ok());
    ASSERT_TRUE(after->insert().ok());
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT Count(*) FROM Orte WHERE Plz = '50667'")), QStringLiteral("1"));
    ASSERT_TRUE(f.db->dropTable(QStringLiteral("Orte")).ok());
    // The table was opened twice above under this name, but open must go by the tables as they are
    // now and not by what it found earlier.
    EXPECT_EQ(RowWriter::open(*f.db, QStringLiteral("Orte")).error().number, 3078);
}

TEST(RowWriterTest, ANameHandedInAgainFollowsItsCharactersAndTheTablesAsTheyAreNow)
{
    DbFixture f;
    Database& db = *f.db;
    ASSERT_TRUE(db.createTable(valuesTable(QStringLiteral("Werte1"))).ok());
    ASSERT_TRUE(db.createTable(TableDef{QStringLiteral("Werte2"), {FieldDef{QStringLiteral("Name"), FieldType::Text, 9}}, {}})
                    .ok());
    const auto countOf = [&](const char* table) {
        return DbFixture::rows(db, u"SELECT Count(*) FROM " + QString::fromUtf8(table));
    };
    // Characters the name does not own, changed under it: the same place
    // names the other table.
    std::u16string buffer = u"Werte1";
    // The string points into buffer without a copy, so a change to buffer changes the name. buffer
    // must outlive it and must not grow, as that could move the characters.
    const QString raw = QString::fromRawData(reinterpret_cast<const QChar*>(buffer.data()),
                                             static_cast<qsizetype>(buffer.size()));
    for (const auto& [last, field, fields] : {std::tuple{u'1', "Kurz", 10}, std::tuple{u'2', "Name", 1}}) {
        // Position 5 is the digit at the end, so the address and the length stay the same while
        // the name goes from Werte1 to Werte2. The differing field names and counts tell which
        // table was really opened.
        buffer[5] = last;
        auto w = writerOf(db, raw);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->fieldCount(), fields);
        ASSERT_TRUE(w->setValue(QString::fromUtf8(field), QStringLiteral("x")).ok());
        ASSERT_TRUE(w->insert().ok());
    }
    EXPECT_EQ(countOf("Werte1"), QStringLiteral("1"));
    EXPECT_EQ(countOf("Werte2"), QStringLiteral("1"));

    // One name object, its table made anew with other fields between.
    const QString name = QStringLiteral("Werte2");
    // The writer is a temporary and is gone at the end of this statement, before the table is
    // dropped.
    ASSERT_TRUE(writerOf(db, name));
    ASSERT_TRUE(db.dropTable(name).ok());
    EXPECT_EQ(RowWriter::open(db, name).error().number, 3078);
    // Name moves from index 0 to 1 in the new table, with Ort in its old place. A list of fields
    // kept from the dropped table would give the wrong index for it.
    ASSERT_TRUE(db.createTable(TableDef{name, {FieldDef{QStringLiteral("Ort"), FieldType::Text, 9},
                                              FieldDef{QStringLiteral("Name"), FieldType::Text, 9}}, {}})
                    .ok());
    auto w = writerOf(db, name);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->fieldIndex(QStringLiteral("Ort")), 0);
    EXPECT_EQ(w->fieldIndex(QStringLiteral("Name")), 1);
    ASSERT_TRUE(w->setValue(1, QStringLiteral("y")).ok());
    ASSERT_TRUE(w->insert().ok());
    // The y stands under Name, and the row written to the first Werte2 went with that table.
    EXPECT_EQ(DbFixture::rows(db, QStringLiteral("SELECT Ort, Name FROM Werte2")), QStringLiteral("<null>|y"));
}

TEST(RowWriterTest, NamesWhosePlacesShareASlotAreEachFoundWithTheirOwnField)
{
    // Names of fixed text whose characters lie a table's width of slots
    // apart share a slot: each must come back with its own index, or with
    // none, never with another name's.
    constexpr std::size_t kSlots = 8;
    // Room for three names 16 characters apart, at 0, 16 and 32. The offsets are multiples of the
    // 8 slots, so all three fall on the same one.
    std::u16string buffer(6 * kSlots, u' ');
    const auto nameAt = [&](std::size_t slotsFurther, std::u16string_view text) {
        const std::size_t at = slotsFurther * 2 * kSlots;  // bytes / 2 per character, then % slots
        // Replaces a stretch by one of equal length, so the buffer keeps its size and its place
        // and the names handed out earlier stay valid.
        buffer.replace(at, text.size(), text);
        return QString::fromRawData(reinterpret_cast<const QChar*>(buffer.data() + at), static_cast<qsizetype>(text.size()));
    };
    const QString a = nameAt(0, u"Alpha");
    const QString b = nameAt(1, u"Beta");
    const QString c = nameAt(2, u"Gamma");
    FieldsByPlaceOf<kSlots> places;
    EXPECT_FALSE(places.find(a));
    places.remember(a, 1);
    places.remember(b, 2);
    EXPECT_EQ(places.find(a), 1);
    EXPECT_EQ(places.find(b), 2);
    places.remember(b, 2);  // again: stays where it is
    places.remember(c, 3);  // a third takes the first slot
    EXPECT_EQ(places.find(c), 3);
    EXPECT_EQ(places.find(b), 2);
    // Whether the first name survives the third is left open; either answer will do, so long as it
    // is not 2 or 3.
    const std::optional<int> evicted = places.find(a);
    EXPECT_TRUE(!evicted || *evicted == 1);
    // The same place with other characters is another name.
    buffer[2 * 2 * kSlots] = u'X';
    // Position 32 is the start of Gamma, which now reads Xamma at the same address and length.
    // find must compare the characters too, and here it finds nothing.
    EXPECT_FALSE(places.find(c));
    EXPECT_EQ(places.find(b), 2);
    // Names the program builds are not remembered.
    const QString built = QStringLiteral("Al") + QStringLiteral("pha");
    places.remember(built, 9);
    EXPECT_FALSE(places.find(built));
    places.clear();
    EXPECT_FALSE(places.find(b));
}

TEST(RowWriterTest, FieldsAskedByManyNamesOfFixedTextAreEachFound)
{
    // A table's field names asked through many texts of their own, as the
    // readers' layouts ask them: every text finds its field, again and
    // again, whatever place its characters have.
    DbFixture f;
    ASSERT_TRUE(f.db->createTable(valuesTable(QStringLiteral("Viele"))).ok());
    auto writer = writerOf(*f.db, QStringLiteral("Viele"));
    ASSERT_TRUE(writer);
    const QStringList fields = kAllColumns.split(QStringLiteral(", "));
    // Filled completely before the loops below point into it, because appending can move the
    // characters. Each name ends with a zero character and every second copy is in capitals, which
    // gives 800 texts at places of their own.
    std::u16string buffer;
    for (int copy = 0; copy < 80; ++copy)
        for (const QString& field : fields)
            buffer += (copy % 2 ? field.toUpper() : field).toStdU16String() + u'\0';
    // The second round asks from the same addresses again, after hundreds of other names have been
    // looked up in between.
    for (int round = 0; round < 2; ++round) {
        std::size_t at = 0;
        for (int copy = 0; copy < 80; ++copy)
            for (int i = 0; i < fields.size(); ++i) {
                const auto size = static_cast<qsizetype>(fields[i].size());
                const QString name = QString::fromRawData(reinterpret_cast<const QChar*>(buffer.data() + at), size);
                // Steps over the name and its zero character: Nr begins at 0, Zahl at 3 and Klein
                // at 8. The size may come from the original spelling because capitals do not
                // change the length of these names.
                at += static_cast<std::size_t>(size) + 1;
                ASSERT_EQ(writer->fieldIndex(name), i) << name.toStdString() << " copy " << copy << " round " << round;
            }
    }
}

}  // namespace

#include "DbFixture.h"

#include "platform/db/RowsInserter.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace platform::db;
using testing_support::DbFixture;

namespace {

TableDef linesTable()
{
    return TableDef{QStringLiteral("Zeilen"),
                    {FieldDef{QStringLiteral("Nr"), FieldType::Long, 0, false, true},
                     FieldDef{QStringLiteral("Kurz"), FieldType::Text, 5},
                     FieldDef{QStringLiteral("Zahl"), FieldType::Long},
                     FieldDef{QStringLiteral("Frei"), FieldType::Memo},
                     FieldDef{QStringLiteral("Rest"), FieldType::Text, 10, false, false, QStringLiteral("'vorgabe'")}},
                    {}};
}

std::unique_ptr<RowsInserter> inserterOf(Database& db, const QStringList& fields)
{
    auto opened = RowsInserter::open(db, QStringLiteral("Zeilen"), fields);
    EXPECT_TRUE(opened.ok()) << (opened.ok() ? "" : opened.error().description.toStdString());
    return opened.ok() ? std::move(opened).value() : nullptr;
}

// Rows across several full groups and a rest: each row keeps its own
// values, whether a place of the group gets the very same text as the row
// before at that place, the same characters in another text, a text changed
// in place since, or a number again. Fields not named take their defaults.
TEST(RowsInserterTest, EachRowKeepsItsOwnValuesAcrossGroupsAndTheRest)
{
    DbFixture f;
    ASSERT_TRUE(f.db->createTable(linesTable()).ok());
    auto rows = inserterOf(*f.db, {QStringLiteral("kurz"), QStringLiteral("Zahl"), QStringLiteral("Frei")});
    ASSERT_TRUE(rows);
    const QString shared = QStringLiteral("gleich");
    QString changing = QStringLiteral("a-Öl");
    QStringList expected;
    const int count = 64 * 2 + 5;
    for (int i = 0; i < count; ++i) {
        // The text changed in place: the same variable, new characters.
        changing[0] = QChar(u'a' + i % 26);
        const QString frei = i % 3 == 0   ? shared
                             : i % 3 == 1 ? QString(shared)  // the same data
                             : i % 7 == 0 ? QStringLiteral("Text mit 😀 und ß")
                                          : QString::number(i) + u"-ä";
        const qint64 zahl = i % 5 == 0 ? 42 : i;
        ASSERT_TRUE(rows->setText(0, changing).ok());
        ASSERT_TRUE(rows->setNumber(1, zahl).ok());
        ASSERT_TRUE(rows->setText(2, frei).ok());
        ASSERT_TRUE(rows->addRow().ok());
        expected.append(changing + u'|' + QString::number(zahl) + u'|' + frei + u"|vorgabe");
    }
    const auto written = rows->finish();
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(written.value(), count);
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT Kurz, Zahl, Frei, Rest FROM Zeilen ORDER BY Nr")),
              expected.join(u';'));
    // A second finish writes nothing more.
    EXPECT_EQ(rows->finish().value(), count);
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT Count(*) FROM Zeilen")), QString::number(count));
}

// What cannot be written is refused with the program's numbers: a text
// longer than its Text field (counted in the program's units, a character
// beyond the basic plane as two), a field or table that does not exist, a
// row not wholly given, a row the engine refuses.
TEST(RowsInserterTest, ValuesAndRowsThatCannotBeWrittenAreRefused)
{
    DbFixture f;
    ASSERT_TRUE(f.db->createTable(linesTable()).ok());
    EXPECT_EQ(RowsInserter::open(*f.db, QStringLiteral("Fehlt"), {QStringLiteral("Kurz")}).error().number, 3078);
    EXPECT_EQ(RowsInserter::open(*f.db, QStringLiteral("Zeilen"), {QStringLiteral("Nix")}).error().number, 3265);

    auto rows = inserterOf(*f.db, {QStringLiteral("Kurz"), QStringLiteral("Frei")});
    ASSERT_TRUE(rows);
    const struct {
        QString text;
        bool fits;
    } texts[] = {
        {QStringLiteral("abcde"), true},
        {QStringLiteral("äöüßé"), true},
        {QStringLiteral("abcdef"), false},
        {QStringLiteral("abcd😀"), false},
        {QStringLiteral("abc😀"), true},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.text.toStdString());
        const platform::Status s = rows->setText(0, t.text);
        EXPECT_EQ(s.ok(), t.fits);
        if (!t.fits) {
            EXPECT_EQ(s.error().number, 3163);
            EXPECT_TRUE(s.error().description.contains(u"Kurz")) << s.error().description.toStdString();
        }
    }
    EXPECT_EQ(rows->setText(2, QStringLiteral("x")).error().number, 3265);
    EXPECT_EQ(rows->setNumber(-1, 1).error().number, 3265);
    // "Frei" not given: the row is not added.
    EXPECT_FALSE(rows->addRow().ok());
    ASSERT_TRUE(rows->setText(1, QString(300, u'l')).ok());  // a memo takes any length
    ASSERT_TRUE(rows->addRow().ok());
    EXPECT_EQ(rows->finish().value(), 1);
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT Kurz, Len(Frei) FROM Zeilen")), QStringLiteral("abc😀|300"));

    // The engine's refusal of a group and of a row of the rest.
    const TableDef required{QStringLiteral("Pflicht"),
                            {FieldDef{QStringLiteral("Code"), FieldType::Text, 4, true},
                             FieldDef{QStringLiteral("Wert"), FieldType::Integer}},
                            {}};
    ASSERT_TRUE(f.db->createTable(required).ok());
    for (const int count : {64, 3}) {
        SCOPED_TRACE(count);
        auto opened = RowsInserter::open(*f.db, QStringLiteral("Pflicht"), {QStringLiteral("Wert")});
        ASSERT_TRUE(opened.ok());
        platform::Status added;
        for (int i = 0; i < count && added.ok(); ++i) {
            ASSERT_TRUE(opened.value()->setNumber(0, i).ok());
            added = opened.value()->addRow();
        }
        platform::Status failed = added;
        if (failed.ok()) {
            const auto done = opened.value()->finish();
            failed = done.ok() ? platform::Status() : platform::Status(done.error());
        }
        ASSERT_FALSE(failed.ok());
        EXPECT_EQ(failed.error().number, 3314);
    }
    EXPECT_EQ(DbFixture::rows(*f.db, QStringLiteral("SELECT Count(*) FROM Pflicht")), QStringLiteral("0"));
}

}  // namespace

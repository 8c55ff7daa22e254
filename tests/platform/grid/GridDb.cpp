/*
 * Creates a database in a temporary directory, fills one class table with six fixed rows, and
 * answers conditions on that table with a short string of row IDs. The constructor does all the
 * setup, so each object starts from the same data and a test may change its own copy freely. A
 * condition runs through the real engine, which lets a test check a whole selection with one
 * comparison.
 */
#include "GridDb.h"

#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace testing_support {

GridDb::GridDb()
{
    OpenOptions options;
    // The clock stands still, so nothing the database takes from it depends on the day the tests
    // run.
    options.clock = [] { return QDateTime(QDate(2023, 5, 2), QTime(10, 30)); };
    auto created = Database::create(dir.path() + QStringLiteral("/KVQPC.MDB"), options);
    EXPECT_TRUE(created.ok());
    db = std::move(created).value();
    auto f = [](const char* name, FieldType type, int size = 0) {
        return FieldDef{QString::fromUtf8(name), type, size};
    };
    // The last flag makes ID a counter: a row inserted without an ID gets the next number, 7 after
    // the six rows below.
    FieldDef id{QStringLiteral("ID"), FieldType::Long, 0, false, true};
    TableDef klassen{QStringLiteral("Klassen"),
                     {id, f("zSNR", FieldType::Text, 6), f("K81JG", FieldType::Text, 2), f("K81P", FieldType::Text, 2),
                      f("K81S", FieldType::Integer), f("K81SBH", FieldType::Boolean), f("geprüft", FieldType::Date),
                      f("Bemerkung", FieldType::Memo), f("HFehler", FieldType::Integer),
                      f("MFehler", FieldType::Integer), f("Hinweis", FieldType::Integer)},
                     {}};
    EXPECT_TRUE(db->createTable(klassen).ok());
    // Dates between # are read month first, so #5/2/2023# is 2 May. Row 3 holds an empty Bemerkung
    // and row 4 a Null one, which tells the two apart in tests.
    const char* rows[] = {
        "(1, '123456', '05', 'A', 25, True, #5/2/2023#, 'abc', 0, 0, 0)",
        "(2, '123456', '05', 'B', 20, False, #8/1/2022#, 'xyz', 1, 0, 0)",
        "(3, '123456', '06', 'AA', 18, True, #3/31/1929#, '', 0, 2, 0)",
        "(4, '123456', '10', 'C', 30, False, Null, Null, Null, Null, Null)",
        "(5, '123456', '', 'Ä', 22, False, #8/1/2009#, 'O''Neill', 0, 0, 1)",
        "(6, '654321', '05', 'a', 28, True, #1/1/2023#, 'abc', 0, 0, 0)",
    };
    for (const char* r : rows) {
        const auto done = db->execute(
            u"INSERT INTO Klassen (ID, zSNR, K81JG, K81P, K81S, K81SBH, geprüft, Bemerkung, HFehler, MFehler, Hinweis) VALUES "
            + QString::fromUtf8(r));
        EXPECT_TRUE(done.ok()) << r << ": " << (done.ok() ? "" : done.error().description.toStdString());
    }
}

QString GridDb::idsWhere(const QString& condition, const QVariantList& params)
{
    auto rs = db->openRecordset(u"SELECT ID FROM Klassen WHERE " + condition + u" ORDER BY ID", params);
    if (!rs.ok())
        return u"error " + QString::number(rs.error().number);
    // No matching row gives an empty string, which differs from the "error" text of a failed
    // statement.
    QStringList ids;
    for (Recordset& r = *rs.value(); !r.eof(); (void)r.moveNext())
        ids.append(r.value(0).toString());
    return ids.join(u',');
}

}  // namespace testing_support

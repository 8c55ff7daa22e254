/*
 * Checks putStoredValue(), which writes a field's stored form into a QVariant that already holds
 * something, against storedValue(), which returns that form as a new result. The first test runs
 * both on the same field and value and compares success, error number, type, Null and content, so
 * storedValue() is the yardstick and its own conversions are not judged here. The second test
 * spells out expected values and watches a copy taken before the write. No database is opened; the
 * fields are built in memory.
 */
#include "platform/db/StoredValue.h"

#include <QDate>
#include <QDateTime>

#include <limits>
#include <vector>

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

FieldFormat FieldOf(FieldType type, int size = 0)
{
    FieldFormat f;
    f.name = QStringLiteral("Feld");
    f.typeValue = type;
    f.typed = true;
    f.size = size;
    return f;
}

// Names type and Null state as well as the text, since an int 7 and a qlonglong 7 would otherwise
// print alike. An invalid QVariant has no type name, and a std::string must not be built from a
// null pointer; it shows as "invalid null ".
std::string Shown(const QVariant& v)
{
    return std::string(v.typeName() ? v.typeName() : "invalid") + (v.isNull() ? " null " : " ")
           + v.toString().toStdString();
}

TEST(StoredValueTest, AValuePutInPlaceIsTheValueStoredWhateverTheFieldHeldBefore)
{
    // Every value given to every kind of field, put into a writer's value
    // that held each kind of value before: the outcome must be the stored
    // value storedValue() makes, of the same type, or the same refusal with
    // the value before left as it was.
    const std::vector<FieldFormat> fields = {
        FieldOf(FieldType::Boolean), FieldOf(FieldType::Byte),   FieldOf(FieldType::Integer),
        FieldOf(FieldType::Long),    FieldOf(FieldType::Single), FieldOf(FieldType::Double),
        FieldOf(FieldType::Currency), FieldOf(FieldType::Date),  FieldOf(FieldType::Text, 4),
        FieldOf(FieldType::Memo),    FieldFormat{QStringLiteral("Ausdruck"), FieldType::Text, false, 0},
    };
    // Numbers sit on both sides of range edges, such as 255 and 256 for Byte, and "abcde" is one
    // character longer than the Text field's size of 4.
    const std::vector<QVariant> given = {
        QVariant(),
        QVariant(QMetaType::fromType<int>()),  // a typed Null
        QVariant(true),
        QVariant(false),
        QVariant(0),
        QVariant(-1),
        QVariant(255),
        QVariant(256),
        QVariant(-32768),
        QVariant(32768),
        QVariant(std::numeric_limits<int>::min()),
        QVariant(std::numeric_limits<int>::max()),
        QVariant(qlonglong(70000)),
        QVariant(qlonglong(-5)),
        QVariant(0.0),
        QVariant(-2.5),
        QVariant(1e300),
        QVariant(QStringLiteral("12")),
        QVariant(QStringLiteral("abcde")),
        QVariant(QString()),
        QVariant(QStringLiteral("02.05.2023")),
        QVariant(QDate(2023, 5, 2)),
    };
    const std::vector<QVariant> before = {QVariant(), QVariant(7), QVariant(qlonglong(7)), QVariant(1.5),
                                          QVariant(QStringLiteral("vorher")), QVariant(QMetaType::fromType<double>())};
    // 11 fields, 22 values and 6 earlier contents make 1452 rounds.
    for (const FieldFormat& field : fields)
        for (const QVariant& value : given)
            for (const QVariant& old : before) {
                const auto expected = storedValue(field, value);
                // A fresh copy each round keeps one put from becoming the next one's starting
                // content.
                QVariant into = old;
                const auto put = putStoredValue(field, value, into);
                const std::string where = "field type " + std::to_string(static_cast<int>(field.typeValue))
                                          + (field.typed ? "" : " untyped") + ", given " + Shown(value) + ", before "
                                          + Shown(old);
                // Must be an ASSERT: below, both results are read as errors or both as values.
                ASSERT_EQ(put.ok(), expected.ok()) << where;
                if (!put.ok()) {
                    EXPECT_EQ(put.error().number, expected.error().number) << where;
                    EXPECT_EQ(into, old) << where;
                    // QVariant compares numbers across types, so 7 as int equals 7 as qlonglong;
                    // only the type id tells them apart.
                    EXPECT_EQ(into.typeId(), old.typeId()) << where;
                    continue;
                }
                const QVariant& stored = expected.value();
                EXPECT_EQ(into.typeId(), stored.typeId()) << where << ", put " << Shown(into);
                // Equality ignores the Null state, so it is compared on its own.
                EXPECT_EQ(into.isNull(), stored.isNull()) << where << ", put " << Shown(into);
                EXPECT_EQ(into, stored) << where << ", put " << Shown(into);
            }
}

TEST(StoredValueTest, AValuePutInPlaceLeavesTheValueItWasCopiedFromAlone)
{
    // A writer's value shares nothing with the value it was before: one put
    // into a copy changes the copy alone.
    const FieldFormat number = FieldOf(FieldType::Double);
    QVariant into(2.5);
    const QVariant kept = into;
    ASSERT_TRUE(putStoredValue(number, QVariant(4.0), into).ok());
    EXPECT_EQ(into, QVariant(4.0));
    EXPECT_EQ(kept, QVariant(2.5));
    const FieldFormat yesNo = FieldOf(FieldType::Boolean);
    QVariant flag(0);
    const QVariant flagKept = flag;
    ASSERT_TRUE(putStoredValue(yesNo, QVariant(true), flag).ok());
    // Yes is stored as -1, not 1.
    EXPECT_EQ(flag, QVariant(-1));
    EXPECT_EQ(flagKept, QVariant(0));
}

}  // namespace

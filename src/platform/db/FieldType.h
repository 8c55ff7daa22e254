#pragma once

#include <QString>

namespace platform::db {

// Field types of the stored tables, numbered as the program's table
// definitions number them (Yes/No 1 ... Memo 12).
enum class FieldType {
    Boolean = 1,
    Byte = 2,
    Integer = 3,   // 16-bit
    Long = 4,      // 32-bit
    Currency = 5,
    Single = 6,
    Double = 7,
    Date = 8,
    Text = 10,
    Binary = 11,
    Memo = 12,
};

// Whether the type holds numbers (Byte to Double, Currency included).
inline bool isNumberType(FieldType type)
{
    switch (type) {
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
    case FieldType::Currency:
    case FieldType::Single:
    case FieldType::Double: return true;
    default: return false;
    }
}

// The SQLite column type that stands for a field type ("VARCHAR(6)",
// "SMALLINT", "DATETIME", ...). Its affinity keeps texts as texts and
// numbers as numbers.
QString declaredType(FieldType type, int size = 0);

// The field type of a declared SQLite column type; Text for unknown types.
FieldType fieldTypeOfDeclared(const QString& declared, int* size = nullptr);

// The text collation every column and every text comparison uses: case is
// ignored (umlauts included), accents decide only between otherwise equal
// texts, trailing blanks do not count ("AB1" = "AB1     "), so a code
// stored padded to its field width still joins with the bare code.
inline constexpr const char* kTextCollation = "JETTEXT";

}  // namespace platform::db

#pragma once

#include "platform/base/Result.h"
#include "platform/db/FieldType.h"

#include <QString>
#include <QVariant>

namespace platform::db {

// What a written value must fit: a table field's name, type and text size.
// A field without a type (an expression of a snapshot) takes any value.
// The type is a plain value and a flag: a std::optional here trips GCC's
// uninitialized-value warning.
struct FieldFormat {
    QString name;
    FieldType typeValue = FieldType::Text;
    bool typed = false;
    int size = 0;
};

// A value as the field stores it: texts as texts no longer than the field,
// Yes/No as -1/0, whole numbers rounded and in the type's range, dates as
// ISO text; Null stays Null. 3163, 3421 or 3349 (with the field's name)
// when the value does not fit.
Result<QVariant> storedValue(const FieldFormat& field, const QVariant& value);

// A stored value as a recordset shows it: dates as dates, whole numbers as
// int, Yes/No as -1/0.
QVariant typedValue(const FieldFormat& field, const QVariant& stored);

}  // namespace platform::db

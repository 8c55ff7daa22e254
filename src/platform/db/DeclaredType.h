#pragma once

// Internal to the database layer: the field type of a column's declared
// type as the engine hands it over.

#include "platform/db/FieldType.h"

namespace platform::db {

// fieldTypeOfDeclared() for the engine's own text of a declared type
// (UTF-8, as sqlite3_column_decltype gives it), read in place: the types
// the layer declares take no allocation.
FieldType fieldTypeOfDeclaredText(const char* declared, int* size = nullptr);

}  // namespace platform::db

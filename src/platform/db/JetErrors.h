#pragma once

#include "platform/base/Result.h"

struct sqlite3;

// The engine's error numbers that the program branches on, and their texts.
namespace platform::db::errors {

enum : int {
    FileInUse = 70,             // the operating system's "permission denied"
    InvalidArgument = 3001,
    TableExists = 3010,
    ObjectExists = 3012,
    RecordUpdateWithoutEdit = 3020,
    NoCurrentRecord = 3021,
    DuplicateKey = 3022,
    FileNotFound = 3024,
    DiskFull = 3026,
    ReadOnly = 3027,
    InvalidPassword = 3031,
    PathNotValid = 3044,
    DatabaseDamaged = 3049,
    TooFewParameters = 3061,
    CannotExecuteSelect = 3065,
    SyntaxError = 3075,
    TableNotFound = 3078,
    UndefinedFunction = 3085,
    SyntaxErrorInFrom = 3131,
    SyntaxErrorInInsert = 3134,
    SyntaxErrorInUpdate = 3144,
    FieldTooSmall = 3163,
    FieldNotUpdatable = 3164,
    RecordDeleted = 3167,
    ExternalDatabase = 3170,
    FieldDefinedTwice = 3191,
    DatabaseExists = 3204,
    InvalidOperation = 3219,
    TableLocked = 3262,
    ItemNotFound = 3265,
    FieldRequired = 3314,
    FieldInIndex = 3280,
    NumericOverflow = 3349,
    QueryTooComplex = 3360,
    ObjectInCollection = 3367,
    IndexExists = 3375,
    ObjectInvalid = 3420,
    ConversionError = 3421,
    TypeMismatch = 3464,
};

// The text of an error number, with the detail filled in where the text
// names an object.
QString text(int number, const QString& detail = {});

platform::Error make(int number, const QString& detail = {});

// The error of a failed SQLite call, mapped to the engine's number.
platform::Error fromSqlite(sqlite3* db, int resultCode, const QString& statement = {});

}  // namespace platform::db::errors

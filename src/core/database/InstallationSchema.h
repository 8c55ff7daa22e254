#pragma once

#include "platform/base/Result.h"
#include "platform/db/Schema.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace platform::db {
class Database;
}

// The schema and the sample office tables of a fresh installation, kept as
// data (data/schema, data/sample) and built into the program.
namespace core {

// The four database files by their short names: "KVQPC", "KVQVW",
// "KVQTABS", "SCHULVER".
QStringList InstallationFiles();

// The tables of one file, fields in order, with their indexes.
platform::Result<QList<platform::db::TableDef>> InstallationSchema(const QString& file);

// Sample rows of one file's tables: per table, the column names and the rows.
struct SampleTable {
    QString table;
    QStringList columns;
    QList<QStringList> rows;
};
platform::Result<QList<SampleTable>> SampleData(const QString& file);

// Writes a sample table's rows into an open database, an empty value as
// Null. The first row that fails ends it, with the table's name in the error.
platform::Status InsertSampleRows(platform::db::Database& db, const SampleTable& sample);

// Parses one schema description (tab-separated lines: table, field, type,
// size, default, note; "index" lines; "#" comments).
platform::Result<QList<platform::db::TableDef>> ParseSchema(const QString& text);

}  // namespace core

#pragma once

#include "platform/db/Schema.h"

#include <QString>

namespace core {

// The tables the schema upgrade makes when a database file lacks them, each
// with its fields in order.
struct CatalogueTable {
    enum class File { Survey, Admin };  // KVQPC.MDB, KVQVW.MDB
    QString name;
    File file;
    QList<platform::db::FieldDef> fields;
};

// All entries, in the order the upgrade asks for them.
const QList<CatalogueTable>& TableCatalogue();

// The entry for a requested name: "Gemeinden_Sort" only in exactly that
// spelling, every other entry whatever the case of the request. Null when
// there is none.
const CatalogueTable* CatalogueEntry(const QString& requested);

}  // namespace core

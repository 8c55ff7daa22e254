#pragma once

#include "platform/base/Result.h"

#include <QString>
#include <QVariant>

// Changes to the structure of a database file, each through a connection
// of its own to the file named by its path (never through the open
// databases), each safe to repeat: a field that exists is not added again, a
// table that is missing is passed over without a message.
namespace core {

class App;

// Adds a field when the table (name compared exactly) exists and the field
// does not. type: the field type code (1 Yes/No ... 10 Text); size: for text
// fields; defaultValue: "" for none, for numeric types its leading number.
// A locked table ends the program after its message; other failures are
// reported and the caller goes on.
void AddField(App& app, const QString& path, const QString& table, const QString& field, int type,
              const QVariant& size, const QVariant& defaultValue);

// Adds a field as AddField does (attributes 16 on a Long field: a counter),
// silently, then a non-unique index named like the field.
void AddIndexedField(App& app, const QString& path, const QString& table, const QString& field, int type,
                     int attributes, const QVariant& size, const QVariant& defaultValue);

void DropField(App& app, const QString& path, const QString& table, const QString& field);

// Lets a text field take the empty text. Text fields here always do, so this
// only checks that the table exists.
void SetFieldProperty(App& app, const QString& path, const QString& table, const QString& field);

void DropTable(App& app, const QString& path, const QString& table);

// Whether the file holds a table (or link) of exactly that name.
bool TableDefExists(App& app, const QString& path, const QString& table);

// Whether the open KVQPC.MDB (selector "1") or KVQVW.MDB (any other
// selector) holds a table or link of exactly that name.
bool TableExists(App& app, const QString& table, const QString& selector);

// Whether the table holds the column, names compared without regard to
// case. A file that cannot be read is the caller's error.
platform::Result<bool> ColumnExists(App& app, const QString& path, const QString& table, const QString& column);

// Adds / removes a field name of an import header table in KVQVW.MDB. A
// removal that fails is returned: the field would stay in the header and the
// import would then ask every file for it. An addition that fails is returned
// as well: without its header row the import would never read the field.
platform::Status AddImportHeaderField(App& app, const QString& headerTable, const QString& field);
platform::Status DeleteImportHeaderField(App& app, const QString& headerTable, const QString& field);

// Gives KVQPC.MDB the property "V1xNullBehavior" = true unless it has it.
void SetNullBehaviourProperty(App& app);

// Makes a table of the upgrade's catalogue when the file lacks it.
void EnsureTable(App& app, const QString& path, const QString& table);

}  // namespace core

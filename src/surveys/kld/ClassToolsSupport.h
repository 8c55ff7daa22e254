#pragma once

#include "platform/base/Result.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace platform::db {
class Database;
class Recordset;
}

// Small tools shared by the class tools of this folder.
namespace surveys::kld::support {

// The failure of a database that is not open.
platform::Status databaseNotOpen();

// Executes one statement; its failure as a Status.
platform::Status execute(platform::db::Database& db, const QString& statement, const QVariantList& params = {});

// Calls work for every row of a statement, in order; the first failure (of
// the statement, of work or of a move) ends the walk and is returned.
platform::Status forEachRow(platform::db::Database& db, const QString& statement, const QVariantList& params,
                            const std::function<platform::Status(platform::db::Recordset&)>& work);

// Stores a value in a field of the current row.
platform::Status setField(platform::db::Recordset& rs, const QString& field, const QVariant& value);

}  // namespace surveys::kld::support

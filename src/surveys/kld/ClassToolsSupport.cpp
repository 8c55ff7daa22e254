/*
 * Wraps database calls so that a failure comes back as a Status that callers can pass straight on.
 * forEachRow does all the moving itself: its callback gets the open recordset, may store values
 * with setField, and must not move on, or rows would be skipped.
 */
#include "surveys/kld/ClassToolsSupport.h"

#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/Recordset.h"

namespace surveys::kld::support {

using platform::Status;

Status databaseNotOpen()
{
    return platform::db::errors::make(platform::db::errors::ObjectInvalid);
}

Status execute(platform::db::Database& db, const QString& statement, const QVariantList& params)
{
    const auto done = db.execute(statement, params);
    return done.ok() ? Status() : Status(done.error());
}

Status forEachRow(platform::db::Database& db, const QString& statement, const QVariantList& params,
                  const std::function<Status(platform::db::Recordset&)>& work)
{
    auto opened = db.openRecordset(statement, params);
    if (!opened.ok())
        return opened.error();
    platform::db::Recordset& rs = *opened.value();
    while (!rs.eof()) {
        if (Status s = work(rs); !s.ok())
            return s;
        if (Status s = rs.moveNext(); !s.ok())
            return s;
    }
    return {};
}

Status setField(platform::db::Recordset& rs, const QString& field, const QVariant& value)
{
    if (Status s = rs.edit(); !s.ok())
        return s;
    if (Status s = rs.setValue(field, value); !s.ok()) {
        // The edit is still open when the value is refused, so it is dropped before the original
        // failure is returned.
        rs.cancelUpdate();
        return s;
    }
    return rs.update();
}

}  // namespace surveys::kld::support

/*
 * Looks up a marker in SF_Kennzeichen and gives the first row's SGL as text, with failures ending
 * in an empty string instead of a message.
 */
#include "transfer/TrackForSchoolFormMarker.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"

namespace transfer {

QString TrackForSchoolFormMarker(core::App& app, const QString& marker)
{
    if (marker.isEmpty() || !app.db.KeyTablesDb)
        return {};
    auto rows = app.db.KeyTablesDb->openRecordset(
        QStringLiteral("Select * From SF_Kennzeichen Where Kennzeichen = ?;"), {marker});
    // ok() comes first because value() holds a recordset only after success.
    if (!rows.ok() || rows.value()->eof())
        return {};
    const auto track = rows.value()->field(QStringLiteral("SGL"));
    if (!track.ok())
        return {};
    return platform::db::toText(track.value());
}

}  // namespace transfer

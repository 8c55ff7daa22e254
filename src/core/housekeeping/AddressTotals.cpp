/*
 * Checks that the survey database is open before it inserts the Satz88 row, returning error 3420
 * when it is not, and hands an insert failure back to the caller.
 */
#include "core/housekeeping/AddressTotals.h"

#include "core/App.h"
#include "platform/db/Database.h"

namespace core {

platform::Status Satz88Erzeugen(App& app, const QString& addressKey)
{
    platform::db::Database* survey = app.db.SurveyDb.get();
    if (!survey)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    auto r = survey->execute(QStringLiteral("Insert Into Satz88 (zSNR, K88ADKZ, K88S) Values (?, ?, 0)"),
                             {app.school.CurrentSchoolNumber, addressKey});
    return r.ok() ? platform::Status() : platform::Status(r.error());
}

}  // namespace core

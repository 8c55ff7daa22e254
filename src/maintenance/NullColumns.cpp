/*
 * Rewrites Null to an empty text in one column of the current school's rows, with a single update
 * on the survey database.
 */
#include "maintenance/NullColumns.h"

#include "core/App.h"
#include "platform/db/Database.h"

#include <QRegularExpression>

namespace maintenance {

platform::Status SetNullColumnsEmpty(core::App& app, const QString& table, const QString& column)
{
    // Names cannot be bound as parameters like the school number, so they are checked before they
    // go into the statement text.
    static const QRegularExpression kName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!kName.match(table).hasMatch() || !kName.match(column).hasMatch())
        return platform::Error{3075, u"Ungültiger Name: " + table + u'.' + column};
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    auto r = db->execute(u"Update " + table + u" set " + column + u" = ''  where zSNR = ? AND " + column + u" is null",
                         {app.school.CurrentSchoolNumber});
    return r.ok() ? platform::Status() : platform::Status(r.error());
}

}  // namespace maintenance

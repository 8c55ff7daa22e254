#include "startup/NeighbourServices.h"

#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/InstallationSchema.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"

namespace startup {

namespace {

using platform::Status;
using platform::db::Database;
using platform::db::quoted;
namespace errors = platform::db::errors;

// A table of KVQPC.MDB as the fresh installation makes it.
std::optional<platform::db::TableDef> surveyTableDef(const QString& table)
{
    const auto schema = core::InstallationSchema(QStringLiteral("KVQPC"));
    if (!schema.ok())
        return std::nullopt;
    for (const platform::db::TableDef& t : schema.value())
        if (t.name.compare(table, Qt::CaseInsensitive) == 0)
            return t;
    return std::nullopt;
}

// KVQPC.MDB on a connection of its own, as structural changes open it.
std::unique_ptr<Database> openTableCheck(core::App& app)
{
    auto db = Database::open(app.paths.SurveyDbPath, core::DatabaseOptions(app));
    if (!db.ok() && db.error().number == errors::InvalidPassword)
        db = Database::open(app.paths.SurveyDbPath,
                            core::DatabaseOptions(app, u"; pwd=" + app.settings.DatabasePassword));
    return db.ok() ? std::move(db).value() : nullptr;
}

}  // namespace

void EnsureAbiReconciliationTable(core::App& app)
{
    const std::unique_ptr<Database> db = openTableCheck(app);
    if (!db)
        return;
    const QString table = QStringLiteral("AbiPLZwischenTabelle");
    const Status probe = db->check(QStringLiteral("SELECT * FROM AbiPLZwischenTabelle;"));
    if (probe.ok())
        return;
    const int n = probe.error().number;
    if (n != errors::TableNotFound && n != errors::TooFewParameters)
        return;
    const auto def = surveyTableDef(table);
    if (!def)
        return;
    if (n == errors::TooFewParameters)
        (void)db->dropTable(table);
    (void)db->createTable(*def);
}

void RecodeTeacherCodes(core::App& app)
{
    if (!app.db.SurveyDb)
        return;
    const char16_t* statements[] = {
        u"Update Satz64 Set L64LB = 'IL' Where Trim(L64LB) = 'IS'",
        u"Update Satz65 Set L65EG = '590' Where Trim(L65EG) = '980'",
        u"Update Satz65 Set L65EG = '930' Where Trim(L65EG) = '920'",
        u"Update Satz61 Set L61JJ = L61JJJJ Where len(Trim(L61JJ)) = 2",
    };
    for (const char16_t* statement : statements)
        if (!app.db.SurveyDb->execute(QString::fromUtf16(statement)).ok())
            return;
}

void RecodeClassCodes(core::App&) {}

void RecodeCourseOfEducation(core::App&, const QString&) {}

}  // namespace startup

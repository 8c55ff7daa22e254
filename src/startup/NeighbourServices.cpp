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

Status noSurveyDb()
{
    return errors::make(errors::ObjectInvalid);
}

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

// Adds the value of a count to a total and sets the count to 0; a Null
// count is left as it is.
Status foldInto(platform::db::Recordset& rs, const QString& total, const QString& count)
{
    const QVariant v = rs.value(count);
    if (platform::db::isNull(v))
        return {};
    const double sum = platform::db::toNumber(rs.value(total)).value_or(0) + platform::db::toNumber(v).value_or(0);
    if (Status s = rs.setValue(total, sum); !s.ok())
        return s;
    return rs.setValue(count, 0);
}

bool anyAbove0(platform::db::Recordset& rs, const QStringList& counts)
{
    for (const QString& c : counts)
        if (platform::db::toNumber(rs.value(c)).value_or(0) > 0)
            return true;
    return false;
}

}  // namespace

Status ResetOriginDurations(core::App& app)
{
    if (!app.school.IsVocationalCollege)
        return {};
    if (!app.db.SurveyDb)
        return noSurveyDb();
    const auto done = app.db.SurveyDb->execute(
        u"UPDATE Satz82 SET K86OHNE = 0, K866M = 0, K8612M = 0, K8618M = 0, K86SUM = 0 WHERE zSNR = "
        + quoted(app.school.CurrentSchoolNumber) + u" AND (Trim(K82SF) = 'A06' OR Trim(K82SF) = 'B03')");
    return done.ok() ? Status() : Status(done.error());
}

Status FoldMigrationDetails(core::App& app)
{
    if (!app.db.SurveyDb)
        return noSurveyDb();
    auto opened = app.db.SurveyDb->openRecordset(u"SELECT * FROM Satz98 WHERE zSNR = "
                                                 + quoted(app.school.CurrentSchoolNumber));
    if (!opened.ok())
        return opened.error();
    platform::db::Recordset& rs = *opened.value();
    const QStringList migrationCounts = {QStringLiteral("X98ZVG"), QStringLiteral("X98ZWG"), QStringLiteral("X98ZNG")};
    const QStringList originCounts = {QStringLiteral("X98SI1E"), QStringLiteral("X98SI2E")};
    while (!rs.eof()) {
        const bool foldMigration = platform::db::toNumber(rs.value(QStringLiteral("X98ZG"))).value_or(0) == 0
                                   && anyAbove0(rs, migrationCounts);
        const bool foldOrigin = platform::db::toNumber(rs.value(QStringLiteral("X98SIE"))).value_or(0) == 0
                                && anyAbove0(rs, originCounts);
        if (foldMigration || foldOrigin) {
            if (Status s = rs.edit(); !s.ok())
                return s;
            if (foldMigration)
                for (const QString& c : migrationCounts)
                    if (Status s = foldInto(rs, QStringLiteral("X98ZG"), c); !s.ok())
                        return s;
            if (foldOrigin)
                for (const QString& c : originCounts)
                    if (Status s = foldInto(rs, QStringLiteral("X98SIE"), c); !s.ok())
                        return s;
            if (Status s = rs.update(); !s.ok())
                return s;
        }
        if (Status s = rs.moveNext(); !s.ok())
            return s;
    }
    return {};
}

Status GY8GY9setzen(core::App& app, const QString& track)
{
    if (!app.db.SurveyDb)
        return noSurveyDb();
    const auto done = app.db.SurveyDb->execute(QStringLiteral("UPDATE Satz93 SET X93SGL = ? WHERE zSNR = ?"),
                                               {track, app.school.CurrentSchoolNumber});
    return done.ok() ? Status() : Status(done.error());
}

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

bool VorgabeOk(core::App&, const QString&)
{
    return false;
}

void SyncSCD012Defaults(core::App&) {}

void SyncAddressDefaults(core::App&) {}

void RecreateKeyTable(core::App& app)
{
    if (!app.db.SurveyDb)
        return;
    const Status probe = app.db.SurveyDb->check(QStringLiteral("SELECT schulnummer FROM schluessel"));
    if (probe.ok() || probe.error().number != errors::TooFewParameters)
        return;
    const auto def = surveyTableDef(QStringLiteral("SCHLUESSEL"));
    if (!def)
        return;
    const std::unique_ptr<Database> db = openTableCheck(app);
    if (!db)
        return;
    // The keys of the earlier layout cannot be read any more and go.
    if (const auto name = db->canonicalTableName(QStringLiteral("schluessel")))
        (void)db->dropTable(*name);
    (void)db->createTable(*def);
}

bool keyExists(core::App& app, const QString& kind)
{
    const std::unique_ptr<Database> tableCheck = openTableCheck(app);
    if (tableCheck && !tableCheck->tableExists(QStringLiteral("SCHLUESSEL"))) {
        if (const auto def = surveyTableDef(QStringLiteral("SCHLUESSEL")))
            (void)tableCheck->createTable(*def);
    }
    if (!app.db.SurveyDb)
        return false;
    auto opened = app.db.SurveyDb->openRecordset(QStringLiteral("SELECT * FROM SCHLUESSEL WHERE schulnummer = ?"),
                                                 {app.school.CurrentSchoolNumber});
    if (!opened.ok()) {
        app.ui.inform(opened.error().description + QString::number(opened.error().number));
        return false;
    }
    platform::db::Recordset& rs = *opened.value();
    if (rs.eof())
        return false;
    if (!rs.moveNext().ok() || !rs.eof()) {
        app.ui.inform(QStringLiteral("Es ist mehr als ein Schlüssel in der \"schluessel\" Tabelle vorhanden"));
        return false;
    }
    (void)rs.moveFirst();
    QString column;
    if (kind == u"schule_pub")
        column = QStringLiteral("schule_pub_key");
    else if (kind == u"schule_sec")
        column = QStringLiteral("schule_sec_key");
    else {
        app.ui.inform(QStringLiteral("In der Funktion keyExists ist ein ungültiger Modus gesetzt"));
        return false;
    }
    return !platform::db::toText(rs.value(column)).isEmpty();
}

void KeyManagement(core::App&, const QString&) {}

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

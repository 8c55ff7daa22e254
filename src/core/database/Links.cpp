#include "core/database/Links.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "core/database/DatabaseConnections.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/ReaderCache.h"
#include "platform/files/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace core {

namespace {

using platform::Error;
using platform::Status;
using platform::db::Database;

Error fileError(const QString& text, const QString& path)
{
    return Error{75, text + u' ' + path};
}

// A write-ahead log beside a file means a connection still has it open:
// the file must not change its name under it.
bool stillInUse(const QString& path)
{
    return QFile::exists(path + u"-wal");
}

// Writes what the system still holds of a file to the disk: the engine
// does not do so for a compacted copy.
bool flushToDisk(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    return ::fsync(file.handle()) == 0;
}

std::unique_ptr<Database> openUsingFile(App& app, const QString& path)
{
    auto db = Database::open(path, DatabaseOptions(app));
    return db.ok() ? std::move(db).value() : nullptr;
}

void link(Database& db, const QString& holdingFile, const QString& table)
{
    (void)db.createLink(table, holdingFile, table);
}

QString comparablePath(const QString& path)
{
    return QDir::cleanPath(platform::files::toNativeSeparators(path)).toUpper();
}

void relink(App& app, Database& db, const QString& holdingFile, const QString& table)
{
    for (const platform::db::LinkInfo& l : db.links()) {
        if (l.name != table)
            continue;
        if (comparablePath(l.databasePath()) == comparablePath(holdingFile))
            continue;
        if (db.setLinkConnect(l.name, platform::db::linkConnect(holdingFile, table)).ok())
            app.db.LinksRecreated = true;
    }
}

enum class Using { Admin, Survey };
enum class Holding { Survey, Admin, KeyTables, SchoolDirectory };

struct LinkRow {
    Using in;
    const char16_t* table;
    Holding heldIn;
};

// The links of the program, in the order they are made.
constexpr LinkRow kLinks[] = {
    {Using::Admin, u"Satz01", Holding::Survey},
    {Using::Admin, u"Satz81", Holding::Survey},
    {Using::Admin, u"ZulJahrgänge_Kurzbez", Holding::KeyTables},
    {Using::Admin, u"Fehlertabelle_2014", Holding::KeyTables},
    {Using::Admin, u"ADRKOPF", Holding::KeyTables},
    {Using::Admin, u"AKOPF", Holding::KeyTables},
    {Using::Admin, u"SIMKOPF", Holding::KeyTables},
    {Using::Admin, u"Bundesländer", Holding::KeyTables},
    {Using::Admin, u"Gemeinden", Holding::KeyTables},
    {Using::Admin, u"zlt_plz_ort", Holding::KeyTables},
    {Using::Admin, u"Schulformen", Holding::KeyTables},
    {Using::Admin, u"Schulformen2", Holding::KeyTables},
    {Using::Admin, u"SF_Kennzeichen", Holding::KeyTables},
    {Using::Admin, u"WeitereSF", Holding::SchoolDirectory},
    {Using::Admin, u"DBS", Holding::SchoolDirectory},
    {Using::Survey, u"PlausiTabelle", Holding::Admin},
    {Using::Survey, u"Grundschulen_Sort", Holding::Admin},
    {Using::Survey, u"KontrollAnlistung", Holding::Admin},
    {Using::Survey, u"KontrollAnlistung2", Holding::Admin},
    {Using::Admin, u"Bereiche_Jg", Holding::KeyTables},
    {Using::Admin, u"Gliederung", Holding::KeyTables},
    {Using::Admin, u"Fachklasse", Holding::KeyTables},
    {Using::Admin, u"ZulJG_AuslBG", Holding::KeyTables},
    {Using::Admin, u"AndereGrundschulen", Holding::KeyTables},
    {Using::Admin, u"Förderschwerpunkt", Holding::KeyTables},
};

QString holdingPath(const App& app, Holding h)
{
    switch (h) {
    case Holding::Survey: return app.paths.SurveyDbPath;
    case Holding::Admin: return app.paths.AdminDbPath;
    case Holding::KeyTables: return app.paths.KeyTablesDbPath;
    case Holding::SchoolDirectory: return app.paths.KeyTablesDir + u"SCHULVER.MDB";
    }
    return {};
}

}  // namespace

void LinkTable(App& app, const QString& holdingFile, const QString& table)
{
    if (auto db = openUsingFile(app, app.paths.AdminDbPath))
        link(*db, holdingFile, table);
}

void LinkSurveyTable(App& app, const QString& holdingFile, const QString& table)
{
    if (auto db = openUsingFile(app, app.paths.SurveyDbPath))
        link(*db, holdingFile, table);
}

void RelinkTable(App& app, const QString& holdingFile, const QString& table)
{
    if (auto db = openUsingFile(app, app.paths.AdminDbPath))
        relink(app, *db, holdingFile, table);
}

void RelinkSurveyTable(App& app, const QString& holdingFile, const QString& table)
{
    if (auto db = openUsingFile(app, app.paths.SurveyDbPath))
        relink(app, *db, holdingFile, table);
}

void RelinkTables(App& app)
{
    app.db.LinksRecreated = false;
    // Each using file is opened once for all its links: opening and closing
    // it per link would cost the start-up a second.
    const std::unique_ptr<Database> admin = openUsingFile(app, app.paths.AdminDbPath);
    const std::unique_ptr<Database> survey = openUsingFile(app, app.paths.SurveyDbPath);
    auto usingDb = [&](Using in) { return in == Using::Admin ? admin.get() : survey.get(); };
    for (const LinkRow& row : kLinks)
        if (Database* db = usingDb(row.in))
            link(*db, holdingPath(app, row.heldIn), QString::fromUtf16(row.table));
    for (const LinkRow& row : kLinks)
        if (Database* db = usingDb(row.in))
            relink(app, *db, holdingPath(app, row.heldIn), QString::fromUtf16(row.table));
}

Status CompactDatabaseFile(const QString& source, const QString& target)
{
    const QString from = platform::files::resolve(platform::files::toNativeSeparators(source));
    const QString to = platform::files::resolve(platform::files::toNativeSeparators(target));
    if (!QFileInfo::exists(from))
        return platform::db::errors::make(platform::db::errors::FileNotFound, source);
    if (stillInUse(from))
        return platform::db::errors::make(platform::db::errors::FileInUse, source);
    const bool replacing = QFileInfo::exists(to);
    if (replacing && stillInUse(to))
        return platform::db::errors::make(platform::db::errors::FileInUse, target);

    // The compacted copy is written beside the target and takes its name in
    // one step, only once it is complete and on the disk: at every moment the
    // target's name holds either the old file or the whole new one.
    const QString compacted = to + u".kvqneu";
    QFile::remove(compacted);  // left by a run that broke off
    const auto discard = [&](const Error& error) {
        QFile::remove(compacted);
        return Status(error);
    };
    if (Status s = platform::db::compactDatabase(from, compacted); !s.ok())
        return discard(s.error());
    if (!flushToDisk(compacted))
        return discard(fileError(QStringLiteral("Die Datei konnte nicht geschrieben werden:"), compacted));
    // A file that is replaced keeps its access rights.
    if (replacing && !QFile::setPermissions(compacted, QFile::permissions(to)))
        return discard(fileError(QStringLiteral("Die Zugriffsrechte konnten nicht übernommen werden:"), to));
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(compacted).toStdString(), QFile::encodeName(to).toStdString(), ec);
    if (ec)
        return discard(fileError(QStringLiteral("Die Datei konnte nicht umbenannt werden:"), to));
    return {};
}

void CompactAdminDb(App& app)
{
    const QString current = app.paths.AdminDbPath;

    // Nothing may hold the file while it changes its name: the program's own
    // connection, the read connections and the links of KVQPC.MDB let go.
    if (app.db.AdminDb)
        app.db.AdminDb->close();
    app.db.readers.reset();
    if (app.db.SurveyDb)
        app.db.SurveyDb->detachLinks();

    // A compaction that fails leaves the file as it was; the start goes on.
    (void)CompactDatabaseFile(current, current);

    auto reopened = Database::open(current, DatabaseOptions(app));
    if (reopened.ok())
        app.db.AdminDb = std::move(reopened).value();
    else
        app.db.AdminDb.reset();
    SetStatusText(app.ui, QString());
    EndBusy(app.ui);
}

}  // namespace core

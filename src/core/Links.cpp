/*
 * Links tables held in one database file into another under the same name, and compacts the admin
 * database. RelinkTables walks kLinks twice, first creating links, then redirecting those that
 * lead to another path; the single functions do one such step for one table over a connection of
 * their own. CompactAdminDb lets go of the file, swaps in the compacted copy by renaming and opens
 * the file again.
 */
#include "core/Links.h"

#include "core/App.h"
#include "core/DatabaseConnections.h"
#include "core/StatusLine.h"
#include "platform/db/Database.h"
#include "platform/db/ReaderCache.h"
#include "platform/files/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace core {

namespace {

using platform::db::Database;

// Null when the file cannot be opened; the callers then skip their links without a message.
std::unique_ptr<Database> openUsingFile(App& app, const QString& path)
{
    auto db = Database::open(path, DatabaseOptions(app));
    return db.ok() ? std::move(db).value() : nullptr;
}

// The outcome is dropped, so one link that cannot be made does not stop the ones after it.
void link(Database& db, const QString& holdingFile, const QString& table)
{
    (void)db.createLink(table, holdingFile, table);
}

// For comparison only: "Daten/./kvq.mdb" and "DATEN/KVQ.MDB" both become "DATEN/KVQ.MDB". The
// result must not be used to open a file, as its case may differ from the disk's.
QString comparablePath(const QString& path)
{
    return QDir::cleanPath(platform::files::toNativeSeparators(path)).toUpper();
}

// Redirects the link of that name only when it leads to a different file. LinksRecreated is set
// after a successful change and not cleared here, so it adds up over several calls.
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

// One link: the file that receives it, the table's name in both files, and the file that holds the
// rows.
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
    // The name is appended without a separator, so KeyTablesDir has to end in one.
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
    // Null for a file that did not open; both loops then pass over its rows.
    auto usingDb = [&](Using in) { return in == Using::Admin ? admin.get() : survey.get(); };
    for (const LinkRow& row : kLinks)
        if (Database* db = usingDb(row.in))
            link(*db, holdingPath(app, row.heldIn), QString::fromUtf16(row.table));
    // A second pass, because a link that existed before may still lead to an old path. One that
    // already leads to the current file is left alone.
    for (const LinkRow& row : kLinks)
        if (Database* db = usingDb(row.in))
            relink(app, *db, holdingPath(app, row.heldIn), QString::fromUtf16(row.table));
}

void CompactAdminDb(App& app)
{
    const QString current = app.paths.AdminDbPath;
    // Both helper files lie beside the database, so the renames below stay within one folder.
    const QString dir = platform::files::withTrailingSlash(QFileInfo(current).absolutePath());
    const QString compacted = dir + u"KVQVWN.MDB";
    const QString previous = dir + u"KVQVWC.MDB";

    // Nothing may hold the file while it changes its name: the program's own
    // connection, the read connections and the links of KVQPC.MDB let go.
    if (app.db.AdminDb)
        app.db.AdminDb->close();
    app.db.readers.reset();
    if (app.db.SurveyDb)
        app.db.SurveyDb->detachLinks();

    if (platform::db::compactDatabase(current, compacted).ok() && QFile::exists(compacted)) {
        // QFile::rename does not write over an existing file, so the current file has to move
        // aside before the compacted one can take its name.
        if (QFile::rename(current, previous)) {
            if (QFile::rename(compacted, current)) {
                QFile::remove(compacted);
                QFile::remove(previous);
            } else {
                // The compacted copy could not take the name: the previous
                // file is the only full copy and takes its name back.
                QFile::rename(previous, current);
                QFile::remove(compacted);
            }
        } else {
            QFile::remove(compacted);
        }
    }

    // Runs whether or not the compaction worked, since the connection was closed above in either
    // case. If opening fails, AdminDb becomes null instead of keeping a closed database.
    auto reopened = Database::open(current, DatabaseOptions(app));
    if (reopened.ok())
        app.db.AdminDb = std::move(reopened).value();
    else
        app.db.AdminDb.reset();
    SetStatusText(app.ui, QString());
    EndBusy(app.ui);
}

}  // namespace core

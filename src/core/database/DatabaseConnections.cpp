/*
 * Opens, closes and guards the four database files that the App holds as shared handles. Opening
 * goes either through OpenDatabases, which reports the first error, or through
 * OpenDatabasesWithRepair, which talks to the user and records the outcome in DatabasesOpen and
 * DatabaseKind. DatabaseKind later decides whether FreeTableOrQueryName looks at queries. The
 * cached read connections are dropped before the files are closed, repaired or joined in one
 * transaction. InSurveyAndAdminTransactions runs work on the survey and admin files as one unit
 * and uses InOneUnit to recognise calls made from within that work.
 */
#include "core/database/DatabaseConnections.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/ReaderCache.h"
#include "platform/files/Files.h"
#include "platform/ui/MessageService.h"

namespace core {

namespace {

using platform::db::Database;
using platform::db::OpenOptions;

// Either kind of slash is accepted as an ending. An empty dir becomes "/".
QString withSeparator(const QString& dir)
{
    return dir.endsWith(u'/') || dir.endsWith(u'\\') ? dir : dir + u'/';
}

platform::Result<std::unique_ptr<Database>> openFile(const App& app, const QString& path, const QString& connect)
{
    return Database::open(path, DatabaseOptions(app, connect));
}

}  // namespace

// Every opening in this file takes its options from here, so that the clock and the busy timeout
// are the same for all handles.
OpenOptions DatabaseOptions(const App& app, const QString& connect)
{
    OpenOptions options;
    options.connect = connect;
    options.clock = app.now;
    options.busyTimeoutMs = app.settings.BusyTimeoutMs;
    return options;
}

// A unique_ptr can only destroy a complete type, which Database is here through its header.
Databases::Databases() = default;
Databases::~Databases() = default;

// Returns true only when a query of that name exists and the user declines to delete it, so the
// caller must then not use the name. False also comes back when no survey database is open.
bool FreeTableOrQueryName(App& app, const QString& name)
{
    Database* survey = app.db.SurveyDb.get();
    if (!survey || !survey->isOpen())
        return false;
    // With KeepExistingTables set, a table of that name stays and only the queries are looked at.
    // Names are compared without regard to case.
    if (!app.import.KeepExistingTables) {
        for (const QString& table : survey->tableNames()) {
            if (table.toUpper() == name.toUpper()) {
                (void)survey->dropTable(table);
                // Returning at once also ends the walk over the table names after the list in the
                // database has changed.
                return false;
            }
        }
    }
    // OpenDatabasesWithRepair sets this kind and clears it when the opening fails.
    if (app.db.DatabaseKind != u"Jet Engine MDB")
        return false;
    for (const QString& query : survey->queryNames()) {
        if (query.toUpper() != name.toUpper())
            continue;
        const bool remove = app.ui.askYesNo(u"Abfrage '" + name + u"' existiert bereits, löschen?", {},
                                            platform::ui::Icon::Warning, true);
        if (!remove)
            return true;
        (void)survey->dropQuery(query);
        return false;
    }
    return false;
}

// folder and file are joined as they stand, so folder must end with a separator; OpenDatabases
// adds it beforehand.
QString ConnectionText(const App& app, const QString& folder, const QString& file)
{
    return u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + folder + file + u";Jet OLEDB:System Database="
           + app.paths.WorkgroupFile + u";User ID=" + app.settings.WorkspaceUser + u";Password="
           + app.settings.DatabasePassword + u';';
}

// Opens the files in the order of the table below and stops at the first failure, handing back its
// error. Handles filled by earlier steps then stay filled.
platform::Status OpenDatabases(App& app)
{
    Paths& p = app.paths;
    Databases& d = app.db;
    p.SurveyDbDir = withSeparator(p.SurveyDbDir);
    p.AdminDbDir = withSeparator(p.AdminDbDir);
    p.KeyTablesDir = withSeparator(p.KeyTablesDir);

    // dir refers to the path in App, which has its separator by now; handle and connect point at
    // the members of Databases to be filled.
    struct Step {
        std::unique_ptr<Database>* handle;
        QString* connect;
        const QString& dir;
        QString file;
    };
    const Step steps[] = {
        {&d.SurveyDb, &d.SurveyDbConnect, p.SurveyDbDir, QStringLiteral("kvqpc.mdb")},
        {&d.AdminDb, &d.AdminDbConnect, p.AdminDbDir, QStringLiteral("kvqvw.mdb")},
        {&d.SchoolDirectoryDb, &d.SchoolDirectoryDbConnect, p.KeyTablesDir, QStringLiteral("schulver.mdb")},
        {&d.KeyTablesDb, &d.KeyTablesDbConnect, p.KeyTablesDir, QStringLiteral("kvqtabs.mdb")},
    };
    // The connection text is only stored for others to use. The file itself is opened by its path
    // with an empty connect, and the text is set even if that opening fails.
    for (const Step& step : steps) {
        *step.connect = ConnectionText(app, step.dir, step.file);
        auto opened = openFile(app, step.dir + step.file, {});
        if (!opened.ok())
            return opened.error();
        *step.handle = std::move(opened).value();
    }
    return {};
}

// Returns nothing: the caller reads DatabasesOpen to learn the outcome. The outer loop makes one
// attempt at all four files, while the inner loop decides after a failure whether to try again,
// offer a repair or give up.
void OpenDatabasesWithRepair(App& app)
{
    Databases& d = app.db;
    Paths& p = app.paths;
    d.DatabaseKind = QStringLiteral("Jet Engine MDB");
    // Handles of an earlier opening are closed first, so that the same files are not opened a
    // second time beside them.
    if (d.DatabasesOpen)
        CloseDatabases(app);
    SetStatusText(app.ui, QStringLiteral("Datenbank öffnen"), true);
    BeginBusy(app.ui);

    auto failureEnd = [&] {
        d.DatabasesOpen = false;
        d.DatabaseKind.clear();
    };

    // Empty on the first attempt. After a password error it carries the password, and it is used
    // for the survey file alone.
    QString connect;
    bool passwordTried = false;
    for (;;) {
        platform::Error error;
        bool failed = false;
        auto survey = openFile(app, p.SurveyDbPath, connect);
        if (!survey.ok()) {
            error = survey.error();
            failed = true;
        } else {
            d.SurveyDb = std::move(survey).value();
            // The survey file comes first because it alone is opened with the password; the other
            // three get an empty connect on each attempt.
            const std::pair<std::unique_ptr<Database>*, const QString*> others[] = {
                {&d.AdminDb, &p.AdminDbPath},
                {&d.KeyTablesDb, &p.KeyTablesDbPath},
                {&d.SchoolDirectoryDb, &p.SchoolDirectoryDbPath},
            };
            for (const auto& [handle, path] : others) {
                auto opened = openFile(app, *path, {});
                if (!opened.ok()) {
                    error = opened.error();
                    failed = true;
                    break;
                }
                *handle = std::move(opened).value();
            }
        }
        if (!failed) {
            d.DatabasesOpen = true;
            EndBusy(app.ui);
            SetStatusText(app.ui, QString());
            return;
        }

        // The errors the engine reports for a protected and a damaged file.
        // One retry with the password: a file other than KVQPC.MDB that needs
        // it would fail the same way again and again.
        while (true) {
            if (error.number == platform::db::errors::InvalidPassword && !passwordTried) {
                passwordTried = true;
                connect = u"; pwd=" + app.settings.DatabasePassword;
                break;  // open all four again from the first
            }
            // A second password error ends here too, because passwordTried is set by then.
            if (error.number != platform::db::errors::DatabaseDamaged) {
                failureEnd();
                return;
            }
            // The hourglass is taken away while the question is open and set again for the repair.
            EndBusy(app.ui);
            const bool repair = app.ui.askYesNo(error.description + platform::text::CrLf + u"Reparieren?", {},
                                                platform::ui::Icon::Warning);
            if (!repair) {
                failureEnd();
                return;
            }
            BeginBusy(app.ui);
            SetStatusText(app.ui, u"Reparieren von " + p.SurveyDbPath, true);
            // Cached read connections must let go of the file before the repair works on it.
            d.readers.reset();
            const platform::Status repaired = platform::db::repairDatabase(p.SurveyDbPath);
            EndBusy(app.ui);
            if (repaired.ok()) {
                // The repaired file is opened by the next call.
                failureEnd();
                return;
            }
            // The repair's own error now goes through the same tests: if the file is still
            // reported as damaged, the user is asked again, and other errors end the opening.
            error = repaired.error();
        }
    }
}

void CloseDatabases(App& app)
{
    Databases& d = app.db;
    // The flag falls before anything is closed, and the cached readers go before the handles they
    // read beside.
    d.DatabasesOpen = false;
    d.readers.reset();
    std::unique_ptr<Database>* handles[] = {&d.SurveyDb, &d.AdminDb, &d.KeyTablesDb, &d.SchoolDirectoryDb};
    for (std::unique_ptr<Database>* h : handles) {
        if (!*h || !(*h)->isOpen())
            return;
        (*h)->close();
    }
    // The handles are destroyed in a second pass, after all four files have been closed.
    for (std::unique_ptr<Database>* h : handles)
        h->reset();
}

// Chooses the database to read school sections from: the admin file while it has a transaction
// open and holds the table WeitereSF, otherwise the school directory. The pointer is not owned by
// the caller, may be null and is valid only until the handles are closed or replaced.
platform::db::Database* SchoolSectionsDb(App& app)
{
    platform::db::Database* admin = app.db.AdminDb.get();
    if (admin && admin->isOpen() && admin->transactionDepth() > 0 && admin->tableExists(QStringLiteral("WeitereSF")))
        return admin;
    return app.db.SchoolDirectoryDb.get();
}

// Runs work so that its changes to both files are stored together or not at all. A failed status
// from work is handed back to the caller.
platform::Status InSurveyAndAdminTransactions(App& app, const std::function<platform::Status()>& work)
{
    if (!app.db.SurveyDb || !app.db.AdminDb)
        return platform::db::errors::make(platform::db::errors::ObjectInvalid);
    // Inside a unit already (a reading that holds the whole of its work as
    // one unit runs a step that is a unit of its own elsewhere): the step is
    // a savepoint of it, whole or backed out by itself, and the one commit
    // of the unit stores it.
    if (app.db.InOneUnit) {
        platform::db::Transaction savepoint(*app.db.SurveyDb);
        if (!savepoint.started().ok())
            return savepoint.started();
        // Leaving without commit lets the savepoint's destructor back out this step, while the
        // surrounding unit can go on.
        if (const platform::Status done = work(); !done.ok())
            return done;
        return savepoint.commit();
    }
    // The unit must hold both files alone: the read connections of the
    // domain functions let go of them before, and those the work opened
    // let go again before the unit ends.
    app.db.readers.reset();
    return platform::db::runAsOneUnit(app.db.SurveyDb, app.db.AdminDb, [&] {
        // Set only while work runs, so that a nested call takes the savepoint branch above instead
        // of starting a second unit.
        app.db.InOneUnit = true;
        const platform::Status done = work();
        app.db.InOneUnit = false;
        app.db.readers.reset();
        return done;
    });
}

}  // namespace core

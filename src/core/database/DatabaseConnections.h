#pragma once

#include "platform/base/Result.h"
#include "platform/db/Database.h"

#include <functional>

namespace core {

class App;

// Opens the four databases from SurveyDbDir, AdminDbDir and KeyTablesDir
// (each given a trailing separator) and builds their connection texts.
// A failure is returned to the caller; databases opened before it stay open.
// DatabasesOpen is not changed.
platform::Status OpenDatabases(App& app);

// Opens the four databases by their full paths, first closing them when
// they are open. A file protected by the database password is opened again
// with it (once); a damaged file leads to the question whether to repair
// KVQPC.MDB. Success shows only in DatabasesOpen; failures are silent.
void OpenDatabasesWithRepair(App& app);

// Closes the four databases in the order KVQPC, KVQVW, KVQTABS, SCHULVER and
// releases their handles; stops quietly at a database that is not open. The
// read connections of the domain functions are released as well.
void CloseDatabases(App& app);

// Clears a name in KVQPC.MDB before an import makes a table of it: a table
// of that name is deleted (unless KeepExistingTables); a stored query of that
// name is deleted after the user agrees, and only while the databases were
// opened through the folders (DatabaseKind set). True only when the user
// keeps an existing query.
bool FreeTableOrQueryName(App& app, const QString& name);

// How the program opens a database file: its clock for Date() and Now(),
// its lock wait, and the connect text.
platform::db::OpenOptions DatabaseOptions(const App& app, const QString& connect = {});

// The connection text of a database file ("Provider=...;Data Source=...;").
QString ConnectionText(const App& app, const QString& folder, const QString& file);

// Runs work that changes KVQPC.MDB and KVQVW.MDB together as one unit
// (platform::db::runAsOneUnit): SurveyDb and AdminDb are one connection
// and one transaction meanwhile, and one commit changes both files or, after
// a failure, a failed commit, a kill or a power loss, neither. The read
// connections of the domain functions let go of the files around it. A
// failure is returned; the files are then both as they were before. Refused
// before anything changes (3262) while a recordset still reads one of the
// files or another program holds it open. Called inside such work, it runs
// its own as a savepoint of the unit.
platform::Status InSurveyAndAdminTransactions(App& app, const std::function<platform::Status()>& work);

// The database through which the school directory's sections (WeitereSF)
// are read and written: inside a unit of both files the administration
// file's link to them, since the unit's transaction holds the directory's
// write lock and its rows are seen there before they are committed;
// otherwise the directory's own connection.
platform::db::Database* SchoolSectionsDb(App& app);

}  // namespace core

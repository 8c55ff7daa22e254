#pragma once

#include "platform/base/Result.h"

#include <QString>

// Tables used from another database file than the one that holds them, and
// the compaction of KVQVW.MDB after links changed.
namespace core {

class App;

// Creates a link named like the table in KVQVW.MDB (LinkTable) or in
// KVQPC.MDB (LinkSurveyTable) to the table of the holding file. A link that
// exists or cannot be made is left as it is, without a message.
void LinkTable(App& app, const QString& holdingFile, const QString& table);
void LinkSurveyTable(App& app, const QString& holdingFile, const QString& table);

// Points the link of exactly that name at the holding file when it points
// elsewhere, and then sets LinksRecreated.
void RelinkTable(App& app, const QString& holdingFile, const QString& table);
void RelinkSurveyTable(App& app, const QString& holdingFile, const QString& table);

// Creates every missing link, then points every link at the current files.
void RelinkTables(App& app);

// Compacts source into target. The compacted copy is written beside the
// target first and takes the target's name in one rename, only when it is
// complete and on the disk; a target that existed is replaced only then and
// its access rights stay. Source and target may be the same file; a file a
// connection still holds is refused. No file is ever lost: after a
// failure the source and any old target are as they were.
platform::Status CompactDatabaseFile(const QString& source, const QString& target);

// Compacts KVQVW.MDB in place (CompactDatabaseFile) and opens AdminDb
// again; the program's own connection, the read connections and the links
// of KVQPC.MDB let go of the file first.
void CompactAdminDb(App& app);

}  // namespace core

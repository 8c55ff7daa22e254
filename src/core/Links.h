#pragma once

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

// Compacts KVQVW.MDB into KVQVWN.MDB, which then takes its name, and opens
// AdminDb again. KVQVW.MDB is never lost: at every step the old or the new
// file holds all the data.
void CompactAdminDb(App& app);

}  // namespace core

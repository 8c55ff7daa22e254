/*
 * Turns a list's source into the raw pointer its smart pointer in the app holds, which is null
 * while that database is not set.
 */
#include "surveys/common/ListSource.h"

#include "core/App.h"
#include "platform/db/Database.h"

namespace surveys::common {

platform::db::Database* DatabaseOf(core::App& app, ListSource source)
{
    switch (source) {
    case ListSource::Survey: return app.db.SurveyDb.get();
    case ListSource::Admin: return app.db.AdminDb.get();
    case ListSource::KeyTables:
    case ListSource::Items: return app.db.KeyTablesDb.get();
    }
    return nullptr;
}

}  // namespace surveys::common

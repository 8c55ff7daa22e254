#pragma once

namespace core {
class App;
}
namespace platform::db {
class Database;
}

namespace surveys::common {

// Where a drop-down list's statement runs: the key tables, the survey
// database, the administration database (where the school directory is
// linked), or no database at all (fixed entries).
enum class ListSource { KeyTables, Survey, Items, Admin };

// The program's database a list of that source reads. A list of fixed
// entries reads none; it is handed the key tables, which it leaves unread.
platform::db::Database* DatabaseOf(core::App& app, ListSource source);

}  // namespace surveys::common

#pragma once

#include "core/forms/FormWindows.h"

#include <QString>

// Extras > "KVQPC-Datenbanken reorganisieren": a database file compacted
// (SQLite's VACUUM INTO) into a file the user picks, the program's own
// databases closed around it and the windows that show the school's data
// put back as they were.
namespace core {
class App;
}

namespace maintenance {

// The command: asks for the database and the target, compacts, and says
// "Die Datenbank <source> wurde komprimiert.". A compaction that fails (the
// file held open by another program, a target that cannot be replaced)
// says "Die Datenbank <source> konnte nicht komprimiert werden." with the
// reason; the file is then as it was. A cancelled dialog, the key tables or
// the school directory chosen, or another file chosen to replace one of the
// program's databases end it quietly. KVQPC.MDB and
// KVQVW.MDB are closed for the compaction and opened again from their own
// paths in every case; the record-count overview and the school data window
// come back when they were open.
void ReorganiseDatabases(core::App& app, core::FormWindows& windows);

}  // namespace maintenance

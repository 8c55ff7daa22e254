#pragma once

#include "maintenance/CatalogueMigrations.h"
#include "platform/base/Result.h"

namespace core {
class App;
}

// The migration-history rows (Satz98): one row per class of the logged-in
// school, following the classes of Satz81 (classes of track "Z01" take no
// part), with two fixed conversions of their counts.
namespace surveys::kld {

// Adds a row for every class that has none (its class id, key and, at
// vocational colleges, designation and letter, else the sort number of the
// class) and deletes the rows whose key belongs to no class. While the
// total check runs (App::TotalCheckRunning) the empty rows are dropped and
// the others re-linked to their classes first. One transaction: a failure
// changes nothing, shows "Fehler beim Füllen der Klassen
// Zuwanderungsgeschichte, Fehler = ..." and is returned.
platform::Status SyncMigrationRows(core::App& app);

// Drops the school's rows whose four counts are all 0 and gives every other
// row the id (32-bit) of the class its key names; a row whose key names no
// class keeps its id (the synchronisation then deletes it). One transaction
// (within the caller's, when it has one); a failure is returned.
platform::Status RelinkMigrationRows(core::App& app);

// Where a total (X98ZG, X98SIE) is 0 and one of its former detail counts
// (X98ZVG, X98ZWG, X98ZNG; X98SI1E, X98SI2E) is above 0, the details are
// added to it and set to 0; a Null total is left alone. One transaction; a
// failure is returned.
platform::Status FoldMigrationDetails(core::App& app);

// The sort numbers of the migration rows by their grade, shared with the
// class-code migration.
using maintenance::SetMigrationSortKeys;

}  // namespace surveys::kld

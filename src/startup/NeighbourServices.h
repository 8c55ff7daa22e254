#pragma once

#include "platform/base/Result.h"

#include <QString>

namespace core {
class App;
}

// Services of subsystems that are not built yet, under the names and
// arguments their subsystems will give them, with the least behaviour the
// start-up needs. Each moves to its subsystem when that is built; the
// start-up keeps calling it by the same name.
namespace startup {

// --- examination results ---------------------------------------------------

// Sets the track of all the school's examination rows (Satz93.X93SGL). The
// examination window, once it exists, also refreshes its grid.
platform::Status GY8GY9setzen(core::App& app, const QString& track);

// KVQPC.MDB holds AbiPLZwischenTabelle: a missing table is made, one of an
// outdated layout made again. Failures are passed over.
void EnsureAbiReconciliationTable(core::App& app);

// --- keys and default data -------------------------------------------------

// Whether the office's default data of a kind were read for this school
// year. Reading default data is not built yet, so none were read: false.
bool VorgabeOk(core::App& app, const QString& kind);

// The leaver and address rows taken from default data are restored from
// them. Without default data there is nothing to restore.
void SyncSCD012Defaults(core::App& app);
void SyncAddressDefaults(core::App& app);

// The key table SCHLUESSEL of an earlier layout (without schulnummer) is made
// again; any other state is left as it is.
void RecreateKeyTable(core::App& app);

// True when SCHLUESSEL holds exactly one row for the school and its key of
// that kind ("schule_pub", "schule_sec") is set. A missing table is made.
bool keyExists(core::App& app, const QString& kind);

// The key management; "keygen" makes the school's key pair. Key generation
// is not built yet: nothing happens.
void KeyManagement(core::App& app, const QString& mode);

// --- maintenance -----------------------------------------------------------

// Catalogue migration of stored teacher data, for every school in the file.
// Stops silently at the first failing statement.
void RecodeTeacherCodes(core::App& app);

// Catalogue migrations of the school's class data and of its teaching lines.
// Not built yet: nothing changes.
void RecodeClassCodes(core::App& app);
void RecodeCourseOfEducation(core::App& app, const QString& source);

}  // namespace startup

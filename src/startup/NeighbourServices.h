#pragma once

#include "platform/base/Result.h"
#include "maintenance/CatalogueMigrations.h"
#include "surveys/abitur/AbiReconciliation.h"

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

// GY8GY9setzen is in surveys/abitur/ExaminationTrack.h, the reconciliation
// table's check in surveys/abitur/AbiReconciliation.h.
using surveys::abitur::EnsureAbiReconciliationTable;

// --- keys and default data -------------------------------------------------

// VorgabeOk, SyncSCD012Defaults, SyncAddressDefaults and KeyManagement are
// in transfer/KeysAndDefaultData.h; the key table (RecreateKeyTable,
// keyExists) in transfer/crypto/KeyTable.h.

// --- maintenance -----------------------------------------------------------

// The catalogue migrations of every start are in maintenance/CatalogueMigrations.h.
using maintenance::RecodeClassCodes;
using maintenance::RecodeCourseOfEducation;
using maintenance::RecodeTeacherCodes;

}  // namespace startup

#pragma once

#include "platform/base/Result.h"

// Passes that keep codes and derived figures of the survey tables current
// with the office's code tables, and the German-language support groups.
// The passes that write run as one transaction: a failure leaves every row
// as it was and is returned to the caller.
namespace core {
class App;
}

namespace maintenance {

// Replaces the outdated municipality keys (Gemeinden_alt) of the school's
// training places (Satz96) and places of residence (Satz94) by the new
// ones, with the place name of the new key, and gives places named like a
// federal state (Bundesländer) the state's key.
platform::Status UpdateMunicipalityKeys(core::App& app);

// Rewrites school structure, subject class and part-class grade of the
// classes of every school in KVQPC.MDB by the office's mapping APOBK_neu,
// row by row in table order (a class rewritten by one row may be rewritten
// again by a later one). The mapping is the one in memory that the class
// checks share (plausi::LoadRuleTableAPOBK_neu), read when it is not loaded;
// a mapping that cannot be read maps nothing and is returned as the failure.
platform::Status ApplyVocationalClassMapping(core::App& app);

// The number of groups and of participants of the German-language support
// measures that the class data show, into the school's Satz90 row: at a
// vocational college the three measures by structure and subject class,
// elsewhere the classes of kind "SG". A class counts once however many part
// classes it has; their pupils are summed.
platform::Status DeriveGermanSupportGroups(core::App& app);

// Whether the school's Satz90 row holds any entry of the school kind's
// support-group sheet. False when the row cannot be read; true when a
// count cannot be read.
bool HasGermanSupportGroupData(core::App& app);

}  // namespace maintenance

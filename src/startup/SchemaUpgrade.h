#pragma once

#include "platform/base/Result.h"

#include <functional>
#include <memory>

namespace core {
class App;
}

// The schema upgrade: one fixed list of single steps that brings KVQPC.MDB
// and KVQVW.MDB of any older version up to the current structure. Every step
// only adds or changes what is missing or different, so the list serves
// every older version and may run again and again.
namespace startup {

// Whether the upgrade is due: KVQPC.MDB has no table Satz94, or the marker
// file VNEU.TXT lies in the data folder or in the program folder.
bool SchemaUpgradeDue(core::App& app);

// The notice window "Initialisierung, bitte warten..." while the upgrade
// runs; it closes when the object goes.
class UpgradeNotice {
public:
    virtual ~UpgradeNotice() = default;
};
using ShowUpgradeNotice = std::function<std::unique_ptr<UpgradeNotice>()>;

// Runs the upgrade when it is due: the warning about school administration
// software (not on a terminal server), the notice window, the steps, the
// orphan clean-up of the teacher data, and the removal of the marker file
// (on a terminal server only the one in the data folder). A failing
// statement ends the run and is returned; the marker then stays, so that
// the next start runs the list again.
platform::Status RunSchemaUpgrade(core::App& app, const ShowUpgradeNotice& showNotice = {});

// The steps alone, without the due test, warning, notice, clean-up and marker.
platform::Status RunSchemaUpgradeSteps(core::App& app);

}  // namespace startup

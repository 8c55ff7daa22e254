#pragma once

#include "platform/base/Result.h"

// Deleting the logged-in school's survey data, as chosen in the delete
// dialog.
namespace core {
class App;
}

namespace transfer {

// What the delete dialog chose. The KLD323 box also chooses the residence,
// age-structure and migration data; "Alle Daten löschen" chooses DeleteAllData
// alone, which runs every group and then removes the school's findings.
struct DeleteChoices {
    bool DeleteAllData = false;
    bool DeleteAddressData = false;
    bool DeleteScd011Data = false;
    bool DeleteScd012Data = false;
    bool DeleteLid123Data = false;
    bool DeleteUvd223Data = false;
    bool DeleteKld323Data = false;
    bool DeleteResidenceData = false;
    bool DeleteAgeStructureData = false;
    bool DeleteTrainingPlaceData = false;
    bool DeleteAbiturData = false;
    bool DeleteMigrationData = false;
    bool DeleteBoardingData = false;
    bool DeleteImportTables = false;
    bool DeleteComments = false;
    bool DeleteSupportGroupData = false;
    bool DeleteContactPersons = false;
    // Removes the school's findings and marks every row of its survey tables
    // as not checked; runs only after the confirmation, inside the one unit.
    bool ResetCheckResults = false;
};

// Asks once more, then deletes or empties the chosen tables of the school in
// their fixed order and always invalidates its total check. Rows the office
// delivered as default data (addresses, leaver tracks) stay unless the
// department confirms. Everything happens in one unit: after a failure no
// row is deleted, the failure is shown and returned. Answering No deletes
// nothing and returns success.
platform::Status DeleteSchoolData(core::App& app, const DeleteChoices& choices);

}  // namespace transfer

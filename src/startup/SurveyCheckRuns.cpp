/*
 * Puts the registrations of the address check and of the survey forms' check runs behind one call,
 * so that a caller need not include the header of each check. Nothing is passed in or handed back:
 * each registration is a plain call into the module that owns the check, and what it leaves behind
 * is kept there. A check run from a further module needs its include and its call added here to
 * reach the callers.
 */
#include "startup/SurveyCheckRuns.h"

#include "school/checks/AddressCheckRun.h"
#include "surveys/abitur/checks/AbiturCheckRun.h"
#include "surveys/kld/checks/ClassCheckRun.h"
#include "surveys/lid/checks/TeacherCheckRun.h"
#include "surveys/scd011/checks/SchoolDataCheckRuns.h"
#include "surveys/scd012/checks/LeaverCheckRun.h"
#include "surveys/sheets/checks/AgeStructureCheckRun.h"
#include "surveys/sheets/checks/ResidenceCheckRun.h"
#include "surveys/sheets/checks/TrainingPlaceCheckRun.h"
#include "surveys/small/boarding/checks/BoardingCheckRun.h"
#include "surveys/small/migration/checks/MigrationCheckRun.h"
#include "surveys/small/support_groups/checks/GermanSupportCheckRun.h"
#include "surveys/uvd/checks/TeachingCheckRun.h"

namespace startup {

void RegisterSurveyCheckRuns()
{
    school::checks::RegisterAddressCheckRun();

    surveys::scd011::checks::RegisterSchoolDataCheckRuns();
    surveys::kld::checks::RegisterClassCheckRun();
    surveys::lid::checks::RegisterTeacherCheckRun();
    surveys::small::support_groups::checks::RegisterGermanSupportCheckRun();
    surveys::small::boarding::checks::RegisterBoardingCheckRun();
    surveys::small::migration::checks::RegisterMigrationCheckRun();
    surveys::sheets::checks::RegisterResidenceCheckRun();
    surveys::sheets::checks::RegisterAgeStructureCheckRun();
    surveys::sheets::checks::RegisterTrainingPlaceCheckRun();
    surveys::scd012::checks::RegisterLeaverCheckRun();
    surveys::abitur::checks::RegisterAbiturCheckRun();
    surveys::uvd::checks::RegisterTeachingCheckRun();
}

}  // namespace startup

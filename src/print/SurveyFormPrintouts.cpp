#include "print/SurveyFormPrintouts.h"

#include "errors/PrintDispatch.h"
#include "print/AddressPrintout.h"
#include "print/CommentsPrintout.h"
#include "print/ExaminationPrintout.h"
#include "print/MigrationPrintout.h"
#include "print/SmallSurveyPrintouts.h"
#include "print/TeacherIdentityList.h"
#include "print/TeacherPrintouts.h"
#include "print/TeachingPrintouts.h"

namespace print {

void RegisterSurveyFormPrintouts()
{
    errors::RegisterPrintout("HauptAdressen", HauptAdressen);
    errors::RegisterPrintout("Kommentare", Kommentare);
    errors::RegisterPrintout("PrintMigration", PrintMigration);
    errors::RegisterPrintout("PrintBoarding", PrintBoarding);
    errors::RegisterPrintout("PrintTravellersChildren", PrintTravellersChildren);
    errors::RegisterPrintout("HauptWahlpflicht", HauptWahlpflicht);
    errors::RegisterPrintout("PrintGermanSupportGroups", PrintGermanSupportGroups);
    errors::RegisterPrintout("PrintGermanSupportGroupsVocational", PrintGermanSupportGroupsVocational);
    errors::RegisterPrintout("IdentnummerDrucken", IdentnummerDrucken);
    errors::RegisterPrintout("PrintTeacherData", PrintTeacherData);
    errors::RegisterPrintout("PrintTeacherDataWaldorf", PrintTeacherDataWaldorf);
    errors::RegisterPrintout("PrintTeachingGeneral", PrintTeachingGeneral);
    errors::RegisterPrintout("PrintTeachingVocational", PrintTeachingVocational);
    errors::RegisterPrintout("PrintTeachingAdultEducation", PrintTeachingAdultEducation);
    errors::RegisterPrintout("PrintTeachingWaldorf", PrintTeachingWaldorf);
    errors::RegisterPrintout("PrintAbitur", PrintAbitur);
}

}  // namespace print

/*
 * Ties each routine name to the function that prints it by handing the pairs to
 * errors::RegisterPrintout. The functions come from the included printout headers; none of them
 * runs here, they are only passed on. A printout without a call here cannot be found through this
 * registration.
 */
#include "print/SurveyFormPrintouts.h"

#include "errors/PrintDispatch.h"
#include "print/AddressPrintout.h"
#include "print/ClassDataPrintout.h"
#include "print/CommentsPrintout.h"
#include "print/LeaverPrintouts.h"
#include "print/ExaminationPrintout.h"
#include "print/MigrationPrintout.h"
#include "print/SchoolDataPrintout.h"
#include "print/SmallSurveyPrintouts.h"
#include "print/TeacherIdentityList.h"
#include "print/TeacherPrintouts.h"
#include "print/TeachingPrintouts.h"

namespace print {

void RegisterSurveyFormPrintouts()
{
    // The string is the key that the print preview's rows use to name a printout. The compiler
    // checks the function but not the string, so a renamed function has to keep its old string
    // unless the rows that name it change as well. Here each string is spelled exactly like its
    // function.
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
    errors::RegisterPrintout("PrintClassData", PrintClassData);
    errors::RegisterPrintout("PrintSCD011", PrintSCD011);
    errors::RegisterPrintout("PrintLeaversGeneral", PrintLeaversGeneral);
    errors::RegisterPrintout("PrintLeaversVocational", PrintLeaversVocational);
    errors::RegisterPrintout("PrintLeaversAdultEducation", PrintLeaversAdultEducation);
    errors::RegisterPrintout("HauptSCD012_DruckFW", HauptSCD012_DruckFW);
    errors::RegisterPrintout("PrintAbitur", PrintAbitur);
}

}  // namespace print

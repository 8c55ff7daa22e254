#include "print/SurveyFormPrintouts.h"

#include "errors/PrintDispatch.h"
#include "print/AddressPrintout.h"
#include "print/TeacherIdentityList.h"
#include "print/TeacherPrintouts.h"

namespace print {

void RegisterSurveyFormPrintouts()
{
    errors::RegisterPrintout("HauptAdressen", HauptAdressen);
    errors::RegisterPrintout("IdentnummerDrucken", IdentnummerDrucken);
    errors::RegisterPrintout("PrintTeacherData", PrintTeacherData);
    errors::RegisterPrintout("PrintTeacherDataWaldorf", PrintTeacherDataWaldorf);
}

}  // namespace print

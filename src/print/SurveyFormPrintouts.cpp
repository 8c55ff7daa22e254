#include "print/SurveyFormPrintouts.h"

#include "errors/PrintDispatch.h"
#include "print/AddressPrintout.h"

namespace print {

void RegisterSurveyFormPrintouts()
{
    errors::RegisterPrintout("HauptAdressen", HauptAdressen);
}

}  // namespace print

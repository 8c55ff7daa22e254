#pragma once

// The survey-form printouts given to the print preview's rows by their
// routine names; called once at the program's start.
namespace print {

void RegisterSurveyFormPrintouts();

}  // namespace print

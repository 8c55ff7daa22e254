#pragma once

#include "errors/PrintContext.h"

// The address sheet of the school ("Adressen Ihrer Schule", Satz02), filled
// from its rows or as an empty form for handwriting.
namespace print {

// The whole printout; the empty form when the request asks for one. Hidden
// addresses (predefined of kind 5, 6 or 7 dated before the default data)
// are left out. A missing Satz02 prints nothing and says so.
platform::Status HauptAdressen(errors::PrintContext& c);

// The empty form: title, heading and seven writing rows at 12 pt.
void HauptAdressenLeer(errors::PrintContext& c);

}  // namespace print

#pragma once

#include "errors/PrintContext.h"

namespace errors {

// List 201, "Lehreridentnummern aus Vorgabedaten": the school's teachers of
// the office's default data (VorgabeLID) with their identification numbers,
// by name. Without rows it prints the title alone.
platform::Status IdentnummerDrucken(PrintContext& c);

}  // namespace errors

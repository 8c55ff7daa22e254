#pragma once

#include "errors/PrintContext.h"

// The school's comments on its survey forms (Satz03) and, below them, its
// contact person for the office (Satz05). No blank form, no signature.
namespace print {

// The comments in the numeric order of their running numbers, then the
// contact block. A missing Satz03 prints nothing and says so.
platform::Status Kommentare(errors::PrintContext& c);

// The contact-person block at the current position: its title and the
// three labelled rows of the first contact row (none without a row). A
// missing Satz05 says so and leaves what is printed.
platform::Status Ansprechpartner(errors::PrintContext& c);

}  // namespace print

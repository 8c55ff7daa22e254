#pragma once

#include "platform/base/Result.h"

namespace core {
class App;
}

// The class records built from imported pupils ("Bilden der Klassen").
namespace imports {

// Builds the school's class records from the imported pupil table. The
// import of pupil files is not part of this version: the builder says so
// (status line, then an error the caller shows) and writes nothing.
platform::Status BuildClassesFromPupils(core::App& app);

}  // namespace imports

#pragma once

#include "platform/base/Result.h"

#include <QString>

namespace core {
class App;
}

// The examination results of the logged-in school (Satz93).
namespace surveys::abitur {

// The examination window of general schools.
inline constexpr const char16_t* kExaminationWindow = u"frmABIERGA";

// Sets the track ("G8", "G9") of all the school's examination rows
// (Satz93.X93SGL). When the examination window is loaded and its grid has
// rows, the grid is read again and keeps its current row. A failure to
// write is returned.
platform::Status GY8GY9setzen(core::App& app, const QString& track);

}  // namespace surveys::abitur

#pragma once

namespace core {
class App;
}

namespace transfer {

// Makes the school's master record (Satz01) from its row in the school
// directory (DBS) when the directory knows the school; nothing otherwise.
// A failure is shown and leaves no row.
void FillSchoolDataFromDirectory(core::App& app);

}  // namespace transfer

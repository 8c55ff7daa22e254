#pragma once

namespace core {
struct PrintRequest;
}

// What the selection dialog of the teacher printout hands to the print
// request when the user confirms it.
namespace print {

// The sort option chosen; none when the blank form left both deselected.
enum class TeacherSortChoice { None, Code, Name };

// TeacherPrintSortOrder 0 for the code, 1 for the name, unchanged for none;
// TeacherPrintExtent 0 for all data, 1 for basic data only; a blank form
// gets 38 lines and one copy.
void ApplyTeacherPrintSelection(core::PrintRequest& request, TeacherSortChoice sort, bool basicDataOnly);

}  // namespace print

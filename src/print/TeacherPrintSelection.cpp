/*
 * Writes the sort choice and the extent into the print request; with None the earlier sort order
 * stays, and the blank-form counts change only if PrintBlankForm is already set.
 */
#include "print/TeacherPrintSelection.h"

#include "core/App.h"

namespace print {

void ApplyTeacherPrintSelection(core::PrintRequest& request, TeacherSortChoice sort, bool basicDataOnly)
{
    if (sort == TeacherSortChoice::Code)
        request.TeacherPrintSortOrder = 0;
    else if (sort == TeacherSortChoice::Name)
        request.TeacherPrintSortOrder = 1;
    request.TeacherPrintExtent = basicDataOnly ? 1 : 0;
    if (request.PrintBlankForm) {
        request.BlankFormLines = 38;
        request.BlankFormCopies = 1;
    }
}

}  // namespace print

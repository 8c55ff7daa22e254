#pragma once

#include "print/ClassDataPrintout.h"

// The blank class-data forms for handwriting, one per school-form group:
// per copy as many empty class blocks as the lines per page allow, then the
// blank sums and count blocks. They read no class data.
namespace print {

// The step between the first lines of two class blocks: in the full extent
// the lines per page divided by the group's divisor, rounded to the nearest
// whole line (a half to the even neighbour), never below one line.
int BlankFormStep(int lines, int divisor);

platform::Status PrintClassDataBlankGeneral(errors::PrintContext& c, const ClassDataRun& run);
platform::Status PrintClassDataBlankVocational(errors::PrintContext& c, const ClassDataRun& run);
platform::Status PrintClassDataBlankWaldorf(errors::PrintContext& c, const ClassDataRun& run);
platform::Status PrintClassDataBlankAdultEducation(errors::PrintContext& c, const ClassDataRun& run);

}  // namespace print

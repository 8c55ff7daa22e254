#pragma once

#include "transfer/reader/ReaderFrame.h"

// Record 84, the school's totals of the class data, and the four sports
// counts of a long record 84, which go to the school's Satz99 row.
namespace transfer::reader {

// The merge layout of a current (V730) line and the layout of the replace
// mode.
const ReaderLayout& Record84Layout();
const ReaderLayout& Record84ReplaceLayout();

// ReadSatz84. Only lines of V730 files are cut; others are logged and store
// nothing. deleteFirst False edits the school's totals row (made when there
// is none): some counts are added, others emptied or set to 0 by school
// kind. True replaces the school's row by the replace-mode layout.
void ReadSatz84(ReaderCall& call, bool deleteFirst);

}  // namespace transfer::reader

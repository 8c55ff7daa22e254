#pragma once

#include "transfer/reader/ReaderFrame.h"

// The class sheets 94 (places of residence), 95 (age structure), 96
// (training places) and 98 (migration history), the boarding places (97)
// and the elective courses of year 9 (72).
namespace transfer::reader {

const ReaderLayout& Record94Layout();
const ReaderLayout& Record95Layout();
const ReaderLayout& Record96Layout();
const ReaderLayout& Record97Layout();
const ReaderLayout& Record98Layout();
const ReaderLayout& Record72Layout();

// deleteFirst False adds a line's counts into the row its key finds, or adds
// a row; True replaces the school's rows, every line its own row with the
// same derived columns.
void ReadSatz94(ReaderCall& call, bool deleteFirst);
void ReadSatz95(ReaderCall& call, bool deleteFirst);
void ReadSatz96(ReaderCall& call, bool deleteFirst);
// A line whose class is not there stores nothing and is logged.
void ReadSatz98(ReaderCall& call, bool deleteFirst);
// The school's one boarding row: counts by the boarding code; X97Major after
// the lines.
void ReadSatz97(ReaderCall& call, bool deleteFirst);
// Every line adds a row, in both modes.
void ReadSatz72(ReaderCall& call, bool deleteFirst);

}  // namespace transfer::reader

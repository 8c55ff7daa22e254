#pragma once

#include "transfer/reader/ReaderFrame.h"

// The leavers survey: record 51, the tracks (Satz51), and record 54, the
// leavers of each track by kind of certificate, year of birth and
// nationality (Satz54), tied to their track row by the track's key.
namespace transfer::reader {

// Record 51's fixed part and counts: the counts stand at 27-58 from V680 on,
// before that at 59-74 and 91-106 between passed-over counts.
const ReaderLayout& Record51Layout();
// Record 54: the vocational grade at 20-21, the second support focus, the
// certificate flag and the further counts present by version and length.
const ReaderLayout& Record54Layout();

// ReadSatz51. A track row per key (grade, track, specialist class, support
// foci, special-school flag; a blank grade matches any grade), new rows with
// a running V51SatzID. The end of the line is cut from the right: the
// default-data flag (new rows, only in the department or from V730 files),
// the year, the status character after V670; the comment lies between the
// counts and them. A merged line adds its counts; the last four only into a
// row that is not the office's default.
void ReadSatz51(ReaderCall& call, bool deleteFirst);

// ReadSatz54, after ReadSatz51: a leaver row per track key, kind of
// certificate, year of birth and nationality; new rows find their track row
// by the key they store, a line without one is stored and logged.
void ReadSatz54(ReaderCall& call, bool deleteFirst);

}  // namespace transfer::reader

#pragma once

#include "transfer/reader/ReaderFrame.h"

// The count records of the school-data survey: 42 (pupils by religion
// affiliation, into Satz42), 43 (deferred school entrants), 45 and 46
// (arrivals and departures of teachers), 47 (care groups), 48 (pupils of the
// open all-day school per grade) and 49 (practice courses per kind and
// grade). Each reader acts only for the schools its sheet belongs to; for
// any other school it deletes nothing and reads nothing.
namespace transfer::reader {

// Record 42 of a V720 file up to 127 characters: the level at 9-11, the
// support focus at 12-13 in lines longer than 116 characters, the counts.
const ReaderLayout& Record42ShortLayout();
// Record 42 of every other file: the key area 9-16 (cut by the school's
// kind, not by the layout), then the counts; S4250 by the file's version.
const ReaderLayout& Record42LongLayout();
const ReaderLayout& Record43Layout();
const ReaderLayout& Record45Layout();
const ReaderLayout& Record46Layout();
const ReaderLayout& Record47Layout();
const ReaderLayout& Record48Layout();
// Files after V640 carry the kind of course before the grade.
const ReaderLayout& Record49Layout();

// ReadSatz42: not at adult-education colleges. Replace mode also deletes the
// school's SCD011 import-log rows. Merge mode adds a line's counts into the
// row of its key (an empty stored count stays empty); a new row of merge
// mode takes the counts as whole numbers, a blank one failing. Afterwards
// the class-data totals (when the school has classes) and the order groups.
void ReadSatz42(ReaderCall& call, bool deleteFirst);
// ReadSatz43: schools of form "G " and "V ", lines of V730 files only (the
// others are passed over without a trace). Merge mode adds into the
// school's row; a blank field leaves its stored count.
void ReadSatz43(ReaderCall& call, bool deleteFirst);
// ReadSatz45, ReadSatz46: private schools; one row per school.
void ReadSatz45(ReaderCall& call, bool deleteFirst);
void ReadSatz46(ReaderCall& call, bool deleteFirst);
// ReadSatz47: general, special-needs and Waldorf schools; one row per
// school, whose four S1 counts a merged line leaves as they are.
void ReadSatz47(ReaderCall& call, bool deleteFirst);
// ReadSatz48: schools of form "G ", "S " and "FW"; one row per grade.
void ReadSatz48(ReaderCall& call, bool deleteFirst);
// ReadSatz49: the secondary forms; one row per kind and grade. No reading
// sequence calls it.
void ReadSatz49(ReaderCall& call, bool deleteFirst);

}  // namespace transfer::reader

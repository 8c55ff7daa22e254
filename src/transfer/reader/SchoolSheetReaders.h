#pragma once

#include "transfer/reader/ReaderFrame.h"

// The small sheets of a school: the control numbers per address key (88),
// the hospital-school sheet (89), German support groups (90), school-entry
// age (91), children of travelling families (92) and the language
// assessment (99). deleteFirst False merges a line into the row of its key
// (88, 91) or the school's one row (the others), adding its counts; an
// empty stored count counts as 0. True replaces the school's rows.
namespace transfer::reader {

const ReaderLayout& Record88Layout();
const ReaderLayout& Record89Layout();
const ReaderLayout& Record90Layout();
const ReaderLayout& Record91Layout();
const ReaderLayout& Record92Layout();
const ReaderLayout& Record99Layout();

// Afterwards a school with addresses and no control row gets one control
// row per address key, with 0.
void ReadSatz88(ReaderCall& call, bool deleteFirst);
// The six averages only where the school teaches hospital classes; 0 where
// it does not.
void ReadSatz89(ReaderCall& call, bool deleteFirst);
// Only from V710 files; older files are not read at all.
void ReadSatz90(ReaderCall& call, bool deleteFirst);
void ReadSatz91(ReaderCall& call, bool deleteFirst);
void ReadSatz92(ReaderCall& call, bool deleteFirst);
void ReadSatz99(ReaderCall& call, bool deleteFirst);

}  // namespace transfer::reader

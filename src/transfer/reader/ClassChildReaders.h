#pragma once

#include "transfer/reader/ReaderFrame.h"

// Records 85, 86 and 87: the training places, the origin durations of
// vocational pupils and the care forms of each class.
namespace transfer::reader {

const ReaderLayout& Record85Layout();
const ReaderLayout& Record86Layout();
const ReaderLayout& Record87Layout();

// ReadSatz85: pupils in the company and at the provider per class.
// deleteFirst False adds a line's counts to the row of its class, or adds a
// row; True replaces the school's rows.
void ReadSatz85(ReaderCall& call, bool deleteFirst);

// ReadSatz86: the four duration counts, merged into the origin rows of
// Satz82 (a row is added where none matches); never deletes. Afterwards
// the durations of the origin forms A06 and B03 go back to 0, whatever the
// file held.
void ReadSatz86(ReaderCall& call, bool unused);

// ReadSatz87: the pupils per class and organisation form. deleteFirst False
// adds a line's count to the row of its class and form, or adds a row; True
// replaces the school's rows.
void ReadSatz87(ReaderCall& call, bool deleteFirst);

}  // namespace transfer::reader

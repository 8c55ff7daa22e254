#pragma once

#include "transfer/reader/ReaderFrame.h"

// The teachers of the school (record 61 and the teacher list's "LS" lines)
// and their detail rows (62 to 68), each detail row tied to its teacher's
// row by the teacher code.
namespace transfer::reader {

const ReaderLayout& Record61Layout();
// The layout of a detail record, 62 to 68.
const ReaderLayout& TeacherDetailLayout(int recordType);

void ReadSatz61(ReaderCall& call, bool deleteFirst);
// The short lines of a teacher list: code and weekly obligation.
void ReadTeacherListRecords(ReaderCall& call, bool deleteFirst);
void ReadSatz62(ReaderCall& call, bool deleteFirst);
void ReadSatz63(ReaderCall& call, bool deleteFirst);
void ReadSatz64(ReaderCall& call, bool deleteFirst);
void ReadSatz65(ReaderCall& call, bool deleteFirst);
void ReadSatz66(ReaderCall& call, bool deleteFirst);
void ReadSatz67(ReaderCall& call, bool deleteFirst);
void ReadSatz68(ReaderCall& call, bool deleteFirst);

}  // namespace transfer::reader

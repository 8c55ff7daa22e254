#pragma once

#include "transfer/reader/ReaderFrame.h"

// Record 02, the school's addresses, with the control rows of Satz88 and,
// for the office's default data, the default address table VorgabeADR.
namespace transfer::reader {

const ReaderLayout& Record02Layout();

// ReadSatz02. deleteFirst False adds the addresses of new key letters and
// only stamps a found one; True replaces the school's addresses. Default
// data of another year are refused with a message before anything changes.
void ReadSatz02(ReaderCall& call, bool deleteFirst);

// The office's default addresses (ReadingDefaultData set): ReadSatz02 in
// replace mode. 1, or 110 when a line or step failed.
int ReadDefaultAddresses(ReaderCall& call);

}  // namespace transfer::reader

#pragma once

#include "transfer/reader/ReaderFrame.h"

// Record 93, the candidates of the final examination.
namespace transfer::reader {

// Variant 1: the short layout of V720 files without the fields from the
// grade level to the kind code.
const ReaderLayout& Record93Layout();

// ReadSatz93: every line adds a candidate, in both modes; deleteFirst True
// removes the school's candidates first. When the file held record 93, the
// candidates are tidied afterwards.
void ReadSatz93(ReaderCall& call, bool deleteFirst);

// Deletes the school's candidates without number, birth year, gender and
// subjects; a nationality "000" becomes empty, a status "0" or blank "1".
platform::Status TidyAbiturRecords(core::App& app);

}  // namespace transfer::reader
